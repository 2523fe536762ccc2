// The pieces the inventory page builds its device menus from: entries, the device rows of a slot's
// device lists and their order, the driver-channel and network-buffer sub-menus and the device's
// option entries. The menus are built apart from being shown, so what they offer can be read
// without running them.
#include "zcsysteminventoryui_base.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

#include <algorithm>
#include <numeric>
#include <vector>

#include "idevicecontrol.h"
#include "uiconstants.h"
#include "utils/zlog.h"
#include "zccustomlabel.h"
#include "zcdevicemenuentry.h"
#include "zcdeviceutils.h"
#include "zchoverawarewidget.h"
#include "zcmainwndinterface.h"
#include "zemixerparamtype.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

namespace F = tqMixerNS::VNDeviceField;
using tqMixerAppUtils::ZSOwnershipInfo;

namespace {

// Ownership classes in the order the device lists show them.
enum : int
{
    // Only the ascending order counts. The sort in AddDevicesToMenus compares these numbers, so
    // unowned devices (1) stand before other hosts' devices (16), and those owned here (256) come
    // last.
    eClassUnowned = 1,
    eClassOtherHost = 16,
    eClassOwnedHere = 256,
};

// What neither test claims falls through to unowned, so each ownership record gets one of the
// three classes and the sort needs no case for an unknown one.
int OwnershipClass(const ZSOwnershipInfo& ownership)
{
    if (tqMixerAppUtils::IsDeviceOwnedByThisHost(ownership))
        return eClassOwnedHere;
    if (tqMixerAppUtils::IsDeviceOwnedByOtherHost(ownership))
        return eClassOtherHost;
    return eClassUnowned;
}

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

// Built on the first call and alive until the program ends, so returning a reference is sound.
// Callers compare whole strings with it, so the trailing colon is part of the value.
const QString& ZCSystemInventoryUI_Base::PlaceholderUserId()
{
    static const QString id = QStringLiteral("11:11:11:11:11:11:11:11:11:11:11:11:11:11:11:00:");
    return id;
}

// On failure the name is emptied, not left as it was, so a caller such as AppendOwnerText can
// ignore the result and test the name alone.
bool ZCSystemInventoryUI_Base::GetSystemName(const std::string& id, QString& name)
{
    std::string text;
    const bool ok = tqMixerAppUtils::GetDeviceFriendlyName(m_pMainWndInterface, id, text) == 0;
    name = ok ? Utf8(text) : QString();
    return ok;
}

// The unowned flag wins over the owner id. "Box" becomes "Box / Free" when unowned and "Box / FOH"
// when the id resolves to "FOH"; with an empty id it stays "Box".
QString ZCSystemInventoryUI_Base::AppendOwnerText(bool unowned, const std::string& ownerId, const QString& text)
{
    if (unowned)
        return text + QStringLiteral(" / Free");
    if (ownerId.empty())
        return text;
    QString name;
    GetSystemName(ownerId, name);
    // An owner whose name is not known adds nothing: a bare " / " would read as a cut-off text.
    return name.isEmpty() ? text : text + QStringLiteral(" / ") + name;
}

// Takes the bare slot signature, without the SLOT macro. It is looked up in the object's own
// meta-object first, and a page that has no such slot keeps the menu without a connection.
void ZCSystemInventoryUI_Base::ConnectMenuHandler(QMenu* menu, const char* handler)
{
    const QByteArray normalized = QMetaObject::normalizedSignature(handler);
    if (!menu || metaObject()->indexOfSlot(normalized.constData()) < 0)
        return;
    // The leading "1" is the code that the SLOT macro puts before a signature; the string form of
    // connect rejects a slot name without it.
    connect(menu, SIGNAL(triggered(QAction*)), this, QByteArray("1" + normalized).constData());
}

// Creates the entry as a child of the context menu but does not insert it, so the caller picks its
// place. The result is null when there is no context menu, and callers have to allow for that.
QAction* ZCSystemInventoryUI_Base::MakeMenuEntry(const QString& text, const QFont& font, const QVariant& data,
                                                 bool disabled, bool checked)
{
    if (!m_pDeviceContextMenu)
        return nullptr;
    auto* action = new QAction(text, m_pDeviceContextMenu);
    action->setFont(font);
    action->setData(data);
    action->setEnabled(!disabled);
    // This must come before setChecked, which has no effect on an action that is not checkable. As
    // each entry is checkable, Qt flips its check mark when it is chosen; the value meant for the
    // handler travels in the data.
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

// Appends at the end, so the order of the calls is the order of the entries on screen.
QAction* ZCSystemInventoryUI_Base::AddMenuEntry(const QString& text, const QFont& font, const QVariant& data,
                                                bool disabled, bool checked)
{
    QAction* action = MakeMenuEntry(text, font, data, disabled, checked);
    if (action)
        m_pDeviceContextMenu->addAction(action);
    return action;
}

// ---- device rows ----------------------------------------------------------------------------------------

QWidget* ZCSystemInventoryUI_Base::BuildDeviceRowWidget(const tqMixerNS::ZSVNDevice& device,
                                                        const ZSOwnershipInfo& ownership, bool local)
{
    // The text grows in a fixed order: name or generic box name, then the '#' mark in front, then
    // the owner behind, which gives for example "#Box / FOH" for an owner that does not respond.
    QString text = Utf8(F::GetName(device));
    if (text.isEmpty())
        text = UIConst::kStrIOBox;
    if (IsOwnerNotResponding(ownership))
        text.prepend(QLatin1Char('#'));
    // The local device passes an empty owner id, so its row can show " / Free" but never an
    // owner's name.
    text = AppendOwnerText(tqMixerAppUtils::IsDeviceUnowned(ownership),
                           local ? std::string() : tqMixerAppUtils::GetDeviceOwnerLabel(ownership), text);

    const QPixmap icon(UIConst::kImgVNDevIdOff);
    auto* widget = new ZCHoverAwareWidget();
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(1, 1, 1, 1);
    // The 172 is the label's minimum of 170 plus the left and right margins of 1, and the 2 is the
    // top and bottom margin: a 20 by 20 icon gives a row of at least 192 by 22.
    widget->setMinimumSize(icon.width() + 172, icon.height() + 2);
    widget->setFocusPolicy(Qt::StrongFocus);

    auto* identify = new ZCCustomLabel(widget);
    identify->setFixedSize(icon.size());
    identify->setPixmap(icon);
    // This map is how the click handler gets from the clicked icon to the device's MAC. The local
    // device is entered as well although its icon is hidden below, so
    // StopIdentifyingAllUnAssignedIOBoxes reaches it too.
    m_MenuIdentifyLabels.insert(identify, Utf8(F::GetMAC(device)));
    connect(identify, &ZCCustomLabel::clicked, this, &ZCSystemInventoryUI_Base::OnMenuItemIDBtnClicked);
    identify->setVisible(!local);
    layout->addWidget(identify);

    auto* label = new QLabel(text, widget);
    label->setObjectName(QStringLiteral("ItemText"));
    label->setMinimumSize(170, icon.height());
    layout->addWidget(label);

    // Mouse tracking is not inherited by child widgets. Without it on all three, moves over the
    // icon or the text would be reported only while a button is held down.
    for (QWidget* w : {static_cast<QWidget*>(widget), static_cast<QWidget*>(identify), static_cast<QWidget*>(label)})
    {
        w->setMouseTracking(true);
        w->setAttribute(Qt::WA_Hover);
    }
    return widget;
}

void ZCSystemInventoryUI_Base::AddDevicesToMenus(const tqMixerNS::ZSVNInventory& list, const QFont& font,
                                                 const QFont& italics, QMenu* local, QMenu* network)
{
    // An empty local MAC matches nothing, because both comparisons below test for it first. In
    // that case no row counts as local and all of them go to the network menu.
    std::string localMac;
    tqMixerAppUtils::GetLocalInterfaceMac(m_pMainWndInterface, localMac);
    bool thisHostAssigned = false;
    tqMixerAppUtils::IsThisHostAssigned(m_pMainWndInterface, thisHostAssigned);
    IDeviceControl* tile = m_pSelectedSysInvDevice;
    bool tileHoldsLocal = false;
    // Only a tile of device kind 0 can hold the local device; its MAC has to equal the local
    // interface's text exactly.
    if (tile && tile->GetDeviceKind() == 0)
        tileHoldsLocal = !localMac.empty() && tile->GetMacAddress().toStdString() == localMac;

    struct Row
    {
        // Points into the caller's list, which must stay alive and unchanged until the rows have
        // been turned into menu entries.
        const tqMixerNS::ZSVNDevice* device;
        ZSOwnershipInfo ownership;
        bool local;
        int ownershipClass;
        // Filled only for devices of another host; it stays empty for the other two classes, where
        // the sort does not look at it.
        std::string ownerLabel;
        std::string name;
    };
    const uint32_t count = list.GetValidCount();
    std::vector<Row> rows;
    rows.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const tqMixerNS::ZSVNDevice& device = list.m_Devices[i];
        Row row{&device, ZSOwnershipInfo(), false, 0, {}, F::GetName(device)};
        // A failed read leaves the device unowned.
        tqMixerAppUtils::ReadDeviceOwnership(m_pMainWndInterface, F::GetMAC(device), row.ownership);
        row.local = !localMac.empty() && F::GetMAC(device) == localMac;
        row.ownershipClass = OwnershipClass(row.ownership);
        if (row.ownershipClass == eClassOtherHost)
            row.ownerLabel = tqMixerAppUtils::GetDeviceOwnerLabel(row.ownership);
        rows.push_back(std::move(row));
    }
    // The local device first, then by ownership class, other hosts' devices by owner, then by name;
    // equal rows keep their list order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        // Each test decides only when its two values differ, which keeps the ordering strict, as
        // the sort demands. With local L, unowned B, D of host X and A of host Y the result is L,
        // B, D, A: the owner is compared before the name. Names compare by byte, so "Zed" stands
        // before "amp".
        if (a.local != b.local)
            return a.local;
        if (a.ownershipClass != b.ownershipClass)
            return a.ownershipClass < b.ownershipClass;
        if (a.ownershipClass == eClassOtherHost && a.ownerLabel != b.ownerLabel)
            return a.ownerLabel < b.ownerLabel;
        return a.name < b.name;
    });

    // Without a selected tile both values are -1, and -1 is also the index a fresh
    // ZSInvDeviceMenuItemData starts with.
    const int bank = tile ? tile->GetBank() : -1;
    const int index = tile ? tile->GetSlotIndex() : -1;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const Row& row = rows[i];
        bool separator = false;
        if (i + 1 < rows.size())
        {
            // A group ends where the class changes or, among other hosts' devices, where the owner
            // changes. Owners FOH, FOH, MON give a line after the second row; the last row has no
            // successor and gets none.
            const Row& next = rows[i + 1];
            separator = next.ownershipClass != row.ownershipClass ||
                        (row.ownershipClass == eClassOtherHost && next.ownerLabel != row.ownerLabel);
        }
        if (!m_pMainWndInterface || !m_pMainWndInterface->IsValidSlotForGivenVNDevice(bank, *row.device))
            continue;
        QWidget* widget = BuildDeviceRowWidget(*row.device, row.ownership, row.local);
        QMenu* target = row.local ? local : network;
        // The row goes with the menu that shows it, so menus opened one after the other leave
        // nothing behind.
        auto* action = new QWidgetAction(target ? static_cast<QObject*>(target) : this);
        // The action takes over the widget here, and the target menu owns the action, so deleting
        // the menu frees the whole row with its icon and text.
        action->setDefaultWidget(widget);
        // Once this host is assigned, the local row is barred on all tiles except the one that
        // already holds the local device. Network rows are never barred by this flag; their
        // ownership is judged in SetupDeviceMenuItemWidget.
        const bool disable = row.local && !tileHoldsLocal && thisHostAssigned;
        tqMixerAppUtils::SetupDeviceMenuItemWidget(m_pMainWndInterface, *row.device, action, widget, index,
                                                   row.ownership, font, italics, disable);
        if (target)
            target->addAction(action);
        if (separator && network)
            network->addSeparator();
    }
}

