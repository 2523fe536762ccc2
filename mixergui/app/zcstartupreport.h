// A start-up problem said where a person can find it: on standard error, prefixed with the program's
// name, and in the log at the failure level. Every such text names the cause (the path and the
// system's error where there is one).
#pragma once

#include <string>

void ReportStartupProblem(const std::string& text);
