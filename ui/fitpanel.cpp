#include "ui/fitpanel.h"

#include "analysis/figures.h"
#include "model/fault.h"
#include "model/number.h"
#include "ui/document.h"
#include "ui/messages.h"
#include "ui/widgets.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ovrin {

namespace {

QString centsText(double cents)
{
    return QString::fromStdString(signedCents(cents));
}

} // namespace

FitPanel::FitPanel(InstrumentDocument &document, InstrumentAnalysis &analysis, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_analysis(analysis)
{
    QHBoxLayout *fitRow = createFitRow();
    QHBoxLayout *progressRow = createProgressRow();
    QGridLayout *bounds = createBounds();
    QHBoxLayout *lockedRow = createLockedRow();
    m_report = new QLabel(this);
    m_report->setObjectName("report");
    m_report->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(fitRow);
    layout->addLayout(progressRow);
    layout->addLayout(bounds);
    layout->addLayout(lockedRow);
    layout->addWidget(m_report);

    connectSettings();
    connectWork();
    m_texts.adopt(this);
}

// The groups to fit and the fit's buttons.
QHBoxLayout *FitPanel::createFitRow()
{
    auto *fitRow = new QHBoxLayout;
    const char *groupNames[] = { QT_TR_NOOP("положения"), QT_TR_NOOP("диаметры"),
        QT_TR_NOOP("длина"), QT_TR_NOOP("трость"), QT_TR_NOOP("канал") };
    const char *groupIds[] = { "positions", "diameters", "length", "reed", "bore" };
    fitRow->addWidget(new QLabel(QT_TR_NOOP("Подгонять:"), this));
    for (int i = 0; i < groupCount; ++i) {
        m_groups[i] = new QCheckBox(QString::fromUtf8(groupNames[i]), this);
        m_groups[i]->setObjectName(groupIds[i]);
        fitRow->addWidget(m_groups[i]);
    }
    m_groups[0]->setChecked(true);
    m_fit = new QPushButton(QT_TR_NOOP("Подогнать"), this);
    m_fit->setObjectName("fit");
    m_continue = new QPushButton(QT_TR_NOOP("Продолжить"), this);
    m_continue->setObjectName("continueFit");
    m_continue->hide();
    m_cancel = new QPushButton(QT_TR_NOOP("Отмена"), this);
    m_cancel->setObjectName("cancelFit");
    m_cancel->hide();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("progress");
    // Wide enough for its longest text, which a narrow window would otherwise cut.
    m_progress->setMinimumWidth(
        fontMetrics().horizontalAdvance(tr("вычислений: 100000, худшее отклонение 99999.9 ц"))
        + 32);
    m_progress->hide();
    fitRow->addWidget(m_fit);
    fitRow->addWidget(m_continue);
    fitRow->addStretch();
    return fitRow;
}

QHBoxLayout *FitPanel::createProgressRow()
{
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_cancel);
    return progressRow;
}

