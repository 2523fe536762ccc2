// What the inventory page does with a chosen device (see the header).
#include "zcdeviceactions.h"

#include <cstddef>
#include <cstring>

#include "commonutils_msgbox.h"
#include "idevicecontrol.h"
#include "utils/zlog.h"
#include "zcdeviceutils.h"
#include "zcmainwndinterface.h"
#include "zcsysteminventoryui_base.h"
#include "zcutf8text.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixercommanddevices.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

using namespace tqMixerNS;
using tqMixerAppUtils::ZSOwnershipInfo;
namespace Field = tqMixerNS::VNDeviceField;

// The fixed questions are plain UTF-8 literals, which Ask converts when it shows them.
const char* const ZCDeviceActions::kClockMasterQuestion =
    "Sharing I/Os requires both systems to use the same clock master.\nClick OK to use the clock master that "
    "clocks this shared device.";
const char* const ZCDeviceActions::kNotRespondingQuestion =
    "This device is part of a system that is currently not responding.\nAssigning this device now may disrupt its "
    "connections to other systems.\nDo you want to continue?";
const char* const ZCDeviceActions::kRemoveQuestion = "Are you sure you want to remove this device?";
const char* const ZCDeviceActions::kRemoveClockMasterQuestion =
    "You are about to un-assign the device set as Clock Master. The Veldranet system will automatically set another "
    "device as the Clock Master. Would you like to proceed?";
const char* const ZCDeviceActions::kServerRebootQuestion =
    "Veldranet server will reboot to load compatible firmware.\nDo you want to continue?";

namespace {

// SetNumberOfDriverChannels takes this result as the signal to ask the user and then send the same
// record again with m_Apply set.
constexpr int kDriverChangeNeedsRestart = -16;
// The one answer of the engine that keeps SelectServer from opening the firmware update.
constexpr int kServerUpdateDeclined = -2;
constexpr int kKeyChars = 1023;

using ZTInventoryPtr = ZSMixerParamRecordPtr<ZSMixerParamVeldranetInventory>;

// The record is replaced by a new one before the read, whatever the outcome. Its contents count
// only when the result is 0, so check that first.
int ReadInventory(ZCMainWndInterface* wnd, int type, ZTInventoryPtr& inventory)
{
    inventory = MakeMixerParamRecord<ZSMixerParamVeldranetInventory>(type);
    return wnd->GetMixerParam(inventory.get());
}

// The form in which MAC addresses are passed to the device lookups and to the ownership read.
std::string Latin1(const QString& text)
{
    return text.toLatin1().toStdString();
}
// Device ids written into parameter records go through here, so they keep to the kKeyChars limit.
std::string KeyUtf8(const QString& text)
{
    return Utf8Within(text, kKeyChars).toStdString();
}

bool Ask(QWidget* parent, const char* text)
{
    return tqMixerAppUtils::ShowOkCancelMessage(parent, QString::fromUtf8(text));
}

}  // namespace

// The page's callbacks are optional. Each one is tested before it is called, so a page may leave
// out those it does not need.
ZCDeviceActions::ZCDeviceActions(ZCMainWndInterface* wnd, QWidget* dialogParent, ZSPage page)
    : m_pWnd(wnd),
      m_pDialogParent(dialogParent),
      m_Page(std::move(page))
{}

// ---- assigning ----------------------------------------------------------------------------------

int ZCDeviceActions::SendDeviceAssignment(const QString& mac, int kind, int bank, int index, const QString& name)
{
    // The assertion stops debug builds only. In a release build the check after it turns a missing
    // window into -7.
    Q_ASSERT_X(m_pWnd != nullptr, "SendDeviceAssignment", "m_pMainWndInterface != 0");
    if (!m_pWnd)
        return -7;
    // One command both assigns and removes. With a slot index, such as 2, the device goes into
    // that slot of the bank. UnAssignDevice sends the same command with index -1 and no name to
    // take it out.
    ZSMixerCommandPutBackDevice command;
    command.SetMAC(mac.toLatin1().constData());
    command.m_DeviceKind = kind;
    command.m_Position1 = bank;
    command.m_Position2 = index;
    command.SetName(name.toUtf8().constData());
    return m_pWnd->SendMixerCommand(&command);
}

