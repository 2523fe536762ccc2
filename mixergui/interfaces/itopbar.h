// The top bar as the main window and the pop-up windows drive it: tab pages and their selection,
// the lock page, channel and preset display, scenes, status texts and meters. The operations keep
// the order of the top bar's virtual table.
#pragma once

#include <QFrame>
#include <QString>
#include <QVector>

#include <cstdint>

class QWidget;
class ZCGeneralTabPage;
class ZSSurfaceViewID;

class ITopBar
{
public:
    virtual ~ITopBar() = default;
    virtual QWidget* GetWidget() = 0;
    virtual void SetTabButtonPanel(QWidget* panel) = 0;
    virtual void AddTabPage(ZCGeneralTabPage* page, QWidget* tabButton) = 0;
    virtual int CreateLockPage(uint32_t width, uint32_t height, const QString& style) = 0;
    virtual int ShowLockPage() = 0;
    virtual int HideLockPage(uint16_t view) = 0;
    virtual bool SelectTabPage(uint16_t view) = 0;
    virtual void RemoveTabPage(uint16_t view) = 0;
    virtual void InsertTabPage(ZCGeneralTabPage* page) = 0;
    virtual void SetTabButtonDragEnabled(uint16_t view, bool enabled) = 0;
    virtual int GetCheckedTabId() = 0;
    virtual void SetDisableDetachedTabButtons(bool disable) = 0;
    virtual bool HasTabPage(uint16_t view) = 0;
    virtual int GetTabPageCount() = 0;
    virtual void HideToolBar() = 0;
    virtual void SetUpdateValue(int value) = 0;
    virtual void EnableSnapshotMenu(bool enable) = 0;
    virtual void SetRemoteConsoleFlag(bool flag) = 0;
    virtual void ApplyIndicatorUpdate(int indicator, int status) = 0;
    virtual void UpdatePresetLabel(const QString& text) = 0;
    virtual uint32_t GetLockPageWidth() = 0;
    virtual uint32_t GetLockPageHeight() = 0;
    virtual QString GetLockPageStyleSheet() = 0;
    virtual void DetachTabPage(uint16_t view) = 0;
    virtual void RefreshPresetLabel() = 0;
    virtual void SetCurrentTabId(uint16_t view) = 0;
    virtual void SetChannelName(const QString& name) = 0;
    virtual void SetPresetLabel(const QString& text) = 0;
    virtual void GetCurrentPresetText(QString& text) = 0;
    virtual void ShowChannelDisplay() = 0;
    virtual bool IsMixerOrChannelTab() = 0;
    virtual void HideChannelNavigation() = 0;
    virtual void ShowChannelNavigation() = 0;
    virtual void SetConsoleLocked(bool locked) = 0;
    virtual void StepChannel(int delta) = 0;
    virtual void SetTempo(int tempo) = 0;
    virtual int GetTempo() = 0;
    virtual QString GetChannelNameBGStyleString() = 0;
    virtual QString GetCurrentPresetName() = 0;
    virtual bool IsTalkBackActive() = 0;
    virtual void SetTalkBackActive(bool active) = 0;
    virtual bool IsClearSoloLit() = 0;
    virtual void SetClearSoloLit(bool lit) = 0;
    virtual void SetSessionControlText(const QString& text, uint16_t id, int value) = 0;
    virtual void SetSessionControlTextAlt(const QString& text, uint16_t id, int value) = 0;
    virtual bool IsMainTab() = 0;
    virtual bool IsShowOrSetupTab() = 0;
    virtual void SetSceneLabel(const QString& text) = 0;
    virtual void SetStatusText(const QString& text) = 0;
    virtual void SetMessageText(int kind, const QString& text) = 0;
    virtual void SetNetworkStatus(bool on) = 0;
    virtual void SetLockChecked(bool checked) = 0;
    virtual void ShowLockButton(bool shown) = 0;
    virtual void SetFullScreenChecked(bool checked) = 0;
    virtual void SetRackCountText(const QString& text) = 0;
    virtual void SetMTCText(const QString& text) = 0;
    virtual void BuildSceneMenu(bool noHeader) = 0;
    virtual void BuildHotScenesMenu() = 0;
    virtual void ShowSceneMenu() = 0;
    virtual void OpenSceneMenu() = 0;
    virtual bool IsSceneMenuOpen() = 0;
    virtual int StoreScene() = 0;
    virtual void RecallSceneByNumber() = 0;
    virtual bool IsLocked() = 0;
    virtual bool IsNetworkStatusOn() = 0;
    virtual QString GetRackCountText() = 0;
    virtual QString GetSceneLabelText() = 0;
    virtual QString GetStatusText() = 0;
    virtual QString GetMessageText() = 0;
    virtual void StartMeterTimer() = 0;
    virtual int GetCPUMeterValue() = 0;
    virtual void SetCPUMeterValue(int value) = 0;
    virtual int GetPeakMeterValue() = 0;
    virtual void SetPeakMeterValue(int value) = 0;
    virtual void SetCPUMeterStyle(const QString& style) = 0;
    virtual void SetPeakMeterStyle(const QString& style) = 0;
    virtual void UpdateWindowList(QVector<QFrame*> frames) = 0;
    virtual void SetIndicatorStatus(uint16_t indicator, int status) = 0;
    virtual int GetIndicatorStatus(uint16_t indicator, const ZSSurfaceViewID& view) = 0;
    virtual void FinishInitialization() = 0;
};
