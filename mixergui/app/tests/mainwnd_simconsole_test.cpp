// The main window against the simulated console in this process: the view-display events travel
// the real engine link and command queue to the console, the console's answer comes back from its
// notification thread through the blocking connection, and only then is the page shown.
#include "simconsoletestsupport.h"
#include "zcconsolesettle.h"
#include "zcenginelink.h"
#include "zcgeneraltabpage.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcnotificationroad.h"
#include "zctopbar_kq.h"
#include "zctopbarbtnpanel.h"
#include "zcwndonconsole.h"

#include <QAbstractButton>
#include <QTest>

namespace {

class MainWndSimConsole : public ZCSimConsoleTest
{
protected:
    // The console started and the main window opened on it, asking for the CHANNEL tab.
    ZCMixerAppMainWnd* OpenOnChannelTab()
    {
        if (StartEngine() != 0)
            return nullptr;
        ZSWndOnConsole how;
        how.m_Tab = 2;
        return OpenMainWindowOnConsole(*m_pRx, m_Builder, m_pLink, how);
    }
    // The view-display event of a view as the console received it, or none yet.
    bool FindShownEvent(uint16_t view, ZSSurfaceEvent& out)
    {
        for (const ZSSimCall& call : m_pApi->Calls())
        {
            if (call.m_Road != ZSSimCall::eSurfaceEvent)
                continue;
            const ZSSimSurfaceEventFields f = ZSSimSurfaceEventFields::FromBytes(call.m_Bytes);
            if (f.m_View == view && f.m_Path[0] == 1 && f.m_Path[2] == view && f.m_Value == 1.0)
            {
                out.m_ControlID.m_ViewID.m_View = f.m_View;
                out.m_ControlID.m_ViewID.m_SubView = f.m_SubView;
                std::copy(f.m_Path, f.m_Path + 5, out.m_ControlID.m_Path);
                out.m_Value = f.m_Value;
                return true;
            }
        }
        return false;
    }
    bool SentCommand(int type)
    {
        for (const ZSSimCall& call : m_pApi->Calls())
            if (call.m_Road == ZSSimCall::eCommand && call.m_Id == type)
                return true;
        return false;
    }
    // The console received the view's display event; its surface-event entry answers it from the
    // notification thread by itself.
    void WaitForConsoleToReceive(uint16_t view)
    {
        ZSSurfaceEvent event;
        ASSERT_TRUE(QTest::qWaitFor([&] { return FindShownEvent(view, event); }, 5000)) << view;
    }

    ZCMixerGUIBuilder_KQ4 m_Builder;
    std::unique_ptr<ZCRxEngineLink> m_pLink;
};

TEST_F(MainWndSimConsole, TabsChangeOnlyWithTheConsolesAnswer)
{
    ZCMixerAppMainWnd* wnd = OpenOnChannelTab();
    ASSERT_NE(wnd, nullptr);
    auto* channel = dynamic_cast<ZCGeneralTabPage*>(wnd->FindTabPage(2));
    EXPECT_FALSE(channel->isVisible());
    WaitForConsoleToReceive(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return channel->isVisible(); }, 5000));
    EXPECT_TRUE(SentCommand(4027));

    auto* topBar = dynamic_cast<ZCTopBar_KQ*>(wnd->Services().GetTopBar());
    auto* show = dynamic_cast<ZCGeneralTabPage*>(wnd->FindTabPage(3));
    QTest::mouseClick(topBar->GetTabButtonPanel()->Button(3), Qt::LeftButton);
    EXPECT_FALSE(show->isVisible());
    WaitForConsoleToReceive(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return show->isVisible(); }, 5000));
    EXPECT_FALSE(channel->isVisible());
    EXPECT_EQ(topBar->GetCheckedTabId(), 3);

    // Nothing the window gave the console may still be on its way to a question for the GUI
    // thread, which the Flush below holds.
    EXPECT_TRUE(SettleConsoleAndGUI(*m_pApi));
    ZCRx_App::SetNotificationClient(nullptr);
    EXPECT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
    StopEngine();
    delete wnd;
}

// A tab the user clicks travels the command queue to the console, whose answer asks the window to
// finish the change: settling waits for that whole round, so that afterwards the page is shown and
// nothing is left that would wait for the GUI thread while a test holds it.
TEST_F(MainWndSimConsole, SettlingWaitsForTheViewChangeTheWindowGaveTheConsole)
{
    ZCMixerAppMainWnd* wnd = OpenOnChannelTab();
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(SettleConsoleAndGUI(*m_pApi));
    auto* topBar = dynamic_cast<ZCTopBar_KQ*>(wnd->Services().GetTopBar());
    ASSERT_NE(topBar, nullptr);
    for (int tab : {3, 2, 3, 2})
    {
        auto* page = dynamic_cast<ZCGeneralTabPage*>(wnd->FindTabPage(tab));
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(topBar->GetTabButtonPanel()->Button(tab), Qt::LeftButton);
        ASSERT_TRUE(SettleConsoleAndGUI(*m_pApi)) << tab;
        EXPECT_TRUE(page->isVisible()) << tab;
        EXPECT_EQ(topBar->GetCheckedTabId(), tab);
        EXPECT_TRUE(SimConsoleIsIdle(*m_pApi)) << tab;
    }

    ZCRx_App::SetNotificationClient(nullptr);
    EXPECT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
    StopEngine();
    delete wnd;
}

}  // namespace
