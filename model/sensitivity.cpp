#include "model/sensitivity.h"

#include "model/fault.h"
#include "model/number.h"
#include "model/threads.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ovrin {

namespace {

double valueOf(const ParameterSet &params, int offset)
{
    return parseNumber(params.text(offset));
}

std::string shortest(double v)
{
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// The column of the sweep nearest to a frequency: where to start looking for it.
int columnNear(double hz)
{
    const int x = int(std::lround(120 * std::log2(hz / sweepStartHz))) - 1;
    return std::clamp(x, 1, plotWidth);
}

// A row as the sensitivity tracks it: its fingering and the resonance it plays.
struct Played
{
    Fingering fingering;
    int resonance;
};

// Each row's played resonance, tracked from `hints` (updated to where it was found); 0 where
// it faults or has none.
std::vector<double> trackedRows(const ParameterSet &params, const std::vector<Played> &rows,
    ModelOptions options, std::vector<int> &hints)
{
    std::vector<double> f1(rows.size(), 0.0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (hints[i] < 1)
            continue;
        try {
            f1[i] = trackFirstResonance(
                params, rows[i].fingering, options, hints[i], rows[i].resonance);
        } catch (const FloatFault &) {
            f1[i] = 0;
        }
    }
    return f1;
}

// The holes that exist in the instrument (state not "none"), k = 0..9.
std::vector<int> holesPresent(const ParameterSet &params)
{
    std::vector<int> holes;
    for (int k = 0; k < offsets::holes; ++k)
        if (params.holeState(offsets::holeState(k)) != HoleState::None)
            holes.push_back(k);
    return holes;
}

// One change of the design: a hole's diameter or place, or the bottom (hole -1).
struct Change
{
    int hole;
    bool diameter;
};

// Each hole's diameter and place (the last joint's hole has no segment below to give), then
// the bottom where it can be shortened.
std::vector<Change> changesOf(const std::vector<int> &holes, bool shortenable)
{
    std::vector<Change> changes;
    for (const int k : holes) {
        changes.push_back({ k, true });
        if (k + 1 < offsets::segments)
            changes.push_back({ k, false });
    }
    if (shortenable)
        changes.push_back({ -1, false });
    return changes;
}

} // namespace

std::vector<RowSensitivity> sensitivity(const ParameterSet &params, const TuningTable &table,
    ModelOptions options, int threads, const std::atomic<bool> *cancel)
{
    std::vector<RowSensitivity> result(table.rows.size());
    const std::vector<int> holes = holesPresent(params);
    // The rows that compute: their fingerings and the columns of their F1, the instrument's own
    // found as the changed designs' are, tracked from the table's.
    const std::vector<RowResult> rows = computeTable(params, table, options, threads, cancel, 1);
    std::vector<std::size_t> index;
    std::vector<Played> fingerings;
    std::vector<int> hints;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TableProblem problem;
        const std::optional<Fingering> fingering = parseFingering(table.rows[i].fingering, problem);
        if (!rows[i].computed() || !(rows[i].played() > 0) || !fingering)
            continue;
        index.push_back(i);
        fingerings.push_back({ *fingering, rows[i].resonance });
        hints.push_back(columnNear(rows[i].played()));
    }
    const std::vector<double> base = trackedRows(params, fingerings, options, hints);

    // The bottom, where it has a millimetre to give: never a negative length.
    const bool shortenable = valueOf(params, offsets::length(10)) >= sensitivityPositionStep;
    const std::vector<Change> changes = changesOf(holes, shortenable);
    std::vector<std::vector<double>> moved(changes.size());
    std::atomic<std::size_t> next = 0;
    model::runShared(std::max(1, std::min(threads, int(changes.size()))),
        [&] {
            for (std::size_t n = next++; n < changes.size(); n = next++) {
                if (cancel && cancel->load())
                    return;
                const Change &change = changes[n];
                Instrument design = Instrument::copyOf(params);
                const auto add = [&](int offset, double by) {
                    design.setText(offset, shortest(valueOf(params, offset) + by));
                };
                if (change.hole < 0)
                    add(offsets::length(10), -sensitivityPositionStep);
                else if (change.diameter)
                    add(offsets::holeDiameter(change.hole), sensitivityDiameterStep);
                else {
                    // Hole k sits at joint k + 1, between L[k] and L[k + 1].
                    add(offsets::length(change.hole), sensitivityPositionStep);
                    add(offsets::length(change.hole + 1), -sensitivityPositionStep);
                }
                std::vector<int> from = hints;
                moved[n] = trackedRows(design, fingerings, options, from);
            }
        },
        {});
    if (cancel && cancel->load())
        return result;
    for (std::size_t r = 0; r < index.size(); ++r) {
        RowSensitivity &row = result[index[r]];
        if (!(base[r] > 0))
            continue;
        row.computed = true;
        const auto cents = [&](std::size_t n) {
            const double f = moved[n][r];
            if (!(f > 0))
                row.computed = false;
            return f > 0 ? 1200 * std::log2(f / base[r]) : 0.0;
        };
        std::size_t n = 0;
        for (const int k : holes) {
            HoleEffect effect { k, cents(n++), 0 };
            if (k + 1 < offsets::segments)
                effect.perPosition = cents(n++);
            row.holes.push_back(effect);
        }
        if (shortenable)
            row.perShortening = cents(n);
    }
    return result;
}

} // namespace ovrin
