// The simulated console's routing: a set of assignments read and written in batches. A query field
// of -1 matches anything and a track whose index is -1 every track of its type; a destination
// channel holds at most one source. Touched only under the console's engine lock.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "zcsimchangehook.h"
#include "zsdevicechannelassignmentpair.h"

class ZCSimRouting;
class ZSSurfaceEvent;
namespace tqMixerNS {
struct ZSMixerAssignmentsBatch;
}

class ZCSimAssignments
{
public:
    static constexpr int kRefused = -19;
    static constexpr int kLocked = -7;
    static constexpr uint16_t kNoSubView = 0xFFFF;

    // The routing rules whose lock holds every write back; a model without them (null) refuses
    // nothing. They outlive the model.
    explicit ZCSimAssignments(const ZCSimRouting* rules = nullptr) : m_pRules(rules) {}

    // Who hears of every change of the routing (the console: its current state holds it).
    void SetOnChange(std::function<void()> onChange) { m_OnChange.Set(std::move(onChange)); }

    void Clear();
    // Whether the console's routing lock holds the routing as it is: every road that would change
    // it (a batch, the patch grid's pairs and strip widths, the wizard) is refused.
    bool IsLocked() const;

    // Fills the batch from its query: the number of matches goes to m_NumAssignments and at most
    // m_NumAllocated records are filled, so a reader can count first and fill second.
    int Read(tqMixerNS::ZSMixerAssignmentsBatch& batch) const;
    // Applies a batch: remove-all-inputs (m_nQueryOption) or remove-by-query first, then each record
    // connects (m_bAssign 1) or removes the exact assignment (0). `changed` tells whether the
    // routing changed. kLocked, with nothing changed, while the routing lock holds.
    int Write(const tqMixerNS::ZSMixerAssignmentsBatch& batch, bool& changed);

    // The patch sub view the program last reported shown, from its surface events; kNoSubView
    // before any.
    void OnSurfaceEvent(const ZSSurfaceEvent& event);
    uint16_t ReportedSubView() const { return m_ReportedSubView; }

    const std::vector<ZSDeviceChannelAssignmentPair>& All() const { return m_Assignments; }
    // The whole routing at once (a scene recall or its undo, a session load): those roads keep
    // their own rules, the lock does not hold them.
    void Replace(const std::vector<ZSDeviceChannelAssignmentPair>& assignments)
    {
        m_Assignments = assignments;
        m_OnChange();
    }

    // How many channels a track has where a strip's patch reaches it (the inputs or outputs of the
    // device behind a device track, another strip's width); 0 for one the console knows none of.
    using ZTLinesOf = std::function<int32_t(const tqMixerNS::ZSTrackID& track)>;
    // The one rule of a strip's width that changes without a patch of its own (a width control set
    // alone, the patch grid's width, a preset's or a paste's routing): the strip's lines on that
    // side (in, for its input width; out, for its output width) are made to agree with the width
    // as the routing menus patch a strip, in runs of consecutive channels. A run (the strip's lines
    // that reach one track at one bank, its first line among them) keeps the lines the width still
    // has and loses those past it; each line it lacks is patched from (or to) the channel after
    // the one the line before it uses: In 3 made stereo is In 3 - In 4, In 3 - In 4 made mono is
    // In 3. A run that cannot be made whole so (its first line unpatched, the track has no such
    // channel, or an output channel it would take is fed already) is taken off whole: no width
    // leaves a strip half patched, and none takes another strip's output. Not held by the lock:
    // only a width change the lock let through comes here. True when the routing changed.
    bool FollowWidth(const tqMixerNS::ZSTrackID& strip, bool input, int32_t width, const ZTLinesOf& linesOf);

    // A query matches an assignment (constant words and tails are not compared).
    static bool Matches(const ZSDeviceChannelAssignmentPair& query, const ZSDeviceChannelAssignmentPair& assignment);
    // Two records name the same assignment: both ends equal.
    static bool SameAssignment(const ZSDeviceChannelAssignmentPair& a, const ZSDeviceChannelAssignmentPair& b);

private:
    // True when something was removed.
    template <typename Pred>
    bool RemoveIf(Pred pred);
    void Connect(const ZSDeviceChannelAssignmentPair& record);

    const ZCSimRouting* m_pRules = nullptr;
    std::vector<ZSDeviceChannelAssignmentPair> m_Assignments;
    uint16_t m_ReportedSubView = kNoSubView;
    ZCSimChangeHook m_OnChange;
};
