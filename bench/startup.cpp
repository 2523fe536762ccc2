// Start-up time of KQ4Mixer, from process start to the end of its start-up phases (the stopwatch's
// "Total Time taken" line, where the program goes on to its event loop), against a bare Qt Widgets
// program from process start to its one window shown. Both run offscreen with a temporary home
// and are ended with SIGTERM after each measurement.
//
//   build/bin/bench_startup --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// The ratio of the two means is the start-up overhead of the program over Qt's own.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace
{

std::string g_Home;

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
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    unsetenv("KQ4_SIM_NETDRIVER");
}

// Starts the program, reads its standard output until the marker appears; the seconds it took.
// Negative when the program ended or the bound passed first.
double TimeToMarker(const char* program, const char* marker)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0)
    {
        close(out[0]);
        return -1;
    }
    std::string seen;
    double seconds = -1;
    char buffer[4096];
    for (;;)
    {
        const ssize_t n = read(out[0], buffer, sizeof(buffer));
        if (n <= 0)
            break;
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find(marker) != std::string::npos)
        {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30))
            break;
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    return seconds;
}

void Run(benchmark::State& state, const char* program, const char* marker)
{
    PrepareHome();
    for (auto _ : state)
    {
        const double seconds = TimeToMarker(program, marker);
        if (seconds < 0)
        {
            state.SkipWithError("the program did not reach its marker");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_KQ4MixerStartup(benchmark::State& state)
{
    Run(state, KQ4_MIXER_EXE, "Total Time taken");
}

void BM_BareQtWidgetsStartup(benchmark::State& state)
{
    Run(state, KQ4_BARE_QT_EXE, "shown");
}

BENCHMARK(BM_BareQtWidgetsStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KQ4MixerStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!g_Home.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(g_Home, ignored);
    }
    return 0;
}
