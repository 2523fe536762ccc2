// The top bar's actions and displays: the console lock, the tempo LED, the message line and the
// indicators, the mirror status, the rack groups and a remote console's settings.
#include "zcmainwndtopbar.h"

#include <QThread>

#include "commonutils_msgbox.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zcguicustomevent.h"
#include "zcmainwndevents.h"
#include "zcmainwndmessages.h"
#include "zcmainwndservices.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zimainwndoperations.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zssurfacecontrolinfo.h"
#include "zstopbarupdate.h"

namespace {
constexpr int kNothingWaitingSeverity = 3;
constexpr int kInformationIcon = 2;
// Named as the lock box's options read on SETUP > MIXER SETTINGS.
constexpr char kNothingToLockText[] =
    "Nothing to lock. Tick PLUGINS, ROUTING or SURFACE in the LOCK box of SETUP > MIXER SETTINGS first "
    "(PASSWORD alone only guards the unlock).";
constexpr int kVeldranetIndicator = 12;
constexpr int kMirrorIndicator = 11;
constexpr int kIndicatorUpdate = 4;     // the kind of a top-bar update that carries an indicator
constexpr int kSnapshotMenuUpdate = 3;  // the kind that switches the scene menu

constexpr uint16_t kLinkGroups = 2;
constexpr uint16_t kLatencyGroups = 3;
constexpr uint16_t kGroupMenu = 1;
constexpr uint16_t kGroupChosen = 2;

// The remote-console settings' option bytes start at record byte 336: the snapshot menu's switch
// at byte 342 and the flag the top bar is handed at byte 338.
constexpr std::size_t kOptionsAt = 336;
constexpr std::size_t kSnapshotMenuOption = 342 - kOptionsAt;
constexpr std::size_t kRemoteFlagOption = 338 - kOptionsAt;
static_assert(kSnapshotMenuOption < ZSSettingsForRemoteConsoleSurfaceControlInfo::kNumOptions, "inside the options");

void AssignGroup(ZCMainWndServices& services, uint16_t groups, int group, const char* kind)
{
    if (group < 1 || group > ZCMainWndServices::kRackEventEmpty)
    {
        ZLOG(6, "Top Bar: no " << kind << " grp#" << group);
        return;
    }
    services.SendRackEvent(groups, kGroupChosen, static_cast<uint16_t>(group - 1), 0.0);
    tqMixerNS::ZSTrackID track;
    services.GetCurrentChannelTrackID(track);
    ZLOG(4, "Top Bar: Assign rack#" << track.m_Index + 1 << " to " << kind << " grp#" << group);
}
}  // namespace

ZCMainWndTopBar::ZCMainWndTopBar(ZCMainWndServices& services, ZIMainWndOperations& window)
    : m_Services(services),
      m_Window(window),
      m_DisplayMessageSeverity(kNothingWaitingSeverity)
{
    m_MessageTimer.setSingleShot(true);
    m_MessageTimer.setInterval(kMessageTimeoutMs);
    m_TempoLedTimer.setSingleShot(false);
    connect(&m_MessageTimer, &QTimer::timeout, this, &ZCMainWndTopBar::OnMessageDisplayTimeOut);
}

ZCMainWndTopBar::~ZCMainWndTopBar() = default;

void ZCMainWndTopBar::ConnectEarlyEvents()
{
    ZCMainWndEvents& events = m_Window.GetEvents();
    connect(&events, &ZCMainWndEvents::updateDisplayMessage, this, &ZCMainWndTopBar::OnUpdateDisplayMessage);
    connect(&events, &ZCMainWndEvents::lockButtonPressed, this, &ZCMainWndTopBar::OnTopBarLockButtonPressed);
}

void ZCMainWndTopBar::ConnectEvents()
{
    ZCMainWndEvents& events = m_Window.GetEvents();
    connect(&events, &ZCMainWndEvents::toggleLockMixer, this, &ZCMainWndTopBar::OnToggleLockMixer);
    connect(&events, &ZCMainWndEvents::mixerSettingsLockOptionChanged, this,
            &ZCMainWndTopBar::OnMixerSettingsLockOptionChanged);
    connect(&events, &ZCMainWndEvents::changeYJSettingsForRemoteConsole, this,
            &ZCMainWndTopBar::OnRemoteConsoleConnected);
    connect(&events, &ZCMainWndEvents::setTopBarMirrorStatus, this, &ZCMainWndTopBar::OnSetTopBarMirrorStatus);
    connect(&m_TempoLedTimer, &QTimer::timeout, this, [this, &events] {
        emit events.tempoTimerTimeout(m_bTempoLedOn);
        m_bTempoLedOn = !m_bTempoLedOn;
    });
    connect(&events, &ZCMainWndEvents::tempoChanged, this, &ZCMainWndTopBar::OnTempoChanged);
    connect(&events, &ZCMainWndEvents::tempoTimerTimeout, this, &ZCMainWndTopBar::BroadcastTempoLed);
}

