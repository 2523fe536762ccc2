// The top bar over a scripted main window: pages, selection with the lock page, detaching tabs,
// the channel display (rename, quick-navigation selection, track colour), tempo, the preset label
// and menu, the status part's load tick and scene label, the meters' looks, the console lock and
// the form.
#include "zccontinouscontrol.h"
#include "zccustomlabel.h"
#include "zcfakemainwnd.h"
#include "zcfakemainwndoperations.h"
#include "zcguimask.h"
#include "zcinlinetextedit.h"
#include "zcmainwndevents.h"
#include "zcmainwndscenes.h"
#include "zcplaintabpage.h"
#include "zcqcustompushbutton.h"
#include "zcstylechangecounter.h"
#include "zctopbar_common.h"
#include "zctopbar_kq.h"
#include "zctopbarbtnpanel.h"
#include "zcwholecharacterlimit.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zlogcapture.h"
#include "zsmixercontrol.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamvnmonitoring.h"
#include "zsuserkeydata.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <type_traits>

using namespace tqMixerNS;

// Every operation of the interface has an answer in the product's top bar.
static_assert(!std::is_abstract<ZCTopBar_KQ>::value, "the product's top bar answers every ITopBar operation");

namespace {

// The main window as the top bar reaches it: answers scripted per parameter, writes recorded.
class ScriptedMainWnd : public ZCFakeMainWnd
{
public:
    // The read is counted before a scripted failure is looked up, so a refused read counts too;
    // the load tick test waits on exactly that. A failure returns with the record untouched, which
    // makes the caller live with whatever it put in the record beforehand.
    int GetMixerParam(ZSMixerParam* p) override
    {
        ++m_Reads[p->m_Type];
        auto fail = m_FailGet.find(p->m_Type);
        if (fail != m_FailGet.end())
            return fail->second;
        switch (p->m_Type)
        {
        // m_IsLocked and m_LockSurface are scripted apart because the tests need a console that is
        // locked but leaves its surfaces free. The lock page and toolbar tests set only
        // m_LockSurface here and give the lock itself to the bar directly; the detaching test
        // scripts both.
        case eMixerParamType_MixerSettingLockOptions:
        {
            auto* lock = static_cast<ZSMixerParamLockOptions*>(p);
            lock->m_IsLocked = m_bLocked;
            lock->m_LockSurface = m_bLockSurface;
            lock->SetPassword("secret");
            return 0;
        }
        // The change mark travels in the base record's m_Value beside the name, so one read
        // answers both halves of the label: "Warm Vocal" with a value of 1 has to be shown as
        // "Warm Vocal*".
        case eMixerParamType_PresetsCurrentChannelName:
            static_cast<ZSMixerParamPresetName*>(p)->m_Name = m_PresetName.c_str();
            p->m_Value = m_PresetDirty;
            return 0;
        // The third figure is cast to unsigned as the record holds it, so a scripted -1 arrives as
        // 4294967295. The tick must take that for a missing reading and not for a peak far above
        // ninety; the row "no peak reading" depends on it.
        case eMixerParamType_SysInvCPUUsage:
        {
            auto* load = static_cast<ZSMixerParamCPUUsage*>(p);
            load->m_CPUUsage = m_Load[0];
            load->m_SecondUsage = m_Load[1];
            load->m_PeakUsage = static_cast<uint32_t>(m_Load[2]);
            return 0;
        }
        case eMixerParamType_SceneDirty:
            p->m_Value = m_SceneDirty;
            return 0;
        // The names go out as UTF-8 in list order, so a scene's place in m_SceneNames is the
        // zero-based index that the menu entries carry and that RecallScene gets back.
        case eMixerParamType_ScenesList:
        {
            auto* list = static_cast<ZSMixerParamScenesList*>(p);
            list->m_Count = static_cast<uint32_t>(m_SceneNames.size());
            for (std::size_t i = 0; i < m_SceneNames.size(); ++i)
                list->m_Scenes[i].m_Name = m_SceneNames[i].toUtf8().constData();
            return 0;
        }
        case eMixerParamType_SceneHot:
            static_cast<ZSMixerParamHotScene*>(p)->m_HotScenes = m_Hot;
            return 0;
        // A parameter nobody scripted is refused with an error instead of being answered with
        // zeros. A new read added to the top bar therefore takes its failure path in these tests
        // until a case is added here.
        default:
            return -25;
        }
    }
    // The record belongs to the caller, so what the tests look at is copied out at once. The
    // downcasts depend on the type: the double is read for a tempo and the text and severity for a
    // broadcast, since the other records need not have those fields. The write is recorded before
    // the result is chosen, so a refused tempo still counts as written.
    int SetMixerParam(ZSMixerParam* p) override
    {
        Written w;
        w.m_Type = p->m_Type;
        w.m_Value = p->m_Value;
        if (p->m_Type == eMixerParamType_MixerSettingTempo)
            w.m_Double = static_cast<ZSMixerParamDouble*>(p)->m_DoubleValue;
        if (p->m_Type == eMixerParamType_BroadcastMessage)
        {
            w.m_Text = static_cast<ZSMixerParamMessageEvent*>(p)->m_Message.c_str();
            w.m_Severity = static_cast<ZSMixerParamMessageEvent*>(p)->m_Severity;
        }
        m_Written.push_back(w);
        return p->m_Type == eMixerParamType_MixerSettingTempo ? m_TempoWriteResult : 0;
    }
    // One entry point serves two questions of the colour lookup. A record of the parameter kind is
    // taken to be the palette, anything else to be a channel control. Another parameter asked for
    // by this road would be cast to the wrong type, so it would need its own case by m_Type first.
    int GetMixerStruct(ZSMixerBasicStruct* r) override
    {
        if (r->m_Kind == eMixerStructKind_Param)
        {
            if (m_PaletteResult != 0)
                return m_PaletteResult;
            auto* palette = static_cast<ZSMixerParamColorPalette*>(r);
            palette->m_Count = m_PaletteCount;
            // Each colour tells its own entry: red is the index, green is 100 more, blue is fixed.
            // Entry 5 is rgb(5, 105, 7), so a style string shows which entry was picked. The whole
            // record is filled whatever m_Count says, which lets a test announce a count of 500
            // and still find a real colour in the last entry.
            for (uint32_t i = 0; i < ZSMixerParamColorPalette::kMaxColors; ++i)
            {
                palette->m_Colors[i].m_Red = static_cast<uint8_t>(i);
                palette->m_Colors[i].m_Green = static_cast<uint8_t>(100 + i);
                palette->m_Colors[i].m_Blue = 7;
            }
            return 0;
        }
        // Track and section are noted before the scripted result is returned, so a test can check
        // what was asked even when the colour read fails. On failure m_Value stays as the caller
        // left it.
        auto* control = static_cast<ZSMixerControl*>(r);
        m_ColourTrack = control->GetTrackID();
        m_ColourSection = control->m_ControlRef.m_Section;
        if (m_ColourResult != 0)
            return m_ColourResult;
        control->m_Value = m_ColourValue;
        return 0;
    }
    // The default {0, 3} is the fourth track of type 0, which is why the rename log speaks of
    // "rack#4" and the scripted name is "Ch 4".
    int GetCurrentChannelTrackID(ZSTrackID& track) override
    {
        track = m_Current;
        return 0;
    }
    // The current channel's name; any other control is not scripted.
    int GetMixerControl(ZSMixerControl* control) override
    {
        // The track is compared as well as the section, so a bar that asked for the name of
        // another channel than the current one would get an error and show no scripted name.
        if (control->m_ControlRef.m_Section != eSection_ChannelName || !(control->GetTrackID() == m_Current))
            return -25;
        if (m_NameResult != 0)
            return m_NameResult;
        // The name is passed as an argument and not as the format, so a percent sign in it stays
        // text. snprintf cuts a name that is too long at the field's size and still ends it with a
        // zero.
        std::snprintf(control->m_Text, sizeof control->m_Text, "%s", m_ChannelName.c_str());
        return 0;
    }
    // Of the view record only m_View is kept. It is the page from which the rename was sent, and
    // the rename test compares it with the page it had selected.
    void SendSurfaceStringEvent(const QString& text, int id1, int id2, int id3, const ZSSurfaceViewID& view) override
    {
        m_Renames.push_back({text, id1, id2, id3, view.m_View});
    }
    int SelectChannelByTrackID(const ZSTrackID& track) override
    {
        m_Selected.push_back(track);
        return 0;
    }
    void SendTempoTap() override { ++m_TempoTaps; }
    void GetTempo(double& tempo) override { tempo = m_Tempo; }
    bool HasTabPage(int view) override { return m_WindowPages.count(view) != 0; }
    void updateCPUUsage(int load, int peak) override { m_CPUReports.push_back({load, peak}); }
    int GetSceneRecalledIndex() override { return m_Recalled; }
    // The scene list and its menu pages are the window's own scene code over the scripted reads.
    void GetScenesList(std::vector<SceneListEntry>& scenes) override { m_Scenes.GetScenesList(scenes); }
    // The last argument is the word the page titles start with, so the menus of these tests read
    // "Scene 1-25" and "Scene 26-40". The outlines expected further down contain it and change
    // with it.
    int PrepareScenesAllPagesMenus(QMenu* menu, ISceneActionAdder* adder, bool disableWhenEmpty,
                                   const QString& placeholder) override
    {
        return m_Scenes.PrepareScenesAllPagesMenus(menu, adder, disableWhenEmpty, placeholder, QStringLiteral("Scene"));
    }
    void RecallScene(int scene) override { m_RecallCalls.push_back(scene); }
    void RequestStoreScene(bool fromUserKey) override { m_StoreCalls.push_back(fromUserKey); }
    void storeNewScene() override { ++m_StoreNewCalls; }
    // Scenes S1, S2, ... Sn.
    void SetSceneCount(int count)
    {
        m_SceneNames.clear();
        for (int i = 1; i <= count; ++i)
            m_SceneNames.push_back(QStringLiteral("S%1").arg(i));
    }
    // An index outside the list leaves the caller's string alone, so the caller has to start with
    // an empty one. The hot slot that names scene index 40 of a list of 40 relies on this to show
    // an entry without a name.
    void GetSceneName(int index, QString& name) override
    {
        if (index >= 0 && index < static_cast<int>(m_SceneNames.size()))
            name = m_SceneNames[static_cast<std::size_t>(index)];
    }

    // One write as the tests see it. m_Severity starts at -1 and not at 0 because 0 is a severity
    // the overload broadcast really sends; a write without a severity must stay distinguishable
    // from it.
    struct Written
    {
        int m_Type = 0;
        int m_Value = 0;
        double m_Double = 0;
        std::string m_Text;
        int m_Severity = -1;
    };
    struct Rename
    {
        QString m_Text;
        int m_Id1, m_Id2, m_Id3;
        uint16_t m_View;
    };
    // Each comparison adds 0 or 1, so the sum is the number of writes of that type since m_Written
    // was last cleared. Refused writes are included.
    int Writes(int type) const
    {
        int n = 0;
        for (const Written& w : m_Written)
            n += w.m_Type == type;
        return n;
    }

