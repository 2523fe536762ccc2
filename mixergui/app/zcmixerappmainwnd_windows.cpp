// The main window's other windows: tabs detached into pop-up windows and docked back, where the
// main window and each pop-up stand (kept in the settings as one YAML document and put back at the
// next start), full screen, the window list, and the floating plug-in windows the engine opens,
// moves and closes. A user's action on a floating window is only reported to the engine; the
// window changes when the engine answers. Everything here runs on the GUI thread.
#include "zcmixerappmainwnd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QWindow>

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstring>

#include "imixerguibuilder.h"
#include "itopbar.h"
#include "qthostedviews.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcenginelink.h"
#include "zcfloatingwindow.h"
#include "zcgeneraltabpage.h"
#include "zcguicustomevent.h"
#include "zcmainwndmessages.h"
#include "zcprogressdlg.h"
#include "zcsavedpositions.h"
#include "zcsessionhelpers.h"
#include "zcmainwnduserkeys.h"
#include "zcpopupdlg.h"
#include "zemixerparamtype.h"
#include "zimainwndhost.h"
#include "zsfloatingwindowscontrol.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"
#include "zemixercommandtype.h"

#define KQ4_ASSERT(expr) Q_ASSERT_X((expr), Q_FUNC_INFO, #expr)

using namespace tqMixerNS;

