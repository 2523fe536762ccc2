// Window classes and windows of the native layer: creation and destruction, geometry with a fixed
// frame model, z-order, state, properties, subclass chains, paint bookkeeping, DPI, focus and capture.
#include "nativewindow.h"
#include "nativemessage.h"
#include "nativestate_p.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace tqNative {

using detail::GlobalState;
using detail::State;
using detail::WindowObject;
using Lock = std::lock_guard<std::recursive_mutex>;

namespace {

// Frame thickness of a style at a DPI: a caption frame is 8 pixels at the sides and bottom and 31
// at the top (frame plus a 23-pixel caption); a plain border is 1 pixel.
Rect FrameInsets(std::uint32_t style, std::uint32_t dpi)
{
    // 96 DPI is a scale of 1. At 144 DPI the scale is 1.5, so a caption frame has sides of 12 and
    // a top of 47, because lround rounds 46.5 away from zero.
    const double scale = dpi / 96.0;
    Rect insets;
    // The whole mask has to match, so a style with only part of it goes on to the border test. A
    // style with neither keeps zero insets, and its client area equals its window rectangle.
    if ((style & kStyleCaption) == kStyleCaption)
    {
        const std::int32_t side = static_cast<std::int32_t>(std::lround(8 * scale));
        insets = Rect{side, static_cast<std::int32_t>(std::lround(31 * scale)), side, side};
    }
    else if (style & (kStyleBorder | kStyleDialogFrame))
    {
        insets = Rect{1, 1, 1, 1};
    }
    return insets;
}

// Needs the state's lock held by the caller. The pointer leads into the window table, so it must
// not be used after the lock is released or the window is erased.
WindowObject* Find(State& state, Handle window)
{
    auto it = state.windows.find(window);
    if (it == state.windows.end())
        return nullptr;
    return &it->second;
}

// Screen origin of the window rectangle.
bool WindowScreenOrigin(State& state, Handle window, Point& origin)
{
    // Works up the parent chain: ClientScreenRect gives the parent's client area and calls back
    // here for the parent's own origin. A captioned top-level parent at (100, 50) and 96 DPI has
    // its client origin at (108, 81), so a child at (10, 10) lands on (118, 91).
    WindowObject* object = Find(state, window);
    if (!object)
        return false;
    origin = Point{object->rect.left, object->rect.top};
    if (object->parent != kNoHandle)
    {
        Rect parentClient;
        if (!detail::ClientScreenRect(state, object->parent, parentClient))
            return false;
        origin.x += parentClient.left;
        origin.y += parentClient.top;
    }
    return true;
}

// Needs the lock. Keeps zOrder front first, with topmost windows ahead of plain ones. Child
// windows do not belong in the list and are skipped.
void MoveInZOrder(State& state, Handle window, ZOrder order)
{
    WindowObject* object = Find(state, window);
    if (!object || (object->style & kStyleChild))
        return;
    auto& z = state.zOrder;
    // Removing the window first keeps it from being listed twice and from being found by the
    // search for the first plain window.
    z.erase(std::remove(z.begin(), z.end(), window), z.end());
    // With no plain window in the list this gives the end, so the insertion falls right behind the
    // last topmost window.
    auto firstPlain = [&]() {
        return std::find_if(z.begin(), z.end(), [&](Handle h) {
            auto it = state.windows.find(h);
            return it == state.windows.end() || !it->second.topmost;
        });
    };
    switch (order)
    {
    case ZOrder::Topmost:
        object->topmost = true;
        z.insert(z.begin(), window);
        break;
    case ZOrder::NoTopmost:
        object->topmost = false;
        z.insert(firstPlain(), window);
        break;
    case ZOrder::Top:
        if (object->topmost)
            z.insert(z.begin(), window);
        else
            z.insert(firstPlain(), window);
        break;
    case ZOrder::Bottom:
        // Clearing the flag keeps the list in order, since a topmost window may not stand behind
        // plain ones.
        object->topmost = false;
        z.push_back(window);
        break;
    }
}

thread_local DpiAwareness t_dpiAwareness = kDpiPerMonitorAware;

// The subclass calls in progress on this thread: window and the position in its chain.
struct SubclassFrame
{
    Handle window;
    // A copy taken when the call started, so adding or removing a subclass during a message does
    // not shift the positions in use.
    std::vector<detail::Subclass> chain;
    std::size_t next;  // the chain entry DefSubclassProc goes to next (0 = the window procedure)
};
thread_local std::vector<SubclassFrame> t_subclassFrames;

std::intptr_t CallProcedureOnly(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The procedure is copied under the lock and called after this lock is dropped. A by-value
    // procedure that destroys its own window therefore does not destroy the callable that is still
    // running.
    WndProcFn function = nullptr;
    WindowProc procedure;
    {
        auto& state = GlobalState();
        Lock lock(state.mutex);
        WindowObject* object = Find(state, window);
        if (!object)
        {
            SetLastError(kErrInvalidWindow);
            return 0;
        }
        function = object->function;
        if (!function)
            procedure = object->procedure;
    }
    if (function)
        return function(window, message, wParam, lParam);
    return procedure ? procedure(window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

}  // namespace

namespace detail {
bool ClientScreenRect(State& state, Handle window, Rect& out)
{
    WindowObject* object = Find(state, window);
    if (!object)
        return false;
    Point origin;
    if (!WindowScreenOrigin(state, window, origin))
        return false;
    const Rect insets = FrameInsets(object->style, object->dpi);
    out.left = origin.x + insets.left;
    out.top = origin.y + insets.top;
    out.right = origin.x + (object->rect.right - object->rect.left) - insets.right;
    out.bottom = origin.y + (object->rect.bottom - object->rect.top) - insets.bottom;
    // A window smaller than its frame gets an empty client area, not an inverted one. For a
    // captioned window at x = 0, 10 wide at 96 DPI, left is 8 and right would be 10 - 8 = 2, so
    // right is raised to 8.
    if (out.right < out.left)
        out.right = out.left;
    if (out.bottom < out.top)
        out.bottom = out.top;
    return true;
}
}  // namespace detail

std::uint32_t CurrentProcessId()
{
    return static_cast<std::uint32_t>(::getpid());
}
std::uint64_t CurrentThreadId()
{
    return static_cast<std::uint64_t>(::syscall(SYS_gettid));
}

// ---- classes

bool RegisterWindowClass(const WindowClass& windowClass)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    if (windowClass.name.empty() || state.classes.count(windowClass.name))
    {
        SetLastError(windowClass.name.empty() ? kErrInvalidParameter : kErrClassExists);
        return false;
    }
    state.classes[windowClass.name].info = windowClass;
    return true;
}

bool UnregisterWindowClass(const std::string& name)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    auto it = state.classes.find(name);
    if (it == state.classes.end())
    {
        SetLastError(kErrClassNotFound);
        return false;
    }
    // DestroyWindow looks the class up by name to lower its count. If the entry were erased while
    // windows remain, that lookup would create a new entry and wrap its count below zero.
    if (it->second.windows > 0)
    {
        SetLastError(kErrClassHasWindows);
        return false;
    }
    state.classes.erase(it);
    return true;
}

