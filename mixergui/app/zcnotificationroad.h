// The one crossing from the engine's threads to the GUI thread. The engine and the surface-driver
// library call this object (it is their notification client); a call on their thread copies what
// it needs, hands the copy over in one of three named ways, and returns:
//   Post      a deep copy in a custom event, run on the GUI thread in the order posted;
//   Coalesce  the newest copy of a kind that may come faster than anyone reads it (time code,
//             tempo); a copy not yet run is replaced by a newer one;
//   Ask       a question run on the GUI thread, in order with the posted copies, whose answer the
//             asking thread waits for, at most a bound; then it goes on with a fixed answer.
// Whatever touches the main window, a page or a widget runs on the GUI thread, in customEvent, and
// is handled there: nothing it delivers is posted again. Engine-thread code waits on nothing but
// an ask, and emits no signal.
#pragma once

#include <QObject>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "tqthread.h"
#include "zcmainwndevents.h"
#include "zctx_app_interface.h"

class ZCGUICustomEvent;
class ZCMixerAppMainWnd;
class ZCMixerView;
class ZSSurfaceControlInfo;
class ZSFloatingWindowsSurfaceControlInfo;
namespace tqMixerNS {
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
    // How long a surface's question (a view change, the scene menu) holds the engine's thread.
    static constexpr int kDefaultAskWaitMs = 5000;
    // How long the engine's thread waits for the user to answer the output-reassignment question;
    // after it, the engine reads "not accepted" and a later answer is dropped.
    static constexpr int kDefaultQuestionWaitMs = 120000;

    // A question for the GUI thread.
    struct ZSAsk
    {
        // What is asked, for the log line of a question left unanswered.
        const char* m_What = "question";
        // GUI thread: the answer.
        std::function<int()> m_Question;
        // What the asking thread reads when the GUI thread has not answered within the bound (or
        // the window is closing).
        int m_Unanswered = 0;
        int m_WaitMs = kDefaultAskWaitMs;
        // Whether a question the GUI thread has not begun when the bound ends still runs there
        // (its answer is dropped); else it is dropped unrun.
        bool m_bRunLate = false;
        // GUI thread: takes down a question still running when the bound ends (a dialog whose
        // answer would go nowhere); none leaves it to finish.
        std::function<void()> m_Withdraw;
    };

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

    // The three hand-overs (any thread). Post and Coalesce own the event from here on. Ask runs
    // the question at once on the GUI thread; on another it waits for the GUI thread's answer.
    void Post(ZCGUICustomEvent* event);
    void Coalesce(int slot, ZCGUICustomEvent* event);
    int Ask(ZSAsk ask);
    // While held, what is posted waits here in its order and goes to the GUI thread at the release
    // (any thread): the start-up serves events while the console starts, before the window is
    // complete enough to act on the engine's news. An ask waits for its bound meanwhile.
    void HoldPosts();
    void ReleasePosts();

    // Settings (GUI thread, or before the engine notifies).
    void SetAskWaitMs(int ms) { m_AskWaitMs = ms; }
    void SetQuestionWaitMs(int ms) { m_QuestionWaitMs = ms; }
    // A close was accepted: no engine thread may start waiting for the GUI thread any more.
    void SetClosing() { m_bClosing = true; }
    // Ends every wait of an asking thread now, as the running out of its bound does (any thread).
    void EndAskWaits();
    // The view the window shows, for surfaces that ask on their own threads.
    void SetCurrentView(uint16_t view) { m_CurrentView = view; }
    bool HasSectionControlHandler(const ZTSectionControlKey& key) const;
    // Whether the time code is displayed: switched by the engine's own setting, on its thread.
    bool IsDisplayingMTC() const { return m_bMTCDisplay; }
    // GUI thread: the function a key has now been assigned, for the answer a console's key gets
    // at once on the engine's thread.
    void SetUserKeyFunction(const ZTUserKey& key, int32_t function);

    // For the parameter rows, on the GUI thread.
    ZCMixerAppMainWnd& Window() const { return m_Wnd; }
    // The notification signals the road emits on the GUI thread; the views connect to them.
    ZCMainWndEvents& GetEvents() const { return m_Events; }
    // Hands the event to every shown page among the views, in their order, as the page kind (with
    // its own view index, or -1).
    void DeliverToShownPages(ZCGUICustomEvent& event, const std::vector<uint16_t>& views, int pageKind,
                             bool pageViewIndex);

protected:
    void customEvent(QEvent* event) override;

private:
    // GUI thread: the posted halves of an ask, by its ticket.
    void Answer(int ticket);
    void Withdraw(int ticket);
    // GUI thread: a view change the engine has finished is finished for its page, when shown.
    void FinishViewChange(uint16_t view);
    // The engine's output-reassignment question: the answer goes into the engine's own record.
    void AskOutputReassignment(tqMixerNS::ZSMixerBasicStruct& message);
    bool IsOnGUIThread() const;
    // Any thread: whether the key's function acts on press or release.
    bool WillKeyRun(const ZTUserKey& key, bool released) const;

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
    mutable ZCMainWndEvents m_Events;
    tqTarnoV12_3_0_112::tqThread::ZCThreadRef m_GUIThread;
    std::mutex m_HoldMutex;
    bool m_bHeld = false;
    std::vector<std::unique_ptr<ZCGUICustomEvent>> m_Held;
    // The newest copy of each coalesced slot not yet run.
    std::mutex m_CoalesceMutex;
    std::map<int, std::unique_ptr<ZCGUICustomEvent>> m_Coalesced;
    std::atomic<int> m_AskWaitMs{kDefaultAskWaitMs};
    std::atomic<int> m_QuestionWaitMs{kDefaultQuestionWaitMs};
    // The asks not yet answered, by ticket, under a lock of ours (the ticket alone crosses in a
    // posted event). They outlive the road, which may go while a thread still waits.
    struct ZSOpenAsk
    {
        ZSAsk m_Ask;
        bool m_bRunning = false;
        bool m_bAnswered = false;
        bool m_bExpired = false;  // the asking thread has stopped waiting
        bool m_bEnded = false;    // its wait was ended before its bound
        int m_Answer = 0;
    };
    struct ZSAsks
    {
        std::mutex m_Mutex;
        std::condition_variable m_Done;
        std::map<int, ZSOpenAsk> m_Open;
        int m_LastTicket = 0;
        bool m_bGone = false;  // the road went: nobody will answer
    };
    const std::shared_ptr<ZSAsks> m_pAsks = std::make_shared<ZSAsks>();
    std::atomic<bool> m_bClosing{false};
    std::atomic<uint16_t> m_CurrentView{0xFFFF};
    std::atomic<bool> m_bMTCDisplay{false};
    // The function of every assigned key, written on the GUI thread and read on the engine's.
    mutable std::mutex m_KeysMutex;
    std::map<ZTUserKey, int32_t> m_KeyFunctions;
};