// ---- sub-menus ------------------------------------------------------------------------------------------

int ZCSystemInventoryUI_Base::AddDriverChannelCountSubMenu(QString title, QFont font, QString mac,
                                                           ZSOwnershipInfo ownership)
{
    // A return of 0 means either that the sub-menu was built or that there was nothing to offer.
    // Other values come from a failed read of the inventory or of the ownership.
    if (!IsOwnedHereAndResponding(ownership) || !m_pMainWndInterface)
        return 0;
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    int result = m_pMainWndInterface->GetMixerParam(inventory.get());
    if (result != 0)
        return result;
    // Kept in a variable because constData only points into it; the bytes must outlive the search
    // and the later calls.
    const QByteArray macText = mac.toUtf8();
    const tqMixerNS::ZSVNDevice* host = inventory->m_Hosts.FindDeviceByMAC(macText.constData());
    if (!host)
        return 0;
    tqMixerNS::ZSMixerParamDAWChannelCount channels;
    channels.m_DeviceID.assign(macText.left(1023).constData());
    // When the engine does not give the channel count, the output count in the inventory record
    // stands in, so an entry can still be marked as current.
    const int current =
        m_pMainWndInterface->GetMixerParam(&channels) == 0 ? channels.m_Value : F::GetInt(*host, F::kOutputCount);
    // The device may have changed hands meanwhile.
    result = tqMixerAppUtils::ReadDeviceOwnership(m_pMainWndInterface, macText.toStdString(), ownership);
    if (result != 0)
        return result;
    if (!IsOwnedHereAndResponding(ownership))
        return 0;
    auto* menu = new QMenu(title, m_pDeviceContextMenu);
    menu->setFont(font);
    // The count is stored as a number for the handler. A current count that is not in this list
    // leaves all entries unchecked.
    for (int n : tqMixerNS::ZSMixerParamDAWChannelCount::kChannelCounts)
    {
        QAction* entry = menu->addAction(QString::number(n));
        entry->setData(n);
        entry->setFont(font);
        entry->setCheckable(true);
        entry->setChecked(n == current);
    }
    ConnectMenuHandler(menu, "OnDriverChannelCountMenuItemSelected(QAction*)");
    if (m_pDeviceContextMenu)
        m_pDeviceContextMenu->addMenu(menu);
    return 0;
}

