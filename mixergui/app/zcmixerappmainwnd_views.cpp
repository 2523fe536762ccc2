// The main window's views and tabs: a view change in two steps (the engine is told first, through
// the services' view-display events, and the change finishes when it answers), the jumps to given
// tabs, the first showing of the main view and the refresh of the whole view.
#include "zcmixerappmainwnd.h"

#include <QCoreApplication>

#include "commonutils_system.h"
#include "ipatchtab.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zcenginelink.h"
#include "zcgeneraltabpage.h"
#include "zcmainwndmessages.h"
#include "zcmainwndsessions.h"
#include "zcnoapplogic.h"
#include "zcnotificationroad.h"
#include "zcsetuptab.h"
#include "zcuserkeyhandler.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zimainwndhost.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zssurfacecommand.h"

namespace {
constexpr uint16_t kEmptyWord = 0xFFFF;
constexpr uint16_t kViewChannel = 2;
constexpr uint16_t kViewPatch = 4;
constexpr uint16_t kViewSetup = 5;
}  // namespace

int ZCMixerAppMainWnd::SendShortMixerCommand(int32_t commandType)
{
    tqMixerNS::ZSMixerCommand command(commandType);
    // The view commands carry 0 where the others carry the tag 256.
    if (commandType == tqMixerNS::eMixerCommandType_MainViewShown ||
        commandType == tqMixerNS::eMixerCommandType_ChannelViewShown)
        command.m_Arg1Tag = 0;
    return Services().SendMixerCommand(&command);
}

void ZCMixerAppMainWnd::SendViewChangeRequest(int32_t requested)
{
    // A locked console whose lock covers the surface ignores every view change.
    tqMixerNS::ZSMixerParamLockOptions lock;
    if (Services().GetMixerParam(&lock) == 0 && lock.m_IsLocked != 0 && lock.m_LockSurface != 0)
        return;
    if (requested < 0 || !Services().HasTabPage(requested))
        return;
    const uint16_t view = static_cast<uint16_t>(requested);
    ZCMixerView* page = FindTabPage(view);
    auto* general = dynamic_cast<ZCGeneralTabPage*>(page);
    if (view <= kViewChannel && general)
        general->ActivateView();
    if (view == kViewChannel)
        SendShortMixerCommand(tqMixerNS::eMixerCommandType_ChannelViewShown);
    else if (m_CurrentView[0] != kViewChannel && m_pTopBar && m_pTopBar->HasTabPage(kViewChannel))
        Services().SetAppViewActive(false);
    page->SetShown(true);
    const uint16_t old = m_CurrentView[0];
    m_CurrentView[1] = old;
    Services().SetViewDisplay(view, true);
    if (old != view)
        Services().SetViewDisplay(old, false);
    m_CurrentView[0] = view;
    m_pRoad->SetCurrentView(view);
}

void ZCMixerAppMainWnd::OnViewChangeUpdateFinished()
{
    const uint16_t current = m_CurrentView[0];
    const uint16_t previous = m_CurrentView[1];
    if (Services().HasTabPage(current) && m_pTopBar)
        m_pTopBar->SelectTabPage(current);
    if (previous == current)
        return;
    if (!Services().HasTabPage(previous))
        return;
    if (ZCGeneralTabPage* page = FindGeneralTabPage(previous))
    {
        // A page still on screen (a pop-up window shows it) stays active.
        if (page->IsShown())
            return;
        page->DeactivateView();
    }
}

int ZCMixerAppMainWnd::ShowTab(uint16_t view)
{
    if (!Services().HasTabPage(view))
        return -1;
    tqMixerAppUtils::ShowWindowInFront(this);
    if (m_pTopBar && m_pTopBar->HasTabPage(view))
        SendViewChangeRequest(view);
    else
        emit GetEvents().showTabPageRequested(view);  // detached: its pop-up window comes to the front
    return 0;
}

void ZCMixerAppMainWnd::OnSetCurrentTab(int view)
{
    if (view >= 0 && view <= 0xFFFF)
        ShowTab(static_cast<uint16_t>(view));
}

void ZCMixerAppMainWnd::ShowMixer()
{
    emit GetEvents().changeCurrentTab(0);
}

void ZCMixerAppMainWnd::ShowPatch()
{
    ShowTab(kViewPatch);
    if (IPatchTab* patch = Services().GetPatchTab())
        patch->NotifyIOViewModeChanged();
}

