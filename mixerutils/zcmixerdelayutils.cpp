// Group scope of a user key's target.
#include "zcmixerdelayutils.h"

#include <cstring>

#include "utils/zlog.h"
#include "zcmixerallgetter.h"
#include "zemixerparamtype.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercontrol.h"
#include "zsmixerparam.h"

namespace tqMixerNS {

namespace {

// Decides whether a track's control acts for a whole group, in two steps: find the group track the
// source is assigned to, then read that group's control text. The track record carries the result
// from one step to the next, and an index of -1 means no group was found. Both steps use the same
// getter, which this class does not own and which must outlive it; without one the answer is
// negative.
constexpr int32_t kDelayGroupSchemeTwo = 2;
constexpr int32_t kDefaultGroupType = 11;

// Group-like destinations are asked for in query mode 2.
int32_t QueryModeOf(int32_t trackType)
{
    switch (trackType)
    {
    case 12:
    case 13:
    case 17:
    case 21:
        return 2;
    default:
        return 0;
    }
}

}  // namespace

bool ZCMixerDelayUtils::IsControlGroupScoped(const ZSTrackID& source)
{
    // Presetting the type makes the track non-empty, so the lookup skips the delay-group scheme
    // and searches type 12.
    ZSTrackID track(kGroupTrackType, -1);
    FindAssignedGroupTrack(source, track);
    return IsGroupControlActive(track);
}

void ZCMixerDelayUtils::FindAssignedGroupTrack(const ZSTrackID& source, ZSTrackID& track)
{
    if (m_pGetter == nullptr)
        return;
    if (track.IsEmpty())
    {
        ZSMixerParam scheme(eMixerParamType_MixerSettingDelayGroupScheme);
        static_cast<ZCMixerParamGetter*>(m_pGetter)->GetParam(&scheme);
        // Written before the query, so the type stays set even when no assignment is found. Scheme
        // 2 selects type 21, asked in mode 2; any other value selects 11, asked in mode 0.
        track.m_TrackType = scheme.m_Value == kDelayGroupSchemeTwo ? kDelayGroupTrackType : kDefaultGroupType;
    }
    ZSMixerAssignmentsBatch batch(1);
    batch.m_nQueryOption = QueryModeOf(track.m_TrackType);
    batch.m_Query.source.track = source;
    batch.m_Query.destination.track = ZSTrackID(track.m_TrackType, -1);
    if (static_cast<ZCMixerAssignmentGetter*>(m_pGetter)->GetAssignments(&batch) != 0)
        return;
    // Both counts are checked before the first entry is read, so an empty answer leaves the index
    // alone.
    if (batch.m_NumAssignments >= 1 && batch.m_NumAllocated >= 1)
        track.m_Index = batch.m_pAssignments[0].destination.track.m_Index;
}

bool ZCMixerDelayUtils::IsGroupControlActive(const ZSTrackID& track)
{
    if (m_pGetter == nullptr)
        return false;
    ZSMixerControl control;
    control.SetTrackID(track);
    if (track.m_TrackType == kGroupTrackType)
    {
        control.m_ControlRef.m_Section = 0;
        control.m_ControlRef.m_Param = 17;
    }
    else if (track.m_TrackType == kDelayGroupTrackType)
    {
        control.m_ControlRef.m_Section = eSection_Delay;
        control.m_ControlRef.m_Param = 6;
    }
    const bool groupType = track.m_TrackType == kGroupTrackType || track.m_TrackType == kDelayGroupTrackType;
    // Other track types, 11 among them, end here without an engine read.
    if (!groupType)
        return false;
    // A failed read answers the negative outcome, as every engine read of the utilities does.
    if (const int result = static_cast<ZCMixerControlGetter*>(m_pGetter)->GetControl(&control))
    {
        ZLOG(6, "IsGroupControlActive: reading the group control of track " << track.m_TrackType << "/" << track.m_Index
                                                                            << " failed: " << result);
        return false;
    }
    // The comparison is exact and bounded by the field: "Off" is inactive, while "On", "off" and
    // an empty text count as active.
    return std::strncmp(control.m_Text, "Off", sizeof control.m_Text) != 0;
}

}  // namespace tqMixerNS
