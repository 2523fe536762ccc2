// The event dispatcher: native messages to the library's events, the Alt keyboard hook, and the
// window procedures for owner-record windows and filtered edit boxes.
#include "zcdispatcher.h"

#include "nativecontrols.h"
#include "nativemessage.h"
#include "nativesystem.h"
#include "zcnativecontrol.h"
#include "zlog.h"

#include <atomic>
#include <cstring>
#include <string>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

namespace {

using tqNative::Handle;
using tqNative::Message;

// Window procedures carry the window as a plain integer; this turns it back into the handle type
// the tqNative calls take.
Handle H(std::uintptr_t window)
{
    return static_cast<Handle>(window);
}

// Mouse messages pack x into the low and y into the high 16 bits, both signed, so the narrowing to
// short loses nothing. For example, 0x000A0014 gives x 20 and y 10, and a point left of the client
// area stays negative.
ZCPoint2D<short> PointOf(std::intptr_t lParam)
{
    const tqNative::Point p = tqNative::PointFromParam(lParam);
    return ZCPoint2D<short>(static_cast<short>(p.x), static_cast<short>(p.y));
}

// Shared by the whole process and empty while no hook is set. InstallAltHook fills it and
// AltHookProc empties it, both atomically, so at most one hook is on record.
std::atomic<Handle> g_AltHook{tqNative::kNoHandle};

// Keyboard hook that lives from the first system key press until Alt is released. It swallows the
// Alt presses it sees, lets the release through, then removes itself.
std::intptr_t AltHookProc(int code, std::uintptr_t vk, std::intptr_t flags)
{
    const Handle self = g_AltHook.load();
    // The hook contract requires a negative code to be passed on without being looked at.
    if (code < 0)
        return tqNative::CallNextKeyboardHook(self, code, vk, flags);
    if (vk == tqNative::kVkMenu)
    {
        // Bit 31 of the flags is the transition state: 0 while the key goes down or repeats, 1
        // when it is released.
        const bool released = (flags & (static_cast<std::intptr_t>(1) << 31)) != 0;
        if (!released)
            return 1;  // swallowed
        // The release travels down the hook chain before the unhooking, while this hook is still a
        // member of that chain.
        const std::intptr_t next = tqNative::CallNextKeyboardHook(self, code, vk, flags);
        // The exchange empties the slot and tells who held it. If two releases meet here, the
        // second gets kNoHandle back and does not unhook a second time.
        if (g_AltHook.exchange(tqNative::kNoHandle) == self && self != tqNative::kNoHandle)
            tqNative::UnhookKeyboardHook(self);
        return next;
    }
    return tqNative::CallNextKeyboardHook(self, code, vk, flags);
}

// The modifiers, key code and character of a key-down or key-up message.
void SetKeyFields(ZCEventData& data, const Message& message)
{
    data.UpdateKeyModifiersStateFromSys();
    const std::uint32_t vk = static_cast<std::uint32_t>(message.wParam);
    data.SetKeyCode(KeyCodeFromVirtualKey(vk));
    data.SetKeyChar(tqNative::MapVirtualKeyToChar(vk));
}

// Called for every system key press, so a held Alt comes here repeatedly; the early return keeps
// the first hook.
void InstallAltHook()
{
    if (g_AltHook.load() != tqNative::kNoHandle)
        return;
    const Handle hook = tqNative::SetKeyboardHook(&AltHookProc);
    // The slot may have been filled since the check above. The exchange succeeds only on an empty
    // slot, and the loser removes the hook it has just set, so no unrecorded hook remains.
    Handle expected = tqNative::kNoHandle;
    if (!g_AltHook.compare_exchange_strong(expected, hook))
        tqNative::UnhookKeyboardHook(hook);
}

}  // namespace

