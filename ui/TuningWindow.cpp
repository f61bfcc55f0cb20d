#include "ui/TuningWindow.h"

#include "model/fault.h"
#include "plot/notes.h"
#include "ui/Unit1.h"
#include "ui/messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QPointer>

#include <cmath>

namespace ovrin {

namespace {

// Deviations in cents: in tune, near, off. Light backgrounds keep the text readable.
QColor deviationColour(double cents)
{
    const double size = std::fabs(cents);
    if (size <= 5)
        return QColor(200, 240, 200);
    if (size <= 15)
        return QColor(255, 240, 170);
    return QColor(255, 200, 200);
}

const QColor invalidColour(255, 170, 170);

QString centsText(const std::optional<double> &cents)
{
    if (!cents)
        return {};
    const std::string text = formatFixed1(*cents);
    return QString::fromStdString(*cents > 0 && text != "0.0" ? "+" + text : text);
}

QTableWidgetItem *readOnly(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

TuningWindow::TuningWindow(TForm1 &form)
    : QWidget(&form, Qt::Tool)
    , m_form(form)
    , m_a4(new QDoubleSpinBox(this))
    , m_register(new QComboBox(this))
    , m_table(new QTableWidget(0, Columns, this))
{
    setWindowTitle("Строй");
    setObjectName("TuningWindow");
    m_a4->setObjectName("a4");
    m_a4->setRange(300, 600);
    m_a4->setDecimals(1);
    m_a4->setSuffix(" Гц");
    m_register->setObjectName("register");
    m_register->addItems({ "дуодецима", "октава" });
    m_table->setObjectName("table");
    m_table->setHorizontalHeaderLabels(
        { "Аппликатура", "Цель", "Вес", "F1, Гц", "Нота", "Откл., ц", "F2, Гц", "Регистр, ц" });
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_table->setToolTip("Аппликатура: o открыто, c закрыто, x нет отверстия; цель: нота (A4, "
                        "F#4, Bb3) или частота в Гц");

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel("A4:", this));
    top->addWidget(m_a4);
    top->addSpacing(12);
    top->addWidget(new QLabel("Регистр:", this));
    top->addWidget(m_register);
    top->addStretch();
    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *text, const char *name,
                      const std::function<void(std::vector<TuningRow> &, int &)> &edit) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, edit] { editRows(edit); });
        buttons->addWidget(b);
    };
    button("Добавить", "add", [this](std::vector<TuningRow> &rows, int &current) {
        const TuningRow row { fingeringText(m_form.currentFingering()), "", 1 };
        current = current < 0 ? int(rows.size()) : current + 1;
        rows.insert(rows.begin() + current, row);
    });
    button("Удалить", "remove", [](std::vector<TuningRow> &rows, int &current) {
        if (current < 0)
            return;
        rows.erase(rows.begin() + current);
        current = std::min(current, int(rows.size()) - 1);
    });
    button("Вверх", "up", [](std::vector<TuningRow> &rows, int &current) {
        if (current <= 0)
            return;
        std::swap(rows[std::size_t(current)], rows[std::size_t(current - 1)]);
        --current;
    });
    button("Вниз", "down", [](std::vector<TuningRow> &rows, int &current) {
        if (current < 0 || current + 1 >= int(rows.size()))
            return;
        std::swap(rows[std::size_t(current)], rows[std::size_t(current + 1)]);
        ++current;
    });
    buttons->addStretch();

    auto *fitRow = new QHBoxLayout;
    const char *groupNames[] = { "положения", "диаметры", "длина", "трость" };
    const char *groupIds[] = { "positions", "diameters", "length", "reed" };
    fitRow->addWidget(new QLabel("Подгонять:", this));
    for (int i = 0; i < 4; ++i) {
        m_groups[i] = new QCheckBox(QString::fromUtf8(groupNames[i]), this);
        m_groups[i]->setObjectName(groupIds[i]);
        fitRow->addWidget(m_groups[i]);
    }
    m_groups[0]->setChecked(true);
    m_fit = new QPushButton("Подогнать", this);
    m_fit->setObjectName("fit");
    m_cancelFit = new QPushButton("Отмена", this);
    m_cancelFit->setObjectName("cancelFit");
    m_cancelFit->hide();
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("progress");
    m_progress->hide();
    fitRow->addWidget(m_fit);
    fitRow->addWidget(m_progress, 1);
    fitRow->addWidget(m_cancelFit);
    fitRow->addStretch();
    // The bounds of the fit, with their defaults.
    auto *boundsRow = new QHBoxLayout;
    const FitBounds defaults;
    const struct
    {
        const char *label, *name;
        double value, low, high;
    } bounds[] = {
        { "сегмент не короче, мм:", "minSegment", defaults.minSegment, 0.1, 100 },
        { "отверстие от, мм:", "minHole", defaults.minHole, 0.1, 50 },
        { "трость до, мм:", "maxReed", defaults.maxReed, 0, 1000 },
        { "L[10] до ×:", "maxLengthFactor", defaults.maxLengthFactor, 1, 10 },
    };
    for (int i = 0; i < 4; ++i) {
        boundsRow->addWidget(new QLabel(QString::fromUtf8(bounds[i].label), this));
        m_bounds[i] = new QDoubleSpinBox(this);
        m_bounds[i]->setObjectName(bounds[i].name);
        m_bounds[i]->setRange(bounds[i].low, bounds[i].high);
        m_bounds[i]->setDecimals(1);
        m_bounds[i]->setValue(bounds[i].value);
        boundsRow->addWidget(m_bounds[i]);
    }
    boundsRow->addStretch();
    m_report = new QLabel(this);
    m_report->setObjectName("report");
    m_report->setWordWrap(true);
    connect(m_fit, &QPushButton::clicked, this, &TuningWindow::startFit);
    connect(m_cancelFit, &QPushButton::clicked, this, [this] {
        if (m_stopFit)
            m_stopFit->store(true);
    });
    connect(&m_fitWatcher, &QFutureWatcher<FitOutcome>::finished, this, &TuningWindow::fitFinished);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    layout->addLayout(fitRow);
    layout->addLayout(boundsRow);
    layout->addWidget(m_report);
    resize(640, 24 * (fontMetrics().height() + 6));

    connect(m_a4, &QDoubleSpinBox::valueChanged, this, &TuningWindow::referenceChanged);
    connect(m_register, &QComboBox::currentIndexChanged, this, &TuningWindow::referenceChanged);
    connect(m_table, &QTableWidget::cellChanged, this, &TuningWindow::cellEdited);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &TuningWindow::rowSelected);
    connect(&m_form, &TForm1::recomputed, this, [this] {
        if (isVisible())
            recompute();
    });
    connect(&m_form, &TForm1::tuningChanged, this, [this] {
        if (isVisible())
            reload();
    });
    connect(&m_watcher, &QFutureWatcher<std::vector<RowResult>>::finished, this, [this] {
        if (m_watchedGeneration == m_generation)
            showResults(m_watcher.result());
    });
}

