// The main window's handling of the engine's messages (see zcmainwndmessages.h).
#include "zcmainwndmessages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include <cstdio>
#include <cstring>

#include "commonutils_msgbox.h"
#include "idevicecontrol.h"
#include "isysteminventorytab.h"
#include "itopbar.h"
#include "uimessages.h"
#include "utils/zlog.h"
#include "zccustommsgbox.h"
#include "zcdeferredpolish.h"
#include "zcguicustomevent.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcmainwndsessions.h"
#include "zcoutputreassignmentdialog.h"
#include "zcprogressdlg.h"
#include "zcqttoastcenter.h"
#include "zcsetuptab.h"
#include "zcutf8text.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zimainwndoperations.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsrecordlayout.h"
#include "zsreflashvndevicesmessage.h"
#include "zsstartupoptions.h"
#include "zssurfaceevent.h"

using namespace tqMixerNS;

namespace {
constexpr uint32_t kMaxPercent = 100;
// The custom events the messages of the wizard and the toasts become, by message kind.
struct ZSMessageEventRow
{
    int32_t m_MessageKind;
    int m_EventKind;
};
const ZSMessageEventRow kMessageEvents[] = {
    {ZCMainWndMessages::eKindWizardStep, ZCGUICustomEvent::eKindWizardStep},
    {ZCMainWndMessages::eKindWizardDismiss, ZCGUICustomEvent::eKindWizardDismiss},
    {ZCMainWndMessages::eKindWizardButton, ZCGUICustomEvent::eKindWizardButton},
    {ZCMainWndMessages::eKindToast, ZCGUICustomEvent::eKindToast},
    {ZCMainWndMessages::eKindToastWithdrawal, ZCGUICustomEvent::eKindToastWithdrawal},
};

#pragma pack(push, 1)
// The answer to the mixer-ready message: the short command and 30 bytes of fixed values.
struct ZSMixerReadyAnswer : ZSMixerCommand
{
    int32_t m_First = 9;
    int32_t m_Second = 5;
    uint8_t m_Zero[8] = {};
    int16_t m_ZeroWord = 0;
    int32_t m_MinusOne[2] = {-1, -1};
    int32_t m_Last = -1;

    ZSMixerReadyAnswer() : ZSMixerCommand(eMixerCommandType_MixerReadyAnswer, 1115) { m_Arg1Tag = 0; }
};

// The answer to an engine's question: the short command, the action and the question's id.
struct ZSNotificationAnswer : ZSMixerCommand
{
    int32_t m_Action;
    int64_t m_MessageId;

    ZSNotificationAnswer(int32_t action, int64_t messageId)
        : ZSMixerCommand(eMixerCommandType_Notification, ZCMainWndMessages::kNotificationAnswerSize),
          m_Action(action),
          m_MessageId(messageId)
    {}
};
#pragma pack(pop)
static_assert(sizeof(ZSMixerReadyAnswer) == 1115, "the mixer-ready answer is 1,115 bytes");
ZS_ASSERT_SIZE(ZSNotificationAnswer, 1097);
ZS_ASSERT_OFFSET(ZSNotificationAnswer, m_Action, 1085)
ZS_ASSERT_OFFSET(ZSNotificationAnswer, m_MessageId, 1089)

constexpr int kWarningIcon = 3;
constexpr int kInformationIcon = 4;
constexpr std::size_t kMaxHostIdBytes = 1023;

// A modal box of ours with the single button "Ok"; the text is shown as it is, never as markup
// (host and device names come from the network).
ZCCustomMsgBox* MakeOkBox(QWidget* parent, const QString& text, int iconType)
{
    auto* box = new ZCCustomMsgBox(parent, text, {QStringLiteral("Ok")}, 0, 0, true, iconType);
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("m_pMessageText")))
        label->setTextFormat(Qt::PlainText);
    box->setModal(true);
    return box;
}

QString TextOf(const ZSMixerMsg& message)
{
    return QString::fromUtf8(message.m_MsgText.c_str(), static_cast<int>(message.m_MsgText.size()));
}

// The progress copy the signal carries: a record shorter than a progress keeps its values at 0.
ZSMixerMsgProgress ProgressOf(const ZSMixerMsg& message)
{
    ZSMixerMsgProgress progress;
    static_cast<ZSMixerMsg&>(progress) = message;
    progress.m_Size = sizeof(ZSMixerMsgProgress);
    if (message.m_Size >= static_cast<int32_t>(sizeof(ZSMixerMsgProgress)))
        std::memcpy(progress.m_Progress, static_cast<const ZSMixerMsgProgress&>(message).m_Progress,
                    sizeof progress.m_Progress);
    return progress;
}

