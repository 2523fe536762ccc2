// The overview page against a recording module controller that the surface-driver stand-in hands
// out in place of a module file, and a main window that records what the page asks of it: module
// choice, display state and its reports, the control-information dispatch and its threads, the
// menu registry, the lock, and the preset names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "simsurfacedriver.h"
#include "zcfakemainwnd.h"
#include "zcoverviewtab.h"
#include "zctopbar_kq.h"
#include "zemixerparamtype.h"
#include "zlogcapture.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"

using namespace tqMixerNS;
using tqMixerMenuUtilsNS::tqMenuDescriptors::ZSMenuAction;

namespace {

const char* const kModulePath = "Modules\\Overview.bundle";

// Every call as its name, with the thread it came on.
class ZCCallLog
{
public:
    void Add(const std::string& call)
    {
        // The lock lets calls arrive from several threads; the id is taken here, on the calling
        // thread, which is what the thread checks later compare.
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Calls.push_back({call, std::this_thread::get_id()});
    }
    std::vector<std::string> Names() const
    {
        // A copy is made under the lock, so callers can compare the names without holding it.
        std::lock_guard<std::mutex> lock(m_Lock);
        std::vector<std::string> names;
        for (const auto& c : m_Calls)
            names.push_back(c.first);
        return names;
    }
    int Count(const std::string& call) const
    {
        // Names() takes the lock itself. Locking here as well would lock the same non-recursive
        // mutex twice on one thread.
        int n = 0;
        for (const std::string& name : Names())
            n += name == call;
        return n;
    }
    std::thread::id ThreadOf(const std::string& call) const
    {
        // The first matching call decides; later ones on other threads are not looked at.
        std::lock_guard<std::mutex> lock(m_Lock);
        for (const auto& c : m_Calls)
            if (c.first == call)
                return c.second;
        // A default id belongs to no running thread, so comparing it with the current thread fails
        // when the call never came.
        return std::thread::id();
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Calls.clear();
    }

private:
    // Mutable, because the const readers lock it too.
    mutable std::mutex m_Lock;
    std::vector<std::pair<std::string, std::thread::id>> m_Calls;
};

// Stands in for the module's controller: each operation leaves its name in the log, and a few
// fields let a test choose the answer or look at what was passed.
class RecordingController : public ZCOverviewControllerInterface
{
public:
    void SetValue(int) override { m_Log.Add("SetValue"); }
    void HandleControlInfo(const ZSSurfaceControlInfo*, bool other) override
    {
        // The flag becomes part of the name, so the dispatch test can tell the two uses of this
        // one method apart.
        m_Log.Add(other ? "HandleControlInfo(true)" : "HandleControlInfo(false)");
    }
    void HandleControlInfoKind2(const ZSSurfaceControlInfo*) override { m_Log.Add("Kind2"); }
    void HandleControlInfoKind3(const ZSSurfaceControlInfo*) override { m_Log.Add("Kind3"); }
    void HandleControlInfoKind4(const ZSSurfaceControlInfo*) override { m_Log.Add("Kind4"); }
    void HandleControlInfoKind8(const ZSSurfaceControlInfo*) override { m_Log.Add("Kind8"); }
    void OpenPlugMenu() override { m_Log.Add("OpenPlugMenu"); }
    void OnPluginHidden() override { m_Log.Add("OnPluginHidden"); }
    void HandleControlInfoKind6(const ZSSurfaceControlInfo*) override { m_Log.Add("Kind6"); }
    void HandleControlInfoKind5(const ZSSurfaceControlInfo*) override { m_Log.Add("Kind5"); }
    void HandleControlInfoKind9(const ZSSurfaceControlInfo*) override { m_Log.Add("Kind9"); }
    void SetConsoleLocked(bool locked) override { m_Log.Add(locked ? "Locked(true)" : "Locked(false)"); }
    ZSOverviewMenuResult ShowPopupMenu(tqTarnoV12_3_0_112::PluginViewManager::ZSMenu* menu) override
    {
        m_Log.Add("ShowPopupMenu");
        unsigned short count = 0;
        // The items are counted while the menu is being shown, since the menu need not outlive
        // this call.
        tqTarnoV12_3_0_112::PluginViewManager::GetMenuItemCount(menu, count);
        m_MenuItems = count;
        ZSOverviewMenuResult result;
        // The chosen id goes back to the page as if the user had picked it.
        result.m_ActionId = m_Choice;
        return result;
    }
    void Redraw() override
    {
        m_Log.Add("Redraw");
        // The hook runs inside the page's own call, which is how a test enters the page a second
        // time before the first call has finished.
        if (m_OnRedraw)
            m_OnRedraw();
    }
    void SetMenuCreationOptions(const tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions* options) override
    {
        m_Log.Add("SetMenuCreationOptions");
        // Only the pointer is kept, so a test that reads the options relies on the page still
        // holding them.
        m_pOptions = options;
    }

