// The inventory page's device context menus: a bank slot offers the devices that may take it and,
// when it holds one, that device's options; a server tile shows the menu implementer's server menu;
// a control-surface tile offers the installed surface drivers. Building is apart from running the
// menu, so what a menu offers can be read without a modal loop.
#include "zcsysteminventorytab.h"

#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcdevicecontrol.h"
#include "zcdevicemenuentry.h"
#include "zcdeviceutils.h"
#include "zcinventorymenuimplementer.h"
#include "zcmainwndinterface.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

namespace F = tqMixerNS::VNDeviceField;
using tqMixerAppUtils::ZSInvDeviceMenuItemData;
using tqMixerAppUtils::ZSOwnershipInfo;

namespace {

// Registered during static initialisation under the unqualified name, so the type can also be
// found by that text. CreateOfflineDeviceMenu() stores such records in its entries.
const int kRegisteredDevice = qRegisterMetaType<tqMixerNS::ZSVNDevice>("ZSVNDevice");

}  // namespace

// A menu that has not been shown yet may not have its style sheet applied. Polishing it first
// makes font() return the styled font, which the entries and row widgets are then given. Without a
// menu the default font is returned.
QFont ZCSystemInventoryTab::GetMenuFont() const
{
    if (!m_pDeviceContextMenu)
        return QFont();
    m_pDeviceContextMenu->ensurePolished();
    return m_pDeviceContextMenu->font();
}

QFont ZCSystemInventoryTab::GetMenuItalicsFont() const
{
    QFont font = GetMenuFont();
    font.setItalic(true);
    return font;
}

// exec() returns null when the menu is dismissed without a choice, and only then is the
// identifying stopped here. After a choice it is left to the action, which has a hook for it in
// DeviceActions().
void ZCSystemInventoryTab::ShowDeviceMenu(const QPoint&)
{
    if (!BuildDeviceMenu(SenderTile()))
        return;
    // The overlay button reports the pointer's screen position and a right-click the tile's own
    // position: the pointer is where the user asked in both cases.
    if (!m_pDeviceContextMenu->exec(QCursor::pos()))
        StopIdentifyingAllUnAssignedIOBoxes();
}

// Makes a fresh menu for the tile and returns whether there is one to run; only a missing tile
// gives false. The tile's bank decides the content: -1 is a server or surface tile, any other bank
// is a device slot.
bool ZCSystemInventoryTab::BuildDeviceMenu(IDeviceControl* tile)
{
    // The context menu is made with the form.
    EnsureForm();
    Q_ASSERT_X(m_pDeviceContextMenu != nullptr, "ShowDeviceMenu", "m_pDeviceContextMenu");
    m_MenuIdentifyLabels.clear();
    if (!tile)
        return false;
    // Set before anything is built: the builders called below take their tile from this member,
    // and so do the handlers once an entry is chosen.
    m_pSelectedSysInvDevice = tile;
    // The old menu takes its sub-menus with it.
    if (m_pDeviceContextMenu)
    {
        m_pDeviceContextMenu->clear();
        delete m_pDeviceContextMenu;
    }
    // This pointer would otherwise still name a sub-menu deleted with the old menu.
    // CreateBankDeviceSelectionMenu() would then add it again instead of making a new one, and
    // CreateOfflineDeviceMenu() would delete it twice.
    m_pOfflineDevicesMenu = nullptr;
    m_pClockMasterMenu = nullptr;
    m_pDeviceContextMenu = new QMenu(this);
    m_pDeviceContextMenu->setStyleSheet(kDeviceMenuStyle);
    // Connected anew each time, since the old connection ended with the old menu. QMenu also
    // reports choices made in its sub-menus, so device rows under the local and network sub-menus
    // reach the same handler.
    connect(m_pDeviceContextMenu, &QMenu::triggered, this, &ZCSystemInventoryTab::OnDeviceMenuItemSelected);

    const int bank = tile->GetBank();
    const int index = tile->GetSlotIndex();
    if (bank == -1)
    {
        if (tile->GetTileType() == ZCDeviceControl::eTileServer)
        {
            // The fonts are read from the new menu, so this has to come after its style sheet is
            // set.
            m_pMenuImplementer->SetMenuFont(GetMenuFont());
            m_pMenuImplementer->SetMenuItalicFont(GetMenuItalicsFont());
            m_pMenuImplementer->BuildVNServerMenu(tile, this, m_pDeviceContextMenu, false, false);
        }
        else if (tile->GetTileType() == ZCDeviceControl::eTileSurface)
        {
            BuildSurfaceDriverMenu();
        }
        return true;
    }
    // The number of slots in use in this bank. With 8 configured, indexes 0 to 7 get the full menu
    // and index 8 only a disabled Remove. Without a main window the number is 0, so every slot
    // gets the disabled entry.
    const int configured = m_pMainWndInterface ? m_pMainWndInterface->GetIOBankConfig(bank) : 0;
    if (index < 0 || index >= configured)
        AddMenuEntry(UIConst::kStrRemove, GetMenuFont(), tile->GetTileType(), true, false);
    else
        CreateBankDeviceSelectionMenu();
    return true;
}

