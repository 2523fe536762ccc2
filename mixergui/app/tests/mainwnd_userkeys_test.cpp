// The user keys end to end, with the product's window and key handler against the simulated
// console in this process: a key assigned from the key menu reaches the console as the 303-byte
// user-key command and comes back from it; a key pressed on the console's own thread and F1 to F8
// on the keyboard run the key's function on the GUI thread, and the console's controls show it;
// the console's informations about the keys (their records, a request for the key menu) are told
// with the window's signals.
#include "simconsoletestsupport.h"
#include "simcontrolwrites.h"
#include "zcenginelink.h"
#include "zcmainwnduserkeys.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcmixerkeyboardhook.h"
#include "zcnotificationroad.h"
#include "zcuserkeyhandler.h"
#include "zlogcapture.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"
#include "zssurfacecommand.h"
#include "zsuserkeydata.h"
#include "zsuserkeysurfacecontrolinfo.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <thread>

namespace {

using ZTRef = ZTControlRef;
constexpr auto kBound = std::chrono::seconds(10);
constexpr int kBoundMs = 10000;
const ZTRef kTalk{8, 0, 14, -1, -1, 0};

class MainWndUserKeysTest : public ZCSimConsoleTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(StartEngine(), 0);
        m_pWnd = m_Builder.CreateMainWindow(ZSStartupOptions());
        m_pLink = std::make_unique<ZCRxEngineLink>(*m_pRx);
        m_pWnd->SetEngineLink(m_pLink.get());
        ASSERT_TRUE(m_pApi->Flush(kBound));
        ZCRx_App::SetNotificationClient(&m_pWnd->GetNotificationRoad());
        m_pWnd->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWnd));
        m_pHandler = m_pWnd->Services().GetUserKeyHandler();
        ASSERT_NE(m_pHandler, nullptr);
        m_GUIThread = std::this_thread::get_id();
        // The U/I SETTINGS page opens the key menu the console asks for; no one picks from it here.
        QObject::connect(&m_MenuCloser, &QTimer::timeout, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        m_MenuCloser.start(10);
    }
    void TearDown() override
    {
        ZCRx_App::SetNotificationClient(nullptr);
        if (m_pApi)
        {
            EXPECT_TRUE(m_pApi->Flush(kBound));
        }
        QCoreApplication::sendPostedEvents();
        StopEngine();
        delete m_pWnd;
        ZCSimConsoleTest::TearDown();
    }

    // Assigns the key as the window's interface does and waits until the console has reported the
    // record back (the handler stores it a second time, from the engine side).
    void Assign(uint16_t key, const ZSUserKeyData& record)
    {
        QSignalSpy selected(m_pHandler, &ZCUserKeyHandler::userKeyItemSelected);
        m_pWnd->Services().AssignUserKey(ZTUserKey(5, key), record, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ReportedBack(selected, key); }, kBoundMs)) << key;
    }
    static bool ReportedBack(const QSignalSpy& selected, uint16_t key)
    {
        for (const QList<QVariant>& args : selected)
            if (args[0].value<ZTUserKey>() == ZTUserKey(5, key) && args[1].toInt() == eUserKeyDataSource_Engine)
                return true;
        return false;
    }
    std::vector<std::pair<double, std::thread::id>> Writes(const ZTRef& ref) { return SimControlWrites(*m_pApi, ref); }
    std::vector<double> Values(const ZTRef& ref) { return SimControlValues(*m_pApi, ref); }
    bool WaitForWrites(const ZTRef& ref, std::size_t count)
    {
        return QTest::qWaitFor([&] { return Writes(ref).size() >= count; }, kBoundMs);
    }
    // Every key the console raised has run: its notification thread is idle and the window's
    // posted events are delivered.
    void Drain()
    {
        ASSERT_TRUE(m_pApi->Flush(kBound));
        QCoreApplication::sendPostedEvents();
    }
    int InputCount()
    {
        tqMixerNS::ZSMixerParamMixerConfig config;
        EXPECT_EQ(m_pWnd->Services().GetMixerParam(&config), 0);
        return static_cast<int>(config.GetNumTracksOfType(0));
    }
    // A key event as the platform delivers it: to the window first.
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, unsigned long timestamp)
    {
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        event.setTimestamp(timestamp);
        QCoreApplication::sendEvent(m_pWnd->windowHandle(), &event);
    }

    ZCMixerGUIBuilder_KQ4 m_Builder;
    ZCMixerAppMainWnd* m_pWnd = nullptr;
    ZCUserKeyHandler* m_pHandler = nullptr;
    QTimer m_MenuCloser;
    std::unique_ptr<ZCRxEngineLink> m_pLink;
    std::thread::id m_GUIThread;
};

