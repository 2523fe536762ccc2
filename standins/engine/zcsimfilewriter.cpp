#include "zcsimfilewriter.h"

#include <algorithm>

#include "utils/zlog.h"

unsigned long long ZCSimFileWriter::NewState(const std::string& key)
{
    const unsigned long long generation = ++m_Generations;
    m_Newest[key] = generation;
    return generation;
}

void ZCSimFileWriter::Save(const std::string& key, ZTWrite write)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Queued[key] = ZSPending{std::move(write), NewState(key)};
    m_Failed.erase(key);  // the newer state holds all it held
    StartThread();
    m_Wake.notify_one();
}

int ZCSimFileWriter::WriteNow(const std::string& key, ZTWrite write, std::string& error)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // What waits for this file is older than this state, and a write of it under way ends first:
    // none of them can land over this one, and a failure of one of them is not kept over it.
    const ZSPending pending{std::move(write), NewState(key)};
    m_Queued.erase(key);
    m_Failed.erase(key);
    ++m_CallersWaiting;
    m_Idle.notify_all();  // a test may wait for the caller to wait
    m_Idle.wait(lock, [this, &key] { return m_Writing.count(key) == 0; });
    --m_CallersWaiting;
    m_Writing.insert(key);
    lock.unlock();
    error.clear();
    const int saved = pending.m_Write(error);
    lock.lock();
    Finish(lock, key, pending, saved, error);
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

ZCSimFileWriter::ZTUnwritten ZCSimFileWriter::TryAgainNow(std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (auto& failed : m_Failed)
        m_Queued.emplace(failed.first, std::move(failed.second.m_Pending));
    m_Failed.clear();
    if (!m_Queued.empty())
    {
        StartThread();
        m_Wake.notify_one();
    }
    m_Idle.wait_for(lock, bound, [this] { return m_Queued.empty() && m_Writing.empty(); });
    ZTUnwritten unwritten = FailedWrites();
    for (const auto& queued : m_Queued)
        unwritten.emplace(queued.first, "its write has not ended yet");
    for (const std::string& writing : m_Writing)
        unwritten.emplace(writing, "its write has not ended yet");
    return unwritten;
}

ZCSimFileWriter::ZTUnwritten ZCSimFileWriter::Unwritten()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return FailedWrites();
}

ZCSimFileWriter::ZTUnwritten ZCSimFileWriter::FailedWrites() const
{
    ZTUnwritten unwritten;
    for (const auto& failed : m_Failed)
        unwritten[failed.first] = failed.second.m_Error;
    return unwritten;
}

ZCSimFileWriter::ZTUnwritten ZCSimFileWriter::Stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Thread.joinable())
        {
            m_bStop = true;
            thread = std::move(m_Thread);
            m_Wake.notify_one();
        }
    }
    // The thread ends once the queue is empty and each failed write was tried a last time.
    if (thread.joinable())
        thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bStop = false;
    ZTUnwritten lost;
    lost.swap(m_Lost);
    // What the next run fails to write is told again, whatever this run told.
    m_Told.clear();
    // A save, or a failed write made at once, that came after the thread had ended.
    if (!m_Queued.empty() || !m_Failed.empty())
        StartThread();
    return lost;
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
    const ZTClock::time_point latest = ZTClock::now() + interval;
    for (auto& failed : m_Failed)
        failed.second.m_RetryAt = std::min(failed.second.m_RetryAt, latest);
    m_Wake.notify_one();
}

bool ZCSimFileWriter::WaitForCallers(std::size_t callers, std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, bound, [this, callers] { return m_CallersWaiting >= callers; });
}

void ZCSimFileWriter::StartThread()
{
    // While a stop joins the thread, that thread or the one the stop starts after it writes this.
    if (!m_Thread.joinable() && !m_bStop)
        m_Thread = std::thread([this] { Run(); });
}

void ZCSimFileWriter::Finish(std::unique_lock<std::mutex>& lock, const std::string& key, const ZSPending& write,
                             int saved, const std::string& error)
{
    if (saved != 0)
        ZLOG(6, "simulated console: " << key.c_str() << " was not written (" << saved << "): " << error.c_str());
    // A newer state of the file was handed over meanwhile: it is written (or kept) in this one's place.
    const auto newest = m_Newest.find(key);
    const bool isNewest = newest == m_Newest.end() || newest->second == write.m_Generation;
    ZTFailed tell;
    if (saved == 0)
    {
        m_Told.erase(key);
        if (isNewest)
            m_Lost.erase(key);
    }
    else
    {
        if (isNewest && m_bStop)
            m_Lost[key] = error;  // the stop's last try: given up, and handed back by Stop
        else if (isNewest)
            m_Failed[key] = ZSFailedWrite{write, ZTClock::now() + m_RetryInterval, error};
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

std::map<std::string, ZCSimFileWriter::ZSPending>::iterator ZCSimFileWriter::NextQueued()
{
    auto next = m_Queued.begin();
    while (next != m_Queued.end() && m_Writing.count(next->first) != 0)
        ++next;
    return next;
}

ZCSimFileWriter::ZTClock::time_point ZCSimFileWriter::NextRetry() const
{
    ZTClock::time_point next = ZTClock::time_point::max();
    for (const auto& failed : m_Failed)
        next = std::min(next, failed.second.m_RetryAt);
    return next;
}

void ZCSimFileWriter::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        const auto ready = [this] { return NextQueued() != m_Queued.end(); };
        if (!ready() && !m_bStop)
        {
            if (m_Failed.empty())
                m_Wake.wait(lock, [&] { return ready() || !m_Failed.empty() || m_bStop; });
            else
            {
                // Each failed write has a time of its own: another file's failure never moves it.
                const ZTClock::time_point due = NextRetry();
                m_Wake.wait_until(lock, due, [&] {
                    return ready() || m_bStop || m_Failed.empty() || NextRetry() < due || ZTClock::now() >= due;
                });
            }
        }
        // The failed writes whose time came are tried again, and every one at the stop; a later
        // change of a file has taken the place of its failed write already.
        const ZTClock::time_point now = ZTClock::now();
        for (auto failed = m_Failed.begin(); failed != m_Failed.end();)
        {
            if (m_bStop || failed->second.m_RetryAt <= now)
            {
                m_Queued.emplace(failed->first, std::move(failed->second.m_Pending));
                failed = m_Failed.erase(failed);
            }
            else
                ++failed;
        }
        const auto next = NextQueued();
        if (next == m_Queued.end())
        {
            if (m_Queued.empty())
            {
                if (m_bStop)
                    return;
                continue;  // woken for a failure just kept, or for a retry moved: its time has not come
            }
            // Each queued file is being written at once by a caller: two writes of one file never
            // run side by side, so the queued one waits for that write's end.
            m_Wake.wait(lock, [&] { return ready() || m_Queued.empty(); });
            continue;
        }
        const std::string key = next->first;
        const ZSPending write = std::move(next->second);
        m_Queued.erase(next);
        m_Writing.insert(key);
        lock.unlock();
        std::string error;
        const int saved = write.m_Write(error);
        lock.lock();
        Finish(lock, key, write, saved, error);
    }
}
