// The simulated console's channel presets (see zcsimpresets.h).
#include "zcsimpresets.h"

#include <algorithm>
#include <exception>
#include <istream>
#include <map>
#include <new>

#include <yaml-cpp/yaml.h>

#include "zcsimkepttext.h"
#include "zcsimrouting.h"
#include "zcsimsessions.h"
#include "zcsimstatefile.h"
#include "zcsimyamldoc.h"
#include "zssavetarget.h"
#include "zyamlbound.h"

using tqMixerNS::ZSControlSelector;
using tqMixerNS::ZSTrackID;

namespace {
// RenderFile writes this number as "xps", and ParseFile accepts no other.
constexpr int kFileVersion = 1;

// The built-in factory presets: a few channel types, each setting the preamp gain, the fader, the
// pan and the rack switch of the channel. A user data of 0 is the flat channel.
struct ZSFactoryRow
{
    const char* m_Menu;  // "" for an entry at the top
    const char* m_Title;
    uint64_t m_UserData;
    double m_Gain, m_Fader, m_Pan, m_Rack;
};
// The order of the rows is the order of the menus and of the indexes. The user data must be
// unique, because the presets are stored under it and a repeated one would replace the earlier
// preset.
constexpr ZSFactoryRow kFactory[] = {
    {"Vocals", "Lead Vocal", 100, 0.55, 0.80, 0.50, 1.0},
    {"Vocals", "Backing Vocal", 101, 0.50, 0.70, 0.35, 1.0},
    {"Drums", "Kick", 200, 0.35, 0.85, 0.50, 1.0},
    {"Drums", "Snare", 201, 0.40, 0.80, 0.55, 1.0},
    {"Drums", "Overheads", 202, 0.45, 0.65, 0.50, 0.0},
    {"Keys and Guitars", "Acoustic Guitar", 300, 0.50, 0.70, 0.40, 1.0},
    {"Keys and Guitars", "Piano", 301, 0.45, 0.70, 0.60, 0.0},
    {"", "Flat Channel", 0, 0.00, 0.75, 0.50, 0.0},
};
// The four ids are the part of a store key that follows track type and track index, with the
// section first.
const ZSSimPreset::ZTAt kGain{0, 0, 0, 0};
const ZSSimPreset::ZTAt kFader{7, 0, -1, 0};
const ZSSimPreset::ZTAt kPan{7, 0, -1, 2};
const ZSSimPreset::ZTAt kRack{3, -1, -1, -1};

bool IsOwnSection(int32_t section)
{
    // Name and colour belong to the channel: Capture leaves them out and Apply does not touch
    // them, even when a preset file lists them.
    return section == ZCSimPresets::kNameSection || section == ZCSimPresets::kColourSection;
}

void EmitNode(YAML::Emitter& out, const ZSSimFactoryNode& node, int16_t& menuId)
{
    out << YAML::BeginMap << YAML::Key << "title" << YAML::Value << node.m_Title;
    // A node without children counts as a preset, so an empty menu would be written as one.
    if (node.m_Children.empty())
    {
        out << YAML::Key << "index" << YAML::Value << node.m_Index;
        out << YAML::Key << "userData" << YAML::Value << node.m_UserData;
        out << YAML::Key << "flags" << YAML::Value << 0;
    }
    else
    {
        // The counter is shared by the whole recursion and a menu takes its number before its
        // children do: Vocals is 0, Drums 1, Keys and Guitars 2.
        out << YAML::Key << "menuID" << YAML::Value << menuId++;
        out << YAML::Key << "subMenu" << YAML::Value << YAML::BeginSeq;
        for (const ZSSimFactoryNode& child : node.m_Children)
            EmitNode(out, child, menuId);
        out << YAML::EndSeq;
    }
    out << YAML::EndMap;
}

void CollectFactory(const std::vector<ZSSimFactoryNode>& nodes, const std::map<uint64_t, ZSSimPreset>& presets,
                    std::vector<ZSSimPreset>& out)
{
    // Walks the tree and not the map, so the presets come in menu order. The map is ordered by
    // user data and would put Flat Channel, with its 0, first instead of last.
    for (const ZSSimFactoryNode& node : nodes)
    {
        if (!node.m_Children.empty())
        {
            CollectFactory(node.m_Children, presets, out);
            continue;
        }
        auto it = presets.find(node.m_UserData);
        if (it != presets.end())
            out.push_back(it->second);
    }
}

// Reads the preset at `at` of the list. False with why (the file's refusal: the place, the field,
// the reason) when it is malformed; `key` names the field being read, for a conversion that throws.
bool ReadPreset(const ZCSimYamlDoc::ZCNode& node, std::size_t at, const std::string& file, ZSSimPreset& preset,
                std::string& key, std::string& why)
{
    const std::string where = "presets[" + std::to_string(at) + "]";
    // Returns false so that a check can fill `why` and leave the function in one statement.
    const auto refuse = [&](const ZCSimYamlDoc::ZCNode& place, const std::string& field, const std::string& reason) {
        why = YamlBound_Error(file, place.Mark(), where + field + ": " + reason);
        return false;
    };
    key = where + ".name";
    // An entry that is not a map is treated as one without a name and refused as "missing".
    const ZCSimYamlDoc::ZCNode name = node.IsMap() ? node["name"] : ZCSimYamlDoc::ZCNode();
    if (!name)
        return refuse(node, ".name", "missing");
    if (!name.IsScalar())
        return refuse(name, ".name", "not a text");
    preset.m_Name = name.Scalar();
    if (preset.m_Name.empty() || preset.m_Name.size() > ZCSimPresets::kMaxNameBytes)
        return refuse(name, ".name", "empty or longer than 127 bytes");
    const std::string nameWhy = SimText_WhyNotKept(preset.m_Name);
    if (!nameWhy.empty())
        return refuse(name, ".name", nameWhy);
    const ZCSimYamlDoc::ZCNode controls = node["controls"];
    // A preset without controls is valid and stays empty.
    if (!controls)
        return true;
    if (!controls.IsSequence())
        return refuse(controls, ".controls", "not a list");
    // The entry that gave each control: the second of one control would win without a word.
    ZCYamlGivenOnce<ZSSimPreset::ZTAt> given;
    for (std::size_t i = 0; i < controls.size(); ++i)
    {
        const std::string control = ".controls[" + std::to_string(i) + "]";
        const ZCSimYamlDoc::ZCNode c = controls[i];
        // An entry that is not a map gives an empty place, and the test below then stops before it
        // asks for the value.
        const ZCSimYamlDoc::ZCNode place = c.IsMap() ? c["at"] : ZCSimYamlDoc::ZCNode();
        if (!place || !place.IsSequence() || place.size() != 4 || !c["value"] || !c["value"].IsScalar())
            return refuse(c, control, "needs at (four numbers) and value");
        ZSSimPreset::ZTAt id{};
        for (std::size_t k = 0; k < 4; ++k)
        {
            // Set before each conversion: as<> throws when the text is no number, and ParseFile's
            // handler uses the last key to name the field.
            key = where + control + ".at[" + std::to_string(k) + "]";
            id[k] = place[k].as<int32_t>();
        }
        ZCSimControlStore::ZSEntry entry;
        key = where + control + ".value";
        entry.m_Value = c["value"].as<double>();
        if (const ZCSimYamlDoc::ZCNode text = c["text"])
        {
            key = where + control + ".text";
            entry.m_Text = text.as<std::string>();
            const std::string textWhy = SimText_WhyNotKept(entry.m_Text);
            if (!textWhy.empty())
                return refuse(text, control + ".text", textWhy);
        }
        // A strip's width or tap the store would not take, refused at its place.
        const ZCSimControlStore::ZTKey onChannel{0, 0, id[0], id[1], id[2], id[3]};
        const std::string value = ZCSimRouting::WhyNotValue(onChannel, entry.m_Value);
        if (!value.empty())
            return refuse(c["value"], control + ".value", value);
        // A width's layout; without it, the width's own.
        if (const ZCSimYamlDoc::ZCNode stem = c["stem"])
        {
            // The layout is judged together with the width it was given for, so the value goes in
            // beside the stem's text; m_Stem is handed over to receive the result.
            const std::string layout =
                ZCSimRouting::WhyNotLayout(onChannel, entry.m_Value, stem.Scalar(), entry.m_Stem);
            if (!layout.empty())
                return refuse(stem, control + ".stem", layout);
        }
        // Tested before the emplace below, which would silently keep the first of two entries. Add
        // gives null for a control that is new.
        if (const ZSYamlFirstGiven* first = given.Add(id, where + control + ".at", place.Mark()))
            return refuse(place, control + ".at",
                          ZCYamlGivenOnce<ZSSimPreset::ZTAt>::Refusal(SimFile_ControlText(id), *first));
        preset.m_Controls.emplace(id, entry);
    }
    ZCSimRouting::TakeOldTaps(preset.m_Controls);
    return true;
}
}  // namespace

