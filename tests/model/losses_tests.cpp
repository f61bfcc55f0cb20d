#include "model/air.h"
#include "model/fault.h"
#include "model/lossy.h"
#include "model/sweep.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace ovrin;
using namespace ovrin::model;

namespace {

double cents(double f, double reference)
{
    return 1200 * std::log2(f / reference);
}

// A cylinder of bore `diameter` (mm) and 11 segments of `segment` mm, no reed, no holes.
Instrument cylinder(const char *diameter, const char *segment)
{
    Instrument instrument = ovrin::testing::defaultWith(HoleState::None);
    instrument.setText(offsets::reedLength, "0");
    for (int j = 0; j < offsets::segments; ++j)
        instrument.setText(offsets::length(j), segment);
    for (int j = 0; j < offsets::joints; ++j)
        instrument.setText(offsets::diameter(j), diameter);
    return instrument;
}

TEST(AirState, MatchesTheReportAtItsReferenceAndFarFromIt)
{
    const AirState reference = airState(20, 50, 420);
    EXPECT_NEAR(reference.c, 343.986, 5e-4);
    EXPECT_NEAR(reference.rho, 1.1993, 5e-5);
    EXPECT_NEAR(reference.Cp, 1012.25, 0.01);
    EXPECT_NEAR(reference.gamma, 1.40108, 1e-5);
    EXPECT_NEAR(reference.mu, 1.8206e-5, 1e-9);
    EXPECT_NEAR(reference.kappa, 2.5562e-2, 1e-6);

    // Hot, humid breath: warmer and wetter air is faster and lighter; CO2 slows it down.
    const AirState breath = airState(35, 90, 420);
    EXPECT_GT(breath.c, 352);
    EXPECT_LT(breath.c, 356);
    EXPECT_LT(breath.rho, 1.14);
    EXPECT_LT(airState(35, 90, 40000).c, breath.c);
    // 0 °C dry air: about 331.5 m/s by the classic √T law.
    EXPECT_NEAR(airState(0, 0, 420).c, 331.5, 0.6);
    // About 3 cents per degree near room temperature (√T, and more water vapour at 50 %).
    EXPECT_NEAR(cents(airState(21).c, airState(20).c), 3.1, 0.2);

    for (double T : { -20.0, 0.0, 20.0, 37.0, 60.0 })
        EXPECT_NEAR(temperatureForSpeed(airState(T).c), T, 1e-8) << T;
}

TEST(Losses, BesselRatioAgreesAcrossItsTwoForms)
{
    // The series and the asymptotic ratio meet at |z| = 25; both are continuous there.
    for (double x : { 24.999, 25.0 }) {
        const Complex z = x * Complex(std::sqrt(0.5), -std::sqrt(0.5));
        const Complex below = besselRatio(z * (1 - 1e-12));
        const Complex above = besselRatio(z * (1 + 1e-12));
        EXPECT_NEAR(std::abs(below - above) / std::abs(above), 0, 1e-11) << x;
    }
    // The interpolated table on the boundary-layer ray.
    for (double x = 0; x < 40; x += 0.37)
        EXPECT_NEAR(std::abs(boundaryLayerRatio(x)
                        - besselRatio(x * Complex(std::sqrt(0.5), -std::sqrt(0.5)))),
            0, 3e-10)
            << x;
    // Small argument: F(z) ≈ 1 + z²/8; large: Keefe's 2√(−j)/rv − 3j/rv² to 1/rv³.
    const Complex small { 1e-3, -1e-3 };
    EXPECT_NEAR(std::abs(besselRatio(small) - (1.0 + small * small / 8.0)), 0, 1e-12);
    const double rv = 400;
    const Complex rootMinusJ { std::sqrt(0.5), -std::sqrt(0.5) };
    const Complex keefe = 2.0 * rootMinusJ / rv - Complex(0, 3) / (rv * rv);
    const Complex exact = 1.0 - 1.0 / (1.0 - besselRatio(rv * rootMinusJ)); // −F/(1 − F)
    EXPECT_NEAR(std::abs(-exact - keefe), 0, 5 / (rv * rv * rv));
}

// Fields that are no bore at all (found by the fuzzer: radii and densities that are not
// numbers) raise the fault of the lossless walk, never read outside a table.
TEST(Losses, DegenerateFieldsFaultCleanly)
{
    EXPECT_TRUE(std::isnan(boundaryLayerRatio(std::nan("")).real()));
    EXPECT_TRUE(std::isnan(boundaryLayerRatio(-1).real()));
    EXPECT_TRUE(std::isfinite(boundaryLayerRatio(std::numeric_limits<double>::infinity()).real()));
    struct Case
    {
        std::vector<std::pair<int, const char *>> fields;
    };
    const Case cases[] = {
        { { { offsets::speedOfSound, "1e308" }, { offsets::airDensity, "1e-320" } } },
        { { { offsets::diameter(0), "1e200" }, { offsets::length(0), "-1e300" },
            { offsets::diameter(1), "0" }, { offsets::diameter(2), "1e-300" },
            { offsets::diameter(11), "1e-310" } } },
        { { { offsets::airDensity, "-1.2" } } },
        { { { offsets::diameter(4), "0" }, { offsets::diameter(5), "0" } } },
    };
    for (const Case &c : cases) {
        Instrument instrument;
        for (const auto &[offset, text] : c.fields)
            instrument.setText(offset, text);
        for (bool losses : { false, true }) {
            ovrin::testing::ColumnRecorder recorder;
            try {
                const Resonances F = sweep(instrument, recorder, plotWidth, { losses });
                for (double f : F)
                    EXPECT_TRUE(std::isfinite(f));
            } catch (const FloatFault &) {
            }
            for (double a : recorder.reactance)
                EXPECT_TRUE(std::isfinite(a));
        }
    }
}

// A lossy segment of equal areas is the lossy transmission line, against line constants from
// the Bessel functions themselves: at low and high frequencies, and on both sides of the
// argument where the walk turns from the tables to the wide tube's series.
TEST(Losses, CylinderSegmentIsTheLossyLine)
{
    const AirState air = lossAir(Air {});
    const WideTube wide = wideTube(air);
    const double d = 0.008, r = d / 2, S = double(pi) * r * r, l = 0.3;
    const LossySegment segment = makeLossySegment(l, S, S);
    const Complex rootMinusJ { std::sqrt(0.5), -std::sqrt(0.5) };
    // The frequencies at which r·√(ωρ/μ) is x: around the turn to the series and to its
    // shorter forms, and far above.
    std::vector<double> frequencies { 50.0, 440.0, 3000.0 };
    for (double x : { WideTube::from, 50.0, 100.0, 200.0 })
        for (double side : { 1 - 1e-9, 1 + 1e-9 })
            frequencies.push_back((x * side / r) * (x * side / r) * air.mu / air.rho / (2 * M_PI));
    frequencies.push_back(20000);
    for (double f : frequencies) {
        const double w = 2 * M_PI * f;
        const Frequency column = frequency(w, air);
        const Complex Fv = besselRatio(r * column.kv * rootMinusJ);
        const Complex Ft = besselRatio(r * column.kt * rootMinusJ);
        const Complex Zv = Complex(0, w * air.rho / S) / (1.0 - Fv);
        const Complex Yt
            = Complex(0, w * S / (air.rho * air.c * air.c)) * (1.0 + (air.gamma - 1) * Ft);
        const Complex gamma = std::sqrt(Zv * Yt), Zc = std::sqrt(Zv / Yt);
        for (Complex load : { Complex(0, 2e5), Complex(3e5, -1e6), Complex(0, 0) }) {
            const Complex t = std::tanh(gamma * l);
            const Complex expected = Zc * (load + Zc * t) / (Zc + load * t);
            const Complex actual = carryLossy(load, column, segment, air, wide);
            EXPECT_NEAR(std::abs(actual - expected) / std::abs(expected), 0, 3e-10)
                << "f " << f << " load " << load;
        }
    }
    // The line constants as the holes use them, from the same tables.
    for (double f : { 50.0, 3000.0 }) {
        const Frequency column = frequency(2 * M_PI * f, air);
        const LineConstants line = lineConstants(column, r, air);
        const Complex Zv
            = Complex(0, column.w * air.rho / S) / (1.0 - besselRatio(r * column.kv * rootMinusJ));
        EXPECT_NEAR(std::abs(line.Zv - Zv) / std::abs(Zv), 0, 3e-10) << f;
    }
}

// Resonances of a 16 mm cylinder, 660 mm long, ρ = 1.2, c = 343, as a peer program computes
// them with the exact Bessel model and the same open end.
TEST(Losses, CylinderResonancesMatchThePeerProgram)
{
    struct Case
    {
        bool losses;
        Resonances expected;
    };
    const Case cases[] = {
        { false, { 128.60, 385.81, 643.02 } },
        { true, { 126.35, 381.90, 637.98 } },
    };
    const Instrument bore = cylinder("16", "60");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.losses ? "with losses" : "without losses");
        ovrin::testing::ColumnRecorder recorder;
        const Resonances F = sweep(bore, recorder, plotWidth, { c.losses });
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(cents(F[i], c.expected[i]), 0, 0.3)
                << "resonance " << i + 1 << ": " << F[i] << " Hz, expected " << c.expected[i];
    }
}

