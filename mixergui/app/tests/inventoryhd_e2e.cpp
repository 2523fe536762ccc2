// A device's HD channel groups in the running program: its own main road builds the window against
// the simulated console, and a driver acts as the user with real pointer events on a virtual X
// display. Stage A's context menu is opened with a right-click; the HD sub-menu, which the page
// adds only when asked by name, is added to the open menu; the user chooses the second group with
// the pointer; the console then routes the group's channels and the tile shows the HD suffix.
// Opened again, the menu shows the group checked; choosing it again takes the assignment away.
// Every wait is bounded; the program exits 0 when all held.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" inventoryhd_e2e <folder>
#include "zcdevicecontrol.h"
#include "zce2edriver.h"
#include "zce2einventory.h"
#include "zce2emain.h"
#include "zcmixerappmainwnd.h"
#include "zcsysteminventorytab.h"
#include "zemixerparamtype.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using e2e::EntryCentre;
using e2e::MenuEntry;
using e2e::MixerMainWindow;

QString g_Folder;
// The default fixture's Stage A: bank A's first slot (absolute I/O track 0), 32 HD channels.
const char* const kStageA = "00:1d:c1:0a:ff:02";
const char* const kHDTitle = "HD Assignments";
const char* const kGroup2 = "2: 1-16";

ZCSystemInventoryTab* Page()
{
    return e2e::InventoryPage();
}
QMenu* OpenMenu()
{
    return e2e::OpenDeviceMenu();
}

QMenu* HDMenu()
{
    QAction* entry = MenuEntry(OpenMenu(), QString::fromLatin1(kHDTitle));
    return entry && entry->menu() && entry->menu()->isVisible() ? entry->menu() : nullptr;
}

ZCDeviceControl* StageATile()
{
    return Page() ? Page()->BankTile(0, 0) : nullptr;
}

// The channels the console routes to Stage A's output track.
std::vector<int32_t> RoutedOutputs()
{
    std::vector<int32_t> channels;
    if (MixerMainWindow())
        MixerMainWindow()->Services().GetTrackAssignmentList(tqMixerNS::ZSTrackID(11, 0), channels);
    std::sort(channels.begin(), channels.end());
    return channels;
}

bool StatusEndsWith(const char* suffix)
{
    ZCDeviceControl* tile = StageATile();
    return tile && tile->StatusLabel()->text().endsWith(QLatin1String(suffix));
}

using e2e::MoveTo;
bool RightClickStageA()
{
    return e2e::RightClickBankTile(0, 0);
}

// The page adds the sub-menu to the open context menu when asked by name, with Stage A's record.
bool AddHDSubMenu()
{
    ZCSystemInventoryTab* page = Page();
    auto assigned = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    if (!page || MixerMainWindow()->Services().GetMixerParam(assigned.get()) != 0)
        return false;
    const tqMixerNS::ZSVNDevice* stageA = assigned->m_IODevices.FindDeviceByMAC(kStageA);
    return stageA &&
           QMetaObject::invokeMethod(page, "AddAssignToHDSubMenu", Q_ARG(QString, QString::fromLatin1(kHDTitle)),
                                     Q_ARG(tqMixerNS::ZSVNDevice, *stageA), Q_ARG(QFont, page->GetMenuFont()));
}

QPoint HDEntryCentre()
{
    QAction* entry = MenuEntry(OpenMenu(), QString::fromLatin1(kHDTitle));
    return entry ? EntryCentre(OpenMenu(), entry) : QPoint();
}

// Along the group's row first, so the sub-menu stays open on the way, then a click on it.
bool ClickGroup2()
{
    QMenu* menu = HDMenu();
    QAction* group = MenuEntry(menu, QString::fromLatin1(kGroup2));
    if (!group)
        return false;
    const QPoint at = EntryCentre(menu, group);
    return MoveTo(QPoint(menu->mapToGlobal(QPoint(4, 0)).x(), at.y())) && e2e::ClickAt(at);
}

bool Group2Checked()
{
    QAction* group = MenuEntry(HDMenu(), QString::fromLatin1(kGroup2));
    return group && group->isChecked();
}

e2e::Step Step(const char* what, std::function<bool()> until, std::function<bool()> then, const char* shot = "")
{
    return {QString::fromUtf8(what), std::move(until), QString::fromLatin1(shot), std::move(then), true};
}

// The steps that open Stage A's menu with its HD sub-menu and point into the sub-menu.
std::vector<e2e::Step> OpenHDMenu(const char* opened)
{
    return {
        Step(
            "Stage A's menu is open", [] { return MenuEntry(OpenMenu(), QStringLiteral("Remove")) != nullptr; },
            [] { return AddHDSubMenu(); }),
        Step(
            "the menu offers the HD groups", [] { return !HDEntryCentre().isNull(); },
            [] { return MoveTo(HDEntryCentre() - QPoint(30, 0)); }),
        // The pointer goes on along the entry, as a hand moves: the menu opens the sub-menu on
        // motion over the entry.
        Step(
            "the pointer is over the menu", [] { return OpenMenu() != nullptr; },
            [] { return MoveTo(HDEntryCentre()); }),
        Step(
            opened, [] { return MenuEntry(HDMenu(), QString::fromLatin1(kGroup2)) != nullptr; }, [] { return true; }),
    };
}

void StartDriver()
{
    const std::vector<int32_t> group2 = [] {
        std::vector<int32_t> channels;
        for (int32_t c = 16; c < 32; ++c)
            channels.push_back(c);
        return channels;
    }();
    std::vector<e2e::Step> steps = {
        Step(
            "the window is up against the console",
            [] { return MixerMainWindow() && MixerMainWindow()->IsEngineReady(); },
            [] {
                QAbstractButton* setup = e2e::FindButton(MixerMainWindow(), QStringLiteral("SETUP"));
                return setup && e2e::Click(setup);
            }),
        Step(
            "the inventory shows Stage A in bank A with nothing routed",
            [] {
                return StageATile() && StageATile()->GetMacAddress() == QLatin1String(kStageA) &&
                       RoutedOutputs().empty();
            },
            [] { return RightClickStageA(); }),
    };
    for (e2e::Step& s : OpenHDMenu("the HD groups are open, none checked"))
        steps.push_back(std::move(s));
    steps.back().until = [] { return MenuEntry(HDMenu(), QString::fromLatin1(kGroup2)) && !Group2Checked(); };
    steps.back().shot = QStringLiteral("hd_groups.png");
    steps.back().then = [] { return ClickGroup2(); };
    steps.push_back(Step(
        "the console routes the second group and the tile shows it HD",
        [group2] { return !OpenMenu() && RoutedOutputs() == group2 && StatusEndsWith(" SR HD"); },
        [] { return RightClickStageA(); }, "hd_assigned.png"));
    for (e2e::Step& s : OpenHDMenu("the HD groups are open again"))
        steps.push_back(std::move(s));
    steps.back().until = [] { return Group2Checked(); };
    steps.back().shot = QStringLiteral("hd_checked.png");
    steps.back().then = [] { return ClickGroup2(); };
    steps.push_back(Step(
        "the console no longer routes the group and the tile shows its mode",
        [] { return !OpenMenu() && RoutedOutputs().empty() && StatusEndsWith(" VNP MODE"); }, [] { return true; },
        "hd_removed.png"));
    new e2e::Driver(g_Folder, QStringLiteral("inventoryhd"), std::move(steps));
}

}  // namespace

KQ4_E2E_PROGRAM(StartDriver, g_Folder)
