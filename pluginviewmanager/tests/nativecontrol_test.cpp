// Native controls on a view: kinds and styles, the edit filter for typing and pasting, key events,
// and the shared control font that lives as long as a control uses it.
#include "nativegdi.h"
#include "viewtestfixture.h"
#include "zcnativecontrol.h"
#include "zcnativehandleregistry.h"

using namespace pvmtest;
using namespace tqNative;

namespace {

// Each test gets one view and makes its controls through Make. TearDown then proves that no
// control font or font holder outlives them.
class NativeControl : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        m_View = NewView(m_ViewEvents, m_Host, 0, 0, 300, 200);
        ASSERT_NE(m_View, nullptr);
        // Counted after the view exists, so a font made along with the host or view is not
        // mistaken for a leaked control font.
        m_Fonts = LiveCount(Kind::Font);
    }
    void TearDown() override
    {
        // Controls go first, while their parent view still stands; the holder and font checks
        // below hold only once every control has let go. A test may have disposed some of them
        // already, so a second disposal of the same control has to do no harm.
        for (auto& control : m_Controls)
            PVM::DisposePVMControl(*control);
        m_Controls.clear();
        EXPECT_EQ(PVM::ControlFontHolders(), 0);
        EXPECT_EQ(LiveCount(Kind::Font), m_Fonts) << "control fonts leaked";
        ViewFixture::TearDown();
    }

    // The control spans 10 to 10 + height vertically, so height 18 gives 10 to 28. Creation is
    // checked with EXPECT because ASSERT needs a function that returns void; on failure the caller
    // still gets a reference.
    PVM::PVMControl& Make(std::int32_t kind, short id, const char* allowed = "", size_t maxLength = 0,
                          short height = 20, bool selectAll = false)
    {
        PVM::PVMControlCreationOptions options;
        options.m_Kind = kind;
        options.m_ControlID = id;
        options.m_Top = 10;
        options.m_Left = 10;
        options.m_Bottom = static_cast<short>(10 + height);
        options.m_Right = 110;
        options.m_pParentView = m_View;
        options.m_Text = "";
        options.m_AllowedCharacters = allowed;
        options.m_MaxLength = maxLength;
        options.m_SelectAll = selectAll;
        options.m_pEventCallback = &Recorder::Callback;
        options.m_pCallbackContext = &m_ControlEvents;
        // Each control sits in its own heap block, so references handed out earlier stay good when
        // the vector grows. The window also stores the control's address as its user data, so a
        // control must not move while its window lives.
        m_Controls.emplace_back(new PVM::PVMControl());
        EXPECT_EQ(PVM::CreatePVMControl(options, *m_Controls.back()), 0);
        return *m_Controls.back();
    }

    static Handle WindowOf(const PVM::PVMControl& control) { return PointerToHandle(control.m_pNativeWindow); }

    Recorder m_ViewEvents;
    Recorder m_ControlEvents;
    PVM::ZSPluginView* m_View = nullptr;
    std::vector<std::unique_ptr<PVM::PVMControl>> m_Controls;
    std::size_t m_Fonts = 0;
};

}  // namespace

