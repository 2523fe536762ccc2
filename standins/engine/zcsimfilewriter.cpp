#include "zcsimfilewriter.h"

#include "utils/zlog.h"

void ZCSimFileWriter::Save(const std::string& key, ZTWrite write)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Queued[key] = std::move(write);
    m_Failed.erase(key);  // the newer state holds all it held
    StartThread();
    m_Wake.notify_one();
}

int ZCSimFileWriter::WriteNow(const std::string& key, ZTWrite write, std::string& error)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // What waits for this file is older than this state, and a write of it under way ends first:
    // none of them can land over this one.
    m_Queued.erase(key);
    m_Failed.erase(key);
    m_Idle.wait(lock, [this, &key] { return m_Writing.count(key) == 0; });
    m_Writing.insert(key);
    lock.unlock();
    error.clear();
    const int saved = write(error);
    lock.lock();
    Finish(lock, key, write, saved, error);
    if (m_Failed.count(key) != 0)
    {
        StartThread();
        m_Wake.notify_one();
    }
    return saved;
}

bool ZCSimFileWriter::WaitIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, timeout, [this] { return m_Queued.empty() && m_Writing.empty(); });
}

bool ZCSimFileWriter::WaitLanded(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, timeout, [this] { return m_Queued.empty() && m_Writing.empty() && m_Failed.empty(); });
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
    // The thread ends once the queue is empty and each failed write was tried a last time.
    thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bStop = false;
    // A save, or a failed write made at once, that came after the thread had ended.
    if (!m_Queued.empty() || !m_Failed.empty())
        StartThread();
}

void ZCSimFileWriter::SetFailed(ZTFailed failed)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Tell = std::move(failed);
}

void ZCSimFileWriter::SetRetryInterval(std::chrono::milliseconds interval)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_RetryInterval = interval;
    m_RetryAt = std::min(m_RetryAt, std::chrono::steady_clock::now() + interval);
    m_Wake.notify_one();
}

void ZCSimFileWriter::StartThread()
{
    // While a stop joins the thread, that thread or the one the stop starts after it writes this.
    if (!m_Thread.joinable() && !m_bStop)
        m_Thread = std::thread([this] { Run(); });
}

void ZCSimFileWriter::Finish(std::unique_lock<std::mutex>& lock, const std::string& key, const ZTWrite& write,
                             int saved, const std::string& error)
{
    if (saved != 0)
        ZLOG(6, "simulated console: " << key.c_str() << " was not written (" << saved << "): " << error.c_str());
    ZTFailed tell;
    if (saved == 0)
        m_Told.erase(key);
    else
    {
        // Kept for the next try unless a newer state came meanwhile; a last try at the stop that
        // fails again is the end of it (the user was told).
        if (m_Queued.count(key) == 0 && !m_bStop)
        {
            m_Failed[key] = write;
            m_RetryAt = std::chrono::steady_clock::now() + m_RetryInterval;
        }
        if (m_Told.insert(key).second)
            tell = m_Tell;
    }
    if (tell)
    {
        lock.unlock();
        tell(key, error);
        lock.lock();
    }
    // Ended only once told, so a caller that waited finds the notice given.
    m_Writing.erase(m_Writing.find(key));
    m_Idle.notify_all();
    m_Wake.notify_one();  // a queued write of this file may start now
}

std::map<std::string, ZCSimFileWriter::ZTWrite>::iterator ZCSimFileWriter::NextQueued()
{
    auto next = m_Queued.begin();
    while (next != m_Queued.end() && m_Writing.count(next->first) != 0)
        ++next;
    return next;
}

void ZCSimFileWriter::Run()
{
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        const auto ready = [this] { return NextQueued() != m_Queued.end(); };
        if (!ready() && !m_bStop)
        {
            if (m_Failed.empty())
                m_Wake.wait(lock, [&] { return ready() || !m_Failed.empty() || m_bStop; });
            else
                m_Wake.wait_until(lock, m_RetryAt,
                                  [&] { return ready() || m_bStop || m_Failed.empty() || Clock::now() >= m_RetryAt; });
        }
        // The failed writes are tried again once their time came, and at the stop; a later change of
        // a file has taken the place of its failed write already.
        if (m_bStop || (!m_Failed.empty() && Clock::now() >= m_RetryAt))
        {
            for (auto& failed : m_Failed)
                m_Queued.emplace(failed.first, std::move(failed.second));
            m_Failed.clear();
        }
        const auto next = NextQueued();
        if (next == m_Queued.end())
        {
            if (m_Queued.empty())
            {
                if (m_bStop)
                    return;
                continue;  // woken for a failure just kept, or for a retry moved later: its time has not come
            }
            // Each queued file is being written at once by a caller: two writes of one file never
            // run side by side, so the queued one waits for that write's end.
            m_Wake.wait(lock, [&] { return ready() || m_Queued.empty(); });
            continue;
        }
        const std::string key = next->first;
        const ZTWrite write = std::move(next->second);
        m_Queued.erase(next);
        m_Writing.insert(key);
        lock.unlock();
        std::string error;
        const int saved = write(error);
        lock.lock();
        Finish(lock, key, write, saved, error);
    }
}
