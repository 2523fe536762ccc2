// The MIXER SETTINGS page's form and behaviour: start-up choice, auto save, logging, patch
// warnings, the console lock options, the tempo corner and the mode buttons bound to the setup
// view's controls. The engine holds every value: the page reads them each time it is shown and
// writes one at once when the user changes a widget; showing the page writes nothing.
//
// The lock password is the engine's: the page sends a new one only in the write that follows the
// user typing it, wipes its copy straight after, and asks the engine to check the typed password
// before a protected lock or the password protection itself is removed.
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "zcinputdlginterface.h"
#include "zclazyform.h"
#include "zcsettingstab_base.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class ZCContinousControl;
class ZCMainWndEvents;

namespace tqMixerNS {
struct ZSMixerParam;
}

class ZCSettingsTab_KQ4LookAndFeel : public ZCSettingsTab_Base, public ZCInputDlgInterface
{
    Q_OBJECT

public:
    static constexpr double kTempoMin = 5.0;
    static constexpr double kTempoMax = 500.0;
    static constexpr int kLockedAnswer = -7;

    // mainWnd is the signal source of the main window (scene, configuration, tempo and LED).
    ZCSettingsTab_KQ4LookAndFeel(ZCMainWndInterface* mainWndInterface, ZCMainWndEvents* mainWnd,
                                 QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    int RefreshPage() override;
    int BuildControlMaps() override;
    int UpdateViewBySurfaceCInfo(const ZSSurfaceControlInfo* info) override;
    // The lock password dialog's keyboard button: the console shows its on-screen keyboard.
    void ShowOnScreenKeyboard() override;
    // The page's widgets are made when it first shows, or when anything needs them first: a start
    // that never opens the page builds and styles none of them. What the main window reports
    // before is kept for them.
    void EnsureForm() { m_Form.Make(); }
    bool FormMade() const { return m_Form.IsMade(); }

    // Writes the four lock boxes; the password field carries `newPassword` (what the user has
    // just typed) or stays empty, which keeps the engine's password. The write's result; -1 off
    // the GUI thread.
    int LockOptionsChanged(const QString& newPassword = QString());
    // A lock box's new check state: true when the options were written. Removing a lock while a
    // password protects it needs the engine to accept the typed password first.
    bool AuthenticateAndSetLockSettings(int state);
    // False before the form is made: its boxes are read from the engine when it shows.
    bool IsAutoSaveEnabled() const;
    // The message an empty new password gets.
    static QString EmptyPasswordText();
    void RefreshTempo();
    // The studio family has no output alignment and offers the automatic set-up wizard; this
    // program is not of that family, so the constructor shows the alignment and hides the box.
    void ApplyApplicationFamily(bool studio);

    // The mode buttons with their control indices, and the three configuration buttons (16, 32,
    // 64 inputs) in configuration order.
    std::vector<std::pair<int, QAbstractButton*>> GetMappedButtons() const;
    std::vector<QAbstractButton*> GetConfigButtons() const;

signals:
    void tapTempoBtnPressed();
    void pluginLockOption(bool);
    void surfaceLockOption(bool);
    void routingLockOption(bool);

public slots:
    void OnUpdateConfigOptions(bool);
    void OnCurrentSceneChanged(int scene);
    void OnSetupTempoGUI(double tempo);
    void OnLEDTimerTimeOut(bool on);
    void OnTapTempoPressed();
    void OnTempoValueDragged(double value);
    void UpdatePluginLockOption(bool on);
    void UpdateSurfaceLockOption(bool on);
    void UpdateRoutingLockOption(bool on);

private slots:
    void on_m_pChannelRadioButtonSml_clicked() { LoadConfig(0); }
    void on_m_pChannelRadioButtonMed_clicked() { LoadConfig(1); }
    void on_m_pChannelRadioButtonBig_clicked() { LoadConfig(2); }
    void OnModeButtonClicked();
    void on_m_pLastSessionRadioButton_clicked();
    void on_m_pLoadLastStateRadioButton_clicked();
    void on_m_pLoadNewSessionRadioButton_clicked();
    void on_m_pAutoSaveDurationCheckBox_clicked();
    void on_m_pAutoSaveDurationCombo_activated(int index);
    void on_m_pAutoSaveSSEditCheckBox_clicked();
    void on_m_pVerboseLogCheckBox_stateChanged(int state);
    void on_m_pOpenLogsFolder_clicked();
    void on_m_pEnableAutoWizardCheckBox_stateChanged(int state);
    void on_m_pShowMsgChkBox_clicked();
    void on_m_pLockPluginsCheckBox_stateChanged(int state);
    void on_m_pLockRoutingCheckBox_stateChanged(int state);
    void on_m_pLockSurfaceCheckBox_stateChanged(int state);
    void on_m_pLockPasswordCheckBox_clicked();
    void on_m_pTapTempoBtn_clicked() { emit tapTempoBtnPressed(); }
    void on_m_pTempoVal_SelectionChanged(double value);

private:
    struct ZSForm
    {
        QGroupBox* m_pConfigGroup = nullptr;
        QRadioButton* m_pChannelRadioButtonSml = nullptr;
        QRadioButton* m_pChannelRadioButtonMed = nullptr;
        QRadioButton* m_pChannelRadioButtonBig = nullptr;
        QRadioButton* m_pLatencyOptimizedRadioBtn = nullptr;
        QRadioButton* m_pDSPOptimizedRadioBtn = nullptr;
        QRadioButton* m_pMixerDelayCompRadioButton = nullptr;
        QRadioButton* m_pBusDelayCompRadioButton = nullptr;
        QRadioButton* m_pLastSessionRadioButton = nullptr;
        QRadioButton* m_pLoadLastStateRadioButton = nullptr;
        QRadioButton* m_pLoadNewSessionRadioButton = nullptr;
        QCheckBox* m_pAutoSaveDurationCheckBox = nullptr;
        QComboBox* m_pAutoSaveDurationCombo = nullptr;
        QCheckBox* m_pAutoSaveSSEditCheckBox = nullptr;
        QCheckBox* m_pLockPluginsCheckBox = nullptr;
        QCheckBox* m_pLockSurfaceCheckBox = nullptr;
        QCheckBox* m_pLockRoutingCheckBox = nullptr;
        QCheckBox* m_pLockPasswordCheckBox = nullptr;
        QCheckBox* m_pVerboseLogCheckBox = nullptr;
        QCheckBox* m_pShowMsgChkBox = nullptr;
        QPushButton* m_pOpenLogsFolder = nullptr;
        QRadioButton* m_pTempoLED = nullptr;
        ZCContinousControl* m_pTempoVal = nullptr;
        QPushButton* m_pTapTempoBtn = nullptr;
        QCheckBox* m_pEnableAutoWizardCheckBox = nullptr;
    };

    void MakeForm();
    void BuildForm();
    void MakeControlMaps();
    void LoadConfig(int configIndex);
    void CheckCurrentConfig();
    void RefreshLockBoxes();
    // Reads a parameter; its header value, or 0 when the read fails.
    int ReadValue(tqMixerNS::ZSMixerParam& param);
    void WriteValue(int type, int value);
    void WriteSessionLoadOption(int value);
    void WriteAutoSaveInterval();

    // The setup tab asked for the control map before the form was made: made with it.
    bool m_bMapsWanted = false;
    bool m_bStudio = false;
    // What reached the page before its form was made, for the form when it is.
    bool m_bTempoLEDOn = false;
    std::optional<double> m_PendingTempo;
    bool m_bConfigDue = false;
    ZCLazyForm<ZSForm> m_Form;
};

// The page the GUI builder makes.
class ZCSettingsTab_KQ4VN : public ZCSettingsTab_KQ4LookAndFeel
{
    Q_OBJECT

public:
    using ZCSettingsTab_KQ4LookAndFeel::ZCSettingsTab_KQ4LookAndFeel;
};
