// The popup-menu operations: creating, filling, nesting, reading back, updating, removing,
// clearing and disposing menus over the native layer.
#include "zsmenu.h"

#include "nativehandles.h"
#include "nativemenu.h"
#include "zcmenuitemrecord.h"
#include "zcnativeimage.h"
#include "zterr.h"

#include <mutex>
#include <unordered_set>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

// Reads user data back into a description without marking it set.
struct ZSMenuItemInfoAccess
{
    static void SetReadUserData(ZCMenuItemInfo& item, void* userData) { item.m_pUserData = userData; }
};

namespace {

// A ZSMenu pointer is the native menu handle in another type. It is converted here, never
// dereferenced, so there is no ZSMenu object to allocate or delete.
tqNative::Handle H(const ZSMenu* menu)
{
    return tqNative::PointerToHandle(menu);
}

ZSMenu* M(tqNative::Handle handle)
{
    return tqNative::HandleToPointer<ZSMenu>(handle);
}

// Has to run straight after the native call that failed, because a later native call may overwrite
// the last error.
int LastNativeError()
{
    return ConvertErrorWIN(tqNative::LastError());
}

// Menu records this library made; menu data is read only when it is one of them.
struct LiveMenuRecords
{
    std::mutex mutex;
    // Keyed by address, so a value read from a menu can be tested for membership without being
    // dereferenced.
    std::unordered_set<ZSMenuRecord*> records;
};

LiveMenuRecords& LiveMenus()
{
    // Allocated once and never deleted, so the set and its mutex stay usable while other static
    // objects are being destroyed at exit.
    static LiveMenuRecords* live = new LiveMenuRecords;
    return *live;
}

// Copies the style and registers the record before anyone can see it. The record has to be
// released through FreeMenuRecord, which also takes it out of the set.
ZSMenuRecord* NewMenuRecord(const ZCMenuUICustomization& style)
{
    ZSMenuRecord* record = new ZSMenuRecord;
    record->m_Style = style;
    auto& live = LiveMenus();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.records.insert(record);
    return record;
}

// The erase decides who deletes: the caller that removes the address from the set goes on to
// delete the record, and a second call with the same pointer finds nothing and returns. The lock
// is released before the delete.
void FreeMenuRecord(ZSMenuRecord* record)
{
    {
        auto& live = LiveMenus();
        std::lock_guard<std::mutex> lock(live.mutex);
        if (live.records.erase(record) == 0)
            return;
    }
    delete record;
}

// Menu data can hold a value that some other code put there, so it is compared by address and
// yields null when it is not in the set. The lock covers the lookup, not the later use of the
// record.
ZSMenuRecord* RecogniseMenuRecord(std::uintptr_t data)
{
    auto* record = reinterpret_cast<ZSMenuRecord*>(data);
    auto& live = LiveMenus();
    std::lock_guard<std::mutex> lock(live.mutex);
    return live.records.count(record) ? record : nullptr;
}

// Native text of an item: one blank when the text is empty.
std::string NativeText(const ZCFixedStringBase& text)
{
    // GetMenuItemByIndex undoes this substitution by taking the text from the item record, which
    // keeps the empty string.
    return text.empty() ? std::string(" ") : std::string(text.c_str());
}

// Disabled sets two native bits, and checked and radio-checked share one. An item that is both
// disabled and radio-checked therefore comes out as disabled, grayed and checked; the radio look
// is a type bit and is not set here.
std::uint32_t StateFromFlags(std::int32_t flags)
{
    std::uint32_t state = 0;
    if (flags & ZCMenuItemInfo::eFlagDisabled)
        state |= tqNative::kMenuStateDisabled | tqNative::kMenuStateGrayed;
    if (flags & (ZCMenuItemInfo::eFlagChecked | ZCMenuItemInfo::eFlagRadioCheck))
        state |= tqNative::kMenuStateChecked;
    return state;
}

constexpr int kMaxMenuDepth = 64;  // a menu tree deeper than this is a cycle

int SearchByUserData(ZSMenu* menu, const void* userData, ZCMenuItemInfo& item, int depth);

}  // namespace

