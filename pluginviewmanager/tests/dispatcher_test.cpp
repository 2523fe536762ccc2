// The event dispatcher through a real view window: every native message kind it handles becomes the
// specified event for the view's callback, and the messages it must not handle do not.
#include "viewtestfixture.h"
#include "zcdispatcher.h"

using namespace pvmtest;
using namespace tqNative;

namespace {

// One row of the table: how to make a message arrive, which event must follow and what that event
// must carry. Both functions are plain pointers, so the lambdas in the table cannot capture
// anything; check may be null when the type alone is enough.
struct DispatchCase
{
    const char* name;
    void (*send)(Handle view);  // makes the native message arrive
    int event;                  // expected event type
    void (*check)(const Recorded& r);
};

// Queues the message instead of sending it, so the view receives it when the test pumps, just as
// it does the injected input.
void Post(Handle view, std::uint32_t message, std::uintptr_t w = 0, std::intptr_t l = 0)
{
    PostMessage(view, message, w, l);
}

// Each row becomes a test of its own, named after its first field, so the names must differ from
// one another.
const DispatchCase kCases[] = {
    {"left press",
     [](Handle v) {
         InjectMouse(v, kMsgLButtonDown, Point{10, 20});
     },
     PVM::eEventMouseDown,
     [](const Recorded& r) {
         EXPECT_EQ(r.data.GetMouseClickCount(), PVM::eClickSingle);
         EXPECT_EQ(r.data.GetMouseLocation().x, 10);
         EXPECT_EQ(r.data.GetMouseLocation().y, 20);
         EXPECT_EQ(r.data.GetMouseDownLocation().y, 20);
         // The event carries the state of the buttons along with the press, and the pressed one is
         // already included.
         EXPECT_TRUE(r.data.GetMouseButtonPressed()[PVM::eMouseButtonLeft]);
     }},
    {"right press",
     [](Handle v) {
         InjectMouse(v, kMsgRButtonDown, Point{4, 5});
     },
     PVM::eEventMouseDown,
     [](const Recorded& r) {
         EXPECT_TRUE(r.data.GetMouseButtonPressed()[PVM::eMouseButtonRight]);
         EXPECT_FALSE(r.data.GetMouseButtonPressed()[PVM::eMouseButtonLeft]);
     }},
    {"double click",
     [](Handle v) {
         // A double click has no event type of its own: it arrives as a mouse-down, and the click
         // count tells the two apart.
         InjectMouse(v, kMsgLButtonDblClk, Point{1, 2});
     },
     PVM::eEventMouseDown, [](const Recorded& r) { EXPECT_EQ(r.data.GetMouseClickCount(), PVM::eClickDouble); }},
    {"release",
     [](Handle v) {
         InjectMouse(v, kMsgLButtonUp, Point{7, 8});
     },
     PVM::eEventMouseUp, [](const Recorded& r) { EXPECT_EQ(r.data.GetMouseLocation().x, 7); }},
    {"move",
     [](Handle v) {
         InjectMouse(v, kMsgMouseMove, Point{30, 40});
     },
     PVM::eEventMouseMoved, [](const Recorded& r) { EXPECT_EQ(r.data.GetMouseLocation().y, 40); }},
    {"wheel",
     [](Handle v) {
         // The upper 16 bits of the first parameter hold the wheel movement, 120 for each notch,
         // so 240 must come out as a delta of 2.
         InjectMouse(v, kMsgMouseWheel, Point{5, 6}, static_cast<std::uintptr_t>(240) << 16);
     },
     PVM::eEventMouseWheel,
     [](const Recorded& r) {
         EXPECT_EQ(r.data.GetMouseWheelDelta(), 2);
         EXPECT_EQ(r.data.GetMouseWheelAxis(), PVM::eMouseWheelVertical);
         EXPECT_EQ(r.data.GetMouseLocation().x, 5) << "the screen point comes back to client coordinates";
     }},
    {"key down", [](Handle v) { Post(v, kMsgKeyDown, kVkEscape); }, PVM::eEventKeyDown,
     [](const Recorded& r) { EXPECT_EQ(r.data.GetKeyCode(), PVM::eKeyEscape); }},
    {"key up", [](Handle v) { Post(v, kMsgKeyUp, kVkF1 + 2); }, PVM::eEventKeyUp,
     [](const Recorded& r) { EXPECT_EQ(r.data.GetKeyCode(), 19); }},
    {"letter key", [](Handle v) { Post(v, kMsgKeyDown, 'Q'); }, PVM::eEventKeyDown,
     [](const Recorded& r) {
         // A letter has no key code of its own and is delivered as a character, so a callback has
         // to look at both fields.
         EXPECT_EQ(r.data.GetKeyCode(), PVM::eKeyNone);
         EXPECT_EQ(r.data.GetKeyChar(), 'Q');
     }},
    {"menu command", [](Handle v) { Post(v, kMsgCommand, 42); }, PVM::eEventMenuCommand,
     [](const Recorded& r) { EXPECT_EQ(r.data.GetCommand(), 42); }},
    {"deactivate", [](Handle v) { Post(v, kMsgActivate, 0); }, PVM::eEventWindowDeactivated, nullptr},
    {"close", [](Handle v) { Post(v, kMsgClose); }, PVM::eEventWindowClose, nullptr},
    {"paint",
     [](Handle v) {
         // The native order is left, top, right, bottom; the four different numbers would expose
         // any two fields that were swapped on the way to the event.
         Rect r{1, 2, 30, 40};
         // Marks the area as needing a repaint, and the paint message follows when the test pumps.
         // The last argument leaves the background alone.
         InvalidateRect(v, &r, false);
     },
     PVM::eEventDraw,
     [](const Recorded& r) {
         EXPECT_EQ(r.data.GetUpdateRect().top, 2);
         EXPECT_EQ(r.data.GetUpdateRect().left, 1);
         EXPECT_EQ(r.data.GetUpdateRect().bottom, 40);
         EXPECT_EQ(r.data.GetUpdateRect().right, 30);
     }},
    {"kill focus", [](Handle v) { Post(v, kMsgKillFocus); }, PVM::eEventMouseClickOutside, nullptr},
    {"menu about to show", [](Handle v) { Post(v, kMsgInitMenuPopup, 0x1234); }, PVM::eEventPreShowMenu,
     [](const Recorded& r) { EXPECT_EQ(r.data.GetMenu_Ref(), reinterpret_cast<void*>(0x1234)); }},
    {"device change", [](Handle v) { Post(v, kMsgDeviceChange); }, PVM::eEventDeviceChange, nullptr},
    {"dispose GUI", [](Handle v) { Post(v, PVM::eMsgDisposeGUI); }, PVM::eEventDisposeGUI, nullptr},
    {"view size changed",
     [](Handle v) {
         // A temporary view object around the same window is enough, as the message travels by
         // window handle. The event must still name the original view as its owner, which the test
         // checks.
         PVM::ZSPluginView view(HandleToPointer<void>(v));
         ASSERT_EQ(PVM::SendMessageToMainThreadViewSizeChanged(&view), 0);
     },
     PVM::eEventResizeViewPluginRect, nullptr},
};

class Dispatch : public ViewFixture, public ::testing::WithParamInterface<DispatchCase>
{};

}  // namespace

