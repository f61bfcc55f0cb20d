#include "model/impedance.h"
#include "model/number.h"
#include "model/sweep.h"
#include "tests/support/reference.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace ovrin;

namespace {

using Recorder = ovrin::testing::ColumnRecorder;
using ovrin::testing::defaultWith;
using ovrin::testing::outcome;

struct ResonanceCase
{
    const char *name;
    HoleState holes;
    const char *reed;
    const char *l0;
    const char *others; // L[1]..L[10], or nullptr for the default
    Resonances expected;
};

TEST(Sweep, FindsTheFirstThreeResonances)
{
    const ResonanceCase cases[] = {
        { "no holes", HoleState::None, "40.0", "20.0", nullptr, { 128.60, 385.81, 643.02 } },
        { "all closed", HoleState::Closed, "40.0", "20.0", nullptr, { 128.12, 384.35, 640.60 } },
        { "all open", HoleState::Open, "40.0", "20.0", nullptr, { 952.33, 1175.91, 1273.17 } },
        { "reed moved into L[0]", HoleState::None, "0.0", "60.0", nullptr,
            { 128.60, 385.81, 643.02 } },
        { "no reed", HoleState::None, "0.0", "20.0", nullptr, { 136.81, 410.43, 684.06 } },
        { "one resonance", HoleState::None, "0.0", "1.0", "1.0", { 5023.63, 0.0, 0.0 } },
    };
    for (const ResonanceCase &c : cases) {
        SCOPED_TRACE(c.name);
        Instrument instrument = defaultWith(c.holes);
        instrument.setText(offsets::reedLength, c.reed);
        instrument.setText(offsets::length(0), c.l0);
        if (c.others)
            for (int j = 1; j <= 10; ++j)
                instrument.setText(offsets::length(j), c.others);
        Recorder recorder;
        const Resonances F = sweep(instrument, recorder);
        EXPECT_TRUE(recorder.started);
        EXPECT_TRUE(recorder.inOrder);
        EXPECT_EQ(recorder.reactance.size(), 930u);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(F[i], c.expected[i], 0.005) << "F[" << i << "]";
    }
}

TEST(Sweep, ColumnsRunFromJustAboveC1To7040Hz)
{
    EXPECT_NEAR(columnFrequency(0), 32.89, 0.005);
    EXPECT_NEAR(columnFrequency(119), 65.41, 0.005);
    EXPECT_NEAR(columnFrequency(929), 7040.00, 0.005);
}

// A bore whose first maximum lies above the last column gives three zeros.
TEST(Sweep, NothingFoundAboveTheRange)
{
    Instrument instrument = defaultWith(HoleState::None);
    instrument.setText(offsets::reedLength, "0.0");
    for (int j = 0; j <= 10; ++j)
        instrument.setText(offsets::length(j), "0.5");
    Recorder recorder;
    EXPECT_EQ(sweep(instrument, recorder), (Resonances { 0.0, 0.0, 0.0 }));
}

// Quarter-wave resonances of a cylinder closed at the reed and loaded at its open end by the
// mass of the end correction Δ = 0.8488·r: impedance maxima where k·L + atan(k·Δ) = (2n−1)·π/2,
// to first order (2n−1)·c / (4·(L + Δ)).
TEST(Sweep, CylinderResonatesAtItsQuarterWaves)
{
    struct Bore
    {
        double diameter, length, reed, c;
        bool firstOrderHolds; // k·Δ small enough for the first-order form to be within 0.02 Hz
    };
    const Bore bores[]
        = { { 16, 60, 40, 343, true }, { 12, 50, 30, 343, true }, { 20, 45, 0, 340, false } };
    for (const Bore &b : bores) {
        SCOPED_TRACE("diameter " + std::to_string(b.diameter));
        Instrument instrument = defaultWith(HoleState::None);
        for (int j = 0; j < offsets::joints; ++j)
            instrument.setText(offsets::diameter(j), std::to_string(b.diameter));
        for (int j = 0; j <= 10; ++j)
            instrument.setText(offsets::length(j), std::to_string(b.length));
        instrument.setText(offsets::reedLength, std::to_string(b.reed));
        instrument.setText(offsets::speedOfSound, std::to_string(b.c));
        const double L = (11 * b.length + b.reed) * 0.001;
        const double delta = 0.8488 * b.diameter * 0.0005;
        Recorder recorder;
        const Resonances F = sweep(instrument, recorder);
        for (int n = 1; n <= 3; ++n) {
            const double target = (2 * n - 1) * M_PI / 2;
            double lo = 0, hi = target / L; // k·L + atan(k·Δ) rises with k
            for (int i = 0; i < 200; ++i) {
                const double k = (lo + hi) / 2;
                (k * L + std::atan(k * delta) < target ? lo : hi) = k;
            }
            const double exact = lo * b.c / (2 * M_PI);
            EXPECT_NEAR(F[n - 1], exact, 0.02) << "n " << n;
            if (b.firstOrderHolds) {
                EXPECT_NEAR(F[n - 1], (2 * n - 1) * b.c / (4 * (L + delta)), 0.02) << "n " << n;
            }
        }
    }
}

// Reference reactances of the default instrument (Pa·s/m³) at every hundredth column, to 1e-9
// relative: a change in the arithmetic of the model shows here first.
TEST(Sweep, GoldenReactancesOfTheDefaultInstrument)
{
    struct Golden
    {
        HoleState holes;
        std::vector<std::pair<int, double>> columns;
    };
    const Golden goldens[] = {
        { HoleState::Open,
            { { 0, 103384.11120143576 }, { 100, 184572.19403295874 }, { 200, 330943.09134958731 },
                { 300, 601797.57042419049 }, { 400, 1148956.8722806119 },
                { 500, 2712571.7271750662 }, { 600, -8721786.0174260177 },
                { 700, -601789.344815374 }, { 800, -5678290.1324060233 },
                { 900, 10342453.568874909 }, { 929, -508082.97218158428 } } },
        { HoleState::Closed,
            { { 0, 870146.93699676276 }, { 100, 1783463.4081216801 }, { 200, 6821798.4187524477 },
                { 300, -2367665.7681905911 }, { 400, 2699032.1863125204 },
                { 500, 2915593.9370313496 }, { 600, 727318.50332575361 },
                { 700, 3200209.1438127239 }, { 800, 255372.39687601992 },
                { 900, 1505822.7501946844 }, { 929, 8030167.3339176644 } } },
    };
    for (const Golden &golden : goldens) {
        Recorder recorder;
        sweep(defaultWith(golden.holes), recorder);
        std::ostringstream table;
        table.precision(17);
        bool same = true;
        for (const auto &[x, expected] : golden.columns) {
            const double actual = recorder.reactance.at(std::size_t(x));
            const bool close = std::fabs(actual - expected) <= 1e-9 * std::fabs(expected);
            same &= close;
            table << (close ? "  " : "! ") << "column " << x << ": expected " << expected
                  << ", got " << actual << "\n";
        }
        EXPECT_TRUE(same) << "holes " << int(golden.holes) << "\n" << table.str();
    }
}

// With no holes and one diameter the bore is a cylinder of length L (reed included) closed at
// the reed and loaded by the end-correction mass X = ρ·ω·Δ/S, Δ = 4·d/(3π): its input
// reactance is Zc·(X/Zc + tan kL)/(1 − X/Zc·tan kL), Zc = ρc/S.
TEST(Sweep, CylinderMatchesTheTransmissionLineFormula)
{
    Recorder recorder;
    sweep(defaultWith(HoleState::None), recorder);
    const double rho = double(1.2f), c = 343.0, pi = double(3.1415927f);
    const double d = 0.016, S = pi * d * d / 4, Zc = rho * c / S, L = 0.66;
    for (int x = 0; x <= plotWidth; x += 31) {
        const double w = 6.2831854820251465 * columnFrequency(x);
        const double X = rho * w * (4 * d / (3 * pi)) / S;
        const double t = std::tan(w / c * L);
        const double expected = Zc * (X / Zc + t) / (1 - X / Zc * t);
        EXPECT_NEAR(recorder.reactance[std::size_t(x)], expected, 1e-7 * std::fabs(expected))
            << "column " << x;
    }
}

struct FaultCase
{
    std::string name;
    int offset;
    std::string text;
    const char *message;
};

TEST(Sweep, ZeroValuesFaultAtTheFirstColumn)
{
    std::vector<FaultCase> cases;
    for (int j = 0; j <= 10; ++j)
        cases.push_back({ "D[" + std::to_string(j) + "] empty", offsets::diameter(j), "",
            "Floating point division by zero" });
    cases.push_back(
        { "D[11] empty", offsets::diameter(11), "", "Invalid floating point operation" });
    cases.push_back(
        { "speed of sound 0", offsets::speedOfSound, "0", "Floating point division by zero" });
    cases.push_back(
        { "air density 0", offsets::airDensity, "abc", "Floating point division by zero" });
    cases.push_back({ "huge length", offsets::length(4), "1e999", "Floating point overflow" });
    cases.push_back({ "huge diameter", offsets::diameter(3), "1e200", "Floating point overflow" });
    cases.push_back({ "speed beyond single precision", offsets::speedOfSound, "1e39",
        "Floating point overflow" });
    for (const FaultCase &c : cases) {
        SCOPED_TRACE(c.name);
        Instrument instrument;
        instrument.setText(c.offset, c.text);
        Recorder recorder;
        try {
            sweep(instrument, recorder);
            ADD_FAILURE() << "no fault";
        } catch (const FloatFault &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_TRUE(recorder.reactance.empty());
    }
}

// With losses the columns are computed ahead on two threads, but the faults are still the
// lossless walk's at the first column, after the picture was cleared and before any column.
TEST(Sweep, LossyFaultsComeAtTheFirstColumnAfterTheClearing)
{
    const FaultCase cases[] = {
        { "D[3] empty", offsets::diameter(3), "", "Floating point division by zero" },
        { "D[11] empty", offsets::diameter(11), "", "Invalid floating point operation" },
        { "air density 0", offsets::airDensity, "abc", "Floating point division by zero" },
        { "huge length", offsets::length(4), "1e999", "Floating point overflow" },
    };
    for (const bool making : { false, true })
        for (const ModelOptions &options : { ModelOptions { true }, recommendedOptions })
            for (const FaultCase &c : cases) {
                SCOPED_TRACE(std::string(c.name)
                    + (options == recommendedOptions ? ", recommended" : "")
                    + (making ? ", making the bore's columns" : ""));
                Instrument instrument;
                instrument.setText(c.offset, c.text);
                Recorder recorder;
                // Columns that a sweep before made, which this one's fault must not leave.
                std::shared_ptr<const model::LossyColumns> made
                    = boreColumns(Instrument {}, options, 1);
                try {
                    if (making)
                        sweepMakingColumns(instrument, recorder, plotWidth, options, made);
                    else
                        sweep(instrument, recorder, plotWidth, options);
                    ADD_FAILURE() << "no fault";
                } catch (const FloatFault &e) {
                    EXPECT_STREQ(e.what(), c.message);
                }
                EXPECT_TRUE(recorder.started);
                EXPECT_TRUE(recorder.reactance.empty());
                if (making) {
                    EXPECT_EQ(made, nullptr);
                }
            }
}

// A hole of diameter 0, or a closed hole of depth 0, is no hole; the reed length and L[0]
// only count through their sum.
TEST(InputImpedance, EquivalentInstrumentsAgree)
{
    const double w = 2 * 3.14159 * 700;
    auto zinOf = [&](const Instrument &instrument) { return zin(w, instrument).im; };

    Instrument absent = defaultWith(HoleState::Open);
    absent.setHoleState(offsets::holeState(3), HoleState::None);
    Instrument noDiameter = defaultWith(HoleState::Open);
    noDiameter.setText(offsets::holeDiameter(3), "0");
    EXPECT_EQ(zinOf(absent), zinOf(noDiameter));

    Instrument closedNoDepth = defaultWith(HoleState::Open);
    closedNoDepth.setHoleState(offsets::holeState(3), HoleState::Closed);
    closedNoDepth.setText(offsets::holeDepth(3), "0.0");
    EXPECT_EQ(zinOf(absent), zinOf(closedNoDepth));

    Instrument swapped;
    swapped.setText(offsets::reedLength, "20.0");
    swapped.setText(offsets::length(0), "40.0");
    EXPECT_EQ(zinOf(swapped), zinOf(Instrument {}));
    Instrument merged;
    merged.setText(offsets::reedLength, "0");
    merged.setText(offsets::length(0), "60.0");
    EXPECT_NEAR(zinOf(merged), zinOf(Instrument {}), 1e-9 * std::fabs(zinOf(merged)));
}

// The sweep reads every field once; the walk that parses at every use must give the same bits
// and the same faults.
TEST(InputImpedance, SnapshotAgreesWithThePlainWalk)
{
    std::vector<Instrument> instruments(6);
    instruments[1].setAllHoles(HoleState::Closed);
    instruments[2].setAllHoles(HoleState::None);
    instruments[3].setText(offsets::diameter(5), "9.5");
    instruments[3].setText(offsets::length(7), "-12");
    instruments[3].setText(offsets::holeDepth(2), "0");
    instruments[4].setText(offsets::diameter(7), "0");
    instruments[5].setText(offsets::airDensity, "0");
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        SCOPED_TRACE("instrument " + std::to_string(i));
        const Instrument &instrument = instruments[i];
        const model::Air air { toSingle(parseNumber(instrument.text(offsets::speedOfSound))),
            toSingle(parseNumber(instrument.text(offsets::airDensity))) };
        const BoreSnapshot bore(instrument, air);
        for (int x = 0; x <= plotWidth; x += 7) {
            const double w = 6.2831854820251465 * columnFrequency(x);
            ASSERT_EQ(outcome([&] { return zin(w, instrument, air); }), outcome([&] {
                return zin(w, bore);
            })) << "column "
                << x;
        }
    }
}

} // namespace

