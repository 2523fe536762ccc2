// Who owns a network device and whether it shares its I/Os: the ownership record and the three
// parameter records that carry it. Devices are named by their MAC text in the first string.
#pragma once

#include "zsmixerparam.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// The ownership of one device (272 bytes), embedded in the records below and copied as one unit.
struct ZSOwnershipInfoHB
{
    ZCFixedString<63> m_PrimaryOwner;  // identifier of the primary owner host
    int32_t m_PrimaryState = 0;
    ZCFixedString<63> m_SecondaryOwner;  // identifier of the secondary owner host
    int32_t m_SecondaryState = 0;
    ZCFixedString<63> m_LocalHost;  // identifier of this host

    // The identifier that stands for nobody.
    static const char* const kNoOwnerID;

    // States 2 to 4 and 7 to 9 mean the host holds the device.
    static bool IsHoldingState(int32_t state);

    // The primary owner when it holds the device, else the secondary owner when it does, else
    // kNoOwnerID.
    const char* GetOwnerID() const;
    bool IsUnowned() const;
    bool IsOwnedByLocalHost() const;
    bool IsOwnedByOtherHost() const;
    // The device is exclusive unless either state is 2 or 5 (shared).
    bool IsExclusive() const;
};

// 9011 OwnershipInfo (1,362 bytes): the caller names the device, the engine fills its ownership.
struct ZSMixerParamOwnershipInfo : ZSMixerParam
{
    ZCFixedString<1023> m_DeviceID;  // the device's MAC text
    ZSOwnershipInfoHB m_Ownership;
    uint8_t m_Flag = 0;

    ZSMixerParamOwnershipInfo();
};

// 9012 IOSharingInfo (1,509 bytes).
struct ZSMixerParamIOSharingInfo : ZSMixerParam
{
    enum : int32_t
    {
        eRequestStatus = 0,        // device status and the clock master's identifier
        eRequestIsSharing = 1,     // answer in m_Value, non-zero = sharing
        eRequestAffectedBySR = 2,  // systems affected by a sample-rate change
    };

    ZCFixedString<1023> m_DeviceID;
    int32_t m_RequestType = -1;
    ZCFixedString<63> m_HostID;         // set from the device's owner; request 0 returns the clock master here
    ZCFixedString<31> m_SharingStatus;  // status text returned by the engine
    ZSOwnershipInfoHB m_Ownership;      // copied in by the caller

    ZSMixerParamIOSharingInfo();
};

// 6045 RequestedOwnership (1,182 bytes).
struct ZSMixerParamRequestedOwnership : ZSMixerParam
{
    ZCFixedString<1023> m_DeviceID;
    int32_t m_RequestType = 0;  // the requested ownership, chosen by the device menu
    ZCFixedString<63> m_HostID;
    uint8_t m_Exclusive = 0;

    ZSMixerParamRequestedOwnership();
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSOwnershipInfoHB, 272);
ZS_ASSERT_OFFSET(ZSOwnershipInfoHB, m_PrimaryOwner, 0)
ZS_ASSERT_OFFSET(ZSOwnershipInfoHB, m_PrimaryState, 88)
ZS_ASSERT_OFFSET(ZSOwnershipInfoHB, m_SecondaryOwner, 92)
ZS_ASSERT_OFFSET(ZSOwnershipInfoHB, m_SecondaryState, 180)
ZS_ASSERT_OFFSET(ZSOwnershipInfoHB, m_LocalHost, 184)

ZS_ASSERT_SIZE(ZSMixerParamOwnershipInfo, 1362);
ZS_ASSERT_OFFSET(ZSMixerParamOwnershipInfo, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamOwnershipInfo, m_Ownership, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamOwnershipInfo, m_Flag, 1361)

ZS_ASSERT_SIZE(ZSMixerParamIOSharingInfo, 1509);
ZS_ASSERT_OFFSET(ZSMixerParamIOSharingInfo, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamIOSharingInfo, m_RequestType, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamIOSharingInfo, m_HostID, 1093)
ZS_ASSERT_OFFSET(ZSMixerParamIOSharingInfo, m_SharingStatus, 1181)
ZS_ASSERT_OFFSET(ZSMixerParamIOSharingInfo, m_Ownership, 1237)

ZS_ASSERT_SIZE(ZSMixerParamRequestedOwnership, 1182);
ZS_ASSERT_OFFSET(ZSMixerParamRequestedOwnership, m_DeviceID, 41)
ZS_ASSERT_OFFSET(ZSMixerParamRequestedOwnership, m_RequestType, 1089)
ZS_ASSERT_OFFSET(ZSMixerParamRequestedOwnership, m_HostID, 1093)
ZS_ASSERT_OFFSET(ZSMixerParamRequestedOwnership, m_Exclusive, 1181)

}  // namespace tqMixerNS
