// The product's top bar in the main window against the simulated console in this process: the
// status line shows the console's load and the recalled scene, the channel display its current
// channel with its name and colour, and a rename and a tempo change reach the console.
#include "simconsoletestsupport.h"
#include "zcenginelink.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcnotificationroad.h"
#include "zccontinouscontrol.h"
#include "zccustomlabel.h"
#include "zcinlinetextedit.h"
#include "zctopbar_common.h"
#include "zctopbar_kq.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"

#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <memory>

namespace
{

const char* const kConsole =
    "fixture: 1\n"
    "scenes:\n"
    "  recalled: 0\n"
    "  list:\n"
    "    - {name: Intro}\n"
    "    - {name: Encore}\n";

class TopBarSimConsole : public ZCSimConsoleTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pApi->UseFixtureText(kConsole);
        ASSERT_EQ(StartEngine(), 0);
        m_pWnd = m_Builder.CreateMainWindow(ZSStartupOptions());
        m_pLink = std::make_unique<ZCRxEngineLink>(*m_pRx);
        m_pWnd->SetEngineLink(m_pLink.get());
        ZCRx_App::SetNotificationClient(&m_pWnd->GetNotificationRoad());
        m_pWnd->SetEngineReady(true);
        m_pTopBar = dynamic_cast<ZCTopBar_KQ*>(m_pWnd->GetTopBar());
        ASSERT_NE(m_pTopBar, nullptr);
        // The load is sampled every 1.5 s in the program; here as soon as the loop comes round.
        m_pTopBar->GetStatusPart()->GetMeterTimer()->setInterval(1);
        m_pWnd->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWnd));
        m_pWnd->CompleteInitialization("KQ4", 2, &m_Builder);
    }
    void TearDown() override
    {
        ZCRx_App::SetNotificationClient(nullptr);
        // A delivery under way may wait for this thread: the loop keeps turning while it ends.
        if (m_pApi)
        {
            EXPECT_TRUE(QTest::qWaitFor([&] { return m_pApi->Flush(std::chrono::milliseconds(10)); }, 5000));
        }
        StopEngine();
        delete m_pWnd;
        ZCSimConsoleTest::TearDown();
    }
    const Ui::MainWndTopBar_KQ& Form() const { return m_pTopBar->Form(); }

    ZCMixerGUIBuilder_KQ4 m_Builder;
    std::unique_ptr<ZCRxEngineLink> m_pLink;
    ZCMixerAppMainWnd* m_pWnd = nullptr;
    ZCTopBar_KQ* m_pTopBar = nullptr;
};

}  // namespace

TEST_F(TopBarSimConsole, TheStatusLineShowsTheConsolesLoadAndRecalledScene)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form().CPUUsage->value() > 0; }, 5000));
    EXPECT_GE(Form().CPUUsage->value(), 20);
    EXPECT_LE(Form().CPUUsage->value(), 35);
    EXPECT_EQ(Form().PeakCPUUsage->value(), Form().CPUUsage->value() + 10);
    EXPECT_FALSE(Form().PeakCPUUsage->isHidden());
    EXPECT_TRUE(Form().DSPText->isHidden());
    EXPECT_TRUE(Form().CPUUsage->styleSheet().contains(QLatin1String("dsp_meter_green_KQ.png")));
    // The sampling goes on, one read after the other.
    EXPECT_TRUE(m_pTopBar->GetStatusPart()->GetMeterTimer()->isActive() ||
                QTest::qWaitFor([&] { return m_pTopBar->GetStatusPart()->GetMeterTimer()->isActive(); }, 1000));

    // The console has recalled its first scene, unchanged.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Form().SceneLabel->text() == QLatin1String("   1:Intro"); }, 5000))
        << Form().SceneLabel->text().toStdString();
}

TEST_F(TopBarSimConsole, TheChannelDisplayShowsTheCurrentChannelAndARenameReachesTheConsole)
{
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pTopBar->GetCurrentChannelName() == QLatin1String("Ch 1"); }, 5000));
    EXPECT_EQ(Form().ChnDisplayTextCtrl->GetFullText(), QStringLiteral("Ch 1"));
    // The first input's colour is the palette's first entry.
    EXPECT_TRUE(Form().ChannelFrame->styleSheet().contains(QLatin1String("rgb(208, 48, 48)")))
        << Form().ChannelFrame->styleSheet().toStdString();

    ZCInLineTextEdit* field = Form().ChnDisplayTextCtrl;
    field->setReadOnly(false);
    field->setText(QStringLiteral("Kick"));
    field->setModified(true);
    emit field->returnPressed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pTopBar->GetCurrentChannelName() == QLatin1String("Kick"); }, 5000));
    tqMixerNS::ZSMixerControl name;
    name.SetTrackID(tqMixerNS::ZSTrackID(0, 0));
    name.m_ControlRef.m_Section = 8;
    ASSERT_EQ(m_pRx->GetMixerControl(&name), 0);
    EXPECT_STREQ(name.m_Text, "Kick");
}

TEST_F(TopBarSimConsole, ATempoChangeReachesTheConsoleAndARefusedOneIsNotKept)
{
    emit Form().TempoValue->SelectionChanged(98.0);
    tqMixerNS::ZSMixerParamDouble tempo(tqMixerNS::eMixerParamType_MixerSettingTempo);
    ASSERT_EQ(m_pRx->GetMixerParam(&tempo), 0);
    EXPECT_EQ(tempo.m_DoubleValue, 98.0);

    // Beyond what the console takes: the field goes back to the console's tempo.
    Form().TempoValue->setText(QStringLiteral("1200"));
    emit Form().TempoValue->SelectionChanged(1200.0);
    ASSERT_EQ(m_pRx->GetMixerParam(&tempo), 0);
    EXPECT_EQ(tempo.m_DoubleValue, 98.0);
    EXPECT_EQ(Form().TempoValue->text(), QStringLiteral("98"));
}