bool IsWindowClassRegistered(const std::string& name)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    return state.classes.count(name) > 0;
}

// ---- creation and destruction

namespace {

// The shared second half of both creation calls: it files the object under a new handle, links it
// to its parent or the z-order, then optionally sends the create messages. By then the lock is
// released and the window can already be found by its handle.
Handle CreateWindowObject(WindowObject object, bool sendCreate, void* param, const std::string& title)
{
    auto& state = GlobalState();
    Handle window = kNoHandle;
    CreateInfo info;
    {
        Lock lock(state.mutex);
        // Checked under the same lock that inserts the window, so the parent cannot vanish before
        // the child is added to its list further down.
        if (object.parent != kNoHandle && !state.windows.count(object.parent))
        {
            SetLastError(kErrInvalidWindow);
            return kNoHandle;
        }
        if (object.owner != kNoHandle && !state.windows.count(object.owner))
        {
            SetLastError(kErrInvalidWindow);
            return kNoHandle;
        }
        window = detail::AllocateHandle(state, Kind::Window);
        object.thread = CurrentThreadId();
        object.process = CurrentProcessId();
        object.text = title;
        // The style bits only seed these two flags. Later changes touch the flags alone, and
        // WindowStyleBits merges them back.
        const bool visible = (object.style & kStyleVisible) != 0;
        object.visible = visible;
        object.enabled = (object.style & kStyleDisabled) == 0;
        if (!object.className.empty())
            ++state.classes[object.className].windows;
        // For a window without a parent the owner is reported in its place. This has to be filled
        // before the object is moved into the table below.
        info = CreateInfo{param,        object.parent != kNoHandle ? object.parent : object.owner,
                          object.style, object.exStyle,
                          object.rect,  object.className,
                          title};
        const Handle parent = object.parent;
        const bool child = (object.style & kStyleChild) != 0;
        state.windows.emplace(window, std::move(object));
        if (parent != kNoHandle)
            state.windows[parent].children.push_back(window);
        if (!child)
            MoveInZOrder(state, window, ZOrder::Top);
    }
    if (sendCreate)
    {
        // Either message can refuse the creation: 0 from kMsgNcCreate or -1 from kMsgCreate. After
        // a refusal by the first, the second is not sent. The record is a local variable, so a
        // procedure may use the pointer only during the call.
        if (CallWindow(window, kMsgNcCreate, 0, reinterpret_cast<std::intptr_t>(&info)) == 0 ||
            CallWindow(window, kMsgCreate, 0, reinterpret_cast<std::intptr_t>(&info)) == -1)
        {
            DestroyWindow(window);
            SetLastError(kErrInvalidWindow);
            return kNoHandle;
        }
        // A procedure may destroy its own window while it is being created, so existence is
        // checked here and again for the result.
        if (IsWindow(window) && (info.style & kStyleVisible))
            CallWindow(window, kMsgShowWindow, 1, 0);
    }
    return IsWindow(window) ? window : kNoHandle;
}

}  // namespace

