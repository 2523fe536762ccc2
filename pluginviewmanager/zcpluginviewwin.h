// Plug-in views: native child (or top-level) windows in which a plug-in draws and through which it
// receives events. The window classes are registered once per hosting module; a view carries its
// dispatcher, its drop target, its touch-down record, its creating thread and its text height.
#pragma once

#include "thread/tqthread.h"
#include "zcdispatcher.h"
#include "zcpoint2d.h"
#include "zspluginview.h"
#include "zurect.h"

#include <cstdint>

namespace tqTarnoV12_3_0_112 {

struct ZTNativeDLLRefType;

namespace PluginViewManager {

class ZCTDropTarget;
class ZCPluginNativeView;

struct ZSTouchDownRecord
{
    void* m_pWindow = nullptr;
    std::int32_t m_X = 0;  // hundredths of a screen pixel
    std::int32_t m_Y = 0;
    std::int32_t m_ID = 0;
};

class ZCPluginViewWin : public ZSPluginView
{
public:
    ZCPluginViewWin();
    ~ZCPluginViewWin();
    ZCPluginViewWin(const ZCPluginViewWin&) = delete;
    ZCPluginViewWin& operator=(const ZCPluginViewWin&) = delete;

    // The procedure of the view window class.
    static std::intptr_t PluginViewEventHandler(std::uintptr_t window, std::uint32_t message, std::uintptr_t wParam,
                                                std::intptr_t lParam);
    // The long-press timer's callback: stops the timer and posts the long press to the view.
    static void TouchTimerCallback(long long view);
    static long long staticTouchTimer;

    ZCDispatcherWIN* m_pDispatcher;
    ZCTDropTarget* m_pDropTarget;
    ZSTouchDownRecord m_TouchDown;
    tqThread::ZCThreadRef m_CreatingThread;
    std::int16_t m_TextHeight;
};

struct ZCPluginViewCreateOptions
{
    enum : std::uint32_t
    {
        eCenterHorizontally = 0x1,
        eCenterVertically = 0x2,
        eCreateHidden = 0x8
    };

    std::uint32_t m_Flags = 0;
    void* m_pParentWindow = nullptr;  // null: a top-level window
    std::int16_t m_X = 0;
    std::int16_t m_Y = 0;
    std::int16_t m_Width = 0;
    std::int16_t m_Height = 0;
    std::uint8_t m_Reserved1[8] = {};
    ZTEventCallback m_pEventCallback = nullptr;
    std::uint8_t m_Reserved2[16] = {};
    void* m_pCallbackContext = nullptr;
    std::int32_t m_PixelFormat = 0;
};

// Error codes of the view functions.
enum : int
{
    ePVMNoView = -9,
    ePVMNotProvided = -25,
    ePVMNativeCallFailed = -2000,
    ePVMPixelFormat = -3510,
    ePVMWrongThread = -3519,
    ePVMNoViewForCapture = -4003,
    ePVMNoParentToCentre = -13003,
    ePVMWindowNotCreated = -13004,
    ePVMNoViewOrWindow = -13010,
    ePVMStateRefused = -13011
};

int Init(ZTNativeDLLRefType* module, unsigned long long reserved);
int Dispose();
// The registered end-edit message ("com.tarno.endeditsession"), 0 before the first Init.
std::uint32_t GetEndEditSessionMessage();
// The two class names registered for the present module (empty before Init).
const char* GetNativeWindowClassName();
const char* GetViewWindowClassName();

int CreatePluginView(const ZCPluginViewCreateOptions& options, ZSPluginView*& view);
int DisposePluginView(ZSPluginView* view);
int ShowPluginView(ZSPluginView* view);
int HidePluginView(ZSPluginView* view);
int InvalidateRect(ZSPluginView* view, const ZURect<int>& rect);
int RenderNow(ZSPluginView* view);
int RepositionView(ZSPluginView* view, const ZCPoint2D<short>& position, bool centreX, bool centreY, bool repaint);
int ResizeView(ZSPluginView* view, unsigned short width, unsigned short height, bool unused);
int GetViewBounds(ZSPluginView* view, ZURect<int>& bounds);
int GetNativeView(ZSPluginView* view, void*& window);
int GetNativeParentView(ZSPluginView* view, void*& parent);
int GetParentViewFromNativeView(ZSPluginView* nativeWindow, void*& parent);
int PVMGlobalToLocal(ZSPluginView* view, const ZCPoint2D<short>& global, ZCPoint2D<short>& local);
int PVMLocalToGlobal(ZSPluginView* view, const ZCPoint2D<short>& local, ZCPoint2D<short>& global);
int PVMSetCapture(ZSPluginView* view);
int PVMReleaseCapture();
int EnableWindowEvents(bool enable, ZSPluginView* view);
int IsViewInFullScreenWindow(ZSPluginView* view, bool& fullScreen);
int IsViewHiddenOrHasHiddenAncestor(ZSPluginView* view, bool& hidden);
tqThread::ZCThreadRef GetThreadWhereViewWasCreated(ZSPluginView* view);
float GetDPIScaleFactor(ZSPluginView* view);
float GetRetinaScaleFactor(ZSPluginView* view);
int GetRuntimeEnviron();
bool GetModifierKeyState(ZEModifier modifier);
int FlipModifierKey(ZEModifier modifier, bool& pressed);
int SendMessageToMainThreadViewSizeChanged(ZSPluginView* view);
int SendMessageToMainThreadCallMyCallback(ZCPluginNativeView* window, void* function, void* argument);
int StartCVDisplayLink(ZSPluginView* view);
int StopCVDisplayLink(ZSPluginView* view);
int DetachView(ZSPluginView* view);
void* GetWebView(ZSPluginView* view);

// Internal: the view behind a handle when it is a live view of this library, else null.
ZCPluginViewWin* LiveView(ZSPluginView* view);

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
