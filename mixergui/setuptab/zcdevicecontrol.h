// One tile of the system inventory page: a slot of the audio network (an I/O device of a bank, a
// DAW host, a DSP server or a control surface) with its coloured header, its device area and its
// four tool buttons. The page fills it through IDeviceControl; the tile decides only its looks:
// which buttons show for which tile type, the header colour, the identify blinking, the firmware
// button's style and the status, version and temperature texts.
#pragma once

#include <QFrame>
#include <QString>

#include <cstdint>
#include <functional>

#include "idevicecontrol.h"

class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class ZCCustomLabel;
class ZCInLineTextEdit;
class ZCMeterWithPeak;
class ZCQCustomPushButton;

class ZCDeviceControl : public QFrame, public IDeviceControl
{
    Q_OBJECT

public:
    enum ZETileType : int
    {
        eTileEmpty = 0,
        eTileIODevice = 1,
        eTileHost = 2,
        eTileServer = 3,
        eTileSurface = 4,
    };
    static constexpr int kMaxNameLength = 24;
    static constexpr int kIdentifyBlinkMs = 1000;

    // Milliseconds of a monotonic clock; the identify click debounce reads it.
    using ClockFunc = std::function<int64_t()>;

    ZCDeviceControl(QWidget* parent, int tileType, int slotIndex, int bank);
    ~ZCDeviceControl() override;

    // The clock of the identify click debounce (tests); null restores the real one.
    void SetClock(ClockFunc clock);

    // IDeviceControl
    bool GetReservedFlag() override { return false; }
    void ShowCpuMeters(bool show) override;
    void SetAssigned(bool assigned) override;
    bool IsAssigned() override { return m_bAssigned; }
    int GetTileType() override { return m_TileType; }
    int GetDeviceKind() override;
    void SetTileType(int tileType) override;
    int GetSlotIndex() override { return m_SlotIndex; }
    void SetSlotIndex(const int& slot) override { m_SlotIndex = slot; }
    void SetHeaderText(QString text) override;
    int GetBank() override { return m_Bank; }
    void SetBank(int bank) override { m_Bank = bank; }
    void SetAuxValue(int value) override { m_AuxValue = value; }
    QString GetAppVersion() override { return m_AppVersion; }
    QString GetBootVersion() override { return m_BootVersion; }
    QString GetVersionText() override;
    void SetVersions(const char* app, const char* boot) override;
    void SetDisplayName(QString name) override { m_DisplayName = name; }
    QString GetDisplayName() override { return m_DisplayName; }
    void SetBackgroundAssigned(bool assigned) override;
    QString GetDeviceName() override;
    void SetDeviceName(QString name) override;
    void SetNameStyleSheet(QString style) override;
    void SetNameEditable(bool editable) override;
    QString GetMacAddress() override { return m_MacAddress; }
    void SetMacAddressAndKey(QString mac, QString key) override;
    QString GetDeviceKey() override { return m_DeviceKey; }
    void SetModelAndVendor(QString model, QString vendor) override;
    QString GetModel() override { return m_Model; }
    QString GetVendor() override { return m_Vendor; }
    int GetOwnershipState() override { return m_OwnershipState; }
    void SetOwnershipState(const int& state) override;
    bool IsFirmwareUpdateAvailable() override { return m_bFirmwareUpdateAvailable; }
    void SetFirmwareUpdateAvailable(bool available) override { m_bFirmwareUpdateAvailable = available; }
    void ClearDevice() override;
    void SetIdentifyEnabled(bool enabled) override;
    void SetSharingEnabled(bool enabled) override;
    void SetInfoTexts(QString first, QString second) override;
    QString GetSecondInfoText() override { return m_SecondInfo; }
    QString GetFirstInfoText() override { return m_FirstInfo; }
    void SetDeviceVisible(bool visible) override;
    void RebuildForm() override;
    void SetIdentifyState(bool on) override;
    bool IsIdentifying() override { return m_bIdentifying; }
    void SetFirmwareForceEnable(const bool& enable) override;
    void UpdateFirmwareButton(bool connected, bool blocked, bool error, bool updateAvailable, bool ownedElsewhere,
                              bool ownerNotResponding, bool forceDisabled) override;
    void SetSettingsEnabled(bool enabled) override;
    void SetImage(QString path) override;
    void SetFonts(QFont nameFont, QFont textFont) override;
    void SetStatus(QString status, QString clock, QString style, QString syncText) override;
    void SetRole(QString text, QString style) override;
    void SetClockText(QString text) override;
    bool IsClockMaster() override { return m_ClockRole == 2; }
    void SetClockRole(const int& role) override { m_ClockRole = role; }
    int GetClockRole() override { return m_ClockRole; }
    void ResetIdentify() override;
    bool IsOccupied() override;
    void StopIdentifyTimer() override;
    void ShowSrHdSuffix() override;
    void ShowModeSuffix() override;
    void AppendStatusSuffix(QString suffix) override;
    void RemoveStatusSuffix(QString suffix) override;
    void SetFirmwareSuppressed(bool suppressed) override { m_bFirmwareSuppressed = suppressed; }
    void ShowStatusLabels(bool shown) override;
    bool GetMarkerFlag() override { return m_bMarker; }
    void SetMarkerFlag(bool flag) override { m_bMarker = flag; }
    void SetVirtualDevice(bool isVirtual) override;
    void SetSharingBtnShown(bool shown) override { m_bSharingShown = shown; }
    void SetFirmwareBtnShown(bool shown) override { m_bFirmwareShown = shown; }
    void SetIdentifyBtnShown(bool shown) override { m_bIdentifyShown = shown; }
    void SetSettingsBtnShown(bool shown) override { m_bSettingsShown = shown; }
    bool IsServerIdentifyShown() override { return m_bServerIdentifyShown; }
    void SetServerIdentifyShown(bool shown) override { m_bServerIdentifyShown = shown; }
    void EnableOverlayBtn() override;
    void DisableOverlayBtn() override;
    void SetCpuUsage(const tqMixerNS::ZSMixerParamCPUUsageByCore& usage) override;
    void SetTemperature(const tqMixerNS::ZSMixerParamVNTemperature& temperature, int unitMode) override;
    void ResetCpuCoreCount() override { m_CpuCoreCount = -1; }
    QWidget* GetNameEdit() override;

