/*
 * Turns the command line into an Options value: a list of FILEs and the batch settings that go
 * with them. parseArguments walks argv once and hands each argument to parseOne, which looks it up
 * first among the plain switches, then among the options with a value, and otherwise takes it as a
 * FILE. The parsers in the second table share one signature, so a value's syntax and its error
 * text stay together in one function. Clashes between options are judged only after the whole line
 * is read, so their order does not matter. No FILE or output path is opened here.
 */
#include "options.h"

#include "model/air.h"
#include "model/number.h"
#include "plot/export.h"

#include <optional>
#include <sstream>

namespace ovrin::cli {

// A const at namespace scope is private to its source file by default; the extern declaration in
// options.h is what lets other files link to this one. The parsers never read the text, so a
// range, default or option changed below has to be changed here by hand. As a raw string it ends
// at the first closing parenthesis followed by a double quote, so the help cannot contain that
// pair.
const char *const usage
    = R"(Usage: ovrin-cli [--holes S] [--losses] [--tone-holes M] [--end E] [--air T[,RH[,CO2]]] [--fit GROUPS]
                 [--fit-bounds S,H,R,F] [--finish [--calibrate-speed]] [--tuning] [--tuning-csv PATH]
                 [--sensitivity] [--player G,Z[,FR,QR]] [--wav PATH] [--log] [--csv] [--png PATH]
                 [--drawing PATH [--sheets]] [--save PATH] FILE...

Loads each instrument FILE over the window's default texts, exactly as the window loads its
start-up file, computes it as the window does, and prints one line per FILE: the three
resonance readouts, separated by tabs.

Options:
  --holes S    ten characters for holes 0..9: o open, c closed, x no hole
               (default: all open, as at start-up)
  --losses     compute with visco-thermal losses in the walls (also when a FILE's
               [Model] section has Losses=1)
  --tone-holes basic|lefebvre-scavone
               the tone holes' model: the mass of the chimney and its end correction (the
               default), or Lefebvre & Scavone 2012 with radiating open holes; also over a
               FILE's [Model] ToneHoles key
  --end mass|unflanged|flanged
               the open end: a mass (the default), or radiating as an unflanged or flanged
               pipe (Silva et al. 2009); also over a FILE's [Model] End key
  --air T[,RH[,CO2]]
               set the speed of sound and the air density from the temperature T (°C,
               -20..60), relative humidity RH (%, 0..100, default 50) and CO2 (ppm,
               0..100000, default 420), as the window's "Воздух…" does
  --fit GROUPS fit each FILE to the targets of its [Tuning] section before anything is
               printed or saved, varying the comma-separated GROUPS: positions (the holes
               along the bore, the overall length kept), diameters (of the holes), length
               (the last segment), reed (the effective reed length), speed (the speed of
               sound), bore (the bore's diameters D[1]..D[11], within BoreTolerance mm and
               TaperMax degrees of taper). Rows such as oooooooocc/2 aim their second
               resonance. The other settings come from the FILE's [Fit] and [Holes] sections
               (largest hole, finger spacing, locked holes, vents, drills, the evaluation
               limit). One summary line
               goes to standard error; a FILE without targets, or outside the bounds, is an
               error (exit 2)
  --fit-bounds SEGMENT,HOLE,REED,FACTOR
               the fit's bounds: the shortest segment (mm, also never shorter than the holes
               beside it), the smallest hole diameter (mm), the longest reed length (mm), and
               how many times its length the last segment may grow (default 1,1,200,2)
  --finish    finish a built instrument from the notes measured on it (the fourth field of its
               [Tuning] rows, in Hz): the effective reed length is calibrated so that the
               model plays the measured notes, then the holes are enlarged (never made smaller,
               up to the largest hole and to the [Fit] section's drills) and the bottom
               shortened (never lengthened) to bring the rows to their targets; no hole moves.
               Prints the calibration, the steps in the order to do them, each with the cents
               of the rows it moves, and the rows that cannot be reached, before the readouts
               line; --save writes the finished instrument with the calibrated reed length
  --calibrate-speed
               with --finish, calibrate the speed of sound too
  --sensitivity
               after the readouts line, for each row of the tuning table (as --tuning) and each
               hole of the instrument: the fingering, the hole's number (1..n from the top,
               the holes that exist), the cents the row moves per +0.1 mm of the hole's
               diameter and per +1 mm of its place towards the bottom (the overall length
               kept), and the hole's index k in the fingerings (0-9), tab-separated; then one
               line per row: the fingering, "end", and the cents per 1 mm taken off the bottom
  --player GAMMA,ZETA[,REEDHZ,DAMPING]
               play the instrument with a single reed: GAMMA the mouth pressure over the
               reed's closing pressure (0-2), ZETA the embouchure parameter (0.01-1), and for
               a reed that moves, its resonance in Hz (0: a massless reed) and its damping;
               over a FILE's [Player] section. After the readouts line, one line
               "played<TAB>HZ<TAB>threshold<TAB>GAMMA": the frequency the simulated note
               settles on (0.00 when it does not speak) and the least GAMMA at which it
               speaks, from the linear analysis ("-" for both where the bore has no
               resonance below 7040 Hz); a sound that is no periodic note adds a field,
               "not periodic: two frequencies" or "not periodic: a period doubling", its
               frequency then its strongest component's; with --tuning, these for every row
  --wav PATH   write the note of --holes as 16-bit WAV at 44.1 kHz (the FILE's player, or
               the default one): a note that speaks at 90 % of full scale, one that does
               not as quiet as it is; a bore with no resonance is an error (exit 2)
  --tuning     after the readouts line, one line per row of the FILE's tuning table (its
               [Tuning] section, or the eleven default fingerings, holes absent by --holes
               staying absent), tab-separated: the fingering; F1, F2, F3 in Hz with two
               decimals (0.00 when not found); the target in Hz with two decimals; the
               deviation from it in cents with one decimal; the register interval's deviation
               in cents with one decimal (the last three empty when they do not apply). A row
               whose computation faults gives its fingering and the message
  --tuning-csv PATH
               write the same rows as CSV, as the window's export of the table does
  --log        logarithmic bar scale for --png
  --csv        after the readouts line, a header x,frequency_hz,reactance and one line per
               plot column (17 significant digits); with losses, modern holes or a radiating
               end a resistance column follows
  --png PATH   write the 929 x 200 plot picture as PNG (with several FILEs, the last one's)
  --drawing PATH
               write the workshop drawing at 1:1 (the window's "Чертёж…"): SVG when PATH
               ends in .svg, otherwise PDF on one page; after --fit, of the fitted
               instrument (with several FILEs, the last one's)
  --sheets     the drawing as a PDF of A4 sheets to print at 100 % and tape together
  --save PATH  write the loaded instrument as the window's Save As does
  --help       show this text
  --           end of the options: every later argument is a FILE

Exit status: 0 on success; 1 when a computation faulted (the message and a full stop on
standard error, and no readouts line for that FILE); 2 for bad arguments or a FILE or output
that cannot be read or written.
)";

namespace {

using analysis::BatchSettings;

// The comma-separated items of an option's value.
std::vector<std::string> items(const std::string &text)
{
    std::vector<std::string> list;
    std::size_t start = 0;
    // The step moves start past the comma before searching again. For "20,50,420" the commas at 2
    // and 5 give "20" and "50", and start ends at 6.
    for (std::size_t comma = text.find(','); comma != std::string::npos;
         start = comma + 1, comma = text.find(',', start))
        list.push_back(text.substr(start, comma - start));
    // What follows the last comma, or the whole text when there is none. The list is therefore
    // never empty: an empty text gives one empty item, and "20," gives "20" and an empty item,
    // which is legal because substr accepts a start equal to the size.
    list.push_back(text.substr(start));
    return list;
}

// "T[,RH[,CO2]]": each a decimal number in its range.
bool parseAir(const std::string &text, BatchSettings &settings, std::string &error)
{
    analysis::Room room;
    // Targets, ranges and names run in parallel, in the order T, RH, CO2. A new value needs an
    // entry at the same place in each of them, and the limit of three below raised with them.
    double *targets[] = { &room.temperature, &room.humidity, &room.co2 };
    const model::Range ranges[]
        = { model::temperatureRange, model::humidityRange, model::co2Range };
    const char *names[] = { "temperature", "humidity", "CO2" };
    const std::vector<std::string> values = items(text);
    // Must come before the loop, which uses the item's index in arrays of three.
    if (values.size() > 3) {
        error = "--air takes at most three values, T,RH,CO2, not \"" + text + "\"";
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::optional<double> value = exactNumber(values[i]);
        // The test for a missing number comes first, so the value is dereferenced only when there
        // is one. An air of "20,150" passes the temperature and stops at i = 1 with a message
        // about the humidity.
        if (!value || !ranges[i].contains(*value)) {
            error = std::string("--air: the ") + names[i] + " \"" + values[i]
                + "\" is not a number from " + number17(ranges[i].low) + " to "
                + number17(ranges[i].high);
            return false;
        }
        *targets[i] = *value;
    }
    // Stored only once every value has passed, so a refused option leaves the settings alone.
    // Values not given keep what a new Room holds, and a second --air replaces the first whole:
    // after "20,70", a plain "25" does not keep the 70.
    settings.air = room;
    return true;
}

// "SEGMENT,HOLE,REED,FACTOR": four numbers, each within its range.
bool parseFitBounds(const std::string &text, BatchSettings &settings, std::string &error)
{
    FitBounds read;
    double *targets[] = { &read.minSegment, &read.minHole, &read.maxReed, &read.maxLengthFactor };
    const std::vector<std::string> values = items(text);
    // A wrong count makes valid false before the loop starts, so the index never runs past the
    // four targets. The first item that is no number stops the loop in the same way.
    bool valid = values.size() == 4;
    for (std::size_t i = 0; valid && i < values.size(); ++i) {
        const std::optional<double> value = exactNumber(values[i]);
        valid = value.has_value();
        if (valid)
            *targets[i] = *value;
    }
    if (!valid) {
        error = "--fit-bounds takes four numbers, SEGMENT,HOLE,REED,FACTOR (mm, mm, mm, a factor "
                "of 1 or more), not \""
            + text + "\"";
        return false;
    }
    // The syntax is settled by now; this checks the sizes of the figures. A null pointer means
    // that every bound is acceptable, otherwise the range returned supplies the name and limits
    // for the message.
    if (const BoundRange *range = invalidBound(read)) {
        std::ostringstream message;
        message << "--fit-bounds: " << range->name << " must be from " << range->low << " to "
                << range->high << ", not \"" << text << "\"";
        error = message.str();
        return false;
    }
    settings.fitBounds = read;
    return true;
}

bool parseHoles(const std::string &text, BatchSettings &settings, std::string &error)
{
    // Both tests are needed: the character search finds nothing wrong in an empty or a short text,
    // and the length alone would let other letters through. Capitals are refused.
    if (text.size() != 10 || text.find_first_not_of("ocx") != std::string::npos) {
        error = "--holes takes ten characters of o, c and x, not \"" + text + "\"";
        return false;
    }
    settings.holes = text;
    return true;
}

bool parseToneHoles(const std::string &text, BatchSettings &settings, std::string &error)
{
    if (text != "basic" && text != "lefebvre-scavone") {
        error = "--tone-holes takes basic or lefebvre-scavone, not \"" + text + "\"";
        return false;
    }
    // Only two names get past the check above, so "not basic" can only mean the other one. A third
    // model has to be added in both places, or it would silently select Lefebvre & Scavone.
    settings.toneHoles = text == "basic" ? ToneHoles::Basic : ToneHoles::LefebvreScavone2012;
    return true;
}

bool parseEnd(const std::string &text, BatchSettings &settings, std::string &error)
{
    if (text != "mass" && text != "unflanged" && text != "flanged") {
        error = "--end takes mass, unflanged or flanged, not \"" + text + "\"";
        return false;
    }
    // The last branch stands for "flanged" alone, because the check above has refused everything
    // else.
    settings.end = text == "mass" ? OpenEnd::Mass
        : text == "unflanged"     ? OpenEnd::Unflanged
                                  : OpenEnd::Flanged;
    return true;
}

bool parseFit(const std::string &text, BatchSettings &settings, std::string &error)
{
    // Unlike the parsers that fill a local first, this one lets parseFitGroups work directly on
    // settings.fit and write its own reason into error.
    if (parseFitGroups(text, settings.fit, error))
        return true;
    // Puts the option's name in front of the reason already in error, so that the message reads
    // like those of the other options.
    error = "--fit: " + error;
    return false;
}

// "GAMMA,ZETA[,REEDHZ,DAMPING]".
bool parsePlayer(const std::string &text, BatchSettings &settings, std::string &error)
{
    const std::vector<std::string> figures = items(text);
    Player player;
    double *fields[] = { &player.gamma, &player.zeta, &player.reedHz, &player.reedDamping };
    // The reed's resonance and damping come together or not at all, so three figures are refused.
    // With two, both keep the values a new Player has.
    bool valid = figures.size() == 2 || figures.size() == 4;
    for (std::size_t f = 0; valid && f < figures.size(); ++f) {
        const std::optional<double> figure = exactNumber(figures[f]);
        valid = figure.has_value();
        if (valid)
            *fields[f] = *figure;
    }
    // validPlayer is asked only when every figure was read, so it never judges a half-filled
    // player. Bad syntax and figures out of range share one message, whose limits are typed out
    // here and must follow validPlayer if that changes.
    if (!valid || !validPlayer(player)) {
        error = "--player: \"" + text
            + "\" is not GAMMA (0-2),ZETA (0.01-1)[,REEDHZ (0-10000),DAMPING (0-5)]";
        return false;
    }
    settings.player = player;
    return true;
}

// The option stays in the table in every build, so one without drawing support explains itself
// instead of reporting an unknown option. The casts to void keep the compiler quiet about
// parameters that a branch does not use.
bool parseDrawing(const std::string &text, BatchSettings &settings, std::string &error)
{
#if defined(OVRIN_DRAWING) || defined(OVRIN_DRAWING_HELPER)
    (void)error;
    settings.drawing = text;
    return true;
#else
    (void)text;
    (void)settings;
    error = "--drawing: this ovrin-cli was built without Qt";
    return false;
#endif
}

// An output's path, taken as it is.
template<std::string BatchSettings::*field>
bool path(const std::string &text, BatchSettings &settings, std::string &)
{
    // The member is a template argument, so each output option gets a function of its own with the
    // plain signature that Valued::parse needs. A path that cannot be written is not noticed at
    // this point.
    settings.*field = text;
    return true;
}

struct Switch
{
    const char *name;
    // A pointer to member names which flag to set without needing a settings object, so the table
    // can be constexpr.
    bool BatchSettings::*field;
};
constexpr Switch switches[] = { { "--losses", &BatchSettings::losses },
    { "--log", &BatchSettings::log }, { "--tuning", &BatchSettings::tuning },
    { "--sensitivity", &BatchSettings::sensitivity }, { "--finish", &BatchSettings::finish },
    { "--calibrate-speed", &BatchSettings::calibrateSpeed }, { "--csv", &BatchSettings::csv },
    { "--sheets", &BatchSettings::sheets } };

struct Valued
{
    const char *name;
    // The contract of a parser: true with the value stored in the settings, or false with the
    // reason in the last argument.
    bool (*parse)(const std::string &, BatchSettings &, std::string &);
};
// Names are compared whole, so "--tuning" and "--tuning-csv" cannot be confused and the order of
// entries is free. A form such as "--png=a.png" matches nothing and ends as an unknown option.
constexpr Valued valued[]
    = { { "--holes", parseHoles }, { "--tone-holes", parseToneHoles }, { "--end", parseEnd },
          { "--air", parseAir }, { "--fit", parseFit }, { "--fit-bounds", parseFitBounds },
          { "--tuning-csv", path<&BatchSettings::tuningCsv> }, { "--player", parsePlayer },
          { "--wav", path<&BatchSettings::wav> }, { "--png", path<&BatchSettings::png> },
          { "--drawing", parseDrawing }, { "--save", path<&BatchSettings::save> } };

// One argument at argv[i] (and its value, which advances i); false with the reason.
bool parseOne(int argc, char **argv, int &i, Options &options, std::string &error)
{
    const std::string arg = argv[i];
    for (const Switch &s : switches)
        if (arg == s.name) {
            options.batch.*s.field = true;
            return true;
        }
    for (const Valued &v : valued)
        if (arg == v.name) {
            // Checked before i advances: argv[argc] is a null pointer, and a std::string must not
            // be built from it.
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // Since i is the caller's own counter, advancing it here makes the loop skip the
            // value: with --holes at 1 its value is read at 2 and the loop goes on at 3. The value
            // is taken whatever it looks like, so "--save --log" saves to a file named "--log".
            return v.parse(argv[++i], options.batch, error);
        }
    // Only two dashes mark an option. An argument with a single dash, such as "-x", is kept as a
    // FILE.
    if (arg.starts_with("--")) {
        error = "unknown option " + arg;
        return false;
    }
    options.files.push_back(arg);
    return true;
}

// The options that do not go together.
bool consistent(const Options &options, std::string &error)
{
    // The first clash found is the one reported. Each failing branch only sets the reason and
    // falls through to the return of false at the end.
    if (options.files.empty())
        error = "no FILE given";
    else if (options.batch.calibrateSpeed && !options.batch.finish)
        error = "--calibrate-speed: only with --finish";
    else if (options.batch.finish && options.batch.fit.any())
        error = "--finish: not with --fit (a built instrument is finished, not designed)";
    else
        return true;
    return false;
}

} // namespace

// Adds to the options it is given without clearing them, and a failure partway leaves in them what
// was read before it. Callers should pass a fresh Options and ignore it when the result is false.
bool parseArguments(int argc, char **argv, Options &options, std::string &error)
{
    for (int i = 1; i < argc; ++i) {
        // Tested before parseOne, which would refuse "--" as an unknown option. Right after an
        // option that needs a value it never gets here, having been consumed as that value.
        if (std::string(argv[i]) == "--") {
            // What follows are FILEs, even when they begin with "--".
            options.files.insert(options.files.end(), argv + i + 1, argv + argc);
            // The insert above has already taken the rest of argv, so going on would read those
            // arguments a second time.
            break;
        }
        if (!parseOne(argc, argv, i, options, error))
            return false;
    }
    return consistent(options, error);
}

} // namespace ovrin::cli
