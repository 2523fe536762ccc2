// The mixer-control record (struct kind 0): one control of the mixer read or written through the
// engine link, addressed by a control reference (track, section, bank, channel, control number).
// A packed 460-byte wire record; extended forms append their own fields after it.
#pragma once

#include <cstdint>

#include "zsmixerparam.h"

namespace tqMixerNS {

#pragma pack(push, 1)

struct ZSMixerControl : ZSMixerBasicStruct
{
    static constexpr int kTextSize = 384;

    int32_t m_ControlType;     // 0 a value control; other kinds mark extended forms
    ZSControlID m_ControlRef;  // track type/index, section, bank, channel, control number
    int32_t m_ValueSelector;   // 0 current value, 2 default value
    double m_Value;
    char m_Text[kTextSize];    // filled by the engine in a name read
    int32_t m_Scope;           // -1 none
    int32_t m_ScopeExtra;

    // Size 460 (or the size of an extended form), kind 0, every reference field -1, value 0,
    // text empty, scope -1.
    explicit ZSMixerControl(int32_t size = 460, int32_t controlType = 0);

    ZSTrackID GetTrackID() const { return ZSTrackID(m_ControlRef.m_TrackType, m_ControlRef.m_TrackIndex); }
    void SetTrackID(const ZSTrackID& track)
    {
        m_ControlRef.m_TrackType = track.m_TrackType;
        m_ControlRef.m_TrackIndex = track.m_Index;
    }
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerControl, 460);
ZS_ASSERT_OFFSET(ZSMixerControl, m_ControlType, 20)
ZS_ASSERT_OFFSET(ZSMixerControl, m_ControlRef, 24)
ZS_ASSERT_OFFSET(ZSMixerControl, m_ValueSelector, 56)
ZS_ASSERT_OFFSET(ZSMixerControl, m_Value, 60)
ZS_ASSERT_OFFSET(ZSMixerControl, m_Text, 68)
ZS_ASSERT_OFFSET(ZSMixerControl, m_Scope, 452)
ZS_ASSERT_OFFSET(ZSMixerControl, m_ScopeExtra, 456)

} // namespace tqMixerNS
