// Hearing the instrument: «Вид → Послушать» computes the note of the window's holes off the
// window's thread and shows it; «Модель → Игрок…» sets the reed and the player as one step.
#include "tests/support/window.h"

#include "model/reed.h"
#include "ui/TuningWindow.h"
#include "ui/language.h"
#include "ui/listening.h"

#include <QAudioDevice>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QTableView>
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
    // A note that does not speak is drawn as the centre line, never a steady pressure scaled
    // up to the top edge; a note that speaks fills the height about its mean.
    void aSilentNoteIsTheCentreLine()
    {
        const auto inked = [](const HeardNote &note) {
            NoteView view;
            view.resize(600, 300);
            view.show(note, "x");
            QImage image(view.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            view.render(&image);
            // The rows of the wave's area (its left part, below the caption) with dark ink.
            int lowest = image.height(), highest = -1;
            for (int y = 60; y < image.height() - 12; ++y)
                for (int x = 20; x < int(image.width() * 0.6) - 20; ++x)
                    if (qGray(image.pixel(x, y)) < 100) {
                        lowest = std::min(lowest, y);
                        highest = std::max(highest, y);
                    }
            return std::pair(lowest, highest);
        };
        HeardNote silent;
        silent.pressure.assign(std::size_t(sampleRate), 0.5);
        silent.harmonics.assign(12, 0.0);
        const auto [top, bottom] = inked(silent);
        QVERIFY2(bottom - top <= 3, qPrintable(QString("%1..%2").arg(top).arg(bottom)));
        QVERIFY2(top > 150, qPrintable(QString("%1..%2").arg(top).arg(bottom)));

        HeardNote speaking = silent;
        for (std::size_t n = 0; n < speaking.pressure.size(); ++n)
            speaking.pressure[n] = 0.5 + 0.1 * std::sin(2 * M_PI * 220.0 * double(n) / sampleRate);
        speaking.playedHz = 220;
        const auto [high, low] = inked(speaking);
        QVERIFY2(low - high > 100, qPrintable(QString("%1..%2").arg(high).arg(low)));
    }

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
        // The open window follows the language at once.
        setLanguage(Language::English);
        QCoreApplication::processEvents();
        QVERIFY2(!caption->text().contains("звучит"), qPrintable(caption->text()));
        QCOMPARE(caption->window()->windowTitle(), QString("Sound"));
        setLanguage(Language::Russian);
        QCoreApplication::processEvents();
        QVERIFY(caption->text().contains("звучит "));
    }

    // The player's figures take a decimal comma, show their range, and refuse a figure
    // outside it with a word instead of clamping it or cutting it short.
    void thePlayersFiguresSayTheirRange()
    {
        Window w;
        QString notice, gammaLabel;
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            dialog->findChild<QCheckBox *>("playerEnabled")->setChecked(true);
            const auto typeInto = [&](const char *name, const QString &text) {
                auto *box = dialog->findChild<QDoubleSpinBox *>(name);
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, text);
                // The box is left, as Tab leaves it (the offscreen dialog has no active focus).
                QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(box, &leave);
                return box;
            };
            QCOMPARE(typeInto("gamma", "0,5")->value(), 0.5);
            QDoubleSpinBox *length = typeInto("length", "99");
            QCOMPARE(length->value(), defaultPlayer.length); // refused, not cut to 9 or 10
            notice = dialog->findChild<QLabel *>("playerNotice")->text();
            QDoubleSpinBox *reed = dialog->findChild<QDoubleSpinBox *>("reedHz");
            reed->setFocus();
            reed->selectAll();
            QTest::keyClicks(reed, "99999");
            QTest::keyClick(reed, Qt::Key_Return); // refused, and the dialog stays
            QVERIFY(dialog->isVisible());
            QCOMPARE(reed->value(), defaultPlayer.reedHz);
            for (QLabel *label : dialog->findChildren<QLabel *>())
                if (label->buddy() == dialog->findChild<QDoubleSpinBox *>("gamma"))
                    gammaLabel = label->text();
            dialog->accept();
        });
        menuAction(*w.form, "Модель", "Игрок…")->trigger();
        QVERIFY(seen);
        QCOMPARE(notice, QString("«99» — не в пределах 0.05–10; оставлено 1"));
        QVERIFY2(gammaLabel.endsWith("(0–2):"), qPrintable(gammaLabel));
        QCOMPARE(w.form->instrumentCopy().player->gamma, 0.5);
        QCOMPARE(w.form->instrumentCopy().player->length, defaultPlayer.length);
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

    // With the player enabled the Строй table gives each row's played frequency and threshold;
    // «▶» plays a row, «Играть гамму» every row in order.
    void theTablePlaysItsRows()
    {
        Window w;
        w.form->document().setPlayer(defaultPlayer);
        menuAction(*w.form, "Модель", "Строй")->trigger();
        auto *scale = w.form->findChild<TuningWindow *>("TuningWindow");
        QVERIFY(scale);
        auto *table = scale->findChild<QTableView *>("table");
        QVERIFY(!table->isColumnHidden(TuningModel::Played));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return !table->model()
                            ->index(10, TuningModel::Threshold)
                            .data()
                            .toString()
                            .isEmpty();
            },
            20000));
        const double played = table->model()->index(1, TuningModel::Played).data().toDouble();
        const double f1 = table->model()->index(1, TuningModel::F1).data().toDouble();
        QVERIFY2(played > 0 && played < f1 * 1.01, qPrintable(QString::number(played)));
        QVERIFY(table->model()->index(1, TuningModel::Threshold).data().toDouble() > 0.3);
        const QString tip
            = table->model()->index(1, TuningModel::Played).data(Qt::ToolTipRole).toString();
        QVERIFY2(tip.startsWith("Звучит: ") && tip.contains("; от F1 ")
                && tip.contains("По линейной теории, у порога: "),
            qPrintable(tip));

        auto *listening = w.form->findChild<Listening *>();
        QVERIFY(listening);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
            table->visualRect(table->model()->index(3, TuningModel::Play)).center());
        QVERIFY(QTest::qWaitFor([&] { return listening->lastNote().has_value(); }, 10000));
        QCOMPARE(QString::fromStdString(fingeringText(listening->lastNote()->fingering)),
            table->model()->index(3, TuningModel::Fingering).data().toString());

        if (QMediaDevices::defaultAudioOutput().isNull()) { // each note follows the last at once
            QTest::mouseClick(scale->findChild<QPushButton *>("playScale"), Qt::LeftButton);
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return !listening->busy()
                        && fingeringText(listening->lastNote()->fingering) == "oooooooooo";
                },
                20000));
        }

        w.form->document().setPlayer(std::nullopt);
        QVERIFY(table->isColumnHidden(TuningModel::Played));
        QVERIFY(table->isColumnHidden(TuningModel::Threshold));
    }
};

QTEST_MAIN(SoundTests)
#include "sound_tests.moc"
