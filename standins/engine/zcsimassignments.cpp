// The simulated console's assignment model (see zcsimassignments.h).
#include "zcsimassignments.h"

#include <algorithm>

#include "zcsimrouting.h"
#include "zsmixerassignmentsbatch.h"
#include "zssurfaceevent.h"

namespace {

constexpr uint16_t kPatchView = 4;
constexpr uint16_t kViewModePath = 8;
constexpr uint16_t kLastPatchSubView = 9;

bool FieldMatches(int32_t query, int32_t value)
{
    return query == -1 || query == value;
}

bool EndMatches(const ZSAssignmentEnd& query, const ZSAssignmentEnd& end)
{
    return FieldMatches(query.track.m_TrackType, end.track.m_TrackType) &&
           (query.track.m_TrackType == -1 || FieldMatches(query.track.m_Index, end.track.m_Index)) &&
           FieldMatches(query.tap, end.tap) && FieldMatches(query.bank, end.bank) &&
           FieldMatches(query.channel, end.channel) && FieldMatches(query.word7, end.word7) &&
           FieldMatches(query.word8, end.word8);
}

bool SameEnd(const ZSAssignmentEnd& a, const ZSAssignmentEnd& b)
{
    return a.track == b.track && a.tap == b.tap && a.bank == b.bank && a.channel == b.channel && a.word7 == b.word7 &&
           a.word8 == b.word8;
}

}  // namespace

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
    if (batch.m_Size != tqMixerNS::ZSMixerAssignmentsBatch::kSize ||
        (batch.m_NumAllocated > 0 && batch.m_pAssignments == nullptr))
        return kRefused;
    uint32_t matches = 0;
    for (const ZSDeviceChannelAssignmentPair& a : m_Assignments)
    {
        if (!Matches(batch.m_Query, a))
            continue;
        if (matches < batch.m_NumAllocated)
            batch.m_pAssignments[matches] = a;
        ++matches;
    }
    batch.m_NumAssignments = matches;
    return 0;
}

template <typename Pred>
bool ZCSimAssignments::RemoveIf(Pred pred)
{
    const auto end = std::remove_if(m_Assignments.begin(), m_Assignments.end(), pred);
    const bool removed = end != m_Assignments.end();
    m_Assignments.erase(end, m_Assignments.end());
    return removed;
}

void ZCSimAssignments::Connect(const ZSDeviceChannelAssignmentPair& record)
{
    // A destination channel holds one source: the new connection replaces the old.
    const ZSAssignmentEnd& to = record.destination;
    RemoveIf([&to](const ZSDeviceChannelAssignmentPair& a) {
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
    if (IsLocked())
        return kLocked;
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
            Connect(record);
            changed = true;
        }
        else if (RemoveIf([&record](const ZSDeviceChannelAssignmentPair& a) { return SameAssignment(record, a); }))
        {
            changed = true;
        }
    }
    if (changed)
        m_OnChange();
    return 0;
}

void ZCSimAssignments::OnSurfaceEvent(const ZSSurfaceEvent& event)
{
    const ZSSurfaceControlID& id = event.m_ControlID;
    if (id.m_ViewID.m_View == kPatchView && id.m_Path[0] == kViewModePath && id.m_Path[1] == 0 &&
        id.m_ViewID.m_SubView <= kLastPatchSubView)
        m_ReportedSubView = id.m_ViewID.m_SubView;
}
