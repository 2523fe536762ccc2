// The native layer under the menu model: handles, menus as data, drawing objects, the recording
// drawing context, system tables and the popup chooser.
#include "nativegdi.h"
#include "nativehandles.h"
#include "nativemenu.h"
#include "nativesystem.h"
#include "nativewindow.h"

#include <gtest/gtest.h>

#include <set>

using namespace tqNative;

namespace {

// Compares the number of live menus before and after each test. Other kinds of object are not
// counted here, so tests delete their own fonts, pens and bitmaps.
class NativeLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetSystemDefaults();
        SetPopupChooser(nullptr);
        m_Menus = LiveCount(Kind::Menu);
    }
    void TearDown() override
    {
        // A chooser may hold references to a test's local variables, so it must not stay installed
        // after the test body ends.
        SetPopupChooser(nullptr);
        EXPECT_EQ(LiveCount(Kind::Menu), m_Menus) << "menus leaked";
    }

    // Fields not set here keep MenuItem's defaults; tests that need a type or data value set it on
    // the returned copy.
    static MenuItem Item(std::uint32_t id, const char* text, Handle sub = kNoHandle)
    {
        MenuItem item;
        item.id = id;
        item.text = text;
        item.subMenu = sub;
        return item;
    }

    std::size_t m_Menus = 0;
};

}  // namespace

TEST_F(NativeLayer, HandlesAreNeverReusedAndDeadOnesAreKnownDead)
{
    std::set<Handle> seen;
    // Each menu is destroyed before the next is made, which gives a freed handle value every
    // chance to come back; insert reports false for a value already seen.
    for (int i = 0; i < 50; ++i)
    {
        const Handle menu = MenuCreate();
        EXPECT_TRUE(seen.insert(menu).second) << "handle reused";
        EXPECT_EQ(HandleKind(menu), Kind::Menu);
        ASSERT_TRUE(MenuDestroy(menu));
        EXPECT_FALSE(IsLive(menu));
        EXPECT_FALSE(MenuIsMenu(menu));
    }
    const Handle pen = PenCreate(kPenSolid, 1, 0);
    EXPECT_EQ(HandleKind(pen), Kind::Pen);
    EXPECT_FALSE(MenuIsMenu(pen));
    // Destroying a pen as a menu is refused and leaves the pen alive, so the ObjectDelete below
    // still succeeds once.
    EXPECT_FALSE(MenuDestroy(pen));
    EXPECT_EQ(LastError(), kErrInvalidMenu);
    EXPECT_TRUE(ObjectDelete(pen));
    EXPECT_FALSE(ObjectDelete(pen));  // already gone
    EXPECT_EQ(LastError(), kErrInvalidHandle);
    EXPECT_FALSE(IsLive(kNoHandle));
}

