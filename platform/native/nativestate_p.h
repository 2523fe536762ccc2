// Internal state shared by the parts of the native layer: one process-wide recursive lock, the
// handle table and the object tables by kind. Never include this outside platform/native.
#pragma once

#include "nativegdi.h"
#include "nativemenu.h"
#include "nativesystem.h"
#include "nativewindow.h"

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace tqNative::detail {

struct MenuObject
{
    std::uint32_t style = 0;
    std::uintptr_t data = 0;
    std::vector<MenuItem> items;
};

struct PenObject
{
    PenInfo info;
};

struct BitmapObject
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;  // BGRA, row by row
};

struct DcObject
{
    Handle window = kNoHandle;
    std::int32_t pixelFormat = 0;
    Handle font = kNoHandle;
    Handle pen = kNoHandle;
    Handle bitmap = kNoHandle;
    ColourRef textColour = 0;
    ColourRef backColour = MakeColour(255, 255, 255);
    std::vector<DcOp> ops;
};

struct Subclass
{
    SubclassProcFn procedure = nullptr;
    std::uintptr_t id = 0;
    std::uintptr_t refData = 0;
};

struct WindowObject
{
    std::string className;
    WndProcFn function = nullptr;  // the procedure, or null for a by-value one
    WindowProc procedure;          // by-value procedure of the minimal windows
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Handle parent = kNoHandle;
    Handle owner = kNoHandle;
    std::string text;
    Rect rect;  // window rectangle: parent-client for a child, screen for a top-level window
    bool visible = false;
    bool enabled = true;
    bool topmost = false;
    bool nonClientDpiScaling = false;
    bool touch = false;
    bool destroying = false;
    std::uint32_t dpi = 96;
    std::uint64_t thread = 0;
    std::uint32_t process = 0;
    std::intptr_t userData = 0;
    std::intptr_t id = 0;
    std::vector<std::intptr_t> extra;
    std::map<std::string, std::uintptr_t> props;
    std::vector<Subclass> subclasses;
    Rect update;
    std::vector<Handle> children;
};

struct ClassObject
{
    WindowClass info;
    std::size_t windows = 0;
};

struct State
{
    std::recursive_mutex mutex;
    Handle nextHandle = 0x10000;
    std::unordered_map<Handle, Kind> handles;
    std::size_t counts[kKindCount] = {};
    std::unordered_map<Handle, MenuObject> menus;
    std::unordered_map<Handle, LogFontRecord> fonts;
    std::unordered_map<Handle, PenObject> pens;
    std::unordered_map<Handle, BitmapObject> bitmaps;
    std::unordered_map<Handle, DcObject> dcs;
    std::unordered_map<Handle, WindowObject> windows;
    std::map<std::string, ClassObject> classes;
    std::vector<Handle> zOrder;  // top-level windows, front first
    Handle focus = kNoHandle;
    Handle capture = kNoHandle;
    Handle foreground = kNoHandle;
    PopupChooser chooser;
};

State& GlobalState();

// Screen rectangle of a window's client area; needs the lock.
bool ClientScreenRect(State& state, Handle window, Rect& out);
void KillWindowTimers(Handle window);
bool SetWindowDpi(Handle window, std::uint32_t dpi);
bool SetTouchWindow(Handle window, bool touch);
bool IsTouchWindow(Handle window);

// A handle value from the common counter that names no object of the handle table; takes the
// state's lock itself.
Handle NextHandleValue();

// Both need the state's lock held by the caller.
Handle AllocateHandle(State& state, Kind kind);
void FreeHandle(State& state, Handle handle);

}  // namespace tqNative::detail
