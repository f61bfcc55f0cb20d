// ovrin-cli: the window's computation for batch work and scripts.
#include "model/air.h"
#include "model/fault.h"
#include "model/fit.h"
#include "model/number.h"
#include "model/reed.h"
#include "model/tuning.h"
#include "model/workshop.h"
#include "plot/export.h"
#include "plot/notes.h"
#include "plot/png.h"
#include "plot/response.h"
#include "project/instrumentfile.h"
#include "project/instrumentstate.h"
#ifdef OVRIN_DRAWING
#include "drawing/workshop.h"

#include <QDate>
#include <QGuiApplication>

#include <memory>
#endif
#ifdef OVRIN_DRAWING_HELPER
#include <unistd.h>
#endif

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace ovrin;

namespace {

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
               sound). The other settings come from the FILE's [Fit] section (largest hole,
               finger spacing, locked holes, drills, the evaluation limit). One summary line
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
               hole of the instrument: the fingering, the hole's index k (0-9), the cents the
               row moves per +0.1 mm of the hole's diameter and per +1 mm of its place towards
               the bottom (the overall length kept), tab-separated; then one line per row: the
               fingering, "end", and the cents per 1 mm taken off the bottom
  --player GAMMA,ZETA[,REEDHZ,DAMPING]
               play the instrument with a single reed: GAMMA the mouth pressure over the
               reed's closing pressure (0-2), ZETA the embouchure parameter (0.01-1), and for
               a reed that moves, its resonance in Hz (0: a massless reed) and its damping;
               over a FILE's [Player] section. After the readouts line, one line
               "played<TAB>HZ<TAB>threshold<TAB>GAMMA": the frequency the simulated note
               settles on (0.00 when it does not speak) and the least GAMMA at which it
               speaks, from the linear analysis; with --tuning, both for every row
  --wav PATH   write the note of --holes as 16-bit WAV at 44.1 kHz (the FILE's player, or
               the default one)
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

struct Options
{
    std::string holes = "oooooooooo";
    bool losses = false;
    std::optional<ToneHoles> toneHoles;
    std::optional<OpenEnd> end;
    bool air = false;
    double temperature = 20, humidity = 50, co2 = 420;
    bool log = false;
    bool csv = false;
    bool tuning = false;
    bool sensitivity = false;
    bool finish = false;
    bool calibrateSpeed = false;
    std::optional<Player> player;
    std::string wav;
    std::string tuningCsv;
    FitGroups fit;
    FitBounds fitBounds;
    bool fitBoundsGiven = false;
    std::string png;
    std::string drawing;
    bool sheets = false; // the drawing on A4 sheets
    std::string save;
    std::vector<std::string> files;
};

// The comma-separated items of an option's value.
std::vector<std::string> items(const std::string &text)
{
    std::vector<std::string> list;
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string::npos;
         start = comma + 1, comma = text.find(',', start))
        list.push_back(text.substr(start, comma - start));
    list.push_back(text.substr(start));
    return list;
}

// "T[,RH[,CO2]]": each a decimal number in its range.
bool parseAir(const std::string &text, Options &options, std::string &error)
{
    double *targets[] = { &options.temperature, &options.humidity, &options.co2 };
    const model::Range ranges[]
        = { model::temperatureRange, model::humidityRange, model::co2Range };
    const char *names[] = { "temperature", "humidity", "CO2" };
    const std::vector<std::string> values = items(text);
    if (values.size() > 3) {
        error = "--air takes at most three values, T,RH,CO2, not \"" + text + "\"";
        return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::optional<double> value = exactNumber(values[i]);
        if (!value || !ranges[i].contains(*value)) {
            error = std::string("--air: the ") + names[i] + " \"" + values[i]
                + "\" is not a number from " + number17(ranges[i].low) + " to "
                + number17(ranges[i].high);
            return false;
        }
        *targets[i] = *value;
    }
    return true;
}

