// The simulated console's session files and session commands.
#include "zcsimsessions.h"
#include "zcsimkepttext.h"
#include "zcsimrouting.h"
#include "zcsimstatefile.h"
#include "zcsimwords.h"
#include "zcsimyamldoc.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <exception>
#include <istream>
#include <limits>
#include <new>
#include <sstream>
#include <streambuf>

#include <yaml-cpp/yaml.h>

#include "utils/zlog.h"
#include "zcsimtopbar.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zhex.h"
#include "zsmixercommand.h"
#include "zsmixerparam.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamscenes.h"
#include "zssavetarget.h"
#include "zutf8cut.h"
#include "zyamlbound.h"

using tqMixerNS::ZSMixerCommand;
using tqMixerNS::ZSMixerLoadSessionCommand;
using tqMixerNS::ZSMixerParam;

namespace {

constexpr int kDamaged = -1;
constexpr int kSessionNotFound = -1002;
const char kNoConverterReason[] = "its format needs a session converter, which is missing";
constexpr int kSessionNotWritable = -1006;
constexpr int kSessionWrongParameters = -1017;
constexpr int kSessionReserved = tqMixerNS::eSaveTargetReserved;
constexpr int kSessionOutOfRange = -19;
constexpr int kNoConverter = -20003;
// The most of a key's text a refusal names.
constexpr std::size_t kShownKeyBytes = 32;

const char kExtension[] = ".qrv";
const char kProduct[] = "KQ4";

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void MakeFolders(const std::string& folder)
{
    std::string part;
    std::stringstream in(folder);
    std::string piece;
    while (std::getline(in, piece, '/'))
    {
        part += piece + "/";
        if (!piece.empty())
            ::mkdir(part.c_str(), 0700);
    }
}

// The text of a command's fixed field, read within the field.
std::string FieldText(const char* field, std::size_t width)
{
    return std::string(field, tqMixerNS::TextFieldLength(field, width));
}

// Why a session file was refused, as the user is told it beside the file's name: without the path
// the reason may begin with. The same words wherever a refused file is told (a load, a note, the
// session the console starts with).
std::string ReasonBesidePath(const std::string& path, std::string why)
{
    if (why.compare(0, path.size() + 2, path + ": ") == 0)
        why.erase(0, path.size() + 2);
    return why;
}

// Reads a session file whole: a regular file of bounded size, opened without blocking, so a FIFO
// or a device named as a session cannot hang or flood the console. 0, -1002 or -1.
int ReadBounded(const std::string& path, std::string& text, std::string& error)
{
    const ZESimFileRead read = SimFile_Read(path, ZCSimSessions::kMaxFileBytes, "session file", text, error);
    return read == ZESimFileRead::eRead ? 0 : read == ZESimFileRead::eMissing ? kSessionNotFound : kDamaged;
}

// An assignment in a file: the nine words of each end, then the tail (its first word, the state
// byte and the five words after it), so a load puts back exactly what was saved.
constexpr std::size_t kEndWords = 9;
constexpr std::size_t kTailWords = 7;

std::array<int32_t*, kEndWords> EndWords(ZSAssignmentEnd& end)
{
    return {&end.word0, &end.word1, &end.track.m_TrackType, &end.track.m_Index, &end.tap, &end.bank, &end.channel,
            &end.word7, &end.word8};
}

void EmitEnd(YAML::Emitter& out, ZSAssignmentEnd end)
{
    out << YAML::Flow << YAML::BeginSeq;
    for (const int32_t* word : EndWords(end))
        out << *word;
    out << YAML::EndSeq;
}

// Reads one assignment; false when the node is not three lists of 9, 9 and 7 numbers.
bool ReadAssignment(const ZCSimYamlDoc::ZCNode& node, ZSDeviceChannelAssignmentPair& pair)
{
    if (!node.IsSequence() || node.size() != 3 || !node[0].IsSequence() || node[0].size() != kEndWords ||
        !node[1].IsSequence() || node[1].size() != kEndWords || !node[2].IsSequence() || node[2].size() != kTailWords)
        return false;
    const std::array<int32_t*, kEndWords> source = EndWords(pair.source);
    const std::array<int32_t*, kEndWords> destination = EndWords(pair.destination);
    for (std::size_t i = 0; i < kEndWords; ++i)
    {
        *source[i] = node[0][i].as<int32_t>();
        *destination[i] = node[1][i].as<int32_t>();
    }
    const ZCSimYamlDoc::ZCNode tail = node[2];
    pair.tail0 = tail[0].as<int32_t>();
    const int32_t state = tail[1].as<int32_t>();
    if (state < 0 || state > 255)
        return false;
    pair.state = static_cast<uint8_t>(state);
    pair.tail1 = tail[2].as<int32_t>();
    pair.tail2 = tail[3].as<int32_t>();
    pair.tail3 = tail[4].as<int32_t>();
    pair.tail4 = tail[5].as<int32_t>();
    pair.tail5 = tail[6].as<int32_t>();
    return true;
}

// The first entry, in the file's order, that lists a control an earlier entry lists: true with its
// index in second and the earliest entry of that control in first. The entries' indexes are sorted
// by control rather than the controls put in a set: a session holds up to kMaxControls of them, and
// four bytes each is all this takes.
bool FindRepeatedSessionControl(
    const std::vector<std::pair<ZCSimControlStore::ZTKey, ZCSimControlStore::ZSEntry>>& controls, std::size_t& first,
    std::size_t& second)
{
    std::vector<uint32_t> order(controls.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<uint32_t>(i);
    std::sort(order.begin(), order.end(), [&controls](uint32_t a, uint32_t b) {
        return controls[a].first != controls[b].first ? controls[a].first < controls[b].first : a < b;
    });
    bool found = false;
    for (std::size_t run = 0, next = 0; run < order.size(); run = next)
    {
        // A run of one control's entries, in the file's order: its second entry is the first repeat.
        for (next = run + 1; next < order.size() && controls[order[next]].first == controls[order[run]].first; ++next)
        {}
        if (next - run > 1 && (!found || order[run + 1] < second))
        {
            found = true;
            first = order[run];
            second = order[run + 1];
        }
    }
    return found;
}

// A channel the current-state file names: a list of its track type and index, neither negative.
bool ReadKeptTrack(const ZCSimYamlDoc::ZCNode& node, int32_t& trackType, int32_t& trackIndex)
{
    if (!node.IsSequence() || node.size() != 2)
        return false;
    trackType = node[0].as<int32_t>();
    trackIndex = node[1].as<int32_t>();
    return trackType >= 0 && trackIndex >= 0;
}

// Why a kept setting's finite value is not one its record holds as the program sets it, "" when
// it is: the tempo within the top bar's range, the others a whole number of the record's 32 bits
// (a fraction would be cut, and a larger number has no value there at all).
std::string WhyNotSettingValue(int type, double value)
{
    if (type == tqMixerNS::eMixerParamType_MixerSettingTempo)
        return ZCSimTopBar::IsTempo(value)
                   ? std::string()
                   : "not a tempo the top bar takes, above 0 and at most " + SimFile_Number(ZCSimTopBar::kMaxTempo);
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max() ||
        value != std::trunc(value))
        return "not a whole number from " + std::to_string(std::numeric_limits<int32_t>::min()) + " to " +
               std::to_string(std::numeric_limits<int32_t>::max());
    return std::string();
}

std::string TimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &local);
    return text;
}

}  // namespace

// ---- files ----

bool ZCSimSessions::IsPlainName(const std::string& leaf)
{
    return !leaf.empty() && leaf != "." && leaf != ".." && leaf.find('/') == std::string::npos &&
           leaf.find('\\') == std::string::npos && leaf.find('\0') == std::string::npos;
}

int ZCSimSessions::WriteFileAtomic(const std::string& path, const std::string& text, std::string& error,
                                   const std::function<void()>& beforeRename, std::string* reason, mode_t newMode)
{
    error = SimFile_WriteAtomic(path, text, beforeRename, reason, newMode);
    return error.empty() ? 0 : kSessionNotWritable;
}

