// Window-based system utilities: hidden-window timers on the virtual clock, the main window of the
// process, screens, the clipboard and the beep.
#include "nativecontrols.h"
#include "nativemessage.h"
#include "nativesystem.h"
#include "zcosutilswindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace Utils = tqTarnoV12_3_0_112::Utils;
using namespace tqNative;

namespace {

// Static because the timer callback receives a value and nothing that leads back to the fixture.
std::vector<long long>& Fired()
{
    static std::vector<long long> fired;
    return fired;
}
void OnTimer(long long value)
{
    Fired().push_back(value);
}

class WindowUtils : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::UseVirtual(true);
        Fired().clear();
        m_Windows = LiveCount(Kind::Window);
    }
    void TearDown() override
    {
        PumpMessages();
        Clock::UseVirtual(false);
        // ScreensInPixels leaves its second monitor set, so the defaults have to be put back here
        // for the next test.
        ResetSystemDefaults();
        EXPECT_EQ(LiveCount(Kind::Window), m_Windows);
    }
    std::size_t m_Windows = 0;
};

}  // namespace

TEST_F(WindowUtils, TimersRepeatOnTheirOwnHiddenWindowsUntilStopped)
{
    long long first = 0, second = 0;
    // Intervals are in seconds while the clock advances in milliseconds: 0.1 is 100 and 0.25 is
    // 250. The 11 and 22 come back through OnTimer and tell the timers apart.
    ASSERT_EQ(Utils::StartTimer(0.1, &OnTimer, 11, first), 0);
    ASSERT_EQ(Utils::StartTimer(0.25, &OnTimer, 22, second), 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(LiveCount(Kind::Window), m_Windows + 2) << "one hidden window each";
    EXPECT_TRUE(IsWindowClassRegistered("TarnoWindowClassForSetTimer_0"));

    // Five steps of 50 make 250 ms. The first timer is due at 100 and 200, the second at 250,
    // hence two firings and one. Pumping after each step delivers a due timer before the clock
    // moves on.
    for (int i = 0; i < 5; ++i)
    {
        Clock::Advance(50);
        PumpMessages();
    }
    EXPECT_EQ(std::count(Fired().begin(), Fired().end(), 11), 2);
    EXPECT_EQ(std::count(Fired().begin(), Fired().end(), 22), 1);

    ASSERT_EQ(Utils::StopTimer(first), 0);
    // Stopping clears the caller's variable, and stopping a zero handle succeeds as well, so a
    // second stop does no harm.
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(IsWindowClassRegistered("TarnoWindowClassForSetTimer_0")) << "the second timer still uses the class";
    Fired().clear();
    // Brings the clock to 500, the second timer's next due time. Had the first survived, it would
    // have been due at 300 and put an 11 in the list.
    Clock::Advance(250);
    PumpMessages();
    EXPECT_EQ(Fired(), std::vector<long long>{22});

    ASSERT_EQ(Utils::StopTimer(second), 0);
    EXPECT_FALSE(IsWindowClassRegistered("TarnoWindowClassForSetTimer_0"));
    long long zero = 0;
    EXPECT_EQ(Utils::StopTimer(zero), 0);
}

TEST_F(WindowUtils, MainWindowIsTheFirstVisibleUnownedWindowOfTheProcess)
{
    if (!IsWindowClassRegistered("UtilsTestWindow"))
        RegisterWindowClass(WindowClass{"UtilsTestWindow", 0, &DefWindowProc, 0, 0, false});
    // Three candidates, of which one qualifies: hidden lacks the visible style, and owned has main
    // as its owner. Owned is created last and so stands in front of main, which means that taking
    // the frontmost visible window would give the wrong answer.
    const Handle hidden = CreateWindowEx(0, "UtilsTestWindow", "", 0, 0, 0, 10, 10, kNoHandle, 0, nullptr);
    const Handle main = CreateWindowEx(0, "UtilsTestWindow", "", kStyleVisible, 0, 0, 10, 10, kNoHandle, 0, nullptr);
    const Handle owned = CreateWindowEx(0, "UtilsTestWindow", "", kStyleVisible, 0, 0, 10, 10, main, 0, nullptr);
    EXPECT_EQ(Utils::FindMainWindow(static_cast<unsigned long>(getpid())), HandleToPointer<void>(main));
    EXPECT_EQ(Utils::FindMainWindow(static_cast<unsigned long>(getpid()) + 1), nullptr);
    DestroyWindow(owned);
    DestroyWindow(main);
    DestroyWindow(hidden);
}

TEST_F(WindowUtils, ScreensInPixels)
{
    Monitor second;
    second.bounds = Rect{1920, 0, 3200, 1024};
    second.workArea = second.bounds;
    // The existing first monitor is kept and the second joins it on the right, starting at 1920.
    SetMonitors({Monitors()[0], second});
    // Starts with one element, so two appended screens make three and the second monitor lands at
    // index 2.
    std::vector<ZURect<short>> screens(1);
    Utils::GetAllScreensRectsInPixels(screens);
    ASSERT_EQ(screens.size(), 3u) << "appended, not cleared";
    EXPECT_EQ(screens[2].left, 1920);
    EXPECT_EQ(screens[2].right, 3200);
    ZURect<short> primary;
    Utils::GetScreenRectInPixels(primary);
    // The primary screen alone: a rectangle around both monitors would reach to 3200.
    EXPECT_EQ(primary.right, 1920);
    EXPECT_EQ(primary.bottom, 1080);
}

TEST_F(WindowUtils, ClipboardAndBeep)
{
    ASSERT_EQ(Utils::CopyStringToClipboard("first"), 0);
    std::string text;
    ASSERT_TRUE(ClipboardGetText(text));
    EXPECT_EQ(text, "first");
    EXPECT_EQ(Utils::CopyStringToClipboard(""), 0);
    EXPECT_EQ(Utils::CopyStringToClipboard(nullptr), 0);
    SetClipboardAvailable(false);
    // A held clipboard also returns 0, so the caller cannot tell from the result that nothing was
    // copied. Reading the text back is what shows it.
    EXPECT_EQ(Utils::CopyStringToClipboard("second"), 0);
    SetClipboardAvailable(true);
    ClipboardGetText(text);
    EXPECT_EQ(text, "first") << "empty texts and a held clipboard change nothing";

    const std::size_t beeps = BeepCount();
    Utils::DefaultSystemBeep();
    EXPECT_EQ(BeepCount(), beeps + 1);
}
