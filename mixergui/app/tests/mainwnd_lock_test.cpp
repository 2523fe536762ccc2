// The main window's console lock against the simulated console in this process: the top bar's
// lock button locks, a wrong or cancelled password leaves the console locked (a wrong one is told,
// and the padlock shows the lock while the password is asked for), the right one unlocks; nothing to lock and no password asked are answered without a dialog; the engine's
// toggle and its lock-option notices reach the top bar. Then tap tempo, the tempo LED and the
// one-second clock tick.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <QRegExp>
#include <cmath>
#include <memory>

#include "inputdlgdriver.h"
#include "mainwndsimtest.h"
#include "simconsoletestsupport.h"
#include "zcenginelink.h"
#include "zcguimask.h"
#include "zcmainwndtopbar.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcnotificationroad.h"
#include "zcscripteddialogs.h"
#include "zctopbar_kq.h"
#include "zcwndonconsole.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"

namespace {

using tqMixerNS::ZSMixerParamLockOptions;

class MainWndLock : public ZCMainWndSimTest
{
protected:
    void SetOptions(const char* password, bool passwordRequired, bool surface)
    {
        ZSMixerParamLockOptions options;
        options.SetPassword(password);
        options.m_LockSurface = surface ? 1 : 0;
        options.m_LockRouting = 1;
        options.m_PasswordEnabled = passwordRequired ? 1 : 0;
        ASSERT_EQ(m_pRx->SetMixerParam(&options), 0);
    }
    bool EngineLocked()
    {
        ZSMixerParamLockOptions options;
        EXPECT_EQ(m_pRx->GetMixerParam(&options), 0);
        return options.m_IsLocked != 0;
    }
    // What the user does with the top bar's lock button; the window's answers to the button (the
    // engine's lock-option notice repeats an unlock).
    std::vector<bool> Press(bool newLock)
    {
        QSignalSpy answers(&m_pWnd->GetEvents(), &ZCMainWndEvents::consoleLockStatus);
        emit m_pWnd->GetEvents().lockButtonPressed(newLock);
        Settle();
        std::vector<bool> states;
        for (const QList<QVariant>& a : answers)
            states.push_back(a.at(0).toBool());
        return states;
    }
};

// The console was locked before the program started, over the surfaces or sparing them.
class MainWndLockedAtStart : public MainWndLock, public ::testing::WithParamInterface<bool>
{
protected:
    void BeforeTheWindow() override
    {
        SetOptions("Stage-Left", true, GetParam());
        tqMixerNS::ZSMixerParamStr request(tqMixerNS::eMixerParamType_MixerLockStatus);
        request.m_Value = 1;
        ASSERT_EQ(m_pRx->SetMixerParam(&request), 0);
    }
};

}  // namespace

TEST_P(MainWndLockedAtStart, TheTopBarShowsTheLockAndTheFirstPressAsksForThePassword)
{
    EXPECT_TRUE(m_pTopBar->IsLocked());
    EXPECT_EQ(m_pTopBar->GetLockPage()->isVisible(), GetParam());
    ZCInputDlgDriver driver;
    ZCScriptedDialogs boxes;
    driver.Type(QStringLiteral("stage-left"));
    boxes.ClickMsgBoxCaption(QStringLiteral("Ok"));
    EXPECT_EQ(Press(false), std::vector<bool>{true});
    EXPECT_TRUE(EngineLocked());
    EXPECT_TRUE(m_pTopBar->IsLocked()) << "a refused unlock leaves the button showing the lock";
    ASSERT_EQ(boxes.MsgBoxes().size(), 1u) << "a wrong password is told";
    EXPECT_EQ(boxes.MsgBoxes()[0].text, QStringLiteral("Wrong password. The console stays locked."));
    driver.Type(QStringLiteral("Stage-Left"));
    EXPECT_EQ(Press(false), (std::vector<bool>{false, false}));
    EXPECT_EQ(driver.Shown(), 2);
    EXPECT_FALSE(EngineLocked());
    EXPECT_FALSE(m_pTopBar->IsLocked());
}
INSTANTIATE_TEST_SUITE_P(SurfaceLockedOrNot, MainWndLockedAtStart, ::testing::Bool());

