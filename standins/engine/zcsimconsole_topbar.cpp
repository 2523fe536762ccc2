// The simulated console's top-bar notices (zcsimtopbarapi.h) and the recovery after the program's
// unclean end: the recovery read answers 0 ("resync needed") until the program ends the recovery.
#include "zcsimconsole.h"

#include "zctx_app_interface.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zssurfacecontrolinfo.h"

namespace {
constexpr uint16_t kRackView = 9;
constexpr uint16_t kRemoteConsoleSettings = 6;
// The option the program reads as the snapshot menu's switch (record byte 342).
constexpr std::size_t kSnapshotMenuOption = 6;
}  // namespace

std::shared_ptr<ZSSurfaceControlInfo> SimTopBar_RemoteConsoleInfo(bool connected)
{
    auto info = std::make_shared<ZSSettingsForRemoteConsoleSurfaceControlInfo>();
    info->m_ControlID.m_ViewID.m_View = kRackView;
    info->m_ControlID.m_Path[0] = kRemoteConsoleSettings;
    info->m_Options[kSnapshotMenuOption] = connected ? 0 : 1;
    return info;
}

void ZCSimConsole::NotifyRemoteConsole(bool connected)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    EnqueueControlInfo(SimTopBar_RemoteConsoleInfo(connected));
}

void ZCSimConsole::NotifyConnectionsConflicts(const std::string& hosts)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    tqMixerNS::ZSMixerParamStr notice(tqMixerNS::eMixerParamType_ConnConflictsMsg);
    notice.m_Str = hosts.c_str();
    EnqueueParam(notice);
}

bool ZCSimConsole::IsRecovering()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_bUncleanShutdown;
}

bool ZCSimConsole::GetRecoveryParam(tqMixerNS::ZSMixerParam& record, int& result)
{
    if (record.m_Type != tqMixerNS::eMixerParamType_YJApplicationRecovery)
        return false;
    record.m_Value = m_bUncleanShutdown ? 0 : 1;
    result = 0;
    return true;
}

bool ZCSimConsole::RecoveryCommand(tqMixerNS::ZSMixerCommand& command, int& result)
{
    if (command.m_CommandType != tqMixerNS::eMixerCommandType_EndRecoveryMode)
        return false;
    m_bUncleanShutdown = false;
    command.m_Result = 0;
    result = 0;
    return true;
}
