// Showing popup menus: the styling walk, owner-drawn measuring and drawing, marking the current
// item, text layout with images, work-area clamping and the chosen item handed back.
#include "menutestfixture.h"

#include "nativegdi.h"
#include "nativewindow.h"
#include "zcnativehandleregistry.h"
#include "zcnativeimage.h"

#include <gtest/gtest.h>

using namespace tqTarnoV12_3_0_112::PluginViewManager;

namespace {

// Adds a native window, a view that refers to it and a scripted popup chooser to the menu fixture.
// Tests style or activate a menu and then look at the native items, the measuring and drawing
// results or the request that the chooser received.
class PopupFixture : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // The host window answers the menu's owner-draw requests as a plug-in view's window does.
        m_Window = tqNative::WindowCreate(
            [](tqNative::Handle window, std::uint32_t message, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
                // Answers 1 only when the message was about a record of this library, so the tests
                // can tell from WindowSend whether it was handled.
                return HandleMenuItemMessage(window, message, w, l) ? 1 : 0;
            },
            tqNative::Rect{100, 50, 900, 650});
        m_View.m_pNativeWindow = tqNative::HandleToPointer<void>(m_Window);
    }
    void TearDown() override
    {
        // The window goes first and the menus after it, the reverse of the set-up order.
        tqNative::WindowDestroy(m_Window);
        MenuFixture::TearDown();
    }

    ZCMenuItemInfo Coloured(short id, const char* text, std::uint8_t red, int flags = 0)
    {
        ZCMenuItemInfo item = Action(id, text, flags);
        item.m_Style.m_TextColours[ZCMenuUICustomization::eTextNormal] = ZSMenuColour{red, 0, 0, 255};
        // One bit marks all text colours together, so the colours not changed here count as set
        // too, with their default values.
        item.m_Style.m_SetFields = ZCMenuUICustomization::eSetTextColours;
        return item;
    }

    // Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed
    // look-up the caller gets a default item, and its test goes on.
    tqNative::MenuItem Native(ZSMenu* menu, std::uint32_t position)
    {
        tqNative::MenuItem item;
        EXPECT_TRUE(tqNative::MenuGetItem(tqNative::PointerToHandle(menu), position, true, item));
        return item;
    }

    ZCMenuItemRecord* Record(ZSMenu* menu, std::uint32_t position)
    {
        // Null when the item data is no live record. The tests use the result without a check, so
        // they ask only for items added through the library.
        return RecogniseMenuItemRecord(Native(menu, position).data);
    }

    // Chooser that remembers the request and answers the given id.
    void AnswerWith(std::uint32_t id)
    {
        // The chooser writes into this fixture on each popup. Setting a new answer does not reset
        // m_Shown, so the count runs over the whole test.
        tqNative::SetPopupChooser([this, id](const tqNative::PopupRequest& request) {
            m_Request = request;
            ++m_Shown;
            return id;
        });
    }

    ZCPopupActivateInfo Activation(ZSMenu* menu, short x, short y)
    {
        ZCPopupActivateInfo info;
        info.m_pMenu = menu;
        info.m_pView = &m_View;
        info.m_Position = ZCPoint2D<short>(x, y);
        return info;
    }

    tqNative::Handle m_Window = tqNative::kNoHandle;
    ZSPluginView m_View;
    tqNative::PopupRequest m_Request;
    int m_Shown = 0;
};

const int kCheckWidth = 15;      // default check-mark column
const int kArrowWidth = 8;       // default sub-menu arrow bitmap
// Characters measure half the font height: 6 for the system's 12, and 10 for the font of size 20
// used further down.
const int kSystemCharWidth = 6;  // system menu font: height 12

}  // namespace

