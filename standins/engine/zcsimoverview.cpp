// The console's overview strips and meters (see zcsimoverview.h).
#include "zcsimoverview.h"

#include <cmath>

#include "zcsimrouting.h"
#include "zemixercontrolids.h"

using tqMixerNS::ZSTrackID;

// Computes what an overview shows from strip numbers and a reading counter, with no real signal
// behind it. Level derives its value from m_Reading without changing it, so repeated calls within
// one reading agree and NextReading moves all strips together. DefaultControl fills in a control
// record and says whether it did.
std::vector<ZSTrackID> ZCSimOverview::Strips(int inputCount)
{
    std::vector<ZSTrackID> strips;
    for (int i = 0; i < inputCount; ++i)
        strips.emplace_back(0, i);
    return strips;
}

ZCSimControlStore::ZTKey ZCSimOverview::MuteKey(const ZSTrackID& track)
{
    return {track.m_TrackType, track.m_Index, kMuteSection, -1, -1, kMuteControl};
}

double ZCSimOverview::Level(const ZSTrackID& track, bool muted) const
{
    if (muted)
        return 0.0;
    // Each strip has its own phase and speed, so neighbours never move together.
    const double phase = 1.3 * track.m_Index + 0.7 * track.m_TrackType;
    const double speed = 0.23 + 0.05 * (track.m_Index % 5);
    const double swing = 0.5 + 0.5 * std::sin(phase + speed * m_Reading);
    // The swing lies between 0 and 1, so an unmuted level stays within 0.2 to 0.85; track type 0,
    // index 0 at reading 0 gives 0.525.
    return 0.2 + 0.65 * swing;
}

bool ZCSimOverview::DefaultControl(tqMixerNS::ZSMixerControl& control, int inputCount)
{
    constexpr int32_t kInputBankControl = 5;
    constexpr int32_t kOutputBankControl = 20;
    const ZSControlID& id = control.m_ControlRef;
    if (id.m_TrackType != 0 || id.m_TrackIndex < 0 || id.m_TrackIndex >= inputCount)
        return false;
    bool input = false;
    if (ZCSimRouting::IsWidthControl(control, input))
    {
        control.m_Value = ZCSimRouting::kFreshWidth;
        // Only a record whose size covers the extended type has m_ExtB; writing it into a smaller
        // one would run past its end.
        if (control.m_Size >= static_cast<int32_t>(sizeof(tqMixerNS::ZSMixerControlExt)))
            static_cast<tqMixerNS::ZSMixerControlExt&>(control).m_ExtB =
                ZCSimRouting::OwnStem(ZCSimRouting::kFreshWidth);
        return true;
    }
    const bool bank = id.m_Element == -1 && id.m_SubElement == -1 &&
                      ((id.m_Section == tqMixerNS::eSection_Input && id.m_Param == kInputBankControl) ||
                       (id.m_Section == tqMixerNS::eSection_Output && id.m_Param == kOutputBankControl));
    // A control that is not a bank selector keeps the value it came with.
    if (bank)
        control.m_Value = 0.0;
    return bank;
}
