// The routing questions of zcassignmentqueries.h, asked of the engine as assignments batches.
#include "zcassignmentqueries.h"

#include "zemixercontrolids.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixerparamconfig.h"

namespace tqMixerAppUtils {

namespace {
// Answers routing questions by filling in one end of a batch's query, having the engine read the
// batch, and collecting the opposite or same end of the entries that come back. One function lists
// the assigned channels of a device track, sizing its array by a first counting read. The other
// asks once per matrix pair and gathers the source tracks. Both go through the caller's read
// function and keep nothing between calls.
constexpr int32_t kDeviceEndWord8 = 4;
constexpr uint32_t kOverwrittenBatchSize = 2048;
}  // namespace

int GetTrackAssignmentList(const ZTMixerStructReader& read, const tqMixerNS::ZSTrackID& query,
                           std::vector<int32_t>& list)
{
    list.clear();
    const bool fromDevice = query.m_TrackType == tqMixerNS::eTrackType_DeviceInput;
    if (!fromDevice && query.m_TrackType != tqMixerNS::eTrackType_DeviceOutput)
        return 0;
    tqMixerNS::ZSMixerAssignmentsBatch batch(0);
    // Binding the two ends by direction lets the rest of the function serve inputs and outputs
    // alike.
    ZSAssignmentEnd& device = fromDevice ? batch.m_Query.source : batch.m_Query.destination;
    ZSAssignmentEnd& peer = fromDevice ? batch.m_Query.destination : batch.m_Query.source;
    device.track = query;
    device.word8 = kDeviceEndWord8;
    peer.track = tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_Peer, -1);
    // Count first, then read into an array of that size (the query stays).
    int result = read(&batch);
    if (result != 0 || batch.m_NumAssignments == 0)
        return result;
    batch.Resize(batch.m_NumAssignments);
    result = read(&batch);
    if (result != 0)
        return result;
    for (uint32_t i = 0; i < batch.FilledCount(); ++i)
    {
        // The channel is taken from the device's side. It is listed once per entry, so a device
        // channel reported in two assignments appears twice.
        const ZSDeviceChannelAssignmentPair& a = batch.m_pAssignments[i];
        list.push_back(fromDevice ? a.source.channel : a.destination.channel);
    }
    return result;
}

int GetOverwrittenAssignments(const ZTMixerStructReader& read, const std::vector<ZSMatrixConnectionPair>& pairs,
                              std::set<std::pair<int, int>>& result)
{
    result.clear();
    if (pairs.empty())
        return 0;
    tqMixerNS::ZSMixerParamMixerConfig config;
    // A failure here does not stop the loop; the code is kept and returned at the end.
    const int configResult = read(&config);
    tqMixerNS::ZSMixerAssignmentsBatch batch(kOverwrittenBatchSize);
    for (const ZSMatrixConnectionPair& pair : pairs)
    {
        // The batch is reused, so the query and the count are reset for each pair and nothing of
        // the previous pair carries over.
        batch.m_Query = ZSDeviceChannelAssignmentPair();
        ZSAssignmentEnd& to = batch.m_Query.destination;
        to.track = pair.destination.track;
        to.tap = pair.destination.tap;
        to.bank = pair.destination.bank;
        to.channel = pair.destination.channel;
        to.word7 = pair.destination.word7;
        to.word8 = 0;
        batch.m_NumAssignments = 0;
        // A pair whose read fails is passed over, and the caller is not told.
        if (read(&batch) != 0)
            continue;
        for (uint32_t i = 0; i < batch.FilledCount(); ++i)
        {
            const tqMixerNS::ZSTrackID& source = batch.m_pAssignments[i].source.track;
            // Only tracks found in the configuration count. The set keeps a track once even if it
            // feeds several of the destinations.
            if (config.GetTrackOrdinal(source) >= 0)
                result.emplace(source.m_TrackType, source.m_Index);
        }
    }
    return configResult;
}

}  // namespace tqMixerAppUtils
