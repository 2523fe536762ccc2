// The simulated console's channel widths and stems (see zcsimrouting.h).
#include "zcsimrouting.h"
#include "zcsimlock.h"
#include "zemixercontrolids.h"

namespace {

constexpr int32_t kInputWidthControl = 8;
constexpr int32_t kOutputWidthControl = 0;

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

bool ZCSimRouting::Read(tqMixerNS::ZSMixerControl& control) const
{
    bool input = false;
    if (!IsWidthControl(control, input))
        return false;
    const auto it = m_Widths.find({{control.m_ControlRef.m_TrackType, control.m_ControlRef.m_TrackIndex}, input});
    if (it == m_Widths.end())
        return false;
    control.m_Value = it->second.m_Channels;
    if (control.m_Size >= static_cast<int32_t>(sizeof(tqMixerNS::ZSMixerControlExt)))
        static_cast<tqMixerNS::ZSMixerControlExt&>(control).m_ExtB = it->second.m_Stem;
    return true;
}

bool ZCSimRouting::IsRefused(const tqMixerNS::ZSMixerControl& control) const
{
    bool input = false;
    return m_pLock != nullptr && m_pLock->Guards(ZCSimLock::ePartRouting) && IsWidthControl(control, input);
}

void ZCSimRouting::Write(const tqMixerNS::ZSMixerControl& control)
{
    bool input = false;
    if (!IsWidthControl(control, input) || IsRefused(control))
        return;
    ZSWidth width;
    width.m_Channels = control.m_Value;
    if (control.m_Size >= static_cast<int32_t>(sizeof(tqMixerNS::ZSMixerControlExt)))
        width.m_Stem = static_cast<const tqMixerNS::ZSMixerControlExt&>(control).m_ExtB;
    m_Widths[{{control.m_ControlRef.m_TrackType, control.m_ControlRef.m_TrackIndex}, input}] = width;
}

void ZCSimRouting::OnValueRestored(const ZSControlID& id, double value)
{
    tqMixerNS::ZSMixerControl control;
    control.m_ControlRef = id;
    bool input = false;
    if (!IsWidthControl(control, input))
        return;
    const auto it = m_Widths.find({{id.m_TrackType, id.m_TrackIndex}, input});
    if (it != m_Widths.end())
        it->second.m_Channels = value;
}

void ZCSimRouting::OnValueCleared(const ZSControlID& id)
{
    tqMixerNS::ZSMixerControl control;
    control.m_ControlRef = id;
    bool input = false;
    if (IsWidthControl(control, input))
        m_Widths.erase({{id.m_TrackType, id.m_TrackIndex}, input});
}
