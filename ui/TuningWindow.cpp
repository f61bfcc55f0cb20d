#include "ui/TuningWindow.h"

#include "model/number.h"

#include "ui/fitpanel.h"
#include "ui/listening.h"
#include "ui/registerchart.h"
#include "ui/widgets.h"
#include "ui/workshoppanel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace ovrin {

namespace {

// The settings' words for its places, and the areas they dock into.
const char *placeKey = "tuningWindow/dock";

QString placeWord(TuningWindow::Place place)
{
    switch (place) {
    case TuningWindow::Place::Right:
        return "right";
    case TuningWindow::Place::Below:
        return "below";
    case TuningWindow::Place::Floating:
        break;
    }
    return "floating";
}

} // namespace

TuningWindow::TuningWindow(
    InstrumentDocument &document, InstrumentAnalysis &analysis, QMainWindow *beside)
    : QDockWidget(beside)
    , m_document(document)
    , m_analysis(analysis)
    , m_a4(new QDoubleSpinBox(this))
    , m_register(new QComboBox(this))
    , m_temperament(new QComboBox(this))
    , m_tonic(new QComboBox(this))
    , m_cents(new QLineEdit(this))
    , m_model(new TuningModel(this))
    , m_table(new SpreadsheetTable(this))
    , m_notice(new QLabel(this))
    , m_chart(new RegisterChart(this))
    , m_fit(new FitPanel(document, analysis, this))
    , m_workshop(new WorkshopPanel(document, analysis, this))
    , m_listening(beside->findChild<Listening *>())
{
    setObjectName("TuningWindow");
    setWindowTitle(tr("Строй"));
    setAllowedAreas(Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
    setFeatures(DockWidgetClosable | DockWidgetMovable | DockWidgetFloatable);
    createReferenceControls();
    createTable();
    setWidget(createBody());
    // Room for the default eleven rows above the fit's settings.
    resize(640, 34 * (fontMetrics().height() + 6));

    connectWork();
    connectEdits();
    connectFigures();
    beside->addDockWidget(Qt::RightDockWidgetArea, this);
    setPlace(savedPlace());
    m_texts.adopt(this);
}

// A4, the register, the temperament, its tonic and its own cents.
void TuningWindow::createReferenceControls()
{
    m_a4->setObjectName("a4");
    m_a4->setRange(300, 600);
    m_a4->setDecimals(1); // more while the table's A4 has more
    m_a4->setSuffix(QT_TR_NOOP(" Гц"));
    m_register->setObjectName("register");
    // The position is the meaning: index 0 stands for octave == false and index 1 for true, in
    // both reload and referenceChanged.
    m_register->addItems({ QT_TR_NOOP("дуодецима"), QT_TR_NOOP("октава") });
    m_temperament->setObjectName("temperament");
    // reload and referenceChanged cast between this index and Temperament, so an entry added or
    // moved here must be added or moved in the enum too.
    m_temperament->addItems({ QT_TR_NOOP("равномерный"), QT_TR_NOOP("чистый"),
        QT_TR_NOOP("среднетоновый (¼ комы)"), QT_TR_NOOP("Веркмейстер III"),
        QT_TR_NOOP("Кирнбергер III"), QT_TR_NOOP("Валлотти"), QT_TR_NOOP("свой") });
    m_tonic->setObjectName("tonic");
    // The index is stored directly as the table's tonic, so the items must run from 0 to 11 in
    // pitch class order.
    for (int pitch = 0; pitch < 12; ++pitch)
        m_tonic->addItem(QString::fromStdString(pitchClassName(pitch)));
    m_cents->setObjectName("cents");
    m_cents->setPlaceholderText(QT_TR_NOOP("12 чисел центов от тоники"));
    m_cents->setToolTip(
        QT_TR_NOOP("Свой строй: центы двенадцати ступеней от тоники, через пробел"));
    // reload shows the field once the table's temperament is Custom.
    m_cents->hide();
}

void TuningWindow::createTable()
{
    m_table->setObjectName("table");
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns fit the rows in view and those near them, not every row of a long table at
    // every change of its figures.
    m_table->horizontalHeader()->setResizeContentsPrecision(50);
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_notice->setObjectName("tableNotice");
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet("color: #b00000");
    m_notice->hide();
    m_table->setToolTip(
        QT_TR_NOOP("Аппликатура: o открыто, c закрыто, x нет отверстия; цель: нота (A4, "
                   "F#4, Bb3) или частота в Гц"));
}

QHBoxLayout *TuningWindow::createReferenceRow()
{
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel("A4:", this));
    top->addWidget(m_a4);
    top->addSpacing(12);
    top->addWidget(new QLabel(QT_TR_NOOP("Регистр:"), this));
    top->addWidget(m_register);
    top->addSpacing(12);
    top->addWidget(new QLabel(QT_TR_NOOP("Строй:"), this));
    top->addWidget(m_temperament);
    top->addWidget(new QLabel(QT_TR_NOOP("от"), this));
    top->addWidget(m_tonic);
    top->addWidget(m_cents, 1);
    top->addStretch();
    return top;
}

