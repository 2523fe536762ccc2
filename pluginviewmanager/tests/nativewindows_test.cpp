// The native layer's windows and messages on their own: class rules, creation messages, subclass
// order, z-order, frames and DPI, sends across threads with and without a time-out, timers on the
// virtual clock, keyboard hooks, and the modal dialog runner without a driver's help.
#include "nativecontrols.h"
#include "nativemessage.h"
#include "nativeole.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace tqNative;

namespace {

// One log shared by the window procedure and the subclass procedures, so the order of its entries
// is the order in which they ran. It is static because those are plain functions that get no
// pointer to the fixture. SetUp empties it for each test.
std::vector<std::uint32_t>& Seen()
{
    static std::vector<std::uint32_t> seen;
    return seen;
}

// Logs the message before handling it. For kMsgUser + 1 it answers with twice wp, so 21 gives 42
// and a sender can tell that its argument arrived and the reply came back.
std::intptr_t Recording(Handle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp)
{
    Seen().push_back(m);
    if (m == kMsgUser + 1)
        return static_cast<std::intptr_t>(wp) * 2;
    return DefWindowProc(w, m, wp, lp);
}

// Accepts kMsgNcCreate with 1 and then refuses kMsgCreate with -1, so creation passes its first
// stage and fails at the second.
std::intptr_t Refusing(Handle, std::uint32_t m, std::uintptr_t, std::intptr_t)
{
    return m == kMsgCreate ? -1 : (m == kMsgNcCreate ? 1 : 0);
}

class NativeWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Seen().clear();
        Clock::UseVirtual(true);
        // The class outlives a test, so it is registered again just when a test has removed it.
        // Its 16 extra bytes are what the window-extra checks rely on.
        if (!IsWindowClassRegistered("NativeTestWindow"))
            RegisterWindowClass(WindowClass{"NativeTestWindow", 0, &Recording, 16, 0, false});
        // A baseline instead of an expected zero, so windows that exist before the test do not
        // count against it.
        m_Windows = LiveCount(Kind::Window);
    }
    void TearDown() override
    {
        // Messages still queued are handled while the clock is virtual, and before the windows are
        // counted. A test that leaves a window of its own behind fails here.
        PumpMessages();
        Clock::UseVirtual(false);
        EXPECT_EQ(LiveCount(Kind::Window), m_Windows);
    }
    // The control id is 1 for every window made here, which is how GetDlgItem(top, 1) finds the
    // child later. The outer size is fixed at 100 by 80, and the frame figures are worked out from
    // it.
    Handle Make(std::uint32_t style = kStyleVisible, Handle parent = kNoHandle, int x = 0, int y = 0)
    {
        return CreateWindowEx(0, "NativeTestWindow", "t", style, x, y, 100, 80, parent, 1, nullptr);
    }
    std::size_t m_Windows = 0;
};

// Logs 1 for kMsgUser + 2 and passes every message on. Without DefSubclassProc the older
// subclasses and the window procedure would not get it.
std::intptr_t First(Handle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp, std::uintptr_t, std::uintptr_t)
{
    if (m == kMsgUser + 2)
        Seen().push_back(1);
    return DefSubclassProc(w, m, wp, lp);
}
std::intptr_t Second(Handle w, std::uint32_t m, std::uintptr_t wp, std::intptr_t lp, std::uintptr_t, std::uintptr_t)
{
    if (m == kMsgUser + 2)
        Seen().push_back(2);
    return DefSubclassProc(w, m, wp, lp);
}

std::intptr_t SwallowA(int, std::uintptr_t vk, std::intptr_t)
{
    return vk == 'A' ? 1 : 0;
}

}  // namespace

TEST_F(NativeWindows, ClassesRefuseDuplicatesAndUnregisteringWhileInUse)
{
    // The name alone makes it a duplicate: asking for 0 extra bytes instead of 16 does not help.
    EXPECT_FALSE(RegisterWindowClass(WindowClass{"NativeTestWindow", 0, &Recording, 0, 0, false}));
    EXPECT_EQ(LastError(), kErrClassExists);
    const Handle w = Make();
    EXPECT_FALSE(UnregisterWindowClass("NativeTestWindow"));
    EXPECT_EQ(LastError(), kErrClassHasWindows);
    DestroyWindow(w);
    // Works once the last window is gone. From here on the class is missing, so the creation below
    // fails, and the next SetUp registers it again.
    EXPECT_TRUE(UnregisterWindowClass("NativeTestWindow"));
    EXPECT_FALSE(UnregisterWindowClass("NativeTestWindow"));
    EXPECT_EQ(CreateWindowEx(0, "NativeTestWindow", "", 0, 0, 0, 1, 1, kNoHandle, 0, nullptr), kNoHandle);
}

