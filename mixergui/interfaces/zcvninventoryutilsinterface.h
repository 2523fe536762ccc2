// The first base of the main-window interface: the parameter road that the network-inventory
// utilities are written against.
#pragma once

namespace tqMixerNS {
struct ZSMixerParam;
}

class ZCVNInventoryUtilsInterface
{
public:
    // The number after a function is its slot: its place among the class's virtual functions, the destructor's 0.
    virtual ~ZCVNInventoryUtilsInterface() = default;               // 0
    virtual int GetMixerParam(tqMixerNS::ZSMixerParam* param) = 0;  // 1: fills the record
    virtual int SetMixerParam(tqMixerNS::ZSMixerParam* param) = 0;  // 2
};
