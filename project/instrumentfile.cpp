#include "project/instrumentfile.h"
#include "project/instrumentio.h"

#include "model/air.h"
#include "model/number.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <tuple>

namespace ovrin {

namespace {

// The cast matters where char is signed: bytes of 128 and above would be negative there, and the
// letters of a UTF-8 text would count as blanks.
bool isControlOrBlank(char ch)
{
    return static_cast<unsigned char>(ch) <= 32;
}

// Trims the front alone. A text of nothing but blanks gives an empty one, since substr accepts an
// index equal to the size.
std::string dropLeading(std::string s)
{
    std::size_t i = 0;
    while (i < s.size() && isControlOrBlank(s[i]))
        ++i;
    return s.substr(i);
}

// The next blank-separated item of a list's working text; every character of code 32 or less
// after the blank goes with it, while one inside an item stays.
std::string takeItem(std::string &list)
{
    const std::size_t blank = list.find(' ');
    // An item counts only when a blank follows it, so the caller has to end the list with one. An
    // exhausted list keeps giving empty texts.
    if (blank == std::string::npos)
        return {};
    std::string item = list.substr(0, blank);
    list = dropLeading(list.substr(blank + 1));
    return item;
}

// Works on the field as already set, so it must follow setText. "0" in a list becomes "0.0" in a
// length field, and a zero diameter becomes "1.0".
void applyZeroRule(ParameterSet &params, int offset, const char *zeroText)
{
    if (parseNumber(params.text(offset)) == 0)
        params.setText(offset, zeroText);
}

// A single value as a profile reader gives it back: a line break written as a blank, and the
// blanks around it dropped. Writing that keeps a second save byte for byte the first.
std::string readable(std::string text)
{
    // A "\r\n" inside the text becomes two blanks, and one at either end disappears in the trim.
    std::replace(text.begin(), text.end(), '\r', ' ');
    std::replace(text.begin(), text.end(), '\n', ' ');
    return std::string(trimBlanks(text));
}

// One field as an item of a blank-separated list. It must be neither empty nor hold a blank, or
// the items after it would move to other holes when read back: "12.5 mm" is written as "12.5", and
// an empty field as "0".
std::string listItem(const std::string &text)
{
    // Cut also at a line break, which a written line holds as a blank: it would split the
    // item in two when read back.
    std::string item = dropLeading(text);
    // Without a blank or break, find_first_of gives npos and substr keeps the whole item.
    item = item.substr(0, item.find_first_of(" \r\n"));
    return item.empty() ? "0" : item;
}

} // namespace

// Fills the fields from the profile's segment sections. Speed and density fall back to the texts
// the fields already hold, so a file without them changes neither; the other single values fall
// back to fixed texts.
void loadProfile(ParameterSet &params, const Profile &ini)
{
    params.setText(
        offsets::speedOfSound, ini.read("Startup", "c", params.text(offsets::speedOfSound)));
    params.setText(offsets::airDensity, ini.read("Startup", "p", params.text(offsets::airDensity)));
    params.setText(offsets::reedLength, ini.read("Segment -1", "L", "0.0"));
    params.setText(offsets::diameter(0), ini.read("Segment 0", "D", "1.0"));
    params.setText(offsets::length(0), ini.read("Segment 0", "L", "0.0"));
    params.setText(offsets::diameter(11), ini.read("Segments", "Do", "1.0"));
    // The blank added at the end closes the last item for takeItem: "0.5 1.2 " gives "0.5", then
    // "1.2", then empty texts for the remaining holes.
    std::string t = dropLeading(ini.read("Segments", "t", "")) + " ";
    std::string dr = dropLeading(ini.read("Segments", "dr", "")) + " ";
    std::string D = dropLeading(ini.read("Segments", "D", "")) + " ";
    std::string L = dropLeading(ini.read("Segments", "L", "")) + " ";
    for (int k = 0; k < offsets::holes; ++k) {
        // Item k of L and D belongs to segment k + 1, because segment 0 has its own section, while
        // item k of t and dr belongs to hole k. storeInstrument writes with the same shift.
        params.setText(offsets::length(k + 1), takeItem(L));
        params.setText(offsets::holeDepth(k), takeItem(t));
        params.setText(offsets::holeDiameter(k), takeItem(dr));
        params.setText(offsets::diameter(k + 1), takeItem(D));
        applyZeroRule(params, offsets::length(k + 1), "0.0");
        applyZeroRule(params, offsets::holeDepth(k), "0.0");
        applyZeroRule(params, offsets::holeDiameter(k), "0.0");
        applyZeroRule(params, offsets::diameter(k + 1), "1.0");
    }
}

// One of these sections is enough. "Fit", "Player" and "Holes" are not in the list, so a profile
// with nothing else is no instrument.
bool isInstrumentProfile(const Profile &ini)
{
    for (const char *section :
        { "Startup", "Segment -1", "Segment 0", "Segments", "Model", "Tuning", "Air" })
        if (ini.hasSection(section))
            return true;
    return false;
}

FileExtras LoadFromIni(ParameterSet &params, const std::string &inifile, bool instrumentOnly)
{
    const Profile ini = readProfileFile(inifile);
    if (instrumentOnly && !isInstrumentProfile(ini))
        throw FileError(inifile, FileOperation::Open, FileProblem::NotInstrument);
    loadProfile(params, ini);
    FileExtras extras;
    extras.air = readAirSection(ini, &extras.badAirKeys);
    extras.fit = readFitSection(ini, extras.badFitKeys);
    extras.player = readPlayerSection(ini, extras.badPlayerKeys);
    if (extras.air) {
        // A key the section has sets its field even when empty ("c=" is an empty field, as a
        // save writes one); a key it lacks leaves the field to [Startup].
        const auto present
            = [&ini](const char *key) { return ini.read("Air", key, "\x01") != "\x01"; };
        if (!extras.air->c.empty() || present("c"))
            params.setText(offsets::speedOfSound, extras.air->c);
        if (!extras.air->p.empty() || present("p"))
            params.setText(offsets::airDensity, extras.air->p);
        // The section stands for the air the fields now hold: a key it lacks is the field's,
        // and its room is kept while they stay so.
        extras.air->c = params.text(offsets::speedOfSound);
        extras.air->p = params.text(offsets::airDensity);
    }
    extras.options = readModelOptions(ini, &extras.unknownOptions);
    extras.tuning = readTuning(ini, extras.problems, &extras.uncomputable);
    extras.absent = readHoleLayout(ini, &extras.badHoleKeys);
    extras.vents = readVents(ini, &extras.badHoleKeys);
    return extras;
}

namespace {

// N of a key "RowN", its name matched without case as the profile matches names; else none.
std::optional<long> rowNumber(const std::string &key)
{
    // Folds A to Z by hand, so that the match does not depend on the locale.
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
    // Four characters are the least a name can have: "Row" and one digit. The size is tested
    // first, which keeps the three index reads inside the key.
    if (key.size() < 4 || lower(key[0]) != 'r' || lower(key[1]) != 'o' || lower(key[2]) != 'w')
        return std::nullopt;
    long n = 0;
    const auto [end, error] = std::from_chars(key.data() + 3, key.data() + key.size(), n);
    // The number has to reach the end of the key and fit a long: "Row3a" and "Row 3" are no rows.
    // "Row007" is row 7, the same number as "Row7".
    if (error != std::errc() || end != key.data() + key.size())
        return std::nullopt;
    return n;
}

} // namespace

namespace {

using Problems = std::vector<std::pair<std::string, TableProblem>>;
// The default handed to the profile when a missing key must differ from an empty one: getting it
// back means the key is not there.
const std::string missingKey = "\x01";

// Cents=: twelve numbers of cents from the tonic, each within two octaves, separated by blanks
// or tabs (as a spreadsheet writes them). A custom temperament without twelve such figures is
// equal temperament, reported: never twelve zeros that put every note on A.
void readCents(const Profile &ini, TuningTable &table, Problems &problems)
{
    const std::string missing = missingKey;
    const std::string cents = ini.read("Tuning", "Cents", missing);
    if (cents != missing) {
        // Collected apart from the table, so that a list that goes wrong halfway leaves
        // customCents untouched.
        std::array<double, 12> values {};
        std::size_t count = 0;
        std::string_view rest = trimBlanks(cents);
        bool valid = true;
        while (valid && !rest.empty()) {
            const std::size_t blank = rest.find_first_of(" \t");
            const std::optional<double> value = exactNumber(rest.substr(0, blank));
            // The count is tested before the figure is stored, so a thirteenth one makes the list
            // invalid instead of writing past the array. A NaN fails the comparison with 2400.
            valid = value && count < 12 && std::fabs(*value) <= 2400;
            if (valid)
                values[count++] = *value;
            rest = blank == std::string_view::npos ? std::string_view()
                                                   : trimBlanks(rest.substr(blank));
        }
        // A list that is too short shows up here: eleven good figures leave the loop valid with
        // count 11. A good list is stored under a named temperament as well.
        if (valid && count == 12)
            table.customCents = values;
        else if (table.temperament == Temperament::Custom) {
            // A custom temperament cannot do without its list, so it falls back to equal. Under
            // another temperament the list alone is reported, and the temperament stands.
            problems.push_back({ "Cents", { TableProblem::Kind::CustomCents, -1, cents } });
            table.temperament = Temperament::Equal;
        } else
            problems.push_back({ "Cents", { TableProblem::Kind::CentsList, -1, cents } });
    }
    // The same fallback for a list that is missing altogether. The problem carries no text, so
    // FileExtras::unread() has nothing to write back for it.
    if (table.temperament == Temperament::Custom && cents == missing) {
        problems.push_back({ "Cents", { TableProblem::Kind::CustomCents, -1, {} } });
        table.temperament = Temperament::Equal;
    }
}

// A4, the temperament with its tonic and cents, and the register.
void readReference(const Profile &ini, TuningTable &table, Problems &problems)
{
    // The default passes the same checks as a value from the file, so a missing key gives 440
    // without a report.
    const std::string a4 = ini.read("Tuning", "A4", "440");
    const std::optional<double> pitch = exactNumber(a4); // "442,5" is no 442
    // Both limits are allowed. Outside them the table keeps the pitch it was constructed with, and
    // the file's text goes into the report.
    if (pitch && *pitch >= 300 && *pitch <= 600)
        table.a4 = *pitch;
    else
        problems.push_back({ "A4", { TableProblem::Kind::Pitch, -1, a4 } });
    const std::string missing = missingKey;
    const std::string temperament = ini.read("Tuning", "Temperament", missing);
    if (temperament != missing) {
        if (const std::optional<Temperament> t = temperamentFromName(trimBlanks(temperament)))
            table.temperament = *t;
        else
            problems.push_back(
                { "Temperament", { TableProblem::Kind::TemperamentName, -1, temperament } });
    }
    const std::string tonic = ini.read("Tuning", "Tonic", missing);
    if (tonic != missing) {
        if (const std::optional<int> tonicClass = pitchClass(tonic))
            table.tonic = *tonicClass;
        else
            problems.push_back({ "Tonic", { TableProblem::Kind::TonicName, -1, tonic } });
    }
    // Must follow the temperament: readCents looks at it to choose the kind of problem, and may
    // set it back to equal.
    readCents(ini, table, problems);
    // The value is compared exactly, case included: "Octave" is reported, and the table keeps the
    // register it was constructed with.
    const std::string reg = ini.read("Tuning", "Register", "twelfth");
    if (reg == "octave" || reg == "twelfth")
        table.octave = reg == "octave";
    else
        problems.push_back({ "Register", { TableProblem::Kind::Register, -1, reg } });
}

// The RowN entries, each a row, or kept as the file has it when it is none.
void readRows(const Profile &ini, TuningTable &table, Problems &problems, Problems *uncomputable)
{
    // The RowN entries in the order of N, in one pass; a repeated N keeps its place after the
    // first, so that no row of the file is lost, and is reported.
    struct Entry
    {
        long n;
        std::string key, value;
    };
    std::vector<Entry> rows;
    // Takes the uncut values, which the length test below depends on. rowNumber reads the key
    // before it is moved into the entry.
    for (auto &[key, value] : ini.wholeEntries("Tuning"))
        if (const std::optional<long> n = rowNumber(key))
            rows.push_back({ *n, std::move(key), std::move(value) });
    // Sorting by number puts Row10 after Row9, which sorting by name would not. Stability keeps
    // entries of the same number in the order the profile gives them.
    std::stable_sort(
        rows.begin(), rows.end(), [](const Entry &a, const Entry &b) { return a.n < b.n; });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Entry &entry = rows[i];
        TableProblem problem;
        std::optional<TuningRow> row;
        if (entry.value.size() > maxValueLength) // a profile reader cuts it: never half a row
            problem = { TableProblem::Kind::TooLong, -1, {} };
        else
            row = parseRowText(entry.value, problem);
        // Reached by both failures, a value too long and one that does not parse; `problem`
        // already says which.
        if (!row) {
            // Kept as the file has it, in its place, until the user changes or deletes it.
            TuningRow kept;
            kept.verbatim = std::string(trimBlanks(entry.value));
            // An empty `verbatim` marks a row that was parsed, as the length check in
            // saveInstrument takes it. An empty entry therefore needs some text to stay
            // recognisable as a kept one.
            if (kept.verbatim.empty())
                kept.verbatim = "-";
            table.rows.push_back(std::move(kept));
            problems.push_back({ entry.key, std::move(problem) });
            continue;
        }
        if (uncomputable) { // what the table shows as no fingering or no target
            // The target is looked at only when the fingering parses, so a row yields one reason
            // at most. The frequency itself is dropped; what counts is whether the call left a
            // problem in `invalid`.
            TableProblem invalid;
            if (parseFingering(row->fingering, invalid))
                targetFrequency(row->target, table, invalid);
            if (invalid)
                uncomputable->push_back({ entry.key, invalid });
        }
        // Moves the row away, so the checks that read it have to come before.
        table.rows.push_back(std::move(*row));
        // After the sort, equal numbers are neighbours, and looking one back is enough: of three
        // readable Row5 entries the second and third are reported.
        if (i > 0 && rows[i - 1].n == entry.n)
            problems.push_back({ entry.key, { TableProblem::Kind::DuplicateRow, -1, {} } });
    }
}

// [Rounds]: the round of finishing the instrument is in (Current=, 1 when missing) and the
// earlier round of each row measured before the last steps (RowN=). A value that does not read
// leaves the row's measurement current, as a file without the section has it.
void readRounds(const Profile &ini, TuningTable &table)
{
    if (!ini.hasSection("Rounds"))
        return;
    const auto number = [](std::string_view text) -> std::optional<int> {
        const std::optional<double> v = exactNumber(trimBlanks(text));
        if (!v || *v < 1 || *v > 1e6 || *v != std::floor(*v))
            return std::nullopt;
        return int(*v);
    };
    table.round = number(ini.read("Rounds", "Current", "1")).value_or(1);
    for (TuningRow &row : table.rows)
        row.measuredRound = table.round;
    for (const auto &[key, value] : ini.entries("Rounds")) {
        const std::optional<long> n = rowNumber(key);
        const std::optional<int> round = number(value);
        if (n && round && *n >= 1 && std::size_t(*n) <= table.rows.size())
            table.rows[std::size_t(*n - 1)].measuredRound = *round;
    }
}

// [Rounds] after the instrument's sections, only where a round was applied or a row's
// measurement is of an earlier round: a file without finishing rounds has none.
void storeRounds(const TuningTable &table, Profile &ini)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        if (!table.rows[i].measured.empty() && table.rows[i].measuredRound != table.round)
            entries.emplace_back(
                "Row" + std::to_string(i + 1), std::to_string(table.rows[i].measuredRound));
    if (table.round != 1 || !entries.empty())
        entries.insert(entries.begin(), { "Current", std::to_string(table.round) });
    if (!entries.empty() || ini.hasSection("Rounds"))
        ini.replaceEntries(
            "Rounds", [](std::string_view) { return true; }, entries);
}

} // namespace

