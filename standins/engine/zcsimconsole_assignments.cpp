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
    const int result = m_Assignments.Write(*batch, changed);  // refused while the routing lock holds
    Record(ZSSimCall::eStruct, batch->m_Kind, result, batch, sizeof *batch);
    if (changed)
        EnqueueRoutingChanged();
    return result;
}

void ZCSimConsole::EnqueueRoutingChanged(bool byScene)
{
    // The session now differs from its file, and the console from the recalled scene, which holds
    // the routing too.
    MarkSessionDirty();
    if (!byScene)
        OnControlChangedForScenes();
    // The console keeps its routing across a restart of the program, however the program ends.
    PersistState();
    ReportRouting();
}

void ZCSimConsole::ReportRouting()
{
    const std::shared_ptr<ZSSurfaceControlInfo> info = m_Patch.PairsReport(m_Assignments);
    if (!info)
        return;
    EnqueueControlInfo(info);
}
