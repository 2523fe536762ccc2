// The main window and the GUI builder over a recording engine: construction, timers, shortcuts and
// the firmware-folder watch; the builder's window, pages and words; the view change in two steps
// with the answer coming from a separate engine thread; the refusal of a locked console; the
// minimised-until-ready rule; the view-display events and the view-mode command.
#include "recordingmainwnd.h"
#include "zcchanneltab.h"
#include "zcmainpanel.h"
#include "zcmainwndevents.h"
#include "zcmainwndfirmwarefolder.h"
#include "zcmainwndtopbar.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcnotificationroad.h"
#include "zcpatchtab_kq4.h"
#include "zcscripteddialogs.h"
#include "zcsetuptab.h"
#include "zcsubviewpanel.h"
#include "zctopbar_common.h"
#include "zctopbar_kq.h"
#include "zctopbarbtnpanel.h"

#include "isysteminventorytab.h"
#include "itopbar.h"
#include "zccustomtab.h"
#include "zcguimask.h"
#include "zcoverviewtab.h"
#include "zemixerparamtype.h"
#include "zlogcapture.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zssurfacecommand.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <dlfcn.h>
#include <string>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class MainWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pWnd = new RecordingMainWnd();
        m_Builder.BuildMainWindow(m_pWnd);
        m_pTopBar = dynamic_cast<ZCTopBar_KQ*>(m_pWnd->Services().GetTopBar());
        ASSERT_NE(m_pTopBar, nullptr);
    }
    void TearDown() override
    {
        m_pWnd->StopEngine();
        delete m_pWnd;
    }
    ZCGeneralTabPage* Page(uint16_t view) { return dynamic_cast<ZCGeneralTabPage*>(m_pWnd->FindTabPage(view)); }
    QAbstractButton* TabButton(int view) { return m_pTopBar->GetTabButtonPanel()->Button(view); }
    void ShowAndComplete()
    {
        m_pWnd->SetEngineReady(true);
        m_pWnd->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWnd));
        m_pWnd->CompleteInitialization("KQ4", 0, &m_Builder);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Page(0)->isVisible() && m_pWnd->m_Answers == 1; }, 5000));
    }

    ZCMixerGUIBuilder_KQ4 m_Builder;
    RecordingMainWnd* m_pWnd = nullptr;
    ZCTopBar_KQ* m_pTopBar = nullptr;
};

TEST_F(MainWndTest, BuilderMakesTheWindowWithSixPagesAndTheirButtons)
{
    EXPECT_EQ(m_pWnd->size(), QSize(1280, 753));
    EXPECT_EQ(m_pWnd->minimumSize(), m_pWnd->maximumSize());
    EXPECT_EQ(m_pWnd->objectName(), QStringLiteral("ZCMixerAppMainWnd"));
    EXPECT_EQ(m_pTopBar->objectName(), QStringLiteral("TopBar_KQ"));
    EXPECT_EQ(m_pTopBar->GetTabButtonPanel()->findChildren<QAbstractButton*>().size(), 6);
    const char* names[] = {"MIXER1", "MIXER2", "CHANNEL", "SHOW", "PATCH", "SETUP"};
    for (uint16_t view = 0; view < 12; ++view)
    {
        ZCGeneralTabPage* page = Page(view);
        if (view >= 6)
        {
            EXPECT_EQ(page, nullptr);
            EXPECT_FALSE(m_pWnd->Services().HasTabPage(view));
            continue;
        }
        ASSERT_NE(page, nullptr) << view;
        EXPECT_EQ(page->GetTabName(), QString::fromLatin1(names[view]));
        EXPECT_EQ(page->isHidden(), view != 0) << names[view];
        ASSERT_NE(TabButton(view), nullptr);
        EXPECT_EQ(TabButton(view)->text(), QString::fromLatin1(names[view]));
        EXPECT_EQ(TabButton(view)->objectName(), QStringLiteral("TopBarButton_KQ"));
        EXPECT_EQ(m_pWnd->Services().GetTabPageIndex(view), view);
    }
    ASSERT_NE(m_pTopBar->GetLockPage(), nullptr);
    EXPECT_TRUE(m_pTopBar->GetLockPage()->isHidden());
    EXPECT_EQ(m_pTopBar->GetLockPage()->size(), QSize(1280, 693));
    EXPECT_NE(m_pWnd->Services().GetPatchTab(), nullptr);
    EXPECT_NE(m_pWnd->Services().GetUserKeyHandler(), nullptr);

    // The setup tab's selector column holds one button per page, the inventory checked.
    auto* selector = Page(5)->findChild<ZCCustomTab*>(QStringLiteral("ViewSelectorPanel_KQ4"));
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->ButtonCount(), 3);
    auto* setup = dynamic_cast<ZCSetupTab*>(Page(5));
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(setup->GetSystemInventoryTab(), nullptr);
    EXPECT_EQ(selector->CheckedId(), setup->GetSystemInventoryTab()->GetInventoryPageId());
    // The show tab hosts its three pages under their ids.
    for (int id : {5, 6, 7})
        EXPECT_NE(Page(3)->FindChildPage(id), nullptr) << id;
}

