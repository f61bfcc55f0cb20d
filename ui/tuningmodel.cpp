/*
 * Shows a table of tuning rows in Qt views and turns a user's cell edits into proposed tables.
 * Three inputs, the table, the computed results and the played notes, are stored side by side and
 * matched by row number alone, so a results list may be shorter than the table and is checked for
 * length before each read. An edit travels in a circle: setData works on a copy and emits it, and
 * the stored table changes only when setTable is called with a new one. Every setter stores its
 * state first and signals afterwards, because views answer a signal by calling data() again.
 * Signals for editable cells are kept narrow, while the computed columns are signalled as whole
 * blocks.
 */
#include "ui/tuningmodel.h"

#include "model/number.h"
#include "plot/notes.h"
#include "ui/messages.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QPalette>

#include <cmath>
#include <tuple>

namespace ovrin {

// The sign is dropped, so flat and sharp get the same colour, and both limits belong to the better
// band: 5 and -5 are green, 5.1 and -15 are yellow, 15.1 is red.
QColor deviationColour(double cents)
{
    const double size = std::fabs(cents);
    if (size <= 5)
        return QColor(200, 240, 200);
    if (size <= 15)
        return QColor(255, 240, 170);
    return QColor(255, 200, 200);
}

namespace {

const QColor invalidColour(255, 170, 170);

QString centsText(const std::optional<double> &cents)
{
    // No value gives an empty string, so the cell stays blank instead of showing a zero deviation.
    if (!cents)
        return {};
    return QString::fromStdString(signedCents(*cents));
}

} // namespace

TuningModel::TuningModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// An open editor is reset to its cell's text by any change signalled over its cell, so the
// editable cells are signalled only where their text or mark has changed, one by one.
void TuningModel::editableChanged(const TuningTable &old, const std::vector<RowResult> &oldResults)
{
    // The problem text a results list puts on one cell, empty when there is none. A row has a
    // single problem, which belongs either to the fingering or to the target, so the comparison
    // picks the one cell that carries it. Rows beyond the list count as unmarked.
    auto mark = [](const std::vector<RowResult> &results, std::size_t row, int column) {
        if (row >= results.size() || !results[row].invalid)
            return std::string();
        const TableProblem &invalid = results[row].invalid;
        return (column == Fingering) == invalid.inFingering()
            ? tableProblemText(invalid).toStdString()
            : std::string();
    };
    for (std::size_t row = 0; row < m_table.rows.size(); ++row) {
        // A row that the old table did not have has nothing to compare with, so all its editable
        // cells count as changed.
        const TuningRow *was = row < old.rows.size() ? &old.rows[row] : nullptr;
        const TuningRow &now = m_table.rows[row];
        // Indexed by column below, so the order here must stay that of the enum from Fingering to
        // Resonance.
        const bool texts[]
            = { !was || was->fingering != now.fingering, !was || was->target != now.target,
                  !was || was->weight != now.weight, !was || was->resonance != now.resonance };
        for (int column = Fingering; column <= Resonance; ++column) {
            // Only the fingering and the target can carry a mark, hence the limit at Weight. The
            // mark is compared by its text, so a problem that changes from one reason to another
            // also refreshes the cell.
            const bool changed = texts[column]
                || (column < Weight
                    && mark(oldResults, row, column) != mark(m_results, row, column));
            if (changed)
                emit dataChanged(index(int(row), column), index(int(row), column));
        }
        // The measured cell: its text, its mark and its tooltip (the model's deviation).
        const bool before = row < oldResults.size(), after = row < m_results.size();
        // Equal when neither list reaches this row, or when both do and agree on the problem and
        // the deviation. A row with results on one side only counts as changed.
        const bool sameFigures = before == after
            && (!before
                || (oldResults[row].measuredInvalid == m_results[row].measuredInvalid
                    && oldResults[row].measuredDeviation == m_results[row].measuredDeviation));
        if (!was || was->measured != now.measured || !sameFigures)
            emit dataChanged(index(int(row), Measured), index(int(row), Measured));
    }
}

void TuningModel::setTable(const TuningTable &table)
{
    // The old rows are kept because editableChanged compares them with the new ones after m_table
    // has been overwritten.
    const TuningTable old = m_table;
    const int before = int(m_table.rows.size());
    const int after = int(table.rows.size());
    if (after < before) {
        // Rows are always taken off the end, whichever one the user deleted: going from 5 rows to
        // 3 announces the removal of rows 3 and 4. Rows that moved up are then seen by
        // editableChanged as changed text. The table is assigned between begin and end because
        // rowCount() reads it, and views need the count to change exactly there.
        beginRemoveRows({}, after, before - 1);
        m_table = table;
        endRemoveRows();
    } else if (after > before) {
        // Growth is likewise announced at the end: from 3 rows to 5, rows 3 and 4 are inserted.
        beginInsertRows({}, before, after - 1);
        m_table = table;
        endInsertRows();
    } else {
        m_table = table;
    }
    // The results have not changed here, so the same list stands for old and new and only
    // differences in text are signalled.
    editableChanged(old, m_results);
    figuresChanged();
}

void TuningModel::markPending()
{
    // The old results are kept and drawn greyed. A fault set earlier still shows, since figureData
    // tests it before this flag.
    m_pending = true;
    figuresChanged();
}

void TuningModel::markNotComputed(const QString &fault)
{
    // The fault must not be empty: its being non-empty is the only sign that nothing is computed.
    // The results stay in place, so the marks on the fingering, target and measured cells remain.
    m_fault = fault;
    m_pending = false;
    figuresChanged();
}

void TuningModel::setResults(std::vector<RowResult> results)
{
    m_fault.clear();
    // The new results must be in place before editableChanged runs, as it compares the old list
    // passed to it with m_results. The table is the same on both sides, so only marks and the
    // measured cell's figures can differ.
    const std::vector<RowResult> old = std::exchange(m_results, std::move(results));
    m_pending = false;
    editableChanged(m_table, old);
    figuresChanged();
}

void TuningModel::setCurrentFingering(const std::string &fingering)
{
    if (fingering == m_current)
        return;
    m_current = fingering;
    figuresChanged();
}

void TuningModel::setPlayed(std::vector<PlayedRow> rows)
{
    m_played = std::move(rows);
    m_playedPending = false;
    // Without rows there is no last row to name: rowCount() - 1 would be -1 and give an invalid
    // index.
    if (rowCount() > 0)
        emit dataChanged(index(0, Played), index(rowCount() - 1, Threshold));
}

void TuningModel::markPlayedPending()
{
    // Only the flag changes: the last notes and thresholds stay readable, in the disabled text
    // colour, until setPlayed replaces them.
    m_playedPending = true;
    if (rowCount() > 0)
        emit dataChanged(index(0, Played), index(rowCount() - 1, Threshold));
}

void TuningModel::figuresChanged()
{
    const int rows = int(m_table.rows.size());
    if (rows == 0)
        return;
    // One block from F1 to Register, which relies on these columns being neighbours in the enum.
    // The editable columns stay out of it so that an open editor is not reset.
    emit dataChanged(index(0, F1), index(rows - 1, Register));
    // The row mark is drawn in the vertical header, so a change of current or preferred row has to
    // refresh it too.
    emit headerDataChanged(Qt::Vertical, 0, rows - 1);
}

// One row is marked even when several share the fingering: the chosen one when it has it,
// else the first that has it.
bool TuningModel::isCurrent(int row) const
{
    // The range test makes any row number acceptable, including the initial preferred row -1 and
    // one left past the end after rows were removed.
    auto matches = [&](int i) {
        return i >= 0 && i < rowCount() && m_table.rows[std::size_t(i)].fingering == m_current;
    };
    if (!matches(row))
        return false;
    // With rows 1 and 3 sharing the fingering, a preferred row 3 marks row 3 alone. A preferred
    // row 0 with another fingering is ignored, and the loop below leaves the mark on row 1.
    if (matches(m_preferred))
        return row == m_preferred;
    for (int i = 0; i < row; ++i)
        if (matches(i))
            return false;
    return true;
}

void TuningModel::setPreferredRow(int row)
{
    if (row == m_preferred)
        return;
    m_preferred = row;
    figuresChanged();
}

int TuningModel::rowCount(const QModelIndex &parent) const
{
    // A table has no children: a valid parent is a cell, and it has no rows beneath it.
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int TuningModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant TuningModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    const TuningRow &text = m_table.rows[std::size_t(row)];
    // This comes first because an unread row has no usable fields for the four leading columns.
    // The later columns still go to their own functions, and measuredData blanks its cell for such
    // a row.
    if (column <= Resonance && !text.verbatim.empty())
        return verbatimData(text, column, role);
    if (column == Play)
        return playData(role);
    if (column == Played || column == Threshold)
        return playedData(row, column, role);
    if (column == Measured)
        return measuredData(text, row, role);
    // Play, Played, Threshold and Measured are already dealt with, so what is left is the typed
    // columns up to Resonance and then the computed figures.
    if (column <= Resonance)
        return rowTextData(text, row, column, role);
    return figureData(row, column, role);
}

// A row of the file that could not be read: its text, as it will be saved.
QVariant TuningModel::verbatimData(const TuningRow &text, int column, int role) const
{
    // The whole line is shown in the first cell; Target, Weight and Resonance stay blank for every
    // role.
    if (column != Fingering)
        return {};
    // The editor opens with the complete unread text, so that it can be corrected rather than
    // typed again.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return QString::fromStdString(text.verbatim);
    if (role == Qt::BackgroundRole)
        return QBrush(invalidColour);
    if (role == Qt::ToolTipRole)
        return tr("Строка файла не прочитана и сохранится как есть, пока её не "
                  "исправят или не удалят");
    return {};
}

QVariant TuningModel::playData(int role) const
{
    if (role == Qt::DisplayRole)
        return QString("▶");
    if (role == Qt::ToolTipRole)
        return tr("Послушать строку");
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

// The note the row plays with the player, and the mouth pressure it needs.
QVariant TuningModel::playedData(int row, int column, int role) const
{
    // A row beyond the list, or one not computed, is blank, which sets it apart from a computed
    // row that does not sound.
    if (std::size_t(row) >= m_played.size() || !m_played[std::size_t(row)].computed)
        return {};
    const PlayedRow &p = m_played[std::size_t(row)];
    if (role == Qt::ForegroundRole && m_playedPending)
        return QBrush(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    if (role == Qt::DisplayRole) {
        if (!(p.f1 > 0)) // no resonance: no note and no threshold
            return tr("нет");
        // The threshold is answered before hz is looked at, so a row that does not sound still
        // shows its pressure.
        if (column == Threshold)
            return QString::fromStdString(formatFixed4(p.gamma));
        if (!(p.hz > 0))
            return tr("не звучит");
        const QString hz = QString::fromStdString(formatFixed2(p.hz));
        // A sound that is no periodic note is called so, by its strongest component.
        return p.periodic ? hz
            : p.doubled   ? tr("%1 (удвоение периода)").arg(hz)
                          : tr("%1 (две частоты)").arg(hz);
    }
    if (role == Qt::ToolTipRole && column == Played) {
        // The simulated note and the linear analysis's, each with its note and its cents
        // from F1 and from the target.
        const std::optional<double> target = std::size_t(row) < m_results.size()
            ? m_results[std::size_t(row)].targetHz
            : std::nullopt;
        // Cents are 1200 times the base-2 logarithm of the frequency ratio: 441 Hz against 440 Hz
        // is about +3.9, and double the frequency is 1200.
        const auto described = [&](double f) {
            QString words = tr("%1 Гц, %2; от F1 %3 ц")
                                .arg(QString::fromStdString(formatFixed2(f)),
                                    QString::fromStdString(temperedNoteName(f, m_table)),
                                    centsText(1200 * std::log2(f / p.f1)));
            if (target)
                words += tr(", от цели %1 ц").arg(centsText(1200 * std::log2(f / *target)));
            return words;
        };
        QString tip = p.hz > 0 ? tr("Звучит: ") + described(p.hz) : tr("Не звучит");
        if (p.hz > 0 && !p.periodic)
            tip += p.doubled ? tr("\nЗвук не периодический: удвоение периода; частота — "
                                  "сильнейшей составляющей")
                             : tr("\nЗвук не периодический: две частоты, не кратные одна "
                                  "другой; частота — сильнейшей составляющей");
        // Added whether or not the simulated note sounds, so a silent row can still show the
        // frequency of the linear analysis.
        if (p.thresholdHz > 0)
            tip += tr("\nПо линейной теории, у порога: ") + described(p.thresholdHz);
        return tip;
    }
    if (role == Qt::ToolTipRole && column == Threshold)
        return tr("Наименьшее давление во рту (в долях давления, закрывающего трость), "
                  "при котором нота звучит: чем меньше, тем легче она берётся");
    return {};
}

QVariant TuningModel::measuredData(const TuningRow &text, int row, int role) const
{
    if (!text.verbatim.empty())
        return {};
    // A measurement of an earlier round of finishing is the record of the instrument before
    // its last steps: shown with its round, greyed, and calibrated no more.
    const bool earlier = !text.measured.empty() && !m_table.currentMeasurement(text);
    if (role == Qt::DisplayRole)
        return earlier
            ? tr("%1 (круг %2)").arg(QString::fromStdString(text.measured)).arg(text.measuredRound)
            : QString::fromStdString(text.measured);
    // The bare reading, without the round that the display adds: setData parses whatever the
    // editor gives back.
    if (role == Qt::EditRole)
        return QString::fromStdString(text.measured);
    if (earlier && role == Qt::ForegroundRole)
        return QBrush(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    // An earlier round is explained before any result is consulted, so its tooltip does not depend
    // on results being there and takes the place of the problem and deviation texts below.
    if (earlier && role == Qt::ToolTipRole)
        return tr("Замер круга %1, до последних шагов доводки: калибровка его не берёт. "
                  "Замерьте ноту заново (сейчас круг %2).")
            .arg(text.measuredRound)
            .arg(m_table.round);
    if (std::size_t(row) >= m_results.size())
        return {};
    const RowResult &r = m_results[std::size_t(row)];
    if (role == Qt::BackgroundRole && r.measuredInvalid)
        return QBrush(invalidColour);
    if (role == Qt::ToolTipRole) {
        // A problem with the reading outranks the model's deviation, and the general explanation
        // is used only when neither exists.
        if (r.measuredInvalid)
            return tableProblemText(r.measuredInvalid);
        if (r.measuredDeviation)
            return tr("Модель: %1 ц от замера").arg(centsText(r.measuredDeviation));
        return tr("Частота, измеренная на готовом инструменте, Гц");
    }
    return {};
}

// The fingering, the target and the weight as typed.
QVariant TuningModel::rowTextData(const TuningRow &text, int row, int column, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (column == Fingering)
            return QString::fromStdString(text.fingering);
        if (column == Target)
            return QString::fromStdString(text.target);
        if (column == Resonance)
            return QString::number(text.resonance);
        // Weight is the one column left of the four that reach this function.
        return QString::number(text.weight);
    }
    if (column == Resonance && role == Qt::ToolTipRole)
        return tr("Резонанс, на котором играется строка: 1 — первый регистр, 2 — второй "
                  "(дуодецима или октава), 3 — третий");
    // A fingering or target that is no such thing: the cell in red, the reason as its tip.
    if (column >= Weight || std::size_t(row) >= m_results.size())
        return {};
    const TableProblem &invalid = m_results[std::size_t(row)].invalid;
    // A fault in the fingering reddens the fingering cell and any other reddens the target cell,
    // never both. This is the same rule by which editableChanged decides which cell to refresh.
    const bool here = invalid && (column == Fingering) == invalid.inFingering();
    if (role == Qt::BackgroundRole && here)
        return QBrush(invalidColour);
    if (role == Qt::ToolTipRole && here)
        return tableProblemText(invalid);
    return {};
}

// F1, its note and deviation, F2 and the register: greyed while recomputed, none when the
// instrument does not compute.
QVariant TuningModel::figureData(int row, int column, int role) const
{
    // Tested before the fault and the pending flag, so the current row keeps its bold font in
    // every state.
    if (role == Qt::FontRole && isCurrent(row)) {
        QFont font;
        font.setBold(true);
        return font;
    }
    // A fault of the whole instrument replaces every row's figures: the words go in the F1 column
    // only, the other cells are blank, and each has the reason as its tooltip.
    if (!m_fault.isEmpty()) {
        if (role == Qt::DisplayRole)
            return column == F1 ? tr("не вычислено") : QString();
        if (role == Qt::ToolTipRole)
            return m_fault;
        if (role == Qt::ForegroundRole)
            return QBrush(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        return {};
    }
    // Only the colour and the tooltip are answered here. Other roles fall through, so the previous
    // figures and their background colours stay visible while new ones are awaited.
    if (m_pending) {
        if (role == Qt::ForegroundRole)
            return QBrush(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        if (role == Qt::ToolTipRole)
            return tr("пересчитывается");
    }
    if (std::size_t(row) >= m_results.size())
        return {};
    const RowResult &r = m_results[std::size_t(row)];
    // Blank, since the reason is already shown on the fingering or target cell.
    if (r.invalid)
        return {};
    if (role == Qt::DisplayRole) {
        // A fault of this row alone, unlike m_fault: its text takes the place of F1, closed with a
        // full stop, and the other figures are blank.
        if (!r.fault.empty())
            return column == F1 ? QString::fromStdString(r.fault) + "." : QString();
        switch (column) {
        case F1:
            return QString::fromStdString(formatFixed2(r.F[0]));
        case Note:
            // Written as a negated comparison so that NaN is turned away along with zero and
            // negative values.
            if (!(r.played() > 0))
                return QString();
            // The note the row plays, of its own resonance, in true cents from the table's A4
            // and temperament, as the deviation beside it (the readouts' rule splits the
            // semitone in hertz).
            return QString::fromStdString(temperedNoteName(r.played(), m_table));
        case Deviation:
            return centsText(r.deviation);
        case F2:
            return QString::fromStdString(formatFixed2(r.F[1]));
        case Register:
            return centsText(r.registerDeviation);
        default:
            return {};
        }
    }
    // A row with a fault gets no colour, and neither does a missing deviation: green is given only
    // to a value that exists.
    if (role == Qt::BackgroundRole && r.fault.empty()) {
        if (column == Deviation && r.deviation)
            return QBrush(deviationColour(*r.deviation));
        if (column == Register && r.registerDeviation)
            return QBrush(deviationColour(*r.registerDeviation));
    }
    return {};
}

void TuningModel::retranslate()
{
    // The words are looked up by tr() at each read, so asking the views to read again is enough.
    // This covers the editable cells too, so an open editor returns to its cell's text.
    emit headerDataChanged(Qt::Horizontal, 0, Columns - 1);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, Columns - 1));
}

QVariant TuningModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        // The titles follow the order of the enum, one for each column before Columns. QT_TR_NOOP
        // only marks them for translation; tr() below translates on each call, which lets a static
        // array follow a change of language.
        static const char *const titles[] = { QT_TR_NOOP("Аппликатура"), QT_TR_NOOP("Цель"),
            QT_TR_NOOP("Вес"), QT_TR_NOOP("Рег."), QT_TR_NOOP("F1, Гц"), QT_TR_NOOP("Нота"),
            QT_TR_NOOP("Откл., ц"), QT_TR_NOOP("F2, Гц"), QT_TR_NOOP("Регистр, ц"),
            QT_TR_NOOP("Замер, Гц"), QT_TR_NOOP("Звучит, Гц"), QT_TR_NOOP("Порог γ"), "▶" };
        return section >= 0 && section < Columns ? tr(titles[section]) : QVariant();
    }
    if (section < 0 || section >= rowCount())
        return {};
    // Rows are numbered from 1 for the reader, so section 0 shows as 1 unless it carries the mark.
    return isCurrent(section) ? QString("▶") : QString::number(section + 1);
}

Qt::ItemFlags TuningModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && (index.column() <= Resonance || index.column() == Measured))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TuningModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= rowCount())
        return false;
    // All changes go into this copy. A refused value returns false before anything is emitted,
    // leaving the model as it was, with an unread row still unread.
    TuningTable table = m_table;
    TuningRow &row = table.rows[std::size_t(index.row())];
    if (!row.verbatim.empty()) // edited, an unread row becomes a row of the user's own
        row = TuningRow {};
    const QString text = value.toString().trimmed();
    switch (index.column()) {
    case Fingering: // a suffix names the resonance too: "oooooooocc/2"
        // Both fields are written together, so typing a fingering also replaces the row's
        // resonance. The suffix is split off first, and latinFingering then sees the fingering
        // alone.
        std::tie(row.fingering, row.resonance) = fingeringAndResonance(text.toStdString());
        row.fingering = latinFingering(row.fingering);
        break;
    case Resonance: {
        bool ok = false;
        const int resonance = text.toInt(&ok);
        // Text that is no whole number, 0, and anything above maxResonance are refused, and the
        // cell keeps its value.
        if (!ok || resonance < 1 || resonance > maxResonance)
            return false;
        row.resonance = resonance;
        break;
    }
    case Target:
        // Any text is accepted as a target; a bad one is marked later, through the problem that
        // arrives with the results.
        row.target = text.toStdString();
        break;
    case Weight: {
        bool ok = false;
        // A decimal comma is accepted: "0,5" is read as 0.5.
        const double weight = QString(text).replace(',', '.').toDouble(&ok);
        // The upper limit is tested in negated form because NaN passes the test for less than 0
        // and would pass a plain "greater than" as well.
        if (!ok || weight < 0 || !(weight <= maxWeight))
            return false;
        row.weight = weight;
        break;
    }
    case Measured: {
        // As a tuner gives it (Hz with or without a unit, or a note and its cents), kept as
        // the frequency the row saves; what is none of these is refused, never saved.
        if (text.isEmpty() || text == "-") {
            // An empty cell or a lone dash removes the measurement and is not treated as a bad
            // reading.
            row.measured.clear();
            break;
        }
        // The table's A4 is passed along because a reading given as a note and cents is a
        // frequency only relative to a reference pitch.
        const std::optional<std::string> hz = tunerReading(text.toStdString(), m_table.a4);
        if (!hz) {
            // Returning false only tells the view that nothing was set; the signal carries the
            // reason to the user.
            emit refused(index.row(),
                tr("«%1» — не частота от 1 до 100000 Гц и не нота с центами (489, 489 Гц, "
                   "G4 −12, Соль4 −12)")
                    .arg(text));
            return false;
        }
        row.measured = *hz;
        row.measuredRound = m_table.round; // measured on the instrument as it now is
        break;
    }
    default:
        return false;
    }
    // Typing the same value again counts as success but emits nothing, so it does not become an
    // edit.
    if (table == m_table)
        return true;
    // m_table is deliberately still the old one here; the new text appears once the receiver hands
    // the table back through setTable.
    emit edited(table);
    return true;
}

} // namespace ovrin
