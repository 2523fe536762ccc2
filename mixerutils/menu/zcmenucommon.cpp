// The routing menus' assignment reads.
#include "zcmenucommon.h"

#include "utils/zlog.h"
#include "zcmixerstructprovider.h"
#include "zemixercontrolids.h"

namespace tqMenuUtilsNS {

namespace {
constexpr int32_t kChannelOutputTap = 7;
}  // namespace

// Without a provider it returns -7 and leaves the batch untouched. Otherwise it reads twice: if
// the first read reports 6 matches, the batch is set up for 6 records and the second read fills
// them.
int ZCAssignmentBatchGetter::GetAssignmentBatch(const tqMixerNS::ZSAssignmentsQuery& query,
                                                tqMixerNS::ZSMixerAssignmentsBatch& batch)
{
    if (m_pProvider == nullptr)
        return -7;
    // The first read only counts: the engine reports the matches in m_NumAssignments.
    batch.SetQuery(query);
    // The result is not used here; the caller gets the second read's result.
    m_pProvider->GetMixerStruct(&batch);
    batch.Init(batch.m_NumAssignments);
    // Set again after Init so that the second read asks the same question as the first.
    batch.SetQuery(query);
    const int result = m_pProvider->GetMixerStruct(&batch);
    if (result != 0)
        ZLOG(6, "Couldn't retrieve assignments");
    return result;
}

// Constrains the destination alone, to the strip and its input bank; the source stays as the
// query's constructor leaves it.
tqMixerNS::ZSAssignmentsQuery ZCAssignmentBatchGetter::InputsQuery() const
{
    tqMixerNS::ZSAssignmentsQuery query;
    query.destination.track = m_Parameters.GetTrackID();
    query.destination.bank = m_Parameters.m_InputBank;
    return query;
}

// The mirror of InputsQuery: the source is pinned to the strip's tap and output bank, while the
// destination is narrowed to output devices by track type, with index -1 for any of them.
tqMixerNS::ZSAssignmentsQuery ZCAssignmentBatchGetter::OutputsQuery() const
{
    tqMixerNS::ZSAssignmentsQuery query;
    query.source.track = m_Parameters.GetTrackID();
    query.source.tap = kChannelOutputTap;
    query.source.bank = m_Parameters.m_OutputBank;
    query.source.channel = -1;
    query.source.word7 = 0;
    query.source.word8 = 1;
    query.destination.track = tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_DeviceOutput, -1);  // any output device
    query.destination.tap = 0;
    return query;
}

tqMixerNS::ZSAssignmentsQuery ZCAssignmentBatchGetter::IntoTrackQuery(const tqMixerNS::ZSTrackID& track)
{
    tqMixerNS::ZSAssignmentsQuery query;
    query.destination.track = track;
    return query;
}

int ZCAssignmentBatchGetter::GetInputsBatch(tqMixerNS::ZSMixerAssignmentsBatch& batch)
{
    return GetAssignmentBatch(InputsQuery(), batch);
}

int ZCAssignmentBatchGetter::GetOutputsBatch(tqMixerNS::ZSMixerAssignmentsBatch& batch)
{
    return GetAssignmentBatch(OutputsQuery(), batch);
}

int ZCAssignmentBatchGetter::GetBatchIntoTrack(tqMixerNS::ZSMixerAssignmentsBatch& batch,
                                               const tqMixerNS::ZSTrackID& track)
{
    return GetAssignmentBatch(IntoTrackQuery(track), batch);
}

}  // namespace tqMenuUtilsNS