void ZCSimPresets::Reset(const std::string& userFile, std::string& notice)
{
    m_Factory.clear();
    m_FactoryPresets.clear();
    int32_t index = 0;
    // Builds two structures from each row: a leaf in the menu tree, and the preset itself, stored
    // under its user data. "Lead Vocal" creates the Vocals menu, "Backing Vocal" finds it, and
    // "Flat Channel" has no menu and goes to the top level. The indexes run on across the menus,
    // from 0 to 7.
    for (const ZSFactoryRow& row : kFactory)
    {
        ZSSimFactoryNode leaf;
        leaf.m_Title = row.m_Title;
        leaf.m_Index = index++;
        leaf.m_UserData = row.m_UserData;
        std::vector<ZSSimFactoryNode>* level = &m_Factory;
        if (*row.m_Menu != '\0')
        {
            auto menu = std::find_if(m_Factory.begin(), m_Factory.end(),
                                     [&](const ZSSimFactoryNode& n) { return n.m_Title == row.m_Menu; });
            if (menu == m_Factory.end())
            {
                ZSSimFactoryNode node;
                node.m_Title = row.m_Menu;
                m_Factory.push_back(node);
                // The push may have moved the vector's elements, so the iterator is taken again
                // before `level` points into it.
                menu = m_Factory.end() - 1;
            }
            level = &menu->m_Children;
        }
        level->push_back(leaf);
        ZSSimPreset preset;
        preset.m_Name = row.m_Title;
        preset.m_Controls[kGain].m_Value = row.m_Gain;
        preset.m_Controls[kFader].m_Value = row.m_Fader;
        preset.m_Controls[kPan].m_Value = row.m_Pan;
        preset.m_Controls[kRack].m_Value = row.m_Rack;
        m_FactoryPresets[row.m_UserData] = preset;
    }
    m_Users.clear();
    m_Channels.clear();
    m_Copy = m_RackCopy = ZSSimPreset();
    m_bHasCopy = m_bHasRackCopy = false;
    m_FactoryOverride.clear();
    m_bFactoryOverride = false;
    m_UserFile.clear();
    m_bUserFileHeld = false;
    notice.clear();
    // Without a path the user presets live in memory only, and PersistUsers writes nothing.
    if (!userFile.empty())
        AdoptUserFile(userFile, ReadUserFile(userFile), notice);
}