// Named keys go through the switch, function and number pad keys through the ranges below.
// Everything else, letters and digits included, gives eKeyNone, and the handler must then go by
// the character that SetKeyFields stores beside the code.
ZEKeyCode KeyCodeFromVirtualKey(std::uint32_t vk)
{
    using namespace tqNative;
    switch (vk)
    {
    case kVkEscape:
        return eKeyEscape;
    case kVkBack:
        return eKeyBackspace;
    case kVkTab:
        return eKeyTab;
    case kVkReturn:
        return eKeyReturn;
    case kVkClear:
        return eKeyClear;
    case kVkUp:
        return eKeyUp;
    case kVkDown:
        return eKeyDown;
    case kVkLeft:
        return eKeyLeft;
    case kVkRight:
        return eKeyRight;
    case kVkHelp:
        return eKeyHelp;
    case kVkHome:
        return eKeyHome;
    case kVkPrior:
        return eKeyPageUp;
    case kVkNext:
        return eKeyPageDown;
    case kVkDelete:
        return eKeyDelete;
    case kVkEnd:
        return eKeyEnd;
    case kVkSpace:
        return eKeySpace;
    default:
        break;
    }
    // Maps by offset, so the codes from eKeyF1 on must stay consecutive and in the order of the
    // virtual keys: kVkF1 + 4 becomes eKeyF1 + 4. The number pad range below depends on the same
    // rule.
    if (vk >= kVkF1 && vk <= kVkF15)
        return static_cast<ZEKeyCode>(eKeyF1 + static_cast<int>(vk - kVkF1));
    if (vk >= kVkNumpad0 && vk <= kVkNumpad9)
        return static_cast<ZEKeyCode>(eKeyNumPad0 + static_cast<int>(vk - kVkNumpad0));
    return eKeyNone;
}

// ---- ZCDispatcherAbs

ZCDispatcherAbs::ZCDispatcherAbs() : m_pContext(nullptr), m_pCallback(nullptr), m_pOwner(nullptr), m_Unused(3) {}

ZCDispatcherAbs::~ZCDispatcherAbs() = default;

// Replaces any earlier handler. The pointers are only stored, so owner and context must outlive
// their use by the callback. A null callback switches events off, and for a window made with an
// owner record the owner is set again on creation.
int ZCDispatcherAbs::InstallEventHandler(void* owner, void* context, ZTEventCallback callback)
{
    m_pOwner = owner;
    m_pContext = context;
    m_pCallback = callback;
    return 0;
}

// The single way out to the callback. The type of eventData depends on the event: usually the
// dispatcher's ZCEventData, but the touch object for eEventTouch and a double for
// eEventDPIChanged. A callback has to check eventType before it casts.
bool ZCDispatcherAbs::Fire(int eventType, void* eventData)
{
    if (!m_pCallback)
        return false;
    try
    {
        return m_pCallback(m_pOwner, eventType, eventData, m_pContext);
    }
    catch (...)
    {
        // An exception must not travel on into the system code that called the window procedure.
        // It counts as not handled, so the default processing still runs.
        ZLOG(6, "event callback failed with an exception for event " << eventType);
        return false;
    }
}

// ---- ZCDispatcherWIN

ZCDispatcherWIN::~ZCDispatcherWIN() = default;

