// Audio-network system records: constructors, bounded readers and the buffer-mode copy rule.
#include "zsmixerparamaudio.h"

#include <cstdio>

namespace tqMixerNS {

// Builds the audio-network records and reads their payloads. Most constructors only hand a type id
// to the header and leave the payload to the defaults declared with its fields. The readers check
// the stored index or count before they touch an array, and the sample-rate readers share one
// clamped count. Buffer modes copy their names with a bound, and turn block counts into
// milliseconds.
ZSMixerParamNetworkInterfaces::ZSMixerParamNetworkInterfaces() : ZSMixerParam(eMixerParamType_SysInvNetworkInterfaces)
{}

const char* ZSMixerParamNetworkInterfaces::GetSelectedInterface() const
{
    // The index is unsigned, so this one test also turns away the default 0xFFFFFFFF: a new record
    // gives null.
    if (m_Selected >= kMaxInterfaces)
        return nullptr;
    const char* name = m_Interfaces[m_Selected];
    // A name that fills its slot without a terminator is not a text.
    return TextFieldLength(name, kNameSize) < kNameSize ? name : nullptr;
}

ZSMixerParamSystemSampleRates::ZSMixerParamSystemSampleRates() : ZSMixerParam(eMixerParamType_SysInvSystemSampleRates)
{}

int32_t ZSMixerParamSystemSampleRates::GetValidCount() const
{
    // The default count of -1 reads as no entries; a stored 40 is cut to 32 below.
    if (m_Count < 0)
        return 0;
    return m_Count < kMaxRates ? m_Count : kMaxRates;
}

bool ZSMixerParamSystemSampleRates::GetCurrentRate(int32_t& rate) const
{
    // With three valid entries, index 3 fails here, and rate keeps the caller's value.
    if (m_CurrentIndex < 0 || m_CurrentIndex >= GetValidCount())
        return false;
    rate = m_Rates[m_CurrentIndex];
    return true;
}

bool ZSMixerParamSystemSampleRates::Contains(int32_t rate) const
{
    const int32_t count = GetValidCount();
    for (int32_t i = 0; i < count; ++i)
    {
        if (m_Rates[i] == rate)
            return true;
    }
    return false;
}

ZSMixerParamUserSampleRate::ZSMixerParamUserSampleRate(int type) : ZSMixerParam(type) {}

// The other's text may fill its field with no terminator (its bytes may come from outside): it is
// read no further than its field.
ZSBufferModeEntry::ZSBufferModeEntry(const ZSBufferModeEntry& other)
    : m_ModeID(other.m_ModeID),
      m_SampleRate(other.m_SampleRate),
      m_Factor(other.m_Factor),
      m_Blocks(other.m_Blocks),
      m_Extra(other.m_Extra)
{
    CopyTextField(m_Name, kNameSize, other.m_Name, kNameSize);
}

ZSBufferModeEntry& ZSBufferModeEntry::operator=(const ZSBufferModeEntry& other)
{
    if (this != &other)
    {
        m_ModeID = other.m_ModeID;
        m_SampleRate = other.m_SampleRate;
        m_Factor = other.m_Factor;
        m_Blocks = other.m_Blocks;
        m_Extra = other.m_Extra;
        CopyTextField(m_Name, kNameSize, other.m_Name, kNameSize);
    }
    return *this;
}

double ZSBufferModeEntry::GetLatencyMs(int32_t sampleRate) const
{
    if (sampleRate == 0)
        return 0.0;
    // The cast comes first, so the product is formed in double and cannot overflow int32. For
    // example, 2 blocks of 256 plus 64 make 576 samples, or 12 ms at 48000 Hz.
    const double samples = static_cast<double>(m_Blocks) * m_Factor + m_Extra;
    return samples * 1000.0 / sampleRate;
}

ZSMixerParamBufferAvailModes::ZSMixerParamBufferAvailModes(int type) : ZSMixerParam(type) {}

ZSMixerParamBufferSizes::ZSMixerParamBufferSizes(int type) : ZSMixerParam(type) {}

ZSMixerParamAudioParams::ZSMixerParamAudioParams() : ZSMixerParam(eMixerParamType_SysInvAudioParams) {}

ZSMixerParamMIDITimeCode::ZSMixerParamMIDITimeCode(int type) : ZSMixerParam(type) {}

ZCFixedString<31> ZSMixerParamMIDITimeCode::ToText() const
{
    char text[32];
    // Two digits are a minimum width: four fields of 65535 take 23 characters, which still fit.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d:%02d", static_cast<int>(m_Hours), static_cast<int>(m_Minutes),
                  static_cast<int>(m_Seconds), static_cast<int>(m_Frames));
    return ZCFixedString<31>(text);
}

ZSMixerParamDriverConfig::ZSMixerParamDriverConfig(int type) : ZSMixerParam(type) {}

ZSMixerParamOffloadPipe::ZSMixerParamOffloadPipe(int type) : ZSMixerParam(type) {}

}  // namespace tqMixerNS
