#include "ui/Unit1.h"

#include "model/fault.h"
#include "model/number.h"
#include "plot/notes.h"
#include "project/instrumentfile.h"
#include "ui/widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace ovrin {

namespace {

const QColor clWindow(255, 255, 255);
const QColor clBtnFace(240, 240, 240);
const QColor clWall(wallColour & 0xFF, (wallColour >> 8) & 0xFF, (wallColour >> 16) & 0xFF);
const QColor clFuchsia(255, 0, 255);
const QColor clBlack(0, 0, 0);

const char *const aboutText = "© 2026 Разработчики Ovrin. Свободная программа.\n"
                              "https://ovrin.example.org\n"
                              "\n"
                              "Ovrin - программа моделирования духовых\n"
                              "музыкальных инструментов c тростью\n"
                              "\n"
                              "v 1.09";

QColor backgroundColour(Background background)
{
    switch (background) {
    case Background::Wall:
        return clWall;
    case Background::ButtonFace:
        return clBtnFace;
    case Background::Window:
        break;
    }
    return clWindow;
}

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &geometry,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

// Where the bore editor's control at an offset stands in Panel2: the 80-pixel grid of the
// segments, with the reed length, D[0], L[10] and D[11] off it.
QRect boreGeometry(int offset)
{
    if (offset == offsets::reedLength)
        return { 24, 46, 40, 12 };
    if (offset == offsets::diameter(0))
        return { 69, 65, 37, 15 };
    const int j = offset / 5;
    const int x = 80 * j;
    switch (offset % 5) {
    case 0: // L[j]
        return j == 10 ? QRect(908, 47, 40, 12) : QRect(96 + x, 47, 40, 12);
    case 1: // D[j+1]
        return j == 10 ? QRect(932, 65, 37, 15) : QRect(140 + x, 65, 37, 15);
    case 2: // d[j]
        return { 136 + x, 26, 32, 17 };
    case 3: // t[j]
        return { 172 + x, 28, 33, 15 };
    default: // s[j]
        return { 136 + x, 7, 32, 19 };
    }
}

// A panel with a lowered bevel.
QFrame *makePanel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}

