// The simulated console's top-bar notices: the script's remote-console and parameter entries reach
// the program in their order once their command came, and the recovery after an unclean end
// lasts until the program ends it.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "simconsoletestsupport.h"
#include "simtopbartestsupport.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamveldranetinventory.h"
#include "zssurfacecontrolinfo.h"

namespace {

// What the program would see of the top-bar notices, copied during each call.
class ZCTopBarClient : public ZCNullAppClient
{
public:
    struct ZSSeen
    {
        int m_SnapshotMenu = -1;  // of remote-console settings; -1 for a parameter
        int m_Type = 0;
        std::string m_Text;
    };
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        ZSSeen seen;
        if (n->m_Family == ZSNotificationWrapper::eFamilySurfaceControlInfo)
        {
            const auto* settings = dynamic_cast<const ZSSettingsForRemoteConsoleSurfaceControlInfo*>(
                static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload));
            if (!settings || settings->m_ControlID.m_ViewID.m_View != 9 || settings->m_ControlID.m_Path[0] != 6)
                return 0;
            seen.m_SnapshotMenu = settings->m_Options[6];
        }
        else
        {
            const auto* param = static_cast<const tqMixerNS::ZSMixerParam*>(n->m_pPayload);
            if (param->m_Kind != tqMixerNS::eMixerStructKind_Param ||
                param->m_Type != tqMixerNS::eMixerParamType_ConnConflictsMsg)
                return 0;
            seen.m_Type = param->m_Type;
            seen.m_Text = static_cast<const tqMixerNS::ZSMixerParamStr*>(param)->m_Str.c_str();
        }
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Seen.push_back(seen);
        m_Cond.notify_all();
        return 0;
    }
    std::vector<ZSSeen> WaitFor(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Cond.wait_for(lock, std::chrono::seconds(10), [&] { return m_Seen.size() >= count; });
        return m_Seen;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    std::vector<ZSSeen> m_Seen;
};

class SimTopBar : public ZCSimConsoleTest
{
protected:
    int Recovery()
    {
        tqMixerNS::ZSMixerParam recovery(tqMixerNS::eMixerParamType_YJApplicationRecovery);
        EXPECT_EQ(m_pRx->GetMixerParam(&recovery), 0);
        return recovery.m_Value;
    }
    // Outlives the engine, which may still be delivering when a test body ends.
    ZCTopBarClient m_TopBarClient;
};

}  // namespace

TEST_F(SimTopBar, TheScriptTellsOfARemoteConsoleAndConflictsAfterItsCommand)
{
    m_pApi->UseFixtureText("fixture: 1\n"
                           "script:\n"
                           "  - {after: {command: 4038}, remote_console: {connected: true}}\n"
                           "  - {after: {command: 4038}, at_ms: 30, notify: {param: 9008, text: \"host-a,host-b\"}}\n"
                           "  - {after: {command: 4038}, at_ms: 60, remote_console: {connected: false}}\n");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    ZCTopBarClient& client = m_TopBarClient;
    ZCRx_App::SetNotificationClient(&client);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
    EXPECT_TRUE(client.WaitFor(0).empty()) << "nothing before the command";

    tqMixerNS::ZSMixerCommand ready(4038);
    ASSERT_EQ(m_pRx->SendMixerCommand(&ready), 0);
    const std::vector<ZCTopBarClient::ZSSeen> seen = client.WaitFor(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].m_SnapshotMenu, 0) << "a connected remote console holds the snapshot menu";
    EXPECT_EQ(seen[1].m_Text, "host-a,host-b");
    EXPECT_EQ(seen[2].m_SnapshotMenu, 1) << "the remote console gave the menu back";
}

// The current channel is read from the application track with a track payload; whatever channel was
// last selected with that same control is the one read back, talkback and buses included.
TEST_F(SimTopBar, TheLastSelectedChannelIsTheCurrentOne)
{
    ASSERT_EQ(StartEngine(), 0);
    EXPECT_EQ(CurrentChannel(), tqMixerNS::ZSTrackID(0, 0));
    for (const tqMixerNS::ZSTrackID& track :
         {tqMixerNS::ZSTrackID(8, 0), tqMixerNS::ZSTrackID(1, 7), tqMixerNS::ZSTrackID(0, 2)})
    {
        ASSERT_EQ(SelectChannel(track), 0);
        EXPECT_EQ(CurrentChannel(), track) << track.m_TrackType << "/" << track.m_Index;
    }
}

