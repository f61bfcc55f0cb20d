#include "ui/workspace.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace ovrin {

namespace {

// The docked tool window's extent across the main window, kept between runs.
const char *rightWidthKey = "workspace/rightWidth";
const char *belowHeightKey = "workspace/belowHeight";

} // namespace

Workspace::Workspace(QMainWindow &window)
    : QObject(&window)
    , m_window(window)
    , m_plain(window.size())
{
    m_window.installEventFilter(this);
}

void Workspace::follow(QDockWidget *dock)
{
    m_dock = dock;
    connect(dock, &QDockWidget::topLevelChanged, this, &Workspace::fit);
    connect(dock, &QDockWidget::dockLocationChanged, this, &Workspace::fit);
    connect(dock, &QDockWidget::visibilityChanged, this, &Workspace::fit);
    fit();
}

Workspace::Docked Workspace::docked() const
{
    if (!m_dock || m_dock->isFloating() || m_dock->isHidden())
        return Docked::No;
    return m_window.dockWidgetArea(m_dock) == Qt::BottomDockWidgetArea ? Docked::Below
                                                                       : Docked::Right;
}

QSize Workspace::plainSize() const
{
    QSize size = m_plain;
    const auto *bar = m_window.findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (bar && !bar->isHidden())
        size.rheight() += bar->sizeHint().height();
    return size;
}

void Workspace::fit()
{
    const QSize plain = plainSize();
    const Docked now = docked();
    const bool anew = now != m_fitted;
    m_fitted = now;
    if (now == Docked::No) {
        m_window.setFixedSize(plain);
        return;
    }
    const QSize least = m_dock->minimumSizeHint();
    const QRect screen = m_window.screen()->availableGeometry();
    const QSize frame = m_window.frameGeometry().size() - m_window.size();
    QSettings settings;
    QSize size;
    if (now == Docked::Right) {
        const int width
            = anew ? settings.value(rightWidthKey, 640).toInt() : m_window.width() - plain.width();
        m_window.setMinimumSize(plain.width() + least.width(), plain.height());
        m_window.setMaximumSize(QWIDGETSIZE_MAX, plain.height());
        size = QSize(std::min(plain.width() + std::max(width, least.width()),
                         screen.width() - frame.width()),
            plain.height());
    } else {
        const int height = anew ? settings.value(belowHeightKey, 360).toInt()
                                : m_window.height() - plain.height();
        m_window.setMinimumSize(plain.width(), plain.height() + least.height());
        m_window.setMaximumSize(plain.width(), QWIDGETSIZE_MAX);
        size = QSize(plain.width(),
            std::min(plain.height() + std::max(height, least.height()),
                screen.height() - frame.height()));
    }
    m_window.resize(size);
    giveRoomToDock();
    keepOnScreen();
    // A window made resizable is framed anew by the window manager, with no event to say so
    // (openbox adds a grip below it): its place is checked again once that is done.
    if (anew)
        QTimer::singleShot(250, this, [this] {
            if (docked() != Docked::No)
                keepOnScreen();
        });
}

void Workspace::keepOnScreen()
{
    // A window grown past the screen's edge moves back onto it, smaller if it must be. The
    // frame is measured again: a window manager may give a resizable window a thicker one.
    const QRect screen = m_window.screen()->availableGeometry();
    QRect frame = m_window.frameGeometry();
    const QSize excess(
        std::max(0, frame.width() - screen.width()), std::max(0, frame.height() - screen.height()));
    if (!excess.isNull()) {
        m_window.resize(m_window.size() - excess);
        frame.setSize(frame.size() - excess);
    }
    QRect placed = frame;
    placed.moveRight(std::min(placed.right(), screen.right()));
    placed.moveBottom(std::min(placed.bottom(), screen.bottom()));
    placed.moveLeft(std::max(placed.left(), screen.left()));
    placed.moveTop(std::max(placed.top(), screen.top()));
    if (placed.topLeft() != frame.topLeft())
        m_window.move(placed.topLeft());
}

void Workspace::giveRoomToDock()
{
    // The room beyond the described area is the dock's, never a gap beside a fixed area. A
    // window manager resizes the window later than asked: again when the size comes.
    const QSize plain = plainSize();
    if (m_fitted == Docked::Right)
        m_window.resizeDocks({ m_dock }, { m_window.width() - plain.width() }, Qt::Horizontal);
    else if (m_fitted == Docked::Below)
        m_window.resizeDocks({ m_dock }, { m_window.height() - plain.height() }, Qt::Vertical);
}

bool Workspace::eventFilter(QObject *watched, QEvent *event)
{
    // The user's width or height of the docked window, kept for the next docking.
    if (watched == &m_window && event->type() == QEvent::Resize && m_fitted == docked()) {
        giveRoomToDock();
        if (m_fitted != Docked::No)
            keepOnScreen();
        const QSize plain = plainSize();
        if (m_fitted == Docked::Right)
            QSettings().setValue(rightWidthKey, m_window.width() - plain.width());
        else if (m_fitted == Docked::Below)
            QSettings().setValue(belowHeightKey, m_window.height() - plain.height());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ovrin
