/*
 * Turns two states of the instrument into a compact difference, and plays that difference forwards
 * or back for the undo stack. Texts and the table are kept only where they differ, while the other
 * settings are stored whole on both sides. A table difference is a splice: it fits only a table
 * standing at the opposite side of the step, so steps must be undone and redone strictly in order.
 * Merging joins two neighbouring differences into one that spans both, and drops the step if
 * nothing remains of it.
 */
#include "ui/history.h"

namespace ovrin {

namespace {

// A table's reference without its rows.
TuningTable headOf(const TuningTable &table)
{
    TuningTable head = table;
    head.rows.clear();
    return head;
}

void setHead(TuningTable &table, const TuningTable &head)
{
    // The rows are moved out first, because assigning the head replaces them with its own empty
    // list.
    std::vector<TuningRow> rows = std::move(table.rows);
    table = head;
    table.rows = std::move(rows);
}

} // namespace

TableChange TableChange::between(
    const TuningTable &a, bool customA, const TuningTable &b, bool customB)
{
    TableChange change;
    change.headBefore = headOf(a);
    change.headAfter = headOf(b);
    change.customBefore = customA;
    change.customAfter = customB;
    const std::size_t n = std::min(a.rows.size(), b.rows.size());
    std::size_t prefix = 0, suffix = 0;
    while (prefix < n && a.rows[prefix] == b.rows[prefix])
        ++prefix;
    // The suffix stops where the prefix ended, so no row is counted twice. Rows A, B, C against A,
    // X, C give prefix 1, suffix 1, before B, after X. For A, A against A, the prefix is 1 and the
    // suffix must stay 0; otherwise the ranges below would run backwards.
    while (suffix < n - prefix
        && a.rows[a.rows.size() - 1 - suffix] == b.rows[b.rows.size() - 1 - suffix])
        ++suffix;
    change.prefix = prefix;
    change.before.assign(
        a.rows.begin() + std::ptrdiff_t(prefix), a.rows.end() - std::ptrdiff_t(suffix));
    change.after.assign(
        b.rows.begin() + std::ptrdiff_t(prefix), b.rows.end() - std::ptrdiff_t(suffix));
    return change;
}

namespace {

void replaceRows(std::vector<TuningRow> &rows, std::size_t prefix, std::size_t count,
    const std::vector<TuningRow> &with)
{
    const auto from = rows.begin() + std::ptrdiff_t(prefix);
    rows.erase(from, from + std::ptrdiff_t(count));
    // The position is computed again, since erasing invalidates iterators from that point on.
    rows.insert(rows.begin() + std::ptrdiff_t(prefix), with.begin(), with.end());
}

} // namespace

void TableChange::applyBefore(TuningTable &table, bool &custom) const
{
    setHead(table, headBefore);
    custom = customBefore;
    // The rows to remove are counted by the other side: with prefix 1, before B and after X, Y,
    // two rows go from index 1 and B comes in.
    replaceRows(table.rows, prefix, after.size(), before);
}

void TableChange::applyAfter(TuningTable &table, bool &custom) const
{
    setHead(table, headAfter);
    custom = customAfter;
    replaceRows(table.rows, prefix, before.size(), after);
}

StateChange StateChange::between(const InstrumentState &before, const InstrumentState &after)
{
    StateChange change;
    for (std::size_t i = 0; i < before.texts.size(); ++i)
        if (before.texts[i] != after.texts[i])
            change.texts.emplace(i, std::make_pair(before.texts[i], after.texts[i]));
    change.holesBefore = before.holes;
    change.holesAfter = after.holes;
    change.optionsBefore = before.options;
    change.optionsAfter = after.options;
    change.airBefore = before.air;
    change.airAfter = after.air;
    change.fitBefore = before.fit;
    change.fitAfter = after.fit;
    change.playerBefore = before.player;
    change.playerAfter = after.player;
    change.unreadBefore = before.unread;
    change.unreadAfter = after.unread;
    change.ventsBefore = before.vents;
    change.ventsAfter = after.vents;
    if (before.tuning != after.tuning || before.customRows != after.customRows)
        change.tuning = TableChange::between(
            before.tuning, before.customRows, after.tuning, after.customRows);
    return change;
}

void StateChange::apply(InstrumentState &state, bool after) const
{
    for (const auto &[i, pair] : texts)
        state.texts[i] = after ? pair.second : pair.first;
    state.holes = after ? holesAfter : holesBefore;
    state.options = after ? optionsAfter : optionsBefore;
    state.air = after ? airAfter : airBefore;
    state.fit = after ? fitAfter : fitBefore;
    state.player = after ? playerAfter : playerBefore;
    state.unread = after ? unreadAfter : unreadBefore;
    state.vents = after ? ventsAfter : ventsBefore;
    // The fields above are simply overwritten, but the table is spliced and so depends on what
    // `state` holds now.
    if (tuning && after)
        tuning->applyAfter(state.tuning, state.customRows);
    else if (tuning)
        tuning->applyBefore(state.tuning, state.customRows);
}

void StateChange::followedBy(const StateChange &next, const InstrumentState &current)
{
    // Two splices may touch different rows, so they are not combined directly: both outer tables
    // are rebuilt from the middle one and compared afresh.
    if (tuning || next.tuning) {
        InstrumentState first = current, last = current;
        applyBefore(first);
        next.applyAfter(last);
        tuning = TableChange::between(first.tuning, first.customRows, last.tuning, last.customRows);
    }
    for (const auto &[i, pair] : next.texts) {
        // A text already changed keeps its oldest value and takes the newest: "a" to "ab", then
        // "ab" to "abc", becomes "a" to "abc".
        const auto [it, inserted] = texts.emplace(i, pair);
        if (!inserted)
            it->second.second = pair.second;
    }
    holesAfter = next.holesAfter;
    optionsAfter = next.optionsAfter;
    airAfter = next.airAfter;
    fitAfter = next.fitAfter;
    playerAfter = next.playerAfter;
    unreadAfter = next.unreadAfter;
    ventsAfter = next.ventsAfter;
}

bool StateChange::empty() const
{
    // Merging can leave an entry whose two sides are equal again, so having entries does not mean
    // a difference.
    for (const auto &[i, pair] : texts)
        if (pair.first != pair.second)
            return false;
    const bool sameTable = !tuning
        || (tuning->headBefore == tuning->headAfter && tuning->customBefore == tuning->customAfter
            && tuning->before == tuning->after);
    return holesBefore == holesAfter && optionsBefore == optionsAfter && airBefore == airAfter
        && fitBefore == fitAfter && playerBefore == playerAfter && unreadBefore == unreadAfter
        && ventsBefore == ventsAfter && sameTable;
}

std::size_t StateChange::storedRows() const
{
    return tuning ? tuning->before.size() + tuning->after.size() : 0;
}

EditCommand::EditCommand(
    Apply apply, Current current, StateChange change, const StepName &name, StepKind kind, int run)
    : QUndoCommand(name.text)
    , m_apply(std::move(apply))
    , m_current(std::move(current))
    , m_change(std::move(change))
    , m_kind(kind)
    , m_run(run)
    , m_field(name.text)
    , m_again(name.again)
{
}

void EditCommand::retranslate()
{
    // Only the shown text changes; m_field, which merging compares, stays as constructed.
    if (m_again)
        setText(m_again());
}

void EditCommand::undo()
{
    m_apply(m_change, false);
}

void EditCommand::redo()
{
    // QUndoStack calls this on push, so the change is made there and not by the constructor.
    m_apply(m_change, true);
}

bool EditCommand::mergeWith(const QUndoCommand *other)
{
    // Qt offers only commands with the same id, and never merges id -1, so StepKind::Other stays
    // separate.
    const auto *next = static_cast<const EditCommand *>(other);
    if (next->m_run != m_run || next->m_field != m_field)
        return false;
    // The next step is already made: the instrument between the two is the current one with
    // the next step taken back, needed (and copied) only to join two changes of the table.
    if (m_change.tuning || next->m_change.tuning) {
        InstrumentState between = m_current();
        next->m_change.applyBefore(between);
        m_change.followedBy(next->m_change, between);
    } else {
        // Without a table change followedBy never reads the state, so the current one will do
        // uncopied.
        m_change.followedBy(next->m_change, m_current());
    }
    setObsolete(m_change.empty()); // typed and deleted again: no step at all
    return true;
}

} // namespace ovrin
