// Channel assignments as ranges. The engine reports and takes assignments one channel at a time;
// the routing menus think in ranges (n consecutive channels of one track to n consecutive channels
// of another). These utilities convert between the two, collect ranges that overlap, and turn a
// range into its short summary and back. They keep no state but the getter they read controls
// through, so the menus' preparation tasks may use them off the GUI thread.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "zsmixercontrol.h"

class ZCMixerStructGetter;

namespace tqMixerNS {
struct ZSMixerAssignmentsBatch;
}

// The short form of a range the menus carry: count, first channel, track, stem.
struct ZSAssignmentSummary
{
    int32_t m_nChannels = 0;
    int32_t m_nFirstChannel = 0;
    tqMixerNS::ZSTrackID m_Track;
    int32_t m_nStem = 0;
};

// A range is an assignment control (control type 2, 468 bytes); its fields read as follows.
namespace AssignmentRange {
using ZSRange = tqMixerNS::ZSMixerControlExt;

// The default range: control type 2, every reference field -1, count 0, first-end track empty.
ZSRange MakeDefault();
inline int64_t GetSourceChannel(const ZSRange& r)
{
    return r.m_Extra2;
}
inline tqMixerNS::ZSTrackID GetSourceTrack(const ZSRange& r)
{
    return tqMixerNS::ZSTrackID(r.m_Scope, r.m_ScopeExtra);
}
inline tqMixerNS::ZSTrackID GetDestinationTrack(const ZSRange& r)
{
    return r.GetTrackID();
}
inline int32_t GetDestinationChannel(const ZSRange& r)
{
    return r.m_ControlRef.m_SubElement;
}
inline double GetCount(const ZSRange& r)
{
    return r.m_Value;
}
inline int32_t GetStem(const ZSRange& r)
{
    return r.m_ExtB;
}

// Ranges in a set are ordered by the destination track, the source's tap and bank, the first
// destination channel, the source's two carried words, the stem, then the count.
struct ZSLess
{
    bool operator()(const ZSRange& a, const ZSRange& b) const;
};
}  // namespace AssignmentRange

using ZTAssignmentRangeSet = std::set<AssignmentRange::ZSRange, AssignmentRange::ZSLess>;

class ZCAssignmentUtils
{
public:
    explicit ZCAssignmentUtils(ZCMixerStructGetter* getter);
    virtual ~ZCAssignmentUtils();

    // Nests per-channel output assignments into ranges, one per output group of the source I/O.
    // -19 when a group runs past the batch or an I/O reports no outputs (nesting stops; ranges made
    // so far stay in out); -32 when a group's entries are not consecutive (nesting goes on).
    int NestOutputAssignments(const tqMixerNS::ZSMixerAssignmentsBatch& batch, ZTAssignmentRangeSet& out);
    // Replaces out with a removal batch of one entry per channel of the ranges; -1 (out emptied)
    // when that makes no entry.
    int AddAssignmentsFromOverlappingNest(const ZTAssignmentRangeSet& ranges,
                                          std::unique_ptr<tqMixerNS::ZSMixerAssignmentsBatch>& out);
    // Appends one removal entry per channel of every range, as far as the batch has room. 0.
    int ExpandAssignmentsPerChannel(const ZTAssignmentRangeSet& ranges, tqMixerNS::ZSMixerAssignmentsBatch& batch);
    // out becomes the one range of the batch's first entry, its count the engine's channel count
    // of the entry's destination track; empty for an empty batch.
    ZTAssignmentRangeSet& GroupAssignments(ZTAssignmentRangeSet& out, const tqMixerNS::ZSMixerAssignmentsBatch& batch);
    // Adds to out every range to the summary's track whose channels overlap the summary's, leaving
    // out the ranges from the key track when skipKey is set. 0.
    int CollectOverlappingAssignments(const ZSAssignmentSummary& summary, const ZTAssignmentRangeSet& ranges,
                                      bool skipKey, ZTAssignmentRangeSet& out, const tqMixerNS::ZSTrackID& key);
    // The default range carrying the summary. 0.
    int MakeAssignment(const ZSAssignmentSummary& summary, AssignmentRange::ZSRange& out);
    // The summary of a range. 0.
    int GetAssignmentSummary(const AssignmentRange::ZSRange& range, ZSAssignmentSummary& out);

private:
    // The value of a control read from the engine, or 0 when the read fails.
    double ReadControlValue(tqMixerNS::ZSMixerControlExt& control);

    ZCMixerStructGetter* m_pGetter;
};
