// The simulated console's scenes: up to 1,000 scenes with names, notes, remote ids, lock flags,
// scope lists and snapshots; the recalled scene, the eight hot slots, the console-wide recall-safe
// lists, the dirty flag and an undo stack. A snapshot holds the whole console; a recall sets every
// mix control that no recall-safe entry and no entry of the scene's scope list names (both lists
// hold what a recall leaves alone) to the scene's value, and the routing unless either routing list
// is set. Touched only under the console's engine lock; the console turns the effects of each
// operation into notifications.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "zcsimassignments.h"
#include "zcsimstores.h"
#include "zemixercontrolids.h"
#include "zsdevicechannelassignmentpair.h"
#include "zsmixerparamscope.h"

// What a recall leaves alone: control ids (a field of -1 matches anything), the routing, and
// parameter types.
struct ZSSimSceneScope
{
    std::vector<ZCSimControlStore::ZTKey> m_Cids;
    bool m_bRouting = false;
    std::vector<tqMixerNS::ZSScopeRoutingEntry> m_RoutingEntries;  // kept and returned as sent
    std::vector<int32_t> m_Pars;

    bool Holds(const ZCSimControlStore::ZTKey& control) const;
};

struct ZSSimSnapshot
{
    // The whole console's mix controls in the control store's own sparse form: a control that is
    // not here is at the value of a control never written (its default name, its palette colour,
    // 0.0), as the console reads an untouched control. A scene the console stores holds every mix
    // control the store holds; a scene of a fixture, or of a scene file, is the fixture's console
    // (which writes no control) with the controls it lists.
    std::map<ZCSimControlStore::ZTKey, ZCSimControlStore::ZSEntry> m_Controls;
    std::vector<ZSDeviceChannelAssignmentPair> m_Routing;
    // A scene the console stored holds the routing of its store, even an empty one; a scene that
    // was never stored (the fixture's) holds none, and its recall leaves the patch as it is.
    bool m_bHoldsRouting = false;
};

// A scene's snapshot as the scenes hold it: made once (a store makes a new one) and shared by every
// copy of its scene (a paste, the undo stack). Kept in a file of its own named by its id beside the
// scene state, it is read when a recall or an update first needs it, and its values are let go
// again once that file is on the disk. Touched only under the console's engine lock, but for
// m_bOnDisk, which the scenes' writer sets.
struct ZSSimSnapshotSlot
{
    std::string m_Id;                              // 16 hex digits, its file's name
    std::shared_ptr<const ZSSimSnapshot> m_pData;  // null while only its file holds it
    std::atomic<bool> m_bOnDisk{false};            // its file, and a scene state that names it, are written
    std::string m_Damage;                          // why its file could not be read; "" when it could
    bool m_bTold = false;                          // the user was told the damage

    // A new slot holding the snapshot, with an id of its own.
    static std::shared_ptr<ZSSimSnapshotSlot> Make(ZSSimSnapshot snapshot);
    // A slot that only a file holds (read from a scene state).
    static std::shared_ptr<ZSSimSnapshotSlot> OnDisk(const std::string& id);
    // Whether a text is a slot's id (so that a state file names no other file).
    static bool IsId(const std::string& text);
};

struct ZSSimScene
{
    std::string m_Name;
    std::string m_Note;
    int32_t m_RemoteID = -1;
    bool m_bLocked = false;
    ZSSimSceneScope m_Scope;
    // Null for a scene that holds nothing (a fixture's scene without a snapshot: its recall puts
    // every mix control back to its untouched value and leaves the patch).
    std::shared_ptr<ZSSimSnapshotSlot> m_pSnapshot;
};

// What persists of the scenes between runs of the console, and what a fixture seeds.
struct ZSSimSceneState
{
    static constexpr int kNumHotSlots = 8;

    std::vector<ZSSimScene> m_Scenes;
    int32_t m_Recalled = -1;
    std::array<int32_t, kNumHotSlots> m_Hot{{-1, -1, -1, -1, -1, -1, -1, -1}};
    ZSSimSceneScope m_RecallSafe;
};

