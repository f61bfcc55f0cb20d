#include "model/fault.h"
#include "model/fit.h"
#include "model/number.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <optional>

using namespace ovrin;

namespace {

std::string hz(double f)
{
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, f).ptr) + " Hz";
}

// The default instrument's own F1 of every default row, as targets in Hz.
TuningTable ownTargets(const Instrument &instrument, ModelOptions options = {})
{
    TuningTable table;
    table.rows = defaultRows(instrument);
    const std::vector<RowResult> results = computeTable(instrument, table, options, 2);
    for (std::size_t i = 0; i < results.size(); ++i)
        table.rows[i].target = hz(results[i].F[0]);
    return table;
}

Instrument applied(Instrument instrument, const FitResult &result)
{
    for (const auto &[offset, text] : result.changes)
        instrument.setText(offset, text);
    return instrument;
}

double worstAfter(const Instrument &instrument, const TuningTable &table, ModelOptions options = {})
{
    double worst = 0;
    for (const RowResult &r : computeTable(instrument, table, options, 2))
        worst = std::max(worst, std::fabs(*r.deviation));
    return worst;
}

// A built instrument's notes as targets, from a start away from it: the fit finds designs that
// play them within a cent, and what it reports is what the table then shows.
TEST(Fit, RecoversAKnownInstrument)
{
    struct Case
    {
        const char *name;
        FitGroups groups;
        std::vector<std::pair<int, const char *>> perturbation;
    };
    const Case cases[] = {
        { "positions", { true, false, false, false },
            { { offsets::length(3), "55" }, { offsets::length(4), "65" },
                { offsets::length(7), "52" }, { offsets::length(8), "68" } } },
        { "reed", { false, false, false, true }, { { offsets::reedLength, "25" } } },
    };
    const Instrument built;
    const TuningTable table = ownTargets(built);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Instrument start = built;
        for (const auto &[offset, text] : c.perturbation)
            start.setText(offset, text);
        FitSettings settings;
        settings.groups = c.groups;
        int progressCalls = 0;
        const FitResult result = fit(start, table, settings, {},
            [&](const FitProgress &p) { progressCalls = p.evaluations; });
        EXPECT_GT(result.before.worst, 5);
        EXPECT_LT(result.after.worst, 1) << result.stop;
        EXPECT_LE(result.after.rms, result.after.worst);
        EXPECT_TRUE(result.rowsOff.empty());
        EXPECT_EQ(progressCalls, result.evaluations);
        const Instrument fitted = applied(start, result);
        EXPECT_NEAR(worstAfter(fitted, table), result.after.worst, 1e-9);
        double total = 0;
        for (int j = 0; j < offsets::segments; ++j)
            total += parseNumber(fitted.text(offsets::length(j)));
        EXPECT_NEAR(total, 620, 1e-9) << "the overall length stays";
        if (c.groups.reed) {
            EXPECT_NEAR(parseNumber(fitted.text(offsets::reedLength)), 40, 0.5);
        }
    }
}

// A design already on its targets is where the search starts, and stays: with every group
// that moves a length at once, the start is the instrument as it stands.
TEST(Fit, StartsFromTheInstrumentAsItStands)
{
    const Instrument built;
    const TuningTable table = ownTargets(built);
    FitSettings settings;
    settings.groups = { true, false, true, true };
    const FitResult result = fit(built, table, settings, {});
    EXPECT_LT(result.before.worst, 1e-6);
    EXPECT_LT(result.after.worst, 0.01);
    for (const auto &[offset, text] : result.changes)
        EXPECT_EQ(parseNumber(text), parseNumber(built.text(offset))) << fieldName(offset);
}

