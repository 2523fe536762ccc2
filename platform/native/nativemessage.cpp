// Per-thread message queues, sent messages across threads, registered messages, timers on a
// real or virtual clock, keyboard state and hooks, and the input injectors of the native layer.
#include "nativemessage.h"
#include "nativestate_p.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <set>

namespace tqNative {

namespace {

// Private word bit of a message posted by another process.
constexpr std::uint32_t kPrivateForeign = 0x1;

// One message sent to another thread, shared by sender and receiver. Its mutex guards result and
// done. Shared ownership matters because a sender that times out leaves while the receiver may
// still be working on the item.
struct SentItem
{
    Handle window = kNoHandle;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::intptr_t result = 0;
    bool done = false;
    std::mutex mutex;
    std::condition_variable cv;
};

// A timer is identified by window and id together. The due value is an absolute time in
// milliseconds on Clock, so it follows the virtual clock when that is on.
struct TimerEntry
{
    Handle window = kNoHandle;
    std::uintptr_t id = 0;
    std::uint32_t period = 0;
    std::uint64_t due = 0;
    TimerProcFn procedure = nullptr;
};

struct Queued
{
    Message message;
    std::uintptr_t extraInfo = 0;
};

// All that waits for one thread, guarded by its mutex. Quit is a flag and not an entry in posted,
// which is how it can come after messages posted later.
struct ThreadQueue
{
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<Queued> posted;
    std::deque<std::shared_ptr<SentItem>> sent;
    std::vector<TimerEntry> timers;
    bool quit = false;
    int quitCode = 0;
};

// The registry of queues and registered message names. Code that needs this mutex and a queue's
// mutex takes this one first; the opposite order could deadlock with KillTimer or TimerCount.
struct Queues
{
    std::mutex mutex;
    std::map<std::uint64_t, std::shared_ptr<ThreadQueue>> byThread;
    std::map<std::string, std::uint32_t> registered;
    std::uint32_t nextRegistered = kMsgRegisteredFirst;
    // The next id for a timer without a window.
    std::uintptr_t nextThreadTimer = 0x7F00;
};

// Deliberately never destroyed, so threads and statics that still post or set timers during exit
// find a live registry.
Queues& GlobalQueues()
{
    static Queues* queues = new Queues;
    return *queues;
}

// Creates the queue on first use, so a thread can receive messages before it has ever read one.
// The shared pointer is used after the registry lock is released.
std::shared_ptr<ThreadQueue> QueueOf(std::uint64_t thread)
{
    auto& queues = GlobalQueues();
    std::lock_guard<std::mutex> lock(queues.mutex);
    auto& queue = queues.byThread[thread];
    if (!queue)
        queue = std::make_shared<ThreadQueue>();
    return queue;
}

void WakeAll()
{
    auto& queues = GlobalQueues();
    std::lock_guard<std::mutex> lock(queues.mutex);
    for (auto& entry : queues.byThread)
        entry.second->cv.notify_all();
}

std::atomic<bool> g_virtualClock{false};
// Virtual time is kept apart from the real clock: it moves only through Advance and keeps its
// value while the real clock is in use.
std::atomic<std::uint64_t> g_virtualNow{1000};

thread_local IdleHook t_idleHook;
thread_local std::uintptr_t t_lastExtraInfo = 0;
// Set only while DispatchMessage runs a window's handler, and read by LastMessageFromThisProcess.
thread_local bool t_dispatchForeign = false;

bool PostQueued(std::uint64_t thread, const Queued& item)
{
    auto queue = QueueOf(thread);
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->posted.push_back(item);
    }
    queue->cv.notify_all();
    return true;
}

Message MakeMessage(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    Message m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    // Cut to 32 bits, so the stamp wraps after about 49.7 days. Timers compare the full 64-bit
    // clock instead.
    m.time = static_cast<std::uint32_t>(Clock::NowMs());
    return m;
}

// Runs the messages other threads have sent to this one, until none is left. It must be called on
// the thread that owns the queue, since the windows' handlers run right here.
void ProcessSent(ThreadQueue& queue)
{
    for (;;)
    {
        std::shared_ptr<SentItem> item;
        {
            std::lock_guard<std::mutex> lock(queue.mutex);
            if (queue.sent.empty())
                return;
            // The item leaves the queue before its handler runs and no lock is held during the
            // call. A handler can therefore post, send or read messages itself without meeting the
            // same item again.
            item = queue.sent.front();
            queue.sent.pop_front();
        }
        std::intptr_t result = 0;
        try
        {
            result = CallWindow(item->window, item->message, item->wParam, item->lParam);
        }
        catch (...)
        {
            // An exception must not escape here, because the sender would then never see done and
            // could wait forever. It gets 0 as the answer instead.
            result = 0;
        }
        {
            std::lock_guard<std::mutex> lock(item->mutex);
            item->result = result;
            item->done = true;
        }
        item->cv.notify_all();
    }
}

// A window of this thread whose update rectangle is not empty.
Handle WindowNeedingPaint(std::uint64_t thread)
{
    auto& state = detail::GlobalState();
    std::lock_guard<std::recursive_mutex> lock(state.mutex);
    for (auto& entry : state.windows)
    {
        const detail::WindowObject& w = entry.second;
        // A hidden window keeps its update rectangle but gets no paint message until it is
        // visible, and a window being destroyed gets none.
        if (w.thread == thread && w.visible && !w.update.IsEmpty() && !w.destroying)
            return entry.first;
    }
    return kNoHandle;
}

// Picks the next message of the calling thread in a fixed order: sent messages are run first, then
// come posted ones, quit, due timers and last painting. With remove false the chosen message stays
// available, but sent messages have been run all the same.
bool TakeOne(Message& out, bool remove)
{
    const std::uint64_t thread = CurrentThreadId();
    auto queue = QueueOf(thread);
    ProcessSent(*queue);
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        if (!queue->posted.empty())
        {
            const Queued item = queue->posted.front();
            if (remove)
            {
                queue->posted.pop_front();
                // The extra info belongs to the last message removed, so a mere peek leaves it
                // alone.
                t_lastExtraInfo = item.extraInfo;
            }
            out = item.message;
            return true;
        }
        // Reached only when nothing is posted. If code calls PostQuitMessage and then posts two
        // messages, both are read before the quit.
        if (queue->quit)
        {
            out = MakeMessage(kNoHandle, kMsgQuit, static_cast<std::uintptr_t>(queue->quitCode), 0);
            if (remove)
                queue->quit = false;
            return true;
        }
        const std::uint64_t now = Clock::NowMs();
        TimerEntry* dueTimer = nullptr;
        // The timer overdue the longest wins: at time 1000, one due at 980 goes before one due at
        // 990. On a tie the earlier entry in the list is taken.
        for (auto& timer : queue->timers)
            if (timer.due <= now && (!dueTimer || timer.due < dueTimer->due))
                dueTimer = &timer;
        if (dueTimer)
        {
            out = MakeMessage(dueTimer->window, kMsgTimer, dueTimer->id,
                              reinterpret_cast<std::intptr_t>(dueTimer->procedure));
            if (remove)
            {
                // Counted from now, not from the old due time, so missed periods melt into one
                // message. A period of 100 due at 1100 but taken at 1350 is next due at 1450. The
                // minimum of 1 keeps a zero period from being due again at the same instant.
                dueTimer->due = now + std::max<std::uint32_t>(1, dueTimer->period);
                t_lastExtraInfo = 0;
            }
            return true;
        }
    }
    // Looked up after the queue's lock is released, so the state mutex is never taken inside it
    // here.
    const Handle paint = WindowNeedingPaint(thread);
    if (paint != kNoHandle)
    {
        // A paint message is made on demand and not stored. Removing it changes nothing in the
        // window, so it comes again until the update rectangle is empty.
        out = MakeMessage(paint, kMsgPaint, 0, 0);
        if (remove)
            t_lastExtraInfo = 0;
        return true;
    }
    return false;
}

