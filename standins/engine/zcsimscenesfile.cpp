// The scenes of a fixture and of the console's state file: one YAML shape for both.
//
//   scenes: {recalled: 0, hot: [0, 2, -1, -1, -1, -1, -1, -1], delete_warning: 1, state_file: "...",
//            list: [{name: Intro, note: "", rid: 1, locked: false,
//                    scope: {cids: [[12, -1, -1, -1, -1, -1]], routing: true, routing_entries: ["<hex>"],
//                            pars: [4019]},
//                    snapshot: {controls: [[0, 0, 7, -1, -1, 11, 1.0, ""]], routing: ["<hex>"]}}]}
//   recall_safe: {cids: [...], routing: false, pars: []}
//
// A fixture, and a state file of the first version (`simscenes: 1`), give each snapshot inline as
// above. The console writes its scenes in two line formats of its own, read far faster than YAML: the
// list, in the state file,
//
//   kq4-scenes 1
//   scenes 2                          the count of the scenes below
//   recalled 0
//   hot 0 -1 -1 -1 -1 -1 -1 1
//   scene 1 0 0123456789abcdef        remote id, lock (0 or 1), the snapshot's id ("-" for none)
//   name Intro                        a text to the end of its line
//   note doors 19:00
//   scope 1 1 0 1                     routing left alone (0 or 1), then the counts of the lines below:
//   12 -1 -1 -1 -1 -1                 control ids, routing entries (hex) and parameter types
//   4019
//   scene -1 0 -
//   name Encore
//   note
//   scope 0 0 0 0
//   safe 0 1 0 0                      the recall-safe lists, as a scope
//   0 31 -1 -1 -1 -1
//   end
//
// and each snapshot, the file "<id>.snap" in the snapshots folder:
//
//   kq4-snapshot 1
//   controls 2                        the count of the lines that follow, one a control
//   0 0 7 -1 -1 11 1
//   0 2 8 -1 -1 -1 0 Snare            six ids, the value, one space, the text to the end of the line
//   routing 1                         absent when the scene holds no routing
//   <hex of one routing record>
//   end
//
// with the controls in the store's order, each given once, and in a text "\\" for a backslash,
// "\n" and "\r" for a line feed and a carriage return (a line whose text is empty ends in its space:
// "note ", "0 0 7 -1 -1 11 1 ").
//
// A snapshot lists the controls the console's store held (of a fixture's scene, the ones the
// fixture gives it); a control it does not list is at the fixture's console value, the value of a
// control never written, since a fixture writes none. Files written while a recall applied only the
// listed controls have the same shape and are read the same way: their stores listed every control
// written until then, so each scene comes back whole and nothing it held is lost.
#include "zcsimscenesfile.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <istream>
#include <limits>
#include <map>
#include <set>
#include <string_view>

#include <yaml-cpp/yaml.h>

#include "utils/zlog.h"
#include "zcsimfixture.h"
#include "zcsimkepttext.h"
#include "zcsimstatefile.h"
#include "zyamlbound.h"

