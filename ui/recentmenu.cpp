#include "ui/recentmenu.h"

#include "ui/document.h"

#include <QMenu>

namespace ovrin {

void bindRecentFilesMenu(QMenu *menu, InstrumentDocument &document)
{
    for (int i = 0; i < InstrumentDocument::maxRecentFiles; ++i) {
        QAction *action = menu->addAction(QString());
        QObject::connect(action, &QAction::triggered, &document,
            [&document, action] { document.openRecent(action->data().toString()); });
    }
    auto update = [menu, &document] {
        const QStringList files = document.recentFiles();
        const QList<QAction *> actions = menu->actions();
        for (int i = 0; i < actions.size(); ++i) {
            actions[i]->setVisible(i < files.size());
            actions[i]->setText(files.value(i));
            actions[i]->setData(files.value(i));
        }
        menu->setEnabled(!files.isEmpty());
    };
    QObject::connect(&document, &InstrumentDocument::recentFilesChanged, menu, update);
    update();
}

} // namespace ovrin
