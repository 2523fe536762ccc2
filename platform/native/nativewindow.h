// Windows of the native layer: window classes, windows with rectangles, styles, z-order, DPI,
// properties, user data and subclassing, focus and capture. A window is a procedure that receives
// numbered messages; the numbers are the layer's own, in the conventional ranges (user messages from
// 0x400, registered messages from 0xC000).
#pragma once

#include "nativehandles.h"
#include "nativetypes.h"

#include <functional>
#include <string>
#include <vector>

namespace tqNative {

using WndProcFn = std::intptr_t (*)(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// A procedure held by value (the minimal windows made with WindowCreate).
using WindowProc =
    std::function<std::intptr_t(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)>;

enum WindowMessage : std::uint32_t
{
    kMsgNull = 0x00,
    kMsgCreate = 0x01,  // lParam: CreateInfo*; -1 refuses the window
    kMsgDestroy = 0x02,
    kMsgMove = 0x03,      // lParam: client position (x low word, y high word)
    kMsgSize = 0x05,      // lParam: client width (low word), height (high word)
    kMsgActivate = 0x06,  // wParam low word: 0 inactive, 1 active, 2 click-active
    kMsgSetFocus = 0x07,
    kMsgKillFocus = 0x08,
    kMsgEnable = 0x0A,   // wParam: enabled
    kMsgSetText = 0x0C,  // lParam: const char*
    kMsgPaint = 0x0F,
    kMsgClose = 0x10,
    kMsgQuit = 0x12,
    kMsgShowWindow = 0x18,   // wParam: shown
    kMsgActivateApp = 0x1C,  // wParam: activated
    kMsgCancelMode = 0x1F,
    kMsgDrawItem = 0x2B,  // lParam: DrawItemRequest*
    kMsgSetFont = 0x30,   // wParam: font handle (the window does not own it)
    kMsgGetFont = 0x31,
    kMsgMeasureItem = 0x2C,  // lParam: MeasureItemRequest*; the window fills width and height
    kMsgNotify = 0x4E,       // lParam: NotifyHeader* (or a larger record that begins with one)
    kMsgNcCreate = 0x81,     // lParam: CreateInfo*; 0 refuses the window
    kMsgNcDestroy = 0x82,
    kMsgKeyDown = 0x100,
    kMsgKeyUp = 0x101,
    kMsgChar = 0x102,
    kMsgSysKeyDown = 0x104,
    kMsgSysKeyUp = 0x105,
    kMsgInitDialog = 0x110,
    kMsgCommand = 0x111,        // wParam: id (low word), notification (high word); lParam: control
    kMsgTimer = 0x113,          // wParam: timer id; lParam: timer procedure or 0
    kMsgInitMenuPopup = 0x117,  // wParam: menu
    kMsgCtlColorEdit = 0x133,
    kMsgMouseMove = 0x200,
    kMsgLButtonDown = 0x201,
    kMsgLButtonUp = 0x202,
    kMsgLButtonDblClk = 0x203,
    kMsgRButtonDown = 0x204,
    kMsgRButtonUp = 0x205,
    kMsgRButtonDblClk = 0x206,
    kMsgMButtonDown = 0x207,
    kMsgMButtonUp = 0x208,
    kMsgMButtonDblClk = 0x209,
    kMsgMouseWheel = 0x20A,  // wParam high word: signed delta; lParam: screen point
    kMsgSizing = 0x214,      // lParam: Rect* (proposed window rectangle, screen)
    kMsgMoving = 0x216,      // lParam: Rect*
    kMsgDeviceChange = 0x219,
    kMsgDropFiles = 0x233,
    kMsgTouch = 0x240,  // wParam low word: input count; lParam: touch-input handle
    kMsgMouseHover = 0x2A1,
    kMsgDpiChanged = 0x2E0,        // wParam: new DPI in both words; lParam: Rect* suggested window rect
    kMsgGetDpiScaledSize = 0x2E4,  // wParam: new DPI; lParam: Size* (window size to fill); nonzero = filled
    kMsgPaste = 0x302,
    kMsgUser = 0x400,
    kMsgRegisteredFirst = 0xC000,
};

constexpr std::uint32_t LowWord(std::uintptr_t v)
{
    return static_cast<std::uint32_t>(v & 0xFFFF);
}
constexpr std::uint32_t HighWord(std::uintptr_t v)
{
    return static_cast<std::uint32_t>((v >> 16) & 0xFFFF);
}
constexpr std::intptr_t MakePointParam(std::int32_t x, std::int32_t y)
{
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                      static_cast<std::uint32_t>(x & 0xFFFF));
}
constexpr Point PointFromParam(std::intptr_t l)
{
    return Point{static_cast<std::int16_t>(l & 0xFFFF), static_cast<std::int16_t>((l >> 16) & 0xFFFF)};
}

enum WindowStyle : std::uint32_t
{
    kStylePopup = 0x80000000u,
    kStyleChild = 0x40000000u,
    kStyleVisible = 0x10000000u,
    kStyleDisabled = 0x08000000u,
    kStyleClipSiblings = 0x04000000u,
    kStyleClipChildren = 0x02000000u,
    kStyleCaption = 0x00C00000u,  // border and dialog frame
    kStyleBorder = 0x00800000u,
    kStyleDialogFrame = 0x00400000u,
    kStyleSysMenu = 0x00080000u,
    kStyleThickFrame = 0x00040000u,
};

enum ClassStyle : std::uint32_t
{
    kClassDoubleClicks = 0x8,
    kClassOwnDC = 0x20
};

struct WindowClass
{
    std::string name;
    std::uint32_t style = 0;
    WndProcFn procedure = nullptr;
    std::int32_t extraBytes = 0;  // window data slots of 8 bytes each (rounded up)
    ColourRef background = 0;
    bool hasBackground = false;
};

// The record that create messages carry.
struct CreateInfo
{
    void* param = nullptr;
    Handle parent = kNoHandle;  // the parent of a child, else the owner
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Rect rect;
    std::string className;
    std::string title;
};

struct MeasureItemRequest
{
    Handle menu = kNoHandle;
    std::uint32_t id = 0;
    std::uintptr_t itemData = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

enum DrawItemState : std::uint32_t
{
    kDrawSelected = 0x1,
    kDrawGrayed = 0x2,
    kDrawDisabled = 0x4,
    kDrawChecked = 0x8,
};

struct DrawItemRequest
{
    Handle menu = kNoHandle;
    std::uint32_t id = 0;
    std::uint32_t state = 0;  // DrawItemState bits
    Handle dc = kNoHandle;
    Rect rect;
    std::uintptr_t itemData = 0;
};

// The head of every kMsgNotify record.
struct NotifyHeader
{
    Handle from = kNoHandle;
    std::intptr_t id = 0;
    std::int32_t code = 0;
};

// ---- classes. Registration fails (kErrClassExists) for a name already registered;
// unregistration fails (kErrClassHasWindows) while windows of the class exist, or for an unknown name.
bool RegisterWindowClass(const WindowClass& windowClass);
bool UnregisterWindowClass(const std::string& name);
bool IsWindowClassRegistered(const std::string& name);

// ---- windows. A child's rectangle is relative to its parent's client area, a top-level window's
// is in screen pixels. Non-child windows take 'parent' as their owner.
Handle CreateWindowEx(std::uint32_t exStyle, const std::string& className, const std::string& title,
                      std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      Handle parent, std::intptr_t id, void* param);
// Destroys the window, its children and the windows it owns.
bool DestroyWindow(Handle window);
bool IsWindow(Handle window);

// A minimal top-level window with a procedure held by value; screenRect is its client area.
Handle WindowCreate(WindowProc procedure, const Rect& screenRect, Handle parent = kNoHandle);
bool WindowDestroy(Handle window);
// The client area in screen coordinates, and setting it (keeping the frame).
bool WindowGetRect(Handle window, Rect& screenRect);
bool WindowSetRect(Handle window, const Rect& screenRect);
bool WindowClientToScreen(Handle window, Point& point);
bool WindowScreenToClient(Handle window, Point& point);

// Calls the window's procedure (through its subclasses) on the calling thread; 0 for a dead window.
std::intptr_t CallWindow(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// Sends a message: a direct call on the window's own thread, else queued to that thread and waited for.
std::intptr_t WindowSend(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t SendMessage(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// The default processing of a message (close destroys, set-text stores the text, ...).
std::intptr_t DefWindowProc(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// Calls a procedure as a window procedure (the subclassing form of a call to the original).
std::intptr_t CallWindowProc(WndProcFn procedure, Handle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam);

// ---- attributes
std::string WindowClassName(Handle window);
std::uint32_t WindowStyleBits(Handle window);
std::uint32_t WindowExStyleBits(Handle window);
bool SetWindowText(Handle window, const std::string& text);  // through kMsgSetText
std::string GetWindowText(Handle window);
std::intptr_t GetWindowUserData(Handle window);
std::intptr_t SetWindowUserData(Handle window, std::intptr_t value);  // returns the previous value
std::intptr_t GetWindowId(Handle window);
bool SetWindowId(Handle window, std::intptr_t id);
// Window data slots (index in slots of 8 bytes) of the class's extra bytes.
bool SetWindowExtra(Handle window, int index, std::intptr_t value);
std::intptr_t GetWindowExtra(Handle window, int index);
// The window procedure; replacing it returns the previous one (null for a by-value procedure).
WndProcFn GetWindowProcedure(Handle window);
WndProcFn SetWindowProcedure(Handle window, WndProcFn procedure);
// Named properties.
bool SetProp(Handle window, const std::string& name, std::uintptr_t value);
std::uintptr_t GetProp(Handle window, const std::string& name);
std::uintptr_t RemoveProp(Handle window, const std::string& name);

// Subclass chains: the last installed subclass sees a message first; DefSubclassProc passes it on.
using SubclassProcFn = std::intptr_t (*)(Handle window, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam, std::uintptr_t id, std::uintptr_t refData);
bool SetWindowSubclass(Handle window, SubclassProcFn procedure, std::uintptr_t id, std::uintptr_t refData);
bool RemoveWindowSubclass(Handle window, SubclassProcFn procedure, std::uintptr_t id);
bool HasWindowSubclass(Handle window, SubclassProcFn procedure, std::uintptr_t id);
std::intptr_t DefSubclassProc(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

// ---- family
Handle GetParentWindow(Handle window);  // the parent of a child; none for a top-level window
Handle GetOwnerWindow(Handle window);
Handle GetRootWindow(Handle window);                 // the top-level ancestor
std::vector<Handle> GetChildWindows(Handle window);  // direct children, in creation order
Handle GetDlgItem(Handle window, std::intptr_t id);
// Top-level windows, front to back.
std::vector<Handle> TopLevelWindows();
std::uint64_t GetWindowThread(Handle window);
std::uint32_t GetWindowProcessId(Handle window);
std::uint32_t CurrentProcessId();
std::uint64_t CurrentThreadId();
// Marks a window as belonging to another process (a stand-in for a foreign application's window).
bool SetWindowForeignProcess(Handle window, std::uint32_t processId);

// ---- geometry
bool GetWindowRect(Handle window, Rect& screenRect);  // window rectangle in screen pixels
bool GetClientRect(Handle window, Rect& rect);        // (0, 0, width, height)
// Grows a client rectangle to the window rectangle of a style at a DPI.
bool AdjustWindowRectForDpi(Rect& rect, std::uint32_t style, bool hasMenu, std::uint32_t exStyle, std::uint32_t dpi);

enum class ZOrder : std::intptr_t
{
    Top = 0,
    Bottom = 1,
    Topmost = -1,
    NoTopmost = -2
};
enum PositionFlags : std::uint32_t
{
    kPosNoSize = 0x1,
    kPosNoMove = 0x2,
    kPosNoZOrder = 0x4,
    kPosNoActivate = 0x10,
    kPosShowWindow = 0x40,
    kPosHideWindow = 0x80,
    kPosNoOwnerZOrder = 0x200,
    kPosAsync = 0x4000,
};
// The position is of the window rectangle (parent-client for a child, screen otherwise). Moves send
// kMsgMove, size changes kMsgSize.
bool SetWindowPos(Handle window, ZOrder order, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  std::uint32_t flags);
bool IsTopmost(Handle window);

struct WindowPlacement
{
    std::int32_t showCommand = 1;
    Rect normal;  // window rectangle in screen pixels (parent-client for a child)
};
bool GetWindowPlacement(Handle window, WindowPlacement& placement);
bool SetWindowPlacement(Handle window, const WindowPlacement& placement);

// ---- state
enum ShowCommand : int
{
    kShowHide = 0,
    kShowNormal = 1,
    kShow = 5,
    kShowNoActivate = 4
};
bool ShowWindow(Handle window, int command);       // returns whether it was visible
bool ShowWindowAsync(Handle window, int command);  // applied on the window's thread
bool IsWindowVisible(Handle window);               // visible itself and every ancestor
bool EnableWindow(Handle window, bool enable);     // returns whether it was disabled before
bool IsWindowEnabled(Handle window);

// ---- paint
bool InvalidateRect(Handle window, const Rect* rect, bool erase);
// The update rectangle; false when it is empty.
bool GetUpdateRect(Handle window, Rect& rect);
Handle BeginPaint(Handle window);
bool EndPaint(Handle window, Handle dc);
Handle GetDC(Handle window);
bool ReleaseDC(Handle window, Handle dc);
// A pixel format number greater than 0 and at most 64 is accepted.
bool SetPixelFormat(Handle dc, std::int32_t format);
std::int32_t GetPixelFormat(Handle dc);

// ---- DPI
std::uint32_t GetDpiForWindow(Handle window);
bool EnableNonClientDpiScaling(Handle window);
bool IsNonClientDpiScaled(Handle window);
enum DpiAwareness : std::intptr_t
{
    kDpiUnaware = -1,
    kDpiSystemAware = -2,
    kDpiPerMonitorAware = -3,
    kDpiPerMonitorAwareV2 = -4,
    kDpiUnawareGdiScaled = -5,
};
DpiAwareness GetThreadDpiAwareness();
DpiAwareness SetThreadDpiAwareness(DpiAwareness awareness);  // returns the previous one

// ---- focus, capture, activation (process-wide)
Handle SetFocus(Handle window);  // kMsgKillFocus to the old, kMsgSetFocus to the new; returns the old
Handle GetFocus();
Handle SetCapture(Handle window);
bool ReleaseCapture();
Handle GetCapture();
bool SetForegroundWindow(Handle window);
Handle GetForegroundWindow();
// The deepest visible window under a screen point (top-level windows front to back).
Handle WindowFromPoint(Point screen);
// The pointer position on the screen (mouse injection moves it too).
Point GetCursorPos();
void SetCursorPos(Point screen);

}  // namespace tqNative
