// A main window of this product, built by its GUI builder and completed against the simulated
// console in the test's process, with the engine's notifications on their real road. A test may
// choose the console's fixture and whether the program's last run ended uncleanly, and act before
// the window is made. Shares the process-wide folders and engine link with the console's fixture.
#pragma once

#include <QApplication>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>

#include "simconsoletestsupport.h"
#include "zcconsolesettle.h"
#include "zctopbar_kq.h"
#include "zcwndonconsole.h"

class ZCMainWndSimTest : public ZCSimConsoleTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        if (const char* name = FixtureName())
            m_pApi->UseFixture(name);
        if (const char* fixture = FixtureText())
            m_pApi->UseFixtureText(fixture);
        ASSERT_EQ(StartEngine(UncleanStart()), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        BeforeTheWindow();
        if (HasFatalFailure())
            return;
        m_pWnd = OpenMainWindowOnConsole(*m_pRx, m_Builder, m_pLink);
        ASSERT_NE(m_pWnd, nullptr);
        m_pTopBar = dynamic_cast<ZCTopBar_KQ*>(m_pWnd->Services().GetTopBar());
        ASSERT_NE(m_pTopBar, nullptr);
        Settle();
    }
    void TearDown() override
    {
        ZCRx_App::SetNotificationClient(nullptr);
        if (m_pRx)
            Settle();
        delete m_pWnd;
        ZCSimConsoleTest::TearDown();
    }
    // The console's fixture, a shipped one by name or a text (null: the default one), and whether
    // the last run ended uncleanly.
    virtual const char* FixtureName() const { return nullptr; }
    virtual const char* FixtureText() const { return nullptr; }
    virtual bool UncleanStart() const { return false; }
    virtual void BeforeTheWindow() {}
    // Until the console has delivered everything and the window has handled it, and handling it
    // gave the console nothing more to deliver.
    void Settle() { ASSERT_TRUE(SettleConsoleAndGUI(*m_pApi)); }

    ZCMixerGUIBuilder_KQ4 m_Builder;
    ZCMixerAppMainWnd* m_pWnd = nullptr;
    ZCTopBar_KQ* m_pTopBar = nullptr;
    std::unique_ptr<ZCRxEngineLink> m_pLink;
};
