// The main window's full inventory refresh on a full network (64 I/O devices, 64 hosts, 64 DSP
// servers, the simulated console's network64 fixture, with the only server of this host last): the
// network status of the top bar and the tray (OnInventoryChanged), then the assigned devices in
// bank order and their track types, as the inventory page reads them on every inventory change.
// Every read is synchronous on this thread, nothing cached between refreshes. The reads counter is
// the number of engine reads one refresh makes; the network status alone is measured apart.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <QApplication>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "simconsoleapi.h"
#include "benchconsole.h"
#include "simenginemodule.h"
#include "zcenginelink.h"
#include "zcmixerappmainwnd.h"
#include "zcrx_app.h"
#include "zsmixerappinitinfo.h"
#include "zsvndevice.h"

namespace {

ZCMixerAppMainWnd* g_pWindow = nullptr;

// The window's engine link, counting the reads it passes on.
class ZCCountingLink final : public ZIEngineLink
{
public:
    explicit ZCCountingLink(ZCRx_App& rx) : m_Link(rx) {}

    bool IsConnected() const override { return true; }
    int Get(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        ++m_Reads;
        return m_Link.Get(record);
    }
    int Set(tqMixerNS::ZSMixerBasicStruct* record) override { return m_Link.Set(record); }
    int SendSurfaceEvent(ZSSurfaceEvent* event) override { return m_Link.SendSurfaceEvent(event); }
    int SendSurfaceEventAsync(ZSSurfaceEvent* event) override { return m_Link.SendSurfaceEventAsync(event); }
    int SendInterMapSurfaceCommand(const ZSSurfaceCommand* command) override
    {
        return m_Link.SendInterMapSurfaceCommand(command);
    }
    int OverviewSectionViewModeWasChanged(int section, const ZSSurfaceViewID& view) override
    {
        return m_Link.OverviewSectionViewModeWasChanged(section, view);
    }
    int IOViewModeWasChanged(int mode) override { return m_Link.IOViewModeWasChanged(mode); }
    int SetCurrentMatrixViewAssignmentsInfo(ZSSurfaceDeviceChannelAssignmentPairsInfo* info) override
    {
        return m_Link.SetCurrentMatrixViewAssignmentsInfo(info);
    }
    int LoadConfigByType(unsigned short type) override { return m_Link.LoadConfigByType(type); }
    ZCAppLogic& Logic() override { return m_Link.Logic(); }

    long long m_Reads = 0;

private:
    ZCRxEngineLink m_Link;
};

ZCCountingLink* g_pLink = nullptr;

void Report(benchmark::State& state, long long readsBefore)
{
    state.counters["reads"] =
        static_cast<double>(g_pLink->m_Reads - readsBefore) / static_cast<double>(state.iterations());
}

void BM_FullInventoryRefresh(benchmark::State& state)
{
    std::vector<tqMixerNS::ZSVNDevice> devices;
    QList<int> tracks;
    const long long before = g_pLink->m_Reads;
    for (auto _ : state)
    {
        const int status = g_pWindow->OnInventoryChanged();
        const int inventory = g_pWindow->GetVNInventory(devices);
        const int types = g_pWindow->GetAssignedVNDevicesTrackTypeList(tracks);
        if (status != 0 || inventory != 0 || types != 0 || devices.size() != 16)
        {
            state.SkipWithError("refresh failed");
            return;
        }
        benchmark::DoNotOptimize(devices.data());
    }
    Report(state, before);
}
BENCHMARK(BM_FullInventoryRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NetworkStatusOnly(benchmark::State& state)
{
    const long long before = g_pLink->m_Reads;
    for (auto _ : state)
        if (g_pWindow->OnInventoryChanged() != 0)
        {
            state.SkipWithError("status failed");
            return;
        }
    Report(state, before);
}
BENCHMARK(BM_NetworkStatusOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    const ZCBenchHome home("inventory");
    if (!home.Ok())
        return 1;
    QApplication app(argc, argv);
    void* handle = nullptr;
    if (StartBenchConsole("network64", &handle) != 0)
        return 1;
    ZCRx_App* rx = ZCRx_App::GetInstance();
    {
        ZCCountingLink link(*rx);
        auto window = std::make_unique<ZCMixerAppMainWnd>(800, 600, ZSStartupOptions());
        window->SetEngineLink(&link);
        g_pWindow = window.get();
        g_pLink = &link;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        window->SetEngineLink(nullptr);
    }
    ZCSimEngineModule::Get().UnInit()(handle);
    rx->Release();
    return home.Remove() ? 0 : 1;
}
