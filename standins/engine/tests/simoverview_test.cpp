// The console's side of the overview module: what it tells of its strips, meters and mutes, the
// routing menu it asks the module's page to build, the defaults a fresh strip's menus read, and
// the overview's visibility report leaving the session clean.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "overviewprotocol.h"
#include "simconsoletestsupport.h"
#include "simpresetstestapi.h"
#include "zemixerparamtype.h"
#include "zlogcapture.h"
#include "zsmixercontrol.h"
#include "zsmixerparam.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

using namespace tqMixerNS;

namespace {

constexpr std::chrono::seconds kFlush(10);

// Keeps the control informations the console hands over, the menu request's own fields included.
class InfoClient : public ZCNullAppClient
{
public:
    struct ZSInfo
    {
        ZSSurfaceControlInfoMenu m_Info;  // the base part for any other information
        bool m_bMenu = false;
    };
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        if (n->m_Family != ZSNotificationWrapper::eFamilySurfaceControlInfo)
            return 0;
        const auto* info = static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload);
        ZSInfo kept;
        kept.m_bMenu = info->m_Size == sizeof(ZSSurfaceControlInfoMenu);
        if (kept.m_bMenu)
            kept.m_Info = *static_cast<const ZSSurfaceControlInfoMenu*>(info);
        else
            static_cast<ZSSurfaceControlInfo&>(kept.m_Info) = *info;
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Infos.push_back(kept);
        return 0;
    }
    std::vector<ZSInfo> Take()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        std::vector<ZSInfo> taken;
        taken.swap(m_Infos);
        return taken;
    }

private:
    std::mutex m_Lock;
    std::vector<ZSInfo> m_Infos;
};

class SimOverview : public ZCSimConsoleRunningTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleRunningTest::SetUp();
        if (HasFatalFailure())
            return;
        ZCRx_App::SetNotificationClient(&m_Infos);
        ASSERT_TRUE(m_pApi->Flush(kFlush));
        m_Infos.Take();
    }
    std::vector<InfoClient::ZSInfo> Ask(uint16_t operation, int32_t type = 0, int32_t index = 0, double value = 0.0,
                                        uint16_t page = 0)
    {
        ZSSurfaceEvent event;
        event.m_ControlID.m_ViewID.m_View = OverviewProtocol::kView;
        event.m_ControlID.m_ViewID.m_SubView = page;
        event.m_ControlID.m_Path[0] = operation;
        event.m_ControlID.m_Path[1] = static_cast<uint16_t>(type);
        event.m_ControlID.m_Path[2] = static_cast<uint16_t>(index);
        event.m_Value = value;
        m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&event);
        // The event travels the command queue to the console; its answers come from the
        // notification thread.
        EXPECT_TRUE(SimSurfaceDriver_WaitQueueIdle(kFlush));
        EXPECT_TRUE(m_pApi->Flush(kFlush));
        return m_Infos.Take();
    }
    static std::vector<const ZSSurfaceControlInfo*> OfKind(const std::vector<InfoClient::ZSInfo>& infos, uint16_t kind)
    {
        std::vector<const ZSSurfaceControlInfo*> found;
        for (const InfoClient::ZSInfo& i : infos)
            if (i.m_Info.m_InfoType == kind && i.m_Info.m_ControlID.m_ViewID.m_View == OverviewProtocol::kView)
                found.push_back(&i.m_Info);
        return found;
    }
    int SessionDirty()
    {
        ZSMixerParam dirty(eMixerParamType_SessionDirty);
        EXPECT_EQ(m_pRx->GetMixerParam(&dirty), 0);
        return dirty.m_Value;
    }

    InfoClient m_Infos;
};

TEST_F(SimOverview, TheWholePictureNamesEveryInputWithItsColourMuteAndMeter)
{
    // A colour picked for the third input, written as the colour picker writes it: the palette
    // index as the value, no text. The overview shows that palette entry.
    tqMixerNS::ZSMixerControl colour;
    colour.SetTrackID(ZSTrackID(0, 2));
    colour.m_ControlRef.m_Section = 18;
    colour.m_Value = 10;  // purple
    ASSERT_EQ(m_pRx->SetMixerControl(&colour), 0);
    ASSERT_TRUE(m_pApi->Flush(kFlush));
    m_Infos.Take();

    const auto infos = Ask(OverviewProtocol::eAskStrips);
    const auto count = OfKind(infos, OverviewProtocol::eInfoCount);
    ASSERT_EQ(count.size(), 1u);
    const auto strips = OfKind(infos, OverviewProtocol::eInfoStrip);
    ASSERT_EQ(strips.size(), static_cast<std::size_t>(count[0]->m_Value));
    ASSERT_GE(strips.size(), 16u);
    for (std::size_t place = 0; place < strips.size(); ++place)
    {
        const ZSSurfaceControlInfo& s = *strips[place];
        EXPECT_EQ(s.m_ShortValue, place);
        EXPECT_EQ(s.m_ControlID.m_Path[0], OverviewProtocol::kStripWord);
        EXPECT_EQ(s.m_ControlID.m_Path[1], 0);
        EXPECT_EQ(s.m_ControlID.m_Path[2], place);
        EXPECT_EQ(std::string(s.m_Text), "Ch " + std::to_string(place + 1));
    }
    EXPECT_EQ(strips[0]->m_Value, double(0xd03030));  // the first palette colour
    EXPECT_EQ(strips[2]->m_Value, double(0xa840c0));
    EXPECT_EQ(OfKind(infos, OverviewProtocol::eInfoMute).size(), strips.size());
    const auto meters = OfKind(infos, OverviewProtocol::eInfoMeter);
    ASSERT_EQ(meters.size(), strips.size());
    for (const ZSSurfaceControlInfo* m : meters)
    {
        EXPECT_GT(m->m_Value, 0.0);
        EXPECT_LE(m->m_Value, 1.0);
    }
    // Meters alone carry no names; the readings move on.
    const auto next = Ask(OverviewProtocol::eAskMeters);
    EXPECT_TRUE(OfKind(next, OverviewProtocol::eInfoStrip).empty());
    ASSERT_EQ(OfKind(next, OverviewProtocol::eInfoMeter).size(), strips.size());
    EXPECT_NE(OfKind(next, OverviewProtocol::eInfoMeter)[0]->m_Value, meters[0]->m_Value);
}

