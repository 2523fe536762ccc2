// Fixture loading and validation for the simulated console.
#include "zcsimfixture.h"

#include <yaml-cpp/depthguard.h>
#include <yaml-cpp/yaml.h>

#include "utils/zclogfile.h"
#include "zcsimrecords.h"
#include "zcsimscenesfile.h"
#include "zcsimstatefile.h"
#include "zemixerparamtype.h"
#include "zyamlbound.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace {

// ReadFixtureFile answers this for any failed read that is not a refusal, so a caller can tell a
// file that could not be read from a fixture whose content is wrong.
constexpr int kFileNotFound = -1002;     // eFMFileNotFound
constexpr int kWrongParameters = -1017;  // eFMWrongParameters
// Error lines kept of a broken fixture; the rest are counted.
constexpr std::size_t kMaxErrorLines = ZCSimFixture::kMaxErrorLines;
// Values (map entries and sequence items) a fixture may hold; aliases count each time they are used.
constexpr std::size_t kMaxValues = 100000;
// Devices of one kind a bank may take.
constexpr long long kMaxBankDevices = 64;
constexpr int kMaxWizardAssignMs = 600000;

// Collects error lines: the first kMaxErrorLines are kept as they are, the rest only counted, so a
// huge broken file gives a readable answer and bounded memory.
class ZCErrors
{
public:
    // The collector writes straight into the caller's vector and keeps a reference to it, so the
    // vector must outlive the collector. LoadText relies on this when it decides between success
    // and refusal by looking at that same vector.
    ZCErrors(const std::string& file, std::vector<std::string>& out) : m_File(file), m_Out(out) {}

    // Puts the error at the node's own place when the node has one, and otherwise names only the
    // file. An empty path stands for the root of the fixture, where a leading ": " would say
    // nothing.
    void Add(const YAML::Node& at, const std::string& path, const std::string& message)
    {
        const YAML::Mark mark = at.Mark();
        if (mark.is_null())
            AddLine(path.empty() ? message : path + ": " + message);
        else
            AddAt(mark.line, mark.column, path.empty() ? message : path + ": " + message);
    }
    void AddAt(int line, int column, const std::string& message)
    {
        std::ostringstream text;
        text << m_File << ":" << (line + 1) << ":" << (column + 1) << ": " << message;
        Push(text.str());
    }
    void AddLine(const std::string& message) { Push(m_File + ": " + message); }
    bool Any() const { return m_Count > 0; }
    // Appends the count of the errors that were not kept.
    void Finish()
    {
        // Adds at most one line, so the vector ends with no more than kMaxErrorLines + 1 entries.
        // With three errors over the limit it says "3 more errors not shown". It has to run once,
        // after the last error, or the count would be too low.
        if (m_Count > kMaxErrorLines)
            m_Out.push_back(m_File + ": " + std::to_string(m_Count - kMaxErrorLines) + " more errors not shown");
    }

private:
    void Push(std::string line)
    {
        // The count rises for dropped lines too, since the increment is part of the test. Finish
        // needs that full number to say how many were left out.
        if (m_Count++ < kMaxErrorLines)
            m_Out.push_back(std::move(line));
    }

    std::string m_File;
    std::vector<std::string>& m_Out;
    std::size_t m_Count = 0;
};

// Answers only whether the node is a map. Unknown keys are reported but still give true, so the
// caller goes on to read the known keys and one load lists as many errors as it can. The reported
// errors still make the whole load fail.
bool CheckMap(const YAML::Node& node, const std::string& path, const std::set<std::string>& known, ZCErrors& errors)
{
    if (!node.IsMap())
    {
        errors.Add(node, path, "expected a map");
        return false;
    }
    for (const auto& kv : node)
    {
        const std::string key = kv.first.Scalar();
        if (known.count(key) == 0)
            errors.Add(kv.first, path.empty() ? key : path + "." + key, "unknown key");
    }
    return true;
}

// Reads one scalar as T and turns a failed conversion into an error line instead of an exception,
// so that parsing continues with the next key. On failure out keeps the value it had, because it
// is assigned only once the conversion has succeeded. The parameter what completes the sentence
// "expected ...".
template <class T>
bool Read(const YAML::Node& node, const std::string& path, T& out, ZCErrors& errors, const char* what)
{
    try
    {
        // A map or sequence is thrown into the same handler as a failed conversion, so both give
        // the same message at the node's place.
        if (!node.IsScalar())
            throw YAML::Exception(node.Mark(), "not a scalar");
        out = YamlBound_As<T>(node);
        return true;
    }
    catch (const YAML::Exception&)
    {
        errors.Add(node, path, std::string("expected ") + what);
        return false;
    }
}

