// The simulated console's messages test interface, found in the engine module that the general
// test interface came from (the module is already loaded), and the console's routing of a device
// output as a test reads it back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simmoduletestapi.h"
#include "zcsimmessagesapi.h"
#include "zsmixerassignmentsbatch.h"

inline ZCSimMessagesTestApi* SimMessagesApi(ZCSimTestApi* api)
{
    return SimModuleTestApi<ZCSimMessagesTestApi>(api, KQ4_SIM_MESSAGES_TEST_API_ENTRY);
}

// The strips that feed a channel of a device's outputs (the device by its absolute assignment
// index), as "<strip type>/<strip index>" in the console's order; {"read failed"} when the read is
// refused. The reader is anything that reads mixer structs: the engine link, the main window.
template <typename TReader>
std::vector<std::string> SimOutputFeeders(TReader& reader, int32_t device, int32_t channel)
{
    tqMixerNS::ZSMixerAssignmentsBatch batch(8);
    tqMixerNS::ZSAssignmentsQuery query;
    query.destination.track = tqMixerNS::ZSTrackID(11, device);
    query.destination.channel = channel;
    batch.SetQuery(query);
    if (reader.GetMixerStruct(&batch) != 0)
        return {"read failed"};
    std::vector<std::string> feeders;
    for (uint32_t i = 0; i < batch.FilledCount(); ++i)
        feeders.push_back(std::to_string(batch.m_pAssignments[i].source.track.m_TrackType) + "/" +
                          std::to_string(batch.m_pAssignments[i].source.track.m_Index));
    return feeders;
}
