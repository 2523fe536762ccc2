// The main window's top-bar actions against the simulated console in this process, each reached
// the way the console reaches it: a remote console taking the scenes and sessions and giving them
// back, the warning after an unclean end and the end of the console's recovery, the switch to SETUP
// while no DSP server is assigned, and the box naming the hosts whose connections were removed; the
// name of the channel stepped to, and Escape in the PATCH grid's name editor while full screen.
#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "mainwndsimtest.h"
#include "simtopbartestsupport.h"
#include "zcfocusring.h"
#include "zcimagecontrast.h"
#include "zcinlinetextedit.h"
#include "zcmainwndmessages.h"
#include "zcmatrixcontrol.h"
#include "zcmatrixcontrolmodel.h"
#include "zcmatrixcontrolwidget.h"
#include "zcmodaldriver.h"
#include "zcpatchtab_kq4.h"
#include "zcqcustompushbutton.h"
#include "zctopbar_kq.h"
#include "zctopbarbtnpanel.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zimainwndhost.h"
#include "zlogcapture.h"
#include "zsmixercommandscenes.h"
#include "zsmixerparamdeviceinfo.h"
#include "zssurfacecontrolinfo.h"

namespace {

// Runs the call; any modal window that shows meanwhile is closed. True when one showed.
bool ModalShownDuring(const std::function<void()>& call)
{
    bool shown = false;
    QTimer guard;
    guard.setInterval(20);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
        {
            shown = true;
            modal->close();
        }
    });
    guard.start();
    call();
    QTest::qWait(100);
    return shown;
}

class MainWndTopBar : public ZCMainWndSimTest
{
protected:
    void SetUp() override
    {
        ZCMainWndSimTest::SetUp();
        if (HasFatalFailure())
            return;
        m_pTopBarApi = SimTopBarApi();
        ASSERT_NE(m_pTopBarApi, nullptr);
    }
    QPushButton* SceneMenuButton() const { return m_pWnd->findChild<QPushButton*>(QStringLiteral("SceneMenuBtn")); }

    ZCSimTopBarTestApi* m_pTopBarApi = nullptr;
};

}  // namespace

// Tab moves the focus through the window and a ring shows where it is each time; Space then acts on
// the focused button (the top bar's next-channel button steps the channel) rather than going past
// it. The keys go in as the window system hands them to the window.
TEST_F(MainWndTopBar, TabShowsTheFocusAndSpacePressesTheFocusedButton)
{
    m_pWnd->show();
    m_pWnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWnd));
    auto* ring = m_pWnd->findChild<ZCFocusRing*>(QStringLiteral("FocusRing"));
    ASSERT_NE(ring, nullptr);
    QWidget* button = m_pTopBar->Form().NextBtn;
    int tabs = 0;
    for (; tabs < 200 && QApplication::focusWidget() != button; ++tabs)
    {
        QTest::keyClick(m_pWnd->windowHandle(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << tabs;
        ASSERT_EQ(ring->Target(), focus) << "no ring after Tab " << tabs + 1 << " on "
                                         << focus->objectName().toStdString();
        const QRect focused(focus->mapToGlobal(QPoint(0, 0)), focus->size());
        EXPECT_TRUE(ring->GlobalRect().contains(focused)) << focus->objectName().toStdString();
        EXPECT_GT(ring->GlobalRect().width(), focused.width()) << "the ring is drawn around the widget, not under it";
    }
    ASSERT_EQ(QApplication::focusWidget(), button) << "Tab never reached the next-channel button";

    tqMixerNS::ZSTrackID before;
    ASSERT_EQ(m_pWnd->Services().GetCurrentChannelTrackID(before), 0);
    QTest::keyClick(m_pWnd->windowHandle(), Qt::Key_Space);
    Settle();
    tqMixerNS::ZSTrackID after;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return m_pWnd->Services().GetCurrentChannelTrackID(after) == 0 && !(after == before); }, 5000))
        << "Space did not press the focused button";
    EXPECT_EQ(after.m_Index, before.m_Index + 1);
    EXPECT_EQ(ring->Target(), button) << "the ring stays on the pressed button";
}

