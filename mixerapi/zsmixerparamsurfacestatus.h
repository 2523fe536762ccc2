// Surface driver status, surface identification and the hot plug-ins list.
#pragma once

#include "zsmixerparam.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// 7031 SurfaceStatus (2,185 bytes).
struct ZSMixerParamSurfaceStatus : ZSMixerParam
{
    ZCFixedString<1023> m_Name;  // surface driver name; set by the caller for a get
    int32_t m_Reserved = -1;
    int32_t m_State = 0;
    ZCFixedString<15> m_Status;     // short status text, "ON" when the driver runs
    ZCFixedString<1023> m_Message;  // longer status message; empty when there is none

    ZSMixerParamSurfaceStatus();

    bool IsOn() const { return m_Status.compare("ON") == 0; }
};

// 7011 IdentifySurface (45 bytes). m_Value is the identify state to set.
struct ZSMixerParamIdentifySurface : ZSMixerParam
{
    int32_t m_SurfaceID = 0;

    ZSMixerParamIdentifySurface();
};

// 7038 HotPluginsList (429 bytes).
struct ZSMixerParamHotPluginsList : ZSMixerParam
{
    static const int32_t kMaxPlugins = 12;

    ZSControlID m_ControlIDs[kMaxPlugins];
    int32_t m_Count = 0;

    explicit ZSMixerParamHotPluginsList(int type = eMixerParamType_HotPluginsList);
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerParamSurfaceStatus, 2185);
ZS_ASSERT_OFFSET(ZSMixerParamSurfaceStatus, m_Name, 41)
ZS_ASSERT_OFFSET(ZSMixerParamSurfaceStatus, m_Reserved, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamSurfaceStatus, m_State, 1093)
ZS_ASSERT_OFFSET(ZSMixerParamSurfaceStatus, m_Status, 1097)
ZS_ASSERT_OFFSET(ZSMixerParamSurfaceStatus, m_Message, 1137)

ZS_ASSERT_SIZE(ZSMixerParamIdentifySurface, 45);
ZS_ASSERT_OFFSET(ZSMixerParamIdentifySurface, m_SurfaceID, 41)

ZS_ASSERT_SIZE(ZSMixerParamHotPluginsList, 429);
ZS_ASSERT_OFFSET(ZSMixerParamHotPluginsList, m_ControlIDs, 41)
ZS_ASSERT_OFFSET(ZSMixerParamHotPluginsList, m_Count, 425)

}  // namespace tqMixerNS
