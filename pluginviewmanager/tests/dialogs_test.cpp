// The plug-in dialogs run through the dialog driver: text entry, the "Load Preset" tree with its
// word filter, the text box over a view, the message box and the alert.
#include "dialogscript.h"
#include "viewtestfixture.h"
#include "zcdialogs.h"

#include <functional>

using namespace pvmtest;
using namespace tqNative;

namespace {

// Gives each test a 300 x 200 view at the host's top-left corner to own the dialogs, and removes
// the process-wide driver and answerer afterwards.
class Dialogs : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        m_View = NewView(m_Events, m_Host, 0, 0, 300, 200);
        ASSERT_NE(m_View, nullptr);
    }
    void TearDown() override
    {
        SetDialogDriver(nullptr);
        // Tests install an answerer with a plain call and no guard object, so this is where it is
        // removed. One of them captures a local variable of its test by reference and must not
        // outlive it.
        SetMessageBoxAnswerer(nullptr);
        ViewFixture::TearDown();
    }
    Handle ViewWindow() const { return PointerToHandle(m_View->m_pNativeWindow); }

    Recorder m_Events;
    PVM::ZSPluginView* m_View = nullptr;
};

// Two presets contain both "gain" and "eq", in different case and order, and two contain neither.
// The top key "Presets" only wraps the tree; it is expected neither among the items nor in the
// result path.
const char* const kPresets = R"(Presets:
  Factory:
    Dynamics:
      - Gain EQ Vocal
      - Gate Drums
    EQ:
      - Bright eq GAIN
      - Warm
)";

// Lists the tree depth first, each folder before its contents, by asking the control for siblings
// in the loop and for children by recursion. The tests compare this order exactly.
std::vector<std::string> VisibleTexts(Handle tree)
{
    std::vector<std::string> texts;
    // A std::function is needed here because the lambda has to call itself through a name that it
    // can capture.
    std::function<void(Handle)> walk = [&](Handle item) {
        for (; item != kNoHandle; item = static_cast<Handle>(SendMessage(tree, kMsgTreeGetNext, kTreeNextNext,
                                                                         static_cast<std::intptr_t>(item))))
        {
            TreeItemInfo info;
            info.item = item;
            SendMessage(tree, kMsgTreeGetItem, 0, reinterpret_cast<std::intptr_t>(&info));
            texts.push_back(info.text);
            // For an item without children the control returns no handle, so the inner call's loop
            // ends at once.
            walk(static_cast<Handle>(
                SendMessage(tree, kMsgTreeGetNext, kTreeNextChild, static_cast<std::intptr_t>(item))));
        }
    };
    walk(static_cast<Handle>(SendMessage(tree, kMsgTreeGetNext, kTreeNextRoot, 0)));
    return texts;
}

// Returns the first item with exactly this text in the same depth-first order, or kNoHandle when
// there is none. A folder is compared before its contents.
Handle FindItem(Handle tree, const std::string& text)
{
    std::function<Handle(Handle)> walk = [&](Handle item) -> Handle {
        for (; item != kNoHandle; item = static_cast<Handle>(SendMessage(tree, kMsgTreeGetNext, kTreeNextNext,
                                                                         static_cast<std::intptr_t>(item))))
        {
            TreeItemInfo info;
            info.item = item;
            SendMessage(tree, kMsgTreeGetItem, 0, reinterpret_cast<std::intptr_t>(&info));
            if (info.text == text)
                return item;
            const Handle found = walk(static_cast<Handle>(
                SendMessage(tree, kMsgTreeGetNext, kTreeNextChild, static_cast<std::intptr_t>(item))));
            // A hit in a subtree is passed up at once, which stops the search at every level above
            // it.
            if (found != kNoHandle)
                return found;
        }
        return kNoHandle;
    };
    return walk(static_cast<Handle>(SendMessage(tree, kMsgTreeGetNext, kTreeNextRoot, 0)));
}

}  // namespace

