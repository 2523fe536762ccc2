// Plug-in views: registration, creation options, services, thread checks, touch with long press on
// the virtual clock, DPI, callbacks by message, and a view hosted in a child window.
#include "viewtestfixture.h"
#include "zcsystemwindow.h"

#include <thread>

using namespace pvmtest;
using namespace tqNative;

namespace {

// Builds the input as the native layer delivers it: in screen coordinates and hundredths of a
// pixel. A client point that lies at (15, 26) on the screen becomes 1500 and 2600. The tests
// expect the view to turn this back into client pixels.
TouchInput Touch(Handle window, std::uint32_t id, std::uint32_t flags, int clientX, int clientY)
{
    Point screen{clientX, clientY};
    WindowClientToScreen(window, screen);
    TouchInput input;
    input.id = id;
    input.flags = flags;
    input.x = screen.x * 100;
    input.y = screen.y * 100;
    input.source = 0x77;
    return input;
}

int g_CalledWith = 0;
// Reads the int through the pointer when the message is handled, not when it is posted, so the
// variable must live until the pump.
void CalledByMessage(void* argument)
{
    g_CalledWith = *static_cast<int*>(argument);
}

}  // namespace

using PluginView = ViewFixture;

TEST_F(PluginView, InitRegistersTheClassesOnceForAModule)
{
    const std::string viewClass = PVM::GetViewWindowClassName();
    EXPECT_NE(viewClass.find(" Tarno OpenGL Window Class"), std::string::npos);
    // A find result of 0 means that the class name begins with the module's name.
    EXPECT_EQ(viewClass.find("pluginviewmanager_tests"), 0u) << "named after the module's leaf";
    EXPECT_TRUE(IsWindowClassRegistered(PVM::GetNativeWindowClassName()));
    EXPECT_EQ(PVM::Init(nullptr, 0), 0) << "the same module again";
    EXPECT_NE(PVM::GetEndEditSessionMessage(), 0u);
    // Registering a name again yields the same number, so anyone who knows the string can find the
    // message.
    EXPECT_EQ(PVM::GetEndEditSessionMessage(), RegisterWindowMessage("com.tarno.endeditsession"));
}

TEST_F(PluginView, CreatedHiddenStaysHiddenUntilShown)
{
    Recorder recorder;
    PVM::ZSPluginView* view = NewView(recorder, m_Host, 0, 0, 50, 50, PVM::ZCPluginViewCreateOptions::eCreateHidden);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(IsWindowVisible(WindowOf(view)));
    EXPECT_EQ(PVM::ShowPluginView(view), 0);
    EXPECT_TRUE(IsWindowVisible(WindowOf(view)));
    EXPECT_EQ(PVM::HidePluginView(view), 0);
    EXPECT_FALSE(IsWindowVisible(WindowOf(view)));
}

TEST_F(PluginView, CentringUsesTheParentAndNeedsOne)
{
    Recorder recorder;
    // The position 0, 0 gives way to the centring flags in both directions.
    PVM::ZSPluginView* view = NewView(recorder, m_Host, 0, 0, 200, 100,
                                      PVM::ZCPluginViewCreateOptions::eCenterHorizontally |
                                          PVM::ZCPluginViewCreateOptions::eCenterVertically);
    ASSERT_NE(view, nullptr);
    Rect host;
    GetWindowRect(m_Host, host);
    WindowPlacement placement;
    GetWindowPlacement(WindowOf(view), placement);
    // The placement is relative to the parent, so just the host's size enters and not its place on
    // the screen. A host 800 wide would give (800 - 200) / 2 = 300.
    EXPECT_EQ(placement.normal.left, ((host.right - host.left) - 200) / 2);
    EXPECT_EQ(placement.normal.top, ((host.bottom - host.top) - 100) / 2);

    PVM::ZSPluginView* topLevel = NewView(recorder, kNoHandle, 0, 0, 20, 20);
    ASSERT_NE(topLevel, nullptr);
    // Without a parent, centring is refused with an error code of its own; there is no fallback to
    // the screen.
    EXPECT_EQ(PVM::RepositionView(topLevel, ZCPoint2D<short>(0, 0), true, false, true), PVM::ePVMNoParentToCentre);
}

