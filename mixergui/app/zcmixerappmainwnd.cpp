// The main window's structure: construction, the wiring of its signals and slots, its completion
// after the engine has started, the firmware-folder watch, its event overrides and its
// destruction.
#include "zcmixerappmainwnd.h"
#include "zcoverviewtab.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTime>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include "commonutils_system.h"
#include "imixerguibuilder.h"
#include "ipatchtab.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zcchannelpresetmenu_kq.h"
#include "zcdetachedtabs.h"
#include "zcdialogplacement.h"
#include "zcenginelink.h"
#include "zcfocusring.h"
#include "zcgeneraltabpage.h"
#include "zcguicustomevent.h"
#include "zcmainwndfirmwarefolder.h"
#include "zcmainwndinventory.h"
#include "zcmainwndmessages.h"
#include "zcmainwndpluginwindows.h"
#include "zcmainwndscenes.h"
#include "zcmainwndservices.h"
#include "zcmainwndsessions.h"
#include "zcmainwndtopbar.h"
#include "zcmainwnduserkeys.h"
#include "zcnoapplogic.h"
#include "zcnotificationroad.h"
#include "zcpopupdlg.h"
#include "zcsetuptab.h"
#include "zctopbar_kq.h"
#include "zcwindowmanagercheck.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zimainwndhost.h"
#include "zsmixercontrol.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamdeviceinfo.h"

#include <algorithm>

using namespace tqTarnoV12_3_0_112;

ZCMixerAppMainWnd::ZCMixerAppMainWnd(int width, int height, const ZSStartupOptions& options, QWidget* parent,
                                     Qt::WindowFlags flags)
    : QMainWindow(parent, flags),
      m_Options(options),
      m_pHost(&ZCNoMainWndHost::Instance()),
      m_pServices(std::make_unique<ZCMainWndServices>(*this)),
      m_pRoad(std::make_unique<ZCNotificationRoad>(*this))
{
    m_pServices->SetRoad(*m_pRoad);
    // A restore waits for the progress dialog; its end calls the restore again.
    Messages().SetPositionsRestorer([this] { RestoreWindowPositions(); });
    m_pPluginWindows = std::make_unique<ZCMainWndPluginWindows>(Services(), GetEvents(), *this, GetUserKeys());
    m_pDetachedTabs = std::make_unique<ZCDetachedTabs>(Services(), GetEvents(), *this);

    SetupForm(width, height);
    setFocusPolicy(Qt::StrongFocus);
    // The pictures the controls are drawn from hide the style's focus rectangle: a keyboard user
    // sees where Tab went by this ring instead.
    (new ZCFocusRing(this))->setObjectName(QStringLiteral("FocusRing"));
    RegisterMetaTypes();

    struct ShortcutRow
    {
        const char* keys;
        void (ZCMixerAppMainWnd::*slot)();
    };
    const ShortcutRow rows[] = {{"CTRL+F8", &ZCMixerAppMainWnd::ToggleFullScreenWindow},
                                {"Esc", &ZCMixerAppMainWnd::ExitFullScreenWindow},
                                {"Ctrl+SHIFT+ALT++", &ZCMixerAppMainWnd::SendDumprackCommand}};
    for (const ShortcutRow& row : rows)
    {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(row.keys)), this);
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, row.slot);
        m_Shortcuts.push_back(shortcut);
    }

    m_pClockTimer = new QTimer(this);
    m_pClockTimer->setSingleShot(true);
    m_pClockTimer->setInterval(kClockIntervalMs);
    connect(m_pClockTimer, &QTimer::timeout, this, &ZCMixerAppMainWnd::DisplaySystemClockTimeSavePositions);

    // Deferred on purpose: a restored window goes full screen only once its move has been taken, on
    // the screen it was moved to.
    connect(&GetEvents(), &ZCMainWndEvents::requestFullScreen, this, &ZCMixerAppMainWnd::OnRequestFullScreen,
            Qt::QueuedConnection);
    // The road delivers the console's list on the GUI thread: the dialog takes it there and then.
    connect(&GetEvents(), &ZCMainWndEvents::reflashVNDevices, &Services(), &ZCMainWndServices::ReflashVNDevices);
}

