// The main window's scene operations against the simulated console in this process: store (with
// its question), recall absolute and relative, undo, names, notes, hot slots, remote ids, move,
// copy and paste, delete, the scene menus in pages of 25, the updates into chosen scenes, and the
// bounded wait of the engine's thread for the scene menu to close.
#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "isceneactionadder.h"
#include "simconsoletestsupport.h"
#include "zcconsolesettle.h"
#include "zccustommsgbox.h"
#include "zcenginelink.h"
#include "zcfakemainwnd.h"
#include "zcfakemainwndoperations.h"
#include "zcmainwndscenes.h"
#include "zcmainwndtopbar.h"
#include "zcmixerappmainwnd.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcnotificationroad.h"
#include "zcscripteddialogs.h"
#include "zctopbar_kq.h"
#include "zemixerparamtype.h"
#include "zsmixercommandscenes.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"

using namespace tqMixerNS;

namespace {

using ZTKey = std::array<int32_t, 6>;
constexpr ZTKey kInputMute{0, 0, 7, -1, -1, 11};
constexpr ZTKey kDcaControl{12, 0, 0, -1, -1, 17};
constexpr ZTKey kSafeMute{0, 31, 7, -1, -1, 11};

const char* const kThreeScenes = "fixture: 1\n"
                                 "scenes:\n"
                                 "  recalled: 0\n"
                                 "  list:\n"
                                 "    - {name: Soundcheck, note: \"doors 19:00\", rid: 1}\n"
                                 "    - {name: Opener, scope: {cids: [[12, -1, -1, -1, -1, -1]]}}\n"
                                 "    - {name: Encore}\n"
                                 "recall_safe: {cids: [[0, 31, -1, -1, -1, -1]]}\n";

// The window's engine road is the console's; the SHOW page's selection and the current channel
// are the test's.
class ZCScenesConsoleWnd : public ZCFakeMainWnd
{
public:
    explicit ZCScenesConsoleWnd(ZCRx_App*& rx) : m_pRx(rx) {}

    int GetMixerParam(ZSMixerParam* param) override { return m_pRx->GetMixerParam(param); }
    int SetMixerParam(ZSMixerParam* param) override { return m_pRx->SetMixerParam(param); }
    int SendMixerCommand(ZSMixerCommand* command) override
    {
        m_Sent.push_back({command->m_CommandType, command->m_Arg2, command->m_Arg3, command->m_Size});
        return m_pRx->SendMixerCommand(command);
    }
    int GetSelectedSceneIndex() override { return m_Selected; }
    int GetCurrentChannelTrackID(ZSTrackID& track) override
    {
        track = m_Current;
        return 0;
    }

    struct ZSSent
    {
        int32_t m_Type, m_Scene, m_Mode, m_Size;
    };
    std::vector<ZSSent> m_Sent;
    int m_Selected = -1;
    ZSTrackID m_Current{0, 4};

private:
    ZCRx_App*& m_pRx;
};

class ZCNamesAdder : public ISceneActionAdder
{
public:
    void AddSceneAction(QMenu* subMenu, const QString& name, int sceneIndex) override
    {
        subMenu->addAction(name)->setData(sceneIndex);
        ++m_Added;
    }
    int m_Added = 0;
};

class MainWndScenes : public ZCSimConsoleTest
{
protected:
    void Start(const char* fixture = kThreeScenes)
    {
        m_pApi->UseFixtureText(fixture);
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        m_pWnd = std::make_unique<ZCScenesConsoleWnd>(m_pRx);
        m_pScenes = std::make_unique<ZCMainWndScenes>(*m_pWnd, m_Window);
        QObject::connect(&m_Window.GetEvents(), &ZCMainWndEvents::storeNewScene, [this] { ++m_StoreNewScene; });
    }
    void TearDown() override
    {
        m_pScenes.reset();
        m_pWnd.reset();
        ZCSimConsoleTest::TearDown();
    }

    QStringList Names()
    {
        std::vector<SceneListEntry> list;
        m_pScenes->GetScenesList(list);
        QStringList names;
        for (const SceneListEntry& e : list)
            names << e.m_strName;
        return names;
    }
    // The scenes the sent commands of a type named at 52.
    std::vector<int> SentScenes(int type)
    {
        std::vector<int> scenes;
        for (const auto& s : m_pWnd->m_Sent)
            if (s.m_Type == type)
                scenes.push_back(s.m_Scene);
        return scenes;
    }

