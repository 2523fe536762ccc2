// The main window's other windows: tabs detached into pop-up windows and docked back, where the
// main window and each pop-up stand (kept in the settings as one YAML document and put back at the
// next start), full screen, and what the detached tabs (zcdetachedtabs.h) and the floating plug-in
// windows (zcmainwndpluginwindows.h) ask of the window. Everything here runs on the GUI thread.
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

#include "itopbar.h"
#include "utils/zlog.h"
#include "zcdetachedtabs.h"
#include "zcgeneraltabpage.h"
#include "zcmainwndmessages.h"
#include "zcmainwndpluginwindows.h"
#include "zcpopupdlg.h"
#include "zcsavedpositions.h"
#include "zcsessionhelpers.h"
#include "zcworkarea.h"
#include "zemixerparamtype.h"
#include "zimainwndhost.h"

using namespace tqMixerNS;

namespace {
const QString kPositionsKey = QStringLiteral("Positions");
const char* const kMalformed = "Position YAML is Malformed.";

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
    if (m_bPositionsRestored || Messages().IsRecoveryWarningPending() || Messages().IsProgressDlgVisible())
        return;
    tqMixerAppUtils::BoundSettingsFile();
    const QSettings settings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
    const QString text = settings.value(kPositionsKey).toString();
    if (settings.contains(kPositionsKey) && !text.isEmpty())
    {
        const ZSSavedPositions saved = ReadSavedPositions(text.toUtf8().toStdString());
        if (saved.m_bMalformed)
        {
            ZLOG(6, kMalformed);
            ZLOG(6, "window positions not restored: " << saved.m_Reason.c_str());
        }
        if (saved.m_bHasMain)
            RestorePosition(this, saved.m_Main);
        // Each saved tab is detached as if the user dragged its button off the panel.
        std::vector<uint16_t> views;
        for (const auto& tab : m_TabPages)
            views.push_back(tab.first);
        for (uint16_t view : views)
        {
            const auto entry = saved.m_Views.find(view);
            if (entry == saved.m_Views.end() || !m_pTopBar || !m_pTopBar->HasTabPage(view))
                continue;
            // The window opens where it stood last, rather than first where the window system puts
            // it and then there.
            const QPoint last(entry->second.m_X, entry->second.m_Y);
            if (entry->second.m_bFound && IsOnAScreen(last))
                m_pDetachedTabs->SetOpeningPlace(view, last);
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

bool ZCMixerAppMainWnd::IsOnAScreen(const QPoint& point) const
{
    QVector<QRect> screens;
    if (m_ScreenGeometries)
        screens = m_ScreenGeometries();
    else
        for (const QScreen* screen : QGuiApplication::screens())
            screens.push_back(screen->geometry());
    return std::any_of(screens.cbegin(), screens.cend(), [&](const QRect& r) { return r.contains(point); });
}

void ZCMixerAppMainWnd::RestorePositionFromYaml(QWidget* window, const YAML::Node& entry)
{
    if (window)
        RestorePosition(window, ReadSavedPosition(entry));
}

QRect ZCMixerAppMainWnd::WorkAreaAt(const QPoint& point) const
{
    if (!m_ScreenGeometries)
        return ZCWorkArea::At(point);
    for (const QRect& screen : m_ScreenGeometries())
        if (screen.contains(point))
            return screen;
    return m_DefaultScreenGeometry ? m_DefaultScreenGeometry() : QRect();
}

void ZCMixerAppMainWnd::RestorePosition(QWidget* window, const ZSSavedPosition& saved)
{
    if (saved.m_bMalformed)
        ZLOG(6, kMalformed);
    if (!window || !saved.m_bFound)
        return;
    QPoint corner(saved.m_X, saved.m_Y);
    QRect area;
    if (IsOnAScreen(corner))
    {
        area = WorkAreaAt(corner);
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
        corner = QPoint((screen.left() + screen.right()) / 2 - (own.left() + own.right()) / 2,
                        (screen.top() + screen.bottom()) / 2 - (own.top() + own.bottom()) / 2);
        area = WorkAreaAt(screen.center());
    }
    // The window stands at its saved place (a frame corner, as it was saved), moved in only as far
    // as the whole of it, frame and all, needs to lie inside the work area of the screen it lands
    // on: a place kept from a larger screen, or from a window that has grown, must not leave part
    // of the window below the screen's foot. A pop-up the window manager has not framed yet would
    // take the corner for its client's and creep down by its title bar at every start: it is put
    // by its frame.
    if (auto* popup = qobject_cast<ZCPopupDlg*>(window))
        popup->OpenAt(corner, area);
    else if (area.isValid() && !window->isFullScreen() && !window->isMaximized())
    {
        window->move(
            ZCWorkArea::PlaceInside(QRect(corner, window->size().grownBy(ZCWorkArea::FrameMargins(window))), area));
        ZCWorkArea::KeepInsideOnceFramed(window, area);
    }
    else
    {
        window->move(corner);
    }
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
    setStyleSheet(m_StyleSheet +
                  QStringLiteral("\nQMainWindow#%1 { background-color: rgb(27, 29, 31); }").arg(objectName()));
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

// ---- What the floating plug-in windows ask of the window ----------------------------------------------

QPoint ZCMixerAppMainWnd::ChannelPageCorner() const
{
    // Counted from the window that shows the page: a detached CHANNEL page stands in its pop-up,
    // which may be anywhere, even on another screen.
    const QWidget* holder = m_pChannelTab ? m_pChannelTab->window() : this;
    return holder->pos() + (m_pChannelTab ? m_pChannelTab->pos() : QPoint());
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

void ZCMixerAppMainWnd::AddToWindowList(const QFrame* frame)
{
    m_pDetachedTabs->AddToWindowList(frame);
}

void ZCMixerAppMainWnd::RemoveFromWindowList(const QFrame* frame)
{
    m_pDetachedTabs->RemoveFromWindowList(frame);
}

// ---- What the detached tabs ask of the window ---------------------------------------------------------

void ZCMixerAppMainWnd::RegisterPopUp(ZCPopupDlg* popup)
{
    ZIMainWndHost* host = m_pHost;
    connect(popup, &ZCPopupDlg::IWillBeDeleted, this,
            [host](ZCPopupDlg* me) { host->UnregisterFloatingTabWindow(me); });
    m_pHost->RegisterFloatingTabWindow(popup);
}

ZCDetachedTabs& ZCMixerAppMainWnd::DetachedTabs() const
{
    return *m_pDetachedTabs;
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
