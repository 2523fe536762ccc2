// Whether a user key's target control belongs to an active group, so that the main window sends
// the key's command with group scope. The main window owns one and hands it its engine getters.
#pragma once

#include "zemixercontrolids.h"
#include "zssurfaceids.h"

class ZCMixerAllGetter;

namespace tqMixerNS {

class ZCMixerDelayUtils
{
public:
    // Track type of a group scope, and the delay-group scheme's alternative type.
    static constexpr int32_t kGroupTrackType = tqMixerNS::eTrackType_Link;
    static constexpr int32_t kDelayGroupTrackType = tqMixerNS::eTrackType_DelayGroup;

    explicit ZCMixerDelayUtils(ZCMixerAllGetter* getter) : m_pGetter(getter) {}
    virtual ~ZCMixerDelayUtils() = default;

    // The source's group track of type 12, and whether its group control is on.
    bool IsControlGroupScoped(const ZSTrackID& source);
    // The index of the group track (of the track's type; of the delay-group scheme's type when
    // the track is {-1, -1}) that the source is assigned to; the track is unchanged when none is.
    void FindAssignedGroupTrack(const ZSTrackID& source, ZSTrackID& track);
    // True for a group track (type 12 or 21) whose group control reads anything but "Off".
    bool IsGroupControlActive(const ZSTrackID& track);

private:
    ZCMixerAllGetter* m_pGetter;
};

}  // namespace tqMixerNS