std::optional<TuningTable> readTuning(const Profile &ini,
    std::vector<std::pair<std::string, TableProblem>> &problems,
    std::vector<std::pair<std::string, TableProblem>> *uncomputable)
{
    if (!ini.hasSection("Tuning"))
        return std::nullopt;
    TuningTable table;
    readReference(ini, table, problems);
    readRows(ini, table, problems, uncomputable);
    readRounds(ini, table);
    return table;
}

void storeTuning(const TuningTable &table, bool write, Profile &ini)
{
    if (!write && !ini.hasSection("Tuning"))
        return;
    char a4[32];
    ini.write("Tuning", "A4", std::string(a4, std::to_chars(a4, a4 + sizeof a4, table.a4).ptr));
    ini.write("Tuning", "Register", table.octave ? "octave" : "twelfth");
    // The temperament only when it is not equal, or the file has the keys already.
    const auto present = [&](const char *key) { return ini.read("Tuning", key, "\x01") != "\x01"; };
    // Each key on its own: a file that kept one of them (a bad value written back) gains no
    // other at the next save.
    if (table.temperament != Temperament::Equal || present("Temperament"))
        ini.write("Tuning", "Temperament", temperamentName(table.temperament));
    if (table.temperament != Temperament::Equal || present("Tonic"))
        ini.write("Tuning", "Tonic", pitchClassName(table.tonic));
    if (table.temperament == Temperament::Custom || present("Cents")) {
        std::string cents;
        for (double c : table.customCents) {
            char buffer[32];
            (cents += cents.empty() ? "" : " ")
                += std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, c).ptr);
        }
        ini.write("Tuning", "Cents", cents);
    }
    placeRows(table, ini);
    storeRounds(table, ini);
}

