#pragma once
// "Недавние файлы": the document's recent files as a menu, newest first.
class QMenu;

namespace ovrin {

class InstrumentDocument;

// Fills `menu` with the document's recent files and keeps it up to date; choosing one opens
// it. The menu keeps its actions for its lifetime, shown or hidden: an action must not be
// deleted while its own trigger runs.
void bindRecentFilesMenu(QMenu *menu, InstrumentDocument &document);

} // namespace ovrin
