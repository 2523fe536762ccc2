// The console's scenes road: the scene parameters, the scene commands, what each change notifies,
// and the state file that keeps the scenes between runs.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "utils/zlog.h"
#include "zcsimconsole.h"
#include "zcsimkepttext.h"
#include "zcsimscenesfile.h"
#include "zcsimstatefile.h"
#include "zctx_app_interface.h"
#include "zemixerparamtype.h"
#include "zsmixercommandscenes.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamscope.h"

using namespace tqMixerNS;

namespace {

constexpr int kNotSettable = -25;
constexpr int kBadArgument = -1017;

ZCSimControlStore::ZTKey KeyOf(const ZSControlID& id)
{
    return {id.m_TrackType, id.m_TrackIndex, id.m_Section, id.m_Element, id.m_SubElement, id.m_Param};
}

ZSControlID IdOf(const ZCSimControlStore::ZTKey& key)
{
    ZSControlID id;
    id.m_TrackType = key[0];
    id.m_TrackIndex = key[1];
    id.m_Section = key[2];
    id.m_Element = key[3];
    id.m_SubElement = key[4];
    id.m_Param = key[5];
    return id;
}

std::vector<int> EntriesOf(const ZSMixerCommandScenesOperation& list)
{
    std::vector<int> scenes;
    for (int32_t i = 0; i < list.GetNumEntries(); ++i)
        scenes.push_back(list.m_Entries[i].m_SceneIndex);
    return scenes;
}

}  // namespace

bool ZCSimConsole::IsSceneParam(int type)
{
    return (type >= eMixerParamType_ScenesList && type <= eMixerParamType_SceneRID) ||
           (type >= eMixerParamType_RecallSafeControlIDs && type <= eMixerParamType_RecallSafeMixerParams);
}

bool ZCSimConsole::IsSceneCommand(int type)
{
    switch (type)
    {
    case eMixerCommandType_StoreScene:
    case eMixerCommandType_SceneNew:
    case eMixerCommandType_RecallScene:
    case eMixerCommandType_SceneUndo:
    case eMixerCommandType_PasteScenes:
    case eMixerCommandType_DeleteScenes:
    case eMixerCommandType_UpdatePluginStateToScenes:
    case eMixerCommandType_UpdateTrackStateToScenes:
    case eMixerCommandType_SceneMove:
        return true;
    default:
        return false;
    }
}

void ZCSimConsole::SeedScenes(const ZSSimFixture& fixture)
{
    KeepUnsavedNote(m_SceneWriter.Stop());  // what the last run saved is on disk before it is read
    m_SceneWriter.SetTellUnwritten(
        [this](const std::string& what, const std::string& error) { TellUnwritten(what, error); });
    m_SceneStateFile.clear();
    m_bSceneCleanUp = true;
    m_Scenes.Reset(fixture.m_Scenes);
    // Read when a recall first needs it, under the engine lock, from the state file of the run.
    m_Scenes.SetSnapshotReader([this](const std::string& id, ZSSimSnapshot& snapshot, std::string& why) {
        if (m_SceneStateFile.empty())
        {
            why = "the console keeps no scene files";
            return ZCSimScenes::kDamaged;
        }
        const std::string path = ZCSimScenesFile::SnapshotPath(m_SceneStateFile, id);
        const int read = ZCSimScenesFile::ReadSnapshot(path, snapshot, why);
        if (read == ZCSimScenes::kDamaged)
        {
            // Kept under a name of its own, as a damaged state file is: no write removes it.
            std::string asideError;
            const std::string aside = SimState_KeepAside(path, asideError);
            why += aside.empty() ? " (the file stays where it is: " + asideError + ")"
                                 : " (the file was kept as " + aside + ")";
        }
        return read;
    });
}

