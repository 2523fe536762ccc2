// The overview module as the program gets it: loaded from the Modules folder through the
// surface-driver helpers, set up with a listener, fed the console's informations on a thread of
// their own, and shown in a frame. Its strips follow what it was told; its buttons ask the console
// through the listener, and not while the console is locked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "overviewprotocol.h"
#include "simsurfacedriver.h"
#include "zcimagecontrast.h"
#include "zcoverviewinterfaces.h"
#include "zsmenu.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

namespace PVM = tqTarnoV12_3_0_112::PluginViewManager;

namespace {

// The same path serves the fixture's load that must succeed and the first test's load that must be
// refused, so a refusal there cannot come from the path.
const char* const kModule = "Modules\\Overview.bundle";
// The upper limit for each wait on a condition. QTest::qWaitFor runs the event loop and returns as
// soon as its condition holds, so a passing test does not spend these five seconds.
constexpr int kWaitMs = 5000;

// Answers for the console's side: surface events are recorded and accepted with 0, mixer
// parameters answer -1 and an outputs takeover is refused. m_Sent has no lock, so events must
// arrive on the thread that reads it, here the one running the test and its event loop.
class RecordingListener : public ZCOverviewListenerInterface
{
public:
    // The parts of an event the tests compare, copied out during the call so that the event
    // pointer need not be kept. SendSurfaceEvent fills it by position, so the order of these
    // fields must match the order of the values there.
    struct ZSSent
    {
        uint16_t m_SubView, m_Operation, m_Type, m_Index;
        double m_Value;
    };
    int SendSurfaceEvent(const ZSSurfaceEvent* event) override
    {
        const ZSSurfaceControlID& id = event->m_ControlID;
        // This has to be an EXPECT: gtest's ASSERT macros return without a value and do not
        // compile in a function that returns int.
        EXPECT_EQ(id.m_ViewID.m_View, OverviewProtocol::kView);
        m_Sent.push_back({id.m_ViewID.m_SubView, id.m_Path[0], id.m_Path[1], id.m_Path[2], event->m_Value});
        return 0;
    }
    int GetMixerParam(tqMixerNS::ZSMixerParam*) override { return -1; }
    int SetMixerParam(tqMixerNS::ZSMixerParam*) override { return -1; }
    bool ConfirmOutputsTakeover(const std::vector<std::string>&) override { return false; }

