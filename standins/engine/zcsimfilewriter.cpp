#include "zcsimfilewriter.h"

#include "utils/zlog.h"

void ZCSimFileWriter::Save(const std::string& path, ZTWrite write)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Queued[path] = std::move(write);
    // While a stop joins the thread, that thread or the one the stop starts after it writes this.
    if (!m_Thread.joinable() && !m_bStop)
        m_Thread = std::thread([this] { Run(); });
    m_Wake.notify_one();
}

bool ZCSimFileWriter::WaitIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, timeout, [this] { return m_Queued.empty() && !m_bWriting; });
}

void ZCSimFileWriter::Stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!m_Thread.joinable())
            return;
        m_bStop = true;
        thread = std::move(m_Thread);
        m_Wake.notify_one();
    }
    // The thread ends only once the queue is empty.
    thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bStop = false;
    // A save that came after the thread had ended.
    if (!m_Queued.empty())
        m_Thread = std::thread([this] { Run(); });
}

void ZCSimFileWriter::SetFailed(ZTFailed failed)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Failed = std::move(failed);
}

void ZCSimFileWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return !m_Queued.empty() || m_bStop; });
        if (m_Queued.empty())
            return;
        auto first = m_Queued.begin();
        const std::string path = first->first;
        const ZTWrite write = std::move(first->second);
        m_Queued.erase(first);
        m_bWriting = true;
        lock.unlock();
        std::string error;
        const int saved = write(error);
        if (saved != 0)
            ZLOG(6, "simulated console: " << path.c_str() << " was not written (" << saved << "): " << error.c_str());
        lock.lock();
        // Told once: a store after store into a full disk does not repeat it.
        const bool tell = saved != 0 && error != m_LastFailure && m_Failed;
        m_LastFailure = saved != 0 ? error : std::string();
        if (tell)
        {
            const ZTFailed failed = m_Failed;
            lock.unlock();
            failed(error);
            lock.lock();
        }
        m_bWriting = false;
        if (m_Queued.empty())
            m_Idle.notify_all();
    }
}
