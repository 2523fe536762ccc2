// Window-based operating-system utilities over the native layer.
#include "zcosutilswindow.h"

#include "utils/zlog.h"

#include "nativecontrols.h"
#include "nativemessage.h"
#include "nativesystem.h"
#include "zterr.h"

#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

namespace {

// One running timer. The record's address serves three ends: the identifier given to the caller,
// the identifier of the system timer, and the value stored in the hidden window.
struct TimerRecord
{
    void (*m_Callback)(long long);
    long long m_Value;
    tqNative::Handle m_Window;
    std::uintptr_t m_SystemID;
};

// Guards both the class counter and the set of live timers.
std::mutex g_TimerMutex;
int g_TimerClassCounter = 0;
std::set<TimerRecord*> g_LiveTimers;  // only these addresses are taken back as timer identifiers

constexpr int kTimerClassLimit = 100;

std::string TimerClassName(int counter)
{
    return "TarnoWindowClassForSetTimer_" + std::to_string(counter);
}

// Finds the record through the window's extra slot and looks it up among the live timers before
// reading it, so a tick that arrives after StopTimer is dropped.
void TimerWindowProc(tqNative::Handle window, std::uint32_t, std::uintptr_t, std::uint32_t)
{
    if (!tqNative::IsWindow(window))
        return;
    TimerRecord* record = reinterpret_cast<TimerRecord*>(tqNative::GetWindowExtra(window, 0));
    {
        std::lock_guard<std::mutex> lock(g_TimerMutex);
        if (!record || !g_LiveTimers.count(record))
            return;
    }
    try
    {
        // Called without the mutex, because a callback may stop its own timer and StopTimer takes
        // the same lock. The record may be gone on return, so nothing reads it afterwards.
        record->m_Callback(record->m_Value);
    }
    catch (...)
    {
        // A callback's failure stays with the timer; the message loop goes on.
        ZLOG(6, "a timer callback failed with an exception");
    }
}

}  // namespace

void DefaultSystemBeep()
{
    tqNative::Beep();
}

void* FindMainWindow(unsigned long processId)
{
    for (tqNative::Handle window : tqNative::TopLevelWindows())
    {
        // Windows with an owner, such as dialogs, and hidden windows are passed over.
        if (tqNative::GetWindowProcessId(window) == processId &&
            tqNative::GetOwnerWindow(window) == tqNative::kNoHandle && tqNative::IsWindowVisible(window))
            return tqNative::HandleToPointer<void>(window);
    }
    return nullptr;
}

void GetAllScreensRectsInPixels(std::vector<ZURect<short>>& out)
{
    for (const tqNative::Monitor& monitor : tqNative::Monitors())
        out.emplace_back(static_cast<short>(monitor.bounds.top), static_cast<short>(monitor.bounds.left),
                         static_cast<short>(monitor.bounds.bottom), static_cast<short>(monitor.bounds.right));
}

void GetScreenRectInPixels(ZURect<short>& out)
{
    const std::vector<tqNative::Monitor> monitors = tqNative::Monitors();
    const tqNative::Rect bounds = monitors.empty() ? tqNative::Rect() : monitors.front().bounds;
    // Uses the first monitor in the list and only its size: bounds 1920 wide and 1080 high give
    // (0, 0, 1080, 1920).
    out.Set(static_cast<short>(0), static_cast<short>(0), static_cast<short>(bounds.bottom - bounds.top),
            static_cast<short>(bounds.right - bounds.left));
}

int CopyStringToClipboard(const char* text)
{
    if (!text || !*text)
        return 0;
    if (!tqNative::ClipboardOpen())
        return 0;
    if (tqNative::ClipboardEmpty())
        tqNative::ClipboardSetText(text);
    // Closed even when emptying failed, since an open clipboard keeps other programs from using
    // it.
    tqNative::ClipboardClose();
    return 0;
}

// Makes a hidden window, ties a record to it and starts a system timer on it. timerId is written
// only on success.
int StartTimer(double seconds, void (*callback)(long long), long long value, long long& timerId)
{
    try
    {
        tqNative::Handle window = tqNative::kNoHandle;
        {
            std::lock_guard<std::mutex> lock(g_TimerMutex);
            // Each failed creation moves on to the next class name, so the loop ends at the latest
            // when the counter reaches 100. The counter is kept between calls, so names that
            // failed are not tried again.
            while (window == tqNative::kNoHandle)
            {
                if (g_TimerClassCounter >= kTimerClassLimit)
                    return eSomeThingNotInitailzed;
                const std::string name = TimerClassName(g_TimerClassCounter);
                if (!tqNative::IsWindowClassRegistered(name))
                    tqNative::RegisterWindowClass(
                        tqNative::WindowClass{name, 0, &tqNative::DefWindowProc, 8, 0, false});
                window = tqNative::CreateWindowEx(0, name, "TarnoSetTimerWindow", 0, 0, 0, 0, 0, tqNative::kNoHandle, 0,
                                                  nullptr);
                if (window == tqNative::kNoHandle)
                    ++g_TimerClassCounter;
            }
        }
        TimerRecord* record = new TimerRecord{callback, value, window, 0};
        // The window slot and the live set are both filled before the timer starts, because a tick
        // finds its record through them.
        tqNative::SetWindowExtra(window, 0, reinterpret_cast<std::intptr_t>(record));
        {
            std::lock_guard<std::mutex> lock(g_TimerMutex);
            g_LiveTimers.insert(record);
        }
        const double ms = seconds * 1000.0;
        // Fractions of a millisecond are cut off: 0.5 seconds gives 500 and 0.0015 gives 1. Zero
        // or negative seconds give 0.
        record->m_SystemID = tqNative::SetTimer(window, reinterpret_cast<std::uintptr_t>(record),
                                                ms > 0 ? static_cast<std::uint32_t>(ms) : 0, &TimerWindowProc);
        timerId = reinterpret_cast<long long>(record);
        return eNoErr;
    }
    catch (...)
    {
        return eSomeThingNotInitailzed;
    }
}

int StopTimer(long long& timerId)
{
    if (timerId == 0)
        return eNoErr;
    TimerRecord* record = reinterpret_cast<TimerRecord*>(timerId);
    {
        // Erasing under the lock lets one caller alone go on to delete the record, even when two
        // stop the same timer at once.
        std::lock_guard<std::mutex> lock(g_TimerMutex);
        // An identifier this library never handed out (or one already stopped) is only forgotten.
        if (!g_LiveTimers.erase(record))
        {
            timerId = 0;
            return eNoErr;
        }
    }
    // Fetched while the window still exists; the class can be unregistered only after the window
    // is destroyed.
    const std::string className = tqNative::WindowClassName(record->m_Window);
    tqNative::KillTimer(record->m_Window, reinterpret_cast<std::uintptr_t>(record));
    tqNative::DestroyWindow(record->m_Window);
    if (!className.empty())
        tqNative::UnregisterWindowClass(className);  // fails quietly while other timer windows exist
    delete record;
    timerId = 0;
    return eNoErr;
}

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
