#pragma once
// The figures of the instrument: what is computed from the document's value, held for the
// value's current revision and shared by every view. The plot's response is computed at once on
// the window's thread after every change; the table's rows, the notes the rows play and the
// sensitivity are computed off it while a view wants them, and each view is told when its
// figure is being recomputed, ready or failed. Every background job of the window (a fit, a
// calibration, a finishing, a heard note) starts here, with its cancel token, and learns when
// it ends whether the instrument it was computed for is still the current one.
#include "analysis/cancel.h"
#include "analysis/note.h"
#include "model/sweep.h"
#include "model/tuning.h"
#include "model/workshop.h"
#include "plot/response.h"
#include "ui/document.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ovrin {

// The window that draws the response.
class ResponseView
{
public:
    virtual ~ResponseView() = default;
    // The plot to draw into, its scale as the window shows it: one recomputation begins.
    virtual ResponsePlot &startResponse() = 0;
    // The recomputation ended: the readouts, or none when it faulted (the partial picture stands).
    virtual void showResponse(const Readouts *readouts) = 0;
};

// How a background job ended.
struct JobEnd
{
    bool cancelled = false; // its token was cancelled: its result is to be dropped
    bool current = false; // the instrument it was computed for is still the document's
};

// A background job as its owner holds it: to cancel it and to ask whether it still runs.
class Job
{
public:
    Job() = default;
    void cancel() const
    {
        if (m_token)
            m_token->cancel();
    }
    bool running() const { return m_watcher && m_watcher->isRunning(); }
    bool cancelled() const { return m_token && m_token->cancelled(); }

private:
    friend class InstrumentAnalysis;
    std::shared_ptr<analysis::CancelToken> m_token;
    QPointer<QFutureWatcher<void>> m_watcher;
};

class InstrumentAnalysis : public QObject, public DerivedFigures
{
    Q_OBJECT
public:
    // The figures computed in the background while a view wants them.
    enum class Figure { Rows, Played, Sensitivity };

    InstrumentAnalysis(InstrumentDocument &document, ResponseView &view, QObject *parent = nullptr);
    ~InstrumentAnalysis() override; // cancels every job and waits for it

    // The response of the value as it stands, drawn into the view's plot; raises the fault that
    // ends it. Then every wanted figure is recomputed for it (or failed with the fault).
    void refresh() override;
    int refreshes() const { return m_refreshes; }
    bool responseCompleted() const { return m_completed; }

    // The bore's columns of the current revision, made by its response while the rows are
    // wanted; null otherwise.
    std::shared_ptr<const model::LossyColumns> columns() const
    {
        return m_columnsRevision == m_document.revision() ? m_columns : nullptr;
    }

    // A view shows the figure (or stops showing it): while wanted, it follows every change.
    void want(Figure figure, bool wanted);
    bool wanted(Figure figure) const { return m_slots[index(figure)].wanted; }
    // The figure again for the value as it stands (a view shown, its table reloaded).
    void recompute(Figure figure);
    // The figures last made ready, for the table they were computed with.
    const std::vector<RowResult> &rows() const { return m_rows; }
    const std::vector<analysis::PlayedRow> &played() const { return m_played; }
    const std::vector<RowSensitivity> &sensitivity() const { return m_sensitivity; }
    const TuningTable &table(Figure figure) const { return m_slots[index(figure)].table; }

    // Background work on a copy of the value as it stands: `work` runs off the window's thread
    // with the job's cancel token; `done` runs on `context`'s thread when it ends (never once
    // `context` is gone), told whether it was cancelled and whether the value is still the one
    // it was computed for.
    template<class Result>
    Job run(QObject *context,
        std::function<Result(const InstrumentState &, const analysis::CancelToken &)> work,
        std::function<void(Result, JobEnd)> done)
    {
        auto result = std::make_shared<std::optional<Result>>();
        return launch(
            context,
            [work = std::move(work), result](const InstrumentState &state,
                const analysis::CancelToken &token) { result->emplace(work(state, token)); },
            [done = std::move(done), result](JobEnd end) {
                if (*result)
                    done(std::move(**result), end);
            });
    }

signals:
    void figurePending(Figure figure); // being recomputed: what the view shows is not current
    void figureReady(Figure figure);
    void figureFailed(Figure figure, const QString &fault); // the value does not compute

private:
    struct Slot
    {
        bool wanted = false;
        Job job;
        TuningTable table; // the table the figure was computed with
    };
    static constexpr std::size_t index(Figure figure) { return std::size_t(figure); }
    // The one place where work leaves the window's thread.
    Job launch(QObject *context,
        std::function<void(const InstrumentState &, const analysis::CancelToken &)> work,
        std::function<void(JobEnd)> done);
    void start(Figure figure);
    // Marks the figure pending and computes it into `store`; a result is taken only from the
    // job last started, for the value it was started for.
    template<class Result>
    void startFigure(Figure figure,
        std::function<Result(const InstrumentState &, const analysis::CancelToken &)> work,
        Result &store)
    {
        emit figurePending(figure);
        m_slots[index(figure)].job = run<Result>(this, std::move(work),
            [this, figure, &store, table = m_document.state().table()](Result result, JobEnd end) {
                if (end.cancelled || !end.current)
                    return;
                m_slots[index(figure)].table = table;
                store = std::move(result);
                emit figureReady(figure);
            });
    }
    void fail(Figure figure, const QString &fault);

    InstrumentDocument &m_document;
    ResponseView &m_view;
    int m_refreshes = 0;
    bool m_completed = false;
    std::shared_ptr<const model::LossyColumns> m_columns; // immutable, shared with the jobs
    int m_columnsRevision = -1;
    Slot m_slots[3];
    std::vector<RowResult> m_rows;
    std::vector<analysis::PlayedRow> m_played;
    std::vector<RowSensitivity> m_sensitivity;
    std::vector<Job> m_jobs; // running: to cancel and wait for at the end
};

} // namespace ovrin
