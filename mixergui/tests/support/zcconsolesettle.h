// Settling a GUI test against the simulated console running in its process: the point where the
// console has nothing left to do and the GUI thread has handled all it was given. Shared by every
// fixture that lets the window handle the console's news and then holds the GUI thread.
#pragma once

#include <QCoreApplication>
#include <QTest>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "simconsoleapi.h"
#include "simsurfacedriver.h"

// Whether the console has nothing to do now: no surface event waits in the command queue or runs,
// nothing waits to be delivered or is being delivered, and its writers are idle. The queue is
// looked at first, as a surface event it runs hands its answers to the notifier before it counts
// as done.
inline bool SimConsoleIsIdle(ZCSimTestApi& api)
{
    return SimSurfaceDriver_WaitQueueIdle(std::chrono::milliseconds(0)) && api.Flush(std::chrono::milliseconds(0));
}

// True once the console is idle both before and after the GUI thread handled what it was given,
// with nothing delivered in between; after the bound, a failure that says what kept it busy at the
// last look. What the GUI thread handles may give
// the console work that ends in a question to the GUI thread (a shown view's "change finished"
// waits for the window to finish the change): left queued, a test that then holds the GUI thread
// (a Flush with a bound, a wait for the console's answer) waits for the question, and the question
// for the GUI thread, until one of the bounds ends. The GUI thread keeps serving while it waits.
// `serve` is how the GUI thread handles what was delivered; by default its posted events twice,
// as one handling may post what another runs.
inline ::testing::AssertionResult SettleConsoleAndGUI(ZCSimTestApi& api, const std::function<void()>& serve = {},
                                                      int boundMs = 5000)
{
    std::string busy;
    const auto idle = [&api, &busy] {
        if (!SimSurfaceDriver_WaitQueueIdle(std::chrono::milliseconds(0)))
            busy = "a surface event waited in the command queue or ran";
        else if (!api.Flush(std::chrono::milliseconds(0)))
            busy = std::to_string(api.Notifications().m_Pending) +
                   " notifications waited, or one was being delivered, or a file was being written (" +
                   std::to_string(api.StateWrites()) + " writes of the current state had landed)";
        else
            return true;
        return false;
    };
    const bool settled = QTest::qWaitFor(
        [&] {
            if (!idle())
                return false;
            const std::size_t delivered = api.Notifications().m_Delivered;
            if (serve)
                serve();
            else
            {
                QCoreApplication::processEvents();
                QCoreApplication::processEvents();
            }
            if (!idle())
                return false;
            const std::size_t more = api.Notifications().m_Delivered - delivered;
            busy = std::to_string(more) + " notifications were delivered while the GUI thread handled what it had";
            return more == 0;
        },
        boundMs);
    if (settled)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the console and the GUI did not settle within " << boundMs
                                         << " ms; at the last look " << busy;
}
