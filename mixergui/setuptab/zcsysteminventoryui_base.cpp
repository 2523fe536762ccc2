// The inventory page's form-independent behaviour: server tiles, read-outs, identify, names,
// ownership requests and the firmware keys.
#include "zcsysteminventoryui_base.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include "idevicecontrol.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcdeferredpolish.h"
#include "zcdevicestatus.h"
#include "zcdeviceutils.h"
#include "zcmainwndinterface.h"
#include "zcutf8text.h"
#include "zemixerparamtype.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamsurfacestatus.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsmixerparamvnmonitoring.h"
#include "zsvndevicefields.h"

namespace F = tqMixerNS::VNDeviceField;
using tqMixerAppUtils::ZSOwnershipInfo;

// Fills the four server tiles, passes what the user does on a tile to the engine and keeps the two
// keyboard overrides for firmware updates. Data comes from engine records: RefreshVNSDevicesGUI
// places each server by its slot number and stores its MAC on the tile, and later read-outs,
// identify and rename calls take the MAC back from there. Clicks and name edits find their tile
// through the signal's sender and remember it as the selected one. The two key flags are shared by
// the key handlers, the tile refresh, the button enabling and the firmware dialog. Without a main
// window interface the engine calls are skipped, and the methods that report an error code give
// -7.
const QString& ZCSystemInventoryUI_Base::kDeviceMenuStyle = UIConst::kStyleLightMenu;

