// A paired slider move in the real window, offscreen: one edit of two lengths, one recomputation
// and the plot repainted; beside it the recomputation alone, which a move should cost not much
// more than.
#include "drawing/output.h"
#include "drawing/sheets.h"
#include "drawing/workshop.h"
#include "model/tuning.h"
#include "plot/response.h"
#include "tests/support/support.h"
#include "ui/Unit1.h"
#include "ui/listening.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <cstdlib>
#include <memory>

using namespace ovrin;

namespace {

// The window over the default instrument, started in a folder of its own and shown.
std::unique_ptr<TForm1> startWindow(const QTemporaryDir &folder, benchmark::State &state)
{
    QDir::setCurrent(folder.path());
    QFile::copy(
        QString::fromStdString(ovrin::testing::sourceFile("Ovrin.ini").string()), "Ovrin.ini");
    auto form = std::make_unique<TForm1>();
    form->show();
    QApplication::setActiveWindow(form.get());
    if (!QTest::qWaitForWindowExposed(form.get()))
        state.SkipWithError("window not shown");
    return form;
}

// A fixed count for instruction counting under callgrind: OVRIN_BENCH_ITERATIONS=n.
void fixedIterations(benchmark::internal::Benchmark *b)
{
    if (const char *n = std::getenv("OVRIN_BENCH_ITERATIONS"))
        b->Iterations(std::atoll(n));
}

// The recomputation of the default instrument alone: sweep, bars, readouts, both grids.
void BM_Recompute(benchmark::State &state)
{
    const Instrument instrument;
    ResponsePlot plot;
    for (auto _ : state)
        benchmark::DoNotOptimize(recompute(instrument, plot));
}
BENCHMARK(BM_Recompute)->Apply(fixedIterations);

// The recomputations that the paired move below makes, without the window: it goes back and
// forth between the default instrument and the one whose first two lengths the slider's next
// step moves (20.08 and 59.92 mm). That bore's second segment no longer repeats the others, so
// each column computes one more segment's transfer (state.range(0) = 1: that bore alone).
void BM_RecomputeAsTheMoveDoes(benchmark::State &state)
{
    std::array<Instrument, 2> instruments;
    instruments[1].setText(offsets::length(0), "20.08");
    instruments[1].setText(offsets::length(1), "59.92");
    ResponsePlot plot;
    std::size_t i = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(recompute(instruments[i], plot));
        if (state.range(0) == 0)
            i ^= 1;
    }
}
BENCHMARK(BM_RecomputeAsTheMoveDoes)->Arg(0)->Arg(1)->ArgName("moved_only")->Apply(fixedIterations);

// With the "Строй" window open (state.range(0) = 1) the table recomputes off the window's
// thread after every move; with state.range(1) = 1 the model has wall losses.
void BM_PairedSliderMove(benchmark::State &state)
{
    QTemporaryDir folder;
    const std::unique_ptr<TForm1> window = startWindow(folder, state);
    TForm1 &form = *window;
    auto choose = [&](const QString &text) {
        for (QAction *top : form.menuBar()->actions())
            if (top->text().remove('&') == "Модель")
                for (QAction *action : top->menu()->actions())
                    if (action->text() == text)
                        action->trigger();
    };
    if (state.range(1) != 0)
        choose("Потери в стенках");
    if (state.range(0) != 0) {
        choose("Строй");
        // Beside the main window, as on a screen with room for both: over the plot (where a
        // small screen puts it) it would hide what the move repaints.
        if (auto *scale = form.findChild<QWidget *>("TuningWindow"))
            scale->move(form.frameGeometry().topRight() + QPoint(8, 0));
        QApplication::setActiveWindow(&form);
    }
    QTest::mouseClick(form.findChild<QLineEdit *>("Edit31"), Qt::LeftButton);
    auto *slider = form.findChild<QSlider *>("TrackBar1");
    slider->setFocus();
    bool right = true;
    for (auto _ : state) {
        // Back and forth between 250 and 251: every move changes both lengths.
        QTest::keyClick(slider, right ? Qt::Key_Right : Qt::Key_Left);
        right = !right;
        QApplication::processEvents(); // the changed controls and the plot are repainted
    }
    state.counters["recomputations"] = form.recomputations();
    if (form.modelOptions().losses != (state.range(1) != 0)
        || (state.range(0) != 0) != (form.findChild<QWidget *>("TuningWindow") != nullptr))
        state.SkipWithError("the losses or the Строй window were not as asked");
}
BENCHMARK(BM_PairedSliderMove)
    ->ArgsProduct({ { 0, 1 }, { 0, 1 } })
    ->ArgNames({ "table", "losses" })
    ->Apply(fixedIterations);

