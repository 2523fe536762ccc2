// The patch tab's selector panels: the main selector's group, the scrolling of the row and column
// panels one button at a time, their bounds, the button group's selection modes, and the buttons
// the scrollable panel makes from its records.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

#include "zcmainpanel.h"
#include "zcscrollablebtnpanel.h"
#include "zcsubviewpanel.h"

namespace
{

// The panels' signals carry int32_t; the spies need the name known.
const int kInt32Registered = qRegisterMetaType<int32_t>("int32_t");

std::vector<ZSSelectorBtn> Buttons(int count, bool withIds = true)
{
    std::vector<ZSSelectorBtn> list;
    for (int i = 0; i < count; ++i)
        list.emplace_back(QStringLiteral("B%1").arg(i), QString(), QString(), true, withIds ? i : -1, -1);
    return list;
}

std::unique_ptr<ZCSubViewPanel> MakePanel(bool vertical)
{
    auto panel = std::make_unique<ZCSubViewPanel>(vertical, vertical ? 5 : 2, nullptr, nullptr);
    panel->Init();
    return panel;
}

void Wheel(ZCScrollableBtnPanel* view, int delta)
{
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(0, delta), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &event);
}

TEST(MainPanel, ButtonsReportTheirIdsAndStayExclusive)
{
    ZCMainPanel panel(nullptr, nullptr);
    QSignalSpy clicked(&panel, &ZCMainPanel::panelButtonClicked);
    QToolButton a, b;
    a.setCheckable(true);
    b.setCheckable(true);
    panel.AddPanelButton(&a, 0);
    panel.AddPanelButton(&b, 3);
    panel.SetTopMargin(27);
    panel.SetLeftMargin(10);
    b.click();
    a.click();
    ASSERT_EQ(2, clicked.count());
    EXPECT_EQ(3, clicked.at(0).at(0).toInt());
    EXPECT_EQ(0, clicked.at(1).at(0).toInt());
    EXPECT_TRUE(a.isChecked());
    EXPECT_FALSE(b.isChecked());
    panel.ButtonGroup()->removeButton(&a);
    panel.ButtonGroup()->removeButton(&b);
}

TEST(SubViewPanel, TheWheelStepsOneButtonOnlyWhileButtonsAreHidden)
{
    auto panel = MakePanel(true);
    QSignalSpy moved(panel.get(), &ZCSubViewPanel::scrollPosChanged);
    panel->SetScrollEnabled(true);
    panel->SetButtons(Buttons(6));
    EXPECT_FALSE(panel->DownButton()->isEnabled());
    Wheel(panel->ScrollableBtnPanel(), -120);
    EXPECT_EQ(0, moved.count());

    panel->SetButtons(Buttons(7));
    EXPECT_TRUE(panel->DownButton()->isEnabled());
    Wheel(panel->ScrollableBtnPanel(), -120);
    ASSERT_EQ(1, moved.count());
    EXPECT_EQ(1, moved.at(0).at(0).toInt());
    Wheel(panel->ScrollableBtnPanel(), -120);
    EXPECT_EQ(1, moved.count()) << "a second step would show nothing new";
    panel->OnScrollUpButtonClicked();
    panel->OnScrollUpButtonClicked();  // at 0 already: nothing
    ASSERT_EQ(2, moved.count());
    EXPECT_EQ(0, panel->GetScrollPos());

    // Buttons without an id do not count; with scrolling off nothing moves at all.
    panel->SetButtons(Buttons(9, false));
    panel->OnScrollDownButtonClicked();
    EXPECT_EQ(2, moved.count());
    panel->SetButtons(Buttons(9));
    panel->SetScrollEnabled(false);
    panel->OnScrollDownButtonClicked();
    Wheel(panel->ScrollableBtnPanel(), -120);
    EXPECT_EQ(2, moved.count());
}