Handle CreateWindowEx(std::uint32_t exStyle, const std::string& className, const std::string& title,
                      std::uint32_t style, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      Handle parent, std::intptr_t id, void* param)
{
    WindowObject object;
    {
        auto& state = GlobalState();
        Lock lock(state.mutex);
        auto it = state.classes.find(className);
        if (it == state.classes.end())
        {
            SetLastError(kErrClassNotFound);
            return kNoHandle;
        }
        object.className = className;
        object.function = it->second.info.procedure;
        // Extra bytes are rounded up to whole 8-byte slots: 12 bytes give (12 + 7) / 8 = 2 slots,
        // and a negative count is treated as 0.
        object.extra.assign(static_cast<std::size_t>((std::max(0, it->second.info.extraBytes) + 7) / 8), 0);
    }
    if ((style & kStyleChild) && parent == kNoHandle)
    {
        SetLastError(kErrInvalidParameter);
        return kNoHandle;
    }
    object.style = style;
    object.exStyle = exStyle;
    // The handle argument has two meanings. For a child it is the parent, and the coordinates are
    // relative to the parent's client area; otherwise it is the owner, and they are screen
    // coordinates. The id is kept for children only.
    if (style & kStyleChild)
    {
        object.parent = parent;
        object.id = id;
    }
    else
    {
        object.owner = parent;
    }
    object.rect = Rect{x, y, x + std::max(0, width), y + std::max(0, height)};
    if (parent != kNoHandle)
    {
        object.dpi = GetDpiForWindow(parent);
        if (object.dpi == 0)
            object.dpi = 96;
    }
    return CreateWindowObject(std::move(object), true, param, title);
}

// Makes a window without a class, create messages or frame, so its client area equals screenRect.
// The parent argument becomes the owner, which keeps the rectangle in screen coordinates.
Handle WindowCreate(WindowProc procedure, const Rect& screenRect, Handle parent)
{
    WindowObject object;
    object.procedure = std::move(procedure);
    object.owner = parent;
    object.rect = screenRect;
    object.style = kStyleVisible;
    return CreateWindowObject(std::move(object), false, nullptr, std::string());
}

// Works in three stages: mark the window and collect its dependants under the lock, destroy those
// and send the two messages without it, then take the lock again and remove the window from the
// tables.
bool DestroyWindow(Handle window)
{
    std::vector<Handle> dependants;
    {
        auto& state = GlobalState();
        Lock lock(state.mutex);
        WindowObject* object = Find(state, window);
        if (!object || object->destroying)
        {
            SetLastError(kErrInvalidWindow);
            return false;
        }
        // The flag makes a second DestroyWindow on this window fail, so a procedure that calls it
        // while handling kMsgDestroy cannot start the teardown again.
        object->destroying = true;
        // A copy is needed because each destroyed child removes itself from this list. Owned
        // windows are not listed with their owner, so the whole table is searched for them.
        dependants = object->children;
        for (auto& entry : state.windows)
            if (entry.second.owner == window)
                dependants.push_back(entry.first);
    }
    // Dependants go before the window's own messages. One that is already being destroyed just
    // returns false.
    for (Handle dependant : dependants)
        DestroyWindow(dependant);
    CallWindow(window, kMsgDestroy, 0, 0);
    CallWindow(window, kMsgNcDestroy, 0, 0);
    {
        auto& state = GlobalState();
        Lock lock(state.mutex);
        auto it = state.windows.find(window);
        if (it == state.windows.end())
            return true;
        if (!it->second.className.empty())
            --state.classes[it->second.className].windows;
        if (it->second.parent != kNoHandle)
        {
            auto parent = state.windows.find(it->second.parent);
            if (parent != state.windows.end())
            {
                auto& siblings = parent->second.children;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
            }
        }
        state.zOrder.erase(std::remove(state.zOrder.begin(), state.zOrder.end(), window), state.zOrder.end());
        // Focus, capture and foreground are cleared without a message, and no other window takes
        // them over.
        if (state.focus == window)
            state.focus = kNoHandle;
        if (state.capture == window)
            state.capture = kNoHandle;
        if (state.foreground == window)
            state.foreground = kNoHandle;
        state.windows.erase(it);
        detail::FreeHandle(state, window);
    }
    // Timers of the window die with it.
    detail::KillWindowTimers(window);
    return true;
}

bool WindowDestroy(Handle window)
{
    return DestroyWindow(window);
}

// Still true while a window is being destroyed; it turns false when the table entry is erased,
// after kMsgNcDestroy has returned.
bool IsWindow(Handle window)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    return Find(state, window) != nullptr;
}

// Gives the client area in screen coordinates; GetWindowRect gives the rectangle with the frame.
bool WindowGetRect(Handle window, Rect& screenRect)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    if (!detail::ClientScreenRect(state, window, screenRect))
    {
        SetLastError(kErrInvalidWindow);
        return false;
    }
    return true;
}

// The inverse of WindowGetRect: takes a client area on the screen, grows it by the frame and, for
// a child, shifts it into the parent's client coordinates. For a captioned top-level window at 96
// DPI, {108, 81, 308, 181} becomes the window rectangle {100, 50, 316, 189}.
bool WindowSetRect(Handle window, const Rect& screenRect)
{
    Rect rect = screenRect;
    {
        auto& state = GlobalState();
        Lock lock(state.mutex);
        WindowObject* object = Find(state, window);
        if (!object)
        {
            SetLastError(kErrInvalidWindow);
            return false;
        }
        const Rect insets = FrameInsets(object->style, object->dpi);
        rect.left -= insets.left;
        rect.top -= insets.top;
        rect.right += insets.right;
        rect.bottom += insets.bottom;
        if (object->parent != kNoHandle)
        {
            Rect parentClient;
            detail::ClientScreenRect(state, object->parent, parentClient);
            rect.left -= parentClient.left;
            rect.right -= parentClient.left;
            rect.top -= parentClient.top;
            rect.bottom -= parentClient.top;
        }
    }
    return SetWindowPos(window, ZOrder::Top, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        kPosNoZOrder | kPosNoActivate);
}

