// The plug-in dialogs over the native layer's modal dialog runner.
#include "zcdialogs.h"

#include "nativegdi.h"
#include "nativemessage.h"
#include "nativesystem.h"
#include "runguarded_p.h"
#include "utils/zlog.h"
#include "zcnativecontrol.h"
#include "zcpluginviewwin.h"
#include "zterr.h"
#include "zutf8cut.h"
#include "zyamlbound.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

namespace {

using tqNative::Handle;

// Window handle for a view, or kNoHandle for a null view, so a caller without a view still gets
// its dialog, only with no owner window.
Handle ViewWindow(ZSPluginView* view)
{
    return view ? tqNative::PointerToHandle(view->m_pNativeWindow) : tqNative::kNoHandle;
}

// Called after a modal run, during which messages went on being handled. The window may be gone by
// then, hence the IsWindow test before the focus moves. With kNoHandle nothing happens.
void RestoreFocus(Handle owner)
{
    if (owner != tqNative::kNoHandle && tqNative::IsWindow(owner))
        tqNative::SetFocus(owner);
}

}  // namespace

// Centred horizontally over the parent, the top a quarter of the parent's height below its top.
void PlaceOverParent(Handle dialog, Handle parent)
{
    tqNative::Rect parentRect;
    // Also taken when the parent's rectangle cannot be read: the first monitor in the list then
    // stands in for the parent. With no monitor either, the dialog stays where it was created.
    if (parent == tqNative::kNoHandle || !tqNative::GetWindowRect(parent, parentRect))
    {
        const std::vector<tqNative::Monitor> monitors = tqNative::Monitors();
        if (monitors.empty())
            return;
        parentRect = monitors.front().bounds;
    }
    tqNative::Rect rect;
    tqNative::GetWindowRect(dialog, rect);
    // For a parent from 100 to 900 across and 50 to 650 down and a dialog 300 wide, x = 100 + (800
    // - 300) / 2 = 350 and y = 50 + 600 / 4 = 200. A dialog wider than the parent gets an x left
    // of the parent's edge.
    const std::int32_t x = parentRect.left + ((parentRect.right - parentRect.left) - (rect.right - rect.left)) / 2;
    const std::int32_t y = parentRect.top + (parentRect.bottom - parentRect.top) / 4;
    // Only the position is applied. The two zeros for the size and the Top order are ignored
    // because of the flags, and the dialog is not activated by the move.
    tqNative::SetWindowPos(dialog, tqNative::ZOrder::Top, x, y, 0, 0,
                           tqNative::kPosNoSize | tqNative::kPosNoZOrder | tqNative::kPosNoActivate);
}

namespace {

// Prepares both sides of a filter comparison; null counts as an empty text. The cut to 255 comes
// before the comparison, so a word beyond it is not found.
std::string Lower(const char* text)
{
    std::string out(text ? text : "");
    out = Utf8Cut(out, 255);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Adds one item below parent, or at the top level when parent is kNoHandle, and returns its
// handle. The insert record may live on the stack because SendMessage returns only after the tree
// has dealt with it.
Handle InsertItem(Handle tree, Handle parent, const std::string& text)
{
    tqNative::TreeInsert insert;
    insert.parent = parent == tqNative::kNoHandle ? tqNative::kTreeRoot : parent;
    insert.text = text;
    return static_cast<Handle>(
        tqNative::SendMessage(tree, tqNative::kMsgTreeInsert, 0, reinterpret_cast<std::intptr_t>(&insert)));
}

// ---- message-box font

std::mutex g_FontMutex;
// Shared by every message box and guarded by g_FontMutex. It is created on first use and kept
// until ReleaseMessageBoxFont.
Handle g_MessageBoxFont = tqNative::kNoHandle;

Handle MessageBoxFont()
{
    std::lock_guard<std::mutex> lock(g_FontMutex);
    // If creation yields kNoHandle, nothing is remembered and the next call tries again.
    if (g_MessageBoxFont == tqNative::kNoHandle)
    {
        tqNative::LogFontRecord description;
        // In GDI a negative height asks for the height of the characters rather than of the whole
        // line cell.
        description.height = -12;
        std::strncpy(description.faceName, "MS Shell Dlg", sizeof description.faceName - 1);
        g_MessageBoxFont = tqNative::FontCreate(description);
    }
    return g_MessageBoxFont;
}

}  // namespace

// Must not run while a message box is open, since its controls go on drawing with this font.
// Calling it twice does no harm, and a message box opened later creates the font afresh.
void ReleaseMessageBoxFont()
{
    std::lock_guard<std::mutex> lock(g_FontMutex);
    if (g_MessageBoxFont != tqNative::kNoHandle)
        tqNative::ObjectDelete(g_MessageBoxFont);
    // Without the reset, MessageBoxFont would keep handing out a deleted font.
    g_MessageBoxFont = tqNative::kNoHandle;
}

// ---- templates

bool GetBuiltInDialogTemplate(int id, tqNative::DialogTemplate& out)
{
    using tqNative::DialogItemTemplate;
    const std::uint32_t dialogStyle = tqNative::kStylePopup | tqNative::kStyleCaption | tqNative::kStyleSysMenu;
    // The caller's template is emptied first, so nothing of an earlier use remains in it and an
    // unknown id leaves it empty next to the false result.
    out = tqNative::DialogTemplate();
    switch (id)
    {
    // The text-entry dialog. TextEntryProc finds its controls by these ids: 1020 heading, 1018
    // edit, 1016 Ok and 1017 Cancel. The captions are placeholders where the options supply a
    // text, so an id changed here has to change there too.
    case 101:
        out.caption = "Caption";
        out.style = dialogStyle;
        out.cx = 154;
        out.cy = 55;
        out.items = {
            DialogItemTemplate{tqNative::kClassStatic, "SubHeading", 1020, 0, 12, 5, 150, 8},
            DialogItemTemplate{tqNative::kClassEdit, "", 1018, tqNative::kStyleBorder | tqNative::kEditAutoHScroll, 11,
                               18, 132, 13},
            DialogItemTemplate{tqNative::kClassButton, "Ok", 1016, tqNative::kButtonDefPush, 41, 36, 50, 14},
            DialogItemTemplate{tqNative::kClassButton, "Cancel", 1017, tqNative::kButtonPush, 94, 36, 50, 14},
        };
        return true;
    // The filtered tree: TreeDialogProc listens to 1030 as the filter field and fills 1031. There
    // is no Ok button, because a choice is made by a double click or by Return in the tree.
    case 110:
        out.caption = "Caption";
        out.style = dialogStyle;
        out.cx = 253;
        out.cy = 250;
        out.items = {
            DialogItemTemplate{tqNative::kClassEdit, "", 1030, tqNative::kStyleBorder | tqNative::kEditAutoHScroll, 7,
                               14, 236, 13},
            DialogItemTemplate{tqNative::kClassTree, "", 1031, tqNative::kStyleBorder, 7, 35, 236, 169},
            DialogItemTemplate{tqNative::kClassButton, "Cancel", 1017, tqNative::kButtonPush, 193, 222, 50, 14},
        };
        return true;
    // With no caption, system menu or button in it, this template leaves it to whoever runs it to
    // provide a way to close the box.
    case 520:
        out.caption = "";
        out.style = tqNative::kStylePopup | tqNative::kStyleBorder;
        out.cx = 185;
        out.cy = 205;
        out.items = {DialogItemTemplate{tqNative::kClassStatic, "TarnoAboutInfo", 1021, 0, 14, 169, 164, 29}};
        return true;
    default:
        return false;
    }
}

// ---- filtered tree

bool FilterMatches(const char* text, const char* filter)
{
    // No filter lets everything through. AddNode relies on this when it passes "" to show a whole
    // branch.
    if (!filter || !*filter)
        return true;
    // Each blank-separated word must occur somewhere in the text, in any order and regardless of
    // case. "ba de" matches "Deep Sub Bass", because both "ba" and "de" are found; "ba lead" does
    // not, because "lead" is missing.
    const std::string haystack = Lower(text);
    const std::string needle = Lower(filter);
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t blank = needle.find(' ', start);
        const std::string word = needle.substr(start, blank == std::string::npos ? std::string::npos : blank - start);
        // Two blanks in a row, or one at either end, produce an empty word, and an empty word
        // counts as no match.
        if (word.empty() || haystack.find(word) == std::string::npos)
            return false;
        if (blank == std::string::npos)
            return true;
        start = blank + 1;
    }
}

