// The process's engine link and the link that reaches no engine.
#include "zcenginelink.h"

#include "zcnoapplogic.h"
#include "zcrx_app.h"
#include "zssurfaceevent.h"

// Passes each engine request straight to the ZCRx_App it refers to, turning plain integers into
// the enum types expected there, and supplies the shared link and logic object used when there is
// no engine.
int ZCRxEngineLink::Get(tqMixerNS::ZSMixerBasicStruct* record)
{
    return m_Rx.GetMixerStruct(record);
}

int ZCRxEngineLink::Set(tqMixerNS::ZSMixerBasicStruct* record)
{
    return m_Rx.SetMixerStruct(record);
}

// The answer is 0 on every call, so it tells the caller only that the event was handed on.
int ZCRxEngineLink::SendSurfaceEvent(ZSSurfaceEvent* event)
{
    m_Rx.RunAllocateAndSendEventFromSurfaceToSurfaceDriver(event);
    return 0;
}

int ZCRxEngineLink::SendSurfaceEventAsync(ZSSurfaceEvent* event)
{
    m_Rx.RunASynchronousSendEventFromSurfaceToSurfaceDriver(event);
    return 0;
}

int ZCRxEngineLink::SendInterMapSurfaceCommand(const ZSSurfaceCommand* command)
{
    return m_Rx.SendInterMapSurfaceCommand(command);
}

// The cast does not check the range, so the caller must pass a valid section number.
int ZCRxEngineLink::OverviewSectionViewModeWasChanged(int section, const ZSSurfaceViewID& view)
{
    return m_Rx.OverviewSectionViewModeWasChanged(static_cast<ZEOvvSec>(section), view);
}

int ZCRxEngineLink::IOViewModeWasChanged(int mode)
{
    return m_Rx.IOViewModeWasChanged(static_cast<ZESurfaceSubview_IO>(mode));
}

int ZCRxEngineLink::SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info)
{
    return m_Rx.SetCurrentMatrixViewAssignmentsInfo(info);
}

int ZCRxEngineLink::LoadConfigByType(unsigned short type)
{
    return m_Rx.LoadConfigByType(type);
}

ZCAppLogic& ZCRxEngineLink::Logic()
{
    return m_Rx.AppLogic();
}

// The static is built on the first call and shared by all callers.
ZCNoEngineLink& ZCNoEngineLink::Instance()
{
    static ZCNoEngineLink none;
    return none;
}

ZCAppLogic& ZCNoEngineLink::Logic()
{
    return ZCNoAppLogic::Instance();
}
