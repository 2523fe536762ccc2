// The file in which the simulated console keeps its scenes between runs (hot slots, remote ids,
// names, scopes, snapshots, the recall-safe lists): YAML of ours, replaced atomically on every
// change, read at start after the fixture so that the state of the last run comes back.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "zcsimscenes.h"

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

class ZCSimScenesFile
{
public:
    // A state file larger than this is refused unread, and a state that would be larger is not
    // written: the parser takes about a second and a few hundred MB for it.
    static constexpr std::size_t kMaxStateBytes = 4 * 1024 * 1024;

    // 0; -1002 when the file does not exist; -1017 when it does not hold a valid state, repeats a
    // key, holds a name, note or text the console could not keep (SimText_WhyNotKept), is not a
    // regular file or is larger than kMaxStateBytes (errors filled, each naming the file, the
    // state unchanged); kSimReadStopped when stop ended the parse (nothing said of the
    // file, the state unchanged). Touches nothing of the console: any thread, without its lock.
    static int Load(const std::string& path, ZSSimSceneState& state, std::vector<std::string>& errors,
                    const std::atomic<bool>* stop = nullptr);
    // Replaces the file (its folders made when missing) as a whole and atomically; 0, -19 for a
    // state larger than kMaxStateBytes, -1006 when it could not be written (error says what failed
    // and the system's reason).
    static int Save(const std::string& path, const ZSSimSceneState& state, std::string& error);
    // The file's text; "" when the state cannot be written as text.
    static std::string Render(const ZSSimSceneState& state);
};
