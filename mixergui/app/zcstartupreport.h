// A start-up problem said where a person can find it: on standard error, prefixed with the program's
// name, and in the log at the failure level. Every such text names the cause (the path and the
// system's error where there is one).
#pragma once

#include <string>

void ReportStartupProblem(const std::string& text);

// The program's folder in the user's local data ("$XDG_DATA_HOME/Tarno Audio", by default below
// "~/.local/share"), made when missing. Empty when it cannot be made; error then names the folder
// and the system's reason.
std::string MakeApplicationDataFolder(std::string* error);