    ZCCallLog m_Log;
    // With -1 the menu closes without a choice.
    int32_t m_Choice = -1;
    // Stays -1 until a menu has been shown, so an empty menu, counted as 0, can be told from none
    // at all.
    int m_MenuItems = -1;
    std::function<void()> m_OnRedraw;
    const tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions* m_pOptions = nullptr;
};

// What the injected setup entry hands out; shared with the entry, which is a plain function.
struct ZSEntryState
{
    // Null makes the entry succeed without giving a controller.
    RecordingController* m_pController = nullptr;
    void* m_pListener = nullptr;
    // Starts at a value no test passes as a view, so a view left unset is noticed.
    uint16_t m_View = 0xFFFF;
    int m_Calls = 0;
};
ZSEntryState g_Entry;

// Takes the place of the module's setup function. It notes what the page passed in, gives out the
// test's controller and reports success.
int InjectedEntry(void*, void* listener, void** controller, uint16_t view)
{
    ++g_Entry.m_Calls;
    g_Entry.m_pListener = listener;
    g_Entry.m_View = view;
    // The cast to the interface comes before the pointer turns into void*, because a void* keeps
    // no type and must hold the address of the interface part. Without a controller the caller's
    // variable is left as it was.
    if (g_Entry.m_pController)
        *controller = static_cast<ZCOverviewControllerInterface*>(g_Entry.m_pController);
    return 0;
}

// The window the page talks to: its fields set what the page is told, and its log and reports keep
// what the page asked for.
class RecordingMainWnd : public ZCFakeMainWnd
{
public:
    bool IsMainWindowVisible() override { return m_bVisible; }
    int SetMixerControl(ZSMixerControl* control) override
    {
        // The whole record is copied as bytes, because the caller's control may be gone after the
        // call and the tests check fields by their offset.
        std::vector<uint8_t> bytes(sizeof(ZSMixerControl));
        std::memcpy(bytes.data(), control, bytes.size());
        m_Reports.push_back(bytes);
        return m_ReportAnswer;
    }
    int GetMixerParam(ZSMixerParam* param) override
    {
        // Other parameters are answered with 0 and left untouched, so only the lock options take
        // part in the lock test.
        if (param->m_Type != eMixerParamType_MixerSettingLockOptions)
            return 0;
        auto* lock = static_cast<ZSMixerParamLockOptions*>(param);
        // The option is written even when the answer is an error, which lets a test show that the
        // page goes by the answer and not by the value.
        lock->m_LockPlugins = m_LockPlugins;
        return m_LockReadAnswer;
    }
    ITopBar* GetTopBar() override { return m_pTopBar; }
    void AnswerSurfaceQuestion(const ZSSurfaceControlInfo& question) override
    {
        // The text is part of the entry, so a test sees which question arrived.
        m_Log.Add(std::string("AnswerSurfaceQuestion ") + question.m_Text);
    }
    void routeAllRacks() override { m_Log.Add("routeAllRacks"); }
    void presetDirty() override { m_Log.Add("presetDirty"); }

    double ReportedValue(std::size_t i) const
    {
        double value = 0;
        // The value sits at byte 60, which is not a multiple of 8, so it is copied out rather than
        // read through a double pointer. A missing report makes at() throw.
        std::memcpy(&value, m_Reports.at(i).data() + 60, sizeof value);
        return value;
    }

