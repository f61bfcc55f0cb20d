/*
 * Reads rows of a tuning table from text, computes each row's resonances on one instrument,
 * expresses them as deviations in cents, and writes rows back as text. A row's fingering and
 * target stay text until computeRow parses them, lays the hole states over the shared parameters
 * and runs a sweep. A note name becomes a MIDI number first, then a frequency, by equal steps from
 * A4 or by the table's temperament. Unreadable fields and floating-point faults are kept in the
 * row's own result, so one bad row does not stop the rest. computeTable shares the rows among
 * threads, which read common bore columns and write separate results.
 */
#include "model/tuning.h"

#include "model/fault.h"
#include "model/lossy.h"
#include "model/number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <thread>
#include <tuple>

namespace ovrin {

namespace {

// The instrument of `params` with the hole states of a fingering.
class Fingered : public ParameterSet
{
public:
    // Keeps a reference to the parameters but a copy of the fingering, so `params` must outlive
    // this object while a temporary fingering may be passed.
    Fingered(const ParameterSet &params, const Fingering &holes)
        : m_params(params)
        , m_holes(holes)
    {
    }
    std::string text(int offset) const override { return m_params.text(offset); }
    // Ignores writes, so that a computation through this view cannot change the instrument
    // underneath, which other threads may be reading.
    void setText(int, const std::string &) override { }
    HoleState holeState(int offset) const override
    {
        // The holes' fields lie 5 offsets apart, so an offset 15 past the first hole's gives index
        // 3. The offset must belong to a hole's state, since nothing here checks the index.
        return m_holes[std::size_t((offset - offsets::holeState(0)) / 5)];
    }

private:
    const ParameterSet &m_params;
    Fingering m_holes;
};

// A sweep needs somewhere to send its columns. Here only the resonances it returns are wanted, so
// the columns are dropped.
struct Discard : ColumnConsumer
{
    void column(int, double) override { }
};

} // namespace

// Hole numbers are the zero-based index that parseFingering stored, so the first character is hole
// 0. Kind::None falls out of the switch and gives an empty string.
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
    case Kind::TemperamentName:
        return "\"" + problem.text
            + "\" is none of Equal, Just, Meantone, WerckmeisterIII, KirnbergerIII, Vallotti, "
              "Custom";
    case Kind::TonicName:
        return "\"" + problem.text + "\" is no pitch class (C, C#, Db ... B)";
    case Kind::CentsList:
        return "\"" + problem.text + "\" is not twelve numbers of cents";
    case Kind::CustomCents:
        return "\"" + problem.text
            + "\" is not twelve numbers of cents, so equal temperament is used";
    case Kind::TooLong:
        return "longer than 255 characters";
    case Kind::Measured:
        return "the measured \"" + problem.text + "\" is not a frequency from 1 to 100000 Hz";
    }
    return {};
}

std::string latinFingering(std::string_view text)
{
    // UTF-8 of «о» «О» «с» «С» «х» «Х» and their Latin look-alikes.
    static const std::pair<std::string_view, char> cyrillic[]
        = { { "\xD0\xBE", 'o' }, { "\xD0\x9E", 'O' }, { "\xD1\x81", 'c' }, { "\xD0\xA1", 'C' },
              { "\xD1\x85", 'x' }, { "\xD0\xA5", 'X' } };
    std::string latin;
    // Each pass takes a whole two-byte Cyrillic letter or a single byte. Bytes of other multi-byte
    // characters are therefore copied one by one and come out unchanged.
    while (!text.empty()) {
        bool replaced = false;
        for (const auto &[letter, ascii] : cyrillic)
            if (text.starts_with(letter)) {
                latin += ascii;
                text.remove_prefix(letter.size());
                replaced = true;
                break;
            }
        if (!replaced) {
            latin += text.front();
            text.remove_prefix(1);
        }
    }
    return latin;
}