TEST_F(MainWndUserKeysTest, AKeyChosenInTheMenuReachesTheConsoleByteExactAndComesBack)
{
    m_pApi->ClearCalls();
    m_pHandler->SetMenuKey(ZTUserKey(5, 2));
    QMenu* menu = m_pWnd->Services().PrepareUserKeyMenu(nullptr, ZTUserKey(5, 2));
    ASSERT_NE(menu, nullptr);
    QObject::connect(menu, &QMenu::triggered, m_pHandler, &ZCUserKeyHandler::OnMenuItemClicked);
    QAction* talk = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == QStringLiteral("TALK"))
            talk = action;
    ASSERT_NE(talk, nullptr);
    QSignalSpy selected(m_pHandler, &ZCUserKeyHandler::userKeyItemSelected);
    talk->trigger();

    std::vector<uint8_t> sent;
    for (const ZSSimCall& call : m_pApi->Calls())
        if (call.m_Road == ZSSimCall::eInterMapCommand && call.m_Id == 37)
            sent = call.m_Bytes;
    ASSERT_EQ(sent.size(), 303u);
    // The command as the key's owner means it: key 2 of set 5, TALK with no parameters, both
    // texts composed as "TALK"; every other byte as a fresh command has it.
    ZSSurfaceUserKeyCommand expected;
    expected.m_Command = 37;
    expected.m_Param1 = 6;
    expected.m_Param2 = 5;
    expected.m_Value = 2.0;
    expected.m_KeyFunction = 24;
    std::memset(expected.m_Names.m_Strings, 0, sizeof expected.m_Names.m_Strings);
    std::strcpy(expected.m_Names[0], "TALK");
    std::strcpy(expected.m_Names[1], "TALK");
    const auto* bytes = reinterpret_cast<const uint8_t*>(&expected);
    EXPECT_EQ(sent, std::vector<uint8_t>(bytes, bytes + 303));
    // The console keeps the record's bytes and reports the changed key back.
    EXPECT_EQ(m_pApi->StoredUserKey(2), std::vector<uint8_t>(sent.begin() + 157, sent.end()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ReportedBack(selected, 2); }, kBoundMs));
    EXPECT_EQ(m_pWnd->Services().GetUserKeyData(ZTUserKey(5, 2)).m_Function, 24);
}