void ZCMainWndTopBar::StopTimers()
{
    m_MessageTimer.stop();
    m_TempoLedTimer.stop();
}

// ---- Lock -----------------------------------------------------------------------------------------

void ZCMainWndTopBar::OnTopBarLockButtonPressed(bool newLock)
{
    ZCMainWndEvents& events = m_Window.GetEvents();
    tqMixerNS::ZSMixerParamLockOptions options;
    const bool read = m_Services.GetMixerParam(&options) == 0;
    if (newLock && !(read && options.HasLockOptions()))
    {
        emit events.consoleLockStatus(false);  // nothing to lock: the button goes back
        // A password alone locks nothing; a button that silently springs back tells the user nothing.
        if (read)
            tqMixerAppUtils::AskMsgBox(m_Window.UserDialogParent(), QString::fromLatin1(kNothingToLockText),
                                       {QStringLiteral("Ok")}, 0, 0, kInformationIcon);
        return;
    }
    if (!read)
    {
        emit events.consoleLockStatus(true);
        return;
    }
    if (QThread::currentThread() != thread())
    {
        ZLOG(6, "must be in main thread to call LockConsole()");
        return;
    }
    if (m_Services.LockConsole(newLock) != 0)
    {
        emit events.consoleLockStatus(!newLock);
        return;
    }
    const bool surfaceLocked = newLock && options.m_LockSurface != 0;
    emit events.surfaceLockStatus(surfaceLocked);
    emit events.consoleLockStatus(newLock);
    ZLOG(4, "Top Bar: Lock " << (newLock ? "on" : "off"));
    if (surfaceLocked)
    {
        if (ITopBar* topBar = m_Window.TopBar())
            topBar->ShowLockPage();
    }
    else
    {
        m_Window.RequestCurrentView();
    }
}

void ZCMainWndTopBar::OnToggleLockMixer()
{
    tqMixerNS::ZSMixerParamLockOptions options;
    ITopBar* topBar = m_Window.TopBar();
    if (m_Services.GetMixerParam(&options) == 0 && options.m_LockSurface != 0 && topBar)
        OnTopBarLockButtonPressed(!topBar->IsLocked());
}

void ZCMainWndTopBar::OnMixerSettingsLockOptionChanged()
{
    tqMixerNS::ZSMixerParamLockOptions options;
    if (m_Services.GetMixerParam(&options) != 0)
        return;
    if (ITopBar* topBar = m_Window.TopBar())
        topBar->SetLockChecked(options.m_IsLocked != 0);
    if (options.m_IsLocked == 0)
        emit m_Window.GetEvents().consoleLockStatus(false);
}

void ZCMainWndTopBar::RestoreLockState()
{
    tqMixerNS::ZSMixerParamLockOptions options;
    if (m_Services.GetMixerParam(&options) != 0 || options.m_IsLocked == 0)
        return;
    const bool surfaceLocked = options.m_LockSurface != 0;
    ITopBar* topBar = m_Window.TopBar();
    if (topBar)
        topBar->SetLockChecked(true);
    emit m_Window.GetEvents().surfaceLockStatus(surfaceLocked);
    emit m_Window.GetEvents().consoleLockStatus(true);
    if (surfaceLocked && topBar)
        topBar->ShowLockPage();
}

// ---- Tempo ----------------------------------------------------------------------------------------

void ZCMainWndTopBar::OnTempoChanged(double tempo)
{
    // Not above 0 takes in a value that is not a number as well.
    if (!(tempo > 0.0))
    {
        ZLOG(4, "tempo value must be > 0");
        return;
    }
    // The LED is on for half a beat and off for half a beat.
    m_TempoLedTimer.start(static_cast<int>(60000.0 / tempo * 0.5));
}

void ZCMainWndTopBar::BroadcastTempoLed(bool on)
{
    m_Services.SendRackEvent(ZCMainWndServices::kRackTempoControl, 1, ZCMainWndServices::kRackEventEmpty,
                             on ? 1.0 : 0.0);  // id3 1: the LED
}

// ---- Message line and indicators --------------------------------------------------------------------

void ZCMainWndTopBar::OnUpdateDisplayMessage(int messageType, uint32_t severity, QString message)
{
    // The latest message wins the place of the one waiting.
    if (!m_DisplayMessage.isEmpty())
    {
        m_DisplayMessage = message;
        m_DisplayMessageSeverity = static_cast<int>(severity);
        return;
    }
    emit m_Window.GetEvents().setTopBarMessage(static_cast<int>(severity), message);
    // The engine's echo of the cleared message only clears: a timer here would clear it again,
    // and again, every display time.
    if (message.isEmpty())
        return;
    if (messageType == tqMixerNS::eBroadcastMessage_ServerOverload ||
        messageType == tqMixerNS::eBroadcastMessage_Repeated)
    {
        m_DisplayMessage = message;
        m_DisplayMessageSeverity = static_cast<int>(severity);
        m_MessageTimer.start(ZCMainWndMessages::kMessageWaitMs);
    }
    else if (messageType != tqMixerNS::eBroadcastMessage_Staying)
    {
        m_MessageTimer.start(kMessageTimeoutMs);
    }
}

