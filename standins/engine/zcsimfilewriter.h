// The writer of the simulated console's state files: the console hands it a write of a copy of its
// state and goes on, so neither a change nor the window that asks the console anything waits for
// the disk; a thread of its own, started at the first save, runs the newest write of each file.
// A change that comes often (a fader the user moves) only marks its file: the thread asks the
// console for a copy once the file's last write is a while behind it, so a live mix reaches the disk
// within seconds without a copy of the console at every move.
// A write that does not land (a full disk, a folder that cannot be written) leaves its file
// unwritten, never given up: the state stays as the user made it, the user is told once, and the
// newest write of the file is tried again a while after its own last try, with every later change
// of it, when the user asks for it before the program ends, and at the latest when the console
// stops. What is still unwritten after the stop's last try is handed back, so that the user hears of it
// rather than finding it missing. Shut-down and a restart wait for what is queued.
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

// How a state file of the console is written at once: its path and text; "" or why it is unwritten.
using ZTSimStateWrite = std::function<std::string(const std::string& path, const std::string& text)>;

class ZCSimFileWriter
{
public:
    // Writes one file from the copy it holds; 0, or an error code with what went wrong and why in
    // error.
    using ZTWrite = std::function<int(std::string& error)>;
    // Hears that the file `key` is unwritten, with no lock of the writer held: once, at the first
    // write of it that does not land after one that did (or after the stop), whatever the later
    // tries answer. On the writer's thread, or on the caller's for a write made at once.
    using ZTTellUnwritten = std::function<void(const std::string& key, const std::string& error)>;
    // The unwritten files (whose newest state is not on the disk), each with what its last write
    // answered.
    using ZTUnwritten = std::map<std::string, std::string>;

    // How long the program's end waits for what is queued and being written (TryAgainNow): a scene
    // of the largest session takes a few seconds on a slow disk.
    static constexpr std::chrono::milliseconds kTryAgainBound{60000};
    // How long after the end of a file's write a marked change of it is taken again (SaveSoon): a
    // state taken every two seconds after the last write ended keeps the disk within seconds of a
    // live mix and never writes more often than a write takes. The console's largest kept state
    // (some 131,000 controls) is taken under its lock as a snapshot of its control store, one
    // pointer per track, and copied and rendered by the writer without the lock. bench_statewrites
    // measures, on that state, how long the taking holds the lock (BM_StateCopyUnderTheLock,
    // well under a millisecond) and the longest wait of a fader moved without pause and of the
    // window's reads beside it with these writes on and off: on the means of four runs the wait
    // with them on was 6 % over the wait with them off, less than the wait off varies from one run
    // to the next (bench/README.md gives the figures and the machine's load with each). The
    // writer's own copy and rendering, on another core, it does not time.
    static constexpr std::chrono::milliseconds kSoonInterval{2000};

    explicit ZCSimFileWriter(std::chrono::milliseconds tryAgainBound = kTryAgainBound) : m_TryAgainBound(tryAgainBound)
    {}
    ~ZCSimFileWriter() { Stop(); }
    ZCSimFileWriter(const ZCSimFileWriter&) = delete;
    ZCSimFileWriter& operator=(const ZCSimFileWriter&) = delete;