TEST_F(PopupFixture, PlainOptionsAndNoOverridesGivePlainNativeItems)
{
    ZSMenu* menu = NewMenu();
    ASSERT_EQ(Add(menu, Action(1, "one")), 0);
    ASSERT_EQ(Add(menu, Separator()), 0);
    ASSERT_EQ(StyleMenuTree(menu), 0);
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(Native(menu, i).type & tqNative::kMenuTypeOwnerDraw) << i;
        // The mark for the check-mark column comes from the menu's creation options. On its own,
        // with the option itself off, it does not make an item owner-drawn, and no font is
        // created.
        EXPECT_EQ(Record(menu, i)->m_MergedStyle.m_SetFields, ZCMenuUICustomization::eSetOptionNoCheckMarkColumn);
        EXPECT_TRUE(Record(menu, i)->m_Font.IsNull());
    }
}

// One own field is enough to make the item owner-drawn. It then has to draw everything itself, so
// the fields it lacks are filled in from the system's menu look.
TEST_F(PopupFixture, TextColourOnlyItemIsOwnerDrawnWithTheRestFromTheSystem)
{
    ZSMenu* menu = NewMenu();
    ASSERT_EQ(Add(menu, Coloured(1, "Red", 200)), 0);
    ASSERT_EQ(StyleMenuTree(menu), 0);
    ASSERT_TRUE(Native(menu, 0).type & tqNative::kMenuTypeOwnerDraw);
    ZCMenuItemRecord* record = Record(menu, 0);
    const ZCMenuUICustomization& merged = record->m_MergedStyle;
    EXPECT_STREQ(merged.m_FontName.c_str(), "Liberation Sans");
    // The height comes from the system font with its negative sign; measuring below still works
    // with 12 pixels.
    EXPECT_EQ(merged.m_FontSize, -12);
    EXPECT_EQ(merged.m_Margin, 4);
    EXPECT_EQ(merged.m_TextColours[0].r, 200);
    EXPECT_EQ(merged.m_Background.r, 240) << "the system's menu colour";
    EXPECT_EQ(merged.m_SetFields & 0x1C0u, 0x1C0u);

    tqNative::PenInfo pen;
    // The pen takes the normal text colour, so separator lines match the text.
    ASSERT_TRUE(tqNative::PenGetInfo(record->m_Pen.Get(), pen));
    EXPECT_EQ(pen.colour, tqNative::MakeColour(200, 0, 0));
    EXPECT_EQ(pen.width, 1);
    tqNative::LogFontRecord font;
    ASSERT_TRUE(tqNative::FontGetRecord(record->m_Font.Get(), font));
    EXPECT_STREQ(font.faceName, "Liberation Sans");
    EXPECT_EQ(font.weight, tqNative::kFontWeightNormal);
    EXPECT_EQ(record->m_Summary.m_Font, record->m_Font.Get());

    // Measure: text extent + arrow + 2 + check column; text height + 2 x margin.
    tqNative::MeasureItemRequest measure;
    measure.itemData = Native(menu, 0).data;
    ASSERT_EQ(tqNative::WindowSend(m_Window, tqNative::kMsgMeasureItem, 0, reinterpret_cast<std::intptr_t>(&measure)),
              1);
    // For "Red" this is 3 * 6 + 8 + 2 + 15 = 43, and the height is 12 + 2 * 4 = 20.
    EXPECT_EQ(measure.width, 3u * kSystemCharWidth + kArrowWidth + 2 + kCheckWidth);
    EXPECT_EQ(measure.height, 12u + 2 * 4);

    // Styling again reuses the same shared handles.
    const tqNative::Handle fontBefore = record->m_Font.Get();
    ASSERT_EQ(StyleMenuTree(menu), 0);
    EXPECT_EQ(record->m_Font.Get(), fontBefore);
    // The count is still 1 after the second walk, so styling gives back the old hold when it takes
    // the new one. Otherwise each popup would leave one reference behind.
    EXPECT_EQ(ZCNativeHandleRegistry::Instance().ReferenceCount(eRegistryFontPool, fontBefore), 1);

    // Without the system's metrics nothing is filled in.
    tqNative::SetNonClientMetricsAvailable(false);
    ASSERT_EQ(StyleMenuTree(menu), 0);
    // The merged style is built anew on each walk: the system font from the walk before is gone
    // and the default name is back, while the item's own colour mark stays.
    EXPECT_STREQ(record->m_MergedStyle.m_FontName.c_str(), "Geneva");
    EXPECT_EQ(record->m_MergedStyle.m_SetFields,
              ZCMenuUICustomization::eSetTextColours | ZCMenuUICustomization::eSetOptionNoCheckMarkColumn);
}