    std::unique_ptr<ZCScenesConsoleWnd> m_pWnd;
    std::unique_ptr<ZCMainWndScenes> m_pScenes;
    ZCFakeMainWndOperations m_Window;
    int m_StoreNewScene = 0;
};

}  // namespace

TEST_F(MainWndScenes, StoreChangeRecallAndUndoEndToEnd)
{
    Start();
    for (const ZTKey& key : {kInputMute, kDcaControl, kSafeMute})
        ASSERT_EQ(SetControlValue(key, 1.0), 0);
    ASSERT_EQ(m_pScenes->RecallScene(1), 0);  // scene 1 is recalled: a store goes there
    for (const ZTKey& key : {kInputMute, kDcaControl, kSafeMute})
        ASSERT_EQ(SetControlValue(key, 1.0), 0);
    ASSERT_EQ(m_pScenes->RequestStoreScene(true), 0);
    EXPECT_EQ(SentScenes(eMixerCommandType_StoreScene), std::vector<int>{1});

    for (const ZTKey& key : {kInputMute, kDcaControl, kSafeMute})
        ASSERT_EQ(SetControlValue(key, 0.25), 0);
    ASSERT_EQ(m_pScenes->RecallScene(1), 0);
    EXPECT_EQ(ControlValue(kInputMute), 1.0);    // scoped, not recall safe: back
    EXPECT_EQ(ControlValue(kDcaControl), 0.25);  // outside the scene's scope
    EXPECT_EQ(ControlValue(kSafeMute), 0.25);    // recall safe
    EXPECT_EQ(m_pScenes->GetSceneRecalledIndex(), 1);

    ASSERT_EQ(m_pScenes->UndoScene(), 0);
    EXPECT_EQ(ControlValue(kInputMute), 0.25);
    EXPECT_EQ(ControlValue(kDcaControl), 0.25);
    EXPECT_EQ(ControlValue(kSafeMute), 0.25);
    EXPECT_EQ(m_pScenes->RecallScene(-1), -1);  // nothing is sent for -1
}

TEST_F(MainWndScenes, RelativeRecallWalksTheListUnlessARemoteConsoleOrTheSceneLockHoldsIt)
{
    Start();
    const struct
    {
        int step;
        int recalled;
    } walk[] = {{1, 1}, {1, 2}, {1, 2}, {-1, 1}};
    for (const auto& w : walk)
    {
        EXPECT_EQ(m_pScenes->RecallRelative(w.step), 0);
        EXPECT_EQ(m_pScenes->GetSceneRecalledIndex(), w.recalled) << w.step;
    }
    const std::size_t sent = m_pWnd->m_Sent.size();
    m_Window.m_bRemoteConsoleConnected = true;
    EXPECT_EQ(m_pScenes->RecallRelative(1), -1);
    m_Window.m_bRemoteConsoleConnected = false;
    ZSMixerParamLockOptions lock;
    lock.m_IsLocked = 1;
    lock.m_MoreLockOptions[0] = 1;
    ASSERT_EQ(LockConsole(lock), 0);
    EXPECT_TRUE(m_pScenes->AreScenesLocked());
    EXPECT_EQ(m_pScenes->RecallRelative(-1), -1);
    EXPECT_EQ(m_pWnd->m_Sent.size(), sent);  // neither was sent
    EXPECT_EQ(m_pScenes->GetSceneRecalledIndex(), 1);
}

TEST_F(MainWndScenes, StoreTargetFollowsRecalledSelectedAndTheAnswer)
{
    const struct
    {
        const char* what;
        int selected;
        bool fromUserKey;
        const char* click;  // nullptr: no question
        std::vector<int> stored;
    } cases[] = {
        {"same scene", 1, false, nullptr, {1}},     {"nothing selected", -1, false, nullptr, {1}},
        {"from a user key", 2, true, nullptr, {1}}, {"Current", 2, false, "Current", {1}},
        {"Selected", 2, false, "Selected", {2}},    {"Cancel", 2, false, "Cancel", {}},
    };
    Start();
    ASSERT_EQ(m_pScenes->RecallScene(1), 0);
    for (const auto& c : cases)
    {
        m_pWnd->m_Sent.clear();
        m_pWnd->m_Selected = c.selected;
        ZCScriptedDialogs dialogs;
        if (c.click != nullptr)
            dialogs.ClickMsgBoxCaption(c.click);
        m_pScenes->RequestStoreScene(c.fromUserKey);
        EXPECT_EQ(SentScenes(eMixerCommandType_StoreScene), c.stored) << c.what;
        ASSERT_EQ(dialogs.MsgBoxes().size(), c.click != nullptr ? 1u : 0u) << c.what;
        if (c.click != nullptr)
        {
            const ZSShownMsgBox& box = dialogs.MsgBoxes()[0];
            EXPECT_EQ(box.text, "Would you like to Store to current scene\n or Store to the selected scene ?");
            EXPECT_EQ(box.captions, (QStringList{"Cancel", "Current", "Selected"}));
            EXPECT_EQ(box.defaultIndex, 2);
            EXPECT_EQ(box.escapeIndex, 0);
            EXPECT_EQ(box.iconType, 1);
        }
        ASSERT_EQ(m_pScenes->RecallScene(1), 0);  // stores move the recalled scene
    }
    EXPECT_EQ(m_StoreNewScene, 0);
}

