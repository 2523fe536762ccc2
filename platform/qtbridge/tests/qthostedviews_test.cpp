// Hosted views painted by the Qt bridge: a view's recorded texts, lines and bitmaps land at their
// place in the window that hosts it, views of other windows and hidden views are left out, and a
// view whose picture names no drawing context paints nothing.
#include "qthostedviews.h"

#include "nativegdi.h"
#include "nativehostedviews.h"
#include "nativesystem.h"
#include "nativewindow.h"

#include "qtbridgetestapp.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::intptr_t Plain(tqNative::Handle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return tqNative::DefWindowProc(window, message, wParam, lParam);
}

// A view window of 40 x 30 that names its host, with a drawing context to draw into.
struct HostedView
{
    HostedView(quint64 host, bool visible = true)
    {
        window = tqNative::WindowCreate(&Plain, tqNative::Rect{0, 0, 40, 30});
        dc = tqNative::GetDC(window);
        tqNative::SetProp(window, tqNative::kHostedViewHostProp, static_cast<std::uintptr_t>(host));
        tqNative::SetProp(window, tqNative::kHostedViewPictureProp, dc);
        tqNative::ShowWindow(window, visible ? tqNative::kShowNormal : tqNative::kShowHide);
    }
    ~HostedView()
    {
        tqNative::ReleaseDC(window, dc);
        tqNative::WindowDestroy(window);
    }
    tqNative::Handle window;
    tqNative::Handle dc;
};

QImage Paint(quint64 host, int* painted = nullptr)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    const int n = tqNative::QtBridge::PaintHostedViews(painter, host);
    if (painted)
        *painted = n;
    return image;
}

}  // namespace

TEST(QtHostedViews, ABitmapAndALineLandWhereTheViewDrewThem)
{
    QtBridgeTestApp();
    HostedView view(0x4242);
    std::vector<std::uint8_t> red(10 * 10 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4)
    {
        red[i + 2] = 255;  // blue, green, red, alpha
        red[i + 3] = 255;
    }
    const tqNative::Handle bitmap = tqNative::BitmapCreate(10, 10, red.data());
    const tqNative::Handle pen = tqNative::PenCreate(tqNative::kPenSolid, 1, tqNative::MakeColour(0, 255, 0));
    tqNative::DcBlit(view.dc, tqNative::Point{5, 5}, bitmap);
    tqNative::DcSelect(view.dc, pen);
    tqNative::DcLine(view.dc, tqNative::Point{0, 25}, tqNative::Point{39, 25});

    int painted = 0;
    const QImage image = Paint(0x4242, &painted);
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(image.pixelColor(9, 9), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(3, 3), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(20, 25), QColor(0, 255, 0));
    tqNative::ObjectDelete(bitmap);
    tqNative::ObjectDelete(pen);
}

TEST(QtHostedViews, OnlyVisibleViewsOfThatHostWithAPictureArePainted)
{
    QtBridgeTestApp();
    HostedView other(0x1111);
    HostedView hidden(0x2222, false);
    HostedView bare(0x2222);
    tqNative::RemoveProp(bare.window, tqNative::kHostedViewPictureProp);
    const tqNative::Handle pen = tqNative::PenCreate(tqNative::kPenSolid, 3, tqNative::MakeColour(255, 255, 255));
    for (HostedView* view : {&other, &hidden})
    {
        tqNative::DcSelect(view->dc, pen);
        tqNative::DcLine(view->dc, tqNative::Point{0, 10}, tqNative::Point{39, 10});
    }
    int painted = -1;
    const QImage image = Paint(0x2222, &painted);
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(image.pixelColor(20, 10), QColor(0, 0, 0));
    EXPECT_EQ(Paint(0x1111, &painted).pixelColor(20, 10), QColor(255, 255, 255));
    EXPECT_EQ(painted, 1);
    tqNative::ObjectDelete(pen);
}