TEST_F(MainWndTopBar, ARemoteConsoleHoldsTheScenesUntilItLetsGo)
{
    ASSERT_NE(SceneMenuButton(), nullptr);
    ASSERT_TRUE(SceneMenuButton()->isEnabled());

    m_pTopBarApi->NotifyRemoteConsole(true);
    Settle();
    EXPECT_TRUE(m_pWnd->IsRemoteConsoleConnected());
    EXPECT_FALSE(SceneMenuButton()->isEnabled());
    // While it holds them, a session-load request from the keys or the surface opens nothing.
    EXPECT_FALSE(ModalShownDuring([this] { emit m_pWnd->GetEvents().loadSession(); }));

    // A record of another kind on the settings' address says nothing and is not read past its end.
    m_pApi->RunOnEngineThread([](ZCTx_App_Interface* client) {
        ZSSurfaceControlInfo shorter;
        shorter.m_ControlID.m_ViewID.m_View = 9;
        shorter.m_ControlID.m_Path[0] = 6;
        ZSNotificationWrapper wrapper{&shorter, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
        client->NotifySurface(&wrapper);
    });
    Settle();
    EXPECT_TRUE(m_pWnd->IsRemoteConsoleConnected());

    m_pTopBarApi->NotifyRemoteConsole(false);
    Settle();
    EXPECT_FALSE(m_pWnd->IsRemoteConsoleConnected());
    EXPECT_TRUE(SceneMenuButton()->isEnabled());
}

TEST_F(MainWndTopBar, TheConflictBoxNamesEachHostByItsBestKnownName)
{
    // The engine knows a friendly name for one host only.
    tqMixerNS::ZSMixerParamHBFriendlyName named;
    named.m_DeviceID = "host-mon";
    named.m_FriendlyName = "Monitor desk";
    ASSERT_EQ(m_pRx->SetMixerParam(&named), 0);
    Settle();

    const struct
    {
        const char* hosts;
        const char* shown;  // null: no box
    } cases[] = {
        {"host-mon", "Connections were removed from Monitor desk.\nPlease see the Patch tab."},
        {"host-mon,host-x", "Connections were removed from Monitor desk, host-x.\nPlease see the Patch tab."},
        {",host-x,,host-mon,", "Connections were removed from host-x, Monitor desk.\nPlease see the Patch tab."},
        // Names are shown as they are, never as markup.
        {"<b>stage</b>", "Connections were removed from <b>stage</b>.\nPlease see the Patch tab."},
        {"", nullptr},
        {",,", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hosts);
        if (c.shown)
        {
            ZCModalDriver driver;
            driver.ClickWhenShown(QStringLiteral("Ok"));
            m_pTopBarApi->NotifyConnectionsConflicts(c.hosts);
            ASSERT_TRUE(QTest::qWaitFor([&] { return driver.Done() || driver.Failed(); }, 10000));
            EXPECT_EQ(driver.Text(), QString::fromUtf8(c.shown));
            auto* label = m_pWnd->Messages().GetConflictsMsgBox()->findChild<QLabel*>(QStringLiteral("m_pMessageText"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
        else
        {
            QWidget* before = m_pWnd->Messages().GetConflictsMsgBox();
            EXPECT_FALSE(ModalShownDuring([&] {
                m_pTopBarApi->NotifyConnectionsConflicts(c.hosts);
                Settle();
            }));
            EXPECT_EQ(m_pWnd->Messages().GetConflictsMsgBox(), before);
        }
        Settle();
    }
}

TEST_F(MainWndTopBar, ANewConflictReplacesTheBoxStillShown)
{
    // The second notice arrives while the first box waits for its Ok; only the second is answered.
    QPointer<QWidget> first;
    QString secondText;
    bool answered = false;
    QTimer user;
    user.setInterval(10);
    QObject::connect(&user, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (!first)
        {
            first = modal;
            m_pTopBarApi->NotifyConnectionsConflicts("host-b");
            return;
        }
        if (modal == first || answered)
            return;
        if (auto* label = modal->findChild<QLabel*>(QStringLiteral("m_pMessageText")))
            secondText = label->text();
        for (QAbstractButton* button : modal->findChildren<QAbstractButton*>())
            if (button->property("Caption").toString() == QLatin1String("Ok") || button->text() == QLatin1String("Ok"))
            {
                answered = true;
                button->click();
                return;
            }
    });
    user.start();
    m_pTopBarApi->NotifyConnectionsConflicts("host-a");
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, 10000));
    user.stop();
    Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(secondText, QStringLiteral("Connections were removed from host-b.\nPlease see the Patch tab."));
    EXPECT_TRUE(first.isNull()) << "the box it replaced is deleted";
    ASSERT_NE(m_pWnd->Messages().GetConflictsMsgBox(), nullptr);
    EXPECT_FALSE(m_pWnd->Messages().GetConflictsMsgBox()->isVisible());
}

namespace {

// The host of a program whose last run ended uncleanly.
class ZCUncleanHost final : public ZIMainWndHost
{
public:
    const char* GetProductCode() const override { return "KQ4"; }
    int GetApplicationType() const override { return 2; }
    bool IsUncleanShutdown() const override { return true; }
    void CloseSplashScreen() override {}
    void SetAppViewActive(bool) override {}
    int SetAppViewWindow(uint8_t, quint64) override { return -7; }
    void RegisterFloatingTabWindow(QWidget*) override {}
    void UnregisterFloatingTabWindow(QWidget*) override {}
};

class MainWndAfterUncleanEnd : public MainWndTopBar
{
protected:
    bool UncleanStart() const override { return true; }
    void BeforeTheWindow() override { m_pApi->ClearCalls(); }

    // The commands that ended the console's recovery, each with the first word after its flag.
    std::vector<uint16_t> RecoveryEnds()
    {
        std::vector<uint16_t> tags;
        for (const ZSSimCall& call : m_pApi->Calls())
            if (call.m_Road == ZSSimCall::eCommand && call.m_Id == 2011 && call.m_Bytes.size() >= 46)
            {
                uint16_t tag = 0;
                std::memcpy(&tag, &call.m_Bytes[44], sizeof tag);
                tags.push_back(tag);
            }
        return tags;
    }
    ZCUncleanHost m_Host;
};

}  // namespace

struct ZSUncleanCase
{
    const char* what;
    int readFault;  // of the recovery read; 0 none
    int sendFault;  // of the command that ends the recovery; 0 none
    bool warned;
    bool recoveryEnded;
};
void PrintTo(const ZSUncleanCase& c, std::ostream* os)
{
    *os << c.what;
}

class MainWndAfterUncleanEndCases : public MainWndAfterUncleanEnd, public ::testing::WithParamInterface<ZSUncleanCase>
{};

TEST_P(MainWndAfterUncleanEndCases, TheWarningWaitsForOkThenTheConsoleResyncsAndThePositionsComeBack)
{
    const ZSUncleanCase& c = GetParam();
    m_pApi->FailGet(tqMixerNS::eMixerParamType_YJApplicationRecovery, c.readFault);
    if (c.sendFault != 0)
        m_pApi->FailCommand(2011, c.sendFault, c.sendFault);
    m_pApi->ClearCalls();
    m_pWnd->SetHost(&m_Host);
    ZCModalDriver driver;
    if (c.warned)
        driver.ClickWhenShown(QStringLiteral("Ok"));
    bool heldBack = false;
    const auto show = [&] {
        emit m_pWnd->GetEvents().showMainView();
        // Until the warning is dealt with the window stays on SETUP with its positions held back.
        heldBack = m_pTopBar->GetCheckedTabId() == 5 && !m_pWnd->ArePositionsRestored();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !RecoveryEnds().empty(); }, 10000));
    };
    // Without a warning expected, a box that shows anyway is closed so the test goes on.
    bool modal = false;
    if (c.warned)
        show();
    else
        modal = ModalShownDuring(show);
    Settle();

    EXPECT_TRUE(heldBack);
    EXPECT_EQ(driver.Done(), c.warned);
    EXPECT_FALSE(modal) << "no box without the console's recovery";
    if (c.warned)
    {
        EXPECT_EQ(driver.Text(), QStringLiteral("Quorvel KQ4 has recovered from an unexpected shutdown and must "
                                                "resync with the processing engine. This will result in a brief "
                                                "audio mute. Press OK to continue."));
    }
    EXPECT_EQ(RecoveryEnds(), std::vector<uint16_t>{0});
    EXPECT_EQ(m_pTopBarApi->IsRecovering(), !c.recoveryEnded);
    EXPECT_EQ(m_pTopBar->GetCheckedTabId(), 2);
    EXPECT_TRUE(m_pWnd->ArePositionsRestored());
    m_pWnd->SetHost(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Recovery, MainWndAfterUncleanEndCases,
    ::testing::Values(ZSUncleanCase{"the console waits for the resync", 0, 0, true, true},
                      ZSUncleanCase{"the recovery cannot be read: no warning, the resync is still asked", -1, 0, false,
                                    true},
                      ZSUncleanCase{"the resync is refused: the console keeps waiting", 0, -1, true, false}));