TEST_F(SimOverview, AMuteIsStoredToldAndSilencesTheMeter)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    const auto told = Ask(OverviewProtocol::eSetMute, 0, 2, 1.0);
    const auto mutes = OfKind(told, OverviewProtocol::eInfoMute);
    ASSERT_EQ(mutes.size(), 1u);
    EXPECT_EQ(mutes[0]->m_ControlID.m_Path[2], 2);
    EXPECT_EQ(mutes[0]->m_Value, 1.0);
    EXPECT_EQ(ControlValue({0, 2, 7, -1, -1, 11}), 1.0);

    const auto read = Ask(OverviewProtocol::eAskMeters);  // kept: the meters point into it
    const auto meters = OfKind(read, OverviewProtocol::eInfoMeter);
    ASSERT_GT(meters.size(), 3u);
    EXPECT_EQ(meters[2]->m_Value, 0.0);
    EXPECT_GT(meters[3]->m_Value, 0.0);

    Ask(OverviewProtocol::eSetMute, 0, 2, 0.0);
    EXPECT_EQ(ControlValue({0, 2, 7, -1, -1, 11}), 0.0);
    // A strip the console does not have is left alone.
    EXPECT_TRUE(Ask(OverviewProtocol::eSetMute, 0, 999, 1.0).empty());
    EXPECT_NE(ControlValue({0, 999, 7, -1, -1, 11}), 1.0);

    // Each mute the user set is logged once as it was set; the strip not there is not.
    std::vector<std::string> logged;
    for (const auto& record : log.Records())
        if (record.m_Level == 4 && record.m_Text.find("Mute") != std::string::npos)
            logged.push_back(record.m_Text);
    EXPECT_EQ(logged, (std::vector<std::string>{"Mixer: Mute rack#3 \"Ch 3\" on", "Mixer: Mute rack#3 \"Ch 3\" off"}));
}

// The CHANNEL page's strip meters the channel's output: after the fader while the channels are
// metered post fader, as it is otherwise; a muted channel reads silence on both. The mixer window
// shows the input meters (the signal ahead of the fader, so a channel whose fader is down still
// shows it) or, when the settings choose the output meters, the same reading as the strip. Each
// case reads the mixer window first, then the strip at that same reading.
TEST_F(SimOverview, TheChannelStripMetersTheMixerWindowsSignalOfTheChannel)
{
    ZCSimPresetsTestApi* strip = PresetsTestApi(m_pApi);
    ASSERT_NE(strip, nullptr);
    const ZTControlKey fader{0, 0, 7, 0, -1, 0};  // the current channel's, Ch 1
    auto setting = [&](int index) {
        ZSSurfaceEvent event;
        event.m_ControlID.m_ViewID = ZSSurfaceViewID(5, 2);
        event.m_ControlID.m_Path[0] = 3;
        event.m_ControlID.m_Path[4] = static_cast<uint16_t>(index);
        event.m_Value = 1.0;
        m_pRx->RunASynchronousSendEventFromSurfaceToSurfaceDriver(&event);
        ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kFlush));
        ASSERT_TRUE(m_pApi->Flush(kFlush));
    };
    constexpr int kInputsShown = 2, kOutputsShown = 3, kPreFader = 4, kPostFader = 5;
    const struct
    {
        const char* m_Name;
        int m_Shown;
        int m_MeterPoint;
        double m_Fader;
        bool m_bMuted;
        bool m_bWindowLit;  // the mixer window's meter shows signal
        double m_Share;     // of the mixer window's reading that the strip shows
    } cases[] = {
        {"inputs shown, post fader, fader up", kInputsShown, kPostFader, 1.0, false, true, 1.0},
        {"inputs shown, post fader, fader half way", kInputsShown, kPostFader, 0.5, false, true, 0.5},
        {"inputs shown, post fader, fader down", kInputsShown, kPostFader, 0.0, false, true, 0.0},
        {"inputs shown, pre fader, fader down", kInputsShown, kPreFader, 0.0, false, true, 1.0},
        {"inputs shown, pre fader, fader half way", kInputsShown, kPreFader, 0.5, false, true, 1.0},
        {"inputs shown, muted", kInputsShown, kPostFader, 1.0, true, false, 0.0},
        {"outputs shown, post fader, fader down", kOutputsShown, kPostFader, 0.0, false, false, 1.0},
        {"outputs shown, post fader, fader half way", kOutputsShown, kPostFader, 0.5, false, true, 1.0},
        {"outputs shown, pre fader, fader down", kOutputsShown, kPreFader, 0.0, false, true, 1.0},
        {"outputs shown, muted", kOutputsShown, kPreFader, 1.0, true, false, 1.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        setting(c.m_Shown);
        setting(c.m_MeterPoint);
        ASSERT_EQ(SetControlValue(fader, c.m_Fader), 0);
        Ask(OverviewProtocol::eSetMute, 0, 0, c.m_bMuted ? 1.0 : 0.0);
        double previous = -1.0;
        for (int reading = 0; reading < 2; ++reading)
        {
            const auto read = Ask(OverviewProtocol::eAskMeters);
            const auto meters = OfKind(read, OverviewProtocol::eInfoMeter);
            ASSERT_FALSE(meters.empty());
            const double window = meters[0]->m_Value;
            EXPECT_EQ(window > 0.0, c.m_bWindowLit) << "the mixer window's meter";
            const double shown = strip->ChannelStripMeter();
            EXPECT_NEAR(shown, window * c.m_Share, 1e-9);
            // The strip's meter moves with the signal wherever it lets some through.
            if (shown > 0.0)
            {
                EXPECT_NE(shown, previous);
            }
            previous = shown;
        }
    }
}

