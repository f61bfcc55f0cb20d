// The "Модель" menu: the air from temperature, humidity and CO2, and wall losses.
#include "tests/support/window.h"

#include "model/air.h"
#include "plot/notes.h"
#include "ui/AirDialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

using namespace ovrin;
using namespace ovrin::testing;

namespace {

// Runs `inside` on the air dialog once it is shown, then lets the dialog's own loop go on.
void withAirDialog(Window &w, const std::function<void(AirDialog *)> &inside)
{
    bool seen = false;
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
    QPushButton *button = dialog->findChild<QDialogButtonBox *>()->button(which);
    QTest::mouseClick(button, Qt::LeftButton);
}

void retype(QLineEdit *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

} // namespace

class ModelMenuTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(); }

    void airDialogWritesBothFieldsAsOneEdit()
    {
        Window w;
        const int count = w.form->recomputations();
        withAirDialog(w, [](AirDialog *dialog) {
            retype(dialog->findChild<QLineEdit *>("temperature"), "30");
            retype(dialog->findChild<QLineEdit *>("humidity"), "80");
            // The preview follows the typing.
            QVERIFY(dialog->findChild<QLabel *>("preview")->text().contains("c = "));
            press(dialog, QDialogButtonBox::Ok);
        });
        const model::AirState air = model::airState(30, 80, 420);
        QCOMPARE(
            w.field(offsets::speedOfSound)->text(), QString::fromStdString(formatFixed2(air.c)));
        QCOMPARE(
            w.field(offsets::airDensity)->text(), QString::fromStdString(formatFixed4(air.rho)));
        QCOMPARE(w.form->recomputations(), count + 1);
        QVERIFY(w.form->lastRecomputationCompleted());
    }

    void airDialogCancelAndRefusal()
    {
        Window w;
        const int count = w.form->recomputations();
        withAirDialog(w, [](AirDialog *dialog) {
            retype(dialog->findChild<QLineEdit *>("temperature"), "25");
            press(dialog, QDialogButtonBox::Cancel);
        });
        QCOMPARE(w.field(offsets::speedOfSound)->text(), QString("343.0"));
        QCOMPARE(w.form->recomputations(), count);

        struct Bad
        {
            const char *field, *text, *reason;
        };
        const Bad cases[]
            = { { "temperature", "70", "Температура" }, { "temperature", "abc", "Температура" },
                  { "humidity", "101", "Влажность" }, { "co2", "-1", "CO2" } };
        for (const Bad &bad : cases) {
            withAirDialog(w, [&](AirDialog *dialog) {
                retype(dialog->findChild<QLineEdit *>(bad.field), QString::fromUtf8(bad.text));
                press(dialog, QDialogButtonBox::Ok);
                QVERIFY2(dialog->isVisible(), bad.text); // refused: the dialog stays
                QVERIFY(dialog->findChild<QLabel *>("preview")->text().contains(
                    QString::fromUtf8(bad.reason)));
                press(dialog, QDialogButtonBox::Cancel);
            });
        }
        QCOMPARE(w.field(offsets::speedOfSound)->text(), QString("343.0"));
        QCOMPARE(w.form->recomputations(), count);
    }

    void lossesToggleRecomputesAndComeBackExactly()
    {
        Window w;
        QAction *losses = menuAction(*w.form, "Модель", "Потери в стенках");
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
        const std::vector<Colour> picture = pixels();
        const int count = w.form->recomputations();
        losses->trigger();
        QVERIFY(w.form->modelOptions().losses);
        QCOMPARE(w.form->recomputations(), count + 1);
        QCOMPARE(w.readout(0), QString("A#5 +27   (947.40 Гц)"));
        losses->trigger();
        QCOMPARE(w.readout(0), readout);
        QVERIFY(pixels() == picture);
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
        QVERIFY(file.readAll().endsWith("[Model]\nLosses=1\n"));

        Window other;
        QVERIFY(!other.form->modelOptions().losses);
        other.form->chooseOpenFile = [&] { return path; };
        menuAction(*other.form, "Файл", "Открыть...")->trigger();
        QVERIFY(other.form->modelOptions().losses);
        QVERIFY(menuAction(*other.form, "Модель", "Потери в стенках")->isChecked());
        QCOMPARE(other.readout(0), QString("A#5 +27   (947.40 Гц)"));
    }
};

QTEST_MAIN(ModelMenuTests)
#include "model_menu_tests.moc"
