#include "model/fit.h"
#include "model/number.h"
#include "model/tuning.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>

using namespace ovrin;

namespace {

TEST(Tuning, NoteNamesAndTargets)
{
    struct Case
    {
        const char *text;
        double a4;
        double hz; // 0: no such note or frequency
    };
    const Case cases[] = {
        { "A4", 440, 440 },
        { "a4", 442, 442 },
        { "C4", 440, 261.6255653005986 },
        { "B3", 440, 246.94165062806206 },
        { "Cb4", 440, 246.94165062806206 }, // the same key as B3
        { "B#3", 440, 261.6255653005986 }, // and as C4
        { "F#4", 415, 415 * std::exp2(-3 / 12.0) },
        { "Bb3", 440, 233.08188075904496 },
        { "A 4", 440, 440 }, // as the readouts write it
        { "C-1", 440, 8.175798915643707 },
        { "E5", 440, 659.2551138257398 },
        { "261.63", 440, 261.63 },
        { "261.63 Hz", 442, 261.63 },
        { "100Гц", 440, 100 },
        { "H4", 440, 493.8833012561241 }, // the Russian and German B natural
        { "J4", 440, 0 },
        { "A", 440, 0 },
        { "A#", 440, 0 },
        { "A4x", 440, 0 },
        { "0", 440, 0 },
        { "-5", 440, 0 },
        { "5e-324 Hz", 440, 0 },
        { "100001", 440, 0 },
        { "1e999", 440, 0 },
        { "nan", 440, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TableProblem problem;
        const std::optional<double> hz = targetFrequency(c.text, c.a4, problem);
        if (c.hz == 0) {
            EXPECT_FALSE(hz);
            // A number is a frequency out of range; anything else no target at all.
            const std::string_view text = c.text;
            const std::string_view number = text.substr(0, text.find(' '));
            const auto kind = exactNumber(number) ? TableProblem::Kind::TargetRange
                                                  : TableProblem::Kind::Target;
            EXPECT_EQ(problem, (TableProblem { kind, -1, c.text }));
        } else {
            ASSERT_TRUE(hz) << describe(problem);
            EXPECT_NEAR(*hz, c.hz, 1e-9 * c.hz);
        }
    }
    TableProblem problem;
    EXPECT_FALSE(targetFrequency("-", 440, problem));
    EXPECT_FALSE(targetFrequency("  ", 440, problem));
    EXPECT_FALSE(problem) << "no target is no error";
}

TEST(Tuning, FingeringsAndRowTexts)
{
    using Kind = TableProblem::Kind;
    TableProblem problem;
    const std::optional<Fingering> f = parseFingering("oocxOOCXoc", problem);
    ASSERT_TRUE(f);
    EXPECT_EQ(fingeringText(*f),
        "ooc"
        "xoocxoc");
    struct Bad
    {
        const char *text;
        TableProblem problem;
    };
    const Bad fingerings[] = {
        { "", { Kind::FingeringLength, -1, "" } },
        { "ooooo", { Kind::FingeringLength, -1, "" } },
        { "ooooooooooo", { Kind::FingeringLength, -1, "" } },
        { "oooooooooa", { Kind::HoleLetter, 9, "a" } },
    };
    for (const Bad &bad : fingerings) {
        problem = {};
        EXPECT_FALSE(parseFingering(bad.text, problem)) << bad.text;
        EXPECT_EQ(problem, bad.problem) << bad.text;
    }
    EXPECT_EQ(
        describe(fingerings[3].problem), "hole 9 is 'a', not o (open), c (closed) or x (no hole)");

    const TuningRow row { "cccccccccc", "D4", 1 };
    EXPECT_EQ(rowText(row), "cccccccccc D4 1");
    EXPECT_EQ(rowText({ "cccccccccc", "", 0.5 }), "cccccccccc - 0.5");
    EXPECT_EQ(*parseRowText("cccccccccc D4 1", problem), row);
    EXPECT_EQ(parseRowText("cccooooooo 261.63 Hz 2", problem)->target, "261.63 Hz");
    // Files without measurements read as before; a fourth field is the measured frequency.
    EXPECT_EQ(*parseRowText("cccccccooo G4 1 392.5", problem),
        (TuningRow { "cccccccooo", "G4", 1, "", "392.5" }));
    EXPECT_EQ(*parseRowText("cccccccooo 392 Hz 1 392.5", problem),
        (TuningRow { "cccccccooo", "392 Hz", 1, "", "392.5" }));
    EXPECT_EQ(*parseRowText("cccccccooo 392 1", problem), (TuningRow { "cccccccooo", "392", 1 }));
    const Bad rows[] = {
        { "cccccccccc", { Kind::RowShape, -1, "" } },
        { "cccccccccc D4 x", { Kind::Weight, -1, "x" } },
        { "cccccccccc D4 -1", { Kind::Weight, -1, "-1" } },
        { "cccccccccc D4 1 0", { Kind::Measured, -1, "0" } },
        { "cccccccccc D4 1 1e6", { Kind::Measured, -1, "1e6" } },
    };
    for (const Bad &bad : rows) {
        problem = {};
        EXPECT_FALSE(parseRowText(bad.text, problem)) << bad.text;
        EXPECT_EQ(problem, bad.problem) << bad.text;
        EXPECT_NE(describe(problem), "") << bad.text;
    }
}

// Every row the table accepts, a fingering or a target that computes as no such thing
// included, is written as a text that reads back as the same row: a file keeps what the
// table showed. A row kept verbatim is written as it was read.
TEST(Tuning, EveryRowTheTableHoldsReadsBack)
{
    const TuningRow rows[] = {
        { "ccccccccc", "D4", 1 }, // nine holes
        { "cccccccccc", "J4", 1 }, // no note
        { "cccccccccc", "Fis4", 0.5 },
        { "cccccccccc", "293,66 Hz", 2 },
        { "oocooc", "", 1 },
        { "", "D4", 1 },
        { "cccccccccc", "261.63 Hz", 1e-9 },
        { "cccccccccc", std::string(300, '4'), 1 },
        { "cccccccooo", "G4", 1, "", "392.5" }, // measured on the built instrument
        { "cccccccooo", "261.63 Hz", 2, "", "262" },
        { "cccccccooo", "", 1, "", "1e3" },
        { "cccccccooo", "440 1", 1 }, // no target, but its last word is a number
        { "cccccccooo", "440 1", 1, "", "441" },
        { "oooooooocc", "C5", 1, "", "", 1, 2 }, // played on its second resonance
        { "cccccccccc", "G4", 0.5, "", "391", 1, 3 },
    };
    for (const TuningRow &row : rows) {
        SCOPED_TRACE(rowText(row));
        TableProblem problem;
        const std::optional<TuningRow> back = parseRowText(rowText(row), problem);
        ASSERT_TRUE(back) << describe(problem);
        EXPECT_EQ(*back, row);
        EXPECT_EQ(rowText(*back), rowText(row));
    }
    TableProblem problem;
    EXPECT_EQ(parseRowText(rowText({ "ccc ccc", "D4", 1 }), problem)->fingering, "cccccc");
    TuningRow kept;
    kept.verbatim = "not a row at all";
    EXPECT_EQ(rowText(kept), "not a row at all");
    Instrument instrument;
    EXPECT_FALSE(computeRow(instrument, kept, TuningTable {}, {}).computed());
}

TEST(Tuning, DefaultRowsOpenFromTheFarEndKeepingAbsentHoles)
{
    Instrument instrument;
    const std::vector<TuningRow> all = defaultRows(instrument);
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all[0].fingering, "cccccccccc");
    EXPECT_EQ(all[1].fingering, "ccccccccco");
    EXPECT_EQ(all[2].fingering, "ccccccccoo");
    EXPECT_EQ(all[10].fingering, "oooooooooo");
    instrument.setHoleState(offsets::holeState(9), HoleState::None);
    instrument.setHoleState(offsets::holeState(4), HoleState::None);
    const std::vector<TuningRow> some = defaultRows(instrument);
    ASSERT_EQ(some.size(), 9u);
    EXPECT_EQ(some[0].fingering, "ccccxccccx");
    EXPECT_EQ(some[1].fingering, "ccccxcccox");
    EXPECT_EQ(some[8].fingering, "ooooxoooox");
}

// Rows read from columns the window's recomputation made are the rows computed alone, to the
// bit; columns made under other options are not used.
TEST(Tuning, GivenColumnsGiveTheSameRows)
{
    Instrument instrument;
    for (int k = 0; k < offsets::holes; ++k)
        instrument.setText(offsets::holeDepth(k), std::to_string(2 + 0.3 * k));
    TuningTable table;
    table.rows = defaultRows(instrument);
    table.rows.push_back({ "ocococococ", "", 1 });
    table.rows[0].target = "D3";
    for (const ModelOptions &options : { ModelOptions { true }, recommendedOptions }) {
        const auto columns = boreColumns(instrument, options, 2);
        ASSERT_TRUE(columns);
        const std::vector<RowResult> alone = computeTable(instrument, table, options, 2);
        for (const ModelOptions &madeFor :
            { options, ModelOptions { true, ToneHoles::Basic, OpenEnd::Flanged } }) {
            const auto given = boreColumns(instrument, madeFor, 1);
            const std::vector<RowResult> shared
                = computeTable(instrument, table, options, 2, nullptr, 3, {}, given.get());
            ASSERT_EQ(shared.size(), alone.size());
            for (std::size_t i = 0; i < alone.size(); ++i) {
                EXPECT_EQ(shared[i].F, alone[i].F) << table.rows[i].fingering;
                EXPECT_EQ(shared[i].deviation, alone[i].deviation);
            }
        }
    }
}

// Edits one after another, as a maker makes them (lengths, bore and hole diameters, depths, the
// reed, a hole opened or closed): after each, every row read from the bore's columns, which the
// recomputation makes while it draws and shares with the table, is that fingering's own sweep,
// to the bit.
TEST(Tuning, SharedColumnsGiveEachRowsSweepOverRandomEdits)
{
    std::mt19937 random(20261218);
    const auto pick = [&](double lo, double hi) {
        return std::to_string(std::uniform_real_distribution<double>(lo, hi)(random));
    };
    const auto any = [&](int n) { return int(random() % unsigned(n)); };
    Instrument instrument = ovrin::testing::variedBore();
    TuningTable table;
    table.rows = defaultRows(instrument);
    table.rows.push_back({ "ocococococ", "", 1 });
    const ModelOptions models[] = { recommendedOptions, { true },
        { false, ToneHoles::LefebvreScavone2012, OpenEnd::Flanged } };
    // The texts an edit changes, each with the range it picks a value from, mm; the other edit
    // is a hole's state.
    struct EditedField
    {
        int (*offset)(int);
        int count;
        double lo, hi;
    };
    const EditedField fields[] = { { offsets::length, offsets::segments, 10, 80 },
        { offsets::diameter, offsets::joints, 8, 22 },
        { offsets::holeDiameter, offsets::holes, 0, 10 },
        { offsets::holeDepth, offsets::holes, 0, 6 },
        { [](int) { return offsets::reedLength; }, 1, 0, 50 } };
    for (int edit = 0; edit < 24; ++edit) {
        for (int change = 0, changes = 1 + any(3); change < changes; ++change) {
            const std::size_t which = std::size_t(any(int(std::size(fields)) + 1));
            if (which == std::size(fields)) {
                instrument.setHoleState(offsets::holeState(any(offsets::holes)), HoleState(any(3)));
                continue;
            }
            const EditedField &field = fields[which];
            instrument.setText(field.offset(any(field.count)), pick(field.lo, field.hi));
        }
        const ModelOptions &options = models[std::size_t(edit) % std::size(models)];
        SCOPED_TRACE(::testing::Message() << "edit " << edit << ", losses " << options.losses);
        // The columns as the table alone makes them, or as the window's recomputation makes
        // them while it draws the plot, in turn.
        std::shared_ptr<const model::LossyColumns> columns;
        if (edit % 2 == 0) {
            columns = boreColumns(instrument, options, 2);
        } else {
            ovrin::testing::ColumnRecorder plot;
            sweepMakingColumns(instrument, plot, plotWidth, options, columns);
        }
        ASSERT_TRUE(columns);
        const std::vector<RowResult> rows
            = computeTable(instrument, table, options, 2, nullptr, 3, {}, columns.get());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            TableProblem problem;
            const std::optional<Fingering> fingering
                = parseFingering(table.rows[i].fingering, problem);
            ASSERT_TRUE(fingering);
            Instrument fingered = instrument;
            for (int k = 0; k < offsets::holes; ++k)
                fingered.setHoleState(offsets::holeState(k), (*fingering)[std::size_t(k)]);
            ovrin::testing::ColumnRecorder sink;
            EXPECT_EQ(rows[i].F, sweep(fingered, sink, plotWidth, options, 3))
                << table.rows[i].fingering;
        }
    }
}

