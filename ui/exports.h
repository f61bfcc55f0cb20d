#pragma once
// "Экспорт": the plot's picture (PNG), its columns and the tuning table (CSV), byte for byte
// what ovrin-cli writes. A file is replaced whole or not at all.
#include "drawing/output.h"
#include "plot/response.h"
#include "ui/document.h"
#include "ui/prompts.h"

#include <QCoreApplication>
#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace ovrin {

class Exports
{
    Q_DECLARE_TR_FUNCTIONS(ovrin::Exports)

public:
    // `completed` tells whether the last recomputation drew the whole plot: a partial picture
    // is never exported. `currentFile` gives the instrument's file, for the names suggested.
    // `plotPanel` is the plot as the window shows it, with its note axis and readouts.
    Exports(const ResponsePlot &plot, QWidget &plotPanel, InstrumentView &view,
        const InstrumentDocument &document, Prompts &prompts, std::function<bool()> completed,
        std::function<QString()> currentFile = {});

    void picture(); // "Рисунок PNG..."
    void columns(); // "Столбцы CSV..."
    void tuning(); // "Строй CSV..."
    void sound(); // "Звук (WAV)…": the note of the window's holes
    void labelledPlot(); // "График с подписями...": PNG at twice the size, or SVG
    void drawing(); // "Чертёж...": PDF (one page or A4 sheets) or SVG, at 1:1
    void printDrawing(); // "Печать чертежа...": on A4 sheets

    // The labelled plot's bytes: the instrument's file name over the plot panel, PNG at twice
    // its size, or SVG.
    std::string labelledPlotBytes(bool svg) const;

private:
    // `kind` names the export in the suggested file name: "<instrument>-<kind>.<suffix>".
    void exportTo(const QString &filter, const QString &kind, const QString &suffix,
        const std::function<std::string(const QString &path)> &content);

    // The drawing of the instrument as it stands, or none when the bore cannot be drawn (the
    // reason shown).
    std::optional<DrawingContent> drawingContent();
    // Runs `work` off the window's thread with a progress dialog and "Отмена" (shown once it
    // takes a while), the window waiting on it; false when cancelled. Its error is raised here.
    bool withProgress(const QString &label, const std::function<void(const SheetProgress &)> &work);
    QString fileTitle() const; // the file's name, or "без имени"
    // "<instrument>-<kind>.<suffix>", the instrument's file name without its extension.
    QString suggestedName(const QString &kind, const QString &suffix) const;
    // The file that printing to a file proposes: the sheets beside the instrument's file.
    QString printFileSuggestion() const;

    const ResponsePlot &m_plot;
    QWidget &m_plotPanel;
    InstrumentView &m_view;
    const InstrumentDocument &m_document;
    Prompts &m_prompts;
    std::function<bool()> m_completed;
    // The instrument's file, for the suggested names; empty before the first Open or Save.
    std::function<QString()> m_currentFile;
};

} // namespace ovrin
