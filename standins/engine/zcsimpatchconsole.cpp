// What the console notifies for its patch view: the control infos of a report and the strips'
// changed controls, and the shown sub view again after a wholesale rewrite of the controls,
// delivered on the notification thread like every other notification.
#include <algorithm>

#include "zcsimconsole.h"
#include "zcsimrecords.h"
#include "zctx_app_interface.h"
#include "zssurfacecontrolinfo.h"

void ZCSimConsole::EnqueueControlInfo(const std::shared_ptr<ZSSurfaceControlInfo>& info)
{
    if (!info)
        return;
    m_Notifier.Enqueue([info](ZCTx_App_Interface* client) {
        ZSNotificationWrapper wrapper{info.get(), ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
        client->NotifySurface(&wrapper);
    });
}

void ZCSimConsole::EnqueuePatchEffects(const ZSSimPatchEffects& effects)
{
    for (const ZCSimControlStore::ZTKey& key : effects.m_Controls)
    {
        EnqueueControl(key);
        OnControlChangedForPresets(key);  // a delay or tap set on the grid is the strip's too
    }
    for (const std::shared_ptr<ZSSurfaceControlInfo>& info : effects.m_Infos)
        EnqueueControlInfo(info);
    if (effects.m_bRoutingChanged)
        EnqueueRoutingChanged();
    // A strip renamed or its delay set on the grid is a change of the session like any other.
    OnMixControlsChanged(effects.m_Controls);
}

void ZCSimConsole::OnControlsRewritten(const std::vector<ZCSimControlStore::ZTKey>& changed, bool whole)
{
    // The grid takes a strip's width only from a track list, and its page keeps its copy of the
    // strips (names, taps, groups) from one: the controls' own notices leave both behind.
    if (!whole && std::none_of(changed.begin(), changed.end(), ZCSimPatch::Describes))
        return;
    ZSSimPatchEffects report;
    m_Patch.ReportShown(m_Assignments, m_Controls, PatchReader(), Inputs(), report);
    for (const std::shared_ptr<ZSSurfaceControlInfo>& info : report.m_Infos)
        EnqueueControlInfo(info);
}

ZTSimParamReader ZCSimConsole::PatchReader()
{
    // Under the engine lock: what the program stored first, else the device network's answer.
    return [this](tqMixerNS::ZSMixerParam& record) {
        if (const tqMixerNS::ZSMixerParam* stored = m_Params.Find(record.m_Type, ZCSimRecords::KeyOf(record)))
        {
            ZCSimRecords::Fill(record, *stored);
            return 0;
        }
        return m_Devices.HandlesParam(record.m_Type) ? m_Devices.Get(record) : kNotModelled;
    };
}