// Each row's figures are those of the whole sweep with its holes, whatever the model (the
// rows share the bore's columns, which must hold the holes' series terms too); the cents
// against hand-worked values.
TEST(Tuning, RowsAreTheReadoutsOfTheirFingerings)
{
    const Instrument instrument;
    TuningTable table;
    table.rows = defaultRows(instrument);
    table.rows[0].target = "C3"; // 130.81 Hz
    table.rows[3].target = "170 Hz";
    const ModelOptions models[] = { {}, { true }, recommendedOptions,
        { false, ToneHoles::LefebvreScavone2012, OpenEnd::Flanged } };
    for (const ModelOptions &options : models) {
        SCOPED_TRACE(ovrin::testing::describe(options));
        const std::vector<RowResult> results = computeTable(instrument, table, options, 2);
        for (std::size_t i = 0; i < results.size(); ++i) {
            Instrument fingered;
            TableProblem problem;
            const Fingering f = *parseFingering(table.rows[i].fingering, problem);
            for (int k = 0; k < offsets::holes; ++k)
                fingered.setHoleState(offsets::holeState(k), f[std::size_t(k)]);
            ovrin::testing::ColumnRecorder all;
            const Resonances expected = sweep(fingered, all, plotWidth, options);
            EXPECT_EQ(results[i].F, expected) << table.rows[i].fingering;
            ASSERT_TRUE(results[i].computed());
            EXPECT_NEAR(*results[i].registerDeviation,
                1200 * std::log2(expected[1] / expected[0]) - 1901.955, 1e-9);
        }
        if (options == ModelOptions {}) {
            // 128.12 Hz against C3 = 130.8128 Hz: 1200·log2(128.12/130.8128) = −36.06 cents.
            EXPECT_NEAR(*results[0].deviation, -36.06, 0.01);
            EXPECT_NEAR(*results[0].targetHz, 130.8127826502993, 1e-9);
            // 169.57 Hz against 170 Hz: −4.4 cents; the twelfth of the closed bore, 128.12 to
            // 384.35 Hz, is 1901.9 cents: −0.0 against the pure twelfth.
            EXPECT_NEAR(*results[3].deviation, -4.4, 0.05);
            EXPECT_NEAR(*results[0].registerDeviation, 0.0, 0.1);
            EXPECT_FALSE(results[1].deviation) << "no target";
        }
    }
    table.octave = true;
    const RowResult octave = computeRow(instrument, table.rows[0], table, {});
    EXPECT_NEAR(*octave.registerDeviation, 1200 * std::log2(384.35 / 128.12) - 1200, 0.1);
}