TEST_F(PluginView, ServicesOnAView)
{
    Recorder recorder;
    PVM::ZSPluginView* view = NewView(recorder, m_Host, 10, 20, 200, 100);
    ASSERT_NE(view, nullptr);
    ZURect<int> bounds;
    ASSERT_EQ(PVM::GetViewBounds(view, bounds), 0);
    // 200 and not 210: the bounds do not include the view's offset of 10 in the host.
    EXPECT_EQ(bounds.right, 200);
    EXPECT_EQ(bounds.bottom, 100);
    ZURect<int> none;
    // Non-zero to begin with, so the check shows that a null view clears the rectangle. That call
    // still returns 0, whereas ResizeView reports a null view as an error.
    none.Set(1, 1, 1, 1);
    EXPECT_EQ(PVM::GetViewBounds(nullptr, none), 0);
    EXPECT_EQ(none.right, 0);

    ASSERT_EQ(PVM::ResizeView(view, 320, 240, false), 0);
    ASSERT_EQ(PVM::GetViewBounds(view, bounds), 0);
    EXPECT_EQ(bounds.right, 320);
    EXPECT_EQ(bounds.bottom, 240);
    EXPECT_EQ(PVM::ResizeView(nullptr, 1, 1, false), PVM::ePVMNoViewOrWindow);

    void* native = nullptr;
    void* parent = nullptr;
    EXPECT_EQ(PVM::GetNativeView(view, native), 0);
    // The native view is the library's own object, not the window handle. For the parent, the
    // host's handle itself comes back as a pointer.
    EXPECT_EQ(native, view->m_pNativeWindow);
    EXPECT_EQ(PVM::GetNativeParentView(view, parent), 0);
    EXPECT_EQ(parent, HandleToPointer<void>(m_Host));
    EXPECT_EQ(PVM::GetNativeView(nullptr, native), PVM::ePVMNoView);

    ZCPoint2D<short> global, local;
    // The round trip shows that the two conversions undo each other. It would also pass if both
    // were off by the same amount, so global.x is checked against the host's client origin as
    // well.
    ASSERT_EQ(PVM::PVMLocalToGlobal(view, ZCPoint2D<short>(1, 2), global), 0);
    ASSERT_EQ(PVM::PVMGlobalToLocal(view, global, local), 0);
    EXPECT_EQ(local.x, 1);
    EXPECT_EQ(local.y, 2);
    Rect host;
    WindowGetRect(m_Host, host);
    EXPECT_EQ(global.x, host.left + 10 + 1);

    EXPECT_EQ(PVM::PVMSetCapture(nullptr), PVM::ePVMNoViewForCapture);
    EXPECT_EQ(PVM::PVMSetCapture(view), 0);
    EXPECT_EQ(GetCapture(), WindowOf(view));
    EXPECT_EQ(PVM::PVMReleaseCapture(), 0);

    EXPECT_EQ(PVM::EnableWindowEvents(false, view), 0);
    EXPECT_FALSE(IsWindowEnabled(WindowOf(view)));
    EXPECT_EQ(PVM::EnableWindowEvents(true, view), 0);

    // Set to true so that an untouched result can be recognised: the call that is not provided
    // leaves it, and the full-screen query then sets it to false.
    bool flag = true;
    EXPECT_EQ(PVM::IsViewHiddenOrHasHiddenAncestor(view, flag), PVM::ePVMNotProvided);
    EXPECT_TRUE(flag);
    EXPECT_EQ(PVM::IsViewInFullScreenWindow(view, flag), 0);
    EXPECT_FALSE(flag);
    EXPECT_FLOAT_EQ(PVM::GetDPIScaleFactor(view), 1.0f);
    EXPECT_EQ(PVM::GetRuntimeEnviron(), 5);
    EXPECT_EQ(PVM::GetThreadWhereViewWasCreated(view), tqTarnoV12_3_0_112::tqThread::GetCurrentThreadRef());

    ZURect<int> area;
    area.Set(0, 0, 10, 10);
    EXPECT_EQ(PVM::InvalidateRect(view, area), 0);
    EXPECT_EQ(PVM::RenderNow(view), 0);
    // Invalidating and rendering together give a single draw. No messages are pumped in this test,
    // so it comes from RenderNow directly.
    EXPECT_EQ(recorder.Count(PVM::eEventDraw), 1);
}