std::optional<Fingering> parseFingering(std::string_view original, TableProblem &problem)
{
    const std::string latin = latinFingering(original);
    std::string_view text = trimBlanks(latin);
    // The length is counted in bytes, which is why the Cyrillic letters are replaced first: ten of
    // them would otherwise measure twenty. Blanks at the ends are gone by now, but one inside
    // still counts and then fails as a hole letter or by length.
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

// Adds the letter's semitone, the accidental and the octave: "Bb3" is 11 - 1 + (3 + 1) * 12 = 58.
// An accidental may cross the octave, so "Cb4" is 59, and "Cb-1" gives -1; callers that reduce the
// number to a class must allow for a negative one.
std::optional<int> noteNumber(std::string_view name)
{
    name = trimBlanks(name);
    if (name.empty())
        return std::nullopt;
    static constexpr int semitones[] = { 9, 11, 0, 2, 4, 5, 7, 11 }; // A B C D E F G H
    // Clearing bit 0x20 makes an ASCII letter upper case, and the range check that follows turns
    // away whatever is not A to H.
    const char letter = char(name.front() & ~0x20);
    if (letter < 'A' || letter > 'H')
        return std::nullopt;
    int semitone = semitones[letter - 'A'];
    name.remove_prefix(1);
    // Only a lower-case 'b' is a flat. The first character has already been taken as the letter,
    // so "bb3" reads as B flat.
    if (!name.empty() && (name.front() == '#' || name.front() == 'b')) {
        semitone += name.front() == '#' ? 1 : -1;
        name.remove_prefix(1);
    }
    name = trimBlanks(name);
    int octave = 0;
    // The number must use up the rest of the text, so "A4x" is no note. from_chars takes a minus
    // sign itself, which is how "C-1" reaches octave -1.
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), octave);
    if (name.empty() || error != std::errc() || end != name.data() + name.size() || octave < -1
        || octave > 10)
        return std::nullopt;
    return (octave + 1) * 12 + semitone;
}

std::optional<double> noteFrequency(std::string_view name, double a4)
{
    const std::optional<int> midi = noteNumber(name);
    if (!midi)
        return std::nullopt;
    // Twelve semitones double the frequency: C4 is 60, nine below 69, so with a4 at 440 it comes
    // to about 261.63 Hz.
    return a4 * std::exp2((*midi - 69) / 12.0);
}

namespace {

// About 701.955 cents, with the commas below about 23.460 and 21.506 and the schisma about 1.954.
// These are initialised in the order they are written, so schisma must stay after the two commas
// it is formed from.
const double pureFifth = 1200 * std::log2(1.5);
const double pythagoreanComma = 1200 * std::log2(531441.0 / 524288.0); // 3^12/2^19
const double syntonicComma = 1200 * std::log2(81.0 / 80.0);
const double schisma = pythagoreanComma - syntonicComma; // 32805/32768

// The classes of a chain of fifths from Eb to G#, each fifth pure but for its tempering (cents
// taken off): up C-G, G-D, D-A, A-E, E-B, B-F#, F#-C#, C#-G#; down C-F, F-Bb, Bb-Eb.
std::array<double, 12> chainOfFifths(
    const std::array<double, 8> &up, const std::array<double, 3> &down)
{
    // C stays at 0, and eight fifths up and three down reach the other eleven classes once each.
    // The twelfth fifth, G# to Eb, is not set: it takes up whatever the eleven leave over.
    std::array<double, 12> cents {};
    double c = 0;
    int pitch = 0;
    for (double tempering : up) {
        c += pureFifth - tempering;
        pitch = (pitch + 7) % 12;
        // `c` keeps the unreduced sum and only the stored value is brought into one octave. Two
        // pure fifths make 1403.91, stored for D as 203.91.
        cents[std::size_t(pitch)] = c - 1200 * std::floor(c / 1200);
    }
    c = 0;
    pitch = 0;
    for (double tempering : down) {
        c -= pureFifth - tempering;
        pitch = (pitch + 5) % 12;
        // floor rounds towards minus infinity, so a negative sum also lands in 0 to 1200: one pure
        // fifth down is -701.955, stored for F as 498.045.
        cents[std::size_t(pitch)] = c - 1200 * std::floor(c / 1200);
    }
    return cents;
}

} // namespace