    // Maps a parameter type to the result its read returns. It is the presence of an entry that
    // counts: even an entry of 0 would skip the scripted answer and leave the record unfilled.
    // Tests with a table clear or erase it in each row, or a failure would last into the next one.
    std::map<int, int> m_FailGet;
    std::map<int, int> m_Reads;
    bool m_bLocked = false;
    bool m_bLockSurface = false;
    std::string m_PresetName;
    int m_PresetDirty = 0;
    // Load, second usage and peak usage, in that order. The second one is what the bar shows on
    // its peak slider; the third decides about the overload broadcast.
    int m_Load[3] = {-1, -1, -1};
    int m_SceneDirty = 0;
    int m_PaletteResult = 0;
    uint32_t m_PaletteCount = 32;
    int m_ColourResult = 0;
    double m_ColourValue = 0;
    ZSTrackID m_ColourTrack;
    int m_ColourSection = 0;
    ZSTrackID m_Current{0, 3};
    std::string m_ChannelName = "Ch 4";
    int m_NameResult = 0;
    std::vector<Written> m_Written;
    int m_TempoWriteResult = 0;
    double m_Tempo = 0;
    std::vector<Rename> m_Renames;
    std::vector<ZSTrackID> m_Selected;
    int m_TempoTaps = 0;
    // The views the window itself claims to have, apart from the pages the bar holds.
    // InsertTabPage goes by this answer, so a view erased here is refused when its page comes
    // back.
    std::set<int> m_WindowPages{0, 1, 2, 3, 4, 5};
    std::vector<std::pair<int, int>> m_CPUReports;
    // Zero-based index of the recalled scene, -1 for none. The label and the menus show it one
    // higher.
    int m_Recalled = -1;
    std::vector<QString> m_SceneNames;
    ZSAuiHotScens m_Hot;
    std::vector<int> m_RecallCalls;
    std::vector<bool> m_StoreCalls;
    int m_StoreNewCalls = 0;
    // m_Scenes is built from this object and m_Window, so both stand at the end in this order:
    // members are constructed from top to bottom, and the scene code must not be handed a window
    // that does not exist yet. On the way down m_Scenes goes first.
    ZCFakeMainWndOperations m_Window;
    ZCMainWndScenes m_Scenes{*this, m_Window};
};

// The main window's signals the top bar listens to: its own notification object.
using WindowSignals = ZCMainWndEvents;

// A product top bar that counts the menu fills and scene-menu builds.
class CountingTopBar : public ZCTopBar_KQ
{
public:
    using ZCTopBar_KQ::ZCTopBar_KQ;
    // Counts the call and then lets the product do the real work, so the tests see the true menu
    // and also learn which of two bars built it.
    void FillPresetMenu() override
    {
        ++m_PresetFills;
        ZCTopBar_KQ::FillPresetMenu();
    }
    void BuildSceneMenu(bool noHeader) override
    {
        ++m_SceneBuilds;
        ZCTopBar_KQ::BuildSceneMenu(noHeader);
    }
    int m_PresetFills = 0;
    int m_SceneBuilds = 0;
};

// Gives each test a product top bar with its tab strip and lock page but no pages; a test that
// needs them calls AddPages. m_Pages holds plain pointers into the present bar, so after a second
// SetUp they are stale until AddPages has run again.
class TopBarTest : public ::testing::Test
{
protected:
    // The bar comes first because the tab strip takes it as an argument and is then handed back to
    // it. The detaching test calls this once per row: the new bar is made before the old one is
    // released, while m_Wnd keeps what earlier rows scripted into it.
    void SetUp() override
    {
        m_pTopBar = std::make_unique<CountingTopBar>(&m_Wnd, &m_Signals, nullptr);
        m_pTopBar->SetTabButtonPanel(new ZCTopbarBtnPanel(&m_Wnd, &m_Signals, m_pTopBar.get()));
        m_pTopBar->CreateLockPage(1280, 693, QString());
    }
    // Pages 0 to count-1 with their buttons, as the GUI builder adds them.
    void AddPages(int count = 6)
    {
        // The view id doubles as the index into this array and into m_Pages, both with six places,
        // so count may be at most 6. The ids 0 to 5 also match the views the scripted window
        // claims to have by default.
        const char* names[] = {"MIXER1", "MIXER2", "CHANNEL", "SHOW", "PATCH", "SETUP"};
        for (int view = 0; view < count; ++view)
        {
            auto* page =
                new ZCPlainTabPage(QString::fromLatin1(names[view]), static_cast<uint16_t>(view), m_pTopBar.get());
            auto* button = new ZCQCustomPushButton(m_pTopBar.get());
            // Qt ignores setChecked on a button that is not checkable, so without this no tab
            // could become the lit one and GetCheckedTabId would have nothing to report.
            button->setCheckable(true);
            m_pTopBar->AddTabPage(page, button);
            m_Pages[view] = page;
        }
    }
    ZCTopbarBtnPanel* Panel() const { return m_pTopBar->GetTabButtonPanel(); }
    const Ui::MainWndTopBar_KQ& Form() const { return m_pTopBar->Form(); }
    // Shows a page as the window would after the console's answer.
    void Select(uint16_t view) { ASSERT_TRUE(m_pTopBar->SelectTabPage(view)); }

    // The window and the signals are declared before the bar that is given their addresses.
    // Members are destroyed in reverse, so the bar is gone before the two objects it refers to.
    ScriptedMainWnd m_Wnd;
    WindowSignals m_Signals;
    std::unique_ptr<CountingTopBar> m_pTopBar;
    ZCPlainTabPage* m_Pages[6] = {};
};

}  // namespace

// ---- Pages and tabs ---------------------------------------------------------------------------------

TEST_F(TopBarTest, AddedPagesAreHiddenAndTheirButtonsCarryTitleAndViewId)
{
    // isHidden looks at a page's own state. isVisible would prove nothing here: the bar itself is
    // not shown in this test, so no page could be visible anyway. Id 6, asked for at the end, is
    // the first one past the added pages.
    AddPages();
    EXPECT_EQ(m_pTopBar->GetTabPageCount(), 6);
    for (int view = 0; view < 6; ++view)
    {
        auto* button = qobject_cast<ZCQCustomPushButton*>(Panel()->Button(view));
        ASSERT_NE(button, nullptr) << view;
        EXPECT_EQ(button->text(), m_Pages[view]->GetTabName());
        EXPECT_EQ(button->buttonId(), view);
        EXPECT_TRUE(m_Pages[view]->isHidden());
        EXPECT_TRUE(m_pTopBar->HasTabPage(static_cast<uint16_t>(view)));
    }
    EXPECT_FALSE(m_pTopBar->HasTabPage(6));
}

// Id 9 has no page, so the second selection must fail without touching the first: page 3 stays
// shown and its button stays checked. A SelectTabPage that hid the old page before looking up the
// new one would pass the first half and fail here.
TEST_F(TopBarTest, SelectingShowsOnePageChecksItsButtonAndRefusesAnUnknownId)
{
    AddPages();
    Select(3);
    for (int view = 0; view < 6; ++view)
        EXPECT_EQ(m_Pages[view]->IsShown(), view == 3) << view;
    EXPECT_EQ(m_pTopBar->GetCheckedTabId(), 3);
    EXPECT_EQ(m_pTopBar->GetCurrentTabId(), 3);

    EXPECT_FALSE(m_pTopBar->SelectTabPage(9));
    EXPECT_TRUE(m_Pages[3]->IsShown());
    EXPECT_EQ(m_pTopBar->GetCheckedTabId(), 3);
}

// The lock page is shown when the lock button is checked and either the surfaces are locked or the
// read fails. m_bLocked stays false throughout, also in the rows that cover the page, so the lock
// is taken from the button and only the extent from the console.
TEST_F(TopBarTest, TheLockPageCoversThePagesOfALockedConsoleAndWhenTheLockStateIsUnknown)
{
    AddPages();
    const struct
    {
        bool lockButton;
        int readResult;
        bool lockSurface;
        bool lockPageShown;
    } rows[] = {
        {false, 0, false, false},
        {false, 0, true, false},
        {true, 0, false, false},
        {true, 0, true, true},
        // A lock state that cannot be read never uncovers a page of a locked console.
        {true, -7, false, true},
        {false, -7, false, false},
    };
    for (const auto& row : rows)
    {
        // The button is set before Select because the choice between page and lock page is made
        // while selecting. The bar is not rebuilt between rows, so each Select also has to undo
        // the one before: the fifth row covers page 2 and the sixth must uncover it.
        m_pTopBar->SetLockChecked(row.lockButton);
        m_Wnd.m_bLockSurface = row.lockSurface;
        if (row.readResult != 0)
            m_Wnd.m_FailGet[eMixerParamType_MixerSettingLockOptions] = row.readResult;
        else
            m_Wnd.m_FailGet.erase(eMixerParamType_MixerSettingLockOptions);
        Select(2);
        EXPECT_EQ(!m_pTopBar->GetLockPage()->isHidden(), row.lockPageShown) << row.lockButton << row.readResult;
        EXPECT_EQ(m_Pages[2]->IsShown(), !row.lockPageShown) << row.lockButton << row.readResult;
    }
}

// A dragged tab leaves unless it is the only page, the lock covers the surfaces, or the lock state
// cannot be read. If it was the checked one, the search for a successor runs upwards from it and
// wraps: from 3 to 4, from 5 to 0, and from 5 to 2 when 0 is hidden and 1 disabled. With no usable
// tab left it still leaves, and no change is asked for.
TEST_F(TopBarTest, DetachingATabFollowsTheLockAndPicksTheNextUsableTab)
{
    const struct
    {
        const char* name;
        int pages;
        int checked;  // the checked tab, -1 for none
        int dragged;
        bool locked, lockSurface;
        int readResult;
        std::vector<int> hidden, disabled;
        bool detached;
        int changeTo;  // the tab change asked for, -1 for none
    } rows[] = {
        {"only tab", 1, 0, 0, false, false, 0, {}, {}, false, -1},
        {"unchecked tab", 6, 1, 3, false, false, 0, {}, {}, true, -1},
        {"checked tab", 6, 3, 3, false, false, 0, {}, {}, true, 4},
        {"checked last tab wraps", 6, 5, 5, false, false, 0, {}, {}, true, 0},
        {"skips hidden and disabled", 6, 5, 5, false, false, 0, {0}, {1}, true, 2},
        {"no usable tab left", 6, 2, 2, false, false, 0, {0, 1, 3}, {4, 5}, true, -1},
        {"locked over the surfaces", 6, 1, 3, true, true, 0, {}, {}, false, -1},
        {"locked, surfaces free", 6, 1, 3, true, false, 0, {}, {}, true, -1},
        {"lock state unknown", 6, 1, 3, false, false, -7, {}, {}, false, -1},
    };
    for (const auto& row : rows)
    {
        // Detaching takes a page out of the bar, so every row needs a fresh one. The scripted
        // window is not renewed by this, which is why the lock fields and the failures are set
        // again right after it.
        SetUp();
        m_Wnd.m_bLocked = row.locked;
        m_Wnd.m_bLockSurface = row.lockSurface;
        m_Wnd.m_FailGet.clear();
        if (row.readResult != 0)
            m_Wnd.m_FailGet[eMixerParamType_MixerSettingLockOptions] = row.readResult;
        AddPages(row.pages);
        Select(static_cast<uint16_t>(row.checked));
        for (int id : row.hidden)
            Panel()->HideButton(id);
        for (int id : row.disabled)
            Panel()->SetButtonEnabled(id, false);
        // The spies are attached after the page was selected and the buttons were hidden or
        // disabled, so nothing emitted while preparing the row is counted. They watch the bar of
        // this row, which the next SetUp replaces.
        QSignalSpy change(m_pTopBar.get(), &ZCTopBar_Base::tabChangeRequested);
        QSignalSpy dragged(m_pTopBar.get(), &ZCTopBar_Base::panelButtonDragged);
        QSignalSpy dropped(m_pTopBar.get(), &ZCTopBar_Base::panelButtonDropped);

        // The button's own signal is emitted in place of a mouse drag. The argument is the view
        // id, and the expectations below can follow at once because the handlers have run by the
        // time emit returns.
        emit qobject_cast<ZCQCustomPushButton*>(Panel()->Button(row.dragged))->buttonDragged(row.dragged);

        EXPECT_EQ(dragged.count(), row.detached ? 1 : 0) << row.name;
        // Where the button was let go is told only for a tab that leaves, just before it does.
        ASSERT_EQ(dropped.count(), row.detached ? 1 : 0) << row.name;
        if (row.detached)
        {
            EXPECT_EQ(dropped.at(0).at(0).toInt(), row.dragged) << row.name;
        }
        EXPECT_EQ(m_pTopBar->HasTabPage(static_cast<uint16_t>(row.dragged)), !row.detached) << row.name;
        EXPECT_EQ(Panel()->IsButtonVisible(row.dragged), !row.detached) << row.name;
        ASSERT_EQ(change.count(), row.changeTo >= 0 ? 1 : 0) << row.name;
        if (row.changeTo >= 0)
        {
            EXPECT_EQ(change.at(0).at(0).toInt(), row.changeTo) << row.name;
        }
    }
}