namespace
{
const QString kPositionsKey = QStringLiteral("Positions");
const char* const kMalformed = "Position YAML is Malformed.";
constexpr int kNoPosition = ZSFloatingWindowsControl::kNoPosition;
constexpr int kChannelNameSection = 8;
constexpr int kNameLength = 127;
// The value of a state report: the engine reads the window's fields, not the value.
constexpr double kStateValue = 4294967295.0;
// Where the plug-in name starts in a floating-window information: inside the base's text.
constexpr std::size_t kPluginNameOffset = 63;
constexpr int32_t kMaxTabs = ZCMixerAppMainWnd::kTabSlots;

// The work area (the screen less its panels) of the screen a window stands on, or of the primary one.
QRect WorkAreaOf(const QWidget* window)
{
    QScreen* screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The fields of a floating-window information by what they carry.
struct ZSFloatingInfo
{
    explicit ZSFloatingInfo(const ZSFloatingWindowsSurfaceControlInfo& info) : m_Info(info) {}
    int Width() const { return m_Info.m_FieldA; }
    int Height() const { return m_Info.m_FieldB; }
    int X() const { return m_Info.m_FieldC[0]; }
    int Y() const { return m_Info.m_FieldC[1]; }
    int OffsetX() const { return m_Info.m_FieldC[2]; }
    int OffsetY() const { return m_Info.m_FieldC[3]; }
    WId Window() const { return static_cast<WId>(m_Info.m_Reference); }
    bool Bypassed() const { return m_Info.m_Pressed != 0; }
    bool AlwaysOnTop() const { return m_Info.m_AlwaysOnTop != 0; }
    int16_t Slot() const { return static_cast<int16_t>(m_Info.m_WindowKind); }
    int32_t TrackType() const { return m_Info.m_WindowA; }
    int32_t TrackIndex() const { return m_Info.m_WindowB; }
    QString Text() const { return QString::fromUtf8(m_Info.m_Text, static_cast<int>(strnlen(m_Info.m_Text, sizeof m_Info.m_Text))); }
    // The plug-in name: a NUL-terminated text from byte 63 of the record, within the base's text.
    QString PluginName() const
    {
        const char* base = reinterpret_cast<const char*>(&m_Info);
        const std::size_t textStart = static_cast<std::size_t>(m_Info.m_Text - base);
        if (kPluginNameOffset < textStart || kPluginNameOffset >= textStart + sizeof m_Info.m_Text)
            return QString();
        const char* name = base + kPluginNameOffset;
        const std::size_t room = textStart + sizeof m_Info.m_Text - kPluginNameOffset;
        return QString::fromUtf8(name, static_cast<int>(strnlen(name, room)));
    }
    bool Names(const ZCFloatingWindow& win, bool withSlot) const
    {
        return win.GetOwnerType() == TrackType() && win.GetOwnerIndex() == TrackIndex() &&
               (!withSlot || win.GetSlot() == Slot());
    }

    const ZSFloatingWindowsSurfaceControlInfo& m_Info;
};

// Paints a plug-in area: black, with the views the plug-in drew for it on top.
class ZCPluginAreaPainter : public QObject
{
public:
    explicit ZCPluginAreaPainter(QWidget* area) : QObject(area) { area->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* area = static_cast<QWidget*>(watched);
        QPainter painter(area);
        painter.fillRect(area->rect(), Qt::black);
        tqNative::QtBridge::PaintHostedViews(painter, static_cast<quint64>(area->effectiveWinId()));
        return true;
    }
};

// The plug-in address of a user key's slot parameter: 1 EQ, 2 dynamics, 3 filter, 4 to 11 the
// plug-in slots 1 to 8.
struct ZSPluginAddress
{
    int32_t m_Section;
    int32_t m_Slot;
    int32_t m_BypassControl;
    bool m_Known;
};

ZSPluginAddress AddressOfSlotParam(int32_t param)
{
    constexpr int32_t kSectionFilter = 1;
    constexpr int32_t kSectionDynamics = 2;
    constexpr int32_t kSectionEQ = 3;
    constexpr int32_t kSectionPlugins = 4;
    switch (param)
    {
    case 1:
        return {kSectionEQ, 0, 1, true};
    case 2:
        return {kSectionDynamics, 0, 1, true};
    case 3:
        return {kSectionFilter, 0, 1, true};
    default:
        if (param >= 4 && param <= 11)
            return {kSectionPlugins, param - 4, 3, true};
        return {kSectionPlugins, param, 3, false};
    }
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
    OnAddItemToWindowMenu(page);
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
    connect(popup, &ZCPopupDlg::KeyDownSignal, this, &ZCMixerAppMainWnd::OnKeyDownInFloatingWindow);
    connect(popup, &ZCPopupDlg::KeyUpSignal, this, &ZCMixerAppMainWnd::OnKeyUpInFloatingWindow);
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
    OnRemoveItemWindowList(page);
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

void ZCMixerAppMainWnd::OnAddItemToWindowMenu(const QFrame* frame)
{
    m_WindowMenuFrames.push_back(const_cast<QFrame*>(frame));
    emit GetEvents().UpdateWindowMenuSelector(QVector<QFrame*>(m_WindowMenuFrames));
}

void ZCMixerAppMainWnd::OnRemoveItemWindowList(const QFrame* frame)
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

// ---- Floating plug-in windows -----------------------------------------------------------------------

ZCFloatingWindow* ZCMixerAppMainWnd::FindFloatingWindow(WId winID) const
{
    // The engine knows a window by its plug-in area, the window's own signals by the window.
    ZCFloatingWindow* found = nullptr;
    for (const auto& entry : m_FloatingWindows)
        if (entry.first == winID || (entry.second && entry.second->GetPluginArea()->effectiveWinId() == winID))
            found = entry.second;
    return found;
}

void ZCMixerAppMainWnd::HandleFloatingWindowEvent(int kind, const ZSFloatingWindowsSurfaceControlInfo& info)
{
    const ZSFloatingInfo fields(info);
    const auto firstNamed = [&](bool withSlot) -> ZCFloatingWindow* {
        for (const auto& entry : m_FloatingWindows)
            if (fields.Names(*entry.second, withSlot))
                return entry.second;
        return nullptr;
    };
    switch (kind)
    {
    case ZCGUICustomEvent::eKindOpenFloatingWindow:
        HandleOpenFloatingWindowEvent(info);
        return;
    case ZCGUICustomEvent::eKindCloseFloatingWindow:
        HandleCloseFloatingWindowEvent(info);
        return;
    case ZCGUICustomEvent::eKindResizeFloatingWindow:
        if (ZCFloatingWindow* win = FindFloatingWindow(fields.Window()))
            win->SetPluginSize(fields.Width(), fields.Height());
        else
            ZLOG(6, "ZCMixerAppMainWnd::HandleResizeFloatingWindowEvent: Invalid WinID - resizing an already destroyed window?");
        return;
    case ZCGUICustomEvent::eKindFocusFloatingWindow:
        HandleSetFocusFloatingWindowEvent(info);
        return;
    case ZCGUICustomEvent::eKindFloatingWindowChannelTitle:
        for (const auto& entry : m_FloatingWindows)
            if (fields.Names(*entry.second, false))
                entry.second->SetChannelName(fields.Text());
        return;
    case ZCGUICustomEvent::eKindFloatingWindowPluginTitle:
        if (ZCFloatingWindow* win = firstNamed(true))
            win->SetPluginName(fields.Text());
        return;
    case ZCGUICustomEvent::eKindShowFloatingWindow:
        if (ZCFloatingWindow* win = firstNamed(true))
        {
            win->MoveTo(fields.X(), fields.Y());
            win->SetAlwaysOnTopChecked(fields.AlwaysOnTop());
            if (!(m_Options.m_bMinimized && isMinimized()))
                win->show();
        }
        return;
    case ZCGUICustomEvent::eKindFloatingWindowBypass:
        if (ZCFloatingWindow* win = firstNamed(true))
            if (win->GetBypassButton()->isChecked() != fields.Bypassed())
                win->SetBypassChecked(fields.Bypassed());
        return;
    case ZCGUICustomEvent::eKindFloatingWindowSlotID:
        HandleUpdateSlotIDFloatingWindowEvent(info);
        return;
    default:
        ZLOG(6, "ZCMixerAppMainWnd::customEvent: Unknown GUI custom event " << kind);
        return;
    }
}

void ZCMixerAppMainWnd::HandleOpenFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info)
{
    const ZSFloatingInfo fields(info);
    for (const auto& entry : m_FloatingWindows)
        if (fields.Names(*entry.second, true))
            return;  // the plug-in's window is open already

    const int owner[2] = {fields.TrackType(), fields.TrackIndex()};
    const int16_t slot = fields.Slot();
    const int width = fields.Width();
    const int height = fields.Height();
    auto* win = new ZCFloatingWindow(owner, slot, width, height, this, Qt::Dialog);
    connect(win, &ZCFloatingWindow::NotifyFloatingWindowClosed, this, &ZCMixerAppMainWnd::OnFloatingWindowClosed);
    connect(win, &ZCFloatingWindow::FloatingWindowBypassClicked, this, &ZCMixerAppMainWnd::OnFloatingWindowBypassClicked);
    connect(win, &ZCFloatingWindow::FloatingWindowAlwaysOnTopClicked, this,
            &ZCMixerAppMainWnd::OnFloatingWindowAlwaysOnTopClicked);
    connect(win, &ZCFloatingWindow::FloatingWindowCloseAllButtonClicked, this,
            &ZCMixerAppMainWnd::OnFloatingWindowCloseAllButtonClicked);
    connect(win, &ZCFloatingWindow::FloatingWindowMoved, this, &ZCMixerAppMainWnd::OnFloatingWindowMoved);
    connect(win, &ZCFloatingWindow::KeyDownSignal, this, &ZCMixerAppMainWnd::OnKeyDownInFloatingWindow);
    connect(win, &ZCFloatingWindow::KeyUpSignal, this, &ZCMixerAppMainWnd::OnKeyUpInFloatingWindow);
    connect(&GetEvents(), &ZCMainWndEvents::mainWndCloseRequested, win, &ZCFloatingWindow::MainWindowClose);
    m_FloatingWindows[win->winId()] = win;

    ZSMixerControl name = ZSMixerControl::At(fields.TrackType(), fields.TrackIndex(), kChannelNameSection, -1, -1, -1);
    QString channelName;
    if (GetMixerControl(&name) == 0)
        channelName = QString::fromUtf8(name.m_Text, static_cast<int>(strnlen(name.m_Text, kNameLength)));
    win->SetChannelName(channelName);
    win->SetPluginName(fields.PluginName());
    win->SetBypassChecked(fields.Bypassed());

    int x = fields.X();
    int y = fields.Y();
    if (x == kNoPosition || y == kNoPosition)
    {
        const QPoint page = m_pChannelTab ? m_pChannelTab->pos() : QPoint();
        x = this->x() + page.x() + fields.OffsetX();
        y = this->y() + page.y() + fields.OffsetY();
    }
    // The title bar must stay on the screen, where the user can take hold of it.
    const int limit = win->GetBypassButton()->height() + 2 + style()->pixelMetric(QStyle::PM_DockWidgetTitleMargin) +
                      style()->pixelMetric(QStyle::PM_TitleBarHeight);
    y = std::max(y, limit);
    win->MoveTo(x, y);
    win->SetAlwaysOnTopChecked(fields.AlwaysOnTop());
    new ZCPluginAreaPainter(win->GetPluginArea());
    win->show();
    win->raise();
    OnAddItemToWindowMenu(win);

    ZSFloatingWindowsControl opened;
    opened.m_ControlRef.m_TrackType = fields.TrackType();
    opened.m_ControlRef.m_TrackIndex = fields.TrackIndex();
    opened.m_ControlRef.m_Element = slot;
    opened.m_ControlRef.m_Param = eControlID_FloatWnd_Opened;
    opened.m_Width = width;
    opened.m_Height = height;
    opened.m_X = x;
    opened.m_Y = y;
    opened.m_OffsetX = fields.OffsetX();
    opened.m_OffsetY = fields.OffsetY();
    opened.m_NativeWindow = static_cast<uint64_t>(win->GetPluginArea()->winId());
    opened.m_FlagA = info.m_FlagA;
    opened.m_FlagB = info.m_Pressed;
    opened.m_AlwaysOnTop = info.m_AlwaysOnTop;
    SetMixerControl(&opened);
    win->GetPluginArea()->update();  // the plug-in has drawn its view by now
}

void ZCMixerAppMainWnd::HandleCloseFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info)
{
    const ZSFloatingInfo fields(info);
    if (fields.Window() == 0)
        return;
    ZCFloatingWindow* win = FindFloatingWindow(fields.Window());
    if (!win)
        return;
    OnRemoveItemWindowList(win);
    for (auto it = m_FloatingWindows.begin(); it != m_FloatingWindows.end();)
        it = it->second == win ? m_FloatingWindows.erase(it) : std::next(it);
    win->hide();
    ZSFloatingWindowsControl closed;
    closed.m_ControlRef.m_TrackType = fields.TrackType();
    closed.m_ControlRef.m_TrackIndex = fields.TrackIndex();
    closed.m_ControlRef.m_Element = win->GetSlot();
    closed.m_ControlRef.m_Param = eControlID_FloatWnd_CloseConfirmed;
    closed.m_Value = 0.0;
    SetMixerControl(&closed);
    // Deleted once the events already queued for it are done.
    win->deleteLater();
}

void ZCMixerAppMainWnd::HandleSetFocusFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info)
{
    const WId id = ZSFloatingInfo(info).Window();
    if (id == 0)
    {
        ZLOG(6, "Shouldn't reach here");
        return;
    }
    if (ZCFloatingWindow* win = FindFloatingWindow(id))
        win->ActivateAndRaise();
    else
        ZLOG(6, "Invalid WinID - setting focus on an already destroyed window?");
}