    bool m_bVisible = true;
    int m_ReportAnswer = 0;
    uint8_t m_LockPlugins = 0;
    int m_LockReadAnswer = 0;
    // One entry for each report sent, including those the window refused.
    std::vector<std::vector<uint8_t>> m_Reports;
    ITopBar* m_pTopBar = nullptr;
    ZCCallLog m_Log;
};

// The product top bar, recording the two operations the page calls and their threads.
class RecordingTopBar : public ZCTopBar_KQ
{
public:
    // The log is the window's own, shared by reference, so calls on the top bar and on the window
    // stand in one list in the order they came.
    RecordingTopBar(ZCMainWndInterface* wnd, ZCCallLog& log) : ZCTopBar_KQ(wnd, nullptr), m_Log(log) {}
    void SetPresetLabel(const QString& text) override { m_Log.Add("SetPresetLabel " + text.toStdString()); }
    void ShowChannelDisplay() override { m_Log.Add("ShowChannelDisplay"); }
    ZCCallLog& m_Log;
};

// The page with its protected menu operations in reach.
class TestableTab : public ZCOverviewTab
{
public:
    using ZCOverviewTab::DoMenuSelection;
    using ZCOverviewTab::HandleMixerParamNotification;
    using ZCOverviewTab::ZCOverviewTab;
};

// Joins a page, the recording window, top bar and controller, with the injected entry in place of
// both module files. A test loads a module itself or through LoadAndShow, then reads the logs.
class OverviewTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The state is global and would otherwise carry the calls and pointers of the test before.
        g_Entry = ZSEntryState();
        g_Entry.m_pController = &m_Controller;
        // The entries must be in place before a test loads a module; both bundle paths lead to the
        // same function.
        SimSurfaceDriver_InjectPluginEntry(kModulePath, &InjectedEntry);
        SimSurfaceDriver_InjectPluginEntry("Modules\\OverviewHLMK.bundle", &InjectedEntry);
        SimSurfaceDriver_ClearPluginHelperCalls();
        m_pTopBar = std::make_unique<RecordingTopBar>(&m_Wnd, m_Wnd.m_Log);
        // The window has its top bar before the page is made, so the page can find it from the
        // start.
        m_Wnd.m_pTopBar = m_pTopBar.get();
        m_pTab = MakeTab();
    }
    void TearDown() override
    {
        // The page goes first, while the injected entries, the controller and the window it may
        // still call are all there.
        m_pTab.reset();
        SimSurfaceDriver_InjectPluginEntry(kModulePath, nullptr);
        SimSurfaceDriver_InjectPluginEntry("Modules\\OverviewHLMK.bundle", nullptr);
        // The set results live in the driver and not in the fixture, so a failure left behind
        // would reach the next test.
        for (const char* call : {"Show", "Hide", "DrawNow"})
            SimSurfaceDriver_SetPluginCallResult(call, 0);
    }
    std::unique_ptr<TestableTab> MakeTab()
    {
        // The page is given the addresses of these two, so they are static and stay valid for as
        // long as any page exists.
        static const int width = 320;
        static const int height = 200;
        return std::make_unique<TestableTab>(&m_Wnd, &width, &height, nullptr);
    }
    int HelperCalls(const std::string& prefix) const
    {
        int n = 0;
        // rfind from position 0 matches only at the start, so a test can name a call without
        // spelling out its arguments.
        for (const std::string& call : SimSurfaceDriver_PluginHelperCalls())
            n += call.rfind(prefix, 0) == 0;
        return n;
    }
    // Loaded for "KQ4" and made the current page of a visible window.
    void LoadAndShow()
    {
        // A failed assertion here returns from this helper only; the calling test goes on.
        ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
        m_pTab->PageActivated();
        ASSERT_TRUE(m_pTab->IsPluginShown());
    }
    // The default path is an ordinary control; the channel display test passes {0, 1, 0} instead.
    // A path must fit into the record's path array.
    static ZSSurfaceControlInfo Info(uint16_t kind, std::initializer_list<uint16_t> path = {5, 0, 0})
    {
        ZSSurfaceControlInfo info;
        info.m_ControlID.m_ViewID.m_View = 10;
        // Only the values given are written; the rest of the path keeps what the record was made
        // with.
        std::copy(path.begin(), path.end(), info.m_ControlID.m_Path);
        info.m_InfoType = kind;
        return info;
    }
    // Delivers the informations as the notification road does, on the GUI thread.
    void Deliver(const std::vector<ZSSurfaceControlInfo>& infos)
    {
        // The answer is 0 whether or not the module is told, so this checks acceptance and the
        // logs show the delivery.
        for (const ZSSurfaceControlInfo& info : infos)
            EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo(&info, 0), 0);
    }

    RecordingController m_Controller;
    RecordingMainWnd m_Wnd;
    // Members are destroyed in reverse order, so the page goes before the top bar, and the top bar
    // before the window and the log it refers to.
    std::unique_ptr<RecordingTopBar> m_pTopBar;
    std::unique_ptr<TestableTab> m_pTab;
};

// ---- Loading ------------------------------------------------------------------------------------------------

TEST_F(OverviewTabTest, ChoosesTheModuleByTheExactApplicationCode)
{
    struct ZSCase
    {
        const char* m_Code;
        const char* m_Recorded;
        int m_Result;
    };
    // The code is matched letter by letter: "kq4" differs from "KQ4" only in case, and like the
    // empty code it leads to a load call without a path, which fails with -2002.
    const ZSCase cases[] = {
        {"KQ4", "PluginHelper_LoadTarnoPlugin(Modules\\Overview.bundle, OverviewSetupInterfaces, 1331055441)", 0},
        {"Quernel", "PluginHelper_LoadTarnoPlugin(Modules\\Overview.bundle, OverviewSetupInterfaces, 1331055441)", 0},
        {"HLMKN", "PluginHelper_LoadTarnoPlugin(Modules\\OverviewHLMK.bundle, OverviewSetupInterfaces, 1331059018)", 0},
        {"kq4", "PluginHelper_LoadTarnoPlugin((null), OverviewSetupInterfaces, 1061109567)", -2002},
        {"", "PluginHelper_LoadTarnoPlugin((null), OverviewSetupInterfaces, 1061109567)", -2002},
    };
    for (const ZSCase& c : cases)
    {
        // A new page for each code keeps a module loaded by one case from affecting the next.
        auto tab = MakeTab();
        // Cleared after the page is made, so that the first call recorded is the load.
        SimSurfaceDriver_ClearPluginHelperCalls();
        EXPECT_EQ(tab->LoadOverviewModule(c.m_Code), c.m_Result) << c.m_Code;
        const std::vector<std::string> calls = SimSurfaceDriver_PluginHelperCalls();
        ASSERT_FALSE(calls.empty()) << c.m_Code;
        EXPECT_EQ(calls.front(), c.m_Recorded) << c.m_Code;
        EXPECT_EQ(tab->IsPluginLoaded(), c.m_Result == 0) << c.m_Code;
        EXPECT_EQ(tab->HasController(), c.m_Result == 0) << c.m_Code;
    }
}