TEST_F(MainWndLock, LockThenWrongAndCancelledPasswordsKeepItLockedAndTheRightOneUnlocks)
{
    SetOptions("Stage-Left", true, true);
    ZCInputDlgDriver driver;
    QSignalSpy surface(&m_pWnd->GetEvents(), &ZCMainWndEvents::surfaceLockStatus);
    EXPECT_EQ(Press(true), std::vector<bool>{true});
    EXPECT_TRUE(EngineLocked());
    EXPECT_EQ(driver.Shown(), 0);  // locking asks nothing
    ASSERT_EQ(surface.size(), 1);
    EXPECT_TRUE(surface.at(0).at(0).toBool());
    EXPECT_TRUE(m_pTopBar->GetLockPage()->isVisible());
    EXPECT_TRUE(m_pTopBar->IsLocked());

    const struct
    {
        const char* what;
        QString typed;  // empty: cancelled
        bool unlocked;
    } tries[] = {
        {"cancelled", QString(), false},
        {"wrong case", QStringLiteral("stage-left"), false},
        {"a prefix", QStringLiteral("Stage-Lef"), false},
        {"empty", QStringLiteral(""), false},
        {"right", QStringLiteral("Stage-Left"), true},
    };
    ZCScriptedDialogs boxes;
    for (const auto& t : tries)
    {
        // While the password is asked for, the padlock still shows the console locked.
        bool lockShownWhileAsked = false;
        if (t.typed.isNull())
            driver.Then([&](ZCInputDlg& d) {
                lockShownWhileAsked = m_pTopBar->IsLocked();
                ZCInputDlgDriver::TypeAndClick(d, QString(), "m_pCancelBtn");
            });
        else
            driver.Then([&, typed = t.typed](ZCInputDlg& d) {
                lockShownWhileAsked = m_pTopBar->IsLocked();
                ZCInputDlgDriver::TypeAndClick(d, typed, "m_pOkBtn");
            });
        const bool refused = !t.unlocked && !t.typed.isNull();
        if (refused)
            boxes.ClickMsgBoxCaption(QStringLiteral("Ok"));
        const size_t told = boxes.MsgBoxes().size();
        const std::vector<bool> answers = t.unlocked ? std::vector<bool>{false, false} : std::vector<bool>{true};
        EXPECT_EQ(Press(false), answers) << t.what;
        EXPECT_EQ(EngineLocked(), !t.unlocked) << t.what;
        EXPECT_EQ(m_pTopBar->IsLocked(), !t.unlocked) << t.what;
        EXPECT_TRUE(lockShownWhileAsked) << t.what;
        // A wrong password is told; a cancel and the right one are not.
        ASSERT_EQ(boxes.MsgBoxes().size(), told + (refused ? 1 : 0)) << t.what;
        if (refused)
        {
            EXPECT_EQ(boxes.MsgBoxes().back().text, QStringLiteral("Wrong password. The console stays locked."))
                << t.what;
        }
    }
    EXPECT_EQ(boxes.PendingAnswers(), 0u);
    EXPECT_EQ(driver.Shown(), 5);
    EXPECT_EQ(driver.Unexpected(), 0);
    EXPECT_EQ(m_pWnd->GetCurrentView(), 0);
}

TEST_F(MainWndLock, NothingToLockAndNoPasswordAskedNeedNoDialog)
{
    ZCInputDlgDriver driver;
    ZCScriptedDialogs boxes;
    boxes.ClickMsgBoxCaption(QStringLiteral("Ok"));    // what to tick is told
    EXPECT_EQ(Press(true), std::vector<bool>{false});  // no lock option: the button goes back
    EXPECT_FALSE(EngineLocked());

    SetOptions("Stage-Left", false, false);
    QSignalSpy surface(&m_pWnd->GetEvents(), &ZCMainWndEvents::surfaceLockStatus);
    EXPECT_EQ(Press(true), std::vector<bool>{true});
    EXPECT_TRUE(EngineLocked());
    EXPECT_FALSE(m_pTopBar->GetLockPage()->isVisible());  // the surface stays usable
    EXPECT_EQ(Press(false), (std::vector<bool>{false, false}));
    EXPECT_FALSE(EngineLocked());
    EXPECT_EQ(driver.Shown(), 0);
    ASSERT_EQ(surface.size(), 2);
    EXPECT_FALSE(surface.at(0).at(0).toBool());
}

