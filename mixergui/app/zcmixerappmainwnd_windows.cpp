// The main window's other windows: tabs detached into pop-up windows and docked back, where the
// main window and each pop-up stand (kept in the settings as one YAML document and put back at the
// next start), full screen, the window list, and what the floating plug-in windows
// (zcmainwndpluginwindows.h) ask of the window. Everything here runs on the GUI thread.
#include "zcmixerappmainwnd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QWindow>

#include <yaml-cpp/yaml.h>

#include <algorithm>

#include "imixerguibuilder.h"
#include "itopbar.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcgeneraltabpage.h"
#include "zcmainwndpluginwindows.h"
#include "zcmainwndmessages.h"
#include "zcprogressdlg.h"
#include "zcsavedpositions.h"
#include "zcsessionhelpers.h"
#include "zcpopupdlg.h"
#include "zemixerparamtype.h"
#include "zimainwndhost.h"
#include "zsmixerparamconfig.h"
#include "zemixercommandtype.h"

#define KQ4_ASSERT(expr) Q_ASSERT_X((expr), Q_FUNC_INFO, #expr)

using namespace tqMixerNS;

namespace
{
const QString kPositionsKey = QStringLiteral("Positions");
const char* const kMalformed = "Position YAML is Malformed.";
constexpr int32_t kMaxTabs = ZCMixerAppMainWnd::kTabSlots;

// The work area (the screen less its panels) of the screen a window stands on, or of the primary one.
QRect WorkAreaOf(const QWidget* window)
{
    QScreen* screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

// ---- Positions --------------------------------------------------------------------------------------

void ZCMixerAppMainWnd::SetScreenGeometries(std::function<QVector<QRect>()> screens,
                                            std::function<QRect()> defaultScreen)
{
    m_ScreenGeometries = std::move(screens);
    m_DefaultScreenGeometry = std::move(defaultScreen);
}

void ZCMixerAppMainWnd::SaveWindowPositions()
{
    if (!m_bPositionsRestored)
        return;
    YAML::Emitter out;
    const auto entry = [&out](const QWidget* window) {
        out << YAML::BeginMap;
        out << YAML::Key << "x" << YAML::Value << window->pos().x();
        out << YAML::Key << "y" << YAML::Value << window->pos().y();
        out << YAML::Key << "fullScreen" << YAML::Value << window->isFullScreen();
        out << YAML::EndMap;
    };
    out << YAML::BeginMap;
    out << YAML::Key << kSavedPositionsMainKey << YAML::Value;
    entry(this);
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
        const auto* popup = qobject_cast<ZCPopupDlg*>(widget);
        if (!popup)
            continue;
        out << YAML::Key << popup->GetViewId() << YAML::Value;
        entry(popup);
    }
    out << YAML::EndMap;
    const std::string text = out.c_str();
    if (text == m_LastSavedPositions)
        return;
    tqMixerAppUtils::BoundSettingsFile();
    QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    settings.setValue(kPositionsKey, QString::fromStdString(text));
    m_LastSavedPositions = text;
}

void ZCMixerAppMainWnd::RestoreWindowPositions()
{
    const ZCProgressDlg* progress = Messages().GetProgressDlg();
    if (!progress)
        ZLOG(4, "m_pProgressDlg is NULL");
    if (m_bPositionsRestored || m_bRecoveryFlag || (progress && progress->isVisible()))
        return;
    tqMixerAppUtils::BoundSettingsFile();
    const QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    const QString text = settings.value(kPositionsKey).toString();
    if (settings.contains(kPositionsKey) && !text.isEmpty())
    {
        const ZSSavedPositions saved = ReadSavedPositions(text.toUtf8().toStdString());
        if (saved.m_bMalformed)
            ZLOG(6, kMalformed);
        if (saved.m_bHasMain)
            RestorePosition(this, saved.m_Main);
        // Each saved tab is detached as if the user dragged its button off the panel.
        std::vector<uint16_t> views;
        for (const auto& tab : m_TabPages)
            views.push_back(tab.first);
        for (uint16_t view : views)
        {
            if (!saved.m_Views.count(view) || !m_pTopBar || !m_pTopBar->HasTabPage(view))
                continue;
            m_pTopBar->SelectTabPage(view);
            m_pTopBar->DetachTabPage(view);
        }
        for (QWidget* widget : QApplication::topLevelWidgets())
        {
            auto* popup = qobject_cast<ZCPopupDlg*>(widget);
            const auto entry = popup ? saved.m_Views.find(popup->GetViewId()) : saved.m_Views.end();
            if (entry != saved.m_Views.end())
                RestorePosition(popup, entry->second);
        }
    }
    m_bPositionsRestored = true;
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void ZCMixerAppMainWnd::RestorePositionFromYaml(QWidget* window, const YAML::Node& entry)
{
    if (window)
        RestorePosition(window, ReadSavedPosition(entry));
}

void ZCMixerAppMainWnd::RestorePosition(QWidget* window, const ZSSavedPosition& saved)
{
    if (saved.m_bMalformed)
        ZLOG(6, kMalformed);
    if (!window || !saved.m_bFound)
        return;
    QVector<QRect> screens;
    if (m_ScreenGeometries)
        screens = m_ScreenGeometries();
    else
        for (const QScreen* screen : QGuiApplication::screens())
            screens.push_back(screen->geometry());
    const QPoint wanted(saved.m_X, saved.m_Y);
    const bool onAScreen =
        std::any_of(screens.cbegin(), screens.cend(), [&](const QRect& r) { return r.contains(wanted); });
    if (onAScreen)
    {
        window->move(wanted);
    }
    else
    {
        // A screen that is gone: the window comes up in the middle of the default one.
        QRect screen;
        if (m_DefaultScreenGeometry)
            screen = m_DefaultScreenGeometry();
        else if (QGuiApplication::primaryScreen())
            screen = QGuiApplication::primaryScreen()->geometry();
        const QRect own = window->rect();
        window->move((screen.left() + screen.right()) / 2 - (own.left() + own.right()) / 2,
                     (screen.top() + screen.bottom()) / 2 - (own.top() + own.bottom()) / 2);
    }
    if (auto* popup = qobject_cast<ZCPopupDlg*>(window))
        popup->FitIntoWorkArea(WorkAreaOf(popup));
    if (saved.m_bFullScreen)
        emit GetEvents().requestFullScreen(window);
}

void ZCMixerAppMainWnd::OnRequestFullScreen(QWidget* pWidgetToFullScreen)
{
    // The request was queued: the window may have closed meanwhile, so it is only touched when it
    // is still one of the application's windows.
    if (pWidgetToFullScreen == this)
        ShowFullScreen();
    else if (pWidgetToFullScreen && QApplication::topLevelWidgets().contains(pWidgetToFullScreen))
        pWidgetToFullScreen->showFullScreen();
}

void ZCMixerAppMainWnd::ShowFullScreen()
{
    // A window of a fixed size cannot grow: full screen would only move it to the screen's corner
    // and leave the rest of the screen to whatever lies below. Around the form the window shows
    // the page colour.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setStyleSheet(m_StyleSheet + QStringLiteral("\nQMainWindow#%1 { background-color: rgb(27, 29, 31); }").arg(objectName()));
    showFullScreen();
}

void ZCMixerAppMainWnd::resizeEvent(QResizeEvent* event)
{
    // The pages are laid out for the form's size: a larger window (full screen) puts the form in
    // its middle.
    const int spareWidth = m_FormSize.isValid() ? std::max(0, width() - m_FormSize.width()) : 0;
    const int spareHeight = m_FormSize.isValid() ? std::max(0, height() - m_FormSize.height()) : 0;
    const QMargins margins(spareWidth / 2, spareHeight / 2, spareWidth - spareWidth / 2, spareHeight - spareHeight / 2);
    QMainWindow::resizeEvent(event);
    if (margins == contentsMargins())
        return;
    setContentsMargins(margins);
    if (layout())
        layout()->activate();
    // Qt moves a native window only with its nearest native ancestor: one inside the form (the
    // CHANNEL page's frame, which the console draws into) would stay behind when the form moves
    // within the window, so it is put where its widget now is.
    for (QWidget* child : findChildren<QWidget*>())
        if (child->internalWinId() != 0 && !child->isWindow() && child->windowHandle() && child->nativeParentWidget())
            child->windowHandle()->setPosition(child->mapTo(child->nativeParentWidget(), QPoint(0, 0)));
}

// ---- Full screen ------------------------------------------------------------------------------------

void ZCMixerAppMainWnd::ToggleFullScreenWindow()
{
    // A top bar's button acts on the window that holds it: the window system may not have made that
    // window active yet when its button is clicked. The key (and anything else) acts on the active
    // window.
    const auto* topBar = qobject_cast<QWidget*>(sender());
    QWidget* target = topBar ? topBar->window() : QApplication::activeWindow();
    if (auto* popup = qobject_cast<ZCPopupDlg*>(target))
    {
        popup->ToggleFullScreen();
    }
    else if (!target || target == this)
    {
        if (isFullScreen())
            showNormal();
        else
            ShowFullScreen();
        m_bFullScreen = isFullScreen();
        if (m_pTopBar)
            m_pTopBar->SetFullScreenChecked(m_bFullScreen);
    }
    else
    {
        emit GetEvents().toggleFullScreenRequested();  // the active pop-up toggles itself
    }
    ZLOG(4, "Top Bar: Full Screen " << (isFullScreen() ? "on" : "off"));
}

void ZCMixerAppMainWnd::OnPopUpDlgFullScreenModeChanged(int32_t viewId)
{
    if (viewId >= 0 && viewId <= 0xFFFF)
        SetViewDisplay(static_cast<uint16_t>(viewId), true);
}

void ZCMixerAppMainWnd::OnPopUpDlgWindowMoved()
{
    RefreshOverviewPlugins();
}

// ---- Detached tabs ----------------------------------------------------------------------------------

ZTErr ZCMixerAppMainWnd::AddToListOfDetachedTabs(ZCMixerView* page)
{
    if (m_sDetachedTabs.count(page) != 0)
    {
        ZLOG(6, "Detached tab already in m_sDetachedTabs");
        return -17;
    }
    m_sDetachedTabs.insert(page);
    if (static_cast<int32_t>(m_sDetachedTabs.size()) >= kMaxTabs)
    {
        ZLOG(6, "Impossible to have more than total tabs");
        return -19;
    }
    return 0;
}

ZTErr ZCMixerAppMainWnd::RemoveFromDetachedTabsList(ZCMixerView* page)
{
    if (m_sDetachedTabs.erase(page) == 0)
    {
        ZLOG(6, "Trying to remove an undetached tab");
        return -1;
    }
    return 0;
}

void ZCMixerAppMainWnd::OnTopBarButtonDragged(int32_t view)
{
    if (view < 0 || view > 0xFFFF)
        return;
    const auto tabView = static_cast<uint16_t>(view);
    auto* page = dynamic_cast<ZCGeneralTabPage*>(FindTabPage(tabView));
    if (!page)
        return;
    if (tabView == 0 || tabView == 1)
        page->DeactivateView();
    SetViewDisplay(tabView, false);
    const bool wasShown = page->IsShown();
    if (m_pTopBar)
        m_pTopBar->SetFullScreenChecked(false);
    if (!isActiveWindow())
        emit GetEvents().showNormalWindowRequested();
    else if (isFullScreen())
        ToggleFullScreenWindow();
    AddToWindowList(page);
    AddToListOfDetachedTabs(page);
    CreateTabPopupDlg(page);
    SetViewDisplay(page->GetTabId(), true);
    page->ActivateView();
    emit GetEvents().tabDetached(page->GetTabId());
    if (wasShown)
        SetViewDisplay(tabView, true);
    if (tabView == eSurfaceView_Channel)
        SendShortMixerCommand(tqMixerNS::eMixerCommandType_ChannelViewShown);
}

void ZCMixerAppMainWnd::CreateTabPopupDlg(ZCMixerView* page)
{
    KQ4_ASSERT(page != NULL);
    auto* general = dynamic_cast<ZCGeneralTabPage*>(page);
    if (!general || !HasTabPage(general->GetTabId()))
        return;
    const uint16_t view = general->GetTabId();
    IMixerGUIBuilder* builder = m_pGUIBuilder;
    if (!builder)
    {
        ZLOG(6, "CreateTabPopupDlg: no GUI builder to make the pop-up's top bar");
        return;
    }
    ITopBar* topBar = builder->CreateTopBar(this, &GetEvents(), nullptr);
    ConnectTopBarRequests(topBar->GetWidget());
    topBar->AddTabPage(general, builder->CreateTopBarButton(topBar->GetWidget(), view));

    // The new top bar starts as the main one stands.
    if (m_pTopBar)
    {
        topBar->CreateLockPage(m_pTopBar->GetLockPageWidth(), m_pTopBar->GetLockPageHeight(),
                               m_pTopBar->GetLockPageStyleSheet());
        topBar->SelectTabPage(view);
        topBar->SetCurrentTabId(view);
        topBar->SetTempo(m_pTopBar->GetTempo());
        const bool locked = m_pTopBar->IsLocked();
        topBar->SetLockChecked(locked);
        if (locked)
        {
            ZSMixerParamLockOptions options;
            if (GetMixerParam(&options) == 0 && options.m_LockSurface != 0)
                topBar->ShowLockPage();
        }
        topBar->SetTalkBackActive(m_pTopBar->IsTalkBackActive());
        topBar->SetClearSoloLit(m_pTopBar->IsClearSoloLit());
        topBar->SetNetworkStatus(m_pTopBar->IsNetworkStatusOn());
        topBar->SetSceneLabel(m_pTopBar->GetSceneLabelText());
        topBar->SetRackCountText(m_pTopBar->GetRackCountText());
        topBar->SetStatusText(m_pTopBar->GetStatusText());
        topBar->SetMessageText(0, m_pTopBar->GetMessageText());
        topBar->SetPresetLabel(m_pTopBar->GetCurrentPresetName());
        topBar->SetCPUMeterValue(m_pTopBar->GetCPUMeterValue());
        topBar->SetPeakMeterValue(m_pTopBar->GetPeakMeterValue());
        topBar->SetCPUMeterStyle(UIConst::kStyleTopBarMeterGreen);
        topBar->SetPeakMeterStyle(UIConst::kStyleHSliderAmber);
        for (uint16_t indicator : {0, 7, 10, 1, 6, 11})
            topBar->SetIndicatorStatus(indicator, m_pTopBar->GetIndicatorStatus(indicator, general->GetViewID()));
    }
    topBar->StartMeterTimer();
    topBar->UpdateWindowList(m_WindowMenuFrames);

    auto* popup = new ZCPopupDlg(general->GetTabName(), view, this, topBar, &GetEvents());
    popup->setStyleSheet(m_StyleSheet);
    popup->setPalette(QPalette(Qt::black));
    popup->show();
    popup->FitIntoWorkArea(WorkAreaOf(popup));

    connect(popup, &ZCPopupDlg::fullScreenModeChanged, this, &ZCMixerAppMainWnd::OnPopUpDlgFullScreenModeChanged);
    connect(popup, &ZCPopupDlg::KeyDownSignal, this, &ZCMixerAppMainWnd::HandleKeyDown);
    connect(popup, &ZCPopupDlg::KeyUpSignal, this, &ZCMixerAppMainWnd::HandleKeyUp);
    connect(popup, &ZCPopupDlg::windowMoved, this, &ZCMixerAppMainWnd::OnPopUpDlgWindowMoved);
    connect(&GetEvents(), &ZCMainWndEvents::CloseDialog, popup, &ZCPopupDlg::CloseDialog);
    connect(&GetEvents(), &ZCMainWndEvents::sendDataToTopbar, popup, &ZCPopupDlg::OnUpdateTopBar);
    connect(&GetEvents(), &ZCMainWndEvents::mainWndCloseRequested, popup, &ZCPopupDlg::MainWindowClose);
    ZIMainWndHost* host = m_pHost;
    connect(popup, &ZCPopupDlg::IWillBeDeleted, this, [host](ZCPopupDlg* me) { host->UnregisterFloatingTabWindow(me); });
    m_pHost->RegisterFloatingTabWindow(popup);
}

void ZCMixerAppMainWnd::AttachTab(int view)
{
    if (!HasTabPage(view))
        return;
    const auto tabView = static_cast<uint16_t>(view);
    auto* page = dynamic_cast<ZCGeneralTabPage*>(FindTabPage(tabView));
    if (!page)
        return;
    page->DeactivateView();
    // The pop-up's top bar lets the page go first, so that nothing it does later reaches the page.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<ZCPopupDlg*>(widget))
            if (popup->GetViewId() == view && popup->GetTopBar())
                popup->GetTopBar()->RemoveTabPage(tabView);
    if (m_pTopBar)
        m_pTopBar->InsertTabPage(page);
    emit GetEvents().tabInserted(view);
    RemoveFromWindowList(page);
    RemoveFromDetachedTabsList(page);
}

int ZCMixerAppMainWnd::SetDetachedTabShown(int view, bool shown)
{
    if (!HasTabPage(view))
        return -1;
    auto* page = dynamic_cast<ZCGeneralTabPage*>(FindTabPage(static_cast<uint16_t>(view)));
    if ((view == eSurfaceView_Mixer1 || view == eSurfaceView_Mixer2) && page)
        return shown ? page->ActivateView() : page->DeactivateView();
    if (view == eSurfaceView_Channel && shown)
        return SendShortMixerCommand(tqMixerNS::eMixerCommandType_ChannelViewShown);
    return 0;
}

// ---- The window list --------------------------------------------------------------------------------

void ZCMixerAppMainWnd::AddToWindowList(const QFrame* frame)
{
    m_WindowMenuFrames.push_back(const_cast<QFrame*>(frame));
    emit GetEvents().UpdateWindowMenuSelector(QVector<QFrame*>(m_WindowMenuFrames));
}

void ZCMixerAppMainWnd::RemoveFromWindowList(const QFrame* frame)
{
    if (m_WindowMenuFrames.isEmpty())
        return;
    const int at = m_WindowMenuFrames.indexOf(const_cast<QFrame*>(frame));
    if (at < 0)
        return;
    m_WindowMenuFrames.remove(at);
    emit GetEvents().UpdateWindowMenuSelector(QVector<QFrame*>(m_WindowMenuFrames));
}

void ZCMixerAppMainWnd::OnComboBoxActivated(QString selectedWindow)
{
    for (QFrame* frame : m_WindowMenuFrames)
    {
        QWidget* window = frame->window();
        if (window->windowTitle().left(selectedWindow.size()) != selectedWindow)
            continue;
        window->raise();
        window->activateWindow();
        return;
    }
}

// ---- What the floating plug-in windows ask of the window ----------------------------------------------

QPoint ZCMixerAppMainWnd::ChannelPageCorner() const
{
    return pos() + (m_pChannelTab ? m_pChannelTab->pos() : QPoint());
}

void ZCMixerAppMainWnd::ActivateChannelPageWindow()
{
    if (m_pChannelTab)
        m_pChannelTab->window()->activateWindow();
}

void ZCMixerAppMainWnd::HandleKeyDown(uint32_t keyCode, quint32 nativeVirtualKey)
{
    SendKeyToSurface(static_cast<int>(keyCode));
    if (m_Options.m_bForwardKeys)
        tqMixerAppUtils::PostKeyDown(m_KeyForwarder, nativeVirtualKey);
}

void ZCMixerAppMainWnd::HandleKeyUp(uint32_t, quint32 nativeVirtualKey)
{
    if (m_Options.m_bForwardKeys)
        tqMixerAppUtils::PostKeyUp(m_KeyForwarder, nativeVirtualKey);
}

ZCMainWndPluginWindows& ZCMixerAppMainWnd::PluginWindows() const
{
    return *m_pPluginWindows;
}

void ZCMixerAppMainWnd::ViewPluginByChannelSlot(const ZSUserKeyData& data)
{
    m_pPluginWindows->ViewPluginByChannelSlot(data);
}

int ZCMixerAppMainWnd::TogglePluginBypass(const ZSUserKeyData& data)
{
    return m_pPluginWindows->TogglePluginBypass(data);
}

int ZCMixerAppMainWnd::ToggleCalvermintLayer()
{
    return m_pPluginWindows->ToggleCalvermintLayer();
}