std::string ZCSimSessions::Render(const ZSSimSessionFile& file)
{
    YAML::Emitter out;
    out << YAML::BeginMap;
    out << YAML::Key << "qrv" << YAML::Value << file.m_Format;
    out << YAML::Key << "product" << YAML::Value << kProduct;
    out << YAML::Key << "note" << YAML::Value << YAML::DoubleQuoted << file.m_Note;
    out << YAML::Key << "config" << YAML::Value << YAML::Flow << YAML::BeginMap << YAML::Key << "inputs" << YAML::Value
        << file.m_Inputs << YAML::EndMap;
    out << YAML::Key << "controls" << YAML::Value << YAML::BeginSeq;
    for (const auto& control : file.m_Controls)
    {
        out << YAML::Flow << YAML::BeginSeq;
        for (int32_t part : control.first)
            out << part;
        out << SimFile_Number(control.second.m_Value) << YAML::DoubleQuoted << control.second.m_Text;
        // A width's layout follows its text; a file without it reads as the width's own layout.
        if (control.second.m_Stem != 0)
            out << control.second.m_Stem;
        out << YAML::EndSeq;
    }
    out << YAML::EndSeq;
    out << YAML::Key << "routing" << YAML::Value << YAML::BeginSeq;
    for (const ZSDeviceChannelAssignmentPair& pair : file.m_Routing)
    {
        out << YAML::Flow << YAML::BeginSeq;
        EmitEnd(out, pair.source);
        EmitEnd(out, pair.destination);
        out << YAML::Flow << YAML::BeginSeq << pair.tail0 << static_cast<int32_t>(pair.state) << pair.tail1
            << pair.tail2 << pair.tail3 << pair.tail4 << pair.tail5 << YAML::EndSeq;
        out << YAML::EndSeq;
    }
    out << YAML::EndSeq;
    if (!file.m_Notices.empty())
        out << YAML::Key << "notices" << YAML::Value << YAML::DoubleQuoted << file.m_Notices;
    if (file.m_State.m_bPresent)
    {
        out << YAML::Key << "state" << YAML::Value << YAML::BeginMap;
        out << YAML::Key << "session" << YAML::Value << YAML::DoubleQuoted << file.m_State.m_Session;
        // A file name need not be UTF-8, and the writer would replace its stray bytes: the next
        // start would look for another file. Its bytes go beside it, in hex.
        if (!SimFile_IsUtf8(file.m_State.m_Session))
            out << YAML::Key << "session_bytes" << YAML::Value << YAML::DoubleQuoted << HexOf(file.m_State.m_Session);
        out << YAML::Key << "dirty" << YAML::Value << file.m_State.m_bDirty;
        if (file.m_State.m_LoadOption != 0)
            out << YAML::Key << "load_option" << YAML::Value << file.m_State.m_LoadOption;
        if (!file.m_State.m_Settings.empty())
        {
            out << YAML::Key << "settings" << YAML::Value << YAML::Flow << YAML::BeginMap;
            for (const auto& setting : file.m_State.m_Settings)
                out << YAML::Key << setting.first << YAML::Value << SimFile_Number(setting.second);
            out << YAML::EndMap;
        }
        const ZSSimSessionFile::ZSState& state = file.m_State;
        if (state.m_ChannelType >= 0 && state.m_ChannelIndex >= 0)
            out << YAML::Key << "channel" << YAML::Value << YAML::Flow << YAML::BeginSeq << state.m_ChannelType
                << state.m_ChannelIndex << YAML::EndSeq;
        out << YAML::Key << "scene_dirty" << YAML::Value << state.m_bSceneDirty;
        if (!state.m_Presets.empty())
        {
            out << YAML::Key << "presets" << YAML::Value << YAML::BeginSeq;
            for (const ZSSimSessionFile::ZSState::ZSChannelPreset& preset : state.m_Presets)
            {
                out << YAML::Flow << YAML::BeginMap;
                out << YAML::Key << "track" << YAML::Value << YAML::Flow << YAML::BeginSeq << preset.m_TrackType
                    << preset.m_TrackIndex << YAML::EndSeq;
                // UTF-8 as every preset's name is; a file of an older run may give its bytes in
                // hex as well, which its reader still takes.
                out << YAML::Key << "name" << YAML::Value << YAML::DoubleQuoted << preset.m_Name;
                out << YAML::Key << "from" << YAML::Value << preset.m_From;
                out << YAML::Key << "dirty" << YAML::Value << preset.m_bDirty;
                out << YAML::EndMap;
            }
            out << YAML::EndSeq;
        }
        out << YAML::EndMap;
    }
    out << YAML::EndMap;
    return std::string(out.c_str()) + "\n";
}

namespace {

// The bytes of a rendered file that its session takes, without the current-state map the state
// file adds at its end.
std::size_t SessionPart(const std::string& text, bool hasState)
{
    const std::size_t state = hasState ? text.rfind("\nstate:\n") : std::string::npos;
    return state == std::string::npos ? text.size() : state + 1;
}

std::size_t DigitsOf(int32_t value)
{
    char digits[16];
    return static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
}

// The most a text takes written double-quoted: a printable ASCII character itself, a quote or a
// backslash two, any other byte at most four (an escape "\x01", or its part of a character the
// writer keeps or replaces). exact stays true while every byte is of the first kinds, whose size is
// known.
std::size_t QuotedMost(const std::string& text, bool& exact)
{
    std::size_t most = 2;
    for (const unsigned char c : text)
    {
        const bool printable = c >= 0x20 && c < 0x7f;
        exact = exact && printable;
        most += c == '"' || c == '\\' ? 2 : printable ? 1 : 4;
    }
    return most;
}

// The most a control's line takes ("  - [", the ids, the value, the text, "]"), exactly while
// exact stays true.
std::size_t ControlLineMost(const std::pair<ZCSimControlStore::ZTKey, ZCSimControlStore::ZSEntry>& control, bool& exact)
{
    std::size_t line = 4 + 1 + 7 * 2 + 1 + 1 + SimFile_Number(control.second.m_Value).size() +
                       QuotedMost(control.second.m_Text, exact);
    if (control.second.m_Stem != 0)
        line += 2 + DigitsOf(control.second.m_Stem);
    for (const int32_t id : control.first)
        line += DigitsOf(id);
    return line;
}

// What the routing's lines add to a file whose list is empty ("  []"), exactly: numbers only.
std::size_t RoutingLines(const std::vector<ZSDeviceChannelAssignmentPair>& routing)
{
    if (routing.empty())
        return 0;
    std::size_t count = 0;
    for (ZSDeviceChannelAssignmentPair pair : routing)
    {
        count += 4 + 1 + 2 * (2 + 8 * 2) + 2 * 2 + (2 + 6 * 2) + 1 + 1;
        for (ZSAssignmentEnd* end : {&pair.source, &pair.destination})
            for (const int32_t* word : EndWords(*end))
                count += DigitsOf(*word);
        for (const int32_t word :
             {pair.tail0, static_cast<int32_t>(pair.state), pair.tail1, pair.tail2, pair.tail3, pair.tail4, pair.tail5})
            count += DigitsOf(word);
    }
    return count - std::strlen("  []\n");
}

// What the file takes written with its lists left out: its header, note and notices, and each
// list as its key and a line "  []".
std::size_t FrameSize(const ZSSimSessionFile& file)
{
    ZSSimSessionFile rest;
    rest.m_Format = file.m_Format;
    rest.m_Note = file.m_Note;
    rest.m_Inputs = file.m_Inputs;
    rest.m_Notices = file.m_Notices;
    return ZCSimSessions::Render(rest).size();
}

}  // namespace

std::size_t ZCSimSessions::SavedSize(const ZSSimSessionFile& file, std::size_t within)
{
    // Counted first: each entry's line ("  - [", the ids, the value, the text, "]"), exactly when
    // every text is printable ASCII, else at most; rendered only when a count that is not exact is
    // over `within`.
    std::size_t count = FrameSize(file);
    // The rest renders its lists empty ("controls:" and a line "  []"), where a list with entries
    // has its key alone on its line.
    const std::size_t emptyList = std::strlen("  []\n");
    bool exact = true;
    if (!file.m_Controls.empty())
        count -= emptyList;
    for (const auto& control : file.m_Controls)
        count += ControlLineMost(control, exact);
    count += RoutingLines(file.m_Routing);
    if (exact || count <= within)
        return count;
    return SessionPart(Render(file), file.m_State.m_bPresent);
}

namespace {

bool IsOwnControl(const ZCSimControlStore::ZTKey& key)
{
    const auto& own = ZCSimSessions::kOwnControls;
    return std::find(own.begin(), own.end(), key) != own.end();
}

// The bytes a text takes written double-quoted, exactly.
std::size_t QuotedSize(const std::string& text)
{
    YAML::Emitter out;
    out << YAML::DoubleQuoted << text;
    return out.size();
}

// The widest a control of the console's own is written: the longest number, and a text as long as
// the program sets, each byte a control character written as four.
std::size_t WidestOwnLine(const ZCSimControlStore::ZTKey& key)
{
    std::size_t line =
        4 + 1 + 7 * 2 + 1 + 1 + ZCSimSessions::kWidestNumber + 2 + 4 * ZCSimSessions::kMaxControlTextBytes;
    for (const int32_t id : key)
        line += DigitsOf(id);
    return line;
}

std::string WidestNote()
{
    return std::string(ZCSimSessions::kMaxNoteBytes, '\x01');
}

// The file with every value at the longest form of a number, the console's own controls at their
// widest in place of what it holds of them, and its note as wide as the longest the program sets
// when it is narrower: what KeptSize counts, built only where it cannot be counted.
ZSSimSessionFile WidestKept(const ZSSimSessionFile& file)
{
    ZSSimSessionFile kept = file;
    kept.m_Controls.erase(std::remove_if(kept.m_Controls.begin(), kept.m_Controls.end(),
                                         [](const auto& control) { return IsOwnControl(control.first); }),
                          kept.m_Controls.end());
    for (auto& control : kept.m_Controls)
        control.second.m_Value = -std::numeric_limits<double>::min();
    for (const ZCSimControlStore::ZTKey& key : ZCSimSessions::kOwnControls)
        kept.m_Controls.push_back(
            {key, {-std::numeric_limits<double>::min(), std::string(ZCSimSessions::kMaxControlTextBytes, '\x01')}});
    if (QuotedSize(kept.m_Note) < QuotedSize(WidestNote()))
        kept.m_Note = WidestNote();
    return kept;
}

}  // namespace

std::size_t ZCSimSessions::KeptControls(const ZSSimSessionFile& file)
{
    std::size_t held = 0;
    for (const auto& control : file.m_Controls)
        held += IsOwnControl(control.first) ? 1 : 0;
    return file.m_Controls.size() - held + kOwnControls.size();
}