ZCSimPresets::ZSUserFileRead ZCSimPresets::ReadUserFile(const std::string& path, const std::atomic<bool>* stop)
{
    // Works on no state of the console; the result is taken over separately by AdoptUserFile.
    // Setting `stop` ends the parsing early with kSimReadStopped.
    ZSUserFileRead read;
    read.m_Result = ReadFile(path, read.m_Presets, read.m_Error, &read.m_Skipped, stop);
    return read;
}

void ZCSimPresets::AdoptUserFile(const std::string& userFile, ZSUserFileRead read, std::string& notice)
{
    m_Users.clear();
    m_UserFile = userFile;
    m_bUserFileHeld = false;
    notice.clear();
    // A missing file is no damage: its path is already stored, so the first save creates it.
    if (m_UserFile.empty() || read.m_Result == kMissing)
        return;
    std::vector<ZSSimPreset>& stored = read.m_Presets;
    std::vector<std::string>& skipped = read.m_Skipped;
    const std::string& error = read.m_Error;
    // The presets past the limit are dropped from the end and noted as skipped. That alone sends
    // the file down the damaged path below, so the full file is kept aside before the shorter list
    // is written over it.
    if (stored.size() > kMaxUserPresets)
    {
        skipped.push_back(std::to_string(stored.size() - kMaxUserPresets) + " presets past the " +
                          std::to_string(kMaxUserPresets) + " the console holds");
        stored.resize(kMaxUserPresets);
    }
    // After a failed read this list is empty, since ParseFile fills its result only on success.
    m_Users = std::move(stored);
    if (read.m_Result == 0 && skipped.empty())
        return;
    // Damaged: kept aside before anything is written, then its good presets written back, so the
    // next start finds a sound file and the user is told only this once.
    std::string why = read.m_Result != 0 ? error : skipped.front();
    // The notice gives the first reason in full and counts the others: three skipped presets read
    // as the first reason "(and 2 more)".
    if (read.m_Result == 0 && skipped.size() > 1)
        why += " (and " + std::to_string(skipped.size() - 1) + " more)";
    std::string asideError;
    const std::string aside = SimState_KeepAside(m_UserFile, asideError);
    notice = SimState_DamagedNotice("user presets file", m_UserFile, why, aside, asideError);
    if (aside.empty())
    {
        // The damaged file is then the only copy of what it holds. Holding it makes PersistUsers
        // skip every write until the next Reset or AdoptUserFile; the presets that could be read
        // stay usable in memory.
        m_bUserFileHeld = true;
        return;
    }
    notice += "\n" + std::to_string(m_Users.size()) + (m_Users.size() == 1 ? " preset was" : " presets were") +
              " read from it and kept.";
    std::string written;
    // A failed write only adds to the notice: the presets are in memory and the damaged file has
    // been kept aside. With no preset read, nothing is written.
    if (!m_Users.empty() && PersistUsers(written) != 0)
        notice += "\nThey could not be written back: " + written + ".";
}

