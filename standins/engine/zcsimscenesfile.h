// The files in which the simulated console keeps its scenes between runs (hot slots, remote ids,
// names, scopes, snapshots, the recall-safe lists), replaced atomically on every change, read at
// start after the fixture so that the state of the last run comes back.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "zcsimscenes.h"
#include "zsmixercontrol.h"

namespace YAML {
class Node;
}
struct ZSSimFixture;

// Reports one error of a fixture at a node, with the key path.
using ZTSimFixtureError =
    std::function<void(const YAML::Node& at, const std::string& path, const std::string& message)>;

// The scenes and the recall-safe lists of a fixture (either node may be absent) into the fixture.
void SimScenes_ParseFixture(const YAML::Node& scenes, const YAML::Node& recallSafe, const std::string& folder,
                            ZSSimFixture& fixture, const ZTSimFixtureError& error);

// One write of the scenes, made under the console's lock and carried out by the scenes' writer: the
// scene state as it is now, and every snapshot slot the scenes and their undo entries hold, with
// the values each holds in memory (null: only its file holds them).
struct ZSSimScenesWrite
{
    ZSSimSceneState m_State;
    std::vector<std::pair<std::shared_ptr<ZSSimSnapshotSlot>, std::shared_ptr<const ZSSimSnapshot>>> m_Slots;
    // Whether the snapshot files no slot names are removed (not while a damaged state file kept
    // aside may name them).
    bool m_bRemoveUnnamed = true;
};

// The scenes are kept in two kinds of file, both in line formats of the console's own that are read
// far faster than YAML. The scene state (the fixture's `state_file`, by default scenes.yaml) holds
// the list: names, notes, remote ids, scopes, hot slots, the recalled scene, the recall-safe lists,
// and for each scene the id of its snapshot. Each snapshot is a file of its own, "<id>.snap" in the
// folder "<state file's name without its extension>.snapshots" beside it, read only when a recall
// needs it: a start reads the list alone. A write puts the new snapshots on the disk first and the list that names
// them after, each atomically, and removes only then the snapshot files no scene names any more: a
// kill at any moment leaves the last list whole with every snapshot it names. The first version of
// the scene state, which held every snapshot inline, is still read (whole) and written in this form
// at the first change.
class ZCSimScenesFile
{
public:
    // A scene state larger than this is refused unread, and one that would be larger is not
    // written. The list takes some hundred bytes a scene; a state of the first version (YAML) held
    // its snapshots as well.
    static constexpr std::size_t kMaxStateBytes = 4 * 1024 * 1024;
    // A snapshot file of the most controls and routing entries a scene holds, every number at its
    // widest (an id "-2147483648 ", a value and its space 25 characters) and every text at the
    // longest a control holds, each byte of it escaped, and a layout's line for each control (its
    // ids and an 11-character layout), as if every one were a strip's width.
    static constexpr unsigned long long kMaxSnapshotBytes =
        64 + ZCSimScenes::kMaxSnapshotControls * (6 * 12 + 25 + 2 * tqMixerNS::ZSMixerControl::kTextSize + 1) + 32 +
        ZCSimScenes::kMaxSnapshotControls * (6 * 12 + 11 + 1) + ZCSimScenes::kMaxSnapshotRouting * 256;

    // The answer for a file that is damaged or breaks a rule of its format: the scenes' own answer
    // for a scene whose snapshot cannot be read, which the console tells the user with the file's
    // place.
    static constexpr int kDamaged = ZCSimScenes::kDamaged;

    // 0; -1002 when the file does not exist; kDamaged when it does not hold a valid state, repeats a
    // key, holds a name, note or text the console could not keep (SimText_WhyNotKept), is not a
    // regular file or is larger than kMaxStateBytes (errors filled, each naming the file, the
    // state unchanged); kSimReadStopped when stop ended the parse (nothing said of the
    // file, the state unchanged). The snapshots a state of the current version names are not read
    // (see ReadSnapshot). Touches nothing of the console: any thread, without its lock.
    static int Load(const std::string& path, ZSSimSceneState& state, std::vector<std::string>& errors,
                    const std::atomic<bool>* stop = nullptr);
    // Writes the snapshots of the state that are not on the disk yet, then the state that names
    // them (its folders made when missing), then removes the snapshot files that no slot of the
    // write names and what killed writes of snapshots left. 0; -19 for a state larger than kMaxStateBytes; -1006 when a file could not be
    // written (error says which, what failed and the system's reason; the files on the disk are
    // then as a kill at that moment would leave them, and the next write goes on from there).
    static int Save(const std::string& path, const ZSSimScenesWrite& write, std::string& error);
    // The scene state's text (the current version).
    static std::string Render(const ZSSimSceneState& state);

    // Where the snapshots of a scene state are kept, and the file of one of them.
    static std::string SnapshotFolder(const std::string& statePath);
    static std::string SnapshotPath(const std::string& statePath, const std::string& id);
    // Reads a snapshot file: 0; -1002 when it is missing, kDamaged when it is damaged or breaks a rule
    // of the format (why names the file, line and column); the snapshot is unchanged then.
    static int ReadSnapshot(const std::string& path, ZSSimSnapshot& snapshot, std::string& why);
    // The same from a snapshot file's text; `path` names it in why.
    static int ParseSnapshot(const std::string& path, const std::string& text, ZSSimSnapshot& snapshot,
                             std::string& why);
    static std::string RenderSnapshot(const ZSSimSnapshot& snapshot);
};
