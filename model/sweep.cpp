#include "model/sweep.h"

#include "model/elements.h"
#include "model/impedance.h"
#include "model/lossy.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace ovrin {

namespace {

const double twoPi = double(2.0f * model::pi); // 2 and pi as floats: 6.2831854820251465

model::Fingering holes(const ParameterSet &params)
{
    model::Fingering states;
    for (int k = 0; k < offsets::holes; ++k)
        states[std::size_t(k)] = params.holeState(offsets::holeState(k));
    return states;
}

model::Complex lossyImpedance(double f, const model::LossyBore &bore)
{
    const model::Complex z = model::zinLossy(twoPi * f, bore);
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
        raiseFault(FaultKind::Overflow);
    return z;
}

// The frequency in [lo, hi] where Im Z falls through zero, given Im Z(lo) = a > 0 and
// Im Z(hi) = b < 0: regula falsi with the Illinois step, to 1e-9 relative.
double reactanceZero(double lo, double a, double hi, double b, const model::LossyBore &bore)
{
    int side = 0;
    for (int i = 0; i < 200 && hi - lo > 1e-9 * lo; ++i) {
        double f = (lo * b - hi * a) / (b - a);
        if (!(f > lo && f < hi))
            f = 0.5 * (lo + hi);
        const double m = lossyImpedance(f, bore).imag();
        if (m > 0) {
            lo = f;
            a = m;
            if (side == -1)
                b *= 0.5;
            side = -1;
        } else {
            hi = f;
            b = m;
            if (side == 1)
                a *= 0.5;
            side = 1;
        }
    }
    return 0.5 * (lo + hi);
}

// The lossless readout of a resonance between columns at fp (reactance ap > 0) and f (a < ap):
// where the line through them crosses zero, or the middle when a is not below zero.
double resonanceBetween(double fp, double ap, double f, double a)
{
    using namespace checked;
    return a < 0 ? add(fp, div(mul(sub(f, fp), a), sub(a, ap))) : add(fp, mul(sub(f, fp), 0.5));
}

// The columns' frequencies, Hz, by the sweep's repeated multiplication: columnHz()[x] is the
// frequency of column x, to the bit.
const std::vector<double> &columnHz()
{
    static const std::vector<double> hz = [] {
        std::vector<double> v;
        double f = sweepStartHz;
        for (int x = 0; x <= plotWidth; ++x)
            v.push_back(f = f * sweepStepFactor);
        return v;
    }();
    return hz;
}

// The sweep with losses. The fields are parsed once, in the order of the lossless sweep's
// faults; the columns' impedances come from `shared` (the bore's columns computed for every
// fingering) when given. Else, for the whole plot, they come from columns computed on both
// cores and taken in order as they are ready: the bore's columns for every fingering, kept in
// `made`, when it is given, or this fingering's impedances. A sweep that stops after its first
// resonances computes its columns as it goes.
Resonances sweepLossy(const ParameterSet &params, ColumnConsumer &consumer, int width,
    int stopAfter, ModelOptions options, const model::LossyColumns *shared,
    std::shared_ptr<const model::LossyColumns> *made = nullptr)
{
    const model::Air air = model::readAir(params);
    // Neither snapshot raises a fault: the first column's walk does.
    const BoreSnapshot bore(params, air);
    const model::LossyBore lossy(params, air, options);
    const model::Fingering states = holes(params);
    double f = sweepStartHz;
    Resonances F { 0.0, 0.0, 0.0 };
    int ind = 0;
    double ap = 0;
    // The picture cleared, then the faults of the bore's values, as without losses, before any
    // lossy value is used.
    auto begin = [&] {
        consumer.start();
        zin(twoPi * (sweepStartHz * sweepStepFactor), bore);
    };
    int x = 0; // the next column to take
    // Column x, whose impedance is z; true when the sweep has found all it wants.
    auto take = [&](model::Complex z) {
        const double fp = f;
        f = f * sweepStepFactor;
        if (!std::isfinite(z.real()) || !std::isfinite(z.imag()))
            raiseFault(FaultKind::Overflow);
        const double a = z.imag();
        // With losses the reactance also falls while still positive, just below a resonance;
        // only a fall through zero counts.
        if (ind < 3 && ap > 0 && a <= 0)
            F[ind++] = a < 0 ? reactanceZero(fp, ap, f, a, lossy) : f;
        ap = a;
        consumer.lossyColumn(x++, z.real(), a);
        return stopAfter > 0 && ind == stopAfter;
    };
    // The columns from x up to `to` of the bore's columns, a few at a time, which is quicker
    // than one by one; true when the sweep has found all it wants. A sweep that stops has
    // walked at most a few columns more than it takes.
    auto takeShared = [&](const model::LossyColumns &columns, int to) {
        constexpr int ahead = model::LossyColumns::mostColumns;
        std::array<model::Complex, ahead> walked;
        while (x < to) {
            const int count = std::min(ahead, to - x);
            columns.zin(x, count, states, walked.data());
            for (int k = 0; k < count; ++k)
                if (take(walked[std::size_t(k)]))
                    return true;
        }
        return false;
    };
    // The first column is taken as the columns come rather than before they are computed, so
    // that clearing the picture overlaps the helper's first columns.
    std::shared_ptr<const model::LossyColumns> making;
    if (!shared && stopAfter == 0 && made) {
        making = model::LossyColumns::make(lossy, plotWidth, sweepStartHz, sweepStepFactor, 2,
            [&](const model::LossyColumns &columns, int from, int to) {
                if (from == 0)
                    begin();
                takeShared(columns, std::min(to, width + 1));
            });
    } else if (!shared && stopAfter == 0) {
        model::zinLossyColumnsInOrder(
            lossy, width, sweepStartHz, sweepStepFactor, 2, [&](int column, model::Complex z) {
                if (column == 0)
                    begin();
                take(z);
            });
        return F;
    } else {
        begin();
        if (shared && takeShared(*shared, std::min(width, shared->width()) + 1))
            return F;
    }
    // Columns beyond the bore's, if the plot is wider.
    while (x <= width)
        if (take(model::zinLossy(twoPi * (f * sweepStepFactor), lossy)))
            break;
    if (made)
        *made = std::move(making);
    return F;
}

} // namespace