// Reads a map key as a parameter type id from 0 to 9999. When the number is out of range, id
// already holds it although the answer is false, so callers must skip the entry on false and not
// use id.
bool ReadTypeId(const YAML::Node& key, const std::string& path, int& id, ZCErrors& errors)
{
    if (!Read(key, path, id, errors, "a parameter type id"))
        return false;
    if (id < 0 || id > 9999)
    {
        errors.Add(key, path, std::to_string(id) + " is not a parameter type id (0 to 9999)");
        return false;
    }
    return true;
}

// Where the fixture gives each number of one kind (a parameter type, a command type), by every key
// that gives one. Two texts of one number in one map ("4004", "+4004", "0xFA4"), or one parameter
// set by two sections (a setting and a text of one type, the scenes' delete warning and setting
// 4021, sessions.root and a text of the sessions folder), would seed the console with one of them
// and lose the other without a word: each given after the first, in the file's order, is refused.
class ZCFixtureGiven
{
public:
    explicit ZCFixtureGiven(const char* noun) : m_Noun(noun) {}

    // Only records the place; nothing is refused yet. Parse calls it before it reads the value, so
    // a number given twice is found even when one of its values is itself wrong.
    void Note(int number, const YAML::Node& at, const std::string& path)
    {
        m_Given[number].push_back({at.Mark(), path});
    }
    // Refuses each number given after its first, at its place.
    void Refuse(ZCErrors& errors)
    {
        // One register serves all the numbers of this kind. The first Add of a number answers null
        // and later ones answer the first place, which the refusal then names. That is why the
        // places must be sorted before they are added.
        ZCYamlGivenOnce<int> given;
        for (auto& kv : m_Given)
        {
            std::vector<ZSPlace>& places = kv.second;
            if (places.size() < 2)
                continue;
            // Places were noted in the order Parse visits the sections, which need not be the
            // order in the file. If texts stands above settings in the file and both give 4004,
            // the settings entry was noted first, yet it is the one refused, because it comes
            // later in the file.
            std::stable_sort(places.begin(), places.end(), [](const ZSPlace& a, const ZSPlace& b) {
                return a.m_Mark.line != b.m_Mark.line ? a.m_Mark.line < b.m_Mark.line
                                                      : a.m_Mark.column < b.m_Mark.column;
            });
            for (std::size_t i = 0; i < places.size(); ++i)
            {
                const ZSYamlFirstGiven* first = given.Add(kv.first, places[i].m_Path, places[i].m_Mark);
                // The same key written again in one map is the load's refusal of a key given twice
                // already, told once at this place.
                const auto sameKey = [&](const ZSPlace& earlier) { return earlier.m_Path == places[i].m_Path; };
                if (first == nullptr ||
                    std::any_of(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(i), sameKey))
                    continue;
                errors.AddAt(places[i].m_Mark.line, places[i].m_Mark.column,
                             places[i].m_Path + ": " +
                                 ZCYamlGivenOnce<int>::Refusal(m_Noun + " " + std::to_string(kv.first), *first));
            }
        }
    }

private:
    struct ZSPlace
    {
        YAML::Mark m_Mark;
        std::string m_Path;
    };
    std::string m_Noun;
    // Holds the places by number, in the order noted until Refuse sorts them. The number is the
    // key, not its text, so "4004" and "0xFA4" meet in one entry.
    std::map<int, std::vector<ZSPlace>> m_Given;
};

// A variable that is set but empty counts as unset. Otherwise an empty XDG_DATA_HOME would turn
// "{data}/x" into "/x", a path at the root of the file system.
std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

// Without a home folder the defaults fall under /tmp, so the expanded paths stay absolute.
std::string Home()
{
    return EnvOr("HOME", "/tmp");
}

// Reads a text that may hold path placeholders and expands them; an unknown placeholder is an error.
bool ReadPath(const YAML::Node& node, const std::string& path, const std::string& folder, std::string& out,
              ZCErrors& errors)
{
    // The raw text needs a string of its own, because ExpandPlaceholders clears its output before
    // it reads its input. Passing one string as both would expand an empty text.
    std::string text;
    if (!Read(node, path, text, errors, "a text"))
        return false;
    std::string unknown;
    if (!ZCSimFixture::ExpandPlaceholders(text, folder, out, &unknown))
    {
        errors.Add(node, path, "unknown placeholder " + unknown + " (known: {public}, {data}, {config}, {fixture})");
        return false;
    }
    return true;
}