// The top bar names the current channel once the warning after an unclean end is dealt with: the
// console tells of its channel for the page it shows, which the bar hides behind SETUP while the
// warning waits, so the bar reads the channel itself when it shows the page again. Whether it
// had named no channel yet (the start) or the channel changed while the warning waited.
struct ZSNameAfterWarningCase
{
    const char* what;
    bool namedBefore;  // the bar named a channel before the warning
    int step;          // the channel steps by this while the warning waits
};
void PrintTo(const ZSNameAfterWarningCase& c, std::ostream* os)
{
    *os << c.what;
}

class MainWndNameAfterWarning : public MainWndAfterUncleanEnd,
                                public ::testing::WithParamInterface<ZSNameAfterWarningCase>
{};

TEST_P(MainWndNameAfterWarning, TheTopBarNamesTheCurrentChannelOnceTheWarningIsDealtWith)
{
    const ZSNameAfterWarningCase& c = GetParam();
    const auto consoleName = [&] {
        tqMixerNS::ZSTrackID track(-1, -1);
        EXPECT_EQ(m_pWnd->Services().GetCurrentChannelTrackID(track), 0);
        tqMixerNS::ZSMixerControl read;
        FillControlRef(read, ZTControlKey{track.m_TrackType, track.m_Index, 8, -1, -1, -1});
        EXPECT_EQ(m_pRx->GetMixerControl(&read), 0);
        return QString::fromUtf8(read.m_Text, static_cast<int>(strnlen(read.m_Text, sizeof read.m_Text)));
    };
    m_pWnd->SetHost(&m_Host);
    ASSERT_TRUE(m_pTopBar->SelectTabPage(2));
    if (!c.namedBefore)
        m_pTopBar->Form().ChnDisplayTextCtrl->SetFullText(QString());
    const QString before = consoleName();
    m_pApi->ClearCalls();
    ZCModalDriver driver(10000);
    driver.ActWhenShown([&](QWidget& box) {
        EXPECT_EQ(m_pTopBar->GetCheckedTabId(), 5) << "the warning waits on SETUP";
        if (c.step != 0)
        {
            m_pWnd->Services().StepCurrentChannel(c.step);
            Settle();
        }
        for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("Ok") || button->property("Caption") == QStringLiteral("Ok"))
            {
                button->click();
                return;
            }
        ADD_FAILURE() << "the warning has no Ok";
        box.close();
    });
    emit m_pWnd->GetEvents().showMainView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !RecoveryEnds().empty(); }, 10000));
    Settle();
    ASSERT_TRUE(driver.Done());
    ASSERT_EQ(m_pTopBar->GetCheckedTabId(), 2);
    const QString now = consoleName();
    ASSERT_FALSE(now.isEmpty());
    EXPECT_EQ(now != before, c.step != 0) << "the console's channel did not step as the case asks";
    EXPECT_EQ(m_pTopBar->Form().ChnDisplayTextCtrl->GetFullText().toStdString(), now.toStdString());
    EXPECT_EQ(m_pTopBar->GetCurrentChannelName().toStdString(), now.toStdString());
    m_pWnd->SetHost(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Recovery, MainWndNameAfterWarning,
                         ::testing::Values(ZSNameAfterWarningCase{"no channel named yet, as at the start", false, 0},
                                           ZSNameAfterWarningCase{"the next channel made current meanwhile", true, +1},
                                           ZSNameAfterWarningCase{"no channel named yet and the channel changed", false,
                                                                  +1}));

