// The start-up's first-paint milestone: reported as the event whose handling painted the main
// window returns (its frame handed on), not a turn of the event loop later; once only; never for a
// paint of another window or of the window while it is minimised.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <iostream>
#include <sstream>
#include <string>

#include "zcfirstpaint.h"
#include "zcstartupreport.h"

namespace {

const char* const kMilestone = "first paint of the main window";

// Standard output, where the milestones go, kept while the capture lives.
class ZCStdoutCapture
{
public:
    ZCStdoutCapture() : m_pOld(std::cout.rdbuf(m_Text.rdbuf())) {}
    ~ZCStdoutCapture() { std::cout.rdbuf(m_pOld); }
    int Count(const std::string& what) const
    {
        const std::string text = m_Text.str();
        int count = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++count;
        return count;
    }

private:
    std::ostringstream m_Text;
    std::streambuf* m_pOld;
};

// Runs the event loop until done() holds, five seconds at most.
template <typename T>
bool RunUntil(T done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace

TEST(StartupReport, TheFirstPaintIsReportedAsThePaintingEventReturnsAndOnce)
{
    ZCStdoutCapture out;
    QWidget other;
    other.resize(120, 80);
    QWidget window;
    window.resize(200, 100);
    ReportFirstPaintOf(&window);

    // Another window's paint, and the window's own while minimised, are not its first paint.
    other.show();
    window.showMinimized();
    ASSERT_TRUE(RunUntil([&] { return other.isVisible() && window.isVisible(); }));
    other.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(out.Count(kMilestone), 0);

    // Shown normally from within an event: the milestone is out before that event's handler goes on.
    bool handled = false;
    int countInHandler = -1;
    QTimer::singleShot(0, [&] {
        window.showNormal();
        window.repaint();
        countInHandler = out.Count(kMilestone);
        handled = true;
    });
    ASSERT_TRUE(RunUntil([&] { return handled; }));
    EXPECT_EQ(countInHandler, 1);

    window.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(out.Count(kMilestone), 1);
}