TEST_F(MainWndScenes, TheFirstStoreAsksForANewScene)
{
    Start("fixture: 1\n");
    EXPECT_EQ(m_pScenes->GetSceneCount(), 0);
    m_pScenes->RequestStoreScene(false);
    EXPECT_EQ(m_StoreNewScene, 1);
    EXPECT_TRUE(m_pWnd->m_Sent.empty());
    ASSERT_EQ(m_pScenes->NewScene(-1, QString::fromUtf8("Ouverture \xc3\xa9t\xc3\xa9")), 0);
    EXPECT_EQ(Names(), QStringList{QString::fromUtf8("Ouverture \xc3\xa9t\xc3\xa9")});
}

// The window sends no new scene or paste that would take the console past its 1,000 scenes: it
// answers -19 and sends nothing. Up to the limit both go.
TEST_F(MainWndScenes, NewAndPastePastTheConsolesLimitAreNotSent)
{
    std::string fixture = "fixture: 1\nscenes:\n  recalled: 0\n  list:\n";
    for (int i = 1; i <= 998; ++i)
        fixture += "    - {name: S" + std::to_string(i) + "}\n";
    Start(fixture.c_str());
    m_pScenes->CopyScenes({0, 1, 2});
    EXPECT_EQ(m_pScenes->PasteScenes(-1), -19);
    EXPECT_TRUE(m_pWnd->m_Sent.empty());
    m_pScenes->CopyScenes({0});
    ASSERT_EQ(m_pScenes->PasteScenes(-1), 0);
    ASSERT_EQ(m_pScenes->NewScene(-1, QStringLiteral("Last")), 0);
    ASSERT_EQ(m_pScenes->GetSceneCount(), 1000);
    m_pWnd->m_Sent.clear();
    EXPECT_EQ(m_pScenes->NewScene(-1, QStringLiteral("One more")), -19);
    EXPECT_EQ(m_pScenes->PasteScenes(-1), -19);
    EXPECT_TRUE(m_pWnd->m_Sent.empty());
    EXPECT_EQ(m_pScenes->GetSceneCount(), 1000);
}

TEST_F(MainWndScenes, NamesNotesHotSlotsAndRemoteIds)
{
    Start();
    QString name = "unchanged";
    m_pScenes->GetSceneName(7, name);
    EXPECT_EQ(name, "unchanged");
    ASSERT_EQ(m_pScenes->RenameScene(1, QString::fromUtf8("Op\xc3\xa9ner")), 0);
    m_pScenes->GetSceneName(1, name);
    EXPECT_EQ(name, QString::fromUtf8("Op\xc3\xa9ner"));
    // A name longer than the record is cut before the character that would not fit.
    ASSERT_EQ(m_pScenes->RenameScene(2, QString(1022, 'a') + QString::fromUtf8("\xc3\xa9")), 0);
    m_pScenes->GetSceneName(2, name);
    EXPECT_EQ(name, QString(1022, 'a'));

    EXPECT_EQ(m_pScenes->GetSceneNote(0), "doors 19:00");
    ASSERT_EQ(m_pScenes->SetSceneNote(0, "doors 20:00"), 0);
    EXPECT_EQ(m_pScenes->GetSceneNote(0), "doors 20:00");
    EXPECT_EQ(m_pScenes->GetSceneNote(9), "");

    ZSMixerParamHotScene hot;  // slots 2 and 5 hold scene 1
    hot.m_HotScenes[2] = 1;
    hot.m_HotScenes[5] = 1;
    ASSERT_EQ(m_pRx->SetMixerParam(&hot), 0);
    EXPECT_EQ(m_pScenes->GetHotScenes(1), 5);
    EXPECT_EQ(m_pScenes->GetHotScenes(0), -1);
    ASSERT_EQ(m_pScenes->SetHotScene(7, 1), 0);  // the scene leaves its other slots
    EXPECT_EQ(m_pScenes->GetHotScenes(1), 7);
    ASSERT_EQ(m_pScenes->SetHotScene(7, -1), 0);
    EXPECT_EQ(m_pScenes->GetHotScenes(1), -1);

    ASSERT_EQ(m_pScenes->SetSceneRemoteID(2, 17), 0);
    std::vector<SceneListEntry> list;
    m_pScenes->GetScenesList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].m_nField, 1);
    EXPECT_EQ(list[2].m_nField, 17);
    EXPECT_EQ(list[2].m_nSceneIndex, 2);
    EXPECT_EQ(list[2].m_nSecond, -1);
    EXPECT_FALSE(m_pScenes->GetSceneLockStatus(0));
}

