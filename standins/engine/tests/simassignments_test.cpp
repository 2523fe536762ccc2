// Tests of the simulated console's routing: how queries match, and batches written and read
// through the engine link (connect, replace, remove by exact record, remove by query, clear a
// strip's inputs) with the notifications a change causes.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "simconsoletestsupport.h"
#include "zcsimassignments.h"
#include "zcsurfacedriverlib.h"
#include "zemixerparamtype.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zssurfaceapprecords.h"

using tqMixerNS::ZSMixerAssignmentsBatch;
using tqMixerNS::ZSTrackID;

namespace {

ZSDeviceChannelAssignmentPair Input(ZSTrackID device, int deviceChannel, ZSTrackID strip, int bank, int channel)
{
    ZSDeviceChannelAssignmentPair p;
    p.source.track = device;
    p.source.channel = deviceChannel;
    p.destination.track = strip;
    p.destination.bank = bank;
    p.destination.channel = channel;
    p.state = 1;
    return p;
}

ZSDeviceChannelAssignmentPair Output(ZSTrackID strip, int bank, int channel, ZSTrackID device, int deviceChannel)
{
    ZSDeviceChannelAssignmentPair p;
    p.source.track = strip;
    p.source.tap = 7;
    p.source.bank = bank;
    p.source.channel = channel;
    p.source.word7 = 0;
    p.source.word8 = 1;
    p.destination.track = device;
    p.destination.channel = deviceChannel;
    p.state = 1;
    return p;
}

const ZSDeviceChannelAssignmentPair kA = Input(ZSTrackID(10, 0), 2, ZSTrackID(0, 4), 0, 0);
const ZSDeviceChannelAssignmentPair kB = Input(ZSTrackID(10, 1), 5, ZSTrackID(0, 5), 1, 1);
const ZSDeviceChannelAssignmentPair kC = Output(ZSTrackID(0, 4), 2, 0, ZSTrackID(11, 3), 4);

// A batch carrying the records.
std::unique_ptr<ZSMixerAssignmentsBatch> Batch(const std::vector<ZSDeviceChannelAssignmentPair>& records, bool assign)
{
    auto batch = std::make_unique<ZSMixerAssignmentsBatch>(static_cast<uint32_t>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i)
        batch->m_pAssignments[i] = records[i];
    batch->m_NumAssignments = static_cast<uint32_t>(records.size());
    batch->m_bAssign = assign ? 1 : 0;
    return batch;
}

// Source channels of the records a batch holds, as a short fingerprint of what was read.
std::vector<int> SourceChannels(const ZSMixerAssignmentsBatch& batch)
{
    std::vector<int> out;
    for (uint32_t i = 0; i < batch.FilledCount(); ++i)
        out.push_back(batch.m_pAssignments[i].source.channel);
    return out;
}

// Keeps the session-dirty notifications and copies of the pair lists the console reports.
class ZCRoutingClient : public ZCNullAppClient
{
public:
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (n->m_Family == ZSNotificationWrapper::eFamilySurfaceControlInfo)
        {
            const auto* info = static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload);
            if (info->m_ControlID.m_ViewID.m_View == 4 && info->m_ControlID.m_Path[0] == 1 &&
                info->m_ControlID.m_Path[1] == 3 && info->m_ControlID.m_Path[2] == 5)
                m_Pairs.push_back(*static_cast<const ZSSurfaceDeviceChannelAssignmentPairsInfo*>(info));
        }
        else
        {
            const auto* head = static_cast<const tqMixerNS::ZSMixerBasicStruct*>(n->m_pPayload);
            if (head->m_Kind == tqMixerNS::eMixerStructKind_Param &&
                static_cast<const tqMixerNS::ZSMixerParam*>(head)->m_Type == tqMixerNS::eMixerParamType_SessionDirty)
                ++m_DirtyNotices;
        }
        return 0;
    }
    std::mutex m_Mutex;
    std::vector<ZSSurfaceDeviceChannelAssignmentPairsInfo> m_Pairs;
    int m_DirtyNotices = 0;
};

