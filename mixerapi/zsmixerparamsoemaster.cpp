// Clock-master records: constructors and the counted copy of the candidate list.
#include "zsmixerparamsoemaster.h"

namespace tqMixerNS {

ZSMixerParamSOEMaster::ZSMixerParamSOEMaster() : ZSMixerParam(6001) {}

ZSMixerParamAllVaildSOEMasters::ZSMixerParamAllVaildSOEMasters() : ZSMixerParam(9014) {}

ZSMixerParamAllVaildSOEMasters::ZSMixerParamAllVaildSOEMasters(const ZSMixerParamAllVaildSOEMasters& other)
    : ZSMixerParam(other), m_Count(other.m_Count)
{
    const uint32_t count = other.GetValidCount();
    for (uint32_t i = 0; i < count; ++i)
        m_Masters[i] = other.m_Masters[i];
}

} // namespace tqMixerNS