TEST_F(NativeControl, KindsMakeTheirClassesAndStyles)
{
    // For push buttons the id picks the style: id 1 becomes the default button, id 2 a plain one.
    // The 0 in the static row is never compared, as the style check runs for buttons alone.
    const struct
    {
        std::int32_t kind;
        short id;
        const char* className;
        std::uint32_t buttonType;
    } cases[] = {
        {PVM::ePVMControlStatic, 5, kClassStatic, 0},
        {PVM::ePVMControlPushButton, 1, kClassButton, kButtonDefPush},
        {PVM::ePVMControlPushButton, 2, kClassButton, kButtonPush},
        {PVM::ePVMControlCheckBox, 3, kClassButton, kButtonAutoCheckBox},
    };
    for (const auto& c : cases)
    {
        const PVM::PVMControl& control = Make(c.kind, c.id);
        const Handle window = WindowOf(control);
        ASSERT_NE(window, kNoHandle);
        EXPECT_EQ(WindowClassName(window), c.className);
        EXPECT_EQ(GetWindowId(window), c.id);
        EXPECT_EQ(GetParentWindow(window), PointerToHandle(m_View->m_pNativeWindow));
        EXPECT_TRUE(IsWindowVisible(window));
        // Wrapping one side in std::string compares the characters; two bare pointers would
        // compare addresses.
        if (c.className == std::string(kClassButton))
        {
            EXPECT_EQ(WindowStyleBits(window) & kButtonTypeMask, c.buttonType) << "id " << c.id;
        }
    }
    // Kind 9 matches no control kind, so creation answers -2000. The control is disposed all the
    // same, which must work on one that never got a window.
    PVM::PVMControl unknown;
    PVM::PVMControlCreationOptions options;
    options.m_Kind = 9;
    options.m_pParentView = m_View;
    EXPECT_EQ(PVM::CreatePVMControl(options, unknown), -2000);
    PVM::DisposePVMControl(unknown);
}

TEST_F(NativeControl, AnEditIsSubclassedFocusedAndSelected)
{
    PVM::PVMControl& edit = Make(PVM::ePVMControlEdit, 4, "", 0, 20, true);
    const Handle window = WindowOf(edit);
    // The whole style word is compared, so one bit added or dropped in the edit's style fails
    // here.
    EXPECT_EQ(WindowStyleBits(window), 0x50800084u);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(GetWindowProcedure(window), reinterpret_cast<WndProcFn>(&PVM::ZCDispatcherWIN::EditBoxEventHandler));
    EXPECT_NE(GetProp(window, "EditBoxSubClassing"), 0u);
    // The handler finds its way from window to control through this pointer, so it must be the
    // caller's own object and not a copy.
    EXPECT_EQ(GetWindowUserData(window), reinterpret_cast<std::intptr_t>(&edit));
}

TEST_F(NativeControl, TypingGoesThroughTheCharacterFilter)
{
    PVM::PVMControl& edit = Make(PVM::ePVMControlEdit, 4, "0123456789");
    const Handle window = WindowOf(edit);
    // TypeText needs no pumping, while InjectKey only queues input that PumpMessages has to
    // deliver. The digits pass, the character from 'A' is not in the allowed list, and Return is
    // dropped, which leaves "123".
    TypeText(window, "12");
    InjectKey('A', true);  // through the queue: key down, then the character it translates to
    InjectKey('A', false);
    PumpMessages();
    TypeText(window, "3\r");
    EXPECT_EQ(GetWindowText(window), "123") << "a letter and Return are swallowed";
    // Backspace is not among the allowed digits either, yet it must get through or the user could
    // not correct the text.
    TypeText(window, "\b");
    EXPECT_EQ(GetWindowText(window), "12") << "Backspace passes";
}

TEST_F(NativeControl, APasteIsFilteredAndLimitedLikeTyping)
{
    PVM::PVMControl& edit = Make(PVM::ePVMControlEdit, 4, "0123456789", 5);
    const Handle window = WindowOf(edit);
    TypeText(window, "12");
    ASSERT_TRUE(ClipboardOpen());
    ClipboardEmpty();
    // Filtering comes before cutting: "3x4y5678" becomes "345678", and with "12" already there a
    // maximum of 5 leaves room for "345".
    ClipboardSetText("3x4y5678");
    ClipboardClose();
    TypeText(window, std::string(1, 22));  // Ctrl+V
    EXPECT_EQ(GetWindowText(window), "12345") << "letters filtered, the rest cut at the maximum length";
    // A paste message sent directly takes the same limit as Ctrl+V; the edit is full, so nothing
    // changes.
    SendMessage(window, kMsgPaste, 0, 0);
    EXPECT_EQ(GetWindowText(window), "12345");
}

