// What the inventory page's tile buttons and device menu entries do: each works on the tile that
// was used and reaches the engine through the main window.
#include "zcsysteminventorytab.h"

#include <QAction>

#include "commonutils_msgbox.h"
#include "uiconstants.h"
#include "zcdevicecontrol.h"

namespace {

const char* const kBootSectorWarning =
    "Updating device boot sector is a high risk operation and if not done correctly might result in a "
    "malfunctioning device.\nThis action must be performed only according to Tarno or device vendor instructions.";

}  // namespace

void ZCSystemInventoryTab::OnFWUpdateButtonClicked()
{
    if (IDeviceControl* tile = SenderTile())
    {
        m_pSelectedSysInvDevice = tile;
        const int type = tile->GetTileType();
        if (type == ZCDeviceControl::eTileIODevice || type == ZCDeviceControl::eTileServer)
        {
            // Writing the boot sector can leave the device unusable: it goes ahead only when the
            // user confirms.
            if (!m_bBootUpdateKey ||
                tqMixerAppUtils::ShowOkCancelMessage(nullptr, QString::fromLatin1(kBootSectorWarning)))
                OpenFirmwareUpdate(tile->GetMacAddress(), static_cast<uint32_t>(tile->GetDeviceKind()));
            m_bForceFirmwareKey = false;
        }
    }
    EnableAllFWButtonsByType(0);
}

void ZCSystemInventoryTab::OnDeviceMenuItemSelected(QAction* action)
{
    if (!action || !m_pSelectedSysInvDevice)
        return;
    const QString text = action->text();
    if (text == UIConst::kStrShare)
        OnShareMenuItemSelected(action);
    else if (text == UIConst::kStrSharePreampControl)
        OnSharePreampMenuItemSelected(action);
    else
        OnDeviceActionChosen(action);
}

void ZCSystemInventoryTab::OpenAllIOWindows()
{
    // The tiles first, so that a device assigned since the last refresh gets its panel too.
    RefreshVNDevicesGUI();
    for (int i = 0; i < kBankTiles; ++i)
        for (ZCDeviceControl* tile : {BankTile(0, i), BankTile(1, i)})
            if (tile && tile->IsAssigned() && tile->GetDeviceKind() == 0)
                tile->OnSettingsBtnClicked();
}
