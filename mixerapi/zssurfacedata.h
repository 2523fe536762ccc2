// The surfaces' data list and its element; the GUI mixer-event payloads that hold lists in memory
// objects come with the surface records (zsmixermsgpayloads.h). Every element is a full object (its fixed strings point into itself), so lists
// are copied element by element into fresh blocks and never share or move raw bytes.
#pragma once

#include "utils/zcstmemobj.h"
#include "zsmixermsgpayloads.h"
#include "zsmixerparam.h"

namespace tqMixerNS {

// One surface's data (480 bytes), element of the surface-data list.
struct ZSSurfaceData
{
    ZCFixedString<127> m_Name;
    ZCFixedString<127> m_DriverName;
    tqTarnoV12_3_0_112::Utils::ZCStMemObj m_Items;  // list of ZCFixedString<15>
    ZCFixedString<127> m_Info;

    ZSSurfaceData();
    ZSSurfaceData(const ZSSurfaceData& other);
    ZSSurfaceData& operator=(const ZSSurfaceData& other);
    ~ZSSurfaceData();
};

#pragma pack(push, 1)

// 7040 SurfaceData (70 bytes).
struct ZSMixerParamSurfacesData : ZSMixerParam
{
    uint8_t m_Flags[5] = {1, 1, 1, 1, 1};
    tqTarnoV12_3_0_112::Utils::ZCStMemObj m_Surfaces;  // list of ZSSurfaceData

    explicit ZSMixerParamSurfacesData(int type = eMixerParamType_SurfaceData);
    // The copy owns a list of its own, with a copy of every element.
    ZSMixerParamSurfacesData(const ZSMixerParamSurfacesData& other);
    ZSMixerParamSurfacesData& operator=(const ZSMixerParamSurfacesData& other);
    ~ZSMixerParamSurfacesData();

    static int Release(ZSMixerParam* record);

private:
    void FreeSurfaces() noexcept;
    void AppendCopiesOf(const ZSMixerParamSurfacesData& other);
};

#pragma pack(pop)

static_assert(sizeof(ZSSurfaceData) == 480, "ZSSurfaceData is a 480-byte list element");
ZS_ASSERT_OFFSET(ZSSurfaceData, m_DriverName, 152)
ZS_ASSERT_OFFSET(ZSSurfaceData, m_Items, 304)
ZS_ASSERT_OFFSET(ZSSurfaceData, m_Info, 328)

ZS_ASSERT_SIZE(ZSMixerParamSurfacesData, 70);
ZS_ASSERT_OFFSET(ZSMixerParamSurfacesData, m_Flags, 41)
ZS_ASSERT_OFFSET(ZSMixerParamSurfacesData, m_Surfaces, 46)

}  // namespace tqMixerNS

// The surface-data list type, built once into the library.
extern template class tqTarnoV12_3_0_112::Utils::ZCStMemObjVec<tqMixerNS::ZSSurfaceData>;