// The bounds of the fit with their defaults, and a maker's own, two to a line so that the
// window can be narrow.
QGridLayout *FitPanel::createBounds()
{
    auto *boundsGrid = new QGridLayout;
    int placed = 0;
    const auto addBound = [&](const QString &label, QWidget *box) {
        const int row = placed / 2, column = 2 * (placed % 2);
        boundsGrid->addWidget(new QLabel(label, this), row, column);
        boundsGrid->addWidget(box, row, column + 1);
        ++placed;
    };
    // Each bound takes a decimal comma, says its range, and refuses a figure outside it in the
    // report, keeping the one before.
    const auto figureBox = [this] {
        auto *box = new FigureBox(this);
        box->setKeyboardTracking(true); // stored as typed, merged into one step
        connect(box, &FigureBox::refused, this, [this](const QString &why) {
            m_report->setEnabled(true);
            m_report->setText(why);
        });
        return box;
    };
    const FitBounds defaults;
    const struct
    {
        const char *label, *name;
        double value, low, high;
    } bounds[] = {
        { QT_TR_NOOP("сегмент не короче, мм:"), "minSegment", defaults.minSegment, 0.1, 100 },
        { QT_TR_NOOP("отверстие от, мм:"), "minHole", defaults.minHole, 0.1, 50 },
        { QT_TR_NOOP("трость до, мм:"), "maxReed", defaults.maxReed, 0, 1000 },
        { QT_TR_NOOP("L[10] до ×:"), "maxLengthFactor", defaults.maxLengthFactor, 1, 10 },
        { QT_TR_NOOP("канал ±, мм:"), "boreTolerance", defaults.boreTolerance,
            boreToleranceRange.low, boreToleranceRange.high },
        { QT_TR_NOOP("конус до, °:"), "taperMax", defaults.taperMax, taperRange.low,
            taperRange.high },
    };
    for (int i = 0; i < boundCount; ++i) {
        m_bounds[i] = figureBox();
        m_bounds[i]->setObjectName(bounds[i].name);
        m_bounds[i]->setRange(bounds[i].low, bounds[i].high);
        m_bounds[i]->setDecimals(1);
        m_bounds[i]->setValue(bounds[i].value);
        addBound(QString::fromUtf8(bounds[i].label), m_bounds[i]);
    }
    // A maker's own bounds: the largest hole (0: the bore's diameter), the spacing of the
    // fingers from and to (0: no limit), and the holes already drilled.
    const std::tuple<const char *, const char *, double> makers[]
        = { { QT_TR_NOOP("отверстие до, мм (0 — канал):"), "maxHole", holeRange.high },
              { QT_TR_NOOP("между отверстиями от, мм:"), "minSpacing", segmentRange.high },
              { QT_TR_NOOP("до:"), "maxSpacing", spacingRange.high } };
    for (int i = 0; i < 3; ++i) {
        const auto &[label, name, high] = makers[i];
        m_maker[i] = figureBox();
        m_maker[i]->setObjectName(name);
        m_maker[i]->setRange(0, high);
        m_maker[i]->setDecimals(1);
        if (i == 1) { // the evaluations first, so that the spacing's two share a line
            m_evaluations = new QSpinBox(this);
            m_evaluations->setObjectName("maxEvaluations");
            m_evaluations->setRange(10, 100000);
            m_evaluations->setValue(FitSettings().maxEvaluations);
            addBound(QT_TR_NOOP("вычислений до:"), m_evaluations);
        }
        addBound(QString::fromUtf8(label), m_maker[i]);
    }
    showRanges();
    m_drills = new QLineEdit(this);
    m_drills->setObjectName("drills");
    m_drills->setPlaceholderText(QT_TR_NOOP("любые"));
    m_drills->setToolTip(
        QT_TR_NOOP("Свёрла мастера: шаг (0.5 — каждые полмиллиметра) или список диаметров "
                   "через пробел (3 3.5 4 4.2 5). Каждый подобранный диаметр будет одним из "
                   "них"));
    addBound(QT_TR_NOOP("свёрла, мм:"), m_drills);
    boundsGrid->setColumnStretch(4, 1);
    return boundsGrid;
}

// The holes already drilled.
QHBoxLayout *FitPanel::createLockedRow()
{
    auto *makerRow = new QHBoxLayout;
    m_maker[2]->setSpecialValueText(QT_TR_NOOP("нет")); // 0: the fingers' reach is not limited
    makerRow->addWidget(new QLabel(QT_TR_NOOP("закреплены:"), this));
    for (int k = 0; k < 10; ++k) {
        m_locked[k] = new QCheckBox(QString::number(k), this);
        m_locked[k]->setObjectName(QString("locked%1").arg(k));
        m_locked[k]->setToolTip(
            QT_TR_NOOP("Отверстие уже просверлено: его место и диаметр не меняются"));
        makerRow->addWidget(m_locked[k]);
    }
    makerRow->addStretch();
    return makerRow;
}

// The settings are the instrument's: saved with it, undone, and loaded from its file.
void FitPanel::connectSettings()
{
    load(stored());
    for (QCheckBox *box : m_groups) {
        connect(box, &QCheckBox::toggled, this, [this, box] { chosen(box); });
        m_settings.push_back(box);
    }
    for (QCheckBox *box : m_locked) {
        connect(box, &QCheckBox::toggled, this, [this, box] { chosen(box); });
        m_settings.push_back(box);
    }
    for (QDoubleSpinBox *box : m_bounds) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, box] { chosen(box); });
        m_settings.push_back(box);
    }
    for (QDoubleSpinBox *box : m_maker) {
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, box] { chosen(box); });
        m_settings.push_back(box);
    }
    connect(m_evaluations, &QSpinBox::valueChanged, this, [this] { chosen(m_evaluations); });
    m_settings.push_back(m_evaluations);
    connect(m_drills, &QLineEdit::editingFinished, this, [this] { chosen(m_drills); });
    m_settings.push_back(m_drills);
}

