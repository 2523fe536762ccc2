// The console's patch view through the engine link: what a shown sub view reports and in which
// order, the device channel tables answered from the assigned inventory, the mixer configuration's
// strips beyond the input channels, and the device outputs in use.
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "simconsoletestsupport.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"
#include "zssurfaceapprecords.h"

using tqMixerNS::ZSTrackID;

namespace {

// The tests identify the box by this text: the channel table query passes it as the device ID, and
// both output reports are expected to give it back.
const char* const kBoxMac = "00:1d:c1:00:00:0a";

// Keeps the patch view's control infos in the order they came.
class ZCPatchInfos : public ZCNullAppClient
{
public:
    // Each record is copied, because the tests read the lists only after the engine's call has
    // returned.
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        if (n->m_Family != ZSNotificationWrapper::eFamilySurfaceControlInfo)
            return 0;
        // The family check above is what makes this static cast valid; the dynamic casts below
        // then pick out the concrete kind of info.
        const auto* info = static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload);
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (const auto* tracks = dynamic_cast<const ZSSurfaceCInfoPatchView*>(info))
            m_Tracks.push_back(*tracks);
        else if (const auto* pairs = dynamic_cast<const ZSSurfaceDeviceChannelAssignmentPairsInfo*>(info))
            m_Pairs.push_back(*pairs);
        else if (const auto* outputs = dynamic_cast<const ZSSurfaceCInfoDevicesOutConnData*>(info))
            m_Outputs.push_back(std::make_shared<ZSSurfaceCInfoDevicesOutConnData>(*outputs));
        // Packs two path elements into one number, so 1 and 0 become 10. An info of a kind not
        // kept above is counted here too, so an unexpected one shows up in the order. The packing
        // is unambiguous while the second element stays between 0 and 9.
        m_Order.push_back(info->m_ControlID.m_Path[1] * 10 + info->m_ControlID.m_Path[2]);
        return 0;
    }

    // Guards the lists below against a notification arriving while a test reads them.
    std::mutex m_Mutex;
    std::vector<ZSSurfaceCInfoPatchView> m_Tracks;
    std::vector<ZSSurfaceDeviceChannelAssignmentPairsInfo> m_Pairs;
    std::vector<std::shared_ptr<ZSSurfaceCInfoDevicesOutConnData>> m_Outputs;
    std::vector<int> m_Order;
};

// A running console with one I/O box, whose routing the tests address by slot: slot 2 is track
// (10, 2) for its inputs and (11, 2) for its outputs.
class SimPatch : public ZCSimConsoleRunningTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleRunningTest::SetUp();
        // A failed ASSERT in the base's SetUp leaves only that function, so it has to be checked
        // here before m_pRx is used.
        if (HasFatalFailure())
            return;
        // Infos are recorded from here on. The first test expects exactly three, so nothing in the
        // rest of this set-up may send one.
        ZCRx_App::SetNotificationClient(&m_Infos);
        tqMixerNS::ZSMixerParamIOBankConfig banks;
        banks.m_NumBanks = 1;
        // Eight slots give indexes 0 to 7, which puts the box's slot 2 inside the bank.
        banks.m_BankSizes[0] = 8;
        ASSERT_EQ(0, m_pRx->SetMixerParam(&banks));
        auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(9001);
        tqMixerNS::ZSVNDevice& box = inventory->m_IODevices.m_Devices[0];
        box.Reset();
        box.m_Kind = 0;
        box.m_BankIndex = 0;
        box.m_SlotIndex = 2;
        // Copies 17 characters and the terminating null, so the field needs at least 18 bytes.
        std::strcpy(box.m_MAC, kBoxMac);
        box.m_NumInputs = 4;
        box.m_NumOutputs = 300;  // more than a table holds
        inventory->m_IODevices.m_Count = 1;
        ASSERT_EQ(0, m_pRx->SetMixerParam(inventory.get()));
    }
    // Waits for the surface driver's queue first, since work still in it can send further reports,
    // and flushes the link after that. Call it without holding m_Infos.m_Mutex: NotifySurface
    // takes that lock, and a delivery could not finish. A failed ASSERT here returns from this
    // helper only, not from the test.
    void Settle()
    {
        ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));
        ASSERT_TRUE(m_pApi->Flush(kWait));
    }

    ZCPatchInfos m_Infos;
};