// Null covers two cases: the menu information could not be read, or its data is not a live record
// of this library.
ZSMenuRecord* GetMenuRecord(ZSMenu* menu)
{
    tqNative::MenuInfo info;
    if (!tqNative::MenuGetInfo(H(menu), info))
        return nullptr;
    return RecogniseMenuRecord(info.data);
}

int CreatePopupMenu(const ZCMenuCreationOptions& options, ZSMenu*& menu)
{
    menu = nullptr;
    try
    {
        const tqNative::Handle handle = tqNative::MenuCreate();
        if (handle == tqNative::kNoHandle)
            return eMenuNotCreated;
        // The handle is handed out before the record exists, so after a later failure the caller
        // still holds the native menu and can pass it to DisposeMenu.
        menu = M(handle);
        ZSMenuRecord* record = NewMenuRecord(options);
        tqNative::MenuInfo info;
        info.data = reinterpret_cast<std::uintptr_t>(record);
        // The field mask tells the native layer which members of info to apply. The data is
        // written for each menu, the style just when the check-mark column is turned off.
        std::uint32_t fields = tqNative::kMenuInfoData;
        if (options.m_Options & ZCMenuUICustomization::eOptionNoCheckMarkColumn)
        {
            info.style = tqNative::kMenuStyleNoCheck;
            fields |= tqNative::kMenuInfoStyle;
        }
        if (!tqNative::MenuSetInfo(handle, fields, info))
        {
            FreeMenuRecord(record);
            return eMenuRecordNotAttached;
        }
        return 0;
    }
    catch (...)
    {
        return eMenuNotCreated;
    }
}

// Inserts one item whose native data points to a new ZCMenuItemRecord holding the user data, the
// original text and the style. Once the insert succeeds the record belongs to the item, and
// RemoveMenuItem or ClearMenu frees it; until then each failure path has to free it here.
int AddMenuItem(ZSMenu* menu, ZCMenuItemInfo& item)
{
    ZCMenuItemRecord* record = nullptr;
    try
    {
        tqNative::MenuInfo info;
        // The information read is not used further. The call checks that the menu can be read
        // before a record is allocated.
        if (!tqNative::MenuGetInfo(H(menu), info))
            throw static_cast<int>(eMenuDataUnreadable);

        short index = item.GetIndex();
        // An index of -1 means append: in a menu that has three items the new one gets index 3.
        if (index == -1)
        {
            const int count = tqNative::MenuCount(H(menu));
            if (count < 0)
                throw static_cast<int>(eMenuDataUnreadable);
            index = static_cast<short>(count);
        }
        unsigned int id = 0;
        // The id combines command and index, and later lookups by id rebuild it from the same two
        // values. Changing either in the description makes them look for a different item.
        Pack(static_cast<unsigned short>(item.m_Command), static_cast<unsigned short>(index), id);

        record = CreateMenuItemRecord();
        record->m_UserData = reinterpret_cast<std::uintptr_t>(item.GetUserData());
        record->m_Text = item.m_Text;
        record->m_OwnStyle = item.m_Style;

        tqNative::MenuItem native;
        native.id = id;
        native.data = reinterpret_cast<std::uintptr_t>(record);
        native.subMenu = H(item.m_pSubMenu);
        const bool separator = (item.m_Flags & ZCMenuItemInfo::eFlagSeparator) != 0;
        if (separator)
        {
            native.type = tqNative::kMenuTypeSeparator;
            record->m_Separator = true;
            record->m_Text.clear();  // a separator keeps no text
        }
        else
        {
            native.text = NativeText(item.m_Text);
            if (item.m_pImage)
                native.bitmap = tqNative::PointerToHandle(static_cast<ZCNativeImage*>(item.m_pImage)->GetNativeImage());
            native.state = StateFromFlags(item.m_Flags);
        }

        if (!tqNative::MenuInsert(H(menu), id, native))
        {
            // The error is fetched before the record is freed, so the clean-up cannot disturb it.
            const int error = LastNativeError();
            FreeMenuItemRecord(record);
            return error;
        }
        // The description of a separator keeps the menu and index it came in with, so an index of
        // -1 is still -1 afterwards.
        if (!separator)
        {
            item.m_pMenu = menu;
            item.SetIndex(index);
        }
        record->RefreshSummary();
        return 0;
    }
    catch (int error)
    {
        // Both throws above happen before the record is created, so there is nothing to free here.
        return error;
    }
    catch (...)
    {
        if (record)
            FreeMenuItemRecord(record);
        return eGenericErr;
    }
}

