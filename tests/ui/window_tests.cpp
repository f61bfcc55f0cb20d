// The main window driven as a user drives it: start-up, typing, holes, bulk edits, errors.
#include "tests/support/window.h"

#include "ui/look.h"
#include "ui/messages.h"
#include <QImage>
#include <QPixmap>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolTip>

#include <sys/stat.h>

#include "model/fault.h"
#include "plot/canvas.h"
#include "project/profile.h"

#include <QMenuBar>

using namespace ovrin;
using namespace ovrin::testing;

// Drives the form with mouse and key events and checks what it then shows: field texts, the three
// readouts, plot pixels, colours and message boxes. The tests share no form: they build their own
// Window, or a bare TForm1 where start-up itself is meant to throw. A typical test notes
// recomputations(), acts, and compares the new count, so both a lost recomputation and a
// superfluous one fail it. Message boxes are collected in w.boxes and file dialogs are replaced by
// callbacks, so nothing waits for a person. chooseFromMenu is shared by the tests of the fields'
// pop-up menus.
class WindowTests : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot once, before the other slots, so the application is set up before the
    // first form is built.
    void initTestCase() { setUpApplication(); }

    void startUpShowsTheDefaultInstrument()
    {
        Window w;
        QCOMPARE(w.caption(), QString("Ovrin"));
        QCOMPARE(w.form->title(), QString("Ovrin"));
        QCOMPARE(w.readout(0), QString("A#5 +36   (952.33 Гц)"));
        QCOMPARE(w.readout(1), QString("D 6 +1   (1175.91 Гц)"));
        QCOMPARE(w.readout(2), QString("D#6 +38   (1273.17 Гц)"));
        // Start-up computes exactly once, although it fills every field; setting the texts must
        // not count as typing.
        QCOMPARE(w.form->recomputations(), 1);
        QCOMPARE(w.form->centralWidget()->size(), QSize(1050, 428));
        // The parameter set reaches the controls through q and the offsets.
        const Instrument defaults;
        for (int offset = offsets::first; offset <= offsets::last; ++offset) {
            // A hole state has no text or edit field to compare, so it is checked as an enum value
            // and the text checks below are skipped.
            if (fieldInfo(offset).kind == FieldKind::HoleState) {
                QCOMPARE(w.form->holeState(offset), HoleState::Open);
                continue;
            }
            // The form's text is compared with an Instrument built without a window, so a control
            // wired to the wrong offset shows up as a differing text.
            QCOMPARE(QString::fromStdString(w.form->text(offset)),
                QString::fromUtf8(defaults.text(offset).c_str()));
            QCOMPARE(w.field(offset)->toolTip(), QString::fromUtf8(fieldStyle(offset).hint));
        }
        // Pins the object names at the end of the bore: the last length is index 10 and the last
        // diameter index 11, since twelve diameters enclose eleven lengths.
        QCOMPARE(w.field(offsets::length(10))->objectName(), QString("Edit71"));
        QCOMPARE(w.field(offsets::diameter(11))->objectName(), QString("Edit72"));
        QVERIFY(w.boxes.empty());
        // The first picture's border is black where no grid line or bar covers it.
        QCOMPARE(w.form->plot().canvas().pixel(928, 125), colours::black);
    }

    void startUpWithoutTheSettingsFile()
    {
        // The argument is the text of the settings file; null starts the window with no file at
        // all, and the fields take their fallback texts.
        Window w(nullptr);
        QCOMPARE(w.field(offsets::reedLength)->text(), QString("0.0"));
        // Diameters fall back to 1.0 where lengths and depths fall back to 0.0. An empty diameter
        // ends in a division by zero, as a later test shows, so the fallbacks are not
        // interchangeable.
        QCOMPARE(w.field(offsets::diameter(0))->text(), QString("1.0"));
        QCOMPARE(w.field(offsets::diameter(11))->text(), QString("1.0"));
        QCOMPARE(w.field(offsets::length(4))->text(), QString("0.0"));
        QCOMPARE(w.field(offsets::holeDepth(4))->text(), QString("0.0"));
        QCOMPARE(w.field(offsets::speedOfSound)->text(), QString("343.0"));
        QCOMPARE(w.field(offsets::airDensity)->text(), QString("1.2"));
        // A bore of zero length still gives a readout, of 0.00 Гц, rather than an error that would
        // stop the window from showing.
        QCOMPARE(w.readout(0), QString("C 0 -1684   (0.00 Гц)"));
        QVERIFY(w.form->isVisible());
    }

    void faultDuringStartUpEndsTheProgram()
    {
        QTemporaryDir folder;
        // The form reads Ovrin.ini from the current directory, so moving there first makes it find
        // the file written below.
        QDir::setCurrent(folder.path());
        QFile file("Ovrin.ini");
        file.open(QIODevice::WriteOnly);
        file.write("[Segment 0]\nD=16\n[Segments]\nDo=16\nD=0\n"); // "0" loads as "1.0": fine
        file.close();
        {
            // The inner scope destroys this form before the file is rewritten. It is the control
            // case: a zero diameter in the file must not prevent a start.
            TForm1 fine;
        }
        // Opening with WriteOnly truncates, so the second text replaces the first instead of
        // following it.
        file.open(QIODevice::WriteOnly);
        file.write("[Startup]\nc=0\n[Segment 0]\nD=16\n");
        file.close();
        // A zero speed of sound makes the first computation fail, and the fault leaves the
        // constructor as an exception; there is no form yet that could report it and carry on.
        QVERIFY_THROWS_EXCEPTION(FloatFault, TForm1 {});
    }

    // A settings file or an opened file that is no instrument file (a FIFO, a device, a link
    // loop) is refused at once with its reason, never read or waited for.
    void hostileFilesAreRefusedAtStartUpAndOpen()
    {
        struct Hostile
        {
            const char *name;
            QString reason;
        };
        // The FIFO and the device are refused for their kind, with the program's own words; the
        // link loop is reported in the system's words for the failed path lookup.
        const Hostile cases[] = { { "fifo", "это не обычный файл" },
            { "zero", "это не обычный файл" }, { "loop", "Too many levels of symbolic links" } };
        auto plant = [](const QString &path, const char *kind) {
            // Opening a FIFO for reading normally blocks until a writer appears, and /dev/zero
            // never reaches an end, so reading either one would hang the test rather than fail it.
            if (QByteArray(kind) == "fifo")
                QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
            else if (QByteArray(kind) == "zero")
                QVERIFY(QFile::link("/dev/zero", path));
            else
                QVERIFY(QFile::link(path, path)); // a link to itself
        };
        for (const Hostile &c : cases) {
            QTemporaryDir folder;
            QDir::setCurrent(folder.path());
            plant(folder.filePath("Ovrin.ini"), c.name);
            // First half of each case: the bad file is the settings file, and the constructor must
            // throw a FileError whose text names that file and gives the reason.
            try {
                TForm1 form;
                QFAIL(qPrintable(QString("started over a %1").arg(c.name)));
            } catch (const FileError &e) {
                QVERIFY2(errorText(e).contains(c.reason), qPrintable(errorText(e)));
                QVERIFY(errorText(e).startsWith("Не удалось прочитать файл ./Ovrin.ini: "));
            }

            // Second half: the window starts normally and meets the same kind of file through the
            // Open command, where the refusal is a message box and the program goes on.
            Window w;
            const QString path = w.path(QString("%1.txt").arg(c.name));
            plant(path, c.name);
            const int count = w.form->recomputations();
            // Stands in for the file dialog; the menu action receives this path as if the user had
            // picked it.
            w.form->chooseOpenFile = [&] { return path; };
            menuAction(*w.form, "Файл", "Открыть...")->trigger();
            QCOMPARE(w.boxes.size(), std::size_t(1));
            QVERIFY2(w.boxes[0].text.contains(c.reason), qPrintable(w.boxes[0].text));
            // An unchanged count and caption show that the refused file neither replaced the
            // instrument nor became the current document.
            QCOMPARE(w.form->recomputations(), count);
            QCOMPARE(w.caption(), QString("Ovrin"));
        }
    }

    void typingRecomputesAtEveryKeystroke()
    {
        Window w;
        QLineEdit *l0 = w.field(offsets::length(0));
        // Counts are compared with a baseline taken here, because start-up has already added one.
        const int before = w.form->recomputations();
        w.type(l0, "60.0");
        QCOMPARE(l0->text(), QString("60.0"));
        QCOMPARE(w.form->recomputations(), before + 4); // "6" replaces the selection, then 0, ., 0
        // All holes open still; compare with the same instrument computed without a window.
        Instrument same;
        // Setting the final text once must give the same result as the four keystrokes: the
        // computations for the partial texts may leave nothing behind.
        same.setText(offsets::length(0), "60.0");
        ResponsePlot plot;
        const Readouts expected = recompute(same, plot);
        QCOMPARE(w.readout(0), QString::fromStdString(expected[0]));
        QCOMPARE(w.readout(2), QString::fromStdString(expected[2]));
        QVERIFY(w.boxes.empty());

        // The speed of sound takes effect at once too.
        w.type(w.field(offsets::speedOfSound), "686");
        same.setText(offsets::speedOfSound, "686");
        QCOMPARE(w.readout(0), QString::fromStdString(recompute(same, plot)[0]));
        // Guards the comparison above: the readout must really have moved, so an edit ignored by
        // both sides would not pass.
        QVERIFY(w.readout(0) != QString::fromStdString(expected[0]));
    }

    void emptiedDiameterShowsTheErrorAndKeepsTheReadouts()
    {
        Window w;
        const QString previous = w.readout(0);
        // Typing an empty text deletes the selected content in one change, hence one computation
        // and one box.
        w.type(w.field(offsets::diameter(5)), "");
        QCOMPARE(w.boxes.size(), std::size_t(1));
        QCOMPARE(w.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(w.boxes[0].text, QString("Floating point division by zero."));
        // A failed computation must leave the last good readouts standing, although the plot has
        // already been cleared.
        QCOMPARE(w.readout(0), previous);
        // The sweep stopped at its first column: white and the first grid, no bars.
        const Canvas &canvas = w.form->plot().canvas();
        // The first point lies where a bar stands in a complete picture and must now be bare; the
        // second lies on a grid line, which is drawn before the sweep.
        QCOMPARE(canvas.pixel(555, 190), colours::white);
        QCOMPARE(canvas.pixel(555, 150), colours::gray);

        w.type(w.field(offsets::diameter(11)), "");
        // With D[5] still empty, emptying D[11] as well raises a different fault, so the text is
        // checked on the newest box.
        QCOMPARE(w.boxes.back().text, QString("Invalid floating point operation."));
        // Order matters for the count. There are two boxes so far; "1" and "6" in D[11] fail
        // because D[5] is empty, making four. The keys in D[5] then add none, since already its
        // first one gives a usable diameter.
        QTest::keyClicks(w.field(offsets::diameter(11)), "16");
        QTest::keyClicks(w.field(offsets::diameter(5)), "16.0");
        QCOMPARE(w.boxes.size(), std::size_t(4)); // D[11]'s keys while D[5] is still empty
        // Both diameters are back at 16, so the readout equals the one from start-up again.
        QCOMPARE(w.readout(0), previous);
        // The same point that was white after the fault is covered by a bar again, so the sweep
        // ran past it.
        QCOMPARE(canvas.pixel(555, 190), colours::lightRed);
    }

    void holeCheckBoxesFollowTheMouseAndTheSpaceBar()
    {
        Window w;
        QCheckBox *box = w.hole(3);
        QLineEdit *opening = w.field(offsets::holeDiameter(3));
        // Holds the expected total: ++count in a check means the step recomputes once, plain count
        // means it must not recompute.
        int count = w.form->recomputations();

        QTest::mouseClick(box, Qt::LeftButton); // open -> closed
        QCOMPARE(w.form->holeState(offsets::holeState(3)), HoleState::Closed);
        // Closed by the mouse, the box takes the wall colour while the opening's field stays
        // white; open, the box returns to the button colour.
        QCOMPARE(box->palette().color(QPalette::Window), wall);
        QCOMPARE(background(opening), white);
        QCOMPARE(w.form->recomputations(), ++count);

        QTest::mouseClick(box, Qt::LeftButton); // closed -> open
        QCOMPARE(w.form->holeState(offsets::holeState(3)), HoleState::Open);
        QCOMPARE(box->palette().color(QPalette::Window), buttonFace);
        QCOMPARE(w.form->recomputations(), ++count);

        QTest::mousePress(box, Qt::RightButton); // removed
        QTest::mouseRelease(box, Qt::RightButton);
        QCOMPARE(w.form->holeState(offsets::holeState(3)), HoleState::None);
        // For a removed hole the colours are swapped: the opening's field takes the wall colour
        // and the box does not.
        QCOMPARE(background(opening), wall);
        QCOMPARE(box->palette().color(QPalette::Window), buttonFace);
        QCOMPARE(w.form->recomputations(), ++count);
        // Removing is no toggle: a second right click keeps the state and costs no recomputation.
        QTest::mouseClick(box, Qt::RightButton); // again: nothing to change
        QCOMPARE(w.form->recomputations(), count);

        // Colours and state are separate here: this click repaints as if the hole were closed, yet
        // the hole stays removed and nothing is computed.
        QTest::mouseClick(box, Qt::MiddleButton); // colours of a toggle, state as it was
        QCOMPARE(w.form->holeState(offsets::holeState(3)), HoleState::None);
        QCOMPARE(box->palette().color(QPalette::Window), wall);
        QCOMPARE(background(opening), white);
        QCOMPARE(w.form->recomputations(), count);

        // The left button brings a removed hole back as closed, not as open, so one more click is
        // needed to open it.
        QTest::mouseClick(box, Qt::LeftButton); // removed -> closed
        QCOMPARE(w.form->holeState(offsets::holeState(3)), HoleState::Closed);
        QCOMPARE(w.form->recomputations(), ++count);

        box->setFocus();
        // The counterpart of the middle button: the key changes the state and recomputes, but
        // leaves the wall colour from the last click in place.
        QTest::keyClick(box, Qt::Key_Space); // closed -> open; colours stay
        QCOMPARE(w.form->holeState(offsets::holeState(3)), HoleState::Open);
        QCOMPARE(box->palette().color(QPalette::Window), wall);
        QCOMPARE(w.form->recomputations(), ++count);
        QTest::keyClick(box, Qt::Key_Space);
        QCOMPARE(w.form->holeState(offsets::holeState(3)), HoleState::Closed);

        // The readouts follow the states: all holes removed is the bare bore.
        for (int k = 0; k < 10; ++k)
            QTest::mouseClick(w.hole(k), Qt::RightButton);
        // The loop reaches hole 3 as closed and the others as open; a right click removes either
        // kind.
        QCOMPARE(w.readout(0), QString("C 3 -31   (128.60 Гц)"));
    }

    void setAllDiametersFromThePressedField()
    {
        Window w;
        QLineEdit *d5 = w.field(offsets::diameter(5));
        w.type(d5, "18.0");
        // Taken after typing, so the four keystrokes of "18.0" are not charged to the menu
        // command.
        const int count = w.form->recomputations();
        chooseFromMenu(d5, "Установить все");
        for (int j = 0; j < 12; ++j)
            QCOMPARE(w.field(offsets::diameter(j))->text(), QString("18.0"));
        // Twelve fields change but the computation runs once, after the whole set; one run per
        // field would give count + 12.
        QCOMPARE(w.form->recomputations(), count + 1);
        // The command spreads within the pressed field's own group; a hole depth keeps its
        // default.
        QCOMPARE(w.field(offsets::holeDepth(2))->text(), QString("2.0"));

        // Dismissing the menu by its cancel item must change nothing, so the count stays where the
        // command left it.
        chooseFromMenu(w.field(offsets::diameter(0)), "Отмена");
        QCOMPARE(w.form->recomputations(), count + 1);
    }

    // A comma typed in a field is kept as typed and read as the number before it, and a hint
    // at the field says so at once; the numeric pad's decimal key types a point.
    void aCommaIsHintedAndTheKeypadTypesAPoint()
    {
        Window w;
        QLineEdit *d = w.field(offsets::holeDiameter(4));
        w.type(d, "6,5");
        QCOMPARE(d->text(), QString("6,5"));
        // The instrument stores the text and not the parsed number, so the comma survives there
        // too, although the computation reads 6.
        QCOMPARE(QString::fromStdString(w.form->text(offsets::holeDiameter(4))), QString("6,5"));
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString("десятичный разделитель — точка: читается как 6"));
        // Takes the first hint down, so the later visibility check speaks for the speed field
        // alone.
        QToolTip::hideText();

        QLineEdit *c = w.field(offsets::speedOfSound);
        w.type(c, "343");
        // The keypad modifier is what tells this key from the comma in the main block: here it
        // enters a point, giving 343.5, and so no hint is due.
        QTest::keyClick(c, Qt::Key_Comma, Qt::KeypadModifier);
        QTest::keyClicks(c, "5");
        QCOMPARE(c->text(), QString("343.5"));
        QVERIFY(!QToolTip::isVisible());
        QVERIFY(w.boxes.empty());
    }

    void setAllDepthsLeavesTheRestAlone()
    {
        Window w;
        QLineEdit *t7 = w.field(offsets::holeDepth(7));
        // The comma makes the copy checkable: the other fields must receive the text as typed, not
        // the 16 it is read as.
        w.type(t7, "16,5");
        const int count = w.form->recomputations();
        chooseFromMenu(t7, "Установить все");
        for (int k = 0; k < 10; ++k)
            QCOMPARE(w.field(offsets::holeDepth(k))->text(), QString("16,5"));
        QCOMPARE(w.form->recomputations(), count + 1);
        // The other three groups, bore diameters, hole diameters and lengths, must keep their
        // default texts.
        QCOMPARE(w.field(offsets::diameter(3))->text(), QString("16.0"));
        QCOMPARE(w.field(offsets::holeDiameter(3))->text(), QString("8.0"));
        QCOMPARE(w.field(offsets::length(3))->text(), QString("60.0"));
    }

    void logScaleRedrawsAtOnce()
    {
        Window w;
        const int count = w.form->recomputations();
        const QString readout = w.readout(0);
        const Canvas &canvas = w.form->plot().canvas();
        // Copies the pixels out, because canvas refers to the live picture, which the click
        // redraws; comparing the reference with itself would prove nothing.
        auto picture = [&canvas] {
            std::vector<Colour> pixels;
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x)
                    pixels.push_back(canvas.pixel(x, y));
            return pixels;
        };
        const std::vector<Colour> linear = picture();
        // The click point is given explicitly, since Qt would otherwise aim at the middle of the
        // widget, and a check box reacts only over its mark and label.
        QTest::mouseClick(w.named<QCheckBox>("CheckBox11"), Qt::LeftButton, {}, QPoint(30, 6));
        // The scale is applied by a full recomputation, yet it alters the picture alone: the
        // frequencies in the readouts stay.
        QCOMPARE(w.form->recomputations(), count + 1);
        QCOMPARE(w.readout(0), readout);
        QVERIFY(picture() != linear);
    }

    // The menus open from the keyboard, Alt and the first letter of each («&Файл»), and their
    // titles are drawn as they always were: the letter is underlined only while Alt is held.
    void menusHaveAccessKeys()
    {
        Window w;
        QStringList keys;
        // mnemonic() turns the letter after the ampersand into its Alt shortcut; a title without
        // an ampersand would yield an empty string and fail the list.
        for (QAction *top : w.form->menuBar()->actions())
            keys << QKeySequence::mnemonic(top->text()).toString();
        QCOMPARE(keys, QStringList({ "Alt+Ф", "Alt+П", "Alt+В", "Alt+М", "Alt+С" }));
        QCOMPARE(w.form->menuBar()->style()->styleHint(QStyle::SH_UnderlineShortcut), 0);
        // The picture must be taken before the ampersands are stripped; equal pixels afterwards
        // show that they leave no mark on the drawn titles.
        const QImage drawn = w.form->menuBar()->grab().toImage();
        for (QAction *top : w.form->menuBar()->actions())
            top->setText(top->text().remove('&'));
        QCOMPARE(w.form->menuBar()->grab().toImage(), drawn);
    }

    // The seven lines first, then the sources of the physics; no placeholder address.
    void aboutShowsItsSevenLines()
    {
        Window w;
        QAction *about = menuAction(*w.form, "Справка", "О программе...");
        // Stops the test here if the menu item is not found, before the pointer is used.
        QVERIFY(about);
        about->trigger();
        QCOMPARE(w.boxes.size(), std::size_t(1));
        const QStringList lines = w.boxes[0].text.split('\n');
        QVERIFY(lines.size() > 7);
        QVERIFY(lines[0].contains("GNU GPL"));
        QVERIFY(lines[1].startsWith("https://") && !lines[1].contains("example"));
        QCOMPARE(lines[7], QString());
        for (const char *source : { "Ernoult", "Keefe", "Lefebvre", "Silva" })
            QVERIFY2(w.boxes[0].text.contains(source), source);
        QCOMPARE(lines[3], QString("Ovrin - программа моделирования духовых"));
        QCOMPARE(lines[4], QString("музыкальных инструментов c тростью"));
        QCOMPARE(lines[6], QString("v 1.09"));
        // An information box carries no icon, unlike the errors, which are shown as critical.
        QCOMPARE(w.boxes[0].icon, QMessageBox::NoIcon);
    }

    void theManualIsInTheProgram()
    {
        Window w;
        QAction *manual = menuAction(*w.form, "Справка", "Руководство");
        QVERIFY(manual);
        manual->trigger();
        // Looked up by object name after the action has run, and it must also be visible, not
        // merely exist.
        auto *text = w.form->findChild<QTextBrowser *>("manualText");
        QVERIFY(text && text->isVisible());
        for (const char *part :
            { "Канал", "Отверстия и аппликатуры", "Показания", "Воздух и потери",
                "Строй и подгонка", "Чертёж и печать", "масштабе 100 %", "Файлы и экспорт" })
            QVERIFY2(text->toPlainText().contains(QString::fromUtf8(part)), part);
        // The sheet's picture is built into the program.
        const QVariant sheet
            = text->document()->resource(QTextDocument::ImageResource, QUrl("qrc:/sheet.png"));
        // A document resource may come back as an image or as a pixmap, so either form counts,
        // provided it is not null.
        QVERIFY(!sheet.value<QImage>().isNull() || !sheet.value<QPixmap>().isNull());
    }

private:
    // Right press and release over a field, then a click on the item of its pop-up menu.
    void chooseFromMenu(QWidget *field, const QString &item)
    {
        QTest::mousePress(field, Qt::RightButton);
        QTest::mouseRelease(field, Qt::RightButton);
        // The menu has to be open once the events return, so it must be shown without blocking; a
        // menu run in its own event loop would hold up the press or release above.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *action = nullptr;
        // The text must match exactly; an absent item leaves action null and fails the check after
        // the loop.
        for (QAction *a : menu->actions())
            if (a->text() == item)
                action = a;
        QVERIFY(action);
        // The action's rectangle is in the menu's coordinates, so the click is sent to the menu
        // itself.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        // Keeps processing events until the menu has closed, so the caller's next step does not
        // meet a pop-up that is still open.
        QTRY_VERIFY(!menu->isVisible());
    }
};

// Generates main(), which creates the application object and runs the private slots as tests. The
// moc output is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(WindowTests)
#include "window_tests.moc"