// The routing is written before the view is opened, so the single pairs report that comes with the
// view must already contain it.
TEST_F(SimPatch, AShownSubViewReportsItsStripsThenItsPairsThenTheDeviceOutputs)
{
    ZSDeviceChannelAssignmentPair out;
    out.source.track = ZSTrackID(0, 4);
    out.destination.track = ZSTrackID(11, 2);
    out.destination.channel = 6;
    tqMixerNS::ZSMixerAssignmentsBatch write(1);
    write.m_bAssign = 1;
    write.m_NumAssignments = 1;
    write.m_pAssignments[0] = out;
    ASSERT_EQ(0, m_pRx->SetMixerAssignments(&write));
    ASSERT_EQ(0, m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_Output));
    Settle();
    std::lock_guard<std::mutex> lock(m_Infos.m_Mutex);
    // 10 is the track list, 35 the pairs and 15 the device outputs. Comparing the whole vector
    // also catches a repeated or additional report.
    EXPECT_EQ((std::vector<int>{10, 35, 15}), m_Infos.m_Order);
    ASSERT_EQ(1u, m_Infos.m_Tracks.size());
    const ZSSurfaceCInfoPatchView& tracks = m_Infos.m_Tracks[0];
    EXPECT_EQ(4, tracks.m_ControlID.m_ViewID.m_View);
    EXPECT_EQ(2, tracks.m_ControlID.m_ViewID.m_SubView);
    // The output view's strips: 32 input channels, 8 auxiliaries of the first bank, 3 mains.
    ASSERT_EQ(43u, tracks.m_Tracks.size());
    // Inputs take indexes 0 to 31, so 32 is the first auxiliary; 32 + 8 + 3 = 43 strips make 42
    // the last main.
    EXPECT_EQ(ZSStripID(4, 0), tracks.m_Tracks[32].m_StripID);
    EXPECT_EQ(ZSStripID(7, 2), tracks.m_Tracks[42].m_StripID);
    EXPECT_STREQ("Ch 1", tracks.m_Tracks[0].m_Name);
    ASSERT_EQ(1u, m_Infos.m_Pairs.size());
    ASSERT_EQ(1u, m_Infos.m_Pairs[0].m_Pairs.size());
    EXPECT_EQ(1, m_Infos.m_Pairs[0].m_Pairs[0].iConnectionState);
    ASSERT_EQ(1u, m_Infos.m_Outputs.size());
    const ZSSurfaceCInfoDevicesOutConnData& outputs = *m_Infos.m_Outputs[0];
    EXPECT_EQ(1, outputs.m_DevicesValue);
    EXPECT_STREQ(kBoxMac, outputs.m_Devices[0].m_Name.c_str());
    // The output channels in use, as a list with its length.
    EXPECT_EQ(1, outputs.m_Devices[0].m_ValueB);
    // The channel is listed as it was routed, 6, without an offset, and the entry past the list's
    // length reads -1.
    EXPECT_EQ(6, outputs.m_Devices[0].m_Connections[0]);
    EXPECT_EQ(-1, outputs.m_Devices[0].m_Connections[1]);
}

