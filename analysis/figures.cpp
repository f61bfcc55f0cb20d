#include "analysis/figures.h"

#include <cmath>

namespace ovrin::analysis {

Readouts response(const InstrumentState &state, ResponsePlot &plot)
{
    return recompute(state, plot, state.options);
}

std::vector<RowResult> tableRows(const InstrumentState &state, int threads)
{
    return computeTable(state, state.table(), state.options, threads);
}

std::vector<RowSensitivity> sensitivity(
    const InstrumentState &state, int threads, const std::atomic<bool> *cancel)
{
    // Every hole a row opens or closes has its effect, also one the fingering shows as absent.
    const InstrumentState instrument = state.withExistingHoles();
    return ovrin::sensitivity(instrument, state.table(), state.options, threads, cancel);
}

FitResult fit(const InstrumentState &state, const FitSettings &settings, const Progress &progress,
    const std::atomic<bool> *cancel)
{
    // The holes that exist bound the fit: those of the fingering and of every row; the vents
    // among them have a vent's bounds.
    const InstrumentState instrument = state.withExistingHoles();
    FitSettings withVents = settings;
    withVents.bounds.vents = state.vents;
    return ovrin::fit(instrument, state.table(), withVents, state.options, progress, cancel);
}

Calibration calibrate(const InstrumentState &state, bool speedToo, const Progress &progress,
    const std::atomic<bool> *cancel)
{
    // The reed within the maker's bound of [Fit], as a fit's.
    const InstrumentState built = state.withExistingHoles();
    const double maxReed = state.fit ? state.fit->bounds.maxReed : FitBounds {}.maxReed;
    return ovrin::calibrate(
        built, state.table(), state.options, speedToo, maxReed, progress, cancel);
}

Finishing finish(
    const InstrumentState &state, const Progress &progress, const std::atomic<bool> *cancel)
{
    return finish(state, state.fit.value_or(FitSettings {}), progress, cancel);
}

Finishing finish(const InstrumentState &state, const FitSettings &settings,
    const Progress &progress, const std::atomic<bool> *cancel)
{
    const InstrumentState built = state.withExistingHoles();
    FitSettings withVents = settings;
    withVents.bounds.vents = state.vents;
    return ovrin::finish(built, state.table(), withVents, state.options, progress, cancel);
}

void apply(InstrumentState &state, const FitResult &result)
{
    for (const auto &[offset, text] : result.changes)
        state.setText(offset, text);
}

} // namespace ovrin::analysis
