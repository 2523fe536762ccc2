// The rules of the simulated console's channel widths (see zcsimrouting.h).
#include "zcsimrouting.h"

#include <cmath>

#include "zcsimlock.h"
#include "zemixercontrolids.h"

namespace {

constexpr int32_t kInputWidthControl = 8;
constexpr int32_t kOutputWidthControl = 0;
// The tap is kept beside the patch grid's other strip attributes (latency, auto/manual, unit).
constexpr int32_t kPatchSection = 10;
constexpr int32_t kTapControl = 9;

}  // namespace

bool ZCSimRouting::IsWidthControl(const tqMixerNS::ZSMixerControl& control, bool& input)
{
    const ZSControlID& id = control.m_ControlRef;
    if (id.m_Element != -1 || id.m_SubElement != -1)
        return false;
    if (id.m_Section == tqMixerNS::eSection_Input && id.m_Param == kInputWidthControl)
    {
        input = true;
        return true;
    }
    if (id.m_Section == tqMixerNS::eSection_Output && (id.m_Param == kOutputWidthControl || id.m_Param == -1))
    {
        input = false;
        return true;
    }
    return false;
}

ZCSimControlStore::ZTKey ZCSimRouting::WidthKey(int32_t trackType, int32_t trackIndex, bool input)
{
    return {trackType, trackIndex, input ? tqMixerNS::eSection_Input : tqMixerNS::eSection_Output,
            -1,        -1,         input ? kInputWidthControl : kOutputWidthControl};
}

ZCSimControlStore::ZTKey ZCSimRouting::TapKey(int32_t trackType, int32_t trackIndex)
{
    return {trackType, trackIndex, kPatchSection, -1, -1, kTapControl};
}

bool ZCSimRouting::IsRoutingKey(const ZCSimControlStore::ZTKey& key)
{
    return key == WidthKey(key[0], key[1], true) || key == WidthKey(key[0], key[1], false) ||
           key == TapKey(key[0], key[1]);
}

bool ZCSimRouting::TakesWidth(double channels)
{
    return channels >= 1.0 && std::floor(channels) == channels;
}

// The store's rule for what it takes (declared in zcsimstores.h): it lives beside the width rules
// so that every road into the store, whatever it reads from, is held to them.
bool ZCSimControlStore::Takes(const ZTKey& key, const ZSEntry& entry)
{
    if (!Keeps(key))
        return false;
    const bool width =
        key == ZCSimRouting::WidthKey(key[0], key[1], true) || key == ZCSimRouting::WidthKey(key[0], key[1], false);
    return !width || ZCSimRouting::TakesWidth(entry.m_Value);
}

int32_t ZCSimRouting::OwnStem(double channels)
{
    // The stem formats' identifiers, as the program's routing menus name them.
    struct ZSOwn
    {
        double m_Channels;
        int32_t m_Stem;
    };
    static constexpr ZSOwn kOwn[] = {{1, 100}, {2, 101}, {4, 103}, {5, 105}, {6, 106}, {8, 110}};
    for (const ZSOwn& own : kOwn)
        if (own.m_Channels == channels)
            return own.m_Stem;
    return 0;
}

int32_t ZCSimRouting::SentStem(const tqMixerNS::ZSMixerControl& control)
{
    bool input = false;
    if (!IsWidthControl(control, input) || control.m_Size < static_cast<int32_t>(sizeof(tqMixerNS::ZSMixerControlExt)))
        return 0;
    // Kept as 0 when it is the width's own, as a file written before layouts were kept reads.
    const int32_t stem = static_cast<const tqMixerNS::ZSMixerControlExt&>(control).m_ExtB;
    return stem == OwnStem(control.m_Value) ? 0 : stem;
}

void ZCSimRouting::FillStem(tqMixerNS::ZSMixerControl& control, const ZCSimControlStore::ZSEntry& entry)
{
    bool input = false;
    if (!IsWidthControl(control, input) || control.m_Size < static_cast<int32_t>(sizeof(tqMixerNS::ZSMixerControlExt)))
        return;
    static_cast<tqMixerNS::ZSMixerControlExt&>(control).m_ExtB =
        entry.m_Stem != 0 ? entry.m_Stem : OwnStem(entry.m_Value);
}

bool ZCSimRouting::IsLocked() const
{
    return m_pLock != nullptr && m_pLock->Guards(ZCSimLock::ePartRouting);
}

bool ZCSimRouting::IsRefused(const tqMixerNS::ZSMixerControl& control) const
{
    if (!IsLocked())
        return false;
    bool input = false;
    const ZSControlID& id = control.m_ControlRef;
    return IsWidthControl(control, input) ||
           IsRoutingKey({id.m_TrackType, id.m_TrackIndex, id.m_Section, id.m_Element, id.m_SubElement, id.m_Param});
}
