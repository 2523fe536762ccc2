// What the main window asks of the application that hosts it: the product, the last shutdown, the
// splash screen and the application view's window. Handed to the window by its host; a window
// without one (a test, a benchmark) gets the host that answers neutrally.
#pragma once

#include <QtGlobal>

#include <cstdint>

class QWidget;

class ZIMainWndHost
{
public:
    virtual ~ZIMainWndHost() = default;

    virtual const char* GetProductCode() const = 0;
    virtual int GetApplicationType() const = 0;
    // Whether the program's last run ended without its own shutdown.
    virtual bool IsUncleanShutdown() const = 0;
    virtual void CloseSplashScreen() = 0;
    // The application view: active or not, and its native window for the engine.
    virtual void SetAppViewActive(bool active) = 0;
    virtual int SetAppViewWindow(uint8_t mode, quint64 windowHandle) = 0;
    // The pop-up windows of detached tabs: the host keeps each until it says it goes, and deletes
    // those still kept when it ends.
    virtual void RegisterFloatingTabWindow(QWidget* window) = 0;
    virtual void UnregisterFloatingTabWindow(QWidget* window) = 0;
};

class ZCNoMainWndHost final : public ZIMainWndHost
{
public:
    // The answer of an application-view operation without a host.
    static constexpr int kNoHost = -7;

    static ZCNoMainWndHost& Instance()
    {
        static ZCNoMainWndHost none;
        return none;
    }

    const char* GetProductCode() const override { return "KQ4"; }
    int GetApplicationType() const override { return 2; }
    bool IsUncleanShutdown() const override { return false; }
    void CloseSplashScreen() override {}
    void SetAppViewActive(bool) override {}
    int SetAppViewWindow(uint8_t, quint64) override { return kNoHost; }
    // Without a host whoever made the window deletes it.
    void RegisterFloatingTabWindow(QWidget*) override {}
    void UnregisterFloatingTabWindow(QWidget*) override {}
};
