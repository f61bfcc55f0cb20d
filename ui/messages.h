#pragma once
// The texts of the window's error boxes.
#include <QString>

#include <exception>

namespace ovrin {

// The message of an error as the error box shows it, with its full stop: a file's failure in
// Russian ("Не удалось прочитать файл …: …"), a fault with its run-time text.
QString errorText(const std::exception &error);

} // namespace ovrin
