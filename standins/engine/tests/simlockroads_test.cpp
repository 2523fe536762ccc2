// Every road that changes what an option of the console lock guards, tried with no lock, with the
// console locked by that option, and locked by all the other options: the guarded road is refused
// and changes nothing, nor marks the session; the other locks let it through.
#include <cstring>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "overviewprotocol.h"
#include "simconsoletestsupport.h"
#include "zemixercommandtype.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsfloatingwindowscontrol.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercommand.h"
#include "zsmixercommanddevices.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamsurfacetypes.h"
#include "zssurfaceapprecords.h"

using namespace tqMixerNS;

namespace {

constexpr int kLocked = -7;
const char* const kStageB = "00:1d:c1:0a:ff:03";

// An I/O device in the first bank's second slot: its inputs are the I/O input track 1.
const char* const kFixture =
    "fixture: 1\n"
    "surfaces: {\"Stand-in Surface\": \"ON\"}\n"
    "network:\n"
    "  interfaces: [\"eth0 - NIC\", \"None\"]\n"
    "  banks: [16, 16]\n"
    "  devices:\n"
    "    - {kind: io, mac: \"00:1d:c1:0a:ff:03\", name: \"Stage B\", model: IO-16, bank: 0, slot: 1,\n"
    "       inputs: 16, outputs: 16}\n";

enum ZEPart
{
    eNone,
    ePlugins,
    eRouting,
    eSurface
};

// What the console tells the program that the roads below look at: the patch view's strips, the
// plug-in windows it opens and its requests to route every rack.
class ZCLockRoadsClient : public ZCNullAppClient
{
public:
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        if (n->m_Family != ZSNotificationWrapper::eFamilySurfaceControlInfo)
            return 0;
        const auto* info = static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload);
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (const auto* tracks = dynamic_cast<const ZSSurfaceCInfoPatchView*>(info))
            m_Strips = tracks->m_Tracks;
        else if (const auto* window = dynamic_cast<const ZSFloatingWindowsSurfaceControlInfo*>(info))
            m_WindowsOpened += window->m_ControlID.m_Path[1] == 6 ? 1 : 0;  // the open command
        else if (info->m_ControlID.m_ViewID.m_View == OverviewProtocol::kView &&
                 info->m_InfoType == OverviewProtocol::eInfoRouteAllRacks)
            ++m_RouteAllRequests;
        return 0;
    }

    std::mutex m_Mutex;
    std::vector<ZSPatchViewTrackDescription> m_Strips;
    int m_WindowsOpened = 0;
    int m_RouteAllRequests = 0;
};

class SimLockRoads : public ZCSimConsoleTest
{
protected:
    struct ZSRoad
    {
        const char* m_What;
        ZEPart m_Part;  // the lock option that guards it
        // Makes the change; answers the console's answer.
        std::function<int()> m_Change;
        // What the change changes, as text; "" when nothing the console keeps shows it.
        std::function<std::string()> m_State;
        // The change only queues an event: the console has no answer for the program.
        bool m_bQueued = false;
        // Puts in place, before the console is locked, what the change takes away; none: nothing.
        std::function<int()> m_Prepare = nullptr;
    };

