#pragma once
// Undo and redo: every step keeps the instrument as it was before and after it, as values.
#include "model/parameters.h"
#include "model/sweep.h"
#include "model/tuning.h"

#include <QUndoCommand>

#include <array>
#include <functional>
#include <string>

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
    bool operator==(const InstrumentState &) const = default;
};

// Steps that merge with the next of their kind in the same run: keystrokes in one field until
// it is left, and the moves of one slider drag or key run.
enum class StepKind { Other = -1, Typing = 1, Slider = 2 };

class EditCommand : public QUndoCommand
{
public:
    using Apply = std::function<void(const InstrumentState &)>;
    // `run` tells apart the runs of a kind: steps merge only within one.
    EditCommand(Apply apply, InstrumentState before, InstrumentState after, const QString &text,
        StepKind kind, int run);
    void undo() override;
    void redo() override; // the first redo is the edit that has just happened: nothing to do
    int id() const override { return int(m_kind); }
    bool mergeWith(const QUndoCommand *other) override;

private:
    Apply m_apply;
    InstrumentState m_before, m_after;
    StepKind m_kind;
    int m_run;
    QString m_field; // what a merged step must also be about
    bool m_done = true;
};

} // namespace ovrin
