// System windows: captioned top-level windows that host plug-in views outside the host's own
// windows. They float above their owner while the application is active, follow the owner's
// enabled and visible state, and report moves, close requests, DPI changes and the notifications
// other threads post to them through one callback on the window's thread.
#pragma once

#include "thread/tqthread.h"
#include "zcfixedstring.h"
#include "zcpoint2d.h"

#include <cstdint>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

// The handle of a system window: its native window handle.
class ZCPluginNativeView;

// (code, first, second, third, fourth); see the codes below.
using ZTSystemWindowCallback = void (*)(int code, void* first, void* second, void* third, void* fourth);

enum ESystemWindowCallbackCode : int
{
    eSysWinParamValue = 16,      // data pointer, index, double* value, 0
    eSysWinTouch = 17,           // posted pointer, posted int, 0, 0
    eSysWinRelease = 18,         // posted pointer, posted int, 0, 0
    eSysWinAutomationInfo = 37,  // posted pointer, flag (0 or 1), 0, 0
    eSysWinCloseRequested = 95,  // context, window, 0, 0
    eSysWinMoved = 101,          // context, window, ZCPoint2D<short>* new client position, 0
    eSysWinDPIChanged = 102      // context, window, new DPI / 96, 0
};

struct ZCSystemWindowCreateOptions
{
    void* m_pOwnerWindow = nullptr;
    std::int16_t m_Width = 0;
    std::int16_t m_Height = 0;
    std::int16_t m_X = 0;
    std::int16_t m_Y = 0;
    ZCFixedString<127> m_Title;
    bool m_Visible = false;
    void* m_pCallbackContext = nullptr;
    ZTSystemWindowCallback m_pCallback = nullptr;
};

class ZCSystemWindow
{
public:
    ZCSystemWindow() = default;
    ZCSystemWindow(const ZCSystemWindow& other) = default;
    ZCSystemWindow(ZCSystemWindow&& other) = default;
    ZCSystemWindow& operator=(const ZCSystemWindow& other) = default;
    ZCSystemWindow& operator=(ZCSystemWindow&& other) = default;

    static std::intptr_t SystemWindowEventHandler(std::uintptr_t window, std::uint32_t message, std::uintptr_t wParam,
                                                  std::intptr_t lParam);
    static std::intptr_t SystemWindowSubClassProc(std::uintptr_t window, std::uint32_t message, std::uintptr_t wParam,
                                                  std::intptr_t lParam, std::uintptr_t id, std::uintptr_t refData);

    std::uint64_t m_Value1 = 0;
    std::uint64_t m_Value2 = 0;
};

enum : int
{
    eSysWinRectFailed = -1,
    eSysWinNotCreated = -13004
};

int CreateSystemWindow(const ZCSystemWindowCreateOptions& options, ZCPluginNativeView*& window);
int DisposeSystemWindow(ZCPluginNativeView* window);
int GetSystemWindowTitle(ZCPluginNativeView* window, char* title, int size);
int UpdateSystemWindowTitle(ZCPluginNativeView* window, const char* title);
int ResizeSystemWindow(ZCPluginNativeView* window, unsigned short width, unsigned short height);
int GetWindowPosition(ZCPluginNativeView* window, ZCPoint2D<short>& position);
int SetWindowPosition(ZCPluginNativeView* window, const ZCPoint2D<short>& position);
int SetNativeViewPosition(const void* window, const ZCPoint2D<short>& position);
tqThread::ZCThreadRef GetThreadWhereSystemWindowWasCreated(ZCPluginNativeView* window);
int SendMessageToMainThreadTouch(ZCPluginNativeView* window, void* pointer, int value);
int SendMessageToMainThreadNotifyParamValue(ZCPluginNativeView* window, void* pointer, int index, double value);
int SendMessageToMainThreadRelease(ZCPluginNativeView* window, void* pointer, int value);
int SendMessageToMainThreadAutomationInfoChange(ZCPluginNativeView* window, void* pointer, bool flag);

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
