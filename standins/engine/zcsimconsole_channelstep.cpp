// The previous and next channel: the channel view's step event (control words 0 and 1, value kind 8,
// the step as its value) moves the current channel through the configuration's channel strips in
// the order of the console's track table. A step stops at the first and the last strip rather than
// wrapping, as a relative scene step does: a held key runs to the end and stays there. A current
// channel that is not among the strips (the talkback, or an input the configuration no longer has)
// counts as none: a forward step counts from before the first strip, a backward one from after the
// last. The new channel is told the way a selection is.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "simviews.h"
#include "zcsimconsole.h"
#include "zcsimpatch.h"
#include "zemixercontrolids.h"
#include "zssurfaceevent.h"

using namespace tqMixerNS;

namespace {

// The track types that have a channel strip of their own; mute groups and the other grouping
// tracks of the table have none.
bool HasChannelStrip(int32_t trackType)
{
    return (trackType >= 0 && trackType <= 8) || trackType == 12;
}

bool IsStepEvent(const ZSSurfaceEvent& event)
{
    const uint16_t* path = event.m_ControlID.m_Path;
    return event.m_Size == sizeof(ZSSurfaceEvent) && path[0] == 0 && path[1] == 1 &&
           event.m_ValueType == eSurfaceValue_Step;
}

std::vector<ZSTrackID> ChannelOrder(int inputs)
{
    std::vector<ZSTrackID> order;
    for (const auto& type : ZCSimPatch::TrackTable(inputs))
        if (HasChannelStrip(type.first))
            for (int32_t i = 0; i < type.second; ++i)
                order.emplace_back(type.first, i);
    return order;
}

// The position a step leads to, or -1 for none (no strips, or a step of less than one).
long StepTarget(const std::vector<ZSTrackID>& order, const ZSTrackID& current, double step)
{
    const long count = static_cast<long>(order.size());
    if (count == 0 || !std::isfinite(step))
        return -1;
    // Whole strips only, and never further than the list is long: a huge value cannot overflow.
    const long n = static_cast<long>(std::max(-static_cast<double>(count), std::min(std::trunc(step), double(count))));
    if (n == 0)
        return -1;
    const auto found = std::find(order.begin(), order.end(), current);
    const long from = found != order.end() ? found - order.begin() : n > 0 ? -1 : count;
    return std::max(0L, std::min(from + n, count - 1));
}
}  // namespace

bool ZCSimConsole::OnChannelStepEvent(const ZSSurfaceEvent& event)
{
    if (!IsStepEvent(event))
        return false;
    const std::vector<ZSTrackID> order = ChannelOrder(Inputs());
    const long target = StepTarget(order, m_TopBar.CurrentChannel(), event.m_Value);
    if (target < 0)
        return true;
    const ZSTrackID& track = order[static_cast<std::size_t>(target)];
    bool changed = false;
    if (m_TopBar.Select(track, TracksOfType(track.m_TrackType), changed) == 0 && changed)
    {
        m_TopBar.EnqueueChannelInfo(m_Notifier, m_Controls, SimViews_CurrentView());
        EnqueuePresetName();
        m_ChannelView.Invalidate();
    }
    return true;
}
