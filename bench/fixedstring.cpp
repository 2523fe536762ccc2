// Cost of building a typical enabled log line (text, a name, ints, a double, a pointer) in the
// 2047-character fixed string that every log site uses, against the two usual alternatives.
#include "zcfixedstring.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Inputs vary per iteration so nothing is folded at compile time.
struct LogInputs
{
    const char* name;
    int track;
    long long sampleTime;
    double value;
    const void* record;
    int result;
};

LogInputs MakeInputs(unsigned i)
{
    static const char* const names[] = {"InputChannel.Gain", "Aux7.SendLevel", "Matrix12.Delay"};
    static int anchor;
    return {names[i % 3],
            static_cast<int>(i % 96),
            1700000000000LL + i,
            -12.5 + 0.001 * (i % 20000),
            reinterpret_cast<const char*>(&anchor) + (i % 64),
            -static_cast<int>(i % 20)};
}

void BM_FixedString2047(benchmark::State& state)
{
    unsigned i = 0;
    for (auto _ : state)
    {
        const LogInputs in = MakeInputs(i++);
        ZCFixedString<2047> line;
        line << "set parameter " << in.name << " on track " << in.track << " at " << in.sampleTime << " to " << in.value
             << " record " << in.record << " failed with " << in.result;
        benchmark::DoNotOptimize(line.c_str());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FixedString2047);

void BM_SnprintfStackBuffer(benchmark::State& state)
{
    unsigned i = 0;
    for (auto _ : state)
    {
        const LogInputs in = MakeInputs(i++);
        char line[2048];
        std::snprintf(line, sizeof(line),
                      "set parameter %s on track %d at %lld to %.10f record (*%016llX) failed with %d", in.name,
                      in.track, in.sampleTime, in.value,
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(in.record)), in.result);
        benchmark::DoNotOptimize(line);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SnprintfStackBuffer);

// std::to_string has no pointer form and prints six decimals; the pointer goes in as a number.
void BM_StdStringToString(benchmark::State& state)
{
    unsigned i = 0;
    for (auto _ : state)
    {
        const LogInputs in = MakeInputs(i++);
        std::string line = "set parameter ";
        line += in.name;
        line += " on track ";
        line += std::to_string(in.track);
        line += " at ";
        line += std::to_string(in.sampleTime);
        line += " to ";
        line += std::to_string(in.value);
        line += " record ";
        line += std::to_string(reinterpret_cast<uintptr_t>(in.record));
        line += " failed with ";
        line += std::to_string(in.result);
        benchmark::DoNotOptimize(line.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StdStringToString);

// The text-only part of a log line: what most user-action lines are.
void BM_FixedString2047TextOnly(benchmark::State& state)
{
    unsigned i = 0;
    for (auto _ : state)
    {
        const LogInputs in = MakeInputs(i++);
        ZCFixedString<2047> line;
        line << "Show > Snapshots: recall snapshot " << in.name << " from "
             << "the current session";
        benchmark::DoNotOptimize(line.c_str());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FixedString2047TextOnly);

void BM_SnprintfTextOnly(benchmark::State& state)
{
    unsigned i = 0;
    for (auto _ : state)
    {
        const LogInputs in = MakeInputs(i++);
        char line[2048];
        std::snprintf(line, sizeof(line), "Show > Snapshots: recall snapshot %s from %s", in.name,
                      "the current session");
        benchmark::DoNotOptimize(line);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SnprintfTextOnly);

}  // namespace

BENCHMARK_MAIN();