std::array<double, 12> temperamentCents(
    Temperament temperament, const std::array<double, 12> &custom)
{
    // Twelve pure fifths overshoot seven octaves by the Pythagorean comma. A chain whose eleven
    // temperings add up to that comma therefore leaves G#-Eb pure, a sum to preserve when changing
    // the WerckmeisterIII, KirnbergerIII or Vallotti lists.
    const double pc4 = pythagoreanComma / 4, sc4 = syntonicComma / 4, pc6 = pythagoreanComma / 6;
    switch (temperament) {
    case Temperament::Equal:
        break;
    case Temperament::Just: { // 5-limit ratios from C
        static constexpr double ratios[] = { 1.0, 16.0 / 15, 9.0 / 8, 6.0 / 5, 5.0 / 4, 4.0 / 3,
            45.0 / 32, 3.0 / 2, 8.0 / 5, 5.0 / 3, 9.0 / 5, 15.0 / 8 };
        std::array<double, 12> cents {};
        for (std::size_t i = 0; i < 12; ++i)
            cents[i] = 1200 * std::log2(ratios[i]);
        return cents;
    }
    case Temperament::Meantone: // every fifth a quarter of the syntonic comma narrow
        // Four such fifths give 4 * 696.578 - 2400 = 386.31 cents, a pure major third C-E. The
        // eleven temperings exceed the Pythagorean comma, so the closing G#-Eb is wide, at about
        // 737.64 cents.
        return chainOfFifths({ sc4, sc4, sc4, sc4, sc4, sc4, sc4, sc4 }, { sc4, sc4, sc4 });
    case Temperament::WerckmeisterIII: // C-G-D-A and B-F# a quarter Pythagorean comma narrow
        return chainOfFifths({ pc4, pc4, pc4, 0, 0, pc4, 0, 0 }, { 0, 0, 0 });
    case Temperament::KirnbergerIII: // C-G-D-A-E a quarter syntonic comma, F#-C# a schisma
        // Four quarters of the syntonic comma and the schisma add up to exactly the Pythagorean
        // comma, because the schisma is defined as their difference.
        return chainOfFifths({ sc4, sc4, sc4, sc4, 0, 0, schisma, 0 }, { 0, 0, 0 });
    case Temperament::Vallotti: // F-C-G-D-A-E-B a sixth of the Pythagorean comma narrow
        return chainOfFifths({ pc6, pc6, pc6, pc6, pc6, 0, 0, 0 }, { pc6, 0, 0 });
    case Temperament::Custom:
        return custom;
    }
    // Equal leaves the switch by its break and gets its 100-cent steps here.
    std::array<double, 12> equal {};
    for (std::size_t i = 0; i < 12; ++i)
        equal[i] = 100.0 * double(i);
    return equal;
}

const char *temperamentName(Temperament temperament)
{
    // Indexed by the enum's value, so the order must match Temperament's. temperamentFromName
    // searches the same table up to Custom, which must therefore remain the last enumerator.
    static const char *const names[]
        = { "Equal", "Just", "Meantone", "WerckmeisterIII", "KirnbergerIII", "Vallotti", "Custom" };
    return names[int(temperament)];
}

std::optional<Temperament> temperamentFromName(std::string_view name)
{
    // Matched regardless of case, as the file's section and key names and [Model]'s values are.
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
    for (int t = 0; t <= int(Temperament::Custom); ++t) {
        const std::string_view known = temperamentName(Temperament(t));
        if (name.size() == known.size()
            && std::equal(name.begin(), name.end(), known.begin(),
                [&](char a, char b) { return lower(a) == lower(b); }))
            return Temperament(t);
    }
    return std::nullopt;
}