namespace {

// A console whose network holds no DSP server, for a product whose MIXER tab follows the network.
class MainWndWithoutServers : public MainWndTopBar
{
protected:
    const char* FixtureName() const override { return "topbar"; }
};
class MainWndFollowingTheNetwork : public MainWndTopBar
{
protected:
    void BeforeTheWindow() override { m_pApi->SetAppLogicAnswer("tab_follows_vn", 1); }
};

// How often the window went to SETUP and closed its dialogs on a network-status notice.
std::pair<int, int> SetupSwitches(ZCMixerAppMainWnd* wnd, ZCSimTestApi* api, const std::function<void()>& settle)
{
    QSignalSpy tabs(&wnd->GetEvents(), &ZCMainWndEvents::changeCurrentTab);
    QSignalSpy closes(&wnd->GetEvents(), &ZCMainWndEvents::CloseDialog);
    api->NotifyParam(tqMixerNS::eMixerParamType_VeldranetStatus, 1);
    settle();
    int setup = 0;
    for (const QList<QVariant>& tab : tabs)
        setup += tab.at(0).toInt() == 5;
    return {setup, closes.count()};
}

}  // namespace

TEST_F(MainWndWithoutServers, ANetworkNoticeWithoutAServerGoesToSetup)
{
    ASSERT_TRUE(m_pWnd->IsMixerTabFollowingVNStatus());
    EXPECT_EQ(SetupSwitches(m_pWnd, m_pApi, [this] { Settle(); }), std::make_pair(1, 1));
    // The tab changes once the console has answered the view change.
    EXPECT_TRUE(QTest::qWaitFor([this] { return m_pTopBar->GetCheckedTabId() == 5; }, 5000))
        << m_pTopBar->GetCheckedTabId();

    // An inventory the console cannot answer says nothing of the servers: the tab stays.
    m_pApi->FailGet(tqMixerNS::eMixerParamType_AssignedInventory, -1);
    EXPECT_EQ(SetupSwitches(m_pWnd, m_pApi, [this] { Settle(); }), std::make_pair(0, 0));
}

