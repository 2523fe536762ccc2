// Assignment ranges: nesting per-channel batches, expanding ranges, grouping, overlap and the
// summary round trip, with control reads answered by an engine double; batches that claim more
// entries than they hold and counts the engine should never send.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "zcassignmentutils.h"
#include "zcengineanswers.h"
#include "zlogcapture.h"
#include "zsmixerassignmentsbatch.h"

using tqMixerNS::ZSMixerAssignmentsBatch;
using tqMixerNS::ZSTrackID;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;
using ZSRange = AssignmentRange::ZSRange;

namespace {

const ZSTrackID kStrip(2, 3);    // an aux strip's outputs
const ZSTrackID kDevice(11, 4);  // an output device track
const ZSTrackID kOtherDevice(11, 5);

// An output assignment: channel c of the source track to channel d of the destination track.
ZSDeviceChannelAssignmentPair Entry(const ZSTrackID& source, int c, const ZSTrackID& destination, int d)
{
    // The source fields get mostly different values, so the tests can tell which range field each
    // one ends up in.
    ZSDeviceChannelAssignmentPair pair;
    pair.source.track = source;
    pair.source.channel = c;
    pair.source.tap = 7;
    pair.source.bank = 2;
    pair.source.word7 = 0;
    pair.source.word8 = 1;
    pair.destination.track = destination;
    pair.destination.channel = d;
    // Entries start as assigned; expanding must turn this into 0.
    pair.state = 1;
    return pair;
}

std::unique_ptr<ZSMixerAssignmentsBatch> Batch(const std::vector<ZSDeviceChannelAssignmentPair>& entries)
{
    // The array has exactly as many places as there are entries, so a read past the count would
    // also leave the array. The count starts at 0 and serves as the write index.
    auto batch = std::make_unique<ZSMixerAssignmentsBatch>(static_cast<uint32_t>(entries.size()));
    for (const auto& e : entries)
        batch->m_pAssignments[batch->m_NumAssignments++] = e;
    return batch;
}

// n consecutive outputs of the strip from channel c to the device from channel d.
std::vector<ZSDeviceChannelAssignmentPair> RunOf(int n, int c, const ZSTrackID& destination, int d)
{
    std::vector<ZSDeviceChannelAssignmentPair> run;
    for (int k = 0; k < n; ++k)
        run.push_back(Entry(kStrip, c + k, destination, d + k));
    return run;
}

// Answers every control read with m_ControlValue and records the question. For nesting, that value
// is the number of outputs of the source and so the size of a group.
class AssignmentUtils : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The value is looked up at the time of the read, so a test can change it between two
        // calls. The cast holds as long as the code under test passes extended control records.
        m_Getter.m_Answers.OnControl([this](tqMixerNS::ZSMixerControl& control) {
            m_Reads.push_back(static_cast<tqMixerNS::ZSMixerControlExt&>(control));
            control.m_Value = m_ControlValue;
            return 0;
        });
    }

    // Declared before m_Utils, which keeps a pointer to it: members are built in this order and
    // destroyed in reverse.
    ZCRecordingStructGetter m_Getter;
    ZCAssignmentUtils m_Utils{&m_Getter};
    double m_ControlValue = 8;
    std::vector<tqMixerNS::ZSMixerControlExt> m_Reads;
};

