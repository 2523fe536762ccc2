// The SYSTEM INVENTORY page's full refresh (the one it runs whenever it is shown) on a full network
// (64 I/O devices, 64 hosts, 64 DSP servers, the simulated console's network64 fixture): the
// assigned inventory, both banks' tiles with each device's ownership and status, the server tiles,
// the surface tiles and the LAN-port list, every read synchronous on this thread through the main
// window. The reads counter is the number of engine reads one refresh makes. Against it: the same
// page's tiles filled from one inventory read only (no per-device reads), the floor of the road.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <map>
#include <memory>

#include "benchconsole.h"
#include "countinglink.h"
#include "simconsoleapi.h"
#include "simenginemodule.h"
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

void Report(benchmark::State& state, long long readsBefore)
{
    state.counters["reads"] =
        static_cast<double>(g_pLink->m_Reads - readsBefore) / static_cast<double>(state.iterations());
}

// The engine reads of one refresh by parameter type, and the devices it shows (tiles with a device).
void PrintReadsOfOneRefresh()
{
    const std::map<int, long long> before = g_pLink->m_ReadsByType;
    const long long all = g_pLink->m_Reads;
    g_pPage->RefreshPage();
    int devices = 0;
    for (int bank = 0; bank < 2; ++bank)
        for (int i = 0; i < ZCSystemInventoryTab::kBankTiles; ++i)
            devices += g_pPage->BankTile(bank, i)->GetMacAddress().isEmpty() ? 0 : 1;
    for (int i = 0; i < ZCSystemInventoryTab::kServerTiles; ++i)
        devices += g_pPage->ServerTile(i)->GetMacAddress().isEmpty() ? 0 : 1;
    std::printf("one refresh: %lld engine reads for %d devices shown; by parameter type:", g_pLink->m_Reads - all,
                devices);
    for (const auto& [type, count] : g_pLink->m_ReadsByType)
    {
        const auto it = before.find(type);
        const long long n = count - (it == before.end() ? 0 : it->second);
        if (n > 0)
            std::printf(" %d:%lld", type, n);
    }
    std::printf("\n");
}

void BM_InventoryPageFullRefresh(benchmark::State& state)
{
    const long long before = g_pLink->m_Reads;
    for (auto _ : state)
    {
        if (g_pPage->RefreshPage() != 0 || g_pPage->BankTile(0, 7)->GetDeviceName().isEmpty())
        {
            state.SkipWithError("refresh failed");
            return;
        }
    }
    Report(state, before);
}
BENCHMARK(BM_InventoryPageFullRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InventoryReadOnly(benchmark::State& state)
{
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    const long long before = g_pLink->m_Reads;
    for (auto _ : state)
    {
        // The twelve I/O devices in the page's places.
        if (g_pWindow->Services().GetMixerParam(inventory.get()) != 0 || inventory->m_IODevices.m_Count != 12)
        {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(inventory.get());
    }
    Report(state, before);
}
BENCHMARK(BM_InventoryReadOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return RunOnFullNetwork(
        argc, argv, "setupinventory",
        [](ZCMixerAppMainWnd& window, ZCCountingLink& link, auto run) {
            g_pWindow = &window;
            g_pLink = &link;
            // Wired as the GUI builder wires it: the window's services, and its notifications' object.
            ZCSystemInventoryTab page(&window.Services(), &window.GetEvents(), QStringLiteral("FOH"), 1120, 693);
            page.show();
            QCoreApplication::processEvents();
            g_pPage = &page;
            run();
            PrintReadsOfOneRefresh();
        },
        [](const ZCRatioReporter& reporter) {
            const double ms = reporter.Median("BM_InventoryPageFullRefresh");
            if (ms > 0)
                std::printf("full refresh: %.2f ms (median; aim: at most 4 ms)\n", ms);
            reporter.PrintRatio("full refresh against the read alone", "BM_InventoryPageFullRefresh",
                                "BM_InventoryReadOnly", "none: the read is the floor");
        });
}
