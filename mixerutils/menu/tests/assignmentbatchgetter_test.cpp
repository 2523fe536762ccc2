// Tests of the routing menus' assignment reads: the two passes, what a failed read does, and the
// three queries byte for byte as the engine receives them inside the batch.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fakeprovider.h"
#include "zcmenucommon.h"
#include "zlogcapture.h"

using tqMenuUtilsNS::ZCAssignmentBatchGetter;
using tqMenuUtilsNS::ZCMenuParameters;
using tqMixerNS::ZSMixerAssignmentsBatch;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// The strip has index 4, input bank 1 and output bank 2, all different, so each can be told apart
// in the expected bytes: 4 is the fourth word of the strip's end, and the bank is the sixth.
ZCMenuParameters Strip(ZCFakeMenuProvider* provider)
{
    ZCMenuParameters p;
    p.m_TrackType = 0;
    p.m_TrackIndex = 4;
    p.m_InputBank = 1;
    p.m_OutputBank = 2;
    p.m_pProvider = provider;
    return p;
}

// The 102 bytes of a query: two ends of nine words, the tail, then 1 and 0.
std::vector<uint8_t> QueryBytes(const std::vector<int32_t>& source, const std::vector<int32_t>& destination)
{
    // Two ends of 36 bytes reach offset 72, one word follows, then a single byte at 76. That byte
    // puts the next six words at odd offsets, 77 to 97, and the last byte at 101 makes 102.
    std::vector<uint8_t> out(102, 0);
    // Copied bytewise because the words after offset 76 are not aligned.
    auto put = [&out](std::size_t at, int32_t v) { std::memcpy(&out[at], &v, 4); };
    for (int i = 0; i < 9; ++i)
    {
        put(4 * i, source[i]);
        put(36 + 4 * i, destination[i]);
    }
    put(72, 0);   // tail0
    out[76] = 0;  // state
    put(77, -1);
    put(81, -1);
    put(85, 0);
    put(89, 0);
    put(93, 0);
    put(97, 1);
    out[101] = 0;
    return out;
}

std::vector<uint8_t> Bytes(const void* p, std::size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + n);
}

// The inputs query and the into-track query share this source end, with -1 in every word after the
// first two.
const std::vector<int32_t> kAnySource = {32, 0, -1, -1, -1, -1, -1, -1, -1};

}  // namespace

TEST(AssignmentBatchGetter, TheThreeQueriesAreByteExactInsideTheBatch)
{
    struct Row
    {
        const char* name;
        // Each query has its own method, and one takes a track as well, so a row wraps its call in
        // a function of one shape.
        std::function<int(ZCAssignmentBatchGetter&, ZSMixerAssignmentsBatch&)> read;
        std::vector<uint8_t> expected;
    };
    const Row rows[] = {
        {"inputs", [](ZCAssignmentBatchGetter& g, ZSMixerAssignmentsBatch& b) { return g.GetInputsBatch(b); },
         QueryBytes(kAnySource, {32, 0, 0, 4, 0, 1, -1, -1, 0})},
        {"outputs", [](ZCAssignmentBatchGetter& g, ZSMixerAssignmentsBatch& b) { return g.GetOutputsBatch(b); },
         QueryBytes({32, 0, 0, 4, 7, 2, -1, 0, 1}, {32, 0, 11, -1, 0, -1, -1, -1, 0})},
        {"into track",
         [](ZCAssignmentBatchGetter& g, ZSMixerAssignmentsBatch& b) {
             // The track given here, (10, 2), becomes the third and fourth words of the
             // destination; the strip's own index 4 does not appear in this query.
             return g.GetBatchIntoTrack(b, tqMixerNS::ZSTrackID(10, 2));
         },
         QueryBytes(kAnySource, {32, 0, 10, 2, 0, -1, -1, -1, 0})},
    };
    for (const Row& row : rows)
    {
        // A fresh provider for each row keeps the call count at the two passes of that row.
        ZCFakeMenuProvider provider;
        ZCAssignmentBatchGetter getter(Strip(&provider), &provider);
        ZSMixerAssignmentsBatch batch(0);
        ASSERT_EQ(row.read(getter, batch), 0) << row.name;
        ASSERT_EQ(provider.m_Calls.size(), 2u) << row.name;
        for (const auto& call : provider.m_Calls)
        {
            // The query fills bytes 29 to 130 of the 151-byte record, so the size is checked
            // before those bytes are cut out. Both passes must carry the same query.
            ASSERT_EQ(call.size(), 151u);
            EXPECT_EQ(std::vector<uint8_t>(call.begin() + 29, call.begin() + 131), row.expected) << row.name;
        }
    }
}

