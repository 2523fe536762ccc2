// The console's timer (see zcsimtimer.h).
#include "zcsimtimer.h"

// Keeps functions in a map sorted by due time and runs them one by one on a single thread, with
// the map and the stop flag guarded by m_Mutex. A call that arrives while Stop is joining is
// dropped.
void ZCSimTimer::After(int ms, std::function<void()> fn)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_bStop)
        return;
    m_Due.emplace(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), std::move(fn));
    if (!m_Thread.joinable())
        m_Thread = std::thread([this] { Run(); });
    m_Wake.notify_all();
}

void ZCSimTimer::Stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStop = true;
        m_Due.clear();
        // Moved out so that the join happens without the mutex, which Run needs to see m_bStop and
        // return.
        thread = std::move(m_Thread);
    }
    m_Wake.notify_all();
    if (thread.joinable())
        thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bStop = false;
}

void ZCSimTimer::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_bStop)
    {
        if (m_Due.empty())
        {
            m_Wake.wait(lock);
            continue;
        }
        const auto due = m_Due.begin()->first;
        if (std::chrono::steady_clock::now() < due)
        {
            m_Wake.wait_until(lock, due);
            continue;
        }
        std::function<void()> fn = std::move(m_Due.begin()->second);
        m_Due.erase(m_Due.begin());
        // Unlocked so that fn can itself call After.
        lock.unlock();
        fn();
        lock.lock();
    }
}
