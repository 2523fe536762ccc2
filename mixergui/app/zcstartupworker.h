// One thread for the start-up's side work: reading the font configuration, looking up the window's
// font family, loading modules and Qt's image plug-ins ahead, decoding the window's pictures ahead.
// Every thread the start-up makes costs the GUI thread its creation, and the work needs no more than
// one: jobs run one after the other, in the order given.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class ZCStartupWorker
{
public:
    // Starts the thread. One worker at a time: a second one made while the first lives does nothing.
    ZCStartupWorker();
    // Finish().
    ~ZCStartupWorker();

    ZCStartupWorker(const ZCStartupWorker&) = delete;
    ZCStartupWorker& operator=(const ZCStartupWorker&) = delete;

    // Queues a job on the running worker. False, with nothing queued, when no worker runs or it has
    // finished: the caller then does the work its own way. Not from a job.
    static bool Post(std::function<void()> job);
    // Runs what is queued, then ends the thread; at once when none runs. Work that uses the
    // application object ends with this before the object goes. Not from a job.
    static void Finish();

private:
    void Run();
    void Stop();

    std::mutex m_Mutex;
    std::condition_variable m_Queued;
    std::deque<std::function<void()>> m_Jobs;
    bool m_bStopping = false;
    std::thread m_Thread;
};