TEST_F(MainWndTest, ConstructionArmsNothingButMakesTheTimersAndShortcuts)
{
    struct TimerRow
    {
        QTimer* timer;
        int interval;
    } rows[] = {{&m_pWnd->Services().TopBarActions().GetMessageTimer(), 10000},
                {&m_pWnd->Services().GetIncompatibilityTimer(), 4000},
                {m_pWnd->GetClockTimer(), 1000}};
    for (const TimerRow& row : rows)
    {
        ASSERT_NE(row.timer, nullptr);
        EXPECT_TRUE(row.timer->isSingleShot());
        EXPECT_EQ(row.timer->interval(), row.interval);
        EXPECT_FALSE(row.timer->isActive());
    }
    EXPECT_FALSE(m_pWnd->Services().TopBarActions().GetTempoLedTimer().isActive());
    EXPECT_FALSE(m_pWnd->Services().TopBarActions().GetTempoLedTimer().isSingleShot());
    for (const char* keys : {"CTRL+F8", "Esc", "Ctrl+SHIFT+ALT++", "Ctrl+T", "Ctrl+S"})
    {
        QShortcut* shortcut = m_pWnd->FindShortcut(QString::fromLatin1(keys));
        ASSERT_NE(shortcut, nullptr) << keys;
        EXPECT_EQ(shortcut->context(), Qt::ApplicationShortcut) << keys;
    }
    EXPECT_FALSE(m_pWnd->FindShortcut(QStringLiteral("Ctrl+T"))->autoRepeat());
    EXPECT_TRUE(m_pWnd->GetNotificationRoad().HasSectionControlHandler({14, 0xFFFFFFFFu, 0xFFFFFFFFu, 0}));
    EXPECT_TRUE(m_pWnd->GetNotificationRoad().HasSectionControlHandler({8, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}));

    emit m_pWnd->FindShortcut(QStringLiteral("Ctrl+SHIFT+ALT++"))->activated();
    ASSERT_EQ(m_pWnd->Commands(), std::vector<int>{4018});
    EXPECT_EQ(m_pWnd->CommandTags(), std::vector<int>{256});

    QSignalSpy save(&m_pWnd->GetEvents(), &ZCMainWndEvents::saveSession);
    ZCScriptedDialogs dialogs;
    dialogs.AnswerFileDlg(QString());  // the save of an untitled session asks for a file
    emit m_pWnd->FindShortcut(QStringLiteral("Ctrl+S"))->activated();
    EXPECT_EQ(save.count(), 1);
    EXPECT_EQ(dialogs.FileDlgs().size(), 1u);

    // A tempo starts the LED at half a beat.
    emit m_pWnd->GetEvents().tempoChanged(120.0);
    EXPECT_TRUE(m_pWnd->Services().TopBarActions().GetTempoLedTimer().isActive());
    EXPECT_EQ(m_pWnd->Services().TopBarActions().GetTempoLedTimer().interval(), 250);
}