bool WindowClientToScreen(Handle window, Point& point)
{
    Rect rect;
    if (!WindowGetRect(window, rect))
        return false;
    point.x += rect.left;
    point.y += rect.top;
    return true;
}

bool WindowScreenToClient(Handle window, Point& point)
{
    Rect rect;
    if (!WindowGetRect(window, rect))
        return false;
    point.x -= rect.left;
    point.y -= rect.top;
    return true;
}

// ---- calling procedures

std::intptr_t CallWindow(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    std::vector<detail::Subclass> chain;
    {
        auto& state = GlobalState();
        Lock lock(state.mutex);
        WindowObject* object = Find(state, window);
        if (!object)
        {
            SetLastError(kErrInvalidWindow);
            return 0;
        }
        chain = object->subclasses;
    }
    if (chain.empty())
        return CallProcedureOnly(window, message, wParam, lParam);
    // The newest subclass is at the back and runs first. It is copied here because the chain is
    // moved away on the next line.
    const detail::Subclass first = chain.back();
    t_subclassFrames.push_back(SubclassFrame{window, std::move(chain), 0});
    // With three entries next starts at 2 while entry 2 runs. Each nested DefSubclassProc lowers
    // it by one and runs that entry, until 0 leads to the window procedure.
    t_subclassFrames.back().next = t_subclassFrames.back().chain.size() - 1;
    std::intptr_t result = 0;
    try
    {
        result = first.procedure(window, message, wParam, lParam, first.id, first.refData);
    }
    catch (...)
    {
        // The frame is popped on an exception too; a stale one would steer later DefSubclassProc
        // calls for this window through a chain that is no longer running.
        t_subclassFrames.pop_back();
        throw;
    }
    t_subclassFrames.pop_back();
    return result;
}

std::intptr_t DefSubclassProc(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    // Searched from the innermost call outwards, so a nested message to the same window uses its
    // own position, and frames of other windows are skipped.
    for (auto it = t_subclassFrames.rbegin(); it != t_subclassFrames.rend(); ++it)
    {
        if (it->window != window)
            continue;
        SubclassFrame& frame = *it;
        if (frame.next == 0)
            return CallProcedureOnly(window, message, wParam, lParam);
        const std::size_t saved = frame.next;
        --frame.next;
        const detail::Subclass entry = frame.chain[frame.next];
        std::intptr_t result = 0;
        try
        {
            result = entry.procedure(window, message, wParam, lParam, entry.id, entry.refData);
        }
        catch (...)
        {
            frame.next = saved;
            throw;
        }
        frame.next = saved;
        return result;
    }
    return CallProcedureOnly(window, message, wParam, lParam);
}

std::intptr_t SendMessage(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return WindowSend(window, message, wParam, lParam);
}

std::intptr_t CallWindowProc(WndProcFn procedure, Handle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam)
{
    return procedure ? procedure(window, message, wParam, lParam) : DefWindowProc(window, message, wParam, lParam);
}

std::intptr_t DefWindowProc(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    switch (message)
    {
    // Must be nonzero, since CreateWindowObject reads 0 as a refusal. kMsgCreate falls to the
    // default 0, which lets creation go on.
    case kMsgNcCreate:
        return 1;
    case kMsgClose:
        DestroyWindow(window);
        return 0;
    case kMsgSetText:
    {
        auto& state = GlobalState();
        Lock lock(state.mutex);
        WindowObject* object = Find(state, window);
        if (!object)
            return 0;
        // The text is copied, so the caller's buffer only has to last for the call. A null pointer
        // empties the text.
        object->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return 1;
    }
    case kMsgSetFont:
    {
        auto& state = GlobalState();
        Lock lock(state.mutex);
        // The font handle shares the map that SetProp writes to, and kMsgGetFont must look it up
        // under the identical key. Destroying the window drops the entry without freeing the font.
        if (WindowObject* object = Find(state, window))
            object->props["\x01font"] = wParam;
        return 0;
    }
    case kMsgGetFont:
    {
        auto& state = GlobalState();
        Lock lock(state.mutex);
        WindowObject* object = Find(state, window);
        if (!object)
            return 0;
        auto it = object->props.find("\x01font");
        return it == object->props.end() ? 0 : static_cast<std::intptr_t>(it->second);
    }
    case kMsgPaint:
    {
        auto& state = GlobalState();
        Lock lock(state.mutex);
        if (WindowObject* object = Find(state, window))
            object->update = Rect();
        return 0;
    }
    default:
        return 0;
    }
}

// ---- attributes

#define WITH_WINDOW(window, failValue)                                                                                 \
    auto& state = GlobalState();                                                                                       \
    Lock lock(state.mutex);                                                                                            \
    WindowObject* object = Find(state, window);                                                                        \
    if (!object)                                                                                                       \
    {                                                                                                                  \
        SetLastError(kErrInvalidWindow);                                                                               \
        return failValue;                                                                                              \
    }

// WITH_WINDOW declares state, lock and object in the current scope, and returns the fail value for
// an unknown handle. The lock lasts to the end of that scope, so functions that go on to send
// messages put the macro in an inner block.
std::string WindowClassName(Handle window)
{
    WITH_WINDOW(window, std::string());
    return object->className;
}

