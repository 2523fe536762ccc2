// The main window's road for the set-up wizard (zcmainwndmessages.h): the engine's wizard messages
// reach the one wizard dialog on the GUI thread, and the dialog's button reports go back to the
// engine as the wizard command.
#include "utils/zlog.h"
#include "zcmainwndinterface.h"
#include "zcmainwndmessages.h"
#include "zcwizarddialog.h"
#include "zemixercommandtype.h"
#include "zimainwndoperations.h"
#include "zsmixercommand.h"
#include "zssurfaceevent.h"

namespace {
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

void ZCMainWndMessages::OnWizardStep(const ZSMixerMsg& message)
{
    // The copy was made by the message's kind: a record too short for a step has no lists.
    if (message.m_Size < static_cast<int32_t>(sizeof(ZSMixerMsgStringLists)))
    {
        ZLOG(6, "wizard step without its payload");
        return;
    }
    uint32_t requestId = 0;
    const ZSWizardMessage step =
        ZSWizardMessage::FromMixerMsg(static_cast<const ZSMixerMsgStringLists&>(message), requestId);
    if (auto* dialog = qobject_cast<ZCWizardDialog*>(m_pWizardDlg.get()))
    {
        // A dialog the user hid with Escape stays hidden until the engine dismisses it.
        dialog->AlterDialog(step, requestId);
        return;
    }
    auto* dialog = new ZCWizardDialog(m_Window.DialogParent(), step, requestId);
    m_pWizardDlg.reset(dialog);
    QObject::connect(dialog, &ZCWizardDialog::buttonClicked, this, &ZCMainWndMessages::SendWizardAnswer);
    dialog->setModal(true);
    if (!m_Window.IsKeptMinimized())
        dialog->show();
}

void ZCMainWndMessages::OnWizardDismiss()
{
    if (!m_pWizardDlg)
    {
        // The text names the window's handler, as the log has always said it, so a search of old
        // and new logs finds both.
        ZLOG(6, "ZCMixerAppMainWnd::HandleDismissWizard: No wizard is curently displayed");
        return;
    }
    // Later, in case the dismissal is handled from inside the dialog's own event.
    m_pWizardDlg.release()->deleteLater();
}

void ZCMainWndMessages::OnWizardButton(const ZSMixerMsg& message)
{
    auto* dialog = qobject_cast<ZCWizardDialog*>(m_pWizardDlg.get());
    if (dialog == nullptr)
    {
        // The text names the window's handler, as the log has always said it, so a search of old
        // and new logs finds both.
        ZLOG(6, "ZCMixerAppMainWnd::HandleToggleWizardButton: No wizard is curently displayed");
        return;
    }
    if (message.m_Size < static_cast<int32_t>(sizeof(ZSMixerMsgButton)))
        return;
    const auto& toggle = static_cast<const ZSMixerMsgButton&>(message);
    dialog->EnableButton(static_cast<uint32_t>(toggle.m_ButtonID), toggle.m_Enable != 0);
}

int ZCMainWndMessages::SendWizardAnswer(uint32_t buttonId, uint32_t selection, uint32_t requestId)
{
    ZSMixerCommandWizardAnswer answer;
    answer.m_ButtonId = buttonId;
    answer.m_Selection = selection;
    answer.m_RequestId = requestId;
    const int result = m_MainWnd.SendMixerCommand(&answer);
    if (result != 0)
        ZLOG(6, "SendMixerCommand failed for eMixerCommandType_WizardDialog");
    return result;
}

void ZCMainWndMessages::CloseWizard()
{
    m_pWizardDlg.reset();
}
