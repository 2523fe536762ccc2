// The work area of the program's windows (see zcworkarea.h).
#include "zcworkarea.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ZCWorkArea {

namespace {

QMargins FrameOf(const QWidget* w)
{
    const QRect frame = w->frameGeometry();
    const QRect client = w->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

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
    const QRect client = window->geometry();
    const QRect frame = client.marginsAdded(margins);
    const QPoint at = PlaceInside(frame, area);
    if (at == frame.topLeft())
        return;
    // The client's place, which means the same before and after the manager frames the window.
    window->setGeometry(QRect(at + QPoint(margins.left(), margins.top()), client.size()));
}

}  // namespace ZCWorkArea
