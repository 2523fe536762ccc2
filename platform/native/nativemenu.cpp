// Popup menus as data, and the popup chooser through which a menu is shown.
#include "nativemenu.h"
#include "nativestate_p.h"
#include "nativewindow.h"

#include <set>

namespace tqNative {

using detail::GlobalState;
using detail::MenuObject;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// The caller must hold the state mutex for as long as it uses the returned pointer. A miss sets
// kErrInvalidMenu here, so callers only have to return their own failure value.
MenuObject* FindMenu(detail::State& state, Handle menu)
{
    auto it = state.menus.find(menu);
    if (it == state.menus.end())
    {
        SetLastError(kErrInvalidMenu);
        return nullptr;
    }
    return &it->second;
}

// Depth-first search by id; 'visited' keeps a menu that holds itself from looping.
MenuItem* FindById(detail::State& state, Handle menu, std::uint32_t id, std::set<Handle>& visited)
{
    if (!visited.insert(menu).second)
        return nullptr;
    auto it = state.menus.find(menu);
    if (it == state.menus.end())
        return nullptr;
    for (MenuItem& item : it->second.items)
    {
        // An item is tested before its own sub-menu, but that sub-menu is searched before the next
        // item. With items 1 (holding a nested 5) and then 5, a search for 5 gives the nested one.
        if (item.id == id)
            return &item;
        if (item.subMenu != kNoHandle)
            if (MenuItem* found = FindById(state, item.subMenu, id, visited))
                return found;
    }
    return nullptr;
}

// Finds an item by index in this menu alone, or by id through the whole tree. A dead menu leaves
// kErrInvalidMenu and a live menu without the item leaves kErrItemNotFound. The pointer goes stale
// once that menu's items are inserted or erased.
MenuItem* FindItem(detail::State& state, Handle menu, std::uint32_t key, bool byPosition)
{
    MenuObject* object = FindMenu(state, menu);
    if (!object)
        return nullptr;
    MenuItem* item = nullptr;
    if (byPosition)
    {
        if (key < object->items.size())
            item = &object->items[key];
    }
    else
    {
        std::set<Handle> visited;
        item = FindById(state, menu, key, visited);
    }
    if (!item)
        SetLastError(kErrItemNotFound);
    return item;
}

// True when 'target' is 'from' or lies in the tree below it.
bool Reaches(detail::State& state, Handle from, Handle target, std::set<Handle>& visited)
{
    // Tested before any look-up, so a menu reaches itself and attaching a menu to its own item is
    // refused.
    if (from == target)
        return true;
    if (!visited.insert(from).second)
        return false;
    auto it = state.menus.find(from);
    if (it == state.menus.end())
        return false;
    for (const MenuItem& item : it->second.items)
        if (item.subMenu != kNoHandle && Reaches(state, item.subMenu, target, visited))
            return true;
    return false;
}

// A sub-menu may not hold the menu it is attached to: the tree would have no end.
bool AcceptableSubMenu(detail::State& state, Handle menu, Handle subMenu)
{
    std::set<Handle> visited;
    if (subMenu == kNoHandle)
        return true;
    // The search starts at the new sub-menu and looks for the holder. If A already holds B,
    // attaching A under B walks from A, meets B and is refused.
    if (!state.menus.count(subMenu) || Reaches(state, subMenu, menu, visited))
    {
        SetLastError(kErrInvalidMenu);
        return false;
    }
    return true;
}

// Frees the menu and all live menus below it, with the state mutex held by the caller. A sub-menu
// that is already gone is skipped, and one used by two items is destroyed once.
void DestroyTree(detail::State& state, Handle menu, std::set<Handle>& visited)
{
    if (!visited.insert(menu).second)
        return;
    auto it = state.menus.find(menu);
    if (it == state.menus.end())
        return;
    // The sub-menu handles are copied out first, because erasing the menu also destroys the items
    // that name them.
    std::vector<Handle> subs;
    for (const MenuItem& item : it->second.items)
        if (item.subMenu != kNoHandle)
            subs.push_back(item.subMenu);
    state.menus.erase(it);
    detail::FreeHandle(state, menu);
    for (Handle sub : subs)
        DestroyTree(state, sub, visited);
}

}  // namespace

Handle MenuCreate()
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    const Handle menu = detail::AllocateHandle(state, Kind::Menu);
    state.menus.emplace(menu, MenuObject());
    return menu;
}

bool MenuIsMenu(Handle menu)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    return state.menus.count(menu) > 0;
}

bool MenuDestroy(Handle menu)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    if (!FindMenu(state, menu))
        return false;
    std::set<Handle> visited;
    DestroyTree(state, menu, visited);
    return true;
}

int MenuCount(Handle menu)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    MenuObject* object = FindMenu(state, menu);
    return object ? static_cast<int>(object->items.size()) : -1;
}