TEST_F(MainWndScenes, MoveCopyPasteAndDelete)
{
    Start();
    ASSERT_EQ(m_pScenes->MoveScenes({2}, 0, 2), 0);
    EXPECT_EQ(Names(), (QStringList{"Encore", "Soundcheck", "Opener"}));
    m_pScenes->CopyScenes({1});
    ASSERT_EQ(m_pScenes->PasteScenes(0), 0);
    EXPECT_EQ(Names(), (QStringList{"Soundcheck", "Encore", "Soundcheck", "Opener"}));
    ASSERT_EQ(m_pScenes->DeleteScenes({0, 3}), 0);
    EXPECT_EQ(Names(), (QStringList{"Encore", "Soundcheck"}));
    EXPECT_EQ(m_pScenes->DeleteScenes({}), -1);
    ASSERT_EQ(m_pScenes->UndoScene(), 0);
    EXPECT_EQ(Names().size(), 4);
}

TEST_F(MainWndScenes, MenusComeInPagesOf25)
{
    std::string fixture = "fixture: 1\nscenes:\n  list:\n";
    for (int i = 0; i < 60; ++i)
        fixture += "    - {name: S" + std::to_string(i + 1) + "}\n";
    Start(fixture.c_str());
    QMenu menu;
    ZCNamesAdder adder;
    ASSERT_EQ(m_pScenes->PrepareScenesAllPagesMenus(&menu, &adder, false, "No scenes", "Scene"), 0);
    QStringList titles;
    for (QAction* a : menu.actions())
        titles << a->text();
    EXPECT_EQ(titles, (QStringList{"Scene 1-25", "Scene 26-50", "Scene 51-60"}));
    EXPECT_EQ(adder.m_Added, 60);
    const QList<QAction*> last = menu.actions()[2]->menu()->actions();
    ASSERT_EQ(last.size(), 10);
    EXPECT_EQ(last[0]->text(), "S51");
    EXPECT_EQ(last[0]->data().toInt(), 50);
}

TEST_F(MainWndScenes, EmptyListsGiveAPlaceholderOrADisabledMenu)
{
    Start("fixture: 1\n");
    QMenu placeholder, disabled;
    EXPECT_EQ(m_pScenes->PrepareScenesAllPagesMenus(&placeholder, nullptr, false, "No scenes", "Scene"), 0);
    ASSERT_EQ(placeholder.actions().size(), 1);
    EXPECT_EQ(placeholder.actions()[0]->text(), "No scenes");
    EXPECT_FALSE(placeholder.actions()[0]->isEnabled());
    EXPECT_EQ(m_pScenes->PrepareScenesAllPagesMenus(&disabled, nullptr, true, "No scenes", "Scene"), 0);
    EXPECT_FALSE(disabled.isEnabled());
    EXPECT_TRUE(disabled.actions().isEmpty());
}

namespace {

// An engine that reports a scene count of its own choosing.
class ZCCountingWnd : public ZCFakeMainWnd
{
public:
    int GetMixerParam(ZSMixerParam* param) override
    {
        if (param->m_Type != eMixerParamType_ScenesList)
            return -1;
        auto* list = static_cast<ZSMixerParamScenesList*>(param);
        list->m_Count = m_Count;
        for (uint32_t i = 0; i < ZSMixerParamScenesList::kMaxScenes; ++i)
            list->m_Scenes[i].m_Name = ("S" + std::to_string(i + 1)).c_str();
        return 0;
    }
    uint32_t m_Count = 0;
};

}  // namespace

