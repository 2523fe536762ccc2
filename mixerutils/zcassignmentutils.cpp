// Range conversions of channel assignments.
#include "zcassignmentutils.h"

#include <cmath>
#include <tuple>

#include "zcmixerstructprovider.h"
#include "zemixercontrolids.h"
#include "zlog.h"
#include "zsmixerassignmentsbatch.h"

namespace AssignmentRange {

// Converts between the engine's one-entry-per-channel batches and ranges of consecutive channels.
// Nesting asks the engine how many outputs each source has and folds that many entries into one
// range; the overlap search picks ranges that share channels with a summary; expansion turns
// ranges back into removal entries. In a nested range the value is the channel count, the track
// and sub-element are the destination and its first channel, and the scope fields and m_Extra2 are
// the source and its first channel. Nesting and expansion must agree on this layout.
ZSRange MakeDefault()
{
    ZSRange range(2);
    range.m_ExtA = -1;
    range.m_ExtB = 0;
    return range;
}

// The source track and first source channel take no part in the order. Ranges differing only in
// those are equal to the set, which keeps the one inserted first.
bool ZSLess::operator()(const ZSRange& a, const ZSRange& b) const
{
    const ZSControlID& x = a.m_ControlRef;
    const ZSControlID& y = b.m_ControlRef;
    // std::tie binds references, so the counts need named variables.
    const double countA = a.m_Value;
    const double countB = b.m_Value;
    return std::tie(x.m_TrackType, x.m_TrackIndex, x.m_Section, x.m_Element, x.m_SubElement, x.m_Param, a.m_ExtA,
                    a.m_ExtB, countA) < std::tie(y.m_TrackType, y.m_TrackIndex, y.m_Section, y.m_Element,
                                                 y.m_SubElement, y.m_Param, b.m_ExtA, b.m_ExtB, countB);
}

}  // namespace AssignmentRange

namespace {

using AssignmentRange::ZSRange;

using tqMixerNS::ZSMixerAssignmentsBatch;

const int kOutputsControl = 7;
// Sizes the removal batch; it does not limit a single range, which may use room that others leave.
const int kMaxChannelsPerRange = 8;

// The entries a reader may look at: those the engine reported, never past the array.
uint32_t EntryCount(const ZSMixerAssignmentsBatch& batch)
{
    return batch.m_pAssignments != nullptr ? batch.FilledCount() : 0;
}

// An engine count as an int: NaN, infinities and values outside int range read as -1.
int ToCount(double value)
{
    if (!std::isfinite(value) || value < -1.0 || value > 2147483647.0)
        return -1;
    // The check above comes first because converting an out-of-range double to int is undefined.
    // Fractions are cut: 2.9 becomes 2.
    return static_cast<int>(value);
}

// The last channel of count channels from first, as the unsigned number the spans compare by.
uint32_t LastChannel(int32_t first, int32_t count)
{
    // Channels 3 and 4 (first 3, count 2) give 4. The 64-bit sum keeps a first channel near the
    // int limit from overflowing.
    return static_cast<uint32_t>(static_cast<int64_t>(first) + count - 1);
}

void LogGroupMismatch()
{
    ZLOG(6, "Number of channels do not abide the number of assignments");
}

}  // namespace

ZCAssignmentUtils::ZCAssignmentUtils(ZCMixerStructGetter* getter) : m_pGetter(getter) {}

ZCAssignmentUtils::~ZCAssignmentUtils() = default;

// The read's result code is not looked at; the caller gets whatever value the record holds
// afterwards. With no getter that is the value it came in with.
double ZCAssignmentUtils::ReadControlValue(tqMixerNS::ZSMixerControlExt& control)
{
    if (m_pGetter != nullptr)
        m_pGetter->GetMixerStruct(&control);
    return control.m_Value;
}

