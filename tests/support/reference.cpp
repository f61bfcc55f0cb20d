/*
 * Computes the input impedance of a bore with side holes by carrying a load from the open far end
 * towards the reed. Hole and end geometry becomes a reactance, zi moves the load across a segment,
 * and ll joins a hole in parallel. Regrouping the arithmetic could change the rounding or which
 * operation faults.
 */
#include "tests/support/reference.h"

#include "model/impedance.h"

namespace ovrin::model {

using namespace checked;

namespace {

double holeArea(double d)
{
    return mul(mul(mul(double(pi), d), d), 0.25);
}

complex mass(double length, double w, double d, const Air &air)
{
    return { 0, div(mul(length, mul(double(air.p), w)), holeArea(d)) };
}

} // namespace

complex ll(complex z1, complex z2)
{
    const complex product = z1 * z2;
    const complex sum = z1 + z2;
    return product / sum;
}

complex zi(complex z, double w, const Segment &segment)
{
    // Numerator and denominator are both multiplied by j, which leaves the quotient unchanged:
    // (j·beta·z − b) / (alfa·z + j·a).
    const Transfer t = transfer(w, segment);
    complex numerator = complex { 0, t.beta } * z;
    numerator.re = sub(numerator.re, t.b);
    const complex scaled = t.alfa * z;
    const complex denominator { add(0, scaled.re), add(t.a, scaled.im) };
    return numerator / denominator;
}

complex zi(complex z, double w, double l, double s1, double s2, const Air &air)
{
    return zi(z, w, makeSegment(l, s1, s2, air));
}

complex zd(double w, double h, double d, const Air &air)
{
    return mass(add(h, mul(mul(d, double(pi)), 0.25)), w, d, air);
}

complex zd2(double w, double h, double d, const Air &air)
{
    return mass(add(h, div(mul(d, 4.0), mul(3.0, double(pi)))), w, d, air);
}

complex zdz(double w, double h, double d, const Air &air)
{
    const double stiffness = mul(mul(-double(air.p), double(air.c)), double(air.c));
    return { 0, div(div(stiffness, holeArea(d)), mul(w, h)) };
}

} // namespace ovrin::model

namespace ovrin {

using namespace checked;

namespace {

complex addHole(complex z, double w, HoleState state, double t, double d, const model::Air &air)
{
    if (state == HoleState::Open && d != 0)
        return model::ll(z, model::zd(w, t, d, air));
    // Zero depth is excluded only here: zdz divides by t, while zd keeps the length π·d/4 at t =
    // 0.
    if (state == HoleState::Closed && t != 0 && d != 0)
        return model::ll(z, model::zdz(w, t, d, air));
    return z;
}

} // namespace

complex zin(double w, const ParameterSet &params, const model::Air &air)
{
    complex z = model::zd2(w, 0, fieldMetres(params, offsets::diameter(11)), air);
    // Segment k lies between diameters k and k + 1, with hole k − 1 at its near end: k = 10
    // crosses segment 10, then joins hole 9.
    for (int k = 10; k >= 1; --k) {
        const double s2 = fieldArea(params, offsets::diameter(k + 1));
        const double l = fieldMetres(params, offsets::length(k));
        const HoleState st = params.holeState(offsets::holeState(k - 1));
        // Depth and diameter are read before the state is tested, so even a hole that addHole
        // passes over has its fields parsed.
        const double t = fieldMetres(params, offsets::holeDepth(k - 1));
        const double d = fieldMetres(params, offsets::holeDiameter(k - 1));
        const double s1 = fieldArea(params, offsets::diameter(k));
        z = model::zi(z, w, l, s1, s2, air);
        z = addHole(z, w, st, t, d, air);
    }
    // Segment 0 has no hole to join; the reed length only extends it.
    const double l0 = fieldMetres(params, offsets::length(0));
    const double l = add(l0, fieldMetres(params, offsets::reedLength));
    const double s1 = fieldArea(params, offsets::diameter(0));
    const double s2 = fieldArea(params, offsets::diameter(1));
    return model::zi(z, w, l, s1, s2, air);
}

} // namespace ovrin
