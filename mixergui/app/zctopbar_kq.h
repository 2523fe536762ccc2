// The KQ4 product's top bar: the top bar base on the product's toolbar form. It answers the base's
// widget accessors from the form, shows the status part's load figures on its meters, the scene
// label, the channel display, messages, network status and time code, and wires the toolbar's
// controls to the main window; its scene menu stores, recalls and lists the console's scenes. The
// GUI builder makes one for the main window and one for each pop-up window.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>

#include <vector>

#include "scenelistentry.h"

#include "mainwndtopbar_kq.h"
#include "zctopbar_base.h"

class QAction;
class QHBoxLayout;
class QMouseEvent;
class QTimer;

class ZCTopBar_KQ : public ZCTopBar_Base
{
    Q_OBJECT
public:
    static constexpr int kAudioDropHoldMs = 2000;
    static const QString kEmptySceneListText;
    // The scene menu's entries (their data is their text) and its hot-scenes sub-menu.
    static const QString kStoreNewEntry;
    static const QString kStoreEntry;
    static const QString kRecallSceneEntry;
    static const QString kHotScenesTitle;
    static constexpr int kSceneMenuWidth = 250;

    ZCTopBar_KQ(ZCMainWndInterface* mainWnd, ZCMainWndEvents* emitter, QWidget* parent = nullptr,
                Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCTopBar_KQ() override;

    // ZCTopBar_Base
    void StopTimers() override;
    void UpdateCPUMeters(int load, int peak) override;
    void ShowCPUMetersUnavailable() override;
    ZCInLineTextEdit* GetChannelNameField() override;
    ZCContinousControl* GetTempoField() override;
    QProgressBar* GetCPUMeter() override;
    QSlider* GetPeakMeter() override;
    QRadioButton* GetTempoLED() override;
    QAbstractButton* GetPresetButton() override;
    // The channel preset menu's sections, then the base's part.
    void FillPresetMenu() override;

    // ITopBar, the operations this product answers itself
    void SetTabButtonPanel(QWidget* panel) override;
    bool SelectTabPage(uint16_t view) override;
    void HideToolBar() override;
    // The scene menu's button is switched with it.
    void EnableSnapshotMenu(bool enable) override;
    void SetPresetLabel(const QString& text) override;
    void ShowChannelDisplay() override;
    void HideChannelNavigation() override;
    void ShowChannelNavigation() override;
    void SetConsoleLocked(bool locked) override;
    bool IsTalkBackActive() override;
    void SetTalkBackActive(bool active) override;
    bool IsClearSoloLit() override;
    void SetClearSoloLit(bool lit) override;
    void SetSceneLabel(const QString& text) override;
    void SetMessageText(int kind, const QString& text) override;
    void SetNetworkStatus(bool on) override;
    void SetLockChecked(bool checked) override;
    void ShowLockButton(bool shown) override;
    void SetFullScreenChecked(bool checked) override;
    void SetMTCText(const QString& text) override;
    // A new scene menu: unless noHeader "Store New", "Store", "Recall Scene..." and the hot
    // scenes; always the console's scenes in pages of 25 ("No Scenes" when there are none).
    void BuildSceneMenu(bool noHeader) override;
    // The "Hot Scenes" sub-menu of the scene menu: one entry per slot that holds a scene.
    void BuildHotScenesMenu() override;
    // Modal below the scene name; nothing while it is the active window.
    void ShowSceneMenu() override;
    bool IsSceneMenuOpen() override;
    // Asks for a scene number within the list and recalls it; nothing with no scenes.
    void RecallSceneByNumber() override;
    bool IsLocked() override;
    bool IsNetworkStatusOn() override;
    QString GetSceneLabelText() override;
    QString GetMessageText() override;

    const Ui::MainWndTopBar_KQ& Form() const { return m_Form; }
    bool IsAudioDropShown() const { return m_bAudioDrop; }
    QTimer* GetAudioDropTimer() const { return m_pAudioDropTimer; }
    QMenu* GetSceneMenu() const { return m_pSceneMenu; }
    const std::vector<SceneListEntry>& GetSceneList() const { return m_SceneList; }

signals:
    void toggleFullScreen();
    void lockButtonPressed(bool locked);
    // Asks the main window for the SETUP page.
    void showSetup();

public slots:
    void OnPreviousChannelBtnClicked();
    void OnNextChannelBtnClicked();
    void OnChannelCtrlFocusOut();
    void OnCurrentChannelChanged(unsigned int channel);
    void OnCurrentChannelNameChanged(const QString& name);
    void OnRecallSafeControlChanged();
    void OnPresetBtnClicked();
    // The channel list at the cursor; choosing one makes it current.
    void PrepareAndDisplayQuickNavigationMenu();
    void OnClearSoloBtnClicked();
    void OnShowCUEBtnClicked();
    void OnShowTalkBackBtnClicked();
    void OnTalkBackBtnPressed();
    void OnTalkBackBtnReleased();
    void OnTalkBackBtnTouchBegin();
    void OnTalkBackBtnTouchEnd();
    // The console's talk state: the talk button looks pushed while the talkback is on, whoever
    // turned it on (this button, a user key, another surface).
    void OnTalkStatusChanged(bool talking);
    void OnPresetSave(const QString& name);
    void OnPresetLoad(const QString& name);
    void OnCueStatusChanged(bool on);
    void OnLockBtnClicked();
    void OnLockStatusChanged(int status);
    void OnConsoleLockStatusChanged(bool locked);
    void OnFullScreenBtnClicked();
    void OnAboutBtnClicked();
    void OnErrorMessageChanged(int kind, QString text);
    void OnMIDITimeCodeChanged(QString text);
    void OnTVNNetworkStatusChanged(bool on);
    void AudioDropsOccurred();
    void OnAudioDropTimeOut();
    // The scene name (left button only) and the scene menu's button open the scene menu.
    void OnSceneNameClicked(QMouseEvent* event);
    void OnSceneMenuBtnClicked();
    // By the entry's data: store, store new, recall by number, or recall the scene of that index.
    void OnSceneMenuItemClicked(QAction* action);

private:
    // The channel's colour behind its name, and the name's ink readable on it.
    void ApplyChannelColour();
    // The toolbar controls a console lock over the surfaces disables; the lock button stays.
    QList<QWidget*> LockableControls() const;
    void ConnectForm();
    // Makes a track current and shows it on the CHANNEL page.
    void ShowTrackOnChannelPage(const tqMixerNS::ZSTrackID& track);
    // Fills the quick-navigation menu with the channels of the console (nothing when the list
    // cannot be read).
    void FillQuickNavigationMenu(QMenu* menu);
    void ConnectMainWindow(ZCMainWndEvents* emitter);
    // A new, empty scene menu in place of the last one.
    void ReplaceSceneMenu();

    Ui::MainWndTopBar_KQ m_Form;
    QHBoxLayout* m_pPageRow = nullptr;
    // Replaced by each BuildSceneMenu; the scene list is the one that build read.
    QPointer<QMenu> m_pSceneMenu;
    std::vector<SceneListEntry> m_SceneList;
    // Off: the scene menu opens by no road and its button stays disabled, a lock or unlock
    // of the console notwithstanding, until it is turned on again.
    bool m_bSceneMenuEnabled = true;
    // While a lock over the surfaces holds the toolbar disabled.
    bool m_bToolbarLocked = false;
    QTimer* m_pAudioDropTimer = nullptr;
    bool m_bAudioDrop = false;
};
