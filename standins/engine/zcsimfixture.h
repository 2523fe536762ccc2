// The fixture of the simulated console: a YAML file that seeds its first state. The loader reads
// the whole document, checks it against the keys and value ranges it knows, and reports every
// error with file, line, column and key path; a failed load changes nothing.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

struct ZSSimFixture
{
    // console
    // console.versions: the versions record (7026) exists only when the fixture gives them
    bool m_bVersions = false;
    std::string m_AppVersion;
    std::string m_DriverVersion;
    std::string m_ThisHost;
    bool m_TemplatesPresent = true;  // "none": the start-up answers -27

    // app_logic: answers of the application-logic queries by name, and the texts it fills
    std::map<std::string, long long> m_AppLogic;
    std::string m_LogPath;

    // mixer
    unsigned short m_ConfigIndex = 1;  // 0, 1, 2: 16, 32, 64 input channels

    // plain parameters (the header's value) and text parameters, by type id
    std::map<int, int> m_Settings;
    std::map<int, std::string> m_Texts;

    // sessions
    std::string m_SessionsRoot;

    // faults
    std::map<int, int> m_FailGet;
    std::map<int, int> m_FailSet;
    std::map<int, std::pair<int, int>> m_FailCommand;  // command type -> (result, send return)
};

class ZCSimFixture
{
public:
    // The application-logic queries a fixture may answer, with their defaults.
    static const std::map<std::string, long long>& AppLogicDefaults();

    // Loads a file; 0, -1002 when it does not exist, -1017 when it is invalid (errors filled).
    static int LoadFile(const std::string& path, ZSSimFixture& out, std::vector<std::string>& errors);
    // Loads YAML text; `name` stands for the file in error lines.
    static int LoadText(const std::string& yaml, const std::string& name, const std::string& folder,
                        ZSSimFixture& out, std::vector<std::string>& errors);

    // Replaces {public}, {data}, {config} and {fixture} (the fixture's folder) by folders of the
    // user's XDG mapping.
    static std::string ExpandPlaceholders(const std::string& text, const std::string& fixtureFolder);
};
