// The values the simulated console was given for one control, read back from its record of calls,
// with the thread each write came on: what the user-key tests check a key's effect by.
#pragma once

#include <array>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "simconsoleapi.h"
#include "zsmixercontrol.h"

// A control's reference: track type, track index, section, sub-indices A and B, control.
using ZTControlRef = std::array<int32_t, 6>;

inline std::vector<std::pair<double, std::thread::id>> SimControlWrites(ZCSimTestApi& api, const ZTControlRef& ref)
{
    std::vector<std::pair<double, std::thread::id>> out;
    for (const ZSSimCall& call : api.Calls())
    {
        if (call.m_Road != ZSSimCall::eControlSet || call.m_Bytes.size() < sizeof(tqMixerNS::ZSMixerControl))
            continue;
        tqMixerNS::ZSMixerControl c;
        std::memcpy(static_cast<void*>(&c), call.m_Bytes.data(), sizeof c);
        const ZSControlID& r = c.m_ControlRef;
        if (ZTControlRef{r.m_TrackType, r.m_TrackIndex, r.m_Section, r.m_Element, r.m_SubElement, r.m_Param} == ref)
            out.emplace_back(c.m_Value, call.m_Thread);
    }
    return out;
}

inline std::vector<double> SimControlValues(ZCSimTestApi& api, const ZTControlRef& ref)
{
    std::vector<double> values;
    for (const auto& write : SimControlWrites(api, ref))
        values.push_back(write.first);
    return values;
}