TEST(DialogFilter, WordsMustAllOccurInAnyCaseAndOrder)
{
    // An empty filter has no words to fail on, so it matches everything; the dialog shows the full
    // tree for it.
    EXPECT_TRUE(PVM::FilterMatches("Gain EQ Vocal", ""));
    EXPECT_TRUE(PVM::FilterMatches("Gain EQ Vocal", "eq gain"));
    EXPECT_TRUE(PVM::FilterMatches("Bright eq GAIN", "gain eq"));
    EXPECT_FALSE(PVM::FilterMatches("Gate Drums", "gain eq"));
    EXPECT_FALSE(PVM::FilterMatches("Gain only", "gain eq"));
    // The filter is split at every single blank, giving "gain", an empty word and "eq", and an
    // empty word matches nothing. The leading blank on the next line produces an empty word in the
    // same way.
    EXPECT_FALSE(PVM::FilterMatches("Gain EQ", "gain  eq")) << "two blanks give an empty word";
    EXPECT_FALSE(PVM::FilterMatches("Gain EQ", " gain"));
}

// Each step makes one change to the edit field and the next step starts from its outcome: "12"
// grows to "120", then a letter and a fourth digit are turned down.
TEST_F(Dialogs, TextEntryRunThroughTheDriverKeepsOnlyAllowedText)
{
    PVM::ZCGetUserTextCreateOpts options;
    options.m_pView = m_View;
    options.m_Caption = "Tempo";
    options.m_SubHeading = "Beats per minute";
    options.m_AllowedCharacters = "0123456789";
    options.m_MaxLength = 3;
    options.m_Text = "12";
    options.m_WithCancel = true;
    // These values exist only while the dialog is open, so the step stores them and the test
    // compares them after the call has returned.
    bool ownerDisabled = false;
    std::string title, subHeading;
    DialogScript script({
        [&](Handle d) {
            ownerDisabled = !IsWindowEnabled(ViewWindow());
            title = GetWindowText(d);
            subHeading = GetDlgItemText(d, 1020);
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(d, 1017))) << "Cancel shown when asked for";
            const Handle edit = GetDlgItem(d, 1018);
            // Puts the caret behind both characters so that typing 0 gives "120"; at the front it
            // would give "012".
            SendMessage(edit, kMsgEditSetSel, 2, 2);
            TypeText(edit, "0");
        },
        [&](Handle d) { TypeText(GetDlgItem(d, 1018), "a"); },  // refused: the previous text comes back
        [&](Handle d) { TypeText(GetDlgItem(d, 1018), "5"); },  // refused: longer than 3
        [&](Handle d) {
            // Neither refused key has left a trace. OK, control 1016, then closes the dialog with
            // this text.
            EXPECT_EQ(GetDlgItemText(d, 1018), "120");
            ClickButton(d, 1016);
        },
    });
    EXPECT_EQ(PVM::ActivateWindowDialog(nullptr, options), 0);
    EXPECT_TRUE(ownerDisabled) << "modal over the view";
    EXPECT_TRUE(IsWindowEnabled(ViewWindow()));
    EXPECT_EQ(title, "Tempo");
    EXPECT_EQ(subHeading, "Beats per minute");
    // The field is both input and output: it held the starting text "12" and now holds what was
    // accepted.
    EXPECT_STREQ(options.m_Text.c_str(), "120");
    EXPECT_EQ(GetFocus(), ViewWindow()) << "the focus comes back to the owner";
}

TEST_F(Dialogs, TextEntryCancelledByEscapeEmptiesTheText)
{
    PVM::ZCGetUserTextCreateOpts options;
    options.m_pView = m_View;
    options.m_AllowedCharacters = "abc";
    options.m_MaxLength = 10;
    options.m_Text = "abc";
    bool cancelHidden = false;
    DialogScript script({
        [&](Handle d) {
            // The option for a Cancel button was not set, so the button is hidden, yet Escape
            // still cancels.
            cancelHidden = !IsWindowVisible(GetDlgItem(d, 1017));
            // Injected keys go to the window that has the focus, so the edit field must have it
            // before Escape is pressed.
            SetFocus(GetDlgItem(d, 1018));
            InjectKey(kVkEscape, true);
        },
    });
    EXPECT_EQ(PVM::ActivateWindowDialog(nullptr, options), PVM::eDialogCancelled);
    EXPECT_TRUE(cancelHidden);
    // Cancelling wipes the starting text too, so a caller who wants to keep "abc" needs a copy of
    // its own.
    EXPECT_TRUE(options.m_Text.empty());
}