std::size_t ZCSimSessions::KeptSize(const ZSSimSessionFile& file, std::size_t within)
{
    // Counted as SavedSize counts, every value at the longest form of a number, the own controls
    // the file holds left out and added at their widest, and the note's own bytes in place of the
    // widest note when that is wider.
    std::size_t count = FrameSize(file);
    const std::size_t note = QuotedSize(file.m_Note);
    const std::size_t widestNote = QuotedSize(WidestNote());
    if (note < widestNote)
        count += widestNote - note;
    // The held controls are never none: the list has its key alone on its line.
    count -= std::strlen("  []\n");
    for (const ZCSimControlStore::ZTKey& key : kOwnControls)
        count += WidestOwnLine(key);
    // A value the user moves may take the longest form a number has.
    bool exact = true;
    for (const auto& control : file.m_Controls)
        if (!IsOwnControl(control.first))
            count += ControlLineMost(control, exact) + kWidestNumber - SimFile_Number(control.second.m_Value).size();
    count += RoutingLines(file.m_Routing);
    if (exact || count <= within)
        return count;
    const ZSSimSessionFile kept = WidestKept(file);
    return SessionPart(Render(kept), kept.m_State.m_bPresent);
}

namespace {

// Why a session holds more entries than the largest session may: "" when it does not.
std::string TooManyEntries(const ZSSimSessionFile& file)
{
    const std::size_t kept = ZCSimSessions::KeptControls(file);
    if (kept <= ZCSimSessions::kMaxControls &&
        file.m_Routing.size() <= static_cast<std::size_t>(ZCSimSessions::kMaxAssignments))
        return std::string();
    return "the session holds " + std::to_string(file.m_Controls.size()) + " controls (" + std::to_string(kept) +
           " with those the console keeps of its own: its current channel, its view and the overview's) and " +
           std::to_string(file.m_Routing.size()) + " assignments, more than the " +
           std::to_string(ZCSimSessions::kMaxControls) + " and " + std::to_string(ZCSimSessions::kMaxAssignments) +
           " a session may hold";
}

}  // namespace

std::string ZCSimSessions::CheckKept(const ZSSimSessionFile& file)
{
    const char unsaved[] = "; once open it could not be saved, so it is not opened";
    const std::string tooMany = TooManyEntries(file);
    if (!tooMany.empty())
        return tooMany + unsaved;
    const std::size_t kept = KeptSize(file, kMaxSessionBytes);
    if (kept > kMaxSessionBytes)
        return "written with the controls the console keeps of its own, a note and every value at their "
               "longest, the session may take " +
               std::to_string(kept) + " bytes, more than the " + std::to_string(kMaxSessionBytes) +
               " bytes a session may hold" + unsaved;
    return std::string();
}

int ZCSimSessions::RenderBounded(const ZSSimSessionFile& file, std::string& text, std::string& error)
{
    text.clear();
    // A file is written only as its reader opens it: the session with the console's own controls
    // and a note at their widest within the session's bounds, so what is written opens again, and
    // what opens, once the program has set its own controls, is written again.
    error = TooManyEntries(file);
    if (!error.empty())
    {
        error += "; nothing was written";
        return kTooLarge;
    }
    text = Render(file);
    // The session within its own bound, and a current-state file within the bound of every file:
    // what is saved can be opened again and kept as the current state.
    const std::size_t session = SessionPart(text, file.m_State.m_bPresent);
    error = SimFile_CheckBound(session, kMaxSessionBytes, "session file");
    if (error.empty())
    {
        const std::size_t kept = KeptSize(file, kMaxSessionBytes);
        if (kept > kMaxSessionBytes)
            error = "the session file would take " + std::to_string(session) + " bytes, and up to " +
                    std::to_string(kept) +
                    " with the controls the console keeps of its own, a note and every value at their longest, "
                    "more than the " +
                    std::to_string(kMaxSessionBytes) + " bytes it may hold; nothing was written";
    }
    if (error.empty())
        error = SimFile_CheckBound(text.size(), kMaxFileBytes, "session file");
    if (error.empty())
        return 0;
    text.clear();
    return kTooLarge;
}

namespace {
std::atomic<long> g_Parses{0};

// The mixer configurations by index: their input channel counts.
constexpr int kConfigInputs[] = {16, 32, 64};

// The counts a configuration has, as a refusal names them: "16, 32 or 64".
std::string InputCountsText()
{
    std::vector<std::string> counts;
    for (const int inputs : kConfigInputs)
        counts.push_back(std::to_string(inputs));
    return SimWords_OneOf(counts);
}
}  // namespace

int ZCSimSessions::InputsOfConfig(unsigned short configIndex)
{
    return configIndex < std::size(kConfigInputs) ? kConfigInputs[configIndex] : 32;
}

unsigned short ZCSimSessions::ConfigOfInputs(int inputs)
{
    for (unsigned short index = 0; index < std::size(kConfigInputs); ++index)
        if (kConfigInputs[index] == inputs)
            return index;
    return kNoConfig;
}

long ZCSimSessions::ParseCount()
{
    return g_Parses.load();
}

namespace {

constexpr int kStopped = ZCSimSessions::kReadStopped;

}  // namespace

