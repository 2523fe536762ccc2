// Setting the user sample rate after checking it against the system's rates.
#include "zcvninventoryutils.h"

#include <cstdint>
#include <cstdlib>

#include "zcmainwndinterface.h"
#include "zlog.h"
#include "zsmixerparamaudio.h"

ZCVNInventoryUtils::~ZCVNInventoryUtils() = default;

int ZCVNInventoryUtils::SetSampleRateInCore(int sampleRate, bool flag)
{
    if (m_pMainWndInterface == nullptr)
    {
        ZLOG(4, "pMainWndInterface is Null");
        return -7;
    }
    tqMixerNS::ZSMixerParamSystemSampleRates rates;
    int result = m_pMainWndInterface->GetMixerParam(&rates);
    if (result != 0)
    {
        ZLOG(6, "Error while setting user sample rate.");
        return result;
    }
    // The magnitude of INT_MIN does not fit an int; compare in 64 bits.
    const int64_t wanted = std::llabs(static_cast<long long>(sampleRate));
    bool listed = false;
    for (int32_t i = 0; i < rates.GetValidCount() && !listed; ++i)
        listed = rates.m_Rates[i] == wanted;
    if (!listed)
        return 0;

    tqMixerNS::ZSMixerParamUserSampleRate selected;
    selected.m_Value = sampleRate;
    selected.m_Flag = flag ? 1 : 0;
    result = m_pMainWndInterface->SetMixerParam(&selected);
    if (result != 0)
        ZLOG(6, "Error while setting user sample rate.");
    return result;
}