TEST_F(OverviewTabTest, ARefusedModuleLeavesThePageUnloadedAndQuiet)
{
    // The refused load leaves its own call in the driver's list, which is why the list is cleared
    // before the quiet part begins.
    EXPECT_EQ(m_pTab->LoadOverviewModule("kq4"), -2002);
    SimSurfaceDriver_ClearPluginHelperCalls();
    m_pTab->PageActivated();
    m_pTab->UpdatePluginDisplayState();
    const ZSSurfaceControlInfo info = Info(2);
    // The information is accepted with 0 although there is no module to pass it to.
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo(&info, 0), 0);
    EXPECT_TRUE(SimSurfaceDriver_PluginHelperCalls().empty());
    EXPECT_TRUE(m_Wnd.m_Reports.empty());
    EXPECT_TRUE(m_Controller.m_Log.Names().empty());
}

TEST_F(OverviewTabTest, TheSetupEntryGetsThePageAndItsViewAndTheControllerTheOptionsOnce)
{
    // The tab id and the options source are set before loading, since the entry and the controller
    // receive them during the load.
    m_pTab->SetTabId(1);
    m_pTab->SetMenuOptionsSource([] { return ZCOverviewTab::ZTMenuOptions(22); });
    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    EXPECT_EQ(g_Entry.m_Calls, 1);
    EXPECT_EQ(g_Entry.m_View, 1);
    // The entry sees a plain void*, so the page is cast to its listener part first; that part may
    // lie at another address than the page itself.
    EXPECT_EQ(g_Entry.m_pListener, static_cast<ZCOverviewListenerInterface*>(m_pTab.get()));
    // The options are the only thing the controller is told during a load.
    EXPECT_EQ(m_Controller.m_Log.Names(), std::vector<std::string>{"SetMenuCreationOptions"});
    ASSERT_NE(m_Controller.m_pOptions, nullptr);
    EXPECT_EQ(m_Controller.m_pOptions->m_FontSize, 22);
}

TEST_F(OverviewTabTest, AnEntryThatGivesNoControllerStillShowsAndHidesTheWindow)
{
    // The load still succeeds, so the page has a module window but nothing to send informations
    // to.
    g_Entry.m_pController = nullptr;
    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    EXPECT_FALSE(m_pTab->HasController());
    m_pTab->PageActivated();
    EXPECT_TRUE(m_pTab->IsPluginShown());
    m_pTab->PageDeactivated();
    EXPECT_FALSE(m_pTab->IsPluginShown());
    EXPECT_EQ(HelperCalls("PluginHelper_ShowTarnoPlugin"), 1);
    EXPECT_EQ(HelperCalls("PluginHelper_HideTarnoPlugin"), 1);
    const ZSSurfaceControlInfo info = Info(2);
    // The two entries differ here: the notifying one accepts the information with 0, the one that
    // needs the controller answers -4003.
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo(&info, 0), 0);
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo_OnMainThread(&info), -4003);
}

TEST_F(OverviewTabTest, DestructionUnloadsTheModule)
{
    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    // Destroying the page is enough to unload; no separate call is needed. The reset in TearDown
    // then finds nothing left to destroy.
    m_pTab.reset();
    EXPECT_EQ(HelperCalls("PluginHelper_UnloadTarnoPlugin(handle)"), 1);
}

// ---- Display state ---------------------------------------------------------------------------------------

TEST_F(OverviewTabTest, TheReportNamesThePageAsSenderOfTheOverviewTrack)
{
    LoadAndShow();
    ASSERT_EQ(m_Wnd.m_Reports.size(), 1u);
    const std::vector<uint8_t>& r = m_Wnd.m_Reports[0];
    // Fields are read by byte offset through memcpy, since some of them, such as the 8-byte sender
    // at 12, are not aligned.
    auto i32 = [&](std::size_t at) {
        int32_t v;
        std::memcpy(&v, r.data() + at, 4);
        return v;
    };
    int64_t sender = 0;
    int64_t scope = 0;
    std::memcpy(&sender, r.data() + 12, 8);
    std::memcpy(&scope, r.data() + 452, 8);
    // The first field agrees with the end of the last one read here: 452 + 8 = 460.
    EXPECT_EQ(i32(0), 460);
    // The sender is the page's own address, as an integer of 64 bits.
    EXPECT_EQ(sender, static_cast<int64_t>(reinterpret_cast<intptr_t>(m_pTab.get())));
    EXPECT_EQ(i32(20), 13);
    EXPECT_EQ(i32(24), 32);
    EXPECT_EQ(i32(32), 9);
    EXPECT_EQ(i32(36), 4);
    for (std::size_t at : {40u, 44u, 48u, 52u})
        EXPECT_EQ(i32(at), -1) << at;
    // 1.0 reports the page as shown; the hide tests expect 0.0 in the same place.
    EXPECT_EQ(m_Wnd.ReportedValue(0), 1.0);
    EXPECT_EQ(scope, -1);
}