std::optional<int> pitchClass(std::string_view name)
{
    name = trimBlanks(name);
    // Borrows the note parser by adding an octave, which the reduction below takes away again:
    // "Eb" becomes "Eb4", 63, and then class 3. The second reduction step keeps a negative
    // remainder out of the result.
    const std::optional<int> midi = noteNumber(std::string(name) + "4");
    if (!midi)
        return std::nullopt;
    return ((*midi % 12) + 12) % 12;
}

std::string pitchClassName(int pitchClass)
{
    static const char *const names[]
        = { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };
    return names[((pitchClass % 12) + 12) % 12];
}

// Moves the equal-tempered note by its class's departure less that of A, so A stays at a4 whatever
// the tonic. With Just on C and a4 at 440, C4 is -900 + 0 + 15.64 = -884.36 cents from A, which is
// 264 Hz, a pure 3/5 of 440.
double TuningTable::noteHz(int m) const
{
    if (temperament == Temperament::Equal)
        return a4 * std::exp2((m - 69) / 12.0);
    // The temperament's cents above its tonic, and each class's departure from equal steps.
    const std::array<double, 12> cents = temperamentCents(temperament, customCents);
    // `step` counts semitones up from the tonic, wrapped to 0..11, so the table is rotated without
    // being copied. A custom table's entries are used as they stand, including the first: if that
    // is not 0, the tonic itself moves.
    auto departure = [&](int pitch) {
        const int step = ((pitch - tonic) % 12 + 12) % 12;
        // A table given from C, read from the tonic: cents of the tonic's class made 0.
        const double above = temperament == Temperament::Custom
            ? cents[std::size_t(step)]
            : cents[std::size_t(step)] - cents[0];
        return above - 100.0 * step;
    };
    const int pitch = ((m % 12) + 12) % 12;
    return a4 * std::exp2((100.0 * (m - 69) + departure(pitch) - departure(9)) / 1200);
}

std::string temperedNoteName(double hz, const TuningTable &table)
{
    // Needs a positive `hz`, since the logarithm is rounded to an integer. The guess is made in
    // equal temperament; a tempered note can lie on the other side of the boundary, so the notes
    // on either side are tried as well.
    const int guess = int(std::lround(69 + 12 * std::log2(hz / table.a4)));
    int best = guess;
    double bestCents = 0;
    for (int m = guess - 1; m <= guess + 1; ++m) {
        const double cents = 1200 * std::log2(hz / table.noteHz(m));
        // The first candidate is taken unconditionally, because bestCents holds no real distance
        // yet. After that only a strictly smaller distance wins, so a tie goes to the lower note.
        if (m == guess - 1 || std::fabs(cents) < std::fabs(bestCents)) {
            best = m;
            bestCents = cents;
        }
    }
    static const char *const names[]
        = { "C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B " };
    std::string text = names[((best % 12) + 12) % 12] + std::to_string(best / 12 - 1);
    const long cents = std::lround(bestCents);
    // A negative number brings its own minus sign, so only the blank is added: " -12" against "
    // +12". Rounding comes first, so a deviation under half a cent shows nothing.
    if (cents != 0)
        text += (cents > 0 ? " +" : " ") + std::to_string(cents);
    return text;
}

std::optional<double> targetFrequency(
    std::string_view text, const TuningTable &table, TableProblem &problem)
{
    // Only a note name depends on the temperament. In equal temperament, and for text that is no
    // note, the overload taking a4 does the work and reports the problem.
    if (table.temperament != Temperament::Equal)
        if (const std::optional<int> m = noteNumber(text))
            return table.noteHz(*m);
    return targetFrequency(text, table.a4, problem);
}

