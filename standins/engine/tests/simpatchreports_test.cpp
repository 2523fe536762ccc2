// What an open patch grid hears of a road that changes the routing and rewrites what the grid's track
// list describes (a LOAD, a recall, the routing menus' width): the sub view reported whole, whose
// pairs are every assignment, and no other report of the pairs before or after it.
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "simconsoletestsupport.h"
#include "simsurfacedriver.h"
#include "zcsimassignments.h"
#include "zemixercommandtype.h"
#include "zemixercontrolids.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercommand.h"
#include "zsmixercommandscenes.h"
#include "zssurfaceapprecords.h"

using namespace tqMixerNS;

namespace {

// An I/O device in the first bank's second slot, its inputs the I/O input track 1, and a scene to
// store.
const char* const kFixture =
    "fixture: 1\n"
    "scenes:\n"
    "  list:\n"
    "    - {name: Show}\n"
    "network:\n"
    "  interfaces: [\"eth0 - NIC\", \"None\"]\n"
    "  banks: [16, 16]\n"
    "  devices:\n"
    "    - {kind: io, mac: \"00:1d:c1:0a:ff:03\", name: \"Stage B\", model: IO-16, bank: 0, slot: 1,\n"
    "       inputs: 16, outputs: 16}\n";

// The patch view's track lists and pair reports, in the order they came.
class ZCPatchReportsClient : public ZCNullAppClient
{
public:
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        if (n->m_Family != ZSNotificationWrapper::eFamilySurfaceControlInfo)
            return 0;
        const auto* info = static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload);
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (dynamic_cast<const ZSSurfaceCInfoPatchView*>(info) != nullptr && info->m_ControlID.m_Path[1] == 1 &&
            info->m_ControlID.m_Path[2] == 0)
            m_Order += 'T';
        else if (const auto* pairs = dynamic_cast<const ZSSurfaceDeviceChannelAssignmentPairsInfo*>(info))
        {
            m_Order += 'P';
            m_Pairs.push_back(*pairs);
        }
        return 0;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Order.clear();
        m_Pairs.clear();
    }

    std::mutex m_Mutex;
    std::string m_Order;  // T a track list, P a pair report
    std::vector<ZSSurfaceDeviceChannelAssignmentPairsInfo> m_Pairs;
};

class SimPatchReports : public ZCSimConsoleTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pApi->UseFixtureText(kFixture);
        ASSERT_EQ(StartEngineThroughStartup(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        ZCRx_App::SetNotificationClient(&m_Seen);
    }
    bool Settle() { return SimSurfaceDriver_WaitQueueIdle(kWait) && m_pApi->Flush(kWait); }
    int SendCommand(ZSMixerCommand& command)
    {
        const int sent = m_pRx->SendMixerCommand(&command);
        return sent != 0 ? sent : command.m_Result;
    }
    int SceneCommand(int type)
    {
        ZSMixerCommand command = MakeSceneCommand(type, 0);
        return SendCommand(command);
    }
    int SessionCommand(int type, const std::string& path)
    {
        ZSMixerCommand command(type);
        command.SetText(path.c_str());
        return SendCommand(command);
    }
    int Load(const std::string& path)
    {
        ZSMixerLoadSessionCommand command(eMixerCommandType_LoadSession, true);
        command.SetPath(path.c_str());
        return SendCommand(command);
    }
    // The routing menus' set of actions: the fourth input channel's input width (with its own
    // layout) and the patch, as the IN menu sends a stereo choice.
    int ApplyWidthAndPatch()
    {
        ZSMixerControlExt width(2);
        FillControlRef(width, WidthKey(ZSTrackID(0, 3), true));
        width.m_Value = 2;
        width.m_ExtA = 1;
        ZSMixerAssignmentsBatch connects(1);
        connects.m_bAssign = 1;
        connects.m_NumAssignments = 1;
        connects.m_pAssignments[0] = FourthChannelFromStageBIn5();
        void* members[7] = {};
        members[4] = &width;
        members[6] = &connects;
        constexpr std::size_t kCommandSize = 1101;
        alignas(8) unsigned char bytes[kCommandSize] = {};
        auto* command =
            new (bytes) ZSMixerCommand(eMixerCommandType_ApplyAssignmentActions, static_cast<int32_t>(kCommandSize));
        const uint64_t address = reinterpret_cast<uintptr_t>(members);
        std::memcpy(bytes + 1093, &address, sizeof address);
        const int sent = m_pRx->SetMixerStruct(command);
        return sent != 0 ? sent : command->m_Result;
    }

    ZCPatchReportsClient m_Seen;
};

}  // namespace

TEST_F(SimPatchReports, ARoadThatChangesTheRoutingAndTheStripsReportsThePairsOnceWithTheTrackList)
{
    const ZTControlKey tap = TapKey(ZSTrackID(0, 3));
    const std::string saved = m_Home + "/Patched";
    const struct
    {
        const char* m_Road;
        // Leaves the console where the road changes both the routing and what a track list lists.
        std::function<void()> m_Prepare;
        std::function<int()> m_Run;
    } roads[] = {
        {"a LOAD",
         [&] {
             ASSERT_EQ(WriteRouting({FourthChannelFromStageBIn5()}), 0);
             ASSERT_EQ(SessionCommand(eMixerCommandType_SaveSessionAs, saved), 0);
             ASSERT_EQ(WriteRouting({FourthChannelFromStageBIn5()}, false), 0);
         },
         [&] { return Load(saved + ".qrv"); }},
        {"a recall",
         [&] {
             ASSERT_EQ(WriteRouting({FourthChannelFromStageBIn5()}), 0);
             ASSERT_EQ(SetControlValue(tap, 3.0), 0);
             ASSERT_EQ(SceneCommand(eMixerCommandType_StoreScene), 0);
             ASSERT_EQ(WriteRouting({FourthChannelFromStageBIn5()}, false), 0);
             ASSERT_EQ(SetControlValue(tap, 1.0), 0);
         },
         [&] { return SceneCommand(eMixerCommandType_RecallScene); }},
        {"the routing menus' width", [] {}, [&] { return ApplyWidthAndPatch(); }},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.m_Road);
        ASSERT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_InputA), 0);  // the grid is open
        road.m_Prepare();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(ReadRouting().empty());
        m_Seen.Clear();
        ASSERT_EQ(road.m_Run(), 0);
        ASSERT_TRUE(Settle());
        const std::vector<ZSDeviceChannelAssignmentPair> routing = ReadRouting();
        ASSERT_EQ(routing.size(), 1u);
        {
            std::lock_guard<std::mutex> lock(m_Seen.m_Mutex);
            // The track list makes the grid start its pairs again: the one report after it holds them
            // all.
            EXPECT_EQ(m_Seen.m_Order, "TP");
            ASSERT_FALSE(m_Seen.m_Pairs.empty());
            const ZTAssignmentPairs& told = m_Seen.m_Pairs.back().m_Pairs;
            ASSERT_EQ(told.size(), 1u);
            EXPECT_TRUE(ZCSimAssignments::SameAssignment(told[0], routing[0]));
            EXPECT_EQ(told[0].iConnectionState, 1);
        }
        // Back to no routing for the next road, with the grid told.
        ASSERT_EQ(WriteRouting(routing, false), 0);
        ASSERT_TRUE(Settle());
    }
}