TEST_F(NativeLayer, MenusInsertByIdAndFindIdsThroughSubMenus)
{
    const Handle top = MenuCreate();
    const Handle sub = MenuCreate();
    // No item has id 0, so inserting before 0 appends. The insert before id 20 then gives the
    // order 10, 15, 20.
    ASSERT_TRUE(MenuInsert(top, 0, Item(10, "ten")));
    ASSERT_TRUE(MenuInsert(top, 0, Item(20, "twenty", sub)));
    ASSERT_TRUE(MenuInsert(sub, 0, Item(30, "thirty")));
    ASSERT_TRUE(MenuInsert(top, 20, Item(15, "before twenty")));  // goes before id 20
    EXPECT_EQ(MenuCount(top), 3);

    MenuItem read;
    // The third argument chooses the lookup: true reads the number as a position in this menu
    // alone, false as an id searched for in sub-menus too. Position 3 below is past the end of
    // three items.
    ASSERT_TRUE(MenuGetItem(top, 1, true, read));
    EXPECT_EQ(read.text, "before twenty");
    ASSERT_TRUE(MenuGetItem(top, 30, false, read));  // found in the sub-menu
    EXPECT_EQ(read.text, "thirty");
    EXPECT_FALSE(MenuGetItem(top, 99, false, read));
    EXPECT_EQ(LastError(), kErrItemNotFound);
    EXPECT_FALSE(MenuGetItem(top, 3, true, read));

    // The result is the state before the call: 0 for unchecked, 1 for checked, -1 when no item has
    // the id.
    EXPECT_EQ(MenuCheck(top, 30, true), 0);
    EXPECT_EQ(MenuCheck(top, 30, false), 1);
    EXPECT_EQ(MenuCheck(top, 99, true), -1);

    // The mask names the text alone, so the grayed state set here must not reach the item.
    MenuItem rewrite;
    rewrite.text = "TEN";
    rewrite.state = kMenuStateGrayed;
    ASSERT_TRUE(MenuSetItem(top, 10, false, kFieldText, rewrite));
    ASSERT_TRUE(MenuGetItem(top, 10, false, read));
    EXPECT_EQ(read.text, "TEN");
    EXPECT_EQ(read.state, 0u) << "fields outside the mask stay";

    // A menu cannot hold itself, directly or through its sub-menus.
    EXPECT_FALSE(MenuInsert(sub, 0, Item(40, "loop", sub)));
    EXPECT_FALSE(MenuInsert(sub, 0, Item(41, "loop", top)));
    EXPECT_EQ(LastError(), kErrInvalidMenu);
    MenuItem loop;
    loop.subMenu = top;
    // The call names top, but the item changed lies in sub. The loop check has to start from the
    // menu that really holds the item, or top would end up inside its own sub-menu.
    EXPECT_FALSE(MenuSetItem(top, 30, false, kFieldSubMenu, loop)) << "id 30 sits in sub, which top holds";
    // Swapping a sub-menu out only detaches it: spare is still there to be destroyed by hand.
    // Deleting the item that opens a sub-menu, as below, destroys it.
    const Handle spare = MenuCreate();
    loop.subMenu = spare;
    EXPECT_TRUE(MenuSetItem(top, 30, false, kFieldSubMenu, loop));
    loop.subMenu = kNoHandle;
    EXPECT_TRUE(MenuSetItem(top, 30, false, kFieldSubMenu, loop));
    EXPECT_TRUE(MenuDestroy(spare));

    // Deleting the item that opens a sub-menu destroys the sub-menu.
    ASSERT_TRUE(MenuDelete(top, 2));
    EXPECT_FALSE(MenuIsMenu(sub));
    EXPECT_FALSE(MenuDelete(top, 2));
    ASSERT_TRUE(MenuDestroy(top));
}

TEST_F(NativeLayer, DestroyTakesSubMenusAlong)
{
    // Builds a chain of three menus and destroys just the top one; both levels below must go with
    // it.
    const Handle top = MenuCreate();
    const Handle sub = MenuCreate();
    const Handle subSub = MenuCreate();
    ASSERT_TRUE(MenuInsert(top, 0, Item(1, "a", sub)));
    ASSERT_TRUE(MenuInsert(sub, 0, Item(2, "b", subSub)));
    MenuInfo info;
    // Only the data field is named in the mask, so the style reads back as 0.
    info.data = 1234;
    ASSERT_TRUE(MenuSetInfo(top, kMenuInfoData, info));
    MenuInfo read;
    ASSERT_TRUE(MenuGetInfo(top, read));
    EXPECT_EQ(read.data, 1234u);
    EXPECT_EQ(read.style, 0u);
    ASSERT_TRUE(MenuDestroy(top));
    EXPECT_FALSE(MenuIsMenu(sub));
    EXPECT_FALSE(MenuIsMenu(subSub));
}

TEST_F(NativeLayer, TextMetricsAreDeterministic)
{
    struct Case
    {
        int height;
        const char* text;
        Size extent;
    };
    // Width is half the height, rounded up, times the number of characters; a negative height
    // counts by its absolute value. So -12 with "abcd" gives 6 x 4 = 24. Empty text has no width
    // but keeps the full height.
    const Case cases[] = {
        {14, "abc", {21, 14}}, {-12, "abcd", {24, 12}}, {15, "ab", {16, 15}},  // ceil(15 / 2) = 8 per character
        {0, "a", {8, 16}},                                                     // height 0 means 16
        {20, "", {0, 20}},
    };
    for (const Case& c : cases)
    {
        LogFontRecord record;
        record.height = c.height;
        const Handle font = FontCreate(record);
        const Handle dc = DcCreate();
        // Selecting returns the object selected before, and a new context has no font yet.
        EXPECT_EQ(DcSelect(dc, font), kNoHandle);
        Size size;
        ASSERT_TRUE(DcTextExtent(dc, c.text, size));
        EXPECT_EQ(size.cx, c.extent.cx) << c.height << " " << c.text;
        EXPECT_EQ(size.cy, c.extent.cy) << c.height << " " << c.text;
        // The context goes before the font that is selected into it.
        EXPECT_TRUE(DcDestroy(dc));
        EXPECT_TRUE(ObjectDelete(font));
    }
}

