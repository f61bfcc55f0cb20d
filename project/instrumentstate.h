#pragma once
// One instrument as a plain value: everything a maker sets and a file keeps, and everything an
// undo step can change. The bore's fields are the texts exactly as typed (each number is read
// from its text where the model uses it); the hole states; the model's options; the air; the
// tuning table with its reference; the fit's settings. The model reads it directly as a
// ParameterSet, and it goes to and from a file whole.
#include "model/fit.h"
#include "model/parameters.h"
#include "model/sweep.h"
#include "model/tuning.h"
#include "project/instrumentfile.h"

#include <array>
#include <optional>
#include <string>

namespace ovrin {

class InstrumentState final : public ParameterSet
{
public:
    InstrumentState(); // the default texts, every hole open, the default table

    // ParameterSet: setText writes the value.
    std::string text(int offset) const override { return texts[index(offset)]; }
    void setText(int offset, const std::string &text) override { texts[index(offset)] = text; }
    HoleState holeState(int offset) const override { return holes[holeOf(offset)]; }
    void setHoleState(int offset, HoleState state) { holes[holeOf(offset)] = state; }

    const std::string &textAt(int offset) const { return texts[index(offset)]; }
    Fingering fingering() const { return holes; }

    // The table as it is saved and computed: the default rows filled in while there are no
    // rows of the user's own.
    TuningTable table() const;
    // Holes that exist: used by the current fingering or by any row of the table. A hole that
    // the window shows as absent still exists while a fingering of the table opens or closes it.
    std::array<bool, offsets::holes> existingHoles() const;
    // This instrument with every existing hole present (an absent one open), for what takes the
    // holes that exist from the hole states: the fit's bounds and the drawing.
    InstrumentState withExistingHoles() const;

    bool operator==(const InstrumentState &other) const;

    static constexpr std::size_t index(int offset) { return std::size_t(offset - offsets::first); }
    static constexpr std::size_t holeOf(int stateOffset)
    {
        return std::size_t((stateOffset - offsets::holeState(0)) / 5);
    }

    std::array<std::string, offsets::count> texts; // empty in the hole states' slots
    Fingering holes {};
    ModelOptions options;
    TuningTable tuning; // its rows empty while they are the default ones
    bool customRows = false;
    std::optional<AirSection> air; // the air as "Воздух…" or the file set it
    std::optional<FitSettings> fit; // the fit's settings, once chosen or read from the file
    std::optional<Player> player; // the reed and the player, once enabled or read
    // The register vents among the holes (by the model's k), as [Holes] Vents names them.
    std::array<bool, offsets::holes> vents {};
    // What its file held that could not be read, written back by a save; an entry goes once
    // the value it stands for changes (`forgetUnreadChanged`).
    std::vector<UnreadEntry> unread;

    // Drops the unread entries whose values differ from those in `before`: the user changed
    // them, and a save writes the user's.
    void forgetUnreadChanged(const InstrumentState &before);
};

// Reads a file over `state` (what the file lacks keeps its value, the bore's fields as
// LoadFromIni leaves them); raises FileError before anything changes when it cannot be read.
FileExtras load(InstrumentState &state, const std::string &path, bool instrumentOnly = false);
// Writes the instrument into a file, keeping the file's other sections and lines; raises
// FileError with the reason.
void save(const InstrumentState &state, const std::string &path);

} // namespace ovrin
