// The previous and next channel over the engine link: the channel view's step event moves the
// current channel through the configuration's strips in the track table's order (inputs, groups,
// auxes, the mains, matrices, the cue, DCAs), stops at both ends, counts from outside the list when
// the current channel is not one of its strips, and tells the program the new channel with its
// preset name. The console starts with 32 inputs. Also where a press lands on the channel strip
// and how it draws a name.

#include <cmath>
#include <fstream>
#include <limits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "simconsoletestsupport.h"
#include "simfallbackfonts.h"
#include "zcsimchannelview.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

using namespace tqMixerNS;

namespace {

constexpr uint16_t kChannelView = 2;

// The top bar's channel notices (control words 0, 1, 0) and the preset-name notices, as the
// program would see them.
class ZCChannelClient : public ZCNullAppClient
{
public:
    struct ZSChannelInfo
    {
        uint16_t m_View = 0;
        std::string m_Name;
    };
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (n->m_Family == ZSNotificationWrapper::eFamilySurfaceControlInfo)
        {
            const auto* info = static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload);
            const uint16_t* path = info->m_ControlID.m_Path;
            if (path[0] == 0 && path[1] == 1 && path[2] == 0)
                m_Infos.push_back({info->m_ControlID.m_ViewID.m_View,
                                   std::string(info->m_Text, strnlen(info->m_Text, sizeof info->m_Text))});
        }
        else
        {
            const auto* head = static_cast<const ZSMixerBasicStruct*>(n->m_pPayload);
            if (head->m_Kind == eMixerStructKind_Param &&
                static_cast<const ZSMixerParam*>(head)->m_Type == eMixerParamType_PresetsCurrentChannelName)
                ++m_PresetNames;
        }
        return 0;
    }
    std::vector<ZSChannelInfo> Infos()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Infos;
    }
    int PresetNames()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_PresetNames;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Infos.clear();
        m_PresetNames = 0;
    }

private:
    std::mutex m_Mutex;
    std::vector<ZSChannelInfo> m_Infos;
    int m_PresetNames = 0;
};

class SimChannelStep : public ZCSimConsoleRunningTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleRunningTest::SetUp();
        if (HasFatalFailure())
            return;
        ZCRx_App::SetNotificationClient(&m_Channels);
        // The CHANNEL page is the shown view: the console tells the channel on it.
        ZSSurfaceEvent shown = Event(1, 0, 0, 1.0);
        shown.m_ControlID.m_Path[2] = kChannelView;
        Send(shown);
    }

    static ZSSurfaceEvent Event(uint16_t word0, uint16_t word1, uint16_t kind, double value)
    {
        ZSSurfaceEvent event;
        event.m_ControlID.m_ViewID.m_View = kChannelView;
        event.m_ControlID.m_Path[0] = word0;
        event.m_ControlID.m_Path[1] = word1;
        event.m_ValueType = kind;
        event.m_Value = value;
        return event;
    }
    // Sent the program's way; the surface driver hands it on from its own thread, so the console
    // has taken it once the driver's queue is idle.
    void Send(ZSSurfaceEvent& event)
    {
        m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&event);
        ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(std::chrono::seconds(10)));
    }
    void Step(double step)
    {
        ZSSurfaceEvent event = Event(0, 1, 8, step);
        Send(event);
    }

    // Every notice of what came before is delivered and forgotten.
    void Settle()
    {
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
        m_Channels.Clear();
    }

    // Outlives the engine, which may still be delivering when a test body ends.
    ZCChannelClient m_Channels;
};

struct ZSStepCase
{
    const char* m_What;
    ZSTrackID m_From;
    double m_Step;
    ZSTrackID m_To;
    const char* m_Told;  // the name the program is told; null when nothing changes
    // The configuration made smaller (16 inputs) once m_From is current, and then made whole again.
    bool m_Smaller = false;
};

std::string Describe(const ZSTrackID& t)
{
    return "(" + std::to_string(t.m_TrackType) + ", " + std::to_string(t.m_Index) + ")";
}

}  // namespace