TEST_F(PopupFixture, OptionsMakeBoldItalicFontsAndHideTheCheckColumn)
{
    ZSMenu* menu = NewMenu();
    ZCMenuItemInfo item = Action(1, "Bold");
    item.m_Style.m_FontSize = 20;
    item.m_Style.m_Options = ZCMenuUICustomization::eOptionBold | ZCMenuUICustomization::eOptionItalic |
                             ZCMenuUICustomization::eOptionNoCheckMarkColumn;
    // Each option needs its value and its mark. With the value alone it would be ignored in the
    // merge.
    item.m_Style.m_SetFields = ZCMenuUICustomization::eSetFontSize | ZCMenuUICustomization::eSetOptionBold |
                               ZCMenuUICustomization::eSetOptionItalic |
                               ZCMenuUICustomization::eSetOptionNoCheckMarkColumn;
    ASSERT_EQ(Add(menu, item), 0);
    ASSERT_EQ(StyleMenuTree(menu), 0);
    ZCMenuItemRecord* record = Record(menu, 0);
    tqNative::LogFontRecord font;
    ASSERT_TRUE(tqNative::FontGetRecord(record->m_Font.Get(), font));
    EXPECT_EQ(font.weight, tqNative::kFontWeightBold);
    EXPECT_EQ(font.italic, 1);
    EXPECT_EQ(font.height, 20);

    tqNative::MeasureItemRequest measure;
    measure.itemData = Native(menu, 0).data;
    tqNative::WindowSend(m_Window, tqNative::kMsgMeasureItem, 0, reinterpret_cast<std::intptr_t>(&measure));
    // With the check column hidden the 15 pixels for it fall away: 4 * 10 + 8 + 2 = 50. The margin
    // of 4 still comes from the system, as the item marks none.
    EXPECT_EQ(measure.width, 4u * 10 + kArrowWidth + 2) << "no check column";
    EXPECT_EQ(measure.height, 20u + 2 * 4);
}

TEST_F(PopupFixture, SubMenusInheritTheParentsStyle)
{
    ZSMenu* top = NewMenu();
    ZSMenu* sub = NewMenu();
    GetMenuRecord(top)->m_Style.m_Background = ZSMenuColour{10, 20, 30, 255};
    // Added to the existing marks with |=, so that the one set by the creation options is kept.
    GetMenuRecord(top)->m_Style.m_SetFields |= ZCMenuUICustomization::eSetBackground;
    ZCMenuItemInfo opener = Action(1, "more");
    ASSERT_EQ(AddSubMenu(top, opener, sub), 0);
    ASSERT_EQ(Add(sub, Action(2, "inner")), 0);
    ASSERT_EQ(StyleMenuTree(top), 0);
    // The walk writes the parent's style into the sub-menu's own record before it goes down, so an
    // inner item without any style still becomes owner-drawn.
    EXPECT_EQ(GetMenuRecord(sub)->m_Style.m_Background.g, 20);
    EXPECT_TRUE(Native(sub, 0).type & tqNative::kMenuTypeOwnerDraw);
    EXPECT_EQ(Record(sub, 0)->m_MergedStyle.m_Background.b, 30);
}