// Runs the same sequence for every row: create a view, drain the queue, make the message arrive,
// pump, then look for the event.
TEST_P(Dispatch, MessageBecomesItsEvent)
{
    Recorder recorder;
    PVM::ZSPluginView* view = NewView(recorder, m_Host);
    ASSERT_NE(view, nullptr);
    // Creating the view leaves messages of its own in the queue. They are delivered and forgotten
    // first, so that an event found later comes from this row.
    PumpMessages();
    recorder.events.clear();
    GetParam().send(WindowOf(view));
    PumpMessages();
    // Looks for the latest event of the expected type, so other events that arrive along with it
    // do not fail the row.
    const Recorded* r = recorder.Last(GetParam().event);
    ASSERT_NE(r, nullptr) << GetParam().name;
    EXPECT_EQ(r->owner, view) << "the owner is the view";
    EXPECT_EQ(r->context, &recorder);
    if (GetParam().check)
        GetParam().check(*r);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Dispatch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DispatchCase>& info) {
                             // googletest accepts only letters, digits and underscores in such
                             // names, hence the replacement of the blanks.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ')
                                     c = '_';
                             return name;
                         });

// A fixture for the rules that need several messages or a special state. Each test starts with a
// fresh view, an empty queue and nothing recorded.
class DispatchRules : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        m_View = NewView(m_Recorder, m_Host);
        ASSERT_NE(m_View, nullptr);
        PumpMessages();
        m_Recorder.events.clear();
    }
    Handle Window() { return WindowOf(m_View); }

    Recorder m_Recorder;
    PVM::ZSPluginView* m_View = nullptr;
};