// True only if the MAC is that of this computer's own interface and its host record has a fault.
// Whatever cannot be read or found gives false, so missing information does not block an
// assignment.
bool ZCDeviceActions::IsLocalDriverIncompatible(const ZSMixerParamVeldranetInventory& inventory, const QString& mac)
{
    std::string local;
    // The two addresses may differ in letter case and still name the same interface.
    if (tqMixerAppUtils::GetLocalInterfaceMac(m_pWnd, local) != 0 || local.empty() ||
        QString::fromStdString(local).compare(mac, Qt::CaseInsensitive) != 0)
        return false;
    // The search is in the host list even when the caller assigns an I/O device, since the fault
    // checked here is read from the host record.
    ZSVNDevice host;
    if (!tqMixerAppUtils::FindDeviceRecordByMac(inventory.m_Hosts, Latin1(mac), host))
        return false;
    return Field::HasFault(host);
}

// Returns 0 to go on, eDeclined if the user refuses, or the error of a failed read or check.
// ownerMasterMac may be null and is written only on the way to success through the page's check.
int ZCDeviceActions::ConfirmClockMaster(const ZSOwnershipInfo& ownership, QString* ownerMasterMac)
{
    ZTInventoryPtr assigned;
    int result = ReadInventory(m_pWnd, eMixerParamType_AssignedInventory, assigned);
    if (result != 0)
        return result;
    if (!m_Page.m_CheckSharedDeviceClockMaster)
    {
        // Without the page's check a device of another system cannot be assigned safely.
        if (ownership.IsOwnedByOtherHost())
            return eNotImplemented;
        return 0;
    }
    bool differs = false;
    QString master;
    result = m_Page.m_CheckSharedDeviceClockMaster(static_cast<int>(assigned->m_IODevices.GetValidCount()), ownership,
                                                   differs, master);
    if (result != 0)
        return result;
    // The user is asked only when the check reports a different clock master. With the same master
    // the assignment goes on without a question.
    if (differs && !Ask(m_pDialogParent, kClockMasterQuestion))
        return eDeclined;
    if (ownerMasterMac)
        *ownerMasterMac = master;
    return 0;
}

// Must run after the checks and questions of the new device, because it really removes the old
// one.
int ZCDeviceActions::ClearSlotForNewDevice()
{
    IDeviceControl* tile = Selected();
    // Only OnDeviceSelected sets m_bReplacing. When OnManageDeviceMenuItemSelected assigns the
    // tile's own device again, the flag is off and that device is not removed first.
    if (!m_bReplacing || !tile)
        return 0;
    return UnAssignDevice(tile);
}

