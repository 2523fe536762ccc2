// Ownership records: constructors and the rules by which the application reads an ownership.
#include "zsmixerparamownershipinfo.h"

#include <cstring>

namespace tqMixerNS {

const char* const ZSOwnershipInfoHB::kNoOwnerID = "00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:00:";

// States 5 and 6 fall between the two ranges, so a host in state 5 counts as sharing in
// IsExclusive but does not become the owner in GetOwnerID.
bool ZSOwnershipInfoHB::IsHoldingState(int32_t state)
{
    return (state >= 2 && state <= 4) || (state >= 7 && state <= 9);
}

const char* ZSOwnershipInfoHB::GetOwnerID() const
{
    // The primary is tested first and wins when both hold. With primary state 5 and secondary
    // state 3, the secondary owner is returned.
    if (IsHoldingState(m_PrimaryState))
        return m_PrimaryOwner.c_str();
    if (IsHoldingState(m_SecondaryState))
        return m_SecondaryOwner.c_str();
    return kNoOwnerID;
}

bool ZSOwnershipInfoHB::IsUnowned() const
{
    // This compares text, not pointers, so a holding host whose stored identifier equals
    // kNoOwnerID also counts as unowned.
    return std::strcmp(GetOwnerID(), kNoOwnerID) == 0;
}

bool ZSOwnershipInfoHB::IsOwnedByLocalHost() const
{
    return !IsUnowned() && m_LocalHost.compare(GetOwnerID()) == 0;
}

bool ZSOwnershipInfoHB::IsOwnedByOtherHost() const
{
    // Without the IsUnowned test, a device nobody holds would count as another host's.
    return !IsUnowned() && m_LocalHost.compare(GetOwnerID()) != 0;
}

bool ZSOwnershipInfoHB::IsExclusive() const
{
    // Only the states are read, so a default record, with both at 0, counts as exclusive.
    const bool shared = m_PrimaryState == 2 || m_PrimaryState == 5 || m_SecondaryState == 2 || m_SecondaryState == 5;
    return !shared;
}

ZSMixerParamOwnershipInfo::ZSMixerParamOwnershipInfo() : ZSMixerParam(eMixerParamType_OwnershipInfo) {}

ZSMixerParamIOSharingInfo::ZSMixerParamIOSharingInfo() : ZSMixerParam(eMixerParamType_IOSharingInfo) {}

ZSMixerParamRequestedOwnership::ZSMixerParamRequestedOwnership() : ZSMixerParam(eMixerParamType_RequestedOwnership) {}

}  // namespace tqMixerNS
