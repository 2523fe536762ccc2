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

ZSVNBufferingBlock::ZSVNBufferingBlock(const ZSVNBufferingBlock& other)
    : m_Value(other.m_Value),
      m_Value2(other.m_Value2),
      m_Value3(other.m_Value3)
{
    CopyTextField(m_Text, kTextSize, other.m_Text);
}

ZSVNBufferingBlock& ZSVNBufferingBlock::operator=(const ZSVNBufferingBlock& other)
{
    if (this != &other)
    {
        m_Value = other.m_Value;
        m_Value2 = other.m_Value2;
        m_Value3 = other.m_Value3;
        CopyTextField(m_Text, kTextSize, other.m_Text);
    }
    return *this;
}

ZSMixerParamVNBuffering::ZSMixerParamVNBuffering(int type) : ZSMixerParam(type) {}

}  // namespace tqMixerNS