TuningWindow::~TuningWindow()
{
    // No late answer, and no edit committed as the window closes, reaches a window whose
    // members are gone.
    m_watcher.disconnect(this);
    m_fitWatcher.disconnect(this);
    m_table->disconnect(this);
    cancel();
    if (m_stopFit)
        m_stopFit->store(true);
    m_watcher.waitForFinished();
    m_fitWatcher.waitForFinished();
}

void TuningWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    reload();
}

void TuningWindow::closeEvent(QCloseEvent *event)
{
    cancel(); // closing stops the work, a fit included
    if (m_stopFit)
        m_stopFit->store(true);
    QWidget::closeEvent(event);
}

void TuningWindow::startFit()
{
    FitSettings settings;
    settings.groups = { m_groups[0]->isChecked(), m_groups[1]->isChecked(),
        m_groups[2]->isChecked(), m_groups[3]->isChecked() };
    settings.bounds = { m_bounds[0]->value(), m_bounds[1]->value(), m_bounds[2]->value(),
        m_bounds[3]->value() };
    m_fitTable = m_form.tuning();
    m_fitting = true;
    m_stopFit = std::make_shared<std::atomic<bool>>(false);
    m_form.setEditingBlocked(true);
    for (QWidget *w : std::initializer_list<QWidget *> { m_table, m_fit, m_a4, m_register })
        w->setEnabled(false);
    m_progress->setRange(0, settings.maxEvaluations);
    m_progress->setValue(0);
    m_progress->setFormat("%v");
    m_progress->show();
    m_cancelFit->show();
    m_report->setText("Подгонка…");
    // Progress comes from the fit's thread: handed to this one, never touched there.
    QPointer<TuningWindow> self(this);
    auto progress = [self](const FitProgress &p) {
        QMetaObject::invokeMethod(
            self,
            [self, p] {
                if (!self || !self->m_fitting)
                    return;
                self->m_progress->setValue(p.evaluations);
                self->m_progress->setFormat(
                    QString("%1 вычислений, худшее отклонение %2 ц")
                        .arg(p.evaluations)
                        .arg(QString::fromStdString(formatFixed1(p.worst))));
            },
            Qt::QueuedConnection);
    };
    m_fitWatcher.setFuture(
        QtConcurrent::run([instrument = m_form.instrumentCopy(), table = m_fitTable, settings,
                              options = m_form.modelOptions(), stop = m_stopFit, progress] {
            FitOutcome outcome;
            try {
                outcome.result = fit(instrument, table, settings, options, progress, stop.get());
            } catch (const FloatFault &e) {
                outcome.error = std::string(e.what()) + ".";
            } catch (const FitError &e) {
                outcome.refusal = e;
            }
            return outcome;
        }));
}