    void Start()
    {
        m_pApi->UseFixtureText(kFixture);
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        ZCRx_App::SetNotificationClient(&m_Seen);
    }
    void Settle()
    {
        ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));
        ASSERT_TRUE(m_pApi->Flush(kWait));
    }
    void LockWith(ZEPart part, bool othersInstead)
    {
        ZSMixerParamLockOptions options;
        const auto option = [part, othersInstead](ZEPart p) -> uint8_t { return (p == part) != othersInstead; };
        options.m_LockPlugins = option(ePlugins);
        options.m_LockRouting = option(eRouting);
        options.m_LockSurface = option(eSurface);
        ASSERT_EQ(LockConsole(options), 0);
    }
    int SessionDirty()
    {
        ZSMixerParam dirty(eMixerParamType_SessionDirty);
        EXPECT_EQ(m_pRx->GetMixerParam(&dirty), 0);
        return dirty.m_Value;
    }

    std::string RoutingState()
    {
        std::ostringstream out;
        for (const ZSDeviceChannelAssignmentPair& a : ReadRouting())
            out << a.source.track.m_TrackType << '.' << a.source.track.m_Index << ':' << a.source.channel << '>'
                << a.destination.track.m_TrackType << '.' << a.destination.track.m_Index << ':' << a.destination.channel
                << ' ';
        return out.str();
    }
    // The width and the tap of the fourth input channel, as the output sub view lists it.
    std::string StripState()
    {
        EXPECT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_Output), 0);
        Settle();
        std::lock_guard<std::mutex> lock(m_Seen.m_Mutex);
        for (const ZSPatchViewTrackDescription& d : m_Seen.m_Strips)
            if (d.m_StripID == ZSStripID(2, 3))  // the input channels' strips
            {
                int32_t channels = 0;
                std::memcpy(&channels, d.m_Reserved, sizeof channels);
                return std::to_string(channels) + " channels, tap " + std::to_string(d.m_Values[0]);
            }
        ADD_FAILURE() << "the output sub view lists no fourth input channel";
        return std::string();
    }
    int SendAttribute(uint32_t attribute, int32_t channels, int32_t tap)
    {
        ZSSurfaceChannelAttributeEvent_App event;
        event.m_ControlID.m_ViewID.m_View = 4;
        event.m_ControlID.m_ViewID.m_SubView = eSurfaceSubview_IO_Output;
        event.m_IntValue = attribute;
        // A width names the strip, the other attributes the strip's track.
        event.m_Description.m_StripID = attribute == 1 ? ZSStripID(2, 3) : ZSStripID(0, 3);
        std::memcpy(event.m_Description.m_Reserved, &channels, sizeof channels);
        event.m_Description.m_Values[0] = tap;
        m_pRx->RunASynchronousSendEventFromSurfaceToSurfaceDriver(&event);
        Settle();
        return 0;
    }
    int SendCommand(ZSMixerCommand& command)
    {
        const int sent = m_pRx->SendMixerCommand(&command);
        return sent != 0 ? sent : command.m_Result;
    }
    std::string ValueOf(const ZTControlKey& key) { return std::to_string(ControlValue(key)); }
    // The surface drivers the console runs, as the control tiles read them.
    std::string RunningSurfaces()
    {
        ZSMixerParamSurfaceTypes created(eMixerParamType_CreatedSurfaceTypesInfo);
        EXPECT_EQ(m_pRx->GetMixerParam(&created), 0);
        std::string names;
        for (uint32_t i = 0; i < created.m_Count; ++i)
            names += created.GetEntry(i)->GetName() + ";";
        return names;
    }
    // Stage B's first channel group assigned through the group road (1), or taken away (0).
    int AssignHD(int32_t on)
    {
        ZSMixerParamAssignToCalvermint assign;
        assign.m_Value = on;
        assign.m_DeviceID = kStageB;
        assign.m_AssignValue = 0;
        return m_pRx->SetMixerParam(&assign);
    }

    std::vector<ZSRoad> Roads();

    ZCLockRoadsClient m_Seen;
};

