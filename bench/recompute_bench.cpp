// The recomputation without the screen, for the default instrument.
#include "model/fit.h"
#include "model/reed.h"
#include "model/sweep.h"
#include "model/tuning.h"
#include "model/workshop.h"
#include "plot/response.h"
#include "tests/support/support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ovrin;

namespace {

using ovrin::testing::defaultWith;
using ovrin::testing::variedBore;

// Adds up the columns, so that none of them can be optimised away.
struct Discard : ColumnConsumer
{
    double sum = 0;
    void column(int, double a) override { sum += a; }
};

// A fixed count for instruction counting under callgrind: OVRIN_BENCH_ITERATIONS=n.
void fixedIterations(benchmark::internal::Benchmark *b)
{
    if (const char *n = std::getenv("OVRIN_BENCH_ITERATIONS"))
        b->Iterations(std::atoll(n));
}

// The instrument's own F1 of its eleven default rows, as targets in Hz.
TuningTable ownNotes(const Instrument &instrument, ModelOptions options)
{
    TuningTable table;
    table.rows = defaultRows(instrument);
    const std::vector<RowResult> own = computeTable(instrument, table, options, 2);
    for (std::size_t i = 0; i < own.size(); ++i)
        table.rows[i].target = std::to_string(own[i].F[0]) + " Hz";
    return table;
}

// The default instrument with four joints moved.
Instrument movedHoles()
{
    Instrument start;
    start.setText(offsets::length(3), "55");
    start.setText(offsets::length(4), "65");
    start.setText(offsets::length(7), "52");
    start.setText(offsets::length(8), "68");
    return start;
}

// The sweep alone: constants, snapshot, 930 columns, resonance search.
void BM_Sweep(benchmark::State &state)
{
    const Instrument instrument = defaultWith(HoleState(state.range(0)));
    Discard sink;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sweep(instrument, sink));
        benchmark::DoNotOptimize(sink.sum);
    }
}
BENCHMARK(BM_Sweep)->Arg(int(HoleState::Open))->ArgName("holes_open")->Apply(fixedIterations);

// Everything a keystroke costs but the screen: sweep, bars, readouts, both grids.
void BM_Recompute(benchmark::State &state)
{
    const Instrument instrument = defaultWith(HoleState(state.range(0)));
    ResponsePlot plot;
    for (auto _ : state)
        benchmark::DoNotOptimize(recompute(instrument, plot));
}
BENCHMARK(BM_Recompute)
    ->Arg(int(HoleState::Open))
    ->Arg(int(HoleState::Closed))
    ->Arg(int(HoleState::None))
    ->ArgName("holes_open0_closed1_none2");

// The options of arguments (losses, modern): wall losses; Lefebvre–Scavone holes with an
// unflanged radiating end.
ModelOptions optionsOf(const benchmark::State &state)
{
    ModelOptions options;
    options.losses = state.range(0) != 0;
    if (state.range(1) != 0) {
        options.toneHoles = ToneHoles::LefebvreScavone2012;
        options.end = OpenEnd::Unflanged;
    }
    return options;
}

void BM_RecomputeVariedBore(benchmark::State &state)
{
    const Instrument instrument = variedBore();
    ResponsePlot plot;
    const ModelOptions options = optionsOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(recompute(instrument, plot, options));
}
BENCHMARK(BM_RecomputeVariedBore)
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->ArgNames({ "losses", "modern" })
    ->Apply(fixedIterations);

// One edit with the tuning table open: the recomputation and the eleven default rows up to
// their second resonance, as the window shows them, on the machine's two cores (the window
// computes the rows off its own thread). With losses the window's recomputation makes the
// bore's columns once, drawing the plot from them as they are made, and then every row reads
// them.
void BM_EditWithTuningTable(benchmark::State &state)
{
    const Instrument instrument = variedBore();
    TuningTable table;
    table.rows = defaultRows(instrument);
    ResponsePlot plot;
    const ModelOptions options = optionsOf(state);
    for (auto _ : state) {
        std::shared_ptr<const model::LossyColumns> columns;
        benchmark::DoNotOptimize(recomputeMakingColumns(instrument, plot, options, columns));
        benchmark::DoNotOptimize(
            computeTable(instrument, table, options, 2, nullptr, 2, {}, columns.get()));
    }
}
BENCHMARK(BM_EditWithTuningTable)
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->ArgNames({ "losses", "modern" })
    ->UseRealTime()
    ->Apply(fixedIterations);

// The picture alone: clear, grid, 930 bars of the default instrument, grid.
void BM_Picture(benchmark::State &state)
{
    Instrument instrument;
    ovrin::testing::ColumnRecorder record;
    sweep(instrument, record);
    ResponsePlot plot;
    for (auto _ : state) {
        plot.start();
        for (int x = 0; x < int(record.reactance.size()); ++x)
            plot.column(x, record.reactance[x]);
        plot.setka();
        benchmark::DoNotOptimize(plot.canvas().indices());
    }
}
BENCHMARK(BM_Picture)->Apply(fixedIterations);