TEST_F(SimPatch, TheDeviceOutputsInUseAreAlsoAnsweredAsAParameter)
{
    auto map = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDevicesOutConnUpdate>();
    ASSERT_EQ(0, m_pRx->GetMixerParam(map.get()));
    EXPECT_EQ(0, map->m_Count) << "nothing routed to a device output yet";
    // Two strips to outputs 6 and 2 of the box, and one to output 6 again (it replaces the first).
    for (const auto& route : {std::make_pair(4, 6), std::make_pair(5, 2), std::make_pair(7, 6)})
    {
        ZSDeviceChannelAssignmentPair out;
        out.source.track = ZSTrackID(0, route.first);
        out.destination.track = ZSTrackID(11, 2);
        out.destination.channel = route.second;
        tqMixerNS::ZSMixerAssignmentsBatch write(1);
        write.m_bAssign = 1;
        write.m_NumAssignments = 1;
        write.m_pAssignments[0] = out;
        ASSERT_EQ(0, m_pRx->SetMixerAssignments(&write));
    }
    // A new record for the second query, so nothing left from the first answer can pass for this
    // one.
    map = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDevicesOutConnUpdate>();
    ASSERT_EQ(0, m_pRx->GetMixerParam(map.get()));
    ASSERT_EQ(1, map->m_Count);
    EXPECT_STREQ(kBoxMac, map->m_Devices[0].m_DeviceID.c_str());
    EXPECT_EQ(0, map->m_Devices[0].m_Value1);
    // Three routes were written but two outputs are in use, since the third took output 6 over
    // from the first.
    ASSERT_EQ(2, map->m_Devices[0].m_Value2);
    int32_t channels[2] = {};
    // Reads the connections as plain 32-bit integers. They come in channel order, not in the order
    // of routing: 6, 2, 6 was written and 2, 6 is answered.
    std::memcpy(channels, map->m_Devices[0].m_Connections, sizeof channels);
    EXPECT_EQ(2, channels[0]);
    EXPECT_EQ(6, channels[1]);
}

TEST_F(SimPatch, ChannelTablesComeFromTheAssignedInventory)
{
    auto channels = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDeviceChannelsInfo>();
    channels->m_DeviceID = kBoxMac;
    ASSERT_EQ(0, m_pRx->GetMixerParam(channels.get()));
    EXPECT_EQ(4, channels->m_ChannelInfo);
    EXPECT_EQ(256, channels->m_ChannelInfo2[0]) << "the table holds 256 outputs at most";
    EXPECT_EQ(3, channels->m_Channels[3].m_Value);
    // The label is read from byte 54 of the channel's entry, so this check depends on the record's
    // layout. Labels count from 1 while values count from 0: entry 3 is "In 4".
    EXPECT_STREQ("In 4", reinterpret_cast<const char*>(&channels->m_Channels[3]) + 54);
    EXPECT_EQ(1, channels->m_Channels[3].m_Enabled);
    // The box has four inputs, so entry 4 is the first unused one.
    EXPECT_EQ(-1, channels->m_Channels[4].m_Value);

    auto unknown = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDeviceChannelsInfo>();
    unknown->m_DeviceID = "00:1d:c1:00:00:ff";
    // A MAC that no device has is refused with an error instead of being answered with an empty
    // table.
    EXPECT_EQ(-29, m_pRx->GetMixerParam(unknown.get()));

    tqMixerNS::ZSMixerParamMixerConfig config;
    ASSERT_EQ(0, m_pRx->GetMixerParam(&config));
    // Asking for a track of another kind than the inputs must give that same track back.
    EXPECT_EQ(ZSTrackID(1, 7), config.GetTrackID(1, 7));
    EXPECT_EQ(ZSTrackID(21, 0), config.GetTrackID(21, 0));
    EXPECT_EQ(ZSTrackID(0, 31), config.GetTrackID(0, 31));
}

