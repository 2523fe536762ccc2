// What the main window does with the engine's messages: the progress dialog it drives from the
// engine's progress, the table of mixer-message kinds, the engine's questions with the answers
// that go back, the set-up wizard's dialog and the toasts. The services object makes one with the
// main-window interface (what goes to the engine) and the window's operations
// (zimainwndoperations.h); the services and the notification road hand it the messages on the
// GUI thread; the road asks it the output-reassignment question there for the
// engine's thread. It also shows the warning after an unclean end and the box that names the
// hosts whose connections were removed.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ZSMixerMsg;
struct ZSMixerMsgProgress;
class QWidget;
class ZCMainWndInterface;
class ZCProgressDlg;
class ZCQtToastCenter;
class ZIMainWndOperations;

// One row of the engine's question kinds: what the box shows and how its buttons answer.
struct ZSNotificationQuestionRow
{
    const char* m_Title;
    std::vector<QString> m_Buttons;
    int m_DefaultButton;
    int m_EscapeButton;
    int m_IconType;
    int m_TrayIcon;  // 1 information, 2 warning, 3 critical
};

class ZCMainWndMessages : public QObject
{
    Q_OBJECT
public:
    // The identifier of the toast that is a device's control panel: this, then the device's MAC.
    static constexpr const char* kDevicePanelToastPrefix = "device panel ";

    // Message kinds of the engine's mixer messages.
    enum ZEMessageKind : int32_t
    {
        eKindMixerReady = 0,
        eKindCommandDone = 1,
        eKindProgress = 2,
        eKindClose = 3,
        eKindSampleRatePref = 4,
        eKindSoEMaster = 5,
        eKindSessionNotices = 7,
        eKindOutputReassignment = 8,
        eKindQuestion = 9,
        eKindWizardStep = 10,
        eKindWizardDismiss = 11,
        eKindWizardButton = 12,
        eKindToast = 13,
        eKindReflash = 14,
        eKindAutoConfigBlink = 15,
        eKindToastWithdrawal = 17,
    };
    // The answers of the question box that go back to the engine.
    enum ZENotificationAction : int32_t
    {
        eActionUndeciphered = 0,
        eActionCancel = 2,
        eActionOk = 3,
        eActionYes = 4,
        eActionNo = 5,
    };
    static constexpr int kNotificationAnswerSize = 1097;
    static constexpr int kMessageWaitMs = 3000;

    ZCMainWndMessages(ZCMainWndInterface& mainWnd, ZIMainWndOperations& window);
    ~ZCMainWndMessages() override;

    // ---- The progress dialog (GUI thread) ----
    // Made on first use: most runs show no progress, and the window's first frame need not wait
    // for a dialog it does not show.
    ZCProgressDlg* GetProgressDlg();
    bool IsProgressDlgVisible() const;
    void UpdateProgressBarStatus(const ZSMixerMsgProgress& message);
    void UpdateProgressValue(const ZSMixerMsgProgress& message);
    int StartProgressDlg(int ownerId, const ZSMixerMsgProgress& message);
    int ShowProgressDlg(int ownerId, const QString& title);
    void HideProgressDlg();
    static QString GetProgressMessageText(const ZSMixerMsgProgress& message);
    // What restores the window positions once a progress has ended; none does nothing.
    void SetPositionsRestorer(std::function<void()> restorer) { m_RestorePositions = std::move(restorer); }

    // ---- The engine's mixer messages ----
    // By the message's kind (GUI thread, with the road's copy).
    void ActOnProgressStatus(const ZSMixerMsg& message);
    // The output-reassignment question (GUI thread): the racks, one a line, are asked; true when
    // the user accepts.
    bool ConfirmOutputReassignment(const std::string& racks);
    // Rejects the output-reassignment dialog the window has up (GUI thread): the engine stopped
    // waiting for its answer.
    void WithdrawOutputsQuestion();
    // Asks the lines of the output reassignment and answers true when the user accepts; the output
    // reassignment dialog unless replaced.
    void SetOutputsConfirmer(std::function<bool(const std::vector<std::string>&)> confirmer);

    // The engine's question table; null for a row it does not have.
    static const ZSNotificationQuestionRow* FindQuestionRow(int row);
    // The action a clicked button id of the question box stands for.
    static int ActionOfButton(int buttonId);

    ZCQtToastCenter& GetToastCenter() const { return *m_pToastCenter; }

    // ---- The set-up wizard (GUI thread) ----
    // The engine's wizard messages are ignored from now on (the user switched the wizard off).
    void IgnoreWizard() { m_bWizardIgnored = true; }
    // A button of the wizard dialog goes back to the engine as the wizard command; its result.
    int SendWizardAnswer(uint32_t buttonId, uint32_t selection, uint32_t requestId);
    // Takes the wizard dialog down now (the window is closing).
    void CloseWizard();

    // ---- Boxes of the engine's notices (GUI thread) ----
    // Connects the notices the window's constructor connected.
    void ConnectEarlyEvents();
    // After an unclean end the window's positions wait until the warning has been answered.
    void SetRecoveryWarningPending(bool pending) { m_bRecoveryWarningPending = pending; }
    bool IsRecoveryWarningPending() const { return m_bRecoveryWarningPending; }
    // The warning (unless the console has already left its recovery), the end of the console's
    // recovery, the tab to select, and then the held-back positions.
    void ShowRecoveryWarning(int tab);
    // The name shown for a host: the engine's friendly name, else the SETUP inventory's, else the id.
    QString GetHostDisplayName(const QString& identity);
    // The box naming the hosts (comma-separated ids) whose connections were removed; the newest
    // replaces an earlier one.
    void ShowConnectionsConflicts(const QString& hosts);
    QWidget* GetConflictsMsgBox() const { return m_pConflictsMsgBox; }

private:
    void AskQuestion(const ZSMixerMsg& message);
    void SendNotificationAnswer(int action, int64_t messageId);
    void OnMessageEvent(int eventKind, const ZSMixerMsg& message);
    // The set-up wizard's messages (zcmainwndwizard.cpp): a step shown in the one wizard dialog
    // (made and shown for the first), its dismissal, and a button enabled or disabled.
    void OnWizardStep(const ZSMixerMsg& message);
    void OnWizardDismiss();
    void OnWizardButton(const ZSMixerMsg& message);
    void RestorePositions();

    ZCMainWndInterface& m_MainWnd;
    ZIMainWndOperations& m_Window;
    ZCProgressDlg* m_pProgressDlg = nullptr;  // a child of the window, once made
    std::unique_ptr<ZCQtToastCenter> m_pToastCenter;
    std::function<void()> m_RestorePositions;
    std::function<bool(const std::vector<std::string>&)> m_ConfirmOutputs;
    std::unique_ptr<QWidget> m_pWizardDlg;  // a child of the window while it is up
    bool m_bWizardIgnored = false;
    bool m_bRecoveryWarningPending = false;
    QPointer<QWidget> m_pConflictsMsgBox;  // the newest connections-conflict box
};
