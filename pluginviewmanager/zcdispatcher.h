// The event dispatcher of plug-in views and native controls: turns native window messages into the
// library's events (ZEEventTypes) for the event callback that the owner installed.
#pragma once

#include "zceventdata.h"

#include <cstdint>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

// (owner, event type, event data, context) -> handled. The event data is a ZCEventData*, except for
// touch (a Utils::ZCStMemObj* holding ZCTouchEvent values) and DPI changes (a double*).
using ZTEventCallback = bool (*)(void* owner, int eventType, void* eventData, void* context);

class ZCDispatcherAbs
{
public:
    ZCDispatcherAbs();
    ZCDispatcherAbs(const ZCDispatcherAbs& other) = default;
    ZCDispatcherAbs& operator=(const ZCDispatcherAbs& other) = default;
    virtual ~ZCDispatcherAbs();

    virtual int InstallEventHandler(void* owner, void* context, ZTEventCallback callback);
    virtual bool HandleEvent(ZCEventMessage& message) = 0;
    virtual bool DoMouseClickOutsideWindow() = 0;
    virtual bool HandleTouch(Utils::ZCStMemObj* touches) = 0;

    void SetOwner(void* owner) { m_pOwner = owner; }
    void* GetOwner() const { return m_pOwner; }
    ZCEventData& GetEventData() { return m_EventData; }
    bool HasCallback() const { return m_pCallback != nullptr; }

protected:
    // Calls the callback; a callback that throws counts as not handled.
    bool Fire(int eventType, void* eventData);

    ZCEventData m_EventData;
    void* m_pContext;
    ZTEventCallback m_pCallback;
    void* m_pOwner;
    std::int32_t m_Unused;
};

class ZCDispatcherWIN : public ZCDispatcherAbs
{
public:
    ZCDispatcherWIN() = default;
    ZCDispatcherWIN(const ZCDispatcherWIN& other) = default;
    ZCDispatcherWIN& operator=(const ZCDispatcherWIN& other) = default;
    ~ZCDispatcherWIN() override;

    bool HandleEvent(ZCEventMessage& message) override;
    bool DoMouseClickOutsideWindow() override;
    bool HandleTouch(Utils::ZCStMemObj* touches) override;

    // The procedure of windows whose creation parameter is an owner record that begins with its
    // window handle followed by its dispatcher.
    static std::intptr_t WindowEventHandler(std::uintptr_t window, std::uint32_t message, std::uintptr_t wParam,
                                            std::intptr_t lParam);
    // The procedure native edit controls are subclassed with (their own procedure is kept in the
    // window property "EditBoxSubClassing", the control record in the user data).
    static std::intptr_t EditBoxEventHandler(std::uintptr_t window, std::uint32_t message, std::uintptr_t wParam,
                                             std::intptr_t lParam);

    // Whether the Alt keyboard hook is installed now.
    static bool IsAltHookInstalled();

protected:
    bool DoCancelMode();
    bool DoCommand(const tqNative::Message& message);
    bool DoDeviceChange();
    bool DoDisposeGUI();
    bool DoDoubleClick(const tqNative::Message& message);
    bool DoDropFile(const tqNative::Message& message);
    bool DoKeyDown(const tqNative::Message& message);
    bool DoKeyUp(const tqNative::Message& message);
    bool DoMouseDown(const tqNative::Message& message);
    bool DoMouseMove(const tqNative::Message& message);
    bool DoMouseUp(const tqNative::Message& message);
    bool DoMouseWheelMoved(const tqNative::Message& message);
    bool DoPerformResizing(const tqNative::Message& message);
    bool DoPreShowMenu(const tqNative::Message& message);
    bool DoResizeViewPluginRect();
    bool DoUpdate(const tqNative::Message& message);
    bool DoWindowClose();
    bool DoWindowDPIChange(const tqNative::Message& message);
    bool DoWindowDeactivate(const tqNative::Message& message);
    bool Draw();

private:
    bool IsNeedToBlockMouseEvent(const tqNative::Message& message) const;
    void SetMouseButtonPressed(const tqNative::Message& message, bool pressed);
};

// The library's key code of a native virtual key (0 for keys without one).
ZEKeyCode KeyCodeFromVirtualKey(std::uint32_t virtualKey);

// User messages of the library's windows.
enum : std::uint32_t
{
    eMsgDisposeGUI = 0x400,
    eMsgViewSizeChanged = 0x403,
    eMsgSystemWindowTouch = 0x404,
    eMsgSystemWindowParamValue = 0x405,
    eMsgSystemWindowRelease = 0x406,
    eMsgSystemWindowAutomationInfo = 0x407,
    eMsgCallMyCallback = 0x408,
    eMsgViewTouches = 0x464,
    eMsgViewLongPress = 0x465
};

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