// The key menu's channel lists hold every channel the console offers a key, each under its own
// sub-menu and by the name the console answers: the mains and the cue by their one name, the DCAs
// under the link sub-menu; the plug-in lists leave the DCAs out.
TEST_F(MainWndUserKeysTest, TheKeyMenusListEveryKindOfChannelTheConsoleOffersByItsName)
{
    QMenu* menu = m_pWnd->Services().PrepareUserKeyMenu(nullptr, ZTUserKey(5, 2));
    ASSERT_NE(menu, nullptr);
    auto subMenu = [](const QMenu* parent, const QString& title) -> QMenu* {
        for (QAction* action : parent ? parent->actions() : QList<QAction*>())
            if (action->text() == title)
                return action->menu();
        return nullptr;
    };
    auto texts = [](const QMenu* list) {
        QStringList all;
        for (QAction* action : list ? list->actions() : QList<QAction*>())
            all << action->text();
        return all;
    };
    const std::pair<const char*, QStringList> cases[] = {
        {"Groups", {"Grp 1", "Grp 2", "Grp 3", "Grp 4", "Grp 5", "Grp 6", "Grp 7", "Grp 8"}},
        {"L-R", {"L-R"}},
        {"Center", {"Center"}},
        {"Mono", {"Mono"}},
        {"Cue", {"Cue"}},
        {"Link", {"DCA 1", "DCA 2", "DCA 3", "DCA 4", "DCA 5", "DCA 6", "DCA 7", "DCA 8"}},
    };
    for (const char* function : {"MuteChannel", "View Channel"})
    {
        QMenu* channels = subMenu(menu, QString::fromLatin1(function));
        ASSERT_NE(channels, nullptr) << function;
        EXPECT_EQ(texts(subMenu(channels, QStringLiteral("Channels 1-32"))).value(0), QStringLiteral("Ch 1"))
            << function;
        EXPECT_EQ(texts(subMenu(channels, QStringLiteral("Aux"))).size(), 16) << function;
        for (const auto& c : cases)
            EXPECT_EQ(texts(subMenu(channels, QString::fromLatin1(c.first))), c.second) << function << " " << c.first;
    }
    QMenu* bypass = subMenu(menu, QStringLiteral("Plugin Bypass"));
    ASSERT_NE(bypass, nullptr);
    EXPECT_NE(subMenu(bypass, QStringLiteral("L-R")), nullptr);
    EXPECT_EQ(subMenu(bypass, QStringLiteral("Link")), nullptr);
}

TEST_F(MainWndUserKeysTest, AConsoleKeyRunsOnTheGUIThreadAndChangesTheConsole)
{
    Assign(2, ZSUserKeyData(24, -1));
    m_pApi->ClearCalls();
    QSignalSpy talking(&m_pWnd->GetEvents(), &ZCMainWndEvents::talkStatusChanged);

    m_pApi->PressUserKey(2, false);
    ASSERT_TRUE(WaitForWrites(kTalk, 1));
    double value = -1.0;
    ASSERT_TRUE(m_pApi->StoredControl(kTalk, value));
    EXPECT_EQ(value, 1.0);
    // The console's talkback control comes back as the window's talk state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !talking.isEmpty(); }, kBoundMs));
    EXPECT_TRUE(talking.last()[0].toBool());

    m_pApi->PressUserKey(2, true);
    ASSERT_TRUE(WaitForWrites(kTalk, 2));
    ASSERT_TRUE(m_pApi->StoredControl(kTalk, value));
    EXPECT_EQ(value, 0.0);
    for (const auto& write : Writes(kTalk))
        EXPECT_EQ(write.second, m_GUIThread);
}

TEST_F(MainWndUserKeysTest, TheEngineThreadIsAnsweredAtOnceByTheKeysFunction)
{
    // Toggle View acts on release only; an unassigned key on neither edge.
    Assign(0, ZSUserKeyData(16, 3));
    ZCNotificationRoad& road = m_pWnd->GetNotificationRoad();
    bool pressAnswer = true;
    bool releaseAnswer = false;
    bool unassignedAnswer = true;
    std::thread engine([&] {
        pressAnswer = road.NotifyUserKeyPressed(ZTUserKey(5, 0));
        releaseAnswer = road.NotifyUserKeyReleased(ZTUserKey(5, 0));
        unassignedAnswer = road.NotifyUserKeyPressed(ZTUserKey(5, 7));
    });
    engine.join();
    EXPECT_FALSE(pressAnswer);
    EXPECT_TRUE(releaseAnswer);
    EXPECT_FALSE(unassignedAnswer);
    // The key itself runs here, on the GUI thread.
    QSignalSpy tab(&m_pWnd->GetEvents(), &ZCMainWndEvents::changeCurrentTab);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(tab.size(), 1);
    EXPECT_EQ(tab[0][0].toInt(), 3);
}

// One press (and release) of a key through the window on the GUI thread; the controls it wrote.
struct ZSFunctionCase
{
    const char* m_What;
    ZSUserKeyData m_Record;
    int m_Presses;
    ZTRef m_Control;
    std::vector<double> m_Values;  // every value written to the control, in order
};