// What is not built yet says so: the operations with an answer give eNotImplemented, the others
// leave a line in the log; none reports a success it did not have.
TEST_F(MainWndTest, CompletionStartsTheClockAndShowsTheFirstViewAfterTheAnswer)
{
    QSignalSpy recallSafe(&m_pWnd->GetEvents(), &ZCMainWndEvents::changeRoutingRecallSafe);
    m_pWnd->m_LoadOption.clear();
    ShowAndComplete();
    EXPECT_TRUE(m_pWnd->GetClockTimer()->isActive());
    EXPECT_TRUE(m_pTopBar->GetStatusPart()->GetMeterTimer()->isActive());
    EXPECT_EQ(recallSafe.count(), 1);
    EXPECT_EQ(m_pWnd->m_FriendlyDeviceId, "host-uuid-1");  // the device id is the host's identity
    EXPECT_EQ(m_pWnd->GetCurrentView(), 0);
    EXPECT_EQ(m_pWnd->Services().GetMixerLabel(), QStringLiteral("Mixer"));
    EXPECT_EQ(m_pWnd->Services().GetProductDisplayName(), QStringLiteral("Quorvel KQ4"));
    EXPECT_EQ(m_pWnd->Services().GetProductCode(), "KQ4");
    // The missing firmware folder starts no watch and no rescan.
    EXPECT_TRUE(m_pWnd->Services().FirmwareFolder().GetWatcher().files().isEmpty());
    EXPECT_TRUE(m_pWnd->Services().FirmwareFolder().GetWatcher().directories().isEmpty());
    EXPECT_FALSE(m_pWnd->Services().FirmwareFolder().GetSettleTimer().isActive());
}

TEST_F(MainWndTest, AFailedHostIdentityReadWritesNoFriendlyName)
{
    m_pWnd->m_HostIdResult = -1;
    ShowAndComplete();
    EXPECT_TRUE(m_pWnd->m_FriendlyDeviceId.empty());
    for (int type : m_pWnd->m_Writes)
        EXPECT_NE(type, tqMixerNS::eMixerParamType_HBFriendlyName);
}

TEST_F(MainWndTest, TheFirmwareFolderIsWatchedWholeAndOneRescanIsArmed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    QFile file(dir.filePath(QStringLiteral("sub/fw.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    m_pWnd->m_FWFolder = dir.path();
    ShowAndComplete();
    const QFileSystemWatcher& watcher = m_pWnd->Services().FirmwareFolder().GetWatcher();
    EXPECT_EQ(watcher.directories().size(), 2);
    EXPECT_EQ(watcher.files().size(), 1);
    EXPECT_TRUE(m_pWnd->Services().FirmwareFolder().GetSettleTimer().isActive());
    EXPECT_EQ(m_pWnd->Services().FirmwareFolder().GetSettleTimer().interval(), 1000);
    EXPECT_TRUE(m_pWnd->Services().FirmwareFolder().GetSettleTimer().isSingleShot());
}

TEST_F(MainWndTest, AViewIsShownOnlyAfterTheEngineThreadAnswers)
{
    ShowAndComplete();
    m_pWnd->ClearRecords();
    m_pWnd->HoldAnswers(true);
    QTest::mouseClick(TabButton(3), Qt::LeftButton);
    // Told the engine: SHOW shown, MIXER1 no longer; the page waits for the answer.
    const std::vector<SentEvent> events = m_pWnd->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].view, 3);
    EXPECT_EQ(events[0].path[0], 1);
    EXPECT_EQ(events[0].path[1], 0);
    EXPECT_EQ(events[0].path[2], 3);
    EXPECT_EQ(events[0].path[3], 0xFFFF);
    EXPECT_EQ(events[0].value, 1.0);
    EXPECT_EQ(events[1].view, 0);
    EXPECT_EQ(events[1].value, 0.0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Page(3)->isVisible());
    EXPECT_TRUE(Page(0)->isVisible());
    EXPECT_EQ(m_pTopBar->GetCheckedTabId(), 0);  // the old tab stays selected until the answer

    m_pWnd->HoldAnswers(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Page(3)->isVisible(); }, 5000));
    EXPECT_FALSE(Page(0)->isVisible());
    EXPECT_EQ(m_pTopBar->GetCheckedTabId(), 3);
    EXPECT_EQ(m_pWnd->GetCurrentView(), 3);
    EXPECT_EQ(m_pWnd->GetPreviousView(), 0);
    // MIXER1 was deactivated: its overview module's window is hidden.
    auto* mixer1 = dynamic_cast<ZCOverviewTab*>(Page(0));
    ASSERT_NE(mixer1, nullptr);
    EXPECT_TRUE(mixer1->IsPluginLoaded());
    EXPECT_FALSE(mixer1->IsPluginShown());

    // Asking for the current view again sends only the "shown" event.
    m_pWnd->ClearRecords();
    QMetaObject::invokeMethod(m_pWnd, "SendViewChangeRequest", Q_ARG(int32_t, 3));
    ASSERT_EQ(m_pWnd->Events().size(), 1u);
    EXPECT_EQ(m_pWnd->Events()[0].value, 1.0);
}