// Classes 2 and 3 have the same numbers as eTileHost and eTileServer. Any other class returns
// before a menu is created, so the context menu stays as it was.
void ZCSystemInventoryUI_Base::AddBufferSubMenu(int deviceClass, const ZSOwnershipInfo&)
{
    QString title;
    const char* handler = nullptr;
    int type = 0;
    if (deviceClass == 2)
    {
        title = UIConst::kStrDriverNetworkBuffer;
        handler = "OnDriverNetworkBufferMenuItemSelected(QAction*)";
        type = tqMixerNS::eMixerParamType_SysInvDriverBufferAvailModes;
    }
    else if (deviceClass == 3)
    {
        title = UIConst::kStrServerNetworkBuffer;
        handler = "OnTVNBufferMenuItemSelected(QAction*)";
        type = tqMixerNS::eMixerParamType_SysInvVNSBufferAvailModes;
    }
    else
    {
        return;
    }
    auto* menu = new QMenu(title, m_pDeviceContextMenu);
    if (m_pDeviceContextMenu)
        m_pDeviceContextMenu->addMenu(menu);
    ConnectMenuHandler(menu, handler);
    tqMixerNS::ZSMixerParamBufferAvailModes modes(type);
    // The sub-menu is already in the context menu at this point, so a failed read, or -7 without
    // an interface, does not remove it. The result goes to FillBufferModesMenu together with the
    // modes.
    const int result = m_pMainWndInterface ? m_pMainWndInterface->GetMixerParam(&modes) : -7;
    tqMixerAppUtils::FillBufferModesMenu(menu, modes, result);
}