// The order matters: the device is looked up, checked for compatibility, firmware and driver, then
// the clock master is settled, and only then is the slot cleared and the device sent. An early
// return therefore leaves the tile as it was.
int ZCDeviceActions::IOSelectedFromDeviceMenu(const ZSChoice& choice, const ZSOwnershipInfo& ownership)
{
    ZTInventoryPtr full;
    int result = ReadInventory(m_pWnd, eMixerParamType_FullInventory, full);
    if (result != 0)
    {
        ZLOG(6, "Error Assigning IOBox " << result);
        return result;
    }
    ZSVNDevice device;
    if (!tqMixerAppUtils::FindDeviceRecordByMac(full->m_IODevices, Latin1(choice.m_MAC), device))
        return eNotListed;
    // Blocks only a device that is incompatible and has no update on offer. If an update is
    // available, the code goes on to the firmware branch below.
    if (Field::GetByte(device, Field::kUpdateAvailable) == 0 && Field::GetByte(device, Field::kCompatible) == 0)
    {
        ZSMixerParamVersions versions;
        result = m_pWnd->GetMixerParam(&versions);
        if (result != 0)
        {
            ZLOG(6, "Error Assigning IOBox " << result);
            return result;
        }
        std::string name;
        tqMixerAppUtils::FindDeviceNameByMac(full->m_IODevices, Latin1(choice.m_MAC), name);
        // Both values are filled in one arg call, so a device name that itself contains %2 is not
        // replaced again. The line feed after the name puts the request to install on a line of
        // its own.
        tqMixerAppUtils::ShowErrorMessage(
            m_pDialogParent,
            QStringLiteral("One or more of your devices is incompatible.\n\nIncompatible devices were found:\n%1Please "
                           "install the device modules compatible with version %2 and update the device(s) firmware.")
                .arg(QString::fromStdString(name) + QLatin1Char('\n'),
                     QString::fromUtf8(versions.m_AppVersion.c_str())));
        return eIncompatibleDevice;
    }
    if (choice.m_bFirmwareUpdate)
    {
        if (m_Page.m_OpenFirmwareUpdate)
            m_Page.m_OpenFirmwareUpdate(choice.m_MAC, eKindIO);
        // Reported as declined because nothing was assigned. The callers then request no ownership
        // take-over, and no error is logged.
        return eDeclined;
    }
    if (IsLocalDriverIncompatible(*full, choice.m_MAC))
    {
        tqMixerAppUtils::ShowErrorMessage(
            m_pDialogParent,
            QStringLiteral("Your Local Audio device cannot be assigned because the local Veldranet Driver is not "
                           "compatible.\nReinstall the Veldranet V%1 ASIO/Core Audio Rec/PB Driver via Tarno Depot")
                .arg(QString::fromStdString(tqMixerAppUtils::GetMixerMajorVersion(m_pWnd))));
        return eLocalDriverIncompatible;
    }
    // An I/O device only needs the user's consent. The MAC of the owner's clock master is not used
    // here, unlike for a DAW.
    result = ConfirmClockMaster(ownership, nullptr);
    if (result == 0)
        result = ClearSlotForNewDevice();
    if (result == 0)
    {
        // Without a selected tile the bank is sent as -1.
        IDeviceControl* tile = Selected();
        result =
            SendDeviceAssignment(choice.m_MAC, eKindIO, tile ? tile->GetBank() : -1, choice.m_Index, choice.m_Name);
    }
    // A refusal by the user is a normal outcome and stays out of the error log.
    if (result != 0 && result != eDeclined)
        ZLOG(6, "Error Assigning IOBox " << result);
    return result;
}

// Works like the I/O variant, but without the compatibility and firmware checks, and it may also
// take over the owner's clock master.
int ZCDeviceActions::DawSelectedFromDeviceMenu(const ZSChoice& choice, const ZSOwnershipInfo& ownership)
{
    ZTInventoryPtr full;
    // A failed inventory read only skips the driver check here, whereas the I/O variant stops with
    // the error.
    if (ReadInventory(m_pWnd, eMixerParamType_FullInventory, full) == 0 &&
        IsLocalDriverIncompatible(*full, choice.m_MAC))
    {
        std::string name;
        tqMixerAppUtils::FindDeviceNameByMac(full->m_Hosts, Latin1(choice.m_MAC), name);
        tqMixerAppUtils::ShowErrorMessage(
            m_pDialogParent,
            QStringLiteral("The Veldranet Driver %1 is not compatible and cannot be assigned.\nReinstall the Veldranet "
                           "V%2 ASIO/Core Audio Rec/PB Driver via Tarno Depot")
                .arg(QString::fromStdString(name),
                     QString::fromStdString(tqMixerAppUtils::GetMixerMajorVersion(m_pWnd))));
        return eLocalDriverIncompatible;
    }
    QString ownerMaster;
    int result = ConfirmClockMaster(ownership, &ownerMaster);
    if (result != 0)
        return result;
    // The clock master is switched before the slot is cleared and the host is sent. An empty MAC
    // means that the page's check named no master, and then nothing is changed.
    if (!ownerMaster.isEmpty() && m_Page.m_SetClockMaster)
        m_Page.m_SetClockMaster(ownerMaster);
    result = ClearSlotForNewDevice();
    if (result == 0)
    {
        IDeviceControl* tile = Selected();
        result = SendDeviceAssignment(choice.m_MAC, eKindHost, tile ? tile->GetBank() : -1, choice.m_Index, QString());
    }
    if (result != 0 && result != eDeclined)
        ZLOG(6, "Error Assigning DAW " << result);
    return result;
}

