// From the screen to the workshop: where each hole and joint sits, in the controls' tooltips;
// the drawing through "Файл → Чертёж…" and "Печать чертежа…"; the labelled plot.
#include "tests/support/window.h"

#include <QStatusBar>

#include "plot/drawing.h"
#include "ui/prompts.h"

#include <QDialog>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

using namespace ovrin;
using namespace ovrin::testing;

namespace {

QString pdfText(const QString &path)
{
    QProcess process;
    process.start("pdftotext", { "-layout", path, "-" });
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfInfo(const QString &path)
{
    QProcess process;
    process.start("pdfinfo", { path });
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QAction *fileAction(Window &w, const QString &text)
{
    for (QAction *top : w.form->menuBar()->actions())
        if (top->text().remove('&') == "Файл")
            for (QAction *a : top->menu()->actions()) {
                if (a->text() == text)
                    return a;
                if (a->menu())
                    for (QAction *inner : a->menu()->actions())
                        if (inner->text() == text)
                            return inner;
            }
    return nullptr;
}

} // namespace

class WorkshopTests : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setUpApplication(); }

    // A hole's box and fields tell its place from both ends; a length field the running total
    // to its joint. They follow every edit, undo included, and a text that reads as another
    // number places the joint where the computation does.
    void controlsTellWhereTheySit()
    {
        Window w;
        const auto tip = [&](int offset) { return tipOf(w.component<QWidget>(offset)); };
        QCOMPARE(tipOf(w.hole(3)), QString("Отверстие 4: 200.0 мм от верха, 420.0 мм от низа"));
        QVERIFY(tip(offsets::holeDiameter(3))
                    .endsWith("\nОтверстие 4: 200.0 мм от верха, 420.0 мм от низа"));
        QVERIFY(
            tip(offsets::holeDepth(0)).contains("Отверстие 1: 20.0 мм от верха, 600.0 мм от низа"));
        QVERIFY(tip(offsets::length(2)).contains("Стык 3: 140.0 мм от верха, 480.0 мм от низа"));
        QVERIFY(
            tip(offsets::length(10)).contains("Открытый конец: 620.0 мм от верха (общая длина)"));

        w.type(w.field(offsets::length(0)), "35.5");
        QCOMPARE(tipOf(w.hole(3)), QString("Отверстие 4: 215.5 мм от верха, 420.0 мм от низа"));
        QVERIFY(tip(offsets::length(10)).contains("635.5 мм от верха"));
        w.type(w.field(offsets::length(4)), "12,5");
        QVERIFY(tip(offsets::length(4)).contains("Стык 5: 227.5 мм от верха"));
        QVERIFY(tip(offsets::length(4)).endsWith("читается как 12"));
        QVERIFY(w.form->document().undoStack()->canUndo());
        w.form->document().undoStack()->undo();
        w.form->document().undoStack()->undo();
        QCOMPARE(tipOf(w.hole(3)), QString("Отверстие 4: 200.0 мм от верха, 420.0 мм от низа"));
    }

    // A field whose text is read as another number than it shows keeps the rule, and is marked
    // as long as it stays so: its colour and a status line under the window, which is as it was
    // once no field is.
    void whatIsTypedIsWhatIsComputed()
    {
        Window w;
        const QSize plain = w.form->size();
        const QColor misread(200, 80, 0);
        QLineEdit *l3 = w.field(offsets::length(3));
        w.type(l3, "12,5");
        QCOMPARE(w.form->document().state().text(offsets::length(3)), std::string("12,5"));
        QVERIFY(w.form->statusBar()->isVisible());
        QCOMPARE(w.form->statusBar()->currentMessage(), QString("L[3]: «12,5» читается как 12"));
        QVERIFY(w.form->height() > plain.height());
        // Its colour once the slider tunes another field (the tuned one stays fuchsia).
        w.type(w.field(offsets::holeDepth(2)), "3mm");
        QCOMPARE(l3->palette().color(QPalette::Text), misread);
        QCOMPARE(w.form->statusBar()->currentMessage(),
            QString("t[2]: «3mm» читается как 3; L[3]: «12,5» читается как 12"));
        w.type(w.field(offsets::holeDepth(2)), "3");
        w.type(l3, "12.5");
        w.type(w.field(offsets::holeDepth(2)), "2.0");
        QCOMPARE(l3->palette().color(QPalette::Text), QColor(Qt::black));
        QVERIFY(!w.form->statusBar()->isVisible());
        QCOMPARE(w.form->size(), plain);
        // Undo brings the mark back with the text.
        w.form->document().undoStack()->undo();
        w.form->document().undoStack()->undo();
        QCOMPARE(w.form->statusBar()->currentMessage(), QString("L[3]: «12,5» читается как 12"));
    }