bool entersByUser(const QFocusEvent *event)
{
    return event->reason() != Qt::ActiveWindowFocusReason
        && event->reason() != Qt::PopupFocusReason;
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
    auto chooser = [this](QFileDialog::AcceptMode accept) {
        QFileDialog dialog(this);
        dialog.setNameFilters({ "Файлы *.txt (*.txt)", "Все файлы (*)" });
        dialog.setDefaultSuffix("txt");
        dialog.setAcceptMode(accept);
        dialog.setFileMode(
            accept == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    chooseOpenFile = [chooser] { return chooser(QFileDialog::AcceptOpen); };
    chooseSaveFile = [chooser] { return chooser(QFileDialog::AcceptSave); };

    adjustSize();
    setFixedSize(size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Start-up: title, addressing, the settings file, the first picture.
    m_title = windowTitle();
    q = int(std::find(m_components.begin(), m_components.end(), findChild<QWidget *>("Edit31"))
        - m_components.begin());
    setKeyboardOrder();
    LoadFromIni(*this, "./Ovrin.ini");
    Button3Click();
}

TForm1::~TForm1() = default;

QWidget *TForm1::addComponent(QWidget *component)
{
    m_components.push_back(component);
    return component;
}

void TForm1::createPlotPanel(QWidget *central)
{
    QFrame *Panel1 = makePanel(central, "Panel1", { 4, 4, 945, 236 });
    addComponent(Panel1);

    Image1 = new PlotView(m_plot.canvas(), Panel1);
    Image1->setObjectName("Image1");
    Image1->setGeometry(8, 20, plotWidth, plotHeight);
    addComponent(Image1);

    CheckBox11 = new QCheckBox("log", Panel1);
    CheckBox11->setObjectName("CheckBox11");
    CheckBox11->setGeometry(896, 4, 37, 13);
    CheckBox11->setLayoutDirection(Qt::RightToLeft); // caption left of the box
    connect(CheckBox11, &QCheckBox::clicked, this, &TForm1::CheckBox12Click);
    addComponent(CheckBox11);

    const char *octaves[] = { "C1 (32Гц)", "C2 (65Гц)", "C3 (131Гц)", "C4 (262Гц)", "C5 (523Гц)",
        "C6 (1047Гц)", "C7 (2093Гц)", "C8 (4186Гц)" };
    for (int k = 0; k < 8; ++k) {
        // Each label from C2 on begins 24 pixels left of the octave line it names.
        const QRect geometry = k == 0 ? QRect(4, 220, 57, 15) : QRect(120 * k - 16, 220, 67, 15);
        QLabel *label = makeLabel(Panel1, QString::fromUtf8(octaves[k]), geometry);
        label->setObjectName(QString("Label%1").arg(9 + k));
        addComponent(label);
    }

    auto *Label1 = new Caption("Первые 3 частоты:", Qt::AlignRight, Panel1);
    Label1->setGeometry(20, 32, 101, 16);
    Label1->setObjectName("Label1");
    setBackground(Label1, clWindow);
    addComponent(Label1);
    Caption **panels[] = { &Panel3, &Panel4, &Panel5 };
    for (int i = 0; i < 3; ++i) {
        auto *panel = new Caption("- - -", Qt::AlignHCenter, Panel1);
        panel->setGeometry(124 + 124 * i, 28, 120, 20);
        panel->setObjectName(QString("Panel%1").arg(3 + i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(2);
        setBackground(panel, clWindow);
        *panels[i] = panel;
        addComponent(panel);
    }
}

void TForm1::createBoreEditor(QWidget *central)
{
    QFrame *Panel2 = makePanel(central, "Panel2", { 4, 248, 1045, 93 });
    addComponent(Panel2);

    // The picture of the bore, back to front.
    addComponent(makeShape(Panel2, { 8, 36, 65, 35 }, clWall)); // reed end
    addComponent(makeShape(Panel2, { 16, 44, 69, 20 }, clWindow)); // its channel
    QWidget *inside = addComponent(makeShape(Panel2, { 72, 32, 898, 41 }, clWindow));
    inside->setToolTip("Длина канала");
    addComponent(makeShape(Panel2, { 68, 26, 901, 17 }, clWall)); // upper wall
    addComponent(makeShape(Panel2, { 68, 64, 901, 17 }, clWall)); // lower wall
    addComponent(makeShape(Panel2, { 8, 46, 8, 8 }, Qt::red));
    addComponent(makeShape(Panel2, { 8, 54, 8, 8 }, Qt::blue));
    addComponent(
        makeLabel(Panel2, "закрыто -->", { 60, 7, 69, 13 }, Qt::AlignRight | Qt::AlignVCenter));
    addComponent(makeLabel(Panel2, "(эфф.)", { 12, 71, 45, 13 }, Qt::AlignCenter));
    const struct
    {
        const char *text;
        int y;
    } rows[] = { { "<-- d отв., мм", 20 }, { "<-- t отв.,  мм", 32 }, { "<-- Lкан., мм", 48 },
        { "<-- Dкан., мм", 64 } };
    for (const auto &row : rows)
        addComponent(makeLabel(Panel2, QString::fromUtf8(row.text), { 972, row.y, 72, 13 }));

    PopupMenu1D = new QMenu(this);
    connect(PopupMenu1D->addAction("Установить все"), &QAction::triggered, this, &TForm1::N1Click);
    PopupMenu1D->addAction("Отмена");
    PopupMenu2t = new QMenu(this);
    connect(PopupMenu2t->addAction("Установить все"), &QAction::triggered, this, &TForm1::N3Click);
    PopupMenu2t->addAction("Отмена");

    // The fifty-four controls of the parameter set, in component order.
    int editNumber = 29;
    int checkNumber = 12;
    for (int offset = offsets::reedLength; offset <= offsets::diameter(11); ++offset) {
        const FieldInfo &info = fieldInfo(offset);
        QWidget *control;
        if (info.kind == FieldKind::HoleState) {
            auto *box = new HoleCheckBox(Panel2);
            box->setObjectName(QString("CheckBox%1").arg(checkNumber++));
            connect(box, &QCheckBox::clicked, this, &TForm1::CheckBox12Click);
            control = box;
        } else {
            auto *field = new QLineEdit(QString::fromUtf8(info.defaultText), Panel2);
            field->setObjectName(QString("Edit%1").arg(editNumber++));
            field->setFrame(false);
            field->setTextMargins(0, 0, 0, 0);
            field->setToolTip(QString::fromUtf8(info.hint));
            if (info.popup != PopupMenu::None)
                field->setContextMenuPolicy(Qt::PreventContextMenu);
            connect(field, &QLineEdit::textChanged, this, &TForm1::Edit31Change);
            control = field;
        }
        control->setGeometry(boreGeometry(offset));
        setBackground(control, backgroundColour(info.background));
        control->installEventFilter(this);
        addComponent(control);
    }
}

void TForm1::createRightColumn(QWidget *central)
{
    for (int offset : { offsets::speedOfSound, offsets::airDensity }) {
        auto *field = new QLineEdit(QString::fromUtf8(fieldInfo(offset).defaultText), central);
        field->setObjectName(offset == offsets::speedOfSound ? "Edit25" : "Edit28");
        field->setGeometry(
            offset == offsets::speedOfSound ? QRect(952, 72, 53, 21) : QRect(952, 120, 41, 21));
        connect(field, &QLineEdit::textChanged, this, &TForm1::Edit31Change);
        addComponent(field);
    }
    addComponent(makeLabel(central, "Скорость звука:", { 952, 56, 96, 13 }));
    addComponent(makeLabel(central, "м/с", { 1009, 76, 30, 13 }));
    addComponent(makeLabel(central, "Плотность возд.:", { 952, 104, 96, 13 }));
    addComponent(makeLabel(central, "кг/куб.м", { 997, 124, 52, 13 }));
}

void TForm1::createSlider(QWidget *central)
{
    GroupBox1 = new QGroupBox(central);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(164, 344, 689, 73);
    addComponent(GroupBox1);

    Label22 = makeLabel(GroupBox1, "", { 236, 9, 257, 16 }, Qt::AlignCenter);
    Label22->setObjectName("Label22");
    QPalette hint = Label22->palette();
    hint.setColor(QPalette::WindowText, clFuchsia);
    Label22->setPalette(hint);
    addComponent(Label22);
    addComponent(makeLabel(GroupBox1, "min", { 128, 33, 24, 11 }));
    Edit26 = new QLineEdit("0.0", GroupBox1);
    Edit26->setObjectName("Edit26");
    Edit26->setGeometry(128, 44, 29, 17);
    Edit26->setFrame(false);
    Edit26->setReadOnly(true);
    setBackground(Edit26, clBtnFace);
    addComponent(Edit26);
    addComponent(makeLabel(GroupBox1, "max", { 540, 33, 24, 11 }));
    Edit27 = new QLineEdit("99.99", GroupBox1);
    Edit27->setObjectName("Edit27");
    Edit27->setGeometry(540, 44, 37, 21);
    Edit27->setFrame(false);
    setBackground(Edit27, clBtnFace);
    addComponent(Edit27);

    TrackBar1 = new QSlider(Qt::Horizontal, GroupBox1);
    TrackBar1->setObjectName("TrackBar1");
    TrackBar1->setGeometry(148, 24, 393, 45);
    TrackBar1->setRange(0, 1000);
    TrackBar1->setValue(500);
    TrackBar1->setTickPosition(QSlider::TicksAbove);
    TrackBar1->setTickInterval(100);
    TrackBar1->setSingleStep(1);
    TrackBar1->setPageStep(1);
    TrackBar1->installEventFilter(this);
    TrackBar1->setAutoFillBackground(true); // opaque: a move repaints the slider, not the group
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    addComponent(TrackBar1);
    GroupBox1->hide();
}

void TForm1::createMenus()
{
    QMenu *file = menuBar()->addMenu("Файл");
    connect(file->addAction("Открыть..."), &QAction::triggered, this, &TForm1::N7Click);
    connect(file->addAction("Сохранить как..."), &QAction::triggered, this, &TForm1::N8Click);
    file->addSeparator();
    connect(file->addAction("Выход"), &QAction::triggered, this, &TForm1::N10Click);
    QMenu *help = menuBar()->addMenu("Справка");
    connect(help->addAction("О программе..."), &QAction::triggered, this, &TForm1::N6Click);
}

// Speed of sound, "log", the bore editor in component order, air density, then the slider's.
void TForm1::setKeyboardOrder()
{
    std::vector<QWidget *> chain { findChild<QWidget *>("Edit25"), CheckBox11 };
    for (int offset = offsets::reedLength; offset <= offsets::diameter(11); ++offset)
        chain.push_back(m_components.at(std::size_t(q + offset)));
    chain.push_back(findChild<QWidget *>("Edit28"));
    chain.push_back(Edit26);
    chain.push_back(Edit27);
    chain.push_back(TrackBar1);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

QLineEdit *TForm1::fieldAt(int index) const
{
    return qobject_cast<QLineEdit *>(m_components.at(std::size_t(index)));
}

int TForm1::componentIndex(const QObject *object) const
{
    const auto it = std::find(m_components.begin(), m_components.end(), object);
    return it == m_components.end() ? -1 : int(it - m_components.begin());
}

int TForm1::tagOf(int index) const
{
    const int offset = index - q;
    return offset >= offsets::first && offset <= offsets::last ? fieldInfo(offset).tag : 0;
}

std::string TForm1::text(int offset) const
{
    return fieldAt(q + offset)->text().toStdString();
}

void TForm1::setText(int offset, const std::string &text)
{
    QLineEdit *field = fieldAt(q + offset);
    const QString value = QString::fromStdString(text);
    if (field->text() != value)
        field->setText(value);
    if (m_pending)
        std::rethrow_exception(std::exchange(m_pending, nullptr));
}

HoleState TForm1::holeState(int offset) const
{
    switch (qobject_cast<QCheckBox *>(m_components.at(std::size_t(q + offset)))->checkState()) {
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
            showBox(QMessageBox::Critical, QString::fromStdString(e.what()) + ".");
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
    const Readouts readouts = recompute(*this, m_plot);
    Panel3->setText(QString::fromStdString(readouts[0]));
    Panel4->setText(QString::fromStdString(readouts[1]));
    Panel5->setText(QString::fromStdString(readouts[2]));
    m_completed = true;
}

void TForm1::Edit31Change()
{
    if (mode == 0)
        guarded([this] { Button3Click(); });
}

void TForm1::CheckBox12Click()
{
    guarded([this] { Button3Click(); });
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const int index = componentIndex(watched);
    const int offset = index - q;
    if (watched == TrackBar1) {
        if (event->type() == QEvent::FocusOut && entersByUser(static_cast<QFocusEvent *>(event)))
            TrackBar1Exit();
        return false;
    }
    if (index < 0 || offset < offsets::first || offset > offsets::diameter(11))
        return false;
    const FieldInfo &info = fieldInfo(offset);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (info.kind != FieldKind::HoleState && entersByUser(static_cast<QFocusEvent *>(event))) {
            if (info.tag == 1)
                guarded([&] { Edit31Enter(index); });
            else
                guarded([&] { Edit33Enter(index); });
        }
        break;
    case QEvent::MouseButtonPress: {
        const auto button = static_cast<QMouseEvent *>(event)->button();
        if (info.kind == FieldKind::HoleState)
            guarded([&] { CheckBox12MouseDown(index, button); });
        else if (info.popup == PopupMenu::Diameters)
            m_diameterSource = index; // Edit30MouseDown
        else if (info.popup == PopupMenu::Depths)
            m_depthSource = index; // Edit34MouseDown
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        QWidget *widget = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::RightButton && info.popup != PopupMenu::None
            && widget->rect().contains(mouse->position().toPoint())) {
            QMenu *menu = info.popup == PopupMenu::Diameters ? PopupMenu1D : PopupMenu2t;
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

void TForm1::CheckBox12MouseDown(int index, Qt::MouseButton button)
{
    auto *box = static_cast<QCheckBox *>(m_components.at(std::size_t(index)));
    QWidget *opening = m_components.at(std::size_t(offsets::holeDiameterOfState(index - q) + q));
    if (button == Qt::RightButton) {
        const bool changed = box->checkState() != Qt::PartiallyChecked;
        box->setCheckState(Qt::PartiallyChecked);
        if (changed)
            Button3Click();
        setBackground(opening, clWall);
        setBackground(box, clBtnFace);
        return;
    }
    const bool closed = box->checkState() == Qt::Checked;
    setBackground(opening, clWindow);
    setBackground(box, closed ? clBtnFace : clWall);
}

void TForm1::setTextColour(int index, const QColor &colour)
{
    QWidget *field = m_components.at(std::size_t(index));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Text, colour);
    field->setPalette(palette);
}

void TForm1::startTuning(int index)
{
    if (m_tuned != 0)
        setTextColour(m_tuned, clBlack);
    setTextColour(index, clFuchsia);
    GroupBox1->show();
    Label22->setText(fieldAt(index)->toolTip());
    m_tuned = index;
}

void TForm1::placeSlider(double position)
{
    const QSignalBlocker quiet(TrackBar1);
    TrackBar1->setValue(
        int(std::clamp(position, double(TrackBar1->minimum()), double(TrackBar1->maximum()))));
}

void TForm1::Edit31Enter(int index)
{
    using namespace checked;
    startTuning(index);
    const double x = checkedNumber(fieldAt(index)->text().toStdString());
    const double y = checkedNumber(fieldAt(offsets::pairedLength(index))->text().toStdString());
    Edit26->setText("0");
    {
        const QSignalBlocker quiet(TrackBar1);
        TrackBar1->setMinimum(0);
    }
    const double total = add(x, y);
    Edit27->setText(QString::fromStdString(formatFixed2(total)));
    placeSlider(std::trunc(div(mul(1000, x), total)));
}

void TForm1::Edit33Enter(int index)
{
    using namespace checked;
    startTuning(index);
    const double v = checkedNumber(fieldAt(index)->text().toStdString());
    Edit26->setText("0");
    {
        const QSignalBlocker quiet(TrackBar1);
        TrackBar1->setMinimum(tagOf(index) == 2 ? 10 : 0);
    }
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
        if (m_tuned == 0)
            return;
        const double max = checkedNumber(Edit27->text().toStdString());
        const double v = div(mul(max, TrackBar1->value()), 1000);
        setText(m_tuned - q, formatFixed2(v));
        setTextColour(m_tuned, clFuchsia);
        if (tagOf(m_tuned) == 1)
            setText(offsets::pairedLength(m_tuned) - q, formatFixed2(sub(max, v)));
    });
}

void TForm1::TrackBar1Exit()
{
    if (m_tuned != 0)
        setTextColour(m_tuned, clBlack);
    m_tuned = 0;
}

void TForm1::setAll(int source, const std::vector<int> &targets)
{
    if (source == 0)
        return;
    guarded([&] {
        mode = 1;
        const std::string value = fieldAt(source)->text().toStdString();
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
}

void TForm1::N3Click()
{
    std::vector<int> depths;
    for (int k = 9; k >= 0; --k)
        depths.push_back(offsets::holeDepth(k));
    setAll(m_depthSource, depths);
}

void TForm1::N6Click()
{
    showBox(QMessageBox::NoIcon, m_aboutText);
}

void TForm1::setCaptionFile(const QString &path)
{
    const QString caption = windowTitle();
    const int end = caption.indexOf("rin") + 3;
    const int folder
        = std::max({ path.lastIndexOf('/'), path.lastIndexOf('\\'), path.lastIndexOf(':') });
    setWindowTitle(caption.left(end) + " - " + path.mid(folder + 1));
}

void TForm1::N7Click()
{
    guarded([this] {
        const QString path = chooseOpenFile();
        if (path.isEmpty())
            return;
        if (!QFileInfo(path).isFile())
            throw FileError(
                "Не удалось открыть файл " + path.toStdString() + ": No such file or directory");
        LoadFromIni(*this, QFile::encodeName(path).toStdString());
        if (m_tuned != 0)
            setTextColour(m_tuned, clBlack);
        GroupBox1->hide();
        setCaptionFile(path);
        Button3Click();
    });
}

void TForm1::N8Click()
{
    guarded([this] {
        const QString path = chooseSaveFile();
        if (path.isEmpty())
            return;
        saveInstrument(*this, QFile::encodeName(path).toStdString());
        setCaptionFile(path);
    });
}

void TForm1::N10Click()
{
    QApplication::quit();
}

} // namespace ovrin