// A row plays the resonance its fingering's suffix names: "/2" the second register, "/3" the
// third, in Latin or Cyrillic letters; its target, its measured note and its note are of that
// resonance, while the register column still compares F2 with F1. A suffix that names no
// resonance stays in the fingering, which then reads as none.
TEST(Tuning, ARowPlaysItsResonance)
{
    const struct
    {
        const char *text;
        const char *fingering;
        int resonance;
    } texts[] = {
        { "oooooooocc/2 C5 1", "oooooooocc", 2 },
        { "ооооооооcc/2 C5 1", "oooooooocc", 2 }, // Cyrillic «о»
        { "cccccccccc/3 C5 1", "cccccccccc", 3 },
        { "cccccccccc/1 C5 1", "cccccccccc", 1 },
        { "cccccccccc C5 1", "cccccccccc", 1 },
        { "cccccccccc/4 C5 1", "cccccccccc/4", 1 },
    };
    for (const auto &t : texts) {
        SCOPED_TRACE(t.text);
        TableProblem problem;
        const std::optional<TuningRow> row = parseRowText(t.text, problem);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->fingering, t.fingering);
        EXPECT_EQ(row->resonance, t.resonance);
    }
    TableProblem problem;
    EXPECT_EQ(rowText(*parseRowText("cccccccccc/1 C5 1", problem)), "cccccccccc C5 1");

    const Instrument instrument;
    TuningTable table;
    const TuningRow first { "cccccccccc", "G4", 1, "", "380" };
    TuningRow second = first;
    second.resonance = 2;
    const RowResult one = computeRow(instrument, first, table, {});
    const RowResult two = computeRow(instrument, second, table, {}, 1);
    EXPECT_EQ(two.F[1], one.F[1]) << "the sweep runs on to the row's resonance";
    EXPECT_NEAR(*two.deviation, 1200 * std::log2(one.F[1] / 391.99543598174927), 1e-9);
    EXPECT_NEAR(*two.measuredDeviation, 1200 * std::log2(one.F[1] / 380), 1e-9);
    EXPECT_EQ(*two.registerDeviation, *one.registerDeviation);
    EXPECT_EQ(two.played(), one.F[1]);
    TuningRow bad = first;
    bad.fingering = "cccccccccc/4";
    EXPECT_EQ(
        computeRow(instrument, bad, table, {}).invalid.kind, TableProblem::Kind::FingeringLength);
}

