#include "ui/Unit1.h"

#include "model/fault.h"
#include "model/number.h"
#include "ui/AirDialog.h"
#include "ui/TuningWindow.h"
#include "ui/exports.h"
#include "ui/fieldtips.h"
#include "ui/look.h"
#include "ui/manual.h"
#include "ui/messages.h"
#include "ui/reference.h"
#include "ui/widgets.h"
#include "ui/workspace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QStringList>
#include <QUndoStack>

#include <charconv>

#include <algorithm>
#include <cmath>

namespace ovrin {

namespace {

// A field's hint in the language chosen: its "hint" property holds the Russian source.
QString hintOf(const QWidget *field)
{
    return hintText(field->property("hint").toString());
}

bool entersByUser(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason;
}

// The key events that the window's undo and redo take, also inside a field.
bool isUndoOrRedo(const QKeyEvent *key)
{
    const QKeyCombination combination = key->keyCombination();
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)
        || combination == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z)
        || combination == QKeyCombination(Qt::CTRL, Qt::Key_Y);
}

// A hole's box and opening as the last click on the box leaves them for its state.
void showHoleState(QWidget *box, QWidget *opening, HoleState state)
{
    setBackground(opening, state == HoleState::None ? toQColor(wallColour) : clWindow);
    setBackground(box, state == HoleState::Closed ? toQColor(wallColour) : clBtnFace);
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle("Ovrin");
    m_title = windowTitle();
    static_cast<Prompts &>(*this) = dialogPrompts(
        this, m_title, [this] { return m_document ? m_document->proposedName() : QString(); });
    m_document = new InstrumentDocument(static_cast<InstrumentView &>(*this), *this, this);
    m_analysis = new InstrumentAnalysis(*m_document, static_cast<ResponseView &>(*this), this);
    m_document->setFigures(m_analysis);
    auto *central = new QWidget(this);
    central->setFixedSize(1050, 428);
    setCentralWidget(central);

    createPlotPanel(central);
    createBoreEditor(central);
    createRightColumn(central);
    createSlider(central);
    InstrumentView &view = *this;
    Prompts &prompts = *this;
    const auto completed = [this] { return m_analysis->responseCompleted(); };
    m_reference = std::make_unique<ReferenceCurve>(
        m_plot, *Image1, view, *m_document, prompts, completed, [this] { Button3Click(); });
    m_exports = std::make_unique<Exports>(m_plot, *findChild<QWidget *>("Panel1"), view,
        *m_document, prompts, completed, [this] { return m_document->currentFile(); });
    createMenus();
    setAcceptDrops(true);

    adjustSize();
    setFixedSize(size());
    m_workspace = new Workspace(*this);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Start-up: title, addressing, the settings file, the first picture.
    setWindowTitle(m_title + "[*]"); // the mark of unsaved changes
    connect(m_document, &InstrumentDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(m_document, &InstrumentDocument::currentFileChanged, this, &TForm1::setCaptionFile);
    connect(m_document, &InstrumentDocument::opening, this, &TForm1::endTuning);
    connect(m_document, &InstrumentDocument::lockedChanged, this, &TForm1::setEditingBlocked);
    q = int(std::find(m_components.begin(), m_components.end(), findChild<QWidget *>("Edit31"))
        - m_components.begin());
    setKeyboardOrder();
    for (int offset = offsets::first; offset <= offsets::last; ++offset) {
        if (auto *field = fieldAt(offset)) {
            connect(field, &QLineEdit::textEdited, this, [this, offset] { m_typedField = offset; });
            DecimalPoint::watch(field);
            if (offset >= offsets::speedOfSound)
                field->installEventFilter(this); // the bore editor's have it already
        }
    }
    // Every field's and hole box's tooltip, composed when it is shown.
    auto *tips = new FieldTips(m_document->state(), this);
    for (int offset = offsets::first; offset <= offsets::last; ++offset)
        tips->watch(controlAt(offset), offset);
    m_document->startUp("./Ovrin.ini");
    m_document->resetHistory();
    Button3Click();
}

// The tuning window goes first, while the fields it reads still stand.
TForm1::~TForm1()
{
    delete m_tuningWindow;
}

// The two places where a parameter offset and a component index meet.
QWidget *TForm1::controlAt(int offset) const
{
    return m_components.at(std::size_t(q + offset));
}

int TForm1::componentIndex(const QObject *object) const
{
    const auto it = std::find(m_components.begin(), m_components.end(), object);
    return it == m_components.end() ? -1 : int(it - m_components.begin());
}

QLineEdit *TForm1::fieldAt(int offset) const
{
    return qobject_cast<QLineEdit *>(controlAt(offset));
}

std::optional<int> TForm1::boreOffsetOf(const QObject *object) const
{
    const int index = componentIndex(object);
    const int offset = index - q;
    if (index < 0 || offset < offsets::first || offset > offsets::diameter(11))
        return std::nullopt;
    return offset;
}

void TForm1::setFieldText(int offset, const std::string &text)
{
    QLineEdit *field = fieldAt(offset);
    const QString value = QString::fromStdString(text);
    if (field->text() != value)
        field->setText(value);
}

void TForm1::guarded(const std::function<void()> &f)
{
    if (m_handlerDepth > 0) {
        f(); // inside another handler: its error ends that one too, and it shows the error
        return;
    }
    ++m_handlerDepth;
    try {
        f();
    } catch (const std::exception &e) {
        --m_handlerDepth;
        showBox(QMessageBox::Critical, errorText(e));
        return;
    }
    --m_handlerDepth;
}

// Refreshes the analysis of the instrument as it stands: the plot and its readouts are shown
// once drawn (showResponse), and the views' figures follow.
void TForm1::Button3Click()
{
    m_analysis->refresh();
}

ResponsePlot &TForm1::startResponse()
{
    m_plot.logarithmic = CheckBox11->isChecked();
    return m_plot;
}

void TForm1::showResponse(const Readouts *readouts)
{
    if (readouts) {
        Panel3->setReadout((*readouts)[0]);
        Panel4->setReadout((*readouts)[1]);
        Panel5->setReadout((*readouts)[2]);
    }
    Image1->canvasChanged(); // also the partial picture of a faulted sweep
}

void TForm1::Edit31Change()
{
    const std::optional<int> typed = std::exchange(m_typedField, std::nullopt);
    if (mode != 0)
        return;
    const int offset = componentIndex(sender()) - q;
    m_document->setText(
        offset, fieldAt(offset)->text().toStdString(), typed ? StepKind::Typing : StepKind::Other);
}

void TForm1::CheckBox12Click()
{
    const std::optional<int> offset = boreOffsetOf(sender());
    if (!offset) { // "log": how the plot is drawn, no change of the instrument
        guarded([this] { Button3Click(); });
        return;
    }
    const auto *box = static_cast<QCheckBox *>(sender());
    const HoleState state = box->checkState() == Qt::Checked ? HoleState::Closed
        : box->checkState() == Qt::PartiallyChecked          ? HoleState::None
                                                             : HoleState::Open;
    m_document->setHole((*offset - offsets::holeState(0)) / 5, state);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // A field would take the undo keys for its own undo: the window's undo has them.
    if (event->type() == QEvent::ShortcutOverride && isUndoOrRedo(static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::FocusOut)
        m_document->endRun(); // a field or the slider left: the next edit is a new step
    if (watched == TrackBar1) {
        if (event->type() == QEvent::FocusOut && entersByUser(static_cast<QFocusEvent *>(event)))
            TrackBar1Exit();
        return false;
    }
    const std::optional<int> at = boreOffsetOf(watched);
    if (!at)
        return false;
    const int offset = *at;
    const FieldInfo &info = fieldInfo(offset);
    const FieldStyle &style = fieldStyle(offset);
    switch (event->type()) {
    case QEvent::FocusIn:
        // Focus that comes back to the field last entered (the window activated again, a
        // pop-up closed) is silent; any other field's entry starts tuning, whatever brought
        // the focus, as a first click into a window not yet active does.
        if (info.kind != FieldKind::HoleState
            && (entersByUser(static_cast<QFocusEvent *>(event)) || m_lastEntered != offset)) {
            m_lastEntered = offset;
            if (info.tag == Tag::PairedLength)
                guarded([&] { Edit31Enter(offset); });
            else
                guarded([&] { Edit33Enter(offset); });
        }
        break;
    case QEvent::MouseButtonPress: {
        const auto button = static_cast<QMouseEvent *>(event)->button();
        if (info.kind == FieldKind::HoleState) {
            guarded([&] { CheckBox12MouseDown(offset, button); });
        } else if (style.popup == PopupMenu::Diameters)
            m_diameterSource = offset; // Edit30MouseDown
        else if (style.popup == PopupMenu::Depths)
            m_depthSource = offset; // Edit34MouseDown
        else if (style.popup == PopupMenu::HoleDiameters)
            m_holeDiameterSource = offset;
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QWidget *widget = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::RightButton && style.popup != PopupMenu::None
            && widget->rect().contains(mouse->position().toPoint())) {
            QMenu *menu = style.popup == PopupMenu::Diameters ? PopupMenu1D
                : style.popup == PopupMenu::Depths            ? PopupMenu2t
                                                              : m_holeDiameterMenu;
            menu->popup(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void TForm1::CheckBox12MouseDown(int offset, Qt::MouseButton button)
{
    auto *box = static_cast<QCheckBox *>(controlAt(offset));
    QWidget *opening = controlAt(offsets::holeDiameterOfState(offset));
    if (button == Qt::RightButton) {
        if (holeState(offset) != HoleState::None)
            m_document->setHole((offset - offsets::holeState(0)) / 5, HoleState::None);
        setBackground(opening, toQColor(wallColour));
        setBackground(box, clBtnFace);
        return;
    }
    const bool closed = box->checkState() == Qt::Checked;
    setBackground(opening, clWindow);
    setBackground(box, closed ? clBtnFace : toQColor(wallColour));
}

void TForm1::setTextColour(int offset, const QColor &colour)
{
    QWidget *field = controlAt(offset);
    QPalette palette = field->palette();
    // Every slider move sets the tuned field's colour again: a palette that already has it is
    // not set anew (which would send the field a palette change).
    const auto has = [&](QPalette::ColorGroup group) {
        return palette.isBrushSet(group, QPalette::Text)
            && palette.color(group, QPalette::Text) == colour;
    };
    if (has(QPalette::Active) && has(QPalette::Inactive) && has(QPalette::Disabled))
        return;
    palette.setColor(QPalette::Text, colour);
    field->setPalette(palette);
}

double TForm1::startTuning(int offset)
{
    if (m_tuned)
        setTextColour(*m_tuned, m_misread.count(*m_tuned) ? clMisread : clBlack);
    setTextColour(offset, clFuchsia);
    GroupBox1->show();
    Label22->setText(hintOf(fieldAt(offset)));
    m_tuned = offset;
    return checkedNumber(text(offset));
}

void TForm1::openRange(int minimum)
{
    Edit26->setText("0");
    const QSignalBlocker quiet(TrackBar1);
    TrackBar1->setMinimum(minimum);
}

void TForm1::placeSlider(double position)
{
    const QSignalBlocker quiet(TrackBar1);
    TrackBar1->setValue(
        int(std::clamp(position, double(TrackBar1->minimum()), double(TrackBar1->maximum()))));
}

void TForm1::Edit31Enter(int offset)
{
    using namespace checked;
    const double x = startTuning(offset);
    const double y = checkedNumber(text(offsets::pairedLength(offset)));
    openRange(0);
    const double total = add(x, y);
    Edit27->setText(QString::fromStdString(formatFixed2(total)));
    placeSlider(std::trunc(div(mul(1000, x), total)));
}

void TForm1::Edit33Enter(int offset)
{
    using namespace checked;
    const double v = startTuning(offset);
    openRange(fieldInfo(offset).tag == Tag::BoreDiameter ? 10 : 0);
    double B = std::trunc(add(mul(2, v), 0.5));
    if (v < 1)
        B = 2;
    if (v < 0.5)
        B = 1;
    if (B > 20)
        B = 10 * std::trunc(B / 10);
    Edit27->setText(QString::number(B, 'f', 0));
    placeSlider(std::trunc(mul(div(v, B), 1000)));
}

void TForm1::TrackBar1Change()
{
    if (!m_tuned)
        return;
    const int tuned = *m_tuned;
    guarded([&] {
        using namespace checked;
        const double max = checkedNumber(Edit27->text().toStdString());
        const double v = div(mul(max, TrackBar1->value()), 1000);
        std::vector<std::pair<int, std::string>> texts { { tuned, formatFixed2(v) } };
        if (fieldInfo(tuned).tag == Tag::PairedLength) // both lengths, then one recomputation
            texts.emplace_back(offsets::pairedLength(tuned), formatFixed2(sub(max, v)));
        setTextColour(tuned, clFuchsia);
        m_document->setTexts(texts, stepNameAgain(m_document->state(), tuned), StepKind::Slider);
    });
}

void TForm1::TrackBar1Exit()
{
    if (m_tuned)
        setTextColour(*m_tuned, m_misread.count(*m_tuned) ? clMisread : clBlack);
    m_tuned.reset();
}

void TForm1::setAll(
    std::optional<int> source, const std::vector<int> &targets, const StepName &what)
{
    if (!source)
        return;
    const std::string value = text(*source);
    std::vector<std::pair<int, std::string>> texts;
    for (int offset : targets)
        texts.emplace_back(offset, value);
    m_document->setTexts(texts, what);
}

void TForm1::N1Click()
{
    std::vector<int> diameters;
    for (int j = 11; j >= 0; --j)
        diameters.push_back(offsets::diameter(j)); // D[11], D[10], ..., D[1], then D[0]
    setAll(m_diameterSource, diameters,
        std::function<QString()>([] { return tr("все диаметры канала"); }));
}

void TForm1::N3Click()
{
    std::vector<int> depths;
    for (int k = 9; k >= 0; --k)
        depths.push_back(offsets::holeDepth(k));
    setAll(
        m_depthSource, depths, std::function<QString()>([] { return tr("все высоты отверстий"); }));
}

void TForm1::setAllHoleDiameters()
{
    std::vector<int> diameters;
    for (int k = 9; k >= 0; --k)
        diameters.push_back(offsets::holeDiameter(k));
    setAll(m_holeDiameterSource, diameters,
        std::function<QString()>([] { return tr("все диаметры отверстий"); }));
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QMainWindow::changeEvent(event);
}

void TForm1::retranslateUi()
{
    m_document->retranslateHistory(); // before "Правка" names its steps again
    m_texts.retranslate();
    if (m_reference)
        m_reference->retranslate();
    if (m_tuned)
        Label22->setText(hintOf(fieldAt(*m_tuned)));
}

void TForm1::N6Click()
{
    showBox(QMessageBox::NoIcon, aboutText());
}

void TForm1::manualClick()
{
    if (!m_manual)
        m_manual = manualDialog(this);
    m_manual->show();
    m_manual->raise();
    m_manual->activateWindow();
}

void TForm1::setCaptionFile(const QString &file)
{
    // An example is captioned with its name, a new instrument not yet saved.
    const QString path = file.isEmpty() ? m_document->proposedName() : file;
    const QString caption = windowTitle();
    const qsizetype end = caption.indexOf("rin") + 3;
    const qsizetype folder
        = std::max({ path.lastIndexOf('/'), path.lastIndexOf('\\'), path.lastIndexOf(':') });
    setWindowTitle(caption.left(end) + " - " + path.mid(folder + 1) + "[*]");
}

void TForm1::N7Click()
{
    m_document->open();
}

void TForm1::N8Click()
{
    m_document->saveAs();
}

void TForm1::saveClick()
{
    m_document->save();
}

void TForm1::N10Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_document->maybeSave())
        event->accept();
    else
        event->ignore();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls[0].isLocalFile() && !m_document->isLocked())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls[0].isLocalFile())
        return;
    event->acceptProposedAction();
    m_document->openDropped(urls[0].toLocalFile());
}

void TForm1::endTuning()
{
    if (m_tuned)
        setTextColour(*m_tuned, m_misread.count(*m_tuned) ? clMisread : clBlack);
    GroupBox1->hide();
}

void TForm1::showState(const InstrumentState &state, bool restored, const StateChange *change)
{
    if (restored)
        m_typedField.reset();
    mode = 1;
    struct Done
    {
        int &mode;
        ~Done() { mode = 0; }
    } done { mode };
    const auto show = [&](int offset) {
        if (fieldInfo(offset).kind != FieldKind::HoleState) {
            setFieldText(offset, state.textAt(offset));
            noteReading(offset, state.textAt(offset));
        }
    };
    // An edit just made differs from the controls only in its own texts: a slider move writes
    // its two fields, not all 56 (each a conversion and a comparison of the field's text).
    if (change && !restored)
        for (const auto &entry : change->texts)
            show(int(entry.first) + offsets::first);
    else
        for (int offset = offsets::first; offset <= offsets::last; ++offset)
            show(offset);
    showReadings();
    setHoles(state.holes, restored);
    applyOptions(state.options);
    if (restored)
        followTunedField();
}

void TForm1::noteReading(int offset, const std::string &text)
{
    // The text as a person reads it against the number the rule computes: a blank field is
    // plainly none, and no mark.
    const std::string_view shown = trimBlanks(text);
    const std::optional<double> seems = exactNumber(shown);
    const double reads = parseNumber(text);
    const bool wrong = !shown.empty() && !(seems && *seems == reads);
    const bool was = m_misread.count(offset) > 0;
    if (!wrong && !was)
        return;
    if (wrong) {
        char buffer[32];
        const std::string number(buffer, std::to_chars(buffer, buffer + sizeof buffer, reads).ptr);
        m_misread[offset]
            = tr("%1: «%2» читается как %3")
                  .arg(QString::fromStdString(fieldName(offset)),
                      QString::fromStdString(std::string(shown)), QString::fromStdString(number));
    } else
        m_misread.erase(offset);
    setTextColour(offset, restingColour(offset));
}

QColor TForm1::restingColour(int offset) const
{
    if (m_tuned == offset)
        return clFuchsia;
    return m_misread.count(offset) ? clMisread : clBlack;
}

void TForm1::showReadings()
{
    QStringList lines;
    for (const auto &[offset, line] : m_misread)
        lines << line;
    const QString text = lines.join("; ");
    if (text == m_readingsShown)
        return;
    m_readingsShown = text;
    // The bar stands below the described window only while some field is misread: the window
    // grows by its height, and is as it was once none is.
    QStatusBar *bar = statusBar();
    if (text.isEmpty()) {
        bar->clearMessage();
        bar->hide();
    } else {
        bar->showMessage(text);
        bar->show();
    }
    m_workspace->fit();
}

// After undo or redo the slider stands where the tuned field's text now puts it, with its
// range from that text, as on entering the field; a field whose text gives no range (no number
// any more) takes the slider away, so that no move jumps from an old position.
void TForm1::followTunedField()
{
    if (!m_tuned || !GroupBox1->isVisible())
        return;
    const int offset = *m_tuned;
    try {
        if (fieldInfo(offset).tag == Tag::PairedLength)
            Edit31Enter(offset);
        else
            Edit33Enter(offset);
    } catch (const std::exception &) {
        TrackBar1Exit();
        GroupBox1->hide();
    }
}

void TForm1::setHoles(const Fingering &holes, bool all)
{
    for (int k = 0; k < offsets::holes; ++k) {
        const HoleState hole = holes[std::size_t(k)];
        auto *box = static_cast<QCheckBox *>(controlAt(offsets::holeState(k)));
        const Qt::CheckState check = hole == HoleState::Closed ? Qt::Checked
            : hole == HoleState::None                          ? Qt::PartiallyChecked
                                                               : Qt::Unchecked;
        if (!all && box->checkState() == check)
            continue; // a click has painted it already
        box->setCheckState(check);
        showHoleState(box, controlAt(offsets::holeDiameter(k)), hole);
    }
}

void TForm1::setEditingBlocked(bool blocked)
{
    centralWidget()->setEnabled(!blocked);
    menuBar()->setEnabled(!blocked);
}

void TForm1::tuningClick()
{
    if (!m_tuningWindow) {
        m_tuningWindow = new TuningWindow(*m_document, *m_analysis, this);
        m_workspace->follow(m_tuningWindow);
    }
    m_tuningWindow->show();
    m_tuningWindow->raise();
    m_tuningWindow->activateWindow();
}

void TForm1::applyOptions(const ModelOptions &options)
{
    const QSignalBlocker quiet(m_lossesAction);
    m_lossesAction->setChecked(options.losses);
    m_toneHoleActions[std::size_t(options.toneHoles)]->setChecked(true);
    m_endActions[std::size_t(options.end)]->setChecked(true);
    m_recommendedAction->setChecked(options == recommendedOptions);
}

// "Модель": new options recompute and are one step, named in the menu's words.
void TForm1::modelClick(const ModelOptions &options, const StepName &step)
{
    m_document->setOptions(options, step);
}

void TForm1::airClick()
{
    AirDialog dialog(this);
    const std::optional<AirSection> &air = m_document->state().air;
    if (air && air->fromConditions()) // the room last set
        dialog.setConditions(QString::fromStdString(air->temperature),
            QString::fromStdString(air->humidity), QString::fromStdString(air->co2));
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_document->setAir(AirSection { dialog.temperatureText().toStdString(),
        dialog.humidityText().toStdString(), dialog.co2Text().toStdString(),
        dialog.speedText().toStdString(), dialog.densityText().toStdString() });
}

} // namespace ovrin