std::string ZCSimPresets::FactoryYaml() const
{
    // The override is returned as it was given, without parsing. It replaces only this text:
    // FindFactory and FactoryPresets keep working on the built-in tree.
    if (m_bFactoryOverride)
        return m_FactoryOverride;
    YAML::Emitter out;
    int16_t menuId = 0;
    out << YAML::BeginSeq;
    for (const ZSSimFactoryNode& node : m_Factory)
        EmitNode(out, node, menuId);
    out << YAML::EndSeq;
    return std::string(out.c_str()) + "\n";
}

void ZCSimPresets::OverrideFactoryYaml(const std::string& text, bool on)
{
    m_FactoryOverride = text;
    m_bFactoryOverride = on;
}

const ZSSimPreset* ZCSimPresets::FindFactory(uint64_t userData, const std::string& title) const
{
    // The user data decides and the title is only a fallback. User data 0 with the title "Kick"
    // finds Flat Channel; an unknown 999 with the title "Kick" finds Kick. The pointer leads into
    // the map and must not be kept across a Reset.
    auto it = m_FactoryPresets.find(userData);
    if (it != m_FactoryPresets.end())
        return &it->second;
    for (const auto& kv : m_FactoryPresets)
        if (kv.second.m_Name == title)
            return &kv.second;
    return nullptr;
}

std::vector<ZSSimPreset> ZCSimPresets::FactoryPresets() const
{
    std::vector<ZSSimPreset> out;
    CollectFactory(m_Factory, m_FactoryPresets, out);
    return out;
}

std::vector<std::string> ZCSimPresets::UserNames() const
{
    std::vector<std::string> names;
    for (const ZSSimPreset& p : m_Users)
        names.push_back(p.m_Name);
    return names;
}

const ZSSimPreset* ZCSimPresets::FindUser(const std::string& name) const
{
    // The pointer leads into the vector, so it must not be used after a preset has been added or
    // deleted or the list reloaded.
    for (const ZSSimPreset& p : m_Users)
        if (p.m_Name == name)
            return &p;
    return nullptr;
}

int ZCSimPresets::SaveUser(const ZSSimPreset& preset, bool mustBeNew)
{
    // The same conditions the file reader sets for a name, so that a saved preset can be read
    // back.
    if (preset.m_Name.empty() || preset.m_Name.size() > kMaxNameBytes || !SimText_WhyNotKept(preset.m_Name).empty())
        return kBadArgument;
    for (ZSSimPreset& p : m_Users)
    {
        if (p.m_Name != preset.m_Name)
            continue;
        if (mustBeNew)
            return kTaken;
        // Replaced in place: the preset keeps its position, and a full list does not stop it. Only
        // memory changes here; PersistUsers writes the file.
        p = preset;
        return 0;
    }
    if (m_Users.size() >= kMaxUserPresets)
        return kFull;
    m_Users.push_back(preset);
    return 0;
}

int ZCSimPresets::DeleteUser(const std::string& name)
{
    auto it = std::find_if(m_Users.begin(), m_Users.end(), [&](const ZSSimPreset& p) { return p.m_Name == name; });
    if (it == m_Users.end())
        return kUnknown;
    m_Users.erase(it);
    // Channels that carried the deleted preset go back to the default state, so none refers to a
    // name that is gone. Only state 2 is matched, so a channel in another state keeps a preset of
    // the same name.
    for (auto& kv : m_Channels)
        if (kv.second.m_State == 2 && kv.second.m_Name == name)
            kv.second = ZSSimChannelPreset();
    return 0;
}

int ZCSimPresets::RenameUser(const std::string& oldName, const std::string& newName)
{
    if (newName.empty() || newName.size() > kMaxNameBytes || !SimText_WhyNotKept(newName).empty())
        return kBadArgument;
    auto it = std::find_if(m_Users.begin(), m_Users.end(), [&](const ZSSimPreset& p) { return p.m_Name == oldName; });
    if (it == m_Users.end())
        return kUnknown;
    // Renaming a preset to its present name is allowed; without the first test it would find
    // itself and be refused as taken.
    if (oldName != newName && FindUser(newName) != nullptr)
        return kTaken;
    it->m_Name = newName;
    // The channels that carry the preset carry it under its new name.
    for (auto& kv : m_Channels)
        if (kv.second.m_State == 2 && kv.second.m_Name == oldName)
            kv.second.m_Name = newName;
    return 0;
}