TEST_F(SimOverview, AStripsMenuRequestGoesToTheAskingPage)
{
    struct ZSCase
    {
        int32_t m_Type;
        int32_t m_Index;
        double m_Outputs;
        uint16_t m_Page;
        bool m_Answered;
    };
    const ZSCase cases[] = {
        {0, 3, 1.0, 0, true},
        {0, 0, 0.0, 1, true},
        {0, 999, 1.0, 0, false},
        {5, 1, 1.0, 0, false},
    };
    for (const ZSCase& c : cases)
    {
        const auto infos = Ask(OverviewProtocol::eAskIOMenu, c.m_Type, c.m_Index, c.m_Outputs, c.m_Page);
        if (!c.m_Answered)
        {
            EXPECT_TRUE(infos.empty()) << c.m_Type << "/" << c.m_Index;
            continue;
        }
        ASSERT_EQ(infos.size(), 1u);
        ASSERT_TRUE(infos[0].m_bMenu);
        const ZSSurfaceControlInfoMenu& menu = infos[0].m_Info;
        EXPECT_EQ(menu.m_ControlID.m_ViewID.m_View, c.m_Page);
        EXPECT_EQ(menu.m_InfoType, 12);
        EXPECT_EQ(menu.m_MenuA, c.m_Type);
        EXPECT_EQ(menu.m_MenuB, c.m_Index);
        EXPECT_EQ(menu.m_MenuFlag, c.m_Outputs != 0.0 ? 1 : 0);
    }
}

TEST_F(SimOverview, AFreshInputReadsMonoAndTheFirstBankAndOtherTracksStayUnanswered)
{
    struct ZSCase
    {
        int32_t m_Index;
        int32_t m_Section;
        int32_t m_Control;
        int m_Result;
        double m_Value;
    };
    const ZSCase cases[] = {
        {0, 0, 8, 0, 1.0},
        {0, 7, 0, 0, 1.0},
        {0, 7, 20, 0, 0.0},
        {999, 0, 8, -1, 0.0},
    };
    for (const ZSCase& c : cases)
    {
        ZSMixerControlExt width(2);
        width.SetTrackID(ZSTrackID(0, c.m_Index));
        width.m_ControlRef.m_Section = c.m_Section;
        width.m_ControlRef.m_Param = c.m_Control;
        EXPECT_EQ(m_pRx->GetMixerControl(&width), c.m_Result) << c.m_Index << "/" << c.m_Section;
        if (c.m_Result != 0)
            continue;
        EXPECT_EQ(width.m_Value, c.m_Value) << c.m_Section << "/" << c.m_Control;
        if (c.m_Control != 20)
        {
            EXPECT_EQ(width.m_ExtB, 100) << "the mono stem";
        }
    }
}

TEST_F(SimOverview, TheOverviewsVisibilityReportLeavesTheSessionClean)
{
    ZSMixerControl report;
    report.m_ControlType = 13;
    report.SetTrackID(ZSTrackID(9, 4));
    report.m_Value = 1.0;
    ASSERT_EQ(m_pRx->SetMixerControl(&report), 0);
    ASSERT_TRUE(m_pApi->Flush(kFlush));
    EXPECT_EQ(SessionDirty(), 0);
    Ask(OverviewProtocol::eSetMute, 0, 1, 1.0);
    EXPECT_EQ(SessionDirty(), 1);
}

}  // namespace
