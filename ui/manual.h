#pragma once
// "Справка → Руководство": the manual in the language chosen, a page of the program's resources
// shown in a QTextBrowser.
class QDialog;
class QWidget;

namespace ovrin {

// A dialog over `parent` (not yet shown) with the manual.
QDialog *manualDialog(QWidget *parent);

} // namespace ovrin
