// The simulated console's user keys (zcsimuserkeys.h).
#include "zcsimuserkeys.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <yaml-cpp/yaml.h>

#include "zcsimkepttext.h"
#include "zcsimstatefile.h"
#include "zemixercontrolids.h"
#include "zsmixerparamconfig.h"
#include "zssurfacecommand.h"
#include "zssurfaceevent.h"
#include "zyamlbound.h"

namespace {

// OnCommand takes a command as a user-key one only when m_Command is 37, m_Param1 is 6 and
// m_Param2 is the key set 5; the key number itself arrives in m_Value.
constexpr int32_t kCommandUserKey = 37;
constexpr int32_t kSubKindUserKey = 6;

constexpr int32_t kControlMute = 11;
constexpr int32_t kControlInputFlip = 5;
constexpr int32_t kControlVirtualGain = 18;
constexpr int32_t kControlRackLayer = 17;  // a channel's rack layer: 1.0 shown, 0.0 not
constexpr int32_t kUserKeyCategory = 7;
constexpr int32_t kPluginWindowCategory = 10;

// Save writes this number and Reset refuses a file that carries another, so a change to the file's
// layout has to touch both along with ReadKey.
constexpr int kUserKeysStateVersion = 1;
// A record is four 32-bit fields in bytes 0 to 15 (function, param and the two track numbers), the
// long text in bytes 16 to 80 and the short one in bytes 81 to 145: 16 + 65 + 65 gives the 146 of
// kRecordSize.
constexpr std::size_t kLongTextOffset = 16;
constexpr std::size_t kShortTextOffset = kLongTextOffset + ZCSimUserKeys::kTextSize;

int32_t FieldOf(const uint8_t* record, int field)
{
    // Copied rather than read through a cast pointer, since the record is a plain byte array with
    // no promised alignment for int32_t. Field 3, for example, starts at byte 12.
    int32_t value = 0;
    std::memcpy(&value, record + field * sizeof(int32_t), sizeof value);
    return value;
}

std::string TextOf(const uint8_t* record, std::size_t offset)
{
    const char* text = reinterpret_cast<const char*>(record + offset);
    // strnlen keeps the read inside the field even when no zero byte ends the text.
    return std::string(text, strnlen(text, ZCSimUserKeys::kTextSize));
}

// One key of the state file into its record; false (with the reason) for anything out of shape.
bool ReadKey(const YAML::Node& entry, uint16_t& key, std::array<uint8_t, ZCSimUserKeys::kRecordSize>& bytes,
             std::string& why)
{
    // IsMap has to come first, because yaml-cpp throws when a scalar is indexed by name. The size
    // test on track makes the reads of its elements 0 and 1 below valid.
    if (!entry.IsMap() || !entry["key"] || !entry["function"] || !entry["param"] || !entry["track"] ||
        !entry["track"].IsSequence() || entry["track"].size() != 2 || !entry["long"] || !entry["short"])
    {
        why = "a key without key, function, param, track (two numbers), long and short";
        return false;
    }
    // Held as an int until the range is checked: narrowed first, 65536 would turn into key 0 and
    // pass.
    const int number = YamlBound_As<int>(entry["key"]);
    if (number < 0 || number >= ZCSimUserKeys::kNumKeys)
    {
        why = "key " + std::to_string(number) + " is not one of 0 to 7";
        return false;
    }
    key = static_cast<uint16_t>(number);
    const int32_t fields[4] = {YamlBound_As<int32_t>(entry["function"]), YamlBound_As<int32_t>(entry["param"]),
                               YamlBound_As<int32_t>(entry["track"][0]), YamlBound_As<int32_t>(entry["track"][1])};
    // The zeros end both texts, as only their own bytes are copied in below, and give the unused
    // tail a fixed value, which matters because Store compares whole records.
    bytes.fill(0);
    std::memcpy(bytes.data(), fields, sizeof fields);
    const std::pair<const char*, std::size_t> texts[] = {{"long", kLongTextOffset}, {"short", kShortTextOffset}};
    for (const auto& text : texts)
    {
        const std::string value = entry[text.first].as<std::string>();
        // One of the 65 bytes is kept for the ending zero, so a text of 64 bytes fits and one of
        // 65 is refused.
        if (value.size() >= ZCSimUserKeys::kTextSize)
        {
            why = "the " + std::string(text.first) + " text of key " + std::to_string(number) +
                  " does not fit its 64 bytes";
            return false;
        }
        // The same test that Store applies, so a text that could not be set by a command cannot
        // come in through the file either.
        const std::string notKept = SimText_WhyNotKept(value);
        if (!notKept.empty())
        {
            why = "the " + std::string(text.first) + " text of key " + std::to_string(number) + " is " + notKept;
            return false;
        }
        std::memcpy(bytes.data() + text.second, value.data(), value.size());
    }
    return true;
}

}  // namespace