    // What was sent besides the polls for meters and pictures.
    std::vector<ZSSent> Requests() const
    {
        // Meter polls come from a timer, so how many are in m_Sent depends on how long a test has
        // run. Leaving them and the picture requests out makes the exact counts in the button test
        // possible.
        std::vector<ZSSent> asked;
        for (const ZSSent& s : m_Sent)
            if (s.m_Operation != OverviewProtocol::eAskMeters && s.m_Operation != OverviewProtocol::eAskStrips)
                asked.push_back(s);
        return asked;
    }
    int Count(uint16_t operation) const
    {
        int n = 0;
        for (const ZSSent& s : m_Sent)
            n += s.m_Operation == operation;
        return n;
    }
    std::vector<ZSSent> m_Sent;
};

// Builds one strip information for track type 0. For example Strip(2, 1, 0x30b050, "Kick") gives
// the path 2, 0, 1 with kind 2, the colour as the value and place 1. A 24-bit colour fits a double
// exactly, so nothing is lost on the way.
ZSSurfaceControlInfo Strip(uint16_t kind, uint16_t index, double value = 0.0, const char* text = "")
{
    ZSSurfaceControlInfo info;
    info.m_ControlID.m_ViewID.m_View = OverviewProtocol::kView;
    info.m_ControlID.m_Path[0] = OverviewProtocol::kStripWord;
    info.m_ControlID.m_Path[1] = 0;
    info.m_ControlID.m_Path[2] = index;
    info.m_InfoType = kind;
    info.m_Value = value;
    info.m_ShortValue = index;  // inputs sit at their own index
    // strncpy pads a shorter text with zeros up to the given length and copies at most one
    // character less than the field holds. The last byte therefore keeps the value it had when
    // info was constructed.
    std::strncpy(info.m_Text, text, sizeof info.m_Text - 1);
    return info;
}

// The number of strips the console has. The tests put it ahead of the strips in the same list,
// because a strip whose place is at or beyond the count is dropped: with a count of 2, places 0
// and 1 remain.
ZSSurfaceControlInfo Count(int count)
{
    ZSSurfaceControlInfo info;
    info.m_ControlID.m_ViewID.m_View = OverviewProtocol::kView;
    info.m_ControlID.m_Path[0] = OverviewProtocol::kCountWord;
    info.m_InfoType = OverviewProtocol::eInfoCount;
    info.m_Value = count;
    return info;
}

// Gives each test its own load of the module, set up as view 1, and an exposed frame to show it
// in. gtest calls TearDown before the fixture's members are destroyed, so the listener and the
// frame still exist while the module is unloaded.
class OverviewModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZTTarnoPluginSetupEntry entry = nullptr;
        void* instance = nullptr;
        ASSERT_EQ(PluginHelper_LoadTarnoPlugin(kModule, "OverviewSetupInterfaces", &m_Handle, &instance, &entry,
                                               OverviewProtocol::kFourCharCode),
                  0);
        ASSERT_NE(entry, nullptr);
        void* controller = nullptr;
        // The listener travels as void* and the module casts it straight back to
        // ZCOverviewListenerInterface*, so it must be converted to exactly that type first; the
        // address of the derived object need not be the same. The controller comes back under the
        // same rule. The 1 is the view number that later appears as the sub view, in
        // "OverviewView_1" and in the call log.
        ASSERT_EQ(entry(instance, static_cast<ZCOverviewListenerInterface*>(&m_Listener), &controller, 1), 0);
        m_pController = static_cast<ZCOverviewControllerInterface*>(controller);
        ASSERT_NE(m_pController, nullptr);
        m_Frame.resize(1280, 693);
        m_Frame.show();
        // The visibility checks, grabs and mouse clicks in the tests need a frame that is really
        // on screen, so the set-up ends only once the window system has exposed it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_Frame));
    }
    void TearDown() override
    {
        // gtest runs TearDown even when an ASSERT in SetUp failed, so the handle can still be null
        // here if the load did not succeed.
        if (m_Handle)
            PluginHelper_UnloadTarnoPlugin(m_Handle);
    }
    // The informations arrive on a thread of their own, as the console's do.
    void Tell(const std::vector<ZSSurfaceControlInfo>& infos)
    {
        // The calling thread, which is the GUI thread, blocks in join until every information is
        // delivered. A handler that waited for the GUI thread would therefore deadlock. Whatever
        // the handlers change in widgets can show only after Tell returns and events run again,
        // which is why the tests follow it with qWaitFor.
        std::thread notifier([&] {
            for (const ZSSurfaceControlInfo& info : infos)
            {
                // Each kind has an entry point of its own on the controller, and 2 to 5 are the
                // values of eInfoStrip, eInfoMute, eInfoMeter and eInfoCount. The call log checked
                // later names these entry points, so the pairing here matters.
                switch (info.m_InfoType)
                {
                case 2:
                    m_pController->HandleControlInfoKind2(&info);
                    break;
                case 3:
                    m_pController->HandleControlInfoKind3(&info);
                    break;
                case 4:
                    m_pController->HandleControlInfoKind4(&info);
                    break;
                case 5:
                    m_pController->HandleControlInfoKind5(&info);
                    break;
                default:
                    m_pController->HandleControlInfo(&info, true);
                    break;
                }
            }
        });
        notifier.join();
    }
    void ShowStrips()
    {
        // The console speaks before the view is shown, so the module has to keep what it is told
        // and draw it later. The result is three strips, with strip 1 muted and strip 0 at level
        // 0.5; other tests build on exactly this state.
        Tell({Count(3), Strip(2, 0, 0xd03030, "Vox"), Strip(2, 1, 0x30b050, "Kick"), Strip(2, 2, 0x3060d0, "Bass"),
              Strip(3, 1, 1.0), Strip(4, 0, 0.5)});
        ASSERT_EQ(PluginHelper_ShowTarnoPlugin(m_Handle, static_cast<uint64_t>(m_Frame.winId())), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Find<QLabel>("Name_2") && Find<QLabel>("Name_2")->text() == "Bass"; },
                                    kWaitMs));
    }
    template <typename T>
    T* Find(const char* name)
    {
        // findChild searches the whole tree below the frame by object name and type and answers
        // null when nothing matches. Tests use the null as proof that a strip does not exist, and
        // waits check for it before reading a widget.
        return m_Frame.findChild<T*>(QString::fromLatin1(name));
    }

    RecordingListener m_Listener;
    ZTTarnoPluginHandle m_Handle = nullptr;
    // Belongs to the module's instance, which deletes it in PluginModule_Destroy. The fixture does
    // not delete it, and it must not be used once the module is unloaded.
    ZCOverviewControllerInterface* m_pController = nullptr;
    QWidget m_Frame;
};

