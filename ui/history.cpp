#include "ui/history.h"

namespace ovrin {

EditCommand::EditCommand(Apply apply, InstrumentState before, InstrumentState after,
    const QString &text, StepKind kind, int run)
    : QUndoCommand(text)
    , m_apply(std::move(apply))
    , m_before(std::move(before))
    , m_after(std::move(after))
    , m_kind(kind)
    , m_run(run)
    , m_field(text)
{
}

void EditCommand::undo()
{
    m_apply(m_before);
}

void EditCommand::redo()
{
    if (std::exchange(m_done, false))
        return;
    m_apply(m_after);
}

bool EditCommand::mergeWith(const QUndoCommand *other)
{
    const auto *next = static_cast<const EditCommand *>(other);
    if (next->m_run != m_run || next->m_field != m_field)
        return false;
    m_after = next->m_after;
    setObsolete(m_after == m_before); // typed and deleted again: no step at all
    return true;
}

} // namespace ovrin
