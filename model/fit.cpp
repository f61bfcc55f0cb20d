#include "model/fit.h"

#include "model/fault.h"
#include "model/number.h"
#include "model/sensitivity.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>
#include <nlopt.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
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
    case FitError::Kind::TooLong:
        return "segments L[" + std::to_string(first) + "]..L[" + std::to_string(last)
            + "] are longer than the largest spacing of the holes between them allows";
    case FitError::Kind::OutOfBounds:
        return "the instrument is outside the bounds of the fit";
    case FitError::Kind::NoDrill:
        return "hole " + std::to_string(last) + " has no drill within its bounds";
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
              { bounds.maxReed, &reedRange }, { bounds.maxLengthFactor, &factorRange },
              { bounds.boreTolerance, &boreToleranceRange }, { bounds.taperMax, &taperRange },
              { bounds.ventMin, &holeRange }, { bounds.ventMax, &holeRange } };
    for (const auto &[value, range] : checks)
        if (!(value >= range->low && value <= range->high))
            return range;
    if (bounds.ventMax < bounds.ventMin)
        return &holeRange;
    // 0 leaves them as they always were.
    if (bounds.maxHole != 0
        && !(bounds.maxHole >= holeRange.low && bounds.maxHole <= holeRange.high))
        return &holeRange;
    if (!(bounds.minSpacing >= 0 && bounds.minSpacing <= segmentRange.high))
        return &segmentRange;
    if (bounds.maxSpacing != 0
        && !(bounds.maxSpacing >= spacingRange.low && bounds.maxSpacing <= spacingRange.high
            && bounds.maxSpacing >= bounds.minSpacing))
        return &spacingRange;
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

// The hole positions between two fixed joints: lengths l_j from a_j to b_j that add up to the
// interval's total T, placed one after the other. Each takes t_j (0..1) of the room it has
// given the ones still to come:
//   lo_j = max(a_j, R - sum_{k>j} b_k),  hi_j = min(b_j, R - sum_{k>j} a_k),
//   l_j = lo_j + t_j (hi_j - lo_j),  R -= l_j,
// with R the total not yet placed and the last length what remains. Every t in [0, 1]^(n-1)
// gives lengths within their bounds that add up, whenever sum a <= T <= sum b. Without upper
// bounds (b = infinity) this is breaking a stick: each segment takes t_j of the free length
// still left.
struct Interval
{
    int first, last; // segments first..last (L[first]..L[last])
    double total; // their sum before the fit
    std::vector<double> minimum, maximum; // per segment (maximum infinite where none)
    int variable; // index of t0
};

// The interval's lengths for the breaks t (n - 1 of them, from `t`) and the total `total`.
// `lengths` receives n values.
void placeLengths(
    const Interval &interval, double total, const double *t, std::vector<double> &lengths)
{
    const std::size_t n = interval.minimum.size();
    lengths.resize(n);
    // The sums over the segments after j; an infinite maximum is counted apart, so that taking
    // one off the sum never meets infinity minus infinity.
    double minAfter = 0, maxAfter = 0;
    int unboundedAfter = 0;
    for (std::size_t j = 1; j < n; ++j) {
        minAfter += interval.minimum[j];
        if (std::isinf(interval.maximum[j]))
            ++unboundedAfter;
        else
            maxAfter += interval.maximum[j];
    }
    double rest = total;
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const double lo = unboundedAfter > 0 ? interval.minimum[j]
                                             : std::max(interval.minimum[j], rest - maxAfter);
        const double hi = std::max(lo, std::min(interval.maximum[j], rest - minAfter));
        lengths[j] = lo + std::clamp(t[j], 0.0, 1.0) * (hi - lo);
        rest -= lengths[j];
        minAfter -= interval.minimum[j + 1];
        if (std::isinf(interval.maximum[j + 1]))
            --unboundedAfter;
        else
            maxAfter -= interval.maximum[j + 1];
    }
    lengths[n - 1] = rest;
}

// The break t of each length placed by placeLengths, for lengths as they stand: the inverse of
// placeLengths where the lengths are within their bounds, the nearest breaks otherwise.
std::vector<double> breaksOf(const Interval &interval, const std::vector<double> &lengths)
{
    const std::size_t n = interval.minimum.size();
    std::vector<double> t(n - 1, 0.0), placed;
    for (std::size_t j = 0; j + 1 < n; ++j) {
        // The room of length j, given those before it as placed: hi where t = 1, lo where 0.
        t[j] = 0;
        placeLengths(interval, interval.total, t.data(), placed);
        const double lo = placed[j];
        t[j] = 1;
        placeLengths(interval, interval.total, t.data(), placed);
        const double hi = placed[j];
        t[j] = hi > lo ? std::clamp((lengths[j] - lo) / (hi - lo), 0.0, 1.0) : 0.0;
    }
    return t;
}

// The bounds a maker's settings put on the fields of an instrument: which holes exist and are
// drilled already, how large a hole may be, and how long each segment between joints.
class Bounds
{
public:
    Bounds(const ParameterSet &params, const FitSettings &settings)
        : m_params(params)
        , m_groups(settings.groups)
        , m_bounds(settings.bounds)
    {
    }