TEST(MainWndScenesCounts, AReportedCountAbove1000IsClampedAndTheMenuTakesAll1000)
{
    for (uint32_t count : {1000u, 1001u, 0xFFFFFFFFu})
    {
        ZCCountingWnd wnd;
        wnd.m_Count = count;
        ZCFakeMainWndOperations window;
        ZCMainWndScenes scenes(wnd, window);
        std::vector<SceneListEntry> list;
        scenes.GetScenesList(list);
        EXPECT_EQ(list.size(), 1000u) << count;
        QMenu menu;
        ZCNamesAdder adder;
        EXPECT_EQ(scenes.PrepareScenesAllPagesMenus(&menu, &adder, false, "", "Scene"), 0) << count;
        EXPECT_EQ(menu.actions().size(), 40) << count;
        EXPECT_EQ(menu.actions().last()->text(), "Scene 976-1000");
    }
    // A list longer than a console holds is refused page by page as well.
    std::vector<SceneListEntry> tooMany(1001);
    QMenu menu;
    int position = 990;
    EXPECT_EQ(ZCMainWndScenes::AddScenesSubMenu(&menu, nullptr, tooMany, position, 25, "Scene"), -19);
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(MainWndScenes, UpdatesIntoChosenScenesSendNothingWithoutAChoice)
{
    Start();
    ASSERT_EQ(SetControlValue(ZTKey{0, 4, 7, -1, -1, 11}, 1.0), 0);
    const struct
    {
        const char* what;
        int answer;              // the selection box's button id
        std::vector<int> check;  // rows checked before the answer
        std::size_t sent;
    } cases[] = {
        {"cancelled", -1, {}, 0},
        {"Ok with nothing checked", 4, {}, 0},
        {"two scenes", 4, {0, 2}, 1},
    };
    for (const auto& c : cases)
    {
        m_pWnd->m_Sent.clear();
        ZCScriptedDialogs dialogs;
        dialogs.AnswerMsgBoxWith([&c](ZCBaseCustomMsgBox& box) {
            auto* list = box.findChild<QListWidget*>();
            for (int row : c.check)
                if (list != nullptr && list->item(row) != nullptr)
                    list->item(row)->setCheckState(Qt::Checked);
            return c.answer;
        });
        m_pScenes->UpdateTrackStateToSnapshot();
        EXPECT_EQ(m_pWnd->m_Sent.size(), c.sent) << c.what;
        ASSERT_EQ(dialogs.MsgBoxes().size(), 1u) << c.what;
        if (c.sent == 1)
        {
            EXPECT_EQ(m_pWnd->m_Sent[0].m_Type, eMixerCommandType_UpdateTrackStateToScenes);
            EXPECT_EQ(m_pWnd->m_Sent[0].m_Size, 134125);
        }
    }
    // The console took the current channel's state into scenes 0 and 2 only: scene 1, which does
    // not hold it, leaves the control as it is, scene 2 brings the taken state back.
    ASSERT_EQ(SetControlValue(ZTKey{0, 4, 7, -1, -1, 11}, 0.0), 0);
    ASSERT_EQ(m_pScenes->RecallScene(1), 0);
    EXPECT_EQ(ControlValue(ZTKey{0, 4, 7, -1, -1, 11}), 0.0);
    ASSERT_EQ(m_pScenes->RecallScene(2), 0);
    EXPECT_EQ(ControlValue(ZTKey{0, 4, 7, -1, -1, 11}), 1.0);
}

// The store question and the scene selection answer a request the user made in some window (its
// top bar, a key): each is a dialog of the window the user works in, not of the main window.
TEST_F(MainWndScenes, TheUsersQuestionsAreDialogsOfTheWindowTheUserWorksIn)
{
    Start();
    QWidget main;
    QWidget detached;
    m_Window.m_pDialogParent = &main;
    m_Window.m_pUserDialogParent = &detached;
    ASSERT_EQ(m_pScenes->RecallScene(1), 0);
    m_pWnd->m_Selected = 2;
    const struct
    {
        const char* what;
        std::function<void()> ask;
    } cases[] = {
        {"the store question", [this] { m_pScenes->RequestStoreScene(false); }},
        {"the scenes to update", [this] { m_pScenes->UpdateTrackStateToSnapshot(); }},
    };
    for (const auto& c : cases)
    {
        ZCScriptedDialogs dialogs;
        QWidget* parent = nullptr;
        dialogs.AnswerMsgBoxWith([&parent](ZCBaseCustomMsgBox& box) {
            parent = box.parentWidget();
            return -1;  // cancelled: nothing is sent
        });
        c.ask();
        EXPECT_EQ(dialogs.MsgBoxes().size(), 1u) << c.what;
        EXPECT_EQ(parent, &detached) << c.what;
    }
}

// A surface's toggle on the GUI thread: a closed menu is left to be opened; an open one is closed
// at once with Escape presses, as many as its open sub-menus need, and a menu that never closes
// is given up after the bound; closing a sub-menu needs an open menu.
TEST(MainWndScenesMenu, ASurfacesToggleClosesAnOpenMenuAtOnceWithABoundedNumberOfPresses)
{
    ZCFakeMainWnd wnd;
    ZCFakeMainWndOperations window;
    ZCMainWndScenes scenes(wnd, window);
    const struct
    {
        bool open;
        int closesAtPress;  // 0: never
        int answer;
        int presses;
    } cases[] = {
        {false, 1, ZCMainWndScenes::eSceneMenuWasClosed, 0},
        {true, 1, ZCMainWndScenes::eSceneMenuClosed, 1},
        {true, 3, ZCMainWndScenes::eSceneMenuClosed, 3},  // two sub-menus open in it
        {true, 0, ZCMainWndScenes::eSceneMenuStillOpen, ZCMainWndScenes::kMenuClosePresses},
    };
    for (const auto& c : cases)
    {
        scenes.SetSceneMenuOpen(c.open);
        int presses = 0;
        EXPECT_EQ(scenes.CloseSceneMenuForSurface([&] {
            if (++presses == c.closesAtPress)
                scenes.SetSceneMenuOpen(false);
        }),
                  c.answer)
            << c.open << " " << c.closesAtPress;
        EXPECT_EQ(presses, c.presses) << c.open << " " << c.closesAtPress;
    }

    int subClosed = 0;
    scenes.SetSceneMenuOpen(false);
    EXPECT_EQ(scenes.CloseSceneSubmenu([&] { ++subClosed; }), ZCMainWndScenes::kSceneMenuNotOpen);
    EXPECT_EQ(subClosed, 0);
    scenes.SetSceneMenuOpen(true);
    EXPECT_EQ(scenes.CloseSceneSubmenu([&] { ++subClosed; }), 0);
    EXPECT_EQ(subClosed, 1);
}

// The window as the views and the engine reach it: its interface answers from the console, and
// the engine's scene-menu requests reach the top bar's menu on the GUI thread.
class MainWndScenesWired : public ZCSimConsoleTest
{
protected:
    // The KQ4 window on the console with three scenes, as its notification client.
    void StartWindow(const char* fixture = kThreeScenes)
    {
        m_pApi->UseFixtureText(fixture);
        ASSERT_EQ(StartEngine(), 0);
        m_pMainWnd.reset(m_Builder.CreateMainWindow(ZSStartupOptions()));
        m_pLink = std::make_unique<ZCRxEngineLink>(*m_pRx);
        m_pMainWnd->SetEngineLink(m_pLink.get());
        ZCRx_App::SetNotificationClient(&m_pMainWnd->GetNotificationRoad());
    }
    void TearDown() override
    {
        // Nothing the window gave the console may still be on its way to a question for the GUI
        // thread, which the Flush below holds.
        if (m_pMainWnd)
        {
            EXPECT_TRUE(SettleConsoleAndGUI(*m_pApi));
        }
        ZCRx_App::SetNotificationClient(nullptr);
        EXPECT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
        StopEngine();
        m_pMainWnd.reset();
        m_pLink.reset();
        ZCSimConsoleTest::TearDown();
    }

    ZCMixerGUIBuilder_KQ4 m_Builder;
    std::unique_ptr<ZCMixerAppMainWnd> m_pMainWnd;
    std::unique_ptr<ZCRxEngineLink> m_pLink;
};

TEST_F(MainWndScenesWired, TheInterfaceAndTheEnginesMenuRequestsReachTheScenes)
{
    StartWindow();
    ZCMixerAppMainWnd* wnd = m_pMainWnd.get();
    ZCMainWndInterface& intf = wnd->Services();

    std::vector<SceneListEntry> list;
    intf.GetScenesList(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].m_strName, "Opener");
    EXPECT_EQ(intf.GetSceneCount(), 3);
    EXPECT_EQ(intf.GetSceneNote(0), "doors 19:00");
    EXPECT_EQ(intf.GetSceneRecalledIndex(), 0);
    intf.RecallScene(2);
    EXPECT_EQ(intf.GetSceneRecalledIndex(), 2);
    intf.RecallPreviousScene();
    EXPECT_EQ(intf.GetSceneRecalledIndex(), 1);
    intf.RecallNextScene();
    EXPECT_EQ(intf.GetSceneRecalledIndex(), 2);
    intf.RenameScene(0, "Line check");
    QString name;
    intf.GetSceneName(0, name);
    EXPECT_EQ(name, "Line check");
    intf.SetSceneRemoteID(1, 9);
    intf.GetScenesList(list);
    EXPECT_EQ(list[1].m_nField, 9);
    EXPECT_EQ(intf.GetHotScenes(1), -1);
    EXPECT_FALSE(intf.GetSceneLockStatus(0));
    QMenu menu;
    ZCNamesAdder adder;
    EXPECT_EQ(intf.PrepareScenesAllPagesMenus(&menu, &adder, false, "No Scenes"), 0);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), "Scene 1-3");
    EXPECT_EQ(adder.m_Added, 3);

    // With the menu closed a surface cannot close a sub-menu.
    std::atomic<int> closeSub{0};
    m_pApi->RunOnEngineThread([&](ZCTx_App_Interface* client) { closeSub = client->CloseSceneSubmenu(); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return closeSub != 0; }, 5000));
    EXPECT_EQ(closeSub, ZCMainWndScenes::kSceneMenuNotOpen);
}

