#pragma once
// An instrument in a profile file:
//   [Startup]     c, p             speed of sound and air density (read, never written)
//   [Segment -1]  L                reed length
//   [Segment 0]   D, L             D[0] and L[0]
//   [Segments]    dr, t, D, L      lists of ten: d[k], t[k], D[k+1], L[k+1]; Do: D[11]
//   [Model]       Losses           1: wall losses on (a missing section: off)
//                 ToneHoles        Basic or LefebvreScavone2012
//                 End              Mass, Unflanged or Flanged
//   [Tuning]      A4, Register, Row1, Row2, ...: the tuning table (a missing section: the
//                 default rows)
//   [Holes]       Absent: the holes the instrument does not have, "0,1,2,3" (a missing key:
//                 the hole states stay as they were)
//   [Air]         Temperature, Humidity, CO2: the room the air was set for (°C, %, ppm), and
//                 c, p: the speed of sound and density texts (a missing section: the fields
//                 as [Startup] or the window had them)
// Hole states are not stored.
#include "model/fit.h"
#include "model/parameters.h"
#include "model/reed.h"
#include "model/sweep.h"
#include "model/tuning.h"
#include "project/profile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ovrin {

// The air an instrument was tuned in: the texts of the room's temperature, humidity and CO2 as
// "Воздух…" took them (empty when the speed and density were typed by hand), and the texts of
// the speed-of-sound and density fields.
struct AirSection
{
    std::string temperature, humidity, co2;
    std::string c, p;
    bool fromConditions() const
    {
        return !temperature.empty() || !humidity.empty() || !co2.empty();
    }
    bool operator==(const AirSection &) const = default;
};

// A room's figure as "Воздух…" and [Air] take it: a number with a decimal point or comma
// ("22,5" is 22.5), blanks around it allowed; none for another text.
std::optional<double> roomFigure(std::string_view text);
// The speed of sound and density texts for a room whose three figures read within their
// ranges, as "Воздух…" writes them (m/s with two decimals, kg/m³ with four); none otherwise.
std::optional<std::pair<std::string, std::string>> airOfRoom(const AirSection &air);

// An entry a file holds that the reader could not take (a bad A4, a [Fit] or [Model] value):
// kept as the file has it, and written back by the next save until the instrument's value it
// stands for is changed.
struct UnreadEntry
{
    std::string section, key, value;
    bool operator==(const UnreadEntry &) const = default;
};

struct FileExtras
{
    ModelOptions options;
    std::optional<TuningTable> tuning; // none when the file has no [Tuning] section
    // What could not be read, and is kept as the file has it by the next save: the key
    // ("Row3", "A4", "Register") and why.
    std::vector<std::pair<std::string, TableProblem>> problems;
    // Rows read as the table takes them whose fingering or target computes as none.
    std::vector<std::pair<std::string, TableProblem>> uncomputable;
    // Keys of [Model] whose value is none of its choices, with that value: the default is used.
    std::vector<std::pair<std::string, std::string>> unknownOptions;
    // The [Air] section, when the file has one: its c and p are already in the fields.
    std::optional<AirSection> air;
    // The [Fit] section, when the file has one, and its keys that were not valid (key, value).
    std::optional<FitSettings> fit;
    std::vector<std::pair<std::string, std::string>> badFitKeys;
    // [Air]'s room figures that are no figures or outside their ranges (key, value): kept.
    std::vector<std::pair<std::string, std::string>> badAirKeys;
    // Everything above that the next save writes back as the file has it.
    std::vector<UnreadEntry> unread() const;
    // [Holes] Absent, when the file has it: true for each hole the instrument does not have;
    // a value that names no holes (key, value), kept.
    std::optional<std::array<bool, offsets::holes>> absent;
    // [Holes] Vents, when the file has it: the register vents, numbered 1..n from the top among
    // the holes that exist, as a maker counts them.
    std::optional<std::vector<int>> vents;
    std::vector<std::pair<std::string, std::string>> badHoleKeys;
    // The [Player] section, when the file has one, and its keys that were not valid.
    std::optional<Player> player;
    std::vector<std::pair<std::string, std::string>> badPlayerKeys;
};

// [Holes] Absent: hole numbers 0..9 separated by commas or blanks; none when the key is missing
// or names no hole (then reported in `bad`).
std::optional<std::array<bool, offsets::holes>> readHoleLayout(
    const Profile &ini, std::vector<std::pair<std::string, std::string>> *bad = nullptr);
// [Holes] Vents: hole numbers 1..10, as a maker counts the holes that exist, separated by
// commas or blanks; none when the key is missing or names no hole (then reported in `bad`).
std::optional<std::vector<int>> readVents(
    const Profile &ini, std::vector<std::pair<std::string, std::string>> *bad = nullptr);
// Writes the register vents (by the model's k) as a maker numbers the holes that `exist`: the
// key only when there is a vent, or taken out of a file that has it.
void storeVents(const std::array<bool, offsets::holes> &vents,
    const std::array<bool, offsets::holes> &exist, Profile &ini);