ZCMixerAppMainWnd::~ZCMixerAppMainWnd()
{
    emit GetEvents().goingDown();
    // The dialogs, floating windows and the tray menu go before the window's own children.
    Services().CloseDialogs();
    Messages().CloseWizard();
    m_pClockTimer->stop();
    Services().TopBarActions().StopTimers();
    m_pPluginWindows->DeleteWindows();
    m_pTrayMenu.reset();
    delete m_pChannelPresetMenu;
    m_pChannelPresetMenu = nullptr;
    Services().FirmwareFolder().Stop();
    // The tab pages go with their Qt parents; the pointers must not be used from here on.
    m_TabPages.clear();
    m_pTopBar = nullptr;
}

void ZCMixerAppMainWnd::SetupForm(int width, int height)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZCMixerAppMainWnd"));
    resize(872, 600);
    setStyleSheet(QString());
    m_pForm = new QWidget(this);
    m_pForm->setObjectName(QStringLiteral("centralwidget"));
    auto* layout = new QVBoxLayout(m_pForm);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_pForm);
    QMetaObject::connectSlotsByName(this);

    resize(width, height);
    m_FormSize = QSize(width, height);
    setFixedSize(m_FormSize);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    QFile file(QStringLiteral(":/Resources/MixerAppStyleSheet.qss"));
    if (file.open(QIODevice::ReadOnly))
    {
        QByteArray text = file.readAll();
        const int zero = text.indexOf('\0');
        if (zero >= 0)
            text.truncate(zero);
        m_StyleSheet = QString::fromUtf8(text);
        setStyleSheet(m_StyleSheet);
    }
}

void ZCMixerAppMainWnd::RegisterMetaTypes()
{
    qRegisterMetaType<tqMixerNS::ZSTrackID>("ZSTrackID");
    qRegisterMetaType<tqMixerNS::ZSTrackID>("tqMixerNS::ZSTrackID");
    qRegisterMetaType<ZSMixerMsgProgress>("ZSMixerMsgProgress");
    qRegisterMetaType<ZSUserKeyData>("ZSUserKeyData");
    qRegisterMetaType<uint>("uint32_t");
    qRegisterMetaType<int32_t>("int32_t");
    qRegisterMetaType<uint16_t>("uint16_t");
    qRegisterMetaType<ZSSurfaceControlInfo>("ZSSurfaceControlInfo");
    qRegisterMetaType<ZSTopBarUpdate>("ZSTopBarUpdate");
    qRegisterMetaType<ZSAuiHotScens>("ZSAuiHotScens");
    qRegisterMetaType<std::shared_ptr<ZSReflashVNDevicesMessage>>("std::shared_ptr<ZSReflashVNDevicesMessage>");
}

QShortcut* ZCMixerAppMainWnd::FindShortcut(const QString& keys) const
{
    const QKeySequence wanted(keys);
    for (QShortcut* shortcut : m_Shortcuts)
        if (shortcut->key() == wanted)
            return shortcut;
    return nullptr;
}

void ZCMixerAppMainWnd::SetTopBar(ITopBar* topBar)
{
    m_pTopBar = topBar;
    if (!topBar)
        return;
    auto* layout = static_cast<QVBoxLayout*>(m_pForm->layout());
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QWidget* widget = topBar->GetWidget();
    layout->addWidget(widget);
    if (auto* bar = qobject_cast<ZCTopBar_Base*>(widget))
    {
        connect(bar, &ZCTopBar_Base::tabChangeRequested, this, &ZCMixerAppMainWnd::SendViewChangeRequest);
        connect(bar, &ZCTopBar_Base::panelButtonDropped, m_pDetachedTabs.get(), &ZCDetachedTabs::SetOpeningPlace);
        connect(bar, &ZCTopBar_Base::panelButtonDragged, m_pDetachedTabs.get(), &ZCDetachedTabs::OnTopBarButtonDragged);
    }
    ConnectTopBarRequests(widget);
}