TEST_F(DispatchRules, MessagesThatGiveNoEvent)
{
    // The low 16 bits hold the same 42 that gives a menu event in the table; the 1 in the upper
    // half alone makes the difference.
    PostMessage(Window(), kMsgCommand, (static_cast<std::uintptr_t>(1) << 16) | 42, 0);  // a control notification
    PostMessage(Window(), kMsgActivate, 1, 0);                                           // activation, not deactivation
    PostMessage(Window(), kMsgCancelMode, 0, 0);                                         // no button is down
    PostMessage(Window(), kMsgMButtonDown, 0, 0);                                        // not in the table
    PumpMessages();
    EXPECT_TRUE(m_Recorder.events.empty());
}

TEST_F(DispatchRules, PressOfOneButtonWhileTheOtherIsDownIsBlocked)
{
    m_Recorder.answer = true;
    // No release follows, so the right button still counts as pressed when the left one arrives.
    InjectMouse(Window(), kMsgRButtonDown, Point{1, 1});
    PumpMessages();
    ASSERT_EQ(m_Recorder.Count(PVM::eEventMouseDown), 1);
    InjectMouse(Window(), kMsgLButtonDown, Point{2, 2});
    PumpMessages();
    // The count staying at 1 means that the callback did not hear of the second press at all.
    EXPECT_EQ(m_Recorder.Count(PVM::eEventMouseDown), 1) << "left press while right is flagged pressed";
}

TEST_F(DispatchRules, CancelModeWithAButtonDownReleasesAtTheFarCorner)
{
    // The press is needed, because without a button down the same message gives no event, as an
    // earlier test shows.
    InjectMouse(Window(), kMsgLButtonDown, Point{1, 1});
    PumpMessages();
    PostMessage(Window(), kMsgCancelMode, 0, 0);
    PumpMessages();
    const Recorded* up = m_Recorder.Last(PVM::eEventMouseUp);
    ASSERT_NE(up, nullptr);
    // This is the largest value of a signed 16-bit coordinate. A release there falls outside the
    // view, so whatever was pressed lets go without counting as a click.
    EXPECT_EQ(up->data.GetMouseLocation().x, 32767);
    EXPECT_EQ(up->data.GetMouseLocation().y, 32767);
}

TEST_F(DispatchRules, WheelScrollsTenTimesWhenTheSystemScrollsByPages)
{
    // The value -1 is how the system says that one notch scrolls a whole page, so there is no line
    // count to use.
    SetSystemMetric(kMetricWheelScrollLines, -1);
    SetKeyDown(kVkShift, true);
    // One notch of 120 would normally give a delta of 1; in page mode it is multiplied by ten.
    InjectMouse(Window(), kMsgMouseWheel, Point{0, 0}, static_cast<std::uintptr_t>(120) << 16);
    PumpMessages();
    const Recorded* wheel = m_Recorder.Last(PVM::eEventMouseWheel);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->data.GetMouseWheelDelta(), 10);
    EXPECT_EQ(wheel->data.GetMouseWheelAxis(), PVM::eMouseWheelHorizontal) << "Shift turns the wheel sideways";
}