    // Queues the write of a file, in place of a queued or unwritten one of the same file that the
    // thread has not taken yet, and of a change of it marked before (SaveSoon); the write of each
    // file that runs last is always the newest handed over.
    void Save(const std::string& key, ZTWrite write);
    // Marks the file's state changed: `capture` runs on the writer's thread, with no lock of the
    // writer held, once no write of the file is queued or under way and its last write ended at
    // least the interval ago (at once when none did), and hands the state over with Save. However
    // many changes are marked meanwhile, one capture takes them all; the newest `capture` is run.
    // The stop drops a mark: its caller hands the last state over itself.
    void SaveSoon(const std::string& key, std::function<void()> capture);
    // Writes a file at once, on the caller's thread, in place of a queued or unwritten write of it
    // and after one under way; if it does not land it is kept and tried again as a queued write's
    // is. What `write` answered.
    int WriteNow(const std::string& key, ZTWrite write, std::string& error);
    // True once nothing is queued or being written (an unwritten file waiting for its next try, or a
    // change marked for later, counts as idle); false after the time-out.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // True once every file's newest state has landed (nothing queued, being written or waiting to be
    // tried again); false after the time-out.
    bool WaitLanded(std::chrono::milliseconds timeout);
    // Tries every unwritten file again now, and waits for what is queued and being written, at most
    // the bound the writer was made with: the files that are still unwritten (one whose write has not
    // ended by the bound with that said as its reason).
    ZTUnwritten TryAgainNow();
    // The unwritten files waiting for their next try.
    ZTUnwritten Unwritten();
    // Runs what is queued, tries each unwritten file once more, then joins the thread; the next save
    // starts it again. What is still unwritten after that last try, which is not tried again; an
    // unwritten file after the stop is news to the user again.
    ZTUnwritten Stop();
    // Who hears of unwritten files (none: they are only logged).
    void SetTellUnwritten(ZTTellUnwritten tell);
    // How long an unwritten file waits before it is tried again; a wait already longer is cut to it.
    void SetRetryInterval(std::chrono::milliseconds interval);
    // How long after a file's last write a marked change of it is copied (SaveSoon); a mark waiting
    // longer is due at once.
    void SetSoonInterval(std::chrono::milliseconds interval);
    // How many writes of the file have landed since the writer was made.
    std::size_t Landed(const std::string& key);
    // True once at least `count` writes of the file have landed; false after the bound.
    bool WaitLandedCount(const std::string& key, std::size_t count, std::chrono::milliseconds bound);
    // True once at least `callers` writes made at once wait for a write of their file under way;
    // false after the bound.
    bool WaitForCallers(std::size_t callers, std::chrono::milliseconds bound);
    // True once the thread waits for a caller's write of a file (made at once) to end before it
    // writes the file's queued state; false after the bound.
    bool WaitForThreadBehindCaller(std::chrono::milliseconds bound);

private:
    using ZTClock = std::chrono::steady_clock;
    // A write and the order of its state among the file's states handed over (higher is newer).
    struct ZSPending
    {
        ZTWrite m_Write;
        unsigned long long m_Generation = 0;
    };
    struct ZSUnwrittenFile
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
    // The next unwritten file's time; time_point::max() when none waits. Under m_Mutex.
    ZTClock::time_point NextRetry() const;
    // When the next marked change is to be copied; time_point::max() when none may be yet (none is
    // marked, or each marked file is queued or being written). Under m_Mutex.
    ZTClock::time_point NextSoon() const;
    // Each unwritten file waiting for its next try, with why; under m_Mutex.
    ZTUnwritten UnwrittenFiles() const;
    // A new state of `key` handed over: its generation. Under m_Mutex.
    unsigned long long NewState(const std::string& key);
    // After a write of `key` ended with errorCode: the file's newest state not written is kept for
    // the next try (or, at the stop, handed back by Stop), and told once. Under `lock`, which it
    // unlocks to tell.
    void Finish(std::unique_lock<std::mutex>& lock, const std::string& key, const ZSPending& write, int errorCode,
                const std::string& error);

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::map<std::string, ZSPending> m_Queued;           // by file
    std::map<std::string, ZSUnwrittenFile> m_Unwritten;  // by file: the newest state, not written yet
    std::map<std::string, unsigned long long> m_Newest;  // by file: the generation of its newest state
    unsigned long long m_Generations = 0;
    std::multiset<std::string> m_Writing;                    // the files being written now
    std::map<std::string, std::function<void()>> m_Soon;     // by file: the copy of a marked change
    std::map<std::string, ZTClock::time_point> m_LastEnded;  // by file: when its last write ended
    std::map<std::string, std::size_t> m_Landed;             // by file: the writes that landed
    std::set<std::string> m_ToldUnwritten;  // the user heard the file is unwritten since its last write landed
    ZTUnwritten m_UnwrittenAtStop;          // what the stop's last try could not write
    std::size_t m_CallersWaiting = 0;       // writes made at once that wait for one of their file
    bool m_bThreadBehindCaller = false;     // the thread waits for a caller's write of a queued file
    std::chrono::milliseconds m_RetryInterval{10000};
    std::chrono::milliseconds m_SoonInterval{kSoonInterval};
    const std::chrono::milliseconds m_TryAgainBound;
    bool m_bStop = false;
    ZTTellUnwritten m_Tell;
    std::thread m_Thread;
};
