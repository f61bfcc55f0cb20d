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
    // is never exported.
    Exports(const ResponsePlot &plot, InstrumentView &view, Prompts &prompts,
        std::function<bool()> completed);

    void picture(); // "Рисунок PNG..."
    void columns(); // "Столбцы CSV..."
    void tuning(); // "Строй CSV..."

private:
    void exportTo(const QString &filter, const std::function<std::string()> &content);

    const ResponsePlot &m_plot;
    InstrumentView &m_view;
    Prompts &m_prompts;
    std::function<bool()> m_completed;
};

} // namespace ovrin
