// SCAFFOLDING. The top bar, the tab pages, the selector panels, the channel preset menu and the
// user-key handler of the mixing views, the patch tab, the show tab and the setup tab are not built
// yet. Until each page's own work replaces it, the GUI builder makes the page here: a minimal
// page that shows the page's name, answers its interface with neutral values and keeps the
// behaviour the main window relies on (pages registered with the top bar, one page shown at a
// time, tab buttons that ask for a view change). None of this is the finished page.
#pragma once

#include <QFrame>
#include <QMap>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

#include "ichannelpresetmenu.h"
#include "ichildtabpage.h"
#include "ipatchtab.h"
#include "isysteminventorytab.h"
#include "itopbar.h"
#include "zcgeneraltabpage.h"
#include "zcscaffoldscenemenu.h"
#include "zcuserkeyhandler.h"

class QAbstractButton;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class ZCCustomTab;
class ZCLockTab;
class ZCMainWndInterface;

// Scaffolding: the tab-button strip of the top bar.
class ZCScaffoldTabButtonPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ZCScaffoldTabButtonPanel(QWidget* parent);
    void AddButton(QAbstractButton* button, int32_t id);
    bool SetCheckedButton(int32_t id);
    int32_t GetCheckedButtonId() const;
    QAbstractButton* Button(int32_t id) const;
    void SetTopMargin(int margin);
    int ButtonCount() const;

signals:
    void panelButtonClicked(int32_t id);

private:
    QButtonGroup* m_pBtnGrp;
    QHBoxLayout* m_pBtnLayout;
};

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

// Scaffolding: the patch tab with its selector panels kept but not used.
class ZCScaffoldPatchTab : public ZCScaffoldTabPage, public IPatchTab
{
    Q_OBJECT
public:
    explicit ZCScaffoldPatchTab(QWidget* parent = nullptr);
    void SetMainSelectorPanel(QWidget* panel) override;
    void SetRowSelectorPanel(QWidget* panel) override;
    void SetColSelectorPanel(ZCSubViewPanel* panel) override;
    void SetMatrixControlFrame(QWidget* frame) override;
    void AddMainViewToRowSelectorBtnsMapEntry(int mainButton, const std::vector<ZSSelectorButtonDescriptor>& list) override
    {
        m_RowLists[mainButton] = list;
    }
    void AddMainViewToColSelectorBtnsMapEntry(int mainButton, const std::vector<ZSSelectorButtonDescriptor>& list) override
    {
        m_ColLists[mainButton] = list;
    }
    void NotifyIOViewModeChanged() override { ++m_SubViewReports; }
    void SelectMainViewBySurfaceSubview(uint16_t subView) override { m_LastSurfaceSubView = subView; }
    void PrepareTab() override {}
    void PrepareSelectors() override {}
    void FinishPreparation() override {}

    std::map<int, std::vector<ZSSelectorButtonDescriptor>> m_RowLists;
    std::map<int, std::vector<ZSSelectorButtonDescriptor>> m_ColLists;
    QWidget* m_pMainSelector = nullptr;
    QWidget* m_pRowSelector = nullptr;
    QWidget* m_pColSelector = nullptr;
    QWidget* m_pMatrixFrame = nullptr;
    int m_SubViewReports = 0;
    int m_LastSurfaceSubView = -1;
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
    static constexpr int kPageId = 1;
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
    int m_Stored = 0;
};

// Scaffolding: the show and setup tabs host their child pages beside a selector.
class ZCScaffoldHostTab : public ZCScaffoldTabPage
{
    Q_OBJECT
public:
    ZCScaffoldHostTab(const QString& name, uint16_t tabId, QWidget* parent = nullptr);
    void SetSubViewSelector(QWidget* selector);
    void SetRightPanelSelector(QWidget* selector);
    void SetSystemInventoryTab(ISystemInventoryTab* inventory) { m_pInventory = inventory; }
    ISystemInventoryTab* GetSystemInventoryTab() const { return m_pInventory; }
    void AddPage(QWidget* page) override;

public slots:
    void ShowSystemInventory();
    // Shows the child page of the selector button's id, hides the others.
    void OnSubViewChanged(int32_t id);

signals:
    void quitApplication();

private:
    ISystemInventoryTab* m_pInventory = nullptr;
    ZCCustomTab* m_pOwnSelector = nullptr;
};

// Scaffolding: the top bar: a strip of tab buttons over the page area.
class ZCScaffoldTopBar : public QFrame, public ITopBar
{
    Q_OBJECT
public:
    ZCScaffoldTopBar(ZCMainWndInterface* intf, QObject* emitter, QWidget* parent);

