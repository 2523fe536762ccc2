// The writer of the simulated console's scene state: the console hands it a copy of the state
// and goes on, so a change never waits for the disk; a thread of its own, started at the first
// save, writes the newest copy of each file. Shut-down and a restart wait for what is queued.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "zcsimscenes.h"

class ZCSimScenesWriter
{
public:
    // Writes a state to a file; 0, or an error code with what failed and why in error.
    using ZTWrite = std::function<int(const std::string& path, const ZSSimSceneState& state, std::string& error)>;
    // Hears of a failed write, on the writer's thread, with no lock of the writer held: once for a
    // failure, again only after a good write or for another failure.
    using ZTFailed = std::function<void(const std::string& error)>;

    explicit ZCSimScenesWriter(ZTWrite write) : m_Write(std::move(write)) {}
    ~ZCSimScenesWriter() { Stop(); }
    ZCSimScenesWriter(const ZCSimScenesWriter&) = delete;
    ZCSimScenesWriter& operator=(const ZCSimScenesWriter&) = delete;

    // Queues the state for its file, in place of a queued one of the same file that no write
    // has taken yet; the copy of each file written last is always the newest handed over.
    void Save(const std::string& path, ZSSimSceneState state);
    // True once nothing is queued or being written; false after the time-out.
    bool WaitIdle(std::chrono::milliseconds timeout);
    // Writes what is queued, then joins the thread; the next save starts it again.
    void Stop();
    // Who hears of failed writes (none: they are only logged).
    void SetFailed(ZTFailed failed);

private:
    void Run();

    const ZTWrite m_Write;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::map<std::string, ZSSimSceneState> m_Queued;  // by file
    bool m_bWriting = false;
    bool m_bStop = false;
    ZTFailed m_Failed;
    std::string m_LastFailure;  // of the last write; "" after a good one
    std::thread m_Thread;
};
