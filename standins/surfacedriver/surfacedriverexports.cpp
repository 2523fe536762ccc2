// The exports of the surface-driver stand-in: the engine link's variable, notification-client
// registration, the start-up record factory, the plug-in helpers (which record their calls and host
// the modules, zcsimpluginhost.h), and the objects behind the engine link with the command queue's
// consumer thread.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

#include "simsurfacedriver.h"
#include "utils/zlog.h"
#include "zcsimallocator.h"
#include "zcsimcommunicator.h"
#include "zcsimpluginhost.h"
#include "zcsurfacedriverlib.h"
#include "zsmixerappinitinfo.h"

// Keeps one lazily built ZSSurfaceDriverState behind a set of free functions, some called by the
// program and some by the engine module and tests. Binding a backend hands it to the communicator
// and then starts the thread that consumes the command queue; unbinding takes the backend away
// first, then joins that thread and drains the queue. The plug-in helpers note each call before
// they act on it, so refused calls are listed too. The client pointer and the factory code are
// atomics, while the consumer thread and the call list have a mutex each.
ZCRx_App* g_pRx_App = nullptr;

namespace {

int InitialFactoryResult()
{
    // Read once, when State() first builds the state. atoi gives 0 for text that is no number, so
    // "-5" makes the factory refuse with -5 while "abc" leaves it accepting.
    const char* text = std::getenv("KQ4_SIM_FACTORY_RESULT");
    return text != nullptr ? std::atoi(text) : 0;
}

// Everything the library holds, built on first use and kept for the life of the process.
struct ZSSurfaceDriverState
{
    std::atomic<ZCTx_App_Interface*> m_pClient{nullptr};
    std::atomic<int> m_FactoryResult{InitialFactoryResult()};
    ZCSimCommunicator m_Communicator;
    ZCSimAllocator m_Allocator;
    command_pattern::mixer_framework m_Framework;

    std::mutex m_ConsumerLock;  // guards the consumer thread's start and stop
    std::thread m_Consumer;

    std::mutex m_CallsLock;
    std::vector<std::string> m_PluginCalls;
    ZCSimPluginHost m_Plugins;

    // The queue begins stopped; the first StartConsumer restarts it.
    ZSSurfaceDriverState() { m_Framework.stop(); }
    ~ZSSurfaceDriverState() { StopConsumer(); }

    void StartConsumer()
    {
        std::lock_guard<std::mutex> lock(m_ConsumerLock);
        // A joinable thread means the consumer was already started, so a second bind changes
        // nothing here.
        if (m_Consumer.joinable())
            return;
        // Must come before the thread starts, or consume_until_stopped could still meet the stop
        // left by the constructor or the last StopConsumer.
        m_Framework.restart();
        m_Consumer = std::thread([this] { m_Framework.consume_until_stopped(); });
    }

    // Can be repeated: with no thread to join it just stops and drains. It must not run on the
    // consumer thread, which would then join itself.
    void StopConsumer()
    {
        std::lock_guard<std::mutex> lock(m_ConsumerLock);
        m_Framework.stop();
        if (m_Consumer.joinable())
            m_Consumer.join();
        // Drained only after the join, when the consumer can no longer be taking commands.
        m_Framework.drain();
    }

    void Record(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(m_CallsLock);
        m_PluginCalls.push_back(call);
    }
};

ZSSurfaceDriverState& State()
{
    // Never deleted, so its destructor does not run at process exit; the consumer ends through an
    // unbind.
    static ZSSurfaceDriverState* state = new ZSSurfaceDriverState();  // outlives every user
    return *state;
}

}  // namespace

// ---- imported by the program ----

void ZCAppNotificationClient_SetNotificationClient(ZCTx_App_Interface* client)
{
    State().m_pClient.store(client);
}

// A code other than 0 is returned with info untouched. On 0 just the first 228 bytes are cleared,
// and whatever follows them keeps the caller's values.
int tqFactory_CreateMixerAppInitInfo(const ZCFixedString<127>& productCode, ZSMixerAppInitInfo& info)
{
    const int result = State().m_FactoryResult.load();
    if (result != 0)
    {
        ZLOG(6, "start-up record for " << productCode.c_str() << " refused with " << result);
        return result;
    }
    // The library's own part of the record: bytes 0 to 227.
    std::memset(static_cast<void*>(&info), 0, 228);
    return 0;
}

void PluginHelper_InitTarnoManagers()
{
    State().Record("PluginHelper_InitTarnoManagers()");
}

void PluginHelper_ReleaseTarnoManagers()
{
    State().Record("PluginHelper_ReleaseTarnoManagers()");
}

int PluginHelper_LoadTarnoPlugin(const char* modulePath, const char* entryName, ZTTarnoPluginHandle* handle,
                                 void** moduleInstance, ZTTarnoPluginSetupEntry* setupEntry, uint32_t fourCharCode)
{
    std::ostringstream call;
    // Null names are replaced because streaming a null char pointer is undefined. The code is
    // written in decimal: 0x41424344 appears as 1094861636.
    call << "PluginHelper_LoadTarnoPlugin(" << (modulePath != nullptr ? modulePath : "(null)") << ", "
         << (entryName != nullptr ? entryName : "(null)") << ", " << fourCharCode << ")";
    // Record gives its lock back before the host is called, so a module that calls a helper while
    // loading can be recorded as well.
    State().Record(call.str());
    return State().m_Plugins.Load(modulePath, entryName, handle, moduleInstance, setupEntry, fourCharCode);
}