std::vector<SimLockRoads::ZSRoad> SimLockRoads::Roads()
{
    const auto routing = [this] { return RoutingState(); };
    const ZTControlKey inputWidth = {0, 3, eSection_Input, -1, -1, 8};
    const ZTControlKey inputTap = {0, 3, tqMixerNS::eSection_Output, -1, -1, tqMixerNS::eOutputControl_Tap};
    const ZTControlKey pluginBypass = {0, 3, eSection_Plugins, 1, -1, 3};
    const ZTControlKey eqGain = {0, 3, eSection_EQ, 0, -1, 5};
    return {
        {"an assignment batch", eRouting, [this] { return WriteRouting({FourthChannelFromStageBIn5()}); }, routing},
        {"the routing menus' set of actions", eRouting,
         [this] {
             tqMixerNS::ZSMixerAssignmentsBatch connects(1);
             connects.m_bAssign = 1;
             connects.m_NumAssignments = 1;
             connects.m_pAssignments[0] = FourthChannelFromStageBIn5();
             void* members[7] = {};
             members[6] = &connects;
             constexpr std::size_t kCommandSize = 1101;
             alignas(8) unsigned char bytes[kCommandSize] = {};
             auto* command = new (bytes)
                 ZSMixerCommand(eMixerCommandType_ApplyAssignmentActions, static_cast<int32_t>(kCommandSize));
             const uint64_t address = reinterpret_cast<uintptr_t>(members);
             std::memcpy(bytes + 1093, &address, sizeof address);
             const int sent = m_pRx->SetMixerStruct(command);
             return sent != 0 ? sent : command->m_Result;
         },
         routing},
        {"the patch grid's connection", eRouting,
         [this] {
             ZSSurfaceDeviceChannelAssignmentPairsInfo pairs;
             pairs.m_ControlID.m_ViewID.m_View = 4;
             pairs.m_ControlID.m_ViewID.m_SubView = eSurfaceSubview_IO_InputA;
             pairs.m_Pairs.emplace_back(FourthChannelFromStageBIn5(), 1);
             const int queued = m_pRx->SetCurrentMatrixViewAssignmentsInfo(&pairs);
             Settle();
             return queued;
         },
         routing, true},
        {"the patch grid's strip width", eRouting, [this] { return SendAttribute(1, 2, 2); },
         [this] { return StripState(); }, true},
        {"the patch grid's strip tap", eRouting, [this] { return SendAttribute(4, 1, 3); },
         [this] { return StripState(); }, true},
        {"a strip's width control", eRouting, [this, inputWidth] { return SetControlValue(inputWidth, 2.0); },
         [this, inputWidth] { return ValueOf(inputWidth); }},
        {"a strip's tap control", eRouting, [this, inputTap] { return SetControlValue(inputTap, 3.0); },
         [this, inputTap] { return ValueOf(inputTap); }},
        {"a device's HD assignment", eRouting, [this] { return AssignHD(1); }, routing},
        {"a device's HD assignment taken away", eRouting, [this] { return AssignHD(0); }, routing, false,
         [this] { return AssignHD(1); }},
        {"the overview's route all racks", eRouting,
         [this] {
             ZSSurfaceEvent event;
             event.m_ControlID.m_ViewID.m_View = OverviewProtocol::kView;
             event.m_ControlID.m_Path[0] = OverviewProtocol::eRouteAllRacks;
             event.m_Value = 1.0;
             m_pRx->RunASynchronousSendEventFromSurfaceToSurfaceDriver(&event);
             Settle();
             return 0;
         },
         [this] {
             std::lock_guard<std::mutex> lock(m_Seen.m_Mutex);
             return std::to_string(m_Seen.m_RouteAllRequests) + " requests";
         },
         true},
        {"a plug-in slot's bypass", ePlugins, [this, pluginBypass] { return SetControlValue(pluginBypass, 1.0); },
         [this, pluginBypass] { return ValueOf(pluginBypass); }},
        {"an EQ control of the plug-in rack", ePlugins, [this, eqGain] { return SetControlValue(eqGain, 6.0); },
         [this, eqGain] { return ValueOf(eqGain); }},
        {"a plug-in slot's window", ePlugins,
         [this] {
             ZSPluginViewControl show;
             show.m_ControlRef.m_TrackType = 0;
             show.m_ControlRef.m_TrackIndex = 3;
             show.m_ControlRef.m_Section = eSection_Plugins;
             show.m_ControlRef.m_Element = 1;
             show.m_Value = 1.0;
             const int result = m_pRx->SetMixerControl(&show);
             Settle();
             return result;
         },
         [this] {
             std::lock_guard<std::mutex> lock(m_Seen.m_Mutex);
             return std::to_string(m_Seen.m_WindowsOpened) + " windows";
         }},
        {"a paste of the copied plug-in rack", ePlugins,
         [this] {
             ZSMixerCommand paste(eMixerCommandType_PresetsPastePlugin);
             paste.m_Arg2 = 10001;
             return SendCommand(paste);
         },
         [this] {
             return ValueOf({0, 0, eSection_EQ, 0, -1, 5});
         }},
        // The fixture's driver runs from the start: the added one is taken off its tile first.
        {"a surface driver added", eSurface,
         [this] {
             ZSMixerCommandSurfaceDriver add(eMixerCommandType_AddSurfaceDriver);
             add.SetName("Stand-in Surface");
             return SendCommand(add);
         },
         [this] { return RunningSurfaces(); }, false,
         [this] {
             ZSMixerCommandSurfaceDriver remove(eMixerCommandType_RemoveSurfaceDriver);
             remove.SetName("Stand-in Surface");
             return SendCommand(remove);
         }},
        {"a surface driver removed", eSurface,
         [this] {
             ZSMixerCommandSurfaceDriver remove(eMixerCommandType_RemoveSurfaceDriver);
             remove.SetName("Stand-in Surface");
             return SendCommand(remove);
         },
         [this] { return RunningSurfaces(); }},
    };
}

}  // namespace