// Keyboard state and hooks.
struct Keyboard
{
    std::mutex mutex;
    // One key state for the whole process, also used for the mouse buttons, while the hooks below
    // are kept per thread.
    std::array<bool, 256> down{};
    std::map<std::uint64_t, std::vector<std::pair<Handle, KeyboardHookFn>>> hooks;  // newest last
};

Keyboard& GlobalKeyboard()
{
    static Keyboard* keyboard = new Keyboard;
    return *keyboard;
}

// Touch inputs waiting to be read, by handle.
struct TouchStore
{
    std::mutex mutex;
    std::map<Handle, std::vector<TouchInput>> inputs;
};

TouchStore& GlobalTouch()
{
    static TouchStore* store = new TouchStore;
    return *store;
}

// The second parameter is accepted only to keep the expected signature; its value has no effect.
bool RegisterTouchWindowProc(Handle window, std::uint32_t)
{
    return detail::SetTouchWindow(window, true);
}
bool UnregisterTouchWindowProc(Handle window)
{
    return detail::SetTouchWindow(window, false);
}
bool GetTouchInputInfoProc(Handle input, std::uint32_t count, TouchInput* out, int size)
{
    // The caller states the size of its own record, so a different layout is refused before
    // anything is copied.
    if (!out || size != static_cast<int>(sizeof(TouchInput)))
    {
        SetLastError(kErrInvalidParameter);
        return false;
    }
    auto& store = GlobalTouch();
    std::lock_guard<std::mutex> lock(store.mutex);
    auto it = store.inputs.find(input);
    if (it == store.inputs.end())
    {
        SetLastError(kErrInvalidHandle);
        return false;
    }
    // The smaller number is copied: room for 5 with 2 stored fills 2 and leaves the other 3 as
    // they were. The entry stays in the store until the handle is closed.
    const std::size_t n = std::min<std::size_t>(count, it->second.size());
    std::copy(it->second.begin(), it->second.begin() + static_cast<std::ptrdiff_t>(n), out);
    return true;
}
bool CloseTouchInputHandleProc(Handle input)
{
    auto& store = GlobalTouch();
    std::lock_guard<std::mutex> lock(store.mutex);
    if (store.inputs.erase(input) == 0)
    {
        SetLastError(kErrInvalidHandle);
        return false;
    }
    return true;
}

}  // namespace