// Ten hole positions of the default instrument fitted back to its own eleven notes from a
// moved start, to within a cent.
void BM_FitPositions(benchmark::State &state)
{
    const ModelOptions options { state.range(0) != 0 };
    const TuningTable table = ownNotes(Instrument {}, options);
    const Instrument start = movedHoles();
    FitSettings settings;
    settings.groups.positions = true;
    for (auto _ : state) {
        const FitResult result = fit(start, table, settings, options);
        if (result.after.worst > 1)
            state.SkipWithError("not within a cent");
        state.counters["evaluations"] = result.evaluations;
    }
}
BENCHMARK(BM_FitPositions)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("losses")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The default instrument's eleven notes with the recommended model, fitted back from a start
// whose holes are moved and resized: the positions alone (arg 0), or the positions and the
// diameters (arg 1). The counter "ms/evaluation" compares what one evaluation costs.
void BM_FitHoles(benchmark::State &state)
{
    const TuningTable table = ownNotes(Instrument {}, recommendedOptions);
    Instrument start = movedHoles();
    FitSettings settings;
    settings.groups.positions = true;
    if (state.range(0) != 0) {
        settings.groups.diameters = true;
        const char *resized[]
            = { "7.2", "8.6", "7.5", "8.4", "7", "8.8", "7.6", "8.3", "7.4", "8.5" };
        for (int k = 0; k < offsets::holes; ++k)
            start.setText(offsets::holeDiameter(k), resized[k]);
    }
    for (auto _ : state) {
        // The search's own evaluations, from the first to the last: without the sweeps of the
        // start and of the result.
        using Clock = std::chrono::steady_clock;
        Clock::time_point first, last;
        const FitResult result = fit(start, table, settings, recommendedOptions,
            [&](const FitProgress &p) { (p.evaluations == 1 ? first : last) = Clock::now(); });
        if (result.stop != FitStop::TargetsReached)
            state.SkipWithError((std::string("stopped: ") + describe(result.stop)).c_str());
        state.counters["evaluations"] = result.evaluations;
        state.counters["ms/evaluation"]
            = std::chrono::duration<double, std::milli>(last - first).count()
            / (result.evaluations - 1);
    }
}
BENCHMARK(BM_FitHoles)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("diameters")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The bore fitted to both registers: the default instrument with joints 4–7 widened by 0.4 mm,
// aimed at the original's F1 and F2 of its eleven fingerings with the recommended model, back
// within a cent of every one.
void BM_FitBore(benchmark::State &state)
{
    const TuningTable table = testing::bothRegisters(Instrument {}, recommendedOptions);
    const Instrument widened = testing::widenedBore();
    FitSettings settings;
    settings.groups.bore = true;
    for (auto _ : state) {
        const FitResult result = fit(widened, table, settings, recommendedOptions);
        if (result.after.worst > 1)
            state.SkipWithError("not within a cent");
        state.counters["evaluations"] = result.evaluations;
    }
}
BENCHMARK(BM_FitBore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// How each of the default instrument's eleven rows moves per hole and for the bottom, with the
// recommended model: 21 changed designs, on the machine's two cores.
void BM_Sensitivity(benchmark::State &state)
{
    const Instrument instrument;
    TuningTable table;
    table.rows = defaultRows(instrument);
    for (auto _ : state)
        benchmark::DoNotOptimize(sensitivity(instrument, table, recommendedOptions, 2));
}
BENCHMARK(BM_Sensitivity)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default instrument built with 7.6 mm holes and played with a reed 3 mm longer than
// drawn: the reed calibrated from its eleven measured notes, then the steps that finish it.
void BM_CalibrateAndFinish(benchmark::State &state)
{
    const Instrument design;
    TuningTable table;
    table.rows = defaultRows(design);
    const std::vector<RowResult> targets = computeTable(design, table, recommendedOptions, 2);
    Instrument built = design;
    for (int k = 0; k < offsets::holes; ++k)
        built.setText(offsets::holeDiameter(k), "7.6");
    Instrument played = built;
    played.setText(offsets::reedLength, "43");
    const std::vector<RowResult> heard = computeTable(played, table, recommendedOptions, 2);
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        table.rows[i].target = std::to_string(targets[i].F[0]);
        table.rows[i].measured = std::to_string(heard[i].F[0]);
    }
    for (auto _ : state) {
        const Calibration calibration = calibrate(built, table, recommendedOptions, false);
        Instrument calibrated = built;
        for (const auto &[offset, text] : calibration.fit.changes)
            calibrated.setText(offset, text);
        const Finishing finishing = finish(calibrated, table, FitSettings {}, recommendedOptions);
        if (finishing.steps.empty())
            state.SkipWithError("no steps");
        state.counters["steps"] = double(finishing.steps.size());
    }
}
BENCHMARK(BM_CalibrateAndFinish)->Unit(benchmark::kMillisecond)->UseRealTime();

// One second of the default instrument's note with its holes open, the reed's default player,
// losses and the Lefebvre–Scavone holes: the reflection function from the impedance, then the
// time stepping.
void BM_Sound(benchmark::State &state)
{
    const Instrument instrument;
    const ModelOptions options { true, ToneHoles::LefebvreScavone2012 };
    Player player;
    player.length = 1;
    for (auto _ : state) {
        const std::vector<double> note = playNote(reflectionFunction(instrument, options), player);
        benchmark::DoNotOptimize(note.data());
    }
}
BENCHMARK(BM_Sound)->Unit(benchmark::kMillisecond);

// A maker's first task: the default instrument fitted in all four groups, with losses, to the
// C major scale from C3 (one octave and a fourth on the eleven default fingerings).
void BM_FitScale(benchmark::State &state)
{
    const Instrument start;
    TuningTable table;
    table.rows = defaultRows(start);
    const char *notes[] = { "C3", "D3", "E3", "F3", "G3", "A3", "B3", "C4", "D4", "E4", "F4" };
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        table.rows[i].target = notes[i];
    FitSettings settings;
    settings.groups = { true, true, true, true };
    for (auto _ : state) {
        const FitResult result = fit(start, table, settings, ModelOptions { true });
        if (result.after.worst > 1)
            state.SkipWithError("not within a cent");
        state.counters["evaluations"] = result.evaluations;
    }
}
BENCHMARK(BM_FitScale)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