class SimAssignments : public ZCSimConsoleRunningTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleRunningTest::SetUp();
        if (HasFatalFailure())
            return;
        ZCRx_App::SetNotificationClient(&m_Routing);
    }

    // The two-pass read: count, then fill.
    std::unique_ptr<ZSMixerAssignmentsBatch> Read(const tqMixerNS::ZSAssignmentsQuery& query)
    {
        auto batch = std::make_unique<ZSMixerAssignmentsBatch>(0);
        batch->SetQuery(query);
        EXPECT_EQ(m_pRx->GetMixerAssignments(batch.get()), 0);
        batch->Init(batch->m_NumAssignments);
        batch->SetQuery(query);
        EXPECT_EQ(m_pRx->GetMixerAssignments(batch.get()), 0);
        return batch;
    }
    std::vector<int> ReadAll() { return SourceChannels(*Read(tqMixerNS::ZSAssignmentsQuery())); }

    ZCRoutingClient m_Routing;
};

}  // namespace

TEST(SimAssignmentModel, QueriesMatchAnyFieldLeftAtMinusOne)
{
    ZCSimAssignments model;
    bool changed = false;
    ASSERT_EQ(model.Write(*Batch({kA, kB, kC}, true), changed), 0);
    struct Row
    {
        const char* name;
        std::function<void(tqMixerNS::ZSAssignmentsQuery&)> shape;
        std::vector<int> expected;  // source channels of the matches
    };
    const Row rows[] = {
        {"default query", [](auto&) {}, {2, 5, 0}},
        {"any input channel", [](auto& q) { q.destination.track = ZSTrackID(0, -1); }, {2, 5}},
        {"strip and bank",
         [](auto& q) {
             q.destination.track = ZSTrackID(0, 4);
             q.destination.bank = 0;
         },
         {2}},
        {"wrong bank",
         [](auto& q) {
             q.destination.track = ZSTrackID(0, 4);
             q.destination.bank = 1;
         },
         {}},
        {"any output device", [](auto& q) { q.destination.track = ZSTrackID(11, -1); }, {0}},
        {"device inputs by type", [](auto& q) { q.source.track = ZSTrackID(10, -1); }, {2, 5}},
        {"one device", [](auto& q) { q.source.track = ZSTrackID(10, 1); }, {5}},
        {"channel output",
         [](auto& q) {
             q.source.track = ZSTrackID(0, 4);
             q.source.tap = 7;
             q.source.word8 = 1;
         },
         {0}},
        {"destination word8 4", [](auto& q) { q.destination.word8 = 4; }, {}},
    };
    for (const Row& row : rows)
    {
        tqMixerNS::ZSAssignmentsQuery query;
        row.shape(query);
        ZSMixerAssignmentsBatch batch(8);
        batch.SetQuery(query);
        ASSERT_EQ(model.Read(batch), 0) << row.name;
        EXPECT_EQ(SourceChannels(batch), row.expected) << row.name;
    }
    // Fewer records than matches: the count says all, the array holds what fits.
    ZSMixerAssignmentsBatch small(1);
    ASSERT_EQ(model.Read(small), 0);
    EXPECT_EQ(small.m_NumAssignments, 3u);
    EXPECT_EQ(SourceChannels(small), (std::vector<int>{2}));
}

