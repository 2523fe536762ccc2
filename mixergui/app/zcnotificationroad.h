// The one crossing from the engine's threads to the GUI thread. The engine and the surface-driver
// library call this object (it is their notification client); a call on their thread copies what
// it needs, hands the copy over in one of two named ways, and returns:
//   Post      a deep copy in a custom event, run on the GUI thread in the order posted;
//   Coalesce  the newest copy of a kind that may come faster than anyone reads it (time code,
//             tempo); a copy not yet run is replaced by a newer one.
// Whatever touches the main window, a page or a widget runs on the GUI thread, in customEvent. The
// one wait: the engine's answer to a view change holds its thread until the GUI thread has
// finished the change, at most a bound.
#pragma once

#include <QObject>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "tqthread.h"
#include "zctx_app_interface.h"

class ZCGUICustomEvent;
class ZCMixerAppMainWnd;
class ZCMixerView;
class ZSSurfaceControlInfo;
class ZSFloatingWindowsSurfaceControlInfo;
namespace tqMixerNS
{
struct ZSMixerBasicStruct;
struct ZSMixerControl;
struct ZSMixerParam;
}  // namespace tqMixerNS

// A section control id compared field by field (section, element, sub element, parameter).
typedef std::array<uint32_t, 4> ZTSectionControlKey;

class ZCNotificationRoad : public QObject, public ZCTx_App_Interface
{
    Q_OBJECT
public:
    // How a copy crosses to the GUI thread.
    enum ZEHandOver : int32_t
    {
        ePost = 0,
        eCoalesce = 1,
    };
    static constexpr int kTabSlots = 12;

    // Lives on the GUI thread, as long as the window.
    explicit ZCNotificationRoad(ZCMixerAppMainWnd& wnd);
    ~ZCNotificationRoad() override;

    // ZCTx_App_Interface, on the engine's and the surface drivers' threads.
    int NotifySurface(const ZSNotificationWrapper* notification) override;
    int LoadSessionByName(const char* sessionFilePath) override;
    void ToggleSceneMenu() override;
    void SelectNextScene(bool openMenu) override;
    void SelectPreviousScene() override;
    void OpenSceneSubmenu() override;
    int CloseSceneSubmenu() override;
    void RecallSelectedScene() override;
    void StoreNewScene() override;
    bool NotifyUserKeyPressed(const ZTUserKey& key) override;
    bool NotifyUserKeyReleased(const ZTUserKey& key) override;
    void ToggleLockMixer() override;
    int AssignUserKeyFromSurface(const ZTUserKey& key, const ZSUserKeyData& data) override;
    void ShowChannelTab() override;
    uint16_t GetCurrentViewID() override;

    // The road's entries by payload (any thread); NotifySurface calls them.
    int NotifyMixerControl(const tqMixerNS::ZSMixerControl* control);
    int NotifyMixerParam(const tqMixerNS::ZSMixerParam* param);
    int NotifyMixerMessage(const tqMixerNS::ZSMixerBasicStruct* message);
    int NotifySurfaceControlInfo(const ZSSurfaceControlInfo* info);
    // 0, -19 for an unknown strip type or command, -25 for a strip type without windows.
    int NotifyFloatingWindows(const ZSFloatingWindowsSurfaceControlInfo* info);
    // Surface information for its view's page, delivered on the GUI thread (any thread).
    void PostSurfaceControlInfo(const ZSSurfaceControlInfo& info);

    // Settings the window gives (GUI thread).
    void SetViewChangeWaitMs(int ms) { m_ViewChangeWaitMs = ms; }
    // A close was accepted: no engine thread may start waiting for the GUI thread any more.
    void SetClosing() { m_bClosing = true; }
    // The page that takes the overview's informations (view 10) on the notifying thread; null
    // before it exists and once the window goes down.
    void SetOverviewPage(ZCMixerView* page) { m_pOverviewPage = page; }
    // The view the window shows, for surfaces that ask on their own threads.
    void SetCurrentView(uint16_t view) { m_CurrentView = view; }
    bool HasSectionControlHandler(const ZTSectionControlKey& key) const;
    // Whether the time code is displayed: switched by the engine's own setting, on its thread.
    bool IsDisplayingMTC() const { return m_bMTCDisplay; }

    // For the parameter rows, on the GUI thread.
    ZCMixerAppMainWnd& Window() const { return m_Wnd; }
    // Hands the event to every shown page among the views, in their order, as the page kind (with
    // its own view index, or -1).
    void DeliverToShownPages(ZCGUICustomEvent& event, const std::vector<uint16_t>& views, int pageKind,
                             bool pageViewIndex);

protected:
    void customEvent(QEvent* event) override;

private:
    // The two hand-overs (any thread): the event owns its copies from here on.
    void Post(ZCGUICustomEvent* event);
    void Coalesce(int slot, ZCGUICustomEvent* event);
    // The engine's view-change answer: waits for the GUI thread, at most m_ViewChangeWaitMs.
    void WaitForViewChange(uint16_t view);
    // GUI thread: the posted half of a wait, which releases the engine once the page knows.
    void FinishViewChange(uint16_t view, int ticket);
    bool IsOnGUIThread() const;

    // GUI thread.
    void Dispatch(ZCGUICustomEvent& event);
    void OnEngineStruct(ZCGUICustomEvent& event);
    void OnMixerControl(ZCGUICustomEvent& event, const tqMixerNS::ZSMixerControl& control);
    void OnMixerParam(ZCGUICustomEvent& event, const tqMixerNS::ZSMixerParam& param);
    void OnMixerMessage(const tqMixerNS::ZSMixerBasicStruct& message);
    void OnSurfaceInfo(const ZSSurfaceControlInfo& info);
    void OnTopBarInfo(const ZSSurfaceControlInfo& info);
    // View 9. Each road reads its own record kind and drops a record of another (shorter) kind.
    void OnSessionInfo(const ZSSurfaceControlInfo& info);
    void OnSurfaceRequest(const ZCGUICustomEvent& event);
    ZCMixerView* ShownPage(uint16_t view) const;
    void PostRequest(int request, int first = 0, int second = 0, const ZSUserKeyData* data = nullptr);

    ZCMixerAppMainWnd& m_Wnd;
    tqTarnoV12_3_0_112::tqThread::ZCThreadRef m_GUIThread;
    // The newest copy of each coalesced slot not yet run.
    std::mutex m_CoalesceMutex;
    std::map<int, std::unique_ptr<ZCGUICustomEvent>> m_Coalesced;
    std::atomic<int> m_ViewChangeWaitMs{5000};
    // The engine's view-change waits not yet answered, by ticket.
    struct ViewChangeWaits
    {
        std::mutex m_Mutex;
        std::condition_variable m_Done;
        std::set<int> m_Open;
        int m_LastTicket = 0;
    };
    const std::shared_ptr<ViewChangeWaits> m_pViewWaits = std::make_shared<ViewChangeWaits>();
    std::atomic<bool> m_bClosing{false};
    std::atomic<ZCMixerView*> m_pOverviewPage{nullptr};
    std::atomic<uint16_t> m_CurrentView{0xFFFF};
    std::atomic<bool> m_bMTCDisplay{false};
};
