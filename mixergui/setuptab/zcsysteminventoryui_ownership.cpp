// The inventory page's ownership commands: switching a device between shared and exclusive use
// (refused while other systems still use it), sharing its preamp control, and the clock-master
// look-up of a device's owner system.
#include "zcsysteminventoryui_base.h"

#include <QAction>

#include <cstring>

#include "commonutils_msgbox.h"
#include "idevicecontrol.h"
#include "utils/zlog.h"
#include "zcmainwndinterface.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"
#include "zsmixerparamownershipinfo.h"
#include "zutf8cut.h"

namespace {
const char* const kSharingInUseText =
    "Sharing cannot be disabled for this device - it is being used by other Veldranet systems:\n\n%1\n\n"
    "To disable sharing for this device, first make sure it is unassigned from all systems listed above.";
}  // namespace

void ZCSystemInventoryUI_Base::SetDeviceExclusiveness(const QString mac, const bool exclusive)
{
    const QByteArray utf8 = mac.toUtf8();
    if (!exclusive)
    {
        SetDeviceAsSharable(utf8.constData());
        return;
    }
    if (m_pMainWndInterface)
    {
        tqMixerNS::ZSMixerParamStr users(tqMixerNS::eMixerParamType_ListOfDeviceUsers);
        users.m_Str.assign(utf8.constData(),
                           Utf8CutLength(utf8.constData(), static_cast<std::size_t>(utf8.size()), 1023));
        // A failed read does not stand in the way: the engine refuses the request itself when
        // the device is still in use.
        if (m_pMainWndInterface->GetMixerParam(&users) == 0 && !users.m_Str.empty())
        {
            tqMixerAppUtils::ShowErrorMessage(
                this, QString::fromLatin1(kSharingInUseText).arg(QString::fromUtf8(users.m_Str.c_str())), true);
            return;
        }
    }
    SetDeviceAsExclusive(utf8.constData());
}

int ZCSystemInventoryUI_Base::SetDeviceAsExclusive(const char* mac)
{
    const int result = RequestOwnership(QString::fromUtf8(mac), true, 0);
    if (result != 0)
        ZLOG(6, "Acquiring exclusive ownership failed!");
    return result;
}

int ZCSystemInventoryUI_Base::SetDeviceAsSharable(const char* mac)
{
    const int result = RequestOwnership(QString::fromUtf8(mac), false, 0);
    if (result != 0)
        ZLOG(6, "Acquiring non exclusive ownership failed!");
    return result;
}

int ZCSystemInventoryUI_Base::SharePreamp(QString mac, bool share)
{
    if (!m_pMainWndInterface)
        return -7;
    tqMixerNS::ZSMixerParamStr record(tqMixerNS::eMixerParamType_SharePreamp);
    record.m_Str.assign(mac.toUtf8().left(1023).constData());
    record.m_Value = share ? 1 : 0;
    return m_pMainWndInterface->SetMixerParam(&record);
}

int ZCSystemInventoryUI_Base::GetMACOfDevicesSoEMaster(const char* identifier, char (&out)[kMacTextSize])
{
    std::memset(out, 0, sizeof out);
    if (!m_pMainWndInterface)
        return -7;
    tqMixerNS::ZSMixerParamIOSharingInfo info;
    info.m_RequestType = tqMixerNS::ZSMixerParamIOSharingInfo::eRequestStatus;
    info.m_HostID.assign(QByteArray(identifier ? identifier : "").left(63).constData());
    const int result = m_pMainWndInterface->GetMixerParam(&info);
    if (result != 0)
    {
        ZLOG(6, "Couldn't find the MAC address of the SoE Master of the in_pUUID's owner");
        return result;
    }
    // The engine's field holds up to 31 characters; a MAC text has 17, so a longer answer is cut
    // there and the output always ends in its NUL.
    std::strncpy(out, info.m_SharingStatus.c_str(), sizeof out - 1);
    return 0;
}

void ZCSystemInventoryUI_Base::OnShareMenuItemSelected(QAction* action)
{
    // The entry carries the state it asks for; the tile's device is the one switched.
    if (action && m_pSelectedSysInvDevice)
        SetDeviceExclusiveness(m_pSelectedSysInvDevice->GetMacAddress(), !action->data().toBool());
}

void ZCSystemInventoryUI_Base::OnSharePreampMenuItemSelected(QAction* action)
{
    if (action && m_pSelectedSysInvDevice)
        SharePreamp(m_pSelectedSysInvDevice->GetMacAddress(), action->data().toBool());
}