// The buttons that edit the rows, and the scale played.
QHBoxLayout *TuningWindow::createRowButtons()
{
    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *text, const char *name,
                      const std::function<void(std::vector<TuningRow> &, int &)> &edit) {
        auto *b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, [this, edit] { editRows(edit); });
        buttons->addWidget(b);
        m_rowButtons.push_back(b);
    };
    button(QT_TR_NOOP("Добавить"), "add", [this](std::vector<TuningRow> &rows, int &current) {
        const TuningRow row { fingeringText(m_document.state().fingering()), "", 1 };
        current = current < 0 ? int(rows.size()) : current + 1;
        rows.insert(rows.begin() + current, row);
    });
    // The chosen row's fingering on its second resonance, with the register vents open.
    button(QT_TR_NOOP("Второй регистр"), "secondRegister",
        [this](std::vector<TuningRow> &rows, int &current) {
            if (current < 0)
                return;
            TuningRow second { rows[std::size_t(current)].fingering, "", 1 };
            second.resonance = 2;
            const std::array<bool, offsets::holes> &vents = m_document.state().vents;
            for (std::size_t k = 0; k < vents.size() && k < second.fingering.size(); ++k)
                if (vents[k] && second.fingering[k] == 'c')
                    second.fingering[k] = 'o';
            rows.insert(rows.begin() + ++current, second);
        });
    button(QT_TR_NOOP("Удалить"), "remove", [](std::vector<TuningRow> &rows, int &current) {
        if (current < 0)
            return;
        rows.erase(rows.begin() + current);
        current = std::min(current, int(rows.size()) - 1);
    });
    button(QT_TR_NOOP("Вверх"), "up", [](std::vector<TuningRow> &rows, int &current) {
        if (current <= 0)
            return;
        std::swap(rows[std::size_t(current)], rows[std::size_t(current - 1)]);
        --current;
    });
    button(QT_TR_NOOP("Вниз"), "down", [](std::vector<TuningRow> &rows, int &current) {
        if (current < 0 || current + 1 >= int(rows.size()))
            return;
        std::swap(rows[std::size_t(current)], rows[std::size_t(current + 1)]);
        ++current;
    });
    // The rows' notes one after the other, with the instrument's player (or the default one).
    auto *scalePlay = new QPushButton(QT_TR_NOOP("Играть гамму"), this);
    scalePlay->setObjectName("playScale");
    buttons->addWidget(scalePlay);
    m_rowButtons.push_back(scalePlay);
    connect(scalePlay, &QPushButton::clicked, this, [this] {
        std::vector<ovrin::Fingering> fingerings;
        for (const TuningRow &row : m_model->table().rows) {
            TableProblem problem;
            if (const std::optional<ovrin::Fingering> f = parseFingering(row.fingering, problem))
                fingerings.push_back(*f);
        }
        if (m_listening)
            m_listening->play(fingerings);
    });
    buttons->addStretch();
    return buttons;
}

