#pragma once
// Input impedance at the reed: the open-end load carried joint by joint from the open end
// (joint 11) to the reed (joint 0), each tone hole added in parallel at its joint. Field values
// are millimetres; lengths, depths and hole diameters become metres (×0.001), a bore diameter D
// the area pi·(0.0005·D)².
#include "model/complex.h"
#include "model/elements.h"
#include "model/parameters.h"

#include <array>

namespace ovrin {

// A field's value in metres (0.001·v), and a bore diameter's cross-section in m²
// (pi·(0.0005·D)², so a negative diameter gives the area of its absolute value).
double fieldMetres(const ParameterSet &params, int offset);
double fieldArea(const ParameterSet &params, int offset);

// The fields of one recomputation, parsed and converted once. Each value keeps the fault its
// conversion met, raised where the walk reads it, in the order in which a walk that parses
// every value where it uses it would meet it.
class BoreSnapshot
{
public:
    BoreSnapshot(const ParameterSet &params, const model::Air &air);
    friend complex zin(double w, const BoreSnapshot &bore);
    static constexpr int steps = 10;

private:
    struct Step // segment k (k = 10..1) and the hole at its near joint
    {
        checked::Deferred s2, l, t, d, s1;
        checked::Deferred reads; // the first fault of the five reads above, in walk order
        HoleState state = HoleState::None;
        int segment = 0; // index into m_segments
        int hole = -1; // index into m_holes; -1 when the joint has no branch
    };
    // A hole's branch: the same for every hole with equal state, depth and diameter.
    struct Hole
    {
        HoleState state;
        double t, d;
        bool operator==(const Hole &) const = default;
    };
    checked::Deferred m_openEnd; // D[11] in metres
    std::array<Step, steps> m_steps; // from the open end
    checked::Deferred m_l0, m_s1, m_s2; // segment 0 stretched by the reed length
    checked::Deferred m_reads0; // the first fault of those three reads
    int m_segment0 = 0;
    // Segments of equal length and areas share their terms: every frequency's sines and cosines
    // are computed once per distinct segment (bores often repeat a length and a diameter).
    std::array<model::Segment, steps + 1> m_segments;
    std::array<double, 3 * (steps + 1)> m_segmentKeys {};
    int m_segmentCount = 0;
    std::array<Hole, steps> m_holes {};
    std::array<model::Branch, steps> m_branches; // of m_holes
    model::Branch m_openEndBranch;
    int m_holeCount = 0;
    int segmentIndex(const checked::Deferred &l, const checked::Deferred &s1,
        const checked::Deferred &s2, const model::Air &air);
};

// The same walk over the snapshot: the frequency-dependent terms of every segment and hole
// first (independent of each other, so the processor overlaps them), then the chain from the
// open end with the reactance-only arithmetic. The result's real part is 0.
complex zin(double w, const BoreSnapshot &bore);

} // namespace ovrin