void ZCSimUserKeys::Reset(const std::string& stateFile, std::string& error)
{
    // Everything held is dropped before the file is looked at, so each early return below leaves
    // the console with no keys rather than those of the previous state file. The writer given to
    // SetWrite stays in place.
    m_Records = {};
    m_StateFile = stateFile;
    m_SaveError.clear();
    m_Refusal.clear();
    error.clear();
    std::string text;
    if (!SimState_Read(m_StateFile, text, error))
        return;  // nowhere to keep them, or a first run; or refused (error says why)
    try
    {
        YAML::Node root;
        YamlBound_Load(text, YamlBound_ForFile(kSimStateMaxBytes), "user-key state", root);
        if (!root.IsMap() || !root["simuserkeys"] || YamlBound_As<int>(root["simuserkeys"]) != kUserKeysStateVersion ||
            !root["keys"] || !root["keys"].IsSequence())
        {
            error = YamlBound_Error(m_StateFile, root.Mark(), "not a user-key state of version 1");
            return;
        }
        // Entries gather here and reach m_Records only after the last one has passed. A fault in
        // the fifth entry therefore discards the four good ones before it too.
        std::array<ZSSlot, kNumKeys> read{};
        // The entry that gave each key: a key given again ("2", "+2") would win without a word.
        ZCYamlGivenOnce<uint16_t> given;
        const YAML::Node keys = root["keys"];
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            const YAML::Node entry = keys[i];
            uint16_t key = 0;
            std::array<uint8_t, kRecordSize> bytes{};
            std::string why;
            if (!ReadKey(entry, key, bytes, why))
            {
                error = YamlBound_Error(m_StateFile, entry.Mark(), why);
                return;
            }
            const std::string path = YamlBound_EntryPath("keys", i);
            if (const ZSYamlFirstGiven* first = given.Add(key, path, entry.Mark()))
            {
                error = YamlBound_Error(m_StateFile, entry.Mark(),
                                        path + ": " +
                                            ZCYamlGivenOnce<uint16_t>::Refusal("key " + std::to_string(key), *first));
                return;
            }
            read[key] = {true, bytes};
        }
        // Assigned directly rather than through Store, so loading does not write the file back.
        m_Records = read;
    }
    catch (const std::exception& e)
    {
        // Whatever failed, memory included, refuses the file; the program goes on.
        error = YamlBound_Error(m_StateFile, e);
    }
}

bool ZCSimUserKeys::OnCommand(const ZSSurfaceCommand& command, uint16_t& key)
{
    // The size is tested before the record is touched: it starts at byte 157 and takes 146 bytes,
    // which ends exactly at kCommandSize, 303.
    if (command.m_Command != kCommandUserKey || command.m_Param1 != kSubKindUserKey || command.m_Size < kCommandSize ||
        command.m_Param2 != kKeySet)
        return false;
    const double number = command.m_Value;
    // The range test is written as a negated "inside" so that a NaN, for which both comparisons
    // are false, is refused. The floor test turns away fractions such as 2.5. Both come before the
    // cast, as converting an out-of-range double to an integer is undefined.
    if (!(number >= 0.0 && number < kNumKeys) || std::floor(number) != number)
        return false;
    // Set before Store decides, so key may have changed even when the result is false; callers
    // should read it only after true.
    key = static_cast<uint16_t>(number);
    return Store(key, reinterpret_cast<const uint8_t*>(&command) + kRecordOffset);
}

