// The native popup-menu model of the plug-in view manager: create a menu from creation options,
// fill it item by item, nest sub-menus, read items back, update, remove, clear, dispose, and show
// it as a popup of a plug-in view.
#pragma once

#include "zcmenuiteminfo.h"
#include "zcmenuuicustomization.h"
#include "zcpoint2d.h"
#include "zspluginview.h"

#include <cstdint>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

// Where and how a popup is shown.
struct ZCPopupActivateInfo
{
    ZSMenu* m_pMenu = nullptr;
    ZSPluginView* m_pView = nullptr;  // required: its native window owns the popup
    ZCPoint2D<short> m_Position;      // in the view's scaled units
    ZCPoint2D<short> m_Offset;        // subtracted from the position
    bool m_MarkCurrent = false;       // check the item with the record's user data and its path
    double m_ScaleFactor = 1.0;
    bool m_PositionInScreenCoordinates = false;
};

// Error codes of the menu functions (beyond converted system errors).
enum : int
{
    eMenuNotCreated = -13501,
    eMenuRecordNotAttached = -13503,
    eMenuItemNotFound = -13007,
    eMenuItemHasNoSubMenu = -13008,
    eMenuItemUnreadable = -2000,
    eMenuDismissed = -2,
    eMenuDataUnreadable = -1
};

int CreatePopupMenu(const ZCMenuCreationOptions& options, ZSMenu*& menu);
int AddMenuItem(ZSMenu* menu, ZCMenuItemInfo& item);
int AddSubMenu(ZSMenu* menu, ZCMenuItemInfo& item, ZSMenu* subMenu);
int GetMenuItemCount(ZSMenu* menu, unsigned short& count);
int GetMenuItemCountRecursive(ZSMenu* menu, unsigned short& count);
int GetMenuItemByIndex(ZSMenu* menu, unsigned short index, ZCMenuItemInfo& item, bool byPosition);
int GetMenuItemByUserData(ZSMenu* menu, const void* userData, ZCMenuItemInfo& item);
int GetSubMenuByIndex(ZSMenu* menu, unsigned short position, ZCMenuItemInfo& item, ZSMenu*& subMenu);
int UpdateMenuItem(ZSMenu* menu, unsigned short index, ZCMenuItemInfo& item);
int RemoveMenuItem(ZSMenu* menu, unsigned short position);
int ClearMenu(ZSMenu* menu);
int DisposeMenu(ZSMenu*& menu);
int ActivatePopup(ZCPopupActivateInfo& info, ZCMenuItemInfo& item);

// The data every menu made by CreatePopupMenu carries: the packed id of the item that opens it in
// its parent (0 at the top) and a copy of its creation options.
struct ZSMenuRecord
{
    std::uint32_t m_ParentItemID = 0;
    ZCMenuUICustomization m_Style;
};

// The menu's record when its data is one this library made; null otherwise.
ZSMenuRecord* GetMenuRecord(ZSMenu* menu);
// Styles the menu tree before it is shown (merged styles, owner-drawn or plain items, shared
// fonts, pens and check marks); returns the last failure, else 0.
int StyleMenuTree(ZSMenu* menu);

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