// Fills the menu from top to bottom: devices that may take the slot, offline devices, then the
// options of the device already there, with Remove last. A failed engine read does not end the
// build; it leaves out what depends on it or is logged.
void ZCSystemInventoryTab::CreateBankDeviceSelectionMenu()
{
    if (!m_pDeviceContextMenu)
    {
        ZLOG(6, "Menu should have been allocated");
        return;
    }
    IDeviceControl* tile = m_pSelectedSysInvDevice;
    if (!tile || !m_pMainWndInterface)
        return;
    const QFont font = GetMenuFont();
    const QFont italics = GetMenuItalicsFont();
    auto full = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_FullInventory);
    // Without the full inventory there are no local or network sub-menus and no clock master menu,
    // but the offline devices and the other options are still offered.
    const bool haveFull = m_pMainWndInterface->GetMixerParam(full.get()) == 0;

    uint32_t localBank = 0, localIndex = 0;
    // -1 stands for a main DAW position that is not known. Tiles of bank -1 never get this far
    // from BuildDeviceMenu(), so an unknown position matches no slot below.
    int mainBank = -1, mainIndex = -1;
    // With the local DAW feature the main position is the one filled in here; otherwise the engine
    // is asked for the assigned one.
    const bool localDaw = m_pMainWndInterface->IsLocalDawFeatureSupported(localBank, localIndex);
    if (localDaw)
    {
        mainBank = static_cast<int>(localBank);
        mainIndex = static_cast<int>(localIndex);
    }
    else
    {
        tqMixerNS::ZSMixerParamLocalDAWAssignment mainDaw;
        mainDaw.m_Type = tqMixerNS::eMixerParamType_MainDAWAssignment;
        if (m_pMainWndInterface->GetMixerParam(&mainDaw) == 0)
        {
            mainBank = mainDaw.m_PositionA;
            mainIndex = mainDaw.m_PositionB;
        }
        else
        {
            ZLOG(6, "Failed to retrieve Main Daw params ");
        }
    }
    const bool mainSlot = tile->GetSlotIndex() == mainIndex && tile->GetBank() == mainBank;

    m_pDeviceContextMenu->clear();
    bool listed = false;
    if (haveFull)
    {
        auto* local = new QMenu(UIConst::kStrLocalDevices, m_pDeviceContextMenu);
        auto* network = new QMenu(UIConst::kStrNetworkDevices, m_pDeviceContextMenu);
        // I/O devices are divided between both sub-menus, while the DAW hosts added next go to the
        // network one only.
        AddDevicesToMenus(full->m_IODevices, font, italics, local, network);
        AddDawDevicesMenu(*full, font, italics, network);
        for (QMenu* menu : {local, network})
        {
            // An empty sub-menu is dropped rather than shown. Only a sub-menu that is kept sets
            // the flag, which later decides whether an empty slot needs the "none found" note.
            if (menu->isEmpty())
            {
                delete menu;
                continue;
            }
            m_pDeviceContextMenu->addMenu(menu);
            listed = true;
        }
    }
    if (!m_pOfflineDevicesMenu)
        CreateOfflineDeviceMenu();
    // Added even when it has no entries, and not counted as a listed device.
    m_pDeviceContextMenu->addMenu(m_pOfflineDevicesMenu);

    if (tile->IsOccupied())
    {
        std::string localMac;
        tqMixerAppUtils::GetLocalInterfaceMac(m_pMainWndInterface, localMac);
        auto assigned = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
            tqMixerNS::eMixerParamType_AssignedInventory);
        if (m_pMainWndInterface->GetMixerParam(assigned.get()) != 0)
            ZLOG(6, "Failed to get assigned inventory");
        m_pDeviceContextMenu->addSeparator();
        const QString mac = tile->GetMacAddress();
        const int kind = tile->GetDeviceKind();
        // Kinds 0 and 1 share the clock master menu and the device options. Kind 0 adds the MIDI
        // entry, kind 1 the main and backup entries and the driver channel count. Any other kind
        // is offered Remove alone.
        if (kind == 0 || kind == 1)
        {
            if (haveFull)
                BuildClockMasterMenu(*full, m_pDeviceContextMenu);
            ZSOwnershipInfo ownership;
            if (tqMixerAppUtils::ReadDeviceOwnership(m_pMainWndInterface, mac.toStdString(), ownership) != 0)
                ZLOG(6, "Failed to get ownership Info");
            if (kind == 0)
            {
                AddDeviceOptionEntries(font, mac, tile->GetOwnershipState(), ownership);
                AddAssignToMIDIMenuItem(mac, font);
                // The buffer sub-menu is for the engine's own interface only. The test for an
                // empty address keeps a tile without a MAC from matching when the local one could
                // not be read.
                if (!localMac.empty() && mac.toStdString() == localMac)
                    AddBufferSubMenu(2, ownership);
            }
            else
            {
                // Without the local DAW feature the user picks the main DAW. If it is at bank 1,
                // slot 0, the tile there shows Set Main checked and Set Backup disabled, while the
                // tile at slot 1 shows Set Main unchecked and Set Backup enabled. With the feature
                // the main position is given, so there is no Set Main, and Set Backup appears on
                // the other slots only.
                if (!localDaw)
                {
                    AddMenuEntry(UIConst::kStrSetMain, font, mac, false, mainSlot);
                    if (mainBank != -1 && mainIndex != -1)
                        AddMenuEntry(UIConst::kStrSetBackup, font, mac, mainSlot, false);
                }
                else if (!mainSlot)
                {
                    AddMenuEntry(UIConst::kStrSetBackup, font, mac, false, false);
                }
                AddDeviceOptionEntries(font, mac, tile->GetOwnershipState(), ownership);
                AddDriverChannelCountSubMenu(UIConst::kStrDriverChannels, font, mac, ownership);
                AddBufferSubMenu(2, ownership);
            }
        }
        AddMenuEntry(UIConst::kStrRemove, font, tile->GetTileType(), false, false);
    }
    else if (!listed)
    {
        // A disabled note, so that an empty slot with nothing to offer still says why.
        AddMenuEntry(tile->GetBank() == 1 ? QStringLiteral("No VN Drivers found") : UIConst::kStrNoDevicesFound, font,
                     tile->GetTileType(), true, false);
    }
}

