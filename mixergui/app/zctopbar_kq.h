// The KQ4 product's top bar: the top bar base on the product's toolbar form. It answers the base's
// widget accessors from the form, shows the status part's load figures on its meters, the scene
// label, the channel display, messages, network status and time code, and wires the toolbar's
// controls to the main window. The GUI builder makes one for the main window.
#pragma once

#include <QString>

#include "mainwndtopbar_kq.h"
#include "zctopbar_base.h"

class QHBoxLayout;
class QMenu;
class QTimer;
class ZCScaffoldSceneMenu;

class ZCTopBar_KQ : public ZCTopBar_Base
{
    Q_OBJECT
public:
    static constexpr int kAudioDropHoldMs = 2000;
    static const QString kEmptySceneListText;

    ZCTopBar_KQ(ZCMainWndInterface* mainWnd, QObject* emitter, QWidget* parent = nullptr,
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
    void BuildSceneMenu(bool noHeader) override;
    void BuildHotScenesMenu() override;
    void ShowSceneMenu() override;
    bool IsSceneMenuOpen() override;
    void RecallSceneByNumber() override;
    bool IsLocked() override;
    bool IsNetworkStatusOn() override;
    QString GetSceneLabelText() override;
    QString GetMessageText() override;

    const Ui::MainWndTopBar_KQ& Form() const { return m_Form; }
    bool IsAudioDropShown() const { return m_bAudioDrop; }
    QTimer* GetAudioDropTimer() const { return m_pAudioDropTimer; }
    ZCScaffoldSceneMenu* GetSceneMenu() const { return m_pSceneMenu; }

signals:
    void toggleFullScreen();
    void lockButtonPressed(bool locked);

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

private:
    // The toolbar controls a console lock over the surfaces disables; the lock button stays.
    QList<QWidget*> LockableControls() const;
    void ConnectForm();
    // Makes a track current and shows it on the CHANNEL page.
    void ShowTrackOnChannelPage(const tqMixerNS::ZSTrackID& track);
    // Fills the quick-navigation menu with the channels of the console (nothing when the list
    // cannot be read).
    void FillQuickNavigationMenu(QMenu* menu);
    void ConnectMainWindow(QObject* emitter);

    Ui::MainWndTopBar_KQ m_Form;
    QHBoxLayout* m_pPageRow = nullptr;
    // Until the product's own scene menu is built: the scaffolding's, on the form's name and button.
    ZCScaffoldSceneMenu* m_pSceneMenu = nullptr;
    QTimer* m_pAudioDropTimer = nullptr;
    bool m_bAudioDrop = false;
};