// Routes one native message to its Do method. The result decides what WindowEventHandler does
// next: true ends the message there, false lets it go on to the default handling.
bool ZCDispatcherWIN::HandleEvent(ZCEventMessage& message)
{
    if (!m_pCallback)
        return false;
    // Stored before the routing, so a callback can reach the native message behind its event.
    m_EventData.SetSystemMsg(message);
    const Message& m = message.Native();
    using namespace tqNative;
    switch (m.message)
    {
    case kMsgSize:
        // Claimed without an event, which keeps the message from the default procedure.
        return true;
    case kMsgActivate:
        return DoWindowDeactivate(m);
    case kMsgKillFocus:
        // Any loss of keyboard focus is reported as a click outside, even when it was caused by
        // the keyboard and no click took place.
        return DoMouseClickOutsideWindow();
    case kMsgPaint:
        return DoUpdate(m);
    case kMsgClose:
        return DoWindowClose();
    case kMsgCancelMode:
        return DoCancelMode();
    case kMsgKeyUp:
    case kMsgSysKeyUp:
        return DoKeyUp(m);
    case kMsgSysKeyDown:
        // Has to come before the event: the handler may run for a long time, and Alt repeats
        // should already be caught by then.
        InstallAltHook();
        return DoKeyDown(m);
    case kMsgKeyDown:
        return DoKeyDown(m);
    case kMsgCommand:
        // A high word of 0 means a menu choice, or a button click, which uses the same code.
        // Accelerators and other control notifications have a non-zero high word and stay
        // unhandled.
        return HighWord(m.wParam) == 0 ? DoCommand(m) : false;
    case kMsgInitMenuPopup:
        return DoPreShowMenu(m);
    case kMsgMouseMove:
        return DoMouseMove(m);
    case kMsgLButtonDown:
    case kMsgRButtonDown:
        if (m.window != kNoHandle)
            SetFocus(m.window);
        return DoMouseDown(m);
    case kMsgLButtonUp:
    case kMsgRButtonUp:
        return DoMouseUp(m);
    case kMsgLButtonDblClk:
    case kMsgRButtonDblClk:
        return DoDoubleClick(m);
    case kMsgMouseWheel:
        return DoMouseWheelMoved(m);
    case kMsgSizing:
        return DoPerformResizing(m);
    case kMsgDeviceChange:
        return DoDeviceChange();
    case kMsgDropFiles:
        return DoDropFile(m);
    case kMsgDpiChanged:
        return DoWindowDPIChange(m);
    case eMsgDisposeGUI:
        return DoDisposeGUI();
    case eMsgViewSizeChanged:
        return DoResizeViewPluginRect();
    default:
        return false;
    }
}

// Keeps a second button from starting a gesture while another is held. With the right button down,
// a left press is blocked and DoMouseDown returns without an event.
bool ZCDispatcherWIN::IsNeedToBlockMouseEvent(const Message& message) const
{
    const bool* pressed = m_EventData.GetMouseButtonPressed();
    using namespace tqNative;
    switch (message.message)
    {
    case kMsgLButtonDown:
    case kMsgLButtonUp:
    case kMsgLButtonDblClk:
        return pressed[eMouseButtonRight];
    case kMsgRButtonDown:
    case kMsgRButtonUp:
    case kMsgRButtonDblClk:
        return pressed[eMouseButtonLeft];
    case kMsgMButtonDown:
    case kMsgMButtonUp:
    case kMsgMButtonDblClk:
        return pressed[eMouseButtonLeft] || pressed[eMouseButtonRight];
    default:
        return false;
    }
}

void ZCDispatcherWIN::SetMouseButtonPressed(const Message& message, bool pressed)
{
    // Clearing first means that after a press only the latest button is marked as held.
    m_EventData.ResetMouseButtonState();
    using namespace tqNative;
    switch (message.message)
    {
    case kMsgLButtonDown:
    case kMsgLButtonUp:
    case kMsgLButtonDblClk:
        m_EventData.SetMouseButtonPressed(eMouseButtonLeft, pressed);
        break;
    case kMsgMButtonDown:
    case kMsgMButtonUp:
    case kMsgMButtonDblClk:
        m_EventData.SetMouseButtonPressed(eMouseButtonMiddle, pressed);
        break;
    case kMsgRButtonDown:
    case kMsgRButtonUp:
    case kMsgRButtonDblClk:
        m_EventData.SetMouseButtonPressed(eMouseButtonRight, pressed);
        break;
    default:
        break;
    }
}

// Fills in the press completely before firing, since the callback sees only m_EventData. The block
// test comes first so that a refused press leaves the location and button state of the running
// gesture untouched.
bool ZCDispatcherWIN::DoMouseDown(const Message& message)
{
    if (IsNeedToBlockMouseEvent(message))
        return false;
    m_EventData.UpdateKeyModifiersStateFromSys();
    m_EventData.SetMouseClickCount(eClickSingle);
    const ZCPoint2D<short> location = PointOf(message.lParam);
    m_EventData.SetMouseLocation(location);
    m_EventData.SetMouseDownLocation(location);
    m_EventData.SetParentWindowOffset(ZCPoint2D<short>(0, 0));
    SetMouseButtonPressed(message, true);
    m_EventData.SetKeyCode(eKeyNone);
    const bool handled = Fire(eEventMouseDown, &m_EventData);
    // A handler that opened a modal window during the press never sees the release: give it one.
    if (tqNative::IsWindow(message.window) && m_EventData.GetModalWindowOnMouseDownFlag())
    {
        m_EventData.SetModalWindowOnMouseDownFlag(false);
        // The window is tested first because the handler may have destroyed it. The flag is
        // cleared before the made-up release so that it serves one press only. The release reuses
        // the press message and so reports the press location; its result is ignored.
        DoMouseUp(message);
    }
    return handled;
}

