// The small generic parameter records: double, track, track count, voices, memory object,
// message, versions, broadcast interface and preview mode. Packed wire records shared with the
// engine; the memory-object and preview-mode records own heap memory and release it once.
#pragma once

#include <cstdint>

#include "utils/zcstmemobj.h"
#include "zcfixedstring.h"
#include "zsmixerparam.h"
#include "zssurfaceids.h"

namespace tqMixerNS {

#pragma pack(push, 1)

struct ZSMixerParamDouble : ZSMixerParam
{
    double m_DoubleValue = 0.0;  // left for the engine or the caller to fill

    explicit ZSMixerParamDouble(int type) : ZSMixerParam(type) {}
};

struct ZSMixerParamTrack : ZSMixerParam
{
    ZSTrackID m_TrackID;

    explicit ZSMixerParamTrack(int type) : ZSMixerParam(type) {}
};

// Asks the number of tracks of a track type; the answer comes in m_Value.
struct ZSMixerParamNumTracksOfType : ZSMixerParam
{
    int32_t m_TrackType;

    explicit ZSMixerParamNumTracksOfType(int trackType);
};

struct ZSMixerParamVoices : ZSMixerParam
{
    uint32_t m_UsedVoices = 0xFFFFFFFF;
    uint32_t m_TotalVoices = 0xFFFFFFFF;

    ZSMixerParamVoices();
};

// A control identifier and a data block filled by the engine (for example YAML text).
struct ZSMixerParamMemObj : ZSMixerParam
{
    ZSControlID m_ControlID;
    tqTarnoV12_3_0_112::Utils::ZCStMemObj m_Data;

    explicit ZSMixerParamMemObj(int type);
    ZSMixerParamMemObj(const ZSMixerParamMemObj& other);
    ZSMixerParamMemObj& operator=(const ZSMixerParamMemObj& other);
    ~ZSMixerParamMemObj();

    // The record's own free callback: frees m_Data, then ends the release protocol.
    static int Release(ZSMixerParam* record);
};

struct ZSMixerParamMessageEvent : ZSMixerParam
{
    ZCFixedString<1023> m_Message;
    int32_t m_Severity = -1;

    explicit ZSMixerParamMessageEvent(int type) : ZSMixerParam(type) {}
};

struct ZSMixerParamVersions : ZSMixerParam
{
    ZCFixedString<63> m_AppVersion;
    ZCFixedString<63> m_DriverVersion;
    ZCFixedString<63> m_ThirdVersion;

    ZSMixerParamVersions();
};

struct ZSMixerParamBroadcastInterface : ZSMixerParam
{
    ZCFixedString<1023> m_Name;
    uint64_t m_Data = 0;  // the engine's value that goes with the name

    ZSMixerParamBroadcastInterface();
};

// One entry of the preview-mode array: size 36, 2, then seven values of -1.
struct ZSPreviewModeEntry
{
    uint32_t m_Size = 36;
    uint32_t m_Kind = 2;
    int32_t m_Values[7] = {-1, -1, -1, -1, -1, -1, -1};
};

struct ZSMixerParam_PreviewMode : ZSMixerParam
{
    int64_t m_Reserved = -1;
    int32_t m_Mode = 0;
    uint32_t m_Count = 0;
    ZSPreviewModeEntry* m_pEntries = nullptr;  // process heap, owned

    explicit ZSMixerParam_PreviewMode(unsigned count);
    ZSMixerParam_PreviewMode(const ZSMixerParam_PreviewMode& other);
    ZSMixerParam_PreviewMode& operator=(const ZSMixerParam_PreviewMode& other);
    ~ZSMixerParam_PreviewMode();

    static int Release(ZSMixerParam* record);

private:
    void ReleaseEntries() noexcept;
    void CopyEntries(const ZSMixerParam_PreviewMode& other);
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerParamDouble, 49);
ZS_ASSERT_OFFSET(ZSMixerParamDouble, m_DoubleValue, 41)
ZS_ASSERT_SIZE(ZSMixerParamTrack, 49);
ZS_ASSERT_OFFSET(ZSMixerParamTrack, m_TrackID, 41)
ZS_ASSERT_SIZE(ZSMixerParamNumTracksOfType, 45);
ZS_ASSERT_OFFSET(ZSMixerParamNumTracksOfType, m_TrackType, 41)
ZS_ASSERT_SIZE(ZSMixerParamVoices, 49);
ZS_ASSERT_OFFSET(ZSMixerParamVoices, m_UsedVoices, 41)
ZS_ASSERT_OFFSET(ZSMixerParamVoices, m_TotalVoices, 45)
ZS_ASSERT_SIZE(ZSMixerParamMemObj, 97);
ZS_ASSERT_OFFSET(ZSMixerParamMemObj, m_ControlID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamMemObj, m_Data, 73)
ZS_ASSERT_SIZE(ZSMixerParamMessageEvent, 1093);
ZS_ASSERT_OFFSET(ZSMixerParamMessageEvent, m_Message, 41)
ZS_ASSERT_OFFSET(ZSMixerParamMessageEvent, m_Severity, 1089)
ZS_ASSERT_SIZE(ZSMixerParamVersions, 305);
ZS_ASSERT_OFFSET(ZSMixerParamVersions, m_AppVersion, 41)
ZS_ASSERT_OFFSET(ZSMixerParamVersions, m_DriverVersion, 129)
ZS_ASSERT_OFFSET(ZSMixerParamVersions, m_ThirdVersion, 217)
ZS_ASSERT_SIZE(ZSMixerParamBroadcastInterface, 1097);
ZS_ASSERT_OFFSET(ZSMixerParamBroadcastInterface, m_Name, 41)
ZS_ASSERT_OFFSET(ZSMixerParamBroadcastInterface, m_Data, 1089)
ZS_ASSERT_SIZE(ZSPreviewModeEntry, 36);
ZS_ASSERT_SIZE(ZSMixerParam_PreviewMode, 65);
ZS_ASSERT_OFFSET(ZSMixerParam_PreviewMode, m_Reserved, 41)
ZS_ASSERT_OFFSET(ZSMixerParam_PreviewMode, m_Mode, 49)
ZS_ASSERT_OFFSET(ZSMixerParam_PreviewMode, m_Count, 53)
ZS_ASSERT_OFFSET(ZSMixerParam_PreviewMode, m_pEntries, 57)

}  // namespace tqMixerNS