void ZCMixerAppMainWnd::HandleUpdateSlotIDFloatingWindowEvent(const ZSFloatingWindowsSurfaceControlInfo& info)
{
    const ZSFloatingInfo fields(info);
    if (fields.Window() == 0)
    {
        ZLOG(6, "Shouldn't reach here");
        return;
    }
    ZCFloatingWindow* win = FindFloatingWindow(fields.Window());
    if (!win)
    {
        ZLOG(6, "Invalid WinID - setting slotID on an already destroyed window?");
        return;
    }
    if (win->GetSlot() != fields.Slot())
        win->SetSlot(fields.Slot());
}

void ZCMixerAppMainWnd::CreateFloatingWindowsControl(ZSFloatingWindowsControl& floatingWindowsControl,
                                                     ZCFloatingWindow* win, int controlID, double dValue)
{
    ZSFloatingWindowsControl& c = floatingWindowsControl;
    c.m_ControlRef.m_TrackType = win->GetOwnerType();
    c.m_ControlRef.m_TrackIndex = win->GetOwnerIndex();
    c.m_ControlRef.m_Section = ZSFloatingWindowsControl::kSection;
    c.m_ControlRef.m_Element = win->GetSlot();
    c.m_ControlRef.m_SubElement = -1;
    c.m_ControlRef.m_Param = controlID;
    c.m_Value = dValue;
    QFrame* area = win->GetPluginArea();
    c.m_NativeWindow = static_cast<uint64_t>(area->winId());
    const QPoint corner = area->mapToGlobal(QPoint(0, 0));
    c.m_X = corner.x();
    c.m_Y = corner.y();
    c.m_Width = area->width();
    c.m_Height = area->height();
    c.m_AlwaysOnTop = win->GetAlwaysOnTopButton()->isChecked() ? 1 : 0;
}

