// The console's side of the overview module: its surface events (view 10) and the control
// informations the console answers with, from the notification thread. The module asks for the
// strips, their meters, a mute, a strip's routing menu, or every rack routed; the menu request
// comes back as the menu information of the module's own view, as a surface's request would, and
// the routing of every rack as the overview's request to the program.
#include <memory>
#include <string>
#include <vector>

#include "overviewprotocol.h"
#include "utils/zlog.h"
#include "zcsimconsole.h"
#include "zcsimoverview.h"
#include "zctx_app_interface.h"
#include "zsmixercontrol.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

using namespace tqMixerNS;

namespace {
// One strip as the overview is told it.
struct ZSOverviewStripInfo
{
    ZSTrackID m_Track;
    std::string m_Name;
    uint32_t m_Rgb = 0;
    bool m_bMuted = false;
    double m_Level = 0.0;
};

ZSSurfaceControlInfo StripInfo(const ZSTrackID& track, uint16_t kind)
{
    ZSSurfaceControlInfo info;
    info.m_ControlID.m_ViewID.m_View = OverviewProtocol::kView;
    info.m_ControlID.m_Path[0] = OverviewProtocol::kStripWord;
    info.m_ControlID.m_Path[1] = static_cast<uint16_t>(track.m_TrackType);
    info.m_ControlID.m_Path[2] = static_cast<uint16_t>(track.m_Index);
    info.m_InfoType = kind;
    return info;
}

void Deliver(ZCTx_App_Interface* client, ZSSurfaceControlInfo& info)
{
    ZSNotificationWrapper wrapper{&info, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
    client->NotifySurface(&wrapper);
}
}  // namespace

bool ZCSimConsole::OnOverviewEvent(const ZSSurfaceEvent& event)
{
    const ZSSurfaceControlID& id = event.m_ControlID;
    if (id.m_ViewID.m_View != OverviewProtocol::kView)
        return false;
    const uint16_t operation = id.m_Path[0];
    const ZSTrackID asked(id.m_Path[1], id.m_Path[2]);
    const std::vector<ZSTrackID> strips = ZCSimOverview::Strips(Inputs());
    const bool known =
        asked.m_TrackType == 0 && asked.m_Index >= 0 && asked.m_Index < static_cast<int32_t>(strips.size());
    switch (operation)
    {
    case OverviewProtocol::eAskIOMenu:
    {
        if (!known)
            return true;
        // The module's view number travels in the sub view; the menu goes to that page.
        const uint16_t page = id.m_ViewID.m_SubView;
        const bool outputs = event.m_Value != 0.0;
        m_Notifier.Enqueue([asked, page, outputs](ZCTx_App_Interface* client) {
            ZSSurfaceControlInfoMenu request;
            request.m_ControlID.m_ViewID.m_View = page;
            request.m_InfoType = 12;
            request.m_MenuA = asked.m_TrackType;
            request.m_MenuB = asked.m_Index;
            request.m_MenuFlag = outputs ? 1 : 0;
            Deliver(client, request);
        });
        return true;
    }
    case OverviewProtocol::eSetMute:
    {
        if (!known)
            return true;
        const ZCSimControlStore::ZTKey key = ZCSimOverview::MuteKey(asked);
        ZCSimControlStore::ZSEntry entry;
        entry.m_Value = event.m_Value != 0.0 ? 1.0 : 0.0;
        m_Controls.Put(key, entry);
        EnqueueControl(key);  // the mixer's own notification of the mute
        OnControlChangedForPresets(key);
        MarkSessionDirty();
        OnControlChangedForScenes();
        const double muted = entry.m_Value;
        ZLOG(4, "Mixer: Mute rack#" << asked.m_Index + 1 << " \"" << m_TopBar.ChannelName(asked, m_Controls).c_str()
                                    << "\" " << (muted != 0.0 ? "on" : "off"));
        m_Notifier.Enqueue([asked, muted](ZCTx_App_Interface* client) {
            ZSSurfaceControlInfo info = StripInfo(asked, OverviewProtocol::eInfoMute);
            info.m_Value = muted;
            Deliver(client, info);
        });
        return true;
    }
    case OverviewProtocol::eRouteAllRacks:
    {
        if (IsRoutingLocked())
        {
            ZLOG(4, "simulated console: routing locked, no rack is routed");
            return true;
        }
        // The racks' routing is the program's to choose (its inputs menus): the console asks it to.
        m_Notifier.Enqueue([](ZCTx_App_Interface* client) {
            ZSSurfaceControlInfo info;
            info.m_ControlID.m_ViewID.m_View = OverviewProtocol::kView;
            info.m_ControlID.m_Path[0] = OverviewProtocol::kCountWord;
            info.m_InfoType = OverviewProtocol::eInfoRouteAllRacks;
            Deliver(client, info);
        });
        return true;
    }
    case OverviewProtocol::eAskStrips:
    case OverviewProtocol::eAskMeters:
        break;
    default:
        return false;
    }

    m_Overview.NextReading();
    const bool whole = operation == OverviewProtocol::eAskStrips;
    std::vector<ZSOverviewStripInfo> told;
    for (const ZSTrackID& track : strips)
    {
        ZSOverviewStripInfo strip;
        strip.m_Track = track;
        const ZCSimControlStore::ZSEntry* mute = m_Controls.Find(ZCSimOverview::MuteKey(track));
        strip.m_bMuted = mute != nullptr && mute->m_Value != 0.0;
        strip.m_Level = MixerWindowMeter(track, strip.m_bMuted);
        if (whole)
        {
            strip.m_Name = m_TopBar.ChannelName(track, m_Controls);
            strip.m_Rgb = ZCSimTopBar::TrackRgb(track, m_Controls);
        }
        told.push_back(std::move(strip));
    }
    m_Notifier.Enqueue([told, whole](ZCTx_App_Interface* client) {
        if (whole)
        {
            ZSSurfaceControlInfo count;
            count.m_ControlID.m_ViewID.m_View = OverviewProtocol::kView;
            count.m_ControlID.m_Path[0] = OverviewProtocol::kCountWord;
            count.m_InfoType = OverviewProtocol::eInfoCount;
            count.m_Value = static_cast<double>(told.size());
            Deliver(client, count);
        }
        uint16_t place = 0;
        for (const ZSOverviewStripInfo& strip : told)
        {
            if (whole)
            {
                ZSSurfaceControlInfo info = StripInfo(strip.m_Track, OverviewProtocol::eInfoStrip);
                info.m_Value = static_cast<double>(strip.m_Rgb & 0xFFFFFFu);
                info.m_ShortValue = place;
                CopyTextField(info.m_Text, sizeof info.m_Text, strip.m_Name.c_str());
                Deliver(client, info);
            }
            ZSSurfaceControlInfo mute = StripInfo(strip.m_Track, OverviewProtocol::eInfoMute);
            mute.m_Value = strip.m_bMuted ? 1.0 : 0.0;
            Deliver(client, mute);
            ZSSurfaceControlInfo meter = StripInfo(strip.m_Track, OverviewProtocol::eInfoMeter);
            meter.m_Value = strip.m_Level;
            Deliver(client, meter);
            ++place;
        }
    });
    return true;
}
