// The modern tone holes and the radiating ends against figures computed independently from the
// same published formulas (Lefebvre & Scavone 2012, Silva et al. 2009), and the radiation
// formula's own limits.
#include "model/air.h"
#include "model/impedance.h"
#include "model/lossy.h"
#include "model/number.h"
#include "model/radiation.h"
#include "model/sweep.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ovrin;

namespace {

class Silent : public ColumnConsumer
{
    void column(int, double) override { }
};

// A 14 mm cylinder of 405 mm with ten holes of 6 mm, chimneys of 3 mm, 25 mm apart; no reed;
// the air at 20 °C, 50 % and 420 ppm as the fields read it.
Instrument tenHolePipe()
{
    Instrument pipe;
    pipe.setText(offsets::reedLength, "0");
    for (int j = 0; j < offsets::joints; ++j)
        pipe.setText(offsets::diameter(j), "14");
    pipe.setText(offsets::length(0), "120");
    for (int j = 1; j < offsets::segments - 1; ++j)
        pipe.setText(offsets::length(j), "25");
    pipe.setText(offsets::length(10), "60");
    for (int k = 0; k < offsets::holes; ++k) {
        pipe.setText(offsets::holeDiameter(k), "6");
        pipe.setText(offsets::holeDepth(k), "3");
    }
    const model::AirState air = model::airState(20, 50, 420);
    pipe.setText(offsets::speedOfSound, formatFixed2(air.c)); // 343.99
    pipe.setText(offsets::airDensity, formatFixed4(air.rho)); // 1.1993
    return pipe;
}

TEST(ToneHoles, LefebvreScavoneWithRadiatingEndsMatchTheReference)
{
    const char *const fingerings[]
        = { "cccccccccc", "ccccccccco", "cccccccooo", "oooooooooo", "ccccocoooo" };
    const struct
    {
        bool losses;
        OpenEnd end;
        double F[5][3]; // Hz, per fingering above: where Im Z falls through zero
    } cases[] = {
        { true, OpenEnd::Unflanged,
            { { 206.0626, 621.0963, 1036.0376 }, { 228.2484, 684.7944, 1132.2128 },
                { 266.9692, 799.3506, 1317.5672 }, { 598.6009, 1649.3611, 1711.8307 },
                { 344.4402, 1012.2475, 1537.0431 } } },
        { true, OpenEnd::Flanged,
            { { 205.3347, 618.9336, 1032.5102 }, { 228.1109, 684.2671, 1130.7664 },
                { 266.9607, 799.2986, 1317.1164 }, { 598.6009, 1651.5308, 1702.7261 },
                { 344.4397, 1012.2346, 1535.6227 } } },
        { true, OpenEnd::Mass,
            { { 205.2399, 618.6402, 1031.9921 }, { 228.0931, 684.1935, 1130.5307 },
                { 266.9595, 799.2908, 1317.0208 }, { 598.6009, 1648.3704, 1705.5178 },
                { 344.4397, 1012.2322, 1535.0771 } } },
        { false, OpenEnd::Unflanged,
            { { 209.3793, 626.8464, 1043.4702 }, { 231.7774, 690.8939, 1140.0360 },
                { 270.7900, 805.9548, 1326.0047 }, { 604.2726, 1654.0614, 1726.1605 },
                { 348.7681, 1019.6509, 1545.6554 } } },
        { false, OpenEnd::Mass,
            { { 208.5317, 624.3467, 1039.3674 }, { 231.6179, 690.2833, 1138.3328 },
                { 270.7801, 805.8942, 1325.4526 }, { 604.2726, 1651.2527, 1717.7571 },
                { 348.7675, 1019.6353, 1543.6717 } } },
    };
    Instrument pipe = tenHolePipe();
    for (const auto &c : cases) {
        ModelOptions options;
        options.losses = c.losses;
        options.toneHoles = ToneHoles::LefebvreScavone2012;
        options.end = c.end;
        for (int i = 0; i < 5; ++i) {
            const std::string fingering = fingerings[i];
            SCOPED_TRACE((c.losses ? "losses, end " : "lossless, end ") + std::to_string(int(c.end))
                + ", " + fingering);
            for (int k = 0; k < offsets::holes; ++k)
                pipe.setHoleState(offsets::holeState(k),
                    fingering[std::size_t(k)] == 'c' ? HoleState::Closed : HoleState::Open);
            Silent silent;
            const Resonances F = sweep(pipe, silent, plotWidth, options);
            for (int n = 0; n < 3; ++n)
                EXPECT_NEAR(1200 * std::log2(F[std::size_t(n)] / c.F[i][n]), 0, 0.05)
                    << "F" << n + 1 << " = " << F[std::size_t(n)];
        }
    }
}

// The radiation formula's limits: a mass with the end correction η·a and no resistance at low
// frequencies, the resistance (ka)²/4 of an unflanged and (ka)²/2 of a flanged pipe to first
// order, and full radiation (Zr → Zc) at high frequencies.
TEST(ToneHoles, SilvaRadiationLimits)
{
    for (const auto &[fit, resistance] :
        { std::pair { model::unflangedPipe, 0.25 }, std::pair { model::flangedPipe, 0.5 } }) {
        const double x = 1e-3;
        const std::complex<double> z = model::radiationRatio(x, fit);
        EXPECT_NEAR(z.imag() / x, fit.eta, 1e-6);
        EXPECT_NEAR(z.real() / (x * x), resistance, 1e-3);
        const std::complex<double> far = model::radiationRatio(30, fit);
        EXPECT_NEAR(far.real(), 1, 0.02);
        EXPECT_NEAR(far.imag(), 0, 0.05);
    }
}

// With every option off the complex walk is not used. In the complex walk without losses, the
// basic holes and the mass end are the lossless walk of the description; an unflanged end's
// correction of 0.6133·a is shorter than the mass's 8a/3π = 0.849·a, so a little sharper.
TEST(ToneHoles, TheComplexWalkWithoutLossesIsTheLosslessOne)
{
    EXPECT_FALSE(ModelOptions {}.complexWalk());
    Instrument instrument;
    instrument.setHoleState(offsets::holeState(9), HoleState::Closed);
    instrument.setHoleState(offsets::holeState(4), HoleState::None);
    const model::Air air = model::readAir(instrument);
    const BoreSnapshot lossless(instrument, air);
    const model::LossyBore complexWalk(instrument, air, ModelOptions {});
    for (double f : { 50.0, 333.0, 952.0, 2500.0, 6000.0 }) {
        const double w = 2 * M_PI * f;
        const complex plain = zin(w, lossless);
        const model::Complex z = model::zinLossy(w, complexWalk);
        EXPECT_NEAR(z.imag(), plain.im, 1e-6 * std::fabs(plain.im) + 1e-6) << f;
        EXPECT_NEAR(z.real(), 0, 1e-6 * std::abs(z)) << f;
    }

    Silent silent;
    const Resonances plain = sweep(instrument, silent);
    ModelOptions radiating;
    radiating.end = OpenEnd::Unflanged;
    EXPECT_TRUE(radiating.complexWalk());
    const Resonances F = sweep(instrument, silent, plotWidth, radiating);
    for (int n = 0; n < 3; ++n) {
        EXPECT_GT(F[std::size_t(n)], plain[std::size_t(n)]);
        EXPECT_LT(F[std::size_t(n)], plain[std::size_t(n)] * 1.02);
    }
}

} // namespace
