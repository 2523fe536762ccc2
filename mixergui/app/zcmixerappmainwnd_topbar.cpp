// The top bar's actions that the main window carries out for it: the current rack's latency and
// link groups, the mirror status indicator, and the set-up wizard's button answers to the engine.
#include "zcmixerappmainwnd.h"

#include "itopbar.h"
#include "utils/zlog.h"
#include "zemixercommandtype.h"
#include "zsmixercommand.h"
#include "zssurfaceevent.h"

namespace
{
constexpr uint16_t kEmpty = 0xFFFF;
constexpr uint16_t kRackView = 9;
constexpr uint16_t kLinkGroups = 2;
constexpr uint16_t kLatencyGroups = 3;
constexpr uint16_t kGroupMenu = 1;
constexpr uint16_t kGroupChosen = 2;
constexpr int kMirrorIndicator = 11;

void AssignGroup(ZCMixerAppMainWnd& wnd, uint16_t groups, int group, const char* kind)
{
    if (group < 1 || group > kEmpty)
    {
        ZLOG(6, "Top Bar: no " << kind << " grp#" << group);
        return;
    }
    wnd.SendRackEvent(groups, kGroupChosen, static_cast<uint16_t>(group - 1), 0.0);
    tqMixerNS::ZSTrackID track;
    wnd.GetCurrentChannelTrackID(track);
    ZLOG(4, "Top Bar: Assign rack#" << track.m_Index + 1 << " to " << kind << " grp#" << group);
}

#pragma pack(push, 1)
// The wizard's answer: the command's short form and the three numbers of the button.
struct ZSMixerCommandWizardAnswer : tqMixerNS::ZSMixerCommand
{
    uint32_t m_ButtonId = 0;
    uint32_t m_Selection = 0;
    uint32_t m_RequestId = 0;
    ZSMixerCommandWizardAnswer() : ZSMixerCommand(tqMixerNS::eMixerCommandType_WizardDialog, 1097) {}
};
#pragma pack(pop)
static_assert(sizeof(ZSMixerCommandWizardAnswer) == 1097, "the wizard's answer is 1,097 bytes");
}  // namespace

int ZCMixerAppMainWnd::SendRackEvent(uint16_t control, uint16_t what, uint16_t which, double value)
{
    ZSSurfaceEvent event;
    event.m_ControlID.m_ViewID.m_View = kRackView;
    event.m_ControlID.m_ViewID.m_SubView = kEmpty;
    event.m_ControlID.m_Path[0] = control;
    event.m_ControlID.m_Path[1] = kEmpty;
    event.m_ControlID.m_Path[2] = what;
    event.m_ControlID.m_Path[3] = which;
    event.m_ControlID.m_Path[4] = kEmpty;
    event.m_ValueType = kEmpty;
    event.m_Value = value;
    return SendSurfaceEvent(&event);
}

void ZCMixerAppMainWnd::OnclickLatencyGroupBtn()
{
    SendRackEvent(kLatencyGroups, kGroupMenu, kEmpty, 0.0);
}

void ZCMixerAppMainWnd::OnclickLinkGroupBtn()
{
    SendRackEvent(kLinkGroups, kGroupMenu, kEmpty, 0.0);
}

void ZCMixerAppMainWnd::OnSendLatencyGroupSelected(int group)
{
    AssignGroup(*this, kLatencyGroups, group, "latency");
}

void ZCMixerAppMainWnd::OnSendLinkGroupSelected(int group)
{
    AssignGroup(*this, kLinkGroups, group, "link");
}

void ZCMixerAppMainWnd::OnSetTopBarMirrorStatus(int uStatusIndex, int uStatusError)
{
    const int state = (uStatusError == 1 || uStatusError == 2) ? 1 : uStatusIndex == 1 ? 0 : 2;
    if (m_pTopBar)
        m_pTopBar->SetIndicatorStatus(kMirrorIndicator, state);
    emit sendDataToTopbar(ZSTopBarUpdate{4, state, QString(), kMirrorIndicator});
}

int ZCMixerAppMainWnd::OnWizardButtonClicked(uint32_t buttonId, uint32_t selection, uint32_t requestId)
{
    ZSMixerCommandWizardAnswer answer;
    answer.m_ButtonId = buttonId;
    answer.m_Selection = selection;
    answer.m_RequestId = requestId;
    const int result = SendMixerCommand(&answer);
    if (result != 0)
        ZLOG(6, "SendMixerCommand failed for eMixerCommandType_WizardDialog");
    return result;
}