// A surface drives the top bar's scene menu from the engine's thread: the toggle opens it, the
// next/sub-menu/recall requests walk it with navigation keys and recall the scene they land on,
// and a toggle on the open menu returns only once the GUI has closed it.
TEST_F(MainWndScenesWired, ASurfaceWalksTheSceneMenuAndTheToggleWaitsForItToClose)
{
    StartWindow();
    ZCMixerAppMainWnd* wnd = m_pMainWnd.get();
    wnd->SetEngineReady(true);
    wnd->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wnd));

    // The pop-up that has the keyboard, as the GUI thread sees it: the menu's or a page's title.
    std::mutex mutex;
    std::condition_variable changed;
    QString popup;
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, wnd, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        std::lock_guard<std::mutex> lock(mutex);
        popup = menu == nullptr ? QString() : menu->title().isEmpty() ? menu->objectName() : menu->title();
        changed.notify_all();
    });
    const auto waitForPopup = [&](const QString& wanted) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return popup == wanted; });
    };
    const auto request = [&](std::function<void(ZCTx_App_Interface*)> call) { m_pApi->RunOnEngineThread(call); };
    // Every scene-menu signal the requests cause is emitted on the GUI thread: the road carries
    // the requests there.
    std::atomic<int> emittedOffTheGUIThread{0};
    const auto onGUIThread = [&] {
        if (QThread::currentThread() != wnd->thread())
            ++emittedOffTheGUIThread;
    };
    for (void (ZCMainWndEvents::*signal)() : {&ZCMainWndEvents::openSceneMenu, &ZCMainWndEvents::closeSceneMenu,
                                              &ZCMainWndEvents::closeSceneSubmenu, &ZCMainWndEvents::openSceneSubmenu})
        QObject::connect(&wnd->GetEvents(), signal, wnd, onGUIThread, Qt::DirectConnection);

    std::atomic<bool> done{false};
    std::atomic<int> closeSubmenu{1};
    std::atomic<bool> toggleReturnedClosed{false};
    std::vector<std::string> failures;
    std::thread surface([&] {
        const auto expect = [&](bool ok, const char* what) {
            if (!ok)
                failures.push_back(what);
            return ok;
        };
        request([](ZCTx_App_Interface* c) { c->ToggleSceneMenu(); });
        if (expect(waitForPopup("SceneMenu"), "the toggle did not open the scene menu"))
        {
            request([](ZCTx_App_Interface* c) { c->SelectNextScene(false); });
            request([](ZCTx_App_Interface* c) { c->OpenSceneSubmenu(); });
            if (expect(waitForPopup("Scene 1-3"), "the first page did not open"))
            {
                request([](ZCTx_App_Interface* c) { c->SelectNextScene(false); });
                request([](ZCTx_App_Interface* c) { c->RecallSelectedScene(); });
                expect(waitForPopup(QString()), "the recall did not close the menu");
            }
        }
        request([](ZCTx_App_Interface* c) { c->ToggleSceneMenu(); });
        if (expect(waitForPopup("SceneMenu"), "the second toggle did not open the scene menu"))
            request([&](ZCTx_App_Interface* c) {
                closeSubmenu = c->CloseSceneSubmenu();
                c->ToggleSceneMenu();
                toggleReturnedClosed = !wnd->GetScenes().IsSceneMenuOpen();
                done = true;
            });
        else
            done = true;
    });
    const bool finished = QTest::qWaitFor([&] { return done.load(); }, 20000);
    surface.join();
    ASSERT_TRUE(finished);
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    EXPECT_EQ(wnd->Services().GetSceneRecalledIndex(), 1);  // the second scene of the page
    EXPECT_EQ(closeSubmenu, 0);
    EXPECT_TRUE(toggleReturnedClosed);
    EXPECT_EQ(emittedOffTheGUIThread, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 5000));
}

