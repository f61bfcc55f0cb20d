// The "Вид" menu's reference curve and the "Экспорт" commands, driven through the menus.
#include "tests/support/window.h"

#include "plot/canvas.h"
#include "plot/response.h"

#include <QProcess>

using namespace ovrin;
using namespace ovrin::testing;

namespace {

std::vector<Colour> pixels(const Window &w)
{
    std::vector<Colour> all;
    const Canvas &canvas = w.form->plot().canvas();
    for (int y = 0; y < plotHeight; ++y)
        for (int x = 0; x < plotWidth; ++x)
            all.push_back(canvas.pixel(x, y));
    return all;
}

int referencePixels(const Window &w)
{
    const std::vector<Colour> all = pixels(w);
    return int(std::count(all.begin(), all.end(), referenceColour));
}

QByteArray runCli(const QStringList &arguments)
{
    QProcess cli;
    cli.start(OVRIN_CLI, arguments);
    cli.waitForFinished(60000);
    return cli.readAllStandardOutput();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class ReferenceTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(); }

    // Kept, drawn on both scales and after every recomputation, dropped: then the picture is
    // the plain one, pixel for pixel.
    void keptDrawnAndDropped()
    {
        Window plain;
        const std::vector<Colour> plainPicture = pixels(plain);
        Window w;
        QCOMPARE(pixels(w), plainPicture);
        menuAction(*w.form, "Вид", "Запомнить как эталон")->trigger();
        QVERIFY(referencePixels(w) > 900);
        QVERIFY(w.named<QWidget>("Image1")->toolTip().contains("A#5 +36   (952.33 Гц)"));
        w.type(w.field(offsets::length(10)), "80"); // the curve stays where it was kept
        QVERIFY(referencePixels(w) > 900);
        auto *log = w.named<QCheckBox>("CheckBox11");
        QTest::mouseClick(log, Qt::LeftButton, {}, QPoint(30, 6));
        QVERIFY(log->isChecked());
        const int onLog = referencePixels(w);
        QVERIFY(onLog > 900);
        QTest::mouseClick(log, Qt::LeftButton, {}, QPoint(30, 6));
        w.type(w.field(offsets::length(10)), "60.0");
        menuAction(*w.form, "Вид", "Убрать эталон")->trigger();
        QCOMPARE(referencePixels(w), 0);
        // The same as a window that never had a reference, after recomputations of its own
        // (the picture's border takes the pen of the one before).
        plain.type(plain.field(offsets::length(10)), "61");
        plain.type(plain.field(offsets::length(10)), "60.0");
        QCOMPARE(pixels(w), pixels(plain));
        QVERIFY(w.named<QWidget>("Image1")->toolTip().isEmpty());
    }

    // A curve with losses, kept or loaded with its resistance, has the readouts of the lossy
    // rule: the three notes of the window's readouts, not the first one thrice. Its line lies on
    // the bars: no pixel of it above the top of its column's bar.
    void aLossyReferenceHasTheLossyReadouts()
    {
        Window w;
        menuAction(*w.form, "Модель", "Потери в стенках")->trigger();
        for (int k = 0; k < offsets::holes; ++k)
            QTest::mouseClick(w.hole(k), Qt::LeftButton); // all closed: a low, rich curve
        menuAction(*w.form, "Вид", "Запомнить как эталон")->trigger();
        const QStringList tip = w.named<QWidget>("Image1")->toolTip().split('\n');
        QCOMPARE(tip.size(), 4);
        // The note and its cents; the hertz from the columns, within a hundredth of the sweep's.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tip[i + 1].section("   ", 0, 0), w.readout(i).section("   ", 0, 0));

        const Canvas &canvas = w.form->plot().canvas();
        for (int x = 0; x < canvas.width(); ++x) {
            int barTop = canvas.height();
            for (int y = canvas.height() - 1; y >= 0; --y)
                if (canvas.pixel(x, y) == colours::lightRed
                    || canvas.pixel(x, y) == colours::lightBlue
                    || canvas.pixel(x, y) == referenceColour)
                    barTop = y;
            for (int y = 0; y < barTop; ++y)
                QVERIFY(canvas.pixel(x, y) != referenceColour);
        }

        const QString chosen = w.path("lossy.csv");
        writeFile(
            chosen, runCli({ "--losses", "--csv", "--holes", "cccccccccc", w.path("Ovrin.ini") }));
        w.form->chooseReferenceFile = [&] { return chosen; };
        menuAction(*w.form, "Вид", "Загрузить эталон...")->trigger();
        QVERIFY(w.boxes.empty());
        const QStringList loaded = w.named<QWidget>("Image1")->toolTip().split('\n');
        QCOMPARE(loaded.size(), 4);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(loaded[i + 1].section("   ", 0, 0) == w.readout(i).section("   ", 0, 0),
                qPrintable(loaded.join(" / ") + " vs " + w.readout(i)));
    }

