/*
 * Turns the instrument and its plot into files or printed pages. Plot, table and sound exports go
 * through exportTo, which refuses after an unfinished recomputation, asks for a path, then builds
 * the bytes and writes them inside the view's guard. The two drawing exports skip that refusal:
 * they share drawingContent, which must succeed before a file or a printer is asked for, and
 * withProgress, which runs the slow work on another thread. Everything is read from the borrowed
 * document and plot at the time of the call, so no result is kept between exports.
 */
#include "ui/exports.h"

#include "analysis/figures.h"
#include "model/fault.h"
#include "model/reed.h"

#include "plot/export.h"
#include "plot/notes.h"
#include "plot/png.h"
#include "project/profile.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>
#include <QSvgGenerator>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <exception>

namespace ovrin {

// The references are borrowed and must outlive this object. `completed` must hold a function,
// since exportTo calls it unchecked; `file` may be empty, and each use of it tests for that.
Exports::Exports(const ResponsePlot &plot, QWidget &plotPanel, InstrumentView &view,
    const InstrumentDocument &document, Prompts &prompts, std::function<bool()> completed,
    std::function<QString()> file)
    : m_plot(plot)
    , m_plotPanel(plotPanel)
    , m_view(view)
    , m_document(document)
    , m_prompts(prompts)
    , m_completed(std::move(completed))
    , m_currentFile(std::move(file))
{
}

// `content` is called only once a path is chosen, and receives that path so that it can pick a
// format from the extension.
void Exports::exportTo(const QString &filter, const QString &kind, const QString &suffix,
    const std::function<std::string(const QString &path)> &content)
{
    if (!m_completed()) {
        m_prompts.showBox(QMessageBox::Critical,
            Exports::tr("Последний пересчёт не завершён: экспортировать нечего."));
        return;
    }
    const QString path = m_prompts.chooseExportFile(filter, suggestedName(kind, suffix));
    if (path.isEmpty())
        return;
    // The argument content(path) is evaluated before the write is entered, so content that throws
    // leaves an existing file untouched; the exception passes to guarded.
    m_view.guarded(
        [&] { writeFileAtomically(QFile::encodeName(path).toStdString(), content(path)); });
}

// Only the last extension is dropped: "flute.v2.txt" with kind "график" and suffix "png" gives
// "flute.v2-график.png". Without a file the base is the translated word for an instrument.
QString Exports::suggestedName(const QString &kind, const QString &suffix) const
{
    const QString file = m_currentFile ? m_currentFile() : QString();
    const QString base
        = file.isEmpty() ? Exports::tr("инструмент") : QFileInfo(file).completeBaseName();
    return base + "-" + kind + "." + suffix;
}

QString Exports::printFileSuggestion() const
{
    // Beside the instrument's file; for an unnamed instrument, in the folder last used.
    const QString file = m_currentFile ? m_currentFile() : QString();
    const QString folder = !file.isEmpty() ? QFileInfo(file).absolutePath() : lastFolder();
    return QDir(folder).filePath(suggestedName(Exports::tr("чертёж-листы"), "pdf"));
}

// Keeps the extension, unlike suggestedName, because this text is a heading and not the stem of a
// new name.
QString Exports::fileTitle() const
{
    const QString file = m_currentFile ? m_currentFile() : QString();
    return file.isEmpty() ? Exports::tr("без имени") : QFileInfo(file).fileName();
}

// Encodes the plot's own canvas; labelledPlot renders the whole panel widget instead.
void Exports::picture()
{
    exportTo(Exports::tr("Рисунки *.png (*.png)"), Exports::tr("график"), "png",
        [this](const QString &) { return encodePng(m_plot.canvas()); });
}

void Exports::columns()
{
    exportTo(Exports::tr("Таблицы *.csv (*.csv)"), Exports::tr("столбцы"), "csv",
        [this](const QString &) {
            return columnsCsv(m_plot, m_document.state().options.complexWalk());
        });
}

void Exports::tuning()
{
    exportTo(
        Exports::tr("Таблицы *.csv (*.csv)"), Exports::tr("строй"), "csv", [this](const QString &) {
            const InstrumentState &state = m_document.state();
            return tuningCsv(state.table(), analysis::tableRows(state));
        });
}

void Exports::sound()
{
    // Named by its fingering and the note it plays, so that the notes of a scale exported one
    // by one are files of their own: "инструмент-звук-ccccccccco-D3.wav".
    const InstrumentState &now = m_document.state();
    QString kind
        = Exports::tr("звук") + "-" + QString::fromStdString(fingeringText(now.fingering()));
    // The fault is swallowed here because this computation serves only the file name. The same
    // call is made again while the content is built, where a fault does stop the export.
    try {
        const double f1 = threshold(now, now.options, now.player.value_or(defaultPlayer)).f1;
        if (f1 > 0)
            kind += "-" + QString::fromStdString(F_to_note(f1).substr(0, 3)).remove(' ');
    } catch (const FloatFault &) {
        // No note to name: the export reports the fault.
    }
    exportTo(Exports::tr("Звук *.wav (*.wav)"), kind, "wav", [this](const QString &) {
        const InstrumentState &state = m_document.state();
        // A bore that does not compute raises its fault, which the export reports; one
        // with no resonance plays no note, and nothing is written.
        const Player player = state.player.value_or(defaultPlayer);
        // Written as a negated comparison so that a NaN is refused along with zero and negative
        // values. The throw comes before any bytes exist, so the chosen file is not touched.
        if (!(threshold(state, state.options, player).f1 > 0))
            throw std::runtime_error(Exports::tr("У канала нет резонанса ниже 7040 Гц: "
                                                 "ноты нет, звук не записан")
                                         .toStdString());
        return wavBytes(playNote(reflectionFunction(state, state.options), player));
    });
}

std::string Exports::labelledPlotBytes(bool svg) const
{
    // The panel as the window paints it (bars, reference curve, note axis, readouts), under a
    // line with the instrument's file name; in the panel's pixels, doubled for the PNG.
    constexpr int titleHeight = 24;
    // A panel of 800 by 400 gives a picture of 800 by 424, and a PNG of 1600 by 848 pixels.
    const QSize size(m_plotPanel.width(), m_plotPanel.height() + titleHeight);
    const auto paint = [&](QPainter &painter) {
        // The fill covers the whole picture, which matters for the PNG: a new QImage starts with
        // undefined pixels.
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        QFont font = m_plotPanel.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(8, 0, size.width() - 16, titleHeight),
            Qt::AlignLeft | Qt::AlignVCenter, fileTitle());
        // Moves the origin below the title, so the panel, rendered at its own (0, 0), does not
        // cover it.
        painter.translate(0, titleHeight);
        m_plotPanel.render(
            &painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    };
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (svg) {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setResolution(m_plotPanel.logicalDpiY()); // the panel's fonts as on screen
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(fileTitle());
        // The painter is declared after the generator and so ends first; both are gone before the
        // buffer is read, which leaves the SVG complete.
        QPainter painter(&generator);
        paint(painter);
    } else {
        QImage image(size * 2, QImage::Format_RGB32);
        // Dots per metre from dots per inch: 96 / 0.0254 is 3779.5, rounded to 3780. With the
        // panel's own density fonts given in points keep their size relative to the layout, and
        // the doubling comes from the painter's scale alone.
        image.setDotsPerMeterX(int(std::lround(m_plotPanel.logicalDpiX() / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(m_plotPanel.logicalDpiY() / 0.0254)));
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&image);
            painter.scale(2, 2);
            paint(painter);
        }
        image.save(&buffer, "PNG");
    }
    return buffer.data().toStdString();
}