bool ZCDispatcherWIN::DoMouseUp(const Message& message)
{
    m_EventData.UpdateKeyModifiersStateFromSys();
    m_EventData.SetKeyCode(eKeyNone);
    m_EventData.SetMouseLocation(PointOf(message.lParam));
    m_EventData.SetParentWindowOffset(ZCPoint2D<short>(0, 0));
    const bool handled = Fire(eEventMouseUp, &m_EventData);
    // Reset only after the event, so the callback can still see which button was released and
    // whether the click was single or double.
    m_EventData.SetMouseClickCount(eClickNone);
    m_EventData.ResetMouseButtonState();
    return handled;
}

// A double click has no event type of its own: it is a mouse-down with click count eClickDouble.
// The system sends it in place of the second press, so a handler sees single press, release,
// double press, release.
bool ZCDispatcherWIN::DoDoubleClick(const Message& message)
{
    m_EventData.UpdateKeyModifiersStateFromSys();
    m_EventData.SetMouseClickCount(eClickDouble);
    const ZCPoint2D<short> location = PointOf(message.lParam);
    m_EventData.SetMouseLocation(location);
    m_EventData.SetMouseDownLocation(location);
    SetMouseButtonPressed(message, true);
    return Fire(eEventMouseDown, &m_EventData);
}

bool ZCDispatcherWIN::DoMouseMove(const Message& message)
{
    m_EventData.UpdateKeyModifiersStateFromSys();
    m_EventData.SetMouseLocation(PointOf(message.lParam));
    m_EventData.SetParentWindowOffset(ZCPoint2D<short>(0, 0));
    return Fire(eEventMouseMoved, &m_EventData);
}

// The system cancels the mouse mode, for instance when a dialog opens, and the real release may
// never arrive. A held button therefore gets a release here; without a held button there is
// nothing to end.
bool ZCDispatcherWIN::DoCancelMode()
{
    const bool* pressed = m_EventData.GetMouseButtonPressed();
    if (!pressed[0] && !pressed[1] && !pressed[2])
        return false;
    m_EventData.UpdateKeyModifiersStateFromSys();
    // The largest short coordinates, so a handler that compares the release point with a control's
    // area finds it outside and does not take the release for a click.
    m_EventData.SetMouseLocation(ZCPoint2D<short>(32767, 32767));
    m_EventData.SetKeyCode(eKeyNone);
    m_EventData.SetParentWindowOffset(ZCPoint2D<short>(0, 0));
    const bool handled = Fire(eEventMouseUp, &m_EventData);
    m_EventData.SetMouseClickCount(eClickNone);
    m_EventData.ResetMouseButtonState();
    return handled;
}