void TuningWindow::connectWork()
{
    // While a fit runs, the table it fits to stays as it is.
    const auto busy = [this](bool on) {
        for (QWidget *w : std::initializer_list<QWidget *> {
                 m_table, m_a4, m_register, m_temperament, m_tonic, m_cents })
            w->setEnabled(!on);
        for (QPushButton *b : m_rowButtons)
            b->setEnabled(!on);
    };
    connect(m_fit, &FitPanel::fittingChanged, this, [this, busy](bool fitting) {
        if (fitting)
            m_chart->keepBeforeFit();
        busy(fitting);
        m_workshop->setWorkable(!fitting);
    });
    // A calibration or a finishing works on the table as it is, and no fit starts meanwhile.
    connect(m_workshop, &WorkshopPanel::workingChanged, this, [this, busy](bool working) {
        busy(working);
        m_fit->setEnabled(!working);
    });
}

// The reference's controls and the table's cells edit the document's table; a row chosen sets
// the window's holes.
void TuningWindow::connectEdits()
{
    connect(m_a4, &QDoubleSpinBox::valueChanged, this, [this] { referenceChanged(m_a4); });
    for (QComboBox *box : { m_register, m_temperament, m_tonic })
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { referenceChanged(box); });
    connect(m_cents, &QLineEdit::editingFinished, this, [this] { referenceChanged(m_cents); });
    connect(m_model, &TuningModel::edited, this, [this](const TuningTable &table) {
        m_notice->hide();
        m_document.setTuning(table, true);
    });
    // A refused text is said under the table, where the eye is, until the next edit.
    connect(m_model, &TuningModel::refused, this, [this](int row, const QString &why) {
        m_notice->setText(tr("Строка %1: %2").arg(row + 1).arg(why));
        m_notice->show();
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TuningWindow::rowSelected);
    // «▶» plays its row.
    connect(m_table, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() != TuningModel::Play || !m_listening)
            return;
        TableProblem problem;
        if (const std::optional<ovrin::Fingering> f
            = parseFingering(m_model->table().rows[std::size_t(index.row())].fingering, problem))
            m_listening->play({ *f });
    });
}

// The analysis's figures and the document's table shown as they change.
void TuningWindow::connectFigures()
{
    showPlayerColumns();
    connect(&m_document, &InstrumentDocument::changed, this, &TuningWindow::showPlayerColumns);
    connect(&m_analysis, &InstrumentAnalysis::figurePending, this, &TuningWindow::figurePending);
    connect(&m_analysis, &InstrumentAnalysis::figureReady, this, &TuningWindow::figureReady);
    connect(&m_analysis, &InstrumentAnalysis::figureFailed, this, &TuningWindow::figureFailed);
    // Another instrument has had no fit yet.
    connect(&m_document, &InstrumentDocument::opening, m_chart, &RegisterChart::forgetBeforeFit);
    connect(&m_document, &InstrumentDocument::tuningChanged, this, [this] {
        if (isVisible())
            reload();
    });
}

// The table keeps room for eight rows whatever the reports below it need: they scroll.
QWidget *TuningWindow::createBody()
{
    auto *tableSide = new QWidget(this);
    auto *layout = new QVBoxLayout(tableSide);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(createReferenceRow());
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(m_table, 1);
    tableRow->addWidget(m_chart);
    layout->addLayout(tableRow, 1);
    layout->addWidget(m_notice);
    layout->addLayout(createRowButtons());
    // With room for its horizontal scroll bar: a narrow window scrolls its columns.
    m_table->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height()
        + 8 * m_table->verticalHeader()->defaultSectionSize() + 2 * m_table->frameWidth()
        + m_table->horizontalScrollBar()->sizeHint().height());

    auto *panels = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(panels);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_fit);
    panelLayout->addWidget(m_workshop);
    panelLayout->addStretch();
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName("panels");
    scroll->setWidget(panels);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(4 * (fontMetrics().height() + 6));

    auto *split = new QSplitter(Qt::Vertical, this);
    split->setObjectName("split");
    split->setChildrenCollapsible(false);
    split->addWidget(tableSide);
    split->addWidget(scroll);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->addWidget(split);
    // Docked beside the described area on a narrow screen, the window is narrower than its
    // controls: they scroll rather than push the main window off the screen.
    auto *whole = new QScrollArea(this);
    whole->setWidget(body);
    whole->setWidgetResizable(true);
    whole->setFrameShape(QFrame::NoFrame);
    return whole;
}

