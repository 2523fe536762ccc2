// The program entry's work, kept out of main.cpp so that its pieces can be tested: the Qt library
// path, the post-installation shortcut, the start-up failure messages and the whole main road.
#pragma once

#include <QString>

#include <string>

class QWidget;

// The whole program: returns the process exit code. The version is the program's own (crash
// reports and the log record it).
int ZCMixerAppMain(int argc, char** argv, const char* programVersion = "");

// The folder that holds the running executable.
std::string GetExecutableFolder();
// Adds "<executable folder>/Modules" to Qt's library paths (the platform plug-ins stay reachable).
void SetModulesLibraryPath();
// Writes the start-up shortcut "KQ4Silent" (a desktop entry in the user's autostart folder) that
// starts the executable with "--NoSplashScreen --Minimized"; its result is not used by the program.
int CreatePostInstallationShortcut(const char* executablePath);
// The start-up failure message of a code (rich text).
QString GetStartupFailureMessage(int code);
// The log file of a start that failed before the engine named one, in the logs folder.
constexpr const char* kStartupLogFileName = "KQ4Mixer.log";
// Installs that log file unless a log file is already written (its records kept since the start
// go in first); a failure is said on standard error.
void EnsureLogFile();
// Shows the message of a failed start in a message box (parent may be null), on standard error and
// in the log.
void ShowStartupFailureMessage(int code, QWidget* parent);
