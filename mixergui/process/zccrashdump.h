// Crash reports: a fatal signal writes a readable report (program version, signal, thread, backtrace) named
// "<product>_<YYYYMMDD>_<HHMMSS>.dmp" into the user's own "Tarno Audio/DumpFiles" folder, mode 0600,
// and then lets the default handling of the signal follow.
#pragma once

#include <string>

// Works out the dump folder now (nothing is computed at crash time but the time stamp) and
// installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT on an alternate stack.
// The version goes into every report, so a report can be matched with the build that wrote it.
void InstallCrashDumpHandler(const char* productCode, const char* programVersion = "");

// The folder the reports go to, with a trailing slash; empty when none is known.
std::string GetCrashDumpFolder();

// Writes one report for the signal; safe inside a signal handler. Failures are silent.
void WriteCrashDump(int signalNumber);