// "SEGMENT,HOLE,REED,FACTOR": four numbers, each within its range.
bool parseFitBounds(const std::string &text, FitBounds &bounds, std::string &error)
{
    FitBounds read;
    double *targets[] = { &read.minSegment, &read.minHole, &read.maxReed, &read.maxLengthFactor };
    const std::vector<std::string> values = items(text);
    bool valid = values.size() == 4;
    for (std::size_t i = 0; valid && i < values.size(); ++i) {
        const std::optional<double> value = exactNumber(values[i]);
        valid = value.has_value();
        if (valid)
            *targets[i] = *value;
    }
    if (valid) {
        if (const BoundRange *range = invalidBound(read)) {
            std::ostringstream message;
            message << "--fit-bounds: " << range->name << " must be from " << range->low << " to "
                    << range->high << ", not \"" << text << "\"";
            error = message.str();
            return false;
        }
        bounds = read;
        return true;
    }
    error = "--fit-bounds takes four numbers, SEGMENT,HOLE,REED,FACTOR (mm, mm, mm, a factor of "
            "1 or more), not \""
        + text + "\"";
    return false;
}

bool parseArguments(int argc, char **argv, Options &options, std::string &error)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded) {
            options.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true; // what follows are FILEs, even when they begin with "--"
            continue;
        }
        auto value = [&](std::string &target) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            target = argv[++i];
            return true;
        };
        if (arg == "--holes") {
            if (!value(options.holes))
                return false;
            if (options.holes.size() != 10
                || options.holes.find_first_not_of("ocx") != std::string::npos) {
                error = "--holes takes ten characters of o, c and x, not \"" + options.holes + "\"";
                return false;
            }
        } else if (arg == "--losses") {
            options.losses = true;
        } else if (arg == "--tone-holes" || arg == "--end") {
            std::string text;
            if (!value(text))
                return false;
            if (arg == "--tone-holes" && (text == "basic" || text == "lefebvre-scavone")) {
                options.toneHoles
                    = text == "basic" ? ToneHoles::Basic : ToneHoles::LefebvreScavone2012;
            } else if (arg == "--end"
                && (text == "mass" || text == "unflanged" || text == "flanged")) {
                options.end = text == "mass" ? OpenEnd::Mass
                    : text == "unflanged"    ? OpenEnd::Unflanged
                                             : OpenEnd::Flanged;
            } else {
                error = arg == "--end"
                    ? "--end takes mass, unflanged or flanged, not \"" + text + "\""
                    : "--tone-holes takes basic or lefebvre-scavone, not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--air") {
            std::string text;
            if (!value(text) || !parseAir(text, options, error))
                return false;
            options.air = true;
        } else if (arg == "--log") {
            options.log = true;
        } else if (arg == "--fit") {
            std::string groups;
            if (!value(groups))
                return false;
            if (!parseFitGroups(groups, options.fit, error)) {
                error = "--fit: " + error;
                return false;
            }
        } else if (arg == "--fit-bounds") {
            std::string text;
            if (!value(text))
                return false;
            options.fitBoundsGiven = true;
            if (!parseFitBounds(text, options.fitBounds, error))
                return false;
        } else if (arg == "--tuning-csv") {
            if (!value(options.tuningCsv))
                return false;
        } else if (arg == "--tuning") {
            options.tuning = true;
        } else if (arg == "--sensitivity") {
            options.sensitivity = true;
        } else if (arg == "--finish") {
            options.finish = true;
        } else if (arg == "--calibrate-speed") {
            options.calibrateSpeed = true;
        } else if (arg == "--player") {
            std::string text;
            if (!value(text))
                return false;
            const std::vector<std::string> figures = items(text);
            Player player;
            double *fields[] = { &player.gamma, &player.zeta, &player.reedHz, &player.reedDamping };
            bool valid = figures.size() == 2 || figures.size() == 4;
            for (std::size_t f = 0; valid && f < figures.size(); ++f) {
                const std::optional<double> figure = exactNumber(figures[f]);
                valid = figure.has_value();
                if (valid)
                    *fields[f] = *figure;
            }
            if (!valid || !validPlayer(player)) {
                error = "--player: \"" + text
                    + "\" is not GAMMA (0-2),ZETA (0.01-1)[,REEDHZ (0-10000),DAMPING (0-5)]";
                return false;
            }
            options.player = player;
        } else if (arg == "--wav") {
            if (!value(options.wav))
                return false;
        } else if (arg == "--csv") {
            options.csv = true;
        } else if (arg == "--png") {
            if (!value(options.png))
                return false;
        } else if (arg == "--drawing") {
#if defined(OVRIN_DRAWING) || defined(OVRIN_DRAWING_HELPER)
            if (!value(options.drawing))
                return false;
#else
            error = "--drawing: this ovrin-cli was built without Qt";
            return false;
#endif
        } else if (arg == "--sheets") {
            options.sheets = true;
        } else if (arg == "--save") {
            if (!value(options.save))
                return false;
        } else if (arg.starts_with("--")) {
            error = "unknown option " + arg;
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.files.empty()) {
        error = "no FILE given";
        return false;
    }
    if (options.calibrateSpeed && !options.finish) {
        error = "--calibrate-speed: only with --finish";
        return false;
    }
    if (options.finish && options.fit.any()) {
        error = "--finish: not with --fit (a built instrument is finished, not designed)";
        return false;
    }
    return true;
}

