#include "model/fit.h"

#include "model/fault.h"
#include "model/number.h"

#include <nlopt.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace ovrin {

namespace {

std::string fitErrorText(FitError::Kind kind, int first, int last)
{
    switch (kind) {
    case FitError::Kind::NoTargets:
        return "no row of the tuning table has a target";
    case FitError::Kind::NoGroups:
        return "no group of parameters chosen";
    case FitError::Kind::NothingToVary:
        break;
    case FitError::Kind::TooShort:
        return "segments L[" + std::to_string(first) + "]..L[" + std::to_string(last)
            + "] are shorter than the holes between them need";
    case FitError::Kind::OutOfBounds:
        return "the instrument is outside the bounds of the fit";
    }
    return "nothing to vary: the chosen groups have no free parameter here";
}

} // namespace

FitError::FitError(Kind kind, int first, int last)
    : std::runtime_error(fitErrorText(kind, first, last))
    , m_kind(kind)
    , m_first(first)
    , m_last(last)
{
}

namespace {

std::string shortNumber(double v)
{
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

std::string violationsText(const std::vector<BoundViolation> &violations)
{
    std::string text;
    for (const BoundViolation &v : violations)
        text += (text.empty() ? "" : "; ") + describe(v);
    return text;
}

} // namespace

FitError::FitError(std::vector<BoundViolation> violations)
    : std::runtime_error(violationsText(violations))
    , m_kind(Kind::OutOfBounds)
    , m_first(0)
    , m_last(0)
    , m_violations(std::move(violations))
{
}

std::string describe(const BoundViolation &v)
{
    return fieldName(v.offset) + " is outside its bounds: " + shortNumber(v.value) + " not in ["
        + shortNumber(v.low) + ", " + (std::isfinite(v.high) ? shortNumber(v.high) : "...") + "]";
}

const BoundRange *invalidBound(const FitBounds &bounds)
{
    const std::pair<double, const BoundRange *> checks[]
        = { { bounds.minSegment, &segmentRange }, { bounds.minHole, &holeRange },
              { bounds.maxReed, &reedRange }, { bounds.maxLengthFactor, &factorRange } };
    for (const auto &[value, range] : checks)
        if (!(value >= range->low && value <= range->high))
            return range;
    // 0 leaves them as they always were.
    if (bounds.maxHole != 0
        && !(bounds.maxHole >= holeRange.low && bounds.maxHole <= holeRange.high))
        return &holeRange;
    if (!(bounds.minSpacing >= 0 && bounds.minSpacing <= segmentRange.high))
        return &segmentRange;
    return nullptr;
}

namespace {

double value(const ParameterSet &params, int offset)
{
    return parseNumber(params.text(offset));
}

// A variable of the search: its place in [lo, hi] is searched as a number from 0 to 1.
struct Variable
{
    double lo, hi, start;
};

// The hole positions between two fixed joints: the segments' lengths are their minimum plus
// shares of what is free, the shares made by breaking a stick of length 1 (t0 of it, then t1
// of the rest, ...), so that they are never negative and always add up.
struct Interval
{
    int first, last; // segments first..last (L[first]..L[last])
    double total; // their sum before the fit
    std::vector<double> minimum; // per segment
    int variable; // index of t0
};

class Design
{
public:
    Design(const ParameterSet &params, const FitSettings &settings)
        : m_initialLength10(value(params, offsets::length(10)))
    {
        for (int offset = offsets::first; offset <= offsets::last; ++offset) {
            if (fieldInfo(offset).kind == FieldKind::HoleState)
                m_instrument.setHoleState(offset, params.holeState(offset));
            else
                m_instrument.setText(offset, params.text(offset));
        }
        const FitGroups &groups = settings.groups;
        const FitBounds &bounds = settings.bounds;
        auto present
            = [&](int k) { return params.holeState(offsets::holeState(k)) != HoleState::None; };
        auto locked = [&](int k) { return bounds.locked[std::size_t(k)]; };
        // The largest diameter hole k may take when the diameters vary: the bore's at its
        // joint, or the maker's largest hole when that is smaller.
        auto largestHole = [&](int k) {
            const double bore = value(params, offsets::diameter(k + 1));
            return bounds.maxHole > 0 ? std::min(bore, bounds.maxHole) : bore;
        };
        // The largest diameter a hole at joint j may take: its own, or its upper bound when
        // the diameters vary too. 0 where the joint has no hole.
        auto holeAt = [&](int joint) {
            if (joint < 1 || joint > offsets::holes || !present(joint - 1))
                return 0.0;
            return groups.diameters && !locked(joint - 1)
                ? largestHole(joint - 1)
                : value(params, offsets::holeDiameter(joint - 1));
        };
        // The least length of segment j: the bound, the holes at its ends, and the spacing of
        // the fingers when both ends have one.
        auto leastLength = [&](int j) {
            const bool between = j >= 1 && j + 1 <= offsets::holes && present(j - 1) && present(j);
            return std::max(
                { bounds.minSegment, holeAt(j), holeAt(j + 1), between ? bounds.minSpacing : 0.0 });
        };
        if (groups.reed)
            add(offsets::reedLength, 0, bounds.maxReed);
        if (groups.diameters)
            for (int k = 0; k < offsets::holes; ++k) {
                const double hi = largestHole(k);
                if (present(k) && !locked(k) && hi > bounds.minHole)
                    add(offsets::holeDiameter(k), bounds.minHole, hi);
            }
        const double length10 = value(params, offsets::length(10));
        if (groups.length) {
            const double lo = leastLength(10);
            add(offsets::length(10), lo, std::max(lo, bounds.maxLengthFactor * length10));
            m_lengthVariable = int(m_variables.size()) - 1;
        }
        if (groups.positions) {
            int first = 0;
            for (int joint = 1; joint <= offsets::segments; ++joint) {
                // A hole that is absent or drilled already does not move.
                const bool fixed
                    = joint == offsets::segments || !present(joint - 1) || locked(joint - 1);
                if (!fixed)
                    continue;
                Interval interval { first, joint - 1, 0, {}, int(m_variables.size()) };
                for (int j = first; j < joint; ++j) {
                    interval.total += value(params, offsets::length(j));
                    interval.minimum.push_back(leastLength(j));
                }
                if (joint - first > 1) {
                    // Only the segments the fit places have its bounds.
                    for (int j = first; j < joint; ++j) {
                        const double minimum = interval.minimum[std::size_t(j - first)];
                        if (value(params, offsets::length(j)) < minimum)
                            m_violations.push_back({ offsets::length(j),
                                value(params, offsets::length(j)), minimum, infinity });
                    }
                    const double free = freeLength(interval, -1);
                    if (free < 0)
                        throw FitError(FitError::Kind::TooShort, first, joint - 1);
                    // With the length fitted too, the last interval's total follows L[10]:
                    // L[10] never goes below what keeps every segment at its minimum.
                    if (m_lengthVariable >= 0 && joint == offsets::segments) {
                        Variable &length = m_variables[std::size_t(m_lengthVariable)];
                        length.lo = std::max(length.lo, m_initialLength10 - free);
                    }
                    // The shares of the design as it stands, and the stick breaks that give them.
                    double rest = 1;
                    for (int j = first; j < joint - 1; ++j) {
                        const double share = free > 0
                            ? (value(params, offsets::length(j))
                                  - interval.minimum[std::size_t(j - first)])
                                / free
                            : 1.0 / (joint - first);
                        const double t = rest > 1e-12 ? std::clamp(share / rest, 0.0, 1.0) : 0.0;
                        m_variables.push_back({ 0, 1, t });
                        m_offsets.push_back(noField);
                        rest *= 1 - t;
                    }
                    m_intervals.push_back(std::move(interval));
                }
                first = joint;
            }
        }
    }

