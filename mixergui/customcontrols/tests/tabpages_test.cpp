// The tab-page framework: the selector column's capacity, spacers, exclusivity and mirror signal;
// the top-level page's show/hide rules and its hidden-page notification rule; the cover pages.
#include "zccustomtab.h"
#include "zcgeneraltabpage.h"
#include "zcguimask.h"

#include "zsmixerparam.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Looks only at the layout's own items, not at nested layouts. spacerItem() is null for an item
// that holds a widget or a layout, so buttons are not counted.
int CountSpacers(QLayout* layout)
{
    int spacers = 0;
    for (int i = 0; i < layout->count(); ++i)
        if (layout->itemAt(i)->spacerItem())
            ++spacers;
    return spacers;
}

// Returns the first layout below the tab that directly holds a button, or nullptr while no button
// has been added, so call it only after an AddButton. A spacer's widget() is null and qobject_cast
// passes the null on, so spacers ahead of a button do no harm.
QLayout* ButtonColumn(ZCCustomTab& tab)
{
    // The column is the layout that holds the buttons.
    for (QLayout* layout : tab.findChildren<QLayout*>())
        for (int i = 0; i < layout->count(); ++i)
            if (qobject_cast<QAbstractButton*>(layout->itemAt(i)->widget()))
                return layout;
    return nullptr;
}

TEST(ZCCustomTab, HoldsEightButtonsAndRefusesTheNinthWithoutASpacer)
{
    ZCCustomTab tab(80, 693, 25);
    EXPECT_EQ(tab.objectName(), QStringLiteral("ZCCustomTab"));
    EXPECT_EQ(tab.size(), QSize(80, 693));
    // Only the button with id 3 asks for space (12), so a full column holds one spacer and, with
    // ids 0 to 7, nine items.
    for (int i = 0; i < ZCCustomTab::kMaxButtons; ++i)
        ASSERT_TRUE(tab.AddButton(new QPushButton(&tab), i, i == 3 ? 12 : 0)) << i;
    QLayout* column = ButtonColumn(tab);
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(CountSpacers(column), 1);

    // The refused button asks for a space of 30 on purpose: a spacer added before the capacity
    // check would raise the spacer count to 2 and the item count to 10. The button stays a child
    // of the tab, which deletes it.
    auto* ninth = new QPushButton(&tab);
    EXPECT_FALSE(tab.AddButton(ninth, 8, 30));
    EXPECT_EQ(tab.ButtonCount(), 8);
    EXPECT_EQ(tab.Button(8), nullptr);
    EXPECT_EQ(CountSpacers(column), 1);  // no spacer either
    EXPECT_EQ(column->count(), 9);       // eight buttons and the one spacer
}

TEST(ZCCustomTab, ClicksAndCheckedIdInBothExclusivityModes)
{
    for (bool exclusive : {true, false})
    {
        ZCCustomTab tab(80, 693, 25);
        tab.SetExclusive(exclusive);
        std::vector<QPushButton*> buttons;
        // The ids differ from the positions 0, 1 and 2, so an index mistaken for an id would show
        // up in the checks below.
        for (int id : {4, 7, 9})
        {
            auto* b = new QPushButton(&tab);
            // A QPushButton is not checkable by default, and without this isChecked() would stay
            // false throughout.
            b->setCheckable(true);
            tab.AddButton(b, id, 0);
            buttons.push_back(b);
        }
        EXPECT_EQ(tab.CheckedId(), -1);
        // With nothing checked, SetCheckedId only checks the requested button.
        tab.SetCheckedId(7);
        EXPECT_TRUE(buttons[1]->isChecked());
        EXPECT_FALSE(buttons[0]->isChecked());
        EXPECT_EQ(tab.CheckedId(), 7);
        // SetCheckedId moves the check, also in a non-exclusive group.
        tab.SetCheckedId(9);
        EXPECT_FALSE(buttons[1]->isChecked()) << "exclusive " << exclusive;
        EXPECT_TRUE(buttons[2]->isChecked());

        // Created after the SetCheckedId calls, so the one report counted is the click's, carrying
        // id 4 of buttons[0].
        QSignalSpy spy(&tab, &ZCCustomTab::selectorBtnClicked);
        QTest::mouseClick(buttons[0], Qt::LeftButton);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), 4);
        // Exclusive: the click moved the check; not exclusive: two buttons are checked.
        EXPECT_EQ(buttons[2]->isChecked(), !exclusive);
    }
}

// A parent that mirrors another window's sub-view choice.
class MirrorParent : public QWidget
{
    Q_OBJECT
signals:
    // The test never connects this signal itself: the tab has to find it on the parent it is
    // given, so the name and the int argument must stay as they are.
    void handleChangeSubViewByMirror(int id);
};

TEST(ZCCustomTab, AParentsMirrorRequestEndsAsASelectorClick)
{
    MirrorParent parent;
    auto* tab = new ZCCustomTab(80, 693, 25, &parent);
    QSignalSpy spy(tab, &ZCCustomTab::selectorBtnClicked);
    emit parent.handleChangeSubViewByMirror(6);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 6);

    // Declared before the tab so that it is destroyed after it; in the other order the parent
    // would delete a child that lives on the stack.
    QWidget plain;  // a parent without the signal simply gets no connection
    ZCCustomTab other(80, 693, 25, &plain);
    EXPECT_EQ(other.ButtonCount(), 0);
}