Resonances sweep(const ParameterSet &params, ColumnConsumer &consumer, int width,
    ModelOptions options, int stopAfter)
{
    if (options.complexWalk())
        return sweepLossy(params, consumer, width, stopAfter, options, nullptr);
    const model::Air air = model::readAir(params);
    consumer.start();

    const BoreSnapshot bore(params, air);
    double f = sweepStartHz;
    Resonances F { 0.0, 0.0, 0.0 };
    int ind = 0;
    double ap = 0; // Im zin of the previous column
    for (int x = 0; x <= width; ++x) {
        const double fp = f;
        f = f * sweepStepFactor;
        const double w = twoPi * f;
        const double a = zin(w, bore).im;
        if (ind < 3 && ap > a && ap > 0)
            F[ind++] = resonanceBetween(fp, ap, f, a);
        ap = a;
        consumer.column(x, a);
        if (stopAfter > 0 && ind == stopAfter)
            break;
    }
    return F;
}

Resonances sweepLossyFingering(const ParameterSet &params, const model::LossyColumns &columns,
    ColumnConsumer &consumer, int width, int stopAfter)
{
    return sweepLossy(params, consumer, width, stopAfter, columns.options(), &columns);
}

Resonances sweepMakingColumns(const ParameterSet &params, ColumnConsumer &consumer, int width,
    ModelOptions options, std::shared_ptr<const model::LossyColumns> &made)
{
    made = nullptr;
    if (!options.complexWalk())
        return sweep(params, consumer, width, options);
    return sweepLossy(params, consumer, width, 0, options, nullptr, &made);
}

ResonanceAt firstResonanceNear(const ParameterSet &params, ModelOptions options, int hint)
{
    return resonanceNear(params, options, hint, 1);
}

ResonanceAt resonanceNear(const ParameterSet &params, ModelOptions options, int hint, int n)
{
    const std::vector<double> &hz = columnHz();
    const auto fromTheBottom = [&] {
        struct Count : ColumnConsumer
        {
            int last = -1;
            void column(int x, double) override { last = x; }
            void lossyColumn(int x, double, double) override { last = x; }
        } count;
        const Resonances F = sweep(params, count, plotWidth, options, n);
        const double found = F[std::size_t(n - 1)];
        return found > 0 ? ResonanceAt { found, count.last } : ResonanceAt {};
    };
    if (hint < 1 || hint > plotWidth)
        return fromTheBottom();

    const model::Air air = model::readAir(params);
    const BoreSnapshot bore(params, air);
    zin(twoPi * hz[0], bore); // the faults of the bore's values, as at the sweep's first column
    std::optional<model::LossyBore> lossy;
    if (options.complexWalk())
        lossy.emplace(params, air, options);
    const auto reactance = [&](int x) {
        return lossy ? lossyImpedance(hz[std::size_t(x)], *lossy).imag()
                     : zin(twoPi * hz[std::size_t(x)], bore).im;
    };
    // The sweep's rules: without losses the reactance rises everywhere but at a resonance,
    // where it falls from above zero; with losses it may fall while positive, and only a fall
    // through zero counts.
    const auto falls
        = [&](double ap, double a) { return lossy ? ap > 0 && a <= 0 : ap > a && ap > 0; };
    int x = hint;
    double ap = reactance(x - 1), a = reactance(x);
    const int step = a > 0 ? 1 : -1;
    for (int walked = 0; !falls(ap, a); ++walked) {
        if (walked == walkLimit || x + step < 1 || x + step > plotWidth)
            return fromTheBottom();
        x += step;
        if (step > 0) {
            ap = a;
            a = reactance(x);
        } else {
            a = ap;
            ap = reactance(x - 1);
        }
    }
    const double fp = hz[std::size_t(x - 1)], f = hz[std::size_t(x)];
    if (lossy)
        return { a < 0 ? reactanceZero(fp, ap, f, a, *lossy) : f, x };
    return { resonanceBetween(fp, ap, f, a), x };
}

std::shared_ptr<const model::LossyColumns> boreColumns(const ParameterSet &params,
    ModelOptions options, int threads, const model::ThreadFactory &factory)
{
    if (!options.complexWalk())
        return nullptr;
    try {
        const model::Air air = model::readAir(params);
        return std::make_shared<const model::LossyColumns>(model::LossyBore(params, air, options),
            plotWidth, sweepStartHz, sweepStepFactor, threads, factory);
    } catch (const FloatFault &) {
        return nullptr;
    }
}

bool madeUnder(const model::LossyColumns &columns, ModelOptions options)
{
    return options.complexWalk() && columns.options() == options;
}

double columnFrequency(int x)
{
    if (x >= 0 && x <= plotWidth)
        return columnHz()[std::size_t(x)];
    double f = sweepStartHz;
    for (int i = 0; i <= x; ++i)
        f = f * sweepStepFactor;
    return f;
}

} // namespace ovrin