bool ZCSimUserKeys::OnEvent(const ZSSurfaceEvent& event, uint16_t& key)
{
    const ZSSurfaceViewID& view = event.m_ControlID.m_ViewID;
    const uint16_t id = event.m_ControlID.m_Path[4];
    // The key is told by the fifth element of the control's path: 15 gives key 0, 22 gives key 7
    // and 23 is refused. The record ends at byte 72 + 146 = 218, inside the 224 bytes the size
    // test demands.
    if (event.m_Size < kEventSize || event.m_ValueType != kEventValueKind || view.m_View != kKeysView ||
        view.m_SubView != kKeysSubView || id < kFirstKeyId || id >= kFirstKeyId + kNumKeys)
        return false;
    key = static_cast<uint16_t>(id - kFirstKeyId);
    return Store(key, reinterpret_cast<const uint8_t*>(&event) + kEventRecordOffset);
}

// False means either that the record was refused or that it equals the one held; only the first
// sets m_Refusal. The key indexes m_Records unchecked, so callers must have checked its range.
bool ZCSimUserKeys::Store(uint16_t key, const uint8_t* bytes)
{
    // Texts end within their fields, whatever a sender left there.
    std::array<uint8_t, kRecordSize> record{};
    std::memcpy(record.data(), bytes, kRecordSize);
    // Bytes 80 and 145 become zero, so a field filled to its last byte is cut to 64 bytes of text.
    record[kLongTextOffset + kTextSize - 1] = 0;
    record[kShortTextOffset + kTextSize - 1] = 0;
    // A text the state file would not give back as it is: the key keeps what it held.
    const std::pair<const char*, std::size_t> texts[] = {{"long", kLongTextOffset}, {"short", kShortTextOffset}};
    for (const auto& text : texts)
    {
        const std::string why = SimText_WhyNotKept(TextOf(record.data(), text.second));
        if (!why.empty())
        {
            // The message counts keys from 1, so key 0 is reported as user key 1, unlike ReadKey's
            // messages, which use the file's own numbers from 0.
            m_Refusal =
                "the " + std::string(text.first) + " text of user key " + std::to_string(key + 1) + " is " + why;
            return false;
        }
    }
    ZSSlot& slot = m_Records[key];
    // m_bSet is part of the test because an unset slot holds zeros: without it, a first record
    // made of zeros would count as unchanged and not be stored.
    if (slot.m_bSet && slot.m_Bytes == record)
        return false;
    slot = {true, record};
    // A failed write does not undo the change: the record stays in memory, the result is still
    // true and the failure is left in m_SaveError.
    Save();
    return true;
}

std::vector<uint16_t> ZCSimUserKeys::StoredKeys() const
{
    std::vector<uint16_t> keys;
    for (uint16_t key = 0; key < kNumKeys; ++key)
        if (m_Records[key].m_bSet)
            keys.push_back(key);
    return keys;
}