// The smallest concrete page: it counts how often it is asked about a record and how often it is
// redrawn, which lets the tests see decisions that the return values hide.
class CountingPage : public ZCGeneralTabPage
{
public:
    CountingPage() : ZCGeneralTabPage(QStringLiteral("SHOW"), 3) {}
    int NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo*, int) override { return 0; }
    void NotifyView_MixerStruct(const tqMixerNS::ZSMixerBasicStruct*, int) override {}
    // Accepts a single kind, set by the test, and refuses a null record without reading it.
    bool AcceptsWhileHidden(const tqMixerNS::ZSMixerBasicStruct* record) override
    {
        ++m_Asked;
        return record && record->m_Kind == m_AcceptedKind;
    }
    // The comma operator counts the redraw, then returns 0.
    int RedrawView() override { return ++m_Redraws, 0; }
    int m_Asked = 0;
    int m_Redraws = 0;
    int m_AcceptedKind = -1;
};

TEST(ZCGeneralTabPage, ConstructionGivesTheViewIdAndTheLayout)
{
    CountingPage page;
    EXPECT_EQ(page.GetTabId(), 3);
    EXPECT_EQ(page.GetViewID().m_SubView, 0xFFFF);
    EXPECT_EQ(page.GetTabName(), QStringLiteral("SHOW"));
    EXPECT_TRUE(page.IsCaptionEnabled());
    EXPECT_FALSE(page.IsShown());
    ASSERT_NE(page.GetPageFrame(), nullptr);
    EXPECT_EQ(page.GetPageFrame()->objectName(), QStringLiteral("GeneralTabPage"));
    EXPECT_EQ(page.GetPageLayout()->objectName(), QStringLiteral("m_pPageVLayout"));
    EXPECT_EQ(page.FindChildPage(5), nullptr);
    EXPECT_EQ(page.NotifyView_SurfaceCInfo_OnMainThread(nullptr), 0);
    EXPECT_EQ(page.ActivateView(), 0);
    EXPECT_EQ(page.ForwardToChildViews(true), 0);
}

TEST(ZCGeneralTabPage, ShowPageOnAVisiblePageChangesNothing)
{
    CountingPage page;
    page.ShowPage();
    // The second ShowPage below tests the visible case, so the window must really be up first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_TRUE(page.IsShown());
    EXPECT_EQ(page.m_Redraws, 1);
    page.SetShown(false);  // the flag alone; the page stays visible
    page.ShowPage();
    EXPECT_EQ(page.m_Redraws, 1);
    EXPECT_TRUE(page.IsShown());  // visible wins over the flag
    page.HidePage();
    EXPECT_FALSE(page.isVisible());
    EXPECT_FALSE(page.IsShown());
    // HidePage left the page neither visible nor flagged, so here the flag alone makes IsShown()
    // true.
    page.SetShown(true);  // a hidden page that was told it is shown
    EXPECT_TRUE(page.IsShown());
}

TEST(ZCGeneralTabPage, AHiddenPageAsksWhetherItAcceptsAndOtherwiseAnswersZero)
{
    CountingPage page;
    tqMixerNS::ZSMixerBasicStruct control(460, tqMixerNS::eMixerStructKind_Control);
    tqMixerNS::ZSMixerBasicStruct message(1084, tqMixerNS::eMixerStructKind_Message);
    // Messages are accepted and controls refused, yet NotifyChildViews returns 0 for both; m_Asked
    // is what proves that the page was consulted, once for each record.
    page.m_AcceptedKind = tqMixerNS::eMixerStructKind_Message;
    EXPECT_EQ(page.NotifyChildViews(&control), 0);
    EXPECT_EQ(page.m_Asked, 1);
    EXPECT_EQ(page.NotifyChildViews(&message), 0);  // accepted, but no child view answers
    EXPECT_EQ(page.m_Asked, 2);
    // Sets the flag without opening a window, which is enough to skip the question: m_Asked stays
    // at 2 even for the kind refused before.
    page.SetShown(true);
    EXPECT_EQ(page.NotifyChildViews(&control), 0);
    EXPECT_EQ(page.m_Asked, 2);  // a shown page does not ask
}

TEST(CoverPages, IdsTitlesAndTheOfflineButtonThatDoesNothing)
{
    ZCGUIMask mask(nullptr);
    ZCLockTab lock;
    struct Row
    {
        // Both covers are driven through the interface they share, so one loop holds them to the
        // same rules.
        IChildTabPage* page;
        int id;
        const char* title;
        const char* objectName;
    } rows[] = {{&mask, 10, "MaskSurface", "MaskSurfaceFrame"}, {&lock, 9, "LockSurface", "LockSurfaceFrame"}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.page->GetPageId(), row.id);
        // A cover keeps its own title: the new text must be ignored, and the next check still
        // expects the title from the row.
        row.page->SetTabTitle(QStringLiteral("Something else"));
        EXPECT_EQ(row.page->GetTabTitle(), QString::fromLatin1(row.title));
        EXPECT_EQ(row.page->objectName(), QString::fromLatin1(row.objectName));
        EXPECT_EQ(row.page->size(), QSize(1280, 693));
        EXPECT_EQ(row.page->minimumSize(), QSize(1118, 693));
        EXPECT_EQ(row.page->RefreshPage(), 0);
    }
    EXPECT_EQ(mask.offlineButton->text(), QStringLiteral("Work Offline"));
    EXPECT_EQ(mask.messageLabel->text(),
              QStringLiteral("The Mixer is offline, its processing Server is not available"));
    mask.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mask));
    // Taken before the click, so that a page still visible with the same message shows that the
    // button changed neither.
    const QString before = mask.messageLabel->text();
    QTest::mouseClick(mask.offlineButton, Qt::LeftButton);
    EXPECT_TRUE(mask.isVisible());
    EXPECT_EQ(mask.messageLabel->text(), before);
}

}  // namespace

#include "tabpages_test.moc"
