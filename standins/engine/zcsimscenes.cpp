// The simulated console's scene model (see zcsimscenes.h).
#include "zcsimscenes.h"
#include "zcsimrouting.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <type_traits>

#include "zemixerparamtype.h"
#include "zssurfaceevent.h"
#include "zutf8cut.h"

using namespace tqMixerNS;

namespace {

// Keeps an ordered list of scenes, each pointing at a shared snapshot of controls and routing, and
// changes the live stores when one is recalled or an undo is made. Edits check their input before
// they touch the scene state; those that store, recall or rearrange scenes then push the old state
// for undo. What has to be notified, saved or told to the user is gathered in the effects the
// caller passes. Edits of the list share one reordering step, which makes the recalled index and
// the hot slots follow their scenes. Snapshot values may leave memory once their file holds them
// and are read back on demand.
bool SceneFieldMatches(int32_t entry, int32_t field)
{
    return entry == -1 || entry == field;
}

}  // namespace

// Each entry is a pattern in which -1 stands for any value: {0, 3, -1, -1, -1, -1} holds every
// control of track type 0, index 3. One matching entry is enough, and an empty list holds nothing.
bool ZSSimSceneScope::Holds(const ZCSimControlStore::ZTKey& control) const
{
    for (const ZCSimControlStore::ZTKey& entry : m_Cids)
    {
        bool all = true;
        for (std::size_t i = 0; i < entry.size() && all; ++i)
            all = SceneFieldMatches(entry[i], control[i]);
        if (all)
            return true;
    }
    return false;
}

// The values are const from here on. A scene whose snapshot changes gets a new slot instead, so
// the undo entries that share the old slot keep what they had.
std::shared_ptr<ZSSimSnapshotSlot> ZSSimSnapshotSlot::Make(ZSSimSnapshot snapshot)
{
    // Random, so that a file of an earlier run, or of a write a kill cut short, never has the
    // name of a new one.
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    uint64_t id = 0;
    {
        // The generator is shared by all callers and a draw changes it, so the draw alone is made
        // under the lock.
        std::lock_guard<std::mutex> lock(mutex);
        id = random();
    }
    // Sixteen digits and the closing zero. The padding keeps the length fixed, as IsId demands: 42
    // becomes "000000000000002a".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
    auto slot = std::make_shared<ZSSimSnapshotSlot>();
    slot->m_Id = text;
    slot->m_pData = std::make_shared<const ZSSimSnapshot>(std::move(snapshot));
    return slot;
}

// The slot starts without values; SnapshotOf reads them from the file of this id when they are
// first needed.
std::shared_ptr<ZSSimSnapshotSlot> ZSSimSnapshotSlot::OnDisk(const std::string& id)
{
    auto slot = std::make_shared<ZSSimSnapshotSlot>();
    slot->m_Id = id;
    slot->m_bOnDisk = true;
    return slot;
}