void FitPanel::connectWork()
{
    connect(m_fit, &QPushButton::clicked, this, [this] { start(); });
    connect(&m_document, &InstrumentDocument::fitSettingsChanged, this, [this] { load(stored()); });
    connect(m_continue, &QPushButton::clicked, this, [this] { start(); }); // from where it stopped
    // A report is about the instrument it was made for: once that changes, by an edit, undo
    // or a file, it is greyed.
    connect(&m_document, &InstrumentDocument::changed, this, &FitPanel::greyStaleReport);
    // Only a hole the instrument has can be locked (a change of the table signals `changed` too).
    connect(&m_document, &InstrumentDocument::changed, this, &FitPanel::showExistingHoles);
    showExistingHoles();
    connect(m_cancel, &QPushButton::clicked, this, &FitPanel::stop);
}

void FitPanel::showRanges()
{
    for (QDoubleSpinBox *box : m_bounds)
        box->setToolTip(tr("Пределы: %1").arg(static_cast<FigureBox *>(box)->rangeText()));
    for (QDoubleSpinBox *box : m_maker)
        box->setToolTip(tr("Пределы: %1").arg(static_cast<FigureBox *>(box)->rangeText()));
}

void FitPanel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_texts.retranslate();
        showRanges();
    }
    QWidget::changeEvent(event);
}

FitPanel::~FitPanel()
{
    // No late answer reaches a panel whose members are gone: the analysis drops an answer
    // whose receiver has gone.
    stop();
}

void FitPanel::stop()
{
    m_job.cancel();
}

void FitPanel::greyStaleReport()
{
    if (!m_fitting && m_reportRevision >= 0 && m_document.revision() != m_reportRevision)
        m_report->setEnabled(false);
}

void FitPanel::showExistingHoles()
{
    // Each box is named as a maker counts the hole: 1..n from the top, the holes that exist.
    const std::array<bool, offsets::holes> exists = m_document.state().existingHoles();
    for (std::size_t k = 0; k < exists.size(); ++k) {
        m_locked[k]->setVisible(exists[k]);
        if (exists[k])
            m_locked[k]->setText(QString::number(makerHole(m_document.state(), int(k))));
    }
}

void FitPanel::setFitting(bool fitting)
{
    m_fitting = fitting;
    m_document.setLocked(fitting);
    m_fit->setEnabled(!fitting);
    for (QWidget *control : m_settings) // the fit's settings stay those it runs with
        control->setEnabled(!fitting);
    if (fitting)
        m_continue->hide();
    m_report->setEnabled(true);
    m_reportRevision = -1;
    m_progress->setVisible(fitting);
    // The focus that Cancel held goes back to the fit's button, never on to a bound's box,
    // where the next keystroke would change the bound.
    if (!fitting && m_cancel->hasFocus())
        m_fit->setFocus();
    m_cancel->setVisible(fitting);
    emit fittingChanged(fitting);
}

FitSettings FitPanel::panelDefaults()
{
    FitSettings settings;
    settings.groups.positions = true;
    return settings;
}

FitSettings FitPanel::stored() const
{
    return m_document.state().fit.value_or(panelDefaults());
}

void FitPanel::load(const FitSettings &settings)
{
    m_loading = true;
    const bool groups[] = { settings.groups.positions, settings.groups.diameters,
        settings.groups.length, settings.groups.reed, settings.groups.bore };
    for (int i = 0; i < groupCount; ++i)
        m_groups[i]->setChecked(groups[i]);
    const double bounds[] = { settings.bounds.minSegment, settings.bounds.minHole,
        settings.bounds.maxReed, settings.bounds.maxLengthFactor, settings.bounds.boreTolerance,
        settings.bounds.taperMax };
    for (int i = 0; i < boundCount; ++i)
        showExactly(m_bounds[i], bounds[i], 1);
    showExactly(m_maker[0], settings.bounds.maxHole, 1);
    showExactly(m_maker[1], settings.bounds.minSpacing, 1);
    showExactly(m_maker[2], settings.bounds.maxSpacing, 1);
    for (int k = 0; k < 10; ++k)
        m_locked[k]->setChecked(settings.bounds.locked[std::size_t(k)]);
    m_evaluations->setValue(settings.maxEvaluations);
    m_drills->setText(QString::fromStdString(drillsText(settings.drills)));
    m_drills->setStyleSheet({});
    m_loading = false;
}