    // "Temp: " and the reading in the unit mode: 0 Celsius, 1 Fahrenheit, 2 both on a second line.
    static QString FormatTemperature(int celsius, int unitMode);

    // The form's widgets, for the page and for tests. The processor meters are made with the first
    // reading (null before).
    QFrame* HeaderFrame() const { return m_pHeaderFrame; }
    QFrame* DeviceFrame() const { return m_pDeviceControlFrame; }
    ZCInLineTextEdit* NameEdit() const { return m_pDeviceName; }
    QLabel* IndexLabel() const { return m_pIndex; }
    QLabel* StatusLabel() const { return m_pStatusLabel; }
    QLabel* ClockLabel() const { return m_pClockLabel; }
    QLabel* RoleLabel() const { return m_pRoleLabel; }
    QLabel* TemperatureLabel() const { return m_pTemp; }
    QLabel* MeterArea() const { return m_pMeterArea; }
    ZCMeterWithPeak* FirstMeters() const { return m_pMeters1To4; }
    ZCMeterWithPeak* SecondMeters() const { return m_pMeters5To8; }
    ZCCustomLabel* ImageLabel() const { return m_pDeviceImageFrame; }
    ZCQCustomPushButton* SyncStatusText() const { return m_pDeviceSyncStatusText; }
    QToolButton* FirmwareButton() const { return m_pFWUpdateBtn; }
    QToolButton* IdentifyButton() const { return m_pIdentifyBtn; }
    QToolButton* SettingsButton() const { return m_pSettingBtn; }
    QToolButton* SharingButton() const { return m_pSharingBtn; }
    QPushButton* OverlayButton() const { return m_pOverlayedBtns; }
    QPushButton* AssignButton() const { return m_pAssignBtn; }
    QWidget* BackgroundWidget() const { return m_pBackGroundWidget; }
    QTimer* IdentifyTimer() const { return m_pIdentifyTimer; }
    bool IsBlinkPhaseOn() const { return m_bBlinkPhase; }
    bool IsSharingOn() const { return m_bSharingOn; }
    int GetCpuCoreCount() const { return m_CpuCoreCount; }
    QString GetImagePath() const { return m_ImagePath; }

signals:
    void DeviceImageDBClicked();
    void DeviceNameChanged();
    void IdentifyButtonClicked();
    void sharingButtonClicked(QString in_qstrDeviceMac, bool in_bIsSharingOn);
    void FirmwareUpdateButtonClicked();
    void settingsButtonClicked();
    void refreshHeader();
    void refreshButtons();

public slots:
    void OnUpdateRemoveDeviceBtnClicked();
    void OnAddDeviceBtnClicked();
    void OnDeviceNameEditingFinished();
    void OnDeviceImageDBClicked();
    void OnSettingsBtnClicked();
    void OnIdentifyBtnClicked();
    void OnFWBtnClicked();
    void OnSharingBtnClicked();
    void OnIdentifyBtnTimeOut();
    void RefreshHeaderBackground();
    void RefreshButtonStateAsPerDeviceType();
    void UpdateIdentifyState(QString mac, unsigned int kind, bool on);
    void UpdateSharingBtn(QString mac, bool exclusive);

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildForm();
    void FinishConstruction();
    void RequestDeviceMenu();
    // Sets a dynamic property and re-polishes the widget so that its style sheet follows.
    static void SetStyleProperty(QWidget* widget, const char* name, const QVariant& value);
    // Sets the widget's own style sheet unless it has that one already.
    static void SetSheet(QWidget* widget, const QString& sheet);
    // The status word in the largest font (down to a floor) that shows it whole.
    void FitStatusText();
    void SetStatusStyle(const QString& style);
    // The number's label as wide as its text, the name edit beside it.
    void FitIndex();
    // Makes the processor meters, hidden, where the form has them.
    void EnsureMeters();

