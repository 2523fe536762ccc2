// Plug-in views: class registration per hosting module, creation and disposal, the view window
// procedure with touch and long-press detection, and the small services on a view.
#include "zcpluginviewwin.h"

#include "fm/zcstpath.h"
#include "nativegdi.h"
#include "nativemessage.h"
#include "nativesystem.h"
#include "runguarded_p.h"
#include "utils/zcosutils.h"
#include "utils/zlog.h"
#include "zcdialogs.h"
#include "zcdragdrop.h"
#include "zcmenuitemrecord.h"
#include "zcosutilswindow.h"
#include "zcsystemwindow.h"
#include "zterr.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

namespace {

using tqNative::Handle;

Handle WindowOf(const ZSPluginView* view)
{
    return tqNative::PointerToHandle(view->m_pNativeWindow);
}

// What the views of the process share: the registered classes and the pointers that may come back
// through window messages. A pointer from a message is used only if it is found in one of these
// sets.
struct ModuleState
{
    std::mutex mutex;
    bool registered = false;
    ZTNativeDLLRefType* module = nullptr;
    std::string nativeClass;
    std::string viewClass;
    std::uint32_t endEditMessage = 0;
    // Views from CreatePluginView until DisposePluginView; LiveView answers from this set.
    std::set<ZCPluginViewWin*> views;
    std::set<void*> callbacks;                  // functions this library was asked to call by message
    std::set<Utils::ZCStMemObj*> touchVectors;  // touch vectors posted and not yet taken
};

// Allocated once and never deleted, so a message handled late in process shutdown still finds the
// mutex and the sets.
ModuleState& State()
{
    static ModuleState* state = new ModuleState;
    return *state;
}

using RegisterTouchWindowFn = bool (*)(Handle, std::uint32_t);
using UnregisterTouchWindowFn = bool (*)(Handle);
using GetTouchInputInfoFn = bool (*)(Handle, std::uint32_t, tqNative::TouchInput*, int);
using CloseTouchInputHandleFn = bool (*)(Handle);

// Looked up by name once per process.
template <typename Fn>
Fn LookUp(const char* name)
{
    // The result may be null where the system lacks the function, so each user of the touch
    // functions tests it before calling.
    return reinterpret_cast<Fn>(tqNative::GetUserLibraryProc(name));
}
RegisterTouchWindowFn RegisterTouch()
{
    static RegisterTouchWindowFn fn = LookUp<RegisterTouchWindowFn>("RegisterTouchWindow");
    return fn;
}
UnregisterTouchWindowFn UnregisterTouch()
{
    static UnregisterTouchWindowFn fn = LookUp<UnregisterTouchWindowFn>("UnregisterTouchWindow");
    return fn;
}
GetTouchInputInfoFn GetTouchInputs()
{
    static GetTouchInputInfoFn fn = LookUp<GetTouchInputInfoFn>("GetTouchInputInfo");
    return fn;
}
CloseTouchInputHandleFn CloseTouchInputs()
{
    static CloseTouchInputHandleFn fn = LookUp<CloseTouchInputHandleFn>("CloseTouchInputHandle");
    return fn;
}

// Wraps a native message and hands it to the view's dispatcher. False means nobody handled it,
// which includes a missing view or dispatcher, and most callers then fall back on DefWindowProc.
bool Offer(ZCPluginViewWin* view, Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (!view || !view->m_pDispatcher)
        return false;
    ZCEventMessage event;
    tqNative::Message& m = event.Native();
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return view->m_pDispatcher->HandleEvent(event);
}

// The window's parent, or its owner when it has none; ePVMNoView when it has neither.
int ParentOrOwnerOf(Handle window, void*& parent)
{
    Handle p = tqNative::GetParentWindow(window);
    if (p == tqNative::kNoHandle)
        p = tqNative::GetOwnerWindow(window);
    // parent is left as it was when neither a parent nor an owner exists.
    if (p == tqNative::kNoHandle)
        return ePVMNoView;
    parent = tqNative::HandleToPointer<void>(p);
    return 0;
}

// Maps a point between screen and view coordinates with map, one of the native conversions.
int MapViewPoint(ZSPluginView* handle, const ZCPoint2D<short>& from, ZCPoint2D<short>& to,
                 bool (*map)(Handle, tqNative::Point&))
{
    return RunGuarded([&]() -> int {
        if (!handle)
            return ePVMNoViewOrWindow;
        // The point is widened for the native call and cut back to short afterwards. to is written
        // only on success, and since from is copied first, both may be the same object.
        tqNative::Point p{from.x, from.y};
        if (!map(WindowOf(handle), p))
            return ConvertErrorWIN(tqNative::LastError());
        to = ZCPoint2D<short>(static_cast<short>(p.x), static_cast<short>(p.y));
        return 0;
    });
}

bool OnCreatingThread(ZCPluginViewWin* view)
{
    return view->m_CreatingThread == tqThread::GetCurrentThreadRef();
}

// Hands ownership of a posted vector to the caller. Lookup and removal happen under one lock, so a
// vector can be taken once; an unknown or already taken pointer gives null.
Utils::ZCStMemObj* TakeTouchVector(std::intptr_t pointer)
{
    auto& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto* vector = reinterpret_cast<Utils::ZCStMemObj*>(pointer);
    return state.touchVectors.erase(vector) ? vector : nullptr;
}

// Takes ownership of the vector and passes it through the window's message queue to the
// eMsgViewTouches case, which frees it.
void PostTouchVector(Handle window, Utils::ZCStMemObj* vector)
{
    {
        auto& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        // Recorded before posting, because the message could otherwise be handled before the
        // vector is known and then be ignored.
        state.touchVectors.insert(vector);
    }
    // If the post fails no message will ever take the vector, so it is taken back and deleted
    // here.
    if (!tqNative::PostMessage(window, eMsgViewTouches, 0, reinterpret_cast<std::intptr_t>(vector)))
        delete TakeTouchVector(reinterpret_cast<std::intptr_t>(vector));
}

// Turns one native touch message into a vector of ZCTouchEvent, starts or stops the long-press
// timer along the way, and posts the vector so the dispatcher sees it in a later message.
void HandleTouchInput(ZCPluginViewWin* view, Handle window, std::uintptr_t wParam, std::intptr_t lParam)
{
    // The low word of wParam is the number of touch points in the message.
    const std::uint32_t count = tqNative::LowWord(wParam);
    const Handle input = static_cast<Handle>(lParam);
    // Owned here until the release at the end, so an exception on the way frees it.
    std::unique_ptr<Utils::ZCStMemObj> vectorObject(new Utils::ZCStMemObj());
    Utils::ZCStMemObjVec<ZCTouchEvent> touches(*vectorObject);
    touches.reserve(count);
    std::vector<tqNative::TouchInput> inputs(count);
    GetTouchInputInfoFn get = GetTouchInputs();
    // If the function is missing or fails, the vector stays empty and is still posted.
    if (get && count > 0 && get(input, count, inputs.data(), static_cast<int>(sizeof(tqNative::TouchInput))))
    {
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const tqNative::TouchInput& in = inputs[i];
            ZCTouchEvent touch;
            touch.m_ID = static_cast<std::int32_t>(in.id);
            touch.m_SourceDevice = static_cast<std::uint64_t>(in.source);
            std::int32_t flags = 0;
            if (in.flags & tqNative::kTouchDown)
                flags |= ZCTouchEvent::eDown;
            if (in.flags & tqNative::kTouchUp)
                flags |= ZCTouchEvent::eUp;
            if (in.flags & tqNative::kTouchMove)
                flags |= ZCTouchEvent::eMoved;
            if (in.flags & tqNative::kTouchInRange)
                flags |= ZCTouchEvent::eInRange;
            if (in.flags & tqNative::kTouchPrimary)
                flags |= ZCTouchEvent::ePrimary;
            touch.m_Flags = flags;
            // Native touch positions are in hundredths of a pixel on the screen: 12345 becomes
            // pixel 123. The conversion to client coordinates works in whole pixels, so the
            // division comes first.
            tqNative::Point point{in.x / 100, in.y / 100};
            tqNative::WindowScreenToClient(window, point);
            touch.m_X = static_cast<std::int16_t>(point.x);
            touch.m_Y = static_cast<std::int16_t>(point.y);
            touches.push_back(touch);

            if (in.flags & tqNative::kTouchDown)
            {
                // Keeps the raw hundredths, not the client position, because the movement test
                // below compares raw values. With several presses in one message the last one is
                // the one remembered.
                view->m_TouchDown = ZSTouchDownRecord{tqNative::HandleToPointer<void>(window), in.x, in.y,
                                                      static_cast<std::int32_t>(in.id)};
                if (i == 0)
                {
                    // One long-press timer per process: a new press restarts it.
                    Utils::StopTimer(ZCPluginViewWin::staticTouchTimer);
                    // The view travels as a plain number for half a second and may be disposed
                    // meanwhile, so TouchTimerCallback checks it with LiveView before use.
                    Utils::StartTimer(0.5, &ZCPluginViewWin::TouchTimerCallback, reinterpret_cast<long long>(view),
                                      ZCPluginViewWin::staticTouchTimer);
                }
            }
            else if (in.flags & tqNative::kTouchUp)
            {
                // Lifting a finger within the half second ends the wait, so no long press is
                // reported.
                Utils::StopTimer(ZCPluginViewWin::staticTouchTimer);
            }
            else if (in.flags & tqNative::kTouchMove)
            {
                // Movement of more than 300 hundredths, that is 3 pixels, on either axis cancels
                // the long press. From x 10000 to 10250 the timer goes on; at 10301 it is stopped.
                const std::int32_t dx = std::abs(in.x - view->m_TouchDown.m_X);
                const std::int32_t dy = std::abs(in.y - view->m_TouchDown.m_Y);
                if (std::max(dx, dy) > 300)
                    Utils::StopTimer(ZCPluginViewWin::staticTouchTimer);
            }
        }
    }
    // Closed whether or not the inputs could be read. Touch messages are not passed to
    // DefWindowProc, which would otherwise close the handle.
    if (CloseTouchInputHandleFn close = CloseTouchInputs())
        close(input);
    PostTouchVector(window, vectorObject.release());
}