TEST_F(OverviewTabTest, MinimisingAndRestoringReportOnceEachAndUnchangedCallsOnlyRedraw)
{
    LoadAndShow();
    // Loading and showing have already left entries, so the log starts afresh for the unchanged
    // calls.
    m_Controller.m_Log.Clear();
    m_pTab->UpdatePluginDisplayState();
    m_pTab->UpdatePluginDisplayState();
    // Still the one report from LoadAndShow, and likewise one Show below: both follow a change of
    // state and not a call.
    EXPECT_EQ(m_Wnd.m_Reports.size(), 1u);
    EXPECT_EQ(m_Controller.m_Log.Names(), (std::vector<std::string>{"Redraw", "Redraw"}));
    EXPECT_EQ(HelperCalls("PluginHelper_ShowTarnoPlugin"), 1);

    m_Wnd.m_bVisible = false;  // minimised to the tray
    m_Controller.m_Log.Clear();
    // The page is still the current one; the window's visibility alone is enough to hide the
    // module.
    m_pTab->UpdatePluginDisplayState();
    m_pTab->UpdatePluginDisplayState();
    EXPECT_FALSE(m_pTab->IsPluginShown());
    ASSERT_EQ(m_Wnd.m_Reports.size(), 2u);
    // Two updates but one new report, as the second finds the state already reported.
    EXPECT_EQ(m_Wnd.ReportedValue(1), 0.0);
    EXPECT_EQ(m_Controller.m_Log.Count("OnPluginHidden"), 2);  // every successful hide tells it

    m_Wnd.m_bVisible = true;
    m_pTab->UpdatePluginDisplayState();
    EXPECT_TRUE(m_pTab->IsPluginShown());
    ASSERT_EQ(m_Wnd.m_Reports.size(), 3u);
    EXPECT_EQ(m_Wnd.ReportedValue(2), 1.0);
    // One from LoadAndShow and one from the restore.
    EXPECT_EQ(HelperCalls("PluginHelper_ShowTarnoPlugin"), 2);
}

TEST_F(OverviewTabTest, ARefusedReportIsSentAgainAtTheNextCall)
{
    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    // The window records the report and then refuses it, so the page must not take the state as
    // reported.
    m_Wnd.m_ReportAnswer = -19;
    m_pTab->PageActivated();
    m_pTab->UpdatePluginDisplayState();
    // One report from the activation and one from the update, although the shown state did not
    // change between them.
    EXPECT_EQ(m_Wnd.m_Reports.size(), 2u);
    m_Wnd.m_ReportAnswer = 0;
    m_pTab->UpdatePluginDisplayState();
    m_pTab->UpdatePluginDisplayState();
    // The first update sends the third report, which is accepted; the second has nothing left to
    // send.
    EXPECT_EQ(m_Wnd.m_Reports.size(), 3u);
}

TEST_F(OverviewTabTest, AFailedShowIsLoggedNotReportedAndTriedAgain)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    // The load has succeeded; only showing fails from here on.
    SimSurfaceDriver_SetPluginCallResult("Show", -5);
    m_pTab->PageActivated();
    EXPECT_FALSE(m_pTab->IsPluginShown());
    EXPECT_TRUE(m_Wnd.m_Reports.empty());
    EXPECT_TRUE(log.Contains("Error Showing Overview Plugin."));
    // The redraw request goes to the controller even though the window could not be shown.
    EXPECT_EQ(m_Controller.m_Log.Count("Redraw"), 1);
    // The same answer as before any show: a failed attempt does not count as shown.
    EXPECT_EQ(m_pTab->RefreshPage(), -7);

    SimSurfaceDriver_SetPluginCallResult("Show", 0);
    // No new activation is needed; the next update tries again, and the one report is for the show
    // that worked.
    m_pTab->UpdatePluginDisplayState();
    EXPECT_TRUE(m_pTab->IsPluginShown());
    EXPECT_EQ(m_Wnd.m_Reports.size(), 1u);
}

TEST_F(OverviewTabTest, AFailedHideKeepsTheStateForTheNextCall)
{
    LoadAndShow();
    // The failure is set after the page is shown, so only the hide meets it.
    SimSurfaceDriver_SetPluginCallResult("Hide", -5);
    m_pTab->PageDeactivated();
    // The page goes by what the module window did and not by what was asked, so it still counts as
    // shown and nothing is reported.
    EXPECT_TRUE(m_pTab->IsPluginShown());
    EXPECT_EQ(m_Controller.m_Log.Count("OnPluginHidden"), 0);
    EXPECT_EQ(m_Wnd.m_Reports.size(), 1u);
    SimSurfaceDriver_SetPluginCallResult("Hide", 0);
    // The page is still deactivated, so a plain update is enough to repeat the hide and send the
    // 0.0 report.
    m_pTab->UpdatePluginDisplayState();
    EXPECT_FALSE(m_pTab->IsPluginShown());
    EXPECT_EQ(m_Wnd.m_Reports.size(), 2u);
}

