// System windows: creation over an owner, topmost band following the application and the owner,
// close requests, moves, DPI changes, posts from other threads, and a view hosted inside.
#include "viewtestfixture.h"
#include "zcsystemwindow.h"

#include <thread>

using namespace pvmtest;
using namespace tqNative;

namespace {

// One invocation of the window callback. The pointers are kept as they came, and which of them
// means something depends on the code.
struct Call
{
    int code;
    void* a1;
    void* a2;
    void* a3;
    // Copied out of a3 while the callback runs, so the later checks don't depend on what a3 points
    // to by then.
    double value = 0;
    short x = 0, y = 0;
};

// The callback and the tests share this one list for the whole process, so SetUp has to empty it
// for each test.
std::vector<Call>& Calls()
{
    static std::vector<Call> calls;
    return calls;
}

// a3 changes its meaning with the code: a double for a parameter value, a point of shorts for a
// move. It is dereferenced for these two codes only, because for others it may be a plain number,
// as the DPI scale is.
void Callback(int code, void* a1, void* a2, void* a3, void*)
{
    Call call{code, a1, a2, a3};
    if (code == PVM::eSysWinParamValue)
        call.value = *static_cast<double*>(a3);
    if (code == PVM::eSysWinMoved)
    {
        call.x = static_cast<ZCPoint2D<short>*>(a3)->x;
        call.y = static_cast<ZCPoint2D<short>*>(a3)->y;
    }
    Calls().push_back(call);
}

class SystemWindow : public ViewFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because it creates m_Host, the owner of the window made
        // below.
        ViewFixture::SetUp();
        // Emptied before the window is created, not after. A call made during creation would stay
        // in the list and upset tests that expect an exact number of calls.
        Calls().clear();
        PVM::ZCSystemWindowCreateOptions options;
        options.m_pOwnerWindow = HandleToPointer<void>(m_Host);
        options.m_X = 200;
        options.m_Y = 150;
        options.m_Width = 400;
        options.m_Height = 300;
        options.m_Title = "Plug-in";
        options.m_Visible = true;
        options.m_pCallbackContext = &m_Context;
        options.m_pCallback = &Callback;
        ASSERT_EQ(PVM::CreateSystemWindow(options, m_Window), 0);
        ASSERT_NE(m_Window, nullptr);
    }
    // The system window goes before the base fixture destroys its owner and compares the number of
    // live windows. A test that disposed the window itself leaves m_Window null.
    void TearDown() override
    {
        if (m_Window)
        {
            EXPECT_EQ(PVM::DisposeSystemWindow(m_Window), 0);
        }
        ViewFixture::TearDown();
    }
    Handle Window() const { return PointerToHandle(m_Window); }

    int m_Context = 0;
    PVM::ZCPluginNativeView* m_Window = nullptr;
};

}  // namespace

TEST_F(SystemWindow, IsACaptionedTopmostWindowOwnedByItsOwner)
{
    EXPECT_EQ(GetOwnerWindow(Window()), m_Host);
    EXPECT_TRUE(IsTopmost(Window()));
    EXPECT_EQ(WindowClassName(Window()), PVM::GetNativeWindowClassName());
    Rect client;
    GetClientRect(Window(), client);
    // The 400 x 300 of the options is the size of the client area; caption and frame come on top
    // of it.
    EXPECT_EQ(client.right, 400);
    EXPECT_EQ(client.bottom, 300);
    // Exactly enough for "Plug-in": seven characters and the terminating zero.
    char title[8];
    ASSERT_EQ(PVM::GetSystemWindowTitle(m_Window, title, sizeof title), 0);
    EXPECT_STREQ(title, "Plug-in");
    ASSERT_EQ(PVM::UpdateSystemWindowTitle(m_Window, "Renamed"), 0);
    EXPECT_EQ(GetWindowText(Window()), "Renamed");
    EXPECT_TRUE(IsNonClientDpiScaled(Window()));
    EXPECT_EQ(PVM::GetThreadWhereSystemWindowWasCreated(m_Window), tqTarnoV12_3_0_112::tqThread::GetCurrentThreadRef());
}

