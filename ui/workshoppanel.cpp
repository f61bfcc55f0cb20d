/*
 * Shows how far small changes to the instrument's holes and lower end would shift each note, and
 * runs two jobs on the instrument: a calibration to measured notes and a list of finishing steps.
 * SensitivityModel lays the analysis's figures out as table cells, and WorkshopPanel holds the
 * buttons, the table and the report. start() snapshots the revision and the table and launches a
 * job, finished() sorts its outcome, and the report methods word it. A calibration that explains
 * the measurements is handed to the document at once, while finishing steps wait for the apply
 * button.
 */
#include "ui/workshoppanel.h"

#include "analysis/figures.h"
#include "model/fault.h"
#include "model/number.h"
#include "ui/document.h"
#include "ui/messages.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include <cmath>

namespace ovrin {

namespace {

QString cents(double value)
{
    return QString::fromStdString(signedCents(value));
}

// A written millimetre figure as a maker reads it: "6.5", "6.0", "4.25".
QString millimetres(double value)
{
    // At most one trailing zero is dropped: 6.0 is "6.00" at first and then "6.0", so a whole
    // figure still shows a decimal.
    const std::string two = formatFixed2(value);
    return QString::fromStdString(two.back() == '0' ? formatFixed1(value) : two);
}

// Effects in cents: the larger, the stronger the colour; raising blue, lowering red.
QColor effectColour(double value)
{
    // The colour saturates at 20 cents: 5 cents give size 0.25 and fade 225, 20 or more give fade
    // 135. Zero takes the blue branch with fade 255, which is plain white.
    const double size = std::min(1.0, std::fabs(value) / 20);
    const int fade = int(255 - 120 * size);
    return value >= 0 ? QColor(fade, fade, 255) : QColor(255, fade, fade);
}

} // namespace

SensitivityModel::SensitivityModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Both arguments must list the same rows in the same order: a row's heading is read from m_table,
// its figures from m_rows. The full model reset is needed because the number of columns may change
// along with the rows.
void SensitivityModel::setRows(const TuningTable &table, std::vector<RowSensitivity> rows)
{
    beginResetModel();
    m_table = table;
    m_rows = std::move(rows);
    m_holes.clear();
    // The first computed row decides the columns. value() indexes the other computed rows by them,
    // so each of those must list at least as many holes, in the same order. With no computed row
    // the table has no columns.
    for (const RowSensitivity &row : m_rows)
        if (row.computed) {
            for (const HoleEffect &effect : row.holes)
                m_holes.push_back(effect.hole);
            break;
        }
    // Cleared before the reset ends, so that views rereading the cells get the effect colours
    // again and not the grey text.
    m_pending = false;
    endResetModel();
}

// Keeps the figures and changes only their look: the cells are announced as changed so that the
// views ask for their colours and tooltips again.
void SensitivityModel::setPending(bool pending)
{
    if (pending == m_pending)
        return;
    m_pending = pending;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int SensitivityModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

// Two columns for each hole and a last one for the shortened end: six holes give 13 columns, 0 to
// 12.
int SensitivityModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || m_holes.empty() ? 0 : int(2 * m_holes.size() + 1);
}

// The caller must have checked row and column, as nothing is checked here. With six holes, column
// 12 is the shortening; column 5 belongs to the hole at index 2 and, being odd, holds its shift in
// position. An uncomputed row has no value in any column.
std::optional<double> SensitivityModel::value(int row, int column) const
{
    const RowSensitivity &r = m_rows[std::size_t(row)];
    if (!r.computed)
        return std::nullopt;
    if (column == 2 * int(m_holes.size()))
        return r.perShortening;
    const HoleEffect &effect = r.holes[std::size_t(column / 2)];
    return column % 2 == 0 ? effect.perDiameter : effect.perPosition;
}

QVariant SensitivityModel::data(const QModelIndex &index, int role) const
{
    // This check also covers value() below, which indexes its vectors directly.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const std::optional<double> v = value(index.row(), index.column());
    if (role == Qt::DisplayRole)
        return v ? cents(*v) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // While pending, this role falls through to the empty result at the end, so a stale figure
    // loses its colour and the next test greys its text.
    if (role == Qt::BackgroundRole && v && !m_pending)
        return QBrush(effectColour(*v));
    if (role == Qt::ForegroundRole && m_pending)
        return QBrush(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    if (role == Qt::ToolTipRole) {
        if (m_pending)
            return tr("пересчитывается");
        const int holes = int(m_holes.size());
        if (index.column() == 2 * holes)
            return tr("Центы, на которые сдвигается нота, если укоротить низ на 1 мм");
        // The columns hold the holes that exist, in order: a maker's numbers 1..n.
        const int number = index.column() / 2 + 1;
        return index.column() % 2 == 0
            ? tr("Центы, на которые сдвигается нота, если рассверлить отверстие %1 на 0.1 мм")
                  .arg(number)
            : tr("Центы, на которые сдвигается нота, если сдвинуть отверстие %1 на 1 мм "
                 "к низу (общая длина та же)")
                  .arg(number);
    }
    return {};
}

QVariant SensitivityModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // The bound is that of m_table, since the heading is read from there and not from m_rows.
    if (orientation == Qt::Vertical)
        return section >= 0 && std::size_t(section) < m_table.rows.size() ? QString::fromStdString(
                   fingeringWithResonance(m_table.rows[std::size_t(section)].fingering,
                       m_table.rows[std::size_t(section)].resonance))
                                                                          : QVariant();
    const int holes = int(m_holes.size());
    // The shortening column comes after the pairs and is told apart first. Section 3 of a six-hole
    // table is then number 2 and odd, so it reads "x2 +1".
    if (section == 2 * holes)
        return tr("низ −1");
    if (section < 0 || section > 2 * holes)
        return {};
    const int number = section / 2 + 1; // the holes that exist, 1..n from the top
    return section % 2 == 0 ? QString("d%1 +0.1").arg(number) : QString("x%1 +1").arg(number);
}

// The captions are given untranslated, only marked by QT_TR_NOOP, and m_texts adopts the panel
// last, when the widgets and their tooltips exist. changeEvent() has m_texts translate them again.
WorkshopPanel::WorkshopPanel(
    InstrumentDocument &document, InstrumentAnalysis &analysis, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_showSensitivity(new QPushButton(QT_TR_NOOP("Чувствительность"), this))
    , m_calibrate(new QPushButton(QT_TR_NOOP("Калибровать"), this))
    , m_speed(new QCheckBox(QT_TR_NOOP("и скорость звука"), this))
    , m_finish(new QPushButton(QT_TR_NOOP("Доводка"), this))
    , m_apply(new QPushButton(QT_TR_NOOP("Применить шаги"), this))
    , m_report(new QLabel(this))
    , m_view(new QTableView(this))
    , m_model(new SensitivityModel(this))
    , m_analysis(analysis)
{
    nameWidgets();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(new QLabel(QT_TR_NOOP("Мастерская:"), this));
    buttons->addWidget(m_showSensitivity);
    buttons->addWidget(m_calibrate);
    buttons->addWidget(m_speed);
    buttons->addWidget(m_finish);
    buttons->addWidget(m_apply);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(m_view);
    layout->addWidget(m_report);

    connectWork();
    connectFigures();
    m_texts.adopt(this);
}

void WorkshopPanel::nameWidgets()
{
    m_showSensitivity->setObjectName("showSensitivity");
    m_showSensitivity->setCheckable(true);
    m_showSensitivity->setToolTip(
        QT_TR_NOOP("На сколько центов сдвигается каждая нота, если рассверлить "
                   "отверстие на 0.1 мм, сдвинуть его на 1 мм или укоротить низ"));
    m_calibrate->setObjectName("calibrate");
    m_calibrate->setToolTip(
        QT_TR_NOOP("Подобрать длину трости (и скорость звука) так, чтобы модель "
                   "звучала, как замеры готового инструмента"));
    m_speed->setObjectName("calibrateSpeed");
    m_finish->setObjectName("finish");
    m_finish->setToolTip(
        QT_TR_NOOP("Шаги, которые приводят ноты к целям: отверстия только "
                   "рассверливаются, низ только укорачивается, отверстия не сдвигаются"));
    m_apply->setObjectName("applySteps");
    m_apply->hide();
    m_report->setObjectName("workshopReport");
    m_report->setWordWrap(true);
    m_report->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_view->setObjectName("sensitivity");
    m_view->setModel(m_model);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_view->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_view->hide();
}

// The buttons start the bench's work; the steps found are for their instrument alone.
void WorkshopPanel::connectWork()
{
    // The analysis is told that the figure is wanted before it is asked to compute it. Hiding the
    // table withdraws the wish and leaves the model's rows in place.
    connect(m_showSensitivity, &QPushButton::toggled, this, [this](bool shown) {
        m_view->setVisible(shown);
        m_analysis.want(InstrumentAnalysis::Figure::Sensitivity, shown);
        if (shown)
            recompute();
    });
    connect(m_calibrate, &QPushButton::clicked, this, [this] { start(true); });
    connect(m_finish, &QPushButton::clicked, this, [this] { start(false); });
    connect(m_apply, &QPushButton::clicked, this, &WorkshopPanel::applySteps);
    // Steps are for the instrument they were found for.
    connect(&m_document, &InstrumentDocument::changed, this, [this] {
        // At another revision the steps can no longer be offered, and their report is greyed
        // rather than erased. A negative m_stepsRevision leaves the report enabled, as there are
        // no steps it could belong to.
        if (m_document.revision() != m_stepsRevision) {
            m_apply->hide();
            if (m_stepsRevision >= 0)
                m_report->setEnabled(false);
        }
    });
}

// The sensitivity as the analysis computes it.
void WorkshopPanel::connectFigures()
{
    using Figure = InstrumentAnalysis::Figure;
    connect(&m_analysis, &InstrumentAnalysis::figurePending, this, [this](Figure figure) {
        if (figure == Figure::Sensitivity)
            m_model->setPending(true);
    });
    // The table is taken from the analysis together with the figures, not from the document, so
    // that headings and cells belong to the same computation.
    connect(&m_analysis, &InstrumentAnalysis::figureReady, this, [this](Figure figure) {
        if (figure == Figure::Sensitivity)
            m_model->setRows(m_analysis.table(figure), m_analysis.sensitivity());
    });
    // The instrument does not compute: the figures shown are not its own.
    connect(&m_analysis, &InstrumentAnalysis::figureFailed, this, [this](Figure figure) {
        if (figure == Figure::Sensitivity)
            m_model->setPending(true);
    });
}

void WorkshopPanel::changeEvent(QEvent *event)
{
    // The report is rebuilt from the result kept in m_reportAgain, without running the job again.
    if (event->type() == QEvent::LanguageChange) {
        m_texts.retranslate();
        if (m_reportAgain)
            m_report->setText(m_reportAgain());
        // The table's words; its figures stay.
        emit m_model->headerDataChanged(Qt::Horizontal, 0, m_model->columnCount({}) - 1);
        emit m_model->headerDataChanged(Qt::Vertical, 0, m_model->rowCount({}) - 1);
    }
    QWidget::changeEvent(event);
}

// The job's closing callback holds this panel, so the job is cancelled before the members go.
// m_analysis is only referenced and must outlive the panel.
WorkshopPanel::~WorkshopPanel()
{
    stop();
    m_analysis.want(InstrumentAnalysis::Figure::Sensitivity, false);
}

// Restores the wish that hideEvent() withdrew: the button stays checked while the panel is hidden,
// so it still tells whether the table is on show.
void WorkshopPanel::showEvent(QShowEvent *event)
{
    m_analysis.want(InstrumentAnalysis::Figure::Sensitivity, m_showSensitivity->isChecked());
    QWidget::showEvent(event);
}

void WorkshopPanel::hideEvent(QHideEvent *event)
{
    m_analysis.want(InstrumentAnalysis::Figure::Sensitivity, false);
    QWidget::hideEvent(event);
}

void WorkshopPanel::stop()
{
    m_job.cancel();
}

// `row` indexes m_table, the copy taken by start(), and must lie within it. Results name their
// rows by number, so they have to be read against that copy and not the document's present table.
QString WorkshopPanel::rowName(int row) const
{
    const TuningRow &r = m_table.rows[std::size_t(row)];
    const QString fingering
        = QString::fromStdString(fingeringWithResonance(r.fingering, r.resonance));
    return r.target.empty() ? fingering
                            : QString("%1 (%2)").arg(QString::fromStdString(r.target), fingering);
}

void WorkshopPanel::recompute()
{
    m_analysis.recompute(InstrumentAnalysis::Figure::Sensitivity);
}

// A running job outranks the caller: the buttons stay off until it ends, even when `workable` is
// true. The sensitivity button is not among them.
void WorkshopPanel::setWorkable(bool workable)
{
    for (QWidget *w : std::initializer_list<QWidget *> { m_calibrate, m_speed, m_finish, m_apply })
        w->setEnabled(workable && !m_working);
}

// Locks the document for as long as the job runs. m_working is set first, so that a setWorkable()
// call made from here on already keeps the buttons off.
void WorkshopPanel::setWorking(bool working)
{
    m_working = working;
    m_document.setLocked(working);
    for (QWidget *w : std::initializer_list<QWidget *> { m_calibrate, m_speed, m_finish, m_apply })
        w->setEnabled(!working);
    if (working) {
        // The old report's closure names rows through m_table, which start() has just replaced, so
        // it must not be run by a language change during the job.
        m_reportAgain = nullptr;
        m_report->setText(tr("Считается…"));
    }
    emit workingChanged(working);
}

// Revision, table and kind of job are fixed before the job begins; finished() and the report
// methods rely on them when the result arrives.
void WorkshopPanel::start(bool calibrating)
{
    const InstrumentState &state = m_document.state();
    m_revision = m_document.revision();
    m_table = state.table();
    m_calibrating = calibrating;
    m_apply->hide();
    setWorking(true);
    // The check box is read here and passed by value, so the work itself touches no widget. Only
    // the closing callback uses the panel.
    m_job = m_analysis.run<WorkshopOutcome>(
        this,
        [speed = m_speed->isChecked(), calibrating](
            const InstrumentState &instrument, const analysis::CancelToken &token) {
            WorkshopOutcome outcome;
            try {
                if (calibrating)
                    outcome.calibration = analysis::calibrate(instrument, speed, {}, token.flag());
                else
                    outcome.finishing = analysis::finish(instrument, {}, token.flag());
            } catch (const FloatFault &e) {
                // The added full stop also keeps the text from being empty, which finished()
                // relies on to recognise a fault.
                outcome.fault = std::string(e.what()) + ".";
            } catch (const FitError &e) {
                outcome.refusal = e;
            }
            return outcome;
        },
        [this](WorkshopOutcome outcome, JobEnd end) { finished(outcome, end); });
}

// The order of the tests matters: a fault or a refusal leaves no result to read, so both are
// handled before the result is dereferenced. They are reported even if the job was cancelled or
// the instrument has changed meanwhile.
void WorkshopPanel::finished(const WorkshopOutcome &outcome, JobEnd end)
{
    m_reportAgain = nullptr;
    // Unlocks the document before reportCalibration() may write the fit into it.
    setWorking(false);
    // Undoes the greying that a change of the document may have left on the previous report.
    m_report->setEnabled(true);
    if (!outcome.fault.empty()) {
        m_report->setText(tr("Инструмент в нынешнем виде не считается: ")
            + QString::fromStdString(outcome.fault));
        return;
    }
    if (outcome.refusal) {
        const TuningTable &table = m_document.state().tuning;
        const bool earlier = std::any_of(table.rows.begin(), table.rows.end(),
            [&](const TuningRow &row) { return !row.measured.empty(); });
        // Only a calibration refused for lack of targets gets its own wording: it depends on
        // whether some row still carries a measurement, which is then of an earlier round. Other
        // refusals use the common text.
        m_report->setText(!m_calibrating || outcome.refusal->kind() != FitError::Kind::NoTargets
                ? fitRefusalText(*outcome.refusal)
                : earlier
                ? tr("Нечего калибровать: замеры — прошлого круга, до последних шагов доводки. "
                     "Замерьте ноты готового инструмента (круг %1).")
                      .arg(table.round)
                : tr("Нечего калибровать: ни у одной строки нет замера (столбец «Замер, "
                     "Гц»)."));
        return;
    }
    if (end.cancelled) {
        m_report->setText(tr("Отменено; инструмент не изменён."));
        return;
    }
    if (!end.current) {
        m_report->setText(tr("Инструмент изменился; результат отброшен."));
        return;
    }
    // With no fault and no refusal, the job has filled exactly one of the two results, the one
    // start() asked for.
    if (outcome.calibration)
        reportCalibration(*outcome.calibration);
    else
        reportFinishing(*outcome.finishing);
}

// `before` must be the instrument as it was before the fit, because the left side of each arrow is
// read from it. The residuals' rows are named through m_table.
QString WorkshopPanel::calibrationText(const Calibration &c, const InstrumentState &before) const
{
    QStringList lines;
    for (const auto &[offset, text] : c.fit.changes)
        lines << QString("%1: %2 → %3")
                     .arg(offset == offsets::reedLength ? tr("Трость, мм")
                                                        : tr("Скорость звука, м/с"),
                         QString::fromStdString(before.text(offset)), QString::fromStdString(text));
    QStringList rows;
    for (const auto &[row, deviation] : c.residuals)
        rows << tr("%1 %2 ц").arg(rowName(row), cents(deviation));
    const QString report = tr("Калибровка. ") + lines.join("; ") + tr(".\nМодель от замеров: ")
        + rows.join(", ") + ".";
    // Notes no reed length explains (of another octave, another fingering) are no calibration.
    if (!c.explains())
        return report
            + tr("\nЗамеры не объясняются: СКО %1 ц%2. Они этого инструмента и каждый в своей "
                 "октаве? Инструмент не изменён.")
                  .arg(QString::fromStdString(formatFixed1(c.rms())),
                      c.atBound ? tr(", калибровка упёрлась в границу") : QString());
    return report;
}

void WorkshopPanel::reportCalibration(const Calibration &c)
{
    // The report is made again in the language chosen later, of the instrument as it was.
    const InstrumentState before = m_document.state();
    // The closure keeps its own copies of the result and the instrument. Read from the document
    // after applyFit(), the old value would already be the new one.
    m_reportAgain = [this, c, before] { return calibrationText(c, before); };
    m_report->setText(m_reportAgain());
    // A fit that does not explain the measurements is reported but never applied. The
    // undertaking's name is passed as a function, so it is worded in the language in force when it
    // is called.
    if (c.explains())
        m_document.applyFit(
            c.fit.changes, m_revision, std::function<QString()>([] { return tr("Калибровка"); }));
}

// Builds one line per step, then the remarks on holes left alone and on notes out of reach. Rows
// are named through m_table, holes and their diameters through `state`.
QString WorkshopPanel::finishingText(const Finishing &f, const InstrumentState &state) const
{
    QStringList lines;
    int n = 0;
    for (const FinishStep &step : f.steps) {
        // A change under 0.005 mm would vanish in two decimals: from 6.5 to 6.502 would read as
        // 6.5 → 6.5. Such a step is worded as leaving the size alone, with the whole size that
        // would overshoot. It still takes a number, so the list has no gaps.
        if (step.wholeTo && std::fabs(step.to - step.from) < 0.005) {
            QStringList past;
            for (const auto &[row, value] : step.pastTarget)
                past << tr("%1 до %2 ц").arg(rowName(row), cents(value));
            lines << QString("%1. %2").arg(++n).arg(
                tr("%1: оставить %2 мм — %3 мм увели бы за цель %4, а меньшего "
                   "шага нет")
                    .arg(step.kind == FinishStep::Kind::Shorten ? tr("Низ")
                                                                : holeWhere(state, step.hole),
                        millimetres(step.from), millimetres(*step.wholeTo), past.join(", ")));
            continue;
        }
        QString line = step.kind == FinishStep::Kind::Shorten
            ? tr("Укоротить низ на %1 мм").arg(millimetres(step.from - step.to))
            : tr("%1: рассверлить %2 → %3 мм")
                  .arg(holeWhere(state, step.hole), millimetres(step.from), millimetres(step.to));
        QStringList moves;
        // Shifts under half a cent are left out of the line; the step itself is still listed.
        for (const auto &[row, value] : step.moves)
            if (std::fabs(value) >= 0.5)
                moves << tr("%1 %2 ц").arg(rowName(row), cents(value));
        if (!moves.isEmpty())
            line += " — " + moves.join(", ");
        // Here the step is a real one but stops short of the size in wholeTo, which would carry
        // the listed notes past their targets.
        if (step.wholeTo) {
            QStringList past;
            for (const auto &[row, value] : step.pastTarget)
                past << tr("%1 до %2 ц").arg(rowName(row), cents(value));
            line += tr(" (до цели: шаг до %1 мм увёл бы за цель %2)")
                        .arg(millimetres(*step.wholeTo), past.join(", "));
        }
        lines << QString("%1. %2").arg(++n).arg(line);
    }
    // Must be tested before the remarks are added, since the next line is always appended and the
    // list would never be empty.
    if (lines.isEmpty())
        lines << tr("Делать нечего.");
    lines << tr("Шаги, которые не сдвигают ни одну ноту на %1 ц, не предлагаются.")
                 .arg(QString::fromStdString(formatFixed1(minStepCents)));
    for (const int k : f.keptHoles)
        lines << tr("%1 оставлено как есть (%2 мм): ни одно сверло не в его границах.")
                     .arg(holeWhere(state, k))
                     .arg(millimetres(parseNumber(state.text(offsets::holeDiameter(k)))));
    for (const Unreachable &u : f.unreachable)
        lines << tr("Не достичь: %1 %2 ц — %3")
                     .arg(rowName(u.row), cents(u.cents),
                         u.reason == Unreachable::Reason::Sharp
                             ? tr("звучит выше цели, а отверстие не уменьшить и низ не удлинить")
                             : tr("звучит ниже цели, а рассверливать и укорачивать дальше в "
                                  "границах и свёрлах некуда"));
    return lines.join("\n");
}

// Unlike a calibration, this leaves the document untouched: the changes are stored with the
// revision the job started from, and applySteps() hands both over when the user asks.
void WorkshopPanel::reportFinishing(const Finishing &f)
{
    const InstrumentState state = m_document.state();
    m_reportAgain = [this, f, state] { return finishingText(f, state); };
    m_report->setText(m_reportAgain());
    m_steps = f.fit.changes;
    m_stepsRevision = m_revision;
    // Steps that make the fit worse are still reported but cannot be applied from here.
    m_apply->setVisible(!f.steps.empty() && !f.fit.worse);
}

void WorkshopPanel::applySteps()
{
    // If the document declines, the button and the stored steps stay as they are. On success the
    // new revision is recorded, so that the change handler does not take the instrument with these
    // steps applied for a different one.
    if (m_document.applySteps(
            m_steps, m_stepsRevision, std::function<QString()>([] { return tr("Доводка"); }))) {
        m_apply->hide();
        m_stepsRevision = m_document.revision();
    }
}

} // namespace ovrin