TEST_F(NativeControl, TheMaximumLengthHoldsUnlessTextIsSelected)
{
    PVM::PVMControl& edit = Make(PVM::ePVMControlEdit, 4, "", 3);
    const Handle window = WindowOf(edit);
    TypeText(window, "abcd");
    EXPECT_EQ(GetWindowText(window), "abc");
    // The range 0 to -1 selects the whole text. The edit is still at its maximum of 3, but "z"
    // replaces the selection, so the length check must let it in.
    SendMessage(window, kMsgEditSetSel, 0, -1);
    TypeText(window, "z");
    EXPECT_EQ(GetWindowText(window), "z") << "typing over a selection replaces it";
}

TEST_F(NativeControl, KeysGoToTheControlsCallbackOrToTheParent)
{
    PVM::PVMControl& edit = Make(PVM::ePVMControlEdit, 4);
    // The callback's answer decides the route: false passes the key on to the parent view, true
    // ends it at the control. The view's count therefore rises to 1 and stays there after the
    // second key.
    m_ControlEvents.answer = false;
    InjectKey(kVkF1, true);
    PumpMessages();
    ASSERT_EQ(m_ControlEvents.Count(PVM::eEventKeyDown), 1);
    EXPECT_EQ(m_ControlEvents.events.back().owner, &edit);
    EXPECT_EQ(m_ViewEvents.Count(PVM::eEventKeyDown), 1) << "not handled: posted to the parent view";
    m_ControlEvents.answer = true;
    InjectKey(kVkF1, true);
    PumpMessages();
    EXPECT_EQ(m_ViewEvents.Count(PVM::eEventKeyDown), 1);
}

TEST_F(NativeControl, ControlsShareTheirFontAndKeepItWhileTheyLive)
{
    PVM::PVMControl& first = Make(PVM::ePVMControlStatic, 5, "", 0, 18);
    PVM::PVMControl& second = Make(PVM::ePVMControlPushButton, 6, "", 0, 18);
    const Handle font = static_cast<Handle>(SendMessage(WindowOf(first), kMsgGetFont, 0, 0));
    ASSERT_NE(font, kNoHandle);
    EXPECT_EQ(static_cast<Handle>(SendMessage(WindowOf(second), kMsgGetFont, 0, 0)), font);
    LogFontRecord record;
    ASSERT_TRUE(FontGetRecord(font, record));
    EXPECT_EQ(record.height, 18);
    EXPECT_STREQ(record.faceName, "MS Shell Dlg");

    // Height 30 cannot use the font of height 18, so a second font is made beside the first.
    PVM::PVMControl& taller = Make(PVM::ePVMControlStatic, 7, "", 0, 30);
    EXPECT_NE(static_cast<Handle>(SendMessage(WindowOf(taller), kMsgGetFont, 0, 0)), font);
    EXPECT_TRUE(IsLive(font)) << "a new control's font never deletes the one older controls use";

    PVM::DisposePVMControl(first);
    EXPECT_TRUE(IsLive(font)) << "the second control still uses it";
    PVM::DisposePVMControl(second);
    EXPECT_FALSE(IsLive(font));
}

TEST_F(NativeControl, ControlsDestroyedWithTheirViewLetTheirFontGo)
{
    // Both controls have the default height of 20, and the count is still 2: it counts controls
    // holding a font, not fonts.
    Make(PVM::ePVMControlStatic, 5);
    Make(PVM::ePVMControlEdit, 4);
    EXPECT_EQ(PVM::ControlFontHolders(), 2);
    // No control is disposed here; destroying the view takes the child windows along, and that
    // alone must release their hold on the font.
    Dispose(m_View);
    m_View = nullptr;
    EXPECT_EQ(PVM::ControlFontHolders(), 0);
    // The windows died with the view, so the pointers are cleared before TearDown disposes these
    // controls.
    for (auto& control : m_Controls)
        control->m_pNativeWindow = nullptr;
}