void ZCMixerAppMainWnd::ConnectTopBarRequests(QWidget* topBarWidget)
{
    // A top bar asks the window itself (its signal source carries notifications only).
    auto* bar = qobject_cast<ZCTopBar_KQ*>(topBarWidget);
    if (!bar)
        return;
    connect(bar, &ZCTopBar_KQ::toggleFullScreen, this, &ZCMixerAppMainWnd::ToggleFullScreenWindow);
    connect(bar, &ZCTopBar_KQ::lockButtonPressed, &Services().TopBarActions(),
            &ZCMainWndTopBar::OnTopBarLockButtonPressed);
}

void ZCMixerAppMainWnd::AddTabPage(ZCMixerView* page)
{
    auto* general = dynamic_cast<ZCGeneralTabPage*>(page);
    if (!general)
        return;
    m_TabPages[general->GetTabId()] = page;
}

QWidget* ZCMixerAppMainWnd::UserDialogParent()
{
    // A detached page's window has its own top bar: a request made there is answered there.
    QWidget* window = ZCDialogPlacement::WindowFor(nullptr);
    return window ? window : this;
}

void ZCMixerAppMainWnd::SetChannelPresetMenu(QWidget* menu)
{
    m_pChannelPresetMenu = menu;
    if (!menu)
        return;
    menu->setParent(this);
    menu->hide();
    auto* presets = qobject_cast<ZCChannelPresetMenu_KQ*>(menu);
    if (!presets)
        return;
    connect(presets, &ZCChannelPresetMenu_KQ::updateTrackStateToSnapshot, this,
            &ZCMixerAppMainWnd::OnUpdateTrackStateToSnapshot);
    connect(presets, &ZCChannelPresetMenu_KQ::presetSaved, &GetEvents(), &ZCMainWndEvents::presetSaved);
    connect(presets, &ZCChannelPresetMenu_KQ::presetLoaded, &GetEvents(), &ZCMainWndEvents::presetLoaded);
    connect(&GetEvents(), &ZCMainWndEvents::pasteChannelPreset, presets, &ZCChannelPresetMenu_KQ::OnPastePreset);
    connect(&GetEvents(), &ZCMainWndEvents::pastePluginPreset, presets, &ZCChannelPresetMenu_KQ::OnPastePreset);
    connect(&GetEvents(), &ZCMainWndEvents::copyChannelPreset, presets, &ZCChannelPresetMenu_KQ::OnCopyPreset);
    connect(&GetEvents(), &ZCMainWndEvents::copyPluginPreset, presets, &ZCChannelPresetMenu_KQ::OnCopyPreset);
    connect(&GetEvents(), &ZCMainWndEvents::saveChannelPreset, presets, &ZCChannelPresetMenu_KQ::OnSavePreset);
    connect(&GetEvents(), &ZCMainWndEvents::routeAllRacks, presets, &ZCChannelPresetMenu_KQ::OnRouteAllRacks);
}

void ZCMixerAppMainWnd::CreateTapTempoShortcut()
{
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+T")), this);
    shortcut->setContext(Qt::ApplicationShortcut);
    shortcut->setAutoRepeat(false);
    connect(shortcut, &QShortcut::activated, &GetEvents(), &ZCMainWndEvents::tapTempoPressed);
    connect(&GetEvents(), &ZCMainWndEvents::tapTempoPressed, this, [this] { Services().TapTempo(); });
    m_Shortcuts.push_back(shortcut);
}