void PrintTo(const ZSFunctionCase& c, std::ostream* os)
{
    *os << c.m_What;
}

class MainWndUserKeyFunctions : public MainWndUserKeysTest, public ::testing::WithParamInterface<ZSFunctionCase>
{};

TEST_P(MainWndUserKeyFunctions, PressesWriteTheControl)
{
    const ZSFunctionCase& c = GetParam();
    Assign(4, c.m_Record);
    m_pApi->ClearCalls();
    for (int i = 0; i < c.m_Presses; ++i)
    {
        m_pApi->PressUserKey(4, false);
        m_pApi->PressUserKey(4, true);
    }
    Drain();
    EXPECT_EQ(Values(c.m_Control), c.m_Values);
}

INSTANTIATE_TEST_SUITE_P(
    Functions, MainWndUserKeyFunctions,
    ::testing::Values(
        ZSFunctionCase{"mute channel toggles", ZSUserKeyData(21, -1, 0, 2), 2, {0, 2, 7, -1, -1, 11}, {1.0, 0.0}},
        ZSFunctionCase{"mute all outputs", ZSUserKeyData(26, -1), 2, {16, 1, 7, -1, -1, 11}, {1.0, 0.0}},
        ZSFunctionCase{"talkback preset 3", ZSUserKeyData(25, 3), 1, {8, 0, 14, -1, -1, 1}, {2.0}},
        ZSFunctionCase{"talkback all presets", ZSUserKeyData(25, 0), 1, {8, 0, 14, -1, -1, 2}, {1.0}},
        ZSFunctionCase{"talk on press, off on release", ZSUserKeyData(24, -1), 1, kTalk, {1.0, 0.0}},
        ZSFunctionCase{"flip A/B starts on", ZSUserKeyData(23, -1), 2, {0, 0, 0, -1, -1, 5}, {1.0, 0.0}},
        ZSFunctionCase{"virtual gain starts on", ZSUserKeyData(49, -1), 2, {0, 1, 0, 1, 1, 18}, {1.0, 0.0}}),
    [](const ::testing::TestParamInfo<ZSFunctionCase>& info) {
        std::string name = info.param.m_What;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(MainWndUserKeysTest, FlipAndVirtualGainWriteEveryInput)
{
    const int inputs = InputCount();
    ASSERT_GT(inputs, 1);
    Assign(0, ZSUserKeyData(23, -1));
    Assign(1, ZSUserKeyData(49, -1));
    m_pApi->ClearCalls();
    EXPECT_TRUE(m_pWnd->Services().NotifyUserKeyPressed(ZTUserKey(5, 0)));
    EXPECT_TRUE(m_pWnd->Services().NotifyUserKeyPressed(ZTUserKey(5, 1)));
    EXPECT_EQ(Values({0, inputs - 1, 0, -1, -1, 5}), std::vector<double>{1.0});
    int flips = 0;
    int gains = 0;
    for (const ZSSimCall& call : m_pApi->Calls())
    {
        if (call.m_Road != ZSSimCall::eControlSet)
            continue;
        tqMixerNS::ZSMixerControl c;
        std::memcpy(static_cast<void*>(&c), call.m_Bytes.data(), 460);
        flips += c.m_ControlRef.m_Param == 5 && c.m_ControlRef.m_TrackType == 0;
        gains += c.m_ControlRef.m_Param == 18 && c.m_ControlRef.m_TrackType == 0;
    }
    EXPECT_EQ(flips, inputs);
    EXPECT_EQ(gains, 4 * inputs);
}

TEST_F(MainWndUserKeysTest, AHotSceneSlotOutsideTheEightDoesNothing)
{
    for (int32_t slot : {-1, 8, 1000})
    {
        Assign(3, ZSUserKeyData(9, slot));
        m_pApi->ClearCalls();
        tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
        EXPECT_TRUE(m_pWnd->Services().NotifyUserKeyPressed(ZTUserKey(5, 3))) << slot;
        for (const ZSSimCall& call : m_pApi->Calls())
            EXPECT_FALSE(call.m_Road == ZSSimCall::eCommand || (call.m_Road == ZSSimCall::eGet && call.m_Id == 10))
                << slot << " road " << call.m_Road << " id " << call.m_Id;
        EXPECT_TRUE(log.Contains("UserKeys: fire user key Recall Hot Scene")) << slot;
    }
}

TEST_F(MainWndUserKeysTest, WhileAModalDialogIsOpenAKeyDoesNothing)
{
    Assign(2, ZSUserKeyData(24, -1));
    m_pApi->ClearCalls();
    QDialog dialog(m_pWnd);
    dialog.setModal(true);
    dialog.show();
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    EXPECT_TRUE(m_pWnd->Services().NotifyUserKeyPressed(ZTUserKey(5, 2)));
    EXPECT_TRUE(Writes(kTalk).empty());
    EXPECT_FALSE(log.Contains("UserKeys: fire user key"));
    dialog.hide();
}

TEST_F(MainWndUserKeysTest, F3RunsKeyTwoOnceWhileShiftedAndRepeatedKeysDoNothing)
{
    Assign(2, ZSUserKeyData(24, -1));
    m_pApi->ClearCalls();
    auto talkIs = [&](std::vector<double> values) {
        return QTest::qWaitFor([&] { return Values(kTalk) == values; }, kBoundMs) && Values(kTalk) == values;
    };

    // A key event from the platform, through the window to the focus widget.
    QTest::keyPress(m_pWnd->windowHandle(), Qt::Key_F3);
    EXPECT_EQ(Values(kTalk), std::vector<double>{1.0});
    // Held down: repeats marked as such, a release and a press with one time stamp (a repeat Qt
    // could not mark), and a second press without a release are not the user's.
    Key(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier, true, 100);
    Key(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier, true, 100);
    Key(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier, false, 140);
    Key(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier, false, 140);
    Key(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier, false, 180);
    EXPECT_EQ(Values(kTalk), std::vector<double>{1.0});
    Key(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier, false, 200);
    EXPECT_TRUE(talkIs({1.0, 0.0}));

    for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
    {
        QTest::keyClick(m_pWnd->windowHandle(), Qt::Key_F3, modifier);
        EXPECT_EQ(Writes(kTalk).size(), 2u) << modifier;
    }
    // A shifted press is not followed by its release once Shift is let go first.
    Key(QEvent::KeyPress, Qt::Key_F3, Qt::ShiftModifier, false, 300);
    Key(QEvent::KeyRelease, Qt::Key_F3, Qt::NoModifier, false, 310);
    // A press is followed by its release even when Shift came in between: talkback never sticks.
    Key(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier, false, 400);
    Key(QEvent::KeyRelease, Qt::Key_F3, Qt::ShiftModifier, false, 410);
    EXPECT_TRUE(talkIs({1.0, 0.0, 1.0, 0.0}));
    // F9 is no user key; the focus widget's own copy of a key is not counted a second time.
    QTest::keyClick(m_pWnd->windowHandle(), Qt::Key_F9);
    QTest::keyClick(m_pWnd, Qt::Key_F3);
    EXPECT_EQ(Writes(kTalk).size(), 4u);
}

TEST(MixerKeyboardHook, MapsF1ToF8AndKeepsOneHookForItsFirstListener)
{
    EXPECT_EQ(ZCMixerKeyboardHook_Qt::UserKeyOf(Qt::Key_F1), 0);
    EXPECT_EQ(ZCMixerKeyboardHook_Qt::UserKeyOf(Qt::Key_F8), 7);
    EXPECT_EQ(ZCMixerKeyboardHook_Qt::UserKeyOf(Qt::Key_F9), -1);
    EXPECT_EQ(ZCMixerKeyboardHook_Qt::UserKeyOf(Qt::Key_Escape), -1);
    ASSERT_EQ(ZCMixerKeyboardHook_Qt::Instance(), nullptr);
    {
        ZCMixerKeyboardHookListener first(nullptr);
        ZCMixerKeyboardHook_Qt* hook = ZCMixerKeyboardHook_Qt::Instance();
        ASSERT_NE(hook, nullptr);
        {
            ZCMixerKeyboardHookListener second(nullptr);
            EXPECT_EQ(ZCMixerKeyboardHook_Qt::Instance(), hook);
        }
        // The second listener's end leaves the first one's hook in place.
        EXPECT_EQ(ZCMixerKeyboardHook_Qt::Instance(), hook);
        EXPECT_EQ(hook->Listener(), &first);
    }
    EXPECT_EQ(ZCMixerKeyboardHook_Qt::Instance(), nullptr);
}

// Both roads at once: the console presses its key on its own thread while the keyboard presses F1
// on the GUI thread. Every press runs, each on the GUI thread, so the toggles count right (and
// ThreadSanitizer finds nothing to report in the suite's run under it).
TEST_F(MainWndUserKeysTest, TheConsoleAndTheKeyboardPressingAtOnceAreServedOneAfterTheOther)
{
    constexpr int kPresses = 40;
    const ZTRef mute{0, 1, 7, -1, -1, 11};
    Assign(0, ZSUserKeyData(21, -1, 0, 1));
    Assign(1, ZSUserKeyData(21, -1, 0, 1));
    m_pApi->ClearCalls();
    std::thread console([&] {
        for (int i = 0; i < kPresses; ++i)
        {
            m_pApi->PressUserKey(1, false);
            m_pApi->PressUserKey(1, true);
        }
    });
    for (int i = 0; i < kPresses; ++i)
    {
        Key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, false, 1000 + 20 * i);
        Key(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier, false, 1010 + 20 * i);
        QCoreApplication::processEvents();
    }
    console.join();
    Drain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Writes(mute).size() >= 2 * kPresses; }, kBoundMs));
    const auto writes = Writes(mute);
    ASSERT_EQ(writes.size(), static_cast<std::size_t>(2 * kPresses));
    // Each press read the value the one before it wrote.
    for (std::size_t i = 0; i < writes.size(); ++i)
    {
        EXPECT_EQ(writes[i].first, i % 2 == 0 ? 1.0 : 0.0) << i;
        EXPECT_EQ(writes[i].second, m_GUIThread) << i;
    }
}

}  // namespace

