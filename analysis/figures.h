#pragma once
// The figures derived from an instrument's value, each from the value whole: its options, its
// table (or the default rows), its fit's settings and the holes it has. The window's views and
// ovrin-cli compute them here, so that both show the same figures for the same value.
#include "model/fit.h"
#include "model/tuning.h"
#include "model/workshop.h"
#include "plot/response.h"
#include "project/instrumentstate.h"

#include <atomic>
#include <functional>
#include <vector>

namespace ovrin::analysis {

using Progress = std::function<void(const FitProgress &)>;

// The plot's columns and the three readouts; raises the fault that ends the sweep.
Readouts response(const InstrumentState &state, ResponsePlot &plot);
// The table's rows (state.table()), on up to `threads` threads.
std::vector<RowResult> tableRows(const InstrumentState &state, int threads = 2);
// Each row's cents per change of each hole that exists and of the bottom (see workshop.h).
std::vector<RowSensitivity> sensitivity(
    const InstrumentState &state, int threads = 2, const std::atomic<bool> *cancel = nullptr);
// The fit to the table's targets with `settings` (the value's own, groups chosen by the caller),
// bounded by the holes that exist.
FitResult fit(const InstrumentState &state, const FitSettings &settings,
    const Progress &progress = {}, const std::atomic<bool> *cancel = nullptr);
// The reed length (and the speed of sound) that make the model play the measured notes.
Calibration calibrate(const InstrumentState &state, bool speedToo, const Progress &progress = {},
    const std::atomic<bool> *cancel = nullptr);
// The finishing steps of a calibrated instrument, with its fit's settings or `settings`.
Finishing finish(const InstrumentState &state, const Progress &progress = {},
    const std::atomic<bool> *cancel = nullptr);
Finishing finish(const InstrumentState &state, const FitSettings &settings,
    const Progress &progress = {}, const std::atomic<bool> *cancel = nullptr);

// `state` with a fit's changes written into it.
void apply(InstrumentState &state, const FitResult &result);

} // namespace ovrin::analysis
