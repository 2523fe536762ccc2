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
    m_Unwritten.erase(key);  // the newer state holds all it held
    m_Soon.erase(key);       // and every change marked before it was handed over
    StartThread();
    m_Wake.notify_one();
}

void ZCSimFileWriter::SaveSoon(const std::string& key, std::function<void()> capture)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const bool marked = m_Soon.count(key) != 0;
    m_Soon[key] = std::move(capture);
    if (marked)
        return;  // the thread knows of the file already: a fader's moves cost no wake-up each
    StartThread();
    m_Wake.notify_one();
}

int ZCSimFileWriter::WriteNow(const std::string& key, ZTWrite write, std::string& error)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // What waits for this file is older than this state, and a write of it under way ends first:
    // none of them can land over this one, and if one of them does not land it is not kept over it.
    const ZSPending pending{std::move(write), NewState(key)};
    m_Queued.erase(key);
    m_Unwritten.erase(key);
    ++m_CallersWaiting;
    m_Idle.notify_all();  // a test may wait for the caller to wait
    m_Idle.wait(lock, [this, &key] { return m_Writing.count(key) == 0; });
    --m_CallersWaiting;
    m_Writing.insert(key);
    lock.unlock();
    error.clear();
    const int errorCode = pending.m_Write(error);
    lock.lock();
    Finish(lock, key, pending, errorCode, error);
    if (m_Unwritten.count(key) != 0)
    {
        StartThread();
        m_Wake.notify_one();
    }
    return errorCode;
}

bool ZCSimFileWriter::WaitIdle(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, timeout, [this] { return m_Queued.empty() && m_Writing.empty(); });
}

bool ZCSimFileWriter::WaitLanded(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, timeout,
                           [this] { return m_Queued.empty() && m_Writing.empty() && m_Unwritten.empty(); });
}

ZCSimFileWriter::ZTUnwritten ZCSimFileWriter::TryAgainNow()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (auto& unwritten : m_Unwritten)
        m_Queued.emplace(unwritten.first, std::move(unwritten.second.m_Pending));
    m_Unwritten.clear();
    if (!m_Queued.empty())
    {
        StartThread();
        m_Wake.notify_one();
    }
    m_Idle.wait_for(lock, m_TryAgainBound, [this] { return m_Queued.empty() && m_Writing.empty(); });
    ZTUnwritten unwritten = UnwrittenFiles();
    for (const auto& queued : m_Queued)
        unwritten.emplace(queued.first, "its write has not ended yet");
    for (const std::string& writing : m_Writing)
        unwritten.emplace(writing, "its write has not ended yet");
    return unwritten;
}

ZCSimFileWriter::ZTUnwritten ZCSimFileWriter::Unwritten()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return UnwrittenFiles();
}

ZCSimFileWriter::ZTUnwritten ZCSimFileWriter::UnwrittenFiles() const
{
    ZTUnwritten unwritten;
    for (const auto& file : m_Unwritten)
        unwritten[file.first] = file.second.m_Error;
    return unwritten;
}

ZCSimFileWriter::ZTUnwritten ZCSimFileWriter::Stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Soon.clear();
        if (m_Thread.joinable())
        {
            m_bStop = true;
            thread = std::move(m_Thread);
            m_Wake.notify_one();
        }
    }
    // The thread ends once the queue is empty and each unwritten file was tried a last time.
    if (thread.joinable())
        thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bStop = false;
    ZTUnwritten unwritten;
    unwritten.swap(m_UnwrittenAtStop);
    // What the next run leaves unwritten is told again, whatever this run told.
    m_ToldUnwritten.clear();
    // A save, or an unwritten write made at once, that came after the thread had ended.
    if (!m_Queued.empty() || !m_Unwritten.empty() || !m_Soon.empty())
        StartThread();
    return unwritten;
}

void ZCSimFileWriter::SetTellUnwritten(ZTTellUnwritten tell)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Tell = std::move(tell);
}

void ZCSimFileWriter::SetRetryInterval(std::chrono::milliseconds interval)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_RetryInterval = interval;
    const ZTClock::time_point latest = ZTClock::now() + interval;
    for (auto& unwritten : m_Unwritten)
        unwritten.second.m_RetryAt = std::min(unwritten.second.m_RetryAt, latest);
    m_Wake.notify_one();
}

void ZCSimFileWriter::SetSoonInterval(std::chrono::milliseconds interval)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_SoonInterval = interval;
    m_Wake.notify_one();
}

std::size_t ZCSimFileWriter::Landed(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const auto landed = m_Landed.find(key);
    return landed == m_Landed.end() ? 0 : landed->second;
}

bool ZCSimFileWriter::WaitLandedCount(const std::string& key, std::size_t count, std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, bound, [&] {
        const auto landed = m_Landed.find(key);
        return landed != m_Landed.end() && landed->second >= count;
    });
}

bool ZCSimFileWriter::WaitForCallers(std::size_t callers, std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, bound, [this, callers] { return m_CallersWaiting >= callers; });
}

bool ZCSimFileWriter::WaitForThreadBehindCaller(std::chrono::milliseconds bound)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, bound, [this] { return m_bThreadBehindCaller; });
}

void ZCSimFileWriter::StartThread()
{
    // While a stop joins the thread, that thread or the one the stop starts after it writes this.
    if (!m_Thread.joinable() && !m_bStop)
        m_Thread = std::thread([this] { Run(); });
}