ZCFilteredDialogTree::ZCFilteredDialogTree(const char* yamlText, const ZCFixedStringBase& separator)
    : m_pRoot(new YAML::Node())
{
    // Held to the rules of every text from outside: aliases would otherwise add an item for every
    // use (and for ever, for an alias within the node it names), a key given twice or a quote left
    // open would show a tree other than the text says.
    const std::string text = yamlText ? yamlText : "";
    // Any failure to load leaves as an exception, so a constructed object has a usable root.
    // TreeDialogProc turns the exception into eDialogFailed.
    YamlBound_Load(text, YamlBound_ForFile(text.size()), "tree text", *m_pRoot);
    // A text that parses but holds nothing, which includes a null yamlText, is refused here rather
    // than shown as an empty tree.
    if (!m_pRoot->IsDefined() || m_pRoot->IsNull())
        throw YAML::InvalidNode("the tree text holds no YAML node");
    m_Separator = separator;
}

ZCFilteredDialogTree::~ZCFilteredDialogTree() = default;

// Rebuilds the tree from the parsed text for one filter. It starts from nothing each time, so
// earlier item handles, the selection and the expansion are lost with every call.
void ZCFilteredDialogTree::FillTree(std::uintptr_t treeWindow, const char* filter)
{
    const Handle tree = static_cast<Handle>(treeWindow);
    // Deleting the root clears the entire control. This precedes the test below, so a root that
    // cannot be shown leaves an empty tree and not the previous one.
    tqNative::SendMessage(tree, tqNative::kMsgTreeDelete, 0, static_cast<std::intptr_t>(tqNative::kTreeRoot));
    if (!m_pRoot->IsMap() || m_pRoot->size() == 0)
        return;
    const auto first = m_pRoot->begin();
    // Only the value of the first key is shown, and the key itself gets no item. From "Presets:
    // {Bass: [Sub, Pluck]}" the top level shows Bass, and paths built later begin with Bass, not
    // Presets.
    AddNode(treeWindow, first->second, static_cast<std::uintptr_t>(tqNative::kTreeRoot), filter);
}

