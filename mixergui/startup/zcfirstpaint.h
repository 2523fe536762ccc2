// The start-up's last milestone: the first paint of the main window.
#pragma once

class QWidget;

// The milestone "first paint of the main window", reported once the window, shown and not
// minimised, has painted and its paint has been handed on: as soon as the window's event that drew
// the frame (its expose or update request) returns, or, for a paint made outside such an event, at
// the next turn of the event loop. Then the start-up ends (ZCStartup::End). Watches until then,
// through an event filter on the application; nothing without an application object.
void ReportFirstPaintOf(QWidget* window);
