// System windows: creation with owner subclassing, the window procedure and the posts from other
// threads that reach the creator's callback on the window's thread.
#include "zcsystemwindow.h"

#include "nativemessage.h"
#include "runguarded_p.h"
#include "utils/zlog.h"
#include "zcdispatcher.h"
#include "zcpluginviewwin.h"
#include "zterr.h"

#include <cstring>
#include <mutex>
#include <set>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

namespace {

using tqNative::Handle;

// Links a window to its callback. CreateSystemWindow allocates it and passes it as the creation
// parameter, kMsgNcCreate stores it in the window's user data, and kMsgNcDestroy deletes it.
struct CreationRecord
{
    void* m_pContext;
    ZTSystemWindowCallback m_pCallback;
};

// Carries a parameter value through the message queue: the two message parameters hold the index
// and the record's address, which leaves no room for the pointer and the double.
struct ParamValueRecord
{
    void* m_pPointer;
    double m_Value;
};

// Guards g_PendingValues, which posting threads fill and the window's thread empties.
std::mutex g_Mutex;
std::set<ParamValueRecord*> g_PendingValues;  // records posted and not yet taken

Handle H(const void* window)
{
    return tqNative::PointerToHandle(window);
}

void* P(Handle window)
{
    return tqNative::HandleToPointer<void>(window);
}

// The callback takes pointer arguments, so whole numbers travel as the pointer's value; the
// receiver has to convert them back and must not dereference them.
void* IntArg(std::intptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// Changes only the stacking order: position and size arguments are ignored and the focus stays
// where it is.
constexpr std::uint32_t kZOrderOnly = tqNative::kPosNoMove | tqNative::kPosNoSize | tqNative::kPosNoActivate;

// Runs on the window's thread. System messages report to the callback with the stored context,
// while the eMsgSystemWindow messages posted by other threads pass the posted pointer in the
// context's place.
std::intptr_t Procedure(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    using namespace tqNative;
    // Handled before the user data is read, because this message is what puts the record there.
    if (message == kMsgNcCreate)
    {
        // Windows accepts this call only while kMsgNcCreate is being processed.
        EnableNonClientDpiScaling(window);
        const CreateInfo* info = reinterpret_cast<const CreateInfo*>(lParam);
        SetWindowUserData(window, reinterpret_cast<std::intptr_t>(info ? info->param : nullptr));
        return DefWindowProc(window, message, wParam, lParam);
    }
    // Null for messages that arrive before kMsgNcCreate or after kMsgNcDestroy, so each use below
    // tests it.
    CreationRecord* record = reinterpret_cast<CreationRecord*>(GetWindowUserData(window));
    // Needed by the cases that hand over the context; the posted messages bring their own pointer
    // and test only the callback.
    const bool canCall = record && record->m_pCallback && record->m_pContext;
    switch (message)
    {
    case kMsgMove:
        if (canCall)
        {
            const Point p = PointFromParam(lParam);
            // Lives on the stack, so the callback may use the position only until it returns.
            ZCPoint2D<short> position(static_cast<short>(p.x), static_cast<short>(p.y));
            record->m_pCallback(eSysWinMoved, record->m_pContext, P(window), &position, nullptr);
        }
        return DefWindowProc(window, message, wParam, lParam);
    case kMsgActivate:
        // 1 and 2 are activation by other means and by mouse click; 0, deactivation, leaves the
        // stacking order alone.
        if (LowWord(wParam) == 1 || LowWord(wParam) == 2)
            SetWindowPos(window, ZOrder::Topmost, 0, 0, 0, 0, kZOrderOnly);
        return DefWindowProc(window, message, wParam, lParam);
    case kMsgActivateApp:
        // The window floats above everything only while its application is active; otherwise it
        // would cover the windows of the application the user switched to.
        SetWindowPos(window, wParam ? ZOrder::Topmost : ZOrder::NoTopmost, 0, 0, 0, 0, kZOrderOnly);
        return DefWindowProc(window, message, wParam, lParam);
    case kMsgClose:
        // With a callback the close is only reported and the window stays until
        // DisposeSystemWindow is called. Without one, the default handling destroys it.
        if (canCall)
        {
            record->m_pCallback(eSysWinCloseRequested, record->m_pContext, P(window), nullptr, nullptr);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case kMsgKeyDown:
    case kMsgKeyUp:
    {
        // Keys pressed while this window has the focus are passed to its owner's queue and go no
        // further here, even when there is no owner.
        const Handle owner = GetOwnerWindow(window);
        if (owner != kNoHandle)
            PostMessage(owner, message, wParam, lParam);
        return 0;
    }
    case kMsgDpiChanged:
    {
        if (lParam)
        {
            // Windows suggests a rectangle that suits the new DPI. With kPosNoZOrder the
            // ZOrder::Top argument has no effect.
            const Rect suggested = *reinterpret_cast<const Rect*>(lParam);
            SetWindowPos(window, ZOrder::Top, suggested.left, suggested.top, suggested.right - suggested.left,
                         suggested.bottom - suggested.top, kPosNoZOrder | kPosNoActivate);
        }
        // The callback gets the DPI divided by 96 in whole numbers: 192 arrives as 2, 144 as 1.
        if (canCall)
            record->m_pCallback(eSysWinDPIChanged, record->m_pContext, P(window),
                                IntArg(static_cast<std::intptr_t>(HighWord(wParam) / 96)), nullptr);
        return 1;
    }
    case kMsgGetDpiScaledSize:
    {
        // Answers which outer size the window should take at the next DPI, so that the client area
        // scales exactly and the frame is measured separately.
        const std::uint32_t current = GetDpiForWindow(window);
        const std::uint32_t next = static_cast<std::uint32_t>(wParam);
        Rect client;
        // Returning 0 leaves Windows to its own linear scaling; the test also keeps a zero DPI out
        // of the division below.
        if (!lParam || current == 0 || next == 0 || !GetClientRect(window, client))
            return 0;
        // A client width of 800 going from 96 to 144 DPI becomes 800 * 144 / 96 = 1200. The
        // product is formed in 64 bits so that it cannot overflow before the division.
        Rect grown{0, 0, static_cast<std::int32_t>(client.right * static_cast<std::int64_t>(next) / current),
                   static_cast<std::int32_t>(client.bottom * static_cast<std::int64_t>(next) / current)};
        // Adds the frame as it will be at the next DPI, since the reply is the size of the whole
        // window.
        AdjustWindowRectForDpi(grown, WindowStyleBits(window), false, WindowExStyleBits(window), next);
        *reinterpret_cast<Size*>(lParam) = Size{grown.right - grown.left, grown.bottom - grown.top};
        return 1;
    }
    case eMsgSystemWindowTouch:
        // A null pointer in lParam does not reach the callback, unlike in the release and
        // automation cases below.
        if (record && record->m_pCallback && lParam && LastMessageFromThisProcess())
        {
            record->m_pCallback(eSysWinTouch, IntArg(lParam), IntArg(static_cast<std::intptr_t>(wParam)), nullptr,
                                nullptr);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case eMsgSystemWindowParamValue:
    {
        // Not dereferenced until the set has confirmed the address.
        ParamValueRecord* value = reinterpret_cast<ParamValueRecord*>(lParam);
        {
            // Only a record this library posted, in a message of this process.
            std::lock_guard<std::mutex> lock(g_Mutex);
            // erase returns 0 for an unknown address, and a successful erase makes this call the
            // record's only owner. The process test comes first, so a foreign message cannot take
            // a pending record out of the set.
            if (!LastMessageFromThisProcess() || !g_PendingValues.erase(value))
                return DefWindowProc(window, message, wParam, lParam);
        }
        // The lock is released by now, so the callback may itself post another value without
        // deadlocking on g_Mutex.
        bool ran = false;
        if (record && record->m_pCallback && value->m_pPointer)
        {
            record->m_pCallback(eSysWinParamValue, value->m_pPointer, IntArg(static_cast<std::intptr_t>(wParam)),
                                &value->m_Value, nullptr);
            ran = true;
        }
        // Freed whether or not the callback ran, because the record has already left the set.
        delete value;
        return ran ? 0 : DefWindowProc(window, message, wParam, lParam);
    }
    case eMsgSystemWindowRelease:
        if (record && record->m_pCallback && LastMessageFromThisProcess())
        {
            record->m_pCallback(eSysWinRelease, IntArg(lParam), IntArg(static_cast<std::intptr_t>(wParam)), nullptr,
                                nullptr);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case eMsgSystemWindowAutomationInfo:
        if (record && record->m_pCallback && LastMessageFromThisProcess())
        {
            record->m_pCallback(eSysWinAutomationInfo, IntArg(lParam), IntArg(wParam ? 1 : 0), nullptr, nullptr);
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case kMsgNcDestroy:
        // The creation record lives as long as the window.
        SetWindowUserData(window, 0);
        // The user data was cleared first, so a later message finds null instead of a freed
        // record.
        delete record;
        return DefWindowProc(window, message, wParam, lParam);
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

// The procedure registered with Windows calls this, and a C++ exception must not travel through
// the system's frames; it is logged and the message counts as handled with 0.
std::intptr_t ZCSystemWindow::SystemWindowEventHandler(std::uintptr_t window, std::uint32_t message,
                                                       std::uintptr_t wParam, std::intptr_t lParam)
{
    try
    {
        return Procedure(static_cast<Handle>(window), message, wParam, lParam);
    }
    catch (...)
    {
        ZLOG(6, "system window procedure failed with an exception for message " << message);
        return 0;
    }
}

// Sits on the owner and on the owner's owner, and makes the system window follow their enabled and
// shown state. windowValue is the subclassed window, refData the system window, as set in
// CreateSystemWindow.
std::intptr_t ZCSystemWindow::SystemWindowSubClassProc(std::uintptr_t windowValue, std::uint32_t message,
                                                       std::uintptr_t wParam, std::intptr_t lParam, std::uintptr_t,
                                                       std::uintptr_t refData)
{
    using namespace tqNative;
    const Handle window = static_cast<Handle>(windowValue);
    const Handle system = static_cast<Handle>(refData);
    try
    {
        // Tells the two subclassed windows apart: both affect the stacking order, but only the
        // direct owner also enables, disables, shows or hides the system window.
        const bool directOwner = GetOwnerWindow(system) == window;
        if (message == kMsgEnable && IsWindow(system))
        {
            if (wParam)
            {
                // An owner that is enabled again, for example after a modal dialog, brings the
                // system window back to the top.
                SetWindowPos(system, ZOrder::Topmost, 0, 0, 0, 0, kZOrderOnly);
            }
            else
            {
                // A disabled owner sends the window out of the topmost group and then to the
                // bottom, so it does not cover what disabled the owner. kPosNoOwnerZOrder keeps
                // the owner's own place.
                SetWindowPos(system, ZOrder::NoTopmost, 0, 0, 0, 0, kZOrderOnly);
                SetWindowPos(system, ZOrder::Bottom, 0, 0, 0, 0, kZOrderOnly | kPosNoOwnerZOrder);
            }
            if (directOwner)
                EnableWindow(system, wParam != 0);
        }
        else if (message == kMsgShowWindow && directOwner && IsWindow(system))
        {
            // Shown without activation, so the focus is not taken from the owner.
            ShowWindow(system, wParam ? kShowNoActivate : kShowHide);
        }
    }
    catch (...)
    {
        ZLOG(6, "system window owner subclass failed with an exception for message " << message);
    }
    // Reached even after an exception, since the owner still has to receive its own messages.
    return DefSubclassProc(window, message, wParam, lParam);
}

namespace {
// Windows identifies a subclass by procedure and id, so adding and removing must both use this
// same address.
tqNative::SubclassProcFn SubclassProc()
{
    return reinterpret_cast<tqNative::SubclassProcFn>(&ZCSystemWindow::SystemWindowSubClassProc);
}
}  // namespace

// Creates the window on the calling thread, which then receives its messages. out is written only
// on success.
int CreateSystemWindow(const ZCSystemWindowCreateOptions& options, ZCPluginNativeView*& out)
{
    return RunGuarded([&]() -> int {
        CreationRecord* record = nullptr;
        try
        {
            record = new CreationRecord{options.m_pCallbackContext, options.m_pCallback};
            const std::uint32_t style =
                tqNative::kStyleCaption | tqNative::kStyleSysMenu | (options.m_Visible ? tqNative::kStyleVisible : 0u);
            // Width and height in the options describe the client area, so the rectangle is grown
            // by the frame. If the frame adds 8 on each side, 400 becomes 416. Only the size is
            // taken from the result; the position is used as given.
            tqNative::Rect rect{options.m_X, options.m_Y, options.m_X + options.m_Width,
                                options.m_Y + options.m_Height};
            if (!tqNative::AdjustWindowRectForDpi(rect, style, false, 0, 96))
            {
                delete record;
                return eSysWinRectFailed;
            }
            // A window takes its DPI awareness from the thread at creation, so a per-monitor
            // thread is raised to V2 just for this call and set back afterwards. Other threads are
            // left as they are.
            const tqNative::DpiAwareness awareness = tqNative::GetThreadDpiAwareness();
            if (awareness == tqNative::kDpiPerMonitorAware)
                tqNative::SetThreadDpiAwareness(tqNative::kDpiPerMonitorAwareV2);
            const Handle owner = H(options.m_pOwnerWindow);
            const Handle window =
                tqNative::CreateWindowEx(0, GetNativeWindowClassName(), options.m_Title.c_str(), style, options.m_X,
                                         options.m_Y, rect.right - rect.left, rect.bottom - rect.top, owner, 0, record);
            if (awareness == tqNative::kDpiPerMonitorAware)
                tqNative::SetThreadDpiAwareness(awareness);
            if (window == tqNative::kNoHandle)
            {
                delete record;
                return eSysWinNotCreated;
            }
            if (owner != tqNative::kNoHandle)
            {
                // The window's own handle serves as subclass id, so several system windows can
                // share one owner without replacing each other's entry.
                tqNative::SetWindowSubclass(owner, SubclassProc(), window, window);
                const Handle ownersOwner = tqNative::GetOwnerWindow(owner);
                if (ownersOwner != tqNative::kNoHandle && ownersOwner != owner)
                    tqNative::SetWindowSubclass(ownersOwner, SubclassProc(), window, window);
            }
            // Unlike kZOrderOnly, these flags do not suppress activation.
            tqNative::SetWindowPos(window, tqNative::ZOrder::Topmost, 0, 0, 0, 0,
                                   tqNative::kPosNoMove | tqNative::kPosNoSize);
            // The result is the window handle in pointer form with no object behind it; the other
            // functions turn it back with H.
            out = reinterpret_cast<ZCPluginNativeView*>(P(window));
            return 0;
        }
        catch (...)
        {
            return eSysWinNotCreated;
        }
    });
}

// Has to run on the thread that created the window, as Windows lets no other thread destroy it.
// The destruction sends kMsgNcDestroy, which frees the creation record.
int DisposeSystemWindow(ZCPluginNativeView* view)
{
    return RunGuarded([&]() -> int {
        const Handle window = H(view);
        // The owners are looked up while the window still exists; afterwards its handle would no
        // longer lead to them.
        const Handle owner = tqNative::GetOwnerWindow(window);
        if (owner != tqNative::kNoHandle)
        {
            tqNative::RemoveWindowSubclass(owner, SubclassProc(), window);
            const Handle ownersOwner = tqNative::GetOwnerWindow(owner);
            if (ownersOwner != tqNative::kNoHandle)
                tqNative::RemoveWindowSubclass(ownersOwner, SubclassProc(), window);
        }
        tqNative::DestroyWindow(window);
        return 0;
    });
}

int GetSystemWindowTitle(ZCPluginNativeView* view, char* title, int size)
{
    return RunGuarded([&]() -> int {
        if (!title || size <= 0)
            return eGenericErr;
        const std::string text = tqNative::GetWindowText(H(view));
        // Keeps one byte for the terminator: with size 5, "Mixer" is returned as "Mixe". A longer
        // title is cut without an error.
        const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(title, text.data(), n);
        title[n] = '\0';
        return 0;
    });
}

int UpdateSystemWindowTitle(ZCPluginNativeView* view, const char* title)
{
    return RunGuarded([&]() -> int {
        // A null title clears the text.
        return tqNative::SetWindowText(H(view), title ? title : "") ? 0 : ConvertErrorWIN(tqNative::LastError());
    });
}

int ResizeSystemWindow(ZCPluginNativeView* view, unsigned short width, unsigned short height)
{
    return RunGuarded([&]() -> int {
        const Handle window = H(view);
        // The requested size is the client area's; the frame is added for the window's present
        // styles and DPI.
        tqNative::Rect rect{0, 0, width, height};
        if (!tqNative::AdjustWindowRectForDpi(rect, tqNative::WindowStyleBits(window), false,
                                              tqNative::WindowExStyleBits(window), tqNative::GetDpiForWindow(window)))
            return ConvertErrorWIN(tqNative::LastError());
        // kPosAsync hands the request to the window's thread if that is another one, so the caller
        // does not wait, and 0 means the request was made, not that the size has changed.
        tqNative::SetWindowPos(window, tqNative::ZOrder::Top, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                               tqNative::kPosNoMove | tqNative::kPosNoZOrder | tqNative::kPosNoActivate |
                                   tqNative::kPosAsync);
        return 0;
    });
}

int GetWindowPosition(ZCPluginNativeView* view, ZCPoint2D<short>& position)
{
    return RunGuarded([&]() -> int {
        tqNative::WindowPlacement placement;
        if (!tqNative::GetWindowPlacement(H(view), placement))
            return ConvertErrorWIN(tqNative::LastError());
        // Reads the normal placement, so a minimized or maximized window reports the position it
        // will be restored to.
        position =
            ZCPoint2D<short>(static_cast<short>(placement.normal.left), static_cast<short>(placement.normal.top));
        return 0;
    });
}

int SetWindowPosition(ZCPluginNativeView* view, const ZCPoint2D<short>& position)
{
    return RunGuarded([&]() -> int {
        // The whole placement is read first because it is written back as a whole, including the
        // show state.
        tqNative::WindowPlacement placement;
        if (!tqNative::GetWindowPlacement(H(view), placement))
            return ConvertErrorWIN(tqNative::LastError());
        // The left and top move; right and bottom stay where they were.
        placement.normal.left = position.x;
        placement.normal.top = position.y;
        return tqNative::SetWindowPlacement(H(view), placement) ? 0 : ConvertErrorWIN(tqNative::LastError());
    });
}

// Moves a window without changing its size, order or activation; for a child window the position
// is relative to the parent's client area.
int SetNativeViewPosition(const void* window, const ZCPoint2D<short>& position)
{
    return RunGuarded([&]() -> int {
        return tqNative::SetWindowPos(H(window), tqNative::ZOrder::Top, position.x, position.y, 0, 0,
                                      tqNative::kPosNoSize | tqNative::kPosNoZOrder | tqNative::kPosNoActivate)
                   ? 0
                   : ConvertErrorWIN(tqNative::LastError());
    });
}

tqThread::ZCThreadRef GetThreadWhereSystemWindowWasCreated(ZCPluginNativeView* view)
{
    return tqThread::ZCThreadRef(tqNative::GetWindowThread(H(view)));
}

namespace {
// Queues the message and returns at once: 0 means it was queued, not that the callback has run.
int Post(ZCPluginNativeView* view, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return RunGuarded([&]() -> int {
        return tqNative::PostMessage(H(view), message, wParam, lParam) ? 0 : ConvertErrorWIN(tqNative::LastError());
    });
}
}  // namespace

int SendMessageToMainThreadTouch(ZCPluginNativeView* view, void* pointer, int value)
{
    return RunGuarded([&]() -> int {
        // The value is widened with its sign and narrowed the same way in Procedure, so -1 arrives
        // as -1.
        return Post(view, eMsgSystemWindowTouch, static_cast<std::uintptr_t>(value),
                    reinterpret_cast<std::intptr_t>(pointer));
    });
}

// Posts a record that belongs to the window's thread once the post succeeds and must not be
// touched here after that.
int SendMessageToMainThreadNotifyParamValue(ZCPluginNativeView* view, void* pointer, int index, double value)
{
    return RunGuarded([&]() -> int {
        ParamValueRecord* record = new ParamValueRecord{pointer, value};
        {
            // Entered before posting, because the window's thread may handle the message before
            // Post returns and would reject an unknown address.
            std::lock_guard<std::mutex> lock(g_Mutex);
            g_PendingValues.insert(record);
        }
        const int result = Post(view, eMsgSystemWindowParamValue, static_cast<std::uintptr_t>(index),
                                reinterpret_cast<std::intptr_t>(record));
        if (result != 0)
        {
            // No message will deliver the record, so it is withdrawn and freed here.
            std::lock_guard<std::mutex> lock(g_Mutex);
            g_PendingValues.erase(record);
            delete record;
        }
        return result;
    });
}

// Delivered even with a null pointer. Posted from the same thread as earlier touches, it is taken
// from the queue after them.
int SendMessageToMainThreadRelease(ZCPluginNativeView* view, void* pointer, int value)
{
    return RunGuarded([&]() -> int {
        return Post(view, eMsgSystemWindowRelease, static_cast<std::uintptr_t>(value),
                    reinterpret_cast<std::intptr_t>(pointer));
    });
}

int SendMessageToMainThreadAutomationInfoChange(ZCPluginNativeView* view, void* pointer, bool flag)
{
    return RunGuarded([&]() -> int {
        // The flag travels as 1 or 0 in wParam and reaches the callback in its third argument.
        return Post(view, eMsgSystemWindowAutomationInfo, flag ? 1 : 0, reinterpret_cast<std::intptr_t>(pointer));
    });
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