// Adds what the filter lets through below parentItem, calling itself for nested nodes. The result
// is an item that was added, or 0 when nothing was; the map branch uses that to decide whether a
// key has anything left to show.
std::uintptr_t ZCFilteredDialogTree::AddNode(std::uintptr_t treeWindow, const YAML::Node& node,
                                             std::uintptr_t parentItem, const char* filter)
{
    const Handle tree = static_cast<Handle>(treeWindow);
    const Handle parent = static_cast<Handle>(parentItem);
    // A scalar is a leaf, and the filter is tested against its own text only. The names of its
    // parents are dealt with in the map branch.
    if (node.IsScalar())
    {
        const std::string text = node.Scalar();
        if (!FilterMatches(text.c_str(), filter))
            return 0;
        return static_cast<std::uintptr_t>(InsertItem(tree, parent, text));
    }
    // A sequence has no name and so no item of its own: its elements go directly under parentItem.
    // One added element is enough for a result other than 0.
    if (node.IsSequence())
    {
        std::uintptr_t added = 0;
        for (const YAML::Node& element : node)
        {
            const std::uintptr_t item = AddNode(treeWindow, element, parentItem, filter);
            if (item)
                added = item;
        }
        return added;
    }
    if (node.IsMap())
    {
        // The item of the last key that stayed in the tree (a key dropped again for having nothing
        // under it does not count as added).
        std::uintptr_t last = 0;
        // With the filter "sub" on {Bass: [Sub, Pluck], Lead: [Saw]}, Bass is inserted, its name
        // does not match, but Sub below it does, so Bass stays with Sub alone. Lead is inserted,
        // nothing below it matches, and it is deleted again. The result is Bass.
        for (const auto& entry : node)
        {
            const std::string key = entry.first.Scalar();
            // The key goes in before it is known whether it stays, because its children need its
            // handle as their parent.
            const Handle item = InsertItem(tree, parent, key);
            if (item == tqNative::kNoHandle)
                continue;
            if (FilterMatches(key.c_str(), filter))
            {
                // A matching key shows its whole branch, so the children get an empty filter.
                // Filtering for "bass" therefore lists all presets under Bass, whatever their
                // names. The key stays even when nothing is below it.
                AddNode(treeWindow, entry.second, static_cast<std::uintptr_t>(item), "");
                last = static_cast<std::uintptr_t>(item);
            }
            else if (AddNode(treeWindow, entry.second, static_cast<std::uintptr_t>(item), filter) != 0)
            {
                last = static_cast<std::uintptr_t>(item);
            }
            else
            {
                // Takes back the item inserted above: neither the key nor anything below it
                // matched, so it has no children to lose.
                tqNative::SendMessage(tree, tqNative::kMsgTreeDelete, 0, static_cast<std::intptr_t>(item));
            }
        }
        // Runs after the children exist, since there is nothing to expand before. Only the last
        // key kept on this level is opened; deeper maps do the same for theirs in their own call.
        if (last)
            tqNative::SendMessage(tree, tqNative::kMsgTreeExpand, 0, static_cast<std::intptr_t>(last));
        return last;
    }
    // A node of another kind, such as a key with no value, adds nothing.
    return 0;
}