// Eight entries and an output count of 8 make one group. Source channels 0 to 7 and destination
// channels 16 to 23 shrink to the two first channels and the count: m_Extra2 is 0, m_SubElement is
// 16 and m_Value is 8.
TEST_F(AssignmentUtils, EightConsecutiveOutputsNestIntoOneRange)
{
    auto batch = Batch(RunOf(8, 0, kDevice, 16));
    ZTAssignmentRangeSet ranges;
    ASSERT_EQ(m_Utils.NestOutputAssignments(*batch, ranges), 0);
    ASSERT_EQ(ranges.size(), 1u);
    const ZSRange& r = *ranges.begin();
    EXPECT_EQ(r.m_Size, 468);
    EXPECT_EQ(r.m_ControlType, 2);
    EXPECT_EQ(r.m_Value, 8.0);
    // A nested range has the destination as its own track; the source is kept in the scope fields.
    EXPECT_EQ(r.GetTrackID(), kDevice);
    EXPECT_EQ(r.m_ControlRef.m_SubElement, 16);
    EXPECT_EQ(r.m_Extra2, 0);
    EXPECT_EQ(AssignmentRange::GetSourceTrack(r), kStrip);
    // The source end travels in the control reference: tap 7 as section, bank 2 as element and
    // word7 0 as param, while word8 1 goes to m_ExtA.
    EXPECT_EQ(r.m_ControlRef.m_Section, 7);
    EXPECT_EQ(r.m_ControlRef.m_Element, 2);
    EXPECT_EQ(r.m_ControlRef.m_Param, 0);
    EXPECT_EQ(r.m_ExtA, 1);
    EXPECT_EQ(r.m_ExtB, 0);
    // The I/O's output count was asked once, as control 7 of the source track.
    ASSERT_EQ(m_Reads.size(), 1u);
    EXPECT_EQ(m_Reads[0].m_Size, 468);
    EXPECT_EQ(m_Reads[0].GetTrackID(), kStrip);
    EXPECT_EQ(m_Reads[0].m_ControlRef.m_Section, 7);
}