    // "Чертёж…" writes the drawing the command line writes of the same instrument, on one page,
    // on A4 sheets or as SVG as chosen; a drawing that cannot be written says why and leaves
    // no file.
    void drawingIsTheCommandsDrawing()
    {
        Window w;
        QAction *drawing = fileAction(w, "Чертёж…");
        QVERIFY(drawing);
        DrawingChoice choice { w.path("one.pdf"), false };
        QString suggested;
        w.form->chooseDrawingFile = [&](const QString &name) {
            suggested = name;
            return choice;
        };
        drawing->trigger();
        QCOMPARE(suggested, QString("инструмент-чертёж.pdf"));
        QProcess cli;
        cli.start(OVRIN_CLI, { "--drawing", w.path("cli.pdf"), w.path("Ovrin.ini") });
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        const QString window = pdfText(w.path("one.pdf")), command = pdfText(w.path("cli.pdf"));
        QVERIFY(QRegularExpression("\\n\\s*1\\s+20.0\\s+600.0\\s+8.00\\s+2.00\\s+0\\n")
                    .match(window)
                    .hasMatch());
        // The same below the title, which names the file.
        QCOMPARE(window.mid(window.indexOf("Трость")), command.mid(command.indexOf("Трость")));
        QVERIFY(pdfInfo(w.path("one.pdf")).contains("Page size:       1842.52 x "));

        choice = { w.path("sheets.pdf"), true };
        drawing->trigger();
        QVERIFY(pdfInfo(w.path("sheets.pdf")).contains("Pages:           4"));
        QVERIFY(pdfInfo(w.path("sheets.pdf")).contains("(A4)"));
        choice = { w.path("drawing.svg"), true }; // SVG by its extension, never cut
        drawing->trigger();
        QVERIFY(readFile(w.path("drawing.svg")).startsWith("<?xml"));
        QVERIFY(w.boxes.empty());

        choice = { w.path("no/such/folder/x.pdf"), false };
        drawing->trigger();
        QCOMPARE(w.boxes.size(), std::size_t(1));
        QVERIFY(w.boxes[0].text.startsWith("Не удалось записать файл"));
        QVERIFY(!QFile::exists(w.path("no/such/folder/x.pdf")));

        // A bore of no finite length is refused before any file is asked for.
        w.type(w.field(offsets::length(3)), "1e400");
        bool asked = false;
        w.form->chooseDrawingFile = [&](const QString &) {
            asked = true;
            return choice;
        };
        w.boxes.clear();
        drawing->trigger();
        QVERIFY(!asked);
        QVERIFY(!w.boxes.empty());
        QVERIFY(w.boxes.back().text.startsWith("Чертёж не построить"));
    }

    // A hole exists while the window or any row of the table uses it: removed in the window
    // but fingered by a row, it is still drawn; fingered by no row either, it is not.
    void theDrawingTakesTheHolesThatExist()
    {
        Window w;
        QTest::mouseClick(w.hole(3), Qt::RightButton);
        QCOMPARE(w.form->holeState(offsets::holeState(3)), HoleState::None);
        TuningTable table;
        table.rows = { { "cccccccccc", "D4", 1 }, { "ccccoooooo", "", 1 } };
        w.form->setTuning(table, true);
        QAction *drawing = fileAction(w, "Чертёж…");
        DrawingChoice choice { w.path("held.pdf"), false };
        w.form->chooseDrawingFile = [&](const QString &) { return choice; };
        drawing->trigger();
        const QRegularExpression hole3("\\n\\s*4\\s+200.0\\s+420.0\\s+8.00\\s+2.00\\s+3\\n");
        QVERIFY2(hole3.match(pdfText(w.path("held.pdf"))).hasMatch(),
            qPrintable(pdfText(w.path("held.pdf"))));

        table.rows = { { "cccxcccccc", "D4", 1 } };
        w.form->setTuning(table, true);
        choice = { w.path("absent.pdf"), false };
        drawing->trigger();
        QVERIFY(!hole3.match(pdfText(w.path("absent.pdf"))).hasMatch());
    }

