// SCAFFOLDING. The tab pages and the setup tab's pages are not built
// yet. Until each page's own work replaces it, the GUI builder makes the page here: a minimal
// page that shows the page's name, answers its interface with neutral values and keeps the
// behaviour the main window relies on (pages registered with the top bar, one page shown at a
// time). None of this is the finished page.
#pragma once

#include <QFrame>
#include <QMap>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

#include "ichildtabpage.h"
#include "isysteminventorytab.h"
#include "zcgeneraltabpage.h"

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class ZCCustomTab;
class ZCMainWndInterface;

// Scaffolding: a top-level page that shows its name.
class ZCScaffoldTabPage : public ZCGeneralTabPage
{
    Q_OBJECT
public:
    ZCScaffoldTabPage(const QString& name, uint16_t tabId, QWidget* parent = nullptr);
    int NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo*, int) override { return 0; }
    void NotifyView_MixerStruct(const tqMixerNS::ZSMixerBasicStruct*, int) override {}
    // Child pages go beside the page's name, keyed by their ids.
    void AddPage(QWidget* page) override;
    int ActivateView() override { return ++m_Activations, 0; }
    int DeactivateView() override { return ++m_Deactivations, 0; }
    int m_Activations = 0;
    int m_Deactivations = 0;

protected:
    QHBoxLayout* m_pContentLayout;
};

// Scaffolding: a child page (scenes, sessions, settings) that shows its title.
class ZCScaffoldChildPage : public IChildTabPage
{
    Q_OBJECT
public:
    ZCScaffoldChildPage(int pageId, const QString& title, QWidget* parent = nullptr);
    int GetPageId() override { return m_PageId; }
    QString GetTabTitle() override { return m_Title; }
    void SetTabTitle(QString title) override;
    int RefreshPage() override { return 0; }

private:
    int m_PageId;
    QString m_Title;
    QLabel* m_pLabel;
};

// Scaffolding: the system-inventory page.
class ZCScaffoldInventoryPage : public ZCScaffoldChildPage, public ISystemInventoryTab
{
    Q_OBJECT
public:
    static constexpr int kPageId = 0;
    explicit ZCScaffoldInventoryPage(QWidget* parent = nullptr);
    QWidget* GetPageWidget() override { return this; }
    void SetPageStyleSheet(const QString& style) override { setStyleSheet(style); }
    void SetPageObjectName(const QString&) override {}
    int GetInventoryPageId() override { return GetPageId(); }
    void SetInventoryTitle(const QString& title) override { SetTabTitle(title); }
    void GetCurrentTilePosition(int& first, int& second) override { first = second = -1; }
    void RefreshLanPortChoice() override {}
    void SetCurrentTileFlag(bool) override {}
    void StoreValue(int value) override { m_Stored = value; }
    void HandleOpenIOModules() override {}
    int RefreshSystemGUI() override { return 0; }
    void SetDeviceTileText(const QString&, const QString&) override {}
    bool IsPageVisible() override { return isVisible(); }
    int m_Stored = 0;
};