int ZCSimSessions::ReadFile(const std::string& path, ZSSimSessionFile& out, std::string& error,
                            const std::atomic<bool>* stop)
{
    std::string text;
    const int read = ReadBounded(path, text, error);
    if (read != 0)
        return read;
    ++g_Parses;
    auto stopped = [&] {
        if (stop == nullptr || !stop->load())
            return false;
        error = path + ": not read: the console is stopping";
        return true;
    };
    const std::string name = SimFile_LeafOf(path);
    std::string key;
    auto fail = [&](const ZCSimYamlDoc::ZCNode& node, const std::string& why) {
        error = YamlBound_Error(name, node.Mark(), key + ": " + why);
        return kDamaged;
    };
    try
    {
        ZCSimYamlDoc doc;
        doc.Parse(text, kMaxValues, kMaxTextBytes,
                  {{"controls", kMaxControls, "controls, the most a session holds"},
                   {"routing", static_cast<std::size_t>(kMaxAssignments), "assignments, the most a session holds"}},
                  stop);
        const ZCSimYamlDoc::ZCNode root = doc.Root();
        if (stopped())
            return kStopped;
        if (!root.IsMap())
            return key = "(document)", fail(root, "not a session file");
        ZSSimSessionFile file;
        key = "qrv";
        const ZCSimYamlDoc::ZCNode format = root["qrv"];
        if (!format || !format.IsScalar())
            return fail(root, "missing");
        file.m_Format = format.as<int>();
        if (file.m_Format < 0 || file.m_Format > ZSSimSessionFile::kCurrentFormat)
            return fail(format, "unknown format " + format.Scalar());
        key = "product";
        const ZCSimYamlDoc::ZCNode product = root["product"];
        if (!product || !product.IsScalar() || product.Scalar() != kProduct)
            return fail(product ? product : root, "not a session of this product");
        for (std::size_t i = 0; i < root.size(); ++i)
        {
            const std::string k = root.Key(i).as<std::string>();
            if (k != "qrv" && k != "product" && k != "note" && k != "config" && k != "controls" && k != "routing" &&
                k != "notices" && k != "state")
                ZLOG(6, "session file " << path.c_str() << ": unknown key " << k.c_str() << " ignored");
        }
        key = "note";
        if (const ZCSimYamlDoc::ZCNode note = root["note"])
        {
            file.m_Note = note.as<std::string>();
            const std::string why = SimText_WhyNotKept(file.m_Note);
            if (!why.empty())
                return fail(note, why);
        }
        key = "config.inputs";
        file.m_bHasInputs = static_cast<bool>(root["config"]);
        if (const ZCSimYamlDoc::ZCNode config = root["config"])
        {
            if (!config.IsMap() || !config["inputs"])
                return fail(config, "missing");
            // A count no configuration has, a near miss ("32.0") among them, is named by the counts
            // there are.
            const ZCSimYamlDoc::ZCNode inputs = config["inputs"];
            try
            {
                file.m_Inputs = inputs.as<int>();
            }
            catch (const YAML::BadConversion&)
            {
                return fail(inputs, "not " + InputCountsText());
            }
            if (ConfigOfInputs(file.m_Inputs) == kNoConfig)
                return fail(inputs, "not " + InputCountsText());
        }
        key = "controls";
        if (const ZCSimYamlDoc::ZCNode controls = root["controls"])
        {
            if (!controls.IsSequence())
                return fail(controls, "not a list");
            std::vector<std::size_t> listed;  // each kept control's place in the file's list
            for (std::size_t i = 0; i < controls.size(); ++i)
            {
                key = "controls[" + std::to_string(i) + "]";
                // Each control's stop is a load beside the copies and conversions it costs: a stop
                // ends the read within one control, however long its text or numbers.
                if (stopped())
                    return kStopped;
                const ZCSimYamlDoc::ZCNode c = controls[i];
                if (!c.IsSequence() || (c.size() != 8 && c.size() != 9))
                    return fail(c, "not six ids, a value, a text and at most a layout");
                ZCSimControlStore::ZTKey k{};
                for (std::size_t j = 0; j < 6; ++j)
                    k[j] = c[j].as<int32_t>();
                ZCSimControlStore::ZSEntry entry;
                entry.m_Value = c[6].as<double>();
                entry.m_Text = c[7].as<std::string>();
                const std::string why = SimText_WhyNotKept(entry.m_Text);
                if (!why.empty())
                    return fail(c[7], "the text is " + why);
                // A strip's width or tap the store would not take: refused here, at its place, and
                // never dropped on its way into the store.
                const std::string value = ZCSimRouting::WhyNotValue(k, entry.m_Value);
                if (!value.empty())
                    return fail(c[6], value);
                if (c.size() == 9)
                {
                    const std::string layout =
                        ZCSimRouting::WhyNotLayout(k, entry.m_Value, c[8].Scalar(), entry.m_Stem);
                    if (!layout.empty())
                        return fail(c[8], layout);
                }
                // A file of an older run, or one made by hand, may hold a request: read without it.
                if (!ZCSimControlStore::Keeps(k))
                    continue;
                file.m_Controls.emplace_back(k, entry);
                listed.push_back(i);
            }
            // One control twice: the console would hold the last entry, and a save would lose the
            // other without a word.
            std::size_t first = 0;
            std::size_t second = 0;
            if (FindRepeatedSessionControl(file.m_Controls, first, second))
            {
                const ZCSimControlStore::ZTKey repeated = file.m_Controls[second].first;
                first = listed[first];
                second = listed[second];
                key = "controls[" + std::to_string(second) + "]";
                return fail(controls[second], YamlBound_GivenTwice(SimFile_ControlText(repeated),
                                                                   "controls[" + std::to_string(first) + "]",
                                                                   controls[first].Mark().line + 1));
            }
            ZCSimRouting::TakeOldTaps(file.m_Controls);
        }
        key = "routing";
        if (const ZCSimYamlDoc::ZCNode routing = root["routing"])
        {
            if (!routing.IsSequence())
                return fail(routing, "not a list");
            file.m_bHasRouting = true;
            for (std::size_t i = 0; i < routing.size(); ++i)
            {
                key = "routing[" + std::to_string(i) + "]";
                if (stopped())
                    return kStopped;
                ZSDeviceChannelAssignmentPair pair;
                if (!ReadAssignment(routing[i], pair))
                    return fail(routing[i], "not a source, a destination and a tail of 9, 9 and 7 numbers");
                file.m_Routing.push_back(pair);
            }
        }
        key = "notices";
        if (const ZCSimYamlDoc::ZCNode notices = root["notices"])
            file.m_Notices = notices.as<std::string>();
        key = "state";
        if (const ZCSimYamlDoc::ZCNode state = root["state"])
        {
            if (!state.IsMap())
                return fail(state, "not a map");
            file.m_State.m_bPresent = true;
            key = "state.session";
            if (const ZCSimYamlDoc::ZCNode session = state["session"])
                file.m_State.m_Session = session.as<std::string>();
            key = "state.session_bytes";
            if (const ZCSimYamlDoc::ZCNode bytes = state["session_bytes"])
            {
                if (!BytesOfHex(bytes.as<std::string>(), file.m_State.m_Session))
                    return fail(bytes, "not an even count of hex digits");
            }
            key = "state.dirty";
            if (const ZCSimYamlDoc::ZCNode dirty = state["dirty"])
                file.m_State.m_bDirty = dirty.as<bool>();
            key = "state.load_option";
            if (const ZCSimYamlDoc::ZCNode option = state["load_option"])
            {
                file.m_State.m_LoadOption = option.as<int>();
                if (file.m_State.m_LoadOption < kStartPreviousSession || file.m_State.m_LoadOption > kStartLastState)
                    return fail(option, "not 1, 2 or 3");
            }
            key = "state.settings";
            if (const ZCSimYamlDoc::ZCNode settings = state["settings"])
            {
                if (!settings.IsMap())
                    return fail(settings, "not a map");
                // Where each setting was given: two texts of one number ("4019", "+4019") are one
                // setting, and the last would win without a word.
                ZCYamlGivenOnce<int> given;
                for (std::size_t i = 0; i < settings.size(); ++i)
                {
                    const ZCSimYamlDoc::ZCNode setting = settings.Key(i);
                    // A key is named as it stands, but a long one only by its start: the reason
                    // goes into a box and a record field of their own size, and a key of a
                    // million digits tells the user no more than its first few.
                    const std::string text = setting.Scalar();
                    key = "state.settings." +
                          (text.size() <= kShownKeyBytes ? text : Utf8Cut(text, kShownKeyBytes) + "\u2026");
                    const int type = setting.as<int>();
                    if (!IsKeptSetting(type))
                        return fail(setting, "not a setting the console keeps");
                    const double value = settings.Value(i).as<double>();
                    const std::string outside = WhyNotSettingValue(type, value);
                    if (std::isfinite(value) && !outside.empty())
                        return fail(settings.Value(i), outside);
                    if (!std::isfinite(value))
                        return fail(settings.Value(i), "not a finite number");
                    if (const ZSYamlFirstGiven* first = given.Add(type, key, setting.Mark()))
                        return fail(setting, ZCYamlGivenOnce<int>::Refusal("setting " + std::to_string(type), *first));
                    file.m_State.m_Settings[type] = value;
                }
            }
            key = "state.channel";
            if (const ZCSimYamlDoc::ZCNode channel = state["channel"])
            {
                if (!ReadKeptTrack(channel, file.m_State.m_ChannelType, file.m_State.m_ChannelIndex))
                    return fail(channel, "not a track type and index of a channel");
            }
            key = "state.scene_dirty";
            if (const ZCSimYamlDoc::ZCNode sceneDirty = state["scene_dirty"])
                file.m_State.m_bSceneDirty = sceneDirty.as<bool>();
            key = "state.presets";
            if (const ZCSimYamlDoc::ZCNode presets = state["presets"])
            {
                if (!presets.IsSequence())
                    return fail(presets, "not a list");
                if (presets.size() > kMaxKeptPresets)
                    return fail(presets, std::to_string(presets.size()) + " channels, more than the " +
                                             std::to_string(kMaxKeptPresets) + " of the largest console");
                // Each channel's first entry, for the refusal of a second.
                ZCYamlGivenOnce<std::pair<int32_t, int32_t>> tracks;
                for (std::size_t i = 0; i < presets.size(); ++i)
                {
                    key = "state.presets[" + std::to_string(i) + "]";
                    const ZCSimYamlDoc::ZCNode entry = presets[i];
                    if (!entry.IsMap())
                        return fail(entry, "not a map");
                    ZSSimSessionFile::ZSState::ZSChannelPreset preset;
                    const ZCSimYamlDoc::ZCNode track = entry["track"];
                    if (!track || !ReadKeptTrack(track, preset.m_TrackType, preset.m_TrackIndex))
                        return fail(track ? track : entry, "track: not a track type and index of a channel");
                    if (const ZSYamlFirstGiven* first =
                            tracks.Add(std::make_pair(preset.m_TrackType, preset.m_TrackIndex), key, track.Mark()))
                        return fail(track, "track: " + ZCYamlGivenOnce<std::pair<int32_t, int32_t>>::Refusal(
                                                           "channel [" + std::to_string(preset.m_TrackType) + ", " +
                                                               std::to_string(preset.m_TrackIndex) + "]",
                                                           *first));
                    if (const ZCSimYamlDoc::ZCNode name = entry["name"])
                        preset.m_Name = name.as<std::string>();
                    if (const ZCSimYamlDoc::ZCNode bytes = entry["name_bytes"])
                    {
                        if (!BytesOfHex(bytes.as<std::string>(), preset.m_Name))
                            return fail(bytes, "name_bytes: not an even count of hex digits");
                    }
                    if (preset.m_Name.size() > kMaxPresetNameBytes)
                        return fail(entry, "name: longer than the " + std::to_string(kMaxPresetNameBytes) +
                                               " bytes a preset's name holds");
                    // Held to the rule every road that names a preset keeps, as a control's text is.
                    const std::string why = SimText_WhyNotKept(preset.m_Name);
                    if (!why.empty())
                    {
                        const ZCSimYamlDoc::ZCNode bytes = entry["name_bytes"];
                        return fail(bytes ? bytes : entry["name"], (bytes ? "name_bytes: " : "name: ") + why);
                    }
                    if (const ZCSimYamlDoc::ZCNode from = entry["from"])
                    {
                        preset.m_From = from.as<int32_t>();
                        if (preset.m_From < 0 || preset.m_From > 2)
                            return fail(from, "from: not 0, 1 or 2");
                    }
                    if (const ZCSimYamlDoc::ZCNode dirty = entry["dirty"])
                        preset.m_bDirty = dirty.as<bool>();
                    file.m_State.m_Presets.push_back(std::move(preset));
                }
            }
        }
        // What the console opens it can keep: its session saved again, and the current state that
        // carries it to the next run, are within their writers' bounds.
        const std::string kept = CheckKept(file);
        if (!kept.empty())
        {
            error = name + ": " + kept;
            return kDamaged;
        }
        out = std::move(file);
        return 0;
    }
    catch (const YAML::Exception& e)
    {
        if (stopped())
            return kStopped;  // the text was cut short: its error says nothing of the file
        if (const auto* many = dynamic_cast<const ZCSimYamlTooMany*>(&e))
            key = many->m_Key;
        // A key given twice names its own path.
        const bool named = key.empty() && dynamic_cast<const ZCYamlKeyGivenTwice*>(&e) != nullptr;
        // The parser's reason in the program's words (YamlBound_Reason), not its own text.
        const std::string why = YamlBound_Reason(e);
        error =
            YamlBound_Error(name, e.mark, named ? why : (key.empty() ? std::string("(document)") : key) + ": " + why);
        return kDamaged;
    }
    catch (const std::bad_alloc&)
    {
        // A file within its bounds that still takes more memory than the console has is refused as
        // a damaged one is: the console goes on with what it holds.
        error = name + ": " + (key.empty() ? std::string("(document)") : key) +
                ": not read: it needs more memory than the console has";
        return kDamaged;
    }
    catch (const std::exception& e)
    {
        error = name + ": " + (key.empty() ? std::string("(document)") : key) + ": not read: " + e.what();
        return kDamaged;
    }
}