TEST_F(NativeLayer, DrawingContextRecordsWhatIsDrawn)
{
    LogFontRecord record;
    record.height = 10;
    record.weight = kFontWeightBold;
    const Handle font = FontCreate(record);
    const Handle pen = PenCreate(kPenSolid, 1, MakeColour(1, 2, 3));
    const Handle bitmap = BitmapLoadSystem(kSystemBitmapCheckMark);
    const Handle dc = DcCreate();
    DcSelect(dc, font);
    DcSelect(dc, pen);
    // The setter returns the previous colour, which is 0 in a new context.
    EXPECT_EQ(DcSetTextColour(dc, MakeColour(255, 0, 0)), 0u);
    DcSetBackColour(dc, MakeColour(0, 0, 255));
    const Rect rect{0, 0, 100, 20};
    ASSERT_TRUE(DcTextOut(dc, 5, 6, "hello", &rect));
    ASSERT_TRUE(DcLine(dc, Point{1, 10}, Point{99, 10}));
    ASSERT_TRUE(DcBlit(dc, Point{0, 2}, bitmap));
    // A refused blit must leave no trace: three operations are recorded, not four.
    EXPECT_FALSE(DcBlit(dc, Point{0, 2}, pen));  // not a bitmap

    // Each operation carries its own copy of the font record, pen details, colours and bitmap
    // size, so it shows what was in force when it was drawn.
    const std::vector<DcOp> ops = DcOps(dc);
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].type, DcOp::Type::Text);
    EXPECT_EQ(ops[0].text, "hello");
    EXPECT_TRUE(ops[0].opaque);
    EXPECT_EQ(ops[0].fontRecord.weight, kFontWeightBold);
    EXPECT_EQ(ops[0].textColour, MakeColour(255, 0, 0));
    EXPECT_EQ(ops[0].backColour, MakeColour(0, 0, 255));
    EXPECT_EQ(ops[1].type, DcOp::Type::Line);
    EXPECT_EQ(ops[1].penInfo.colour, MakeColour(1, 2, 3));
    EXPECT_EQ(ops[2].type, DcOp::Type::Blit);
    EXPECT_EQ(ops[2].bitmapSize.cx, SystemMetric(kMetricMenuCheckWidth));

    EXPECT_TRUE(DcDestroy(dc));
    EXPECT_TRUE(ObjectDelete(font));
    EXPECT_TRUE(ObjectDelete(pen));
    EXPECT_TRUE(ObjectDelete(bitmap));
    EXPECT_EQ(BitmapLoadSystem(12345u), kNoHandle);
    EXPECT_EQ(BitmapLoadSystem("anything"), kNoHandle);
}

TEST_F(NativeLayer, MonitorsAndNonClientMetrics)
{
    EXPECT_EQ(MonitorFromPoint(Point{100, 100}), 0);
    // The default monitor ends before x = 1920. A point outside gets -1 and is not moved to the
    // nearest monitor.
    EXPECT_EQ(MonitorFromPoint(Point{1920, 100}), -1);
    // The two monitors meet at x = 100, so a point at x = 150 falls on the second, index 1.
    SetMonitors(
        {Monitor{Rect{0, 0, 100, 100}, Rect{0, 0, 100, 90}}, Monitor{Rect{100, 0, 300, 100}, Rect{100, 0, 300, 100}}});
    EXPECT_EQ(MonitorFromPoint(Point{150, 50}), 1);
    NonClientMetrics metrics;
    ASSERT_TRUE(GetNonClientMetrics(metrics));
    EXPECT_STREQ(metrics.menuFont.faceName, "Liberation Sans");
    SetNonClientMetricsAvailable(false);
    EXPECT_FALSE(GetNonClientMetrics(metrics));
    // One reset restores both things changed above: the metrics are available again and a single
    // monitor is back.
    ResetSystemDefaults();
    EXPECT_TRUE(GetNonClientMetrics(metrics));
    EXPECT_EQ(Monitors().size(), 1u);
}

