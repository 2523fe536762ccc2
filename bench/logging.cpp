// Log-site cost. A disabled site (no back end installed, the program's normal state) must cost a
// load of the module's cached flag and a branch, at most 2 ns, with nothing formatted. An enabled site formats
// a 2047-character message on the stack and hands it to a back end that discards it.
#include "zlog.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tqTarnoV12_3_0_112::Utils;

namespace {

bool AllLevels(int32_t, const void*)
{
    return true;
}
int64_t Discard(const ZSLogRecord* record, const char* text, uint64_t length, void*)
{
    benchmark::DoNotOptimize(record);
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(length);
    return 0;
}

class ZCBenchSite
{
public:
    static void Log(int err) { ZLOG(6, "open failed: err " << err); }
    static void LogLong(const std::string& text) { ZLOG(6, text); }
};

void BM_DisabledLogSite(benchmark::State& state)
{
    int err = -1002;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(err);
        ZCBenchSite::Log(err);
    }
}
BENCHMARK(BM_DisabledLogSite);

void BM_EnabledLogSite2047(benchmark::State& state)
{
    ZSLoggerFuncTable nullBackEnd = {};
    nullBackEnd.m_pLog = &Discard;
    nullBackEnd.m_pIsEnabled = &AllLevels;
    const ZSLoggerFuncTable* previous = TLogInstallBackEnd(tlog_get_logger_proxy_instance_v8(), &nullBackEnd);
    const std::string message(2047, 'm');
    for (auto _ : state)
        ZCBenchSite::LogLong(message);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2047);
    TLogInstallBackEnd(tlog_get_logger_proxy_instance_v8(), previous);
}
BENCHMARK(BM_EnabledLogSite2047);

}  // namespace

BENCHMARK_MAIN();