// ---- clock

namespace Clock {
std::uint64_t NowMs()
{
    if (g_virtualClock.load())
        return g_virtualNow.load();
    // The steady clock never runs backwards, so changing the system time cannot hold up a timer or
    // fire it early.
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}
void UseVirtual(bool on)
{
    g_virtualClock = on;
    // Due times are not converted when the clock changes, so threads are woken to compare their
    // timers with the new time.
    WakeAll();
}
bool IsVirtual()
{
    return g_virtualClock.load();
}
void Advance(std::uint64_t ms)
{
    g_virtualNow += ms;
    WakeAll();
}
}  // namespace Clock

// ---- queues

bool PostMessage(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The message goes to the thread that owns the window, whichever thread is posting. Thread 0
    // means there is no such window.
    const std::uint64_t thread = GetWindowThread(window);
    if (thread == 0)
    {
        SetLastError(kErrInvalidWindow);
        return false;
    }
    return PostQueued(thread, Queued{MakeMessage(window, message, wParam, lParam), 0});
}

bool PostMessageFromOtherProcess(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    const std::uint64_t thread = GetWindowThread(window);
    if (thread == 0)
    {
        SetLastError(kErrInvalidWindow);
        return false;
    }
    Queued item{MakeMessage(window, message, wParam, lParam), 0};
    // The mark travels inside the message, so it is still there when DispatchMessage runs later,
    // perhaps after other messages.
    item.message.privateWord |= kPrivateForeign;
    return PostQueued(thread, item);
}

// The message names no window, so DispatchMessage ignores it; the thread must pick it out in its
// own loop. Any thread number but 0 is accepted, and its queue is made if needed.
bool PostThreadMessage(std::uint64_t thread, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (thread == 0)
    {
        SetLastError(kErrInvalidParameter);
        return false;
    }
    return PostQueued(thread, Queued{MakeMessage(kNoHandle, message, wParam, lParam), 0});
}

void PostQuitMessage(int code)
{
    auto queue = QueueOf(CurrentThreadId());
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        // A flag holds one quit at a time: a second call before the first is read only replaces
        // the code.
        queue->quit = true;
        queue->quitCode = code;
    }
    queue->cv.notify_all();
}

namespace {
// Delivers a message and waits for its answer. A negative timeout waits without limit; result may
// be null and is written only on success.
bool SendAcross(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                std::int64_t timeoutMs, std::intptr_t* result)
{
    const std::uint64_t thread = GetWindowThread(window);
    if (thread == 0)
    {
        SetLastError(kErrInvalidWindow);
        return false;
    }
    // On the same thread the handler is called directly, because queueing and then waiting would
    // block the very thread that has to answer. The timeout plays no part in this case.
    if (thread == CurrentThreadId())
    {
        const std::intptr_t r = CallWindow(window, message, wParam, lParam);
        if (result)
            *result = r;
        return true;
    }
    auto item = std::make_shared<SentItem>();
    item->window = window;
    item->message = message;
    item->wParam = wParam;
    item->lParam = lParam;
    auto queue = QueueOf(thread);
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->sent.push_back(item);
    }
    queue->cv.notify_all();
    std::unique_lock<std::mutex> lock(item->mutex);
    if (timeoutMs < 0)
    {
        // Testing done under the item's mutex covers a receiver that finishes before this wait
        // begins; its notification alone would be missed.
        item->cv.wait(lock, [&] { return item->done; });
    }
    else if (!item->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return item->done; }))
    {
        // The item stays queued and may still be handled later. Whatever lParam points to must
        // therefore outlive the timeout, not just this call.
        SetLastError(kErrTimeout);
        return false;
    }
    if (result)
        *result = item->result;
    return true;
}
}  // namespace

