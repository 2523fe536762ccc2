// The six control reads behind a strip's menu parameters. Section 0 addresses a strip's input side
// and section 7 its output side; control 8 of section 0 and control 0 of section 7 are the strip's
// input and output width-and-stem controls, which the routing menus also write.
#include "zcmenuparameters.h"

#include "utils/zlog.h"
#include "zcmixerstructprovider.h"
#include "zemixercontrolids.h"
#include "zsmixercontrol.h"

namespace tqMenuUtilsNS {

namespace {

constexpr int32_t kInputWidthControl = 8;
constexpr int32_t kOutputWidthControl = 0;
constexpr int32_t kOutputBankControl = 20;
constexpr int32_t kInputBankControl = 5;
constexpr int32_t kWidthControlType = 2;

void Address(tqMixerNS::ZSMixerControl& control, const ZCMenuParameters& p, int32_t section, int32_t number)
{
    control.SetTrackID(p.GetTrackID());
    control.m_ControlRef.m_Section = section;
    control.m_ControlRef.m_Element = -1;     // bank: any
    control.m_ControlRef.m_SubElement = -1;  // channel: any
    control.m_ControlRef.m_Param = number;
}

// A 468-byte width-and-stem control of the strip's given side; the stem goes out as 0.
int ReadWidthControl(const ZCMenuParameters& p, bool input, tqMixerNS::ZSMixerControlExt& control)
{
    control = tqMixerNS::ZSMixerControlExt(kWidthControlType);
    Address(control, p, input ? tqMixerNS::eSection_Input : tqMixerNS::eSection_Output,
            input ? kInputWidthControl : kOutputWidthControl);
    control.m_ExtA = input ? 1 : 0;  // direction
    control.m_ExtB = 0;              // stem
    return p.m_pProvider != nullptr ? p.m_pProvider->GetMixerStruct(&control) : -7;
}

// A 460-byte value control of the strip.
int ReadValueControl(const ZCMenuParameters& p, int32_t section, int32_t number, tqMixerNS::ZSMixerControl& control)
{
    control = tqMixerNS::ZSMixerControl(460, 0);
    Address(control, p, section, number);
    return p.m_pProvider != nullptr ? p.m_pProvider->GetMixerStruct(&control) : -7;
}

}  // namespace

bool ZCMenuParameters::InitInputStem()
{
    tqMixerNS::ZSMixerControlExt control;
    if (ReadWidthControl(*this, true, control) != 0)
    {
        ZLOG(6, "Couldn't get input stem");
        return false;
    }
    m_InputStem = control.m_ExtB;
    return true;
}

bool ZCMenuParameters::InitOutputStem()
{
    tqMixerNS::ZSMixerControlExt control;
    if (ReadWidthControl(*this, false, control) != 0)
    {
        ZLOG(6, "Couldn't get output stem");
        return false;
    }
    m_OutputStem = control.m_ExtB;
    return true;
}

bool ZCMenuParameters::InitNumInputs()
{
    tqMixerNS::ZSMixerControlExt control;
    if (ReadWidthControl(*this, true, control) != 0)
    {
        ZLOG(6, "Couldn't get number of inputs");
        return false;
    }
    m_NumInputs = static_cast<int32_t>(control.m_Value);
    return true;
}

bool ZCMenuParameters::InitNumOutputs()
{
    tqMixerNS::ZSMixerControlExt control;
    if (ReadWidthControl(*this, false, control) != 0)
    {
        ZLOG(6, "Couldn't get number of outputs");
        return false;
    }
    m_NumOutputs = static_cast<int32_t>(control.m_Value);
    return true;
}

bool ZCMenuParameters::InitOutputBank()
{
    tqMixerNS::ZSMixerControl control;
    if (ReadValueControl(*this, tqMixerNS::eSection_Output, kOutputBankControl, control) != 0)
    {
        ZLOG(6, "Couldn't get output bank");
        return false;
    }
    m_OutputBank = static_cast<int32_t>(control.m_Value);
    return true;
}

bool ZCMenuParameters::InitInputBank()
{
    tqMixerNS::ZSMixerControl control;
    if (ReadValueControl(*this, tqMixerNS::eSection_Input, kInputBankControl, control) != 0)
    {
        ZLOG(6, "Couldn't get input bank");
        return false;
    }
    m_InputBank = static_cast<int32_t>(control.m_Value);
    return true;
}

ZCMenuParameters ZCMenuParameters::Create(const tqMixerNS::ZSTrackID& track, ZCMixerStructGetter* provider)
{
    ZCMenuParameters p;
    p.m_TrackType = track.m_TrackType;
    p.m_TrackIndex = track.m_Index;
    p.m_pProvider = provider;
    // Every read runs, whatever the one before it answered.
    bool ok = p.InitInputStem();
    ok = p.InitOutputStem() && ok;
    ok = p.InitNumInputs() && ok;
    ok = p.InitNumOutputs() && ok;
    ok = p.InitOutputBank() && ok;
    ok = p.InitInputBank() && ok;
    if (!ok)
    {
        p.m_Error = eErrorReading;
        ZLOG(6, "Error initializing parameters for the menu");
    }
    return p;
}

}  // namespace tqMenuUtilsNS