TEST_F(OverviewModuleTest, AModuleAskedForAnotherProductsCodeIsNotLoaded)
{
    ZTTarnoPluginHandle handle = nullptr;
    ZTTarnoPluginSetupEntry entry = nullptr;
    void* instance = nullptr;
    // Path and entry name are the ones SetUp has just loaded with success, so the code is the sole
    // difference: its low half is 0x5150 where the module answers 0x4B51. The refusal must also
    // leave the outputs null.
    EXPECT_EQ(PluginHelper_LoadTarnoPlugin(kModule, "OverviewSetupInterfaces", &handle, &instance, &entry, 0x4F565150),
              -1);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(entry, nullptr);
}

TEST_F(OverviewModuleTest, StripsShowWhatTheConsoleToldOnAnotherThread)
{
    ShowStrips();
    // Showing asked the console for the whole picture, from the module's own view.
    ASSERT_GE(m_Listener.Count(OverviewProtocol::eAskStrips), 1);
    EXPECT_EQ(m_Listener.m_Sent.front().m_SubView, 1);
    EXPECT_EQ(Find<QLabel>("Name_0")->text(), "Vox");
    EXPECT_EQ(Find<QLabel>("Name_1")->text(), "Kick");
    EXPECT_TRUE(Find<QLabel>("Name_0")->styleSheet().contains("#d03030"));
    EXPECT_TRUE(Find<QLabel>("Name_2")->styleSheet().contains("#3060d0"));
    // Strip 1 has the colour 0x30b050, so this red can come only from its mute state. Strip 0 is
    // the opposite case: its own colour is that red, yet its unmuted button must not carry it.
    EXPECT_TRUE(Find<QPushButton>("Mute_1")->styleSheet().contains("#d03030")) << "muted";
    EXPECT_FALSE(Find<QPushButton>("Mute_0")->styleSheet().contains("#d03030"));
    EXPECT_EQ(Find<QWidget>("OverviewStrip_3"), nullptr);
    // The informations were taken on their own thread; nothing of them ran on the GUI thread.
    auto calls = reinterpret_cast<void (*)(uint16_t, std::vector<std::string>*)>(
        SimSurfaceDriver_PluginSymbol(m_Handle, "OverviewModule_Calls"));
    // The symbol is looked up by name and cast by hand, so the compiler cannot compare the two
    // sides. The pointer type above must stay equal to the signature of OverviewModule_Calls.
    ASSERT_NE(calls, nullptr);
    std::vector<std::string> made;
    calls(1, &made);
    for (const char* kind :
         {"HandleControlInfoKind2", "HandleControlInfoKind3", "HandleControlInfoKind4", "HandleControlInfoKind5"})
    {
        // Both halves are needed: the first shows that the call arrived at all, the second that no
        // call of that kind was made on the GUI thread.
        EXPECT_NE(std::find(made.begin(), made.end(), std::string(kind) + "@other"), made.end()) << kind;
        EXPECT_EQ(std::find(made.begin(), made.end(), std::string(kind) + "@gui"), made.end()) << kind;
    }

    // The count going down drops strips; a strip beyond it is not made.
    Tell({Count(2), Strip(2, 5, 0x101010, "Ghost")});
    // The new count of 2 leaves places 0 and 1, so strip 2 has to disappear. The ghost strip at
    // place 5 was delivered in the same Tell, before this wait began, so its absence can be
    // checked next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Find<QWidget>("OverviewStrip_2") == nullptr; }, kWaitMs));
    EXPECT_EQ(Find<QWidget>("OverviewStrip_5"), nullptr);
    EXPECT_NE(Find<QWidget>("OverviewStrip_1"), nullptr);
}