// A strip's width that changes without a patch of its own: each run of the strip's lines on that
// side (the lines that reach one track at one bank from its first line) keeps the lines the width
// still has and is carried on, channel after channel, to the width; a run that cannot be (no first
// line, a channel the device does not have, an output something feeds already) is taken off whole.
// Nothing else of the routing moves.
TEST(SimAssignmentModel, AWidthWithoutAPatchLeavesEachRunOfTheStripWholeOrTakesItOff)
{
    const ZSTrackID strip(0, 4);
    const ZSTrackID other(0, 5);
    const ZSTrackID in8(10, 0);      // a device of eight inputs
    const ZSTrackID in16(10, 1);     // and one of sixteen
    const ZSTrackID out8(11, 3);     // a device of eight outputs
    const ZSTrackID unknown(15, 0);  // a track the console knows no channels of
    const auto linesOf = [&](const ZSTrackID& track) -> int32_t {
        return track == in8 || track == out8 ? 8 : track == in16 ? 16 : 0;
    };
    // Each record as "<source track>:<channel> > <destination track>/<bank>:<channel>", in text order.
    const auto text = [](const std::vector<ZSDeviceChannelAssignmentPair>& routing) {
        std::vector<std::string> lines;
        for (const ZSDeviceChannelAssignmentPair& a : routing)
            lines.push_back(std::to_string(a.source.track.m_TrackType) + "." + std::to_string(a.source.track.m_Index) +
                            ":" + std::to_string(a.source.channel) + " > " +
                            std::to_string(a.destination.track.m_TrackType) + "." +
                            std::to_string(a.destination.track.m_Index) + "/" + std::to_string(a.destination.bank) +
                            ":" + std::to_string(a.destination.channel));
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& line : lines)
            out += (out.empty() ? "" : ", ") + line;
        return out;
    };
    // The records of a text as text() lists them, in its order.
    const auto ordered = [](const std::string& records) {
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < records.size();)
        {
            const std::size_t end = std::min(records.find(", ", at), records.size());
            lines.push_back(records.substr(at, end - at));
            at = end + 2;
        }
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& line : lines)
            out += (out.empty() ? "" : ", ") + line;
        return out;
    };
    // Another strip's input and output, which no width of the strip moves.
    const std::vector<ZSDeviceChannelAssignmentPair> bystanders{Input(in8, 3, other, 0, 0),
                                                                Output(other, 0, 0, out8, 6)};
    const struct
    {
        const char* m_What;
        bool m_Input;
        int32_t m_Width;
        std::vector<ZSDeviceChannelAssignmentPair> m_Strip;
        std::string m_After;  // the strip's records and the bystanders'
    } cases[] = {
        {"In 3 made stereo",
         true,
         2,
         {Input(in8, 2, strip, 0, 0)},
         "10.0:2 > 0.4/0:0, 10.0:3 > 0.4/0:1, 10.0:3 > 0.5/0:0, 0.5:0 > 11.3/-1:6"},
        {"In 3 - In 4 made mono",
         true,
         1,
         {Input(in8, 2, strip, 0, 0), Input(in8, 3, strip, 0, 1)},
         "10.0:2 > 0.4/0:0, 10.0:3 > 0.5/0:0, 0.5:0 > 11.3/-1:6"},
        {"In 1 made 7.1, the device's last input the last line",
         true,
         8,
         {Input(in8, 0, strip, 0, 0)},
         "10.0:0 > 0.4/0:0, 10.0:1 > 0.4/0:1, 10.0:2 > 0.4/0:2, 10.0:3 > 0.4/0:3, 10.0:3 > 0.5/0:0, "
         "10.0:4 > 0.4/0:4, 10.0:5 > 0.4/0:5, 10.0:6 > 0.4/0:6, 10.0:7 > 0.4/0:7, 0.5:0 > 11.3/-1:6"},
        {"In 8 made stereo: the device has no ninth input",
         true,
         2,
         {Input(in8, 7, strip, 0, 0)},
         "10.0:3 > 0.5/0:0, 0.5:0 > 11.3/-1:6"},
        {"a track of no known channels",
         true,
         2,
         {Input(unknown, 0, strip, 0, 0)},
         "10.0:3 > 0.5/0:0, 0.5:0 > 11.3/-1:6"},
        {"each input bank a run of its own",
         true,
         2,
         {Input(in8, 2, strip, 0, 0), Input(in16, 9, strip, 1, 0)},
         "10.0:2 > 0.4/0:0, 10.0:3 > 0.4/0:1, 10.0:3 > 0.5/0:0, 10.1:10 > 0.4/1:1, 10.1:9 > 0.4/1:0, "
         "0.5:0 > 11.3/-1:6"},
        {"a line from another device follows the first line's",
         true,
         4,
         {Input(in8, 2, strip, 0, 0), Input(in16, 5, strip, 0, 1)},
         "10.0:2 > 0.4/0:0, 10.0:3 > 0.4/0:1, 10.0:3 > 0.5/0:0, 10.0:4 > 0.4/0:2, 10.0:5 > 0.4/0:3, "
         "0.5:0 > 11.3/-1:6"},
        {"a line of a stereo pair kept as it is",
         true,
         3,
         {Input(in8, 2, strip, 0, 0), Input(in8, 6, strip, 0, 1)},
         "10.0:2 > 0.4/0:0, 10.0:3 > 0.5/0:0, 10.0:6 > 0.4/0:1, 10.0:7 > 0.4/0:2, 0.5:0 > 11.3/-1:6"},
        {"no first line to follow", true, 4, {Input(in8, 5, strip, 0, 1)}, "10.0:3 > 0.5/0:0, 0.5:0 > 11.3/-1:6"},
        {"a strip with no lines stays so", true, 2, {}, "10.0:3 > 0.5/0:0, 0.5:0 > 11.3/-1:6"},
        {"its outputs stay as the input width changes",
         true,
         2,
         {Output(strip, 0, 0, out8, 0)},
         "0.4:0 > 11.3/-1:0, 10.0:3 > 0.5/0:0, 0.5:0 > 11.3/-1:6"},
        {"Out 1 made stereo",
         false,
         2,
         {Output(strip, 0, 0, out8, 0)},
         "0.4:0 > 11.3/-1:0, 0.4:1 > 11.3/-1:1, 10.0:3 > 0.5/0:0, 0.5:0 > 11.3/-1:6"},
        {"Out 1 - Out 2 made mono",
         false,
         1,
         {Output(strip, 0, 0, out8, 0), Output(strip, 0, 1, out8, 1)},
         "0.4:0 > 11.3/-1:0, 10.0:3 > 0.5/0:0, 0.5:0 > 11.3/-1:6"},
        {"a line out to two places, each a run",
         false,
         2,
         {Output(strip, 0, 0, out8, 0), Output(strip, 0, 0, out8, 3)},
         "0.4:0 > 11.3/-1:0, 0.4:0 > 11.3/-1:3, 0.4:1 > 11.3/-1:1, 0.4:1 > 11.3/-1:4, 10.0:3 > 0.5/0:0, "
         "0.5:0 > 11.3/-1:6"},
        {"an output another strip feeds is not taken",
         false,
         2,
         {Output(strip, 0, 0, out8, 5)},
         "10.0:3 > 0.5/0:0, 0.5:0 > 11.3/-1:6"},
        {"Out 8 made stereo: the device has no ninth output",
         false,
         2,
         {Output(strip, 0, 0, out8, 7)},
         "10.0:3 > 0.5/0:0, 0.5:0 > 11.3/-1:6"},
        {"its inputs stay as the output width changes",
         false,
         2,
         {Input(in8, 2, strip, 0, 0)},
         "10.0:2 > 0.4/0:0, 10.0:3 > 0.5/0:0, 0.5:0 > 11.3/-1:6"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        ZCSimAssignments model;
        std::vector<ZSDeviceChannelAssignmentPair> before = c.m_Strip;
        before.insert(before.end(), bystanders.begin(), bystanders.end());
        model.Replace(before);
        const bool changed = model.FollowWidth(strip, c.m_Input, c.m_Width, linesOf);
        EXPECT_EQ(text(model.All()), ordered(c.m_After));
        EXPECT_EQ(changed, text(model.All()) != text(before));
    }
}

