#pragma once
// The reference curve over the plot: the current curve kept ("Запомнить как эталон"), a
// computed or measured one loaded from a CSV, or none. It is drawn by the plot at the next
// recomputation, and its readouts are the plot's tooltip. It is not part of the instrument:
// no undo step, not saved.
#include "plot/response.h"
#include "ui/document.h"
#include "ui/prompts.h"

#include <QCoreApplication>
#include <functional>
#include <vector>

class QWidget;

namespace ovrin {

class ReferenceCurve
{
    Q_DECLARE_TR_FUNCTIONS(ovrin::ReferenceCurve)

public:
    // `plot` is drawn in `plotView`; `completed` tells whether the last recomputation drew the
    // whole plot, the only curve worth keeping.
    ReferenceCurve(ResponsePlot &plot, QWidget &plotView, InstrumentView &view,
        const InstrumentDocument &document, Prompts &prompts, std::function<bool()> completed,
        std::function<void()> redraw);

    void keep(); // "Запомнить как эталон"
    void drop(); // "Убрать эталон"
    void load(); // "Загрузить эталон..."

    // The plot's tooltip again, in the language now chosen.
    void retranslate() { showTip(); }
    // Told whether a reference is shown, now and at each change: what can be dropped.
    void onShown(std::function<void(bool)> shown)
    {
        m_shown = std::move(shown);
        m_shown(!m_plot.reference.empty());
    }

private:
    void showTip(); // the reference's three readouts in the plot's tooltip
    // Draws it now (empty: none); `lossy`: it carries resistance, its readouts by that rule.
    void set(std::vector<double> columns, bool lossy);

    ResponsePlot &m_plot;
    QWidget &m_plotView;
    bool m_lossy = false; // the reference's resonances are searched as for a lossy curve
    InstrumentView &m_view;
    const InstrumentDocument &m_document;
    Prompts &m_prompts;
    std::function<bool()> m_completed;
    std::function<void()> m_redraw; // the plot again, with the reference as it now stands
    std::function<void(bool)> m_shown;
};

} // namespace ovrin
