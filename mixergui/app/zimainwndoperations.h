// What the services object (zcmainwndservices.h) and the helpers it makes (scenes, sessions,
// inventory, user keys, the engine's messages) may ask of the window itself: where their dialogs
// belong, which window to bring forward, its pages and top bar, and the few operations that are
// the window's own. What goes to the engine they ask of the main-window interface, which the
// services object implements; they read nothing else of the window. The window implements it.
#pragma once

#include <cstdint>
#include <map>

class IChannelPresetMenu;
class IMixerGUIBuilder;
class ISystemInventoryTab;
class ITopBar;
class QFrame;
class QString;
class QWidget;
class ZCMainWndEvents;
class ZCMixerView;
class ZIMainWndHost;
struct ZSStartupOptions;
struct ZSUserKeyData;

// The window's pages that the interface names one by one.
enum class ZEMainWndPage
{
    Channel,
    Show,
    Setup,
    Patch,
};

class ZIMainWndOperations
{
public:
    virtual ~ZIMainWndOperations() = default;

    // The notification signals a helper emits for the views (the road owns them).
    virtual ZCMainWndEvents& GetEvents() const = 0;
    // The widget the helpers' dialogs, boxes and toasts belong to.
    virtual QWidget* DialogParent() = 0;
    // The window the user works in, for a dialog of a request the user made (a click in any window's
    // top bar, a key): the active window (a detached page's window too), else DialogParent(). Only
    // for a dialog that ends with the request: a window that goes takes its dialogs with it.
    virtual QWidget* UserDialogParent() = 0;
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

    // The window's pages, top bar and menus.
    // The tab pages by view, in view order.
    virtual const std::map<uint16_t, ZCMixerView*>& TabPages() const = 0;
    // One of the named pages, or null when the product has none.
    virtual QFrame* Page(ZEMainWndPage page) const = 0;
    virtual ITopBar* TopBar() const = 0;
    virtual IChannelPresetMenu* ChannelPresetMenu() const = 0;
    // The builder the window was completed with, or null before.
    virtual IMixerGUIBuilder* GUIBuilder() const = 0;
    // The application that hosts the window.
    virtual ZIMainWndHost& Host() const = 0;
    // Brings the view's tab to the front (its pop-up window when detached); -1 for an unknown view.
    virtual int ShowTab(uint16_t view) = 0;
    // Tells the engine again the view the window shows (an unlocked surface follows it).
    virtual void RequestCurrentView() = 0;

    // The window's own state.
    virtual bool IsFullScreenShown() const = 0;
    virtual bool IsWindowVisible() const = 0;
    virtual bool IsActiveWindow() const = 0;
    virtual void ShowTitle(const QString& title) = 0;
    // Shows the window if it is hidden (in the tray), so that a question has a window to sit on.
    virtual void ShowIfHidden() = 0;
    virtual void Minimize() = 0;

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
