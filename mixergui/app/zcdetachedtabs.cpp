// The detached tabs and the window list (zcdetachedtabs.h).
#include "zcdetachedtabs.h"

#include <QApplication>
#include <QFrame>

#include "imixerguibuilder.h"
#include "itopbar.h"
#include "kq4assert.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcgeneraltabpage.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcpopupdlg.h"
#include "zcworkarea.h"
#include "zemixercommandtype.h"
#include "zidetachedtabshost.h"
#include "zsmixerparamconfig.h"

using namespace tqMixerNS;

// Moves tab pages between the main window and pop-up windows of their own. A drag enters at
// OnTopBarButtonDragged, which hides the view, records the page in the window list and in the
// detached set, builds the pop-up and displays the view again; AttachTab takes the page back along
// the reverse path. Both share m_Detached and m_WindowList, which hold plain pointers and own
// nothing. Changes to the window list are announced through m_Events.
ZCDetachedTabs::ZCDetachedTabs(ZCMainWndInterface& mainWnd, ZCMainWndEvents& events, ZIDetachedTabsHost& host)
    : m_MainWnd(mainWnd),
      m_Events(events),
      m_Host(host)
{}

// ---- Detached tabs ----------------------------------------------------------------------------------

ZTErr ZCDetachedTabs::AddToListOfDetachedTabs(ZCMixerView* page)
{
    // A page that is already in the set is refused with -17, and the set stays as it was.
    if (m_Detached.count(page) != 0)
    {
        ZLOG(6, "Detached tab already in m_sDetachedTabs");
        return -17;
    }
    m_Detached.insert(page);
    if (static_cast<int32_t>(m_Detached.size()) >= kMaxDetachedTabs)
    {
        ZLOG(6, "Impossible to have more than total tabs");
        return -19;
    }
    return 0;
}

ZTErr ZCDetachedTabs::RemoveFromDetachedTabsList(ZCMixerView* page)
{
    // erase returns how many elements it removed, so one call both looks the page up and takes it
    // out; 0 means it was not detached.
    if (m_Detached.erase(page) == 0)
    {
        ZLOG(6, "Trying to remove an undetached tab");
        return -1;
    }
    return 0;
}

void ZCDetachedTabs::OnTopBarButtonDragged(int32_t view)
{
    // The range is checked before narrowing to 16 bits: otherwise 65536 would become view 0 and -1
    // would become view 65535.
    if (view < 0 || view > 0xFFFF)
        return;
    const auto tabView = static_cast<uint16_t>(view);
    auto* page = dynamic_cast<ZCGeneralTabPage*>(m_Host.FindTabPage(tabView));
    if (!page)
        return;
    if (tabView == 0 || tabView == 1)
        page->DeactivateView();
    m_MainWnd.SetViewDisplay(tabView, false);
    const bool wasShown = page->IsShown();
    if (ITopBar* main = m_MainWnd.GetTopBar())
        main->SetFullScreenChecked(false);
    m_Host.ShowNormalWindow();
    // Listed before the pop-up is built, because CreateTabPopupDlg hands m_WindowList to the new
    // top bar; in the other order that first list would lack this page.
    AddToWindowList(page);
    AddToListOfDetachedTabs(page);
    CreateTabPopupDlg(page);
    m_MainWnd.SetViewDisplay(page->GetTabId(), true);
    page->ActivateView();
    emit m_Events.tabDetached(page->GetTabId());
    if (wasShown)
        m_MainWnd.SetViewDisplay(tabView, true);
    if (tabView == eSurfaceView_Channel)
        m_Host.SendShortMixerCommand(tqMixerNS::eMixerCommandType_ChannelViewShown);
}