// A selection of a channel the configuration does not hold is refused and changes nothing: the
// channel selected before stays the current one.
TEST_F(SimTopBar, ASelectionOfAChannelTheConfigurationDoesNotHoldIsRefused)
{
    ASSERT_EQ(StartEngine(), 0);
    const tqMixerNS::ZSTrackID before(1, 2);
    ASSERT_EQ(SelectChannel(before), 0);
    const int32_t inputs = TracksOfType(0);
    const int32_t buses = TracksOfType(1);
    ASSERT_GT(inputs, 0);
    ASSERT_GT(buses, 0);
    for (const tqMixerNS::ZSTrackID& track :
         {tqMixerNS::ZSTrackID(0, inputs), tqMixerNS::ZSTrackID(0, inputs + 1), tqMixerNS::ZSTrackID(0, 2147483647),
          tqMixerNS::ZSTrackID(1, buses), tqMixerNS::ZSTrackID(8, 1), tqMixerNS::ZSTrackID(9, 0),
          tqMixerNS::ZSTrackID(30, 0)})
    {
        SCOPED_TRACE(std::to_string(track.m_TrackType) + "/" + std::to_string(track.m_Index));
        EXPECT_EQ(SelectChannel(track), -19);
        EXPECT_EQ(CurrentChannel(), before);
    }
    // The last of each type is a channel.
    for (const tqMixerNS::ZSTrackID& track : {tqMixerNS::ZSTrackID(0, inputs - 1), tqMixerNS::ZSTrackID(1, buses - 1)})
    {
        ASSERT_EQ(SelectChannel(track), 0);
        EXPECT_EQ(CurrentChannel(), track);
    }
}

TEST_F(SimTopBar, TheTestInterfaceSendsTheSameNotices)
{
    ASSERT_EQ(StartEngine(), 0);
    ZCTopBarClient& client = m_TopBarClient;
    ZCRx_App::SetNotificationClient(&client);
    ZCSimTopBarTestApi* api = SimTopBarApi();
    ASSERT_NE(api, nullptr);
    api->NotifyRemoteConsole(false);
    api->NotifyConnectionsConflicts("host-mon");
    const std::vector<ZCTopBarClient::ZSSeen> seen = client.WaitFor(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].m_SnapshotMenu, 1);
    EXPECT_EQ(seen[1].m_Text, "host-mon");
}

TEST_F(SimTopBar, AfterAnUncleanEndTheConsoleWaitsUntilTheProgramEndsTheRecovery)
{
    ZCSimTopBarTestApi* api = SimTopBarApi();
    ASSERT_NE(api, nullptr);
    const struct
    {
        bool unclean;
        int before;  // the recovery read: 0 while the console waits for the resync
    } cases[] = {{true, 0}, {false, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.unclean ? "unclean" : "clean");
        ASSERT_EQ(StartEngine(c.unclean), 0);
        EXPECT_EQ(Recovery(), c.before);
        EXPECT_EQ(api->IsRecovering(), c.unclean);
        tqMixerNS::ZSMixerCommand end(2011);
        end.m_Arg1Tag = 0;
        EXPECT_EQ(m_pRx->SendMixerCommand(&end), 0);
        EXPECT_EQ(end.m_Result, 0);
        EXPECT_EQ(Recovery(), 1);
        EXPECT_FALSE(api->IsRecovering());
        StopEngine();
    }
}

TEST_F(SimTopBar, TheShippedTopBarFixtureHasNoServerAndAMixerTabThatFollowsTheNetwork)
{
    m_pApi->UseFixture("topbar");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    auto assigned = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    ASSERT_EQ(m_pRx->GetMixerParam(assigned.get()), 0);
    EXPECT_EQ(assigned->m_Servers.m_Count, 0u);
    EXPECT_GT(assigned->m_IODevices.m_Count, 0u);
    EXPECT_TRUE(m_pRx->AppLogic().ShouldMixerTabChangeWithVNStatus());
}
