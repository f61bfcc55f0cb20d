/*
 * Computes the reed's input impedance in two stages, so that work independent of frequency is done
 * once. The BoreSnapshot constructor converts the fields, walks from the open end to the reed and
 * stores each distinct segment and hole branch once, leaving indices in the steps. For a given w,
 * zin first evaluates the stored entries into local tables, then chains them through the steps,
 * and it changes nothing in the snapshot. Conversion faults are held back in both stages and
 * surface only when the chain reaches the value concerned.
 */
#include "model/impedance.h"

#include "model/number.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace ovrin {

using namespace checked;

double fieldMetres(const ParameterSet &params, int offset)
{
    return mul(0.001, checkedNumber(params.text(offset)));
}

double fieldArea(const ParameterSet &params, int offset)
{
    // The factor halves the diameter and turns millimetres into metres: a field of 20 gives r =
    // 0.01 and an area of pi·0.0001, about 3.14e-4 m².
    const double r = mul(0.0005, checkedNumber(params.text(offset)));
    return mul(double(model::pi), mul(r, r));
}

// Searches the keys stored so far and appends on a miss. The order of the areas counts: the same
// length with s1 and s2 swapped is another segment. The constructor calls this once per step and
// once for segment 0, eleven times at most, which is exactly what the arrays hold.
int BoreSnapshot::segmentIndex(
    const Deferred &l, const Deferred &s1, const Deferred &s2, const model::Air &air)
{
    double key[3];
    try {
        key[0] = l.get();
        key[1] = s1.get();
        key[2] = s2.get();
    } catch (const FloatFault &) {
        // Never used: the walk faults on l, s1 or s2 before it reaches the segment.
        m_segments[m_segmentCount] = model::Segment {};
        // NaN equals nothing, itself included, so no later segment can match this entry.
        m_segmentKeys[3 * m_segmentCount] = std::numeric_limits<double>::quiet_NaN();
        return m_segmentCount++;
    }
    for (int i = 0; i < m_segmentCount; ++i)
        if (std::equal(key, key + 3, &m_segmentKeys[3 * i]))
            return i;
    m_segments[m_segmentCount] = model::makeSegment(key[0], key[1], key[2], air);
    std::copy(key, key + 3, &m_segmentKeys[3 * m_segmentCount]);
    return m_segmentCount++;
}

BoreSnapshot::BoreSnapshot(const ParameterSet &params, const model::Air &air)
{
    auto metresOf = [&](int offset) { return defer([&] { return fieldMetres(params, offset); }); };
    auto areaOf = [&](int offset) { return defer([&] { return fieldArea(params, offset); }); };

    m_openEnd = metresOf(offsets::diameter(11));
    // Without a value the branch stays unset; zin calls m_openEnd.get() before it touches the
    // branch, so the fault comes first.
    if (!m_openEnd.faulty())
        m_openEndBranch = model::openEndBranch(m_openEnd.value(), air);
    // Segment k = 10..1 from joint k+1 to joint k, then hole k-1 at joint k.
    for (int i = 0; i < steps; ++i) {
        // i = 0 gives k = 10, between diameters 11 and 10 with hole 9; i = 9 gives k = 1, with
        // hole 0.
        const int k = steps - i;
        Step &step = m_steps[i];
        step.s2 = areaOf(offsets::diameter(k + 1));
        step.l = metresOf(offsets::length(k));
        step.state = params.holeState(offsets::holeState(k - 1));
        step.t = metresOf(offsets::holeDepth(k - 1));
        step.d = metresOf(offsets::holeDiameter(k - 1));
        step.s1 = areaOf(offsets::diameter(k));
        // The returned 0.0 means nothing: what is kept is whether a get() raised, so zin tests
        // five fields with one call.
        step.reads = defer([&] {
            for (const Deferred *read : { &step.s2, &step.l, &step.t, &step.d, &step.s1 })
                read->get();
            return 0.0;
        });
        step.segment = segmentIndex(step.l, step.s1, step.s2, air);
        try {
            const Hole hole { step.state, step.t.get(), step.d.get() };
            const bool branch = (hole.state == HoleState::Open && hole.d != 0)
                || (hole.state == HoleState::Closed && hole.t != 0 && hole.d != 0);
            // An open hole of zero depth still has a branch, a closed one does not. Where none
            // applies, step.hole stays -1 and zin passes the load on unchanged.
            if (branch) {
                // On a miss the search ends at m_holeCount, which is also the slot filled next, so
                // the index is right either way.
                step.hole = int(std::find(m_holes.begin(), m_holes.begin() + m_holeCount, hole)
                    - m_holes.begin());
                if (step.hole == m_holeCount) {
                    m_branches[m_holeCount] = hole.state == HoleState::Open
                        ? model::openHoleBranch(hole.t, hole.d, air)
                        : model::closedHoleBranch(hole.t, hole.d, air);
                    m_holes[m_holeCount++] = hole;
                }
            }
        } catch (const FloatFault &) {
            // The walk faults on t or d first.
        }
    }
    m_l0 = defer([&] {
        // Read in its own statement because the operands of add could be evaluated in either
        // order, and the fault of length 0 must come before that of the reed length.
        const double l0 = fieldMetres(params, offsets::length(0));
        return add(l0, fieldMetres(params, offsets::reedLength));
    });
    m_s1 = areaOf(offsets::diameter(0));
    m_s2 = areaOf(offsets::diameter(1));
    m_reads0 = defer([&] {
        for (const Deferred *read : { &m_l0, &m_s1, &m_s2 })
            read->get();
        return 0.0;
    });
    m_segment0 = segmentIndex(m_l0, m_s1, m_s2, air);
}