std::uint32_t WindowStyleBits(Handle window)
{
    WITH_WINDOW(window, 0u);
    // The stored style still has its creation-time visible and disabled bits. They are masked out
    // and rebuilt from the flags that ShowWindow and EnableWindow change.
    std::uint32_t style = object->style & ~(kStyleVisible | kStyleDisabled);
    if (object->visible)
        style |= kStyleVisible;
    if (!object->enabled)
        style |= kStyleDisabled;
    return style;
}

std::uint32_t WindowExStyleBits(Handle window)
{
    WITH_WINDOW(window, 0u);
    return object->exStyle;
}

bool SetWindowText(Handle window, const std::string& text)
{
    if (!IsWindow(window))
    {
        SetLastError(kErrInvalidWindow);
        return false;
    }
    // The change travels as a message, so the procedure sees it first. If it does not pass
    // kMsgSetText on to DefWindowProc, the stored text stays as it was.
    return WindowSend(window, kMsgSetText, 0, reinterpret_cast<std::intptr_t>(text.c_str())) != 0;
}

std::string GetWindowText(Handle window)
{
    WITH_WINDOW(window, std::string());
    return object->text;
}

std::intptr_t GetWindowUserData(Handle window)
{
    WITH_WINDOW(window, 0);
    return object->userData;
}

std::intptr_t SetWindowUserData(Handle window, std::intptr_t value)
{
    WITH_WINDOW(window, 0);
    std::swap(object->userData, value);
    return value;
}

std::intptr_t GetWindowId(Handle window)
{
    WITH_WINDOW(window, 0);
    return object->id;
}

bool SetWindowId(Handle window, std::intptr_t id)
{
    WITH_WINDOW(window, false);
    object->id = id;
    return true;
}

bool SetWindowExtra(Handle window, int index, std::intptr_t value)
{
    WITH_WINDOW(window, false);
    // The index counts slots, not bytes: a class with 12 extra bytes accepts 0 and 1.
    if (index < 0 || static_cast<std::size_t>(index) >= object->extra.size())
    {
        SetLastError(kErrInvalidParameter);
        return false;
    }
    object->extra[static_cast<std::size_t>(index)] = value;
    return true;
}

std::intptr_t GetWindowExtra(Handle window, int index)
{
    WITH_WINDOW(window, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= object->extra.size())
    {
        SetLastError(kErrInvalidParameter);
        return 0;
    }
    return object->extra[static_cast<std::size_t>(index)];
}

WndProcFn GetWindowProcedure(Handle window)
{
    WITH_WINDOW(window, nullptr);
    return object->function;
}

WndProcFn SetWindowProcedure(Handle window, WndProcFn procedure)
{
    WITH_WINDOW(window, nullptr);
    if (!procedure)
    {
        SetLastError(kErrInvalidParameter);
        return nullptr;
    }
    // From now on the function is called in place of any by-value procedure, which stays stored.
    // For such a window the returned previous function is null.
    std::swap(object->function, procedure);
    return procedure;
}

bool SetProp(Handle window, const std::string& name, std::uintptr_t value)
{
    WITH_WINDOW(window, false);
    object->props[name] = value;
    return true;
}

std::uintptr_t GetProp(Handle window, const std::string& name)
{
    WITH_WINDOW(window, 0);
    auto it = object->props.find(name);
    return it == object->props.end() ? 0 : it->second;
}

std::uintptr_t RemoveProp(Handle window, const std::string& name)
{
    WITH_WINDOW(window, 0);
    auto it = object->props.find(name);
    if (it == object->props.end())
        return 0;
    const std::uintptr_t value = it->second;
    object->props.erase(it);
    return value;
}

bool SetWindowSubclass(Handle window, SubclassProcFn procedure, std::uintptr_t id, std::uintptr_t refData)
{
    WITH_WINDOW(window, false);
    if (!procedure)
    {
        SetLastError(kErrInvalidParameter);
        return false;
    }
    // Procedure and id together identify a subclass. Setting the same pair again replaces its data
    // and keeps its place; a new pair goes to the back and is therefore called first.
    for (auto& entry : object->subclasses)
    {
        if (entry.procedure == procedure && entry.id == id)
        {
            entry.refData = refData;
            return true;
        }
    }
    object->subclasses.push_back(detail::Subclass{procedure, id, refData});
    return true;
}

bool RemoveWindowSubclass(Handle window, SubclassProcFn procedure, std::uintptr_t id)
{
    WITH_WINDOW(window, false);
    auto& list = object->subclasses;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const detail::Subclass& s) { return s.procedure == procedure && s.id == id; });
    if (it == list.end())
        return false;
    // Messages already being delivered run on their own copy of the chain, so a removed entry can
    // still be called until they finish.
    list.erase(it);
    return true;
}

bool HasWindowSubclass(Handle window, SubclassProcFn procedure, std::uintptr_t id)
{
    WITH_WINDOW(window, false);
    for (const auto& entry : object->subclasses)
        if (entry.procedure == procedure && entry.id == id)
            return true;
    return false;
}

// ---- family

Handle GetParentWindow(Handle window)
{
    WITH_WINDOW(window, kNoHandle);
    return object->parent;
}