// A lock with nothing to lock (no option ticked, or only the password) is refused, and the user is
// told which options lock something and where they are, rather than seeing the button spring back.
TEST_F(MainWndLock, ALockWithNothingToLockTellsWhatToTick)
{
    const struct
    {
        const char* label;
        bool password;
    } cases[] = {{"no option ticked", false}, {"only PASSWORD ticked", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        ZSMixerParamLockOptions options;
        options.SetPassword(c.password ? "Stage-Left" : "");
        options.m_PasswordEnabled = c.password ? 1 : 0;
        ASSERT_EQ(m_pRx->SetMixerParam(&options), 0);
        Settle();  // the console's notice of the new options is not the button's answer
        ZCInputDlgDriver driver;
        ZCScriptedDialogs boxes;
        boxes.ClickMsgBoxCaption(QStringLiteral("Ok"));
        EXPECT_EQ(Press(true), std::vector<bool>{false});
        EXPECT_FALSE(EngineLocked());
        EXPECT_FALSE(m_pTopBar->IsLocked());
        EXPECT_EQ(driver.Shown(), 0);
        ASSERT_EQ(boxes.MsgBoxes().size(), 1u) << "the refusal is not told";
        const QString text = boxes.MsgBoxes()[0].text;
        for (const char* option : {"PLUGINS", "ROUTING", "SURFACE", "MIXER SETTINGS"})
            EXPECT_TRUE(text.contains(QLatin1String(option))) << option << " is not named: " << text.toStdString();
        EXPECT_EQ(boxes.MsgBoxes()[0].captions, QStringList{QStringLiteral("Ok")});
    }
}

TEST_F(MainWndLock, EngineToggleAndLockNoticesReachTheTopBar)
{
    SetOptions("", false, true);
    emit m_pWnd->GetEvents().toggleLockMixer();
    Settle();
    EXPECT_TRUE(EngineLocked());
    EXPECT_TRUE(m_pTopBar->IsLocked());
    emit m_pWnd->GetEvents().toggleLockMixer();
    Settle();
    EXPECT_FALSE(EngineLocked());

    // Locked elsewhere (another console): the lock-option notice sets the button.
    tqMixerNS::ZSMixerParamStr request(tqMixerNS::eMixerParamType_MixerLockStatus);
    request.m_Value = 1;
    ASSERT_EQ(m_pRx->SetMixerParam(&request), 0);
    Settle();
    EXPECT_TRUE(m_pTopBar->IsLocked());
    request.m_Value = 0;
    ASSERT_EQ(m_pRx->SetMixerParam(&request), 0);
    Settle();
    EXPECT_FALSE(m_pTopBar->IsLocked());

    // Without the surface option the engine's toggle does nothing.
    SetOptions("", false, false);
    emit m_pWnd->GetEvents().toggleLockMixer();
    Settle();
    EXPECT_FALSE(EngineLocked());
}

// ---- Tempo and clock ------------------------------------------------------------------------------

namespace {

class MainWndTempo : public MainWndLock
{
protected:
    double StoredTempo()
    {
        tqMixerNS::ZSMixerParamDouble tempo(tqMixerNS::eMixerParamType_MixerSettingTempo);
        EXPECT_EQ(m_pRx->GetMixerParam(&tempo), 0);
        return tempo.m_DoubleValue;
    }
    // The tempo writes since the calls were cleared.
    int TempoWrites()
    {
        int writes = 0;
        for (const ZSSimCall& call : m_pApi->Calls())
            writes += call.m_Road == ZSSimCall::eSet && call.m_Id == tqMixerNS::eMixerParamType_MixerSettingTempo;
        return writes;
    }
    // The tempo events (id3: 0 the tap flash, 1 the LED), or those of one id3 only, since the calls
    // were cleared, once there are `count` (events reach the console through a queue; the wait is
    // bounded).
    std::vector<std::pair<int, double>> TempoEvents(std::size_t count, int only = -1)
    {
        std::vector<std::pair<int, double>> events;
        (void)QTest::qWaitFor(
            [&] {
                events.clear();
                for (const ZSSimCall& call : m_pApi->Calls())
                {
                    const ZSSimSurfaceEventFields f = ZSSimSurfaceEventFields::FromBytes(call.m_Bytes);
                    if (call.m_Road == ZSSimCall::eSurfaceEvent && f.m_View == 9 && f.m_Path[0] == 4 &&
                        (only < 0 || f.m_Path[2] == only))
                        events.push_back({f.m_Path[2], f.m_Value});
                }
                return events.size() >= count;
            },
            5000);
        return events;
    }
};

}  // namespace

TEST_F(MainWndTempo, TapsSetTheTempoWithinItsLimitsAndAPauseStartsAgain)
{
    const struct
    {
        const char* what;
        std::vector<double> taps;  // seconds
        double tempo;              // what the last tap leaves stored
        int writes;
    } cases[] = {
        {"0.5 s apart", {100.0, 100.5}, 120.0, 1},
        {"0.1 s apart: above the maximum", {200.0, 200.1}, 500.0, 1},
        {"exactly the longest gap: below the minimum", {300.0, 302.0}, 40.0, 1},
        {"three taps average their gaps", {400.0, 400.5, 401.5}, 80.0, 2},
        {"rounded to whole beats", {500.0, 500.7}, 86.0, 1},  // 85.71
        {"a pause of 3 s restarts and writes nothing", {600.0, 600.5, 603.5}, 120.0, 1},
        {"one tap writes nothing", {700.0}, 120.0, 0},
    };
    for (const auto& c : cases)
    {
        tqMixerNS::ZSMixerParamDouble reset(tqMixerNS::eMixerParamType_MixerSettingTempo);
        reset.m_DoubleValue = 120.0;
        ASSERT_EQ(m_pRx->SetMixerParam(&reset), 0);
        m_pApi->ClearCalls();
        double now = 0.0;
        m_pWnd->Services().SetTapClock([&now] { return now; });
        for (double t : c.taps)
        {
            now = t;
            EXPECT_EQ(m_pWnd->Services().TapTempo(), 0) << c.what;
        }
        EXPECT_DOUBLE_EQ(StoredTempo(), c.tempo) << c.what;
        EXPECT_EQ(TempoWrites(), c.writes) << c.what;
        // Every tap flashes the surface's tap key (the LED blinks on its own timer meanwhile).
        EXPECT_EQ(TempoEvents(c.taps.size(), 0), (std::vector<std::pair<int, double>>(c.taps.size(), {0, 1.0})))
            << c.what;
    }
}

TEST_F(MainWndTempo, TheLedBlinksEveryHalfBeatAndANonPositiveTempoLeavesIt)
{
    const QTimer& led = m_pWnd->Services().TopBarActions().GetTempoLedTimer();
    const struct
    {
        double tempo;
        int interval;  // what the timer runs at afterwards
    } cases[] = {{120.0, 250}, {0.0, 250}, {-5.0, 250}, {std::nan(""), 250}, {40.0, 750}, {500.0, 60}};
    for (const auto& c : cases)
    {
        emit m_pWnd->GetEvents().tempoChanged(c.tempo);
        EXPECT_TRUE(led.isActive()) << c.tempo;
        EXPECT_EQ(led.interval(), c.interval) << c.tempo;
    }
    // The running LED's own ticks stop (one still queued arrives first: the queue keeps its
    // order); then two ticks by hand.
    const_cast<QTimer&>(led).stop();
    m_pApi->ClearCalls();
    emit m_pWnd->GetEvents().tempoTimerTimeout(true);
    emit m_pWnd->GetEvents().tempoTimerTimeout(false);
    std::vector<std::pair<int, double>> events = TempoEvents(2);
    ASSERT_GE(events.size(), 2u);
    events.erase(events.begin(), events.end() - 2);
    EXPECT_EQ(events, (std::vector<std::pair<int, double>>{{1, 1.0}, {1, 0.0}}));
}

TEST_F(MainWndTempo, TheClockTickShowsTheTimeAndRunsAgainInASecond)
{
    QTimer* clock = m_pWnd->GetClockTimer();
    clock->stop();
    QSignalSpy time(&m_pWnd->GetEvents(), &ZCMainWndEvents::midiTimeCodeChanged);
    ASSERT_TRUE(QMetaObject::invokeMethod(m_pWnd, "DisplaySystemClockTimeSavePositions"));  // the tick
    ASSERT_EQ(time.size(), 1);
    EXPECT_TRUE(QRegExp(QStringLiteral("\\d\\d:\\d\\d:\\d\\d")).exactMatch(time.at(0).at(0).toString()));
    EXPECT_TRUE(clock->isActive());
    EXPECT_TRUE(clock->isSingleShot());
    EXPECT_EQ(clock->interval(), 1000);
}