// Adds to out without clearing it. With four entries whose source reports two outputs, entries 0
// and 1 make one range and entries 2 and 3 the next.
int ZCAssignmentUtils::NestOutputAssignments(const ZSMixerAssignmentsBatch& batch, ZTAssignmentRangeSet& out)
{
    const uint32_t count = EntryCount(batch);
    int result = 0;
    for (uint32_t e = 0; e < count;)
    {
        // The first entry of a group stands for all of it: its source decides the group's size and
        // its fields fill the range.
        const ZSDeviceChannelAssignmentPair& first = batch.m_pAssignments[e];
        tqMixerNS::ZSMixerControlExt outputs;
        outputs.SetTrackID(first.source.track);
        outputs.m_ControlRef.m_Section = kOutputsControl;
        const int n = ToCount(ReadControlValue(outputs));
        // A count from the engine that is negative or runs past the entries is refused.
        if (n < 0 || static_cast<uint64_t>(e) + static_cast<uint64_t>(n) > count)
        {
            LogGroupMismatch();
            return -19;
        }
        // A group of 0 would leave e where it is and the loop would not end.
        if (n == 0)
        {
            ZLOG(6, "IO does not have any outputs?");
            return -19;
        }

        ZSRange range = AssignmentRange::MakeDefault();
        range.m_Value = n;
        range.SetTrackID(first.destination.track);
        range.m_ControlRef.m_SubElement = first.destination.channel;
        range.m_Extra2 = first.source.channel;
        range.m_Scope = first.source.track.m_TrackType;
        range.m_ScopeExtra = first.source.track.m_Index;
        range.m_ControlRef.m_Section = first.source.tap;
        range.m_ControlRef.m_Element = first.source.bank;
        range.m_ControlRef.m_Param = first.source.word7;
        range.m_ExtA = first.source.word8;
        // The range goes in before its entries are checked, so a group that turns out not to be
        // consecutive still leaves its range in out.
        out.insert(range);

        for (int k = 1; k < n; ++k)
        {
            const ZSDeviceChannelAssignmentPair& next = batch.m_pAssignments[e + k];
            // Both ends must advance together. If the group starts with source channel 4 and
            // destination channel 10, entry k = 1 must be 5 and 11.
            const bool continues = next.source.track == first.source.track &&
                                   next.destination.track == first.destination.track &&
                                   next.source.channel == first.source.channel + k &&
                                   next.destination.channel == first.destination.channel + k;
            if (!continues)
            {
                LogGroupMismatch();
                // Only remembered, so later groups are still nested. A later -19 replaces it.
                result = -32;
                break;
            }
        }
        // Steps over the whole group even after a mismatch, since the next group is expected right
        // behind it.
        e += static_cast<uint32_t>(n);
    }
    return result;
}

int ZCAssignmentUtils::AddAssignmentsFromOverlappingNest(const ZTAssignmentRangeSet& ranges,
                                                         std::unique_ptr<ZSMixerAssignmentsBatch>& out)
{
    if (ranges.size() > 2)
        ZLOG(6, "Too many overlapping assignments");
    // Two ranges give room for 16 entries. More than two are logged above but expanded all the
    // same.
    auto batch = std::make_unique<ZSMixerAssignmentsBatch>(static_cast<uint32_t>(ranges.size() * kMaxChannelsPerRange));
    ExpandAssignmentsPerChannel(ranges, *batch);
    // Happens when there are no ranges or none has a positive count.
    if (batch->m_NumAssignments == 0)
    {
        ZLOG(6, "Overlapping assignments should have been flatten with some assingments");
        out.reset();
        return -1;
    }
    out = std::move(batch);
    return 0;
}

int ZCAssignmentUtils::ExpandAssignmentsPerChannel(const ZTAssignmentRangeSet& ranges, ZSMixerAssignmentsBatch& batch)
{
    for (const ZSRange& range : ranges)
    {
        // An unusable count becomes -1, so the range adds no entry.
        const int count = ToCount(range.m_Value);
        const tqMixerNS::ZSTrackID source = AssignmentRange::GetSourceTrack(range);
        for (int k = 0; k < count; ++k)
        {
            // A range wider than the room left is cut where the array ends.
            if (batch.m_pAssignments == nullptr || batch.m_NumAssignments >= batch.m_NumAllocated)
                break;
            // Entries go behind those already in the batch, so a caller wanting only these must
            // pass an empty one.
            ZSDeviceChannelAssignmentPair& entry = batch.m_pAssignments[batch.m_NumAssignments++];
            entry.source.track = source;
            // Undoes the nesting: source channel 4, destination channel 10 and count 2 give the
            // entries 4 to 10 and 5 to 11.
            entry.source.channel = static_cast<int32_t>(range.m_Extra2 + k);
            entry.source.tap = range.m_ControlRef.m_Section;
            // A device input as source takes -1 here whatever bank the range carries.
            entry.source.bank =
                source.m_TrackType == tqMixerNS::eTrackType_DeviceInput ? -1 : range.m_ControlRef.m_Element;
            entry.source.word7 = range.m_ControlRef.m_Param;
            entry.source.word8 = range.m_ExtA;
            entry.destination.track = range.GetTrackID();
            entry.destination.channel = range.m_ControlRef.m_SubElement + k;
            entry.state = 0;
        }
    }
    // Marks the whole batch as a removal rather than an assignment.
    batch.m_bAssign = 0;
    return 0;
}

