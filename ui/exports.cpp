#include "ui/exports.h"

#include "plot/export.h"
#include "plot/png.h"
#include "project/profile.h"

#include <QFile>
#include <QFileInfo>

namespace ovrin {

Exports::Exports(const ResponsePlot &plot, InstrumentView &view, Prompts &prompts,
    std::function<bool()> completed, std::function<QString()> file)
    : m_plot(plot)
    , m_view(view)
    , m_prompts(prompts)
    , m_completed(std::move(completed))
    , m_currentFile(std::move(file))
{
}

void Exports::exportTo(const QString &filter, const QString &kind, const QString &suffix,
    const std::function<std::string()> &content)
{
    if (!m_completed()) {
        m_prompts.showBox(
            QMessageBox::Critical, "Последний пересчёт не завершён: экспортировать нечего.");
        return;
    }
    const QString file = m_currentFile ? m_currentFile() : QString();
    const QString base
        = file.isEmpty() ? QString("инструмент") : QFileInfo(file).completeBaseName();
    const QString path = m_prompts.chooseExportFile(filter, base + "-" + kind + "." + suffix);
    if (path.isEmpty())
        return;
    m_view.guarded([&] { writeFileAtomically(QFile::encodeName(path).toStdString(), content()); });
}

void Exports::picture()
{
    exportTo(
        "Рисунки *.png (*.png)", "график", "png", [this] { return encodePng(m_plot.canvas()); });
}

void Exports::columns()
{
    exportTo("Таблицы *.csv (*.csv)", "столбцы", "csv",
        [this] { return columnsCsv(m_plot, m_view.captureState().options.complexWalk()); });
}

void Exports::tuning()
{
    exportTo("Таблицы *.csv (*.csv)", "строй", "csv", [this] {
        const InstrumentState state = m_view.captureState();
        const TuningTable table = tuningOf(state);
        return tuningCsv(table, computeTable(instrumentOf(state), table, state.options, 2));
    });
}

} // namespace ovrin
