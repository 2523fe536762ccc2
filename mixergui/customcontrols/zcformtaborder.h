// Pages that make their widgets when they first show or first need them: the widgets made then
// join the window's tab order where the page stands, as if they had been made with the page.
#pragma once

class QWidget;

namespace tqMixerAppUtils {

// Moves the page's keyboard-focus widgets, in the order they have among themselves, to just after
// the last such widget that comes before the page. Made after the window, they would otherwise be
// last in its tab order. A page that is its own window, or has nothing before it, is left as it is.
// Given `next`, they go just before that widget instead: a frame whose form is made after a form
// its parent page made since, where with both made at once the frame's would come first.
void PlaceFormInTabOrder(QWidget* page, QWidget* next = nullptr);

}  // namespace tqMixerAppUtils
