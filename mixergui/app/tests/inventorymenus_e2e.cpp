// The inventory page's device menus in the running program: its own main road builds the window
// against the simulated console, and a driver that starts with the application acts as the user
// with real pointer clicks on a virtual X display. An unassigned device identifies while the user
// opens an empty slot's menu and closes it without a choice: its identifying stops. Then Stage A's
// menu makes Stage B the clock master, shares Stage A and makes it exclusive again; the console's
// state shows each. Every wait is bounded; the program exits 0 when all held.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" inventorymenus_e2e <folder>
#include "zcdevicecontrol.h"
#include "zce2edriver.h"
#include "zce2einventory.h"
#include "zce2emain.h"
#include "zcmixerappmainwnd.h"
#include "zcsysteminventorytab.h"
#include "zemixerparamtype.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamsoemaster.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>

#include <functional>
#include <vector>

namespace {

using e2e::MixerMainWindow;

using e2e::EntryCentre;
using e2e::MenuEntry;

QString g_Folder;
// The default fixture's devices: Stage A in bank A's first slot, owned here; Stage B unassigned.
const char* const kStageA = "00:1d:c1:0a:ff:02";
const char* const kStageB = "00:1d:c1:0a:ff:03";

ZCSystemInventoryTab* Page()
{
    return e2e::InventoryPage();
}
QMenu* OpenMenu()
{
    return e2e::OpenDeviceMenu();
}

// The console's answers.
bool Identifying(const char* mac)
{
    tqMixerNS::ZSMixerParamIdentifyDevice identify(0);
    identify.m_DeviceID = mac;
    return MixerMainWindow() && MixerMainWindow()->Services().GetMixerParam(&identify) == 0 && identify.m_Value != 0;
}
QString ClockMaster()
{
    tqMixerNS::ZSMixerParamSOEMaster master;
    return MixerMainWindow() && MixerMainWindow()->Services().GetMixerParam(&master) == 0
               ? QString::fromLatin1(master.m_DeviceID.c_str())
               : QString();
}
int OwnerState(const char* mac)
{
    tqMixerNS::ZSMixerParamOwnershipInfo info;
    info.m_DeviceID = mac;
    return MixerMainWindow() && MixerMainWindow()->Services().GetMixerParam(&info) == 0
               ? info.m_Ownership.m_PrimaryState
               : -1;
}

using e2e::ClickAt;
using e2e::MoveTo;
// A right-click on a bank A tile's header.
bool RightClickTile(int index)
{
    return e2e::RightClickBankTile(0, index);
}
// A click on an entry of the open device menu.
bool ClickEntry(const char* text)
{
    QMenu* menu = OpenMenu();
    QAction* action = MenuEntry(menu, QString::fromLatin1(text));
    return action && ClickAt(EntryCentre(menu, action));
}

QPoint SetMasterCentre()
{
    QMenu* menu = OpenMenu();
    QAction* entry = MenuEntry(menu, QStringLiteral("Set Master"));
    return entry ? EntryCentre(menu, entry) : QPoint();
}

e2e::Step Step(const char* what, std::function<bool()> until, std::function<bool()> then, const char* shot = "")
{
    return {QString::fromUtf8(what), std::move(until), QString::fromLatin1(shot), std::move(then), true};
}

void StartDriver()
{
    std::vector<e2e::Step> steps = {
        Step(
            "the window is up against the console",
            [] { return MixerMainWindow() && MixerMainWindow()->IsEngineReady(); },
            [] {
                QAbstractButton* setup = e2e::FindButton(MixerMainWindow(), QStringLiteral("SETUP"));
                return setup && e2e::Click(setup);
            }),
        Step(
            "the inventory shows Stage A in bank A",
            [] { return Page() && Page()->BankTile(0, 0)->GetMacAddress() == QLatin1String(kStageA); },
            [] {
                // Stage B blinks as its identify button in a menu row would start it.
                return MixerMainWindow()->Services().SetDeviceIdentifyState(kStageB, 0, true) == 0 && RightClickTile(1);
            }),
        Step(
            "the empty slot's menu offers Stage B while it identifies",
            [] {
                return OpenMenu() && MenuEntry(OpenMenu(), QStringLiteral("Network Devices")) && Identifying(kStageB);
            },
            [] {
                return e2e::Xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
            },
            "empty_slot_menu.png"),
        Step(
            "closed without a choice: Stage B no longer identifies",
            [] { return !OpenMenu() && !Identifying(kStageB); }, [] { return RightClickTile(0); }),
        Step(
            "Stage A's menu offers the clock masters",
            [] { return MenuEntry(OpenMenu(), QStringLiteral("Set Master")); },
            [] { return MoveTo(SetMasterCentre() - QPoint(30, 0)); }),
        // The pointer goes on along the entry, as a hand moves: the menu opens the sub-menu on
        // motion over the entry, and motions sent at once reach it as one.
        Step(
            "the pointer is over the menu", [] { return OpenMenu() != nullptr; },
            [] { return MoveTo(SetMasterCentre()); }),
        Step(
            "the clock-master list is open",
            [] {
                QMenu* master = Page()->GetClockMasterMenu();
                return master && master->isVisible();
            },
            [] {
                QMenu* master = Page()->GetClockMasterMenu();
                for (QAction* action : master->actions())
                    if (action->data().toString() == QLatin1String(kStageB))
                    {
                        // Along the row first, so the list stays open on the way.
                        const QPoint at = EntryCentre(master, action);
                        return MoveTo(QPoint(master->mapToGlobal(QPoint(4, 0)).x(), at.y())) && ClickAt(at);
                    }
                return false;
            },
            "set_master.png"),
        Step(
            "the console's clock master is Stage B", [] { return ClockMaster() == QLatin1String(kStageB); },
            [] { return RightClickTile(0); }),
        Step(
            "Stage A's menu offers sharing", [] { return MenuEntry(OpenMenu(), QStringLiteral("Share")); },
            [] { return ClickEntry("Share"); }, "share_menu.png"),
        Step(
            "the console shares Stage A", [] { return !OpenMenu() && OwnerState(kStageA) == 2; },
            [] { return RightClickTile(0); }),
        Step(
            "Stage A's menu shows it shared",
            [] {
                QAction* share = MenuEntry(OpenMenu(), QStringLiteral("Share"));
                return share && share->isChecked();
            },
            [] { return ClickEntry("Share"); }),
        Step(
            "the console has Stage A exclusive again", [] { return !OpenMenu() && OwnerState(kStageA) == 3; },
            [] { return true; }, "exclusive.png"),
    };
    new e2e::Driver(g_Folder, QStringLiteral("inventorymenus"), std::move(steps));
}

}  // namespace

KQ4_E2E_PROGRAM(StartDriver, g_Folder)