    bool present(int k) const
    {
        return m_params.holeState(offsets::holeState(k)) != HoleState::None;
    }
    bool locked(int k) const { return m_bounds.locked[std::size_t(k)]; }
    // The largest diameter hole k may take when the diameters vary: the bore's at its joint, or
    // the maker's largest hole when that is smaller.
    double largestHole(int k) const
    {
        // With the bore fitted too, the least the bore at its joint may become.
        const double bore = value(m_params, offsets::diameter(k + 1)) - boreTolerance(k + 1);
        if (m_bounds.vents[std::size_t(k)])
            return std::min(bore, m_bounds.ventMax);
        return m_bounds.maxHole > 0 ? std::min(bore, m_bounds.maxHole) : bore;
    }
    // How far the bore's diameter at joint j (1..11) may move when the bore is fitted: the
    // tolerance, and so little less where a segment beside it would pass its greatest taper
    // (see Design::addBore); 0 when the bore is not fitted, and at joint 0, the reed's.
    double boreTolerance(int j) const
    {
        if (!m_groups.bore || j < 1 || j >= offsets::joints)
            return 0;
        const double tanMax = std::tan(m_bounds.taperMax * std::numbers::pi / 180);
        // A segment's room to taper further, at the least length the fit may give it (not
        // counting the holes beside it, which only make it longer), shared by its two ends.
        const auto room = [&](int segment) {
            const double length = value(m_params, offsets::length(segment));
            const auto spacing = spacingShare(segment);
            const bool moves
                = m_groups.positions || (m_groups.length && segment == offsets::segments - 1);
            const double least = moves
                ? std::min(length, std::max(m_bounds.minSegment, spacing ? spacing->first : 0.0))
                : length;
            const double step = std::fabs(value(m_params, offsets::diameter(segment + 1))
                - value(m_params, offsets::diameter(segment)));
            return std::max(0.0, 2 * least * tanMax - step);
        };
        double tolerance = std::min(m_bounds.boreTolerance, room(j - 1) / 2);
        if (j < offsets::segments)
            tolerance = std::min(tolerance, room(j) / 2);
        return tolerance;
    }
    // The least: a finger hole's bound, or a vent's.
    double smallestHole(int k) const
    {
        return m_bounds.vents[std::size_t(k)] ? m_bounds.ventMin : m_bounds.minHole;
    }
    // The largest diameter a hole at joint j may take: its own, or its upper bound when the
    // diameters vary too. 0 where the joint has no hole.
    double holeAt(int joint) const
    {
        if (joint < 1 || joint > offsets::holes || !present(joint - 1))
            return 0.0;
        // On a built instrument the holes are as they are: a size a hole might be enlarged to
        // bounds no segment the maker cannot lengthen.
        return m_groups.diameters && !locked(joint - 1) && !m_bounds.onlyRemove
            ? largestHole(joint - 1)
            : value(m_params, offsets::holeDiameter(joint - 1));
    }
    // The spacing of the fingers holds between neighbouring holes that exist: segment j (joint
    // j to j + 1) lies between the nearest holes on either side, past any absent ones. Its
    // share of the spacing: all of it between two neighbouring joints; across absent holes,
    // whose joints stay where they are, the segments beside the two holes share what the fixed
    // ones between them leave, in the proportion they have at the start (a locked hole's
    // segment is fixed too), so that the sum holds by construction.
    std::optional<std::pair<double, double>> spacingShare(int j) const
    {
        int left = j, right = j + 1; // joints: hole k sits at joint k + 1
        while (left >= 1 && left <= offsets::holes && !present(left - 1))
            --left;
        while (right <= offsets::holes && !present(right - 1))
            ++right;
        if (left < 1 || right > offsets::holes)
            return std::nullopt; // no hole on one side
        if (right - left == 1)
            return std::make_pair(m_bounds.minSpacing, m_bounds.maxSpacing);
        if (j != left && j != right - 1)
            return std::nullopt; // between absent joints: it does not move
        const double first = value(m_params, offsets::length(left));
        const double last = value(m_params, offsets::length(right - 1));
        const bool firstMoves = !locked(left - 1), lastMoves = !locked(right - 1);
        double fixed = 0;
        for (int i = left; i < right; ++i)
            if ((i != left || !firstMoves) && (i != right - 1 || !lastMoves))
                fixed += value(m_params, offsets::length(i));
        const double share = firstMoves && lastMoves
            ? (first + last > 0 ? (j == left ? first : last) / (first + last) : 0.5)
            : 1.0;
        const double least = std::max(0.0, m_bounds.minSpacing - fixed) * share;
        const double most
            = m_bounds.maxSpacing > 0 ? std::max(0.0, m_bounds.maxSpacing - fixed) * share : 0.0;
        return std::make_pair(least, most);
    }
    // The least and greatest length of segment j: the bound, the holes at its ends, and its
    // share of the spacing of the fingers.
    double leastLength(int j) const
    {
        const auto spacing = spacingShare(j);
        return std::max(
            { m_bounds.minSegment, holeAt(j), holeAt(j + 1), spacing ? spacing->first : 0.0 });
    }
    double greatestLength(int j) const
    {
        const auto spacing = spacingShare(j);
        return spacing && m_bounds.maxSpacing > 0 ? spacing->second
                                                  : std::numeric_limits<double>::infinity();
    }

private:
    const ParameterSet &m_params;
    const FitGroups &m_groups;
    const FitBounds &m_bounds;
};

class Design
{
public:
    Design(const ParameterSet &params, const FitSettings &settings)
        : m_instrument(Instrument::copyOf(params))
        , m_initialLength10(value(params, offsets::length(10)))
    {
        const FitGroups &groups = settings.groups;
        const Bounds bounds(params, settings);
        if (groups.reed)
            add(offsets::reedLength, 0, settings.bounds.maxReed);
        // The speed of sound of air from 0 to 60 °C and dry to saturated, with room to spare
        // for a bore's air warmed and moistened by the player's breath, m/s.
        if (groups.speed)
            add(offsets::speedOfSound, 300, 400);
        if (groups.diameters)
            addDiameters(params, settings.bounds, bounds);
        if (groups.length)
            addLength(params, settings.bounds, bounds);
        if (groups.positions)
            addPositions(params, bounds);
        if (groups.bore)
            addBore(params, bounds);
    }

    // The bore's diameters at joints 1..11: the registers' alignment is the resonator's
    // geometry more than its holes' (Debut, Kergomard & Laloë, "Analysis and optimisation of the
    // tuning of the twelfths for a clarinet resonator", Applied Acoustics 66, 2005; Nederveen,
    // Acoustical Aspects of Woodwind Instruments, 1998, on the bore's perturbations), so rows of
    // both registers pull on them in the same least squares. Each within the tolerance of its
    // own, and so little further where a segment's taper would pass its greatest half-angle: every
    // segment keeps |D[j+1] − D[j]| ≤ 2·L·tan(taperMax) for any two diameters in their ranges, its
    // length the least the fit may give it. A segment already steeper keeps its diameters.
    void addBore(const ParameterSet &params, const Bounds &holes)
    {
        for (int j = 1; j < offsets::joints; ++j) {
            const double tolerance = holes.boreTolerance(j);
            const double d = value(params, offsets::diameter(j));
            // A bore of no width is none to build, nor one narrower than a hole at its joint
            // that the fit does not size.
            double lo = std::max(d - tolerance, 0.1);
            if (j <= offsets::holes && holes.present(j - 1))
                lo = std::max(lo, std::min(d, value(params, offsets::holeDiameter(j - 1))));
            if (tolerance > 0 && d + tolerance > lo)
                add(offsets::diameter(j), lo, d + tolerance);
        }
    }

    // The diameters of the holes that exist and are not drilled yet, within their bounds.
    void addDiameters(const ParameterSet &params, const FitBounds &bounds, const Bounds &holes)
    {
        for (int k = 0; k < offsets::holes; ++k) {
            const double hi = holes.largestHole(k);
            // On a built instrument a hole can only be enlarged.
            const double lo = bounds.onlyRemove
                ? std::max(holes.smallestHole(k), value(params, offsets::holeDiameter(k)))
                : holes.smallestHole(k);
            if (holes.present(k) && !holes.locked(k) && hi > lo)
                add(offsets::holeDiameter(k), lo, hi);
        }
    }

    // L[10], the bottom: from the least length to the factor's (or, built, its own) length.
    void addLength(const ParameterSet &params, const FitBounds &bounds, const Bounds &holes)
    {
        const double length10 = value(params, offsets::length(10));
        // A built bottom already shorter than the least length stays possible: it can only be
        // shortened, and a bound it cannot meet would refuse the whole finishing.
        const double lo
            = bounds.onlyRemove ? std::min(holes.leastLength(10), length10) : holes.leastLength(10);
        // On a built instrument the bottom can only be shortened.
        add(offsets::length(10), lo,
            bounds.onlyRemove ? std::max(lo, length10)
                              : std::max(lo, bounds.maxLengthFactor * length10));
        m_lengthVariable = int(m_variables.size()) - 1;
    }