    std::size_t size() const { return m_variables.size(); }
    // The fields of the instrument as it stands that are outside their bounds.
    const std::vector<BoundViolation> &violations() const { return m_violations; }
    const std::vector<Variable> &variables() const { return m_variables; }

    // The instrument for the variables u (each 0..1); the fields with full precision, or with
    // the two decimals they are written with.
    const Instrument &at(const std::vector<double> &u, bool written)
    {
        auto real = [&](std::size_t i) {
            const Variable &v = m_variables[i];
            return v.lo + std::clamp(u[i], 0.0, 1.0) * (v.hi - v.lo);
        };
        auto text = [&](double v) {
            if (written)
                return formatFixed2(v); // as the fields are written
            char buffer[64];
            return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
        };
        for (std::size_t i = 0; i < m_variables.size(); ++i) {
            if (m_offsets[i] < offsets::first)
                continue;
            double v = real(i);
            if (written) {
                // Two decimals that stay inside the bounds when any do.
                const Variable &bounds = m_variables[i];
                const double low = std::ceil(bounds.lo * 100) / 100;
                const double high = std::floor(bounds.hi * 100) / 100;
                if (low <= high)
                    v = std::clamp(std::round(v * 100) / 100, low, high);
            }
            m_instrument.setText(m_offsets[i], text(v));
        }
        const double length10 = m_lengthVariable >= 0 ? real(std::size_t(m_lengthVariable)) : -1;
        for (const Interval &interval : m_intervals) {
            const double free = freeLength(interval, length10);
            const int n = interval.last - interval.first + 1;
            // Written, the joints are whole hundredths of a millimetre, each rounded within
            // what keeps every segment at or above its minimum (rounded up) and the lengths
            // adding up to the interval's total (rounded).
            std::vector<long long> minimum(std::size_t(n), 0), tail(std::size_t(n) + 1, 0);
            for (int j = n - 1; j >= 0; --j) {
                minimum[std::size_t(j)]
                    = std::llround(std::ceil(interval.minimum[std::size_t(j)] * 100));
                tail[std::size_t(j)] = tail[std::size_t(j) + 1] + minimum[std::size_t(j)];
            }
            double total = 0;
            for (double m : interval.minimum)
                total += m;
            const long long totalH = std::llround((total + free) * 100);
            double rest = 1, position = 0;
            long long previousH = 0;
            double previous = 0;
            for (int j = 0; j < n; ++j) {
                const double t
                    = j + 1 < n ? std::clamp(u[std::size_t(interval.variable + j)], 0.0, 1.0) : 1.0;
                const double share = rest * t;
                rest -= share;
                position += interval.minimum[std::size_t(j)] + free * share;
                if (!written) {
                    m_instrument.setText(
                        offsets::length(interval.first + j), text(position - previous));
                    previous = position;
                    continue;
                }
                long long endH = j + 1 < n ? std::llround(position * 100) : totalH;
                const long long low = previousH + minimum[std::size_t(j)];
                const long long high = totalH - tail[std::size_t(j) + 1];
                if (low <= high)
                    endH = std::clamp(endH, low, high);
                m_instrument.setText(offsets::length(interval.first + j),
                    formatFixed2(double(endH - previousH) / 100));
                previousH = endH;
            }
        }
        return m_instrument;
    }

