// The network devices in the running program: its own main road builds the window against the
// simulated console, and a driver that starts with the application acts as the user with real
// pointer clicks on a virtual X display. On the SYSTEM INVENTORY page it opens the firmware update
// of the DSP server DSP-B, declines the storage question (nothing is started), starts it on a
// chosen storage device and sees it fail with the console's answer, the server keeping its
// firmware; then it updates the I/O device Stage A, whose progress runs to the end and whose new
// firmware the console then reports. Then, from the device menus, it puts Stage B into bank A's
// second slot, declines its removal (it stays), opens its menu again from a right-click on its
// picture and removes it; the console's state shows each. Last, Stage A's settings button shows
// the device's control panel, which OK puts away.
// Every wait is bounded; the program exits 0 when all held.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" devices_e2e <folder>
#include "simenginemodule.h"
#include "zccustomlabel.h"
#include "zccustommsgbox.h"
#include "zcdeviceactions.h"
#include "zcdevicecontrol.h"
#include "zcdevicemenuentry.h"
#include "zcdevicese2e.h"
#include "zce2edriver.h"
#include "zce2einventory.h"
#include "zce2emain.h"
#include "zcfwupdatedlg.h"
#include "zcmixerappmainwnd.h"
#include "zcsimconsolewnd.h"
#include "zcsysteminventorytab.h"
#include "zctoastwidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The device control panel the console shows, as a notice of its own on the screen; null while none.
ZCToastWidget* DevicePanel()
{
    return e2e::VisibleTopLevel<ZCToastWidget>();
}

// A right-click in the middle of a tile's device picture.
bool RightClickTilePicture(ZCDeviceControl* tile)
{
    QWidget* picture = tile ? tile->ImageLabel() : nullptr;
    return picture && picture->isVisible() && e2e::MoveTo(picture->mapToGlobal(picture->rect().center())) &&
           e2e::Xdotool({QStringLiteral("click"), QStringLiteral("3")});
}

using e2e::ConsoleFirmware;
using e2e::ConsolePlace;
using e2e::FirmwareDialog;
using e2e::InventoryPage;
using e2e::MixerMainWindow;
using e2e::MoveTo;
using e2e::OpenDeviceMenu;
using e2e::RightClickBankTile;

using e2e::EntryCentre;
using e2e::MenuEntry;

using e2e::ClickAt;

QString g_Folder;
const char* const kServerB = "00:1d:c1:0a:ff:11";  // fails at half way; two storage devices
const char* const kStageA = "00:1d:c1:0a:ff:02";
const char* const kStageB = "00:1d:c1:0a:ff:03";  // on the network, in no slot

bool DialogShows(const char* device)
{
    ZCFWUpdateDlg* dialog = FirmwareDialog();
    auto* name = dialog ? dialog->findChild<QLabel*>(QStringLiteral("m_pDeviceName")) : nullptr;
    return dialog && dialog->isVisible() && name && name->text() == QLatin1String(device);
}
QAbstractButton* DialogButton(const char* name)
{
    ZCFWUpdateDlg* dialog = FirmwareDialog();
    auto* button = dialog ? dialog->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
    return button && button->isVisible() && button->isEnabled() ? button : nullptr;
}

QInputDialog* StorageQuestion()
{
    auto* question = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    return question && question->isVisible() ? question : nullptr;
}
// The storage question's own OK or Cancel.
QAbstractButton* QuestionButton(QDialogButtonBox::StandardButton which)
{
    auto* buttons = StorageQuestion() ? StorageQuestion()->findChild<QDialogButtonBox*>() : nullptr;
    return buttons ? buttons->button(which) : nullptr;
}

ZCCustomMsgBox* Box()
{
    auto* box = qobject_cast<ZCCustomMsgBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
}

QAbstractButton* FirmwareButton(ZCDeviceControl* tile)
{
    QAbstractButton* button = tile ? tile->FirmwareButton() : nullptr;
    return button && button->isVisible() && button->isEnabled() ? button : nullptr;
}

