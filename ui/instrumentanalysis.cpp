/*
 * Computes the response on the caller's thread and the slower figures (rows, played, sensitivity)
 * as background jobs, each on its own copy of the instrument. refresh() makes the response first,
 * keeps the bore's columns with their revision, and then starts the wanted figures, which may
 * reuse them. Each job carries a cancel token and the revision it began with, so its end can be
 * told as cancelled or out of date. Jobs also stay listed in m_jobs, so that the destructor can
 * wait for those already replaced in their slots.
 */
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
            // Disconnecting comes before the wait, so a job that ends meanwhile can't call back
            // into an object being destroyed.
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
    // Stored before the figures start, because the rows' job picks its columns up in start(). They
    // are null when the rows aren't wanted.
    m_columns = std::move(columns);
    m_columnsRevision = m_document.revision();
    m_completed = true;
    for (const Figure figure : { Figure::Sensitivity, Figure::Rows, Figure::Played })
        if (wanted(figure))
            start(figure);
    m_view.showResponse(&readouts);
}

// Switching a figure on only records the wish; its job starts with the next refresh() or
// recompute().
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
    // The earlier job is cancelled even when no new one follows, as for Figure::Played on an
    // instrument without a player.
    m_slots[index(figure)].job.cancel();
    switch (figure) {
    case Figure::Rows:
        // The table shows F1 and F2: each row's walk stops at its second resonance. The
        // bore's columns are the response's, when it made them for this value.
        startFigure<std::vector<RowResult>>(
            figure,
            [columns = columns()](const InstrumentState &s, const analysis::CancelToken &token) {
                return computeTable(s, s.table(), s.options, 2, token.flag(), 2, {}, columns.get());
            },
            m_rows);
        break;
    case Figure::Played:
        if (!m_document.state().player)
            return;
        startFigure<std::vector<analysis::PlayedRow>>(
            figure,
            [](const InstrumentState &s, const analysis::CancelToken &token) {
                return analysis::playedRows(s, token.flag());
            },
            m_played);
        break;
    case Figure::Sensitivity:
        startFigure<std::vector<RowSensitivity>>(
            figure,
            [](const InstrumentState &s, const analysis::CancelToken &token) {
                return analysis::sensitivity(s, 2, token.flag());
            },
            m_sensitivity);
        break;
    }
}

// Cancels first, so that a job still running for an earlier value is marked cancelled before the
// fault is announced.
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
    // Connected before setFuture(), so that even a very short job can't finish unheard. The token
    // is read when the signal is delivered, so a cancel made after the work ended still counts. If
    // `context` is gone by then, `done` isn't called.
    connect(watcher, &QFutureWatcherBase::finished, context,
        [this, watcher, revision, token = job.m_token, done = std::move(done)] {
            watcher->deleteLater();
            done(JobEnd { token->cancelled(), revision == m_document.revision() });
        });
    // Cancelled jobs that still run are kept, since cancelling only asks them to stop.
    std::erase_if(m_jobs, [](const Job &j) { return !j.running(); });
    m_jobs.push_back(job);
    // The state is copied here, on the calling thread, so later edits of the document don't reach
    // the worker.
    watcher->setFuture(QtConcurrent::run([work = std::move(work), state = m_document.state(),
                                             token = job.m_token] { work(state, *token); }));
    return job;
}

} // namespace ovrin
