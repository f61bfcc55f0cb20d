#include "model/workshop.h"

#include "model/fault.h"
#include "model/number.h"
#include "model/threads.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ovrin {

namespace {

// Reads the number back from the field's text, so comparisons see the value as written, with its
// rounding, and not the fit's unrounded result.
double valueOf(const ParameterSet &params, int offset)
{
    return parseNumber(params.text(offset));
}

void applyChanges(Instrument &instrument, const std::vector<std::pair<int, std::string>> &changes)
{
    for (const auto &[offset, text] : changes)
        instrument.setText(offset, text);
}

} // namespace

double Calibration::rms() const
{
    // Without residuals the mean would divide by zero, so the result is 0. Residuals of 3 and -4
    // cents give sqrt(25 / 2), about 3.54.
    if (residuals.empty())
        return 0;
    double squares = 0;
    for (const auto &[row, cents] : residuals)
        squares += cents * cents;
    return std::sqrt(squares / double(residuals.size()));
}

Calibration calibrate(const ParameterSet &params, const TuningTable &table, ModelOptions options,
    bool speedToo, const std::function<void(const FitProgress &)> &progress,
    const std::atomic<bool> *cancel)
{
    // Uses the reed limit that a default FitBounds carries.
    return calibrate(params, table, options, speedToo, FitBounds {}.maxReed, progress, cancel);
}

Calibration calibrate(const ParameterSet &params, const TuningTable &table, ModelOptions options,
    bool speedToo, double maxReed, const std::function<void(const FitProgress &)> &progress,
    const std::atomic<bool> *cancel)
{
    TuningTable measured = table;
    measured.rows.clear();
    std::vector<int> index;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const TuningRow &row = table.rows[i];
        TableProblem problem;
        // Only the notes measured on the instrument as it now is: a record of an earlier round
        // is of another bore.
        if (!row.verbatim.empty() || trimBlanks(row.measured).empty()
            || row.measuredRound != table.round || !measuredFrequency(row.measured, problem)
            || !parseFingering(row.fingering, problem))
            continue;
        measured.rows.push_back({ row.fingering, std::string(trimBlanks(row.measured)), 1 });
        index.push_back(int(i));
    }
    if (measured.rows.empty())
        throw FitError(FitError::Kind::NoTargets);
    FitSettings settings;
    settings.groups.reed = true;
    settings.groups.speed = speedToo;
    settings.bounds.maxReed = maxReed;
    settings.bringInside = true;
    Calibration calibration;
    calibration.fit = fit(params, measured, settings, options, progress, cancel);
    Instrument calibrated = Instrument::copyOf(params);
    applyChanges(calibrated, calibration.fit.changes);
    const auto onBound = [&](int offset, double low, double high) {
        const double v = valueOf(calibrated, offset);
        return v <= low + 0.005 || v >= high - 0.005; // the written hundredths
    };
    calibration.atBound = onBound(offsets::reedLength, 0, maxReed)
        || (speedToo && onBound(offsets::speedOfSound, 300, 400));
    const std::vector<RowResult> rows = computeTable(calibrated, measured, options, 2, cancel, 1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].deviation)
            calibration.residuals.emplace_back(index[i], *rows[i].deviation);
    return calibration;
}

