// The frame the program counts around its windows when it places them inside the work area.
#include "zcworkarea.h"

#include <QApplication>
#include <QMargins>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A window that is not made yet has no frame of its own: it is placed with the frame the window
// manager gives the program's framed windows, never with the one pixel short frame Qt reports for
// it, which would put it a title bar too low and past the work area's foot.
TEST(ZCWorkArea, AWindowNotMadeYetIsCountedWithTheFrameOfTheProgramsFramedWindows)
{
    QWidget framed;
    framed.resize(200, 100);
    framed.show();
    ASSERT_TRUE(framed.testAttribute(Qt::WA_WState_Created));
    QWidget unmade;
    unmade.resize(101, 51);
    ASSERT_FALSE(unmade.testAttribute(Qt::WA_WState_Created));

    const QMargins borrowed = ZCWorkArea::FrameMargins(&unmade);
    EXPECT_EQ(borrowed, ZCWorkArea::FrameMargins(&framed));
    EXPECT_GE(borrowed.right(), 0);
    EXPECT_GE(borrowed.bottom(), 0);

    // Placed by that frame: the frame's corner where asked, wholly inside the area when moved in.
    const QRect area(0, 0, 800, 600);
    const QRect frame = QRect(QPoint(700, 580), unmade.size()).marginsAdded(borrowed);
    const QPoint at = ZCWorkArea::PlaceInside(frame, area);
    EXPECT_TRUE(area.contains(QRect(at, frame.size())));
    EXPECT_EQ(at, QPoint(800 - frame.width(), 600 - frame.height()));
}

}  // namespace
