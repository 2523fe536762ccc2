// Calls handed to the GUI thread through the queue of our own: they run there, in order, after the
// caller returned to the event loop; a burst takes one wake-up; an object destroyed first drops
// them. The suite runs under the thread checker too, where a hand-over it cannot see fails.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "zcqueuedcalls.h"

namespace {
void RunPosted()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}
}  // namespace

TEST(QueuedCalls, CallsFromAnotherThreadRunOnTheObjectsThreadInOrder)
{
    ZCQueuedCalls calls;
    std::vector<int> order;  // written on the GUI thread only
    std::vector<int> payload(1000, 7);
    std::atomic<bool> onGuiThread{true};
    QThread* gui = QThread::currentThread();

    std::thread poster([&] {
        for (int i = 0; i < 50; ++i)
            calls.Post([&, i, copy = payload] {
                if (QThread::currentThread() != gui)
                    onGuiThread = false;
                order.push_back(i + copy[i]);
            });
    });
    poster.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the GUI thread returns to its event loop";
    EXPECT_EQ(calls.Pending(), 50u);

    RunPosted();
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[i], i + 7);
    EXPECT_TRUE(onGuiThread);
    EXPECT_EQ(calls.Pending(), 0u);
}

TEST(QueuedCalls, ACallQueuedByACallRunsOnTheNextWakeUp)
{
    ZCQueuedCalls calls;
    std::vector<int> order;
    calls.Post([&] {
        order.push_back(1);
        calls.Post([&] { order.push_back(3); });
    });
    calls.Post([&] { order.push_back(2); });
    RunPosted();
    RunPosted();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(calls.Pending(), 0u);
}

TEST(QueuedCalls, CallsOfADestroyedObjectNeverRun)
{
    int ran = 0;
    {
        ZCQueuedCalls calls;
        calls.Post([&] { ++ran; });
    }
    RunPosted();
    EXPECT_EQ(ran, 0);

    // A call that destroys its queue's owner: the calls after it are dropped.
    auto owned = std::make_unique<ZCQueuedCalls>();
    owned->Post([&] { owned.reset(); });
    owned->Post([&] { ++ran; });
    RunPosted();
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(ran, 0);
}
