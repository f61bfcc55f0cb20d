#include "ui/instrumentanalysis.h"

#include "analysis/figures.h"
#include "ui/messages.h"

#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace ovrin {

InstrumentAnalysis::InstrumentAnalysis(
    InstrumentDocument &document, ResponseView &view, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_view(view)
{
}

InstrumentAnalysis::~InstrumentAnalysis()
{
    // No late answer reaches a view, and no job outlives the figures it was started for.
    for (Job &job : m_jobs) {
        job.cancel();
        if (job.m_watcher) {
            job.m_watcher->disconnect();
            job.m_watcher->waitForFinished();
        }
    }
}

void InstrumentAnalysis::refresh()
{
    ++m_refreshes;
    m_completed = false;
    ResponsePlot &plot = m_view.startResponse();
    const InstrumentState &state = m_document.state();
    // While the table's rows are wanted, the plot's response makes the bore's columns once
    // for the plot and every row: the same figures, to the bit.
    std::shared_ptr<const model::LossyColumns> columns;
    Readouts readouts;
    try {
        readouts = wanted(Figure::Rows)
            ? recomputeMakingColumns(state, plot, state.options, columns)
            : ovrin::recompute(state, plot, state.options);
    } catch (const std::exception &e) {
        // Nothing computed from here on is current.
        m_columns = nullptr;
        m_columnsRevision = m_document.revision();
        for (const Figure figure : { Figure::Rows, Figure::Played, Figure::Sensitivity })
            if (wanted(figure))
                fail(figure, errorText(e));
        m_view.showResponse(nullptr);
        throw;
    }
    m_columns = std::move(columns);
    m_columnsRevision = m_document.revision();
    m_completed = true;
    for (const Figure figure : { Figure::Sensitivity, Figure::Rows, Figure::Played })
        if (wanted(figure))
            start(figure);
    m_view.showResponse(&readouts);
}

void InstrumentAnalysis::want(Figure figure, bool wanted)
{
    Slot &slot = m_slots[index(figure)];
    slot.wanted = wanted;
    if (!wanted)
        slot.job.cancel();
}

void InstrumentAnalysis::recompute(Figure figure)
{
    if (wanted(figure))
        start(figure);
}

void InstrumentAnalysis::start(Figure figure)
{
    Slot &slot = m_slots[index(figure)];
    slot.job.cancel();
    const InstrumentState &state = m_document.state();
    const TuningTable table = state.table();
    // A result is taken only from the job last started, for the value it was started for.
    const auto taken = [this, figure, table](JobEnd end) {
        if (end.cancelled || !end.current)
            return false;
        m_slots[index(figure)].table = table;
        return true;
    };
    switch (figure) {
    case Figure::Rows:
        emit figurePending(figure);
        slot.job = run<std::vector<RowResult>>(
            this,
            [columns = columns()](const InstrumentState &s, const analysis::CancelToken &token) {
                // The table shows F1 and F2: each row's walk stops at its second resonance.
                return computeTable(s, s.table(), s.options, 2, token.flag(), 2, {}, columns.get());
            },
            [this, figure, taken](std::vector<RowResult> rows, JobEnd end) {
                if (!taken(end))
                    return;
                m_rows = std::move(rows);
                emit figureReady(figure);
            });
        break;
    case Figure::Played:
        if (!state.player)
            return;
        emit figurePending(figure);
        slot.job = run<std::vector<analysis::PlayedRow>>(
            this,
            [](const InstrumentState &s, const analysis::CancelToken &token) {
                return analysis::playedRows(s, token.flag());
            },
            [this, figure, taken](std::vector<analysis::PlayedRow> rows, JobEnd end) {
                if (!taken(end))
                    return;
                m_played = std::move(rows);
                emit figureReady(figure);
            });
        break;
    case Figure::Sensitivity:
        emit figurePending(figure);
        slot.job = run<std::vector<RowSensitivity>>(
            this,
            [](const InstrumentState &s, const analysis::CancelToken &token) {
                return analysis::sensitivity(s, 2, token.flag());
            },
            [this, figure, taken](std::vector<RowSensitivity> rows, JobEnd end) {
                if (!taken(end))
                    return;
                m_sensitivity = std::move(rows);
                emit figureReady(figure);
            });
        break;
    }
}

void InstrumentAnalysis::fail(Figure figure, const QString &fault)
{
    m_slots[index(figure)].job.cancel();
    emit figureFailed(figure, fault);
}

Job InstrumentAnalysis::launch(QObject *context,
    std::function<void(const InstrumentState &, const analysis::CancelToken &)> work,
    std::function<void(JobEnd)> done)
{
    Job job;
    job.m_token = std::make_shared<analysis::CancelToken>();
    auto *watcher = new QFutureWatcher<void>(this);
    job.m_watcher = watcher;
    const int revision = m_document.revision();
    connect(watcher, &QFutureWatcherBase::finished, context,
        [this, watcher, revision, token = job.m_token, done = std::move(done)] {
            watcher->deleteLater();
            done(JobEnd { token->cancelled(), revision == m_document.revision() });
        });
    std::erase_if(m_jobs, [](const Job &j) { return !j.running(); });
    m_jobs.push_back(job);
    watcher->setFuture(QtConcurrent::run([work = std::move(work), state = m_document.state(),
                                             token = job.m_token] { work(state, *token); }));
    return job;
}

} // namespace ovrin
