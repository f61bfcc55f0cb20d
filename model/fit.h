#pragma once
// Fitting the instrument to the targets of its tuning table: hole positions, hole diameters,
// the length of the last segment or the effective reed length are varied within bounds that
// hold by construction, until each row's F1 is as near its target as it can be (least
// weighted squares of the deviations in cents). NLopt's BOBYQA does the search.
#include "model/parameters.h"
#include "model/sweep.h"
#include "model/tuning.h"

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovrin {

struct FitGroups
{
    bool positions = false; // the joints of the holes, L[0]..L[10] keeping their sum
    bool diameters = false; // d[k]
    bool length = false; // L[10]: the open end
    bool reed = false; // the effective reed length
    bool speed = false; // the speed of sound, c: a calibration's, for the air in a played bore
    bool bore = false; // D[1]..D[11], the bore's diameters at its joints (D[0] at the reed stays)
    bool any() const { return positions || diameters || length || reed || speed || bore; }
    bool operator==(const FitGroups &) const = default;
};

// "positions,diameters,length,reed,speed,bore" in any order and number; false and the reason
// when an item is none of them.
bool parseFitGroups(std::string_view text, FitGroups &groups, std::string &reason);

// The bounds, in millimetres. A segment is never shorter than the larger of the hole diameters
// at its two ends, nor than minSegment; holes keep their order; a hole's diameter stays from
// minHole to the bore's diameter at its joint; the reed length from 0 to maxReed; L[10] up to
// maxLengthFactor times its length before the fit.
struct FitBounds
{
    double minSegment = 1;
    double minHole = 1;
    double maxReed = 200;
    double maxLengthFactor = 2;
    // A maker's own: the largest hole (0: the bore's diameter at its joint, as always), the
    // least distance between the centres of neighbouring holes (0: only the larger hole and
    // minSegment), and holes already drilled, whose place and diameter stay.
    double maxHole = 0;
    double minSpacing = 0;
    // The largest distance between the centres of neighbouring holes, for the fingers' reach
    // (0: none).
    double maxSpacing = 0;
    std::array<bool, 10> locked {};
    // The workshop's rules for a built instrument: a hole only grows (from its diameter as it
    // stands), the bottom is only shortened (L[10] up to its length as it stands).
    bool onlyRemove = false;
    // The bore's fit: each joint's diameter within boreTolerance mm of the design's own, and no
    // segment's half-angle of taper above taperMax degrees (nor above its own where the design
    // has it steeper: such a segment keeps its diameters).
    double boreTolerance = 0.5;
    double taperMax = 3;
    // Register vents (by the model's k): small holes opened for the second register, their
    // diameters from ventMin to ventMax mm rather than a finger hole's bounds.
    std::array<bool, 10> vents {};
    double ventMin = 1.5;
    double ventMax = 4;
    bool operator==(const FitBounds &) const = default;
};

// The maker's drills, mm: a step (every multiple of it, such as 0.5) or a list of diameters.
struct Drills
{
    double step = 0;
    std::vector<double> sizes; // increasing
    bool any() const { return step > 0 || !sizes.empty(); }
    // The largest drill of at most d and the smallest of at least d within [low, high]; none
    // where no drill is there.
    std::optional<double> below(double d, double low, double high) const;
    std::optional<double> above(double d, double low, double high) const;
    bool operator==(const Drills &) const = default;
};
// "0.5" (one figure: a step) or "3 3.5 4 4.2 5" (a list, "6 6" a list of one); empty is none.
// False and the reason when the text is neither: figures from 0.1 to 50 mm.
bool parseDrills(std::string_view text, Drills &drills, std::string &reason);
std::string drillsText(const Drills &drills);

// What each bound may be: finite figures a maker could mean (mm, mm, mm, a factor).
struct BoundRange
{
    const char *name; // as --fit-bounds names it
    double low, high;
};
inline constexpr BoundRange segmentRange { "SEGMENT", 0.1, 100 };
inline constexpr BoundRange holeRange { "HOLE", 0.1, 50 };
inline constexpr BoundRange reedRange { "REED", 0, 1000 };
inline constexpr BoundRange factorRange { "FACTOR", 1, 10 };
inline constexpr BoundRange spacingRange { "SPACING", 0.1, 1000 };
inline constexpr BoundRange boreToleranceRange { "BORE", 0, 10 };
inline constexpr BoundRange taperRange { "TAPER", 0, 45 };
// The range a bound breaks, or none when every bound is within its range.
const BoundRange *invalidBound(const FitBounds &bounds);

struct FitSettings
{
    FitGroups groups;
    FitBounds bounds;
    int maxEvaluations = 3000;
    double offCents = 1; // a row further from its target than this is reported as off
    // Starts the threads of each evaluation (empty: std::thread); see model/threads.h.
    model::ThreadFactory threadFactory;
    // The choices a user makes (all but how threads are started).
    bool operator==(const FitSettings &other) const
    {
        return groups == other.groups && bounds == other.bounds
            && maxEvaluations == other.maxEvaluations && offCents == other.offCents
            && bringInside == other.bringInside && drills == other.drills;
    }
    // A start outside the bounds is refused with FitError::Kind::OutOfBounds unless the user
    // chose to bring it inside: then the search starts from the nearest design inside them.
    bool bringInside = false;
    // With drills, every diameter the fit varies ends on one of them: the continuous optimum's
    // diameters are set to the nearest drills (the one below or above, where that is better),
    // and the other groups are fitted again with them.
    Drills drills;
};

// A field of the instrument as it stands that is outside the bounds of its fit: its value and
// its range in millimetres (high infinite where there is no upper bound of its own).
struct BoundViolation
{
    int offset;
    double value, low, high;
    bool operator==(const BoundViolation &) const = default;
};
// "L[10] is outside its bounds: 16 not in [20, 800]", in English.
std::string describe(const BoundViolation &violation);

struct FitQuality
{
    double worst = 0; // the largest |deviation| in cents among the rows with a target
    double rms = 0; // the root mean square of the deviations
};

struct FitProgress
{
    int evaluations;
    double worst; // of the best design so far
};

// Why the search ended.
enum class FitStop {
    Converged,
    TargetsReached, // every row on its target
    NoFurtherImprovement,
    EvaluationLimit,
    TimeLimit,
    Cancelled,
    Stopped, // any other end the search reports
    // The search reached the targets, but the written design (its fields to hundredths of a
    // millimetre, its diameters drilled) does not: as near as the written figures allow.
    Rounding,
    Drills,
};
// In the command line's words: "every row on its target", "no further improvement" ...
const char *describe(FitStop stop);

struct FitResult
{
    FitQuality before, after;
    int evaluations = 0;
    bool cancelled = false;
    FitStop stop = FitStop::Stopped; // why the search ended
    // The fields to write: offsets and their texts, lengths and diameters with two decimals.
    std::vector<std::pair<int, std::string>> changes;
    // The rows with a target still more than offCents from it: row index and deviation.
    std::vector<std::pair<int, double>> rowsOff;
    // The best design found is worse than the start (weighted squares of the deviations): it
    // is not to be applied, and `changes` is empty. Never with drills: the best drilled design
    // is compared with the start drilled the same way and applied.
    bool worse = false;
    bool broughtInside = false; // the start was outside the bounds and brought inside
    // The fields of the result that stand at one of their bounds or near it (within 1 % of
    // their range, or half a written hundredth): what holds the design where it is when rows
    // stay off their targets.
    std::vector<BoundViolation> atBounds;
    // With drills: the continuous optimum, before the diameters were set to drills.
    std::optional<FitQuality> continuous;
    // Locked holes that hold rows off their targets: each with the rows (indices) that it moves
    // by half a cent or more per 0.1 mm of its diameter or 1 mm of its place.
    std::vector<std::pair<int, std::vector<int>>> lockedHolding;
    // With the bore fitted: the joints whose diameters the written design moves, the most
    // moved first (joint j, mm, signed).
    std::vector<std::pair<int, double>> boreMoves;
};

// Raised when there is nothing to fit: no row with a target, or no group chosen, or nothing in
// the groups to vary (every hole absent), or segments L[first]..L[last] too short for the holes
// between them, or a start outside the bounds that the user has not chosen to bring inside
// (the fields in `violations`). what() says it in English; the kind lets a front end say it in
// its own words.
class FitError : public std::runtime_error
{
public:
    // TooShort: the segments first..last cannot hold their holes at their least spacing;
    // TooLong: they cannot keep them within the largest spacing, however the holes are placed.
    // NoDrill: hole `first` (the model's k; `last` is its number 1..n from the top, as a maker
    // counts it) has no drill within its bounds.
    enum class Kind { NoTargets, NoGroups, NothingToVary, TooShort, TooLong, OutOfBounds, NoDrill };
    explicit FitError(Kind kind, int first = 0, int last = 0);
    explicit FitError(std::vector<BoundViolation> violations);
    Kind kind() const { return m_kind; }
    int first() const { return m_first; }
    int last() const { return m_last; }
    const std::vector<BoundViolation> &violations() const { return m_violations; }

private:
    Kind m_kind;
    int m_first, m_last;
    std::vector<BoundViolation> m_violations;
};

// Fits; `params` is only read. The result is never worse than the start: when the search
// ends worse, `worse` is set and there are no changes. A fault of the instrument as it stands (a
// row with a target that does not compute) raises it as the FloatFault of that row; faults met
// during the search only make that design a bad one. `progress` is called after each evaluation, on
// the thread that runs the fit; a set `cancel` ends the search (result.cancelled, no changes).
FitResult fit(const ParameterSet &params, const TuningTable &table, const FitSettings &settings,
    ModelOptions options, const std::function<void(const FitProgress &)> &progress = {},
    const std::atomic<bool> *cancel = nullptr);

// The search's own view of the design, for tests and fuzzing: the number of variables for these
// settings, and the fields written for variables u (each from 0 to 1, clamped), as `fit`
// writes its result. Raise FitError as `fit` does when there is nothing to vary.
std::size_t fitVariableCount(const ParameterSet &params, const FitSettings &settings);
std::vector<std::pair<int, std::string>> fitDesign(
    const ParameterSet &params, const FitSettings &settings, const std::vector<double> &u);

} // namespace ovrin
