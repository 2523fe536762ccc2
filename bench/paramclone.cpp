// Cloning a parameter record by its type id (the header's Clone through the registry, as the main
// window copies every notification) against a plain memcpy of the same bytes into a block that is
// already there: the copy itself is the limit a clone can approach. Three records: a plain header
// (41 bytes), a text record (1,089 bytes) and the largest record (the controls batch, 966,737
// bytes). A third case adds the heap block that any owned copy needs (malloc, memcpy, free). After
// the table the program prints each clone's time over the plain memcpy's and over that one's.
//
//   bench_paramclone --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "zcmixerapiparamtraitsregistry.h"
#include "zemixerparamtype.h"
#include "zsmixerparamcontrolsbatch.h"
#include "zsmixerparamrecorddeleter.h"

using namespace tqMixerNS;

namespace {

struct Sample
{
    const char* m_Name;
    ZSMixerParam* m_pRecord;
    std::size_t m_Size;
};

// The records, filled once; they live until the program ends.
const std::vector<Sample>& Samples()
{
    static const std::vector<Sample> samples = [] {
        const ZCMixerApiParamTraitsRegistry& registry = ZCMixerApiParamTraitsRegistry::GetInstance();
        ZSMixerParam* plain = registry.GetTraits(eMixerParamType_MixerSettingAutoSave)->Create().release();
        plain->m_Value = 1;
        ZSMixerParam* text = registry.GetTraits(eMixerParamType_SceneNote)->Create().release();
        static_cast<ZSMixerParamStr*>(text)->m_Str = "Band change: swap the drum mics and re-check the wedges.";
        ZSMixerParamControlsBatch* batch = MakeMixerParamRecord<ZSMixerParamControlsBatch>().release();
        for (std::size_t i = 0; i < ZSMixerParamControlsBatch::kNumControls; ++i)
            batch->m_Controls[i].m_Value0 = static_cast<int32_t>(i);
        return std::vector<Sample>{{"small", plain, sizeof(ZSMixerParam)},
                                   {"text", text, sizeof(ZSMixerParamStr)},
                                   {"largest", batch, sizeof(ZSMixerParamControlsBatch)}};
    }();
    return samples;
}

void BM_CloneByTypeId(benchmark::State& state)
{
    const Sample& sample = Samples()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(sample.m_Name);
    for (auto _ : state)
    {
        ZSMixerParam* copy = sample.m_pRecord->Clone();
        benchmark::DoNotOptimize(copy);
        DeleteMixerParam(copy);
    }
    state.SetBytesProcessed(int64_t(sample.m_Size) * int64_t(state.iterations()));
}
BENCHMARK(BM_CloneByTypeId)->Arg(0)->Arg(1)->Arg(2);

void BM_Memcpy(benchmark::State& state)
{
    const Sample& sample = Samples()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(sample.m_Name);
    std::vector<char> target(sample.m_Size);
    for (auto _ : state)
    {
        std::memcpy(target.data(), sample.m_pRecord, sample.m_Size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(sample.m_Size) * int64_t(state.iterations()));
}
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1)->Arg(2);

// A fresh block from the heap, the copy, and the block given back: what any copy that the caller
// owns pays at least.
void BM_MallocMemcpyFree(benchmark::State& state)
{
    const Sample& sample = Samples()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(sample.m_Name);
    for (auto _ : state)
    {
        void* block = std::malloc(sample.m_Size);
        std::memcpy(block, sample.m_pRecord, sample.m_Size);
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
        std::free(block);
    }
    state.SetBytesProcessed(int64_t(sample.m_Size) * int64_t(state.iterations()));
}
BENCHMARK(BM_MallocMemcpyFree)->Arg(0)->Arg(1)->Arg(2);

// Remembers the time per iteration of each run so the ratios can be printed after the table.
class TimeReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            // With repetitions the mean stands for the benchmark; otherwise its single run does.
            if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "mean" : m_Times.count(name) == 0)
                m_Times[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> m_Times;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (std::size_t i = 0; i < Samples().size(); ++i)
    {
        const std::string arg = std::to_string(i);
        const double clone = reporter.m_Times["BM_CloneByTypeId/" + arg];
        const double copy = reporter.m_Times["BM_Memcpy/" + arg];
        const double owned = reporter.m_Times["BM_MallocMemcpyFree/" + arg];
        if (clone > 0 && copy > 0 && owned > 0)
            std::printf("%-8s %7zu bytes: clone %9.1f ns, memcpy %9.1f ns (ratio %5.2f), malloc+memcpy+free "
                        "%9.1f ns (ratio %5.2f)\n",
                        Samples()[i].m_Name, Samples()[i].m_Size, clone, copy, clone / copy, owned, clone / owned);
    }
    benchmark::Shutdown();
    return 0;
}