TEST_F(DispatchRules, APressThatOpenedAModalWindowGetsItsRelease)
{
    // Behaves like a callback that opened a modal window: it sets the flag in the event data, and
    // the dispatcher reads it once the callback has returned.
    m_Recorder.during = [](Recorder&, int type, void* data) {
        if (type == PVM::eEventMouseDown)
            static_cast<PVM::ZCEventData*>(data)->SetModalWindowOnMouseDownFlag(true);
    };
    InjectMouse(Window(), kMsgLButtonDown, Point{3, 3});
    PumpMessages();
    // Only a press was injected, so the second event is the release that the dispatcher adds by
    // itself. The real one could be lost to the modal window, leaving the button marked as
    // pressed.
    ASSERT_EQ(m_Recorder.events.size(), 2u);
    EXPECT_EQ(m_Recorder.events[0].type, PVM::eEventMouseDown);
    EXPECT_EQ(m_Recorder.events[1].type, PVM::eEventMouseUp);
}

TEST_F(DispatchRules, ViewsLeaveSizingToTheSystem)
{
    Rect proposed{0, 0, 300, 200};
    // Sent directly, so the view has handled it when the call returns and no pumping is needed.
    // The rectangle is passed by address because a handler may change it.
    SendMessage(Window(), kMsgSizing, 0, reinterpret_cast<std::intptr_t>(&proposed));
    SendMessage(Window(), kMsgSize, 0, 0);
    EXPECT_TRUE(m_Recorder.events.empty());
}

TEST_F(DispatchRules, AltKeyDownsAreSwallowedUntilAltIsReleased)
{
    // Injected keys go to the focused window, so the view needs the focus first.
    SetFocus(Window());
    InjectKey(kVkMenu, true);
    PumpMessages();
    // The first Alt press still reaches the callback, and handling it installs the hook that
    // catches the following ones.
    EXPECT_EQ(m_Recorder.Count(PVM::eEventKeyDown), 1);
    EXPECT_TRUE(PVM::ZCDispatcherWIN::IsAltHookInstalled());
    InjectKey(kVkMenu, true);  // auto-repeat
    PumpMessages();
    EXPECT_EQ(m_Recorder.Count(PVM::eEventKeyDown), 1) << "the hook swallows Alt key-downs";
    // The release must get through, as it is also what takes the hook out again.
    InjectKey(kVkMenu, false);
    PumpMessages();
    EXPECT_EQ(m_Recorder.Count(PVM::eEventKeyUp), 1) << "the release passes";
    EXPECT_FALSE(PVM::ZCDispatcherWIN::IsAltHookInstalled());
    // Goes beyond the dispatcher's own flag: no keyboard hook is left, so later key presses are
    // not filtered.
    EXPECT_EQ(KeyboardHookCount(), 0u);
}

TEST_F(DispatchRules, ACallbackThatThrowsCountsAsNotHandled)
{
    // An int is not a std::exception, so only a handler that catches everything can keep it from
    // leaving the window procedure.
    m_Recorder.during = [](Recorder&, int, void*) { throw 5; };
    InjectMouse(Window(), kMsgMouseMove, Point{1, 1});
    EXPECT_NO_THROW(PumpMessages());
    // The event was recorded, so the callback did run and the exception came from inside it.
    EXPECT_EQ(m_Recorder.Count(PVM::eEventMouseMoved), 1);
}

TEST(DispatcherAlone, WithoutACallbackNothingIsHandled)
{
    // This dispatcher has neither a window nor a callback, and both calls must answer false
    // instead of calling through an empty pointer.
    PVM::ZCDispatcherWIN dispatcher;
    PVM::ZCEventMessage message;
    message.Native().message = kMsgSize;
    EXPECT_FALSE(dispatcher.HandleEvent(message));
    EXPECT_FALSE(dispatcher.DoMouseClickOutsideWindow());
}

