// The product's main window over the simulated console running in this process, as the tests that
// drive the whole window against it open it: built by the product's builder, linked to the
// console's engine link, made the console's notification client, shown, and its start-up completed
// on a tab. The test keeps the builder and the link alive with the window.
#pragma once

#include <QTest>

#include <functional>
#include <memory>

#include "zcenginelink.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcnotificationroad.h"
#include "zcrx_app.h"
#include "zsstartupoptions.h"

struct ZSWndOnConsole
{
    int m_Tab = 0;
    bool m_bComplete = true;
    // Runs once the window is linked, before it is shown.
    std::function<void(ZCMixerAppMainWnd&)> m_BeforeShow;
};

// The window, or null when it was never exposed (the window is deleted then).
inline ZCMixerAppMainWnd* OpenMainWindowOnConsole(ZCRx_App& rx, ZCMixerGUIBuilder_KQ4& builder,
                                                  std::unique_ptr<ZCRxEngineLink>& link,
                                                  const ZSWndOnConsole& how = ZSWndOnConsole())
{
    ZCMixerAppMainWnd* wnd = builder.CreateMainWindow(ZSStartupOptions());
    link = std::make_unique<ZCRxEngineLink>(rx);
    wnd->SetEngineLink(link.get());
    ZCRx_App::SetNotificationClient(&wnd->GetNotificationRoad());
    wnd->SetEngineReady(true);
    if (how.m_BeforeShow)
        how.m_BeforeShow(*wnd);
    wnd->show();
    if (!QTest::qWaitForWindowExposed(wnd))
    {
        ZCRx_App::SetNotificationClient(nullptr);
        delete wnd;
        return nullptr;
    }
    if (how.m_bComplete)
        wnd->CompleteInitialization("KQ4", how.m_Tab, &builder);
    return wnd;
}