Handle GetOwnerWindow(Handle window)
{
    WITH_WINDOW(window, kNoHandle);
    return object->owner;
}

Handle GetRootWindow(Handle window)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    Handle current = window;
    // Follows parents, not owners, so an owned top-level window is its own root. The loop ends
    // without a result only when the window or an ancestor is missing.
    while (WindowObject* object = Find(state, current))
    {
        if (object->parent == kNoHandle)
            return current;
        current = object->parent;
    }
    SetLastError(kErrInvalidWindow);
    return kNoHandle;
}

std::vector<Handle> GetChildWindows(Handle window)
{
    WITH_WINDOW(window, std::vector<Handle>());
    return object->children;
}

Handle GetDlgItem(Handle window, std::intptr_t id)
{
    WITH_WINDOW(window, kNoHandle);
    // Looks at direct children only, in order of creation, so with duplicate ids the oldest child
    // wins.
    for (Handle child : object->children)
    {
        auto it = state.windows.find(child);
        if (it != state.windows.end() && it->second.id == id)
            return child;
    }
    SetLastError(kErrInvalidWindow);
    return kNoHandle;
}

std::vector<Handle> TopLevelWindows()
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    return state.zOrder;
}

std::uint64_t GetWindowThread(Handle window)
{
    WITH_WINDOW(window, 0u);
    return object->thread;
}

std::uint32_t GetWindowProcessId(Handle window)
{
    WITH_WINDOW(window, 0u);
    return object->process;
}

bool SetWindowForeignProcess(Handle window, std::uint32_t processId)
{
    WITH_WINDOW(window, false);
    object->process = processId;
    return true;
}

// ---- geometry

bool GetWindowRect(Handle window, Rect& screenRect)
{
    WITH_WINDOW(window, false);
    Point origin;
    WindowScreenOrigin(state, window, origin);
    screenRect = Rect{origin.x, origin.y, origin.x + object->rect.right - object->rect.left,
                      origin.y + object->rect.bottom - object->rect.top};
    return true;
}

bool GetClientRect(Handle window, Rect& rect)
{
    Rect screen;
    if (!WindowGetRect(window, screen))
        return false;
    rect = Rect{0, 0, screen.right - screen.left, screen.bottom - screen.top};
    return true;
}

bool AdjustWindowRectForDpi(Rect& rect, std::uint32_t style, bool hasMenu, std::uint32_t, std::uint32_t dpi)
{
    if (dpi == 0)
    {
        SetLastError(kErrInvalidParameter);
        return false;
    }
    const Rect insets = FrameInsets(style, dpi);
    rect.left -= insets.left;
    // A menu adds 20 pixels at 96 DPI. With a caption and a menu at 144 DPI the top moves up by 47
    // + 30 = 77.
    rect.top -= insets.top + (hasMenu ? static_cast<std::int32_t>(std::lround(20 * dpi / 96.0)) : 0);
    rect.right += insets.right;
    rect.bottom += insets.bottom;
    return true;
}

// Applies position, size, z-order and visibility under the lock and sends the messages after
// releasing it. Coordinates are relative to the parent's client area for a child and to the screen
// otherwise.
bool SetWindowPos(Handle window, ZOrder order, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  std::uint32_t flags)
{
    bool moved = false;
    bool sized = false;
    bool showChange = false;
    bool show = false;
    std::intptr_t movedParam = 0;
    std::intptr_t sizeParam = 0;
    {
        WITH_WINDOW(window, false);
        Rect rect = object->rect;
        if (!(flags & kPosNoMove))
        {
            // The far edges are shifted by the same distance before left and top are overwritten:
            // {10, 10, 110, 60} moved to x = 30 gets right = 110 + 20 = 130.
            rect.right += x - rect.left;
            rect.bottom += y - rect.top;
            rect.left = x;
            rect.top = y;
        }
        if (!(flags & kPosNoSize))
        {
            rect.right = rect.left + std::max(0, width);
            rect.bottom = rect.top + std::max(0, height);
        }
        // Compared before the stored rectangle is replaced, so a call that leaves position and
        // size alone sends neither message.
        moved = rect.left != object->rect.left || rect.top != object->rect.top;
        sized = (rect.right - rect.left) != (object->rect.right - object->rect.left) ||
                (rect.bottom - rect.top) != (object->rect.bottom - object->rect.top);
        object->rect = rect;
        if (!(flags & kPosNoZOrder))
            MoveInZOrder(state, window, order);
        if ((flags & kPosShowWindow) && !object->visible)
        {
            object->visible = true;
            showChange = show = true;
        }
        if ((flags & kPosHideWindow) && object->visible)
        {
            object->visible = false;
            showChange = true;
        }
        // Both message values describe the client area, not the frame: its size, and its origin
        // relative to the parent's client area or, for a top-level window, to the screen.
        Rect client;
        detail::ClientScreenRect(state, window, client);
        Point clientOrigin{client.left, client.top};
        if (object->parent != kNoHandle)
        {
            Rect parentClient;
            detail::ClientScreenRect(state, object->parent, parentClient);
            clientOrigin.x -= parentClient.left;
            clientOrigin.y -= parentClient.top;
        }
        movedParam = MakePointParam(clientOrigin.x, clientOrigin.y);
        sizeParam = MakePointParam(client.right - client.left, client.bottom - client.top);
    }
    // The order is show, move, size. A procedure may destroy the window on the way; the later
    // CallWindow calls then return 0, and this function still returns true.
    if (showChange)
        CallWindow(window, kMsgShowWindow, show ? 1 : 0, 0);
    if (moved)
        CallWindow(window, kMsgMove, 0, movedParam);
    if (sized)
        CallWindow(window, kMsgSize, 0, sizeParam);
    return true;
}