bool ZCDispatcherWIN::DoMouseWheelMoved(const Message& message)
{
    m_EventData.UpdateKeyModifiersStateFromSys();
    // The wheel reports 120 units a notch, positive when turned away from the user. The cast to a
    // signed 16-bit value keeps the direction: 240 gives 2 and -120 gives -1.
    int delta = static_cast<std::int16_t>(tqNative::HighWord(message.wParam)) / 120;
    // The system setting of -1 means scrolling by whole pages instead of lines; each notch then
    // counts tenfold, so 2 becomes 20.
    if (tqNative::SystemMetric(tqNative::kMetricWheelScrollLines) == -1)
        delta *= 10;
    m_EventData.SetMouseWheelDelta(delta);
    tqNative::Point point = tqNative::PointFromParam(message.lParam);
    // Unlike the other mouse messages, the wheel message carries screen coordinates, which must be
    // converted to match the locations of the other events. If that fails, the origin is used.
    if (!tqNative::WindowScreenToClient(message.window, point))
        point = tqNative::Point{0, 0};
    m_EventData.SetMouseLocation(ZCPoint2D<short>(static_cast<short>(point.x), static_cast<short>(point.y)));
    m_EventData.SetParentWindowOffset(ZCPoint2D<short>(0, 0));
    // A negative key state means the key is down, so holding Shift turns the wheel to the
    // horizontal axis.
    m_EventData.SetMouseWheelAxis(tqNative::GetKeyState(tqNative::kVkShift) < 0 ? eMouseWheelHorizontal
                                                                                : eMouseWheelVertical);
    return Fire(eEventMouseWheel, &m_EventData);
}

bool ZCDispatcherWIN::DoKeyDown(const Message& message)
{
    SetKeyFields(m_EventData, message);
    return Fire(eEventKeyDown, &m_EventData);
}

bool ZCDispatcherWIN::DoKeyUp(const Message& message)
{
    SetKeyFields(m_EventData, message);
    return Fire(eEventKeyUp, &m_EventData);
}

bool ZCDispatcherWIN::DoCommand(const Message& message)
{
    m_EventData.UpdateKeyModifiersStateFromSys();
    // The id is carried as a signed short, so menu ids have to stay at or below 32767 to arrive
    // positive.
    m_EventData.SetCommand(static_cast<short>(tqNative::LowWord(message.wParam)));
    return Fire(eEventMenuCommand, &m_EventData);
}

// Fired before the popup appears, so the callback can still change the menu whose handle it gets.
bool ZCDispatcherWIN::DoPreShowMenu(const Message& message)
{
    m_EventData.UpdateKeyModifiersStateFromSys();
    m_EventData.SetMenuRef(reinterpret_cast<void*>(message.wParam));
    return Fire(eEventPreShowMenu, &m_EventData);
}

bool ZCDispatcherWIN::DoWindowDeactivate(const Message& message)
{
    // A low word of 0 means the window is being deactivated; activation has no event and stays
    // unhandled.
    if (tqNative::LowWord(message.wParam) != 0)
        return false;
    m_EventData.UpdateKeyModifiersStateFromSys();
    return Fire(eEventWindowDeactivated, &m_EventData);
}

bool ZCDispatcherWIN::DoUpdate(const Message& message)
{
    m_EventData.UpdateKeyModifiersStateFromSys();
    // GetUpdateRect returns false both for an empty region and for a failure. Clearing the error
    // first makes the later check tell the two apart.
    tqNative::SetLastError(tqNative::kErrNone);
    tqNative::Rect update;
    if (tqNative::GetUpdateRect(message.window, update))
        m_EventData.UpdateRect().Set(update.top, update.left, update.bottom, update.right);
    else if (tqNative::LastError() != tqNative::kErrNone)
        m_EventData.Reset();
    // The update rectangle must be read before this call, because BeginPaint validates the region
    // and leaves it empty. Fire lets no exception out, so EndPaint is reached whenever a paint was
    // begun.
    const Handle dc = tqNative::BeginPaint(message.window);
    const bool handled = Fire(eEventDraw, &m_EventData);
    if (dc != tqNative::kNoHandle)
        tqNative::EndPaint(message.window, dc);
    return handled;
}