TEST_F(PluginView, ModifierKeysCanBeReadAndFlipped)
{
    bool pressed = false;
    EXPECT_FALSE(PVM::GetModifierKeyState(PVM::eModifierShift));
    // The flip reports the new state through pressed, which has to agree with what
    // GetModifierKeyState then reads.
    ASSERT_EQ(PVM::FlipModifierKey(PVM::eModifierShift, pressed), 0);
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(PVM::GetModifierKeyState(PVM::eModifierShift));
    // The second flip also leaves Shift up again for later tests.
    ASSERT_EQ(PVM::FlipModifierKey(PVM::eModifierShift, pressed), 0);
    EXPECT_FALSE(pressed);
    EXPECT_EQ(PVM::FlipModifierKey(PVM::eModifierNone, pressed), -1);
}

TEST_F(PluginView, OtherThreadsAreRefused)
{
    Recorder recorder;
    PVM::ZSPluginView* view = NewView(recorder, m_Host);
    ASSERT_NE(view, nullptr);
    // Each start value differs from the expected result, so a pass proves that the thread really
    // stored one.
    int show = 0, hide = 1, render = 0;
    std::thread other([&] {
        show = PVM::ShowPluginView(view);
        hide = PVM::HidePluginView(view);
        render = PVM::RenderNow(view);
    });
    other.join();
    EXPECT_EQ(show, PVM::ePVMWrongThread);
    // Since the result is 0 even though nothing was hidden, the visibility check that follows is
    // what shows the refusal.
    EXPECT_EQ(hide, 0) << "hiding swallows the refusal";
    EXPECT_TRUE(IsWindowVisible(WindowOf(view)));
    EXPECT_EQ(render, PVM::ePVMWrongThread);
}

TEST_F(PluginView, ATouchHeldStillForHalfASecondIsALongPress)
{
    Recorder recorder;
    PVM::ZSPluginView* view = NewView(recorder, m_Host);
    ASSERT_NE(view, nullptr);
    const Handle window = WindowOf(view);
    EXPECT_TRUE(IsTouchWindow(window)) << "registered for touch at creation";

    ASSERT_TRUE(InjectTouch(window, {Touch(window, 7, kTouchDown | kTouchPrimary, 5, 6)}));
    // Touches reach the view through a message posted to its window, so nothing is recorded before
    // the pump.
    PumpMessages();
    ASSERT_EQ(recorder.Count(PVM::eEventTouch), 1);
    const Recorded* down = recorder.Last(PVM::eEventTouch);
    ASSERT_EQ(down->touches.size(), 1u);
    EXPECT_EQ(down->touches[0].m_ID, 7);
    // The native flags arrive translated into the library's own, with both bits kept.
    EXPECT_EQ(down->touches[0].m_Flags, PVM::ZCTouchEvent::eDown | PVM::ZCTouchEvent::ePrimary);
    // Back from hundredths of a screen pixel to the client point that was injected.
    EXPECT_EQ(down->touches[0].m_X, 5);
    EXPECT_EQ(down->touches[0].m_Y, 6);
    EXPECT_EQ(down->touches[0].m_SourceDevice, 0x77u);

    // Within 3 pixels: still a candidate.
    ASSERT_TRUE(InjectTouch(window, {Touch(window, 7, kTouchMove, 7, 8)}));
    PumpMessages();
    // The clock has not moved since the touch went down, so this is one millisecond short of the
    // half second. The count of 2 is the down and the move.
    Clock::Advance(499);
    PumpMessages();
    EXPECT_EQ(recorder.Count(PVM::eEventTouch), 2) << "no long press before 0.5 s";
    Clock::Advance(1);
    PumpMessages();
    ASSERT_EQ(recorder.Count(PVM::eEventTouch), 3);
    const Recorded* longPress = recorder.Last(PVM::eEventTouch);
    ASSERT_EQ(longPress->touches.size(), 1u);
    // The long press is an event of its own with this single flag. It keeps the id of the touch it
    // belongs to, so a receiver can match them.
    EXPECT_EQ(longPress->touches[0].m_Flags, PVM::ZCTouchEvent::eLongPress);
    EXPECT_EQ(longPress->touches[0].m_ID, 7);

    Clock::Advance(2000);
    PumpMessages();
    EXPECT_EQ(recorder.Count(PVM::eEventTouch), 3) << "one long press per touch";
}