// Walks the fixture section by section and fills f, going on after each error so that a single
// load reports errors from all sections. After an error f may be partly filled or hold a value out
// of range; LoadText discards it then. Parameters and faults given twice can be judged only when
// all the sections have been visited, so that check comes last.
void Parse(const YAML::Node& root, const std::string& folder, ZSSimFixture& f, ZCErrors& errors)
{
    // Parsing stops here only when the root is not a map. A misspelt section name is reported and
    // the other sections are still read.
    if (!CheckMap(root, "",
                  {"fixture", "console", "app_logic", "mixer", "settings", "texts", "sessions", "faults", "scenes",
                   "recall_safe", "network", "firmware", "lock", "user_keys", "script", "surfaces", "setup_view",
                   "wizard"},
                  errors))
        return;
    // The parameters the console is seeded with, and the faults of each road.
    ZCFixtureGiven params("parameter");
    // Each road of faults has its own register, as one parameter may rightly fail on both get and
    // set. A parameter that has a setting and a fault is no repeat either.
    ZCFixtureGiven failGet("parameter");
    ZCFixtureGiven failSet("parameter");
    ZCFixtureGiven failCommand("command");

    // A missing version is reported at the root, since a node that does not exist has no place to
    // point to. The value is compared with 1 only after it was read as a number, so a text gives
    // one error and not two.
    const YAML::Node version = root["fixture"];
    int v = 0;
    if (!version)
        errors.Add(root, "fixture", "missing (the fixture format version, 1)");
    else if (Read(version, "fixture", v, errors, "a number") && v != 1)
        errors.Add(version, "fixture", std::to_string(v) + " is not a known fixture version (1)");

    if (const YAML::Node console = root["console"])
    {
        if (CheckMap(console, "console", {"versions", "this_host", "templates"}, errors))
        {
            if (const YAML::Node versions = console["versions"])
                if (CheckMap(versions, "console.versions", {"app", "driver"}, errors))
                {
                    params.Note(tqMixerNS::eMixerParamType_Versions, versions, "console.versions");
                    // The presence of the section alone sets this, even when it names neither app
                    // nor driver; a version left out keeps the value the fixture structure started
                    // with.
                    f.m_bVersions = true;
                    if (versions["app"])
                        Read(versions["app"], "console.versions.app", f.m_AppVersion, errors, "a text");
                    if (versions["driver"])
                        Read(versions["driver"], "console.versions.driver", f.m_DriverVersion, errors, "a text");
                }
            if (console["this_host"])
            {
                params.Note(tqMixerNS::eMixerParamType_ThisHostsUUID, console["this_host"], "console.this_host");
                Read(console["this_host"], "console.this_host", f.m_ThisHost, errors, "a text");
            }
            if (const YAML::Node t = console["templates"])
            {
                std::string s;
                if (Read(t, "console.templates", s, errors, "a text"))
                {
                    if (s == "present")
                        f.m_TemplatesPresent = true;
                    else if (s == "none")
                        f.m_TemplatesPresent = false;
                    else
                        errors.Add(t, "console.templates", "\"" + s + "\" is neither present nor none");
                }
            }
        }
    }

    if (const YAML::Node logic = root["app_logic"])
    {
        // The accepted keys come from the table of defaults, so a key added there is accepted here
        // without a second list to maintain. Only log_path is named separately, because it is a
        // path and not a number.
        std::set<std::string> known{"log_path"};
        for (const auto& kv : ZCSimFixture::AppLogicDefaults())
            known.insert(kv.first);
        if (CheckMap(logic, "app_logic", known, errors))
        {
            for (const auto& kv : logic)
            {
                const std::string key = kv.first.Scalar();
                const std::string path = "app_logic." + key;
                if (key == "log_path")
                {
                    ReadPath(kv.second, path, folder, f.m_LogPath, errors);
                    continue;
                }
                // CheckMap has already reported this key. Skipping it avoids a second error for
                // the same entry and keeps unknown names out of m_AppLogic.
                if (ZCSimFixture::AppLogicDefaults().count(key) == 0)
                    continue;
                bool b;
                long long n;
                // The boolean reading is tried first, so true is stored as 1 and false as 0. A
                // text such as 4 does not decode as a boolean and is read as a number. A value
                // that is neither, or not a scalar at all, is reported by Read.
                if (kv.second.IsScalar() && YamlBound_Decode(kv.second, b))
                    f.m_AppLogic[key] = b ? 1 : 0;
                else if (Read(kv.second, path, n, errors, "true, false or a number"))
                {
                    // Both ends are allowed: 0 and 64 are stored, while -1 and 65 are refused. The
                    // other keys take any number that fits.
                    if (key == "bank_device_limit" && (n < 0 || n > kMaxBankDevices))
                        errors.Add(kv.second, path,
                                   std::to_string(n) + " is not a device count (0 to " +
                                       std::to_string(kMaxBankDevices) + ")");
                    else
                        f.m_AppLogic[key] = n;
                }
            }
        }
    }

    if (const YAML::Node mixer = root["mixer"])
        if (CheckMap(mixer, "mixer", {"config_index"}, errors) && mixer["config_index"])
        {
            int index = 0;
            if (Read(mixer["config_index"], "mixer.config_index", index, errors, "a number"))
            {
                // The range is checked while the value is still an int. After the cast -1 would be
                // 65535, and 65536 would wrap to 0 and pass as a valid configuration.
                if (index < 0 || index > 2)
                    errors.Add(mixer["config_index"], "mixer.config_index",
                               std::to_string(index) + " is not a configuration (0, 1 or 2)");
                else
                    f.m_ConfigIndex = static_cast<unsigned short>(index);
            }
        }

    if (const YAML::Node settings = root["settings"])
    {
        if (!settings.IsMap())
            errors.Add(settings, "settings", "expected a map of type id to value");
        else
            for (const auto& kv : settings)
            {
                int id = 0, value = 0;
                const std::string path = "settings." + kv.first.Scalar();
                if (!ReadTypeId(kv.first, path, id, errors))
                    continue;
                params.Note(id, kv.first, path);
                if (!Read(kv.second, path, value, errors, "a 32-bit number"))
                    continue;
                // The id is noted and the value read before this test, so an entry the console has
                // no record for still takes part in the check for repeats. Being between 0 and
                // 9999 is not enough; the records decide which ids exist.
                if (!ZCSimRecords::Make(id))
                    errors.Add(kv.first, path, std::to_string(id) + " is not a parameter type the console can hold");
                else
                    f.m_Settings[id] = value;
            }
    }

    if (const YAML::Node texts = root["texts"])
    {
        if (!texts.IsMap())
            errors.Add(texts, "texts", "expected a map of type id to text");
        else
            for (const auto& kv : texts)
            {
                int id = 0;
                std::string text;
                const std::string path = "texts." + kv.first.Scalar();
                if (!ReadTypeId(kv.first, path, id, errors))
                    continue;
                params.Note(id, kv.first, path);
                if (ReadPath(kv.second, path, folder, text, errors))
                {
                    // The length is measured after the placeholders are expanded, in bytes. A
                    // short text in the fixture can therefore be refused because the folder put in
                    // for "{data}" is long. A text of 1023 bytes is still accepted.
                    if (!ZCSimRecords::IsTextRecord(id))
                        errors.Add(kv.first, path, std::to_string(id) + " is not a text parameter");
                    else if (text.size() > 1023)
                        errors.Add(kv.second, path, "longer than 1023 characters");
                    else
                        f.m_Texts[id] = text;
                }
            }
    }

    if (const YAML::Node surfaces = root["surfaces"])
    {
        if (!surfaces.IsMap())
            errors.Add(surfaces, "surfaces", "expected a map of surface driver name to status text");
        else
            for (const auto& kv : surfaces)
            {
                const std::string path = "surfaces." + kv.first.Scalar();
                std::string status;
                if (!Read(kv.second, path, status, errors, "a status text"))
                    continue;
                // The limits are in bytes, so a status with accented letters in UTF-8 reaches 15
                // sooner than its letters suggest. The name is measured as the key's raw text,
                // without placeholders.
                if (kv.first.Scalar().size() > 1023 || status.size() > 15)
                    errors.Add(kv.second, path, "a name of at most 1023 and a status of at most 15 bytes");
                else
                    f.m_Surfaces[kv.first.Scalar()] = status;
            }
    }

    if (const YAML::Node sessions = root["sessions"])
        if (CheckMap(sessions, "sessions", {"root"}, errors) && sessions["root"])
        {
            // The root gives the console its three session folders.
            for (int type : {tqMixerNS::eMixerParamType_SessionFolder, tqMixerNS::eMixerParamType_SessionHistoryFolder,
                             tqMixerNS::eMixerParamType_SessionTemplateFolder})
                params.Note(type, sessions["root"], "sessions.root");
            ReadPath(sessions["root"], "sessions.root", folder, f.m_SessionsRoot, errors);
        }

    if (const YAML::Node lock = root["lock"])
        if (CheckMap(lock, "lock", {"state_file"}, errors) && lock["state_file"])
            ReadPath(lock["state_file"], "lock.state_file", folder, f.m_LockStateFile, errors);

    if (const YAML::Node keys = root["user_keys"])
        if (CheckMap(keys, "user_keys", {"state_file"}, errors) && keys["state_file"])
            ReadPath(keys["state_file"], "user_keys.state_file", folder, f.m_UserKeyStateFile, errors);

    if (const YAML::Node setup = root["setup_view"])
        if (CheckMap(setup, "setup_view", {"state_file"}, errors) && setup["state_file"])
            ReadPath(setup["state_file"], "setup_view.state_file", folder, f.m_SetupStateFile, errors);

    // The network's own section is read with the devices; its state file is read here, as the others.
    if (const YAML::Node network = root["network"])
        if (network.IsMap() && network["state_file"])
            ReadPath(network["state_file"], "network.state_file", folder, f.m_NetworkStateFile, errors);

    if (const YAML::Node wizard = root["wizard"])
        if (CheckMap(wizard, "wizard", {"autostart", "assign_ms"}, errors))
        {
            if (wizard["autostart"])
                Read(wizard["autostart"], "wizard.autostart", f.m_bWizardAutostart, errors, "true or false");
            // Read stores the number before the range is tested, so m_WizardAssignMs can hold a
            // refused value. The error recorded here keeps such a fixture from reaching the
            // caller.
            if (const YAML::Node ms = wizard["assign_ms"])
                if (Read(ms, "wizard.assign_ms", f.m_WizardAssignMs, errors, "milliseconds") &&
                    (f.m_WizardAssignMs < 0 || f.m_WizardAssignMs > kMaxWizardAssignMs))
                    errors.Add(ms, "wizard.assign_ms",
                               std::to_string(f.m_WizardAssignMs) + " is not a time (0 to " +
                                   std::to_string(kMaxWizardAssignMs) + " ms)");
        }

    // The scenes' delete warning is setting 4021.
    if (const YAML::Node scenes = root["scenes"])
        if (scenes.IsMap() && scenes["delete_warning"])
            params.Note(tqMixerNS::eMixerParamType_DeleteScenesWarning, scenes["delete_warning"],
                        "scenes.delete_warning");
    // The scenes, device and message readers are called even when their sections are absent and
    // then receive undefined nodes. Each gets a callback instead of the collector, so their errors
    // join the same list under the same limit.
    SimScenes_ParseFixture(root["scenes"], root["recall_safe"], folder, f,
                           [&errors](const YAML::Node& at, const std::string& path, const std::string& message) {
                               errors.Add(at, path, message);
                           });

    SimDevices_ParseFixture(root["network"], root["firmware"], folder, f.m_Network,
                            [&errors](const YAML::Node& at, const std::string& path, const std::string& message) {
                                errors.Add(at, path, message);
                            });

    SimMessages_ParseFixture(root["script"], f.m_Script,
                             [&errors](const YAML::Node& at, const std::string& path, const std::string& message) {
                                 errors.Add(at, path, message);
                             });

    if (const YAML::Node faults = root["faults"])
    {
        if (CheckMap(faults, "faults", {"get", "set", "command"}, errors))
        {
            // Both roads have the same form, so one loop reads them. The first letter of the name,
            // g or s, selects the register of repeats and the map that takes the code.
            for (const char* road : {"get", "set"})
            {
                const YAML::Node m = faults[road];
                if (!m)
                    continue;
                const std::string base = std::string("faults.") + road;
                if (!m.IsMap())
                {
                    errors.Add(m, base, "expected a map of type id to code");
                    continue;
                }
                for (const auto& kv : m)
                {
                    int id = 0, code = 0;
                    const std::string path = base + "." + kv.first.Scalar();
                    if (!ReadTypeId(kv.first, path, id, errors))
                        continue;
                    (road[0] == 'g' ? failGet : failSet).Note(id, kv.first, path);
                    if (Read(kv.second, path, code, errors, "a code"))
                    {
                        // Zero is refused along with the positive numbers, so each stored entry of
                        // m_FailGet and m_FailSet holds a negative code.
                        if (code >= 0)
                            errors.Add(kv.second, path, "a fault code is negative");
                        else
                            (road[0] == 'g' ? f.m_FailGet : f.m_FailSet)[id] = code;
                    }
                }
            }
            if (const YAML::Node m = faults["command"])
            {
                if (!m.IsMap())
                    errors.Add(m, "faults.command", "expected a map of command type to {result, send}");
                else
                    for (const auto& kv : m)
                    {
                        int type = 0;
                        const std::string path = "faults.command." + kv.first.Scalar();
                        if (!Read(kv.first, path, type, errors, "a command type"))
                            continue;
                        failCommand.Note(type, kv.first, path);
                        if (!CheckMap(kv.second, path, {"result", "send"}, errors))
                            continue;
                        // A part left out stays 0: {result: -50} is stored as the pair -50 and 0.
                        // Unlike the get and set codes, neither number is checked for its sign. An
                        // entry with a misspelt key is stored too, but the load fails because of
                        // the reported key.
                        int result = 0, send = 0;
                        if (kv.second["result"])
                            Read(kv.second["result"], path + ".result", result, errors, "a number");
                        if (kv.second["send"])
                            Read(kv.second["send"], path + ".send", send, errors, "a number");
                        f.m_FailCommand[type] = {result, send};
                    }
            }
        }
    }
    // This runs after all the sections, since the two places of a repeat may lie in different
    // ones. Its errors therefore follow the others in the list, whatever their line in the file.
    for (ZCFixtureGiven* given : {&params, &failGet, &failSet, &failCommand})
        given->Refuse(errors);
}

}  // namespace

