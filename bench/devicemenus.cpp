// Building the inventory page's device menu for a bank slot that holds a device, on a full network
// (64 I/O devices, 64 hosts and 64 DSP servers, the simulated console's network64 fixture): the full
// inventory, the device rows of the slot's device lists sorted by owner with one ownership read per
// record, the DAW hosts, the offline devices, the clock-master sub-menu and the device's options,
// every read synchronous on this thread through the main window. The counters are the engine reads
// and the ownership reads one menu makes. Against it: the one full-inventory read it starts with.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMenu>

#include <cstdio>

#include "benchconsole.h"
#include "countinglink.h"
#include "zcdevicecontrol.h"
#include "zcmixerappmainwnd.h"
#include "zcsysteminventorytab.h"
#include "zemixerparamtype.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"

namespace {

ZCMixerAppMainWnd* g_pWindow = nullptr;
ZCCountingLink* g_pLink = nullptr;
ZCSystemInventoryTab* g_pPage = nullptr;

void Report(benchmark::State& state, long long readsBefore, long long ownershipBefore)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["reads"] = static_cast<double>(g_pLink->m_Reads - readsBefore) / n;
    state.counters["ownership_reads"] =
        static_cast<double>(g_pLink->m_ReadsByType[tqMixerNS::eMixerParamType_OwnershipInfo] - ownershipBefore) / n;
}

void BM_DeviceMenuOfAnOccupiedSlot(benchmark::State& state)
{
    ZCDeviceControl* tile = g_pPage->BankTile(0, 0);
    const long long reads = g_pLink->m_Reads;
    const long long ownership = g_pLink->m_ReadsByType[tqMixerNS::eMixerParamType_OwnershipInfo];
    for (auto _ : state)
    {
        if (!g_pPage->BuildDeviceMenu(tile) || g_pPage->GetDeviceContextMenu()->actions().size() < 4)
        {
            state.SkipWithError("no menu");
            return;
        }
    }
    Report(state, reads, ownership);
}
BENCHMARK(BM_DeviceMenuOfAnOccupiedSlot)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullInventoryReadOnly(benchmark::State& state)
{
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_FullInventory);
    const long long reads = g_pLink->m_Reads;
    const long long ownership = g_pLink->m_ReadsByType[tqMixerNS::eMixerParamType_OwnershipInfo];
    for (auto _ : state)
    {
        if (g_pWindow->Services().GetMixerParam(inventory.get()) != 0 || inventory->m_IODevices.m_Count != 64)
        {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(inventory.get());
    }
    Report(state, reads, ownership);
}
BENCHMARK(BM_FullInventoryReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return RunOnFullNetwork(
        argc, argv, "devicemenus",
        [](ZCMixerAppMainWnd& window, ZCCountingLink& link, auto run) {
            g_pWindow = &window;
            g_pLink = &link;
            // Wired as the GUI builder wires it: the window's services, and its notifications' object.
            ZCSystemInventoryTab page(&window.Services(), &window.GetEvents(), QStringLiteral("FOH"), 1120, 693);
            page.show();
            page.RefreshPage();
            QCoreApplication::processEvents();
            g_pPage = &page;
            if (page.BankTile(0, 0)->GetMacAddress().isEmpty())
            {
                std::fprintf(stderr, "bank A's first slot holds no device\n");
                return;
            }
            run();
        },
        [](const ZCRatioReporter& reporter) {
            reporter.PrintRatio("device menu against the read alone", "BM_DeviceMenuOfAnOccupiedSlot",
                                "BM_FullInventoryReadOnly", "none: the read is the floor");
        });
}
