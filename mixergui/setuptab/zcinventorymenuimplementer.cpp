// The inventory's server and device-fact menus; see the header.
#include "zcinventorymenuimplementer.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidgetAction>

#include "idevicecontrol.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcdevicemenuentry.h"
#include "zcdeviceownership.h"
#include "zcdeviceutils.h"
#include "zcmainwndinterface.h"
#include "zcsysteminventorytab.h"
#include "zemixerparamtype.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

namespace F = tqMixerNS::VNDeviceField;

namespace {

// Builds the inventory's pop-up menus from records read through the main window. BuildVNServerMenu
// is the main path: it reads the full inventory, lets helpers add their sub-menus for an occupied
// tile, asks for the device limit and then adds one row per server. A tile's type picks which
// device list its facts come from. The two fonts and the colour map are the state kept between
// calls; device records are read anew for each menu. Entries made by MakeMenuAction carry a number
// in their data for the code that handles the choice.
QFont Arial15(bool italic)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(15);
    font.setItalic(italic);
    return font;
}

// Reads a fixed-size record field as UTF-8. A text that fills the whole array has no closing zero,
// so strnlen stops at N: "AB" in an 8-byte field gives 2 characters, a full field gives all 8
// bytes and nothing past them.
template <size_t N>
QString Field(const char (&text)[N])
{
    return QString::fromUtf8(text, static_cast<int>(strnlen(text, N)));
}

// True in two cases: the primary state is 5 or 6 with no secondary state (0), or both states lie
// in 4 to 6. So 5/0 and 4/4 are true, while 4/0 and 5/1 are false.
bool OwnerNotResponding(const tqMixerAppUtils::ZSOwnershipInfo& ownership)
{
    const int32_t p = ownership.m_PrimaryState;
    const int32_t s = ownership.m_SecondaryState;
    return ((p == 5 || p == 6) && s == 0) || (p >= 4 && p <= 6 && s >= 4 && s <= 6);
}

}  // namespace

ZCInventoryMenuImplementer::ZCInventoryMenuImplementer(ZCMainWndInterface* mainWnd)
    : m_pMainWnd(mainWnd),
      m_MenuFont(Arial15(false)),
      m_MenuItalicFont(Arial15(true))
{}

