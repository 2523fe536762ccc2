// Opening the largest session the console holds: 512 tracks of 256 controls (131,072 controls, each
// value at the widest text a double takes, every track named at the longest) and 8,192 assignments,
// written as the console writes it. The reader's time and the memory it takes on the way, against a
// bare parse of the same bytes with yaml-cpp (YAML::Load), the limit any reader of the format built
// on that parser can approach.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "ratioreporter.h"
#include "zcsimassignments.h"
#include "zcsimsessions.h"
#include "zcsimstores.h"
#include "zemixercommandtype.h"
#include "zsmixercommand.h"

namespace {

std::string g_Root;
std::string g_Path;
std::string g_Text;

// The heap's bytes in use now, in kB (what the heap holds for the program, whatever it kept of
// what was freed before: the resident size would not grow for a case that reuses the pages an
// earlier case left in the heap).
long HeapKb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

template <class F>
double PeakAbove(F work)
{
    const long before = HeapKb();
    std::atomic<bool> done{false};
    std::atomic<long> most{before};
    std::thread sampler([&] {
        while (!done)
        {
            const long now = HeapKb();
            if (now > most)
                most = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    done = true;
    sampler.join();
    return static_cast<double>(most - before) / 1024.0;
}

ZSSimSessionFile LargestSession()
{
    ZSSimSessionFile file;
    file.m_Inputs = 64;
    const double widest = -std::numeric_limits<double>::min();
    const std::string name(ZCSimSessions::kMaxNameBytes, 'N');
    for (int track = 0; track < ZCSimSessions::kMaxTracks; ++track)
        for (int control = 0; control < ZCSimSessions::kMaxControlsPerTrack; ++control)
            file.m_Controls.push_back(
                {{23, 100 + track, control == 0 ? 8 : 100 + control % 19, 100 + control, 100, 100},
                 {widest, control == 0 ? name : std::string()}});
    file.m_bHasRouting = true;
    file.m_Routing.resize(ZCSimSessions::kMaxAssignments);
    for (int i = 0; i < ZCSimSessions::kMaxAssignments; ++i)
    {
        ZSDeviceChannelAssignmentPair& pair = file.m_Routing[static_cast<std::size_t>(i)];
        pair.source.track = {10, 100 + i % 400};
        pair.source.channel = 100 + i % 512;
        pair.destination.track = {11, 100 + i / 512};
        pair.destination.channel = 100 + i % 512;
        pair.tail3 = 1;
    }
    return file;
}

void BareParse()
{
    std::ifstream in(g_Path);
    std::stringstream text;
    text << in.rdbuf();
    const YAML::Node root = YAML::Load(text.str());
    benchmark::DoNotOptimize(root["controls"].size());
}

bool ReadLargest(std::string& error)
{
    ZSSimSessionFile file;
    return ZCSimSessions::ReadFile(g_Path, file, error) == 0 &&
           file.m_Controls.size() ==
               static_cast<std::size_t>(ZCSimSessions::kMaxTracks * ZCSimSessions::kMaxControlsPerTrack);
}

// The whole open as the console makes it: the load command, which reads the file and puts its
// controls and routing in place of the console's. The file is replaced with a copy of itself first,
// so that no open finds it parsed by the one before.
struct ZSOpen
{
    ZCSimSessions m_Sessions;
    ZCSimControlStore m_Controls;
    ZCSimAssignments m_Routing;

    bool Prepare(std::string& error)
    {
        m_Sessions.Start(g_Root, 64);
        return ZCSimSessions::WriteFileAtomic(g_Path, g_Text, error) == 0;
    }
    bool Open()
    {
        tqMixerNS::ZSMixerLoadSessionCommand load(tqMixerNS::eMixerCommandType_LoadSession, true);
        load.SetPath(g_Path.c_str());
        int result = 1;
        ZSSimSessionEffects effects;
        m_Sessions.Command(load, m_Controls, m_Routing, result, effects);
        return result == 0;
    }
};

void SetCounters(benchmark::State& state, double peak)
{
    // The most the case held above what the process held before it (one more run).
    state.counters["peak_MB"] = peak;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(g_Text.size()));
}

// The bare parse: yaml-cpp's own tree of the same bytes, read from the file as the reader reads it.
void BM_BareYamlLoad(benchmark::State& state)
{
    for (auto _ : state)
        BareParse();
    SetCounters(state, PeakAbove([] { BareParse(); }));
}
BENCHMARK(BM_BareYamlLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The session reader: the file read and checked into the session it holds.
void BM_ReadLargestSession(benchmark::State& state)
{
    std::string error;
    for (auto _ : state)
        if (!ReadLargest(error))
            return state.SkipWithError(("not read: " + error).c_str());
    SetCounters(state, PeakAbove([&error] { ReadLargest(error); }));
}
BENCHMARK(BM_ReadLargestSession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_OpenLargestSession(benchmark::State& state)
{
    std::string error;
    std::unique_ptr<ZSOpen> open;
    for (auto _ : state)
    {
        state.PauseTiming();
        open = std::make_unique<ZSOpen>();
        if (!open->Prepare(error))
            return state.SkipWithError(error.c_str());
        state.ResumeTiming();
        if (!open->Open())
            return state.SkipWithError("the session did not open");
    }
    open = std::make_unique<ZSOpen>();
    open->Prepare(error);
    SetCounters(state, PeakAbove([&open] { open->Open(); }));
}
BENCHMARK(BM_OpenLargestSession)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/kq4-bench-sessionread-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return std::perror("mkdtemp"), 1;
    g_Root = pattern;
    {
        ZCSimSessions sessions;
        sessions.Start(g_Root, 64);
        g_Path = sessions.SessionsFolder() + "/Largest.qrv";
    }
    std::string error;
    if (ZCSimSessions::RenderBounded(LargestSession(), g_Text, error) != 0 ||
        ZCSimSessions::WriteFileAtomic(g_Path, g_Text, error) != 0)
        return std::fprintf(stderr, "cannot write the session: %s\n", error.c_str()), 1;
    std::printf("the largest session: %zu bytes\n", g_Text.size());
    benchmark::Initialize(&argc, argv);
    ZCRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("the reader against a bare parse", "BM_ReadLargestSession", "BM_BareYamlLoad", "at most 3");
    reporter.PrintRatio("the whole open against a bare parse", "BM_OpenLargestSession", "BM_BareYamlLoad", "at most 3");
    reporter.PrintRatio("the reader's peak memory against a bare parse's", "BM_ReadLargestSession", "BM_BareYamlLoad",
                        "well under 1", ZSRatioMeasure{"peak_MB"});
    benchmark::Shutdown();
    (void)system(("rm -rf '" + g_Root + "'").c_str());
    return 0;
}
