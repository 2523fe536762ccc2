// Known folders of the desktop session, mapped onto the XDG base folders with environment overrides
// so a test can point every one of them at a temporary folder.
#pragma once

#include <string>

namespace tqSystem {

enum class EKnownFolder
{
    eCommonAppData,   // all users: $TARNO_COMMON_APPDATA, else the local application data
    eRoamingAppData,  // the user's settings: $XDG_CONFIG_HOME, else ~/.config
    eLocalAppData,    // the user's data on this machine: $XDG_DATA_HOME, else ~/.local/share
    eSystem,          // the system's own libraries
    eCommonDesktop,   // no such folder on this platform
    eUserDesktop,     // XDG_DESKTOP_DIR, else ~/Desktop
    eStartup,         // programs started at log-in: $XDG_CONFIG_HOME/autostart
    eProfile,         // the user's home
    ePublic,          // shared user data: $PUBLIC, else the local application data
    eTemporary,       // $TMPDIR, else /tmp
    eSystemDrive,     // $SystemDrive, else the file-system root
};

// The folder's absolute path without a trailing separator (except for "/"). With create, a missing
// folder is made with its missing parents first. False when the folder does not exist here or
// cannot be made.
bool GetKnownFolder(EKnownFolder folder, bool create, std::string& out);

// The process's current folder; false when it cannot be read.
bool GetCurrentFolder(std::string& out);

// The value of a set, non-empty environment variable.
bool GetEnvironmentValue(const char* name, std::string& out);

// Replaces every %NAME% whose variable is set (looked up as written, then in upper case) and leaves
// the others as they stand, as the Windows expansion does. False when the result has more than
// maxChars characters.
bool ExpandEnvironmentText(const char* text, size_t maxChars, std::string& out);

// Makes the folder with its missing parents (mode 0777 before the umask). False on failure, with
// errno set.
bool MakeFolderChain(const std::string& path);

}  // namespace tqSystem