    // The fields the fit sets, as they are written.
    std::vector<std::pair<int, std::string>> changes(const std::vector<double> &u)
    {
        const Instrument &design = at(u, true);
        std::vector<std::pair<int, std::string>> list;
        for (std::size_t i = 0; i < m_variables.size(); ++i)
            if (m_offsets[i] >= offsets::first)
                list.emplace_back(m_offsets[i], design.text(m_offsets[i]));
        for (const Interval &interval : m_intervals)
            for (int j = interval.first; j <= interval.last; ++j)
                list.emplace_back(offsets::length(j), design.text(offsets::length(j)));
        std::sort(list.begin(), list.end());
        list.erase(std::unique(list.begin(), list.end()), list.end());
        return list;
    }

    std::vector<double> start() const
    {
        std::vector<double> u;
        for (const Variable &v : m_variables)
            u.push_back(v.hi > v.lo ? std::clamp((v.start - v.lo) / (v.hi - v.lo), 0.0, 1.0) : 0);
        return u;
    }

private:
    void add(int offset, double lo, double hi)
    {
        const double start = value(m_instrument, offset);
        m_variables.push_back({ lo, hi, start });
        m_offsets.push_back(offset);
        if (!(start >= lo && start <= hi))
            m_violations.push_back({ offset, start, lo, hi });
    }

