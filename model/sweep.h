#pragma once
// The recomputation's sweep: 1/120 octave per column from one step above C1 (32.70319566 Hz),
// the input impedance at every column, and the first three maxima of the impedance found where
// the reactance falls from a positive value between two adjacent columns.
#include "model/options.h"
#include "model/parameters.h"
#include "model/threads.h"

#include <array>
#include <memory>

namespace ovrin {

constexpr double sweepStartHz = 32.70319566; // C1, A4 = 440 Hz
constexpr double sweepStepFactor = 1.00579294106785; // 2^(1/120) to 15 digits
constexpr int plotWidth = 929;

// Receives the sweep's columns in increasing order, each before the next is computed.
class ColumnConsumer
{
public:
    virtual ~ColumnConsumer() = default;
    // After the air constants are refreshed, before the first column.
    virtual void start() { }
    virtual void column(int x, double reactance) = 0;
    // A column of the sweep with wall losses; the reactance alone by default.
    virtual void lossyColumn(int x, double resistance, double reactance)
    {
        (void)resistance;
        column(x, reactance);
    }
};

using Resonances = std::array<double, 3>; // Hz, increasing; 0.0 where none was found

// Reads the air from the speed-of-sound and air-density fields, then evaluates columns
// 0..width, handing each to `consumer`. A fault ends the sweep where it arises by throwing
// FloatFault. Pure: everything it reads comes through its arguments.
//
// With losses the impedance is complex: each column goes to lossyColumn, and each resonance,
// where the reactance falls through zero from a positive value (ap > 0 ≥ a), is found by
// root-finding Im Z = 0 between its two columns to 1e-9 relative. The faults that the bore's
// values cause (a zero diameter, speed or density, a value too large) are those of the
// lossless walk at the first column, with its messages; any later lossy value that is not
// finite raises the overflow fault.
//
// A `stopAfter` of n > 0 ends the sweep once it has found n resonances: what a caller that
// needs only the first ones reads is then exactly what the whole sweep would give.
Resonances sweep(const ParameterSet &params, ColumnConsumer &consumer, int width = plotWidth,
    ModelOptions options = {}, int stopAfter = 0);

namespace model {
class LossyColumns;
}

// The complex sweep of a fingering of a bore whose columns were computed once for all its
// fingerings (model::LossyColumns of the same fields, air and options): the same figures, to
// the bit, at a fraction of the work.
Resonances sweepLossyFingering(const ParameterSet &params, const model::LossyColumns &columns,
    ColumnConsumer &consumer, int width = plotWidth, int stopAfter = 0);

// The whole sweep, which with a complex walk makes on the way, on both cores, the bore's
// columns for every fingering (as boreColumns does): the sweep takes each column as soon as it
// and all below it are made. `made` receives them once the sweep is done; it is left empty when
// `options` walk no complex impedance, and when the sweep faults.
Resonances sweepMakingColumns(const ParameterSet &params, ColumnConsumer &consumer, int width,
    ModelOptions options, std::shared_ptr<const model::LossyColumns> &made);

// The bore's columns with losses (all plotWidth + 1 of them) for every fingering of `params`,
// on up to `threads` threads (helpers started by `factory`); null when `options` walk no
// complex impedance, or when the bore's values fault (the sweep then meets the fault itself, in
// its order).
std::shared_ptr<const model::LossyColumns> boreColumns(const ParameterSet &params,
    ModelOptions options, int threads, const model::ThreadFactory &factory = {});
// Whether a sweep under `options` may read `columns`: they were made under those options, and
// the options walk complex impedances (without them the sweep is the lossless walk).
bool madeUnder(const model::LossyColumns &columns, ModelOptions options);

// Frequency of column x, Hz, by the same repeated multiplication as the sweep.
double columnFrequency(int x);

// The first resonance as sweep(params, ..., options, 1) gives it, found from column `hint`
// rather than from the bottom of the plot: where a resonance was for a design near this one (a
// fit's last evaluation), it is a few columns away. From the hint the walk goes up while the
// reactance is positive (below the resonance) and down while it is not (above it), to the
// first pair of columns where the sweep's rule sees a resonance; its frequency is then the
// sweep's, to the bit. Walked from the bottom, as the sweep does, when there is no hint (< 1),
// or when the walk would take more than `walkLimit` columns or leave the plot. A resonance
// appearing below the one tracked is not seen: a caller checks its result with the sweep.
// `column` is where it was found (-1 and 0 Hz when none). Throws FloatFault as the sweep does.
struct ResonanceAt
{
    double hz = 0;
    int column = -1;
};
ResonanceAt firstResonanceNear(const ParameterSet &params, ModelOptions options, int hint);
// The same for resonance `n` (1..3): from the bottom the sweep stops at its n-th; from a hint,
// the walk finds the resonance next to the hint, which a design near the last one has there.
ResonanceAt resonanceNear(const ParameterSet &params, ModelOptions options, int hint, int n);
constexpr int walkLimit = 60;

} // namespace ovrin
