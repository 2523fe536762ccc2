// Surface-data lists: element-wise deep copies and the release of every element's own list before
// its block.
#include "zssurfacedata.h"
#include "zsmixerparamrelease_p.h"
#include "zsrecordlist.h"

#include <cstring>

// Gives the surface records sole ownership of their nested lists: a ZSMixerParamSurfacesData holds
// a list of ZSSurfaceData, and each of those holds a list of short strings. Copies go down both
// levels through CopyMemObjList, and releases through DestroyMemObjList. The instantiation here is
// the one that the header's extern template declaration relies on.
template class tqTarnoV12_3_0_112::Utils::ZCStMemObjVec<tqMixerNS::ZSSurfaceData>;

namespace tqMixerNS {

// ---- ZSSurfaceData ----

ZSSurfaceData::ZSSurfaceData() = default;

ZSSurfaceData::ZSSurfaceData(const ZSSurfaceData& other)
    : m_Name(other.m_Name),
      m_DriverName(other.m_DriverName),
      m_Info(other.m_Info)
{
    CopyMemObjList<ZCFixedString<15>>(m_Items, other.m_Items);
}

ZSSurfaceData& ZSSurfaceData::operator=(const ZSSurfaceData& other)
{
    if (this != &other)
    {
        m_Name = other.m_Name;
        m_DriverName = other.m_DriverName;
        CopyMemObjList<ZCFixedString<15>>(m_Items, other.m_Items);
        m_Info = other.m_Info;
    }
    return *this;
}

ZSSurfaceData::~ZSSurfaceData()
{
    DestroyMemObjList<ZCFixedString<15>>(m_Items);
}

// ---- ZSMixerParamSurfacesData ----

ZSMixerParamSurfacesData::ZSMixerParamSurfacesData(int type) : ZSMixerParam(type)
{
    m_pfnFree = &Release;
}

ZSMixerParamSurfacesData::ZSMixerParamSurfacesData(const ZSMixerParamSurfacesData& other) : ZSMixerParam(other)
{
    std::memcpy(m_Flags, other.m_Flags, sizeof m_Flags);
    // Set after the base copy, so the new record has its own type's release function whatever the
    // base took from the other.
    m_pfnFree = &Release;
    AppendCopiesOf(other);
}

ZSMixerParamSurfacesData& ZSMixerParamSurfacesData::operator=(const ZSMixerParamSurfacesData& other)
{
    // Without this test, FreeSurfaces below would destroy the source list before it is copied.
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
    CopyMemObjList<ZSSurfaceData>(m_Surfaces, other.m_Surfaces);
}

void ZSMixerParamSurfacesData::FreeSurfaces() noexcept
{
    DestroyMemObjList<ZSSurfaceData>(m_Surfaces);
}

// Static and taking the base type, so that its address fits m_pfnFree; FreeSurfaces is handed on
// as the step that knows this record's list.
int ZSMixerParamSurfacesData::Release(ZSMixerParam* record)
{
    return ReleaseOwnedRecord(record, &ZSMixerParamSurfacesData::FreeSurfaces);
}

ZSMixerParamSurfacesData::~ZSMixerParamSurfacesData()
{
    // Runs while m_Surfaces is still alive: members are destroyed only after this body.
    FreeSurfaces();
    FinishRelease(&Release);
}

}  // namespace tqMixerNS