    // The places of the holes that move, as breaks of the intervals between the fixed ones.
    void addPositions(const ParameterSet &params, const Bounds &holes)
    {
        int first = 0;
        for (int joint = 1; joint <= offsets::segments; ++joint) {
            // A hole that is absent or drilled already does not move.
            const bool fixed = joint == offsets::segments || !holes.present(joint - 1)
                || holes.locked(joint - 1);
            if (!fixed)
                continue;
            Interval interval { first, joint - 1, 0, {}, {}, int(m_variables.size()) };
            std::vector<double> lengths;
            for (int j = first; j < joint; ++j) {
                lengths.push_back(value(params, offsets::length(j)));
                interval.total += lengths.back();
                interval.minimum.push_back(holes.leastLength(j));
                interval.maximum.push_back(holes.greatestLength(j));
            }
            if (joint - first > 1) {
                // Only the segments the fit places have its bounds.
                double most = 0;
                for (int j = first; j < joint; ++j) {
                    const std::size_t i = std::size_t(j - first);
                    const double length = lengths[i];
                    if (length < interval.minimum[i] || length > interval.maximum[i])
                        m_violations.push_back({ offsets::length(j), length, interval.minimum[i],
                            interval.maximum[i] });
                    if (interval.minimum[i] > interval.maximum[i])
                        throw FitError(FitError::Kind::TooLong, first, joint - 1);
                    most += interval.maximum[i];
                }
                const double free = freeLength(interval, -1);
                if (free < 0)
                    throw FitError(FitError::Kind::TooShort, first, joint - 1);
                if (interval.total > most)
                    throw FitError(FitError::Kind::TooLong, first, joint - 1);
                // With the length fitted too, the last interval's total follows L[10]:
                // L[10] never goes below what keeps every segment at its minimum.
                if (m_lengthVariable >= 0 && joint == offsets::segments) {
                    Variable &length = m_variables[std::size_t(m_lengthVariable)];
                    length.lo = std::max(length.lo, m_initialLength10 - free);
                }
                // The breaks that give the design as it stands.
                for (const double t : breaksOf(interval, lengths)) {
                    m_variables.push_back({ 0, 1, t });
                    m_offsets.push_back(noField);
                }
                m_intervals.push_back(std::move(interval));
            }
            first = joint;
        }
    }