// Builds the pop-up in stages: a new top bar takes the page, copies the main bar's state, goes
// into the dialog, and only then is the window placed, shown and connected. A page that is not a
// general tab page, or whose view the main window does not know, gets no pop-up.
void ZCDetachedTabs::CreateTabPopupDlg(ZCMixerView* page)
{
    KQ4_ASSERT(page != NULL);
    auto* general = dynamic_cast<ZCGeneralTabPage*>(page);
    if (!general || !m_MainWnd.HasTabPage(general->GetTabId()))
        return;
    const uint16_t view = general->GetTabId();
    IMixerGUIBuilder* builder = m_Host.GetGUIBuilder();
    if (!builder)
    {
        ZLOG(6, "CreateTabPopupDlg: no GUI builder to make the pop-up's top bar");
        return;
    }
    ITopBar* topBar = builder->CreateTopBar(&m_MainWnd, &m_Events, nullptr);
    m_Host.ConnectTopBarRequests(topBar->GetWidget());
    topBar->AddTabPage(general, builder->CreateTopBarButton(topBar->GetWidget(), view));

    // The new top bar starts as the main one stands.
    if (ITopBar* main = m_MainWnd.GetTopBar())
    {
        // The lock page is created before the lock state is copied, since ShowLockPage may be
        // called a few steps further down.
        topBar->CreateLockPage(main->GetLockPageWidth(), main->GetLockPageHeight(), main->GetLockPageStyleSheet());
        topBar->SelectTabPage(view);
        topBar->SetCurrentTabId(view);
        topBar->SetTempo(main->GetTempo());
        const bool locked = main->IsLocked();
        topBar->SetLockChecked(locked);
        if (locked)
        {
            ZSMixerParamLockOptions options;
            // A locked main bar alone does not bring up the lock page: the lock options must also
            // be readable (result 0) and have m_LockSurface set.
            if (m_MainWnd.GetMixerParam(&options) == 0 && options.m_LockSurface != 0)
                topBar->ShowLockPage();
        }
        topBar->SetTalkBackActive(main->IsTalkBackActive());
        topBar->SetClearSoloLit(main->IsClearSoloLit());
        topBar->SetNetworkStatus(main->IsNetworkStatusOn());
        topBar->SetSceneLabel(main->GetSceneLabelText());
        topBar->SetRackCountText(main->GetRackCountText());
        topBar->SetStatusText(main->GetStatusText());
        topBar->SetMessageText(0, main->GetMessageText());
        topBar->SetPresetLabel(main->GetCurrentPresetName());
        topBar->SetCPUMeterValue(main->GetCPUMeterValue());
        topBar->SetPeakMeterValue(main->GetPeakMeterValue());
        // The meters' values are copied from the main bar, but their styles start from fixed
        // constants.
        topBar->SetCPUMeterStyle(UIConst::kStyleTopBarMeterGreen);
        topBar->SetPeakMeterStyle(UIConst::kStyleHSliderAmber);
        for (uint16_t indicator : {0, 7, 10, 1, 6, 11})
            topBar->SetIndicatorStatus(indicator, main->GetIndicatorStatus(indicator, general->GetViewID()));
    }
    topBar->StartMeterTimer();
    // The announcement made by AddToWindowList came before this top bar existed, so the list is
    // given to it directly.
    topBar->UpdateWindowList(m_WindowList);

    auto* popup = new ZCPopupDlg(general->GetTabName(), view, this, topBar, &m_Events);
    popup->setStyleSheet(m_Host.StyleSheet());
    popup->setPalette(QPalette(Qt::black));
    // Placed before it shows, so that it opens where the user dropped its button (or where it stood
    // last) rather than where the window system puts a new window.
    const auto opening = m_OpeningPlaces.find(view);
    // Stays a null rectangle when no opening place was set; isValid() is then false and the
    // fitting step uses the work area of the pop-up itself.
    QRect area;
    if (opening != m_OpeningPlaces.end())
    {
        area = m_WorkAreaAt ? m_WorkAreaAt(opening->second) : ZCWorkArea::At(opening->second);
        popup->OpenAt(opening->second, area);
        // An opening place serves one pop-up only. Detaching the same view again without a new
        // SetOpeningPlace leaves the placing to the window system.
        m_OpeningPlaces.erase(opening);
    }
    popup->show();
    // Fitted after show(), because Qt knows the size of the window's frame only once the window is
    // on the screen.
    popup->FitIntoWorkArea(area.isValid() ? area : ZCWorkArea::Of(popup));

    // After its full-screen change the pop-up's view is shown again.
    connect(popup, &ZCPopupDlg::fullScreenModeChanged, this, [this](int32_t viewId) {
        if (viewId >= 0 && viewId <= 0xFFFF)
            m_MainWnd.SetViewDisplay(static_cast<uint16_t>(viewId), true);
    });
    // Passing this as the context object makes Qt drop the connection when either side is
    // destroyed, so the lambda never runs with a dangling this.
    connect(popup, &ZCPopupDlg::KeyDownSignal, this,
            [this](uint32_t key, quint32 nativeKey) { m_Host.HandleKeyDown(key, nativeKey); });
    connect(popup, &ZCPopupDlg::KeyUpSignal, this,
            [this](uint32_t key, quint32 nativeKey) { m_Host.HandleKeyUp(key, nativeKey); });
    connect(popup, &ZCPopupDlg::windowMoved, this, [this] { m_Host.RefreshOverviewPlugins(); });
    connect(&m_Events, &ZCMainWndEvents::CloseDialog, popup, &ZCPopupDlg::CloseDialog);
    connect(&m_Events, &ZCMainWndEvents::sendDataToTopbar, popup, &ZCPopupDlg::OnUpdateTopBar);
    connect(&m_Events, &ZCMainWndEvents::mainWndCloseRequested, popup, &ZCPopupDlg::MainWindowClose);
    m_Host.RegisterPopUp(popup);
}

