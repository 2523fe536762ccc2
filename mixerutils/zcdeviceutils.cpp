// Engine queries about devices and the look-ups over device lists.
#include "zcdeviceutils.h"

#include <QFile>
#include <QStringList>

#include <strings.h>

#include <cstring>

#include "uiconstants.h"
#include "zcmainwndinterface.h"
#include "zlog.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsrecordtext.h"
#include "zsvndevicefields.h"

namespace Field = tqMixerNS::VNDeviceField;

namespace tqMixerAppUtils {

namespace {

// Asks the engine about devices and searches device lists. A query fills a parameter record, sends
// it through GetParam and reads the answer from the same record, with 0 meaning success. Sharing
// questions need the ownership first, since PrepareSharingRequest derives the host label from it.
// The list searches and text helpers further down work on their arguments without the engine.
const std::size_t kMACTextLength = 17;
// The result when there is no main window. It is not 0, so callers handle it like any failed read.
const int kNoEngineLink = -7;

int GetParam(ZCMainWndInterface* mainWnd, tqMixerNS::ZSMixerParam& param)
{
    return mainWnd != nullptr ? mainWnd->GetMixerParam(&param) : kNoEngineLink;
}

// A MAC text equals a device's MAC field, compared without regard to case, within the field.
bool SameMacAnyCase(const std::string& mac, const tqMixerNS::ZSVNDevice& device)
{
    // Whole texts are compared, so "AB" equals "ab" but not "abc". EqualsDeviceID differs: it
    // respects case and looks at 17 characters at most.
    return strcasecmp(mac.c_str(), Field::GetMAC(device).c_str()) == 0;
}

}  // namespace

int ReadDeviceOwnership(ZCMainWndInterface* mainWnd, const std::string& mac, ZSOwnershipInfo& out)
{
    tqMixerNS::ZSMixerParamOwnershipInfo param;
    param.m_DeviceID.assign(mac.c_str(), mac.size());
    const int result = GetParam(mainWnd, param);
    // Assigned even when the read failed, so the caller's earlier ownership is lost and the result
    // must be checked.
    out = param.m_Ownership;
    return result;
}

void PrepareSharingRequest(tqMixerNS::ZSMixerParamIOSharingInfo& param, int32_t requestType,
                           const ZSOwnershipInfo& ownership)
{
    // The status and the is-sharing requests differ only in this type; the identity fields below
    // are the same for both.
    param.m_RequestType = requestType;
    const std::string label = GetDeviceOwnerLabel(ownership);
    param.m_HostID.assign(label.c_str(), label.size());
    param.m_Ownership = ownership;
}

bool IsDeviceSharingIO(ZCMainWndInterface* mainWnd, const ZSOwnershipInfo& ownership)
{
    tqMixerNS::ZSMixerParamIOSharingInfo param;
    PrepareSharingRequest(param, tqMixerNS::ZSMixerParamIOSharingInfo::eRequestIsSharing, ownership);
    // A failed read and an answer of 0 both mean not sharing.
    return GetParam(mainWnd, param) == 0 && param.m_Value != 0;
}

bool IsDeviceSharingIOByMac(ZCMainWndInterface* mainWnd, const tqMixerNS::ZSVNDevice& device)
{
    ZSOwnershipInfo ownership;
    if (ReadDeviceOwnership(mainWnd, Field::GetMAC(device), ownership) != 0)
        return false;
    return IsDeviceSharingIO(mainWnd, ownership);
}

bool IsThisVirtualIOBox(ZCMainWndInterface* mainWnd, const std::string& mac)
{
    tqMixerNS::ZSMixerParamStr param(tqMixerNS::eMixerParamType_SysInvIsVirtualIOBox);
    param.m_Str.assign(mac.c_str(), mac.size());
    // The log does not end the call: the value in the record still decides, and only 1 means yes.
    if (GetParam(mainWnd, param) != 0)
        ZLOG(6, "IsThisVirtualIOBox failed.");
    return param.m_Value == 1;
}

int GetLocalInterfaceMac(ZCMainWndInterface* mainWnd, std::string& out)
{
    tqMixerNS::ZSMixerParamNetworkInterfaces param;
    const int result = GetParam(mainWnd, param);
    if (result != 0)
    {
        ZLOG(6, "Failed to get param");
        return result;
    }
    // The engine's count sits in the word after the index. The index must name one of the
    // record's own entries, whatever the count claims.
    if (param.m_Reserved != 0 && param.m_Selected < tqMixerNS::ZSMixerParamNetworkInterfaces::kMaxInterfaces)
    {
        const char* entry = param.m_Interfaces[param.m_Selected];
        // The limit of 17 is one MAC text: six pairs of digits and five separators, 12 + 5.
        out.assign(entry, tqMixerNS::TextFieldLength(entry, kMACTextLength));
    }
    return result;
}

int IsThisHostAssigned(ZCMainWndInterface* mainWnd, bool& out)
{
    out = false;
    auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
        tqMixerNS::eMixerParamType_AssignedInventory);
    // Neither read's result is passed on; the caller learns only whether a match was found.
    GetParam(mainWnd, *inventory);
    std::string local;
    GetLocalInterfaceMac(mainWnd, local);
    const tqMixerNS::ZSVNInventory& list = inventory->m_IODevices;
    for (uint32_t i = 0; i < list.GetValidCount(); ++i)
    {
        if (EqualsDeviceID(local.c_str(), list.m_Devices[i]))
        {
            out = true;
            break;
        }
    }
    return 0;
}

