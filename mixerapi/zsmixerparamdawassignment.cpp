// Device assignment records: constructors, the main-assignment reset and the guarded name copy.
#include "zsmixerparamdawassignment.h"

namespace tqMixerNS {

// Constructs the device assignment records, passing each record type to the base and leaving most
// fields to their member initialisers. Reset and the channel-name copy constructor are the two
// places with logic of their own.
ZSMixerParamAssignToCalvermint::ZSMixerParamAssignToCalvermint() : ZSMixerParam(eMixerParamType_SysInvAssignToProxy) {}

ZSMixerParamLocalDAWAssignment::ZSMixerParamLocalDAWAssignment() : ZSMixerParam(eMixerParamType_LocalDAWAssignment) {}

// m_DeviceID is left alone, so the cleared record still names its device.
void ZSMixerParamLocalDAWAssignment::Reset()
{
    const ZSMixerParam defaults(m_Type);
    ZSMixerParam::operator=(defaults);  // keeps m_Type and the free callback
    m_AssignValue = -1;
    m_PositionA = -1;
    m_PositionB = -1;
}

ZSMixerParamDAWChannelCount::ZSMixerParamDAWChannelCount() : ZSMixerParam(eMixerParamType_SysInvDAWChannelCount) {}

ZSMixerParamDAWChannelNames::ZSMixerParamDAWChannelNames(int type) : ZSMixerParam(type) {}

ZSMixerParamDAWChannelNames::ZSMixerParamDAWChannelNames(const ZSMixerParamDAWChannelNames& other)
    : ZSMixerParam(other),
      m_NumNames(other.m_NumNames),
      m_Reserved(other.m_Reserved),
      m_Mode(other.m_Mode),
      m_DeviceName(other.m_DeviceName),
      m_HostName(other.m_HostName)
{
    // An out-of-range count copies no names, but m_NumNames itself keeps the source's value: a
    // count of 200 arrives as 200 with empty names, so readers must check it again.
    const int32_t n = (m_NumNames >= 0 && m_NumNames <= kMaxNames) ? m_NumNames : 0;
    for (int32_t i = 0; i < n; ++i)
    {
        m_InputNames[i] = other.m_InputNames[i];
        m_OutputNames[i] = other.m_OutputNames[i];
    }
}

ZSMixerParamDAWChannelNames::~ZSMixerParamDAWChannelNames() = default;

ZSMixerParamDeviceAbsAssignIndex::ZSMixerParamDeviceAbsAssignIndex(int trackType, int index)
    : ZSMixerParam(eMixerParamType_DeviceAbsAssignIndex),
      m_TrackType(trackType),
      m_Index(index)
{}

}  // namespace tqMixerNS