std::intptr_t WindowSend(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    std::intptr_t result = 0;
    // A return of 0 can be the window's own answer or a failed send.
    return SendAcross(window, message, wParam, lParam, -1, &result) ? result : 0;
}

bool SendMessageTimeout(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                        std::uint32_t timeoutMs, std::intptr_t* result)
{
    // The unsigned timeout is widened to 64 bits, so even its largest value stays positive and is
    // never taken as the endless wait.
    return SendAcross(window, message, wParam, lParam, timeoutMs, result);
}

int GetMessage(Message& message)
{
    auto queue = QueueOf(CurrentThreadId());
    for (;;)
    {
        if (TakeOne(message, true))
            return message.message == kMsgQuit ? 0 : 1;
        // With a hook installed the thread never blocks here. The hook returns true when it may
        // have produced work, which leads to another look at the queue; false ends the call with
        // -1.
        if (t_idleHook)
        {
            if (t_idleHook())
                continue;
            SetLastError(kErrInvalidParameter);
            return -1;
        }
        // Due timers and new update areas are not part of the wait's condition. They are noticed
        // when the wait runs out after 10 ms and TakeOne looks again.
        std::unique_lock<std::mutex> lock(queue->mutex);
        // Woken by posts, sends and the virtual clock; a short bound lets real-clock timers come due.
        queue->cv.wait_for(lock, std::chrono::milliseconds(10),
                           [&] { return !queue->posted.empty() || !queue->sent.empty() || queue->quit; });
    }
}

bool PeekMessage(Message& message, bool remove)
{
    return TakeOne(message, remove);
}

std::uintptr_t GetMessageExtraInfo()
{
    return t_lastExtraInfo;
}
bool LastMessageFromThisProcess()
{
    return !t_dispatchForeign;
}

IdleHook SetThreadIdleHook(IdleHook hook)
{
    // After the swap the parameter holds the earlier hook, which the caller can put back later.
    std::swap(t_idleHook, hook);
    return hook;
}

namespace {
// Gives the character of a key, or 0 when the key has none. Shift changes only letters and two
// punctuation keys; digits stay digits.
char CharForKey(std::uint32_t vk, bool shift, bool control)
{
    if (vk >= 'A' && vk <= 'Z')
    {
        // Control wins over shift and gives the control characters: C is 67 - 65 + 1 = 3.
        if (control)
            return static_cast<char>(vk - 'A' + 1);
        return static_cast<char>(shift ? vk : vk - 'A' + 'a');
    }
    if (vk >= '0' && vk <= '9')
        return static_cast<char>(vk);
    if (vk >= kVkNumpad0 && vk <= kVkNumpad9)
        return static_cast<char>('0' + (vk - kVkNumpad0));
    switch (vk)
    {
    case kVkSpace:
        return ' ';
    case kVkReturn:
        return '\r';
    case kVkBack:
        return '\b';
    case kVkTab:
        return '\t';
    case kVkEscape:
        return 27;
    case 0x6B:
        return '+';  // keypad add
    case 0x6D:
        return '-';  // keypad subtract
    case 0x6E:
        return '.';  // keypad decimal
    case 0xBB:
        return shift ? '+' : '=';
    case 0xBD:
        return shift ? '_' : '-';
    case 0xBE:
        return '.';
    default:
        return 0;
    }
}
}  // namespace

char MapVirtualKeyToChar(std::uint32_t vk)
{
    // Letters come back in upper case, as the key is labelled; all other keys give their unshifted
    // character.
    return vk >= 'A' && vk <= 'Z' ? static_cast<char>(vk) : CharForKey(vk, false, false);
}

// Turns a key press into a character message, which goes to the end of the queue and is read after
// those already waiting. Shift and control are read at the time of this call, not when the key was
// pressed.
bool TranslateMessage(const Message& message)
{
    if (message.message != kMsgKeyDown && message.message != kMsgSysKeyDown)
        return false;
    const char c =
        CharForKey(static_cast<std::uint32_t>(message.wParam), GetKeyState(kVkShift) < 0, GetKeyState(kVkControl) < 0);
    if (c == 0 || message.window == kNoHandle)
        return false;
    return PostMessage(message.window, kMsgChar, static_cast<unsigned char>(c), message.lParam);
}