// The update starts the console has been sent, each with its MAC text.
std::vector<std::string> Starts()
{
    std::vector<std::string> macs;
    for (const ZSSimCall& call : ZCSimEngineModule::Get().Api()->Calls())
        if (call.m_Road == ZSSimCall::eCommand && call.m_Id == 4009 && call.m_Bytes.size() >= 1103)
            macs.emplace_back(reinterpret_cast<const char*>(&call.m_Bytes[1085]));
    return macs;
}

bool Press(QAbstractButton* button)
{
    return button && e2e::Click(button);
}

// The assignment commands sent: (MAC, index) of each.
std::vector<std::pair<std::string, int>> Assignments()
{
    std::vector<std::pair<std::string, int>> sent;
    for (const ZSSimCall& call : ZCSimEngineModule::Get().Api()->Calls())
        if (call.m_Road == ZSSimCall::eCommand && call.m_Id == 4008 && call.m_Bytes.size() >= 1115)
        {
            int32_t index = 0;
            std::memcpy(&index, &call.m_Bytes[1111], 4);
            sent.emplace_back(reinterpret_cast<const char*>(&call.m_Bytes[1085]), index);
        }
    return sent;
}

QPoint NetworkDevicesCentre()
{
    QAction* entry = MenuEntry(OpenDeviceMenu(), QStringLiteral("Network Devices"));
    return entry ? EntryCentre(OpenDeviceMenu(), entry) : QPoint();
}
// Stage B's row in the open "Network Devices" list.
QAction* StageBRow(QMenu** list)
{
    QAction* entry = MenuEntry(OpenDeviceMenu(), QStringLiteral("Network Devices"));
    QMenu* devices = entry ? entry->menu() : nullptr;
    if (!devices || !devices->isVisible())
        return nullptr;
    for (QAction* action : devices->actions())
        if (action->data().canConvert<tqMixerAppUtils::ZSInvDeviceMenuItemData>() &&
            action->data().value<tqMixerAppUtils::ZSInvDeviceMenuItemData>().m_MAC == kStageB)
        {
            *list = devices;
            return action;
        }
    return nullptr;
}
bool RemoveQuestion()
{
    return Box() && Box()->GetText() == QLatin1String(ZCDeviceActions::kRemoveQuestion);
}