// Numbers the rows by their place in the table, starting at 1, so the file's own numbers are not
// kept: rows read from Row2, Row5 and Row5 are written as Row1, Row2 and Row3.
void placeRows(const TuningTable &table, Profile &ini)
{
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(table.rows.size());
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        rows.emplace_back("Row" + std::to_string(i + 1), rowText(table.rows[i]));
    // The test picks the old entries to replace by the same rule that reads them, in upper or
    // lower case. A key such as "RowNotes" has no number and is not matched.
    ini.replaceEntries(
        "Tuning", [](std::string_view key) { return rowNumber(std::string(key)).has_value(); },
        rows);
}

// This name is both what a save writes and what readChoice looks for, so changing it would make
// files that hold the old name report an unknown option.
const char *toneHolesName(ToneHoles model)
{
    return model == ToneHoles::LefebvreScavone2012 ? "LefebvreScavone2012" : "Basic";
}

// As with toneHolesName, these words are part of the file format.
const char *openEndName(OpenEnd end)
{
    switch (end) {
    case OpenEnd::Unflanged:
        return "Unflanged";
    case OpenEnd::Flanged:
        return "Flanged";
    // Mass leaves the switch for the common return, so a value outside the enumeration also gets a
    // name. Without a default label, a compiler that warns about unhandled enumerators can point
    // here when one is added.
    case OpenEnd::Mass:
        break;
    }
    return "Mass";
}