TEST_F(SystemWindow, FollowsTheApplicationsActivation)
{
    // The window is in the topmost band only while its application is active, so it doesn't cover
    // other programs.
    InjectActivateApp(false);
    EXPECT_FALSE(IsTopmost(Window()));
    InjectActivateApp(true);
    EXPECT_TRUE(IsTopmost(Window()));
}

TEST_F(SystemWindow, FollowsItsOwnersEnabledAndVisibleState)
{
    EnableWindow(m_Host, false);  // a modal dialog over the owner
    EXPECT_FALSE(IsWindowEnabled(Window()));
    EXPECT_FALSE(IsTopmost(Window()));
    // The list ends with the lowest window. Losing the topmost band alone could leave the window
    // above the dialog, hence the check for the last place.
    EXPECT_EQ(TopLevelWindows().back(), Window()) << "sent to the bottom";
    EnableWindow(m_Host, true);
    EXPECT_TRUE(IsWindowEnabled(Window()));
    EXPECT_TRUE(IsTopmost(Window()));
    ShowWindow(m_Host, kShowHide);
    EXPECT_FALSE(IsWindowVisible(Window()));
    ShowWindow(m_Host, kShowNormal);
    EXPECT_TRUE(IsWindowVisible(Window()));
}

TEST_F(SystemWindow, ACloseRequestIsReportedAndLeavesTheWindowOpen)
{
    // Posting only queues the message; the callback hears of it when PumpMessages runs.
    PostMessage(Window(), kMsgClose, 0, 0);
    PumpMessages();
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].code, PVM::eSysWinCloseRequested);
    EXPECT_EQ(Calls()[0].a1, &m_Context);
    EXPECT_EQ(Calls()[0].a2, m_Window);
    // A close request doesn't destroy anything. The creator decides, and here TearDown disposes
    // the window.
    EXPECT_TRUE(IsWindow(Window()));
}

TEST_F(SystemWindow, MovesAndPositions)
{
    ASSERT_EQ(PVM::SetWindowPosition(m_Window, ZCPoint2D<short>(300, 250)), 0);
    ZCPoint2D<short> position;
    ASSERT_EQ(PVM::GetWindowPosition(m_Window, position), 0);
    EXPECT_EQ(position.x, 300);
    EXPECT_EQ(position.y, 250);
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back().code, PVM::eSysWinMoved);
    Rect client;
    // The move report carries the corner of the client area, while GetWindowPosition gives back
    // the 300, 250 that was set. The expected values are therefore read from the window.
    WindowGetRect(Window(), client);
    EXPECT_EQ(Calls().back().x, client.left) << "the new client position";
    EXPECT_EQ(Calls().back().y, client.top);

    ASSERT_EQ(PVM::ResizeSystemWindow(m_Window, 500, 350), 0);
    Rect after;
    GetClientRect(Window(), after);
    EXPECT_EQ(after.right, 500);
    EXPECT_EQ(after.bottom, 350);
    // Resizing must leave the position alone.
    ZCPoint2D<short> unmoved;
    PVM::GetWindowPosition(m_Window, unmoved);
    EXPECT_EQ(unmoved.x, 300);
}

TEST_F(SystemWindow, ADpiChangeResizesTheClientAreaAndIsReported)
{
    InjectDpiChange(Window(), 192);
    Rect client;
    GetClientRect(Window(), client);
    EXPECT_EQ(client.right, 800) << "client size x 192 / 96, framed for the new DPI";
    EXPECT_EQ(client.bottom, 600);
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back().code, PVM::eSysWinDPIChanged);
    // For this code a3 is not an address but the scale itself stored in the pointer: 192 / 96 = 2.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(Calls().back().a3), 2);
}