// Adds a row for each host that the main window accepts for the tile's bank. With the local DAW
// feature, its slot is kept for this computer and this computer for that slot; rows that break
// this pairing are shown but cannot be chosen.
void ZCSystemInventoryTab::AddDawDevicesMenu(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory,
                                             const QFont& font, const QFont& italics, QMenu* menu)
{
    IDeviceControl* tile = m_pSelectedSysInvDevice;
    if (!menu || !tile || !m_pMainWndInterface)
        return;
    uint32_t localBank = 0, localIndex = 0;
    const bool localDaw = m_pMainWndInterface->IsLocalDawFeatureSupported(localBank, localIndex);
    const bool localDawSlot = localDaw && tile->GetBank() == static_cast<int>(localBank) &&
                              tile->GetSlotIndex() == static_cast<int>(localIndex);
    const tqMixerNS::ZSVNInventory& hosts = inventory.m_Hosts;
    for (uint32_t i = 0; i < hosts.GetValidCount(); ++i)
    {
        const tqMixerNS::ZSVNDevice& device = hosts.m_Devices[i];
        if (!m_pMainWndInterface->IsValidSlotForGivenVNDevice(tile->GetBank(), device))
            continue;
        QLabel* label = nullptr;
        QWidget* widget =
            tqMixerAppUtils::MakeTextMenuRow(DawLabel(QString::fromStdString(F::GetName(device))), true, &label);
        auto* action = new QWidgetAction(menu);
        action->setDefaultWidget(widget);
        ZSOwnershipInfo ownership;
        // A failed read is only logged; the row is still added, using the ownership record as it
        // stands.
        if (tqMixerAppUtils::ReadDeviceOwnership(m_pMainWndInterface, F::GetMAC(device), ownership) != 0)
            ZLOG(6, "failed to retrieve the owner's info");
        const bool thisComputer = F::GetRole(device) == 1;
        bool styled = true;
        // This computer can be chosen only in the local DAW slot and while nobody owns it; when
        // owned, its row turns italic. Another host in that slot is italic and disabled. All
        // remaining rows, and every row without the feature, get the ordinary treatment below.
        if (localDaw && (thisComputer || localDawSlot))
        {
            const bool unowned = tqMixerAppUtils::IsDeviceUnowned(ownership);
            if (thisComputer)
            {
                label->setFont(unowned ? font : italics);
                label->setText(label->text() + QStringLiteral(" Local"));
                styled = unowned && localDawSlot;
            }
            else
            {
                label->setFont(italics);
                styled = false;
            }
            if (!styled)
            {
                // The label is disabled for its look and the action so that it cannot be
                // triggered. Such a row also skips the set-up below.
                label->setEnabled(false);
                action->setEnabled(false);
            }
        }
        if (styled)
            tqMixerAppUtils::SetupDeviceMenuItemWidget(m_pMainWndInterface, device, action, widget,
                                                       tile->GetSlotIndex(), ownership, font, italics, false);
        menu->addAction(action);
    }
}

