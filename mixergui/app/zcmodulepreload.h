// Modules the GUI thread is about to load, loaded ahead on the start-up worker: mapping a file and
// its dependencies and binding its symbols then happen beside the GUI thread's own work, and the
// GUI thread's load finds the module ready. A preload holds its load only until it is released:
// from then on the GUI thread's load is the module's only one, so that releasing that unloads the
// module as before. A module that cannot be loaded is left to the GUI thread's load, which reports
// why.
#pragma once

#include <string>

namespace ZCModulePreload
{

// Queues the load of the module at path on the running start-up worker; nothing when none runs,
// when path is empty or when that module's preload is already started. GUI thread only.
void Start(const std::string& path);

// Gives the load of the module at path back: waits for it while the worker is loading, and cancels
// it when the worker has not begun. Call once the GUI thread has loaded the module itself, or failed
// to; nothing when no preload of it was started. GUI thread only.
void Release(const std::string& path);

// Release for every preload started.
void ReleaseAll();

}  // namespace ZCModulePreload
