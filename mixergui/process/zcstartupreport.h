// A start-up problem said where a person can find it: on standard error, prefixed with the program's
// name, and in the log at the failure level. Every such text names the cause (the path and the
// system's error where there is one). Also the start-up's time line, counted from the process start.
#pragma once

#include <string>

void ReportStartupProblem(const std::string& text);

// The program's folder in the user's local data ("$XDG_DATA_HOME/Tarno Audio", by default below
// "~/.local/share"), made when missing. Empty when it cannot be made; error then names the folder
// and the system's reason.
std::string MakeApplicationDataFolder(std::string* error);

// Milliseconds since this process started (its fork), the loading of its libraries included. The
// first call fixes the origin and must come while the process has one thread (first thing in main):
// the origin is told from the process's own processor time, kept within the system's record of the
// start (whole ticks).
double MillisecondsSinceProcessStart();

// One line of the start-up's time line on standard output (and in the log):
// "KQ4Mixer: Since process start: <what> : <milliseconds> ms", at now or at the milliseconds given.
void ReportStartupMilestone(const char* what);
void ReportStartupMilestone(const char* what, double milliseconds);