// The flag changes what a detached tab leaves behind. In the detaching test, without the flag, the
// button of a tab that left is no longer visible; here it stays in its place and is greyed, so the
// strip does not close up.
TEST_F(TopBarTest, WithTheFlagSetADetachedTabsButtonIsDisabledAndComesBackEnabled)
{
    AddPages();
    Select(0);
    m_pTopBar->SetDisableDetachedTabButtons(true);
    m_pTopBar->DetachTabPage(4);
    EXPECT_TRUE(Panel()->IsButtonVisible(4));
    EXPECT_FALSE(Panel()->IsButtonEnabled(4));

    // The floating window gives the page back: in the map again, its button usable, and a change
    // to it asked for since it is not shown.
    QSignalSpy change(m_pTopBar.get(), &ZCTopBar_Base::tabChangeRequested);
    m_pTopBar->InsertTabPage(m_Pages[4]);
    EXPECT_TRUE(m_pTopBar->HasTabPage(4));
    EXPECT_TRUE(Panel()->IsButtonEnabled(4));
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toInt(), 4);

    // A page the window does not have is not taken.
    m_pTopBar->DetachTabPage(5);
    // Erased between the detach and the insert, so the detach still runs with a window that knows
    // view 5 and only the insert meets one that does not.
    m_Wnd.m_WindowPages.erase(5);
    m_pTopBar->InsertTabPage(m_Pages[5]);
    EXPECT_FALSE(m_pTopBar->HasTabPage(5));
}

// A click on a checkable button changes its checked state by itself. The bar therefore has to put
// the light back: after the click on 5 the request has gone out, yet tab 1 must still be the
// checked one because page 1 is still shown.
TEST_F(TopBarTest, AClickAsksForTheTabOnlyWhenItsPageIsNotShownAndKeepsTheShownTabLit)
{
    AddPages();
    m_pTopBar->show();
    Select(1);
    QSignalSpy change(m_pTopBar.get(), &ZCTopBar_Base::tabChangeRequested);
    QTest::mouseClick(Panel()->Button(1), Qt::LeftButton);
    EXPECT_EQ(change.count(), 0);
    QTest::mouseClick(Panel()->Button(5), Qt::LeftButton);
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toInt(), 5);
    // Until the console answers, the shown tab stays the lit one.
    EXPECT_EQ(m_pTopBar->GetCheckedTabId(), 1);
}

// ---- Channel display ----------------------------------------------------------------------------------

TEST_F(TopBarTest, ARenameGoesToTheConsoleOnlyWhenTheNameChanged)
{
    AddPages();
    Select(2);
    m_pTopBar->SetChannelName(QStringLiteral("Kick"));
    ZCInLineTextEdit* field = Form().ChnDisplayTextCtrl;
    EXPECT_EQ(field->GetFullText(), QStringLiteral("Kick"));

    // Edits as a user would, without keys. The field is made writable first. setModified has to
    // follow setText, because QLineEdit clears the modified mark whenever its text is set by
    // program, and an edit without the mark would not look like one made by the user.
    auto edit = [&](const QString& text) {
        field->setReadOnly(false);
        field->setText(text);
        field->setModified(true);
        emit field->returnPressed();
    };
    tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
    // The field counts as modified here, yet its text equals the present name. So it is the
    // comparison of the names that has to hold back the event and the log entry, not the modified
    // mark alone.
    edit(QStringLiteral("Kick"));
    EXPECT_TRUE(m_Wnd.m_Renames.empty());
    EXPECT_FALSE(log.Contains("Rename"));

    edit(QStringLiteral("Kick In"));
    // The user's rename is logged once, naming the channel by its number and both names.
    std::vector<std::string> renames;
    // All matching records are collected and the whole list is compared, so a second log entry for
    // the same rename fails the test just as a wrong text does. The number 4 in the expected text
    // is the track index 3 counted from one.
    for (const auto& record : log.Records())
        if (record.m_Level == 4 && record.m_Text.find("Rename") != std::string::npos)
            renames.push_back(record.m_Text);
    EXPECT_EQ(renames, std::vector<std::string>{"Top Bar: Rename rack#4 \"Kick\" to \"Kick In\""});
    ASSERT_EQ(m_Wnd.m_Renames.size(), 1u);
    EXPECT_EQ(m_Wnd.m_Renames[0].m_Text, QStringLiteral("Kick In"));
    EXPECT_EQ(m_Wnd.m_Renames[0].m_Id1, 0);
    EXPECT_EQ(m_Wnd.m_Renames[0].m_Id2, 1);
    EXPECT_EQ(m_Wnd.m_Renames[0].m_Id3, 0);
    // The event carries view 2, the page selected at the start of the test.
    EXPECT_EQ(m_Wnd.m_Renames[0].m_View, 2);
    // The name is the console's until it reports the new one.
    EXPECT_EQ(m_pTopBar->GetCurrentChannelName(), QStringLiteral("Kick"));
}

// The console's name of the channel shown is shown whatever it is, an empty one too: the field then
// never keeps the channel before's name, and a rename logs the channel's own name as the old one.
TEST_F(TopBarTest, TheFieldShowsTheChannelsOwnNameAndARenameLogsIt)
{
    // The last two rows differ only in that QString() is null and fromUtf8("") is empty but not
    // null. The two compare equal, so the expectations are the same; code that asked isNull in
    // place of isEmpty, or skipped either kind, would treat them differently.
    AddPages();
    Select(2);
    ZCInLineTextEdit* field = Form().ChnDisplayTextCtrl;
    const struct
    {
        const char* what;
        QString name;
    } rows[] = {
        {"a named channel", QStringLiteral("Snare")},
        {"a channel without a name", QString()},
        {"an empty name read from a record", QString::fromUtf8("")},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Each row starts from "Kick", so a name that the second call failed to replace would be
        // seen in the field. It also undoes the "Tom" which the row before typed into it.
        m_pTopBar->SetChannelName(QStringLiteral("Kick"));
        m_pTopBar->SetChannelName(row.name);
        EXPECT_EQ(m_pTopBar->GetCurrentChannelName(), row.name);
        EXPECT_EQ(field->GetFullText(), row.name);
        EXPECT_EQ(field->text(), row.name);

        m_Wnd.m_Renames.clear();
        tqTarnoV12_3_0_112::Utils::ZCLogCapture log;
        field->setReadOnly(false);
        field->setText(QStringLiteral("Tom"));
        field->setModified(true);
        emit field->returnPressed();
        // For the nameless rows the expected log text has an empty pair of quotes as the old name,
        // and a rename from an empty name is sent like any other.
        ASSERT_EQ(m_Wnd.m_Renames.size(), 1u);
        EXPECT_EQ(m_Wnd.m_Renames[0].m_Text, QStringLiteral("Tom"));
        EXPECT_TRUE(log.Contains("Top Bar: Rename rack#4 \"" + row.name.toStdString() + "\" to \"Tom\""));
    }
}