void TuningWindow::fitFinished()
{
    const FitOutcome outcome = m_fitWatcher.result();
    m_fitting = false;
    m_form.setEditingBlocked(false);
    for (QWidget *w : std::initializer_list<QWidget *> { m_table, m_fit, m_a4, m_register })
        w->setEnabled(true);
    m_progress->hide();
    m_cancelFit->hide();
    if (!outcome.error.empty()) {
        m_report->setText("Подгонка невозможна: инструмент в нынешнем виде не считается.");
        m_form.showBox(QMessageBox::Critical, QString::fromStdString(outcome.error));
        return;
    }
    if (outcome.refusal) {
        m_report->setText(fitRefusalText(*outcome.refusal));
        return;
    }
    const FitResult &r = outcome.result;
    if (r.cancelled) {
        m_report->setText("Подгонка отменена; инструмент не изменён.");
        return;
    }
    QString report
        = QString("До: худшее %1 ц, СКО %2 ц. После: худшее %3 ц, СКО %4 ц (%5 вычислений).")
              .arg(QString::fromStdString(formatFixed1(r.before.worst)),
                  QString::fromStdString(formatFixed1(r.before.rms)),
                  QString::fromStdString(formatFixed1(r.after.worst)),
                  QString::fromStdString(formatFixed1(r.after.rms)))
              .arg(r.evaluations);
    if (!r.rowsOff.empty()) {
        QStringList off;
        for (const auto &[row, cents] : r.rowsOff)
            off << QString("%1 %2 ц").arg(
                QString::fromStdString(m_fitTable.rows[std::size_t(row)].fingering),
                centsText(cents));
        report += " Цель не достигнута: " + off.join(", ") + ".";
    }
    m_report->setText(report);
    m_form.applyFit(r.changes);
}

void TuningWindow::cancel()
{
    ++m_generation;
    if (m_cancel)
        m_cancel->store(true);
}

void TuningWindow::reload()
{
    m_shown = m_form.tuning();
    m_updating = true;
    {
        const QSignalBlocker a4(m_a4), reg(m_register);
        m_a4->setValue(m_shown.a4);
        m_register->setCurrentIndex(m_shown.octave ? 1 : 0);
    }
    const int selected = m_table->currentRow();
    m_table->setRowCount(int(m_shown.rows.size()));
    for (int i = 0; i < int(m_shown.rows.size()); ++i) {
        const TuningRow &row = m_shown.rows[std::size_t(i)];
        // Items are kept and only their texts change: an edit's own item may be the one
        // whose change brought us here.
        const QString texts[] = { QString::fromStdString(row.fingering),
            QString::fromStdString(row.target), QString::number(row.weight) };
        for (int column = Fingering; column <= Weight; ++column) {
            if (QTableWidgetItem *item = m_table->item(i, column))
                item->setText(texts[column]);
            else
                m_table->setItem(i, column, new QTableWidgetItem(texts[column]));
        }
        for (int column = F1; column < Columns; ++column)
            if (!m_table->item(i, column))
                m_table->setItem(i, column, readOnly(QString()));
    }
    if (selected >= 0 && selected < m_table->rowCount())
        m_table->selectRow(selected);
    m_updating = false;
    recompute();
}

void TuningWindow::markPending()
{
    m_pending = true;
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < m_table->rowCount(); ++i)
        for (int column = F1; column < Columns; ++column)
            if (QTableWidgetItem *item = m_table->item(i, column)) {
                item->setForeground(grey);
                item->setToolTip("пересчитывается");
            }
}

void TuningWindow::recompute()
{
    cancel();
    const int generation = m_generation;
    m_updating = true;
    markPending();
    m_updating = false;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_watchedGeneration = generation;
    m_watcher.setFuture(QtConcurrent::run(
        [instrument = m_form.instrumentCopy(), table = m_shown, options = m_form.modelOptions(),
            stop = m_cancel] { return computeTable(instrument, table, options, 2, stop.get()); }));
}

