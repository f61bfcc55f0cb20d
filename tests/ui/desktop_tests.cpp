// The "Строй" window under a real window manager (openbox on a virtual X server, one screen
// size per run: tests/ui/desktop_check): wherever the main window stands, floating it opens
// wholly on the screen, with the window manager's frames counted, and clear of the main
// window's title and menu bar; Escape closes it. Docked, the main window stays on the screen.
#include "tests/support/window.h"
#include "ui/TuningWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace ovrin;
using namespace ovrin::testing;

class DesktopTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setUpApplication(); }

    void floatingClearOfTheTitleAndMenuBar()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        for (const char *where : { "centred", "top left", "bottom right" }) {
            const QString place = QString("%1, %2").arg(rectText(area), where);
            QSettings().remove("tuningWindow");
            Window w;
            w.form->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
            QRect frame = w.form->frameGeometry();
            frame.moveCenter(area.center());
            if (QByteArray(where) == "top left")
                frame.moveTopLeft(area.topLeft());
            else if (QByteArray(where) == "bottom right")
                frame.moveBottomRight(area.bottomRight());
            w.form->move(frame.topLeft());
            QTRY_VERIFY(w.form->frameGeometry().topLeft() == frame.topLeft());
            TuningWindow *scale = openScale(w);
            QVERIFY2(scale, qPrintable(place));
            QVERIFY(QTest::qWaitForWindowExposed(scale));
            QTest::qWait(200); // the window manager's frame, and its own placement
            const QRect tool = scale->frameGeometry();
            QVERIFY2(area.contains(tool),
                qPrintable(place + ": " + rectText(tool) + " on " + rectText(area)));
            const QRect main = w.form->frameGeometry();
            const QWidget *bar = w.form->menuWidget();
            const QRect titleAndMenu(main.topLeft(),
                QPoint(main.right(), bar->mapToGlobal(QPoint(0, bar->height() - 1)).y()));
            QVERIFY2(!tool.intersects(titleAndMenu),
                qPrintable(place + ": " + rectText(tool) + " over " + rectText(titleAndMenu)));
            QTest::keyClick(scale, Qt::Key_Escape);
            QTRY_VERIFY(!scale->isVisible());
        }
    }

    void dockedOnTheScreen()
    {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        for (const char *place : { "right", "below" }) {
            QSettings().setValue("tuningWindow/dock", place);
            Window w;
            w.form->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
            TuningWindow *scale = openScale(w);
            QVERIFY(scale && !scale->isFloating());
            QTest::qWait(500);
            QVERIFY2(area.contains(w.form->frameGeometry()),
                qPrintable(QString(place) + ": " + rectText(w.form->frameGeometry()) + " on "
                    + rectText(area)));
            scale->close();
        }
        QSettings().remove("tuningWindow");
    }

private:
    static QString rectText(const QRect &r)
    {
        return QString("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
};

QTEST_MAIN(DesktopTests)
#include "desktop_tests.moc"
