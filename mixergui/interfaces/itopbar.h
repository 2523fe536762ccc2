// The top bar as the main window and the pop-up windows drive it: tab pages and their selection,
// the lock page, channel and preset display, scenes, status texts and meters. The operations keep
// the order of the top bar's virtual table; the check below fails to compile when one moves.
#pragma once

#include <QFrame>
#include <QString>
#include <QVector>

#include <cstdint>

#include "zcslotorder.h"

// Declares the operations through which other windows drive the top bar without knowing the class
// behind it; only the destructor has a body here. Tab pages come in as pointers, and operations
// such as SelectTabPage name one by a 16-bit view number, while texts, meters, scenes and
// indicators go through small set, get and show operations. Each operation is followed by a
// ZC_SLOT line, which gives the class a constant named kSlot_ plus the operation's name. The check
// after the class reads these constants, so declaration, slot line and list have to be changed
// together.
class QWidget;
class ZCGeneralTabPage;
class ZSSurfaceViewID;

// A class stays abstract until it overrides every pure operation below. None of the queries is
// const, so a const ITopBar cannot be asked even for its page count; adding const to one here
// changes its signature, and an override left without const would no longer override it.
class ITopBar
{
public:
    // Virtual, so that deleting through an ITopBar pointer also runs the implementing class's
    // destructor.
    virtual ~ITopBar() = default;
    // The slot line belongs directly under its function. The check sees the constants, not the
    // functions, so the pair has to move as one.
    ZC_SLOT(Destructor);
    virtual QWidget* GetWidget() = 0;
    ZC_SLOT(GetWidget);
    virtual void SetTabButtonPanel(QWidget* panel) = 0;
    ZC_SLOT(SetTabButtonPanel);
    // Takes the page together with its button, whereas InsertTabPage takes the page alone.
    virtual void AddTabPage(ZCGeneralTabPage* page, QWidget* tabButton) = 0;
    ZC_SLOT(AddTabPage);
    // The sizes are unsigned while Qt's widget sizes are int, so a negative int turns into a huge
    // number: -1 arrives as 4294967295.
    virtual int CreateLockPage(uint32_t width, uint32_t height, const QString& style) = 0;
    ZC_SLOT(CreateLockPage);
    virtual int ShowLockPage() = 0;
    ZC_SLOT(ShowLockPage);
    // Needs a view number, although ShowLockPage takes none, so the caller must know which view to
    // name when the lock page goes.
    virtual int HideLockPage(uint16_t view) = 0;
    ZC_SLOT(HideLockPage);
    virtual bool SelectTabPage(uint16_t view) = 0;
    ZC_SLOT(SelectTabPage);
    virtual void RemoveTabPage(uint16_t view) = 0;
    ZC_SLOT(RemoveTabPage);
    virtual void InsertTabPage(ZCGeneralTabPage* page) = 0;
    ZC_SLOT(InsertTabPage);
    virtual void SetTabButtonDragEnabled(uint16_t view, bool enabled) = 0;
    ZC_SLOT(SetTabButtonDragEnabled);
    // Returns int, not the uint16_t the other tab operations take. Compare the result before
    // narrowing it: a -1 cast to uint16_t becomes 65535, which looks like an ordinary view number.
    virtual int GetCheckedTabId() = 0;
    ZC_SLOT(GetCheckedTabId);
    // The flag runs against its neighbours: true means disabled here, but enabled in
    // SetTabButtonDragEnabled and EnableSnapshotMenu.
    virtual void SetDisableDetachedTabButtons(bool disable) = 0;
    ZC_SLOT(SetDisableDetachedTabButtons);
    virtual bool HasTabPage(uint16_t view) = 0;
    ZC_SLOT(HasTabPage);
    virtual int GetTabPageCount() = 0;
    ZC_SLOT(GetTabPageCount);
    virtual void HideToolBar() = 0;
    ZC_SLOT(HideToolBar);
    virtual void SetUpdateValue(int value) = 0;
    ZC_SLOT(SetUpdateValue);
    virtual void EnableSnapshotMenu(bool enable) = 0;
    ZC_SLOT(EnableSnapshotMenu);
    virtual void SetRemoteConsoleFlag(bool flag) = 0;
    ZC_SLOT(SetRemoteConsoleFlag);
    // Takes the indicator as int, while SetIndicatorStatus and GetIndicatorStatus take uint16_t. A
    // number passed on to those keeps only its low 16 bits, so 65539 would arrive as 3.
    virtual void ApplyIndicatorUpdate(int indicator, int status) = 0;
    ZC_SLOT(ApplyIndicatorUpdate);
    virtual void UpdatePresetLabel(const QString& text) = 0;
    ZC_SLOT(UpdatePresetLabel);
    virtual uint32_t GetLockPageWidth() = 0;
    ZC_SLOT(GetLockPageWidth);
    virtual uint32_t GetLockPageHeight() = 0;
    ZC_SLOT(GetLockPageHeight);
    virtual QString GetLockPageStyleSheet() = 0;
    ZC_SLOT(GetLockPageStyleSheet);
    virtual void DetachTabPage(uint16_t view) = 0;
    ZC_SLOT(DetachTabPage);
    virtual void RefreshPresetLabel() = 0;
    ZC_SLOT(RefreshPresetLabel);
    virtual void SetCurrentTabId(uint16_t view) = 0;
    ZC_SLOT(SetCurrentTabId);
    virtual void SetChannelName(const QString& name) = 0;
    ZC_SLOT(SetChannelName);
    virtual void SetPresetLabel(const QString& text) = 0;
    ZC_SLOT(SetPresetLabel);
    // Hands the text back through the reference, so the caller needs a QString variable of its
    // own; GetCurrentPresetName returns its text by value instead.
    virtual void GetCurrentPresetText(QString& text) = 0;
    ZC_SLOT(GetCurrentPresetText);
    virtual void ShowChannelDisplay() = 0;
    ZC_SLOT(ShowChannelDisplay);
    virtual bool IsMixerOrChannelTab() = 0;
    ZC_SLOT(IsMixerOrChannelTab);
    virtual void HideChannelNavigation() = 0;
    ZC_SLOT(HideChannelNavigation);
    virtual void ShowChannelNavigation() = 0;
    ZC_SLOT(ShowChannelNavigation);
    // Separate from SetLockChecked and IsLocked further down; nothing in this interface ties the
    // three together, so a caller cannot assume that one call covers the others.
    virtual void SetConsoleLocked(bool locked) = 0;
    ZC_SLOT(SetConsoleLocked);
    // The step is signed, so it can carry a move back as well as forward.
    virtual void StepChannel(int delta) = 0;
    ZC_SLOT(StepChannel);
    virtual void SetTempo(int tempo) = 0;
    ZC_SLOT(SetTempo);
    virtual int GetTempo() = 0;
    ZC_SLOT(GetTempo);
    virtual QString GetChannelNameBGStyleString() = 0;
    ZC_SLOT(GetChannelNameBGStyleString);
    virtual QString GetCurrentPresetName() = 0;
    ZC_SLOT(GetCurrentPresetName);
    virtual bool IsTalkBackActive() = 0;
    ZC_SLOT(IsTalkBackActive);
    virtual void SetTalkBackActive(bool active) = 0;
    ZC_SLOT(SetTalkBackActive);
    virtual bool IsClearSoloLit() = 0;
    ZC_SLOT(IsClearSoloLit);
    virtual void SetClearSoloLit(bool lit) = 0;
    ZC_SLOT(SetClearSoloLit);
    virtual void SetSessionControlText(const QString& text, uint16_t id, int value) = 0;
    ZC_SLOT(SetSessionControlText);
    // Has the same parameters as SetSessionControlText but a name of its own. An overload would
    // not do, because its slot constant would have the same name as the first one's.
    virtual void SetSessionControlTextAlt(const QString& text, uint16_t id, int value) = 0;
    ZC_SLOT(SetSessionControlTextAlt);
    virtual bool IsMainTab() = 0;
    ZC_SLOT(IsMainTab);
    virtual bool IsShowOrSetupTab() = 0;
    ZC_SLOT(IsShowOrSetupTab);
    virtual void SetSceneLabel(const QString& text) = 0;
    ZC_SLOT(SetSceneLabel);
    virtual void SetStatusText(const QString& text) = 0;
    ZC_SLOT(SetStatusText);
    // The kind goes in here but GetMessageText does not give it back, so a caller that wants to
    // restore a message must remember the kind itself.
    virtual void SetMessageText(int kind, const QString& text) = 0;
    ZC_SLOT(SetMessageText);
    virtual void SetNetworkStatus(bool on) = 0;
    ZC_SLOT(SetNetworkStatus);
    virtual void SetLockChecked(bool checked) = 0;
    ZC_SLOT(SetLockChecked);
    virtual void ShowLockButton(bool shown) = 0;
    ZC_SLOT(ShowLockButton);
    virtual void SetFullScreenChecked(bool checked) = 0;
    ZC_SLOT(SetFullScreenChecked);
    virtual void SetRackCountText(const QString& text) = 0;
    ZC_SLOT(SetRackCountText);
    virtual void SetMTCText(const QString& text) = 0;
    ZC_SLOT(SetMTCText);
    // A negative flag: pass false to ask for the header.
    virtual void BuildSceneMenu(bool noHeader) = 0;
    ZC_SLOT(BuildSceneMenu);
    virtual void BuildHotScenesMenu() = 0;
    ZC_SLOT(BuildHotScenesMenu);
    virtual void ShowSceneMenu() = 0;
    ZC_SLOT(ShowSceneMenu);
    virtual void OpenSceneMenu() = 0;
    ZC_SLOT(OpenSceneMenu);
    virtual bool IsSceneMenuOpen() = 0;
    ZC_SLOT(IsSceneMenuOpen);
    virtual int StoreScene() = 0;
    ZC_SLOT(StoreScene);
    // No number is passed in despite the name; the implementation has to obtain it itself.
    virtual void RecallSceneByNumber() = 0;
    ZC_SLOT(RecallSceneByNumber);
    virtual bool IsLocked() = 0;
    ZC_SLOT(IsLocked);
    virtual bool IsNetworkStatusOn() = 0;
    ZC_SLOT(IsNetworkStatusOn);
    virtual QString GetRackCountText() = 0;
    ZC_SLOT(GetRackCountText);
    virtual QString GetSceneLabelText() = 0;
    ZC_SLOT(GetSceneLabelText);
    virtual QString GetStatusText() = 0;
    ZC_SLOT(GetStatusText);
    virtual QString GetMessageText() = 0;
    ZC_SLOT(GetMessageText);
    virtual void StartMeterTimer() = 0;
    ZC_SLOT(StartMeterTimer);
    virtual int GetCPUMeterValue() = 0;
    ZC_SLOT(GetCPUMeterValue);
    virtual void SetCPUMeterValue(int value) = 0;
    ZC_SLOT(SetCPUMeterValue);
    virtual int GetPeakMeterValue() = 0;
    ZC_SLOT(GetPeakMeterValue);
    virtual void SetPeakMeterValue(int value) = 0;
    ZC_SLOT(SetPeakMeterValue);
    virtual void SetCPUMeterStyle(const QString& style) = 0;
    ZC_SLOT(SetCPUMeterStyle);
    virtual void SetPeakMeterStyle(const QString& style) = 0;
    ZC_SLOT(SetPeakMeterStyle);
    // The list comes by value, which is cheap because QVector shares its data until one side
    // changes it. The frames themselves are not copied, so a kept list must not outlive them.
    virtual void UpdateWindowList(QVector<QFrame*> frames) = 0;
    ZC_SLOT(UpdateWindowList);
    virtual void SetIndicatorStatus(uint16_t indicator, int status) = 0;
    ZC_SLOT(SetIndicatorStatus);
    // Reading takes a surface view besides the indicator number, though SetIndicatorStatus takes
    // none.
    virtual int GetIndicatorStatus(uint16_t indicator, const ZSSurfaceViewID& view) = 0;
    ZC_SLOT(GetIndicatorStatus);
    // An operation added after this one leaves the earlier slots in place. One inserted higher up
    // moves those behind it, so implementations and callers must all be rebuilt together.
    virtual void FinishInitialization() = 0;
    ZC_SLOT(FinishInitialization);
};

