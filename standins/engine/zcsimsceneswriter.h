// The writer of the simulated console's scenes: the console hands it each change of its scenes and
// goes on, so neither a store nor the window that asks the console anything waits for the disk. A
// write that fails (a full disk, a folder that cannot be written) is not given up: the scenes stay
// as the user made them, the user is told once, and the newest state is written again after a while,
// with every later change, and at the latest when the console stops, until it lands.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class ZCSimScenesWriter
{
public:
    // Writes the newest state from the copy it holds; 0, or an error code with what failed and why.
    using ZTWrite = std::function<int(std::string& error)>;
    // Hears of a failed write, on the writer's thread, with no lock of the writer held: once, at
    // the first failure after a write that landed, whatever the failures say.
    using ZTFailed = std::function<void(const std::string& error)>;

    ZCSimScenesWriter() = default;
    ~ZCSimScenesWriter() { Stop(); }
    ZCSimScenesWriter(const ZCSimScenesWriter&) = delete;
    ZCSimScenesWriter& operator=(const ZCSimScenesWriter&) = delete;

    // Queues the write of the newest state, in place of a queued or failed one.
    void Save(ZTWrite write);
    // True once nothing is queued or being written (a failed write waiting for its next try counts
    // as idle); false after the time-out.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // True once the newest state has landed (nothing queued, being written or waiting to be tried
    // again); false after the time-out.
    bool WaitLanded(std::chrono::milliseconds timeout);
    // Runs what is queued, tries a failed write once more, then joins the thread; the next save
    // starts it again.
    void Stop();
    // Who hears of failed writes (none: they are only logged).
    void SetFailed(ZTFailed failed);
    // How long a failed write waits before it is tried again.
    void SetRetryInterval(std::chrono::milliseconds interval);

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    ZTWrite m_Queued;
    ZTWrite m_Failed;  // the newest state, not written yet
    bool m_bWriting = false;
    bool m_bStop = false;
    bool m_bTold = false;  // the user heard of a failure since the last write that landed
    ZTFailed m_Tell;
    std::chrono::milliseconds m_RetryInterval{10000};
    std::thread m_Thread;
};