// A row that faults, or one that is no row, says so; the others still compute.
TEST(Tuning, FaultsStayInTheirRow)
{
    Instrument instrument;
    instrument.setText(offsets::holeDepth(2), "1e-320"); // a closed hole of no volume
    TuningTable table;
    table.rows = { { "cccccccccc", "", 1 }, { "oooooooooo", "", 1 }, { "ccccccccca", "", 1 },
        { "oooooooooo", "Q9", 1 } };
    const std::vector<RowResult> results = computeTable(instrument, table, {});
    EXPECT_EQ(results[0].fault, "Floating point overflow");
    EXPECT_TRUE(results[1].computed());
    EXPECT_NEAR(results[1].F[0], 955.59, 0.005); // the open hole of no depth: its end correction
    EXPECT_EQ(results[2].invalid, (TableProblem { TableProblem::Kind::HoleLetter, 9, "a" }));
    EXPECT_EQ(results[3].invalid, (TableProblem { TableProblem::Kind::Target, -1, "Q9" }));

    std::atomic<bool> cancel = true;
    const std::vector<RowResult> none = computeTable(instrument, table, {}, 2, &cancel);
    EXPECT_EQ(none.size(), 4u);
    EXPECT_EQ(none[1].F[0], 0.0) << "cancelled before it began";
}

} // namespace