void ZCMixerAppMainWnd::CreateSaveShortcut()
{
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this);
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, &GetEvents(), &ZCMainWndEvents::saveSession);
    m_Shortcuts.push_back(shortcut);
}

void ZCMixerAppMainWnd::ConnectSignals()
{
    Services().ConnectEvents();
    connect(&GetEvents(), &ZCMainWndEvents::changeCurrentTab, this, &ZCMixerAppMainWnd::OnSetCurrentTab);
    // Emitted on the GUI thread while the engine's thread waits for it (WaitForViewChangeOnGUIThread).
    connect(&GetEvents(), &ZCMainWndEvents::viewChangeUpdateFinished, this,
            &ZCMixerAppMainWnd::OnViewChangeUpdateFinished);
    connect(&GetEvents(), &ZCMainWndEvents::showMainView, this, &ZCMixerAppMainWnd::OnShowMainView);
    connect(&GetEvents(), &ZCMainWndEvents::refreshView, this, &ZCMixerAppMainWnd::RefreshView);
    // Deferred on purpose: a display change is announced before Qt has moved the windows to the
    // screens that remain; the view is redrawn after they have moved.
    connect(&GetEvents(), &ZCMainWndEvents::refreshViewAsync, this, &ZCMixerAppMainWnd::RefreshView,
            Qt::QueuedConnection);
    // A top bar that offers the SETUP page asks for it with its showSetup().
    if (auto* bar = qobject_cast<ZCTopBar_KQ*>(m_pTopBar ? m_pTopBar->GetWidget() : nullptr))
        connect(bar, &ZCTopBar_KQ::showSetup, this, &ZCMixerAppMainWnd::ShowSetup);
}

int ZCMixerAppMainWnd::CompleteInitialization(const std::string& productCode, uint16_t firstView,
                                              IMixerGUIBuilder* builder)
{
    m_pGUIBuilder = builder;
    // The overview pages load their modules, the second only when the first succeeded.
    int overviewResult = 0;
    if (auto* mixer1 = dynamic_cast<ZCOverviewTab*>(m_pMixer1Tab))
    {
        overviewResult = mixer1->LoadOverviewModule(productCode.c_str());
        if (auto* mixer2 = dynamic_cast<ZCOverviewTab*>(m_pMixer2Tab); overviewResult == 0 && mixer2)
            mixer2->LoadOverviewModule(productCode.c_str());
    }

    // The first view, as the engine is asked to show it.
    m_CurrentView[0] = m_CurrentView[1] = firstView;
    m_pRoad->SetCurrentView(firstView);
    SendViewChangeRequest(firstView);

    // The SETUP page's quit ends the program as the window's own exit does.
    if (auto* setup = qobject_cast<ZCSetupTab*>(m_pSetupTab))
        connect(setup, &ZCSetupTab::quitApplication, this, &ZCMixerAppMainWnd::OnExit);

    // The top bar's meters run from here, and its last pieces are made.
    if (m_pTopBar)
    {
        m_pTopBar->StartMeterTimer();
        m_pTopBar->FinishInitialization();
    }
    Services().TopBarActions().RestoreLockState();  // a console locked before this start shows so
    // The network status for the system tray, now and at every change of it.
    Services().UpdateSystemTrayIcon(0);
    connect(&GetEvents(), &ZCMainWndEvents::veldranetStatus, &Services(), &ZCMainWndServices::UpdateSystemTrayIcon);
    // The firmware folder is watched for new files.
    Services().FirmwareFolder().Start();
    // A time-code display starts at zero until the first time code comes.
    if (Services().IsDisplayingMTC())
        emit GetEvents().midiTimeCodeChanged(QStringLiteral("00:00:00:00"));
    // The clock, which also keeps the window positions.
    m_pClockTimer->start();
    m_bMixerTabFollowsVNStatus = GetEngineLink().Logic().ShouldMixerTabChangeWithVNStatus();
    m_ProductDisplayName = g_ProductDisplayName;
    Services().SetProductCode(productCode);

    // With the overview modules loaded: an empty session-load option makes the routing
    // recall-safe, and the console learns the name shown for this host.
    if (overviewResult == 0)
    {
        tqMixerNS::ZSMixerParamStr loadOption(tqMixerNS::eMixerParamType_MixerSettingSessionLoadOption);
        if (Services().GetMixerParam(&loadOption) == 0)
        {
            if (loadOption.m_Str.empty())
                emit GetEvents().changeRoutingRecallSafe(true, true);
            tqMixerNS::ZSMixerParamStr hostId(tqMixerNS::eMixerParamType_ThisHostsUUID);
            if (Services().GetMixerParam(&hostId) == 0)
            {
                // The record's first text is the device id (this host's identity), the second the
                // name shown for it.
                tqMixerNS::ZSMixerParamHBFriendlyName friendly;
                friendly.m_DeviceID = hostId.m_Str.c_str();
                friendly.m_FriendlyName = tqMixerAppUtils::GetHostName().c_str();
                Services().SetMixerParam(&friendly);
            }
        }
    }
    return 0;
}