namespace {

// The events of a session file's parse up to the value of its root map's first "note" key, which
// the reader's lookup would find: a scalar is the note, null reads as "null" as the reader's
// conversion has it, an alias the node it names. Ends the parse there (ZSNoteFound).
struct ZSNoteFound
{};

class ZCSimNoteFinder : public YAML::EventHandler
{
public:
    std::string m_Note;
    YAML::Mark m_NoteMark = YAML::Mark::null_mark();  // where the note's node starts
    std::string m_Damage;                             // why the note cannot be read, when it cannot

    void OnDocumentStart(const YAML::Mark&) override {}
    void OnDocumentEnd() override {}
    void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override { Element(eNull, "null", anchor, mark); }
    void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override
    {
        const ZSNamed named = anchor < m_Anchors.size() ? m_Anchors[anchor] : ZSNamed();
        Element(named.m_Kind, named.m_Text, YAML::NullAnchor, mark);
    }
    void OnScalar(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor, const std::string& value) override
    {
        Element(eScalar, value, anchor, mark);
    }
    void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                         YAML::EmitterStyle::value) override
    {
        Open(eSequence, anchor, mark);
    }
    void OnSequenceEnd() override { Close(); }
    void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                    YAML::EmitterStyle::value) override
    {
        Open(eMap, anchor, mark);
    }
    void OnMapEnd() override { Close(); }

private:
    enum ZEKind
    {
        eNone,
        eNull,
        eScalar,
        eSequence,
        eMap,
    };
    struct ZSNamed
    {
        ZEKind m_Kind = eNone;
        std::string m_Text;
    };

    void Name(YAML::anchor_t anchor, ZEKind kind, const std::string& text)
    {
        if (anchor == YAML::NullAnchor)
            return;
        if (anchor >= m_Anchors.size())
            m_Anchors.resize(anchor + 1);
        m_Anchors[anchor] = {kind, kind == eScalar || kind == eNull ? text : std::string()};
    }
    void Fail(const YAML::Mark& mark, const std::string& why)
    {
        m_Damage = std::to_string(mark.line + 1) + ":" + std::to_string(mark.column + 1) + ": " + why;
        throw ZSNoteFound();
    }
    // A whole node at the root map's level: a key, or the value of the key before it.
    void Element(ZEKind kind, const std::string& text, YAML::anchor_t anchor, const YAML::Mark& mark)
    {
        Name(anchor, kind, text);
        if (m_Depth == 0)
            Fail(mark, "(document): not a session file");
        if (m_Depth != 1)
            return;
        if (m_bKey)
            m_bNoteKey = kind == eScalar && text == "note";
        else if (m_bNoteKey)
        {
            if (kind != eScalar && kind != eNull)
                Fail(mark, "note: not a text");
            m_Note = text;
            m_NoteMark = mark;
            throw ZSNoteFound();
        }
        m_bKey = !m_bKey;
    }
    void Open(ZEKind kind, YAML::anchor_t anchor, const YAML::Mark& mark)
    {
        Name(anchor, kind, std::string());
        if (m_Depth == 0 && kind != eMap)
            Fail(mark, "(document): not a session file");
        if (m_Depth == 1 && !m_bKey && m_bNoteKey)
            Fail(mark, "note: not a text");
        ++m_Depth;
    }
    void Close()
    {
        if (--m_Depth == 1)
            m_bKey = !m_bKey;
        else if (m_Depth == 0)
            throw ZSNoteFound();  // the whole root map, without a note
    }

    std::vector<ZSNamed> m_Anchors;  // by the parser's anchor number
    int m_Depth = 0;
    bool m_bKey = true;
    bool m_bNoteKey = false;
};

}  // namespace

int ZCSimSessions::ReadNote(const std::string& path, std::string& note, std::string& error,
                            const std::atomic<bool>* stop)
{
    std::string text;
    const int read = ReadBounded(path, text, error);
    if (read != 0)
        return read;
    const std::string name = SimFile_LeafOf(path);
    ZCSimNoteFinder finder;
    try
    {
        YamlBound_CheckText(text);
        try
        {
            ZCYamlStoppableText parts(text, stop);
            std::istream in(&parts);
            YAML::Parser parser(in);
            parser.HandleNextDocument(finder);
        }
        catch (const ZSNoteFound&)
        {}
        // A note in quotes that are never closed would take in the rest of the file.
        if (finder.m_Damage.empty() && !(stop != nullptr && stop->load()))
            YamlBound_CheckClosed(text, finder.m_NoteMark);
    }
    catch (const YAML::Exception& e)
    {
        if (stop != nullptr && stop->load())
            return error = path + ": not read: the console is stopping", kStopped;
        error = YamlBound_Error(name, e.mark, "(document): " + YamlBound_Reason(e));
        return kDamaged;
    }
    catch (const std::exception& e)
    {
        error = name + ": (document): not read: " + e.what();
        return kDamaged;
    }
    if (stop != nullptr && stop->load())
        return error = path + ": not read: the console is stopping", kStopped;
    if (!finder.m_Damage.empty())
        return error = name + ":" + finder.m_Damage, kDamaged;
    note = std::move(finder.m_Note);
    return 0;
}

