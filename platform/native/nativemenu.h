// Popup menus of the native layer, kept as plain data: items with type, state, id, sub-menu, item
// data, text and bitmaps, looked up by position or by id (the look-up by id searches sub-menus),
// and shown through a popup chooser that the program (the Qt bridge) or a test installs.
#pragma once

#include "nativegdi.h"
#include "nativetypes.h"

#include <functional>
#include <string>
#include <vector>

namespace tqNative {

enum MenuItemType : std::uint32_t
{
    kMenuTypeString = 0x0,
    kMenuTypeSeparator = 0x1,
    kMenuTypeOwnerDraw = 0x2,
    kMenuTypeRadioCheck = 0x4,
};

enum MenuItemState : std::uint32_t
{
    kMenuStateDisabled = 0x1,
    kMenuStateGrayed = 0x2,
    kMenuStateChecked = 0x4,
};

// Which fields of a MenuItem a call reads or writes.
enum MenuItemField : std::uint32_t
{
    kFieldType = 0x1,
    kFieldState = 0x2,
    kFieldId = 0x4,
    kFieldSubMenu = 0x8,
    kFieldData = 0x10,
    kFieldText = 0x20,
    kFieldBitmap = 0x40,
    kFieldCheckMarks = 0x80,
    kFieldAll = 0xFF,
};

struct MenuItem
{
    std::uint32_t type = kMenuTypeString;
    std::uint32_t state = 0;
    std::uint32_t id = 0;
    Handle subMenu = kNoHandle;
    std::uintptr_t data = 0;
    std::string text;
    Handle bitmap = kNoHandle;
    Handle checkedBitmap = kNoHandle;
    Handle uncheckedBitmap = kNoHandle;
};

enum MenuStyle : std::uint32_t
{
    kMenuStyleNoCheck = 0x1
};

enum MenuInfoField : std::uint32_t
{
    kMenuInfoStyle = 0x1,
    kMenuInfoData = 0x2
};

struct MenuInfo
{
    std::uint32_t style = 0;
    std::uintptr_t data = 0;
};

Handle MenuCreate();
bool MenuIsMenu(Handle menu);
// Destroys the menu and, recursively, every live sub-menu of its items.
bool MenuDestroy(Handle menu);
// Item count, or -1 (kErrInvalidMenu).
int MenuCount(Handle menu);
// Inserts before the first item of this menu whose id is beforeId, else appends. A sub-menu must
// be a menu whose tree does not hold 'menu' (kErrInvalidMenu otherwise).
bool MenuInsert(Handle menu, std::uint32_t beforeId, const MenuItem& item);
// By position in this menu, or by id (depth-first through the sub-menus).
bool MenuGetItem(Handle menu, std::uint32_t key, bool byPosition, MenuItem& item);
bool MenuSetItem(Handle menu, std::uint32_t key, bool byPosition, std::uint32_t fields, const MenuItem& item);
// Deletes the item at the position and destroys its sub-menu when that is still a menu.
bool MenuDelete(Handle menu, std::uint32_t position);
bool MenuGetInfo(Handle menu, MenuInfo& info);
bool MenuSetInfo(Handle menu, std::uint32_t fields, const MenuInfo& info);
// Checks or unchecks the item with the id (searching sub-menus). Returns the previous checked
// state (0 or 1), or -1 when there is no such item.
int MenuCheck(Handle menu, std::uint32_t id, bool checked);

// ---- showing a popup
enum TrackFlags : std::uint32_t
{
    kTrackReturnCommand = 0x100,
    kTrackNoNotify = 0x80,
    kTrackRightButton = 0x2,
    kTrackNoAnimation = 0x4000,
};

// How an owner-drawn item looks: the size its owner measured and what it drew, unselected.
struct OwnerDrawLook
{
    Handle menu = kNoHandle;
    std::uint32_t position = 0;
    std::uint32_t id = 0;
    Size size;
    std::vector<DcOp> ops;
};

struct PopupRequest
{
    Handle menu = kNoHandle;
    Point position;  // screen coordinates of the popup's top-left corner
    Handle owner = kNoHandle;
    std::uint32_t flags = 0;
    std::vector<OwnerDrawLook> looks;
    const OwnerDrawLook* Look(Handle inMenu, std::uint32_t position) const;
};

// Answers a popup: the id of the chosen item, or 0 when the popup was dismissed.
using PopupChooser = std::function<std::uint32_t(const PopupRequest&)>;
// Installs a chooser (an empty one dismisses every popup); returns the one installed before.
PopupChooser SetPopupChooser(PopupChooser chooser);

// Shows the popup synchronously: asks the owner to measure and draw every owner-drawn item of the
// menu tree, then the chooser. Returns the chosen id, or 0 (dismissed, a dead menu or owner, or an
// answer that names no item of the tree).
std::uint32_t MenuTrackPopup(Handle menu, std::uint32_t flags, Point position, Handle owner);

}  // namespace tqNative
