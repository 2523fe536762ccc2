// Top-level windows a widget test opens and activates on the offscreen platform, as a user's main
// window and a detached window stand side by side.
#pragma once

#include <QApplication>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testwindows {

// Shows the window at that place and waits until it is exposed.
inline void Open(QWidget& window, const QRect& geometry)
{
    window.setGeometry(geometry);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

// Makes the window the active one, as a click on it would, and waits until the application says so.
inline void Activate(QWidget& window)
{
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 5000));
}

}  // namespace testwindows