std::optional<double> targetFrequency(std::string_view text, double a4, TableProblem &problem)
{
    text = trimBlanks(text);
    // Returns nothing and leaves `problem` untouched, whereas the failure at the end sets it.
    // Callers tell "no target" from "bad target" by looking at `problem`, so it must be clear on
    // entry.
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
    // A number that parsed but fell outside the limits is reported as a range error, anything else
    // as no target at all.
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
    // Goes from the highest index down, the order in which the holes are opened below. With hole 3
    // absent the rows start "cccxcccccc", "cccxccccco", "cccxccccoo" and come to ten instead of
    // eleven.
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
    // Text kept from an unreadable row is never computed; it is handed back as the problem's text.
    if (!row.verbatim.empty()) {
        result.invalid = { TableProblem::Kind::RowShape, -1, row.verbatim };
        return result;
    }
    const std::optional<Fingering> fingering = parseFingering(row.fingering, result.invalid);
    if (!fingering)
        return result;
    result.resonance = std::clamp(row.resonance, 1, maxResonance);
    // The sweep stops after the number of resonances asked for, so a row playing its third needs
    // at least 3 even when the caller asked for 1. Otherwise played() would read an entry that was
    // not looked for.
    resonances = std::max(resonances, result.resonance);
    result.targetHz = targetFrequency(row.target, table, result.invalid);
    // targetFrequency also returns nothing for an empty target, which is allowed. Only a recorded
    // problem ends the row here.
    if (result.invalid)
        return result;
    // A bad measurement goes into its own field rather than `invalid`, so the resonances and the
    // deviation from the target are still computed.
    if (!trimBlanks(row.measured).empty())
        result.measuredHz = measuredFrequency(row.measured, result.measuredInvalid);
    try {
        Discard discard;
        const Fingered fingered(params, *fingering);
        // Ready-made columns serve only the complex walk; with other options they are passed over
        // and the whole instrument is swept. Both paths take the hole states from `fingered`.
        result.F = columns && options.complexWalk()
            ? sweepLossyFingering(fingered, *columns, discard, plotWidth, resonances)
            : sweep(fingered, discard, plotWidth, options, resonances);
    } catch (const FloatFault &e) {
        // The fault becomes part of the result instead of leaving the function, which lets
        // computeTable's threads carry on with other rows. F keeps its zeros, since the assignment
        // never took place.
        result.fault = e.what();
        result.faultKind = e.kind();
        return result;
    }
    // A resonance that was not found is 0, so each ratio below is formed only from positive
    // values. A played 445 Hz against a target of 440 gives about +19.6 cents.
    const double f1 = result.F[0], f2 = result.F[1], played = result.played();
    if (result.targetHz && played > 0)
        result.deviation = 1200 * std::log2(played / *result.targetHz);
    // Always compares the second resonance with the first, whichever one the row plays. With F1 at
    // 150 and F2 at 445 the interval is about 1882.6 cents, some 19.3 short of the twelfth.
    if (f1 > 0 && f2 > 0)
        result.registerDeviation = 1200 * std::log2(f2 / f1) - table.registerCents();
    if (result.measuredHz && played > 0)
        result.measuredDeviation = 1200 * std::log2(played / *result.measuredHz);
    return result;
}

double trackFirstResonance(
    const ParameterSet &params, const Fingering &fingering, ModelOptions options, int &hint, int n)
{
    // `hint` is read as the starting column and then overwritten with the one found, so calls for
    // successive designs follow the same resonance. Use a separate hint for each fingering and
    // `n`. A fault is not caught here, unlike in computeRow.
    const ResonanceAt found = resonanceNear(Fingered(params, fingering), options, hint, n);
    hint = found.column;
    return found.hz;
}