TEST_F(OverviewTabTest, ACallMadeWhileOneRunsIsDropped)
{
    LoadAndShow();
    m_Controller.m_Log.Clear();
    int nested = 0;
    m_Controller.m_OnRedraw = [&] {
        // The counter allows one nested call, so the test would end with a wrong count instead of
        // endless recursion if the page let it through.
        if (nested++ == 0)
            m_pTab->UpdatePluginDisplayState();
    };
    m_pTab->UpdatePluginDisplayState();
    // A nested call that ran would have made this 2.
    EXPECT_EQ(m_Controller.m_Log.Count("Redraw"), 1);
    // Removed so that the next redraw does not enter the page again.
    m_Controller.m_OnRedraw = nullptr;
    m_pTab->UpdatePluginDisplayState();  // the flag was cleared: the next call runs
    EXPECT_EQ(m_Controller.m_Log.Count("Redraw"), 2);
}

TEST_F(OverviewTabTest, RefreshDrawsOnlyOnceTheWindowWasShown)
{
    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    // A loaded module is not enough: before the first show the page refuses, and neither the
    // driver nor the controller is asked to draw.
    EXPECT_EQ(m_pTab->RefreshPage(), -7);
    EXPECT_EQ(HelperCalls("PluginHelper_DrawTarnoPluginNow"), 0);
    EXPECT_EQ(m_Controller.m_Log.Count("Redraw"), 0);
    m_pTab->PageActivated();
    SimSurfaceDriver_SetPluginCallResult("DrawNow", -3);
    m_Controller.m_Log.Clear();
    // The driver's own result is passed on, and the controller is asked to redraw all the same.
    EXPECT_EQ(m_pTab->RefreshPage(), -3);
    EXPECT_EQ(m_Controller.m_Log.Names(), std::vector<std::string>{"Redraw"});
}

// ---- Control informations -----------------------------------------------------------------------------

TEST_F(OverviewTabTest, InformationsReachTheModuleByKind)
{
    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    // Kinds 7, 10 and 11 are left out because nothing may reach the module for them. Kinds 0, 12
    // and 13 share the call with true, and kind 1 alone gives false.
    const std::map<uint16_t, const char*> expected = {{0, "HandleControlInfo(true)"},
                                                      {1, "HandleControlInfo(false)"},
                                                      {2, "Kind2"},
                                                      {3, "Kind3"},
                                                      {4, "Kind4"},
                                                      {5, "Kind5"},
                                                      {6, "Kind6"},
                                                      {8, "Kind8"},
                                                      {9, "Kind9"},
                                                      {12, "HandleControlInfo(true)"},
                                                      {13, "HandleControlInfo(true)"}};
    for (uint16_t kind = 0; kind <= 13; ++kind)
    {
        // Cleared for each kind, so the names below come from this delivery only.
        m_Controller.m_Log.Clear();
        Deliver({Info(kind)});
        const auto it = expected.find(kind);
        if (it == expected.end())
        {
            EXPECT_TRUE(m_Controller.m_Log.Names().empty()) << kind;
            continue;
        }
        // Kind 6 also opens the plug menu, at once on this thread.
        const std::vector<std::string> names =
            kind == 6 ? std::vector<std::string>{it->second, "OpenPlugMenu"} : std::vector<std::string>{it->second};
        // The whole list is compared, so an additional call to the module fails the test as well.
        ASSERT_EQ(m_Controller.m_Log.Names(), names) << kind;
        EXPECT_EQ(m_Controller.m_Log.ThreadOf(it->second), std::this_thread::get_id()) << kind;
    }
}

TEST_F(OverviewTabTest, PlugMenuDialogAndRacksAreActedOnAtOnceInTheirOrder)
{
    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    m_Controller.m_Log.Clear();
    // Kind 10 is the question and kind 11 the racks; both go to the window, while kind 6 goes to
    // the module.
    ZSSurfaceControlInfo question = Info(10);
    std::strcpy(question.m_Text, "Take over?");
    Deliver({Info(6), question, Info(11)});
    EXPECT_EQ(m_Controller.m_Log.Names(), (std::vector<std::string>{"Kind6", "OpenPlugMenu"}));
    EXPECT_EQ(m_Controller.m_Log.ThreadOf("OpenPlugMenu"), std::this_thread::get_id());
    // The question and the rack routing share one log, so their order in the batch is checked
    // here. The module's calls are in a log of their own.
    EXPECT_EQ(m_Wnd.m_Log.Names(), (std::vector<std::string>{"AnswerSurfaceQuestion Take over?", "routeAllRacks"}));
    EXPECT_EQ(m_Wnd.m_Log.ThreadOf("AnswerSurfaceQuestion Take over?"), std::this_thread::get_id());
}

TEST_F(OverviewTabTest, TheChannelDisplayInformationNeverReachesTheModuleAndRefreshesTheTopBar)
{
    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    m_Controller.m_Log.Clear();
    // With the path {0, 1, 0} the path outweighs the kind: kinds 1, 6 and 12 would reach the
    // module for an ordinary control, and here each one becomes a ShowChannelDisplay.
    Deliver({Info(1, {0, 1, 0}), Info(6, {0, 1, 0}), Info(12, {0, 1, 0})});
    EXPECT_TRUE(m_Controller.m_Log.Names().empty());
    EXPECT_EQ(m_Wnd.m_Log.Count("ShowChannelDisplay"), 3);
    EXPECT_EQ(m_Wnd.m_Log.ThreadOf("ShowChannelDisplay"), std::this_thread::get_id());
}