namespace {

// Equality that ignores the case of A to Z and leaves other bytes as they are. The sizes are
// compared first because std::equal takes no end for the second text and would read past a shorter
// one.
bool sameWord(std::string_view a, std::string_view b)
{
    const auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
        return lower(x) == lower(y);
    });
}

// The choice of `key` whose name the file's value is; the default when the key is missing, or,
// reported, when the value is none of them.
template<class Choice, std::size_t N>
Choice readChoice(const Profile &ini, const char *key, const std::array<Choice, N> &choices,
    const char *(*name)(Choice), std::vector<std::pair<std::string, std::string>> *unknown)
{
    const std::string missing = "\x01"; // no value a file can hold
    const std::string value = ini.read("Model", key, missing);
    // The first choice is the default, so the order of the array at the call decides what a
    // missing or unknown value means.
    if (value == missing)
        return choices[0];
    for (Choice choice : choices)
        if (sameWord(trimBlanks(value), name(choice)))
            return choice;
    // The value is reported as the file has it, untrimmed, so that a save can write the same text
    // back.
    if (unknown)
        unknown->emplace_back(key, value);
    return choices[0];
}

} // namespace

// Gives usable options for any profile: without a [Model] section they are no losses, Basic tone
// holes and a Mass end.
ModelOptions readModelOptions(
    const Profile &ini, std::vector<std::pair<std::string, std::string>> *unknown)
{
    ModelOptions options;
    // Any number other than 0 switches the losses on, not just the 1 that a save writes.
    options.losses = parseNumber(ini.read("Model", "Losses", "0")) != 0;
    options.toneHoles = readChoice(ini, "ToneHoles",
        std::array { ToneHoles::Basic, ToneHoles::LefebvreScavone2012 }, toneHolesName, unknown);
    options.end = readChoice(ini, "End",
        std::array { OpenEnd::Mass, OpenEnd::Unflanged, OpenEnd::Flanged }, openEndName, unknown);
    return options;
}

// A default is not written into a file that lacks its key, so a plain instrument gains no [Model]
// section. A key already there is written even with the default; otherwise an old "Losses=1" would
// outlive switching the losses off.
void storeModelOptions(const ModelOptions &options, Profile &ini)
{
    const auto present = [&](const char *key) { return ini.read("Model", key, "\x01") != "\x01"; };
    if (options.losses || present("Losses"))
        ini.write("Model", "Losses", options.losses ? "1" : "0");
    if (options.toneHoles != ToneHoles::Basic || present("ToneHoles"))
        ini.write("Model", "ToneHoles", toneHolesName(options.toneHoles));
    if (options.end != OpenEnd::Mass || present("End"))
        ini.write("Model", "End", openEndName(options.end));
}

namespace {

// The field whose written key would come back cut from the file, if any: a single value or a
// list longer than a profile reader returns (named by its longest item).
std::string unreadableField(const ParameterSet &params)
{
    // Measured after trimming, because storeInstrument writes these four through readable(), which
    // trims them too.
    for (int offset :
        { offsets::reedLength, offsets::diameter(0), offsets::length(0), offsets::diameter(11) })
        if (trimBlanks(params.text(offset)).size() > maxValueLength)
            return fieldName(offset);
    for (int (*list)(int) :
        { offsets::holeDiameter, offsets::holeDepth, offsets::diameter, offsets::length }) {
        // The list functions differ only in their index: D and L start at segment 1, t and dr at
        // hole 0. Comparing the function pointers tells which case this is.
        const bool shifted = list == offsets::diameter || list == offsets::length; // D, L: k + 1
        std::size_t total = 0, longest = 0;
        int longestOffset = list(shifted ? 1 : 0);
        for (int k = 0; k < offsets::holes; ++k) {
            const int offset = list(shifted ? k + 1 : k);
            // Measures the item as it will be written, not the field: text after a blank is cut
            // off, and an empty field counts as the one character "0".
            const std::size_t length = listItem(params.text(offset)).size();
            total += 1 + length;
            if (length > longest) {
                longest = length;
                longestOffset = offset;
            }
        }
        // The sum counts a blank before each item, and the one before the first is not part of the
        // value. Three items of 3 characters add up to 12, and 11 is compared.
        if (total - 1 > maxValueLength)
            return fieldName(longestOffset);
    }
    return {};
}

} // namespace