HoleState holeState(char ch)
{
    return ch == 'c' ? HoleState::Closed : ch == 'x' ? HoleState::None : HoleState::Open;
}

// Written like Save As: a failure leaves any previous picture as it was.
bool writeFile(const std::string &path, const std::string &bytes)
{
    try {
        writeFileAtomically(path, bytes);
        return true;
    } catch (const FileError &e) {
        std::cerr << "ovrin-cli: " << e.what() << "\n";
        return false;
    }
}

// Fits the instrument to its targets and writes the result into it; false, with the reason on
// standard error, when there is nothing to fit.
bool fitInstrument(const std::string &file, InstrumentState &instrument,
    const std::optional<TuningTable> &table, ModelOptions model, const FitSettings &settings)
{
    if (!table) {
        std::cerr << "ovrin-cli: " << file << ": no [Tuning] section, so no targets to fit to\n";
        return false;
    }
    try {
        // The holes that exist bound the fit: those of the fingering and of every row.
        const FitResult result = fit(instrument.withExistingHoles(), *table, settings, model);
        for (const auto &[offset, text] : result.changes)
            instrument.setText(offset, text);
        std::cerr << file << ": fit: " << result.evaluations << " evaluations ("
                  << describe(result.stop) << "); worst " << formatFixed1(result.before.worst)
                  << " -> " << formatFixed1(result.after.worst) << " cents, RMS "
                  << formatFixed1(result.before.rms) << " -> " << formatFixed1(result.after.rms)
                  << " cents";
        for (std::size_t i = 0; i < result.rowsOff.size(); ++i) {
            const auto &[row, cents] = result.rowsOff[i];
            std::cerr << (i == 0 ? "; still off: " : ", ")
                      << table->rows[std::size_t(row)].fingering << " " << formatFixed1(cents);
        }
        if (!result.rowsOff.empty())
            for (std::size_t i = 0; i < result.atBounds.size(); ++i) {
                const BoundViolation &b = result.atBounds[i];
                const bool upper = std::fabs(b.value - b.high) < std::fabs(b.value - b.low);
                std::cerr << (i == 0 ? "; at its bounds: " : ", ") << fieldName(b.offset) << " "
                          << formatFixed2(b.value) << (upper ? " (greatest)" : " (least)");
            }
        if (result.continuous)
            std::cerr << "; before the drills: worst " << formatFixed1(result.continuous->worst)
                      << ", RMS " << formatFixed1(result.continuous->rms) << " cents";
        for (const auto &[hole, rows] : result.lockedHolding) {
            std::cerr << "; locked hole " << hole << " holds";
            for (const int row : rows)
                std::cerr << " " << table->rows[std::size_t(row)].fingering;
        }
        if (result.worse)
            std::cerr << "; worse than the start, so the instrument is left as it was";
        std::cerr << "\n";
        return true;
    } catch (const FitError &e) {
        std::cerr << "ovrin-cli: " << file << ": " << e.what() << "\n";
        return false;
    }
}

