// The simulated console's scene model (see zcsimscenes.h).
#include "zcsimscenes.h"

#include <algorithm>
#include <cstring>

#include "zemixerparamtype.h"

using namespace tqMixerNS;

namespace {

bool SceneFieldMatches(int32_t entry, int32_t field)
{
    return entry == -1 || entry == field;
}

}  // namespace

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

void ZCSimScenes::Reset(const ZSSimSceneState& state)
{
    m_State = state;
    m_bDirty = false;
    m_Undo.clear();
}

void ZCSimScenes::OnControlChanged(ZSSimSceneEffects& effects)
{
    if (m_bDirty)
        return;
    m_bDirty = true;
    effects.m_Params.insert(eMixerParamType_SceneDirty);
}

void ZCSimScenes::ClearDirty(ZSSimSceneEffects& effects)
{
    m_bDirty = false;
    effects.m_Params.insert(eMixerParamType_SceneDirty);
}

ZCSimScenes::ZSUndoEntry& ZCSimScenes::PushUndo(ZSSimSceneEffects& effects)
{
    ZSUndoEntry entry;
    entry.m_State = m_State;
    entry.m_bDirty = m_bDirty;
    m_Undo.push_back(std::move(entry));
    if (m_Undo.size() > kUndoDepth)
        m_Undo.pop_front();
    effects.m_Params.insert(eMixerParamType_SceneOpUndoNum);
    return m_Undo.back();
}

ZSSimScene ZCSimScenes::Snapshot(ZSSimScene scene, const ZCSimControlStore& controls,
                                 const ZCSimAssignments& routing) const
{
    scene.m_Snapshot.m_Controls.clear();
    for (const auto& kv : controls.All())
        if (IsMixControl(kv.first))
            scene.m_Snapshot.m_Controls.insert(kv);
    scene.m_Snapshot.m_Routing = routing.All();
    scene.m_Snapshot.m_bHoldsRouting = true;
    return scene;
}

int ZCSimScenes::Store(int scene, const ZCSimControlStore& controls, const ZCSimAssignments& routing,
                       ZSSimSceneEffects& effects)
{
    if (!IsValid(scene))
        return kOutOfRange;
    PushUndo(effects);
    ZSSimScene& target = m_State.m_Scenes[static_cast<std::size_t>(scene)];
    target = Snapshot(std::move(target), controls, routing);
    m_State.m_Recalled = scene;
    m_bDirty = false;
    effects.m_Params.insert(
        {eMixerParamType_ScenesList, eMixerParamType_SceneRecalledIndex, eMixerParamType_SceneDirty});
    effects.m_bPersist = true;
    return 0;
}

int ZCSimScenes::New(int position, const std::string& name, const ZCSimControlStore& controls,
                     const ZCSimAssignments& routing, ZSSimSceneEffects& effects)
{
    if (Count() >= kMaxScenes || position < -1 || position >= Count() + 1)
        return kOutOfRange;
    const int at = position < 0 ? 0 : std::min(position + 1, Count());
    std::vector<int> order;
    for (int i = 0; i < Count(); ++i)
        order.push_back(i);
    PushUndo(effects);
    ZSSimScene scene;
    scene.m_Name = name.empty() ? "Scene " + std::to_string(Count() + 1) : name;
    order.insert(order.begin() + at, -1);
    std::vector<bool> copies(order.size(), false);
    ZSSimScene made = Snapshot(std::move(scene), controls, routing);
    m_State.m_Scenes.push_back(std::move(made));  // the new scene is the last old index
    order[static_cast<std::size_t>(at)] = Count() - 1;
    Reorder(order, copies, effects);
    m_State.m_Recalled = at;
    m_bDirty = false;
    effects.m_Params.insert(
        {eMixerParamType_ScenesList, eMixerParamType_SceneRecalledIndex, eMixerParamType_SceneCount});
    return 0;
}

