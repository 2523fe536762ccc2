// A save of a large session (30,720 controls, about 1.3 MB on disk) through the engine link, and
// what the program's window waits for meanwhile. The window reads the console all the time (the
// top bar's meters, the pages' parameters), so the longest single read of the console while a save
// runs is how long a save can hold the window. The save's own time is the limit: a console that
// held its lock for the whole save would make a read wait that long.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "benchconsole.h"
#include "ratioreporter.h"
#include "zcrx_app.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixerparam.h"

namespace {

constexpr int kControls = 30720;

ZCRx_App* g_pRx = nullptr;

int Save()
{
    tqMixerNS::ZSMixerCommand command(tqMixerNS::eMixerCommandType_SaveSession);
    const int sent = g_pRx->SendMixerCommand(&command);
    return sent != 0 ? sent : command.m_Result;
}

// One read of the kind the window makes many times a second.
void ReadOnce()
{
    tqMixerNS::ZSMixerParam dirty(tqMixerNS::eMixerParamType_SessionDirty);
    g_pRx->GetMixerParam(&dirty);
    benchmark::DoNotOptimize(dirty.m_Value);
}

void BM_SaveLargeSession(benchmark::State& state)
{
    for (auto _ : state)
    {
        if (Save() != 0)
        {
            state.SkipWithError("the save failed");
            return;
        }
    }
}
// A save takes about a second: each case makes the same few, whatever the time they add up to.
constexpr int kSaves = 4;

BENCHMARK(BM_SaveLargeSession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kSaves);

// Each iteration is one save on a thread of its own while this thread reads the console without
// pause; the iteration's time is the longest of those reads (so the run's time says nothing of how
// long it ran).
void BM_LongestReadDuringASave(benchmark::State& state)
{
    long long reads = 0;
    for (auto _ : state)
    {
        std::atomic<bool> done{false};
        int saved = 0;
        std::thread saving([&] {
            saved = Save();
            done = true;
        });
        std::chrono::steady_clock::duration longest{};
        while (!done)
        {
            const auto start = std::chrono::steady_clock::now();
            ReadOnce();
            longest = std::max(longest, std::chrono::steady_clock::now() - start);
            ++reads;
        }
        saving.join();
        if (saved != 0)
        {
            state.SkipWithError("the save failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(longest).count());
    }
    state.counters["reads"] = static_cast<double>(reads) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LongestReadDuringASave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kSaves);

// A session of kControls controls with names, written where the home is, loaded and saved once so
// that every measured save replaces a file of its own kind.
int OpenLargeSession()
{
    const std::string path = std::string(getenv("HOME")) + "/Large.qrv";
    {
        std::ofstream out(path);
        out << "qrv: 2\nproduct: KQ4\ncontrols:\n";
        for (int i = 0; i < kControls; ++i)
            out << "- [0, " << i << ", 8, -1, -1, -1, 0.5, \"Input " << i << "\"]\n";
        if (!out)
            return std::fprintf(stderr, "cannot write %s\n", path.c_str()), 1;
    }
    tqMixerNS::ZSMixerLoadSessionCommand load(tqMixerNS::eMixerCommandType_LoadSession, true);
    load.SetPath(path.c_str());
    const int sent = g_pRx->SendMixerCommand(&load);
    if (sent != 0 || load.m_Result != 0)
        return std::fprintf(stderr, "cannot load %s: %d %d\n", path.c_str(), sent, load.m_Result), 1;
    tqMixerNS::ZSMixerCommand saveAs(tqMixerNS::eMixerCommandType_SaveSessionAs);
    saveAs.SetText(path.c_str());
    if (g_pRx->SendMixerCommand(&saveAs) != 0 || saveAs.m_Result != 0)
        return std::fprintf(stderr, "cannot save %s\n", path.c_str()), 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return RunWithBenchConsole(argc, argv, "sessionsave", nullptr, [&](ZCRx_App& rx) {
        g_pRx = &rx;
        // The start-up chooses the run's session; from then on a save also writes the current state.
        if (rx.PerformStartup(false, "") != 0 || OpenLargeSession() != 0)
            return 1;
        benchmark::Initialize(&argc, argv);
        ZCRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        int pairs = 0;
        const double share =
            reporter.MedianRatio("BM_LongestReadDuringASave", "BM_SaveLargeSession", ZSRatioMeasure(), &pairs);
        if (share >= 0)
            std::printf("longest read of the console during a save, against the save: %.2f %% (%s; aim: well under "
                        "a frame, 16 ms, whatever the save takes)\n",
                        share * 100.0,
                        pairs > 0 ? ("median of " + std::to_string(pairs) + " paired repetitions").c_str()
                                  : "ratio of the medians");
        benchmark::Shutdown();
        return 0;
    });
}
