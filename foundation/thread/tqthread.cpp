// Thread primitives over POSIX threads. Timed waits run on the monotonic clock, so a change of the
// wall clock never stretches or cuts a wait.
#include "tqthread.h"

#include <semaphore.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <new>

namespace tqTarnoV12_3_0_112 {
namespace tqThread {

namespace {

// now + milliseconds on the monotonic clock.
timespec MonotonicDeadline(long long milliseconds)
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    ts.tv_sec += static_cast<time_t>(milliseconds / 1000);
    ts.tv_nsec += static_cast<long>((milliseconds % 1000) * 1000000);
    if (ts.tv_nsec >= 1000000000L)
    {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000L;
    }
    return ts;
}

// A counting semaphore whose count never passes its maximum (a release beyond it is refused).
class ZCSemaphore
{
public:
    explicit ZCSemaphore(unsigned int maximum) : m_Maximum(maximum) { sem_init(&m_Sem, 0, 0); }
    ~ZCSemaphore() { sem_destroy(&m_Sem); }

    bool Release(unsigned int count)
    {
        int value = 0;
        sem_getvalue(&m_Sem, &value);
        if (value < 0 || static_cast<unsigned long long>(value) + count > m_Maximum)
            return false;
        for (unsigned int i = 0; i < count; ++i)
            sem_post(&m_Sem);
        return true;
    }