// The peaks' heights: |Z|/Zc at the maxima near the resonances, Zc = ρc/S at the input.
TEST(Losses, CylinderPeaksMatchThePeerProgram)
{
    const Instrument bore = cylinder("16", "60");
    const LossyBore lossy(bore, Air {});
    const double S = double(pi) * 0.008 * 0.008, Zc = 1.2 * 343 / S;
    const double expected[] = { 36.18, 20.92, 16.22 };
    const double near[] = { 126.35, 381.90, 637.98 };
    auto height = [&](double f) { return std::abs(zinLossy(2 * M_PI * f, lossy)) / Zc; };
    for (int i = 0; i < 3; ++i) {
        // Golden-section search for the maximum within 2 Hz of the resonance.
        double lo = near[i] - 2, hi = near[i] + 2;
        const double g = (std::sqrt(5.0) - 1) / 2;
        while (hi - lo > 1e-6) {
            const double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
            (height(m1) < height(m2) ? lo : hi) = height(m1) < height(m2) ? m1 : m2;
        }
        EXPECT_NEAR(height(lo), expected[i], 0.01 * expected[i]) << "peak " << i + 1;
    }
}

} // namespace

namespace {

// A system out of threads: every start fails as std::thread's does.
std::thread noThread(std::function<void()>)
{
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// How columns are computed: on the calling thread alone, with a helper, and asking for a helper
// that cannot be had.
struct ThreadCase
{
    const char *name;
    int threads;
    ThreadFactory factory;
};
const ThreadCase threadCases[]
    = { { "one thread", 1, {} }, { "two threads", 2, {} }, { "no helper to be had", 2, noThread } };

// The columns handed over as they are ready come in order, each with its zinLossy, whether the
// helper runs, cannot be had, or is not asked for.
TEST(Losses, ColumnsInOrderAreTheColumnsOfOneThread)
{
    const Instrument instrument = ovrin::testing::variedBore();
    const LossyBore bore(instrument, readAir(instrument), recommendedOptions);
    std::vector<Complex> alone;
    double f = sweepStartHz;
    for (int x = 0; x <= plotWidth; ++x)
        alone.push_back(zinLossy(double(2.0f * pi) * (f = f * sweepStepFactor), bore));
    for (const ThreadCase &c : threadCases) {
        SCOPED_TRACE(c.name);
        std::vector<Complex> taken;
        zinLossyColumnsInOrder(
            bore, plotWidth, sweepStartHz, sweepStepFactor, c.threads,
            [&](int x, Complex z) {
                EXPECT_EQ(x, int(taken.size()));
                taken.push_back(z);
            },
            c.factory);
        ASSERT_EQ(taken.size(), alone.size());
        for (std::size_t x = 0; x < alone.size(); ++x)
            ASSERT_TRUE(taken[x] == alone[x]) << x;
    }
}

// The bore's columns handed over as they are made come in order, in runs that follow each
// other from the first column to the last, and what a run offers is already made: walked at
// once, each column is zinLossy of that column, with the holes as they are and all closed.
TEST(Losses, ColumnsMadeInOrderCanBeWalkedAsTheyCome)
{
    Instrument instrument = ovrin::testing::variedBore();
    instrument.setHoleState(offsets::holeState(2), HoleState::Closed);
    instrument.setHoleState(offsets::holeState(5), HoleState::None);
    Fingering closed;
    closed.fill(HoleState::Closed);
    const Air air = readAir(instrument);
    Instrument allClosed = instrument;
    allClosed.setAllHoles(HoleState::Closed);
    const LossyBore bore(instrument, air, recommendedOptions),
        closedBore(allClosed, air, recommendedOptions);
    const Fingering own = [&] {
        Fingering f;
        for (int k = 0; k < offsets::holes; ++k)
            f[std::size_t(k)] = instrument.holeState(offsets::holeState(k));
        return f;
    }();
    for (const ThreadCase &c : threadCases) {
        SCOPED_TRACE(c.name);
        int next = 0;
        double f = sweepStartHz;
        const auto columns = LossyColumns::make(
            bore, plotWidth, sweepStartHz, sweepStepFactor, c.threads,
            [&](const LossyColumns &made, int from, int to) {
                ASSERT_EQ(from, next);
                ASSERT_GT(to, from);
                ASSERT_LE(to, plotWidth + 1);
                next = to;
                for (int x = from; x < to; x += LossyColumns::mostColumns) {
                    const int count = std::min(LossyColumns::mostColumns, to - x);
                    std::array<Complex, LossyColumns::mostColumns> z, zClosed;
                    made.zin(x, count, own, z.data());
                    made.zin(x, count, closed, zClosed.data());
                    for (int k = 0; k < count; ++k) {
                        const double w = double(2.0f * pi) * (f = f * sweepStepFactor);
                        ASSERT_TRUE(z[std::size_t(k)] == zinLossy(w, bore)) << x + k;
                        ASSERT_TRUE(zClosed[std::size_t(k)] == zinLossy(w, closedBore)) << x + k;
                    }
                }
            },
            c.factory);
        EXPECT_EQ(next, plotWidth + 1);
        ASSERT_TRUE(columns);
        EXPECT_EQ(columns->width(), plotWidth);
    }
}

// A fault raised while the columns are taken ends the work: the helper stops and is joined
// (else the program would end), the fault reaches the caller, and no column follows it.
TEST(Losses, AFaultWhileTakingColumnsEndsTheWork)
{
    const Instrument instrument = ovrin::testing::variedBore();
    const LossyBore bore(instrument, readAir(instrument), recommendedOptions);
    for (const int at : { 0, 1, 300, plotWidth }) {
        int taken = 0;
        EXPECT_THROW(zinLossyColumnsInOrder(bore, plotWidth, sweepStartHz, sweepStepFactor, 2,
                         [&](int x, Complex) {
                             ++taken;
                             if (x == at)
                                 raiseFault(FaultKind::Overflow);
                         }),
            FloatFault);
        EXPECT_EQ(taken, at + 1);
        // The same for the bore's columns handed over as they are made: no run follows the one
        // that faults.
        int runs = 0, faulting = -1;
        EXPECT_THROW(LossyColumns::make(bore, plotWidth, sweepStartHz, sweepStepFactor, 2,
                         [&](const LossyColumns &, int from, int to) {
                             ++runs;
                             if (from <= at && at < to) {
                                 faulting = runs;
                                 raiseFault(FaultKind::Overflow);
                             }
                         }),
            FloatFault);
        EXPECT_EQ(runs, faulting);
    }
}

} // namespace

namespace {

// The same figure to the bit, or no number in either (a value the sweep reports as a fault).
bool same(Complex a, Complex b)
{
    const auto finite
        = [](Complex z) { return std::isfinite(z.real()) && std::isfinite(z.imag()); };
    return finite(a) && finite(b) ? a == b : finite(a) == finite(b);
}

// The bore's columns walked a few at a time, from any column and in any number up to the most,
// are zinLossy of each column alone, to the bit: under every model, with holes open, closed and
// mixed, for a narrow bore, and for one so narrow that its values leave the range of a double.
TEST(Losses, ColumnsWalkedTogetherAreEachColumnAlone)
{
    std::vector<std::pair<const char *, Instrument>> bores;
    bores.emplace_back("varied", ovrin::testing::variedBore());
    for (const auto &[name, wide, narrow] :
        { std::tuple { "narrow", "0.3", "0.2" }, std::tuple { "too narrow", "0.02", "0.01" } }) {
        Instrument instrument = ovrin::testing::variedBore();
        for (int j = 0; j < offsets::joints; ++j)
            instrument.setText(offsets::diameter(j), j % 2 ? narrow : wide);
        bores.emplace_back(name, instrument);
    }
    Instrument repeated; // the default bore: its segments and holes repeat
    bores.emplace_back("default", repeated);
    const ModelOptions models[] = { { true }, recommendedOptions,
        { false, ToneHoles::LefebvreScavone2012, OpenEnd::Flanged },
        { true, ToneHoles::Basic, OpenEnd::Unflanged } };
    const Fingering fingerings[] = {
        Fingering {}, // all open
        [] {
            Fingering f;
            f.fill(HoleState::Closed);
            return f;
        }(),
        [] {
            Fingering f;
            for (std::size_t k = 0; k < f.size(); ++k)
                f[k] = k % 3 == 0 ? HoleState::Open
                    : k % 3 == 1  ? HoleState::Closed
                                  : HoleState::None;
            return f;
        }(),
    };
    for (const auto &[name, instrument] : bores)
        for (const ModelOptions &options : models) {
            SCOPED_TRACE(name + (", " + ovrin::testing::describe(options)));
            const LossyBore bore(instrument, readAir(instrument), options);
            const LossyColumns columns(bore, plotWidth, sweepStartHz, sweepStepFactor, 2);
            for (const Fingering &holes : fingerings) {
                Instrument fingered = instrument;
                for (int k = 0; k < offsets::holes; ++k)
                    fingered.setHoleState(offsets::holeState(k), holes[std::size_t(k)]);
                const LossyBore alone(fingered, readAir(fingered), options);
                double f = sweepStartHz;
                std::vector<Complex> expected;
                for (int x = 0; x <= plotWidth; ++x)
                    expected.push_back(
                        zinLossy(double(2.0f * pi) * (f = f * sweepStepFactor), alone));
                for (int count = 1; count <= LossyColumns::mostColumns; ++count)
                    for (int from = 0; from + count <= plotWidth + 1; from += 97) {
                        std::array<Complex, LossyColumns::mostColumns> walked;
                        columns.zin(from, count, holes, walked.data());
                        for (int k = 0; k < count; ++k)
                            ASSERT_TRUE(
                                same(walked[std::size_t(k)], expected[std::size_t(from + k)]))
                                << "columns " << from << "+" << count << ", lane " << k;
                    }
                // The last columns, where a walk of several reads past the last one.
                const int last = plotWidth + 1 - LossyColumns::mostColumns;
                std::array<Complex, LossyColumns::mostColumns> walked;
                columns.zin(last, LossyColumns::mostColumns, holes, walked.data());
                for (int k = 0; k < LossyColumns::mostColumns; ++k)
                    ASSERT_TRUE(same(walked[std::size_t(k)], expected[std::size_t(last + k)])) << k;
            }
        }
}

} // namespace
