// The phase stopwatch: the exact lines of a start-up, durations in whole milliseconds.
#include <gtest/gtest.h>

#include <sstream>

#include "zcststopwatch.h"

namespace {

TEST(StopWatch, PrintsPhasesLapsAndTotalInWholeMilliseconds)
{
    // The fake clock counts microseconds and starts away from zero, so a reading printed without
    // subtracting the start would show.
    uint64_t now = 1000000;
    std::ostringstream out;
    {
        ZCStStopWatch watch(out, "ZCMixerApp::Initialize", "Beginning", [&now] { return now; });
        now += 12999;  // 12.999 ms rounds down
        watch.StartPhase("Core Init");
        now += 2000;
        watch.StartPhase("After Core Init");
        now += 500;
        // 500 microseconds into the phase is under one millisecond, hence 0.
        EXPECT_EQ(watch.Lap(), 0u);
        now += 4000;
        // Only the two StartPhase calls count, not the opening "Beginning".
        EXPECT_EQ(watch.GetPhaseCount(), 2);
    }
    // The last two lines appear when the watch leaves its block. The total comes from the
    // unrounded time: 12999 + 2000 + 4500 = 19499 gives 19, while the printed phases add up to 18.
    EXPECT_EQ(out.str(), "ZCMixerApp::Initialize: Started Phase: Beginning\n"
                         "ZCMixerApp::Initialize: Phase: Beginning took : 12\n"
                         "ZCMixerApp::Initialize: Started Phase: Core Init\n"
                         "ZCMixerApp::Initialize: Phase: Core Init took : 2\n"
                         "ZCMixerApp::Initialize: Started Phase: After Core Init\n"
                         "ZCMixerApp::Initialize: Phase: After Core Init took : 4\n"
                         "ZCMixerApp::Initialize: Total Time taken : 19\n");
}

TEST(StopWatch, WithoutPhasesPrintsOnlyStartAndTotal)
{
    uint64_t now = 0;
    std::ostringstream out;
    {
        ZCStStopWatch watch(out, "Owner", "Beginning", [&now] { return now; });
        now = 3500;
    }
    // Without a StartPhase call, "Beginning" gets no "took" line; 3500 microseconds round down to
    // 3.
    EXPECT_EQ(out.str(), "Owner: Started Phase: Beginning\nOwner: Total Time taken : 3\n");
}

}  // namespace