// The first read counts, the second fills an array of exactly that many records.
TEST(AssignmentBatchGetter, TwoPassesSizeTheArrayToWhatTheEngineHolds)
{
    ZCFakeMenuProvider provider;
    provider.m_Assignments.resize(3);
    // Channels 10, 11 and 12 make the records differ, so a repeated or swapped one would show.
    for (int i = 0; i < 3; ++i)
        provider.m_Assignments[i].source.channel = 10 + i;
    ZCAssignmentBatchGetter getter(Strip(&provider), &provider);
    // One place is too few for three records: the first read sees 1 and reports 3, and the second
    // sees exactly 3.
    ZSMixerAssignmentsBatch batch(1);
    ASSERT_EQ(getter.GetInputsBatch(batch), 0);
    EXPECT_EQ(provider.m_AllocatedAtRead, (std::vector<uint32_t>{1, 3}));
    ASSERT_EQ(batch.m_NumAllocated, 3u);
    ASSERT_EQ(batch.m_NumAssignments, 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Bytes(&batch.m_pAssignments[i], 97), Bytes(&provider.m_Assignments[i], 97)) << i;
}

// The provider holds no assignments, so the first read counts 0 and the batch's four places are
// given up before the second.
TEST(AssignmentBatchGetter, AReadMatchingNothingEndsWithoutRecords)
{
    ZCFakeMenuProvider provider;
    ZCAssignmentBatchGetter getter(Strip(&provider), &provider);
    ZSMixerAssignmentsBatch batch(4);
    ASSERT_EQ(getter.GetOutputsBatch(batch), 0);
    EXPECT_EQ(provider.m_AllocatedAtRead, (std::vector<uint32_t>{4, 0}));
    EXPECT_EQ(batch.m_pAssignments, nullptr);
    EXPECT_EQ(batch.m_NumAssignments, 0u);
}

// Only the second read's result counts; its failure is logged and returned.
TEST(AssignmentBatchGetter, OnlyTheSecondReadsFailureIsReported)
{
    ZCLogCapture log;
    ZCFakeMenuProvider provider;
    provider.m_Assignments.resize(2);
    // The provider reports its count even when a read fails, so the second pass still gets an
    // array of the right size.
    provider.m_BatchResults = {-5, 0};
    ZCAssignmentBatchGetter getter(Strip(&provider), &provider);
    ZSMixerAssignmentsBatch batch(0);
    EXPECT_EQ(getter.GetInputsBatch(batch), 0);
    EXPECT_FALSE(log.Contains("Couldn't retrieve assignments"));

    ZCFakeMenuProvider failing;
    failing.m_BatchResults = {0, -9};
    ZCAssignmentBatchGetter second(Strip(&failing), &failing);
    // The batch filled by the first getter is used again, so a getter must cope with a batch that
    // already holds records.
    EXPECT_EQ(second.GetInputsBatch(batch), -9);
    const auto records = log.Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().m_Text, "Couldn't retrieve assignments");
    EXPECT_EQ(records.back().m_Level, 6);
    EXPECT_NE(records.back().m_Function.find("ZCAssignmentBatchGetter::GetAssignmentBatch"), std::string::npos);
}