TEST_F(PopupFixture, DrawingFollowsStateAndRestoresTheContext)
{
    ZSMenu* menu = NewMenu();
    ZCMenuItemInfo item = Coloured(1, "Item", 200, ZCMenuItemInfo::eFlagChecked);
    item.m_Style.m_TextColours[ZCMenuUICustomization::eTextDisabled] = ZSMenuColour{0, 100, 0, 255};
    item.m_Style.m_TextColours[ZCMenuUICustomization::eTextSelected] = ZSMenuColour{0, 0, 150, 255};
    item.m_Style.m_SelectedBackground = ZSMenuColour{1, 2, 3, 255};
    // Added to the text colour mark that Coloured has already set; a plain assignment would lose
    // the colours.
    item.m_Style.m_SetFields |= ZCMenuUICustomization::eSetSelectedBackground;
    ASSERT_EQ(Add(menu, item), 0);
    ZCMenuItemInfo separator = Separator();
    separator.m_Style = item.m_Style;
    ASSERT_EQ(Add(menu, separator), 0);
    ASSERT_EQ(StyleMenuTree(menu), 0);
    ASSERT_FALSE(Record(menu, 0)->m_CheckMark.IsNull()) << "a checked item gets the system check mark";

    struct Case
    {
        std::uint32_t state;
        tqNative::ColourRef text;
        tqNative::ColourRef back;
    };
    // Text and background are chosen separately. Grayed or disabled decides the text colour even
    // on a selected item, while the background follows the selection alone.
    const Case cases[] = {
        {0, tqNative::MakeColour(200, 0, 0), tqNative::MakeColour(240, 240, 240)},
        {tqNative::kDrawSelected, tqNative::MakeColour(0, 0, 150), tqNative::MakeColour(1, 2, 3)},
        {tqNative::kDrawGrayed | tqNative::kDrawSelected, tqNative::MakeColour(0, 100, 0),
         tqNative::MakeColour(1, 2, 3)},
        {tqNative::kDrawDisabled, tqNative::MakeColour(0, 100, 0), tqNative::MakeColour(240, 240, 240)},
    };
    for (const Case& c : cases)
    {
        const tqNative::Handle dc = tqNative::DcCreate();
        // Two odd colours are put in first, so the checks after drawing can tell whether the
        // context got its former state back.
        tqNative::DcSetTextColour(dc, 0x111111);
        tqNative::DcSetBackColour(dc, 0x222222);
        tqNative::DrawItemRequest draw;
        draw.dc = dc;
        // The checked state is added to each case, which makes the check mark the second operation
        // after the text.
        draw.state = c.state | tqNative::kDrawChecked;
        draw.rect = tqNative::Rect{0, 40, 120, 60};
        draw.itemData = Native(menu, 0).data;
        ASSERT_EQ(tqNative::WindowSend(m_Window, tqNative::kMsgDrawItem, 0, reinterpret_cast<std::intptr_t>(&draw)), 1);
        const std::vector<tqNative::DcOp> ops = tqNative::DcOps(dc);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[0].text, "Item");
        // The text starts behind the check column, at 2 + 15 = 17; the mark itself is drawn at the
        // left edge of the item.
        EXPECT_EQ(ops[0].from.x, 2 + kCheckWidth);
        EXPECT_EQ(ops[0].from.y, 44) << "top + margin";
        EXPECT_TRUE(ops[0].opaque);
        EXPECT_EQ(ops[0].textColour, c.text) << c.state;
        EXPECT_EQ(ops[0].backColour, c.back) << c.state;
        EXPECT_EQ(ops[1].type, tqNative::DcOp::Type::Blit);
        EXPECT_EQ(ops[1].from.x, 0);
        EXPECT_EQ(ops[1].from.y, 44);
        EXPECT_EQ(tqNative::DcGetTextColour(dc), 0x111111u);
        EXPECT_EQ(tqNative::DcGetBackColour(dc), 0x222222u);
        // Selecting returns the object that was selected before. No handle here means that drawing
        // took its own font and pen out again, which matters because the shared handles may be
        // deleted later.
        EXPECT_EQ(tqNative::DcSelect(dc, Record(menu, 0)->m_Pen.Get()), tqNative::kNoHandle)
            << "no object left selected";
        tqNative::DcDestroy(dc);
    }

    // The separator: the background by three opaque blanks, then a line at the middle.
    const tqNative::Handle dc = tqNative::DcCreate();
    tqNative::DrawItemRequest draw;
    draw.dc = dc;
    draw.rect = tqNative::Rect{0, 20, 100, 40};
    draw.itemData = Native(menu, 1).data;
    tqNative::WindowSend(m_Window, tqNative::kMsgDrawItem, 0, reinterpret_cast<std::intptr_t>(&draw));
    const std::vector<tqNative::DcOp> ops = tqNative::DcOps(dc);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].text, "   ");
    EXPECT_TRUE(ops[0].opaque);
    EXPECT_EQ(ops[1].type, tqNative::DcOp::Type::Line);
    // The line keeps 17 pixels away from both sides, from 17 to 83, and runs at y 30, the middle
    // between 20 and 40.
    EXPECT_EQ(ops[1].from.x, 17);
    EXPECT_EQ(ops[1].to.x, 100 - 17);
    EXPECT_EQ(ops[1].from.y, 30);
    EXPECT_EQ(ops[1].penInfo.colour, tqNative::MakeColour(200, 0, 0));
    tqNative::DcDestroy(dc);

    tqNative::MeasureItemRequest measure;
    measure.itemData = Native(menu, 1).data;
    tqNative::WindowSend(m_Window, tqNative::kMsgMeasureItem, 0, reinterpret_cast<std::intptr_t>(&measure));
    EXPECT_EQ(measure.width, 100u);
    EXPECT_EQ(measure.height, 20u);
}

