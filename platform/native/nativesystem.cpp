// System metrics, colours, menu font and monitors of the native layer.
#include "nativesystem.h"

#include <cstring>
#include <mutex>

namespace tqNative {

namespace {

// Holds one process-wide set of metric, colour, menu-font and monitor tables and gives the
// accessors locked reads and writes of it. The tables are filled with their defaults on first use;
// setters replace a single entry or a whole table, and ResetSystemDefaults puts the defaults back.
// Structures and lists go in and out as copies, so a caller holds no reference into the shared
// tables.
struct SystemTables
{
    std::mutex mutex;
    std::int32_t metrics[kMetricCount] = {};
    ColourRef colours[kColourCount] = {};
    NonClientMetrics nonClient;
    bool nonClientAvailable = true;
    std::vector<Monitor> monitors;

    SystemTables() { Reset(); }

    // Takes no lock itself, so callers other than the constructor must hold the mutex.
    void Reset()
    {
        metrics[kMetricMenuHeight] = 20;
        metrics[kMetricMenuCheckWidth] = 15;
        metrics[kMetricMenuCheckHeight] = 15;
        metrics[kMetricWheelScrollLines] = 3;
        colours[kColourMenu] = MakeColour(240, 240, 240);
        colours[kColourMenuText] = MakeColour(0, 0, 0);
        colours[kColourHighlight] = MakeColour(0, 120, 215);
        colours[kColourHighlightText] = MakeColour(255, 255, 255);
        colours[kColourGrayText] = MakeColour(109, 109, 109);
        colours[kColourMenuHighlight] = MakeColour(51, 153, 255);
        nonClient = NonClientMetrics();
        nonClient.menuFont.height = -12;
        nonClient.menuFont.weight = kFontWeightNormal;
        // The copy stops one byte short of the array and the record has just been zeroed, so the
        // name stays NUL-terminated.
        std::strncpy(nonClient.menuFont.faceName, "Liberation Sans", sizeof nonClient.menuFont.faceName - 1);
        nonClient.menuHeight = 20;
        nonClientAvailable = true;
        Monitor primary;
        primary.bounds = Rect{0, 0, 1920, 1080};
        primary.workArea = Rect{0, 0, 1920, 1040};  // a 40-pixel task bar at the bottom
        monitors.assign(1, primary);
    }
};

SystemTables& Tables()
{
    // Allocated once and never deleted, so the tables stay usable while static objects are
    // destroyed at exit.
    static SystemTables* tables = new SystemTables;
    return *tables;
}

}  // namespace

std::int32_t SystemMetric(Metric metric)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    // An index outside the table, kMetricCount included, reads as 0.
    return metric >= 0 && metric < kMetricCount ? t.metrics[metric] : 0;
}

void SetSystemMetric(Metric metric, std::int32_t value)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (metric >= 0 && metric < kMetricCount)
        t.metrics[metric] = value;
}

ColourRef SystemColour(SystemColourIndex index)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    return index >= 0 && index < kColourCount ? t.colours[index] : 0;
}

void SetSystemColour(SystemColourIndex index, ColourRef colour)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (index >= 0 && index < kColourCount)
        t.colours[index] = colour;
}

bool GetNonClientMetrics(NonClientMetrics& metrics)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (!t.nonClientAvailable)
    {
        // The caller's structure is left untouched; the stored values survive and can be read once
        // made available again.
        SetLastError(kErrInvalidParameter);
        return false;
    }
    metrics = t.nonClient;
    return true;
}

void SetNonClientMetrics(const NonClientMetrics& metrics)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.nonClient = metrics;
}

void SetNonClientMetricsAvailable(bool available)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.nonClientAvailable = available;
}

std::vector<Monitor> Monitors()
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.monitors;
}

void SetMonitors(const std::vector<Monitor>& monitors)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.monitors = monitors;
}

int MonitorFromPoint(Point point)
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    // Where monitors overlap, the lowest index wins. Right and bottom edges are exclusive: on the
    // default screen x = 1919 can give 0, while x = 1920 gives -1.
    for (std::size_t i = 0; i < t.monitors.size(); ++i)
        if (t.monitors[i].bounds.Contains(point))
            return static_cast<int>(i);
    return -1;
}

void ResetSystemDefaults()
{
    auto& t = Tables();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.Reset();
}

}  // namespace tqNative