int ZCSimPresets::AddUsers(const std::vector<ZSSimPreset>& presets)
{
    // Counts the new names before anything is stored, so a list without enough room is refused
    // unchanged. With one place left, two new names give kFull, while one new and one known name
    // fit.
    std::size_t added = 0;
    for (const ZSSimPreset& p : presets)
        if (FindUser(p.m_Name) == nullptr)
            ++added;
    if (m_Users.size() + added > kMaxUserPresets)
        return kFull;
    // A preset whose name is already known replaces the old one.
    for (const ZSSimPreset& p : presets)
        if (SaveUser(p, false) != 0)
            return kBadArgument;
    return 0;
}

std::string ZCSimPresets::RenderFile(const std::vector<ZSSimPreset>& presets)
{
    YAML::Emitter out;
    out << YAML::BeginMap << YAML::Key << "xps" << YAML::Value << kFileVersion;
    out << YAML::Key << "presets" << YAML::Value << YAML::BeginSeq;
    for (const ZSSimPreset& p : presets)
    {
        out << YAML::BeginMap << YAML::Key << "name" << YAML::Value << YAML::DoubleQuoted << p.m_Name;
        out << YAML::Key << "controls" << YAML::Value << YAML::BeginSeq;
        // Each control goes on a line of its own in flow style. Empty text and a stem of 0 are
        // left out; ReadPreset treats the missing fields as the defaults, so nothing is lost.
        for (const auto& kv : p.m_Controls)
        {
            out << YAML::Flow << YAML::BeginMap << YAML::Key << "at" << YAML::Value << YAML::Flow << YAML::BeginSeq;
            for (int32_t v : kv.first)
                out << v;
            out << YAML::EndSeq << YAML::Key << "value" << YAML::Value << SimFile_Number(kv.second.m_Value);
            if (!kv.second.m_Text.empty())
                out << YAML::Key << "text" << YAML::Value << YAML::DoubleQuoted << kv.second.m_Text;
            if (kv.second.m_Stem != 0)
                out << YAML::Key << "stem" << YAML::Value << kv.second.m_Stem;
            out << YAML::EndMap;
        }
        out << YAML::EndSeq << YAML::EndMap;
    }
    out << YAML::EndSeq << YAML::EndMap;
    return std::string(out.c_str()) + "\n";
}

