#pragma once
// "Экспорт": the plot's picture (PNG), its columns and the tuning table (CSV), byte for byte
// what ovrin-cli writes. A file is replaced whole or not at all.
#include "plot/response.h"
#include "ui/document.h"
#include "ui/prompts.h"

#include <functional>
#include <string>

namespace ovrin {

class Exports
{
public:
    // `completed` tells whether the last recomputation drew the whole plot: a partial picture
    // is never exported. `currentFile` gives the instrument's file, for the names suggested.
    Exports(const ResponsePlot &plot, InstrumentView &view, Prompts &prompts,
        std::function<bool()> completed, std::function<QString()> currentFile = {});

    void picture(); // "Рисунок PNG..."
    void columns(); // "Столбцы CSV..."
    void tuning(); // "Строй CSV..."

private:
    // `kind` names the export in the suggested file name: "<instrument>-<kind>.<suffix>".
    void exportTo(const QString &filter, const QString &kind, const QString &suffix,
        const std::function<std::string()> &content);

    const ResponsePlot &m_plot;
    InstrumentView &m_view;
    Prompts &m_prompts;
    std::function<bool()> m_completed;
    // The instrument's file, for the suggested names; empty before the first Open or Save.
    std::function<QString()> m_currentFile;
};

} // namespace ovrin
