// A lock taken in the order it was asked for: the writes of the session files (saves, notes,
// renames, loads, conversions) run one at a time and in the order they came, so a note typed
// during a save is written after it, into what the save wrote.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

class ZCSimOrderedMutex
{
public:
    void lock()
    {
        std::unique_lock<std::mutex> hold(m_Mutex);
        const unsigned long long ticket = m_NextTicket++;
        m_Turn.notify_all();  // a test may wait for the queue to grow
        m_Turn.wait(hold, [this, ticket] { return m_Serving == ticket; });
    }
    void unlock()
    {
        std::lock_guard<std::mutex> hold(m_Mutex);
        ++m_Serving;
        m_Turn.notify_all();
    }
    // True once at least `waiting` callers wait behind the one holding it; false after the bound.
    bool WaitForWaiting(std::size_t waiting, std::chrono::milliseconds bound)
    {
        std::unique_lock<std::mutex> hold(m_Mutex);
        return m_Turn.wait_for(hold, bound, [this, waiting] { return m_NextTicket - m_Serving > waiting; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Turn;
    unsigned long long m_NextTicket = 0;
    unsigned long long m_Serving = 0;
};