std::string signedCents(double cents)
{
    return (cents >= 0 ? "+" : "") + formatFixed1(cents);
}

// --finish: the reed calibrated from the measured rows, then the workshop's steps; the
// instrument becomes the finished one. The steps and the rows out of reach on standard output.
bool finishInstrument(const std::string &file, InstrumentState &instrument,
    const std::optional<TuningTable> &table, ModelOptions model, const FitSettings &settings,
    bool speedToo)
{
    if (!table) {
        std::cerr << "ovrin-cli: " << file << ": no [Tuning] section, so no measured notes\n";
        return false;
    }
    try {
        const InstrumentState built = instrument.withExistingHoles();
        const Calibration calibration = calibrate(built, *table, model, speedToo);
        InstrumentState calibrated = built;
        for (const auto &[offset, text] : calibration.fit.changes)
            calibrated.setText(offset, text);
        double squares = 0;
        for (const auto &[row, cents] : calibration.residuals)
            squares += cents * cents;
        std::cout << "calibration: reed " << built.text(offsets::reedLength) << " -> "
                  << calibrated.text(offsets::reedLength) << " mm";
        if (speedToo)
            std::cout << ", c " << built.text(offsets::speedOfSound) << " -> "
                      << calibrated.text(offsets::speedOfSound) << " m/s";
        std::cout << "; " << calibration.residuals.size() << " measured rows, RMS "
                  << formatFixed1(calibration.residuals.empty()
                             ? 0
                             : std::sqrt(squares / double(calibration.residuals.size())))
                  << " cents\n";
        const Finishing finishing = finish(calibrated, *table, settings, model);
        const auto moves = [&](const FinishStep &step) {
            std::string text;
            for (const auto &[row, cents] : step.moves)
                text += (text.empty() ? ": " : ", ") + table->rows[std::size_t(row)].fingering + " "
                    + signedCents(cents);
            return text;
        };
        int n = 0;
        for (const FinishStep &step : finishing.steps) {
            std::cout << ++n << ". ";
            if (step.kind == FinishStep::Kind::Shorten)
                std::cout << "shorten the bottom by " << formatFixed2(step.from - step.to)
                          << " mm (L[10] " << formatFixed2(step.from) << " -> "
                          << formatFixed2(step.to) << ")";
            else
                std::cout << "hole " << step.hole << ": drill " << formatFixed2(step.from) << " -> "
                          << formatFixed2(step.to) << " mm";
            std::cout << moves(step) << "\n";
        }
        if (finishing.steps.empty())
            std::cout << "nothing to do\n";
        for (const Unreachable &u : finishing.unreachable)
            std::cout << "out of reach: " << table->rows[std::size_t(u.row)].fingering << " "
                      << signedCents(u.cents) << " cents ("
                      << (u.reason == Unreachable::Reason::Sharp
                                 ? "above its target: no hole can be made smaller, nor the "
                                   "bottom longer"
                                 : "below its target: enlarging the holes and shortening the "
                                   "bottom within the bounds and drills raises it no further")
                      << ")\n";
        for (const auto &[offset, text] : calibration.fit.changes)
            instrument.setText(offset, text);
        for (const auto &[offset, text] : finishing.fit.changes)
            instrument.setText(offset, text);
        return true;
    } catch (const FitError &e) {
        std::cerr << "ovrin-cli: " << file << ": " << e.what() << "\n";
        return false;
    }
}