TEST_F(NativeWindows, CreationAndDestructionMessagesInOrder)
{
    const Handle parent = Make();
    const Handle child = Make(kStyleChild | kStyleVisible, parent, 5, 6);
    // The parent's three messages come before the child's three. kMsgShowWindow is there because
    // both windows are created visible.
    EXPECT_EQ(Seen(), (std::vector<std::uint32_t>{kMsgNcCreate, kMsgCreate, kMsgShowWindow, kMsgNcCreate, kMsgCreate,
                                                  kMsgShowWindow}));
    Seen().clear();
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(child)) << "children go with their parent";
    // One window gets both of its messages before the other gets its first. The log holds no
    // handles, so it does not tell which of the two goes first.
    EXPECT_EQ(Seen(), (std::vector<std::uint32_t>{kMsgDestroy, kMsgNcDestroy, kMsgDestroy, kMsgNcDestroy}));

    if (!IsWindowClassRegistered("RefusingWindow"))
        RegisterWindowClass(WindowClass{"RefusingWindow", 0, &Refusing, 0, 0, false});
    EXPECT_EQ(CreateWindowEx(0, "RefusingWindow", "", 0, 0, 0, 1, 1, kNoHandle, 0, nullptr), kNoHandle);
}

TEST_F(NativeWindows, FramesDpiAndCoordinates)
{
    const Handle top = Make(kStyleCaption | kStyleVisible, kNoHandle, 100, 200);
    Rect client;
    ASSERT_TRUE(WindowGetRect(top, client));
    // The frame takes 8 pixels at the left and 31 at the top: 100 + 8 = 108 and 200 + 31 = 231.
    // With 8 more at the right, 100 - 16 = 84 remain as client width.
    EXPECT_EQ(client.left, 108);
    EXPECT_EQ(client.top, 231);
    EXPECT_EQ(client.right - client.left, 84);
    // The client size of the 100 by 80 window above, so growing it must lead back there: 84 + 16 =
    // 100 and 41 + 31 + 8 = 80.
    Rect grown{0, 0, 84, 41};
    AdjustWindowRectForDpi(grown, kStyleCaption, false, 0, 96);
    EXPECT_EQ(grown.right - grown.left, 100);
    EXPECT_EQ(grown.bottom - grown.top, 80);
    Rect big{0, 0, 84, 41};
    // 192 is twice 96, so each side border grows from 8 to 16 pixels and the two add 32.
    AdjustWindowRectForDpi(big, kStyleCaption, false, 0, 192);
    EXPECT_EQ(big.right - big.left, 84 + 32);

    const Handle child = Make(kStyleChild | kStyleVisible, top, 10, 10);
    Point p{1, 1};
    WindowClientToScreen(child, p);
    // The child has no frame of its own, so its client area starts at its position in the
    // parent's: 108 + 10 + 1 = 119.
    EXPECT_EQ(p.x, 108 + 10 + 1);
    EXPECT_EQ(WindowFromPoint(p), child);
    EXPECT_EQ(GetRootWindow(child), top);
    EXPECT_EQ(GetDlgItem(top, 1), child);
    DestroyWindow(top);
}

TEST_F(NativeWindows, SubclassesSeeMessagesNewestFirstAndPropertiesStay)
{
    const Handle w = Make();
    SetWindowSubclass(w, &First, 1, 0);
    SetWindowSubclass(w, &Second, 1, 0);
    Seen().clear();
    // Neither subclass reacts to kMsgUser + 1, so it runs through both to Recording, which doubles
    // 21.
    EXPECT_EQ(SendMessage(w, kMsgUser + 1, 21, 0), 42) << "the chain ends at the window procedure";
    SendMessage(w, kMsgUser + 2, 0, 0);
    // The log begins with the kMsgUser + 1 of the first send, so just the last three entries are
    // compared.
    EXPECT_EQ(std::vector<std::uint32_t>(Seen().end() - 3, Seen().end()),
              (std::vector<std::uint32_t>{2, 1, kMsgUser + 2}));
    EXPECT_TRUE(RemoveWindowSubclass(w, &Second, 1));
    EXPECT_FALSE(RemoveWindowSubclass(w, &Second, 1));
    SetProp(w, "name", 7);
    EXPECT_EQ(GetProp(w, "name"), 7u);
    EXPECT_EQ(RemoveProp(w, "name"), 7u);
    EXPECT_EQ(GetProp(w, "name"), 0u);
    EXPECT_TRUE(SetWindowExtra(w, 1, 99));
    // A slot takes 8 bytes, so indexes 0 and 1 exist and 2 is refused.
    EXPECT_FALSE(SetWindowExtra(w, 2, 1)) << "16 bytes are two slots";
    EXPECT_EQ(GetWindowExtra(w, 1), 99);
    DestroyWindow(w);
}

TEST_F(NativeWindows, ZOrderKeepsTopmostWindowsInFront)
{
    const Handle a = Make();
    const Handle b = Make();
    // The two flags keep the zero position and size from being applied; just the z-order changes.
    SetWindowPos(a, ZOrder::Topmost, 0, 0, 0, 0, kPosNoMove | kPosNoSize);
    const Handle c = Make();
    auto order = TopLevelWindows();
    EXPECT_EQ(order.front(), a) << "a new window goes below the topmost band";
    EXPECT_EQ(order[1], c);
    // Sending a topmost window to the bottom also takes it out of the topmost band.
    SetWindowPos(a, ZOrder::Bottom, 0, 0, 0, 0, kPosNoMove | kPosNoSize);
    EXPECT_FALSE(IsTopmost(a));
    EXPECT_EQ(TopLevelWindows().back(), a);
    DestroyWindow(a);
    DestroyWindow(b);
    DestroyWindow(c);
}

