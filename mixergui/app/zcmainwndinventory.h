// The main window's inventory and device operations: the assigned devices in bank order, the I/O
// bank arithmetic, sample rates, identify, device settings, the rack assignment, the LAN port, the
// network buffers behind the shared-DAW question, the network status that the top bar and the tray
// show, and the firmware side: the new version and missing-driver check before the firmware
// dialog, the start of an update, the engine's progress records, the put-back after an update and
// the incompatibility notice. The window owns one and forwards its operations to it; every answer
// comes from the engine at the time of the call.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zterr.h"

class IDeviceControl;
class ISystemInventoryTab;
class QWidget;
class ZCMainWndEvents;
class ZCMainWndInterface;
class ZIMainWndOperations;
struct ZSReflashVNDevicesMessage;
struct ZSStorageDeviceForReflash;

namespace tqMixerNS {
struct ZSMixerBasicStruct;
struct ZSVNDevice;
}  // namespace tqMixerNS

// The firmware-update dialog as the main window drives it: one device or a list of devices, the
// engine's progress, and the two signals the window listens to.
class ZCFWUpdateDlgBase : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    // True while an update runs; requests to switch devices are then ignored.
    virtual bool IsUpdateInProgress() const = 0;
    virtual void SetDevice(const QString& mac, uint32_t kind, bool first, bool second, const QString& newVersion) = 0;
    // Keeps its own reference to the message.
    virtual void ReflashDevices(std::shared_ptr<ZSReflashVNDevicesMessage> message) = 0;
    // Empty: the dialog's default notice.
    virtual void SetNotice(const QString& notice) = 0;

public slots:
    virtual void OnFWUpgradeStatus(int progress, QString statusText) = 0;

signals:
    void FWUpdateSuccessful(const QString mac, const uint32_t kind, const bool multi);
    void fwDialogHiding();
};

class ZCMainWndInventory
{
public:
    static constexpr int kDeviceKindIO = 0;
    static constexpr int kDeviceKindHost = 1;
    static constexpr int kDeviceKindServer = 3;
    static constexpr int kSlotsPerBank = 8;
    static constexpr int kMaxIOBanks = 8;
    static constexpr int kDefaultRackChannels = 16;
    static constexpr const char* kIncompatibilityTitle = "I/O Device Incompatibility";

    // The main-window interface for the engine; of the window, the parent of its boxes, its native
    // handle (the engine is sent it), the events object the network status is told on
    // (TVNNetworkStatusChanged, veldranetStatus) and the SETUP tab's system-inventory page.
    ZCMainWndInventory(ZCMainWndInterface& wnd, ZIMainWndOperations& window);

    // The information boxes (a modal box without a parent, one OK button); a test replaces it,
    // null restores the box.
    using ZTInformationBox = std::function<void(const QString& title, const QString& text)>;
    static void SetInformationBox(ZTInformationBox box);
    static void ShowInformation(const QString& title, const QString& text);
    // Makes the firmware-update dialog; a test replaces the maker, null restores the dialog.
    using ZTFWUpdateDlgFactory =
        std::function<ZCFWUpdateDlgBase*(ZCMainWndInterface* wnd, ZCMainWndEvents* signalSource, QWidget* parent)>;
    static void SetFWUpdateDlgFactory(ZTFWUpdateDlgFactory factory);
    static ZCFWUpdateDlgBase* MakeFWUpdateDlg(ZCMainWndInterface* wnd, ZCMainWndEvents* signalSource, QWidget* parent);

    // Inventory reads.
    int GetVNInventory(std::vector<tqMixerNS::ZSVNDevice>& devices);
    int GetAssignedVNDevicesTrackTypeList(QList<int>& list);
    int GetIOBankConfig(int bank);
    int GetIOTrackHandleByBankAndIndex(int bank, int index);
    bool IsIOTrackAssignedByBankAndIndex(int bank, int index);
    int GetStorageDevicesForReflash(const std::string& mac, std::vector<ZSStorageDeviceForReflash>& list);
    int GetSystemSampleRates(int& rate);
    int GetUserSampleRate(int& rate);

    // Devices.
    bool IsDeviceIdentifiable(int kind, const std::string& mac);
    int SetDeviceIdentifyState(const std::string& mac, int kind, bool on);
    int ShowIODeviceSettings(const std::string& mac, int bank);
    int SendMainWindowHandle();
    int ShowReconfigureDialog();
    int AssignDeviceToCalvermint(const std::string& mac, int flag);
    void OnDeviceChannelConfigurationChanged(const QString& mac);
    void OnIOBoxIOModeChanged(const QString& mac, bool ioMode);
    // 0 or 1: the rack belongs to another system; 2: to this one; other values leave it.
    void OnRMTKnKOwnershipChanged(unsigned int ownership);
    bool IsRackOwnedRemotely() const { return m_bRemoteOwnership; }

    // The network status of the top bar and the tray; the last read's result.
    int UpdateNetworkStatus();

    // LAN port and buffers.
    int SetLanPort(const QString& interfaceText);
    int SetNativeBufferSize(int bufferSize);
    int SetVNSSBufferMode(int bufferMode);
    int ConfirmDawSharingChange(bool* proceed);

    // Firmware.
    // The new version the engine offers for the device; empty when the read fails.
    QString ReadNewFirmwareVersion(const QString& mac, int kind);
    // For an I/O device whose driver is missing: the missing-driver box; false when the dialog
    // must not open after it (flag1 false).
    bool CheckDriversBeforeFirmwareDialog(const QString& mac, int kind, bool flag1);
    ZTErr StartFirmwareUpdate(const std::string& mac, uint8_t kind, int storageIndex, bool flag);
    void OnFWUpdateSuccessful(const QString& mac, uint32_t kind, bool multi);
    void DisplayIncompatibilityDialog();
    // A firmware-status record from the engine (any thread): its progress and text, -25 for
    // another record type. "No new FW update available" with -1 when the engine did not accept.
    static int ReadFirmwareStatus(const tqMixerNS::ZSMixerBasicStruct& record, int& progress, QString& text);

private:
    int SendPutBack(const QString& mac, int kind, int position1, int position2);
    ISystemInventoryTab* InventoryPage() const;

    ZCMainWndInterface& m_Wnd;
    ZIMainWndOperations& m_Window;
    bool m_bRemoteOwnership = false;
};