QAction* ZCInventoryMenuImplementer::MakeMenuAction(const QString& text, QMenu* menu, const QVariant& data,
                                                    bool disabled, bool checked, bool italic)
{
    // The menu as parent deletes the action with itself, but does not show it: the caller still
    // has to add it.
    auto* action = new QAction(text, menu);
    action->setFont(italic ? m_MenuItalicFont : m_MenuFont);
    action->setData(data);
    action->setEnabled(!disabled);
    // A check shows on a checkable action alone, so this is set for entries that start unchecked
    // too.
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// For an occupied tile the server rows go into a sub-menu and the helpers fill the top menu; for
// an empty or null tile the rows go straight into the menu. When the limit question fails, the
// method returns early: the sub-menus added so far stay, but there are no rows.
int ZCInventoryMenuImplementer::BuildVNServerMenu(IDeviceControl* tile, QObject* receiver, QMenu* menu, bool disabled,
                                                  bool withColors)
{
    if (!menu)
        return -1;
    // Clearing first lets the page pass the same menu again without doubled entries.
    menu->clear();
    menu->setFont(m_MenuFont);
    const bool occupied = tile && tile->IsOccupied();
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_FullInventory);
    // A null main window takes the same path as a failed read; the limit question further down
    // then ends the build with -7.
    if (!m_pMainWnd || m_pMainWnd->GetMixerParam(inventory.get()) != 0)
    {
        ZLOG(4, "Get inventory param failed");
        // A failed read may have left anything in the record: go on with an empty one.
        inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
            tqMixerNS::eMixerParamType_FullInventory);
    }
    QMenu* target = menu;
    if (occupied)
    {
        target = menu->addMenu(UIConst::kStrDevices);
        target->setFont(m_MenuFont);
        AddServerBufferMenu(receiver, menu);
        if (withColors)
            AddColorsMenu(menu);
        AddInformationMenu(tile, menu);
        AddTestRedundancyItem(menu, disabled, *inventory);
    }
    // For an empty tile the target is the whole menu. For an occupied one it is just the device
    // sub-menu, so the information stays readable and the other entries get the flag one by one.
    if (disabled)
        target->setEnabled(false);

    uint32_t limit = 0;
    // The -7 stands in for the answer of a null main window. It also guards what follows: past the
    // return below, m_pMainWnd is used without a test.
    const int limitResult = m_pMainWnd ? m_pMainWnd->GetVNSBankDeviceLimit(limit) : -7;
    if (limitResult != 0)
        return limitResult;
    tqMixerNS::ZSMixerParam maxServers(tqMixerNS::eMixerParamType_MaxNumOfVNSSupported);
    // An unreadable maximum counts as 0, so an empty tile is then shown as not active, whatever
    // number of servers is assigned.
    const int32_t max = m_pMainWnd->GetMixerParam(&maxServers) == 0 ? maxServers.m_Value : 0;
    const tqMixerNS::ZSVNInventory& servers = inventory->m_Servers;
    int32_t assigned = 0;
    // A slot index of -1 marks a server that sits in no slot; the others count against the
    // maximum.
    for (uint32_t i = 0; i < servers.GetValidCount(); ++i)
        assigned += servers.m_Devices[i].m_SlotIndex != -1 ? 1 : 0;
    const int tileType = tile ? tile->GetTileType() : 0;
    // Slots count from 0: a limit of 4 admits slots 0 to 3. The cast turns slot -1 into the
    // largest unsigned value, which fails the test as well. With a maximum of 2 and two servers
    // assigned, an empty tile is refused too. An occupied tile skips both tests and keeps its
    // list.
    if (!occupied && tile && (static_cast<uint32_t>(tile->GetSlotIndex()) > limit - 1u || assigned >= max))
    {
        menu->addAction(MakeMenuAction(UIConst::kStrNotActive, menu, tileType, disabled, false, false));
        return 0;
    }

    for (uint32_t i = 0; i < servers.GetValidCount(); ++i)
    {
        const tqMixerNS::ZSVNDevice& device = servers.m_Devices[i];
        tqMixerAppUtils::ZSOwnershipInfo ownership;
        // The ownership is used twice: for the mark in the text and for the set-up of the row.
        tqMixerAppUtils::ReadDeviceOwnership(m_pMainWnd, F::GetMAC(device), ownership);
        QString text = Field(device.m_Name) + QLatin1Char(' ') + Field(device.m_Case);
        // Marks surround the text: name "S1" and case "Rack" read "# S1 Rack*" when the owner does
        // not respond and the device has a fault.
        if (OwnerNotResponding(ownership))
            text.prepend(QStringLiteral("# "));
        if (F::HasFault(device))
            text.append(QLatin1Char('*'));
        QWidget* widget = tqMixerAppUtils::MakeTextMenuRow(text, true);
        auto* action = new QWidgetAction(target);
        // The action takes ownership of the row widget, and the target menu owns the action, so
        // neither is deleted by hand.
        action->setDefaultWidget(widget);
        target->addAction(action);
        tqMixerAppUtils::SetupDeviceMenuItemWidget(m_pMainWnd, device, action, widget, tile ? tile->GetSlotIndex() : -1,
                                                   ownership, m_MenuFont, m_MenuItalicFont, false);
    }
    menu->addSeparator();
    // Data 3 is the tile type FindDeviceRecord maps to the server list. The entry for an empty
    // list is disabled whatever the caller asked, as there is nothing to choose.
    if (occupied)
        menu->addAction(MakeMenuAction(UIConst::kStrRemove, menu, 3, disabled, false, false));
    else if (servers.GetValidCount() == 0)
        menu->addAction(MakeMenuAction(UIConst::kStrNoDevicesFound, menu, tileType, true, false, false));
    return 0;
}

