// The SETUP tab: a selector column on the left, its pages beside it (the system inventory, the
// mixer settings and the user-interface settings) and a selector column on the right. It switches
// pages, tells the control surfaces which page shows, hands surface information and engine
// notifications to the page they concern and lets the main window open the inventory page. It
// keeps no mixer state of its own.
#pragma once

#include <QMap>

#include <cstdint>

#include "zcgeneraltabpage.h"

class ISystemInventoryTab;
class QHBoxLayout;
class ZCCustomTab;
class ZCMainWndEvents;
class ZCMainWndInterface;
class ZSSurfaceControlInfo;

class ZCSetupTab : public ZCGeneralTabPage
{
    Q_OBJECT

public:
    enum ZEPageId : int
    {
        ePageInventory = 0,
        ePageMixerSettings = 1,
        ePageUISettings = 2,
    };
    // The selector id that quits the program, and the sub-page id reported for it.
    static constexpr int32_t kQuitId = 2147483647;
    static constexpr int kQuitSubView = 15;
    static constexpr uint16_t kTabId = eSurfaceView_Setup;

    ZCSetupTab(ZCMainWndInterface* mainWnd, ZCMainWndEvents* signalSource, QWidget* parent = nullptr,
               Qt::WindowFlags flags = Qt::WindowFlags());

    void SetSubViewSelector(ZCCustomTab* selector);
    void SetRightPanelSelector(ZCCustomTab* selector);
    void SetSystemInventoryTab(ISystemInventoryTab* page) { m_pInventory = page; }
    // Opens the inventory page, only while the tab shows.
    void ShowSystemInventory();

    // GUI thread: hands the information to the settings page of its sub view; stage 0 (the
    // notification road's delivery) only while the tab is shown, stage 1 always.
    int NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo* info, int stage) override;
    void NotifyView_MixerStruct(const tqMixerNS::ZSMixerBasicStruct*, int) override {}
    // A parameter or control notification for the inventory page: a device rename or a refresh.
    virtual void NotifyView_MixerNotification(const tqMixerNS::ZSMixerBasicStruct* record, int code);
    void AddPage(QWidget* page) override;
    virtual void BuildSettingsControlMaps();
    virtual double GetCurrentSubViewValue() const { return m_CurrentSubView; }
    virtual ISystemInventoryTab* GetSystemInventoryTab() const { return m_pInventory; }
    virtual QWidget* GetMixerSettingsPage() const { return m_Pages.value(ePageMixerSettings); }
    virtual QWidget* GetUISettingsPage() const { return m_Pages.value(ePageUISettings); }
    virtual void HandleInventoryCode(int code);
    virtual int GetCheckedSubViewId() const;

    int GetCurrentSubView() const { return m_CurrentSubView; }
    QWidget* GetPage(int id) const { return m_Pages.value(id); }
    ZCCustomTab* GetSubViewSelector() const { return m_pSubViewSelector; }
    ZCCustomTab* GetRightPanelSelector() const { return m_pRightPanel; }

signals:
    void quitApplication();
    void handleChangeSubViewByMirror(int);

public slots:
    void OnSubViewChanged(int32_t id);
    void OnRightPanelButtonClicked(int32_t id);
    int RefreshView();

protected:
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void ReportSubViewToSurfaces();
    bool IsInventoryShowing() const;
    void RenameTile(const QString& key, const QString& name);
    void RefreshInventory();

    int m_CurrentSubView = ePageInventory;
    QHBoxLayout* m_pMainHLayout = nullptr;
    ZCCustomTab* m_pRightPanel = nullptr;
    ISystemInventoryTab* m_pInventory = nullptr;
    ZCMainWndInterface* m_pMainWndInterface;
    ZCCustomTab* m_pSubViewSelector = nullptr;
    QMap<int, QWidget*> m_Pages;
};
