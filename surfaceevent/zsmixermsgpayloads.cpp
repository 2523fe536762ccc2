// The list payloads of GUI mixer events: element-wise deep copies and the release of every list.
#include "zsmixermsgpayloads.h"

#include "zsrecordlist.h"

namespace tqMixerNS {

// ---- ZSSurfaceDataPayload ----

ZSSurfaceDataPayload::ZSSurfaceDataPayload() = default;

// Delegating to the default constructor first gives the assignment an empty list to clear. It also
// makes the object count as constructed, so its destructor runs if copying the list throws.
ZSSurfaceDataPayload::ZSSurfaceDataPayload(const ZSSurfaceDataPayload& other) : ZSSurfaceDataPayload()
{
    *this = other;
}

ZSSurfaceDataPayload& ZSSurfaceDataPayload::operator=(const ZSSurfaceDataPayload& other)
{
    if (this != &other)
    {
        m_Name = other.m_Name;
        m_DriverName = other.m_DriverName;
        // Elements already in m_Items are destroyed first, then each source string is
        // copy-constructed, so its internal pointer refers to the new element.
        CopyMemObjList<ZCFixedString<15>>(m_Items, other.m_Items);
        m_Value = other.m_Value;
    }
    return *this;
}

ZSSurfaceDataPayload::~ZSSurfaceDataPayload()
{
    DestroyMemObjList<ZCFixedString<15>>(m_Items);
}

// ---- ZSStringListsPayload ----

ZSStringListsPayload::ZSStringListsPayload() = default;

ZSStringListsPayload::ZSStringListsPayload(const ZSStringListsPayload& other) : ZSStringListsPayload()
{
    *this = other;
}

ZSStringListsPayload& ZSStringListsPayload::operator=(const ZSStringListsPayload& other)
{
    if (this != &other)
    {
        m_Value1 = other.m_Value1;
        // The element count comes from the block size: a source of 2096 bytes holds 2096 / 1048 =
        // 2 strings. The two lists are copied independently and may differ in length.
        CopyMemObjList<ZCFixedString<1023>>(m_List1, other.m_List1);
        CopyMemObjList<ZCFixedString<1023>>(m_List2, other.m_List2);
        m_Value2 = other.m_Value2;
    }
    return *this;
}

ZSStringListsPayload::~ZSStringListsPayload()
{
    // Each list's strings are destroyed before its block is freed.
    DestroyMemObjList<ZCFixedString<1023>>(m_List2);
    DestroyMemObjList<ZCFixedString<1023>>(m_List1);
}

}  // namespace tqMixerNS
