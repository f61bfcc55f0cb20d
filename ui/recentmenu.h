#pragma once
// The "Файл" menu's lists: "Недавние файлы", the document's recent files, newest first; and
// "Примеры", the instruments that come with the program.
#include <QString>

class QMenu;

namespace ovrin {

class InstrumentDocument;

// Fills `menu` with the document's recent files and keeps it up to date; choosing one opens
// it. The menu keeps its actions for its lifetime, shown or hidden: an action must not be
// deleted while its own trigger runs.
void bindRecentFilesMenu(QMenu *menu, InstrumentDocument &document);

// "Примеры": the instruments to start from, each opened as a copy with no file of its own.
void bindExamplesMenu(QMenu *menu, InstrumentDocument &document);
// Where they are: installed beside the program, or in the source tree; empty when nowhere.
QString exampleFolder();

} // namespace ovrin