// A show's 1,000 scenes make 40 pages, more than a screen holds: the top bar's scene menu is then
// no taller than the screen and scrolls, so that the last page is reached with the wheel and the
// scene on it recalled; a short list keeps the menu exactly as tall as its entries.
TEST_F(MainWndScenesWired, TheSceneMenuOfAShowScrollsToItsLastPage)
{
    std::string fixture = "fixture: 1\nscenes:\n  list:\n";
    for (int i = 0; i < static_cast<int>(ZSMixerParamScenesList::kMaxScenes); ++i)
        fixture += "    - {name: Cue" + std::to_string(i + 1) + "}\n";
    StartWindow(fixture.c_str());
    ZCMixerAppMainWnd* wnd = m_pMainWnd.get();
    wnd->SetEngineReady(true);
    wnd->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wnd));
    auto* topBar = dynamic_cast<ZCTopBar_KQ*>(wnd->Services().GetTopBar());
    ASSERT_NE(topBar, nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return wnd->Services().GetSceneCount() == ZSMixerParamScenesList::kMaxScenes; }, 10000));

    int screenHeight = 0;
    int menuHeight = 0;
    bool lastInView = false;
    bool lastInViewAfterScroll = false;
    QString lastTitle;
    QTimer inspect;
    inspect.setInterval(10);
    QObject::connect(&inspect, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || menu->objectName() != QStringLiteral("SceneMenu") || !menu->isVisible() ||
            menu->actions().isEmpty())
            return;
        inspect.stop();
        screenHeight = menu->screen()->availableGeometry().height();
        menuHeight = menu->height();
        QAction* last = menu->actions().last();
        lastTitle = last->text();
        lastInView = menu->rect().contains(menu->actionGeometry(last));
        // The wheel over the menu, as a user turns it to the end of the list.
        for (int turn = 0; turn < 60 && !menu->rect().contains(menu->actionGeometry(last)); ++turn)
        {
            const QPoint at = menu->rect().center();
            QWheelEvent wheel(at, menu->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(menu, &wheel);
        }
        lastInViewAfterScroll = menu->rect().contains(menu->actionGeometry(last));
        menu->close();
    });
    // A menu that never comes or never fills is closed, so the test fails rather than waits.
    QTimer::singleShot(10000, wnd, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    inspect.start();
    topBar->OnSceneMenuBtnClicked();  // builds the menu from the scene list and opens it
    inspect.stop();

    EXPECT_EQ(lastTitle, QStringLiteral("Scene 976-1000"));
    ASSERT_GT(screenHeight, 0) << "the scene menu did not open";
    EXPECT_LE(menuHeight, screenHeight) << "the menu runs past the screen";
    EXPECT_FALSE(lastInView) << "a screen this small was expected to hold fewer pages than 40";
    EXPECT_TRUE(lastInViewAfterScroll) << "the last page could not be scrolled into view";
}

