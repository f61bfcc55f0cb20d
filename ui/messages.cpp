#include "ui/messages.h"

#include "project/profile.h"

namespace ovrin {

namespace {

QString fileErrorText(const FileError &e)
{
    QString text;
    switch (e.operation()) {
    case FileOperation::Open:
        text = "Не удалось открыть файл ";
        break;
    case FileOperation::Read:
        text = "Не удалось прочитать файл ";
        break;
    case FileOperation::Write:
        text = "Не удалось записать файл ";
        break;
    }
    text += QString::fromStdString(e.path()) + ": ";
    switch (e.problem()) {
    case FileProblem::System:
        return text + QString::fromStdString(e.systemText());
    case FileProblem::NotRegularFile:
        return text + "это не обычный файл";
    case FileProblem::TooLarge:
        return text + QString("файл больше %1 МБ").arg(maxFileSize / (1024 * 1024));
    case FileProblem::ValueTooLong:
        break;
    }
    return text
        + QString("текст поля %1 слишком длинный, файл не вернул бы его целиком")
              .arg(QString::fromStdString(e.detail()));
}

} // namespace

QString errorText(const std::exception &error)
{
    if (const auto *file = dynamic_cast<const FileError *>(&error))
        return fileErrorText(*file) + ".";
    return QString::fromStdString(error.what()) + ".";
}

} // namespace ovrin