// Choices reach the page only when the receiver is a ZCSystemInventoryTab; for null or another
// type the sub-menu is still built, without the connection. The sub-menu is new on each call, so
// its connection is not doubled.
void ZCInventoryMenuImplementer::AddServerBufferMenu(QObject* receiver, QMenu* menu)
{
    if (!menu)
        return;
    QMenu* buffers = menu->addMenu(UIConst::kStrServerNetworkBuffer);
    if (auto* page = qobject_cast<ZCSystemInventoryTab*>(receiver))
        connect(buffers, &QMenu::triggered, page, &ZCSystemInventoryTab::OnTVNBufferMenuItemSelected);
    tqMixerNS::ZSMixerParamBufferAvailModes modes(tqMixerNS::eMixerParamType_SysInvVNSBufferAvailModes);
    // The result travels on with the record, so the filling helper can tell a failed read from an
    // empty answer.
    const int result = m_pMainWnd ? m_pMainWnd->GetMixerParam(&modes) : -7;
    buffers->setFont(m_MenuFont);
    tqMixerAppUtils::FillBufferModesMenu(buffers, modes, result);
}

// Looks the tile's MAC address up in the one list its type selects. The returned pointer points
// into the caller's inventory and must not outlive it.
const tqMixerNS::ZSVNDevice*
ZCInventoryMenuImplementer::FindDeviceRecord(IDeviceControl* tile,
                                             const tqMixerNS::ZSMixerParamVeldranetInventory& inventory)
{
    if (!tile)
        return nullptr;
    const tqMixerNS::ZSVNInventory* list = nullptr;
    switch (tile->GetTileType())
    {
    case 1:
        list = &inventory.m_IODevices;
        break;
    case 2:
        list = &inventory.m_Hosts;
        break;
    case 3:
        list = &inventory.m_Servers;
        break;
    default:
        return nullptr;
    }
    const QByteArray mac = tile->GetMacAddress().toUtf8();
    return list->FindDeviceByMAC(mac.constData());
}

// Reads its own inventory, so it can be called apart from BuildVNServerMenu. A failed read or an
// unknown device adds no sub-menu at all.
void ZCInventoryMenuImplementer::AddInformationMenu(IDeviceControl* tile, QMenu* menu)
{
    if (!menu || !m_pMainWnd)
        return;
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_FullInventory);
    if (m_pMainWnd->GetMixerParam(inventory.get()) != 0)
        return;
    if (const tqMixerNS::ZSVNDevice* device = FindDeviceRecord(tile, *inventory))
    {
        QMenu* info = menu->addMenu(UIConst::kStrInformation);
        info->setFont(m_MenuFont);
        AddDeviceInfoItems(*device, info);
    }
}

// Adds one fact as a disabled entry, readable but not to be chosen. Blanks alone count as no
// value.
void ZCInventoryMenuImplementer::AddInfoAction(QMenu* menu, const QString& value, const QString& label)
{
    // A field the device does not report reads "N/A", not a label with nothing after it.
    QAction* action = menu->addAction(label + (value.trimmed().isEmpty() ? UIConst::kStrNotAvailable : value));
    action->setEnabled(false);
}

