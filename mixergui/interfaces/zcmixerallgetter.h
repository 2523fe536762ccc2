// The three one-operation getters through which helpers (the delay utilities) read the engine,
// and their union that the main window implements.
#pragma once

namespace tqMixerNS {
struct ZSMixerControl;
struct ZSMixerParam;
struct ZSMixerAssignmentsBatch;
}  // namespace tqMixerNS

class ZCMixerControlGetter
{
public:
    virtual ~ZCMixerControlGetter() = default;
    virtual int GetControl(tqMixerNS::ZSMixerControl* control) = 0;
};

class ZCMixerParamGetter
{
public:
    virtual ~ZCMixerParamGetter() = default;
    virtual int GetParam(tqMixerNS::ZSMixerParam* param) = 0;
};

class ZCMixerAssignmentGetter
{
public:
    virtual ~ZCMixerAssignmentGetter() = default;
    virtual int GetAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch) = 0;
};

class ZCMixerAllGetter : public ZCMixerControlGetter, public ZCMixerParamGetter, public ZCMixerAssignmentGetter
{};
