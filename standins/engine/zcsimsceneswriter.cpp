#include "zcsimsceneswriter.h"

#include "utils/zlog.h"

void ZCSimScenesWriter::Save(ZTWrite write)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Queued = std::move(write);
    m_Failed = nullptr;  // the newer state holds all it held
    if (!m_Thread.joinable() && !m_bStop)
        m_Thread = std::thread([this] { Run(); });
    m_Wake.notify_one();
}

bool ZCSimScenesWriter::WaitIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, timeout, [this] { return !m_Queued && !m_bWriting; });
}

bool ZCSimScenesWriter::WaitLanded(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, timeout, [this] { return !m_Queued && !m_bWriting && !m_Failed; });
}

void ZCSimScenesWriter::Stop()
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
    // The thread ends once the queue is empty and a failed write was tried a last time.
    thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bStop = false;
    if (m_Queued)
        m_Thread = std::thread([this] { Run(); });
}

void ZCSimScenesWriter::SetFailed(ZTFailed failed)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Tell = std::move(failed);
}

void ZCSimScenesWriter::SetRetryInterval(std::chrono::milliseconds interval)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_RetryInterval = interval;
    m_Wake.notify_one();
}

void ZCSimScenesWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        if (m_Failed && !m_Queued)
        {
            // A failed write is tried again after a while, or at once when the console stops.
            if (!m_bStop)
                m_Wake.wait_for(lock, m_RetryInterval, [this] { return m_Queued || m_bStop; });
            if (!m_Queued && m_Failed)
            {
                m_Queued = std::move(m_Failed);
                m_Failed = nullptr;
            }
        }
        else
            m_Wake.wait(lock, [this] { return m_Queued || m_Failed || m_bStop; });
        if (!m_Queued)
        {
            if (m_bStop && !m_Failed)
                return;
            continue;
        }
        const ZTWrite write = std::move(m_Queued);
        m_Queued = nullptr;
        m_bWriting = true;
        lock.unlock();
        std::string error;
        const int saved = write(error);
        if (saved != 0)
            ZLOG(6, "simulated console: the scenes were not written (" << saved << "): " << error.c_str());
        lock.lock();
        m_bWriting = false;
        ZTFailed tell;
        if (saved == 0)
            m_bTold = false;
        else
        {
            // Kept for the next try unless a newer state came meanwhile; a last try at the stop
            // that fails again is the end of it (the user was told).
            if (!m_Queued && !m_bStop)
                m_Failed = write;
            if (!m_bTold && m_Tell)
                tell = m_Tell;
            m_bTold = true;
        }
        if (tell)
        {
            lock.unlock();
            tell(error);
            lock.lock();
        }
        m_Idle.notify_all();
        if (m_bStop && !m_Queued)
            return;
    }
}