TEST_F(SystemWindow, PostsFromAnotherThreadReachTheCallbackOnTheWindowsThread)
{
    int data = 0;
    // The address of data only serves as an identity that must come back unchanged as a1; its
    // value is not looked at.
    std::thread other([&] {
        PVM::SendMessageToMainThreadNotifyParamValue(m_Window, &data, 3, 0.25);
        PVM::SendMessageToMainThreadTouch(m_Window, &data, 4);
        PVM::SendMessageToMainThreadRelease(m_Window, &data, 5);
        PVM::SendMessageToMainThreadAutomationInfoChange(m_Window, &data, true);
    });
    // After the join all four posts have been made, so an empty list proves that they wait in the
    // queue and did not run on the other thread.
    other.join();
    EXPECT_TRUE(Calls().empty()) << "nothing runs before the window's thread takes its messages";
    PumpMessages();
    ASSERT_EQ(Calls().size(), 4u);
    // The calls are checked by index, so they also have to arrive in the order they were posted.
    EXPECT_EQ(Calls()[0].code, PVM::eSysWinParamValue);
    EXPECT_EQ(Calls()[0].a1, &data);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(Calls()[0].a2), 3);
    EXPECT_DOUBLE_EQ(Calls()[0].value, 0.25);
    EXPECT_EQ(Calls()[1].code, PVM::eSysWinTouch);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(Calls()[1].a2), 4);
    EXPECT_EQ(Calls()[2].code, PVM::eSysWinRelease);
    EXPECT_EQ(Calls()[3].code, PVM::eSysWinAutomationInfo);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(Calls()[3].a2), 1);
}

TEST_F(SystemWindow, PointerMessagesFromOtherProcessesOrUnknownRecordsAreRefused)
{
    int data = 0;
    // The pointer in this message is refused because of where it comes from: an address from
    // another process means nothing in this one.
    PostMessageFromOtherProcess(Window(), PVM::eMsgSystemWindowTouch, 4, reinterpret_cast<std::intptr_t>(&data));
    // Here the sender is the same process, but the pointer leads to a plain int and not to a
    // record made by SendMessageToMainThreadNotifyParamValue. Reading it as one would run past
    // data.
    PostMessage(Window(), PVM::eMsgSystemWindowParamValue, 3, reinterpret_cast<std::intptr_t>(&data));
    PumpMessages();
    EXPECT_TRUE(Calls().empty());
}

TEST_F(SystemWindow, KeysPressedInItArriveAtItsOwner)
{
    // The host also logs the messages of its own creation and of earlier steps; after clearing, a
    // key message in the list can only stem from the post below.
    HostMessages().clear();
    PostMessage(Window(), kMsgKeyDown, 'A', 0);
    PumpMessages();
    EXPECT_NE(std::find(HostMessages().begin(), HostMessages().end(), kMsgKeyDown), HostMessages().end());
}

TEST_F(SystemWindow, HostsAViewThatIsShownResizedAndClosed)
{
    Recorder recorder;
    PVM::ZSPluginView* view =
        NewView(recorder, Window(), 0, 0, 400, 300, PVM::ZCPluginViewCreateOptions::eCreateHidden);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(PVM::ShowPluginView(view), 0);
    EXPECT_TRUE(IsWindowVisible(WindowOf(view)));
    ASSERT_EQ(PVM::ResizeSystemWindow(m_Window, 600, 400), 0);
    ASSERT_EQ(PVM::ResizeView(view, 600, 400, false), 0);
    ZURect<int> bounds;
    PVM::GetViewBounds(view, bounds);
    EXPECT_EQ(bounds.Width(), 600);
    EXPECT_EQ(bounds.Height(), 400);
    PostMessage(Window(), kMsgClose, 0, 0);
    PumpMessages();
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls().back().code, PVM::eSysWinCloseRequested) << "the creator hears the close";
    // The view goes before the window that contains it. The fixture's Dispose also clears its
    // entry in m_Views, so the base TearDown doesn't dispose this view a second time.
    Dispose(view);
    EXPECT_EQ(PVM::DisposeSystemWindow(m_Window), 0);
    EXPECT_FALSE(IsWindow(Window()));
    // The window had subclassed its owner under its own handle as the id. That hook must go with
    // the window, or the owner's messages would still be led to a window that no longer exists.
    EXPECT_FALSE(HasWindowSubclass(
        m_Host, reinterpret_cast<SubclassProcFn>(&PVM::ZCSystemWindow::SystemWindowSubClassProc), Window()));
    // Cleared last, because Window() in the checks above still needs the old value; null then
    // keeps TearDown from disposing again.
    m_Window = nullptr;
}