namespace {

// What tells one file on disk from another at the same path: "" when there is none.
std::string IdentityOf(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return std::string();
    return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
           std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace

std::shared_ptr<const ZSSimSessionFile> ZCSimSessions::ReadOnce(const std::string& path, int& result,
                                                                std::string& error) const
{
    std::lock_guard<std::mutex> lock(m_ReadMutex);
    const std::string before = IdentityOf(path);
    if (!before.empty() && m_LastRead.m_Path == path && m_LastRead.m_Identity == before)
    {
        result = m_LastRead.m_Result;
        error = m_LastRead.m_Error;
        return m_LastRead.m_pFile;
    }
    auto file = std::make_shared<ZSSimSessionFile>();
    result = ReadFile(path, *file, error, &m_bStopReads);
    if (result != 0)
        file.reset();
    // Kept only when the file did not change while it was read, and the read was not cut short.
    const bool same = !before.empty() && IdentityOf(path) == before && result != kStopped;
    m_LastRead.m_Path = path;
    m_LastRead.m_Identity = same ? before : std::string();
    m_LastRead.m_Result = result;
    m_LastRead.m_Error = error;
    m_LastRead.m_pFile = same ? file : nullptr;
    return file;
}

void ZCSimSessions::SetReadHook(std::function<void(const std::string&)> hook)
{
    std::lock_guard<std::mutex> lock(m_HookMutex);
    m_ReadHook = std::move(hook);
}

void ZCSimSessions::Preread(const std::string& path) const
{
    std::function<void(const std::string&)> hook;
    {
        std::lock_guard<std::mutex> lock(m_HookMutex);
        hook = m_ReadHook;
    }
    if (hook)
        hook(path);
    int result = 0;
    std::string error;
    ReadOnce(path, result, error);
}

// ---- state ----

void ZCSimSessions::Start(const std::string& root, int inputs)
{
    m_Root = root;
    m_Current.clear();
    m_Note.clear();
    m_bDirty = false;
    ++m_Session;
    m_bNoStateFile = false;
    m_bStartFromState = m_bStartLoadedFile = false;
    m_bStopReads = false;
    m_Inputs = inputs;
    if (m_Root.empty())
        return;
    for (const std::string& folder : {SessionsFolder(), HistoryFolder(), TemplatesFolder()})
    {
        MakeFolders(folder);
        // A save killed between its write and its rename leaves its temporary file behind; the
        // user's own files beside the sessions stay, whatever their names.
        SimFile_RemoveLeftovers(folder);
    }
    if (!IsFile(EmptyTemplatePath()))
    {
        ZSSimSessionFile empty;
        empty.m_Inputs = inputs;
        std::string error;
        if (WriteFileAtomic(EmptyTemplatePath(), Render(empty), error) != 0)
            ZLOG(6, "simulated console: " << error.c_str());
    }
}

bool ZCSimSessions::MarkDirty()
{
    ++m_Changes;
    const bool was = m_bDirty;
    m_bDirty = true;
    return !was;
}

bool ZCSimSessions::Get(ZSMixerParam& record, int& result) const
{
    result = 0;
    switch (record.m_Type)
    {
    case tqMixerNS::eMixerParamType_SessionName:
    {
        auto& r = static_cast<tqMixerNS::ZSMixerParamRenameSession&>(record);
        r.m_Str = m_Current.c_str();
        r.m_Value = m_Current.empty() ? 1 : 0;
        return true;
    }
    case tqMixerNS::eMixerParamType_SessionDirty:
        record.m_Value = m_bDirty ? 1 : 0;
        return true;
    case tqMixerNS::eMixerParamType_SessionNote:
    {
        auto& r = static_cast<tqMixerNS::ZSMixerParamSessionNote&>(record);
        if (r.m_SessionPath.c_str()[0] == '\0' && m_Current.empty())
        {
            r.m_Note = m_Note.c_str();  // the untitled session's note, not yet in any file
            return true;
        }
        // Read as far as the note: the page asks for it as the user moves over the list, on its
        // own thread, and a session may take seconds to read whole.
        std::string error;
        std::string note;
        result = ReadNote(r.m_SessionPath.c_str(), note, error, &m_bStopReads);
        if (result != 0)
        {
            ZLOG(6, "simulated console: session note: " << error.c_str());
            return true;
        }
        r.m_Note = note.c_str();
        return true;
    }
    case tqMixerNS::eMixerParamType_SessionConfig:
    {
        auto& r = static_cast<tqMixerNS::ZSMixerParamSessionConfig&>(record);
        std::string error;
        const std::shared_ptr<const ZSSimSessionFile> file = ReadOnce(r.m_Path.c_str(), result, error);
        if (result != 0)
        {
            ZLOG(6, "simulated console: session configuration: " << error.c_str());
            return true;
        }
        r.m_NumInputs = file->m_Inputs;
        r.m_HasIOConfig = 1;
        return true;
    }
    case tqMixerNS::eMixerParamType_SessionFileInfo:
    {
        auto& r = static_cast<tqMixerNS::ZSMixerParamSessionFileInfo&>(record);
        std::string error;
        const std::string path = r.m_Path.c_str();
        int read = 0;
        const std::shared_ptr<const ZSSimSessionFile> file = ReadOnce(path, read, error);
        r.m_Exists = IsFile(path) ? 1 : 0;
        // A path the load form cannot carry is not loadable, however good the file.
        const bool carried = path.size() < static_cast<std::size_t>(ZSMixerLoadSessionCommand::kPathSize);
        r.m_IsLoadable = read == 0 && file->m_Format > 0 && carried ? 1 : 0;
        r.m_UseFullLoad = read == 0 && file->m_Format == ZSSimSessionFile::kCurrentFormat ? 1 : 0;
        if (read != 0 && r.m_Exists)
            ZLOG(6, "simulated console: session file refused: " << error.c_str());
        // A file that is there and cannot be loaded answers why in place of its path, for the
        // program to tell the user what the log says (the load's own words for a missing converter).
        if (r.m_Exists && read != 0)
            r.m_Path = ReasonBesidePath(path, error).c_str();
        else if (r.m_Exists && file->m_Format == 0)
            r.m_Path = kNoConverterReason;
        return true;
    }
    default:
        return false;
    }
}

bool ZCSimSessions::Set(const ZSMixerParam& record, int& result, ZSSimSessionEffects& effects)
{
    result = 0;
    switch (record.m_Type)
    {
    case tqMixerNS::eMixerParamType_SessionDirty:
        if (record.m_Value == 0)
            m_bDirty = false;
        effects.m_Params.push_back(tqMixerNS::eMixerParamType_SessionDirty);
        return true;
    case tqMixerNS::eMixerParamType_SessionNote:
    {
        // The note is written into the file itself, whole and atomically; the rest stays as it was.
        ZSSimSessionNote note;
        if (!BeginNote(record, note))
        {
            // An untitled session has no file yet: its note waits for the first save, which
            // writes it, and until then it is a change that closing must not lose.
            m_Note = note.m_Note;
            MarkDirty();
            effects.m_Params.push_back(tqMixerNS::eMixerParamType_SessionDirty);
            return true;
        }
        WriteNote(note);
        EndNote(note, result);
        return true;
    }
    case tqMixerNS::eMixerParamType_SessionName:
    {
        // A rename of the current file: a plain file name in the same folder, the extension kept.
        const auto& r = static_cast<const tqMixerNS::ZSMixerParamRenameSession&>(record);
        const std::string oldPath = r.m_OldPath.c_str();
        const std::string newPath = r.m_NewPath.c_str();
        if (SimFile_FolderOf(oldPath) != SimFile_FolderOf(newPath) || !IsPlainName(SimFile_LeafOf(newPath)) ||
            !tqMixerNS::HasFileExtension(newPath, kExtension))
            return result = kSessionWrongParameters, true;
        if (!IsFile(oldPath))
            return result = kSessionNotFound, true;
        if (::access(newPath.c_str(), F_OK) == 0)
            return result = -1003, true;
        if (::rename(oldPath.c_str(), newPath.c_str()) != 0)
            return result = kSessionNotWritable, true;
        if (oldPath == m_Current)
        {
            m_Current = newPath;
            ++m_Session;
            effects.m_Params.push_back(tqMixerNS::eMixerParamType_SessionChanged);
        }
        return true;
    }
    default:
        return false;
    }
}

int ZCSimSessions::CheckSaveTarget(std::string& path, std::string& reason) const
{
    // The program's save dialogs ask about the file this rule names; a caller that skipped them
    // still cannot replace the template every new session starts from.
    std::string target;
    const int checked = tqMixerNS::MakeSaveTarget(path, kExtension, {EmptyTemplatePath()}, target);
    if (checked == tqMixerNS::eSaveTargetReserved)
        return reason = "the empty-session template cannot be replaced", kSessionReserved;
    if (checked != tqMixerNS::eSaveTargetOk)
        return kSessionWrongParameters;
    path = target;
    struct stat st;
    const std::string folder = SimFile_FolderOf(path);
    if (::stat(folder.c_str(), &st) != 0)
        return reason = std::strerror(errno), kSessionNotWritable;
    if (!S_ISDIR(st.st_mode))
        return reason = std::strerror(ENOTDIR), kSessionNotWritable;
    if (::access(folder.c_str(), W_OK) != 0)
        return reason = std::strerror(errno), kSessionNotWritable;
    return 0;
}

void ZCSimSessions::CopyToHistory(const std::string& path, const std::string& historyFolder, int keep)
{
    std::string text;
    std::string error;
    struct stat source;
    if (::stat(path.c_str(), &source) != 0 || ReadBounded(path, text, error) != 0)
        return;
    std::string base = SimFile_LeafOf(path);
    if (EndsWith(base, kExtension))
        base.resize(base.size() - (sizeof kExtension - 1));
    // "<name>_<stamp>.qrv" within the longest name the folder takes: a long name is cut for its copies.
    const std::string stamp = TimeStamp();
    const std::size_t stamped = 1 + stamp.size() + (sizeof kExtension - 1);
    const std::size_t most = SimFile_NameMax(historyFolder);
    base = Utf8Cut(base, most > stamped ? most - stamped : 0);
    const std::string copy = historyFolder + "/" + base + "_" + stamp + kExtension;
    // Two replacements within one second (a note, then a save) name the same copy: the first holds
    // the file as the user last had it before either, and is kept.
    if (IsFile(copy))
        return;
    // The copy is no more readable than the file it keeps (nor more than the umask lets a new file be).
    if (WriteFileAtomic(copy, text, error, {}, nullptr, source.st_mode & 0666) != 0)
    {
        ZLOG(6, "simulated console: history copy: " << error.c_str());
        return;
    }
    // Keep the newest copies of this session only (the time stamps sort by name).
    std::vector<std::string> copies;
    if (DIR* dir = ::opendir(historyFolder.c_str()))
    {
        while (const dirent* entry = ::readdir(dir))
        {
            const std::string leaf = entry->d_name;
            if (leaf.compare(0, base.size() + 1, base + "_") == 0 && EndsWith(leaf, kExtension) &&
                leaf.size() == base.size() + 1 + 15 + (sizeof kExtension - 1))
                copies.push_back(leaf);
        }
        ::closedir(dir);
    }
    std::sort(copies.begin(), copies.end());
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < copies.size(); ++i)
        ::unlink((historyFolder + "/" + copies[i]).c_str());
}

std::string ZCSimSessions::CurrentNote() const
{
    if (m_Current.empty())
        return m_Note;
    // The file the save before the lock has parsed (ReadOnce keeps it while it is unchanged): a
    // large session is not parsed again under the engine lock for its note.
    int read = 0;
    std::string error;
    const std::shared_ptr<const ZSSimSessionFile> file = ReadOnce(m_Current, read, error);
    return read == 0 && file ? file->m_Note : m_Note;
}

namespace {
// Puts the controls a file may hold into it, in key order.
void AddKeptControls(ZSSimSessionFile& file, const ZCSimControlStore::ZCRange& controls)
{
    file.m_Controls.reserve(file.m_Controls.size() + controls.size());
    for (const auto& entry : controls)
        if (ZCSimControlStore::Keeps(entry.first))
            file.m_Controls.emplace_back(entry.first, entry.second);
}
}  // namespace

ZSSimSessionFile ZCSimSessions::CaptureRouting(const ZCSimAssignments& routing) const
{
    ZSSimSessionFile file;
    file.m_Inputs = m_Inputs;
    file.m_bHasRouting = true;
    file.m_Routing = routing.All();
    return file;
}

ZSSimSessionFile ZCSimSessions::Capture(const ZCSimControlStore& controls, const ZCSimAssignments& routing) const
{
    ZSSimSessionFile file = CaptureRouting(routing);
    AddKeptControls(file, controls.Entries());
    return file;
}

bool ZCSimSessions::IsFileCommand(int type)
{
    return IsSave(type) || type == tqMixerNS::eMixerCommandType_LoadSession ||
           type == tqMixerNS::eMixerCommandType_ConvertSession;
}

bool ZCSimSessions::IsSave(int type)
{
    return type == tqMixerNS::eMixerCommandType_SaveSession || type == tqMixerNS::eMixerCommandType_SaveSessionAs ||
           type == tqMixerNS::eMixerCommandType_SaveSessionTemplate;
}

bool ZCSimSessions::BeginSave(const ZSMixerCommand& command, const ZCSimControlStore& controls,
                              const ZCSimAssignments& routing, ZSSimSessionSave& save) const
{
    save = ZSSimSessionSave();
    save.m_Type = command.m_CommandType;
    if (save.m_Type == tqMixerNS::eMixerCommandType_SaveSession)
    {
        save.m_Path = m_Current;
        save.m_Result = m_Current.empty() ? kSessionWrongParameters : 0;
    }
    else
    {
        save.m_Path = FieldText(command.m_Text, sizeof command.m_Text);
        save.m_Result = CheckSaveTarget(save.m_Path, save.m_Reason);
    }
    if (save.m_Result != 0)
        return false;
    save.m_File = Capture(controls, routing);
    // A save writes the session whole, and its note is part of it.
    save.m_File.m_Note = CurrentNote();
    save.m_bKeepHistory = save.m_Type != tqMixerNS::eMixerCommandType_SaveSessionTemplate;
    save.m_HistoryFolder = HistoryFolder();
    save.m_HistoryKeep = m_HistoryKeep;
    save.m_Changes = m_Changes;
    save.m_Session = m_Session;
    return true;
}

int ZCSimSessions::WriteSave(ZSSimSessionSave& save)
{
    std::string error;
    std::string text;
    // A session its reader would refuse is not written, and the file it would replace stays whole,
    // with no history copy of it either.
    save.m_Result = RenderBounded(save.m_File, text, error);
    if (save.m_Result != 0)
    {
        save.m_Reason = error;
        save.m_Reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(save.m_Reason[0])));
        ZLOG(6, "simulated console: session not saved: " << save.m_Path.c_str() << ": " << error.c_str());
        return save.m_Result;
    }
    if (save.m_bKeepHistory && IsFile(save.m_Path))
        CopyToHistory(save.m_Path, save.m_HistoryFolder, save.m_HistoryKeep);
    save.m_Result = WriteFileAtomic(save.m_Path, text, error, {}, &save.m_Reason);
    if (save.m_Result != 0)
        ZLOG(6, "simulated console: session not saved: " << error.c_str());
    return save.m_Result;
}