// Links the sub-menu through the new item, then stores that item's id in the sub-menu's record as
// its way back to the parent. If the sub-menu has no record the call returns an error, but the
// item has already been inserted.
int AddSubMenu(ZSMenu* menu, ZCMenuItemInfo& item, ZSMenu* subMenu)
{
    item.m_pSubMenu = subMenu;
    const int result = AddMenuItem(menu, item);
    if (result != 0)
        return result;
    ZSMenuRecord* subRecord = GetMenuRecord(subMenu);
    if (!subRecord)
        return eMenuRecordNotAttached;
    unsigned int id = 0;
    // Must follow AddMenuItem, which replaces an index of -1 with the real one. Appended to a menu
    // of two items, the index is 2 by now and the id matches the one the item was inserted with.
    Pack(static_cast<unsigned short>(item.m_Command), static_cast<unsigned short>(item.GetIndex()), id);
    subRecord->m_ParentItemID = id;
    return 0;
}

int GetMenuItemCount(ZSMenu* menu, unsigned short& count)
{
    const int n = tqNative::MenuCount(H(menu));
    if (n < 0)
        return LastNativeError();
    count = static_cast<unsigned short>(n);
    return 0;
}

namespace {

// Adds the items that open no sub-menu, separators included. An item that opens one is not counted
// itself, so two plain items beside a sub-menu of three give 5.
int CountLeaves(ZSMenu* menu, unsigned short& count, int depth)
{
    const int n = tqNative::MenuCount(H(menu));
    if (n < 0)
        return LastNativeError();
    // The top menu has depth 0, so levels 0 to 64 are counted and level 65 ends the recursion with
    // an error.
    if (depth > kMaxMenuDepth)
        return eGenericErr;
    int status = 0;
    for (int i = 0; i < n; ++i)
    {
        tqNative::MenuItem native;
        if (!tqNative::MenuGetItem(H(menu), static_cast<std::uint32_t>(i), true, native))
        {
            status = LastNativeError();
            continue;
        }
        if (native.subMenu != tqNative::kNoHandle)
            status = CountLeaves(M(native.subMenu), count, depth + 1);
        else
        {
            ++count;
            status = 0;
        }
    }
    return status;
}

}  // namespace

int GetMenuItemCountRecursive(ZSMenu* menu, unsigned short& count)
{
    // CountLeaves only adds to the count, so it has to start from zero.
    count = 0;
    return CountLeaves(menu, count, 0);
}