ZTAssignmentRangeSet& ZCAssignmentUtils::GroupAssignments(ZTAssignmentRangeSet& out,
                                                          const ZSMixerAssignmentsBatch& batch)
{
    out.clear();
    if (EntryCount(batch) == 0)
        return out;
    const ZSDeviceChannelAssignmentPair& first = batch.m_pAssignments[0];
    tqMixerNS::ZSMixerControlExt channels;
    // This control asks for the channel count of the destination track, which becomes the range's
    // value.
    channels.SetTrackID(first.destination.track);
    channels.m_ControlRef.m_Section = 0;
    channels.m_ControlRef.m_Element = -1;
    channels.m_ControlRef.m_Param = 8;
    channels.m_ExtA = 1;

    ZSRange range = AssignmentRange::MakeDefault();
    // Unlike in a nested range, the track and sub-element hold the source end here, and the scope
    // fields keep their defaults.
    range.SetTrackID(first.source.track);
    range.m_ControlRef.m_SubElement = first.source.channel;
    range.m_Value = ReadControlValue(channels);
    range.m_ExtB = 0;
    out.insert(range);
    return out;
}

// Adds to out and leaves what is already there.
int ZCAssignmentUtils::CollectOverlappingAssignments(const ZSAssignmentSummary& summary,
                                                     const ZTAssignmentRangeSet& ranges, bool skipKey,
                                                     ZTAssignmentRangeSet& out, const tqMixerNS::ZSTrackID& key)
{
    // Channel spans compared as unsigned numbers, the ends computed without overflow.
    const uint32_t first = static_cast<uint32_t>(summary.m_nFirstChannel);
    const uint32_t last = LastChannel(summary.m_nFirstChannel, summary.m_nChannels);
    for (const ZSRange& range : ranges)
    {
        if (skipKey && AssignmentRange::GetSourceTrack(range) == key)
            continue;
        if (range.GetTrackID() != summary.m_Track)
            continue;
        const int32_t rangeFirst = range.m_ControlRef.m_SubElement;
        const uint32_t start = static_cast<uint32_t>(rangeFirst);
        const uint32_t end = LastChannel(rangeFirst, ToCount(range.m_Value));
        // Both spans include their last channel. A summary with first channel 4 and count 4 covers
        // 4 to 7: a range starting at 7 overlaps it, one starting at 8 does not.
        if (start <= last && first <= end)
            out.insert(range);
    }
    return 0;
}

// Only count, first channel, track and stem are set. The source fields stay at their defaults, so
// a range turned into a summary and back loses its source.
int ZCAssignmentUtils::MakeAssignment(const ZSAssignmentSummary& summary, ZSRange& out)
{
    out = AssignmentRange::MakeDefault();
    out.m_Value = summary.m_nChannels;
    out.m_ControlRef.m_SubElement = summary.m_nFirstChannel;
    out.SetTrackID(summary.m_Track);
    out.m_ExtB = summary.m_nStem;
    return 0;
}

int ZCAssignmentUtils::GetAssignmentSummary(const ZSRange& range, ZSAssignmentSummary& out)
{
    // Unlike the range's raw value, the summary's count is a checked int, -1 when the value cannot
    // be used.
    out.m_nChannels = ToCount(range.m_Value);
    out.m_nStem = range.m_ExtB;
    out.m_Track = range.GetTrackID();
    out.m_nFirstChannel = range.m_ControlRef.m_SubElement;
    return 0;
}
