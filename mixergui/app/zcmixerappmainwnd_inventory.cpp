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

void ZCMixerAppMainWnd::OnDeviceChannelConfigurationChanged(const QString& mac)
{
    Inventory().OnDeviceChannelConfigurationChanged(mac);
}
void ZCMixerAppMainWnd::OnIOBoxIOModeChanged(QString mac, bool ioMode) { Inventory().OnIOBoxIOModeChanged(mac, ioMode); }

// A new clock master changes what the network status is made of.
void ZCMixerAppMainWnd::OnSoEMasterChanged() { Services().OnInventoryChanged(); }
void ZCMixerAppMainWnd::UpdateVeldranetStatus(int status) { Services().UpdateSystemTrayIcon(status); }

void ZCMixerAppMainWnd::OnScanForDevicesMenuItemClicked()
{
    ShowTab(0);
    Services().ShowReconfigureDialog(false, false, 0);
    if (!isVisible() && m_pTopBar && m_pTopBar->GetCheckedTabId() == 0)
        Services().SetViewDisplay(0, true);
}

void ZCMixerAppMainWnd::OnRMTKnKOwnershipChanged(unsigned int ownership)
{
    Inventory().OnRMTKnKOwnershipChanged(ownership);
    if (m_pTopBar)
        m_pTopBar->SetIndicatorStatus(6, static_cast<int>(ownership));
}

// ---- firmware -------------------------------------------------------------------------------------

void ZCMixerAppMainWnd::OnReflashVNDevices(std::shared_ptr<ZSReflashVNDevicesMessage> pMsg)
{
    Services().ReflashVNDevices(pMsg);
}

void ZCMixerAppMainWnd::OnIOMIncompatibleFound()
{
    // Further notices within the timer's run give one box.
    if (!m_pIncompatibilityTimer->isActive())
        m_pIncompatibilityTimer->start();
}

void ZCMixerAppMainWnd::DisplayIncompatibilityDialog() { Inventory().DisplayIncompatibilityDialog(); }