// With byPosition the index is the place in the menu. Without it the index is joined with
// item.m_Command to form the id, so the caller must set m_Command before the call.
int GetMenuItemByIndex(ZSMenu* menu, unsigned short index, ZCMenuItemInfo& item, bool byPosition)
{
    std::uint32_t key = index;
    if (!byPosition)
    {
        unsigned int id = 0;
        Pack(static_cast<unsigned short>(item.m_Command), index, id);
        key = id;
    }
    tqNative::MenuItem native;
    if (!tqNative::MenuGetItem(H(menu), key, byPosition, native))
        return eMenuItemUnreadable;

    item.m_Text = native.text.c_str();
    unsigned short command = 0;
    unsigned short itemIndex = 0;
    UnPack(native.id, command, itemIndex);
    // This index comes from the id, not from the present position. After position 0 of three items
    // is removed, the item added with index 2 sits at position 1 but still reads back as 2.
    item.SetIndex(static_cast<short>(itemIndex));
    item.m_Command = static_cast<std::int16_t>(command);
    item.m_pMenu = menu;
    // This is the raw bitmap handle, whereas AddMenuItem takes a ZCNativeImage pointer in the same
    // field.
    item.m_pImage = tqNative::HandleToPointer<void>(native.bitmap);
    item.m_pCheckMarkBitmap = tqNative::HandleToPointer<void>(native.checkedBitmap);
    item.m_pSubMenu = M(native.subMenu);
    if (ZCMenuItemRecord* record = RecogniseMenuItemRecord(native.data))
    {
        item.m_Text = record->m_Text;
        ZSMenuItemInfoAccess::SetReadUserData(item, reinterpret_cast<void*>(record->m_UserData));
        item.m_Style = record->m_OwnStyle;
    }
    else
    {
        // Data that is not one of our item records is passed on unchanged as the user data.
        ZSMenuItemInfoAccess::SetReadUserData(item, reinterpret_cast<void*>(native.data));
    }

    // Bits that mirror the native item are cleared first, so a reused description cannot keep an
    // old check mark. Other flags of the caller survive.
    std::int32_t flags =
        item.m_Flags & ~(ZCMenuItemInfo::eFlagSeparator | ZCMenuItemInfo::eFlagDisabled | ZCMenuItemInfo::eFlagChecked |
                         ZCMenuItemInfo::eFlagRadioCheck | ZCMenuItemInfo::eFlagReadCleared);
    flags |= ZCMenuItemInfo::eFlagRead;
    if (native.type & tqNative::kMenuTypeSeparator)
        flags |= ZCMenuItemInfo::eFlagSeparator;
    if (native.state & tqNative::kMenuStateChecked)
        flags |= ZCMenuItemInfo::eFlagChecked;
    if (native.type & tqNative::kMenuTypeRadioCheck)
        flags |= ZCMenuItemInfo::eFlagRadioCheck;
    if (native.state & (tqNative::kMenuStateDisabled | tqNative::kMenuStateGrayed))
        flags |= ZCMenuItemInfo::eFlagDisabled;
    item.m_Flags = flags;
    return 0;
}

namespace {

// Searches depth first: each item is compared before its sub-menu is entered, and the first match
// wins when several items share the user data. Without a match the caller's item is left alone.
int SearchByUserData(ZSMenu* menu, const void* userData, ZCMenuItemInfo& item, int depth)
{
    if (depth > kMaxMenuDepth)
        return eMenuItemNotFound;
    const int n = tqNative::MenuCount(H(menu));
    for (int i = 0; i < n; ++i)
    {
        tqNative::MenuItem native;
        if (!tqNative::MenuGetItem(H(menu), static_cast<std::uint32_t>(i), true, native))
            continue;
        ZCMenuItemInfo scratch;
        unsigned short command = 0;
        unsigned short index = 0;
        UnPack(native.id, command, index);
        scratch.m_Command = static_cast<std::int16_t>(command);
        scratch.SetIndex(static_cast<short>(index));
        if (GetMenuItemByIndex(menu, static_cast<unsigned short>(i), scratch, true) != 0)
            continue;
        if (scratch.GetUserData() == userData)
        {
            const std::int32_t before = item.m_Flags;
            item = scratch;
            // The flags the caller had set are merged into the ones read, so a bit set on entry
            // stays set even if the native item lacks it.
            item.m_Flags = scratch.m_Flags | before;
            return 0;
        }
        // A match further down leaves item.m_pMenu pointing to the sub-menu that holds it. A
        // failure there, including the depth limit, just moves the search on to the next sibling.
        if (scratch.m_pSubMenu && SearchByUserData(scratch.m_pSubMenu, userData, item, depth + 1) == 0)
            return 0;
    }
    return eMenuItemNotFound;
}

}  // namespace

