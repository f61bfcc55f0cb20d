#include "model/fault.h"
#include "model/fit.h"
#include "model/number.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>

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
        EXPECT_LT(result.after.worst, 1) << describe(result.stop);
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

// Holes moved and resized together, with more variables than rows: the search reaches its own
// stopping rule (0.05 cents RMS before the fields are written), not a standstill above it.
TEST(Fit, MovedAndResizedHolesReachTheirTargets)
{
    const Instrument built;
    const TuningTable table = ownTargets(built, recommendedOptions);
    Instrument start = built;
    const std::pair<int, const char *> moved[] = { { offsets::length(3), "55" },
        { offsets::length(4), "65" }, { offsets::length(7), "52" }, { offsets::length(8), "68" } };
    for (const auto &[offset, text] : moved)
        start.setText(offset, text);
    const char *resized[] = { "7.2", "8.6", "7.5", "8.4", "7", "8.8", "7.6", "8.3", "7.4", "8.5" };
    for (int k = 0; k < offsets::holes; ++k)
        start.setText(offsets::holeDiameter(k), resized[k]);
    for (const FitGroups groups :
        { FitGroups { true, true, false, false }, FitGroups { true, true, true, false } }) {
        SCOPED_TRACE(groups.length ? "positions, diameters, length" : "positions, diameters");
        FitSettings settings;
        settings.groups = groups;
        const FitResult result = fit(start, table, settings, recommendedOptions);
        EXPECT_EQ(result.stop, FitStop::TargetsReached) << describe(result.stop);
        // Written to hundredths of a millimetre, twenty fields move the notes by a few tenths.
        EXPECT_LT(result.after.worst, 0.5);
        EXPECT_NEAR(worstAfter(applied(start, result), table, recommendedOptions),
            result.after.worst, 1e-9);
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

// The weighted squares that the fit minimises, of an instrument as written.
double objective(const Instrument &instrument, const TuningTable &table, ModelOptions options = {})
{
    double sum = 0;
    const std::vector<RowResult> rows = computeTable(instrument, table, options, 2);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (table.rows[i].weight > 0 && rows[i].targetHz)
            sum += table.rows[i].weight * std::pow(rows[i].deviation.value_or(1e4), 2);
    return sum;
}

// Every segment at or above its minimum: the bound, and the holes present at both its ends
// (the bore's diameter there when the diameters vary, as the fit reserves it).
void expectSegmentsWithinBounds(
    const Instrument &fitted, const FitSettings &settings, const std::string &what)
{
    for (int j = 0; j < offsets::segments; ++j) {
        double minimum = settings.bounds.minSegment;
        for (int joint : { j, j + 1 })
            if (joint >= 1 && joint <= offsets::holes
                && fitted.holeState(offsets::holeState(joint - 1)) != HoleState::None)
                minimum = std::max(minimum,
                    parseNumber(
                        fitted.text(settings.groups.diameters ? offsets::diameter(joint)
                                                              : offsets::holeDiameter(joint - 1))));
        const double l = parseNumber(fitted.text(offsets::length(j)));
        EXPECT_GE(l, minimum) << what << ": L[" << j << "] = " << fitted.text(offsets::length(j));
    }
}

// `check` on designs the search can reach, as written: all variables at 0, all at 1, then
// `trials` − 2 at random.
void forReachableDesigns(const Instrument &start, const FitSettings &settings, int trials,
    const std::function<void(const Instrument &)> &check)
{
    const std::size_t n = fitVariableCount(start, settings);
    std::mt19937 random(7);
    for (int trial = 0; trial < trials; ++trial) {
        std::vector<double> u(n);
        for (double &x : u)
            x = trial < 2 ? trial : std::uniform_real_distribution<double>(0, 1)(random);
        Instrument design = start;
        for (const auto &[offset, value] : fitDesign(start, settings, u))
            design.setText(offset, value);
        check(design);
    }
}

// Positions and length together: a short last segment can no longer take the others below
// their minimum (holes 12 mm apart, L[10] = 400, with the diameters too, which once wrote
// L[10] = -16 mm).
TEST(Fit, PositionsAndLengthKeepEverySegment)
{
    Instrument start;
    for (int j = 1; j < offsets::segments - 1; ++j)
        start.setText(offsets::length(j), "12");
    start.setText(offsets::length(10), "400");
    for (int k = 0; k < offsets::holes; ++k)
        start.setText(offsets::holeDiameter(k), "6");
    TuningTable table;
    table.rows = defaultRows(start);
    for (TuningRow &row : table.rows)
        row.target = "C7"; // far above: the search shortens everything it can
    FitSettings settings;
    settings.maxEvaluations = 600;
    for (const FitGroups groups :
        { FitGroups { true, false, true, false }, FitGroups { true, true, true, false } }) {
        settings.groups = groups;
        settings.bringInside = true; // 12 mm is shorter than the bore a hole may grow to
        const std::string what
            = groups.diameters ? "positions+diameters+length" : "positions+length";
        const FitResult result = fit(start, table, settings, {});
        EXPECT_FALSE(result.worse);
        expectSegmentsWithinBounds(applied(start, result), settings, what);
        // Every design the search can reach, its corners first: the length at its least
        // with the holes anywhere.
        forReachableDesigns(start, settings, 200,
            [&](const Instrument &design) { expectSegmentsWithinBounds(design, settings, what); });
    }
}

// A start outside the bounds is refused with every field that is out, until the user brings
// it inside; the result is then compared with the start brought inside.
TEST(Fit, AStartOutsideTheBoundsIsReportedFirst)
{
    Instrument start;
    const TuningTable table = ownTargets(start);
    start.setText(offsets::reedLength, "300");
    start.setText(offsets::holeDiameter(2), "20"); // wider than the bore
    FitSettings settings;
    settings.groups = { false, true, false, true };
    settings.maxEvaluations = 200;
    try {
        fit(start, table, settings, {});
        ADD_FAILURE() << "a start outside the bounds fitted";
    } catch (const FitError &e) {
        EXPECT_EQ(e.kind(), FitError::Kind::OutOfBounds);
        const std::vector<BoundViolation> expected { { offsets::reedLength, 300, 0, 200 },
            { offsets::holeDiameter(2), 20, 1, 16 } };
        EXPECT_EQ(e.violations(), expected);
        EXPECT_STREQ(e.what(),
            "L[-1] is outside its bounds: 300 not in [0, 200]; d[2] is outside its bounds: 20 "
            "not in [1, 16]");
    }
    settings.bringInside = true;
    const FitResult result = fit(start, table, settings, {});
    EXPECT_TRUE(result.broughtInside);
    EXPECT_FALSE(result.worse);
    const Instrument fitted = applied(start, result);
    EXPECT_LE(parseNumber(fitted.text(offsets::reedLength)), 200);
    EXPECT_LE(parseNumber(fitted.text(offsets::holeDiameter(2))), 16);
    EXPECT_LE(result.after.worst, result.before.worst);
}

TEST(Fit, BoundsMustBeFiguresAMakerCouldMean)
{
    const struct
    {
        FitBounds bounds;
        const BoundRange *broken;
    } cases[] = {
        { {}, nullptr },
        { { 0.1, 0.1, 0, 1 }, nullptr },
        { { 100, 50, 1000, 10 }, nullptr },
        { { 0, 1, 200, 2 }, &segmentRange },
        { { 1, 51, 200, 2 }, &holeRange },
        { { 1, 1, -1, 2 }, &reedRange },
        { { 1, 1, 200, 1e308 }, &factorRange },
        { { 1, 1, std::numeric_limits<double>::infinity(), 2 }, &reedRange },
        { { std::numeric_limits<double>::quiet_NaN(), 1, 200, 2 }, &segmentRange },
    };
    for (const auto &c : cases)
        EXPECT_EQ(invalidBound(c.bounds), c.broken)
            << c.bounds.minSegment << "," << c.bounds.minHole << "," << c.bounds.maxReed << ","
            << c.bounds.maxLengthFactor;
}

// Random instruments inside their bounds and random targets, for every combination of the
// groups: the written result keeps every segment and hole within its bounds, holds only finite
// numbers, and is never worse than the start.
TEST(Fit, RandomFitsHoldTheirBoundsAndNeverMakeThingsWorse)
{
    std::mt19937 random(20261217);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto text = [](double v) { return formatFixed1(v); };
    for (int combination = 1; combination < 16; ++combination) {
        for (int trial = 0; trial < 3; ++trial) {
            Instrument start;
            for (int j = 0; j < offsets::joints; ++j)
                start.setText(offsets::diameter(j), text(uniform(12, 18)));
            start.setText(offsets::length(0), text(uniform(19, 40)));
            for (int j = 1; j < offsets::segments - 1; ++j)
                start.setText(offsets::length(j), text(uniform(19, 60)));
            start.setText(offsets::length(10), text(uniform(20, 400)));
            for (int k = 0; k < offsets::holes; ++k) {
                const double bore = parseNumber(start.text(offsets::diameter(k + 1)));
                start.setText(offsets::holeDiameter(k), text(uniform(3, std::min(10.0, bore - 1))));
                if (uniform(0, 1) < 0.15)
                    start.setHoleState(offsets::holeState(k), HoleState::None);
            }
            start.setText(offsets::reedLength, text(uniform(0, 80)));
            TuningTable table;
            table.rows = defaultRows(start);
            const std::vector<RowResult> own = computeTable(start, table, {}, 2);
            for (std::size_t i = 0; i < table.rows.size(); ++i) {
                table.rows[i].target = hz(own[i].F[0] * std::exp2(uniform(-200, 200) / 1200));
                table.rows[i].weight = uniform(0.1, 5);
            }
            FitSettings settings;
            settings.groups = { bool(combination & 1), bool(combination & 2), bool(combination & 4),
                bool(combination & 8) };
            settings.maxEvaluations = 40;
            const std::string what
                = "groups " + std::to_string(combination) + ", trial " + std::to_string(trial);
            FitResult result;
            try {
                result = fit(start, table, settings, {});
            } catch (const FitError &e) {
                // Only an instrument that has nothing the groups can vary.
                EXPECT_EQ(e.kind(), FitError::Kind::NothingToVary) << what << ": " << e.what();
                continue;
            }
            for (const auto &[offset, value] : result.changes)
                EXPECT_TRUE(exactNumber(value))
                    << what << ": " << fieldName(offset) << "=" << value;
            const Instrument fitted = applied(start, result);
            if (result.worse) {
                EXPECT_TRUE(result.changes.empty()) << what;
            }
            EXPECT_LE(objective(fitted, table), objective(start, table) * (1 + 1e-12)) << what;
            expectSegmentsWithinBounds(fitted, settings, what);
            for (int k = 0; k < offsets::holes; ++k) {
                const double d = parseNumber(fitted.text(offsets::holeDiameter(k)));
                if (settings.groups.diameters
                    && fitted.holeState(offsets::holeState(k)) != HoleState::None) {
                    EXPECT_GE(d, settings.bounds.minHole) << what << ": d[" << k << "]";
                    EXPECT_LE(d, parseNumber(fitted.text(offsets::diameter(k + 1))))
                        << what << ": d[" << k << "]";
                }
            }
            const double reed = parseNumber(fitted.text(offsets::reedLength));
            EXPECT_TRUE(reed >= 0 && reed <= settings.bounds.maxReed) << what;
        }
    }
}

// A maker's bounds hold by construction in every design the search can reach: the largest
// hole, the least and greatest spacing of the fingers between neighbouring holes, and holes
// already drilled, which keep their place and diameter to the written digit.
TEST(Fit, AMakersBoundsHoldInEveryDesign)
{
    const Instrument start; // holes of 8 mm every 60 mm
    FitSettings settings;
    settings.groups = { true, true, true, false };
    settings.bounds.minHole = 5;
    settings.bounds.maxHole = 10;
    settings.bounds.minSpacing = 22;
    settings.bounds.maxSpacing = 70;
    settings.bounds.locked[0] = settings.bounds.locked[3] = true;
    forReachableDesigns(start, settings, 300, [&](const Instrument &design) {
        double position = 0; // from the top of segment 0 to each hole's centre
        std::vector<double> centres;
        for (int j = 0; j < offsets::holes; ++j) {
            position += parseNumber(design.text(offsets::length(j)));
            centres.push_back(position);
        }
        for (int k = 0; k < offsets::holes; ++k) {
            const double d = parseNumber(design.text(offsets::holeDiameter(k)));
            if (settings.bounds.locked[std::size_t(k)]) {
                EXPECT_EQ(
                    design.text(offsets::holeDiameter(k)), start.text(offsets::holeDiameter(k)));
                EXPECT_NEAR(centres[std::size_t(k)], 20.0 + 60.0 * k, 1e-9) << "hole " << k;
            } else {
                EXPECT_GE(d, 5) << k;
                EXPECT_LE(d, 10) << k;
            }
            if (k > 0) {
                const double spacing = centres[std::size_t(k)] - centres[std::size_t(k - 1)];
                EXPECT_GE(spacing, 22 - 1e-9) << k;
                EXPECT_LE(spacing, 70 + 1e-9) << k;
            }
        }
    });
    EXPECT_EQ(invalidBound(settings.bounds), nullptr);

    // Holes 0 and 3 are drilled 180 mm apart: with at most 50 mm between neighbours the two
    // holes between them cannot bridge it.
    settings.bounds.maxSpacing = 50;
    try {
        fitVariableCount(start, settings);
        ADD_FAILURE() << "no refusal";
    } catch (const FitError &e) {
        EXPECT_EQ(e.kind(), FitError::Kind::TooLong);
        EXPECT_EQ(e.first(), 1);
        EXPECT_EQ(e.last(), 3);
    }
    // A start whose spacing is beyond the greatest is outside the bounds, and is named.
    settings.bounds.locked = {};
    try {
        fit(start, ownTargets(start), settings, {});
        ADD_FAILURE() << "no refusal";
    } catch (const FitError &e) {
        ASSERT_EQ(e.kind(), FitError::Kind::OutOfBounds);
        EXPECT_EQ(e.violations().front(), (BoundViolation { offsets::length(1), 60, 22, 50 }));
    }

    settings.bounds.maxSpacing = 20; // less than the least
    EXPECT_EQ(invalidBound(settings.bounds), &spacingRange);
    settings.bounds.maxSpacing = 0;
    settings.bounds.maxHole = 60;
    EXPECT_EQ(invalidBound(settings.bounds), &holeRange);
}

} // namespace

namespace {

// A maker's two first tasks on the default instrument (bore 16 mm, holes of 8 mm every 60 mm),
// with losses: a diatonic scale of one octave and a fourth on the eleven default fingerings,
// fitting the holes' places and sizes, the length and the reed together.
TuningTable scaleFrom(const std::vector<const char *> &notes)
{
    TuningTable table;
    table.rows = defaultRows(Instrument());
    for (std::size_t i = 0; i < notes.size(); ++i)
        table.rows[i].target = notes[i];
    return table;
}

TEST(Fit, AMakersScalesAreReachedOrTheBoundThatStopsThemIsNamed)
{
    struct Case
    {
        const char *name;
        std::vector<const char *> notes;
        double minHole, maxHole, minSpacing, maxSpacing, cents;
    };
    const Case cases[] = {
        { "C major from C3", { "C3", "D3", "E3", "F3", "G3", "A3", "B3", "C4", "D4", "E4", "F4" },
            1, 0, 0, 0, 1 },
        { "D major, holes 5-10 mm, 15-35 mm apart",
            { "D3", "E3", "F#3", "G3", "A3", "B3", "C#4", "D4", "E4", "F#4", "G4" }, 5, 10, 15, 35,
            2 },
    };
    const ModelOptions losses { true };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Instrument start;
        const TuningTable table = scaleFrom(c.notes);
        FitSettings settings;
        settings.groups = { true, true, true, true };
        settings.bounds.minHole = c.minHole;
        settings.bounds.maxHole = c.maxHole;
        settings.bounds.minSpacing = c.minSpacing;
        settings.bounds.maxSpacing = c.maxSpacing;
        settings.bringInside = true; // 60 mm apart is beyond 35
        const FitResult result = fit(start, table, settings, losses);
        ASSERT_FALSE(result.worse);
        const Instrument fitted = applied(start, result);
        // What the report says is what the table shows.
        EXPECT_NEAR(worstAfter(fitted, table, losses), result.after.worst, 1e-9);
        if (result.after.worst > c.cents) {
            // Off: the report names the bounds that hold the design, here the fingers' reach.
            EXPECT_TRUE(std::any_of(result.atBounds.begin(), result.atBounds.end(),
                [&](const BoundViolation &b) {
                    return fieldInfo(b.offset).kind == FieldKind::Length && b.value == c.maxSpacing;
                }))
                << "off by " << result.after.worst;
        }
        double previous = 0, position = 0;
        for (int k = 0; k < offsets::holes; ++k) {
            position += parseNumber(fitted.text(offsets::length(k)));
            const double d = parseNumber(fitted.text(offsets::holeDiameter(k)));
            EXPECT_GE(d, c.minHole) << k;
            EXPECT_LE(d, c.maxHole > 0 ? c.maxHole : 16.0) << k; // never wider than the bore
            if (k > 0) {
                EXPECT_GE(position - previous, std::max({ c.minSpacing, d, 1.0 }) - 1e-9) << k;
                if (c.maxSpacing > 0) {
                    EXPECT_LE(position - previous, c.maxSpacing + 1e-9) << k;
                }
            }
            previous = position;
        }
    }
}

} // namespace

