// The simulated console's view answers (see simviews.h).
#include "simviews.h"

#include <atomic>

#include "simconsoleapi.h"
#include "zctx_app_interface.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

namespace {
// The tab views whose changes the program waits for: MIXER1, MIXER2, CHANNEL, SHOW, PATCH, SETUP.
constexpr uint16_t kLastTabView = 5;
std::atomic<uint16_t> g_CurrentView{0xFFFF};

bool IsViewDisplayEvent(const ZSSurfaceEvent& event)
{
    const uint16_t* path = event.m_ControlID.m_Path;
    return path[0] == 1 && path[1] == 0 && path[2] == event.m_ControlID.m_ViewID.m_View;
}
}  // namespace

bool SimViews_OnSurfaceEvent(const ZSSurfaceEvent& event, const ZTSimRunOnEngineThread& runOnEngineThread)
{
    if (!IsViewDisplayEvent(event))
        return false;
    const uint16_t view = event.m_ControlID.m_ViewID.m_View;
    if (event.m_Value != 1.0 || view > kLastTabView)
        return true;
    g_CurrentView.store(view);
    // The console has updated its surfaces for the view: "view change finished" (top-bar id 4).
    runOnEngineThread([view](ZCTx_App_Interface* client) {
        ZSSurfaceControlInfo info;
        info.m_ControlID.m_ViewID.m_View = view;
        info.m_ControlID.m_Path[0] = 0;
        info.m_ControlID.m_Path[1] = 4;
        ZSNotificationWrapper wrapper{&info, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
        client->NotifySurface(&wrapper);
    });
    return true;
}

bool SimViews_OnParamSet(const tqMixerNS::ZSMixerParam& record, const ZTSimNotifyParam& notifyParam)
{
    if (record.m_Type != tqMixerNS::eMixerParamType_AppView || record.m_Value != -1)
        return false;
    const uint16_t view = g_CurrentView.load();
    notifyParam(tqMixerNS::eMixerParamType_AppView, view == 0xFFFF ? 0 : view);
    return true;
}

uint16_t SimViews_CurrentView()
{
    return g_CurrentView.load();
}

void SimViews_Reset()
{
    g_CurrentView.store(0xFFFF);
}