    std::size_t size() const { return m_variables.size(); }
    // The fields of the instrument as it stands that are outside their bounds.
    const std::vector<BoundViolation> &violations() const { return m_violations; }
    const std::vector<Variable> &variables() const { return m_variables; }
    // The field of variable i; below offsets::first for a break between hole positions.
    int offset(std::size_t i) const { return m_offsets[i]; }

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
            const double total = totalOf(interval, length10);
            placeLengths(interval, total, u.data() + interval.variable, m_lengths);
            const std::size_t n = m_lengths.size();
            if (!written) {
                for (std::size_t j = 0; j < n; ++j)
                    m_instrument.setText(
                        offsets::length(interval.first + int(j)), text(m_lengths[j]));
                continue;
            }
            // Written, the joints are whole hundredths of a millimetre, each rounded within
            // what keeps every segment within its bounds (rounded inwards) and the lengths
            // adding up to the interval's total (rounded).
            constexpr long long unbounded = std::numeric_limits<long long>::max() / 4;
            std::vector<long long> least(n), most(n), leastAfter(n + 1, 0), mostAfter(n + 1, 0);
            for (std::size_t j = n; j-- > 0;) {
                least[j] = std::llround(std::ceil(interval.minimum[j] * 100));
                most[j] = std::isinf(interval.maximum[j])
                    ? unbounded
                    : std::llround(std::floor(interval.maximum[j] * 100));
                leastAfter[j] = leastAfter[j + 1] + least[j];
                mostAfter[j] = std::min(unbounded, mostAfter[j + 1] + most[j]);
            }
            const long long totalH = std::llround(total * 100);
            long long previousH = 0;
            double position = 0;
            for (std::size_t j = 0; j < n; ++j) {
                position += m_lengths[j];
                long long endH = j + 1 < n ? std::llround(position * 100) : totalH;
                const long long low = std::max(previousH + least[j], totalH - mostAfter[j + 1]);
                const long long high = std::min(previousH + most[j], totalH - leastAfter[j + 1]);
                if (low <= high)
                    endH = std::clamp(endH, low, high);
                m_instrument.setText(offsets::length(interval.first + int(j)),
                    formatFixed2(double(endH - previousH) / 100));
                previousH = endH;
            }
        }
        return m_instrument;
    }

    // The fields of a design that stand at a bound of their own or near it.
    std::vector<BoundViolation> atBounds(const ParameterSet &design) const
    {
        std::vector<BoundViolation> list;
        // Near a bound: within 1 % of the range from it (of the bound itself where there is no
        // upper one), or half a written hundredth.
        const auto check = [&](int offset, double low, double high) {
            const double v = value(design, offset);
            const double near
                = std::max(0.005, 0.01 * (std::isfinite(high) ? high - low : std::fabs(low)));
            if (std::fabs(v - low) <= near || std::fabs(v - high) <= near)
                list.push_back({ offset, v, low, high });
        };
        for (std::size_t i = 0; i < m_variables.size(); ++i)
            if (m_offsets[i] >= offsets::first)
                check(m_offsets[i], m_variables[i].lo, m_variables[i].hi);
        for (const Interval &interval : m_intervals)
            for (int j = interval.first; j <= interval.last; ++j)
                check(offsets::length(j), interval.minimum[std::size_t(j - interval.first)],
                    interval.maximum[std::size_t(j - interval.first)]);
        std::sort(list.begin(), list.end(),
            [](const BoundViolation &a, const BoundViolation &b) { return a.offset < b.offset; });
        return list;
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

    // The written design's neighbours a hundredth of a millimetre away: each field the fit sets
    // on its own one hundredth up or down, and each joint between two segments of an interval
    // moved by one (the segment above longer, the one below shorter, or back), which keeps the
    // interval's total. Hole diameters are left out when `diameters` is false (drilled).
    struct Move
    {
        int offset, paired; // paired: the field that moves the other way, or noField
    };
    std::vector<Move> roundingMoves(bool diameters) const
    {
        std::vector<Move> moves;
        for (std::size_t i = 0; i < m_variables.size(); ++i)
            if (m_offsets[i] >= offsets::first
                && (diameters || fieldInfo(m_offsets[i]).kind != FieldKind::HoleDiameter))
                moves.push_back({ m_offsets[i], noField });
        for (const Interval &interval : m_intervals)
            for (int j = interval.first; j < interval.last; ++j)
                moves.push_back({ offsets::length(j), offsets::length(j + 1) });
        return moves;
    }
    static constexpr int none() { return noField; }

    // Whether the fields of a move stand within the fit's bounds in `design`.
    bool withinBounds(const ParameterSet &design, const Move &move) const
    {
        constexpr double slack = 1e-9;
        const auto within = [&](int offset) {
            const double v = value(design, offset);
            for (std::size_t i = 0; i < m_variables.size(); ++i)
                if (m_offsets[i] == offset
                    && !(v >= m_variables[i].lo - slack && v <= m_variables[i].hi + slack))
                    return false;
            for (const Interval &interval : m_intervals)
                if (offset >= offsets::length(interval.first)
                    && offset <= offsets::length(interval.last) && offset % 5 == 0) {
                    const std::size_t j = std::size_t(offset / 5 - interval.first);
                    if (!(v >= interval.minimum[j] - slack && v <= interval.maximum[j] + slack))
                        return false;
                }
            return true;
        };
        return within(move.offset) && (move.paired == noField || within(move.paired));
    }

    // The joints whose diameters `design` moves from where the fit started, the most moved
    // first (joint j, mm).
    std::vector<std::pair<int, double>> boreMoves(const ParameterSet &design) const
    {
        std::vector<std::pair<int, double>> moves;
        for (std::size_t i = 0; i < m_variables.size(); ++i)
            if (m_offsets[i] >= offsets::first
                && fieldInfo(m_offsets[i]).kind == FieldKind::Diameter) {
                const double by = value(design, m_offsets[i]) - m_variables[i].start;
                // D[j] for j ≥ 1 stands at 5(j − 1) + 1.
                if (std::fabs(by) >= 0.005)
                    moves.emplace_back((m_offsets[i] - 1) / 5 + 1, by);
            }
        std::stable_sort(moves.begin(), moves.end(),
            [](const auto &a, const auto &b) { return std::fabs(a.second) > std::fabs(b.second); });
        return moves;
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

    // The interval's total: as before the fit, but for the last interval when the length is
    // fitted, which follows L[10].
    double totalOf(const Interval &interval, double length10) const
    {
        return length10 >= 0 && interval.last == offsets::segments - 1
            ? interval.total + length10 - m_initialLength10
            : interval.total;
    }

    // What the interval has beyond its minimum lengths.
    double freeLength(const Interval &interval, double length10) const
    {
        double minimum = 0;
        for (double m : interval.minimum)
            minimum += m;
        return totalOf(interval, length10) - minimum;
    }

    Instrument m_instrument;
    std::vector<Variable> m_variables;
    static constexpr int noField = offsets::first - 1; // a stick break has no field of its own
    std::vector<int> m_offsets; // the field of each variable
    std::vector<Interval> m_intervals;
    std::vector<double> m_lengths; // an interval's lengths, placed anew at each evaluation
    int m_lengthVariable = -1;
    double m_initialLength10; // L[10] before the fit
    std::vector<BoundViolation> m_violations;
};

// The deviations in cents of the rows with a target; a row that does not compute counts as
// far off.
struct Evaluation
{
    std::vector<double> cents; // per row with a target
    std::optional<FaultKind> fault; // of the first row that faulted
    double objective = 0;
    FitQuality quality;

    // A row's deviation, of its weight in the objective, and its fault if it has one.
    void add(double rowCents, double weight, std::optional<FaultKind> rowFault)
    {
        if (rowFault && !fault)
            fault = rowFault;
        cents.push_back(rowCents);
        objective += weight * rowCents * rowCents;
        squares += rowCents * rowCents;
        quality.worst = std::max(quality.worst, std::fabs(rowCents));
        quality.rms = std::sqrt(squares / double(cents.size()));
    }

private:
    double squares = 0;
};

constexpr double farOff = 1e4; // cents: a design whose row does not compute

Evaluation evaluate(const ParameterSet &design, const TuningTable &targets, ModelOptions options,
    const model::ThreadFactory &factory)
{
    Evaluation e;
    const std::vector<RowResult> rows
        = computeTable(design, targets, options, 2, nullptr, 1, factory);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowResult &r = rows[i];
        // A row without F1 in the sweep's range is far off too.
        e.add(r.deviation.value_or(farOff), targets.rows[i].weight,
            r.fault.empty() ? std::nullopt : std::optional(r.faultKind));
    }
    return e;
}

// The search's evaluations: each row's F1 tracked (trackFirstResonance) from where it was for
// the best design so far instead of swept from the bottom of the plot, which is what most of a
// sweep's columns are spent on. The search tries its designs around the best one, so that is
// where each resonance is near; a far design tried and rejected leaves the hints as they were.
// The rows' fingerings and targets are read once.
class Tracked
{
public:
    Tracked(const TuningTable &targets, ModelOptions options)
        : m_options(options)
    {
        for (const TuningRow &row : targets.rows) {
            TableProblem problem;
            m_rows.push_back({ *parseFingering(row.fingering, problem),
                *targetFrequency(row.target, targets, problem), row.weight, row.resonance });
        }
        m_best.assign(m_rows.size(), -1);
        m_found.resize(m_rows.size());
    }

    Evaluation operator()(const ParameterSet &design)
    {
        Evaluation e;
        double squares = 0;
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            const Row &row = m_rows[i];
            double cents = farOff;
            m_found[i] = m_best[i];
            try {
                const double f1 = trackFirstResonance(
                    design, row.fingering, m_options, m_found[i], row.resonance);
                if (f1 > 0)
                    cents = 1200 * std::log2(f1 / row.targetHz);
            } catch (const FloatFault &fault) {
                m_found[i] = -1;
                if (!e.fault)
                    e.fault = fault.kind();
            }
            e.cents.push_back(cents);
            e.objective += row.weight * cents * cents;
            squares += cents * cents;
            e.quality.worst = std::max(e.quality.worst, std::fabs(cents));
        }
        e.quality.rms = m_rows.empty() ? 0 : std::sqrt(squares / double(m_rows.size()));
        if (e.objective < m_bestObjective) {
            m_bestObjective = e.objective;
            m_best = m_found;
        }
        return e;
    }

    // A new search from elsewhere: the hints of the last one would be far from its designs.
    void restart()
    {
        std::fill(m_best.begin(), m_best.end(), -1);
        m_bestObjective = std::numeric_limits<double>::max();
    }

private:
    struct Row
    {
        Fingering fingering;
        double targetHz, weight;
        int resonance; // the one the row plays
    };
    ModelOptions m_options;
    std::vector<Row> m_rows;
    std::vector<int> m_best, m_found; // each row's F1 column: of the best design, of the last
    double m_bestObjective = std::numeric_limits<double>::max();
};

// How the least-squares stage ended.
enum class LeastSquaresEnd {
    TargetsReached, // the objective at or below its stopping value
    Stalled, // no step reduces it further
    EvaluationLimit,
    Cancelled, // `deviations` gave nothing
};

