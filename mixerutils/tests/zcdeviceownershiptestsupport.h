// Ownership records and devices for the utilities' tests.
#pragma once

#include <cstring>

#include "zcdeviceownership.h"
#include "zcfixedstring.h"
#include "zsmixerparam.h"
#include "zsvndevice.h"
#include "zsvndevicefields.h"

inline const char* const kThisHost = "11:11:11:11:11:11:11:11:11:11:11:11:11:11:11:11:";
inline const char* const kOtherHost = "22:22:22:22:22:22:22:22:22:22:22:22:22:22:22:22:";

inline tqMixerAppUtils::ZSOwnershipInfo MakeOwnership(int primaryState, const char* primary, int secondaryState,
                                                      const char* secondary, const char* local = kThisHost)
{
    tqMixerAppUtils::ZSOwnershipInfo o;
    o.m_PrimaryState = primaryState;
    o.m_PrimaryOwner = primary;
    o.m_SecondaryState = secondaryState;
    o.m_SecondaryOwner = secondary;
    o.m_LocalHost = local;
    return o;
}

// Fills a fixed string's whole buffer (capacity + 1 bytes) without a terminator, as a careless
// engine could.
inline void FillUnterminated(ZCFixedStringBase& text, char c)
{
    std::memset(text.peek(), c, text.capacity() + 1);
}

// A device record in its reset state, with a name and a MAC text.
inline tqMixerNS::ZSVNDevice MakeDevice(int kind, const char* name, const char* mac)
{
    tqMixerNS::ZSVNDevice d;
    std::memset(static_cast<void*>(&d), 0, sizeof d);
    d.Reset();
    d.m_Kind = kind;
    tqMixerNS::CopyTextField(d.m_Name, sizeof d.m_Name, name);
    tqMixerNS::CopyTextField(d.m_MAC, sizeof d.m_MAC, mac);
    return d;
}