// The steps depend on one another: the first filters, the second tries a filter without results
// and clears it, the third tries a folder and the fourth picks a leaf.
TEST_F(Dialogs, LoadPresetFiltersChoosesLeavesOnlyAndBuildsThePath)
{
    PVM::ZCTreeDialogCreateOpts options;
    options.m_pView = m_View;
    options.m_Position = ZCPoint2D<short>(20, 30);
    options.m_Separator = "/";
    options.m_pYAMLText = kPresets;
    std::vector<std::string> all, filtered, none;
    bool folderRefused = false;
    DialogScript script({
        [&](Handle d) {
            EXPECT_EQ(GetWindowText(d), "Load Preset");
            all = VisibleTexts(GetDlgItem(d, 1031));
            // The typed filter's result is read at the start of the next step.
            TypeText(GetDlgItem(d, 1030), "gain eq");
        },
        [&](Handle d) {
            filtered = VisibleTexts(GetDlgItem(d, 1031));
            // Replacing the whole text filters the tree at once, so the result can be read in the
            // same step.
            SetWindowText(GetDlgItem(d, 1030), "gain  eq");
            none = VisibleTexts(GetDlgItem(d, 1031));
            // Brings the full tree back. Otherwise the next steps would search an empty tree and
            // find neither "Dynamics" nor "Warm".
            SetWindowText(GetDlgItem(d, 1030), "");
        },
        [&](Handle d) {
            const Handle tree = GetDlgItem(d, 1031);
            SendMessage(tree, kMsgTreeSelect, 0, static_cast<std::intptr_t>(FindItem(tree, "Dynamics")));
            SendMessage(tree, kMsgLButtonDblClk, 0, 0);
            // The double click was sent, not queued, so by now the dialog has dealt with it and
            // would be gone had it accepted the folder.
            folderRefused = IsWindow(d);
        },
        [&](Handle d) {
            const Handle tree = GetDlgItem(d, 1031);
            SendMessage(tree, kMsgTreeSelect, 0, static_cast<std::intptr_t>(FindItem(tree, "Warm")));
            // Return is given to the focused window, and it has to reach the tree with "Warm"
            // selected for the dialog to accept it.
            SetFocus(tree);
            InjectKey(kVkReturn, true);
            InjectKey(kVkReturn, false);
        },
    });
    EXPECT_EQ(PVM::ActivateFilteredTreeDialog(nullptr, options), 0);
    EXPECT_EQ(all, (std::vector<std::string>{"Factory", "Dynamics", "Gain EQ Vocal", "Gate Drums", "EQ",
                                             "Bright eq GAIN", "Warm"}));
    // A folder stays visible as long as something below it matches: "EQ" stays for "Bright eq
    // GAIN", while "Gate Drums" and "Warm" disappear.
    EXPECT_EQ(filtered, (std::vector<std::string>{"Factory", "Dynamics", "Gain EQ Vocal", "EQ", "Bright eq GAIN"}));
    EXPECT_TRUE(none.empty()) << "two blanks in a row show an empty tree";
    EXPECT_TRUE(folderRefused) << "a folder item does not close the dialog";
    // The path joins the names from the outermost folder down to the leaf with the separator, with
    // none at either end.
    EXPECT_STREQ(options.m_ResultPath.c_str(), "Factory/EQ/Warm");
}

TEST_F(Dialogs, LoadPresetCancelled)
{
    PVM::ZCTreeDialogCreateOpts options;
    options.m_pView = m_View;
    options.m_Separator = "/";
    options.m_pYAMLText = kPresets;
    DialogScript script({[](Handle d) { ClickButton(d, 1017); }});
    EXPECT_EQ(PVM::ActivateFilteredTreeDialog(nullptr, options), PVM::eDialogCancelled);
    EXPECT_TRUE(options.m_ResultPath.empty());
}