// The informations the engine side sends about the user keys, read by the views that show them.

struct ZSKeyInfoCase
{
    uint16_t m_View, m_SubView, m_Id5;
    bool m_bKeyRecord;  // the user-key record, else a plain control information
    int32_t m_Kind;
    bool m_bUserKey;
};

class UserKeyInformation : public ::testing::TestWithParam<ZSKeyInfoCase>
{};

TEST_P(UserKeyInformation, IsTold)
{
    const ZSKeyInfoCase& c = GetParam();
    ZSUserKeySurfaceControlInfo keyInfo;
    ZSSurfaceControlInfo plain;
    ZSSurfaceControlInfo& info = c.m_bKeyRecord ? static_cast<ZSSurfaceControlInfo&>(keyInfo) : plain;
    keyInfo.m_InfoKind = c.m_Kind;
    info.m_ControlID.m_ViewID.m_View = c.m_View;
    info.m_ControlID.m_ViewID.m_SubView = c.m_SubView;
    info.m_ControlID.m_Path[4] = c.m_Id5;
    EXPECT_EQ(ZCMainWndUserKeys::IsUserKeySurfaceInfo(info), c.m_bUserKey);
}

INSTANTIATE_TEST_SUITE_P(
    ByControl, UserKeyInformation,
    ::testing::Values(ZSKeyInfoCase{5, 6, 12, true, 0, true}, ZSKeyInfoCase{5, 6, 12, true, 5, false},
                      // A plain information has no kind to read: it is not taken for a key's.
                      ZSKeyInfoCase{5, 6, 12, false, 0, false}, ZSKeyInfoCase{5, 6, 11, true, 0, false},
                      ZSKeyInfoCase{5, 3, 9, false, 0, false}, ZSKeyInfoCase{5, 3, 10, false, 0, true},
                      ZSKeyInfoCase{5, 3, 25, false, 0, true}, ZSKeyInfoCase{5, 3, 26, false, 0, false},
                      ZSKeyInfoCase{5, 2, 14, true, 0, false}, ZSKeyInfoCase{5, 2, 15, true, 0, true},
                      ZSKeyInfoCase{5, 2, 22, true, 5, true}, ZSKeyInfoCase{5, 2, 23, true, 0, false},
                      ZSKeyInfoCase{4, 2, 15, true, 0, false}, ZSKeyInfoCase{5, 1, 15, true, 0, false}));

