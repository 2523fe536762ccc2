// Server and device readings: constructors and the bounded text copy of the buffering blocks.
#include "zsmixerparamvnmonitoring.h"

namespace tqMixerNS {

ZSMixerParamCPUUsage::ZSMixerParamCPUUsage() : ZSMixerParam(eMixerParamType_SysInvCPUUsage) {}

ZSMixerParamCPUUsageByCore::ZSMixerParamCPUUsageByCore() : ZSMixerParam(eMixerParamType_SysInvCPUUsageByCore) {}

ZSMixerParamAllMemoryAndCPUUsageData::ZSMixerParamAllMemoryAndCPUUsageData()
    : ZSMixerParam(eMixerParamType_SysInvAllMemoryAndCPUUsageData)
{}

ZSMixerParamVNDeviceName::ZSMixerParamVNDeviceName() : ZSMixerParam(eMixerParamType_SysInvVNDeviceName) {}

ZSMixerParamVNTemperature::ZSMixerParamVNTemperature() : ZSMixerParamVNReading(eMixerParamType_VNTemperature) {}

ZSMixerParamVNAvailableMemory::ZSMixerParamVNAvailableMemory()
    : ZSMixerParamVNReading(eMixerParamType_VNAvailableMemory)
{}

ZSMixerParamVNAudioStatistics::ZSMixerParamVNAudioStatistics(int type) : ZSMixerParam(type) {}

// The other's text may fill its field with no terminator (its bytes may come from outside): it is
// read no further than its field.
ZSVNBufferingBlock::ZSVNBufferingBlock(const ZSVNBufferingBlock& other)
    : m_Value(other.m_Value),
      m_Value2(other.m_Value2),
      m_Value3(other.m_Value3)
{
    CopyTextField(m_Text, kTextSize, other.m_Text, kTextSize);
}

ZSVNBufferingBlock& ZSVNBufferingBlock::operator=(const ZSVNBufferingBlock& other)
{
    if (this != &other)
    {
        m_Value = other.m_Value;
        m_Value2 = other.m_Value2;
        m_Value3 = other.m_Value3;
        CopyTextField(m_Text, kTextSize, other.m_Text, kTextSize);
    }
    return *this;
}

ZSMixerParamVNBuffering::ZSMixerParamVNBuffering(int type) : ZSMixerParam(type) {}

}  // namespace tqMixerNS