TEST_F(OverviewTabTest, EntriesRefuseWhatTheyCannotTake)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    // No module is loaded yet, but the log names the missing record, so the null record is refused
    // before the controller is looked at.
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo(nullptr, 0), -4003);
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo_OnMainThread(nullptr), -4003);
    EXPECT_TRUE(log.Contains("pSurfaceControlInfo is NULL"));
    ZSSurfaceControlInfoMenu request;
    request.m_InfoType = 12;
    // A complete menu request, refused with the same -4003 because there is no controller; the log
    // text tells the two reasons apart.
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo_OnMainThread(&request), -4003);
    EXPECT_TRUE(log.Contains("m_pOverviewController is NULL"));
    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    const ZSSurfaceControlInfo other = Info(2);
    // With a controller present, a kind other than the menu request gets -8.
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo_OnMainThread(&other), -8);
    // A plain record that only says it is a menu request is not read past its end.
    ZSSurfaceControlInfo plainMenu = Info(2);
    plainMenu.m_InfoType = 12;
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo_OnMainThread(&plainMenu), -8);
    // The result is the same -8 as for a wrong kind, so the log text is what shows which check
    // refused it.
    EXPECT_TRUE(log.Contains("a menu request in a record of"));
    EXPECT_EQ(m_Controller.m_Log.Count("ShowPopupMenu"), 0);
}

// ---- Menus ------------------------------------------------------------------------------------------------

TEST_F(OverviewTabTest, TheRegistryKeepsTheLaterDescriptorAndRunsOnlyRegisteredIds)
{
    std::vector<std::string> ran;
    // Each action adds its name to the list, so the test sees which descriptor ran and not only
    // that one did.
    auto action = [&](int32_t id, const char* name) {
        return std::make_shared<ZSMenuAction>(id, [&ran, name](ZSMenuAction&) {
            ran.push_back(name);
            return true;
        });
    };
    auto first = action(5, "first");
    auto later = action(5, "later");
    // Ids past 16 bits stay apart: 70000 and 4464 share their low half.
    auto wide = action(70000, "wide");
    // 70000 - 65536 = 4464, so a key cut to 16 bits would make these two collide.
    auto narrow = action(4464, "narrow");
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    EXPECT_EQ(m_pTab->CreateConnect(first), 0);
    // -17 reports the duplicate, yet the later descriptor takes the place of the first, as the
    // case for id 5 below shows.
    EXPECT_EQ(m_pTab->CreateConnect(later), -17);
    EXPECT_TRUE(log.Contains("Item exist in map"));
    EXPECT_EQ(m_pTab->CreateConnect(wide), 0);
    EXPECT_EQ(m_pTab->CreateConnect(narrow), 0);

    struct ZSCase
    {
        int m_Id;
        int m_Result;
        std::vector<std::string> m_Ran;
    };
    // Id -1 means nothing was chosen and succeeds without running anything; id 6 was never
    // registered and gives -7.
    const ZSCase cases[] = {
        {5, 0, {"later"}}, {70000, 0, {"wide"}}, {4464, 0, {"narrow"}}, {-1, 0, {}}, {6, -7, {}},
    };
    for (const ZSCase& c : cases)
    {
        // Emptied for each case, so an id that runs nothing must leave the list empty.
        ran.clear();
        EXPECT_EQ(m_pTab->DoMenuSelection(c.m_Id), c.m_Result) << c.m_Id;
        EXPECT_EQ(ran, c.m_Ran) << c.m_Id;
    }
    EXPECT_TRUE(log.Contains("Item not exist in map"));
}

TEST_F(OverviewTabTest, AMenuRequestIsShownByTheModuleAndNothingChosenRunsNothing)
{
    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    // The full menu record is used here, since a plain one marked as kind 12 is refused.
    ZSSurfaceControlInfoMenu request;
    request.m_InfoType = 12;
    request.m_MenuA = 0;
    request.m_MenuB = 3;
    request.m_MenuFlag = 1;
    m_Controller.m_Choice = -1;
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo_OnMainThread(&request), 0);
    EXPECT_EQ(m_Controller.m_Log.Count("ShowPopupMenu"), 1);
    // The count starts at -1, so a positive one shows that the page had filled the menu before
    // handing it to the module.
    EXPECT_GT(m_Controller.m_MenuItems, 0);
    // A choice the menu never held is refused, and the request still answers 0.
    m_Controller.m_Choice = 987654;
    EXPECT_EQ(m_pTab->NotifyView_SurfaceCInfo_OnMainThread(&request), 0);
    // The module was asked a second time, so the bad choice of one request does not stop the next.
    EXPECT_EQ(m_Controller.m_Log.Count("ShowPopupMenu"), 2);
}

// ---- Lock and preset names ------------------------------------------------------------------------------