TEST_F(MainWndFollowingTheNetwork, AnAssignedServerKeepsTheTab)
{
    ASSERT_TRUE(m_pWnd->IsMixerTabFollowingVNStatus());
    EXPECT_EQ(SetupSwitches(m_pWnd, m_pApi, [this] { Settle(); }), std::make_pair(0, 0));
}

TEST_F(MainWndWithoutServers, AProductWhoseMixerTabIgnoresTheNetworkStaysPut)
{
    m_pWnd->SetMixerTabFollowsVNStatus(false);
    EXPECT_EQ(SetupSwitches(m_pWnd, m_pApi, [this] { Settle(); }), std::make_pair(0, 0));
}

// After a recall the top bar shows the current channel's name and colour as the console holds
// them: a scene of the fixture brings back the fixture's console (the channel's own name and
// colour, as before the user gave others), a stored one what it was stored with.
TEST_F(MainWndTopBar, AfterARecallTheBarShowsTheCurrentChannelsNameAndColourAsTheConsoleHoldsThem)
{
    tqMixerNS::ZSTrackID track(-1, -1);
    ASSERT_EQ(m_pWnd->Services().GetCurrentChannelTrackID(track), 0);
    const ZTControlKey name{track.m_TrackType, track.m_Index, 8, -1, -1, -1};
    const ZTControlKey colour{track.m_TrackType, track.m_Index, 18, -1, -1, -1};
    const auto setChannel = [&](const char* text, double colourIndex) {
        tqMixerNS::ZSMixerControl rename;
        FillControlRef(rename, name);
        std::snprintf(rename.m_Text, sizeof rename.m_Text, "%s", text);
        ASSERT_EQ(m_pRx->SetMixerControl(&rename), 0);
        ASSERT_EQ(SetControlValue(colour, colourIndex), 0);
    };
    const auto consoleName = [&] {
        tqMixerNS::ZSMixerControl read;
        FillControlRef(read, name);
        EXPECT_EQ(m_pRx->GetMixerControl(&read), 0);
        return QString::fromLatin1(read.m_Text, static_cast<int>(strnlen(read.m_Text, sizeof read.m_Text)));
    };
    const QString fixtureName = consoleName();
    const double fixtureColour = ControlValue(colour);
    ASSERT_FALSE(fixtureName.isEmpty());
    ASSERT_NE(fixtureColour, 5.0);
    // Scene 2 is made to hold "Kick" in colour 3; the user then renames and recolours the channel.
    setChannel("Kick", 3.0);
    tqMixerNS::ZSMixerCommand store = tqMixerNS::MakeSceneCommand(tqMixerNS::eMixerCommandType_StoreScene, 1, 0);
    ASSERT_EQ(m_pRx->SendMixerCommand(&store), 0);
    setChannel("Kick Out", 5.0);
    Settle();

    const struct
    {
        const char* what;
        int scene;
        QString name;
        double colour;
    } cases[] = {
        {"a scene of the fixture", 2, fixtureName, fixtureColour},
        {"a stored scene", 1, QStringLiteral("Kick"), 3.0},
    };
    for (const auto& c : cases)
    {
        m_pWnd->Services().RecallScene(c.scene);
        Settle();
        EXPECT_EQ(consoleName(), c.name) << c.what;
        EXPECT_EQ(ControlValue(colour), c.colour) << c.what;
        EXPECT_EQ(m_pTopBar->GetCurrentChannelName(), c.name) << c.what;
        EXPECT_EQ(m_pTopBar->Form().ChnDisplayTextCtrl->GetFullText(), c.name) << c.what;
        EXPECT_EQ(m_pTopBar->Form().ChannelFrame->styleSheet(), m_pTopBar->GetChannelNameBGStyleString()) << c.what;
    }
}

