// The scenes in YAML: the scenes and recall-safe lists of a fixture, and a scene state of the first
// version (`simscenes: 1`), which held every snapshot inline; one shape for both.
//
//   scenes: {recalled: 0, hot: [0, 2, -1, -1, -1, -1, -1, -1], delete_warning: 1, state_file: "...",
//            list: [{name: Intro, note: "", rid: 1, locked: false,
//                    scope: {cids: [[12, -1, -1, -1, -1, -1]], routing: true, routing_entries: ["<hex>"],
//                            pars: [4019]},
//                    snapshot: {controls: [[0, 0, 7, -1, -1, 11, 1.0, ""]], routing: ["<hex>"]}}]}
//   recall_safe: {cids: [...], routing: false, pars: []}
//
// The state file and the delete warning are given only in a fixture. A state of the first version
// is read whole and written in the line formats at the first change.
//
// A snapshot lists the controls the console's store held (of a fixture's scene, the ones the
// fixture gives it); a control it does not list is at the fixture's console value, the value of a
// control never written, since a fixture writes none. Files written while a recall applied only the
// listed controls have the same shape and are read the same way: their stores listed every control
// written until then, so each scene comes back whole and nothing it held is lost.
#include <set>

#include <yaml-cpp/yaml.h>

#include "zcsimfixture.h"
#include "zcsimrouting.h"
#include "zcsimscenesfile.h"
#include "zcsimscenesfile_p.h"

namespace {

constexpr int kFirstStateVersion = 1;

// Errors go to the fixture's collector, or into lines of the state file.
class ZCScenesErrors
{
public:
    explicit ZCScenesErrors(ZTSimFixtureError add) : m_Add(std::move(add)) {}

