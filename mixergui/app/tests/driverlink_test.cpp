// The driver check over the driver stand-in: every outcome of the device and the start-up code it
// gives, no handle left open, the overlapped form, the link's release order, the real-time runtime
// loader and the MAC-address text.
#include <gtest/gtest.h>

#include <pthread.h>

#include <chrono>
#include <future>
#include <map>
#include <mutex>
#include <thread>

#include "nativemessage.h"
#include "nativewindow.h"
#include "simnetdriver.h"
#include "zcvndriverlink.h"

namespace {

struct DriverCase
{
    std::string setting;
    int addressResult;  // GetDriverIPAddress
    std::string text;   // the text it leaves
    int startupResult;  // the start-up check
};

class DriverLinkTest : public ::testing::TestWithParam<DriverCase>
{
protected:
    void TearDown() override { SimNetDriver_ResetSetting(); }
};

// Must stay above kDriverCases, whose last row reads it while being initialised. That row sets an
// address of 132 characters and expects the 128 x's back, so a y in the result would mean reading
// past the buffer.
const std::string k128(128, 'x');

const DriverCase kDriverCases[] = {
    {"", 0, "192.168.10.20", 0},
    {"address=10.0.0.7", 0, "10.0.0.7", 0},
    {"version=16", -10, "0.0.0.0", -16107},
    {"version=18", -10, "0.0.0.0", -16107},
    {"version=12", -10, "0.0.0.0", -16107},
    {"present=0", -1002, "0.0.0.0", -16003},
    {"version_fails=1", -1011, "0.0.0.0", -16003},
    {"address_fails=1", -1036, "0.0.0.0", -16003},
    // A full buffer without a terminating zero is taken whole.
    {"address=" + k128 + "yyyy", 0, k128, 0},
};

TEST_P(DriverLinkTest, AnswersAndStartupCodes)
{
    const DriverCase& c = GetParam();
    SimNetDriver_SetSetting(SimNetDriver_ParseSetting(c.setting));
    std::string text = "stale";
    {
        // The inner scope destroys the link before the open devices are counted, so the count
        // covers the call and the link's teardown together.
        ZCVNDriverLink link;
        EXPECT_EQ(link.GetDriverIPAddress(text), c.addressResult);
    }
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(tqNetDriver::OpenDeviceCount(), 0);
    // Runs under the same setting as the link above; the second count shows that this road, too,
    // gives its device back on success and on failure.
    EXPECT_EQ(RunDriverStartupCheck(), c.startupResult);
    EXPECT_EQ(tqNetDriver::OpenDeviceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, DriverLinkTest, ::testing::ValuesIn(kDriverCases));

struct OverlappedCase
{
    const char* setting;
    bool overlapped;
    int result;
};

// Each row is opened once and then checked for leaks: no event may remain even after success, and
// a device may remain open only when the result is 0.
TEST(DriverLink, OverlappedOpenWaitsForAPendingAnswerAndLeavesNoEvent)
{
    const OverlappedCase cases[] = {
        {"", true, 0},
        {"pending=1", true, 0},
        {"pending=1;version=16", true, -10},
        {"pending=1;version_fails=1", true, -1011},
        {"version_fails=1", true, -1011},
        {"event_fails=1", true, -4009},
        // A synchronous open makes no event, so it cannot fail for want of one.
        {"event_fails=1", false, 0},
        {"present=0;event_fails=1", true, -1002},
    };
    // The rows also fix which failure wins. With the device absent and event creation failing, the
    // answer is -1002, not -4009, so the device is opened before the event is made.
    for (const OverlappedCase& c : cases)
    {
        SimNetDriver_SetSetting(SimNetDriver_ParseSetting(c.setting));
        ZCVNDriverLink::ZSControlDevice device;
        EXPECT_EQ(ZCVNDriverLink::OpenControlDevice(device, c.overlapped), c.result) << c.setting;
        EXPECT_EQ(tqNetDriver::OpenEventCount(), 0) << c.setting;
        EXPECT_EQ(tqNetDriver::OpenDeviceCount(), c.result == 0 ? 1 : 0) << c.setting;
        EXPECT_EQ(device.m_Handle == -1, c.result != 0) << c.setting;
        // On success the handle belongs to the caller. Left open, it would make the next row count
        // one device too many.
        if (device.m_Handle != -1)
            tqNetDriver::CloseDevice(device.m_Handle);
    }
    SimNetDriver_ResetSetting();
    // Empties the record of closes, so that a later test reading it does not find the ones made
    // here.
    tqNetDriver::TakeCloseLog();
}

// Version 17 is accepted and version 3 refused with -10. After the refusal the handle must be back
// at -1, because a caller decides by that value whether there is something to close.
TEST(DriverLink, OpenControlDeviceKeepsTheHandleOnlyOnSuccess)
{
    ZCVNDriverLink::ZSControlDevice device;
    SimNetDriver_SetSetting(SimNetDriver_ParseSetting("version=17"));
    ASSERT_EQ(ZCVNDriverLink::OpenControlDevice(device, true), 0);
    EXPECT_NE(device.m_Handle, -1);
    EXPECT_EQ(tqNetDriver::OpenDeviceCount(), 1);
    tqNetDriver::CloseDevice(device.m_Handle);
    SimNetDriver_SetSetting(SimNetDriver_ParseSetting("version=3"));
    EXPECT_EQ(ZCVNDriverLink::OpenControlDevice(device, false), -10);
    EXPECT_EQ(device.m_Handle, -1);
    EXPECT_EQ(tqNetDriver::OpenDeviceCount(), 0);
    // The setting is still version=3 here, so the probe also runs against a driver that was
    // refused.
    EXPECT_EQ(ZCVNDriverLink().ProbeAlternateDriver(), -16003);
    SimNetDriver_ResetSetting();
}

// ---- the link's teardown --------------------------------------------------------------------------

// One ordered record of what the teardown did: the stand-in's closes are moved into it whenever a
// test thread records a step, so the two sources keep their relative order.
class TeardownLog
{
public:
    // Pending closes are taken first, because they happened before this step. The lock covers both
    // parts, so two threads recording at once cannot separate a step from the closes that preceded
    // it.
    void Add(const std::string& step)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (std::string& closed : tqNetDriver::TakeCloseLog())
            m_Steps.push_back(closed);
        m_Steps.push_back(step);
    }
    // Picks up the closes made after the last recorded step; without this the final ones of a
    // teardown would be missing, since no thread records anything after them.
    std::vector<std::string> Finish()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (std::string& closed : tqNetDriver::TakeCloseLog())
            m_Steps.push_back(closed);
        return m_Steps;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Steps;
};

// The promise carries the listener's thread id back to the test, which cannot fill in the
// listener's m_ThreadId before the thread runs.
struct ListenerArgs
{
    TeardownLog* m_pLog;
    std::promise<uint64_t> m_Ready;
};

// A rate-change listener: takes its messages until the registered one arrives.
void* ListenerMain(void* arg)
{
    auto* args = static_cast<ListenerArgs*>(arg);
    args->m_Ready.set_value(tqNative::CurrentThreadId());
    const uint32_t expected = tqNative::RegisterWindowMessage(ZCVNDriverLink::kRateChangeMessage);
    tqNative::Message message;
    // The loop also ends when GetMessage returns anything but 1. Nothing is recorded then, and the
    // missing step fails the comparison in the test.
    while (tqNative::GetMessage(message) == 1)
    {
        if (message.message == expected)
        {
            args->m_pLog->Add("listener " + std::to_string(message.wParam) + " " + std::to_string(message.lParam));
            break;
        }
    }
    return nullptr;
}

struct EventThreadArgs
{
    TeardownLog* m_pLog;
    ZCVNDriverLink::ZSEventThread* m_pThread;
};

// Spins until the stop flag is set. The 20 second limit turns a stop that never comes into a
// different step in the log instead of a test that hangs.
void* EventThreadMain(void* arg)
{
    auto* args = static_cast<EventThreadArgs*>(arg);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (args->m_pThread->m_Stop.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    args->m_pLog->Add(args->m_pThread->m_Stop.load() ? "event thread stopped" : "event thread timed out");
    return nullptr;
}

// Opens the device without going through a link, so the handle counts as open until its holder or
// the test closes it.
tqNetDriver::ZTDeviceHandle OpenHandle()
{
    return tqNetDriver::OpenDevice(tqNetDriver::kControlDevicePath);
}

TEST(DriverLinkTeardown, AnEmptyLinkReleasesNothing)
{
    SimNetDriver_SetSetting(SimNetDriver_ParseSetting(""));
    tqNetDriver::TakeCloseLog();
    {
        ZCVNDriverLink link;
    }
    EXPECT_TRUE(tqNetDriver::TakeCloseLog().empty());
    SimNetDriver_ResetSetting();
}

TEST(DriverLinkTeardown, ReleasesSharedMemoryListenerEventThreadAndHandleInOrder)
{
    SimNetDriver_SetSetting(SimNetDriver_ParseSetting(""));
    tqNetDriver::TakeCloseLog();
    TeardownLog log;

    auto link = std::make_unique<ZCVNDriverLink>();
    auto memory = std::make_unique<ZCVNDriverLink::ZCSharedMemoryLink>();
    memory->m_Handle = OpenHandle();
    // The handle's number is noted now because the next line moves the holder into the link. The
    // event and control handles below are treated alike.
    const std::string memoryClose = "device:" + std::to_string(memory->m_Handle);
    link->SetSharedMemoryLink(std::move(memory));

    // Handed to the thread by address, so it has to outlive the listener.
    ListenerArgs listenerArgs{&log, {}};
    auto listener = std::make_unique<ZCVNDriverLink::ZSRateChangeListener>();
    ASSERT_EQ(pthread_create(&listener->m_Thread, nullptr, &ListenerMain, &listenerArgs), 0);
    listener->m_bHasThread = true;
    // Blocks until the listener has published its id, so the link never receives a listener with
    // the id unset.
    listener->m_ThreadId = listenerArgs.m_Ready.get_future().get();
    link->SetRateChangeListener(std::move(listener));

    auto events = std::make_unique<ZCVNDriverLink::ZSEventThread>();
    events->m_Event = tqNetDriver::CreateCompletionEvent();
    const std::string eventClose = "event:" + std::to_string(events->m_Event);
    // The plain pointer stays valid when the unique_ptr is moved into the link, since the object
    // itself does not move. The thread reads m_Stop through it, so the object may be freed only
    // after the thread has ended.
    EventThreadArgs eventArgs{&log, events.get()};
    ASSERT_EQ(pthread_create(&events->m_Thread, nullptr, &EventThreadMain, &eventArgs), 0);
    events->m_bHasThread = true;
    link->SetEventThread(std::move(events));

    auto control = std::make_unique<ZCVNDriverLink::ZSControlHandleHolder>();
    control->m_Handle = OpenHandle();
    const std::string controlClose = "device:" + std::to_string(control->m_Handle);
    link->SetControlHandle(std::move(control));

    // A user is inside the shared memory: the teardown waits until it leaves.
    link->BusyFlag() = 1;
    // Taken before the reset: unique_ptr::reset clears its stored pointer before it runs the
    // destructor, so link.get() would give null to the user thread during the teardown.
    ZCVNDriverLink* raw = link.get();
    std::thread user([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!raw->IsStopping() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // Recorded before the flag is cleared. The other way round, the teardown could go on and
        // close the memory handle before this step was in the log.
        log.Add("user left");
        raw->BusyFlag() = 0;
    });
    // The destructor runs on this thread and waits for the busy flag, which is why the user has to
    // be a second thread.
    link.reset();
    user.join();

    // The memory's close enters the log when the listener records its step; the event's and the
    // control handle's closes enter it in Finish.
    const std::vector<std::string> expected = {"user left", memoryClose, "listener 0 0", "event thread stopped",
                                               eventClose,  controlClose};
    EXPECT_EQ(log.Finish(), expected);
    EXPECT_EQ(tqNetDriver::OpenDeviceCount(), 0);
    EXPECT_EQ(tqNetDriver::OpenEventCount(), 0);
    SimNetDriver_ResetSetting();
}

TEST(DriverLinkTeardown, AHandleTheLinkDoesNotOwnStaysOpen)
{
    SimNetDriver_SetSetting(SimNetDriver_ParseSetting(""));
    tqNetDriver::TakeCloseLog();
    const tqNetDriver::ZTDeviceHandle handle = OpenHandle();
    {
        ZCVNDriverLink link;
        auto memory = std::make_unique<ZCVNDriverLink::ZCSharedMemoryLink>();
        memory->m_Handle = handle;
        // With this flag set the holder must leave the handle alone: the close record stays empty,
        // one device is still open afterwards, and the test closes it itself.
        memory->m_bHandleNotOwned = true;
        link.SetSharedMemoryLink(std::move(memory));
        // A listener and an event thread that never started: only their objects go.
        link.SetRateChangeListener(std::make_unique<ZCVNDriverLink::ZSRateChangeListener>());
        link.SetEventThread(std::make_unique<ZCVNDriverLink::ZSEventThread>());
    }
    EXPECT_TRUE(tqNetDriver::TakeCloseLog().empty());
    EXPECT_EQ(tqNetDriver::OpenDeviceCount(), 1);
    tqNetDriver::CloseDevice(handle);
    SimNetDriver_ResetSetting();
}

// ---- the real-time runtime -------------------------------------------------------------------------

struct FakeRuntime
{
    int m_Loads = 0;
    // The number of first attempts that return null: with 1, the first load fails and the second
    // succeeds.
    int m_LoadsThatFail = 0;
    std::map<std::string, int> m_Lookups;
    std::vector<std::string> m_Missing;

    // Both callbacks capture this object, so they may be called only while it lives. Its own
    // address serves as the module handle, which lets the lookup check that it was given the
    // module the load returned.
    tqRTApi::ZSLoader Loader()
    {
        return {[this](const char* module) -> void* {
                    EXPECT_STREQ(module, "rtapi.dll");
                    ++m_Loads;
                    return m_Loads <= m_LoadsThatFail ? nullptr : this;
                },
                [this](void* module, const char* symbol) -> void* {
                    EXPECT_EQ(module, this);
                    ++m_Lookups[symbol];
                    for (const std::string& missing : m_Missing)
                        if (missing == symbol)
                            return nullptr;
                    // The one entry that is really called in these tests. The others get a
                    // non-null address that only marks them as found and must not be called.
                    if (std::string(symbol) == "RtCloseHandle")
                        return reinterpret_cast<void*>(&FakeRuntime::RtCloseHandle);
                    return this;
                }};
    }
    // Static because it is reached through a plain function pointer without an object. Its record
    // is therefore shared by all fakes and has to be cleared before each use.
    static int RtCloseHandle(tqRTApi::ZTRtHandle handle)
    {
        s_Closed.push_back(handle);
        return 1;
    }
    static std::vector<tqRTApi::ZTRtHandle> s_Closed;
};
std::vector<tqRTApi::ZTRtHandle> FakeRuntime::s_Closed;

// The first call fails to load and looks nothing up, the second loads and finds the four entries,
// and the third reuses them: two loads in all, one lookup for each entry.
TEST(RTApi, LoadRetriesAFailedLoadAndLooksTheEntriesUpOnce)
{
    FakeRuntime runtime;
    runtime.m_LoadsThatFail = 1;
    tqRTApi::SetLoader(runtime.Loader());
    EXPECT_FALSE(tqRTApi::Load());
    EXPECT_TRUE(runtime.m_Lookups.empty());
    EXPECT_TRUE(tqRTApi::Load());
    EXPECT_TRUE(tqRTApi::Load());
    EXPECT_EQ(runtime.m_Loads, 2);
    const std::map<std::string, int> once = {
        {"RtCloseHandle", 1}, {"RtOpenEventA", 1}, {"RtOpenSharedMemoryA", 1}, {"RtSetEvent", 1}};
    EXPECT_EQ(runtime.m_Lookups, once);
    tqRTApi::SetLoader({});
}

TEST(RTApi, LoadIsFalseWhenAnyEntryIsMissing)
{
    for (const char* missing : {"RtOpenSharedMemoryA", "RtOpenEventA", "RtSetEvent", "RtCloseHandle"})
    {
        FakeRuntime runtime;
        runtime.m_Missing = {missing};
        tqRTApi::SetLoader(runtime.Loader());
        EXPECT_FALSE(tqRTApi::Load()) << missing;
        // A missing entry is remembered, unlike a failed load: the second call answers false
        // without loading the module again.
        EXPECT_FALSE(tqRTApi::Load()) << missing;
        EXPECT_EQ(runtime.m_Loads, 1) << missing;
    }
    tqRTApi::SetLoader({});
}

TEST(RTApi, TheHolderClosesItsRuntimeHandlesThenItsDriverHandle)
{
    SimNetDriver_SetSetting(SimNetDriver_ParseSetting(""));
    int a = 0, b = 0;
    for (bool runtimeLoads : {true, false})
    {
        FakeRuntime runtime;
        // A limit of 100 makes every attempt in this pass fail, so the holder has no runtime to
        // close its handles with.
        runtime.m_LoadsThatFail = runtimeLoads ? 0 : 100;
        tqRTApi::SetLoader(runtime.Loader());
        FakeRuntime::s_Closed.clear();
        tqNetDriver::TakeCloseLog();
        {
            ZCVNDriverLink link;
            auto memory = std::make_unique<ZCVNDriverLink::ZCSharedMemoryLink>();
            memory->m_bRealTimeMemory = true;
            memory->m_pRealTime = new tqRTApi::SharedMemory;
            // Slots 0 and 2 are filled and the one between is left as created, so the expected
            // list of two also shows that an unused slot is skipped. The addresses of a and b
            // serve only as distinct values.
            memory->m_pRealTime->m_RtHandles[0] = &a;
            memory->m_pRealTime->m_RtHandles[2] = &b;
            memory->m_pRealTime->m_Handle = OpenHandle();
            link.SetSharedMemoryLink(std::move(memory));
        }
        const std::vector<tqRTApi::ZTRtHandle> closed =
            runtimeLoads ? std::vector<tqRTApi::ZTRtHandle>{&a, &b} : std::vector<tqRTApi::ZTRtHandle>{};
        EXPECT_EQ(FakeRuntime::s_Closed, closed) << runtimeLoads;
        // The driver handle is closed in both passes, whether or not the runtime could be loaded.
        EXPECT_EQ(tqNetDriver::TakeCloseLog().size(), 1u) << runtimeLoads;
        EXPECT_EQ(tqNetDriver::OpenDeviceCount(), 0);
    }
    tqRTApi::SetLoader({});
    SimNetDriver_ResetSetting();
}

TEST(RTApi, WithoutTheRuntimeBesideTheProgramLoadIsFalse)
{
    tqRTApi::SetLoader({});
    EXPECT_FALSE(tqRTApi::Load());
}

TEST(DriverLink, MacAddressText)
{
    const uint8_t zero[6] = {0, 0, 0, 0, 0, 0};
    const uint8_t mixed[6] = {0xab, 0xcd, 0xef, 0x01, 0x23, 0x45};
    const uint8_t sample[6] = {0x00, 0x1d, 0xc1, 0x0a, 0xff, 0x02};
    EXPECT_EQ(FormatMacAddress(zero), "00:00:00:00:00:00");
    EXPECT_EQ(FormatMacAddress(mixed), "ab:cd:ef:01:23:45");
    EXPECT_EQ(FormatMacAddress(sample), "00:1d:c1:0a:ff:02");
    // Prefilled so that the call with no bytes proves it writes a terminator. The result counts
    // characters without it: one byte gives 2 and no trailing colon, six give 17.
    char out[4] = "zz";
    EXPECT_EQ(FormatHexBytesWithColons(sample, 0, out), 0u);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(FormatHexBytesWithColons(sample, 1, out), 2u);
    EXPECT_STREQ(out, "00");
}

}  // namespace