namespace {

// Lives from the dialog's initialisation to its destruction, reached through the window's user
// data. TreeDialogProc creates and deletes it.
struct TreeDialogState
{
    // Belongs to the caller. It stays valid because the caller waits in the modal run, and the
    // chosen path is written straight into it.
    ZCTreeDialogCreateOpts* m_pOptions = nullptr;
    std::unique_ptr<ZCFilteredDialogTree> m_pTree;
};

// Sent by the tree's subclass to the dialog as a whole wParam. It differs from the control ids in
// the template, so no button or edit notification is taken for it.
constexpr std::uintptr_t kChooseCommand = 0x7F01;

// Lets Down in the filter field step into the tree. refData holds the tree's window, given when
// the subclass was installed.
std::intptr_t TreeEditSubclass(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                               std::uintptr_t, std::uintptr_t refData)
{
    if (message == tqNative::kMsgKeyDown && wParam == tqNative::kVkDown)
    {
        tqNative::SetFocus(static_cast<Handle>(refData));
        // The key is used up here and does not reach the edit control as well.
        return 0;
    }
    return tqNative::DefSubclassProc(window, message, wParam, lParam);
}

// The way back from the tree: Up at its top returns to the filter field, whose window is in
// refData, and Return chooses the current item.
std::intptr_t TreeControlSubclass(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                                  std::uintptr_t, std::uintptr_t refData)
{
    if (message == tqNative::kMsgKeyDown && wParam == tqNative::kVkUp)
    {
        const std::intptr_t caret =
            tqNative::SendMessage(window, tqNative::kMsgTreeGetNext, tqNative::kTreeNextCaret, 0);
        const std::intptr_t first =
            tqNative::SendMessage(window, tqNative::kMsgTreeGetNext, tqNative::kTreeNextFirstVisible, 0);
        // No selected item, or the first visible one: there is nothing above to move to, so the
        // focus leaves the tree. For any other item the key falls through to the control, which
        // moves the selection.
        if (caret == 0 || caret == first)
        {
            tqNative::SetFocus(static_cast<Handle>(refData));
            return 0;
        }
    }
    // Acts when the key is released, so holding Return down does not send the command repeatedly.
    if (message == tqNative::kMsgKeyUp && wParam == tqNative::kVkReturn)
    {
        tqNative::SendMessage(tqNative::GetParentWindow(window), tqNative::kMsgCommand, kChooseCommand, 0);
        return 0;
    }
    return tqNative::DefSubclassProc(window, message, wParam, lParam);
}

// Ends the dialog with the path of the selected leaf. With nothing selected, an unreadable item or
// a folder it returns without effect and the dialog stays open.
void ChooseTreeItem(Handle dialog, TreeDialogState& state)
{
    const Handle tree = tqNative::GetDlgItem(dialog, 1031);
    const Handle item =
        static_cast<Handle>(tqNative::SendMessage(tree, tqNative::kMsgTreeGetNext, tqNative::kTreeNextCaret, 0));
    if (item == tqNative::kNoHandle)
        return;
    tqNative::TreeItemInfo info;
    info.item = item;
    if (!tqNative::SendMessage(tree, tqNative::kMsgTreeGetItem, 0, reinterpret_cast<std::intptr_t>(&info)) ||
        info.children > 0)
        return;  // a folder is not a choice
    std::string path = info.text;
    Handle parent = static_cast<Handle>(tqNative::SendMessage(
        tree, tqNative::kMsgTreeGetNext, tqNative::kTreeNextParent, static_cast<std::intptr_t>(item)));
    // Walks up to the top level and puts each name in front. For Sub below Bass and the separator
    // "/", path starts as "Sub" and becomes "Bass/Sub". The names come from the tree control, not
    // from the YAML nodes.
    while (parent != tqNative::kNoHandle)
    {
        tqNative::TreeItemInfo up;
        up.item = parent;
        tqNative::SendMessage(tree, tqNative::kMsgTreeGetItem, 0, reinterpret_cast<std::intptr_t>(&up));
        path = up.text + state.m_pTree->Separator().c_str() + path;
        parent = static_cast<Handle>(tqNative::SendMessage(tree, tqNative::kMsgTreeGetNext, tqNative::kTreeNextParent,
                                                           static_cast<std::intptr_t>(parent)));
    }
    state.m_pOptions->m_ResultPath = path.c_str();
    // From here on TreeDialogProc ignores commands and notifications that still arrive before the
    // window is destroyed. The separator is read from this object, so it can go only after the
    // path is complete.
    state.m_pTree.reset();
    tqNative::EndDialog(dialog, 0);
}

// Runs the preset tree: initialisation builds the state, each change of the filter field refills
// the tree, and a choice or a cancel ends it. A result of 0 leaves a message to the default
// handling.
std::intptr_t TreeDialogProc(Handle dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    try
    {
        if (message == tqNative::kMsgInitDialog)
        {
            // At initialisation lParam is the pointer that was passed to RunBuiltInDialog.
            auto* options = reinterpret_cast<ZCTreeDialogCreateOpts*>(lParam);
            if (!options)
            {
                tqNative::EndDialog(dialog, eDialogNoOptions);
                return 1;
            }
            auto* state = new TreeDialogState;
            state->m_pOptions = options;
            // Stored before anything that can fail, so that the state is deleted at kMsgNcDestroy
            // even if the text cannot be read and the dialog ends at once.
            tqNative::SetWindowUserData(dialog, reinterpret_cast<std::intptr_t>(state));
            // The position is relative to the view's client area when there is a view, and is
            // taken as screen coordinates otherwise.
            tqNative::Point at{options->m_Position.x, options->m_Position.y};
            if (options->m_pView)
                tqNative::WindowClientToScreen(ViewWindow(options->m_pView), at);
            tqNative::SetWindowPos(dialog, tqNative::ZOrder::Top, at.x, at.y, 0, 0,
                                   tqNative::kPosNoSize | tqNative::kPosNoZOrder | tqNative::kPosNoActivate);
            tqNative::SetWindowText(dialog, "Load Preset");
            // Caught separately from the rest so that the log says what is wrong with the text.
            // m_pTree stays null, and the test further down keeps later messages away from it.
            try
            {
                state->m_pTree.reset(new ZCFilteredDialogTree(options->m_pYAMLText, options->m_Separator));
            }
            catch (const std::exception& e)
            {
                ZLOG(6, "Load Preset: " << YamlBound_Error("the tree text", e).c_str());
                tqNative::EndDialog(dialog, eDialogFailed);
                return 1;
            }
            const Handle edit = tqNative::GetDlgItem(dialog, 1030);
            const Handle tree = tqNative::GetDlgItem(dialog, 1031);
            state->m_pTree->FillTree(static_cast<std::uintptr_t>(tree), "");
            // Each control is given the other's window, which is where its arrow key sends the
            // focus.
            tqNative::SetWindowSubclass(edit, &TreeEditSubclass, 1, tree);
            tqNative::SetWindowSubclass(tree, &TreeControlSubclass, 1, edit);
            return 1;
        }
        auto* state = reinterpret_cast<TreeDialogState*>(tqNative::GetWindowUserData(dialog));
        // Must stand before the test for m_pTree: by the time the window goes the tree has usually
        // been reset, and the state still has to be deleted. The user data is cleared first so
        // that no later message finds a dangling pointer.
        if (message == tqNative::kMsgNcDestroy)
        {
            tqNative::SetWindowUserData(dialog, 0);
            delete state;
            return 0;
        }
        // True before initialisation, when there is no state yet, and after the dialog has been
        // ended, when the tree is gone.
        if (!state || !state->m_pTree)
            return 0;
        if (message == tqNative::kMsgCommand)
        {
            const std::uint32_t id = tqNative::LowWord(wParam);
            if (id == 1030 && tqNative::HighWord(wParam) == static_cast<std::uint32_t>(tqNative::kNotifyEditChange))
            {
                // Every change of the text rebuilds the tree with the whole filter, so deleting a
                // letter brings items back as readily as typing one removes them.
                std::string filter = tqNative::GetDlgItemText(dialog, 1030);
                filter = Utf8Cut(filter, 254);
                state->m_pTree->FillTree(static_cast<std::uintptr_t>(tqNative::GetDlgItem(dialog, 1031)),
                                         filter.c_str());
                return 1;
            }
            if (wParam == kChooseCommand)
            {
                ChooseTreeItem(dialog, *state);
                return 1;
            }
            // kIdCancel is what Escape or the caption's close button sends, while 1017 is the
            // template's own button. Both leave m_ResultPath as it was.
            if (id == 1017 || id == static_cast<std::uint32_t>(tqNative::kIdCancel))
            {
                state->m_pTree.reset();
                tqNative::EndDialog(dialog, eDialogCancelled);
                return 1;
            }
        }
        if (message == tqNative::kMsgNotify && lParam)
        {
            const auto* header = reinterpret_cast<const tqNative::NotifyHeader*>(lParam);
            if (header->id == 1031 && header->code == tqNative::kNotifyDoubleClick)
            {
                ChooseTreeItem(dialog, *state);
                return 1;
            }
        }
        return 0;
    }
    catch (...)
    {
        // An exception must not travel through the native code that called this procedure, so it
        // ends here as a dialog result.
        ZLOG(6, "Load Preset dialog failed with an exception");
        tqNative::EndDialog(dialog, eDialogFailed);
        return 1;
    }
}

// ---- text entry

struct TextEntryState
{
    ZCGetUserTextCreateOpts* m_pOptions = nullptr;
    // True while the code itself sets the edit's text. Setting it raises the same change
    // notification as typing, which would otherwise be checked and handled as the user's input.
    bool m_Updating = false;
};

// The length is in bytes, and each byte must be among the allowed characters. With "0123456789"
// allowed and a maximum of 4, "123" passes, "12a" fails on the letter and "12345" on its length.
// An empty text passes.
bool TextAcceptable(const std::string& text, const ZCGetUserTextCreateOpts& options)
{
    if (text.size() > options.m_MaxLength)
        return false;
    for (char c : text)
        if (options.m_AllowedCharacters.find(c) == ZCFixedStringBase::npos)
            return false;
    return true;
}

// Runs the text-entry dialog. options.m_Text holds the last accepted text while the dialog is
// open, which is what a refused change is replaced with, and it is also the way the result gets
// back to the caller.
std::intptr_t TextEntryProc(Handle dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    try
    {
        if (message == tqNative::kMsgInitDialog)
        {
            auto* options = reinterpret_cast<ZCGetUserTextCreateOpts*>(lParam);
            if (!options)
            {
                tqNative::EndDialog(dialog, eDialogNoOptions);
                return 1;
            }
            auto* state = new TextEntryState;
            state->m_pOptions = options;
            tqNative::SetWindowUserData(dialog, reinterpret_cast<std::intptr_t>(state));
            // Spans the setting of the initial text, so that text is shown without being tested
            // against the allowed characters or the length.
            state->m_Updating = true;
            tqNative::SetWindowText(dialog, options->m_Caption.c_str());
            tqNative::SetDlgItemText(dialog, 1020, options->m_SubHeading.c_str());
            tqNative::SetDlgItemText(dialog, 1018, options->m_Text.c_str());
            state->m_Updating = false;
            // Only the button is hidden. kIdCancel, as sent by Escape, still ends the dialog as
            // cancelled.
            if (!options->m_WithCancel)
                tqNative::ShowWindow(tqNative::GetDlgItem(dialog, 1017), tqNative::kShowHide);
            // Without an owner window the dialog is placed over the first monitor instead.
            PlaceOverParent(dialog, tqNative::GetOwnerWindow(dialog));
            return 1;
        }
        auto* state = reinterpret_cast<TextEntryState*>(tqNative::GetWindowUserData(dialog));
        if (message == tqNative::kMsgNcDestroy)
        {
            tqNative::SetWindowUserData(dialog, 0);
            delete state;
            return 0;
        }
        if (!state)
            return 0;
        ZCGetUserTextCreateOpts& options = *state->m_pOptions;
        const Handle edit = tqNative::GetDlgItem(dialog, 1018);
        // A low word of 0 means the window is being deactivated, when taking the focus would be
        // wrong. Moving the window selects the text again just as activating it does.
        if ((message == tqNative::kMsgActivate && tqNative::LowWord(wParam) != 0) || message == tqNative::kMsgMove)
        {
            if (options.m_SelectAllOnActivation)
            {
                tqNative::SetFocus(edit);
                // From 0 to -1 selects the entire text of an edit control.
                tqNative::SendMessage(edit, tqNative::kMsgEditSetSel, 0, -1);
            }
            return 0;
        }
        if (message == tqNative::kMsgCommand)
        {
            const std::uint32_t id = tqNative::LowWord(wParam);
            if (id == 1018 && tqNative::HighWord(wParam) == static_cast<std::uint32_t>(tqNative::kNotifyEditChange))
            {
                if (state->m_Updating)
                    return 1;
                std::string text = tqNative::GetWindowText(edit);
                text = Utf8Cut(text, 254);
                // The complete new text is judged, not the typed character, so a paste with one
                // bad character is refused as a whole.
                if (TextAcceptable(text, options))
                {
                    options.m_Text = text.c_str();
                }
                else
                {
                    // Refused: the previous text goes back (a paste is refused the same way).
                    state->m_Updating = true;
                    tqNative::SetWindowText(edit, options.m_Text.c_str());
                    // Setting the text moves the caret to the start. An empty selection at the
                    // text's length puts it back at the end, where typing can go on.
                    tqNative::SendMessage(edit, tqNative::kMsgEditSetSel, options.m_Text.size(),
                                          static_cast<std::intptr_t>(options.m_Text.size()));
                    state->m_Updating = false;
                }
                return 1;
            }
            if (id == 1016 || id == static_cast<std::uint32_t>(tqNative::kIdOk))
            {
                // Takes the text on show once more. It is not tested again, since refused changes
                // have already been put back.
                std::string text = tqNative::GetWindowText(edit);
                text = Utf8Cut(text, 254);
                options.m_Text = text.c_str();
                tqNative::EndDialog(dialog, 0);
                return 1;
            }
            if (id == 1017 || id == static_cast<std::uint32_t>(tqNative::kIdCancel))
            {
                // Cancelling empties the caller's text, including what it held on entry. A caller
                // that wants to keep the old value needs its own copy.
                options.m_Text.clear();
                tqNative::EndDialog(dialog, eDialogCancelled);
                return 1;
            }
        }
        return 0;
    }
    catch (...)
    {
        ZLOG(6, "text-entry dialog failed with an exception");
        tqNative::EndDialog(dialog, eDialogFailed);
        return 1;
    }
}

// ---- message box

std::intptr_t MessageBoxProc(Handle dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    try
    {
        if (message == tqNative::kMsgInitDialog)
        {
            const auto* options = reinterpret_cast<const ZCMessageBoxCreateOptions*>(lParam);
            if (!options)
            {
                tqNative::EndDialog(dialog, eDialogNoOptions);
                return 1;
            }
            // One font for all the controls, owned by MessageBoxFont and not by the dialog, so the
            // dialog does not delete it when it closes.
            const Handle font = MessageBoxFont();
            for (Handle child : tqNative::GetChildWindows(dialog))
                tqNative::SendMessage(child, tqNative::kMsgSetFont, static_cast<std::uintptr_t>(font), 0);
            // Message boxes run without an owner, so this centres them on the first monitor.
            PlaceOverParent(dialog, tqNative::kNoHandle);
            tqNative::SetWindowText(dialog, options->m_Title.c_str());
            tqNative::SetDlgItemText(dialog, 1014, options->m_Message.c_str());
            tqNative::SetDlgItemText(dialog, 1013, options->m_OKCaption.c_str());
            tqNative::SetDlgItemText(dialog, 1012, options->m_CancelCaption.c_str());
            // The controls 1022 and 1011 exist only if DisplayMessageBox found these same texts
            // not empty, so the conditions here and there must agree.
            if (!options->m_AdditionalCaption.empty())
                tqNative::SetDlgItemText(dialog, 1022, options->m_AdditionalCaption.c_str());
            if (!options->m_Details.empty())
                tqNative::SetDlgItemText(dialog, 1011, options->m_Details.c_str());
            // The file is opened only to see that it can be read. If it cannot, the box simply
            // shows no image.
            if (!options->m_IconPath.empty() && std::ifstream(options->m_IconPath.c_str()).good())
            {
                // The picture of an icon file is not decoded here; a 64 x 64 image stands for it.
                const Handle icon = tqNative::BitmapCreate(64, 64);
                // Setting an image returns the one the control had before. The control does not
                // free it, so it is deleted here.
                const Handle old = static_cast<Handle>(tqNative::SendMessage(tqNative::GetDlgItem(dialog, 1015),
                                                                             tqNative::kMsgStaticSetImage, 0,
                                                                             static_cast<std::intptr_t>(icon)));
                if (old)
                    tqNative::ObjectDelete(old);
                // This dialog keeps no state object: its user data is just the icon's handle, or 0
                // without one, until kMsgNcDestroy deletes the bitmap.
                tqNative::SetWindowUserData(dialog, static_cast<std::intptr_t>(icon));
            }
            return 1;
        }
        if (message == tqNative::kMsgNcDestroy)
        {
            const Handle icon = static_cast<Handle>(tqNative::GetWindowUserData(dialog));
            if (icon)
                tqNative::ObjectDelete(icon);
            return 0;
        }
        if (message == tqNative::kMsgCommand)
        {
            switch (tqNative::LowWord(wParam))
            {
            case 1013:
            case static_cast<std::uint32_t>(tqNative::kIdOk):
                tqNative::EndDialog(dialog, 0);
                return 1;
            case 1012:
            case static_cast<std::uint32_t>(tqNative::kIdCancel):
                tqNative::EndDialog(dialog, eDialogCancelled);
                return 1;
            case 1022:
                tqNative::EndDialog(dialog, eDialogAdditional);
                return 1;
            default:
                break;
            }
        }
        return 0;
    }
    catch (...)
    {
        // As in the other procedures, an exception is turned into a result instead of passing
        // through native code.
        tqNative::EndDialog(dialog, eDialogFailed);
        return 1;
    }
}

// ---- text box

struct TextBoxState
{
    // What the edit held at Tab or Return. It stays empty for every other way of ending, and
    // ActivateTextBox hands it out as it is.
    ZCFixedString<511> m_Result;
    TarnoTextDismissalKey m_Key = eTextDismissNone;
    // Set once the end has been announced. Events that arrive between then and the end message are
    // ignored, so they cannot change the key or the result.
    bool m_Ended = false;
    Handle m_Edit = tqNative::kNoHandle;
    // The message that makes the loop in ActivateTextBox stop; 0 means there is none yet.
    std::uint32_t m_EndMessage = 0;
};

// Posts the end instead of acting on it, because this runs inside the edit control's own event
// handling. The control is disposed of only after the loop has picked the message up and that
// handling has returned.
void EndTextBox(TextBoxState& state)
{
    state.m_Ended = true;
    tqNative::PostMessage(state.m_Edit, state.m_EndMessage, 0, 0);
}

// Decides which events end the text box, and how. It returns true exactly when it has just ended
// it. The context is the TextBoxState of the running ActivateTextBox call.
bool TextBoxCallback(void*, int type, void* data, void* context)
{
    TextBoxState& state = *static_cast<TextBoxState*>(context);
    if (state.m_Ended)
        return false;
    if (type == eEventKeyDown)
    {
        const ZCEventData& event = *static_cast<ZCEventData*>(data);
        const bool* modifiers = event.GetKeyModifiers();
        switch (event.GetKeyCode())
        {
        case eKeyEscape:
            state.m_Result.clear();
            state.m_Key = eTextDismissCancelled;
            EndTextBox(state);
            return true;
        case eKeyTab:
        {
            state.m_Result = tqNative::GetWindowText(state.m_Edit).c_str();
            const bool shift = modifiers[eModifierShift];
            const bool control = modifiers[eModifierControl];
            // Shift together with Ctrl has to be tested first, or it would be reported as
            // Shift+Tab alone.
            state.m_Key = shift && control ? eTextDismissShiftCtrlTab
                          : shift          ? eTextDismissShiftTab
                          : control        ? eTextDismissCtrlTab
                                           : eTextDismissTab;
            EndTextBox(state);
            return true;
        }
        case eKeyReturn:
        {
            state.m_Result = tqNative::GetWindowText(state.m_Edit).c_str();
            // Bit 24 of a key message's lParam marks an extended key. The keypad's Enter has it
            // set and the main Return key does not, although both carry the same key code.
            const bool extended = (event.GetSystemMsg().Native().lParam & (1 << 24)) != 0;
            state.m_Key = extended ? eTextDismissKeypadEnter : eTextDismissReturn;
            EndTextBox(state);
            return true;
        }
        default:
            return false;
        }
    }
    if (type == eEventMouseClickOutside)
    {
        const Handle under = tqNative::WindowFromPoint(tqNative::GetCursorPos());
        const Handle foreground = tqNative::GetForegroundWindow();
        const bool ours =
            under != tqNative::kNoHandle && tqNative::GetWindowProcessId(under) == tqNative::CurrentProcessId();
        const bool foregroundOurs = foreground != tqNative::kNoHandle &&
                                    tqNative::GetWindowProcessId(foreground) == tqNative::CurrentProcessId();
        // The box stays open in one case only: the click was not over a window of this process,
        // yet the foreground window still belongs to it. A click on one of our own windows
        // cancels, and so does a switch to another program.
        if (ours || !foregroundOurs)
        {
            state.m_Result.clear();
            state.m_Key = eTextDismissCancelled;
            EndTextBox(state);
            return true;
        }
        return false;
    }
    // The text is not taken over: m_Result stays empty, and ActivateTextBox reports the missing
    // key as a cancel.
    if (type == eEventMouseDown || type == eEventMouseUp || type == eEventMouseMoved)
    {
        state.m_Key = eTextDismissNone;
        EndTextBox(state);
        return true;
    }
    return false;
}

// Windows numbers the client-area mouse messages in one run from the move to the wheel, so a range
// test is enough. Messages for a window's frame lie outside it.
bool IsMouseMessage(std::uint32_t message)
{
    return message >= tqNative::kMsgMouseMove && message <= tqNative::kMsgMouseWheel;
}

// Runs built-in dialog templateId over the view's window with procedure, which gets options; the
// focus goes back to that window afterwards. The dialog's result, eDialogFailed when it throws.
int RunBuiltInDialog(int templateId, ZSPluginView* view, tqNative::DialogProcFn procedure, void* options)
{
    // templateId has to be one that GetBuiltInDialogTemplate knows, as its answer is not tested
    // here. The call returns only when the procedure has ended the dialog, so options need to live
    // no longer than that.
    return RunGuarded(
        [&]() -> int {
            tqNative::DialogTemplate dialogTemplate;
            GetBuiltInDialogTemplate(templateId, dialogTemplate);
            const Handle owner = ViewWindow(view);
            const std::intptr_t result =
                tqNative::DialogBoxIndirect(dialogTemplate, owner, procedure, reinterpret_cast<std::intptr_t>(options));
            RestoreFocus(owner);
            return static_cast<int>(result);
        },
        eDialogFailed);
}

}  // namespace