    // What the interval has beyond its minimum lengths; the last interval follows L[10] when
    // the length is fitted.
    double freeLength(const Interval &interval, double length10) const
    {
        double total = interval.total;
        if (length10 >= 0 && interval.last == offsets::segments - 1)
            total += length10 - m_initialLength10;
        double minimum = 0;
        for (double m : interval.minimum)
            minimum += m;
        return total - minimum;
    }

    Instrument m_instrument;
    std::vector<Variable> m_variables;
    static constexpr int noField = offsets::first - 1; // a stick break has no field of its own
    std::vector<int> m_offsets; // the field of each variable
    std::vector<Interval> m_intervals;
    int m_lengthVariable = -1;
    double m_initialLength10; // L[10] before the fit
    std::vector<BoundViolation> m_violations;
    static constexpr double infinity = std::numeric_limits<double>::infinity();
};

// The deviations in cents of the rows with a target; a row that does not compute counts as
// far off.
struct Evaluation
{
    std::vector<double> cents; // per row with a target
    std::optional<FaultKind> fault; // of the first row that faulted
    double objective = 0;
    FitQuality quality;
};

constexpr double farOff = 1e4; // cents: a design whose row does not compute

Evaluation evaluate(const ParameterSet &design, const TuningTable &targets, ModelOptions options,
    const model::ThreadFactory &factory)
{
    Evaluation e;
    const std::vector<RowResult> rows
        = computeTable(design, targets, options, 2, nullptr, 1, factory);
    double squares = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowResult &r = rows[i];
        if (!r.fault.empty() && !e.fault)
            e.fault = r.faultKind;
        const double cents = r.deviation.value_or(farOff); // or no F1 in the sweep's range
        e.cents.push_back(cents);
        e.objective += targets.rows[i].weight * cents * cents;
        squares += cents * cents;
        e.quality.worst = std::max(e.quality.worst, std::fabs(cents));
    }
    e.quality.rms = rows.empty() ? 0 : std::sqrt(squares / double(rows.size()));
    return e;
}

const char *resultText(nlopt::result result)
{
    switch (result) {
    case nlopt::SUCCESS:
        return "converged";
    case nlopt::STOPVAL_REACHED:
        return "every row on its target";
    case nlopt::FTOL_REACHED:
    case nlopt::XTOL_REACHED:
        return "no further improvement";
    case nlopt::MAXEVAL_REACHED:
        return "evaluation limit reached";
    case nlopt::MAXTIME_REACHED:
        return "time limit reached";
    case nlopt::FORCED_STOP:
        return "cancelled";
    default:
        return "stopped";
    }
}

} // namespace

bool parseFitGroups(std::string_view text, FitGroups &groups, std::string &reason)
{
    groups = {};
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        if (item == "positions")
            groups.positions = true;
        else if (item == "diameters")
            groups.diameters = true;
        else if (item == "length")
            groups.length = true;
        else if (item == "reed")
            groups.reed = true;
        else {
            reason = "\"" + std::string(item)
                + "\" is not a group: positions, diameters, length or reed";
            return false;
        }
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    if (!groups.any()) {
        reason = "no group to fit: positions, diameters, length or reed";
        return false;
    }
    return true;
}