// The output reassignment's racks: one per line; a final newline adds no empty line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
        {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool IsGUIThread(const QObject& object)
{
    return QThread::currentThread() == object.thread();
}

void CheckGUIThread(const QObject& object)
{
    if (!IsGUIThread(object))
        ZLOG(4, "not on main thread");
}
}  // namespace

ZCMainWndMessages::ZCMainWndMessages(ZCMainWndInterface& mainWnd, ZIMainWndOperations& window)
    : QObject(nullptr),
      m_MainWnd(mainWnd),
      m_Window(window),
      m_pToastCenter(std::make_unique<ZCQtToastCenter>(&mainWnd))
{
    // The engine's question has no window of its own to belong to: the dialog stands alone.
    m_ConfirmOutputs = [](const std::vector<std::string>& racks) {
        return ZCOutputReassignmentDialog::Confirm(nullptr, racks);
    };
    // A device's control panel, which the console poses as a toast named after the device's MAC,
    // stands by that device's tile while the tile is on the screen, not in the screen's corner.
    m_pToastCenter->SetAnchorFinder([this](const QString& identifier) -> QWidget* {
        const QString prefix = QString::fromLatin1(kDevicePanelToastPrefix);
        if (!identifier.startsWith(prefix))
            return nullptr;
        ISystemInventoryTab* page = m_Window.InventoryPage();
        auto* tile = dynamic_cast<QWidget*>(page ? page->FindDeviceTile(identifier.mid(prefix.size())) : nullptr);
        return tile && tile->isVisible() ? tile : nullptr;
    });
}

ZCMainWndMessages::~ZCMainWndMessages() = default;

// ---- The progress dialog ----------------------------------------------------------------------------

ZCProgressDlg* ZCMainWndMessages::GetProgressDlg()
{
    if (!m_pProgressDlg)
    {
        m_pProgressDlg = new ZCProgressDlg(m_Window.DialogParent());
        // A window of its own that shows only while an operation reports progress: styled then,
        // not when the main window is.
        ZCDeferredPolish::Instance().Defer(m_pProgressDlg);
    }
    return m_pProgressDlg;
}

bool ZCMainWndMessages::IsProgressDlgVisible() const
{
    return m_pProgressDlg && m_pProgressDlg->isVisible();
}

QString ZCMainWndMessages::GetProgressMessageText(const ZSMixerMsgProgress& message)
{
    return ZCMainWndSessions::ProgressMessageText(message.m_Progress[0], TextOf(message));
}

void ZCMainWndMessages::UpdateProgressBarStatus(const ZSMixerMsgProgress& message)
{
    // Before the window is complete there is nothing to show the progress over. The road's copy
    // owns any memory object of the record and frees it with the copy.
    if (!m_Window.IsComplete())
        return;
    const int kind = message.m_Progress[0];
    const int start = message.m_Progress[1];
    const int durationMs = message.m_Progress[2];
    const int end = message.m_Progress[3];
    if (durationMs == 0)
    {
        UpdateProgressValue(message);
        return;
    }
    if (end < start || end > static_cast<int>(kMaxPercent))
    {
        ZLOG(6, "Illegal start or end times");
        return;
    }
    if (start == 0)
        ShowProgressDlg(kind, GetProgressMessageText(message));
    GetProgressDlg()->Animate(durationMs, start, static_cast<int>(kMaxPercent));
}

void ZCMainWndMessages::UpdateProgressValue(const ZSMixerMsgProgress& message)
{
    CheckGUIThread(*this);
    const int kind = message.m_Progress[0];
    const auto value = static_cast<uint32_t>(message.m_MsgValue);
    if (value == 0)
    {
        StartProgressDlg(kind, message);
    }
    else if (value == kMaxPercent)
    {
        CheckGUIThread(*this);
        if (GetProgressDlg()->End(kind) == 0)
        {
            QApplication::restoreOverrideCursor();
            RestorePositions();
        }
    }
    else if (value > kMaxPercent)
    {
        QApplication::restoreOverrideCursor();
        ZLOG(6, "Value should be percentage between 0 and 100: " << value);
    }
    else
    {
        CheckGUIThread(*this);
        GetProgressDlg()->UpdateDlgProgress(kind, static_cast<int>(value));
    }
}

