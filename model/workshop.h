#pragma once
// From the bench back to the design: how far each note moves when a hole is drilled larger or
// placed lower and when the bottom is shortened; the reed length (and the speed of sound) that
// make the model play the notes measured on a built instrument; and the steps that bring those
// notes to their targets by what a maker can still do to it, enlarging holes and shortening the
// bottom.
#include "model/fit.h"
#include "model/parameters.h"
#include "model/sensitivity.h"
#include "model/sweep.h"
#include "model/tuning.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ovrin {

// The calibration of a built instrument: the rows with a frequency measured in the table's
// current round as targets, the
// effective reed length (and the speed of sound when chosen) fitted so that the model's F1
// plays them, with the bore as built. Raises FitError(NoTargets) when no row has a measured
// frequency. The reed stays within `maxReed` (mm), the maker's bound.
struct Calibration
{
    FitResult fit; // its changes: L[-1] (and c)
    // Per row with a measured frequency: the row's index and the model's F1 after the
    // calibration against it, in cents.
    std::vector<std::pair<int, double>> residuals;
    bool atBound = false; // the reed (or the speed of sound) ended on a bound of its range
    double rms() const; // of the residuals, cents (0 with none)
    // Whether the calibrated model plays the measured notes: within a quarter of a semitone
    // RMS, and not pressed against a bound. Notes further off are other notes (measured in
    // another octave, or of another fingering), which no reed length explains.
    bool explains() const { return rms() <= unexplainedCents && !atBound; }
    static constexpr double unexplainedCents = 25;
};
Calibration calibrate(const ParameterSet &params, const TuningTable &table, ModelOptions options,
    bool speedToo, const std::function<void(const FitProgress &)> &progress = {},
    const std::atomic<bool> *cancel = nullptr);
Calibration calibrate(const ParameterSet &params, const TuningTable &table, ModelOptions options,
    bool speedToo, double maxReed, const std::function<void(const FitProgress &)> &progress = {},
    const std::atomic<bool> *cancel = nullptr);

// One step of the finishing, in the order a maker does them: the bottom first, then the holes
// from the bottom up.
struct FinishStep
{
    enum class Kind { Shorten, Enlarge };
    Kind kind;
    int hole = -1; // for Enlarge
    double from, to; // mm: L[10], or the hole's diameter
    // The rows this step moves by a twentieth of a cent or more: index and cents. Some row
    // moves by minStepCents or more.
    std::vector<std::pair<int, double>> moves;
    // Where the fit's whole step would carry rows past their targets: the diameter or length
    // it wanted (mm) and each row it would carry past, with its cents from the target after
    // that step. The step offered (`to`) is the smaller one that stops every such row at its
    // target or before it, on a drill where there are drills: a maker can always ream more,
    // never less. Where no smaller step does (no drill between), `to` is `from`: the hole is
    // left as it is.
    std::optional<double> wholeTo;
    std::vector<std::pair<int, double>> pastTarget;
};
struct Unreachable
{
    // Sharp: the row sounded above its target before the finishing already, and nothing can be
    // put back. Flat: below it, and enlarging holes and shortening the bottom within the bounds
    // and drills raise it no further without taking other rows off theirs. A row the steps
    // themselves would make sharp is no row out of reach: its step is made smaller instead.
    enum class Reason { Sharp, Flat };
    int row;
    double cents; // after the finishing
    Reason reason;
};
// The least move of some row, cents, that makes a finishing step worth taking.
constexpr double minStepCents = 0.5;

struct Finishing
{
    FitResult fit; // the diameters and L[10] to write
    std::vector<FinishStep> steps;
    std::vector<Unreachable> unreachable;
    // Holes kept as they are: no drill of the maker's lies within their bounds (a hole already
    // larger than every drill it may take).
    std::vector<int> keptHoles;
};
// From a calibrated instrument, the steps that bring the rows to their targets: the diameters
// (only larger, up to the largest hole and to the drills when given) and L[10] (only shorter)
// fitted with `settings`' bounds, drills, weights and limits; no hole moves. Raises FitError as
// fit() does.
Finishing finish(const ParameterSet &params, const TuningTable &table, FitSettings settings,
    ModelOptions options, const std::function<void(const FitProgress &)> &progress = {},
    const std::atomic<bool> *cancel = nullptr);

} // namespace ovrin
