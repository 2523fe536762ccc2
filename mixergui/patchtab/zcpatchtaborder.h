// Buttons a panel of the patch tab makes after the rest of the window would come last in the
// window's tab order; they are placed where the widget holding them stands instead, as if they had
// been made with it.
#pragma once

#include <vector>

class QWidget;

// Moves the widgets that take the keyboard focus, in the given order, to just after the last such
// widget before the owner in the window's tab order (none of the owner's own). When nothing before
// the owner takes the focus, or the owner is its own window, they are left where they are.
void PlaceInTabOrderAt(QWidget* owner, const std::vector<QWidget*>& widgets);