int ZCMainWndMessages::StartProgressDlg(int ownerId, const ZSMixerMsgProgress& message)
{
    CheckGUIThread(*this);
    if (!QApplication::overrideCursor())
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    return ShowProgressDlg(ownerId, GetProgressMessageText(message));
}

int ZCMainWndMessages::ShowProgressDlg(int ownerId, const QString& title)
{
    ZCProgressDlg* const dialog = GetProgressDlg();
    const int result = dialog->Begin(ownerId);
    // Another operation holds the dialog: its title and place stay as they are.
    if (result != 0)
        return result;
    // Centred on the window that holds the SETUP page, wherever that window stands on the screen.
    QWidget* holder = m_Window.SetupPageWindow();
    const QPoint origin = holder->mapToGlobal(QPoint(0, 0));
    const QSize size = dialog->size();
    dialog->setGeometry(origin.x() + holder->width() / 2 - size.width() / 2,
                        origin.y() + holder->height() / 2 - size.height() / 2, size.width(), size.height());
    dialog->SetTitle(title);
    const bool runSilently = false;
    dialog->SetHidden(runSilently);
    std::printf("isRunSilently: %d\n", runSilently ? 1 : 0);
    std::fflush(stdout);
    m_Window.CloseSplashScreen();
    return result;
}

void ZCMainWndMessages::HideProgressDlg()
{
    if (m_pProgressDlg)
        m_pProgressDlg->hide();
    RestorePositions();
}

void ZCMainWndMessages::RestorePositions()
{
    if (m_RestorePositions)
        m_RestorePositions();
}

// ---- The engine's mixer messages --------------------------------------------------------------------

void ZCMainWndMessages::ActOnProgressStatus(const ZSMixerMsg& message)
{
    ZIMainWndOperations& w = m_Window;
    switch (message.m_MsgKind)
    {
    case eKindMixerReady:
    {
        // The first one lets the window leave its minimised state and is answered.
        if (w.IsEngineReady())
        {
            emit w.GetEvents().refreshView();
            return;
        }
        w.SetEngineReady(true);
        if (!w.GetOptions().m_bMinimized)
            emit w.GetEvents().showMainView();
        emit w.GetEvents().refreshView();
        ZSMixerReadyAnswer answer;
        m_MainWnd.SendMixerCommand(&answer);
        return;
    }
    case eKindCommandDone:
        if (message.m_MsgType == eMixerCommandType_ConvertSession)
            emit w.GetEvents().sessionConvertMessageDone();
        return;
    case eKindProgress:
    {
        const auto value = static_cast<uint32_t>(message.m_MsgValue);
        if (value <= kMaxPercent)
            emit w.GetEvents().updateProgressBarStatus(ProgressOf(message));
        else
            ZLOG(6, "Value should be percentage between 0 and 100: " << value);
        return;
    }
    case eKindClose:
        w.CloseWindow();
        return;
    case eKindSampleRatePref:
        emit w.GetEvents().enableSRPrefCB(message.m_MsgValue != 0);
        return;
    case eKindSoEMaster:
        emit w.GetEvents().soeMasterChanged();
        return;
    case eKindSessionNotices:
        if (w.GetOptions().m_bShowVNSOfflineMsg)
            emit w.GetEvents().sessionConversionNotices(TextOf(message));
        return;
    case eKindOutputReassignment:
        // The road asks it for the engine, whose record takes the answer: a copy has no one to
        // answer.
        return;
    case eKindQuestion:
        AskQuestion(message);
        return;
    case eKindReflash:
    {
        auto reflash = std::make_shared<ZSReflashVNDevicesMessage>();
        std::memcpy(reflash->m_Message, reinterpret_cast<const uint8_t*>(&message), sizeof reflash->m_Message);
        if (message.m_Size >= static_cast<int32_t>(sizeof(ZSMixerMsgTexts)))
        {
            const auto& texts = static_cast<const ZSMixerMsgTexts&>(message);
            std::memcpy(reflash->m_Devices, texts.m_Texts, sizeof reflash->m_Devices);
            reflash->m_DeviceCount = texts.m_ValueA;
            reflash->m_Value = texts.m_ValueB;
            reflash->m_Flag = texts.m_Flag;
        }
        emit w.GetEvents().reflashVNDevices(reflash);
        return;
    }
    case eKindAutoConfigBlink:
        emit w.GetEvents().autoConfigButtonBlinking(message.m_MsgValue != 0);
        return;
    default:
        for (const ZSMessageEventRow& row : kMessageEvents)
            if (row.m_MessageKind == message.m_MsgKind)
                OnMessageEvent(row.m_EventKind, message);
        return;
    }
}