namespace {

// The record's bytes are read as UTF-8, which is what QString::fromStdString decodes, so names
// outside ASCII survive.
QString TileText(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

ZCSystemInventoryUI_Base::ZCSystemInventoryUI_Base(ZCMainWndInterface* mainWnd, QObject*, QString, QWidget* parent,
                                                   Qt::WindowFlags flags, int temperatureUnits)
    : IChildTabPage(parent, flags),
      m_TemperatureUnits(temperatureUnits),
      m_pMainWndInterface(mainWnd)
{
    // The port object reaches the interface list through the page's ZCLanPortInterface side. It is
    // a member and so is destroyed before the base parts of the page it points to.
    m_LanPort.SetInterface(this);
}

ZCSystemInventoryUI_Base::~ZCSystemInventoryUI_Base() = default;

void ZCSystemInventoryUI_Base::SetPageStyleSheet(const QString& style)
{
    // A sheet set on the page directly since is its sheet; a held one is not set yet.
    const QString current = styleSheet().isEmpty() ? m_OwnStyleSheet : styleSheet();
    // In a Qt style sheet the later of two equally specific rules wins, so the current sheet
    // overrides the passed text and the menu style overrides both.
    SetOwnStyleSheet(style + QLatin1Char(' ') + current + QLatin1Char(' ') + kDeviceMenuStyle);
}

void ZCSystemInventoryUI_Base::SetOwnStyleSheet(const QString& sheet)
{
    // The copy lets SetPageStyleSheet build on this sheet while styleSheet() is still empty
    // because the sheet is being held.
    m_OwnStyleSheet = sheet;
    ZCDeferredPolish::Instance().SetStyleSheet(this, sheet);
}

void ZCSystemInventoryUI_Base::GetCurrentTilePosition(int& bank, int& index)
{
    if (!m_pSelectedSysInvDevice)
        return;
    bank = m_pSelectedSysInvDevice->GetBank();
    index = m_pSelectedSysInvDevice->GetSlotIndex();
}

// Null stands for two cases, an index outside 0 to 3 and a slot whose tile was not set, so callers
// need a single test.
IDeviceControl* ZCSystemInventoryUI_Base::GetServerTile(int index) const
{
    return index >= 0 && index < kServerTiles ? m_ServerTiles[static_cast<size_t>(index)] : nullptr;
}

// Without an interface the untouched record gives an empty list, a current index of -1 and the
// result -7. The index is passed on unchecked, so a caller must test it against the list size
// before using it, as OnLANPortSelectionChanged does.
int ZCSystemInventoryUI_Base::GetNetworkInterfaces(QStringList& interfaces, int& current)
{
    interfaces.clear();
    tqMixerNS::ZSMixerParamNetworkInterfaces record;
    const int result = m_pMainWndInterface ? m_pMainWndInterface->GetMixerParam(&record) : -7;
    // A record the engine left untouched holds -1 in both integers: no entry is read then.
    const int32_t count = record.m_Reserved;
    // The count is clamped at both ends before it indexes the table: -1 gives no entries, and a
    // count above kMaxInterfaces gives kMaxInterfaces entries.
    const int32_t n =
        count < 0 ? 0 : std::min<int32_t>(count, tqMixerNS::ZSMixerParamNetworkInterfaces::kMaxInterfaces);
    // strnlen bounds the read to the name field, so a name that fills it without a closing NUL
    // does not run into the next entry.
    for (int32_t i = 0; i < n; ++i)
        interfaces.append(QString::fromUtf8(
            record.m_Interfaces[i],
            static_cast<int>(strnlen(record.m_Interfaces[i], tqMixerNS::ZSMixerParamNetworkInterfaces::kNameSize))));
    current = static_cast<int32_t>(record.m_Selected);
    return result;
}

// True for primary 5 or 6 with secondary 0, or when both states lie in 4 to 6. So 5 with 0 and 4
// with 5 count as not responding, while 4 with 0 and 6 with 1 do not.
bool ZCSystemInventoryUI_Base::IsOwnerNotResponding(const ZSOwnershipInfo& ownership)
{
    const int32_t primary = ownership.m_PrimaryState;
    const int32_t secondary = ownership.m_SecondaryState;
    return ((primary == 5 || primary == 6) && secondary == 0) ||
           (primary >= 4 && primary <= 6 && secondary >= 4 && secondary <= 6);
}

bool ZCSystemInventoryUI_Base::IsOwnedHereAndResponding(const ZSOwnershipInfo& ownership)
{
    return tqMixerAppUtils::IsDeviceOwnedByThisHost(ownership) && !IsOwnerNotResponding(ownership);
}

bool ZCSystemInventoryUI_Base::IsOwnedHereAndFree(const ZSOwnershipInfo& ownership, uint8_t flag)
{
    return IsOwnedHereAndResponding(ownership) && flag == 0;
}

// ---- servers ------------------------------------------------------------------------------------------

void ZCSystemInventoryUI_Base::RefreshVNSDevicesGUI(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory)
{
    // One flag per slot, true until a record fills that slot. The initialiser has to grow with
    // kServerTiles, since entries left out would start as false and their stale tiles would not be
    // cleared.
    bool toClear[kServerTiles] = {true, true, true, true};
    const tqMixerNS::ZSVNInventory& servers = inventory.m_Servers;
    const uint32_t count = servers.GetValidCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const tqMixerNS::ZSVNDevice& record = servers.m_Devices[i];
        const int32_t slot = record.m_SlotIndex;
        // The slot number comes from the engine and indexes both arrays below, so a server without
        // a slot in range is passed over.
        if (slot < 0 || slot >= kServerTiles)
            continue;
        IDeviceControl* tile = m_ServerTiles[static_cast<size_t>(slot)];
        if (!tile)
            continue;
        const std::string mac = F::GetMAC(record);
        ZSOwnershipInfo ownership;
        // A failed read is only logged; the tile is still filled, using the ownership record as
        // the call left it.
        if (tqMixerAppUtils::ReadDeviceOwnership(m_pMainWndInterface, mac, ownership) != 0)
            ZLOG(6, "failed to retrieve the owner's info");
        tile->SetDeviceName(TileText(F::GetName(record)));
        tile->SetDeviceVisible(true);
        const std::string firmware =
            F::GetText(record, offsetof(tqMixerNS::ZSVNDevice, m_FirmwareVersion), sizeof(record.m_FirmwareVersion));
        tile->SetVersions(firmware.c_str(), "");
        // While the force key is held the button state set by EnableAssignedDevicesFWBtnByType has
        // to stand, and a refresh arriving meanwhile would otherwise overwrite it.
        if (!m_bForceFirmwareKey)
            tile->UpdateFirmwareButton(F::IsConnected(record), F::GetByte(record, F::kStatusHeld) != 0,
                                       F::GetByte(record, F::kFault) != 0, F::GetByte(record, F::kUpdateAvailable) != 0,
                                       tqMixerAppUtils::IsDeviceOwnedByOtherHost(ownership),
                                       IsOwnerNotResponding(ownership), false);
        tile->SetModelAndVendor(
            TileText(F::GetText(record, offsetof(tqMixerNS::ZSVNDevice, m_Model), sizeof(record.m_Model))),
            TileText(F::GetText(record, offsetof(tqMixerNS::ZSVNDevice, m_Vendor), sizeof(record.m_Vendor))));
        // A disconnected server is given state 0 whatever its ownership says.
        // EnableAssignedDevicesFWBtnByType passes over tiles that report state 0.
        tile->SetOwnershipState(F::IsConnected(record) ? tqMixerAppUtils::GetDeviceOwnershipState(ownership) : 0);
        QStringList status;
        tqMixerAppUtils::GetVNSStatusTextList(m_pMainWndInterface, status, record, count > 1, &ownership);
        // The list's second text goes first and its first text third. QStringList::value yields an
        // empty text for a missing entry, so a shorter list is no problem.
        tile->SetStatus(status.value(1), QString(), status.value(0), QString());
        if (!F::IsActiveServer(record))
            tile->ShowCpuMeters(false);
        tile->SetInfoTexts(TileText(F::GetText(record, F::kDescription1, F::kDescription1Size)),
                           TileText(F::GetText(record, F::kDescription2, F::kDescription2Size)));
        // The MAC stored here is what RefreshServerExtras, IdentifyDevice and WriteDeviceName
        // later read back from the tile.
        tile->SetMacAddressAndKey(QString::fromLatin1(mac.c_str()),
                                  TileText(F::GetText(record, F::kDetailText, F::kDetailTextSize)));
        toClear[slot] = false;
        tile->SetServerIdentifyShown(m_pMainWndInterface &&
                                     m_pMainWndInterface->IsDeviceIdentifiable(record.m_Kind, mac));
        tile->SetAssigned(true);
    }
    // Clearing waits until all records are placed, because only then is it known which slots no
    // server claimed.
    for (int slot = 0; slot < kServerTiles; ++slot)
        if (toClear[slot] && m_ServerTiles[static_cast<size_t>(slot)])
            m_ServerTiles[static_cast<size_t>(slot)]->ClearDevice();
    uint32_t limit = 0;
    if (m_pMainWndInterface)
        m_pMainWndInterface->GetVNSBankDeviceLimit(limit);
    // Slots at or above the bank's limit get tile type 0: a limit of 2 changes slots 2 and 3. If
    // no limit could be asked for, it stays 0 and all four slots are changed.
    for (uint32_t slot = limit; slot < static_cast<uint32_t>(kServerTiles); ++slot)
        if (m_ServerTiles[slot])
            m_ServerTiles[slot]->SetTileType(0);
}

// Needs tiles already filled by RefreshVNSDevicesGUI, since the MAC is taken from the tile and one
// without a MAC is skipped. One result variable serves every read, so the value returned belongs
// to the last read made and not to the whole pass.
int ZCSystemInventoryUI_Base::RefreshServerExtras()
{
    if (!m_pMainWndInterface)
        return -7;
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    int result = m_pMainWndInterface->GetMixerParam(inventory.get());
    if (result != 0)
        return result;
    const tqMixerNS::ZSVNInventory& servers = inventory->m_Servers;
    for (uint32_t i = 0; i < servers.GetValidCount(); ++i)
    {
        const tqMixerNS::ZSVNDevice& record = servers.m_Devices[i];
        const int32_t slot = record.m_SlotIndex;
        if (slot < 0 || slot >= kServerTiles || !m_ServerTiles[static_cast<size_t>(slot)])
            continue;
        IDeviceControl* tile = m_ServerTiles[static_cast<size_t>(slot)];
        const QString mac = tile->GetMacAddress();
        if (mac.isEmpty())
            continue;
        tqMixerNS::ZSMixerParamVNTemperature temperature;
        temperature.m_DeviceID.assign(mac.left(31).toLatin1().constData());
        // Preset because the read below is made for connected servers only.
        temperature.m_Reading = 0xFFFFFFFF;
        if (F::IsConnected(record))
            result = m_pMainWndInterface->GetMixerParam(&temperature);
        if (result == 0)
            tile->SetTemperature(temperature, m_TemperatureUnits);
        if (F::IsActiveServer(record))
        {
            // The request names no device, so its answer is shown only on the tile of the active
            // server.
            tqMixerNS::ZSMixerParamCPUUsageByCore usage;
            result = m_pMainWndInterface->GetMixerParam(&usage);
            // A successful read may still report -1 cores, and such a record is not passed to the
            // tile.
            if (result == 0 && usage.m_NumCores != -1)
                tile->SetCpuUsage(usage);
        }
    }
    return result;
}

// ---- firmware keys ------------------------------------------------------------------------------------

int ZCSystemInventoryUI_Base::EnableAssignedDevicesFWBtnByType(IDeviceControl* const* tiles, int count, int enable)
{
    int result = 0;
    for (int i = 0; i < count; ++i)
    {
        IDeviceControl* tile = tiles[i];
        if (!tile || tile->GetMacAddress().isEmpty() || tile->GetOwnershipState() == 0)
            continue;
        ZSOwnershipInfo ownership;
        tqMixerAppUtils::ReadDeviceOwnership(m_pMainWndInterface, tile->GetMacAddress().toStdString(), ownership);
        if (m_bForceFirmwareKey && tqMixerAppUtils::IsDeviceOwnedByThisHost(ownership))
        {
            tile->SetFirmwareForceEnable(true);
            continue;
        }
        const int state = tile->GetOwnershipState();
        // A tile with an update available is left alone, so releasing the keys does not disable a
        // button that is enabled in its own right.
        if (tile->IsFirmwareUpdateAvailable() || (state != 1 && state != 4))
            continue;
        switch (tile->GetTileType())
        {
        case 1:
        case 3:
            tile->SetFirmwareForceEnable(enable != 0);
            break;
        case 0:
        case 2:
            break;
        default:
            // An unknown type does not end the loop; the remaining tiles are still handled and the
            // -1 is kept for the caller.
            result = -1;
            ZLOG(6, "Unknown or unimplemented Device type case");
            break;
        }
    }
    return result;
}

void ZCSystemInventoryUI_Base::keyPressEvent(QKeyEvent* event)
{
    // The modifiers must be exactly Shift, so Ctrl+Shift+F is ignored. Repeats of a held key are
    // ignored too, which keeps the engine from being asked again for each one.
    if (event->isAutoRepeat() || event->modifiers() != Qt::ShiftModifier ||
        (event->key() != Qt::Key_F && event->key() != Qt::Key_B))
    {
        event->ignore();
        return;
    }
    // The flag is set before the buttons are enabled because EnableAssignedDevicesFWBtnByType
    // reads it.
    if (event->key() == Qt::Key_F)
        m_bForceFirmwareKey = true;
    else
        m_bBootUpdateKey = true;
    event->accept();
    if (!m_pMainWndInterface)
        return;
    // The lock status is a text record: the console fills it whole.
    tqMixerNS::ZSMixerParamStr status(tqMixerNS::eMixerParamType_MixerLockStatus);
    tqMixerNS::ZSMixerParamLockOptions options;
    const int statusResult = m_pMainWndInterface->GetMixerParam(&status);
    m_pMainWndInterface->GetMixerParam(&options);
    // Locked needs a successful status read, a nonzero status and the lock option at index 2. The
    // lock holds back only the enabling of the buttons; the key flag set above stays.
    const bool locked = statusResult == 0 && status.m_Value != 0 && options.m_MoreLockOptions[2] != 0;
    if (!locked)
        EnableAllFWButtonsByType(1);
}

void ZCSystemInventoryUI_Base::keyReleaseEvent(QKeyEvent* event)
{
    // Releases while a tile's name is being edited belong to the typing and must not change the
    // buttons.
    if (IsTileNameEditor(QApplication::focusWidget()))
    {
        event->ignore();
        return;
    }
    const int key = event->key();
    // Letting go of Shift or of either letter ends both overrides, so the order of release does
    // not matter. Auto-repeat can produce releases while a key is still down, and these must not
    // end the override.
    if (event->isAutoRepeat() || (key != Qt::Key_B && key != Qt::Key_F && key != Qt::Key_Shift))
    {
        event->ignore();
        return;
    }
    // Cleared before the buttons are updated, otherwise the forced branch in
    // EnableAssignedDevicesFWBtnByType would enable them again.
    m_bForceFirmwareKey = false;
    m_bBootUpdateKey = false;
    event->accept();
    EnableAllFWButtonsByType(0);
}

void ZCSystemInventoryUI_Base::OpenFirmwareUpdate(const QString& mac, uint32_t deviceKind)
{
    if (m_pMainWndInterface)
        m_pMainWndInterface->OpenFirmwareUpdateDialog(mac, deviceKind, m_bForceFirmwareKey, m_bBootUpdateKey,
                                                      QString());
    // A key released while another window has the focus does not reach keyReleaseEvent, so without
    // this the flags could carry over to the next update.
    m_bForceFirmwareKey = false;
    m_bBootUpdateKey = false;
}

// ---- identify, names, ownership ------------------------------------------------------------------------

IDeviceControl* ZCSystemInventoryUI_Base::SenderTile() const
{
    return dynamic_cast<IDeviceControl*>(sender());
}

// A call while the page is hidden is dropped, not kept for later.
void ZCSystemInventoryUI_Base::RefreshVNDevices()
{
    if (isVisible())
        RefreshSystemGUI();
}

void ZCSystemInventoryUI_Base::OnIdentifyButtonClicked()
{
    IDeviceControl* tile = SenderTile();
    if (!tile)
        return;
    m_pSelectedSysInvDevice = tile;
    // The write comes before the toggle because IdentifyDevice sends the opposite of the tile's
    // present state. A tile that is not identifying sends 1 or true and then shows itself as
    // identifying; toggled first, it would send the wrong value.
    IdentifyDevice(tile);
    tile->SetIdentifyState(!tile->IsIdentifying());
}

void ZCSystemInventoryUI_Base::IdentifyDevice(IDeviceControl* tile)
{
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "IdentifyDevice", "m_pMainWndInterface != 0");
    if (!tile || !m_pMainWndInterface)
        return;
    const int type = tile->GetTileType();
    if (type < 1 || type > 4)
        return;
    // Type 4 is addressed by its slot number, with slot 0 refused, while types 1 to 3 are
    // addressed by device kind and MAC.
    if (type == 4)
    {
        if (tile->GetSlotIndex() == 0)
            return;
        tqMixerNS::ZSMixerParamIdentifySurface record;
        record.m_Value = tile->IsIdentifying() ? 0 : 1;
        record.m_SurfaceID = tile->GetSlotIndex();
        m_pMainWndInterface->SetMixerParam(&record);
        return;
    }
    if (!tile->GetMacAddress().isEmpty())
        m_pMainWndInterface->IdentifyVNDevice(tile->GetDeviceKind(), tile->GetMacAddress().toStdString(),
                                              !tile->IsIdentifying());
}