bool ZCDispatcherWIN::DoPerformResizing(const Message& message)
{
    tqNative::Rect* proposed = reinterpret_cast<tqNative::Rect*>(message.lParam);
    if (!proposed)
        return false;
    m_EventData.UpdateKeyModifiersStateFromSys();
    ZURect<short>& rect = m_EventData.UpdateRect();
    rect.SetWidthHeight(static_cast<short>(proposed->right - proposed->left),
                        static_cast<short>(proposed->bottom - proposed->top));
    // The callback may change the rectangle in place; the size is read back after the event,
    // whether or not it was handled.
    const bool handled = Fire(eEventPerformResizing, &m_EventData);
    tqNative::Rect grown{0, 0, rect.Width(), rect.Height()};
    tqNative::AdjustWindowRectForDpi(grown, tqNative::WindowStyleBits(message.window), false,
                                     tqNative::WindowExStyleBits(message.window),
                                     tqNative::GetDpiForWindow(message.window));
    tqNative::Rect current;
    // The corner is taken from the window's current place, so the window stays anchored at its top
    // left whichever edge is dragged.
    if (tqNative::GetWindowRect(message.window, current))
        *proposed = tqNative::Rect{current.left, current.top, current.left + grown.right - grown.left,
                                   current.top + grown.bottom - grown.top};
    return handled;
}

bool ZCDispatcherWIN::DoWindowDPIChange(const Message& message)
{
    double scale = static_cast<double>(tqNative::HighWord(message.wParam) / 96);
    return Fire(eEventDPIChanged, &scale);
}

bool ZCDispatcherWIN::DoDropFile(const Message& message)
{
    // The word parameter points at text: taken only from a message this process made.
    if (!tqNative::LastMessageFromThisProcess() || message.wParam == 0)
        return false;
    const char* text = reinterpret_cast<const char*>(message.wParam);
    m_EventData.UpdateKeyModifiersStateFromSys();
    m_EventData.SetKeyCode(eKeyNone);
    m_EventData.SetMouseLocation(PointOf(message.lParam));
    m_EventData.SetParentWindowOffset(ZCPoint2D<short>(0, 0));
    // The length includes the terminating zero: a five-character path is stored with 6 bytes.
    m_EventData.SetCustomData(eCustomDataDroppedFile, text, std::strlen(text) + 1);
    const bool handled = Fire(eEventFileDropped, &m_EventData);
    m_EventData.SetMouseClickCount(eClickNone);
    m_EventData.ResetMouseButtonState();
    return handled;
}

bool ZCDispatcherWIN::DoMouseClickOutsideWindow()
{
    return Fire(eEventMouseClickOutside, &m_EventData);
}

// The callback receives the touch object itself; m_EventData is neither passed nor updated.
bool ZCDispatcherWIN::HandleTouch(Utils::ZCStMemObj* touches)
{
    return Fire(eEventTouch, touches);
}

bool ZCDispatcherWIN::DoDeviceChange()
{
    return Fire(eEventDeviceChange, &m_EventData);
}
bool ZCDispatcherWIN::DoDisposeGUI()
{
    return Fire(eEventDisposeGUI, &m_EventData);
}
bool ZCDispatcherWIN::DoResizeViewPluginRect()
{
    return Fire(eEventResizeViewPluginRect, &m_EventData);
}
bool ZCDispatcherWIN::DoWindowClose()
{
    return Fire(eEventWindowClose, &m_EventData);
}
// Fires the draw event outside a paint message: no BeginPaint takes place, and the update
// rectangle is whatever the last event left.
bool ZCDispatcherWIN::Draw()
{
    return Fire(eEventDraw, &m_EventData);
}

bool ZCDispatcherWIN::IsAltHookInstalled()
{
    return g_AltHook.load() != tqNative::kNoHandle;
}

// ---- window procedures

namespace {
// Passed as the creation parameter by whoever makes the window. Its address is kept in the
// window's user data, so the record must outlive the window, and its layout must match on both
// sides.
struct OwnerRecord
{
    void* m_pNativeWindow;
    ZCDispatcherWIN* m_pDispatcher;
};

// Packs the raw arguments into an event for the dispatcher. Without a dispatcher the message
// counts as not handled, which lets both window procedures run with one missing.
bool Offer(ZCDispatcherWIN* dispatcher, Handle window, std::uint32_t message, std::uintptr_t wParam,
           std::intptr_t lParam)
{
    if (!dispatcher)
        return false;
    ZCEventMessage event;
    tqNative::Message& m = event.Native();
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    return dispatcher->HandleEvent(event);
}
}  // namespace