namespace {

// The fit of a finishing, with the holes no drill fits kept as they are (locked, and listed).
FitResult finishingFit(const ParameterSet &params, const TuningTable &table, FitSettings settings,
    ModelOptions options, const std::function<void(const FitProgress &)> &progress,
    const std::atomic<bool> *cancel, std::vector<int> &kept)
{
    settings.groups = {};
    settings.groups.diameters = true;
    settings.groups.length = true;
    settings.bounds.onlyRemove = true;
    // A built instrument outside the bounds is not brought inside: that could mean a smaller
    // hole or a longer bore.
    settings.bringInside = false;
    // Each retry has one more hole locked, so the loop ends after at most as many retries as there
    // are holes. The settings are a copy, so these locks do not reach the caller.
    for (;;) {
        try {
            return fit(params, table, settings, options, progress, cancel);
        } catch (const FitError &e) {
            const std::size_t k = std::size_t(e.first());
            // The kind is tested before k is used as an index, so the hole number matters for
            // NoDrill alone. A hole already locked that still has no drill is thrown on, since
            // locking it again would repeat the same fit forever.
            if (e.kind() != FitError::Kind::NoDrill || settings.bounds.locked[k])
                throw;
            settings.bounds.locked[k] = true;
            kept.push_back(e.first());
        }
    }
}

// A Shorten step carries hole -1, so the kind has to be checked before the hole is used to find a
// diameter.
int offsetOf(const FinishStep &step)
{
    return step.kind == FinishStep::Kind::Shorten ? offsets::length(10)
                                                  : offsets::holeDiameter(step.hole);
}

// The steps from `start` to `finished` in a maker's order: the bottom first, since the lowest
// notes are set by the length and every hole above moves them less; then the holes from the
// bottom up, each moving its own note and those above.
std::vector<FinishStep> stepsBetween(const ParameterSet &start, const ParameterSet &finished)
{
    std::vector<FinishStep> steps;
    const double lengthFrom = valueOf(start, offsets::length(10));
    const double lengthTo = valueOf(finished, offsets::length(10));
    if (lengthTo < lengthFrom - 0.005)
        steps.push_back({ FinishStep::Kind::Shorten, -1, lengthFrom, lengthTo, {}, {}, {} });
    for (int k = offsets::holes - 1; k >= 0; --k) {
        const double from = valueOf(start, offsets::holeDiameter(k));
        const double to = valueOf(finished, offsets::holeDiameter(k));
        if (to > from + 0.005)
            steps.push_back({ FinishStep::Kind::Enlarge, k, from, to, {}, {}, {} });
    }
    return steps;
}

// Each step's moves of the rows, the steps made in order from `start`; false when cancelled.
bool measureMoves(std::vector<FinishStep> &steps, const Instrument &start,
    const ParameterSet &finished, const TuningTable &table, ModelOptions options,
    const std::atomic<bool> *cancel)
{
    const auto f1s = [&](const ParameterSet &at) {
        std::vector<double> f1;
        for (const RowResult &r : computeTable(at, table, options, 2, cancel, 1))
            f1.push_back(r.computed() ? r.played() : 0.0);
        return f1;
    };
    Instrument design = start;
    std::vector<double> before = f1s(design);
    for (FinishStep &step : steps) {
        if (cancel && cancel->load())
            return false;
        step.moves.clear();
        design.setText(offsetOf(step), finished.text(offsetOf(step)));
        const std::vector<double> after = f1s(design);
        for (std::size_t i = 0; i < after.size(); ++i)
            if (before[i] > 0 && after[i] > 0) {
                const double cents = 1200 * std::log2(after[i] / before[i]);
                if (std::fabs(cents) >= 0.05)
                    step.moves.emplace_back(int(i), cents);
            }
        before = after;
    }
    return true;
}

// The rows' deviations from their targets, cents (none where a row has no target or no F1).
std::vector<std::optional<double>> deviations(const ParameterSet &at, const TuningTable &table,
    ModelOptions options, const std::atomic<bool> *cancel)
{
    std::vector<std::optional<double>> cents;
    for (const RowResult &r : computeTable(at, table, options, 2, cancel, 1))
        cents.push_back(r.computed() ? r.deviation : std::nullopt);
    return cents;
}

// Each step in order that would carry a row past its target (from below it to more than
// `offCents` above) is made smaller: the largest value between its start and its end (a drill,
// where there are drills) that keeps each such row at its target or below, found by
// bisection. A step left with nothing to do is dropped. False when cancelled.
bool stopAtTargets(std::vector<FinishStep> &steps, const Instrument &start, Instrument &finished,
    const TuningTable &table, const FitSettings &settings, ModelOptions options,
    const std::atomic<bool> *cancel)
{
    constexpr int bisections = 24; // the step's range to a millionth of it
    Instrument design = start;
    std::vector<std::optional<double>> before = deviations(design, table, options, cancel);
    for (FinishStep &step : steps) {
        if (cancel && cancel->load())
            return false;
        const int offset = offsetOf(step);
        design.setText(offset, finished.text(offset));
        const std::vector<std::optional<double>> after = deviations(design, table, options, cancel);
        std::vector<std::size_t> past;
        for (std::size_t i = 0; i < after.size(); ++i)
            if (table.rows[i].weight > 0 && before[i] && after[i] && *before[i] < 0
                && *after[i] > settings.offCents)
                past.push_back(i);
        if (!past.empty()) {
            step.wholeTo = step.to;
            for (const std::size_t i : past)
                step.pastTarget.emplace_back(int(i), *after[i]);
            // The value's sign: shortening the bottom lowers L[10], enlarging raises d[k].
            const auto keepsBelow = [&](double v) {
                design.setText(offset, formatFixed2(v));
                const std::vector<std::optional<double>> at
                    = deviations(design, table, options, cancel);
                return std::all_of(
                    past.begin(), past.end(), [&](std::size_t i) { return !at[i] || *at[i] <= 0; });
            };
            double good = step.from, bad = step.to;
            for (int n = 0; n < bisections; ++n) {
                const double mid = (good + bad) / 2;
                (keepsBelow(mid) ? good : bad) = mid;
            }
            double to = std::round(good * 100) / 100;
            if (step.kind == FinishStep::Kind::Enlarge) {
                if (to > good)
                    to -= 0.01;
                if (settings.drills.any())
                    to = settings.drills.below(good, step.from, step.to).value_or(step.from);
            } else if (to < good)
                to += 0.01;
            step.to = to;
            design.setText(offset, formatFixed2(to));
            finished.setText(offset, formatFixed2(to));
        }
        before = deviations(design, table, options, cancel);
    }
    // A step with nothing left to do stays only to say why: no smaller step (no drill) stops
    // its rows at their targets.
    std::erase_if(steps, [](const FinishStep &step) {
        return std::fabs(step.to - step.from) < 0.005 && !step.wholeTo;
    });
    return true;
}

// A step that moves no row by half a cent is no step a maker would take.
bool idle(const FinishStep &step)
{
    // A step with an empty list of moves is idle too, as none_of holds for an empty range.
    return std::none_of(step.moves.begin(), step.moves.end(),
        [](const auto &move) { return std::fabs(move.second) >= minStepCents; });
}

} // namespace