// A tree text the YAML library would read with a part of it lost (a folder given twice, a quote
// left open) or whose alias names the list it is in (a tree without an end) opens no dialog.
TEST_F(Dialogs, LoadPresetOpensNoDialogForATreeTextTheLibraryWouldReadInPart)
{
    // The texts are, in order, the folder EQ given twice, a quote that is never closed, and a list
    // that contains itself through its alias.
    for (const char* text :
         {"Presets:\n  EQ: [Warm]\n  EQ: [Bright]\n", "Presets:\n  - \"Warm\n  - Bright\n", "Presets: &r [Warm, *r]\n"})
    {
        PVM::ZCTreeDialogCreateOpts options;
        options.m_pView = m_View;
        options.m_Separator = "/";
        options.m_pYAMLText = text;
        bool opened = false;
        // Should a dialog open after all, this step cancels it, so the test fails at the checks
        // below instead of waiting for ever.
        DialogScript script({[&](Handle d) {
            opened = true;
            ClickButton(d, 1017);
        }});
        EXPECT_EQ(PVM::ActivateFilteredTreeDialog(nullptr, options), PVM::eDialogFailed) << text;
        EXPECT_FALSE(opened) << text;
    }
}

TEST_F(Dialogs, TextBoxLeftWithShiftTabReportsKeySixAndTheText)
{
    ZCFixedString<63> text("1");
    PVM::TarnoTextDismissalKey key = PVM::eTextDismissNone;
    // Here the steps receive the edit control itself. Starting from "1", the x is dropped while
    // the dot and the 5 are accepted, which gives "1.5".
    DialogScript script({
        [](Handle edit) { TypeText(edit, "x.5"); },  // x is not allowed
        [](Handle) {
            InjectKey(kVkShift, true);
            InjectKey(kVkTab, true);
        },
    });
    EXPECT_EQ(
        PVM::ActivateTextBox(m_View, ZCPoint2D<short>(5, 5), ZCPoint2D<short>(60, 8), text, &key, false, nullptr, 0),
        0);
    EXPECT_EQ(key, PVM::eTextDismissShiftTab);
    EXPECT_STREQ(text.c_str(), "1.5");
    // The edit control is a child of the view's window, so an empty child list shows that it was
    // destroyed and not merely hidden.
    EXPECT_TRUE(GetChildWindows(ViewWindow()).empty()) << "the edit control is gone";
}

TEST_F(Dialogs, TextBoxLeftWithEscapeOrQuitComesBackEmpty)
{
    ZCFixedString<63> text("42");
    PVM::TarnoTextDismissalKey key = PVM::eTextDismissNone;
    {
        // The inner block ends this script, and so removes its driver, before the next one is
        // installed.
        DialogScript script({[](Handle) { InjectKey(kVkEscape, true); }});
        EXPECT_EQ(PVM::ActivateTextBox(m_View, ZCPoint2D<short>(0, 0), ZCPoint2D<short>(60, 20), text, &key, true,
                                       nullptr, 0),
                  0);
    }
    EXPECT_EQ(key, PVM::eTextDismissCancelled);
    EXPECT_TRUE(text.empty());

    // The first call emptied the text. It needs new content, or the check for an empty text below
    // would hold without the second call doing anything.
    text = "7";
    {
        // Ends the box from code while its modal loop is running; the caller sees the same result
        // as for Escape.
        DialogScript script({[](Handle) { PVM::QuitTextBox(); }});
        EXPECT_EQ(PVM::ActivateTextBox(m_View, ZCPoint2D<short>(0, 0), ZCPoint2D<short>(60, 20), text, &key, true,
                                       nullptr, 0),
                  0);
    }
    EXPECT_EQ(key, PVM::eTextDismissCancelled);
    EXPECT_TRUE(text.empty());
}

