// The simulated console's assignment model (see zcsimassignments.h).
#include "zcsimassignments.h"

#include <algorithm>
#include <array>
#include <map>

#include "zcsimrouting.h"
#include "zsmixerassignmentsbatch.h"
#include "zssurfaceevent.h"

namespace {

constexpr uint16_t kPatchView = 4;
constexpr uint16_t kViewModePath = 8;
constexpr uint16_t kLastPatchSubView = 9;

// Only the query side has a wildcard: a stored value of -1 is matched by a query of -1 and by no
// other.
bool FieldMatches(int32_t query, int32_t value)
{
    return query == -1 || query == value;
}

// A track type of -1 takes in all tracks, so the query's index is then ignored: type -1 with index
// 5 matches a track of index 2 too. word0 and word1 take no part.
bool EndMatches(const ZSAssignmentEnd& query, const ZSAssignmentEnd& end)
{
    return FieldMatches(query.track.m_TrackType, end.track.m_TrackType) &&
           (query.track.m_TrackType == -1 || FieldMatches(query.track.m_Index, end.track.m_Index)) &&
           FieldMatches(query.tap, end.tap) && FieldMatches(query.bank, end.bank) &&
           FieldMatches(query.channel, end.channel) && FieldMatches(query.word7, end.word7) &&
           FieldMatches(query.word8, end.word8);
}

// Here -1 is an ordinary value, so removing an exact record cannot spread to others as a query
// can.
bool SameEnd(const ZSAssignmentEnd& a, const ZSAssignmentEnd& b)
{
    return a.track == b.track && a.tap == b.tap && a.bank == b.bank && a.channel == b.channel && a.word7 == b.word7 &&
           a.word8 == b.word8;
}

}  // namespace

// The hook is called even when the set was already empty. The rules pointer stays, so a lock goes
// on holding later writes.
void ZCSimAssignments::Clear()
{
    m_Assignments.clear();
    m_ReportedSubView = kNoSubView;
    m_OnChange();
}

bool ZCSimAssignments::IsLocked() const
{
    return m_pRules != nullptr && m_pRules->IsLocked();
}

bool ZCSimAssignments::Matches(const ZSDeviceChannelAssignmentPair& query,
                               const ZSDeviceChannelAssignmentPair& assignment)
{
    return EndMatches(query.source, assignment.source) && EndMatches(query.destination, assignment.destination);
}

bool ZCSimAssignments::SameAssignment(const ZSDeviceChannelAssignmentPair& a, const ZSDeviceChannelAssignmentPair& b)
{
    return SameEnd(a.source, b.source) && SameEnd(a.destination, b.destination);
}

int ZCSimAssignments::Read(tqMixerNS::ZSMixerAssignmentsBatch& batch) const
{
    // A null array is accepted while nothing is allocated, which is how a reader asks for the
    // count alone.
    if (batch.m_Size != tqMixerNS::ZSMixerAssignmentsBatch::kSize ||
        (batch.m_NumAllocated > 0 && batch.m_pAssignments == nullptr))
        return kRefused;
    uint32_t matches = 0;
    for (const ZSDeviceChannelAssignmentPair& a : m_Assignments)
    {
        if (!Matches(batch.m_Query, a))
            continue;
        // Matches past the room are still counted: with 5 matches and room for 2, two records are
        // filled and m_NumAssignments becomes 5.
        if (matches < batch.m_NumAllocated)
            batch.m_pAssignments[matches] = a;
        ++matches;
    }
    batch.m_NumAssignments = matches;
    return 0;
}

// The kept assignments stay in their order. Whether any went is worked out before the erase, which
// invalidates the iterator.
template <typename Pred>
bool ZCSimAssignments::RemoveIf(Pred pred)
{
    const auto end = std::remove_if(m_Assignments.begin(), m_Assignments.end(), pred);
    const bool removed = end != m_Assignments.end();
    m_Assignments.erase(end, m_Assignments.end());
    return removed;
}

// The record must not refer into m_Assignments: the removal shifts the elements before the record
// is copied in.
void ZCSimAssignments::Connect(const ZSDeviceChannelAssignmentPair& record)
{
    // A destination channel holds one source: the new connection replaces the old.
    const ZSAssignmentEnd& to = record.destination;
    RemoveIf([&to](const ZSDeviceChannelAssignmentPair& a) {
        // Tap and the words are left out, so a connection differing only in those still replaces
        // the old one.
        return a.destination.track == to.track && a.destination.bank == to.bank && a.destination.channel == to.channel;
    });
    m_Assignments.push_back(record);
    m_Assignments.back().state = 1;
}

int ZCSimAssignments::Write(const tqMixerNS::ZSMixerAssignmentsBatch& batch, bool& changed)
{
    changed = false;
    const uint32_t records = batch.FilledCount();
    if (batch.m_Size != tqMixerNS::ZSMixerAssignmentsBatch::kSize || (records > 0 && batch.m_pAssignments == nullptr))
        return kRefused;
    // The batch's form is checked first, so a malformed batch gives kRefused even under the lock.
    if (IsLocked())
        return kLocked;
    // This option goes before remove-by-query: with both set, only the strip's inputs are cleared,
    // and only the query's destination track is read.
    if (batch.m_nQueryOption == 1)
    {
        const tqMixerNS::ZSTrackID strip = batch.m_Query.destination.track;
        changed = RemoveIf([&strip](const ZSDeviceChannelAssignmentPair& a) { return a.destination.track == strip; });
    }
    else if (batch.m_nRemoveByQuery == 1)
    {
        const ZSDeviceChannelAssignmentPair& query = batch.m_Query;
        changed = RemoveIf([&query](const ZSDeviceChannelAssignmentPair& a) { return Matches(query, a); });
    }
    for (uint32_t i = 0; i < records; ++i)
    {
        const ZSDeviceChannelAssignmentPair& record = batch.m_pAssignments[i];
        if (batch.m_bAssign != 0)
        {
            // Connecting counts as a change even when the same assignment was already there.
            Connect(record);
            changed = true;
        }
        else if (RemoveIf([&record](const ZSDeviceChannelAssignmentPair& a) { return SameAssignment(record, a); }))
        {
            changed = true;
        }
    }
    // One call for the whole batch, after its last record, so the owner never hears of a
    // half-applied batch.
    if (changed)
        m_OnChange();
    return 0;
}

