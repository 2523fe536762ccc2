// Tests of the assignments batch: the header Init writes, when Resize keeps or renews the record
// array, and what copy assignment takes from the source and what stays the destination's own.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "zsmixerassignmentsbatch.h"
#include "zssurfaceapprecords.h"

using tqMixerNS::ZSAssignmentsQuery;
using tqMixerNS::ZSMixerAssignmentsBatch;

namespace {

std::vector<uint8_t> BytesOf(const void* p, std::size_t n)
{
    const auto* b = static_cast<const uint8_t*>(p);
    return std::vector<uint8_t>(b, b + n);
}

template <typename T>
T At(const ZSMixerAssignmentsBatch& batch, std::size_t offset)
{
    T v;
    std::memcpy(&v, reinterpret_cast<const char*>(&batch) + offset, sizeof v);
    return v;
}

// Distinct bytes in every record, so a kept or a renewed array shows.
void Scribble(ZSMixerAssignmentsBatch& batch)
{
    for (uint32_t i = 0; i < batch.m_NumAllocated; ++i)
    {
        batch.m_pAssignments[i].source.channel = static_cast<int32_t>(100 + i);
        batch.m_pAssignments[i].state = 1;
        batch.m_pAssignments[i].tail5 = 7;
    }
}

}  // namespace

TEST(AssignmentsBatch, InitWritesTheHeaderAndTheDefaultQuery)
{
    ZSMixerAssignmentsBatch batch(3);
    EXPECT_EQ(At<int32_t>(batch, 0), 151);
    EXPECT_EQ(At<int32_t>(batch, 4), 1);
    EXPECT_EQ(At<int32_t>(batch, 8), 0);
    EXPECT_EQ(At<int64_t>(batch, 12), 0);
    EXPECT_EQ(At<uint8_t>(batch, 20), 0);
    EXPECT_EQ(At<int32_t>(batch, 21), 0);
    EXPECT_EQ(At<int32_t>(batch, 25), 0);
    const ZSDeviceChannelAssignmentPair fresh;
    EXPECT_EQ(BytesOf(reinterpret_cast<const char*>(&batch) + 29, 97), BytesOf(&fresh, 97));
    EXPECT_EQ(At<int32_t>(batch, 126), 1);
    EXPECT_EQ(At<uint8_t>(batch, 130), 0);
    EXPECT_EQ(At<uint32_t>(batch, 139), 0u);
    EXPECT_EQ(At<uint32_t>(batch, 143), 3u);
    EXPECT_EQ(At<int32_t>(batch, 147), -1);
    ASSERT_NE(batch.m_pAssignments, nullptr);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(BytesOf(&batch.m_pAssignments[i], 97), BytesOf(&fresh, 97)) << i;
}

// Init with the count already allocated keeps the records' bytes; another count gives fresh
// default records; 0 leaves no array.
TEST(AssignmentsBatch, InitKeepsTheArrayOnlyForTheSameCount)
{
    ZSMixerAssignmentsBatch batch(4);
    Scribble(batch);
    batch.m_NumAssignments = 4;
    batch.m_bAssign = 1;
    const std::vector<uint8_t> before = BytesOf(batch.m_pAssignments, 4 * 97);
    batch.Init(4);
    EXPECT_EQ(BytesOf(batch.m_pAssignments, 4 * 97), before);
    EXPECT_EQ(batch.m_NumAssignments, 0u);
    EXPECT_EQ(batch.m_bAssign, 0);

    batch.Init(2);
    const ZSDeviceChannelAssignmentPair fresh;
    ASSERT_EQ(batch.m_NumAllocated, 2u);
    for (uint32_t i = 0; i < 2; ++i)
        EXPECT_EQ(BytesOf(&batch.m_pAssignments[i], 97), BytesOf(&fresh, 97)) << i;

    batch.Init(0);
    EXPECT_EQ(batch.m_pAssignments, nullptr);
    EXPECT_EQ(batch.m_NumAllocated, 0u);
}

TEST(AssignmentsBatch, CopyTakesRecordsHeaderAndQueryButKeepsItsOwnArray)
{
    ZSMixerAssignmentsBatch source(3);
    Scribble(source);
    source.m_bAssign = 1;
    source.m_nRemoveByQuery = 1;
    source.m_NumAssignments = 2;
    ZSAssignmentsQuery query;
    query.destination.track = tqMixerNS::ZSTrackID(11, -1);
    query.m_QueryFlag = 5;
    source.SetQuery(query);

    ZSMixerAssignmentsBatch copy(1);
    copy = source;
    ASSERT_EQ(copy.m_NumAllocated, 3u);
    EXPECT_NE(copy.m_pAssignments, source.m_pAssignments);
    EXPECT_EQ(BytesOf(copy.m_pAssignments, 3 * 97), BytesOf(source.m_pAssignments, 3 * 97));
    // Everything but the array pointer is the source's.
    EXPECT_EQ(BytesOf(&copy, 131), BytesOf(&source, 131));
    EXPECT_EQ(BytesOf(reinterpret_cast<const char*>(&copy) + 139, 12),
              BytesOf(reinterpret_cast<const char*>(&source) + 139, 12));

    ZSMixerAssignmentsBatch constructed(source);
    EXPECT_NE(constructed.m_pAssignments, source.m_pAssignments);
    EXPECT_EQ(BytesOf(constructed.m_pAssignments, 3 * 97), BytesOf(source.m_pAssignments, 3 * 97));
}

// A copy of a batch with no records: a null array and the source's header, byte for byte.
TEST(AssignmentsBatch, CopyOfABatchWithoutRecordsKeepsItsBytes)
{
    ZSMixerAssignmentsBatch source(0);
    source.m_nQueryOption = 1;
    source.m_Query.destination.track = tqMixerNS::ZSTrackID(0, 4);
    source.m_NumAssignments = 9;  // what a first pass reports
    ZSMixerAssignmentsBatch copy(5);
    copy = source;
    EXPECT_EQ(copy.m_pAssignments, nullptr);
    EXPECT_EQ(BytesOf(&copy, sizeof copy), BytesOf(&source, sizeof source));
    EXPECT_EQ(copy.FilledCount(), 0u);
}

// The patch matrix's list element carries the pair and the connection state at 100; a list copy
// keeps the state (the engine reads it from there).
TEST(AssignmentsBatch, PairListElementsKeepTheirConnectionState)
{
    ZSDeviceChannelAssignmentPair pair;
    pair.destination.channel = 3;
    ZSSurfaceDeviceChannelAssignmentPairsInfo info;
    info.m_Pairs.emplace_back(pair, 1);
    ZSSurfaceDeviceChannelAssignmentPairsInfo copy(info);
    ASSERT_EQ(copy.m_Pairs.size(), 1u);
    const char* element = reinterpret_cast<const char*>(copy.m_Pairs.data());
    int32_t state = 0;
    int32_t channel = 0;
    std::memcpy(&state, element + 100, 4);
    std::memcpy(&channel, element + 36 + 24, 4);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(channel, 3);
}