int ZCSystemInventoryUI_Base::AddDeviceOptionEntries(const QFont& font, const QString& mac, int tileOwnershipState,
                                                     const ZSOwnershipInfo& ownership)
{
    const int32_t primary = ownership.m_PrimaryState;
    const int32_t secondary = ownership.m_SecondaryState;
    const auto inSharedRange = [](int32_t s) { return s >= 4 && s <= 6; };
    const bool ownedHere = tqMixerAppUtils::IsDeviceOwnedByThisHost(ownership);
    // Worked cases as primary/secondary: owned here with 5/5 shows the entry, owned here with 2/0
    // hides it. A 9 on either side or exactly 8/0 hides it whoever the owner is, while 8/4 on
    // another host's device shows it.
    const bool hideManage = (ownedHere && !(inSharedRange(primary) && inSharedRange(secondary))) || primary == 9 ||
                            secondary == 9 || (primary == 8 && secondary == 0);
    if (!hideManage)
    {
        // Greyed unless proven otherwise: a tile state of 0 keeps it so without asking further.
        // Otherwise the device must share its I/O or have the placeholder as its user name.
        bool disabled = true;
        if (tileOwnershipState != 0)
            disabled = !(tqMixerAppUtils::IsDeviceSharingIO(m_pMainWndInterface, ownership) ||
                         Utf8(tqMixerAppUtils::GetDeviceUserName(ownership)) == PlaceholderUserId());
        AddMenuEntry(UIConst::kStrManageDevice, font, mac, disabled, false);
    }

    const bool shareShown = !tqMixerAppUtils::IsDeviceOwnedByOtherHost(ownership) && !IsOwnerNotResponding(ownership);
    const bool shared = primary == 2 || primary == 5 || secondary == 2 || secondary == 5;
    // The data holds the opposite of the present state, that is, the value a choice asks for: a
    // shared device shows a check mark and carries false.
    if (shareShown)
        AddMenuEntry(UIConst::kStrShare, font, !shared, false, shared);

    tqMixerNS::ZSMixerParamStr preamp(tqMixerNS::eMixerParamType_SharePreamp);
    preamp.m_Str.assign(mac.toUtf8().left(1023).constData());
    if (m_pMainWndInterface)
        m_pMainWndInterface->GetMixerParam(&preamp);
    if (shareShown && IsSharePreampSupported())
    {
        // Preamp control depends on sharing, and bit 0 of m_Extra1 blocks it: 2 leaves it
        // available, 3 greys it. A greyed entry is shown unchecked even if m_Value is 1.
        const bool enabled = shared && (preamp.m_Extra1 & 1) == 0;
        const bool checked = enabled && preamp.m_Value == 1;
        AddMenuEntry(UIConst::kStrSharePreampControl, font, !checked, !enabled, checked);
    }
    return 0;
}

