#include "ui/Unit1.h"

#include "model/fault.h"
#include "model/number.h"
#include "plot/export.h"
#include "plot/notes.h"
#include "plot/png.h"
#include "plot/reference.h"
#include "project/instrumentfile.h"
#include "ui/AirDialog.h"
#include "ui/TuningWindow.h"
#include "ui/look.h"
#include "ui/messages.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace ovrin {

namespace {

const char *const aboutText = "© 2026 Разработчики Ovrin. Свободная программа.\n"
                              "https://ovrin.example.org\n"
                              "\n"
                              "Ovrin - программа моделирования духовых\n"
                              "музыкальных инструментов c тростью\n"
                              "\n"
                              "v " OVRIN_VERSION;

bool entersByUser(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason;
}

constexpr int maxRecentFiles = 8;
const char *const recentKey = "recentFiles";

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
    auto *central = new QWidget(this);
    central->setFixedSize(1050, 428);
    setCentralWidget(central);

    createPlotPanel(central);
    createBoreEditor(central);
    createRightColumn(central);
    createSlider(central);
    createMenus();
    m_aboutText = QString::fromUtf8(aboutText);

    showBox = [this](QMessageBox::Icon icon, const QString &text) {
        QMessageBox box(icon, m_title, text, QMessageBox::Ok, this);
        box.exec();
    };
    // The dialogs start in the folder last used, or in the user's documents: an installed
    // program's working folder is its data folder.
    auto chooser = [this](QFileDialog::AcceptMode accept, const QStringList &filters,
                       const QString &suffix) {
        QFileDialog dialog(this);
        dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(suffix);
        dialog.setAcceptMode(accept);
        dialog.setFileMode(
            accept == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        QSettings settings;
        dialog.setDirectory(
            settings
                .value("lastFolder",
                    QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                .toString());
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        const QString chosen = dialog.selectedFiles().value(0);
        settings.setValue("lastFolder", QFileInfo(chosen).absolutePath());
        return chosen;
    };
    const QStringList instruments { "Файлы *.txt (*.txt)", "Все файлы (*)" };
    chooseOpenFile = [=] { return chooser(QFileDialog::AcceptOpen, instruments, "txt"); };
    chooseSaveFile = [=] { return chooser(QFileDialog::AcceptSave, instruments, "txt"); };
    chooseReferenceFile = [=] {
        return chooser(QFileDialog::AcceptOpen, { "Кривые *.csv (*.csv)", "Все файлы (*)" }, "csv");
    };
    chooseExportFile = [=](const QString &filter) {
        return chooser(QFileDialog::AcceptSave, { filter }, filter.section('.', -1).chopped(1));
    };
    askToSave = [this] {
        return QMessageBox::question(this, m_title, "Сохранить изменения?",
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    };
    setAcceptDrops(true);

    adjustSize();
    setFixedSize(size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Start-up: title, addressing, the settings file, the first picture.
    m_title = windowTitle();
    setWindowTitle(m_title + "[*]"); // the mark of unsaved changes
    q = int(std::find(m_components.begin(), m_components.end(), findChild<QWidget *>("Edit31"))
        - m_components.begin());
    setKeyboardOrder();
    for (int offset = offsets::first; offset <= offsets::last; ++offset) {
        if (auto *field = fieldAt(offset)) {
            connect(field, &QLineEdit::textEdited, this, [this, offset] { m_typedField = offset; });
            if (offset >= offsets::speedOfSound)
                field->installEventFilter(this); // the bore editor's have it already
        }
    }
    updateRecentMenu();
    applyExtras(LoadFromIni(*this, "./Ovrin.ini"));
    m_committed = captureState();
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

std::string TForm1::text(int offset) const
{
    return fieldAt(offset)->text().toStdString();
}

void TForm1::setText(int offset, const std::string &text)
{
    QLineEdit *field = fieldAt(offset);
    const QString value = QString::fromStdString(text);
    if (field->text() != value)
        field->setText(value);
    if (m_pending)
        std::rethrow_exception(std::exchange(m_pending, nullptr));
}

HoleState TForm1::holeState(int offset) const
{
    switch (qobject_cast<QCheckBox *>(controlAt(offset))->checkState()) {
    case Qt::Checked:
        return HoleState::Closed;
    case Qt::PartiallyChecked:
        return HoleState::None;
    case Qt::Unchecked:
        break;
    }
    return HoleState::Open;
}

void TForm1::guarded(const std::function<void()> &f)
{
    ++m_handlerDepth;
    try {
        f();
    } catch (const std::exception &e) {
        if (m_handlerDepth > 1) {
            // Raised in a handler run from inside another one (a field write that recomputes):
            // it ends the outer handler too, at the write.
            m_pending = std::current_exception();
        } else {
            m_pending = nullptr;
            --m_handlerDepth;
            showBox(QMessageBox::Critical, errorText(e));
            return;
        }
    }
    --m_handlerDepth;
}

void TForm1::Button3Click()
{
    ++m_recomputations;
    m_completed = false;
    m_plot.logarithmic = CheckBox11->isChecked();
    struct Repaint
    {
        QWidget *view;
        ~Repaint() { view->update(); } // also the partial picture of a faulted sweep
    } repaint { Image1 };
    const Readouts readouts = recompute(*this, m_plot, m_options);
    Panel3->setText(QString::fromStdString(readouts[0]));
    Panel4->setText(QString::fromStdString(readouts[1]));
    Panel5->setText(QString::fromStdString(readouts[2]));
    m_completed = true;
    emit recomputed();
}

void TForm1::Edit31Change()
{
    if (mode == 0)
        guarded([this] { Button3Click(); });
    if (const std::optional<int> typed = std::exchange(m_typedField, std::nullopt))
        record(QString::fromStdString(fieldName(*typed)), StepKind::Typing);
}

void TForm1::CheckBox12Click()
{
    guarded([this] { Button3Click(); });
    if (const std::optional<int> offset = boreOffsetOf(sender()))
        record(QString::fromStdString(fieldName(*offset)));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // A field would take the undo keys for its own undo: the window's undo has them.
    if (event->type() == QEvent::ShortcutOverride && isUndoOrRedo(static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::FocusOut)
        endRun(); // a field or the slider left: the next edit is a new step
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
            if (button == Qt::RightButton)
                record(QString::fromStdString(fieldName(offset)));
        } else if (style.popup == PopupMenu::Diameters)
            m_diameterSource = offset; // Edit30MouseDown
        else if (style.popup == PopupMenu::Depths)
            m_depthSource = offset; // Edit34MouseDown
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QWidget *widget = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::RightButton && style.popup != PopupMenu::None
            && widget->rect().contains(mouse->position().toPoint())) {
            QMenu *menu = style.popup == PopupMenu::Diameters ? PopupMenu1D : PopupMenu2t;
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
        const bool changed = box->checkState() != Qt::PartiallyChecked;
        box->setCheckState(Qt::PartiallyChecked);
        if (changed)
            Button3Click();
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
    palette.setColor(QPalette::Text, colour);
    field->setPalette(palette);
}

double TForm1::startTuning(int offset)
{
    if (m_tuned)
        setTextColour(*m_tuned, clBlack);
    setTextColour(offset, clFuchsia);
    GroupBox1->show();
    Label22->setText(fieldAt(offset)->toolTip());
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
    guarded([this] {
        using namespace checked;
        if (!m_tuned)
            return;
        const int tuned = *m_tuned;
        const double max = checkedNumber(Edit27->text().toStdString());
        const double v = div(mul(max, TrackBar1->value()), 1000);
        setText(tuned, formatFixed2(v));
        setTextColour(tuned, clFuchsia);
        if (fieldInfo(tuned).tag == Tag::PairedLength)
            setText(offsets::pairedLength(tuned), formatFixed2(sub(max, v)));
    });
    if (m_tuned)
        record(QString::fromStdString(fieldName(*m_tuned)), StepKind::Slider);
}

void TForm1::TrackBar1Exit()
{
    if (m_tuned)
        setTextColour(*m_tuned, clBlack);
    m_tuned.reset();
}

void TForm1::setAll(std::optional<int> source, const std::vector<int> &targets)
{
    if (!source)
        return;
    guarded([&] {
        mode = 1;
        const std::string value = text(*source);
        for (int offset : targets)
            setText(offset, value);
        mode = 0;
        Button3Click();
    });
}

void TForm1::N1Click()
{
    std::vector<int> diameters;
    for (int j = 11; j >= 0; --j)
        diameters.push_back(offsets::diameter(j)); // D[11], D[10], ..., D[1], then D[0]
    setAll(m_diameterSource, diameters);
    record("Установить все D");
}

void TForm1::N3Click()
{
    std::vector<int> depths;
    for (int k = 9; k >= 0; --k)
        depths.push_back(offsets::holeDepth(k));
    setAll(m_depthSource, depths);
    record("Установить все t");
}

void TForm1::N6Click()
{
    showBox(QMessageBox::NoIcon, m_aboutText);
}

void TForm1::setCaptionFile(const QString &path)
{
    const QString caption = windowTitle();
    const qsizetype end = caption.indexOf("rin") + 3;
    const qsizetype folder
        = std::max({ path.lastIndexOf('/'), path.lastIndexOf('\\'), path.lastIndexOf(':') });
    setWindowTitle(caption.left(end) + " - " + path.mid(folder + 1) + "[*]");
}

void TForm1::N7Click()
{
    if (!maybeSave())
        return;
    guarded([this] {
        const QString path = chooseOpenFile();
        if (!path.isEmpty())
            openFile(path);
    });
}

void TForm1::openFile(const QString &path)
{
    // Anything that exists goes to the reader, which refuses what is no instrument file.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        throw FileError(path.toStdString(), FileOperation::Open, ENOENT);
    applyExtras(LoadFromIni(*this, QFile::encodeName(path).toStdString()));
    if (m_tuned)
        setTextColour(*m_tuned, clBlack);
    GroupBox1->hide();
    setCaptionFile(path);
    m_currentFile = path;
    addRecent(path);
    struct Step // the loaded file is a step of its own, and what the file holds is saved
    {
        TForm1 *form;
        QString name;
        ~Step()
        {
            form->record("Открыть " + name);
            form->m_undo->setClean();
        }
    } step { this, info.fileName() };
    Button3Click();
}

void TForm1::openFromCommandLine(const QString &path)
{
    guarded([&] { openFile(path); });
}

bool TForm1::saveTo(const QString &path)
{
    bool saved = false;
    guarded([&] {
        const TuningTable table = tuning();
        const bool custom = m_customRows || table.a4 != 440 || table.octave;
        saveInstrument(*this, QFile::encodeName(path).toStdString(), m_options, &table, custom);
        setCaptionFile(path);
        m_currentFile = path;
        m_undo->setClean();
        addRecent(path);
        saved = true;
    });
    return saved;
}

bool TForm1::saveAs()
{
    const QString path = chooseSaveFile();
    return !path.isEmpty() && saveTo(path);
}

bool TForm1::save()
{
    return m_currentFile.isEmpty() ? saveAs() : saveTo(m_currentFile);
}

void TForm1::N8Click()
{
    saveAs();
}

void TForm1::saveClick()
{
    save();
}

bool TForm1::maybeSave()
{
    if (!isWindowModified())
        return true;
    switch (askToSave()) {
    case QMessageBox::Save:
        return save();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void TForm1::N10Click()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls[0].isLocalFile())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls[0].isLocalFile())
        return;
    event->acceptProposedAction();
    if (maybeSave())
        guarded([&] { openFile(urls[0].toLocalFile()); });
}

QStringList TForm1::recentFiles() const
{
    return QSettings().value(recentKey).toStringList();
}

void TForm1::addRecent(const QString &path)
{
    QStringList files = recentFiles();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > maxRecentFiles)
        files.removeLast();
    QSettings().setValue(recentKey, files);
    updateRecentMenu();
}

// The menu keeps its eight actions for the window's lifetime, shown or hidden: an action must
// not be deleted while its own trigger runs.
void TForm1::updateRecentMenu()
{
    if (m_recentMenu->actions().isEmpty()) {
        for (int i = 0; i < maxRecentFiles; ++i) {
            QAction *action = m_recentMenu->addAction(QString());
            connect(action, &QAction::triggered, this,
                [this, action] { openRecent(action->data().toString()); });
        }
    }
    const QStringList files = recentFiles();
    const QList<QAction *> actions = m_recentMenu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        actions[i]->setVisible(i < files.size());
        actions[i]->setText(files.value(i));
        actions[i]->setData(files.value(i));
    }
    m_recentMenu->setEnabled(!files.isEmpty());
}

void TForm1::openRecent(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        QStringList files = recentFiles();
        files.removeAll(path);
        QSettings().setValue(recentKey, files);
        updateRecentMenu();
        showBox(QMessageBox::Warning,
            QString("Файл %1 не найден; он убран из списка недавних файлов.").arg(path));
        return;
    }
    if (maybeSave())
        guarded([&] { openFile(path); });
}

InstrumentState TForm1::captureState() const
{
    InstrumentState state;
    for (int offset = offsets::first; offset <= offsets::last; ++offset)
        if (fieldInfo(offset).kind != FieldKind::HoleState)
            state.texts[std::size_t(offset - offsets::first)] = text(offset);
    for (int k = 0; k < offsets::holes; ++k)
        state.holes[std::size_t(k)] = holeState(offsets::holeState(k));
    state.options = m_options;
    state.tuning = m_tuning;
    state.customRows = m_customRows;
    return state;
}

void TForm1::applyState(const InstrumentState &state)
{
    endRun();
    m_typedField.reset();
    writeAsOneEdit([&] {
        for (int offset = offsets::first; offset <= offsets::last; ++offset)
            if (fieldInfo(offset).kind != FieldKind::HoleState)
                setText(offset, state.texts[std::size_t(offset - offsets::first)]);
        setHoles(state.holes);
        applyOptions(state.options);
        m_tuning = state.tuning;
        m_customRows = state.customRows;
        emit tuningChanged();
        m_committed = state;
    });
}

void TForm1::writeAsOneEdit(const std::function<void()> &writes)
{
    guarded([&] {
        mode = 1;
        writes();
        mode = 0;
        Button3Click();
    });
    mode = 0;
}

void TForm1::record(const QString &what, StepKind kind)
{
    InstrumentState now = captureState();
    if (now == m_committed)
        return;
    m_undo->push(new EditCommand([this](const InstrumentState &state) { applyState(state); },
        m_committed, now, what, kind, m_run));
    m_committed = std::move(now);
}

void TForm1::applyExtras(const FileExtras &extras)
{
    applyOptions(extras.options);
    m_customRows = extras.tuning.has_value();
    m_tuning = extras.tuning.value_or(TuningTable {});
    emit tuningChanged();
    if (!extras.problems.empty()) {
        QString text = "Не всё в разделе [Tuning] прочитано; пропущено:";
        for (const auto &[key, problem] : extras.problems)
            text += "\n" + QString::fromStdString(key) + ": " + tableProblemText(problem);
        // At start-up the window is not shown yet: the warning waits for it, so that it
        // stands over the instrument it is about.
        if (isVisible())
            showBox(QMessageBox::Warning, text);
        else
            QTimer::singleShot(0, this, [this, text] { showBox(QMessageBox::Warning, text); });
    }
}

TuningTable TForm1::tuning() const
{
    TuningTable table = m_tuning;
    if (!m_customRows)
        table.rows = defaultRows(*this);
    return table;
}

void TForm1::setTuning(const TuningTable &table, bool customRows)
{
    m_tuning = table;
    m_customRows = customRows;
    if (!customRows)
        m_tuning.rows.clear();
    emit tuningChanged();
    record("Строй");
}

void TForm1::selectFingering(const Fingering &fingering)
{
    if (fingering == currentFingering())
        return;
    guarded([&] {
        setHoles(fingering);
        Button3Click();
    });
    record(QString::fromStdString("Аппликатура " + fingeringText(fingering)));
}

void TForm1::setHoles(const Fingering &holes)
{
    for (int k = 0; k < offsets::holes; ++k) {
        const HoleState hole = holes[std::size_t(k)];
        auto *box = static_cast<QCheckBox *>(controlAt(offsets::holeState(k)));
        box->setCheckState(hole == HoleState::Closed ? Qt::Checked
                : hole == HoleState::None            ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
        showHoleState(box, controlAt(offsets::holeDiameter(k)), hole);
    }
}

Fingering TForm1::currentFingering() const
{
    Fingering fingering;
    for (int k = 0; k < offsets::holes; ++k)
        fingering[std::size_t(k)] = holeState(offsets::holeState(k));
    return fingering;
}

Instrument TForm1::instrumentCopy() const
{
    Instrument instrument;
    for (int offset = offsets::first; offset <= offsets::last; ++offset) {
        if (fieldInfo(offset).kind == FieldKind::HoleState)
            instrument.setHoleState(offset, holeState(offset));
        else
            instrument.setText(offset, text(offset));
    }
    return instrument;
}

void TForm1::applyFit(const std::vector<std::pair<int, std::string>> &changes)
{
    writeAsOneEdit([&] {
        for (const auto &[offset, value] : changes)
            setText(offset, value);
    });
    record("Подгонка");
}

void TForm1::setEditingBlocked(bool blocked)
{
    centralWidget()->setEnabled(!blocked);
    menuBar()->setEnabled(!blocked);
}

void TForm1::setReference(std::vector<double> columns)
{
    m_plot.reference = std::move(columns);
    QString tip;
    if (!m_plot.reference.empty()) {
        const Resonances F = referenceResonances(m_plot.reference);
        tip = "Эталон:";
        for (double f : F)
            tip += "\n" + QString::fromStdString(readoutCaption(f));
    }
    Image1->setToolTip(tip);
    guarded([this] { Button3Click(); });
}

void TForm1::keepReference()
{
    if (!m_completed) {
        showBox(QMessageBox::Critical, "Последний пересчёт не завершён: запоминать нечего.");
        return;
    }
    setReference(m_plot.reactance());
}

void TForm1::dropReference()
{
    setReference({});
}

void TForm1::loadReference()
{
    const QString path = chooseReferenceFile();
    if (path.isEmpty())
        return;
    guarded([&] {
        const std::string text = readTextFile(QFile::encodeName(path).toStdString());
        std::vector<ReferencePoint> points;
        CsvProblem problem;
        if (!parseReferenceCsv(text, points, problem)) {
            // The reference kept so far stays. One pass of arg(): a % in the path is no marker.
            showBox(QMessageBox::Critical,
                QString("Эталон %1 не загружен: строка %2: %3.")
                    .arg(path, QString::number(problem.line), csvProblemText(problem)));
            return;
        }
        setReference(referenceColumns(std::move(points)));
    });
}

void TForm1::exportTo(const QString &filter, const std::function<std::string()> &content)
{
    if (!m_completed) {
        showBox(QMessageBox::Critical, "Последний пересчёт не завершён: экспортировать нечего.");
        return;
    }
    const QString path = chooseExportFile(filter);
    if (path.isEmpty())
        return;
    guarded([&] { writeFileAtomically(QFile::encodeName(path).toStdString(), content()); });
}

void TForm1::exportPicture()
{
    exportTo("Рисунки *.png (*.png)", [this] { return encodePng(m_plot.canvas()); });
}

void TForm1::exportColumns()
{
    exportTo("Таблицы *.csv (*.csv)", [this] { return columnsCsv(m_plot, m_options.losses); });
}

void TForm1::exportTuning()
{
    exportTo("Таблицы *.csv (*.csv)", [this] {
        const TuningTable table = tuning();
        return tuningCsv(table, computeTable(instrumentCopy(), table, m_options, 2));
    });
}

void TForm1::tuningClick()
{
    if (!m_tuningWindow)
        m_tuningWindow = new TuningWindow(*this);
    m_tuningWindow->show();
    m_tuningWindow->raise();
    m_tuningWindow->activateWindow();
}

void TForm1::applyOptions(const ModelOptions &options)
{
    m_options = options;
    const QSignalBlocker quiet(m_lossesAction);
    m_lossesAction->setChecked(options.losses);
}

void TForm1::airClick()
{
    AirDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    writeAsOneEdit([&] {
        setText(offsets::speedOfSound, dialog.speedText().toStdString());
        setText(offsets::airDensity, dialog.densityText().toStdString());
    });
    record("Воздух");
}

void TForm1::lossesClick(bool on)
{
    m_options.losses = on;
    guarded([this] { Button3Click(); });
    record("Потери в стенках");
}

} // namespace ovrin
