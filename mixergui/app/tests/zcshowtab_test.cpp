// The SHOW tab as the GUI builder makes it: its selector, page switching and backgrounds, the
// refresh of the visible page, and page requests from a surface posted from another thread.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "zcfakemainwnd.h"
#include "zcmainwndevents.h"
#include "zcmixerguibuilder_kq4.h"
#include "zcrecallsafetab.h"
#include "zcscenestab.h"
#include "zcscoperecallsafecommon.h"
#include "zcsessiontab.h"
#include "zcshowtab.h"
#include "zcstylechangecounter.h"
#include "zssurfacecontrolinfo.h"

namespace {

// The main window's signals the tab and its pages subscribe to: its own notification object.
using ZCShowSignals = ZCMainWndEvents;

class ZCCountingWnd : public ZCFakeMainWnd
{
public:
    void UpdateCurrentChannelName(const QString&) override { ++m_NameUpdates; }
    int m_NameUpdates = 0;
};

class ZCCountingPage : public IChildTabPage
{
public:
    ZCCountingPage(int id, QWidget* parent) : IChildTabPage(parent), m_Id(id) {}
    int GetPageId() override { return m_Id; }
    QString GetTabTitle() override { return QStringLiteral("P%1").arg(m_Id); }
    void SetTabTitle(QString) override {}
    int RefreshPage() override { return ++m_Refreshes, 0; }
    int m_Id;
    int m_Refreshes = 0;
};

std::unique_ptr<ZSSurfaceControlInfo> PageRequest(uint16_t subView, uint16_t kind)
{
    auto info = std::make_unique<ZSSurfaceControlInfo>();
    info->m_ControlID.m_ViewID.m_View = 3;
    info->m_ControlID.m_ViewID.m_SubView = subView;
    info->m_InfoType = kind;
    return info;
}

class ShowTabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pShow.reset(static_cast<ZCShowTab*>(m_Builder.CreateShowTab(&m_Wnd, &m_Signals, nullptr)));
    }
    QWidget* Page(int id) const { return m_pShow->GetPage(id); }
    // The ids of the pages not hidden.
    std::vector<int> VisiblePages() const
    {
        std::vector<int> ids;
        for (int id : {eChildPageScenes, eChildPageRecallSafe, eChildPageSessions})
            if (Page(id) && !Page(id)->isHidden())
                ids.push_back(id);
        return ids;
    }

    ZCCountingWnd m_Wnd;
    ZCShowSignals m_Signals;
    ZCMixerGUIBuilder_KQ4 m_Builder;
    std::unique_ptr<ZCShowTab> m_pShow;
};

}  // namespace

TEST_F(ShowTabTest, BuilderGivesScenesCheckedAndOnlyTheScenesPageShown)
{
    const char* titles[] = {"SCENES", "RECALL\nSAFE", "SESSIONS"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(m_pShow->GetSelectorButton(i)->text(), QString::fromLatin1(titles[i]));
        EXPECT_FALSE(m_pShow->GetSelectorButton(i)->isHidden());
    }
    EXPECT_TRUE(m_pShow->GetSelectorButton(3)->isHidden());
    EXPECT_TRUE(m_pShow->GetSelectorButton(0)->isChecked());
    EXPECT_EQ(m_pShow->GetButtonGroup()->checkedId(), eChildPageScenes);
    EXPECT_EQ(VisiblePages(), std::vector<int>{eChildPageScenes});
    EXPECT_TRUE(m_pShow->styleSheet().isEmpty());
    m_pShow->show();
    EXPECT_TRUE(m_pShow->styleSheet().contains(QStringLiteral("scene_scope_bg.png")));
    EXPECT_EQ(m_pShow->objectName(), QStringLiteral("SHOW"));
}

// The selector's sheet names two images, read as soon as the sheet is set: the hidden tab holds it
// until it first shows, and then wears it.
TEST_F(ShowTabTest, TheSelectorWearsItsSheetFromTheTabsFirstShowOn)
{
    auto* selector = m_pShow->findChild<QFrame*>(QStringLiteral("ShowTabViewSelectorFrame"));
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(selector->styleSheet().isEmpty());
    m_pShow->show();
    EXPECT_TRUE(selector->styleSheet().contains(QStringLiteral("show_tab_view_selector_btn_on.png")));
    EXPECT_TRUE(selector->styleSheet().contains(QStringLiteral("show_tab_view_selector_btn_off.png")));
    // Its buttons are styled by it: their text takes the sheet's grey.
    EXPECT_EQ(m_pShow->GetSelectorButton(1)->palette().color(QPalette::ButtonText), QColor(190, 190, 190));
}