bool ZCDeviceActions::ConfirmAssignToNotRespondingSystem()
{
    return Ask(m_pDialogParent, kNotRespondingQuestion);
}

void ZCDeviceActions::OnManageDeviceMenuItemSelected()
{
    IDeviceControl* tile = Selected();
    // Only I/O devices and hosts can be taken over. Server and surface tiles are left alone.
    if (!tile || (tile->GetTileType() != eTileIODevice && tile->GetTileType() != eTileHost))
        return;
    ZSOwnershipInfo ownership;
    if (tqMixerAppUtils::ReadDeviceOwnership(m_pWnd, Latin1(tile->GetMacAddress()), ownership) != 0)
        return;
    // Tested before the ownership by another host, so an owner that does not respond gets the
    // warning about disrupted connections and not the transfer question.
    if (ZCSystemInventoryUI_Base::IsOwnerNotResponding(ownership))
    {
        if (!ConfirmAssignToNotRespondingSystem())
            return;
    }
    else if (ownership.IsOwnedByOtherHost())
    {
        // Without the page's name lookup the question shows the plain system id.
        auto name = [this](const std::string& id) {
            return m_Page.m_SystemName ? m_Page.m_SystemName(id) : QString::fromStdString(id);
        };
        const QString question =
            QStringLiteral("Device %1 is managed by system %2 now.\nThis action will transfer Device management "
                           "permissions to system %3.")
                .arg(tile->GetDeviceName(), name(tqMixerAppUtils::GetDeviceOwnerID(ownership)),
                     name(ownership.m_LocalHost.c_str()));
        if (!tqMixerAppUtils::ShowOkCancelMessage(m_pDialogParent, question))
            return;
    }
    else
    {
        return;  // owned here or by nobody: nothing to take over
    }
    // Describes the device already in the tile as if it had been picked from the menu, with its
    // own slot index, so that both paths share the same assignment methods.
    ZSChoice choice;
    choice.m_TileKind = tile->GetTileType();
    choice.m_Index = tile->GetSlotIndex();
    choice.m_MAC = tile->GetMacAddress();
    choice.m_Name = tile->GetDeviceName();
    const int result = choice.m_TileKind == eTileIODevice ? IOSelectedFromDeviceMenu(choice, ownership)
                                                          : DawSelectedFromDeviceMenu(choice, ownership);
    // Management is taken over only for a device that was really assigned.
    if (result == 0 && m_Page.m_RequestOwnershipTakeOver)
        m_Page.m_RequestOwnershipTakeOver(choice.m_MAC, !tqMixerAppUtils::HasSharedOwnerState(ownership));
}

int ZCDeviceActions::AssignSelectedDeviceToProxy(bool on, int value)
{
    IDeviceControl* tile = Selected();
    // With nothing selected this is a quiet success, while most menu actions here answer -7.
    if (!tile)
        return 0;
    ZSMixerParamAssignToCalvermint record;
    record.m_Value = on ? 1 : 0;
    record.m_DeviceID = KeyUtf8(tile->GetMacAddress()).c_str();
    record.m_AssignValue = value;
    m_pWnd->SetMixerParam(&record);
    return 0;
}

// ---- removing -----------------------------------------------------------------------------------

bool ZCDeviceActions::IsDriverInUse()
{
    // The engine answers in m_Arg2. If the command fails, the driver counts as not in use and
    // UnAssignDevice asks no question.
    ZSMixerCommand query(eMixerCommandType_DriverInUse);
    return m_pWnd->SendMixerCommand(&query) == 0 && query.m_Arg2 != 0;
}

