// The main window's messages to the user: the top-bar message with its display time and the
// indicators. The engine's error events, its mixer messages and progress are the services' and
// their ZCMainWndMessages'.
#include "zcmixerappmainwnd.h"

#include "commonutils_msgbox.h"
#include "itopbar.h"
#include "utils/zlog.h"
#include "zcmainwndmessages.h"
#include "zcmainwndservices.h"
#include "zcparamroadtable.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"

namespace
{
// Broadcast types that wait to be shown once more, and the one that stays until replaced.
constexpr int kRepeatedTypeA = 5;
constexpr int kRepeatedTypeB = 6;
constexpr int kStayingType = 22;
constexpr int kNothingWaitingSeverity = 3;
constexpr int kVeldranetIndicator = 12;
constexpr int kIndicatorUpdate = 4;  // the kind of a top-bar update that carries an indicator
}  // namespace

ZCMainWndMessages& ZCMixerAppMainWnd::Messages() const { return Services().Messages(); }

void ZCMixerAppMainWnd::OnUpdateDisplayMessage(int messageType, uint32_t severity, QString message)
{
    // The latest message wins the place of the one waiting.
    if (!m_DisplayMessage.isEmpty())
    {
        m_DisplayMessage = message;
        m_DisplayMessageSeverity = static_cast<int>(severity);
        return;
    }
    emit GetEvents().setTopBarMessage(static_cast<int>(severity), message);
    // The engine's echo of the cleared message only clears: a timer here would clear it again,
    // and again, every display time.
    if (message.isEmpty())
        return;
    if (messageType == kRepeatedTypeA || messageType == kRepeatedTypeB)
    {
        m_DisplayMessage = message;
        m_DisplayMessageSeverity = static_cast<int>(severity);
        m_pMessageTimer->start(ZCMainWndMessages::kMessageWaitMs);
    }
    else if (messageType != kStayingType)
    {
        m_pMessageTimer->start(kMessageTimeoutMs);
    }
}

void ZCMixerAppMainWnd::OnMessageDisplayTimeOut()
{
    if (!m_DisplayMessage.isEmpty())
    {
        emit GetEvents().setTopBarMessage(m_DisplayMessageSeverity, m_DisplayMessage);
        m_DisplayMessage.clear();
        m_DisplayMessageSeverity = kNothingWaitingSeverity;
        m_pMessageTimer->start(kMessageTimeoutMs);
        return;
    }
    // The engine's answering notification clears the top bar; a failed write is not reported.
    tqMixerNS::ZSMixerParamMessageEvent empty(tqMixerNS::eMixerParamType_BroadcastMessage);
    Services().SetMixerParam(&empty);
}

void ZCMixerAppMainWnd::OnUpdateIndecationStatus(int nIndecation, int nStatus)
{
    // The audio network's own indicator is lost: the network status follows, not the top bar.
    if (nIndecation == kVeldranetIndicator && nStatus == -1)
    {
        emit GetEvents().veldranetStatus(-1);
        return;
    }
    if (m_pTopBar)
        m_pTopBar->SetIndicatorStatus(static_cast<uint16_t>(nIndecation), nStatus);
    ZSTopBarUpdate update;
    update.m_UpdateType = kIndicatorUpdate;
    update.m_Value = nStatus;
    update.m_Index = nIndecation;
    emit GetEvents().sendDataToTopbar(update);
}
