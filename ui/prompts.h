#pragma once
// What the program asks of the user or shows to them outside the main window's own controls:
// message boxes and file choices. The window installs the real dialogs; tests replace them so
// that no person has to click a box away.
#include <QMessageBox>
#include <QString>

#include <functional>

class QPrinter;

namespace ovrin {

// Where the workshop drawing goes: a file, PDF or SVG by its extension, and whether a PDF is
// cut into A4 sheets rather than one page as long as the instrument.
struct DrawingChoice
{
    QString path; // empty: cancelled
    bool sheets = false;
};

struct Prompts
{
    // A message box with one OK button and the program's title as caption: the stop icon for
    // errors, no icon for the About text.
    std::function<void(QMessageBox::Icon icon, const QString &text)> showBox;
    // A file to open or save an instrument; an empty result cancels.
    std::function<QString()> chooseOpenFile;
    std::function<QString()> chooseSaveFile;
    // A reference curve to load, or a file to export to (its name filter and a suggested file
    // name given).
    std::function<QString()> chooseReferenceFile;
    std::function<QString(const QString &filter, const QString &suggested)> chooseExportFile;
    // The drawing's file (a suggested name given), and the printer to print it on, with the
    // file that printing to a file proposes (false: cancelled).
    std::function<DrawingChoice(const QString &suggested)> chooseDrawingFile;
    std::function<bool(QPrinter &printer, const QString &suggestedFile)> preparePrinter;
    // "Сохранить изменения?" before unsaved changes would be lost: Save, Discard or Cancel.
    std::function<QMessageBox::StandardButton()> askToSave;
    // A question with two answers: true for `yes` (e.g. "Ввести в границы"), false for Cancel.
    std::function<bool(const QString &question, const QString &yes)> confirm;
};

// The folder the file dialogs open in: the one a file was last chosen in, at first Documents.
QString lastFolder();

} // namespace ovrin

class QWidget;

namespace ovrin {

// The real dialogs, over `parent`, with the program's title. File dialogs start in the folder
// last used, or in the user's documents: an installed program's working folder is its data
// folder.
// `saveName` gives the name Save proposes for an instrument without a file of its own (an
// example's), empty for none.
Prompts dialogPrompts(
    QWidget *parent, const QString &title, std::function<QString()> saveName = {});
// Where Save proposes to save: the folder of the last save, at first the folder last used.
QString lastSaveFolder();
void rememberSaveFolder(const QString &path);

} // namespace ovrin
