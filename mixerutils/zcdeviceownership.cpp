// The ownership rules: owner and sharing states, and what they mean for a device.
#include "zcdeviceownership.h"

#include "zlog.h"
#include "zsrecordtext.h"

namespace tqMixerAppUtils {

namespace {

// Answers who holds, uses or may use a device from the two slot states and owner texts of one
// ownership record. Three small predicates sort the states; PrimaryText and HolderText take one of
// them as a function pointer and pick the slot whose text counts. The public questions build on
// GetDeviceOwnerID and compare texts, so they agree on who the owner is.
bool IsOwnerState(int32_t state)
{
    return (state >= 2 && state <= 4) || (state >= 7 && state <= 9);
}
bool IsSharingState(int32_t state)
{
    return state == 5 || state == 6;
}
// A subset of the owner states: 4, 8 and 9 hold the device without making it ready.
bool IsReadyState(int32_t state)
{
    return state == 2 || state == 3 || state == 7;
}

// The primary slot's text when its state is of the kind, else empty.
std::string PrimaryText(const ZSOwnershipInfo& ownership, bool (*isKind)(int32_t))
{
    return isKind(ownership.m_PrimaryState) ? ReadFixedText(ownership.m_PrimaryOwner) : std::string();
}

// The text of the first slot (primary, then secondary) whose state is of the kind, else nobody.
std::string HolderText(const ZSOwnershipInfo& ownership, bool (*isKind)(int32_t))
{
    // The primary slot wins when both are of the kind: states 2 and 3 give the primary text.
    if (isKind(ownership.m_PrimaryState))
        return ReadFixedText(ownership.m_PrimaryOwner);
    if (isKind(ownership.m_SecondaryState))
        return ReadFixedText(ownership.m_SecondaryOwner);
    return GetZeroDeviceID();
}

}  // namespace

const std::string& GetZeroDeviceID()
{
    static const std::string zero = "00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:";
    return zero;
}

std::string GetDevicePrimaryOwnerName(const ZSOwnershipInfo& ownership)
{
    return PrimaryText(ownership, IsOwnerState);
}

std::string GetDeviceOwnerID(const ZSOwnershipInfo& ownership)
{
    return HolderText(ownership, IsOwnerState);
}

bool IsDeviceOwnedByThisHost(const ZSOwnershipInfo& ownership)
{
    return GetDeviceOwnerID(ownership) == ReadFixedText(ownership.m_LocalHost);
}

bool IsDeviceOwnedByOtherHost(const ZSOwnershipInfo& ownership)
{
    const std::string owner = GetDeviceOwnerID(ownership);
    return owner != GetZeroDeviceID() && owner != ReadFixedText(ownership.m_LocalHost);
}

bool IsDeviceUnowned(const ZSOwnershipInfo& ownership)
{
    // Sharing states hold nothing, so primary 5 with secondary 0 is unowned here and in shared use
    // at once.
    return GetDeviceOwnerID(ownership) == GetZeroDeviceID();
}

std::string GetDeviceSharingHostName(const ZSOwnershipInfo& ownership)
{
    return PrimaryText(ownership, IsSharingState);
}

std::string GetDeviceUserName(const ZSOwnershipInfo& ownership)
{
    return HolderText(ownership, IsSharingState);
}

std::string GetDeviceOwnerLabel(const ZSOwnershipInfo& ownership)
{
    // States 4 and 5 are shared use, so the secondary text is the label; 2 and 5 are not, so the
    // primary owner is.
    return IsDeviceInSharedUse(ownership) ? GetDeviceUserName(ownership) : GetDeviceOwnerID(ownership);
}

bool IsDeviceInSharedUse(const ZSOwnershipInfo& ownership)
{
    const int32_t primary = ownership.m_PrimaryState;
    const int32_t secondary = ownership.m_SecondaryState;
    if (IsSharingState(primary) && secondary == 0)
        return true;
    return primary >= 4 && primary <= 6 && secondary >= 4 && secondary <= 6;
}

bool IsOwnedDeviceReadyForUse(const ZSOwnershipInfo& ownership)
{
    if (!IsDeviceOwnedByThisHost(ownership))
    {
        ZLOG(6, "This function should only be called after making sure the device is mine.");
        return false;
    }
    // One slot is enough: states 4 and 5 are ready through the 5, while 8 and 0 are not.
    return IsReadyState(ownership.m_PrimaryState) || IsReadyState(ownership.m_SecondaryState) ||
           ownership.m_PrimaryState == 5 || ownership.m_SecondaryState == 5;
}

int GetDeviceOwnershipState(const ZSOwnershipInfo& ownership)
{
    // The readiness question comes only after ownership is settled, which keeps its precondition.
    // An own device in states 2 and 0 gives 1, in 8 and 0 gives 0.
    if (IsDeviceUnowned(ownership))
        return 4;
    if (IsDeviceOwnedByThisHost(ownership))
        return IsOwnedDeviceReadyForUse(ownership) ? 1 : 0;
    if (IsDeviceOwnedByOtherHost(ownership))
        return 3;
    return 0;
}

bool HasSharedOwnerState(const ZSOwnershipInfo& ownership)
{
    return !ownership.IsExclusive();
}

}  // namespace tqMixerAppUtils