TEST(SimAssignmentModel, BadBatchesAreRefused)
{
    ZCSimAssignments model;
    bool changed = true;
    ZSMixerAssignmentsBatch wrongSize(0);
    wrongSize.m_Size = 140;
    EXPECT_EQ(model.Write(wrongSize, changed), ZCSimAssignments::kRefused);
    EXPECT_EQ(model.Read(wrongSize), ZCSimAssignments::kRefused);
    ZSMixerAssignmentsBatch noArray(0);
    noArray.m_NumAllocated = 4;  // a count without records behind it
    noArray.m_NumAssignments = 4;
    EXPECT_EQ(model.Read(noArray), ZCSimAssignments::kRefused);
    EXPECT_EQ(model.Write(noArray, changed), ZCSimAssignments::kRefused);
    noArray.m_NumAllocated = 0;  // so that the batch frees nothing
    EXPECT_FALSE(changed);
    EXPECT_TRUE(model.All().empty());
}

// Write a batch, read it back by query, replace on a taken destination channel, remove by exact
// record, remove by query, clear a strip's inputs.
TEST_F(SimAssignments, BatchesWrittenAndReadThroughTheEngineLink)
{
    ASSERT_EQ(m_pRx->SetMixerAssignments(Batch({kA, kB, kC}, true).get()), 0);
    tqMixerNS::ZSAssignmentsQuery strip;
    strip.destination.track = ZSTrackID(0, 4);
    strip.destination.bank = 0;
    auto read = Read(strip);
    ASSERT_EQ(read->m_NumAssignments, 1u);
    EXPECT_EQ(std::memcmp(&read->m_pAssignments[0], &kA, sizeof kA), 0) << "read back byte for byte";

    // A new source on A's destination channel replaces A.
    ZSDeviceChannelAssignmentPair other = kA;
    other.source.channel = 9;
    ASSERT_EQ(m_pRx->SetMixerAssignments(Batch({other}, true).get()), 0);
    EXPECT_EQ(ReadAll(), (std::vector<int>{5, 0, 9}));

    // Removal takes the exact record only.
    ZSDeviceChannelAssignmentPair near = kB;
    near.destination.channel = 2;
    ASSERT_EQ(m_pRx->SetMixerAssignments(Batch({near}, false).get()), 0);
    EXPECT_EQ(ReadAll(), (std::vector<int>{5, 0, 9}));
    ASSERT_EQ(m_pRx->SetMixerAssignments(Batch({kB}, false).get()), 0);
    EXPECT_EQ(ReadAll(), (std::vector<int>{0, 9}));

    // Remove by query: every output to an output device.
    auto byQuery = Batch({}, false);
    byQuery->m_nRemoveByQuery = 1;
    byQuery->m_Query.destination.track = ZSTrackID(11, -1);
    ASSERT_EQ(m_pRx->SetMixerAssignments(byQuery.get()), 0);
    EXPECT_EQ(ReadAll(), (std::vector<int>{9}));

    // Clear all of a strip's inputs.
    ASSERT_EQ(m_pRx->SetMixerAssignments(Batch({kB}, true).get()), 0);
    auto clear = Batch({}, false);
    clear->m_nQueryOption = 1;
    clear->m_Query.destination.track = ZSTrackID(0, 4);
    ASSERT_EQ(m_pRx->SetMixerAssignments(clear.get()), 0);
    EXPECT_EQ(ReadAll(), (std::vector<int>{5}));
}