namespace {

// A system out of threads: every start fails as std::thread's does.
std::thread noThread(std::function<void()>)
{
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
}

// Without a thread to be had, the table and the fit do the work on the caller's thread, with
// the same figures, instead of ending the program.
TEST(Tuning, NoThreadToBeHadLeavesTheWorkToTheCaller)
{
    Instrument instrument;
    TuningTable table;
    table.rows = defaultRows(instrument);
    table.rows[0].target = "D3";
    int started = 0;
    const model::ThreadFactory counting = [&](std::function<void()> work) {
        ++started;
        return std::thread(std::move(work));
    };
    for (const bool losses : { false, true }) {
        SCOPED_TRACE(losses ? "with losses" : "lossless");
        const ModelOptions options { losses };
        const std::vector<RowResult> alone = computeTable(instrument, table, options, 1);
        const std::vector<RowResult> helped
            = computeTable(instrument, table, options, 2, nullptr, 3, counting);
        const std::vector<RowResult> none
            = computeTable(instrument, table, options, 2, nullptr, 3, noThread);
        ASSERT_EQ(none.size(), alone.size());
        for (std::size_t i = 0; i < alone.size(); ++i) {
            EXPECT_EQ(none[i].F, alone[i].F) << i;
            EXPECT_EQ(helped[i].F, alone[i].F) << i;
        }
    }
    EXPECT_GT(started, 0); // the factory is the one used

    FitSettings settings;
    settings.groups.reed = true;
    settings.maxEvaluations = 50;
    instrument.setText(offsets::reedLength, "30");
    const FitResult usual = fit(instrument, table, settings, {});
    settings.threadFactory = noThread;
    const FitResult alone = fit(instrument, table, settings, {});
    EXPECT_EQ(alone.changes, usual.changes);
    EXPECT_EQ(alone.evaluations, usual.evaluations);
}

} // namespace