// Writes the geometry under the keys loadProfile reads. Speed and density are left out, because
// storeAirSection writes them to [Air].
void storeInstrument(const ParameterSet &params, Profile &ini)
{
    ini.write("Segment -1", "L", readable(params.text(offsets::reedLength)));
    ini.write("Segment 0", "D", readable(params.text(offsets::diameter(0))));
    ini.write("Segment 0", "L", readable(params.text(offsets::length(0))));
    std::string L, t, dr, D;
    for (int k = 0; k < offsets::holes; ++k) {
        (L += ' ') += listItem(params.text(offsets::length(k + 1)));
        (t += ' ') += listItem(params.text(offsets::holeDepth(k)));
        (dr += ' ') += listItem(params.text(offsets::holeDiameter(k)));
        (D += ' ') += listItem(params.text(offsets::diameter(k + 1)));
    }
    // The lists start with a blank, which dropLeading removes on loading.
    ini.write("Segments", "dr", dr);
    ini.write("Segments", "t", t);
    ini.write("Segments", "D", D);
    ini.write("Segments", "L", L);
    ini.write("Segments", "Do", readable(params.text(offsets::diameter(11))));
}

namespace {

// The shortest text that reads back as the same double, so 0.1 is written as "0.1" and saving
// again does not change the value.
std::string shortText(double v)
{
    char buffer[32];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// [Fit]'s figures: its keys and the bounds they hold, in the order they are written.
constexpr std::pair<const char *, double FitBounds::*> fitNumberKeys[] = {
    { "SegmentMin", &FitBounds::minSegment },
    { "HoleMin", &FitBounds::minHole },
    { "HoleMax", &FitBounds::maxHole },
    { "SpacingMin", &FitBounds::minSpacing },
    { "SpacingMax", &FitBounds::maxSpacing },
    { "ReedMax", &FitBounds::maxReed },
    { "LengthFactor", &FitBounds::maxLengthFactor },
    { "BoreTolerance", &FitBounds::boreTolerance },
    { "TaperMax", &FitBounds::taperMax },
    { "VentMin", &FitBounds::ventMin },
    { "VentMax", &FitBounds::ventMax },
};

std::string groupsText(const FitGroups &groups)
{
    std::string text;
    const std::pair<bool, const char *> names[] = { { groups.positions, "positions" },
        { groups.diameters, "diameters" }, { groups.length, "length" }, { groups.reed, "reed" },
        { groups.speed, "speed" }, { groups.bore, "bore" } };
    for (const auto &[on, name] : names)
        if (on)
            (text += text.empty() ? "" : ",") += name;
    return text;
}

} // namespace

std::optional<FitSettings> readFitSection(
    const Profile &ini, std::vector<std::pair<std::string, std::string>> &problems)
{
    if (!ini.hasSection("Fit"))
        return std::nullopt;
    FitSettings settings;
    const std::string missing = "\x01";
    const std::string groups = ini.read("Fit", "Groups", missing);
    std::string reason;
    if (groups != missing && !parseFitGroups(trimBlanks(groups), settings.groups, reason)) {
        problems.emplace_back("Groups", groups);
        settings.groups = FitSettings().groups;
    }
    FitBounds &b = settings.bounds;
    for (const auto &[key, field] : fitNumberKeys) {
        double *target = &(b.*field);
        const std::string text = ini.read("Fit", key, missing);
        if (text == missing)
            continue;
        const double before = *target;
        const std::optional<double> value = exactNumber(text);
        if (value)
            *target = *value;
        if (!value || invalidBound(b)) {
            *target = before;
            problems.emplace_back(key, text);
        }
    }
    const std::string locked = ini.read("Fit", "Locked", missing);
    if (locked != missing) {
        std::array<bool, 10> holes {};
        bool valid = true;
        std::string_view rest = trimBlanks(locked);
        while (valid && !rest.empty()) {
            const std::size_t blank = rest.find(' ');
            const std::optional<double> k = exactNumber(rest.substr(0, blank));
            valid = k && *k >= 0 && *k <= 9 && *k == std::floor(*k);
            if (valid)
                holes[std::size_t(*k)] = true;
            rest = blank == std::string_view::npos ? std::string_view()
                                                   : trimBlanks(rest.substr(blank));
        }
        if (valid)
            b.locked = holes;
        else
            problems.emplace_back("Locked", locked);
    }
    const std::string drills = ini.read("Fit", "Drills", missing);
    if (drills != missing && !parseDrills(drills, settings.drills, reason)) {
        problems.emplace_back("Drills", drills);
        settings.drills = {};
    }
    const std::string evaluations = ini.read("Fit", "MaxEvaluations", missing);
    if (evaluations != missing) {
        const std::optional<double> n = exactNumber(evaluations);
        if (n && *n >= 10 && *n <= 100000 && *n == std::floor(*n))
            settings.maxEvaluations = int(*n);
        else
            problems.emplace_back("MaxEvaluations", evaluations);
    }
    return settings;
}

namespace {

// A key of the [Player] section with the member it fills and its permitted range, both ends
// included. Reading, storing and the default texts all go through the table of these, so a key
// added there takes part in all three.
struct PlayerKey
{
    const char *key;
    double Player::*field;
    double low, high;
};
constexpr PlayerKey playerKeys[] = { { "Gamma", &Player::gamma, 0, maxGamma },
    { "Zeta", &Player::zeta, minZeta, maxZeta }, { "ReedHz", &Player::reedHz, 0, maxReedHz },
    { "ReedDamping", &Player::reedDamping, 0, maxDamping },
    { "Attack", &Player::attack, 0, maxAttack },
    { "Length", &Player::length, minLength, maxLength } };

} // namespace

std::optional<Player> readPlayerSection(
    const Profile &ini, std::vector<std::pair<std::string, std::string>> &problems)
{
    if (!ini.hasSection("Player"))
        return std::nullopt;
    Player player;
    const std::string missing = "\x01";
    for (const PlayerKey &k : playerKeys) {
        const std::string text = ini.read("Player", k.key, missing);
        if (text == missing)
            continue;
        // A value outside its range is not moved to the nearest limit: the player keeps the
        // default and the text is reported.
        const std::optional<double> value = exactNumber(trimBlanks(text));
        if (value && *value >= k.low && *value <= k.high)
            player.*k.field = *value;
        else
            problems.emplace_back(k.key, text);
    }
    return player;
}

// Writes every key of the table, defaults included, unlike storeFitSection, which leaves defaults
// out. Old keys are matched without regard to case, so "gamma" is replaced and does not stay
// beside "Gamma".
void storePlayerSection(const Player &player, Profile &ini)
{
    std::vector<std::pair<std::string, std::string>> keys;
    for (const PlayerKey &k : playerKeys)
        keys.emplace_back(k.key, shortText(player.*k.field));
    ini.replaceEntries(
        "Player",
        [](std::string_view key) {
            for (const PlayerKey &k : playerKeys)
                if (sameWord(key, k.key))
                    return true;
            return false;
        },
        keys);
}

std::string defaultValueText(std::string_view section, std::string_view key)
{
    const auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size()
            && std::equal(a.begin(), a.end(), b.begin(),
                [](char x, char y) { return std::tolower(x) == std::tolower(y); });
    };
    if (same(section, "Player")) {
        for (const PlayerKey &k : playerKeys)
            if (same(key, k.key))
                return shortText(defaultPlayer.*k.field);
    } else if (same(section, "Model")) {
        if (same(key, "ToneHoles"))
            return toneHolesName(ToneHoles::Basic);
        if (same(key, "End"))
            return openEndName(OpenEnd::Mass);
    } else if (same(section, "Fit")) {
        const FitSettings defaults;
        for (const auto &[name, field] : fitNumberKeys)
            if (same(key, name))
                return shortText(defaults.bounds.*field);
        if (same(key, "MaxEvaluations"))
            return shortText(double(defaults.maxEvaluations));
        if (same(key, "Groups") || same(key, "Locked") || same(key, "Drills"))
            return "none";
    }
    return {};
}