TEST_F(PluginView, ATouchThatMovesOrLiftsGivesNoLongPress)
{
    Recorder recorder;
    PVM::ZSPluginView* view = NewView(recorder, m_Host);
    const Handle window = WindowOf(view);
    InjectTouch(window, {Touch(window, 1, kTouchDown, 5, 5)});
    PumpMessages();
    InjectTouch(window, {Touch(window, 1, kTouchMove, 9, 5)});  // 4 pixels away
    PumpMessages();
    // Well past the 500 ms at which a still touch would have become a long press.
    Clock::Advance(600);
    PumpMessages();
    for (const auto& e : recorder.events)
        for (const auto& t : e.touches)
            EXPECT_EQ(t.m_Flags & PVM::ZCTouchEvent::eLongPress, 0);

    // Down and up are injected with no pump between them, so the lift is already waiting when the
    // view gets to handle the touch.
    InjectTouch(window, {Touch(window, 2, kTouchDown, 5, 5)});
    InjectTouch(window, {Touch(window, 2, kTouchUp, 5, 5)});
    PumpMessages();
    Clock::Advance(600);
    PumpMessages();
    for (const auto& e : recorder.events)
        for (const auto& t : e.touches)
            EXPECT_EQ(t.m_Flags & PVM::ZCTouchEvent::eLongPress, 0);
    // Down and move of the first touch, down and up of the second. A long press would make it
    // five.
    EXPECT_EQ(recorder.Count(PVM::eEventTouch), 4);
}

TEST_F(PluginView, MouseMessagesMadeFromTouchDoNotReachTheView)
{
    Recorder recorder;
    PVM::ZSPluginView* view = NewView(recorder, m_Host);
    // The last argument is the extra information that marks the move as made from touch. The same
    // move without it is delivered below, so the mark alone decides.
    InjectMouse(WindowOf(view), kMsgMouseMove, Point{1, 1}, 0, 0xFF515780u);
    PumpMessages();
    EXPECT_EQ(recorder.Count(PVM::eEventMouseMoved), 0);
    InjectMouse(WindowOf(view), kMsgMouseMove, Point{1, 1});
    PumpMessages();
    EXPECT_EQ(recorder.Count(PVM::eEventMouseMoved), 1);
}

TEST_F(PluginView, ADpiChangeReachesTheViewAsAWholeScale)
{
    Recorder recorder;
    PVM::ZSPluginView* view = NewView(recorder, m_Host);
    // No pump follows, so the change must reach the view within this call. The scale is the DPI
    // divided by 96: 192 / 96 = 2.
    InjectDpiChange(WindowOf(view), 192);
    const Recorded* dpi = recorder.Last(PVM::eEventDPIChanged);
    ASSERT_NE(dpi, nullptr);
    EXPECT_DOUBLE_EQ(dpi->dpiScale, 2.0);
    EXPECT_FLOAT_EQ(PVM::GetDPIScaleFactor(view), 2.0f);
}

TEST_F(PluginView, OnlyFunctionsTheLibraryWasGivenAreCalledByMessage)
{
    Recorder recorder;
    PVM::ZSPluginView* view = NewView(recorder, m_Host);
    auto* native = reinterpret_cast<PVM::ZCPluginNativeView*>(view->m_pNativeWindow);
    int value = 41;
    g_CalledWith = 0;
    // The library posts the message itself here and so knows the function. The callback runs in
    // the pump that follows, on this thread, and reads value at that point.
    ASSERT_EQ(PVM::SendMessageToMainThreadCallMyCallback(native, reinterpret_cast<void*>(&CalledByMessage), &value), 0);
    PumpMessages();
    EXPECT_EQ(g_CalledWith, 41);

    // The same message from another process, or with a function never handed over, calls nothing.
    value = 42;
    // The function is the very one that was accepted above, so the origin of the message is what
    // rules it out. As value is now 42, a call would show up as 42 in g_CalledWith, which has to
    // stay at 41.
    PostMessageFromOtherProcess(WindowOf(view), PVM::eMsgCallMyCallback,
                                reinterpret_cast<std::uintptr_t>(&CalledByMessage),
                                reinterpret_cast<std::intptr_t>(&value));
    // Comes from this process, but the number is no function the library was given. Calling it
    // would jump to a meaningless address.
    PostMessage(WindowOf(view), PVM::eMsgCallMyCallback, 0x1234, reinterpret_cast<std::intptr_t>(&value));
    PumpMessages();
    EXPECT_EQ(g_CalledWith, 41);
    // A touch vector pointer that the library did not post is not taken either.
    PostMessage(WindowOf(view), PVM::eMsgViewTouches, 0, reinterpret_cast<std::intptr_t>(&value));
    // The pointer leads to an int, so treating it as a touch vector would read memory that is not
    // one. The count of 0 shows that it was not used.
    PumpMessages();
    EXPECT_EQ(recorder.Count(PVM::eEventTouch), 0);
}