TEST_F(PopupFixture, RecordsWithoutTheirCallbacksAreDrawnFromTheSummary)
{
    ZSMenu* menu = NewMenu();
    ASSERT_EQ(Add(menu, Coloured(1, "Summary", 200)), 0);
    ASSERT_EQ(StyleMenuTree(menu), 0);
    ZCMenuItemRecord* record = Record(menu, 0);
    // Without its two callbacks the record can only be handled through the summary block at its
    // start, which repeats text, user data and font.
    record->m_pDraw = nullptr;
    record->m_pMeasure = nullptr;

    tqNative::MeasureItemRequest measure;
    measure.itemData = Native(menu, 0).data;
    ASSERT_TRUE(
        HandleMenuItemMessage(m_Window, tqNative::kMsgMeasureItem, 0, reinterpret_cast<std::intptr_t>(&measure)));
    // The fallback has its own formula, 7 * 6 + 8 + 4 = 54 by 24, where the callback would count
    // the check column too.
    EXPECT_EQ(measure.width, 7u * kSystemCharWidth + kArrowWidth + 4);
    EXPECT_EQ(measure.height, 24u);

    const tqNative::Handle dc = tqNative::DcCreate();
    tqNative::DrawItemRequest draw;
    draw.dc = dc;
    draw.rect = tqNative::Rect{0, 0, 100, 20};
    draw.itemData = Native(menu, 0).data;
    ASSERT_TRUE(HandleMenuItemMessage(m_Window, tqNative::kMsgDrawItem, 0, reinterpret_cast<std::intptr_t>(&draw)));
    const std::vector<tqNative::DcOp> ops = tqNative::DcOps(dc);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].text, "Summary");
    // The fallback uses fixed colours: the item's own red of 200 does not show up.
    EXPECT_EQ(ops[0].textColour, 0xBEBEBEu);
    EXPECT_EQ(ops[0].backColour, 0x383838u);
    EXPECT_EQ(ops[0].from.x, kCheckWidth);
    // The rectangle is 20 high, so the text starts at 20 / 4 = 5.
    EXPECT_EQ(ops[0].from.y, 5) << "a quarter of the height";
    tqNative::DcDestroy(dc);

    // Item data that is no record of ours is left to the window.
    measure.itemData = 0x12345678;
    // False tells the window procedure that the message was not for this library, so a host can go
    // on handling its own owner-drawn items.
    EXPECT_FALSE(
        HandleMenuItemMessage(m_Window, tqNative::kMsgMeasureItem, 0, reinterpret_cast<std::intptr_t>(&measure)));
}

