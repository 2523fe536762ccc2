// The start-up's last milestone: the first paint of the main window.
#pragma once

class QWidget;

// The milestone "first paint of the main window", reported once the window, shown and not
// minimised, has painted and its paint has been handed to the screen. Watches until then.
void ReportFirstPaintOf(QWidget* window);

// Marks the dispatch of one event (made around the application's notify). With it the first paint
// is reported as soon as the event whose handling painted the window returns: the frame has been
// handed on then, before whatever else the same turn of the event loop still does. Without it the
// report waits for the next turn.
class ZCStartupEventScope
{
public:
    ZCStartupEventScope();
    ~ZCStartupEventScope();

    ZCStartupEventScope(const ZCStartupEventScope&) = delete;
    ZCStartupEventScope& operator=(const ZCStartupEventScope&) = delete;
};