namespace
{
const char* const kLostWindow = "can't find winID of closed window. Shouldn't happen ever";
}

void ZCMixerAppMainWnd::OnFloatingWindowClosed(WId winID)
{
    const auto it = m_FloatingWindows.find(winID);
    if (it == m_FloatingWindows.end())
    {
        ZLOG(6, kLostWindow);
        return;
    }
    ZSFloatingWindowsControl closed;
    CreateFloatingWindowsControl(closed, it->second, eControlID_FloatWnd_ClosedByUser, 0.0);
    SetMixerControl(&closed);
    // The window stays until the engine's close comes back.
    OnRemoveItemWindowList(it->second);
}

int ZCMixerAppMainWnd::OnFloatingWindowBypassClicked(WId winID)
{
    const auto it = m_FloatingWindows.find(winID);
    if (it == m_FloatingWindows.end())
    {
        ZLOG(6, kLostWindow);
        return -1;
    }
    ZCFloatingWindow* win = it->second;
    ZSMixerControl bypass = ZSMixerControl::At(win->GetOwnerType(), win->GetOwnerIndex(), 4, win->GetSlot(), -1, 3);
    bypass.m_Value = win->GetBypassButton()->isChecked() ? 1.0 : 0.0;
    return SetMixerControl(&bypass);
}