// The rows' deviations in cents of the design at u, or nothing when the search is to end.
using Deviations = std::function<std::optional<std::vector<double>>(const std::vector<double> &)>;

// Levenberg–Marquardt with a trust region (GSL's nonlinear least squares, with Moré's scaling of
// the variables: J. J. Moré, "The Levenberg–Marquardt algorithm: implementation and theory",
// Lecture Notes in Mathematics 630, 1978) on the residuals √(weight/Σweight)·cents: their
// squares add up to the objective over Σweight, so that scaling every weight changes nothing.
// The Jacobian is by forward differences. The bounds 0 ≤ u ≤ 1 hold by MINUIT's
// transformation u = (1 + sin v)/2 (F. James and M. Roos, Comput. Phys. Commun. 10, 343, 1975).
// Where the targets leave freedom (more variables than rows) the steps are the damped
// least-norm ones, where BOBYQA's quadratic models of the squares stall far from the targets.
LeastSquaresEnd leastSquaresSearch(std::vector<double> &u, const std::vector<double> &weights,
    double stopObjective, int evaluations, const Deviations &deviations)
{
    // The library's errors come back as codes here, never as an abort.
    static const bool quiet = (gsl_set_error_handler_off(), true);
    (void)quiet;
    const std::size_t n = u.size();
    // GSL needs as many residuals as variables: the ones past the rows are zero.
    const std::size_t m = std::max(weights.size(), n);
    double totalWeight = 0;
    for (const double w : weights)
        totalWeight += w;
    struct Problem
    {
        const std::vector<double> &weights;
        double totalWeight, stopObjective;
        int evaluationsLeft;
        const Deviations &deviations;
        std::vector<double> u;
        std::optional<LeastSquaresEnd> end;
    } problem { weights, totalWeight, stopObjective, evaluations, deviations, u, std::nullopt };
    gsl_multifit_nlinear_fdf fdf {};
    fdf.f = [](const gsl_vector *v, void *data, gsl_vector *f) {
        auto &p = *static_cast<Problem *>(data);
        if (p.end)
            return int(GSL_EBADFUNC);
        if (p.evaluationsLeft-- <= 0) {
            p.end = LeastSquaresEnd::EvaluationLimit;
            return int(GSL_EBADFUNC);
        }
        for (std::size_t i = 0; i < p.u.size(); ++i)
            p.u[i] = (1 + std::sin(gsl_vector_get(v, i))) / 2;
        const std::optional<std::vector<double>> cents = p.deviations(p.u);
        if (!cents) {
            p.end = LeastSquaresEnd::Cancelled;
            return int(GSL_EBADFUNC);
        }
        double objective = 0;
        gsl_vector_set_zero(f);
        for (std::size_t i = 0; i < cents->size(); ++i) {
            objective += p.weights[i] * (*cents)[i] * (*cents)[i];
            gsl_vector_set(f, i, std::sqrt(p.weights[i] / p.totalWeight) * (*cents)[i]);
        }
        if (objective <= p.stopObjective) {
            p.end = LeastSquaresEnd::TargetsReached;
            return int(GSL_EBADFUNC); // done: the search ends here
        }
        return int(GSL_SUCCESS);
    };
    fdf.n = m;
    fdf.p = n;
    fdf.params = &problem;
    gsl_multifit_nlinear_parameters parameters = gsl_multifit_nlinear_default_parameters();
    // A forward step of a millionth of v: the resonances are found to a billionth of their
    // frequency (two millionths of a cent), which a smaller step would turn into noise.
    parameters.h_df = 1e-6;
    const std::unique_ptr<gsl_multifit_nlinear_workspace,
        void (*)(gsl_multifit_nlinear_workspace *)>
        workspace(gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &parameters, m, n),
            gsl_multifit_nlinear_free);
    const std::unique_ptr<gsl_vector, void (*)(gsl_vector *)> v(
        gsl_vector_alloc(n), gsl_vector_free);
    if (!workspace || !v)
        throw std::bad_alloc();
    for (std::size_t i = 0; i < n; ++i)
        gsl_vector_set(v.get(), i, std::asin(std::clamp(2 * u[i] - 1, -1.0, 1.0)));
    int status = gsl_multifit_nlinear_init(v.get(), &fdf, workspace.get());
    const auto squares = [&] {
        const double norm = gsl_blas_dnrm2(gsl_multifit_nlinear_residual(workspace.get()));
        return norm * norm;
    };
    // Near a design on the targets each step takes off far more than half of what is left;
    // two steps in a row that do not halve it mean a far start, where BOBYQA does better.
    double previous = status == GSL_SUCCESS ? squares() : 0;
    for (int slow = 0; status == GSL_SUCCESS && slow < 2;) {
        status = gsl_multifit_nlinear_iterate(workspace.get());
        if (status != GSL_SUCCESS)
            break;
        if (const double now = squares(); now < previous) {
            slow = now > previous / 2 ? slow + 1 : 0;
            previous = now;
        }
        int info = 0;
        if (gsl_multifit_nlinear_test(1e-10, 1e-12, 0, &info, workspace.get()) == GSL_SUCCESS)
            break; // converged: the step or the gradient is nil
    }
    return problem.end.value_or(LeastSquaresEnd::Stalled);
}

FitStop stopOf(nlopt::result result)
{
    switch (result) {
    case nlopt::SUCCESS:
        return FitStop::Converged;
    case nlopt::STOPVAL_REACHED:
        return FitStop::TargetsReached;
    case nlopt::FTOL_REACHED:
    case nlopt::XTOL_REACHED:
        return FitStop::NoFurtherImprovement;
    case nlopt::MAXEVAL_REACHED:
        return FitStop::EvaluationLimit;
    case nlopt::MAXTIME_REACHED:
        return FitStop::TimeLimit;
    case nlopt::FORCED_STOP:
        return FitStop::Cancelled;
    default:
        return FitStop::Stopped;
    }
}

} // namespace

std::optional<double> Drills::below(double d, double low, double high) const
{
    std::optional<double> best;
    if (step > 0) {
        // The multiples of the step, to the written hundredth.
        const double drill = std::round(std::floor(d / step + 1e-9) * step * 100) / 100;
        if (drill >= low - 1e-9 && drill <= high + 1e-9)
            best = drill;
        else if (drill > high) {
            const double top = std::round(std::floor(high / step + 1e-9) * step * 100) / 100;
            if (top >= low - 1e-9)
                best = top;
        }
        return best;
    }
    for (const double drill : sizes)
        if (drill <= d + 1e-9 && drill >= low - 1e-9 && drill <= high + 1e-9)
            best = drill;
    return best;
}