    // The layout is the instrument's: a chalumeau of six finger holes (holes 0..3 removed)
    // reopens with six holes, and its drawing numbers them 1..6 from the top, with the
    // conditions its tuning was predicted in. A file without the layout leaves the holes as
    // they were.
    void theHoleLayoutIsSavedAndDrawn()
    {
        const std::string ini = std::string(defaultIni())
            + "[Air]\nTemperature=30\nHumidity=80\nCO2=420\n"
              "[Tuning]\nA4=442.5\nTemperament=Meantone\nTonic=C\nRow1=xxxxcccccc C4 1\n";
        Window w(ini.c_str());
        for (int k = 0; k < 4; ++k)
            QTest::mouseClick(w.hole(k), Qt::RightButton);
        TuningTable table = w.form->tuning();
        table.rows = { { "xxxxcccccc", "C4", 1 }, { "xxxxccccco", "D4", 1 } };
        w.form->setTuning(table, true);
        const QString path = w.path("chalumeau.txt");
        w.form->chooseSaveFile = [&] { return path; };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QVERIFY2(readFile(path).contains("[Holes]\nAbsent=0,1,2,3\n"), readFile(path).constData());

        Window fresh;
        fresh.form->chooseOpenFile = [&] { return path; };
        menuAction(*fresh.form, "Файл", "Открыть...")->trigger();
        for (int k = 0; k < offsets::holes; ++k)
            QCOMPARE(fresh.form->holeState(offsets::holeState(k)) == HoleState::None, k < 4);
        DrawingChoice choice { fresh.path("chalumeau.pdf"), false };
        fresh.form->chooseDrawingFile = [&](const QString &) { return choice; };
        fileAction(fresh, "Чертёж…")->trigger();
        const QString text = pdfText(fresh.path("chalumeau.pdf"));
        for (int place = 1; place <= 6; ++place)
            QVERIFY2(
                QRegularExpression(QString("\\n\\s*%1\\s+%2.0\\s+[\\d.]+\\s+8.00\\s+2.00\\s+%3\\n")
                                       .arg(place)
                                       .arg(20 + 60 * (place + 3))
                                       .arg(place + 3))
                    .match(text)
                    .hasMatch(),
                qPrintable(text));
        QVERIFY(!QRegularExpression("\\n\\s*7\\s+\\d").match(text).hasMatch());
        for (const char *condition : { "A4 = 442.5 Гц", "среднетоновый (¼ комы) от C",
                 "регистр: дуодецима", "30 °C, влажность 80 %, CO2 420 ppm" })
            QVERIFY2(text.contains(QString::fromUtf8(condition)), condition);

        // Without the key, the holes stay as the window had them.
        const QString plain = fresh.path("plain.txt");
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(defaultIni());
        file.close();
        Window other;
        QTest::mouseClick(other.hole(5), Qt::RightButton);
        other.form->chooseOpenFile = [&] { return plain; };
        menuAction(*other.form, "Файл", "Открыть...")->trigger();
        QCOMPARE(other.form->holeState(offsets::holeState(5)), HoleState::None);
        QCOMPARE(other.form->holeState(offsets::holeState(4)), HoleState::Open);

        // A file Ovrin writes with every hole says so: it reopens with every hole, whatever
        // the window held before.
        Window writer;
        const QString whole = writer.path("every-hole.txt");
        writer.form->chooseSaveFile = [&] { return whole; };
        menuAction(*writer.form, "Файл", "Сохранить как...")->trigger();
        QVERIFY2(readFile(whole).endsWith("[Holes]\nAbsent=\n"), readFile(whole).constData());
        other.form->chooseOpenFile = [&] { return whole; };
        menuAction(*other.form, "Файл", "Открыть...")->trigger();
        for (int k = 0; k < offsets::holes; ++k)
            QCOMPARE(other.form->holeState(offsets::holeState(k)), HoleState::Open);
    }

