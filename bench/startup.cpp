// Start-up time of KQ4Mixer from process start to the first paint of its main window, with and
// without the splash screen, and without the splash screen with each of the start-up's own steps
// switched off (KQ4_STARTUP_DEVICES), against a bare Qt Widgets program from
// process start to the first paint of its one window of the same size. All run offscreen (unless
// QT_QPA_PLATFORM says otherwise) with a temporary home and are ended with SIGTERM after each
// measurement. A repetition is a few starts; many interleaved repetitions make the rounds.
//
//   build/bin/bench_startup --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
//
// Counters: the program's own time line (milliseconds since its process start) at main, after the
// application object, after Initialize and at the first paint, the engine's own start (its
// "Core Init" phase, whole milliseconds), and the processor time to the first paint. After the
// table the program prints the medians of every run and the ratio of each case to the bare window,
// with and without the engine's start, and what each step of the start-up gives: its case without
// it against the case with every step, round by round.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string g_Home;

// Every run's wall time in milliseconds, by case; every run's engine start, and its wall time
// without it.
std::map<std::string, std::vector<double>> g_Samples;
std::map<std::string, std::vector<double>> g_EngineSamples;
std::map<std::string, std::vector<double>> g_WithoutEngineSamples;
// Every run's wall time less the time its main thread waited for a processor: what a quiet machine
// would show, near enough, where the wall time of a loaded one is mostly that wait.
std::map<std::string, std::vector<double>> g_QuietSamples;

// What one run to its marker is measured by.
enum ZEMeasure
{
    eMeasure_Wall,        // the wall time
    eMeasure_Quiet,       // the wall time less the main thread's wait for a processor
    eMeasure_MainCpu,     // the main thread's processor time
    eMeasure_ProcessCpu,  // the processor time of all its threads, those ended too (in clock ticks)
    eMeasure_Count
};
const char* const kMeasureNames[eMeasure_Count] = {"wall", "less the wait", "main thread's processor",
                                                   "process's processor"};

// Each case's runs by repetition (one repetition, a round, holds a few runs), each run's measures.
using ZTRunMeasures = std::array<double, eMeasure_Count>;
std::map<std::string, std::vector<std::vector<ZTRunMeasures>>> g_Rounds;

const char* const kMilestonePrefix = "KQ4Mixer: Since process start: ";

void PrepareHome()
{
    if (!g_Home.empty())
        return;
    char pattern[] = "/tmp/kq4-bench-startup-XXXXXX";
    g_Home = mkdtemp(pattern);
    setenv("HOME", g_Home.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "PUBLIC",
                             "TARNO_COMMON_APPDATA", "TMPDIR"})
    {
        const std::string dir = g_Home + "/" + name;
        mkdir(dir.c_str(), 0700);
        setenv(name, dir.c_str(), 1);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    unsetenv("KQ4_SIM_NETDRIVER");
}

struct RunResult
{
    double m_Ms = -1;            // wall time from the spawn to the marker
    double m_RunQueueMs = -1;    // of it, the time the program's main thread waited for a processor
    double m_MainCpuMs = -1;     // the main thread's processor time to the marker
    double m_ProcessCpuMs = -1;  // the process's, all threads (clock ticks: 10 ms steps)
    std::string m_Output;        // standard output up to the marker
};

// The main thread's scheduler statistics: the milliseconds it ran and those it waited for a
// processor since it started (the first two fields), or false.
bool MainThreadSchedule(pid_t pid, double& ranMs, double& waitedMs)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return false;
    unsigned long long onCpu = 0, waited = 0;
    const int read = std::fscanf(file, "%llu %llu", &onCpu, &waited);
    std::fclose(file);
    ranMs = static_cast<double>(onCpu) / 1e6;
    waitedMs = static_cast<double>(waited) / 1e6;
    return read == 2;
}

// The process's user and system time, every thread's including those that ended, or -1.
double ProcessCpuMs(pid_t pid)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return -1;
    char line[1024] = {};
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // The fields after the command's name, which ends at the last ')': the state is the third
    // field, user and system time the 14th and 15th.
    const char* const nameEnd = read ? std::strrchr(line, ')') : nullptr;
    if (!nameEnd)
        return -1;
    unsigned long long user = 0, system = 0;
    if (std::sscanf(nameEnd + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2)
        return -1;
    return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Starts the program, reads its standard output until the marker appears. m_Ms stays negative
// when the program ended or the bound passed first.
RunResult TimeToMarker(const char* program, const std::vector<std::string>& args, const char* marker,
                       const std::vector<std::string>& extraEnv)
{
    RunResult result;
    int out[2];
    if (pipe(out) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The environment, with the extra settings in front (the first of a name is the one read).
    std::vector<char*> env;
    for (const std::string& e : extraEnv)
        env.push_back(const_cast<char*>(e.c_str()));
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(nullptr);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0)
    {
        close(out[0]);
        return result;
    }
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = read(out[0], buffer, sizeof(buffer));
        if (n <= 0)
            break;
        result.m_Output.append(buffer, static_cast<size_t>(n));
        if (result.m_Output.find(marker) != std::string::npos)
        {
            result.m_Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            double ranMs = 0, waitedMs = 0;
            if (MainThreadSchedule(pid, ranMs, waitedMs))
            {
                result.m_MainCpuMs = ranMs;
                result.m_RunQueueMs = waitedMs;
            }
            result.m_ProcessCpuMs = ProcessCpuMs(pid);
            break;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30))
            break;
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    return result;
}

