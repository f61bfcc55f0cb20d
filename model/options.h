#pragma once
// The model's options, apart from the sweep that takes them: the lossy walk reads them too, and
// the sweep runs the lossy walk.
namespace ovrin {

// How a tone hole is modelled: the mass of its chimney and one end correction (open) or the
// compliance of its volume (closed); or Lefebvre & Scavone 2012 with a radiating open hole.
enum class ToneHoles { Basic, LefebvreScavone2012 };
// How the open end is modelled: a mass (8a/3π), or radiating as Silva et al. 2009 give it for
// an unflanged or a flanged pipe.
enum class OpenEnd { Mass, Unflanged, Flanged };

// The model's options beyond the lossless bore.
struct ModelOptions
{
    bool losses = false; // visco-thermal losses in the bore's and the holes' walls
    ToneHoles toneHoles = ToneHoles::Basic;
    OpenEnd end = OpenEnd::Mass;
    bool operator==(const ModelOptions &) const = default;
    // Impedances with a real part: the complex walk, and the readouts where Im Z falls through
    // zero. With every option off, the lossless walk of the description.
    bool complexWalk() const
    {
        return losses || toneHoles != ToneHoles::Basic || end != OpenEnd::Mass;
    }
};

// The model to design and make by: wall losses, the Lefebvre–Scavone tone holes and the
// unflanged end. Against a measured instrument it predicts the notes within a few cents,
// where the lossless bore of the description is some twenty cents off.
inline constexpr ModelOptions recommendedOptions { true, ToneHoles::LefebvreScavone2012,
    OpenEnd::Unflanged };

} // namespace ovrin
