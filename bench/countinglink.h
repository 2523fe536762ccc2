// What the benchmarks of the main window on the full network share: the window's engine link,
// which passes every call on to the simulated console's link and counts the reads, and the run of
// the benchmarks against such a window in a temporary home.
#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>
#include <map>
#include <memory>

#include "benchconsole.h"
#include "ratioreporter.h"
#include "zcenginelink.h"
#include "zcmixerappmainwnd.h"
#include "zcrx_app.h"
#include "zsmixerparam.h"

class ZCCountingLink final : public ZCForwardingEngineLink
{
public:
    // The base takes only the reference of m_Link, which is made right after it.
    explicit ZCCountingLink(ZCRx_App& rx) : ZCForwardingEngineLink(m_Link), m_Link(rx) {}

    int Get(tqMixerNS::ZSMixerBasicStruct* record) override
    {
        ++m_Reads;
        if (record->m_Kind == tqMixerNS::eMixerStructKind_Param)
            ++m_ReadsByType[static_cast<tqMixerNS::ZSMixerParam*>(record)->m_Type];
        return ZCForwardingEngineLink::Get(record);
    }

    long long m_Reads = 0;
    std::map<int, long long> m_ReadsByType;  // parameter reads by type id

private:
    ZCRxEngineLink m_Link;
};

// Starts the console on the network64 fixture, makes a main window whose link counts the reads,
// and runs the benchmarks inside withWindow(window, link, run), which calls run() once it has set
// up what the benchmarks need; summary(reporter), when given, prints the closing lines after the
// table. Returns main's result.
template <class F>
int RunOnFullNetwork(int argc, char** argv, const char* name, F withWindow,
                     std::function<void(const ZCRatioReporter&)> summary = nullptr)
{
    return RunWithBenchConsole(argc, argv, name, "network64", [&](ZCRx_App& rx) {
        ZCCountingLink link(rx);
        auto window = std::make_unique<ZCMixerAppMainWnd>(800, 600, ZSStartupOptions());
        window->SetEngineLink(&link);
        withWindow(*window, link, [&] {
            benchmark::Initialize(&argc, argv);
            ZCRatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            if (summary)
                summary(reporter);
            benchmark::Shutdown();
        });
        window->SetEngineLink(nullptr);
        return 0;
    });
}