std::vector<RowResult> computeTable(const ParameterSet &params, const TuningTable &table,
    ModelOptions options, int threads, const std::atomic<bool> *cancel, int resonances,
    const model::ThreadFactory &factory, const model::LossyColumns *given)
{
    // Sized before any thread starts and never resized, so each worker can write its own element
    // without a lock.
    std::vector<RowResult> results(table.rows.size());
    // With losses most of a row's work is the bore's, the same for every fingering.
    // A bore that faults makes none: each row meets the fault itself.
    std::shared_ptr<const model::LossyColumns> made;
    // Columns made under different options are ignored rather than trusted. For a single row none
    // are made, as there is nothing to share them with. `made` owns the new ones and must live
    // until the workers are done.
    const model::LossyColumns *columns = given && madeUnder(*given, options) ? given : nullptr;
    if (!columns && table.rows.size() > 1) {
        made = boreColumns(params, options, threads, factory);
        columns = made.get();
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
            results[i] = computeRow(params, table.rows[i], table, options, resonances, columns);
        }
    };
    // At least one worker is asked for even if `threads` is 0 or negative, and no more than there
    // are rows. The workers use this function's locals by reference, so they must all have
    // finished before it returns.
    model::runShared(
        int(std::min(std::size_t(std::max(threads, 1)), results.size())), work, factory);
    return results;
}

std::pair<std::string, int> fingeringAndResonance(std::string_view text)
{
    const std::size_t slash = text.rfind('/');
    // Exactly one character may follow the last slash. "oooooooocc/2" splits into the fingering
    // and 2, while "/4" or "/12" stays in the text, where parseFingering later rejects the slash.
    if (slash != std::string_view::npos && slash + 2 == text.size()) {
        const int n = text.back() - '0';
        if (n >= 1 && n <= maxResonance)
            return { std::string(text.substr(0, slash)), n };
    }
    return { std::string(text), 1 };
}

std::string fingeringWithResonance(std::string_view fingering, int resonance)
{
    return resonance == 1 ? std::string(fingering)
                          : std::string(fingering) + "/" + std::to_string(resonance);
}

std::string rowText(const TuningRow &row)
{
    if (!row.verbatim.empty())
        return row.verbatim;
    char weight[32];
    // to_chars writes the shortest text that reads back as the same double, which fits easily in
    // 32 characters, and adds no terminating zero; hence the `end` pointer.
    const auto end = std::to_chars(weight, weight + sizeof weight, row.weight).ptr;
    const std::string target(trimBlanks(row.target));
    std::string fingering;
    // Blanks separate the fields, so one left inside the fingering would shift everything after it
    // when the row is read again.
    for (const char ch : row.fingering)
        if (ch != ' ' && ch != '\t')
            fingering += ch;
    std::string measured(trimBlanks(row.measured));
    // A target whose last word is a number ("440 1", no target the table accepts) would read
    // as a weight before a measured frequency: "-" then says that there is none.
    const std::size_t blank = target.find_last_of(" \t");
    // For the target "440 1" and weight 1, the text "cccccccccc 440 1 1" would read back as target
    // 440, weight 1, measured 1. With " -" at the end, parseRowText removes that field and
    // recovers "440 1" as the target.
    if (measured.empty() && blank != std::string::npos
        && exactNumber(std::string_view(target).substr(blank + 1)))
        measured = "-";
    fingering = fingering.empty() ? "-" : fingeringWithResonance(fingering, row.resonance);
    return fingering + " " + (target.empty() ? "-" : target) + " " + std::string(weight, end)
        + (measured.empty() ? "" : " " + measured);
}

std::optional<double> measuredFrequency(std::string_view text, TableProblem &problem)
{
    const std::optional<double> hz = exactNumber(trimBlanks(text));
    if (hz && *hz >= minTargetHz && *hz <= maxTargetHz)
        return hz;
    problem = { TableProblem::Kind::Measured, -1, std::string(trimBlanks(text)) };
    return std::nullopt;
}

