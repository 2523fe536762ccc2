// What the detached tabs' pop-up windows ask of the main window: its tab pages, the GUI builder and
// the style the pop-ups are made with, the top-bar requests the window answers, and leaving full
// screen before a page leaves. The window implements it; the detached tabs (zcdetachedtabs.h) read
// nothing else of it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdint>

class IMixerGUIBuilder;
class QWidget;
class ZCMixerView;
class ZCPopupDlg;

class ZIDetachedTabsHost
{
public:
    virtual ~ZIDetachedTabsHost() = default;

    virtual ZCMixerView* FindTabPage(uint16_t view) const = 0;
    // The builder the pop-ups' top bars are made with; null before the window is completed.
    virtual IMixerGUIBuilder* GetGUIBuilder() const = 0;
    virtual QString StyleSheet() const = 0;
    // A top bar's full-screen and lock requests go to the window.
    virtual void ConnectTopBarRequests(QWidget* topBarWidget) = 0;
    // The window leaves full screen (or asks the active window to) before a page leaves it.
    virtual void ShowNormalWindow() = 0;
    // The overview pages redraw their plug-ins after a pop-up moved.
    virtual void RefreshOverviewPlugins() = 0;
    // A short command to the console (the view commands with their own tag).
    virtual int SendShortMixerCommand(int32_t commandType) = 0;
    // The hosting application keeps the pop-ups while they live.
    virtual void RegisterPopUp(ZCPopupDlg* popup) = 0;
    // A key pressed or released in a pop-up goes where the main window's own keys go.
    virtual void HandleKeyDown(uint32_t keyCode, quint32 nativeVirtualKey) = 0;
    virtual void HandleKeyUp(uint32_t keyCode, quint32 nativeVirtualKey) = 0;
};