// The table gives the starting values and also serves as the list of app_logic keys that Parse
// accepts, so removing an entry makes fixtures that use the key fail to load. It is built at the
// first call and shared by reference. Parse stores only the keys a fixture gives and does not copy
// these values in.
const std::map<std::string, long long>& ZCSimFixture::AppLogicDefaults()
{
    static const std::map<std::string, long long> defaults = {
        {"systray_icon", 1},     {"config_wizard", 0},     {"minimize_to_tray", 0}, {"valid_slot", 1},
        {"hide_on_close", 0},    {"hide_dock_icon", 0},    {"local_daw", 0},        {"auto_patch", 0},
        {"preferences_file", 1}, {"preset_filter", 1},     {"tab_follows_vn", 0},   {"save_before_exit", 1},
        {"menu_supreme", 0},     {"bank_device_limit", 4}, {"copy_assignments", 0},
    };
    return defaults;
}

// Parse does not consult this table, so a setting that the settings section omits is not filled in
// there. The map is built once at the first call and the reference stays valid until the program
// ends.
const std::map<int, int32_t>& ZCSimFixture::SettingDefaults()
{
    using namespace tqMixerNS;
    static const std::map<int, int32_t> defaults = {
        {eMixerParamType_MixerSettingDelayGroupScheme, 0},        // the first scheme
        {eMixerParamType_MixerSettingAutoSave, 1},                // on,
        {eMixerParamType_MixerSettingAutoSaveOnSnapShotEdit, 0},  // not at each scene edit,
        {eMixerParamType_MixerSettingAutoSaveInterval, 300000},   // every five minutes
        {eMixerParamType_MixerSettingVerboseLogging, 0},
        {eMixerParamType_MixerSettingShowMessageInPatchTab, 1},
        {eMixerParamType_DeleteScenesWarning, 1},  // asks before scenes are deleted
        {eMixerParamType_MixerSettingEnableAutoWizard, 0},
    };
    return defaults;
}

