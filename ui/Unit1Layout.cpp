// The window's construction: every control at its pixel place, in component order, and the
// menus. The behaviour of the controls is in Unit1.cpp.
#include "ui/Unit1.h"
#include "ui/listening.h"

#include "ui/TuningWindow.h"
#include "ui/exports.h"
#include "ui/language.h"
#include "ui/look.h"
#include "ui/recentmenu.h"
#include "ui/reference.h"
#include "ui/widgets.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSlider>
#include <QUndoStack>

#include <functional>
#include <vector>

namespace ovrin {

namespace {

// Takes text that is final as given, so it suits the slider's "min" and "max" and the slider's
// caption, which is not one fixed phrase. The overload that starts with a TranslatedTexts argument
// builds on this one for labels that follow the language. The parent widget owns the label, so
// callers need not delete it.
QLabel *makeLabel(QWidget *parent, const QString &text, const QRect &geometry,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

// An action, a menu and a label whose texts follow the language.
QAction *textAction(TranslatedTexts &texts, QMenu *menu, const char *source)
{
    // The action starts without text because the registration with TranslatedTexts supplies it.
    // Setting a literal here instead would leave the action out of a later language change.
    QAction *action = menu->addAction(QString());
    texts.text(action, source);
    return action;
}

// A template because the parent is either the menu bar or another menu: both offer
// addMenu(QString), but they have no common base class that declares it.
template<class Parent> QMenu *textMenu(TranslatedTexts &texts, Parent *parent, const char *source)
{
    QMenu *menu = parent->addMenu(QString());
    texts.text(menu, source);
    return menu;
}

// Gives the geometry and alignment to the plain overload, then binds the empty label to its source
// string. The source should be marked with QT_TR_NOOP at the call, or the translation tools will
// not collect it.
QLabel *makeLabel(TranslatedTexts &texts, QWidget *parent, const char *source,
    const QRect &geometry, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    QLabel *label = makeLabel(parent, QString(), geometry, alignment);
    texts.text(label, source);
    return label;
}

// Where the bore editor's control at an offset stands in Panel2: the 80-pixel grid of the
// segments, with the reed length, D[0], L[10] and D[11] off it.
QRect boreGeometry(int offset)
{
    // The reed length and D[0] must be tested before the arithmetic below. The fifty-four offsets
    // end at 51, so they begin at -2, and a negative offset has a negative remainder in C++, which
    // would land in the default case and be placed as a hole box.
    if (offset == offsets::reedLength)
        return { 24, 46, 40, 12 };
    if (offset == offsets::diameter(0))
        return { 69, 65, 37, 15 };
    // Five offsets make one segment, and each segment is 80 pixels wide. Offset 27, for example,
    // gives j = 5 and x = 400; its remainder 2 selects d[5], which is placed at 136 + 400 = 536.
    const int j = offset / 5;
    const int x = 80 * j;
    switch (offset % 5) {
    case 0: // L[j]
        // Offset 50 is L[10]. The grid would put it at 96 + 800 = 896, but it stands at 908.
        return j == 10 ? QRect(908, 47, 40, 12) : QRect(96 + x, 47, 40, 12);
    case 1: // D[j+1]
        // Offset 51 is D[11]. The grid would put it at 940; at 932 with a width of 37 it ends at
        // 969, exactly where the walls of the bore picture end.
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

} // namespace

// Returns its argument so that a control can be created, listed and used in one expression. A
// control's position in this list is its component index, and offsets are converted through that
// index, so the order of these calls matters: a control added in between shifts the index of those
// after it. The list holds plain pointers; the Qt parents own the widgets.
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
    // clicked answers the user's click but not setChecked(), so writing the box from the
    // document's value does not start a recomputation through this connection. toggled would.
    connect(CheckBox11, &QCheckBox::clicked, this, &TForm1::CheckBox12Click);
    addComponent(CheckBox11);

    // QT_TR_NOOP only marks a literal for the translation tools and leaves it unchanged. The
    // lookup comes later through m_texts, whose context "ovrin::TForm1" is the class these marks
    // stand in; moving them to another class would separate them from their translations.
    const char *octaves[] = { QT_TR_NOOP("C1 (32Гц)"), QT_TR_NOOP("C2 (65Гц)"),
        QT_TR_NOOP("C3 (131Гц)"), QT_TR_NOOP("C4 (262Гц)"), QT_TR_NOOP("C5 (523Гц)"),
        QT_TR_NOOP("C6 (1047Гц)"), QT_TR_NOOP("C7 (2093Гц)"), QT_TR_NOOP("C8 (4186Гц)") };
    // Labels are named Label9 to Label16. For k = 1 the label starts at 104 and its line is at
    // 128, which is x = 120 inside the plot, since Image1 starts 8 pixels into the panel. The
    // first label cannot follow the rule, as 120 * 0 - 16 is off the panel, so it stands at 4 and
    // is narrower.
    for (int k = 0; k < 8; ++k) {
        // Each label from C2 on begins 24 pixels left of the octave line it names.
        const QRect geometry = k == 0 ? QRect(4, 220, 57, 15) : QRect(120 * k - 16, 220, 67, 15);
        QLabel *label = makeLabel(m_texts, Panel1, octaves[k], geometry);
        label->setObjectName(QString("Label%1").arg(9 + k));
        addComponent(label);
    }

    // The caption is bound through a setter function rather than m_texts.text(). The function
    // keeps a copy of the pointer, so the widget has to stay alive for as long as texts may be
    // set.
    auto *Label1 = new Caption(QString(), Qt::AlignRight, Panel1);
    m_texts.bind(
        QT_TR_NOOP("Первые 3 частоты:"), [Label1](const QString &s) { Label1->setText(s); });
    Label1->setGeometry(20, 32, 101, 16);
    Label1->setObjectName("Label1");
    setBackground(Label1, clWindow);
    addComponent(Label1);
    // Addresses of the three members, so that the loop can fill each of them. The panels start at
    // 124, 248 and 372 and are 120 wide, which leaves 4 pixels between neighbours.
    ReadoutCaption **panels[] = { &Panel3, &Panel4, &Panel5 };
    for (int i = 0; i < 3; ++i) {
        auto *panel = new ReadoutCaption("- - -", Qt::AlignHCenter, Panel1);
        panel->setGeometry(124 + 124 * i, 28, 120, 20);
        panel->setObjectName(QString("Panel%1").arg(3 + i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setLineWidth(2);
        // The readouts' deviation is not in cents: the Строй table, its exports and the
        // drawing give true cents.
        m_texts.toolTip(panel,
            QT_TR_NOOP("Отклонение от ближайшей ноты (A4 = 440 Гц) — в сотых долях полутона "
                       "по частоте, не в центах. Таблица «Строй» даёт центы."));
        setBackground(panel, clWindow);
        *panels[i] = panel;
        addComponent(panel);
    }
}

void TForm1::createBoreEditor(QWidget *central)
{
    // Qt draws a later sibling over an earlier one, so the order of creation here is also the
    // stacking order: the picture first, then the captions, then the editing controls on top.
    // Creating a shape after the fields would cover them.
    QFrame *Panel2 = makePanel(central, "Panel2", { 4, 248, 1045, 93 });
    addComponent(Panel2);

    // The picture of the bore, back to front.
    addComponent(makeShape(Panel2, { 8, 36, 65, 35 }, toQColor(wallColour))); // reed end
    addComponent(makeShape(Panel2, { 16, 44, 69, 20 }, clWindow)); // its channel
    // The rectangle spans y 32 to 73, but the two walls added after it cover its edges, so the
    // channel shows from y 43 to 64. The L fields, at y 47 and 12 high, lie inside that strip,
    // while the D fields lie on the lower wall.
    QWidget *inside = addComponent(makeShape(Panel2, { 72, 32, 898, 41 }, clWindow));
    m_texts.toolTip(inside, QT_TR_NOOP("Длина канала"));
    addComponent(makeShape(Panel2, { 68, 26, 901, 17 }, toQColor(wallColour))); // upper wall
    addComponent(makeShape(Panel2, { 68, 64, 901, 17 }, toQColor(wallColour))); // lower wall
    addComponent(makeShape(Panel2, { 8, 46, 8, 8 }, Qt::red));
    addComponent(makeShape(Panel2, { 8, 54, 8, 8 }, Qt::blue));
    // The arrow ends at x 129, just before the first hole box at 136, and shares that row's y of
    // 7.
    addComponent(makeLabel(m_texts, Panel2, QT_TR_NOOP("закрыто -->"), { 60, 7, 69, 13 },
        Qt::AlignRight | Qt::AlignVCenter));
    addComponent(
        makeLabel(m_texts, Panel2, QT_TR_NOOP("(эфф.)"), { 12, 71, 45, 13 }, Qt::AlignCenter));
    // Captions for the rows of fields, placed at x 972, just right of the walls' end at 969. Their
    // y values follow the rows in boreGeometry, so moving a row there means moving its caption
    // here.
    const struct
    {
        const char *text;
        int y;
    } rows[] = { { QT_TR_NOOP("<-- d отв., мм"), 20 }, { QT_TR_NOOP("<-- t отв.,  мм"), 32 },
        { QT_TR_NOOP("<-- Lкан., мм"), 48 }, { QT_TR_NOOP("<-- Dкан., мм"), 64 } };
    for (const auto &row : rows)
        addComponent(makeLabel(m_texts, Panel2, row.text, { 972, row.y, 72, 13 }));

    // "Установить все" and "Отмена": the bore's diameters, the holes' depths, their diameters.
    auto popup = [this](void (TForm1::*setAllOf)()) {
        // The window is the parent because each menu serves a whole row of fields and belongs to
        // none of them.
        auto *menu = new QMenu(this);
        QAction *all = menu->addAction(QString());
        m_texts.text(all, QT_TR_NOOP("Установить все"));
        connect(all, &QAction::triggered, this, setAllOf);
        // No handler is connected: choosing any item closes a menu, and that is all this one has
        // to do.
        m_texts.text(menu->addAction(QString()), QT_TR_NOOP("Отмена"));
        return menu;
    };
    PopupMenu1D = popup(&TForm1::N1Click);
    PopupMenu2t = popup(&TForm1::N3Click);
    m_holeDiameterMenu = popup(&TForm1::setAllHoleDiameters);

    // The fifty-four controls of the parameter set, in component order.
    int editNumber = 29;
    // Holes and fields are numbered separately along one run of offsets. The reed length becomes
    // Edit29, D[0] Edit30 and L[0] Edit31, and the hole boxes run from CheckBox12 to CheckBox21.
    // The handlers Edit31Change and CheckBox12Click carry the name of the first L field and the
    // first hole box but serve the whole row of controls.
    int checkNumber = 12;
    for (int offset = offsets::reedLength; offset <= offsets::diameter(11); ++offset) {
        const FieldInfo &info = fieldInfo(offset);
        const FieldStyle &style = fieldStyle(offset);
        QWidget *control;
        if (info.kind == FieldKind::HoleState) {
            auto *box = new HoleCheckBox(Panel2);
            box->setObjectName(QString("CheckBox%1").arg(checkNumber++));
            connect(box, &QCheckBox::clicked, this, &TForm1::CheckBox12Click);
            control = box;
        } else {
            // The default text goes in through the constructor, before textChanged is connected
            // below, so building the editor does not call Edit31Change on a window that is only
            // half made.
            auto *field = new QLineEdit(QString::fromUtf8(info.defaultText), Panel2);
            field->setObjectName(QString("Edit%1").arg(editNumber++));
            field->setFrame(false);
            field->setTextMargins(0, 0, 0, 0);
            m_texts.toolTip(field, style.hint);
            // The hint's source text: the slider's caption translates it.
            field->setProperty("hint", QString::fromUtf8(style.hint));
            // With PreventContextMenu the line edit does not open its standard menu, and
            // right-button presses arrive as ordinary mouse events. That leaves the right button
            // free for the "Установить все" menus.
            if (style.popup != PopupMenu::None)
                field->setContextMenuPolicy(Qt::PreventContextMenu);
            connect(field, &QLineEdit::textChanged, this, &TForm1::Edit31Change);
            control = field;
        }
        control->setGeometry(boreGeometry(offset));
        setBackground(control, backgroundColour(style.background));
        // Events for this control now pass through TForm1::eventFilter before the control itself
        // handles them. The right-hand column's two fields are built without this.
        control->installEventFilter(this);
        // The loop adds exactly one component per offset, so neighbouring offsets are neighbours
        // in the list and an offset differs from its index by a constant. A second addComponent
        // call inside the loop would break that.
        addComponent(control);
    }
}

void TForm1::createRightColumn(QWidget *central)
{
    // Both fields belong to the parameter set although they stand outside the bore editor, so they
    // share its change handler. Their object names are needed later: setKeyboardOrder() finds them
    // by "Edit25" and "Edit28", as no member points to them.
    for (int offset : { offsets::speedOfSound, offsets::airDensity }) {
        auto *field = new QLineEdit(QString::fromUtf8(fieldInfo(offset).defaultText), central);
        field->setObjectName(offset == offsets::speedOfSound ? "Edit25" : "Edit28");
        field->setGeometry(
            offset == offsets::speedOfSound ? QRect(952, 72, 53, 21) : QRect(952, 120, 41, 21));
        connect(field, &QLineEdit::textChanged, this, &TForm1::Edit31Change);
        addComponent(field);
    }
    addComponent(makeLabel(m_texts, central, QT_TR_NOOP("Скорость звука:"), { 952, 56, 96, 13 }));
    // The units stand 4 pixels after their fields: the speed field ends at 1005 and this label
    // starts at 1009; the density field ends at 993 and its unit starts at 997.
    addComponent(makeLabel(m_texts, central, QT_TR_NOOP("м/с"), { 1009, 76, 30, 13 }));
    addComponent(makeLabel(m_texts, central, QT_TR_NOOP("Плотность возд.:"), { 952, 104, 96, 13 }));
    addComponent(makeLabel(m_texts, central, QT_TR_NOOP("кг/куб.м"), { 997, 124, 52, 13 }));
}

void TForm1::createSlider(QWidget *central)
{
    GroupBox1 = new QGroupBox(central);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(164, 344, 689, 73);
    addComponent(GroupBox1);

    // Created empty with the untranslated overload, because its caption depends on the field being
    // tuned and comes from that field's "hint" property.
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
    // The lower limit is for display and cannot be typed, whereas Edit27, the upper one, stays
    // editable.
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

    TrackBar1 = new TrackBar(Qt::Horizontal, GroupBox1);
    TrackBar1->setObjectName("TrackBar1");
    TrackBar1->setGeometry(148, 24, 393, 45);
    // The slider has 1001 whole positions, 0 to 1000, and starts in the middle; a position is not
    // itself a field's value. Range and start are set before valueChanged is connected, so neither
    // reaches TrackBar1Change.
    TrackBar1->setRange(0, 1000);
    TrackBar1->setValue(500);
    TrackBar1->setTickPosition(QSlider::TicksAbove);
    TrackBar1->setTickInterval(100);
    TrackBar1->setSingleStep(1);
    // The page step equals the single step, so Page Up and Page Down, or a click beside the handle
    // where the style pages, move by one position rather than by Qt's default of ten.
    TrackBar1->setPageStep(1);
    TrackBar1->installEventFilter(this);
    TrackBar1->setAutoFillBackground(true); // opaque: a move repaints the slider, not the group
    // valueChanged is also emitted when code calls setValue() with a different value, not just
    // when the user drags. Code that places the slider has to allow for this handler running.
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
    // Each drag of the handle is a step of its own, even on the field the last drag moved.
    connect(TrackBar1, &QSlider::sliderPressed, this, [this] { m_document->endRun(); });
    addComponent(TrackBar1);
    // An explicit hide() keeps the group out of sight when the window itself is shown. It appears
    // once a field is tuned, see startTuning().
    GroupBox1->hide();
}

// The order here is both the order on the menu bar and a dependency: createViewMenu() creates
// m_listening, which createModelMenu() connects to. The document, the analysis, the exports and
// the reference curve must exist before this is called, because the menus take their pointers or
// references at once.
void TForm1::createMenus()
{
    createFileMenu(textMenu(m_texts, menuBar(), QT_TR_NOOP("&Файл")));
    createEditMenu(textMenu(m_texts, menuBar(), QT_TR_NOOP("&Правка")));
    createViewMenu(textMenu(m_texts, menuBar(), QT_TR_NOOP("&Вид")));
    createModelMenu(textMenu(m_texts, menuBar(), QT_TR_NOOP("&Модель")));
    createHelpMenu(textMenu(m_texts, menuBar(), QT_TR_NOOP("&Справка")));
}

void TForm1::createFileMenu(QMenu *file)
{
    QAction *open = textAction(m_texts, file, QT_TR_NOOP("Открыть..."));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(open, &QAction::triggered, this, &TForm1::N7Click);
    QAction *save = textAction(m_texts, file, QT_TR_NOOP("Сохранить"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, &TForm1::saveClick);
    QAction *saveAs = textAction(m_texts, file, QT_TR_NOOP("Сохранить как..."));
    saveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(saveAs, &QAction::triggered, this, &TForm1::N8Click);
    bindRecentFilesMenu(textMenu(m_texts, file, QT_TR_NOOP("Недавние файлы")), *m_document);
    bindExamplesMenu(textMenu(m_texts, file, QT_TR_NOOP("Примеры")), *m_document);
    QMenu *exports = textMenu(m_texts, file, QT_TR_NOOP("Экспорт"));
    // The actions below copy this raw pointer. m_exports therefore has to be set before the menu
    // is built and must not be replaced afterwards, or they would call into a deleted object.
    Exports *exporter = m_exports.get();
    connect(textAction(m_texts, exports, QT_TR_NOOP("Рисунок PNG...")), &QAction::triggered, this,
        [exporter] { exporter->picture(); });
    connect(textAction(m_texts, exports, QT_TR_NOOP("Столбцы CSV...")), &QAction::triggered, this,
        [exporter] { exporter->columns(); });
    connect(textAction(m_texts, exports, QT_TR_NOOP("Строй CSV...")), &QAction::triggered, this,
        [exporter] { exporter->tuning(); });
    connect(textAction(m_texts, exports, QT_TR_NOOP("График с подписями...")), &QAction::triggered,
        this, [exporter] { exporter->labelledPlot(); });
    connect(textAction(m_texts, exports, QT_TR_NOOP("Звук (WAV)…")), &QAction::triggered, this,
        [exporter] { exporter->sound(); });
    // The workshop drawing at 1:1: to a file, or cut into A4 sheets on a printer.
    connect(textAction(m_texts, file, QT_TR_NOOP("Чертёж…")), &QAction::triggered, this,
        [exporter] { exporter->drawing(); });
    QAction *print = textAction(m_texts, file, QT_TR_NOOP("Печать чертежа…"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(print, &QAction::triggered, this, [exporter] { exporter->printDrawing(); });
    file->addSeparator();
    QAction *exit = textAction(m_texts, file, QT_TR_NOOP("Выход"));
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &TForm1::N10Click);
}

void TForm1::createViewMenu(QMenu *view)
{
    // As with the exports, the lambdas keep the raw pointer, so the ReferenceCurve object must
    // stay the same one while the menu exists.
    ReferenceCurve *reference = m_reference.get();
    connect(textAction(m_texts, view, QT_TR_NOOP("Запомнить как эталон")), &QAction::triggered,
        this, [reference] { reference->keep(); });
    QAction *drop = textAction(m_texts, view, QT_TR_NOOP("Убрать эталон"));
    connect(drop, &QAction::triggered, this, [reference] { reference->drop(); });
    // Nothing to take away until a reference is shown.
    reference->onShown([drop](bool shown) { drop->setEnabled(shown); });
    connect(textAction(m_texts, view, QT_TR_NOOP("Загрузить эталон...")), &QAction::triggered, this,
        [reference] { reference->load(); });
    // The note of the window's holes, played by the instrument's reed.
    m_listening = new Listening(*m_document, *m_analysis, this);
    view->addSeparator();
    QAction *listen = textAction(m_texts, view, QT_TR_NOOP("Послушать"));
    listen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(listen, &QAction::triggered, m_listening, &Listening::playCurrent);
    view->addSeparator();
    // addMenu(QMenu *) does not take ownership, so the new menu is given its parent explicitly.
    view->addMenu(new LanguageMenu(view));
}

// The air, the model's options, the player and the tuning table.
void TForm1::createModelMenu(QMenu *model)
{
    QAction *air = textAction(m_texts, model, QT_TR_NOOP("Воздух…"));
    air->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    connect(air, &QAction::triggered, this, &TForm1::airClick);
    m_lossesAction = textAction(m_texts, model, QT_TR_NOOP("Потери в стенках"));
    m_lossesAction->setCheckable(true);
    // toggled also fires when code changes the check with setChecked(), unlike triggered, which
    // the other model actions use. Setting this check from code therefore runs the handler too,
    // unless the action's signals are blocked.
    connect(m_lossesAction, &QAction::toggled, this, [this](bool on) {
        // Starts from a copy of the document's current options and changes one member, so the
        // tone-hole and open-end choices pass through modelClick() untouched. The other handlers
        // of this menu work the same way.
        ModelOptions options = m_document->state().options;
        options.losses = on;
        modelClick(options, std::function<QString()>([] { return tr("Потери в стенках"); }));
    });
    // The tone holes' and the open end's models: exclusive choices, each one step; the first
    // is the description's.
    auto choices = [&](const char *title, const std::vector<const char *> &texts,
                       std::vector<QAction *> &actions, const std::function<void(int)> &chosen) {
        QMenu *menu = textMenu(m_texts, model, title);
        // A QActionGroup is exclusive by default: checking one action unchecks the others, and
        // clicking the checked one does not clear it.
        auto *group = new QActionGroup(menu);
        for (int i = 0; i < int(texts.size()); ++i) {
            QAction *action = group->addAction(QString());
            m_texts.text(action, texts[std::size_t(i)]);
            action->setCheckable(true);
            menu->addAction(action);
            actions.push_back(action);
            // chosen is captured by value because the parameter is a reference to a temporary made
            // for the call to choices(), while this connection lives on long after it.
            connect(action, &QAction::triggered, this, [chosen, i] { chosen(i); });
        }
        // Marks the first choice without calling chosen, since setChecked() does not emit
        // triggered; no undo step arises while the menu is built. The list of texts must not be
        // empty.
        actions[0]->setChecked(true);
    };
    choices(QT_TR_NOOP("Отверстия"),
        { QT_TR_NOOP("Простая модель"), QT_TR_NOOP("Лефевр–Скавоне (2012)") }, m_toneHoleActions,
        [this](int i) {
            ModelOptions options = m_document->state().options;
            // The position in the menu is converted straight to the enumerator, so the texts above
            // must keep the order of ToneHoles. The second entry gives i = 1 and ToneHoles(1), and
            // the step is named "Отверстия: " followed by that entry's text.
            options.toneHoles = ToneHoles(i);
            modelClick(options, std::function<QString()>([this, i] {
                return tr("Отверстия: %1").arg(m_toneHoleActions[std::size_t(i)]->text());
            }));
        });
    choices(QT_TR_NOOP("Открытый конец"),
        { QT_TR_NOOP("Масса"), QT_TR_NOOP("Без фланца"), QT_TR_NOOP("С фланцем") }, m_endActions,
        [this](int i) {
            ModelOptions options = m_document->state().options;
            // The same rule holds for OpenEnd: its three values are taken by position, so
            // reordering the texts would silently select another end model.
            options.end = OpenEnd(i);
            modelClick(options, std::function<QString()>([this, i] {
                return tr("Открытый конец: %1").arg(m_endActions[std::size_t(i)]->text());
            }));
        });
    // One step to the model to make by; checked while every one of its options is on.
    m_recommendedAction
        = textAction(m_texts, model, QT_TR_NOOP("Для изготовления (рекомендуется)"));
    m_recommendedAction->setCheckable(true);
    m_texts.toolTip(m_recommendedAction,
        QT_TR_NOOP("Потери в стенках, отверстия Лефевра–Скавоне и конец без фланца: модель, "
                   "которая предсказывает ноты измеренного инструмента с точностью до нескольких "
                   "центов"));
    connect(m_recommendedAction, &QAction::triggered, this, [this] {
        // Qt flips a checkable action before it emits triggered, so the check is first put back to
        // what the document says. If the recommended options are already on, a click would have
        // cleared the mark; this restores it, and no step is made. Otherwise the mark is off until
        // the change has gone through modelClick().
        m_recommendedAction->setChecked(m_document->state().options == recommendedOptions);
        if (m_document->state().options != recommendedOptions)
            modelClick(recommendedOptions,
                std::function<QString()>([] { return tr("Для изготовления"); }));
    });
    // Needs m_listening, which createViewMenu() has created by now.
    connect(textAction(m_texts, model, QT_TR_NOOP("Игрок…")), &QAction::triggered, m_listening,
        &Listening::editPlayer);
    model->addSeparator();
    QAction *scale = textAction(m_texts, model, QT_TR_NOOP("Строй"));
    scale->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(scale, &QAction::triggered, this, &TForm1::tuningClick);
    createTuningPlaceMenu(textMenu(m_texts, model, QT_TR_NOOP("Окно «Строй»")));
}

// Where the "Строй" window stands: a window of its own, or docked beside or below the
// described area.
void TForm1::createTuningPlaceMenu(QMenu *place)
{
    auto *group = new QActionGroup(place);
    const std::pair<const char *, TuningWindow::Place> places[] = {
        { QT_TR_NOOP("Отдельным окном"), TuningWindow::Place::Floating },
        { QT_TR_NOOP("Справа в главном окне"), TuningWindow::Place::Right },
        { QT_TR_NOOP("Снизу в главном окне"), TuningWindow::Place::Below },
    };
    // The init-captures below copy the place into each lambda. The lambdas outlive this function
    // and its local array, so they must not refer to either.
    for (const auto &[text, where] : places) {
        QAction *choice = textAction(m_texts, place, text);
        choice->setCheckable(true);
        group->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, where = where] {
            // Comes first because m_tuningWindow may still be null, and setPlace() on the next
            // statement relies on the window having been made.
            tuningClick();
            m_tuningWindow->setPlace(where);
        });
        // The tick is worked out each time the menu is about to open, so it also follows a place
        // changed by another route. Before the tuning window exists, the saved place is shown
        // instead. setChecked() does not emit triggered, so opening the menu moves nothing.
        connect(place, &QMenu::aboutToShow, choice, [this, choice, where = where] {
            const TuningWindow::Place now
                = m_tuningWindow ? m_tuningWindow->place() : TuningWindow::savedPlace();
            choice->setChecked(now == where);
        });
    }
}

void TForm1::createHelpMenu(QMenu *help)
{
    QAction *manual = textAction(m_texts, help, QT_TR_NOOP("Руководство"));
    // The platform's standard help key, for example F1 on Windows.
    manual->setShortcut(QKeySequence::HelpContents);
    connect(manual, &QAction::triggered, this, &TForm1::manualClick);
    connect(textAction(m_texts, help, QT_TR_NOOP("О программе...")), &QAction::triggered, this,
        &TForm1::N6Click);
}

// "Отменить: D[5]" and "Повторить: D[5]", naming the step, or the bare words when there is none.
void TForm1::createEditMenu(QMenu *edit)
{
    QUndoStack *history = m_document->undoStack();
    QAction *undo = edit->addAction(QString());
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    undo->setShortcutContext(Qt::ApplicationShortcut); // also from the "Строй" window
    // The history's signals report changes only, so the starting state has to be set by hand; the
    // same goes for redo below.
    undo->setEnabled(false);
    InstrumentDocument *document = m_document;
    connect(undo, &QAction::triggered, document, &InstrumentDocument::undo);
    QAction *redo = edit->addAction(QString());
    redo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    redo->setEnabled(false);
    connect(redo, &QAction::triggered, document, &InstrumentDocument::redo);
    // With the word "Отменить" and the step "D[5]" the text becomes "Отменить: D[5]"; with an
    // empty step it is the word alone, without a colon.
    auto name = [](QAction *action, const QString &word, const QString &step) {
        action->setText(step.isEmpty() ? word : word + ": " + step);
    };
    // The words follow the language; the steps keep the words they were made with.
    m_texts.bind(QT_TR_NOOP("Отменить"),
        [=](const QString &word) { name(undo, word, history->undoText()); });
    // These bindings cover a change of language, reading the current step from the history. A
    // change of step arrives through undoTextChanged and redoTextChanged below, which look up the
    // word again with tr(). Both routes are needed to keep the text current.
    m_texts.bind(QT_TR_NOOP("Повторить"),
        [=](const QString &word) { name(redo, word, history->redoText()); });
    // While a fit runs the history stays as it is.
    auto enable = [=] {
        // Both conditions are read afresh, whichever signal called, so one function serves all
        // three connections. When the lock is released, the actions return to what the history
        // allows.
        undo->setEnabled(history->canUndo() && !document->isLocked());
        redo->setEnabled(history->canRedo() && !document->isLocked());
    };
    connect(history, &QUndoStack::canUndoChanged, undo, enable);
    connect(history, &QUndoStack::canRedoChanged, redo, enable);
    connect(document, &InstrumentDocument::lockedChanged, undo, enable);
    connect(history, &QUndoStack::undoTextChanged, undo,
        [=, this](const QString &step) { name(undo, tr("Отменить"), step); });
    connect(history, &QUndoStack::redoTextChanged, redo,
        [=, this](const QString &step) { name(redo, tr("Повторить"), step); });
}

// Speed of sound, "log", the bore editor in component order, air density, then the slider's.
void TForm1::setKeyboardOrder()
{
    // Must run after the controls have been created, since it looks them up by object name and by
    // offset. The tab order differs from the component order: Edit25 leads the chain although it
    // is not the first control in the list.
    std::vector<QWidget *> chain { findChild<QWidget *>("Edit25"), CheckBox11 };
    for (int offset = offsets::reedLength; offset <= offsets::diameter(11); ++offset)
        chain.push_back(controlAt(offset));
    chain.push_back(findChild<QWidget *>("Edit28"));
    chain.push_back(Edit26);
    chain.push_back(Edit27);
    chain.push_back(TrackBar1);
    // setTabOrder() links one pair at a time, so the pairs must be given from front to back, each
    // starting with the control that ended the last. The sixty controls make fifty-nine calls.
    for (std::size_t i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

} // namespace ovrin
