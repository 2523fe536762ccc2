// The work area of the program's windows (see zcworkarea.h).
#include "zcworkarea.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ZCWorkArea {

namespace {

QMargins FrameOf(const QWidget* w)
{
    // A window not made yet has no frame; Qt then reports a frame one pixel narrower and shorter
    // than the window, which would pass for a frame of its own and hide the one it will get.
    if (!w->testAttribute(Qt::WA_WState_Created))
        return QMargins();
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

// Puts the window's frame (of these margins) at the corner, moved in as far as the area needs to
// hold all of it; by the client's place, which means the same before and after the manager frames
// the window.
void PlaceFrameInside(QWidget* window, const QMargins& margins, const QPoint& corner, const QRect& area)
{
    const QRect client = window->geometry();
    const QPoint at = PlaceInside(QRect(corner, client.size().grownBy(margins)), area);
    const QRect wanted(at + QPoint(margins.left(), margins.top()), client.size());
    if (wanted != client)
        window->setGeometry(wanted);
}

// Waits, on the window's native window, for the window manager's frame: the first time the window
// is exposed, moved or resized with a frame of its own, its frame is put where the program put it,
// counted with the frame it has now, and the watch ends. A window never framed (no window manager)
// keeps the watch until it goes.
class ZCFrameWatch : public QObject
{
public:
    ZCFrameWatch(QWidget* window, const QPoint& corner, const QRect& area)
        : QObject(window->windowHandle()),
          m_pWindow(window),
          m_Corner(corner),
          m_Area(area)
    {
        parent()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == parent() && (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) &&
            m_pWindow && !FrameOf(m_pWindow).isNull())
        {
            // Later, when the window's own handling of the event has given it its frame's place.
            QTimer::singleShot(0, m_pWindow.data(), [window = m_pWindow, corner = m_Corner, area = m_Area] {
                if (window && !window->isFullScreen() && !window->isMaximized())
                    PlaceFrameInside(window, FrameOf(window), corner, area);
            });
            parent()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_pWindow;
    QPoint m_Corner;
    QRect m_Area;
};

}  // namespace

QRect At(const QPoint& point)
{
    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect Of(const QWidget* window)
{
    if (!window)
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }
    return At(window->frameGeometry().center());
}

QMargins FrameMargins(const QWidget* window)
{
    const QMargins own = FrameOf(window);
    if (!own.isNull() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets())
    {
        if (other == window || !other->isVisible() || other->isFullScreen() ||
            other->windowFlags().testFlag(Qt::FramelessWindowHint) || other->windowType() != Qt::Window)
            continue;
        const QMargins theirs = FrameOf(other);
        if (!theirs.isNull())
            return theirs;
    }
    return own;
}

QPoint PlaceInside(const QRect& frame, const QRect& area)
{
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

void KeepInside(QWidget* window, const QRect& area)
{
    if (!window || !area.isValid() || window->isFullScreen() || window->isMaximized())
        return;
    const QMargins margins = FrameMargins(window);
    PlaceFrameInside(window, margins, window->geometry().topLeft() - QPoint(margins.left(), margins.top()), area);
}

void KeepInsideOnceFramed(QWidget* window, const QRect& area)
{
    KeepInside(window, area);
    if (!window || !area.isValid() || !window->isVisible() || !window->windowHandle() || !FrameOf(window).isNull() ||
        window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return;
    // Where the frame's corner was meant to be, as counted now.
    const QMargins margins = FrameMargins(window);
    new ZCFrameWatch(window, window->geometry().topLeft() - QPoint(margins.left(), margins.top()), area);
}

}  // namespace ZCWorkArea