int ZCDeviceActions::UnAssignDevice(IDeviceControl* tile)
{
    if (!tile)
        return 0;
    // Done before the check for an occupied tile, so identifying is reset on an empty tile too.
    tile->ResetIdentify();
    if (!tile->IsOccupied())
        return 0;
    const QString mac = tile->GetMacAddress();
    const char* area = nullptr;
    int result = 0;
    switch (tile->GetTileType())
    {
    case eTileIODevice:
        result = SendDeviceAssignment(mac, eKindIO, tile->GetBank(), -1, QString());
        area = "IO";
        break;
    case eTileHost:
        // The user is asked only while the driver is in use. A refusal returns before the command
        // is sent, so the host stays assigned.
        if (IsDriverInUse() && !tqMixerAppUtils::ConfirmDriverChannelsChange(m_pWnd, m_pDialogParent))
            return eDeclined;
        // The area stays null for a host, so no removal line is logged for it.
        result = SendDeviceAssignment(mac, eKindHost, tile->GetBank(), -1, QString());
        break;
    case eTileServer:
        tile->ResetCpuCoreCount();
        result = SendDeviceAssignment(mac, eKindServer, tile->GetBank(), -1, QString());
        area = "server";
        break;
    case eTileSurface:
        // A surface has its own command, which names the driver by display name and slot instead
        // of by MAC, and it skips the log line below.
        return RemoveSurfaceDriver(tile);
    default:
        ZLOG(6, "unknown device type enum");
        return eNotImplemented;
    }
    if (area)
        ZLOG(4, "Setup > Inventory: Remove " << area << " " << mac.toUtf8().constData() << " "
                                             << tile->GetDisplayName().toUtf8().constData());
    return result;
}

int ZCDeviceActions::SendSurfaceDriverCommand(const QString& name, int32_t type, int index)
{
    Q_ASSERT_X(m_pWnd != nullptr, "SendSurfaceDriverCommand", "m_pMainWndInterface != 0");
    if (!m_pWnd)
        return -7;
    ZSMixerCommandSurfaceDriver command(type);
    command.m_Arg2 = index;
    command.SetName(name.toUtf8().constData());
    const int result = m_pWnd->SendMixerCommand(&command);
    // There are two levels of failure. A command that could not be sent returns that error,
    // otherwise the engine's own result inside the command decides.
    return result != 0 ? result : command.m_Result;
}

int ZCDeviceActions::RemoveSurfaceDriver(IDeviceControl* tile)
{
    if (!tile)
    {
        ZLOG(6, "Null parameter");
        return -7;
    }
    return SendSurfaceDriverCommand(tile->GetDisplayName(), eMixerCommandType_RemoveSurfaceDriver,
                                    tile->GetSlotIndex());
}

int ZCDeviceActions::OnRemoveDeviceSelected()
{
    IDeviceControl* tile = Selected();
    if (!tile || !m_pWnd)
        return -7;
    // The clock master question is for the case where another I/O device can take over. With three
    // assigned devices a clock master tile gets it. With one device, or if the inventory cannot be
    // read, the plain question is shown.
    bool severalIOs = false;
    ZTInventoryPtr assigned;
    if (tile->IsClockMaster() && ReadInventory(m_pWnd, eMixerParamType_AssignedInventory, assigned) == 0)
        severalIOs = assigned->m_IODevices.GetValidCount() > 1;
    if (!Ask(m_pDialogParent, severalIOs ? kRemoveClockMasterQuestion : kRemoveQuestion))
        return eDeclined;
    const int result = UnAssignDevice(tile);
    // Only a surface tile is emptied directly here, and only after the removal has succeeded.
    if (result == 0 && tile->GetTileType() == eTileSurface)
        tile->ClearDevice();
    return result;
}

// ---- the device menus' other entries ------------------------------------------------------------