namespace {
// Whether a row's identify icon shows the device identifying: kept on the label, beside its picture.
const char* const kIdentifyingProperty = "identifying";

// Picture and property have to change together, since the click handler reads the property to find
// the next state. A new row has no such property, which reads as false and matches the off picture
// it starts with.
void ShowIdentifyIcon(QLabel* label, bool on)
{
    label->setPixmap(QPixmap(on ? UIConst::kImgVNDevIdOn : UIConst::kImgVNDevIdOff));
    label->setProperty(kIdentifyingProperty, on);
}
}  // namespace

// At most one row shows its icon as on. A click resets the pictures of the other rows, but a
// command goes only to the clicked row's device.
void ZCSystemInventoryUI_Base::OnMenuItemIDBtnClicked(QMouseEvent*)
{
    // Only a signal supplies a sender; a direct call of this slot finds none and does nothing.
    auto* clicked = qobject_cast<QLabel*>(sender());
    if (!m_pMainWndInterface || clicked == nullptr)
        return;
    for (auto it = m_MenuIdentifyLabels.cbegin(); it != m_MenuIdentifyLabels.cend(); ++it)
    {
        if (it.key() != clicked)
        {
            ShowIdentifyIcon(it.key(), false);
            continue;
        }
        const bool on = !it.key()->property(kIdentifyingProperty).toBool();
        if (m_pMainWndInterface->SetDeviceIdentifyState(it.value().toStdString(), 0, on) != 0)
        {
            // A device that did not answer leaves the walk going on for the other rows.
            ZLOG(6, "OnMenuItemIDBtnClicked failed.");
            continue;
        }
        ShowIdentifyIcon(it.key(), on);
        // Switching off can end the walk early: the click that switched this row on has already
        // reset all the others.
        if (!on)
            return;
    }
}

// Sends "off" to each device in the map, whether or not it was identifying, and goes on after a
// failure. Icons and their properties are not touched.
void ZCSystemInventoryUI_Base::StopIdentifyingAllUnAssignedIOBoxes()
{
    if (!m_pMainWndInterface)
        return;
    for (auto it = m_MenuIdentifyLabels.cbegin(); it != m_MenuIdentifyLabels.cend(); ++it)
        if (m_pMainWndInterface->SetDeviceIdentifyState(it.value().toStdString(), 0, false) != 0)
            ZLOG(6, "Stop IOBox Identify failed.");
}
