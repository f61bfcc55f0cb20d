// The maker's bench in the "Строй" window: measured notes in the table, the drills of the fit,
// the sensitivity table, and a built instrument calibrated and finished by clicks, each result
// one undo step of the instrument it was computed for.
#include "tests/support/window.h"
#include "ui/language.h"

#include "model/number.h"
#include "model/tuning.h"
#include "ui/TuningWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>

#include <cmath>

using namespace ovrin;
using namespace ovrin::testing;

namespace {

QString cellOf(TuningWindow *scale, int row, int column)
{
    return scale->findChild<QTableView *>("table")->model()->index(row, column).data().toString();
}

// The default instrument built with its holes 7.6 mm wide, every row's target its design's
// note and its measured note what a reed 3 mm longer than drawn plays (the recommended model).
void buildTheDefaultInstrument(Window &w)
{
    menuAction(*w.form, "Модель", "Для изготовления (рекомендуется)")->trigger();
    const InstrumentState design = w.form->instrumentCopy();
    TuningTable table = w.form->tuning();
    const std::vector<RowResult> targets = computeTable(design, table, design.options, 2);
    Instrument played = Instrument {};
    for (int k = 0; k < offsets::holes; ++k)
        played.setText(offsets::holeDiameter(k), "7.6");
    played.setText(offsets::reedLength, "43");
    const std::vector<RowResult> heard = computeTable(played, table, design.options, 2);
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        table.rows[i].target = formatFixed2(targets[i].F[0]) + " Hz";
        table.rows[i].measured = formatFixed2(heard[i].F[0]);
    }
    w.form->setTuning(table, true);
    for (int k = 0; k < offsets::holes; ++k) {
        w.type(w.field(offsets::holeDiameter(k)), "7.6");
        QTest::keyClick(w.field(offsets::holeDiameter(k)), Qt::Key_Tab);
    }
}

} // namespace

class FinishingTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(); }

    // The measured column is the row's fourth field: typed (a comma as a point), kept with the
    // instrument, its tooltip the model's deviation from it; a text that is no frequency is
    // marked and the row still computes.
    void measuredNotesAreTyped()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        QVERIFY(scale);
        QTableView *table = scale->findChild<QTableView *>("table");
        QCOMPARE(table->model()->headerData(TuningModel::Measured, Qt::Horizontal).toString(),
            QString("Замер, Гц"));
        TuningTable rows = w.form->tuning();
        rows.rows[0].measured = "130,5";
        w.form->setTuning(rows, true);
        QTRY_VERIFY(!scale->pending());
        QTRY_COMPARE(cellOf(scale, 0, TuningModel::Measured), QString("130,5"));
        QVERIFY(table->model()->index(0, TuningModel::Measured).flags() & Qt::ItemIsEditable);
        QVERIFY(table->model()->setData(table->model()->index(0, TuningModel::Measured), "130,5"));
        QCOMPARE(w.form->tuning().rows[0].measured, std::string("130.5"));
        QTRY_VERIFY(!scale->pending());
        QTRY_VERIFY(table->model()
                        ->index(0, TuningModel::Measured)
                        .data(Qt::ToolTipRole)
                        .toString()
                        .startsWith("Модель: -31.9 ц"));
        QCOMPARE(QString::fromStdString(rowText(w.form->tuning().rows[0])),
            QString("cccccccccc - 1 130.5"));

        // As a tuner gives it: hertz with a unit or a comma, or a note with its cents (equal
        // temperament at the table's A4), kept as the hertz the row saves; what is none of
        // these is refused in the cell, said under the table, and never saved.
        auto *notice = scale->findChild<QLabel *>("tableNotice");
        QVERIFY(notice && !notice->isVisible());
        const struct
        {
            const char *typed, *saved;
        } readings[] = { { "489 Гц", "489" }, { "489,5", "489.5" }, { "489 Hz", "489" },
            { "G4 −12", "389.29" }, { "G4-12", "389.29" }, { "Соль4 −12", "389.29" },
            { "A4", "440.00" } };
        for (const auto &r : readings) {
            // A click on the cell, F2, the text as typed (Cyrillic and the minus sign are no
            // keys QTest can click), Return.
            QTRY_VERIFY(!scale->pending());
            const QModelIndex cell = table->model()->index(2, TuningModel::Measured);
            QTest::mouseClick(
                table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
            QTest::keyClick(table->viewport(), Qt::Key_F2);
            auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(cell));
            QVERIFY(editor);
            editor->setText(QString::fromUtf8(r.typed));
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY2(w.form->tuning().rows[2].measured == r.saved, r.typed);
            QTRY_COMPARE(cellOf(scale, 2, TuningModel::Measured), QString(r.saved));
        }
        QVERIFY(!notice->isVisible());
        const std::size_t rowsBefore = w.form->tuning().rows.size();
        QVERIFY(!table->model()->setData(table->model()->index(2, TuningModel::Measured), "abc"));
        QVERIFY(
            !table->model()->setData(table->model()->index(2, TuningModel::Measured), "G4 -300"));
        QCOMPARE(w.form->tuning().rows[2].measured, std::string("440.00"));
        QCOMPARE(w.form->tuning().rows.size(), rowsBefore);
        QVERIFY(notice->isVisible());
        QVERIFY2(notice->text().startsWith("Строка 3: «G4 -300» — не частота"),
            qPrintable(notice->text()));
        QVERIFY(table->model()->setData(table->model()->index(2, TuningModel::Measured), ""));
        QVERIFY(w.form->tuning().rows[2].measured.empty());
        QVERIFY(!notice->isVisible());
    }

    // The drills are the instrument's fit settings: a step or a list; a text that is no drills
    // is marked and nothing is stored.
    void drillsAreFitSettings()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        auto *drills = scale->findChild<QLineEdit *>("drills");
        QVERIFY(drills);
        w.type(drills, "0,5");
        QTest::keyClick(drills, Qt::Key_Return);
        QVERIFY(w.form->instrumentCopy().fit);
        QCOMPARE(w.form->instrumentCopy().fit->drills.step, 0.5);
        QCOMPARE(drills->text(), QString("0.5"));
        w.type(drills, "3 x");
        QTest::keyClick(drills, Qt::Key_Return);
        QCOMPARE(w.form->instrumentCopy().fit->drills.step, 0.5);
        QVERIFY(drills->styleSheet().contains("background"));
        QTest::keyClick(w.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(!w.form->instrumentCopy().fit || !w.form->instrumentCopy().fit->drills.any());
    }

    // Shown, the sensitivity has a row per tuning row and two columns per hole and one for
    // the bottom, and follows the instrument.
    void sensitivityFollowsTheInstrument()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        auto *view = scale->findChild<QTableView *>("sensitivity");
        QVERIFY(view && !view->isVisible());
        QTest::mouseClick(scale->findChild<QPushButton *>("showSensitivity"), Qt::LeftButton);
        QVERIFY(view->isVisible());
        QTRY_COMPARE(view->model()->rowCount(), 11);
        QCOMPARE(view->model()->columnCount(), 21);
        QCOMPARE(view->model()->headerData(20, Qt::Horizontal).toString(), QString("низ −1"));
        const QString before = view->model()->index(1, 18).data().toString(); // d9 on its note
        QVERIFY(before.startsWith("+"));
        w.type(w.field(offsets::holeDiameter(9)), "6");
        QTest::keyClick(w.field(offsets::holeDiameter(9)), Qt::Key_Tab);
        QTRY_VERIFY(view->model()->index(1, 18).data().toString() != before);

        // The holes as a maker counts them, the top one removed: the model's hole 1 is the
        // maker's 1, in the headers, the tooltips and the «закреплены» boxes alike.
        QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QString("d1 +0.1"));
        QTest::mousePress(w.hole(0), Qt::RightButton);
        QTest::mouseRelease(w.hole(0), Qt::RightButton);
        QTRY_COMPARE(view->model()->columnCount(), 19);
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QString("d1 +0.1"));
        QCOMPARE(view->model()->headerData(17, Qt::Horizontal).toString(), QString("x9 +1"));
        QVERIFY(view->model()
                    ->index(0, 16)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains("рассверлить отверстие 9 "));
        QCOMPARE(scale->findChild<QCheckBox *>("locked1")->text(), QString("1"));
        QCOMPARE(scale->findChild<QCheckBox *>("locked9")->text(), QString("9"));
    }

    // Calibrate, then finish: the reed found from the measured notes in one undo step; the
    // steps listed in a maker's words and applied as one more; no hole smaller, none moved,
    // the bottom not longer.
    void aBuiltInstrumentIsCalibratedAndFinished()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        buildTheDefaultInstrument(w);
        QTRY_VERIFY(!scale->pending());
        QUndoStack *undo = w.form->document().undoStack();
        const int steps = undo->count();
        auto *report = scale->findChild<QLabel *>("workshopReport");
        QTest::mouseClick(scale->findChild<QPushButton *>("calibrate"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(report->text().startsWith("Калибровка."), 10000);
        QVERIFY2(report->text().contains("Трость, мм: 40.0 → 43.0"), qPrintable(report->text()));
        QCOMPARE(w.field(offsets::reedLength)->text().left(4), QString("43.0"));
        QCOMPARE(undo->count(), steps + 1);

        QTest::mouseClick(scale->findChild<QPushButton *>("finish"), Qt::LeftButton);
        auto *apply = scale->findChild<QPushButton *>("applySteps");
        QTRY_VERIFY_WITH_TIMEOUT(apply->isVisible(), 10000);
        QVERIFY2(report->text().contains("1. Укоротить низ на "), qPrintable(report->text()));
        QVERIFY2(report->text().contains(
                     "Отверстие 10 (первое снизу, 560.0 мм от верха): рассверлить 7.6 → "),
            qPrintable(report->text()));
        const InstrumentState built = w.form->instrumentCopy();
        QTest::mouseClick(apply, Qt::LeftButton);
        QCOMPARE(undo->count(), steps + 2);
        QCOMPARE(undo->undoText(), QString("Доводка"));
        const InstrumentState finished = w.form->instrumentCopy();
        for (int k = 0; k < offsets::holes; ++k)
            QVERIFY(parseNumber(finished.text(offsets::holeDiameter(k))) >= 7.6);
        for (int j = 0; j < offsets::segments - 1; ++j)
            QCOMPARE(finished.text(offsets::length(j)), built.text(offsets::length(j)));
        QVERIFY(parseNumber(finished.text(offsets::length(10)))
            < parseNumber(built.text(offsets::length(10))));
        QVERIFY(!apply->isVisible());

        // The notes measured before the steps are the record of round 1: shown so, and no
        // calibration of the finished instrument takes them.
        QCOMPARE(finished.tuning.round, 2);
        QTRY_VERIFY(cellOf(scale, 0, TuningModel::Measured).endsWith(" (круг 1)"));
        QTest::mouseClick(scale->findChild<QPushButton *>("calibrate"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            report->text().startsWith("Нечего калибровать: замеры — прошлого круга"), 10000);
        QCOMPARE(
            w.form->instrumentCopy().text(offsets::reedLength), finished.text(offsets::reedLength));
        QTest::keyClick(w.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.form->instrumentCopy().tuning.round, 1);
        QTRY_VERIFY(!cellOf(scale, 0, TuningModel::Measured).contains("круг"));
        QCOMPARE(w.form->instrumentCopy().text(offsets::holeDiameter(9)),
            built.text(offsets::holeDiameter(9)));
    }

    // The reports follow the language at once, of the instrument as it was when made.
    void reportsFollowTheLanguage()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        buildTheDefaultInstrument(w);
        QTRY_VERIFY(!scale->pending());
        auto *report = scale->findChild<QLabel *>("workshopReport");
        QTest::mouseClick(scale->findChild<QPushButton *>("calibrate"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(report->text().startsWith("Калибровка."), 10000);
        QVERIFY2(report->text().contains("40.0 → 43.0"), qPrintable(report->text()));
        setLanguage(Language::English);
        QCoreApplication::processEvents();
        QVERIFY2(report->text().startsWith("Calibration. "), qPrintable(report->text()));
        QVERIFY2(report->text().contains("40.0 → 43.0"), qPrintable(report->text()));
        setLanguage(Language::Russian);
        QCoreApplication::processEvents();
        QVERIFY(report->text().startsWith("Калибровка."));
    }

    // Steps found for an instrument that has changed since are not offered.
    void stepsAreForTheirInstrument()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        buildTheDefaultInstrument(w);
        QTRY_VERIFY(!scale->pending());
        QTest::mouseClick(scale->findChild<QPushButton *>("finish"), Qt::LeftButton);
        auto *apply = scale->findChild<QPushButton *>("applySteps");
        QTRY_VERIFY_WITH_TIMEOUT(apply->isVisible(), 10000);
        w.type(w.field(offsets::holeDiameter(0)), "7.7");
        QTest::keyClick(w.field(offsets::holeDiameter(0)), Qt::Key_Tab);
        QVERIFY(!apply->isVisible());
        QVERIFY(!scale->findChild<QLabel *>("workshopReport")->isEnabled());
    }

    // Without measured notes there is nothing to calibrate, and it says so.
    void calibrationWithoutMeasurementsSaysSo()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        auto *report = scale->findChild<QLabel *>("workshopReport");
        QTest::mouseClick(scale->findChild<QPushButton *>("calibrate"), Qt::LeftButton);
        QTRY_VERIFY(report->text().startsWith("Нечего калибровать"));
    }
};

QTEST_MAIN(FinishingTests)
#include "finishing_tests.moc"