// Adds the entry only for a device that is assigned to a slot, is owned by this host and is not
// the engine's own interface. If any of this cannot be read, the entry is left out without a
// message.
void ZCSystemInventoryTab::AddAssignToMIDIMenuItem(const QString& mac, const QFont& font)
{
    if (!m_pDeviceContextMenu || mac.isEmpty() || !m_pMainWndInterface)
        return;
    std::string localMac;
    tqMixerAppUtils::GetLocalInterfaceMac(m_pMainWndInterface, localMac);
    auto assigned = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    if (m_pMainWndInterface->GetMixerParam(assigned.get()) != 0 || mac.toStdString() == localMac)
        return;
    // Kept in a variable so that the pointer from constData() stays valid during the lookup.
    const QByteArray macText = mac.toUtf8();
    const tqMixerNS::ZSVNDevice* device = assigned->m_IODevices.FindDeviceByMAC(macText.constData());
    if (!device || device->m_SlotIndex == -1)
        return;
    ZSOwnershipInfo ownership;
    if (tqMixerAppUtils::ReadDeviceOwnership(m_pMainWndInterface, macText.toStdString(), ownership) != 0 ||
        !tqMixerAppUtils::IsDeviceOwnedByThisHost(ownership))
        return;
    // The byte is both the entry's check mark and its data: with 1 the entry is checked, and
    // OnDeviceActionChosen() passes true on. It is the state at the time the menu was built.
    const int midi = F::GetByte(*device, F::kMidiAssigned);
    AddMenuEntry(UIConst::kStrAssignToMidiDriver, font, midi, false, midi != 0);
}

// Leaves a valid sub-menu behind in every case, empty when the engine cannot be asked or the read
// fails, so the caller can add it without a test.
void ZCSystemInventoryTab::CreateOfflineDeviceMenu()
{
    (void)kRegisteredDevice;
    delete m_pOfflineDevicesMenu;
    m_pOfflineDevicesMenu = new QMenu(UIConst::kStrOfflineDevices, m_pDeviceContextMenu);
    // The slot is given as text, which the compiler does not check: renaming the handler means
    // changing this string too.
    ConnectMenuHandler(m_pOfflineDevicesMenu, "OnOfflineDeviceMenuItemSelected(QAction*)");
    if (!m_pMainWndInterface)
        return;
    auto offline = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamOfflineDevicesInfo>();
    if (m_pMainWndInterface->GetMixerParam(offline.get()) != 0)
        return;
    for (uint32_t i = 0; i < tqMixerNS::ZSMixerParamOfflineDevicesInfo::kMaxDevices; ++i)
    {
        // Unused places are skipped, not taken as the end, so a device after a gap is still
        // listed.
        if (!offline->HasDevice(i))
            continue;
        const tqMixerNS::ZSVNDevice& device = offline->m_Devices[i];
        // The length is bounded by the array, because a model name that fills it may have no
        // terminating zero.
        QAction* entry = m_pOfflineDevicesMenu->addAction(
            QString::fromUtf8(device.m_Model, static_cast<int>(strnlen(device.m_Model, sizeof device.m_Model))));
        // The entry carries its own copy of the record, since the list read here is freed when
        // this function returns.
        entry->setData(QVariant::fromValue(device));
    }
}

// ---- surface drivers ------------------------------------------------------------------------------------

