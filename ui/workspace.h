#pragma once
// The main window's size. The described area keeps its size and pixels; the window grows by
// what stands beside it: the status bar while a field is misread, and a tool window docked on
// its right (the window then as tall as before, wider at will) or below it (as wide as
// before, taller at will). A docked tool window's width or height is kept between runs.
#include <QObject>
#include <QPointer>
#include <QSize>

class QDockWidget;
class QMainWindow;

namespace ovrin {

class Workspace : public QObject
{
    Q_OBJECT
public:
    // For `window` laid out as described: its size now is the plain one.
    explicit Workspace(QMainWindow &window);
    // The window follows the dock's docking, undocking, showing and hiding.
    void follow(QDockWidget *dock);
    // The size again, after the status bar or a dock was shown or hidden.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Docked { No, Right, Below };
    Docked docked() const;
    QSize plainSize() const; // with the status bar while it is shown
    void giveRoomToDock();
    void keepOnScreen();

    QMainWindow &m_window;
    QSize m_plain;
    QPointer<QDockWidget> m_dock;
    Docked m_fitted = Docked::No; // as the size was last fitted
};

} // namespace ovrin
