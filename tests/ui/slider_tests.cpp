// The fine-tuning slider and the Open and Save As commands, driven by keys and the mouse.
#include "tests/support/window.h"

#include "project/instrumentfile.h"
#include "project/instrumentio.h"

#include <QFileInfo>
#include <QMenuBar>
#include <QScreen>

#include <unistd.h>

using namespace ovrin;
using namespace ovrin::testing;

namespace {

// Moves the slider with the keyboard as a user does: one step per arrow key.
void moveSliderTo(QSlider *slider, int position)
{
    // The keys go straight to the slider, but the focus is set first because a field's tuning
    // depends on it: passing from the field to the slider keeps the tuning. The position must lie
    // between the slider's minimum and maximum. At either end an arrow key no longer changes the
    // value, and the loop would never finish.
    slider->setFocus(Qt::TabFocusReason);
    while (slider->value() < position)
        QTest::keyClick(slider, Qt::Key_Right);
    // At most one of the two loops does any work when an arrow key moves by one. At the wanted
    // position already, no key is sent and nothing is recomputed.
    while (slider->value() > position)
        QTest::keyClick(slider, Qt::Key_Left);
}

} // namespace

// Each test builds its own Window, so no tuning, file name or error box passes from one to the
// next. The expected texts follow one rule: field = position × "max" / 1000, with two decimals,
// where "max" is Edit27 and 1000 is the slider's right end. The starting texts, such as 16.0 for a
// diameter and 20.0 for the first length, are those of a fresh window.
class SliderTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(); }

    // A diameter is tuned alone, between 1% of "max" and the whole of it.
    void plainTuningOfADiameter()
    {
        Window w;
        auto *slider = w.named<QSlider>("TrackBar1");
        auto *group = w.named<QGroupBox>("GroupBox1");
        QLineEdit *d3 = w.field(offsets::diameter(3));
        QVERIFY(!group->isVisible());
        // Taken before the click, so that the comparison after it covers everything that entering
        // the field does.
        const int count = w.form->recomputations();
        QTest::mouseClick(d3, Qt::LeftButton);
        QVERIFY(group->isVisible());
        QCOMPARE(w.named<QLineEdit>("Edit27")->text(), QString("30"));
        QCOMPARE(w.named<QLineEdit>("Edit26")->text(), QString("0"));
        // 16.0 of 30 is 533.3 thousandths, and the slider holds whole positions.
        QCOMPARE(slider->value(), 533);
        // The lowest position is 10 rather than 0, so the slider cannot bring a diameter to zero:
        // 10 × 30 / 1000 gives 0.30.
        QCOMPARE(slider->minimum(), 10);
        QCOMPARE(w.named<QLabel>("Label22")->text(), QString("Диаметр канала"));
        QCOMPARE(textColour(d3), fuchsia);
        // Position 533 stands for 15.99, so a slider that wrote back its rounded position on entry
        // would spoil the text here.
        QCOMPARE(d3->text(), QString("16.0")); // entering writes nothing
        QCOMPARE(w.form->recomputations(), count);

        slider->setFocus(Qt::TabFocusReason);
        QTest::keyClick(slider, Qt::Key_Home);
        QCOMPARE(d3->text(), QString("0.30"));
        // Home jumps from 533 to 10 in one change of value, hence one recomputation and not one
        // for each position passed.
        QCOMPARE(w.form->recomputations(), count + 1);
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(d3->text(), QString("30.00"));
        // A page step is a single position here, as small as an arrow key's: 999 × 30 / 1000 =
        // 29.97.
        QTest::keyClick(slider, Qt::Key_PageDown);
        QCOMPARE(slider->value(), 999);
        QCOMPARE(d3->text(), QString("29.97"));
        // The next diameter keeps its text; only lengths are tuned in pairs.
        QCOMPARE(w.field(offsets::diameter(4))->text(), QString("16.0"));
    }

    void draggingTheHandleTunesTheField()
    {
        Window w;
        auto *slider = w.named<QSlider>("TrackBar1");
        QLineEdit *reed = w.field(offsets::reedLength);
        QTest::mouseClick(reed, Qt::LeftButton);
        QCOMPARE(slider->value(), 500);
        // The handle's place is asked for after the click on the field, because entering the field
        // is what sets the slider to 500. A press elsewhere on the slider would not take hold of
        // the handle.
        const QPoint handle = sliderHandle(slider);
        const int count = w.form->recomputations();
        QTest::mousePress(slider, Qt::LeftButton, {}, handle);
        // The pointer goes 50 pixels past the right edge, so the value must stop at the maximum of
        // 1000, which is 80.00 for a reed length with "max" 80.
        QTest::mouseMove(slider, QPoint(slider->width() + 50, handle.y()));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() + 50, handle.y()));
        QCOMPARE(slider->value(), 1000);
        QCOMPARE(reed->text(), QString("80.00"));
        // The number of value changes during a drag is not fixed, so the test asks only for more
        // than none.
        QVERIFY(w.form->recomputations() > count);
        QCOMPARE(textColour(reed), fuchsia);
    }

    // Tuning a length moves the joint between it and the next one: what the first gains the second
    // loses, and "max" holds their sum.
    void pairedTuningKeepsTheSumOfTwoLengths()
    {
        Window w;
        auto *slider = w.named<QSlider>("TrackBar1");
        QLineEdit *l0 = w.field(offsets::length(0));
        QLineEdit *l1 = w.field(offsets::length(1));
        QTest::mouseClick(l0, Qt::LeftButton);
        // 20.0 + 60.0 = 80.00, and 20 / 80 puts the slider at 250. The minimum is 0 here, unlike a
        // diameter's, so a length can be brought down to nothing.
        QCOMPARE(w.named<QLineEdit>("Edit27")->text(), QString("80.00"));
        QCOMPARE(slider->value(), 250);
        QCOMPARE(slider->minimum(), 0);
        QCOMPARE(w.named<QLabel>("Label22")->text(), QString("Длина канала"));

        slider->setFocus(Qt::TabFocusReason);
        int count = w.form->recomputations();
        // From 250 to 251 the pair becomes 20.08 and 59.92. A recomputation after each of the two
        // writes would count 2.
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(w.form->recomputations(), count + 1); // both lengths change, then one sweep
        moveSliderTo(slider, 500);
        QCOMPARE(l0->text(), QString("40.00"));
        QCOMPARE(l1->text(), QString("40.00"));
        // Going back over the same 250 positions must give the starting lengths again, so rounding
        // to two decimals does not build up from step to step.
        moveSliderTo(slider, 250);
        QCOMPARE(l0->text(), QString("20.00"));
        QCOMPARE(l1->text(), QString("60.00"));

        // A total typed into "max" takes effect at the next move; focus passing from the
        // field through "max" to the slider keeps the tuning.
        auto *max = w.named<QLineEdit>("Edit27");
        // The lengths are 20.00 and 60.00 again, so the slider stands at 250 when the new total is
        // typed. The next key makes it 251, and 251 × 100 / 1000 = 25.10 leaves 74.90 for the
        // second length.
        QTest::mouseClick(l0, Qt::LeftButton);
        w.type(max, "100");
        QCOMPARE(textColour(l0), fuchsia);
        slider->setFocus(Qt::TabFocusReason);
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(l0->text(), QString("25.10"));
        QCOMPARE(l1->text(), QString("74.90"));

        // A move that leaves both texts as they are recomputes nothing.
        QTest::mouseClick(l0, Qt::LeftButton);
        // With so small a total both parts round to 0.00: position 252 gives 0.000252 and
        // 0.000748. The first move still changes the texts from 25.10 and 74.90, so the count is
        // taken after it.
        w.type(max, "0.001");
        slider->setFocus(Qt::TabFocusReason);
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(l0->text(), QString("0.00"));
        QCOMPARE(l1->text(), QString("0.00"));
        count = w.form->recomputations();
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(w.form->recomputations(), count);
    }

    // The plot repaints only the pixels that changed since it was last painted: after moves of
    // every size, a switch of scale, a fault and a hole clicked, what the window shows is the
    // whole canvas, pixel for pixel.
    void theScreenShowsTheWholePictureAfterEveryMove()
    {
        Window w;
        auto *slider = w.named<QSlider>("TrackBar1");
        auto *plot = w.named<QWidget>("Image1");
        // What the window shows, and the same place of the window drawn afresh (with the
        // readouts that stand over the plot).
        const QRect place(plot->mapTo(w.form.get(), QPoint(0, 0)), plot->size());
        const auto onScreen = [&] {
            // Waiting paint events are delivered before the grab; without this the screen could
            // still show the picture from before the last key.
            QApplication::processEvents();
            return plot->screen()
                ->grabWindow(w.form->winId(), place.x(), place.y(), place.width(), place.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // The grab renders the widgets into an image of its own and does not rely on what was
        // painted before. Both images are brought to one format, so that they compare by their
        // pixels.
        const auto drawn
            = [&] { return w.form->grab(place).toImage().convertToFormat(QImage::Format_RGB32); };
        QCOMPARE(onScreen(), drawn());
        QTest::mouseClick(w.field(offsets::length(3)), Qt::LeftButton);
        slider->setFocus(Qt::TabFocusReason);
        // The arrows and page keys change little of the picture, while End and Home change much of
        // it. After Home the slider is at its minimum, so the last two keys move nothing and the
        // picture must still be right.
        for (const Qt::Key key : { Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_PageUp,
                 Qt::Key_End, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_Left }) {
            QTest::keyClick(slider, key);
            QCOMPARE(onScreen(), drawn());
        }
        w.named<QCheckBox>("CheckBox11")->click(); // the logarithmic scale
        QCOMPARE(onScreen(), drawn());
        QTest::mouseClick(w.field(offsets::diameter(5)), Qt::LeftButton);
        w.type(w.field(offsets::diameter(5)), "0"); // a fault: the picture as far as it came
        QCOMPARE(onScreen(), drawn());
        // The picture has to recover fully after the one the fault cut short, including the parts
        // that were not drawn then.
        w.type(w.field(offsets::diameter(5)), "12");
        QCOMPARE(onScreen(), drawn());
        // A hole changes the instrument without the slider or a field, which is one more way to a
        // new picture.
        QTest::mouseClick(w.hole(4), Qt::LeftButton);
        QCOMPARE(onScreen(), drawn());
    }

    // The slider is repainted when a step moves its handle by a pixel, and only then: the
    // window on the screen is the window drawn afresh after every step, and a step that
    // leaves the handle where it was painted paints nothing of the slider.
    void theSliderRepaintsWhenItsHandleMoves()
    {
        Window w;
        auto *slider = w.named<QSlider>("TrackBar1");
        // Counts the paint events that reach the slider. The filter returns false, so the slider
        // still handles each event and is painted as usual.
        struct Paints : QObject
        {
            int count = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::Paint;
                return false;
            }
        } paints;
        slider->installEventFilter(&paints);
        const auto onScreen = [&] {
            QApplication::processEvents();
            return w.form->screen()
                ->grabWindow(w.form->winId(), 0, 0, w.form->width(), w.form->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // The whole window painted afresh, on the screen (a grab draws the focused slider's
        // ticks in another colour).
        const auto drawn = [&] {
            // This paints the slider too and so adds to the count. The loop therefore reads the
            // count anew at the start of each step.
            w.form->repaint();
            return onScreen();
        };
        QTest::mouseClick(w.field(offsets::length(0)), Qt::LeftButton);
        slider->setFocus(Qt::TabFocusReason);
        // Besides comparing, this lets the paints caused by the click and the change of focus
        // happen before the steps are counted.
        QCOMPARE(onScreen(), drawn());
        int moved = 0, still = 0;
        for (int step = 0; step < 12; ++step) {
            // The handle's place and the paint count are both read before the key, since together
            // they decide which of the two cases the step belongs to.
            const QPoint before = sliderHandle(slider);
            const int painted = paints.count;
            // Ten steps to the right from 250 and then two back, so both directions are tried.
            QTest::keyClick(slider, step < 10 ? Qt::Key_Right : Qt::Key_PageDown);
            // The screen is taken before drawn() repaints the window. The other order would cover
            // stale pixels and add a paint to the count. It also delivers the step's own paint
            // events, which the checks below rely on.
            const QImage shown = onScreen();
            if (sliderHandle(slider) == before) {
                QCOMPARE(paints.count, painted);
                ++still;
            } else {
                QVERIFY(paints.count > painted);
                ++moved;
            }
            QCOMPARE(shown, drawn());
        }
        // Without this the test could pass having tried one branch only, for instance if every
        // step moved the handle by a pixel.
        QVERIFY(moved > 0 && still > 0); // both kinds of step were seen
        // Another field's range repaints it.
        const int painted = paints.count;
        // The slider goes from a length's range, which starts at 0, to a diameter's, which starts
        // at 10, and from position 258 to 533.
        QTest::mouseClick(w.field(offsets::diameter(3)), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(paints.count > painted);
        QCOMPARE(onScreen(), drawn());
    }

    // The last length has no next one to share a sum with, so it gets a "max" of its own, as hole
    // depths do.
    void lastLengthAndDepthsAreTunedAlone()
    {
        Window w;
        auto *slider = w.named<QSlider>("TrackBar1");
        QLineEdit *l10 = w.field(offsets::length(10));
        QTest::mouseClick(l10, Qt::LeftButton);
        QCOMPARE(w.named<QLineEdit>("Edit27")->text(), QString("120"));
        QCOMPARE(slider->value(), 500);
        slider->setFocus(Qt::TabFocusReason);
        const int count = w.form->recomputations();
        QTest::keyClick(slider, Qt::Key_Right);
        // 501 × 120 / 1000 = 60.12, while the length before it stays at 60.0.
        QCOMPARE(l10->text(), QString("60.12"));
        QCOMPARE(w.form->recomputations(), count + 1);
        QCOMPARE(w.field(offsets::length(9))->text(), QString("60.0"));

        QLineEdit *t4 = w.field(offsets::holeDepth(4));
        w.type(t4, "0");
        // Going to another field first makes the click on the depth a new entry, which then finds
        // the text 0 already in place.
        QTest::mouseClick(w.field(offsets::holeDiameter(0)), Qt::LeftButton);
        QTest::mouseClick(t4, Qt::LeftButton);
        // Twice zero or any other multiple would leave the slider no range, so a field at 0 gets 1
        // as its "max" and can be tuned up from nothing.
        QCOMPARE(w.named<QLineEdit>("Edit27")->text(), QString("1"));
        QCOMPARE(slider->value(), 0);
        QCOMPARE(textColour(l10), black); // a second field takes the colour
        QCOMPARE(textColour(w.field(offsets::holeDiameter(0))), black);
        QCOMPARE(textColour(t4), fuchsia);
        slider->setFocus(Qt::TabFocusReason);
        QTest::keyClick(slider, Qt::Key_End);
        QCOMPARE(t4->text(), QString("1.00"));
    }

    // The tuning lasts while the focus is on the field, "max" or the slider. Leaving by Tab ends
    // it, though the slider stays in view.
    void leavingTheSliderEndsTheTuning()
    {
        Window w;
        auto *slider = w.named<QSlider>("TrackBar1");
        QLineEdit *reed = w.field(offsets::reedLength);
        QTest::mouseClick(reed, Qt::LeftButton);
        QCOMPARE(w.named<QLineEdit>("Edit27")->text(), QString("80"));
        slider->setFocus(Qt::TabFocusReason);
        QTest::keyClick(slider, Qt::Key_Tab); // leaves the slider
        QCOMPARE(textColour(reed), black);
        QVERIFY(w.named<QGroupBox>("GroupBox1")->isVisible());
        // The focus comes back without passing through a field, so no field is being tuned. A live
        // tuning would turn the next key into 40.08 and a recomputation.
        slider->setFocus(Qt::BacktabFocusReason);
        const int count = w.form->recomputations();
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(reed->text(), QString("40.0"));
        QCOMPARE(w.form->recomputations(), count);
    }

    void tabOrderRunsThroughTheBoreEditor()
    {
        Window w;
        QWidget *speed = w.field(offsets::speedOfSound);
        speed->setFocus(Qt::TabFocusReason);
        QWidget *expected[] = { w.named<QCheckBox>("CheckBox11"), w.field(offsets::reedLength),
            w.field(offsets::diameter(0)), w.field(offsets::length(0)),
            w.field(offsets::diameter(1)), w.field(offsets::holeDiameter(0)),
            w.field(offsets::holeDepth(0)), w.hole(0), w.field(offsets::length(1)) };
        // The focus starts on the speed of sound and each Tab is sent to whichever widget has it
        // then, so one wrong stop fails at that stop. The order follows the bore: diameter,
        // length, next diameter, then the hole's diameter, depth and state.
        for (QWidget *next : expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Entered by Tab: tuned like a click.
        QCOMPARE(textColour(w.field(offsets::length(1))), fuchsia);
    }

    // The slider's position is the first length divided by the sum of the two, so a pair with the
    // sum 0 faults as soon as it is entered.
    void zeroPairFaultsOnEntry()
    {
        Window w;
        w.type(w.field(offsets::length(3)), "0");
        w.type(w.field(offsets::length(4)), "0");
        auto *slider = w.named<QSlider>("TrackBar1");
        const int position = slider->value();
        // Typing the zeros may have raised boxes of its own; only those of the click are to be
        // counted.
        w.boxes.clear();
        QTest::mouseClick(w.field(offsets::length(3)), Qt::LeftButton);
        QCOMPARE(w.boxes.size(), std::size_t(1));
        // 0 / 0 is the invalid operation. By then "max" already shows the sum 0.00 and the slider
        // is in view, but its position is not changed.
        QCOMPARE(w.boxes[0].text, QString("Invalid floating point operation."));
        QCOMPARE(w.named<QLineEdit>("Edit27")->text(), QString("0.00"));
        QCOMPARE(slider->value(), position);
        QVERIFY(w.named<QGroupBox>("GroupBox1")->isVisible());

        // 5 and -5 also add up to 0, but the first length is not zero, so the same division is 5 /
        // 0 and gives the other fault.
        w.type(w.field(offsets::length(4)), "-5");
        w.type(w.field(offsets::length(3)), "5");
        w.boxes.clear();
        // The focus was left in length 3 by the typing, so it is moved away first to make the next
        // click an entry. Lengths 0 and 1 have a proper sum and add no box.
        QTest::mouseClick(w.field(offsets::length(0)), Qt::LeftButton);
        QTest::mouseClick(w.field(offsets::length(3)), Qt::LeftButton);
        QCOMPARE(w.boxes.size(), std::size_t(1));
        QCOMPARE(w.boxes[0].text, QString("Floating point division by zero."));
    }

    void openAndSaveAsShowTheFileInTheCaption()
    {
        Window w;
        const QString a = w.path("a.txt"), b = w.path("b.txt"), s = w.path("string.txt");
        QString chosen;
        // Both choosers read the variable when they are called, so setting it before a menu
        // command decides the file for that command.
        w.form->chooseOpenFile = [&] { return chosen; };
        w.form->chooseSaveFile = [&] { return chosen; };

        // Tune a field, then save: nothing but the caption changes.
        QLineEdit *d2 = w.field(offsets::diameter(2));
        QTest::mouseClick(d2, Qt::LeftButton);
        // Kept until a.txt is opened again further down, when the readout must be back to this
        // value.
        const QString readout = w.readout(0);
        const int count = w.form->recomputations();
        chosen = a;
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QCOMPARE(w.caption(), QString("Ovrin - a.txt"));
        QCOMPARE(w.form->recomputations(), count);
        QCOMPARE(textColour(d2), fuchsia);
        QVERIFY(w.named<QGroupBox>("GroupBox1")->isVisible());
        QVERIFY(QFileInfo::exists(a));

        // Changed after a.txt was written, so the files differ in this length: 60.0 in a.txt, 45.5
        // in string.txt.
        w.type(w.field(offsets::length(5)), "45.5");
        chosen = s;
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QCOMPARE(w.caption(), QString("Ovrin - string.txt"));
        chosen = b;
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QCOMPARE(w.caption(), QString("Ovrin - b.txt"));

        // Opening a.txt restores its bore, hides the slider and blackens the tuned field.
        QTest::mouseClick(d2, Qt::LeftButton);
        chosen = a;
        menuAction(*w.form, "Файл", "Открыть...")->trigger();
        QCOMPARE(w.caption(), QString("Ovrin - a.txt"));
        QCOMPARE(w.field(offsets::length(5))->text(), QString("60.0"));
        QVERIFY(!w.named<QGroupBox>("GroupBox1")->isVisible());
        QCOMPARE(textColour(d2), black);
        QCOMPARE(w.readout(0), readout);
        chosen = s;
        menuAction(*w.form, "Файл", "Открыть...")->trigger();
        QCOMPARE(w.caption(), QString("Ovrin - string.txt"));
        QCOMPARE(w.field(offsets::length(5))->text(), QString("45.5"));

        // Errors are still captioned with the title.
        QCOMPARE(w.form->title(), QString("Ovrin"));

        // An empty name from the chooser means the user cancelled: the caption and the instrument
        // stay as they were.
        chosen.clear(); // cancelled
        menuAction(*w.form, "Файл", "Открыть...")->trigger();
        QCOMPARE(w.caption(), QString("Ovrin - string.txt"));
        QVERIFY(w.boxes.empty());
    }

    // The window starts from these settings, with 331.0 as the speed of sound, and the user then
    // changes it to 343.0 before saving over the same file.
    void saveAsIntoTheSettingsFileKeepsItsStartup()
    {
        Window w("[Startup]\nc=331.0\np=1.3\n[Segment 0]\nD=16\nL=20\n[Segments]\nDo=16\n"
                 "D= 16 16 16 16 16 16 16 16 16 16\nL= 60 60 60 60 60 60 60 60 60 60\n");
        w.type(w.field(offsets::speedOfSound), "343.0");
        w.form->chooseSaveFile = [] { return QString("./Ovrin.ini"); };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QCOMPARE(w.caption(), QString("Ovrin - Ovrin.ini"));
        // [Startup] stays as it was; the air the instrument computed with goes into [Air], so
        // that the file reopens as it was saved.
        QVERIFY(readFile("./Ovrin.ini").startsWith("[Startup]\nc=331.0\np=1.3\n"));
        Instrument loaded;
        LoadFromIni(loaded, "./Ovrin.ini");
        // 343.0 and not the 331.0 still standing in [Startup] shows that the loader prefers the
        // saved air. The air density was not edited and comes back as 1.3.
        QCOMPARE(QString::fromStdString(loaded.text(offsets::speedOfSound)), QString("343.0"));
        QCOMPARE(QString::fromStdString(loaded.text(offsets::airDensity)), QString("1.3"));
        // The settings give no hole diameters, and the saved file reads back as 0.0 for them.
        QCOMPARE(QString::fromStdString(loaded.text(offsets::holeDiameter(0))), QString("0.0"));
    }

    void failedSaveAndOpenChangeNothing()
    {
        Window w;
        QFile locked(w.path("locked.txt"));
        locked.open(QIODevice::WriteOnly);
        locked.write("[Segment 0]\nL=1\n");
        locked.close();
        locked.setPermissions(QFile::ReadOwner);
        // One target exists but may not be written, the other lies in a folder that does not
        // exist. Each must give exactly one error box and leave the caption without a file name.
        for (const QString &target : { w.path("locked.txt"), w.path("no/such/folder/x.txt") }) {
            // The chooser refers to the loop's variable, so it is set anew on each pass and used
            // within that pass.
            w.form->chooseSaveFile = [&] { return target; };
            menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
            QCOMPARE(w.caption(), QString("Ovrin"));
            QCOMPARE(w.boxes.size(), std::size_t(1));
            QCOMPARE(w.boxes[0].icon, QMessageBox::Critical);
            QVERIFY(w.boxes[0].text.endsWith('.'));
            w.boxes.clear();
        }
        locked.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

        // A folder without write permission (the superuser writes anyway: skipped as root).
        if (geteuid() != 0) {
            QDir().mkdir(w.path("readonly"));
            // The folder can be listed and entered, but no new file can be made in it.
            QFile::setPermissions(w.path("readonly"), QFile::ReadOwner | QFile::ExeOwner);
            w.form->chooseSaveFile = [&] { return w.path("readonly/x.txt"); };
            menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
            QCOMPARE(w.caption(), QString("Ovrin"));
            QCOMPARE(w.boxes.size(), std::size_t(1));
            w.boxes.clear();
            QFile::setPermissions(
                w.path("readonly"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }

        const QString readout = w.readout(0);
        const int count = w.form->recomputations();
        // A file that does not exist and a folder given in place of a file. The box must name the
        // path that could not be opened.
        for (const QString &source : { w.path("missing.txt"), w.folder.path() }) {
            w.form->chooseOpenFile = [&] { return source; };
            menuAction(*w.form, "Файл", "Открыть...")->trigger();
            QCOMPARE(w.boxes.size(), std::size_t(1));
            QVERIFY(w.boxes[0].text.contains(source));
            w.boxes.clear();
        }
        // After both failures the caption, a field, the readout and the count are compared with
        // those from before, so a failed open must not leave the instrument half loaded.
        QCOMPARE(w.caption(), QString("Ovrin"));
        QCOMPARE(w.field(offsets::length(0))->text(), QString("20.0"));
        QCOMPARE(w.readout(0), readout);
        QCOMPARE(w.form->recomputations(), count);
    }
};

QTEST_MAIN(SliderTests)
#include "slider_tests.moc"