std::intptr_t DispatchMessage(const Message& message)
{
    if (message.message == kMsgTimer && message.lParam != 0)
    {
        // The procedure is called only when it is the one of a live timer of that window and id.
        TimerProcFn procedure = nullptr;
        // A timer killed after its message was taken is no longer in the list, so its procedure is
        // not called. The pointer in lParam is only compared and never called by itself.
        auto queue = QueueOf(CurrentThreadId());
        {
            std::lock_guard<std::mutex> lock(queue->mutex);
            for (const auto& timer : queue->timers)
                if (timer.window == message.window && timer.id == message.wParam &&
                    reinterpret_cast<std::intptr_t>(timer.procedure) == message.lParam)
                    procedure = timer.procedure;
        }
        // Called after the lock is released, so the procedure can set or kill timers on this same
        // queue.
        if (procedure)
            procedure(message.window, kMsgTimer, message.wParam, message.time);
        return 0;
    }
    if (message.window == kNoHandle)
        return 0;
    // Saved because a handler can dispatch further messages. When a local message is dispatched
    // inside a foreign one, the outer handler sees the foreign mark again afterwards.
    const bool saved = t_dispatchForeign;
    t_dispatchForeign = (message.privateWord & kPrivateForeign) != 0;
    std::intptr_t result = 0;
    try
    {
        result = CallWindow(message.window, message.message, message.wParam, message.lParam);
    }
    catch (...)
    {
        // The mark is restored on this path too; otherwise later code on the thread would still
        // read the failed message's origin.
        t_dispatchForeign = saved;
        throw;
    }
    t_dispatchForeign = saved;
    return result;
}

// Handles whatever is waiting without blocking and returns how many messages were dispatched, the
// quit not included.
int PumpMessages()
{
    int count = 0;
    Message message;
    // Bounded, so a window that never validates its update area cannot hold the caller forever.
    for (int guard = 0; guard < 100000 && PeekMessage(message, true); ++guard)
    {
        if (message.message == kMsgQuit)
        {
            // The quit was consumed by reading it, so it is set again for the outer message loop,
            // which has to end as well. Leaving the loop at once keeps it from being read here
            // again.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(message);
        DispatchMessage(message);
        ++count;
    }
    return count;
}

// The same name gives the same number to every caller in the process, and a new name takes the
// next free one. An empty name fails with 0.
std::uint32_t RegisterWindowMessage(const std::string& name)
{
    if (name.empty())
    {
        SetLastError(kErrInvalidParameter);
        return 0;
    }
    auto& queues = GlobalQueues();
    std::lock_guard<std::mutex> lock(queues.mutex);
    auto it = queues.registered.find(name);
    if (it != queues.registered.end())
        return it->second;
    const std::uint32_t number = queues.nextRegistered++;
    queues.registered.emplace(name, number);
    return number;
}

// ---- timers

std::uintptr_t SetTimer(Handle window, std::uintptr_t id, std::uint32_t periodMs, TimerProcFn procedure)
{
    std::uint64_t thread = CurrentThreadId();
    if (window != kNoHandle)
    {
        // The timer goes into the queue of the window's own thread, so it fires there even when
        // another thread sets it.
        thread = GetWindowThread(window);
        if (thread == 0)
        {
            SetLastError(kErrInvalidWindow);
            return 0;
        }
    }
    else
    {
        auto& queues = GlobalQueues();
        std::lock_guard<std::mutex> lock(queues.mutex);
        // Without a window the id passed in is ignored and a new one is made, so such timers never
        // replace each other. The caller needs the returned id for KillTimer.
        id = queues.nextThreadTimer++;
    }
    auto queue = QueueOf(thread);
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        TimerEntry entry{window, id, periodMs, Clock::NowMs() + std::max<std::uint32_t>(1, periodMs), procedure};
        // Setting a timer that already exists replaces its period and procedure and starts its
        // time anew, instead of adding a second one.
        auto it = std::find_if(queue->timers.begin(), queue->timers.end(),
                               [&](const TimerEntry& t) { return t.window == window && t.id == id; });
        if (it != queue->timers.end())
            *it = entry;
        else
            queue->timers.push_back(entry);
    }
    queue->cv.notify_all();
    return id == 0 && window != kNoHandle ? 1 : id;
}