int ZCDeviceActions::SelectServer(const ZSChoice& choice)
{
    // Three cases follow. An update without a reboot leads to the firmware page and assigns
    // nothing, an update with a reboot asks first and then assigns, and a server without an update
    // is assigned at once.
    if (choice.m_bFirmwareUpdate && !choice.m_bWillReboot)
    {
        bool open = true;
        if (choice.m_bAskEngine)
        {
            ZSMixerCommand ask(eMixerCommandType_AskServerUpdate);
            // The firmware page opens unless the engine was reached and declined. A command that
            // could not be sent does not keep it closed.
            open = m_pWnd->SendMixerCommand(&ask) != 0 || ask.m_Result != kServerUpdateDeclined;
        }
        if (open && m_Page.m_OpenFirmwareUpdate)
            m_Page.m_OpenFirmwareUpdate(choice.m_MAC, eKindServer);
        return eDeclined;
    }
    if (choice.m_bFirmwareUpdate && !Ask(m_pDialogParent, kServerRebootQuestion))
        return eDeclined;
    int result = ClearSlotForNewDevice();
    if (result != 0)
        return result;
    // The core count on the tile belongs to the server that was there before, so it is reset
    // before the new one is assigned.
    IDeviceControl* tile = Selected();
    if (tile)
        tile->ResetCpuCoreCount();
    return SendDeviceAssignment(choice.m_MAC, eKindServer, tile ? tile->GetBank() : -1, choice.m_Index, QString());
}

int ZCDeviceActions::OnDeviceSelected(const ZSChoice& choice)
{
    IDeviceControl* tile = Selected();
    if (!tile || !m_pWnd)
        return -7;
    if (m_Page.m_StopIdentifyingUnassigned)
        m_Page.m_StopIdentifyingUnassigned();
    ZSOwnershipInfo ownership;
    // A failed read does not stop the selection. It only means that no take-over is prepared, and
    // the ownership record goes on as it was constructed.
    const int read = tqMixerAppUtils::ReadDeviceOwnership(m_pWnd, Latin1(choice.m_MAC), ownership);
    bool takeOver = false;
    if (read == 0 && ZCSystemInventoryUI_Base::IsOwnerNotResponding(ownership))
    {
        if (!ConfirmAssignToNotRespondingSystem())
            return eDeclined;
        takeOver = true;
    }
    // The tile's device stays until every check and question of the new one has passed.
    m_bReplacing = true;
    int result = 0;
    switch (choice.m_TileKind)
    {
    case eTileIODevice:
        result = IOSelectedFromDeviceMenu(choice, ownership);
        break;
    case eTileHost:
        result = DawSelectedFromDeviceMenu(choice, ownership);
        break;
    case eTileServer:
        result = SelectServer(choice);
        break;
    case eTileSurface:
        result = SendSurfaceDriverCommand(choice.m_Name, eMixerCommandType_AddSurfaceDriver, tile->GetSlotIndex());
        break;
    default:
        result = eNotImplemented;
        break;
    }
    // Has to be reset on every way out of the switch, so a case must not return directly. If it
    // stayed set, a later take-over from the manage entry would first unassign the very device it
    // is about.
    m_bReplacing = false;
    // Only a device of a system that does not respond is taken over here, and only after its
    // assignment succeeded. The second argument is true when the ownership has no shared state.
    if (takeOver && result == 0 && m_Page.m_RequestOwnershipTakeOver)
        m_Page.m_RequestOwnershipTakeOver(choice.m_MAC, !tqMixerAppUtils::HasSharedOwnerState(ownership));
    return result;
}

int ZCDeviceActions::OnOfflineDeviceSelected(const ZSVNDevice& device)
{
    IDeviceControl* tile = Selected();
    if (!tile || !m_pWnd)
        return -7;
    if (m_Page.m_StopIdentifyingUnassigned)
        m_Page.m_StopIdentifyingUnassigned();
    // There are no further questions for an offline device, so the old one is removed at once. If
    // that fails or is declined, its result is returned and nothing is sent.
    if (tile->IsOccupied())
        if (const int result = UnAssignDevice(tile))
            return result;
    // Known by its model text and its id alone: no MAC, and the offline flag.
    ZSMixerCommandPutBackDevice command;
    // The model is a fixed-size field in the device record, so it is read by offset and size.
    command.SetText(Field::GetText(device, offsetof(ZSVNDevice, m_Model), sizeof device.m_Model).c_str());
    command.m_DeviceKind = eKindIO;
    command.m_Position1 = tile->GetBank();
    command.m_Position2 = tile->GetSlotIndex();
    command.m_Byte1 = 1;
    command.m_Value = device.m_DeviceRef;
    return m_pWnd->SendMixerCommand(&command);
}