void StartDriver()
{
    // The progress the window reports, in order.
    auto progress = std::make_shared<std::vector<int>>();
    std::vector<e2e::Step> steps = {
        {"the window is up against the console", [] { return MixerMainWindow() && MixerMainWindow()->IsEngineReady(); },
         QString(),
         [progress] {
             QObject::connect(&MixerMainWindow()->GetEvents(), &ZCMainWndEvents::FWUpgradeStatus, MixerMainWindow(),
                              [progress](int value, QString) { progress->push_back(value); });
             ZCSimEngineModule::Get().Api()->ClearCalls();
             return Press(e2e::FindButton(MixerMainWindow(), QStringLiteral("SETUP")));
         }},
        {"the inventory page shows DSP-B with its firmware button",
         [] {
             return InventoryPage() && InventoryPage()->ServerTile(1)->GetMacAddress() == kServerB &&
                    FirmwareButton(InventoryPage()->ServerTile(1));
         },
         QStringLiteral("inventory.png"), [] { return Press(FirmwareButton(InventoryPage()->ServerTile(1))); }},
        {"the firmware dialog shows DSP-B", [] { return DialogShows("DSP-B") && DialogButton("m_pUpdateBtn"); },
         QStringLiteral("fw_dialog_server.png"), [] { return Press(DialogButton("m_pUpdateBtn")); }},
        {"the storage question lists the server's two drives",
         [] { return StorageQuestion() && StorageQuestion()->comboBoxItems().size() == 2; },
         QStringLiteral("fw_storage_question.png"), [] { return Press(QuestionButton(QDialogButtonBox::Cancel)); }},
        {"declined: nothing was started and the dialog waits",
         [] { return !StorageQuestion() && DialogShows("DSP-B") && DialogButton("m_pUpdateBtn"); }, QString(),
         [] {
             return Starts().empty() && ConsoleFirmware(kServerB) == "4.1.0" && Press(DialogButton("m_pUpdateBtn"));
         }},
        {"asked again", [] { return StorageQuestion() != nullptr; }, QString(),
         [] {
             StorageQuestion()->setTextValue(StorageQuestion()->comboBoxItems().value(1));
             return Press(QuestionButton(QDialogButtonBox::Ok));
         }},
        {"the update fails half way with the console's answer",
         [] { return Box() && Box()->GetText() == QLatin1String("Flash write failed."); },
         QStringLiteral("fw_failed.png"), [] { return Press(e2e::FindButton(Box(), QStringLiteral("Ok"))); }},
        {"the server keeps its firmware and the dialog offers a retry",
         [] {
             return !Box() && FirmwareDialog() && !FirmwareDialog()->IsUpdateInProgress() &&
                    DialogButton("m_pUpdateBtn");
         },
         QString(),
         [progress] {
             const bool started = Starts() == std::vector<std::string>{kServerB};
             const bool kept = ConsoleFirmware(kServerB) == "4.1.0";
             const bool shown = FirmwareDialog()->GetStatusText() == QLatin1String("Flash write failed.") &&
                                FirmwareDialog()->GetProgress() == 25 &&
                                DialogButton("m_pUpdateBtn")->text() == QLatin1String("Retry");
             progress->clear();
             return started && kept && shown && Press(DialogButton("m_pCancelBtn"));
         }},
        {"the dialog is closed; Stage A offers its update",
         [] {
             return FirmwareDialog() && !FirmwareDialog()->isVisible() &&
                    FirmwareButton(InventoryPage()->BankTile(0, 0));
         },
         QString(), [] { return Press(FirmwareButton(InventoryPage()->BankTile(0, 0))); }},
        {"the firmware dialog shows Stage A", [] { return DialogShows("Stage A") && DialogButton("m_pUpdateBtn"); },
         QString(), [] { return Press(DialogButton("m_pUpdateBtn")); }},
        {"the update runs to its end", [] { return DialogButton("m_pDoneBtn") && ConsoleFirmware(kStageA) == "1.3.0"; },
         QStringLiteral("fw_done.png"),
         [progress] {
             const bool steps = *progress == std::vector<int>{0, 10, 25, 50, 75, 90, 100};
             return steps && FirmwareDialog()->GetProgress() == 100 && Press(DialogButton("m_pDoneBtn"));
         }},
        {"the dialog is closed", [] { return FirmwareDialog() && !FirmwareDialog()->isVisible(); }, QString(),
         [] {
             ZCSimEngineModule::Get().Api()->ClearCalls();
             return RightClickBankTile(0, 1);
         }},
        {"the empty slot's menu offers the network devices", [] { return !NetworkDevicesCentre().isNull(); }, QString(),
         [] { return MoveTo(NetworkDevicesCentre() - QPoint(30, 0)); }},
        // Along the entry as a hand moves: the menu opens the list on motion over the entry.
        {"the pointer is over the menu", [] { return OpenDeviceMenu() != nullptr; }, QString(),
         [] { return MoveTo(NetworkDevicesCentre()); }},
        {"the network devices list Stage B",
         [] {
             QMenu* list = nullptr;
             return StageBRow(&list) != nullptr;
         },
         QStringLiteral("assign_menu.png"),
         [] {
             QMenu* list = nullptr;
             QAction* row = StageBRow(&list);
             const QPoint at = EntryCentre(list, row);
             return MoveTo(QPoint(list->mapToGlobal(QPoint(4, 0)).x(), at.y())) && ClickAt(at);
         }},
        // Stage B belongs to another system: the console may ask to follow its clock master.
        {"Stage B goes into bank A's second slot",
         [] { return ConsolePlace(kStageB) == std::make_pair(0, 1) || Box(); }, QString(),
         [] { return !Box() || Press(e2e::FindButton(Box(), QStringLiteral("Ok"))); }},
        {"the tile shows Stage B",
         [] {
             return !Box() && ConsolePlace(kStageB) == std::make_pair(0, 1) &&
                    InventoryPage()->BankTile(0, 1)->GetMacAddress() == QLatin1String(kStageB);
         },
         QStringLiteral("assigned.png"), [] { return RightClickBankTile(0, 1); }},
        {"Stage B's menu offers Remove", [] { return MenuEntry(OpenDeviceMenu(), QStringLiteral("Remove")); },
         QString(),
         [] {
             QAction* remove = MenuEntry(OpenDeviceMenu(), QStringLiteral("Remove"));
             return ClickAt(EntryCentre(OpenDeviceMenu(), remove));
         }},
        {"the removal is asked", [] { return RemoveQuestion(); }, QStringLiteral("remove_question.png"),
         [] { return Press(e2e::FindButton(Box(), QStringLiteral("Cancel"))); }},
        {"declined: Stage B stays and nothing was sent", [] { return !Box() && !OpenDeviceMenu(); }, QString(),
         [] {
             const auto sent = Assignments();
             return ConsolePlace(kStageB) == std::make_pair(0, 1) && sent.size() == 1 && sent[0].second == 1 &&
                    RightClickTilePicture(InventoryPage()->BankTile(0, 1));
         }},
        {"a right-click on Stage B's picture opens its menu again",
         [] { return MenuEntry(OpenDeviceMenu(), QStringLiteral("Remove")); }, QStringLiteral("picture_menu.png"),
         [] {
             QAction* remove = MenuEntry(OpenDeviceMenu(), QStringLiteral("Remove"));
             return ClickAt(EntryCentre(OpenDeviceMenu(), remove));
         }},
        {"asked again", [] { return RemoveQuestion(); }, QString(),
         [] { return Press(e2e::FindButton(Box(), QStringLiteral("Ok"))); }},
        {"Stage B is out of its slot, on the console and on the page",
         [] {
             return !Box() && ConsolePlace(kStageB) == std::make_pair(-1, -1) &&
                    InventoryPage()->BankTile(0, 1)->GetMacAddress().isEmpty();
         },
         QStringLiteral("removed.png"),
         [] {
             const auto sent = Assignments();
             return sent.size() == 2 && sent[1] == std::make_pair(std::string(kStageB), -1) &&
                    Press(InventoryPage()->BankTile(0, 0)->SettingsButton());
         }},
        {"Stage A's settings button shows its control panel, titled, beside its tile",
         [] {
             ZCToastWidget* panel = DevicePanel();
             ZCDeviceControl* tile = InventoryPage()->BankTile(0, 0);
             const QRect at(tile->mapToGlobal(QPoint(0, 0)), tile->size());
             // Where the window stands on the screen, as the X server told the program.
             const QPoint shown = panel ? panel->frameGeometry().topLeft() : QPoint();
             return panel && panel->GetTitleLabel()->text() == QLatin1String("Stage A: bank A, slot 1") &&
                    panel->GetMessageLabel()->text() == QLatin1String("IO-32, 32 in, 16 out, firmware 1.3.0") &&
                    panel->windowTitle() == QLatin1String("Stage A: bank A, slot 1") && shown.x() > at.right() &&
                    shown.x() <= at.right() + 20 && std::abs(shown.y() - at.top()) <= 20;
         },
         QStringLiteral("device_panel.png"), [] { return Press(DevicePanel()->GetConfirmButton()); }},
        {"OK put the panel away", [] { return !DevicePanel(); }, QString(), [] { return true; }},
    };
    new e2e::Driver(g_Folder, QStringLiteral("devices"), std::move(steps));
}

}  // namespace

KQ4_E2E_PROGRAM(StartDriver, g_Folder)
