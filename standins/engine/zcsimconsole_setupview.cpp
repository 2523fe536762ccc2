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
    // A damaged file is kept aside before a change could write over it; when it cannot be moved
    // this run keeps its state in memory only.
    if (!error.empty() && KeepDamagedState("setup state", fixture.m_SetupStateFile, error))
    {
        std::string none;
        m_SetupView.Reset(std::string(), none);
    }
}

bool ZCSimConsole::OnSetupViewEvent(const ZSSurfaceEvent& event)
{
    std::vector<ZCSimSetupView::ZTAnswer> answers;
    if (!m_SetupView.OnEvent(event, answers))
        return false;
    ReportSave("user-interface settings", m_SetupView.GetSaveError());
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