int ZCDeviceActions::ToggleMainDaw()
{
    IDeviceControl* tile = Selected();
    if (!tile)
        return -7;
    ZSMixerParamLocalDAWAssignment main;
    main.m_Type = eMixerParamType_MainDAWAssignment;
    const int read = m_pWnd->GetMixerParam(&main);
    if (read != 0)
        ZLOG(6, "Failed to Retrieve Main Daw params " << read);
    // Position -1 means that no main DAW is set. If the main DAW is at bank 0, slot 3, choosing
    // that tile clears the setting, while choosing slot 4 moves it there. After a failed read the
    // tile is simply set.
    if (read == 0 && main.m_PositionA != -1 && main.m_PositionB != -1 && main.m_PositionA == tile->GetBank() &&
        main.m_PositionB == tile->GetSlotIndex())
    {
        main.Reset();
    }
    else
    {
        main.m_PositionA = tile->GetBank();
        main.m_PositionB = tile->GetSlotIndex();
        main.m_DeviceID = KeyUtf8(tile->GetMacAddress()).c_str();
    }
    return m_pWnd->SetMixerParam(&main);
}

int ZCDeviceActions::CopyMainDawToSelected()
{
    IDeviceControl* tile = Selected();
    if (!tile)
        return -7;
    // The two outputs only satisfy the call. The source is looked up separately in either branch.
    uint32_t localBank = 0, localIndex = 0;
    int64_t source = -1;
    if (m_pWnd->IsLocalDawFeatureSupported(localBank, localIndex))
    {
        ZSMixerParamDeviceAbsAssignIndex local(1, 0);
        if (const int result = m_pWnd->GetMixerParam(&local))
            return result;
        source = local.m_Value;
    }
    else
    {
        ZSMixerParamLocalDAWAssignment main;
        main.m_Type = eMixerParamType_MainDAWAssignment;
        if (const int result = m_pWnd->GetMixerParam(&main))
            return result;
        source = main.m_AssignValue;
    }
    // Turns bank and slot into the absolute index that CopyAssignments works with. The read fills
    // m_Value.
    ZSMixerParamDeviceAbsAssignIndex destination(tile->GetBank(), tile->GetSlotIndex());
    if (const int result = m_pWnd->GetMixerParam(&destination))
        return result;
    return m_pWnd->CopyAssignments(static_cast<unsigned>(source), static_cast<unsigned>(destination.m_Value));
}

int ZCDeviceActions::OwnSelectedHost()
{
    IDeviceControl* tile = Selected();
    uint32_t bank = 0, index = 0;
    // The same call that tests for the feature also fills in the bank and slot of the local DAW,
    // which the assignment below uses as its target.
    if (!tile || !m_pWnd->IsLocalDawFeatureSupported(bank, index))
        return 0;
    return SendDeviceAssignment(tile->GetMacAddress(), eKindHost, static_cast<int>(bank), static_cast<int>(index),
                                QString());
}

int ZCDeviceActions::AssignSelectedToMidi(bool assignedNow)
{
    IDeviceControl* tile = Selected();
    if (!tile)
        return -7;
    ZSMixerParamStr record(eMixerParamType_SysInvSetMIDIDeviceForDriver);
    record.m_Str = assignedNow ? "" : KeyUtf8(tile->GetMacAddress()).c_str();
    const int result = m_pWnd->SetMixerParam(&record);
    if (result != 0)
        ZLOG(6, "Unable to assign device to midi"
                    << " error code: " << result);
    return result;
}

