// The overview module's picture of the strips (see zcoverviewmodel.h).
#include "zcoverviewmodel.h"

#include <algorithm>

// Holds the strips in a vector indexed by place, and each public method takes the one lock.
// SetCount has to come first, since it alone creates places; SetStrip then ties a place to a
// track, and SetMute and SetMeter find the strip by that track. Readers get a copy of the whole
// list.
void ZCOverviewModel::SetCount(int count)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Strips.resize(static_cast<std::size_t>(std::clamp(count, 0, kMaxStrips)));
    m_bTold = true;
}

void ZCOverviewModel::SetStrip(int place, int32_t trackType, int32_t trackIndex, const std::string& name, uint32_t rgb)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (place < 0 || static_cast<std::size_t>(place) >= m_Strips.size())
        return;
    ZSOverviewStrip& strip = m_Strips[static_cast<std::size_t>(place)];
    strip.m_TrackType = trackType;
    strip.m_TrackIndex = trackIndex;
    strip.m_Name = name;
    strip.m_Rgb = rgb & 0xFFFFFFu;
}

// The caller must hold m_Lock for as long as it uses the pointer, because SetCount may move or
// drop the strips. If two places name the same track, the first one is returned.
ZSOverviewStrip* ZCOverviewModel::FindLocked(int32_t trackType, int32_t trackIndex)
{
    for (ZSOverviewStrip& strip : m_Strips)
        if (strip.m_TrackType == trackType && strip.m_TrackIndex == trackIndex)
            return &strip;
    return nullptr;
}

bool ZCOverviewModel::SetMute(int32_t trackType, int32_t trackIndex, bool muted)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ZSOverviewStrip* strip = FindLocked(trackType, trackIndex);
    if (strip)
        strip->m_bMuted = muted;
    return strip != nullptr;
}

bool ZCOverviewModel::SetMeter(int32_t trackType, int32_t trackIndex, double level)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ZSOverviewStrip* strip = FindLocked(trackType, trackIndex);
    // A level that is not a number, or below nothing, shows as silence.
    if (strip)
        strip->m_Meter = level >= 0.0 ? std::min(level, 1.0) : 0.0;
    return strip != nullptr;
}

std::vector<ZSOverviewStrip> ZCOverviewModel::Strips() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Strips;
}

bool ZCOverviewModel::Told() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_bTold;
}