void ZCSimConsole::AdoptScenes(int read, ZSSimSceneState&& state, const std::vector<std::string>& errors)
{
    m_SceneStateFile = m_Fixture.m_SceneStateFile;
    if (m_SceneStateFile.empty())
        return;
    if (read == 0)
    {
        m_Scenes.Reset(std::move(state));
        return;
    }
    if (read == -1002)
        return;
    // A damaged state file loses the last run's scenes, never the fixture's, and is kept aside
    // before the first store could write over it.
    for (const std::string& line : errors)
        ZLOG(6, "simulated console scene state ignored: " << line.c_str());
    std::string why = errors.empty() ? std::string("it is damaged") : errors.front();
    if (errors.size() > 1)
        why += " (and " + std::to_string(errors.size() - 1) + " more errors)";
    std::string asideError;
    const std::string aside = SimState_KeepAside(m_SceneStateFile, asideError);
    // Its snapshots go with it, so that nothing the next write removes is one it names; the user
    // is told where, as a list put back needs its folder beside it.
    const std::string snapshots = ZCSimScenesFile::SnapshotFolder(m_SceneStateFile);
    std::string keptSnapshots;
    if (!aside.empty())
    {
        if (std::rename(snapshots.c_str(), ZCSimScenesFile::SnapshotFolder(aside).c_str()) == 0)
            keptSnapshots = "\nIts snapshots were kept with it in " + ZCSimScenesFile::SnapshotFolder(aside) + ".";
        else if (errno != ENOENT)
        {
            ZLOG(6, "simulated console: the snapshots of a damaged scene state stay in " << snapshots.c_str() << ": "
                                                                                         << std::strerror(errno));
            m_bSceneCleanUp = false;  // the new scenes are written beside them, and none of them is removed
        }
    }
    TellUser(SimState_DamagedNotice("scene state", m_SceneStateFile, why, aside, asideError) + keptSnapshots +
             "\nThe console starts with the scenes of its fixture.");
    if (aside.empty())
        m_SceneStateFile.clear();  // left where it is: this run keeps its scenes in memory only
}

bool ZCSimConsole::IsSceneLocked()
{
    const ZSMixerParam* stored = m_Params.Find(eMixerParamType_MixerSettingLockOptions, "");
    if (stored == nullptr)
        return false;
    const auto& lock = static_cast<const ZSMixerParamLockOptions&>(*stored);
    return lock.m_IsLocked != 0 && lock.m_MoreLockOptions[0] != 0;
}

int ZCSimConsole::GetSceneParam(ZSMixerParam* record)
{
    const ZSSimSceneState& state = m_Scenes.State();
    const int scene = record->m_Value;
    const bool valid = m_Scenes.IsValid(scene);
    switch (record->m_Type)
    {
    case eMixerParamType_ScenesList:
    {
        auto& list = static_cast<ZSMixerParamScenesList&>(*record);
        list.m_Count = static_cast<uint32_t>(state.m_Scenes.size());
        for (std::size_t i = 0; i < state.m_Scenes.size(); ++i)
        {
            ZSSceneEntry& entry = list.m_Scenes[i];
            entry.m_Name = state.m_Scenes[i].m_Name.c_str();
            entry.m_SceneInfo = static_cast<int32_t>(i);
            entry.m_SceneValue = state.m_Scenes[i].m_RemoteID;
            entry.m_SceneInfo2 = state.m_Scenes[i].m_bLocked ? 1 : 0;
            entry.m_SceneInfo3 = -1;
        }
        return 0;
    }
    case eMixerParamType_SceneRecalledIndex:
        record->m_Value = state.m_Recalled;
        return 0;
    case eMixerParamType_SceneCount:
        record->m_Value = m_Scenes.Count();
        return 0;
    case eMixerParamType_SceneDirty:
        record->m_Value = m_Scenes.IsDirty() ? 1 : 0;
        return 0;
    case eMixerParamType_SceneOpUndoNum:
        record->m_Value = m_Scenes.UndoDepth();
        return 0;
    case eMixerParamType_SceneHot:
        std::copy(state.m_Hot.begin(), state.m_Hot.end(),
                  static_cast<ZSMixerParamHotScene&>(*record).m_HotScenes.begin());
        return 0;
    case eMixerParamType_SceneName:
        if (!valid)
            return ZCSimScenes::kOutOfRange;
        static_cast<ZSMixerParamSceneName&>(*record).m_Name = state.m_Scenes[scene].m_Name.c_str();
        return 0;
    case eMixerParamType_SceneNote:
        if (!valid)
            return ZCSimScenes::kOutOfRange;
        static_cast<ZSMixerParamStr&>(*record).m_Str = state.m_Scenes[scene].m_Note.c_str();
        return 0;
    case eMixerParamType_SceneLockStatus:
        if (!valid)
            return ZCSimScenes::kOutOfRange;
        record->m_Value = state.m_Scenes[scene].m_bLocked ? 1 : 0;
        return 0;
    case eMixerParamType_SceneRID:
        if (!valid)
            return ZCSimScenes::kOutOfRange;
        static_cast<ZSMixerParamSceneRemoteID&>(*record).m_RemoteID = state.m_Scenes[scene].m_RemoteID;
        return 0;
    default:
        break;
    }
    // The scope lists: of the scene in the value, or the recall-safe lists.
    const bool safe = record->m_Type >= eMixerParamType_RecallSafeControlIDs;
    const ZSSimSceneScope* scope = m_Scenes.ScopeOf(safe ? -1 : scene);
    if (scope == nullptr)
        return ZCSimScenes::kOutOfRange;
    switch (record->m_Type)
    {
    case eMixerParamType_SceneScopeCIDs:
    case eMixerParamType_RecallSafeControlIDs:
    {
        auto& list = static_cast<ZSMixerParamCIDsScope&>(*record);
        list.m_Count = static_cast<uint32_t>(scope->m_Cids.size());
        for (std::size_t i = 0; i < scope->m_Cids.size(); ++i)
            list.m_ControlIDs[i] = IdOf(scope->m_Cids[i]);
        return 0;
    }
    case eMixerParamType_SceneScopeAsgs:
    case eMixerParamType_RecallSafeRoutings:
    {
        auto& list = static_cast<ZSMixerParamAsgsScope&>(*record);
        // A routing list set without entries still counts as set.
        list.m_Count =
            scope->m_bRouting ? static_cast<uint32_t>(std::max<std::size_t>(1, scope->m_RoutingEntries.size())) : 0;
        for (std::size_t i = 0; i < scope->m_RoutingEntries.size(); ++i)
            list.m_Assignments[i] = scope->m_RoutingEntries[i];
        return 0;
    }
    default:
    {
        auto& list = static_cast<ZSMixerParamParsScope&>(*record);
        list.m_Count = static_cast<uint32_t>(scope->m_Pars.size());
        for (std::size_t i = 0; i < scope->m_Pars.size(); ++i)
        {
            list.m_Params[i].m_Recalled = 0;
            list.m_Params[i].m_ParamType = scope->m_Pars[i];
        }
        return 0;
    }
    }
}