bool MenuInsert(Handle menu, std::uint32_t beforeId, const MenuItem& item)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    MenuObject* object = FindMenu(state, menu);
    if (!object)
        return false;
    if (!AcceptableSubMenu(state, menu, item.subMenu))
        return false;
    auto at = object->items.begin();
    // Only this menu's own items are compared, without descending into sub-menus. When no id
    // matches, the loop stops at the end and the insert appends.
    while (at != object->items.end() && at->id != beforeId)
        ++at;
    object->items.insert(at, item);
    return true;
}

bool MenuGetItem(Handle menu, std::uint32_t key, bool byPosition, MenuItem& item)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    const MenuItem* found = FindItem(state, menu, key, byPosition);
    if (!found)
        return false;
    // Copied while the lock is held; on failure the caller's item keeps its old content.
    item = *found;
    return true;
}

bool MenuSetItem(Handle menu, std::uint32_t key, bool byPosition, std::uint32_t fields, const MenuItem& item)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    MenuItem* target = FindItem(state, menu, key, byPosition);
    if (!target)
        return false;
    // The sub-menu is checked before any field is written, so a refused call leaves the item
    // entirely unchanged.
    if (fields & kFieldSubMenu)
    {
        // Found by id, the item may sit in a sub-menu: check against the menu that holds it.
        Handle holder = menu;
        if (!byPosition)
        {
            // The holder is found by the item's address, not by its id, because several items may
            // carry the same id.
            for (const auto& entry : state.menus)
                for (const MenuItem& candidate : entry.second.items)
                    if (&candidate == target)
                        holder = entry.first;
        }
        if (!AcceptableSubMenu(state, holder, item.subMenu))
            return false;
    }
    if (fields & kFieldType)
        target->type = item.type;
    if (fields & kFieldState)
        target->state = item.state;
    if (fields & kFieldId)
        target->id = item.id;
    // Only the reference changes. The sub-menu named before is not destroyed and stays live until
    // someone destroys it.
    if (fields & kFieldSubMenu)
        target->subMenu = item.subMenu;
    if (fields & kFieldData)
        target->data = item.data;
    if (fields & kFieldText)
        target->text = item.text;
    if (fields & kFieldBitmap)
        target->bitmap = item.bitmap;
    if (fields & kFieldCheckMarks)
    {
        target->checkedBitmap = item.checkedBitmap;
        target->uncheckedBitmap = item.uncheckedBitmap;
    }
    return true;
}

bool MenuDelete(Handle menu, std::uint32_t position)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    MenuObject* object = FindMenu(state, menu);
    if (!object)
        return false;
    if (position >= object->items.size())
    {
        SetLastError(kErrItemNotFound);
        return false;
    }
    // Read before the erase, which destroys the item that holds it.
    const Handle sub = object->items[position].subMenu;
    object->items.erase(object->items.begin() + position);
    if (sub != kNoHandle && state.menus.count(sub))
    {
        // The menu itself counts as visited from the start, so destroying the sub-menu's tree can
        // never take this menu with it.
        std::set<Handle> visited{menu};
        DestroyTree(state, sub, visited);
    }
    return true;
}

bool MenuGetInfo(Handle menu, MenuInfo& info)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    MenuObject* object = FindMenu(state, menu);
    if (!object)
        return false;
    info.style = object->style;
    info.data = object->data;
    return true;
}

bool MenuSetInfo(Handle menu, std::uint32_t fields, const MenuInfo& info)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    MenuObject* object = FindMenu(state, menu);
    if (!object)
        return false;
    if (fields & kMenuInfoStyle)
        object->style = info.style;
    if (fields & kMenuInfoData)
        object->data = info.data;
    return true;
}

int MenuCheck(Handle menu, std::uint32_t id, bool checked)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    MenuItem* item = FindItem(state, menu, id, false);
    if (!item)
        return -1;
    // Taken before the change, because the return value reports the old state.
    const int previous = (item->state & kMenuStateChecked) ? 1 : 0;
    if (checked)
        item->state |= kMenuStateChecked;
    else
        item->state &= ~static_cast<std::uint32_t>(kMenuStateChecked);
    return previous;
}

// ---- popups

const OwnerDrawLook* PopupRequest::Look(Handle inMenu, std::uint32_t position) const
{
    // The position counts within inMenu, so both values are needed to name an item. The result
    // points into looks and is valid only while that vector is unchanged; an item that is not
    // owner-drawn gives null.
    for (const OwnerDrawLook& look : looks)
        if (look.menu == inMenu && look.position == position)
            return &look;
    return nullptr;
}

PopupChooser SetPopupChooser(PopupChooser chooser)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    PopupChooser previous = std::move(state.chooser);
    state.chooser = std::move(chooser);
    return previous;
}