int ZCSimScenes::Recall(int scene, ZCSimControlStore& controls, ZCSimAssignments& routing, ZSSimSceneEffects& effects)
{
    if (!IsValid(scene))
        return kOutOfRange;
    const ZSSimScene& source = m_State.m_Scenes[static_cast<std::size_t>(scene)];
    ZSUndoEntry& undo = PushUndo(effects);
    // The snapshot is the whole console: a control it lacks was at its untouched value when the
    // scene was stored, so a control written since goes back to that value (out of the store), and
    // the console ends up holding exactly what the scene holds, whatever was recalled before.
    const auto recalls = [&](const ZCSimControlStore::ZTKey& key) {
        return IsMixControl(key) && !m_State.m_RecallSafe.Holds(key) && !source.m_Scope.Holds(key);
    };
    for (const auto& [key, target] : source.m_Snapshot.m_Controls)
    {
        if (!recalls(key))
            continue;
        const ZCSimControlStore::ZSEntry* now = controls.Find(key);
        if (now != nullptr && *now == target)
            continue;
        if (now != nullptr)
            undo.m_Controls[key] = *now;
        else
            undo.m_Absent.insert(key);
        controls.Put(key, target);
        effects.m_Controls.push_back(key);
    }
    std::vector<ZCSimControlStore::ZTKey> untouched;
    for (const auto& kv : controls.All())
        if (source.m_Snapshot.m_Controls.count(kv.first) == 0 && recalls(kv.first))
            untouched.push_back(kv.first);
    for (const ZCSimControlStore::ZTKey& key : untouched)
    {
        undo.m_Controls[key] = *controls.Find(key);
        controls.Erase(key);
        effects.m_Controls.push_back(key);
    }
    if (source.m_Snapshot.m_bHoldsRouting && !m_State.m_RecallSafe.m_bRouting && !source.m_Scope.m_bRouting)
    {
        const std::vector<ZSDeviceChannelAssignmentPair>& now = routing.All();
        const bool same =
            now.size() == source.m_Snapshot.m_Routing.size() &&
            std::equal(now.begin(), now.end(), source.m_Snapshot.m_Routing.begin(),
                       [](const ZSDeviceChannelAssignmentPair& a, const ZSDeviceChannelAssignmentPair& b) {
                           return ZCSimAssignments::SameAssignment(a, b);
                       });
        if (!same)
        {
            undo.m_bRouting = true;
            undo.m_Routing = now;
            routing.Replace(source.m_Snapshot.m_Routing);
            effects.m_bRouting = true;
        }
    }
    m_State.m_Recalled = scene;
    m_bDirty = false;
    effects.m_Params.insert({eMixerParamType_SceneRecalledIndex, eMixerParamType_SceneDirty});
    effects.m_bPersist = true;
    return 0;
}

int ZCSimScenes::RecallStep(int step, ZCSimControlStore& controls, ZCSimAssignments& routing,
                            ZSSimSceneEffects& effects)
{
    if (Count() == 0 || (step != 1 && step != -1))
        return kOutOfRange;
    const int target = std::max(0, std::min(Count() - 1, m_State.m_Recalled + step));
    return Recall(target, controls, routing, effects);
}