void ZCMixerAppMainWnd::DisplaySystemClockTimeSavePositions()
{
    if (!Services().IsDisplayingMTC())
        emit GetEvents().midiTimeCodeChanged(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    SaveWindowPositions();
    tqMixerAppUtils::FindDAWWindow(m_KeyForwarder);
    m_pClockTimer->start(kClockIntervalMs);
}

void ZCMixerAppMainWnd::RefreshOverviewPlugins()
{
    for (ZCGeneralTabPage* page : {m_pMixer1Tab, m_pMixer2Tab})
        if (auto* overview = dynamic_cast<ZCOverviewTab*>(page))
            overview->UpdatePluginDisplayState();
}

void ZCMixerAppMainWnd::showEvent(QShowEvent* event)
{
    RefreshView();
    QMainWindow::showEvent(event);
}

void ZCMixerAppMainWnd::changeEvent(QEvent* event)
{
    // Until the engine reports the mixer ready the window stays minimised (with no window manager,
    // unshown: a window minimised there would stay counted as minimised for good). Its state only:
    // a change while it is built (its flags) must not show the half-made window; the start shows it.
    if (!m_bEngineReady)
    {
        if (!isMinimized() && IsWindowManagerRunning())
            setWindowState(windowState() | Qt::WindowMinimized);
        event->accept();
        return;
    }
    if (event->type() == QEvent::WindowStateChange)
    {
        auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Out of full screen (by the program or by the window manager) the window has its fixed
        // size again.
        if (change->oldState().testFlag(Qt::WindowFullScreen) && !isFullScreen())
        {
            setStyleSheet(m_StyleSheet);
            setFixedSize(m_FormSize);
        }
        if (change->oldState().testFlag(Qt::WindowMinimized) && m_pPatchTab)
        {
            auto* patch = dynamic_cast<ZCGeneralTabPage*>(m_pPatchTab);
            IPatchTab* patchIntf = dynamic_cast<IPatchTab*>(m_pPatchTab);
            if (patch && patchIntf && patch->IsShown())
                patchIntf->NotifyIOViewModeChanged();
        }
        RefreshOverviewPlugins();
    }
    QMainWindow::changeEvent(event);
}

bool ZCMixerAppMainWnd::HasTrayIcon() const
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    const QList<QSystemTrayIcon*> icons = findChildren<QSystemTrayIcon*>();
    return std::any_of(icons.begin(), icons.end(), [](const QSystemTrayIcon* icon) { return icon->isVisible(); });
}