namespace {

// Holes that exist bound one another past an absent one: the spacing between holes 3 and 5,
// with hole 4 absent and its joint staying where it is, holds in every design, and a start
// beyond it is named.
TEST(Fit, SpacingHoldsAcrossAnAbsentHole)
{
    Instrument start; // holes of 8 mm every 60 mm
    start.setHoleState(offsets::holeState(4), HoleState::None);
    for (int j = 1; j < offsets::segments - 1; ++j)
        start.setText(offsets::length(j), j == 4 || j == 5 ? "15" : "30");
    FitSettings settings;
    settings.groups = { true, false, false, false };
    settings.bounds.minSpacing = 20;
    settings.bounds.maxSpacing = 35;
    forReachableDesigns(start, settings, 200, [&](const Instrument &design) {
        const double gap = parseNumber(design.text(offsets::length(4)))
            + parseNumber(design.text(offsets::length(5)));
        EXPECT_GE(gap, 20 - 1e-9);
        EXPECT_LE(gap, 35 + 1e-9);
    });

    start.setText(offsets::length(4), "30"); // holes 3 and 5 now 45 mm apart
    try {
        fit(start, ownTargets(start), settings, {});
        ADD_FAILURE() << "no refusal";
    } catch (const FitError &e) {
        ASSERT_EQ(e.kind(), FitError::Kind::OutOfBounds);
        EXPECT_EQ(e.violations().front().offset, offsets::length(4));
    }
}

// The search's tolerances follow the weights: the same rows with every weight a billionth
// fit to the same design.
TEST(Fit, ScalingEveryWeightChangesNothing)
{
    Instrument start;
    const char *moved[] = { "55", "66", "57", "63", "58", "61", "64", "56", "62" };
    for (int j = 1; j < offsets::segments - 1; ++j)
        start.setText(offsets::length(j), moved[j - 1]);
    TuningTable table = ownTargets(Instrument {});
    FitSettings settings;
    settings.groups = { true, false, false, false };
    const FitResult one = fit(start, table, settings, {});
    for (TuningRow &row : table.rows)
        row.weight = 1e-9;
    const FitResult tiny = fit(start, table, settings, {});
    EXPECT_EQ(tiny.stop, one.stop);
    EXPECT_NEAR(tiny.after.rms, one.after.rms, 0.05);
    EXPECT_NEAR(tiny.after.worst, one.after.worst, 0.05);
}

} // namespace