// The order of the calls is the order on screen. A channel count of 0 reads "0", not as missing,
// and an unknown kind leaves the menu as it was.
void ZCInventoryMenuImplementer::AddDeviceInfoItems(const tqMixerNS::ZSVNDevice& d, QMenu* menu)
{
    if (!menu)
        return;
    switch (d.m_Kind)
    {
    case tqMixerNS::ZSVNDevice::eKindIODevice:
        AddInfoAction(menu, Field(d.m_Vendor), QStringLiteral("Vendor: "));
        AddInfoAction(menu, Field(d.m_Model), QStringLiteral("Model: "));
        AddInfoAction(menu, Field(d.m_MAC), QStringLiteral("Mac: "));
        AddInfoAction(menu, Field(d.m_FirmwareVersion), QStringLiteral("FW Version: "));
        AddInfoAction(menu, Field(d.m_BootVersion), QStringLiteral("Boot Version: "));
        AddInfoAction(menu, QString::number(d.m_NumInputs), QStringLiteral("Input Channel Count: "));
        AddInfoAction(menu, QString::number(d.m_NumOutputs), QStringLiteral("Output Channel Count: "));
        break;
    case tqMixerNS::ZSVNDevice::eKindDSPServer:
        AddInfoAction(menu, Field(d.m_Vendor), QStringLiteral("Vendor: "));
        AddInfoAction(menu, Field(d.m_Model), QStringLiteral("Model: "));
        AddInfoAction(menu, Field(d.m_MAC), QStringLiteral("Mac: "));
        AddInfoAction(menu, Field(d.m_FirmwareVersion), QStringLiteral("Version: "));
        AddInfoAction(menu, Field(d.m_Case), QStringLiteral("Case: "));
        AddInfoAction(menu, Field(d.m_CPU), QStringLiteral("CPU: "));
        AddInfoAction(menu, Field(d.m_NIC), QStringLiteral("NIC: "));
        break;
    case tqMixerNS::ZSVNDevice::eKindHost:
        AddInfoAction(menu, Field(d.m_Model), QStringLiteral("Model: "));
        AddInfoAction(menu, Field(d.m_Name), QStringLiteral("Computer Name: "));
        AddInfoAction(menu, Field(d.m_MAC), QStringLiteral("Mac: "));
        break;
    default:
        break;
    }
}

// Maps each colour name to its place in the palette, counted from 1: the third colour gets 3, and
// AddColorsMenu takes "3.png" for it. Of two equal names the later place wins.
void ZCInventoryMenuImplementer::RefreshColorMap()
{
    m_ColorMap.clear();
    tqMixerNS::ZSMixerParamColorPalette palette;
    if (m_pMainWnd && m_pMainWnd->GetMixerParam(&palette) == 0)
        for (uint32_t i = 0; i < palette.GetNumColors(); ++i)
            m_ColorMap[QString::fromUtf8(palette.m_Colors[i].m_Name.c_str())] = static_cast<int>(i + 1);
    // Written last and outside the read, so this entry exists after a failure and keeps 0 even if
    // the palette holds the same name.
    m_ColorMap[UIConst::kStrNone] = 0;
}

void ZCInventoryMenuImplementer::AddColorsMenu(QMenu* menu)
{
    if (!menu)
        return;
    RefreshColorMap();
    QMenu* colors = menu->addMenu(UIConst::kStrColors);
    colors->setFont(m_MenuFont);
    colors->addAction(UIConst::kStrNone);
    // QMap walks its keys in sorted order, so colours appear by name, not by place in the palette.
    // The entry without a colour was put on top and is skipped here.
    for (auto it = m_ColorMap.cbegin(); it != m_ColorMap.cend(); ++it)
        if (it.key() != UIConst::kStrNone)
            colors->addAction(QIcon(UIConst::kFolderColorsMenu + QStringLiteral("%1.png").arg(it.value())), it.key());
}

void ZCInventoryMenuImplementer::AddTestRedundancyItem(QMenu* menu, bool disabled,
                                                       const tqMixerNS::ZSMixerParamVeldranetInventory& inventory)
{
    if (!menu)
        return;
    const auto assigned = [](const tqMixerNS::ZSVNInventory& list) {
        int n = 0;
        for (uint32_t i = 0; i < list.GetValidCount(); ++i)
            n += list.m_Devices[i].m_SlotIndex != -1 ? 1 : 0;
        return n;
    };
    // The entry needs two servers and one I/O device in slots: two servers with no assigned I/O
    // device do not show it.
    if (assigned(inventory.m_Servers) >= 2 && assigned(inventory.m_IODevices) >= 1)
        menu->addAction(MakeMenuAction(UIConst::kStrTestRedundancy, menu, 3, disabled, false, false));
}