int ZCSimScenes::Undo(ZCSimControlStore& controls, ZCSimAssignments& routing, ZSSimSceneEffects& effects)
{
    if (m_Undo.empty())
        return kNothingToUndo;
    ZSUndoEntry entry = std::move(m_Undo.back());
    m_Undo.pop_back();
    const bool countChanged = entry.m_State.m_Scenes.size() != m_State.m_Scenes.size();
    m_State = std::move(entry.m_State);
    m_bDirty = entry.m_bDirty;
    for (const auto& kv : entry.m_Controls)
    {
        controls.Put(kv.first, kv.second);
        effects.m_Controls.push_back(kv.first);
    }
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

void ZCSimScenes::Reorder(const std::vector<int>& order, const std::vector<bool>& copies, ZSSimSceneEffects& effects)
{
    std::vector<ZSSimScene> scenes;
    std::vector<int> newIndexOf(m_State.m_Scenes.size(), -1);
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        scenes.push_back(m_State.m_Scenes[static_cast<std::size_t>(order[i])]);
        if (!copies[i])
            newIndexOf[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
    }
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

int ZCSimScenes::Paste(const std::vector<int>& scenes, int position, ZSSimSceneEffects& effects)
{
    if (scenes.empty() || Count() + static_cast<int>(scenes.size()) > kMaxScenes || position < -1 || position > Count())
        return kOutOfRange;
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

int ZCSimScenes::Delete(const std::vector<int>& scenes, ZSSimSceneEffects& effects)
{
    if (scenes.empty())
        return kOutOfRange;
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

int ZCSimScenes::Move(const std::vector<int>& rows, int target, ZSSimSceneEffects& effects)
{
    if (rows.empty() || target < 0 || target > Count())
        return kOutOfRange;
    std::set<int> moving;
    for (int r : rows)
    {
        if (!IsValid(r))
            return kOutOfRange;
        moving.insert(r);
    }
    PushUndo(effects);
    std::vector<int> order;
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

int ZCSimScenes::UpdateSnapshots(const std::vector<int>& scenes, int32_t trackType, int32_t trackIndex, int32_t section,
                                 const ZCSimControlStore& controls, ZSSimSceneEffects& effects)
{
    for (int s : scenes)
        if (!IsValid(s))
            return kOutOfRange;
    auto belongs = [&](const ZCSimControlStore::ZTKey& key) {
        return key[0] == trackType && key[1] == trackIndex && (section == -1 || key[2] == section);
    };
    PushUndo(effects);
    for (int s : scenes)
    {
        auto& snapshot = m_State.m_Scenes[static_cast<std::size_t>(s)].m_Snapshot.m_Controls;
        for (auto it = snapshot.begin(); it != snapshot.end();)
            it = belongs(it->first) ? snapshot.erase(it) : std::next(it);
        for (const auto& kv : controls.All())
            if (belongs(kv.first))
                snapshot[kv.first] = kv.second;
    }
    effects.m_Params.insert(eMixerParamType_ScenesList);
    effects.m_bPersist = true;
    return 0;
}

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

int ZCSimScenes::SetRemoteID(int scene, int32_t remoteId, ZSSimSceneEffects& effects)
{
    if (!IsValid(scene))
        return kOutOfRange;
    m_State.m_Scenes[static_cast<std::size_t>(scene)].m_RemoteID = remoteId;
    effects.m_Params.insert({eMixerParamType_SceneRID, eMixerParamType_ScenesList});
    effects.m_bPersist = true;
    return 0;
}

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

const ZSSimSceneScope* ZCSimScenes::ScopeOf(int scene) const
{
    if (scene == -1)
        return &m_State.m_RecallSafe;
    return IsValid(scene) ? &m_State.m_Scenes[static_cast<std::size_t>(scene)].m_Scope : nullptr;
}

ZSSimSceneScope* ZCSimScenes::MutableScopeOf(int scene)
{
    return const_cast<ZSSimSceneScope*>(ScopeOf(scene));
}

int ZCSimScenes::WriteScopeCids(int scene, const std::vector<ZCSimControlStore::ZTKey>& cids, bool remove,
                                ZSSimSceneEffects& effects)
{
    ZSSimSceneScope* scope = MutableScopeOf(scene);
    if (scope == nullptr || cids.size() > kMaxScopeEntries)
        return kOutOfRange;
    std::vector<ZCSimControlStore::ZTKey> list = scope->m_Cids;
    for (const ZCSimControlStore::ZTKey& id : cids)
    {
        auto at = std::find(list.begin(), list.end(), id);
        if (remove && at != list.end())
            list.erase(at);
        else if (!remove && at == list.end())
            list.push_back(id);
    }
    if (list.size() > kMaxScopeEntries)
        return kOutOfRange;
    // The console is told either way; the file is written only for a change (the program sends
    // its scopes again at every start).
    effects.m_bPersist = list != scope->m_Cids;
    scope->m_Cids = std::move(list);
    effects.m_Params.insert(scene == -1 ? eMixerParamType_RecallSafeControlIDs : eMixerParamType_SceneScopeCIDs);
    return 0;
}

int ZCSimScenes::WriteScopeRouting(int scene, bool remove, const std::vector<tqMixerNS::ZSScopeRoutingEntry>& entries,
                                   ZSSimSceneEffects& effects)
{
    ZSSimSceneScope* scope = MutableScopeOf(scene);
    if (scope == nullptr || entries.size() > kMaxScopeEntries)
        return kOutOfRange;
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
    effects.m_bPersist = list != scope->m_Pars;
    scope->m_Pars = std::move(list);
    effects.m_Params.insert(scene == -1 ? eMixerParamType_RecallSafeMixerParams : eMixerParamType_SceneScopePars);
    return 0;
}