namespace {

// A locked hole that keeps a row off its target is named with the rows it holds; a hole that
// is free to move is not.
TEST(Fit, ALockedHoleHoldingARowIsNamed)
{
    Instrument moved; // hole 9 placed 10 mm lower
    moved.setText(offsets::length(9), "70");
    moved.setText(offsets::length(10), "50");
    const TuningTable table = ownTargets(moved);
    FitSettings settings;
    settings.groups = { true, false, false, false };
    settings.bounds.locked[9] = true;
    const FitResult result = fit(Instrument {}, table, settings, {});
    ASSERT_FALSE(result.rowsOff.empty());
    ASSERT_EQ(result.lockedHolding.size(), 1u);
    EXPECT_EQ(result.lockedHolding.front().first, 9);
    // Row 1 (hole 9 alone open) is among the rows it holds.
    const std::vector<int> &rows = result.lockedHolding.front().second;
    EXPECT_NE(std::find(rows.begin(), rows.end(), 1), rows.end());

    settings.bounds.locked[9] = false;
    EXPECT_TRUE(fit(Instrument {}, table, settings, {}).lockedHolding.empty());
}

} // namespace

// The bore fitted to both registers: the default instrument with joints 4–7 widened by 0.4 mm,
// aimed at the original's F1 and F2 of its eleven fingerings under the recommended model, comes
// back to play every one within a cent of the original, every diameter within its tolerance
// of the widened design's own, and the report names the joints it moved.
TEST(Fit, TheBoreFitRecoversBothRegisters)
{
    const TuningTable table = ovrin::testing::bothRegisters(Instrument {}, recommendedOptions);
    const Instrument widened = ovrin::testing::widenedBore();
    FitSettings settings;
    settings.groups.bore = true;
    const FitResult result = fit(widened, table, settings, recommendedOptions);
    EXPECT_GT(result.before.worst, 10);
    const Instrument fitted = applied(widened, result);
    EXPECT_LT(worstAfter(fitted, table, recommendedOptions), 1) << describe(result.stop);
    EXPECT_NEAR(worstAfter(fitted, table, recommendedOptions), result.after.worst, 1e-9);
    for (int j = 0; j < offsets::joints; ++j) {
        const double d = parseNumber(fitted.text(offsets::diameter(j)));
        EXPECT_LE(std::fabs(d - parseNumber(widened.text(offsets::diameter(j)))), 0.5 + 1e-9)
            << "D[" << j << "]";
    }
    EXPECT_EQ(fitted.text(offsets::diameter(0)), widened.text(offsets::diameter(0)));
    ASSERT_GE(result.boreMoves.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_GE(result.boreMoves[i].first, 4);
        EXPECT_LE(result.boreMoves[i].first, 7);
        EXPECT_NEAR(result.boreMoves[i].second, -0.4, 0.1);
    }
}

