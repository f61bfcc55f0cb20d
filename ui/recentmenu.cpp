#include "ui/recentmenu.h"

#include "ui/document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

#include <utility>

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

QString exampleFolder()
{
    // Installed beside the program (share/ovrin/examples), else the source tree's when run
    // from a build.
    const QString installed
        = QDir(QCoreApplication::applicationDirPath()).filePath("../share/ovrin/examples");
    for (const QString &folder : { installed, QStringLiteral(OVRIN_EXAMPLES_DIR) })
        if (QFileInfo(folder).isDir())
            return QDir(folder).canonicalPath();
    return QString();
}

QString exampleTitle(const QString &fileName)
{
    static const std::pair<const char *, const char *> titles[] = {
        { "chalumeau-f.ini", "Шалюмо in F: цилиндр 14 мм, семь отверстий, среднетоновый строй" },
        { "folk-clarinet-d.ini", "Народный кларнет in D: цилиндр 12 мм, шесть отверстий" },
        { "shawm-g.ini", "Шалмей in G: конус 4–24 мм, двойная трость, Веркмейстер III" },
        { "duduk-a.ini", "Дудук in A: цилиндр 12 мм, двойная трость, чистый строй" },
    };
    for (const auto &[file, title] : titles)
        if (fileName == QLatin1String(file))
            return QString::fromUtf8(title);
    return fileName;
}

void bindExamplesMenu(QMenu *menu, InstrumentDocument &document)
{
    const QDir folder(exampleFolder());
    const QStringList files
        = folder.path().isEmpty() ? QStringList() : folder.entryList({ "*.ini" }, QDir::Files);
    for (const QString &file : files) {
        const QString path = folder.filePath(file);
        QAction *action = menu->addAction(exampleTitle(file));
        action->setData(path);
        QObject::connect(action, &QAction::triggered, &document,
            [&document, path] { document.openExample(path); });
    }
    menu->setEnabled(!files.isEmpty());
}

} // namespace ovrin
