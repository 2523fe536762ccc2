// Thread primitives: the lazily created re-entrant mutex, the atomic lock, thread references,
// thread waits and the condition signal's broadcast handshake. Threads meet on latches and waits are
// bounded; nothing sleeps to synchronise.
#include "tqthread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

using namespace tqTarnoV12_3_0_112::tqThread;

namespace {

const auto kBound = std::chrono::seconds(20);

// A one-shot latch: threads wait until it is opened.
class Latch
{
public:
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Cond.notify_all();
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Cond.wait_for(lock, kBound, [this] { return m_Open; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    bool m_Open = false;
};

// Runs fn on another thread and returns its result.
template <typename Fn>
auto OnOtherThread(Fn fn) -> decltype(fn())
{
    decltype(fn()) result{};
    std::thread t([&] { result = fn(); });
    t.join();
    return result;
}

// A condition whose data (a flag and counters) is guarded by the condition's own mutex.
class Gate : public ThreadConditionSignal
{
public:
    // Waits until the gate opens; counts arrivals and departures.
    void Pass()
    {
        obtain_mutex();
        ++m_Arrived;
        while (!m_Open)
            await_condition();
        ++m_Passed;
        release_mutex();
    }
    int Arrived()
    {
        obtain_mutex();
        const int n = m_Arrived;
        release_mutex();
        return n;
    }
    // With the mutex held: every arrived thread is inside await_condition (the mutex is only let go
    // there), so the broadcast must wake all of them before it returns.
    int OpenAndBroadcast()
    {
        obtain_mutex();
        m_Open = true;
        signal_condition_broadcast();
        const int passedWhileHeld = m_Passed;  // nobody can pass while this thread holds the mutex
        release_mutex();
        return passedWhileHeld;
    }
    void WakeOne()
    {
        obtain_mutex();
        m_Open = true;
        signal_condition_single();
        release_mutex();
    }
    int Passed()
    {
        obtain_mutex();
        const int n = m_Passed;
        release_mutex();
        return n;
    }
    // Whether the wait was woken; held tells whether it returned with the mutex held again.
    bool TimedWait(int microseconds, bool& held)
    {
        obtain_mutex();
        const bool woken = await_condition(microseconds);
        std::thread other([&] {
            held = !tryobtain_mutex();
            if (!held)
                release_mutex();
        });
        other.join();
        release_mutex();
        return woken;
    }

private:
    int m_Arrived = 0;
    int m_Passed = 0;
    bool m_Open = false;
};

bool WaitUntil(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + kBound;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

TEST(ThreadMutexInited, ExcludesNobodyUntilInit)
{
    ThreadMutexInited mutex;
    EXPECT_FALSE(mutex.is_init());
    EXPECT_TRUE(mutex.tryobtain());
    mutex.obtain();  // no mutex yet: these do nothing
    mutex.release();
    EXPECT_TRUE(OnOtherThread([&] { return mutex.tryobtain(); }));

    mutex.init();
    ASSERT_TRUE(mutex.is_init());
    mutex.init();  // a second init keeps the same mutex (a new one would drop the lock below)
    mutex.obtain();
    mutex.obtain();  // re-entrant for its owner
    EXPECT_TRUE(mutex.tryobtain());
    mutex.release();
    EXPECT_FALSE(OnOtherThread([&] { return mutex.tryobtain(); }));
    mutex.release();
    mutex.init();
    EXPECT_FALSE(OnOtherThread([&] { return mutex.tryobtain(); }));
    mutex.release();
    EXPECT_TRUE(OnOtherThread([&] {
        const bool taken = mutex.tryobtain();
        if (taken)
            mutex.release();
        return taken;
    }));
    EXPECT_FALSE(mutex.is_locked_by_cur_thread());

    mutex.uninit();
    EXPECT_FALSE(mutex.is_init());
    EXPECT_TRUE(mutex.tryobtain());
}

TEST(ZCAtomicLock, OneTryFailsAtOnceOnATakenLock)
{
    ZCAtomicLock lock;
    EXPECT_TRUE(lock.obtain(1));
    EXPECT_FALSE(lock.obtain(1));
    EXPECT_FALSE(OnOtherThread([&] { return lock.obtain(1); }));
    ZCAtomicLock copy;
    copy = lock;  // copies the word: the copy is taken too
    EXPECT_FALSE(copy.obtain(1));
    lock.release();
    EXPECT_TRUE(OnOtherThread([&] { return lock.obtain(1); }));
}

TEST(ZCThreadRef, IdentifiesThreads)
{
    EXPECT_TRUE(ZCThreadRef().is_invalid());
    const ZCThreadRef mine = GetCurrentThreadRef();
    EXPECT_FALSE(mine.is_invalid());
    EXPECT_EQ(mine, GetCurrentThreadRef());
    const ZCThreadRef other = OnOtherThread([] { return GetCurrentThreadRef(); });
    EXPECT_FALSE(other.is_invalid());
    EXPECT_NE(mine, other);
    EXPECT_TRUE(mine < other || mine > other);
    EXPECT_EQ(static_cast<unsigned long long>(ZCThreadRef(42ULL)), 42ULL);
}

TEST(WaitForThreadExit, ReturnsTheExitCodeOnceTheThreadEnded)
{
    Latch latch;
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, nullptr,
                  [](void* arg) -> void* {
                      static_cast<Latch*>(arg)->Wait();
                      return reinterpret_cast<void*>(intptr_t(42));
                  },
                  &latch),
              0);
    int code = -1;
    EXPECT_FALSE(WaitForThreadExit(thread, &code, 0));  // still held by the latch
    EXPECT_EQ(code, -1);
    EXPECT_FALSE(WaitForThreadExit(thread, &code, 20));
    latch.Open();
    ASSERT_TRUE(WaitForThreadExit(thread, &code, -1));
    EXPECT_EQ(code, 42);
}

TEST(ThreadConditionSignal, BroadcastReturnsAfterEveryWaiterWoke)
{
    const int kThreads = 8;
    Gate gate;
    Latch start;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            start.Wait();
            gate.Pass();
        });
    start.Open();
    ASSERT_TRUE(WaitUntil([&] { return gate.Arrived() == kThreads; }));

    EXPECT_EQ(gate.OpenAndBroadcast(), 0);
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(gate.Passed(), kThreads);
}

TEST(ThreadConditionSignal, SingleSignalsWakeWaitersOneByOne)
{
    const int kThreads = 3;
    Gate gate;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] { gate.Pass(); });
    ASSERT_TRUE(WaitUntil([&] { return gate.Arrived() == kThreads; }));
    for (int woken = 1; woken <= kThreads; ++woken)
    {
        gate.WakeOne();
        ASSERT_TRUE(WaitUntil([&] { return gate.Passed() >= woken; }));
    }
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(gate.Passed(), kThreads);
}

TEST(ThreadConditionSignal, TimedWaitsTimeOutWithTheMutexHeld)
{
    Gate gate;
    for (int microseconds : {499, 1500, -5000})  // 0 ms, 2 ms and 0 ms
    {
        bool held = false;
        EXPECT_FALSE(gate.TimedWait(microseconds, held)) << microseconds;
        EXPECT_TRUE(held) << microseconds;
    }
    EXPECT_EQ(gate.OpenAndBroadcast(), 0);  // no waiters: returns at once
}
