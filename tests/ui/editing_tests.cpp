// Editing as in any desktop program: undo and redo of every kind of edit, Save and the mark of
// unsaved changes, the question before they are lost, recent files, a file from the command
// line or dropped on the window; and two faults of the first minutes of use.
#include "tests/support/window.h"

#include "model/fault.h"
#include "project/instrumentfile.h"
#include "project/instrumentio.h"
#include "ui/prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>
#include <QUndoStack>

using namespace ovrin;
using namespace ovrin::testing;

namespace {

// Everything an undo must bring back: texts, holes, options, readouts and the picture.
struct Seen
{
    std::vector<std::string> texts;
    std::vector<HoleState> holes;
    bool losses;
    QStringList readouts;
    std::vector<Colour> pixels;
    bool operator==(const Seen &) const = default;
};

Seen seen(const Window &w)
{
    Seen s;
    for (int offset = offsets::first; offset <= offsets::last; ++offset) {
        if (fieldInfo(offset).kind == FieldKind::HoleState)
            s.holes.push_back(w.form->holeState(offset));
        else
            s.texts.push_back(w.form->text(offset));
    }
    s.losses = w.form->modelOptions().losses;
    for (int i = 0; i < 3; ++i)
        s.readouts << w.readout(i);
    // The inside of the plot: its border takes the pen of the recomputation before.
    const Canvas &canvas = w.form->plot().canvas();
    for (int y = 1; y + 1 < plotHeight; ++y)
        for (int x = 1; x + 1 < plotWidth; ++x)
            s.pixels.push_back(canvas.pixel(x, y));
    return s;
}

// The readouts a recomputation without the window gives for what the window holds.
QStringList headlessReadouts(const Window &w)
{
    Instrument instrument;
    for (int offset = offsets::first; offset <= offsets::last; ++offset) {
        if (fieldInfo(offset).kind == FieldKind::HoleState)
            instrument.setHoleState(offset, w.form->holeState(offset));
        else
            instrument.setText(offset, w.form->text(offset));
    }
    ResponsePlot plot;
    const Readouts r = recompute(instrument, plot, w.form->modelOptions());
    return { QString::fromStdString(r[0]), QString::fromStdString(r[1]),
        QString::fromStdString(r[2]) };
}

void undoKey(Window &w)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.form.get(),
        Qt::Key_Z, Qt::ControlModifier);
}

void redoKey(Window &w)
{
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.form.get(),
        Qt::Key_Y, Qt::ControlModifier);
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// "Установить все" from a field's pop-up menu.
static void setAllFrom(QLineEdit *field)
{
    QTest::mousePress(field, Qt::RightButton);
    QTest::mouseRelease(field, Qt::RightButton);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QTest::mouseClick(
        menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().value(0)).center());
}

class EditingTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(); }

    // One step per kind of edit; undo brings back exactly what was before it, redo what was
    // after, each with a single recomputation.
    void everyKindOfEditUndoesAndRedoes()
    {
        Window w;
        const QString other = w.path("other.txt");
        writeFile(other, "[Segment 0]\nD=14\nL=25\n[Segments]\nDo=14\n[Model]\nLosses=1\n");
        auto *slider = w.named<QSlider>("TrackBar1");
        struct Step
        {
            const char *name;
            QString undoText;
            std::function<void()> act;
        };
        const std::vector<Step> steps = {
            { "typing", "Отменить: диаметр канала 5",
                [&] { w.type(w.field(offsets::diameter(5)), "17.5"); } },
            { "hole click", "Отменить: отверстие 4: закрыто",
                [&] { QTest::mouseClick(w.hole(3), Qt::LeftButton); } },
            { "hole removed", "Отменить: отверстие 7: убрано",
                [&] {
                    QTest::mousePress(w.hole(6), Qt::RightButton);
                    QTest::mouseRelease(w.hole(6), Qt::RightButton);
                } },
            { "bulk edit", "Отменить: все диаметры канала",
                [&] { setAllFrom(w.field(offsets::diameter(5))); } }, // 17.5 since the first step
            // The 8th hole in the bore, but the 7th a maker counts once the 7th is removed.
            { "hole diameter typed", "Отменить: диаметр отверстия 7",
                [&] { w.type(w.field(offsets::holeDiameter(7)), "6.25"); } },
            { "hole diameters", "Отменить: все диаметры отверстий",
                [&] {
                    setAllFrom(w.field(offsets::holeDiameter(7)));
                    for (int k = 0; k < offsets::holes; ++k)
                        QCOMPARE(w.field(offsets::holeDiameter(k))->text(), QString("6.25"));
                } },
            { "paired slider drag", "Отменить: длина сегмента 2",
                [&] {
                    QTest::mouseClick(w.field(offsets::length(2)), Qt::LeftButton);
                    const QPoint handle = sliderHandle(slider);
                    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
                    QTest::mouseMove(slider, handle + QPoint(40, 0));
                    QTest::mouseMove(slider, handle + QPoint(90, 0));
                    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle + QPoint(90, 0));
                } },
            { "second drag of the same field", "Отменить: длина сегмента 2",
                [&] {
                    const QPoint handle = sliderHandle(slider);
                    QTest::mousePress(slider, Qt::LeftButton, {}, handle);
                    QTest::mouseMove(slider, handle - QPoint(30, 0));
                    QTest::mouseRelease(slider, Qt::LeftButton, {}, handle - QPoint(30, 0));
                } },
            { "losses", "Отменить: Потери в стенках",
                [&] { menuAction(*w.form, "Модель", "Потери в стенках")->trigger(); } },
            { "open", "Отменить: Открыть other.txt",
                [&] {
                    w.form->chooseOpenFile = [&] { return other; };
                    menuAction(*w.form, "Файл", "Открыть...")->trigger();
                } },
        };
        std::vector<Seen> history { seen(w) };
        for (const Step &step : steps) {
            const int index = w.form->document().undoStack()->index();
            step.act();
            QVERIFY2(w.form->document().undoStack()->index() == index + 1, step.name);
            QCOMPARE(menuAction(*w.form, "Правка", step.undoText) != nullptr, true);
            history.push_back(seen(w));
        }
        QVERIFY(history.back().losses);
        // All the way back, then forward again.
        for (std::size_t i = steps.size(); i-- > 0;) {
            const int count = w.form->recomputations();
            undoKey(w);
            QCOMPARE(w.form->recomputations(), count + 1);
            QVERIFY2(seen(w) == history[i], steps[i].name);
            QCOMPARE(QStringList(history[i].readouts), headlessReadouts(w));
        }
        QVERIFY(!w.form->document().undoStack()->canUndo());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            redoKey(w);
            QVERIFY2(seen(w) == history[i + 1], steps[i].name);
        }
        QVERIFY(w.boxes.empty());
    }

    // Keystrokes in one field are one step until the field is left; typing a text back to
    // what it was leaves no step; the undo keys work inside a field.
    void keystrokesMergeUntilTheFieldIsLeft()
    {
        Window w;
        QUndoStack *stack = w.form->document().undoStack();
        QLineEdit *d5 = w.field(offsets::diameter(5));
        QTest::mouseClick(d5, Qt::LeftButton);
        QTest::keyClick(d5, Qt::Key_End);
        QTest::keyClicks(d5, "55");
        QCOMPARE(d5->text(), QString("16.055"));
        QCOMPARE(stack->count(), 1);
        QTest::keyClick(d5, Qt::Key_Tab); // leaves the field
        QTest::mouseClick(d5, Qt::LeftButton);
        QTest::keyClick(d5, Qt::Key_End);
        QTest::keyClick(d5, Qt::Key_Backspace);
        QCOMPARE(stack->count(), 2);
        QTest::keyClick(d5, Qt::Key_5);
        QCOMPARE(stack->count(), 1); // typed back: the second step is gone
        QTest::keyClick(d5, Qt::Key_Z, Qt::ControlModifier); // in the field: the window's undo
        QCOMPARE(d5->text(), QString("16.0"));
        QCOMPARE(w.readout(0), QString("A#5 +36   (952.33 Гц)"));
        QTest::keyClick(d5, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(d5->text(), QString("16.055"));

        QLineEdit *t2 = w.field(offsets::holeDepth(2));
        w.type(t2, "3");
        QCOMPARE(stack->undoText(), QString("высота отверстия 3"));
        QCOMPARE(stack->index(), 2);
    }

    // A restored fault acts as a typed one: the error box, the readouts as they were.
    void undoingIntoAFaultShowsTheErrorBox()
    {
        Window w;
        w.type(w.field(offsets::diameter(4)), "0");
        QCOMPARE(w.boxes.size(), std::size_t(1));
        QTest::keyClick(w.field(offsets::diameter(4)), Qt::Key_Tab); // left: a step of its own
        w.type(w.field(offsets::diameter(4)), "1");
        w.boxes.clear();
        QTest::keyClick(w.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.field(offsets::diameter(4))->text(), QString("0"));
        QCOMPARE(w.boxes.size(), std::size_t(1));
        QCOMPARE(w.boxes[0].text, QString("Floating point division by zero."));
    }

    void saveAndTheMarkOfUnsavedChanges()
    {
        Window w;
        QCOMPARE(w.caption(), QString("Ovrin"));
        QCOMPARE(w.form->document().currentFile(), QString());
        QString chosen = w.path("first.txt");
        int dialogs = 0;
        w.form->chooseSaveFile = [&] {
            ++dialogs;
            return chosen;
        };
        w.type(w.field(offsets::length(3)), "61");
        QCOMPARE(w.caption(), QString("Ovrin*"));
        QTest::keyClick(w.form.get(), Qt::Key_S, Qt::ControlModifier); // no file yet: Save As
        QCOMPARE(dialogs, 1);
        QCOMPARE(w.caption(), QString("Ovrin - first.txt"));
        w.type(w.field(offsets::length(3)), "62");
        QCOMPARE(w.caption(), QString("Ovrin - first.txt*"));
        QTest::keyClick(w.form.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dialogs, 1); // Save writes the current file without asking
        QCOMPARE(w.caption(), QString("Ovrin - first.txt"));
        Instrument saved;
        LoadFromIni(saved, w.path("first.txt").toStdString());
        QCOMPARE(saved.text(offsets::length(3)), std::string("62"));
        QTest::keyClick(w.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.caption(), QString("Ovrin - first.txt*"));
        QTest::keyClick(w.form.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w.caption(), QString("Ovrin - first.txt"));

        // A save that fails keeps the mark and says why.
        w.type(w.field(offsets::length(3)), "63");
        QFile::setPermissions(w.path("first.txt"), QFile::ReadOwner);
        QTest::keyClick(w.form.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(w.caption(), QString("Ovrin - first.txt*"));
        QCOMPARE(w.boxes.size(), std::size_t(1));
        QVERIFY(w.boxes[0].text.startsWith("Не удалось записать файл"));
        QFile::setPermissions(w.path("first.txt"), QFile::ReadOwner | QFile::WriteOwner);
    }

    // "Сохранить изменения?" before Exit, Open or closing loses unsaved changes.
    // The small things a maker met: the save prompt's buttons say what they do; «Убрать эталон»
    // waits for a reference; the manual opens without a horizontal scrollbar.
    void smallThings()
    {
        Window w;
        // The real prompt, answered by its «Не сохранять» button.
        QTimer::singleShot(0, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QStringList texts;
            for (QAbstractButton *button : box->buttons())
                texts << button->text();
            QVERIFY2(texts.contains("Не сохранять") && texts.contains("Сохранить")
                    && texts.contains("Отмена") && !texts.contains("Отклонить"),
                qPrintable(texts.join(", ")));
            box->findChild<QAbstractButton *>("dontSave")->click();
        });
        QCOMPARE(dialogPrompts(w.form.get(), "Ovrin").askToSave(), QMessageBox::Discard);

        QAction *drop = menuAction(*w.form, "Вид", "Убрать эталон");
        QVERIFY(!drop->isEnabled());
        menuAction(*w.form, "Вид", "Запомнить как эталон")->trigger();
        QVERIFY(drop->isEnabled());
        drop->trigger();
        QVERIFY(!drop->isEnabled());

        menuAction(*w.form, "Справка", "Руководство")->trigger();
        auto *manual = w.form->findChild<QTextBrowser *>("manualText");
        QVERIFY(manual);
        QTRY_VERIFY(manual->isVisible());
        QCOMPARE(manual->horizontalScrollBar()->maximum(), 0);
    }

    void unsavedChangesAreAskedAbout()
    {
        struct Case
        {
            QMessageBox::StandardButton answer;
            bool saveFails;
            bool closes;
            bool written;
        };
        const Case cases[] = { { QMessageBox::Cancel, false, false, false },
            { QMessageBox::Discard, false, true, false }, { QMessageBox::Save, false, true, true },
            { QMessageBox::Save, true, false, false } };
        for (const Case &c : cases) {
            Window w;
            const QString path = w.path("kept.txt");
            w.form->chooseSaveFile = [&] { return c.saveFails ? w.path("no/such/x.txt") : path; };
            w.type(w.field(offsets::length(1)), "70");
            w.answer = c.answer;
            menuAction(*w.form, "Файл", "Выход")->trigger();
            QCOMPARE(w.questions, 1);
            QCOMPARE(w.form->isVisible(), !c.closes);
            QCOMPARE(QFile::exists(path), c.written);
            QCOMPARE(w.boxes.size(), std::size_t(c.saveFails ? 1 : 0));
        }

        // Open: Cancel keeps everything, Discard opens; no question when nothing changed.
        Window w;
        const QString other = w.path("other.txt");
        writeFile(other, "[Segment 0]\nL=33\n");
        int dialogs = 0;
        w.form->chooseOpenFile = [&] {
            ++dialogs;
            return other;
        };
        menuAction(*w.form, "Файл", "Открыть...")->trigger();
        QCOMPARE(w.questions, 0);
        QCOMPARE(w.field(offsets::length(0))->text(), QString("33"));
        w.type(w.field(offsets::length(0)), "34");
        w.answer = QMessageBox::Cancel;
        menuAction(*w.form, "Файл", "Открыть...")->trigger();
        QCOMPARE(w.questions, 1);
        QCOMPARE(dialogs, 1);
        QCOMPARE(w.field(offsets::length(0))->text(), QString("34"));
        w.answer = QMessageBox::Discard;
        menuAction(*w.form, "Файл", "Открыть...")->trigger();
        QCOMPARE(w.field(offsets::length(0))->text(), QString("33"));

        // Closing the window asks too.
        w.type(w.field(offsets::length(0)), "35");
        w.answer = QMessageBox::Cancel;
        QVERIFY(!w.form->close());
        QCOMPARE(w.questions, 3);
    }

    void recentFilesRememberAndForget()
    {
        QSettings().remove("recentFiles");
        Window w;
        QMenu *recent = nullptr;
        for (QAction *top : w.form->menuBar()->actions())
            if (top->text().remove('&') == "Файл")
                for (QAction *a : top->menu()->actions())
                    if (a->menu() && a->text() == "Недавние файлы")
                        recent = a->menu();
        QVERIFY(recent);
        QVERIFY(!recent->isEnabled());
        QStringList paths;
        for (int i = 0; i < 10; ++i) {
            paths << w.path(QString("r%1.txt").arg(i));
            writeFile(paths.last(), QString("[Segment 0]\nL=%1\n").arg(10 + i).toUtf8());
            w.form->chooseOpenFile = [&] { return paths.last(); };
            menuAction(*w.form, "Файл", "Открыть...")->trigger();
        }
        auto shown = [&] {
            QList<QAction *> visible;
            for (QAction *a : recent->actions())
                if (a->isVisible())
                    visible << a;
            return visible;
        };
        QCOMPARE(shown().size(), 8);
        QCOMPARE(shown().first()->text(), paths.last());
        QCOMPARE(w.form->document().recentFiles().size(), 8);

        shown().at(3)->trigger(); // r6.txt
        QCOMPARE(w.field(offsets::length(0))->text(), QString("16"));
        QCOMPARE(shown().first()->text(), paths[6]);

        QFile::remove(paths[8]);
        const QString before = w.field(offsets::length(0))->text();
        QAction *gone = nullptr;
        for (QAction *a : shown())
            if (a->text() == paths[8])
                gone = a;
        QVERIFY(gone);
        gone->trigger();
        QCOMPARE(w.boxes.size(), std::size_t(1));
        QVERIFY(w.boxes[0].text.contains(paths[8]));
        QCOMPARE(w.field(offsets::length(0))->text(), before); // never opened as defaults
        QVERIFY(!w.form->document().recentFiles().contains(paths[8]));
        QCOMPARE(shown().size(), 7);
    }

    // Undo and redo carry the slider with the tuned field: after them a small move changes the
    // field by a small step, never from the slider's old place; a field with no number left
    // takes the slider away.
    void theSliderFollowsUndoAndRedo()
    {
        Window w;
        QLineEdit *l3 = w.field(offsets::length(3));
        QTest::mouseClick(l3, Qt::LeftButton); // paired: L[3] and L[4], 120 mm together
        auto *slider = w.named<QSlider>("TrackBar1");
        auto *group = w.named<QGroupBox>("GroupBox1");
        QVERIFY(group->isVisible());
        QCOMPARE(slider->value(), 500);
        slider->setFocus();
        for (int i = 0; i < 100; ++i)
            QTest::keyClick(slider, Qt::Key_Left);
        QCOMPARE(l3->text(), QString("48.00"));
        QTest::keyClick(slider, Qt::Key_Z, Qt::ControlModifier); // the whole run of moves
        QCOMPARE(l3->text(), QString("60.0"));
        QCOMPARE(slider->value(), 500);
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(l3->text(), QString("60.12"));
        QCOMPARE(w.field(offsets::length(4))->text(), QString("59.88"));

        // Plain tuning of a diameter: its range follows the text undone to.
        QLineEdit *d2 = w.field(offsets::diameter(2));
        w.type(d2, "30");
        QTest::mouseClick(d2, Qt::LeftButton);
        QTest::keyClick(d2, Qt::Key_Tab); // leave the field: the typing is one step
        QTest::mouseClick(d2, Qt::LeftButton);
        QCOMPARE(w.named<QLineEdit>("Edit27")->text(), QString("60"));
        w.form->document().undo();
        QCOMPARE(d2->text(), QString("16.0"));
        QCOMPARE(w.named<QLineEdit>("Edit27")->text(), QString("30"));
        QCOMPARE(slider->value(), 533);

        // Undone to a text with no number: the slider goes.
        w.type(d2, "1e999");
        QTest::keyClick(d2, Qt::Key_Tab);
        QTest::mouseClick(d2, Qt::LeftButton);
        w.boxes.clear();
        w.type(d2, "20");
        QTest::keyClick(d2, Qt::Key_Tab);
        QTest::mouseClick(d2, Qt::LeftButton);
        QVERIFY(group->isVisible());
        w.form->document().undo();
        QCOMPARE(d2->text(), QString("1e999"));
        QVERIFY(!group->isVisible());
    }

    // A text that reads as another number than it seems says so in the field's tooltip; the
    // figures are those of the reading, and the slider's caption stays the field's own.
    void aFieldSaysHowItsTextReads()
    {
        Window w;
        QLineEdit *d3 = w.field(offsets::diameter(3));
        const QString hint = tipOf(d3);
        const struct
        {
            const char *text, *reads; // "" when the text is the number it seems
        } cases[]
            = { { "12,5", "12" }, { "abc", "0" }, { "", "0" }, { "12.5", "" }, { " 16", "" } };
        for (const auto &c : cases) {
            w.type(d3, c.text);
            const QString expected
                = *c.reads ? hint + "\nчитается как " + QString::fromUtf8(c.reads) : hint;
            QCOMPARE(tipOf(d3), expected);
        }
        w.type(d3, "12,5");
        QCOMPARE(w.named<QLabel>("Label22")->text(), hint);
        Window twelve;
        twelve.type(twelve.field(offsets::diameter(3)), "12");
        QCOMPARE(w.readout(0), twelve.readout(0)); // computed as 12
    }

    void fileFromTheCommandLineAndDropped()
    {
        Window w;
        const QString file = w.path("given.txt");
        writeFile(file, "[Segment 0]\nL=44\n");
        w.form->document().openFromCommandLine(file);
        QCOMPARE(w.field(offsets::length(0))->text(), QString("44"));
        QCOMPARE(w.caption(), QString("Ovrin - given.txt"));

        Window missing;
        const QString readout = missing.readout(0);
        missing.form->document().openFromCommandLine(missing.path("nothing.txt"));
        QCOMPARE(missing.boxes.size(), std::size_t(1));
        QVERIFY(missing.boxes[0].text.startsWith("Не удалось открыть файл"));
        QCOMPARE(missing.readout(0), readout);
        QCOMPARE(missing.field(offsets::length(0))->text(), QString("20.0"));

        // A file with none of an instrument's sections (a picture) is refused the same way,
        // and stays out of the recent files; a text with one of them loads as ever.
        const QString picture = missing.path("picture.png");
        writeFile(picture, "\x89PNG\r\n\x1a\n\0\0\0\rIHDR");
        missing.form->document().openFromCommandLine(picture);
        QCOMPARE(missing.boxes.size(), std::size_t(2));
        QVERIFY2(missing.boxes[1].text.endsWith(
                     "это не файл инструмента (в нём нет ни одного из его разделов)."),
            qPrintable(missing.boxes[1].text));
        QCOMPARE(missing.field(offsets::length(0))->text(), QString("20.0"));
        QVERIFY(!missing.form->document().recentFiles().contains(picture));
        QCOMPARE(missing.caption(), QString("Ovrin"));

        // A drop goes the way of Open, the question included.
        const QString dropped = w.path("dropped.txt");
        writeFile(dropped, "[Segment 0]\nL=55\n");
        w.type(w.field(offsets::length(0)), "45");
        w.answer = QMessageBox::Discard;
        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(dropped) });
        QDragEnterEvent enter(
            QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.get(), &drop);
        QCOMPARE(w.questions, 1);
        QCOMPARE(w.field(offsets::length(0))->text(), QString("55"));
    }

    // Focus that arrives as the window's activation still enters a new field and shows the
    // slider; coming back to the same field stays silent.
    void firstEntryStartsTuningWhateverBroughtTheFocus()
    {
        Window w;
        auto *group = w.named<QGroupBox>("GroupBox1");
        QLineEdit *d3 = w.field(offsets::diameter(3));
        QFocusEvent activation(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(d3, &activation);
        QVERIFY(group->isVisible());
        QCOMPARE(textColour(d3), fuchsia);
        group->hide();
        QApplication::sendEvent(d3, &activation);
        QVERIFY2(!group->isVisible(), "the same field again: silent");
    }

    // An edit writes only the fields it changed; after every kind of edit, and after undo and
    // redo of each, every field shows the instrument's text.
    void everyFieldShowsTheValueAfterEveryEdit()
    {
        Window w;
        auto *slider = w.named<QSlider>("TrackBar1");
        const auto check = [&](const char *after) {
            for (int offset = offsets::first; offset <= offsets::last; ++offset)
                if (fieldInfo(offset).kind != FieldKind::HoleState)
                    QVERIFY2(w.field(offset)->text().toStdString() == w.form->text(offset),
                        qPrintable(QString("%1: field %2").arg(after).arg(offset)));
        };
        const std::vector<std::pair<const char *, std::function<void()>>> edits = {
            { "typing", [&] { w.type(w.field(offsets::diameter(5)), "17.5"); } },
            { "typing a comma", [&] { w.type(w.field(offsets::holeDepth(2)), "3,5"); } },
            { "bulk edit", [&] { setAllFrom(w.field(offsets::diameter(5))); } },
            { "paired slider steps",
                [&] {
                    QTest::mouseClick(w.field(offsets::length(0)), Qt::LeftButton);
                    slider->setFocus(Qt::TabFocusReason);
                    for (int i = 0; i < 5; ++i)
                        QTest::keyClick(slider, Qt::Key_Right);
                } },
            { "a single field's slider",
                [&] {
                    QTest::mouseClick(w.field(offsets::holeDiameter(4)), Qt::LeftButton);
                    slider->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(slider, Qt::Key_PageUp);
                } },
            { "hole", [&] { QTest::mouseClick(w.hole(3), Qt::LeftButton); } },
            { "speed of sound", [&] { w.type(w.field(offsets::speedOfSound), "345"); } },
        };
        for (const auto &[name, edit] : edits) {
            edit();
            check(name);
        }
        for (std::size_t i = 0; i < edits.size(); ++i) {
            undoKey(w);
            check("undo");
        }
        for (std::size_t i = 0; i < edits.size(); ++i) {
            redoKey(w);
            check("redo");
        }
        // A paired move after undo starts from the fields as they stand again.
        undoKey(w);
        QTest::mouseClick(w.field(offsets::length(6)), Qt::LeftButton);
        slider->setFocus(Qt::TabFocusReason);
        QTest::keyClick(slider, Qt::Key_Left);
        check("a move after undo");
    }

    // A click on the slider's upper half, beside the handle, pages toward the click.
    void clickBesideTheHandlePages()
    {
        Window w;
        auto *slider = w.named<QSlider>("TrackBar1");
        QTest::mouseClick(w.field(offsets::reedLength), Qt::LeftButton);
        QCOMPARE(slider->value(), 500);
        const QPoint handle = sliderHandle(slider);
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(handle.x() + 60, 3));
        QCOMPARE(slider->value(), 501);
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(handle.x() - 60, 3));
        QCOMPARE(slider->value(), 500);
        QCOMPARE(w.field(offsets::reedLength)->text(), QString("40.00"));
    }
};

QTEST_MAIN(EditingTests)
#include "editing_tests.moc"