// The note of an instrument's fingering as the player plays it: the frequency it settles on
// (0 when it does not speak) and the threshold, or none when the bore does not compute.
struct PlayedNote
{
    std::vector<double> pressure;
    double hz = 0;
    double gamma = 0;
};
std::optional<PlayedNote> playedNote(
    const ParameterSet &instrument, ModelOptions model, const Player &player)
{
    try {
        PlayedNote note;
        note.pressure = playNote(reflectionFunction(instrument, model), player);
        note.hz = playedFrequency(note.pressure);
        note.gamma = threshold(instrument, model, player).gamma;
        return note;
    } catch (const FloatFault &) {
        return std::nullopt;
    }
}

// --sensitivity's lines.
std::string sensitivityLines(const TuningTable &table, const std::vector<RowSensitivity> &rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].computed)
            continue;
        for (const HoleEffect &effect : rows[i].holes)
            text += table.rows[i].fingering + "\t" + std::to_string(effect.hole) + "\t"
                + formatFixed2(effect.perDiameter) + "\t" + formatFixed2(effect.perPosition) + "\n";
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].computed)
            text
                += table.rows[i].fingering + "\tend\t" + formatFixed2(rows[i].perShortening) + "\n";
    return text;
}

#ifdef OVRIN_DRAWING
// Qt's fonts, which the drawing's texts need, need a GUI application: a batch tool runs it
// without a display. It lives in main's scope, ended before the statics are.
std::unique_ptr<QGuiApplication> guiForDrawing(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own notes on its platform (a runtime folder missing without a desktop session) are
    // no concern of a batch tool's user: standard error keeps the tool's messages alone.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << "ovrin-cli: " << text.toStdString() << "\n";
    });
    int one = 1;
    static int count = std::min(argc, one);
    return std::make_unique<QGuiApplication>(count, argv);
}

// The drawing as the window writes it.
bool writeDrawing(const std::string &path, const std::string &file,
    const InstrumentState &instrument, ModelOptions model, const std::optional<TuningTable> &table,
    const std::optional<AirSection> &air, bool sheets)
{
    try {
        const DrawingContent content = drawingContent(instrument.withExistingHoles(), model,
            table.value_or(TuningTable {}), QString::fromStdString(file),
            QDate::currentDate().toString(Qt::ISODate), 2, air ? &*air : nullptr);
        const QString target = QString::fromStdString(path);
        const DrawingFormat format = drawingFormatOf(target) == DrawingFormat::Svg
            ? DrawingFormat::Svg
            : sheets ? DrawingFormat::PdfSheets
                     : DrawingFormat::Pdf;
        return writeFile(path, drawingBytes(content, format));
    } catch (const std::runtime_error &e) {
        std::cerr << "ovrin-cli: " << file << ": " << e.what() << "\n";
        return false;
    }
}
#endif

#ifdef OVRIN_DRAWING_HELPER
// The program built with Qt, which writes drawings: beside this one (the build tree), or in the
// library programs' folder of an installation. Found from this program's own file, never from
// the search path or the working folder.
std::optional<std::filesystem::path> drawingProgram()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::nullopt;
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path &candidate :
        { folder / "ovrin-cli-drawing", folder / OVRIN_DRAWING_HELPER / "ovrin-cli-drawing" })
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    return std::nullopt;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::cout << usage;
            return 0;
        }
    }
    Options options;
    std::string error;
    if (!parseArguments(argc, argv, options, error)) {
        std::cerr << "ovrin-cli: " << error << "\n\n" << usage;
        return 2;
    }

#ifdef OVRIN_DRAWING_HELPER
    if (!options.drawing.empty()) {
        const std::optional<std::filesystem::path> program = drawingProgram();
        if (program)
            ::execv(program->c_str(), argv);
        std::cerr << "ovrin-cli: --drawing: cannot start ovrin-cli-drawing"
                  << (program ? ": " + std::string(std::strerror(errno)) : std::string()) << "\n";
        return 2;
    }
