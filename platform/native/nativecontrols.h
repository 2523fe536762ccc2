// Controls and dialogs of the native layer: static text, edit, button and tree controls, dialog
// templates as a structure of our own with a modal runner, a dialog driver through which tests act
// on an open dialog, the system message box with a scripted answer, the clipboard and the beep.
#pragma once

#include "nativemessage.h"

#include <functional>
#include <string>
#include <vector>

namespace tqNative {

// Class names of the built-in controls (registered on first use).
constexpr const char* kClassStatic = "STATIC";
constexpr const char* kClassEdit = "EDIT";
constexpr const char* kClassButton = "BUTTON";
constexpr const char* kClassTree = "SysTreeView32";
constexpr const char* kClassDialog = "#32770";
void EnsureControlClasses();

enum ControlStyle : std::uint32_t
{
    kEditMultiLine = 0x4,
    kEditAutoHScroll = 0x80,
    kEditReadOnly = 0x800,
    kButtonPush = 0x0,
    kButtonDefPush = 0x1,
    kButtonAutoCheckBox = 0x3,
    kButtonTypeMask = 0xF,
};

enum ControlMessage : std::uint32_t
{
    kMsgEditGetSel = 0xB0,      // returns start (low word) and end (high word)
    kMsgEditSetSel = 0xB1,      // wParam start, lParam end (-1: the end of the text)
    kMsgEditReplaceSel = 0xC2,  // lParam const char*
    kMsgButtonGetCheck = 0xF0,
    kMsgButtonSetCheck = 0xF1,
    kMsgButtonClick = 0xF5,
    kMsgStaticSetImage = 0x172,  // lParam image handle; returns the previous one
    kMsgTreeInsert = 0x1132,     // lParam TreeInsert*; returns the item
    kMsgTreeDelete = 0x1101,     // lParam item (kTreeRoot: all)
    kMsgTreeExpand = 0x1102,     // lParam item
    kMsgTreeGetCount = 0x1105,
    kMsgTreeGetNext = 0x110A,  // wParam TreeNext code, lParam item; returns an item or 0
    kMsgTreeSelect = 0x110B,   // lParam item
    kMsgTreeGetItem = 0x113E,  // lParam TreeItemInfo* (item in, the rest out)
};

enum ControlNotification : std::int32_t
{
    kNotifyEditChange = 0x300,  // in the high word of a command's wParam
    kNotifyButtonClicked = 0,
    kNotifyDoubleClick = -3,
    kNotifyTreeKeyDown = -412,  // TreeKeyDownNotify
    kNotifyTreeSelChanged = -451,
};

constexpr Handle kTreeRoot = static_cast<Handle>(-0x10000);
constexpr Handle kTreeLast = static_cast<Handle>(-0xFFFE);
enum TreeNext : std::uintptr_t
{
    kTreeNextRoot = 0,
    kTreeNextNext = 1,
    kTreeNextPrevious = 2,
    kTreeNextParent = 3,
    kTreeNextChild = 4,
    kTreeNextFirstVisible = 5,
    kTreeNextCaret = 9,
};
struct TreeInsert
{
    Handle parent = kTreeRoot;
    Handle after = kTreeLast;
    std::string text;
};
struct TreeItemInfo
{
    Handle item = kNoHandle;
    std::string text;
    bool expanded = false;
    std::size_t children = 0;
};
struct TreeKeyDownNotify
{
    NotifyHeader header;
    std::uint32_t vk = 0;
};

// ---- dialogs
constexpr std::intptr_t kIdOk = 1;
constexpr std::intptr_t kIdCancel = 2;

struct DialogItemTemplate
{
    std::string className;
    std::string text;
    std::intptr_t id = 0;
    std::uint32_t style = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};
struct DialogTemplate
{
    std::string caption;
    std::uint32_t style = kStylePopup | kStyleCaption | kStyleSysMenu;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string fontName = "MS Shell Dlg";
    std::int16_t pointSize = 8;
    std::vector<DialogItemTemplate> items;
};
// Dialog units of the 8-point dialog font: 4 horizontal units are 6 pixels, 8 vertical ones 13.
std::int32_t DialogUnitsToPixelsX(std::int32_t units);
std::int32_t DialogUnitsToPixelsY(std::int32_t units);

// Dialog procedures answer nonzero for a message they handled.
using DialogProcFn = std::intptr_t (*)(Handle dialog, std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam);
// Runs the dialog modally on the calling thread: the owner is disabled meanwhile, kMsgInitDialog
// carries param, and the result is what EndDialog gave; -1 when the dialog cannot be made or the
// thread's messages ran dry (a driver that does nothing more).
std::intptr_t DialogBoxIndirect(const DialogTemplate& dialogTemplate, Handle owner, DialogProcFn procedure,
                                std::intptr_t param);
bool EndDialog(Handle dialog, std::intptr_t result);
bool IsDialog(Handle dialog);
bool SetDlgItemText(Handle dialog, std::intptr_t id, const std::string& text);
std::string GetDlgItemText(Handle dialog, std::intptr_t id);
// The template a dialog was made from.
bool GetDialogTemplate(Handle dialog, DialogTemplate& out);

// Called while a modal dialog (or a private message loop with no driver of its own) waits: the
// driver acts on the dialog (types, clicks) and answers true, or false when it has nothing more to do.
using DialogDriver = std::function<bool(Handle dialog)>;
DialogDriver SetDialogDriver(DialogDriver driver);
// Driver helpers: a click on a button (through its procedure), characters typed into a control.
bool ClickButton(Handle dialog, std::intptr_t id);
void TypeText(Handle control, const std::string& text);

// ---- the system message box
enum MessageBoxFlags : std::uint32_t
{
    kMbOk = 0x0,
    kMbOkCancel = 0x1,
    kMbTopmost = 0x40000
};
struct MessageBoxRequest
{
    Handle owner = kNoHandle;
    std::string text;
    std::string caption;
    std::uint32_t flags = 0;
};
// The answer (kIdOk, kIdCancel; 0 = the box failed). Without an answerer every box answers kIdOk.
using MessageBoxAnswerer = std::function<std::intptr_t(const MessageBoxRequest&)>;
MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer);
std::intptr_t SystemMessageBox(Handle owner, const std::string& text, const std::string& caption, std::uint32_t flags);

// ---- clipboard (plain text) and beep
bool ClipboardOpen();
void ClipboardClose();
bool ClipboardEmpty();
bool ClipboardSetText(const std::string& text);
bool ClipboardGetText(std::string& text);
bool ClipboardHasText();
// While unavailable, opening the clipboard fails (another program holds it).
void SetClipboardAvailable(bool available);
void Beep();
std::size_t BeepCount();

}  // namespace tqNative