std::optional<double> Drills::above(double d, double low, double high) const
{
    if (step > 0) {
        double drill = std::round(std::ceil(d / step - 1e-9) * step * 100) / 100;
        if (drill < low - 1e-9)
            drill = std::round(std::ceil(low / step - 1e-9) * step * 100) / 100;
        if (drill >= low - 1e-9 && drill <= high + 1e-9)
            return drill;
        return std::nullopt;
    }
    for (const double drill : sizes)
        if (drill >= d - 1e-9 && drill >= low - 1e-9 && drill <= high + 1e-9)
            return drill;
    return std::nullopt;
}

bool parseDrills(std::string_view text, Drills &drills, std::string &reason)
{
    drills = {};
    std::vector<double> figures;
    text = trimBlanks(text);
    while (!text.empty()) {
        const std::size_t blank = text.find_first_of(" \t");
        const std::string_view item = text.substr(0, blank);
        const std::optional<double> figure = exactNumber(item);
        if (!figure || !(*figure >= holeRange.low && *figure <= holeRange.high)) {
            reason = "\"" + std::string(item) + "\" is not a drill from 0.1 to 50 mm";
            return false;
        }
        figures.push_back(*figure);
        text
            = blank == std::string_view::npos ? std::string_view() : trimBlanks(text.substr(blank));
    }
    if (figures.size() == 1)
        drills.step = figures.front();
    else {
        std::sort(figures.begin(), figures.end());
        figures.erase(std::unique(figures.begin(), figures.end()), figures.end());
        drills.sizes = figures;
    }
    return true;
}

std::string drillsText(const Drills &drills)
{
    if (drills.step > 0)
        return shortNumber(drills.step);
    std::string text;
    for (const double drill : drills.sizes)
        text += (text.empty() ? "" : " ") + shortNumber(drill);
    // One figure alone reads as a step: a list of one drill says its figure twice.
    if (drills.sizes.size() == 1)
        text += " " + text;
    return text;
}

namespace {

// The continuous optimum `finished` with every diameter the fit varies set to a drill: the
// nearest one, then the one on the other side where that brings the rows nearer their targets
// (one hole at a time, until no change helps); then the other groups fitted again with those
// diameters. False when the fit was cancelled (the result then says so).
bool drill(Instrument &finished, const Design &design, const TuningTable &targets,
    const FitSettings &settings, ModelOptions options,
    const std::function<void(const FitProgress &)> &progress, const std::atomic<bool> *cancel,
    FitResult &result)
{
    struct Hole
    {
        int offset;
        std::optional<double> below, above;
    };
    std::vector<Hole> holes;
    for (std::size_t i = 0; i < design.size(); ++i) {
        const int offset = design.offset(i);
        if (offset < offsets::first || fieldInfo(offset).kind != FieldKind::HoleDiameter)
            continue;
        const Variable &v = design.variables()[i];
        const double d = value(finished, offset);
        Hole hole { offset, settings.drills.below(d, v.lo, v.hi),
            settings.drills.above(d, v.lo, v.hi) };
        if (!hole.below && !hole.above) {
            const int k = (offset - offsets::holeDiameter(0)) / 5;
            throw FitError(FitError::Kind::NoDrill, k, makerHole(finished, k));
        }
        const double nearest = !hole.below       ? *hole.above
            : !hole.above                        ? *hole.below
            : d - *hole.below <= *hole.above - d ? *hole.below
                                                 : *hole.above;
        finished.setText(offset, formatFixed2(nearest));
        holes.push_back(hole);
    }
    const auto objective = [&](const ParameterSet &at) {
        return evaluate(at, targets, options, settings.threadFactory).objective;
    };
    double best = objective(finished);
    for (bool improved = true; improved;) {
        improved = false;
        for (const Hole &hole : holes) {
            if (cancel && cancel->load()) {
                result.cancelled = true;
                result.stop = FitStop::Cancelled;
                result.changes.clear();
                result.after = result.before;
                return false;
            }
            if (!hole.below || !hole.above || *hole.below == *hole.above)
                continue;
            const std::string now = finished.text(hole.offset);
            const double other = parseNumber(now) == *hole.below ? *hole.above : *hole.below;
            finished.setText(hole.offset, formatFixed2(other));
            const double tried = objective(finished);
            if (tried < best) {
                best = tried;
                improved = true;
            } else
                finished.setText(hole.offset, now);
        }
    }
    FitSettings rest = settings;
    rest.groups.diameters = false;
    rest.drills = {};
    rest.bringInside = true; // a hole drilled larger may want its neighbours a little further
    if (!rest.groups.any())
        return true;
    const int evaluations = result.evaluations;
    try {
        const FitResult again = fit(finished, targets, rest, options,
            progress ? std::function<void(const FitProgress &)>([&](const FitProgress &p) {
                progress({ evaluations + p.evaluations, p.worst });
            })
                     : std::function<void(const FitProgress &)>(),
            cancel);
        result.evaluations += again.evaluations;
        if (again.cancelled) {
            result.cancelled = true;
            result.stop = FitStop::Cancelled;
            result.changes.clear();
            result.after = result.before;
            return false;
        }
        for (const auto &[offset, text] : again.changes)
            finished.setText(offset, text);
    } catch (const FitError &) {
        // Nothing more to vary: the drilled design stands.
    }
    return true;
}

// The locked holes that hold rows off their targets: the rows each moves by half a cent or
// more per 0.1 mm of its diameter or 1 mm of its place.
std::vector<std::pair<int, std::vector<int>>> lockedHolding(const ParameterSet &design,
    const TuningTable &table, const std::vector<std::pair<int, double>> &rowsOff,
    const FitSettings &settings, ModelOptions options)
{
    std::vector<std::pair<int, std::vector<int>>> holding;
    if (rowsOff.empty() || !(settings.groups.positions || settings.groups.diameters))
        return holding;
    TuningTable off = table;
    off.rows.clear();
    for (const auto &[row, cents] : rowsOff)
        off.rows.push_back(table.rows[std::size_t(row)]);
    const std::vector<RowSensitivity> effects = sensitivity(design, off, options, 2);
    for (int k = 0; k < offsets::holes; ++k) {
        if (!settings.bounds.locked[std::size_t(k)]
            || design.holeState(offsets::holeState(k)) == HoleState::None)
            continue;
        std::vector<int> rows;
        for (std::size_t i = 0; i < effects.size(); ++i)
            for (const HoleEffect &effect : effects[i].holes)
                if (effect.hole == k
                    && std::max(std::fabs(effect.perDiameter), std::fabs(effect.perPosition))
                        >= 0.5)
                    rows.push_back(rowsOff[i].first);
        if (!rows.empty())
            holding.emplace_back(k, rows);
    }
    return holding;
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
        else if (item == "speed")
            groups.speed = true;
        else if (item == "bore")
            groups.bore = true;
        else {
            reason = "\"" + std::string(item)
                + "\" is not a group: positions, diameters, length, reed, speed or bore";
            return false;
        }
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    if (!groups.any()) {
        reason = "no group to fit: positions, diameters, length, reed, speed or bore";
        return false;
    }
    return true;
}

namespace {

// The rows a fit aims at: those with a weight, a fingering and a target, and their places in
// the table.
struct Targets
{
    TuningTable table;
    std::vector<int> rowIndex;
    double totalWeight = 0;
};

Targets targetRows(const TuningTable &table)
{
    Targets targets { table, {}, 0 };
    targets.table.rows.clear();
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        TableProblem reason;
        const TuningRow &row = table.rows[i];
        if (row.weight > 0 && parseFingering(row.fingering, reason)
            && targetFrequency(row.target, table, reason)) {
            targets.table.rows.push_back(row);
            targets.rowIndex.push_back(int(i));
            targets.totalWeight += row.weight;
        }
    }
    return targets;
}

// Done once the weighted RMS deviation is 0.05 cents: finer than the written hundredths of a
// millimetre can hold (a hundredth on 600 mm of bore is 0.03 cents), and than the readouts'
// hundredths of a hertz show (0.13 cents at 130 Hz).
constexpr double stopRms = 0.05;

// The search over a design's variables (each 0..1): least squares first, BOBYQA from the start
// where they do not reach the targets, each evaluation counted, reported and kept when it is
// the best so far.
class Search
{
public:
    Search(Design &design, const Targets &targets, const FitSettings &settings,
        ModelOptions options, const std::function<void(const FitProgress &)> &progress,
        const std::atomic<bool> *cancel, double startWorst)
        : m_design(design)
        , m_targets(targets)
        , m_settings(settings)
        , m_options(options)
        , m_progress(progress)
        , m_cancel(cancel)
        , m_tracked(targets.table, options)
        , m_bestWorst(startWorst)
    {
    }