// Through the name field as the user edits it (a double click selects the name): of a paste past
// the field's room what fits is taken and Return renames to it; a paste or a keystroke of which
// nothing fits leaves the old name, and Return then sends no rename, least of all an empty one.
TEST_F(TopBarTest, ANamePastedOrTypedPastTheFieldKeepsTheOldNameOrTakesWhatFits)
{
    const QString full = QStringLiteral("Stage Left Vocal Mic GH");  // 23 units of the 24
    // One letter followed by ten thousand combining accents: a single character to the user but
    // 10001 UTF-16 units. As characters are taken whole, it does not fit into 24 units even when
    // the selected old name makes way for it.
    const QString longCharacter = "a" + QString(10000, QChar(0x0301));
    const struct
    {
        const char* what;
        QString name;
        Qt::Key place;  // pressed after the double click, before the text
        bool paste;
        QString text;
        QString shown;
        QString renamed;  // empty: no rename
    } rows[] = {
        {"one long character pasted over the name", QStringLiteral("Kick"), Qt::Key_unknown, true, longCharacter,
         QStringLiteral("Kick"), QString()},
        {"an accent typed at the limit", full, Qt::Key_End, false, QStringLiteral("e\u0301Z"), full + "e", full + "e"},
        {"a paste in the middle past the room", QStringLiteral("Kick In"), Qt::Key_Home, true,
         QStringLiteral("Bass Drum Microphone Left Side "), QStringLiteral("Bass Drum MicrophKick In"),
         QStringLiteral("Bass Drum MicrophKick In")},
    };
    // In the second row 23 units leave room for one: the "e" is taken, then the accent and the "Z"
    // each find the field full. In the third, "Kick In" takes 7 of 24 units, so 17 remain, and the
    // first 17 of the pasted text are "Bass Drum Microph".
    AddPages();
    Select(2);
    ZCInLineTextEdit* field = Form().ChnDisplayTextCtrl;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        m_Wnd.m_Renames.clear();
        m_pTopBar->SetChannelName(row.name);
        // The double click is what makes the field writable and selects the name. A row with
        // Key_unknown leaves the selection alone, so its text replaces the name; Home or End drops
        // the selection, so the text is added before or after it.
        QTest::mouseDClick(field, Qt::LeftButton);
        ASSERT_FALSE(field->isReadOnly());
        if (row.place != Qt::Key_unknown)
            QTest::keyClick(field, row.place);
        if (row.paste)
        {
            // The paste goes through the application's real clipboard, so whatever was on it
            // before is replaced while this test runs.
            QApplication::clipboard()->setText(row.text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        }
        else
        {
            // One event per UTF-16 unit, so the letter is already in the field when its accent
            // arrives as a separate key. This is the case a limit that looks at single insertions
            // has to get right.
            for (const QChar c : row.text)
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        EXPECT_EQ(field->text(), row.shown);
        QTest::keyClick(field, Qt::Key_Return);
        if (row.renamed.isEmpty())
        {
            EXPECT_TRUE(m_Wnd.m_Renames.empty());
        }
        else
        {
            ASSERT_EQ(m_Wnd.m_Renames.size(), 1u);
            EXPECT_EQ(m_Wnd.m_Renames[0].m_Text, row.renamed);
        }
    }
}

// The record's track type and index become the track id, here (2, 7). An action whose data is
// something else is not dropped: the window is still called, with (-1, -1), so
// SelectChannelByTrackID has to cope with a track that does not exist.
TEST_F(TopBarTest, AQuickNavigationEntrySelectsTheChannelOfItsRecord)
{
    ZSUserKeyData key;
    key.m_Function = 21;
    key.m_TrackType = 2;
    key.m_TrackIndex = 7;
    QAction withRecord(nullptr);
    withRecord.setData(QVariant::fromValue(key));
    m_pTopBar->ChannelSelected(&withRecord);
    QAction withoutRecord(nullptr);
    withoutRecord.setData(QStringLiteral("not a key"));
    m_pTopBar->ChannelSelected(&withoutRecord);

    ASSERT_EQ(m_Wnd.m_Selected.size(), 2u);
    EXPECT_EQ(m_Wnd.m_Selected[0], ZSTrackID(2, 7));
    EXPECT_EQ(m_Wnd.m_Selected[1], ZSTrackID(-1, -1));
}

// The index is held between 0 and the last usable entry, and that entry is bounded twice: by the
// announced count, so 32 of 32 gives 31, and by the record's size, so 200 of an announced 500
// gives 127. Without any entry or without a palette there is no style; with a palette but no
// readable colour, entry 0 is used although 9 is scripted.
TEST_F(TopBarTest, TheTrackColourComesFromThePaletteAndAnIndexOutsideItIsHeldToTheNearestEntry)
{
    // Turning a NaN or a value like 1e12 into an int is undefined in C++, so the bounds have to be
    // applied to the double before the conversion. These rows are there to hold that order.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        uint32_t count;
        double value;
        int paletteResult, colourResult;
        int entry;  // the entry shown, -1 for no style
    } rows[] = {
        {"inside", 32, 5.0, 0, 0, 5},
        {"last", 32, 31.0, 0, 0, 31},
        {"at the count", 32, 32.0, 0, 0, 31},
        {"far beyond", 32, 1e12, 0, 0, 31},
        {"negative", 32, -3.0, 0, 0, 0},
        {"not a number", 32, nan, 0, 0, 0},
        {"count beyond the record", 500, 200.0, 0, 0, 127},
        {"empty palette", 0, 2.0, 0, 0, -1},
        {"palette unreadable", 32, 2.0, -25, 0, -1},
        {"colour unreadable", 32, 9.0, 0, -25, 0},
    };
    for (const auto& row : rows)
    {
        m_Wnd.m_PaletteCount = row.count;
        m_Wnd.m_ColourValue = row.value;
        m_Wnd.m_PaletteResult = row.paletteResult;
        m_Wnd.m_ColourResult = row.colourResult;
        const QString style = m_pTopBar->GetChannelNameBGStyleString();
        if (row.entry < 0)
        {
            EXPECT_TRUE(style.isEmpty()) << row.name;
            // Rows without a style stop here. The track and section noted by the scripted window
            // could come from an earlier row, so they would say nothing about this one.
            continue;
        }
        EXPECT_EQ(style, QStringLiteral("#ChnDisplayTextCtrl{background-color: rgb(%1, %2, 7);}")
                             .arg(row.entry)
                             .arg(100 + row.entry))
            << row.name;
        EXPECT_EQ(m_Wnd.m_ColourTrack, ZSTrackID(0, 3)) << row.name;
        EXPECT_EQ(m_Wnd.m_ColourSection, 18) << row.name;
    }
}

// ---- Tempo ----------------------------------------------------------------------------------------------

TEST_F(TopBarTest, TheConsolesTempoIsShownWithoutEchoAndAnEqualOneLeavesTheField)
{
    // A tempo from the console must not come back as a user's change, or each report would be
    // written to the console again. Hence the spy on SelectionChanged and the count of tempo
    // writes, both expected to be 0.
    ZCContinousControl* field = Form().TempoValue;
    QSignalSpy changed(field, &ZCContinousControl::SelectionChanged);
    emit m_Signals.tempoChanged(98.0);
    EXPECT_EQ(field->text(), QStringLiteral("98"));
    EXPECT_EQ(field->GetValue(), 98.0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_Wnd.Writes(eMixerParamType_MixerSettingTempo), 0);

    // The same tempo written another way is left as it is.
    field->setText(QStringLiteral("98.0"));
    emit m_Signals.tempoChanged(98.0);
    EXPECT_EQ(field->text(), QStringLiteral("98.0"));
}

TEST_F(TopBarTest, AUsersTempoIsWrittenAndARefusedOneGivesWayToTheConsoles)
{
    // An accepted tempo is followed by one tap sent through the window. The refused one must not
    // add a second, which is why the count is still 1 at the end.
    ZCContinousControl* field = Form().TempoValue;
    emit field->SelectionChanged(132.0);
    ASSERT_EQ(m_Wnd.Writes(eMixerParamType_MixerSettingTempo), 1);
    EXPECT_EQ(m_Wnd.m_Written.back().m_Double, 132.0);
    EXPECT_EQ(m_Wnd.m_TempoTaps, 1);

    // The refusal and the console's tempo are scripted before the second change. The text is set
    // by hand because emitting the signal alone leaves the field as it was, and the test could not
    // tell a restored 132 from one that had never been replaced.
    m_Wnd.m_TempoWriteResult = -19;
    m_Wnd.m_Tempo = 132.0;
    field->setText(QStringLiteral("450"));
    emit field->SelectionChanged(450.0);
    EXPECT_EQ(m_Wnd.m_TempoTaps, 1);
    EXPECT_EQ(field->text(), QStringLiteral("132"));
}

// ---- Preset label and menus ---------------------------------------------------------------------------

TEST_F(TopBarTest, ThePresetLabelShowsTheConsolesPresetAndItsChangeMark)
{
    // When the read fails the record stays unfilled, so the scripted "ignored" must not appear.
    // The label then falls back to the word for no preset but carries the mark: an unknown state
    // is shown as changed.
    const struct
    {
        const char* name;
        int readResult;
        const char* preset;
        int dirty;
        const char* shown;
    } rows[] = {
        {"clean", 0, "Warm Vocal", 0, "Warm Vocal"},
        {"changed", 0, "Warm Vocal", 1, "Warm Vocal*"},
        {"none loaded", 0, "", 0, "PRESET"},
        {"console cannot answer", -7, "ignored", 0, "PRESET*"},
    };
    for (const auto& row : rows)
    {
        m_Wnd.m_FailGet.clear();
        if (row.readResult != 0)
            m_Wnd.m_FailGet[eMixerParamType_PresetsCurrentChannelName] = row.readResult;
        m_Wnd.m_PresetName = row.preset;
        m_Wnd.m_PresetDirty = row.dirty;
        m_pTopBar->RefreshPresetLabel();
        EXPECT_EQ(Form().PresetLabel->GetFullText(), QString::fromLatin1(row.shown)) << row.name;
    }
}

// A page the bar shows shows the console's current channel as the console holds it then, whatever
// the bar heard before: the first page of a start that heard nothing yet, a page uncovered by the
// lock after the channel changed behind it, a page shown again after the preset changed. A name
// the console cannot read leaves the last one shown.
TEST_F(TopBarTest, AShownPageNamesTheConsolesCurrentChannelWhateverTheBarHeardMeanwhile)
{
    // The bar is not renewed between the rows, so each one builds on the last. That is the point
    // of the fourth: its name cannot be read, and "Kick In" from the row before has to remain. In
    // the third, page 2 is already the shown page, so selecting it again must refresh the name and
    // the preset too.
    AddPages();
    const struct
    {
        const char* what;
        bool throughTheLock;  // the page comes back from under the lock page, else it is selected
        const char* name;
        int nameResult;
        const char* preset;
        const char* shownName;
        const char* shownPreset;
    } rows[] = {
        {"the first page shown", false, "Ch 4", 0, "", "Ch 4", "PRESET"},
        {"renamed behind the lock", true, "Kick In", 0, "", "Kick In", "PRESET"},
        {"a preset loaded meanwhile", false, "Kick In", 0, "Warm Vocal", "Kick In", "Warm Vocal"},
        {"a name the console cannot read", false, "ignored", -25, "Warm Vocal", "Kick In", "Warm Vocal"},
    };
    ASSERT_TRUE(Form().ChnDisplayTextCtrl->GetFullText().isEmpty()) << "the bar starts with no name";
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        if (row.throughTheLock)
        {
            // The lock page is put up before the scripted name changes, so the change happens
            // while the page is covered, and no signal tells the bar about it. HideLockPage has to
            // read the name anew.
            m_pTopBar->ShowLockPage();
            ASSERT_FALSE(m_Pages[2]->IsShown());
        }
        m_Wnd.m_ChannelName = row.name;
        m_Wnd.m_NameResult = row.nameResult;
        m_Wnd.m_PresetName = row.preset;
        if (row.throughTheLock)
            ASSERT_EQ(m_pTopBar->HideLockPage(2), 0);
        else
            Select(2);
        EXPECT_EQ(Form().ChnDisplayTextCtrl->GetFullText().toStdString(), row.shownName);
        EXPECT_EQ(m_pTopBar->GetCurrentChannelName().toStdString(), row.shownName);
        EXPECT_EQ(Form().PresetLabel->GetFullText().toStdString(), row.shownPreset);
    }
}

// The three actions differ only in text and place, and only "User Presets" may stay enabled. The
// last row shows that the modifiers are compared as a whole: Ctrl together with Shift is not Ctrl,
// so nothing is disabled.
TEST_F(TopBarTest, WithCtrlHeldOnlyUserPresetsStaysEnabled)
{
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        bool othersEnabled;
    } rows[] = {{Qt::ControlModifier, false}, {Qt::NoModifier, true}, {Qt::ControlModifier | Qt::ShiftModifier, true}};
    for (const auto& row : rows)
    {
        QMenu menu;
        QAction* factory = menu.addAction(QStringLiteral("Factory Presets"));
        QAction* user = menu.addAction(QStringLiteral("User Presets"));
        QAction* save = menu.addAction(QStringLiteral("Save Preset..."));
        ZCTopBar_Base::KeepOnlyUserPresetsWithCtrl(&menu, row.modifiers);
        EXPECT_TRUE(user->isEnabled());
        EXPECT_EQ(factory->isEnabled(), row.othersEnabled);
        EXPECT_EQ(save->isEnabled(), row.othersEnabled);
    }
}

