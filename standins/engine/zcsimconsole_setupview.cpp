// The console's road for the user-interface settings page (zcsimsetupview.h): a settings event or
// the page's report is answered from the notification thread with information records of the
// page's controls.
#include "utils/zlog.h"
#include "zcsimconsole.h"
#include "zctx_app_interface.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

void ZCSimConsole::SeedSetupView(const ZSSimFixture& fixture)
{
    std::string error;
    m_SetupView.Reset(fixture.m_SetupStateFile, error);
    if (!error.empty())
        ZLOG(6, "simulated console setup state ignored: " << error.c_str());
}

bool ZCSimConsole::OnSetupViewEvent(const ZSSurfaceEvent& event)
{
    std::vector<ZCSimSetupView::ZTAnswer> answers;
    if (!m_SetupView.OnEvent(event, answers))
        return false;
    if (!m_SetupView.GetSaveError().empty())
        ZLOG(6, "simulated console: " << m_SetupView.GetSaveError().c_str());
    if (answers.empty())
        return true;
    m_Notifier.Enqueue([answers](ZCTx_App_Interface* client) {
        for (const auto& answer : answers)
        {
            ZSSurfaceControlInfo info;
            info.m_ControlID.m_ViewID = ZSSurfaceViewID(ZCSimSetupView::kView, ZCSimSetupView::kSubView);
            info.m_ControlID.m_Path[0] = ZCSimSetupView::kSettingsControl;
            info.m_ControlID.m_Path[4] = static_cast<uint16_t>(answer.first);
            info.m_Value = answer.second;
            ZSNotificationWrapper wrapper{&info, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
            client->NotifySurface(&wrapper);
        }
    });
    return true;
}

bool ZCSimConsole::StoredSetupValue(int index, double& value)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_SetupView.Value(index, value);
}