TEST(SubViewPanel, ScrollPositionsOutsideThePanelAreIgnored)
{
    auto vertical = MakePanel(true);
    vertical->SetScrollPos(10);
    EXPECT_EQ(10, vertical->GetScrollPos());
    EXPECT_EQ(10 * (79 + 5), vertical->ScrollableBtnPanel()->verticalScrollBar()->value());
    vertical->SetScrollPos(11);
    vertical->SetScrollPos(-1);
    EXPECT_EQ(10, vertical->GetScrollPos());

    auto horizontal = MakePanel(false);
    horizontal->SetScrollPos(6);
    EXPECT_EQ(6, horizontal->GetScrollPos());
    horizontal->SetScrollPos(7);
    EXPECT_EQ(6, horizontal->GetScrollPos());
}

TEST(SubViewPanel, EveryButtonOfALongListCanBeScrolledTo)
{
    // Twenty devices: the scene makes room for all of them, so the last one can be shown.
    auto horizontal = MakePanel(false);
    horizontal->SetScrollEnabled(true);
    horizontal->SetButtons(Buttons(20));
    EXPECT_EQ(20, horizontal->ScrollableBtnPanel()->SceneButtonCount());
    for (int i = 0; i < 12; ++i)
        horizontal->OnScrollDownButtonClicked();
    EXPECT_EQ(10, horizontal->GetScrollPos());
    EXPECT_EQ(10 * (79 + 2), horizontal->ScrollableBtnPanel()->horizontalScrollBar()->value());
    horizontal->SetScrollPos(10);
    EXPECT_EQ(10, horizontal->GetScrollPos());
}

TEST(SubViewPanel, SelectionModesCheckingAndDisabledButtons)
{
    auto panel = MakePanel(false);
    QSignalSpy clicked(panel.get(), &ZCSubViewPanel::panelButtonClicked);
    std::vector<ZSSelectorBtn> list = Buttons(3);
    list[2].bEnabled = 0;
    panel->SetButtons(list);
    QButtonGroup* group = panel->ScrollableBtnPanel()->ButtonGroup();
    EXPECT_EQ(-1, panel->CheckBtn(9));
    panel->SetMultiSelect(true);
    EXPECT_EQ(0, panel->CheckBtn(0));
    EXPECT_EQ(0, panel->CheckBtn(1));
    EXPECT_TRUE(group->button(0)->isChecked());
    EXPECT_TRUE(group->button(1)->isChecked());
    group->button(0)->setChecked(false);
    group->button(1)->setChecked(false);
    panel->SetMultiSelect(false);
    group->button(0)->click();
    group->button(1)->click();
    EXPECT_FALSE(group->button(0)->isChecked()) << "one button at a time";
    EXPECT_TRUE(group->button(1)->isChecked());
    QTest::mouseClick(group->button(2), Qt::LeftButton);
    ASSERT_EQ(2, clicked.count()) << "the disabled button never reports";
    EXPECT_EQ(1, clicked.at(1).at(0).toInt());
}

TEST(ScrollableBtnPanel, PlaceholdersGoAtTheFirstRefreshAndDeviceButtonsShowTheirStatus)
{
    auto panel = MakePanel(false);
    ZCScrollableBtnPanel* view = panel->ScrollableBtnPanel();
    EXPECT_EQ(16, view->scene()->items().size()) << "the placeholders";
    panel->SetButtons({});
    EXPECT_TRUE(view->scene()->items().isEmpty());

    ZSSelectorBtn device(QStringLiteral("1. Stage Box"), QStringLiteral(":/Resources/Images/vn_device_image_daw.png"),
                         QString(), true, 0, 8);
    device.lstStatus = QStringList{QStringLiteral("color: green;"), QStringLiteral("OK")};
    QToolButton* button = view->CreateButton(device);
    EXPECT_EQ(QSize(79, 79), button->size());
    EXPECT_TRUE(button->isCheckable());
    QLabel* status = button->findChild<QLabel*>(QStringLiteral("status"));
    ASSERT_NE(nullptr, status);
    EXPECT_EQ(QStringLiteral(" OK"), status->text());
    EXPECT_TRUE(status->styleSheet().startsWith(QStringLiteral("color: green;")));
    // The picture shows the 71 x 45 middle of the device image.
    QLabel* image = qobject_cast<QLabel*>(status->parentWidget());
    ASSERT_NE(nullptr, image);
    ASSERT_NE(nullptr, image->pixmap());
    EXPECT_EQ(QSize(71, 45), image->pixmap()->size());
    delete button;
}

}  // namespace
