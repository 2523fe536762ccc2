// The overview module's controller: what the overview tab drives. Control informations arrive on
// the console's notification thread and only update the model; everything that touches a widget
// is done on the GUI thread, either because the tab calls it there or by a queued hand-over.
#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "zcoverviewinterfaces.h"
#include "zcoverviewmodel.h"
#include "zcqueuedcalls.h"

class ZCOverviewView;

class ZCOverviewController final : public ZCOverviewControllerInterface
{
public:
    // Made on the GUI thread (the tab's setup call); listener may be null (then nothing is sent).
    ZCOverviewController(ZCOverviewListenerInterface* listener, uint16_t viewNumber);
    ~ZCOverviewController() override;

    void SetValue(int value) override;
    void HandleControlInfo(const ZSSurfaceControlInfo* info, bool otherKind) override;
    void HandleControlInfoKind2(const ZSSurfaceControlInfo* info) override;
    void HandleControlInfoKind3(const ZSSurfaceControlInfo* info) override;
    void HandleControlInfoKind4(const ZSSurfaceControlInfo* info) override;
    void HandleControlInfoKind8(const ZSSurfaceControlInfo* info) override;
    void OpenPlugMenu() override;
    void OnPluginHidden() override;
    void HandleControlInfoKind6(const ZSSurfaceControlInfo* info) override;
    void HandleControlInfoKind5(const ZSSurfaceControlInfo* info) override;
    void HandleControlInfoKind9(const ZSSurfaceControlInfo* info) override;
    void SetConsoleLocked(bool locked) override;
    ZSOverviewMenuResult ShowPopupMenu(tqTarnoV12_3_0_112::PluginViewManager::ZSMenu* menu) override;
    void Redraw() override;
    void SetMenuCreationOptions(const tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions* options) override;

    // The helper's calls, on the GUI thread: show the view inside the native window, hide it, draw.
    int Show(uint64_t nativeWindowId);
    int Hide();
    int DrawNow();

    // What the view asks of the console, through the listener.
    void AskStrips();
    void AskMeters();
    void ToggleMute(int place);
    void AskIOMenu(int place, bool outputs);
    // Asks the console to have every rack routed; nothing while the console is locked.
    void RouteAllRacks();

    const ZCOverviewModel& Model() const { return m_Model; }
    bool IsConsoleLocked() const { return m_bLocked.load(); }
    uint16_t ViewNumber() const { return m_ViewNumber; }
    std::string StatusText() const;

    // Test hooks: every call as "Name@gui" or "Name@other" (the thread it came on); and a chooser
    // that answers ShowPopupMenu instead of showing the menu.
    std::vector<std::string> Calls() const;
    static std::vector<std::string> CallsOfView(uint16_t viewNumber);
    using ZTMenuChooser = std::function<int32_t(tqTarnoV12_3_0_112::PluginViewManager::ZSMenu*)>;
    static void SetMenuChooser(ZTMenuChooser chooser);

private:
    void Note(const char* call);
    void SetStatus(const std::string& text);
    // Refreshes the view on the GUI thread; many requests before it runs make one refresh.
    void ScheduleRefresh();
    void SendOperation(uint16_t operation, int32_t trackType, int32_t trackIndex, double value);
    bool StripAt(int place, ZSOverviewStrip& strip) const;

    ZCOverviewListenerInterface* m_pListener;
    const uint16_t m_ViewNumber;
    ZCOverviewModel m_Model;
    ZCQueuedCalls m_GuiCalls;  // lives on the GUI thread: runs the hand-overs from other threads
    QPointer<ZCOverviewView> m_pView;
    std::atomic<bool> m_bRefreshPending{false};
    std::atomic<bool> m_bLocked{false};
    const tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions* m_pMenuOptions = nullptr;

    mutable std::mutex m_NoteLock;
    std::vector<std::string> m_Calls;
    std::string m_Status;
};