    void Add(const YAML::Node& at, const std::string& path, const std::string& message)
    {
        m_Any = true;
        m_Add(at, path, message);
    }
    bool Any() const { return m_Any; }

private:
    ZTSimFixtureError m_Add;
    bool m_Any = false;
};

bool CheckScenesMap(const YAML::Node& node, const std::string& path, const std::set<std::string>& known,
                    ZCScenesErrors& errors)
{
    if (!node.IsMap())
    {
        errors.Add(node, path, "expected a map");
        return false;
    }
    bool ok = true;
    for (const auto& kv : node)
        if (known.count(kv.first.Scalar()) == 0)
        {
            errors.Add(kv.first, path.empty() ? kv.first.Scalar() : path + "." + kv.first.Scalar(), "unknown key");
            ok = false;
        }
    return ok;
}

template <class T>
bool ReadScenesValue(const YAML::Node& node, const std::string& path, T& out, ZCScenesErrors& errors, const char* what)
{
    try
    {
        if (node.IsScalar())
        {
            out = YamlBound_As<T>(node);
            return true;
        }
    }
    catch (const YAML::Exception&)
    {}
    errors.Add(node, path, std::string("expected ") + what);
    return false;
}

// A text the scenes keep (a name, a note, a control's text): false, told at its node, when it is
// no text or one the next save would not give back as it is.
bool ReadSceneText(const YAML::Node& node, const std::string& path, std::string& out, ZCScenesErrors& errors)
{
    if (!ReadScenesValue(node, path, out, errors, "a text"))
        return false;
    const std::string why = SimText_WhyNotKept(out);
    if (why.empty())
        return true;
    errors.Add(node, path, why);
    return false;
}

// Notes the entry `at` of a list as the one that gives `key`: false, told at the entry, when an
// earlier entry gave it. A scope that lists one control twice keeps it after the program removes
// it (a removal takes one entry), and of a snapshot's two entries of one control the console would
// hold the last and a save would lose the other. `what` names the key, called only for a refusal
// (a snapshot holds thousands of entries).
template <class K, class Name>
bool NoteGivenOnce(ZCYamlGivenOnce<K>& given, const K& key, const Name& what, const YAML::Node& entry,
                   const std::string& at, ZCScenesErrors& errors)
{
    const ZSYamlFirstGiven* first = given.Add(key, at, entry.Mark());
    if (first == nullptr)
        return true;
    errors.Add(entry, at, ZCYamlGivenOnce<K>::Refusal(what(), *first));
    return false;
}

bool ReadKey(const YAML::Node& node, const std::string& path, ZCSimControlStore::ZTKey& key, ZCScenesErrors& errors)
{
    if (!node.IsSequence() || node.size() < key.size())
    {
        errors.Add(node, path, "expected six numbers (track type, index, section, bank, channel, control)");
        return false;
    }
    for (std::size_t i = 0; i < key.size(); ++i)
        if (!ReadScenesValue(node[i], path, key[i], errors, "a number"))
            return false;
    return true;
}

// A list of packed records, each the hex text of its bytes; at most `most` of them.
template <typename T>
void ReadHexRecords(const YAML::Node& node, const std::string& path, std::size_t most, const std::string& listMessage,
                    const char* recordMessage, std::vector<T>& records, ZCScenesErrors& errors)
{
    if (!node.IsSequence() || node.size() > most)
    {
        errors.Add(node, path, listMessage);
        return;
    }
    for (std::size_t i = 0; i < node.size(); ++i)
    {
        std::string hex;
        T record;
        const std::string at = path + "[" + std::to_string(i) + "]";
        if (!ReadScenesValue(node[i], at, hex, errors, "a text"))
            continue;
        if (!SimScenes_FromHex(hex.data(), hex.size(), &record, sizeof record))
            errors.Add(node[i], at, recordMessage);
        else
            records.push_back(record);
    }
}

// "expected a list of at most <n> <what>", the bound of each of a scope's lists.
std::string ScopeListMessage(const char* what)
{
    return "expected a list of at most " + std::to_string(ZCSimScenes::kMaxScopeEntries) + " " + what;
}

void ParseScope(const YAML::Node& node, const std::string& path, ZSSimSceneScope& scope, ZCScenesErrors& errors)
{
    if (!CheckScenesMap(node, path, {"cids", "routing", "routing_entries", "pars"}, errors))
        return;
    if (const YAML::Node cids = node["cids"])
    {
        if (!cids.IsSequence() || cids.size() > ZCSimScenes::kMaxScopeEntries)
            errors.Add(cids, path + ".cids", ScopeListMessage("control ids"));
        else
        {
            ZCYamlGivenOnce<ZCSimControlStore::ZTKey> given;
            for (std::size_t i = 0; i < cids.size(); ++i)
            {
                const std::string at = path + ".cids[" + std::to_string(i) + "]";
                ZCSimControlStore::ZTKey key{};
                if (ReadKey(cids[i], at, key, errors) &&
                    NoteGivenOnce(
                        given, key, [&key] { return SimFile_ControlText(key); }, cids[i], at, errors))
                    scope.m_Cids.push_back(key);
            }
        }
    }
    if (node["routing"])
        ReadScenesValue(node["routing"], path + ".routing", scope.m_bRouting, errors, "true or false");
    // The entries the program sent with the routing, returned as sent: kept across restarts so that
    // the same scope sent again at the next start is no change.
    if (const YAML::Node entries = node["routing_entries"])
        ReadHexRecords(entries, path + ".routing_entries", ZCSimScenes::kMaxScopeEntries,
                       ScopeListMessage("routing entries"), "not a routing entry", scope.m_RoutingEntries, errors);
    if (const YAML::Node pars = node["pars"])
    {
        if (!pars.IsSequence() || pars.size() > ZCSimScenes::kMaxScopeEntries)
            errors.Add(pars, path + ".pars", ScopeListMessage("parameter types"));
        else
        {
            ZCYamlGivenOnce<int32_t> given;
            for (std::size_t i = 0; i < pars.size(); ++i)
            {
                const std::string at = path + ".pars[" + std::to_string(i) + "]";
                int32_t type = 0;
                if (ReadScenesValue(pars[i], at, type, errors, "a parameter type") &&
                    NoteGivenOnce(
                        given, type, [type] { return "parameter " + std::to_string(type); }, pars[i], at, errors))
                    scope.m_Pars.push_back(type);
            }
        }
    }
}

// A strip's width or tap the store would not take is refused at its value, as every reader of
// controls refuses it.
bool TakesValue(const YAML::Node& node, const std::string& path, const ZCSimControlStore::ZTKey& key, double value,
                ZCScenesErrors& errors)
{
    const std::string why = ZCSimRouting::WhyNotValue(key, value);
    if (why.empty())
        return true;
    errors.Add(node, path, why);
    return false;
}

void ParseInlineSnapshot(const YAML::Node& node, const std::string& path, ZSSimSnapshot& snapshot,
                         ZCScenesErrors& errors)
{
    if (!CheckScenesMap(node, path, {"controls", "routing"}, errors))
        return;
    if (const YAML::Node controls = node["controls"])
    {
        if (!controls.IsSequence())
            errors.Add(controls, path + ".controls", "expected a list");
        else
        {
            ZCYamlGivenOnce<ZCSimControlStore::ZTKey> given;
            for (std::size_t i = 0; i < controls.size(); ++i)
            {
                const std::string at = path + ".controls[" + std::to_string(i) + "]";
                ZCSimControlStore::ZTKey key{};
                ZCSimControlStore::ZSEntry entry;
                if (controls[i].IsSequence() && controls[i].size() == 8 && ReadKey(controls[i], at, key, errors) &&
                    ReadScenesValue(controls[i][6], at, entry.m_Value, errors, "a value") &&
                    TakesValue(controls[i][6], at, key, entry.m_Value, errors) &&
                    ReadSceneText(controls[i][7], at, entry.m_Text, errors) &&
                    NoteGivenOnce(
                        given, key, [&key] { return SimFile_ControlText(key); }, controls[i], at, errors))
                    snapshot.m_Controls[key] = entry;
                else if (!controls[i].IsSequence() || controls[i].size() != 8)
                    errors.Add(controls[i], at, "expected the six control id fields, a value and a text");
            }
            // A state of this version was written while the tap was kept in the delay section.
            ZCSimRouting::TakeOldTaps(snapshot.m_Controls);
        }
    }
    if (const YAML::Node routing = node["routing"])
    {
        snapshot.m_bHoldsRouting = true;
        ReadHexRecords(routing, path + ".routing", SIZE_MAX, "expected a list", "not a routing record",
                       snapshot.m_Routing, errors);
    }
}

// The scenes node; the state file and the delete warning only in fixtures.
void ParseScenes(const YAML::Node& node, const std::string& folder, bool fixture, ZSSimSceneState& state,
                 std::string& stateFile, ZSSimFixture* f, ZCScenesErrors& errors)
{
    std::set<std::string> known{"recalled", "hot", "list"};
    if (fixture)
        known.insert({"delete_warning", "state_file"});
    if (!CheckScenesMap(node, "scenes", known, errors))
        return;
    if (const YAML::Node list = node["list"])
    {
        if (!list.IsSequence())
            errors.Add(list, "scenes.list", "expected a list of scenes");
        else if (list.size() > static_cast<std::size_t>(ZCSimScenes::kMaxScenes))
            errors.Add(list, "scenes.list",
                       std::to_string(list.size()) + " scenes are more than the " +
                           std::to_string(ZCSimScenes::kMaxScenes) + " a console holds");
        else
            for (std::size_t i = 0; i < list.size(); ++i)
            {
                const std::string path = "scenes.list[" + std::to_string(i) + "]";
                ZSSimScene scene;
                const YAML::Node s = list[i];
                if (!CheckScenesMap(s, path, {"name", "note", "rid", "locked", "scope", "snapshot"}, errors))
                    continue;
                if (s["name"])
                    ReadSceneText(s["name"], path + ".name", scene.m_Name, errors);
                if (s["note"])
                    ReadSceneText(s["note"], path + ".note", scene.m_Note, errors);
                if (s["rid"])
                    ReadScenesValue(s["rid"], path + ".rid", scene.m_RemoteID, errors, "a number");
                if (s["locked"])
                    ReadScenesValue(s["locked"], path + ".locked", scene.m_bLocked, errors, "true or false");
                if (s["scope"])
                    ParseScope(s["scope"], path + ".scope", scene.m_Scope, errors);
                if (s["snapshot"])
                {
                    ZSSimSnapshot snapshot;
                    ParseInlineSnapshot(s["snapshot"], path + ".snapshot", snapshot, errors);
                    scene.m_pSnapshot = ZSSimSnapshotSlot::Make(std::move(snapshot));
                }
                state.m_Scenes.push_back(std::move(scene));
            }
    }
    const int count = static_cast<int>(state.m_Scenes.size());
    if (const YAML::Node recalled = node["recalled"])
        if (ReadScenesValue(recalled, "scenes.recalled", state.m_Recalled, errors, "a number") &&
            (state.m_Recalled < -1 || state.m_Recalled >= count))
            errors.Add(recalled, "scenes.recalled", std::to_string(state.m_Recalled) + " is not a scene of the list");
    if (const YAML::Node hot = node["hot"])
    {
        if (!hot.IsSequence() || hot.size() != ZSSimSceneState::kNumHotSlots)
            errors.Add(hot, "scenes.hot", "expected " + std::to_string(ZSSimSceneState::kNumHotSlots) + " slots");
        else
            for (std::size_t i = 0; i < hot.size(); ++i)
            {
                const std::string path = "scenes.hot[" + std::to_string(i) + "]";
                int32_t slot = -1;
                if (!ReadScenesValue(hot[i], path, slot, errors, "a number"))
                    continue;
                if (slot < -1 || slot >= count)
                    errors.Add(hot[i], path, std::to_string(slot) + " is not a scene of the list");
                else
                    state.m_Hot[i] = slot;
            }
    }
    if (fixture && node["state_file"])
    {
        std::string p, unknown;
        if (ReadScenesValue(node["state_file"], "scenes.state_file", p, errors, "a text") &&
            !ZCSimFixture::ExpandPlaceholders(p, folder, stateFile, &unknown))
            errors.Add(node["state_file"], "scenes.state_file", "unknown placeholder " + unknown);
    }
    if (fixture && f != nullptr && node["delete_warning"])
    {
        int warning = 0;
        if (ReadScenesValue(node["delete_warning"], "scenes.delete_warning", warning, errors, "a number"))
            f->m_Settings[4021] = warning;
    }
}

}  // namespace

