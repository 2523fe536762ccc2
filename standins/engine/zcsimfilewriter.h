// The writer of the simulated console's state files: the console hands it a write of a copy of its
// state and goes on, so neither a change nor the window that asks the console anything waits for
// the disk; a thread of its own, started at the first save, runs the newest write of each file.
// A write that fails (a full disk, a folder that cannot be written) is not given up: the state stays
// as the user made it, the user is told once, and the newest write of the file is tried again after
// a while, with every later change of it, and at the latest when the console stops, until it lands.
// Shut-down and a restart wait for what is queued.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// How a state file of the console is written at once: its path and text; "" or what failed and why.
using ZTSimStateWrite = std::function<std::string(const std::string& path, const std::string& text)>;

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
    // Hears of a failed write of the file `key`, with no lock of the writer held: once, at the first
    // failure after a write of that file that landed, whatever the failures say. On the writer's
    // thread, or on the caller's for a write made at once.
    using ZTFailed = std::function<void(const std::string& key, const std::string& error)>;

    ZCSimFileWriter() = default;
    ~ZCSimFileWriter() { Stop(); }
    ZCSimFileWriter(const ZCSimFileWriter&) = delete;
    ZCSimFileWriter& operator=(const ZCSimFileWriter&) = delete;

    // Queues the write of a file, in place of a queued or failed one of the same file that the
    // thread has not taken yet; the write of each file that runs last is always the newest handed
    // over.
    void Save(const std::string& key, ZTWrite write);
    // Writes a file at once, on the caller's thread, in place of a queued or failed write of it and
    // after one under way; a failure is kept and tried again as a queued write's is. What `write`
    // answered.
    int WriteNow(const std::string& key, ZTWrite write, std::string& error);
    // True once nothing is queued or being written (a failed write waiting for its next try counts
    // as idle); false after the time-out.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // True once every file's newest state has landed (nothing queued, being written or waiting to be
    // tried again); false after the time-out.
    bool WaitLanded(std::chrono::milliseconds timeout);
    // Runs what is queued, tries each failed write once more, then joins the thread; the next save
    // starts it again.
    void Stop();
    // Who hears of failed writes (none: they are only logged).
    void SetFailed(ZTFailed failed);
    // How long a failed write waits before it is tried again.
    void SetRetryInterval(std::chrono::milliseconds interval);

private:
    void Run();
    // Starts the thread when none runs and no stop is joining it; under m_Mutex.
    void StartThread();
    // The first queued write whose file no write is under way for; m_Queued's end when none.
    std::map<std::string, ZTWrite>::iterator NextQueued();
    // After a write of `key` ended: a failure is kept for the next try unless a newer write is
    // queued or the stop made its last try, and told once. Under `lock`, which it lets go to tell.
    void Finish(std::unique_lock<std::mutex>& lock, const std::string& key, const ZTWrite& write, int saved,
                const std::string& error);

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::map<std::string, ZTWrite> m_Queued;  // by file
    std::map<std::string, ZTWrite> m_Failed;  // by file: the newest state, not written yet
    std::multiset<std::string> m_Writing;     // the files being written now
    std::set<std::string> m_Told;             // the user heard of a failure since the last write that landed
    std::chrono::steady_clock::time_point m_RetryAt;
    std::chrono::milliseconds m_RetryInterval{10000};
    bool m_bStop = false;
    ZTFailed m_Tell;
    std::thread m_Thread;
};
