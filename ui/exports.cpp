#include "ui/exports.h"

#include "plot/export.h"
#include "plot/png.h"
#include "project/profile.h"

#include <QFile>

namespace ovrin {

Exports::Exports(const ResponsePlot &plot, InstrumentView &view, Prompts &prompts,
    std::function<bool()> completed)
    : m_plot(plot)
    , m_view(view)
    , m_prompts(prompts)
    , m_completed(std::move(completed))
{
}

void Exports::exportTo(const QString &filter, const std::function<std::string()> &content)
{
    if (!m_completed()) {
        m_prompts.showBox(
            QMessageBox::Critical, "Последний пересчёт не завершён: экспортировать нечего.");
        return;
    }
    const QString path = m_prompts.chooseExportFile(filter);
    if (path.isEmpty())
        return;
    m_view.guarded([&] { writeFileAtomically(QFile::encodeName(path).toStdString(), content()); });
}

void Exports::picture()
{
    exportTo("Рисунки *.png (*.png)", [this] { return encodePng(m_plot.canvas()); });
}

void Exports::columns()
{
    exportTo("Таблицы *.csv (*.csv)",
        [this] { return columnsCsv(m_plot, m_view.captureState().options.complexWalk()); });
}

void Exports::tuning()
{
    exportTo("Таблицы *.csv (*.csv)", [this] {
        const InstrumentState state = m_view.captureState();
        const TuningTable table = tuningOf(state);
        return tuningCsv(table, computeTable(instrumentOf(state), table, state.options, 2));
    });
}

} // namespace ovrin
