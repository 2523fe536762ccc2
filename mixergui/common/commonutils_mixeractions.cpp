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

namespace {

#pragma pack(push, 1)
// The 1,101-byte form of the command: an 8-byte source track and the aux track after the text.
struct ZSCopyMixCommand : tqMixerNS::ZSMixerCommand
{
    static constexpr int32_t kSize = 1101;
    tqMixerNS::ZSTrackID m_Source;
    tqMixerNS::ZSTrackID m_Destination;

    ZSCopyMixCommand() : tqMixerNS::ZSMixerCommand(tqMixerNS::eMixerCommandType_CopyMainMixToAux, kSize) {}
};
#pragma pack(pop)
ZS_ASSERT_SIZE(ZSCopyMixCommand, 1101);
ZS_ASSERT_OFFSET(ZSCopyMixCommand, m_Source, 1085)
ZS_ASSERT_OFFSET(ZSCopyMixCommand, m_Destination, 1093)

}  // namespace

int CopyMainMixToAux(ZCMainWndInterface* mainWnd, int auxIndex)
{
    if (!mainWnd)
        return -7;
    tqMixerNS::ZSMixerParamMixerConfig config;
    const int read = mainWnd->GetMixerParam(&config);
    if (read != 0)
    {
        ZLOG(6, "CopyMainMixToAux: reading the mixer configuration failed " << read);
        return read;
    }
    ZSCopyMixCommand command;
    command.m_Arg1Tag = 0;
    command.m_Source = tqMixerNS::ZSTrackID(tqMixerNS::eTrackType_MainLR, 0);
    command.m_Destination = config.GetTrackID(tqMixerNS::eTrackType_Aux, static_cast<uint32_t>(auxIndex));
    return mainWnd->SendMixerCommand(&command);
}

}  // namespace tqMixerAppUtils