// Remembers the place until CreateTabPopupDlg uses it up; a second call for the same view before
// that replaces the first.
void ZCDetachedTabs::SetOpeningPlace(int32_t view, const QPoint& at)
{
    m_OpeningPlaces[view] = at;
}

// Docks a tab again: the page is deactivated, leaves its pop-up's top bar, joins the main one, and
// is then dropped from both lists. The pop-up is found by its view id among the application's
// top-level windows, and it is not closed here.
void ZCDetachedTabs::AttachTab(int view)
{
    if (!m_MainWnd.HasTabPage(view))
        return;
    const auto tabView = static_cast<uint16_t>(view);
    auto* page = dynamic_cast<ZCGeneralTabPage*>(m_Host.FindTabPage(tabView));
    if (!page)
        return;
    page->DeactivateView();
    // The pop-up's top bar lets the page go first, so that nothing it does later reaches the page.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* popup = qobject_cast<ZCPopupDlg*>(widget))
            if (popup->GetViewId() == view && popup->GetTopBar())
                popup->GetTopBar()->RemoveTabPage(tabView);
    if (ITopBar* main = m_MainWnd.GetTopBar())
        main->InsertTabPage(page);
    emit m_Events.tabInserted(view);
    RemoveFromWindowList(page);
    RemoveFromDetachedTabsList(page);
}

void ZCDetachedTabs::SetTopBarPanelDisabled(bool disabled)
{
    if (ITopBar* main = m_MainWnd.GetTopBar())
        main->GetWidget()->setEnabled(!disabled);
}

// Mixer views pass on the result of activating or deactivating their page, and the channel view
// sends a command only when it is shown. Other cases, such as hiding the channel view, do nothing
// and return 0; an unknown view returns -1.
int ZCDetachedTabs::SetDetachedTabShown(int view, bool shown)
{
    if (!m_MainWnd.HasTabPage(view))
        return -1;
    auto* page = dynamic_cast<ZCGeneralTabPage*>(m_Host.FindTabPage(static_cast<uint16_t>(view)));
    if ((view == eSurfaceView_Mixer1 || view == eSurfaceView_Mixer2) && page)
        return shown ? page->ActivateView() : page->DeactivateView();
    if (view == eSurfaceView_Channel && shown)
        return m_Host.SendShortMixerCommand(tqMixerNS::eMixerCommandType_ChannelViewShown);
    return 0;
}

// ---- The window list --------------------------------------------------------------------------------

void ZCDetachedTabs::AddToWindowList(const QFrame* frame)
{
    // The frame is not owned and must be removed before it is destroyed, because
    // OnComboBoxActivated dereferences each entry it visits. Duplicates are not filtered, and
    // RemoveFromWindowList takes out one entry per call.
    m_WindowList.push_back(const_cast<QFrame*>(frame));
    emit m_Events.UpdateWindowMenuSelector(QVector<QFrame*>(m_WindowList));
}

void ZCDetachedTabs::RemoveFromWindowList(const QFrame* frame)
{
    if (m_WindowList.isEmpty())
        return;
    // A frame that is not listed leaves the list alone and sends no update.
    const int at = m_WindowList.indexOf(const_cast<QFrame*>(frame));
    if (at < 0)
        return;
    m_WindowList.remove(at);
    emit m_Events.UpdateWindowMenuSelector(QVector<QFrame*>(m_WindowList));
}

void ZCDetachedTabs::OnComboBoxActivated(const QString& selectedWindow)
{
    for (QFrame* frame : m_WindowList)
    {
        // The title is read from the top-level window holding the frame, as a listed tab page sits
        // inside its pop-up. Only as many leading characters as the choice has are compared, so
        // "Mixer" matches a window titled "Mixer 2".
        QWidget* window = frame->window();
        if (window->windowTitle().left(selectedWindow.size()) != selectedWindow)
            continue;
        window->raise();
        window->activateWindow();
        return;
    }
}