void ZCMixerAppMainWnd::OnFloatingWindowAlwaysOnTopClicked(WId winID)
{
    OnFloatingWindowMoved(winID);
}

void ZCMixerAppMainWnd::OnFloatingWindowMoved(WId winID)
{
    const auto it = m_FloatingWindows.find(winID);
    if (it == m_FloatingWindows.end())
    {
        ZLOG(6, kLostWindow);
        return;
    }
    ZSFloatingWindowsControl state;
    CreateFloatingWindowsControl(state, it->second, eControlID_FloatWnd_State, kStateValue);
    SetMixerControl(&state);
}

void ZCMixerAppMainWnd::OnFloatingWindowCloseAllButtonClicked()
{
    constexpr int kAllTrackTypes = 10;
    ZSMixerParamTrackTypes types(kAllTrackTypes);
    if (GetMixerStruct(&types) != 0)
        return;
    for (uint32_t i = 0; i < types.GetNumTrackTypes(); ++i)
    {
        ZSFloatingWindowsControl closeAll;
        closeAll.m_ControlRef.m_TrackType = types.m_TrackTypes[i];
        closeAll.m_ControlRef.m_TrackIndex = -1;
        closeAll.m_ControlRef.m_Param = eControlID_FloatWnd_ClosedByUser;
        closeAll.m_Value = ZSFloatingWindowsControl::kCloseAllOfTrackType;
        SetMixerStruct(&closeAll);
    }
}

void ZCMixerAppMainWnd::OnKeyDownInFloatingWindow(const uint32_t uKeyCode, const quint32 nativeVirtualKeycode)
{
    SendKeyToSurface(static_cast<int>(uKeyCode));
    if (m_Options.m_bForwardKeys)
        tqMixerAppUtils::PostKeyDown(m_KeyForwarder, nativeVirtualKeycode);
}

