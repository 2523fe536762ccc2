// The object through which the application utilities and the menu code read and write any mixer
// struct (control, assignments batch, parameter or command) without knowing who forwards it to the
// engine: a view that owns menus implements it by forwarding to the main window.
#pragma once

namespace tqMixerNS {
struct ZSMixerBasicStruct;
}

class ZCMixerStructGetter
{
public:
    virtual ~ZCMixerStructGetter() = default;
    // Fills the record in place; 0 on success, else the engine's error.
    virtual int GetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) = 0;
};

class ZCMixerStructSetter
{
public:
    virtual ~ZCMixerStructSetter() = default;
    // Applies the record; 0 on success, else the engine's error.
    virtual int SetMixerStruct(tqMixerNS::ZSMixerBasicStruct* record) = 0;
};

class ZCMixerStructProvider : public ZCMixerStructGetter, public ZCMixerStructSetter
{
};