// Accepts just the form Make writes, so a shorter text or one with upper-case digits is no id.
bool ZSSimSnapshotSlot::IsId(const std::string& text)
{
    return text.size() == 16 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Replaces the whole scene state. Slots that hold values are exchanged for slots of this object's
// own, which share the const values with the source, so letting go of them here leaves the
// source's pointer alone.
void ZCSimScenes::Reset(ZSSimSceneState state)
{
    m_State = std::move(state);
    // A slot that only its file holds is as good as new; one that holds values (a fixture's) may
    // be let go of once written, which its source must not see.
    for (ZSSimScene& scene : m_State.m_Scenes)
        if (scene.m_pSnapshot && scene.m_pSnapshot->m_pData)
        {
            // Only the id, the values and the disk flag are taken over; a damage text or told mark
            // of the source's slot is not.
            auto own = std::make_shared<ZSSimSnapshotSlot>();
            own->m_Id = scene.m_pSnapshot->m_Id;
            own->m_pData = scene.m_pSnapshot->m_pData;
            // A fixture's scene, or one of an older state file, may list a request: kept without it.
            const auto& listed = own->m_pData->m_Controls;
            // The values are const and shared with the source, so requests are removed from a
            // copy, and the copy is made only when at least one key has to go.
            if (!std::all_of(listed.begin(), listed.end(),
                             [](const auto& kv) { return ZCSimControlStore::Keeps(kv.first); }))
            {
                auto kept = std::make_shared<ZSSimSnapshot>(*own->m_pData);
                for (auto it = kept->m_Controls.begin(); it != kept->m_Controls.end();)
                    it = ZCSimControlStore::Keeps(it->first) ? std::next(it) : kept->m_Controls.erase(it);
                own->m_pData = std::move(kept);
            }
            own->m_bOnDisk = scene.m_pSnapshot->m_bOnDisk.load();
            scene.m_pSnapshot = std::move(own);
        }
    // The undo entries describe the state just replaced, so they go with it.
    m_bDirty = false;
    m_Undo.clear();
}

// Gathers the slots of the present state and of every undo entry. Undo entries and pasted scenes
// share slots, so one slot can appear many times in the result.
std::vector<std::shared_ptr<ZSSimSnapshotSlot>> ZCSimScenes::AllSlots() const
{
    std::vector<std::shared_ptr<ZSSimSnapshotSlot>> slots;
    const auto add = [&slots](const ZSSimSceneState& state) {
        for (const ZSSimScene& scene : state.m_Scenes)
            if (scene.m_pSnapshot)
                slots.push_back(scene.m_pSnapshot);
    };
    add(m_State);
    // An undo may bring these scenes back, so their snapshots count as in use too.
    for (const ZSUndoEntry& entry : m_Undo)
        add(entry.m_State);
    return slots;
}

// Frees the values that can be read again from a file. A slot not yet on disk keeps its values, as
// memory has the only copy. A slot met twice does no harm: the second time it has no values left.
void ZCSimScenes::ReleaseWritten()
{
    for (const std::shared_ptr<ZSSimSnapshotSlot>& slot : AllSlots())
        if (slot->m_pData && slot->m_bOnDisk)
            slot->m_pData.reset();
}

// Answers from memory, else reads the file once and keeps the result in the slot. Null means the
// snapshot could not be read. The index is not checked here, so callers do that first.
std::shared_ptr<const ZSSimSnapshot> ZCSimScenes::SnapshotOf(int scene, ZSSimSceneEffects& effects)
{
    const ZSSimScene& source = m_State.m_Scenes[static_cast<std::size_t>(scene)];
    ZSSimSnapshotSlot* slot = source.m_pSnapshot.get();
    if (slot == nullptr)
    {
        // A scene without a slot is answered with an empty snapshot, because null is kept for one
        // that is damaged.
        static const auto empty = std::make_shared<const ZSSimSnapshot>();
        return empty;
    }
    if (slot->m_pData)
        return slot->m_pData;
    // A damage text marks a read that failed before; the file is then not tried again for this
    // slot.
    if (slot->m_Damage.empty())
    {
        ZSSimSnapshot read;
        // This reason stands when no reader is set; a reader that fails can put its own in its
        // place. Zero is its answer for success.
        std::string why = "there is no reader of snapshot files";
        if (m_ReadSnapshot && m_ReadSnapshot(slot->m_Id, read, why) == 0)
        {
            // A file of an older run, or one made by hand, may hold a request: read without it.
            for (auto it = read.m_Controls.begin(); it != read.m_Controls.end();)
                it = ZCSimControlStore::Keeps(it->first) ? std::next(it) : read.m_Controls.erase(it);
            slot->m_pData = std::make_shared<const ZSSimSnapshot>(std::move(read));
            return slot->m_pData;
        }
        slot->m_Damage = why;
    }
    // Never recalled as an empty scene: the scene stays as it is, and the user hears why once.
    if (!slot->m_bTold)
    {
        // The mark belongs to the slot, so pasted copies that share it count as told too. Later
        // calls still give null, but leave the refusal text alone.
        slot->m_bTold = true;
        effects.m_Refusal = UnreadSnapshotRefusal(scene, source.m_Name, slot->m_Damage);
    }
    return nullptr;
}

std::string ZCSimScenes::UnreadSnapshotRefusal(int scene, const std::string& name, const std::string& why)
{
    // A notice's text holds so many bytes and is cut at its end (the log line, longer, takes it
    // whole): a name past what is left is cut here, where the reason after it is known.
    constexpr std::size_t kNoticeBytes = 1023;
    // Ties the number above to the message field, so a change of the field's size stops the build
    // instead of cutting the reason off.
    static_assert(std::is_same<decltype(ZSMixerMsg::m_MsgText), ZCFixedString<kNoticeBytes>>::value,
                  "a notice's text room");
    const std::string before = "Scene " + std::to_string(scene + 1) + " (";
    const std::string after = ") could not be read, so it was not recalled: " + why +
                              ". Its name and settings are kept; store it again to give it a snapshot.";
    const std::string mark = "\u2026";
    std::string shown = name;
    const std::size_t rest = before.size() + after.size();
    // All lengths are in bytes, and the mark takes three in UTF-8. With 200 bytes of other text
    // and a name of 1000, the name is cut to at most 1023 - 200 - 3 = 820. When the other text
    // leaves no room, only the mark is shown for the name.
    if (rest + name.size() > kNoticeBytes)
        shown = Utf8Cut(name, kNoticeBytes > rest + mark.size() ? kNoticeBytes - rest - mark.size() : 0) + mark;
    return before + shown + after;
}

// Only the first change after a store, recall or clear is notified; while the console is already
// marked as changed, further ones add nothing.
void ZCSimScenes::OnControlChanged(ZSSimSceneEffects& effects)
{
    if (m_bDirty)
        return;
    m_bDirty = true;
    effects.m_Params.insert(eMixerParamType_SceneDirty);
}

// Notifies even when the mark was already clear, unlike OnControlChanged.
void ZCSimScenes::ClearDirty(ZSSimSceneEffects& effects)
{
    m_bDirty = false;
    effects.m_Params.insert(eMixerParamType_SceneDirty);
}

// Has to be called before the scene state changes, as it copies the state as it stands. Snapshots
// are shared by pointer, so the copy holds no control values of its own. Recall uses the returned
// reference to add what it overwrites in the live stores; it is good only while the entry stays in
// the list.
ZCSimScenes::ZSUndoEntry& ZCSimScenes::PushUndo(ZSSimSceneEffects& effects)
{
    ZSUndoEntry entry;
    entry.m_State = m_State;
    entry.m_bDirty = m_bDirty;
    m_Undo.push_back(std::move(entry));
    // Past the depth the oldest step is given up, which bounds the memory and the number of
    // snapshots kept alive.
    if (m_Undo.size() > kUndoDepth)
        m_Undo.pop_front();
    effects.m_Params.insert(eMixerParamType_SceneOpUndoNum);
    return m_Undo.back();
}

// Gives the scene a new slot with the console's present mix controls and routing. The callers pass
// a scene that is not yet in the list, so a refusal leaves the list as it was.
bool ZCSimScenes::Snapshot(ZSSimScene& scene, const ZCSimControlStore& controls, const ZCSimAssignments& routing,
                           ZSSimSceneEffects& effects)
{
    ZSSimSnapshot snapshot;
    // The hint at the end spares a search for each key when the store lists its keys in order.
    for (const auto& kv : controls.All())
        if (IsMixControl(kv.first) && ZCSimControlStore::Keeps(kv.first))
            snapshot.m_Controls.emplace_hint(snapshot.m_Controls.end(), kv);
    snapshot.m_Routing = routing.All();
    // Set even when the routing list is empty: recalling such a scene then clears the routing
    // instead of leaving it alone.
    snapshot.m_bHoldsRouting = true;
    // A scene holds what the largest session holds; a console past that (no session it opens is)
    // is refused before anything changes, rather than stored and then not kept.
    if (snapshot.m_Controls.size() > kMaxSnapshotControls || snapshot.m_Routing.size() > kMaxSnapshotRouting)
    {
        effects.m_Refusal =
            "The scene was not stored: the console holds " + std::to_string(snapshot.m_Controls.size()) +
            " controls and " + std::to_string(snapshot.m_Routing.size()) + " routing entries, more than the " +
            std::to_string(kMaxSnapshotControls) + " and " + std::to_string(kMaxSnapshotRouting) + " a scene may hold.";
        return false;
    }
    scene.m_pSnapshot = ZSSimSnapshotSlot::Make(std::move(snapshot));
    return true;
}

// Only the snapshot is replaced; the scene's name, note and scope stay. A bad index and a console
// too large for a scene both give kOutOfRange, but only the second sets a refusal text.
int ZCSimScenes::Store(int scene, const ZCSimControlStore& controls, const ZCSimAssignments& routing,
                       ZSSimSceneEffects& effects)
{
    if (!IsValid(scene))
        return kOutOfRange;
    // Worked on as a copy, so a refused snapshot changes neither the list nor the undo steps.
    ZSSimScene stored = m_State.m_Scenes[static_cast<std::size_t>(scene)];
    if (!Snapshot(stored, controls, routing, effects))
        return kOutOfRange;
    PushUndo(effects);
    m_State.m_Scenes[static_cast<std::size_t>(scene)] = std::move(stored);
    // The scene now equals the console, so it counts as the recalled one, with nothing changed
    // since.
    m_State.m_Recalled = scene;
    m_bDirty = false;
    effects.m_Params.insert(
        {eMixerParamType_ScenesList, eMixerParamType_SceneRecalledIndex, eMixerParamType_SceneDirty});
    effects.m_bPersist = true;
    return 0;
}

// Adds the scene after the given position, or at the front for -1. With three scenes, position 0
// gives index 1, and both 2 and 3 give the end, index 3.
int ZCSimScenes::New(int position, const std::string& name, const ZCSimControlStore& controls,
                     const ZCSimAssignments& routing, ZSSimSceneEffects& effects)
{
    if (Count() >= kMaxScenes)
    {
        // Whoever asked (a window, a surface, a key) hears why nothing was added.
        effects.m_Refusal = "The new scene was not added: the console holds at most " + std::to_string(kMaxScenes) +
                            " scenes and holds " + std::to_string(Count()) + ". Delete scenes to make room.";
        return kOutOfRange;
    }
    if (position < -1 || position >= Count() + 1)
        return kOutOfRange;
    const int at = position < 0 ? 0 : std::min(position + 1, Count());
    std::vector<int> order;
    for (int i = 0; i < Count(); ++i)
        order.push_back(i);
    ZSSimScene scene;
    // The default name counts the scenes before the addition, so the fourth one is "Scene 4". It
    // is not compared with the names already in use.
    scene.m_Name = name.empty() ? "Scene " + std::to_string(Count() + 1) : name;
    if (!Snapshot(scene, controls, routing, effects))
        return kOutOfRange;
    PushUndo(effects);
    // The -1 holds the place until the new scene has an index. With three scenes and at = 1 the
    // order is 0, -1, 1, 2; once the scene is appended as index 3 it reads 0, 3, 1, 2.
    order.insert(order.begin() + at, -1);
    std::vector<bool> copies(order.size(), false);
    m_State.m_Scenes.push_back(std::move(scene));  // the new scene is the last old index
    order[static_cast<std::size_t>(at)] = Count() - 1;
    Reorder(order, copies, effects);
    // Set after Reorder, which has just made the index follow the scene recalled before. Reorder
    // has also asked for the save.
    m_State.m_Recalled = at;
    m_bDirty = false;
    effects.m_Params.insert(
        {eMixerParamType_ScenesList, eMixerParamType_SceneRecalledIndex, eMixerParamType_SceneCount});
    return 0;
}

// Changes only what differs from the snapshot, in three steps: the controls it lists, the controls
// it lacks, then the routing. What is overwritten goes into the undo entry, and each changed key
// into the effects.
int ZCSimScenes::Recall(int scene, ZCSimControlStore& controls, ZCSimAssignments& routing, ZSSimSceneEffects& effects)
{
    if (!IsValid(scene))
        return kOutOfRange;
    const std::shared_ptr<const ZSSimSnapshot> snapshot = SnapshotOf(scene, effects);
    // Tested before PushUndo, so a damaged scene changes nothing and leaves no undo step.
    if (!snapshot)
        return kDamaged;
    const ZSSimScene& source = m_State.m_Scenes[static_cast<std::size_t>(scene)];
    // PushUndo copies the state and does not move it, so the reference to the source scene stays
    // valid.
    ZSUndoEntry& undo = PushUndo(effects);
    // The snapshot is the whole console: a control it lacks was at its untouched value when the
    // scene was stored, so a control written since goes back to that value (out of the store), and
    // the console ends up holding exactly what the scene holds, whatever was recalled before.
    // A strip's width and tap go with the routing: where the recall leaves the routing alone, it
    // leaves them, and a channel keeps the width its lines were patched for.
    const bool routingRecalled =
        snapshot->m_bHoldsRouting && !m_State.m_RecallSafe.m_bRouting && !source.m_Scope.m_bRouting;
    // Both loops below use this one test, so a control held by the recall-safe list or by the
    // scene's own scope is neither written nor taken out.
    const auto recalls = [&](const ZCSimControlStore::ZTKey& key) {
        return IsMixControl(key) && !m_State.m_RecallSafe.Holds(key) && !source.m_Scope.Holds(key) &&
               (routingRecalled || !ZCSimRouting::IsRoutingKey(key));
    };
    for (const auto& [key, target] : snapshot->m_Controls)
    {
        if (!recalls(key))
            continue;
        // Points into the store, so the old value has to be saved for undo before Put overwrites
        // it. A control with no entry is remembered as absent, so that undo removes it again.
        const ZCSimControlStore::ZSEntry* now = controls.Find(key);
        if (now != nullptr && *now == target)
            continue;
        // The snapshot's keys come in order, each once.
        if (now != nullptr)
            undo.m_Controls.emplace_hint(undo.m_Controls.end(), key, *now);
        else
            undo.m_Absent.emplace_hint(undo.m_Absent.end(), key);
        controls.Put(key, target);
        effects.m_Controls.push_back(key);
    }
    // A scene stored before a large session was opened takes each of its controls away: at once,
    // in the store's order.
    std::vector<ZCSimControlStore::ZTKey> untouched;
    // The keys are only gathered here and erased after the loop, as erasing inside it would
    // disturb the map being walked. Their values go to the undo entry while they still exist.
    for (const auto& kv : controls.All())
        if (snapshot->m_Controls.count(kv.first) == 0 && recalls(kv.first))
        {
            untouched.push_back(kv.first);
            undo.m_Controls.emplace_hint(undo.m_Controls.end(), kv);
        }
    controls.Erase(untouched);
    effects.m_Controls.insert(effects.m_Controls.end(), untouched.begin(), untouched.end());
    if (routingRecalled)
    {
        // A reference to the live list, so it is copied into the undo entry before Replace changes
        // it. The comparison goes by position: the same assignments in another order count as a
        // change.
        const std::vector<ZSDeviceChannelAssignmentPair>& now = routing.All();
        const bool same =
            now.size() == snapshot->m_Routing.size() &&
            std::equal(now.begin(), now.end(), snapshot->m_Routing.begin(),
                       [](const ZSDeviceChannelAssignmentPair& a, const ZSDeviceChannelAssignmentPair& b) {
                           return ZCSimAssignments::SameAssignment(a, b);
                       });
        if (!same)
        {
            undo.m_bRouting = true;
            undo.m_Routing = now;
            routing.Replace(snapshot->m_Routing);
            effects.m_bRouting = true;
        }
    }
    m_State.m_Recalled = scene;
    m_bDirty = false;
    effects.m_Params.insert({eMixerParamType_SceneRecalledIndex, eMixerParamType_SceneDirty});
    effects.m_bPersist = true;
    return 0;
}

// Recalls the neighbour of the scene last recalled; steps other than 1 and -1 are refused.
int ZCSimScenes::RecallStep(int step, ZCSimControlStore& controls, ZCSimAssignments& routing,
                            ZSSimSceneEffects& effects)
{
    if (Count() == 0 || (step != 1 && step != -1))
        return kOutOfRange;
    // Held to the list's ends: with five scenes and index 4 recalled, a step of 1 recalls 4 again.
    // With none recalled (-1), either step leads to scene 0.
    const int target = std::max(0, std::min(Count() - 1, m_State.m_Recalled + step));
    return Recall(target, controls, routing, effects);
}

// Takes back the newest step. The state it replaces is not kept, so an undo cannot itself be
// undone.
int ZCSimScenes::Undo(ZCSimControlStore& controls, ZCSimAssignments& routing, ZSSimSceneEffects& effects)
{
    if (m_Undo.empty())
        return kNothingToUndo;
    ZSUndoEntry entry = std::move(m_Undo.back());
    m_Undo.pop_back();
    // Compared before the next line replaces the present scenes, after which the old count is
    // lost.
    const bool countChanged = entry.m_State.m_Scenes.size() != m_State.m_Scenes.size();
    // The entry holds the whole scene state, so names, notes, scopes and hot slots also return to
    // what they were at that step.
    m_State = std::move(entry.m_State);
    m_bDirty = entry.m_bDirty;
    // Only Recall records controls and routing; undoing a store, a paste or a move leaves the live
    // console as it is.
    for (const auto& kv : entry.m_Controls)
    {
        controls.Put(kv.first, kv.second);
        effects.m_Controls.push_back(kv.first);
    }
    // These had no entry before the recall, so they are removed rather than given a value.
    for (const ZCSimControlStore::ZTKey& key : entry.m_Absent)
    {
        controls.Erase(key);
        effects.m_Controls.push_back(key);
    }
    if (entry.m_bRouting)
    {
        routing.Replace(entry.m_Routing);
        effects.m_bRouting = true;
    }
    effects.m_Params.insert({eMixerParamType_ScenesList, eMixerParamType_SceneRecalledIndex, eMixerParamType_SceneHot,
                             eMixerParamType_SceneOpUndoNum, eMixerParamType_SceneDirty});
    if (countChanged)
        effects.m_Params.insert(eMixerParamType_SceneCount);
    effects.m_bPersist = true;
    return 0;
}

// Element i of the order is the old index of the scene that comes to stand at i. An index left out
// deletes its scene, and one given twice duplicates it. The copies list must be as long as the
// order and marks the duplicates. For the order 2, 0, 1 a recalled index of 0 becomes 1. It pushes
// no undo step, so callers do that first.
void ZCSimScenes::Reorder(const std::vector<int>& order, const std::vector<bool>& copies, ZSSimSceneEffects& effects)
{
    std::vector<ZSSimScene> scenes;
    std::vector<int> newIndexOf(m_State.m_Scenes.size(), -1);
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        // Copied, not moved, as the same old index may come again. A duplicate shares its
        // original's snapshot slot.
        scenes.push_back(m_State.m_Scenes[static_cast<std::size_t>(order[i])]);
        // The recalled index and the hot slots stay with the original, wherever its duplicates are
        // put.
        if (!copies[i])
            newIndexOf[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    }
    // An index of -1 stays -1, and one whose scene was deleted becomes -1.
    auto follow = [&newIndexOf](int32_t index) {
        return index >= 0 && static_cast<std::size_t>(index) < newIndexOf.size()
                   ? newIndexOf[static_cast<std::size_t>(index)]
                   : -1;
    };
    m_State.m_Scenes = std::move(scenes);
    m_State.m_Recalled = follow(m_State.m_Recalled);
    for (int32_t& slot : m_State.m_Hot)
        slot = follow(slot);
    effects.m_Params.insert({eMixerParamType_ScenesList, eMixerParamType_SceneHot});
    effects.m_bPersist = true;
}

// Puts copies in front of the scene at the position, or at the end for -1 or the count. With four
// scenes, pasting 0 and 2 at position 1 gives the order 0, 0, 2, 1, 2, 3, its second and third
// elements marked as copies.
int ZCSimScenes::Paste(const std::vector<int>& scenes, int position, ZSSimSceneEffects& effects)
{
    if (!scenes.empty() && Count() + static_cast<int>(scenes.size()) > kMaxScenes)
    {
        const std::string what = scenes.size() == 1 ? std::string("The copied scene was")
                                                    : "The " + std::to_string(scenes.size()) + " copied scenes were";
        effects.m_Refusal = what + " not pasted: the console holds at most " + std::to_string(kMaxScenes) +
                            " scenes and holds " + std::to_string(Count()) + ". Delete scenes to make room.";
        return kOutOfRange;
    }
    if (scenes.empty() || position < -1 || position > Count())
        return kOutOfRange;
    // The whole list is checked before PushUndo, so one bad index refuses the paste with nothing
    // changed.
    for (int s : scenes)
        if (!IsValid(s))
            return kOutOfRange;
    PushUndo(effects);
    const int at = position < 0 ? Count() : position;
    std::vector<int> order;
    std::vector<bool> copies;
    for (int i = 0; i < Count(); ++i)
    {
        if (i == at)
            for (int s : scenes)
            {
                order.push_back(s);
                copies.push_back(true);
            }
        order.push_back(i);
        copies.push_back(false);
    }
    // The loop above ends before the count, so a paste at the end is made here.
    if (at == Count())
        for (int s : scenes)
        {
            order.push_back(s);
            copies.push_back(true);
        }
    Reorder(order, copies, effects);
    effects.m_Params.insert({eMixerParamType_SceneCount, eMixerParamType_SceneRecalledIndex, eMixerParamType_SceneHot});
    return 0;
}

// Removes the listed scenes in one undo step. If the recalled scene is among them, no scene counts
// as recalled afterwards.
int ZCSimScenes::Delete(const std::vector<int>& scenes, ZSSimSceneEffects& effects)
{
    if (scenes.empty())
        return kOutOfRange;
    // A set, so an index given twice is removed once.
    std::set<int> gone;
    for (int s : scenes)
    {
        if (!IsValid(s))
            return kOutOfRange;
        gone.insert(s);
    }
    PushUndo(effects);
    std::vector<int> order;
    for (int i = 0; i < Count(); ++i)
        if (gone.count(i) == 0)
            order.push_back(i);
    Reorder(order, std::vector<bool>(order.size(), false), effects);
    effects.m_Params.insert({eMixerParamType_SceneCount, eMixerParamType_SceneRecalledIndex, eMixerParamType_SceneHot});
    return 0;
}

// The target is a gap in the old order, from 0 to the count. With five scenes, moving 1 and 3 to
// target 4 gives 0, 2, 1, 3, 4.
int ZCSimScenes::Move(const std::vector<int>& rows, int target, ZSSimSceneEffects& effects)
{
    if (rows.empty() || target < 0 || target > Count())
        return kOutOfRange;
    // The set sorts the rows, so they keep their order in the list however the caller gave them,
    // and a repeated row moves once.
    std::set<int> moving;
    for (int r : rows)
    {
        if (!IsValid(r))
            return kOutOfRange;
        moving.insert(r);
    }
    PushUndo(effects);
    std::vector<int> order;
    // Runs one past the last scene so that a target at the end is met; the second test keeps that
    // extra round from adding a scene.
    for (int i = 0; i <= Count(); ++i)
    {
        if (i == target)
            order.insert(order.end(), moving.begin(), moving.end());
        if (i < Count() && moving.count(i) == 0)
            order.push_back(i);
    }
    Reorder(order, std::vector<bool>(order.size(), false), effects);
    effects.m_Params.insert({eMixerParamType_SceneRecalledIndex, eMixerParamType_SceneHot});
    return 0;
}

// Brings one track's part of each listed scene up to the console's present values; a section of -1
// takes the whole track with its routing. The rest of each snapshot stays as stored.
int ZCSimScenes::UpdateSnapshots(const std::vector<int>& scenes, int32_t trackType, int32_t trackIndex, int32_t section,
                                 const ZCSimControlStore& controls, const ZCSimAssignments& routing,
                                 ZSSimSceneEffects& effects)
{
    for (int s : scenes)
        if (!IsValid(s))
            return kOutOfRange;
    auto belongs = [&](const ZCSimControlStore::ZTKey& key) {
        return key[0] == trackType && key[1] == trackIndex && (section == -1 || key[2] == section);
    };
    const tqMixerNS::ZSTrackID track(trackType, trackIndex);
    // An assignment belongs to the track when the track stands at either end of it.
    const auto patched = [&track](const ZSDeviceChannelAssignmentPair& a) {
        return a.source.track == track || a.destination.track == track;
    };
    // Every snapshot is read before any changes: a damaged one refuses the whole update.
    std::vector<std::shared_ptr<ZSSimSnapshotSlot>> updated;
    for (int s : scenes)
    {
        const std::shared_ptr<const ZSSimSnapshot> old = SnapshotOf(s, effects);
        if (!old)
            return kDamaged;
        // A copy, because the stored values are const and may be shared with undo entries and
        // pasted scenes.
        ZSSimSnapshot snapshot = *old;
        // The track's old controls go first, so one the console no longer holds also leaves the
        // scene.
        for (auto it = snapshot.m_Controls.begin(); it != snapshot.m_Controls.end();)
            it = belongs(it->first) ? snapshot.m_Controls.erase(it) : std::next(it);
        for (const auto& kv : controls.All())
            if (belongs(kv.first))
                snapshot.m_Controls[kv.first] = kv.second;
        // Assignments are tied to a track and not to a section, so an update of one section leaves
        // them. A snapshot that holds no routing is not given any.
        if (section == -1 && snapshot.m_bHoldsRouting)
        {
            std::vector<ZSDeviceChannelAssignmentPair>& held = snapshot.m_Routing;
            held.erase(std::remove_if(held.begin(), held.end(), patched), held.end());
            std::copy_if(routing.All().begin(), routing.All().end(), std::back_inserter(held), patched);
        }
        // When both limits are passed, the message speaks of the controls.
        const bool controlsOver = snapshot.m_Controls.size() > kMaxSnapshotControls;
        if (controlsOver || snapshot.m_Routing.size() > kMaxSnapshotRouting)
        {
            effects.m_Refusal = "The scenes were not updated: scene " + std::to_string(s + 1) + " would hold " +
                                (controlsOver ? std::to_string(snapshot.m_Controls.size()) + " controls"
                                              : std::to_string(snapshot.m_Routing.size()) + " routing entries") +
                                ", more than the " +
                                std::to_string(controlsOver ? kMaxSnapshotControls : kMaxSnapshotRouting) +
                                " a scene may hold.";
            return kOutOfRange;
        }
        // The new slots wait here until every scene has passed; a refusal at a later scene then
        // leaves all the scenes with their old snapshots.
        updated.push_back(ZSSimSnapshotSlot::Make(std::move(snapshot)));
        // Its file holds it: an update of every scene of a show holds one old snapshot at a time.
        ZSSimSnapshotSlot* slot = m_State.m_Scenes[static_cast<std::size_t>(s)].m_pSnapshot.get();
        if (slot != nullptr && slot->m_bOnDisk)
            slot->m_pData.reset();
    }
    // The undo entry keeps the old slots; values let go above are read again from their files if
    // an undo brings them back.
    PushUndo(effects);
    for (std::size_t i = 0; i < scenes.size(); ++i)
        m_State.m_Scenes[static_cast<std::size_t>(scenes[i])].m_pSnapshot = updated[i];
    effects.m_Params.insert(eMixerParamType_ScenesList);
    effects.m_bPersist = true;
    return 0;
}

// Pushes no undo step. The name is stored as given, an empty or repeated one included.
int ZCSimScenes::SetName(int scene, const std::string& name, ZSSimSceneEffects& effects)
{
    if (!IsValid(scene))
        return kOutOfRange;
    m_State.m_Scenes[static_cast<std::size_t>(scene)].m_Name = name;
    effects.m_Params.insert({eMixerParamType_SceneName, eMixerParamType_ScenesList});
    effects.m_bPersist = true;
    return 0;
}

int ZCSimScenes::SetNote(int scene, const std::string& note, ZSSimSceneEffects& effects)
{
    if (!IsValid(scene))
        return kOutOfRange;
    m_State.m_Scenes[static_cast<std::size_t>(scene)].m_Note = note;
    effects.m_bPersist = true;  // kept across restarts like the name, though nothing is notified
    return 0;
}

// The id is stored as it comes, with no check that another scene has the same one.
int ZCSimScenes::SetRemoteID(int scene, int32_t remoteId, ZSSimSceneEffects& effects)
{
    if (!IsValid(scene))
        return kOutOfRange;
    m_State.m_Scenes[static_cast<std::size_t>(scene)].m_RemoteID = remoteId;
    effects.m_Params.insert({eMixerParamType_SceneRID, eMixerParamType_ScenesList});
    effects.m_bPersist = true;
    return 0;
}

// Replaces all hot slots at once, after each has been checked; -1 is an empty slot, and one scene
// may sit in several.
int ZCSimScenes::SetHot(const std::array<int32_t, ZSSimSceneState::kNumHotSlots>& hot, ZSSimSceneEffects& effects)
{
    for (int32_t slot : hot)
        if (slot != -1 && !IsValid(slot))
            return kOutOfRange;
    m_State.m_Hot = hot;
    effects.m_Params.insert(eMixerParamType_SceneHot);
    effects.m_bPersist = true;
    return 0;
}

// Index -1 means the console-wide recall-safe scope, which Recall applies to every scene besides
// the scene's own. Any other index outside the list gives null.
const ZSSimSceneScope* ZCSimScenes::ScopeOf(int scene) const
{
    if (scene == -1)
        return &m_State.m_RecallSafe;
    return IsValid(scene) ? &m_State.m_Scenes[static_cast<std::size_t>(scene)].m_Scope : nullptr;
}

// The cast is allowed because this method is not const, so the object it reaches into can be
// changed. Both forms thus share one rule for the index.
ZSSimSceneScope* ZCSimScenes::MutableScopeOf(int scene)
{
    return const_cast<ZSSimSceneScope*>(ScopeOf(scene));
}

// Adds or removes entries as exact keys. A -1 is not a wildcard here: removing one control's key
// leaves a broader entry that also holds it. Adding an entry already present, or removing one that
// is not, does nothing.
int ZCSimScenes::WriteScopeCids(int scene, const std::vector<ZCSimControlStore::ZTKey>& cids, bool remove,
                                ZSSimSceneEffects& effects)
{
    ZSSimSceneScope* scope = MutableScopeOf(scene);
    if (scope == nullptr || cids.size() > kMaxScopeEntries)
        return kOutOfRange;
    // Edited as a copy, so a list that grows too long leaves the scope as it was.
    std::vector<ZCSimControlStore::ZTKey> list = scope->m_Cids;
    for (const ZCSimControlStore::ZTKey& id : cids)
    {
        auto at = std::find(list.begin(), list.end(), id);
        if (remove && at != list.end())
            list.erase(at);
        else if (!remove && at == list.end())
            list.push_back(id);
    }
    // Checked again because the request may fit by itself and still overfill the list together
    // with the entries already there.
    if (list.size() > kMaxScopeEntries)
        return kOutOfRange;
    // The console is told either way; the file is written only for a change (the program sends
    // its scopes again at every start).
    effects.m_bPersist = list != scope->m_Cids;
    scope->m_Cids = std::move(list);
    effects.m_Params.insert(scene == -1 ? eMixerParamType_RecallSafeControlIDs : eMixerParamType_SceneScopeCIDs);
    return 0;
}

// Unlike the control and parameter scopes, this replaces the whole list instead of merging into
// it. Recall looks only at the flag, which keeps the routing as a whole out of the recall.
int ZCSimScenes::WriteScopeRouting(int scene, bool remove, const std::vector<tqMixerNS::ZSScopeRoutingEntry>& entries,
                                   ZSSimSceneEffects& effects)
{
    ZSSimSceneScope* scope = MutableScopeOf(scene);
    if (scope == nullptr || entries.size() > kMaxScopeEntries)
        return kOutOfRange;
    // A removal clears the list whatever entries the caller passed.
    std::vector<tqMixerNS::ZSScopeRoutingEntry> written =
        remove ? std::vector<tqMixerNS::ZSScopeRoutingEntry>() : entries;
    // Packed records without padding: equal bytes are equal entries.
    const bool same = scope->m_bRouting == !remove && written.size() == scope->m_RoutingEntries.size() &&
                      (written.empty() || std::memcmp(written.data(), scope->m_RoutingEntries.data(),
                                                      written.size() * sizeof(written[0])) == 0);
    scope->m_bRouting = !remove;
    scope->m_RoutingEntries = std::move(written);
    effects.m_Params.insert(scene == -1 ? eMixerParamType_RecallSafeRoutings : eMixerParamType_SceneScopeAsgs);
    effects.m_bPersist = !same;
    return 0;
}

// The bool of each pair says whether to remove, so one call can do both, in the order given: (5,
// false) then (5, true) ends without 5.
int ZCSimScenes::WriteScopePars(int scene, const std::vector<std::pair<int32_t, bool>>& pars,
                                ZSSimSceneEffects& effects)
{
    ZSSimSceneScope* scope = MutableScopeOf(scene);
    if (scope == nullptr || pars.size() > kMaxScopeEntries)
        return kOutOfRange;
    std::vector<int32_t> list = scope->m_Pars;
    for (const auto& p : pars)
    {
        auto at = std::find(list.begin(), list.end(), p.first);
        if (p.second && at != list.end())
            list.erase(at);
        else if (!p.second && at == list.end())
            list.push_back(p.first);
    }
    if (list.size() > kMaxScopeEntries)
        return kOutOfRange;
    // Compared before the move below empties the list; a repeated request is notified but asks for
    // no save.
    effects.m_bPersist = list != scope->m_Pars;
    scope->m_Pars = std::move(list);
    effects.m_Params.insert(scene == -1 ? eMixerParamType_RecallSafeMixerParams : eMixerParamType_SceneScopePars);
    return 0;
}