    // From the design's start, whose objective is `startObjective`; the best design in `u`.
    nlopt::result run(double startObjective, std::vector<double> &u)
    {
        const int maxEvaluations = m_settings.maxEvaluations;
        u = m_design.start();
        // A start on its targets already stays as it is: the search would not begin exactly
        // there, since BOBYQA moves a start nearer to a bound than its first step onto it.
        nlopt::result code = nlopt::STOPVAL_REACHED;
        if (startObjective > stopValue()) {
            // Least squares converge in a few steps from a start near a design on the
            // targets, and crawl from a far one: after ten Jacobians' worth of evaluations
            // BOBYQA searches from the start instead, and the best design of both is the
            // result.
            const int leastSquaresEvaluations
                = std::min(maxEvaluations, 10 * (int(m_design.size()) + 1));
            switch (leastSquares(u, leastSquaresEvaluations)) {
            case LeastSquaresEnd::TargetsReached:
                break;
            case LeastSquaresEnd::Cancelled:
                code = nlopt::FORCED_STOP;
                break;
            case LeastSquaresEnd::EvaluationLimit:
            case LeastSquaresEnd::Stalled:
                u = m_design.start();
                m_tracked.restart();
                code = m_evaluations < maxEvaluations ? bobyqa(u, maxEvaluations - m_evaluations)
                                                      : nlopt::MAXEVAL_REACHED;
                break;
            }
        }
        // The tracked resonances are the sweep's unless one appeared below a tracked one:
        // checked at the end, and where they are not, the search goes on from there with
        // every row swept from the bottom.
        if (code != nlopt::FORCED_STOP && m_evaluations < maxEvaluations) {
            const ParameterSet &at = m_design.at(u, false);
            const std::vector<double> swept
                = evaluate(at, m_targets.table, m_options, m_settings.threadFactory).cents;
            if (m_tracked(at).cents != swept) {
                m_tracking = false;
                code = bobyqa(u, maxEvaluations - m_evaluations);
            }
        }
        return code;
    }

    int evaluations() const { return m_evaluations; }

private:
    double stopValue() const { return m_targets.totalWeight * stopRms * stopRms; }

    // One evaluation of the design at x, kept as the best when it is.
    Evaluation evaluateAt(const std::vector<double> &x)
    {
        if (m_cancel && m_cancel->load())
            m_cancelled = true;
        const ParameterSet &at = m_design.at(x, false);
        Evaluation e = m_tracking
            ? m_tracked(at)
            : evaluate(at, m_targets.table, m_options, m_settings.threadFactory);
        ++m_evaluations;
        if (e.objective < m_best) {
            m_best = e.objective;
            m_bestWorst = e.quality.worst;
            m_bestU = x;
        }
        if (m_progress)
            m_progress({ m_evaluations, m_bestWorst });
        return e;
    }

    // One BOBYQA search from u, with up to `evaluations` evaluations.
    nlopt::result bobyqa(std::vector<double> &u, int evaluations)
    {
        const std::size_t n = m_design.size();
        nlopt::opt opt(n >= 2 ? nlopt::LN_BOBYQA : nlopt::LN_SBPLX, unsigned(n));
        opt.set_lower_bounds(std::vector<double>(n, 0.0));
        opt.set_upper_bounds(std::vector<double>(n, 1.0));
        opt.set_maxeval(evaluations);
        opt.set_xtol_rel(1e-7);
        // In the objective's units, weighted squares of cents: scaling every weight scales the
        // objective, its stopping value and this alike, and the search is the same.
        opt.set_ftol_abs(1e-8 * m_targets.totalWeight);
        // A twentieth of each range to begin with, but no more than the start's distance from
        // its bound: BOBYQA moves a start that is nearer a bound than its first step, and the
        // search would begin away from the instrument as it stands. Below a fiftieth the step
        // stays a fiftieth (the start then moves by less): smaller first steps slow the search
        // down many times over.
        std::vector<double> steps(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double room = std::min(u[i], 1 - u[i]);
            steps[i] = room <= 0 || room >= 0.05 ? 0.05 : std::max(room, 0.02);
        }
        opt.set_initial_step(steps);
        opt.set_stopval(stopValue());
        struct Objective
        {
            Search &search;
            nlopt::opt &opt;
        } objective { *this, opt };
        opt.set_min_objective(
            [](const std::vector<double> &x, std::vector<double> &, void *data) {
                auto &o = *static_cast<Objective *>(data);
                const double value = o.search.evaluateAt(x).objective;
                if (o.search.m_cancelled)
                    o.opt.force_stop();
                return value;
            },
            &objective);
        double value = 0;
        nlopt::result code;
        try {
            code = opt.optimize(u, value);
        } catch (const nlopt::forced_stop &) {
            code = nlopt::FORCED_STOP;
        } catch (const nlopt::roundoff_limited &) {
            code = nlopt::XTOL_REACHED; // as near as the arithmetic allows
        }
        // The best design tried: BOBYQA stopped by its evaluation limit before its first model
        // is built gives back the last one.
        if (!m_bestU.empty())
            u = m_bestU;
        return code;
    }

