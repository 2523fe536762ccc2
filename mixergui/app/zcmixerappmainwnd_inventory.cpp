// The main window's inventory, device, LAN-port, buffer and firmware operations: the window's own
// part (its signals, timers, pages and the firmware dialog it owns); the engine work is
// ZCMainWndInventory's.
#include "zcmixerappmainwnd.h"

#include "isysteminventorytab.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zcmainwndinventory.h"
#include "zcmainwndservices.h"
#include "zsreflashvndevicesmessage.h"

namespace {
// A shown firmware dialog is already running modally: a second exec() would nest a loop inside
// the first one, so it is only brought to the front.
void RunModally(QDialog& dialog)
{
    if (dialog.isVisible())
    {
        dialog.raise();
        dialog.activateWindow();
        return;
    }
    dialog.exec();
}
}  // namespace

ZCMainWndInventory& ZCMixerAppMainWnd::Inventory() const { return Services().Inventory(); }

// The first system-inventory page below the SETUP page: the page makes it on its first show.
ISystemInventoryTab* ZCMixerAppMainWnd::InventoryPage()
{
    if (!m_pSetupTab)
        return nullptr;
    for (QWidget* child : m_pSetupTab->findChildren<QWidget*>())
        if (auto* page = dynamic_cast<ISystemInventoryTab*>(child))
            return page;
    return nullptr;
}

// ---- inventory and devices ----------------------------------------------------------------------

int ZCMixerAppMainWnd::GetVNInventory(std::vector<tqMixerNS::ZSVNDevice>& devices)
{
    return Inventory().GetVNInventory(devices);
}
int ZCMixerAppMainWnd::GetAssignedVNDevicesTrackTypeList(QList<int>& list)
{
    return Inventory().GetAssignedVNDevicesTrackTypeList(list);
}
int ZCMixerAppMainWnd::GetIOBankConfig(int bank) { return Inventory().GetIOBankConfig(bank); }
int ZCMixerAppMainWnd::GetIOTrackHandleByBankAndIndex(int bank, int index)
{
    return Inventory().GetIOTrackHandleByBankAndIndex(bank, index);
}
bool ZCMixerAppMainWnd::IsIOTrackAssignedByBankAndIndex(int bank, int index)
{
    return Inventory().IsIOTrackAssignedByBankAndIndex(bank, index);
}
int ZCMixerAppMainWnd::GetStorageDevicesForReflash(const std::string& deviceAddress,
                                                   std::vector<ZSStorageDeviceForReflash>& list)
{
    return Inventory().GetStorageDevicesForReflash(deviceAddress, list);
}
int ZCMixerAppMainWnd::GetSystemSampleRates(int& rate) { return Inventory().GetSystemSampleRates(rate); }
int ZCMixerAppMainWnd::GetUserSampleRate(int& rate) { return Inventory().GetUserSampleRate(rate); }
bool ZCMixerAppMainWnd::IsDeviceIdentifiable(int deviceKind, const std::string& deviceAddress)
{
    return Inventory().IsDeviceIdentifiable(deviceKind, deviceAddress);
}
ZTErr ZCMixerAppMainWnd::IdentifyVNDevice(int deviceKind, const std::string& deviceAddress, bool on)
{
    return static_cast<ZTErr>(Inventory().SetDeviceIdentifyState(deviceAddress, deviceKind, on));
}
int ZCMixerAppMainWnd::SetDeviceIdentifyState(const std::string& deviceAddress, int kind, bool on)
{
    return Inventory().SetDeviceIdentifyState(deviceAddress, kind, on);
}
int ZCMixerAppMainWnd::ShowIODeviceSettings(const std::string& deviceAddress, int bank)
{
    return Inventory().ShowIODeviceSettings(deviceAddress, bank);
}
int ZCMixerAppMainWnd::SendMainWindowHandle() { return Inventory().SendMainWindowHandle(); }
int ZCMixerAppMainWnd::ShowReconfigureDialog(bool, bool, int) { return Inventory().ShowReconfigureDialog(); }
int ZCMixerAppMainWnd::AssignDeviceToCalvermint(const std::string& deviceAddress, bool flag)
{
    return Inventory().AssignDeviceToCalvermint(deviceAddress, flag ? 1 : 0);
}
void ZCMixerAppMainWnd::OnDeviceChannelConfigurationChanged(const QString& mac)
{
    Inventory().OnDeviceChannelConfigurationChanged(mac);
}
void ZCMixerAppMainWnd::OnIOBoxIOModeChanged(QString mac, bool ioMode) { Inventory().OnIOBoxIOModeChanged(mac, ioMode); }

int ZCMixerAppMainWnd::OnInventoryChanged() { return Inventory().UpdateNetworkStatus(); }
// A new clock master changes what the network status is made of.
void ZCMixerAppMainWnd::OnSoEMasterChanged() { OnInventoryChanged(); }
void ZCMixerAppMainWnd::UpdateVeldranetStatus(int status) { UpdateSystemTrayIcon(status); }