TEST_F(PopupFixture, ActivateReturnsTheChosenNestedItem)
{
    ZSMenu* top = NewMenu();
    ZSMenu* sub = NewMenu();
    ASSERT_EQ(Add(top, Action(1, "one")), 0);
    ZCMenuItemInfo opener = Action(2, "more");
    ASSERT_EQ(AddSubMenu(top, opener, sub), 0);
    ASSERT_EQ(Add(sub, Action(3, "three")), 0);
    ASSERT_EQ(Add(sub, Action(4, "four")), 0);

    // The chooser answers with a native item id. It has to be found again in the sub-menu,
    // although the popup was opened on top.
    AnswerWith(0x00040001);  // "four": command 4, index 1
    ZCMenuItemInfo chosen;
    ZCPopupActivateInfo info = Activation(top, 10, 20);
    ASSERT_EQ(ActivatePopup(info, chosen), 0);
    EXPECT_STREQ(chosen.m_Text.c_str(), "four");
    EXPECT_EQ(chosen.GetUserData(), reinterpret_cast<void*>(4));
    EXPECT_EQ(chosen.m_Command, 4);
    EXPECT_EQ(chosen.GetIndex(), 1);
    EXPECT_EQ(m_Request.owner, m_Window);
    // With this flag the chosen id is the return value of the tracking call instead of a command
    // message to the window.
    EXPECT_EQ(m_Request.flags & tqNative::kTrackReturnCommand, tqNative::kTrackReturnCommand);

    AnswerWith(0);
    // An id of 0 means that nothing was chosen, so it is reported as dismissed and not looked up.
    EXPECT_EQ(ActivatePopup(info, chosen), eMenuDismissed);

    ZCPopupActivateInfo noView = Activation(top, 0, 0);
    noView.m_pView = nullptr;
    EXPECT_LT(ActivatePopup(noView, chosen), 0);
    // Two popups were shown, for the choice and the dismissal. The call without a view failed
    // before it reached the chooser.
    EXPECT_EQ(m_Shown, 2);
}

TEST_F(PopupFixture, PositionIsScaledOffsetAndTurnedIntoScreenCoordinates)
{
    ZSMenu* menu = NewMenu();
    ASSERT_EQ(Add(menu, Action(1, "one")), 0);
    // Each popup here ends as dismissed. The results are ignored, as only the recorded position
    // matters.
    AnswerWith(0);
    ZCMenuItemInfo item;

    ZCPopupActivateInfo info = Activation(menu, 300, 200);
    info.m_Offset = ZCPoint2D<short>(100, 50);
    info.m_ScaleFactor = 2.0;
    ActivatePopup(info, item);
    // Position and offset are both divided by the scale: 300 / 2 - 100 / 2 = 100, plus the
    // window's left edge 100, gives 200. For y it is 200 / 2 - 50 / 2 + 50 = 125.
    EXPECT_EQ(m_Request.position.x, 100 + (150 - 50)) << "window left + position / scale - offset / scale";
    EXPECT_EQ(m_Request.position.y, 50 + (100 - 25));

    info.m_PositionInScreenCoordinates = true;
    ActivatePopup(info, item);
    // In screen coordinates the position is passed on as it is; the scale of 2 and the offset,
    // both still set, have no effect.
    EXPECT_EQ(m_Request.position.x, 300);
    EXPECT_EQ(m_Request.position.y, 200);

    // A scale factor of zero would divide by zero: taken as 1.
    info.m_PositionInScreenCoordinates = false;
    info.m_ScaleFactor = 0.0;
    info.m_Offset = ZCPoint2D<short>(0, 0);
    ActivatePopup(info, item);
    // With the factor taken as 1 this is the window's left edge plus the position, 100 + 300.
    EXPECT_EQ(m_Request.position.x, 400);
}