#endif
#ifdef OVRIN_DRAWING
    const std::unique_ptr<QGuiApplication> gui
        = options.drawing.empty() ? nullptr : guiForDrawing(argc, argv);
#endif
    int status = 0;
    for (const std::string &file : options.files) {
        std::error_code ec;
        const auto type = std::filesystem::symlink_status(file, ec).type();
        if (type == std::filesystem::file_type::not_found) {
            std::cerr << "ovrin-cli: cannot read " << file << ": no such file\n";
            status = 2;
            continue;
        }
        // Anything else that is no instrument file (a folder, a FIFO, a device, a link loop,
        // a huge file) is refused by the reader with its reason.
        InstrumentState instrument;
        for (int k = 0; k < offsets::holes; ++k)
            instrument.setHoleState(offsets::holeState(k), holeState(options.holes[k]));
        ModelOptions model;
        std::optional<TuningTable> table;
        try {
            const FileExtras extras = load(instrument, file, true);
            model = extras.options;
            table = extras.tuning;
            // What could not be read is kept by --save as the file has it.
            for (const auto &[key, problem] : extras.problems)
                std::cerr << "ovrin-cli: " << file << ": [Tuning] " << key << ": "
                          << describe(problem) << " (kept as it is)\n";
            for (const auto &[key, problem] : extras.uncomputable)
                std::cerr << "ovrin-cli: " << file << ": [Tuning] " << key << ": "
                          << describe(problem) << " (not computed)\n";
            for (const auto &[key, value] : extras.badFitKeys)
                std::cerr << "ovrin-cli: " << file << ": [Fit] " << key << ": \"" << value
                          << "\" is not valid (the default is used)\n";
            for (const auto &[key, value] : extras.unknownOptions)
                std::cerr << "ovrin-cli: " << file << ": [Model] " << key << ": \"" << value
                          << "\" is none of its choices (the default is used)\n";
            for (const auto &[key, value] : extras.badHoleKeys)
                std::cerr << "ovrin-cli: " << file << ": [Holes] " << key << ": \"" << value
                          << "\" names no holes 0..9 (kept as it is)\n";
            for (const auto &[key, value] : extras.badAirKeys)
                std::cerr << "ovrin-cli: " << file << ": [Air] " << key << ": \"" << value
                          << "\" is no figure of the room (kept as it is)\n";
            model.losses = model.losses || options.losses;
            if (options.toneHoles)
                model.toneHoles = *options.toneHoles;
            if (options.end)
                model.end = *options.end;
            std::optional<AirSection> airSection = extras.air;
            if (options.air) {
                const model::AirState air
                    = model::airState(options.temperature, options.humidity, options.co2);
                instrument.setText(offsets::speedOfSound, formatFixed2(air.c));
                instrument.setText(offsets::airDensity, formatFixed4(air.rho));
                auto text = [](double v) {
                    char buffer[32];
                    return std::string(
                        buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
                };
                airSection = AirSection { text(options.temperature), text(options.humidity),
                    text(options.co2), formatFixed2(air.c), formatFixed4(air.rho) };
            }
            instrument.air = airSection;
            // The fit's settings of the file's [Fit], the groups of --fit, the four bounds of
            // --fit-bounds when given.
            FitSettings settings = extras.fit.value_or(FitSettings {});
            settings.groups = options.fit;
            if (options.fitBoundsGiven) {
                settings.bounds.minSegment = options.fitBounds.minSegment;
                settings.bounds.minHole = options.fitBounds.minHole;
                settings.bounds.maxReed = options.fitBounds.maxReed;
                settings.bounds.maxLengthFactor = options.fitBounds.maxLengthFactor;
            }
            if (options.fit.any() && !fitInstrument(file, instrument, table, model, settings)) {
                status = 2;
                continue;
            }
            if (options.finish
                && !finishInstrument(
                    file, instrument, table, model, settings, options.calibrateSpeed)) {
                status = 2;
                continue;
            }
            if (!options.save.empty())
                saveInstrument(instrument, options.save, model, table ? &*table : nullptr, true,
                    airSection ? &*airSection : nullptr, extras.fit ? &*extras.fit : nullptr,
                    &instrument.unread);
        } catch (const FloatFault &e) {
            std::cerr << "ovrin-cli: " << file << ": the fit cannot start: " << e.what() << ".\n";
            status = std::max(status, 1);
            continue;
        } catch (const std::exception &e) {
            std::cerr << "ovrin-cli: " << e.what() << "\n";
            status = 2;
            continue;
        }

        ResponsePlot plot;
        plot.logarithmic = options.log;
        try {
            const Readouts readouts = recompute(instrument, plot, model);
            std::cout << readouts[0] << '\t' << readouts[1] << '\t' << readouts[2] << '\n';
            if (options.csv)
                std::cout << columnsCsv(plot, model.complexWalk());
        } catch (const FloatFault &e) {
            std::cerr << e.what() << ".\n";
            if (status == 0)
                status = 1;
        }
        // The player of --player, else the file's.
        const std::optional<Player> player = options.player ? options.player : instrument.player;
        if (player || !options.wav.empty()) {
            const std::optional<PlayedNote> note
                = playedNote(instrument, model, player.value_or(defaultPlayer));
            if (!note) {
                std::cerr << "ovrin-cli: " << file << ": the note cannot be played: the bore "
                          << "does not compute\n";
                status = std::max(status, 1);
            } else {
                if (player)
                    std::cout << "played\t" << formatFixed2(note->hz) << "\tthreshold\t"
                              << formatFixed4(note->gamma) << '\n';
                if (!options.wav.empty() && !writeFile(options.wav, wavBytes(note->pressure)))
                    status = 2;
            }
        }
        if (options.sensitivity) {
            TuningTable rows = table.value_or(TuningTable {});
            if (!table)
                rows.rows = defaultRows(instrument);
            std::cout << sensitivityLines(rows, sensitivity(instrument, rows, model));
        }
        if (options.tuning || !options.tuningCsv.empty()) {
            if (!table) {
                table.emplace();
                table->rows = defaultRows(instrument);
            }
            const std::vector<RowResult> results = computeTable(instrument, *table, model, 2);
            if (options.tuning && !player)
                std::cout << tuningLines(*table, results, '\t');
            if (options.tuning && player) {
                // Each row's line, and its played frequency and threshold after it.
                std::istringstream lines(tuningLines(*table, results, '\t'));
                std::string line;
                for (std::size_t i = 0; std::getline(lines, line); ++i) {
                    std::cout << line;
                    TableProblem problem;
                    const std::optional<Fingering> fingering = i < table->rows.size()
                        ? parseFingering(table->rows[i].fingering, problem)
                        : std::nullopt;
                    if (fingering && results[i].computed()) {
                        InstrumentState row = instrument;
                        for (int k = 0; k < offsets::holes; ++k)
                            row.setHoleState(offsets::holeState(k), (*fingering)[std::size_t(k)]);
                        if (const std::optional<PlayedNote> note = playedNote(row, model, *player))
                            std::cout << '\t' << formatFixed2(note->hz) << '\t'
                                      << formatFixed4(note->gamma);
                    }
                    std::cout << '\n';
                }
            }
            if (!options.tuningCsv.empty()
                && !writeFile(options.tuningCsv, tuningCsv(*table, results)))
                status = 2;
        }
        if (!options.png.empty() && !writeFile(options.png, encodePng(plot.canvas())))
            status = 2;
#ifdef OVRIN_DRAWING
        if (!options.drawing.empty()
            && !writeDrawing(
                options.drawing, file, instrument, model, table, instrument.air, options.sheets))
            status = 2;
#endif
    }
    return status;
}
