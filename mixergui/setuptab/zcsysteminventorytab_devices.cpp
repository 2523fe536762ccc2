// The inventory page's hand-over to its device actions: the tile a button belongs to becomes the
// selected tile, and the actions reach the page's own operations through the hooks made here.
#include "zcsysteminventorytab.h"

#include "zcdeviceactions.h"
#include "zcdevicecontrol.h"

ZCDeviceActions& ZCSystemInventoryTab::DeviceActions()
{
    if (!m_pDeviceActions)
    {
        ZCDeviceActions::ZSPage page;
        page.m_SelectedTile = [this] { return m_pSelectedSysInvDevice; };
        page.m_OpenFirmwareUpdate = [this](const QString& mac, uint32_t kind) { OpenFirmwareUpdate(mac, kind); };
        page.m_RequestOwnershipTakeOver = [this](const QString& mac, bool exclusive) {
            return RequestOwnershipTakeOver(mac, exclusive);
        };
        m_pDeviceActions = std::make_unique<ZCDeviceActions>(m_pMainWndInterface, this, std::move(page));
    }
    return *m_pDeviceActions;
}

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
