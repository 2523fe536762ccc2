// The library's thread primitives: a lazily created re-entrant mutex, thread references, a spin-free
// atomic lock, a condition variable with a broadcast that waits until every waiter woke, sleeps and
// thread waits. Exported as they are for the modules that share the process.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace tqTarnoV12_3_0_112 {
namespace tqThread {

// A re-entrant mutex created on demand: until init() it excludes nobody.
class ThreadMutexInited
{
public:
    ThreadMutexInited();
    ~ThreadMutexInited();
    ThreadMutexInited(const ThreadMutexInited&) = delete;
    ThreadMutexInited& operator=(const ThreadMutexInited&) = delete;

    void init();  // a second call does nothing
    void uninit();
    void obtain();
    void release();
    bool tryobtain();  // true while there is no mutex yet
    bool is_init() const { return m_pCriticalSection != nullptr; }
    bool is_locked_by_cur_thread() const { return false; }  // ownership is not tracked

private:
    struct ZSCriticalSection;
    std::unique_ptr<ZSCriticalSection> m_pCriticalSection;
    [[maybe_unused]] uintptr_t m_Reserved;  // keeps the shared size; never read
};

// The id of a thread; 0 means none.
class ZCThreadRef
{
public:
    ZCThreadRef() : m_Id(0) {}
    ZCThreadRef(unsigned long long id) : m_Id(id) {}
    bool is_invalid() const { return m_Id == 0; }
    operator unsigned long long() const { return m_Id; }

private:
    unsigned long long m_Id;
};

inline bool operator==(const ZCThreadRef& a, const ZCThreadRef& b)
{
    return (unsigned long long)a == (unsigned long long)b;
}
inline bool operator!=(const ZCThreadRef& a, const ZCThreadRef& b)
{
    return !(a == b);
}
inline bool operator<(const ZCThreadRef& a, const ZCThreadRef& b)
{
    return (unsigned long long)a < (unsigned long long)b;
}
inline bool operator>(const ZCThreadRef& a, const ZCThreadRef& b)
{
    return b < a;
}

// The calling thread's system-wide id (never 0).
ZCThreadRef GetCurrentThreadRef();

// One lock word, 0 free and 1 taken. obtain() never spins: it sleeps a second between attempts.
class ZCAtomicLock
{
public:
    ZCAtomicLock() : m_Word(0) {}
    ZCAtomicLock(const ZCAtomicLock& other) : m_Word(other.m_Word.load()) {}
    ZCAtomicLock& operator=(const ZCAtomicLock& other)
    {
        m_Word.store(other.m_Word.load());
        return *this;
    }

    // At most tries attempts, one second apart; 0 keeps trying (about four billion attempts).
    bool obtain(unsigned int tries);
    void release();

private:
    std::atomic<int32_t> m_Word;
};

// A condition variable with its own mutex for the condition's data. Waits must be made with that
// mutex held (derived classes take it through obtain_mutex()) and return with it held again.
class ThreadConditionSignal
{
public:
    ThreadConditionSignal();
    ~ThreadConditionSignal();
    ThreadConditionSignal(const ThreadConditionSignal&) = delete;
    ThreadConditionSignal& operator=(const ThreadConditionSignal&) = delete;

    void await_condition();
    // Waits at most (microseconds + 499) / 1000 milliseconds; false on time-out.
    bool await_condition(int microseconds);
    void signal_condition_single();
    // Wakes every current waiter and returns only after all of them have woken.
    void signal_condition_broadcast();

protected:
    void obtain_mutex();
    void release_mutex();
    bool tryobtain_mutex();

private:
    struct ZSConditionRecord;
    bool Wait(long long milliseconds);  // negative: no limit

    std::unique_ptr<ZSConditionRecord> m_pRecord;
};

// The objects are shared with the modules of the process: their sizes are part of the interface.
static_assert(sizeof(ThreadMutexInited) == 16, "thread primitive layout");
static_assert(sizeof(ZCThreadRef) == 8, "thread primitive layout");
static_assert(sizeof(ZCAtomicLock) == 4, "thread primitive layout");
static_assert(sizeof(ThreadConditionSignal) == 8, "thread primitive layout");

// Sleeps (microseconds + 499) / 1000 milliseconds; nothing for 0 or less.
void sleep(int microseconds);
void sleep_milliseconds(unsigned int milliseconds);

// A thread of the process, as the thread waits take it.
typedef pthread_t ZTThreadHandle;

// Waits for the thread to end, at most milliseconds (negative: no limit), measured on the monotonic
// clock. When it ended in time, its exit code (the thread function's result) goes to exitCode and
// the thread is released; true. A thread that was waited for successfully must not be used again.
bool WaitForThreadExit(ZTThreadHandle thread, int* exitCode, int milliseconds);
// Gives up the handle of a thread that was not successfully waited for: it cleans up after itself.
void CloseThreadHandle(ZTThreadHandle thread);

}  // namespace tqThread
}  // namespace tqTarnoV12_3_0_112
