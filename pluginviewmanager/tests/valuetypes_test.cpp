// Points, rectangles and sizes of the plug-in view manager.
#include "zcpoint2d.h"
#include "zcsize2d.h"
#include "zurect.h"

#include <gtest/gtest.h>

TEST(ValueTypes, RectangleWidthHeightAndResize)
{
    // The order is top, left, bottom, right: the width is 50 - 20 and the height 30 - 10.
    ZURect<short> r(10, 20, 30, 50);
    EXPECT_EQ(r.Width(), 30);
    EXPECT_EQ(r.Height(), 20);

    ZURect<short> s(10, 20, 0, 0);
    // Top and left stay fixed: bottom becomes 10 + 7 and right 20 + 5.
    s.SetWidthHeight(5, 7);
    EXPECT_EQ(s.bottom, 17);
    EXPECT_EQ(s.right, 25);

    // An inverted short rectangle reports its extent as an unsigned 16-bit value.
    ZURect<short> inverted(0, 10, 0, 0);
    // 0 - 10 is -10, which is 65536 - 10 in 16 bits.
    EXPECT_EQ(inverted.Width(), 65526);

    // The horizontal distance comes first: left goes from 20 to 23 and top from 10 to 8.
    s.Offset(3, -2);
    EXPECT_EQ(s.top, 8);
    EXPECT_EQ(s.left, 23);
    EXPECT_EQ(s.bottom, 15);
    EXPECT_EQ(s.right, 28);

    ZURect<double> d;
    d.Set(1, 2, 3, 4);
    d.Scale(1.5);
    EXPECT_DOUBLE_EQ(d.right, 6.0);
    ZURect<short> t(3, 3, 5, 5);
    t.Scale(1.5);  // truncated
    // 3 x 1.5 = 4.5 becomes 4 and 5 x 1.5 = 7.5 becomes 7, so the height grows from 2 to 3.
    EXPECT_EQ(t.top, 4);
    EXPECT_EQ(t.bottom, 7);
}

TEST(ValueTypes, IntRectangleEmptiness)
{
    struct Case
    {
        int top, left, bottom, right;
        bool empty;
    };
    const Case cases[] = {
        {0, 5, 10, 5, true},   // left equal to right
        {10, 0, 10, 5, true},  // top equal to bottom
        {0, 6, 10, 5, true},   // inverted
        {0, 0, 1, 1, false},
    };
    for (const Case& c : cases)
    {
        ZURect<int> r;
        r.Set(c.top, c.left, c.bottom, c.right);
        EXPECT_EQ(r.IsEmpty(), c.empty) << c.top << "," << c.left << "," << c.bottom << "," << c.right;
    }
    EXPECT_TRUE(ZURect<int>().IsEmpty());
}

TEST(ValueTypes, PointArithmetic)
{
    ZCPoint2D<short> a(3, 4);
    const ZCPoint2D<short> b(1, 1);
    // The flag negates y only: 4 - 1 = 3 turns into -3, while x stays 3 - 1 = 2.
    const ZCPoint2D<short> flipped = a.GetDifference(b, true);
    EXPECT_EQ(flipped.GetX(), 2);
    EXPECT_EQ(flipped.GetY(), -3);
    const ZCPoint2D<short> plain = a.GetDifference(b, false);
    EXPECT_EQ(plain.GetY(), 3);

    const ZCPoint2D<short> diff = a - b;
    EXPECT_EQ(diff.x, 2);
    EXPECT_EQ(diff.y, 3);
    a += b;
    EXPECT_EQ(a.x, 4);
    a -= ZCPoint2D<short>(10, 10);
    EXPECT_EQ(a.x, -6);
    EXPECT_EQ(a.y, -5);
    a.Scale(0.5);  // truncated towards zero
    EXPECT_EQ(a.x, -3);
    // -5 x 0.5 = -2.5 gives -2; rounding down would give -3.
    EXPECT_EQ(a.y, -2);

    ZCPoint2D<double> p(3, 5);
    p.Scale(0.5);
    EXPECT_DOUBLE_EQ(p.GetY(), 2.5);

    const ZCSize2D<unsigned short> size(640, 480);
    EXPECT_EQ(size.width, 640);
    EXPECT_EQ(size.height, 480);
}