TEST_F(MainWndTest, TheChannelViewSendsItsCommandAndAnswersComeFromTheEngineThreadOnly)
{
    ShowAndComplete();
    m_pWnd->ClearRecords();
    QTest::mouseClick(TabButton(2), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Page(2)->isVisible(); }, 5000));
    const std::vector<int> commands = m_pWnd->Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), 4027), commands.end());
    EXPECT_NE(dynamic_cast<ZCChannelTab*>(Page(2)), nullptr);  // whose activation is its own test

    // The same answer on the GUI thread is refused: nothing blocks, nothing changes.
    m_pWnd->m_bEngineAnswers = false;
    QTest::mouseClick(TabButton(4), Qt::LeftButton);
    ZSSurfaceControlInfo info;
    info.m_ControlID.m_ViewID.m_View = 4;
    info.m_ControlID.m_Path[0] = 0;
    info.m_ControlID.m_Path[1] = 4;
    ZSNotificationWrapper wrapper{&info, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
    m_pWnd->GetNotificationRoad().NotifySurface(&wrapper);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Page(4)->isVisible());
    EXPECT_TRUE(Page(2)->isVisible());
}

TEST_F(MainWndTest, ALockedConsoleRefusesTopBarClicksUntilUnlocked)
{
    ShowAndComplete();
    struct Row
    {
        bool locked;
        bool surface;
        int readResult;
        bool changes;
    } rows[] = {{true, true, 0, false}, {true, false, 0, true}, {true, true, -7, true}, {false, true, 0, true}};
    uint16_t expected = 0;
    for (const Row& row : rows)
    {
        m_pWnd->SetLocked(row.locked, row.surface);
        m_pWnd->m_LockReadResult = row.readResult;
        m_pWnd->ClearRecords();
        const uint16_t target = expected == 3 ? 5 : 3;
        QTest::mouseClick(TabButton(target), Qt::LeftButton);
        if (row.changes)
        {
            ASSERT_TRUE(QTest::qWaitFor([&] { return Page(target)->isVisible(); }, 5000));
            expected = target;
        }
        else
        {
            QCoreApplication::processEvents();
            EXPECT_TRUE(m_pWnd->Events().empty());
            EXPECT_TRUE(Page(expected)->isVisible());
            EXPECT_EQ(m_pTopBar->GetCheckedTabId(), expected);
        }
        EXPECT_EQ(m_pWnd->GetCurrentView(), expected);
    }
}

TEST_F(MainWndTest, KeysGoToTheSurfacesOnceTheMixerIsReady)
{
    m_pWnd->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWnd));
    for (bool ready : {false, true})
    {
        m_pWnd->SetEngineReady(ready);
        m_pWnd->ClearRecords();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(m_pWnd, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(m_pWnd, &release);
        const std::vector<SentEvent> events = m_pWnd->Events();
        ASSERT_EQ(events.size(), ready ? 1u : 0u);
        if (ready)
        {
            EXPECT_EQ(events[0].view, 6);
            EXPECT_EQ(events[0].path[0], 3);
            EXPECT_EQ(events[0].value, static_cast<double>(Qt::Key_A));  // the release sends nothing
        }
    }
}