void ZCMixerAppMainWnd::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous() && GetEngineLink().Logic().IsNeedToHideOnCloseEvent())
    {
        // The user closed the window: the application goes on. Hidden only where a tray icon can
        // bring it back; with none (no tray on this desktop, or no icon in it) it is minimised,
        // so the window never vanishes with no way back.
        if (HasTrayIcon())
            hide();
        else
            showMinimized();
        RefreshOverviewPlugins();
        event->ignore();
        return;
    }
    if (Sessions().IsClosing())
    {
        event->accept();
        return;
    }
    if (!Sessions().MayClose())
    {
        event->ignore();
        return;
    }
    m_pClockTimer->stop();
    disconnect(&GetEvents(), &ZCMainWndEvents::viewChangeUpdateFinished, this,
               &ZCMixerAppMainWnd::OnViewChangeUpdateFinished);
    m_pRoad->SetClosing();
    emit GetEvents().mainWndCloseRequested();
    QApplication::closeAllWindows();
    QMainWindow::closeEvent(event);
}

void ZCMixerAppMainWnd::OnExit()
{
    close();
}

void ZCMixerAppMainWnd::SendKeyToSurface(int keyCode)
{
    if (!m_bEngineReady)
        return;
    ZSSurfaceEvent event;
    event.m_ControlID.m_ViewID.m_View = 6;
    event.m_ControlID.m_ViewID.m_SubView = 0;
    event.m_ControlID.m_Path[0] = 3;
    event.m_Value = static_cast<double>(keyCode);
    Services().SendSurfaceEvent(&event);
}

void ZCMixerAppMainWnd::keyPressEvent(QKeyEvent* event)
{
    SendKeyToSurface(event->key());
    if (!m_Options.m_bForwardKeys)
    {
        QMainWindow::keyPressEvent(event);
        return;
    }
    if (event->nativeVirtualKey() != 0)
        tqMixerAppUtils::PostKeyDown(m_KeyForwarder, event->nativeVirtualKey());
    event->accept();
}

void ZCMixerAppMainWnd::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_Options.m_bForwardKeys)
    {
        QMainWindow::keyReleaseEvent(event);
        return;
    }
    if (event->nativeVirtualKey() != 0)
        tqMixerAppUtils::PostKeyUp(m_KeyForwarder, event->nativeVirtualKey());
    event->accept();
}

void ZCMixerAppMainWnd::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    // The overview module's view is a window of its own laid over the page: it is told to follow.
    RefreshOverviewPlugins();
}

void ZCMixerAppMainWnd::SetEngineLink(ZIEngineLink* link)
{
    Services().SetEngineLink(link);
}

void ZCMixerAppMainWnd::SetHost(ZIMainWndHost* host)
{
    m_pHost = host ? host : &ZCNoMainWndHost::Instance();
}

ZCMixerView* ZCMixerAppMainWnd::FindTabPage(uint16_t view) const
{
    auto it = m_TabPages.find(view);
    return it == m_TabPages.end() ? nullptr : it->second;
}

ZCGeneralTabPage* ZCMixerAppMainWnd::FindGeneralTabPage(uint16_t view) const
{
    return dynamic_cast<ZCGeneralTabPage*>(FindTabPage(view));
}

ITopBar* ZCMixerAppMainWnd::GetActiveTopBar()
{
    // A pop-up window of a detached tab has a top bar of its own.
    if (auto* popup = qobject_cast<ZCPopupDlg*>(QApplication::activeWindow()))
        if (popup->GetTopBar())
            return popup->GetTopBar();
    return m_pTopBar;
}

void ZCMixerAppMainWnd::ExitFullScreenWindow()
{
    ShowNormalWindow();
}

void ZCMixerAppMainWnd::ShowNormalWindow()
{
    if (!isActiveWindow())
    {
        emit GetEvents().showNormalWindowRequested();
        return;
    }
    if (isFullScreen())
        ToggleFullScreenWindow();
}

void ZCMixerAppMainWnd::tabPageInsertedBack(int insertedPageIndex)
{
    emit GetEvents().tabInserted(insertedPageIndex);
}