// Looks through the queues of all threads, since the caller need not be on the thread that owns
// the timer. The registry is locked before each queue, the order the other timer functions use.
bool KillTimer(Handle window, std::uintptr_t id)
{
    auto& queues = GlobalQueues();
    std::lock_guard<std::mutex> lock(queues.mutex);
    for (auto& entry : queues.byThread)
    {
        std::lock_guard<std::mutex> queueLock(entry.second->mutex);
        auto& timers = entry.second->timers;
        auto it = std::find_if(timers.begin(), timers.end(),
                               [&](const TimerEntry& t) { return t.window == window && t.id == id; });
        if (it != timers.end())
        {
            timers.erase(it);
            return true;
        }
    }
    SetLastError(kErrInvalidParameter);
    return false;
}

// Removes all timers of one window on all threads; having none is not an error.
void detail::KillWindowTimers(Handle window)
{
    auto& queues = GlobalQueues();
    std::lock_guard<std::mutex> lock(queues.mutex);
    for (auto& entry : queues.byThread)
    {
        std::lock_guard<std::mutex> queueLock(entry.second->mutex);
        auto& timers = entry.second->timers;
        timers.erase(
            std::remove_if(timers.begin(), timers.end(), [&](const TimerEntry& t) { return t.window == window; }),
            timers.end());
    }
}

std::size_t TimerCount()
{
    auto& queues = GlobalQueues();
    std::lock_guard<std::mutex> lock(queues.mutex);
    std::size_t count = 0;
    for (auto& entry : queues.byThread)
    {
        std::lock_guard<std::mutex> queueLock(entry.second->mutex);
        count += entry.second->timers.size();
    }
    return count;
}

// ---- keyboard

std::int16_t GetKeyState(std::uint32_t vk)
{
    auto& keyboard = GlobalKeyboard();
    std::lock_guard<std::mutex> lock(keyboard.mutex);
    // As a signed 16-bit number 0x8000 is negative, which is why callers test for a value below 0.
    // A key number of 256 or more counts as up.
    return vk < 256 && keyboard.down[vk] ? static_cast<std::int16_t>(0x8000) : 0;
}

void SetKeyDown(std::uint32_t vk, bool down)
{
    auto& keyboard = GlobalKeyboard();
    std::lock_guard<std::mutex> lock(keyboard.mutex);
    if (vk < 256)
        keyboard.down[vk] = down;
}

void ResetKeyboard()
{
    auto& keyboard = GlobalKeyboard();
    std::lock_guard<std::mutex> lock(keyboard.mutex);
    keyboard.down.fill(false);
}

Handle SetKeyboardHook(KeyboardHookFn hook)
{
    if (!hook)
    {
        SetLastError(kErrInvalidParameter);
        return kNoHandle;
    }
    // Taken before the keyboard is locked, so the state mutex is not acquired inside the keyboard
    // mutex.
    const Handle handle = detail::NextHandleValue();
    auto& keyboard = GlobalKeyboard();
    std::lock_guard<std::mutex> lock(keyboard.mutex);
    // The hook belongs to the calling thread. Being added at the end makes it the first one
    // called.
    keyboard.hooks[CurrentThreadId()].emplace_back(handle, hook);
    return handle;
}

bool UnhookKeyboardHook(Handle hook)
{
    auto& keyboard = GlobalKeyboard();
    std::lock_guard<std::mutex> lock(keyboard.mutex);
    for (auto& entry : keyboard.hooks)
    {
        auto& list = entry.second;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h.first == hook; });
        if (it != list.end())
        {
            list.erase(it);
            return true;
        }
    }
    SetLastError(kErrInvalidHandle);
    return false;
}

std::size_t KeyboardHookCount()
{
    auto& keyboard = GlobalKeyboard();
    std::lock_guard<std::mutex> lock(keyboard.mutex);
    std::size_t count = 0;
    for (auto& entry : keyboard.hooks)
        count += entry.second.size();
    return count;
}

namespace {
// The hook that comes after 'after' (newest first); a null 'after' gives the newest.
KeyboardHookFn NextHook(std::uint64_t thread, Handle after, Handle& handle)
{
    auto& keyboard = GlobalKeyboard();
    std::lock_guard<std::mutex> lock(keyboard.mutex);
    auto found = keyboard.hooks.find(thread);
    if (found == keyboard.hooks.end())
        return nullptr;
    auto& list = found->second;
    // Walks from the newest hook to the oldest. With A, B and C set in that order, no starting
    // handle gives C, starting after C gives B, and after A there is none. Clearing after makes
    // the next entry the answer.
    for (std::size_t i = list.size(); i-- > 0;)
    {
        if (after == kNoHandle)
        {
            handle = list[i].first;
            return list[i].second;
        }
        if (list[i].first == after)
            after = kNoHandle;
    }
    return nullptr;
}
}  // namespace