void ZCMixerAppMainWnd::OnKeyUpInFloatingWindow(const uint32_t, const quint32 nativeVirtualKeycode)
{
    if (m_Options.m_bForwardKeys)
        tqMixerAppUtils::PostKeyUp(m_KeyForwarder, nativeVirtualKeycode);
}

// ---- The plug-in key commands -----------------------------------------------------------------------

void ZCMixerAppMainWnd::ViewPluginByChannelSlot(const ZSUserKeyData& keyActionData)
{
    constexpr int32_t kAppTrackType = 9;
    constexpr int32_t kCurrentChannelSection = 9;
    // The key's channel becomes the current channel.
    ZSMixerControlExt current(1);
    current.m_ControlRef.m_TrackType = kAppTrackType;
    current.m_ControlRef.m_TrackIndex = 0;
    current.m_Value = 1.0;
    current.SetPayloadTrackID(ZSTrackID(keyActionData.m_TrackType, keyActionData.m_TrackIndex));
    SetMixerControl(&current);

    ZSMixerControl view = ZSMixerControl::At(kAppTrackType, 0, kCurrentChannelSection, -1, -1, -1);
    view.m_Value = 0.0;
    SetMixerControl(&view);

    ZSPluginAddress address = AddressOfSlotParam(keyActionData.m_Param);
    if (!address.m_Known)
    {
        ZLOG(6, "Unhandled menu item");
        address.m_Section = -1;
        address.m_Slot = -1;
    }
    else if (address.m_Section != 4)
    {
        address.m_Slot = -1;
    }
    ZSPluginViewControl show;
    show.m_ControlRef.m_TrackType = keyActionData.m_TrackType;
    show.m_ControlRef.m_TrackIndex = keyActionData.m_TrackIndex;
    show.m_ControlRef.m_Section = address.m_Section;
    show.m_ControlRef.m_Element = address.m_Slot;
    show.m_Value = 1.0;
    SetMixerControl(&show);

    emit GetEvents().changeCurrentTab(eSurfaceView_Channel);
    if (m_pChannelTab)
        m_pChannelTab->window()->activateWindow();
}

int ZCMixerAppMainWnd::TogglePluginBypass(const ZSUserKeyData& keyActionData)
{
    const ZSPluginAddress address = AddressOfSlotParam(keyActionData.m_Param);
    if (!address.m_Known)
        ZLOG(6, "Unhandled menu item");
    ZSMixerControl bypass = ZSMixerControl::At(keyActionData.m_TrackType, keyActionData.m_TrackIndex, address.m_Section,
                                    address.m_Slot, -1, address.m_BypassControl);
    const int read = GetMixerControl(&bypass);
    if (read != 0)
        return read;
    bypass.m_Value = bypass.m_Value == 1.0 ? 0.0 : 1.0;
    return WriteKeyToggle(bypass);
}

int ZCMixerAppMainWnd::WriteKeyToggle(ZSMixerControl& control)
{
    std::memset(control.m_Text, 0, sizeof control.m_Text);
    constexpr int32_t kScopeGroup = 12;
    if (GetUserKeys().IsGroupScoped(control.GetTrackID()))
        control.m_Scope = kScopeGroup;
    return m_pLink->Set(&control);
}

int ZCMixerAppMainWnd::ToggleCalvermintLayer()
{
    constexpr int32_t kLayerSection = 0;
    constexpr int32_t kLayerControl = 17;
    // Without a current channel there is no rack whose layer the key could mean.
    ZSTrackID track;
    const int current = GetCurrentChannelTrackID(track);
    if (current != 0)
    {
        ZLOG(6, "UserKeys: no current channel for the rack layer (" << current << ")");
        return current;
    }
    ZSMixerControl layer = ZSMixerControl::At(track.m_TrackType, track.m_Index, kLayerSection, -1, -1, kLayerControl);
    // A layer the console cannot read counts as hidden: the key shows it.
    layer.m_Value = 0.0;
    if (GetMixerControl(&layer) != 0)
        layer.m_Value = 0.0;
    layer.m_Value = 1.0 - layer.m_Value;
    return WriteKeyToggle(layer);
}