// The maker's numbers 1..n from the top of the holes that exist, as the model's k; a number
// beyond the holes is left out.
std::array<bool, offsets::holes> ventsOfNumbers(
    const std::vector<int> &numbers, const std::array<bool, offsets::holes> &exist);
// The holes an instrument has: present in its fingering or in any of `rows`.
std::array<bool, offsets::holes> existingHoles(
    const ParameterSet &params, const std::vector<TuningRow> &rows);
// Writes the absent holes; with `sayNone`, "Absent=" also when no hole is absent (else the key
// is left out, or taken out of a file that has it).
void storeHoleLayout(
    const std::array<bool, offsets::holes> &absent, Profile &ini, bool sayNone = true);
// Whether a profile holds at least one of an instrument's sections.
bool isInstrumentProfile(const Profile &ini);
void loadProfile(ParameterSet &params, const Profile &ini);

// Writes the eight bore keys into the profile, in the order reed length, D[0], L[0], dr, t, D,
// L, Do. List items are kept readable: leading blanks dropped, cut at the first blank (or line
// break, which a written line holds as a blank), and an
// empty item written as 0, so that no later item shifts into another slot.
void storeInstrument(const ParameterSet &params, Profile &ini);

// The [Model] section, after the bore's keys. Each key is written when its option is not the
// default (Losses=1, ToneHoles=LefebvreScavone2012, End=Unflanged ...), or over a file that
// already has the key, so that a file saved with every option off has exactly the bore's keys.
// A value that is none of a key's choices (matched without case) is reported in `unknown` with
// its key, and the default is used.
ModelOptions readModelOptions(
    const Profile &ini, std::vector<std::pair<std::string, std::string>> *unknown = nullptr);
void storeModelOptions(const ModelOptions &options, Profile &ini);

// The names of the options' choices as the file and the command line write them.
const char *toneHolesName(ToneHoles model); // "Basic", "LefebvreScavone2012"
const char *openEndName(OpenEnd end); // "Mass", "Unflanged", "Flanged"

// The [Tuning] section: A4 (Hz), Register (twelfth or octave) and one RowN per row in order.
// A bad row is skipped and reported in `problems`; a bad A4 or Register keeps its default and
// is reported too. Written when `write` (the table is not the default one) or the file has
// the section already, replacing all its rows.
// Rows that are no row are kept verbatim (TuningRow::verbatim) and reported; rows whose
// fingering or target computes as none are read as the table takes them, and listed in
// `uncomputable` when given.
std::optional<TuningTable> readTuning(const Profile &ini,
    std::vector<std::pair<std::string, TableProblem>> &problems,
    std::vector<std::pair<std::string, TableProblem>> *uncomputable = nullptr);
void storeTuning(const TuningTable &table, bool write, Profile &ini);
// The table's rows as the last entries of [Tuning], replacing the section's RowN keys.
void placeRows(const TuningTable &table, Profile &ini);

// [Air]: read when the file has the section (its c and p, when present, then override
// [Startup]'s in the fields); written when `air` is given: the conditions with the texts when
// the fields' c and p are still the texts they gave, else the fields' texts alone.
// The room's figures are kept as texts, also when they do not read (reported in `bad`); a room
// that reads but lacks c or p gives them as "Воздух…" does.
std::optional<AirSection> readAirSection(
    const Profile &ini, std::vector<std::pair<std::string, std::string>> *bad = nullptr);
void storeAirSection(const AirSection &air, const ParameterSet &params, Profile &ini);

struct FileExtras;
// [Fit]: the groups and bounds of the fit, written only when not the defaults. Keys: Groups
// (as --fit takes them), SegmentMin, HoleMin, HoleMax, SpacingMin, SpacingMax, ReedMax,
// LengthFactor (mm and the factor, as --fit-bounds), Locked (hole numbers separated by blanks) and
// MaxEvaluations. An absent key is its default; a bad value is reported as (key, value) and
// the default used. None when the file has no [Fit].
std::optional<FitSettings> readFitSection(
    const Profile &ini, std::vector<std::pair<std::string, std::string>> &problems);
void storeFitSection(const FitSettings &settings, Profile &ini);

// The text of the default a bad value of [Fit], [Model] or [Player] gives way to ("0.3",
// "Basic", "none"); empty for a key that has none.
std::string defaultValueText(std::string_view section, std::string_view key);

// [Player]: the reed and the player of the instrument's note. Keys: Gamma, Zeta, ReedHz (0: a
// massless reed), ReedDamping, Attack and Length (s); all written. A bad value is reported as
// (key, value) and the default used. None when the file has no [Player].
std::optional<Player> readPlayerSection(
    const Profile &ini, std::vector<std::pair<std::string, std::string>> &problems);
void storePlayerSection(const Player &player, Profile &ini);

} // namespace ovrin
