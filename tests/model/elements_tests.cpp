/*
 * Checks the acoustic impedance functions in three ways: against fixed figures, against limits and
 * closed forms worked out by hand, and against one another on random geometry. Bore segments are
 * described by cross-section areas in square metres, which the helper derives from diameters,
 * while the hole functions take diameters in metres directly. Loads are purely imaginary, so the
 * results are compared by their imaginary part, and in places the real part must be exactly zero.
 */
#include "model/elements.h"
#include "tests/support/reference.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace ovrin;
using namespace ovrin::model;

namespace {

// This lies slightly above 200π = 628.3185307 because pi carries only single precision; the
// reference figures below depend on that.
const double w100 = 2 * double(pi) * 100; // 628.3185482025146 rad/s

// A 16 mm bore, passed as 0.016, gives about 2.0106e-4 m².
double area(double diameterMetres)
{
    const double r = diameterMetres * 0.5;
    return double(pi) * (r * r);
}

TEST(Elements, ReproduceTheReferenceValues)
{
    // Each tolerance is half a unit of the last digit given: 0.005 for two decimals, 0.05 for one.
    EXPECT_NEAR(zd2(w100, 0, 0.016).im, 25464.79, 0.005);
    EXPECT_NEAR(zd(w100, 0.002, 0.008).im, 124247.79, 0.005);
    EXPECT_NEAR(zdz(w100, 0.002, 0.008).im, -2235062952.1, 0.05);

    const complex cylinder = zi({ 0, 1000 }, w100, 0.06, area(0.016), area(0.016));
    EXPECT_NEAR(cylinder.im, 226922.66, 0.005);
    EXPECT_EQ(cylinder.re, 0);
    const complex cone = zi({ 0, 1000 }, w100, 0.06, area(0.016), area(0.008));
    EXPECT_NEAR(cone.im, 454676.92, 0.005);
    EXPECT_EQ(cone.re, 0);

    // The air's constants as floats: p·c is 411.6000163555145, not 411.6.
    EXPECT_EQ(makeSegment(0.06, area(0.016), area(0.016), Air {}).y, 411.6000163555145);
}

TEST(Elements, ParallelCombination)
{
    // Product over sum: j3000 with itself gives j1500, and j2000 with -j1000 gives 2e6 / j1000 =
    // -j2000.
    const complex half = ll({ 0, 3000 }, { 0, 3000 });
    EXPECT_DOUBLE_EQ(half.im, 1500);
    const complex z = ll({ 0, 2000 }, { 0, -1000 });
    EXPECT_DOUBLE_EQ(z.im, -2000);
    EXPECT_DOUBLE_EQ(z.re, 0);
    try {
        ll({ 0, 1000 }, { 0, -1000 });
        FAIL() << "cancelling impedances must fault";
    } catch (const FloatFault &e) {
        // the complex quotient of a zero divisor is 0/0 in both parts
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}

TEST(Elements, SegmentOfZeroLengthPassesTheLoad)
{
    // The far end is narrower than, equal to and wider than the 16 mm one, so a bare step in the
    // bore must add no impedance of its own.
    const complex z { 0, 12345.678 };
    for (double s2 : { area(0.004), area(0.016), area(0.05) }) {
        const complex r = zi(z, w100, 0, area(0.016), s2);
        EXPECT_NEAR(r.im, z.im, 1e-9 * z.im);
    }
}

TEST(Elements, EqualAreasGiveTheCylinder)
{
    const Air air;
    const double S = area(0.012);
    // Characteristic impedance of the tube, about 3.64e6 for 12 mm.
    const double Zc = double(air.p) * double(air.c) / S;
    for (double l : { 0.01, 0.06, 0.3 }) {
        for (double w : { 100.0, 2000.0, 40000.0 }) {
            const complex z { 0, 5000 };
            const double kl = w * l / double(air.c);
            // (j·cos(kl)·z − Zc·sin(kl)) / (j·cos(kl) − z·sin(kl)/Zc) for z = jX
            const double num = -std::cos(kl) * z.im - Zc * std::sin(kl);
            const double den = std::cos(kl) - z.im * std::sin(kl) / Zc;
            // Opposite in sign to r.im: as kl nears 0, num is -5000 and den is 1, giving -5000
            // where r.im is the load, 5000.
            const double expected = num / den; // imaginary part of num / (j·den)... see below
            const complex r = zi(z, w, l, S, S);
            // num is real and the denominator is j·den, so the quotient is −j·num/den.
            EXPECT_NEAR(r.im, -expected, 1e-9 * std::fabs(expected)) << "l " << l << " w " << w;
            EXPECT_EQ(r.re, 0);
        }
    }
}

// Lossless and reciprocal: the transfer matrix of any segment has determinant 1.
TEST(Elements, TransferMatrixHasUnitDeterminant)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> length(0.0, 0.5), diameter(0.002, 0.05), freq(10, 45000);
    for (int i = 0; i < 500; ++i) {
        const double l = length(rng), s1 = area(diameter(rng)), s2 = area(diameter(rng));
        // Drawn directly in rad/s, so the upper limit of 45000 is about 7162 Hz.
        const double w = freq(rng);
        const Transfer t = transfer(w, makeSegment(l, s1, s2, Air {}));
        EXPECT_NEAR(t.beta * t.a - t.b * t.alfa, 1.0, 1e-9)
            << "l " << l << " s1 " << s1 << " s2 " << s2 << " w " << w;
    }
}

// The reactance-only arithmetic of the sweep must give the complex arithmetic's imaginary part
// to the bit, and the same fault.
TEST(Elements, ReactanceFormsMatchTheComplexOnes)
{
    using ovrin::testing::outcome;
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> length(0.0, 0.5), diameter(0.002, 0.05), freq(10, 45000),
        load(-1e9, 1e9);
    // Zero and the extremes come first: 1e300 times itself overflows a double, which ordinary
    // loads never do.
    std::vector<double> loads = { 0.0, 1e300, -1e300, 1e-300 };
    for (int i = 0; i < 300; ++i)
        loads.push_back(load(rng));
    for (double X : loads) {
        const double l = length(rng), s1 = area(diameter(rng)), s2 = area(diameter(rng));
        const double w = freq(rng);
        const Segment segment = makeSegment(l, s1, s2, Air {});
        const Transfer t = transfer(w, segment);
        EXPECT_EQ(outcome([&] {
            return zi({ 0, X }, w, segment).im;
        }),
            outcome([&] { return ziReactance(X, t); }))
            << "X " << X;
        const double Y = load(rng);
        // An ordinary partner, one that cancels X so the sum is zero, and an equal one.
        for (double B : { Y, -X, X })
            EXPECT_EQ(outcome([&] {
                return ll({ 0, X }, { 0, B }).im;
            }),
                outcome([&] { return llReactance(X, B); }))
                << "X " << X << " B " << B;
    }
}

TEST(Elements, OpenHoleOfNoDepthIsItsEndCorrection)
{
    // Infinity would pass the sign check, so finiteness is tested separately.
    const complex z = zd(w100, 0, 0.008);
    EXPECT_TRUE(std::isfinite(z.im));
    EXPECT_GT(z.im, 0);
}

} // namespace
