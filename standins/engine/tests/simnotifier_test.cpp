// The console's notification thread with a run of deliveries among single ones: each delivered in
// enqueue order and counted alone, with the client read again for each, so a client cleared during a
// run stops it there.
#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "zcnullappclient.h"
#include "zcrx_app.h"
#include "zcsimnotifier.h"

namespace {

constexpr std::chrono::seconds kNotifierWait(10);

TEST(SimNotifier, ARunIsDeliveredOneByOneInItsPlaceAndEndsWhereTheClientIsCleared)
{
    ZCNullAppClient client;
    std::mutex mutex;
    std::vector<std::string> seen;
    const auto note = [&](const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        seen.push_back(what);
    };
    for (const bool clearDuringTheRun : {false, true})
    {
        SCOPED_TRACE(clearDuringTheRun ? "the client cleared during the run" : "the client kept");
        seen.clear();
        ZCRx_App::SetNotificationClient(&client);
        ZCSimNotifier notifier;
        notifier.Start();
        notifier.Enqueue([&](ZCTx_App_Interface*) { note("before"); });
        notifier.EnqueueEach(3, [&](ZCTx_App_Interface*, std::size_t i) {
            note("run " + std::to_string(i));
            if (clearDuringTheRun && i == 1)
                ZCRx_App::SetNotificationClient(nullptr);
        });
        notifier.EnqueueEach(0, [&](ZCTx_App_Interface*, std::size_t) { note("an empty run"); });
        notifier.Enqueue([&](ZCTx_App_Interface*) { note("after"); });
        ASSERT_TRUE(notifier.Flush(kNotifierWait));
        const ZSSimNotificationStats stats = notifier.Stats();
        if (clearDuringTheRun)
        {
            EXPECT_EQ(seen, (std::vector<std::string>{"before", "run 0", "run 1"}));
            EXPECT_EQ(stats.m_Delivered, 3u);
            EXPECT_EQ(stats.m_Dropped, 2u);
        }
        else
        {
            EXPECT_EQ(seen, (std::vector<std::string>{"before", "run 0", "run 1", "run 2", "after"}));
            EXPECT_EQ(stats.m_Delivered, 5u);
            EXPECT_EQ(stats.m_Dropped, 0u);
        }
        EXPECT_EQ(stats.m_Pending, 0u);
        notifier.Stop();
        ZCRx_App::SetNotificationClient(nullptr);
    }
}

// A stop leaves what waits undelivered, each of a run's deliveries counted dropped.
TEST(SimNotifier, AStopDropsWhatWaitsOfARunOneByOne)
{
    ZCNullAppClient client;
    ZCRx_App::SetNotificationClient(&client);
    ZCSimNotifier notifier;
    notifier.Start();
    std::mutex gate;
    std::unique_lock<std::mutex> held(gate);
    std::promise<void> entered;
    // The first delivery waits at the gate, so the run waits behind it while the notifier stops.
    notifier.Enqueue([&](ZCTx_App_Interface*) {
        entered.set_value();
        std::lock_guard<std::mutex> wait(gate);
    });
    int delivered = 0;
    notifier.EnqueueEach(4, [&](ZCTx_App_Interface*, std::size_t) { ++delivered; });
    const bool started = entered.get_future().wait_for(kNotifierWait) == std::future_status::ready;
    EXPECT_EQ(notifier.Stats().m_Pending, 5u);
    std::thread stopper([&notifier] { notifier.Stop(); });
    // The stop is asked before the gate opens: the first delivery ends, and nothing after it runs.
    const auto bound = std::chrono::steady_clock::now() + kNotifierWait;
    while (notifier.IsRunning() && std::chrono::steady_clock::now() < bound)
        std::this_thread::yield();
    const bool stopping = !notifier.IsRunning();
    held.unlock();
    stopper.join();
    ASSERT_TRUE(started);
    ASSERT_TRUE(stopping);
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(notifier.Stats().m_Delivered, 1u);
    EXPECT_EQ(notifier.Stats().m_Dropped, 4u);
    EXPECT_EQ(notifier.Stats().m_Pending, 0u);
    // A run enqueued on a stopped notifier is dropped whole.
    notifier.EnqueueEach(3, [&](ZCTx_App_Interface*, std::size_t) { ++delivered; });
    EXPECT_EQ(notifier.Stats().m_Dropped, 7u);
    EXPECT_EQ(delivered, 0);
    ZCRx_App::SetNotificationClient(nullptr);
}

}  // namespace
