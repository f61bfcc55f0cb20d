// ovrin-cli: the window's computation for batch work and scripts. Each FILE is one run of
// analysis::batch; this program parses the command line, and writes drawings where it is
// built with Qt.
#include "analysis/batch.h"
#include "options.h"
#ifdef OVRIN_DRAWING
#include "drawing/output.h"
#include "project/profile.h"

#include <QDate>
#include <QGuiApplication>

#include <memory>
#endif
#ifdef OVRIN_DRAWING_HELPER
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#endif

#include <algorithm>
#include <iostream>
#include <string>

using namespace ovrin;

namespace {

#ifdef OVRIN_DRAWING
// Qt's fonts, which the drawing's texts need, need a GUI application: a batch tool runs it
// without a display. It lives in main's scope, ended before the statics are.
std::unique_ptr<QGuiApplication> guiForDrawing(char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own notes on its platform (a runtime folder missing without a desktop session) are
    // no concern of a batch tool's user: standard error keeps the tool's messages alone.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << "ovrin-cli: " << text.toStdString() << "\n";
    });
    static int count = 1;
    return std::make_unique<QGuiApplication>(count, argv);
}

// The drawing as the window writes it; a failure leaves any previous file as it was.
bool writeDrawing(
    const InstrumentState &state, const std::string &file, const analysis::BatchSettings &settings)
{
    try {
        const DrawingContent content = drawingContent(state.withExistingHoles(), state.options,
            state.customRows ? state.tuning : TuningTable {}, QString::fromStdString(file),
            QDate::currentDate().toString(Qt::ISODate), 2, state.air ? &*state.air : nullptr,
            &state.vents);
        const QString target = QString::fromStdString(settings.drawing);
        const DrawingFormat format = drawingFormatOf(target) == DrawingFormat::Svg
            ? DrawingFormat::Svg
            : settings.sheets ? DrawingFormat::PdfSheets
                              : DrawingFormat::Pdf;
        writeFileAtomically(settings.drawing, drawingBytes(content, format));
        return true;
    } catch (const FileError &e) {
        std::cerr << "ovrin-cli: " << e.what() << "\n";
    } catch (const std::runtime_error &e) {
        std::cerr << "ovrin-cli: " << file << ": " << e.what() << "\n";
    }
    return false;
}
#endif

#ifdef OVRIN_DRAWING_HELPER
// The program built with Qt, which writes drawings: beside this one (the build tree), or in the
// library programs' folder of an installation. Found from this program's own file, never from
// the search path or the working folder.
std::optional<std::filesystem::path> drawingProgram()
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::nullopt;
    const std::filesystem::path folder = self.parent_path();
    for (const std::filesystem::path &candidate :
        { folder / "ovrin-cli-drawing", folder / OVRIN_DRAWING_HELPER / "ovrin-cli-drawing" })
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    return std::nullopt;
}

// Becomes ovrin-cli-drawing with the same arguments; returns only when it cannot.
int handOverDrawing(char **argv)
{
    const std::optional<std::filesystem::path> program = drawingProgram();
    if (program)
        ::execv(program->c_str(), argv);
    std::cerr << "ovrin-cli: --drawing: cannot start ovrin-cli-drawing"
              << (program ? ": " + std::string(std::strerror(errno)) : std::string()) << "\n";
    return 2;
}
#endif

} // namespace

int main(int argc, char **argv)
{
    if (std::any_of(
            argv + 1, argv + argc, [](const char *arg) { return arg == std::string("--help"); })) {
        std::cout << cli::usage;
        return 0;
    }
    cli::Options options;
    std::string error;
    if (!cli::parseArguments(argc, argv, options, error)) {
        std::cerr << "ovrin-cli: " << error << "\n\n" << cli::usage;
        return 2;
    }
    analysis::DrawingWriter drawing;
#ifdef OVRIN_DRAWING_HELPER
    if (!options.batch.drawing.empty())
        return handOverDrawing(argv);
#endif
#ifdef OVRIN_DRAWING
    const std::unique_ptr<QGuiApplication> gui
        = options.batch.drawing.empty() ? nullptr : guiForDrawing(argv);
    drawing = writeDrawing;
#endif
    int status = 0;
    for (const std::string &file : options.files)
        status
            = std::max(status, analysis::batch(file, options.batch, std::cout, std::cerr, drawing));
    return status;
}