int ZCSimPresets::ParseFile(const std::string& text, const std::string& file, std::vector<ZSSimPreset>& out,
                            std::string& error, std::vector<std::string>* skipped, const std::atomic<bool>* stop)
{
    // Collected here and copied to `out` only at the very end, so on a refusal or a stop the
    // caller's list stays as it was.
    std::vector<ZSSimPreset> presets;
    auto stopped = [&] {
        if (stop == nullptr || !stop->load())
            return false;
        error = file + ": not read: the console is stopping";
        return true;
    };
    // Every refusal in one form with the other readers': the file, the place, the field and why.
    const auto refuse = [&](const ZCSimYamlDoc::ZCNode& place, const std::string& why) {
        error = YamlBound_Error(file, place.Mark(), why);
        return kUnreadable;
    };
    try
    {
        ZCSimYamlDoc doc;
        // The limits on values, text and controls apply while the text is being parsed, so an
        // oversized file is refused before its whole tree is built. ZCSimYamlTooMany, handled
        // below, reports which limit was passed.
        doc.Parse(text, kMaxValues, kMaxTextBytes,
                  {{"controls", kMaxControls, "controls, the most the presets of a console hold", true}}, stop);
        const ZCSimYamlDoc::ZCNode root = doc.Root();
        // Asked before the document is judged, since a parse that was stopped may have left it
        // incomplete.
        if (stopped())
            return kSimReadStopped;
        // The refusal points at the version when there is one, and otherwise at the start of the
        // document.
        if (!root.IsMap() || !root["xps"] || !root["xps"].IsScalar() || root["xps"].as<int>() != kFileVersion)
            return refuse(root.IsMap() && root["xps"] ? root["xps"] : root, "xps: not a preset file of version 1");
        const ZCSimYamlDoc::ZCNode list = root["presets"];
        if (!list)
            return refuse(root, "presets: missing");
        if (!list.IsSequence())
            return refuse(list, "presets: not a list");
        // The sum over the whole list is checked before the first preset is built; this limit
        // refuses the file and does not just skip presets.
        std::size_t controls = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            controls += list[i]["controls"].size();
        ZCYamlGivenOnce<std::string> names;  // each name read, and the preset that has it
        if (controls > kMaxControls)
            return refuse(list, "presets: the file holds " + std::to_string(controls) + " controls, more than the " +
                                    std::to_string(kMaxControls) + " the console's presets may hold");
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            // A preset costs at most the controls of the largest console: a stop ends the read
            // within one.
            if (stopped())
                return kSimReadStopped;
            ZSSimPreset preset;
            std::string key;
            std::string bad;
            bool good = false;
            // This inner handler keeps a failed conversion to its own preset. In the outer one it
            // would refuse the entire file.
            try
            {
                good = ReadPreset(list[i], i, file, preset, key, bad);
            }
            catch (const YAML::Exception& e)
            {
                bad = YamlBound_Error(file, e.mark, key + ": " + YamlBound_Reason(e));
            }
            // A name is how a preset is found: a second preset of one name could never be.
            if (good)
            {
                // Only a preset that was read without fault claims its name. If presets[0] is a
                // "Kick" with a bad value and presets[1] a sound "Kick", the second is kept.
                const std::string path = "presets[" + std::to_string(i) + "].name";
                const ZCSimYamlDoc::ZCNode name = list[i]["name"];
                if (const ZSYamlFirstGiven* first = names.Add(preset.m_Name, path, name.Mark()))
                {
                    good = false;
                    bad = YamlBound_Error(
                        file, name.Mark(),
                        path + ": " + ZCYamlGivenOnce<std::string>::Refusal("the name " + preset.m_Name, *first));
                }
            }
            // With a `skipped` list a bad preset is noted and the reading goes on; without one,
            // the first bad preset refuses the file.
            if (good)
                presets.push_back(preset);
            else if (skipped != nullptr)
                skipped->push_back(bad);
            else
                return error = bad, kUnreadable;
        }
    }
    catch (const ZCSimYamlTooMany& e)
    {
        // This handler stands before the one for YAML::Exception, so that the message can use the
        // key and count it carries. A stop takes precedence over any error it may have caused.
        if (stopped())
            return kSimReadStopped;
        // An empty key means a limit of the whole file was passed; otherwise the key names the
        // list that grew too long.
        error =
            YamlBound_Error(file, e.mark,
                            e.m_Key.empty() ? "the file holds " + e.msg + ", more than the presets of a console take"
                                            : e.m_Key + ": " + e.msg);
        return kUnreadable;
    }
    catch (const YAML::Exception& e)
    {
        if (stopped())
            return kSimReadStopped;  // the text was cut short: its error says nothing of the file
        error = YamlBound_Error(file, e);
        return kUnreadable;
    }
    catch (const std::bad_alloc&)
    {
        // Refused as a damaged file is: kept aside and told, the console goes on without it.
        error = file + ": not read: it needs more memory than the console has";
        return kUnreadable;
    }
    catch (const std::exception& e)
    {
        error = file + ": not read: " + e.what();
        return kUnreadable;
    }
    // What the console reads it can write again: the presets saved again are within the bound of
    // the file they would be written to.
    const std::size_t saved = SavedSize(presets, static_cast<std::size_t>(kMaxFileBytes));
    if (saved > static_cast<std::size_t>(kMaxFileBytes))
    {
        error = file + ": saved again, the presets would take " + std::to_string(saved) + " bytes, more than the " +
                std::to_string(kMaxFileBytes) + " bytes a preset file may hold";
        return kUnreadable;
    }
    out = presets;
    return 0;
}

std::size_t ZCSimPresets::SavedSize(const std::vector<ZSSimPreset>& presets, std::size_t within)
{
    // Counted first, at most what each line takes ("      - {at: [", the ids, "], value: ", the
    // value, ", text: " and the text, "}"); rendered only when that count is over `within`.
    std::size_t most = 32;
    for (const ZSSimPreset& p : presets)
    {
        // One byte of a name can take four as an escape such as \x01, so a name of 10 bytes counts
        // as 40. The 32 covers the keys, quotes, indents and line ends around it.
        most += 32 + 4 * p.m_Name.size();
        for (const auto& kv : p.m_Controls)
        {
            // The parts are the opening, the three ", " between the four ids, "], value: ", the
            // number, and the closing brace with its line end. The ids 7, 0, -1, 0 then add 5
            // characters.
            most += 16 + 3 * 2 + 12 + SimFile_Number(kv.second.m_Value).size() + 2;
            for (const int32_t id : kv.first)
                most += std::to_string(id).size();
            if (!kv.second.m_Text.empty())
                most += 8 + 2 + 4 * kv.second.m_Text.size();
            if (kv.second.m_Stem != 0)
                most += 8 + std::to_string(kv.second.m_Stem).size();
        }
    }
    // Rendering is the costly way, so it is left for lists whose estimate goes over; it then
    // decides whether they really do.
    return most <= within ? most : RenderFile(presets).size();
}

