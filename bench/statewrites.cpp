// The current state written within seconds of a live mix's changes, and what that costs the window:
// a fader on the largest console the program takes (a session of 511 tracks of 256 controls) moves
// without pause while the window reads the console, with the writes after control changes on and
// off. The longest move and the longest read are how long the console held the window. With the
// writes on, each interval the console's lock is also held while the state is taken (its controls
// as a snapshot of the control store, one pointer per track), and the writer copies and renders
// that snapshot on a core of its own; the aim is the same longest wait on as off.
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
#include "zcrx_app.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparam.h"

namespace {

// The largest session whose state the console keeps: 512 tracks of 256 controls would be, but the
// controls the console itself holds beside them (the fader moved here, the application's track)
// would take the state past the most its file holds, and a state that large is not written at all.
constexpr int kTracks = 511;
constexpr int kControlsPerTrack = 256;
// Each iteration moves the fader this long: with the console's interval of two seconds, two or
// three writes of the state fall into it.
constexpr auto kMoving = std::chrono::seconds(5);

ZCRx_App* g_pRx = nullptr;
ZCSimTestApi* g_pApi = nullptr;

using ZTClock = std::chrono::steady_clock;

void MoveFader(double value)
{
    tqMixerNS::ZSMixerControl fader;
    fader.m_ControlRef.m_TrackType = 0;
    fader.m_ControlRef.m_TrackIndex = 0;
    fader.m_ControlRef.m_Section = 7;
    fader.m_ControlRef.m_Element = 0;
    fader.m_ControlRef.m_SubElement = -1;
    fader.m_ControlRef.m_Param = 0;
    fader.m_Value = value;
    g_pRx->SetMixerControl(&fader);
}

// One read of the kind the window makes many times a second.
void ReadOnce()
{
    tqMixerNS::ZSMixerParam dirty(tqMixerNS::eMixerParamType_SessionDirty);
    g_pRx->GetMixerParam(&dirty);
    benchmark::DoNotOptimize(dirty.m_Value);
}

// Each iteration moves the fader for kMoving on this thread (the window's) while a thread of the
// window's pages reads the console without pause; the iteration's time is the longest single read
// or move, and the counters say which and how many states were written meanwhile.
void FaderMoves(benchmark::State& state, bool writes)
{
    g_pApi->SetStateWriteInterval(writes ? std::chrono::milliseconds(2000) : std::chrono::milliseconds(-1));
    ZTClock::duration longestMove{};
    ZTClock::duration longestRead{};
    std::size_t written = 0;
    long long moves = 0;
    for (auto _ : state)
    {
        ZTClock::duration iterationLongest{};
        const std::size_t before = g_pApi->StateWrites();
        std::atomic<bool> done{false};
        ZTClock::duration reading{};
        std::thread reader([&] {
            while (!done)
            {
                const auto start = ZTClock::now();
                ReadOnce();
                reading = std::max(reading, ZTClock::now() - start);
            }
        });
        const auto end = ZTClock::now() + kMoving;
        for (int step = 0; ZTClock::now() < end; ++step, ++moves)
        {
            const auto start = ZTClock::now();
            MoveFader((step % 1000) / 1000.0);
            const ZTClock::duration took = ZTClock::now() - start;
            longestMove = std::max(longestMove, took);
            iterationLongest = std::max(iterationLongest, took);
        }
        done = true;
        reader.join();
        longestRead = std::max(longestRead, reading);
        iterationLongest = std::max(iterationLongest, reading);
        written += g_pApi->StateWrites() - before;
        state.SetIterationTime(std::chrono::duration<double>(iterationLongest).count());
    }
    // What is still being written is not counted in the next case.
    g_pApi->SetStateWriteInterval(std::chrono::milliseconds(-1));
    if (!g_pApi->Flush(std::chrono::minutes(1)))
        state.SkipWithError("a write of the state had not landed a minute after the moves");
    const auto ms = [](ZTClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    state.counters["longest_move_ms"] = ms(longestMove);
    state.counters["longest_read_ms"] = ms(longestRead);
    state.counters["states_written"] = static_cast<double>(written);
    state.counters["moves"] = static_cast<double>(moves) / static_cast<double>(state.iterations());
}

void BM_FaderWithStateWrites(benchmark::State& state)
{
    FaderMoves(state, true);
}
void BM_FaderWithoutStateWrites(benchmark::State& state)
{
    FaderMoves(state, false);
}
// What taking the state for a write holds the console's lock for: the start-up option set by the
// window, which the console answers once it has taken the state for its write under the lock (what
// a change's write takes, the snapshot of the controls and the rest of the state, and the set's own
// little work); the writer's copy and rendering of the snapshot are not in it.
void BM_StateCopyUnderTheLock(benchmark::State& state)
{
    g_pApi->SetStateWriteInterval(std::chrono::milliseconds(-1));
    for (auto _ : state)
    {
        tqMixerNS::ZSMixerParamStr option(tqMixerNS::eMixerParamType_MixerSettingSessionLoadOption);
        option.m_Value = 3;
        if (g_pRx->SetMixerParam(&option) != 0)
        {
            state.SkipWithError("the start-up option was refused");
            return;
        }
    }
    if (!g_pApi->Flush(std::chrono::minutes(1)))
        state.SkipWithError("a write of the state had not landed a minute after the last set");
}
BENCHMARK(BM_StateCopyUnderTheLock)->Unit(benchmark::kMillisecond)->Iterations(20);

BENCHMARK(BM_FaderWithStateWrites)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_FaderWithoutStateWrites)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// The largest console: a session of as many named controls as the console takes opened, so that
// every state written holds them all.
int OpenLargestConsole()
{
    const std::string path = std::string(getenv("HOME")) + "/Largest.qrv";
    {
        std::ofstream out(path);
        out << "qrv: 2\nproduct: KQ4\ncontrols:\n";
        for (int track = 0; track < kTracks; ++track)
            for (int control = 0; control < kControlsPerTrack; ++control)
                out << "- [0, " << track << ", 8, " << control << ", -1, -1, 0.5, \"Input " << track << "." << control
                    << "\"]\n";
        if (!out)
            return std::fprintf(stderr, "cannot write %s\n", path.c_str()), 1;
    }
    tqMixerNS::ZSMixerLoadSessionCommand load(tqMixerNS::eMixerCommandType_LoadSession, true);
    load.SetPath(path.c_str());
    const int sent = g_pRx->SendMixerCommand(&load);
    if (sent != 0 || load.m_Result != 0)
        return std::fprintf(stderr, "cannot load %s: %d %d\n", path.c_str(), sent, load.m_Result), 1;
    // The load writes the state it leaves, on the writer's thread: landed before any case counts,
    // or the case run first (with the cases interleaved, a case without the writes as well) counts
    // it as one of its own.
    if (!g_pApi->Flush(std::chrono::minutes(1)))
        return std::fprintf(stderr, "the state of %s was not written within a minute\n", path.c_str()), 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return RunWithBenchConsole(argc, argv, "statewrites", nullptr, [&](ZCRx_App& rx) {
        g_pRx = &rx;
        g_pApi = ZCSimEngineModule::Get().Api();
        // The start-up chooses the run's session; from then on the current state is written.
        if (rx.PerformStartup(false, "") != 0 || OpenLargestConsole() != 0)
            return 1;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    });
}
