// Reading a channel strip's assignments for the routing menus: the two-pass batch read (count,
// then fill) and the three queries the menus ask.
#pragma once

#include "zcmenuparameters.h"
#include "zsmixerassignmentsbatch.h"

namespace tqMenuUtilsNS {

class ZCAssignmentBatchGetter
{
public:
    ZCAssignmentBatchGetter(const ZCMenuParameters& parameters, ZCMixerStructGetter* provider)
        : m_Parameters(parameters),
          m_pProvider(provider)
    {}

    // Reads every assignment matching the query into the batch, sized to what the engine holds.
    // 0, or the second read's error.
    int GetAssignmentBatch(const tqMixerNS::ZSAssignmentsQuery& query, tqMixerNS::ZSMixerAssignmentsBatch& batch);
    // The strip's input assignments.
    int GetInputsBatch(tqMixerNS::ZSMixerAssignmentsBatch& batch);
    // The strip's output assignments to output devices.
    int GetOutputsBatch(tqMixerNS::ZSMixerAssignmentsBatch& batch);
    // The assignments that end on the track.
    int GetBatchIntoTrack(tqMixerNS::ZSMixerAssignmentsBatch& batch, const tqMixerNS::ZSTrackID& track);

    // The queries themselves.
    tqMixerNS::ZSAssignmentsQuery InputsQuery() const;
    tqMixerNS::ZSAssignmentsQuery OutputsQuery() const;
    static tqMixerNS::ZSAssignmentsQuery IntoTrackQuery(const tqMixerNS::ZSTrackID& track);

private:
    ZCMenuParameters m_Parameters;
    ZCMixerStructGetter* m_pProvider;  // not owned
};

}  // namespace tqMenuUtilsNS