TEST_F(OverviewModuleTest, ButtonsAskTheConsoleForMutesAndMenusButNotWhileLocked)
{
    ShowStrips();
    // QTest::mouseClick delivers the press and release before it returns, and the module sends its
    // request within the click. That is why the four requests can be read below without a wait.
    QTest::mouseClick(Find<QPushButton>("Out_2"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("In_0"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>("Mute_1"), Qt::LeftButton);  // muted: unmute
    QTest::mouseClick(Find<QPushButton>("Mute_0"), Qt::LeftButton);
    const auto asked = m_Listener.Requests();
    // An ASSERT, since the loop below runs over asked and indexes expected with the same number; a
    // fifth request would read past the end of the table.
    ASSERT_EQ(asked.size(), 4u);
    // For the menus the value selects the side, 1.0 for outputs and 0.0 for inputs. For a mute it
    // is the state wanted, not the present one: strip 1 was muted and sends 0.0, strip 0 was not
    // and sends 1.0.
    struct ZSExpected
    {
        uint16_t m_Operation, m_Index;
        double m_Value;
    } const expected[] = {{OverviewProtocol::eAskIOMenu, 2, 1.0},
                          {OverviewProtocol::eAskIOMenu, 0, 0.0},
                          {OverviewProtocol::eSetMute, 1, 0.0},
                          {OverviewProtocol::eSetMute, 0, 1.0}};
    for (std::size_t i = 0; i < asked.size(); ++i)
    {
        EXPECT_EQ(asked[i].m_Operation, expected[i].m_Operation) << i;
        EXPECT_EQ(asked[i].m_Type, 0) << i;
        EXPECT_EQ(asked[i].m_Index, expected[i].m_Index) << i;
        EXPECT_EQ(asked[i].m_Value, expected[i].m_Value) << i;
        EXPECT_EQ(asked[i].m_SubView, 1) << i;
    }

    // The lock reaches the buttons through the event loop, so the test waits for the disabled
    // state before it clicks. The request count must then stay at 4, and unlocking must enable the
    // button again.
    m_pController->SetConsoleLocked(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Find<QPushButton>("Out_2")->isEnabled(); }, kWaitMs));
    EXPECT_FALSE(Find<QPushButton>("Mute_0")->isEnabled());
    QTest::mouseClick(Find<QPushButton>("Out_2"), Qt::LeftButton);
    EXPECT_EQ(m_Listener.Requests().size(), 4u);
    m_pController->SetConsoleLocked(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Find<QPushButton>("Out_2")->isEnabled(); }, kWaitMs));
}

TEST_F(OverviewModuleTest, NamesReadOnTheirBandsAndTheButtonsWearTheProgramsFaces)
{
    // Mid greens, teals and blues among the console's colours, and light and dark ones.
    const uint32_t colours[] = {0x30b050, 0x14a0a6, 0x3060d0, 0x4a90d9, 0xd03030, 0xe8e8e8, 0x282828};
    std::vector<ZSSurfaceControlInfo> told{Count(static_cast<int>(std::size(colours)))};
    for (uint16_t i = 0; i < std::size(colours); ++i)
        told.push_back(Strip(2, i, colours[i], "Ch 10"));
    Tell(told);
    ASSERT_EQ(PluginHelper_ShowTarnoPlugin(m_Handle, static_cast<uint64_t>(m_Frame.winId())), 0);
    // Seven colours give "Name_6" as the last label. Its style sheet being filled is taken as the
    // sign that the strips are built.
    const std::string last = "Name_" + std::to_string(std::size(colours) - 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Find<QLabel>(last.c_str()) && !Find<QLabel>(last.c_str())->styleSheet().isEmpty(); }, kWaitMs));
    for (std::size_t i = 0; i < std::size(colours); ++i)
    {
        QLabel* name = Find<QLabel>(("Name_" + std::to_string(i)).c_str());
        ASSERT_NE(name, nullptr);
        const QImage shown = name->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Row 2 at half width lies near the label's top edge, where the band shows rather than the
        // letters. The ASSERT then confirms this sample against the told colour before the text's
        // contrast is measured on it.
        const QRgb band = shown.pixel(shown.width() / 2, 2);
        ASSERT_LT(tqMixerTest::ContrastRatio(QColor(band), QColor(0xff000000u | colours[i])), 1.05)
            << "the band is the strip's colour " << i;
        EXPECT_GE(tqMixerTest::InkContrast(shown, shown.rect(), QColor(band)), 4.5)
            << "colour #" << std::hex << colours[i];
    }
    // The routing buttons are dark faces with light captions, not stock light buttons.
    for (const char* button : {"In_0", "Out_0", "RouteAllRacks"})
    {
        // The sample sits 4 pixels from the left edge, at half height, to hit the button's face
        // beside the caption. qGray runs from 0 to 255, so below 80 is a dark face.
        const QImage face = Find<QPushButton>(button)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_LT(qGray(face.pixel(4, face.height() / 2)), 80) << button;
    }
}