void ZCMixerAppMainWnd::OnScanForDevicesMenuItemClicked()
{
    ShowTab(0);
    ShowReconfigureDialog(false, false, 0);
    if (!isVisible() && m_pTopBar && m_pTopBar->GetCheckedTabId() == 0)
        SetViewDisplay(0, true);
}

void ZCMixerAppMainWnd::OnRMTKnKOwnershipChanged(unsigned int ownership)
{
    Inventory().OnRMTKnKOwnershipChanged(ownership);
    if (m_pTopBar)
        m_pTopBar->SetIndicatorStatus(6, static_cast<int>(ownership));
}

// ---- LAN port and buffers -------------------------------------------------------------------------

int ZCMixerAppMainWnd::SetLanPort(const QString& interfaceText) { return Inventory().SetLanPort(interfaceText); }
void ZCMixerAppMainWnd::HandleInterfaceChangeRequest(const QString& interfaceName) { SetLanPort(interfaceName); }
int ZCMixerAppMainWnd::SetNativeBufferSize(int bufferSize) { return Inventory().SetNativeBufferSize(bufferSize); }
int ZCMixerAppMainWnd::SetVNSSBufferMode(int mode) { return Inventory().SetVNSSBufferMode(mode); }

// ---- firmware -------------------------------------------------------------------------------------

ZCFWUpdateDlgBase* ZCMixerAppMainWnd::CreateFWUpdateDlg()
{
    if (auto* existing = dynamic_cast<ZCFWUpdateDlgBase*>(m_pFWUpdateDlg.get()))
        return existing;
    ZCFWUpdateDlgBase* dialog = ZCMainWndInventory::MakeFWUpdateDlg(this, &GetEvents(), this);
    if (!dialog)
        return nullptr;
    m_pFWUpdateDlg.reset(dialog);
    connect(dialog, &ZCFWUpdateDlgBase::FWUpdateSuccessful, this, &ZCMixerAppMainWnd::OnFWUpdateSuccessful);
    connect(dialog, &ZCFWUpdateDlgBase::fwDialogHiding, this, &ZCMixerAppMainWnd::UpdateVnsState);
    return dialog;
}

void ZCMixerAppMainWnd::OpenFirmwareUpdateDialog(const QString& deviceAddress, uint32_t deviceKind, bool first,
                                                 bool second, const QString& notice)
{
    ZCFWUpdateDlgBase* dialog = CreateFWUpdateDlg();
    if (!dialog)
        return;
    // While an update runs the dialog keeps its device and is only shown again.
    if (!dialog->IsUpdateInProgress())
    {
        const QString version = Inventory().ReadNewFirmwareVersion(deviceAddress, static_cast<int>(deviceKind));
        if (!Inventory().CheckDriversBeforeFirmwareDialog(deviceAddress, static_cast<int>(deviceKind), first))
            return;
        dialog->SetDevice(deviceAddress, deviceKind, first, second, version);
    }
    dialog->SetNotice(notice);
    RunModally(*dialog);
}

ZTErr ZCMixerAppMainWnd::StartFirmwareUpdate(const std::string& deviceAddress, uint8_t deviceKind, int storageIndex,
                                             bool flag)
{
    return Inventory().StartFirmwareUpdate(deviceAddress, deviceKind, storageIndex, flag);
}

void ZCMixerAppMainWnd::OnFWUpdateSuccessful(const QString mac, const uint32_t gender, const bool multi)
{
    Inventory().OnFWUpdateSuccessful(mac, gender, multi);
}

void ZCMixerAppMainWnd::UpdateVnsState() { emit GetEvents().inventoryChanged(); }

void ZCMixerAppMainWnd::OnReflashVNDevices(std::shared_ptr<ZSReflashVNDevicesMessage> pMsg)
{
    if (!pMsg || pMsg->m_DeviceCount == 0)
        return;
    ZCFWUpdateDlgBase* dialog = CreateFWUpdateDlg();
    if (!dialog)
        return;
    // The dialog follows one list at a time: the run under way keeps its devices and its progress.
    if (dialog->IsUpdateInProgress())
        ZLOG(4, "Firmware list run of " << pMsg->m_DeviceCount << " devices refused: an update is in progress");
    else
        dialog->ReflashDevices(pMsg);
    RunModally(*dialog);
}

void ZCMixerAppMainWnd::OnIOMIncompatibleFound()
{
    // Further notices within the timer's run give one box.
    if (!m_pIncompatibilityTimer->isActive())
        m_pIncompatibilityTimer->start();
}

void ZCMixerAppMainWnd::DisplayIncompatibilityDialog() { Inventory().DisplayIncompatibilityDialog(); }