void Exports::labelledPlot()
{
    // The kind by the name's extension: SVG for ".svg", PNG otherwise.
    exportTo(Exports::tr("Рисунки PNG или SVG (*.png *.svg)"), Exports::tr("график-с-подписями"),
        "png", [this](const QString &path) {
            return labelledPlotBytes(
                QFileInfo(path).suffix().compare("svg", Qt::CaseInsensitive) == 0);
        });
}

std::optional<DrawingContent> Exports::drawingContent()
{
    // The holes that exist are drawn, also one the window shows as absent while a row of the
    // table uses it.
    const InstrumentState instrument = m_document.state().withExistingHoles();
    // The bore comes from the copy with the existing holes; options, table, air and vents come
    // from the document's own state.
    const InstrumentState &state = m_document.state();
    DrawingContent content = ovrin::drawingContent(instrument, state.options, state.table(),
        m_currentFile ? m_currentFile() : QString(), QDate::currentDate().toString(Qt::ISODate), 2,
        state.air ? &*state.air : nullptr, &state.vents);
    if (const QString problem = drawingProblem(content.bore); !problem.isEmpty()) {
        m_prompts.showBox(QMessageBox::Critical, problem + ".");
        return std::nullopt;
    }
    return content;
}

void Exports::drawing()
{
    const std::optional<DrawingContent> content = drawingContent();
    if (!content)
        return;
    const DrawingChoice choice
        = m_prompts.chooseDrawingFile(suggestedName(Exports::tr("чертёж"), "pdf"));
    if (choice.path.isEmpty())
        return;
    // The extension outranks the choice of sheets: a name ending in .svg gives one SVG even with
    // sheets selected, and the sheets count only for other names.
    const DrawingFormat format = drawingFormatOf(choice.path) == DrawingFormat::Svg
        ? DrawingFormat::Svg
        : choice.sheets ? DrawingFormat::PdfSheets
                        : DrawingFormat::Pdf;
    m_view.guarded([&] {
        std::string bytes;
        // The sheets may be many: they are cut off the window's thread, and can be cancelled.
        if (!withProgress(Exports::tr("Чертёж на листах…"), [&](const SheetProgress &progress) {
                bytes = drawingBytes(*content, format, progress);
            }))
            return;
        writeFileAtomically(QFile::encodeName(choice.path).toStdString(), bytes);
    });
}