void ZCSimSessions::EndSave(ZSMixerCommand& command, const ZSSimSessionSave& save, int& result,
                            ZSSimSessionEffects& effects)
{
    result = save.m_Result;
    command.m_Result = result;
    if (result != 0)
    {
        // A save that fails answers the system's reason in the text, for the program to say why.
        if (!save.m_Reason.empty())
            command.SetText(save.m_Reason.c_str());
        return;
    }
    if (save.m_Type == tqMixerNS::eMixerCommandType_SaveSessionTemplate)
        return;
    const bool sameSession = m_Session == save.m_Session;
    const bool unchanged = sameSession && m_Changes == save.m_Changes;
    if (save.m_Type == tqMixerNS::eMixerCommandType_SaveSessionAs)
    {
        command.SetText(save.m_Path.c_str());
        if (!sameSession)
        {
            // Another session became current while the file was written: it stays current.
            ZLOG(6, "simulated console: " << save.m_Path.c_str()
                                          << " was saved while another session was opened; that one stays open");
            return;
        }
        m_Note = save.m_File.m_Note;
        m_Current = save.m_Path;
        ++m_Session;
        effects.m_Params.push_back(tqMixerNS::eMixerParamType_SessionChanged);
    }
    if (unchanged)
        m_bDirty = false;
    effects.m_bStateChanged = true;
    effects.m_Params.push_back(tqMixerNS::eMixerParamType_SessionDirty);
}

bool ZCSimSessions::BeginNote(const ZSMixerParam& record, ZSSimSessionNote& note) const
{
    const auto& r = static_cast<const tqMixerNS::ZSMixerParamSessionNote&>(record);
    note = ZSSimSessionNote();
    note.m_Path = r.m_SessionPath.c_str();
    note.m_Note = r.m_Note.c_str();
    note.m_HistoryFolder = HistoryFolder();
    note.m_HistoryKeep = m_HistoryKeep;
    // A note the file would not give back as it is, or the program would not see whole, is
    // refused, for a session with a file or without one alike.
    const std::string why = SimText_WhyNotKept(note.m_Note);
    if (!why.empty())
    {
        note.m_Result = kSessionWrongParameters;
        note.m_Reason = "the note is " + why;
        return true;
    }
    // No path names the untitled session: once the session has a file, a note without one would be
    // written nowhere, or guessed into a file the user did not see.
    if (note.m_Path.empty() && !m_Current.empty())
        note.m_Result = kSessionWrongParameters;
    return !note.m_Path.empty() || !m_Current.empty();
}

int ZCSimSessions::WriteNote(ZSSimSessionNote& note)
{
    // The file as the last save left it: the note changes that, and nothing else of it.
    ZSSimSessionFile file;
    std::string error = note.m_Reason.empty() ? std::string("no session file named") : note.m_Reason;
    if (note.m_Result == 0)
    {
        note.m_Result = ReadFile(note.m_Path, file, error);
        // A file that is there but is no session (a folder in its place, damaged) is told why; a
        // missing one says it by its answer.
        if (note.m_Result != 0 && note.m_Result != kSessionNotFound)
            note.m_Reason = ReasonBesidePath(note.m_Path, error);
    }
    if (note.m_Result == 0 && file.m_Note != note.m_Note)
    {
        // The note replaces the file as a save does: the file as it was goes to the history. A note
        // that would take the file past its reader's bound is refused before anything is written.
        file.m_Note = note.m_Note;
        std::string text;
        note.m_Result = RenderBounded(file, text, error);
        if (note.m_Result == 0)
        {
            CopyToHistory(note.m_Path, note.m_HistoryFolder, note.m_HistoryKeep);
            note.m_Result = WriteFileAtomic(note.m_Path, text, error, {}, &note.m_Reason);
        }
        else
            note.m_Reason = error;
    }
    if (note.m_Result != 0)
        ZLOG(6, "simulated console: session note not written: " << error.c_str());
    return note.m_Result;
}

void ZCSimSessions::EndNote(const ZSSimSessionNote& note, int& result)
{
    result = note.m_Result;
    if (result == 0 && note.m_Path == m_Current)
        m_Note = note.m_Note;
}

bool ZCSimSessions::Apply(const ZSSimSessionFile& file, ZCSimControlStore& controls, ZCSimAssignments& routing)
{
    // A file without routing leaves the patch as it is, and with it each strip's widths and tap,
    // which the patch was made for.
    std::vector<std::pair<ZCSimControlStore::ZTKey, ZCSimControlStore::ZSEntry>> patch;
    if (!file.m_bHasRouting)
        for (const auto& kv : controls.All())
            if (ZCSimRouting::IsRoutingKey(kv.first))
                patch.emplace_back(kv.first, kv.second);
    controls.Clear();
    for (const auto& entry : file.m_Controls)
        if (file.m_bHasRouting || !ZCSimRouting::IsRoutingKey(entry.first))
            ZCSimRouting::PutRead(controls, entry.first, entry.second, "a session's load");
    for (const auto& entry : patch)
        controls.Put(entry.first, entry.second);  // what the store held: it takes it back
    if (!file.m_bHasRouting)
        return false;
    const std::vector<ZSDeviceChannelAssignmentPair>& before = routing.All();
    const bool same = before.size() == file.m_Routing.size() &&
                      (before.empty() || std::memcmp(before.data(), file.m_Routing.data(),
                                                     before.size() * sizeof(ZSDeviceChannelAssignmentPair)) == 0);
    routing.Replace(file.m_Routing);
    return !same;
}

namespace {

// The user's message about a session that did not open at the start: the reason without the path
// it may begin with, which the message names already.
std::string StartFailureText(const std::string& path, const std::string& why, const std::string& instead)
{
    return "Loading Session " + path + " failed: " + ReasonBesidePath(path, why) + ".\n" + instead;
}

}  // namespace

int ZCSimSessions::Load(const std::string& path, bool templateMark, ZCSimControlStore& controls,
                        ZCSimAssignments& routing, bool& routingChanged, std::string* why)
{
    std::string error;
    int read = 0;
    const std::shared_ptr<const ZSSimSessionFile> file = ReadOnce(path, read, error);
    if (read != 0)
    {
        ZLOG(6, "simulated console: session not loaded: " << error.c_str());
        if (why != nullptr)
            *why = error;
        return read;
    }
    if (file->m_Format == 0)
    {
        if (why != nullptr)
            *why = kNoConverterReason;
        return kNoConverter;
    }
    routingChanged = Apply(*file, controls, routing);
    // A template starts a new, untitled session.
    const bool isTemplate = templateMark || SimFile_FolderOf(path) == TemplatesFolder();
    m_Current = isTemplate ? std::string() : path;
    m_Note = isTemplate ? std::string() : file->m_Note;
    m_bDirty = false;
    ++m_Session;
    return 0;
}

int ZCSimSessions::Convert(const std::string& path, ZSSimSessionEffects& effects)
{
    effects.m_bConversionDone = true;
    ZSSimSessionFile file;
    std::string error;
    const int read = ReadFile(path, file, error);
    if (read != 0)
        return read;
    if (file.m_Format == 0)
        return kNoConverter;
    if (file.m_Format == ZSSimSessionFile::kCurrentFormat)
        return 0;
    const std::string notices = file.m_Notices;
    file.m_Format = ZSSimSessionFile::kCurrentFormat;
    file.m_Notices.clear();
    std::string text;
    int written = RenderBounded(file, text, error);
    if (written == 0)
    {
        CopyToHistory(path);
        effects.m_ConversionNotices = notices;
        written = WriteFileAtomic(path, text, error);
    }
    if (written != 0)
        ZLOG(6, "simulated console: session not converted: " << error.c_str());
    return written;
}

