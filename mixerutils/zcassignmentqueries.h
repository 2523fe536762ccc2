// Two questions about the console's routing that the main window answers for the views: which
// channels of an I/O device track are assigned, and which tracks already feed the destinations a
// list of patch-matrix pairs would connect.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "zssurfaceapprecords.h"

namespace tqMixerNS {
struct ZSMixerBasicStruct;
}

namespace tqMixerAppUtils {

// Reads any mixer struct from the engine in place; 0 or the engine's error.
using ZTMixerStructReader = std::function<int(tqMixerNS::ZSMixerBasicStruct*)>;

// For a device's input track (type 10): the device channels it sends to tracks of type 15; for an
// output track (type 11): the device channels that tracks of type 15 feed. Other types give
// nothing and 0. The list is emptied first; the result is the last read's.
int GetTrackAssignmentList(const ZTMixerStructReader& read, const tqMixerNS::ZSTrackID& query,
                           std::vector<int32_t>& list);

// The (track type, index) of every track of the current configuration already assigned to one of
// the pairs' destinations. The result is the configuration read's.
int GetOverwrittenAssignments(const ZTMixerStructReader& read, const std::vector<ZSMatrixConnectionPair>& pairs,
                              std::set<std::pair<int, int>>& result);

}  // namespace tqMixerAppUtils
