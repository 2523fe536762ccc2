// The built-in controls (static, edit, button, tree), the modal dialog runner with its driver, the
// scripted system message box, the clipboard and the beep of the native layer.
#include "nativecontrols.h"
#include "nativegdi.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace tqNative {

namespace {

// Implements the window procedures of the basic controls and runs modal dialogs on top of them,
// with replaceable hooks that stand in for a user. Control state lives outside the windows, in one
// table set keyed by window handle and guarded by one mutex; an entry appears on first use and
// goes when its window gets kMsgNcDestroy. Controls report to their parent by command or notify
// messages, sent after the lock is released. DialogBoxIndirect creates the window and its
// controls, then pumps messages until EndDialog marks the dialog's entry as ended. The clipboard
// and the beep are plain state in the same tables.
struct EditState
{
    std::size_t selStart = 0;
    std::size_t selEnd = 0;
};

// An item is known by its handle in TreeState::items and is listed once, in its parent's children
// or in the tree's roots. A top-level item has kTreeRoot as parent, also when it was inserted with
// kNoHandle.
struct TreeItem
{
    Handle parent = kTreeRoot;
    std::string text;
    bool expanded = false;
    std::vector<Handle> children;
};

// The order of roots and of each children vector is the display order. The caret is kNoHandle or
// the handle of an item in items, so a deletion has to clear it.
struct TreeState
{
    std::vector<Handle> roots;
    std::map<Handle, TreeItem> items;
    Handle caret = kNoHandle;
};

// The entry is made by DialogBoxIndirect once the window exists and erased at kMsgNcDestroy.
// EndDialog sets just ended and result; the message loop acts on them.
struct DialogState
{
    DialogProcFn procedure = nullptr;
    DialogTemplate dialogTemplate;
    bool ended = false;
    std::intptr_t result = 0;
};

struct ControlTables
{
    std::recursive_mutex mutex;
    std::map<Handle, EditState> edits;
    std::map<Handle, TreeState> trees;
    std::map<Handle, int> checks;
    std::map<Handle, Handle> images;
    std::map<Handle, DialogState> dialogs;
    // One counter serves the trees of all windows, and deleted handles are not given out again, so
    // an old handle does not come to name a newer item.
    Handle nextTreeItem = 0x20000000;
    DialogDriver driver;
    MessageBoxAnswerer answerer;
    bool clipboardAvailable = true;
    bool clipboardOpen = false;
    bool clipboardHasText = false;
    std::string clipboardText;
    std::size_t beeps = 0;
};

// Allocated once and not deleted, so the tables remain usable by windows torn down during static
// destruction.
ControlTables& Tables()
{
    static ControlTables* tables = new ControlTables;
    return *tables;
}
using Lock = std::lock_guard<std::recursive_mutex>;

// Packs the code into the upper half of wParam and the control's id into the lower 16 bits: code 2
// from id 5 gives 0x00020005. A control without a parent reports to nobody. Call it without the
// table lock, since the parent's handler runs inside the send.
void NotifyCommand(Handle control, std::uint32_t code)
{
    const Handle parent = GetParentWindow(control);
    if (parent != kNoHandle)
        SendMessage(parent, kMsgCommand,
                    (static_cast<std::uintptr_t>(code & 0xFFFF) << 16) |
                        (static_cast<std::uintptr_t>(GetWindowId(control)) & 0xFFFF),
                    static_cast<std::intptr_t>(control));
}

// The parent receives the address of the caller's header, which lives on the caller's stack, so it
// must not be kept after the send. Answers the parent's result, or 0 without a parent.
std::intptr_t Notify(Handle control, NotifyHeader& header)
{
    header.from = control;
    header.id = GetWindowId(control);
    const Handle parent = GetParentWindow(control);
    return parent != kNoHandle ? SendMessage(parent, kMsgNotify, static_cast<std::uintptr_t>(header.id),
                                             reinterpret_cast<std::intptr_t>(&header))
                               : 0;
}

// ---- static

std::intptr_t StaticProc(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (message == kMsgStaticSetImage)
    {
        auto& t = Tables();
        Lock lock(t.mutex);
        Handle& image = t.images[window];
        const Handle old = image;
        // Just the handle is stored. The previous one is returned, and nothing here frees either
        // image, so that stays with the sender.
        image = static_cast<Handle>(lParam);
        return static_cast<std::intptr_t>(old);
    }
    if (message == kMsgNcDestroy)
    {
        auto& t = Tables();
        Lock lock(t.mutex);
        // Without this a later window given the same handle would start with the old image.
        t.images.erase(window);
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// ---- edit

void EditReplaceSelection(Handle window, const std::string& insert)
{
    std::string text = GetWindowText(window);
    std::size_t start, end;
    {
        auto& t = Tables();
        Lock lock(t.mutex);
        EditState& e = t.edits[window];
        // The stored ends may be reversed or lie past a text that has since become shorter, so
        // they are ordered and clamped first. With "abcdef", a selection from 4 to 2 and "X" to
        // insert, start is 2, end is 4, the text becomes "abXef" and the caret stands at 3.
        start = std::min({e.selStart, e.selEnd, text.size()});
        end = std::min(std::max(e.selStart, e.selEnd), text.size());
        e.selStart = e.selEnd = start + insert.size();
    }
    text.replace(start, end - start, insert);
    // Goes straight to the default procedure: sending kMsgSetText to the edit would run EditProc's
    // own case and reset the caret just placed.
    DefWindowProc(window, kMsgSetText, 0, reinterpret_cast<std::intptr_t>(text.c_str()));
    NotifyCommand(window, kNotifyEditChange);
}

std::intptr_t EditProc(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    auto& t = Tables();
    switch (message)
    {
    case kMsgSetText:
    {
        DefWindowProc(window, message, wParam, lParam);
        {
            // The old offsets belonged to the old text, so the selection goes back to 0 before the
            // parent hears of the change and can ask for it.
            Lock lock(t.mutex);
            t.edits[window] = EditState();
        }
        NotifyCommand(window, kNotifyEditChange);
        return 1;
    }
    case kMsgEditGetSel:
    {
        Lock lock(t.mutex);
        const EditState& e = t.edits[window];
        // Start in the low 16 bits, end in the high: 3 to 7 reads as 0x00070003. Offsets above
        // 65535 lose their upper bits.
        return static_cast<std::intptr_t>((e.selStart & 0xFFFF) | ((e.selEnd & 0xFFFF) << 16));
    }
    case kMsgEditSetSel:
    {
        const std::size_t length = GetWindowText(window).size();
        Lock lock(t.mutex);
        EditState& e = t.edits[window];
        // The two ends are clamped to the text but not ordered; readers of the state sort them.
        // For a text of 5 characters, 0 and -1 select 0 to 5, because a negative end means the end
        // of the text.
        e.selStart = std::min<std::size_t>(wParam, length);
        e.selEnd = lParam < 0 ? length : std::min<std::size_t>(static_cast<std::size_t>(lParam), length);
        return 1;
    }
    case kMsgEditReplaceSel:
        // A null text inserts nothing and so deletes the selection.
        EditReplaceSelection(window, lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 1;
    case kMsgChar:
    {
        // Read-only stops typed characters, Backspace and Ctrl+V included; kMsgSetText and
        // kMsgEditReplaceSel still change the text.
        if (WindowStyleBits(window) & kEditReadOnly)
            return 0;
        const char c = static_cast<char>(wParam);
        if (c == 22)
        {  // Ctrl+V pastes, through the whole procedure chain
            SendMessage(window, kMsgPaste, 0, 0);
            return 0;
        }
        if (c == '\b')
        {
            std::string text = GetWindowText(window);
            std::size_t start, end;
            {
                Lock lock(t.mutex);
                EditState& e = t.edits[window];
                start = std::min({e.selStart, e.selEnd, text.size()});
                end = std::min(std::max(e.selStart, e.selEnd), text.size());
                // With nothing selected Backspace takes the character before the caret: "abc" with
                // the caret at 3 gives start 2 and leaves "ab". At position 0 the range stays
                // empty, and neither the text changes nor the parent is told.
                if (start == end && start > 0)
                    --start;
                e.selStart = e.selEnd = start;
            }
            if (end > start)
            {
                text.erase(start, end - start);
                DefWindowProc(window, kMsgSetText, 0, reinterpret_cast<std::intptr_t>(text.c_str()));
                NotifyCommand(window, kNotifyEditChange);
            }
            return 0;
        }
        // Compared as unsigned so that bytes from 128 up, negative where char is signed, are
        // accepted; the remaining control characters are dropped.
        if (static_cast<unsigned char>(c) >= 32)
            EditReplaceSelection(window, std::string(1, c));
        return 0;
    }
    case kMsgPaste:
    {
        std::string text;
        // An empty clipboard text is skipped, as inserting it would delete the selection.
        if (ClipboardGetText(text) && !text.empty())
            EditReplaceSelection(window, text);
        return 0;
    }
    case kMsgNcDestroy:
    {
        Lock lock(t.mutex);
        t.edits.erase(window);
        break;
    }
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// ---- button

std::intptr_t ButtonProc(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    auto& t = Tables();
    switch (message)
    {
    case kMsgButtonGetCheck:
    {
        Lock lock(t.mutex);
        // A button whose check was never set reads 0, through the entry this lookup creates.
        return t.checks[window];
    }
    case kMsgButtonSetCheck:
    {
        Lock lock(t.mutex);
        t.checks[window] = static_cast<int>(wParam);
        return 0;
    }
    // A button release and a programmed click share one path. No earlier press is asked for, and a
    // disabled button ignores both.
    case kMsgLButtonUp:
    case kMsgButtonClick:
        if (!IsWindowEnabled(window))
            return 0;
        if ((WindowStyleBits(window) & kButtonTypeMask) == kButtonAutoCheckBox)
        {
            // Toggled before the command is sent, so a parent that asks for the check in its
            // handler gets the new value. Any non-zero state turns into 0.
            Lock lock(t.mutex);
            t.checks[window] = t.checks[window] ? 0 : 1;
        }
        NotifyCommand(window, kNotifyButtonClicked);
        return 0;
    case kMsgNcDestroy:
    {
        Lock lock(t.mutex);
        t.checks.erase(window);
        break;
    }
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// ---- tree

void TreeDeleteItem(TreeState& tree, Handle item)
{
    auto it = tree.items.find(item);
    if (it == tree.items.end())
        return;
    // Walks a copy, because each recursive call removes its child from the original vector.
    for (Handle child : std::vector<Handle>(it->second.children))
        TreeDeleteItem(tree, child);
    it = tree.items.find(item);
    std::vector<Handle>* siblings = &tree.roots;
    if (it->second.parent != kTreeRoot)
    {
        auto parent = tree.items.find(it->second.parent);
        if (parent != tree.items.end())
            siblings = &parent->second.children;
    }
    siblings->erase(std::remove(siblings->begin(), siblings->end(), item), siblings->end());
    // The caret is dropped without kNotifyTreeSelChanged; a parent that follows the selection is
    // not told about a deletion.
    if (tree.caret == item)
        tree.caret = kNoHandle;
    tree.items.erase(it);
}

// Null for an unknown item. The pointer leads into the tree, so use it under the table lock and
// before the tree is changed.
const std::vector<Handle>* Siblings(const TreeState& tree, Handle item)
{
    auto it = tree.items.find(item);
    if (it == tree.items.end())
        return nullptr;
    if (it->second.parent == kTreeRoot)
        return &tree.roots;
    auto parent = tree.items.find(it->second.parent);
    return parent == tree.items.end() ? nullptr : &parent->second.children;
}

// Visible items in display order.
void VisibleItems(const TreeState& tree, const std::vector<Handle>& level, std::vector<Handle>& out)
{
    // Depth first, each item before its children; the children of a closed item are left out.
    // Roots A (open, with A1 and A2) and B give A, A1, A2, B.
    for (Handle item : level)
    {
        out.push_back(item);
        auto it = tree.items.find(item);
        if (it != tree.items.end() && it->second.expanded)
            VisibleItems(tree, it->second.children, out);
    }
}

Handle TreeNextItem(const TreeState& tree, std::uintptr_t code, Handle item)
{
    switch (code)
    {
    // The tree keeps no scroll position, so the first visible item is the first root.
    case kTreeNextRoot:
    case kTreeNextFirstVisible:
        return tree.roots.empty() ? kNoHandle : tree.roots.front();
    case kTreeNextCaret:
        return tree.caret;
    case kTreeNextChild:
    {
        if (item == kNoHandle || item == kTreeRoot)
            return tree.roots.empty() ? kNoHandle : tree.roots.front();
        auto it = tree.items.find(item);
        return it == tree.items.end() || it->second.children.empty() ? kNoHandle : it->second.children.front();
    }
    case kTreeNextParent:
    {
        auto it = tree.items.find(item);
        // The parent of a top-level item is reported as kNoHandle; kTreeRoot is not handed out.
        return it == tree.items.end() || it->second.parent == kTreeRoot ? kNoHandle : it->second.parent;
    }
    case kTreeNextNext:
    case kTreeNextPrevious:
    {
        const std::vector<Handle>* siblings = Siblings(tree, item);
        if (!siblings)
            return kNoHandle;
        // The item is in this list because items and the sibling vectors are changed together; the
        // steps by one below rely on it.
        auto pos = std::find(siblings->begin(), siblings->end(), item);
        if (code == kTreeNextNext)
            return pos + 1 < siblings->end() ? *(pos + 1) : kNoHandle;
        return pos != siblings->begin() ? *(pos - 1) : kNoHandle;
    }
    default:
        return kNoHandle;
    }
}

// Moves the caret and tells the parent only when it really changes. kNoHandle clears it; an
// unknown item is ignored. The inner block ends the lock before the parent's handler runs, which
// may call back into the tree.
void TreeSelect(Handle window, Handle item)
{
    {
        auto& t = Tables();
        Lock lock(t.mutex);
        TreeState& tree = t.trees[window];
        if (item != kNoHandle && !tree.items.count(item))
            return;
        if (tree.caret == item)
            return;
        tree.caret = item;
    }
    NotifyHeader header;
    header.code = kNotifyTreeSelChanged;
    Notify(window, header);
}

std::intptr_t TreeProc(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    auto& t = Tables();
    switch (message)
    {
    case kMsgTreeInsert:
    {
        const TreeInsert* insert = reinterpret_cast<const TreeInsert*>(lParam);
        if (!insert)
            return 0;
        Lock lock(t.mutex);
        TreeState& tree = t.trees[window];
        std::vector<Handle>* level = &tree.roots;
        if (insert->parent != kTreeRoot && insert->parent != kNoHandle)
        {
            auto parent = tree.items.find(insert->parent);
            if (parent == tree.items.end())
                return 0;
            level = &parent->second.children;
        }
        const Handle item = t.nextTreeItem++;
        TreeItem entry;
        entry.parent = insert->parent == kNoHandle ? kTreeRoot : insert->parent;
        entry.text = insert->text;
        // The level pointer stays good across this insertion, since a std::map does not move its
        // existing elements.
        tree.items.emplace(item, std::move(entry));
        // An after handle that is not in this level appends the item at the end. With A, B, C and
        // after set to A, the new item X gives A, X, B, C.
        auto after = std::find(level->begin(), level->end(), insert->after);
        level->insert(after == level->end() ? level->end() : after + 1, item);
        return static_cast<std::intptr_t>(item);
    }
    case kMsgTreeDelete:
    {
        Lock lock(t.mutex);
        TreeState& tree = t.trees[window];
        const Handle item = static_cast<Handle>(lParam);
        if (item == kTreeRoot || item == kNoHandle)
        {
            // The root or a null handle empties the whole tree, the caret included, and answers 1
            // even if it was empty already.
            tree = TreeState();
            return 1;
        }
        if (!tree.items.count(item))
            return 0;
        TreeDeleteItem(tree, item);
        return 1;
    }
    case kMsgTreeExpand:
    {
        Lock lock(t.mutex);
        auto& items = t.trees[window].items;
        auto it = items.find(static_cast<Handle>(lParam));
        if (it == items.end())
            return 0;
        it->second.expanded = true;
        return 1;
    }
    case kMsgTreeGetCount:
    {
        Lock lock(t.mutex);
        // Counts the items of all levels, those under closed parents too.
        return static_cast<std::intptr_t>(t.trees[window].items.size());
    }
    case kMsgTreeGetNext:
    {
        Lock lock(t.mutex);
        return static_cast<std::intptr_t>(TreeNextItem(t.trees[window], wParam, static_cast<Handle>(lParam)));
    }
    case kMsgTreeSelect:
        TreeSelect(window, static_cast<Handle>(lParam));
        return 1;
    case kMsgTreeGetItem:
    {
        TreeItemInfo* info = reinterpret_cast<TreeItemInfo*>(lParam);
        if (!info)
            return 0;
        Lock lock(t.mutex);
        auto& items = t.trees[window].items;
        // The caller names the item in info->item; the other members are written only when it is
        // found.
        auto it = items.find(info->item);
        if (it == items.end())
            return 0;
        info->text = it->second.text;
        info->expanded = it->second.expanded;
        info->children = it->second.children.size();
        return 1;
    }
    case kMsgLButtonDblClk:
    {
        NotifyHeader header;
        header.code = kNotifyDoubleClick;
        Notify(window, header);
        return 0;
    }
    case kMsgKeyDown:
    {
        TreeKeyDownNotify notify;
        notify.header.code = kNotifyTreeKeyDown;
        notify.vk = static_cast<std::uint32_t>(wParam);
        // The parent hears of the key first. Its handler may alter the tree, so the visible list
        // is gathered afterwards, under a fresh lock.
        Notify(window, notify.header);
        if (wParam == kVkDown || wParam == kVkUp)
        {
            Handle next = kNoHandle;
            {
                Lock lock(t.mutex);
                const TreeState& tree = t.trees[window];
                std::vector<Handle> visible;
                VisibleItems(tree, tree.roots, visible);
                // With no caret, or one hidden in a closed branch, either arrow goes to the first
                // visible item. At the first or last item next is the caret itself, and TreeSelect
                // then does nothing.
                auto pos = std::find(visible.begin(), visible.end(), tree.caret);
                if (pos == visible.end())
                    next = visible.empty() ? kNoHandle : visible.front();
                else if (wParam == kVkDown)
                    next = pos + 1 < visible.end() ? *(pos + 1) : *pos;
                else
                    next = pos != visible.begin() ? *(pos - 1) : *pos;
            }
            if (next != kNoHandle)
                TreeSelect(window, next);
        }
        return 0;
    }
    case kMsgNcDestroy:
    {
        Lock lock(t.mutex);
        t.trees.erase(window);
        break;
    }
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// ---- dialog window

std::intptr_t DialogWindowProc(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The procedure is copied out under the lock and called without it, since it may end the
    // dialog or run another one. A message that comes before DialogBoxIndirect has made the entry
    // finds no procedure and gets the default handling.
    DialogProcFn procedure = nullptr;
    {
        auto& t = Tables();
        Lock lock(t.mutex);
        auto it = t.dialogs.find(window);
        if (it != t.dialogs.end())
            procedure = it->second.procedure;
    }
    if (procedure)
    {
        // A non-zero answer means the procedure has dealt with the message; 0 leaves it to the
        // handling below.
        const std::intptr_t handled = procedure(window, message, wParam, lParam);
        if (handled)
            return handled;
    }
    switch (message)
    {
    case kMsgClose:
        // Closing is turned into a posted Cancel command, so the dialog's procedure decides
        // whether to end it.
        PostMessage(window, kMsgCommand, kIdCancel, 0);
        return 0;
    case kMsgNcDestroy:
    {
        auto& t = Tables();
        Lock lock(t.mutex);
        t.dialogs.erase(window);
        return 0;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

// The first child button with the default style, in child order. Without one it answers kIdOk,
// even if the dialog has no such button.
std::intptr_t DefaultButtonId(Handle dialog)
{
    for (Handle child : GetChildWindows(dialog))
        if (WindowClassName(child) == kClassButton && (WindowStyleBits(child) & kButtonTypeMask) == kButtonDefPush)
            return GetWindowId(child);
    return kIdOk;
}

// A dialog without an entry counts as ended and leaves result alone. For a running dialog result
// is written too, with the entry's initial 0, so a caller that gives up early has to set its own
// value.
bool DialogEnded(Handle dialog, std::intptr_t& result)
{
    auto& t = Tables();
    Lock lock(t.mutex);
    auto it = t.dialogs.find(dialog);
    if (it == t.dialogs.end())
        return true;
    result = it->second.result;
    return it->second.ended;
}

}  // namespace

// Registers the classes on the first call and does nothing later, also when threads race. The tree
// is the one class registered for double clicks, which TreeProc passes on to its parent.
void EnsureControlClasses()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterWindowClass(WindowClass{kClassStatic, 0, &StaticProc, 0, 0, false});
        RegisterWindowClass(WindowClass{kClassEdit, 0, &EditProc, 0, 0, false});
        RegisterWindowClass(WindowClass{kClassButton, 0, &ButtonProc, 0, 0, false});
        RegisterWindowClass(WindowClass{kClassTree, kClassDoubleClicks, &TreeProc, 0, 0, false});
        RegisterWindowClass(WindowClass{kClassDialog, 0, &DialogWindowProc, 8, 0, false});
    });
}

// Horizontal units are quarters of a character width taken as 6 pixels, so 50 units give 75
// pixels. Multiplying first keeps the fraction until the end: 3 units give 18 / 4 = 4, where 6 / 4
// first would give 3.
std::int32_t DialogUnitsToPixelsX(std::int32_t units)
{
    return units * 6 / 4;
}
// Vertical units are eighths of a character height taken as 13 pixels: 14 units give 182 / 8 = 22,
// rounded down.
std::int32_t DialogUnitsToPixelsY(std::int32_t units)
{
    return units * 13 / 8;
}

// Runs a dialog modally: returns the value given to EndDialog, or -1 when the window or one of its
// controls cannot be made, a quit message arrives, or the driver gives up.
std::intptr_t DialogBoxIndirect(const DialogTemplate& dialogTemplate, Handle owner, DialogProcFn procedure,
                                std::intptr_t param)
{
    EnsureControlClasses();
    Rect rect{0, 0, DialogUnitsToPixelsX(dialogTemplate.cx), DialogUnitsToPixelsY(dialogTemplate.cy)};
    // Created hidden whatever the template says, so it first appears with its controls made and
    // initialised.
    const std::uint32_t style = (dialogTemplate.style | kStylePopup) & ~kStyleVisible;
    // The template's size is that of the client area; this widens it by the frame. The 96 dpi
    // match the fixed pixel sizes of the unit conversion.
    AdjustWindowRectForDpi(rect, style, false, dialogTemplate.exStyle, 96);
    Point origin{DialogUnitsToPixelsX(dialogTemplate.x), DialogUnitsToPixelsY(dialogTemplate.y)};
    // With an owner the template's position counts from the owner's client area, otherwise from
    // the screen.
    if (owner != kNoHandle)
        WindowClientToScreen(owner, origin);
    const Handle dialog = CreateWindowEx(dialogTemplate.exStyle, kClassDialog, dialogTemplate.caption, style, origin.x,
                                         origin.y, rect.right - rect.left, rect.bottom - rect.top, owner, 0, nullptr);
    if (dialog == kNoHandle)
        return -1;
    {
        auto& t = Tables();
        Lock lock(t.mutex);
        DialogState& d = t.dialogs[dialog];
        d.procedure = procedure;
        d.dialogTemplate = dialogTemplate;
    }
    if (dialogTemplate.exStyle & 0x8)  // topmost
        SetWindowPos(dialog, ZOrder::Topmost, 0, 0, 0, 0, kPosNoMove | kPosNoSize);
    Handle firstControl = kNoHandle;
    for (const DialogItemTemplate& item : dialogTemplate.items)
    {
        const Handle control =
            CreateWindowEx(0, item.className, item.text, item.style | kStyleChild | kStyleVisible,
                           DialogUnitsToPixelsX(item.x), DialogUnitsToPixelsY(item.y), DialogUnitsToPixelsX(item.cx),
                           DialogUnitsToPixelsY(item.cy), dialog, item.id, nullptr);
        if (control == kNoHandle)
        {
            // The owner has not been disabled yet, so destroying the half-made dialog is all there
            // is to undo.
            DestroyWindow(dialog);
            return -1;
        }
        if (firstControl == kNoHandle && item.className != kClassStatic)
            firstControl = control;
    }
    // Remembered so that a dialog nested under an already disabled owner does not enable it on
    // leaving, while the outer dialog still runs.
    const bool ownerWasEnabled = owner != kNoHandle && IsWindowEnabled(owner);
    if (owner != kNoHandle)
        EnableWindow(owner, false);
    // A non-zero answer to kMsgInitDialog asks for the default focus, on the first control that is
    // not a static. The handler may have destroyed windows, hence the checks here and before
    // showing.
    if (CallWindow(dialog, kMsgInitDialog, firstControl, param) && firstControl != kNoHandle && IsWindow(firstControl))
        SetFocus(firstControl);
    if (IsWindow(dialog))
        ShowWindow(dialog, kShowNormal);

    std::intptr_t result = -1;
    while (IsWindow(dialog) && !DialogEnded(dialog, result))
    {
        Message message;
        // Queued messages go first. Once the queue is empty the driver, if set, plays the next
        // step; without one the loop blocks in GetMessage.
        if (!PeekMessage(message, true))
        {
            DialogDriver driver;
            {
                auto& t = Tables();
                Lock lock(t.mutex);
                // Copied so that it runs without the lock and may replace itself through
                // SetDialogDriver.
                driver = t.driver;
            }
            if (driver)
            {
                if (!driver(dialog))
                {
                    // The driver has nothing more to do: nothing else will end the dialog.
                    result = -1;
                    break;
                }
                continue;
            }
            const int got = GetMessage(message);
            // 0 means a quit message, a negative value a failure. The quit is posted again, so
            // that the loop around this dialog sees it too.
            if (got <= 0)
            {
                if (got == 0)
                    PostQuitMessage(static_cast<int>(message.wParam));
                // Set again because DialogEnded has overwritten the starting -1 with the running
                // dialog's 0.
                result = -1;
                break;
            }
        }
        if (message.message == kMsgQuit)
        {
            PostQuitMessage(static_cast<int>(message.wParam));
            result = -1;
            break;
        }
        // Keys of the dialog: Escape cancels, Return presses the default button (not in multi-line edits).
        if (message.message == kMsgKeyDown && (message.wParam == kVkEscape || message.wParam == kVkReturn))
        {
            const bool multiLine =
                WindowClassName(message.window) == kClassEdit && (WindowStyleBits(message.window) & kEditMultiLine);
            if (message.wParam == kVkEscape)
            {
                // Handled before dispatch, so Escape cancels whichever control has the focus, and
                // that control does not see the key.
                SendMessage(dialog, kMsgCommand, kIdCancel, 0);
                continue;
            }
            // A tree keeps Return as well: the key goes on to TreeProc, which reports it to the
            // parent as kNotifyTreeKeyDown.
            if (!multiLine && WindowClassName(message.window) != kClassTree)
            {
                SendMessage(dialog, kMsgCommand, static_cast<std::uintptr_t>(DefaultButtonId(dialog)), 0);
                continue;
            }
        }
        TranslateMessage(message);
        DispatchMessage(message);
    }
    // Enabled before the dialog is destroyed, so that an enabled window is there to return to.
    if (owner != kNoHandle && ownerWasEnabled)
        EnableWindow(owner, true);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

// Marks the dialog and returns; the window lives on until the loop in DialogBoxIndirect checks the
// mark, so a procedure may go on using it after this call. A second call before that check
// replaces the result.
bool EndDialog(Handle dialog, std::intptr_t result)
{
    auto& t = Tables();
    Lock lock(t.mutex);
    auto it = t.dialogs.find(dialog);
    if (it == t.dialogs.end())
    {
        SetLastError(kErrInvalidWindow);
        return false;
    }
    it->second.ended = true;
    it->second.result = result;
    return true;
}

// True from the moment DialogBoxIndirect enters the dialog until its window is destroyed.
bool IsDialog(Handle dialog)
{
    auto& t = Tables();
    Lock lock(t.mutex);
    return t.dialogs.count(dialog) > 0;
}

// Copies the template as it was passed to DialogBoxIndirect; later changes to the controls do not
// show in it. False, with out untouched, for an unknown dialog.
bool GetDialogTemplate(Handle dialog, DialogTemplate& out)
{
    auto& t = Tables();
    Lock lock(t.mutex);
    auto it = t.dialogs.find(dialog);
    if (it == t.dialogs.end())
        return false;
    out = it->second.dialogTemplate;
    return true;
}

bool SetDlgItemText(Handle dialog, std::intptr_t id, const std::string& text)
{
    const Handle item = GetDlgItem(dialog, id);
    return item != kNoHandle && SetWindowText(item, text);
}

// A missing item reads as an empty text, just like an item without text.
std::string GetDlgItemText(Handle dialog, std::intptr_t id)
{
    const Handle item = GetDlgItem(dialog, id);
    return item != kNoHandle ? GetWindowText(item) : std::string();
}

// Returns the previous driver so that the caller can put it back. An empty driver makes dialogs
// wait for real messages again.
DialogDriver SetDialogDriver(DialogDriver driver)
{
    auto& t = Tables();
    Lock lock(t.mutex);
    std::swap(t.driver, driver);
    return driver;
}

// True means the button exists, not that it reacted: a disabled one ignores the click.
bool ClickButton(Handle dialog, std::intptr_t id)
{
    const Handle button = GetDlgItem(dialog, id);
    if (button == kNoHandle)
        return false;
    SendMessage(button, kMsgButtonClick, 0, 0);
    return true;
}

// Sends one kMsgChar per byte, so the control's own rules apply, read-only and Backspace among
// them. The cast to unsigned keeps a byte such as 0xE9 from being sign-extended in wParam.
void TypeText(Handle control, const std::string& text)
{
    for (char c : text)
        SendMessage(control, kMsgChar, static_cast<unsigned char>(c), 1);
}

MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    auto& t = Tables();
    Lock lock(t.mutex);
    std::swap(t.answerer, answerer);
    return answerer;
}

// Shows no window. The answerer decides the result and is called without the lock; when none is
// set the answer is kIdOk, whatever buttons the flags ask for.
std::intptr_t SystemMessageBox(Handle owner, const std::string& text, const std::string& caption, std::uint32_t flags)
{
    MessageBoxAnswerer answerer;
    {
        auto& t = Tables();
        Lock lock(t.mutex);
        answerer = t.answerer;
    }
    return answerer ? answerer(MessageBoxRequest{owner, text, caption, flags}) : kIdOk;
}

// One open flag serves all callers and records no owner, so a second open fails until
// ClipboardClose, even on the same thread.
bool ClipboardOpen()
{
    auto& t = Tables();
    Lock lock(t.mutex);
    if (!t.clipboardAvailable || t.clipboardOpen)
    {
        SetLastError(kErrAccessDenied);
        return false;
    }
    t.clipboardOpen = true;
    return true;
}

void ClipboardClose()
{
    auto& t = Tables();
    Lock lock(t.mutex);
    t.clipboardOpen = false;
}

// Like ClipboardSetText it needs the clipboard open, and fails with kErrAccessDenied otherwise;
// reading the text does not.
bool ClipboardEmpty()
{
    auto& t = Tables();
    Lock lock(t.mutex);
    if (!t.clipboardOpen)
    {
        SetLastError(kErrAccessDenied);
        return false;
    }
    t.clipboardHasText = false;
    t.clipboardText.clear();
    return true;
}

bool ClipboardSetText(const std::string& text)
{
    auto& t = Tables();
    Lock lock(t.mutex);
    if (!t.clipboardOpen)
    {
        SetLastError(kErrAccessDenied);
        return false;
    }
    t.clipboardText = text;
    // Kept apart from the text, so that an empty string still counts as text on the clipboard.
    t.clipboardHasText = true;
    return true;
}

bool ClipboardGetText(std::string& text)
{
    auto& t = Tables();
    Lock lock(t.mutex);
    if (!t.clipboardHasText)
        return false;
    text = t.clipboardText;
    return true;
}

bool ClipboardHasText()
{
    auto& t = Tables();
    Lock lock(t.mutex);
    return t.clipboardHasText;
}

// Affects later calls of ClipboardOpen; a clipboard already open stays open and writable.
void SetClipboardAvailable(bool available)
{
    auto& t = Tables();
    Lock lock(t.mutex);
    t.clipboardAvailable = available;
}

// Makes no sound; it counts the calls for BeepCount.
void Beep()
{
    auto& t = Tables();
    Lock lock(t.mutex);
    ++t.beeps;
}

std::size_t BeepCount()
{
    auto& t = Tables();
    Lock lock(t.mutex);
    return t.beeps;
}

}  // namespace tqNative