void storeFitSection(const FitSettings &settings, Profile &ini)
{
    const FitSettings defaults;
    const FitBounds &b = settings.bounds, &d = defaults.bounds;
    std::vector<std::pair<std::string, std::string>> keys;
    if (groupsText(settings.groups) != groupsText(defaults.groups))
        keys.emplace_back("Groups", groupsText(settings.groups));
    for (const auto &[key, field] : fitNumberKeys)
        if (b.*field != d.*field)
            keys.emplace_back(key, shortText(b.*field));
    std::string locked;
    for (int k = 0; k < 10; ++k)
        if (b.locked[std::size_t(k)])
            (locked += locked.empty() ? "" : " ") += std::to_string(k);
    if (!locked.empty())
        keys.emplace_back("Locked", locked);
    if (settings.maxEvaluations != defaults.maxEvaluations)
        keys.emplace_back("MaxEvaluations", std::to_string(settings.maxEvaluations));
    if (settings.drills.any())
        keys.emplace_back("Drills", drillsText(settings.drills));
    if (keys.empty() && !ini.hasSection("Fit"))
        return;
    ini.replaceEntries(
        "Fit",
        [](std::string_view key) {
            for (const auto &[own, field] : fitNumberKeys)
                if (sameWord(key, own))
                    return true;
            for (std::string_view own : { "Groups", "Locked", "MaxEvaluations", "Drills" })
                if (sameWord(key, own))
                    return true;
            return false;
        },
        keys);
}

// A figure of the room may have a decimal comma: "21,5" is read as 21.5, although the pitch in
// readReference refuses that form.
std::optional<double> roomFigure(std::string_view text)
{
    std::string point(trimBlanks(text));
    std::replace(point.begin(), point.end(), ',', '.');
    return exactNumber(point);
}

// Gives speed and density as texts, ready for the fields, and only when all three figures are
// numbers within their ranges.
std::optional<std::pair<std::string, std::string>> airOfRoom(const AirSection &air)
{
    const std::optional<double> T = roomFigure(air.temperature), RH = roomFigure(air.humidity),
                                CO2 = roomFigure(air.co2);
    // The three tests for a number come first, because the range checks after them read the
    // values.
    if (!T || !RH || !CO2 || !model::temperatureRange.contains(*T)
        || !model::humidityRange.contains(*RH) || !model::co2Range.contains(*CO2))
        return std::nullopt;
    const model::AirState state = model::airState(*T, *RH, *CO2);
    return std::make_pair(formatFixed2(state.c), formatFixed4(state.rho));
}