int ZCSimConsole::SetSceneParam(ZSMixerParam* record)
{
    ZSSimSceneEffects effects;
    const int scene = record->m_Value;
    effects.m_Scene = scene;
    int result = 0;
    switch (record->m_Type)
    {
    case eMixerParamType_SceneName:
    {
        // A fixed field's text ends at its NUL or at its end, whichever comes first.
        const auto& field = static_cast<ZSMixerParamSceneName&>(*record).m_Name;
        const std::string name(field.c_str(), TextFieldLength(field.c_str(), field.capacity() + 1));
        if (RefusesText(("the name of scene " + std::to_string(scene + 1)).c_str(), name))
            return kTextNotKept;
        result = m_Scenes.SetName(scene, name, effects);
        break;
    }
    case eMixerParamType_SceneNote:
    {
        const auto& field = static_cast<ZSMixerParamStr&>(*record).m_Str;
        const std::string note(field.c_str(), TextFieldLength(field.c_str(), field.capacity() + 1));
        if (RefusesText(("the note of scene " + std::to_string(scene + 1)).c_str(), note))
            return kTextNotKept;
        result = m_Scenes.SetNote(scene, note, effects);
        break;
    }
    case eMixerParamType_SceneRID:
        result = m_Scenes.SetRemoteID(scene, static_cast<ZSMixerParamSceneRemoteID&>(*record).m_RemoteID, effects);
        break;
    case eMixerParamType_SceneHot:
    {
        std::array<int32_t, ZSSimSceneState::kNumHotSlots> hot{};
        const ZSAuiHotScens& sent = static_cast<ZSMixerParamHotScene&>(*record).m_HotScenes;
        std::copy(sent.begin(), sent.end(), hot.begin());
        result = m_Scenes.SetHot(hot, effects);
        break;
    }
    case eMixerParamType_SceneDirty:
        if (record->m_Value != 0)
            return kBadArgument;
        m_Scenes.ClearDirty(effects);
        break;
    case eMixerParamType_SceneScopeCIDs:
    case eMixerParamType_RecallSafeControlIDs:
    {
        const auto& list = static_cast<ZSMixerParamCIDsScope&>(*record);
        if (list.m_Count > ZSMixerParamScopeHead::kMaxEntries)
            return ZCSimScenes::kOutOfRange;
        std::vector<ZCSimControlStore::ZTKey> cids;
        for (uint32_t i = 0; i < list.m_Count; ++i)
            cids.push_back(KeyOf(list.m_ControlIDs[i]));
        const int at = record->m_Type == eMixerParamType_SceneScopeCIDs ? scene : -1;
        effects.m_Scene = at;
        result = m_Scenes.WriteScopeCids(at, cids, list.m_Recalled != 0, effects);
        break;
    }
    case eMixerParamType_SceneScopeAsgs:
    case eMixerParamType_RecallSafeRoutings:
    {
        const auto& list = static_cast<ZSMixerParamAsgsScope&>(*record);
        if (list.m_Count > ZSMixerParamScopeHead::kMaxEntries)
            return ZCSimScenes::kOutOfRange;
        const std::vector<ZSScopeRoutingEntry> entries(list.m_Assignments, list.m_Assignments + list.m_Count);
        const int at = record->m_Type == eMixerParamType_SceneScopeAsgs ? scene : -1;
        effects.m_Scene = at;
        result = m_Scenes.WriteScopeRouting(at, list.m_Recalled != 0, entries, effects);
        break;
    }
    case eMixerParamType_SceneScopePars:
    case eMixerParamType_RecallSafeMixerParams:
    {
        const auto& list = static_cast<ZSMixerParamParsScope&>(*record);
        if (list.m_Count > ZSMixerParamScopeHead::kMaxEntries)
            return ZCSimScenes::kOutOfRange;
        std::vector<std::pair<int32_t, bool>> pars;
        for (uint32_t i = 0; i < list.m_Count; ++i)
            pars.emplace_back(list.m_Params[i].m_ParamType, list.m_Params[i].m_Recalled != 0);
        const int at = record->m_Type == eMixerParamType_SceneScopePars ? scene : -1;
        effects.m_Scene = at;
        result = m_Scenes.WriteScopePars(at, pars, effects);
        break;
    }
    default:
        // The list, the recalled index, the count, the lock state and the undo depth are the
        // console's to say.
        return kNotSettable;
    }
    if (result == 0)
        ApplySceneEffects(effects);
    return result;
}