    // False when the time ran out.
    bool Wait(long long milliseconds)
    {
        if (milliseconds < 0)
        {
            while (sem_wait(&m_Sem) != 0)
                if (errno != EINTR)
                    return false;
            return true;
        }
        const timespec deadline = MonotonicDeadline(milliseconds);
        while (sem_clockwait(&m_Sem, CLOCK_MONOTONIC, &deadline) != 0)
            if (errno != EINTR)
                return false;
        return true;
    }

private:
    sem_t m_Sem;
    unsigned int m_Maximum;
};

// An auto-reset event: Set() lets exactly one Wait() through, then it is clear again.
class ZCAutoResetEvent
{
public:
    void Set()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Signalled = true;
        m_Cond.notify_one();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Cond.wait(lock, [this] { return m_Signalled; });
        m_Signalled = false;
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_Signalled = false;
};

}  // namespace

// --- ThreadMutexInited ---

struct ThreadMutexInited::ZSCriticalSection
{
    std::recursive_mutex m_Mutex;
};

ThreadMutexInited::ThreadMutexInited() : m_Reserved(0) {}

ThreadMutexInited::~ThreadMutexInited()
{
    uninit();
}

void ThreadMutexInited::init()
{
    if (m_pCriticalSection == nullptr)
        m_pCriticalSection.reset(new (std::nothrow) ZSCriticalSection);
}

void ThreadMutexInited::uninit()
{
    m_pCriticalSection.reset();
}

void ThreadMutexInited::obtain()
{
    if (m_pCriticalSection != nullptr)
        m_pCriticalSection->m_Mutex.lock();
}

void ThreadMutexInited::release()
{
    if (m_pCriticalSection != nullptr)
        m_pCriticalSection->m_Mutex.unlock();
}

bool ThreadMutexInited::tryobtain()
{
    return m_pCriticalSection == nullptr || m_pCriticalSection->m_Mutex.try_lock();
}

// --- thread references ---

ZCThreadRef GetCurrentThreadRef()
{
    return ZCThreadRef(static_cast<unsigned long long>(syscall(SYS_gettid)));
}

// --- ZCAtomicLock ---

bool ZCAtomicLock::obtain(unsigned int tries)
{
    unsigned int remaining = tries;
    for (;;)
    {
        int32_t expected = 0;
        if (m_Word.compare_exchange_strong(expected, 1))
            return true;
        if (--remaining == 0)
            return false;
        sleep_milliseconds(1000);
    }
}

void ZCAtomicLock::release()
{
    m_Word.store(0, std::memory_order_release);
}

// --- ThreadConditionSignal ---

// The waiters count and the broadcast flag are guarded by the critical section; waiters sleep on the
// semaphore; the last waiter woken by a broadcast sets the event the broadcaster waits on.
struct ThreadConditionSignal::ZSConditionRecord
{
    int m_Waiters = 0;
    std::mutex m_WaitersLock;
    ZCSemaphore m_Semaphore{0x100000};
    ZCAutoResetEvent m_AllWoke;
    std::recursive_mutex m_Mutex;
    bool m_Broadcast = false;
};

ThreadConditionSignal::ThreadConditionSignal() : m_pRecord(std::make_unique<ZSConditionRecord>()) {}

ThreadConditionSignal::~ThreadConditionSignal() = default;

void ThreadConditionSignal::obtain_mutex()
{
    m_pRecord->m_Mutex.lock();
}

void ThreadConditionSignal::release_mutex()
{
    m_pRecord->m_Mutex.unlock();
}

bool ThreadConditionSignal::tryobtain_mutex()
{
    return m_pRecord->m_Mutex.try_lock();
}

bool ThreadConditionSignal::Wait(long long milliseconds)
{
    ZSConditionRecord& r = *m_pRecord;
    {
        std::lock_guard<std::mutex> lock(r.m_WaitersLock);
        ++r.m_Waiters;
    }
    // The count above is raised before the mutex is let go, so a signal given after that always
    // finds this waiter, and the semaphore keeps it until the waiter takes it.
    r.m_Mutex.unlock();
    const bool woken = r.m_Semaphore.Wait(milliseconds);
    bool lastOfBroadcast = false;
    {
        std::lock_guard<std::mutex> lock(r.m_WaitersLock);
        --r.m_Waiters;
        lastOfBroadcast = r.m_Broadcast && r.m_Waiters == 0;
    }
    if (lastOfBroadcast)
        r.m_AllWoke.Set();
    r.m_Mutex.lock();
    return woken;
}

void ThreadConditionSignal::await_condition()
{
    Wait(-1);
}

bool ThreadConditionSignal::await_condition(int microseconds)
{
    long long milliseconds = (static_cast<long long>(microseconds) + 499) / 1000;
    if (milliseconds < 0)
        milliseconds = 0;
    return Wait(milliseconds);
}

void ThreadConditionSignal::signal_condition_single()
{
    ZSConditionRecord& r = *m_pRecord;
    bool haveWaiters = false;
    {
        std::lock_guard<std::mutex> lock(r.m_WaitersLock);
        haveWaiters = r.m_Waiters > 0;
    }
    if (haveWaiters)
        r.m_Semaphore.Release(1);
}

void ThreadConditionSignal::signal_condition_broadcast()
{
    ZSConditionRecord& r = *m_pRecord;
    bool haveWaiters = false;
    {
        std::lock_guard<std::mutex> lock(r.m_WaitersLock);
        if (r.m_Waiters > 0)
        {
            r.m_Broadcast = true;
            haveWaiters = r.m_Semaphore.Release(static_cast<unsigned int>(r.m_Waiters));
            if (!haveWaiters)
                r.m_Broadcast = false;
        }
    }
    if (haveWaiters)
    {
        r.m_AllWoke.Wait();
        std::lock_guard<std::mutex> lock(r.m_WaitersLock);
        r.m_Broadcast = false;
    }
}

// --- sleeps and thread waits ---

void sleep(int microseconds)
{
    if (microseconds <= 0)
        return;
    sleep_milliseconds(static_cast<unsigned int>((static_cast<long long>(microseconds) + 499) / 1000));
}

void sleep_milliseconds(unsigned int milliseconds)
{
    timespec ts;
    ts.tv_sec = static_cast<time_t>(milliseconds / 1000);
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR)
    {}
}

bool WaitForThreadExit(ZTThreadHandle thread, int* exitCode, int milliseconds)
{
    void* result = nullptr;
    int rc = 0;
    if (milliseconds < 0)
    {
        rc = pthread_join(thread, &result);
    }
    else
    {
        const timespec deadline = MonotonicDeadline(milliseconds);
        rc = pthread_clockjoin_np(thread, &result, CLOCK_MONOTONIC, &deadline);
    }
    if (rc != 0)
        return false;
    if (exitCode != nullptr)
        *exitCode = static_cast<int>(reinterpret_cast<intptr_t>(result));
    return true;
}

void CloseThreadHandle(ZTThreadHandle thread)
{
    pthread_detach(thread);
}

}  // namespace tqThread
}  // namespace tqTarnoV12_3_0_112
