// The main window's routing answers against the simulated console in this process, and the GUI
// custom event carrying an assignments batch to the GUI thread.
#include "simconsoletestsupport.h"
#include "zcenginelink.h"
#include "zcguicustomevent.h"
#include "zcmixerappmainwnd.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixerparamdawassignment.h"
#include "zssurfaceapprecords.h"

#include <algorithm>
#include <cstring>

using tqMixerNS::ZSMixerAssignmentsBatch;
using tqMixerNS::ZSTrackID;

namespace {

ZSDeviceChannelAssignmentPair Assignment(ZSTrackID from, int fromChannel, ZSTrackID to, int toChannel)
{
    ZSDeviceChannelAssignmentPair p;
    p.source.track = from;
    p.source.channel = fromChannel;
    p.destination.track = to;
    p.destination.channel = toChannel;
    p.state = 1;
    return p;
}

std::unique_ptr<ZSMixerAssignmentsBatch> Connecting(const std::vector<ZSDeviceChannelAssignmentPair>& records)
{
    auto batch = std::make_unique<ZSMixerAssignmentsBatch>(static_cast<uint32_t>(records.size()));
    std::copy(records.begin(), records.end(), batch->m_pAssignments);
    batch->m_NumAssignments = static_cast<uint32_t>(records.size());
    batch->m_bAssign = 1;
    return batch;
}

using MainWndAssignments = ZCSimConsoleRunningTest;

// A device track's channels come from what the console holds: its own channels toward tracks of
// type 15 when the device end carries word8 4.
TEST_F(MainWndAssignments, TrackAssignmentListsComeFromTheConsole)
{
    ZCMixerAppMainWnd wnd(1280, 753, ZSStartupOptions());
    ZCRxEngineLink link(*m_pRx);
    wnd.SetEngineLink(&link);
    const ZSTrackID deviceIn(10, 1);
    const ZSTrackID deviceOut(11, 0);
    ZSDeviceChannelAssignmentPair in3 = Assignment(deviceIn, 3, ZSTrackID(15, 0), 0);
    ZSDeviceChannelAssignmentPair in7 = Assignment(deviceIn, 7, ZSTrackID(15, 1), 0);
    ZSDeviceChannelAssignmentPair inOther = Assignment(deviceIn, 9, ZSTrackID(0, 0), 0);  // word8 not 4
    in3.source.word8 = 4;
    in7.source.word8 = 4;
    ZSDeviceChannelAssignmentPair out5 = Assignment(ZSTrackID(15, 2), 1, deviceOut, 5);
    out5.destination.word8 = 4;
    ASSERT_EQ(wnd.Services().SetMixerAssignments(Connecting({in3, in7, inOther, out5}).get()), 0);

    std::vector<int32_t> list;
    ASSERT_EQ(wnd.Services().GetTrackAssignmentList(deviceIn, list), 0);
    EXPECT_EQ(list, (std::vector<int32_t>{3, 7}));
    ASSERT_EQ(wnd.Services().GetTrackAssignmentList(deviceOut, list), 0);
    EXPECT_EQ(list, (std::vector<int32_t>{5}));
    EXPECT_EQ(wnd.Services().GetTrackAssignmentList(ZSTrackID(0, 0), list), 0);
    EXPECT_TRUE(list.empty());

    // The console's configuration holds input channels only: a source that is not one of its
    // tracks is not claimed as overwritten.
    std::set<std::pair<int, int>> taken;
    EXPECT_EQ(wnd.Services().GetOverwrittenAssignments({}, taken), 0);
    EXPECT_EQ(wnd.Services().GetOverwrittenAssignments({ZSMatrixConnectionPair(in3, 1)}, taken), 0);
    EXPECT_TRUE(taken.empty());
}

// A channel group assigned HD (6021) is routing the console keeps: its channels come back as the
// assigned channels of the device's input and output tracks, at the device's absolute index, until
// the group is taken away again. The default fixture's Stage A sits in bank A's first slot with 32
// HD channels; Stage B is in no slot.
TEST_F(MainWndAssignments, HDChannelGroupsAreTheDevicesAssignedChannels)
{
    ZCMixerAppMainWnd wnd(1280, 753, ZSStartupOptions());
    ZCRxEngineLink link(*m_pRx);
    wnd.SetEngineLink(&link);
    const std::vector<int32_t> none;
    std::vector<int32_t> group2(16);
    for (int i = 0; i < 16; ++i)
        group2[static_cast<std::size_t>(i)] = 16 + i;
    struct Step
    {
        const char* what;
        const char* mac;
        int on;
        int first;
        int result;
        std::vector<int32_t> channels;  // of tracks (10, 0) and (11, 0) afterwards
    };
    const Step kSteps[] = {
        {"group 2 on", "00:1d:c1:0a:ff:02", 1, 16, 0, group2},
        {"group 2 again", "00:1d:c1:0a:ff:02", 1, 16, 0, group2},
        {"a group past the device's 32 channels", "00:1d:c1:0a:ff:02", 1, 32, -19, group2},
        {"a device in no slot", "00:1d:c1:0a:ff:03", 1, 0, -19, group2},
        {"an unknown device", "00:00:00:00:00:99", 1, 0, -29, group2},
        {"group 1 off leaves group 2", "00:1d:c1:0a:ff:02", 0, 0, 0, group2},
        {"group 2 off", "00:1d:c1:0a:ff:02", 0, 16, 0, none},
    };
    for (const Step& step : kSteps)
    {
        SCOPED_TRACE(step.what);
        m_Client.Clear();
        tqMixerNS::ZSMixerParamAssignToCalvermint assign;
        assign.m_Value = step.on;
        assign.m_DeviceID = step.mac;
        assign.m_AssignValue = step.first;
        EXPECT_EQ(wnd.Services().SetMixerParam(&assign), step.result);
        std::vector<int32_t> list{-1};
        for (int type : {10, 11})
        {
            ASSERT_EQ(wnd.Services().GetTrackAssignmentList(ZSTrackID(type, 0), list), 0);
            std::sort(list.begin(), list.end());
            EXPECT_EQ(list, step.channels) << "track type " << type;
        }
        // Other track types and other devices' tracks have none.
        for (const ZSTrackID& other : {ZSTrackID(12, 0), ZSTrackID(15, 0), ZSTrackID(10, 1), ZSTrackID(11, 16)})
        {
            EXPECT_EQ(wnd.Services().GetTrackAssignmentList(other, list), 0);
            EXPECT_TRUE(list.empty()) << other.m_TrackType << "/" << other.m_Index;
        }
        // An accepted write is told to the program with the device.
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
        const auto received = m_Client.Received();
        const bool told = std::any_of(received.begin(), received.end(), [](const ZSReceived& r) {
            return r.m_Kind == tqMixerNS::eMixerStructKind_Param && r.m_Type == 6021;
        });
        EXPECT_EQ(told, step.result == 0);
    }
}

// The event owns a copy of the batch with a record array of its own.
TEST(GUICustomEventBatch, CarriesACopyOfTheBatchAndItsRecords)
{
    auto source = Connecting(
        {Assignment(ZSTrackID(10, 0), 1, ZSTrackID(0, 1), 2), Assignment(ZSTrackID(10, 0), 2, ZSTrackID(0, 1), 3)});
    source->m_Query.destination.track = ZSTrackID(0, 1);
    ZCGUICustomEvent event(-1, 4, ZCGUICustomEvent::eTypeMixerStruct);
    ASSERT_EQ(event.SetMixerBasicStruct(*source), 0);
    const auto* copy = static_cast<const ZSMixerAssignmentsBatch*>(event.GetMixerBasicStruct());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->m_pAssignments, source->m_pAssignments);
    ASSERT_EQ(copy->m_NumAllocated, 2u);
    EXPECT_EQ(std::memcmp(copy->m_pAssignments, source->m_pAssignments, 2 * sizeof(ZSDeviceChannelAssignmentPair)), 0);
    EXPECT_EQ(std::memcmp(copy, source.get(), 131), 0) << "header and query";
    source->m_pAssignments[0].source.channel = 99;  // the engine reuses its buffer
    EXPECT_EQ(copy->m_pAssignments[0].source.channel, 1);
    event.ReleaseMixerBasicStruct();
    EXPECT_EQ(event.GetMixerBasicStruct(), nullptr);
}

}  // namespace
