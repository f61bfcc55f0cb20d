#include "model/impedance.h"

#include "model/number.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace ovrin {

using namespace checked;
using model::ll;
using model::zd;
using model::zd2;
using model::zdz;
using model::zi;

namespace {

double metres(const ParameterSet &params, int offset)
{
    return mul(0.001, checkedNumber(params.text(offset)));
}

double area(const ParameterSet &params, int offset)
{
    const double r = mul(0.0005, checkedNumber(params.text(offset)));
    return mul(double(model::pi), mul(r, r));
}

complex addHole(complex z, double w, HoleState state, double t, double d)
{
    if (state == HoleState::Open && d != 0)
        return ll(z, zd(w, t, d));
    if (state == HoleState::Closed && t != 0 && d != 0)
        return ll(z, zdz(w, t, d));
    return z;
}

} // namespace

complex zin(double w, const ParameterSet &params)
{
    complex z = zd2(w, 0, metres(params, offsets::diameter(11)));
    for (int o = 50; o >= 5; o -= 5) {
        const double s2 = area(params, o + 1);
        const double l = metres(params, o);
        const HoleState st = params.holeState(o - 1);
        const double t = metres(params, o - 2);
        const double d = metres(params, o - 3);
        const double s1 = area(params, o - 4);
        z = zi(z, w, l, s1, s2);
        z = addHole(z, w, st, t, d);
    }
    const double l0 = metres(params, offsets::length(0));
    const double l = add(l0, metres(params, offsets::reedLength));
    const double s1 = area(params, offsets::diameter(0));
    const double s2 = area(params, offsets::diameter(1));
    return zi(z, w, l, s1, s2);
}

int BoreSnapshot::segmentIndex(const Deferred &l, const Deferred &s1, const Deferred &s2)
{
    double key[3];
    try {
        key[0] = l.get();
        key[1] = s1.get();
        key[2] = s2.get();
    } catch (const FloatFault &) {
        // Never used: the walk faults on l, s1 or s2 before it reaches the segment.
        m_segments[m_segmentCount] = model::Segment {};
        m_segmentKeys[3 * m_segmentCount] = std::numeric_limits<double>::quiet_NaN();
        return m_segmentCount++;
    }
    for (int i = 0; i < m_segmentCount; ++i)
        if (std::equal(key, key + 3, &m_segmentKeys[3 * i]))
            return i;
    m_segments[m_segmentCount] = model::makeSegment(key[0], key[1], key[2]);
    std::copy(key, key + 3, &m_segmentKeys[3 * m_segmentCount]);
    return m_segmentCount++;
}

BoreSnapshot::BoreSnapshot(const ParameterSet &params)
{
    auto metresOf = [&](int offset) { return defer([&] { return metres(params, offset); }); };
    auto areaOf = [&](int offset) { return defer([&] { return area(params, offset); }); };

    m_openEnd = metresOf(offsets::diameter(11));
    if (!m_openEnd.faulty())
        m_openEndBranch = model::openEndBranch(0, m_openEnd.value());
    for (int i = 0; i < steps; ++i) {
        const int o = 50 - 5 * i;
        Step &step = m_steps[i];
        step.s2 = areaOf(o + 1);
        step.l = metresOf(o);
        step.state = params.holeState(o - 1);
        step.t = metresOf(o - 2);
        step.d = metresOf(o - 3);
        step.s1 = areaOf(o - 4);
        step.reads = defer([&] {
            for (const Deferred *read : { &step.s2, &step.l, &step.t, &step.d, &step.s1 })
                read->get();
            return 0.0;
        });
        step.segment = segmentIndex(step.l, step.s1, step.s2);
        try {
            const Hole hole { step.state, step.t.get(), step.d.get() };
            const bool branch = (hole.state == HoleState::Open && hole.d != 0)
                || (hole.state == HoleState::Closed && hole.t != 0 && hole.d != 0);
            if (branch) {
                step.hole = int(std::find(m_holes.begin(), m_holes.begin() + m_holeCount, hole)
                    - m_holes.begin());
                if (step.hole == m_holeCount) {
                    m_branches[m_holeCount] = hole.state == HoleState::Open
                        ? model::openHoleBranch(hole.t, hole.d)
                        : model::closedHoleBranch(hole.t, hole.d);
                    m_holes[m_holeCount++] = hole;
                }
            }
        } catch (const FloatFault &) {
            // The walk faults on t or d first.
        }
    }
    m_l0 = defer([&] {
        const double l0 = metres(params, offsets::length(0));
        return add(l0, metres(params, offsets::reedLength));
    });
    m_s1 = areaOf(offsets::diameter(0));
    m_s2 = areaOf(offsets::diameter(1));
    m_reads0 = defer([&] {
        for (const Deferred *read : { &m_l0, &m_s1, &m_s2 })
            read->get();
        return 0.0;
    });
    m_segment0 = segmentIndex(m_l0, m_s1, m_s2);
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
        step.reads.get();
        const Term &segment = segments[step.segment];
        if (segment.faulty)
            raiseFault(segment.fault);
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