// Keeps the texts of the section and computes only what is missing. The result may therefore hold
// a room that cannot be computed: its figures stay, and the unusable ones are listed in `bad`.
std::optional<AirSection> readAirSection(
    const Profile &ini, std::vector<std::pair<std::string, std::string>> *bad)
{
    if (!ini.hasSection("Air"))
        return std::nullopt;
    AirSection air;
    air.c = ini.read("Air", "c", "");
    air.p = ini.read("Air", "p", "");
    // The room's figures as the file has them, so that a save keeps them.
    air.temperature = ini.read("Air", "Temperature", "");
    air.humidity = ini.read("Air", "Humidity", "");
    air.co2 = ini.read("Air", "CO2", "");
    if (!air.fromConditions())
        return air;
    const std::optional<std::pair<std::string, std::string>> room = airOfRoom(air);
    // The figures are gone through only after the computation was refused, to find which of them
    // caused it; one that is a number in its range is not listed.
    if (!room && bad) {
        const std::tuple<const char *, const std::string &, model::Range> figures[]
            = { { "Temperature", air.temperature, model::temperatureRange },
                  { "Humidity", air.humidity, model::humidityRange },
                  { "CO2", air.co2, model::co2Range } };
        for (const auto &[key, text, range] : figures) {
            const std::optional<double> value = roomFigure(text);
            if (!value || !range.contains(*value))
                bad->emplace_back(key, text);
        }
    }
    // A room without its speed and density: computed as "Воздух…" computes them.
    if (room && air.c.empty())
        air.c = room->first;
    // A density given in the file stands even if the room would give another one, and the same
    // goes for the speed above.
    if (room && air.p.empty())
        air.p = room->second;
    return air;
}

// The comparison is one of texts: changing the speed from "345.10" to "345.1" already drops the
// room's figures, although the number is the same.
void storeAirSection(const AirSection &air, const ParameterSet &params, Profile &ini)
{
    const std::string c = readable(params.text(offsets::speedOfSound));
    const std::string p = readable(params.text(offsets::airDensity));
    // The room only while the speed and density are still the ones it gave.
    const bool conditions = air.fromConditions() && c == air.c && p == air.p;
    std::vector<std::pair<std::string, std::string>> keys;
    if (conditions)
        for (const auto &[key, text] :
            { std::pair<const char *, const std::string &> { "Temperature", air.temperature },
                { "Humidity", air.humidity }, { "CO2", air.co2 } })
            if (!text.empty())
                keys.emplace_back(key, text);
    // Speed and density are written whether or not the room is kept, since the fields are what the
    // instrument computes with.
    keys.emplace_back("c", c);
    keys.emplace_back("p", p);
    ini.replaceEntries(
        "Air",
        [](std::string_view key) {
            // The room's keys are matched even when none are written, so that figures that no
            // longer fit the speed and density leave the file.
            for (std::string_view own : { "Temperature", "Humidity", "CO2", "c", "p" })
                if (sameWord(key, own))
                    return true;
            return false;
        },
        keys);
}