int ZCSimPresets::ReadFile(const std::string& path, std::vector<ZSSimPreset>& out, std::string& error,
                           std::vector<std::string>* skipped, const std::atomic<bool>* stop)
{
    std::string text;
    // A missing file has its own result because it is normal for a console without saved presets.
    // Anything else that keeps the file from being read is a refusal, and SimFile_Read is given
    // `error` for the reason.
    switch (SimFile_Read(path, kMaxFileBytes, "preset file", text, error))
    {
    case ZESimFileRead::eRead:
        break;
    case ZESimFileRead::eMissing:
        return kMissing;
    default:
        return kUnreadable;
    }
    return ParseFile(text, path, out, error, skipped, stop);
}

int ZCSimPresets::WriteFile(const std::string& path, const std::vector<ZSSimPreset>& presets, std::string& error)
{
    // A file its reader would refuse is not written: the one there stays.
    std::size_t controls = 0;
    // All checks come before the write, so each refusal leaves the old file as it is.
    for (const ZSSimPreset& p : presets)
        controls += p.m_Controls.size();
    if (controls > kMaxControls)
    {
        error = "cannot write " + path + ": the presets hold " + std::to_string(controls) +
                " controls, more than the " + std::to_string(kMaxControls) +
                " a preset file may hold; nothing was written";
        return kNotWritable;
    }
    // Nor one whose names or texts would come back changed.
    for (std::size_t i = 0; i < presets.size(); ++i)
    {
        std::string why = SimText_WhyNotKept(presets[i].m_Name);
        // Stops at the first reason found. The message counts presets from 1, unlike the reader's
        // refusals, which name places as presets[0].
        for (auto it = presets[i].m_Controls.begin(); why.empty() && it != presets[i].m_Controls.end(); ++it)
            why = SimText_WhyNotKept(it->second.m_Text);
        if (!why.empty())
        {
            error = "cannot write " + path + ": a name or text of preset " + std::to_string(i + 1) + " is " + why +
                    "; nothing was written";
            return kNotWritable;
        }
    }
    const std::string text = RenderFile(presets);
    // Checked on the rendered text, since escapes and number formats make the size hard to tell
    // from the presets alone.
    const std::string over = SimFile_CheckBound(text.size(), kMaxFileBytes, "preset file");
    if (!over.empty())
    {
        error = "cannot write " + path + ": " + over;
        return kNotWritable;
    }
    return ZCSimSessions::WriteFileAtomic(path, text, error);
}

bool ZCSimPresets::IsUsablePath(const std::string& path)
{
    return tqMixerNS::IsPlainAbsolutePath(path);
}

ZSSimPreset ZCSimPresets::Capture(const ZCSimControlStore& controls, const ZSTrackID& track, const std::string& name)
{
    ZSSimPreset preset;
    preset.m_Name = name;
    for (const auto& kv : controls.All())
    {
        const ZCSimControlStore::ZTKey& k = kv.first;
        // A store key holds six numbers: track type, track index and the four ids. The first two
        // select the channel and are then dropped, so the preset fits any other channel.
        if (k[0] != track.m_TrackType || k[1] != track.m_Index || IsOwnSection(k[2]))
            continue;
        // Only controls the store holds are captured. One that is absent has its untouched value,
        // and Apply takes its absence from the preset as just that.
        preset.m_Controls[{k[2], k[3], k[4], k[5]}] = kv.second;
    }
    // A preset holds the routing a load may ask for: an input channel's widths even where the
    // store holds none, the fresh channel's (ZCSimRouting::IsFreshWidth).
    if (track.m_TrackType == tqMixerNS::eTrackType_Input)
        for (const bool input : {true, false})
        {
            const ZCSimControlStore::ZTKey k = ZCSimRouting::WidthKey(track.m_TrackType, track.m_Index, input);
            ZCSimControlStore::ZSEntry fresh;
            fresh.m_Value = ZCSimRouting::kFreshWidth;
            // emplace adds the width only where the loop above captured none, so a width that was
            // set is not overwritten.
            preset.m_Controls.emplace(ZSSimPreset::ZTAt{k[2], k[3], k[4], k[5]}, fresh);
        }
    return preset;
}