// A long name takes no more room than a short one: every column of strips stays as wide as the
// others, and the name is cut with an ellipsis that fits its band, the whole name in its tooltip.
TEST_F(OverviewModuleTest, ALongNameKeepsTheColumnsEqualAndIsCutWithAnEllipsis)
{
    const QString longName = QStringLiteral("Guitar jumpy gypsy rhyth");  // the longest a name can be
    ASSERT_EQ(longName.size(), 24);
    // Sixteen strips across a frame 1280 pixels wide leave at most 80 pixels for each, which makes
    // the long name compete for room.
    constexpr int kStrips = 16;
    std::vector<ZSSurfaceControlInfo> told{Count(kStrips)};
    told.push_back(Strip(2, 0, 0xd03030, longName.toUtf8().constData()));
    for (uint16_t i = 1; i < kStrips; ++i)
        told.push_back(Strip(2, i, 0x30b050, "Ch 2"));
    Tell(told);
    ASSERT_EQ(PluginHelper_ShowTarnoPlugin(m_Handle, static_cast<uint64_t>(m_Frame.winId())), 0);
    const std::string last = "Name_" + std::to_string(kStrips - 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Find<QLabel>(last.c_str()) && Find<QLabel>(last.c_str())->isVisible(); },
                                kWaitMs));
    // Runs layout and paint events that are still queued, so that the widths and the shortened
    // text read below are the final ones.
    QCoreApplication::processEvents();

    const int first = Find<QWidget>("OverviewStrip_0")->width();
    // One pixel of difference is allowed because a width that does not divide evenly leaves single
    // pixels to hand out among the columns.
    for (int i = 1; i < kStrips; ++i)
        EXPECT_LE(std::abs(Find<QWidget>(("OverviewStrip_" + std::to_string(i)).c_str())->width() - first), 1)
            << "strip " << i << " beside the long name's strip of " << first << " px";

    QLabel* name = Find<QLabel>("Name_0");
    const QString shown = name->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // The ellipsis is a single character, so taking one off the end leaves the part kept from the
    // name, which must be its unchanged beginning.
    EXPECT_TRUE(longName.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_LE(name->fontMetrics().horizontalAdvance(shown), name->contentsRect().width());
    EXPECT_EQ(name->toolTip(), longName);
    // A short name shows whole, without a tooltip.
    EXPECT_EQ(Find<QLabel>("Name_1")->text(), "Ch 2");
    EXPECT_TRUE(Find<QLabel>("Name_1")->toolTip().isEmpty());
}

// A view the console never tells its strips (only the first view is told) says why it is empty;
// once told, the strips stand where the note was; a console without channels says so. ROUTE ALL
// RACKS shows only while the view has racks to route.
TEST_F(OverviewModuleTest, AViewWithoutStripsSaysWhy)
{
    // Shown before any information arrives, which is a different state from having been told a
    // count of 0: the two give different notes.
    ASSERT_EQ(PluginHelper_ShowTarnoPlugin(m_Handle, static_cast<uint64_t>(m_Frame.winId())), 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Find<QLabel>("OverviewEmptyNote") && Find<QLabel>("OverviewEmptyNote")->isVisible(); }, kWaitMs));
    EXPECT_EQ(Find<QLabel>("OverviewEmptyNote")->text().toStdString(),
              "No channels on this view: the console shows its channels on MIXER1.");
    EXPECT_FALSE(Find<QPushButton>("RouteAllRacks")->isVisible());
    Tell({Count(1), Strip(2, 0, 0xd03030, "Vox")});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Find<QLabel>("Name_0") && Find<QLabel>("Name_0")->isVisible(); }, kWaitMs));
    // The note is read here and again below without a null check, so the module has to hide it and
    // keep the widget, not delete it, when strips take its place.
    EXPECT_FALSE(Find<QLabel>("OverviewEmptyNote")->isVisible());
    EXPECT_TRUE(Find<QPushButton>("RouteAllRacks")->isVisible());
    Tell({Count(0)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return Find<QLabel>("OverviewEmptyNote")->isVisible(); }, kWaitMs));
    EXPECT_EQ(Find<QLabel>("OverviewEmptyNote")->text().toStdString(), "The console has no channels.");
    EXPECT_FALSE(Find<QPushButton>("RouteAllRacks")->isVisible());
}