// Gives nothing both for a missing key and for a bad item, but only the bad item is reported. An
// empty value is a layout in which no hole is absent.
std::optional<std::array<bool, offsets::holes>> readHoleLayout(
    const Profile &ini, std::vector<std::pair<std::string, std::string>> *bad)
{
    const std::string missing = "\x01";
    const std::string text = ini.read("Holes", "Absent", missing);
    if (text == missing)
        return std::nullopt;
    std::array<bool, offsets::holes> absent {};
    std::string_view rest = trimBlanks(text);
    while (!rest.empty()) {
        // Comma and blank both separate, and empty items between them are skipped: "3, 7" gives
        // "3", an empty item and "7".
        const std::size_t end = rest.find_first_of(", ");
        const std::string_view item = trimBlanks(rest.substr(0, end));
        if (!item.empty()) {
            // A hole is one digit, which also keeps the index below ten. An item such as "10"
            // rejects the whole list and does not just drop itself.
            if (item.size() != 1 || item[0] < '0' || item[0] > '9') {
                if (bad)
                    bad->emplace_back("Absent", text);
                return std::nullopt;
            }
            absent[std::size_t(item[0] - '0')] = true;
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return absent;
}

std::optional<std::vector<int>> readVents(
    const Profile &ini, std::vector<std::pair<std::string, std::string>> *bad)
{
    const std::string missing = "\x01";
    const std::string text = ini.read("Holes", "Vents", missing);
    if (text == missing)
        return std::nullopt;
    std::vector<int> numbers;
    std::string_view rest = trimBlanks(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find_first_of(", ");
        const std::string_view item = trimBlanks(rest.substr(0, end));
        if (!item.empty()) {
            const std::optional<double> n = exactNumber(item);
            if (!n || *n < 1 || *n > offsets::holes || *n != std::floor(*n)) {
                if (bad)
                    bad->emplace_back("Vents", text);
                return std::nullopt;
            }
            numbers.push_back(int(*n));
        }
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return numbers;
}

std::array<bool, offsets::holes> ventsOfNumbers(
    const std::vector<int> &numbers, const std::array<bool, offsets::holes> &exist)
{
    std::array<bool, offsets::holes> vents {};
    for (const int n : numbers) {
        int counted = 0;
        for (std::size_t k = 0; k < exist.size(); ++k)
            if (exist[k] && ++counted == n)
                vents[k] = true;
    }
    return vents;
}

void storeVents(const std::array<bool, offsets::holes> &vents,
    const std::array<bool, offsets::holes> &exist, Profile &ini)
{
    std::string text;
    int number = 0;
    for (std::size_t k = 0; k < vents.size(); ++k) {
        number += exist[k] ? 1 : 0;
        if (exist[k] && vents[k])
            (text += text.empty() ? "" : ",") += std::to_string(number);
    }
    if (!text.empty())
        ini.write("Holes", "Vents", text);
    else if (ini.read("Holes", "Vents", "\x01") != "\x01")
        ini.replaceEntries(
            "Holes", [](std::string_view key) { return sameWord(key, "Vents"); }, {});
}

// A hole exists as soon as the current fingering or one of the rows gives it a state other than
// None.
std::array<bool, offsets::holes> existingHoles(
    const ParameterSet &params, const std::vector<TuningRow> &rows)
{
    std::array<bool, offsets::holes> exists {};
    for (int k = 0; k < offsets::holes; ++k)
        exists[std::size_t(k)] = params.holeState(offsets::holeState(k)) != HoleState::None;
    for (const TuningRow &row : rows) {
        TableProblem problem;
        // A row whose fingering does not parse, such as one kept verbatim, says nothing about the
        // holes and is passed over.
        if (const std::optional<Fingering> fingering = parseFingering(row.fingering, problem))
            for (std::size_t k = 0; k < exists.size(); ++k)
                exists[k] = exists[k] || (*fingering)[k] != HoleState::None;
    }
    return exists;
}

void storeHoleLayout(const std::array<bool, offsets::holes> &absent, Profile &ini, bool sayNone)
{
    std::string text;
    for (std::size_t k = 0; k < absent.size(); ++k)
        if (absent[k])
            (text += text.empty() ? "" : ",") += std::to_string(k);
    // Written also when every hole is there ("Absent="), so that the file reopens with every
    // hole whatever the window held before; but not when the window lacks a hole that a row
    // plays (a fingering chosen), which "Absent=" would make present on reopening: that file
    // keeps the holes as they are, as a file without the key does.
    const bool present = ini.read("Holes", "Absent", "\x01") != "\x01";
    if (!text.empty() || sayNone)
        ini.write("Holes", "Absent", text);
    else if (present)
        ini.replaceEntries(
            "Holes", [](std::string_view key) { return sameWord(key, "Absent"); }, {});
}

// Collects the values that could not be read, for saveInstrument to write back, so that saving
// does not replace them with defaults. The room's figures are not among them, because the
// AirSection keeps their texts itself.
std::vector<UnreadEntry> FileExtras::unread() const
{
    std::vector<UnreadEntry> entries;
    // Rows are left out because the table carries the unreadable ones verbatim, and a problem
    // without a text has nothing to write back.
    for (const auto &[key, problem] : problems)
        if (!key.starts_with("Row") && !problem.text.empty())
            entries.push_back({ "Tuning", key, problem.text });
    for (const auto &[key, value] : badFitKeys)
        entries.push_back({ "Fit", key, value });
    for (const auto &[key, value] : unknownOptions)
        entries.push_back({ "Model", key, value });
    for (const auto &[key, value] : badHoleKeys)
        entries.push_back({ "Holes", key, value });
    for (const auto &[key, value] : badPlayerKeys)
        entries.push_back({ "Player", key, value });
    return entries;
}

namespace {

// Whether a speed of sound or density text computes as the instrument's default does (a
// value beyond single precision, which faults when computed, does not).
bool isDefaultAir(const ParameterSet &params, int offset)
{
    return sameAsDefault(params.text(offset), offset);
}

} // namespace

void saveInstrument(const ParameterSet &params, const std::string &path,
    const ModelOptions &options, const TuningTable *tuning, bool customTuning,
    const AirSection *air, const FitSettings *fit, const std::vector<UnreadEntry> *unread,
    const Player *player, const std::array<bool, offsets::holes> *vents)
{
    // The speed and density go into [Air] whenever a fresh window would compute with others.
    AirSection texts;
    if (!air
        && (!isDefaultAir(params, offsets::speedOfSound)
            || !isDefaultAir(params, offsets::airDensity))) {
        texts.c = params.text(offsets::speedOfSound);
        texts.p = params.text(offsets::airDensity);
        air = &texts;
    }
    std::string unreadable = unreadableField(params);
    for (const int offset : { offsets::speedOfSound, offsets::airDensity })
        if (air && unreadable.empty() && trimBlanks(params.text(offset)).size() > maxValueLength)
            unreadable = fieldName(offset);
    // A row of the table too long to come back whole is refused as a field is.
    for (std::size_t i = 0; tuning && unreadable.empty() && i < tuning->rows.size(); ++i)
        if (tuning->rows[i].verbatim.empty() && rowText(tuning->rows[i]).size() > maxValueLength)
            unreadable = "Row" + std::to_string(i + 1);
    if (!unreadable.empty())
        throw FileError(path, FileOperation::Write, FileProblem::ValueTooLong, unreadable);
    Profile ini = readProfileFile(path);
    storeInstrument(params, ini);
    storeModelOptions(options, ini);
    if (tuning)
        storeTuning(*tuning, customTuning, ini);
    if (air)
        storeAirSection(*air, params, ini);
    if (fit)
        storeFitSection(*fit, ini);
    if (player)
        storePlayerSection(*player, ini);
    // The holes the instrument does not have: absent in the fingering and in every row.
    std::array<bool, offsets::holes> absent
        = existingHoles(params, tuning ? tuning->rows : std::vector<TuningRow> {});
    for (bool &hole : absent)
        hole = !hole;
    bool windowWhole = true;
    for (int k = 0; k < offsets::holes; ++k)
        windowWhole = windowWhole && params.holeState(offsets::holeState(k)) != HoleState::None;
    storeHoleLayout(absent, ini, windowWhole);
    std::array<bool, offsets::holes> exist = absent;
    for (bool &hole : exist)
        hole = !hole;
    storeVents(vents ? *vents : std::array<bool, offsets::holes> {}, exist, ini);
    for (const UnreadEntry &entry : unread ? *unread : std::vector<UnreadEntry> {})
        ini.write(entry.section, entry.key, entry.value);
    // The rows end their section, after any key written back, as the next save places them:
    // so that a second save writes the same bytes.
    if (tuning && ini.hasSection("Tuning"))
        placeRows(*tuning, ini);
    const std::string text = ini.text();
    // What we write, a reader takes: never a file larger than it reads.
    if (text.size() > maxFileSize)
        throw FileError(path, FileOperation::Write, FileProblem::TooLarge);
    writeFileAtomically(path, text);
}

} // namespace ovrin