TEST_F(MainWndTest, ViewDisplayEventsAndViewModeCommandsByView)
{
    struct Row
    {
        uint16_t view;
        bool shown;
        int result;
    } rows[] = {{0, true, 0}, {7, true, 0}, {8, true, -25}, {9, false, 0}, {11, false, 0}, {12, true, -25}};
    for (const Row& row : rows)
    {
        m_pWnd->ClearRecords();
        EXPECT_EQ(m_pWnd->Services().SetViewDisplay(row.view, row.shown), row.result) << row.view;
        const std::vector<SentEvent> events = m_pWnd->Events();
        ASSERT_EQ(events.size(), row.result == 0 ? 1u : 0u) << row.view;
        if (!events.empty())
        {
            EXPECT_EQ(events[0].path[2], row.view);
            EXPECT_EQ(events[0].value, row.shown ? 1.0 : 0.0);
        }
    }
    struct ModeRow
    {
        uint16_t view;
        int mode;
        int result;
        int code;  // -1: nothing sent
    } modes[] = {{0, 11, 0, 0}, {11, 12, 0, 22}, {10, 1, -1, -1}, {4, 1, 0, 4}};
    for (const ModeRow& row : modes)
    {
        m_pWnd->m_InterMap.clear();
        EXPECT_EQ(m_pWnd->ToggleMode(row.view, row.mode), row.result) << row.view;
        if (row.code < 0)
        {
            EXPECT_TRUE(m_pWnd->m_InterMap.empty());
            continue;
        }
        ASSERT_EQ(m_pWnd->m_InterMap.size(), 1u);
        const ZSSurfaceCommand& c = m_pWnd->m_InterMap[0];
        EXPECT_EQ(c.m_Size, 157u);
        EXPECT_EQ(c.m_Command, row.mode);
        EXPECT_EQ(c.m_Param1, 6);
        EXPECT_EQ(c.m_Param2, row.code);
        EXPECT_EQ(c.m_Param3, 1);
    }
    EXPECT_EQ(m_pWnd->ShowTab(9), -1);
}

TEST(MainWndReady, TheWindowStaysMinimisedUntilTheMixerIsReady)
{
    ZSStartupOptions options;
    options.m_bShowSplashScreen = 0;
    ZCMixerGUIBuilder_KQ4 builder;
    auto* wnd = new RecordingMainWnd(options);
    builder.BuildMainWindow(wnd);
    QSignalSpy showMain(&wnd->GetEvents(), &ZCMainWndEvents::showMainView);
    wnd->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wnd->isMinimized(); }, 5000));
    wnd->setWindowState(Qt::WindowNoState);
    ASSERT_TRUE(QTest::qWaitFor([&] { return wnd->isMinimized(); }, 5000));
    EXPECT_FALSE(wnd->IsEngineReady());

    // The mixer-ready message arrives from the engine's thread.
    std::thread engine([&] {
        ZSMixerMsg ready;
        ready.m_MsgKind = 0;
        ZSNotificationWrapper wrapper{&ready, ZSNotificationWrapper::eFamilyEngineStruct, 0};
        wnd->GetNotificationRoad().NotifySurface(&wrapper);
    });
    engine.join();
    // The message crosses to this thread, where the window learns the mixer is ready.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wnd->IsEngineReady(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wnd->isMinimized() && wnd->Services().IsMainViewShown(); }, 5000));
    EXPECT_EQ(showMain.count(), 1);
    const std::vector<int> commands = wnd->Commands();
    const std::vector<int> tags = wnd->CommandTags();
    for (int type : {4038, 4026})
    {
        auto it = std::find(commands.begin(), commands.end(), type);
        ASSERT_NE(it, commands.end()) << type;
        EXPECT_EQ(tags[it - commands.begin()], 0) << type;  // the view and ready commands carry 0
    }
    wnd->StopEngine();
    delete wnd;
}

// The main window as the builder makes it at a start without the splash screen, before any show.
std::unique_ptr<ZCMixerAppMainWnd> BuildWindowWithoutSplash()
{
    ZSStartupOptions options;
    options.m_bShowSplashScreen = 0;
    ZCMixerGUIBuilder_KQ4 builder;
    return std::unique_ptr<ZCMixerAppMainWnd>(builder.CreateMainWindow(options));
}

// The start shows the window once it is built (minimised until the mixer is ready); building it
// shows nothing. Shown while it was being built, the half-made window ran its refresh, two reads
// of the whole network inventory against no engine, and its repaint, all of which its real show
// does again.
TEST(MainWndReady, BuildingTheWindowDoesNotShowIt)
{
    std::unique_ptr<ZCMixerAppMainWnd> wnd = BuildWindowWithoutSplash();
    ASSERT_TRUE(wnd);
    QCoreApplication::processEvents();
    EXPECT_FALSE(wnd->isVisible());
    // Still counted as minimised, so that its first show is a minimised one.
    EXPECT_TRUE(wnd->isMinimized());
    wnd->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return wnd->isVisible() && wnd->isMinimized(); }, 5000));
}