// A change marks the session dirty and reports the pairs again while a patch sub view is shown; a
// write that changes nothing notifies nothing.
TEST_F(SimAssignments, RoutingChangesNotifyDirtyAndThePairsOfTheShownSubView)
{
    ASSERT_EQ(m_pRx->SetMixerAssignments(Batch({kA}, true).get()), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    {
        std::lock_guard<std::mutex> lock(m_Routing.m_Mutex);
        EXPECT_EQ(m_Routing.m_DirtyNotices, 1);
        EXPECT_TRUE(m_Routing.m_Pairs.empty()) << "no patch sub view shown yet";
    }

    ASSERT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_InputA), 0);
    ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));
    ASSERT_TRUE(m_pApi->Flush(kWait));
    {
        // Showing the sub view reports its pairs first.
        std::lock_guard<std::mutex> lock(m_Routing.m_Mutex);
        ASSERT_EQ(m_Routing.m_Pairs.size(), 1u);
        EXPECT_EQ(m_Routing.m_Pairs[0].m_Pairs.size(), 1u);
        m_Routing.m_Pairs.clear();
    }
    ASSERT_EQ(m_pRx->SetMixerAssignments(Batch({kC}, true).get()), 0);
    ASSERT_EQ(m_pRx->SetMixerAssignments(Batch({kB}, false).get()), 0);  // not there: no change
    ASSERT_TRUE(m_pApi->Flush(kWait));
    std::lock_guard<std::mutex> lock(m_Routing.m_Mutex);
    EXPECT_EQ(m_Routing.m_DirtyNotices, 2);
    ASSERT_EQ(m_Routing.m_Pairs.size(), 1u);
    const ZSSurfaceDeviceChannelAssignmentPairsInfo& info = m_Routing.m_Pairs[0];
    EXPECT_EQ(info.m_ControlID.m_ViewID.m_SubView, eSurfaceSubview_IO_InputA);
    // Only what changed since the sub view's own report: the grid already holds the rest.
    ASSERT_EQ(info.m_Pairs.size(), 1u);
    EXPECT_EQ(std::memcmp(&info.m_Pairs[0], &kC, sizeof kC), 0);
    EXPECT_EQ(info.m_Pairs[0].iConnectionState, 1);
}

