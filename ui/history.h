#pragma once
// Undo and redo: every step keeps what it changed of the instrument, before and after, as
// values; the tuning table, which may be large, only when the step changed it, and shared with
// the steps beside it.
#include "model/parameters.h"
#include "model/sweep.h"
#include "model/tuning.h"
#include "project/instrumentfile.h"

#include <QUndoCommand>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ovrin {

// Everything a step can change: the field texts, the hole states, the model's options and the
// tuning table.
struct InstrumentState
{
    std::array<std::string, offsets::count> texts; // empty in the hole states' slots
    std::array<HoleState, offsets::holes> holes {};
    ModelOptions options;
    TuningTable tuning; // its rows empty while they are the default ones
    bool customRows = false;
    std::optional<AirSection> air; // the air as "Воздух…" or the file set it
    std::optional<FitSettings> fit; // the fit's settings, once chosen or read from the file
    bool operator==(const InstrumentState &) const = default;
};

// Steps that merge with the next of their kind in the same run: keystrokes in one field until
// it is left, and the moves of one slider drag or key run.
enum class StepKind { Other = -1, Typing = 1, Slider = 2 };

// What one step did to the tuning table: A4, the register and the flag of the user's own rows
// before and after, and the rows between the start and the end that both tables share.
struct TableChange
{
    double a4Before = 440, a4After = 440;
    bool octaveBefore = false, octaveAfter = false;
    bool customBefore = false, customAfter = false;
    std::size_t prefix = 0; // rows alike at the start
    std::vector<TuningRow> before, after; // the rows that differ, in their place
    static TableChange between(
        const TuningTable &a, bool customA, const TuningTable &b, bool customB);
    void applyBefore(TuningTable &table, bool &custom) const; // `table` as it is after
    void applyAfter(TuningTable &table, bool &custom) const; // `table` as it is before
};

// What one step changed: the texts that differ (by index into InstrumentState::texts), the
// holes and options, and the table only where it differs.
struct StateChange
{
    std::map<std::size_t, std::pair<std::string, std::string>> texts; // before, after
    std::array<HoleState, offsets::holes> holesBefore {}, holesAfter {};
    ModelOptions optionsBefore, optionsAfter;
    std::optional<AirSection> airBefore, airAfter;
    std::optional<FitSettings> fitBefore, fitAfter;
    std::optional<TableChange> tuning;
    static StateChange between(const InstrumentState &before, const InstrumentState &after);
    // `state` as it is after this change, with its values before; or the other way round.
    void apply(InstrumentState &state, bool after) const;
    void applyBefore(InstrumentState &state) const { apply(state, false); }
    void applyAfter(InstrumentState &state) const { apply(state, true); }
    // This change, then the next, as one; `current` is the state between the two.
    void followedBy(const StateChange &next, const InstrumentState &current);
    bool empty() const; // nothing differs
    std::size_t storedRows() const; // rows of the table kept, before and after
};

class EditCommand : public QUndoCommand
{
public:
    // Sets a whole state; `current` gives the instrument as it stands after the last step.
    using Apply = std::function<void(const InstrumentState &)>;
    using Current = std::function<const InstrumentState &()>;
    // `run` tells apart the runs of a kind: steps merge only within one.
    EditCommand(Apply apply, Current current, StateChange change, const QString &text,
        StepKind kind, int run);
    void undo() override;
    void redo() override; // the first redo is the edit that has just happened: nothing to do
    int id() const override { return int(m_kind); }
    bool mergeWith(const QUndoCommand *other) override;
    const StateChange &change() const { return m_change; }

private:
    Apply m_apply;
    Current m_current;
    StateChange m_change;
    StepKind m_kind;
    int m_run;
    QString m_field; // what a merged step must also be about
    bool m_done = true;
};

} // namespace ovrin