void TuningWindow::showResults(const std::vector<RowResult> &results)
{
    m_updating = true;
    const QColor text = palette().color(QPalette::Text);
    for (int i = 0; i < m_table->rowCount() && i < int(results.size()); ++i) {
        const RowResult &r = results[std::size_t(i)];
        auto set = [&](int column, const QString &value, const QColor &background = {}) {
            QTableWidgetItem *item = m_table->item(i, column);
            item->setText(value);
            item->setForeground(text);
            item->setToolTip(QString());
            item->setBackground(background.isValid() ? QBrush(background) : QBrush());
        };
        // The editable cells change only when their mark does: a change while the user types
        // in one would reset the editor to the cell's old text.
        auto mark = [&](int column, const QString &reason) {
            QTableWidgetItem *item = m_table->item(i, column);
            const QBrush background = reason.isEmpty() ? QBrush() : QBrush(invalidColour);
            if (item->background() != background)
                item->setBackground(background);
            if (item->toolTip() != reason)
                item->setToolTip(reason);
        };
        const QString reason = tableProblemText(r.invalid);
        mark(Fingering, r.invalid.inFingering() ? reason : QString());
        mark(Target, r.invalid && !r.invalid.inFingering() ? reason : QString());
        if (r.invalid) {
            for (int c = F1; c < Columns; ++c)
                set(c, QString());
            continue;
        }
        if (!r.fault.empty()) {
            set(F1, QString::fromStdString(r.fault) + ".");
            for (int c = Note; c < Columns; ++c)
                set(c, QString());
            continue;
        }
        set(F1, QString::fromStdString(formatFixed2(r.F[0])));
        set(Note, r.F[0] > 0 ? QString::fromStdString(F_to_note(r.F[0])) : QString());
        set(Deviation, centsText(r.deviation),
            r.deviation ? deviationColour(*r.deviation) : QColor());
        set(F2, QString::fromStdString(formatFixed2(r.F[1])));
        set(Register, centsText(r.registerDeviation),
            r.registerDeviation ? deviationColour(*r.registerDeviation) : QColor());
    }
    m_pending = false;
    markCurrentFingering();
    m_updating = false;
}

// The row of the main window's fingering: "▶" in its header and its figures in bold. The
// editable cells keep their font, so that no change reaches a cell while the user types in it.
void TuningWindow::markCurrentFingering()
{
    const std::string current = fingeringText(m_form.currentFingering());
    for (int i = 0; i < m_table->rowCount() && i < int(m_shown.rows.size()); ++i) {
        const bool here = m_shown.rows[std::size_t(i)].fingering == current;
        const QString header = here ? "▶" : QString::number(i + 1);
        if (!m_table->verticalHeaderItem(i) || m_table->verticalHeaderItem(i)->text() != header)
            m_table->setVerticalHeaderItem(i, new QTableWidgetItem(header));
        for (int column = F1; column < Columns; ++column)
            if (QTableWidgetItem *item = m_table->item(i, column);
                item && item->font().bold() != here) {
                QFont font = item->font();
                font.setBold(here);
                item->setFont(font);
            }
    }
}

void TuningWindow::cellEdited(int row, int column)
{
    if (m_updating || row < 0 || row >= int(m_shown.rows.size()))
        return;
    TuningTable table = m_shown;
    TuningRow &edited = table.rows[std::size_t(row)];
    const QString text = m_table->item(row, column)->text().trimmed();
    if (column == Fingering)
        edited.fingering = text.toStdString();
    else if (column == Target)
        edited.target = text.toStdString();
    else if (column == Weight) {
        bool ok = false;
        const double weight = QString(text).replace(',', '.').toDouble(&ok);
        if (!ok || weight < 0 || !std::isfinite(weight)) {
            m_updating = true;
            m_table->item(row, column)->setText(QString::number(edited.weight));
            m_updating = false;
            return;
        }
        edited.weight = weight;
    } else {
        return;
    }
    m_form.setTuning(table, true);
}

void TuningWindow::rowSelected()
{
    if (m_updating)
        return;
    const int row = m_table->currentRow();
    if (row < 0 || row >= int(m_shown.rows.size()))
        return;
    TableProblem problem;
    if (const std::optional<ovrin::Fingering> fingering
        = parseFingering(m_shown.rows[std::size_t(row)].fingering, problem))
        m_form.selectFingering(*fingering);
}

void TuningWindow::editRows(const std::function<void(std::vector<TuningRow> &, int &)> &edit)
{
    TuningTable table = m_shown;
    int current = m_table->currentRow();
    edit(table.rows, current);
    m_updating = true; // the selection moves with the row, without choosing its fingering
    m_form.setTuning(table, true);
    if (current >= 0 && current < m_table->rowCount())
        m_table->selectRow(current);
    m_updating = false;
}

void TuningWindow::referenceChanged()
{
    if (m_updating)
        return;
    TuningTable table = m_shown;
    table.a4 = m_a4->value();
    table.octave = m_register->currentIndex() == 1;
    m_form.setTuning(table, m_form.customTuningRows());
}

} // namespace ovrin