Finishing finish(const ParameterSet &params, const TuningTable &table, FitSettings settings,
    ModelOptions options, const std::function<void(const FitProgress &)> &progress,
    const std::atomic<bool> *cancel)
{
    Finishing finishing;
    finishing.fit
        = finishingFit(params, table, settings, options, progress, cancel, finishing.keptHoles);
    if (finishing.fit.cancelled)
        return finishing;
    const Instrument start = Instrument::copyOf(params);
    Instrument finished = start;
    applyChanges(finished, finishing.fit.changes);
    std::vector<FinishStep> steps = stepsBetween(start, finished);
    if (!measureMoves(steps, start, finished, table, options, cancel))
        return finishing;
    // Idle steps are left out, their fields kept, and the others measured again without them.
    if (std::any_of(steps.begin(), steps.end(), idle)) {
        for (const FinishStep &step : steps)
            if (idle(step)) {
                const int offset = offsetOf(step);
                finished.setText(offset, start.text(offset));
                std::erase_if(finishing.fit.changes,
                    [offset](const auto &change) { return change.first == offset; });
            }
        std::erase_if(steps, idle);
        if (!measureMoves(steps, start, finished, table, options, cancel))
            return finishing;
    }
    // A step that would carry a row past its target stops short of it; the steps are
    // measured again as they now are.
    if (!stopAtTargets(steps, start, finished, table, settings, options, cancel)
        || !measureMoves(steps, start, finished, table, options, cancel))
        return finishing;
    for (auto &[offset, text] : finishing.fit.changes)
        text = finished.text(offset);
    std::erase_if(finishing.fit.changes,
        [&](const auto &change) { return change.second == start.text(change.first); });
    finishing.steps = std::move(steps);
    // Out of reach: a row sharp before the finishing already, or still flat after it.
    const std::vector<std::optional<double>> was = deviations(start, table, options, cancel);
    const std::vector<std::optional<double>> now = deviations(finished, table, options, cancel);
    // The figures are those of the finished design as it is written.
    finishing.fit.after = {};
    finishing.fit.rowsOff.clear();
    double squares = 0;
    int rows = 0;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i]) {
            finishing.fit.after.worst = std::max(finishing.fit.after.worst, std::fabs(*now[i]));
            squares += *now[i] * *now[i];
            ++rows;
            if (std::fabs(*now[i]) > settings.offCents)
                finishing.fit.rowsOff.emplace_back(int(i), *now[i]);
        }
    finishing.fit.after.rms = rows > 0 ? std::sqrt(squares / rows) : 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (!now[i] || !was[i] || table.rows[i].weight <= 0)
            continue;
        if (*was[i] > settings.offCents && *now[i] > settings.offCents)
            finishing.unreachable.push_back({ int(i), *now[i], Unreachable::Reason::Sharp });
        else if (*now[i] < -settings.offCents)
            finishing.unreachable.push_back({ int(i), *now[i], Unreachable::Reason::Flat });
    }
    return finishing;
}

} // namespace ovrin