void ZCMainWndTopBar::OnMessageDisplayTimeOut()
{
    if (!m_DisplayMessage.isEmpty())
    {
        emit m_Window.GetEvents().setTopBarMessage(m_DisplayMessageSeverity, m_DisplayMessage);
        m_DisplayMessage.clear();
        m_DisplayMessageSeverity = kNothingWaitingSeverity;
        m_MessageTimer.start(kMessageTimeoutMs);
        return;
    }
    // The engine's answering notification clears the top bar; a failed write is not reported.
    tqMixerNS::ZSMixerParamMessageEvent empty(tqMixerNS::eMixerParamType_BroadcastMessage);
    m_Services.SetMixerParam(&empty);
}

void ZCMainWndTopBar::OnUpdateIndecationStatus(int indicator, int status)
{
    // The audio network's own indicator is lost: the network status follows, not the top bar.
    if (indicator == kVeldranetIndicator && status == -1)
    {
        emit m_Window.GetEvents().veldranetStatus(-1);
        return;
    }
    ShowIndicator(indicator, status);
}

void ZCMainWndTopBar::OnSetTopBarMirrorStatus(int statusIndex, int statusError)
{
    ShowIndicator(kMirrorIndicator, (statusError == 1 || statusError == 2) ? 1 : statusIndex == 1 ? 0 : 2);
}

void ZCMainWndTopBar::ShowIndicator(int indicator, int state)
{
    if (ITopBar* topBar = m_Window.TopBar())
        topBar->SetIndicatorStatus(static_cast<uint16_t>(indicator), state);
    emit m_Window.GetEvents().sendDataToTopbar(ZSTopBarUpdate{kIndicatorUpdate, state, QString(), indicator});
}

// ---- Scene menu and a remote console ------------------------------------------------------------------

// The pop-up windows' top bars follow through the update.
void ZCMainWndTopBar::OnEnableSnapshotMenu(bool enable)
{
    if (ITopBar* topBar = m_Window.TopBar())
        topBar->EnableSnapshotMenu(enable);
    emit m_Window.GetEvents().sendDataToTopbar(ZSTopBarUpdate{kSnapshotMenuUpdate, enable ? 1 : 0, QString(), 0});
}

void ZCMainWndTopBar::OnRemoteConsoleConnected(QVariant paramData)
{
    if (paramData.userType() != qMetaTypeId<ZSSettingsForRemoteConsoleSurfaceControlInfo>())
    {
        ZLOG(6, "Remote console settings of another type ignored");
        return;
    }
    const auto settings = paramData.value<ZSSettingsForRemoteConsoleSurfaceControlInfo>();
    const uint8_t snapshotMenu = settings.m_Options[kSnapshotMenuOption];
    if (ITopBar* topBar = m_Window.TopBar())
    {
        topBar->EnableSnapshotMenu(snapshotMenu != 0);
        topBar->SetRemoteConsoleFlag(settings.m_Options[kRemoteFlagOption] != 0);
    }
    // While a remote console holds the scenes and sessions, this program leaves them alone.
    m_bRemoteConsoleConnected = snapshotMenu == 0;
}

// ---- The current channel's preset ----------------------------------------------------------------------

void ZCMainWndTopBar::ShowCurrentPresetName()
{
    tqMixerNS::ZSMixerParamPresetName preset(tqMixerNS::eMixerParamType_PresetsCurrentChannelName);
    ITopBar* topBar = m_Window.TopBar();
    if (m_Services.GetMixerParam(&preset) != 0 || !topBar)
        return;
    // The dirty flag travels in the header's value (-1: none).
    const bool dirty = preset.m_Value != 0 && preset.m_Value != -1;
    QString name = QString::fromUtf8(preset.m_Name.c_str(), static_cast<int>(preset.m_Name.size()));
    if (dirty)
        name += QLatin1Char('*');
    topBar->SetPresetLabel(name);
    if (dirty)
        topBar->RefreshPresetLabel();
}

// ---- Rack groups --------------------------------------------------------------------------------------

void ZCMainWndTopBar::OnclickLatencyGroupBtn()
{
    m_Services.SendRackEvent(kLatencyGroups, kGroupMenu, ZCMainWndServices::kRackEventEmpty, 0.0);
}

void ZCMainWndTopBar::OnclickLinkGroupBtn()
{
    m_Services.SendRackEvent(kLinkGroups, kGroupMenu, ZCMainWndServices::kRackEventEmpty, 0.0);
}

void ZCMainWndTopBar::OnSendLatencyGroupSelected(int group)
{
    AssignGroup(m_Services, kLatencyGroups, group, "latency");
}

void ZCMainWndTopBar::OnSendLinkGroupSelected(int group)
{
    AssignGroup(m_Services, kLinkGroups, group, "link");
}