    QWidget* GetWidget() override { return this; }
    void SetTabButtonPanel(QWidget* panel) override;
    void AddTabPage(ZCGeneralTabPage* page, QWidget* tabButton) override;
    int CreateLockPage(uint32_t width, uint32_t height, const QString& style) override;
    int ShowLockPage() override;
    int HideLockPage(uint16_t view) override;
    bool SelectTabPage(uint16_t view) override;
    void RemoveTabPage(uint16_t view) override;
    void InsertTabPage(ZCGeneralTabPage* page) override;
    void SetTabButtonDragEnabled(uint16_t, bool) override {}
    int GetCheckedTabId() override;
    void SetDisableDetachedTabButtons(bool) override {}
    bool HasTabPage(uint16_t view) override { return m_Pages.contains(view); }
    int GetTabPageCount() override { return m_Pages.size(); }
    void HideToolBar() override;
    void SetUpdateValue(int) override {}
    void EnableSnapshotMenu(bool enable) override { m_pSceneMenu->SetEnabled(enable); }
    void SetRemoteConsoleFlag(bool) override {}
    void ApplyIndicatorUpdate(int, int) override {}
    void UpdatePresetLabel(const QString& text) override { SetPresetLabel(text); }
    uint32_t GetLockPageWidth() override { return m_LockWidth; }
    uint32_t GetLockPageHeight() override { return m_LockHeight; }
    QString GetLockPageStyleSheet() override { return m_LockStyle; }
    void DetachTabPage(uint16_t) override {}
    void RefreshPresetLabel() override {}
    void SetCurrentTabId(uint16_t view) override { m_CurrentTabId = view; }
    void SetChannelName(const QString&) override {}
    void SetPresetLabel(const QString& text) override { m_PresetLabel = text.isEmpty() ? QStringLiteral("PRESET") : text; }
    void GetCurrentPresetText(QString&) override {}
    void ShowChannelDisplay() override {}
    bool IsMixerOrChannelTab() override { return m_CurrentTabId == 0 || m_CurrentTabId == 2 || m_CurrentTabId == 4; }
    void HideChannelNavigation() override {}
    void ShowChannelNavigation() override {}
    void SetConsoleLocked(bool) override {}
    void StepChannel(int) override {}
    void SetTempo(int) override {}
    int GetTempo() override { return 0; }
    QString GetChannelNameBGStyleString() override { return QString(); }
    QString GetCurrentPresetName() override { return m_PresetLabel; }
    bool IsTalkBackActive() override { return false; }
    void SetTalkBackActive(bool) override {}
    bool IsClearSoloLit() override { return false; }
    void SetClearSoloLit(bool) override {}
    void SetSessionControlText(const QString&, uint16_t, int) override {}
    void SetSessionControlTextAlt(const QString&, uint16_t, int) override {}
    bool IsMainTab() override { return m_CurrentTabId <= 5; }
    bool IsShowOrSetupTab() override { return m_CurrentTabId == 3 || m_CurrentTabId == 5; }
    void SetSceneLabel(const QString& text) override { m_pSceneMenu->SetLabel(text); }
    void SetStatusText(const QString&) override {}
    void SetMessageText(int, const QString&) override {}
    void SetNetworkStatus(bool) override {}
    void SetLockChecked(bool checked) override { m_bLocked = checked; }
    void ShowLockButton(bool) override {}
    void SetFullScreenChecked(bool checked) override { m_bFullScreen = checked; }
    void SetRackCountText(const QString&) override {}
    void SetMTCText(const QString&) override {}
    void BuildSceneMenu(bool noHeader) override { m_pSceneMenu->Build(noHeader); }
    void BuildHotScenesMenu() override {}
    void ShowSceneMenu() override { m_pSceneMenu->Show(); }
    void OpenSceneMenu() override { BuildSceneMenu(false), ShowSceneMenu(); }
    bool IsSceneMenuOpen() override { return m_pSceneMenu->IsOpen(); }
    int StoreScene() override { return m_pSceneMenu->Store(); }
    void RecallSceneByNumber() override {}
    bool IsLocked() override { return m_bLocked; }
    bool IsNetworkStatusOn() override { return false; }
    QString GetRackCountText() override { return QString(); }
    QString GetSceneLabelText() override { return m_pSceneMenu->GetLabelText(); }
    QString GetStatusText() override { return QString(); }
    QString GetMessageText() override { return QString(); }
    void StartMeterTimer() override { m_bMeterTimerStarted = true; }
    int GetCPUMeterValue() override { return 0; }
    void SetCPUMeterValue(int) override {}
    int GetPeakMeterValue() override { return 0; }
    void SetPeakMeterValue(int) override {}
    void SetCPUMeterStyle(const QString&) override {}
    void SetPeakMeterStyle(const QString&) override {}
    void UpdateWindowList(QVector<QFrame*>) override {}
    void SetIndicatorStatus(uint16_t, int) override {}
    int GetIndicatorStatus(uint16_t, const ZSSurfaceViewID&) override { return 0; }
    void FinishInitialization() override { m_pSceneMenu->RefreshLabel(); }

