// The "Строй" window driven by clicks and keys: the table follows the main window, its edits
// and its choices act on the instrument.
#include "tests/support/window.h"
#include "ui/registerchart.h"

#include "model/tuning.h"
#include "plot/notes.h"
#include "ui/TuningWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QUndoStack>

#include <cmath>

using namespace ovrin;
using namespace ovrin::testing;

namespace {

QTableView *tableOf(TuningWindow *scale)
{
    return scale->findChild<QTableView *>("table");
}

QModelIndex at(TuningWindow *scale, int row, int column)
{
    return tableOf(scale)->model()->index(row, column);
}

QString cell(TuningWindow *scale, int row, int column)
{
    return at(scale, row, column).data().toString();
}

QColor backgroundOf(TuningWindow *scale, int row, int column)
{
    return at(scale, row, column).data(Qt::BackgroundRole).value<QBrush>().color();
}

QString toolTipOf(TuningWindow *scale, int row, int column)
{
    return at(scale, row, column).data(Qt::ToolTipRole).toString();
}

QString rowHeader(TuningWindow *scale, int row)
{
    return tableOf(scale)->model()->headerData(row, Qt::Vertical).toString();
}

// Types into a cell as a user does: a click on it, F2, the text, Enter.
void typeInto(TuningWindow *scale, int row, int column, const QString &text)
{
    QTableView *table = tableOf(scale);
    QVERIFY(QTest::qWaitFor([&] { return !scale->pending(); }));
    const QRect place = table->visualRect(at(scale, row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, place.center());
    QTest::keyClick(table->viewport(), Qt::Key_F2);
    auto *editor = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the text from the event loop.
    QVERIFY(QTest::qWaitFor([&] { return cell(scale, row, column) == text; }));
}

// Every row's target becomes the F1 it has now.
void targetTheInstrumentsOwnNotes(Window &w)
{
    TuningTable table = w.form->tuning();
    const std::vector<RowResult> own = computeTable(w.form->instrumentCopy(), table, {});
    for (std::size_t i = 0; i < own.size(); ++i)
        table.rows[i].target = formatFixed2(own[i].F[0]) + " Hz";
    w.form->setTuning(table, true);
}

// A fit of the reed alone, started 10 mm from the instrument's own notes, on those eleven
// rows a thousand times over: over in milliseconds on eleven rows, it is still starting when
// Cancel is pressed on these. Returns the eleven rows.
TuningTable slowReedFit(Window &w, TuningWindow *scale)
{
    targetTheInstrumentsOwnNotes(w);
    w.type(w.field(offsets::reedLength), "30");
    QTest::keyClick(w.field(offsets::reedLength), Qt::Key_Tab);
    QTest::mouseClick(scale->findChild<QCheckBox *>("positions"), Qt::LeftButton); // off
    QTest::mouseClick(scale->findChild<QCheckBox *>("reed"), Qt::LeftButton); // on
    const TuningTable eleven = w.form->tuning();
    TuningTable many = eleven;
    for (int i = 0; i < 1000; ++i)
        many.rows.push_back(eleven.rows[std::size_t(i % 11)]);
    w.form->setTuning(many, true);
    return eleven;
}

void clickRow(TuningWindow *scale, int row)
{
    QTableView *table = tableOf(scale);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
        table->visualRect(at(scale, row, TuningWindow::F1)).center());
}

} // namespace

class TuningWindowTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(); }

    // Each row shows what the readouts show for its fingering set by hand in the window.
    void rowsAreTheReadoutsOfTheirFingerings()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        QVERIFY(scale && scale->isVisible());
        QTableView *table = tableOf(scale);
        QCOMPARE(table->model()->rowCount(), 11);
        QCOMPARE(rowHeader(scale, 10), QString("▶")); // all open, as now
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QString fingering = cell(scale, row, TuningWindow::Fingering);
            Window byHand;
            for (int k = 0; k < offsets::holes; ++k)
                if (fingering[k] == 'c')
                    QTest::mouseClick(byHand.hole(k), Qt::LeftButton);
            QVERIFY2(byHand.readout(0).contains("(" + cell(scale, row, TuningWindow::F1) + " Гц)"),
                qPrintable(fingering + ": " + byHand.readout(0)));
            QVERIFY(byHand.readout(1).contains("(" + cell(scale, row, TuningWindow::F2) + " Гц)"));
            // The same note as the readout, its cents true ones; the readouts say theirs are not.
            QVERIFY(byHand.named<QWidget>("Panel3")->toolTip().contains("не в центах"));
            const QString note = cell(scale, row, TuningWindow::Note);
            QCOMPARE(note.left(3), byHand.readout(0).left(3));
            QCOMPARE(note,
                QString::fromStdString(temperedNoteName(
                    cell(scale, row, TuningWindow::F1).toDouble(), TuningTable {})));
        }
    }

    // Choosing a row sets the holes as one edit: one recomputation, one undo step.
    void choosingARowSetsTheHoles()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        const int count = w.form->recomputations();
        const int steps = w.form->document().undoStack()->count();
        clickRow(scale, 3);
        QCOMPARE(w.form->recomputations(), count + 1);
        QCOMPARE(w.form->document().undoStack()->count(), steps + 1);
        QCOMPARE(QString::fromStdString(fingeringText(w.form->currentFingering())),
            QString("cccccccooo"));
        QCOMPARE(w.readout(0), QString("E 3 +48   (169.57 Гц)"));
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(rowHeader(scale, 3), QString("▶"));
        QTest::keyClick(w.form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(fingeringText(w.form->currentFingering())),
            QString("oooooooooo"));
    }

    // Targets in notes or hertz give deviations in cents, coloured by size; a bad fingering
    // or target shows as invalid with its reason and faults nothing.
    void targetsDeviationsAndInvalidCells()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        typeInto(scale, 0, TuningWindow::Target, "C3");
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(cell(scale, 0, TuningWindow::Target), QString("C3"));
        QCOMPARE(cell(scale, 0, TuningWindow::Deviation), QString("-36.1"));
        QCOMPARE(backgroundOf(scale, 0, TuningWindow::Deviation), QColor(255, 200, 200));
        typeInto(scale, 3, TuningWindow::Target, "170 Hz");
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(cell(scale, 3, TuningWindow::Deviation), QString("-4.4"));
        QCOMPARE(backgroundOf(scale, 3, TuningWindow::Deviation), QColor(200, 240, 200));
        QVERIFY(w.form->customTuningRows());

        const int boxes = int(w.boxes.size());
        typeInto(scale, 1, TuningWindow::Fingering, "ccccccccca");
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(backgroundOf(scale, 1, TuningWindow::Fingering), QColor(255, 170, 170));
        QCOMPARE(toolTipOf(scale, 1, TuningWindow::Fingering),
            QString("Отверстие 9: «a» — не o (открыто), не c (закрыто) и не x (нет отверстия)"));
        QCOMPARE(cell(scale, 1, TuningWindow::F1), QString());
        typeInto(scale, 2, TuningWindow::Target, "H2 %1");
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(toolTipOf(scale, 2, TuningWindow::Target),
            QString("«H2 %1» — не нота с октавой (A4, F#4, Bb3) и не частота в Гц"));
        QVERIFY(toolTipOf(scale, 2, TuningWindow::Fingering).isEmpty());
        QCOMPARE(int(w.boxes.size()), boxes);
        QVERIFY(w.form->lastRecomputationCompleted());

        // A4 and the register: the same targets, other deviations.
        auto *a4 = scale->findChild<QDoubleSpinBox *>("a4");
        a4->setFocus();
        a4->selectAll();
        QTest::keyClicks(a4, "415");
        QTest::keyClick(a4, Qt::Key_Return);
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(w.form->tuning().a4, 415.0);
        QCOMPARE(cell(scale, 0, TuningWindow::Deviation), QString("+65.2"));
        auto *reg = scale->findChild<QComboBox *>("register");
        reg->setCurrentIndex(1);
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(cell(scale, 0, TuningWindow::Register), QString("+702.0"));
    }

    void rowsAreAddedRemovedAndMoved()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        QTableView *table = tableOf(scale);
        auto press = [&](const char *name) {
            QTest::mouseClick(scale->findChild<QPushButton *>(name), Qt::LeftButton);
            QTRY_VERIFY(!scale->pending());
        };
        clickRow(scale, 2);
        QCOMPARE(table->currentIndex().row(), 2);
        press("add"); // the main window's fingering, after the chosen row
        QCOMPARE(int(w.form->tuning().rows.size()), 12);
        QCOMPARE(table->model()->rowCount(), 12);
        int marks = 0; // two rows of that fingering, one of them marked: the new one, chosen
        for (int row = 0; row < 12; ++row)
            marks += rowHeader(scale, row) == "▶";
        QCOMPARE(marks, 1);
        QCOMPARE(rowHeader(scale, 3), QString("▶"));
        QCOMPARE(cell(scale, 3, TuningWindow::Fingering), QString("ccccccccoo"));
        press("up"); // two equal rows: the same table, no step
        QCOMPARE(table->currentIndex().row(), 2);
        press("remove");
        QCOMPARE(table->model()->rowCount(), 11);
        press("down");
        QCOMPARE(table->currentIndex().row(), 3);
        QCOMPARE(cell(scale, 2, TuningWindow::Fingering), QString("cccccccooo"));
        QCOMPARE(cell(scale, 3, TuningWindow::Fingering), QString("ccccccccoo"));
        QCOMPARE(w.form->tuning().rows.size(), 11u);
        // Every change of the rows is a step of its own, undone from the table's window too.
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(table, Qt::Key_Z, Qt::ControlModifier);
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(table->model()->rowCount(), 12);
    }

    // What a file's [Tuning] section holds that is no table is skipped, and the warning says
    // which keys and why, in the window's language.
    // What a file holds that does not read is reported on Open and kept by the next save in
    // its place; rows the table would take are read as it takes them and reported as rows that
    // do not compute.
    void unreadFileEntriesAreReportedAndKept()
    {
        Window w;
        const QString path = w.path("scale.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Tuning]\nA4=9\nRegister=fifth\nRow1=cccccccccc D4 1\nRow2=cccccccccc J4 1\n"
                   "Row3=ccc 1\nRow4=cccccccccc D4 -1\nRow5=ccccc D4 1\n");
        file.close();
        w.form->chooseOpenFile = [&] { return path; };
        menuAction(*w.form, "Файл", "Открыть...")->trigger();
        QCOMPARE(int(w.boxes.size()), 1);
        QCOMPARE(w.boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(w.boxes[0].text,
            QString("Не всё в разделе [Tuning] прочитано; сохранится как есть:\n"
                    "A4: «9» — не высота от 300 до 600 Гц\n"
                    "Register: «fifth» — ни twelfth, ни octave\n"
                    "Row3: Строка — это аппликатура, цель (или -) и вес\n"
                    "Row4: Вес «-1» — не число от 0 и больше\n\n"
                    "В таблице строя есть строки, которые не считаются:\n"
                    "Row2: «J4» — не нота с октавой (A4, F#4, Bb3) и не частота в Гц\n"
                    "Row5: Аппликатура — десять знаков, по одному на отверстие: o, c или x"));
        QCOMPARE(int(w.form->tuning().rows.size()), 5);
        QVERIFY(w.form->document().save());
        const QByteArray saved = readFile(path);
        QVERIFY2(saved.contains("A4=9\nRegister=fifth\n"), saved.constData());
        QVERIFY2(saved.contains("Row1=cccccccccc D4 1\nRow2=cccccccccc J4 1\nRow3=ccc 1\n"
                                "Row4=cccccccccc D4 -1\nRow5=ccccc D4 1\n"),
            saved.constData());
        // Once changed by the user, the user's value is saved.
        TuningTable table = w.form->tuning();
        table.a4 = 442;
        w.form->setTuning(table, true);
        QVERIFY(w.form->document().save());
        QVERIFY2(readFile(path).contains("A4=442\nRegister=fifth\n"), readFile(path).constData());

        // The start-up file's warning waits until the window stands.
        const std::string startup
            = std::string(defaultIni()) + "\n[Tuning]\nRow1=cccccccccc zz 1\n";
        Window started(startup.c_str());
        QTRY_COMPARE(int(started.boxes.size()), 1);
        QCOMPARE(started.boxes[0].text,
            QString("В таблице строя есть строки, которые не считаются:\n"
                    "Row1: «zz» — не нота с октавой (A4, F#4, Bb3) и не частота в Гц"));
        QVERIFY(started.form->isVisible());
    }

    // Typing targets down a column as in a spreadsheet: the default rows become rows of their
    // own, and every keystroke lands in the cell shown, never in a fingering; undo takes the
    // targets back, one step each, and each row chosen on the way.
    void typingTargetsDownAColumn()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        QVERIFY(scale);
        QTableView *table = tableOf(scale);
        const QStringList fingerings = { cell(scale, 0, TuningWindow::Fingering),
            cell(scale, 1, TuningWindow::Fingering), cell(scale, 2, TuningWindow::Fingering) };
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
            table->visualRect(at(scale, 0, TuningWindow::Target)).center());
        const QStringList notes = { "C3", "D3", "E3" };
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(table->currentIndex(), at(scale, row, TuningWindow::Target));
            // Typing starts the edit; each key goes where the focus is, as a person's does.
            for (const QChar ch : notes[row])
                QTest::keyClicks(QApplication::focusWidget(), QString(ch));
            // Return commits the cell and moves down the same column, as a spreadsheet does.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_COMPARE(cell(scale, row, TuningWindow::Target), notes[row]);
            QTRY_COMPARE(table->currentIndex(), at(scale, row + 1, TuningWindow::Target));
        }
        for (int row = 0; row < 3; ++row)
            QCOMPARE(cell(scale, row, TuningWindow::Fingering), fingerings[row]);
        // Undo takes back each step whole: the row that Return chose, then one target and
        // the row chosen before it, each at a time.
        for (int row = 2; row >= 0; --row) {
            w.form->document().undo();
            QCOMPARE(cell(scale, row, TuningWindow::Target), notes[row]);
            w.form->document().undo();
            QTRY_COMPARE(cell(scale, row, TuningWindow::Target), QString());
            if (row > 0)
                QCOMPARE(cell(scale, row - 1, TuningWindow::Target), notes[row - 1]);
        }
        for (int row = 0; row < 3; ++row)
            QCOMPARE(cell(scale, row, TuningWindow::Fingering), fingerings[row]);
    }

    // «Рег.» names the resonance a row plays: typed 2, the row's note and its deviation from
    // its target are of F2, the register column stays F2 against F1, and the file says "/2".
    void aRowPlaysTheSecondRegister()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        QVERIFY(scale);
        QCOMPARE(
            tableOf(scale)->model()->headerData(TuningWindow::Resonance, Qt::Horizontal).toString(),
            QString("Рег."));
        QCOMPARE(cell(scale, 0, TuningWindow::Resonance), QString("1"));
        const QString registerBefore = cell(scale, 0, TuningWindow::Register);
        typeInto(scale, 0, TuningWindow::Target, "G4");
        typeInto(scale, 0, TuningWindow::Resonance, "2");
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(w.form->tuning().rows[0].resonance, 2);
        QCOMPARE(cell(scale, 0, TuningWindow::Note), QString("G 4 -34")); // 384.35 Hz
        QCOMPARE(cell(scale, 0, TuningWindow::Deviation), QString("-34.1"));
        QCOMPARE(cell(scale, 0, TuningWindow::Register), registerBefore);
        // No such resonance: refused, the cell as it was.
        QVERIFY(!tableOf(scale)->model()->setData(at(scale, 1, TuningWindow::Resonance), "4"));
        QCOMPARE(cell(scale, 1, TuningWindow::Resonance), QString("1"));
        w.form->chooseSaveFile = [&] { return w.path("registers.txt"); };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QVERIFY(readFile(w.path("registers.txt")).contains("Row1=cccccccccc/2 G4 1\n"));
    }

    // «Второй регистр» adds, under the chosen row, its fingering on the second resonance with
    // the register vent open (hole 10 from the top, as [Holes] Vents names it), one step.
    void theSecondRegisterWithTheVentOpen()
    {
        Window w;
        QFile file(w.path("vented.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(defaultIni()) + "[Holes]\nVents=10\n");
        file.close();
        w.form->document().openFile(w.path("vented.ini"));
        QVERIFY(w.form->document().state().vents[9]);
        TuningWindow *scale = openScale(w);
        QVERIFY(scale);
        clickRow(scale, 0); // cccccccccc
        const int steps = w.form->document().undoStack()->index();
        QTest::mouseClick(scale->findChild<QPushButton *>("secondRegister"), Qt::LeftButton);
        const TuningTable table = w.form->tuning();
        QCOMPARE(table.rows.size(), std::size_t(12));
        QCOMPARE(QString::fromStdString(table.rows[1].fingering), QString("ccccccccco"));
        QCOMPARE(table.rows[1].resonance, 2);
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(cell(scale, 1, TuningWindow::Resonance), QString("2"));
        // Undo takes it back: the table as it was.
        while (w.form->document().undoStack()->index() > steps)
            w.form->document().undo();
        QCOMPARE(w.form->tuning().rows.size(), std::size_t(11));
    }

    // The table recomputes after every recomputation of the main window; closing it stops the
    // work; the table goes into the file.
    void liveClosedAndSaved()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        const QString before = cell(scale, 0, TuningWindow::F1);
        w.type(w.field(offsets::length(10)), "90");
        QVERIFY(scale->pending()); // never the old figure as current
        QTRY_VERIFY(!scale->pending());
        QVERIFY(cell(scale, 0, TuningWindow::F1) != before);
        scale->close();
        const int generation = scale->generation();
        w.type(w.field(offsets::length(10)), "60");
        QCOMPARE(scale->generation(), generation); // closed: no work

        typeInto(openScale(w), 0, TuningWindow::Target, "C3");
        w.form->chooseSaveFile = [&] { return w.path("scale.txt"); };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QFile file(w.path("scale.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY2(saved.contains("Row1=cccccccccc C3 1\n"), saved.constData());
    }

    // With losses and the window open, the recomputation's columns serve the rows: their
    // figures are the rows' own; closed, the window asks for none.
    void rowsReadTheRecomputationsColumns()
    {
        Window w;
        menuAction(*w.form, "Модель", "Для изготовления (рекомендуется)")->trigger();
        TuningWindow *scale = openScale(w);
        QVERIFY(scale);
        w.type(w.field(offsets::length(10)), "90");
        QTRY_VERIFY(!scale->pending());
        QVERIFY(w.form->analysis().columns() != nullptr);
        const InstrumentState state = w.form->document().state();
        const std::vector<RowResult> alone
            = computeTable(state, state.table(), state.options, 1, nullptr, 2);
        for (int row = 0; row < int(alone.size()); ++row) {
            QCOMPARE(cell(scale, row, TuningWindow::F1),
                QString::fromStdString(formatFixed2(alone[std::size_t(row)].F[0])));
            QCOMPARE(cell(scale, row, TuningWindow::F2),
                QString::fromStdString(formatFixed2(alone[std::size_t(row)].F[1])));
        }
        scale->close();
        w.type(w.field(offsets::length(10)), "60");
        QVERIFY(!w.form->analysis().columns());
        QVERIFY(!w.form->analysis().wanted(InstrumentAnalysis::Figure::Rows));
    }

    // When a fit ends, the focus is on «Подогнать», not in a bound's box where the next keystroke
    // would change a bound.
    void theFocusAfterAFit()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        auto *fitButton = scale->findChild<QPushButton *>("fit");
        slowReedFit(w, scale);
        QApplication::setActiveWindow(scale);
        QTest::mouseClick(fitButton, Qt::LeftButton);
        QVERIFY(scale->fitting());
        QTRY_VERIFY_WITH_TIMEOUT(!scale->fitting(), 20000);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(fitButton));
    }

    // "Подогнать" with the instrument's own notes as targets from a moved start: the fields
    // come back as one step; Cancel changes nothing; a bore that does not compute is an error.
    void fittingFromTheTable()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        auto *fitButton = scale->findChild<QPushButton *>("fit");
        auto *report = scale->findChild<QLabel *>("report");
        const TuningTable eleven = slowReedFit(w, scale);
        QTest::mouseClick(fitButton, Qt::LeftButton);
        QVERIFY(scale->fitting());
        QVERIFY(!w.form->centralWidget()->isEnabled()); // no edits while it runs
        QTest::mouseClick(scale->findChild<QPushButton *>("cancelFit"), Qt::LeftButton);
        QTRY_VERIFY(!scale->fitting());
        QVERIFY2(report->text().contains("отменена"), qPrintable(report->text()));
        QCOMPARE(w.field(offsets::reedLength)->text(), QString("30"));
        QVERIFY(w.form->centralWidget()->isEnabled());
        w.form->setTuning(eleven, true);

        const int count = w.form->recomputations();
        const int steps = w.form->document().undoStack()->count();
        QTest::mouseClick(fitButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!scale->fitting(), 20000);
        QCOMPARE(w.field(offsets::reedLength)->text(), QString("40.00"));
        QCOMPARE(w.form->recomputations(), count + 1);
        QCOMPARE(w.form->document().undoStack()->count(), steps + 1);
        QCOMPARE(w.form->document().undoStack()->undoText(), QString("Подгонка"));
        QVERIFY2(report->text().contains("После: худшее 0.0 ц"), qPrintable(report->text()));
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(cell(scale, 0, TuningWindow::Deviation), QString("0.0"));

        w.type(w.field(offsets::diameter(3)), "0");
        w.boxes.clear();
        QTest::mouseClick(fitButton, Qt::LeftButton);
        QTRY_VERIFY(!scale->fitting());
        QCOMPARE(w.boxes.size(), std::size_t(1));
        QCOMPARE(w.boxes[0].text, QString("Floating point division by zero."));
        QCOMPARE(w.field(offsets::reedLength)->text(), QString("40.00"));
        w.type(w.field(offsets::diameter(3)), "16.0");

        // Nothing to fit: the report says why, and the instrument stays.
        QTest::mouseClick(scale->findChild<QCheckBox *>("reed"), Qt::LeftButton); // off
        QTest::mouseClick(fitButton, Qt::LeftButton);
        QTRY_VERIFY(!scale->fitting());
        QCOMPARE(report->text(), QString("Выберите, что подгонять."));
        QTest::mouseClick(scale->findChild<QCheckBox *>("positions"), Qt::LeftButton); // on
        for (int j = 0; j < offsets::segments; ++j)
            w.type(w.field(offsets::length(j)), "5"); // 55 mm for ten holes of 8 mm
        QTest::mouseClick(fitButton, Qt::LeftButton);
        QTRY_VERIFY(!scale->fitting());
        QCOMPARE(report->text(),
            QString("Нечего подгонять: сегменты L[0]..L[10] короче, чем нужно отверстиям между "
                    "ними."));
        QCOMPARE(w.field(offsets::length(0))->text(), QString("5"));
    }

    // While a fit runs nothing can change the instrument it fits: a file dropped on the
    // window (delivered by the event loop), undo, the table's buttons. A fit whose instrument
    // changed all the same is discarded with a word.
    void aFitBelongsToItsInstrument()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        TuningTable unreachable = w.form->tuning();
        for (TuningRow &row : unreachable.rows)
            row.target = "C7";
        w.form->setTuning(unreachable, true);
        const QString other = w.path("other.txt");
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Segment 0]\nL=55\n");
        file.close();
        for (const char *group : { "diameters", "length", "reed" })
            QTest::mouseClick(scale->findChild<QCheckBox *>(group), Qt::LeftButton);
        // Long enough to be still running when it is cancelled below.
        scale->findChild<QSpinBox *>("maxEvaluations")->setValue(100000);
        QTest::mouseClick(scale->findChild<QPushButton *>("fit"), Qt::LeftButton);
        QVERIFY(scale->fitting());

        auto *data = new QMimeData; // owned by the events' sender, alive until they are done
        data->setUrls({ QUrl::fromLocalFile(other) });
        auto *enter = new QDragEnterEvent(
            QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::postEvent(w.form.get(), enter);
        QApplication::postEvent(w.form.get(),
            new QDropEvent(QPointF(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier));
        QTest::qWait(50);
        QVERIFY(scale->fitting());
        QCOMPARE(w.field(offsets::length(0))->text(), QString("20.0"));
        QVERIFY(w.form->document().currentFile().isEmpty());
        for (const char *button : { "add", "remove", "up", "down" })
            QVERIFY(!scale->findChild<QPushButton *>(button)->isEnabled());
        const int steps = w.form->document().undoStack()->index();
        QTest::keyClick(scale, Qt::Key_Z, Qt::ControlModifier);
        menuAction(*w.form, "Правка",
            w.form->document().undoStack()->undoText().isEmpty()
                ? "Отменить"
                : "Отменить: " + w.form->document().undoStack()->undoText())
            ->trigger();
        QCOMPARE(w.form->document().undoStack()->index(), steps);

        // Changed behind the lock's back: the result is not written over it.
        TuningTable changed = unreachable;
        changed.a4 = 442;
        w.form->setTuning(changed, true);
        QTest::mouseClick(scale->findChild<QPushButton *>("cancelFit"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!scale->fitting(), 20000);
        delete data;
        QCOMPARE(w.field(offsets::reedLength)->text(), QString("40.0"));
        QVERIFY(w.form->centralWidget()->isEnabled());
        QVERIFY(scale->findChild<QPushButton *>("add")->isEnabled());

        w.form->document().undoStack()->clear();
        QTest::mouseClick(scale->findChild<QCheckBox *>("diameters"), Qt::LeftButton); // off
        QTest::mouseClick(scale->findChild<QCheckBox *>("length"), Qt::LeftButton); // off
        auto *report = scale->findChild<QLabel *>("report");
        auto *fitButton = scale->findChild<QPushButton *>("fit");
        QTest::mouseClick(fitButton, Qt::LeftButton);
        w.form->setTuning(unreachable, true); // the table back as it was: still a change
        QTRY_VERIFY_WITH_TIMEOUT(!scale->fitting(), 20000);
        QVERIFY2(report->text().contains("изменился"), qPrintable(report->text()));
        QCOMPARE(w.field(offsets::reedLength)->text(), QString("40.0"));
    }

    // A start outside the bounds is named before the search; the user brings it inside or
    // leaves the instrument as it is.
    void aStartOutsideTheBoundsIsAsked()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        targetTheInstrumentsOwnNotes(w);
        QTest::mouseClick(scale->findChild<QCheckBox *>("positions"), Qt::LeftButton); // off
        QTest::mouseClick(scale->findChild<QCheckBox *>("reed"), Qt::LeftButton); // on
        auto *maxReed = scale->findChild<QDoubleSpinBox *>("maxReed");
        maxReed->setValue(35); // the reed is 40
        auto *report = scale->findChild<QLabel *>("report");
        auto *fitButton = scale->findChild<QPushButton *>("fit");
        QTest::mouseClick(fitButton, Qt::LeftButton);
        QTRY_VERIFY(!scale->fitting());
        QCOMPARE(w.confirmations.size(), std::size_t(1));
        QVERIFY2(w.confirmations[0].startsWith(
                     "L[-1] выходит за границы: 40, а должно быть от 0 до 35."),
            qPrintable(w.confirmations[0]));
        QVERIFY(report->text().startsWith("Подгонка не начата"));
        QCOMPARE(w.field(offsets::reedLength)->text(), QString("40.0"));

        w.confirmAnswer = true;
        QTest::mouseClick(fitButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!scale->fitting(), 20000);
        QCOMPARE(w.confirmations.size(), std::size_t(2));
        QVERIFY2(
            report->text().startsWith("Начало введено в границы."), qPrintable(report->text()));
        QCOMPARE(w.field(offsets::reedLength)->text(), QString("35.00"));
    }

    // After an edit that faults, no row shows its old figures as current: each says it is not
    // computed, with the fault, until the next good recomputation.
    void aFaultLeavesNoOldFigureStanding()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        const QString before = cell(scale, 0, TuningWindow::F1);
        w.type(w.field(offsets::diameter(3)), "0");
        QCOMPARE(w.boxes.size(), std::size_t(1));
        QTest::qWait(20); // a late answer for the instrument before must not show either
        for (int row = 0; row < 11; ++row) {
            QCOMPARE(cell(scale, row, TuningWindow::F1), QString("не вычислено"));
            QCOMPARE(cell(scale, row, TuningWindow::F2), QString());
            QCOMPARE(toolTipOf(scale, row, TuningWindow::F1), w.boxes[0].text);
        }
        w.type(w.field(offsets::diameter(3)), "16.0");
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(cell(scale, 0, TuningWindow::F1), before);
    }

    // A temperament and its tonic, chosen above the table: note targets move, frequencies do
    // not, and the notes are named by A4 and the temperament; "свой" takes twelve cents. The
    // table goes into the file with them.
    void temperamentsAboveTheTable()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        typeInto(scale, 0, TuningWindow::Target, "E3");
        typeInto(scale, 1, TuningWindow::Target, "165 Hz");
        QTRY_VERIFY(!scale->pending());
        const QString equalNote = cell(scale, 0, TuningWindow::Deviation);
        const QString equalHz = cell(scale, 1, TuningWindow::Deviation);
        auto *temperament = scale->findChild<QComboBox *>("temperament");
        temperament->setFocus();
        QTest::keyClick(temperament, Qt::Key_Down); // just
        QTest::keyClick(temperament, Qt::Key_Down); // quarter-comma meantone
        QCOMPARE(temperament->currentIndex(), 2);
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(w.form->tuning().temperament, Temperament::Meantone);
        // E is a pure third above C in meantone, 13.7 cents below its equal place, and A 10.3
        // below; A4 stays where it is, so E3's target is 3.4 cents lower than equal.
        QVERIFY(std::fabs(cell(scale, 0, TuningWindow::Deviation).toDouble()
                    - (equalNote.toDouble() + 3.4))
            <= 0.15);
        QCOMPARE(cell(scale, 1, TuningWindow::Deviation), equalHz);
        auto *tonic = scale->findChild<QComboBox *>("tonic");
        tonic->setCurrentIndex(4); // from E: E is the tonic, 0 of the table
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(w.form->tuning().tonic, 4);

        temperament->setCurrentIndex(6); // "свой"
        auto *cents = scale->findChild<QLineEdit *>("cents");
        QVERIFY(cents->isVisible());
        cents->setFocus();
        cents->selectAll();
        QTest::keyClicks(cents, "0 100 200 300 400 500 600 700 800 900 1000 1100");
        QTest::keyClick(cents, Qt::Key_Return);
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(w.form->tuning().temperament, Temperament::Custom);
        QCOMPARE(cell(scale, 0, TuningWindow::Deviation), equalNote); // equal steps again

        const QString path = w.path("tempered.txt");
        w.form->chooseSaveFile = [&] { return path; };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY2(saved.contains("Temperament=Custom\nTonic=E\nCents=0 100 200"), saved.constData());

        // A4 at 415: the notes named against it.
        temperament->setCurrentIndex(0);
        auto *a4 = scale->findChild<QDoubleSpinBox *>("a4");
        a4->setValue(415);
        QTRY_VERIFY(!scale->pending());
        const double f1 = cell(scale, 0, TuningWindow::F1).toDouble();
        TuningTable baroque;
        baroque.a4 = 415;
        QCOMPARE(cell(scale, 0, TuningWindow::Note),
            QString::fromStdString(temperedNoteName(f1, baroque)));
    }

    // The fit's settings go with the instrument: a maker's bounds and a hole held are saved in
    // [Fit], come back with the file, and a held hole stays put through a fit.
    void fitSettingsGoWithTheInstrument()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        targetTheInstrumentsOwnNotes(w);
        w.type(w.field(offsets::length(3)), "50");
        w.type(w.field(offsets::length(4)), "70");
        QTest::mouseClick(scale->findChild<QCheckBox *>("locked1"), Qt::LeftButton);
        scale->findChild<QDoubleSpinBox *>("minSpacing")->setValue(30);
        auto *maxSpacing = scale->findChild<QDoubleSpinBox *>("maxSpacing");
        QCOMPARE(maxSpacing->text(), QString("нет")); // no limit to the fingers' reach
        maxSpacing->setValue(75);
        QVERIFY(w.form->fitSettings());
        QVERIFY(w.form->fitSettings()->bounds.locked[1]);
        const QString path = w.path("held.txt");
        w.form->chooseSaveFile = [&] { return path; };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();
        QVERIFY2(
            saved.contains("[Fit]\nGroups=positions\nSpacingMin=30\nSpacingMax=75\nLocked=1\n"),
            saved.constData());

        QTest::mouseClick(scale->findChild<QPushButton *>("fit"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!scale->fitting(), 20000);
        QCOMPARE(w.field(offsets::length(0))->text().toDouble()
                + w.field(offsets::length(1))->text().toDouble(),
            80.0); // hole 1 where it was
        QCOMPARE(w.field(offsets::holeDiameter(1))->text(), QString("8.0"));

        Window other;
        TuningWindow *otherScale = openScale(other);
        other.form->chooseOpenFile = [&] { return path; };
        menuAction(*other.form, "Файл", "Открыть...")->trigger();
        QVERIFY(otherScale->findChild<QCheckBox *>("locked1")->isChecked());
        QCOMPARE(otherScale->findChild<QDoubleSpinBox *>("minSpacing")->value(), 30.0);
        QCOMPARE(otherScale->findChild<QDoubleSpinBox *>("maxSpacing")->value(), 75.0);
    }

    // A lock box is offered only for a hole the instrument has: removed, its box goes; a row
    // of the table that uses it brings the hole back, and its box.
    void onlyHolesThatExistCanBeLocked()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        auto *box = scale->findChild<QCheckBox *>("locked2");
        QVERIFY(!box->isHidden());
        QTest::mousePress(w.hole(2), Qt::RightButton);
        QTest::mouseRelease(w.hole(2), Qt::RightButton);
        QVERIFY(box->isHidden());
        QVERIFY(!scale->findChild<QCheckBox *>("locked3")->isHidden());
        TuningTable table = w.form->tuning();
        table.rows = { { "ccoccccccc", "D4", 1 } };
        w.form->setTuning(table, true);
        QVERIFY(!box->isHidden());
        w.form->document().undoStack()->undo();
        QVERIFY(box->isHidden());
    }

    // A long table works as a short one: an edit of the bore recomputes every row, an edit of
    // a cell far down is one step, and the last rows show their own figures.
    void aThousandRows()
    {
        Window w;
        TuningTable table;
        for (int i = 0; i < 1000; ++i)
            table.rows.push_back({ i % 2 ? "cccccccccc" : "oooooooooo", "", 1 });
        w.form->setTuning(table, true);
        TuningWindow *scale = openScale(w);
        QVERIFY(scale);
        QCOMPARE(tableOf(scale)->model()->rowCount(), 1000);
        const QString closed = cell(scale, 999, TuningWindow::F1);
        w.type(w.field(offsets::length(10)), "90");
        QVERIFY(scale->pending());
        QTRY_VERIFY(!scale->pending());
        QVERIFY(cell(scale, 999, TuningWindow::F1) != closed);
        QCOMPARE(cell(scale, 997, TuningWindow::F1), cell(scale, 1, TuningWindow::F1));
        tableOf(scale)->scrollToBottom();
        const int steps = w.form->document().undoStack()->count();
        typeInto(scale, 998, TuningWindow::Target, "C5");
        // The target, and the row below that Return moved on to.
        QCOMPARE(w.form->document().undoStack()->count(), steps + 2);
        QCOMPARE(tableOf(scale)->currentIndex().row(), 999);
        QTRY_VERIFY(!scale->pending());
        QVERIFY(!cell(scale, 998, TuningWindow::Deviation).isEmpty());
        QCOMPARE(w.form->tuning().rows[998].target, std::string("C5"));
    }

    // A fit that meets its evaluation limit says so and offers to go on from there; its report
    // names the rows by their targets, and greys once the instrument changes.
    void theFitSaysWhyItStopped()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        targetTheInstrumentsOwnNotes(w);
        w.type(w.field(offsets::length(3)), "50");
        w.type(w.field(offsets::length(4)), "70");
        auto *limit = scale->findChild<QSpinBox *>("maxEvaluations");
        limit->setValue(20);
        auto *report = scale->findChild<QLabel *>("report");
        auto *more = scale->findChild<QPushButton *>("continueFit");
        QTest::mouseClick(scale->findChild<QPushButton *>("fit"), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), scale->findChild<QPushButton *>("cancelFit"));
        QTRY_VERIFY_WITH_TIMEOUT(!scale->fitting(), 20000);
        QVERIFY2(report->text().contains("Достигнут предел вычислений (20)"),
            qPrintable(report->text()));
        QVERIFY(report->text().contains(" Hz (cc")); // a row named by its target
        QVERIFY2(more->isVisible(), qPrintable(report->text()));
        limit->setValue(3000);
        QTest::mouseClick(more, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!scale->fitting(), 20000);
        QVERIFY2(report->text().contains("Все цели достигнуты")
                || report->text().contains("Дальше не улучшается"),
            qPrintable(report->text()));
        QVERIFY(!more->isVisible());
        QVERIFY(report->isEnabled());
        w.type(w.field(offsets::reedLength), "41");
        QVERIFY(!report->isEnabled()); // about another instrument now
    }

    // The register chart beside the table: a bar for each fingering with the table's register
    // figure; after a fit, where each stood before it, until another instrument is opened.
    void theRegisterChart()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        targetTheInstrumentsOwnNotes(w);
        auto *chart = scale->findChild<RegisterChart *>("registerChart");
        QVERIFY(chart && chart->isVisible());
        QTRY_VERIFY(!scale->pending());
        QCOMPARE(chart->bars().size(), std::size_t(11));
        for (std::size_t i = 0; i < 11; ++i) {
            QCOMPARE(QString::fromStdString(chart->bars()[i].fingering),
                cell(scale, int(i), TuningWindow::Fingering));
            QCOMPARE(QString::fromStdString(signedCents(*chart->bars()[i].now)).replace('+', ""),
                cell(scale, int(i), TuningWindow::Register).replace('+', ""));
            QVERIFY(!chart->bars()[i].before);
        }
        w.type(w.field(offsets::length(3)), "50");
        w.type(w.field(offsets::length(4)), "70");
        QTRY_VERIFY(!scale->pending());
        const std::vector<RegisterChart::Bar> before = chart->bars();
        QTest::mouseClick(scale->findChild<QPushButton *>("fit"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!scale->fitting(), 20000);
        QTRY_VERIFY(!scale->pending());
        for (std::size_t i = 0; i < 11; ++i)
            QCOMPARE(chart->bars()[i].before, before[i].now);
        QVERIFY(chart->bars()[5].now != before[5].now); // the fit moved the holes
        w.form->chooseSaveFile = [&] { return w.path("charted.txt"); };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        w.form->chooseOpenFile = [&] { return w.path("charted.txt"); };
        menuAction(*w.form, "Файл", "Открыть...")->trigger();
        QTRY_VERIFY(!scale->pending());
        QVERIFY(!chart->bars()[0].before);
    }

    // The bounds are the user's: a reed no longer than 35 mm cannot reach notes that need 40,
    // and the report says which rows stay off and which bound holds the design.
    void fitBoundsAreEditable()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        targetTheInstrumentsOwnNotes(w);
        w.type(w.field(offsets::reedLength), "30");
        QTest::mouseClick(scale->findChild<QCheckBox *>("positions"), Qt::LeftButton);
        QTest::mouseClick(scale->findChild<QCheckBox *>("reed"), Qt::LeftButton);
        auto *maxReed = scale->findChild<QDoubleSpinBox *>("maxReed");
        QCOMPARE(maxReed->value(), 200.0);
        maxReed->setFocus();
        maxReed->selectAll();
        QTest::keyClicks(maxReed, "35");
        QTest::keyClick(maxReed, Qt::Key_Return);
        QCOMPARE(maxReed->value(), 35.0);
        QTest::mouseClick(scale->findChild<QPushButton *>("fit"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!scale->fitting(), 20000);
        QCOMPARE(w.field(offsets::reedLength)->text(), QString("35.00"));
        const QString report = scale->findChild<QLabel *>("report")->text();
        QVERIFY2(report.contains("Цель не достигнута"), qPrintable(report));
        QVERIFY2(report.contains("Упирается в границы: L[-1] = 35.00 (наибольшее)."),
            qPrintable(report));
    }

    // The boxes show the instrument's figures as its file holds them, and a change in one box
    // changes that figure alone: A4, the cents of one's own temperament and the fit's bounds
    // are kept and saved unrounded.
    void boxesNeverRoundAFigureTheyDidNotChange()
    {
        const std::string ini = std::string(defaultIni())
            + "[Tuning]\nA4=442.25\nTemperament=Custom\nTonic=D\n"
              "Cents=0 101.12345678 200 300 400 500 600 700 800 900 1000 1100\n"
              "[Fit]\nHoleMax=6.26\n";
        Window w(ini.c_str());
        TuningWindow *scale = openScale(w);
        QCOMPARE(scale->findChild<QDoubleSpinBox *>("a4")->value(), 442.25);
        QCOMPARE(scale->findChild<QDoubleSpinBox *>("maxHole")->value(), 6.26);
        QVERIFY2(scale->findChild<QLineEdit *>("cents")->text().contains("101.12345678"),
            qPrintable(scale->findChild<QLineEdit *>("cents")->text()));

        scale->findChild<QComboBox *>("tonic")->setCurrentIndex(4); // E
        QTest::mouseClick(scale->findChild<QCheckBox *>("diameters"), Qt::LeftButton);
        QCOMPARE(w.form->tuning().tonic, 4);
        QCOMPARE(w.form->tuning().a4, 442.25);
        QCOMPARE(w.form->tuning().customCents[1], 101.12345678);
        QVERIFY(w.form->fitSettings()->groups.diameters);
        QCOMPARE(w.form->fitSettings()->bounds.maxHole, 6.26);

        const QString path = w.path("kept.txt");
        w.form->chooseSaveFile = [&] { return path; };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        const QByteArray saved = readFile(path);
        for (const char *line :
            { "A4=442.25\n", "Tonic=E\n", "Cents=0 101.12345678 200 ", "HoleMax=6.26\n" })
            QVERIFY2(saved.contains(line), saved.constData());
    }

    // Undo takes back the table's reference with the rest of the instrument: the
    // temperament, its tonic and its cents, and the boxes show it.
    void undoTakesBackTheTemperament()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        auto *temperament = scale->findChild<QComboBox *>("temperament");
        auto *tonic = scale->findChild<QComboBox *>("tonic");
        temperament->setCurrentIndex(int(Temperament::Meantone));
        tonic->setCurrentIndex(2); // D
        QCOMPARE(w.form->tuning().temperament, Temperament::Meantone);
        QCOMPARE(w.form->tuning().tonic, 2);
        w.form->document().undo();
        QCOMPARE(w.form->tuning().tonic, 0);
        QCOMPARE(tonic->currentIndex(), 0);
        w.form->document().undo();
        QCOMPARE(w.form->tuning().temperament, Temperament::Equal);
        QCOMPARE(temperament->currentIndex(), 0);
        w.form->document().redo();
        QCOMPARE(w.form->tuning().temperament, Temperament::Meantone);
        QCOMPARE(temperament->currentIndex(), int(Temperament::Meantone));
    }

    // While a fit runs its settings cannot be changed; its report is greyed as soon as the
    // instrument is no longer the one it was made for, undo of the fit included.
    void theFitsSettingsAndReportFollowTheInstrument()
    {
        Window w;
        TuningWindow *scale = openScale(w);
        const TuningTable eleven = slowReedFit(w, scale);

        QStringList settings
            = { "positions", "diameters", "length", "reed", "minSegment", "minHole", "maxReed",
                  "maxLengthFactor", "maxEvaluations", "maxHole", "minSpacing", "maxSpacing" };
        for (int k = 0; k < 10; ++k)
            settings << QString("locked%1").arg(k);
        auto *fitButton = scale->findChild<QPushButton *>("fit");
        QTest::mouseClick(fitButton, Qt::LeftButton);
        QVERIFY(scale->fitting());
        for (const QString &name : settings) {
            QWidget *control = scale->findChild<QWidget *>(name);
            QVERIFY2(control && !control->isEnabled(), qPrintable(name));
        }
        QTest::mouseClick(scale->findChild<QPushButton *>("cancelFit"), Qt::LeftButton);
        QTRY_VERIFY(!scale->fitting());
        for (const QString &name : settings)
            QVERIFY2(scale->findChild<QWidget *>(name)->isEnabled(), qPrintable(name));

        w.form->setTuning(eleven, true);
        QTest::mouseClick(fitButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!scale->fitting(), 20000);
        auto *report = scale->findChild<QLabel *>("report");
        QCOMPARE(w.form->document().undoStack()->undoText(), QString("Подгонка"));
        QVERIFY(report->isEnabled());
        w.form->document().undo();
        QVERIFY(!report->isEnabled());
    }
};

QTEST_MAIN(TuningWindowTests)
#include "tuning_window_tests.moc"