// The channel's name in the top bar shows whole lines: a name with descenders ("g", "j", "p", "y")
// keeps them inside the field, and its ink reads on every colour of the console's palette.
TEST_F(MainWndTopBar, TheChannelNameKeepsItsDescendersAndReadsOnEveryColour)
{
    tqMixerNS::ZSTrackID track(-1, -1);
    ASSERT_EQ(m_pWnd->Services().GetCurrentChannelTrackID(track), 0);
    const ZTControlKey name{track.m_TrackType, track.m_Index, 8, -1, -1, -1};
    const ZTControlKey colour{track.m_TrackType, track.m_Index, 18, -1, -1, -1};
    tqMixerNS::ZSMixerControl rename;
    FillControlRef(rename, name);
    std::snprintf(rename.m_Text, sizeof rename.m_Text, "%s", "Guitar jumpy gypsy rhyth");
    ASSERT_EQ(m_pRx->SetMixerControl(&rename), 0);
    Settle();

    ZCInLineTextEdit* field = m_pTopBar->Form().ChnDisplayTextCtrl;
    ASSERT_TRUE(field->isVisible());
    // The field keeps one pixel free above and below its line, as a line edit does.
    const QFontMetrics metrics(field->font());
    EXPECT_LE(metrics.height() + 2, field->contentsRect().height())
        << "a line of " << metrics.height() << " px in a field of " << field->height() << " px";

    // Large type (18 px and more) reads at 3:1, smaller type needs 4.5:1.
    const double least = QFontInfo(field->font()).pixelSize() >= 18 ? 3.0 : 4.5;
    for (double index = 0.0; index < 16.0; index += 1.0)
    {
        ASSERT_EQ(SetControlValue(colour, index), 0);
        Settle();
        const QImage shown = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor band = tqMixerTest::DominantColour(shown, shown.rect());
        EXPECT_GE(tqMixerTest::InkContrast(shown, shown.rect(), band), least)
            << "colour " << index << " (" << band.name().toStdString() << ")";
    }
}

