#include "ui/prompts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

namespace ovrin {

Prompts dialogPrompts(QWidget *parent, const QString &title)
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
        QSettings settings;
        dialog.setDirectory(
            settings
                .value("lastFolder",
                    QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                .toString());
        if (!suggested.isEmpty())
            dialog.selectFile(suggested);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        const QString chosen = dialog.selectedFiles().value(0);
        settings.setValue("lastFolder", QFileInfo(chosen).absolutePath());
        return chosen;
    };
    const QStringList instruments { "Файлы *.txt (*.txt)", "Все файлы (*)" };
    prompts.chooseOpenFile = [=] { return chooser(QFileDialog::AcceptOpen, instruments, "txt"); };
    prompts.chooseSaveFile = [=] { return chooser(QFileDialog::AcceptSave, instruments, "txt"); };
    prompts.chooseReferenceFile = [=] {
        return chooser(QFileDialog::AcceptOpen, { "Кривые *.csv (*.csv)", "Все файлы (*)" }, "csv");
    };
    prompts.chooseExportFile = [=](const QString &filter, const QString &suggested) {
        return chooser(
            QFileDialog::AcceptSave, { filter }, filter.section('.', -1).chopped(1), suggested);
    };
    prompts.askToSave = [parent, title] {
        return QMessageBox::question(parent, title, "Сохранить изменения?",
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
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
