// The "Модель" menu: the air from temperature, humidity and CO2, and wall losses.
#include "tests/support/window.h"
#include "ui/prompts.h"

#include <QUndoStack>

#include "model/air.h"
#include "model/tuning.h"
#include "plot/notes.h"
#include "ui/AirDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

using namespace ovrin;
using namespace ovrin::testing;

namespace {

// Runs `inside` on the air dialog once it is shown, then lets the dialog's own loop go on.
void withAirDialog(Window &w, const std::function<void(AirDialog *)> &inside)
{
    // A failed QVERIFY inside the callback leaves the lambda but not this function. If no
    // AirDialog was the active modal widget, seen stays false and the check after the trigger
    // stops this helper too.
    bool seen = false;
    // Queued before the trigger because trigger() comes back only after the dialog has closed; the
    // zero timer then fires inside the dialog's event loop. For the same reason the callback must
    // end by pressing a button that closes the dialog. Capturing locals by reference works because
    // this function is still running at that time.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<AirDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = true;
        inside(dialog);
    });
    menuAction(*w.form, "Модель", "Воздух…")->trigger();
    QVERIFY(seen);
}

void press(AirDialog *dialog, QDialogButtonBox::StandardButton which)
{
    // Finds the button by its standard role, not by its caption, so the tests don't depend on how
    // Ok and Cancel are worded. A role that the box lacks would give a null button.
    QPushButton *button = dialog->findChild<QDialogButtonBox *>()->button(which);
    QTest::mouseClick(button, Qt::LeftButton);
}

void retype(QLineEdit *field, const QString &text)
{
    // The click gives the field the focus and Ctrl+A selects the old text, so the first typed
    // character replaces it. Without the selection the new figure would be inserted into the old
    // one. Real key events are used instead of setText() so that the field reacts as it does to a
    // user.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

} // namespace