// The milliseconds of the program's own milestone line, or -1.
double Milestone(const std::string& output, const std::string& name)
{
    const std::string head = kMilestonePrefix + name + " : ";
    const std::string::size_type at = output.find(head);
    return at == std::string::npos ? -1 : std::strtod(output.c_str() + at + head.size(), nullptr);
}

// The milliseconds the program's phase log gives the engine's start, or -1.
double EngineStart(const std::string& output)
{
    const std::string head = "Phase: Core Init took : ";
    const std::string::size_type at = output.find(head);
    return at == std::string::npos ? -1 : std::strtod(output.c_str() + at + head.size(), nullptr);
}

void Run(benchmark::State& state, const char* caseName, const char* program, const std::vector<std::string>& args,
         const char* marker, const std::vector<std::string>& extraEnv = {})
{
    PrepareHome();
    static const char* const kMilestones[][2] = {{"main", "main_ms"},
                                                 {"application object", "app_object_ms"},
                                                 {"Initialize done", "initialized_ms"},
                                                 {"first paint of the main window", "painted_ms"}};
    std::map<std::string, double> sums;
    std::vector<ZTRunMeasures>& round = g_Rounds[caseName].emplace_back();
    for (auto _ : state)
    {
        const RunResult run = TimeToMarker(program, args, marker, extraEnv);
        if (run.m_Ms < 0)
        {
            state.SkipWithError("the program did not reach its marker");
            break;
        }
        state.SetIterationTime(run.m_Ms / 1000.0);
        g_Samples[caseName].push_back(run.m_Ms);
        if (run.m_RunQueueMs >= 0)
        {
            g_QuietSamples[caseName].push_back(run.m_Ms - run.m_RunQueueMs);
            sums["run_queue_ms"] += run.m_RunQueueMs;
            sums["main_cpu_ms"] += run.m_MainCpuMs;
        }
        if (run.m_ProcessCpuMs >= 0)
            sums["process_cpu_ms"] += run.m_ProcessCpuMs;
        round.push_back(
            {run.m_Ms, run.m_RunQueueMs >= 0 ? run.m_Ms - run.m_RunQueueMs : -1, run.m_MainCpuMs, run.m_ProcessCpuMs});
        const double engine = EngineStart(run.m_Output);
        if (engine >= 0)
        {
            g_EngineSamples[caseName].push_back(engine);
            g_WithoutEngineSamples[caseName].push_back(run.m_Ms - engine);
            sums["engine_start_ms"] += engine;
        }
        for (const auto& milestone : kMilestones)
        {
            const double ms = Milestone(run.m_Output, milestone[0]);
            if (ms >= 0)
                sums[milestone[1]] += ms;
        }
    }
    for (const auto& [name, sum] : sums)
        state.counters[name] = benchmark::Counter(sum, benchmark::Counter::kAvgIterations);
}

void BM_BareQtWidgetsStartup(benchmark::State& state)
{
    Run(state, "bare", KQ4_BARE_QT_EXE, {}, "first paint");
}

// The bare window with a line of text and a picture: what is left of the start over it is the
// program's own, not the first use of fonts and pictures that any window with words pays.
void BM_BareTextAndPictureStartup(benchmark::State& state)
{
    Run(state, "bareText", KQ4_BARE_QT_EXE, {"--text-and-picture", KQ4_BARE_PICTURE}, "first paint");
}

void BM_KQ4MixerStartupNoSplash(benchmark::State& state)
{
    Run(state, "NoSplashScreen", KQ4_MIXER_EXE, {"--NoSplashScreen"}, "first paint of the main window");
}

// The same start with each of the start-up's own steps switched off: the A/B of what it gives. Registered in main, one benchmark each.
const struct
{
    const char* m_pStep;
    const char* m_pCase;
    const char* m_pSwitch;
} kStepsOff[] = {{"heap", "NoSplashNoHeap", "KQ4_STARTUP_DEVICES=no-heap"},
                 {"png plug-in", "NoSplashNoPng", "KQ4_STARTUP_DEVICES=no-png"}};

// The program's cases in the order the summary prints them: every step, each step left out, the
// splash screen.
std::vector<const char*> ProgramCases()
{
    std::vector<const char*> cases{"NoSplashScreen"};
    for (const auto& step : kStepsOff)
        cases.push_back(step.m_pCase);
    cases.push_back("splash");
    return cases;
}

void BM_KQ4MixerStartupSplash(benchmark::State& state)
{
    Run(state, "splash", KQ4_MIXER_EXE, {}, "first paint of the main window");
}