// Entries are cut into groups of the output count, in batch order. A total that does not fill the
// groups gives -19 and no range: six entries cannot fill a group of eight. A group with a gap
// gives -32, yet its range is kept and later groups are still nested.
TEST_F(AssignmentUtils, GroupsFollowTheOutputCount)
{
    struct Case
    {
        const char* name;
        std::vector<ZSDeviceChannelAssignmentPair> entries;
        double outputs;
        int result;
        std::size_t ranges;
        const char* log;
    };
    // Strip outputs 0 and 1 go to one device, 2 and 3 to channels 6 and 7 of the other. With an
    // output count of 2 each device gets its own range.
    std::vector<ZSDeviceChannelAssignmentPair> twoDevices = RunOf(2, 0, kDevice, 0);
    for (const auto& e : RunOf(2, 2, kOtherDevice, 6))
        twoDevices.push_back(e);
    std::vector<ZSDeviceChannelAssignmentPair> broken = RunOf(4, 0, kDevice, 0);
    // The destinations now run 0, 1, 9, 3, which breaks the sequence inside the group.
    broken[2].destination.channel = 9;
    std::vector<ZSDeviceChannelAssignmentPair> brokenThenGood = broken;
    // The second group is in order, so two ranges next to -32 prove that the error of the first is
    // remembered while the loop goes on.
    for (const auto& e : RunOf(4, 4, kOtherDevice, 0))
        brokenThenGood.push_back(e);
    // Converting NaN or 1e300 to an integer is undefined in C++, so the count has to be checked
    // while it is still a double. These and the negative count end with -19 and no range.
    const Case cases[] = {
        {"six entries for eight outputs", RunOf(6, 0, kDevice, 0), 8, -19, 0,
         "Number of channels do not abide the number of assignments"},
        {"no outputs", RunOf(2, 0, kDevice, 0), 0, -19, 0, "IO does not have any outputs?"},
        {"two groups of two", twoDevices, 2, 0, 2, nullptr},
        {"not consecutive", broken, 4, -32, 1, "Number of channels do not abide the number of assignments"},
        {"a broken group does not stop the next", brokenThenGood, 4, -32, 2, nullptr},
        {"negative count", RunOf(2, 0, kDevice, 0), -3, -19, 0, nullptr},
        {"not a number", RunOf(2, 0, kDevice, 0), std::nan(""), -19, 0, nullptr},
        {"huge count", RunOf(2, 0, kDevice, 0), 1e300, -19, 0, nullptr},
        {"empty batch", {}, 8, 0, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        ZCLogCapture log;
        m_ControlValue = c.outputs;
        auto batch = Batch(c.entries);
        ZTAssignmentRangeSet ranges;
        EXPECT_EQ(m_Utils.NestOutputAssignments(*batch, ranges), c.result) << c.name;
        EXPECT_EQ(ranges.size(), c.ranges) << c.name;
        // A null text means that the log is not checked for this row, not that nothing was logged.
        if (c.log != nullptr)
        {
            EXPECT_TRUE(log.Contains(c.log)) << c.name;
        }
    }
}

// The batch claims more entries than its array holds: only the array is read.
TEST_F(AssignmentUtils, CountsPastTheArrayAreNotRead)
{
    auto batch = Batch(RunOf(4, 0, kDevice, 0));
    batch->m_NumAssignments = 1000;
    m_ControlValue = 4;
    ZTAssignmentRangeSet ranges;
    // The four real entries fill one group of four; the claimed 1000 has no influence.
    EXPECT_EQ(m_Utils.NestOutputAssignments(*batch, ranges), 0);
    EXPECT_EQ(ranges.size(), 1u);
    // With eight outputs the same four entries are too few. Had the claimed 1000 been believed,
    // 125 full groups would have fitted.
    m_ControlValue = 8;
    EXPECT_EQ(m_Utils.NestOutputAssignments(*batch, ranges), -19);

    // A batch without an array counts as empty whatever it claims: nesting returns 0 and grouping
    // an empty set.
    ZSMixerAssignmentsBatch noArray;
    noArray.m_NumAssignments = 50;
    EXPECT_EQ(m_Utils.NestOutputAssignments(noArray, ranges), 0);
    ZTAssignmentRangeSet grouped;
    EXPECT_TRUE(m_Utils.GroupAssignments(grouped, noArray).empty());
}

// Expanding is the reverse of nesting: a range of n channels becomes n entries, with both channels
// counted up from their first values. The strip's range gives 3 entries and the input's 2, hence
// 5.
TEST_F(AssignmentUtils, ExpandingWritesOneRemovalPerChannel)
{
    ZTAssignmentRangeSet ranges;
    auto batch = Batch(RunOf(3, 4, kDevice, 10));
    m_ControlValue = 3;
    ASSERT_EQ(m_Utils.NestOutputAssignments(*batch, ranges), 0);

    ZSRange input = AssignmentRange::MakeDefault();
    // The scope fields name the source track, here {10, 2}. The element set below would be its
    // bank for other sources.
    input.m_Scope = 10;  // from an input device track: its bank is written as -1
    input.m_ScopeExtra = 2;
    input.m_ControlRef.m_Element = 5;
    input.m_Extra2 = 0;
    input.SetTrackID(ZSTrackID(0, 7));
    input.m_ControlRef.m_SubElement = 0;
    input.m_Value = 2;
    ranges.insert(input);

    ZSMixerAssignmentsBatch out(16);
    // Set so that the check for 0 proves the function turns the batch into a removal.
    out.m_bAssign = 1;
    EXPECT_EQ(m_Utils.ExpandAssignmentsPerChannel(ranges, out), 0);
    ASSERT_EQ(out.m_NumAssignments, 5u);
    EXPECT_EQ(out.m_bAssign, 0);
    // Ranges in set order: the channel strip's (type 0) before the device's (type 11).
    for (int k = 0; k < 2; ++k)
    {
        const ZSDeviceChannelAssignmentPair& e = out.m_pAssignments[k];
        EXPECT_EQ(e.source.track, ZSTrackID(10, 2));
        EXPECT_EQ(e.source.bank, -1);
        EXPECT_EQ(e.source.channel, k);
        EXPECT_EQ(e.destination.track, ZSTrackID(0, 7));
        EXPECT_EQ(e.destination.channel, k);
        EXPECT_EQ(e.state, 0);
    }
    for (int k = 0; k < 3; ++k)
    {
        const ZSDeviceChannelAssignmentPair& e = out.m_pAssignments[2 + k];
        // Tap, bank, word7 and word8 return to the source end with the values Entry() gave them,
        // so a removal describes the same connection as the assignment did.
        EXPECT_EQ(e.source.track, kStrip);
        EXPECT_EQ(e.source.channel, 4 + k);
        EXPECT_EQ(e.source.tap, 7);
        EXPECT_EQ(e.source.bank, 2);
        EXPECT_EQ(e.source.word7, 0);
        EXPECT_EQ(e.source.word8, 1);
        EXPECT_EQ(e.destination.track, kDevice);
        EXPECT_EQ(e.destination.channel, 10 + k);
        EXPECT_EQ(e.state, 0);
    }
}

// A range's count may be far larger than the batch. Writing stops at the last place, and the cut
// is not reported: the result is 0 and the count is the room that was there, 3 or 0.
TEST_F(AssignmentUtils, ExpandingStopsWhereTheBatchEnds)
{
    ZSAssignmentSummary wide{1000000, 0, kDevice, 0};
    ZSRange range;
    m_Utils.MakeAssignment(wide, range);
    ZTAssignmentRangeSet ranges{range};
    ZSMixerAssignmentsBatch small(3);
    EXPECT_EQ(m_Utils.ExpandAssignmentsPerChannel(ranges, small), 0);
    EXPECT_EQ(small.m_NumAssignments, 3u);
    ZSMixerAssignmentsBatch none;
    EXPECT_EQ(m_Utils.ExpandAssignmentsPerChannel(ranges, none), 0);
    EXPECT_EQ(none.m_NumAssignments, 0u);
}

// The ranges are expanded into a new batch that replaces the caller's: one with room for 1 goes
// in, one with room for 16 comes out. Two ranges of 2 and 3 channels give 5 entries.
TEST_F(AssignmentUtils, OverlappingNestBecomesARemovalBatch)
{
    ZCLogCapture log;
    ZSRange a, b, c;
    m_Utils.MakeAssignment({2, 0, kDevice, 0}, a);
    m_Utils.MakeAssignment({3, 4, kDevice, 0}, b);
    m_Utils.MakeAssignment({1, 9, kDevice, 0}, c);

    std::unique_ptr<ZSMixerAssignmentsBatch> out = std::make_unique<ZSMixerAssignmentsBatch>(1);
    ASSERT_EQ(m_Utils.AddAssignmentsFromOverlappingNest({a, b}, out), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->m_NumAllocated, 16u);
    EXPECT_EQ(out->m_NumAssignments, 5u);
    EXPECT_EQ(out->m_bAssign, 0);
    // This has to come before the call with three ranges, because the capture spans the whole
    // test.
    EXPECT_FALSE(log.Contains("Too many overlapping assignments"));

    // A third range is logged as too many but still expanded: 2 + 3 + 1 = 6.
    ASSERT_EQ(m_Utils.AddAssignmentsFromOverlappingNest({a, b, c}, out), 0);
    EXPECT_EQ(out->m_NumAssignments, 6u);
    EXPECT_TRUE(log.Contains("Too many overlapping assignments"));

    ZSRange empty;
    // A range of no channels yields no entries. The call then returns -1 and resets the caller's
    // pointer, so the result has to be checked before the batch is used.
    m_Utils.MakeAssignment({0, 0, kDevice, 0}, empty);
    EXPECT_EQ(m_Utils.AddAssignmentsFromOverlappingNest({empty}, out), -1);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(log.Contains("Overlapping assignments should have been flatten with some assingments"));
    EXPECT_EQ(m_Utils.AddAssignmentsFromOverlappingNest({}, out), -1);
}

// The second entry has other tracks, and neither shows up in the result. Unlike nesting, grouping
// gives the range the source track and source channel of the entry, here {10, 1} and 3.
TEST_F(AssignmentUtils, GroupingMakesOneRangeOfTheFirstEntry)
{
    auto batch =
        Batch({Entry(ZSTrackID(10, 1), 3, ZSTrackID(0, 5), 0), Entry(ZSTrackID(10, 9), 0, ZSTrackID(0, 6), 0)});
    m_ControlValue = 2;
    ZTAssignmentRangeSet out;
    ZSRange stale;
    m_Utils.MakeAssignment({4, 4, kDevice, 0}, stale);
    // An old range that must vanish: the set is emptied before the new range goes in.
    out.insert(stale);
    // The returned reference is the caller's own set, so the result can be used in place.
    EXPECT_EQ(&m_Utils.GroupAssignments(out, *batch), &out);
    ASSERT_EQ(out.size(), 1u);
    const ZSRange& r = *out.begin();
    EXPECT_EQ(r.GetTrackID(), ZSTrackID(10, 1));
    EXPECT_EQ(r.m_ControlRef.m_SubElement, 3);
    EXPECT_EQ(r.m_Value, 2.0);
    EXPECT_EQ(r.m_ExtB, 0);
    ASSERT_EQ(m_Reads.size(), 1u);
    // The question goes to the destination track of the first entry, and a single read suffices
    // for the batch.
    const tqMixerNS::ZSMixerControlExt& asked = m_Reads[0];
    EXPECT_EQ(asked.GetTrackID(), ZSTrackID(0, 5));
    EXPECT_EQ(asked.m_ControlRef.m_Section, 0);
    EXPECT_EQ(asked.m_ControlRef.m_Element, -1);
    EXPECT_EQ(asked.m_ControlRef.m_Param, 8);
    EXPECT_EQ(asked.m_ExtA, 1);

    auto emptyBatch = Batch({});
    EXPECT_TRUE(m_Utils.GroupAssignments(out, *emptyBatch).empty());
}

// The stored range covers channels 5 and 6. A summary covers its first channel up to first + count
// - 1: {2, 4} reaches 5 and overlaps, {2, 3} ends at 4 and {1, 7} starts too late. The track must
// be the same as well.
TEST_F(AssignmentUtils, OverlapOnTheSameTrackOnly)
{
    ZSRange fiveSix;
    m_Utils.MakeAssignment({2, 5, kDevice, 0}, fiveSix);
    // The range's source is the strip passed as the key below, so asking to skip the key leaves
    // this range out although its channels overlap.
    fiveSix.m_Scope = kStrip.m_TrackType;
    fiveSix.m_ScopeExtra = kStrip.m_Index;
    const ZTAssignmentRangeSet ranges{fiveSix};
    struct Case
    {
        ZSAssignmentSummary summary;
        bool skipKey;
        bool overlaps;
    };
    // The last rows guard the arithmetic: no channels overlap nothing, a negative first channel is
    // refused even though -2 plus 8 would reach channel 5, and 2147483647 + 1 does not fit a
    // 32-bit int.
    const Case cases[] = {
        {{4, 6, kDevice, 0}, false, true},   {{4, 6, kOtherDevice, 0}, false, false},
        {{1, 7, kDevice, 0}, false, false},  {{2, 3, kDevice, 0}, false, false},
        {{2, 4, kDevice, 0}, false, true},   {{1, 5, kDevice, 0}, false, true},
        {{4, 6, kDevice, 0}, true, false},   {{0, 5, kDevice, 0}, false, false},
        {{8, -2, kDevice, 0}, false, false}, {{1, 2147483647, kDevice, 0}, false, false},
    };
    for (const Case& c : cases)
    {
        ZTAssignmentRangeSet out;
        EXPECT_EQ(m_Utils.CollectOverlappingAssignments(c.summary, ranges, c.skipKey, out, kStrip), 0);
        EXPECT_EQ(out.size(), c.overlaps ? 1u : 0u)
            << c.summary.m_nFirstChannel << "+" << c.summary.m_nChannels << " skip " << c.skipKey;
    }
}

// The summary lists the channel count, first channel, track and stem. They become the range's
// value, sub-element, track and m_ExtB, while the source fields keep the default -1 because a
// summary knows no source.
TEST_F(AssignmentUtils, SummaryRoundTripAndTheDefaultRange)
{
    const ZSAssignmentSummary summary{6, 12, ZSTrackID(11, 3), 106};
    ZSRange range;
    EXPECT_EQ(m_Utils.MakeAssignment(summary, range), 0);
    EXPECT_EQ(range.m_Size, 468);
    EXPECT_EQ(range.m_Kind, 0);
    EXPECT_EQ(range.m_Extra1, 0);
    EXPECT_EQ(range.m_Extra2, 0);
    EXPECT_EQ(range.m_ControlType, 2);
    EXPECT_EQ(range.m_ControlRef.m_Size, 32u);
    EXPECT_EQ(range.m_ControlRef.m_Section, -1);
    EXPECT_EQ(range.m_ControlRef.m_Element, -1);
    EXPECT_EQ(range.m_ControlRef.m_Param, -1);
    EXPECT_EQ(range.m_ValueSelector, 0);
    EXPECT_EQ(range.m_Scope, -1);
    EXPECT_EQ(range.m_ScopeExtra, -1);
    EXPECT_EQ(range.m_ExtA, -1);
    EXPECT_EQ(range.m_ExtB, 106);
    ZSAssignmentSummary back;
    EXPECT_EQ(m_Utils.GetAssignmentSummary(range, back), 0);
    EXPECT_EQ(back.m_nChannels, 6);
    EXPECT_EQ(back.m_nFirstChannel, 12);
    EXPECT_EQ(back.m_Track, ZSTrackID(11, 3));
    EXPECT_EQ(back.m_nStem, 106);

    range.m_Value = 2.9;
    m_Utils.GetAssignmentSummary(range, back);
    // The count is stored as a double and cut, not rounded, on the way back: 2.9 gives 2.
    EXPECT_EQ(back.m_nChannels, 2);
}

// The order decides both the sequence in which ranges are expanded and which ranges count as
// duplicates. The destination track comes first, so {10, 9} precedes {11, 1}.
TEST(AssignmentRangeOrder, ByDestinationThenTheCarriedFieldsThenTheCount)
{
    ZSRange base = AssignmentRange::MakeDefault();
    base.SetTrackID(ZSTrackID(11, 1));
    ZTAssignmentRangeSet set{base};
    ZSRange sameAgain = base;
    // An equal range is not inserted, so a set holds no range twice.
    EXPECT_FALSE(set.insert(sameAgain).second);
    ZSRange wider = base;
    wider.m_Value = 2;
    ZSRange otherStem = base;
    otherStem.m_ExtB = 105;
    ZSRange earlierTrack = base;
    earlierTrack.SetTrackID(ZSTrackID(10, 9));
    // The first-end track is not part of the order.
    ZSRange otherSource = base;
    otherSource.m_Scope = 2;
    // Differing in the source alone is not enough for a second entry: the set keeps the range it
    // already has and drops this one.
    EXPECT_FALSE(set.insert(otherSource).second);
    set.insert(wider);
    set.insert(otherStem);
    set.insert(earlierTrack);
    ASSERT_EQ(set.size(), 4u);
    auto it = set.begin();
    EXPECT_EQ(it->GetTrackID(), ZSTrackID(10, 9));
    // On the same track the value decides last: counts 0 and 2 stand together, and the range with
    // stem 105 follows both although its own count is 0.
    EXPECT_EQ((++it)->m_Value, 0.0);
    EXPECT_EQ((++it)->m_Value, 2.0);
    EXPECT_EQ((++it)->m_ExtB, 105);
}

}  // namespace
