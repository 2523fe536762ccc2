// The notification thread of the simulated console.
#include "zcsimnotifier.h"

#include "simsurfacedriver.h"

void ZCSimNotifier::Start()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Thread.joinable())
        return;
    m_bStop = false;
    m_Thread = std::thread([this] { Run(); });
    m_ThreadId = m_Thread.get_id();
}

void ZCSimNotifier::Stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStop = true;
        thread.swap(m_Thread);
    }
    m_Wake.notify_all();
    if (thread.joinable())
        thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Dropped += m_Queue.size();
    m_Queue.clear();
    m_Idle.notify_all();
}

bool ZCSimNotifier::IsRunning()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Thread.joinable();
}

void ZCSimNotifier::Enqueue(ZTDelivery delivery)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_bStop || !m_Thread.joinable())
        {
            ++m_Dropped;
            return;
        }
        m_Queue.push_back(std::move(delivery));
    }
    m_Wake.notify_one();
}

void ZCSimNotifier::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_bStop || !m_Queue.empty(); });
        if (m_bStop)
            return;
        ZTDelivery delivery = std::move(m_Queue.front());
        m_Queue.pop_front();
        m_bDelivering = true;
        lock.unlock();
        // The client is read at each delivery: once the program clears it, deliveries stop.
        ZCTx_App_Interface* client = SimSurfaceDriver_GetNotificationClient();
        if (client != nullptr)
            delivery(client);
        delivery = nullptr;
        lock.lock();
        m_bDelivering = false;
        if (client != nullptr)
            ++m_Delivered;
        else
            ++m_Dropped;
        if (m_Queue.empty())
            m_Idle.notify_all();
    }
}

bool ZCSimNotifier::Flush(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Idle.wait_for(lock, timeout, [this] { return m_Queue.empty() && !m_bDelivering; });
}

ZSSimNotificationStats ZCSimNotifier::Stats()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ZSSimNotificationStats s;
    s.m_Delivered = m_Delivered;
    s.m_Dropped = m_Dropped;
    s.m_Pending = m_Queue.size() + (m_bDelivering ? 1 : 0);
    return s;
}

std::thread::id ZCSimNotifier::ThreadId()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ThreadId;
}

void ZCSimNotifier::ResetStats()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Delivered = 0;
    m_Dropped = 0;
}
