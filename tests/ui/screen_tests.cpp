// The "Строй" window on screens of three common sizes, side by side: wherever the main window
// stands, it opens wholly on the main window's screen and never over its menu bar; a place
// saved off every screen is not reused; it can be made narrow; Escape closes it.
#include "tests/support/window.h"
#include "ui/TuningWindow.h"
#include "ui/widgets.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

using namespace ovrin;
using namespace ovrin::testing;

class ScreenTests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setUpApplication();
        QCOMPARE(QGuiApplication::screens().size(), 3); // the platform's screens.json
    }

    void opensOnTheScreenClearOfTheMenuBar()
    {
        for (QScreen *screen : QGuiApplication::screens()) {
            const QRect area = screen->availableGeometry();
            for (const char *where : { "centred", "top left", "top right" }) {
                const QString place = screen->name() + ", " + where;
                QSettings().remove("tuningWindow/place");
                Window w;
                QRect frame = w.form->frameGeometry();
                frame.moveCenter(area.center());
                if (QByteArray(where) == "top left")
                    frame.moveTopLeft(area.topLeft());
                else if (QByteArray(where) == "top right")
                    frame.moveTopRight(area.topRight());
                w.form->move(frame.topLeft());
                QCOMPARE(w.form->screen(), screen);
                TuningWindow *scale = open(w);
                QVERIFY2(scale, qPrintable(place));
                const QRect tool = scale->frameGeometry();
                QVERIFY2(area.contains(tool),
                    qPrintable(place + ": " + rectText(tool) + " on " + rectText(area)));
                QVERIFY2(!tool.intersects(menuBar(w)), qPrintable(place));
                // Beside the main window where there is room for it.
                if (frame.right() + 8 + tool.width() <= area.right())
                    QVERIFY2(tool.left() > frame.right(), qPrintable(place));
                scale->close();
            }
        }
    }

    void aPlaceOffEveryScreenIsNotReused()
    {
        QSettings().setValue("tuningWindow/place", QRect(9000, 200, 700, 500));
        Window w;
        TuningWindow *scale = open(w);
        QVERIFY(scale);
        QVERIFY(w.form->screen()->availableGeometry().contains(scale->frameGeometry()));
        // A place the user chose on a screen is kept.
        const QRect chosen(1400 + 50, 400, 700, 500);
        scale->setGeometry(chosen);
        scale->close();
        Window again;
        TuningWindow *reopened = open(again);
        QCOMPARE(reopened->geometry(), chosen);
    }

    void narrowAndClosedByEscape()
    {
        Window w;
        TuningWindow *scale = open(w);
        QVERIFY(scale);
        QVERIFY2(scale->minimumSizeHint().width() <= 660,
            qPrintable(QString::number(scale->minimumSizeHint().width())));
        QTest::keyClick(scale, Qt::Key_Escape);
        QVERIFY(!scale->isVisible());
    }

    // Docked on the right or below, the described area keeps its place, size and pixels, the
    // window grows by the docked window with no gap between them, and floating again it is as
    // it was; the place is kept for the next run.
    void dockedBesideOrBelow()
    {
        for (const char *where : { "Справа в главном окне", "Снизу в главном окне" }) {
            QSettings().remove("tuningWindow");
            QSettings().remove("workspace");
            Window w;
            QWidget *central = w.form->centralWidget();
            const QRect area = central->geometry();
            const QSize plain = w.form->size();
            TuningWindow *scale = open(w);
            QVERIFY(scale && scale->isFloating());
            // The focus is in the "Строй" window, floating or docked.
            const QImage pixels = central->grab().toImage();
            placeAction(w, where)->trigger();
            QTRY_VERIFY2(!scale->isFloating() && scale->isVisible(), where);
            const bool right = QByteArray(where).startsWith("Справа");
            QCOMPARE(
                scale->place(), right ? TuningWindow::Place::Right : TuningWindow::Place::Below);
            QTRY_VERIFY(w.form->size() != plain);
            QCOMPARE(central->geometry(), area);
            QCOMPARE(central->grab().toImage(), pixels);
            const QRect dock = scale->geometry();
            if (right) {
                QCOMPARE(w.form->height(), plain.height());
                QVERIFY2(dock.left() > area.right() && dock.left() - area.right() <= 8,
                    qPrintable(rectText(dock) + " beside " + rectText(area)));
            } else {
                QCOMPARE(w.form->width(), plain.width());
                QVERIFY2(dock.top() > area.bottom() && dock.top() - area.bottom() <= 8,
                    qPrintable(rectText(dock) + " below " + rectText(area)));
                QVERIFY2(dock.bottom() + 1 >= w.form->height() - 8, qPrintable(rectText(dock)));
            }
            // Eight rows of the table in view, with the fit and the bench below them.
            auto *table = scale->findChild<QTableView *>("table");
            QVERIFY2(
                table->viewport()->height() >= 8 * table->verticalHeader()->defaultSectionSize(),
                qPrintable(QString::number(table->viewport()->height())));
            scale->close();
            QTRY_COMPARE(w.form->size(), plain);
            Window again;
            TuningWindow *reopened = open(again);
            QVERIFY(reopened && !reopened->isFloating());
            placeAction(again, "Отдельным окном")->trigger();
            QTRY_VERIFY(reopened->isFloating());
            QTRY_COMPARE(again.form->size(), plain);
            QCOMPARE(again.form->centralWidget()->geometry(), area);
        }
        QSettings().remove("tuningWindow");
    }

    // With the reports shown the table keeps its eight rows on the smallest screen: the reports
    // scroll inside the window, which stays wholly on the screen.
    void theReportsScroll()
    {
        QSettings().remove("tuningWindow");
        Window w;
        const QRect laptop = QGuiApplication::screens().front()->availableGeometry();
        w.form->move(laptop.topLeft() + QPoint(100, 100));
        TuningWindow *scale = open(w);
        QVERIFY(scale);
        QTest::mouseClick(scale->findChild<QPushButton *>("showSensitivity"), Qt::LeftButton);
        QTest::qWait(50);
        auto *table = scale->findChild<QTableView *>("table");
        QVERIFY2(table->viewport()->height() >= 8 * table->verticalHeader()->defaultSectionSize(),
            qPrintable(QString::number(table->viewport()->height())));
        QVERIFY2(
            laptop.contains(scale->frameGeometry()), qPrintable(rectText(scale->frameGeometry())));
    }

    // The place itself, for a main window on each side of a screen with room or without.
    void toolWindowPlaceTable()
    {
        const QRect screen(0, 0, 1600, 1000);
        const QSize tool(700, 600);
        const struct
        {
            const char *name;
            QRect main;
            QRect expected;
        } cases[] = {
            { "room on the right", { 0, 0, 860, 600 }, { 868, 0, 700, 600 } },
            { "room on the left", { 740, 100, 860, 600 }, { 32, 100, 700, 600 } },
            { "no room: over the plot, below the menu bar", { 300, 200, 1060, 600 },
                { 660, 250, 700, 600 } },
            { "low on the screen: the window rises to fit", { 300, 900, 1060, 600 },
                { 660, 0, 700, 600 } },
        };
        for (const auto &c : cases) {
            const QRect bar(c.main.left(), c.main.top() + 20, c.main.width(), 22);
            const QRect place = toolWindowPlace(tool, c.main, bar, screen);
            QVERIFY2(place == c.expected, qPrintable(QString(c.name) + ": " + rectText(place)));
            QVERIFY2(screen.contains(place) && !place.intersects(bar), c.name);
        }
    }

private:
    static TuningWindow *open(Window &w)
    {
        menuAction(*w.form, "Модель", "Строй")->trigger();
        auto *scale = w.form->findChild<TuningWindow *>("TuningWindow");
        if (scale)
            QApplication::setActiveWindow(scale);
        return scale;
    }
    static QAction *placeAction(Window &w, const QString &text)
    {
        for (QAction *top : w.form->menuBar()->actions())
            if (top->text().remove('&') == "Модель")
                for (QAction *action : top->menu()->actions())
                    if (action->menu() && action->text() == "Окно «Строй»")
                        for (QAction *place : action->menu()->actions())
                            if (place->text() == text)
                                return place;
        return nullptr;
    }
    static QRect menuBar(Window &w)
    {
        QWidget *bar = w.form->menuWidget();
        return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    }
    static QString rectText(const QRect &r)
    {
        return QString("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
};

QTEST_MAIN(ScreenTests)
#include "screen_tests.moc"