TEST_F(TopBarTest, OnlyTheActiveWindowsTopBarOpensTheMenus)
{
    // A floating window's top bar is the active one; the main window's top bar opens nothing.
    CountingTopBar floating(&m_Wnd, &m_Signals, nullptr);
    // Both bars listen to the same signal object, so every request reaches both of them. Being
    // shown is not enough to answer it; only the window's activation tells them apart.
    m_pTopBar->show();
    floating.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&floating));
    auto activate = [&] {
        QApplication::setActiveWindow(&floating);
        return QTest::qWaitForWindowActive(&floating);
    };
    ASSERT_TRUE(activate());

    // The active window's menus open modally; each is closed as soon as it shows.
    QTimer closer;
    // The menu runs its own event loop inside emit, so the test would hang there without something
    // to close it. A repeating timer is used because a single shot could fire before the popup is
    // up and then leave it open.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    closer.start(20);
    emit m_Signals.showPresetMenu();
    // Activated again, because the first menu has opened and closed in between and may have taken
    // the activation with it. Without it the second request could find neither bar active.
    ASSERT_TRUE(activate());
    emit m_Signals.showSceneMenu();
    closer.stop();

    EXPECT_EQ(floating.m_PresetFills, 1);
    EXPECT_EQ(floating.m_SceneBuilds, 1);
    EXPECT_EQ(m_pTopBar->m_PresetFills, 0);
    EXPECT_EQ(m_pTopBar->m_SceneBuilds, 0);
}

// ---- Status: load tick, meters, scene label -----------------------------------------------------------

TEST_F(TopBarTest, TheLoadTickIsASingleShotOfOneAndAHalfSecondsReArmedAfterEveryTick)
{
    // The timer is a single shot, so the next read starts only after the last one has been dealt
    // with, and a slow console cannot pile up ticks. It also means that the chain ends as soon as
    // one tick forgets to start it again.
    QTimer* timer = m_pTopBar->GetStatusPart()->GetMeterTimer();
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 1500);
    EXPECT_FALSE(timer->isActive());
    m_pTopBar->StartMeterTimer();
    EXPECT_TRUE(timer->isActive());

    // Read or not, the next tick is armed; with a short interval the samples keep coming.
    m_Wnd.m_FailGet[eMixerParamType_SysInvCPUUsage] = -7;
    // Setting the interval of a running QTimer restarts it with the new value, so the wait does
    // not have to sit out the 1.5 seconds. Three reads mean at least two restarts, all of them
    // after a failed read, and none of these reads may be reported as a load.
    timer->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_Wnd.m_Reads[eMixerParamType_SysInvCPUUsage] >= 3; }, 5000));
    EXPECT_TRUE(m_Wnd.m_CPUReports.empty());

    emit m_Signals.showPresetMenu();  // nothing: the window is not active
    m_pTopBar->OnMainWindowGoingDown();
    EXPECT_FALSE(timer->isActive());
}

// The broadcast needs a load above 0 and a third figure above 90: {1, 50, 91} sends it, {70, 90,
// 90} and {0, 95, 95} do not. The slider shows the second figure and not the third, so a row can
// broadcast while its slider stands at 50.
TEST_F(TopBarTest, EachTickShowsTheLoadAndBroadcastsAnOverloadedServer)
{
    const struct
    {
        const char* name;
        int load[3];
        int readResult;
        bool reported;
        bool broadcast;
    } rows[] = {
        {"quiet", {40, 50, 60}, 0, true, false},
        {"no load, peak high", {0, 95, 95}, 0, true, false},
        {"load and peak above", {1, 50, 91}, 0, true, true},
        {"peak exactly at", {70, 90, 90}, 0, true, false},
        {"no peak reading", {30, 40, -1}, 0, true, false},
        {"unreadable", {80, 80, 99}, -7, false, false},
    };
    ZCTopBar_Common* status = m_pTopBar->GetStatusPart();
    for (const auto& row : rows)
    {
        m_Wnd.m_Written.clear();
        m_Wnd.m_CPUReports.clear();
        m_Wnd.m_FailGet.clear();
        if (row.readResult != 0)
            m_Wnd.m_FailGet[eMixerParamType_SysInvCPUUsage] = row.readResult;
        std::copy(row.load, row.load + 3, m_Wnd.m_Load);
        // 17 is a load that no row uses. A meter that still shows it afterwards was left alone,
        // which is what an unreadable load must do; a meter reset to 0 would be noticed.
        Form().CPUUsage->setValue(17);
        // The tick is called directly, and it starts the timer. No event loop runs in this test,
        // so the timer cannot fire in between and add a second report to the one being counted.
        status->FetchMetersUsage();
        EXPECT_TRUE(status->GetMeterTimer()->isActive()) << row.name;
        ASSERT_EQ(m_Wnd.m_CPUReports.size(), row.reported ? 1u : 0u) << row.name;
        if (row.reported)
        {
            EXPECT_EQ(m_Wnd.m_CPUReports[0], std::make_pair(row.load[0], row.load[1])) << row.name;
            EXPECT_EQ(Form().CPUUsage->value(), row.load[0]) << row.name;
            EXPECT_EQ(Form().PeakCPUUsage->value(), row.load[1]) << row.name;
        }
        else
        {
            EXPECT_EQ(Form().CPUUsage->value(), 17) << row.name;
        }
        ASSERT_EQ(m_Wnd.Writes(eMixerParamType_BroadcastMessage), row.broadcast ? 1 : 0) << row.name;
        if (row.broadcast)
        {
            EXPECT_EQ(m_Wnd.m_Written[0].m_Value, 5);
            EXPECT_EQ(m_Wnd.m_Written[0].m_Text, "Server is overloaded.");
            EXPECT_EQ(m_Wnd.m_Written[0].m_Severity, 0);
        }
    }
}

// A peak of 90 is still green and 91 is orange. An audio drop outranks the figures: 10 and 20
// would be green but are shown in red. The row with the drop has to be the last, because the drop
// stays on and would colour the rows after it as well.
TEST_F(TopBarTest, TheMetersTurnOrangeAboveNinetyRedOnAudioDropsAndSayNAWithoutALoad)
{
    const struct
    {
        const char* name;
        int load, peak;
        bool drop;
        const char* chunk;
        const char* handle;
    } rows[] = {
        {"at ninety", 50, 90, false, "dsp_meter_green_KQ.png", "rgba(255, 188, 0, 255)"},
        {"above ninety", 50, 91, false, "dsp_meter_orange_KQ.png", "rgba(255, 0, 0, 255)"},
        {"audio drop", 10, 20, true, "dsp_meter_red_KQ.png", "rgba(255, 0, 0, 255)"},
    };
    for (const auto& row : rows)
    {
        if (row.drop)
            emit m_Signals.audioDropCount();
        m_pTopBar->OnUpdateCPUUsage(row.load, row.peak);
        EXPECT_TRUE(Form().CPUUsage->styleSheet().contains(QLatin1String(row.chunk))) << row.name;
        EXPECT_TRUE(Form().PeakCPUUsage->styleSheet().contains(QLatin1String(row.handle))) << row.name;
        EXPECT_FALSE(Form().PeakCPUUsage->isHidden()) << row.name;
        EXPECT_TRUE(Form().DSPText->isHidden()) << row.name;
    }
    // The drop is shown until two seconds after the last one.
    EXPECT_TRUE(m_pTopBar->IsAudioDropShown());
    EXPECT_EQ(m_pTopBar->GetAudioDropTimer()->interval(), 2000);
    // The timeout is set off by name instead of waiting two seconds. QTimer declares it as a
    // private signal, so a test cannot emit it in the ordinary way.
    QMetaObject::invokeMethod(m_pTopBar->GetAudioDropTimer(), "timeout");
    EXPECT_FALSE(m_pTopBar->IsAudioDropShown());

    // A negative load means that there is no reading. The meter goes to 0 with its own style, the
    // text takes its place, and the peak of 40 is not shown although it came along.
    m_pTopBar->OnUpdateCPUUsage(-1, 40);
    EXPECT_EQ(Form().CPUUsage->value(), 0);
    EXPECT_EQ(Form().CPUUsage->styleSheet(), ZCTopBar_Base::kCPUUnavailableStyle);
    EXPECT_TRUE(Form().PeakCPUUsage->isHidden());
    EXPECT_FALSE(Form().DSPText->isHidden());
    EXPECT_EQ(Form().DSPText->text(), QStringLiteral("N/A"));
}

// The meters are updated twice a second; only a change of colour restyles them.
TEST_F(TopBarTest, AMeterUpdateRestylesTheMetersOnlyWhenTheirColourChanges)
{
    m_pTopBar->show();  // a widget not yet styled hears no restyle
    // Each row is compared with the state the row before left, so their order matters: green,
    // orange and unavailable each come once as a change and once as a repetition. The last row
    // returns to green, which the check of the peak slider at the end builds on.
    ZCStyleChangeCounter cpu, peak;
    Form().CPUUsage->installEventFilter(&cpu);
    Form().PeakCPUUsage->installEventFilter(&peak);
    const struct
    {
        const char* name;
        int load, peak;
        bool restyled;
    } rows[] = {
        {"first green", 40, 50, true},
        {"green again, other values", 45, 60, false},
        {"orange", 50, 95, true},
        {"orange again", 55, 96, false},
        {"no load", -1, 40, true},
        {"no load again", -1, 40, false},
        {"green after no load", 40, 50, true},
    };
    for (const auto& row : rows)
    {
        const int cpuBefore = cpu.m_Count;
        m_pTopBar->OnUpdateCPUUsage(row.load, row.peak);
        // Only growth of the count is checked, because one restyle may send more than one style
        // change event. The value is checked separately: it has to follow even when the style is
        // left alone.
        EXPECT_EQ(cpu.m_Count > cpuBefore, row.restyled) << row.name;
        if (row.load >= 0)
        {
            EXPECT_EQ(Form().CPUUsage->value(), row.load) << row.name;
        }
    }
    EXPECT_GT(peak.m_Count, 0);
    // 41 and 51 are new values in the same green, so the slider has to move to 51 without another
    // style change.
    const int peakAfter = peak.m_Count;
    m_pTopBar->OnUpdateCPUUsage(41, 51);
    EXPECT_EQ(peak.m_Count, peakAfter);
    EXPECT_EQ(Form().PeakCPUUsage->value(), 51);
}

// The number is the index plus one after three spaces. A failed read of the change mark shows the
// star, and without a scene there is none even if the console reports a change. The long name of
// 36 characters is cut to its first 5, two dots and its last 10, which gives "A sce..ame indeed".
TEST_F(TopBarTest, TheSceneLabelShowsTheRecalledScenesNumberNameAndChangeMark)
{
    m_Wnd.m_SceneNames = {QStringLiteral("Intro"), QStringLiteral("A scene with a very long name indeed")};
    const struct
    {
        const char* name;
        int recalled;
        int dirty;
        int dirtyRead;
        const char* shown;
    } rows[] = {
        {"no scene, dirty", -1, 1, 0, "   No Scenes"},    {"first, changed", 0, 1, 0, "   1:Intro*"},
        {"first, clean", 0, 0, 0, "   1:Intro"},          {"dirty unreadable", 0, 0, -7, "   1:Intro*"},
        {"long name", 1, 0, 0, "   2:A sce..ame indeed"},
    };
    for (const auto& row : rows)
    {
        m_Wnd.m_Recalled = row.recalled;
        m_Wnd.m_SceneDirty = row.dirty;
        m_Wnd.m_FailGet.clear();
        if (row.dirtyRead != 0)
            m_Wnd.m_FailGet[eMixerParamType_SceneDirty] = row.dirtyRead;
        // The label is not written by the scripting above; this signal makes the bar read the
        // index, the name and the change mark again.
        emit m_Signals.refreshView();
        EXPECT_EQ(m_pTopBar->GetSceneLabelText(), QString::fromLatin1(row.shown)) << row.name;
    }
}

