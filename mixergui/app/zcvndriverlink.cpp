// The driver check over the driver's control device, the link's teardown and the real-time runtime
// loader. The check logs, retries and keeps open nothing.
#include "zcvndriverlink.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <string>

#include "nativemessage.h"
#include "utils/zcosutils.h"
#include "zhex.h"
#include "zterr.h"

using namespace tqTarnoV12_3_0_112;

// ---- real-time runtime ---------------------------------------------------------------------------

namespace tqRTApi {
namespace {

const char* const kModuleName = "rtapi.dll";
// The order matters: Load() fills m_Entries by the same index, and the SharedMemory destructor
// takes RtCloseHandle from index 3.
const char* const kEntryNames[4] = {"RtOpenSharedMemoryA", "RtOpenEventA", "RtSetEvent", "RtCloseHandle"};

// The default loader: the runtime's shared object beside the executable, by its full path, so no
// search folder can put another file in its place.
void* LoadBesideProgram(const char* module)
{
    ZCFixedString<2047> exe;
    Utils::GetCurrentProcessPath(exe);
    std::string path = exe.c_str();
    const size_t slash = path.rfind('/');
    // Without a slash no folder is known, and dlopen would search the library folders for a bare
    // name, so the load fails instead.
    if (slash == std::string::npos)
        return nullptr;
    std::string name = module;
    const size_t dot = name.rfind('.');
    // The part after the last dot gives way to the shared-object suffix: for a program at
    // /opt/mix/app, "rtapi.dll" becomes /opt/mix/rtapi.so. A name without a dot is kept as it is.
    if (dot != std::string::npos)
        name = name.substr(0, dot) + ".so";
    path = path.substr(0, slash + 1) + name;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* FindSymbol(void* module, const char* symbol)
{
    return dlsym(module, symbol);
}

// The state that SetLoader(), Load() and the SharedMemory destructor share; m_Mutex guards every
// other field. m_Entries means something only once m_bLookedUp is set, and an entry may still be
// null then.
struct ZSRuntime
{
    std::mutex m_Mutex;
    ZSLoader m_Loader;
    void* m_pModule = nullptr;
    bool m_bLookedUp = false;
    void* m_Entries[4] = {};
};

ZSRuntime& Runtime()
{
    static ZSRuntime runtime;
    return runtime;
}

}  // namespace

void SetLoader(ZSLoader loader)
{
    ZSRuntime& r = Runtime();
    std::lock_guard<std::mutex> lock(r.m_Mutex);
    // The two functions fall back separately: a loader with only m_Load has its module pointer
    // passed to dlsym, so it must then return a dlopen handle.
    r.m_Loader = std::move(loader);
    // The old module is forgotten, not unloaded. Its entries are cleared with it, so the next
    // Load() starts from nothing.
    r.m_pModule = nullptr;
    r.m_bLookedUp = false;
    std::memset(r.m_Entries, 0, sizeof(r.m_Entries));
}

// The loader's functions run with the mutex held, so they must not call Load() or SetLoader()
// themselves: the mutex is not recursive.
bool Load()
{
    ZSRuntime& r = Runtime();
    std::lock_guard<std::mutex> lock(r.m_Mutex);
    if (!r.m_pModule)
    {
        // A failed load leaves m_pModule null, which is what makes the next call try again.
        r.m_pModule = r.m_Loader.m_Load ? r.m_Loader.m_Load(kModuleName) : LoadBesideProgram(kModuleName);
        if (!r.m_pModule)
            return false;
    }
    if (!r.m_bLookedUp)
    {
        for (int i = 0; i < 4; ++i)
            r.m_Entries[i] = r.m_Loader.m_Symbol ? r.m_Loader.m_Symbol(r.m_pModule, kEntryNames[i])
                                                 : FindSymbol(r.m_pModule, kEntryNames[i]);
        // Set even when a symbol was missing: such a module keeps answering false without another
        // lookup until SetLoader() replaces it.
        r.m_bLookedUp = true;
    }
    for (void* entry : r.m_Entries)
        if (!entry)
            return false;
    return true;
}

SharedMemory::~SharedMemory()
{
    if (Load())
    {
        // The entry is copied under the lock and called after its release, so no runtime call runs
        // with the mutex held. Load() has already given the mutex back, so taking it here cannot
        // deadlock.
        ZTRtCloseHandle closeHandle;
        {
            ZSRuntime& r = Runtime();
            std::lock_guard<std::mutex> lock(r.m_Mutex);
            closeHandle = reinterpret_cast<ZTRtCloseHandle>(r.m_Entries[3]);
        }
        for (ZTRtHandle handle : m_RtHandles)
            if (handle)
                closeHandle(handle);
    }
    if (m_Handle != 0)
        tqNetDriver::CloseDevice(m_Handle);
}

}  // namespace tqRTApi

// ---- the link ------------------------------------------------------------------------------------

ZCVNDriverLink::~ZCVNDriverLink()
{
    // Users of the shared memory go first, then the threads that could still touch it, then the
    // handle they all talk through.
    if (m_pSharedMemory)
        StopSharedMemoryLink();
    if (m_pRateChangeListener)
        StopRateChangeListener();
    if (m_pEventThread)
        StopEventThread();
    if (m_pControlHandle)
    {
        if (m_pControlHandle->m_Handle != 0)
            tqNetDriver::CloseDevice(m_pControlHandle->m_Handle);
        m_pControlHandle.reset();
    }
}

void ZCVNDriverLink::StopSharedMemoryLink()
{
    // The flag goes up before the wait, so that users who check IsStopping() stay out while those
    // already inside bring m_Busy down to 0. The wait has no time limit.
    m_bStopping = 1;
    while (m_Busy.load() != 0)
        tqThread::sleep_milliseconds(1);
    ZCSharedMemoryLink& link = *m_pSharedMemory;
    // Real-time memory keeps its handles in its own object, whose destructor closes them.
    // Otherwise the link's handle is closed here, unless it belongs to someone else or holds one
    // of the two values for no handle, 0 and kInvalidDevice.
    if (link.m_bRealTimeMemory)
    {
        delete link.m_pRealTime;
        link.m_pRealTime = nullptr;
    }
    else if (!link.m_bHandleNotOwned && link.m_Handle != tqNetDriver::kInvalidDevice && link.m_Handle != 0)
    {
        tqNetDriver::CloseDevice(link.m_Handle);
    }
    m_pSharedMemory.reset();
}

void ZCVNDriverLink::StopRateChangeListener()
{
    ZSRateChangeListener& listener = *m_pRateChangeListener;
    // Set before the message is posted, so the thread finds it when the message wakes it.
    listener.m_Quit = 1;
    if (listener.m_bHasThread)
    {
        const uint32_t message = tqNative::RegisterWindowMessage(kRateChangeMessage);
        tqNative::PostThreadMessage(listener.m_ThreadId, message, 0, 0);
        // The listener holds the quit flag and the thread handle, so it may be destroyed only
        // after the thread has ended.
        tqThread::WaitForThreadExit(listener.m_Thread, nullptr, -1);
        listener.m_bHasThread = false;
    }
    m_pRateChangeListener.reset();
}

void ZCVNDriverLink::StopEventThread()
{
    ZSEventThread& thread = *m_pEventThread;
    // No message is posted here, unlike for the rate-change listener: the thread has to notice
    // m_Stop by itself for the wait below to end.
    thread.m_Stop = 1;
    if (thread.m_bHasThread)
    {
        tqThread::WaitForThreadExit(thread.m_Thread, nullptr, -1);
        thread.m_bHasThread = false;
    }
    // The event is closed only after the thread that waits on it has ended.
    if (thread.m_Event != tqNetDriver::kNoEvent)
        tqNetDriver::CloseEvent(thread.m_Event);
    m_pEventThread.reset();
}

// ---- the check -----------------------------------------------------------------------------------

int ZCVNDriverLink::OpenControlDevice(ZSControlDevice& device, bool overlapped)
{
    int result = 0;
    tqNetDriver::ZTEventHandle completion = tqNetDriver::kNoEvent;
    // From here each outcome only sets result; the closing is done once at the end, for success
    // and failure alike.
    device.m_Handle = tqNetDriver::OpenDevice(tqNetDriver::kControlDevicePath, overlapped);
    if (device.m_Handle == tqNetDriver::kInvalidDevice)
    {
        result = eFMFileNotFound;
    }
    else if (overlapped && (completion = tqNetDriver::CreateCompletionEvent()) == tqNetDriver::kNoEvent)
    {
        result = eMemOutOfMemory;
    }
    else
    {
        // Starts at a value that is not the required one, so a request that succeeds without
        // writing a version cannot pass the check.
        uint32_t version = 0xFFFFFFFFu;
        uint32_t returned = 0;
        bool answered;
        if (overlapped)
        {
            uint32_t error = 0;
            answered = tqNetDriver::DeviceIoControl(device.m_Handle, tqNetDriver::kIoctlGetInterfaceVersion, &version,
                                                    sizeof(version), &returned, completion, &error);
            // Pending is not a failure for an overlapped request: it is still under way, and its
            // final outcome comes from GetOverlappedResult.
            if (!answered && error == tqNetDriver::kErrorIoPending)
                answered = tqNetDriver::GetOverlappedResult(device.m_Handle, completion, &returned);
        }
        else
        {
            answered = tqNetDriver::DeviceIoControl(device.m_Handle, tqNetDriver::kIoctlGetInterfaceVersion, &version,
                                                    sizeof(version), &returned);
        }
        // The match is exact: with 17 required, 16 and 18 both give eDeprecated. A request that
        // failed gives eFMReadFailed instead, which lets the caller tell an unsuitable driver from
        // a silent one.
        if (answered)
            result = version == kRequiredInterfaceVersion ? 0 : eDeprecated;
        else
            result = eFMReadFailed;
    }
    if (completion != tqNetDriver::kNoEvent)
        tqNetDriver::CloseEvent(completion);
    // The handle is reset as well as closed, so the caller's own check against kInvalidDevice does
    // not close it a second time.
    if (result != 0 && device.m_Handle != tqNetDriver::kInvalidDevice)
    {
        tqNetDriver::CloseDevice(device.m_Handle);
        device.m_Handle = tqNetDriver::kInvalidDevice;
    }
    return result;
}

int ZCVNDriverLink::GetDriverIPAddress(std::string& text)
{
    // Set first, so the caller has a valid text on every failure path too.
    text = "0.0.0.0";
    ZSControlDevice device;
    int result = OpenControlDevice(device, false);
    if (result == 0)
    {
        char buffer[128];
        std::memset(buffer, 0, sizeof(buffer));
        uint32_t returned = 0;
        // The length is bounded by the buffer, so an answer that fills all 128 bytes without a
        // terminator is still read within it.
        if (tqNetDriver::DeviceIoControl(device.m_Handle, tqNetDriver::kIoctlGetAddress, buffer, sizeof(buffer),
                                         &returned))
            text.assign(buffer, strnlen(buffer, sizeof(buffer)));
        else
            result = eFMWriteFailed;
    }
    if (device.m_Handle != tqNetDriver::kInvalidDevice)
        tqNetDriver::CloseDevice(device.m_Handle);
    return result;
}

int ZCVNDriverLink::ProbeAlternateDriver()
{
    return kErrDriverFailed;
}

int RunDriverStartupCheck()
{
    int result;
    {
        // The inner block destroys this link before a second one is made.
        ZCVNDriverLink link;
        std::string address;
        result = link.GetDriverIPAddress(address);
    }
    // A driver with another version did answer, so no second probe follows; other failures go on
    // to it.
    if (result == eDeprecated)
        return -16107;
    if (result != 0)
    {
        ZCVNDriverLink second;
        return second.ProbeAlternateDriver();
    }
    return 0;
}

size_t FormatHexBytesWithColons(const uint8_t* bytes, size_t count, char* out)
{
    if (count == 0)
    {
        out[0] = 0;
        return 0;
    }
    const std::string hex = HexOf(bytes, count);
    size_t n = 0;
    // Each byte writes three characters, the last a colon that the terminator then replaces: 0a ff
    // gives "0a:ff:", six characters, cut to "0a:ff" with 5 returned.
    for (size_t i = 0; i < count; ++i)
    {
        out[n++] = hex[2 * i];
        out[n++] = hex[2 * i + 1];
        out[n++] = ':';
    }
    out[n - 1] = 0;
    return n - 1;
}

std::string FormatMacAddress(const uint8_t (&mac)[6])
{
    // Six bytes need 3 x 6 = 18 characters: 17 of text and the terminator.
    char text[18];
    FormatHexBytesWithColons(mac, 6, text);
    return text;
}
