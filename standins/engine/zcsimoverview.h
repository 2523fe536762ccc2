// What the simulated console tells the overview module: which strips it shows (the inputs of the
// current configuration), their mute control, and a meter level per strip that moves from one
// reading to the next as a live signal would (a muted strip reads silence). Touched only under the
// console's engine lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "zcsimstores.h"
#include "zemixercontrolids.h"
#include "zsmixercontrol.h"
#include "zssurfaceids.h"

class ZCSimOverview
{
public:
    static constexpr int32_t kMuteSection = tqMixerNS::eSection_Output;
    static constexpr int32_t kMuteControl = 11;

    static std::vector<tqMixerNS::ZSTrackID> Strips(int inputCount);
    // What a read of an input strip's routing controls answers before anything was stored: mono
    // on both sides and the first bank, so a fresh strip's routing menus can be built. False for
    // any other control, or a strip beyond the inputs.
    static bool DefaultControl(tqMixerNS::ZSMixerControl& control, int inputCount);
    static ZCSimControlStore::ZTKey MuteKey(const tqMixerNS::ZSTrackID& track);

    // Readings taken apart from the overview's own polls (the channel strip's meter) come at most
    // this often, so a meter never runs faster for being shown twice.
    static constexpr std::chrono::milliseconds kReadingInterval{150};

    // One reading of every strip: the next level of each, 0.0 for a muted one.
    void NextReading(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now())
    {
        ++m_Reading;
        m_LastReading = now;
    }
    // The next reading when the last one is at least an interval old.
    void NextReadingIfDue(std::chrono::steady_clock::time_point now)
    {
        if (now - m_LastReading >= kReadingInterval)
            NextReading(now);
    }
    double Level(const tqMixerNS::ZSTrackID& track, bool muted) const;
    void Reset() { m_Reading = 0; }

private:
    uint32_t m_Reading = 0;
    std::chrono::steady_clock::time_point m_LastReading;
};