// Goes through the text once from left to right and never scans an inserted folder again, so
// braces in an environment value stay as they are. With HOME=/home/u and no XDG variables,
// "{data}/x" becomes "/home/u/.local/share/x". On false, out holds only the part before the
// unknown placeholder and must not be used.
bool ZCSimFixture::ExpandPlaceholders(const std::string& text, const std::string& fixtureFolder, std::string& out,
                                      std::string* unknown)
{
    const std::string data = EnvOr("XDG_DATA_HOME", Home() + "/.local/share");
    const std::string config = EnvOr("XDG_CONFIG_HOME", Home() + "/.config");
    const std::string publicFolder = EnvOr("PUBLIC", data);
    // The table is built at each call, so a change of the environment between two loads takes
    // effect. {public} falls back to the data folder when PUBLIC is unset or empty.
    const std::pair<const char*, std::string> table[] = {
        {"{public}", publicFolder}, {"{data}", data}, {"{config}", config}, {"{fixture}", fixtureFolder}};
    out.clear();
    for (std::size_t i = 0; i < text.size();)
    {
        bool replaced = false;
        for (const auto& entry : table)
        {
            const std::size_t n = std::char_traits<char>::length(entry.first);
            // compare shortens the range at the end of the text, so a text that ends in "{da"
            // simply does not match and nothing is read past its end.
            if (text.compare(i, n, entry.first) == 0)
            {
                out += entry.second;
                i += n;
                replaced = true;
                break;
            }
        }
        if (replaced)
            continue;
        // Any other "{name}" is a misspelt placeholder, never a folder name to create.
        if (text[i] == '{')
        {
            std::size_t end = i + 1;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                ++end;
            // Only a closed name of letters, digits and underscores counts as a placeholder.
            // "{dta}" is refused, while "{}", "{a b}" and a brace that is never closed are copied
            // as ordinary text.
            if (end > i + 1 && end < text.size() && text[end] == '}')
            {
                if (unknown)
                    *unknown = text.substr(i, end + 1 - i);
                return false;
            }
        }
        out += text[i++];
    }
    return true;
}

