// What the floating plug-in windows ask of the main window: the widget they belong to, where a
// window the console gives no position goes, the window list, and the window's key handling. The
// window implements it; the plug-in windows (zcmainwndpluginwindows.h) read nothing else of it.
#pragma once

#include <QPoint>
#include <QtGlobal>

#include <cstdint>

class QFrame;
class QWidget;

class ZIPluginWindowsHost
{
public:
    virtual ~ZIPluginWindowsHost() = default;

    // The plug-in windows' parent; its style sizes their title bars.
    virtual QWidget* PluginWindowParent() = 0;
    // The CHANNEL page's corner as the window that shows it stands (the main window, or the pop-up
    // of the detached page): the console's offsets for a window it gives no position count from there.
    virtual QPoint ChannelPageCorner() const = 0;
    // Whether the window was started minimized and still is: a window the console shows stays hidden.
    virtual bool IsKeptMinimized() const = 0;
    // Brings the window that shows the CHANNEL page forward.
    virtual void ActivateChannelPageWindow() = 0;
    // The window list of the top bars' window menu.
    virtual void AddToWindowList(const QFrame* frame) = 0;
    virtual void RemoveFromWindowList(const QFrame* frame) = 0;
    // A key pressed or released in one of the program's other windows goes where the main window's
    // own keys go.
    virtual void HandleKeyDown(uint32_t keyCode, quint32 nativeVirtualKey) = 0;
    virtual void HandleKeyUp(uint32_t keyCode, quint32 nativeVirtualKey) = 0;
};
