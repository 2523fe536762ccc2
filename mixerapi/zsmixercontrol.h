// The mixer-control record (struct kind 0): one control of the mixer read or written through the
// engine link, addressed by a control reference (track, section, bank, channel, control number).
// A packed 460-byte wire record; the 468-byte form appends eight bytes.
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
    char m_Text[kTextSize];  // filled by the engine in a name read
    int32_t m_Scope;         // -1 none
    int32_t m_ScopeExtra;

    // Size 460 (or the size of an extended form), kind 0, every reference field -1, value 0,
    // text empty, scope -1.
    explicit ZSMixerControl(int32_t size = 460, int32_t controlType = 0);
    // A plain value control at an address: track, section, the two sub-indices and the control.
    static ZSMixerControl At(int32_t trackType, int32_t trackIndex, int32_t section, int32_t a, int32_t b,
                             int32_t control);

    ZSTrackID GetTrackID() const { return ZSTrackID(m_ControlRef.m_TrackType, m_ControlRef.m_TrackIndex); }
    void SetTrackID(const ZSTrackID& track)
    {
        m_ControlRef.m_TrackType = track.m_TrackType;
        m_ControlRef.m_TrackIndex = track.m_Index;
    }
};

// The 468-byte form: eight bytes after the plain control, read as a track id, a native window
// handle, or (assignment controls, control type 2) the direction and the stem format id.
struct ZSMixerControlExt : ZSMixerControl
{
    int32_t m_ExtA = 0;  // direction of an assignment control: 1 input, 0 output
    int32_t m_ExtB = 0;  // stem format id of an assignment control

    explicit ZSMixerControlExt(int32_t controlType = 1) : ZSMixerControl(468, controlType) {}

    uint64_t GetPayload() const
    {
        return static_cast<uint32_t>(m_ExtA) | (static_cast<uint64_t>(static_cast<uint32_t>(m_ExtB)) << 32);
    }
    void SetPayload(uint64_t payload)
    {
        m_ExtA = static_cast<int32_t>(static_cast<uint32_t>(payload));
        m_ExtB = static_cast<int32_t>(static_cast<uint32_t>(payload >> 32));
    }
    ZSTrackID GetPayloadTrackID() const { return ZSTrackID(m_ExtA, m_ExtB); }
    void SetPayloadTrackID(const ZSTrackID& track)
    {
        m_ExtA = track.m_TrackType;
        m_ExtB = track.m_Index;
    }
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerControl, 460);
ZS_ASSERT_OFFSET(ZSMixerControl, m_ControlType, 20)
ZS_ASSERT_OFFSET(ZSMixerControl, m_ControlRef, 24)
ZS_ASSERT_OFFSET(ZSMixerControl, m_Extra1, 8)
ZS_ASSERT_OFFSET(ZSMixerControl, m_Extra2, 12)
ZS_ASSERT_OFFSET(ZSMixerControl, m_ControlRef.m_TrackType, 32)
ZS_ASSERT_OFFSET(ZSMixerControl, m_ControlRef.m_TrackIndex, 36)
ZS_ASSERT_OFFSET(ZSMixerControl, m_ControlRef.m_Section, 40)
ZS_ASSERT_OFFSET(ZSMixerControl, m_ControlRef.m_Element, 44)
ZS_ASSERT_OFFSET(ZSMixerControl, m_ControlRef.m_SubElement, 48)
ZS_ASSERT_OFFSET(ZSMixerControl, m_ControlRef.m_Param, 52)
ZS_ASSERT_OFFSET(ZSMixerControl, m_ValueSelector, 56)
ZS_ASSERT_OFFSET(ZSMixerControl, m_Value, 60)
ZS_ASSERT_OFFSET(ZSMixerControl, m_Text, 68)
ZS_ASSERT_OFFSET(ZSMixerControl, m_Scope, 452)
ZS_ASSERT_OFFSET(ZSMixerControl, m_ScopeExtra, 456)
ZS_ASSERT_SIZE(ZSMixerControlExt, 468);
ZS_ASSERT_OFFSET(ZSMixerControlExt, m_ExtA, 460)
ZS_ASSERT_OFFSET(ZSMixerControlExt, m_ExtB, 464)

}  // namespace tqMixerNS
