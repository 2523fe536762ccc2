// Surface-data lists and the list payloads of GUI mixer events: element-wise deep copies and the
// release of every element's own list before its block.
#include "zssurfacedata.h"
#include "zsmixerparamrelease_p.h"

#include <cstring>

template class tqTarnoV12_3_0_112::Utils::ZCStMemObjVec<tqMixerNS::ZSSurfaceData>;

namespace tqMixerNS {

namespace {

using tqTarnoV12_3_0_112::Utils::ZCStMemObj;
using tqTarnoV12_3_0_112::Utils::ZCStMemObjVec;

// Destroys every element of a list of T, then frees the list's block.
template <class T>
void DestroyList(ZCStMemObj& list) noexcept
{
    ZCStMemObjVec<T>(list).clear();
    list.DisposePtr();
}

// Empties dst (its block stays) and appends a copy of every element of src.
template <class T>
void CopyList(ZCStMemObj& dst, const ZCStMemObj& src)
{
    if (&dst == &src)
        return;
    ZCStMemObjVec<T> target(dst);
    target.clear();
    const T* first = static_cast<const T*>(src.GetPtr());
    const size_t count = src.GetPtrSize() / sizeof(T);
    target.reserve(count);
    for (size_t i = 0; i < count; ++i)
        target.push_back(first[i]);
}

} // namespace

// ---- ZSSurfaceData ----

ZSSurfaceData::ZSSurfaceData() = default;

ZSSurfaceData::ZSSurfaceData(const ZSSurfaceData& other)
    : m_Name(other.m_Name), m_DriverName(other.m_DriverName), m_Info(other.m_Info)
{
    CopyList<ZCFixedString<15>>(m_Items, other.m_Items);
}

ZSSurfaceData& ZSSurfaceData::operator=(const ZSSurfaceData& other)
{
    if (this != &other)
    {
        m_Name = other.m_Name;
        m_DriverName = other.m_DriverName;
        CopyList<ZCFixedString<15>>(m_Items, other.m_Items);
        m_Info = other.m_Info;
    }
    return *this;
}

ZSSurfaceData::~ZSSurfaceData()
{
    DestroyList<ZCFixedString<15>>(m_Items);
}

// ---- ZSMixerParamSurfacesData ----

ZSMixerParamSurfacesData::ZSMixerParamSurfacesData(int type) : ZSMixerParam(type)
{
    m_pfnFree = &Release;
}

ZSMixerParamSurfacesData::ZSMixerParamSurfacesData(const ZSMixerParamSurfacesData& other)
    : ZSMixerParam(other)
{
    std::memcpy(m_Flags, other.m_Flags, sizeof m_Flags);
    m_pfnFree = &Release;
    AppendCopiesOf(other);
}

ZSMixerParamSurfacesData& ZSMixerParamSurfacesData::operator=(const ZSMixerParamSurfacesData& other)
{
    if (this == &other)
        return *this;
    ZSMixerParam::operator=(other);
    std::memcpy(m_Flags, other.m_Flags, sizeof m_Flags);
    FreeSurfaces();
    AppendCopiesOf(other);
    return *this;
}

void ZSMixerParamSurfacesData::AppendCopiesOf(const ZSMixerParamSurfacesData& other)
{
    CopyList<ZSSurfaceData>(m_Surfaces, other.m_Surfaces);
}

void ZSMixerParamSurfacesData::FreeSurfaces() noexcept
{
    DestroyList<ZSSurfaceData>(m_Surfaces);
}

int ZSMixerParamSurfacesData::Release(ZSMixerParam* record)
{
    return ReleaseOwnedRecord(record, &ZSMixerParamSurfacesData::FreeSurfaces);
}

ZSMixerParamSurfacesData::~ZSMixerParamSurfacesData()
{
    FreeSurfaces();
    FinishRelease(&Release);
}

// ---- ZSSurfaceDataPayload ----

ZSSurfaceDataPayload::ZSSurfaceDataPayload() = default;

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
        CopyList<ZCFixedString<15>>(m_Items, other.m_Items);
        m_Value = other.m_Value;
    }
    return *this;
}

ZSSurfaceDataPayload::~ZSSurfaceDataPayload()
{
    DestroyList<ZCFixedString<15>>(m_Items);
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
        CopyList<ZCFixedString<1023>>(m_List1, other.m_List1);
        CopyList<ZCFixedString<1023>>(m_List2, other.m_List2);
        m_Value2 = other.m_Value2;
    }
    return *this;
}

ZSStringListsPayload::~ZSStringListsPayload()
{
    DestroyList<ZCFixedString<1023>>(m_List2);
    DestroyList<ZCFixedString<1023>>(m_List1);
}

} // namespace tqMixerNS
