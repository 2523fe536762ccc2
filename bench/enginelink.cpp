// The engine link's two hot roads: notifications from the console's thread to a receiving
// notification interface (items per second), and the command queue's push, whose coalescing walk
// compares the new command with every waiting one (cost against queue length).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "mixercommandfunctors.h"
#include "simenginemodule.h"
#include "simsurfacedriver.h"
#include "zcnullappclient.h"
#include "zcrx_app.h"
#include "zsmixerappinitinfo.h"
#include "zsmixerparam.h"

namespace {

// Counts notifications and reads the record as a receiver would (type and value).
class ZCCountingClient : public ZCNullAppClient
{
public:
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        const auto* p = static_cast<const tqMixerNS::ZSMixerParam*>(n->m_pPayload);
        m_Sum.fetch_add(p->m_Value + p->m_Type, std::memory_order_relaxed);
        if (m_Count.fetch_add(1, std::memory_order_acq_rel) + 1 == m_Target.load())
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Cond.notify_all();
        }
        return 0;
    }

    void Expect(long long n)
    {
        m_Count.store(0);
        m_Target.store(n);
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Cond.wait_for(lock, std::chrono::seconds(60), [this] { return m_Count.load() >= m_Target.load(); });
    }

private:
    std::atomic<long long> m_Count{0};
    std::atomic<long long> m_Target{0};
    std::atomic<long long> m_Sum{0};
    std::mutex m_Mutex;
    std::condition_variable m_Cond;
};

int AnswerZero()
{
    return 0;
}

void BM_NotificationsFromTheEngineThread(benchmark::State& state)
{
    char home[] = "/tmp/kq4-bench-enginelink-XXXXXX";
    if (mkdtemp(home) == nullptr)
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    setenv("HOME", home, 1);
    setenv("XDG_DATA_HOME", home, 1);
    setenv("XDG_CONFIG_HOME", home, 1);
    ZCSimEngineModule& module = ZCSimEngineModule::Get();
    if (!module.IsLoaded())
    {
        state.SkipWithError(module.Error().c_str());
        return;
    }
    ZCCountingClient client;
    ZCRx_App::SetNotificationClient(&client);
    ZSMixerAppInitInfo info;
    void* handle = nullptr;
    if (module.Init()(&info, "Modules\\SurfaceDriver_App.dll", "KQ4", "", 0, nullptr, &handle, &AnswerZero, nullptr) !=
        0)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    ZCRx_App* rx = ZCRx_App::GetInstance();
    const long long batch = state.range(0);
    for (auto _ : state)
    {
        client.Expect(batch);
        module.Api()->FloodParams(4025, static_cast<int>(batch));
        if (!client.Wait())
        {
            state.SkipWithError("notifications did not arrive");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
    module.UnInit()(handle);
    rx->Release();
    ZCRx_App::SetNotificationClient(nullptr);
    const std::string remove = std::string("rm -rf '") + home + "'";
    if (std::system(remove.c_str()) != 0)
        state.SkipWithError("could not remove the temporary folder");
}
BENCHMARK(BM_NotificationsFromTheEngineThread)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

command_pattern::command DisplayUpdate(int32_t word)
{
    auto* block = static_cast<unsigned char*>(std::calloc(1, mixer_command::ZSDisplayUpdatePayload::kMinSize));
    const int32_t kind = 3;
    std::memcpy(block + 20, &kind, 4);
    std::memcpy(block + 32, &word, 4);
    return command_pattern::command::make(mixer_command::functor_SurfaceDisplayUpdate{{}, block, nullptr});
}

// A display update equal to the newest waiting one: the walk passes every older command first,
// then the payload is replaced in place, so the queue keeps its length.
void BM_CoalescingPushAgainstQueueLength(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    command_pattern::mixer_framework queue;
    for (int i = 0; i < length; ++i)
        queue.push(DisplayUpdate(i));
    for (auto _ : state)
        queue.push(DisplayUpdate(length - 1));
    state.SetComplexityN(length);
    if (queue.size() != static_cast<std::size_t>(length))
        state.SkipWithError("the queue changed length");
}
BENCHMARK(BM_CoalescingPushAgainstQueueLength)->RangeMultiplier(4)->Range(1, 4096)->Complexity(benchmark::oN);

// A command kind that never replaces: appended without a walk. The queue holds copies of one
// command that refer to one record; each push is followed by a pop so the length stays the same.
void BM_PlainPushAgainstQueueLength(benchmark::State& state)
{
    const int length = static_cast<int>(state.range(0));
    auto* record = new tqMixerNS::ZSMixerParam(7000);  // a meters batch of another type: never coalesces
    const auto plain =
        command_pattern::command::make(mixer_command::functor_SurfaceMixerParamUpdate_MetersBatch{{}, record, nullptr});
    {
        command_pattern::mixer_framework queue;
        for (int i = 0; i < length; ++i)
            queue.push(plain);
        command_pattern::command back;
        for (auto _ : state)
        {
            queue.push(plain);
            queue.pop_wait(back);
            queue.finished();
        }
        state.SetComplexityN(length);
        // Every copy refers to the one record: forget them without releasing.
        while (queue.size() > 0 && queue.pop_wait(back))
            queue.finished();
    }
    tqMixerNS::DeleteMixerParam(record);
}
BENCHMARK(BM_PlainPushAgainstQueueLength)->RangeMultiplier(4)->Range(1, 4096)->Complexity(benchmark::o1);

}  // namespace

BENCHMARK_MAIN();
