// Draws the README's picture of the program at work: the main window with a reference curve
// and its "Файл" menu open, and the "Строй" window beside it; with --english, in English. Run from
// the repository root (where ./Ovrin.ini is) by scripts/screenshot, on the offscreen platform: each
// window is drawn by Qt itself, without a window manager's frame.
#include "ui/TuningWindow.h"
#include "ui/Unit1.h"
#include "ui/language.h"
#include "ui/look.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include <cstdio>
#include <cstring>

using namespace ovrin;

namespace {

// The window's text of a Russian source, in the language chosen.
QString windowText(const char *source)
{
    return QCoreApplication::translate("ovrin::TForm1", source).remove('&');
}

QAction *menuAction(QMenu *menu, const char *source)
{
    for (QAction *action : menu->actions())
        if (action->text() == windowText(source))
            return action;
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool english = argc == 3 && std::strcmp(argv[1], "--english") == 0;
    if (argc != 2 && !english) {
        std::fprintf(stderr, "usage: ovrin-shots [--english] OUTPUT.png\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName("OvrinShots"); // never the user's remembered places
    applyProgramLook();
    if (english)
        setLanguage(Language::English);
    TForm1 form;
    form.show();
    const auto topMenu = [&](const char *title) -> QMenu * {
        for (QAction *top : form.menuBar()->actions())
            if (top->text().remove('&') == windowText(title))
                return top->menu();
        return nullptr;
    };
    QMenu *file = topMenu("&Файл"), *view = topMenu("&Вид"), *model = topMenu("&Модель");
    // The instrument as designed before two holes were closed: the reference curve.
    menuAction(view, "Запомнить как эталон")->trigger();
    for (const char *box : { "CheckBox20", "CheckBox21" })
        QTest::mouseClick(form.findChild<QCheckBox *>(box), Qt::LeftButton);
    menuAction(model, "Строй")->trigger();
    QTest::qWait(100);
    TuningWindow *scale = form.findChild<TuningWindow *>();
    if (!scale)
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = qobject_cast<TuningWindow *>(top))
                scale = found;

    // At its full height: the offscreen screen is smaller than a desk's, which would shorten it.
    if (scale)
        scale->resize(scale->width(), 34 * (scale->fontMetrics().height() + 6));
    QTest::qWait(50);

    // The "Файл" menu as it drops from its title.
    const QRect title = form.menuBar()->actionGeometry(file->menuAction());
    const QPoint at = form.menuBar()->mapTo(&form, title.bottomLeft());
    file->popup(form.mapToGlobal(at));
    QTest::qWait(100);

    const QImage main = form.grab().toImage();
    const QImage menu = file->grab().toImage();
    const QImage table = scale ? scale->grab().toImage() : QImage();
    file->hide();
    constexpr int gap = 12;
    QImage picture(main.width() + (scale ? gap + table.width() : 0),
        std::max(main.height(), table.height()), QImage::Format_RGB32);
    picture.fill(QColor(96, 96, 96));
    QPainter painter(&picture);
    painter.drawImage(0, 0, main);
    painter.drawImage(at, menu);
    if (scale)
        painter.drawImage(main.width() + gap, 0, table);
    painter.end();
    return picture.save(QString::fromLocal8Bit(argv[argc - 1])) ? 0 : 1;
}