void ZCSimFileWriter::Finish(std::unique_lock<std::mutex>& lock, const std::string& key, const ZSPending& write,
                             int errorCode, const std::string& error)
{
    if (errorCode != 0)
        ZLOG(6, "simulated console: " << key.c_str() << " was not written (" << errorCode << "): " << error.c_str());
    // A newer state of the file was handed over meanwhile: it is written (or kept) in this one's place.
    const auto newest = m_Newest.find(key);
    const bool isNewest = newest == m_Newest.end() || newest->second == write.m_Generation;
    ZTTellUnwritten tell;
    if (errorCode == 0)
    {
        ++m_Landed[key];
        m_ToldUnwritten.erase(key);
        if (isNewest)
            m_UnwrittenAtStop.erase(key);
    }
    else
    {
        if (isNewest && m_bStop)
            m_UnwrittenAtStop[key] = error;  // the stop's last try: handed back by Stop
        else if (isNewest)
            m_Unwritten[key] = ZSUnwrittenFile{write, ZTClock::now() + m_RetryInterval, error};
        if (m_ToldUnwritten.insert(key).second)
            tell = m_Tell;
    }
    if (tell)
    {
        lock.unlock();
        tell(key, error);
        lock.lock();
    }
    // Ended only once told, so a caller that waited finds the notice given.
    m_LastEnded[key] = ZTClock::now();
    m_Writing.erase(m_Writing.find(key));
    m_Idle.notify_all();
    m_Wake.notify_one();  // a queued write of this file, or a marked change of it, may start now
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
    for (const auto& unwritten : m_Unwritten)
        next = std::min(next, unwritten.second.m_RetryAt);
    return next;
}

ZCSimFileWriter::ZTClock::time_point ZCSimFileWriter::NextSoon() const
{
    ZTClock::time_point next = ZTClock::time_point::max();
    for (const auto& marked : m_Soon)
    {
        // The write queued or under way ends first: the copy is measured from its end.
        if (m_Queued.count(marked.first) != 0 || m_Writing.count(marked.first) != 0)
            continue;
        const auto ended = m_LastEnded.find(marked.first);
        if (ended == m_LastEnded.end())
            return ZTClock::time_point::min();
        next = std::min(next, ended->second + m_SoonInterval);
    }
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
            // Each unwritten file and each marked change has a time of its own: another file's
            // never moves it.
            const ZTClock::time_point due = std::min(NextRetry(), NextSoon());
            // Whatever is queued waits for a caller's write of its file: that write's end wakes this.
            m_bThreadBehindCaller = !m_Queued.empty();
            if (m_bThreadBehindCaller)
                m_Idle.notify_all();  // a test may wait for the thread to wait
            if (due == ZTClock::time_point::max())
                m_Wake.wait(lock, [&] { return ready() || m_bStop || NextRetry() != due || NextSoon() != due; });
            else
                m_Wake.wait_until(lock, due, [&] {
                    return ready() || m_bStop || std::min(NextRetry(), NextSoon()) != due || ZTClock::now() >= due;
                });
            m_bThreadBehindCaller = false;
        }
        const ZTClock::time_point now = ZTClock::now();
        if (m_bStop)
            m_Soon.clear();  // the stop's caller has handed the last state over
        // A marked change whose time came is copied now, with no lock of the writer held: the copy
        // takes the console's lock, whose holders hand states over to this writer.
        for (auto marked = m_Soon.begin(); marked != m_Soon.end(); ++marked)
        {
            if (m_Queued.count(marked->first) != 0 || m_Writing.count(marked->first) != 0)
                continue;
            const auto ended = m_LastEnded.find(marked->first);
            if (ended != m_LastEnded.end() && ended->second + m_SoonInterval > now)
                continue;
            const std::function<void()> capture = std::move(marked->second);
            m_Soon.erase(marked);
            lock.unlock();
            capture();
            lock.lock();
            break;  // the marks may have changed meanwhile: looked at again from the loop's top
        }
        // The unwritten files whose time came are tried again, and every one at the stop; a later
        // change of a file has taken the place of its unwritten write already.
        for (auto unwritten = m_Unwritten.begin(); unwritten != m_Unwritten.end();)
        {
            if (m_bStop || unwritten->second.m_RetryAt <= now)
            {
                m_Queued.emplace(unwritten->first, std::move(unwritten->second.m_Pending));
                unwritten = m_Unwritten.erase(unwritten);
            }
            else
                ++unwritten;
        }
        const auto next = NextQueued();
        if (next == m_Queued.end())
        {
            if (m_Queued.empty())
            {
                if (m_bStop)
                    return;
                continue;  // woken for a file just left unwritten, or a time moved: its time has not come
            }
            // Each queued file is being written at once by a caller: two writes of one file never
            // run side by side, so the queued one waits for that write's end.
            m_bThreadBehindCaller = true;
            m_Idle.notify_all();  // a test may wait for the thread to wait
            m_Wake.wait(lock, [&] { return ready() || m_Queued.empty(); });
            m_bThreadBehindCaller = false;
            continue;
        }
        const std::string key = next->first;
        const ZSPending write = std::move(next->second);
        m_Queued.erase(next);
        m_Writing.insert(key);
        lock.unlock();
        std::string error;
        const int errorCode = write.m_Write(error);
        lock.lock();
        Finish(lock, key, write, errorCode, error);
    }
}