// Loading a fixture does not install its log; this separate step does, and it does nothing without
// a log path. A failure is only printed to stderr, so the console runs on without that file.
void ZCSimFixture::InstallLogFile(const ZSSimFixture& fixture)
{
    if (fixture.m_LogPath.empty())
        return;
    std::string error;
    if (tqTarnoV12_3_0_112::Utils::ZCLogFile::Install(fixture.m_LogPath, &error) != 0)
        std::fprintf(stderr, "simulated console: %s\n", error.c_str());
}

// Answers true at the first place where the open block and flow levels together exceed limit, with
// line and column counted from zero. In "a: [[1]]" the key's column is one level and the brackets
// are two more, so a limit of 2 is passed at column 4. On false, line and column are left
// untouched.
bool ZCSimFixture::FindDeepNesting(const std::string& text, int limit, int& line, int& column)
{
    // A scan of the text, so the parser never recurses that deep: block levels by indentation and
    // sequence dashes, flow levels by brackets at the start of a value, quotes and comments skipped.
    std::vector<int> indents;  // columns of the open block levels
    int flow = 0;
    char quote = 0;
    int row = 0;
    std::size_t pos = 0;
    while (pos <= text.size())
    {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string row_text = text.substr(pos, end - pos);
        std::size_t col = 0;
        while (col < row_text.size() && row_text[col] == ' ')
            ++col;
        // Blank and comment lines must not touch the block levels: a comment at column 0 inside a
        // deep map would otherwise close all its levels and the depth would be counted too low.
        const bool blank = col >= row_text.size() || row_text[col] == '#' || row_text[col] == '\r';
        // Inside brackets or an open quote that runs over several lines, indentation has no
        // meaning in YAML, so those lines neither open nor close block levels.
        if (!blank && flow == 0 && quote == 0)
        {
            // Block levels: this line's indentation, then one more level per leading "- ".
            for (;;)
            {
                // Levels at this column or deeper are closed before the line's own is opened, so
                // siblings do not add up. With 0, 2 and 4 open, a line at column 2 removes 4 and 2
                // and adds 2 again, which leaves two levels.
                while (!indents.empty() && indents.back() >= static_cast<int>(col))
                    indents.pop_back();
                indents.push_back(static_cast<int>(col));
                if (static_cast<int>(indents.size()) > limit)
                {
                    line = row;
                    column = static_cast<int>(col);
                    return true;
                }
                if (row_text[col] == '-' && (col + 1 == row_text.size() || row_text[col + 1] == ' '))
                {
                    col += 1;
                    while (col < row_text.size() && row_text[col] == ' ')
                        ++col;
                    // What follows a dash on the same line opens a level at its own column, so "-
                    // - x" counts three: columns 0, 2 and 4. After a dash with nothing or only a
                    // comment behind it, the next line opens the level itself.
                    if (col < row_text.size() && row_text[col] != '#')
                        continue;
                }
                break;
            }
        }
        // Flow levels and quotes through the rest of the line.
        bool valueStart = true;
        for (std::size_t i = col; i < row_text.size(); ++i)
        {
            const char c = row_text[i];
            // The quote state outlives the line, as a quoted text may span several. In double
            // quotes a backslash skips the next character, so \" does not close the text. A
            // doubled single quote closes and opens again at once, because valueStart is still
            // true.
            if (quote != 0)
            {
                if (quote == '"' && c == '\\')
                    ++i;
                else if (c == quote)
                    quote = 0;
                continue;
            }
            if (c == '#' && (i == 0 || row_text[i - 1] == ' '))
                break;
            if ((c == '"' || c == '\'') && valueStart)
            {
                quote = c;
                continue;
            }
            // A bracket counts only where a value can start or inside another bracket. In "x:
            // a[1]" the letter a has already begun a plain text, so its bracket adds no level.
            if ((c == '[' || c == '{') && (valueStart || flow > 0))
            {
                ++flow;
                if (static_cast<int>(indents.size()) + flow > limit)
                {
                    line = row;
                    column = static_cast<int>(i);
                    return true;
                }
                valueStart = true;
                continue;
            }
            if ((c == ']' || c == '}') && flow > 0)
            {
                --flow;
                continue;
            }
            if (c == ',' && flow > 0)
                valueStart = true;
            else if (c == ':' || c == '-' || c == '?')
                valueStart = i + 1 == row_text.size() || row_text[i + 1] == ' ' || flow > 0;
            else if (c != ' ')
                valueStart = false;
        }
        if (end == text.size())
            break;
        pos = end + 1;
        ++row;
    }
    return false;
}