    QString m_DisplayName;
    int m_TileType;
    bool m_bAssigned = false;
    int m_SlotIndex;
    int m_OwnershipState = 0;
    int m_Bank;
    QTimer* m_pIdentifyTimer = nullptr;
    bool m_bIdentifying = false;
    bool m_bBlinkPhase = false;
    bool m_bSharingOn = false;
    int m_AuxValue = 0;
    QString m_MacAddress;
    QString m_DeviceKey;
    QString m_FirstInfo;
    QString m_SecondInfo;
    QString m_ImagePath;
    QString m_AppVersion;
    QString m_BootVersion;
    QString m_Model;
    QString m_Vendor;
    int m_ClockRole = 0;
    bool m_bFirmwareUpdateAvailable = false;
    bool m_bFirmwareSuppressed = false;
    bool m_bMarker = false;
    bool m_bSharingShown = true;
    bool m_bFirmwareShown = true;
    bool m_bIdentifyShown = true;
    bool m_bSettingsShown = true;
    ClockFunc m_Clock;
    int64_t m_LastIdentifyClick = 0;
    bool m_bHaveIdentifyClick = false;
    bool m_bServerIdentifyShown = false;
    int m_CpuCoreCount = -1;
    bool m_bCpuMetersShown = false;
    int m_StatusFontPixels = 11;
    bool m_bStatusLabelsShown = true;
    QString m_StatusStyle;  // the colour of the status word, as the page gave it

    // The form.
    QFrame* m_pHeaderFrame = nullptr;
    ZCInLineTextEdit* m_pDeviceName = nullptr;
    QPushButton* m_pOverlayedBtns = nullptr;
    QLabel* m_pIndex = nullptr;
    QFrame* m_pDeviceControlFrame = nullptr;
    ZCCustomLabel* m_pDeviceImageFrame = nullptr;
    ZCCustomLabel* m_pFocusFrame = nullptr;
    ZCQCustomPushButton* m_pDeviceSyncStatusText = nullptr;
    QLabel* m_pStatusLabel = nullptr;
    QLabel* m_pClockLabel = nullptr;
    QLabel* m_pRoleLabel = nullptr;
    ZCMeterWithPeak* m_pMeters1To4 = nullptr;
    ZCMeterWithPeak* m_pMeters5To8 = nullptr;
    QLabel* m_pTemp = nullptr;
    QWidget* m_pDeviceColor = nullptr;
    QLabel* m_pMeterArea = nullptr;
    QToolButton* m_pFWUpdateBtn = nullptr;
    QToolButton* m_pIdentifyBtn = nullptr;
    QToolButton* m_pSettingBtn = nullptr;
    QToolButton* m_pSharingBtn = nullptr;
    QPushButton* m_pAssignBtn = nullptr;
    QWidget* m_pBackGroundWidget = nullptr;
};

// The tile the inventory page makes: the same tile under its own name.
class ZCDeviceControl_Simple : public ZCDeviceControl
{
    Q_OBJECT
public:
    using ZCDeviceControl::ZCDeviceControl;
};
