// Where the program puts its windows once a window manager frames them, as on a desktop: each case
// runs on an X display of its own (kq4-xvfb-run), starts openbox there itself when it needs it, and
// measures the window on the X server with the frame the manager gave it.
#include "zce2edriver.h"
#include "zcworkarea.h"

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kBoundMs = 10000;

std::string Text(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Whether a window manager owns the display's screen.
bool ManagerOwnsTheScreen()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    return xprop.waitForFinished(5000) && xprop.exitCode() == 0 && xprop.readAllStandardOutput().contains("window id");
}

// openbox on the display for one case, ended with it.
class ZCWindowManager
{
public:
    ~ZCWindowManager()
    {
        if (m_Process.state() == QProcess::NotRunning)
            return;
        m_Process.terminate();
        if (!m_Process.waitForFinished(5000))
        {
            m_Process.kill();
            m_Process.waitForFinished(5000);
        }
    }
    // Started, once it owns the screen (within the bound).
    ::testing::AssertionResult Start()
    {
        m_Process.setProcessChannelMode(QProcess::MergedChannels);
        m_Process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_Process.waitForStarted(kBoundMs))
            return ::testing::AssertionFailure() << "openbox did not start: " << m_Process.errorString().toStdString();
        if (!QTest::qWaitFor([] { return ManagerOwnsTheScreen(); }, kBoundMs))
            return ::testing::AssertionFailure()
                   << "openbox does not own the screen: " << m_Process.readAll().toStdString();
        return ::testing::AssertionSuccess();
    }

private:
    QProcess m_Process;
};

// A window placed while no window of the program has a frame, its own or another's, is counted
// without one: low on the work area, the frame it gets once the manager comes reaches past the
// area's foot. Once framed it is moved in so that all of it, frame and all, lies inside the area,
// its frame's corner where it was meant to be as far as the area lets it. The manager starts only
// after the placement, so the window has surely no frame when it is placed, as a window that the
// program shows before a busy manager has framed any.
TEST(ZCWorkAreaUnderAWindowManager, AWindowPlacedBeforeAnyWindowHasAFrameLiesInsideOnceFramed)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_FALSE(ManagerOwnsTheScreen()) << "the case starts its own window manager";
    for (const QWidget* other : QApplication::topLevelWidgets())
        ASSERT_FALSE(other->isVisible()) << "another window of the program is up";
    const QRect area = ZCWorkArea::At(QPoint(0, 0));
    ASSERT_TRUE(area.isValid());

    QWidget window;
    window.resize(400, 300);
    const QPoint corner(100, area.bottom() + 1 - window.height());
    window.move(corner);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, kBoundMs));
    ASSERT_TRUE(ZCWorkArea::FrameMargins(&window).isNull());
    ZCWorkArea::KeepInsideOnceFramed(&window, area);
    EXPECT_EQ(window.geometry(), QRect(corner, QSize(400, 300))) << "it already fits, counted without a frame";

    ZCWindowManager manager;
    ASSERT_TRUE(manager.Start());
    QRect framed;
    const bool inside = QTest::qWaitFor(
        [&] {
            framed = e2e::FramedOnServer(&window, true);
            return framed.isValid() && area.contains(framed);
        },
        kBoundMs);
    EXPECT_TRUE(inside) << "the framed window stands at " << Text(framed) << ", the area is " << Text(area);
    ASSERT_TRUE(framed.isValid()) << "the manager did not frame the window";
    // A frame of its own, and no more moved than the area needs: at the area's foot, its corner's
    // column kept, the window's size kept.
    EXPECT_GT(framed.height(), window.height());
    EXPECT_EQ(framed.bottom(), area.bottom());
    EXPECT_EQ(framed.left(), corner.x());
    EXPECT_EQ(window.size(), QSize(400, 300));
}

}  // namespace