    ZCScaffoldTabButtonPanel* GetPanel() const { return m_pPanel; }
    ZCScaffoldSceneMenu* GetSceneMenu() const { return m_pSceneMenu; }
    ZCLockTab* GetLockPage() const { return m_pLockPage; }
    bool IsFullScreenChecked() const { return m_bFullScreen; }
    bool IsMeterTimerStarted() const { return m_bMeterTimerStarted; }

signals:
    void panelButtonClicked(int);
    void panelButtonDragged(int32_t);
    void tabChangeRequested(int32_t);
    void TempoButtonPressed(double);
    void showSetup();

private slots:
    void OnPanelButtonClicked(int32_t id);

private:
    ZCMainWndInterface* m_pMainWndInt;
    QVBoxLayout* m_pLayout;
    QHBoxLayout* m_pToolBarLayout;
    QFrame* m_pToolBar;
    QFrame* m_pPageArea;
    QVBoxLayout* m_pPageLayout;
    ZCScaffoldTabButtonPanel* m_pPanel = nullptr;
    ZCScaffoldSceneMenu* m_pSceneMenu = nullptr;
    QMap<uint16_t, ZCGeneralTabPage*> m_Pages;
    ZCLockTab* m_pLockPage = nullptr;
    uint32_t m_LockWidth = 0;
    uint32_t m_LockHeight = 0;
    QString m_LockStyle;
    uint16_t m_CurrentTabId = 0xFFFF;
    QString m_PresetLabel = QStringLiteral("PRESET");
    bool m_bLocked = false;
    bool m_bFullScreen = false;
    bool m_bMeterTimerStarted = false;
};

// Scaffolding: a selector panel of the patch tab.
class ZCSubViewPanel : public QFrame
{
    Q_OBJECT
public:
    ZCSubViewPanel(bool vertical, int buttonCount, QWidget* parent);
    void SetScrollEnabled(bool enabled) { m_bScroll = enabled; }
    void SetExclusive(bool exclusive) { m_bExclusive = exclusive; }
    bool IsVertical() const { return m_bVertical; }
    int GetButtonCount() const { return m_ButtonCount; }
    bool m_bScroll = false;
    bool m_bExclusive = false;

private:
    bool m_bVertical;
    int m_ButtonCount;
};

// Scaffolding: the patch tab's main selector panel.
class ZCScaffoldMainPanel : public QFrame
{
    Q_OBJECT
public:
    explicit ZCScaffoldMainPanel(QWidget* parent);
    void AddPanelButton(QAbstractButton* button, int id);
    void SetCheckedButton(int id);
    int CheckedId() const;
    int ButtonCount() const;

private:
    QButtonGroup* m_pGroup;
    QHBoxLayout* m_pLayout;
};

// Scaffolding: the channel preset menu.
class ZCScaffoldChannelPresetMenu : public QWidget, public IChannelPresetMenu
{
    Q_OBJECT
public:
    explicit ZCScaffoldChannelPresetMenu(ZCMainWndInterface* intf);
    void PrepareChannelPresetMenu(QMenu*, int) override {}
    void PrepareSessionMenu(QMenu*, int) override {}
    void PrepareChannelSceneMenu(QMenu*, int) override {}
    int m_Pastes = 0;

signals:
    void updateTrackStateToSnapshot();
    void presetSaved(const QString&);
    void presetLoaded(const QString&);

public slots:
    void OnPastePreset() { ++m_Pastes; }
    void OnCopyPreset() {}
    void OnSavePreset() {}
    void OnRouteAllRacks() {}
};

// Scaffolding: the user-key handler with empty key tables.
class ZCScaffoldUserKeyHandler : public ZCUserKeyHandler
{
    Q_OBJECT
public:
    explicit ZCScaffoldUserKeyHandler(QWidget* parent) : ZCUserKeyHandler(parent) { hide(); }
    void AssignUserKey(const ZTUserKey&, const ZSUserKeyData&, bool) override {}
    ZSUserKeyData GetUserKeyData(const ZTUserKey&) override { return ZSUserKeyData(); }
    int UpdateUserKeyTexts(const QStringList&) override { return 0; }
    QString GetIndexDescriptionText(int) override { return QString(); }
    tqMixerNS::ZSTrackID PopPreviousChannel() override { return tqMixerNS::ZSTrackID(); }
    void OnCurrentChannelChanged() override { ++m_ChannelChanges; }
    QMenu* PrepareKeyMenu(QMenu* menu, const ZTUserKey&) override { return menu; }
    void SetMenuKey(int32_t, int16_t) override {}
    int m_ChannelChanges = 0;
};