bool IsTopmost(Handle window)
{
    WITH_WINDOW(window, false);
    return object->topmost;
}

bool GetWindowPlacement(Handle window, WindowPlacement& placement)
{
    WITH_WINDOW(window, false);
    placement.showCommand = object->visible ? kShowNormal : kShowHide;
    placement.normal = object->rect;
    return true;
}

bool SetWindowPlacement(Handle window, const WindowPlacement& placement)
{
    if (!IsWindow(window))
    {
        SetLastError(kErrInvalidWindow);
        return false;
    }
    const Rect& r = placement.normal;
    // Refused here because SetWindowPos would turn a negative size into zero. An empty rectangle
    // is accepted.
    if (r.right < r.left || r.bottom < r.top)
    {
        SetLastError(kErrInvalidParameter);
        return false;
    }
    return SetWindowPos(window, ZOrder::Top, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        kPosNoZOrder | kPosNoActivate);
}

// ---- state

bool ShowWindow(Handle window, int command)
{
    bool was = false;
    bool change = false;
    const bool show = command != kShowHide;
    {
        WITH_WINDOW(window, false);
        was = object->visible;
        change = was != show;
        object->visible = show;
    }
    if (change)
        CallWindow(window, kMsgShowWindow, show ? 1 : 0, 0);
    return was;
}

bool ShowWindowAsync(Handle window, int command)
{
    // For an unknown window the thread comes back as 0, which is no running thread's id, so the
    // code falls through to the failing lookup below.
    if (GetWindowThread(window) == CurrentThreadId())
        return ShowWindow(window, command);
    // Another thread owns the window: the state changes now, without calling its procedure here.
    WITH_WINDOW(window, false);
    const bool was = object->visible;
    object->visible = command != kShowHide;
    return was;
}

bool IsWindowVisible(Handle window)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    Handle current = window;
    WindowObject* object = Find(state, current);
    if (!object)
        return false;
    // The window and all its parents must be visible, so a child of a hidden parent reports false
    // even if its own flag is set. Owners do not count.
    while (object)
    {
        if (!object->visible)
            return false;
        if (object->parent == kNoHandle)
            return true;
        object = Find(state, object->parent);
    }
    return false;
}

bool EnableWindow(Handle window, bool enable)
{
    bool wasDisabled = false;
    {
        WITH_WINDOW(window, false);
        wasDisabled = !object->enabled;
        // Nothing changes, so no message is sent. The result tells whether the window was disabled
        // before the call.
        if (object->enabled == enable)
            return wasDisabled;
        object->enabled = enable;
    }
    CallWindow(window, kMsgEnable, enable ? 1 : 0, 0);
    return wasDisabled;
}

bool IsWindowEnabled(Handle window)
{
    WITH_WINDOW(window, false);
    return object->enabled;
}

// ---- paint

bool InvalidateRect(Handle window, const Rect* rect, bool)
{
    WITH_WINDOW(window, false);
    Rect client;
    detail::ClientScreenRect(state, window, client);
    // Without a rectangle the whole client area is marked, in client coordinates with the origin
    // at (0, 0).
    Rect area = rect ? *rect : Rect{0, 0, client.right - client.left, client.bottom - client.top};
    if (area.IsEmpty())
        return true;
    Rect& update = object->update;
    if (update.IsEmpty())
    {
        update = area;
    }
    else
    {
        // Only one bounding rectangle is kept, so separate areas merge: {0, 0, 10, 10} and {50,
        // 50, 60, 60} give {0, 0, 60, 60}.
        update.left = std::min(update.left, area.left);
        update.top = std::min(update.top, area.top);
        update.right = std::max(update.right, area.right);
        update.bottom = std::max(update.bottom, area.bottom);
    }
    return true;
}

bool GetUpdateRect(Handle window, Rect& rect)
{
    WITH_WINDOW(window, false);
    rect = object->update;
    if (rect.IsEmpty())
    {
        rect = Rect();
        // Clearing the error lets the caller tell "nothing to paint" from an unknown window, which
        // also returns false but sets kErrInvalidWindow.
        SetLastError(kErrNone);
        return false;
    }
    return true;
}

Handle GetDC(Handle window)
{
    {
        WITH_WINDOW(window, kNoHandle);
    }
    const Handle dc = DcCreate();
    auto& state = GlobalState();
    Lock lock(state.mutex);
    state.dcs[dc].window = window;
    return dc;
}

bool ReleaseDC(Handle, Handle dc)
{
    return DcDestroy(dc);
}

Handle BeginPaint(Handle window)
{
    const Handle dc = GetDC(window);
    if (dc == kNoHandle)
        return kNoHandle;
    auto& state = GlobalState();
    Lock lock(state.mutex);
    // Cleared before the caller draws, so an area invalidated during painting stays pending. A
    // caller that needs the old area must read GetUpdateRect first.
    if (WindowObject* object = Find(state, window))
        object->update = Rect();
    return dc;
}

bool EndPaint(Handle window, Handle dc)
{
    return ReleaseDC(window, dc);
}

