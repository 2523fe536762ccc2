// A toast request as the engine sends it, for the programs that pose toasts without an engine.
#pragma once

#include <initializer_list>
#include <memory>

#include "zssurfaceevent.h"

// Builds the surface message of one toast for the caller to own: the texts and the number go into
// their fields, and one item per caption is appended in the order given.
inline std::unique_ptr<ZSMixerMsgSurfaceData> MakeToastRequest(const char* identifier, const char* title,
                                                               const char* text,
                                                               std::initializer_list<const char*> captions,
                                                               int32_t number)
{
    auto request = std::make_unique<ZSMixerMsgSurfaceData>();
    request->m_MsgText = identifier;
    request->m_Payload.m_Name = title;
    request->m_Payload.m_DriverName = text;
    request->m_Payload.m_Value = number;
    // The list works on the payload's own m_Items, so pushing to it is how the captions reach the
    // request.
    tqTarnoV12_3_0_112::Utils::ZCStMemObjVec<ZCFixedString<15>> list(request->m_Payload.m_Items);
    for (const char* caption : captions)
        list.push_back(ZCFixedString<15>(caption));
    return request;
}