// Each signal brings one piece and the rest is read from the window. currentSceneChanged(1) uses
// its own index although the window still says 0. sceneDirtyChanged(true) brings the mark but
// reads the index, hence "Intro*". The rename to "Opening" brings the name and reads the mark,
// which the window has as clean, so the star goes.
TEST_F(TopBarTest, SceneSignalsRefreshTheLabelAndAnotherScenesRenameIsIgnored)
{
    m_Wnd.m_SceneNames = {QStringLiteral("Intro"), QStringLiteral("Verse")};
    m_Wnd.m_Recalled = 0;
    emit m_Signals.currentSceneChanged(1);
    EXPECT_EQ(m_pTopBar->GetSceneLabelText(), QStringLiteral("   2:Verse"));
    emit m_Signals.sceneDirtyChanged(true);
    EXPECT_EQ(m_pTopBar->GetSceneLabelText(), QStringLiteral("   1:Intro*"));
    emit m_Signals.sceneNameChanged(1, QStringLiteral("Chorus"));
    EXPECT_EQ(m_pTopBar->GetSceneLabelText(), QStringLiteral("   1:Intro*"));
    emit m_Signals.sceneNameChanged(0, QStringLiteral("Opening"));
    EXPECT_EQ(m_pTopBar->GetSceneLabelText(), QStringLiteral("   1:Opening"));
}

TEST_F(TopBarTest, SceneEntriesCarryTheirIndex)
{
    // The text and the index are passed separately, and the index is kept as the action's data.
    // The number in the caption counts from one, so "3: Encore" carries 2, and the recall has to
    // use the data and not the text.
    QMenu menu;
    m_pTopBar->GetStatusPart()->AddSceneAction(&menu, QStringLiteral("3: Encore"), 2);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("3: Encore"));
    EXPECT_EQ(menu.actions()[0]->data().toInt(), 2);
}

// ---- Scene menu -----------------------------------------------------------------------------------------

namespace {
// The menu's entries as "text" with "(off)" when disabled and "-" for a separator; a sub-menu's
// entries follow its own in brackets.
QStringList Outline(const QMenu* menu)
{
    // Separators are taken out first because they have no caption to show. A sub-menu without
    // entries still adds its brackets, so "Hot Scenes(off)[]" means disabled and empty, while an
    // entry without brackets has no sub-menu at all.
    QStringList out;
    for (QAction* action : menu->actions())
    {
        if (action->isSeparator())
        {
            out << QStringLiteral("-");
            continue;
        }
        QString text = action->text() + (action->isEnabled() ? QString() : QStringLiteral("(off)"));
        if (action->menu())
            text += QStringLiteral("[") + Outline(action->menu()).join(QLatin1Char('|')) + QStringLiteral("]");
        out << text;
    }
    return out;
}

// Walks down one level per text and gives the last action, or null as soon as a text is not found.
// Going on below an entry without a sub-menu also gives null, as does an empty path. If two
// entries of one menu have the same text, the later one is taken.
QAction* EntryAt(QMenu* menu, const QStringList& path)
{
    QAction* found = nullptr;
    for (const QString& text : path)
    {
        found = nullptr;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->text() == text)
                found = action;
        if (!found)
            return nullptr;
        menu = found->menu();
    }
    return found;
}
}  // namespace

// Store needs a recalled scene; Recall Scene and the scene pages need at least one scene. A hot
// entry reads slot, name, scene number, with both numbers counted from one: slot 0 holding scene 1
// is "1: S2 2", slot 7 holding scene 0 is "8: S1 1". Without the header the hot scenes are left
// out too, even with a slot in use.
TEST_F(TopBarTest, TheSceneMenuOffersStoreRecallAndHotScenesAsTheConsoleAllows)
{
    const struct
    {
        const char* name;
        int scenes;
        int recalled;
        std::vector<std::pair<int, int>> hot;  // slot, scene
        bool noHeader;
        QStringList outline;
    } rows[] = {
        {"no scenes, none recalled, no hot slot",
         0,
         -1,
         {},
         false,
         {"Store New", "Store(off)", "-", "Recall Scene...(off)", "Hot Scenes(off)[]", "No Scenes(off)"}},
        {"two scenes, the first recalled, slots 1 and 8",
         2,
         0,
         {{0, 1}, {7, 0}},
         false,
         {"Store New", "Store", "-", "Recall Scene...", "Hot Scenes[1: S2 2|8: S1 1]", "Scene 1-2[S1|S2]"}},
        {"25 scenes make one page",
         25,
         4,
         {},
         false,
         {"Store New", "Store", "-", "Recall Scene...", "Hot Scenes(off)[]",
          "Scene 1-25[" +
              QStringList({"S1",  "S2",  "S3",  "S4",  "S5",  "S6",  "S7",  "S8",  "S9",  "S10", "S11", "S12", "S13",
                           "S14", "S15", "S16", "S17", "S18", "S19", "S20", "S21", "S22", "S23", "S24", "S25"})
                  .join(QLatin1Char('|')) +
              "]"}},
        {"without the header only the scenes", 2, 1, {{2, 1}}, true, {"Scene 1-2[S1|S2]"}},
        {"without the header and scenes", 0, -1, {}, true, {"No Scenes(off)"}},
    };
    for (const auto& row : rows)
    {
        m_Wnd.SetSceneCount(row.scenes);
        m_Wnd.m_Recalled = row.recalled;
        // A default record clears the slots of the row before; the loop below sets only those
        // named in this row.
        m_Wnd.m_Hot = ZSAuiHotScens();
        for (const auto& slot : row.hot)
            m_Wnd.m_Hot[slot.first] = slot.second;
        m_pTopBar->BuildSceneMenu(row.noHeader);
        ASSERT_NE(m_pTopBar->GetSceneMenu(), nullptr) << row.name;
        EXPECT_EQ(Outline(m_pTopBar->GetSceneMenu()), row.outline)
            << row.name << ": " << Outline(m_pTopBar->GetSceneMenu()).join(QLatin1Char('|')).toStdString();
    }

    // 40 scenes: two pages, the second of 15.
    m_Wnd.SetSceneCount(40);
    m_Wnd.m_Hot = ZSAuiHotScens();
    m_Wnd.m_Hot[2] = 39;
    m_pTopBar->BuildSceneMenu(false);
    QMenu* menu = m_pTopBar->GetSceneMenu();
    ASSERT_NE(EntryAt(menu, {"Scene 26-40"}), nullptr);
    EXPECT_EQ(EntryAt(menu, {"Scene 26-40"})->menu()->actions().size(), 15);
    ASSERT_NE(EntryAt(menu, {"Hot Scenes", "3: S40 40"}), nullptr);
    EXPECT_EQ(EntryAt(menu, {"Hot Scenes", "3: S40 40"})->data().toInt(), 39);
    EXPECT_EQ(EntryAt(menu, {"Scene 26-40", "S40"})->data().toInt(), 39);

    // A hot-slot read that fails leaves the sub-menu empty and disabled.
    m_Wnd.m_FailGet[eMixerParamType_SceneHot] = -5;
    m_pTopBar->BuildSceneMenu(false);
    EXPECT_FALSE(EntryAt(m_pTopBar->GetSceneMenu(), {"Hot Scenes"})->isEnabled());
}

// A scene's name is the user's text, shown in the hot scenes as it is: a "%3" in it is no place for
// the scene's number.
TEST_F(TopBarTest, AHotScenesNameIsShownAsItIs)
{
    // With chained QString::arg calls the text put in first is searched for placeholders by the
    // next call, so "%3" inside a name would swallow the scene number. Slot 4 and scene index 1
    // must give "5:" in front and "2" behind, with the name between them unchanged. The hot scenes
    // are the fifth entry of the outline, index 4.
    m_Wnd.SetSceneCount(2);
    m_Wnd.m_SceneNames[1] = QStringLiteral("Act %3 %2");
    m_Wnd.m_Recalled = 0;
    m_Wnd.m_Hot = ZSAuiHotScens();
    m_Wnd.m_Hot[4] = 1;
    m_pTopBar->BuildSceneMenu(false);
    ASSERT_NE(m_pTopBar->GetSceneMenu(), nullptr);
    EXPECT_EQ(Outline(m_pTopBar->GetSceneMenu()).value(4), QStringLiteral("Hot Scenes[5: Act %3 %2 2]"));
}

// The captions count from one and the recalls from zero: "S1" recalls 0, "S40" recalls 39, and "6:
// S8 8" stands for slot 5 and recalls 7. A recall must not store, and a store must not recall, so
// all three records are compared in every row.
TEST_F(TopBarTest, EachSceneMenuEntryDoesWhatItSaysAndAnIndexOutsideTheListRecallsNothing)
{
    m_Wnd.SetSceneCount(40);
    m_Wnd.m_Recalled = 2;
    m_Wnd.m_Hot[5] = 7;
    const struct
    {
        QStringList path;
        std::vector<int> recalls;
        int stores;
        int storeNews;
    } rows[] = {
        {{"Store"}, {}, 1, 0},
        {{"Store New"}, {}, 0, 1},
        {{"Hot Scenes", "6: S8 8"}, {7}, 0, 0},
        {{"Scene 1-25", "S1"}, {0}, 0, 0},
        {{"Scene 26-40", "S40"}, {39}, 0, 0},
    };
    for (const auto& row : rows)
    {
        m_Wnd.m_RecallCalls.clear();
        m_Wnd.m_StoreCalls.clear();
        m_Wnd.m_StoreNewCalls = 0;
        m_pTopBar->BuildSceneMenu(false);
        QAction* entry = EntryAt(m_pTopBar->GetSceneMenu(), row.path);
        ASSERT_NE(entry, nullptr) << row.path.join('/').toStdString();
        entry->trigger();
        EXPECT_EQ(m_Wnd.m_RecallCalls, row.recalls) << row.path.join('/').toStdString();
        // The expected list holds one false for each store: from this menu the request must say
        // that it does not come from a user key.
        EXPECT_EQ(m_Wnd.m_StoreCalls, std::vector<bool>(static_cast<std::size_t>(row.stores), false));
        EXPECT_EQ(m_Wnd.m_StoreNewCalls, row.storeNews);
    }

    // The list the menu was built from bounds what it recalls: a hot slot naming a scene the
    // list no longer holds, and entries carrying no scene, recall nothing.
    m_Wnd.m_RecallCalls.clear();
    // The list has 40 scenes with the indexes 0 to 39, so 40 is the first one outside it. The
    // entry is still built, with its number 41 and a gap where the name would be, and it is the
    // click that has to be refused.
    m_Wnd.m_Hot[5] = 40;
    m_pTopBar->BuildSceneMenu(false);
    // The console has no name for it: the entry shows none.
    QAction* gone = EntryAt(m_pTopBar->GetSceneMenu(), {"Hot Scenes", "6:  41"});
    ASSERT_NE(gone, nullptr) << Outline(m_pTopBar->GetSceneMenu()).join('|').toStdString();
    gone->trigger();
    // An action without data gives 0 from toInt, which is a real scene index, so the handler has
    // to notice that the data is missing and cannot go by the number alone. The second call covers
    // a number below the list.
    QAction stray(QStringLiteral("stray"), nullptr);
    m_pTopBar->OnSceneMenuItemClicked(&stray);
    stray.setData(-1);
    m_pTopBar->OnSceneMenuItemClicked(&stray);
    EXPECT_TRUE(m_Wnd.m_RecallCalls.empty());
}

