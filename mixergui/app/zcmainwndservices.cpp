// The main window's helpers, made together with the interface and the operations they are lent.
#include "zcmainwndservices.h"

#include "commonutils_msgbox.h"
#include "utils/zlog.h"
#include "zcmainwndinventory.h"
#include "zcmainwndmessages.h"
#include "zcmainwndscenes.h"
#include "zcmainwndsessions.h"
#include "zcmainwnduserkeys.h"
#include "zimainwndoperations.h"

ZCMainWndServices::ZCMainWndServices(ZCMainWndInterface& mainWnd, ZIMainWndOperations& window,
                                     ZCMixerAllGetter& getter)
    : m_pScenes(std::make_unique<ZCMainWndScenes>(mainWnd, window)),
      m_pSessions(std::make_unique<ZCMainWndSessions>(window)),
      m_pInventory(std::make_unique<ZCMainWndInventory>(mainWnd, window)),
      m_pUserKeys(std::make_unique<ZCMainWndUserKeys>(mainWnd, window, getter)),
      m_pMessages(std::make_unique<ZCMainWndMessages>(mainWnd, window))
{
    QObject::connect(m_pSessions.get(), &ZCMainWndSessions::conversionTimedOut, m_pSessions.get(),
                     [&window](const QString& path) {
                         ZLOG(6, "session conversion of " << path.toUtf8().constData() << " not reported done in time");
                         tqMixerAppUtils::ShowErrorMessage(window.DialogParent(),
                                                           QString("Converting session %1 failed.").arg(path));
                     });
}

ZCMainWndServices::~ZCMainWndServices() = default;