// Window procedure for windows made with an OwnerRecord. Messages that arrive before kMsgCreate
// find no record and take the default path. Moving and DPI messages are treated apart; the rest
// are offered to the dispatcher first.
std::intptr_t ZCDispatcherWIN::WindowEventHandler(std::uintptr_t windowValue, std::uint32_t message,
                                                  std::uintptr_t wParam, std::intptr_t lParam)
{
    const Handle window = H(windowValue);
    try
    {
        using namespace tqNative;
        if (message == kMsgCreate)
        {
            const CreateInfo* info = reinterpret_cast<const CreateInfo*>(lParam);
            OwnerRecord* record = info ? static_cast<OwnerRecord*>(info->param) : nullptr;
            // From here on each later message finds its record, and through it the dispatcher, in
            // the user data.
            SetWindowUserData(window, reinterpret_cast<std::intptr_t>(record));
            if (record)
            {
                record->m_pNativeWindow = HandleToPointer<void>(window);
                if (record->m_pDispatcher)
                    record->m_pDispatcher->SetOwner(record);
            }
            return DefWindowProc(window, message, wParam, lParam);
        }
        OwnerRecord* record = reinterpret_cast<OwnerRecord*>(GetWindowUserData(window));
        ZCDispatcherWIN* dispatcher = record ? record->m_pDispatcher : nullptr;
        if (message == kMsgMoving && lParam)
        {
            Rect* proposed = reinterpret_cast<Rect*>(lParam);
            Rect current;
            if (GetWindowRect(window, current))
            {
                // A move must not change the size, so right and bottom are recomputed from the
                // current window. At 400 wide, a proposed left of 50 gives a right of 450.
                proposed->right = proposed->left + current.right - current.left;
                proposed->bottom = proposed->top + current.bottom - current.top;
            }
            return DefWindowProc(window, message, wParam, lParam);
        }
        if (message == kMsgDpiChanged && lParam)
        {
            // Copied first, because SetWindowPos sends further messages before it returns. The
            // window has its new size by the time the callback hears of the change.
            const Rect suggested = *reinterpret_cast<const Rect*>(lParam);
            SetWindowPos(window, ZOrder::Top, suggested.left, suggested.top, suggested.right - suggested.left,
                         suggested.bottom - suggested.top, kPosNoZOrder | kPosNoActivate);
            return Offer(dispatcher, window, message, wParam, lParam) ? 1 : 0;
        }
        if (message == kMsgGetDpiScaledSize && lParam)
        {
            const std::uint32_t current = GetDpiForWindow(window);
            const std::uint32_t next = static_cast<std::uint32_t>(wParam);
            Rect client;
            if (current == 0 || next == 0 || !GetClientRect(window, client))
                return 0;
            // Only the client area is scaled, as the frame does not grow in proportion; the frame
            // for the new DPI is added afterwards. From 96 to 144 DPI, 800 x 600 becomes 1200 x
            // 900. The 64-bit product cannot overflow before the division.
            Rect grown{0, 0, static_cast<std::int32_t>(client.right * static_cast<std::int64_t>(next) / current),
                       static_cast<std::int32_t>(client.bottom * static_cast<std::int64_t>(next) / current)};
            AdjustWindowRectForDpi(grown, WindowStyleBits(window), false, WindowExStyleBits(window), next);
            *reinterpret_cast<Size*>(lParam) = Size{grown.right - grown.left, grown.bottom - grown.top};
            return 1;
        }
        // The callback may have done anything, even closed the window, so record and dispatcher
        // are not used after this point.
        if (Offer(dispatcher, window, message, wParam, lParam))
            return 0;
        switch (message)
        {
        case kMsgClose:
            // An unhandled close ends the message loop. The default procedure, which would destroy
            // the window, is not called.
            PostQuitMessage(0);
            return 0;
        case kMsgDrawItem:
        case kMsgMeasureItem:
        {
            // Owner-draw requests are passed two levels up, past the direct parent. The answer
            // from there is dropped and the default procedure's result returned.
            const Handle grandParent = GetParentWindow(GetParentWindow(window));
            if (grandParent != kNoHandle)
                SendMessage(grandParent, message, wParam, lParam);
            return DefWindowProc(window, message, wParam, lParam);
        }
        default:
            return DefWindowProc(window, message, wParam, lParam);
        }
    }
    catch (...)
    {
        ZLOG(6, "window procedure failed with an exception for message " << message);
        return 0;
    }
}