TEST_F(MainWndUserKeysTest, TheConsoleTellsItsStoredKeysToAProgramThatStarts)
{
    ZSUserKeyData talk(24, -1);
    Assign(2, talk);
    ZSUserKeyData mute(21, -1, 0, 4);
    Assign(5, mute);
    QSignalSpy told(&m_pWnd->GetEvents(), &ZCMainWndEvents::userKeyDataNotified);
    ASSERT_EQ(m_pRx->PerformStartup(false, ""), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return told.size() >= 2; }, kBoundMs));
    Drain();
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0][0].toInt(), 2);
    EXPECT_EQ(told[0][1].toInt(), 5);
    const ZSUserKeyData first = told[0][2].value<ZSUserKeyData>();
    EXPECT_EQ(first.m_Function, 24);
    // The record carries the texts the handler composed for the key.
    EXPECT_STREQ(first.m_ShortText, m_pHandler->GetUserKeyData(ZTUserKey(5, 2)).m_ShortText);
    EXPECT_EQ(told[1][0].toInt(), 5);
    const ZSUserKeyData second = told[1][2].value<ZSUserKeyData>();
    EXPECT_EQ(second.m_Function, 21);
    EXPECT_EQ(second.m_TrackType, 0);
    EXPECT_EQ(second.m_TrackIndex, 4);
}

