// The deliberate cases the look check lets pass. Keep it short: every entry says why the case is
// meant to look so. A page, widget or fault of "*" stands for any.
#include "zclookcheck.h"

#include <vector>

namespace look {

namespace {

struct ZSAllowed
{
    const char* m_Page;
    const char* m_Widget;
    const char* m_What;  // the fault's start
    const char* m_Why;
};

const std::vector<ZSAllowed> kAllowed = {
    {"*", "prPage_message", "elided text",
     "the wizard's progress texts end in an ellipsis: work in progress, not a cut"},
    // The top bar places every control by a fixed geometry, some on top of others on purpose.
    {"*", "PeakCPUUsage", "overlaps CPUUsage", "the peak marker is drawn on the load meter it marks"},
    {"*", "PeakCPUUsage", "overlaps DSPText",
     "the \"N/A\" text takes the meter's place when there is no figure, and the peak marker hides then"},
    {"*", "SceneLabel", "overlaps SceneMenuBtn",
     "the scene menu button lies on the last 9 px of the scene name's field"},
    {"*", "ChnMenuBtn", "overlaps PrevBtn",
     "the channel menu button runs under the step buttons' inner edges; they lie on top, so a click lands on the "
     "face drawn there"},
    {"*", "ChnMenuBtn", "overlaps NextBtn", "as with the previous-channel button"},
    // The SHOW tab's pages are forms of a fixed 1281 x 693 beside its 80-px selector column, whose
    // form is at least 700 px tall, in a page of 1280 x 693: only empty, transparent edges are cut
    // (the pages' widgets end by x 1270, the selector's buttons by y 275).
    {"*", "scene_scope_frame", "sticks out of its parent GeneralTabPage", "fixed form size; its cut edge is empty"},
    {"*", "RecallSafeUIFrame", "sticks out of its parent GeneralTabPage", "fixed form size; its cut edge is empty"},
    {"*", "SessionUIFrame", "sticks out of its parent GeneralTabPage", "fixed form size; its cut edge is empty"},
    {"*", "ShowTabViewSelectorFrame", "sticks out of its parent GeneralTabPage",
     "fixed minimum height; its cut bottom is empty"},
    // A device tile of the inventory page.
    {"SETUP inventory", "*", "overlaps m_pDeviceSyncStatusText",
     "a device tile's sync text lies over the whole device area on purpose: it takes the area's double-click "
     "and right-click, and shows its message only while the status texts are hidden"},
    {"SETUP inventory", "m_pDevice_Name", "disabled control's outline",
     "a tile's name is edited in place on its header and so has no frame; on an empty slot there is no name to "
     "edit and the field is disabled, showing nothing"},
    {"SETUP inventory", "m1CPUUsage", "overlaps m1CPUPeak", "a server's peak marker is drawn on the load bar it marks"},
    {"SETUP inventory", "m2CPUUsage", "overlaps m2CPUPeak", "as with the first bar"},
    {"SETUP inventory", "m3CPUUsage", "overlaps m3CPUPeak", "as with the first bar"},
    {"SETUP inventory", "m4CPUUsage", "overlaps m4CPUPeak", "as with the first bar"},
};

bool Matches(const char* pattern, const QString& value, bool prefix)
{
    const QString p = QString::fromUtf8(pattern);
    if (p == QLatin1String("*"))
        return true;
    return prefix ? value.startsWith(p) : value == p;
}

}  // namespace

bool Allowed(const QString& page, const QString& widget, const QString& what)
{
    for (const ZSAllowed& entry : kAllowed)
        if (Matches(entry.m_Page, page, false) && Matches(entry.m_Widget, widget, false) &&
            Matches(entry.m_What, what, true))
            return true;
    return false;
}

}  // namespace look