// Before the console names its session (its start-up notices may come first and wait for the
// user), the window carries the product's name, not the program file's.
TEST(MainWndReady, TheWindowIsTitledWithTheProductBeforeTheSessionIsNamed)
{
    std::unique_ptr<ZCMixerAppMainWnd> wnd = BuildWindowWithoutSplash();
    ASSERT_TRUE(wnd);
    EXPECT_EQ(wnd->windowTitle().toStdString(), "Quorvel KQ4");
    EXPECT_EQ(wnd->windowTitle(), wnd->Services().GetProductDisplayName());
}

TEST_F(MainWndTest, EscLeavesFullScreenOnlyForTheActiveMainWindow)
{
    ShowAndComplete();
    m_pWnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWnd));
    QSignalSpy normal(&m_pWnd->GetEvents(), &ZCMainWndEvents::showNormalWindowRequested);
    QShortcut* esc = m_pWnd->FindShortcut(QStringLiteral("Esc"));
    QShortcut* toggle = m_pWnd->FindShortcut(QStringLiteral("CTRL+F8"));
    emit esc->activated();  // active, not full screen: nothing
    EXPECT_FALSE(m_pWnd->isFullScreen());
    EXPECT_EQ(normal.count(), 0);
    emit toggle->activated();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pWnd->isFullScreen(); }, 5000));
    EXPECT_TRUE(m_pTopBar->Form().FullScreenBtn->isChecked());
    EXPECT_TRUE(m_pWnd->Services().IsFullScreen());

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    emit esc->activated();  // another window is active: it is asked to come back to normal
    EXPECT_EQ(normal.count(), 1);
    EXPECT_TRUE(m_pWnd->isFullScreen());

    m_pWnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pWnd));
    emit esc->activated();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pWnd->isFullScreen(); }, 5000));
    EXPECT_FALSE(m_pTopBar->Form().FullScreenBtn->isChecked());
}

TEST_F(MainWndTest, TheTopBarsFullScreenButtonActsOnTheMainWindowWhateverWindowIsActive)
{
    ShowAndComplete();
    // Another window is still the active one when the main window's own button is clicked (the
    // window system's activation of the main window not through yet).
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QSignalSpy toPopUps(&m_pWnd->GetEvents(), &ZCMainWndEvents::toggleFullScreenRequested);
    QPushButton* button = m_pTopBar->Form().FullScreenBtn;
    button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pWnd->isFullScreen(); }, 5000));
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(toPopUps.count(), 0);
    button->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_pWnd->isFullScreen(); }, 5000));
    EXPECT_FALSE(button->isChecked());
    // The key acts on the active window: here the other one, which no pop-up is.
    emit m_pWnd->FindShortcut(QStringLiteral("CTRL+F8"))->activated();
    EXPECT_FALSE(m_pWnd->isFullScreen());
    EXPECT_EQ(toPopUps.count(), 1);
}

TEST(GUIBuilderKQ4, WordsPanelsAndProductNames)
{
    ZCMixerGUIBuilder_KQ4 builder;
    EXPECT_EQ(builder.GetChannelWord(), "channel");
    EXPECT_EQ(builder.GetSceneWord(), "Scene");
    EXPECT_FALSE(builder.IsGroupScopeEnabled());
    EXPECT_EQ(builder.GetMixerLabel(), QStringLiteral("Mixer"));
    EXPECT_EQ(builder.GetProductDisplayName(), QStringLiteral("Quorvel KQ4"));
    EXPECT_EQ(builder.GetSessionFileExtensions(), QStringList{QStringLiteral("qrv")});
    EXPECT_STREQ(builder.GetEmptyText(), "");
    const QString variants = builder.GetProductNameVariants();
    EXPECT_EQ(variants.size(), 71);
    const QStringList names = variants.split(QLatin1Char('\n'));
    ASSERT_EQ(names.size(), 9);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(names[i].size(), i + 3) << names[i].toStdString();

    QWidget parent;
    ZCMainWndEvents events;
    EXPECT_EQ(builder.CreateSubViewPanel(true, -1, nullptr, &events, &parent), nullptr);
    EXPECT_TRUE(parent.children().isEmpty());
    ZCMainWndInterface* intf = reinterpret_cast<ZCMainWndInterface*>(&parent);  // only checked for null
    for (int round = 0; round < 2; ++round)
    {
        QWidget* panel = builder.CreateMainSelectorPanel(intf, &events, &parent);
        EXPECT_EQ(builder.GetMainSelectorButtons().size(), 5u);
        auto* main = qobject_cast<ZCMainPanel*>(panel);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->ButtonGroup()->buttons().size(), 5);
        EXPECT_EQ(main->ButtonGroup()->checkedId(), 0);
        EXPECT_EQ(panel->size(), QSize(316, 79));
        // Shown and laid out, every button lies whole within the panel: none is cut at its bottom edge.
        parent.show();
        ASSERT_NE(panel->layout(), nullptr);
        panel->layout()->activate();
        for (QAbstractButton* button : main->ButtonGroup()->buttons())
            EXPECT_TRUE(panel->rect().contains(button->geometry()))
                << button->geometry().y() << "+" << button->height() << " in " << panel->height();
    }
}

