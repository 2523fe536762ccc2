// The audio-network driver link: opening the driver's control device, checking its interface
// version, reading its address text; the parts a running link would hold (shared memory with the
// driver, the sample-rate change listener, the event thread, the control handle) with their
// release order; the loader of the real-time runtime; and the MAC-address text.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "netdriverdevice.h"
#include "thread/tqthread.h"

// The real-time runtime ("rtapi.dll"): looked up by name on first use. Only its handle-closing
// entry is ever called.
namespace tqRTApi {

typedef void* ZTRtHandle;
typedef int (*ZTRtCloseHandle)(ZTRtHandle handle);

// How the runtime's module is found: load by module name, look a symbol up by name. The default
// loads the module from the program's own folder only.
struct ZSLoader
{
    std::function<void*(const char* module)> m_Load;
    std::function<void*(void* module, const char* symbol)> m_Symbol;
};
// Replaces the loader and forgets what was loaded (an empty loader restores the default).
void SetLoader(ZSLoader loader);

// Loads the runtime on the first call (and again after a failed load); true when all four entry
// points were found. Once the module is loaded its entry points are looked up once.
bool Load();

// The real-time side of a shared-memory link: four runtime handles and one driver handle.
class SharedMemory
{
public:
    SharedMemory() = default;
    // Closes each runtime handle that is set (only when the runtime loads), then the driver handle.
    ~SharedMemory();
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    ZTRtHandle m_RtHandles[4] = {};
    tqNetDriver::ZTDeviceHandle m_Handle = 0;  // 0: none
};

}  // namespace tqRTApi

class ZCVNDriverLink
{
public:
    // The control device as the check holds it: its handle, -1 while closed.
    struct ZSControlDevice
    {
        intptr_t m_Handle = -1;
    };

    // The memory shared with the driver.
    struct ZCSharedMemoryLink
    {
        virtual ~ZCSharedMemoryLink() = default;
        tqNetDriver::ZTDeviceHandle m_Handle = tqNetDriver::kInvalidDevice;
        bool m_bHandleNotOwned = false;
        bool m_bRealTimeMemory = false;
        tqRTApi::SharedMemory* m_pRealTime = nullptr;  // owned when m_bRealTimeMemory
    };
    // The thread that waits for the driver's sample-rate change message.
    struct ZSRateChangeListener
    {
        bool m_bHasThread = false;
        tqTarnoV12_3_0_112::tqThread::ZTThreadHandle m_Thread{};
        uint64_t m_ThreadId = 0;  // the thread's message-queue id
        std::atomic<uint8_t> m_Quit{0};
    };
    // The thread that waits on the driver's event.
    struct ZSEventThread
    {
        tqNetDriver::ZTEventHandle m_Event = tqNetDriver::kNoEvent;
        std::atomic<uint8_t> m_Stop{0};
        bool m_bHasThread = false;
        tqTarnoV12_3_0_112::tqThread::ZTThreadHandle m_Thread{};
    };
    struct ZSControlHandleHolder
    {
        tqNetDriver::ZTDeviceHandle m_Handle = 0;  // 0: none
    };

    static constexpr uint32_t kRequiredInterfaceVersion = 17;
    static constexpr int kErrDriverFailed = -16003;
    // The message a rate-change listener ends on (both parameters 0).
    static constexpr const char* kRateChangeMessage = "com.tarno.veldranet.changesr";

    ZCVNDriverLink() = default;
    // Releases the parts it holds: shared memory, listener, event thread, control handle.
    ~ZCVNDriverLink();

    ZCVNDriverLink(const ZCVNDriverLink&) = delete;
    ZCVNDriverLink& operator=(const ZCVNDriverLink&) = delete;

    // 0 with the device open and speaking the required version; on any error the handle is closed.
    static int OpenControlDevice(ZSControlDevice& device, bool overlapped);
    // text := "0.0.0.0", then the driver's address text; 0, -10, another open failure, or -1036.
    int GetDriverIPAddress(std::string& text);
    // The second probe after a failure other than the version: always -16003.
    int ProbeAlternateDriver();

    // The parts of a running link; the start-up check gives it none. The link owns what it is given.
    void SetSharedMemoryLink(std::unique_ptr<ZCSharedMemoryLink> link) { m_pSharedMemory = std::move(link); }
    void SetRateChangeListener(std::unique_ptr<ZSRateChangeListener> l) { m_pRateChangeListener = std::move(l); }
    void SetEventThread(std::unique_ptr<ZSEventThread> thread) { m_pEventThread = std::move(thread); }
    void SetControlHandle(std::unique_ptr<ZSControlHandleHolder> holder) { m_pControlHandle = std::move(holder); }
    // Non-zero while a user of the shared memory is inside it; the teardown waits for 0.
    std::atomic<int32_t>& BusyFlag() { return m_Busy; }
    bool IsStopping() const { return m_bStopping.load() != 0; }

private:
    void StopSharedMemoryLink();
    void StopRateChangeListener();
    void StopEventThread();

    std::unique_ptr<ZCSharedMemoryLink> m_pSharedMemory;
    std::unique_ptr<ZSRateChangeListener> m_pRateChangeListener;
    std::unique_ptr<ZSEventThread> m_pEventThread;
    std::unique_ptr<ZSControlHandleHolder> m_pControlHandle;
    std::atomic<uint8_t> m_bStopping{0};
    std::atomic<int32_t> m_Busy{0};
};

// The start-up check: 0, -16107 (wrong interface version) or -16003 (any other failure).
int RunDriverStartupCheck();

// Two lower-case hexadecimal digits per byte, separated by colons; the text length (3 x count - 1,
// 0 for no bytes). out must hold 3 x count bytes (1 for no bytes).
size_t FormatHexBytesWithColons(const uint8_t* bytes, size_t count, char* out);
// The 17-character text of a six-byte MAC address.
std::string FormatMacAddress(const uint8_t (&mac)[6]);
