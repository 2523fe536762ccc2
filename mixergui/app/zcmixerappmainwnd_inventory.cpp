// The main window's part of the inventory: its system-inventory page and the scan menu item. The
// engine work, the incompatibility notices and the firmware dialog are the services' and their
// ZCMainWndInventory's.
#include "zcmixerappmainwnd.h"

#include "isysteminventorytab.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zcmainwndinventory.h"
#include "zcmainwndservices.h"

ZCMainWndInventory& ZCMixerAppMainWnd::Inventory() const
{
    return Services().Inventory();
}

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

void ZCMixerAppMainWnd::OnScanForDevicesMenuItemClicked()
{
    ShowTab(0);
    Services().ShowReconfigureDialog(false, false, 0);
    if (!isVisible() && m_pTopBar && m_pTopBar->GetCheckedTabId() == 0)
        Services().SetViewDisplay(0, true);
}