// Every design the bore's fit can reach keeps each diameter within its tolerance and each
// segment's taper within its greatest half-angle (or, where the design was steeper, as it
// was), also with the holes moving and sized and the bottom shortening, and no hole grows
// wider than the bore: a conical bore from 4 to 24 mm with a flared end steeper than the limit.
TEST(Fit, TheBoreKeepsItsToleranceAndTaper)
{
    Instrument start;
    for (int j = 0; j < offsets::joints; ++j)
        start.setText(offsets::diameter(j), std::to_string(4 + 20.0 * j / 11));
    start.setText(offsets::diameter(11), "40"); // a bell: 16 mm wider over 60 mm, above 3°
    for (int k = 0; k < offsets::holes; ++k)
        start.setText(offsets::holeDiameter(k), "3.5"); // within the narrowest bore's 5.8 mm
    for (const bool others : { false, true }) {
        SCOPED_TRACE(others ? "with the positions, the diameters and the length" : "alone");
        FitSettings settings;
        settings.groups.bore = true;
        settings.groups.positions = settings.groups.diameters = settings.groups.length = others;
        settings.bounds.boreTolerance = 1.5;
        settings.bounds.taperMax = 2;
        forReachableDesigns(start, settings, 200, [&](const Instrument &design) {
            const double tanMax = std::tan(2 * std::acos(-1.0) / 180);
            for (int j = 0; j < offsets::joints; ++j)
                EXPECT_LE(std::fabs(parseNumber(design.text(offsets::diameter(j)))
                              - parseNumber(start.text(offsets::diameter(j)))),
                    1.5 + 1e-9);
            for (int j = 0; j < offsets::segments; ++j) {
                const double step = std::fabs(parseNumber(design.text(offsets::diameter(j + 1)))
                    - parseNumber(design.text(offsets::diameter(j))));
                const double was = std::fabs(parseNumber(start.text(offsets::diameter(j + 1)))
                    - parseNumber(start.text(offsets::diameter(j))));
                const double length = parseNumber(design.text(offsets::length(j)));
                EXPECT_LE(step, std::max(2 * length * tanMax, was) + 1e-6) << "L[" << j << "]";
            }
            // No hole wider than the bore at its joint, however the two are sized.
            for (int k = 0; k < offsets::holes; ++k)
                EXPECT_LE(parseNumber(design.text(offsets::holeDiameter(k))),
                    parseNumber(design.text(offsets::diameter(k + 1))) + 1e-9)
                    << "hole " << k;
        });
    }
    FitSettings bad;
    bad.groups.bore = true;
    bad.bounds.taperMax = 50;
    EXPECT_EQ(invalidBound(bad.bounds), &taperRange);
    bad.bounds.taperMax = 3;
    bad.bounds.boreTolerance = -1;
    EXPECT_EQ(invalidBound(bad.bounds), &boreToleranceRange);
}

// A register vent has a vent's diameters in every design the fit reaches, from VentMin to
// VentMax, however wide the maker's finger holes may be; the other holes keep theirs.
TEST(Fit, AVentHasAVentsBounds)
{
    Instrument start;
    start.setText(offsets::holeDiameter(2), "2.5");
    FitSettings settings;
    settings.groups.diameters = true;
    settings.bounds.minHole = 5;
    settings.bounds.vents[2] = true;
    forReachableDesigns(start, settings, 100, [&](const Instrument &design) {
        for (int k = 0; k < offsets::holes; ++k) {
            const double d = parseNumber(design.text(offsets::holeDiameter(k)));
            EXPECT_GE(d, k == 2 ? 1.5 : 5) << k;
            EXPECT_LE(d, k == 2 ? 4 : 16) << k;
        }
    });
    settings.bounds.ventMin = 3;
    settings.bounds.ventMax = 2;
    EXPECT_EQ(invalidBound(settings.bounds), &holeRange);
}