std::vector<ZCSimControlStore::ZTKey> ZCSimPresets::Apply(const ZSSimPreset& preset, ZCSimControlStore& controls,
                                                          const ZSTrackID& track,
                                                          const std::vector<ZSControlSelector>& excluded, ZEApply how)
{
    // Controls the load must leave alone: the channel's name and colour, and whatever the caller's
    // selectors match. They are neither written nor reset.
    auto kept = [&](const ZSSimPreset::ZTAt& at) {
        if (IsOwnSection(at[0]))
            return true;
        for (const ZSControlSelector& s : excluded)
            if (s.Matches(at[0], at[1], at[2], at[3]))
                return true;
        return false;
    };
    const auto keyOf = [&track](const ZSSimPreset::ZTAt& at) {
        return ZCSimControlStore::ZTKey{track.m_TrackType, track.m_Index, at[0], at[1], at[2], at[3]};
    };
    // The routing is the channel's patch, not its sound: it is left unless the load asks for the
    // preset's, which is then the channel's routing whole, as every other control is (a width the
    // preset lacks was a fresh channel's: a preset of an older writer holds none).
    const bool takeRouting = how == ZEApply::eSoundAndRouting;
    const auto takes = [takeRouting](const ZCSimControlStore::ZTKey& key) {
        return takeRouting || !ZCSimRouting::IsRoutingKey(key);
    };
    // What each control of the channel becomes: the preset's entry, or none (its untouched value).
    std::map<ZSSimPreset::ZTAt, const ZCSimControlStore::ZSEntry*> target;
    // First every control the channel has is marked for removal, then the preset's entries replace
    // the marks. If the channel holds gain and pan and the preset gain and fader, then gain and
    // fader are written and pan is erased. With eItsControlsOnly the marking is left out, and pan
    // stays.
    if (how != ZEApply::eItsControlsOnly)
        for (const auto& kv : controls.All())
        {
            const ZCSimControlStore::ZTKey& k = kv.first;
            if (k[0] == track.m_TrackType && k[1] == track.m_Index && takes(k))
                target[{k[2], k[3], k[4], k[5]}] = nullptr;
        }
    // A fresh channel's width is the store's absence of one: the preset puts it as that.
    for (const auto& kv : preset.m_Controls)
        if (takes(keyOf(kv.first)))
            target[kv.first] = ZCSimRouting::IsFreshWidth(keyOf(kv.first), kv.second) ? nullptr : &kv.second;
    std::vector<ZCSimControlStore::ZTKey> changed;
    // The store is changed only here, after the loop over its entries has ended, because erasing
    // during that loop would pull entries from under it. The targets point into `preset`, which
    // must stay unchanged meanwhile.
    for (const auto& kv : target)
    {
        if (kept(kv.first))
            continue;
        const ZCSimControlStore::ZTKey key = keyOf(kv.first);
        // A control that already is as wanted, or that PutRead refuses, is not reported. The
        // returned keys are those that were written or erased, so loading the same preset twice in
        // a row reports nothing for controls that already match.
        const ZCSimControlStore::ZSEntry* now = controls.Find(key);
        if (kv.second == nullptr)
        {
            if (now == nullptr)
                continue;
            controls.Erase(key);
        }
        else if ((now != nullptr && *now == *kv.second) ||
                 !ZCSimRouting::PutRead(controls, key, *kv.second, "a preset"))
        {
            continue;
        }
        changed.push_back(key);
    }
    return changed;
}

ZSSimChannelPreset& ZCSimPresets::Channel(const ZSTrackID& track)
{
    // A channel asked for the first time gets a default entry here, so the caller always has one
    // to write to.
    return m_Channels[{track.m_TrackType, track.m_Index}];
}

void ZCSimPresets::SetCopy(const ZSSimPreset& preset)
{
    // Kept as a copy, so later changes to the preset it came from do not reach it. The rack copy
    // is held apart, and setting one leaves the other in place.
    m_Copy = preset;
    m_bHasCopy = true;
}

void ZCSimPresets::SetRackCopy(const ZSSimPreset& preset)
{
    m_RackCopy = preset;
    m_bHasRackCopy = true;
}

int ZCSimPresets::PersistUsers(std::string& error) const
{
    // Without a user file, or while a damaged one is held, nothing is written and the result is 0;
    // the presets then last only as long as this run.
    if (m_UserFile.empty() || m_bUserFileHeld)
        return 0;
    return WriteFile(m_UserFile, m_Users, error);
}

// The two limits have to be changed together: the build stops when they differ.
static_assert(ZCSimPresets::kMaxControls == ZCSimSessions::kMaxMixControls,
              "a preset file holds at most the controls of the largest session");