TEST_F(MainWndTest, PatchTabIsBuiltWithItsPanelsGridAndCornersAndStartsOnInputA)
{
    auto* patch = dynamic_cast<ZCPatchTab_KQ4*>(Page(4));
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->objectName(), QStringLiteral("PatchTabFrame"));
    EXPECT_TRUE(patch->styleSheet().contains(QStringLiteral("patch_bg.png")));
    EXPECT_EQ(patch->size(), QSize(1280, 693));
    EXPECT_EQ(patch->GetSubViews(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(patch->GetCurrentSubView(), 0);
    EXPECT_EQ(patch->GetMainSelectorBtn(), 0);
    ASSERT_EQ(patch->RowSelectorBtns().size(), 4u);
    EXPECT_EQ(patch->RowSelectorBtns().at(0).at(1).strCaption, QStringLiteral("Input\nB"));
    EXPECT_EQ(patch->RowSelectorBtns().at(4).at(0).iBtnId, 7);
    EXPECT_FALSE(patch->RowSelectorBtns().at(4).at(0).bEnabled);
    EXPECT_EQ(patch->ColSelectorBtns().count(2), 1u);
    ASSERT_NE(patch->MatrixControlFrame(), nullptr);
    EXPECT_EQ(patch->MatrixControlFrame()->size(), QSize(1106, 589));
    ASSERT_NE(patch->RowSelectorPanel(), nullptr);
    EXPECT_EQ(patch->RowSelectorPanel()->size(), QSize(79, 588));
    ASSERT_NE(patch->ColSelectorPanel(), nullptr);
    EXPECT_EQ(patch->ColSelectorPanel()->size(), QSize(877, 79));
    // The corners show the pictures; the outputs' two sub views share one.
    ZCMatrixManager* manager = patch->GetMatrixManager();
    ASSERT_NE(manager, nullptr);
    for (int subView : patch->GetSubViews())
    {
        const ZSMatrixViewProperties* properties = manager->GetViewData(subView)->pViewProperties;
        ASSERT_NE(properties, nullptr) << subView;
        EXPECT_EQ(QString::fromUtf8(properties->szCornerImage), patch->SubViewCornerImages().at(subView)) << subView;
        EXPECT_STREQ(properties->szCornerText, "") << subView;
    }
    EXPECT_STREQ(manager->GetViewData(3)->pViewProperties->szCornerImage,
                 manager->GetViewData(4)->pViewProperties->szCornerImage);
    // Nothing is asked of the engine until the page is shown.
    EXPECT_TRUE(m_pWnd->m_ViewModes.empty());
}

TEST_F(MainWndTest, SubViewsAndRestoresReachThePatchTab)
{
    ShowAndComplete();
    auto* patch = dynamic_cast<IPatchTab*>(Page(4));
    ASSERT_NE(patch, nullptr);
    QTest::mouseClick(TabButton(4), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Page(4)->isVisible(); }, 5000));
    // Shown through the top bar, the page asks the engine for the sub view it starts in.
    ASSERT_FALSE(m_pWnd->m_ViewModes.empty());
    EXPECT_EQ(m_pWnd->m_ViewModes.back(), 0);

    // Surface requests 12, 13, 14 pick device to device, latency and link groups; others nothing.
    struct Row
    {
        int surfaceSubView;
        int mainBtn;
        int reported;  // -1: no report
    };
    const Row rows[] = {{12, 3, 6}, {13, 5, 8}, {14, 6, 9}, {0, 6, -1}, {5, 6, -1}};
    for (const Row& row : rows)
    {
        m_pWnd->m_ViewModes.clear();
        emit m_pWnd->GetEvents().changeCurrentSubView(static_cast<uint16_t>(row.surfaceSubView));
        if (row.reported >= 0)
        {
            EXPECT_EQ(patch->GetMainSelectorBtn(), row.mainBtn) << row.surfaceSubView;
            ASSERT_FALSE(m_pWnd->m_ViewModes.empty()) << row.surfaceSubView;
            EXPECT_EQ(m_pWnd->m_ViewModes.front(), row.reported) << row.surfaceSubView;
            EXPECT_EQ(patch->GetCurrentSubView(), row.reported);
        }
        else
        {
            EXPECT_TRUE(m_pWnd->m_ViewModes.empty()) << row.surfaceSubView;
            EXPECT_EQ(patch->GetCurrentSubView(), 9);
        }
    }
    // Link and latency groups hide both selector panels; device to device shows the row panel.
    EXPECT_TRUE(patch->RowSelectorPanel()->isHidden());
    EXPECT_TRUE(patch->ColSelectorPanel()->isHidden());
    patch->OnMainSelectorPanelBtnClicked(3);
    EXPECT_FALSE(patch->RowSelectorPanel()->isHidden());
    EXPECT_FALSE(patch->ColSelectorPanel()->isHidden());

    const size_t reports = m_pWnd->m_ViewModes.size();
    m_pWnd->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pWnd->isMinimized(); }, 5000));
    EXPECT_EQ(m_pWnd->m_ViewModes.size(), reports);
    m_pWnd->showNormal();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pWnd->m_ViewModes.size() > reports; }, 5000));
    EXPECT_EQ(m_pWnd->m_ViewModes.back(), 6);
}