TuningWindow::Place TuningWindow::savedPlace()
{
    const QString saved = QSettings().value(placeKey).toString();
    for (Place place : { Place::Right, Place::Below })
        if (saved == placeWord(place))
            return place;
    return Place::Floating;
}

TuningWindow::Place TuningWindow::place() const
{
    if (isFloating())
        return Place::Floating;
    const auto *main = qobject_cast<const QMainWindow *>(parentWidget());
    return main->dockWidgetArea(const_cast<TuningWindow *>(this)) == Qt::BottomDockWidgetArea
        ? Place::Below
        : Place::Right;
}

void TuningWindow::setPlace(Place where)
{
    auto *main = qobject_cast<QMainWindow *>(parentWidget());
    if (where == Place::Floating) {
        if (!isFloating()) {
            setFloating(true);
            restorePlace();
        }
    } else {
        if (isFloating())
            QSettings().setValue("tuningWindow/place", geometry());
        setFloating(false);
        main->addDockWidget(
            where == Place::Below ? Qt::BottomDockWidgetArea : Qt::RightDockWidgetArea, this);
    }
    QSettings().setValue(placeKey, placeWord(where));
}

void TuningWindow::restorePlace()
{
    // Floating, where the user left it while that is wholly on a screen today, clear of the
    // main window's title and menu bar; else placed afresh beside the main window.
    const QRect saved = QSettings().value("tuningWindow/place").toRect();
    if (saved.isValid())
        setGeometry(saved);
    if (!saved.isValid() || !wellPlaced())
        placeAnew();
}

void TuningWindow::savePlace() const
{
    QSettings settings;
    settings.setValue(placeKey, placeWord(place()));
    if (isFloating())
        settings.setValue("tuningWindow/place", geometry());
}

void TuningWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_texts.retranslate();
        m_model->retranslate();
        setWindowTitle(tr("Строй"));
    }
    QDockWidget::changeEvent(event);
}

QRect TuningWindow::menuBarArea() const
{
    // The main window's title (its frame above its client area) and its menu bar.
    QWidget *main = parentWidget();
    const auto *window = qobject_cast<const QMainWindow *>(main);
    const QWidget *bar = window ? window->menuWidget() : nullptr;
    const QRect frame = main->frameGeometry();
    const int bottom
        = bar ? bar->mapToGlobal(QPoint(0, bar->height())).y() : main->mapToGlobal(QPoint()).y();
    return QRect(QPoint(frame.left(), frame.top()), QPoint(frame.right(), bottom - 1));
}

QMargins TuningWindow::frameMargins() const
{
    // Before it is first shown a window's frame is not known: the main window's is taken.
    const QWidget *framed = isVisible() ? this : parentWidget();
    // The frame is the outer rectangle with the title bar. With the frame's top at 100 and the
    // contents' top at 130, the top margin is 30.
    const QRect frame = framed->frameGeometry(), inside = framed->geometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(),
        frame.right() - inside.right(), frame.bottom() - inside.bottom());
}

bool TuningWindow::wellPlaced() const
{
    if (!isFloating())
        return true;
    const QRect frame = geometry().marginsAdded(frameMargins());
    if (frame.intersects(menuBarArea()))
        return false;
    for (const QScreen *screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(frame))
            return true;
    return false;
}

void TuningWindow::placeAnew()
{
    QWidget *main = parentWidget();
    const QMargins margins = frameMargins();
    const QScreen *screen = main->screen();
    const QRect frame = toolWindowPlace(
        size().grownBy(margins), main->frameGeometry(), menuBarArea(), screen->availableGeometry());
    setGeometry(frame.marginsRemoved(margins));
}

void TuningWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDockWidget::keyPressEvent(event);
}

TuningWindow::~TuningWindow()
{
    if (isVisible())
        savePlace();
    // No late answer, and no edit committed as the window closes, reaches a window whose
    // members are gone.
    m_analysis.disconnect(this);
    m_model->disconnect(this);
    m_analysis.want(InstrumentAnalysis::Figure::Rows, false);
    m_analysis.want(InstrumentAnalysis::Figure::Played, false);
    m_fit->stop();
    m_workshop->stop();
}

