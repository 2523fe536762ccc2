// The inventory page's hand-over to its device actions: the tile a button belongs to becomes the
// selected tile, and the actions reach the page's own operations through the hooks made here.
#include "zcsysteminventorytab.h"

#include <QAction>

#include <cstring>

#include "uiconstants.h"
#include "zcdeviceactions.h"
#include "zcdevicecontrol.h"
#include "zcdevicemenuentry.h"
#include "zcmainwndinterface.h"
#include "zcredundancymsgbox.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"

using tqMixerAppUtils::ZSInvDeviceMenuItemData;

namespace {

// A device row's data as the actions take it; for a server the three flags say: it needs a
// firmware update, the engine is asked first, it reboots to load a compatible firmware.
ZCDeviceActions::ZSChoice ChoiceOf(const ZSInvDeviceMenuItemData& data)
{
    ZCDeviceActions::ZSChoice choice;
    choice.m_TileKind = data.m_TileKind;
    choice.m_Index = data.m_Index;
    choice.m_MAC = QString::fromStdString(data.m_MAC);
    choice.m_bFirmwareUpdate = data.m_bFirmwareUpdate;
    choice.m_bAskEngine = data.m_bStatusHeld;
    choice.m_bWillReboot = data.m_bFlag3;
    choice.m_Name = QString::fromStdString(data.m_Name);
    return choice;
}

}  // namespace

// The actions object is made on the first call and kept, so later calls return the same one with
// the same hooks. The hooks capture this page and run its own functions when called, which is why
// the object belongs to the page and must not be used after it.
ZCDeviceActions& ZCSystemInventoryTab::DeviceActions()
{
    if (!m_pDeviceActions)
    {
        ZCDeviceActions::ZSPage page;
        // Reads the member at the time of the call, so one long-lived actions object follows each
        // new selection.
        page.m_SelectedTile = [this] { return m_pSelectedSysInvDevice; };
        page.m_OpenFirmwareUpdate = [this](const QString& mac, uint32_t kind) { OpenFirmwareUpdate(mac, kind); };
        page.m_RequestOwnershipTakeOver = [this](const QString& mac, bool exclusive) {
            return RequestOwnershipTakeOver(mac, exclusive);
        };
        page.m_CheckSharedDeviceClockMaster = [this](int assignedIOs, const tqMixerAppUtils::ZSOwnershipInfo& ownership,
                                                     bool& differs, QString& ownerMasterMac) {
            return CheckSharedDeviceClockMaster(assignedIOs, ownership, differs, ownerMasterMac);
        };
        page.m_SetClockMaster = [this](const QString& mac) { return SetClockMaster(mac); };
        // An id without a known system name is shown as the id itself, so the result is not left
        // blank when the lookup fails.
        page.m_SystemName = [this](const std::string& id) {
            QString name;
            return GetSystemName(id, name) ? name : QString::fromStdString(id);
        };
        page.m_StopIdentifyingUnassigned = [this] { StopIdentifyingAllUnAssignedIOBoxes(); };
        m_pDeviceActions = std::make_unique<ZCDeviceActions>(m_pMainWndInterface, this, std::move(page));
    }
    return *m_pDeviceActions;
}

// The selection is set before the actions run, because they can ask for the selected tile through
// the hook made in DeviceActions().
void ZCSystemInventoryTab::OnSettingsBtnClicked()
{
    if (IDeviceControl* tile = SenderTile())
    {
        m_pSelectedSysInvDevice = tile;
        DeviceActions().OnSettingsBtnClicked(tile);
    }
}

void ZCSystemInventoryTab::OnDeviceImageDBClicked()
{
    if (IDeviceControl* tile = SenderTile())
    {
        m_pSelectedSysInvDevice = tile;
        DeviceActions().OnDeviceImageDBClicked(tile);
    }
}

