// What the inventory page does with a device once the user has chosen: put it into a bank slot,
// take it out again, add or remove a surface driver, make a host the main or backup DAW, and the
// other device-menu entries and tile buttons. Every check and question runs before anything is
// sent, so a refusal or a "Cancel" leaves the console as it was; the device now in a slot is taken
// out only right before its successor is put in. Everything reaches the engine through the main
// window.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "zcdeviceownership.h"

class IDeviceControl;
class QWidget;
class ZCMainWndInterface;

namespace tqMixerNS {
struct ZSMixerParamVeldranetInventory;
struct ZSVNDevice;
}  // namespace tqMixerNS

class ZCDeviceActions
{
public:
    // Answers besides 0 (done) and the engine's own errors.
    enum : int
    {
        eDeclined = -2,                    // the user answered a question with "Cancel" or "No"
        eIncompatibleDevice = -8,          // the device's firmware does not fit this version; told
        eNotImplemented = -25,             // the page lacks the operation this choice needs
        eNotListed = -29,                  // the device is not in the engine's inventory
        eLocalDriverIncompatible = -8018,  // this computer's network driver does not fit; told
    };
    // Tile types as the tiles report them.
    enum : int
    {
        eTileIODevice = 1,
        eTileHost = 2,
        eTileServer = 3,
        eTileSurface = 4,
    };
    // Device kinds of the assignment command.
    enum : int
    {
        eKindIO = 0,
        eKindHost = 1,
        eKindServer = 3,
    };

    // A device row of a slot menu, or the device a tile shows.
    struct ZSChoice
    {
        int m_TileKind = 0;  // 1 I/O device, 2 host, 3 server, 4 surface driver
        int m_Index = -1;    // the slot in the bank of the selected tile
        QString m_MAC;
        bool m_bFirmwareUpdate = false;  // a server: needs a firmware update first
        bool m_bAskEngine = false;       // a server: the engine must be asked before its update
        bool m_bWillReboot = false;      // a server: it reboots to load a compatible firmware
        QString m_Name;                  // an I/O device's name; a surface driver's name
    };

    // What the page lends: the selected tile and the page operations the actions call.
    struct ZSPage
    {
        std::function<IDeviceControl*()> m_SelectedTile;
        std::function<void(const QString& mac, uint32_t kind)> m_OpenFirmwareUpdate;
        std::function<int(const QString& mac, bool exclusive)> m_RequestOwnershipTakeOver;
        // Whether this system and the device's owner use other clock masters; 0 or a read's error.
        std::function<int(int assignedIOs, const tqMixerAppUtils::ZSOwnershipInfo& ownership, bool& differs,
                          QString& ownerMasterMac)>
            m_CheckSharedDeviceClockMaster;
        std::function<int(const QString& mac)> m_SetClockMaster;
        // The friendly name of a system id.
        std::function<QString(const std::string& id)> m_SystemName;
        // Ends the identify blinking the device-menu rows started.
        std::function<void()> m_StopIdentifyingUnassigned;
    };

    static const char* const kClockMasterQuestion;
    static const char* const kNotRespondingQuestion;
    static const char* const kRemoveQuestion;
    static const char* const kRemoveClockMasterQuestion;
    static const char* const kServerRebootQuestion;

    ZCDeviceActions(ZCMainWndInterface* wnd, QWidget* dialogParent, ZSPage page);

    // ---- assigning ----
    // The assignment command (4008) for (bank, index); index -1 takes the device out. The name is
    // cut to the field's 64 bytes.
    int SendDeviceAssignment(const QString& mac, int kind, int bank, int index, const QString& name);
    bool IsLocalDriverIncompatible(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory, const QString& mac);
    // 0 only when the assignment was sent; eDeclined, eIncompatibleDevice, eNotListed,
    // eLocalDriverIncompatible or a failing step's error otherwise. An I/O device that needs a
    // firmware update opens the update instead and answers eDeclined.
    int IOSelectedFromDeviceMenu(const ZSChoice& choice, const tqMixerAppUtils::ZSOwnershipInfo& ownership);
    int DawSelectedFromDeviceMenu(const ZSChoice& choice, const tqMixerAppUtils::ZSOwnershipInfo& ownership);
    // "Manage Device" on the selected tile: after the question, the assignment and then the
    // take-over of the device's management.
    void OnManageDeviceMenuItemSelected();
    bool ConfirmAssignToNotRespondingSystem();
    int AssignSelectedDeviceToProxy(bool on, int value);

    // ---- removing ----
    // 0 also for an empty tile; eDeclined when the user keeps a host whose driver is in use.
    int UnAssignDevice(IDeviceControl* tile);
    int RemoveSurfaceDriver(IDeviceControl* tile);
    // The send's error, else the command's result field as the engine left it.
    int SendSurfaceDriverCommand(const QString& name, int32_t type, int index);
    // The "Remove" entry: the question, then UnAssignDevice.
    int OnRemoveDeviceSelected();

    // ---- the device menus' other entries ----
    // A device row of a slot menu chosen for the selected tile.
    int OnDeviceSelected(const ZSChoice& choice);
    // An offline device (known by its model and id, not on the network) into the selected tile,
    // in place of the device there.
    int OnOfflineDeviceSelected(const tqMixerNS::ZSVNDevice& device);
    // "Set Main": clears the main DAW when it is the selected tile, else moves it there.
    int ToggleMainDaw();
    // "Set Backup": copies the main DAW's assignments to the selected tile's host.
    int CopyMainDawToSelected();
    // "Own": the selected tile's host into the local DAW's place.
    int OwnSelectedHost();
    // The MIDI-driver entry: the selected tile's MAC, or an empty text when it is assigned now.
    int AssignSelectedToMidi(bool assignedNow);
    // A host's driver channels: asks before a change that needs the DAW restarted.
    int SetNumberOfDriverChannels(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory, const QString& mac,
                                  int count);
    int SetDriverNetworkBuffer(uint32_t mode);

    // ---- tile buttons ----
    // The settings button: the device's control panel (I/O, host) or the surface driver's.
    int OnSettingsBtnClicked(IDeviceControl* tile);
    // A double click on the device image: the I/O device's or the surface driver's panel.
    int OnDeviceImageDBClicked(IDeviceControl* tile);
    int ShowSurfaceDriverControlPanel(IDeviceControl* tile);
    // The control panel of every assigned I/O device.
    void OpenIOModules();

private:
    IDeviceControl* Selected() const { return m_Page.m_SelectedTile ? m_Page.m_SelectedTile() : nullptr; }
    // The clock-master check and its question; 0 to go on, eDeclined, or an error.
    int ConfirmClockMaster(const tqMixerAppUtils::ZSOwnershipInfo& ownership, QString* ownerMasterMac);
    int SelectServer(const ZSChoice& choice);
    // In the device-selection road: the occupant of the selected tile leaves right before the new
    // device is sent; 0 to go on.
    int ClearSlotForNewDevice();
    int SendShortCommand(int32_t type, const QString& text, int32_t arg2);
    bool IsDriverInUse();

    ZCMainWndInterface* m_pWnd;
    QWidget* m_pDialogParent;
    ZSPage m_Page;
    bool m_bReplacing = false;  // set while a slot-menu choice replaces the tile's device
};