TEST_F(OverviewModuleTest, AMeterIsSegmentedAndItsPeakLineHoldsAboveAFallingLevel)
{
    ShowStrips();
    QWidget* meter = Find<QWidget>("Meter_0");
    ASSERT_NE(meter, nullptr);
    // Reads a line one pixel wide down the middle of the meter as grey values, with index 0 at the
    // top.
    auto column = [&] {
        const QImage image = meter->grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::vector<int> grey;
        for (int y = 0; y < image.height(); ++y)
            grey.push_back(qGray(image.pixel(image.width() / 2, y)));
        return grey;
    };
    Tell({Strip(4, 0, 0.8)});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<int> g = column();
            return *std::max_element(g.begin(), g.end()) > 100;
        },
        kWaitMs));
    // Lit segments with dark gaps between them: many rises from a gap to a segment.
    const std::vector<int> lit = column();
    // A rise is a pixel brighter than the one above it by more than 25. The greys 20, 60, 60, 20,
    // 70 would count two: 60 after 20 and 70 after 20. A solid bar would give hardly more than
    // one, so ten rises need separate segments.
    int rises = 0;
    for (std::size_t y = 1; y < lit.size(); ++y)
        rises += lit[y] > lit[y - 1] + 25;
    EXPECT_GE(rises, 10);

    // The level falls to near nothing: the peak line stays up where the level was.
    Tell({Strip(4, 0, 0.05)});
    std::vector<int> low;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The picture is kept inside the condition, so the one examined below is the same one
            // that was found to differ from the lit meter.
            low = column();
            return low != lit;
        },
        kWaitMs));
    const int height = static_cast<int>(low.size());
    int brightInUpperHalf = 0;
    // A level of 0.05 lights just the bottom of the meter, so a bright pixel in the upper half has
    // to be the peak line. Held at 0.8 in a meter 100 pixels high, it would stand near row 20.
    for (int y = 0; y < height / 2; ++y)
        brightInUpperHalf += low[static_cast<std::size_t>(y)] > 180;
    EXPECT_GE(brightInUpperHalf, 1) << "a peak line near 80 %";
}

TEST_F(OverviewModuleTest, MetersArePolledOnlyWhileShown)
{
    ShowStrips();
    // Two requests show that the poll repeats; one could come from showing the view alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_Listener.Count(OverviewProtocol::eAskMeters) >= 2; }, kWaitMs));
    ASSERT_EQ(PluginHelper_HideTarnoPlugin(m_Handle), 0);
    EXPECT_FALSE(Find<QWidget>("OverviewView_1")->isVisible());
    const int polls = m_Listener.Count(OverviewProtocol::eAskMeters);
    // qWait keeps the event loop running, so a timer left active would fire and be counted. A
    // plain sleep would hide it.
    QTest::qWait(400);  // longer than two poll periods: no poll may come
    EXPECT_EQ(m_Listener.Count(OverviewProtocol::eAskMeters), polls);
}

TEST_F(OverviewModuleTest, APopupMenuAnswersTheChosenItemsUserDataOrNone)
{
    using ZTChooser = std::function<int32_t(PVM::ZSMenu*)>;
    auto setChooser = reinterpret_cast<void (*)(const ZTChooser*)>(
        SimSurfaceDriver_PluginSymbol(m_Handle, "OverviewModule_SetMenuChooser"));
    ASSERT_NE(setChooser, nullptr);
    PVM::ZSMenu* menu = nullptr;
    ASSERT_EQ(PVM::CreatePopupMenu(PVM::ZCMenuCreationOptions(14), menu), 0);
    PVM::ZCMenuItemInfo item;
    item.m_Text = "Analog Line Out 3";
    // The user data is a number carried in a pointer. 70003 is above 65535, so a cut to 16 bits on
    // the way would come out as 4467 and fail the check.
    item.SetUserData(reinterpret_cast<void*>(intptr_t{70003}));
    ASSERT_EQ(PVM::AddMenuItem(menu, item), 0);
    // The chooser picks by text, as a user reads the menu.
    const ZTChooser chooser = [](PVM::ZSMenu* shown) {
        PVM::ZCMenuItemInfo read;
        PVM::GetMenuItemByIndex(shown, 0, read, true);
        return std::string(read.m_Text.c_str()) == "Analog Line Out 3"
                   ? static_cast<int32_t>(reinterpret_cast<intptr_t>(read.GetUserData()))
                   : -1;
    };
    setChooser(&chooser);
    EXPECT_EQ(m_pController->ShowPopupMenu(menu).m_ActionId, 70003);
    EXPECT_EQ(m_pController->ShowPopupMenu(nullptr).m_ActionId, -1);
    // The chooser is set for the controller class, not for one controller. Passing null puts an
    // empty one back, so that later popups are shown on screen again.
    setChooser(nullptr);
    PVM::DisposeMenu(menu);
}

