// The parameter-type registry: the slot table laid out from the group sizes, one traits object per
// registered id, and the header's clone by type id, which needs the registry.
#include "zcmixerapiparamtraitsregistry.h"

#include <atomic>

#include "zcmixerapiparamtraitsimpl.h"
#include "zemixerparamtype.h"
#include "zemixerparamtype_p.h"
#include "zsmixerparam.h"
#include "zsmixerparamaudio.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamcontrolsbatch.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamroutinginformation.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamscope.h"
#include "zsmixerparamsoemaster.h"
#include "zsmixerparamsurfacestatus.h"
#include "zsmixerparamsurfacetypes.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsmixerparamvnmonitoring.h"
#include "zssurfacedata.h"

namespace tqMixerNS {

namespace {

std::atomic<int> g_BuildCount{0};

// One end id per group, in group order: group i holds the ids i x 1000 up to its end id - 1.
const std::vector<int> kGroupEndIds = {13, 1003, 2023, 3011, 4031, 5004, 6046, 7046, 8002, 9018};

}  // namespace

const ZCMixerApiParamTraitsRegistry& ZCMixerApiParamTraitsRegistry::GetInstance()
{
    // Built by the first caller; a construction that throws leaves it unbuilt for the next one.
    static const ZCMixerApiParamTraitsRegistry s_Registry;
    return s_Registry;
}

int ZCMixerApiParamTraitsRegistry::GetBuildCount()
{
    return g_BuildCount.load();
}

ZCMixerApiParamTraitsRegistry::ZCMixerApiParamTraitsRegistry()
{
    const ZSMixerParamTypeInfo unknown(eMixerParamType_Unknown, "eMixerParamType_Unknown", "ZSMixerParam");
    Init(kGroupEndIds, std::make_shared<ZCMixerApiParamTraitsImpl<ZSMixerParam>>(unknown));

#define KQ4_REGISTER(id, name, record, a1, a2, f0, f1, f2, f3, f4)                                                     \
    {                                                                                                                  \
        ZSMixerParamTypeInfo info(id, "eMixerParamType_" #name, #record);                                              \
        info.m_Attr1 = a1;                                                                                             \
        info.m_Attr2 = a2;                                                                                             \
        const uint8_t flags[ZSMixerParamTypeInfo::kNumFlags] = {f0, f1, f2, f3, f4};                                   \
        std::memcpy(info.m_Flags, flags, sizeof(flags));                                                               \
        RegisterType<record>(info);                                                                                    \
    }
    KQ4_MIXER_PARAM_TYPES(KQ4_REGISTER)
#undef KQ4_REGISTER

    g_BuildCount.fetch_add(1);
}

ZCMixerApiParamTraitsRegistry::~ZCMixerApiParamTraitsRegistry() = default;

void ZCMixerApiParamTraitsRegistry::Init(const std::vector<int>& groupEndIds,
                                         const std::shared_ptr<ZCApiParamTraits>& defaultTraits)
{
    m_pDefaultTraits = defaultTraits;
    m_Slots.clear();
    m_GroupStarts.assign(1, 0);
    for (int endId : groupEndIds)
    {
        m_Slots.insert(m_Slots.end(), static_cast<std::size_t>(endId % 1000), defaultTraits);
        m_GroupStarts.push_back(m_Slots.size());
    }
}

void ZCMixerApiParamTraitsRegistry::RegisterTraits(int typeId, const std::shared_ptr<ZCApiParamTraits>& traits)
{
    const std::size_t slot = SlotOf(typeId);
    if (slot != kNoSlot)
        m_Slots[slot] = traits;
}

template <class T>
bool ZCMixerApiParamTraitsRegistry::RegisterType(const ZSMixerParamTypeInfo& info)
{
    RegisterTraits(info.m_Type, std::make_shared<ZCMixerApiParamTraitsImpl<T>>(info));
    return true;
}

// ---- the header's clone by type id ----

ZSMixerParam* ZSMixerParam::Clone() const
{
    return ZCMixerApiParamTraitsRegistry::GetInstance().GetTraits(m_Type)->Clone(*this).release();
}

}  // namespace tqMixerNS
