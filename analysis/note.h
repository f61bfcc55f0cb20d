#pragma once
// The note of a fingering as the instrument's reed and player play it: the mouthpiece pressure
// the time stepping gives, the frequency it settles on, and the mouth pressure it needs to
// speak from the linear analysis. The window hears it and ovrin-cli prints and writes it.
#include "analysis/cancel.h"
#include "model/reed.h"
#include "model/tuning.h"
#include "project/instrumentstate.h"

#include <string>
#include <vector>

namespace ovrin::analysis {

struct HeardNote
{
    Fingering fingering {};
    std::vector<double> pressure;
    double playedHz = 0; // 0: it does not speak; the main frequency when not periodic
    // Whether the sound is periodic; when not, whether it is a period doubling (else two
    // frequencies that share no period).
    bool periodic = true, doubled = false;
    double thresholdGamma = 0;
    double thresholdHz = 0;
    double f1 = 0;
    std::vector<double> harmonics; // amplitudes of the first twelve
    std::string fault; // the bore does not compute: the fault's message, the rest empty
};

// `fingering` of `instrument` (with its options) played by `player`; a cancelled note stops
// early and is to be dropped.
HeardNote hearNote(const InstrumentState &instrument, const Fingering &fingering,
    const Player &player, const std::atomic<bool> *cancel = nullptr);
// Whether the bore has a first resonance in the sweep: without one there is no note to play
// and no threshold.
inline bool hasResonance(const HeardNote &note)
{
    return note.fault.empty() && note.f1 > 0;
}

// The instrument's own fingering, by its own player or the default one.
HeardNote hearNote(const InstrumentState &instrument);

// What each row of the table plays with the instrument's player: the frequency it settles on
// and the threshold (not computed for a row without a fingering, or whose bore faults).
struct PlayedRow
{
    double hz = 0, gamma = 0, f1 = 0;
    double thresholdHz = 0; // the linear analysis's frequency
    bool computed = false;
    bool periodic = true, doubled = false; // as HeardNote's
    bool operator==(const PlayedRow &) const = default;
};
// Every row of state.table(), with state.player (none: no rows); a cancel ends it early.
std::vector<PlayedRow> playedRows(
    const InstrumentState &state, const std::atomic<bool> *cancel = nullptr);

} // namespace ovrin::analysis
