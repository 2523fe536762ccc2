// Keeps the list a choice box opens inside the window that holds the box: a list that would run
// past the window's bottom opens above the box instead, and is moved in from the window's sides.
#pragma once

class QCoreApplication;
class QRect;

namespace ZCComboListPlacement {

// Installs the watch on the application; a second call does nothing.
void Install(QCoreApplication* app);

// Where a list of the given frame goes beside the box (both in screen coordinates) so that it lies
// inside the window: below the box where it fits, else above it, else where it runs out least.
QRect Place(const QRect& list, const QRect& box, const QRect& window);

}  // namespace ZCComboListPlacement