void SimScenes_ParseFixture(const YAML::Node& scenes, const YAML::Node& recallSafe, const std::string& folder,
                            ZSSimFixture& fixture, const ZTSimFixtureError& error)
{
    ZCScenesErrors errors(error);
    if (scenes)
        ParseScenes(scenes, folder, true, fixture.m_Scenes, fixture.m_SceneStateFile, &fixture, errors);
    if (recallSafe)
        ParseScope(recallSafe, "recall_safe", fixture.m_Scenes.m_RecallSafe, errors);
}

int SimScenes_ParseFirstVersion(const std::string& path, const std::string& text, ZSSimSceneState& state,
                                std::vector<std::string>& errors, const std::atomic<bool>* stop)
{
    errors.clear();
    ZCScenesErrors collected(
        [&errors, &path](const YAML::Node& at, const std::string& key, const std::string& message) {
            errors.push_back(YamlBound_Error(path, at.Mark(), key.empty() ? message : key + ": " + message));
        });
    ZSSimSceneState parsed;
    try
    {
        // What the aliases would expand to is bounded before anything is read (no file the console
        // writes holds more values or text than it has bytes), and a key given twice is refused.
        YAML::Node root;
        if (!YamlBound_Load(text, YamlBound_ForFile(ZCSimScenesFile::kMaxStateBytes), "scene state", root, stop))
            return errors.clear(), kSimReadStopped;
        if (CheckScenesMap(root, "", {"simscenes", "scenes", "recall_safe"}, collected))
        {
            int version = 0;
            if (!root["simscenes"] ||
                !ReadScenesValue(root["simscenes"], "simscenes", version, collected, "a number") ||
                version != kFirstStateVersion)
                collected.Add(root, "simscenes", "not a scene state of version " + std::to_string(kFirstStateVersion));
            std::string unused;
            if (root["scenes"])
                ParseScenes(root["scenes"], std::string(), false, parsed, unused, nullptr, collected);
            if (root["recall_safe"])
                ParseScope(root["recall_safe"], "recall_safe", parsed.m_RecallSafe, collected);
        }
    }
    catch (const std::exception& e)
    {
        // Whatever failed, memory included, is a refusal of the file, never the end of the program.
        if (stop != nullptr && stop->load())
            return errors.clear(), kSimReadStopped;  // the text was cut short
        errors.push_back(YamlBound_Error(path, e));
    }
    if (!errors.empty())
        return kScenesFileDamaged;
    state = std::move(parsed);
    return 0;
}