// The popup as the user meets it: the top level at once, each sub-menu with its entries (texts,
// disabled and checked states) once it opens, the same entries when it opens again, and the
// entry chosen with the keyboard answered by its user data.
TEST_F(OverviewModuleTest, APopupMenuShowsEachSubMenusEntriesWhenItOpens)
{
    PVM::ZSMenu* menu = nullptr;
    ASSERT_EQ(PVM::CreatePopupMenu(PVM::ZCMenuCreationOptions(14), menu), 0);
    PVM::ZSMenu* device = nullptr;
    ASSERT_EQ(PVM::CreatePopupMenu(PVM::ZCMenuCreationOptions(14), device), 0);
    struct ZSEntry
    {
        const char* m_Text;
        int32_t m_Flags;
        intptr_t m_UserData;
    };
    const std::vector<ZSEntry> entries = {{"Ch 1", PVM::ZCMenuItemInfo::eFlagDisabled, 101},
                                          {"Ch 2", PVM::ZCMenuItemInfo::eFlagChecked, 102},
                                          {"Ch 3", 0, 103}};
    // The three entries differ in state and user data, so the text built from the open menu tells
    // a lost flag from a swapped entry.
    for (const ZSEntry& entry : entries)
    {
        PVM::ZCMenuItemInfo item;
        item.m_Text = entry.m_Text;
        item.m_Flags = entry.m_Flags;
        item.SetUserData(reinterpret_cast<void*>(entry.m_UserData));
        ASSERT_EQ(PVM::AddMenuItem(device, item), 0);
    }
    PVM::ZCMenuItemInfo none;
    none.m_Text = "None";
    none.SetUserData(reinterpret_cast<void*>(intptr_t{100}));
    ASSERT_EQ(PVM::AddMenuItem(menu, none), 0);
    PVM::ZCMenuItemInfo sub;
    sub.m_Text = "Dev0";
    ASSERT_EQ(PVM::AddSubMenu(menu, sub, device), 0);

    std::vector<std::string> seen;  // what each step found, checked once the popup has closed
    // ShowPopupMenu returns only after the popup has closed, so the steps must be queued before it
    // is called. The timer fires inside the popup's own event loop, while the locals captured by
    // reference are still alive.
    QTimer::singleShot(0, [&] {
        auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!top || top->actions().size() != 2 || !top->actions()[1]->menu())
        {
            seen.push_back("no popup of two entries");
            // The popup has to be closed on this path too, or ShowPopupMenu would go on waiting
            // and the test would hang.
            if (top)
                top->close();
            return;
        }
        QMenu* devMenu = top->actions()[1]->menu();
        // The sub-menu is expected to have 0 entries at this point: it is filled when it opens,
        // not when the popup is built.
        seen.push_back(top->actions()[0]->text().toStdString() + "|" + top->actions()[1]->text().toStdString() +
                       " before opening: " + std::to_string(devMenu->actions().size()));
        // The first round opens the sub-menu with Right and closes it with Left; the second opens
        // it again and leaves it open. Entries added twice, or lost on closing, would make the
        // second text differ from the first.
        for (int round = 0; round < 2; ++round)
        {
            top->setActiveAction(top->actions()[1]);
            QTest::keyClick(top, Qt::Key_Right);
            std::string shown = devMenu->isVisible() ? "open:" : "closed:";
            for (QAction* a : devMenu->actions())
                shown += " " + a->text().toStdString() + (a->isEnabled() ? "" : " disabled") +
                         (a->isChecked() ? " checked" : "") + " " + std::to_string(a->data().toInt());
            seen.push_back(shown);
            if (round == 0)
                QTest::keyClick(devMenu, Qt::Key_Left);
        }
        // The size is checked before the third entry is picked. Return then goes to whichever menu
        // is visible, so that the popup also ends when the sub-menu failed to open.
        if (devMenu->actions().size() == 3)
            devMenu->setActiveAction(devMenu->actions()[2]);
        QTest::keyClick(devMenu->isVisible() ? devMenu : top, Qt::Key_Return);
    });
    const ZSOverviewMenuResult chosen = m_pController->ShowPopupMenu(menu);
    const std::string opened = "open: Ch 1 disabled 101 Ch 2 checked 102 Ch 3 103";
    const std::vector<std::string> expected = {"None|Dev0 before opening: 0", opened, opened};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(chosen.m_ActionId, 103);
    PVM::DisposeMenu(menu);
}