int GetMenuItemByUserData(ZSMenu* menu, const void* userData, ZCMenuItemInfo& item)
{
    return SearchByUserData(menu, userData, item, 0);
}

int GetSubMenuByIndex(ZSMenu* menu, unsigned short position, ZCMenuItemInfo& item, ZSMenu*& subMenu)
{
    const int result = GetMenuItemByIndex(menu, position, item, true);
    if (result != 0)
        return result;
    if (!item.m_pSubMenu)
        return eMenuItemHasNoSubMenu;
    // The item describes the entry that opens the sub-menu, but its m_pMenu is redirected from the
    // parent to the sub-menu itself.
    item.m_pMenu = item.m_pSubMenu;
    subMenu = item.m_pSubMenu;
    return 0;
}

// Finds the item by the id built from item.m_Command and index, so both must be the values it was
// added with. Type, text, state and the record's style are updated; image, user data and sub-menu
// stay as they were.
int UpdateMenuItem(ZSMenu* menu, unsigned short index, ZCMenuItemInfo& item)
{
    unsigned int id = 0;
    Pack(static_cast<unsigned short>(item.m_Command), index, id);
    tqNative::MenuItem native;
    if (!tqNative::MenuGetItem(H(menu), id, false, native))
        return LastNativeError();

    ZCMenuItemRecord* record = RecogniseMenuItemRecord(native.data);
    if (record)
        record->m_OwnStyle = item.m_Style;

    tqNative::MenuItem update;
    std::uint32_t fields = 0;
    if (item.m_Flags & ZCMenuItemInfo::eFlagSeparator)
    {
        update.type = tqNative::kMenuTypeSeparator;
        update.text.clear();
        fields = tqNative::kFieldType | tqNative::kFieldText;
        if (record)
        {
            record->m_Separator = true;
            record->m_Text.clear();
        }
    }
    else
    {
        // Only the separator bit is dropped, so other type bits such as the radio check survive
        // the update.
        update.type = native.type & ~static_cast<std::uint32_t>(tqNative::kMenuTypeSeparator);
        update.text = NativeText(item.m_Text);
        // The disabled, grayed and checked bits are rebuilt from the flags and other state bits
        // are kept. A checked item updated with just the disabled flag loses its check mark and
        // becomes disabled and grayed.
        update.state =
            (native.state & ~static_cast<std::uint32_t>(tqNative::kMenuStateDisabled | tqNative::kMenuStateGrayed |
                                                        tqNative::kMenuStateChecked)) |
            StateFromFlags(item.m_Flags);
        fields = tqNative::kFieldType | tqNative::kFieldText | tqNative::kFieldState;
        if (record)
        {
            // The owner-drawn look shows the record's text, so it follows the native text.
            record->m_Separator = false;
            record->m_Text = item.m_Text;
        }
    }
    if (!tqNative::MenuSetItem(H(menu), id, false, fields, update))
        return LastNativeError();
    if (record)
        record->RefreshSummary();
    item.m_pMenu = menu;
    item.SetIndex(static_cast<short>(index));
    return 0;
}