TEST_F(MainWndTest, ADetachedPageIsBroughtForwardAndStaysActive)
{
    ShowAndComplete();
    // MIXER1, shown first, leaves the top bar for a window of its own that keeps showing it.
    ZCGeneralTabPage* show = Page(0);
    m_pTopBar->RemoveTabPage(0);
    QWidget popup;
    show->setParent(&popup);
    popup.show();
    show->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));

    m_pWnd->ClearRecords();
    QSignalSpy front(&m_pWnd->GetEvents(), &ZCMainWndEvents::showTabPageRequested);
    EXPECT_EQ(m_pWnd->ShowTab(0), 0);
    ASSERT_EQ(front.count(), 1);
    EXPECT_EQ(front.at(0).at(0).toInt(), 0);
    EXPECT_TRUE(m_pWnd->Events().empty());  // no view change for a detached page

    // The detached MIXER1 stays active: its overview module's window stays shown.
    auto* overview = dynamic_cast<ZCOverviewTab*>(show);
    ASSERT_NE(overview, nullptr);
    ASSERT_TRUE(overview->IsPluginShown());
    QTest::mouseClick(TabButton(5), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Page(5)->isVisible(); }, 5000));
    EXPECT_TRUE(overview->IsPluginShown());
    show->setParent(m_pWnd);  // back to the window, which deletes it with itself
}

// The overview module's views are laid over their pages: a move of the main window tells both
// overview pages to follow, as a move of a detached page's window does.
TEST_F(MainWndTest, AMoveOfTheMainWindowRedrawsBothOverviewPages)
{
    ShowAndComplete();
    const std::string path =
        QCoreApplication::applicationDirPath().toStdString() + "/Modules/Overview.bundle/Contents/Linux64/Overview.so";
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr) << "the overview module is not loaded";
    auto calls = reinterpret_cast<void (*)(uint16_t, std::vector<std::string>*)>(dlsym(module, "OverviewModule_Calls"));
    dlclose(module);
    ASSERT_NE(calls, nullptr);
    const auto redraws = [&](uint16_t view) {
        std::vector<std::string> made;
        calls(view, &made);
        return std::count(made.begin(), made.end(), std::string("Redraw@gui"));
    };
    const auto before0 = redraws(0);
    const auto before1 = redraws(1);

    m_pWnd->move(m_pWnd->pos() + QPoint(40, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return redraws(0) > before0 && redraws(1) > before1; }, 5000))
        << "MIXER1 " << redraws(0) - before0 << ", MIXER2 " << redraws(1) - before1 << " redraws";
}

}  // namespace