    // A CSV of a computed or a measured curve; a bad one is refused with its line and reason,
    // and the reference before stays.
    void loadedFromCsv()
    {
        Window w;
        QString chosen;
        w.form->chooseReferenceFile = [&] { return chosen; };
        chosen = w.path("measured.csv");
        writeFile(chosen, "frequency_hz,real,imaginary\r\n100,10,2e6\r\n1000,10,-2e6\r\n");
        menuAction(*w.form, "Вид", "Загрузить эталон...")->trigger();
        QVERIFY(w.boxes.empty());
        const int drawn = referencePixels(w);
        QVERIFY(drawn > 100 && drawn < 930); // only the columns from 100 to 1000 Hz
        QVERIFY(w.named<QWidget>("Image1")->toolTip().contains("Эталон:"));

        // ovrin-cli's own --csv output, readouts line and all, is a computed curve.
        chosen = w.path("computed.csv");
        writeFile(chosen, runCli({ "--csv", "--holes", "cccccccccc", w.path("Ovrin.ini") }));
        menuAction(*w.form, "Вид", "Загрузить эталон...")->trigger();
        QVERIFY(w.boxes.empty());
        QVERIFY(w.named<QWidget>("Image1")->toolTip().contains("(128.12 Гц)"));
        const std::vector<Colour> kept = pixels(w);

        struct Bad
        {
            const char *content;
            const char *message; // after "Эталон <path> не загружен: "
        };
        const Bad cases[] = {
            { "", "строка 1: нет заголовка с frequency_hz и reactance (или real и imaginary)." },
            { "f,x\n1,2\n",
                "строка 1: нет заголовка с frequency_hz и reactance (или real и imaginary)." },
            { "frequency_hz,real\n1,2\n",
                "строка 1: в заголовке должны быть frequency_hz и reactance (или real и "
                "imaginary)." },
            { "frequency_hz,reactance\n100,1\n200\n",
                "строка 3: значений в строке: 1, столбцов в заголовке: 2." },
            { "frequency_hz,reactance\n100,1\n200,abc%1\n", "строка 3: «abc%1» — не число." },
            { "frequency_hz,reactance\n-5,1\n200,2\n",
                "строка 2: частота должна быть больше 0 Гц." },
            { "frequency_hz,reactance\n100,1\n", "строка 2: для кривой нужны хотя бы две точки." },
        };
        for (const Bad &bad : cases) {
            w.boxes.clear();
            chosen = w.path("bad %2.csv");
            writeFile(chosen, bad.content);
            menuAction(*w.form, "Вид", "Загрузить эталон...")->trigger();
            QCOMPARE(w.boxes.size(), std::size_t(1));
            QCOMPARE(w.boxes[0].text, "Эталон " + chosen + " не загружен: " + bad.message);
            QCOMPARE(w.boxes[0].icon, QMessageBox::Critical);
            QCOMPARE(pixels(w), kept);
        }
    }

    // The three exports are byte for byte what ovrin-cli writes for the same instrument.
    void exportsAreTheCommandsOutput()
    {
        QByteArray ini = defaultIni();
        ini.replace("Do=16.0", "Do=14.5");
        Window w(ini.constData());
        QList<QAction *> items;
        for (QAction *top : w.form->menuBar()->actions())
            if (top->text().remove('&') == "Файл")
                for (QAction *a : top->menu()->actions())
                    if (a->menu() && a->text() == "Экспорт")
                        items = a->menu()->actions();
        QCOMPARE(items.size(), 5); // the fifth, the note as WAV, is checked below
        QString chosen = w.path("picture.png");
        QStringList suggested;
        w.form->chooseExportFile = [&](const QString &, const QString &name) {
            suggested << name;
            return chosen;
        };
        // The picture as shown after start-up is the command's picture of the same file.
        items[0]->trigger();
        runCli({ "--png", w.path("cli.png"), w.path("Ovrin.ini") });
        QCOMPARE(readFile(w.path("picture.png")), readFile(w.path("cli.png")));

        QTest::mouseClick(w.hole(8), Qt::LeftButton);
        QTest::mouseClick(w.hole(9), Qt::LeftButton);
        chosen = w.path("columns.csv");
        items[1]->trigger();
        chosen = w.path("tuning.csv");
        items[2]->trigger();
        QVERIFY(w.boxes.empty());
        const QStringList instrument { "--holes", "oooooooocc", w.path("Ovrin.ini") };
        runCli(QStringList { "--tuning-csv", w.path("cli-tuning.csv") } + instrument);
        QByteArray csv = runCli(QStringList { "--csv" } + instrument);
        csv.remove(0, csv.indexOf('\n') + 1); // the readouts line
        QCOMPARE(readFile(w.path("columns.csv")), csv);
        QCOMPARE(readFile(w.path("tuning.csv")), readFile(w.path("cli-tuning.csv")));
        // The note of the window's holes is the command's, played by the same default player.
        chosen = w.path("note.wav");
        items[4]->trigger();
        QVERIFY(w.boxes.empty());
        runCli(QStringList { "--wav", w.path("cli-note.wav") } + instrument);
        QCOMPARE(readFile(w.path("note.wav")), readFile(w.path("cli-note.wav")));
        // The names offered are the instrument's and the kind of export; the sound's also its
        // fingering and the note it plays, so that a scale exported note by note is kept whole.
        QCOMPARE(suggested,
            QStringList({ "инструмент-график.png", "инструмент-столбцы.csv", "инструмент-строй.csv",
                "инструмент-звук-oooooooocc-A#5.wav" }));

        // A failed write says why and leaves nothing behind.
        chosen = w.path("no/such/folder/x.png");
        items[0]->trigger();
        QCOMPARE(w.boxes.size(), std::size_t(1));
        QVERIFY(w.boxes[0].text.startsWith("Не удалось записать файл"));
    }
};

QTEST_MAIN(ReferenceTests)
#include "reference_tests.moc"