// Decides for each message whether it goes to the dispatcher, to the default procedure, or to both
// in turn. Messages posted by this library carry pointers, which are checked against the shared
// sets before use.
std::intptr_t ViewProcedure(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    using namespace tqNative;
    // Arrives while CreateWindowEx is still running. The view passed there comes in through the
    // create info, and window and view are tied to each other here, so later messages can find the
    // view.
    if (message == kMsgCreate)
    {
        const CreateInfo* info = reinterpret_cast<const CreateInfo*>(lParam);
        ZCPluginViewWin* view = info ? static_cast<ZCPluginViewWin*>(info->param) : nullptr;
        SetWindowUserData(window, reinterpret_cast<std::intptr_t>(view));
        if (view)
            view->m_pNativeWindow = HandleToPointer<void>(window);
        if (RegisterTouchWindowFn reg = RegisterTouch())
            reg(window, 2);  // palm input wanted
        return DefWindowProc(window, message, wParam, lParam);
    }
    // The stored pointer is looked up among the live views, so a window that has lost its view, or
    // has none yet, yields null and the cases below fall back on their defaults.
    ZCPluginViewWin* view = LiveView(reinterpret_cast<ZSPluginView*>(GetWindowUserData(window)));
    switch (message)
    {
    // These messages go straight to the default procedure and are not offered to the dispatcher.
    case kMsgSize:
    case kMsgSizing:
    case kMsgCtlColorEdit:
        return DefWindowProc(window, message, wParam, lParam);
    case kMsgKillFocus:
        return Offer(view, window, message, wParam, lParam) ? 0 : DefWindowProc(window, message, wParam, lParam);
    case kMsgClose:
    {
        const bool handled = Offer(view, window, message, wParam, lParam);
        if (UnregisterTouchWindowFn unreg = UnregisterTouch())
            unreg(window);
        // An unhandled close ends the thread's message loop. DefWindowProc is not called, so the
        // default closing of the window does not happen either way.
        if (!handled)
            PostQuitMessage(0);
        return 0;
    }
    case kMsgDrawItem:
    case kMsgMeasureItem:
        HandleMenuItemMessage(window, message, wParam, lParam);
        return DefWindowProc(window, message, wParam, lParam);
    case kMsgKeyDown:
    case kMsgLButtonDown:
    case kMsgLButtonDblClk:
        if (Offer(view, window, message, wParam, lParam))
            return 0;
        if (message == kMsgKeyDown)
        {
            // An unhandled key is also sent to the root window, which gives the host a chance at
            // its shortcuts. A window that is its own root is skipped, or it would send the key to
            // itself without end.
            const Handle root = GetRootWindow(window);
            if (root != kNoHandle && root != window)
                SendMessage(root, message, wParam, lParam);
        }
        return DefWindowProc(window, message, wParam, lParam);
    // The test below compares only the bits in the mask, so extra info such as 0xFF51578A matches
    // too and the message is kept from the dispatcher.
    case kMsgMouseMove:
    case kMsgMouseHover:
        // Mouse messages the system made from touch or pen input: the touch handling has them.
        if ((GetMessageExtraInfo() & 0xFF515700u) == 0xFF515700u)
            return DefWindowProc(window, message, wParam, lParam);
        return Offer(view, window, message, wParam, lParam) ? 0 : DefWindowProc(window, message, wParam, lParam);
    case kMsgTouch:
        if (view)
            HandleTouchInput(view, window, wParam, lParam);
        return 0;
    case eMsgCallMyCallback:
    {
        // Only a function this library was asked to call, in a message of this process.
        void* function = reinterpret_cast<void*>(wParam);
        // The answer is copied out under the lock and the function is called after it, so the
        // function may itself use calls that take this mutex.
        bool known = false;
        {
            auto& state = State();
            std::lock_guard<std::mutex> lock(state.mutex);
            known = state.callbacks.count(function) > 0;
        }
        if (known && LastMessageFromThisProcess())
            reinterpret_cast<void (*)(void*)>(function)(reinterpret_cast<void*>(lParam));
        else
            ZLOG(6, "a call-my-callback message with an unknown function was ignored");
        return DefWindowProc(window, message, wParam, lParam);
    }
    case eMsgViewTouches:
    {
        if (!LastMessageFromThisProcess())
            return 0;
        // Owned from here on, so the vector is freed even when the view is gone or the dispatcher
        // throws. HandleTouch gets a plain pointer, and the vector is deleted when this case
        // returns.
        std::unique_ptr<Utils::ZCStMemObj> touches(TakeTouchVector(lParam));
        if (view && view->m_pDispatcher && touches)
            view->m_pDispatcher->HandleTouch(touches.get());
        return 0;
    }
    case eMsgViewLongPress:
    {
        if (view && view->m_pDispatcher)
        {
            // Builds a vector with one event on the stack. lParam carries the touch id that
            // TouchTimerCallback posted; no position is filled in here.
            Utils::ZCStMemObj object;
            Utils::ZCStMemObjVec<ZCTouchEvent> touches(object);
            ZCTouchEvent touch;
            touch.m_Flags = ZCTouchEvent::eLongPress;
            touch.m_ID = static_cast<std::int32_t>(lParam);
            touches.push_back(touch);
            view->m_pDispatcher->HandleTouch(&object);
        }
        return 0;
    }
    default:
        // Everything else is offered first, including paint messages from RenderNow and the
        // size-changed message this library posts.
        return Offer(view, window, message, wParam, lParam) ? 0 : DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

// Zero means no timer is running; StopTimer accepts that, so callers need not check. Views share
// this one identifier, so a press in one view ends the wait begun in another.
long long ZCPluginViewWin::staticTouchTimer = 0;

// Starts without a window; the create message fills in m_pNativeWindow.
ZCPluginViewWin::ZCPluginViewWin()
    : ZSPluginView(nullptr),
      m_pDispatcher(nullptr),
      m_pDropTarget(nullptr),
      m_TextHeight(0)
{}

// Frees the dispatcher it owns but not the window, which DisposePluginView destroys before
// deleting the view.
ZCPluginViewWin::~ZCPluginViewWin()
{
    delete m_pDispatcher;
}

// The entry point registered with the window class. Exceptions stop here because they must not
// travel through the system code that called it; the message then counts as answered with 0.
std::intptr_t ZCPluginViewWin::PluginViewEventHandler(std::uintptr_t window, std::uint32_t message,
                                                      std::uintptr_t wParam, std::intptr_t lParam)
{
    try
    {
        return ViewProcedure(static_cast<Handle>(window), message, wParam, lParam);
    }
    catch (...)
    {
        ZLOG(6, "view window procedure failed with an exception for message " << message);
        return 0;
    }
}

// Runs when a press has lasted half a second. It posts the long press to the window instead of
// calling the dispatcher, so it is handled by the window procedure like other touches.
void ZCPluginViewWin::TouchTimerCallback(long long value)
{
    // Timers repeat, so this stop is what limits a press to one long-press report.
    Utils::StopTimer(staticTouchTimer);
    ZCPluginViewWin* view = LiveView(reinterpret_cast<ZSPluginView*>(value));
    if (!view || !view->m_TouchDown.m_pWindow)
        return;
    tqNative::PostMessage(tqNative::PointerToHandle(view->m_TouchDown.m_pWindow), eMsgViewLongPress, 0,
                          view->m_TouchDown.m_ID);
}

// Only compares the address and reads nothing through it, so a pointer to a deleted view can be
// asked about. The lock ends on return, so the answer holds only until the view is disposed.
ZCPluginViewWin* LiveView(ZSPluginView* view)
{
    auto& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    auto* candidate = static_cast<ZCPluginViewWin*>(view);
    return state.views.count(candidate) ? candidate : nullptr;
}

// ---- module registration

int Init(ZTNativeDLLRefType* module, unsigned long long)
{
    try
    {
        {
            // Calling again with the same module succeeds without registering anything twice.
            auto& state = State();
            std::lock_guard<std::mutex> lock(state.mutex);
            if (state.registered && state.module == module)
                return 0;
        }
        // Another module takes over: the old classes are dropped first, since only one pair of
        // names is kept. The lock above has ended by now, because Dispose takes the same mutex.
        if (State().registered)
            Dispose();
        FM::ZCStPath path;
        Utils::GetPathToOpenDLL(module, path);
        // The module's file name starts both class names, so modules with different names do not
        // collide: host.dll gives "host.dll Tarno Native Window Class".
        const std::string leaf = path.GetLeaf().c_str();
        const std::string nativeClass = leaf + " Tarno Native Window Class";
        const std::string viewClass = leaf + " Tarno OpenGL Window Class";
        int result = 0;
        tqNative::WindowClass native{nativeClass,
                                     tqNative::kClassOwnDC | tqNative::kClassDoubleClicks,
                                     reinterpret_cast<tqNative::WndProcFn>(&ZCSystemWindow::SystemWindowEventHandler),
                                     0,
                                     tqNative::MakeColour(240, 240, 240),
                                     true};
        tqNative::WindowClass views{viewClass,
                                    tqNative::kClassDoubleClicks,
                                    reinterpret_cast<tqNative::WndProcFn>(&ZCPluginViewWin::PluginViewEventHandler),
                                    0,
                                    0,
                                    false};
        const bool nativeOk = tqNative::RegisterWindowClass(native);
        // The second class is tried only if the first was registered.
        const bool viewOk = nativeOk && tqNative::RegisterWindowClass(views);
        if (!nativeOk || !viewOk)
        {
            // Takes the first class back when the second fails, so either both exist or neither
            // does.
            if (nativeOk)
                tqNative::UnregisterWindowClass(nativeClass);
            result = ePVMNativeCallFailed;
        }
        auto& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        // Done once per process and even when the classes failed. Dispose does not reset it, so
        // the number stays the same when Init runs again.
        if (state.endEditMessage == 0)
            state.endEditMessage = tqNative::RegisterWindowMessage("com.tarno.endeditsession");
        if (result == 0)
        {
            state.registered = true;
            state.module = module;
            state.nativeClass = nativeClass;
            state.viewClass = viewClass;
        }
        return result;
    }
    catch (...)
    {
        return ePVMNativeCallFailed;
    }
}

// Undoes Init. The names are taken and the state cleared under the lock, and the classes are
// unregistered after it. A second call finds empty names and has no class to unregister.
int Dispose()
{
    try
    {
        std::string nativeClass, viewClass;
        {
            auto& state = State();
            std::lock_guard<std::mutex> lock(state.mutex);
            nativeClass = state.nativeClass;
            viewClass = state.viewClass;
            state.registered = false;
            state.module = nullptr;
            state.nativeClass.clear();
            state.viewClass.clear();
        }
        int result = 0;
        // A refusal that leaves no system error is not counted as a failure. The view class below
        // is tried whatever happens here.
        if (!nativeClass.empty() && !tqNative::UnregisterWindowClass(nativeClass) && tqNative::LastError() != 0)
            result = ePVMNativeCallFailed;
        if (!viewClass.empty() && !tqNative::UnregisterWindowClass(viewClass) && tqNative::LastError() != 0)
            result = ePVMNativeCallFailed;
        ReleaseMessageBoxFont();
        return result;
    }
    catch (...)
    {
        return ePVMNativeCallFailed;
    }
}

std::uint32_t GetEndEditSessionMessage()
{
    auto& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.endEditMessage;
}

// Points into the shared state, so the text is good only until Init or Dispose changes the name.
// It is empty before a successful Init.
const char* GetNativeWindowClassName()
{
    return State().nativeClass.c_str();
}

// The pointer has the same limited life as the one from GetNativeWindowClassName. CreatePluginView
// makes its windows from this class.
const char* GetViewWindowClassName()
{
    return State().viewClass.c_str();
}

// ---- views

int CreatePluginView(const ZCPluginViewCreateOptions& options, ZSPluginView*& out)
{
    // The view enters the live set, then gets its window, pixel format, text height and position,
    // and is shown last. Each failure is thrown to the handlers below, and out is written only
    // when everything has succeeded.
    return RunGuarded([&]() -> int {
        std::unique_ptr<ZCPluginViewWin> view;
        Handle window = tqNative::kNoHandle;
        // A failed creation leaves neither its window nor its entry among the live views.
        const auto undo = [&] {
            // The window goes first, while the view is still allocated and listed, so messages
            // sent during its destruction find a valid view. The unique_ptr frees the view after
            // this.
            if (window != tqNative::kNoHandle)
                tqNative::DestroyWindow(window);
            if (view)
            {
                auto& state = State();
                std::lock_guard<std::mutex> lock(state.mutex);
                state.views.erase(view.get());
            }
        };
        try
        {
            view.reset(new ZCPluginViewWin());
            // The view owns the dispatcher from here on, so deleting the view on failure also
            // frees it.
            view->m_pDispatcher = new ZCDispatcherWIN();
            view->m_pDispatcher->InstallEventHandler(view.get(), options.m_pCallbackContext, options.m_pEventCallback);
            {
                // Must come before CreateWindowEx. The window gets messages while it is being
                // created, and the window procedure ignores a view that is not in this set.
                auto& state = State();
                std::lock_guard<std::mutex> lock(state.mutex);
                state.views.insert(view.get());
            }
            const Handle parent = tqNative::PointerToHandle(options.m_pParentWindow);
            // With a parent the view is a visible child from the start. Without one it is a window
            // that stays hidden until ShowWindow below.
            const std::uint32_t style = parent != tqNative::kNoHandle
                                            ? tqNative::kStyleChild | tqNative::kStyleVisible |
                                                  tqNative::kStyleClipSiblings | tqNative::kStyleClipChildren
                                            : tqNative::kStyleClipChildren;
            // The last argument hands the view to the create message, which stores the window in
            // the view before this call returns.
            window = tqNative::CreateWindowEx(0, State().viewClass, "", style, options.m_X, options.m_Y,
                                              options.m_Width, options.m_Height, parent, 0, view.get());
            // Error codes are thrown as int so that each failure passes through undo and still
            // returns its own code.
            if (window == tqNative::kNoHandle)
                throw static_cast<int>(ePVMWindowNotCreated);
            const Handle dc = tqNative::GetDC(window);
            if (dc == tqNative::kNoHandle)
                throw static_cast<int>(ePVMNativeCallFailed);
            // A format of 0 or less means none was asked for, and the window keeps what it has.
            if (options.m_PixelFormat > 0 && !tqNative::SetPixelFormat(dc, options.m_PixelFormat))
            {
                tqNative::ReleaseDC(window, dc);
                throw static_cast<int>(ePVMPixelFormat);
            }
            std::int32_t height = 0;
            const bool metrics = tqNative::DcTextHeight(dc, height);
            // Released before the two checks that follow, so neither throw leaves the device
            // context behind.
            tqNative::ReleaseDC(window, dc);
            if (!metrics)
                throw static_cast<int>(ePVMNativeCallFailed);
            if (height <= 0)
                throw static_cast<int>(eGenericErr);
            view->m_TextHeight = static_cast<std::int16_t>(height);
            if (options.m_Flags &
                (ZCPluginViewCreateOptions::eCenterHorizontally | ZCPluginViewCreateOptions::eCenterVertically))
            {
                // Works at this point because the create message has already set the view's
                // window. An axis that is not centred keeps the position from the options.
                const int result =
                    RepositionView(view.get(), ZCPoint2D<short>(options.m_X, options.m_Y),
                                   (options.m_Flags & ZCPluginViewCreateOptions::eCenterHorizontally) != 0,
                                   (options.m_Flags & ZCPluginViewCreateOptions::eCenterVertically) != 0, true);
                // For example, asking for centring without a parent gives ePVMNoParentToCentre,
                // and the whole creation is undone.
                if (result != 0)
                    throw result;
            }
            tqNative::ShowWindow(window, (options.m_Flags & ZCPluginViewCreateOptions::eCreateHidden)
                                             ? tqNative::kShowHide
                                             : tqNative::kShowNormal);
            // ShowPluginView, HidePluginView, InvalidateRect and RenderNow compare their caller
            // with this thread.
            view->m_CreatingThread = tqThread::GetCurrentThreadRef();
            // Ownership passes to the caller, who gives it back through DisposePluginView.
            out = view.release();
            return 0;
        }
        catch (int error)
        {
            undo();
            return error;
        }
        catch (...)
        {
            undo();
            return eGenericErr;
        }
    });
}

// Takes a view apart in a fixed order: drop target, subclassed children, live set, window, memory.
// A null or already disposed handle is not in the live set and returns 0.
int DisposePluginView(ZSPluginView* handle)
{
    return RunGuarded([&]() -> int {
        ZCPluginViewWin* view = LiveView(handle);
        if (!view)
            return 0;
        // A view that is still a drop target stops being one first, so no drop reaches a dead view.
        if (view->m_pDropTarget)
            UnregisterOsForDragAndDrop(view);
        const Handle window = WindowOf(view);
        for (Handle child : tqNative::GetChildWindows(window))
        {
            // The property holds the child's original window procedure. Putting it back before the
            // window is destroyed keeps the child's last messages away from the replacement
            // procedure.
            const std::uintptr_t original = tqNative::GetProp(child, "EditBoxSubClassing");
            if (original)
            {
                tqNative::SetWindowProcedure(child, reinterpret_cast<tqNative::WndProcFn>(original));
                tqNative::RemoveProp(child, "EditBoxSubClassing");
            }
        }
        {
            // Out of the live set before DestroyWindow, so the messages sent during destruction
            // find no view and do not reach the dispatcher.
            auto& state = State();
            std::lock_guard<std::mutex> lock(state.mutex);
            state.views.erase(view);
        }
        tqNative::DestroyWindow(window);
        // Comes after DestroyWindow, because the window handle was taken from the view and the
        // window still stored its address.
        delete view;
        return 0;
    });
}

// Needs a live view and its creating thread, and reports each failure with its own code.
int ShowPluginView(ZSPluginView* handle)
{
    return RunGuarded([&]() -> int {
        ZCPluginViewWin* view = LiveView(handle);
        if (!view)
            return ePVMNoViewOrWindow;
        if (!OnCreatingThread(view))
            return ePVMWrongThread;
        // Cleared first so that a false result counts as an error only if this call set one, not
        // because of an error left over from earlier.
        tqNative::SetLastError(tqNative::kErrNone);
        if (!tqNative::ShowWindowAsync(WindowOf(view), tqNative::kShowNormal) &&
            tqNative::LastError() != tqNative::kErrNone)
            return eGenericErr;
        return 0;
    });
}

// More lenient than ShowPluginView: a dead view or the wrong thread changes nothing and still
// returns 0.
int HidePluginView(ZSPluginView* handle)
{
    return RunGuarded([&]() -> int {
        ZCPluginViewWin* view = LiveView(handle);
        if (!view || !OnCreatingThread(view))
            return 0;
        tqNative::ShowWindowAsync(WindowOf(view), tqNative::kShowHide);
        return 0;
    });
}

int InvalidateRect(ZSPluginView* handle, const ZURect<int>& rect)
{
    return RunGuarded([&]() -> int {
        ZCPluginViewWin* view = LiveView(handle);
        if (!view)
            return ePVMNoViewOrWindow;
        if (!OnCreatingThread(view))
            return ePVMWrongThread;
        // The native rectangle is built as left, top, right, bottom, while ZURect::Set takes top
        // first; keep the order in mind when copying between them.
        const tqNative::Rect area{rect.left, rect.top, rect.right, rect.bottom};
        // Passing false leaves the background unerased before the repaint.
        return tqNative::InvalidateRect(WindowOf(view), &area, false) ? 0 : ePVMNativeCallFailed;
    });
}

// Paints at once by sending the paint message to the window procedure, which offers it to the
// dispatcher, instead of waiting for the message loop.
int RenderNow(ZSPluginView* handle)
{
    return RunGuarded([&]() -> int {
        ZCPluginViewWin* view = LiveView(handle);
        if (!view)
            return ePVMNoViewOrWindow;
        if (!OnCreatingThread(view))
            return ePVMWrongThread;
        std::intptr_t result = 0;
        // Waits at most 1000 milliseconds. Only delivery decides the return value; what the
        // handler answered in result is not looked at.
        return tqNative::SendMessageTimeout(WindowOf(view), tqNative::kMsgPaint, 0, 0, 1000, &result)
                   ? 0
                   : ePVMNativeCallFailed;
    });
}

// Moves the view without changing its size, order or activation. A centred axis replaces the given
// coordinate, the other keeps it.
int RepositionView(ZSPluginView* handle, const ZCPoint2D<short>& position, bool centreX, bool centreY, bool)
{
    return RunGuarded([&]() -> int {
        if (!handle)
            return ePVMNoViewOrWindow;
        const Handle window = WindowOf(handle);
        std::int32_t x = position.x;
        std::int32_t y = position.y;
        if (centreX || centreY)
        {
            // Centring needs a true parent; an owner is not accepted here, unlike in
            // GetNativeParentView.
            Handle parent = tqNative::GetParentWindow(window);
            if (parent == tqNative::kNoHandle)
                return ePVMNoParentToCentre;
            tqNative::Rect parentRect, viewRect;
            if (!tqNative::GetWindowRect(parent, parentRect) || !tqNative::GetWindowRect(window, viewRect))
                return ConvertErrorWIN(tqNative::LastError());
            // Only the sizes are used, so the result is relative to the parent: 800 and 300 wide
            // give x 250. A view wider than its parent gets a negative x: 200 and 300 give -50.
            if (centreX)
                x = ((parentRect.right - parentRect.left) - (viewRect.right - viewRect.left)) / 2;
            if (centreY)
                y = ((parentRect.bottom - parentRect.top) - (viewRect.bottom - viewRect.top)) / 2;
        }
        // The flags make the system ignore the zero sizes and the Top order passed here.
        if (!tqNative::SetWindowPos(window, tqNative::ZOrder::Top, x, y, 0, 0,
                                    tqNative::kPosNoSize | tqNative::kPosNoZOrder | tqNative::kPosNoActivate))
            return ConvertErrorWIN(tqNative::LastError());
        return 0;
    });
}

// Changes the window's normal rectangle and keeps its top left corner: left 10 and width 640 give
// right 650. For a minimised or maximised window this is the size it returns to.
int ResizeView(ZSPluginView* handle, unsigned short width, unsigned short height, bool)
{
    return RunGuarded([&]() -> int {
        if (!handle || !tqNative::IsWindow(WindowOf(handle)))
            return ePVMNoViewOrWindow;
        const Handle window = WindowOf(handle);
        tqNative::WindowPlacement placement;
        if (!tqNative::GetWindowPlacement(window, placement))
            return ePVMStateRefused;
        placement.normal.right = placement.normal.left + width;
        placement.normal.bottom = placement.normal.top + height;
        return tqNative::SetWindowPlacement(window, placement) ? 0 : ePVMStateRefused;
    });
}

// Gives the client area, so borders are not included. A null handle gives a default rectangle and
// succeeds; if the native call fails, bounds is left alone.
int GetViewBounds(ZSPluginView* handle, ZURect<int>& bounds)
{
    return RunGuarded([&]() -> int {
        if (!handle)
        {
            bounds = ZURect<int>();
            return 0;
        }
        tqNative::Rect client;
        if (!tqNative::GetClientRect(WindowOf(handle), client))
            return ePVMStateRefused;
        bounds.Set(client.top, client.left, client.bottom, client.right);
        return 0;
    });
}

int GetNativeView(ZSPluginView* handle, void*& window)
{
    return RunGuarded([&]() -> int {
        if (!handle)
            return ePVMNoView;
        window = handle->m_pNativeWindow;
        return 0;
    });
}

// Accepts an owner where there is no parent, so a top-level view with an owner also gets an
// answer.
int GetNativeParentView(ZSPluginView* handle, void*& parent)
{
    return RunGuarded([&]() -> int {
        if (!handle)
            return ePVMNoView;
        return ParentOrOwnerOf(WindowOf(handle), parent);
    });
}

// Despite the parameter's type, the pointer is itself taken as the native window handle, and no
// member of it is read. Passing a real view object would look up the wrong window.
int GetParentViewFromNativeView(ZSPluginView* nativeWindow, void*& parent)
{
    return RunGuarded([&]() -> int {
        if (!nativeWindow)
            return ePVMNoView;
        return ParentOrOwnerOf(tqNative::PointerToHandle(nativeWindow), parent);
    });
}

int PVMGlobalToLocal(ZSPluginView* handle, const ZCPoint2D<short>& global, ZCPoint2D<short>& local)
{
    return MapViewPoint(handle, global, local, tqNative::WindowScreenToClient);
}

int PVMLocalToGlobal(ZSPluginView* handle, const ZCPoint2D<short>& local, ZCPoint2D<short>& global)
{
    return MapViewPoint(handle, local, global, tqNative::WindowClientToScreen);
}

// While captured, mouse messages go to this view even when the pointer is outside it, until
// PVMReleaseCapture.
int PVMSetCapture(ZSPluginView* handle)
{
    return RunGuarded([&]() -> int {
        if (!handle)
            return ePVMNoViewForCapture;
        tqNative::SetCapture(WindowOf(handle));
        return 0;
    });
}

int PVMReleaseCapture()
{
    return RunGuarded([&]() -> int { return tqNative::ReleaseCapture() ? 0 : ConvertErrorWIN(tqNative::LastError()); });
}

int EnableWindowEvents(bool enable, ZSPluginView* handle)
{
    return RunGuarded([&]() -> int {
        if (!handle)
            return ePVMStateRefused;
        const Handle window = WindowOf(handle);
        // The native call reports the earlier state and not success, so the result is judged by
        // asking the window afterwards.
        tqNative::EnableWindow(window, enable);
        return tqNative::IsWindow(window) && tqNative::IsWindowEnabled(window) == enable ? 0 : ePVMStateRefused;
    });
}

int IsViewInFullScreenWindow(ZSPluginView* handle, bool& fullScreen)
{
    return RunGuarded([&]() -> int {
        // Set first, so each early return below leaves a definite false with a result of 0.
        fullScreen = false;
        if (!handle)
            return 0;
        const Handle root = tqNative::GetRootWindow(WindowOf(handle));
        tqNative::Rect rect;
        if (root == tqNative::kNoHandle || !tqNative::GetWindowRect(root, rect))
            return 0;
        // The monitor is chosen by the centre of the root window, so a window that overlaps two
        // screens is compared with the one holding its middle.
        const int monitor =
            tqNative::MonitorFromPoint(tqNative::Point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        // No monitor lies under the centre, for example when the window is off screen; the
        // negative value must not be used as an index.
        if (monitor < 0)
            return 0;
        const tqNative::Rect bounds = tqNative::Monitors()[static_cast<std::size_t>(monitor)].bounds;
        // Compares sizes and not positions. On a 1920 x 1080 monitor a root window of 1936 x 1096
        // counts as full screen, and one of 1920 x 1040 does not.
        fullScreen = (rect.right - rect.left) >= (bounds.right - bounds.left) &&
                     (rect.bottom - rect.top) >= (bounds.bottom - bounds.top);
        return 0;
    });
}

// Returns ePVMNotProvided and leaves the bool as it was, so callers must not read it.
int IsViewHiddenOrHasHiddenAncestor(ZSPluginView*, bool&)
{
    return RunGuarded([&]() -> int { return ePVMNotProvided; });
}

// A handle that is not a live view gives a default thread reference instead of an error.
tqThread::ZCThreadRef GetThreadWhereViewWasCreated(ZSPluginView* handle)
{
    ZCPluginViewWin* view = LiveView(handle);
    return view ? view->m_CreatingThread : tqThread::ZCThreadRef();
}

// 96 dots per inch is scale 1, so 144 gives 1.5. A null handle or a dpi of 0 gives 1.
float GetDPIScaleFactor(ZSPluginView* handle)
{
    if (!handle)
        return 1.0f;
    const std::uint32_t dpi = tqNative::GetDpiForWindow(WindowOf(handle));
    return dpi ? static_cast<float>(dpi) / 96.0f : 1.0f;
}

// Constant here; the scale of a view's window comes from GetDPIScaleFactor.
float GetRetinaScaleFactor(ZSPluginView*)
{
    return 1.0f;
}

int GetRuntimeEnviron()
{
    return RunGuarded([&]() -> int { return 5; });
}

namespace {
// Returns 0 for a modifier it does not know, and both callers treat 0 as no key.
std::uint32_t ModifierKey(ZEModifier modifier)
{
    switch (modifier)
    {
    case eModifierControl:
        return tqNative::kVkControl;
    case eModifierWindows:
        return tqNative::kVkLWin;
    case eModifierShift:
        return tqNative::kVkShift;
    case eModifierAlt:
        return tqNative::kVkMenu;
    default:
        return 0;
    }
}
}  // namespace

bool GetModifierKeyState(ZEModifier modifier)
{
    const std::uint32_t vk = ModifierKey(modifier);
    // GetKeyState sets the top bit while a key is down, which makes the value negative.
    return vk != 0 && tqNative::GetKeyState(vk) < 0;
}

// Injects the opposite of the key's present state: a held key is released and a free one pressed.
// pressed is written only if the injection worked.
int FlipModifierKey(ZEModifier modifier, bool& pressed)
{
    return RunGuarded([&]() -> int {
        const std::uint32_t vk = ModifierKey(modifier);
        if (vk == 0)
            return eGenericErr;
        const bool down = tqNative::GetKeyState(vk) < 0;
        if (!tqNative::InjectKey(vk, !down))
            return eGenericErr;
        // Worked out from the state read earlier, since GetKeyState follows the thread's message
        // handling and may not show the injected key yet.
        pressed = !down;
        return 0;
    });
}

// Posts and returns at once; the window procedure later offers the message to the view's
// dispatcher through its default case.
int SendMessageToMainThreadViewSizeChanged(ZSPluginView* handle)
{
    return RunGuarded([&]() -> int {
        if (!handle)
            return ePVMNoViewOrWindow;
        return tqNative::PostMessage(WindowOf(handle), eMsgViewSizeChanged, 0, 0)
                   ? 0
                   : ConvertErrorWIN(tqNative::LastError());
    });
}

// Has a function called from the thread that owns the window. It returns before the function has
// run, and argument is passed on as a bare pointer, so it must stay valid until then.
int SendMessageToMainThreadCallMyCallback(ZCPluginNativeView* window, void* function, void* argument)
{
    return RunGuarded([&]() -> int {
        if (!window || !function)
            return ePVMNoViewOrWindow;
        {
            auto& state = State();
            std::lock_guard<std::mutex> lock(state.mutex);
            // Must happen before the post, because the window procedure ignores any function it
            // does not find in this set.
            state.callbacks.insert(function);
        }
        // window itself is taken as the native handle; it is not a view to be looked up.
        return tqNative::PostMessage(tqNative::PointerToHandle(window), eMsgCallMyCallback,
                                     reinterpret_cast<std::uintptr_t>(function),
                                     reinterpret_cast<std::intptr_t>(argument))
                   ? 0
                   : ConvertErrorWIN(tqNative::LastError());
    });
}

// Does nothing and reports success, as do StopCVDisplayLink and DetachView below, so callers can
// use the same sequence of calls here.
int StartCVDisplayLink(ZSPluginView*)
{
    return RunGuarded([&]() -> int { return 0; });
}

int StopCVDisplayLink(ZSPluginView*)
{
    return RunGuarded([&]() -> int { return 0; });
}

int DetachView(ZSPluginView*)
{
    return RunGuarded([&]() -> int { return 0; });
}

// Gives null for any view, so callers must be ready for a view without a web view.
void* GetWebView(ZSPluginView*)
{
    return nullptr;
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