// Escape belongs to what has the keyboard: in the PATCH grid's name editor it cancels the edit (the
// name stays, nothing is sent, the window stays full screen); with no editor open it is the window's
// own Esc and leaves full screen. The keys go in as the window system hands them to the window.
TEST_F(MainWndTopBar, EscapeCancelsThePatchGridsNameEditAndOtherwiseLeavesFullScreen)
{
    m_pWnd->show();
    m_pWnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWnd));
    QTest::mouseClick(m_pTopBar->GetTabButtonPanel()->Button(4), Qt::LeftButton);
    auto* patch = dynamic_cast<ZCPatchTab_KQ4*>(m_pWnd->FindTabPage(4));
    ASSERT_NE(patch, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return patch->isVisible(); }, 5000));
    ZCMatrixControlImpl* grid = ZCMatrixControlImpl::From(patch->GetMatrixManager()->GetMatrixControl());
    ASSERT_NE(grid, nullptr);
    ZCMatrixControlModel& model = grid->Model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.LineCount(eMatrixAxis_Row) > 0; }, 5000));
    Settle();
    QWindow* window = m_pWnd->windowHandle();
    QTest::keyClick(window, Qt::Key_F8, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pWnd->isFullScreen(); }, 5000));

    const ZSMatrixLine first(0, 0);
    const auto shownName = [&] {
        const int cell = model.FindHeaderCell(eMatrixAxis_Row, first, 1);
        return cell < 0 ? QString() : model.Axis(eMatrixAxis_Row).cells[size_t(cell)].text;
    };
    const QString name = shownName();
    ASSERT_FALSE(name.isEmpty());
    const struct
    {
        const char* what;
        bool editing;
        bool fullScreenAfter;
    } rows[] = {
        {"the name's editor open", true, true},
        {"no editor open", false, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        QWidget* viewport = grid->Widget()->viewport();
        if (row.editing)
        {
            const int cell = model.FindHeaderCell(eMatrixAxis_Row, first, 1);
            ASSERT_GE(cell, 0);
            QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier,
                               grid->Widget()->HeaderCellRect(eMatrixAxis_Row, cell).center());
            auto* editor = viewport->findChild<QLineEdit*>(QStringLiteral("MatrixCellEditor"));
            ASSERT_NE(editor, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }, 5000));
            for (const char c : {'T', 'o', 'm'})
                QTest::keyClick(window, c);
            ASSERT_EQ(editor->text(), QStringLiteral("Tom"));
        }
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const auto* open = viewport->findChild<QLineEdit*>(QStringLiteral("MatrixCellEditor"));
                return open == nullptr || !open->isVisible();
            },
            5000))
            << "the editor stayed open";
        EXPECT_EQ(m_pWnd->isFullScreen(), row.fullScreenAfter);
        Settle();
        EXPECT_EQ(shownName(), name) << "the cancelled edit renamed the channel";
    }
}

// Stepping to a channel shows that channel's own name in the top bar, an empty one too, never the
// name of the channel before it; a rename typed there then logs the channel's own name as the old.
TEST_F(MainWndTopBar, SteppingToAChannelShowsItsOwnNameEvenAnEmptyOne)
{
    m_pWnd->show();
    m_pWnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWnd));
    tqMixerNS::ZSTrackID first(-1, -1);
    ASSERT_EQ(m_pWnd->Services().GetCurrentChannelTrackID(first), 0);
    const ZTControlKey nextName{first.m_TrackType, first.m_Index + 1, 8, -1, -1, -1};
    ZCInLineTextEdit* field = m_pTopBar->Form().ChnDisplayTextCtrl;
    const QString firstName = m_pTopBar->GetCurrentChannelName();
    ASSERT_FALSE(firstName.isEmpty());
    const struct
    {
        const char* what;
        const char* name;
    } rows[] = {
        {"a named channel", "Snare"},
        {"a channel without a name", ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        tqMixerNS::ZSMixerControl rename;
        FillControlRef(rename, nextName);
        std::snprintf(rename.m_Text, sizeof rename.m_Text, "%s", row.name);
        ASSERT_EQ(m_pRx->SetMixerControl(&rename), 0);
        Settle();
        ASSERT_EQ(field->GetFullText(), firstName);

        QTest::mouseClick(m_pTopBar->Form().NextBtn, Qt::LeftButton);
        tqMixerNS::ZSTrackID shown;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return m_pWnd->Services().GetCurrentChannelTrackID(shown) == 0 && shown.m_Index == first.m_Index + 1;
            },
            5000));
        Settle();
        EXPECT_EQ(m_pTopBar->GetCurrentChannelName(), QString::fromUtf8(row.name));
        EXPECT_EQ(field->GetFullText(), QString::fromUtf8(row.name));

        tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
        QTest::mouseDClick(field, Qt::LeftButton);
        ASSERT_FALSE(field->isReadOnly());
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("Tom"));
        QTest::keyClick(field, Qt::Key_Return);
        Settle();
        EXPECT_TRUE(log.Contains("Top Bar: Rename rack#" + std::to_string(first.m_Index + 2) + " \"" + row.name +
                                 "\" to \"Tom\""));

        QTest::mouseClick(m_pTopBar->Form().PrevBtn, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return m_pWnd->Services().GetCurrentChannelTrackID(shown) == 0 && shown.m_Index == first.m_Index; },
            5000));
        Settle();
    }
}