TEST_F(SimChannelStep, AStepMovesTheCurrentChannelThroughTheStripsAndStopsAtTheEnds)
{
    const double kHuge = 1e300;
    const ZSStepCase cases[] = {
        {"next input", {0, 0}, 1.0, {0, 1}, "Ch 2"},
        {"previous input", {0, 5}, -1.0, {0, 4}, "Ch 5"},
        {"previous on the first strip stays", {0, 0}, -1.0, {0, 0}, nullptr},
        {"next on the last strip (the last DCA) stays", {12, 7}, 1.0, {12, 7}, nullptr},
        {"next on the last input is the first group", {0, 31}, 1.0, {1, 0}, "Grp 1"},
        {"previous on the first group is the last input", {1, 0}, -1.0, {0, 31}, "Ch 32"},
        {"next on the last aux is the main LR", {2, 15}, 1.0, {3, 0}, "L-R"},
        {"next on the mono main is the first matrix", {5, 0}, 1.0, {6, 0}, "Mtx 1"},
        {"next on the last matrix is the cue", {6, 7}, 1.0, {7, 0}, "Cue"},
        {"next on the cue is the first DCA", {7, 0}, 1.0, {12, 0}, "DCA 1"},
        {"a step of three crosses into the groups", {0, 30}, 3.0, {1, 1}, "Grp 2"},
        {"a large step forward stops at the last strip", {0, 3}, 1000.0, {12, 7}, "DCA 8"},
        {"a huge step back stops at the first strip", {2, 3}, -kHuge, {0, 0}, "Ch 1"},
        {"a fraction of a step moves nothing", {0, 4}, 0.9, {0, 4}, nullptr},
        {"a step of zero moves nothing", {0, 4}, 0.0, {0, 4}, nullptr},
        {"a step that is no number moves nothing", {0, 4}, std::numeric_limits<double>::quiet_NaN(), {0, 4}, nullptr},
        // The talkback has a strip but no place in the track table; an input past the 16 of a
        // configuration made smaller is no strip at all. Either counts as no channel selected.
        {"next with the talkback current is the first strip", {8, 0}, 1.0, {0, 0}, "Ch 1"},
        {"previous with the talkback current is the last strip", {8, 0}, -1.0, {12, 7}, "DCA 8"},
        {"next from an input the configuration lacks is the first strip", {0, 20}, 1.0, {0, 0}, "Ch 1", true},
        {"two back from outside the list is the last strip but one", {0, 20}, -2.0, {12, 6}, "DCA 7", true},
    };
    for (const ZSStepCase& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        ASSERT_EQ(SelectChannel(c.m_From), 0);
        ASSERT_EQ(CurrentChannel(), c.m_From) << Describe(CurrentChannel());
        if (c.m_Smaller)
        {
            ASSERT_EQ(m_pRx->LoadConfigByType(0), 0);
        }
        Settle();

        Step(c.m_Step);
        EXPECT_EQ(CurrentChannel(), c.m_To) << Describe(CurrentChannel());
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
        const std::vector<ZCChannelClient::ZSChannelInfo> infos = m_Channels.Infos();
        if (c.m_Told == nullptr)
        {
            EXPECT_TRUE(infos.empty()) << "told " << infos.front().m_Name << " though nothing changed";
            EXPECT_EQ(m_Channels.PresetNames(), 0);
            continue;
        }
        ASSERT_EQ(infos.size(), 1u);
        EXPECT_EQ(infos[0].m_Name, c.m_Told);
        EXPECT_EQ(infos[0].m_View, kChannelView) << "told on the shown view";
        EXPECT_EQ(m_Channels.PresetNames(), 1) << "the new channel's preset name follows";
        if (c.m_Smaller)
        {
            ASSERT_EQ(m_pRx->LoadConfigByType(1), 0);
        }
    }
}

TEST_F(SimChannelStep, TheNewChannelIsToldByTheNameItWasGiven)
{
    ZSSurfaceEvent_String rename;
    rename.m_ControlID.m_ViewID.m_View = kChannelView;
    rename.m_ControlID.m_Path[0] = 0;
    rename.m_ControlID.m_Path[1] = 1;
    rename.m_ControlID.m_Path[2] = 0;
    ASSERT_EQ(SelectChannel(ZSTrackID(0, 1)), 0);
    rename.SetText("Snare");
    Send(rename);
    ASSERT_EQ(SelectChannel(ZSTrackID(0, 0)), 0);
    Settle();

    Step(1.0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
    const std::vector<ZCChannelClient::ZSChannelInfo> infos = m_Channels.Infos();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].m_Name, "Snare");
}

// A template or session load that renames the current channel tells the shown view's top bar the
// new name, as a change of channel does: the top bar does not wait for a change of tab.
TEST_F(SimChannelStep, ALoadTellsTheCurrentChannelByTheNameTheLoadGaveIt)
{
    const std::string path = m_Home + "/Band.qrv";
    {
        std::ofstream file(path);
        file << "qrv: 2\nproduct: KQ4\nnote: \"\"\nconfig: {inputs: 32}\n"
                "controls: [[0, 0, 8, -1, -1, -1, 0, \"Lead Vox\"], [0, 0, 18, -1, -1, -1, 10, \"\"]]\n";
    }
    ASSERT_EQ(SelectChannel(ZSTrackID(0, 0)), 0);
    Settle();

    tqMixerNS::ZSMixerLoadSessionCommand load(2004, true);
    load.SetPath(path.c_str());
    load.m_TemplateMark = 1;
    ASSERT_EQ(m_pRx->SendMixerCommand(&load), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
    const std::vector<ZCChannelClient::ZSChannelInfo> infos = m_Channels.Infos();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].m_Name, "Lead Vox");
    EXPECT_EQ(infos[0].m_View, kChannelView) << "told on the shown view";
}