std::intptr_t CallNextKeyboardHook(Handle hook, int code, std::uintptr_t vk, std::intptr_t flags)
{
    // Hooks of every thread: the handle names its own place.
    std::vector<std::uint64_t> threads;
    {
        auto& keyboard = GlobalKeyboard();
        std::lock_guard<std::mutex> lock(keyboard.mutex);
        for (auto& entry : keyboard.hooks)
            for (auto& h : entry.second)
                if (h.first == hook)
                    threads.push_back(entry.first);
    }
    // A hook that has been removed no longer has a place in a chain, so the chain ends with 0.
    if (threads.empty())
        return 0;
    Handle next = kNoHandle;
    // The chain followed is that of the hook's own thread, whichever thread calls. NextHook has
    // released the lock by the time the function runs, so it can continue the chain itself.
    KeyboardHookFn function = NextHook(threads.front(), hook, next);
    return function ? function(code, vk, flags) : 0;
}

// Plays one key event: records the key state, offers the event to the newest hook of the focused
// window's thread, then posts the key message to that window. Having no focus is not a failure.
bool InjectKey(std::uint32_t vk, bool down, bool extended)
{
    if (vk == 0 || vk >= 256)
    {
        SetLastError(kErrInvalidParameter);
        return false;
    }
    // Done first, so the hook already sees the new state, and the state stays right even if the
    // hook swallows the key.
    SetKeyDown(vk, down);
    const bool alt = GetKeyState(kVkMenu) < 0;
    const bool control = GetKeyState(kVkControl) < 0;
    // Bit 0 is a repeat count of 1, bit 24 marks an extended key and bit 29 a held Alt. An
    // extended key pressed without Alt gives 0x1000001.
    std::intptr_t flags = 1 | (extended ? (1 << 24) : 0) | (alt ? (1 << 29) : 0);
    if (!down)
        flags |= (static_cast<std::intptr_t>(1) << 30) | (static_cast<std::intptr_t>(1) << 31);
    const Handle focus = GetFocus();
    const std::uint64_t thread = focus != kNoHandle ? GetWindowThread(focus) : CurrentThreadId();
    Handle hook = kNoHandle;
    if (KeyboardHookFn function = NextHook(thread, kNoHandle, hook))
    {
        // A nonzero answer swallows the key: nothing is posted, yet the injection counts as done.
        if (function(0, vk, flags) != 0)
            return true;
    }
    if (focus == kNoHandle)
        return true;
    // Alt together with control counts as ordinary typing. The test for the Alt key itself is
    // needed on its release, when the state just updated no longer shows Alt as held.
    const bool system = (alt || vk == kVkMenu) && !control;
    const std::uint32_t message = down ? (system ? kMsgSysKeyDown : kMsgKeyDown) : (system ? kMsgSysKeyUp : kMsgKeyUp);
    PostMessage(focus, message, vk, flags);
    return true;
}

bool InjectMouse(Handle window, std::uint32_t message, Point client, std::uintptr_t wParam, std::uintptr_t extraInfo)
{
    Point screen = client;
    if (!WindowClientToScreen(window, screen))
        return false;
    // A window that has captured the mouse gets the message in place of the one pointed at, and
    // the position is converted for it. Client point (10, 5) of a window at (100, 50) is (110, 55)
    // on screen, or (20, 5) for a target at (90, 50).
    Handle target = GetCapture();
    if (target == kNoHandle)
        target = window;
    Point local = screen;
    if (!WindowScreenToClient(target, local))
        return false;
    // Reached only after both conversions have succeeded, so a dead window leaves the cursor and
    // buttons as they were.
    SetCursorPos(screen);
    switch (message)
    {
    case kMsgLButtonDown:
    case kMsgLButtonDblClk:
        // A double click arrives in place of the second press, so it too marks the button as held.
        SetKeyDown(kVkLButton, true);
        break;
    case kMsgLButtonUp:
        SetKeyDown(kVkLButton, false);
        break;
    case kMsgRButtonDown:
    case kMsgRButtonDblClk:
        SetKeyDown(kVkRButton, true);
        break;
    case kMsgRButtonUp:
        SetKeyDown(kVkRButton, false);
        break;
    case kMsgMButtonDown:
    case kMsgMButtonDblClk:
        SetKeyDown(kVkMButton, true);
        break;
    case kMsgMButtonUp:
        SetKeyDown(kVkMButton, false);
        break;
    default:
        break;
    }
    const std::uint64_t thread = GetWindowThread(target);
    // Wheel messages carry screen coordinates, all others those of the target's client area.
    const std::intptr_t lParam =
        message == kMsgMouseWheel ? MakePointParam(screen.x, screen.y) : MakePointParam(local.x, local.y);
    Queued item{MakeMessage(target, message, wParam, lParam), extraInfo};
    item.message.point = screen;
    // Queued directly because PostMessage has no way to pass the extra info and would leave the
    // screen point unset.
    return PostQueued(thread, item);
}