TEST_F(SimPatch, AGridRemovalOfAnAssignmentIsReportedRemoved)
{
    ZSDeviceChannelAssignmentPair in;
    in.source.track = ZSTrackID(10, 2);
    in.source.channel = 1;
    in.destination.track = ZSTrackID(0, 0);
    in.destination.bank = 0;
    in.destination.channel = 0;
    ASSERT_EQ(0, m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_InputA));
    ZSSurfaceDeviceChannelAssignmentPairsInfo connect;
    connect.m_ControlID.m_ViewID = ZSSurfaceViewID(4, 0);
    connect.m_Pairs = {ZSMatrixConnectionPair(in, 1)};
    ASSERT_EQ(0, m_pRx->SetCurrentMatrixViewAssignmentsInfo(&connect));
    // Lets the connection be reported before the removal is sent, so that each gets a report of
    // its own.
    Settle();
    // The same pair with state 0 asks for the removal; the view ID set above stays in the record.
    connect.m_Pairs = {ZSMatrixConnectionPair(in, 0)};
    ASSERT_EQ(0, m_pRx->SetCurrentMatrixViewAssignmentsInfo(&connect));
    Settle();
    std::lock_guard<std::mutex> lock(m_Infos.m_Mutex);
    // The view's own report, the connection, then the removal.
    ASSERT_EQ(3u, m_Infos.m_Pairs.size());
    ASSERT_EQ(1u, m_Infos.m_Pairs[1].m_Pairs.size());
    ASSERT_EQ(1u, m_Infos.m_Pairs[2].m_Pairs.size());
    EXPECT_EQ(0, m_Infos.m_Pairs[2].m_Pairs[0].iConnectionState);
    EXPECT_EQ(ZSTrackID(10, 2), m_Infos.m_Pairs[2].m_Pairs[0].source.track);
}

// A strip is named as the console names its track everywhere else (the key menus, the top bar):
// the DCAs behind the link strips, the second bank of auxes from 9, the mains by their own names;
// only the groups without a name of their own on the console keep the strip kind's.
TEST_F(SimPatch, StripsAreNamedAsTheirTracks)
{
    ASSERT_EQ(0, m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_InternalRouting));
    Settle();
    std::lock_guard<std::mutex> lock(m_Infos.m_Mutex);
    ASSERT_EQ(1u, m_Infos.m_Tracks.size());
    // Keyed by layer and strip, so the cases below do not depend on the order of the track list.
    std::map<std::pair<int, int>, std::string> names;
    for (const ZSPatchViewTrackDescription& d : m_Infos.m_Tracks[0].m_Tracks)
        names[{d.m_StripID.m_Layer, d.m_StripID.m_Strip}] = d.m_Name;
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{2, 0}, "Ch 1"},    {{3, 7}, "Grp 8"},  {{4, 0}, "Aux 1"},  {{5, 8}, "Aux 9"},
        {{5, 15}, "Aux 16"}, {{6, 0}, "Mtx 1"},  {{7, 0}, "L-R"},    {{7, 1}, "Center"},
        {{7, 2}, "Mono"},    {{10, 0}, "DCA 1"}, {{10, 7}, "DCA 8"}, {{17, 0}, "Mute Grp 1"},
    };
    for (const auto& c : cases)
    {
        // Uses find because operator[] would add an empty name for a strip that is not there and
        // hide its absence.
        const auto it = names.find(c.first);
        ASSERT_NE(it, names.end()) << c.first.first << "/" << c.first.second;
        EXPECT_EQ(it->second, c.second) << c.first.first << "/" << c.first.second;
    }
}

}  // namespace

namespace {

// Without a stored inventory the channel tables come from the console's device network.
using SimPatchNetwork = ZCSimConsoleRunningTest;

// This fixture stores no inventory, so the device asked for must be one the console's own network
// has assigned.
TEST_F(SimPatchNetwork, ChannelTablesOfTheNetworksAssignedDevices)
{
    auto channels = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDeviceChannelsInfo>();
    channels->m_DeviceID = "00:1d:c1:0a:ff:02";
    ASSERT_EQ(0, m_pRx->GetMixerParam(channels.get()));
    EXPECT_EQ(32, channels->m_ChannelInfo);
    EXPECT_EQ(16, channels->m_ChannelInfo2[0]);
    // Entry 15 is the last of the 16 outputs, with its label at the same byte 54 as in the input
    // table.
    EXPECT_STREQ("Out 16", reinterpret_cast<const char*>(&channels->m_Channels2[15]) + 54);
}

}  // namespace
