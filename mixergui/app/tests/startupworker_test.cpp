// The start-up worker is kept off the processor of the thread that made it, so that it does not wait
// for its maker's time slice; it may still use every other processor the process has.
#include <gtest/gtest.h>

#include <sched.h>

#include "zcstartupworker.h"

TEST(StartupWorker, RunsOnEveryProcessorOfTheProcessButOne)
{
    cpu_set_t process;
    CPU_ZERO(&process);
    ASSERT_EQ(sched_getaffinity(0, sizeof process, &process), 0);

    cpu_set_t worker;
    CPU_ZERO(&worker);
    int result = -1;
    {
        ZCStartupWorker startupWorker;
        ASSERT_TRUE(ZCStartupWorker::Post([&] { result = sched_getaffinity(0, sizeof worker, &worker); }));
        ZCStartupWorker::Finish();
    }
    ASSERT_EQ(result, 0);
    cpu_set_t outside;
    CPU_ZERO(&outside);
    CPU_XOR(&outside, &worker, &process);
    CPU_AND(&outside, &outside, &worker);
    EXPECT_EQ(CPU_COUNT(&outside), 0) << "the worker may use only the process's processors";
    const int processors = CPU_COUNT(&process);
    EXPECT_EQ(CPU_COUNT(&worker), processors > 1 ? processors - 1 : processors);
}