// A window made by a closed library: its creation parameter is an owner record (window, dispatcher).
TEST_F(DispatchRules, OwnerRecordWindowsOfferMessagesAndKeepTheirSizeWhileMoving)
{
    // The order of the two fields matters: the window procedure gets only the record's address,
    // writes the window handle into the first and finds its dispatcher in the second.
    struct OwnerRecord
    {
        void* window = nullptr;
        PVM::ZCDispatcherWIN* dispatcher = nullptr;
    } record;
    PVM::ZCDispatcherWIN dispatcher;
    Recorder recorder;
    // No owner is given here; creating the window makes the record the owner, as the check on
    // GetOwner shows.
    dispatcher.InstallEventHandler(nullptr, &recorder, &Recorder::Callback);
    // Must be set before the window is created, because the first messages arrive during creation
    // and already need the dispatcher.
    record.dispatcher = &dispatcher;
    // A window class stays registered for the whole process, so a repeated run of this test must
    // not register it again.
    if (!IsWindowClassRegistered("OwnerRecordWindow"))
        RegisterWindowClass(WindowClass{"OwnerRecordWindow", 0,
                                        reinterpret_cast<WndProcFn>(&PVM::ZCDispatcherWIN::WindowEventHandler), 0, 0,
                                        false});
    const Handle window = CreateWindowEx(0, "OwnerRecordWindow", "", kStyleCaption | kStyleVisible, 10, 10, 300, 200,
                                         kNoHandle, 0, &record);
    ASSERT_NE(window, kNoHandle);
    EXPECT_EQ(record.window, HandleToPointer<void>(window));
    EXPECT_EQ(dispatcher.GetOwner(), &record);

    PostMessage(window, kMsgCommand, 5, 0);
    PumpMessages();
    ASSERT_EQ(recorder.Count(PVM::eEventMenuCommand), 1);
    EXPECT_EQ(recorder.events.back().owner, &record);

    // The proposal would make the window 949 x 939. The new position is accepted, but the size is
    // put back to 300 x 200.
    Rect moving{50, 60, 999, 999};
    SendMessage(window, kMsgMoving, 0, reinterpret_cast<std::intptr_t>(&moving));
    EXPECT_EQ(moving.right - moving.left, 300);
    EXPECT_EQ(moving.bottom - moving.top, 200);

    // Resizing by the user: the callback sees the proposed size and may change it; the proposed
    // window rectangle then becomes that client size, framed, at the window's corner.
    recorder.during = [](Recorder&, int type, void* data) {
        if (type == PVM::eEventPerformResizing)
            static_cast<PVM::ZCEventData*>(data)->UpdateRect().SetWidthHeight(150, 90);
    };
    Rect proposed{0, 0, 300, 200};
    SendMessage(window, kMsgSizing, 0, reinterpret_cast<std::intptr_t>(&proposed));
    // Removed at once, so that later resizing events reach the callback unchanged.
    recorder.during = nullptr;
    const Recorded* resizing = recorder.Last(PVM::eEventPerformResizing);
    ASSERT_NE(resizing, nullptr);
    // The recorder keeps the size as it arrived, 300, although the callback then changed it to
    // 150.
    EXPECT_EQ(resizing->data.GetUpdateRect().Width(), 300u);
    // Works out the expected result separately: the client size of 150 x 90 plus the frame that
    // this window style has at 96 DPI.
    Rect frame{0, 0, 150, 90};
    AdjustWindowRectForDpi(frame, WindowStyleBits(window), false, 0, 96);
    Rect current;
    GetWindowRect(window, current);
    // The corner comes from where the window really is and not from the 0, 0 of the proposal.
    EXPECT_EQ(proposed.left, current.left);
    EXPECT_EQ(proposed.top, current.top);
    EXPECT_EQ(proposed.right - proposed.left, frame.right - frame.left);
    EXPECT_EQ(proposed.bottom - proposed.top, frame.bottom - frame.top);

    // A DPI change moves and sizes it to the suggested rectangle: the client area scales with the DPI.
    Rect before;
    GetClientRect(window, before);
    InjectDpiChange(window, 144);
    Rect after;
    GetClientRect(window, after);
    // Multiplying before dividing keeps the factor of 1.5 in whole-number arithmetic; 144 / 96 on
    // its own would give 1.
    EXPECT_EQ(after.right, before.right * 144 / 96);
    EXPECT_EQ(after.bottom, before.bottom * 144 / 96);
    ASSERT_NE(recorder.Last(PVM::eEventDPIChanged), nullptr);
    EXPECT_DOUBLE_EQ(recorder.Last(PVM::eEventDPIChanged)->dpiScale, 1.0) << "144 / 96 in whole numbers";

    // The window's procedure works with the record and the dispatcher, both local to this test, so
    // the window has to go before they do.
    DestroyWindow(window);
}
