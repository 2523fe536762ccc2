// The clock master of this system: the "Set Master" sub-menu of the device menus, the written
// choice, and the check that a device of another system runs on the same clock master as ours.
// A candidate's owner system is the owner the engine reports for its device; a device that no
// system owns stands under the placeholder user id.
#include "zcsysteminventoryui_base.h"

#include <QAction>
#include <QMenu>

#include <vector>

#include "uiconstants.h"
#include "utils/zlog.h"
#include "zcdeviceutils.h"
#include "zcmainwndinterface.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamsoemaster.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

namespace F = tqMixerNS::VNDeviceField;
using tqMixerAppUtils::ZSOwnershipInfo;

namespace {

// Both pointers refer to records owned elsewhere, the engine's list of masters and the caller's
// inventory, so a candidate must not outlive BuildClockMasterMenu.
struct Candidate
{
    const tqMixerNS::ZSSOEMasterEntry* entry;
    QString mac;
    QString owner;
    const tqMixerNS::ZSVNDevice* device;  // its I/O device in the inventory, or null
};

}  // namespace

// An empty result stands for both a failed read and no master. AddClockMasterEntry rules out empty
// MACs before comparing, so then no entry is marked.
QString ZCSystemInventoryUI_Base::GetCurrentClockMaster()
{
    tqMixerNS::ZSMixerParamSOEMaster master;
    if (!m_pMainWndInterface || m_pMainWndInterface->GetMixerParam(&master) != 0)
        return QString();
    return QString::fromUtf8(master.m_DeviceID.c_str()).trimmed();
}

void ZCSystemInventoryUI_Base::BuildClockMasterMenu(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory,
                                                    QMenu* parent)
{
    // The menu of the previous opening goes first and the pointer is cleared, so every early
    // return below leaves null and not a stale menu.
    if (m_pClockMasterMenu)
    {
        m_pClockMasterMenu->clear();
        delete m_pClockMasterMenu;
        m_pClockMasterMenu = nullptr;
    }
    if (!m_pMainWndInterface)
        return;
    tqMixerNS::ZSMixerParamAllVaildSOEMasters masters;
    if (m_pMainWndInterface->GetMixerParam(&masters) != 0 || masters.GetValidCount() == 0)
        return;
    m_pClockMasterMenu = new QMenu(UIConst::kStrSetMaster, parent);
    connect(m_pClockMasterMenu, &QMenu::triggered, this, &ZCSystemInventoryUI_Base::OnSoEMasterMenuItemSelected);

    // A failed ownership read counts as unowned. The filter, the order and the separator below can
    // thus rely on an owner text for each candidate, real or placeholder.
    const auto ownerOf = [this](const QString& mac) {
        ZSOwnershipInfo ownership;
        if (tqMixerAppUtils::ReadDeviceOwnership(m_pMainWndInterface, mac.toStdString(), ownership) != 0 ||
            tqMixerAppUtils::IsDeviceUnowned(ownership))
            return PlaceholderUserId();
        return QString::fromStdString(tqMixerAppUtils::GetDeviceOwnerID(ownership));
    };
    std::vector<Candidate> ordered;
    const uint32_t count = masters.GetValidCount();
    // A single candidate is offered as it is: the filter for unowned devices does not apply, and
    // with nothing to sort its inventory device is not looked up.
    if (count == 1)
    {
        const QString mac = QString::fromUtf8(masters.m_Masters[0].m_DeviceID.c_str()).trimmed();
        ordered.push_back({&masters.m_Masters[0], mac, ownerOf(mac), nullptr});
    }
    else
    {
        tqMixerNS::ZSMixerParamStr thisId(tqMixerNS::eMixerParamType_ThisHostsUUID);
        m_pMainWndInterface->GetMixerParam(&thisId);
        const QString thisSystem = QString::fromUtf8(thisId.m_Str.c_str());
        char thisMaster[kMacTextSize];
        // The buffer holds text only after a successful read, so the filter tests this flag before
        // it looks at the buffer. If the read fails, no unowned candidate is dropped.
        const bool sharingRead = GetMACOfDevicesSoEMaster(thisId.m_Str.c_str(), thisMaster) == 0;
        // This system's candidates come first. Names decide only if both devices are in the
        // inventory; any other pair goes by MAC. Such a mixed rule need not be transitive, which
        // std::sort would require, while the insertion below copes with any answers.
        const auto precedes = [&thisSystem](const Candidate& a, const Candidate& b) {
            const bool aHere = a.owner == thisSystem;
            const bool bHere = b.owner == thisSystem;
            if (aHere != bHere)
                return aHere;
            if (a.device && b.device)
            {
                const std::string an = F::GetName(*a.device);
                const std::string bn = F::GetName(*b.device);
                if (an != bn)
                    return an < bn;
            }
            return a.mac.toUtf8() < b.mac.toUtf8();
        };
        for (uint32_t i = 0; i < count; ++i)
        {
            const tqMixerNS::ZSSOEMasterEntry& entry = masters.m_Masters[i];
            Candidate c{&entry, QString::fromUtf8(entry.m_DeviceID.c_str()).trimmed(), QString(), nullptr};
            c.owner = ownerOf(c.mac);
            const QByteArray macText = c.mac.toUtf8();
            c.device = inventory.m_IODevices.FindDeviceByMAC(macText.constData());
            // A device of no system is offered only when it clocks this system already.
            if (c.owner == PlaceholderUserId() && sharingRead && c.mac != QString::fromLatin1(thisMaster))
                continue;
            // The new candidate goes behind the last one it does not precede. With A and C in
            // place, B passes A and stops before C, so it lands at position 1; equal candidates
            // keep the engine's order.
            size_t at = 0;
            for (size_t j = 0; j < ordered.size(); ++j)
                if (!precedes(c, ordered[j]))
                    at = j + 1;
            ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(at), c);
        }
    }

    const QString current = GetCurrentClockMaster();
    bool separated = false;
    for (size_t i = 0; i < ordered.size(); ++i)
    {
        // Only the first change of owner gets a line. Owners here, here, X, Y give one after the
        // second entry, parting this system's devices from the rest, and none between X and Y.
        const bool split = !separated && i + 1 < ordered.size() && ordered[i + 1].owner != ordered[i].owner;
        AddClockMasterEntry(inventory, *ordered[i].entry, ordered[i].owner, m_pClockMasterMenu, current);
        if (split)
        {
            m_pClockMasterMenu->addSeparator();
            separated = true;
        }
    }
    if (parent)
        parent->addMenu(m_pClockMasterMenu);
}

