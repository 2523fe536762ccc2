// Tests of the main window's two routing questions: the batches they ask (byte for byte where it
// matters), the two passes, and what they take from the answers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "zcassignmentqueries.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixerparamconfig.h"

using tqMixerNS::ZSMixerAssignmentsBatch;
using tqMixerNS::ZSTrackID;

namespace {

// An engine that reports a fixed list of assignments for any batch query, keeps a copy of each
// query it was asked, and answers the mixer configuration with input channels 0-3.
struct FakeEngine
{
    std::vector<ZSDeviceChannelAssignmentPair> m_Assignments;
    std::vector<int> m_BatchResults;  // per batch read; 0 when used up
    int m_ConfigResult = 0;
    std::vector<ZSDeviceChannelAssignmentPair> m_Queries;
    // The room each query came with, which tells a counting read (0) from a filling one.
    std::vector<uint32_t> m_Allocated;

    // The record's kind decides the downcast, so the code under test must set it before reading.
    // Anything that is not a parameter is taken for an assignments batch and recorded.
    int Read(tqMixerNS::ZSMixerBasicStruct* record)
    {
        if (record->m_Kind == tqMixerNS::eMixerStructKind_Param)
        {
            // A configured failure returns before a track table exists, leaving the record as the
            // caller made it.
            if (m_ConfigResult != 0)
                return m_ConfigResult;
            auto* config = static_cast<tqMixerNS::ZSMixerParamMixerConfig*>(record);
            tqMixerNS::ZSMixerConfigTrackTable* table = tqMixerNS::ZSMixerParamMixerConfig::NewTrackTable();
            table->m_FirstIndex[0] = 0;
            table->m_NumTracks[0] = 4;
            for (int i = 0; i < 4; ++i)
                table->m_Tracks[i].m_TrackIndex = i;
            config->m_pTrackTable = table;
            return 0;
        }
        auto& batch = *static_cast<ZSMixerAssignmentsBatch*>(record);
        m_Queries.push_back(batch.m_Query);
        m_Allocated.push_back(batch.m_NumAllocated);
        // The query has already been stored, so the first batch read has n = 0 and takes
        // m_BatchResults[0].
        const std::size_t n = m_Queries.size() - 1;
        // The full count is reported even when the batch has no room, while the copy below stops
        // at FilledCount(). That lets a caller ask with 0 entries, learn the count and come back
        // with enough room.
        batch.m_NumAssignments = static_cast<uint32_t>(m_Assignments.size());
        for (uint32_t i = 0; i < batch.FilledCount(); ++i)
            batch.m_pAssignments[i] = m_Assignments[i];
        // The result is returned after the entries are copied, so a read can fail and still leave
        // plausible data in the batch.
        return n < m_BatchResults.size() ? m_BatchResults[n] : 0;
    }
    tqMixerAppUtils::ZTMixerStructReader Reader()
    {
        // The reader captures this engine by pointer and must not outlive it.
        return [this](tqMixerNS::ZSMixerBasicStruct* r) { return Read(r); };
    }
};

ZSDeviceChannelAssignmentPair Assignment(ZSTrackID from, int fromChannel, ZSTrackID to, int toChannel)
{
    ZSDeviceChannelAssignmentPair p;
    p.source.track = from;
    p.source.channel = fromChannel;
    p.destination.track = to;
    p.destination.channel = toChannel;
    return p;
}

}  // namespace

// The track type alone decides the side: type 10 is queried as source and its source channels are
// listed, type 11 as destination with its destination channels. Both rows get the same channel
// numbers from the engine, so picking the wrong side would show as 3, 7 in place of 30, 70.
TEST(TrackAssignmentList, DeviceTracksAskTheirEndWithWord8FourAndTakeTheirChannels)
{
    struct Row
    {
        ZSTrackID query;
        std::vector<int32_t> expected;
    };
    const Row rows[] = {
        {ZSTrackID(10, 2), {3, 7}},    // the device's own (source) channels
        {ZSTrackID(11, 2), {30, 70}},  // the device's own (destination) channels
    };
    for (const Row& row : rows)
    {
        FakeEngine engine;
        engine.m_Assignments = {Assignment(row.query, 3, ZSTrackID(15, 0), 30),
                                Assignment(row.query, 7, ZSTrackID(15, 1), 70)};
        // The old entry must be gone afterwards: the list is replaced, not extended.
        std::vector<int32_t> list{99};
        ASSERT_EQ(tqMixerAppUtils::GetTrackAssignmentList(engine.Reader(), row.query, list), 0);
        EXPECT_EQ(list, row.expected) << row.query.m_TrackType;
        // The first read has no room and reports 2; the second comes with exactly 2 entries.
        EXPECT_EQ(engine.m_Allocated, (std::vector<uint32_t>{0, 2})) << "count, then fill";
        ASSERT_EQ(engine.m_Queries.size(), 2u);
        // Both passes must carry the same filter, or the count would not fit the fill.
        for (const ZSDeviceChannelAssignmentPair& q : engine.m_Queries)
        {
            const bool fromDevice = row.query.m_TrackType == 10;
            const ZSAssignmentEnd& device = fromDevice ? q.source : q.destination;
            const ZSAssignmentEnd& peer = fromDevice ? q.destination : q.source;
            EXPECT_EQ(device.track, row.query);
            EXPECT_EQ(device.word8, 4);
            EXPECT_EQ(peer.track, ZSTrackID(15, -1));
        }
    }
}

