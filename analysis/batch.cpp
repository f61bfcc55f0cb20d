/*
 * Takes one instrument file from the command line to its printed figures and written outputs, and
 * returns an exit status. The helpers share a Run, which carries the two streams and a status that
 * can rise but not fall. prepare builds the instrument by loading, overriding, fitting, finishing
 * and saving, in that order, and an empty result ends the run. The printing helpers take that
 * state as const, so they describe the instrument as fitted or finished. printResponse has to run
 * before the PNG is encoded, because it fills the plot the picture is drawn from.
 */
#include "analysis/batch.h"

#include "analysis/figures.h"
#include "analysis/holes.h"
#include "analysis/note.h"
#include "analysis/problems.h"
#include "model/air.h"
#include "model/fault.h"
#include "model/number.h"
#include "plot/export.h"
#include "plot/png.h"
#include "project/profile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <sstream>

namespace ovrin::analysis {

namespace {

// One file's run: where its lines go and the status it ends with.
struct Run
{
    // These are references, so a Run must not outlive the arguments of batch it was built from.
    const std::string &file;
    const BatchSettings &settings;
    std::ostream &out;
    std::ostream &err;
    int status = 0;

    // Keeps the highest code: after fail(2), a later fail(1) leaves 2.
    void fail(int code) { status = std::max(status, code); }
    // Writes the prefix alone; the caller adds the text and the newline.
    std::ostream &error() { return err << "ovrin-cli: " << file << ": "; }
};

// Any character other than c and x reads as open, so an unexpected letter raises no error here.
HoleState holeState(char ch)
{
    return ch == 'c' ? HoleState::Closed : ch == 'x' ? HoleState::None : HoleState::Open;
}

// Written like Save As: a failure leaves any previous file as it was.
bool writeOutput(Run &run, const std::string &path, const std::string &bytes)
{
    // FileError alone is caught; other exceptions leave through batch. The failure goes into the
    // status as well as the result, so callers here can ignore the return value.
    try {
        writeFileAtomically(path, bytes);
        return true;
    } catch (const FileError &e) {
        run.err << "ovrin-cli: " << e.what() << "\n";
        run.fail(2);
        return false;
    }
}

std::string defaultUsed(const ReadProblem &problem)
{
    return problem.fallback.empty() ? "the default is used"
                                    : "the default " + problem.fallback + " is used";
}

// What the file held that could not be read, one line each; the next save keeps it.
void reportProblems(Run &run, const FileExtras &extras)
{
    // error() opens the line and the switch closes it, so a new Kind needs a case that ends in a
    // newline, or the next message runs on in the same line. The status stays untouched:
    // unreadable entries do not make the run fail.
    for (const ReadProblem &p : readProblems(extras)) {
        run.error() << "[" << p.section << "] " << p.key << ": ";
        const std::string quoted = "\"" + p.value + "\"";
        switch (p.kind) {
        case ReadProblem::Kind::Unread:
            run.err << describe(p.table) << " (kept as it is)\n";
            break;
        case ReadProblem::Kind::Uncomputable:
            run.err << describe(p.table) << " (not computed)\n";
            break;
        case ReadProblem::Kind::BadValue:
            run.err << quoted << " is not valid (" << defaultUsed(p) << ")\n";
            break;
        case ReadProblem::Kind::UnknownChoice:
            run.err << quoted << " is none of its choices (" << defaultUsed(p) << ")\n";
            break;
        case ReadProblem::Kind::BadHoleList:
            run.err << quoted << " names no holes 0..9 (kept as it is)\n";
            break;
        case ReadProblem::Kind::BadRoom:
            run.err << quoted << " is no figure of the room (kept as it is)\n";
            break;
        }
    }
}

// The command line's model options and air, over the file's.
void applySettings(const BatchSettings &settings, InstrumentState &state)
{
    // The command line can switch losses on but not off; the other options replace the file's
    // choice when they are given.
    state.options.losses = state.options.losses || settings.losses;
    if (settings.toneHoles)
        state.options.toneHoles = *settings.toneHoles;
    if (settings.end)
        state.options.end = *settings.end;
    if (settings.air) {
        const Room &room = *settings.air;
        const model::AirState air = model::airState(room.temperature, room.humidity, room.co2);
        // The same rounded figures go into the two fields and into the AirSection, so the recorded
        // room and the values in use agree. Change one and the other must follow.
        state.setText(offsets::speedOfSound, formatFixed2(air.c));
        state.setText(offsets::airDensity, formatFixed4(air.rho));
        state.air = AirSection { shortestText(room.temperature), shortestText(room.humidity),
            shortestText(room.co2), formatFixed2(air.c), formatFixed4(air.rho) };
    }
}

// The fit's settings: the file's [Fit], the groups of --fit, the bounds of --fit-bounds.
FitSettings fitSettings(const BatchSettings &settings, const InstrumentState &state)
{
    FitSettings fit = state.fit.value_or(FitSettings {});
    // Replaced even when the command line names no group, so groups stored in the file do not
    // choose what is fitted. finishInstrument takes its settings from here too.
    fit.groups = settings.fit;
    if (settings.fitBounds) {
        // Copied member by member, so that whatever else the bounds hold survives. Their vents are
        // filled in later, by fit and finish.
        fit.bounds.minSegment = settings.fitBounds->minSegment;
        fit.bounds.minHole = settings.fitBounds->minHole;
        fit.bounds.maxReed = settings.fitBounds->maxReed;
        fit.bounds.maxLengthFactor = settings.fitBounds->maxLengthFactor;
    }
    return fit;
}

// A row as a report names it: its fingering, with the resonance it plays past the first.
std::string fingeringOf(const InstrumentState &state, int row)
{
    // Reads state.tuning directly, not state.table(), so it needs an instrument with its own rows.
    // fitInstrument and finishInstrument both return early without them. The row must be a valid
    // index.
    const TuningRow &r = state.tuning.rows[std::size_t(row)];
    return fingeringWithResonance(r.fingering, r.resonance);
}

// The fit's summary line on standard error.
void reportFit(Run &run, const InstrumentState &state, const FitResult &result)
{
    std::ostream &err = run.err;
    err << run.file << ": fit: " << result.evaluations << " evaluations (" << describe(result.stop)
        << "); worst " << formatFixed1(result.before.worst) << " -> "
        << formatFixed1(result.after.worst) << " cents, RMS " << formatFixed1(result.before.rms)
        << " -> " << formatFixed1(result.after.rms) << " cents";
    // The first entry opens the clause and later ones follow a comma, so an empty list leaves no
    // trace in the line.
    for (std::size_t i = 0; i < result.rowsOff.size(); ++i) {
        const auto &[row, cents] = result.rowsOff[i];
        err << (i == 0 ? "; still off: " : ", ") << fingeringOf(state, row) << " "
            << formatFixed1(cents);
    }
    if (!result.rowsOff.empty())
        for (std::size_t i = 0; i < result.atBounds.size(); ++i) {
            const BoundViolation &b = result.atBounds[i];
            // The nearer bound decides the word. With bounds 5 and 12, a value of 11.99 is 0.01
            // from the high one and 6.99 from the low one, so it prints as greatest; a tie prints
            // as least.
            const bool upper = std::fabs(b.value - b.high) < std::fabs(b.value - b.low);
            err << (i == 0 ? "; at its bounds: " : ", ") << fieldName(b.offset) << " "
                << formatFixed2(b.value) << (upper ? " (greatest)" : " (least)");
        }
    // The joints the bore's fit moved most.
    for (std::size_t i = 0; i < result.boreMoves.size() && i < 3; ++i) {
        const auto &[joint, by] = result.boreMoves[i];
        // The plus is added by hand so that a widening is marked as such: a move of 0.25 prints as
        // +0.25 mm.
        err << (i == 0 ? "; the bore: " : ", ") << fieldName(offsets::diameter(joint)) << " "
            << (by > 0 ? "+" : "") << formatFixed2(by) << " mm";
    }
    if (result.continuous)
        err << "; before the drills: worst " << formatFixed1(result.continuous->worst) << ", RMS "
            << formatFixed1(result.continuous->rms) << " cents";
    for (const auto &[hole, rows] : result.lockedHolding) {
        err << "; locked " << holeName(state, hole) << " holds";
        for (const int row : rows)
            err << " " << fingeringOf(state, row);
    }
    if (result.worse)
        err << "; worse than the start, so the instrument is left as it was";
    err << "\n";
}

// --fit: the instrument fitted to its targets; false when there is nothing to fit.
bool fitInstrument(Run &run, InstrumentState &state)
{
    if (!state.customRows) {
        run.error() << "no [Tuning] section, so no targets to fit to\n";
        return false;
    }
    // fit leaves the state alone and returns its changes as text, which apply then writes. The
    // report comes after that, so hole names are those of the fitted instrument. True means that a
    // fit ran, not that the targets were met; a FitError or FloatFault passes up to prepare.
    const FitResult result = fit(state, fitSettings(run.settings, state));
    apply(state, result);
    reportFit(run, state, result);
    return true;
}

// The steps and the rows out of reach on standard output.
void reportFinishing(Run &run, const InstrumentState &state, const Finishing &finishing)
{
    std::ostream &out = run.out;
    int n = 0;
    // The state passed in is the one before calibration and steps are applied, so the places named
    // are those the maker finds on the body now.
    for (const FinishStep &step : finishing.steps) {
        out << ++n << ". ";
        // A step this small would show the same figure twice at two decimals: 7.000 to 7.004 reads
        // 7.00 -> 7.00. It is reported as left alone, with the size that would have overshot, and
        // still takes a number in the list.
        if (step.wholeTo && std::fabs(step.to - step.from) < 0.005) {
            out << (step.kind == FinishStep::Kind::Shorten ? std::string("the bottom")
                                                           : holeWhere(state, step.hole))
                << ": left at " << formatFixed2(step.from) << " mm: " << formatFixed2(*step.wholeTo)
                << " mm would carry";
            for (const auto &[row, cents] : step.pastTarget)
                out << " " << fingeringOf(state, row) << " to " << signedCents(cents);
            out << " past its target, and no smaller step is to be had\n";
            continue;
        }
        // A shortening goes downwards, hence from minus to: 120.00 to 118.50 prints as 1.50 mm.
        if (step.kind == FinishStep::Kind::Shorten)
            out << "shorten the bottom by " << formatFixed2(step.from - step.to) << " mm (L[10] "
                << formatFixed2(step.from) << " -> " << formatFixed2(step.to) << ")";
        else
            out << holeWhere(state, step.hole) << ": drill " << formatFixed2(step.from) << " -> "
                << formatFixed2(step.to) << " mm";
        for (std::size_t i = 0; i < step.moves.size(); ++i)
            out << (i == 0 ? ": " : ", ") << fingeringOf(state, step.moves[i].first) << " "
                << signedCents(step.moves[i].second);
        // Here the step does move, but ends short of the whole size; the rows listed are those the
        // whole size would push past their targets.
        if (step.wholeTo) {
            out << " (stops at the target: " << formatFixed2(*step.wholeTo) << " mm would carry";
            for (const auto &[row, cents] : step.pastTarget)
                out << " " << fingeringOf(state, row) << " to " << signedCents(cents);
            out << " past it)";
        }
        out << "\n";
    }
    if (finishing.steps.empty())
        out << "nothing to do\n";
    // Printed with an empty list as well, where it tells why small improvements are not offered.
    out << "(no step is offered that moves no row by " << formatFixed1(minStepCents)
        << " cents or more)\n";
    // A kept hole has no step to take its size from, so the diameter is read back from the state's
    // text.
    for (const int k : finishing.keptHoles)
        out << holeWhere(state, k) << ": kept at "
            << formatFixed2(parseNumber(state.text(offsets::holeDiameter(k))))
            << " mm: no drill within its bounds\n";
    for (const Unreachable &u : finishing.unreachable)
        out << "out of reach: " << fingeringOf(state, u.row) << " " << signedCents(u.cents)
            << " cents ("
            << (u.reason == Unreachable::Reason::Sharp
                       ? "above its target: no hole can be made smaller, nor the bottom longer"
                       : "below its target: enlarging the holes and shortening the bottom within "
                         "the bounds and drills raises it no further")
            << ")\n";
}

// --finish: the reed calibrated from the measured rows, then the workshop's steps; the
// instrument becomes the finished one.
bool finishInstrument(Run &run, InstrumentState &state)
{
    if (!state.customRows) {
        run.error() << "no [Tuning] section, so no measured notes\n";
        return false;
    }
    const TuningTable &table = state.tuning;
    // Refuses when there are measurements but none is current, since they describe the instrument
    // before its last steps. A table with no measurements at all is not stopped here and goes on
    // to calibrate.
    if (std::none_of(table.rows.begin(), table.rows.end(),
            [&](const TuningRow &row) { return table.currentMeasurement(row); })
        && std::any_of(table.rows.begin(), table.rows.end(),
            [](const TuningRow &row) { return !row.measured.empty(); })) {
        // The newest round among the measured rows, for the message: rows measured in rounds 1 and
        // 2 give 2, whatever the table's own round is.
        int latest = 1;
        for (const TuningRow &row : table.rows)
            if (!row.measured.empty())
                latest = std::max(latest, row.measuredRound);
        run.error() << "the measured notes are of round " << latest
                    << ", before the last finishing steps: measure the finished instrument (round "
                    << table.round << ")\n";
        return false;
    }
    const bool speedToo = run.settings.calibrateSpeed;
    const Calibration calibration = calibrate(state, speedToo);
    // The calibration goes into a copy, so the report can show old and new values side by side,
    // and a refusal below leaves the state as it was.
    InstrumentState calibrated = state;
    apply(calibrated, calibration.fit);
    // Printed before the calibration is judged, so the figures are on standard output even when
    // the run is then refused.
    run.out << "calibration: reed " << state.text(offsets::reedLength) << " -> "
            << calibrated.text(offsets::reedLength) << " mm";
    if (speedToo)
        run.out << ", c " << state.text(offsets::speedOfSound) << " -> "
                << calibrated.text(offsets::speedOfSound) << " m/s";
    run.out << "; " << calibration.residuals.size() << " measured rows, RMS "
            << formatFixed1(calibration.rms()) << " cents\n";
    // Must come before finish: drilling steps worked out from a model that does not match the
    // measured notes would be wrong, and wood cannot be put back.
    if (!calibration.explains()) {
        run.error() << "the calibration cannot explain the measured notes (RMS "
                    << formatFixed1(calibration.rms()) << " cents"
                    << (calibration.atBound ? ", ended on a bound of its range" : "")
                    << "): are they of this instrument, each in its octave?\n";
        return false;
    }
    // Steps are computed on the calibrated copy, while the settings come from the state and the
    // command line, so --fit-bounds limits finishing as well.
    const Finishing finishing = finish(calibrated, fitSettings(run.settings, state));
    reportFinishing(run, state, finishing);
    // Calibration first, then the steps: should both change the same field, the value from
    // finishing has to stand.
    apply(state, calibration.fit);
    apply(state, finishing.fit);
    // The measurements were of the instrument before these steps: the record of this round,
    // not notes of the finished one.
    if (!finishing.fit.changes.empty())
        ++state.tuning.round;
    return true;
}

// Loads the file over the command line's holes, reports what it could not read, and applies
// the settings, the fit or the finishing; none when the run of this file ends here.
std::optional<InstrumentState> prepare(Run &run)
{
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the reader. The error_code overload keeps a failed lookup from throwing.
    if (std::filesystem::symlink_status(run.file, ec).type()
        == std::filesystem::file_type::not_found) {
        run.err << "ovrin-cli: cannot read " << run.file << ": no such file\n";
        run.fail(2);
        return std::nullopt;
    }
    // Anything else that is no instrument file (a folder, a FIFO, a device, a link loop, a
    // huge file) is refused by the reader with its reason.
    InstrumentState state;
    // Set before the load so that the file's own holes win over these. The string needs a
    // character for each hole index.
    for (int k = 0; k < offsets::holes; ++k)
        state.setHoleState(offsets::holeState(k), holeState(run.settings.holes[std::size_t(k)]));
    try {
        reportProblems(run, load(state, run.file, true));
        // Applied after the load so that the command line wins over the file, and before the fit
        // so that the fit uses the same options and air.
        applySettings(run.settings, state);
        // The fit comes before the finishing, which therefore starts from the fitted instrument
        // when both are asked for. A false result has already printed its reason.
        if (run.settings.fit.any() && !fitInstrument(run, state)) {
            run.fail(2);
            return std::nullopt;
        }
        if (run.settings.finish && !finishInstrument(run, state)) {
            run.fail(2);
            return std::nullopt;
        }
        // Saved before the figures are computed, so a fault in the response later still leaves the
        // saved file in place. An exception here ends the run.
        if (!run.settings.save.empty())
            save(state, run.settings.save);
    } catch (const FitError &e) {
        run.error() << e.what() << "\n";
        run.fail(2);
        return std::nullopt;
    } catch (const FloatFault &e) {
        // A computation fault gives status 1, unlike the other failures here, which give 2. The
        // handlers are tried in order, so the general one has to stay last.
        run.error() << "the fit cannot start: " << e.what() << ".\n";
        run.fail(1);
        return std::nullopt;
    } catch (const std::exception &e) {
        run.err << "ovrin-cli: " << e.what() << "\n";
        run.fail(2);
        return std::nullopt;
    }
    return state;
}

// The readouts line and --csv's columns.
void printResponse(Run &run, const InstrumentState &state, ResponsePlot &plot)
{
    try {
        // Fills the plot as well as returning the readouts. A fault skips both the readouts and
        // the columns and sets status 1, but batch carries on with the other outputs.
        const Readouts readouts = response(state, plot);
        run.out << readouts[0] << '\t' << readouts[1] << '\t' << readouts[2] << '\n';
        if (run.settings.csv)
            run.out << columnsCsv(plot, state.options.complexWalk());
    } catch (const FloatFault &e) {
        run.err << e.what() << ".\n";
        run.fail(1);
    }
}

// A bore with no resonance in the sweep has no note and no threshold: "-", never a figure that
// reads as a note that speaks with no breath at all.
std::string playedText(const HeardNote &note)
{
    return hasResonance(note) ? formatFixed2(note.playedHz) : "-";
}

// After the threshold, for a sound that is no periodic note: what it is, its frequency the
// strongest component's.
std::string regimeText(const HeardNote &note)
{
    // Written as a negated comparison so that a NaN frequency is also left without a remark.
    if (!hasResonance(note) || note.periodic || !(note.playedHz > 0))
        return {};
    // The leading tab makes the remark a further column, so callers append it straight after the
    // threshold.
    return note.doubled ? "\tnot periodic: a period doubling" : "\tnot periodic: two frequencies";
}

std::string thresholdText(const HeardNote &note)
{
    return hasResonance(note) ? formatFixed4(note.thresholdGamma) : "-";
}

// --player's line and --wav: the note of the instrument's fingering.
void printNote(Run &run, const InstrumentState &state, const std::optional<Player> &player)
{
    // Without a player or a WAV to write, the note is not computed at all. For a WAV alone the
    // default player is used and no line is printed.
    if (!player && run.settings.wav.empty())
        return;
    const HeardNote note = hearNote(state, state.fingering(), player.value_or(defaultPlayer));
    // Tested before the resonance, because hasResonance is false for a faulted note too, and the
    // wrong reason and status would be given.
    if (!note.fault.empty()) {
        run.error() << "the note cannot be played: the bore does not compute\n";
        run.fail(1);
        return;
    }
    if (player)
        run.out << "played\t" << playedText(note) << "\tthreshold\t" << thresholdText(note)
                << regimeText(note) << '\n';
    if (run.settings.wav.empty())
        return;
    if (!hasResonance(note)) {
        run.error() << "--wav: the bore has no resonance below 7040 Hz, so it plays no note\n";
        run.fail(2);
        return;
    }
    writeOutput(run, run.settings.wav, wavBytes(note.pressure));
}

// --sensitivity's lines: per row and hole, then per row for the bottom.
void printSensitivity(Run &run, const InstrumentState &state)
{
    // Rows and results are matched by index, so both must come from the same state.table(). It may
    // hold the default rows, which is why fingeringOf is not used here.
    const TuningTable table = state.table();
    const std::vector<RowSensitivity> rows = sensitivity(state);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].computed) {
            // Said, not left out silently: a row with no resonance has no figures to move.
            const TuningRow &row = table.rows[i];
            // The row number counts from 1. The status is not raised, and the remaining rows are
            // still printed.
            run.error() << "--sensitivity: row " << i + 1 << " ("
                        << (row.verbatim.empty() ? row.fingering : row.verbatim)
                        << ") has no F1 to move, so no figures\n";
            continue;
        }
        const std::string fingering
            = fingeringWithResonance(table.rows[i].fingering, table.rows[i].resonance);
        // The hole appears twice: second column the maker's number, last column the model's index.
        for (const HoleEffect &effect : rows[i].holes)
            run.out << fingering << "\t" << makerHole(state, effect.hole) << "\t"
                    << formatFixed2(effect.perDiameter) << "\t" << formatFixed2(effect.perPosition)
                    << "\t" << effect.hole << "\n";
    }
    // A second pass, so that the lines for the bottom follow those of the holes. A missing figure
    // prints as a dash to keep the column.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].computed)
            run.out << fingeringWithResonance(table.rows[i].fingering, table.rows[i].resonance)
                    << "\tend\t"
                    << (rows[i].perShortening ? formatFixed2(*rows[i].perShortening) : "-") << "\n";
}

