// The writer of the simulated console's state files: the console hands it a write of a copy of its
// state and goes on, so neither a change nor the window that asks the console anything waits for
// the disk; a thread of its own, started at the first save, runs the newest write of each file.
// Shut-down and a restart wait for what is queued.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A lock taken in the order it was asked for: the writes of the session files (saves, notes,
// renames, loads, conversions) run one at a time and in the order they came, so a note typed
// during a save is written after it, into what the save wrote.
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

class ZCSimFileWriter
{
public:
    // Writes one file from the copy it holds; 0, or an error code with what failed and why in error.
    using ZTWrite = std::function<int(std::string& error)>;
    // Hears of a failed write, on the writer's thread, with no lock of the writer held: once for a
    // failure, again only after a good write or for another failure.
    using ZTFailed = std::function<void(const std::string& error)>;

    ZCSimFileWriter() = default;
    ~ZCSimFileWriter() { Stop(); }
    ZCSimFileWriter(const ZCSimFileWriter&) = delete;
    ZCSimFileWriter& operator=(const ZCSimFileWriter&) = delete;

    // Queues the write of a file, in place of a queued one of the same file that the thread has
    // not taken yet; the write of each file that runs last is always the newest handed over.
    void Save(const std::string& path, ZTWrite write);
    // True once nothing is queued or being written; false after the time-out.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // Runs what is queued, then joins the thread; the next save starts it again.
    void Stop();
    // Who hears of failed writes (none: they are only logged).
    void SetFailed(ZTFailed failed);

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::map<std::string, ZTWrite> m_Queued;  // by file
    bool m_bWriting = false;
    bool m_bStop = false;
    ZTFailed m_Failed;
    std::string m_LastFailure;  // of the last write; "" after a good one
    std::thread m_Thread;
};
