// The main window's notifications, as signals: what the engine told (the notification road emits
// them on the GUI thread) and what one view or window operation tells the others. The road owns
// the one object; the views get it as their signal source and connect to its signals by type, so a
// renamed signal or a changed argument list fails to compile instead of connecting nothing.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <memory>

#include "zsmixerparam.h"
#include "zsmixerparamscenes.h"
#include "zssurfaceevent.h"
#include "zstopbarupdate.h"
#include "zsuserkeydata.h"

class QFrame;
class QWidget;
struct ZSReflashVNDevicesMessage;

class ZCMainWndEvents : public QObject
{
    Q_OBJECT
public:
    explicit ZCMainWndEvents(QObject* parent = nullptr);
    ~ZCMainWndEvents() override;

signals:
    // Top bar and tabs.
    void setTopBarMirrorStatus(int, int);
    void sendDataToTopbar(ZSTopBarUpdate);
    void tabDetached(int);
    void tabInserted(int);
    void dockUndockHPFloater(bool);
    void mainWndCloseRequested();
    void showTabPageRequested(int32_t view);  // the interface operation of this name emits it
    void toggleFullScreenRequested();
    void showNormalWindowRequested();
    // Progress and views.
    void updateProgressBarStatus(ZSMixerMsgProgress);
    void sessionConvertMessageDone();
    void loadTemplateProgress(int);
    void UpdateWindowMenuSelector(QVector<QFrame*>);
    void showMainView();
    void updateTempoValue();
    void toggleLockMixer();
    // Sessions and inventory.
    void currentSessionChanged(const QString&, const bool&);
    void sessionNoteUpdated(QString sessionNote);
    void inventoryChanged();
    void refreshView();
    void refreshViewAsync();
    void showGUIMask();
    void AudioParamsChanged();
    void presetDirty();  // the interface operation of this name emits it
    void TVNNetworkStatusChanged(bool);
    void veldranetStatus(int);
    void IOBoxIOModeChanged(QString, bool);
    void FWUpgradeStatus(int progress, QString statusText);
    void showInventoryTab();
    void deviceIdentifyStateChanged(QString deviceMac, uint deviceGender, bool identifyOnState);
    void exclusivenessNotification(QString qstrDeviceMac, bool bIsExclusive);
    // Messages.
    void updateDisplayMessage(int messageType, uint32_t severity, QString message);
    void setTopBarMessage(int severity, QString message);
    void setErrorEvent(int severity, int errorEvent, char* errorMessage);
    // Navigation and channels.
    void changeCurrentTab(int tab);               // the interface operation of this name emits it
    void changeCurrentSubView(uint16_t subView);  // the interface operation of this name emits it
    void goingDown();
    void currentChannelChanged(unsigned int);
    void currentChannelRecallSafe(bool);
    void currentChannelNameChanged(QString newChannelName);
    void channelNameChanged(tqMixerNS::ZSTrackID);
    void currentSessionNameChanged(QString newSessionName);
    void currentChannelChanged(unsigned int, unsigned int);
    // Audio network and devices.
    void srModeChanged(int mode);
    void enableSRPrefCB(bool);
    void soeMasterChanged();
    void sessionConversionNotices(const QString& msg);
    void deviceHDAssignmentChanged(QString mac);
    void userSRChanged(uint32_t sampleRate);
    void deviceChannelConfigurationChanged(const QString& mac);
    void pluginBypassStateChanged(QVariant& pluginData, bool newState);
    void networkInterfaceChanged(QString);
    void sessionDirtyStatus(bool bIsDirty);
    void iomIncompatible();
    void initPatchScrolling();
    void audioDropCount();  // the interface operation of this name emits it
    void enableMixerTab();
    void CloseDialog();
    // Scenes.
    void storeNewScene();  // the interface operation of this name emits it
    void SceneHotChanged(ZSAuiHotScens hotList);
    void sceneNameChanged(int sceneIndex, QString sceneName);
    void sceneExternalIdChanged(int sceneIndex, int sceneExternalIndex);
    void sceneListChanged();
    void sceneScopeUpdate();
    void currentSceneChanged(int sceneIndex);
    void sceneUndoCount(int iUndoCount);
    void sceneDirtyChanged(bool);
    void recallSafeChainerControlsUpdate();
    void recallSafeRoutingsUpdate();
    // Surface drivers.
    void surfaceDriverStatusChanged(QString, QString, long, QString);
    void surfaceDriverStatusChanged();
    // User-key actions.
    void openSceneMenu();
    void closeSceneMenu();
    void nextSceneSelection(bool bOpenMenu);
    void previousSceneSelection();
    void openSceneSubmenu();
    void closeSceneSubmenu();
    void recallSelectedScene();
    void changeRoutingRecallSafe(bool, bool);
    void saveChannelPreset();
    void copyChannelPreset();
    void pasteChannelPreset();
    void copyPluginPreset();
    void pastePluginPreset();
    void routeAllRacks();  // the interface operation of this name emits it
    void showSceneMenu();
    void showPresetMenu();
    void sceneUndo();
    void requestStoreSceneFromUserKeys();
    void recallHotScene(int32_t);
    void setSelectedChannelRecallSafe();
    // Console state.
    void consoleLockStatus(bool);
    void surfaceLockStatus(bool);
    void cueStatusChanged(bool);
    void talkStatusChanged(bool);
    void displayMTCModeChanged();
    void midiTimeCodeChanged(QString);
    void tapTempoPressed();
    void tempoChanged(double);
    void syncTempoChanged();
    void presetSaved(const QString&);
    void presetLoaded(const QString&);
    void loadSession();
    void saveSession();
    // A save of the session starts (save, save as, template), before anything is written: an edit
    // the user has not ended yet (a note typed without Return) is ended first, so what the user
    // sees when pressing SAVE is what is saved. Emitted on the GUI thread.
    void sessionSaveStarting();
    void requestAudioGlitchWarningDisplay(int);
    void mixerConfigChanged();
    void updateConfigOptions(bool);
    void mixerSettingsLockOptionChanged();
    void mixerLockStatus(int);
    void clockTimeChanged(QString);
    void midiFollowProgramChangeStatus(bool);
    void viewChangeUpdateFinished();
    // A key's record as the engine side now holds it: key index, key set, record.
    void userKeyDataNotified(int, int, const ZSUserKeyData&);
    // The engine side asks for the key menu at a point over a widget (none from the engine).
    void displayUserDefinedKeysMenu(const QPoint&, QWidget*);
    void connectionsConflictsErrorMsg(const QString&);
    void updateCPUUsage(uint32_t avg, uint32_t peak);
    void updateMEMUsage(uint);
    void autoConfigButtonBlinking(bool bMode);
    void unlockRequested();  // the unlock() of the interface emits it after unchecking the lock button
    void showPlugin();
    void hidePlugin();
    void requestFullScreen(QWidget*);
    void resizePopUp(unsigned int, unsigned int);
    void KnKOwnershipChanged(unsigned int);
    void clearRecallSafe();  // the interface operation of this name emits it
    void changeYJSettingsForRemoteConsole(QVariant);
    void loadSessionFromSurface(QVariant);
    void updatePluginStateToSnapshot(tqMixerNS::ZSTrackID, double);
    void tempoTimerTimeout(bool state_hint);
    void reflashVNDevices(std::shared_ptr<ZSReflashVNDevicesMessage>);
    void lockButtonPressed(bool bNewLockStatus);
};
