// The U/I SETTINGS page of the SETUP tab: where the meters take their signal, which meters the mixer
// window shows, clip and peak indication, the unit delays are shown in and the speed of sound that
// converts them, four mixer-window switches, and the eight on-screen user keys. Every widget but
// the user keys stands for a control of the setup view: a change goes out as a surface event and
// the console's answer sets the widget; the page reads no mixer parameter itself.
//
// The user keys are the application's key set 5, keys 1 to 8: pressing one runs its function
// through the main window; the function box beside it opens the key-function menu of the main
// window's user-key handler, which holds the assignments. The page keeps no copy of them and
// rebuilds its texts on every show and every notification.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

#include "zclazyform.h"
#include "zcsettingstab_base.h"
#include "zctx_app_interface.h"
#include "ziuserkeyhandlerhelperintf.h"
#include "zssurfaceids.h"
#include "zsuserkeydata.h"

class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class ZCContinousControl;
class ZCMainWndEvents;
class ZCQCustomPushButton;
class ZSSurfaceEvent_App_UserKeyData;

class ZCUISettingsTab : public ZCSettingsTab_Base
{
    Q_OBJECT

public:
    static constexpr int kUIPageId = 2;
    static constexpr uint16_t kUISubView = 2;
    // The value the hold lists' "Inf" stands for.
    static constexpr double kInfinite = 4294967295.0;
    static constexpr double kSpeedOfSoundMin = 250.0;
    static constexpr double kSpeedOfSoundMax = 450.0;
    static constexpr int kKeySet = 5;
    static constexpr int kNumKeys = 8;
    static constexpr int kKeySlots = 16;
    // The first function box's control index; the eight boxes follow it.
    static constexpr int kFirstKeyControl = 15;
    static constexpr int32_t kTalkbackFunction = 24;

    // mainWnd is the main window as the signal source of the user-key notifications.
    ZCUISettingsTab(ZCMainWndInterface* mainWndInterface, ZCMainWndEvents* mainWnd, QWidget* parent = nullptr,
                    Qt::WindowFlags flags = {});

    int RefreshPage() override;
    int BuildControlMaps() override;
    int UpdateViewBySurfaceCInfo(const ZSSurfaceControlInfo* info) override;
    // The page's widgets are made when it first shows, or when anything needs them first: a start
    // that never opens the page builds and styles none of them.
    void EnsureForm() { m_Form.Make(); }

    // The updates of the page's rows.
    static void SetCheckedFromValue(QWidget* widget, double value);
    static void SetComboFromValue(QWidget* widget, double value);
    static void SetTextFromValue(QWidget* widget, double value);

    // The studio family has neither the fader-touch selection nor delay units; this program is not
    // of that family. Hidden widgets stay in the control map.
    void ApplyApplicationFamily(bool studio);
    void RefreshUserKeyTexts();
    double GetSpeedOfSound() const { return m_SpeedOfSound; }
    QPushButton* GetFunctionBox(int index);
    ZCQCustomPushButton* GetUserButton(int index);
    QLabel* GetKeyLabel(int index);

public slots:
    void OnSpeedOfSoundDragged(double value);
    void OnSpeedOfSoundEdited();
    void OnUserKeyTouchBegin();
    void OnUserKeyTouchEnd();
    void OnUserKeyMenuRequested(const QPoint& point);
    void onUserKeyItemSelected(const ZTUserKey& key, int source);
    void PrepareAndDisplayUserKeyMenu();
    void DisplayUserKeyMenuInPos(const QPoint& point, QWidget* widget);
    void OnChannelNameChanged(tqMixerNS::ZSTrackID track);
    void OnUserKeyDataNotified(int index, int bank, const ZSUserKeyData& record);

private slots:
    void OnExclusiveClicked();
    void OnSwitchClicked();
    void OnHoldActivated(int index);
    void on_m_pClipThresholdCombo_activated(int index);
    void OnUserKeyPressed();
    void OnUserKeyReleased();

private:
    struct ZSForm
    {
        QRadioButton* m_pInMeterPreTrimRadioButton = nullptr;
        QRadioButton* m_pInMeterPostTrimRadioButton = nullptr;
        QRadioButton* m_pDisplayInputMetersRadioButton = nullptr;
        QRadioButton* m_pDisplayOutputMetersRadioButton = nullptr;
        QRadioButton* m_pOutMeterChannelPreFadRadioButton = nullptr;
        QRadioButton* m_pOutMeterChannelPostFadRadioButton = nullptr;
        QRadioButton* m_pOutMeterGroupsPreFadRadioButton = nullptr;
        QRadioButton* m_pOutMeterGroupsPostFadRadioButton = nullptr;
        QRadioButton* m_pOutMeterAuxPreFadRadioButton = nullptr;
        QRadioButton* m_pOutMeterAuxPostFadRadioButton = nullptr;
        QRadioButton* m_pOutMeterMasterPreFadRadioButton = nullptr;
        QRadioButton* m_pOutMeterMasterPostFadRadioButton = nullptr;
        QComboBox* m_pClipThresholdCombo = nullptr;
        QComboBox* m_pClipHoldCombo = nullptr;
        QComboBox* m_pPeakHoldCombo = nullptr;
        QRadioButton* m_pSelectChannelOnFaderTouchRadioButton = nullptr;
        QGroupBox* m_pDelayUnitGroup = nullptr;
        QRadioButton* m_pDelayUnitSamplesRadioBtn = nullptr;
        QRadioButton* m_pDelayUnitMilliSecondsRadioBtn = nullptr;
        QRadioButton* m_pDelayUnitFeetRadioBtn = nullptr;
        QRadioButton* m_pDelayUnitMetersRadioBtn = nullptr;
        ZCContinousControl* m_pSpeedOfSound = nullptr;
        QLabel* m_pSpeedOfSoundLabel = nullptr;
        QRadioButton* m_pLatchModifiers = nullptr;
        QRadioButton* m_pLayersStickyModeRadioButton = nullptr;
        QRadioButton* m_pFlipMasterFaderRadioButton = nullptr;

        std::array<ZCQCustomPushButton*, kKeySlots> m_UserButtons{};
        std::array<QPushButton*, kKeySlots> m_FunctionBoxes{};
        std::array<QLabel*, kKeySlots> m_KeyLabels{};
    };

    void MakeForm();
    void BuildForm();
    void MakeControlMaps();
    void BuildUserKeys(QGroupBox* keys);
    void ConnectKeyHandler();
    // The key of a user button or function box among the 16 slots; -1 when it is none of them.
    int SlotOf(const QObject* widget) const;
    // The event that tells the console a key's record and texts, for the key's function box.
    bool MakeKeyEvent(int index, const ZSUserKeyData& record, const ZTUserKeyTexts& texts,
                      ZSSurfaceEvent_App_UserKeyData& event);
    void ShowKeyTexts(int index, const ZTUserKeyTexts& texts);
    ZTUserKeyTexts FillTexts();
    ZSUserKeyData KeyRecord(int index);

    // The last speed of sound sent; 0 until the user drags or types one.
    double m_SpeedOfSound = 0.0;
    // The setup tab asked for the control map before the form was made: made with it.
    bool m_bMapsWanted = false;
    bool m_bStudio = false;
    ZCLazyForm<ZSForm> m_Form;
};
