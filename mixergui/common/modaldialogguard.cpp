// Guarded dialogs: the per-dialog guard and the process-wide queue that opens them one at a time.
//
// A waiting guard opens its dialog from the approval itself instead of waiting for its own loop to
// return: with three or more guarded dialogs the waiting loops are nested, and an outer loop that
// is told to exit cannot return while an inner one runs, so a dialog opened only after its loop
// returned would never open (the inner guard waits for it, it waits for the inner loop).
#include "modaldialogguard.h"

#include "zcopenmenus.h"

#include <QCoreApplication>
#include <QDialog>

ModalDialogGuard::ModalDialogGuard()
{
    ModalDialogQueue& queue = ModalDialogQueue::Instance();
    connect(this, &ModalDialogGuard::dialogClosed, &queue, &ModalDialogQueue::onDialogClosed);
    connect(this, &ModalDialogGuard::requestDialogDisplay, &queue, &ModalDialogQueue::onDialogDisplayRequest);
    connect(&queue, &ModalDialogQueue::approveDialogDisplaying, this, &ModalDialogGuard::onDialogDisplayApproval);
}

ModalDialogGuard::~ModalDialogGuard()
{
    ModalDialogQueue::Instance().Forget(this);
}

int ModalDialogGuard::Exec(QDialog* dialog)
{
    if (!dialog || ModalDialogQueue::Instance().IsApplicationEnding())
        return -1;
    m_nResult = -1;
    m_bFinished = false;
    const QPointer<QDialog> shown(dialog);
    connect(dialog, &QDialog::finished, this, &ModalDialogGuard::onDialogChoiceAccepted);

    emit requestDialogDisplay(this);
    if (m_bEarlyApproval)
    {
        m_bEarlyApproval = false;
        dialog->open();
    }
    else
    {
        m_pWaitingDialog = dialog;
    }
    // One loop covers the wait for approval and the dialog being open; it ends when the dialog
    // finishes or the application quits.
    if (!m_bFinished)
        exec();
    m_pWaitingDialog = nullptr;

    // The dialog may have gone while its caller waited (a newer notice replacing it).
    if (!shown.isNull())
        disconnect(shown, &QDialog::finished, this, &ModalDialogGuard::onDialogChoiceAccepted);
    if (!m_bFinished)
    {
        // Ended without an answer: leave the queue so the next dialog is not held back.
        ModalDialogQueue::Instance().Forget(this);
        return -1;
    }
    return m_nResult;
}

void ModalDialogGuard::onDialogDisplayApproval(QObject* dialogGuard)
{
    if (dialogGuard != this)
        return;
    if (isRunning() && m_pWaitingDialog)
    {
        QDialog* dialog = m_pWaitingDialog;
        m_pWaitingDialog = nullptr;
        dialog->open();
    }
    else
    {
        m_bEarlyApproval = true;
    }
}

void ModalDialogGuard::onDialogChoiceAccepted(int result)
{
    m_nResult = result;
    m_bFinished = true;
    exit(0);
    emit dialogClosed(this);
}

ModalDialogQueue& ModalDialogQueue::Instance()
{
    static ModalDialogQueue s_queue;
    return s_queue;
}

void ModalDialogQueue::onDialogDisplayRequest(QObject* dialogGuard)
{
    m_waiting.append(dialogGuard);
    if (m_waiting.size() == 1)
        ApproveFirst();
}

void ModalDialogQueue::onDialogClosed(QObject* dialogGuard)
{
    if (m_waiting.isEmpty() || m_waiting.first() != dialogGuard)
        return;
    m_waiting.removeFirst();
    m_pApproved = nullptr;
    if (!m_waiting.isEmpty())
        ApproveFirst();
}

void ModalDialogQueue::ApproveFirst()
{
    // Not over a menu the user has open: the dialog would close it, and the choice the user was
    // making in it would be lost. The dialog opens once the menu has closed and its choice acted on.
    ZCOpenMenus::Instance().WhenClosed(this, [this] {
        if (m_waiting.isEmpty() || m_waiting.first() == m_pApproved)
            return;
        m_pApproved = m_waiting.first();
        emit approveDialogDisplaying(m_pApproved);
    });
}

void ModalDialogQueue::Forget(QObject* dialogGuard)
{
    if (m_waiting.isEmpty())
        return;
    if (m_waiting.first() == dialogGuard)
    {
        onDialogClosed(dialogGuard);
        return;
    }
    m_waiting.removeAll(dialogGuard);
}
