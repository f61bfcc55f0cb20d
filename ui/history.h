#pragma once
// Undo and redo: every step keeps what it changed of the instrument, before and after, as
// values; the tuning table, which may be large, only when the step changed it, and shared with
// the steps beside it.
#include "model/parameters.h"
#include "model/sweep.h"
#include "model/tuning.h"
#include "project/instrumentstate.h"

#include <QUndoCommand>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ovrin {

// Steps that merge with the next of their kind in the same run: keystrokes in one field until
// it is left, and the moves of one slider drag or key run.
enum class StepKind { Other = -1, Typing = 1, Slider = 2 };

// What one step did to the tuning table: its reference (A4, the register, the temperament, its
// tonic and cents) and the flag of the user's own rows before and after, and the rows between
// the start and the end that both tables share.
struct TableChange
{
    TuningTable headBefore, headAfter; // without rows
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
    std::optional<Player> playerBefore, playerAfter;
    std::vector<UnreadEntry> unreadBefore, unreadAfter;
    std::array<bool, offsets::holes> ventsBefore {}, ventsAfter {};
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

// The name of a step as "Правка" shows it: a text, and where it is made from translatable words,
// how to make it again in the language chosen later.
struct StepName
{
    StepName(const QString &words = {})
        : text(words)
    {
    }
    StepName(const char *words)
        : text(QString::fromUtf8(words))
    {
    }
    StepName(std::function<QString()> words)
        : text(words())
        , again(std::move(words))
    {
    }
    QString text;
    std::function<QString()> again;
};

// One step of the history. The change lives in the command, as values: redo() makes it and
// undo() reverts it, through the document's `apply`.
class EditCommand : public QUndoCommand
{
public:
    // Applies a change to the instrument, forwards (`after`) or back.
    using Apply = std::function<void(const StateChange &, bool after)>;
    // The instrument as it stands.
    using Current = std::function<const InstrumentState &()>;
    // `run` tells apart the runs of a kind: steps merge only within one.
    EditCommand(Apply apply, Current current, StateChange change, const StepName &name,
        StepKind kind, int run);
    // The step's name in the language now chosen.
    void retranslate();
    void undo() override;
    void redo() override;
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
    std::function<QString()> m_again; // the name, made again
};

} // namespace ovrin