namespace {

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

constexpr int kScenesFileNotFound = -1002;
constexpr int kScenesWrongParameters = -1017;
constexpr int kScenesNotWritable = -1006;
constexpr int kTooLarge = -19;
constexpr int kFirstStateVersion = 1;  // YAML, every snapshot inline
constexpr char kListHead[] = "kq4-scenes 1";
constexpr char kSnapshotHead[] = "kq4-snapshot 1";
constexpr char kSnapshotExtension[] = ".snap";
constexpr char kCutShort[] = "the file ends in this line, before its line feed";

// Notes the entry `index` of a list as the one that gives `key`: false, told at the entry, when an
// earlier entry gave it. A scope that lists one control twice keeps it after the program removes
// it (a removal takes one entry), and of a snapshot's two entries of one control the console would
// hold the last and a save would lose the other.
// `what` names the key, called only for a refusal (a snapshot holds thousands of entries).
template <class K, class Name>
bool NoteScenesEntry(std::map<K, std::size_t>& given, const K& key, const Name& what, const YAML::Node& list,
                     std::size_t index, const std::string& path, ZCScenesErrors& errors)
{
    const auto first = given.emplace(key, index);
    if (first.second)
        return true;
    errors.Add(list[index], path + "[" + std::to_string(index) + "]",
               YamlBound_GivenTwice(what(), path + "[" + std::to_string(first.first->second) + "]",
                                    list[first.first->second].Mark().line + 1));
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

std::string ToHex(const void* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    const auto* b = static_cast<const uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i)
    {
        out += digits[b[i] >> 4];
        out += digits[b[i] & 15];
    }
    return out;
}

int ParseSceneList(const std::string& path, const std::string& text, ZSSimSceneState& state, std::string& why,
                   const std::atomic<bool>* stop);

// A text to the end of its line, with what would end or change the line escaped; and the line feed.
void AppendLineText(std::string& out, const std::string& text)
{
    for (char c : text)
    {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    out += '\n';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool FromHex(const char* text, std::size_t length, void* data, std::size_t size)
{
    if (length != size * 2)
        return false;
    auto* b = static_cast<uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i)
    {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        b[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

// A list of packed records, each the hex text of its bytes; at most `most` of them.
template <typename T>
void ReadHexRecords(const YAML::Node& node, const std::string& path, std::size_t most, const char* listMessage,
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
        if (!FromHex(hex.data(), hex.size(), &record, sizeof record))
            errors.Add(node[i], at, recordMessage);
        else
            records.push_back(record);
    }
}

void ParseScope(const YAML::Node& node, const std::string& path, ZSSimSceneScope& scope, ZCScenesErrors& errors)
{
    if (!CheckScenesMap(node, path, {"cids", "routing", "routing_entries", "pars"}, errors))
        return;
    if (const YAML::Node cids = node["cids"])
    {
        if (!cids.IsSequence() || cids.size() > ZCSimScenes::kMaxScopeEntries)
            errors.Add(cids, path + ".cids", "expected a list of at most 2048 control ids");
        else
        {
            std::map<ZCSimControlStore::ZTKey, std::size_t> given;
            for (std::size_t i = 0; i < cids.size(); ++i)
            {
                ZCSimControlStore::ZTKey key{};
                if (ReadKey(cids[i], path + ".cids[" + std::to_string(i) + "]", key, errors) &&
                    NoteScenesEntry(
                        given, key, [&key] { return SimFile_ControlText(key); }, cids, i, path + ".cids", errors))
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
                       "expected a list of at most 2048 routing entries", "not a routing entry", scope.m_RoutingEntries,
                       errors);
    if (const YAML::Node pars = node["pars"])
    {
        if (!pars.IsSequence() || pars.size() > ZCSimScenes::kMaxScopeEntries)
            errors.Add(pars, path + ".pars", "expected a list of at most 2048 parameter types");
        else
        {
            std::map<int32_t, std::size_t> given;
            for (std::size_t i = 0; i < pars.size(); ++i)
            {
                int32_t type = 0;
                if (ReadScenesValue(pars[i], path + ".pars[" + std::to_string(i) + "]", type, errors,
                                    "a parameter type") &&
                    NoteScenesEntry(
                        given, type, [type] { return "parameter " + std::to_string(type); }, pars, i, path + ".pars",
                        errors))
                    scope.m_Pars.push_back(type);
            }
        }
    }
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
            std::map<ZCSimControlStore::ZTKey, std::size_t> given;
            for (std::size_t i = 0; i < controls.size(); ++i)
            {
                const std::string at = path + ".controls[" + std::to_string(i) + "]";
                ZCSimControlStore::ZTKey key{};
                ZCSimControlStore::ZSEntry entry;
                if (controls[i].IsSequence() && controls[i].size() == 8 && ReadKey(controls[i], at, key, errors) &&
                    ReadScenesValue(controls[i][6], at, entry.m_Value, errors, "a value") &&
                    ReadSceneText(controls[i][7], at, entry.m_Text, errors) &&
                    NoteScenesEntry(
                        given, key, [&key] { return SimFile_ControlText(key); }, controls, i, path + ".controls",
                        errors))
                    snapshot.m_Controls[key] = entry;
                else if (!controls[i].IsSequence() || controls[i].size() != 8)
                    errors.Add(controls[i], at, "expected the six control id fields, a value and a text");
            }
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
                       std::to_string(list.size()) + " scenes are more than the 1000 a console holds");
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
            errors.Add(hot, "scenes.hot", "expected eight slots");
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

int ZCSimScenesFile::Load(const std::string& path, ZSSimSceneState& state, std::vector<std::string>& errors,
                          const std::atomic<bool>* stop)
{
    errors.clear();
    std::string text;
    std::string error;
    switch (SimFile_Read(path, kMaxStateBytes, "scene state", text, error))
    {
    case ZESimFileRead::eRead:
        break;
    case ZESimFileRead::eMissing:
        return kScenesFileNotFound;
    default:
        errors.push_back(error);
        return kScenesWrongParameters;
    }
    // The list as the console writes it; else a state of the first version, every snapshot inline.
    if (text.compare(0, sizeof kListHead - 1, kListHead) == 0)
    {
        std::string why;
        ZSSimSceneState parsed;
        const int read = ParseSceneList(path, text, parsed, why, stop);
        if (read == kSimReadStopped)
            return read;
        if (read != 0)
            return errors.push_back(why), read;
        state = std::move(parsed);
        return 0;
    }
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
        if (!YamlBound_Load(text, YamlBound_ForFile(kMaxStateBytes), "scene state", root, stop))
            return errors.clear(), kSimReadStopped;
        if (CheckScenesMap(root, "", {"simscenes", "scenes", "recall_safe"}, collected))
        {
            int version = 0;
            if (!root["simscenes"] ||
                !ReadScenesValue(root["simscenes"], "simscenes", version, collected, "a number") ||
                version != kFirstStateVersion)
                collected.Add(root, "simscenes", "not a scene state of version 1");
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
        return kScenesWrongParameters;
    state = std::move(parsed);
    return 0;
}

std::string ZCSimScenesFile::SnapshotFolder(const std::string& statePath)
{
    const std::string leaf = SimFile_LeafOf(statePath);
    const std::size_t dot = leaf.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? leaf : leaf.substr(0, dot);
    return SimFile_FolderOf(statePath) + "/" + stem + ".snapshots";
}

std::string ZCSimScenesFile::SnapshotPath(const std::string& statePath, const std::string& id)
{
    return SnapshotFolder(statePath) + "/" + id + kSnapshotExtension;
}

namespace {

// Removes the snapshot files of the folder whose ids are not kept: what a kill between the write of
// a snapshot and of the state that names it left, and the snapshots of scenes stored over or
// deleted since. Only files of exactly the snapshots' names: anything else there stays.
void RemoveUnnamedSnapshots(const std::string& folder, const std::set<std::string>& keep)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const std::size_t extension = sizeof kSnapshotExtension - 1;
    std::vector<std::string> gone;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.size() <= extension || name.compare(name.size() - extension, extension, kSnapshotExtension) != 0)
            continue;
        const std::string id = name.substr(0, name.size() - extension);
        if (ZSSimSnapshotSlot::IsId(id) && keep.count(id) == 0)
            gone.push_back(folder + "/" + name);
    }
    ::closedir(dir);
    for (const std::string& path : gone)
        if (::unlink(path.c_str()) != 0)
            ZLOG(6, "simulated console: the unused snapshot " << path.c_str()
                                                              << " was not removed: " << std::strerror(errno));
}

}  // namespace

int ZCSimScenesFile::Save(const std::string& path, const ZSSimScenesWrite& write, std::string& error)
{
    const std::string text = Render(write.m_State);
    if (text.empty())
    {
        error = "the scenes could not be written as text";
        return kScenesWrongParameters;
    }
    // A file the next start would refuse is not written: the last state that fits stays.
    if (text.size() > kMaxStateBytes)
    {
        error = "the scene list would take " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kMaxStateBytes) + " its file may hold";
        return kTooLarge;
    }
    std::map<const ZSSimSnapshotSlot*, const ZSSimSnapshot*> held;
    std::set<std::string> keep;
    for (const auto& slot : write.m_Slots)
    {
        held[slot.first.get()] = slot.second.get();
        keep.insert(slot.first->m_Id);
    }
    // The snapshots first: the state that names them is written only once they are all there.
    std::set<std::string> written;
    for (const ZSSimScene& scene : write.m_State.m_Scenes)
    {
        const ZSSimSnapshotSlot* slot = scene.m_pSnapshot.get();
        if (slot == nullptr || slot->m_bOnDisk || !written.insert(slot->m_Id).second)
            continue;
        const auto data = held.find(slot);
        if (data == held.end() || data->second == nullptr)
            continue;  // nothing in memory: the state names it, and a recall tells what became of it
        error = SimState_Write(SnapshotPath(path, slot->m_Id), RenderSnapshot(*data->second), kMaxSnapshotBytes);
        if (!error.empty())
            return kScenesNotWritable;
    }
    error = SimState_Write(path, text, kMaxStateBytes);
    if (!error.empty())
        return kScenesNotWritable;
    for (const ZSSimScene& scene : write.m_State.m_Scenes)
        if (scene.m_pSnapshot)
            scene.m_pSnapshot->m_bOnDisk = true;
    keep.insert(written.begin(), written.end());
    // And what killed writes of snapshots left: gone through here, by the writer that makes such
    // files, rather than at start, which a folder of a thousand snapshots would slow.
    if (write.m_bRemoveUnnamed)
        RemoveUnnamedSnapshots(SnapshotFolder(path), keep);
    SimFile_RemoveLeftovers(SnapshotFolder(path));
    return 0;
}

std::string ZCSimScenesFile::RenderSnapshot(const ZSSimSnapshot& snapshot)
{
    std::string out;
    out.reserve(64 + snapshot.m_Controls.size() * 48 + snapshot.m_Routing.size() * 2 * sizeof(snapshot.m_Routing[0]));
    out += kSnapshotHead;
    out += "\ncontrols " + std::to_string(snapshot.m_Controls.size()) + "\n";
    char number[32];
    for (const auto& [key, entry] : snapshot.m_Controls)
    {
        for (int32_t id : key)
        {
            out.append(number, std::to_chars(number, number + sizeof number, id).ptr);
            out += ' ';
        }
        if (std::isnan(entry.m_Value) || std::isinf(entry.m_Value))
            out += SimFile_Number(entry.m_Value);
        else
            out.append(number, std::to_chars(number, number + sizeof number, entry.m_Value).ptr);
        out += ' ';
        AppendLineText(out, entry.m_Text);
    }
    if (snapshot.m_bHoldsRouting)
    {
        out += "routing " + std::to_string(snapshot.m_Routing.size()) + "\n";
        for (const auto& record : snapshot.m_Routing)
            out += ToHex(&record, sizeof record) + "\n";
    }
    out += "end\n";
    return out;
}

namespace {

// Reads a snapshot file's lines, each refusal at its line and column.
class ZCSnapshotReader
{
public:
    ZCSnapshotReader(const std::string& path, const std::string& text, std::string& why)
        : m_Path(path),
          m_Text(text),
          m_Why(why)
    {}

    // The next line (without its line feed); false at the end of the text.
    bool Next()
    {
        if (m_Next >= m_Text.size())
            return false;
        m_Start = m_Next;
        const std::size_t end = m_Text.find('\n', m_Start);
        m_End = end == std::string::npos ? m_Text.size() : end;
        m_Next = end == std::string::npos ? m_Text.size() : end + 1;
        m_bEndsLine = end != std::string::npos;
        ++m_Line;
        m_At = m_Start;
        return true;
    }
    bool Fail(const std::string& why, std::size_t at = std::string::npos)
    {
        const std::size_t column = (at == std::string::npos ? m_At : at) - m_Start + 1;
        m_Why = m_Path + ":" + std::to_string(m_Line) + ":" + std::to_string(column) + ": " + why;
        return false;
    }
    // The line read last is exactly the text.
    bool Is(const char* line) const
    {
        const std::size_t length = std::strlen(line);
        return m_End - m_Start == length && m_Text.compare(m_Start, length, line) == 0;
    }
    // The next line is exactly the text.
    bool Expect(const char* line)
    {
        if (!Next())
            return FailAtEnd(std::string("expected \"") + line + "\"");
        if (!Is(line) || !m_bEndsLine)
            return Fail(std::string("expected \"") + line + "\" on a line of its own");
        return true;
    }
    bool FailAtEnd(const std::string& why)
    {
        m_At = m_Start = m_Next;
        ++m_Line;
        return Fail(why + ", found the end of the file");
    }
    // "<word> <count>" on a line of its own, the count at most `most`.
    bool Count(const char* word, std::size_t most, std::size_t& count)
    {
        const std::size_t length = std::strlen(word);
        if (m_End - m_Start <= length || m_Text.compare(m_Start, length, word) != 0 || m_Text[m_Start + length] != ' ')
            return Fail(std::string("expected \"") + word + " <count>\"");
        m_At = m_Start + length + 1;
        const char* begin = m_Text.data() + m_At;
        const char* end = m_Text.data() + m_End;
        const std::from_chars_result read = std::from_chars(begin, end, count);
        if (read.ec != std::errc() || read.ptr != end || begin == end || *begin == '+')
            return Fail("expected a count");
        if (count > most)
            return Fail(std::to_string(count) + " are more than the " + std::to_string(most) + " a scene holds");
        return true;
    }
    // The next field of the line up to a space.
    bool Int(int32_t& value)
    {
        const char* begin = m_Text.data() + m_At;
        const char* end = m_Text.data() + m_End;
        const std::from_chars_result read = std::from_chars(begin, end, value);
        if (read.ec != std::errc() || read.ptr == end || *read.ptr != ' ')
            return Fail("expected a number and a space");
        m_At += static_cast<std::size_t>(read.ptr - begin) + 1;
        return true;
    }
    bool Value(double& value)
    {
        const std::size_t space = m_Text.find(' ', m_At);
        if (space == std::string::npos || space >= m_End)
            return Fail("expected a value and a space");
        const char* begin = m_Text.data() + m_At;
        const char* end = m_Text.data() + space;
        const std::string_view word(begin, static_cast<std::size_t>(end - begin));
        if (word == ".inf" || word == "-.inf")
            value = word[0] == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        else if (word == ".nan")
            value = std::numeric_limits<double>::quiet_NaN();
        else
        {
            const std::from_chars_result read = std::from_chars(begin, end, value);
            if (read.ec != std::errc() || read.ptr != end || !std::isfinite(value))
                return Fail("expected a value");
        }
        m_At = space + 1;
        return true;
    }
    // The rest of the line, unescaped.
    bool Text(std::string& text)
    {
        text.clear();
        std::size_t i = m_At;
        while (i < m_End)
        {
            // Within the line: a search to the end of the text would make a file's read quadratic.
            const void* escape = std::memchr(m_Text.data() + i, '\\', m_End - i);
            const std::size_t plain =
                escape == nullptr ? m_End : static_cast<std::size_t>(static_cast<const char*>(escape) - m_Text.data());
            text.append(m_Text, i, plain - i);
            if (plain == m_End)
                break;
            const char next = plain + 1 < m_End ? m_Text[plain + 1] : '\0';
            if (next == '\\')
                text += '\\';
            else if (next == 'n')
                text += '\n';
            else if (next == 'r')
                text += '\r';
            else
                return Fail("a backslash that starts none of \\\\, \\n and \\r", plain);
            i = plain + 2;
        }
        const std::string whyNot = SimText_WhyNotKept(text);
        if (!whyNot.empty())
            return Fail("the text is " + whyNot);
        return true;
    }
    bool Hex(void* data, std::size_t size)
    {
        if (!FromHex(m_Text.data() + m_Start, m_End - m_Start, data, size))
            return Fail("expected the " + std::to_string(2 * size) + " hexadecimal digits of a routing record");
        return true;
    }
    // The line read last starts with the word and a space; what follows is read next.
    bool Word(const char* word)
    {
        const std::size_t length = std::strlen(word);
        if (m_End - m_Start <= length || m_Text.compare(m_Start, length, word) != 0 || m_Text[m_Start + length] != ' ')
            return Fail(std::string("expected \"") + word + " ...\"", m_Start);
        m_At = m_Start + length + 1;
        return true;
    }
    // The next line starts with the word and a space.
    bool NextWord(const char* word)
    {
        if (!Next())
            return FailAtEnd(std::string("expected \"") + word + " ...\"");
        if (!m_bEndsLine)
            return Fail(kCutShort, m_Start);
        return Word(word);
    }
    // `count` numbers, each after a single space but the first, and the end of the line (or, with
    // more, a space and more of the line).
    bool Numbers(int32_t* out, std::size_t count, bool more = false)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            const char* begin = m_Text.data() + m_At;
            const char* end = m_Text.data() + m_End;
            const std::from_chars_result read = std::from_chars(begin, end, out[i]);
            const bool last = i + 1 == count && !more;
            if (read.ec != std::errc() || (last ? read.ptr != end : read.ptr == end || *read.ptr != ' '))
                return Fail("expected " + std::to_string(count - i) + (count - i == 1 ? " number" : " numbers") +
                            (last ? " and the end of the line" : " separated by single spaces"));
            m_At += static_cast<std::size_t>(read.ptr - begin) + (last ? 0 : 1);
        }
        return true;
    }
    // The rest of the line as it is.
    std::string Rest() const { return m_Text.substr(m_At, m_End - m_At); }
    // A number read from the line, outside its range.
    bool OutOfRange(std::size_t at, const std::string& why) { return Fail(why, at); }
    std::size_t At() const { return m_At; }
    bool EndsLine() const { return m_bEndsLine; }
    std::size_t LineStart() const { return m_Start; }
    bool AtEnd() const { return m_Next >= m_Text.size(); }
    int Line() const { return m_Line; }

private:
    const std::string& m_Path;
    const std::string& m_Text;
    std::string& m_Why;
    std::size_t m_Start = 0;
    std::size_t m_End = 0;
    std::size_t m_Next = 0;
    std::size_t m_At = 0;
    bool m_bEndsLine = false;
    int m_Line = 0;
};

}  // namespace

int ZCSimScenesFile::ParseSnapshot(const std::string& path, const std::string& text, ZSSimSnapshot& snapshot,
                                   std::string& why)
{
    ZCSnapshotReader reader(path, text, why);
    ZSSimSnapshot read;
    std::size_t count = 0;
    if (!reader.Expect(kSnapshotHead))
        return kScenesWrongParameters;
    if (!reader.Next())
        return reader.FailAtEnd("expected \"controls <count>\""), kScenesWrongParameters;
    if (!reader.Count("controls", ZCSimScenes::kMaxSnapshotControls, count))
        return kScenesWrongParameters;
    int lastLine = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!reader.Next())
            return reader.FailAtEnd("expected " + std::to_string(count) + " controls"), kScenesWrongParameters;
        if (!reader.EndsLine())
            return reader.Fail(kCutShort, reader.LineStart()), kScenesWrongParameters;
        ZCSimControlStore::ZTKey key{};
        ZCSimControlStore::ZSEntry entry;
        for (int32_t& id : key)
            if (!reader.Int(id))
                return kScenesWrongParameters;
        if (!reader.Value(entry.m_Value) || !reader.Text(entry.m_Text))
            return kScenesWrongParameters;
        // The writer lists the controls in order: one out of order, or given twice, is no file of
        // its.
        if (!read.m_Controls.empty() && !(read.m_Controls.rbegin()->first < key))
        {
            const bool twice = read.m_Controls.rbegin()->first == key;
            reader.Fail(SimFile_ControlText(key) +
                            (twice ? " is given twice (first on line " + std::to_string(lastLine) + ")"
                                   : " comes after a control it should precede: the controls are not in order"),
                        reader.LineStart());
            return kScenesWrongParameters;
        }
        lastLine = reader.Line();
        read.m_Controls.emplace_hint(read.m_Controls.end(), key, std::move(entry));
    }
    if (!reader.Next())
        return reader.FailAtEnd("expected \"routing <count>\" or \"end\""), kScenesWrongParameters;
    if (!reader.Is("end"))
    {
        if (!reader.Count("routing", ZCSimScenes::kMaxSnapshotRouting, count))
            return kScenesWrongParameters;
        read.m_bHoldsRouting = true;
        read.m_Routing.resize(count);
        for (auto& record : read.m_Routing)
        {
            if (!reader.Next())
                return reader.FailAtEnd("expected " + std::to_string(count) + " routing records"),
                       kScenesWrongParameters;
            if (!reader.EndsLine())
                return reader.Fail(kCutShort, reader.LineStart()), kScenesWrongParameters;
            if (!reader.Hex(&record, sizeof record))
                return kScenesWrongParameters;
        }
        if (!reader.Expect("end"))
            return kScenesWrongParameters;
    }
    else if (!reader.EndsLine())
        return reader.Fail("expected \"end\" on a line of its own"), kScenesWrongParameters;
    if (!reader.AtEnd())
        return reader.Next(), reader.Fail("text after the end of the snapshot"), kScenesWrongParameters;
    snapshot = std::move(read);
    return 0;
}

