// Messages of the native layer: per-thread queues with post, send and timed send, registered
// messages, timers on a clock that tests can drive by hand, the keyboard state and hooks, and the
// injectors through which tests (or a bridge) feed keys, mouse, touch and DPI changes in.
#pragma once

#include "nativewindow.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tqNative {

// The 48-byte message record: window, number, word and long parameters, time, cursor point and a
// private word.
struct Message
{
    Handle window = kNoHandle;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::uint32_t time = 0;
    Point point;
    std::uint32_t privateWord = 0;
};
static_assert(sizeof(Message) == 48, "the message record is 48 bytes");
static_assert(offsetof(Message, wParam) == 16 && offsetof(Message, time) == 32 && offsetof(Message, point) == 36,
              "message record layout");

// ---- queues
bool PostMessage(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
// Posts to a thread's queue (no window).
bool PostThreadMessage(std::uint64_t thread, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
void PostQuitMessage(int code);
// Sends and waits at most timeoutMs for a window of another thread; false (kErrTimeout) when it
// did not answer in time. On the window's own thread it is a direct call.
bool SendMessageTimeout(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam,
                        std::uint32_t timeoutMs, std::intptr_t* result);
// Waits for the next message of the calling thread: 1 for a message, 0 for the quit message, -1
// when the thread's idle hook says nothing more will come.
int GetMessage(Message& message);
// Takes (remove) or looks at the next message without waiting.
bool PeekMessage(Message& message, bool remove);
// Key down becomes a posted character message (the layer's fixed key table).
bool TranslateMessage(const Message& message);
std::intptr_t DispatchMessage(const Message& message);
// Takes and dispatches every message that is ready now; returns how many.
int PumpMessages();
// Extra information and origin of the message the calling thread took last.
std::uintptr_t GetMessageExtraInfo();
bool LastMessageFromThisProcess();

// Called when GetMessage of this thread would wait; true = look again, false = nothing will come.
using IdleHook = std::function<bool()>;
IdleHook SetThreadIdleHook(IdleHook hook);

// ---- registered messages (from 0xC000; the same name gives the same number)
std::uint32_t RegisterWindowMessage(const std::string& name);

// ---- clock and timers
namespace Clock {
// Milliseconds; the real monotonic clock unless the virtual one is on.
std::uint64_t NowMs();
void UseVirtual(bool on);
bool IsVirtual();
// Moves the virtual clock on and wakes every waiting queue.
void Advance(std::uint64_t ms);
}  // namespace Clock

using TimerProcFn = void (*)(Handle window, std::uint32_t message, std::uintptr_t id, std::uint32_t time);
// A repeating timer on the window (its thread); window 0: a thread timer with a new id. Returns the
// id, 0 on failure.
std::uintptr_t SetTimer(Handle window, std::uintptr_t id, std::uint32_t periodMs, TimerProcFn procedure);
bool KillTimer(Handle window, std::uintptr_t id);
std::size_t TimerCount();

// ---- keyboard
enum VirtualKey : std::uint32_t
{
    kVkLButton = 0x01,
    kVkRButton = 0x02,
    kVkMButton = 0x04,
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkClear = 0x0C,
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkMenu = 0x12,
    kVkEscape = 0x1B,
    kVkSpace = 0x20,
    kVkPrior = 0x21,
    kVkNext = 0x22,
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkDelete = 0x2E,
    kVkHelp = 0x2F,
    kVkLWin = 0x5B,
    kVkRWin = 0x5C,
    kVkNumpad0 = 0x60,
    kVkNumpad9 = 0x69,
    kVkF1 = 0x70,
    kVkF15 = 0x7E,
};
// High bit set while the key is down.
std::int16_t GetKeyState(std::uint32_t vk);
void SetKeyDown(std::uint32_t vk, bool down);
void ResetKeyboard();
// The character a key gives with the present Shift state (0 for none).
char MapVirtualKeyToChar(std::uint32_t vk);

// Keyboard hooks of the calling thread. A hook returning nonzero swallows the key. lParam bit 31 is
// set for a release.
using KeyboardHookFn = std::intptr_t (*)(int code, std::uintptr_t vk, std::intptr_t flags);
Handle SetKeyboardHook(KeyboardHookFn hook);
bool UnhookKeyboardHook(Handle hook);
std::intptr_t CallNextKeyboardHook(Handle hook, int code, std::uintptr_t vk, std::intptr_t flags);
std::size_t KeyboardHookCount();

// ---- injectors
// A key press or release: updates the key state, runs the keyboard hooks and, unless one swallows
// it, posts key down/up (system key with Alt held) to the focus window. False only for a key number
// outside 1..255 (nothing happens then).
bool InjectKey(std::uint32_t vk, bool down, bool extended = false);
// A mouse message at a client point of the window (the capture window takes it when there is one);
// buttons update the key state. Wheel messages carry the screen point as the system does.
bool InjectMouse(Handle window, std::uint32_t message, Point client, std::uintptr_t wParam = 0,
                 std::uintptr_t extraInfo = 0);
// Posts a message as if another process had posted it.
bool PostMessageFromOtherProcess(Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

enum TouchFlags : std::uint32_t
{
    kTouchMove = 0x1,
    kTouchDown = 0x2,
    kTouchUp = 0x4,
    kTouchInRange = 0x8,
    kTouchPrimary = 0x10,
};
struct TouchInput
{
    std::int32_t x = 0;  // hundredths of a screen pixel
    std::int32_t y = 0;
    Handle source = kNoHandle;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;
    std::uint32_t mask = 0;
    std::uint32_t time = 0;
    std::uintptr_t extraInfo = 0;
    std::uint32_t contactWidth = 0;
    std::uint32_t contactHeight = 0;
};
// Stores the inputs under a touch-input handle and posts kMsgTouch to the window.
bool InjectTouch(Handle window, const std::vector<TouchInput>& inputs);
std::size_t OpenTouchInputCount();
bool IsTouchWindow(Handle window);
// The touch functions, looked up by name as in the system's user library: "RegisterTouchWindow"
// (bool(Handle, uint32)), "UnregisterTouchWindow" (bool(Handle)), "GetTouchInputInfo"
// (bool(Handle input, uint32 count, TouchInput*, int size)), "CloseTouchInputHandle" (bool(Handle)).
void* GetUserLibraryProc(const char* name);

// A DPI change of the window: asks it for its scaled size, then sends kMsgDpiChanged with the
// suggested rectangle. Returns the window's answer.
std::intptr_t InjectDpiChange(Handle window, std::uint32_t newDpi);
// Activation of the application (kMsgActivateApp to every top-level window).
void InjectActivateApp(bool active);

}  // namespace tqNative
