// What the main window's helpers (scenes, sessions, inventory, user keys, the engine's messages)
// may ask of the window itself: where their dialogs belong, which window to bring forward, and the
// few operations that are the window's own. What goes to the engine they ask of the main-window
// interface; they read nothing else of the window. The window implements it; the services object
// (zcmainwndservices.h) hands it to each helper it makes.
#pragma once

#include <cstdint>

class ISystemInventoryTab;
class QWidget;
class ZCMainWndEvents;
struct ZSStartupOptions;
struct ZSUserKeyData;

class ZIMainWndOperations
{
public:
    virtual ~ZIMainWndOperations() = default;

    // The notification signals a helper emits for the views (the road owns them).
    virtual ZCMainWndEvents& GetEvents() const = 0;
    // The widget the helpers' dialogs, boxes and toasts belong to.
    virtual QWidget* DialogParent() = 0;
    // The top-level window that shows the SETUP page: the main window unless the page is detached.
    virtual QWidget* SetupPageWindow() = 0;
    // The SETUP page's system-inventory page, or null (not made yet, or no SETUP page).
    virtual ISystemInventoryTab* InventoryPage() = 0;
    // The window's native handle, which the engine is told.
    virtual uint64_t NativeHandle() = 0;
    // Whether the window has been completed once the engine started.
    virtual bool IsComplete() const = 0;
    // Whether the engine has told the mixer ready (its first mixer-ready message).
    virtual bool IsEngineReady() const = 0;
    virtual void SetEngineReady(bool ready) = 0;
    virtual const ZSStartupOptions& GetOptions() const = 0;
    // Closes the window as the user would; whether it closed.
    virtual bool CloseWindow() = 0;
    // Whether the window was started minimized and still is: a dialog that would open waits.
    virtual bool IsKeptMinimized() const = 0;
    virtual void CloseSplashScreen() = 0;

    // The user keys' window operations.
    // Brings the window that shows the MIXER1 page to the front.
    virtual void ActivateMixerWindow() = 0;
    // Whether a remote console is connected: it owns the scene store and undo then.
    virtual bool IsRemoteConsoleConnected() const = 0;
    // Whether the product offers group scope for channel writes.
    virtual bool IsGroupScopeEnabled() const = 0;
    virtual void ViewChannel(const ZSUserKeyData& data) = 0;
    virtual void ViewPluginByChannelSlot(const ZSUserKeyData& data) = 0;
    virtual int TogglePluginBypass(const ZSUserKeyData& data) = 0;
    virtual int ToggleMode(uint16_t view, int mode) = 0;
    virtual int ToggleCalvermintLayer() = 0;
    virtual void ShowOnScreenKeyboard() = 0;
};
