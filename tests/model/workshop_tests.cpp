#include "model/fit.h"
#include "model/number.h"
#include "model/workshop.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

using namespace ovrin;

namespace {

std::string text(double v)
{
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

double valueOf(const ParameterSet &params, int offset)
{
    return parseNumber(params.text(offset));
}

// The instrument's own F1 of every default row, as targets in Hz.
TuningTable ownTargets(const Instrument &instrument, ModelOptions options)
{
    TuningTable table;
    table.rows = defaultRows(instrument);
    const std::vector<RowResult> results = computeTable(instrument, table, options, 2);
    for (std::size_t i = 0; i < results.size(); ++i)
        table.rows[i].target = text(results[i].F[0]) + " Hz";
    return table;
}

Instrument applied(Instrument instrument, const std::vector<std::pair<int, std::string>> &changes)
{
    for (const auto &[offset, value] : changes)
        instrument.setText(offset, value);
    return instrument;
}

TEST(Workshop, DrillsAreAStepOrAList)
{
    Drills drills;
    std::string reason;
    ASSERT_TRUE(parseDrills("0.5", drills, reason)) << reason;
    EXPECT_EQ(drills.step, 0.5);
    EXPECT_EQ(drillsText(drills), "0.5");
    EXPECT_EQ(drills.below(6.3, 1, 16), 6.0);
    EXPECT_EQ(drills.above(6.3, 1, 16), 6.5);
    EXPECT_EQ(drills.above(6.3, 1, 6.4), std::nullopt); // 6.5 is past the hole's bound
    EXPECT_EQ(drills.below(20, 1, 16), 16.0);
    ASSERT_TRUE(parseDrills("5 3  3.5 4.2 4", drills, reason)) << reason;
    EXPECT_EQ(drills.sizes, (std::vector<double> { 3, 3.5, 4, 4.2, 5 }));
    EXPECT_EQ(drillsText(drills), "3 3.5 4 4.2 5");
    EXPECT_EQ(drills.below(4.1, 1, 16), 4.0);
    EXPECT_EQ(drills.above(4.1, 1, 16), 4.2);
    EXPECT_EQ(drills.below(2.9, 1, 16), std::nullopt);
    EXPECT_EQ(drills.above(4.1, 4.5, 16), 5.0);
    ASSERT_TRUE(parseDrills("", drills, reason));
    EXPECT_FALSE(drills.any());
    for (const char *bad : { "0", "x", "3 -1", "60" }) {
        EXPECT_FALSE(parseDrills(bad, drills, reason)) << bad;
        EXPECT_NE(reason.find("drill"), std::string::npos) << bad;
    }
}

// With drills every diameter the fit writes is one of them, the other groups fitted around
// them; the continuous optimum is reported beside the drilled design.
TEST(Workshop, EveryWrittenDiameterIsADrill)
{
    const Instrument built;
    const TuningTable table = ownTargets(built, recommendedOptions);
    Instrument start = built;
    const char *resized[] = { "7.2", "8.6", "7.5", "8.4", "7", "8.8", "7.6", "8.3", "7.4", "8.5" };
    for (int k = 0; k < offsets::holes; ++k)
        start.setText(offsets::holeDiameter(k), resized[k]);
    struct Case
    {
        const char *drills;
        std::vector<double> allowed; // empty: multiples of the step
    };
    for (const Case &c :
        { Case { "0.5", {} }, Case { "6 7 7.5 8 8.5 9", { 6, 7, 7.5, 8, 8.5, 9 } } }) {
        SCOPED_TRACE(c.drills);
        FitSettings settings;
        settings.groups = { true, true, false, false };
        std::string reason;
        ASSERT_TRUE(parseDrills(c.drills, settings.drills, reason));
        const FitResult result = fit(start, table, settings, recommendedOptions);
        ASSERT_TRUE(result.continuous);
        ASSERT_FALSE(result.worse);
        const Instrument fitted = applied(start, result.changes);
        for (int k = 0; k < offsets::holes; ++k) {
            const double d = valueOf(fitted, offsets::holeDiameter(k));
            if (c.allowed.empty())
                EXPECT_NEAR(std::remainder(d, 0.5), 0, 1e-9) << k << ": " << d;
            else
                EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), d), c.allowed.end())
                    << k << ": " << d;
        }
        EXPECT_LT(result.after.worst, 5) << "the positions take up what the drills leave";
    }
    FitSettings none;
    none.groups = { false, true, false, false };
    std::string reason;
    ASSERT_TRUE(parseDrills("30 40", none.drills, reason));
    EXPECT_THROW(fit(start, table, none, recommendedOptions), FitError);
}