void ZCMainWndMessages::SetOutputsConfirmer(std::function<bool(const std::vector<std::string>&)> confirmer)
{
    m_ConfirmOutputs = std::move(confirmer);
}

bool ZCMainWndMessages::ConfirmOutputReassignment(const std::string& racks)
{
    return m_ConfirmOutputs(SplitLines(racks));
}

void ZCMainWndMessages::WithdrawOutputsQuestion()
{
    // The window asks without a parent; the overview pages' own questions have theirs and stay.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ZCOutputReassignmentDialog*>(window))
            if (dialog->parentWidget() == nullptr && dialog->isVisible())
                dialog->reject();
}

const ZSNotificationQuestionRow* ZCMainWndMessages::FindQuestionRow(int row)
{
    static const ZSNotificationQuestionRow rows[] = {
        {"Information", {QStringLiteral("Ok")}, 0, 0, 2, 1},
        {"Question", {QStringLiteral("Yes"), QStringLiteral("No")}, 0, 1, 1, 2},
        {"Proceed?", {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")}, 0, 2, 3, 3},
    };
    if (row < 0 || row >= static_cast<int>(sizeof rows / sizeof rows[0]))
        return nullptr;
    return &rows[row];
}

int ZCMainWndMessages::ActionOfButton(int buttonId)
{
    static const struct
    {
        int m_ButtonId;
        int m_Action;
    } actions[] = {
        {tqMixerAppUtils::eMsgBoxBtnOk, eActionOk},
        {tqMixerAppUtils::eMsgBoxBtnYes, eActionYes},
        {tqMixerAppUtils::eMsgBoxBtnNo, eActionNo},
        {tqMixerAppUtils::eMsgBoxBtnCancel, eActionCancel},
    };
    for (const auto& row : actions)
        if (row.m_ButtonId == buttonId)
            return row.m_Action;
    return eActionUndeciphered;
}

void ZCMainWndMessages::AskQuestion(const ZSMixerMsg& message)
{
    const int64_t messageId = message.m_Extra2;
    const bool hasPayload = message.m_Size >= static_cast<int32_t>(sizeof(ZSMixerMsgPair));
    const auto& pair = static_cast<const ZSMixerMsgPair&>(message);
    const ZSNotificationQuestionRow* row = hasPayload ? FindQuestionRow(pair.m_Values[0]) : nullptr;
    if (!row)
    {
        // A question the program cannot ask is answered at once, so that the engine does not wait.
        ZLOG(6, "notification question of an unknown kind " << (hasPayload ? pair.m_Values[0] : -1) << " answered 0");
        SendNotificationAnswer(eActionUndeciphered, messageId);
        return;
    }
    const QString text = TextOf(message);
    QStringList captions;
    for (const QString& caption : row->m_Buttons)
        captions.append(caption);
    QPointer<ZCMainWndMessages> self(this);
    auto callback = [self, row, text, captions, messageId] {
        if (!self)
            return;
        // The console may pose several at once (its start-up notices do): they open one by one.
        const int clicked = tqMixerAppUtils::AskMsgBoxInTurn(
            self->m_Window.DialogParent(), text, captions, row->m_DefaultButton, row->m_EscapeButton, row->m_IconType);
        if (!self)
            return;
        const int action = ActionOfButton(clicked);
        if (action == eActionUndeciphered)
            ZLOG(4, "undecipherable action");
        self->SendNotificationAnswer(action, messageId);
    };
    m_MainWnd.DisplaySystemMessageAsync(QString::fromLatin1(row->m_Title), text, callback, row->m_TrayIcon,
                                        pair.m_Values[1]);
}

void ZCMainWndMessages::SendNotificationAnswer(int action, int64_t messageId)
{
    ZSNotificationAnswer answer(action, messageId);
    if (m_MainWnd.SendMixerCommand(&answer) != 0)
        ZLOG(6, "SendMixerCommand failed for eMixerCommandType_Notification");
}

void ZCMainWndMessages::OnMessageEvent(int eventKind, const ZSMixerMsg& message)
{
    const bool wizardIgnored = m_bWizardIgnored;
    switch (eventKind)
    {
    case ZCGUICustomEvent::eKindWizardStep:
        if (!wizardIgnored)
            OnWizardStep(message);
        return;
    case ZCGUICustomEvent::eKindWizardDismiss:
        if (!wizardIgnored)
            OnWizardDismiss();
        return;
    case ZCGUICustomEvent::eKindWizardButton:
        if (!wizardIgnored)
            OnWizardButton(message);
        return;
    case ZCGUICustomEvent::eKindToast:
        // The copy was made by the message's kind: a record too short for a toast has no request.
        if (message.m_Size >= static_cast<int32_t>(sizeof(ZSMixerMsgSurfaceData)))
            m_pToastCenter->PoseToast(static_cast<const ZSMixerMsgSurfaceData&>(message));
        else
            ZLOG(6, "toast request without its payload");
        return;
    case ZCGUICustomEvent::eKindToastWithdrawal:
        m_pToastCenter->DismissToast(message);
        return;
    default:
        return;
    }
}

// ---- Boxes of the engine's notices --------------------------------------------------------------------

void ZCMainWndMessages::ConnectEarlyEvents()
{
    ZCMainWndEvents& events = m_Window.GetEvents();
    // Deferred on purpose: the warning's box waits for the user, and the main view's showing and the
    // console's ready answer, which follow the request in the same delivery, must not wait with it.
    connect(&events, &ZCMainWndEvents::requestAudioGlitchWarningDisplay, this, &ZCMainWndMessages::ShowRecoveryWarning,
            Qt::QueuedConnection);
    connect(&events, &ZCMainWndEvents::connectionsConflictsErrorMsg, this,
            &ZCMainWndMessages::ShowConnectionsConflicts);
}

void ZCMainWndMessages::ShowRecoveryWarning(int tab)
{
    ZSMixerParam recovery(eMixerParamType_YJApplicationRecovery);
    if (m_MainWnd.GetMixerParam(&recovery) == 0 && recovery.m_Value == 0)
    {
        const QString text = UIConst::kMsgRecoveredFromUncleanShutdown.arg(m_MainWnd.GetProductDisplayName());
        std::unique_ptr<ZCCustomMsgBox> box(MakeOkBox(m_Window.DialogParent(), text, kWarningIcon));
        box->ExecInTurn();
    }
    ZSMixerCommand command(eMixerCommandType_EndRecoveryMode);
    command.m_Arg1Tag = 0;
    if (m_MainWnd.SendMixerCommand(&command) != 0)
        ZLOG(6, "Failed to end recovery mode");
    if (ITopBar* topBar = m_Window.TopBar(); topBar && tab >= 0 && tab <= 0xFFFF)
        topBar->SelectTabPage(static_cast<uint16_t>(tab));
    // The positions were held back until the warning was dealt with.
    m_bRecoveryWarningPending = false;
    RestorePositions();
}

QString ZCMainWndMessages::GetHostDisplayName(const QString& identity)
{
    // The record's first text names the host, the engine answers its friendly name in the second.
    ZSMixerParamHBFriendlyName friendly;
    const QByteArray id = Utf8Within(identity, kMaxHostIdBytes);
    friendly.m_DeviceID.assign(id.constData(), static_cast<size_t>(id.size()));
    if (m_MainWnd.GetMixerParam(&friendly) == 0 && friendly.m_FriendlyName.c_str()[0] != '\0')
        return QString::fromUtf8(friendly.m_FriendlyName.c_str());
    if (ZCSetupTab* setup = m_MainWnd.GetSetupTab())
        if (ISystemInventoryTab* inventory = setup->GetSystemInventoryTab())
            if (IDeviceControl* device = inventory->FindDeviceTile(identity))
            {
                const QString name = device->GetDeviceName();
                if (!name.isEmpty())
                    return name;
            }
    return identity;
}

void ZCMainWndMessages::ShowConnectionsConflicts(const QString& hosts)
{
    QStringList names;
    for (const QString& host : hosts.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names << GetHostDisplayName(host);
    if (names.isEmpty())
    {
        ZLOG(6, "Unexpected empty string");
        return;
    }
    const QString text = QStringLiteral("Connections were removed from %1.\nPlease see the Patch tab.")
                             .arg(names.join(QStringLiteral(", ")));
    // The newest message replaces the earlier box, shown or already answered.
    // One still waiting for its turn is finished as well, so its place in the queue is given up.
    if (m_pConflictsMsgBox)
    {
        if (auto* earlier = qobject_cast<QDialog*>(m_pConflictsMsgBox.data()))
            earlier->reject();
        m_pConflictsMsgBox->deleteLater();
    }
    ZCCustomMsgBox* box = MakeOkBox(m_Window.DialogParent(), text, kInformationIcon);
    m_pConflictsMsgBox = box;
    box->ExecInTurn();
}
