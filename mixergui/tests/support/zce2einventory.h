// What the end-to-end programs of the inventory page share: the shown page, its open device menu,
// and the user's pointer moved onto a bank tile's header and right-clicked there.
#pragma once

#include <QMenu>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "zcdevicecontrol.h"
#include "zce2emain.h"
#include "zcsysteminventorytab.h"

namespace e2e {

// The inventory page while it is shown.
inline ZCSystemInventoryTab* InventoryPage()
{
    ZCMixerAppMainWnd* wnd = MixerMainWindow();
    auto* page = wnd ? wnd->findChild<ZCSystemInventoryTab*>() : nullptr;
    return page && page->isVisible() ? page : nullptr;
}

// The page's device menu while it is open.
inline QMenu* OpenDeviceMenu()
{
    QMenu* menu = InventoryPage() ? InventoryPage()->GetDeviceContextMenu() : nullptr;
    return menu && menu->isVisible() ? menu : nullptr;
}

// The pointer moved to a screen point, as a hand moves it (the X server reports the motion).
inline bool MoveTo(QPoint at)
{
    return Xdotool(
        {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()), QString::number(at.y())});
}

// A right-click inside a bank tile's header, where its name label leaves the context menu to the tile.
inline bool RightClickBankTile(int bank, int index)
{
    ZCDeviceControl* tile = InventoryPage() ? InventoryPage()->BankTile(bank, index) : nullptr;
    return tile && MoveTo(tile->mapToGlobal(QPoint(40, 12))) && Xdotool({QStringLiteral("click"), QStringLiteral("3")});
}

}  // namespace e2e