FitResult fit(const ParameterSet &params, const TuningTable &table, const FitSettings &settings,
    ModelOptions options, const std::function<void(const FitProgress &)> &progress,
    const std::atomic<bool> *cancel)
{
    TuningTable targets = table;
    targets.rows.clear();
    std::vector<int> rowIndex;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        TableProblem reason;
        const TuningRow &row = table.rows[i];
        if (row.weight > 0 && parseFingering(row.fingering, reason)
            && targetFrequency(row.target, table, reason)) {
            targets.rows.push_back(row);
            rowIndex.push_back(int(i));
        }
    }
    if (targets.rows.empty())
        throw FitError(FitError::Kind::NoTargets);
    if (!settings.groups.any())
        throw FitError(FitError::Kind::NoGroups);

    Design design(params, settings);
    if (design.size() == 0)
        throw FitError(FitError::Kind::NothingToVary);
    FitResult result;
    if (!design.violations().empty()) {
        if (!settings.bringInside)
            throw FitError(design.violations());
        result.broughtInside = true;
    }

    // The start: the instrument as it stands, or the design inside the bounds nearest to it.
    const Evaluation before = result.broughtInside
        ? evaluate(design.at(design.start(), false), targets, options, settings.threadFactory)
        : evaluate(params, targets, options, settings.threadFactory);
    if (before.fault)
        throw FloatFault(*before.fault);
    result.before = before.quality;

    const std::size_t n = design.size();
    nlopt::opt opt(n >= 2 ? nlopt::LN_BOBYQA : nlopt::LN_SBPLX, unsigned(n));
    opt.set_lower_bounds(std::vector<double>(n, 0.0));
    opt.set_upper_bounds(std::vector<double>(n, 1.0));
    opt.set_maxeval(settings.maxEvaluations);
    opt.set_xtol_rel(1e-7);
    opt.set_ftol_abs(1e-8);
    opt.set_initial_step(0.02);
    double totalWeight = 0;
    for (const TuningRow &row : targets.rows)
        totalWeight += row.weight;
    opt.set_stopval(totalWeight * 1e-6); // every row within a thousandth of a cent
    double bestWorst = before.quality.worst;
    struct Context
    {
        Design &design;
        const TuningTable &targets;
        ModelOptions options;
        const model::ThreadFactory &factory;
        const std::function<void(const FitProgress &)> &progress;
        const std::atomic<bool> *cancel;
        nlopt::opt &opt;
        int evaluations;
        double best;
        double &bestWorst;
    } context { design, targets, options, settings.threadFactory, progress, cancel, opt, 0,
        std::numeric_limits<double>::max(), bestWorst };
    opt.set_min_objective(
        [](const std::vector<double> &u, std::vector<double> &, void *data) {
            auto &c = *static_cast<Context *>(data);
            if (c.cancel && c.cancel->load())
                c.opt.force_stop();
            const Evaluation e = evaluate(c.design.at(u, false), c.targets, c.options, c.factory);
            ++c.evaluations;
            if (e.objective < c.best) {
                c.best = e.objective;
                c.bestWorst = e.quality.worst;
            }
            if (c.progress)
                c.progress({ c.evaluations, c.bestWorst });
            return e.objective;
        },
        &context);

    std::vector<double> u = design.start();
    double objective = 0;
    nlopt::result code;
    try {
        code = opt.optimize(u, objective);
    } catch (const nlopt::forced_stop &) {
        code = nlopt::FORCED_STOP;
    } catch (const nlopt::roundoff_limited &) {
        code = nlopt::XTOL_REACHED; // as near as the arithmetic allows: u is the best found
    }
    result.evaluations = context.evaluations;
    result.stop = resultText(code);
    if (code == nlopt::FORCED_STOP || (cancel && cancel->load())) {
        result.cancelled = true;
        result.stop = resultText(nlopt::FORCED_STOP);
        result.after = result.before;
        return result;
    }
    // What the table will show: the design with its fields as written; never worse than the
    // start.
    result.changes = design.changes(u);
    const Evaluation after = evaluate(design.at(u, true), targets, options, settings.threadFactory);
    result.after = after.quality;
    if (!(after.objective <= before.objective)) {
        result.worse = true;
        result.changes.clear();
    }
    for (std::size_t i = 0; i < after.cents.size(); ++i)
        if (std::fabs(after.cents[i]) > settings.offCents)
            result.rowsOff.emplace_back(rowIndex[i], after.cents[i]);
    return result;
}

std::size_t fitVariableCount(const ParameterSet &params, const FitSettings &settings)
{
    return Design(params, settings).size();
}

std::vector<std::pair<int, std::string>> fitDesign(
    const ParameterSet &params, const FitSettings &settings, const std::vector<double> &u)
{
    Design design(params, settings);
    if (u.size() != design.size())
        throw std::invalid_argument("fitDesign: one value per variable");
    return design.changes(u);
}

} // namespace ovrin