bool SetPixelFormat(Handle dc, std::int32_t format)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    auto it = state.dcs.find(dc);
    // Formats 1 to 64 are accepted; 0 is what GetPixelFormat returns when none has been set.
    if (it == state.dcs.end() || format <= 0 || format > 64)
    {
        SetLastError(it == state.dcs.end() ? kErrInvalidHandle : kErrInvalidParameter);
        return false;
    }
    it->second.pixelFormat = format;
    return true;
}

std::int32_t GetPixelFormat(Handle dc)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    auto it = state.dcs.find(dc);
    return it == state.dcs.end() ? 0 : it->second.pixelFormat;
}

// ---- DPI

std::uint32_t GetDpiForWindow(Handle window)
{
    WITH_WINDOW(window, 0u);
    return object->dpi;
}

bool EnableNonClientDpiScaling(Handle window)
{
    WITH_WINDOW(window, false);
    object->nonClientDpiScaling = true;
    return true;
}

bool IsNonClientDpiScaled(Handle window)
{
    WITH_WINDOW(window, false);
    return object->nonClientDpiScaling;
}

DpiAwareness GetThreadDpiAwareness()
{
    return t_dpiAwareness;
}

DpiAwareness SetThreadDpiAwareness(DpiAwareness awareness)
{
    // The swap leaves the previous value in the parameter, so the caller can restore it later.
    std::swap(t_dpiAwareness, awareness);
    return awareness;
}

namespace detail {
bool SetWindowDpi(Handle window, std::uint32_t dpi)
{
    WITH_WINDOW(window, false);
    object->dpi = dpi;
    // The new DPI reaches the window and its direct children, not deeper levels. Stored rectangles
    // stay as they are and no message is sent; client areas change because the frame is computed
    // from the DPI on each query.
    for (Handle child : object->children)
    {
        auto it = state.windows.find(child);
        if (it != state.windows.end())
            it->second.dpi = dpi;
    }
    return true;
}
bool SetTouchWindow(Handle window, bool touch)
{
    WITH_WINDOW(window, false);
    object->touch = touch;
    return true;
}
bool IsTouchWindow(Handle window)
{
    WITH_WINDOW(window, false);
    return object->touch;
}
}  // namespace detail

// ---- focus, capture, activation

Handle SetFocus(Handle window)
{
    Handle old = kNoHandle;
    {
        auto& state = GlobalState();
        Lock lock(state.mutex);
        // kNoHandle is accepted and takes the focus away without giving it to another window.
        if (window != kNoHandle && !Find(state, window))
        {
            SetLastError(kErrInvalidWindow);
            return kNoHandle;
        }
        old = state.focus;
        if (old == window)
            return old;
        // Stored before the messages go out, so a procedure handling kMsgKillFocus already sees
        // the new window in GetFocus. Each message carries the other window in wParam.
        state.focus = window;
    }
    if (old != kNoHandle)
        CallWindow(old, kMsgKillFocus, window, 0);
    if (window != kNoHandle)
        CallWindow(window, kMsgSetFocus, old, 0);
    return old;
}

Handle GetFocus()
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    return state.focus;
}

Handle SetCapture(Handle window)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    if (!Find(state, window))
    {
        SetLastError(kErrInvalidWindow);
        return kNoHandle;
    }
    std::swap(state.capture, window);
    return window;
}

bool ReleaseCapture()
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    state.capture = kNoHandle;
    return true;
}

Handle GetCapture()
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    return state.capture;
}

bool SetForegroundWindow(Handle window)
{
    WITH_WINDOW(window, false);
    // A child hands the foreground to its top-level ancestor. GetRootWindow takes the lock a
    // second time, which works because the mutex is recursive.
    state.foreground = GetRootWindow(window);
    return true;
}

Handle GetForegroundWindow()
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    return state.foreground;
}

namespace {
// The pointer position has its own lock, so reading it does not wait for work on the windows.
std::mutex g_cursorMutex;
Point g_cursor;
}  // namespace

Point GetCursorPos()
{
    std::lock_guard<std::mutex> lock(g_cursorMutex);
    return g_cursor;
}

void SetCursorPos(Point screen)
{
    std::lock_guard<std::mutex> lock(g_cursorMutex);
    g_cursor = screen;
}

Handle WindowFromPoint(Point screen)
{
    auto& state = GlobalState();
    Lock lock(state.mutex);
    // The list runs front first, so the first visible window under the point wins. The test uses
    // the whole window rectangle, frame included.
    for (Handle top : state.zOrder)
    {
        WindowObject* object = Find(state, top);
        Rect rect;
        if (!object || !object->visible || !GetWindowRect(top, rect) || !rect.Contains(screen))
            continue;
        Handle current = top;
        // Each pass goes one level deeper, until no visible child contains the point. Among
        // overlapping siblings the oldest wins, and a child is reached only where its parent's
        // rectangle contains the point too.
        for (bool descended = true; descended;)
        {
            descended = false;
            for (Handle child : Find(state, current)->children)
            {
                Rect childRect;
                WindowObject* c = Find(state, child);
                if (c && c->visible && GetWindowRect(child, childRect) && childRect.Contains(screen))
                {
                    current = child;
                    descended = true;
                    break;
                }
            }
        }
        return current;
    }
    return kNoHandle;
}

}  // namespace tqNative