// ---- touch

bool InjectTouch(Handle window, const std::vector<TouchInput>& inputs)
{
    // Both causes fail here, and an empty list is reported ahead of a dead window.
    if (!IsWindow(window) || inputs.empty())
    {
        SetLastError(inputs.empty() ? kErrInvalidParameter : kErrInvalidWindow);
        return false;
    }
    const Handle handle = detail::NextHandleValue();
    {
        auto& store = GlobalTouch();
        std::lock_guard<std::mutex> lock(store.mutex);
        // Stored before the message is posted, so a receiver on another thread finds the inputs as
        // soon as it reads the handle.
        store.inputs[handle] = inputs;
    }
    // The message carries the number of inputs and their handle. The receiver must close that
    // handle, or the entry stays and shows up in OpenTouchInputCount.
    return PostMessage(window, kMsgTouch, inputs.size(), static_cast<std::intptr_t>(handle));
}

std::size_t OpenTouchInputCount()
{
    auto& store = GlobalTouch();
    std::lock_guard<std::mutex> lock(store.mutex);
    return store.inputs.size();
}

bool IsTouchWindow(Handle window)
{
    return detail::IsTouchWindow(window);
}

// Looks up the touch functions by exact name. The caller must cast the pointer back to the
// function's true signature before calling it. An unknown name sets kErrItemNotFound, while a null
// name returns null with no error set.
void* GetUserLibraryProc(const char* name)
{
    if (!name)
        return nullptr;
    const std::string n(name);
    if (n == "RegisterTouchWindow")
        return reinterpret_cast<void*>(&RegisterTouchWindowProc);
    if (n == "UnregisterTouchWindow")
        return reinterpret_cast<void*>(&UnregisterTouchWindowProc);
    if (n == "GetTouchInputInfo")
        return reinterpret_cast<void*>(&GetTouchInputInfoProc);
    if (n == "CloseTouchInputHandle")
        return reinterpret_cast<void*>(&CloseTouchInputHandleProc);
    SetLastError(kErrItemNotFound);
    return nullptr;
}

// ---- DPI and activation

std::intptr_t InjectDpiChange(Handle window, std::uint32_t newDpi)
{
    Rect rect;
    const std::uint32_t oldDpi = GetDpiForWindow(window);
    if (!GetWindowRect(window, rect) || oldDpi == 0 || newDpi == 0)
    {
        SetLastError(kErrInvalidParameter);
        return 0;
    }
    // The outer size is scaled by the ratio of the two DPI values: 800 wide going from 96 to 144
    // becomes 800 * 144 / 96 = 1200. The product is formed in 64 bits so it cannot overflow, and
    // the division cuts off fractions.
    Size size{static_cast<std::int32_t>((rect.right - rect.left) * static_cast<std::int64_t>(newDpi) / oldDpi),
              static_cast<std::int32_t>((rect.bottom - rect.top) * static_cast<std::int64_t>(newDpi) / oldDpi)};
    Size asked;
    // The window may choose its own size; only a nonzero answer makes the value it wrote count.
    if (WindowSend(window, kMsgGetDpiScaledSize, newDpi, reinterpret_cast<std::intptr_t>(&asked)) != 0)
        size = asked;
    // The top-left corner stays where it is, so the window grows or shrinks to the right and
    // downwards.
    Rect suggested{rect.left, rect.top, rect.left + size.cx, rect.top + size.cy};
    // Set before the message goes out, because the handler must already find the window at its new
    // DPI.
    detail::SetWindowDpi(window, newDpi);
    // Both halves carry the same DPI, one for each axis: 144 gives 0x00900090. The suggested
    // rectangle is on this stack, which holds since the send waits for the handler.
    return WindowSend(window, kMsgDpiChanged, newDpi | (static_cast<std::uintptr_t>(newDpi) << 16),
                      reinterpret_cast<std::intptr_t>(&suggested));
}

// Sends to one top-level window after another and waits for each, so all have been told when this
// returns.
void InjectActivateApp(bool active)
{
    for (Handle window : TopLevelWindows())
        WindowSend(window, kMsgActivateApp, active ? 1 : 0, 0);
}

}  // namespace tqNative
