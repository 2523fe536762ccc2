// The floating plug-in window: its size around the plug-in area, placement by the area's corner,
// the title, the close that only reports until the main window closes, the drag reported once it
// rests, and the key signals.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "zcfloatingwindow.h"

namespace {

// Builds the floating window that each test then checks through its sizes, its titles and the
// signals recorded by QSignalSpy. The window has no parent, and the caller owns it through the
// returned pointer. Its owner pair is {0, 3} and its slot is 2, the values the getters are
// expected to give back. The argument types are registered before any spy is made. Only the tests
// of closing and dragging show the window; the others work on it hidden.
std::unique_ptr<ZCFloatingWindow> MakeWindow(int width = 400, int height = 300)
{
    // The signals' argument types, so that a spy can keep them.
    qRegisterMetaType<WId>("WId");
    qRegisterMetaType<uint>("uint32_t");
    const int owner[2] = {0, 3};
    const int16_t slot = 2;
    return std::make_unique<ZCFloatingWindow>(owner, slot, width, height, nullptr, Qt::Dialog);
}

}  // namespace

TEST(ZCFloatingWindow, TheWindowIsOneButtonRowTallerThanThePluginAndPlacedByItsCorner)
{
    // The 1 by 1 case shows that the button row does not widen a tiny plug-in: the window becomes
    // 1 by 23.
    const struct
    {
        int width, height;
    } sizes[] = {{400, 300}, {1, 1}, {1200, 40}};
    for (const auto& s : sizes)
    {
        auto win = MakeWindow(s.width, s.height);
        EXPECT_EQ(win->size(), QSize(s.width, s.height + 22)) << s.width << "x" << s.height;
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        EXPECT_EQ(win->minimumSize(), win->maximumSize());
        EXPECT_EQ(win->GetPluginArea()->size(), QSize(s.width, s.height));
    }
    auto win = MakeWindow();
    EXPECT_EQ(win->GetOwnerType(), 0);
    EXPECT_EQ(win->GetOwnerIndex(), 3);
    EXPECT_EQ(win->GetSlot(), 2);
    // The button is looked up by its object name, so that name has to stay as it is for the
    // pointer to be non-null.
    EXPECT_EQ(win->findChild<QPushButton*>(QStringLiteral("InButton"))->size(), QSize(23, 18));
    EXPECT_TRUE(win->GetAlwaysOnTopButton()->isCheckable());

    win->MoveTo(100, 200);
    // MoveTo takes the corner of the plug-in area, and the window starts one 22-pixel row above
    // it: 200 - 22 = 178.
    EXPECT_EQ(win->geometry().topLeft(), QPoint(100, 178));
    EXPECT_EQ(win->size(), QSize(400, 322));

    // The size is fixed, so a new plug-in size has to move both limits as well; the height becomes
    // 480 + 22 = 502.
    win->SetPluginSize(640, 480);
    EXPECT_EQ(win->size(), QSize(640, 502));
    EXPECT_EQ(win->GetPluginArea()->size(), QSize(640, 480));
}

TEST(ZCFloatingWindow, TheTitleIsChannelAndPluginEvenBeforeTheChannelIsKnown)
{
    auto win = MakeWindow();
    win->SetPluginName(QStringLiteral("Reverb"));
    EXPECT_EQ(win->windowTitle(), QStringLiteral(": Reverb"));
    win->SetChannelName(QStringLiteral("Vox 1"));
    EXPECT_EQ(win->windowTitle(), QStringLiteral("Vox 1: Reverb"));
    EXPECT_EQ(win->GetTitle(), win->windowTitle());
}

TEST(ZCFloatingWindow, AUserCloseOnlyReportsUntilTheMainWindowCloses)
{
    auto win = MakeWindow();
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    QSignalSpy closed(win.get(), &ZCFloatingWindow::NotifyFloatingWindowClosed);
    // QWidget::close() returns false when the close event is ignored, so the window stays up and
    // the signal is the only effect.
    EXPECT_FALSE(win->close());
    EXPECT_TRUE(win->isVisible());
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.at(0).at(0).value<WId>(), win->winId());

    win->MainWindowClose();
    EXPECT_TRUE(win->close());
    EXPECT_FALSE(win->isVisible());
    // The count is still 1 from the refused close: the accepted one sends no second report.
    EXPECT_EQ(closed.count(), 1);
}