namespace {
// Handles are recorded by presence only: their values differ from run to run.
std::string HandleCall(const char* name, ZTTarnoPluginHandle handle, const std::string& more = std::string())
{
    std::ostringstream call;
    // more brings its own leading comma: Show with a window gives
    // "PluginHelper_ShowTarnoPlugin(handle, window)".
    call << name << "(" << (handle != nullptr ? "handle" : "(null)") << more << ")";
    return call.str();
}
}  // namespace

void PluginHelper_UnloadTarnoPlugin(ZTTarnoPluginHandle handle)
{
    State().Record(HandleCall("PluginHelper_UnloadTarnoPlugin", handle));
    State().m_Plugins.Unload(handle);
}

int PluginHelper_ShowTarnoPlugin(ZTTarnoPluginHandle handle, uint64_t nativeWindowId)
{
    State().Record(HandleCall("PluginHelper_ShowTarnoPlugin", handle, nativeWindowId != 0 ? ", window" : ", 0"));
    return State().m_Plugins.Show(handle, nativeWindowId);
}

int PluginHelper_HideTarnoPlugin(ZTTarnoPluginHandle handle)
{
    State().Record(HandleCall("PluginHelper_HideTarnoPlugin", handle));
    return State().m_Plugins.Hide(handle);
}

int PluginHelper_ResizeTarnoPlugin(ZTTarnoPluginHandle handle, int32_t width, int32_t height)
{
    State().Record(HandleCall("PluginHelper_ResizeTarnoPlugin", handle,
                              ", " + std::to_string(width) + ", " + std::to_string(height)));
    // The size goes no further than the call list; the answer depends on whether a handle was
    // given, without asking the host.
    return handle != nullptr ? 0 : -1;
}

int PluginHelper_DrawTarnoPluginNow(ZTTarnoPluginHandle handle)
{
    State().Record(HandleCall("PluginHelper_DrawTarnoPluginNow", handle));
    return State().m_Plugins.DrawNow(handle);
}

// ---- the stand-in's own interface ----

ZSSimLinkObjects SimSurfaceDriver_LinkObjects()
{
    ZSSurfaceDriverState& s = State();
    // These point into the state, so they stay valid across unbinding and binding again.
    return ZSSimLinkObjects{&s.m_Communicator, s.m_Framework.pusher(), &s.m_Allocator};
}

ZSSimLinkObjects SimSurfaceDriver_BindBackend(ISimConsoleBackend* backend)
{
    if (backend == nullptr)
    {
        SimSurfaceDriver_UnbindBackend();
        return SimSurfaceDriver_LinkObjects();
    }
    // Bound before the consumer starts, so the first command it takes already finds the backend.
    State().m_Communicator.Bind(backend);
    State().StartConsumer();
    return SimSurfaceDriver_LinkObjects();
}

void SimSurfaceDriver_UnbindBackend()
{
    // Waits for calls in flight, after which the communicator answers -7 while the consumer winds
    // down. It must not be reached from inside a backend call, which would wait for itself.
    State().m_Communicator.Bind(nullptr);
    State().StopConsumer();
}

ZCTx_App_Interface* SimSurfaceDriver_GetNotificationClient()
{
    return State().m_pClient.load();
}

command_pattern::mixer_framework& SimSurfaceDriver_Framework()
{
    return State().m_Framework;
}

void SimSurfaceDriver_HoldConsumer()
{
    State().m_Framework.hold(true);
}

void SimSurfaceDriver_ReleaseConsumer()
{
    State().m_Framework.hold(false);
}

bool SimSurfaceDriver_WaitQueueIdle(std::chrono::milliseconds timeout)
{
    return State().m_Framework.wait_idle(timeout);
}

bool SimSurfaceDriver_IsConsumerRunning()
{
    // Taking the lock makes this wait for a start or stop in progress. The answer is true from the
    // thread's start until StopConsumer has joined it.
    std::lock_guard<std::mutex> lock(State().m_ConsumerLock);
    return State().m_Consumer.joinable();
}

ZSSimAllocatorStats SimSurfaceDriver_AllocatorStats()
{
    return State().m_Allocator.Stats();
}

void SimSurfaceDriver_SetFactoryResult(int code)
{
    State().m_FactoryResult.store(code);
}

std::vector<std::string> SimSurfaceDriver_PluginHelperCalls()
{
    std::lock_guard<std::mutex> lock(State().m_CallsLock);
    // The copy is made while the lock is held, so the caller's list does not change with later
    // calls.
    return State().m_PluginCalls;
}

void SimSurfaceDriver_ClearPluginHelperCalls()
{
    std::lock_guard<std::mutex> lock(State().m_CallsLock);
    State().m_PluginCalls.clear();
}

void SimSurfaceDriver_SetPluginModulesRoot(const std::string& root)
{
    State().m_Plugins.SetModulesRoot(root);
}

void SimSurfaceDriver_InjectPluginEntry(const std::string& modulePath, ZTTarnoPluginSetupEntry entry)
{
    State().m_Plugins.InjectEntry(modulePath, entry);
}

void SimSurfaceDriver_SetPluginCallResult(const std::string& call, int result)
{
    State().m_Plugins.SetCallResult(call, result);
}

void* SimSurfaceDriver_PluginSymbol(ZTTarnoPluginHandle handle, const char* name)
{
    return State().m_Plugins.Symbol(handle, name);
}

std::string SimSurfaceDriver_ResolvePluginPath(const char* modulePath, const std::string& modulesRoot)
{
    // Needs no state. With root "/opt/x", "Modules\Foo.dll" becomes "/opt/x/Modules/Foo.so"; a
    // name with a ".." part gives "".
    return ZCSimPluginHost::ResolveModulePath(modulePath, modulesRoot);
}