TEST_F(PluginView, AViewInAChildWindowIsShownResizedAndClosedReportingToItsCreator)
{
    const Handle child =
        CreateWindowEx(0, "ViewTestHost", "", kStyleChild | kStyleVisible, 5, 5, 400, 300, m_Host, 1, nullptr);
    ASSERT_NE(child, kNoHandle);
    Recorder recorder;
    // The parent is itself a child window, not the top-level host, which the other tests use.
    PVM::ZSPluginView* view = NewView(recorder, child, 0, 0, 100, 80, PVM::ZCPluginViewCreateOptions::eCreateHidden);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(PVM::ShowPluginView(view), 0);
    EXPECT_TRUE(IsWindowVisible(WindowOf(view)));
    // WindowClientToScreen changes its argument in place, hence the lambda. The point lies inside
    // the view, the child and the host alike, and the hit test has to give the innermost.
    EXPECT_EQ(WindowFromPoint([&] {
                  Point p{10, 10};
                  WindowClientToScreen(WindowOf(view), p);
                  return p;
              }()),
              WindowOf(view));
    ASSERT_EQ(PVM::ResizeView(view, 300, 200, false), 0);
    ZURect<int> bounds;
    PVM::GetViewBounds(view, bounds);
    EXPECT_EQ(bounds.Width(), 300);
    // The request is recorded as an event and the window stays, so closing takes effect when the
    // creator disposes of the view.
    PostMessage(WindowOf(view), kMsgClose, 0, 0);
    PumpMessages();
    EXPECT_EQ(recorder.Count(PVM::eEventWindowClose), 1) << "the creator hears the close request";
    EXPECT_TRUE(IsWindow(WindowOf(view))) << "the creator decides";
    // The view goes first: destroying child would take the view's window with it and leave Dispose
    // with a window already gone.
    Dispose(view);
    DestroyWindow(child);
}

namespace {
WndProcFn g_ProcedureAtDestroy = nullptr;
// Notes which procedure the window has at the moment kMsgDestroy arrives. After disposal the
// window no longer exists and could not be asked.
std::intptr_t WatchDestroy(Handle window, std::uint32_t message, std::uintptr_t w, std::intptr_t l, std::uintptr_t,
                           std::uintptr_t)
{
    if (message == kMsgDestroy)
        g_ProcedureAtDestroy = GetWindowProcedure(window);
    return DefSubclassProc(window, message, w, l);
}
}  // namespace

TEST_F(PluginView, DisposingUndoesEditSubclassing)
{
    Recorder recorder;
    PVM::ZSPluginView* view = NewView(recorder, m_Host);
    EnsureControlClasses();
    // A child of the view's window, so disposing of the view destroys it too.
    const Handle edit = CreateWindowEx(0, kClassEdit, "", kStyleChild, 0, 0, 10, 10, WindowOf(view), 4, nullptr);
    // Sets up by hand the state of a subclassed edit: SetWindowProcedure returns the procedure it
    // replaces, and that one is kept in the window property from which disposal can restore it.
    const WndProcFn original =
        SetWindowProcedure(edit, reinterpret_cast<WndProcFn>(&PVM::ZCDispatcherWIN::EditBoxEventHandler));
    SetProp(edit, "EditBoxSubClassing", reinterpret_cast<std::uintptr_t>(original));
    // The watcher hangs in the subclass chain, apart from the window procedure, so what it reads
    // can be compared with original directly.
    SetWindowSubclass(edit, &WatchDestroy, 1, 0);
    g_ProcedureAtDestroy = nullptr;
    Dispose(view);
    EXPECT_FALSE(IsWindow(edit));
    // If the edit were destroyed with the handler still in place, g_ProcedureAtDestroy would hold
    // EditBoxEventHandler; if the watcher had not run, it would still be null.
    EXPECT_EQ(g_ProcedureAtDestroy, original) << "the edit's own procedure was back before the window went";
}