TEST_F(SimLockRoads, ALockedOptionRefusesEveryRoadOfItsPartAndTheOthersLetThemThrough)
{
    const struct
    {
        const char* m_What;
        bool m_Lock;
        bool m_OthersInstead;  // locked with every option but the road's own
        bool m_Refused;
    } locks[] = {
        {"unlocked", false, false, false},
        {"locked with the road's option", true, false, true},
        {"locked with the other options", true, true, false},
    };
    const std::size_t roads = Roads().size();
    for (std::size_t r = 0; r < roads; ++r)
        for (const auto& lock : locks)
        {
            m_pApi->ResetForTest();
            Start();
            // The rack of the current channel (the first input) is copied with a gain of 3 dB
            // and the gain then set to 1 dB, so that a paste of the rack shows.
            ASSERT_EQ(SetControlValue({0, 0, eSection_EQ, 0, -1, 5}, 3.0), 0);
            ZSMixerCommand copy(eMixerCommandType_PresetsCopyPlugin);
            copy.m_Arg2 = 10001;
            ASSERT_EQ(SendCommand(copy), 0);
            ASSERT_EQ(SetControlValue({0, 0, eSection_EQ, 0, -1, 5}, 1.0), 0);
            // A clean session: what the set-up above did is saved away.
            ZSMixerParam clean(eMixerParamType_SessionDirty);
            clean.m_Value = 0;
            ASSERT_EQ(m_pRx->SetMixerParam(&clean), 0);
            ASSERT_EQ(SessionDirty(), 0);

            const std::vector<ZSRoad> all = Roads();
            const ZSRoad& road = all[r];
            SCOPED_TRACE(::testing::Message() << road.m_What << ", " << lock.m_What);
            if (road.m_Prepare)
            {
                ASSERT_EQ(road.m_Prepare(), 0);
                ASSERT_EQ(m_pRx->SetMixerParam(&clean), 0);
            }
            const std::string before = road.m_State ? road.m_State() : std::string();
            if (lock.m_Lock)
                LockWith(road.m_Part, lock.m_OthersInstead);
            const int answer = road.m_Change();
            const std::string after = road.m_State ? road.m_State() : std::string();
            if (lock.m_Refused)
            {
                // The program hears why, where the road has an answer for it.
                EXPECT_EQ(answer, road.m_bQueued ? 0 : kLocked);
                EXPECT_EQ(after, before) << "a refused change changed the console";
                EXPECT_EQ(SessionDirty(), 0) << "a refused change marked the session";
            }
            else
            {
                EXPECT_EQ(answer, 0);
                if (road.m_State)
                {
                    EXPECT_NE(after, before) << "the change was not made";
                }
            }
            StopEngine();
        }
}