bool ZCSimSessions::Command(ZSMixerCommand& command, ZCSimControlStore& controls, ZCSimAssignments& routing,
                            int& result, ZSSimSessionEffects& effects)
{
    std::string path = FieldText(command.m_Text, sizeof command.m_Text);
    switch (command.m_CommandType)
    {
    case tqMixerNS::eMixerCommandType_SaveSession:
    case tqMixerNS::eMixerCommandType_SaveSessionAs:
    case tqMixerNS::eMixerCommandType_SaveSessionTemplate:
    {
        ZSSimSessionSave save;
        if (BeginSave(command, controls, routing, save))
            WriteSave(save);
        EndSave(command, save, result, effects);
        return true;
    }
    case tqMixerNS::eMixerCommandType_LoadSession:
    {
        if (command.m_Size < ZSMixerLoadSessionCommand::kSize)
        {
            result = kSessionOutOfRange;
            break;
        }
        auto& load = static_cast<ZSMixerLoadSessionCommand&>(command);
        path = FieldText(load.m_Path, sizeof load.m_Path);
        std::string why;
        result = Load(path, load.m_TemplateMark != 0, controls, routing, effects.m_bRoutingChanged, &why);
        // A refused load answers why in its text, as a failed save does.
        if (result != 0 && !why.empty())
            command.SetText(ReasonBesidePath(path, why).c_str());
        if (result == 0)
        {
            effects.m_bControlsReplaced = true;
            effects.m_bStateChanged = true;
            effects.m_Params.push_back(tqMixerNS::eMixerParamType_SessionChanged);
            effects.m_Params.push_back(tqMixerNS::eMixerParamType_SessionDirty);
            effects.m_bMixerReady = true;
        }
        break;
    }
    case tqMixerNS::eMixerCommandType_CompareSessionIO:
        // The console keeps no device routing of a session yet: every I/O configuration matches.
        result = IsFile(path) ? 0 : kSessionNotFound;
        break;
    case tqMixerNS::eMixerCommandType_ConvertSession:
        result = Convert(path, effects);
        break;
    case tqMixerNS::eMixerCommandType_DriverInUse:
        // No audio workstation runs beside the simulated console.
        command.m_Arg2 = 0;
        result = 0;
        break;
    default:
        return false;
    }
    command.m_Result = result;
    return true;
}

// ---- the current-state file ----

bool ZCSimSessions::IsKeptSetting(int type)
{
    switch (type)
    {
    case tqMixerNS::eMixerParamType_MixerSettingAutoSave:
    case tqMixerNS::eMixerParamType_MixerSettingAutoSaveOnSnapShotEdit:
    case tqMixerNS::eMixerParamType_MixerSettingAutoSaveInterval:
    case tqMixerNS::eMixerParamType_MixerSettingVerboseLogging:
    case tqMixerNS::eMixerParamType_MixerSettingTempo:
    case tqMixerNS::eMixerParamType_MixerSettingEnableAutoWizard:
        return true;
    default:
        return false;
    }
}

ZSSimSessionFile ZSSimStateCapture::File() const
{
    ZSSimSessionFile file = m_File;
    AddKeptControls(file, m_Controls.All());
    return file;
}

bool ZCSimSessions::CaptureState(const ZCSimControlStore& controls, const ZCSimAssignments& routing, int loadOption,
                                 const std::map<int, double>& settings, ZSSimStateCapture& state) const
{
    if (m_Root.empty() || m_bNoStateFile)
        return false;
    // Under the engine lock: the controls are the store's snapshot, a pointer per track, and their
    // copy into the file is the writer's, without the lock.
    state.m_Controls = controls.Snapshot();
    ZSSimSessionFile& file = state.m_File;
    file = CaptureRouting(routing);
    file.m_Note = m_Note;
    file.m_State.m_bPresent = true;
    file.m_State.m_Session = m_Current;
    file.m_State.m_bDirty = m_bDirty;
    file.m_State.m_LoadOption = loadOption;
    file.m_State.m_Settings = settings;
    return true;
}

int ZCSimSessions::WriteStateFile(const std::string& path, const ZSSimStateCapture& state, std::string& error)
{
    return WriteStateFile(path, state.File(), error);
}

int ZCSimSessions::WriteStateFile(const std::string& path, const ZSSimSessionFile& state, std::string& error)
{
    // Over the bound, the state the last write left stays: the next start reads that one.
    std::string text;
    int written = RenderBounded(state, text, error);
    if (written != 0)
        error = "cannot write " + path + ": " + error;
    else
        written = WriteFileAtomic(path, text, error);
    if (written != 0)
        ZLOG(6, "simulated console: current state not kept: " << error.c_str());
    return written;
}

int ZCSimSessions::ReadState(ZSSimSessionFile& state, std::string& damage) const
{
    damage.clear();
    if (m_Root.empty())
        return kSessionNotFound;
    ZSSimSessionFile file;
    const int read = ReadFile(StatePath(), file, damage, &m_bStopReads);
    if (read == kSessionNotFound || read == kStopped)
        return damage.clear(), read;
    if (read == 0 && !file.m_State.m_bPresent)
        damage = SimFile_LeafOf(StatePath()) + ": state: missing";
    if (!damage.empty())
    {
        ZLOG(6, "simulated console: current state ignored: " << damage.c_str());
        return kDamaged;
    }
    state = std::move(file);
    return 0;
}

bool ZCSimSessions::StartWith(int option, const std::string& path, const ZSSimSessionFile* state,
                              ZCSimControlStore& controls, ZCSimAssignments& routing)
{
    bool routingChanged = false;
    m_StartFailure.clear();
    m_bStartFromState = m_bStartLoadedFile = false;
    const bool fromState = state != nullptr && (option == kStartPreviousSession || option == kStartLastState);
    // The input count is the console's configuration, which a restart keeps whatever it starts
    // with: a session it opens then is checked against it as a LOAD is.
    if (state != nullptr && state->m_bHasInputs)
        m_Inputs = state->m_Inputs;
    if (!path.empty())
    {
        std::string why;
        const int loaded = Load(path, false, controls, routing, routingChanged, &why);
        if (loaded == 0)
        {
            m_bStartLoadedFile = true;
            CheckStartInputs(path);
            return true;
        }
        // The program names a file it asked for that did not open, with the reason the check
        // before a load answers.
        ZLOG(6,
             "simulated console: the session to open at start, " << path.c_str() << ", did not load: " << why.c_str());
    }
    if (!fromState)
        return false;
    // The last state first: what the previous session's file does not hold stays as it was.
    Apply(*state, controls, routing);
    m_Current = state->m_State.m_Session;
    m_Note = state->m_Note;
    m_bDirty = state->m_State.m_bDirty;
    ++m_Session;
    m_bStartFromState = true;
    // The last state of a session whose file is gone is held by no file: marked, a save writes it
    // back and nothing lets it go without a question.
    if (option == kStartLastState && !m_Current.empty() && !IsFile(m_Current))
        m_bDirty = true;
    if (option == kStartPreviousSession && !m_Current.empty())
    {
        const std::string previous = m_Current;
        std::string why;
        const int loaded = Load(previous, false, controls, routing, routingChanged, &why);
        m_bStartLoadedFile = loaded == 0;
        if (m_bStartLoadedFile)
            CheckStartInputs(previous);
        // A read the console's stop ended says nothing of the file: it stays the session to open.
        if (loaded != 0 && loaded != kStopped)
        {
            // Its last state is all that is left of it; untitled, so a save asks for a file.
            ZLOG(6, "simulated console: the previous session " << previous.c_str() << " did not load: " << loaded);
            m_Current.clear();
            m_bDirty = true;
            m_StartFailure = StartFailureText(previous, why,
                                              "The console starts with the state it had when that session was "
                                              "last open, untitled: save it to keep it.");
        }
    }
    return true;
}

void ZCSimSessions::CheckStartInputs(const std::string& path)
{
    // The check a LOAD makes before it loads a session saved with more channels than the console
    // has, told rather than asked: nobody is there to answer at the start. The channels the console
    // does not have stay in the session as it was loaded.
    int read = 0;
    std::string error;
    const std::shared_ptr<const ZSSimSessionFile> file = ReadOnce(path, read, error);
    if (read != 0 || !file || !file->m_bHasInputs || file->m_Inputs <= m_Inputs)
        return;
    m_StartFailure = "The session " + path + " was last saved with a " + std::to_string(file->m_Inputs) +
                     " channel configuration. The current configuration supports only " + std::to_string(m_Inputs) +
                     " channels - channels " + std::to_string(m_Inputs + 1) + " to " + std::to_string(file->m_Inputs) +
                     " are not shown. Choose " + std::to_string(file->m_Inputs) +
                     " INPUT CHANNELS under SETUP > MIXER SETTINGS to work with them.";
}

namespace {
template <class C, std::size_t N>
constexpr std::size_t FieldBytes(ZCFixedString<N> C::*)
{
    return N;
}
}  // namespace

static_assert(FieldBytes(&tqMixerNS::ZSMixerParamSessionNote::m_Note) == ZCSimSessions::kMaxNoteBytes,
              "a session is judged with room for the longest note the program sets");
