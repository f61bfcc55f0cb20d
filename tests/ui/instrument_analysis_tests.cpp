// The figures' owner without a window: the document's value, its analysis and a plot that
// counts what it was shown.
#include "analysis/figures.h"
#include "model/fault.h"
#include "ui/document.h"
#include "ui/instrumentanalysis.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace ovrin;
using Figure = InstrumentAnalysis::Figure;

namespace {

class PlainView : public InstrumentView, public ResponseView
{
public:
    ResponsePlot plot;
    int shown = 0, faulted = 0;

    void showState(const InstrumentState &, bool, const StateChange *) override { }
    void guarded(const std::function<void()> &f) override
    {
        try {
            f();
        } catch (const std::exception &) {
        }
    }
    ResponsePlot &startResponse() override { return plot; }
    void showResponse(const Readouts *readouts) override { ++(readouts ? shown : faulted); }
};

struct Fixture
{
    PlainView view;
    Prompts prompts;
    InstrumentDocument document { view, prompts };
    InstrumentAnalysis analysis { document, view };
    Fixture()
    {
        prompts.showBox = [](QMessageBox::Icon, const QString &) {};
        document.setFigures(&analysis);
    }
};

} // namespace

class AnalysisTests : public QObject
{
    Q_OBJECT
private slots:
    // Every change is one response; the rows wanted follow it, greyed until fresh, and only
    // the last value's figures are ever made ready: those of the table computed alone.
    void rowsFollowTheValue()
    {
        Fixture f;
        f.analysis.want(Figure::Rows, true);
        QSignalSpy pending(&f.analysis, &InstrumentAnalysis::figurePending);
        QSignalSpy ready(&f.analysis, &InstrumentAnalysis::figureReady);
        f.document.setText(offsets::length(10), "90");
        f.document.endRun();
        f.document.setText(offsets::length(10), "75");
        QCOMPARE(f.view.shown, 2);
        QCOMPARE(pending.count(), 2);
        QTRY_COMPARE(ready.count(), 1);
        QTest::qWait(50);
        QCOMPARE(ready.count(), 1); // the first value's rows were dropped, never shown
        const InstrumentState &state = f.document.state();
        const std::vector<RowResult> alone
            = computeTable(state, state.table(), state.options, 1, nullptr, 2);
        QCOMPARE(f.analysis.rows().size(), alone.size());
        for (std::size_t i = 0; i < alone.size(); ++i)
            QCOMPARE(f.analysis.rows()[i].F[0], alone[i].F[0]);

        // Not wanted: nothing is computed for it.
        f.analysis.want(Figure::Rows, false);
        f.document.setText(offsets::length(9), "50");
        QCOMPARE(pending.count(), 2);
        QVERIFY(!f.analysis.columns());
    }

    // A value that does not compute fails every wanted figure with its fault: none is ready.
    void aFaultFailsTheFigures()
    {
        Fixture f;
        f.analysis.want(Figure::Rows, true);
        f.analysis.want(Figure::Sensitivity, true);
        QSignalSpy failed(&f.analysis, &InstrumentAnalysis::figureFailed);
        QSignalSpy ready(&f.analysis, &InstrumentAnalysis::figureReady);
        f.document.setText(offsets::speedOfSound, "0");
        QCOMPARE(f.view.faulted, 1);
        QVERIFY(!f.analysis.responseCompleted());
        QCOMPARE(failed.count(), 2);
        QVERIFY(!failed[0][1].toString().isEmpty());
        QTest::qWait(50);
        QCOMPARE(ready.count(), 0);
    }

    // A job learns whether its value is still the current one, and whether it was cancelled.
    void jobsKnowTheirValue()
    {
        Fixture f;
        const auto slow = [](const InstrumentState &state, const analysis::CancelToken &token) {
            for (int i = 0; i < 30 && !token.cancelled(); ++i)
                QThread::msleep(1);
            return state.text(offsets::length(10));
        };
        std::vector<std::pair<std::string, JobEnd>> ends;
        const auto done = [&ends](std::string text, JobEnd end) { ends.emplace_back(text, end); };
        QObject context;
        f.analysis.run<std::string>(&context, slow, done);
        QTRY_COMPARE(ends.size(), std::size_t(1));
        QVERIFY(ends[0].second.current && !ends[0].second.cancelled);

        f.analysis.run<std::string>(&context, slow, done);
        f.document.setText(offsets::length(10), "61"); // changed while it runs
        QTRY_COMPARE(ends.size(), std::size_t(2));
        QCOMPARE(ends[1].first, std::string("60.0")); // computed on the value it started from
        QVERIFY(!ends[1].second.current);

        const Job job = f.analysis.run<std::string>(&context, slow, done);
        QVERIFY(job.running());
        job.cancel();
        QTRY_COMPARE(ends.size(), std::size_t(3));
        QVERIFY(ends[2].second.cancelled);
    }
};

QTEST_GUILESS_MAIN(AnalysisTests)
#include "instrument_analysis_tests.moc"
