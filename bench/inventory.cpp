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

#include "benchconsole.h"
#include "countinglink.h"
#include "simconsoleapi.h"
#include "simenginemodule.h"
#include "zcenginelink.h"
#include "zcmixerappmainwnd.h"
#include "zcrx_app.h"
#include "zsmixerappinitinfo.h"
#include "zsvndevice.h"

namespace {

ZCMixerAppMainWnd* g_pWindow = nullptr;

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
        const int status = g_pWindow->Services().OnInventoryChanged();
        const int inventory = g_pWindow->Services().GetVNInventory(devices);
        const int types = g_pWindow->Services().GetAssignedVNDevicesTrackTypeList(tracks);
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
        if (g_pWindow->Services().OnInventoryChanged() != 0)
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
    return RunOnFullNetwork(argc, argv, "inventory", [](ZCMixerAppMainWnd& window, ZCCountingLink& link, auto run) {
        g_pWindow = &window;
        g_pLink = &link;
        run();
    });
}