TEST_F(PopupFixture, OwnerDrawnPopupsStayOnTheWorkArea)
{
    // Two owner-drawn items of 20 pixels (text 12 + 2 x margin 4) and one plain item of the
    // menu height 20: 60 pixels high; width of "Wide item" = 9 x 6 + 8 + 2 + 15 = 79.
    ZSMenu* menu = NewMenu();
    ASSERT_EQ(Add(menu, Coloured(1, "Wide item", 50)), 0);
    ASSERT_EQ(Add(menu, Coloured(2, "Two", 50)), 0);
    ASSERT_EQ(Add(menu, Action(3, "plain")), 0);
    // Both work areas are smaller than their monitors, so the expected values show which rectangle
    // is used: the first ends at 460 and not at 500.
    tqNative::SetMonitors({tqNative::Monitor{tqNative::Rect{0, 0, 1000, 500}, tqNative::Rect{0, 0, 1000, 460}},
                           tqNative::Monitor{tqNative::Rect{1000, 0, 1200, 100}, tqNative::Rect{1000, 0, 1200, 50}}});
    AnswerWith(0);
    ZCMenuItemInfo item;
    struct Case
    {
        short x, y;
        int wantX, wantY;
    };
    // Reaching the edge counts as leaving the area: 400 + 60 = 460 opens upwards at 400 - 60 =
    // 340, while 399 + 60 = 459 stays. On the short area 20 - 60 would be above the top, so the
    // menu starts one pixel below it.
    const Case cases[] = {
        {100, 100, 100, 100},  // fits
        {100, 400, 100, 340},  // bottom reached: opens upwards
        {100, 401, 100, 341},
        {100, 399, 100, 399},            // 399 + 60 = 459 stays above 460
        {950, 100, 1000 - 79 - 1, 100},  // right edge reached
        {1100, 20, 1100, 1},             // short work area: upwards would pass the top
        {1300, 700, 1300, 700},          // on no monitor: unchanged
    };
    for (const Case& c : cases)
    {
        ZCPopupActivateInfo info = Activation(menu, c.x, c.y);
        info.m_PositionInScreenCoordinates = true;
        ActivatePopup(info, item);
        EXPECT_EQ(m_Request.position.x, c.wantX) << c.x << "," << c.y;
        EXPECT_EQ(m_Request.position.y, c.wantY) << c.x << "," << c.y;
    }
    // The chooser saw what the items look like.
    ASSERT_EQ(m_Request.looks.size(), 2u);
    EXPECT_EQ(m_Request.looks[0].size.cx, 79);
    ASSERT_FALSE(m_Request.looks[0].ops.empty());
    EXPECT_EQ(m_Request.looks[0].ops[0].text, "Wide item");
    EXPECT_EQ(m_Request.looks[0].ops[0].textColour, tqNative::MakeColour(50, 0, 0));

    // An empty work area moves nothing.
    tqNative::SetMonitors({tqNative::Monitor{tqNative::Rect{0, 0, 1000, 500}, tqNative::Rect{0, 0, 0, 0}}});
    ZCPopupActivateInfo info = Activation(menu, 990, 490);
    info.m_PositionInScreenCoordinates = true;
    ActivatePopup(info, item);
    EXPECT_EQ(m_Request.position.x, 990);
    EXPECT_EQ(m_Request.position.y, 490);
}

// Size and position are worked out only for menus with owner-drawn items. A menu of plain items
// hands its position on unchanged.
TEST_F(PopupFixture, PlainPopupsAreNotMoved)
{
    ZSMenu* menu = NewMenu();
    ASSERT_EQ(Add(menu, Action(1, "plain")), 0);
    AnswerWith(0);
    ZCMenuItemInfo item;
    ZCPopupActivateInfo info = Activation(menu, 1910, 1070);
    info.m_PositionInScreenCoordinates = true;
    ActivatePopup(info, item);
    EXPECT_EQ(m_Request.position.x, 1910);
    EXPECT_EQ(m_Request.position.y, 1070);
}