void ZCSystemInventoryTab::BuildSurfaceDriverMenu()
{
    if (!m_pDeviceContextMenu)
        return;
    m_pDeviceContextMenu->clear();
    const QFont font = GetMenuFont();
    // A free tile lists the drivers directly in the menu. An occupied one moves them into a
    // sub-menu, which leaves the top level for Remove.
    const bool occupied = m_pSelectedSysInvDevice && m_pSelectedSysInvDevice->IsOccupied();
    QMenu* target = m_pDeviceContextMenu;
    if (occupied)
    {
        target = m_pDeviceContextMenu->addMenu(UIConst::kStrDevices);
        target->setFont(font);
    }
    for (const QString& name : GetSurfaceDriverNames())
        target->addAction(BuildSurfaceDriverMenu_Item(name));
    m_pDeviceContextMenu->addSeparator();
    if (occupied)
        m_pDeviceContextMenu->addAction(BuildRemoveSurfaceDriverMenuItem());
    // isEmpty() does not count separators, so the one just added does not hide an empty driver
    // list. For an occupied tile the sub-menu is tested, but the note goes into the main menu.
    if (target->isEmpty())
        AddMenuEntry(UIConst::kStrNoProtocolsInstalled, font, 4, true, false);
}

// One row per driver; a driver that already sits on a tile is shown disabled and gets no command
// data.
QWidgetAction* ZCSystemInventoryTab::BuildSurfaceDriverMenu_Item(const QString& name)
{
    const bool assigned = IsSurfaceDriverAssigned(name);
    auto* action = new QWidgetAction(m_pDeviceContextMenu ? static_cast<QObject*>(m_pDeviceContextMenu) : this);
    action->setDefaultWidget(BuildMenuItemWidget(name, assigned));
    // The widget already shows the name, but OnDeviceActionChosen() reads the driver to add from
    // the action's text and ignores an add entry without one.
    action->setText(name);
    action->setFont(GetMenuFont());
    action->setEnabled(!assigned);
    if (!assigned)
        BuildAddSurfaceDriverMenuItemData(action);
    return action;
}

QWidget* ZCSystemInventoryTab::BuildMenuItemWidget(const QString& text, bool highlighted)
{
    QWidget* widget = tqMixerAppUtils::MakeTextMenuRow(text, false);
    // An assigned driver reads as a disabled item.
    if (highlighted)
        tqMixerAppUtils::StyleDisabledMenuItem(widget);
    else
        tqMixerAppUtils::StyleEnabledMenuItem(widget);
    return widget;
}

// The command in this record is what makes OnDeviceActionChosen() add the driver; the slot used
// there comes from the selected tile. Without a selected tile the index here is -1.
void ZCSystemInventoryTab::BuildAddSurfaceDriverMenuItemData(QAction* action)
{
    if (!action)
        return;
    ZSInvDeviceMenuItemData data;
    data.m_TileKind = ZSInvDeviceMenuItemData::eTileSurface;
    // Control tiles count their slots from 0 already.
    data.m_Index = m_pSelectedSysInvDevice ? m_pSelectedSysInvDevice->GetSlotIndex() : -1;
    data.m_CommandID = tqMixerNS::eMixerCommandType_AddSurfaceDriver;
    action->setData(QVariant::fromValue(data));
}

QAction* ZCSystemInventoryTab::BuildRemoveSurfaceDriverMenuItem()
{
    // Made with empty data, which is replaced below by the record holding the remove command. On a
    // surface tile that command counts, not the Remove caption.
    QAction* action = MakeMenuEntry(UIConst::kStrRemove, GetMenuFont(), QVariant(), false, false);
    if (!action)
        return nullptr;
    ZSInvDeviceMenuItemData data;
    data.m_TileKind = ZSInvDeviceMenuItemData::eTileSurface;
    data.m_Index = m_pSelectedSysInvDevice ? m_pSelectedSysInvDevice->GetSlotIndex() : -1;
    data.m_CommandID = tqMixerNS::eMixerCommandType_RemoveSurfaceDriver;
    action->setData(QVariant::fromValue(data));
    return action;
}

// Derived from the tiles on each call, not kept as a list, so it follows what they show at that
// moment. Free and missing tiles are skipped.
QStringList ZCSystemInventoryTab::GetAssignedSurfaceDriverNames() const
{
    QStringList names;
    for (ZCDeviceControl* tile : m_Controls)
        if (tile && tile->IsOccupied())
            names.append(tile->GetDisplayName());
    return names;
}

bool ZCSystemInventoryTab::IsSurfaceDriverAssigned(const QString& name) const
{
    // Compares whole names, case included, so a tile's display name has to equal the driver's name
    // for the driver to count as assigned.
    return GetAssignedSurfaceDriverNames().contains(name);
}