TEST_F(MainWndUserKeysTest, TheConsolesKeyMenuRequestMakesItsKeyTheMenusAndIsToldWithItsPoint)
{
    QSignalSpy asked(&m_pWnd->GetEvents(), &ZCMainWndEvents::displayUserDefinedKeysMenu);
    m_pApi->ShowUserKeyMenu(5, 6, 140, 60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 1; }, kBoundMs));
    EXPECT_EQ(asked[0][0].toPoint(), QPoint(140, 60));
    EXPECT_EQ(asked[0][1].value<QWidget*>(), nullptr);
    EXPECT_EQ(m_pHandler->MenuKey(), ZTUserKey(5, 6));
}

// Informations sent straight into the road, as another surface driver of this process would.
TEST_F(MainWndUserKeysTest, AKeyMenuOverAWidgetIsToldWithItOnlyWhenTheWidgetIsThisProgramsAndAPlainInfoIsNoRecord)
{
    QSignalSpy asked(&m_pWnd->GetEvents(), &ZCMainWndEvents::displayUserDefinedKeysMenu);
    QSignalSpy told(&m_pWnd->GetEvents(), &ZCMainWndEvents::userKeyDataNotified);
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    auto send = [this](ZSSurfaceControlInfo& info) {
        ZSNotificationWrapper wrapper{&info, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
        m_pWnd->GetNotificationRoad().NotifySurface(&wrapper);
        QCoreApplication::sendPostedEvents();
    };
    ZSUserKeySurfaceControlInfo menu;
    menu.m_ControlID.m_ViewID.m_View = 5;
    menu.m_ControlID.m_ViewID.m_SubView = 6;
    menu.m_ControlID.m_Path[0] = 1;
    menu.m_ControlID.m_Path[4] = 11;
    menu.m_KeyRow = 5;
    menu.m_KeyColumn = 1;
    menu.m_pParentWidget = m_pWnd;
    send(menu);
    int stranger = 0;
    menu.m_pParentWidget = &stranger;
    send(menu);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0][1].value<QWidget*>(), m_pWnd);
    EXPECT_EQ(asked[1][1].value<QWidget*>(), nullptr);
    EXPECT_TRUE(log.Contains("key menu asked for over a widget this program does not have"));

    // A key's control told in a plain information: its key and record are not there to read.
    ZSSurfaceControlInfo plain;
    plain.m_ControlID.m_ViewID.m_View = 5;
    plain.m_ControlID.m_ViewID.m_SubView = 2;
    plain.m_ControlID.m_Path[0] = 1;
    plain.m_ControlID.m_Path[4] = 15;
    send(plain);
    EXPECT_EQ(told.size(), 0);
    EXPECT_TRUE(log.Contains("user-key information without its key record"));
}