// Each call writes the whole set again, not just the changed key. Keys that were never set are
// left out, and so stay unset after a reload.
void ZCSimUserKeys::Save()
{
    if (m_StateFile.empty())
        return;
    YAML::Emitter out;
    out << YAML::BeginMap << YAML::Key << "simuserkeys" << YAML::Value << kUserKeysStateVersion;
    out << YAML::Key << "keys" << YAML::Value << YAML::BeginSeq;
    for (uint16_t key : StoredKeys())
    {
        const uint8_t* record = m_Records[key].m_Bytes.data();
        out << YAML::Flow << YAML::BeginMap << YAML::Key << "key" << YAML::Value << key;
        out << YAML::Key << "function" << YAML::Value << FieldOf(record, 0);
        out << YAML::Key << "param" << YAML::Value << FieldOf(record, 1);
        out << YAML::Key << "track" << YAML::Value << YAML::Flow << YAML::BeginSeq << FieldOf(record, 2)
            << FieldOf(record, 3) << YAML::EndSeq;
        // Quoted so that a text looking like another YAML value, such as a number or nothing at
        // all, is still read back as a string.
        out << YAML::Key << "long" << YAML::Value << YAML::DoubleQuoted << TextOf(record, kLongTextOffset);
        out << YAML::Key << "short" << YAML::Value << YAML::DoubleQuoted << TextOf(record, kShortTextOffset);
        out << YAML::EndMap;
    }
    out << YAML::EndSeq << YAML::EndMap;
    const std::string text = std::string(out.c_str()) + "\n";
    m_SaveError = m_Write ? m_Write(m_StateFile, text) : SimState_Write(m_StateFile, text);
}

std::vector<uint8_t> ZCSimUserKeys::Record(uint16_t key) const
{
    // An unset key gives an empty vector, which tells it apart from a key set to a record of 146
    // zeros.
    if (key >= kNumKeys || !m_Records[key].m_bSet)
        return {};
    return std::vector<uint8_t>(m_Records[key].m_Bytes.begin(), m_Records[key].m_Bytes.end());
}

bool ZCSimUserKeys::IsKeyControl(const ZCSimControlStore::ZTKey& k)
{
    // The key's parts in order: track type, track index, section, two further indices and the
    // control id. The mute, talkback and rack layer cases need both further indices to be -1.
    const int32_t type = k[0], index = k[1], section = k[2], a = k[3], b = k[4], control = k[5];
    if (type < 0 || index < 0)
        return false;
    if (section == tqMixerNS::eSection_Output && a == -1 && b == -1 && control == kControlMute)
        return true;
    if (type == tqMixerNS::eTrackType_Talkback && index == 0 && section == tqMixerNS::eSection_Talkback && a == -1 &&
        b == -1 && control >= 0 && control <= 2)
        return true;
    if (section == tqMixerNS::eSection_Input && a == -1 && b == -1 && control == kControlRackLayer)
        return true;
    // The flip and the virtual gain match whatever a and b hold.
    return section == tqMixerNS::eSection_Input && (control == kControlInputFlip || control == kControlVirtualGain);
}

void ZCSimUserKeys::FillTrackTypes(tqMixerNS::ZSMixerParamTrackTypes& record)
{
    // The console's lists: the channels a user key can act on (inputs, groups, auxes, matrices,
    // DCAs, the three mains and the cue), and the ones with plug-in windows.
    struct ZSCategory
    {
        int32_t m_Category;
        std::vector<int32_t> m_Types;
    };
    static const ZSCategory kCategories[] = {
        {kUserKeyCategory, {tqMixerNS::eTrackType_Input, 1, 2, 6, 12, 3, 4, 5, 7}},
        {kPluginWindowCategory, {tqMixerNS::eTrackType_Input, 1, 2, 3}},
    };
    // The category is the question and the count and types are the answer. Zeroing the count first
    // makes an unknown category answer with none; m_TrackTypes is then left as it was, so readers
    // must go by m_Count.
    record.m_Count = 0;
    for (const ZSCategory& category : kCategories)
        if (category.m_Category == record.m_Category)
        {
            // Copies up to nine entries, the length of the longer list, with no check against the
            // room in the record; a longer list needs that room checked first.
            std::copy(category.m_Types.begin(), category.m_Types.end(), record.m_TrackTypes);
            record.m_Count = static_cast<uint32_t>(category.m_Types.size());
        }
}
