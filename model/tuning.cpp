#include "model/tuning.h"

#include "model/fault.h"
#include "model/lossy.h"
#include "model/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>

namespace ovrin {

namespace {

// The instrument of `params` with the hole states of a fingering.
class Fingered : public ParameterSet
{
public:
    Fingered(const ParameterSet &params, const Fingering &holes)
        : m_params(params)
        , m_holes(holes)
    {
    }
    std::string text(int offset) const override { return m_params.text(offset); }
    void setText(int, const std::string &) override { }
    HoleState holeState(int offset) const override
    {
        return m_holes[std::size_t((offset - offsets::holeState(0)) / 5)];
    }
    void setMode(int) override { }

private:
    const ParameterSet &m_params;
    Fingering m_holes;
};

struct Discard : ColumnConsumer
{
    void column(int, double) override { }
};

} // namespace

std::string describe(const TableProblem &problem)
{
    using Kind = TableProblem::Kind;
    switch (problem.kind) {
    case Kind::None:
        break;
    case Kind::FingeringLength:
        return "a fingering has ten characters, one per hole: o, c or x";
    case Kind::HoleLetter:
        return "hole " + std::to_string(problem.hole) + " is '" + problem.text
            + "', not o (open), c (closed) or x (no hole)";
    case Kind::Target:
        return "\"" + problem.text
            + "\" is neither a note with its octave (A4, F#4, Bb3) nor a frequency in Hz";
    case Kind::RowShape:
        return "a row is a fingering, a target (or -) and a weight";
    case Kind::Weight:
        return "the weight \"" + problem.text + "\" is not a number of 0 or more";
    case Kind::Pitch:
        return "\"" + problem.text + "\" is not a pitch from 300 to 600 Hz";
    case Kind::Register:
        return "\"" + problem.text + "\" is neither twelfth nor octave";
    case Kind::TargetRange:
        return "\"" + problem.text + "\" is not a frequency from 1 to 100000 Hz";
    case Kind::WeightRange:
        return "the weight \"" + problem.text + "\" is more than 1000000";
    case Kind::DuplicateRow:
        return "the key came before; read as one more row";
    }
    return {};
}

std::optional<Fingering> parseFingering(std::string_view text, TableProblem &problem)
{
    text = trimBlanks(text);
    if (text.size() != offsets::holes) {
        problem = { TableProblem::Kind::FingeringLength, -1, {} };
        return std::nullopt;
    }
    Fingering fingering;
    for (std::size_t k = 0; k < text.size(); ++k) {
        switch (text[k]) {
        case 'o':
        case 'O':
            fingering[k] = HoleState::Open;
            break;
        case 'c':
        case 'C':
            fingering[k] = HoleState::Closed;
            break;
        case 'x':
        case 'X':
            fingering[k] = HoleState::None;
            break;
        default:
            problem = { TableProblem::Kind::HoleLetter, int(k), std::string(1, text[k]) };
            return std::nullopt;
        }
    }
    return fingering;
}

std::string fingeringText(const Fingering &fingering)
{
    std::string text;
    for (HoleState state : fingering)
        text += state == HoleState::Closed ? 'c' : state == HoleState::None ? 'x' : 'o';
    return text;
}

std::optional<double> noteFrequency(std::string_view name, double a4)
{
    name = trimBlanks(name);
    if (name.empty())
        return std::nullopt;
    static constexpr int semitones[] = { 9, 11, 0, 2, 4, 5, 7 }; // A B C D E F G
    const char letter = char(name.front() & ~0x20);
    if (letter < 'A' || letter > 'G')
        return std::nullopt;
    int semitone = semitones[letter - 'A'];
    name.remove_prefix(1);
    if (!name.empty() && (name.front() == '#' || name.front() == 'b')) {
        semitone += name.front() == '#' ? 1 : -1;
        name.remove_prefix(1);
    }
    name = trimBlanks(name);
    int octave = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), octave);
    if (name.empty() || error != std::errc() || end != name.data() + name.size() || octave < -1
        || octave > 10)
        return std::nullopt;
    const int midi = (octave + 1) * 12 + semitone;
    return a4 * std::exp2((midi - 69) / 12.0);
}

std::optional<double> targetFrequency(std::string_view text, double a4, TableProblem &problem)
{
    text = trimBlanks(text);
    if (text.empty() || text == "-")
        return std::nullopt;
    if (const std::optional<double> note = noteFrequency(text, a4))
        return note;
    std::string_view number = text;
    for (std::string_view unit : { "Hz", "hz", "Гц" })
        if (number.ends_with(unit)) {
            number.remove_suffix(unit.size());
            number = trimBlanks(number);
        }
    const std::optional<double> hz = exactNumber(number);
    if (hz && *hz >= minTargetHz && *hz <= maxTargetHz)
        return hz;
    problem = { hz ? TableProblem::Kind::TargetRange : TableProblem::Kind::Target, -1,
        std::string(text) };
    return std::nullopt;
}

