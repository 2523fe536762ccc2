// The notification thread of the simulated console.
#include "zcsimnotifier.h"

#include "simsurfacedriver.h"

// Queues calls for the registered client and plays them one at a time on a worker thread. Single
// deliveries and counted runs both become entries that pass through Push, which admits them only
// between Start and Stop; Run then takes them from the front and calls the client with m_Mutex
// released. That mutex guards the queue, the flags and the counters, while m_Wake rouses the
// worker and m_Idle tells Flush that nothing is queued or under way.
void ZCSimNotifier::Start()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Thread.joinable())
        return;
    m_bStop = false;
    // The new thread blocks on m_Mutex until this method returns, so m_ThreadId is set before the
    // first delivery.
    m_Thread = std::thread([this] { Run(); });
    m_ThreadId = m_Thread.get_id();
}

void ZCSimNotifier::Stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStop = true;
        // The handle is moved out under the lock but joined outside it: Run needs the mutex to see
        // m_bStop and leave.
        thread.swap(m_Thread);
    }
    m_Wake.notify_all();
    if (thread.joinable())
        thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A run counts only what it had not handed out: 10 deliveries with 4 taken add 6.
    for (const ZSEntry& entry : m_Queue)
        m_Dropped += entry.m_pEach ? entry.m_Count - entry.m_Next : 1;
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
    ZSEntry entry;
    entry.m_Delivery = std::move(delivery);
    Push(std::move(entry));
}

void ZCSimNotifier::EnqueueEach(std::size_t count, ZTEach each)
{
    if (count == 0)
        return;
    ZSEntry entry;
    entry.m_pEach = std::make_shared<const ZTEach>(std::move(each));
    entry.m_Count = count;
    Push(std::move(entry));
}

void ZCSimNotifier::Push(ZSEntry entry)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_bStop || !m_Thread.joinable())
        {
            m_Dropped += entry.m_pEach ? entry.m_Count : 1;
            return;
        }
        m_Queue.push_back(std::move(entry));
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
        // A run stays at the front until its last delivery: what is enqueued meanwhile comes after it.
        ZSEntry& front = m_Queue.front();
        ZTDelivery delivery;
        std::shared_ptr<const ZTEach> each;
        std::size_t index = 0;
        if (front.m_pEach)
        {
            // With a count of 3 this hands out 0, 1 and 2, and the third take removes the entry,
            // so front must not be used after that.
            index = front.m_Next++;
            each = front.m_pEach;
            if (front.m_Next == front.m_Count)
                m_Queue.pop_front();
        }
        else
        {
            delivery = std::move(front.m_Delivery);
            m_Queue.pop_front();
        }
        // Set before the lock is released, otherwise Flush could take an emptied queue for idle
        // while the call still runs.
        m_bDelivering = true;
        lock.unlock();
        // The client is read at each delivery: once the program clears it, deliveries stop.
        ZCTx_App_Interface* client = SimSurfaceDriver_GetNotificationClient();
        if (client != nullptr)
        {
            if (each)
                (*each)(client, index);
            else
                delivery(client);
        }
        // Captured state is destroyed without the lock and before m_bDelivering clears, so its
        // destructors may use the notifier.
        delivery = nullptr;
        each = nullptr;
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

// False means the timeout passed first, which is also the outcome when a delivery itself calls
// this, since its own call keeps m_bDelivering set.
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
    // The call under way counts too: a run of 5 during its second call gives 1 + 3 = 4.
    s.m_Pending = m_bDelivering ? 1 : 0;
    for (const ZSEntry& entry : m_Queue)
        s.m_Pending += entry.m_pEach ? entry.m_Count - entry.m_Next : 1;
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
