// The first part of the engine notification road: the entry of every notification, the top-bar
// answers of surface information (the view-change answer above all) and the mixer-ready message.
// Nothing here touches a widget on the calling thread: it emits signals that reach the GUI thread
// through the main window's connections. The rest of the road (parameters, controls, the other
// message kinds, custom events) joins here.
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
    case tqMixerNS::eMixerStructKind_Message:
        return NotifyMixerMessage_ActOnProgressStatus(record);
    default:
        return 0;
    }
}

int ZCMixerAppMainWnd::NotifySurface_SurfaceControlInfo(const ZSSurfaceControlInfo* info, int)
{
    if (!info)
    {
        ZLOG(4, "pSurfaceCInfo NULL in NotifySurface_SurfaceControlInfo");
        return 0;
    }
    const uint16_t view = info->m_ControlID.m_ViewID.m_View;
    if (view >= kTabSlots)
    {
        ZLOG(6, "Illegal view ID");
        return 0;
    }
    const uint16_t* path = info->m_ControlID.m_Path;
    if (path[0] != 0)
        return 0;
    switch (path[1])
    {
    case 3:
        emit changeCurrentTab(static_cast<int>(info->m_Value));
        break;
    case 4:
        // The engine has finished its side of a view change; it waits until the GUI has too.
        if (IsOnGUIThread())
        {
            ZLOG(4, "blocking connection, guaranteed deadlock if we're on main thread");
            return 0;
        }
        if (m_bClosing)
            return 0;
        emit viewChangeUpdateFinished();
        break;
    default:
        break;
    }
    return 0;
}

int ZCMixerAppMainWnd::NotifySurface_MixerControl(const tqMixerNS::ZSMixerControl*)
{
    return 0;
}

int ZCMixerAppMainWnd::NotifyMixerParam(const tqMixerNS::ZSMixerParam*)
{
    return 0;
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

void ZCMixerAppMainWnd::customEvent(QEvent* event)
{
    QMainWindow::customEvent(event);
}
