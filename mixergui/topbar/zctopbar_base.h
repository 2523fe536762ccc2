// The part of the top bar that no product changes: the page map and tab selection, detaching tabs,
// the lock page, the preset-menu pop-up, the channel display (name editing, track colour, quick
// navigation) and the tempo display. It reaches its widgets only through the accessors the
// product's top bar answers from its form, and the engine only through the main-window interface.
#pragma once

#include <QFrame>
#include <QMap>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <optional>

#include "itopbar.h"
#include "zcuserkeyselection.h"

class QAbstractButton;
class QAction;
class QBoxLayout;
class QMenu;
class QMouseEvent;
class QProgressBar;
class QRadioButton;
class QSlider;
class QTimer;
class ZCContinousControl;
class ZCInLineTextEdit;
class ZCLockTab;
class ZCMainWndEvents;
class ZCMainWndInterface;
class ZCTopBar_Common;
class ZCTopbarBtnPanel;

namespace tqMixerNS {
struct ZSMixerParamLockOptions;
}

class ZCTopBar_Base : public QFrame,
                      public ITopBar,
                      public tqMixerAppUtils::ZIAllChannelInformationForUserKeyMenuInterface
{
    Q_OBJECT
public:
    // The view ids of the tab pages; 0 to 5 are the main pages.
    enum ZETabView : uint16_t
    {
        eTabMixer1 = 0,
        eTabMixer2 = 1,
        eTabChannel = 2,
        eTabShow = 3,
        eTabPatch = 4,
        eTabSetup = 5,
        eTabCount = 6
    };
    static const QString kMenuStyle;
    static const QString& kCPUUnavailableStyle;

    ZCTopBar_Base(ZCMainWndInterface* mainWnd, ZCMainWndEvents* emitter, QWidget* parent = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCTopBar_Base() override;

    // ---- The top bar's own operations --------------------------------------------------------
    virtual void StopTimers();
    virtual void UpdateCPUMeters(int load, int peak) = 0;
    virtual void ShowCPUMetersUnavailable();
    virtual void FillPresetMenu();
    virtual ZCInLineTextEdit* GetChannelNameField() = 0;
    virtual ZCContinousControl* GetTempoField() = 0;
    virtual QProgressBar* GetCPUMeter() = 0;
    virtual QSlider* GetPeakMeter() = 0;
    virtual QRadioButton* GetTempoLED() = 0;
    virtual QAbstractButton* GetPresetButton() = 0;
    virtual void PopUpPresetMenu();
    virtual void WriteTempo(double tempo);
    virtual void PopUpSceneMenu();

    // ---- ITopBar -----------------------------------------------------------------------------
    QWidget* GetWidget() override { return this; }
    void SetTabButtonPanel(QWidget* panel) override;
    void AddTabPage(ZCGeneralTabPage* page, QWidget* tabButton) override;
    int CreateLockPage(uint32_t width, uint32_t height, const QString& style) override;
    int ShowLockPage() override;
    int HideLockPage(uint16_t view) override;
    bool SelectTabPage(uint16_t view) override;
    void RemoveTabPage(uint16_t view) override;
    void InsertTabPage(ZCGeneralTabPage* page) override;
    void SetTabButtonDragEnabled(uint16_t view, bool enabled) override;
    int GetCheckedTabId() override;
    void SetDisableDetachedTabButtons(bool disable) override { m_bDisableDetachedButtons = disable; }
    bool HasTabPage(uint16_t view) override { return m_Pages.contains(view); }
    int GetTabPageCount() override { return m_Pages.size(); }
    void SetUpdateValue(int) override {}
    // Nothing in this product takes a snapshot menu; the callers rely on no result.
    void EnableSnapshotMenu(bool) override {}
    void SetRemoteConsoleFlag(bool) override {}
    void ApplyIndicatorUpdate(int indicator, int status) override;
    void UpdatePresetLabel(const QString& text) override { SetPresetLabel(text); }
    uint32_t GetLockPageWidth() override { return m_LockPageWidth; }
    uint32_t GetLockPageHeight() override { return m_LockPageHeight; }
    QString GetLockPageStyleSheet() override { return m_LockPageStyle; }
    void DetachTabPage(uint16_t view) override;
    void RefreshPresetLabel() override;
    void SetCurrentTabId(uint16_t view) override { m_CurrentTabId = view; }
    void SetChannelName(const QString& name) override;
    void GetCurrentPresetText(QString& text) override;
    bool IsMixerOrChannelTab() override;
    void StepChannel(int delta) override;
    void SetTempo(int tempo) override;
    int GetTempo() override;
    QString GetChannelNameBGStyleString() override;
    QString GetCurrentPresetName() override;
    void SetSessionControlText(const QString&, uint16_t, int) override {}
    void SetSessionControlTextAlt(const QString&, uint16_t, int) override {}
    bool IsMainTab() override { return m_CurrentTabId < eTabCount; }
    bool IsShowOrSetupTab() override { return m_CurrentTabId == eTabShow || m_CurrentTabId == eTabSetup; }
    void SetStatusText(const QString&) override {}
    void SetRackCountText(const QString&) override {}
    void OpenSceneMenu() override;
    int StoreScene() override;
    QString GetRackCountText() override { return QString(); }
    QString GetStatusText() override { return QString(); }
    void StartMeterTimer() override;
    int GetCPUMeterValue() override;
    void SetCPUMeterValue(int value) override;
    int GetPeakMeterValue() override;
    void SetPeakMeterValue(int value) override;
    void SetCPUMeterStyle(const QString& style) override;
    void SetPeakMeterStyle(const QString& style) override;
    void UpdateWindowList(QVector<QFrame*>) override {}
    void SetIndicatorStatus(uint16_t, int) override {}
    int GetIndicatorStatus(uint16_t, const ZSSurfaceViewID&) override { return 0; }
    void FinishInitialization() override {}

    // ---- ZIAllChannelInformationForUserKeyMenuInterface: the channel list for quick navigation --
    int GetParamForUserKeyMenu(tqMixerNS::ZSMixerParam& record) override;
    int GetControlForUserKeyMenu(tqMixerNS::ZSMixerControl& record) override;

    // ---- For the product's top bar and the tests ----------------------------------------------
    // With exactly Ctrl held, every entry but "User Presets" is disabled.
    static void KeepOnlyUserPresetsWithCtrl(QMenu* menu, Qt::KeyboardModifiers modifiers);
    ZCTopbarBtnPanel* GetTabButtonPanel() const { return m_pTabButtonPanel; }
    ZCTopBar_Common* GetStatusPart() const { return m_pStatusPart; }
    ZCLockTab* GetLockPage() const { return m_pLockPage; }
    QMenu* GetPresetMenu() const { return m_pPresetMenu; }
    QTimer* GetChannelFocusTimer() const { return m_pChannelFocusTimer; }
    uint16_t GetCurrentTabId() const { return m_CurrentTabId; }
    const QString& GetCurrentChannelName() const { return m_CurrentChannelName; }
    void SetRefocusChannelName(bool refocus) { m_bRefocusChannelName = refocus; }

signals:
    void panelButtonClicked(int id);
    void panelButtonDragged(int32_t view);
    // Where, on the screen, the user let go of a tab's button dragged off the panel: told just
    // before the tab is detached (and only when it is), so that its window opens there.
    void panelButtonDropped(int32_t view, const QPoint& at);
    void tabChangeRequested(int32_t view);
    void TempoButtonPressed(double tempo);

public slots:
    void OnPanelButtonDragged(int32_t view);
    void OnPanelButtonClicked(int id);
    void OnUpdateWindowMenuSelector(QVector<QFrame*> frames);
    void OnChannelEditingFinished();
    void OnChannelNameDClicked();
    void ChannelSelected(QAction* action);
    void OnChannelCtrlFocusOutTimeOut();
    void OnMainWindowGoingDown();
    void SetPresetNameDirty();
    void OnTempoButtonClicked();
    void OnTempoValueMousePressed(QMouseEvent* event);
    void OnDisplayTempoGUI(const double& tempo);
    void OnUpdateTempoValue();
    void OnLEDTimerTimeOut(bool on);
    void OnUpdateCPUUsage(int32_t load, int32_t peak);
    void OnSurfaceLockStatusChanged(bool locked);
    void OnPresetMenuRequested();
    void OnTempoValueChanged(double tempo);
    void OnSceneMenuDisplayRequested();

protected:
    // The lock flags the top bar acts on. The console's lock options also carry the password; only
    // the two flags leave the read, and the record is wiped when it goes.
    struct ZSLockFlags
    {
        bool m_Read = false;         // the console answered the read
        bool m_Locked = false;       // the console is locked
        bool m_LockSurface = false;  // the lock covers the surfaces and this program's pages
    };
    ZSLockFlags ReadLockFlags();
    // Whether the lock page must cover the pages: an unreadable lock state counts as covering,
    // so a failed read never uncovers a page of a locked console.
    bool LockCoversPages();
    // Shows the current channel's name and preset as the console holds them now. A top bar that
    // shows a page fills these itself rather than waiting to be told: what the console tells of its
    // current channel is addressed to a view, and a page that was hidden when it came (SETUP held up
    // by the warning after an unclean end, a page just detached) never hears it.
    void ReadChannelFromConsole();

    void SetStatusPart(ZCTopBar_Common* statusPart) { m_pStatusPart = statusPart; }
    void SetPageLayout(QBoxLayout* layout) { m_pPageLayout = layout; }
    QBoxLayout* GetPageLayout() const { return m_pPageLayout; }
    void ReplacePresetMenu(QMenu* menu);
    // The page of the current tab's view id, for the engine's addressing; empty when unknown.
    ZSSurfaceViewID CurrentViewID() const;
    bool IsRefocusChannelName() const { return m_bRefocusChannelName; }
    bool IsDisableDetachedButtons() const { return m_bDisableDetachedButtons; }
    // The top-left point of a menu that opens under the button, in global coordinates.
    QPoint MenuPositionUnder(QWidget* button);

    ZCMainWndInterface* m_pMainWndInt;

private:
    // Detaches the tab; droppedAt is where on the screen the user let go of its button, when it
    // was dragged off the panel.
    void DetachTab(uint16_t view, const std::optional<QPoint>& droppedAt);

    ZCTopBar_Common* m_pStatusPart = nullptr;
    QBoxLayout* m_pPageLayout = nullptr;
    ZCLockTab* m_pLockPage = nullptr;
    uint32_t m_LockPageWidth = 0;
    uint32_t m_LockPageHeight = 0;
    QString m_LockPageStyle;
    QString m_CurrentChannelName;
    QMap<uint16_t, ZCGeneralTabPage*> m_Pages;
    uint16_t m_CurrentTabId = 0xFFFF;
    QMenu* m_pPresetMenu = nullptr;
    QTimer* m_pChannelFocusTimer = nullptr;
    ZCTopbarBtnPanel* m_pTabButtonPanel = nullptr;
    bool m_bDisableDetachedButtons = false;
    bool m_bRefocusChannelName = false;
};