void FitPanel::chosen(QObject *control)
{
    if (m_loading)
        return;
    // Only the figure of the control the user changed: the others stay as stored, unrounded.
    FitSettings settings = stored();
    bool *groups[] = { &settings.groups.positions, &settings.groups.diameters,
        &settings.groups.length, &settings.groups.reed, &settings.groups.bore };
    double *bounds[] = { &settings.bounds.minSegment, &settings.bounds.minHole,
        &settings.bounds.maxReed, &settings.bounds.maxLengthFactor, &settings.bounds.boreTolerance,
        &settings.bounds.taperMax };
    double *maker[]
        = { &settings.bounds.maxHole, &settings.bounds.minSpacing, &settings.bounds.maxSpacing };
    for (int i = 0; i < groupCount; ++i)
        if (control == m_groups[i])
            *groups[i] = m_groups[i]->isChecked();
    for (int i = 0; i < boundCount; ++i)
        if (control == m_bounds[i])
            *bounds[i] = m_bounds[i]->value();
    for (int i = 0; i < 3; ++i)
        if (control == m_maker[i])
            *maker[i] = m_maker[i]->value();
    for (int k = 0; k < 10; ++k)
        if (control == m_locked[k])
            settings.bounds.locked[std::size_t(k)] = m_locked[k]->isChecked();
    if (control == m_evaluations)
        settings.maxEvaluations = m_evaluations->value();
    if (control == m_drills) {
        // A decimal comma typed is a point; a text that is no drills stays, marked, unsaved.
        std::string reason;
        Drills drills;
        if (!parseDrills(m_drills->text().replace(',', '.').toStdString(), drills, reason)) {
            m_drills->setStyleSheet("background: #ffaaaa");
            m_drills->setToolTip(QString::fromStdString(reason));
            return;
        }
        m_drills->setStyleSheet({});
        settings.drills = drills;
    }
    // The panel's defaults are no choice of the user's: nothing for the file.
    if (!m_document.state().fit && settings == panelDefaults())
        return;
    m_document.setFitSettings(settings);
}

void FitPanel::start(bool bringInside)
{
    const InstrumentState &instrument = m_document.state();
    FitSettings settings = stored();
    settings.bringInside = bringInside;
    m_table = instrument.table();
    m_revision = m_document.revision();
    m_progress->setRange(0, settings.maxEvaluations);
    m_progress->setValue(0);
    m_progress->setFormat("%v");
    setFitting(true);
    m_cancel->setFocus(); // not into a bound's box, where a key would change it
    m_report->setText(tr("Подгонка…"));
    // Progress comes from the fit's thread: handed to this one, never touched there.
    QPointer<FitPanel> self(this);
    auto progress = [self](const FitProgress &p) {
        QMetaObject::invokeMethod(
            self,
            [self, p] {
                if (!self || !self->m_fitting)
                    return;
                self->m_progress->setValue(p.evaluations);
                self->m_progress->setFormat(
                    tr("вычислений: %1, худшее отклонение %2 ц")
                        .arg(p.evaluations)
                        .arg(QString::fromStdString(formatFixed1(p.worst))));
            },
            Qt::QueuedConnection);
    };
    m_job = m_analysis.run<FitOutcome>(
        this,
        [settings, progress](const InstrumentState &state, const analysis::CancelToken &token) {
            FitOutcome outcome;
            try {
                // The holes that exist bound the fit, also one that the window shows as
                // absent while a row of the table uses it.
                outcome.result = analysis::fit(state, settings, progress, token.flag());
            } catch (const FloatFault &e) {
                outcome.error = std::string(e.what()) + ".";
            } catch (const FitError &e) {
                outcome.refusal = e;
            }
            return outcome;
        },
        [this](FitOutcome outcome, JobEnd end) { finished(outcome, end); });
}

// The rows still off their targets, and what holds them there.
QString FitPanel::rowsOffText(const FitResult &r) const
{
    QString report;
    QStringList off;
    bool allClosedOff = false;
    for (const auto &[row, cents] : r.rowsOff) {
        const TuningRow &offRow = m_table.rows[std::size_t(row)];
        // Rows named by their target: «D4 (ccccccccco)».
        off << tr("%1 (%2) %3 ц")
                   .arg(QString::fromStdString(offRow.target),
                       QString::fromStdString(
                           fingeringWithResonance(offRow.fingering, offRow.resonance)),
                       centsText(cents));
        allClosedOff = allClosedOff || offRow.fingering.find('o') == std::string::npos;
    }
    report += tr(" Цель не достигнута: ") + off.join(", ") + ".";
    // The note with every hole closed hangs on the overall length and the reed alone.
    if (allClosedOff && !stored().groups.length && !stored().groups.reed)
        report += tr(" Ноту со всеми закрытыми отверстиями двигают только «длина» и «трость».");
    // What holds the design back: the fields standing at their bounds.
    if (!r.atBounds.empty()) {
        QStringList held;
        for (const BoundViolation &v : r.atBounds)
            held << boundReachedText(v);
        report += tr(" Упирается в границы: ") + held.join(", ") + ".";
    }
    // Holes the maker locked that hold the rows off.
    for (const auto &[hole, rows] : r.lockedHolding) {
        QStringList held;
        for (const int row : rows)
            held << QString::fromStdString(
                fingeringWithResonance(m_table.rows[std::size_t(row)].fingering,
                    m_table.rows[std::size_t(row)].resonance));
        report += tr(" Закреплённое отверстие %1 держит %2.")
                      .arg(makerHole(m_document.state(), hole))
                      .arg(held.join(", "));
    }
    return report;
}