TEST_F(TopBarTest, RecallSceneAsksForANumberWithinTheListAndRecallsItsIndex)
{
    // The answer the user gives in the number dialog, or a cancel; what the dialog offered.
    struct Asked
    {
        bool shown = false;
        int minimum = 0, maximum = 0;
    };
    // The dialog blocks its caller, so the answer is queued before the dialog opens and runs
    // inside the dialog's own event loop. It writes into the caller's Asked by reference, which
    // therefore has to live until the queued call has run.
    const auto answer = [](Asked& asked, int value) {
        QTimer::singleShot(0, [&asked, value] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QInputDialog*>(widget))
                    if (dialog->isVisible())
                    {
                        asked.shown = true;
                        asked.minimum = dialog->intMinimum();
                        asked.maximum = dialog->intMaximum();
                        if (value < 0)
                            dialog->reject();
                        else
                        {
                            dialog->setIntValue(value);
                            dialog->accept();
                        }
                    }
        });
    };
    m_Wnd.SetSceneCount(40);
    const struct
    {
        int typed;  // -1: cancelled
        std::vector<int> recalls;
    } rows[] = {{1, {0}}, {40, {39}}, {17, {16}}, {-1, {}}};
    // The user types a number counted from one and the window gets it one lower: 1 becomes 0, 40
    // becomes 39, 17 becomes 16. The range offered is 1 to 40, so no typed number can fall outside
    // the list, and a cancel recalls nothing.
    for (const auto& row : rows)
    {
        m_Wnd.m_RecallCalls.clear();
        m_pTopBar->BuildSceneMenu(false);
        Asked asked;
        answer(asked, row.typed);
        EntryAt(m_pTopBar->GetSceneMenu(), {"Recall Scene..."})->trigger();
        EXPECT_TRUE(asked.shown);
        EXPECT_EQ(asked.minimum, 1);
        EXPECT_EQ(asked.maximum, 40);
        EXPECT_EQ(m_Wnd.m_RecallCalls, row.recalls) << row.typed;
    }

    // With no scenes no dialog is shown and nothing is recalled.
    m_Wnd.SetSceneCount(0);
    m_Wnd.m_RecallCalls.clear();
    Asked asked;
    answer(asked, 1);
    m_pTopBar->RecallSceneByNumber();
    // With no dialog there is no inner loop to run the queued answer. It is run here, while asked
    // is still in scope, and finds no visible dialog.
    QApplication::processEvents();
    EXPECT_FALSE(asked.shown);
    EXPECT_TRUE(m_Wnd.m_RecallCalls.empty());
}

TEST_F(TopBarTest, TheSceneNameAndButtonOpenTheMenuUnderTheNameAtItsFixedWidth)
{
    m_pTopBar->show();
    // The window has to be on the screen before its position is used: mapToGlobal and the window
    // handle's screen, both read below, describe where it really stands.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pTopBar.get()));
    m_Wnd.SetSceneCount(3);
    m_Wnd.m_Recalled = 0;
    struct Seen
    {
        bool open = false;
        QRect geometry;
        int lastBottom = 0;
        int natural = 0;  // the height its entries and frame take
    };
    // Looks at the menu while it is open, then closes it.
    const auto look = [this](Seen& seen) {
        // Queued before the click, because the menu holds the click until it is closed. The call
        // runs in the menu's loop, takes its measurements and closes it, and only then does the
        // click return.
        QTimer::singleShot(0, [this, &seen] {
            QMenu* menu = m_pTopBar->GetSceneMenu();
            seen.open = menu && menu->isVisible() && m_pTopBar->IsSceneMenuOpen();
            if (menu)
            {
                seen.geometry = menu->geometry();
                seen.lastBottom = menu->actionGeometry(menu->actions().last()).bottom();
                seen.natural = menu->sizeHint().height();
                menu->close();
            }
        });
    };
    QLabel* name = Form().SceneLabel;
    const QPoint under = name->mapToGlobal(QPoint(0, name->height()));

    Seen byButton;
    look(byButton);
    QTest::mouseClick(Form().SceneMenuBtn, Qt::LeftButton);
    EXPECT_TRUE(byButton.open);
    EXPECT_EQ(byButton.geometry.width(), ZCTopBar_KQ::kSceneMenuWidth);
    // The action's rectangle is in the menu's coordinates and bottom() is its last pixel row, so
    // it has to be strictly smaller than the height for the entry to lie fully inside.
    EXPECT_LT(byButton.lastBottom, byButton.geometry.height());  // the last entry is not cut
    // and no empty band below it: the separator counts as the thin line it is, not as a row
    EXPECT_EQ(byButton.geometry.height(), byButton.natural);
    // Under the name, moved left only as far as the screen's edge asks.
    const QRect screen = m_pTopBar->windowHandle()->screen()->geometry();
    EXPECT_EQ(byButton.geometry.top(), under.y());
    // QRect::right() is the last column inside the rectangle, so the screen's true edge is one
    // further. On a screen from 0 to 1279 the menu may start at 1280 less its width at most, and
    // further left only if the label itself is.
    EXPECT_EQ(byButton.geometry.left(), std::min(under.x(), screen.right() + 1 - ZCTopBar_KQ::kSceneMenuWidth));
    EXPECT_FALSE(m_pTopBar->IsSceneMenuOpen());

    const int builds = m_pTopBar->m_SceneBuilds;
    Seen byName;
    look(byName);
    // The label opens the same menu as the button, and the build count rises by one: the menu is
    // built anew for each opening, so it cannot show a list from before.
    QTest::mouseClick(Form().SceneLabel, Qt::LeftButton);
    EXPECT_TRUE(byName.open);
    EXPECT_EQ(m_pTopBar->m_SceneBuilds, builds + 1);

    // The right button on the name opens nothing.
    QTest::mouseClick(Form().SceneLabel, Qt::RightButton);
    EXPECT_EQ(m_pTopBar->m_SceneBuilds, builds + 1);
}

// Turned off, the scene menu stays off: no lock or unlock of the console enables its button again,
// and neither the button, the name nor a surface's request opens it. Turned on during a lock over
// the surfaces, the button waits for the unlock.
TEST_F(TopBarTest, ASceneMenuTurnedOffStaysOffThroughLocksUntilTurnedOn)
{
    // The scripted lock covers the surfaces, so locking disables the toolbar and unlocking enables
    // it again. That enabling is the step that could switch the scene button back on by mistake.
    m_pTopBar->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pTopBar.get()));
    m_Wnd.SetSceneCount(3);
    m_Wnd.m_Recalled = 0;
    m_Wnd.m_bLockSurface = true;
    // Whether the menu came up; it is closed at once when it did.
    const auto opens = [this](const std::function<void()>& road) {
        bool open = false;
        QTimer::singleShot(0, [this, &open] {
            QMenu* menu = m_pTopBar->GetSceneMenu();
            open = menu && menu->isVisible();
            if (open)
                menu->close();
        });
        road();
        QApplication::processEvents();
        return open;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> roads = {
        {"button", [this] { QTest::mouseClick(Form().SceneMenuBtn, Qt::LeftButton); }},
        {"name", [this] { QTest::mouseClick(Form().SceneLabel, Qt::LeftButton); }},
        {"surface",
         [this] {
             m_pTopBar->BuildSceneMenu(true);
             m_pTopBar->ShowSceneMenu();
         }},
    };

    m_pTopBar->EnableSnapshotMenu(false);
    const struct
    {
        const char* step;
        bool locked;
    } locks[] = {{"locked", true}, {"unlocked", false}, {"unlocked again", false}};
    for (const auto& lock : locks)
    {
        // The second unlock repeats a state the bar is already in, which must not bring the button
        // back either. The preset button is checked as the counterpart: it follows the lock, so
        // the lock does work and only the scene button is held back.
        m_pTopBar->SetConsoleLocked(lock.locked);
        EXPECT_FALSE(Form().SceneMenuBtn->isEnabled()) << lock.step;
        EXPECT_EQ(Form().PresetBtn->isEnabled(), !lock.locked) << lock.step;
        for (const auto& road : roads)
            EXPECT_FALSE(opens(road.second)) << lock.step << " by the " << road.first;
    }

    // The two conditions are independent, and the button needs both. Turning the menu on during
    // the lock must be remembered without effect, so that the unlock alone enables the button.
    m_pTopBar->SetConsoleLocked(true);
    m_pTopBar->EnableSnapshotMenu(true);
    EXPECT_FALSE(Form().SceneMenuBtn->isEnabled());
    m_pTopBar->SetConsoleLocked(false);
    EXPECT_TRUE(Form().SceneMenuBtn->isEnabled());
    for (const auto& road : roads)
        EXPECT_TRUE(opens(road.second)) << "on, by the " << road.first;
}

// ---- Console lock ---------------------------------------------------------------------------------------

TEST_F(TopBarTest, ALockOverTheSurfacesDisablesTheToolbarButTheLockButton)
{
    // The toolbar is disabled when the console is locked and either the surfaces are included or
    // the extent cannot be read. The first row sets the surface option without a lock, and it must
    // have no effect by itself. An unreadable state counts as the stricter one.
    const struct
    {
        const char* name;
        bool locked;
        bool lockSurface;
        int readResult;
        bool disabled;
    } rows[] = {
        {"unlocked", false, true, 0, false},
        {"locked, surfaces free", true, false, 0, false},
        {"locked over the surfaces", true, true, 0, true},
        {"locked, lock state unknown", true, false, -7, true},
    };
    for (const auto& row : rows)
    {
        m_Wnd.m_bLockSurface = row.lockSurface;
        m_Wnd.m_FailGet.clear();
        if (row.readResult != 0)
            m_Wnd.m_FailGet[eMixerParamType_MixerSettingLockOptions] = row.readResult;
        m_pTopBar->SetConsoleLocked(row.locked);
        // The list holds widgets of different classes, so each pointer is cast to QWidget to give
        // the loop one common type. They are samples of the toolbar's controls; the lock button is
        // checked apart because it has to stay usable for unlocking.
        for (QWidget* control :
             {static_cast<QWidget*>(Form().AboutBtn), static_cast<QWidget*>(Form().TempoValue),
              static_cast<QWidget*>(Form().ChnDisplayTextCtrl), static_cast<QWidget*>(Form().PrevBtn),
              static_cast<QWidget*>(Form().SceneMenuBtn), static_cast<QWidget*>(Form().PresetBtn)})
            EXPECT_EQ(control->isEnabled(), !row.disabled) << row.name << " " << control->objectName().toStdString();
        EXPECT_TRUE(Form().LockBtn->isEnabled()) << row.name;
        // The button shows the console's lock, also one that spares the surfaces.
        EXPECT_EQ(Form().LockBtn->isChecked(), row.locked) << row.name;
    }
}

