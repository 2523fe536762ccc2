// An engine link whose answers a test gives: each kind of record, the surface events, the
// inter-map commands and the I/O view mode go to the function the test set for them; whatever has
// no function answers as a window without an engine does (kNoLink, not connected).
#pragma once

#include <functional>

#include "zcenginelink.h"
#include "zcnoapplogic.h"
#include "zsmixercommand.h"
#include "zsmixerparam.h"
#include "zssurfaceevent.h"

class ZCTestEngineLink final : public ZIEngineLink
{
public:
    bool IsConnected() const override { return false; }
    int Get(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        if (record->m_Kind == tqMixerNS::eMixerStructKind_Param && m_GetParam)
            return m_GetParam(static_cast<tqMixerNS::ZSMixerParam*>(record));
        return kNoLink;
    }
    int Set(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        if (record->m_Kind == tqMixerNS::eMixerStructKind_Param && m_SetParam)
            return m_SetParam(static_cast<tqMixerNS::ZSMixerParam*>(record));
        if (record->m_Kind == tqMixerNS::eMixerStructKind_Command && m_SendCommand)
            return m_SendCommand(static_cast<tqMixerNS::ZSMixerCommand*>(record));
        return kNoLink;
    }
    int SendSurfaceEvent(ZSSurfaceEvent* event) override { return m_SendEvent ? m_SendEvent(event) : kNoLink; }
    int SendSurfaceEventAsync(ZSSurfaceEvent*) override { return kNoLink; }
    int SendInterMapSurfaceCommand(const ZSSurfaceCommand* command) override
    {
        return m_SendInterMap ? m_SendInterMap(command) : kNoLink;
    }
    int OverviewSectionViewModeWasChanged(int, const ZSSurfaceViewID&) override { return kNoLink; }
    int IOViewModeWasChanged(int mode) override { return m_IOViewMode ? m_IOViewMode(mode) : kNoLink; }
    int SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo*) override { return kNoLink; }
    int LoadConfigByType(unsigned short) override { return kNoLink; }
    ZCAppLogic& Logic() override { return ZCNoAppLogic::Instance(); }

    std::function<int(tqMixerNS::ZSMixerParam*)> m_GetParam;
    std::function<int(tqMixerNS::ZSMixerParam*)> m_SetParam;
    std::function<int(tqMixerNS::ZSMixerCommand*)> m_SendCommand;
    std::function<int(ZSSurfaceEvent*)> m_SendEvent;
    std::function<int(const ZSSurfaceCommand*)> m_SendInterMap;
    std::function<int(int)> m_IOViewMode;
};
