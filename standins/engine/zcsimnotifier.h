// The console's notification thread: every call into the program comes from it, one delivery at a
// time, in enqueue order, with no engine lock held. A delivery builds its payload, hands it to
// the registered client and destroys it when the call returns. A run of many deliveries (a recall's
// controls) takes one entry of the queue and is delivered one by one like single entries.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "simconsoleapi.h"

class ZCSimNotifier
{
public:
    // Runs with the client (never null); builds, delivers and destroys its payload.
    using ZTDelivery = std::function<void(ZCTx_App_Interface* client)>;

    ~ZCSimNotifier() { Stop(); }

    void Start();
    // Stops and joins; undelivered entries are discarded (their payloads were never built).
    void Stop();
    bool IsRunning();

    void Enqueue(ZTDelivery delivery);
    // `count` deliveries as one entry: each(client, i) for i from 0, each with the client read again
    // and counted alone; a stop leaves the rest undelivered.
    using ZTEach = std::function<void(ZCTx_App_Interface* client, std::size_t index)>;
    void EnqueueEach(std::size_t count, ZTEach each);
    bool Flush(std::chrono::milliseconds timeout);

    ZSSimNotificationStats Stats();
    std::thread::id ThreadId();
    void ResetStats();

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    struct ZSEntry
    {
        ZTDelivery m_Delivery;                  // a single delivery, or
        std::shared_ptr<const ZTEach> m_pEach;  // a run of m_Count, of which m_Next is delivered next
        std::size_t m_Count = 0;
        std::size_t m_Next = 0;
    };
    void Push(ZSEntry entry);

    std::deque<ZSEntry> m_Queue;
    bool m_bStop = false;
    bool m_bDelivering = false;
    std::size_t m_Delivered = 0;
    std::size_t m_Dropped = 0;
    std::thread m_Thread;
    std::thread::id m_ThreadId;
};
