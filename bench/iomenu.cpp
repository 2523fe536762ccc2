// A channel's outputs menu for 16 devices of 64 channels, built from the simulated console as the
// routing menus build it (every engine read synchronous, nothing cached between menus), against a
// plain QMenu holding the same number of items in the same nesting, built in the same run. The
// whole path is what the user waits for before the menu shows: the descriptor tree, the popup model
// filled from it with each action registered by its id (as the overview page does), the QMenu made
// from the popup model (as the overview module makes it) and the popup model given back. The reads
// counter is the number of engine reads one menu makes.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "benchconsole.h"
#include "iomenuconsole.h"
#include "ratioreporter.h"
#include "simenginemodule.h"
#include "zcmixermenuutils.h"
#include "zcrx_app.h"
#include "zsmenu.h"
#include "zsmixerappinitinfo.h"

namespace {

namespace PVM = tqTarnoV12_3_0_112::PluginViewManager;
using tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuAction;
using tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuLevel;

const tqMixerNS::ZSTrackID kStrip(0, 2);
constexpr int kDevices = 16;
constexpr int kChannels = 64;

iomenutest::ZCIOMenuConsole* g_pConsole = nullptr;

long long CountItems(const ZSMenuLevel& level)
{
    long long n = 0;
    for (const auto& c : level.m_Children)
    {
        ++n;
        if (const auto* l = dynamic_cast<const ZSMenuLevel*>(c.get()))
            n += CountItems(*l);
    }
    return n;
}

// The same tree as plain Qt: a sub-menu per level, an action per item, texts copied.
void Mirror(const ZSMenuLevel& level, QMenu& menu)
{
    for (const auto& c : level.m_Children)
    {
        if (const auto* l = dynamic_cast<const ZSMenuLevel*>(c.get()))
            Mirror(*l, *menu.addMenu(QString::fromStdString(l->m_Text)));
        else
            menu.addAction(QString::fromStdString(c->m_Text));
    }
}

void BM_RoutingOutputsMenu(benchmark::State& state)
{
    tqMixerMenuUtilsNS::ZCMixerMenuUtils utils(&g_pConsole->m_Provider);
    long long items = 0;
    const long long readsBefore = g_pConsole->m_Provider.m_Reads;
    for (auto _ : state)
    {
        auto root = utils.BuildIOMenu(kStrip, tqMixerMenuUtilsNS::ZCMixerMenuUtils::eMenuOutputs);
        if (!root)
        {
            state.SkipWithError("no menu");
            return;
        }
        items = CountItems(*root);
        benchmark::DoNotOptimize(root.get());
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["reads"] =
        static_cast<double>(g_pConsole->m_Provider.m_Reads - readsBefore) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoutingOutputsMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainQMenuOfTheSameItems(benchmark::State& state)
{
    tqMixerMenuUtilsNS::ZCMixerMenuUtils utils(&g_pConsole->m_Provider);
    const auto root = utils.BuildIOMenu(kStrip, tqMixerMenuUtilsNS::ZCMixerMenuUtils::eMenuOutputs);
    if (!root)
    {
        state.SkipWithError("no menu");
        return;
    }
    for (auto _ : state)
    {
        QMenu menu;
        Mirror(*root, menu);
        benchmark::DoNotOptimize(&menu);
    }
    state.counters["items"] = static_cast<double>(CountItems(*root));
}
BENCHMARK(BM_PlainQMenuOfTheSameItems)->Unit(benchmark::kMillisecond)->UseRealTime();

// The overview page's action registry: each descriptor by its id, kept while the menu is up.
class ZCActionRegistry : public tqMixerMenuUtilsNS::ZCMixerGeneratorProvider
{
public:
    int CreateConnect(std::shared_ptr<ZSMenuAction> descriptor) override
    {
        if (descriptor)
            m_Actions[descriptor->m_ActionID] = descriptor.get();
        return 0;
    }
    std::map<int32_t, ZSMenuAction*> m_Actions;
};

// A QMenu from the popup model, item by item as the overview module shows a popup: texts,
// sub-menus, disabled and checked states, each action's data its id, each action's state set
// before the menu holds it, and each sub-menu filled the first time it is about to show.
void FillFromPopupModel(QMenu& target, PVM::ZSMenu* menu)
{
    unsigned short count = 0;
    if (PVM::GetMenuItemCount(menu, count) != 0)
        return;
    for (unsigned short i = 0; i < count; ++i)
    {
        PVM::ZCMenuItemInfo item;
        if (PVM::GetMenuItemByIndex(menu, i, item, true) != 0)
            continue;
        if (item.m_Flags & PVM::ZCMenuItemInfo::eFlagSeparator)
        {
            target.addSeparator();
            continue;
        }
        const QString text = QString::fromUtf8(item.m_Text.c_str());
        const bool enabled = (item.m_Flags & PVM::ZCMenuItemInfo::eFlagDisabled) == 0;
        if (item.m_pSubMenu)
        {
            QMenu* sub = target.addMenu(text);
            sub->setEnabled(enabled);
            PVM::ZSMenu* level = item.m_pSubMenu;
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, level] {
                if (sub->isEmpty())
                    FillFromPopupModel(*sub, level);
            });
            continue;
        }
        auto* action = new QAction(text, &target);
        action->setEnabled(enabled);
        if (item.m_Flags & PVM::ZCMenuItemInfo::eFlagChecked)
        {
            action->setCheckable(true);
            action->setChecked(true);
        }
        action->setData(static_cast<int>(reinterpret_cast<intptr_t>(item.GetUserData())));
        target.addAction(action);
    }
}

// Opens every sub-menu as far as filling it goes, as a user who visits them all would.
long long OpenEverySubMenu(QMenu& menu)
{
    long long items = 0;
    for (QAction* action : menu.actions())
    {
        ++items;
        if (QMenu* sub = action->menu())
        {
            emit sub->aboutToShow();
            items += OpenEverySubMenu(*sub);
        }
    }
    return items;
}

// Descriptors, popup model with its registered actions, the QMenu, the popup model given back;
// with every sub-menu opened when visitAll is set.
void RoutingMenuWholePath(benchmark::State& state, bool visitAll)
{
    tqMixerMenuUtilsNS::ZCMixerMenuUtils utils(&g_pConsole->m_Provider);
    long long items = 0;
    long long shown = 0;
    for (auto _ : state)
    {
        auto root = utils.BuildIOMenu(kStrip, tqMixerMenuUtilsNS::ZCMixerMenuUtils::eMenuOutputs);
        PVM::ZSMenu* popup = nullptr;
        if (!root || PVM::CreatePopupMenu(PVM::ZCMenuCreationOptions(14), popup) != 0 || !popup)
        {
            state.SkipWithError("no menu");
            return;
        }
        ZCActionRegistry registry;
        tqMixerMenuUtilsNS::BuildMenuFromDescriptors(&registry, popup, root);
        {
            QMenu menu;
            FillFromPopupModel(menu, popup);
            shown = visitAll ? OpenEverySubMenu(menu) : menu.actions().size();
            benchmark::DoNotOptimize(&menu);
        }
        PVM::DisposeMenu(popup);
        items = CountItems(*root);
    }
    state.counters["items"] = static_cast<double>(items);
    state.counters["qt_items"] = static_cast<double>(shown);
}

void BM_RoutingMenuWholePath(benchmark::State& state)
{
    RoutingMenuWholePath(state, false);
}
BENCHMARK(BM_RoutingMenuWholePath)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoutingMenuEverySubMenuOpened(benchmark::State& state)
{
    RoutingMenuWholePath(state, true);
}
BENCHMARK(BM_RoutingMenuEverySubMenuOpened)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return RunWithBenchConsole(argc, argv, "iomenu", nullptr, [&](ZCRx_App& rx) {
        iomenutest::ZCIOMenuConsole console(&rx);
        std::vector<iomenutest::ZSDeviceSpec> devices;
        for (int d = 0; d < kDevices; ++d)
        {
            char mac[18];
            std::snprintf(mac, sizeof mac, "00:1d:c1:00:02:%02x", d);
            iomenutest::ZSDeviceSpec spec;
            spec.m_Name = "Dev" + std::to_string(d);
            spec.m_MAC = mac;
            spec.m_Inputs = kChannels;
            spec.m_Outputs = kChannels;
            devices.push_back(spec);
        }
        int result = console.SetDevices(devices);
        if (result == 0)
            result = console.SetStrip(kStrip, 2, 101, 2, 101);
        if (result == 0)
            result = console.SetLock(false, false);
        if (result == 0)
            result = console.SetOutConnections({});
        if (result == 0)
            result = console.ConnectOutputs(kStrip, tqMixerNS::ZSTrackID(11, 3), 10, 2);
        if (result != 0)
            return result;
        g_pConsole = &console;
        // The first menu of the process loads the style's fonts and metrics: that is done once here,
        // so that neither case pays for it in whichever repetition comes first.
        {
            tqMixerMenuUtilsNS::ZCMixerMenuUtils utils(&console.m_Provider);
            const auto root = utils.BuildIOMenu(kStrip, tqMixerMenuUtilsNS::ZCMixerMenuUtils::eMenuOutputs);
            QMenu menu;
            if (root)
                Mirror(*root, menu);
        }
        benchmark::Initialize(&argc, argv);
        ZCRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        reporter.PrintRatio("routing menu, whole path", "BM_RoutingMenuWholePath", "BM_PlainQMenuOfTheSameItems",
                            "at most 1.3");
        reporter.PrintRatio("routing menu, every sub-menu opened", "BM_RoutingMenuEverySubMenuOpened",
                            "BM_PlainQMenuOfTheSameItems", "none: a user who opens all of them");
        reporter.PrintRatio("routing menu, descriptors only", "BM_RoutingOutputsMenu", "BM_PlainQMenuOfTheSameItems",
                            "none: a part of the whole path");
        benchmark::Shutdown();
        return 0;
    });
}