// Decides on one typed or pasted character. Editing keys pass whatever the filter says, and Return
// is refused because it reaches the dispatcher as a key-down instead.
bool EditAcceptsCharacter(const PVMControl& control, char c, size_t textLength, bool hasSelection)
{
    if (c == '\b' || c == '\t' || c == 27)
        return true;
    if (c == '\r')
        return false;
    if (c == 22)  // Ctrl+V: the paste itself is filtered character by character
        return true;
    // An empty list accepts every character here.
    if (!control.m_AllowedCharacters.empty() && control.m_AllowedCharacters.find(c) == ZCFixedStringBase::npos)
        return false;
    // A limit of 0 means none. With a limit of 4 and 4 characters present, another is refused,
    // unless a selection exists that the new character will replace.
    if (control.m_MaxLength > 0 && textLength + 1 > control.m_MaxLength && !hasSelection)
        return false;
    return true;
}

// Procedure placed over the native edit control. The original procedure must be stored in the
// window property before messages arrive here, since all real editing is left to it. The control
// may be null; then only Return is filtered out.
std::intptr_t ZCDispatcherWIN::EditBoxEventHandler(std::uintptr_t windowValue, std::uint32_t message,
                                                   std::uintptr_t wParam, std::intptr_t lParam)
{
    const Handle window = H(windowValue);
    try
    {
        using namespace tqNative;
        const WndProcFn original = reinterpret_cast<WndProcFn>(GetProp(window, "EditBoxSubClassing"));
        PVMControl* control = reinterpret_cast<PVMControl*>(GetWindowUserData(window));
        auto hasSelection = [&]() {
            const std::uintptr_t sel =
                static_cast<std::uintptr_t>(CallWindowProc(original, window, kMsgEditGetSel, 0, 0));
            // The original procedure returns the selection's start in the low and its end in the
            // high word; equal values mean a bare caret.
            return LowWord(sel) != HighWord(sel);
        };
        switch (message)
        {
        case kMsgKeyDown:
        case kMsgKeyUp:
        {
            const bool handled = control && Offer(control->m_pDispatcher, window, message, wParam, lParam);
            if (!handled)
            {
                const Handle parent = GetParentWindow(window);
                if (parent != kNoHandle)
                    PostMessage(parent, message, wParam, lParam);
            }
            return CallWindowProc(original, window, message, wParam, lParam);
        }
        case kMsgChar:
        {
            if (control && !EditAcceptsCharacter(*control, static_cast<char>(wParam),
                                                 GetWindowText(window).substr(0, 255).size(), hasSelection()))
                return 0;
            if (!control && static_cast<char>(wParam) == '\r')
                return 0;
            return CallWindowProc(original, window, message, wParam, lParam);
        }
        case kMsgPaste:
        {
            // A paste is typing: each character goes through the same filter and length limit.
            std::string text;
            if (!ClipboardGetText(text))
                return 0;
            for (char c : text)
            {
                // EditAcceptsCharacter would let these through, but in pasted text they would act
                // as commands: a backspace would delete, and 22 would start another paste.
                if (c == '\b' || c == '\t' || c == 27 || c == 22)
                    continue;
                if (control &&
                    !EditAcceptsCharacter(*control, c, GetWindowText(window).substr(0, 255).size(), hasSelection()))
                    continue;
                if (!control && c == '\r')
                    continue;
                // Goes straight to the original procedure, so the character is not filtered twice.
                // The unsigned cast keeps codes above 127 from being sign-extended.
                CallWindowProc(original, window, kMsgChar, static_cast<unsigned char>(c), 1);
            }
            return 0;
        }
        default:
            return CallWindowProc(original, window, message, wParam, lParam);
        }
    }
    catch (...)
    {
        ZLOG(6, "edit procedure failed with an exception for message " << message);
        return 0;
    }
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
