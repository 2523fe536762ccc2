// The entry of every engine notification and the mixer-ready message. Nothing here touches a widget
// on the calling thread: it emits signals that reach the GUI thread through the main window's
// connections. Controls, parameters, surface information and the custom events follow in
// zcmixerappmainwnd_road.cpp.
#include "zcmixerappmainwnd.h"

#include "utils/zlog.h"
#include "zcgeneraltabpage.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zssurfacecontrolinfo.h"

namespace
{
constexpr int kCmdMixerReadyAnswer = 4038;

// The answer to the mixer-ready message: the short command and 30 bytes of fixed values.
#pragma pack(push, 1)
struct ZSMixerReadyAnswer : tqMixerNS::ZSMixerCommand
{
    int32_t m_First = 9;
    int32_t m_Second = 5;
    uint8_t m_Zero[8] = {};
    int16_t m_ZeroWord = 0;
    int32_t m_MinusOne[2] = {-1, -1};
    int32_t m_Last = -1;

    ZSMixerReadyAnswer() : tqMixerNS::ZSMixerCommand(kCmdMixerReadyAnswer, 1115) { m_Arg1Tag = 0; }
};
#pragma pack(pop)
static_assert(sizeof(ZSMixerReadyAnswer) == 1115, "the mixer-ready answer is 1,115 bytes");
}  // namespace

int ZCMixerAppMainWnd::NotifySurface(const ZSNotificationWrapper* notification)
{
    if (!notification || !notification->m_pPayload)
        return 0;
    if (notification->m_Family == ZSNotificationWrapper::eFamilySurfaceControlInfo)
        return NotifySurface_SurfaceControlInfo(static_cast<const ZSSurfaceControlInfo*>(notification->m_pPayload),
                                                notification->m_Extra);
    const auto* record = static_cast<const tqMixerNS::ZSMixerBasicStruct*>(notification->m_pPayload);
    // Every page is offered every engine struct (a hidden page only when it accepts it).
    for (const auto& entry : m_TabPages)
        entry.second->NotifyChildViews(record);
    switch (record->m_Kind)
    {
    case tqMixerNS::eMixerStructKind_Control:
        return NotifySurface_MixerControl(static_cast<const tqMixerNS::ZSMixerControl*>(notification->m_pPayload));
    case tqMixerNS::eMixerStructKind_Param:
        return NotifyMixerParam(static_cast<const tqMixerNS::ZSMixerParam*>(notification->m_pPayload));
    case tqMixerNS::eMixerStructKind_Command:
        return NotifyFirmwareStatus(record);
    case tqMixerNS::eMixerStructKind_Message:
        return NotifyMixerMessage_ActOnProgressStatus(record);
    default:
        return 0;
    }
}

int ZCMixerAppMainWnd::NotifyMixerMessage_ActOnProgressStatus(const tqMixerNS::ZSMixerBasicStruct* message)
{
    const auto* msg = static_cast<const ZSMixerMsg*>(message);
    if (msg->m_MsgKind != 0)
        return 0;
    // Mixer ready: the first one lets the window leave its minimised state.
    if (m_bEngineReady.exchange(true))
    {
        emit refreshView();
        return 0;
    }
    if (!m_Options.m_bMinimized)
        emit showMainView();
    emit refreshView();
    ZSMixerReadyAnswer answer;
    SendMixerCommand(&answer);
    return 0;
}

int ZCMixerAppMainWnd::NotifyFirmwareStatus(const tqMixerNS::ZSMixerBasicStruct*)
{
    return 0;
}

