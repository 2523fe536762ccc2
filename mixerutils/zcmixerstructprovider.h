// The road through which menu code and the utilities under it read and write any engine record
// (a parameter, a control, an assignment batch): a getter, a setter and the provider made of both.
// The views that own menus implement it by forwarding to the main window's engine link.
#pragma once

namespace tqMixerNS {
struct ZSMixerBasicStruct;
}

class ZCMixerStructGetter
{
public:
    virtual ~ZCMixerStructGetter() = default;
    // Hands the record to the engine, which fills it; 0 on success, the engine's code otherwise.
    virtual int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) = 0;
};

class ZCMixerStructSetter
{
public:
    virtual ~ZCMixerStructSetter() = default;
    // Hands the record to the engine to apply; 0 on success.
    virtual int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) = 0;
};

class ZCMixerStructProvider : public ZCMixerStructGetter, public ZCMixerStructSetter
{};
