// The window's operations that its services object and helpers ask of it (zimainwndoperations.h),
// and the small slots that pass a window event on to the services.
#include "zcmixerappmainwnd.h"

#include "ichannelpresetmenu.h"
#include "imixerguibuilder.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zcdetachedtabs.h"
#include "zcgeneraltabpage.h"
#include "zcmainwndmessages.h"
#include "zcmainwndscenes.h"
#include "zcmainwndsessions.h"
#include "zcmainwndtopbar.h"
#include "zcnotificationroad.h"
#include "zemixercommandtype.h"
#include "zimainwndhost.h"

// Passes requests from the services object and its helpers to whatever can carry them out. Most
// bodies fetch a helper from Services() or follow one of the window's own pointers and make a
// single call, so little is decided here. The getters that return references follow Services() or
// m_pRoad untested, so both must exist before the first call. Pages and the preset menu come back
// as pointers that can be null.
ZCMainWndEvents& ZCMixerAppMainWnd::GetEvents() const
{
    return m_pRoad->GetEvents();
}
ZCMainWndMessages& ZCMixerAppMainWnd::Messages() const
{
    return Services().Messages();
}
ZCMainWndScenes& ZCMixerAppMainWnd::GetScenes() const
{
    return Services().Scenes();
}
ZCMainWndSessions& ZCMixerAppMainWnd::Sessions() const
{
    return Services().Sessions();
}

// Without a SETUP page the main window itself is returned; a detached page gives the window it now
// sits in.
QWidget* ZCMixerAppMainWnd::SetupPageWindow()
{
    return m_pSetupTab ? m_pSetupTab->window() : this;
}

void ZCMixerAppMainWnd::RequestCurrentView()
{
    SendViewChangeRequest(m_CurrentView[0]);
}

bool ZCMixerAppMainWnd::IsRemoteConsoleConnected() const
{
    return Services().TopBarActions().IsRemoteConsoleConnected();
}

void ZCMixerAppMainWnd::CloseSplashScreen()
{
    m_pHost->CloseSplashScreen();
}

void ZCMixerAppMainWnd::ActivateMixerWindow()
{
    if (m_pMixer1Tab)
        m_pMixer1Tab->window()->activateWindow();
}

bool ZCMixerAppMainWnd::IsGroupScopeEnabled() const
{
    return m_pGUIBuilder != nullptr && m_pGUIBuilder->IsGroupScopeEnabled();
}

void ZCMixerAppMainWnd::ShowOnScreenKeyboard()
{
    Services().ShowOnScreenKeyboard();
}

QFrame* ZCMixerAppMainWnd::Page(ZEMainWndPage page) const
{
    switch (page)
    {
    case ZEMainWndPage::Channel:
        return m_pChannelTab;
    case ZEMainWndPage::Show:
        return m_pShowTab;
    case ZEMainWndPage::Setup:
        return m_pSetupTab;
    case ZEMainWndPage::Patch:
        return m_pPatchTab;
    }
    // A page value without a case ends here, and a page pointer that is not set gives null above
    // as well.
    return nullptr;
}

IChannelPresetMenu* ZCMixerAppMainWnd::ChannelPresetMenu() const
{
    // A null menu and a menu of another class both give null.
    return dynamic_cast<IChannelPresetMenu*>(m_pChannelPresetMenu);
}

void ZCMixerAppMainWnd::ShowIfHidden()
{
    if (isHidden())
        show();
}

void ZCMixerAppMainWnd::RequestTabifyPage(int tabPageIndex)
{
    // A negative index is dropped, so page 0 is the lowest that reaches AttachTab.
    if (tabPageIndex >= 0)
        m_pDetachedTabs->AttachTab(tabPageIndex);
}

void ZCMixerAppMainWnd::SendDumprackCommand()
{
    const int result = SendShortMixerCommand(tqMixerNS::eMixerCommandType_DumpRack);
    if (result != 0)
        ZLOG(6, "dump rack command failed " << result);
}

void ZCMixerAppMainWnd::OnUpdateTrackStateToSnapshot()
{
    GetScenes().UpdateTrackStateToSnapshot();
}

void ZCMixerAppMainWnd::SetUserKeyHandler(ZCUserKeyHandler* handler)
{
    Services().SetUserKeyHandler(handler);
}
ZCMainWndUserKeys& ZCMixerAppMainWnd::GetUserKeys() const
{
    return Services().UserKeys();
}
