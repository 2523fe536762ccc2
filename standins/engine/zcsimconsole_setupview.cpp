// The console's road for the user-interface settings page (zcsimsetupview.h): a settings event or
// the page's report is answered from the notification thread with information records of the
// page's controls. Also the inventory page's request for a device's control panel.
#include "utils/zlog.h"
#include "zcsimconsole.h"
#include "zctx_app_interface.h"
#include "zemixercommandtype.h"
#include "zsmixercommand.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

void ZCSimConsole::SeedSetupView(const ZSSimFixture& fixture)
{
    SeedStateFile(m_SetupView, "user-interface settings", "setup state", fixture.m_SetupStateFile);
}

bool ZCSimConsole::OnSetupViewEvent(const ZSSurfaceEvent& event)
{
    std::vector<ZCSimSetupView::ZTAnswer> answers;
    if (!m_SetupView.OnEvent(event, answers))
        return false;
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

bool ZCSimConsole::DevicePanelCommand(tqMixerNS::ZSMixerCommand& command, int& result)
{
    if (command.m_CommandType != tqMixerNS::eMixerCommandType_ShowIODeviceSettings)
        return false;
    // The device's control panel, shown as the console's notice to the program: the tile's
    // settings button and a double click on its picture ask for it, and another request for the
    // same device replaces the one on screen.
    // A device the network does not hold (one only the routing knows) has no panel to show; the
    // request is taken all the same, as before there were panels.
    const std::string mac(command.m_Text, tqMixerNS::TextFieldLength(command.m_Text, sizeof command.m_Text));
    std::string title, text;
    if (m_Devices.DevicePanel(mac, title, text))
    {
        const std::string identifier = "device panel " + mac;
        m_Messages.WithdrawToast(identifier);
        m_Messages.PoseToast(identifier, title, text, {"OK"}, 0);
    }
    result = 0;
    command.m_Result = 0;
    return true;
}