TEST_F(Dialogs, TextBoxReturnAndAClickOnTheView)
{
    ZCFixedString<63> text("3");
    PVM::TarnoTextDismissalKey key = PVM::eTextDismissNone;
    {
        DialogScript script(
            {[](Handle) { InjectKey(kVkReturn, true, true); }});  // the keypad's Enter is an extended key
        EXPECT_EQ(PVM::ActivateTextBox(m_View, ZCPoint2D<short>(0, 0), ZCPoint2D<short>(60, 20), text, &key, true,
                                       nullptr, 0),
                  0);
    }
    EXPECT_EQ(key, PVM::eTextDismissKeypadEnter);
    EXPECT_STREQ(text.c_str(), "3");

    // A press on the view is a click outside the box; on a window of this process it cancels.
    text = "9";
    // Drops what was recorded so far, so that the count below covers this call alone.
    m_Events.events.clear();
    {
        // The point 200, 150 is inside the 300 x 200 view but well outside the 60 x 20 box at its
        // corner.
        DialogScript script({[this](Handle) { InjectMouse(ViewWindow(), kMsgLButtonDown, Point{200, 150}); }});
        EXPECT_EQ(PVM::ActivateTextBox(m_View, ZCPoint2D<short>(0, 0), ZCPoint2D<short>(60, 20), text, &key, true,
                                       nullptr, 0),
                  0);
    }
    EXPECT_EQ(key, PVM::eTextDismissCancelled);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(m_Events.Count(PVM::eEventMouseDown), 0) << "the press is dropped, not given to the view";
}

TEST_F(Dialogs, MessageBoxLayoutAndAnswers)
{
    PVM::ZCMessageBoxCreateOptions options;
    options.m_Title = "Update";
    options.m_Message = "Install now?";
    options.m_Details = "Version 2";
    options.m_OKCaption = "Install";
    options.m_CancelCaption = "Later";
    options.m_AdditionalCaption = "Notes";
    DialogTemplate seen;
    std::string title, okCaption;
    DialogScript script({[&](Handle d) {
        // Taken while the dialog is open, because its handle is no longer valid after the call.
        GetDialogTemplate(d, seen);
        title = GetWindowText(d);
        okCaption = GetDlgItemText(d, 1013);
        ClickButton(d, 1022);
    }});
    EXPECT_EQ(PVM::DisplayMessageBox(options), PVM::eDialogAdditional);
    EXPECT_EQ(seen.cy, 170) << "details make it taller";
    for (const auto& item : seen.items)
    {
        if (item.className == kClassButton)
        {
            // All buttons share one row, 20 units above the bottom edge: 170 - 20 = 150.
            EXPECT_EQ(item.y, 150);
        }
    }
    EXPECT_EQ(title, "Update");
    EXPECT_EQ(okCaption, "Install");

    PVM::ZCMessageBoxCreateOptions plain;
    plain.m_Message = "Done";
    // This script takes over as the driver; the single step of the earlier one has been used up.
    DialogScript ok({[&](Handle d) {
        GetDialogTemplate(d, seen);
        SetFocus(GetDlgItem(d, 1013));
        // No cancel caption was given, but Escape still reports a cancelled box. The height falls
        // back to 90 without details.
        InjectKey(kVkEscape, true);
    }});
    EXPECT_EQ(PVM::DisplayMessageBox(plain), PVM::eDialogCancelled);
    EXPECT_EQ(seen.cy, 90);
}

TEST_F(Dialogs, AlertBoxAsksTheSystemBox)
{
    MessageBoxRequest asked;
    // The answerer receives the request in place of the system's box and its return value counts
    // as the pressed button, so no window opens and nothing waits for a user.
    SetMessageBoxAnswerer([&](const MessageBoxRequest& request) {
        asked = request;
        return kIdCancel;
    });
    PVM::ZCGetUserTextCreateOpts options;
    options.m_pView = m_View;
    options.m_Caption = "Warning";
    options.m_SubHeading = "Really?";
    options.m_WithCancel = true;
    EXPECT_EQ(PVM::AlertBox(options), PVM::eDialogCancelled);
    EXPECT_EQ(asked.text, "Really?");
    EXPECT_EQ(asked.caption, "Warning");
    EXPECT_EQ(asked.owner, m_Host) << "over the parent of the view's window";
    EXPECT_EQ(asked.flags, kMbTopmost | kMbOkCancel);

    SetMessageBoxAnswerer([](const MessageBoxRequest&) { return kIdOk; });
    options.m_WithCancel = false;
    EXPECT_EQ(PVM::AlertBox(options), 0);
    // The system's message box returns 0 when it cannot be shown, which must be told apart from
    // both OK and Cancel.
    SetMessageBoxAnswerer([](const MessageBoxRequest&) { return std::intptr_t(0); });
    EXPECT_EQ(PVM::AlertBox(options), PVM::eDialogFailed);
}