std::vector<TuningRow> defaultRows(const ParameterSet &params)
{
    std::string fingering;
    std::vector<int> present; // from the far end
    for (int k = 0; k < offsets::holes; ++k) {
        const bool absent = params.holeState(offsets::holeState(k)) == HoleState::None;
        fingering += absent ? 'x' : 'c';
    }
    for (int k = offsets::holes - 1; k >= 0; --k)
        if (fingering[std::size_t(k)] == 'c')
            present.push_back(k);
    std::vector<TuningRow> rows { { fingering, "", 1 } };
    for (int k : present) {
        fingering[std::size_t(k)] = 'o';
        rows.push_back({ fingering, "", 1 });
    }
    return rows;
}

RowResult computeRow(const ParameterSet &params, const TuningRow &row, const TuningTable &table,
    ModelOptions options, int resonances, const model::LossyColumns *columns)
{
    RowResult result;
    const std::optional<Fingering> fingering = parseFingering(row.fingering, result.invalid);
    if (!fingering)
        return result;
    result.targetHz = targetFrequency(row.target, table.a4, result.invalid);
    if (result.invalid)
        return result;
    try {
        Discard discard;
        const Fingered fingered(params, *fingering);
        result.F = columns && options.complexWalk()
            ? sweepLossyFingering(fingered, *columns, discard, plotWidth, resonances)
            : sweep(fingered, discard, plotWidth, options, resonances);
    } catch (const FloatFault &e) {
        result.fault = e.what();
        result.faultKind = e.kind();
        return result;
    }
    const double f1 = result.F[0], f2 = result.F[1];
    if (result.targetHz && f1 > 0)
        result.deviation = 1200 * std::log2(f1 / *result.targetHz);
    if (f1 > 0 && f2 > 0)
        result.registerDeviation = 1200 * std::log2(f2 / f1) - table.registerCents();
    return result;
}

std::vector<RowResult> computeTable(const ParameterSet &params, const TuningTable &table,
    ModelOptions options, int threads, const std::atomic<bool> *cancel, int resonances,
    const model::ThreadFactory &factory)
{
    std::vector<RowResult> results(table.rows.size());
    // With losses most of a row's work is the bore's, the same for every fingering.
    std::optional<model::LossyColumns> columns;
    if (options.complexWalk() && table.rows.size() > 1) {
        try {
            const model::Air air = model::readAir(params);
            columns.emplace(model::LossyBore(params, air, options), plotWidth, sweepStartHz,
                sweepStepFactor, threads, factory);
        } catch (const FloatFault &) {
            // Each row meets the fault itself.
        }
    }
    std::atomic<std::size_t> next = 0;
    auto work = [&] {
        // From the last row up: a table lists a scale from its lowest note, and a row's sweep
        // runs up to its resonances, so the last rows cost the most; started first, they leave
        // the short ones to even out the threads' ends.
        for (std::size_t n = next++; n < results.size(); n = next++) {
            const std::size_t i = results.size() - 1 - n;
            if (cancel && cancel->load())
                return;
            results[i] = computeRow(
                params, table.rows[i], table, options, resonances, columns ? &*columns : nullptr);
        }
    };
    model::runShared(
        int(std::min(std::size_t(std::max(threads, 1)), results.size())), work, factory);
    return results;
}

std::string rowText(const TuningRow &row)
{
    char weight[32];
    const auto end = std::to_chars(weight, weight + sizeof weight, row.weight).ptr;
    const std::string target(trimBlanks(row.target));
    return std::string(trimBlanks(row.fingering)) + " " + (target.empty() ? "-" : target) + " "
        + std::string(weight, end);
}

std::optional<TuningRow> parseRowText(std::string_view text, TableProblem &problem)
{
    text = trimBlanks(text);
    const std::size_t first = text.find_first_of(" \t");
    const std::size_t last = text.find_last_of(" \t");
    if (first == std::string_view::npos || first == last) {
        problem = { TableProblem::Kind::RowShape, -1, {} };
        return std::nullopt;
    }
    TuningRow row;
    row.fingering = std::string(text.substr(0, first));
    row.target = std::string(trimBlanks(text.substr(first, last - first)));
    if (row.target == "-")
        row.target.clear();
    const std::optional<double> weight = exactNumber(text.substr(last + 1));
    if (!weight || *weight < 0 || *weight > maxWeight) {
        problem = { weight && *weight > maxWeight ? TableProblem::Kind::WeightRange
                                                  : TableProblem::Kind::Weight,
            -1, std::string(text.substr(last + 1)) };
        return std::nullopt;
    }
    row.weight = *weight;
    if (!parseFingering(row.fingering, problem))
        return std::nullopt;
    TableProblem target;
    targetFrequency(row.target, 440, target);
    if (target) {
        problem = std::move(target);
        return std::nullopt;
    }
    return row;
}

} // namespace ovrin