void ZCSystemInventoryUI_Base::AddClockMasterEntry(const tqMixerNS::ZSMixerParamVeldranetInventory& inventory,
                                                   const tqMixerNS::ZSSOEMasterEntry& candidate, const QString& owner,
                                                   QMenu* menu, const QString& currentMaster)
{
    if (!menu)
        return;
    const QString mac = QString::fromUtf8(candidate.m_DeviceID.c_str()).trimmed();
    QString label = UIConst::kStrIOBox;
    const tqMixerNS::ZSVNInventory& ios = inventory.m_IODevices;
    // Both MACs are trimmed so that padding cannot spoil the match. The first match gives the
    // label; a master that is not in the inventory keeps the generic box name.
    for (uint32_t i = 0; i < ios.GetValidCount(); ++i)
        if (QString::fromLatin1(F::GetMAC(ios.m_Devices[i]).c_str()).trimmed() == mac)
        {
            label = QString::fromStdString(F::GetName(ios.m_Devices[i]));
            break;
        }
    // The placeholder is no real system, so it becomes an empty id and the label stays the bare
    // name, without an owner or " / Free".
    const std::string ownerId = owner == PlaceholderUserId() ? std::string() : owner.toStdString();
    QAction* action = menu->addAction(AppendOwnerText(false, ownerId, label));
    action->setData(mac);
    // Only the current master is made checkable, so the other entries show no check mark at all.
    if (!mac.isEmpty() && mac == currentMaster)
    {
        action->setCheckable(true);
        action->setChecked(true);
    }
}

void ZCSystemInventoryUI_Base::OnSoEMasterMenuItemSelected(QAction* action)
{
    if (action)
        SetClockMaster(action->data().toString());
}

// Returns 0 on success, -7 without an interface, and otherwise the engine's own result after
// logging it.
int ZCSystemInventoryUI_Base::SetClockMaster(const QString& mac)
{
    if (!m_pMainWndInterface)
        return -7;
    tqMixerNS::ZSMixerParamSOEMaster master;
    for (uint8_t& option : master.m_Options)
        option = 1;
    master.m_DeviceID.assign(mac.toUtf8().left(1023).constData());
    // A refused choice is reported to the caller, so an assignment that depends on it stops.
    const int result = m_pMainWndInterface->SetMixerParam(&master);
    if (result != 0)
        ZLOG(6, "Setting the clock master failed: " << result);
    return result;
}

// Compares the master of this system with that of the device's owner. The flag is cleared first
// and stays false on errors, so a caller must look at the result before trusting it;
// ownerMasterMac is written only when both reads succeed.
int ZCSystemInventoryUI_Base::CheckSharedDeviceClockMaster(int assignedIOs, const ZSOwnershipInfo& ownership,
                                                           bool& differs, QString& ownerMasterMac)
{
    differs = false;
    // There is nothing to compare when no I/O is assigned, when nobody owns the device or when its
    // owner does not respond; this counts as success.
    if (assignedIOs == 0 || tqMixerAppUtils::IsDeviceUnowned(ownership) || IsOwnerNotResponding(ownership))
        return 0;
    if (!m_pMainWndInterface)
        return -7;
    tqMixerNS::ZSMixerParamStr thisId(tqMixerNS::eMixerParamType_ThisHostsUUID);
    int result = m_pMainWndInterface->GetMixerParam(&thisId);
    if (result != 0)
        return result;
    char ours[kMacTextSize];
    char theirs[kMacTextSize];
    result = GetMACOfDevicesSoEMaster(thisId.m_Str.c_str(), ours);
    if (result != 0)
        return result;
    result = GetMACOfDevicesSoEMaster(tqMixerAppUtils::GetDeviceOwnerLabel(ownership).c_str(), theirs);
    if (result != 0)
        return result;
    // The conversion to strings makes this compare the texts; comparing the two arrays directly
    // would compare their addresses and always report a difference.
    differs = std::string(ours) != std::string(theirs);
    ownerMasterMac = QString::fromLatin1(theirs);
    return 0;
}
