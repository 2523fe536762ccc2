// The main window's road for the set-up wizard (zcmainwndmessages.h): the engine's wizard messages
// reach the one wizard dialog on the GUI thread, and the dialog's button reports go back to the
// engine as the wizard command (ZCMixerAppMainWnd::OnWizardButtonClicked).
#include "utils/zlog.h"
#include "zcmainwndmessages.h"
#include "zcmixerappmainwnd.h"
#include "zcwizarddialog.h"
#include "zssurfaceevent.h"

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
    if (auto* dialog = qobject_cast<ZCWizardDialog*>(m_Wnd.m_pWizardDlg.get()))
    {
        // A dialog the user hid with Escape stays hidden until the engine dismisses it.
        dialog->AlterDialog(step, requestId);
        return;
    }
    auto* dialog = new ZCWizardDialog(&m_Wnd, step, requestId);
    m_Wnd.m_pWizardDlg.reset(dialog);
    QObject::connect(dialog, &ZCWizardDialog::buttonClicked, &m_Wnd, &ZCMixerAppMainWnd::OnWizardButtonClicked);
    dialog->setModal(true);
    if (!(m_Wnd.m_Options.m_bMinimized && m_Wnd.isMinimized()))
        dialog->show();
}

void ZCMainWndMessages::OnWizardDismiss()
{
    if (!m_Wnd.m_pWizardDlg)
    {
        ZLOG(6, "ZCMixerAppMainWnd::HandleDismissWizard: No wizard is curently displayed");
        return;
    }
    // Later, in case the dismissal is handled from inside the dialog's own event.
    m_Wnd.m_pWizardDlg.release()->deleteLater();
}

void ZCMainWndMessages::OnWizardButton(const ZSMixerMsg& message)
{
    auto* dialog = qobject_cast<ZCWizardDialog*>(m_Wnd.m_pWizardDlg.get());
    if (dialog == nullptr)
    {
        ZLOG(6, "ZCMixerAppMainWnd::HandleToggleWizardButton: No wizard is curently displayed");
        return;
    }
    if (message.m_Size < static_cast<int32_t>(sizeof(ZSMixerMsgButton)))
        return;
    const auto& toggle = static_cast<const ZSMixerMsgButton&>(message);
    dialog->EnableButton(static_cast<uint32_t>(toggle.m_ButtonID), toggle.m_Enable != 0);
}