int ZCSimConsole::SceneCommand(ZSMixerCommand& command)
{
    ZSSimSceneEffects effects;
    m_Scenes.ReleaseWritten();
    int result = ZCSimScenes::kOutOfRange;
    const int32_t size = command.m_Size;
    switch (command.m_CommandType)
    {
    case eMixerCommandType_StoreScene:
        result = m_Scenes.Store(command.m_Arg2, m_Controls, m_Assignments, effects);
        break;
    case eMixerCommandType_SceneNew:
        if (size >= ZSMixerCommandSceneNamed::kSize)
        {
            const std::string name(command.m_Text, TextFieldLength(command.m_Text, sizeof command.m_Text));
            if (RefusesText("the name of a new scene", name))
                return kTextNotKept;
            result = m_Scenes.New(command.m_Arg2, name, m_Controls, m_Assignments, effects);
        }
        break;
    case eMixerCommandType_RecallScene:
        if (command.m_Arg3 == 0)
            result = m_Scenes.Recall(command.m_Arg2, m_Controls, m_Assignments, effects);
        else if (IsSceneLocked())
            result = ZCSimScenes::kLocked;
        else
            result = m_Scenes.RecallStep(command.m_Arg2, m_Controls, m_Assignments, effects);
        break;
    case eMixerCommandType_SceneUndo:
        result = IsSceneLocked() ? ZCSimScenes::kLocked : m_Scenes.Undo(m_Controls, m_Assignments, effects);
        break;
    case eMixerCommandType_PasteScenes:
    case eMixerCommandType_DeleteScenes:
    case eMixerCommandType_UpdatePluginStateToScenes:
    case eMixerCommandType_UpdateTrackStateToScenes:
    {
        if (size < ZSMixerCommandScenesOperation::kSize)
            break;
        const auto& list = static_cast<const ZSMixerCommandScenesOperation&>(command);
        const std::vector<int> scenes = EntriesOf(list);
        if (command.m_CommandType == eMixerCommandType_PasteScenes)
            result = m_Scenes.Paste(scenes, list.m_InsertPosition, effects);
        else if (command.m_CommandType == eMixerCommandType_DeleteScenes)
            result = m_Scenes.Delete(scenes, effects);
        else
            result = m_Scenes.UpdateSnapshots(
                scenes, list.m_ControlRef[2], list.m_ControlRef[3],
                command.m_CommandType == eMixerCommandType_UpdatePluginStateToScenes ? command.m_Arg2 : -1, m_Controls,
                m_Assignments, effects);
        break;
    }
    case eMixerCommandType_SceneMove:
        if (size >= ZSMixerCommandSceneMove::kSize)
        {
            const auto& move = static_cast<const ZSMixerCommandSceneMove&>(command);
            const std::vector<int> rows(move.m_Rows, move.m_Rows + move.GetNumRows());
            result = m_Scenes.Move(rows, move.m_TargetRow, effects);
        }
        break;
    default:
        break;
    }
    if (result == 0)
        ApplySceneEffects(effects);
    else if (!effects.m_Refusal.empty())
        TellUser(effects.m_Refusal);
    // A recall or its undo puts other values into the session's controls (its routing says so
    // itself): the session now differs from its file.
    if (result == 0 && !effects.m_Controls.empty())
        MarkSessionDirty();
    return result;
}