// The worker shares only the two counters and the cancel flag with the running dialog, all atomic.
// `work` must call its progress function now and then, since a false answer from it is the only
// way it learns of a cancel. The locals captured by reference stay valid because this method does
// not return before the work has finished.
bool Exports::withProgress(
    const QString &label, const std::function<void(const SheetProgress &)> &work)
{
    std::atomic<bool> cancelled { false };
    std::atomic<std::size_t> done { 0 }, sheets { 0 };
    std::exception_ptr error;
    QProgressDialog dialog(label, Exports::tr("Отмена"), 0, 0, m_plotPanel.window());
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(400);
    // Otherwise the dialog would reset itself when the value reaches the maximum, though the work
    // may still be running.
    dialog.setAutoReset(false);
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    // Connected before the future is set, so that even very short work cannot finish unnoticed.
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    // Widgets may be touched only on the window's thread, so a timer there copies the counters
    // into the dialog every 50 ms instead of the worker doing it. With 2 done of 6 the label reads
    // "лист 3 из 6".
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
        if (dialog.wasCanceled())
            cancelled = true;
        dialog.setMaximum(int(sheets.load()));
        dialog.setValue(int(done.load()));
        dialog.setLabelText(
            Exports::tr("%1 лист %2 из %3").arg(label).arg(done.load() + 1).arg(sheets.load()));
    });
    poll.start(50);
    watcher.setFuture(QtConcurrent::run([&] {
        try {
            work([&](std::size_t d, std::size_t n) {
                done = d;
                sheets = n;
                return !cancelled.load();
            });
        } catch (...) {
            error = std::current_exception();
        }
    }));
    // The local loop keeps the dialog painting and its button working while the caller waits. Work
    // that is already finished needs no loop.
    if (!watcher.isFinished())
        loop.exec();
    poll.stop();
    // A cancel becomes false; any other exception matches no handler here and leaves for the
    // caller's guard.
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const DrawingCancelled &) {
            return false;
        }
    }
    return true;
}

void Exports::printDrawing()
{
    const std::optional<DrawingContent> content = drawingContent();
    if (!content)
        return;
    // Page size, orientation and name are set before preparePrinter, which receives the printer
    // already configured and can stop the printing by returning false.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(content->file);
    if (!m_prompts.preparePrinter(printer, printFileSuggestion()))
        return;
    m_view.guarded([&] {
        // The result is ignored because nothing follows the painting, whereas drawing() must know
        // whether to write its file.
        withProgress(Exports::tr("Печать чертежа…"),
            [&](const SheetProgress &progress) { paintSheets(printer, *content, progress); });
    });
}

} // namespace ovrin