TEST_F(OverviewTabTest, TheModuleIsLockedOnlyWithThePlugInOptionAndWhenTheOptionsCannotBeRead)
{
    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    struct ZSCase
    {
        bool m_Locked;
        int m_ReadAnswer;
        uint8_t m_Option;
        const char* m_Told;
    };
    // When the options cannot be read (-7), a locked console locks the module even though the
    // option says 0. An unlocked console gives false in every case here, whatever the option or
    // the answer.
    const ZSCase cases[] = {
        {true, 0, 1, "Locked(true)"},  {true, 0, 0, "Locked(false)"},   {false, 0, 1, "Locked(false)"},
        {true, -7, 0, "Locked(true)"}, {false, -7, 1, "Locked(false)"},
    };
    for (const ZSCase& c : cases)
    {
        m_Controller.m_Log.Clear();
        m_Wnd.m_LockReadAnswer = c.m_ReadAnswer;
        m_Wnd.m_LockPlugins = c.m_Option;
        m_pTab->OnConsoleLockStatusChanged(c.m_Locked);
        // Exactly one call is expected for each change, so the module is told of an unlocked state
        // too.
        EXPECT_EQ(m_Controller.m_Log.Names(), std::vector<std::string>{c.m_Told})
            << c.m_Locked << " " << c.m_ReadAnswer << " " << int(c.m_Option);
    }
}

TEST_F(OverviewTabTest, PresetNamesReachTheTopBarAndOtherStructsAreNotHandled)
{
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log(7);
    // Of the two names in a rename, the new one goes to the label.
    ZSMixerParamRenamePreset renamed;
    renamed.m_OldName = "Old";
    // The bytes c3 a9 are one letter in UTF-8. The recording top bar turns the label back into
    // UTF-8, so a wrong decoding on the way would show.
    renamed.m_NewName = "Vox \xc3\xa9";
    m_pTab->HandleGUIEvent(0, nullptr, 9, &renamed);
    ZSMixerParamPresetName current(eMixerParamType_PresetsCurrentChannelName);
    current.m_Name = "Kick";
    m_pTab->HandleGUIEvent(0, nullptr, 9, &current);
    ZSMixerParam dirty(eMixerParamType_PresetsDirty);
    m_pTab->HandleGUIEvent(0, nullptr, 9, &dirty);
    // This kind is accepted but asks nothing of the window, so four events leave three entries.
    ZSMixerParam other(eMixerParamType_SceneDirty);
    m_pTab->HandleGUIEvent(0, nullptr, 9, &other);
    EXPECT_EQ(m_Wnd.m_Log.Names(),
              (std::vector<std::string>{"SetPresetLabel Vox \xc3\xa9", "SetPresetLabel Kick", "presetDirty"}));
    // A mixer control is not one of the parameter structs handled above, so it ends in the log and
    // changes nothing.
    ZSMixerControl control;
    m_pTab->HandleGUIEvent(0, nullptr, 9, &control);
    EXPECT_TRUE(log.Contains("Not Handled"));

    ASSERT_EQ(m_pTab->LoadOverviewModule("KQ4"), 0);
    const ZSSurfaceControlInfo info = Info(3);
    // With 1 as the first argument and a surface information as the second, the same method passes
    // it on to the module, which therefore has to be loaded first.
    m_pTab->HandleGUIEvent(1, &info, 0, nullptr);
    EXPECT_EQ(m_Controller.m_Log.Count("Kind3"), 1);
}

}  // namespace

// The file a product's overview module is loaded from, for loading it ahead: the main executable
// of the product's bundle beside the program, and nothing for an unknown product or a bundle that
// is not there.
TEST(OverviewModuleFile, IsTheMainExecutableOfTheProductsBundleWhenThereIsOne)
{
    const QString folder = QCoreApplication::applicationDirPath();
    const std::string programFolder = folder.toStdString();
    // The bundle may or may not lie beside the test program, so the expected answer is worked out
    // from the folder and the test holds in both cases.
    const bool present = QFileInfo(folder + QStringLiteral("/Modules/Overview.bundle")).isDir();
    const std::string expected =
        present ? (folder + QStringLiteral("/Modules/Overview.bundle/Contents/Linux64/Overview.so")).toStdString()
                : std::string();
    EXPECT_EQ(ZCOverviewTab::GetOverviewModuleFile("KQ4", programFolder), expected);
    // Both product codes share one bundle and so give the same file.
    EXPECT_EQ(ZCOverviewTab::GetOverviewModuleFile("Quernel", programFolder), expected);
    for (const char* code : {"kq4", "", "Nobody"})
        EXPECT_EQ(ZCOverviewTab::GetOverviewModuleFile(code, programFolder), std::string()) << code;
    // A null code is answered like an unknown one, with an empty string.
    EXPECT_EQ(ZCOverviewTab::GetOverviewModuleFile(nullptr, programFolder), std::string());
    // The empty answer is expected where this bundle is absent, so the check is skipped when the
    // folder has it.
    if (!QFileInfo(folder + QStringLiteral("/Modules/OverviewHLMK.bundle")).exists())
    {
        EXPECT_EQ(ZCOverviewTab::GetOverviewModuleFile("HLMK", programFolder), std::string());
    }
    // A folder without the bundle has no module file.
    EXPECT_EQ(ZCOverviewTab::GetOverviewModuleFile("KQ4", programFolder + "/nowhere"), std::string());
}