// A key record whose sender filled a text's field to its end is told with the text ending within
// the field on a whole character: a character across the field's last byte goes whole, never its
// first part alone, and the field's own end is the text's end.
TEST_F(MainWndUserKeysTest, AKeysTextsFilledToTheirFieldsEndOnAWholeCharacter)
{
    const std::string a(64, 'a');
    const struct
    {
        const char* what;
        std::string field;  // the long text field's bytes as sent, at most 65: no terminator when 65
        std::string told;
        std::string shortField = std::string();  // the short text's, which follow in memory; empty: the same
    } cases[] = {
        {"a two-byte letter across the last byte", a.substr(1) + "\xC3\xA9", a.substr(1)},
        {"a two-byte letter that ends at the room", a.substr(2) + "\xC3\xA9x", a.substr(2) + "\xC3\xA9"},
        {"a flag whose second half runs across the last byte", a.substr(7) + u8"\U0001F1E9\U0001F1EA", a.substr(7)},
        {"an accent across the last byte", a.substr(2) + u8"e\u0301", a.substr(2)},
        {"a skin tone across the last byte", a.substr(7) + u8"\U0001F44D\U0001F3FD", a.substr(7)},
        // The field ends in the first byte of a skin tone whose other three bytes begin the next
        // field: the text ends with its field, so the thumb is whole and the stray byte dropped.
        {"a field that ends inside a skin tone", a.substr(4) + u8"\U0001F44D\xF0", a.substr(4) + u8"\U0001F44D",
         "\x9F\x8F\xBD"},
    };
    QSignalSpy told(&m_pWnd->GetEvents(), &ZCMainWndEvents::userKeyDataNotified);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.field.size(), std::size_t{ZSUserKeyData::kTextSize});
        ZSUserKeySurfaceControlInfo info;
        info.m_ControlID.m_ViewID.m_View = 5;
        info.m_ControlID.m_ViewID.m_SubView = 2;
        info.m_ControlID.m_Path[0] = 1;
        info.m_ControlID.m_Path[4] = 15;
        ZSUserKeyData record(24, -1);
        const std::string& shortField = c.shortField.empty() ? c.field : c.shortField;
        std::memset(record.m_LongText, 0, ZSUserKeyData::kTextSize);
        std::memcpy(record.m_LongText, c.field.data(), c.field.size());
        std::memset(record.m_ShortText, 0, ZSUserKeyData::kTextSize);
        std::memcpy(record.m_ShortText, shortField.data(), shortField.size());
        static_assert(sizeof record == sizeof info.m_KeyRecord, "a key record fills the information's");
        std::memcpy(info.m_KeyRecord, &record, sizeof record);
        ZSNotificationWrapper wrapper{&info, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
        told.clear();
        m_pWnd->GetNotificationRoad().NotifySurface(&wrapper);
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(told.size(), 1);
        const ZSUserKeyData data = told[0][2].value<ZSUserKeyData>();
        EXPECT_EQ(std::string(data.m_LongText), c.told);
        EXPECT_EQ(std::string(data.m_ShortText), c.shortField.empty() ? c.told : c.shortField);
    }
}
