// Linked into every GoogleTest program that kq4_add_gtests registers. ctest bounds a process, and a
// process that runs a shard of many cases has the bound of all of them together, which lets one
// case that hangs hold the run for the time of all the others. With KQ4_CASE_TIMEOUT=<seconds> in
// its environment (ctest sets it for each shard) a watch thread holds each case to that bound on its
// own, and so the time before the first case and after the last one too (a suite's set-up, the
// leak check at the end): what is still running when its bound ends is named on standard error and
// the program aborts, so the shard fails at once and says where it stood.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace {

// What the watch thread and the listener share. Never freed, and held by a global so that the leak
// check at the end counts it as reachable: the thread waits on it until the process ends, which a
// case may also do with exit() (an exit test's child process).
struct ZSCaseBoundState
{
    std::chrono::seconds bound{0};
    std::mutex mutex;
    std::condition_variable changed;
    std::string running;  // what the bound is for now
    std::chrono::steady_clock::time_point deadline;
};

ZSCaseBoundState* g_pCaseBoundState = nullptr;

[[noreturn]] void WatchCases(ZSCaseBoundState& state)
{
    std::unique_lock<std::mutex> lock(state.mutex);
    while (std::chrono::steady_clock::now() < state.deadline)
        state.changed.wait_until(lock, state.deadline);
    std::fprintf(stderr, "\n%s ran longer than %lld s, the bound of one case: the run is stopped\n",
                 state.running.c_str(), static_cast<long long>(state.bound.count()));
    std::fflush(stderr);
    std::abort();
}

class ZCCaseBound : public ::testing::EmptyTestEventListener
{
public:
    explicit ZCCaseBound(int seconds) : m_State(*(g_pCaseBoundState = new ZSCaseBoundState))
    {
        m_State.bound = std::chrono::seconds(seconds);
    }

    void OnTestProgramStart(const ::testing::UnitTest&) override
    {
        Arm("the start of the run (before the first case)");
        std::thread([state = &m_State] { WatchCases(*state); }).detach();
    }
    void OnTestStart(const ::testing::TestInfo& info) override
    {
        Arm(std::string(info.test_suite_name()) + "." + info.name());
    }
    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        Arm(std::string("what follows ") + info.test_suite_name() + "." + info.name());
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { Arm("the end of the run (after the last case)"); }

private:
    // A bound from now for what runs next.
    void Arm(std::string what)
    {
        std::lock_guard<std::mutex> lock(m_State.mutex);
        m_State.running = std::move(what);
        m_State.deadline = std::chrono::steady_clock::now() + m_State.bound;
        m_State.changed.notify_one();
    }

    ZSCaseBoundState& m_State;
};

// Before main(): GoogleTest owns the listener from here on. The setting is taken out of the
// environment, so that the processes a case starts (a death test's new run of this program among
// them, which may count its threads) have no watch of their own.
bool InstallCaseBound()
{
    const char* text = std::getenv("KQ4_CASE_TIMEOUT");
    const int seconds = text ? std::atoi(text) : 0;
    unsetenv("KQ4_CASE_TIMEOUT");
    if (seconds > 0)
        ::testing::UnitTest::GetInstance()->listeners().Append(new ZCCaseBound(seconds));
    return true;
}

[[maybe_unused]] const bool g_CaseBoundInstalled = InstallCaseBound();

}  // namespace