// Signs a maker knows: a larger open hole raises the note it vents, a hole placed lower
// flattens it, a shorter bottom raises the lowest note; and each figure is the difference of
// two sweeps.
TEST(Workshop, SensitivityIsTheSweepsDifference)
{
    const Instrument instrument;
    TuningTable table;
    table.rows = defaultRows(instrument); // row r opens holes 9 .. 10 - r
    const std::vector<RowSensitivity> rows = sensitivity(instrument, table, recommendedOptions);
    ASSERT_EQ(rows.size(), table.rows.size());
    const auto f1 = [&](const Instrument &at, std::size_t row) {
        TuningTable one = table;
        one.rows = { table.rows[row] };
        return computeTable(at, one, recommendedOptions, 1, nullptr, 1)[0].F[0];
    };
    for (std::size_t r = 1; r < rows.size(); ++r) {
        SCOPED_TRACE(table.rows[r].fingering);
        ASSERT_TRUE(rows[r].computed);
        ASSERT_EQ(rows[r].holes.size(), 10u);
        const int vent = 10 - int(r); // the highest open hole
        const HoleEffect &effect = rows[r].holes[std::size_t(vent)];
        EXPECT_GT(effect.perDiameter, 0.1);
        if (vent < 9) {
            EXPECT_LT(effect.perPosition, -0.1);
        }
        Instrument wider = instrument;
        wider.setText(offsets::holeDiameter(vent), "8.1");
        EXPECT_NEAR(effect.perDiameter, 1200 * std::log2(f1(wider, r) / f1(instrument, r)), 1e-6);
    }
    EXPECT_GT(rows[0].perShortening, 1);
    Instrument shorter = instrument;
    shorter.setText(offsets::length(10), "59");
    EXPECT_NEAR(rows[0].perShortening.value_or(0),
        1200 * std::log2(f1(shorter, 0) / f1(instrument, 0)), 1e-6);

    // Only holes that exist; a row that does not compute has none.
    Instrument fewer = instrument;
    fewer.setHoleState(offsets::holeState(4), HoleState::None);
    table.rows.push_back({ "cccc", "", 1 });
    const std::vector<RowSensitivity> some = sensitivity(fewer, table, recommendedOptions);
    EXPECT_EQ(some[0].holes.size(), 9u);
    EXPECT_FALSE(some.back().computed);
}

// The maker's loop: a design built with its holes a little small and a reed that plays
// longer than drawn; its notes measured; the reed calibrated from them and the instrument
// finished by enlarging holes and shortening the bottom only.
TEST(Workshop, ABuiltInstrumentIsCalibratedAndFinished)
{
    const Instrument design; // every row on its target
    TuningTable table = ownTargets(design, recommendedOptions);
    Instrument built = design;
    const double small[] = { 0.3, 0.45, 0.6, 0.35, 0.5, 0.4, 0.55, 0.3, 0.6, 0.45 };
    for (int k = 0; k < offsets::holes; ++k)
        built.setText(offsets::holeDiameter(k), text(8 - small[k]));
    Instrument played = built; // what the player's reed really is
    played.setText(offsets::reedLength, "43");
    const std::vector<RowResult> heard = computeTable(played, table, recommendedOptions, 2);
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        table.rows[i].measured = text(heard[i].F[0]);

    const Calibration calibration = calibrate(built, table, recommendedOptions, false);
    const Instrument calibrated = applied(built, calibration.fit.changes);
    EXPECT_NEAR(valueOf(calibrated, offsets::reedLength), 43, 0.05);
    ASSERT_EQ(calibration.residuals.size(), table.rows.size());
    for (const auto &[row, cents] : calibration.residuals)
        EXPECT_LT(std::fabs(cents), 0.5) << row;

    FitSettings settings;
    const Finishing finishing = finish(calibrated, table, settings, recommendedOptions);
    ASSERT_FALSE(finishing.fit.worse);
    ASSERT_FALSE(finishing.steps.empty());
    const Instrument finished = applied(calibrated, finishing.fit.changes);
    for (int k = 0; k < offsets::holes; ++k)
        EXPECT_GE(
            valueOf(finished, offsets::holeDiameter(k)), valueOf(built, offsets::holeDiameter(k)))
            << "hole " << k << " shrank";
    for (int j = 0; j < offsets::segments - 1; ++j)
        EXPECT_EQ(finished.text(offsets::length(j)), built.text(offsets::length(j))) << "moved";
    EXPECT_LE(valueOf(finished, offsets::length(10)), valueOf(built, offsets::length(10)));
    // The steps: the bottom first, then the holes from the bottom up, each only larger.
    for (std::size_t i = 0; i < finishing.steps.size(); ++i) {
        const FinishStep &step = finishing.steps[i];
        EXPECT_LT(
            step.kind == FinishStep::Kind::Shorten ? step.to - step.from : step.from - step.to, 0);
        if (i > 0) {
            EXPECT_EQ(step.kind, FinishStep::Kind::Enlarge);
            if (finishing.steps[i - 1].kind == FinishStep::Kind::Enlarge) {
                EXPECT_LT(step.hole, finishing.steps[i - 1].hole);
            }
        }
    }
    // Played with the true reed, every row the report calls reachable is on its target.
    Instrument truth = finished;
    truth.setText(offsets::reedLength, "43");
    const std::vector<RowResult> rows = computeTable(truth, table, recommendedOptions, 2);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool unreachable = std::any_of(finishing.unreachable.begin(),
            finishing.unreachable.end(), [&](const Unreachable &u) { return u.row == int(i); });
        if (!unreachable) {
            EXPECT_LT(std::fabs(*rows[i].deviation), 3) << table.rows[i].fingering;
        }
    }
}

// A note that sounds above its target cannot be brought down: it is named, and nothing is
// made smaller to reach it.
TEST(Workshop, SharpNotesAreNamedNotReached)
{
    const Instrument built;
    TuningTable table = ownTargets(built, recommendedOptions);
    table.rows[3].target = text(parseNumber(table.rows[3].target) * 0.99) + " Hz"; // 17 cents
    const Finishing finishing = finish(built, table, FitSettings {}, recommendedOptions);
    ASSERT_FALSE(finishing.unreachable.empty());
    EXPECT_EQ(finishing.unreachable.front().row, 3);
    EXPECT_EQ(finishing.unreachable.front().reason, Unreachable::Reason::Sharp);
    const Instrument finished = applied(built, finishing.fit.changes);
    for (int k = 0; k < offsets::holes; ++k)
        EXPECT_GE(valueOf(finished, offsets::holeDiameter(k)), 8);
}

TEST(Workshop, CalibrationNeedsMeasuredRows)
{
    const Instrument built;
    TuningTable table;
    table.rows = defaultRows(built);
    EXPECT_THROW(calibrate(built, table, recommendedOptions, false), FitError);
}

} // namespace
