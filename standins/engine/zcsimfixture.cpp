// Fixture loading and validation for the simulated console.
#include "zcsimfixture.h"

#include <yaml-cpp/yaml.h>

#include "zcsimrecords.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

namespace {

constexpr int kFileNotFound = -1002;    // eFMFileNotFound
constexpr int kWrongParameters = -1017; // eFMWrongParameters

class ZCErrors
{
public:
    ZCErrors(const std::string& file, std::vector<std::string>& out) : m_File(file), m_Out(out) {}

    void Add(const YAML::Node& at, const std::string& path, const std::string& message)
    {
        std::ostringstream line;
        const YAML::Mark mark = at.Mark();
        line << m_File << ":" << (mark.line + 1) << ":" << (mark.column + 1) << ": " << path << ": " << message;
        m_Out.push_back(line.str());
    }
    bool Any() const { return !m_Out.empty(); }

private:
    std::string m_File;
    std::vector<std::string>& m_Out;
};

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

template <class T>
bool Read(const YAML::Node& node, const std::string& path, T& out, ZCErrors& errors, const char* what)
{
    try
    {
        if (!node.IsScalar())
            throw YAML::Exception(node.Mark(), "not a scalar");
        out = node.as<T>();
        return true;
    }
    catch (const YAML::Exception&)
    {
        errors.Add(node, path, std::string("expected ") + what);
        return false;
    }
}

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

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

std::string Home() { return EnvOr("HOME", "/tmp"); }

void Parse(const YAML::Node& root, const std::string& folder, ZSSimFixture& f, ZCErrors& errors)
{
    if (!CheckMap(root, "", {"fixture", "console", "app_logic", "mixer", "settings", "texts", "sessions", "faults"},
                  errors))
        return;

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
                    f.m_bVersions = true;
                    if (versions["app"])
                        Read(versions["app"], "console.versions.app", f.m_AppVersion, errors, "a text");
                    if (versions["driver"])
                        Read(versions["driver"], "console.versions.driver", f.m_DriverVersion, errors, "a text");
                }
            if (console["this_host"])
                Read(console["this_host"], "console.this_host", f.m_ThisHost, errors, "a text");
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
                    std::string p;
                    if (Read(kv.second, path, p, errors, "a text"))
                        f.m_LogPath = ZCSimFixture::ExpandPlaceholders(p, folder);
                    continue;
                }
                if (ZCSimFixture::AppLogicDefaults().count(key) == 0)
                    continue;
                bool b;
                long long n;
                if (kv.second.IsScalar() && YAML::convert<bool>::decode(kv.second, b))
                    f.m_AppLogic[key] = b ? 1 : 0;
                else if (Read(kv.second, path, n, errors, "true, false or a number"))
                    f.m_AppLogic[key] = n;
            }
        }
    }

    if (const YAML::Node mixer = root["mixer"])
        if (CheckMap(mixer, "mixer", {"config_index"}, errors) && mixer["config_index"])
        {
            int index = 0;
            if (Read(mixer["config_index"], "mixer.config_index", index, errors, "a number"))
            {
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
                if (!ReadTypeId(kv.first, path, id, errors) || !Read(kv.second, path, value, errors, "a 32-bit number"))
                    continue;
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
                if (ReadTypeId(kv.first, path, id, errors) && Read(kv.second, path, text, errors, "a text"))
                {
                    if (!ZCSimRecords::IsTextRecord(id))
                        errors.Add(kv.first, path, std::to_string(id) + " is not a text parameter");
                    else if (text.size() > 1023)
                        errors.Add(kv.second, path, "longer than 1023 characters");
                    else
                        f.m_Texts[id] = ZCSimFixture::ExpandPlaceholders(text, folder);
                }
            }
    }

    if (const YAML::Node sessions = root["sessions"])
        if (CheckMap(sessions, "sessions", {"root"}, errors) && sessions["root"])
        {
            std::string r;
            if (Read(sessions["root"], "sessions.root", r, errors, "a text"))
                f.m_SessionsRoot = ZCSimFixture::ExpandPlaceholders(r, folder);
        }

    if (const YAML::Node faults = root["faults"])
    {
        if (CheckMap(faults, "faults", {"get", "set", "command"}, errors))
        {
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
                    if (ReadTypeId(kv.first, path, id, errors) && Read(kv.second, path, code, errors, "a code"))
                    {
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
                        if (!CheckMap(kv.second, path, {"result", "send"}, errors))
                            continue;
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
}

} // namespace

const std::map<std::string, long long>& ZCSimFixture::AppLogicDefaults()
{
    static const std::map<std::string, long long> defaults = {
        {"systray_icon", 1},     {"config_wizard", 0},      {"minimize_to_tray", 0}, {"valid_slot", 1},
        {"hide_on_close", 0},    {"hide_dock_icon", 0},     {"local_daw", 0},        {"auto_patch", 0},
        {"preferences_file", 1}, {"preset_filter", 1},      {"tab_follows_vn", 0},   {"save_before_exit", 1},
        {"menu_supreme", 0},     {"bank_device_limit", 4},  {"copy_assignments", 0},
    };
    return defaults;
}

std::string ZCSimFixture::ExpandPlaceholders(const std::string& text, const std::string& fixtureFolder)
{
    const std::string data = EnvOr("XDG_DATA_HOME", Home() + "/.local/share");
    const std::string config = EnvOr("XDG_CONFIG_HOME", Home() + "/.config");
    const std::string publicFolder = EnvOr("PUBLIC", data);
    const std::pair<const char*, std::string> table[] = {
        {"{public}", publicFolder}, {"{data}", data}, {"{config}", config}, {"{fixture}", fixtureFolder}};
    std::string out;
    for (std::size_t i = 0; i < text.size();)
    {
        bool replaced = false;
        for (const auto& entry : table)
        {
            const std::size_t n = std::char_traits<char>::length(entry.first);
            if (text.compare(i, n, entry.first) == 0)
            {
                out += entry.second;
                i += n;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

int ZCSimFixture::LoadText(const std::string& yaml, const std::string& name, const std::string& folder,
                           ZSSimFixture& out, std::vector<std::string>& errors)
{
    errors.clear();
    ZCErrors collected(name, errors);
    ZSSimFixture parsed;
    try
    {
        const YAML::Node root = YAML::Load(yaml);
        Parse(root, folder, parsed, collected);
    }
    catch (const YAML::Exception& e)
    {
        std::ostringstream line;
        line << name << ":" << (e.mark.line + 1) << ":" << (e.mark.column + 1) << ": " << e.msg;
        errors.push_back(line.str());
    }
    if (!errors.empty())
        return kWrongParameters;
    out = std::move(parsed);
    return 0;
}

int ZCSimFixture::LoadFile(const std::string& path, ZSSimFixture& out, std::vector<std::string>& errors)
{
    errors.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        errors.push_back(path + ": the fixture does not exist or cannot be read");
        return kFileNotFound;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    return LoadText(text.str(), name, folder, out, errors);
}
