// Showing a popup menu: marking the current item, the text layout for menus with images, the
// styling walk that makes items owner-drawn, keeping the popup on its monitor's work area, and
// handing the chosen item back.
#include "zsmenu.h"

#include "nativegdi.h"
#include "nativehandles.h"
#include "nativemenu.h"
#include "nativesystem.h"
#include "nativewindow.h"
#include "runguarded_p.h"
#include "zcmenuitemrecord.h"
#include "zterr.h"
#include "zutf8cut.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

namespace {

// Shows a popup menu for a plug-in view and reports the item the user picked. ActivatePopup runs a
// fixed sequence on the native menu: mark, lay out texts, style, place, track, read back. The
// steps pass their results on through the native items and the records attached to them, so their
// order matters: marking sets the checked state that styling reads, and styling sets the
// owner-draw flag that placement looks for. The walks through submenus count their depth from 0
// and stop past this limit, which also ends the recursion if a menu could be reached from itself.
constexpr int kMaxPopupDepth = 64;

tqNative::Handle PopupHandle(const ZSMenu* menu)
{
    return tqNative::PointerToHandle(menu);
}

ZSMenu* PopupMenuOf(tqNative::Handle handle)
{
    return tqNative::HandleToPointer<ZSMenu>(handle);
}

// The native colour has no alpha here, so the result is made fully opaque.
ZSMenuColour FromColourRef(tqNative::ColourRef c)
{
    return ZSMenuColour{tqNative::RedOf(c), tqNative::GreenOf(c), tqNative::BlueOf(c), 255};
}

// Alpha is dropped, so a translucent style colour yields the same pen as an opaque one.
tqNative::ColourRef PopupColourRef(const ZSMenuColour& c)
{
    return tqNative::MakeColour(c.r, c.g, c.b);
}

// Fields the merged style leaves unset come from the system's menu look.
void FillFromSystem(ZCMenuUICustomization& style)
{
    tqNative::NonClientMetrics metrics;
    // If the metrics cannot be read, the style keeps its values and its flags, and StyleItem
    // carries on with what the merge produced.
    if (!tqNative::GetNonClientMetrics(metrics))
        return;
    using S = ZCMenuUICustomization;
    if (!(style.m_SetFields & S::eSetFontName))
        style.m_FontName = metrics.menuFont.faceName;
    // The size is the menu font's native height as it stands; StyleItem copies it into the font
    // record's height without converting it.
    if (!(style.m_SetFields & S::eSetFontSize))
        style.m_FontSize = static_cast<std::int16_t>(metrics.menuFont.height);
    if (!(style.m_SetFields & S::eSetBackground))
        style.m_Background = FromColourRef(tqNative::SystemColour(tqNative::kColourMenu));
    if (!(style.m_SetFields & S::eSetSelectedBackground))
        style.m_SelectedBackground = FromColourRef(tqNative::SystemColour(tqNative::kColourHighlight));
    // One flag covers all three text colours, so a style that sets it has to supply the three
    // together.
    if (!(style.m_SetFields & S::eSetTextColours))
    {
        style.m_TextColours[S::eTextNormal] = FromColourRef(tqNative::SystemColour(tqNative::kColourMenuText));
        style.m_TextColours[S::eTextDisabled] = FromColourRef(tqNative::SystemColour(tqNative::kColourGrayText));
        style.m_TextColours[S::eTextSelected] = FromColourRef(tqNative::SystemColour(tqNative::kColourMenuHighlight));
    }
    if (!(style.m_SetFields & S::eSetMargin))
        style.m_Margin = 4;
    // Marks the style as complete, system values included. This touches the merged style only; the
    // item's own style keeps its original flags.
    style.m_SetFields |= S::eSetAll;
}

// Merges the menu's style with the item's own and switches the native item between system drawing
// and owner drawing to match. Returns 0, or the last failure met; a failed pen or font does not
// stop the remaining steps.
int StyleItem(tqNative::Handle menu, std::uint32_t position, const tqNative::MenuItem& native, ZCMenuItemRecord& record,
              const ZCMenuUICustomization& menuStyle)
{
    // Rebuilt from the item's own style on each walk, so system values filled in by an earlier
    // walk do not pass for values the item set itself.
    record.m_MergedStyle = menuStyle.MergeWith(record.m_OwnStyle);
    const std::uint32_t set = record.m_MergedStyle.m_SetFields;
    tqNative::MenuItem update;
    // With nothing set, or only the option about the check mark column, the system draws the item.
    // Clearing the owner-draw bit also undoes an earlier styling, and no pen or font is acquired.
    if (set == 0 || set == ZCMenuUICustomization::eSetOptionNoCheckMarkColumn)
    {
        update.type = native.type & ~static_cast<std::uint32_t>(tqNative::kMenuTypeOwnerDraw);
        return tqNative::MenuSetItem(menu, position, true, tqNative::kFieldType, update)
                   ? 0
                   : ConvertErrorWIN(tqNative::LastError());
    }

    ZCMenuUICustomization& style = record.m_MergedStyle;
    FillFromSystem(style);
    int result = 0;
    ZCNativeHandleRegistry& registry = ZCNativeHandleRegistry::Instance();
    record.m_Pen = registry.AcquirePen(tqNative::kPenSolid, 1,
                                       PopupColourRef(style.m_TextColours[ZCMenuUICustomization::eTextNormal]));
    if (record.m_Pen.IsNull())
        result = -1;

    tqNative::LogFontRecord font;
    // Copies at most 31 characters and terminates by hand, because strncpy adds no terminator when
    // the name is longer.
    std::strncpy(font.faceName, style.m_FontName.c_str(), 31);
    font.faceName[31] = '\0';
    font.height = style.m_FontSize;
    font.weight = (style.m_Options & ZCMenuUICustomization::eOptionBold) ? tqNative::kFontWeightBold
                                                                         : tqNative::kFontWeightNormal;
    font.italic = (style.m_Options & ZCMenuUICustomization::eOptionItalic) ? 1 : 0;
    record.m_Font = registry.AcquireFont(font);
    if (record.m_Font.IsNull())
        result = -1;

    // Relies on the native checked state, so MarkCurrent must have run before the styling walk.
    if (native.state & tqNative::kMenuStateChecked)
        record.m_CheckMark = registry.AcquireBitmap(tqNative::kSystemBitmapCheckMark);
    record.m_Separator = (native.type & tqNative::kMenuTypeSeparator) != 0;

    // Adds the owner-draw bit to the existing type bits, so a separator remains a separator. The
    // field mask limits the write to the type; the other members of the fresh update are not
    // applied.
    update.type = native.type | tqNative::kMenuTypeOwnerDraw;
    if (!tqNative::MenuSetItem(menu, position, true, tqNative::kFieldType, update))
        result = ConvertErrorWIN(tqNative::LastError());
    record.RefreshSummary();
    return result;
}

// Styles the items of one menu, then descends into its submenus. A failure is remembered and the
// walk goes on, so one bad item does not leave the rest unstyled; the last failure is the one
// returned.
int StyleLevel(ZSMenu* menu, int depth)
{
    if (depth > kMaxPopupDepth)
        return eGenericErr;
    ZSMenuRecord* menuRecord = GetMenuRecord(menu);
    // A menu without a record contributes an empty style, so its items are styled from their own
    // settings alone.
    const ZCMenuUICustomization menuStyle = menuRecord ? menuRecord->m_Style : ZCMenuUICustomization();
    const int count = tqNative::MenuCount(PopupHandle(menu));
    if (count < 0)
        return ConvertErrorWIN(tqNative::LastError());
    int result = 0;
    for (int i = 0; i < count; ++i)
    {
        tqNative::MenuItem native;
        if (!tqNative::MenuGetItem(PopupHandle(menu), static_cast<std::uint32_t>(i), true, native))
        {
            result = ConvertErrorWIN(tqNative::LastError());
            continue;
        }
        // Items whose data is not recognised as a record are left exactly as they are.
        if (ZCMenuItemRecord* record = RecogniseMenuItemRecord(native.data))
        {
            const int itemResult =
                StyleItem(PopupHandle(menu), static_cast<std::uint32_t>(i), native, *record, menuStyle);
            if (itemResult != 0)
                result = itemResult;
        }
    }
    for (int i = 0; i < count; ++i)
    {
        tqNative::MenuItem native;
        if (!tqNative::MenuGetItem(PopupHandle(menu), static_cast<std::uint32_t>(i), true, native) ||
            native.subMenu == tqNative::kNoHandle)
            continue;
        // The submenu's record must receive the inherited style before the descent, since
        // StyleLevel reads it from there. The merged value stays in the record afterwards.
        if (ZSMenuRecord* subRecord = GetMenuRecord(PopupMenuOf(native.subMenu)))
            subRecord->m_Style = menuStyle.MergeWith(subRecord->m_Style);
        const int subResult = StyleLevel(PopupMenuOf(native.subMenu), depth + 1);
        if (subResult != 0)
            result = subResult;
    }
    return result;
}

// Clears the checked state of every item of the tree; false when any item could not be written.
bool UncheckTree(tqNative::Handle menu, int depth)
{
    const int count = tqNative::MenuCount(menu);
    if (count < 0 || depth > kMaxPopupDepth)
        return false;
    bool ok = true;
    for (int i = 0; i < count; ++i)
    {
        tqNative::MenuItem native;
        if (!tqNative::MenuGetItem(menu, static_cast<std::uint32_t>(i), true, native))
        {
            ok = false;
            continue;
        }
        tqNative::MenuItem update;
        // Removes only the checked bit, so other state bits read from the item are written back
        // unchanged.
        update.state = native.state & ~static_cast<std::uint32_t>(tqNative::kMenuStateChecked);
        if (!tqNative::MenuSetItem(menu, static_cast<std::uint32_t>(i), true, tqNative::kFieldState, update))
            ok = false;
        if (native.subMenu != tqNative::kNoHandle && !UncheckTree(native.subMenu, depth + 1))
            ok = false;
    }
    return ok;
}

// The menu of the tree that holds the item with the id, or 0.
tqNative::Handle MenuHolding(tqNative::Handle menu, std::uint32_t id, int depth)
{
    const int count = tqNative::MenuCount(menu);
    // A failed count needs no test of its own: a negative count skips the loop and gives the same
    // empty result.
    if (depth > kMaxPopupDepth)
        return tqNative::kNoHandle;
    for (int i = 0; i < count; ++i)
    {
        tqNative::MenuItem native;
        if (!tqNative::MenuGetItem(menu, static_cast<std::uint32_t>(i), true, native))
            continue;
        // The item is compared before its submenu is searched, so an id that opens a submenu
        // yields the menu containing the opener, not the submenu.
        if (native.id == id)
            return menu;
        if (native.subMenu != tqNative::kNoHandle)
            if (tqNative::Handle found = MenuHolding(native.subMenu, id, depth + 1))
                return found;
    }
    return tqNative::kNoHandle;
}

// Finds the current item by its user data, clears the old marks, then checks the item and the
// items that lead to it. If the lookup fails, existing marks stay; if clearing fails, no new mark
// is set.
void MarkCurrent(ZSMenu* menu, ZCMenuItemInfo& item)
{
    if (GetMenuItemByUserData(menu, item.GetUserData(), item) != 0)
        return;
    if (!UncheckTree(PopupHandle(menu), 0))
        return;
    unsigned int id = 0;
    // Command and index together form the native id. ActivatePopup unpacks the chosen id in the
    // same order, so the two calls must stay in step.
    Pack(static_cast<unsigned short>(item.m_Command), static_cast<unsigned short>(item.GetIndex()), id);
    tqNative::MenuCheck(PopupHandle(menu), id, true);
    // Up through the items that open each menu on the path.
    ZSMenu* level = item.m_pMenu;
    // Example: the item sits in menu C, opened by item 7 of B, which is opened by item 3 of the
    // root. The loop checks 7, moves to B, checks 3, moves to the root and stops there when its
    // parent id is 0.
    for (int depth = 0; level && depth <= kMaxPopupDepth; ++depth)
    {
        ZSMenuRecord* record = GetMenuRecord(level);
        if (!record || record->m_ParentItemID == 0)
            break;
        tqNative::MenuCheck(PopupHandle(menu), record->m_ParentItemID, true);
        level = PopupMenuOf(MenuHolding(PopupHandle(menu), record->m_ParentItemID, 0));
    }
}

// Texts of a menu that shows images are laid out in columns: two leading blanks, items without an
// image padded to the longest text + 8, at most 63 characters, and "&" doubled unless the text
// already holds "&&".
void LayOutTextsForImages(tqNative::Handle menu, std::size_t longest)
{
    const int count = tqNative::MenuCount(menu);
    for (int i = 0; i < count; ++i)
    {
        tqNative::MenuItem native;
        if (!tqNative::MenuGetItem(menu, static_cast<std::uint32_t>(i), true, native) ||
            (native.type & tqNative::kMenuTypeSeparator))
            continue;
        std::string text = native.text;
        // Existing leading blanks go first so that each text starts with exactly two; a text of
        // blanks only becomes empty.
        text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
        text.insert(0, "  ");
        // Example: with a longest text of 10, "Cut" becomes "  Cut", 5 long, and gets 13 more
        // blanks to reach 18. Sizes are counted in bytes.
        if (native.bitmap == tqNative::kNoHandle && text.size() < longest + 8)
            text.append(longest + 8 - text.size(), ' ');
        text = Utf8Cut(text, 63);
        // Doubling follows the cut, so the added characters do not count towards the 63. A text
        // with "&&" anywhere is left alone, which keeps an already doubled text from doubling
        // again.
        if (text.find("&&") == std::string::npos)
        {
            std::string doubled;
            for (char c : text)
            {
                doubled += c;
                if (c == '&')
                    doubled += '&';
            }
            text = doubled;
        }
        tqNative::MenuItem update;
        update.text = text;
        tqNative::MenuSetItem(menu, static_cast<std::uint32_t>(i), true, tqNative::kFieldText, update);
    }
}

// Keeps a popup with owner-drawn items inside the work area of the monitor it opens on.
void KeepOnWorkArea(tqNative::Handle menu, tqNative::Handle window, tqNative::Point& at)
{
    const int count = tqNative::MenuCount(menu);
    bool ownerDrawn = false;
    std::int32_t height = 0;
    std::int32_t width = 0;
    for (int i = 0; i < count; ++i)
    {
        tqNative::MenuItem native;
        if (!tqNative::MenuGetItem(menu, static_cast<std::uint32_t>(i), true, native))
            continue;
        if (native.type & tqNative::kMenuTypeOwnerDraw)
        {
            ownerDrawn = true;
            tqNative::MeasureItemRequest request;
            request.menu = menu;
            request.id = native.id;
            request.itemData = native.data;
            // Asks the owner-draw handler for the size directly, since the popup is not on screen
            // yet.
            HandleMenuItemMessage(window, tqNative::kMsgMeasureItem, 0, reinterpret_cast<std::intptr_t>(&request));
            height += static_cast<std::int32_t>(request.height);
            width = std::max(width, static_cast<std::int32_t>(request.width));
        }
        else
        {
            height += tqNative::SystemMetric(tqNative::kMetricMenuHeight);
        }
    }
    // Without owner-drawn items the requested point is left untouched.
    if (!ownerDrawn)
        return;
    const int monitor = tqNative::MonitorFromPoint(at);
    if (monitor < 0)
        return;
    const tqNative::Rect work = tqNative::Monitors()[static_cast<std::size_t>(monitor)].workArea;
    if (work.IsEmpty())
        return;
    // Example: with a work area from 0 to 1000 and a height of 300, y 800 would end at 1100, so
    // the popup opens upwards from 500. With a height of 900 and y 200, moving up gives -700, so
    // it is set to 99, just above the bottom edge.
    if (at.y + height >= work.bottom)
    {
        at.y -= height;
        if (at.y < work.top)
            at.y = std::max(work.top + 1, work.bottom - height - 1);
    }
    // Example: a right edge of 1920 and a width of 200 turn x 1800 into 1719.
    if (at.x + width >= work.right)
        at.x = work.right - width - 1;
}

}  // namespace