complex zin(double w, const BoreSnapshot &bore)
{
    using model::llReactance;
    using model::Transfer;
    using model::ziReactance;
    // Terms that do not depend on the load, each with the fault its computation met. They are
    // independent of each other, so the processor overlaps them.
    struct Term // filled below before use: no initialisation per column
    {
        double value;
        Transfer transfer;
        // Test this before reading value or transfer, which are left unset when the computation
        // faulted.
        bool faulty;
        FaultKind fault;
    };
    std::array<Term, BoreSnapshot::steps + 1> segments;
    for (int i = 0; i < bore.m_segmentCount; ++i) {
        segments[i].faulty = false;
        try {
            segments[i].transfer = model::transfer(w, bore.m_segments[i]);
        } catch (const FloatFault &e) {
            segments[i].faulty = true;
            segments[i].fault = e.kind();
        }
    }
    std::array<Term, BoreSnapshot::steps> holes;
    for (int i = 0; i < bore.m_holeCount; ++i) {
        holes[i].faulty = false;
        try {
            holes[i].value = model::branchReactance(bore.m_branches[i], w);
        } catch (const FloatFault &e) {
            holes[i].faulty = true;
            holes[i].fault = e.kind();
        }
    }

    // The walk from the open end, raising each fault where the plain walk meets it.
    bore.m_openEnd.get(); // D[11] read first
    double X = model::branchReactance(bore.m_openEndBranch, w);
    for (const BoreSnapshot::Step &step : bore.m_steps) {
        // The fields' faults come before the segment's, and the segment's before the hole's;
        // moving this call down would change which fault is reported.
        step.reads.get();
        const Term &segment = segments[step.segment];
        if (segment.faulty)
            raiseFault(segment.fault);
        // X is the reactance alone, a real number, and each pass replaces it with the load seen
        // one joint nearer the reed.
        X = ziReactance(X, segment.transfer);
        if (step.hole >= 0) {
            const Term &hole = holes[step.hole];
            if (hole.faulty)
                raiseFault(hole.fault);
            X = llReactance(X, hole.value);
        }
    }
    bore.m_reads0.get();
    const Term &segment0 = segments[bore.m_segment0];
    if (segment0.faulty)
        raiseFault(segment0.fault);
    return { 0, ziReactance(X, segment0.transfer) };
}

} // namespace ovrin