// The popup is dark like the program's menus, its texts readable, and the chosen entry of a level
// carries a check mark even where it opens a further level (a chosen width, a chosen device).
TEST_F(OverviewModuleTest, APopupMenuIsDarkAndMarksTheChosenEntries)
{
    PVM::ZSMenu* menu = nullptr;
    ASSERT_EQ(PVM::CreatePopupMenu(PVM::ZCMenuCreationOptions(14), menu), 0);
    PVM::ZSMenu* levels[2] = {nullptr, nullptr};
    for (const int32_t flags : {int32_t{PVM::ZCMenuItemInfo::eFlagChecked}, int32_t{0}})
    {
        // A reference to the array's element, so that CreatePopupMenu stores the new menu there.
        // The checked pass runs first and fills levels[0] as "Mono", the other fills levels[1] as
        // "Stereo"; action 0 is therefore the chosen entry below.
        PVM::ZSMenu*& level = levels[flags == 0 ? 1 : 0];
        ASSERT_EQ(PVM::CreatePopupMenu(PVM::ZCMenuCreationOptions(14), level), 0);
        PVM::ZCMenuItemInfo entry;
        entry.m_Text = "Stage A";
        entry.SetUserData(reinterpret_cast<void*>(intptr_t{7}));
        ASSERT_EQ(PVM::AddMenuItem(level, entry), 0);
        PVM::ZCMenuItemInfo sub;
        sub.m_Text = flags == 0 ? "Stereo" : "Mono";
        sub.m_Flags = flags;
        ASSERT_EQ(PVM::AddSubMenu(menu, sub, level), 0);
    }
    // Set once the popup is found with both entries. Without it the test could pass although none
    // of the checks inside the timer had run.
    bool looked = false;
    QTimer::singleShot(0, [&] {
        auto* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!top || top->actions().size() != 2)
        {
            if (top)
                top->close();
            return;
        }
        looked = true;
        const QImage shown = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The most frequent colour of the popup is taken as its background, and the contrasts
        // below are measured against it.
        const QColor face = tqMixerTest::DominantColour(shown, shown.rect());
        EXPECT_LT(tqMixerTest::RelativeLuminance(face), 0.05) << "a dark menu, not a light one";
        const QRect chosen = top->actionGeometry(top->actions()[0]);
        const QRect other = top->actionGeometry(top->actions()[1]);
        EXPECT_TRUE(top->actions()[0]->isChecked());
        EXPECT_FALSE(top->actions()[1]->isChecked());
        // The words of both entries read; a mark stands left of the chosen one's only.
        const int words = top->fontMetrics().horizontalAdvance(QStringLiteral("Stereo"));
        // The words are looked for from x = 24 on, in the width of "Stereo", the longer of the
        // two. The mark is looked for in columns 2 to 21, so neither area reaches into the other.
        EXPECT_GE(tqMixerTest::InkContrast(shown, QRect(24, chosen.top(), words, chosen.height()), face), 4.5);
        EXPECT_GE(tqMixerTest::InkContrast(shown, QRect(24, other.top(), words, other.height()), face), 4.5);
        EXPECT_GE(tqMixerTest::InkContrast(shown, QRect(2, chosen.top(), 20, chosen.height()), face), 3.0)
            << "a check mark beside the chosen entry";
        EXPECT_LT(tqMixerTest::InkContrast(shown, QRect(2, other.top(), 20, other.height()), face), 1.5)
            << "nothing beside the other";
        top->close();
    });
    // The popup was closed without a choice, so the answer is -1 even though one entry is checked.
    EXPECT_EQ(m_pController->ShowPopupMenu(menu).m_ActionId, -1);
    EXPECT_TRUE(looked) << "the popup did not show";
    PVM::DisposeMenu(menu);
}

}  // namespace