namespace {

// The temperaments against their published cents from C, each from exact ratios or comma
// fractions; A4 stays where it is and the tonic is rotated to the table's 0.
TEST(Tuning, TemperamentsPlaceTheNotes)
{
    const struct
    {
        Temperament temperament;
        double cents[12];
    } published[] = {
        { Temperament::Meantone,
            { 0, 76.0, 193.2, 310.3, 386.3, 503.4, 579.5, 696.6, 772.6, 889.7, 1006.8, 1082.9 } },
        { Temperament::WerckmeisterIII,
            { 0, 90.2, 192.2, 294.1, 390.2, 498.0, 588.3, 696.1, 792.2, 888.3, 996.1, 1092.2 } },
        { Temperament::KirnbergerIII,
            { 0, 90.2, 193.2, 294.1, 386.3, 498.0, 590.2, 696.6, 792.2, 889.7, 996.1, 1088.3 } },
        { Temperament::Vallotti,
            { 0, 94.1, 196.1, 298.0, 392.2, 502.0, 592.2, 698.0, 796.1, 894.1, 1000.0, 1090.2 } },
        { Temperament::Just,
            { 0, 111.7, 203.9, 315.6, 386.3, 498.0, 590.2, 702.0, 813.7, 884.4, 1017.6, 1088.3 } },
    };
    for (const auto &t : published) {
        SCOPED_TRACE(temperamentName(t.temperament));
        const std::array<double, 12> cents = temperamentCents(t.temperament);
        for (std::size_t i = 0; i < 12; ++i)
            EXPECT_NEAR(cents[i], t.cents[i], 0.05) << pitchClassName(int(i));
        EXPECT_EQ(temperamentFromName(temperamentName(t.temperament)), t.temperament);

        TuningTable table;
        table.temperament = t.temperament;
        for (const double a4 : { 440.0, 415.0 }) {
            table.a4 = a4;
            for (const int tonic : { 0, 2, 9 }) {
                table.tonic = tonic;
                EXPECT_DOUBLE_EQ(table.noteHz(69), a4); // A4 where it is
                // Every class sits at its cents above the tonic, rotated.
                for (int step = 0; step < 12; ++step) {
                    const int m = 60 + tonic + step;
                    const double above
                        = 1200 * std::log2(table.noteHz(m) / table.noteHz(60 + tonic));
                    EXPECT_NEAR(above, t.cents[step], 0.05)
                        << "tonic " << tonic << ", step " << step;
                }
            }
        }
    }
    TuningTable equal;
    EXPECT_DOUBLE_EQ(equal.noteHz(60), 440 * std::exp2(-9 / 12.0));

    // "свой": twelve cents from the tonic; a target note placed by it, a frequency as it is.
    TuningTable custom;
    custom.temperament = Temperament::Custom;
    custom.tonic = *pitchClass("D");
    for (std::size_t i = 0; i < 12; ++i)
        custom.customCents[i] = 100.0 * double(i) + (i == 4 ? -14 : 0); // a low F#
    TableProblem problem;
    EXPECT_NEAR(
        1200 * std::log2(*targetFrequency("F#4", custom, problem) / (440 * std::exp2(-3 / 12.0))),
        -14, 1e-9);
    EXPECT_DOUBLE_EQ(*targetFrequency("300 Hz", custom, problem), 300);
    EXPECT_EQ(pitchClass("Eb"), 3);
    EXPECT_EQ(pitchClass("H"), 11);
    EXPECT_FALSE(pitchClass("Q"));
}

// A note name with true cents (1200 log2 of the ratio), whatever the readouts' own rule gives:
// the readouts split the semitone in hertz, "C 4 -8" and "G#4 -44" for the first two.
TEST(Tuning, NoteNamesCarryTrueCents)
{
    const TuningTable equal;
    TuningTable baroque;
    baroque.a4 = 415;
    const struct
    {
        double hz;
        const TuningTable &table;
        const char *name;
    } cases[] = {
        { 260.59, equal, "C 4 -7" }, // -6.87 cents
        { 405.21, equal, "G#4 -43" }, // -42.6 cents
        { 440, equal, "A 4" },
        { 452.9, equal, "A#4 -50" }, // +50.03 from A4, -49.97 from A#4: the nearer
        { 415, baroque, "A 4" },
        { 261.63 * 2, equal, "C 5" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(temperedNoteName(c.hz, c.table), c.name) << c.hz;
}

// The Cyrillic «с», «о», «х» in a fingering read as the Latin letters and are written back so;
// H is B natural.
TEST(Tuning, RussianWriting)
{
    TableProblem problem;
    const std::optional<Fingering> cyrillic = parseFingering("ссссСОохХo", problem);
    ASSERT_TRUE(cyrillic) << describe(problem);
    EXPECT_EQ(fingeringText(*cyrillic), "cccccooxxo");
    EXPECT_EQ(latinFingering("ссссСОохХo"), "ccccCOoxXo");
    const std::optional<TuningRow> row = parseRowText("сссссссссо H4 1", problem);
    ASSERT_TRUE(row) << describe(problem);
    EXPECT_EQ(row->fingering, "ccccccccco");
    EXPECT_EQ(rowText(*row), "ccccccccco H4 1");
    EXPECT_DOUBLE_EQ(*noteFrequency("H4", 440), *noteFrequency("B4", 440));
    EXPECT_DOUBLE_EQ(*noteFrequency("Hb3", 440), *noteFrequency("Bb3", 440));
}

} // namespace

// A measurement as a maker reads it off a tuner: hertz with or without a unit or a decimal
// comma, or a note and its cents, equal-tempered at A4; saved as the hertz a row reads back.
TEST(Tuning, TunerReadings)
{
    const struct
    {
        const char *typed;
        double a4;
        std::optional<std::string> saved;
    } cases[] = {
        { "489", 440, "489" },
        { " 489 Гц ", 440, "489" },
        { "489 Hz", 440, "489" },
        { "489Hz", 440, "489" },
        { "489,5", 440, "489.5" },
        { "G4 −12", 440, "389.29" },
        { "G4-12", 440, "389.29" },
        { "G4 -12 ц", 440, "389.29" },
        { "G4 +3,5", 440, "392.79" },
        { "Соль4 −12", 440, "389.29" },
        { "соль4-12", 440, "389.29" },
        { "A4", 442, "442.00" },
        { "Bb3", 440, "233.08" },
        { "F#4 – 50", 440, "359.46" },
        { "Ля#4", 440, "466.16" },
        { "C-1", 440, "8.18" },
        { "C-1-12", 440, "8.12" },
        { "abc", 440, std::nullopt },
        { "489 Гц Гц", 440, std::nullopt },
        { "0.5", 440, std::nullopt }, // below 1 Hz
        { "200000", 440, std::nullopt },
        { "G4 12", 440, std::nullopt }, // cents without their sign
        { "G4 -101", 440, std::nullopt },
        { "G11", 440, std::nullopt },
        { "X4", 440, std::nullopt },
        { "", 440, std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<std::string> saved = tunerReading(c.typed, c.a4);
        EXPECT_EQ(saved, c.saved);
        if (saved) {
            TableProblem problem;
            EXPECT_TRUE(measuredFrequency(*saved, problem)) << "the row reads it back";
        }
    }
}
