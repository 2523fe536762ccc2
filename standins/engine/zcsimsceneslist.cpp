// The scene list, the state file's line format of the console's own, read far faster than YAML:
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
// with in a text "\\" for a backslash, "\n" and "\r" for a line feed and a carriage return (a line
// whose text is empty ends in its space: "note "). Each snapshot is a file of its own
// (zcsimsnapshotfile.cpp), read only when a recall needs it.
#include "zcsimscenesfile.h"
#include "zcsimscenesfile_p.h"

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
        out += SimScenes_ToHex(&entry, sizeof entry) + "\n";
    for (int32_t type : scope.m_Pars)
        out += std::to_string(type) + "\n";
}

// A scope's line ("<word> <routing> <cids> <entries> <pars>") and the lines of its lists. A scope
// that lists one control or parameter twice keeps it after the program removes it (a removal
// takes one entry): refused at the second.
bool ReadScope(ZCSimSceneLines& reader, const char* word, ZSSimSceneScope& scope)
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
            return reader.OutOfRange(at, "a scope holds at most " + std::to_string(ZCSimScenes::kMaxScopeEntries) +
                                             " entries of each list");
    scope.m_bRouting = counts[0] == 1;
    ZCYamlGivenOnce<ZCSimControlStore::ZTKey> cids;
    for (int32_t i = 0; i < counts[1]; ++i)
    {
        ZCSimControlStore::ZTKey key{};
        if (!reader.Next())
            return reader.FailAtEnd("expected " + std::to_string(counts[1]) + " control ids");
        if (!reader.Numbers(key.data(), key.size()))
            return false;
        if (const ZSYamlFirstGiven* first = cids.AddLine(key, reader.Line()))
            return reader.FailGivenTwice(SimFile_ControlText(key), *first);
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
    ZCYamlGivenOnce<int32_t> pars;
    for (int32_t i = 0; i < counts[3]; ++i)
    {
        int32_t type = 0;
        if (!reader.Next())
            return reader.FailAtEnd("expected " + std::to_string(counts[3]) + " parameter types");
        if (!reader.Numbers(&type, 1))
            return false;
        if (const ZSYamlFirstGiven* first = pars.AddLine(type, reader.Line()))
            return reader.FailGivenTwice("parameter " + std::to_string(type), *first);
        scope.m_Pars.push_back(type);
    }
    return true;
}

bool ReadListText(ZCSimSceneLines& reader, const char* word, std::string& text)
{
    return reader.NextWord(word) && reader.Text(text);
}

}  // namespace

int SimScenes_ParseList(const std::string& path, const std::string& text, ZSSimSceneState& state, std::string& why,
                        const std::atomic<bool>* stop)
{
    ZCSimSceneLines reader(path, text, why);
    ZSSimSceneState read;
    int32_t count = 0;
    if (!reader.Expect(kScenesListHead) || !reader.NextWord("scenes"))
        return kScenesFileDamaged;
    std::size_t at = reader.At();
    if (!reader.Numbers(&count, 1))
        return kScenesFileDamaged;
    if (count < 0 || count > ZCSimScenes::kMaxScenes)
        return reader.OutOfRange(at, std::to_string(count) + " scenes are more than the " +
                                         std::to_string(ZCSimScenes::kMaxScenes) + " a console holds"),
               kScenesFileDamaged;
    const auto isScene = [count](int32_t index) { return index >= -1 && index < count; };
    if (!reader.NextWord("recalled"))
        return kScenesFileDamaged;
    at = reader.At();
    if (!reader.Numbers(&read.m_Recalled, 1))
        return kScenesFileDamaged;
    if (!isScene(read.m_Recalled))
        return reader.OutOfRange(at, std::to_string(read.m_Recalled) + " is not a scene of the list"),
               kScenesFileDamaged;
    if (!reader.NextWord("hot") || !reader.Numbers(read.m_Hot.data(), read.m_Hot.size()))
        return kScenesFileDamaged;
    for (int32_t slot : read.m_Hot)
        if (!isScene(slot))
            return reader.OutOfRange(reader.LineStart(), std::to_string(slot) + " is not a scene of the list"),
                   kScenesFileDamaged;
    read.m_Scenes.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        if (stop != nullptr && stop->load())
            return kSimReadStopped;
        ZSSimScene scene;
        int32_t fields[2] = {};
        if (!reader.NextWord("scene"))
            return kScenesFileDamaged;
        // "<remote id> <locked> <snapshot>": the snapshot's id, or "-" for a scene that holds none.
        if (!reader.Numbers(fields, 2, true))
            return kScenesFileDamaged;
        if (fields[1] != 0 && fields[1] != 1)
            return reader.Fail("the lock is 0 or 1", reader.At() - 2), kScenesFileDamaged;
        scene.m_RemoteID = fields[0];
        scene.m_bLocked = fields[1] == 1;
        const std::string id = reader.Rest();
        if (id != "-")
        {
            if (!ZSSimSnapshotSlot::IsId(id))
                return reader.Fail("expected the id of a snapshot (16 hexadecimal digits in lower case) or \"-\""),
                       kScenesFileDamaged;
            scene.m_pSnapshot = ZSSimSnapshotSlot::OnDisk(id);
        }
        if (!ReadListText(reader, "name", scene.m_Name) || !ReadListText(reader, "note", scene.m_Note) ||
            !ReadScope(reader, "scope", scene.m_Scope))
            return kScenesFileDamaged;
        read.m_Scenes.push_back(std::move(scene));
    }
    if (!ReadScope(reader, "safe", read.m_RecallSafe) || !reader.Expect("end"))
        return kScenesFileDamaged;
    if (!reader.AtEnd())
        return reader.Next(), reader.Fail("text after the end of the scene list"), kScenesFileDamaged;
    state = std::move(read);
    return 0;
}

std::string ZCSimScenesFile::Render(const ZSSimSceneState& state)
{
    std::string out = std::string(kScenesListHead) + "\nscenes " + std::to_string(state.m_Scenes.size()) +
                      "\nrecalled " + std::to_string(state.m_Recalled) + "\nhot";
    for (int32_t slot : state.m_Hot)
        out += " " + std::to_string(slot);
    out += "\n";
    for (const ZSSimScene& scene : state.m_Scenes)
    {
        out += "scene " + std::to_string(scene.m_RemoteID) + (scene.m_bLocked ? " 1 " : " 0 ") +
               (scene.m_pSnapshot ? scene.m_pSnapshot->m_Id : std::string("-")) + "\nname ";
        SimScenes_AppendLineText(out, scene.m_Name);
        out += "note ";
        SimScenes_AppendLineText(out, scene.m_Note);
        AppendScope(out, "scope", scene.m_Scope);
    }
    AppendScope(out, "safe", state.m_RecallSafe);
    return out + "end\n";
}
