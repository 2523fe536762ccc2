// Mixer actions of tqMixerAppUtils that user keys run.
#include "commonutils_mixeractions.h"

#include "zcmainwndinterface.h"

#include "zemixercommandtype.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zlog.h"
#include "zsmixercommand.h"
#include "zsmixerparamconfig.h"
#include "zssurfaceids.h"

#include <cstddef>

namespace tqMixerAppUtils {

// The main mix has a fixed track id, but the id of an aux bus has to be looked up in the mixer's
// configuration, so that is read before the command can be built.
int CopyMainMixToAux(ZCMainWndInterface* mainWnd, int auxIndex)
{
    if (!mainWnd)
        return -7;
    tqMixerNS::ZSMixerParamMixerConfig config;
    const int read = mainWnd->GetMixerParam(&config);
    // Without the configuration there is no destination, so nothing is sent and the caller gets
    // the read's own code.
    if (read != 0)
    {
        ZLOG(6, "CopyMainMixToAux: reading the mixer configuration failed " << read);
        return read;
    }
    tqMixerNS::ZSMixerCopyMixCommand command;
    command.m_Arg1Tag = 0;
    command.m_Source = tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_MainLR, 0);
    command.m_Destination = config.GetTrackID(tqMixerNS::eTrackType_Aux, static_cast<uint32_t>(auxIndex));
    return mainWnd->SendMixerCommand(&command);
}

}  // namespace tqMixerAppUtils
