// The window in English: every text a user reads, in every window, menu and dialog, comes from
// the translation; the language changes at once and back again to exactly the Russian texts;
// Russian is the start whatever the system's locale.
#include "tests/support/window.h"

#include "ui/language.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>

using namespace ovrin;
using namespace ovrin::testing;

namespace {

// A main window's text of a Russian source, in the language chosen.
QString shown(const char *source)
{
    return QCoreApplication::translate("ovrin::TForm1", source).remove('&');
}

// Every text a user can read in `root` and its children, each with where it was found: window
// titles, labels, buttons, group titles, tooltips, placeholders, spin boxes' words, combo
// boxes' items, actions and menus, and the tables' headers and cells (display and tooltip).
// A field's text is the user's figure, and is left out.
QStringList textsOf(QWidget *root)
{
    QStringList texts;
    auto add = [&](const QObject *where, const QString &what, const QString &text) {
        if (!text.isEmpty())
            texts << QString("%1 %2: %3").arg(where->objectName(), what, text);
    };
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        if (w->objectName() == "qtooltip_label")
            continue; // a tooltip shown: its text is the control's, taken there
        if (w->isWindow())
            add(w, "title", w->windowTitle());
        add(w, "tooltip", w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(w, "label", label->text());
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, "button", button->text());
        if (auto *group = qobject_cast<QGroupBox *>(w))
            add(w, "group", group->title());
        if (auto *field = qobject_cast<QLineEdit *>(w))
            add(w, "placeholder", field->placeholderText());
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w)) {
            add(w, "special", spin->specialValueText());
            add(w, "suffix", spin->property("suffix").toString());
        }
        if (auto *combo = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < combo->count(); ++i)
                add(w, "item", combo->itemText(i));
        if (auto *caption = qobject_cast<Caption *>(w))
            add(w, "caption", caption->text());
        if (auto *menu = qobject_cast<QMenu *>(w))
            add(w, "menu", menu->title());
        for (QAction *action : w->actions()) {
            add(action, "action", action->text());
            add(action, "action tooltip", action->toolTip());
        }
        if (auto *view = qobject_cast<QTableView *>(w); view && view->model()) {
            const QAbstractItemModel *model = view->model();
            for (int c = 0; c < model->columnCount(); ++c)
                add(w, "header", model->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    for (int role : { int(Qt::DisplayRole), int(Qt::ToolTipRole) })
                        add(w, "cell", model->index(r, c).data(role).toString());
        }
    }
    return texts;
}

QStringList cyrillic(const QStringList &texts)
{
    static const QRegularExpression letter("[\\x{0400}-\\x{04FF}]");
    return texts.filter(letter);
}

// Runs `inside` on the modal dialog that `open` shows, then closes it.
void withModal(const std::function<void()> &open, const std::function<void(QWidget *)> &inside)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (dialog) {
            inside(dialog);
            seen = true;
            dialog->close();
        }
    });
    open();
    QVERIFY(seen);
}

} // namespace

class LanguageTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(); }
    void cleanup()
    {
        setLanguage(Language::Russian);
        QCoreApplication::processEvents();
    }

    // Every window, menu, dialog, tooltip and table header in English, with no Cyrillic letter:
    // the figures, fingerings and note names are the user's or Latin.
    void englishLeavesNoRussianText()
    {
        setLanguage(Language::English);
        Window w;
        QTest::mouseClick(w.hole(9), Qt::LeftButton); // a hole closed: a step in the history
        menuAction(*w.form, shown("&Вид"), shown("Запомнить как эталон"))->trigger();
        menuAction(*w.form, shown("&Модель"), shown("Строй"))->trigger();
        auto *scale = w.form->findChild<TuningWindow *>("TuningWindow");
        QVERIFY(scale);
        QVERIFY(QTest::qWaitFor([&] { return !scale->pending(); }));
        scale->findChild<QPushButton *>("showSensitivity")->click();
        QTest::qWait(50);
        // The reports: a fit and a calibration with nothing to work on say why.
        scale->findChild<QPushButton *>("fit")->click();
        auto *report = scale->findChild<QLabel *>("report");
        QTRY_COMPARE(report->text(), QString("Nothing to fit: no row has a target."));
        scale->findChild<QPushButton *>("calibrate")->click();
        auto *workshop = scale->findChild<QLabel *>("workshopReport");
        QTRY_VERIFY(workshop->text().startsWith("Nothing to calibrate"));

        QStringList texts = textsOf(w.form.get()) + textsOf(scale);
        // Each control's tooltip as it is composed when shown: hint, place, reading.
        for (int offset = offsets::first; offset <= offsets::last; ++offset)
            texts << tipOf(w.component<QWidget>(offset));
        withModal([&] { menuAction(*w.form, shown("&Модель"), shown("Воздух…"))->trigger(); },
            [&](QWidget *dialog) { texts << textsOf(dialog); });
        withModal([&] { menuAction(*w.form, shown("&Модель"), shown("Игрок…"))->trigger(); },
            [&](QWidget *dialog) { texts << textsOf(dialog); });
        menuAction(*w.form, shown("&Справка"), shown("О программе..."))->trigger();
        QCOMPARE(w.boxes.size(), std::size_t(1));
        texts << w.boxes.back().text;
        menuAction(*w.form, shown("&Справка"), shown("Руководство"))->trigger();
        auto *manual = w.form->findChild<QDialog *>("manual");
        QVERIFY(manual);
        texts << textsOf(manual) << manual->findChild<QTextBrowser *>()->toPlainText();

        // The workshop drawing: its labels, tables and the conditions under its title.
        w.form->chooseDrawingFile = [&](const QString &) {
            return DrawingChoice { w.path("drawing.svg"), false };
        };
        menuAction(*w.form, shown("&Файл"), shown("Чертёж…"))->trigger();
        const QString svg = QString::fromUtf8(readFile(w.path("drawing.svg")));
        QVERIFY(svg.contains("Total body length: "));
        texts << svg;

        QVERIFY(texts.size() > 300);
        QVERIFY2(cyrillic(texts).isEmpty(), qPrintable(cyrillic(texts).join('\n')));
        // And the words are the translation's, not merely Latin.
        QVERIFY(texts.filter("Speed of sound:").size() == 1);
        QVERIFY(texts.filter(": Fingering").size() >= 1);
        QVERIFY(texts.contains(" action: Undo: hole 10: closed"));
        QVERIFY(
            texts.filter(QRegularExpression("Image1 tooltip: Reference:\n.* Hz\\)")).size() == 1);
        QVERIFY(manual->findChild<QTextBrowser *>()->toPlainText().contains("Tuning"));
    }

    // «Вид → Язык / Language» changes every text at once, keeps the choice, and changes back to
    // exactly the Russian texts; the instrument, its figures and its history stay.
    void theLanguageChangesAtOnceAndBack()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        QVERIFY(scale);
        menuAction(*w.form, "Справка", "Руководство")->trigger();
        menuAction(*w.form, "Вид", "Запомнить как эталон")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !scale->pending(); }));
        const QStringList russian = textsOf(w.form.get()) + textsOf(scale);
        const QString readout = w.readout(0);
        QVERIFY(readout.endsWith(" Гц)"));

        QMenu *languages = w.form->findChild<QMenu *>("languageMenu");
        QVERIFY(languages);
        QCOMPARE(languages->title(), QString("Язык / Language"));
        QCOMPARE(languages->actions().size(), 2);
        QVERIFY(languages->actions()[0]->isChecked());
        languages->actions()[1]->trigger(); // English
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the old manual
        QCOMPARE(savedLanguage(), Language::English);
        QVERIFY(menuAction(*w.form, "File", "Open...") != nullptr);
        QCOMPARE(scale->windowTitle(), QString("Tuning"));
        QCOMPARE(scale->findChild<QPushButton *>("fit")->text(), QString("Fit"));
        QCOMPARE(w.readout(0), QString(readout).replace(" Гц)", " Hz)"));
        QVERIFY(tipOf(w.field(offsets::holeDiameter(3))).startsWith("Hole diameter\nHole 4: "));
        auto *manual = w.form->findChild<QDialog *>("manual");
        QVERIFY(manual && manual->isVisible());
        QCOMPARE(manual->windowTitle(), QString("Manual"));
        const QStringList english = textsOf(w.form.get()) + textsOf(scale);
        QVERIFY2(cyrillic(english).isEmpty(), qPrintable(cyrillic(english).join('\n')));

        languages->actions()[0]->trigger(); // Russian
        QCoreApplication::processEvents();
        QCOMPARE(savedLanguage(), Language::Russian);
        QVERIFY(languages->actions()[0]->isChecked() && !languages->actions()[1]->isChecked());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(textsOf(w.form.get()) + textsOf(scale), russian);
        QCOMPARE(w.readout(0), readout);
        QVERIFY(!w.form->isWindowModified());
    }

    // The steps made before a switch are named in the new language: "Правка" and its stack.
    void stepsMadeBeforeASwitchFollowIt()
    {
        Window w;
        QTest::mouseClick(w.hole(3), Qt::LeftButton);
        w.type(w.field(offsets::holeDiameter(5)), "7.5");
        QVERIFY(menuAction(*w.form, "Правка", "Отменить: диаметр отверстия 6") != nullptr);
        QMenu *languages = w.form->findChild<QMenu *>("languageMenu");
        languages->actions()[1]->trigger(); // English
        QCoreApplication::processEvents();
        QUndoStack *stack = w.form->document().undoStack();
        QCOMPARE(stack->text(stack->count() - 1), QString("hole diameter 6"));
        QVERIFY(menuAction(*w.form, "Edit", "Undo: hole diameter 6") != nullptr);
        w.form->document().undo();
        QVERIFY(menuAction(*w.form, "Edit", "Undo: hole 4: closed") != nullptr);
        languages->actions()[0]->trigger(); // Russian
        QCoreApplication::processEvents();
        QVERIFY(menuAction(*w.form, "Правка", "Отменить: отверстие 4: закрыто") != nullptr);
        QVERIFY(menuAction(*w.form, "Правка", "Повторить: диаметр отверстия 6") != nullptr);
    }

    // Russian unless English was chosen, whatever the system's locale.
    void russianIsTheDefault()
    {
        QSettings().remove("language");
        const QLocale system;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const Language start = savedLanguage();
        QLocale::setDefault(system);
        QCOMPARE(start, Language::Russian);
        QSettings().setValue("language", "xx");
        QCOMPARE(savedLanguage(), Language::Russian);
        QSettings().setValue("language", "en");
        QCOMPARE(savedLanguage(), Language::English);
    }
};

QTEST_MAIN(LanguageTests)
#include "language_tests.moc"
