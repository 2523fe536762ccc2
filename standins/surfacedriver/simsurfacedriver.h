// The surface-driver stand-in's own interface, beside what the program imports from it
// (zcsurfacedriverlib.h): the engine module binds its console here as the backend of the
// communicator and application logic, and tests observe and steer the command queue, the
// allocator, the start-up record factory and the plug-in helpers.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "commandpattern.h"
#include "mixercommandfunctors.h"
#include "zccommunicator.h"
#include "zcsurfacedriverlib.h"

class ZCTx_App_Interface;

// What the engine module provides behind the communicator. Calls arrive on any thread: the
// program's, or the queue's consumer for queued surface events.
class ISimConsoleBackend
{
public:
    virtual int Get(tqMixerNS::ZSMixerBasicStruct* record) = 0;
    virtual int Set(tqMixerNS::ZSMixerBasicStruct* record) = 0;
    virtual int SurfaceEvent(ZSSurfaceEvent* event) = 0;
    virtual int InterMapCommand(const ZSSurfaceCommand* command) = 0;
    virtual ZCAppLogic* AppLogic() = 0;

protected:
    ~ISimConsoleBackend() = default;
};

// The objects the engine link is initialised with.
struct ZSSimLinkObjects
{
    ZCCommunicator* m_pCommunicator;
    command_pattern::mixer_framework::push_wraper* m_pPusher;
    ZCAllocator* m_pAllocator;
};

struct ZSSimAllocatorStats
{
    std::size_t m_LiveBlocks = 0;
    std::size_t m_LiveBytes = 0;
    std::size_t m_Allocations = 0;
    std::size_t m_Frees = 0;
    std::size_t m_PeakBlocks = 0;
};

// Binds the backend and starts the queue's consumer thread; answers the link's objects. A second
// bind replaces the backend (the consumer keeps running).
ZSSimLinkObjects SimSurfaceDriver_BindBackend(ISimConsoleBackend* backend);
// Waits for calls in flight, unbinds (later calls answer -7 and neutral values), stops and joins
// the consumer, and releases every waiting command's payload.
void SimSurfaceDriver_UnbindBackend();
// The link's objects (they exist for the life of the library).
ZSSimLinkObjects SimSurfaceDriver_LinkObjects();

ZCTx_App_Interface* SimSurfaceDriver_GetNotificationClient();

// Command queue: the consumer takes nothing while held, so pushes wait (and coalesce) in the queue.
command_pattern::mixer_framework& SimSurfaceDriver_Framework();
void SimSurfaceDriver_HoldConsumer();
void SimSurfaceDriver_ReleaseConsumer();
bool SimSurfaceDriver_WaitQueueIdle(std::chrono::milliseconds timeout);
bool SimSurfaceDriver_IsConsumerRunning();

ZSSimAllocatorStats SimSurfaceDriver_AllocatorStats();

// The record factory answers this code (0 by default; KQ4_SIM_FACTORY_RESULT sets it at load).
void SimSurfaceDriver_SetFactoryResult(int code);

// Every plug-in helper call, as "Name(arguments)".
std::vector<std::string> SimSurfaceDriver_PluginHelperCalls();
void SimSurfaceDriver_ClearPluginHelperCalls();

// The plug-in host (zcsimpluginhost.h). Modules load from "<root>/Modules/..."; the root is the
// executable's folder unless set here ("" again: the executable's). An injected setup entry answers
// the loads of that module name without loading a file (null: load the file again). A call result
// ("Show", "Hide" or "DrawNow") other than 0 answers that call instead of the module.
void SimSurfaceDriver_SetPluginModulesRoot(const std::string& root);
void SimSurfaceDriver_InjectPluginEntry(const std::string& modulePath, ZTTarnoPluginSetupEntry entry);
void SimSurfaceDriver_SetPluginCallResult(const std::string& call, int result);
// A symbol of the module behind a live handle (its test hooks); null for none.
void* SimSurfaceDriver_PluginSymbol(ZTTarnoPluginHandle handle, const char* name);
// The file a module name resolves to below root; "" when the name is refused.
std::string SimSurfaceDriver_ResolvePluginPath(const char* modulePath, const std::string& modulesRoot);