bool TuningWindow::fitting() const
{
    return m_fit->fitting();
}

void TuningWindow::showEvent(QShowEvent *event)
{
    // Shown again after the screens or the main window moved: placed afresh if it must be.
    if (!wellPlaced())
        placeAnew();
    QDockWidget::showEvent(event);
    m_analysis.want(InstrumentAnalysis::Figure::Rows, true);
    m_analysis.want(InstrumentAnalysis::Figure::Played, true);
    reload();
}

void TuningWindow::closeEvent(QCloseEvent *event)
{
    savePlace();
    // Closing stops the work, a fit included.
    m_analysis.want(InstrumentAnalysis::Figure::Rows, false);
    m_analysis.want(InstrumentAnalysis::Figure::Played, false);
    m_fit->stop();
    m_workshop->stop();
    QDockWidget::closeEvent(event);
}

void TuningWindow::hideEvent(QHideEvent *event)
{
    // The plot alone: no columns, and no figures, for rows not shown.
    m_analysis.want(InstrumentAnalysis::Figure::Rows, false);
    m_analysis.want(InstrumentAnalysis::Figure::Played, false);
    QDockWidget::hideEvent(event);
}

void TuningWindow::reload()
{
    const TuningTable table = m_document.state().table();
    // Set until the table and selection are in place, so that rowSelected doesn't choose a
    // fingering in the document because of a selection restored here.
    m_updating = true;
    {
        // The blockers live only in this inner block: the controls are silent while they are
        // filled and signal again before the model is touched.
        const QSignalBlocker a4(m_a4), reg(m_register), temperament(m_temperament), tonic(m_tonic),
            cents(m_cents);
        showExactly(m_a4, table.a4, 1);
        m_register->setCurrentIndex(table.octave ? 1 : 0);
        m_temperament->setCurrentIndex(int(table.temperament));
        m_tonic->setCurrentIndex(table.tonic);
        QStringList values;
        for (double c : table.customCents)
            values << QString::fromStdString(shortestText(c));
        m_cents->setText(values.join(' '));
        m_cents->setVisible(table.temperament == Temperament::Custom);
    }
    // The cell being worked in stays current, its column too, and an open editor stays open:
    // a table reloaded under the typing never moves the next keystroke into another cell.
    const QModelIndex current = m_table->currentIndex();
    // The current index was read beforehand because replacing the table may lose it. Afterwards
    // only its row and column numbers are used, to build a fresh index.
    m_model->setTable(table);
    // If the table has become shorter than the old row, nothing is selected again.
    if (current.row() >= 0 && current.row() < m_model->rowCount()) {
        const QModelIndex keep = m_model->index(current.row(), std::max(current.column(), 0));
        QItemSelectionModel *selection = m_table->selectionModel();
        // Setting the current index again is avoided when it already matches; then only a lost row
        // selection is restored.
        if (m_table->currentIndex() != keep)
            selection->setCurrentIndex(
                keep, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        else if (!selection->isRowSelected(keep.row()))
            selection->select(
                keep, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    m_updating = false;
    recompute();
}

void TuningWindow::showPlayerColumns()
{
    // Without a player in the document both columns are hidden, though the model still keeps them.
    const bool player = m_document.state().player.has_value();
    m_table->setColumnHidden(TuningModel::Played, !player);
    m_table->setColumnHidden(TuningModel::Threshold, !player);
}

void TuningWindow::recompute()
{
    m_workshop->recompute();
    m_analysis.recompute(InstrumentAnalysis::Figure::Rows);
    m_analysis.recompute(InstrumentAnalysis::Figure::Played);
}

void TuningWindow::figurePending(InstrumentAnalysis::Figure figure)
{
    if (figure == InstrumentAnalysis::Figure::Rows) {
        // Only Rows counts here: a pending Played leaves the generation as it is.
        ++m_generation;
        m_model->markPending();
    } else if (figure == InstrumentAnalysis::Figure::Played)
        m_model->markPlayedPending();
}

void TuningWindow::figureReady(InstrumentAnalysis::Figure figure)
{
    if (figure == InstrumentAnalysis::Figure::Rows) {
        m_model->setResults(m_analysis.rows());
        m_model->setCurrentFingering(fingeringText(m_document.state().fingering()));
        m_chart->setRows(m_model->table(), m_analysis.rows());
    } else if (figure == InstrumentAnalysis::Figure::Played)
        m_model->setPlayed(m_analysis.played());
}

void TuningWindow::figureFailed(InstrumentAnalysis::Figure figure, const QString &fault)
{
    if (figure == InstrumentAnalysis::Figure::Rows)
        m_model->markNotComputed(fault);
    else if (figure == InstrumentAnalysis::Figure::Played)
        m_model->setPlayed({}); // none of the old notes shown as this instrument's
}

void TuningWindow::rowSelected()
{
    // The model is told the row even during a reload; only the choice of a fingering below is held
    // back by m_updating.
    m_model->setPreferredRow(m_table->currentIndex().row());
    if (m_updating)
        return;
    const int row = m_table->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount())
        return;
    TableProblem problem;
    // A row whose fingering doesn't parse leaves the document's fingering as it was.
    if (const std::optional<ovrin::Fingering> fingering
        = parseFingering(m_model->table().rows[std::size_t(row)].fingering, problem))
        m_document.selectFingering(*fingering);
}

void TuningWindow::editRows(const std::function<void(std::vector<TuningRow> &, int &)> &edit)
{
    // The edit works on a copy, and the document receives the finished table in one call. `edit`
    // also changes `current` to the row that should be selected afterwards.
    TuningTable table = m_model->table();
    int current = m_table->currentIndex().row();
    edit(table.rows, current);
    m_updating = true; // the selection moves with the row, without choosing its fingering
    m_document.setTuning(table, true);
    // Checked against the model's rows, since `current` may be -1 after the only row was removed
    // or when no row was chosen.
    if (current >= 0 && current < m_model->rowCount())
        m_table->selectRow(current);
    m_updating = false;
}

void TuningWindow::referenceChanged(QWidget *control)
{
    if (m_updating)
        return;
    TuningTable table = m_model->table();
    if (control == m_a4)
        table.a4 = m_a4->value();
    else if (control == m_register)
        table.octave = m_register->currentIndex() == 1;
    else if (control == m_tonic)
        table.tonic = m_tonic->currentIndex();
    else if (control == m_temperament) {
        table.temperament = Temperament(m_temperament->currentIndex());
        // The steps are filled in only when all twelve are still zero, giving 0, 100, 200 and so
        // on up to 1100. Cents entered earlier are kept when the user returns to this temperament.
        if (table.temperament == Temperament::Custom
            && table.customCents == decltype(table.customCents) {})
            for (std::size_t i = 0; i < 12; ++i) // "свой" chosen: equal steps to begin from
                table.customCents[i] = 100.0 * double(i);
    } else {
        // Twelve numbers of cents, or the ones before stay (and the field shows them again).
        const QStringList values = m_cents->text().split(' ', Qt::SkipEmptyParts);
        // Collected apart from the table, so a bad number in the middle of the list can't leave it
        // half replaced.
        std::array<double, 12> cents {};
        bool valid = values.size() == 12;
        for (int i = 0; valid && i < 12; ++i) {
            const std::optional<double> value = exactNumber(values[i].toStdString());
            // Each number may lie from -2400 to 2400 cents, two octaves either way, limits
            // included. The first bad one ends the loop through `valid`.
            valid = value && std::fabs(*value) <= 2400;
            if (valid)
                cents[std::size_t(i)] = *value;
        }
        if (valid)
            table.customCents = cents;
    }
    // Covers a refused list of cents as well as an unchanged value: the document isn't touched,
    // and reload puts the table's own figures back into the controls.
    if (table == m_model->table())
        return reload(); // a text that reads as nothing new shows the table's figures again
    // Passes the document's customRows on unchanged, unlike the cell and row edits, which pass
    // true.
    m_document.setTuning(table, m_document.state().customRows);
}

} // namespace ovrin