namespace {

// The note at the start of a tuner's reading: a Latin letter or a Russian syllable, an
// accidental, the octave (-1..10); its MIDI number, and `text` left after it.
std::optional<int> leadingNote(std::string_view &text)
{
    // Compared as UTF-8 bytes before the Latin letters are tried. On failure `text` may already be
    // partly consumed, so the caller passes a copy it can lose.
    static constexpr std::pair<std::string_view, int> syllables[] = { { "До", 0 }, { "до", 0 },
        { "Ре", 2 }, { "ре", 2 }, { "Ми", 4 }, { "ми", 4 }, { "Фа", 5 }, { "фа", 5 }, { "Соль", 7 },
        { "соль", 7 }, { "Ля", 9 }, { "ля", 9 }, { "Си", 11 }, { "си", 11 } };
    static constexpr int semitones[] = { 9, 11, 0, 2, 4, 5, 7, 11 }; // A B C D E F G H
    std::optional<int> semitone;
    for (const auto &[syllable, value] : syllables)
        if (text.starts_with(syllable)) {
            semitone = value;
            text.remove_prefix(syllable.size());
            break;
        }
    if (!semitone && !text.empty()) {
        const char letter = char(text.front() & ~0x20);
        if (letter < 'A' || letter > 'H')
            return std::nullopt;
        semitone = semitones[letter - 'A'];
        text.remove_prefix(1);
    }
    if (!semitone)
        return std::nullopt;
    for (const auto &[sign, step] :
        { std::pair<std::string_view, int> { "#", 1 }, { "♯", 1 }, { "b", -1 }, { "♭", -1 } })
        if (text.starts_with(sign)) {
            *semitone += step;
            text.remove_prefix(sign.size());
            break;
        }
    text = trimBlanks(text);
    // "C-1" is the octave below the lowest; "G4-12" is G4 and its cents.
    int octave = 0;
    // In "C-1" the minus belongs to the octave, and "C-1-5" is that note 5 cents low. A further
    // digit, as in "C-12", rules this out, and the text is then refused for having no octave.
    if (text.starts_with("-1")
        && (text.size() == 2 || !std::isdigit(static_cast<unsigned char>(text[2])))) {
        octave = -1;
        text.remove_prefix(2);
    } else {
        std::size_t digits = 0;
        // At most two digits are taken, enough for the highest octave, 10. isdigit is undefined
        // for negative values, which the bytes of non-ASCII text can be in a plain char, hence the
        // casts.
        while (digits < text.size() && digits < 2
            && std::isdigit(static_cast<unsigned char>(text[digits])))
            ++digits;
        if (digits == 0)
            return std::nullopt;
        std::from_chars(text.data(), text.data() + digits, octave);
        text.remove_prefix(digits);
        if (octave > 10)
            return std::nullopt;
    }
    return (octave + 1) * 12 + *semitone;
}

// "489,5" as "489.5"; a unit after it (Hz, Гц) left out.
std::string plainHertz(std::string_view text)
{
    for (std::string_view unit : { "Hz", "hz", "HZ", "Гц", "гц" })
        if (text.ends_with(unit)) {
            text.remove_suffix(unit.size());
            break;
        }
    std::string number(trimBlanks(text));
    std::replace(number.begin(), number.end(), ',', '.');
    return number;
}

} // namespace

std::optional<std::string> tunerReading(std::string_view text, double a4)
{
    text = trimBlanks(text);
    const std::string hertz = plainHertz(text);
    // A plain number is settled here: outside the limits it is refused, not tried as a note. The
    // text is returned as typed apart from its unit and comma, so no digits are lost to rounding.
    if (const std::optional<double> hz = exactNumber(hertz))
        return *hz >= minTargetHz && *hz <= maxTargetHz ? std::optional(hertz) : std::nullopt;
    std::string_view rest = text;
    const std::optional<int> midi = leadingNote(rest);
    if (!midi)
        return std::nullopt;
    // The cents: a sign (a hyphen, the minus sign or a dash), a number with a point or a comma,
    // and a unit («ц», "c", "cents") or none.
    rest = trimBlanks(rest);
    double cents = 0;
    if (!rest.empty()) {
        int sign = 0;
        for (const auto &[mark, value] :
            { std::pair<std::string_view, int> { "+", 1 }, { "-", -1 }, { "−", -1 }, { "–", -1 } })
            if (rest.starts_with(mark)) {
                sign = value;
                rest.remove_prefix(mark.size());
                break;
            }
        // Anything after the octave must begin with a sign, so "G4 12" is refused rather than
        // guessed at.
        if (sign == 0)
            return std::nullopt;
        rest = trimBlanks(rest);
        for (std::string_view unit : { "cents", "ц", "c" })
            if (rest.ends_with(unit)) {
                rest.remove_suffix(unit.size());
                break;
            }
        std::string number(trimBlanks(rest));
        std::replace(number.begin(), number.end(), ',', '.');
        const std::optional<double> magnitude = exactNumber(number);
        // The sign has already been taken, so a negative number here means a second one, as in
        // "+-5".
        if (!magnitude || *magnitude < 0 || *magnitude > 100)
            return std::nullopt;
        cents = sign * *magnitude;
    }
    // "G4-12" is 67 and -12 cents: -2/12 - 12/1200 octaves from 440, about 389.29 Hz.
    const double hz = a4 * std::exp2((*midi - 69) / 12.0 + cents / 1200);
    // Written as a negation so that a NaN, for which both comparisons are false, is refused too.
    if (!(hz >= minTargetHz && hz <= maxTargetHz))
        return std::nullopt;
    return formatFixed2(hz);
}