// A routing change reaches a listening patch view however it is made: an assignment batch through
// the engine link, or the routing menus' set of actions (the command that carries by address its
// removals, stem controls and connects, the input connects last). Each change marks the session dirty
// once and is reported to the shown sub view with the pair it added.
TEST_F(SimAssignments, ARoutingChangeIsToldToTheShownViewWhicheverWayItIsMade)
{
    ASSERT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_InputA), 0);
    ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));
    const auto batchRoad = [this](const ZSDeviceChannelAssignmentPair& pair) {
        return m_pRx->SetMixerAssignments(Batch({pair}, true).get());
    };
    const auto menuRoad = [this](const ZSDeviceChannelAssignmentPair& pair) {
        auto connects = Batch({pair}, true);
        void* members[7] = {};
        members[6] = connects.get();
        constexpr std::size_t kCommandSize = 1101;
        alignas(8) unsigned char bytes[kCommandSize] = {};
        auto* command = new (bytes) tqMixerNS::ZSMixerCommand(4032, static_cast<int32_t>(kCommandSize));
        const uint64_t address = reinterpret_cast<uintptr_t>(members);
        std::memcpy(bytes + 1093, &address, sizeof address);
        // Sent as the menus send it, as a record of the engine.
        const int sent = m_pRx->SetMixerStruct(command);
        return sent != 0 ? sent : command->m_Result;
    };
    const struct
    {
        const char* what;
        std::function<int(const ZSDeviceChannelAssignmentPair&)> route;
        ZSDeviceChannelAssignmentPair pair;
    } roads[] = {
        {"an assignment batch", batchRoad, Input(ZSTrackID(10, 0), 2, ZSTrackID(0, 4), 0, 0)},
        {"the routing menus' actions", menuRoad, Input(ZSTrackID(10, 1), 5, ZSTrackID(0, 5), 0, 0)},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.what);
        ASSERT_TRUE(m_pApi->Flush(kWait));
        int dirtyBefore = 0;
        {
            std::lock_guard<std::mutex> lock(m_Routing.m_Mutex);
            m_Routing.m_Pairs.clear();
            dirtyBefore = m_Routing.m_DirtyNotices;
        }
        ASSERT_EQ(road.route(road.pair), 0);
        ASSERT_TRUE(m_pApi->Flush(kWait));
        std::lock_guard<std::mutex> lock(m_Routing.m_Mutex);
        EXPECT_EQ(m_Routing.m_DirtyNotices, dirtyBefore + 1);
        ASSERT_EQ(m_Routing.m_Pairs.size(), 1u);
        ASSERT_EQ(m_Routing.m_Pairs[0].m_Pairs.size(), 1u);
        EXPECT_EQ(std::memcmp(&m_Routing.m_Pairs[0].m_Pairs[0], &road.pair, sizeof road.pair), 0);
    }
}

// The routing lock refuses routing only while the console is locked with its routing option on:
// neither the option alone nor a lock with the other options only holds routing back. A refused
// batch changes nothing.
TEST_F(SimAssignments, RoutingIsRefusedOnlyWhileTheConsoleIsLockedWithItsRoutingOption)
{
    struct Case
    {
        bool routing;  // the routing option
        bool others;   // the plug-in and surface options
        bool locked;
        int result;
    };
    const Case cases[] = {
        {false, false, false, 0}, {true, false, false, 0}, {false, true, true, 0},
        {false, false, true, 0},  {true, false, true, -7}, {true, true, true, -7},
    };
    int channel = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "routing " << c.routing << ", others " << c.others << ", locked " << c.locked);
        tqMixerNS::ZSMixerParamStr request(tqMixerNS::eMixerParamType_MixerLockStatus);
        request.m_Value = 0;
        ASSERT_EQ(m_pRx->SetMixerParam(&request), 0);
        tqMixerNS::ZSMixerParamLockOptions options;
        options.m_LockRouting = c.routing ? 1 : 0;
        options.m_LockPlugins = options.m_LockSurface = c.others ? 1 : 0;
        ASSERT_EQ(m_pRx->SetMixerParam(&options), 0);
        request.m_Value = c.locked ? 1 : 0;
        ASSERT_EQ(m_pRx->SetMixerParam(&request), 0);
        const std::vector<int> before = ReadAll();

        // A new input on a channel of its own each time, so that every accepted batch changes the
        // routing.
        ++channel;
        EXPECT_EQ(m_pRx->SetMixerAssignments(
                      Batch({Input(ZSTrackID(10, 0), channel, ZSTrackID(0, channel), 0, 0)}, true).get()),
                  c.result);
        std::vector<int> expected = before;
        if (c.result == 0)
            expected.push_back(channel);
        std::vector<int> after = ReadAll();
        std::sort(after.begin(), after.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected);
    }
}
