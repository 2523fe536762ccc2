// The main window's routing answers against the simulated console in this process, and the GUI
// custom event carrying an assignments batch to the GUI thread.
#include "simconsoletestsupport.h"
#include "zcenginelink.h"
#include "zcguicustomevent.h"
#include "zcmixerappmainwnd.h"
#include "zsmixerassignmentsbatch.h"
#include "zssurfaceapprecords.h"

#include <cstring>

using tqMixerNS::ZSMixerAssignmentsBatch;
using tqMixerNS::ZSTrackID;

namespace
{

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
    ASSERT_EQ(wnd.SetMixerAssignments(Connecting({in3, in7, inOther, out5}).get()), 0);

    std::vector<int32_t> list;
    ASSERT_EQ(wnd.GetTrackAssignmentList(deviceIn, list), 0);
    EXPECT_EQ(list, (std::vector<int32_t>{3, 7}));
    ASSERT_EQ(wnd.GetTrackAssignmentList(deviceOut, list), 0);
    EXPECT_EQ(list, (std::vector<int32_t>{5}));
    EXPECT_EQ(wnd.GetTrackAssignmentList(ZSTrackID(0, 0), list), 0);
    EXPECT_TRUE(list.empty());

    // The console's configuration holds input channels only: a source that is not one of its
    // tracks is not claimed as overwritten.
    std::set<std::pair<int, int>> taken;
    EXPECT_EQ(wnd.GetOverwrittenAssignments({}, taken), 0);
    EXPECT_EQ(wnd.GetOverwrittenAssignments({ZSMatrixConnectionPair(in3, 1)}, taken), 0);
    EXPECT_TRUE(taken.empty());
}

// The event owns a copy of the batch with a record array of its own.
TEST(GUICustomEventBatch, CarriesACopyOfTheBatchAndItsRecords)
{
    auto source = Connecting({Assignment(ZSTrackID(10, 0), 1, ZSTrackID(0, 1), 2),
                              Assignment(ZSTrackID(10, 0), 2, ZSTrackID(0, 1), 3)});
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
