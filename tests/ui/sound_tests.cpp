// Hearing the instrument: «Вид → Послушать» computes the note of the window's holes off the
// window's thread and shows it; «Модель → Игрок…» sets the reed and the player as one step.
#include "tests/support/window.h"

#include "model/reed.h"

#include <QAudioDevice>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>

using namespace ovrin;
using namespace ovrin::testing;

class SoundTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(); }

    // The note of the window's holes: its played frequency beside F1 and its threshold, a
    // picture; without a sound device it says how to keep the note instead.
    void listeningShowsTheNote()
    {
        Window w;
        QTest::mouseClick(w.hole(9), Qt::LeftButton); // hole 9 closed
        menuAction(*w.form, "Вид", "Послушать")->trigger();
        QLabel *caption = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                caption = w.form->findChild<QLabel *>("noteCaption");
                return caption && !caption->text().isEmpty();
            },
            10000));
        QVERIFY2(caption->text().contains("звучит "), qPrintable(caption->text()));
        QVERIFY(caption->text().contains("от F1 = "));
        QVERIFY(caption->text().contains("Порог γ = 0.333")); // no losses: about 1/3
        QVERIFY(caption->window()->isVisible());
        if (QMediaDevices::defaultAudioOutput().isNull()) {
            QVERIFY(caption->text().contains("Нет звукового устройства"));
        }
    }

    // The player's figures are the instrument's: one undo step, saved with it; unticked, the
    // player is not enabled.
    void thePlayerIsOneStep()
    {
        Window w;
        QUndoStack *undo = w.form->document().undoStack();
        const int steps = undo->count();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            dialog->findChild<QCheckBox *>("playerEnabled")->setChecked(true);
            dialog->findChild<QDoubleSpinBox *>("gamma")->setValue(0.6);
            dialog->accept();
        });
        menuAction(*w.form, "Модель", "Игрок…")->trigger();
        QVERIFY(seen);
        QVERIFY(w.form->instrumentCopy().player);
        QCOMPARE(w.form->instrumentCopy().player->gamma, 0.6);
        QCOMPARE(w.form->instrumentCopy().player->zeta, defaultPlayer.zeta);
        QCOMPARE(undo->count(), steps + 1);
        QCOMPARE(undo->undoText(), QString("Игрок"));
        QApplication::setActiveWindow(w.form.get()); // back from the dialog
        QTest::keyClick(w.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!w.form->instrumentCopy().player);
    }
};

QTEST_MAIN(SoundTests)
#include "sound_tests.moc"