TEST(ZCFloatingWindow, ButtonsReportWithTheWindowsHandleAndSettersStayQuiet)
{
    auto win = MakeWindow();
    QSignalSpy bypass(win.get(), &ZCFloatingWindow::FloatingWindowBypassClicked);
    QSignalSpy onTop(win.get(), &ZCFloatingWindow::FloatingWindowAlwaysOnTopClicked);
    QSignalSpy all(win.get(), &ZCFloatingWindow::FloatingWindowCloseAllButtonClicked);
    // The spies are already attached, so a signal from either setter would be counted. Bypass is
    // left checked, which is why the click below unchecks it.
    win->SetBypassChecked(true);
    win->SetAlwaysOnTopChecked(true);
    EXPECT_EQ(bypass.count() + onTop.count() + all.count(), 0);

    QTest::mouseClick(win->GetBypassButton(), Qt::LeftButton);
    QTest::mouseClick(win->GetAlwaysOnTopButton(), Qt::LeftButton);
    QTest::mouseClick(win->GetCloseAllButton(), Qt::LeftButton);
    ASSERT_EQ(bypass.count(), 1);
    EXPECT_EQ(bypass.at(0).at(0).value<WId>(), win->winId());
    EXPECT_FALSE(win->GetBypassButton()->isChecked());  // the click toggled it; the engine sets it back
    ASSERT_EQ(onTop.count(), 1);
    EXPECT_EQ(all.count(), 1);
}

TEST(ZCFloatingWindow, ADragIsReportedOnceItRestsAndAMoveByTheProgramNever)
{
    auto win = MakeWindow();
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    QSignalSpy moved(win.get(), &ZCFloatingWindow::FloatingWindowMoved);
    QTimer* rest = win->GetMoveFinishedTimer();
    EXPECT_TRUE(rest->isSingleShot());
    EXPECT_EQ(rest->interval(), 250);

    win->MoveTo(50, 80);
    // Lets any pending move event arrive before the timer is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(rest->isActive());

    // The left button held down over the window, as during a drag of its title bar.
    QTest::mousePress(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The moves below count as a drag only while the application sees the left button held;
    // without it they would be like the MoveTo above.
    ASSERT_TRUE(QApplication::mouseButtons() & Qt::LeftButton);
    for (int step = 1; step <= 3; ++step)
    {
        win->move(win->pos() + QPoint(10, 5));
        QCoreApplication::processEvents();
        EXPECT_TRUE(rest->isActive()) << step;
    }
    QTest::mouseRelease(win->windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Releasing the button does not send the report; it waits for the 250 ms timer.
    EXPECT_EQ(moved.count(), 0);
    // Returns as soon as the signal comes; 2000 ms leaves ample room over the 250 ms interval.
    ASSERT_TRUE(moved.wait(2000));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).value<WId>(), win->winId());
}

TEST(ZCFloatingWindow, AKeyAndItsReleaseGiveOneSignalEachWithTheSameCodes)
{
    auto win = MakeWindow();
    QSignalSpy down(win.get(), &ZCFloatingWindow::KeyDownSignal);
    QSignalSpy up(win.get(), &ZCFloatingWindow::KeyUpSignal);
    // 65 is the native scan code and 32 the native virtual key. Qt::Key_Space is 32 too, so a scan
    // code in either checked argument would fail the test.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 65, 32, 0);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, 65, 32, 0);
    QApplication::sendEvent(win.get(), &press);
    QApplication::sendEvent(win.get(), &release);
    ASSERT_EQ(down.count(), 1);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(down.at(0).at(0).toUInt(), static_cast<uint>(Qt::Key_Space));
    EXPECT_EQ(down.at(0).at(1).toUInt(), 32u);
    // Compares the whole argument lists, so press and release must agree in every value they
    // carry.
    EXPECT_EQ(up.at(0), down.at(0));
}
