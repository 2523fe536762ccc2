// The console's assignments road: batch reads and writes, and what a routing change notifies.
#include <memory>

#include "zcsimconsole.h"
#include "zctx_app_interface.h"
#include "zemixerparamtype.h"
#include "zsmixerassignmentsbatch.h"
#include "zssurfaceapprecords.h"

int ZCSimConsole::GetAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch)
{
    const int result = m_Assignments.Read(*batch);
    Record(ZSSimCall::eStruct, batch->m_Kind, result, batch, sizeof *batch);
    return result;
}

int ZCSimConsole::SetAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch)
{
    bool changed = false;
    // The routing lock refuses every routing change while the console is locked.
    const int result = IsRoutingLocked() ? -7 : m_Assignments.Write(*batch, changed);
    Record(ZSSimCall::eStruct, batch->m_Kind, result, batch, sizeof *batch);
    if (changed)
        EnqueueRoutingChanged();
    return result;
}

void ZCSimConsole::EnqueueRoutingChanged()
{
    // The session now differs from its file.
    MarkSessionDirty();
    // A shown patch sub view gets the pairs again.
    const uint16_t subView = m_Assignments.ReportedSubView();
    if (subView == ZCSimAssignments::kNoSubView)
        return;
    auto info = std::make_shared<ZSSurfaceDeviceChannelAssignmentPairsInfo>();
    info->m_ControlID.m_ViewID.m_View = eSurfaceView_Patch;
    info->m_ControlID.m_ViewID.m_SubView = subView;
    info->m_ControlID.m_Path[0] = 1;
    info->m_ControlID.m_Path[1] = 3;
    info->m_ControlID.m_Path[2] = 5;
    for (const ZSDeviceChannelAssignmentPair& a : m_Assignments.All())
        info->m_Pairs.emplace_back(a, 1);
    m_Notifier.Enqueue([info](ZCTx_App_Interface* client) {
        ZSNotificationWrapper wrapper{info.get(), ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
        client->NotifySurface(&wrapper);
    });
}