void ZCMixerAppMainWnd::ShowSetup()
{
    ShowTab(kViewSetup);
}

void ZCMixerAppMainWnd::ViewChannel(const ZSUserKeyData& keyActionData)
{
    Services().SelectChannelByTrackID(tqMixerNS::ZSTrackID(keyActionData.m_TrackType, keyActionData.m_TrackIndex));
    emit GetEvents().changeCurrentTab(kViewChannel);
    if (m_pChannelTab)
        m_pChannelTab->window()->activateWindow();
}

int ZCMixerAppMainWnd::ToggleMode(uint16_t view, int mode)
{
    const bool known = Services().HasTabPage(view);
    if (!known)
        ZLOG(6, "Invalid view index.");
    emit GetEvents().changeCurrentTab(view);
    if (view == 0 && m_pMixer1Tab)
        m_pMixer1Tab->window()->activateWindow();
    else if (view == 1 && m_pMixer2Tab)
        m_pMixer2Tab->window()->activateWindow();
    int32_t viewCode;
    if (view <= 9)
        viewCode = view;
    else if (view == 11)
        viewCode = 22;
    else
        return known ? 0 : -1;
    ZSSurfaceCommand command;
    command.m_Command = mode;
    command.m_Param1 = 6;
    command.m_Param2 = viewCode;
    command.m_Param3 = 1;
    return Services().HelperSendInterMapSurfaceCommand(&command);
}

void ZCMixerAppMainWnd::OnShowMainView()
{
    showNormal();
    if (m_Options.m_bShowSplashScreen)
        m_pHost->CloseSplashScreen();
    QCoreApplication::processEvents();

    const auto preferencesExist = [this] {
        bool exists = false;
        GetEngineLink().Logic().DoesPreferencesFileExist(exists);
        return exists;
    };
    if (m_Options.m_bWizardOnStartup && !preferencesExist() && Services().IsVNConfigWizardEnabled())
        Services().ShowReconfigureDialog(false, false, 0);

    const bool unclean = m_pHost->IsUncleanShutdown();
    if (unclean)
    {
        if (m_pTopBar)
            m_pTopBar->SelectTabPage(kViewSetup);
        emit GetEvents().requestAudioGlitchWarningDisplay(m_pHost->GetApplicationType());
    }
    // The title shows the session the start left, with the unsaved mark as the console's start set
    // it. A start that brings back changes no file holds (the last state of an untitled session, of
    // a session whose file no longer loads, or LAST STATE's) keeps them marked: cleared here, the
    // title would show them as saved, NEW, LOAD, OPEN and closing would no longer ask, and they
    // would be lost.
    Sessions().ShowCurrentSession(Services().IsSessionDirty());
    Messages().SetRecoveryWarningPending(unclean);
    RestoreWindowPositions();
    Services().SetMainViewShown(true);
    SendShortMixerCommand(tqMixerNS::eMixerCommandType_MainViewShown);
    for (uint16_t view = 0; view < kTabSlots; ++view)
        if (ZCGeneralTabPage* page = FindGeneralTabPage(view))
            page->ForwardToChildViews(true);
    if (m_Options.m_bForwardKeys)
        tqMixerAppUtils::EnableDAWDetection(m_KeyForwarder);
}

void ZCMixerAppMainWnd::RefreshView()
{
    RefreshOverviewPlugins();
    emit GetEvents().updateTempoValue();
    tqMixerNS::ZSMixerParamDouble tempo(tqMixerNS::eMixerParamType_MixerSettingTempo);
    if (Services().GetMixerParam(&tempo) == 0)
        emit GetEvents().tempoChanged(tempo.m_DoubleValue);
    Services().OnInventoryChanged();
    repaint();
}

void ZCMixerAppMainWnd::OnHPSlotsViewChange()
{
    ZSSurfaceEvent event;
    event.m_ControlID.m_ViewID.m_View = 7;
    event.m_ControlID.m_ViewID.m_SubView = kEmptyWord;
    event.m_ControlID.m_Path[0] = 0;
    for (int i = 1; i < 4; ++i)
        event.m_ControlID.m_Path[i] = kEmptyWord;
    event.m_ControlID.m_Path[4] = 7;
    event.m_ValueType = kEmptyWord;
    event.m_Value = 0.0;
    Services().SendSurfaceEvent(&event);
}