// Evaluated while compiling, so it costs nothing at run time. The list repeats the declaration
// order by hand: if GetTempo and its slot line moved above SetTempo, the list would still name
// SetTempo first and the build would stop. A new operation needs its entry here at the same
// position, as one that is left out is not checked.
static_assert(
    ZCSlotOrder::InOrder(
        ITopBar::kSlot_Destructor, ITopBar::kSlot_GetWidget, ITopBar::kSlot_SetTabButtonPanel,
        ITopBar::kSlot_AddTabPage, ITopBar::kSlot_CreateLockPage, ITopBar::kSlot_ShowLockPage,
        ITopBar::kSlot_HideLockPage, ITopBar::kSlot_SelectTabPage, ITopBar::kSlot_RemoveTabPage,
        ITopBar::kSlot_InsertTabPage, ITopBar::kSlot_SetTabButtonDragEnabled, ITopBar::kSlot_GetCheckedTabId,
        ITopBar::kSlot_SetDisableDetachedTabButtons, ITopBar::kSlot_HasTabPage, ITopBar::kSlot_GetTabPageCount,
        ITopBar::kSlot_HideToolBar, ITopBar::kSlot_SetUpdateValue, ITopBar::kSlot_EnableSnapshotMenu,
        ITopBar::kSlot_SetRemoteConsoleFlag, ITopBar::kSlot_ApplyIndicatorUpdate, ITopBar::kSlot_UpdatePresetLabel,
        ITopBar::kSlot_GetLockPageWidth, ITopBar::kSlot_GetLockPageHeight, ITopBar::kSlot_GetLockPageStyleSheet,
        ITopBar::kSlot_DetachTabPage, ITopBar::kSlot_RefreshPresetLabel, ITopBar::kSlot_SetCurrentTabId,
        ITopBar::kSlot_SetChannelName, ITopBar::kSlot_SetPresetLabel, ITopBar::kSlot_GetCurrentPresetText,
        ITopBar::kSlot_ShowChannelDisplay, ITopBar::kSlot_IsMixerOrChannelTab, ITopBar::kSlot_HideChannelNavigation,
        ITopBar::kSlot_ShowChannelNavigation, ITopBar::kSlot_SetConsoleLocked, ITopBar::kSlot_StepChannel,
        ITopBar::kSlot_SetTempo, ITopBar::kSlot_GetTempo, ITopBar::kSlot_GetChannelNameBGStyleString,
        ITopBar::kSlot_GetCurrentPresetName, ITopBar::kSlot_IsTalkBackActive, ITopBar::kSlot_SetTalkBackActive,
        ITopBar::kSlot_IsClearSoloLit, ITopBar::kSlot_SetClearSoloLit, ITopBar::kSlot_SetSessionControlText,
        ITopBar::kSlot_SetSessionControlTextAlt, ITopBar::kSlot_IsMainTab, ITopBar::kSlot_IsShowOrSetupTab,
        ITopBar::kSlot_SetSceneLabel, ITopBar::kSlot_SetStatusText, ITopBar::kSlot_SetMessageText,
        ITopBar::kSlot_SetNetworkStatus, ITopBar::kSlot_SetLockChecked, ITopBar::kSlot_ShowLockButton,
        ITopBar::kSlot_SetFullScreenChecked, ITopBar::kSlot_SetRackCountText, ITopBar::kSlot_SetMTCText,
        ITopBar::kSlot_BuildSceneMenu, ITopBar::kSlot_BuildHotScenesMenu, ITopBar::kSlot_ShowSceneMenu,
        ITopBar::kSlot_OpenSceneMenu, ITopBar::kSlot_IsSceneMenuOpen, ITopBar::kSlot_StoreScene,
        ITopBar::kSlot_RecallSceneByNumber, ITopBar::kSlot_IsLocked, ITopBar::kSlot_IsNetworkStatusOn,
        ITopBar::kSlot_GetRackCountText, ITopBar::kSlot_GetSceneLabelText, ITopBar::kSlot_GetStatusText,
        ITopBar::kSlot_GetMessageText, ITopBar::kSlot_StartMeterTimer, ITopBar::kSlot_GetCPUMeterValue,
        ITopBar::kSlot_SetCPUMeterValue, ITopBar::kSlot_GetPeakMeterValue, ITopBar::kSlot_SetPeakMeterValue,
        ITopBar::kSlot_SetCPUMeterStyle, ITopBar::kSlot_SetPeakMeterStyle, ITopBar::kSlot_UpdateWindowList,
        ITopBar::kSlot_SetIndicatorStatus, ITopBar::kSlot_GetIndicatorStatus, ITopBar::kSlot_FinishInitialization),
    "ITopBar keeps the order of the top bar's virtual table");