int RemoveMenuItem(ZSMenu* menu, unsigned short position)
{
    const int count = tqNative::MenuCount(H(menu));
    // Valid positions run from 0 to count - 1, and a menu whose count cannot be read is reported
    // the same way as a position out of range.
    if (count < 0 || position >= count)
        return eMenuItemNotFound;
    tqNative::MenuItem native;
    if (tqNative::MenuGetItem(H(menu), position, true, native))
    {
        if (native.subMenu != tqNative::kNoHandle && tqNative::MenuIsMenu(native.subMenu))
        {
            // The sub-menu is cleared while it still exists, because the records of its items are
            // reached through their native data. Destroying it first would leave them with no way
            // to be found.
            ClearMenu(M(native.subMenu));
            tqNative::MenuDestroy(native.subMenu);
        }
        if (ZCMenuItemRecord* record = RecogniseMenuItemRecord(native.data))
            FreeMenuItemRecord(record);
    }
    tqNative::MenuDelete(H(menu), position);
    return 0;
}

namespace {

// Works in three passes: item records, the menu's own record, then sub-menus and items. A failure
// does not stop the work; the last one is returned.
int ClearLevel(ZSMenu* menu, int depth)
{
    const int count = tqNative::MenuCount(H(menu));
    if (count < 0)
        return LastNativeError();
    int result = 0;
    // Item records first, last to first; the item data is cleared so nothing points at them.
    for (int i = count - 1; i >= 0; --i)
    {
        tqNative::MenuItem native;
        if (!tqNative::MenuGetItem(H(menu), static_cast<std::uint32_t>(i), true, native))
        {
            result = LastNativeError();
            continue;
        }
        if (ZCMenuItemRecord* record = RecogniseMenuItemRecord(native.data))
        {
            FreeMenuItemRecord(record);
            tqNative::MenuItem cleared;
            tqNative::MenuSetItem(H(menu), static_cast<std::uint32_t>(i), true, tqNative::kFieldData, cleared);
        }
    }
    // Then the menu record.
    tqNative::MenuInfo info;
    if (tqNative::MenuGetInfo(H(menu), info))
    {
        if (ZSMenuRecord* record = RecogniseMenuRecord(info.data))
        {
            FreeMenuRecord(record);
            tqNative::MenuInfo cleared;
            tqNative::MenuSetInfo(H(menu), tqNative::kMenuInfoData, cleared);
        }
    }
    else
    {
        result = LastNativeError();
    }
    // Then the items, last to first, each sub-menu cleared before its item goes (and takes it).
    for (int i = count - 1; i >= 0; --i)
    {
        tqNative::MenuItem native;
        // The depth limit ends the descent if a menu contains itself.
        if (tqNative::MenuGetItem(H(menu), static_cast<std::uint32_t>(i), true, native) &&
            native.subMenu != tqNative::kNoHandle && tqNative::MenuIsMenu(native.subMenu) && depth < kMaxMenuDepth)
        {
            const int sub = ClearLevel(M(native.subMenu), depth + 1);
            if (sub != 0)
                result = sub;
        }
        // Deleting from the end keeps the remaining positions valid: of three items, 2 goes first,
        // then 1, then 0. Going upwards would shift the items under the loop.
        if (!tqNative::MenuDelete(H(menu), static_cast<std::uint32_t>(i)))
            result = LastNativeError();
    }
    return result;
}

}  // namespace

// The menu itself survives but loses its record along with its items. It can be filled again with
// AddMenuItem, yet GetMenuRecord no longer finds a record and AddSubMenu will return
// eMenuRecordNotAttached for it as the sub-menu.
int ClearMenu(ZSMenu* menu)
{
    return ClearLevel(menu, 0);
}

int DisposeMenu(ZSMenu*& menu)
{
    // A handle that is not a menu counts as success, and the caller's pointer is then left as it
    // was.
    if (!tqNative::MenuIsMenu(H(menu)))
        return 0;
    // Comes before the destroy because the records are found through the live menu. Its result is
    // ignored, so a partial failure does not keep the menu from being destroyed.
    ClearMenu(menu);
    const bool destroyed = tqNative::MenuDestroy(H(menu));
    // Cleared even when the destroy fails, so the caller cannot retry with the same variable.
    menu = nullptr;
    return destroyed ? 0 : LastNativeError();
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
