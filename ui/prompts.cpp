#include "ui/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

namespace ovrin {

namespace {

// The context of these texts' translations.
class Dialogs
{
    Q_DECLARE_TR_FUNCTIONS(ovrin::Dialogs)
};

} // namespace

namespace {

// Runs a file dialog in the folder last used (or the documents); the file chosen, whose folder
// is remembered, or empty when cancelled.
QString runInLastFolder(
    QFileDialog &dialog, const QString &folder = lastFolder(), const QString &name = {})
{
    dialog.setDirectory(folder);
    if (!name.isEmpty())
        dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString chosen = dialog.selectedFiles().value(0);
    QSettings().setValue("lastFolder", QFileInfo(chosen).absolutePath());
    return chosen;
}

} // namespace

QString lastFolder()
{
    return QSettings()
        .value("lastFolder", QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .toString();
}

QString lastSaveFolder()
{
    return QSettings().value("lastSaveFolder", lastFolder()).toString();
}

void rememberSaveFolder(const QString &path)
{
    QSettings().setValue("lastSaveFolder", QFileInfo(path).absolutePath());
}

Prompts dialogPrompts(QWidget *parent, const QString &title, std::function<QString()> saveName)
{
    Prompts prompts;
    prompts.showBox = [parent, title](QMessageBox::Icon icon, const QString &text) {
        QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
        box.exec();
    };
    auto chooser = [parent](QFileDialog::AcceptMode accept, const QStringList &filters,
                       const QString &suffix, const QString &suggested = {}) {
        QFileDialog dialog(parent);
        dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(suffix);
        dialog.setAcceptMode(accept);
        dialog.setFileMode(
            accept == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        // A suggestion with its folder opens there, its name in the file field.
        const QFileInfo proposal(suggested);
        if (!suggested.isEmpty() && proposal.isAbsolute())
            return runInLastFolder(dialog, proposal.absolutePath(), proposal.fileName());
        if (!suggested.isEmpty())
            dialog.selectFile(suggested);
        return runInLastFolder(dialog);
    };
    // Instrument files are .ini (the examples, the start-up file) or .txt.
    const QStringList instruments { Dialogs::tr("Инструменты (*.ini *.txt)"),
        Dialogs::tr("Все файлы (*)") };
    prompts.chooseOpenFile = [=] { return chooser(QFileDialog::AcceptOpen, instruments, "txt"); };
    prompts.chooseSaveFile = [=] {
        // An example's name, in the folder of the last save.
        const QString name = saveName ? saveName() : QString();
        return chooser(QFileDialog::AcceptSave, instruments, "ini",
            name.isEmpty() ? QString() : QDir(lastSaveFolder()).filePath(name));
    };
    prompts.chooseReferenceFile = [=] {
        return chooser(QFileDialog::AcceptOpen,
            { Dialogs::tr("Кривые *.csv (*.csv)"), Dialogs::tr("Все файлы (*)") }, "csv");
    };
    prompts.chooseExportFile = [=](const QString &filter, const QString &suggested) {
        return chooser(
            QFileDialog::AcceptSave, { filter }, filter.section('.', -1).chopped(1), suggested);
    };
    prompts.chooseDrawingFile = [parent](const QString &suggested) {
        // One page as long as the instrument, the same on A4 sheets to print at home, or SVG for
        // a drawing program; the extension follows the kind chosen.
        const QStringList filters { Dialogs::tr("Чертёж PDF, одна страница (*.pdf)"),
            Dialogs::tr("Чертёж PDF, листы A4 (*.pdf)"), Dialogs::tr("Чертёж SVG (*.svg)") };
        QFileDialog dialog(parent);
        dialog.setNameFilters(filters);
        dialog.setDefaultSuffix("pdf");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The sheets get a name of their own, so that they never overwrite the one-page file.
        const QString base = QFileInfo(suggested).completeBaseName();
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, filters, base](const QString &filter) {
                const bool svg = filter == filters[2], sheets = filter == filters[1];
                dialog.setDefaultSuffix(svg ? "svg" : "pdf");
                dialog.selectFile(base
                    + (sheets     ? Dialogs::tr("-листы.pdf")
                            : svg ? ".svg"
                                  : ".pdf"));
            });
        dialog.selectFile(suggested);
        const QString chosen = runInLastFolder(dialog);
        return DrawingChoice { chosen, dialog.selectedNameFilter() == filters[1] };
    };
    prompts.preparePrinter = [parent](QPrinter &printer, const QString &suggestedFile) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(Dialogs::tr("Печать чертежа"));
        // Printing to a file proposes the instrument's folder. Qt's own dialog proposes the
        // working folder or the home folder, and has no setter for the proposal that leaves a
        // printer chosen (setOutputFileName would choose the file), so its file field is set.
        if (QLineEdit *file = dialog.findChild<QLineEdit *>("filename");
            file && !suggestedFile.isEmpty())
            file->setText(suggestedFile);
        return dialog.exec() == QDialog::Accepted;
    };
    prompts.askToSave = [parent, title] {
        QMessageBox box(QMessageBox::Question, title, Dialogs::tr("Сохранить изменения?"),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Save);
        // The buttons say what they do: Qt's own Russian for Discard is «Отклонить».
        box.button(QMessageBox::Save)->setText(Dialogs::tr("Сохранить"));
        box.button(QMessageBox::Discard)->setText(Dialogs::tr("Не сохранять"));
        box.button(QMessageBox::Cancel)->setText(Dialogs::tr("Отмена"));
        box.button(QMessageBox::Discard)->setObjectName("dontSave");
        return QMessageBox::StandardButton(box.exec());
    };
    prompts.confirm = [parent, title](const QString &question, const QString &yes) {
        QMessageBox box(QMessageBox::Question, title, question, QMessageBox::NoButton, parent);
        QPushButton *accept = box.addButton(yes, QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(accept);
        box.exec();
        return box.clickedButton() == accept;
    };
    return prompts;
}

} // namespace ovrin
