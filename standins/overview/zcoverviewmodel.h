// What the overview module knows of the console's strips: their names, colours, mute states and
// meter levels, as the console reports them. Written on the console's notification thread (the
// controller's calls) and read on the GUI thread (the view), so every access takes the lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct ZSOverviewStrip
{
    int32_t m_TrackType = -1;
    int32_t m_TrackIndex = -1;
    std::string m_Name;
    uint32_t m_Rgb = 0x909090;
    bool m_bMuted = false;
    double m_Meter = 0.0;  // 0.0 to 1.0
};

class ZCOverviewModel
{
public:
    // The console has count strips; places from count on are dropped, new ones start unnamed.
    void SetCount(int count);
    // The strip at place (below the count) is track (type, index) with this name and colour.
    void SetStrip(int place, int32_t trackType, int32_t trackIndex, const std::string& name, uint32_t rgb);
    // By track: false when no strip of the model is that track.
    bool SetMute(int32_t trackType, int32_t trackIndex, bool muted);
    bool SetMeter(int32_t trackType, int32_t trackIndex, double level);

    std::vector<ZSOverviewStrip> Strips() const;
    // Whether the console has told this model its strip count at all.
    bool Told() const;

private:
    ZSOverviewStrip* FindLocked(int32_t trackType, int32_t trackIndex);

    static constexpr int kMaxStrips = 256;
    mutable std::mutex m_Lock;
    std::vector<ZSOverviewStrip> m_Strips;
    bool m_bTold = false;
};