TEST_F(SimChannelStep, OnlyTheStepKindOfTheChannelWordsSteps)
{
    ASSERT_EQ(SelectChannel(ZSTrackID(0, 4)), 0);
    Settle();
    // Another value kind on the same words, and the step kind on other words, are not steps.
    ZSSurfaceEvent otherKind = Event(0, 1, 5, 1.0);
    ZSSurfaceEvent otherWords = Event(0, 2, 8, 1.0);
    Send(otherKind);
    Send(otherWords);
    EXPECT_EQ(CurrentChannel(), ZSTrackID(0, 4));
    Step(1.0);
    EXPECT_EQ(CurrentChannel(), ZSTrackID(0, 5));
}

// Where the pointer lands on the channel strip of the CHANNEL page's frame (1280 x 693): three
// panels 400 wide from x 24, 16 apart, hold the gain (track centred at x 224), the fader (x 640) and
// the meter (x 1056); each track runs from y 605 (0) up 465 pixels to y 140 (1). Up to 44 pixels
// beside a track and 14 beyond its ends still count; a drag keeps its control anywhere.
TEST(SimChannelView, APressLandsOnTheGainOrTheFaderWithTheValueOfItsPlace)
{
    constexpr int kWidth = 1280;
    constexpr int kHeight = 693;
    using View = ZCSimChannelView;
    const struct
    {
        int x, y;
        View::ZEControl control;
        double value;
    } cases[] = {
        {224, 605, View::eGain, 0.0},  {224, 140, View::eGain, 1.0},    {224, 372, View::eGain, 0.501},
        {180, 126, View::eGain, 1.0},  {268, 619, View::eGain, 0.0},    {640, 605, View::eFader, 0.0},
        {640, 140, View::eFader, 1.0}, {640, 256, View::eFader, 0.751}, {596, 126, View::eFader, 1.0},
        {684, 619, View::eFader, 0.0}, {179, 300, View::eNone, 0.0},    {269, 300, View::eNone, 0.0},
        {595, 300, View::eNone, 0.0},  {1056, 300, View::eNone, 0.0},   {640, 125, View::eNone, 0.0},
        {640, 620, View::eNone, 0.0},  {20, 300, View::eNone, 0.0},
    };
    for (const auto& c : cases)
    {
        double value = -1.0;
        EXPECT_EQ(View::HitTest(kWidth, kHeight, c.x, c.y, value), c.control) << c.x << "," << c.y;
        if (c.control != View::eNone)
            EXPECT_DOUBLE_EQ(value, c.value) << c.x << "," << c.y;
        else
            EXPECT_EQ(value, -1.0) << "a miss leaves the value alone";
    }
    EXPECT_EQ(View::ValueOf(View::eFader, kWidth, kHeight, 500, -40), 1.0);
    EXPECT_EQ(View::ValueOf(View::eGain, kWidth, kHeight, -50, 800), 0.0);
    EXPECT_EQ(View::ValueOf(View::eNone, kWidth, kHeight, 224, 372), 0.0);
    // The point a control shows a value at is where a press gives it that value, in any frame.
    for (const auto& size : {std::make_pair(kWidth, kHeight), std::make_pair(1600, 900), std::make_pair(800, 500)})
        for (const View::ZEControl control : {View::eGain, View::eFader})
            for (const double v : {0.0, 0.25, 0.6, 1.0})
            {
                const View::ZSPoint at = View::PointOf(control, size.first, size.second, v);
                double value = -1.0;
                EXPECT_EQ(View::HitTest(size.first, size.second, at.m_X, at.m_Y, value), control);
                EXPECT_NEAR(value, v, 0.003) << size.first << "x" << size.second;
            }
}

// A channel's name in a script or with a symbol the look's typeface lacks is drawn in a font that
// has the character, as the program's own widgets draw it, not as the typeface's empty box: what
// is drawn differs from what a character no font has (the last plane's private use) draws. Each
// character counts where some font here has it; the emoji needs a colour font, drawn from its
// bitmaps.
TEST(SimChannelView, ANameIsDrawnInAFontThatHasEachOfItsCharacters)
{
    constexpr int kPixels = 22, kWidth = 64, kHeight = 40;
    const std::vector<uint32_t> box = ZCSimChannelView::NamePixels("\xF4\x8F\xBF\xBD", kPixels, kWidth, kHeight);
    const std::vector<uint32_t> blank = ZCSimChannelView::NamePixels("", kPixels, kWidth, kHeight);
    if (box == blank)
        GTEST_SKIP() << "no Liberation Sans here: the strip draws no text";
    int drawn = 0;
    for (const ZSSimFallbackCase& c : kSimFallbackCases)
    {
        if (!SomeFontHas(c.c))
            continue;
        const std::vector<uint32_t> pixels = ZCSimChannelView::NamePixels(c.text, kPixels, kWidth, kHeight);
        EXPECT_NE(pixels, box) << c.what << " is drawn as the missing-glyph box";
        EXPECT_NE(pixels, blank) << c.what << " is not drawn";
        ++drawn;
    }
    if (drawn == 0)
        GTEST_SKIP() << "no font here has any of the characters";
}
