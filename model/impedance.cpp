#include "model/impedance.h"

#include "model/number.h"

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

BoreSnapshot::BoreSnapshot(const ParameterSet &params)
{
    auto metresOf = [&](int offset) { return defer([&] { return metres(params, offset); }); };
    auto areaOf = [&](int offset) { return defer([&] { return area(params, offset); }); };
    auto segment = [](const Deferred &l, const Deferred &s1, const Deferred &s2) {
        try {
            return model::makeSegment(l.get(), s1.get(), s2.get());
        } catch (const FloatFault &) {
            return model::Segment {}; // never reached: the walk faults on l, s1 or s2 first
        }
    };

    m_openEnd = metresOf(offsets::diameter(11));
    for (int i = 0; i < 10; ++i) {
        const int o = 50 - 5 * i;
        Step &step = m_steps[i];
        step.s2 = areaOf(o + 1);
        step.l = metresOf(o);
        step.state = params.holeState(o - 1);
        step.t = metresOf(o - 2);
        step.d = metresOf(o - 3);
        step.s1 = areaOf(o - 4);
        step.segment = segment(step.l, step.s1, step.s2);
    }
    m_l0 = defer([&] {
        const double l0 = metres(params, offsets::length(0));
        return add(l0, metres(params, offsets::reedLength));
    });
    m_s1 = areaOf(offsets::diameter(0));
    m_s2 = areaOf(offsets::diameter(1));
    m_segment0 = segment(m_l0, m_s1, m_s2);
}

complex zin(double w, const BoreSnapshot &bore)
{
    complex z = zd2(w, 0, bore.m_openEnd.get());
    for (const BoreSnapshot::Step &step : bore.m_steps) {
        step.s2.get();
        step.l.get();
        const double t = step.t.get();
        const double d = step.d.get();
        step.s1.get();
        z = zi(z, w, step.segment);
        z = addHole(z, w, step.state, t, d);
    }
    bore.m_l0.get();
    bore.m_s1.get();
    bore.m_s2.get();
    return zi(z, w, bore.m_segment0);
}

} // namespace ovrin