TEST(TrackAssignmentList, OtherTracksNoMatchesAndFailuresEndEarly)
{
    FakeEngine engine;
    std::vector<int32_t> list{1};
    // An unsupported track type is no error: the call returns 0 and empties the list.
    EXPECT_EQ(tqMixerAppUtils::GetTrackAssignmentList(engine.Reader(), ZSTrackID(0, 1), list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(engine.m_Queries.empty()) << "no read for other track types";

    EXPECT_EQ(tqMixerAppUtils::GetTrackAssignmentList(engine.Reader(), ZSTrackID(10, 0), list), 0);
    EXPECT_EQ(engine.m_Queries.size(), 1u) << "nothing to fill after a count of 0";

    FakeEngine failing;
    failing.m_Assignments.resize(2);
    // The count succeeds and the fill fails with -9. The engine has filled the entries by then, so
    // an empty list proves that they were discarded.
    failing.m_BatchResults = {0, -9};
    EXPECT_EQ(tqMixerAppUtils::GetTrackAssignmentList(failing.Reader(), ZSTrackID(11, 0), list), -9);
    EXPECT_TRUE(list.empty());
}

// Every source already feeding a pair's destination is listed when it is a track of the current
// configuration; the query carries the pair's destination with word8 0 and any source.
TEST(OverwrittenAssignments, SourcesOfTheDestinationsThatExistAreListed)
{
    FakeEngine engine;
    // The engine's configuration holds indices 0 to 3, so sources 1 and 3 are kept and 9 is
    // dropped.
    engine.m_Assignments = {Assignment(ZSTrackID(0, 1), 0, ZSTrackID(11, 0), 5),
                            Assignment(ZSTrackID(0, 9), 0, ZSTrackID(11, 0), 5),  // not in the configuration
                            Assignment(ZSTrackID(0, 3), 0, ZSTrackID(11, 0), 5)};
    ZSDeviceChannelAssignmentPair wanted = Assignment(ZSTrackID(0, 2), 0, ZSTrackID(11, 0), 5);
    wanted.destination.tap = 2;
    wanted.destination.bank = 1;
    wanted.destination.word7 = 6;
    wanted.destination.word8 = 9;
    // A leftover pair that must not survive the call.
    std::set<std::pair<int, int>> result{{7, 7}};
    EXPECT_EQ(tqMixerAppUtils::GetOverwrittenAssignments(engine.Reader(), {ZSMatrixConnectionPair(wanted, 1)}, result),
              0);
    // Each element is a source's track type and index. The wanted source {0, 2} is missing because
    // the engine did not report it.
    EXPECT_EQ(result, (std::set<std::pair<int, int>>{{0, 1}, {0, 3}}));
    ASSERT_EQ(engine.m_Queries.size(), 1u);
    // One read with a fixed room of 2048, unlike the count and fill of the track list.
    EXPECT_EQ(engine.m_Allocated[0], 2048u);
    ZSDeviceChannelAssignmentPair expected;
    expected.destination = wanted.destination;
    expected.destination.word8 = 0;
    // Comparing the whole struct proves that tap, bank and word7 pass through, that word8 9 became
    // 0 and that the source end kept its defaults.
    EXPECT_EQ(std::memcmp(&engine.m_Queries[0], &expected, sizeof expected), 0);

    FakeEngine noConfig;
    noConfig.m_ConfigResult = -25;
    noConfig.m_Assignments = engine.m_Assignments;
    EXPECT_EQ(
        tqMixerAppUtils::GetOverwrittenAssignments(noConfig.Reader(), {ZSMatrixConnectionPair(wanted, 1)}, result),
        -25);
    // The two pairs found by the earlier call are cleared even though this one failed.
    EXPECT_TRUE(result.empty());
    // Without wanted pairs the call succeeds although the configuration read would fail with -25.
    EXPECT_EQ(tqMixerAppUtils::GetOverwrittenAssignments(noConfig.Reader(), {}, result), 0);
}