// Few starts a repetition: the rounds, not the starts in one, are what interleaving pairs.
void EachStartTimed(benchmark::internal::Benchmark* benchmark)
{
    benchmark->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
}

BENCHMARK(BM_BareQtWidgetsStartup)->Apply(EachStartTimed);
BENCHMARK(BM_BareTextAndPictureStartup)->Apply(EachStartTimed);
BENCHMARK(BM_KQ4MixerStartupNoSplash)->Apply(EachStartTimed);
BENCHMARK(BM_KQ4MixerStartupSplash)->Apply(EachStartTimed);

void RegisterStepsOff()
{
    for (const auto& step : kStepsOff)
    {
        const std::string name = std::string("BM_KQ4MixerStartup") + step.m_pCase;
        benchmark::RegisterBenchmark(name.c_str(), [&step](benchmark::State& state) {
            Run(state, step.m_pCase, KQ4_MIXER_EXE, {"--NoSplashScreen"}, "first paint of the main window",
                {step.m_pSwitch});
        })->Apply(EachStartTimed);
    }
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The median of one measure over a round's runs; -1 when none has it.
double RoundMedian(const std::vector<ZTRunMeasures>& round, ZEMeasure measure)
{
    std::vector<double> values;
    for (const ZTRunMeasures& run : round)
        if (run[measure] >= 0)
            values.push_back(run[measure]);
    return Median(values);
}

// Each step against the case with every step: for each measure the median over the rounds of the
// round's median without the step less its median with every step (positive: the step saves that
// much), with the rounds in which the start without the step took longer.
void PrintSteps()
{
    const auto all = g_Rounds.find("NoSplashScreen");
    if (all == g_Rounds.end())
        return;
    bool headed = false;
    for (const auto& step : kStepsOff)
    {
        const auto without = g_Rounds.find(step.m_pCase);
        if (without == g_Rounds.end())
            continue;
        const size_t rounds = std::min(all->second.size(), without->second.size());
        if (!headed)
        {
            std::printf("\nwhat each step saves: the start without it less the start with every step, the "
                        "median over the rounds of each round's difference of medians (rounds where the "
                        "start without it took longer)\n");
            headed = true;
        }
        std::printf("  %-17s", step.m_pStep);
        for (int m = 0; m < eMeasure_Count; ++m)
        {
            std::vector<double> differences;
            int longer = 0;
            for (size_t r = 0; r < rounds; ++r)
            {
                const double off = RoundMedian(without->second[r], static_cast<ZEMeasure>(m));
                const double on = RoundMedian(all->second[r], static_cast<ZEMeasure>(m));
                if (off < 0 || on < 0)
                    continue;
                differences.push_back(off - on);
                longer += off > on ? 1 : 0;
            }
            if (!differences.empty())
                std::printf("  %s %+.1f ms (%d/%zu)", kMeasureNames[m], Median(differences), longer,
                            differences.size());
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterStepsOff();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const double bare = Median(g_Samples["bare"]);
    if (bare > 0)
    {
        std::printf("\nmedian to the first paint over every run: bare window %.1f ms (%zu runs)\n", bare,
                    g_Samples["bare"].size());
        for (const char* name : ProgramCases())
        {
            const double ms = Median(g_Samples[name]);
            if (ms <= 0)
                continue;
            std::printf("  KQ4Mixer %-15s %.1f ms (%zu runs): %.2f x the bare window\n", name, ms,
                        g_Samples[name].size(), ms / bare);
            // The goal leaves the engine's own start out: the window against 1.5 x the bare one.
            const double engine = Median(g_EngineSamples[name]);
            const double without = Median(g_WithoutEngineSamples[name]);
            if (engine >= 0 && without > 0)
                std::printf("  %-24s engine start %.1f ms; without it %.1f ms: %.2f x the bare window\n", "", engine,
                            without, without / bare);
        }
    }
    const double bareText = Median(g_Samples["bareText"]);
    const double mixer = Median(g_Samples["NoSplashScreen"]);
    if (bareText > 0 && mixer > 0)
        std::printf("\nthe bare window with a line of text and a picture %.1f ms (%zu runs): KQ4Mixer "
                    "NoSplashScreen %.2f x it\n",
                    bareText, g_Samples["bareText"].size(), mixer / bareText);
    const double quietBare = Median(g_QuietSamples["bare"]);
    if (quietBare > 0)
    {
        std::printf("\nmedian less the main thread's wait for a processor: bare window %.1f ms\n", quietBare);
        for (const char* name : ProgramCases())
        {
            const double ms = Median(g_QuietSamples[name]);
            if (ms > 0)
                std::printf("  KQ4Mixer %-16s %.1f ms: %.2f x the bare window\n", name, ms, ms / quietBare);
        }
    }
    PrintSteps();
    char load[64] = {};
    if (FILE* file = std::fopen("/proc/loadavg", "r"))
    {
        if (!std::fgets(load, sizeof load, file))
            load[0] = '\0';
        std::fclose(file);
    }
    std::printf("load average: %s", load[0] ? load : "unknown\n");
    if (!g_Home.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(g_Home, ignored);
    }
    return 0;
}