TEST_F(NativeWindows, SendsAcrossThreadsAreAnsweredOnTheWindowsThread)
{
    const Handle w = Make();
    // Atomic because the pumping loop reads it while the other thread may be writing. The plain
    // answer is read after the join.
    std::atomic<bool> done{false};
    std::intptr_t answer = 0;
    std::thread other([&] {
        answer = SendMessage(w, kMsgUser + 1, 5, 0);
        done = true;
    });
    // The window's thread answers when it takes its messages.
    for (int i = 0; i < 100000 && !done; ++i)
        PumpMessages();
    other.join();
    EXPECT_EQ(answer, 10);

    std::intptr_t result = 0;
    bool sent = true;
    // This thread owns the window and sits in join, so nothing can answer before the time-out of
    // 20 runs out.
    std::thread timed([&] { sent = SendMessageTimeout(w, kMsgUser + 1, 1, 0, 20, &result); });
    timed.join();  // nobody pumps: it gives up
    EXPECT_FALSE(sent);
    PumpMessages();  // the late message is still handled, its answer dropped
    DestroyWindow(w);
}

TEST_F(NativeWindows, TimersFireOnTheVirtualClockAndDieWithTheirWindow)
{
    const Handle w = Make();
    ASSERT_NE(SetTimer(w, 5, 100, nullptr), 0u);
    Seen().clear();
    // One short of the interval of 100; the single step that follows makes the timer due. The
    // message is looked for after a pump each time.
    Clock::Advance(99);
    PumpMessages();
    EXPECT_EQ(std::count(Seen().begin(), Seen().end(), kMsgTimer), 0);
    Clock::Advance(1);
    PumpMessages();
    EXPECT_EQ(std::count(Seen().begin(), Seen().end(), kMsgTimer), 1);
    const std::size_t timers = TimerCount();
    DestroyWindow(w);
    EXPECT_EQ(TimerCount(), timers - 1);
}

TEST_F(NativeWindows, KeyboardHooksSwallowKeysAndTranslateMakesCharacters)
{
    const Handle w = Make();
    SetFocus(w);
    const Handle hook = SetKeyboardHook(&SwallowA);
    Seen().clear();
    InjectKey('A', true);
    InjectKey('B', true);
    PumpMessages();
    EXPECT_EQ(std::count(Seen().begin(), Seen().end(), kMsgKeyDown), 1) << "A was swallowed";
    EXPECT_EQ(std::count(Seen().begin(), Seen().end(), kMsgChar), 1);
    EXPECT_TRUE(UnhookKeyboardHook(hook));
    // Released after unhooking, because SwallowA looks at nothing but the key code and would take
    // A's release too.
    InjectKey('A', false);
    InjectKey('B', false);
    SetFocus(kNoHandle);
    EXPECT_EQ(RegisterWindowMessage("x.y"), RegisterWindowMessage("x.y"));
    EXPECT_GE(RegisterWindowMessage("x.z"), static_cast<std::uint32_t>(kMsgRegisteredFirst));
    DestroyWindow(w);
}

TEST_F(NativeWindows, ADialogWhoseMessagesRunDryEndsInsteadOfHanging)
{
    DialogTemplate t;
    t.cx = 50;
    t.cy = 20;
    t.items.push_back(DialogItemTemplate{kClassButton, "Ok", 1, kButtonDefPush, 0, 0, 20, 10});
    // This driver does nothing to the dialog, so no message is left to wait for and the runner
    // returns -1.
    SetDialogDriver([](Handle) { return false; });
    EXPECT_EQ(DialogBoxIndirect(t, kNoHandle, nullptr, 0), -1);
    // The click must succeed before EndDialog is reached, so the result 7 proves both steps.
    SetDialogDriver([](Handle d) { return ClickButton(d, 1) && EndDialog(d, 7); });
    EXPECT_EQ(DialogBoxIndirect(t, kNoHandle, nullptr, 0), 7);
    // The driver stays set between dialogs, so it is taken away before other tests run.
    SetDialogDriver(nullptr);
}

TEST_F(NativeWindows, GlobalMemoryIsTrackedAndFreedOnce)
{
    const std::size_t live = LiveGlobalCount();
    const Handle block = GlobalAlloc(kGMemMoveable | kGMemZeroInit, 8);
    EXPECT_EQ(GlobalSize(block), 8u);
    auto* bytes = static_cast<std::uint8_t*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[7], 0);
    GlobalUnlock(block);
    EXPECT_EQ(LiveGlobalCount(), live + 1);
    // Success is reported as kNoHandle and failure as the handle itself, the reverse of what a
    // reader may expect.
    EXPECT_EQ(GlobalFree(block), kNoHandle);
    EXPECT_EQ(GlobalFree(block), block) << "a second free fails";
    EXPECT_EQ(LiveGlobalCount(), live);
}