// A start builds none of the pages' forms: each is made when its page first shows.
TEST_F(ShowTabTest, EachPageMakesItsFormWhenItFirstShows)
{
    auto* scenes = dynamic_cast<ZCScenesTab*>(Page(eChildPageScenes));
    auto* recallSafe = Page(eChildPageRecallSafe);
    auto* sessions = dynamic_cast<ZCSessionTab*>(Page(eChildPageSessions));
    ASSERT_NE(scenes, nullptr);
    ASSERT_NE(sessions, nullptr);
    const auto made = [&] {
        return std::vector<bool>{scenes->HasForm(), recallSafe->findChild<ZCScopeRecallSafeCommon*>() != nullptr,
                                 sessions->HasForm()};
    };
    EXPECT_EQ(made(), (std::vector<bool>{false, false, false}));
    m_pShow->show();
    EXPECT_EQ(made(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(scenes->GetSceneTableView()->isVisible());
    QTest::mouseClick(m_pShow->GetSelectorButton(1), Qt::LeftButton);
    EXPECT_EQ(made(), (std::vector<bool>{true, true, false}));
    QTest::mouseClick(m_pShow->GetSelectorButton(2), Qt::LeftButton);
    EXPECT_EQ(made(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(sessions->GetListView()->isVisible());
    EXPECT_FALSE(scenes->GetSceneTableView()->isVisible());
}

TEST_F(ShowTabTest, SelectorClickSwitchesPageAndBackground)
{
    m_pShow->show();
    const struct
    {
        int button;
        int page;
        const char* image;
    } clicks[] = {{2, eChildPageSessions, "session_tab_bg.png"},
                  {1, eChildPageRecallSafe, "recall_safe_bg.png"},
                  {0, eChildPageScenes, "scene_scope_bg.png"}};
    for (const auto& c : clicks)
    {
        QTest::mouseClick(m_pShow->GetSelectorButton(c.button), Qt::LeftButton);
        EXPECT_EQ(VisiblePages(), std::vector<int>{c.page}) << c.image;
        EXPECT_TRUE(m_pShow->styleSheet().contains(QString::fromLatin1(c.image))) << c.image;
        EXPECT_TRUE(m_pShow->GetSelectorButton(c.button)->isChecked());
    }
}

// Showing the tab again, or clicking the page it shows, keeps its background: nothing in it is
// restyled. A page switch restyles as the background changes.
TEST_F(ShowTabTest, AnotherVisitRestylesNothingUntilThePageChanges)
{
    m_pShow->show();
    ZCStyleChangeCounter counter;
    QWidget* button = m_pShow->GetSelectorButton(1);
    button->installEventFilter(&counter);
    m_pShow->hide();
    m_pShow->show();
    QTest::mouseClick(m_pShow->GetSelectorButton(0), Qt::LeftButton);
    EXPECT_EQ(counter.m_Count, 0);
    EXPECT_TRUE(m_pShow->styleSheet().contains(QStringLiteral("scene_scope_bg.png")));
    QTest::mouseClick(m_pShow->GetSelectorButton(2), Qt::LeftButton);
    EXPECT_GT(counter.m_Count, 0);
    EXPECT_TRUE(m_pShow->styleSheet().contains(QStringLiteral("session_tab_bg.png")));
}

TEST_F(ShowTabTest, AFifthPageIsLaidOutWithoutAButton)
{
    auto* fourth = new ZCCountingPage(8, m_pShow.get());
    auto* fifth = new ZCCountingPage(9, m_pShow.get());
    m_pShow->AddPage(fourth);
    m_pShow->AddPage(fifth);
    EXPECT_EQ(m_pShow->GetSelectorButton(3)->text(), QStringLiteral("P8"));
    EXPECT_FALSE(m_pShow->GetSelectorButton(3)->isHidden());
    EXPECT_EQ(m_pShow->GetButtonGroup()->buttons().size(), 4);
    EXPECT_EQ(m_pShow->GetButtonGroup()->button(9), nullptr);
    EXPECT_EQ(m_pShow->GetPage(9), fifth);
}

TEST_F(ShowTabTest, RefreshViewReachesOnlyAVisibleCheckedPage)
{
    auto* page = new ZCCountingPage(8, m_pShow.get());
    m_pShow->AddPage(page);
    m_pShow->SwitchToPage(8, 8);
    emit m_Signals.refreshView();  // the tab is not shown: its pages are not visible
    EXPECT_EQ(page->m_Refreshes, 0);
    EXPECT_EQ(m_Wnd.m_NameUpdates, 0);
    m_pShow->show();
    const int afterShow = m_Wnd.m_NameUpdates;
    emit m_Signals.refreshView();
    EXPECT_EQ(page->m_Refreshes, 1);
    EXPECT_EQ(m_Wnd.m_NameUpdates, afterShow + 2);  // before, and again after a page's 0
}

TEST_F(ShowTabTest, SurfacePageRequestsAreHonouredAtOnceOnlyWhileShown)
{
    m_pShow->show();
    // The road delivers on the GUI thread: the page changes before the call returns, and nothing
    // is posted again.
    auto sessions = PageRequest(0, ZCShowTab::kInfoKindShowPage);
    m_pShow->NotifyView_SurfaceCInfo(sessions.get(), 0);
    EXPECT_EQ(VisiblePages(), std::vector<int>{eChildPageSessions});
    EXPECT_TRUE(m_pShow->GetSelectorButton(2)->isChecked());

    const struct
    {
        uint16_t subView;
        uint16_t kind;
        int page;
    } requests[] = {{1, ZCShowTab::kInfoKindShowPage, eChildPageScenes},
                    {3, ZCShowTab::kInfoKindShowPage, eChildPageScenes},  // no such sub view
                    {2, 23, eChildPageScenes},                            // another kind
                    {2, ZCShowTab::kInfoKindShowPage, eChildPageRecallSafe}};
    for (const auto& r : requests)
    {
        auto info = PageRequest(r.subView, r.kind);
        m_pShow->NotifyView_SurfaceCInfo(info.get(), 0);
        EXPECT_EQ(VisiblePages(), std::vector<int>{r.page}) << r.subView << " " << r.kind;
    }

    // While the tab is hidden a request is dropped.
    m_pShow->hide();
    auto scenes = PageRequest(1, ZCShowTab::kInfoKindShowPage);
    m_pShow->NotifyView_SurfaceCInfo(scenes.get(), 0);
    EXPECT_EQ(m_pShow->GetButtonGroup()->checkedId(), eChildPageRecallSafe);
}