// Which notifications an operation causes and what else it touched.
struct ZSSimSceneEffects
{
    std::set<int> m_Params;  // parameter type ids to notify, in id order
    int m_Scene = -1;        // the scene of scene-keyed notifications (name, remote id, scope)
    std::vector<ZCSimControlStore::ZTKey> m_Controls;  // controls whose values changed
    bool m_bRouting = false;                           // the routing was replaced
    bool m_bPersist = false;                           // the state that persists changed
    std::string m_Refusal;                             // why a command was refused, for the user
};

// Reads a snapshot's file by its id: 0, or an error code with why (file, line and column) filled.
using ZTSimSnapshotReader = std::function<int(const std::string& id, ZSSimSnapshot& snapshot, std::string& why)>;

class ZCSimScenes
{
public:
    static constexpr int kMaxScenes = 1000;
    static constexpr std::size_t kUndoDepth = 32;
    static constexpr std::size_t kMaxScopeEntries = 2048;
    static constexpr int kOutOfRange = -19;
    static constexpr int kLocked = -7;
    static constexpr int kNothingToUndo = -8;
    static constexpr int kDamaged = -1017;
    // The most controls and routing entries a snapshot holds: the largest session the console
    // keeps (its own three controls counted as mix controls), so that any console a session opens
    // can be stored as a scene.
    static constexpr std::size_t kMaxSnapshotControls = 131075;
    static constexpr std::size_t kMaxSnapshotRouting = 8192;

    // What the user is told when a scene's snapshot cannot be read (why: the reason, with its file
    // and place). It fits a notice's text whole: a name too long for it is cut, in whole
    // characters and marked, never the reason.
    static std::string UnreadSnapshotRefusal(int scene, const std::string& name, const std::string& why);

    // Whether a control belongs to the mix: the application track's controls (the current
    // channel, the program's view state) are not, so they neither make the scenes dirty nor
    // travel in a snapshot.
    static bool IsMixControl(const ZCSimControlStore::ZTKey& control) { return control[0] != kApplicationTrackType; }
    static constexpr int32_t kApplicationTrackType = tqMixerNS::eTrackType_App;

    // A new state (a fixture, or the persisted state); clean, nothing to undo. The slots of
    // snapshots it holds in memory are its own, so that what happens to them leaves the source alone.
    void Reset(ZSSimSceneState state);
    // How a snapshot that only its file holds is read (none: such a scene is told damaged).
    void SetSnapshotReader(ZTSimSnapshotReader reader) { m_ReadSnapshot = std::move(reader); }
    // Lets go of the values of every snapshot whose file is on the disk: they are read again when
    // a recall needs them.
    void ReleaseWritten();
    // Every slot the scenes or their undo entries hold (a file any of them names is kept).
    std::vector<std::shared_ptr<ZSSimSnapshotSlot>> AllSlots() const;
    const ZSSimSceneState& State() const { return m_State; }
    int Count() const { return static_cast<int>(m_State.m_Scenes.size()); }
    bool IsValid(int scene) const { return scene >= 0 && scene < Count(); }
    bool IsDirty() const { return m_bDirty; }
    int UndoDepth() const { return static_cast<int>(m_Undo.size()); }

    // A control changed outside a recall: the first change after a clean state makes the scenes
    // dirty (notify 9).
    void OnControlChanged(ZSSimSceneEffects& effects);
    void ClearDirty(ZSSimSceneEffects& effects);

