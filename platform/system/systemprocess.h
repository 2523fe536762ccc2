// Facts about the running process and the machine, and starting other programs: what the foundation
// library asks of the system when it needs the executable's path, a millisecond counter, the memory
// status or a detached program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tqSystem {

int CurrentProcessId();

// The executable's absolute file name; false when the system cannot give it.
bool ExecutablePath(std::string& out);

// The file name of a module opened with dlopen (null: the executable); false when unknown.
bool ModulePathFromHandle(void* dlHandle, std::string& out);

// Milliseconds since the system started, cut to 32 bits like the Windows counter (wraps after
// about 49.7 days).
uint32_t MillisecondsSinceStart();

struct SMemoryStatus
{
    unsigned long long availablePhysical = 0;  // bytes the system can hand out without swapping
    unsigned long long availablePaging = 0;    // bytes still committable: physical plus free swap
    unsigned long long availableVirtual = 0;   // the process's unused user address space
};
bool GetMemoryStatus(SMemoryStatus& out);

// Starts argv[0] (searched along PATH when it holds no "/") with exactly these arguments, no shell
// in between, in a session of its own, in folder when it is not empty. Every program this process
// starts goes through here, so that each gets the same clean start: no signal blocked, every signal
// at its default, and no descriptor but 0 to 2. A descriptor that another thread has just opened
// without close-on-exec would otherwise live on in the child for as long as it runs; holding the
// write end of a pipe, it keeps that thread's reader waiting for an end that never comes. Returns 0
// and the child's id, or the errno of the failure (ENOENT when the program cannot be found or run).
int SpawnProcess(const std::vector<std::string>& argv, const std::string& folder, int& pid);

// SpawnProcess in this process's folder; the child is reaped in the background.
int SpawnDetached(const std::vector<std::string>& argv);

// The program that opens documents and web addresses with the desktop's handler:
// $TARNO_DESKTOP_OPENER when set, else "xdg-open".
std::string DesktopOpener();

}  // namespace tqSystem
