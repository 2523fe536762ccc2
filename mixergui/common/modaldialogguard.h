// Guarded dialogs open one at a time: a dialog run through a ModalDialogGuard waits until the
// process-wide ModalDialogQueue lets it open, so notices that arrive while the user answers
// another dialog queue up instead of piling up on screen, and none comes up over a menu the user
// has open. The caller waits in a nested event loop
// and gets the dialog's result as a return value.
#pragma once

#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QPointer>

class QDialog;

class ModalDialogGuard : public QEventLoop
{
    Q_OBJECT

public:
    ModalDialogGuard();
    ~ModalDialogGuard() override;

    // Opens the dialog when its turn comes and returns its result code, or -1 when the wait ended
    // without the dialog finishing (the application quitting) or the application is ending.
    int Exec(QDialog* dialog);

signals:
    void requestDialogDisplay(QObject* dialogGuard);
    void dialogClosed(QObject* dialogGuard);

public slots:
    void onDialogDisplayApproval(QObject* dialogGuard);
    void onDialogChoiceAccepted(int result);

private:
    int m_nResult = -1;
    bool m_bEarlyApproval = false;
    bool m_bFinished = false;
    QPointer<QDialog> m_pWaitingDialog;  // set while waiting for approval
};

class ModalDialogQueue : public QObject
{
    Q_OBJECT

public:
    static ModalDialogQueue& Instance();

    // Guards in request order; the head is the one whose dialog may be open.
    const QList<QObject*>& GetWaitingList() const { return m_waiting; }

    // Drops a guard that goes away while still listed; when it was the head, the next one is
    // approved.
    void Forget(QObject* dialogGuard);

    // Set while the application ends: a dialog asked for then is not opened (a guard's Exec and a
    // message box answer -1 at once). A notice posted before the end and delivered while the end
    // serves the engine's last deliveries would otherwise hold the end open until someone answered
    // it, with the main window gone.
    void SetApplicationEnding(bool ending) { m_bApplicationEnding = ending; }
    bool IsApplicationEnding() const { return m_bApplicationEnding; }

signals:
    void approveDialogDisplaying(QObject* dialogGuard);

public slots:
    void onDialogClosed(QObject* dialogGuard);
    void onDialogDisplayRequest(QObject* dialogGuard);

private:
    ModalDialogQueue() = default;
    // Lets the first guard open its dialog, as soon as no menu is open.
    void ApproveFirst();

    QList<QObject*> m_waiting;
    QObject* m_pApproved = nullptr;  // the first guard, once it was let open its dialog
    bool m_bApplicationEnding = false;
};