// --tuning's lines (each with its played note after it when there is a player) and
// --tuning-csv.
void printTuning(Run &run, const InstrumentState &state, const std::optional<Player> &player)
{
    const TuningTable table = state.table();
    const std::vector<RowResult> results = tableRows(state);
    if (run.settings.tuning && !player)
        run.out << tuningLines(table, results, '\t');
    if (run.settings.tuning && player) {
        // The finished text is split again so that the played columns can go before each newline.
        // Line i is taken to belong to row i.
        std::istringstream lines(tuningLines(table, results, '\t'));
        std::string line;
        for (std::size_t i = 0; std::getline(lines, line); ++i) {
            run.out << line;
            TableProblem problem;
            // The index test guards against more lines than rows; without a fingering, results[i]
            // is not read either.
            const std::optional<Fingering> fingering = i < table.rows.size()
                ? parseFingering(table.rows[i].fingering, problem)
                : std::nullopt;
            if (fingering && results[i].computed()) {
                const HeardNote note = hearNote(state, *fingering, *player);
                if (note.fault.empty())
                    run.out << '\t' << playedText(note) << '\t' << thresholdText(note)
                            << regimeText(note);
            }
            run.out << '\n';
        }
    }
    // Uses the results computed above, without the played columns.
    if (!run.settings.tuningCsv.empty())
        writeOutput(run, run.settings.tuningCsv, tuningCsv(table, results));
}

} // namespace

int batch(const std::string &file, const BatchSettings &settings, std::ostream &out,
    std::ostream &err, const DrawingWriter &drawing)
{
    Run run { file, settings, out, err };
    const std::optional<InstrumentState> state = prepare(run);
    if (!state)
        return run.status;
    ResponsePlot plot;
    plot.logarithmic = settings.log;
    printResponse(run, *state, plot);
    // The command line's player replaces the file's; with neither, no played figures are printed.
    const std::optional<Player> player = settings.player ? settings.player : state->player;
    printNote(run, *state, player);
    if (settings.sensitivity)
        printSensitivity(run, *state);
    if (settings.tuning || !settings.tuningCsv.empty())
        printTuning(run, *state, player);
    if (!settings.png.empty())
        writeOutput(run, settings.png, encodePng(plot.canvas()));
    // An empty std::function throws when called, so the writer is tested first. It prints its own
    // reason, and just the status is set here.
    if (!settings.drawing.empty() && drawing && !drawing(*state, file, settings))
        run.fail(2);
    return run.status;
}

} // namespace ovrin::analysis
