// Where the program's own windows (a detached tab's, a plug-in's) go on the screen: the work area
// of the screen a window stands on, the frame the window manager puts around a window, and the
// place at which the whole window, frame and all, lies inside the work area.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace ZCWorkArea {

// The work area (the screen less its panels) of the screen that holds the window's middle, else
// of the primary screen.
QRect Of(const QWidget* window);
// The work area of the screen that holds the point, else of the primary screen.
QRect At(const QPoint& point);

// The frame around the window: its own once the window manager has framed it; before that, the
// frame of another framed window of the program, as the manager frames the program's windows
// alike; none when no window is framed.
QMargins FrameMargins(const QWidget* window);

// The top-left corner at which a frame of the given size lies inside the area, as near to `at` as
// it can; a frame larger than the area keeps to the area's top-left corner.
QPoint PlaceInside(const QRect& frame, const QRect& area);

// Moves the top-level window so that all of it, its frame included, lies inside the area (as near
// to where it stands as it can). Nothing for an invalid area or a full-screen window.
void KeepInside(QWidget* window, const QRect& area);
// KeepInside now and, for a shown window that the window manager has not framed yet, once more as
// soon as it has: placed before its frame is known, the window was counted without it (or with
// another window's), and the frame it gets may reach past the area's edge by a border or a title bar.
void KeepInsideOnceFramed(QWidget* window, const QRect& area);

}  // namespace ZCWorkArea
