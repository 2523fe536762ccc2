// The overview page ("MIXER1", "MIXER2"): its content is drawn by the overview module, which the
// surface-driver library loads for the product. The page hands the module a listener (its way to
// the engine and the main window), shows and hides the module's window in a frame as the page and
// the main window are shown and hidden, passes on the control informations addressed to the
// overview, builds the channels' routing menus the module is to show, and tells it of the console
// lock. Everything here runs on the GUI thread: the notification road delivers the control
// informations there.
#pragma once

#include <QMetaType>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zcgeneraltabpage.h"
#include "zcmenuuicustomization.h"
#include "zcmixermenuprovider.h"
#include "zcmixermenuutils.h"
#include "zcoverviewinterfaces.h"
#include "zssurfacecontrolinfo.h"

class QHBoxLayout;
class ZCMainWndInterface;
namespace tqMixerNS {
struct ZSMixerParam;
}

// A control information travels by value from the notifying thread to the GUI thread.
Q_DECLARE_METATYPE(ZSSurfaceControlInfo)

class ZCOverviewTab : public ZCGeneralTabPage,
                      public ZCOverviewListenerInterface,
                      public tqMixerMenuUtilsNS::ZCMixerMenuProvider,
                      public tqMixerMenuUtilsNS::ZCMixerGeneratorProvider
{
    Q_OBJECT
public:
    using ZTMenuOptions = tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions;
    using ZTMenuAction = tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuAction;

    // The frame for the module's window is frameWidth x frameHeight. The console lock reaches the
    // module through OnConsoleLockStatusChanged, which the GUI builder connects to the window's
    // notifications.
    ZCOverviewTab(ZCMainWndInterface* mainWnd, const int* frameWidth, const int* frameHeight, QWidget* parent,
                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCOverviewTab() override;

    // Where the application's popup-menu options come from once a module is loaded (the
    // application object's start-up record); unset, the tab keeps its own.
    void SetMenuOptionsSource(std::function<ZTMenuOptions()> source) { m_MenuOptionsSource = std::move(source); }

    // 0, or -2002 when the library refuses the module for this application code.
    int LoadOverviewModule(const char* applicationCode);
    // The file LoadOverviewModule loads for the product: the main executable of its module's bundle
    // below the program's folder. Empty when the product has no module or its bundle holds none.
    static std::string GetOverviewModuleFile(const char* applicationCode, const std::string& programFolder);
    // Drives the module's window towards "shown" while the main window is visible and this page
    // is current, reports a change of that to the engine, then has the module redraw.
    void UpdatePluginDisplayState();

    int NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo* info, int kind) override;
    int NotifyView_SurfaceCInfo_OnMainThread(const ZSSurfaceControlInfo* info) override;
    // Parameter notifications come through customEvent (HandleGUIEvent) instead.
    void NotifyView_MixerStruct(const tqMixerNS::ZSMixerBasicStruct*, int) override {}

    int PageActivated();
    int PageDeactivated();
    // -7 before the module's window was shown; otherwise the module draws at once.
    int RefreshPage();
    int ActivateView() override { return PageActivated(); }
    int DeactivateView() override { return PageDeactivated(); }
    int RedrawView() override { return RefreshPage(); }

    // What a GUI-thread event posted to this page carries: payload kind 1, a control information
    // (with its notification kind); payload kind 0, a mixer struct. The application's event class
    // is unpacked by the application and handed here.
    void HandleGUIEvent(int payloadKind, const ZSSurfaceControlInfo* info, int infoKind,
                        const tqMixerNS::ZSMixerBasicStruct* record);

    // ZCOverviewListenerInterface, for the module; ZCMixerMenuProvider, for the routing menus.
    int SendSurfaceEvent(const ZSSurfaceEvent* event) override;
    int GetMixerParam(tqMixerNS::ZSMixerParam* param) override;
    int SetMixerParam(tqMixerNS::ZSMixerParam* param) override;
    bool ConfirmOutputsTakeover(const std::vector<std::string>& racks) override;
    int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override;
    int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) override;
    // ZCMixerGeneratorProvider: 0, or -17 when the id was registered already (the later wins).
    int CreateConnect(std::shared_ptr<ZTMenuAction> descriptor) override;

    bool IsPluginLoaded() const { return m_PluginHandle != nullptr; }
    bool IsPluginShown() const { return m_bPluginShown; }
    bool HasController() const;

signals:
    void openPlugMenu();
    void openDialog(const ZSSurfaceControlInfo info);

public slots:
    void OnConsoleLockStatusChanged(bool locked);
    void OnOpenPlugMenuRequested();
    void OnOpenDialogRequested(const ZSSurfaceControlInfo info);

protected:
    // menuKind: 3 inputs, 4 outputs. 0, or -1 when no popup could be created.
    int BuildMixerYJMenuData_IO(const tqMixerNS::ZSTrackID& track, int menuKind);
    // 0 (also for -1, nothing chosen), or -7 when the id was never registered.
    int DoMenuSelection(int id);
    void HandleMixerParamNotification(const tqMixerNS::ZSMixerParam* param);

private:
    ZCMainWndInterface* m_pMainWndInterface;
    QWidget* m_pOverviewFrameWidget = nullptr;
    QHBoxLayout* m_pFrameLayout = nullptr;
    void* m_PluginHandle = nullptr;
    // Set by the module's setup entry; owned by the module.
    ZCOverviewControllerInterface* m_pOverviewController = nullptr;
    ZTMenuOptions m_MenuOptions;
    std::function<ZTMenuOptions()> m_MenuOptionsSource;
    std::unique_ptr<tqMixerMenuUtilsNS::ZCMixerMenuUtils> m_pMenuUtils;
    bool m_bShown = false;
    bool m_bPluginShown = false;
    bool m_bReportedVisibility = false;
    // The descriptors of the menu being shown, by their whole action id: the routing menus number
    // their items past what 16 bits hold, and two items must never share an entry.
    std::map<int32_t, ZTMenuAction*> m_ActionMap;
    std::atomic<bool> m_bBusy{false};
};
