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

// zin read straight from the fields, every value parsed where the walk uses it.
complex zin(double w, const ParameterSet &params);

// The fields of one recomputation, parsed and converted once. Each value keeps the fault its
// conversion met, raised where the walk reads it, so zin(w, snapshot) gives the same result
// and the same fault as zin(w, params).
class BoreSnapshot
{
public:
    explicit BoreSnapshot(const ParameterSet &params);
    // Call after the constants p and c are set: the segments hold p·c.
    friend complex zin(double w, const BoreSnapshot &bore);

private:
    struct Step // segment k (k = 10..1) and the hole at its near joint
    {
        checked::Deferred s2, l, t, d, s1;
        HoleState state = HoleState::None;
        model::Segment segment;
    };
    checked::Deferred m_openEnd; // D[11] in metres
    std::array<Step, 10> m_steps;
    checked::Deferred m_l0, m_s1, m_s2; // segment 0 stretched by the reed length
    model::Segment m_segment0;
};

complex zin(double w, const BoreSnapshot &bore);

} // namespace ovrin