namespace {

// Fingering, target (which may hold a blank: "261.63 Hz") and weight.
std::optional<TuningRow> parseThreeFields(std::string_view text, TableProblem &problem)
{
    // The first and last blanks bound the fingering and the weight, and everything between is the
    // target: "cccccccccc 261.63 Hz 1" keeps "261.63 Hz" whole. The text must come trimmed, or the
    // end blanks would be taken for separators.
    const std::size_t first = text.find_first_of(" \t");
    const std::size_t last = text.find_last_of(" \t");
    if (first == std::string_view::npos || first == last) {
        problem = { TableProblem::Kind::RowShape, -1, {} };
        return std::nullopt;
    }
    TuningRow row;
    // The resonance suffix is split off first, then the letters are made Latin. A "-" becomes an
    // empty field, the reverse of what rowText writes.
    std::tie(row.fingering, row.resonance) = fingeringAndResonance(text.substr(0, first));
    row.fingering = latinFingering(row.fingering);
    if (row.fingering == "-")
        row.fingering.clear();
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
    return row;
}

} // namespace

std::optional<TuningRow> parseRowText(std::string_view text, TableProblem &problem)
{
    text = trimBlanks(text);
    // A fourth field, the measured frequency: four blank-separated parts or more whose last two
    // are numbers (a target such as "261.63 Hz" has a blank of its own, and is no number).
    const std::size_t first = text.find_first_of(" \t");
    const std::size_t last = text.find_last_of(" \t");
    if (first != std::string_view::npos && first != last) {
        // Steps back over the whole run of blanks before the last field to the end of the one
        // before it; `before` is then the blank in front of that field.
        const std::size_t weightEnd = text.find_last_not_of(" \t", last);
        const std::size_t before = text.find_last_of(" \t", weightEnd);
        const std::string_view measured = text.substr(last + 1);
        // In "cccccccooo G4 1 392.5" the blanks are at 10, 13 and 15: "1" and "392.5" are numbers
        // and "G4" remains as the target, so there are four fields. In "cccccccccc 261.63 Hz 1"
        // the next-to-last part is "Hz", so the row is read as three.
        if (before != std::string_view::npos && before > first
            && exactNumber(trimBlanks(text.substr(before, last - before)))
            && (measured == "-" || exactNumber(measured))
            && !trimBlanks(text.substr(first, before - first)).empty()) {
            std::optional<TuningRow> row
                = parseThreeFields(trimBlanks(text.substr(0, last)), problem);
            // A "-" only marks the field as empty and leaves `measured` blank. A number outside
            // the limits makes the whole row unreadable, unlike in computeRow, where a bad
            // measurement spoils only its own deviation.
            if (row && measured != "-") {
                if (!measuredFrequency(measured, problem))
                    return std::nullopt;
                row->measured = std::string(measured);
            }
            return row;
        }
    }
    return parseThreeFields(text, problem);
}

} // namespace ovrin
