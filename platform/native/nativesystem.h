// System tables of the native layer: metrics, colours, the non-client metrics with the menu font,
// and the monitors with their work areas. Defaults describe one 1920 x 1080 screen; tests and the
// Qt bridge replace them.
#pragma once

#include "nativetypes.h"

#include <vector>

namespace tqNative {

enum Metric : int
{
    kMetricMenuHeight = 0,  // height of a plain menu item (the menu-bar height)
    kMetricMenuCheckWidth,  // check-mark column width
    kMetricMenuCheckHeight,
    kMetricWheelScrollLines,  // lines per wheel notch; -1 scrolls a page at a time
    kMetricCount
};
std::int32_t SystemMetric(Metric metric);
void SetSystemMetric(Metric metric, std::int32_t value);

enum SystemColourIndex : int
{
    kColourMenu = 0,
    kColourMenuText,
    kColourHighlight,
    kColourHighlightText,
    kColourGrayText,
    kColourMenuHighlight,
    kColourCount
};
ColourRef SystemColour(SystemColourIndex index);
void SetSystemColour(SystemColourIndex index, ColourRef colour);

struct NonClientMetrics
{
    LogFontRecord menuFont;
    std::int32_t menuHeight = 0;
};
// False (kErrInvalidParameter) while the metrics are made unavailable.
bool GetNonClientMetrics(NonClientMetrics& metrics);
void SetNonClientMetrics(const NonClientMetrics& metrics);
void SetNonClientMetricsAvailable(bool available);

struct Monitor
{
    Rect bounds;
    Rect workArea;
};
std::vector<Monitor> Monitors();
void SetMonitors(const std::vector<Monitor>& monitors);
// Index of the monitor that contains the point, or -1.
int MonitorFromPoint(Point point);

// Back to the defaults (one screen, the default menu font, metrics and colours).
void ResetSystemDefaults();

}  // namespace tqNative