// On success the chosen path is in options.m_ResultPath. The resource container is not used, since
// the template is built in.
int ActivateFilteredTreeDialog(ZTResContainerType*, ZCTreeDialogCreateOpts& options)
{
    return RunBuiltInDialog(110, options.m_pView, &TreeDialogProc, &options);
}

// The result text comes back in options.m_Text, which is empty after a cancel. The template is
// built in here too, so the container is ignored.
int ActivateWindowDialog(ZTResContainerType*, ZCGetUserTextCreateOpts& options)
{
    return RunBuiltInDialog(101, options.m_pView, &TextEntryProc, &options);
}

// Puts an edit control over the view and runs its own message loop until TextBoxCallback or
// QuitTextBox ends it. Where making the control fails, text and key are left untouched; after the
// loop has run, text is overwritten however it ended.
int ActivateTextBox(ZSPluginView* view, const ZCPoint2D<short>& position, const ZCPoint2D<short>& size,
                    ZCFixedStringBase& text, TarnoTextDismissalKey* key, bool selectAll, const char* allowedCharacters,
                    unsigned maxLength)
{
    // Declared outside the try block so that the handler at the end can still dispose of the
    // control. The callback holds the address of state, so the control must be disposed of before
    // this function returns, on every path.
    PVMControl control;
    TextBoxState state;
    int result = 0;
    try
    {
        const Handle viewWindow = ViewWindow(view);
        short bottom = static_cast<short>(position.y + size.y);
        // The edit is at least 13 high. For y = 100 and a height of 8, bottom starts as 108 and
        // becomes 113.
        if (bottom - position.y < 13)
            bottom = static_cast<short>(position.y + 13);
        ZCPoint2D<short> screen;
        result = PVMLocalToGlobal(view, position, screen);
        if (result != 0)
        {
            DisposePVMControl(control);
            return result;
        }
        PVMControlCreationOptions options;
        options.m_Kind = ePVMControlEdit;
        options.m_ControlID = 4;
        options.m_Top = position.y;
        options.m_Left = position.x;
        options.m_Bottom = bottom;
        options.m_Right = static_cast<short>(position.x + size.x);
        options.m_pParentView = view;
        // At most the first 63 bytes of the caller's text are put into the edit.
        options.m_Text.assign(text.c_str(), std::min<size_t>(text.size(), 63));
        // Null asks for the characters of a number, not for no restriction.
        options.m_AllowedCharacters = allowedCharacters ? allowedCharacters : "0123456789.+-";
        options.m_MaxLength = maxLength;
        options.m_SelectAll = selectAll;
        options.m_pEventCallback = &TextBoxCallback;
        options.m_pCallbackContext = &state;
        result = CreatePVMControl(options, control);
        if (result != 0)
        {
            DisposePVMControl(control);
            return result;
        }
        // EndTextBox posts to this window, so it has to be known before the loop handles any
        // event.
        state.m_Edit = tqNative::PointerToHandle(control.m_pNativeWindow);
        state.m_EndMessage = GetEndEditSessionMessage();

        // The text box's own message loop, until the end-edit message arrives.
        for (;;)
        {
            tqNative::Message message;
            if (!tqNative::PeekMessage(message, true))
            {
                // Swapping in null and putting the result straight back is how the current driver
                // is read without changing it.
                tqNative::DialogDriver driver = tqNative::SetDialogDriver(nullptr);
                tqNative::SetDialogDriver(driver);
                if (driver)
                {
                    // A driver supplies the next input in place of the user. After true the queue
                    // is looked at again; after false the wait would never end, so the box fails
                    // instead of blocking.
                    if (!driver(state.m_Edit))
                    {
                        result = eDialogFailed;  // nothing more will come
                        break;
                    }
                    continue;
                }
                const int got = tqNative::GetMessage(message);
                if (got <= 0)
                {
                    // 0 means the quit message, less than 0 an error. The quit was taken from the
                    // queue here, so it is posted again for the program's outer loop to see;
                    // without that the program would go on running.
                    if (got == 0)
                        tqNative::PostQuitMessage(static_cast<int>(message.wParam));
                    result = eDialogFailed;
                    break;
                }
            }
            // The same for a quit message found by PeekMessage above.
            if (message.message == tqNative::kMsgQuit)
            {
                tqNative::PostQuitMessage(static_cast<int>(message.wParam));
                result = eDialogFailed;
                break;
            }
            // The test for 0 keeps an ordinary message numbered 0 from ending the box when there
            // is no end message. This message is compared by number alone, as the one from
            // QuitTextBox belongs to no window.
            if (state.m_EndMessage != 0 && message.message == state.m_EndMessage)
                break;
            // While the box is open the view gets no mouse input, so its controls do not react
            // under it. A left or right press is passed on as a click outside, which
            // TextBoxCallback may take as a cancel.
            if (message.window == viewWindow && IsMouseMessage(message.message))
            {
                if (message.message == tqNative::kMsgLButtonDown || message.message == tqNative::kMsgRButtonDown)
                    control.m_pDispatcher->DoMouseClickOutsideWindow();
                continue;  // dropped
            }
            tqNative::TranslateMessage(message);
            tqNative::DispatchMessage(message);
        }
        // Comes before the focus is given back, while the edit is still what has it. An error from
        // here is reported only if nothing failed earlier.
        const int disposed = DisposePVMControl(control);
        if (result == 0)
            result = disposed;
        text = state.m_Result.c_str();
        // No key was recorded if the end came from a mouse event, from QuitTextBox or from a
        // failure. The caller sees a cancel in each case and never eTextDismissNone.
        if (key)
            *key = state.m_Key == eTextDismissNone ? eTextDismissCancelled : state.m_Key;
        RestoreFocus(viewWindow);
        return result;
    }
    catch (...)
    {
        DisposePVMControl(control);
        return eDialogFailed;
    }
}

