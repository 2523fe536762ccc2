// The two GUI mixer-event payloads that hold lists in memory objects. Every list element is a full
// object (its fixed strings point into itself), so lists are copied element by element into fresh
// blocks and never share or move raw bytes.
#pragma once

#include <cstdint>

#include "utils/zcstmemobj.h"
#include "zcfixedstring.h"
#include "zsrecordlayout.h"

namespace tqMixerNS {

#pragma pack(push, 1)

// Payload of a surface-data mixer event (332 bytes): the first 328 bytes of a ZSSurfaceData and
// an int32.
struct ZSSurfaceDataPayload
{
    ZCFixedString<127> m_Name;
    ZCFixedString<127> m_DriverName;
    tqTarnoV12_3_0_112::Utils::ZCStMemObj m_Items;  // list of ZCFixedString<15>
    int32_t m_Value = 0;

    ZSSurfaceDataPayload();
    ZSSurfaceDataPayload(const ZSSurfaceDataPayload& other);
    ZSSurfaceDataPayload& operator=(const ZSSurfaceDataPayload& other);
    ~ZSSurfaceDataPayload();
};

// Payload of a string-lists mixer event (56 bytes): two lists of ZCFixedString<1023>.
struct ZSStringListsPayload
{
    int32_t m_Value1 = 0;
    tqTarnoV12_3_0_112::Utils::ZCStMemObj m_List1;
    tqTarnoV12_3_0_112::Utils::ZCStMemObj m_List2;
    int32_t m_Value2 = 0;

    ZSStringListsPayload();
    ZSStringListsPayload(const ZSStringListsPayload& other);
    ZSStringListsPayload& operator=(const ZSStringListsPayload& other);
    ~ZSStringListsPayload();
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSSurfaceDataPayload, 332);
ZS_ASSERT_OFFSET(ZSSurfaceDataPayload, m_DriverName, 152)
ZS_ASSERT_OFFSET(ZSSurfaceDataPayload, m_Items, 304)
ZS_ASSERT_OFFSET(ZSSurfaceDataPayload, m_Value, 328)

ZS_ASSERT_SIZE(ZSStringListsPayload, 56);
ZS_ASSERT_OFFSET(ZSStringListsPayload, m_List1, 4)
ZS_ASSERT_OFFSET(ZSStringListsPayload, m_List2, 28)
ZS_ASSERT_OFFSET(ZSStringListsPayload, m_Value2, 52)

}  // namespace tqMixerNS