int StyleMenuTree(ZSMenu* menu)
{
    return StyleLevel(menu, 0);
}

// On entry the item's user data names the current item if marking is requested; on return the item
// describes the choice. Returns eMenuDismissed when nothing was chosen, and an error when the view
// is null or the menu invalid.
int ActivatePopup(ZCPopupActivateInfo& info, ZCMenuItemInfo& item)
{
    return RunGuarded([&]() -> int {
        ZSMenu* menu = info.m_pMenu;
        if (!info.m_pView || !tqNative::MenuIsMenu(PopupHandle(menu)))
            return ConvertErrorWIN(tqNative::kErrInvalidHandle);
        const tqNative::Handle window = tqNative::PointerToHandle(info.m_pView->m_pNativeWindow);

        // 1. The longest text and whether any item shows an image.
        std::size_t longest = 0;
        bool anyImage = false;
        const int count = tqNative::MenuCount(PopupHandle(menu));
        for (int i = 0; i < count; ++i)
        {
            tqNative::MenuItem native;
            if (!tqNative::MenuGetItem(PopupHandle(menu), static_cast<std::uint32_t>(i), true, native))
                continue;
            longest = std::max(longest, native.text.size());
            anyImage = anyImage || native.bitmap != tqNative::kNoHandle;
        }

        // 2. Mark the current item and its path.
        if (info.m_MarkCurrent)
            MarkCurrent(menu, item);

        // 3. Column layout of texts when images are shown.
        if (anyImage)
            LayOutTextsForImages(PopupHandle(menu), longest);

        // 4. Styles.
        StyleMenuTree(menu);

        // 5. Position on the screen. A scale factor that is not positive would divide by zero;
        // it is taken as 1.
        tqNative::Point at;
        if (info.m_PositionInScreenCoordinates)
        {
            at = tqNative::Point{info.m_Position.x, info.m_Position.y};
        }
        else
        {
            const double scale = info.m_ScaleFactor > 0.0 ? info.m_ScaleFactor : 1.0;
            // Position and offset are both divided by the scale, and the difference is truncated
            // towards zero: position 300, offset 20 and scale 2 give 140. The result is in client
            // coordinates, hence the conversion to screen coordinates below.
            at.x = static_cast<std::int16_t>(static_cast<int>(info.m_Position.x / scale - info.m_Offset.x / scale));
            at.y = static_cast<std::int16_t>(static_cast<int>(info.m_Position.y / scale - info.m_Offset.y / scale));
            if (!tqNative::WindowClientToScreen(window, at))
                return ConvertErrorWIN(tqNative::LastError());
        }

        // 6. Stay on the work area.
        KeepOnWorkArea(PopupHandle(menu), window, at);

        // 7. Show it and wait for the choice.
        const std::uint32_t chosen =
            tqNative::MenuTrackPopup(PopupHandle(menu),
                                     tqNative::kTrackReturnCommand | tqNative::kTrackNoNotify |
                                         tqNative::kTrackNoAnimation | tqNative::kTrackRightButton,
                                     at, window);
        // The return-command flag makes the tracking call give back the chosen id, with 0 for no
        // choice.
        if (chosen == 0)
            return eMenuDismissed;

        // 8. The chosen item, read back by id.
        unsigned short command = 0;
        unsigned short index = 0;
        UnPack(chosen, command, index);
        item.SetIndex(static_cast<short>(index));
        item.m_Command = static_cast<std::int16_t>(command);
        return GetMenuItemByIndex(menu, index, item, false);
    });
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