// QtTest runs the private slots as separate tests. Each test that needs the form builds its own
// Window, so recomputation counts, undo positions and the literal readouts are measured from a
// freshly opened window.
class ModelMenuTests : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this slot once, before the other tests, so the application is set up before the
    // first Window is built.
    void initTestCase() { setUpApplication(); }

    void airDialogWritesBothFieldsAsOneEdit()
    {
        Window w;
        // The counter is compared as a difference, because opening the window may already have
        // recomputed.
        const int count = w.form->recomputations();
        withAirDialog(w, [](AirDialog *dialog) {
            // Each figure shows its range, and takes a decimal comma.
            auto *form = dialog->findChild<QFormLayout *>();
            // The names are the object names of the line edits. The range is looked for in the
            // label that the form layout pairs with the edit, so an edit added to the layout
            // without a label fails here as well.
            for (const auto &[name, range] : { std::pair { "temperature", "от -20 до 60" },
                     std::pair { "humidity", "от 0 до 100" },
                     std::pair { "co2", "от 0 до 100000" } }) {
                auto *label = qobject_cast<QLabel *>(
                    form->labelForField(dialog->findChild<QLineEdit *>(name)));
                QVERIFY2(label && label->text().contains(range), name);
            }
            // "30,0" has to be read as 30: the expected air below is computed from the number 30.
            // CO2 is not touched, so the 420 used there is the value the dialog opened with.
            retype(dialog->findChild<QLineEdit *>("temperature"), "30,0");
            retype(dialog->findChild<QLineEdit *>("humidity"), "80");
            // The preview follows the typing.
            QVERIFY(dialog->findChild<QLabel *>("preview")->text().contains("c = "));
            press(dialog, QDialogButtonBox::Ok);
        });
        // The expected values come from the model itself, so this test checks the path from dialog
        // to fields and not the formulas. The speed of sound is written with formatFixed2, the
        // density with formatFixed4.
        const model::AirState air = model::airState(30, 80, 420);
        QCOMPARE(
            w.field(offsets::speedOfSound)->text(), QString::fromStdString(formatFixed2(air.c)));
        QCOMPARE(
            w.field(offsets::airDensity)->text(), QString::fromStdString(formatFixed4(air.rho)));
        // Two fields have changed but the count rises by one: the dialog must apply them together.
        // Writing them one after the other, with a recomputation for each, would give count + 2.
        QCOMPARE(w.form->recomputations(), count + 1);
        QVERIFY(w.form->lastRecomputationCompleted());
    }

    void airDialogCancelAndRefusal()
    {
        Window w;
        const int count = w.form->recomputations();
        withAirDialog(w, [](AirDialog *dialog) {
            // 25 is within the range, so it is Cancel alone that keeps it from the fields.
            retype(dialog->findChild<QLineEdit *>("temperature"), "25");
            press(dialog, QDialogButtonBox::Cancel);
        });
        // The speed of sound still has the text it started with, and nothing was recomputed.
        QCOMPARE(w.field(offsets::speedOfSound)->text(), QString("343.0"));
        QCOMPARE(w.form->recomputations(), count);

        struct Bad
        {
            // The object name of the edit, the text typed into it, and the word that the preview
            // must contain when Ok is refused.
            const char *field, *text, *reason;
        };
        // One value above each upper limit of temperature and humidity (70 over 60, 101 over 100),
        // one below the lower limit of CO2 (-1 under 0), and one that is not a number at all.
        const Bad cases[]
            = { { "temperature", "70", "Температура" }, { "temperature", "abc", "Температура" },
                  { "humidity", "101", "Влажность" }, { "co2", "-1", "CO2" } };
        for (const Bad &bad : cases) {
            withAirDialog(w, [&](AirDialog *dialog) {
                retype(dialog->findChild<QLineEdit *>(bad.field), QString::fromUtf8(bad.text));
                press(dialog, QDialogButtonBox::Ok);
                QVERIFY2(dialog->isVisible(), bad.text); // refused: the dialog stays
                // The refusal is reported in the same label that otherwise shows the computed
                // preview, and it names the figure at fault.
                QVERIFY(dialog->findChild<QLabel *>("preview")->text().contains(
                    QString::fromUtf8(bad.reason)));
                // After the refusal the dialog is still running its loop; without this press the
                // trigger in withAirDialog would not return.
                press(dialog, QDialogButtonBox::Cancel);
            });
        }
        // Checked once after all four cases: a refused Ok must leave the field and the
        // recomputation count just as Cancel does.
        QCOMPARE(w.field(offsets::speedOfSound)->text(), QString("343.0"));
        QCOMPARE(w.form->recomputations(), count);
    }

    void lossesToggleRecomputesAndComeBackExactly()
    {
        Window w;
        QAction *losses = menuAction(*w.form, "Модель", "Потери в стенках");
        // The pointer is tested first, so a missing menu entry fails the check instead of being
        // dereferenced. Losses must be off at the start, or the first trigger below would switch
        // them off.
        QVERIFY(losses && losses->isCheckable() && !losses->isChecked());
        const QString readout = w.readout(0);
        // The inside of the picture: its border takes the pen of the recomputation before,
        // which the lossy one has changed.
        auto pixels = [&] {
            std::vector<Colour> all;
            for (int y = 1; y + 1 < plotHeight; ++y)
                for (int x = 1; x + 1 < plotWidth; ++x)
                    all.push_back(w.form->plot().canvas().pixel(x, y));
            return all;
        };
        // Taken before the first toggle, as the reference for the last comparison.
        const std::vector<Colour> picture = pixels();
        const int count = w.form->recomputations();
        losses->trigger();
        QVERIFY(w.form->modelOptions().losses);
        QCOMPARE(w.form->recomputations(), count + 1);
        // A literal value, so a change in the loss model or in the default instrument shows up
        // here. The opened file in lossesAreSavedAndOpened must give the same text.
        QCOMPARE(w.readout(0), QString("A#5 +27   (947.40 Гц)"));
        losses->trigger();
        QCOMPARE(w.readout(0), readout);
        // Equality of every inner pixel is stricter than the readout, which is rounded text: the
        // second toggle must bring back the whole curve.
        QVERIFY(pixels() == picture);
    }

    // One step to the model to make by, shown checked while all its options are on; the start
    // stays the description's.
    void theRecommendedModelIsOneStep()
    {
        Window w;
        QAction *recommended = menuAction(*w.form, "Модель", "Для изготовления (рекомендуется)");
        QVERIFY(recommended && recommended->isCheckable() && !recommended->isChecked());
        // The options start at their defaults, which differ from the recommended set; otherwise
        // the entry would be checked already.
        QCOMPARE(w.form->modelOptions(), ModelOptions {});
        const int count = w.form->recomputations();
        QUndoStack *stack = w.form->document().undoStack();
        // The position in the undo stack is compared, not its size, because undo() moves the
        // position and keeps the commands.
        const int steps = stack->index();
        recommended->trigger();
        QCOMPARE(w.form->modelOptions(), recommendedOptions);
        QCOMPARE(w.form->recomputations(), count + 1);
        QCOMPARE(stack->index(), steps + 1);
        QVERIFY(recommended->isChecked());
        QVERIFY(menuAction(*w.form, "Модель", "Потери в стенках")->isChecked());
        recommended->trigger(); // already on: nothing changes, it stays checked
        QCOMPARE(stack->index(), steps + 1);
        QVERIFY(recommended->isChecked());
        // Losses belong to the recommended set, so switching them off alone must clear the check
        // mark. This is a second undo step on top of the recommended one.
        menuAction(*w.form, "Модель", "Потери в стенках")->trigger();
        QVERIFY(!recommended->isChecked());
        // The first undo takes back the losses toggle, so the full set is on again. The second
        // takes back the recommended step and returns to the default options. The check mark must
        // follow the options through undo, not just through clicks.
        stack->undo();
        QVERIFY(recommended->isChecked());
        stack->undo();
        QVERIFY(!recommended->isChecked());
        QCOMPARE(w.form->modelOptions(), ModelOptions {});
    }

    // Every example opens from "Файл → Примеры" as a copy under the model it was made for:
    // each target row within 5 cents; Save asks for a name and the example stays as it was.
    void examplesOpenAsCopiesOnTarget()
    {
        Window w;
        QMenu *examples = nullptr;
        // The caption is compared with its mnemonic mark, "&Файл", since text() returns it as set.
        for (QAction *top : w.form->menuBar()->actions())
            if (top->text() == "&Файл")
                for (QAction *item : top->menu()->actions())
                    if (item->text() == "Примеры")
                        examples = item->menu();
        QVERIFY(examples);
        QCOMPARE(examples->actions().size(), 4);
        for (QAction *example : examples->actions()) {
            // The action carries the path of its example file, which lets the test read the file
            // independently of the form.
            const QString path = example->data().toString();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Read before the example is opened, for the byte comparison after Save.
            const QByteArray before = file.readAll();
            example->trigger();
            // No message box may have been shown, neither for this example nor for one opened
            // earlier in the loop, since the list is not cleared.
            QVERIFY2(w.boxes.empty(), qPrintable(path));
            const InstrumentState &state = w.form->document().state();
            QCOMPARE(state.options, recommendedOptions);
            QVERIFY(state.customRows && state.tuning.rows.size() >= 7);
            for (const RowResult &row : computeTable(state, state.table(), state.options)) {
                // The deviation is optional, so its presence is checked before it is dereferenced.
                // A target row without a computed deviation counts as a failure.
                QVERIFY2(row.deviation, qPrintable(path));
                // The limit holds in both directions: -5 and +5 pass, 5.1 does not. The rows are
                // computed with the options the example has set.
                QVERIFY2(std::fabs(*row.deviation) <= 5,
                    qPrintable(path + ": " + QString::number(*row.deviation)));
            }
            // With no current file, the plain Save command has to ask for a name, which the
            // counter below confirms.
            QCOMPARE(w.form->document().currentFile(), QString());
            // Captioned with its name, a new instrument not yet saved.
            QVERIFY2(w.form->windowTitle().endsWith(" - " + QFileInfo(path).fileName() + "[*]"),
                qPrintable(w.form->windowTitle()));
            int asked = 0;
            const QString copy = w.path(QFileInfo(path).fileName());
            // Replaces the file dialog: it counts the requests and answers with a path in the test
            // window's own folder, under the example's file name.
            w.form->chooseSaveFile = [&] {
                ++asked;
                return copy;
            };
            menuAction(*w.form, "Файл", "Сохранить")->trigger();
            QCOMPARE(asked, 1);
            QVERIFY(QFile::exists(copy));
            // The first readAll() left the position at the end of the file; without the rewind the
            // second would return nothing.
            file.seek(0);
            QCOMPARE(file.readAll(), before);
        }
    }

    // Save proposes an example's name, in the folder of the last save, with the instrument
    // files' filter; the WAV's proposed name carries the fingering and its note.
    void anExampleIsSavedUnderItsName()
    {
        Window w;
        // Saving here first settles which folder the later dialog has to start in.
        const QString saved = w.path("first.ini");
        w.form->chooseSaveFile = [&] { return saved; };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QVERIFY(QFile::exists(saved));
        QAction *clarinet = nullptr;
        for (QAction *top : w.form->menuBar()->actions())
            if (top->text() == "&Файл")
                for (QAction *item : top->menu()->actions())
                    if (item->text() == "Примеры")
                        for (QAction *example : item->menu()->actions())
                            if (example->data().toString().endsWith("folk-clarinet-d.ini"))
                                clarinet = example;
        QVERIFY(clarinet);
        QVERIFY2(
            clarinet->text().startsWith("Народный кларнет в ре"), qPrintable(clarinet->text()));
        clarinet->trigger();
        QCOMPARE(w.form->document().proposedName(), QString("folk-clarinet-d.ini"));

        // The form's own prompts are replaced in tests, so the real ones are built here
        // separately. The proposed name is passed as a callback and is thus asked for when the
        // dialog needs it.
        Prompts real = dialogPrompts(
            w.form.get(), "Ovrin", [&] { return w.form->document().proposedName(); });
        QStringList seen;
        // Queued first, because chooseSaveFile() below blocks in its modal dialog. What the dialog
        // shows is copied out before it is rejected.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // value(0) gives an empty string for an empty list, so a dialog without a selection or
            // filter fails a comparison later.
            seen << dialog->directory().absolutePath() << dialog->selectedFiles().value(0)
                 << dialog->nameFilters().value(0);
            dialog->reject();
        });
        // A rejected dialog is reported as an empty path.
        QCOMPARE(real.chooseSaveFile(), QString());
        QCOMPARE(seen.value(0), QFileInfo(saved).absolutePath());
        QCOMPARE(QFileInfo(seen.value(1)).fileName(), QString("folk-clarinet-d.ini"));
        QCOMPARE(seen.value(2), QString("Инструменты (*.ini *.txt)"));

        QString proposed;
        // Records the proposed name and answers with an empty path, as a cancelled dialog does.
        w.form->chooseExportFile = [&](const QString &, const QString &name) {
            proposed = name;
            return QString();
        };
        QAction *sound = nullptr;
        for (QAction *top : w.form->menuBar()->actions())
            if (top->text() == "&Файл")
                for (QAction *item : top->menu()->actions())
                    if (item->menu())
                        for (QAction *inner : item->menu()->actions())
                            if (inner->text() == "Звук (WAV)…")
                                sound = inner;
        QVERIFY(sound);
        sound->trigger();
        // The instrument's word, the kind of export, ten characters of fingering and the note,
        // joined by hyphens.
        QCOMPARE(proposed, QString("инструмент-звук-xxxxoooooo-C#5.wav"));
    }

    void lossesAreSavedAndOpened()
    {
        Window w;
        menuAction(*w.form, "Модель", "Потери в стенках")->trigger();
        const QString path = w.path("lossy.txt");
        w.form->chooseSaveFile = [&] { return path; };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The end of the file is compared exactly: the [Model] section holds just the option that
        // was changed, and the options left at their defaults are not written.
        QVERIFY(file.readAll().endsWith("[Model]\nLosses=1\n[Holes]\nAbsent=\n"));

        Window other;
        // Checks that a new window starts without losses, so that the state found after opening
        // can only come from the file.
        QVERIFY(!other.form->modelOptions().losses);
        other.form->chooseOpenFile = [&] { return path; };
        menuAction(*other.form, "Файл", "Открыть...")->trigger();
        QVERIFY(other.form->modelOptions().losses);
        QVERIFY(menuAction(*other.form, "Модель", "Потери в стенках")->isChecked());
        QCOMPARE(other.readout(0), QString("A#5 +27   (947.40 Гц)"));
    }

    // The air goes with the instrument: Save writes [Air] with the room and the texts, Open
    // restores the fields, and the dialog opens on the room last set. Once c is typed by hand,
    // the section holds the texts alone.
    void theAirIsSavedAndOpened()
    {
        Window w;
        withAirDialog(w, [](AirDialog *dialog) {
            retype(dialog->findChild<QLineEdit *>("temperature"), "22");
            press(dialog, QDialogButtonBox::Ok);
        });
        // The texts are taken from the fields after Ok, so the file is compared with what the user
        // sees, not with a separately computed value.
        const QString c = w.field(offsets::speedOfSound)->text();
        const QString p = w.field(offsets::airDensity)->text();
        const QString path = w.path("warm.txt");
        w.form->chooseSaveFile = [&] { return path; };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        // Reads the file anew at each call, because it is saved a second time further down.
        auto saved = [&] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            return QString::fromUtf8(file.readAll());
        };
        // Only the temperature was typed, yet humidity 50 and CO2 420 are written too: the section
        // describes the whole room.
        QVERIFY2(saved().endsWith(
                     QString("[Air]\nTemperature=22\nHumidity=50\nCO2=420\nc=%1\np=%2\n[Holes]\n"
                             "Absent=\n")
                         .arg(c, p)),
            qPrintable(saved()));
        QVERIFY(!saved().contains("[Startup]"));

        Window other;
        other.form->chooseOpenFile = [&] { return path; };
        menuAction(*other.form, "Файл", "Открыть...")->trigger();
        QCOMPARE(other.field(offsets::speedOfSound)->text(), c);
        QCOMPARE(other.field(offsets::airDensity)->text(), p);
        QCOMPARE(other.readout(0), w.readout(0));
        withAirDialog(other, [](AirDialog *dialog) {
            QCOMPARE(dialog->findChild<QLineEdit *>("temperature")->text(), QString("22"));
            // Cancel, so that looking at the room does not become an edit of the opened
            // instrument.
            press(dialog, QDialogButtonBox::Cancel);
        });

        // A speed typed by hand no longer follows from the room, so the three room figures must
        // leave the file while the density keeps its text.
        other.type(other.field(offsets::speedOfSound), "345");
        // The instrument was opened from a file, so Save writes back to the same path, and saved()
        // sees the result.
        menuAction(*other.form, "Файл", "Сохранить")->trigger();
        QVERIFY2(saved().endsWith(QString("[Air]\nc=345\np=%1\n[Holes]\nAbsent=\n").arg(p)),
            qPrintable(saved()));
        other.form->document().undo();
        QCOMPARE(other.field(offsets::speedOfSound)->text(), c);
    }

    // "Отверстия" and "Открытый конец": exclusive choices, chosen by clicks in their menus;
    // each is one step of undo and one recomputation, and goes into the file.
    void holeAndEndModelsAreChosenFromTheMenu()
    {
        Window w;
        // Drives the menus with real events. A failed check inside returns from the lambda only;
        // the comparisons that follow each call then show that the choice was not made.
        const auto choose = [&](const QString &submenu, const QString &text) {
            QMenu *model = nullptr;
            for (QAction *top : w.form->menuBar()->actions())
                if (top->text().remove('&') == "Модель")
                    model = top->menu();
            // popup() returns at once, unlike exec(), so the test can go on to steer the open
            // menu. It must be exposed before the key is sent.
            model->popup(w.form->mapToGlobal(QPoint(10, 10)));
            QVERIFY(QTest::qWaitForWindowExposed(model));
            QMenu *sub = nullptr;
            for (QAction *action : model->actions())
                if (action->text() == submenu)
                    sub = action->menu();
            QVERIFY(sub);
            // The Right key acts on the active entry, so the submenu's entry is made active first.
            model->setActiveAction(sub->menuAction());
            QTest::keyClick(model, Qt::Key_Right); // opens the submenu, as a user does
            // Waits while events are processed. The submenu has to be visible before the click,
            // which is aimed at the position of the entry in it.
            QTRY_VERIFY(sub->isVisible());
            QAction *choice = nullptr;
            for (QAction *action : sub->actions())
                if (action->text() == text)
                    choice = action;
            QVERIFY(choice && choice->isCheckable());
            QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(choice).center());
            QVERIFY(choice->isChecked());
        };
        const QString plain = w.readout(0);
        const int count = w.form->recomputations();
        choose("Отверстия", "Лефевр–Скавоне (2012)");
        QCOMPARE(w.form->modelOptions().toneHoles, ToneHoles::LefebvreScavone2012);
        QCOMPARE(w.form->recomputations(), count + 1);
        // The undo text joins the submenu's caption and the chosen entry.
        QCOMPARE(w.form->document().undoStack()->undoText(),
            QString("Отверстия: Лефевр–Скавоне (2012)"));
        choose("Открытый конец", "Без фланца");
        QCOMPARE(w.form->modelOptions().end, OpenEnd::Unflanged);
        QCOMPARE(w.form->recomputations(), count + 2);
        const QString modern = w.readout(0);
        QVERIFY(modern != plain);
        choose("Открытый конец", "Без фланца"); // already chosen: nothing happens
        QCOMPARE(w.form->recomputations(), count + 2);
        // Three calls but two commands: the repeated choice has added nothing to the undo stack.
        QCOMPARE(w.form->document().undoStack()->count(), 2);

        const QString path = w.path("modern.txt");
        w.form->chooseSaveFile = [&] { return path; };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Both changed options are written under their enumerator names; losses, still off, have
        // no line.
        QVERIFY(file.readAll().endsWith(
            "[Model]\nToneHoles=LefebvreScavone2012\nEnd=Unflanged\n[Holes]\nAbsent=\n"));

        // Sent to the form as a shortcut, so the key binding is tested along with the stack. The
        // steps come back last first: the open end, then the tone holes. Saving in between has not
        // cleared them.
        QTest::keyClick(w.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.form->modelOptions().end, OpenEnd::Mass);
        QTest::keyClick(w.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.form->modelOptions().toneHoles, ToneHoles::Basic);
        QCOMPARE(w.readout(0), plain);
        // The first entry is the default, Basic; after undo the mark must be back on it.
        QVERIFY(menuAction(*w.form, "Модель", "Отверстия")->menu()->actions()[0]->isChecked());

        Window other;
        other.form->chooseOpenFile = [&] { return path; };
        menuAction(*other.form, "Файл", "Открыть...")->trigger();
        QCOMPARE(other.form->modelOptions().end, OpenEnd::Unflanged);
        QCOMPARE(other.readout(0), modern);
        // The second entry is the unflanged end, so opening a file must move the check mark as
        // well as the option.
        QVERIFY(
            menuAction(*other.form, "Модель", "Открытый конец")->menu()->actions()[1]->isChecked());
    }
};

// Generates main() for the class. Since a class with Q_OBJECT is defined in this source file, its
// generated moc code has to be included here too, or its meta-object would be missing at link
// time.
QTEST_MAIN(ModelMenuTests)
#include "model_menu_tests.moc"
