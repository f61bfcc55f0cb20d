/*
 * Fills two menus with files for an InstrumentDocument to open. The recent list is a fixed set of
 * actions, made once and rewritten whenever the document signals a change; the examples are listed
 * once, when their menu is bound, and later only their titles change. In both menus an action's
 * data holds the path.
 */
#include "ui/recentmenu.h"

#include "ui/document.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>

#include <utility>

namespace ovrin {

void bindRecentFilesMenu(QMenu *menu, InstrumentDocument &document)
{
    // The actions start without a path: the slot reads data() when triggered, so one connection
    // serves whichever file the action shows at that moment.
    for (int i = 0; i < InstrumentDocument::maxRecentFiles; ++i) {
        QAction *action = menu->addAction(QString());
        QObject::connect(action, &QAction::triggered, &document,
            [&document, action] { document.openRecent(action->data().toString()); });
    }
    auto update = [menu, &document] {
        const QStringList files = document.recentFiles();
        const QList<QAction *> actions = menu->actions();
        // An action's position in the menu is its index in the list, so this menu must hold no
        // other actions. With 3 recent files, actions 0 to 2 show and any further ones are hidden;
        // value(i) past the end gives an empty string.
        for (int i = 0; i < actions.size(); ++i) {
            actions[i]->setVisible(i < files.size());
            actions[i]->setText(files.value(i));
            actions[i]->setData(files.value(i));
        }
        menu->setEnabled(!files.isEmpty());
    };
    // `menu` as context ends the connection together with the menu that the lambda points to. The
    // direct call after it fills the menu before any signal has come.
    QObject::connect(&document, &InstrumentDocument::recentFilesChanged, menu, update);
    update();
}

QString exampleFolder()
{
    // Installed beside the program (share/ovrin/examples), else the source tree's when run
    // from a build.
    const QString installed
        = QDir(QCoreApplication::applicationDirPath()).filePath("../share/ovrin/examples");
    // The first folder that exists wins; canonicalPath() then resolves the `..` and any symbolic
    // links.
    for (const QString &folder : { installed, QStringLiteral(OVRIN_EXAMPLES_DIR) })
        if (QFileInfo(folder).isDir())
            return QDir(folder).canonicalPath();
    return QString();
}

QString exampleTitle(const QString &fileName)
{
    // The table holds Russian sources only marked for translation. They are translated at each
    // call, so a call after a language change gives the new title.
    static const std::pair<const char *, const char *> titles[] = {
        { "chalumeau-f.ini",
            QT_TRANSLATE_NOOP("ovrin::TForm1",
                "Шалюмо в фа: цилиндр 14 мм, семь отверстий, среднетоновый строй") },
        { "folk-clarinet-d.ini",
            QT_TRANSLATE_NOOP(
                "ovrin::TForm1", "Народный кларнет в ре: цилиндр 12 мм, шесть отверстий") },
        { "shawm-g.ini",
            QT_TRANSLATE_NOOP(
                "ovrin::TForm1", "Шалмей в соль: конус 4–24 мм, двойная трость, Веркмейстер III") },
        { "duduk-a.ini",
            QT_TRANSLATE_NOOP(
                "ovrin::TForm1", "Дудук в ля: цилиндр 12 мм, двойная трость, чистый строй") },
    };
    for (const auto &[file, title] : titles)
        if (fileName == QLatin1String(file))
            return QCoreApplication::translate("ovrin::TForm1", title);
    // A file without an entry above goes by its file name.
    return fileName;
}

namespace {

// The examples' titles follow the language.
class ExampleTitles : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The title is made again from the path in data(), since the text shown is already a
        // translation. The cast relies on this filter being installed on a QMenu only.
        if (event->type() == QEvent::LanguageChange)
            for (QAction *action : static_cast<QMenu *>(watched)->actions())
                action->setText(exampleTitle(QFileInfo(action->data().toString()).fileName()));
        return false;
    }
};

} // namespace

void bindExamplesMenu(QMenu *menu, InstrumentDocument &document)
{
    // The menu is the filter's parent, so it deletes the filter with itself.
    menu->installEventFilter(new ExampleTitles(menu));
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
