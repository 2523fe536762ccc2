// A device tile of the system inventory page as the page and the device utilities drive it: a pure
// interface, so the utilities that fill a tile from a device record never see the widget. The
// operations keep the tile's declaration order.
#pragma once

#include <QString>

#include <cstddef>

// Lets code outside the widget fill and query one tile: setters push a device's texts and states
// in, and getters hand values back on request. The interface is no QObject and declares no
// signals, so a caller holding only this pointer learns of a change by asking again. The forward
// declarations are enough for these signatures, but code that passes a QFont by value or reads a
// CPU or temperature record needs the full type.
class QFont;
class QObject;
class QWidget;

namespace tqMixerNS {
struct ZSMixerParamCPUUsageByCore;
struct ZSMixerParamVNTemperature;
}  // namespace tqMixerNS

class IDeviceControl
{
public:
    // The most bytes of UTF-8 a device's name keeps (the console's short-name field); the tile's
    // name field holds the user to it.
    static constexpr std::size_t kMaxNameBytes = 31;

    virtual ~IDeviceControl() = default;

    virtual bool GetReservedFlag() = 0;
    virtual void ShowCpuMeters(bool show) = 0;
    virtual void SetAssigned(bool assigned) = 0;
    virtual bool IsAssigned() = 0;
    // Tile types: 0 empty slot, 1 I/O device of a bank, 2 DAW host, 3 DSP server, 4 control surface.
    virtual int GetTileType() = 0;
    virtual int GetDeviceKind() = 0;
    // A plain int, so the compiler accepts values outside the 0 to 4 listed at GetTileType;
    // keeping to them is up to the caller.
    virtual void SetTileType(int tileType) = 0;
    virtual int GetSlotIndex() = 0;
    // An override has to repeat const int&, here as in SetOwnershipState and SetClockRole: one
    // taking a plain int would be a different function and leave the class abstract.
    virtual void SetSlotIndex(const int& slot) = 0;
    virtual void SetHeaderText(QString text) = 0;
    virtual int GetBank() = 0;
    virtual void SetBank(int bank) = 0;
    virtual void SetAuxValue(int value) = 0;
    virtual QString GetAppVersion() = 0;
    virtual QString GetBootVersion() = 0;
    virtual QString GetVersionText() = 0;
    // Raw pointers carry no ownership, so text needed after the call has to be copied. Both
    // parameters have the same type: swapped arguments still compile.
    virtual void SetVersions(const char* app, const char* boot) = 0;
    virtual void SetDisplayName(QString name) = 0;
    virtual QString GetDisplayName() = 0;
    virtual void SetBackgroundAssigned(bool assigned) = 0;
    virtual QString GetDeviceName() = 0;
    // A check against kMaxNameBytes has to count UTF-8 bytes, not QString::size(): sixteen letters
    // é are 16 UTF-16 units but 32 bytes, one over the 31.
    virtual void SetDeviceName(QString name) = 0;
    virtual void SetNameStyleSheet(QString style) = 0;
    virtual void SetNameEditable(bool editable) = 0;
    virtual QString GetMacAddress() = 0;
    // The address and the key have no setters of their own here, so a caller changing one passes
    // the other along with it.
    virtual void SetMacAddressAndKey(QString mac, QString key) = 0;
    virtual QString GetDeviceKey() = 0;
    virtual void SetModelAndVendor(QString model, QString vendor) = 0;
    virtual QString GetModel() = 0;
    virtual QString GetVendor() = 0;
    virtual int GetOwnershipState() = 0;
    virtual void SetOwnershipState(const int& state) = 0;
    virtual bool IsFirmwareUpdateAvailable() = 0;
    virtual void SetFirmwareUpdateAvailable(bool available) = 0;
    virtual void ClearDevice() = 0;
    virtual void SetIdentifyEnabled(bool enabled) = 0;
    virtual void SetSharingEnabled(bool enabled) = 0;
    virtual void SetInfoTexts(QString first, QString second) = 0;
    virtual QString GetSecondInfoText() = 0;
    virtual QString GetFirstInfoText() = 0;
    virtual void SetDeviceVisible(bool visible) = 0;
    virtual void RebuildForm() = 0;
    virtual void SetIdentifyState(bool on) = 0;
    virtual bool IsIdentifying() = 0;
    virtual void SetFirmwareForceEnable(const bool& enable) = 0;
    // Seven flags of one type in a row: the compiler can't notice two of them exchanged, so check
    // a call against this order whenever it changes.
    virtual void UpdateFirmwareButton(bool connected, bool blocked, bool error, bool updateAvailable,
                                      bool ownedElsewhere, bool ownerNotResponding, bool forceDisabled) = 0;
    virtual void SetSettingsEnabled(bool enabled) = 0;
    virtual void SetImage(QString path) = 0;
    virtual void SetFonts(QFont nameFont, QFont textFont) = 0;
    // The style comes third here, between the clock and sync texts, but second in SetRole; all are
    // QStrings, so a misplaced one compiles.
    virtual void SetStatus(QString status, QString clock, QString style, QString syncText) = 0;
    virtual void SetRole(QString text, QString style) = 0;
    virtual void SetClockText(QString text) = 0;
    virtual bool IsClockMaster() = 0;
    virtual void SetClockRole(const int& role) = 0;
    virtual int GetClockRole() = 0;
    virtual void ResetIdentify() = 0;
    virtual bool IsOccupied() = 0;
    virtual void StopIdentifyTimer() = 0;
    virtual void ShowSrHdSuffix() = 0;
    virtual void ShowModeSuffix() = 0;
    virtual void AppendStatusSuffix(QString suffix) = 0;
    virtual void RemoveStatusSuffix(QString suffix) = 0;
    virtual void SetFirmwareSuppressed(bool suppressed) = 0;
    virtual void ShowStatusLabels(bool shown) = 0;
    virtual bool GetMarkerFlag() = 0;
    virtual void SetMarkerFlag(bool flag) = 0;
    virtual void SetVirtualDevice(bool isVirtual) = 0;
    virtual void SetSharingBtnShown(bool shown) = 0;
    virtual void SetFirmwareBtnShown(bool shown) = 0;
    virtual void SetIdentifyBtnShown(bool shown) = 0;
    virtual void SetSettingsBtnShown(bool shown) = 0;
    virtual bool IsServerIdentifyShown() = 0;
    virtual void SetServerIdentifyShown(bool shown) = 0;
    virtual void EnableOverlayBtn() = 0;
    virtual void DisableOverlayBtn() = 0;
    virtual void SetCpuUsage(const tqMixerNS::ZSMixerParamCPUUsageByCore& usage) = 0;
    virtual void SetTemperature(const tqMixerNS::ZSMixerParamVNTemperature& temperature, int unitMode) = 0;
    virtual void ResetCpuCoreCount() = 0;
    // Typed as a plain QWidget: code that needs line edit functions, or WholeCharacterLimitOf, has
    // to qobject_cast it to QLineEdit first and handle a null result.
    virtual QWidget* GetNameEdit() = 0;
};