namespace {

// The sweep's first resonance and the column where it found it.
ResonanceAt sweptFirst(const ParameterSet &params, ModelOptions options)
{
    struct Count : ColumnConsumer
    {
        int last = -1;
        void column(int x, double) override { last = x; }
        void lossyColumn(int x, double, double) override { last = x; }
    } count;
    const double f1 = sweep(params, count, plotWidth, options, 1)[0];
    return f1 > 0 ? ResonanceAt { f1, count.last } : ResonanceAt {};
}

} // namespace

// A fit tracks each row's first resonance from the column where it last was: from a hint
// above or below it (or none), the resonance and its column are the sweep's, to the bit, with
// and without losses and with the radiating models. (A hint beyond the second resonance would
// find that one: the fit checks its result with the sweep.)
TEST(Sweep, ATrackedResonanceIsTheSweeps)
{
    const ModelOptions models[] = { {}, { true }, { true, ToneHoles::LefebvreScavone2012 },
        { false, ToneHoles::Basic, OpenEnd::Flanged } };
    const char *fingerings[] = { "cccccccccc", "ccccccccco", "cccccooooo", "oooooooooo" };
    for (const ModelOptions &options : models)
        for (const char *text : fingerings) {
            Instrument instrument;
            for (int k = 0; k < offsets::holes; ++k)
                instrument.setHoleState(
                    offsets::holeState(k), text[k] == 'c' ? HoleState::Closed : HoleState::Open);
            instrument.setText(offsets::length(4), "47.5");
            SCOPED_TRACE(std::string(text) + (options.losses ? " with losses" : ""));
            const ResonanceAt swept = sweptFirst(instrument, options);
            ASSERT_GT(swept.column, 0);
            const int column = swept.column;
            for (const int hint : { -1, 0, 1, column - 100, column - 45, column - 7, column - 1,
                     column, column + 1, column + 9 }) {
                const ResonanceAt found = firstResonanceNear(instrument, options, hint);
                EXPECT_EQ(found.hz, swept.hz) << "hint " << hint;
                EXPECT_EQ(found.column, column) << "hint " << hint;
            }
        }
    // No resonance in the plot: none from any hint.
    Instrument tiny = ovrin::testing::defaultWith(HoleState::None);
    for (int j = 0; j < offsets::segments; ++j)
        tiny.setText(offsets::length(j), "0.1");
    tiny.setText(offsets::reedLength, "0");
    const ResonanceAt none = firstResonanceNear(tiny, {}, 500);
    EXPECT_EQ(none.hz, 0);
    EXPECT_EQ(none.column, -1);
}
