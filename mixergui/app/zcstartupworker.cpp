#include "zcstartupworker.h"

#include "zcstartupprocess.h"

#include <cstdlib>
#include <system_error>

namespace
{
// The running worker; set and cleared on the thread that makes and ends it (the GUI thread).
ZCStartupWorker* g_pRunning = nullptr;

// About what the jobs hold of the heap at once (the font configuration, the pictures decoded ahead).
constexpr std::size_t kJobsHeapBytes = 2u << 20;
}

ZCStartupWorker::ZCStartupWorker()
{
    if (g_pRunning)
        return;
    try
    {
        m_Thread = std::thread([this] { Run(); });
        MoveThreadOffThisProcessor(m_Thread);
    }
    catch (const std::system_error&)
    {
        return;  // no worker: every job is done its own way
    }
    g_pRunning = this;
}

ZCStartupWorker::~ZCStartupWorker()
{
    Stop();
}

bool ZCStartupWorker::Post(std::function<void()> job)
{
    ZCStartupWorker* worker = g_pRunning;
    if (!worker)
        return false;
    {
        std::lock_guard<std::mutex> lock(worker->m_Mutex);
        if (worker->m_bStopping)
            return false;
        worker->m_Jobs.push_back(std::move(job));
    }
    worker->m_Queued.notify_one();
    return true;
}

void ZCStartupWorker::Finish()
{
    if (ZCStartupWorker* worker = g_pRunning)
        worker->Stop();
}

void ZCStartupWorker::Run()
{
    // The thread's heap of its own would grow by a page or two at each step of the jobs, some
    // eighty calls that each wait for the address space while the GUI thread is faulting its
    // memory in; grown once here, it serves the jobs without them. (Untouched, the pages cost no
    // memory.)
    if (auto* block = static_cast<volatile char*>(std::malloc(kJobsHeapBytes)))
    {
        block[0] = 0;  // a use the compiler keeps: a block never used may be left out with its free
        std::free(const_cast<char*>(block));
    }
    for (;;)
    {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Queued.wait(lock, [this] { return m_bStopping || !m_Jobs.empty(); });
            if (m_Jobs.empty())
                return;  // stopping, and everything queued is done
            job = std::move(m_Jobs.front());
            m_Jobs.pop_front();
        }
        job();
    }
}

void ZCStartupWorker::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStopping = true;
    }
    m_Queued.notify_one();
    if (m_Thread.joinable())
        m_Thread.join();
    if (g_pRunning == this)
        g_pRunning = nullptr;
}