// Three kinds of entry arrive here and are told apart in this order: surface tile entries by the
// command in their data, device rows by their empty text, and options by their caption. An entry
// that fits none of them does nothing.
void ZCSystemInventoryTab::OnDeviceActionChosen(QAction* action)
{
    IDeviceControl* tile = m_pSelectedSysInvDevice;
    if (!action || !tile)
        return;
    ZCDeviceActions& actions = DeviceActions();
    const QString text = action->text();
    const QVariant data = action->data();
    // Handled before the text tests: a surface entry's text is a driver name or the same Remove
    // caption that further down means removing a device.
    if (tile->GetTileType() == ZCDeviceControl::eTileSurface)
    {
        if (!data.canConvert<ZSInvDeviceMenuItemData>())
            return;
        const ZSInvDeviceMenuItemData entry = data.value<ZSInvDeviceMenuItemData>();
        // For an add, the entry's text is the driver name. A removal clears the tile only when it
        // returns 0, so a failed one leaves the tile as it was.
        if (entry.m_CommandID == tqMixerNS::eMixerCommandType_AddSurfaceDriver && !text.isEmpty())
            actions.SendSurfaceDriverCommand(text, tqMixerNS::eMixerCommandType_AddSurfaceDriver, tile->GetSlotIndex());
        else if (entry.m_CommandID == tqMixerNS::eMixerCommandType_RemoveSurfaceDriver &&
                 actions.RemoveSurfaceDriver(tile) == 0)
            tile->ClearDevice();
        return;
    }
    // Device rows show their caption in a widget and leave the action's own text empty, so what
    // was chosen is read from the data alone.
    if (text.isEmpty())
    {
        if (data.canConvert<ZSInvDeviceMenuItemData>())
            actions.OnDeviceSelected(ChoiceOf(data.value<ZSInvDeviceMenuItemData>()));
        return;
    }
    // The menu builders use these same constants as captions, so the caption is the key: an option
    // added with a literal text would not be recognised here.
    if (text == UIConst::kStrRemove)
        actions.OnRemoveDeviceSelected();
    else if (text == UIConst::kStrManageDevice)
        actions.OnManageDeviceMenuItemSelected();
    else if (text == UIConst::kStrAssignToMidiDriver)
        actions.AssignSelectedToMidi(data.toInt() != 0);
    else if (text == UIConst::kStrSetMain)
        actions.ToggleMainDaw();
    else if (text == UIConst::kStrSetBackup)
        actions.CopyMainDawToSelected();
    else if (text == UIConst::kStrTestRedundancy)
        ShowRedundancyTest();
    else if (text == UIConst::kStrOwn)
        actions.OwnSelectedHost();
}

// Runs for an entry of the sub-menu that CreateOfflineDeviceMenu() fills, each carrying a copy of
// its device record. The asserts stop a debug build; a release build leaves quietly at the test
// after them.
void ZCSystemInventoryTab::OnOfflineDeviceMenuItemSelected(QAction* action)
{
    Q_ASSERT_X(action != nullptr, "OnOfflineDeviceMenuItemSelected", "pAction != NULL");
    Q_ASSERT_X(m_pSelectedSysInvDevice != nullptr, "OnOfflineDeviceMenuItemSelected",
               "m_pSelectedSysInvDevice != NULL");
    if (!action || !m_pSelectedSysInvDevice)
        return;
    // A record that does not convert counts as an all-zero one.
    auto device = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamOfflineDevicesInfo>();
    tqMixerNS::ZSVNDevice& record = device->m_Devices[0];
    std::memset(&record, 0, sizeof record);
    if (action->data().canConvert<tqMixerNS::ZSVNDevice>())
        record = action->data().value<tqMixerNS::ZSVNDevice>();
    DeviceActions().OnOfflineDeviceSelected(record);
}

// The count is the entry's data. The assigned inventory is read afresh and handed over whole with
// the tile's MAC; if that read fails, nothing is changed.
void ZCSystemInventoryTab::OnDriverChannelCountMenuItemSelected(QAction* action)
{
    if (!action || !m_pSelectedSysInvDevice || !m_pMainWndInterface)
        return;
    auto assigned = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    if (m_pMainWndInterface->GetMixerParam(assigned.get()) == 0)
        DeviceActions().SetNumberOfDriverChannels(*assigned, m_pSelectedSysInvDevice->GetMacAddress(),
                                                  action->data().toInt());
}

// Data that is not a number becomes 0 in toUInt(), and 0 is then passed on like any other value.
void ZCSystemInventoryTab::OnDriverNetworkBufferMenuItemSelected(QAction* action)
{
    if (action)
        DeviceActions().SetDriverNetworkBuffer(action->data().toUInt());
}

void ZCSystemInventoryTab::OnTVNBufferMenuItemSelected(QAction* action)
{
    if (action && m_pMainWndInterface)
        m_pMainWndInterface->SetVNSSBufferMode(static_cast<int>(action->data().toUInt()));
}

// Qt toggles a checkable action before it reports the trigger, so isChecked() is the state the
// user asks for. The data is the group's first channel: 16 for the entry "2: 1-16".
void ZCSystemInventoryTab::OnHDAssignmentsMenuItemSelected(QAction* action)
{
    if (action)
        DeviceActions().AssignSelectedDeviceToProxy(action->isChecked(), action->data().toInt());
}

// exec() runs its own event loop, so this returns only after the box is closed.
void ZCSystemInventoryTab::ShowRedundancyTest()
{
    ZCRedundancyMSGBox box(this, m_pMainWndInterface, {QStringLiteral("Ok")});
    box.setModal(true);
    box.exec();
}
