// Timed work of the simulated console that runs apart from its notification thread (firmware
// steps, identify time-outs, scripted messages): functions run after a delay, in due order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

// Runs functions after a delay, in due order, on a thread of its own started on first use.
class ZCSimTimer
{
public:
    ~ZCSimTimer() { Stop(); }
    void After(int ms, std::function<void()> fn);
    // Drops what is due and joins the thread; the timer can be used again afterwards.
    void Stop();

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> m_Due;
    std::thread m_Thread;
    bool m_bStop = false;
};