// One keystroke in a bore field with the "Строй" window open on 1,000 rows: what the window's
// thread spends (the rows are computed off it, and their answer is not waited for).
void BM_KeystrokeWithThousandRows(benchmark::State &state)
{
    QTemporaryDir folder;
    const std::unique_ptr<TForm1> window = startWindow(folder, state);
    TForm1 &form = *window;
    TuningTable table;
    for (int i = 0; i < 1000; ++i)
        table.rows.push_back({ i % 2 ? "cccccccccc" : "ccccccccco", "D4", 1 });
    form.setTuning(table, true);
    for (QAction *top : form.menuBar()->actions())
        if (top->text().remove('&') == "Модель")
            for (QAction *action : top->menu()->actions())
                if (action->text() == "Строй")
                    action->trigger();
    if (auto *scale = form.findChild<QWidget *>("TuningWindow")) // beside, as in the move's
        scale->move(form.frameGeometry().topRight() + QPoint(8, 0));
    QApplication::setActiveWindow(&form);
    auto *field = form.findChild<QLineEdit *>("Edit31");
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_End);
    bool add = true;
    for (auto _ : state) {
        QTest::keyClick(field, add ? Qt::Key_1 : Qt::Key_Backspace);
        add = !add;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_KeystrokeWithThousandRows)->Unit(benchmark::kMillisecond);

// From «Вид → Послушать» to the note ready to sound (computed off the window's thread, shown,
// and handed to the sound device where there is one), with losses and Lefebvre–Scavone holes.
void BM_ListenClick(benchmark::State &state)
{
    QTemporaryDir folder;
    const std::unique_ptr<TForm1> window = startWindow(folder, state);
    TForm1 &form = *window;
    ModelOptions options { true, ToneHoles::LefebvreScavone2012 };
    form.document().setOptions(options, "bench");
    auto *listening = form.findChild<Listening *>();
    QAction *listen = nullptr;
    for (QAction *top : form.menuBar()->actions())
        if (top->text().remove('&') == "Вид")
            for (QAction *action : top->menu()->actions())
                if (action->text() == "Послушать")
                    listen = action;
    if (!listening || !listen) {
        state.SkipWithError("no «Послушать»");
        return;
    }
    for (auto _ : state) {
        bool ready = false;
        const QMetaObject::Connection c
            = QObject::connect(listening, &Listening::noteReady, [&] { ready = true; });
        listen->trigger();
        while (!ready)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(c);
    }
}
BENCHMARK(BM_ListenClick)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest drawing the sheets allow: the default instrument made long enough that its A4
// sheets are as many as may be cut (sheet::mostSheets), written as a PDF of sheets. The
// process's peak resident memory is reported beside the time.
void BM_LargestSheetDrawing(benchmark::State &state)
{
    Instrument instrument;
    const QSizeF a4(sheet::a4Width, sheet::a4Height);
    double last = 60;
    DrawingContent content;
    for (;;) { // the longest last segment whose sheets are within the limit
        Instrument longer = instrument;
        longer.setText(offsets::length(10), std::to_string(last * 1.02));
        const DrawingContent next = drawingContent(longer, {}, {}, "длинная.txt", "2026-12-17");
        if (drawingSheets(next, a4).size() > sheet::mostSheets)
            break;
        content = next;
        last *= 1.02;
    }
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = drawingBytes(content, DrawingFormat::PdfSheets).size();
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["sheets"] = double(drawingSheets(content, a4).size());
    state.counters["pdf_MB"] = double(bytes) / 1e6;
    state.counters["peak_RSS_MB"] = double(usage.ru_maxrss) / 1024;
}
BENCHMARK(BM_LargestSheetDrawing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