void ZCSimConsole::OnControlChangedForScenes()
{
    ZSSimSceneEffects effects;
    m_Scenes.OnControlChanged(effects);
    ApplySceneEffects(effects);
}

void ZCSimConsole::ApplySceneEffects(const ZSSimSceneEffects& effects)
{
    EnqueueControls(effects.m_Controls);
    // A recall or its undo changes a channel's controls as a fader move would: a preset the channel
    // carried no longer holds them.
    for (const ZCSimControlStore::ZTKey& key : effects.m_Controls)
        OnControlChangedForPresets(key);
    // The strips first: a whole report of an open grid carries the pairs, and the routing's own
    // report after it then has nothing to add.
    OnControlsRewritten(effects.m_Controls);
    if (effects.m_bRouting)
        EnqueueRoutingChanged(true);
    for (int type : effects.m_Params)
    {
        if (m_Silent.count(type) != 0)
            continue;
        ZCSimRecords::ZTRecord record = ZCSimRecords::Make(type);
        if (!record)
            continue;
        record->m_Value = type >= eMixerParamType_RecallSafeControlIDs ? -1 : effects.m_Scene;
        if (GetSceneParam(record.get()) == 0)
            EnqueueParam(*record);
    }
    // The copy is made here, under the engine lock: the list, and the snapshots that are not on the
    // disk yet (shared, never changed); the disk is the writer's.
    m_Scenes.ReleaseWritten();
    // The current state keeps whether the console differs from the recalled scene.
    if (effects.m_bPersist || effects.m_Params.count(eMixerParamType_SceneDirty) != 0)
        OnStateChanged();
    if (effects.m_bPersist && !m_SceneStateFile.empty())
    {
        auto write = std::make_shared<ZSSimScenesWrite>();
        write->m_State = m_Scenes.State();
        write->m_bRemoveUnnamed = m_bSceneCleanUp;
        for (const std::shared_ptr<ZSSimSnapshotSlot>& slot : m_Scenes.AllSlots())
            write->m_Slots.emplace_back(slot, slot->m_pData);
        m_SceneWriter.Save("scenes", [path = m_SceneStateFile, write](std::string& error) {
            return ZCSimScenesFile::Save(path, *write, error);
        });
    }
}

void ZCSimConsole::EnqueueControl(const ZCSimControlStore::ZTKey& key)
{
    EnqueueControls({key});
}

void ZCSimConsole::EnqueueControls(const std::vector<ZCSimControlStore::ZTKey>& keys)
{
    // A recall may change every control of the largest session, on the thread that sent it (the
    // window's): each value is taken now, under the engine lock, and the record is made as it is
    // delivered, so the queue holds no record per control and the sender makes none.
    struct ZSTold
    {
        ZCSimControlStore::ZTKey m_Key;
        double m_Value;
        std::string m_Text;
    };
    auto told = std::make_shared<std::vector<ZSTold>>();
    told->reserve(keys.size());
    for (const ZCSimControlStore::ZTKey& key : keys)
    {
        if (const ZCSimControlStore::ZSEntry* entry = m_Controls.Find(key))
        {
            told->push_back({key, entry->m_Value, entry->m_Text});
            continue;
        }
        // Back at its untouched value: told with that value (a track's default name, never an
        // empty one), as a read answers it.
        ZSMixerControl control;
        control.m_ControlRef = IdOf(key);
        ReadControl(control);
        told->push_back(
            {key, control.m_Value, std::string(control.m_Text, strnlen(control.m_Text, sizeof control.m_Text))});
    }
    m_Notifier.EnqueueEach(told->size(), [this, told](ZCTx_App_Interface* client, std::size_t i) {
        const ZSTold& one = (*told)[i];
        ZSMixerControl control;
        control.m_ControlRef = IdOf(one.m_Key);
        control.m_Value = one.m_Value;
        CopyTextField(control.m_Text, sizeof control.m_Text, one.m_Text.c_str());
        DeliverControlBytes(client, reinterpret_cast<const uint8_t*>(&control), sizeof control);
    });
}
