// The writer of the simulated console's state files: the console hands it a write of a copy of its
// state and goes on, so neither a change nor the window that asks the console anything waits for
// the disk; a thread of its own, started at the first save, runs the newest write of each file.
// A write that fails (a full disk, a folder that cannot be written) is not given up: the state stays
// as the user made it, the user is told once, and the newest write of the file is tried again a
// while after its own last failure, with every later change of it, when the user asks for it before
// the program ends, and at the latest when the console stops, until it lands. What the stop's last
// try could not write is handed back, so that it is not lost without a word.
// Shut-down and a restart wait for what is queued.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

// How a state file of the console is written at once: its path and text; "" or what failed and why.
using ZTSimStateWrite = std::function<std::string(const std::string& path, const std::string& text)>;

class ZCSimFileWriter
{
public:
    // Writes one file from the copy it holds; 0, or an error code with what failed and why in error.
    using ZTWrite = std::function<int(std::string& error)>;
    // Hears of a failed write of the file `key`, with no lock of the writer held: once, at the first
    // failure after a write of that file that landed (or after the stop), whatever the failures say.
    // On the writer's thread, or on the caller's for a write made at once.
    using ZTFailed = std::function<void(const std::string& key, const std::string& error)>;
    // The files whose newest state is not on the disk, each with what its last write answered.
    using ZTUnwritten = std::map<std::string, std::string>;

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
    // Tries every failed write again now, and waits for what is queued and being written, at most
    // the bound: the files that are still not written (one whose write has not ended by the bound
    // with that said as its reason).
    ZTUnwritten TryAgainNow(std::chrono::milliseconds bound);
    // The files whose failed write waits for its next try.
    ZTUnwritten Unwritten();
    // Runs what is queued, tries each failed write once more, then joins the thread; the next save
    // starts it again. What that last try could not write, which is given up; a failure after the
    // stop is news to the user again.
    ZTUnwritten Stop();
    // Who hears of failed writes (none: they are only logged).
    void SetFailed(ZTFailed failed);
    // How long a failed write waits before it is tried again; a wait already longer is cut to it.
    void SetRetryInterval(std::chrono::milliseconds interval);
    // True once at least `callers` writes made at once wait for a write of their file under way;
    // false after the bound.
    bool WaitForCallers(std::size_t callers, std::chrono::milliseconds bound);

private:
    using ZTClock = std::chrono::steady_clock;
    // A write and the order of its state among the file's states handed over (higher is newer).
    struct ZSPending
    {
        ZTWrite m_Write;
        unsigned long long m_Generation = 0;
    };
    struct ZSFailedWrite
    {
        ZSPending m_Pending;
        ZTClock::time_point m_RetryAt;
        std::string m_Error;
    };

    void Run();
    // Starts the thread when none runs and no stop is joining it; under m_Mutex.
    void StartThread();
    // The first queued write whose file no write is under way for; m_Queued's end when none.
    std::map<std::string, ZSPending>::iterator NextQueued();
    // The next failed write's time; time_point::max() when none waits. Under m_Mutex.
    ZTClock::time_point NextRetry() const;
    // Each failed write waiting for its next try, with why it failed; under m_Mutex.
    ZTUnwritten FailedWrites() const;
    // A new state of `key` handed over: its generation. Under m_Mutex.
    unsigned long long NewState(const std::string& key);
    // After a write of `key` ended: a failure of the file's newest state is kept for the next try
    // (or, at the stop, given up and handed back by Stop), and told once. Under `lock`, which it
    // lets go to tell.
    void Finish(std::unique_lock<std::mutex>& lock, const std::string& key, const ZSPending& write, int saved,
                const std::string& error);

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::map<std::string, ZSPending> m_Queued;           // by file
    std::map<std::string, ZSFailedWrite> m_Failed;       // by file: the newest state, not written yet
    std::map<std::string, unsigned long long> m_Newest;  // by file: the generation of its newest state
    unsigned long long m_Generations = 0;
    std::multiset<std::string> m_Writing;  // the files being written now
    std::set<std::string> m_Told;          // the user heard of a failure since the last write that landed
    ZTUnwritten m_Lost;                    // what the stop's last try could not write
    std::size_t m_CallersWaiting = 0;      // writes made at once that wait for one of their file
    std::chrono::milliseconds m_RetryInterval{10000};
    bool m_bStop = false;
    ZTFailed m_Tell;
    std::thread m_Thread;
};