// Works in three steps: sorts the strip's lines into runs, decides for each run what to remove and
// add, then applies it all. m_Assignments stays untouched until every run is decided.
bool ZCSimAssignments::FollowWidth(const tqMixerNS::ZSTrackID& strip, bool input, int32_t width,
                                   const ZTLinesOf& linesOf)
{
    using ZTPair = ZSDeviceChannelAssignmentPair;
    // The strip's end of an assignment and the far one.
    const auto nearOf = [input](ZTPair& a) -> ZSAssignmentEnd& { return input ? a.destination : a.source; };
    const auto farOf = [input](ZTPair& a) -> ZSAssignmentEnd& { return input ? a.source : a.destination; };
    // A run: both ends but their channels and, on the way out, where the first line lands (a
    // line out may feed many channels; a line in comes from one).
    using ZTRunKey = std::array<int64_t, 15>;
    const auto runOf = [&](ZTPair a) {
        const ZSAssignmentEnd n = nearOf(a);
        const ZSAssignmentEnd f = farOf(a);
        const int64_t step = input ? 0 : static_cast<int64_t>(f.channel) - n.channel;
        return ZTRunKey{
            n.word0,         n.word1, n.tap,  n.bank,  n.word7, n.word8, f.word0, f.word1, f.track.m_TrackType,
            f.track.m_Index, f.tap,   f.bank, f.word7, f.word8, step};
    };
    std::map<ZTRunKey, std::map<int32_t, ZTPair>> runs;
    for (const ZTPair& a : m_Assignments)
    {
        ZTPair pair = a;
        if (nearOf(pair).track == strip)
            runs[runOf(pair)].emplace(nearOf(pair).channel, pair);
    }
    std::vector<ZTPair> removed;
    std::vector<ZTPair> added;
    // An output channel that something feeds already, or another run takes: taking it would take
    // it from its holder.
    const auto fed = [this, &added](const ZSAssignmentEnd& to) {
        const auto reaches = [&to](const ZTPair& a) {
            return a.destination.track == to.track && a.destination.bank == to.bank &&
                   a.destination.channel == to.channel;
        };
        return std::any_of(m_Assignments.begin(), m_Assignments.end(), reaches) ||
               std::any_of(added.begin(), added.end(), reaches);
    };
    for (const auto& run : runs)
    {
        const std::map<int32_t, ZTPair>& lines = run.second;
        const std::size_t before = added.size();
        std::vector<ZTPair> made;  // the run's lines from the first, as the width has them
        // A width below 1 makes no run whole, so all the strip's lines on this side are removed.
        bool whole = width >= 1;
        for (int32_t line = 0; whole && line < width; ++line)
        {
            const auto found = lines.find(line);
            if (found != lines.end())
            {
                made.push_back(found->second);
                continue;
            }
            if (made.empty())
            {
                whole = false;  // no first line to follow
                break;
            }
            ZTPair next = made.back();
            nearOf(next).channel = line;
            const int64_t channel = static_cast<int64_t>(farOf(next).channel) + 1;
            whole = channel < linesOf(farOf(next).track);
            if (!whole)
                break;
            farOf(next).channel = static_cast<int32_t>(channel);
            // An input line needs no such check: its destination is the strip's own channel, and
            // one source may feed several.
            if (!input && fed(farOf(next)))
            {
                whole = false;
                break;
            }
            made.push_back(next);
            added.push_back(next);
        }
        // Lines planned for a failed run are dropped, so they neither get connected nor block the
        // runs after it.
        if (!whole)
            added.resize(before);
        for (const auto& [line, pair] : lines)
            if (!whole || line < 0 || line >= width)
                removed.push_back(pair);
    }
    bool changed = false;
    // RemoveIf stands left of the ||, as otherwise the first success would skip the remaining
    // removals.
    for (const ZTPair& gone : removed)
        changed = RemoveIf([&gone](const ZTPair& a) { return SameAssignment(gone, a); }) || changed;
    // Connecting comes after the removals: a new line may take the channel of a line just removed
    // from another run, and the reverse order could delete it again.
    for (const ZTPair& line : added)
        Connect(line);
    changed = changed || !added.empty();
    if (changed)
        m_OnChange();
    return changed;
}

// Other events leave the last report standing. The hook is not called, as the routing itself is
// unchanged.
void ZCSimAssignments::OnSurfaceEvent(const ZSSurfaceEvent& event)
{
    const ZSSurfaceControlID& id = event.m_ControlID;
    if (id.m_ViewID.m_View == kPatchView && id.m_Path[0] == kViewModePath && id.m_Path[1] == 0 &&
        id.m_ViewID.m_SubView <= kLastPatchSubView)
        m_ReportedSubView = id.m_ViewID.m_SubView;
}
