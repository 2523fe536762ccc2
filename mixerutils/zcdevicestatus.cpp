// Status words and colours of device tiles, decided from the device record and its ownership.
#include "zcdevicestatus.h"

#include "idevicecontrol.h"
#include "uiconstants.h"
#include "zcdeviceutils.h"
#include "zcmainwndinterface.h"
#include "zcutf8text.h"
#include "zlog.h"
#include "zsmixerparamownershipinfo.h"
#include "zsrecordtext.h"
#include "zsvndevicefields.h"

namespace tqMixerAppUtils {

namespace {

namespace F = tqMixerNS::VNDeviceField;

// Chooses the style sheet and words of a device tile and hands them over as string lists or
// directly to the tile. Each status function starts from a grey "not available" and lets rules
// overwrite the style, the word or both, so the order of the rules decides the result. The free,
// own and foreign cases are shared through SetOwnerStatus and SetOwnerStatusOrSharing. Ownership
// comes from the caller, or from the engine where a function allows the caller to leave it out.
struct ZSStatus
{
    // These defaults are also the final answer when no rule applies, as for a device that is
    // neither connected nor offline.
    QString m_Style = kStyleStatusGray;
    QString m_Word = UIConst::kStrNotAvailable;

    void Set(const QString& style, const QString& word)
    {
        m_Style = style;
        m_Word = word;
    }
};

// The status every tile shows for a device that is free or owned here.
void SetOwnerStatus(const ZSOwnershipInfo& ownership, ZSStatus& status)
{
    // A device of another host matches neither branch, so the status stays as the caller passed it
    // in.
    if (IsDeviceUnowned(ownership))
        status.Set(kStyleStatusGreen, UIConst::kStrFree);
    else if (IsDeviceOwnedByThisHost(ownership))
    {
        // Readiness is tested before sharing. For a device owned here, states 4 and 4 are shared
        // use but not ready, so grey; 4 and 5 give orange; 2 and 0 give green.
        if (!IsOwnedDeviceReadyForUse(ownership))
            status.Set(kStyleStatusGray, UIConst::kStrNotAvailable);
        else if (IsDeviceInSharedUse(ownership))
            status.Set(kStyleStatusOrange, UIConst::kStrIOSharing);
        else
            status.Set(kStyleStatusGreen, UIConst::kStrOn);
    }
}

// The owner status, with a device of another host shown as sharing its I/Os or as not available.
void SetOwnerStatusOrSharing(const ZSOwnershipInfo& ownership, ZSStatus& status)
{
    if (IsDeviceOwnedByOtherHost(ownership))
    {
        if (HasSharedOwnerState(ownership))
            status.Set(kStyleStatusOrange, UIConst::kStrIOSharing);
        else
            status.Set(kStyleStatusGray, UIConst::kStrNotAvailable);
        return;
    }
    SetOwnerStatus(ownership, status);
}

// Whether the engine has a sharing status text for the device's owner.
bool HasSharingStatusText(ZCMainWndInterface* mainWnd, const ZSOwnershipInfo& ownership)
{
    if (mainWnd == nullptr)
        return false;
    tqMixerNS::ZSMixerParamIOSharingInfo param;
    PrepareSharingRequest(param, tqMixerNS::ZSMixerParamIOSharingInfo::eRequestStatus, ownership);
    // A failed read and an empty text both count as no sharing text.
    return mainWnd->GetMixerParam(&param) == 0 && !ReadFixedText(param.m_SharingStatus).empty();
}

void ReadOwnershipOrLog(ZCMainWndInterface* mainWnd, const tqMixerNS::ZSVNDevice& device, ZSOwnershipInfo& out)
{
    // A failure is only logged. The caller goes on with the ownership that the request record held
    // after the call.
    if (ReadDeviceOwnership(mainWnd, F::GetMAC(device), out) != 0)
        ZLOG(6, "failed to retrieve the owner's info");
}

}  // namespace

QStringList GetDeviceStatusTextAndStyle(ZCMainWndInterface* mainWnd, const tqMixerNS::ZSVNDevice& device,
                                        bool localDawFeature, const ZSOwnershipInfo& ownership, bool ioSharing)
{
    ZSStatus status;
    const bool sharingText = HasSharingStatusText(mainWnd, ownership);
    // This rule outranks the connected and offline ones and changes only the colour, so the word
    // stays "not available". Without a main window there is no sharing text, and the result is red
    // too.
    if (F::HasFault(device) || !ioSharing || !sharingText)
        status.m_Style = kStyleStatusRed;
    else if (F::IsConnected(device) && F::GetByte(device, F::kStatusHeld) == 0)
    {
        // With the local DAW feature the word is "on" for every owner and only the colour tells
        // them apart: green when no other host owns the device, orange for a foreign owner in a
        // shared state, red for other foreign owners.
        if (!localDawFeature)
            SetOwnerStatusOrSharing(ownership, status);
        else if (!IsDeviceOwnedByOtherHost(ownership))
            status.Set(kStyleStatusGreen, UIConst::kStrOn);
        else
            status.Set(HasSharedOwnerState(ownership) ? kStyleStatusOrange : kStyleStatusRed, UIConst::kStrOn);
    }
    else if (F::IsOffline(device))
        status.Set(kStyleStatusBlue, UIConst::kStrOffline);

    // The role suffix is added after the rules, because Set would replace the whole word. It
    // follows any status, the red one included.
    const int32_t role = F::GetRole(device);
    if (role == 1)
        status.m_Word += UIConst::kStrStatusGap + UIConst::kStrLocal;
    else if (role == 3)
        status.m_Word += UIConst::kStrStatusGap + UIConst::kStrShared;
    return {status.m_Style, status.m_Word, GetDeviceRoleNote(role, ownership)};
}

void FillDeviceStatusLabels(const tqMixerNS::ZSVNDevice& device, int systemSampleRate, QStringList& out, bool highRate,
                            const ZSOwnershipInfo& ownership, bool ioSharing)
{
    ZSStatus status;
    const int32_t rate = F::GetSampleRate(device);
    const int32_t role = F::GetRole(device);
    if (F::IsConnected(device))
    {
        SetOwnerStatusOrSharing(ownership, status);
        // Only the colour turns red here; the ownership word chosen above is kept.
        if (F::HasFault(device) || F::GetByte(device, F::kRateRule) == 0 || !ioSharing)
            status.m_Style = kStyleStatusRed;
        // A rate mismatch replaces the word as well: a device at 44100 in a 48000 system is "not
        // available", whoever owns it.
        if (rate != systemSampleRate)
            status.Set(kStyleStatusRed, UIConst::kStrNotAvailable);
        // Comes after the red rules, so its blue replaces the colour chosen above while the word
        // stays. The rates must be equal, so the mismatch rule cannot have applied.
        if (role == 2 && rate > 0 && rate == systemSampleRate && !IsDeviceOwnedByOtherHost(ownership) &&
            !IsDeviceInSharedUse(ownership))
            status.m_Style = kStyleStatusBlue;
        // Appended once no further Set can follow in this branch. Modes other than 0 and 1 add
        // nothing.
        const int32_t mode = F::GetInt(device, F::kNetworkMode);
        if (mode == 1)
            status.m_Word += UIConst::kStrStatusSeparator + (highRate ? UIConst::kStrSRHD : UIConst::kStrIOMode);
        else if (mode == 0)
            status.m_Word += UIConst::kStrStatusSeparator + UIConst::kStrVNPMode;
    }
    else if (F::IsOffline(device))
        status.Set(kStyleStatusRed, UIConst::kStrOffline);

    QString extra;
    // An update in progress (states 8 and 0) takes precedence over the restart hint, as only one
    // extra line is returned.
    if (ownership.m_PrimaryState == 8 && ownership.m_SecondaryState == 0)
        extra = UIConst::kStrUpdating;
    else if (F::GetByte(device, F::kRestartNeeded) != 0 && (F::HasFault(device) || F::IsConnected(device)))
        extra = UIConst::kStrPleaseRestartDevice;

    // The texts go behind whatever the list already holds, and callers find them by position, so
    // the empty third text must stay.
    out << status.m_Style << status.m_Word << QString() << GetDeviceRoleNote(role, ownership) << extra;
}

void GetVNSStatusTextList(ZCMainWndInterface* mainWnd, QStringList& out, const tqMixerNS::ZSVNDevice& server,
                          bool redundancy, const ZSOwnershipInfo* known)
{
    ZSStatus status;
    if (F::IsConnected(server))
    {
        // A fault decides without the ownership, so no engine read is made for it.
        if (F::HasFault(server))
            status.Set(kStyleStatusRed, F::IsActiveServer(server) ? UIConst::kStrOn : UIConst::kStrRedundantServer);
        else
        {
            ZSOwnershipInfo ownership;
            if (known)
                ownership = *known;
            else
                ReadOwnershipOrLog(mainWnd, server, ownership);
            SetOwnerStatus(ownership, status);
            // Overrides the green "free" that SetOwnerStatus gives an unowned device: a server
            // tile is grey unless this host owns the server.
            if (!IsDeviceOwnedByThisHost(ownership))
                status.Set(kStyleStatusGray, UIConst::kStrNotAvailable);
            // Only the word changes. A ready, unshared standby server owned here in states 2 and 0
            // stays green but reads as redundant.
            if (redundancy && IsDeviceOwnedByThisHost(ownership) && !F::IsActiveServer(server))
                status.m_Word = UIConst::kStrRedundantServer;
        }
    }
    out << status.m_Style << status.m_Word;
}

void FillVNDeviceData(ZCMainWndInterface* mainWnd, const tqMixerNS::ZSVNDevice& device, IDeviceControl* tile,
                      const ZSOwnershipInfo* known)
{
    if (tile == nullptr)
        return;
    tile->SetDeviceName(Utf8Text(F::GetName(device)));

    // The tile's codes are 0 neither connected nor offline, 1 owned here, 2 offline, 3 another
    // host's, 4 unowned. They differ from GetDeviceOwnershipState, which gives 0 for an own device
    // that is not ready; here it is still 1. Offline is tested first and needs no ownership read.
    int state = 0;
    if (F::IsOffline(device))
        state = 2;
    else if (F::IsConnected(device))
    {
        ZSOwnershipInfo ownership;
        if (known)
            ownership = *known;
        else
            ReadOwnershipOrLog(mainWnd, device, ownership);
        state = IsDeviceOwnedByThisHost(ownership) ? 1 : IsDeviceOwnedByOtherHost(ownership) ? 3 : 4;
    }
    tile->SetOwnershipState(state);

    tile->SetClockRole(F::GetRole(device));
    tile->SetInfoTexts(Utf8Text(F::GetText(device, F::kDescription1, F::kDescription1Size)),
                       Utf8Text(F::GetText(device, F::kDescription2, F::kDescription2Size)));
    tile->SetMacAddressAndKey(Utf8Text(F::GetMAC(device)),
                              Utf8Text(F::GetText(device, F::kDetailText, F::kDetailTextSize)));
    // The tile keeps the sample rate as its auxiliary value.
    tile->SetAuxValue(F::GetSampleRate(device));

    // A kind without a case leaves the tile type as it was.
    switch (device.m_Kind)
    {
    case tqMixerNS::ZSVNDevice::eKindIODevice:
        tile->SetTileType(1);
        break;
    case tqMixerNS::ZSVNDevice::eKindHost:
        tile->SetTileType(2);
        break;
    case tqMixerNS::ZSVNDevice::eKindDSPServer:
        tile->SetTileType(3);
        break;
    default:
        break;
    }
    // Must follow the tile type, which selects the fallback image: type 3 without an existing
    // image file gets the full server picture.
    tile->SetImage(ImageOrDefault(Utf8Text(F::GetText(device, F::kImagePath, F::kImagePathSize)), tile->GetTileType()));
    tile->SetDeviceVisible(true);
}

}  // namespace tqMixerAppUtils