// Targets no design can reach: the best bounded design, honestly reported; every bound holds.
TEST(Fit, ImpossibleTargetsGiveTheBestBoundedDesign)
{
    const Instrument start;
    TuningTable table;
    table.rows = defaultRows(start);
    for (TuningRow &row : table.rows)
        row.target = "C7"; // every fingering on one high note
    FitSettings settings;
    settings.groups = { true, true, false, false };
    settings.maxEvaluations = 400;
    const FitResult result = fit(start, table, settings, {});
    EXPECT_FALSE(result.rowsOff.empty());
    EXPECT_GT(result.after.worst, 100);
    EXPECT_LE(result.after.rms, result.before.rms + 0.01); // least squares: the RMS never grows
    const Instrument fitted = applied(start, result);
    for (int j = 0; j < offsets::segments; ++j) {
        const double l = parseNumber(fitted.text(offsets::length(j)));
        double minimum = 1;
        for (int joint : { j, j + 1 })
            if (joint >= 1 && joint <= offsets::holes)
                minimum = std::max(minimum, parseNumber(fitted.text(offsets::diameter(joint))));
        EXPECT_GE(l, minimum - 0.011) << "L[" << j << "]"; // two decimals written
    }
    for (int k = 0; k < offsets::holes; ++k) {
        const double d = parseNumber(fitted.text(offsets::holeDiameter(k)));
        EXPECT_GE(d, 1 - 0.005) << k;
        EXPECT_LE(d, parseNumber(fitted.text(offsets::diameter(k + 1))) + 0.005) << k;
    }
}

TEST(Fit, RefusesWhatCannotBeFittedAndStopsWhenCancelled)
{
    Instrument start;
    TuningTable none;
    none.rows = defaultRows(start);
    FitSettings settings;
    settings.groups.positions = true;
    auto refusal = [](const std::function<void()> &f) -> std::optional<FitError::Kind> {
        try {
            f();
        } catch (const FitError &e) {
            return e.kind();
        }
        return std::nullopt;
    };
    EXPECT_EQ(refusal([&] { fit(start, none, settings, {}); }), FitError::Kind::NoTargets);
    const TuningTable table = ownTargets(start);
    EXPECT_EQ(refusal([&] { fit(start, table, FitSettings {}, {}); }), FitError::Kind::NoGroups);
    Instrument holeless;
    holeless.setAllHoles(HoleState::None);
    TuningTable plain;
    plain.rows = { { "xxxxxxxxxx", "C3", 1 } };
    settings.groups = { false, true, false, false };
    EXPECT_EQ(refusal([&] { fit(holeless, plain, settings, {}); }), FitError::Kind::NothingToVary);
    Instrument cramped; // 55 mm for ten holes of 8 mm
    for (int j = 0; j < offsets::segments; ++j)
        cramped.setText(offsets::length(j), "5");
    settings.groups = { true, false, false, false };
    try {
        fit(cramped, table, settings, {});
        ADD_FAILURE() << "segments shorter than their holes fitted";
    } catch (const FitError &e) {
        EXPECT_EQ(e.kind(), FitError::Kind::TooShort);
        EXPECT_STREQ(e.what(), "segments L[0]..L[10] are shorter than the holes between them need");
    }

    Instrument degenerate;
    degenerate.setText(offsets::diameter(3), "0");
    settings.groups = { true, false, false, false };
    EXPECT_THROW(fit(degenerate, table, settings, {}), FloatFault);

    start.setText(offsets::length(3), "50");
    start.setText(offsets::length(4), "70");
    std::atomic<bool> cancel = false;
    const FitResult cancelled = fit(
        start, table, settings, {}, [&](const FitProgress &p) { cancel = p.evaluations >= 5; },
        &cancel);
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_TRUE(cancelled.changes.empty());
    EXPECT_LT(cancelled.evaluations, 10);

    FitGroups groups;
    std::string reason;
    EXPECT_TRUE(parseFitGroups("positions,reed", groups, reason));
    EXPECT_TRUE(groups.positions && groups.reed && !groups.diameters && !groups.length);
    EXPECT_FALSE(parseFitGroups("positions,holes", groups, reason));
    EXPECT_NE(reason.find("holes"), std::string::npos);
    EXPECT_FALSE(parseFitGroups("", groups, reason));
}

} // namespace
