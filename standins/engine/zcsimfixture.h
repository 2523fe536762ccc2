// The fixture of the simulated console: a YAML file that seeds its first state. The loader reads
// the whole document, checks it against the keys and value ranges it knows, and reports every
// error with file, line, column and key path; a failed load changes nothing.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zcsimdevices.h"
#include "zcsimfixturesection.h"
#include "zcsimmessages.h"
#include "zcsimscenes.h"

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
    // surfaces: the status text of each surface driver the console runs, by the driver's name
    std::map<std::string, std::string> m_Surfaces;

    // sessions
    std::string m_SessionsRoot;

    // scenes: the first state, and the file in which the state persists between runs of the
    // console ("" keeps nothing)
    ZSSimSceneState m_Scenes;
    std::string m_SceneStateFile;

    // lock: the file in which the console lock persists between runs ("" keeps nothing)
    std::string m_LockStateFile;

    // user_keys: the file in which the application's user keys persist between runs ("" keeps
    // nothing)
    std::string m_UserKeyStateFile;
    // setup_view: the file in which the user-interface settings persist between runs ("" keeps
    // nothing); wizard: whether the set-up wizard starts when the program is ready (with the
    // automatic-wizard setting 4025 on), and how long its assignment of the devices takes
    std::string m_SetupStateFile;
    bool m_bWizardAutostart = false;
    int m_WizardAssignMs = 2000;

    // network and firmware: the device network; network.state_file: the file in which the user's
    // choices of the network (its interface, sample rate, buffers, clock master and device names)
    // persist between runs ("" keeps nothing)
    ZSSimDeviceNetwork m_Network;
    std::string m_NetworkStateFile;

    // script: messages sent at a time or after a command
    std::vector<ZSSimScriptEntry> m_Script;

    // faults
    std::map<int, int> m_FailGet;
    std::map<int, int> m_FailSet;
    std::map<int, std::pair<int, int>> m_FailCommand;  // command type -> (result, send return)
};

class ZCSimFixture
{
public:
    // A fixture file larger than this is refused unread.
    static constexpr unsigned long long kMaxFixtureBytes = 1024 * 1024;
    // Error lines kept of a broken fixture; a last line counts the others.
    static constexpr std::size_t kMaxErrorLines = 30;
    // Levels of nesting a fixture may use.
    static constexpr int kMaxNesting = 32;

    // The application-logic queries a fixture may answer, with their defaults.
    static const std::map<std::string, long long>& AppLogicDefaults();
    // The settings the program's pages read, with the value a console holds that nobody set: the
    // fixture's `settings` stand over them, the user's choices over both.
    static const std::map<int, int32_t>& SettingDefaults();

    // Loads a file; 0, -1002 when it does not exist or cannot be read, -1017 when it is invalid, not
    // a regular file or larger than kMaxFixtureBytes (errors filled, each naming the path or the
    // file, line and column).
    static int LoadFile(const std::string& path, ZSSimFixture& out, std::vector<std::string>& errors);
    // Reads a fixture file whole: a regular file of at most kMaxFixtureBytes, opened without
    // blocking. 0, or -1002 / -1017 as LoadFile, with the error naming the path and the cause.
    static int ReadFixtureFile(const std::string& path, std::string& text, std::vector<std::string>& errors);
    // Loads YAML text; `name` stands for the file in error lines.
    static int LoadText(const std::string& yaml, const std::string& name, const std::string& folder, ZSSimFixture& out,
                        std::vector<std::string>& errors);

    // Replaces {public}, {data}, {config} and {fixture} (the fixture's folder) by folders of the
    // user's XDG mapping. False at the first other "{name}", which goes into unknown.
    static bool ExpandPlaceholders(const std::string& text, const std::string& fixtureFolder, std::string& out,
                                   std::string* unknown);

    // Makes the fixture's log_path the process's log file (when it names one); a failure is said on
    // standard error and leaves the logging as it was.
    static void InstallLogFile(const ZSSimFixture& fixture);

    // True when the text nests values deeper than limit levels; line and column (0-based) say
    // where the limit is first passed.
    static bool FindDeepNesting(const std::string& text, int limit, int& line, int& column);
};