TEST_F(MainWndScenesWired, DisablingTheSnapshotMenuReachesTheTopBarAndThePopUpWindows)
{
    StartWindow();
    ZCMixerAppMainWnd* wnd = m_pMainWnd.get();
    auto* topBar = dynamic_cast<ZCTopBar_KQ*>(wnd->Services().GetTopBar());
    ASSERT_NE(topBar, nullptr);
    std::vector<ZSTopBarUpdate> updates;
    QObject::connect(&wnd->GetEvents(), &ZCMainWndEvents::sendDataToTopbar,
                     [&](ZSTopBarUpdate u) { updates.push_back(u); });
    for (bool enable : {false, true})
    {
        ASSERT_TRUE(
            QMetaObject::invokeMethod(&wnd->Services().TopBarActions(), "OnEnableSnapshotMenu", Q_ARG(bool, enable)));
        EXPECT_EQ(topBar->Form().SceneMenuBtn->isEnabled(), enable);
        ASSERT_FALSE(updates.empty());
        EXPECT_EQ(updates.back().m_UpdateType, 3);
        EXPECT_EQ(updates.back().m_Value, enable ? 1 : 0);
        EXPECT_TRUE(updates.back().m_Text.isEmpty());
    }
    EXPECT_EQ(updates.size(), 2u);
}