    // The first stage, least squares on the rows' deviations: when it reaches the targets the
    // search is done, and otherwise BOBYQA goes on from the best design it found.
    LeastSquaresEnd leastSquares(std::vector<double> &u, int evaluations)
    {
        std::vector<double> weights;
        for (const TuningRow &row : m_targets.table.rows)
            weights.push_back(row.weight);
        const LeastSquaresEnd end = leastSquaresSearch(u, weights, stopValue(), evaluations,
            [&](const std::vector<double> &x) -> std::optional<std::vector<double>> {
                std::vector<double> cents = evaluateAt(x).cents;
                if (m_cancelled)
                    return std::nullopt;
                return cents;
            });
        if (!m_bestU.empty())
            u = m_bestU;
        return end;
    }

    Design &m_design;
    const Targets &m_targets;
    const FitSettings &m_settings;
    ModelOptions m_options;
    const std::function<void(const FitProgress &)> &m_progress;
    const std::atomic<bool> *m_cancel;
    Tracked m_tracked;
    bool m_tracking = true; // false: every row swept from the bottom
    int m_evaluations = 0;
    double m_best = std::numeric_limits<double>::max();
    double m_bestWorst;
    std::vector<double> m_bestU; // the best design tried
    bool m_cancelled = false;
};

// The written design's fields moved a hundredth at a time while that brings the rows nearer
// their targets (a few rounds over every field, greedy): the rounding of each value that keeps
// the rows nearest, where rounding to hundredths lost what the search had reached. Returns the
// objective of `written` as it is left.
double nearestRounding(Instrument &written, const Design &design, bool diameters,
    const TuningTable &targets, const FitSettings &settings, ModelOptions options, double objective,
    double stopValue, const std::atomic<bool> *cancel)
{
    constexpr int rounds = 3;
    const std::vector<Design::Move> moves = design.roundingMoves(diameters);
    for (int round = 0; round < rounds && objective > stopValue; ++round) {
        bool improved = false;
        for (const Design::Move &move : moves)
            for (const double step : { 0.01, -0.01 }) {
                if (cancel && cancel->load())
                    return objective;
                const std::string before = written.text(move.offset);
                const std::string pairedBefore
                    = move.paired == Design::none() ? "" : written.text(move.paired);
                written.setText(move.offset, formatFixed2(value(written, move.offset) + step));
                if (move.paired != Design::none())
                    written.setText(move.paired, formatFixed2(value(written, move.paired) - step));
                const double tried = design.withinBounds(written, move)
                    ? evaluate(written, targets, options, settings.threadFactory).objective
                    : std::numeric_limits<double>::infinity();
                if (tried < objective) {
                    objective = tried;
                    improved = true;
                } else {
                    written.setText(move.offset, before);
                    if (move.paired != Design::none())
                        written.setText(move.paired, pairedBefore);
                }
            }
        if (!improved)
            break;
    }
    return objective;
}

// What the table will show: the design at `u` with its fields as written (and drilled), every
// figure of the result computed on it. Without drills, never worse than the start. With
// drills, the best drilled design: the optimum's or the start's, drilled the same way, and
// applied even where the start was nearer (a design that is no drill set cannot be made).
// False when the drilling was cancelled (the result says so).
bool conclude(Design &design, const std::vector<double> &u, const Targets &targets,
    const TuningTable &table, const FitSettings &settings, ModelOptions options,
    const std::function<void(const FitProgress &)> &progress, const std::atomic<bool> *cancel,
    double startObjective, FitResult &result)
{
    result.changes = design.changes(u);
    Instrument finished = design.at(u, true);
    const double stopValue = targets.totalWeight * stopRms * stopRms;
    const bool drilled = settings.drills.any() && settings.groups.diameters;
    if (drilled) {
        result.continuous
            = evaluate(finished, targets.table, options, settings.threadFactory).quality;
        if (!drill(finished, design, targets.table, settings, options, progress, cancel, result))
            return false;
        Instrument start = design.at(design.start(), true);
        if (!drill(start, design, targets.table, settings, options, progress, cancel, result))
            return false;
        if (evaluate(start, targets.table, options, settings.threadFactory).objective
            < evaluate(finished, targets.table, options, settings.threadFactory).objective)
            finished = start;
    } else if (result.stop == FitStop::TargetsReached) {
        const double written
            = evaluate(finished, targets.table, options, settings.threadFactory).objective;
        nearestRounding(
            finished, design, true, targets.table, settings, options, written, stopValue, cancel);
    }
    for (auto &[offset, text] : result.changes)
        text = finished.text(offset);
    const Evaluation after = evaluate(finished, targets.table, options, settings.threadFactory);
    result.after = after.quality;
    // The stop reason is the written design's: on the targets only where it is.
    if (result.stop == FitStop::TargetsReached && after.objective > stopValue)
        result.stop = drilled ? FitStop::Drills : FitStop::Rounding;
    if (!drilled && !(after.objective <= startObjective)) {
        result.worse = true;
        result.changes.clear();
    }
    for (std::size_t i = 0; i < after.cents.size(); ++i)
        if (std::fabs(after.cents[i]) > settings.offCents)
            result.rowsOff.emplace_back(targets.rowIndex[i], after.cents[i]);
    if (!result.worse) {
        result.boreMoves = design.boreMoves(finished);
        result.atBounds = design.atBounds(finished);
        result.lockedHolding = lockedHolding(finished, table, result.rowsOff, settings, options);
    }
    return true;
}

} // namespace

FitResult fit(const ParameterSet &params, const TuningTable &table, const FitSettings &settings,
    ModelOptions options, const std::function<void(const FitProgress &)> &progress,
    const std::atomic<bool> *cancel)
{
    const Targets targets = targetRows(table);
    if (targets.table.rows.empty())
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
        ? evaluate(design.at(design.start(), false), targets.table, options, settings.threadFactory)
        : evaluate(params, targets.table, options, settings.threadFactory);
    if (before.fault)
        throw FloatFault(*before.fault);
    result.before = before.quality;

    Search search(design, targets, settings, options, progress, cancel, before.quality.worst);
    std::vector<double> u;
    const nlopt::result code = search.run(before.objective, u);
    result.evaluations = search.evaluations();
    result.stop = stopOf(code);
    if (code == nlopt::FORCED_STOP || (cancel && cancel->load())) {
        result.cancelled = true;
        result.stop = FitStop::Cancelled;
        result.after = result.before;
        return result;
    }
    conclude(
        design, u, targets, table, settings, options, progress, cancel, before.objective, result);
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

const char *describe(FitStop stop)
{
    switch (stop) {
    case FitStop::Converged:
        return "converged";
    case FitStop::TargetsReached:
        return "every row on its target";
    case FitStop::NoFurtherImprovement:
        return "no further improvement";
    case FitStop::EvaluationLimit:
        return "evaluation limit reached";
    case FitStop::TimeLimit:
        return "time limit reached";
    case FitStop::Cancelled:
        return "cancelled";
    case FitStop::Rounding:
        return "as near as hundredths of a millimetre allow";
    case FitStop::Drills:
        return "as near as the drills allow";
    case FitStop::Stopped:
        break;
    }
    return "stopped";
}

} // namespace ovrin