// The tile knows only its type and slot, so the matching record is looked up in a fresh full
// inventory; WriteDeviceName needs it to tell whether the device is offline. Without a record in
// that slot nothing is written.
void ZCSystemInventoryUI_Base::OnDeviceFriendlyNameChanged()
{
    IDeviceControl* tile = SenderTile();
    if (!tile || !m_pMainWndInterface)
        return;
    m_pSelectedSysInvDevice = tile;
    if (tile->GetMacAddress().isEmpty())
        return;
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_FullInventory);
    if (m_pMainWndInterface->GetMixerParam(inventory.get()) != 0)
        return;
    const tqMixerNS::ZSVNInventory* list = nullptr;
    int kind = -1;
    // The tile type picks the list and the kind number to write, and the two numberings differ:
    // types 1, 2 and 3 become kinds 0, 1 and 3.
    switch (tile->GetTileType())
    {
    case 1:
        list = &inventory->m_IODevices;
        kind = 0;
        break;
    case 2:
        list = &inventory->m_Hosts;
        kind = 1;
        break;
    case 3:
        list = &inventory->m_Servers;
        kind = 3;
        break;
    default:
        return;
    }
    for (uint32_t i = 0; i < list->GetValidCount(); ++i)
        if (list->m_Devices[i].m_SlotIndex == tile->GetSlotIndex())
            WriteDeviceName(tile, kind, list->m_Devices[i]);
}