namespace {

// A copy of an item with its place, so MenuTrackPopup can work on after the lock is released, even
// if the menu changes meanwhile.
struct ItemSnapshot
{
    Handle menu;
    std::uint32_t position;
    MenuItem item;
};

// Every item of the tree, level by level in depth-first order, and every id it holds.
void Snapshot(detail::State& state, Handle menu, std::vector<ItemSnapshot>& items, std::set<Handle>& visited)
{
    if (!visited.insert(menu).second)
        return;
    auto it = state.menus.find(menu);
    if (it == state.menus.end())
        return;
    const std::vector<MenuItem> level = it->second.items;
    for (std::uint32_t i = 0; i < level.size(); ++i)
    {
        // The position restarts in each sub-menu. Items a, b (holding c) and d are stored as a at
        // 0, b at 1, c at 0 and d at 2.
        items.push_back(ItemSnapshot{menu, i, level[i]});
        if (level[i].subMenu != kNoHandle)
            Snapshot(state, level[i].subMenu, items, visited);
    }
}

}  // namespace

// Copies the tree under the lock, lets the owner measure and draw from that copy, then asks the
// chooser and checks its answer against the same copy. The flags are only handed on to the
// chooser.
std::uint32_t MenuTrackPopup(Handle menu, std::uint32_t flags, Point position, Handle owner)
{
    auto& state = GlobalState();
    std::vector<ItemSnapshot> items;
    PopupChooser chooser;
    {
        // The lock covers only the copying. Holding it while sending would block an owner on
        // another thread as soon as that thread needed the state, and both would wait forever.
        Lock lock(state.mutex);
        if (!FindMenu(state, menu))
            return 0;
        if (!state.windows.count(owner))
        {
            SetLastError(kErrInvalidWindow);
            return 0;
        }
        std::set<Handle> visited;
        Snapshot(state, menu, items, visited);
        // Copied, so a handler that installs another chooser during the popup does not affect this
        // one.
        chooser = state.chooser;
    }

    PopupRequest request;
    request.menu = menu;
    request.position = position;
    request.owner = owner;
    request.flags = flags;

    // The owner measures and draws its owner-drawn items, stacked per menu level.
    std::int32_t y = 0;
    Handle level = kNoHandle;
    for (const ItemSnapshot& snap : items)
    {
        if (!(snap.item.type & kMenuTypeOwnerDraw))
            continue;
        if (snap.menu != level)
        {
            level = snap.menu;
            y = 0;
        }
        MeasureItemRequest measure;
        measure.menu = snap.menu;
        measure.id = snap.item.id;
        measure.itemData = snap.item.data;
        // The request lives on this stack and the owner fills in its width and height. That works
        // because WindowSend does not return until the message is handled.
        WindowSend(owner, kMsgMeasureItem, 0, reinterpret_cast<std::intptr_t>(&measure));

        OwnerDrawLook look;
        look.menu = snap.menu;
        look.position = snap.position;
        look.id = snap.item.id;
        look.size = Size{static_cast<std::int32_t>(measure.width), static_cast<std::int32_t>(measure.height)};

        DrawItemRequest draw;
        draw.menu = snap.menu;
        draw.id = snap.item.id;
        draw.itemData = snap.item.data;
        // The menu state and draw state use separate sets of flags, so each one is translated by
        // itself.
        if (snap.item.state & kMenuStateDisabled)
            draw.state |= kDrawDisabled;
        if (snap.item.state & kMenuStateGrayed)
            draw.state |= kDrawGrayed;
        if (snap.item.state & kMenuStateChecked)
            draw.state |= kDrawChecked;
        // Consecutive owner-drawn items of one menu lie below each other: heights 20 and 24 give
        // rectangles from 0 to 20 and from 20 to 44.
        draw.rect = Rect{0, y, look.size.cx, y + look.size.cy};
        draw.dc = DcCreate();
        WindowSend(owner, kMsgDrawItem, 0, reinterpret_cast<std::intptr_t>(&draw));
        // The recorded operations are taken before the context is destroyed, since the context
        // holds them.
        look.ops = DcOps(draw.dc);
        DcDestroy(draw.dc);
        y += look.size.cy;
        request.looks.push_back(std::move(look));
    }

    // Tested only now, so the owner gets its measure and draw messages even when no chooser is
    // installed.
    if (!chooser)
        return 0;
    const std::uint32_t chosen = chooser(request);
    if (chosen == 0)
        return 0;
    // Only an item that can be a command is accepted: a separator or an item that opens a sub-menu
    // does not count, even if its id matches.
    for (const ItemSnapshot& snap : items)
        if (snap.item.id == chosen && !(snap.item.type & kMenuTypeSeparator) && snap.item.subMenu == kNoHandle)
            return chosen;
    SetLastError(kErrItemNotFound);
    return 0;
}

}  // namespace tqNative