    // Printing cuts the drawing into sheets of the printer's paper, A4 landscape unless the
    // dialog chose otherwise; cancelling prints nothing. Printing to a file proposes the sheets
    // beside the instrument's file, and Qt's dialog shows that proposal.
    void printingCutsTheDrawingIntoSheets()
    {
        Window w;
        const QString instrument = w.path("chalumeau.txt");
        w.form->chooseSaveFile = [&] { return instrument; };
        menuAction(*w.form, "Файл", "Сохранить как...")->trigger();
        QAction *print = fileAction(w, "Печать чертежа…");
        QVERIFY(print);
        bool accept = false;
        QString proposed;
        w.form->preparePrinter = [&](QPrinter &printer, const QString &suggested) {
            [&] { QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape); }();
            proposed = suggested;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(w.path("printed.pdf"));
            return accept;
        };
        print->trigger();
        QVERIFY(!QFile::exists(w.path("printed.pdf")));
        QCOMPARE(proposed, w.path("chalumeau-чертёж-листы.pdf"));

        QString shown;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (auto *file = dialog->findChild<QLineEdit *>("filename"))
                shown = file->text();
            dialog->reject();
        });
        QPrinter printer;
        QVERIFY(!dialogPrompts(w.form.get(), "Ovrin").preparePrinter(printer, proposed));
        QCOMPARE(shown, proposed);
        accept = true;
        print->trigger();
        const QString info = pdfInfo(w.path("printed.pdf"));
        QVERIFY2(info.contains("Pages:           4"), qPrintable(info));
        const QString text = pdfText(w.path("printed.pdf"));
        QVERIFY(text.contains("лист 3 из 4: ряд 1, столбец 3"));
        QVERIFY(text.contains("лист 4 из 4: таблицы"));
        QCOMPARE(text.count("100 мм"), 4);
    }

    // The labelled plot: the panel as the window shows it (bars, axis, readouts) under the
    // file's name, PNG at twice the size, or SVG with real text.
    void labelledPlotIsThePanelAsShown()
    {
        Window w;
        QAction *labelled = fileAction(w, "График с подписями...");
        QVERIFY(labelled);
        QString chosen = w.path("plot.png");
        w.form->chooseExportFile = [&](const QString &, const QString &) { return chosen; };
        labelled->trigger();
        QImage image(w.path("plot.png"));
        QCOMPARE(image.size(), QSize(2 * 945, 2 * (236 + 24)));
        const Canvas &canvas = w.form->plot().canvas();
        int differing = 0;
        // Below the readouts' captions, which stand over the plot's top.
        for (int y = 40; y < plotHeight; y += 7)
            for (int x = 0; x < plotWidth; x += 3) {
                const QRgb pixel = image.pixel(2 * (8 + x) + 1, 2 * (24 + 20 + y) + 1);
                const Rgb c = toRgb(canvas.pixel(x, y));
                differing += pixel != qRgb(c.red, c.green, c.blue);
            }
        QCOMPARE(differing, 0);

        chosen = w.path("plot.svg");
        labelled->trigger();
        // Qt writes a text in runs of one script each ("C4 (262" and "Гц)"): read them joined.
        QString svg;
        const QRegularExpression run(">([^<]*)</text>");
        for (auto it = run.globalMatch(QString::fromUtf8(readFile(w.path("plot.svg"))));
             it.hasNext();)
            svg += it.next().captured(1);
        for (const QString &text : { QString("C4 (262Гц)"), QString("C8 (4186Гц)"),
                 QString("Первые 3 частоты:"), w.readout(0), w.readout(2) })
            QVERIFY2(svg.contains(text.toHtmlEscaped()), qPrintable(text));
        QVERIFY(svg.startsWith("без имени")); // started from ./Ovrin.ini, saved nowhere yet
        QVERIFY(w.boxes.empty());
    }
};

QTEST_MAIN(WorkshopTests)
#include "workshop_tests.moc"