void ZCSystemInventoryUI_Base::WriteDeviceName(IDeviceControl* tile, int kind, const tqMixerNS::ZSVNDevice& record)
{
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "WriteDeviceName", "m_pMainWndInterface != 0");
    if (!m_pMainWndInterface)
        return;
    tqMixerNS::ZSMixerParamVNDeviceName name;
    name.m_DeviceID.assign(tile->GetMacAddress().left(31).toLatin1().constData());
    name.m_DeviceKind = kind;
    // The device's key goes into m_DeviceName, while the name the user typed goes into m_ShortName
    // below.
    name.m_DeviceName.assign(Utf8Within(tile->GetDeviceKey(), 127).constData());
    // The new name, cut on a character boundary so that no UTF-8 sequence is split (the name field
    // already holds the user to what fits).
    const QByteArray text = Utf8Within(tile->GetDeviceName(), IDeviceControl::kMaxNameBytes);
    name.m_ShortName.assign(text.constData());
    // The friendly name is written only after the first write succeeded and only for a device that
    // is not offline.
    if (m_pMainWndInterface->SetMixerParam(&name) != 0 || F::IsOffline(record))
        return;
    tqMixerNS::ZSMixerParamHBFriendlyName friendly;
    friendly.m_DeviceID.assign(Utf8Within(tile->GetDeviceKey(), 1023).constData());
    friendly.m_FriendlyName.assign(text.constData());
    m_pMainWndInterface->SetMixerParam(&friendly);
}

int ZCSystemInventoryUI_Base::RequestOwnership(const QString& mac, bool exclusive, uint8_t flag)
{
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "RequestOwnership", "m_pMainWndInterface != 0");
    if (!m_pMainWndInterface)
        return -7;
    tqMixerNS::ZSMixerParamRequestedOwnership request;
    request.m_DeviceID.assign(mac.toUtf8().left(1023).constData());
    // The exclusive argument is carried by the request type, 3 for exclusive and 2 for shared. The
    // m_Exclusive field holds the separate flag, which RequestOwnershipTakeOver passes as 1.
    request.m_RequestType = exclusive ? 3 : 2;
    request.m_Exclusive = flag;
    return m_pMainWndInterface->SetMixerParam(&request);
}
