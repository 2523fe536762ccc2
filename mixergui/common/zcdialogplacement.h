// Where a dialog opens: every dialog the program does not place itself (message boxes, questions,
// input, file and progress dialogs) opens centred on the window it belongs to, whichever road shows
// it: the window of its parent, passing over a popup menu it was asked from to the window that
// opened the menu; with no parent, the active window, else the main window. It stays inside the
// work area of that window's screen.
#pragma once

class QCoreApplication;
class QPoint;
class QRect;
class QSize;
class QWidget;

namespace ZCDialogPlacement {

// Installs the watch on the application; a second call does nothing.
void Install(QCoreApplication* app);

// The window `dialog` belongs to; null when there is none on the screen.
QWidget* OwnerWindow(const QWidget* dialog);

// The window a dialog asked from `from` belongs to, and the parent to give a dialog asked on behalf
// of the user from there: the window holding `from` (passing over a popup menu to the window that
// opened it); with no such window, the active window, else the main window. An object that lives
// in the main window but acts for a widget elsewhere (a menu of a detached window) passes that
// widget, so its dialogs open where the user acted.
QWidget* WindowFor(QWidget* from);

// The top-left of a frame of `size` centred on `owner` (screen coordinates) and moved inside
// `workArea` as far as it fits.
QPoint CentredOn(const QRect& owner, const QSize& size, const QRect& workArea);

// Moves a top-level dialog to its place over its owner window (or the middle of the screen when it
// has none).
void Place(QWidget* dialog);

}  // namespace ZCDialogPlacement