TEST_F(PopupFixture, MarkCurrentChecksTheItemAndItsPathOnly)
{
    ZSMenu* top = NewMenu();
    ZSMenu* sub = NewMenu();
    ZSMenu* subSub = NewMenu();
    // "one" and "three" start out checked without being on the way to the current item, so marking
    // also has to clear old checks.
    ASSERT_EQ(Add(top, Action(1, "one", ZCMenuItemInfo::eFlagChecked)), 0);
    ZCMenuItemInfo opener = Action(2, "sub");
    ASSERT_EQ(AddSubMenu(top, opener, sub), 0);
    ASSERT_EQ(Add(sub, Action(3, "three", ZCMenuItemInfo::eFlagChecked)), 0);
    ZCMenuItemInfo deeper = Action(4, "deeper");
    ASSERT_EQ(AddSubMenu(sub, deeper, subSub), 0);
    ASSERT_EQ(Add(subSub, Action(5, "five")), 0);

    AnswerWith(0);
    ZCMenuItemInfo current;
    // The current item is named by its user data alone; the search goes through the whole tree
    // from top.
    current.SetUserData(reinterpret_cast<void*>(5));
    ZCPopupActivateInfo info = Activation(top, 0, 0);
    info.m_MarkCurrent = true;
    // Marking happens before the popup is shown, so its effects remain even though nothing is
    // chosen.
    EXPECT_EQ(ActivatePopup(info, current), eMenuDismissed);
    EXPECT_STREQ(current.m_Text.c_str(), "five") << "the look-up fills the record";

    auto checked = [&](ZSMenu* menu, std::uint32_t position) {
        // Looks at the native state, since that is what the user sees, and not at the description.
        return (Native(menu, position).state & tqNative::kMenuStateChecked) != 0;
    };
    EXPECT_FALSE(checked(top, 0));
    // The openers on the path to "five" are checked as well, at position 1 in both upper menus, so
    // the way to the item can be followed.
    EXPECT_TRUE(checked(top, 1));
    EXPECT_FALSE(checked(sub, 0));
    EXPECT_TRUE(checked(sub, 1));
    EXPECT_TRUE(checked(subSub, 0));

    // No item with that user data: the checks stay as they are.
    ZCMenuItemInfo unknown;
    unknown.SetUserData(reinterpret_cast<void*>(99));
    ActivatePopup(info, unknown);
    // An unknown value must not clear the checks: the old ones are removed only when the new item
    // has been found.
    EXPECT_TRUE(checked(subSub, 0));
}

TEST_F(PopupFixture, MenusWithImagesLayTheirTextsOutInColumns)
{
    ZSMenu* menu = NewMenu();
    ZCNativeImage image;
    image.SetNativeImage(tqNative::HandleToPointer<void>(tqNative::BitmapCreate(2, 2)));
    ZCMenuItemInfo withImage = Action(1, "  Save & Go");
    // One item with an image is enough to change the text layout of the whole menu, including the
    // items without one.
    withImage.m_pImage = &image;
    ASSERT_EQ(Add(menu, withImage), 0);
    ASSERT_EQ(Add(menu, Action(2, "Open")), 0);
    ASSERT_EQ(Add(menu, Action(3, "A && B")), 0);
    ASSERT_EQ(Add(menu, Separator()), 0);
    AnswerWith(0);
    ZCMenuItemInfo item;
    ZCPopupActivateInfo info = Activation(menu, 0, 0);
    // The layout is done while the popup is activated; the texts read below are the native ones
    // after that.
    ActivatePopup(info, item);
    // Longest text: "  Save & Go" = 11 characters; padding to 19.
    EXPECT_EQ(Native(menu, 0).text, "  Save && Go");
    // Items without an image get two blanks in front and are filled up to 11 + 8 = 19 characters:
    // 2 + 4 + 13. The longest item gets no filling, but its single & is doubled so that it shows
    // as a character.
    EXPECT_EQ(Native(menu, 1).text, "  Open" + std::string(13, ' '));
    // The && is already doubled and stays as it is. Both characters count for the width: 2 + 6 +
    // 11 = 19.
    EXPECT_EQ(Native(menu, 2).text, "  A && B" + std::string(11, ' '));
    // The separator gets neither the blanks in front nor the filling.
    EXPECT_EQ(Native(menu, 3).text, "");
}
