/*
 * Keeps, loads or drops the plot's reference curve. All three ways end in set(), which stores the
 * columns in the plot, renews the tooltip, tells the listener and redraws. The plot, its widget,
 * the view, the document and the prompts are held by reference, so they must outlive this object.
 */
#include "ui/reference.h"
#include "ui/language.h"

#include "plot/notes.h"
#include "plot/reference.h"
#include "project/profile.h"
#include "ui/messages.h"

#include <QFile>
#include <QWidget>

namespace ovrin {

ReferenceCurve::ReferenceCurve(ResponsePlot &plot, QWidget &plotView, InstrumentView &view,
    const InstrumentDocument &document, Prompts &prompts, std::function<bool()> completed,
    std::function<void()> redraw)
    : m_plot(plot)
    , m_plotView(plotView)
    , m_view(view)
    , m_document(document)
    , m_prompts(prompts)
    , m_completed(std::move(completed))
    , m_redraw(std::move(redraw))
{
}

void ReferenceCurve::set(std::vector<double> columns, bool lossy)
{
    // The columns and m_lossy change together before showTip(), which searches the resonances from
    // both. The listener may not be installed yet, hence the test of m_shown.
    m_plot.reference = std::move(columns);
    m_lossy = lossy;
    showTip();
    if (m_shown)
        m_shown(!m_plot.reference.empty());
    m_view.guarded(m_redraw);
}

void ReferenceCurve::showTip()
{
    // Without a reference the tip stays empty, which clears the widget's tooltip.
    QString tip;
    if (!m_plot.reference.empty()) {
        const Resonances F = referenceResonances(m_plot.reference, m_lossy);
        tip = ReferenceCurve::tr("Эталон:");
        for (double f : F)
            tip += "\n" + readoutText(readoutCaption(f));
    }
    m_plotView.setToolTip(tip);
}

void ReferenceCurve::keep()
{
    // Leaves before set(), so an earlier reference stays as it was.
    if (!m_completed()) {
        m_prompts.showBox(QMessageBox::Critical,
            ReferenceCurve::tr("Последний пересчёт не завершён: запоминать нечего."));
        return;
    }
    // The curve of a recomputation with a real part carries resistance.
    set(m_plot.reactance(), m_document.state().options.complexWalk());
}

void ReferenceCurve::drop()
{
    set({}, false);
}

void ReferenceCurve::load()
{
    const QString path = m_prompts.chooseReferenceFile();
    if (path.isEmpty())
        return;
    // Reading and parsing finish before set() is reached, so an exception on the way leaves the
    // old reference in place. set() calls guarded() again from inside this call.
    m_view.guarded([&] {
        const std::string text = readTextFile(QFile::encodeName(path).toStdString());
        std::vector<ReferencePoint> points;
        CsvProblem problem;
        bool resistance = false;
        if (!parseReferenceCsv(text, points, problem, &resistance)) {
            // The reference kept so far stays. One pass of arg(): a % in the path is no marker.
            m_prompts.showBox(QMessageBox::Critical,
                ReferenceCurve::tr("Эталон %1 не загружен: строка %2: %3.")
                    .arg(path, QString::number(problem.line), csvProblemText(problem)));
            return;
        }
        set(referenceColumns(std::move(points)), resistance);
    });
}

} // namespace ovrin