int GetDeviceFriendlyName(ZCMainWndInterface* mainWnd, const std::string& id, std::string& name)
{
    // The first text names the device or host, the engine answers with its friendly name in the second.
    tqMixerNS::ZSMixerParamHBFriendlyName param;
    param.m_DeviceID.assign(id.c_str(), id.size());
    const int result = GetParam(mainWnd, param);
    const std::string friendly = ReadFixedText(param.m_FriendlyName);
    // The name is set on every path, so it can be shown without checking the result.
    name = result == 0 && !friendly.empty() ? friendly : id;
    return result;
}

std::string GetMixerMajorVersion(ZCMainWndInterface* mainWnd)
{
    tqMixerNS::ZSMixerParamVersions param;
    GetParam(mainWnd, param);
    // Skipping empty parts turns "12.3" into "12" and "3", and an empty version into an empty
    // list. That is why the list is tested before its first part is taken.
    const QStringList parts =
        QString::fromStdString(ReadFixedText(param.m_AppVersion)).split(QLatin1Char('.'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? std::string() : parts.first().toStdString();
}

bool EqualsDeviceID(const char* macText, const tqMixerNS::ZSVNDevice& device)
{
    if (macText == nullptr)
        return false;
    // Case counts here, and characters after the 17th are ignored.
    return std::strncmp(macText, device.m_MAC, kMACTextLength) == 0;
}

void FindDeviceNameByMac(const tqMixerNS::ZSVNInventory& list, const std::string& mac, std::string& name)
{
    // The loop does not stop at a match, so a later duplicate overwrites the name.
    // FindDeviceRecordByMac stops at the first, and the two can pick different devices.
    for (uint32_t i = 0; i < list.GetValidCount(); ++i)
        if (SameMacAnyCase(mac, list.m_Devices[i]))
            name = Field::GetName(list.m_Devices[i]);
}

bool FindDeviceRecordByMac(const tqMixerNS::ZSVNInventory& list, const std::string& mac, tqMixerNS::ZSVNDevice& device)
{
    for (uint32_t i = 0; i < list.GetValidCount(); ++i)
    {
        if (SameMacAnyCase(mac, list.m_Devices[i]))
        {
            // Copies the record byte by byte, which is right only while the record owns no memory
            // through its members. Without a match the caller's record is untouched.
            std::memcpy(static_cast<void*>(&device), &list.m_Devices[i], sizeof device);
            return true;
        }
    }
    return false;
}

QString GetClockSourceShortName(int source)
{
    // Source 2 has no case of its own and is shown as the internal clock.
    switch (source)
    {
    case 0:
        return UIConst::kStrClockDigital;
    case 1:
        return UIConst::kStrClockWordClock;
    case 3:
        return UIConst::kStrClockSoe;
    default:
        return UIConst::kStrClockInternal;
    }
}

QString FormatSampleRate(int rate)
{
    const QString unit = UIConst::kStrHz;
    // 1000 itself stays in plain hertz, and 1001 becomes 1.001k. Zero and negative rates also take
    // this path.
    if (rate <= 1000)
        return QStringLiteral("(%1%2)").arg(rate).arg(unit);
    // Dividing by 1000.0 keeps the fraction, and the 'g' format drops trailing zeros: 44100 gives
    // 44.1 and 48000 gives 48.
    return QStringLiteral("(%1k%2)").arg(rate / 1000.0, 0, 'g', 6).arg(unit);
}

QString ImageOrDefault(const QString& path, int deviceType)
{
    // Only the file's existence is checked, not that it holds a picture.
    if (!path.isEmpty() && QFile::exists(path))
        return path;
    switch (deviceType)
    {
    case 1:
        return UIConst::kImgDeviceIO;
    case 2:
        return UIConst::kImgDeviceDaw;
    case 3:
        return UIConst::kImgDeviceFullTvn;
    case 4:
        return UIConst::kImgGenericControlDevice;
    default:
        return UIConst::kImgDeviceEmpty;
    }
}

QString GetDeviceRoleNote(int role, const ZSOwnershipInfo& ownership)
{
    // Role 3 gets no note here; GetDeviceStatusTextAndStyle shows it in the status word instead.
    if (role == 1)
        return IsDeviceOwnedByOtherHost(ownership) ? UIConst::kStrNetwork : QString();
    if (role == 2)
        return UIConst::kStrMasterClock;
    return QString();
}

bool IsDeviceControlLocked(const tqMixerNS::ZSVNDevice& device, const ZSOwnershipInfo& ownership)
{
    if (Field::IsOffline(device))
        return true;
    // All four conditions must hold: an own device in states 2 and 0 can be locked, one in 4 and 5
    // cannot, because it is in shared use.
    return Field::IsConnected(device) && Field::GetByte(device, Field::kCompatible) != 0 &&
           IsDeviceOwnedByThisHost(ownership) && !IsDeviceInSharedUse(ownership);
}

}  // namespace tqMixerAppUtils
