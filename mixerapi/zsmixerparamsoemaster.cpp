// Clock-master records: constructors and the counted copy of the candidate list.
#include "zsmixerparamsoemaster.h"

namespace tqMixerNS {

ZSMixerParamSOEMaster::ZSMixerParamSOEMaster() : ZSMixerParam(eMixerParamType_SysInvClockSourceDevice) {}

ZSMixerParamAllVaildSOEMasters::ZSMixerParamAllVaildSOEMasters() : ZSMixerParam(eMixerParamType_AllVaildSOEMasters) {}

ZSMixerParamAllVaildSOEMasters::ZSMixerParamAllVaildSOEMasters(const ZSMixerParamAllVaildSOEMasters& other)
    : ZSMixerParam(other),
      m_Count(other.m_Count)
{
    const uint32_t count = other.GetValidCount();
    for (uint32_t i = 0; i < count; ++i)
        m_Masters[i] = other.m_Masters[i];
}

}  // namespace tqMixerNS
