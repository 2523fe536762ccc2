// The simulated console's patch view: the mixer's strips with the attributes the patch grid shows
// (width, tap, auto/manual, delay unit, latency and link groups, active input bank, delay value),
// what it reports for a shown patch sub view (the strips, the assignment pairs, the device outputs
// in use), the device channel tables it answers from the assigned inventory, and the patch
// matrix's own events (its assignment pairs, renames and attribute changes). Touched only under the
// console's engine lock; what must be notified is handed back to the console as effects.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zcsimassignments.h"
#include "zcsimrouting.h"
#include "zcsimstores.h"
#include "zsdevicechannelassignmentpair.h"
#include "zssurfaceapprecords.h"

class ZSSurfaceEvent;
class ZSSurfaceControlInfo;
namespace tqMixerNS {
struct ZSMixerParam;
}

// Reads a parameter as the console answers it (a record the program stored, else the device
// network's); 0 when filled.
typedef std::function<int(tqMixerNS::ZSMixerParam&)> ZTSimParamReader;

// What a patch event or report makes the console notify.
struct ZSSimPatchEffects
{
    // Control infos for the patch view, in order.
    std::vector<std::shared_ptr<ZSSurfaceControlInfo>> m_Infos;
    // Controls whose stored value changed (strip names).
    std::vector<ZCSimControlStore::ZTKey> m_Controls;
    bool m_bRoutingChanged = false;
    // ZCSimAssignments::kLocked when the routing lock refused the event's change: nothing changed.
    int m_Result = 0;
};

class ZCSimPatch
{
public:
    // One strip of the mixer as the patch view shows it.
    struct ZSStrip
    {
        int32_t m_Channels = ZCSimRouting::kFreshWidth;
        int32_t m_Tap = 2;  // post
        int32_t m_AutoManual = 0;
        int32_t m_DelayUnit = 1;  // milliseconds
        int32_t m_Latency = 0;
        int32_t m_Link = 0;
        int32_t m_ActiveBank = 0;
        std::string m_Delay = "0.00";
    };

    void Clear();

    // A parameter the store holds nothing for that the patch view reads: a device's channel table
    // (from its entry in the assigned inventory; an unknown device answers -29), or the device outputs
    // in use. True when answered.
    bool GetParam(tqMixerNS::ZSMixerParam& record, const ZCSimParamStore& params, const ZCSimAssignments& assignments,
                  const ZTSimParamReader& read, int& result) const;
    // The mixer configuration's track table gets the strips beyond the input channels.
    static void CompleteMixerConfig(tqMixerNS::ZSMixerParam& record, int inputs);
    // The number of tracks of a type, as the mixer configuration lists them; false for another record.
    static bool AnswerTrackCount(tqMixerNS::ZSMixerParam& record, int inputs);
    // The configuration's track types with their counts, in the order of its track table (inputs first).
    static std::vector<std::pair<int32_t, int32_t>> TrackTable(int inputs);

    // The patch view's surface events: the shown sub view (the full report follows), the matrix's
    // assignment pairs, strip renames and attribute changes. True when the event was the patch's.
    // The pairs and a strip's width or tap are routing: the assignments' lock refuses them.
    bool OnSurfaceEvent(const ZSSurfaceEvent& event, ZCSimAssignments& assignments, ZCSimControlStore& controls,
                        const ZTSimParamReader& read, int inputs, ZSSimPatchEffects& effects);
    // The shown sub view reported again, whole (its track list, pairs and device outputs), as the
    // grid takes it when the sub view is chosen; nothing when no patch sub view is shown. The grid
    // follows a strip's width only in a track list, and its page keeps its copy of the strips from
    // one: a road that rewrites the strips' controls from elsewhere ends here.
    void ReportShown(const ZCSimAssignments& assignments, const ZCSimControlStore& controls,
                     const ZTSimParamReader& read, int inputs, ZSSimPatchEffects& effects);
    // Whether a control is one a track list describes: a strip's width, tap, grid attribute, name
    // or delay.
    static bool Describes(const ZCSimControlStore::ZTKey& key);
    // The pairs of the shown sub view after a routing change: the assignments new since the last
    // report (connected) and those removed since then (state 0). Null when no patch sub view is
    // shown, or when nothing changed since the last report: a road that reports the sub view whole
    // first (its pairs with it) and its routing change after it sends the pairs once.
    std::shared_ptr<ZSSurfaceControlInfo> PairsReport(const ZCSimAssignments& assignments);

    // A strip's width (the key of its input or output width) changed with no patch of its own:
    // its patch follows by the one rule of such a change (ZCSimAssignments::FollowWidth), the
    // channels of what it reaches counted as the routing menus and the grid count them (a device's
    // inputs or outputs as its inventory entry gives them, a strip's width as the grid shows it).
    // True when the routing changed.
    static bool FollowWidth(const ZCSimControlStore::ZTKey& width, ZCSimAssignments& assignments,
                            const ZCSimControlStore& controls, const ZTSimParamReader& read, int inputs);

    // Whether the mixer has a strip of a type and index.
    static bool HasStrip(uint16_t type, uint16_t index, int inputs);
    // A strip's attributes as the control store holds them (its defaults where it holds none).
    static ZSStrip StripOf(uint16_t type, uint16_t index, const ZCSimControlStore& controls);

private:
    // The pairs changed since the last report, which is now this one.
    std::shared_ptr<ZSSurfaceDeviceChannelAssignmentPairsInfo> Pairs(const ZCSimAssignments& assignments);
    // Track list, pairs and device outputs of the sub view.
    void Report(uint16_t subView, const ZCSimAssignments& assignments, const ZCSimControlStore& controls,
                const ZTSimParamReader& read, int inputs, ZSSimPatchEffects& effects);
    // The output channels in use of the assigned I/O devices, as a list per device.
    static void OutputsInUse(const ZCSimAssignments& assignments, const ZTSimParamReader& read,
                             ZSSurfaceCInfoDevicesOutConnData& outputs);
    // The strips of a type as a patch sub view lists them.
    std::vector<ZSPatchViewTrackDescription> Describe(uint16_t type, const ZCSimControlStore& controls,
                                                      int inputs) const;
    // The strip type is among the shown sub view's strips.
    bool IsShownStripType(uint16_t type) const;
    // A changed attribute (auto/manual 6, delay unit 7, latency 8, link 9) of a strip: its grid
    // cell's control, and for the strips the page keeps that field of, the field update.
    void FieldUpdate(uint16_t type, uint16_t index, int attribute, const ZCSimControlStore& controls, int inputs,
                     ZSSimPatchEffects& effects) const;

    uint16_t m_SubView = ZCSimAssignments::kNoSubView;
    std::vector<ZSDeviceChannelAssignmentPair> m_Reported;
};
