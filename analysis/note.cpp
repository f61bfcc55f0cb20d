/*
 * Plays a fingering through the time stepping and puts the settled pitch, threshold and harmonics
 * in one HeardNote. playedRows repeats this for the table, and a computation fault ends up as text
 * in the note instead of leaving as an exception.
 */
#include "analysis/note.h"

#include "model/fault.h"

namespace ovrin::analysis {

HeardNote hearNote(const InstrumentState &instrument, const Fingering &fingering,
    const Player &player, const std::atomic<bool> *cancel)
{
    HeardNote note;
    note.fingering = fingering;
    // The fingering is set on a copy, so the caller's instrument keeps its own hole states.
    InstrumentState played = instrument;
    for (int k = 0; k < offsets::holes; ++k)
        played.setHoleState(offsets::holeState(k), fingering[std::size_t(k)]);
    try {
        note.pressure = playNote(reflectionFunction(played, played.options), player, cancel);
        const PlayedPitch pitch = playedPitch(note.pressure);
        note.playedHz = pitch.hz;
        note.periodic = pitch.periodic;
        note.doubled = pitch.doubled;
        const Threshold t = threshold(played, played.options, player);
        note.thresholdGamma = t.gamma;
        note.thresholdHz = t.hz;
        note.f1 = t.f1;
        // Needs both the pressure and playedHz, so it has to follow the pitch.
        note.harmonics = harmonics(note.pressure, note.playedHz, 12);
    } catch (const FloatFault &fault) {
        // A fault can come after some fields are filled; starting afresh keeps half a result from
        // being read as a note.
        note = HeardNote {};
        note.fingering = fingering;
        note.fault = fault.what();
    }
    return note;
}

HeardNote hearNote(const InstrumentState &instrument)
{
    return hearNote(instrument, instrument.fingering(), instrument.player.value_or(defaultPlayer));
}

std::vector<PlayedRow> playedRows(const InstrumentState &state, const std::atomic<bool> *cancel)
{
    if (!state.player)
        return {};
    const TuningTable table = state.table();
    // Sized in advance so that index i stays the table's row i; skipped rows keep computed false.
    std::vector<PlayedRow> rows(table.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (cancel && cancel->load())
            break;
        TableProblem problem;
        const std::optional<Fingering> f = parseFingering(table.rows[i].fingering, problem);
        if (!f)
            continue;
        const HeardNote note = hearNote(state, *f, *state.player, cancel);
        if (note.fault.empty())
            rows[i] = { note.playedHz, note.thresholdGamma, note.f1, note.thresholdHz, true,
                note.periodic, note.doubled };
    }
    return rows;
}

} // namespace ovrin::analysis
