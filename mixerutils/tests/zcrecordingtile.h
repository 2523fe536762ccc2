// A device tile that records what the utilities hand it; every other operation does nothing.
#pragma once

#include <QFont>
#include <QString>

#include "idevicecontrol.h"

// Setters that matter to the tests store their argument in a public member, which a test reads
// directly or through the matching getter. The remaining setters drop their argument and the
// remaining getters return a fixed value, so writing through such a pair and reading it back does
// not show the written value. Nothing here draws, starts a timer or checks its input.
class ZCRecordingTile : public IDeviceControl
{
public:
    bool GetReservedFlag() override { return false; }
    void ShowCpuMeters(bool) override {}
    void SetAssigned(bool) override {}
    bool IsAssigned() override { return false; }
    int GetTileType() override { return m_TileType; }
    // Fixed at -1 whatever the tile was given, so code that branches on the device kind takes the
    // path for -1 here.
    int GetDeviceKind() override { return -1; }
    void SetTileType(int tileType) override { m_TileType = tileType; }
    int GetSlotIndex() override { return 0; }
    // The slot is dropped, and GetSlotIndex goes on answering 0.
    void SetSlotIndex(const int&) override {}
    void SetHeaderText(QString) override {}
    int GetBank() override { return -1; }
    void SetBank(int) override {}
    // The interface has no getter for this that returns the value, so tests look at m_Aux. It
    // starts at -1, which makes a written 0 visible.
    void SetAuxValue(int value) override { m_Aux = value; }
    QString GetAppVersion() override { return {}; }
    QString GetBootVersion() override { return {}; }
    QString GetVersionText() override { return {}; }
    void SetVersions(const char*, const char*) override {}
    // The display name is dropped while SetDeviceName keeps its text, so a test has to check the
    // device name.
    void SetDisplayName(QString) override {}
    QString GetDisplayName() override { return {}; }
    void SetBackgroundAssigned(bool) override {}
    QString GetDeviceName() override { return m_Name; }
    void SetDeviceName(QString name) override { m_Name = name; }
    void SetNameStyleSheet(QString) override {}
    void SetNameEditable(bool) override {}
    QString GetMacAddress() override { return m_Mac; }
    // Address and key are replaced together. A call with an empty key therefore also clears the
    // key from an earlier call.
    void SetMacAddressAndKey(QString mac, QString key) override
    {
        m_Mac = mac;
        m_Key = key;
    }
    QString GetDeviceKey() override { return m_Key; }
    void SetModelAndVendor(QString, QString) override {}
    QString GetModel() override { return {}; }
    QString GetVendor() override { return {}; }
    int GetOwnershipState() override { return m_OwnershipState; }
    void SetOwnershipState(const int& state) override { m_OwnershipState = state; }
    bool IsFirmwareUpdateAvailable() override { return false; }
    void SetFirmwareUpdateAvailable(bool) override {}
    void ClearDevice() override {}
    void SetIdentifyEnabled(bool) override {}
    void SetSharingEnabled(bool) override {}
    // Both texts are replaced by each call, so setting one means passing the other again.
    void SetInfoTexts(QString first, QString second) override
    {
        m_FirstInfo = first;
        m_SecondInfo = second;
    }
    QString GetSecondInfoText() override { return m_SecondInfo; }
    QString GetFirstInfoText() override { return m_FirstInfo; }
    // The flag starts false, so a tile that was never shown and one that was hidden look the same.
    void SetDeviceVisible(bool visible) override { m_Visible = visible; }
    void RebuildForm() override {}
    void SetIdentifyState(bool) override {}
    bool IsIdentifying() override { return false; }
    void SetFirmwareForceEnable(const bool&) override {}
    void UpdateFirmwareButton(bool, bool, bool, bool, bool, bool, bool) override {}
    void SetSettingsEnabled(bool) override {}
    // The path is kept as text and the image is not loaded, so the file need not exist.
    void SetImage(QString path) override { m_Image = path; }
    void SetFonts(QFont, QFont) override {}
    void SetStatus(QString, QString, QString, QString) override {}
    void SetRole(QString, QString) override {}
    void SetClockText(QString) override {}
    // Derived from the stored role, not from a flag of its own: role 2 is the master, and the
    // initial -1 is not.
    bool IsClockMaster() override { return m_Role == 2; }
    void SetClockRole(const int& role) override { m_Role = role; }
    int GetClockRole() override { return m_Role; }
    void ResetIdentify() override {}
    bool IsOccupied() override { return false; }
    void StopIdentifyTimer() override {}
    void ShowSrHdSuffix() override {}
    void ShowModeSuffix() override {}
    void AppendStatusSuffix(QString) override {}
    void RemoveStatusSuffix(QString) override {}
    void SetFirmwareSuppressed(bool) override {}
    void ShowStatusLabels(bool) override {}
    bool GetMarkerFlag() override { return false; }
    void SetMarkerFlag(bool) override {}
    void SetVirtualDevice(bool) override {}
    void SetSharingBtnShown(bool) override {}
    void SetFirmwareBtnShown(bool) override {}
    void SetIdentifyBtnShown(bool) override {}
    void SetSettingsBtnShown(bool) override {}
    bool IsServerIdentifyShown() override { return false; }
    void SetServerIdentifyShown(bool) override {}
    void EnableOverlayBtn() override {}
    void DisableOverlayBtn() override {}
    void SetCpuUsage(const tqMixerNS::ZSMixerParamCPUUsageByCore&) override {}
    void SetTemperature(const tqMixerNS::ZSMixerParamVNTemperature&, int) override {}
    void ResetCpuCoreCount() override {}
    // There is no edit widget, so code under test that asks for it gets null and must cope with
    // that.
    QWidget* GetNameEdit() override { return nullptr; }

    // The type starts at 0, not at -1 like the other numbers, so a call that sets type 0 cannot be
    // told from no call.
    int m_TileType = 0;
    int m_Aux = -1;
    int m_OwnershipState = -1;
    int m_Role = -1;
    bool m_Visible = false;
    QString m_Name, m_Mac, m_Key, m_FirstInfo, m_SecondInfo, m_Image;
};
