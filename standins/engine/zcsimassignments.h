// The simulated console's routing: a set of assignments read and written in batches. A query field
// of -1 matches anything and a track whose index is -1 every track of its type; a destination
// channel holds at most one source. Touched only under the console's engine lock.
#pragma once

#include <cstdint>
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