// Ends the text box whose loop runs on the calling thread, so it must be called on that thread.
// The call only posts the message; the box closes when its loop gets to it.
int QuitTextBox()
{
    tqNative::PostThreadMessage(tqNative::CurrentThreadId(), GetEndEditSessionMessage(), 0, 0);
    return 0;
}

// Builds the template to suit the texts given, since the details field and the third button are
// present only when needed. MessageBoxProc fills in the captions and turns the button ids into
// results.
int DisplayMessageBox(const ZCMessageBoxCreateOptions& options)
{
    try
    {
        const bool details = !options.m_Details.empty();
        const bool additional = !options.m_AdditionalCaption.empty();
        // With details the buttons move from 70 down to 150, below the details field, which
        // reaches from 70 to 130. The height grows from 90 to 170 to match.
        const std::int16_t y = details ? 150 : 70;
        tqNative::DialogTemplate t;
        t.caption = "Title";
        t.style = tqNative::kStylePopup | tqNative::kStyleCaption | tqNative::kStyleDialogFrame;
        t.exStyle = options.m_Topmost ? 0x8u : 0u;
        t.cx = 200;
        t.cy = details ? 170 : 90;
        using tqNative::DialogItemTemplate;
        // Three buttons share the width of 200 as Ok from 20 to 80, Cancel from 80 to 130 and the
        // additional one from 130 to 180. Without the third, Cancel takes 45 to 115 and Ok 120 to
        // 190.
        t.items.push_back(
            additional
                ? DialogItemTemplate{tqNative::kClassButton, "Ok", 1013, tqNative::kButtonDefPush, 20, y, 60, 15}
                : DialogItemTemplate{tqNative::kClassButton, "Ok", 1013, tqNative::kButtonDefPush, 120, y, 70, 15});
        t.items.push_back(
            additional
                ? DialogItemTemplate{tqNative::kClassButton, "Cancel", 1012, tqNative::kButtonPush, 80, y, 50, 15}
                : DialogItemTemplate{tqNative::kClassButton, "Cancel", 1012, tqNative::kButtonPush, 45, y, 70, 15});
        if (additional)
            t.items.push_back(
                DialogItemTemplate{tqNative::kClassButton, "Additional", 1022, tqNative::kButtonPush, 130, y, 50, 15});
        t.items.push_back(DialogItemTemplate{tqNative::kClassStatic, "", 1015, 0, 8, 10, 60, 60});
        t.items.push_back(DialogItemTemplate{tqNative::kClassStatic, "Static", 1014, 0, 50, 10, 140, 60});
        if (details)
            t.items.push_back(DialogItemTemplate{tqNative::kClassEdit, "Edit", 1011,
                                                 tqNative::kEditMultiLine | tqNative::kEditReadOnly |
                                                     tqNative::kEditAutoHScroll | tqNative::kStyleBorder,
                                                 8, 70, 180, 60});
        // There is no owner window, so no other window is disabled while the box is open and no
        // focus has to be given back here.
        const std::intptr_t result = tqNative::DialogBoxIndirect(t, tqNative::kNoHandle, &MessageBoxProc,
                                                                 reinterpret_cast<std::intptr_t>(&options));
        return static_cast<int>(result);
    }
    catch (...)
    {
        return eDialogFailed;
    }
}

// Shows the options of a text-entry dialog in the system's own message box, with the subheading as
// its message. Nothing can be typed, and options.m_Text is neither read nor changed.
int AlertBox(ZCGetUserTextCreateOpts& options)
{
    try
    {
        const Handle viewWindow = ViewWindow(options.m_pView);
        // The box is owned by the parent of the view's window, whereas the focus afterwards goes
        // back to the view's window itself.
        const Handle parent =
            viewWindow != tqNative::kNoHandle ? tqNative::GetParentWindow(viewWindow) : tqNative::kNoHandle;
        const std::uint32_t flags =
            tqNative::kMbTopmost | (options.m_WithCancel ? tqNative::kMbOkCancel : tqNative::kMbOk);
        const std::intptr_t answer =
            tqNative::SystemMessageBox(parent, options.m_SubHeading.c_str(), options.m_Caption.c_str(), flags);
        RestoreFocus(viewWindow);
        if (answer == tqNative::kIdOk)
            return 0;
        if (answer == tqNative::kIdCancel)
            return eDialogCancelled;
        // Any other answer, such as the one for a box that could not be shown, counts as a failure
        // and not as a cancel.
        return eDialogFailed;
    }
    catch (...)
    {
        return eDialogFailed;
    }
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