int ZCSimScenesFile::ReadSnapshot(const std::string& path, ZSSimSnapshot& snapshot, std::string& why)
{
    std::string text;
    switch (SimFile_Read(path, kMaxSnapshotBytes, "scene snapshot", text, why))
    {
    case ZESimFileRead::eRead:
        break;
    case ZESimFileRead::eMissing:
        why = path + ": the file is missing";
        return kScenesFileNotFound;
    default:
        return kScenesWrongParameters;
    }
    try
    {
        return ParseSnapshot(path, text, snapshot, why);
    }
    catch (const std::exception& e)
    {
        // Memory included: a refusal of the file, never the end of the program.
        why = path + ": " + e.what();
        return kScenesWrongParameters;
    }
}

namespace {

void AppendScope(std::string& out, const char* word, const ZSSimSceneScope& scope)
{
    out += std::string(word) + " " + (scope.m_bRouting ? "1 " : "0 ") + std::to_string(scope.m_Cids.size()) + " " +
           std::to_string(scope.m_RoutingEntries.size()) + " " + std::to_string(scope.m_Pars.size()) + "\n";
    for (const ZCSimControlStore::ZTKey& key : scope.m_Cids)
    {
        for (std::size_t i = 0; i < key.size(); ++i)
            out += (i == 0 ? "" : " ") + std::to_string(key[i]);
        out += "\n";
    }
    for (const auto& entry : scope.m_RoutingEntries)
        out += ToHex(&entry, sizeof entry) + "\n";
    for (int32_t type : scope.m_Pars)
        out += std::to_string(type) + "\n";
}

// A scope's line ("<word> <routing> <cids> <entries> <pars>") and the lines of its lists.
bool ReadScope(ZCSnapshotReader& reader, const char* word, ZSSimSceneScope& scope)
{
    int32_t counts[4] = {};
    if (!reader.NextWord(word))
        return false;
    const std::size_t at = reader.At();
    if (!reader.Numbers(counts, 4))
        return false;
    if (counts[0] != 0 && counts[0] != 1)
        return reader.OutOfRange(at, "the routing is 0 (free) or 1 (left alone)");
    for (int i = 1; i < 4; ++i)
        if (counts[i] < 0 || static_cast<std::size_t>(counts[i]) > ZCSimScenes::kMaxScopeEntries)
            return reader.OutOfRange(at, "a scope holds at most 2048 entries of each list");
    scope.m_bRouting = counts[0] == 1;
    std::map<ZCSimControlStore::ZTKey, int> cids;
    for (int32_t i = 0; i < counts[1]; ++i)
    {
        ZCSimControlStore::ZTKey key{};
        if (!reader.Next())
            return reader.FailAtEnd("expected " + std::to_string(counts[1]) + " control ids");
        if (!reader.Numbers(key.data(), key.size()))
            return false;
        const auto first = cids.emplace(key, reader.Line());
        if (!first.second)
            return reader.OutOfRange(reader.LineStart(), SimFile_ControlText(key) + " is given twice (first on line " +
                                                             std::to_string(first.first->second) + ")");
        scope.m_Cids.push_back(key);
    }
    scope.m_RoutingEntries.resize(static_cast<std::size_t>(counts[2]));
    for (auto& entry : scope.m_RoutingEntries)
    {
        if (!reader.Next())
            return reader.FailAtEnd("expected " + std::to_string(counts[2]) + " routing entries");
        if (!reader.Hex(&entry, sizeof entry))
            return false;
    }
    std::map<int32_t, int> pars;
    for (int32_t i = 0; i < counts[3]; ++i)
    {
        int32_t type = 0;
        if (!reader.Next())
            return reader.FailAtEnd("expected " + std::to_string(counts[3]) + " parameter types");
        if (!reader.Numbers(&type, 1))
            return false;
        const auto first = pars.emplace(type, reader.Line());
        if (!first.second)
            return reader.OutOfRange(reader.LineStart(), "parameter " + std::to_string(type) +
                                                             " is given twice (first on line " +
                                                             std::to_string(first.first->second) + ")");
        scope.m_Pars.push_back(type);
    }
    return true;
}

bool ReadListText(ZCSnapshotReader& reader, const char* word, std::string& text)
{
    return reader.NextWord(word) && reader.Text(text);
}

int ParseSceneList(const std::string& path, const std::string& text, ZSSimSceneState& state, std::string& why,
                   const std::atomic<bool>* stop)
{
    ZCSnapshotReader reader(path, text, why);
    ZSSimSceneState read;
    int32_t count = 0;
    if (!reader.Expect(kListHead) || !reader.NextWord("scenes"))
        return kScenesWrongParameters;
    std::size_t at = reader.At();
    if (!reader.Numbers(&count, 1))
        return kScenesWrongParameters;
    if (count < 0 || count > ZCSimScenes::kMaxScenes)
        return reader.OutOfRange(at, std::to_string(count) + " scenes are more than the 1000 a console holds"),
               kScenesWrongParameters;
    const auto isScene = [count](int32_t index) { return index >= -1 && index < count; };
    if (!reader.NextWord("recalled"))
        return kScenesWrongParameters;
    at = reader.At();
    if (!reader.Numbers(&read.m_Recalled, 1))
        return kScenesWrongParameters;
    if (!isScene(read.m_Recalled))
        return reader.OutOfRange(at, std::to_string(read.m_Recalled) + " is not a scene of the list"),
               kScenesWrongParameters;
    if (!reader.NextWord("hot") || !reader.Numbers(read.m_Hot.data(), read.m_Hot.size()))
        return kScenesWrongParameters;
    for (int32_t slot : read.m_Hot)
        if (!isScene(slot))
            return reader.OutOfRange(reader.LineStart(), std::to_string(slot) + " is not a scene of the list"),
                   kScenesWrongParameters;
    read.m_Scenes.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        if (stop != nullptr && stop->load())
            return kSimReadStopped;
        ZSSimScene scene;
        int32_t fields[2] = {};
        if (!reader.NextWord("scene"))
            return kScenesWrongParameters;
        // "<remote id> <locked> <snapshot>": the snapshot's id, or "-" for a scene that holds none.
        if (!reader.Numbers(fields, 2, true))
            return kScenesWrongParameters;
        if (fields[1] != 0 && fields[1] != 1)
            return reader.Fail("the lock is 0 or 1", reader.At() - 2), kScenesWrongParameters;
        scene.m_RemoteID = fields[0];
        scene.m_bLocked = fields[1] == 1;
        const std::string id = reader.Rest();
        if (id != "-")
        {
            if (!ZSSimSnapshotSlot::IsId(id))
                return reader.Fail("expected the id of a snapshot (16 hexadecimal digits in lower case) or \"-\""),
                       kScenesWrongParameters;
            scene.m_pSnapshot = ZSSimSnapshotSlot::OnDisk(id);
        }
        if (!ReadListText(reader, "name", scene.m_Name) || !ReadListText(reader, "note", scene.m_Note) ||
            !ReadScope(reader, "scope", scene.m_Scope))
            return kScenesWrongParameters;
        read.m_Scenes.push_back(std::move(scene));
    }
    if (!ReadScope(reader, "safe", read.m_RecallSafe) || !reader.Expect("end"))
        return kScenesWrongParameters;
    if (!reader.AtEnd())
        return reader.Next(), reader.Fail("text after the end of the scene list"), kScenesWrongParameters;
    state = std::move(read);
    return 0;
}

}  // namespace

std::string ZCSimScenesFile::Render(const ZSSimSceneState& state)
{
    std::string out = std::string(kListHead) + "\nscenes " + std::to_string(state.m_Scenes.size()) + "\nrecalled " +
                      std::to_string(state.m_Recalled) + "\nhot";
    for (int32_t slot : state.m_Hot)
        out += " " + std::to_string(slot);
    out += "\n";
    for (const ZSSimScene& scene : state.m_Scenes)
    {
        out += "scene " + std::to_string(scene.m_RemoteID) + (scene.m_bLocked ? " 1 " : " 0 ") +
               (scene.m_pSnapshot ? scene.m_pSnapshot->m_Id : std::string("-")) + "\nname ";
        AppendLineText(out, scene.m_Name);
        out += "note ";
        AppendLineText(out, scene.m_Note);
        AppendScope(out, "scope", scene.m_Scope);
    }
    AppendScope(out, "safe", state.m_RecallSafe);
    return out + "end\n";
}
