// A module the GUI thread is about to load, loaded ahead on the start-up worker: mapping the file
// and its dependencies and binding its symbols then happen beside the GUI thread's own work, and the
// GUI thread's load finds the module ready. The preload holds its load only until Release: from
// then on the GUI thread's load is the module's only one, so that releasing it unloads the module
// as before. A module that cannot be loaded is left to the GUI thread's load, which reports why.
#pragma once

#include <string>

namespace ZCModulePreload
{

// Queues the load of the module at path on the running start-up worker; nothing when none runs.
// One preload at a time: a second Start releases the first. GUI thread only.
void Start(const std::string& path);

// Gives the preload's load back: waits for it while the worker is loading, and cancels it when the
// worker has not begun. Call once the GUI thread has loaded the module itself, or failed to; nothing
// when no preload was started. GUI thread only.
void Release();

}  // namespace ZCModulePreload