    int Store(int scene, const ZCSimControlStore& controls, const ZCSimAssignments& routing,
              ZSSimSceneEffects& effects);
    // Inserts after the position (-1 gives 0); an empty name gives "Scene n".
    int New(int position, const std::string& name, const ZCSimControlStore& controls, const ZCSimAssignments& routing,
            ZSSimSceneEffects& effects);
    int Recall(int scene, ZCSimControlStore& controls, ZCSimAssignments& routing, ZSSimSceneEffects& effects);
    // A step of +1 or -1 from the recalled scene, clamped to the list.
    int RecallStep(int step, ZCSimControlStore& controls, ZCSimAssignments& routing, ZSSimSceneEffects& effects);
    int Undo(ZCSimControlStore& controls, ZCSimAssignments& routing, ZSSimSceneEffects& effects);
    // Copies of the scenes inserted at the position (-1 appends).
    int Paste(const std::vector<int>& scenes, int position, ZSSimSceneEffects& effects);
    int Delete(const std::vector<int>& scenes, ZSSimSceneEffects& effects);
    // The rows move before the target row (a target past the end appends), keeping their order.
    int Move(const std::vector<int>& rows, int target, ZSSimSceneEffects& effects);
    // Overwrites, in the scenes, the snapshot of the controls of one track (section -1) or of one
    // section of a track with the current values. A whole track's update carries its routing too
    // (the assignments to and from it) into a scene that holds routing: its widths and tap go with
    // its patch, as a recall puts them back together.
    int UpdateSnapshots(const std::vector<int>& scenes, int32_t trackType, int32_t trackIndex, int32_t section,
                        const ZCSimControlStore& controls, const ZCSimAssignments& routing, ZSSimSceneEffects& effects);

    int SetName(int scene, const std::string& name, ZSSimSceneEffects& effects);
    int SetNote(int scene, const std::string& note, ZSSimSceneEffects& effects);
    int SetRemoteID(int scene, int32_t remoteId, ZSSimSceneEffects& effects);
    // Each slot -1 or a scene of the list.
    int SetHot(const std::array<int32_t, ZSSimSceneState::kNumHotSlots>& hot, ZSSimSceneEffects& effects);

    // The scope of a scene, or the recall-safe lists for scene -1; null for a bad index.
    const ZSSimSceneScope* ScopeOf(int scene) const;
    // Adds (remove false) or removes the control ids; -19 when the list would hold more than 2,048.
    int WriteScopeCids(int scene, const std::vector<ZCSimControlStore::ZTKey>& cids, bool remove,
                       ZSSimSceneEffects& effects);
    int WriteScopeRouting(int scene, bool remove, const std::vector<tqMixerNS::ZSScopeRoutingEntry>& entries,
                          ZSSimSceneEffects& effects);
    int WriteScopePars(int scene, const std::vector<std::pair<int32_t, bool>>& pars, ZSSimSceneEffects& effects);

private:
    struct ZSUndoEntry
    {
        ZSSimSceneState m_State;
        bool m_bDirty = false;
        // The controls the command changed, with their values before (absent: the control did
        // not exist).
        std::map<ZCSimControlStore::ZTKey, ZCSimControlStore::ZSEntry> m_Controls;
        std::set<ZCSimControlStore::ZTKey> m_Absent;
        bool m_bRouting = false;
        std::vector<ZSDeviceChannelAssignmentPair> m_Routing;
    };

    ZSUndoEntry& PushUndo(ZSSimSceneEffects& effects);
    // The scene with a new snapshot of the console; false, with the refusal in effects, when the
    // console holds more than a snapshot may.
    static bool Snapshot(ZSSimScene& scene, const ZCSimControlStore& controls, const ZCSimAssignments& routing,
                         ZSSimSceneEffects& effects);
    // The values of the scene's snapshot (an empty one for none), read from its file when needed;
    // null, with why in effects, when that file is missing or damaged.
    std::shared_ptr<const ZSSimSnapshot> SnapshotOf(int scene, ZSSimSceneEffects& effects);
    // Rebuilds the list from the sources (an old index each; a copy keeps the hot slots and the
    // recalled scene on the original). Hot slots and the recalled index follow their scenes.
    void Reorder(const std::vector<int>& order, const std::vector<bool>& copies, ZSSimSceneEffects& effects);
    ZSSimSceneScope* MutableScopeOf(int scene);

    ZSSimSceneState m_State;
    bool m_bDirty = false;
    std::deque<ZSUndoEntry> m_Undo;
    ZTSimSnapshotReader m_ReadSnapshot;
};
