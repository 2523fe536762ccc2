// The window's operations for a main-window helper tested on its own: an events object of its own
// that a test connects to, a dialog parent and flags the test sets; the window actions do nothing.
#pragma once

#include "zcmainwndevents.h"
#include "zimainwndhost.h"
#include "zimainwndoperations.h"
#include "zsstartupoptions.h"

// Answers a main-window helper from public fields, read at the moment of each call, so a test can
// change one between two calls and the next call sees it. Two calls write back: SetEngineReady
// sets the flag that IsEngineReady reports, and ShowTitle keeps the last title for the test to
// compare. The events, options and tab pages go out as references to members, so this object must
// outlive the helper that holds them. The raw pointers start null and are not deleted here.
class ZCFakeMainWndOperations : public ZIMainWndOperations
{
public:
    ZCMainWndEvents& GetEvents() const override { return m_Events; }
    QWidget* DialogParent() override { return m_pDialogParent; }
    // With only m_pDialogParent set, both parent calls give that widget; once m_pUserDialogParent
    // is set too, this one gives the second and DialogParent still the first.
    QWidget* UserDialogParent() override { return m_pUserDialogParent ? m_pUserDialogParent : m_pDialogParent; }
    QWidget* SetupPageWindow() override { return m_pDialogParent; }
    ISystemInventoryTab* InventoryPage() override { return m_pInventoryPage; }
    uint64_t NativeHandle() override { return m_NativeHandle; }
    bool IsComplete() const override { return true; }
    bool IsEngineReady() const override { return m_bEngineReady; }
    void SetEngineReady(bool ready) override { m_bEngineReady = ready; }
    const ZSStartupOptions& GetOptions() const override { return m_Options; }
    bool CloseWindow() override { return false; }
    bool IsKeptMinimized() const override { return false; }
    void CloseSplashScreen() override {}
    void ActivateMixerWindow() override {}
    bool IsRemoteConsoleConnected() const override { return m_bRemoteConsoleConnected; }
    bool IsGroupScopeEnabled() const override { return false; }
    void ViewChannel(const ZSUserKeyData&) override {}
    void ViewPluginByChannelSlot(const ZSUserKeyData&) override {}
    int TogglePluginBypass(const ZSUserKeyData&) override { return 0; }
    int ToggleMode(uint16_t, int) override { return 0; }
    int ToggleCalvermintLayer() override { return 0; }
    void ShowOnScreenKeyboard() override {}
    const std::map<uint16_t, ZCMixerView*>& TabPages() const override { return m_TabPages; }
    QFrame* Page(ZEMainWndPage) const override { return nullptr; }
    ITopBar* TopBar() const override { return nullptr; }
    IChannelPresetMenu* ChannelPresetMenu() const override { return nullptr; }
    IMixerGUIBuilder* GUIBuilder() const override { return nullptr; }
    ZIMainWndHost& Host() const override { return ZCNoMainWndHost::Instance(); }
    // Reports -1 for each view, unlike the toggles above, which return 0.
    int ShowTab(uint16_t) override { return -1; }
    void RequestCurrentView() override {}
    bool IsFullScreenShown() const override { return false; }
    bool IsWindowVisible() const override { return false; }
    bool IsActiveWindow() const override { return false; }
    void ShowTitle(const QString& title) override { m_Title = title; }
    void ShowIfHidden() override {}
    void Minimize() override {}

    // Mutable because GetEvents is const yet hands out a reference through which signals are
    // emitted and connected.
    mutable ZCMainWndEvents m_Events;
    std::map<uint16_t, ZCMixerView*> m_TabPages;
    QWidget* m_pDialogParent = nullptr;
    QWidget* m_pUserDialogParent = nullptr;  // the window the user works in; none: m_pDialogParent
    ISystemInventoryTab* m_pInventoryPage = nullptr;
    uint64_t m_NativeHandle = 0;
    bool m_bEngineReady = false;
    bool m_bRemoteConsoleConnected = false;
    ZSStartupOptions m_Options;
    QString m_Title;
};
