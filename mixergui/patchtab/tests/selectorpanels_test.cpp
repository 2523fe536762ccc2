// The patch tab's selector panels: the main selector's group, the scrolling of the row and column
// panels one button at a time, their bounds, the button group's selection modes, and the buttons
// the scrollable panel makes from its records.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <numeric>
#include <string>

#include "patchtestsupport.h"
#include "uiconstants.h"
#include "zcdeviceselectorbtns.h"
#include "zcimagecontrast.h"
#include "zcmainpanel.h"
#include "zcscrollablebtnpanel.h"
#include "zcsubviewpanel.h"

namespace {

// The panels' signals carry int32_t; the spies need the name known.
const int kInt32Registered = qRegisterMetaType<int32_t>("int32_t");

// Captions run B0, B1 and so on, which the Tab order checks look for. Without ids each record
// carries -1, which the panel does not count as a button to scroll to.
std::vector<ZSSelectorBtn> Buttons(int count, bool withIds = true)
{
    std::vector<ZSSelectorBtn> list;
    for (int i = 0; i < count; ++i)
        list.emplace_back(QStringLiteral("B%1").arg(i), QString(), QString(), true, withIds ? i : -1, -1);
    return list;
}

std::unique_ptr<ZCSubViewPanel> MakePanel(bool vertical)
{
    // The second argument is the gap between buttons, 5 pixels in the row panel and 2 in the
    // column panel; the scroll bar values expected below are multiples of 79 + 5 and 79 + 2. There
    // is no main window behind these panels.
    auto panel = std::make_unique<ZCSubViewPanel>(vertical, vertical ? 5 : 2, nullptr, nullptr);
    panel->Init();
    return panel;
}

void Wheel(ZCScrollableBtnPanel* view, int delta)
{
    // A delta of 120 is one notch of an ordinary wheel, and a negative one scrolls down or on.
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(0, delta), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event goes to the viewport, where a scroll area receives its wheel events, and sendEvent
    // returns after it has been handled, so a test can check the result at once.
    QApplication::sendEvent(view->viewport(), &event);
}

// Which way the arrow drawn on a button points along the panel's scroll axis, read from its
// pixels: -1 towards the start (up, left), +1 towards the end (down, right), 0 when no arrow
// stands out from the button's plate. A head is narrow where it points and wide at its base.
int ArrowDirection(QWidget* button, bool vertical)
{
    // grab draws the widget even when it is not on the screen, so the panels need no show for
    // this.
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const int length = vertical ? image.height() : image.width();
    const int breadth = vertical ? image.width() : image.height();
    // Turns a place along and across the scroll axis into x and y, so the rest of the function is
    // the same for both kinds of panel.
    const auto gray = [&](int along, int across) {
        return qGray(vertical ? image.pixel(across, along) : image.pixel(along, across));
    };
    // The plate: the commonest shade of the button's middle other than the page's around it (a
    // corner's), where the arrow takes little room.
    const int page = gray(0, 0);
    // Counts shades in the middle half of each direction only, leaving out what lies within 8 of
    // the page's shade.
    std::map<int, int> shades;
    for (int along = length / 4; along < length * 3 / 4; ++along)
        for (int across = breadth / 4; across < breadth * 3 / 4; ++across)
            if (std::abs(gray(along, across) - page) > 8)
                ++shades[gray(along, across)];
    // Nothing but the page's shade in the middle means there is no plate to look for an arrow on.
    if (shades.empty())
        return 0;
    const int plate = std::max_element(shades.begin(), shades.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first;
    // Two limits are used: up to 8 from the plate's shade is plate, more than 24 is arrow. What
    // lies between counts as neither, so a slight shading of the plate does not pass for a part of
    // the arrow.
    const auto onPlate = [&](int along, int across) { return std::abs(gray(along, across) - plate) <= 8; };
    std::vector<int> extents;  // the arrow's breadth on each line across the axis that it touches
    for (int along = 0; along < length; ++along)
    {
        // Only what lies on the plate counts: its edge and the page around it are no arrow.
        int plateFirst = 0;
        // On a line without plate this runs to the full breadth, the arrow loop below then has
        // nothing to visit, and the line adds no extent.
        while (plateFirst < breadth && !onPlate(along, plateFirst))
            ++plateFirst;
        int plateLast = breadth - 1;
        while (plateLast > plateFirst && !onPlate(along, plateLast))
            --plateLast;
        // Measures from the first to the last arrow pixel with gaps included: pixels at 20 and 26
        // give a breadth of 7.
        int first = -1;
        int last = -1;
        for (int across = plateFirst; across <= plateLast; ++across)
            if (std::abs(gray(along, across) - plate) > 24)
            {
                first = first < 0 ? across : first;
                last = across;
            }
        if (first >= 0)
            extents.push_back(last - first + 1);
    }
    // With fewer than four lines each half would hold a single line, too little to tell a narrow
    // end from a wide one.
    if (extents.size() < 4)
        return 0;
    // With an odd number of lines the middle one is left out of both sums. Breadths 1, 3, 5, 7
    // give 4 against 12, so the narrow end is at the start and the answer is -1; the reverse order
    // gives +1.
    const std::size_t half = extents.size() / 2;
    const int start = std::accumulate(extents.begin(), extents.begin() + half, 0);
    const int end = std::accumulate(extents.end() - half, extents.end(), 0);
    return start < end ? -1 : start > end ? 1 : 0;
}

TEST(MainPanel, ButtonsReportTheirIdsAndStayExclusive)
{
    ZCMainPanel panel(nullptr, nullptr);
    QSignalSpy clicked(&panel, &ZCMainPanel::panelButtonClicked);
    // Declared after the panel, so these buttons are destroyed before it and the panel cannot
    // delete them as its children.
    QToolButton a, b;
    a.setCheckable(true);
    b.setCheckable(true);
    panel.AddPanelButton(&a, 0);
    panel.AddPanelButton(&b, 3);
    panel.SetTopMargin(27);
    panel.SetLeftMargin(10);
    // Clicked in the opposite order to their adding, so the ids reported must come from the
    // buttons and not from their places. The second click must also take the check from b.
    b.click();
    a.click();
    ASSERT_EQ(2, clicked.count());
    EXPECT_EQ(3, clicked.at(0).at(0).toInt());
    EXPECT_EQ(0, clicked.at(1).at(0).toInt());
    EXPECT_TRUE(a.isChecked());
    EXPECT_FALSE(b.isChecked());
    // The buttons leave the group while the panel and both of them still exist.
    panel.ButtonGroup()->removeButton(&a);
    panel.ButtonGroup()->removeButton(&b);
}

TEST(MainPanel, AMakersButtonsComeAtTheFirstShowWithTheCheckGivenBeforeAndInTheTabOrderOfButtonsMadeAtOnce)
{
    struct ZSWindow
    {
        QWidget window;
        QPushButton* before = nullptr;
        ZCMainPanel* panel = nullptr;
    } windows[2];
    // The two windows differ only in when the buttons are made: window 0 makes them at once and
    // serves as the model, window 1 waits for its show.
    for (int i = 0; i < 2; ++i)
    {
        ZSWindow& w = windows[i];
        w.window.resize(400, 100);
        // A new widget joins the end of its window's focus chain, so making this one before the
        // panel puts it ahead of the panel's buttons.
        w.before = new QPushButton(&w.window);
        w.before->setObjectName(QStringLiteral("before"));
        w.panel = new ZCMainPanel(nullptr, nullptr, &w.window);
        w.panel->setFixedSize(316, 79);
        w.panel->SetLeftMargin(10);
        w.panel->SetTopMargin(27);
        w.panel->SetSpacing(2);
        w.panel->SetButtonMaker([](ZCMainPanel& owner) {
            for (int id = 0; id < 5; ++id)
            {
                auto* button = new QToolButton(&owner);
                button->setObjectName(QStringLiteral("main%1").arg(id));
                button->setFixedSize(58, 53);
                button->setCheckable(true);
                owner.AddPanelButton(button, id);
            }
        });
        // Has to come before the "after" button is made: the eager window then gets its Tab order
        // from the order of making alone, and the lazy one has to arrive at the same order
        // although its buttons come last.
        if (i == 0)
            w.panel->EnsureButtons();
        // In the lazy window there is no button 3 yet, so the panel has to remember the check
        // until the buttons are made.
        w.panel->CheckButton(3);
        new QPushButton(&w.window);
        // Children are listed in the order they were added, so the last push button is the one
        // just made; the panel's own buttons are tool buttons and do not come into the search.
        w.window.findChildren<QPushButton*>().last()->setObjectName(QStringLiteral("after"));
    }
    ZSWindow& lazy = windows[1];
    EXPECT_FALSE(lazy.panel->ButtonsMade());
    EXPECT_TRUE(lazy.panel->findChildren<QToolButton*>().isEmpty()) << "nothing is made before the show";
    // Attached before the show, so the single click counted at the end also proves that giving
    // button 3 its check reports nothing.
    QSignalSpy clicked(lazy.panel, &ZCMainPanel::panelButtonClicked);
    for (ZSWindow& w : windows)
        w.window.show();
    ASSERT_TRUE(lazy.panel->ButtonsMade());
    QButtonGroup* group = lazy.panel->ButtonGroup();
    ASSERT_EQ(5, group->buttons().size());
    EXPECT_EQ(3, group->checkedId());
    EXPECT_EQ(windows[0].panel->ButtonGroup()->checkedId(), group->checkedId());
    for (int id = 0; id < 5; ++id)
    {
        EXPECT_TRUE(group->button(id)->isVisible()) << id;
        EXPECT_EQ(windows[0].panel->ButtonGroup()->button(id)->geometry(), group->button(id)->geometry()) << id;
    }
    // The margins give the place of the first button: 10 from the left and 27 from the top. With a
    // spacing of 2 the second one would start at 10 + 58 + 2 = 70.
    EXPECT_EQ(QRect(10, 27, 58, 53), group->button(0)->geometry());
    const std::vector<std::string> order = TabOrderFrom(lazy.before);
    EXPECT_EQ(TabOrderFrom(windows[0].before), order);
    // The order is also spelled out, since the comparison before would pass if both windows were
    // wrong in the same way.
    EXPECT_EQ((std::vector<std::string>{"before", "main0", "main1", "main2", "main3", "main4", "after"}), order);
    QTest::mouseClick(group->button(1), Qt::LeftButton);
    ASSERT_EQ(1, clicked.count());
    EXPECT_EQ(1, clicked.at(0).at(0).toInt());
}

TEST(SubViewPanel, TheWheelStepsOneButtonOnlyWhileButtonsAreHidden)
{
    auto panel = MakePanel(true);
    QSignalSpy moved(panel.get(), &ZCSubViewPanel::scrollPosChanged);
    panel->SetScrollEnabled(true);
    // The row panel shows six buttons, so six leave nothing to scroll to.
    panel->SetButtons(Buttons(6));
    EXPECT_FALSE(panel->DownButton()->isEnabled());
    Wheel(panel->ScrollableBtnPanel(), -120);
    EXPECT_EQ(0, moved.count());

    // Seven buttons with six showing leave one hidden, so 1 is the last position.
    panel->SetButtons(Buttons(7));
    EXPECT_TRUE(panel->DownButton()->isEnabled());
    Wheel(panel->ScrollableBtnPanel(), -120);
    ASSERT_EQ(1, moved.count());
    EXPECT_EQ(1, moved.at(0).at(0).toInt());
    Wheel(panel->ScrollableBtnPanel(), -120);
    EXPECT_EQ(1, moved.count()) << "a second step would show nothing new";
    // The first call goes back from 1 to 0 and reports it; the second must report nothing, which
    // keeps the count at 2.
    panel->OnScrollUpButtonClicked();
    panel->OnScrollUpButtonClicked();  // at 0 already: nothing
    ASSERT_EQ(2, moved.count());
    EXPECT_EQ(0, panel->GetScrollPos());

    // Buttons without an id do not count; with scrolling off nothing moves at all.
    panel->SetButtons(Buttons(9, false));
    panel->OnScrollDownButtonClicked();
    EXPECT_EQ(2, moved.count());
    // Nine buttons with ids would leave room for three steps, so it is the switched-off scrolling
    // alone that holds the panel still here.
    panel->SetButtons(Buttons(9));
    panel->SetScrollEnabled(false);
    panel->OnScrollDownButtonClicked();
    Wheel(panel->ScrollableBtnPanel(), -120);
    EXPECT_EQ(2, moved.count());
}

// The buttons that scroll a panel back and on show arrows that point the way they scroll, in each
// state a button is drawn in.
TEST(SubViewPanel, EachScrollButtonsArrowPointsTheWayItScrolls)
{
    for (const bool vertical : {true, false})
    {
        SCOPED_TRACE(vertical ? "the row panel, scrolling up and down" : "the column panel, left and right");
        auto panel = MakePanel(vertical);
        panel->SetScrollEnabled(true);
        panel->SetButtons(Buttons(12));
        for (const char* state : {"enabled", "pressed", "disabled"})
        {
            SCOPED_TRACE(state);
            for (QToolButton* button : {panel->UpButton(), panel->DownButton()})
            {
                // Both buttons are forced into the state, because the panel itself would disable
                // one of them according to the scroll position. setDown only changes how the
                // button is drawn and does not click it.
                button->setEnabled(std::strcmp(state, "disabled") != 0);
                button->setDown(std::strcmp(state, "pressed") == 0);
            }
            EXPECT_EQ(-1, ArrowDirection(panel->UpButton(), vertical)) << "back, towards the first button";
            EXPECT_EQ(1, ArrowDirection(panel->DownButton(), vertical)) << "on, towards the last button";
        }
    }
}

TEST(SubViewPanel, ScrollPositionsOutsideThePanelAreIgnored)
{
    auto vertical = MakePanel(true);
    // Without a list the limits fit room for sixteen buttons: six show in the row panel, which
    // leaves 10 as the last position, and ten show in the column panel, which leaves 6.
    vertical->SetScrollPos(10);
    EXPECT_EQ(10, vertical->GetScrollPos());
    // One step is a button and its gap, here 84 pixels, so position 10 stands at 840.
    EXPECT_EQ(10 * (79 + 5), vertical->ScrollableBtnPanel()->verticalScrollBar()->value());
    vertical->SetScrollPos(11);
    // A position out of range is dropped and not moved to the nearest limit: after -1 the panel is
    // still at 10 and not at 0.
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
    EXPECT_EQ(20, horizontal->ScrollableBtnPanel()->ButtonRoom());
    // Twelve steps are asked for and ten are taken, since twenty buttons with ten showing end at
    // position 10, which is 810 pixels. That lies beyond the 6 a panel without a list allows.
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
    // An id that no button has is answered with -1 and checks nothing.
    EXPECT_EQ(-1, panel->CheckBtn(9));
    panel->SetMultiSelect(true);
    EXPECT_EQ(0, panel->CheckBtn(0));
    EXPECT_EQ(0, panel->CheckBtn(1));
    EXPECT_TRUE(group->button(0)->isChecked());
    EXPECT_TRUE(group->button(1)->isChecked());
    // Unchecked while the group still allows several checks; Qt refuses to uncheck the checked
    // button of an exclusive group.
    group->button(0)->setChecked(false);
    group->button(1)->setChecked(false);
    panel->SetMultiSelect(false);
    group->button(0)->click();
    group->button(1)->click();
    EXPECT_FALSE(group->button(0)->isChecked()) << "one button at a time";
    EXPECT_TRUE(group->button(1)->isChecked());
    QTest::mouseClick(group->button(2), Qt::LeftButton);
    // The two reports come from the click calls above. Neither CheckBtn nor setChecked reports, so
    // a check made by the program is not taken for the user's.
    ASSERT_EQ(2, clicked.count()) << "the disabled button never reports";
    EXPECT_EQ(1, clicked.at(1).at(0).toInt());
}

TEST(ScrollableBtnPanel, PlaceholdersGoAtTheFirstRefreshAndDeviceButtonsShowTheirStatus)
{
    auto panel = MakePanel(false);
    ZCScrollableBtnPanel* view = panel->ScrollableBtnPanel();
    // The placeholders are disabled and stand outside the button group, so they can neither be
    // checked nor report a click.
    ASSERT_EQ(16u, view->Buttons().size()) << "the placeholders";
    for (QToolButton* placeholder : view->Buttons())
        EXPECT_FALSE(placeholder->isEnabled());
    EXPECT_TRUE(view->ButtonGroup()->buttons().isEmpty());
    panel->SetButtons({});
    EXPECT_TRUE(view->Buttons().empty());
    // Checked without letting the event loop run, so the old buttons must have left the strip by
    // the time SetButtons returns.
    EXPECT_TRUE(view->Strip()->findChildren<QToolButton*>().isEmpty()) << "the old buttons are gone";

    ZSSelectorBtn device(QStringLiteral("1. Stage Box"), QStringLiteral(":/Resources/Images/vn_device_image_daw.png"),
                         QString(), true, 0, 8);
    // The first entry is the style of the status line and the second its text, which the button
    // shows with a space in front.
    device.lstStatus = QStringList{QStringLiteral("color: green;"), QStringLiteral("OK")};
    QToolButton* button = view->CreateButton(device);
    EXPECT_EQ(QSize(79, 79), button->size());
    EXPECT_TRUE(button->isCheckable());
    QLabel* status = button->findChild<QLabel*>(QStringLiteral("status"));
    ASSERT_NE(nullptr, status);
    EXPECT_EQ(QStringLiteral(" OK"), status->text());
    // Only the start is compared, so the panel may add rules of its own after the given style.
    EXPECT_TRUE(status->styleSheet().startsWith(QStringLiteral("color: green;")));
    // The picture shows the 71 x 45 middle of the device image.
    QLabel* image = qobject_cast<QLabel*>(status->parentWidget());
    ASSERT_NE(nullptr, image);
    const QPixmap picture = image->pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(QSize(71, 45), picture.size());
    // CreateButton was called directly and not through SetButtons, so the test disposes of the
    // button itself.
    delete button;
}

// A caption-only button reads at 4.5:1 at least on each face the selector lists give it: the
// teal face with the dark text its style names, and the faces the device buttons of banks A and B
// take, blue and green with white text.
TEST(ScrollableBtnPanel, ACaptionReadsOnItsFace)
{
    auto panel = MakePanel(true);
    ZCScrollableBtnPanel* view = panel->ScrollableBtnPanel();
    ZCDeviceSelectorBtns devices(nullptr);
    QStringList styles{UIConst::kStylePanelHeaderTeal};
    for (int bank : {0, 1})
    {
        QString style;
        devices.GetDeviceBtnStyleSheet(MakeTestDevice(0, bank, 0, "Box", "00:00:00:00:00:01"), style);
        // An empty style would leave the default face, and the contrast check below would then say
        // nothing about the bank's colour.
        ASSERT_FALSE(style.isEmpty()) << bank;
        styles << style;
    }
    for (const QString& style : styles)
    {
        QToolButton* button =
            view->CreateButton(ZSSelectorBtn(QStringLiteral("Input\nA"), QString(), style, true, 0, -1));
        // A widget that has not been shown gets its style sheet and font when it is polished, so
        // this has to come before the grab.
        button->ensurePolished();
        QLabel* caption = button->findChild<QLabel*>();
        ASSERT_NE(caption, nullptr);
        caption->ensurePolished();
        const QImage face = button->grab().toImage();
        // The caption's rectangle in the button's coordinates, drawn in by 12 pixels at the sides
        // and 20 at the top and bottom so that the button's edge does not enter the measurement.
        const QRect text = QRect(caption->mapTo(button, QPoint(0, 0)), caption->size()).adjusted(12, 20, -12, -20);
        EXPECT_GE(tqMixerTest::TextContrast(face, text), 4.5) << style.toStdString();
        delete button;
    }
}

TEST(ScrollableBtnPanel, AStatusWordShowsWholeInTheLargestSizeThatFits)
{
    auto panel = MakePanel(false);
    const struct
    {
        const char* word;
        int lines;  // 0: one line at the button's usual 10 pixels; 1: one line, smaller; 2: two lines
    } cases[] = {{"OK", 0}, {"N/A  LOCAL", 0}, {"ON -  VNP MODE", 1}, {"ON -  I/O MODE", 1}, {"IO SHARING  SHARED", 2}};
    for (const auto& c : cases)
    {
        ZSSelectorBtn device(QStringLiteral("1. Stage A"), QStringLiteral(":/Resources/Images/vn_device_image_daw.png"),
                             QString(), true, 0, 8);
        device.lstStatus = QStringList{QStringLiteral("color: red;"), QString::fromLatin1(c.word)};
        // Each round owns its button and deletes it before the next one, while the panel still
        // exists.
        std::unique_ptr<QToolButton> button(panel->ScrollableBtnPanel()->CreateButton(device));
        QLabel* status = button->findChild<QLabel*>(QStringLiteral("status"));
        ASSERT_NE(nullptr, status) << c.word;
        status->ensurePolished();
        const QFontMetrics metrics(status->font());
        EXPECT_TRUE(status->font().bold()) << c.word;
        EXPECT_EQ(status->wordWrap(), c.lines == 2) << c.word;
        if (c.lines == 2)
        {
            // The height of 1000 stands for no limit, so the result is the height the wrapped text
            // really needs at the label's width.
            const QRect wrapped =
                metrics.boundingRect(QRect(0, 0, status->width(), 1000), Qt::TextWordWrap, status->text());
            EXPECT_LE(wrapped.height(), status->height()) << c.word << ": both lines on the band";
            EXPECT_GE(status->font().pixelSize(), 7) << c.word;
        }
        else
        {
            EXPECT_LE(metrics.horizontalAdvance(status->text()), status->width()) << c.word;
            // Holds in both directions: a word that fits at 10 pixels must not be made smaller,
            // and a word marked 1 must not stay at 10.
            EXPECT_EQ(status->font().pixelSize() == 10, c.lines == 0) << c.word << " at " << status->font().pixelSize();
        }
        // On a band of its own: nothing of the picture shows through behind the word.
        const QImage band = status->grab().toImage();
        // The label is grabbed alone and read in its bottom right corner; full alpha there means
        // the label paints its own background.
        EXPECT_EQ(qAlpha(band.pixel(band.width() - 1, band.height() - 1)), 255) << c.word;
    }
}

TEST(ScrollableBtnPanel, ButtonsArePlainChildrenOfTheStripThatScrollWithIt)
{
    auto panel = MakePanel(true);
    panel->SetScrollEnabled(true);
    panel->SetButtons(Buttons(8));
    panel->show();
    // The places measured below need a laid-out, visible panel, so the test waits until the window
    // is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    ZCScrollableBtnPanel* view = panel->ScrollableBtnPanel();
    ASSERT_EQ(8u, view->Buttons().size());
    for (QToolButton* button : view->Buttons())
    {
        EXPECT_EQ(button->window(), panel.get()) << "no window of its own";
        EXPECT_FALSE(button->testAttribute(Qt::WA_NativeWindow));
    }
    // Six show; a step down moves the seventh button into the sixth's place.
    QToolButton* seventh = view->Buttons()[6];
    // Taken before the step, in viewport coordinates, because afterwards the sixth button has
    // itself moved up.
    const QPoint sixthBefore = view->Buttons()[5]->mapTo(view->viewport(), QPoint(0, 0));
    EXPECT_FALSE(
        view->viewport()->rect().contains(QRect(seventh->mapTo(view->viewport(), QPoint(0, 0)), seventh->size())));
    QSignalSpy moved(panel.get(), &ZCSubViewPanel::scrollPosChanged);
    Wheel(view, -120);
    ASSERT_EQ(1, moved.count());
    EXPECT_EQ(seventh->mapTo(view->viewport(), QPoint(0, 0)), sixthBefore);
    EXPECT_TRUE(view->viewport()->rect().contains(QRect(sixthBefore, seventh->size())));
}

// A panel in a window between two buttons, its own buttons made at once or when it first shows.
struct ZSPanelWindow
{
    ZSPanelWindow(bool vertical, bool makeAtOnce)
    {
        before = new QPushButton(&window);
        before->setObjectName(QStringLiteral("before"));
        panel = new ZCSubViewPanel(vertical, vertical ? 5 : 2, nullptr, nullptr, &window);
        panel->Init();
        // As the "after" button does not exist yet, the eager window's Tab order follows from the
        // order of making and serves as the model for the lazy one.
        if (makeAtOnce)
            panel->ScrollableBtnPanel()->EnsureButtons();
        new QPushButton(&window);
        window.findChildren<QPushButton*>().last()->setObjectName(QStringLiteral("after"));
    }

    std::vector<int> CheckedIds()
    {
        QButtonGroup* group = panel->ScrollableBtnPanel()->ButtonGroup();
        // Collected one by one because the group's checkedId names a single button, which is not
        // enough when several may be checked. The sorting makes the result independent of the
        // group's own order.
        std::vector<int> ids;
        for (QAbstractButton* button : group->buttons())
            if (button->isChecked())
                ids.push_back(group->id(button));
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Owns the buttons and the panel as its children, so the two pointers below stay valid as long
    // as this object and need no delete.
    QWidget window;
    QPushButton* before = nullptr;
    ZCSubViewPanel* panel = nullptr;
};

// The buttons B0.. of a list stand in a row in the Tab order, between the panel's two arrows (the
// captionless tool buttons), and the window's button after the panel comes last.
void ExpectButtonsBetweenTheArrows(const std::vector<std::string>& order, int count)
{
    const auto first = std::find(order.begin(), order.end(), "QToolButton:B0");
    ASSERT_NE(first, order.end());
    // Asks for at least one entry after the count buttons, so reading the arrow behind them stays
    // within the list. A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GT(order.end() - first, count);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(*(first + i), "QToolButton:B" + std::to_string(i));
    EXPECT_EQ(*(first + count), "QToolButton:") << "the arrow after the buttons";
    // Searches only the part before B0, so the arrow after the buttons cannot be taken for the one
    // before them.
    EXPECT_NE(std::find(order.begin(), first, "QToolButton:"), first) << "the arrow before the buttons";
    EXPECT_EQ(order.front(), "before");
    EXPECT_EQ(order.back(), "after");
}

TEST(ScrollableBtnPanel, ButtonsMadeAtTheFirstShowHoldTheListAndChecksGivenBeforeInTheTabOrderOfButtonsMadeAtOnce)
{
    const struct
    {
        bool vertical;
        bool multi;
        // What the checks on 2, 5 and 5 again must leave: an exclusive group keeps only the last,
        // 5, while a multiple one keeps both.
        std::vector<int> checked;
    } cases[] = {{true, false, {5}}, {false, true, {2, 5}}};
    for (const auto& c : cases)
    {
        ZSPanelWindow eager(c.vertical, true);
        ZSPanelWindow lazy(c.vertical, false);
        for (ZSPanelWindow* w : {&eager, &lazy})
        {
            w->panel->SetMultiSelect(c.multi);
            w->panel->SetScrollEnabled(true);
            w->panel->SetButtons(Buttons(12));
            // Before the buttons are made the answers come from the list: 0 for an id in it and -1
            // for 99 or -1. Asking for 5 twice shows that a check is set and not toggled.
            EXPECT_EQ(0, w->panel->CheckBtn(2));
            EXPECT_EQ(0, w->panel->CheckBtn(5));
            EXPECT_EQ(0, w->panel->CheckBtn(5));
            EXPECT_EQ(-1, w->panel->CheckBtn(99));
            EXPECT_EQ(-1, w->panel->CheckBtn(-1));
        }
        ZCScrollableBtnPanel* view = lazy.panel->ScrollableBtnPanel();
        EXPECT_FALSE(view->ButtonsMade());
        EXPECT_TRUE(view->Strip()->findChildren<QToolButton*>().isEmpty()) << "nothing is made before the show";
        // The wheel counts the list's buttons before they are made.
        QSignalSpy moved(lazy.panel, &ZCSubViewPanel::scrollPosChanged);
        // Twelve buttons are more than either panel shows, six in rows and ten in columns, so one
        // step is possible in both cases.
        Wheel(view, -120);
        ASSERT_EQ(1, moved.count());
        // Brings the lazy panel back to position 0, where the eager one has stayed, and shows that
        // scrolling does not make the buttons either.
        lazy.panel->OnScrollUpButtonClicked();
        EXPECT_FALSE(view->ButtonsMade());

        eager.window.show();
        lazy.window.show();
        ASSERT_TRUE(view->ButtonsMade());
        ASSERT_EQ(12u, view->Buttons().size());
        for (size_t i = 0; i < view->Buttons().size(); ++i)
        {
            EXPECT_TRUE(view->Buttons()[i]->isVisible()) << i;
            EXPECT_EQ(view->Buttons()[i]->pos(), eager.panel->ScrollableBtnPanel()->Buttons()[i]->pos()) << i;
        }
        // Compared with the expected ids as well as with the eager window, so an error common to
        // both ways of making the buttons does not pass.
        EXPECT_EQ(c.checked, lazy.CheckedIds());
        EXPECT_EQ(eager.CheckedIds(), lazy.CheckedIds());
        EXPECT_EQ(c.multi, !view->ButtonGroup()->exclusive());
        std::vector<std::string> order = TabOrderFrom(lazy.before);
        EXPECT_EQ(TabOrderFrom(eager.before), order);
        ExpectButtonsBetweenTheArrows(order, 12);

        // A list given once the buttons show takes the same place.
        for (ZSPanelWindow* w : {&eager, &lazy})
            w->panel->SetButtons(Buttons(3));
        order = TabOrderFrom(lazy.before);
        EXPECT_EQ(TabOrderFrom(eager.before), order);
        ExpectButtonsBetweenTheArrows(order, 3);
        // Buttons added to a strip already on the screen stay hidden in Qt until they are shown,
        // so this checks that the panel shows them.
        EXPECT_TRUE(view->Buttons()[2]->isVisible());
    }
}

}  // namespace
