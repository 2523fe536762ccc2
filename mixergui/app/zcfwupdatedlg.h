// The firmware-update dialog: one audio-network device (an I/O device or a DSP server), or a list
// of devices one after the other. It shows the device's identity and firmware versions, lets the
// user make the device blink, choose a server's storage device, start the update and follow the
// engine's progress. The update runs in the engine; the dialog only sends commands and listens to
// the main window's progress reports.
#pragma once

#include "zcmainwndinventory.h"

#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMouseEvent;
class QProgressBar;
class QPushButton;
class QTableWidget;
struct ZSStorageDeviceForReflash;

namespace tqMixerNS {
struct ZSMixerCommandReflashProgress;
}

class ZCFWUpdateDlg : public ZCFWUpdateDlgBase
{
    Q_OBJECT
public:
    static constexpr int kWidth = 410;
    static constexpr int kHeight = 364;
    static constexpr int kIdentifyBlinkMs = 1000;
    static const char* const kNotOnlineText;
    static const char* const kNewerFirmwareText;
    static const char* const kMultipleDrivesText;

    // signalSource: the object whose FWUpgradeStatus(int, QString), inventoryChanged() and
    // deviceIdentifyStateChanged(QString, uint, bool) the dialog follows (the main window).
    ZCFWUpdateDlg(ZCMainWndInterface* wnd, ZCMainWndEvents* signalSource, QWidget* parent);
    ~ZCFWUpdateDlg() override;

    // ZCFWUpdateDlgBase
    // A list run holds the dialog between its devices as well, when no device is being updated.
    bool IsUpdateInProgress() const override { return m_bBusy || m_bMultiDeviceMode; }
    // force: start even when the device's firmware is newer; option: handed to the start command.
    void SetDevice(const QString& mac, uint32_t kind, bool force, bool option, const QString& newVersion) override;
    void ReflashDevices(std::shared_ptr<ZSReflashVNDevicesMessage> message) override;
    // A null text restores the default notice.
    void SetNotice(const QString& notice) override { SetCopyrightNotice(notice); }
    void SetCopyrightNotice(const QString& text);

    // The storage question: the lines to choose from; true with the chosen line when the user
    // accepts. A test replaces it; null restores the modal item question.
    using ZTStorageQuestion = std::function<bool(QWidget* parent, const QStringList& lines, QString& chosen)>;
    static void SetStorageQuestion(ZTStorageQuestion question);
    // One line per storage device, "[type] description (name)"; an unknown type is left empty.
    static QStringList StorageLines(const std::vector<ZSStorageDeviceForReflash>& list);
    // The first line of a progress text; a text that begins with a line break stays whole.
    static QString FirstLine(const QString& text);

    // What tests and the end-to-end driver look at.
    QString GetStatusText() const;
    int GetProgress() const;
    bool IsIdentifying() const { return m_bIdentifying; }
    bool IsOnline() const { return m_bOnline; }
    bool IsMultiDeviceMode() const { return m_bMultiDeviceMode; }
    int GetChosenStorageIndex() const { return m_ChosenStorageIndex; }
    const tqMixerNS::ZSMixerCommandReflashProgress& GetProgressRecord() const { return *m_pProgressRecord; }
    QTimer* IdentifyTimer() { return &m_IdentifyTimer; }

signals:
    void SignalReflashNextVNDevice();

public slots:
    void OnFWUpgradeStatus(int value, QString text) override { HandleFWUpgradeStatus(value, text); }
    void HandleFWUpgradeStatus(int value, QString text);
    void on_m_pDoneBtn_clicked();
    void on_m_pCancelBtn_clicked();
    void on_m_pUpdateBtn_clicked();
    void on_m_pIDButton_clicked();
    void OnIdentifyStateChanged(QString deviceMac, unsigned int deviceKind, bool identifyState);
    void OnIdentifyTimerTimeOut();
    void HandleVNInventoryChanged() { RefreshGui(); }
    void RefreshGui();
    void UpdateDeviceOnlineStatus();
    void OnReflashNextVNDevice();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Escape and the window's close come here: the same as Cancel.
    void reject() override;

private:
    void BuildForm();
    void RetranslateUi();
    void FillDeviceInfo(const tqMixerNS::ZSVNDevice& record);
    void SetBusy(bool busy);
    int SetIdentify(bool on);
    void ApplyIdentifyState(bool on);
    void SetUpdateStyle(bool retry);
    bool ChooseStorageDevice(const std::vector<ZSStorageDeviceForReflash>& list);
    // Every start of the device's update, logged as the user's action: which device, from which
    // firmware to which.
    int StartUpdate();
    // A start that did not happen or a negative report: the failure's own handling.
    void HandleFailure(int value, const QString& text);
    void UpdateDone(const QString& text);
    // In a list run: the current device's result, then the next device.
    void RecordResult(int result);
    void SendProgressRecord();
    void CloseDialog();

    ZCMainWndInterface* m_pWnd;
    bool m_bBusy = false;
    bool m_bIdentifying = false;
    int m_ChosenStorageIndex = -1;
    QString m_MAC;
    int m_Kind = -1;
    bool m_bForce = false;
    bool m_bOption = false;
    QString m_NewVersion;
    std::shared_ptr<ZSReflashVNDevicesMessage> m_pDeviceList;
    std::unique_ptr<tqMixerNS::ZSMixerCommandReflashProgress> m_pProgressRecord;
    bool m_bMultiDeviceMode = false;
    QTimer m_IdentifyTimer;
    bool m_bOnline = false;
    bool m_bRetry = false;

    QLabel* m_pProgressMsgBox = nullptr;
    QPushButton* m_pCancelBtn = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QLabel* m_pDeviceName = nullptr;
    QProgressBar* m_pUpdateProgressBar = nullptr;
    QPushButton* m_pUpdateBtn = nullptr;
    QPushButton* m_pIDButton = nullptr;
    QTableWidget* m_pDeviceInfoTabel = nullptr;
    QPushButton* m_pDoneBtn = nullptr;
    QLabel* m_pCopyRightNotice = nullptr;
    QLabel* m_pMultiProgressLabel = nullptr;
};
