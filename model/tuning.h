#pragma once
// The whole scale at once: a table of fingerings, each computed as the window computes the
// instrument with those hole states, against its target note and with its register interval.
#include "model/fault.h"
#include "model/parameters.h"
#include "model/sweep.h"
#include "model/threads.h"

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovrin {

using Fingering = std::array<HoleState, offsets::holes>;

// What is wrong with a text of the tuning table: what and where, so that each front end words
// it in its own language (`describe` in English, for the command line and exported files).
struct TableProblem
{
    enum class Kind {
        None,
        FingeringLength, // not ten characters
        HoleLetter, // hole `hole` is `text`, not o, c or x
        Target, // `text` is neither a note nor a frequency
        RowShape, // a row is not a fingering, a target and a weight
        Weight, // `text` is not a weight of 0 or more
        Pitch, // A4 `text` is not from 300 to 600 Hz
        Register, // `text` is neither twelfth nor octave
        TargetRange, // `text` is a frequency outside minTargetHz..maxTargetHz
        WeightRange, // `text` is a weight above maxWeight
        DuplicateRow, // the key of a row came before: the row is read as one more
        TemperamentName, // `text` is none of the temperaments
        TonicName, // `text` is no pitch class
        CentsList, // `text` is not twelve numbers
        CustomCents, // a custom temperament's cents `text` are not twelve numbers: equal is used
        TooLong, // longer than a profile reader returns of a value
        Measured, // `text` is not a measured frequency from minTargetHz to maxTargetHz
    };
    Kind kind = Kind::None;
    int hole = -1;
    std::string text;
    explicit operator bool() const { return kind != Kind::None; }
    bool inFingering() const { return kind == Kind::FingeringLength || kind == Kind::HoleLetter; }
    bool operator==(const TableProblem &) const = default;
};
std::string describe(const TableProblem &problem);

// Ten characters for holes 0..9: 'o' open, 'c' closed, 'x' absent, in either case; the Cyrillic
// «о», «с» and «х», which look the same, read as the Latin letters. Empty and the problem when
// the text is none.
std::optional<Fingering> parseFingering(std::string_view text, TableProblem &problem);
// The text with the Cyrillic «о», «с», «х» (either case) written as the Latin o, c, x.
std::string latinFingering(std::string_view text);
std::string fingeringText(const Fingering &fingering);

// A note name with its octave in the notation of the readouts: a letter A..G (or H, the
// Russian and German B natural), an optional '#' or 'b', the octave (C4 is middle C, A4 the
// reference): "F#4", "Bb3", "H4", "C-1". Its equal-tempered frequency for the reference a4 (Hz).
std::optional<double> noteFrequency(std::string_view name, double a4);
// Its MIDI number (A4 = 69), or none.
std::optional<int> noteNumber(std::string_view name);

// Temperaments a maker tunes to. Each is a table of cents of the twelve pitch classes above its
// tonic, formed from exact ratios or from fifths tempered by fractions of a comma.
enum class Temperament { Equal, Just, Meantone, WerckmeisterIII, KirnbergerIII, Vallotti, Custom };
// The cents of C, C#, D ... B above C for a temperament whose tonic is C; `custom` for Custom.
std::array<double, 12> temperamentCents(
    Temperament temperament, const std::array<double, 12> &custom = {});
// The names as [Tuning]'s Temperament= writes them: Equal, Just, Meantone, ...
const char *temperamentName(Temperament temperament);
std::optional<Temperament> temperamentFromName(std::string_view name);
// A pitch class as Tonic= writes it ("C", "C#", "Eb", ...; 0 = C); none for another text.
std::optional<int> pitchClass(std::string_view name);
std::string pitchClassName(int pitchClass);

// A target: a note name, or a frequency in Hz ("261.63", "261.63 Hz"). Empty when the text
// is neither (the problem given); "-" or an empty text is no target (nullopt, no problem).
std::optional<double> targetFrequency(std::string_view text, double a4, TableProblem &problem);

// What a target and a weight may be: frequencies a wind instrument could sound, and weights
// whose squares of cents stay finite.
constexpr double minTargetHz = 1;
constexpr double maxTargetHz = 100000;
constexpr double maxWeight = 1e6;

constexpr double twelfthCents = 1901.955; // 1200·log2(3)
constexpr double octaveCents = 1200;

struct TuningRow
{
    std::string fingering; // as typed; checked when computed
    std::string target; // note, frequency or empty
    double weight = 1;
    // A row of a file that could not be read (not a fingering, a target and a weight, or too
    // long to read whole), kept as the file's text so that a save writes it back where it
    // stood; it computes as no row, and an edit of it makes it a row of its own.
    std::string verbatim = {};
    // The frequency measured on the built instrument, Hz, as typed; empty when none.
    std::string measured = {};
    // The round of finishing it was measured in (see TuningTable::round): a measurement of an
    // earlier round is the record of the instrument before its last steps, never calibrated.
    int measuredRound = 1;
    // The resonance the row plays, 1..maxResonance: the first register, the second (a
    // clarinet's twelfth, a conical bore's octave) or the third. Its target, its measured note
    // and every fit aim that resonance; the register column still compares F2 with F1.
    int resonance = 1;
    bool operator==(const TuningRow &) const = default;
};
constexpr int maxResonance = 3;

// A fingering's text with the resonance it plays: "oooooooocc/2" is oooooooocc on its second
// resonance; no suffix (or "/1") is the first. The resonance, and the fingering without the
// suffix; a suffix that names no resonance 1..maxResonance stays part of the fingering.
std::pair<std::string, int> fingeringAndResonance(std::string_view text);
// The fingering's text as a file writes it: "oooooooocc/2", or the fingering alone on the first.
std::string fingeringWithResonance(std::string_view fingering, int resonance);

struct TuningTable
{
    double a4 = 440; // Hz
    bool octave = false; // register interval: the twelfth (clarinet), or the octave
    // Where note targets sit: A4 at a4, every other note at its cents from A in the temperament
    // rotated so that its tonic (a pitch class, 0 = C) is the table's 0.
    Temperament temperament = Temperament::Equal;
    int tonic = 0;
    std::array<double, 12> customCents {}; // Custom: cents of the twelve classes above the tonic
    std::vector<TuningRow> rows;
    // The round of finishing the instrument is in: 1 as built, one more each time finishing
    // steps are applied. Measurements of this round are current.
    int round = 1;
    bool currentMeasurement(const TuningRow &row) const
    {
        return !row.measured.empty() && row.measuredRound == round;
    }
    // The frequency of the note of MIDI number m (A4 = 69) in this temperament, Hz.
    double noteHz(int m) const;
    double registerCents() const { return octave ? octaveCents : twelfthCents; }
    bool operator==(const TuningTable &) const = default;
};

// A target with the table's A4 and temperament placing a note; a frequency as it is.
std::optional<double> targetFrequency(
    std::string_view text, const TuningTable &table, TableProblem &problem);

// The nearest note of the table's temperament and A4 to a frequency, as the readouts write a
// note ("F#4" style with a blank before the octave: "F#4", "A 4") and the deviation from it in
// whole cents, signed, left out when 0: "F#4 -12".
std::string temperedNoteName(double hz, const TuningTable &table);

// The fingerings from all closed to all open, each opening one more hole from the far end:
// eleven rows. A hole absent in `params` stays absent in every row and is not counted, so
// that no two rows are alike.
std::vector<TuningRow> defaultRows(const ParameterSet &params);

// What one row gives.
struct RowResult
{
    TableProblem invalid; // why the fingering or the target is no such thing; none when fine
    std::string fault; // the message of the fault that ended the row's computation
    FaultKind faultKind = FaultKind::Overflow; // and its kind, when there is one
    Resonances F {}; // as the readouts would show them (0 where none was found)
    std::optional<double> targetHz;
    std::optional<double> deviation; // cents from the target: 1200·log2(F/target), F the played
    std::optional<double> registerDeviation; // cents: 1200·log2(F2/F1) − the table's interval
    std::optional<double> measuredHz; // the row's measured frequency
    TableProblem measuredInvalid; // why its measured text is no frequency (the row computes)
    std::optional<double> measuredDeviation; // cents: 1200·log2(F/measured), the model's error
    int resonance = 1; // the row's: `deviation` and `measuredDeviation` are of F[resonance - 1]
    bool computed() const { return !invalid && fault.empty(); }
    double played() const { return F[std::size_t(resonance - 1)]; } // 0 where none was found
};

// One row over the instrument, with the row's hole states. Pure: `params` is only read.
// `resonances` says how many of the first resonances are needed: the sweep stops once it has
// found them (1 for a fit, 3 for the table).
namespace model {
class LossyColumns;
}
RowResult computeRow(const ParameterSet &params, const TuningRow &row, const TuningTable &table,
    ModelOptions options, int resonances = 3, const model::LossyColumns *columns = nullptr);

// F1 of a fingering of the instrument as computeRow finds it (or its resonance `n`, 1..3),
// found near the column `hint` of a design close to this one (see resonanceNear) and that
// column given back in `hint`. Throws FloatFault.
double trackFirstResonance(const ParameterSet &params, const Fingering &fingering,
    ModelOptions options, int &hint, int n = 1);

// Every row, on up to `threads` threads (started by `factory`; fewer when no more can be had);
// a set `cancel` stops between rows (the rows not done are left empty). With losses the bore's
// columns are computed once for all the rows, or taken from `columns` when given (made from the
// same fields, air and options: the window's recomputation made them).
std::vector<RowResult> computeTable(const ParameterSet &params, const TuningTable &table,
    ModelOptions options, int threads = 1, const std::atomic<bool> *cancel = nullptr,
    int resonances = 3, const model::ThreadFactory &factory = {},
    const model::LossyColumns *columns = nullptr);

// A measured frequency: a number of Hz from minTargetHz to maxTargetHz; empty when the text is
// none (the problem given).
std::optional<double> measuredFrequency(std::string_view text, TableProblem &problem);

// A measurement as a maker reads it off a tuner or a frequency counter: hertz with or without
// a unit and with a decimal point or comma ("489", "489 Гц", "489 Hz", "489,5"), or a note with
// the cents the tuner shows ("G4 −12", "G4-12", "G4 +3.5", "Соль4 −12", "G4"), the note
// equal-tempered at a4 as a tuner places it. The text the row saves, a number of Hz that
// measuredFrequency reads ("489.5", a note's frequency to hundredths); none when the text is
// none of these, its cents are beyond ±100, or its frequency outside minTargetHz..maxTargetHz.
std::optional<std::string> tunerReading(std::string_view text, double a4);

// The [Tuning] section's values: "cccccccccc D4 1" (fingering, target or "-", weight), and a
// fourth field, the measured frequency in Hz, when the row has one: "cccccccooo G4 1 392.5"; a
// row kept verbatim as its text. A fingering's blanks are left out and an empty one is written
// "-", so that every row the table holds reads back as the same row.
std::string rowText(const TuningRow &row);
// Any fingering and target the table accepts (checked when computed, as typed ones are); a
// text that is no row (not three parts, no weight of 0..maxWeight) is none, with the problem.
std::optional<TuningRow> parseRowText(std::string_view text, TableProblem &problem);

} // namespace ovrin
