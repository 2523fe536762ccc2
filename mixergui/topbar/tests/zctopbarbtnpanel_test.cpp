// The tab-button strip: clicks reported by id, one checked button, hidden buttons keeping their
// place, and calls naming an id without a button.
#include "zctopbarbtnpanel.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "zcqcustompushbutton.h"

namespace {

// Every test starts with a fresh, shown panel holding six checkable buttons with ids 0 to 5. Six
// widths of 66 make the panel's 396 exactly, so the strip is full and no spare width can open gaps
// between buttons.
class TopbarBtnPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pPanel = std::make_unique<ZCTopbarBtnPanel>(nullptr, nullptr);
        m_pPanel->setFixedSize(396, 60);
        for (int id = 0; id < 6; ++id)
        {
            auto* button = new ZCQCustomPushButton(m_pPanel.get());
            button->setCheckable(true);
            button->setFixedSize(66, 60);
            button->setText(QString::number(id));
            m_pPanel->AddButton(button, id);
            m_Buttons[id] = button;
        }
        m_pPanel->show();
        // The position checks need a laid-out window. A fatal failure here makes gtest skip the
        // test body, so no test runs against a panel that was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pPanel.get()));
    }

    std::unique_ptr<ZCTopbarBtnPanel> m_pPanel;
    // Plain pointers indexed by id. The buttons are created as children of the panel, so the array
    // must not delete them.
    ZCQCustomPushButton* m_Buttons[6] = {};
};

}  // namespace

TEST_F(TopbarBtnPanelTest, AClickReportsItsIdOnceAndAgainOnTheCheckedButton)
{
    QSignalSpy clicked(m_pPanel.get(), &ZCTopbarBtnPanel::panelButtonClicked);
    QTest::mouseClick(m_Buttons[3], Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 3);
    EXPECT_EQ(m_pPanel->GetCheckedButtonId(), 3);

    // The second click hits a button that is already checked. It must neither uncheck it nor be
    // swallowed: the count goes from 1 to 2 and id 3 stays checked.
    QTest::mouseClick(m_Buttons[3], Qt::LeftButton);
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 3);
    EXPECT_EQ(m_pPanel->GetCheckedButtonId(), 3);
}

TEST_F(TopbarBtnPanelTest, OneButtonIsCheckedAtATime)
{
    // Nothing is checked at the start, and -1 stands for that.
    EXPECT_EQ(m_pPanel->GetCheckedButtonId(), -1);
    EXPECT_TRUE(m_pPanel->SetCheckedButton(1));
    EXPECT_TRUE(m_pPanel->SetCheckedButton(4));
    EXPECT_EQ(m_pPanel->GetCheckedButtonId(), 4);
    EXPECT_FALSE(m_Buttons[1]->isChecked());

    // An id that was never added is refused and the checked button stays.
    EXPECT_FALSE(m_pPanel->SetCheckedButton(9));
    EXPECT_EQ(m_pPanel->GetCheckedButtonId(), 4);
}

TEST_F(TopbarBtnPanelTest, TheButtonsSitSideBySideAndAHiddenOneComesBackInPlace)
{
    // QRect::right() is left + width - 1, so a button at 0 with width 66 ends at 65 and its
    // neighbour must start at 66.
    for (int id = 1; id < 6; ++id)
        EXPECT_EQ(m_Buttons[id]->geometry().left(), m_Buttons[id - 1]->geometry().right() + 1) << id;
    const QPoint third = m_Buttons[2]->pos();

    m_pPanel->HideButton(2);
    EXPECT_FALSE(m_pPanel->IsButtonVisible(2));
    EXPECT_EQ(m_pPanel->Button(2), m_Buttons[2]);
    // Hiding takes away neither the lookup nor the right to be checked: a hidden button is still
    // accepted here.
    EXPECT_TRUE(m_pPanel->SetCheckedButton(2));

    m_pPanel->ShowButton(2);
    QTest::qWait(0);
    EXPECT_TRUE(m_pPanel->IsButtonVisible(2));
    // A layout may move its widgets only once posted events run, so the position is polled for up
    // to two seconds instead of being read once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_Buttons[2]->pos() == third; }, 2000));
}

TEST_F(TopbarBtnPanelTest, EnableShowAndDragActOnTheButtonOfTheId)
{
    m_pPanel->SetButtonEnabled(5, false);
    EXPECT_FALSE(m_pPanel->IsButtonEnabled(5));
    EXPECT_TRUE(m_pPanel->IsButtonEnabled(4));
    m_pPanel->SetButtonEnabled(5, true);
    EXPECT_TRUE(m_pPanel->IsButtonEnabled(5));

    m_pPanel->SetButtonDragEnabled(0, true);
    EXPECT_TRUE(m_Buttons[0]->IsDragEnabled());
    m_pPanel->SetButtonDragEnabled(0, false);
    EXPECT_FALSE(m_Buttons[0]->IsDragEnabled());

    // Without a button of that id the setters do nothing and the queries answer false.
    m_pPanel->SetButtonEnabled(7, true);
    m_pPanel->ShowButton(7);
    m_pPanel->HideButton(7);
    m_pPanel->SetButtonDragEnabled(7, true);
    EXPECT_FALSE(m_pPanel->IsButtonEnabled(7));
    EXPECT_FALSE(m_pPanel->IsButtonVisible(7));
    EXPECT_EQ(m_pPanel->Button(7), nullptr);
}

TEST_F(TopbarBtnPanelTest, TheTopMarginMovesTheButtonsDown)
{
    // Measured in panel coordinates, because pos() is relative to the direct parent and would miss
    // a shift of a container in between.
    const int top = m_Buttons[0]->mapTo(m_pPanel.get(), QPoint()).y();
    m_pPanel->SetTopMargin(7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_Buttons[0]->mapTo(m_pPanel.get(), QPoint()).y() == top + 7; }, 2000));
}
