// The main window's part of the inventory and firmware: its system-inventory page, the scan menu
// item, the incompatibility timer and the firmware list the engine sends. The engine work and the
// firmware dialog are the services' and their ZCMainWndInventory's.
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

void ZCMixerAppMainWnd::UpdateVeldranetStatus(int status) { Services().UpdateSystemTrayIcon(status); }

void ZCMixerAppMainWnd::OnScanForDevicesMenuItemClicked()
{
    ShowTab(0);
    Services().ShowReconfigureDialog(false, false, 0);
    if (!isVisible() && m_pTopBar && m_pTopBar->GetCheckedTabId() == 0)
        Services().SetViewDisplay(0, true);
}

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