void FitPanel::finished(const FitOutcome &outcome, JobEnd end)
{
    setFitting(false);
    if (!outcome.error.empty()) {
        m_report->setText(tr("Подгонка невозможна: инструмент в нынешнем виде не считается."));
        m_document.prompts().showBox(QMessageBox::Critical, QString::fromStdString(outcome.error));
        return;
    }
    if (outcome.refusal && outcome.refusal->kind() == FitError::Kind::OutOfBounds) {
        const QString text = fitRefusalText(*outcome.refusal);
        if (m_document.prompts().confirm(
                text + tr("\n\nВвести в границы и подогнать?"), tr("Ввести в границы"))) {
            start(true);
            return;
        }
        m_report->setText(tr("Подгонка не начата: ") + text);
        return;
    }
    if (outcome.refusal) {
        m_report->setText(fitRefusalText(*outcome.refusal));
        return;
    }
    const FitResult &r = outcome.result;
    if (r.cancelled) {
        m_report->setText(tr("Подгонка отменена; инструмент не изменён."));
        return;
    }
    if (!end.current) {
        m_report->setText(tr("Инструмент изменился во время подгонки; её результат отброшен."));
        return;
    }
    QString report = tr("До: худшее %1 ц, СКО %2 ц. После: худшее %3 ц, СКО %4 ц (вычислений: %5).")
                         .arg(QString::fromStdString(formatFixed1(r.before.worst)),
                             QString::fromStdString(formatFixed1(r.before.rms)),
                             QString::fromStdString(formatFixed1(r.after.worst)),
                             QString::fromStdString(formatFixed1(r.after.rms)))
                         .arg(r.evaluations);
    // Why the search ended.
    const bool limit = r.stop == FitStop::EvaluationLimit;
    report += r.stop == FitStop::TargetsReached ? tr(" Все цели достигнуты.")
        : r.stop == FitStop::Rounding
        ? tr(" Ближе не позволяют сотые доли миллиметра, которыми записаны размеры.")
        : r.stop == FitStop::Drills ? tr(" Ближе не позволяют свёрла.")
        : limit                     ? tr(" Достигнут предел вычислений (%1): «Продолжить» продолжит с этого места.")
                      .arg(r.evaluations)
                : tr(" Дальше не улучшается.");
    m_continue->setVisible(limit && !r.worse);
    if (r.continuous)
        report += tr(" Без свёрл было бы: худшее %1 ц, СКО %2 ц.")
                      .arg(QString::fromStdString(formatFixed1(r.continuous->worst)),
                          QString::fromStdString(formatFixed1(r.continuous->rms)));
    if (!r.rowsOff.empty())
        report += rowsOffText(r);
    // The joints the bore's fit moved most.
    QStringList bore;
    for (std::size_t i = 0; i < r.boreMoves.size() && i < 3; ++i)
        bore << QString("%1 %2%3")
                    .arg(QString::fromStdString(fieldName(offsets::diameter(r.boreMoves[i].first))))
                    .arg(r.boreMoves[i].second > 0 ? "+" : "")
                    .arg(QString::fromStdString(formatFixed2(r.boreMoves[i].second)));
    if (!bore.isEmpty())
        report += tr(" Канал: %1 мм.").arg(bore.join(", "));
    if (r.broughtInside)
        report = tr("Начало введено в границы. ") + report;
    if (r.worse) {
        report += tr(" Это хуже начала: инструмент не изменён.");
        m_report->setText(report);
        return;
    }
    m_report->setText(report);
    m_document.applyFit(r.changes, m_revision);
    m_reportRevision = m_document.revision();
}

} // namespace ovrin