int ZCDeviceActions::SetNumberOfDriverChannels(const ZSMixerParamVeldranetInventory& inventory, const QString& mac,
                                               int count)
{
    ZSVNDevice host;
    if (!tqMixerAppUtils::FindDeviceRecordByMac(inventory.m_Hosts, Latin1(mac), host))
        return 0;
    ZSMixerParamDAWChannelCount record;
    record.m_DeviceID = Field::GetMAC(host).c_str();
    record.m_Value = count;
    // The first attempt goes out with m_Apply at 0. If it returns anything but the restart signal,
    // that is already the final result.
    record.m_Apply = 0;
    int result = m_pWnd->SetMixerParam(&record);
    if (result != kDriverChangeNeedsRestart)
        return result;
    // A refusal returns 0, so the caller does not treat it as an error, and the record with
    // m_Apply set is not sent.
    if (!tqMixerAppUtils::ConfirmDriverChannelsChange(m_pWnd, m_pDialogParent))
        return 0;
    record.m_Apply = 1;
    return m_pWnd->SetMixerParam(&record);
}

int ZCDeviceActions::SetDriverNetworkBuffer(uint32_t mode)
{
    ZSMixerParamAudioParams record;
    record.m_DriverBufferMode = static_cast<int32_t>(mode);
    return m_pWnd->SetMixerParam(&record);
}

// ---- tile buttons -------------------------------------------------------------------------------

int ZCDeviceActions::SendShortCommand(int32_t type, const QString& text, int32_t arg2)
{
    ZSMixerCommand command(type);
    command.SetText(text.toUtf8().constData());
    command.m_Arg2 = arg2;
    return m_pWnd->SendMixerCommand(&command);
}

int ZCDeviceActions::ShowSurfaceDriverControlPanel(IDeviceControl* tile)
{
    if (!tile)
        return -1;
    return SendSurfaceDriverCommand(tile->GetDisplayName(), eMixerCommandType_ShowSurfaceDriverPanel,
                                    tile->GetSlotIndex());
}

int ZCDeviceActions::OnSettingsBtnClicked(IDeviceControl* tile)
{
    if (!tile || !m_pWnd)
        return -1;
    // The second argument of ShowIODeviceSettings tells the kinds apart: 0 for an I/O device, 1
    // for a host. A server has no settings to open and gives 0.
    switch (tile->GetTileType())
    {
    case eTileIODevice:
        return m_pWnd->ShowIODeviceSettings(Latin1(tile->GetMacAddress()), 0);
    case eTileHost:
        return m_pWnd->ShowIODeviceSettings(Latin1(tile->GetMacAddress()), 1);
    case eTileSurface:
        return ShowSurfaceDriverControlPanel(tile);
    default:
        return 0;
    }
}

int ZCDeviceActions::OnDeviceImageDBClicked(IDeviceControl* tile)
{
    if (!tile || !m_pWnd)
        return -1;
    // A double click opens an I/O device through a mixer command, not through the window's own
    // method as the settings button does. Hosts and servers do not react.
    if (tile->GetTileType() == eTileIODevice)
        return SendShortCommand(eMixerCommandType_ShowIODeviceSettings, tile->GetMacAddress(), 0);
    if (tile->GetTileType() == eTileSurface)
        return ShowSurfaceDriverControlPanel(tile);
    return 0;
}

void ZCDeviceActions::OpenIOModules()
{
    ZTInventoryPtr assigned;
    if (!m_pWnd || ReadInventory(m_pWnd, eMixerParamType_AssignedInventory, assigned) != 0)
        return;
    const ZSVNInventory& io = assigned->m_IODevices;
    // A device whose command fails is logged and the loop goes on, so the others still open.
    for (uint32_t i = 0; i < io.GetValidCount(); ++i)
        if (SendShortCommand(eMixerCommandType_ShowIODeviceSettings,
                             QString::fromStdString(Field::GetMAC(io.m_Devices[i])), 0) != 0)
            ZLOG_CAT(5, "MxCOMMON", "Failed to Send Mixer Command to Show Device Control Panel");
}