TEST_F(NativeLayer, TrackPopupAsksOwnerForOwnerDrawnItemsThenTheChooser)
{
    int measured = 0;
    int drawn = 0;
    // The owner stands in for a view that measures and draws its own items. Its lambda refers to
    // the two counters, so the window is destroyed before the test ends.
    const Handle owner = WindowCreate(
        [&](Handle, std::uint32_t message, std::uintptr_t, std::intptr_t lParam) -> std::intptr_t {
            if (message == kMsgMeasureItem)
            {
                auto* request = reinterpret_cast<MeasureItemRequest*>(lParam);
                request->width = 50;
                // The height is built from the item's data, so a result shows which item was
                // measured: 5 gives 15, 7 gives 17.
                request->height = 10 + static_cast<std::uint32_t>(request->itemData);
                ++measured;
            }
            else if (message == kMsgDrawItem)
            {
                auto* request = reinterpret_cast<DrawItemRequest*>(lParam);
                DcTextOut(request->dc, request->rect.left, request->rect.top, "drawn");
                ++drawn;
            }
            return 1;
        },
        Rect{10, 20, 400, 300});
    const Handle top = MenuCreate();
    const Handle sub = MenuCreate();
    MenuItem a = Item(1, "plain");
    MenuItem b = Item(2, "owner");
    b.type = kMenuTypeOwnerDraw;
    b.data = 5;
    MenuItem c = Item(3, "nested owner");
    c.type = kMenuTypeOwnerDraw;
    c.data = 7;
    // Top holds "plain", "owner" and "more", and "more" opens sub, whose only item is owner-drawn.
    // That makes two items to measure and draw, one on each level.
    ASSERT_TRUE(MenuInsert(top, 0, a));
    ASSERT_TRUE(MenuInsert(top, 0, b));
    ASSERT_TRUE(MenuInsert(top, 0, Item(4, "more", sub)));
    ASSERT_TRUE(MenuInsert(sub, 0, c));

    // No chooser: dismissed, but the owner still measured and drew.
    EXPECT_EQ(MenuTrackPopup(top, 0, Point{5, 5}, owner), 0u);
    // The count of 2 includes the item in sub: the whole tree is measured and drawn up front,
    // without any sub-menu being opened.
    EXPECT_EQ(measured, 2);
    EXPECT_EQ(drawn, 2);

    PopupRequest seen;
    // The request is copied out so that it can be examined after the popup returns. The answer 3
    // names the item in sub, so a choice from a sub-menu must be accepted.
    SetPopupChooser([&](const PopupRequest& request) {
        seen = request;
        return 3u;
    });
    EXPECT_EQ(MenuTrackPopup(top, kTrackReturnCommand, Point{5, 5}, owner), 3u);
    EXPECT_EQ(seen.menu, top);
    EXPECT_EQ(seen.owner, owner);
    EXPECT_EQ(seen.position.x, 5);
    ASSERT_EQ(seen.looks.size(), 2u);
    // A look is found by its menu and the position in it, not by item id.
    const OwnerDrawLook* nested = seen.Look(sub, 0);
    ASSERT_NE(nested, nullptr);
    // 10 plus the nested item's data, 7.
    EXPECT_EQ(nested->size.cy, 17);
    ASSERT_EQ(nested->ops.size(), 1u);
    EXPECT_EQ(nested->ops[0].text, "drawn");
    EXPECT_EQ(seen.Look(top, 0), nullptr) << "plain items are not owner-drawn";

    // An answer that names no choosable item counts as dismissed.
    for (std::uint32_t answer : {99u, 4u})
    {
        SetPopupChooser([answer](const PopupRequest&) { return answer; });
        EXPECT_EQ(MenuTrackPopup(top, 0, Point{5, 5}, owner), 0u) << answer;
    }
    // A dead owner or menu: nothing is shown.
    EXPECT_EQ(MenuTrackPopup(top, 0, Point{5, 5}, top), 0u);
    EXPECT_EQ(LastError(), kErrInvalidWindow);

    // The window's corner is at 10, 20, so the client point 1, 2 becomes 11, 22.
    Point p{1, 2};
    ASSERT_TRUE(WindowClientToScreen(owner, p));
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 22);
    ASSERT_TRUE(MenuDestroy(top));
    ASSERT_TRUE(WindowDestroy(owner));
    // The owner's lambda answers 1 to every message, so 0 shows that it was not called once its
    // window was gone.
    EXPECT_EQ(WindowSend(owner, kMsgDrawItem, 0, 0), 0);
    EXPECT_EQ(LastError(), kErrInvalidWindow);
}