// ---- Form -----------------------------------------------------------------------------------------------

TEST_F(TopBarTest, TheChannelNameStandsInsideItsFrameAndAboveTheNavigation)
{
    // The frame is 155 x 49, so one pixel in from its border the room runs from 1 to 153 across
    // and 1 to 47 down. The name covers 2 to 152 and 1 to 23, and the buttons begin at row 24,
    // directly below it.
    const QRect name = Form().ChnDisplayTextCtrl->geometry();
    const QRect inside = QRect(QPoint(0, 0), Form().ChannelFrame->size()).adjusted(1, 1, -1, -1);
    EXPECT_TRUE(inside.contains(name)) << "the name keeps off the frame's border";
    for (QWidget* button : {static_cast<QWidget*>(Form().PrevBtn), static_cast<QWidget*>(Form().NextBtn),
                            static_cast<QWidget*>(Form().ChnMenuBtn)})
        EXPECT_FALSE(name.intersects(button->geometry())) << button->objectName().toStdString();
}

// Positions count from the parent's corner, so the entries of the channel frame start near 0
// again. The lookup is by object name, which the style sheets use too, as in #ChnDisplayTextCtrl;
// a renamed object would lose its style and fail here. DSPText has the rectangle of CPUUsage
// because it stands in for the meter when there is no load.
TEST_F(TopBarTest, TheFormPlacesEveryWidgetByNameAndGeometry)
{
    const struct
    {
        const char* name;
        const char* parent;
        QRect geometry;
    } rows[] = {
        {"PresetLabel", "MainToolBar", {167, 4, 108, 29}},
        {"PresetBtn", "MainToolBar", {162, 34, 116, 19}},
        {"ChannelNameBg_KQ", "MainToolBar", {5, 4, 155, 49}},
        {"ChnDisplayTextCtrl", "ChannelNameBg_KQ", {2, 1, 151, 23}},
        {"PrevBtn", "ChannelNameBg_KQ", {1, 24, 30, 23}},
        {"NextBtn", "ChannelNameBg_KQ", {124, 24, 30, 23}},
        {"ChnMenuBtn", "ChannelNameBg_KQ", {24, 24, 104, 23}},
        {"SafeLabel", "ChannelNameBg_KQ", {27, 36, 30, 10}},
        {"ClearSoloBtn", "MainToolBar", {282, 1, 50, 30}},
        {"ShowCueBtn", "MainToolBar", {282, 31, 50, 26}},
        {"TalkBackBtn", "MainToolBar", {333, 1, 50, 30}},
        {"ShowTalkBackBtn", "MainToolBar", {333, 31, 50, 26}},
        {"TempoButton", "MainToolBar", {385, 1, 50, 56}},
        {"BPMValueBG", "MainToolBar", {385, 1, 50, 20}},
        {"TempoValue", "MainToolBar", {390, 4, 40, 17}},
        {"m_pTempoLED", "MainToolBar", {385, 1, 50, 56}},
        {"FullScreenBtn", "MainToolBar", {1199, 29, 36, 23}},
        {"LockBtn", "MainToolBar", {1160, 29, 36, 23}},
        {"PeakCPUUsage", "MainToolBar", {885, 34, 66, 10}},
        {"ErrorMsgTextCtrl", "MainToolBar", {960, 30, 185, 17}},
        {"SceneLabel", "MainToolBar", {857, 11, 185, 15}},
        {"m_pVNSStatus", "MainToolBar", {856, 28, 28, 19}},
        {"CPUUsage", "MainToolBar", {887, 34, 66, 10}},
        {"DSPText", "MainToolBar", {887, 34, 66, 10}},
        {"SceneMenuBtn", "MainToolBar", {1033, 8, 32, 20}},
        {"AboutBtn", "MainToolBar", {1240, 30, 33, 20}},
        {"MTCLabel", "MainToolBar", {1066, 11, 81, 15}},
    };
    for (const auto& row : rows)
    {
        auto* widget = m_pTopBar->findChild<QWidget*>(QLatin1String(row.name));
        ASSERT_NE(widget, nullptr) << row.name;
        EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(row.parent)) << row.name;
        EXPECT_EQ(widget->geometry(), row.geometry) << row.name;
    }
    EXPECT_EQ(Form().PresetLabel->text(), QStringLiteral("PRESET"));
    EXPECT_EQ(Form().ErrorMsgTextCtrl->text(), QStringLiteral("Messages"));
    EXPECT_EQ(Form().MainToolBar->windowTitle(), QStringLiteral("Toolbar"));
    EXPECT_TRUE(Form().ClearSoloBtn->isCheckable());
    EXPECT_FALSE(Form().TalkBackBtn->isCheckable());
    EXPECT_TRUE(Form().LockBtn->isCheckable());
    EXPECT_TRUE(Form().FullScreenBtn->isCheckable());
    EXPECT_TRUE(Form().ErrorMsgTextCtrl->isReadOnly());
    EXPECT_FALSE(Form().m_pVNSStatus->isEnabled());
    // 24 UTF-16 units, in whole characters (the line edit's own limit would halve an emoji).
    const ZCWholeCharacterLimit* nameLimit = WholeCharacterLimitOf(Form().ChnDisplayTextCtrl);
    ASSERT_NE(nameLimit, nullptr);
    EXPECT_EQ(nameLimit->MaxUnits(), 24);
    EXPECT_EQ(Form().CPUUsage->maximum(), 100);
    // The tab strip is the toolbar's only laid-out child.
    EXPECT_EQ(Form().ButtonPanel->count(), 1);
    EXPECT_EQ(Form().ButtonPanel->itemAt(0)->widget(), Panel());
}

// Needs no top bar: the style is a constant of the bar's class and is put on a plain menu, which
// is then drawn and looked at pixel by pixel.
TEST(TopBarMenus, TheBarsMenusHavePlainItemsAndTheItemUnderThePointerInTheAccent)
{
    QMenu menu;
    menu.setStyleSheet(ZCTopBar_Base::kMenuStyle);
    QAction* first = menu.addAction(QStringLiteral("Kick"));
    menu.addAction(QStringLiteral("Snare"));
    // A style sheet reaches the font only when the widget is polished, which otherwise happens
    // when it is first shown. Without this call the weight read next could be that of the unstyled
    // menu.
    menu.ensurePolished();
    EXPECT_LE(menu.font().weight(), int(QFont::Normal)) << "menu items are not bold";
    menu.popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(first);
    const QRect item = menu.actionGeometry(first);
    const QImage image = menu.grab().toImage();
    // Beside the caption, inside the item: the accent behind the chosen item, the panel behind the other.
    const QColor chosen = image.pixelColor(item.left() + 6, item.center().y());
    const QColor other = image.pixelColor(item.left() + 6, menu.actionGeometry(menu.actions().at(1)).center().y());
    EXPECT_EQ(chosen, QColor(240, 160, 48));
    // The other item is compared by lightness, out of 255, so the panel's dark shade may change a
    // little without breaking the test, while an accent behind both items would be caught.
    EXPECT_LT(other.lightness(), 60);
    menu.hide();
}

TEST_F(TopBarTest, EveryPictureOfTheBarIsDrawnAtItsWidgetsSizeAndTheTempoFigureStandsOnAPlainField)
{
    // A button's or label's picture is not stretched: one larger than its widget is cut at the
    // widget's edge, one smaller leaves the rest of the widget to whatever lies below.
    const QRegularExpression url(QStringLiteral("background-image:\\s*url\\(([^)]+)\\)"));
    // Counts the pictures compared, so that the test cannot pass by finding none, for instance
    // after a change in how the style sheets write their addresses. At least 20 are expected at
    // the end.
    int pictures = 0;
    std::vector<QWidget*> widgets;
    for (QAbstractButton* button : Form().MainToolBar->findChildren<QAbstractButton*>())
        widgets.push_back(button);
    for (QLabel* label : Form().MainToolBar->findChildren<QLabel*>())
        widgets.push_back(label);
    for (QWidget* widget : widgets)
    {
        // A widget's sheet may name several pictures, one for each state of a button, so all
        // matches are followed. Only the widget's own sheet is read here; the channel frame gets
        // its panel from the program's sheet and is therefore measured separately below.
        auto it = url.globalMatch(widget->styleSheet());
        while (it.hasNext())
        {
            const QString path = it.next().captured(1);
            const QImage image(path);
            ASSERT_FALSE(image.isNull()) << path.toStdString();
            EXPECT_EQ(image.size(), widget->size()) << widget->objectName().toStdString() << " " << path.toStdString();
            ++pictures;
        }
    }
    EXPECT_GE(pictures, 20);
    // The channel frame's panel (from the program's style sheet) covers the frame.
    for (const char* kind : {"channel", "dca", "grp"})
        EXPECT_EQ(QImage(QStringLiteral(":/Resources/Images/TopBar/%1_name_bg.png").arg(QLatin1String(kind))).size(),
                  Form().ChannelFrame->size())
            << kind;

    // Under the tempo figure the tap button's face is plain: every row of it one colour from side
    // to side inside the face's edge and bevel, so no glyph stands behind the digits.
    const int figureHeight = Form().BPMValueBG->geometry().bottom() + 1 - Form().TempoButton->geometry().top();
    for (const char* file : {"tap.png", "tap_pushed.png"})
    {
        // Converted to a format without transparency, so that the pixels are compared by colour
        // alone.
        const QImage tap = QImage(QStringLiteral(":/Resources/Images/TopBar/") + QLatin1String(file))
                               .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(tap.isNull()) << file;
        int differing = 0;
        // Each pixel is compared with the one at column 3 of its own row. A shade that changes
        // from top to bottom is allowed that way, and anything that changes from side to side,
        // such as part of a letter, is counted.
        for (int y = 4; y < figureHeight; ++y)
            for (int x = 3; x < tap.width() - 3; ++x)
                differing += tap.pixel(x, y) != tap.pixel(3, y);
        EXPECT_EQ(differing, 0) << file;
        // ...and the glyph is there, below the figure.
        int below = 0;
        for (int y = figureHeight; y < tap.height() - 3; ++y)
            for (int x = 3; x < tap.width() - 3; ++x)
                below += tap.pixel(x, y) != tap.pixel(3, y);
        EXPECT_GT(below, 40) << file;
    }
}

TEST_F(TopBarTest, TheStepButtonsLieOverTheQuickNavigationButtonWhereTheyMeet)
{
    // childAt passes over hidden children, so both step buttons are shown first; otherwise the
    // navigation button below them would be found whatever the stacking order.
    Form().PrevBtn->show();
    Form().NextBtn->show();
    const QRect menu = Form().ChnMenuBtn->geometry();
    for (QWidget* step : {static_cast<QWidget*>(Form().PrevBtn), static_cast<QWidget*>(Form().NextBtn)})
    {
        // The navigation button covers columns 24 to 127. The left step button reaches from 1 to
        // 30 and shares 24 to 30 with it; the right one begins at 124 and shares 124 to 127. In
        // these strips the step button has to be on top, or a click on its edge would open the
        // menu.
        const QRect shared = step->geometry().intersected(menu);
        ASSERT_FALSE(shared.isEmpty()) << step->objectName().toStdString();
        EXPECT_EQ(Form().ChannelFrame->childAt(shared.center()), step) << step->objectName().toStdString();
    }
}