// Parses into a fixture of its own and moves it to out only when no error was recorded, so a
// failed load leaves the caller's fixture as it was. The error list alone decides the result,
// which is why it is emptied first. Here name only labels the error lines, and folder is what
// {fixture} expands to.
int ZCSimFixture::LoadText(const std::string& yaml, const std::string& name, const std::string& folder,
                           ZSSimFixture& out, std::vector<std::string>& errors)
{
    errors.clear();
    ZCErrors collected(name, errors);
    ZSSimFixture parsed;
    int deepLine = 0;
    int deepColumn = 0;
    // This must come before the load, since the parser calls itself for each level and very deep
    // text could exhaust the stack, which no handler below could catch. It returns at once with a
    // single error, so Finish has nothing to add.
    if (FindDeepNesting(yaml, kMaxNesting, deepLine, deepColumn))
    {
        collected.AddAt(deepLine, deepColumn,
                        "values nested more than " + std::to_string(kMaxNesting) + " levels deep");
        return kWrongParameters;
    }
    try
    {
        // What the aliases would expand to is bounded before anything is read; every key given
        // twice is listed with the fixture's other errors.
        ZSYamlBudget budget;
        // The size of the text does not bound the work, because a few short aliases that repeat
        // each other can expand to a vast number of values. Both limits are therefore set before
        // the load starts.
        budget.m_MaxValues = kMaxValues;
        budget.m_MaxBytes = kMaxFixtureBytes;
        YAML::Node root;
        YamlBound_Load(yaml, budget, "fixture", root, nullptr,
                       [&collected](const YAML::Mark& at, const std::string& message) {
                           collected.AddAt(at.line, at.column, message);
                       });
        if (root.IsNull())
            collected.AddLine("the fixture is empty; it needs at least \"fixture: 1\"");
        else
            Parse(root, folder, parsed, collected);
    }
    catch (const YAML::DeepRecursion&)
    {
        collected.AddLine("values nested too deeply for the parser");
    }
    catch (const YAML::Exception& e)
    {
        // The parser's reason in the program's words, as every reader says it.
        if (e.mark.is_null())
            collected.AddLine(YamlBound_Reason(e));
        else
            collected.AddAt(e.mark.line, e.mark.column, YamlBound_Reason(e));
    }
    catch (const std::exception& e)
    {
        // Memory or anything else a read ran out of: the fixture is refused, the program goes on.
        collected.AddLine(YamlBound_Reason(e));
    }
    collected.Finish();
    if (!errors.empty())
        return kWrongParameters;
    out = std::move(parsed);
    return 0;
}

// Splits the path at its last slash: "/a/b/x.yaml" gives the name x.yaml and the folder /a/b, and
// a bare "x.yaml" gives the folder ".". For "/x.yaml" the folder is empty, so "{fixture}/logs"
// still becomes "/logs". When the file cannot be read, out is left untouched.
int ZCSimFixture::LoadFile(const std::string& path, ZSSimFixture& out, std::vector<std::string>& errors)
{
    errors.clear();
    std::string text;
    const int read = ReadFixtureFile(path, text, errors);
    if (read != 0)
        return read;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return LoadText(text, name, folder, out, errors);
}

// Adds its error to the list without clearing it first; LoadFile does the clearing. The size limit
// is the one LoadText also sets as its byte budget. A refused file answers kWrongParameters, like
// bad content, and any other failure answers kFileNotFound.
int ZCSimFixture::ReadFixtureFile(const std::string& path, std::string& text, std::vector<std::string>& errors)
{
    std::string error;
    const ZESimFileRead read = SimFile_Read(path, kMaxFixtureBytes, "fixture", text, error);
    if (read == ZESimFileRead::eRead)
        return 0;
    errors.push_back(error);
    return read == ZESimFileRead::eRefused ? kWrongParameters : kFileNotFound;
}
