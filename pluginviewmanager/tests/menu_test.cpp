// The popup-menu model: building, nesting, reading back, updating, removing, clearing, disposing.
#include "menutestfixture.h"

#include "nativegdi.h"
#include "nativehandles.h"
#include "nativemenu.h"
#include "zcmenuitemrecord.h"
#include "zcnativeimage.h"

#include <gtest/gtest.h>

using namespace tqTarnoV12_3_0_112::PluginViewManager;

// The user data falls back to the index as long as none was set explicitly, and an item id is a
// command and an index packed into 32 bits.
TEST(MenuItemInfo, IndexUserDataAndPacking)
{
    ZCMenuItemInfo info;
    EXPECT_EQ(info.m_Command, -1);
    EXPECT_EQ(info.GetIndex(), -1);
    info.SetIndex(7);
    EXPECT_EQ(info.GetUserData(), reinterpret_cast<void*>(7));
    // The index is widened to pointer size with its sign, so -3 must not turn up as a large
    // positive 32-bit value.
    info.SetIndex(-3);  // sign-extended
    EXPECT_EQ(info.GetUserData(), reinterpret_cast<void*>(static_cast<std::intptr_t>(-3)));
    // Once user data is set explicitly it no longer follows the index: SetIndex(9) changes the
    // index and leaves 0x55 alone.
    info.SetUserData(reinterpret_cast<void*>(0x55));
    info.SetIndex(9);
    EXPECT_EQ(info.GetIndex(), 9);
    EXPECT_EQ(info.GetUserData(), reinterpret_cast<void*>(0x55));
    info.Reset();
    EXPECT_FALSE(info.IsUserDataSet());
    EXPECT_EQ(info.GetUserData(), nullptr);

    unsigned int id = 0;
    // The command takes the high 16 bits and the index the low 16: 3 << 16 | 5 is 0x00030005. Two
    // values of 0xFFFF fill all 32 bits without touching each other.
    Pack(3, 5, id);
    EXPECT_EQ(id, 0x00030005u);
    unsigned short command = 0;
    unsigned short index = 0;
    UnPack(id, command, index);
    EXPECT_EQ(command, 3);
    EXPECT_EQ(index, 5);
    Pack(0xFFFF, 0xFFFF, id);
    EXPECT_EQ(id, 0xFFFFFFFFu);
}

// A style field counts in a merge only when its bit in m_SetFields is set; a value without its bit
// is carried along but has no effect there.
TEST(MenuStyle, DefaultsCreationOptionsAndMerge)
{
    const ZCMenuUICustomization plain;
    EXPECT_STREQ(plain.m_FontName.c_str(), "Geneva");
    EXPECT_EQ(plain.m_FontSize, 14);
    EXPECT_EQ(plain.m_Margin, 1);
    EXPECT_EQ(plain.m_SetFields, 0u);
    EXPECT_EQ(plain.m_TextColours[2].a, 255);

    const ZCMenuCreationOptions options(12);
    EXPECT_EQ(options.m_FontSize, 12);
    // The constructor stores the font size without marking it as set; the only field it marks is
    // the one for the check-mark column.
    EXPECT_EQ(options.m_SetFields, ZCMenuUICustomization::eSetOptionNoCheckMarkColumn);
    EXPECT_EQ(ZCMenuCreationOptions().m_FontSize, 14);

    ZCMenuUICustomization menuStyle;
    menuStyle.m_FontName = "Menu Face";
    menuStyle.m_Margin = 6;
    // Italic is switched on here, but only the bold bit is marked below, so the merge must drop
    // italic.
    menuStyle.m_Options = ZCMenuUICustomization::eOptionBold | ZCMenuUICustomization::eOptionItalic;
    menuStyle.m_SetFields =
        ZCMenuUICustomization::eSetFontName | ZCMenuUICustomization::eSetMargin | ZCMenuUICustomization::eSetOptionBold;
    ZCMenuUICustomization itemStyle;
    itemStyle.m_Margin = 2;
    itemStyle.m_FontSize = 30;  // not marked set: ignored
    itemStyle.m_SetFields = ZCMenuUICustomization::eSetMargin;

    // Name and bold come from the menu style and the margin from the item style, 2 over 6. The
    // font size of 30 is unmarked, so the default 14 stays. The marks of both sides are joined.
    const ZCMenuUICustomization merged = menuStyle.MergeWith(itemStyle);
    EXPECT_STREQ(merged.m_FontName.c_str(), "Menu Face");
    EXPECT_EQ(merged.m_Margin, 2) << "the argument wins";
    EXPECT_EQ(merged.m_FontSize, 14);
    EXPECT_EQ(merged.m_Options, ZCMenuUICustomization::eOptionBold) << "only the option bit that is set travels";
    EXPECT_EQ(merged.m_SetFields, ZCMenuUICustomization::eSetFontName | ZCMenuUICustomization::eSetMargin |
                                      ZCMenuUICustomization::eSetOptionBold);

    ZCMenuUICustomization result;
    // With no style at all there is nothing to merge and the call answers false; with one style
    // the result equals it, and with two it equals the member function's result.
    EXPECT_FALSE(ZCMenuUICustomization::MergeWith(&result, nullptr, nullptr));
    EXPECT_TRUE(ZCMenuUICustomization::MergeWith(&result, nullptr, &itemStyle));
    EXPECT_TRUE(result.IsEqual(itemStyle));
    EXPECT_TRUE(ZCMenuUICustomization::MergeWith(&result, &menuStyle, &itemStyle));
    EXPECT_TRUE(result.IsEqual(merged));
    EXPECT_FALSE(result.IsEqual(menuStyle));
    ZCMenuUICustomization otherColour = merged;
    otherColour.m_TextColours[1].g = 9;  // colours compare even when not marked set
    EXPECT_FALSE(otherColour.IsEqual(merged));
}

// Follows four items through AddMenuItem and back through GetMenuItemByIndex, by position and by
// id, and compares the description with what the native menu holds.
TEST_F(MenuFixture, ItemsBuildAndReadBack)
{
    ZSMenu* menu = NewMenu();
    ASSERT_EQ(Add(menu, Action(100, "Open")), 0);
    ZCMenuItemInfo disabled = Action(101, "Close", ZCMenuItemInfo::eFlagDisabled | ZCMenuItemInfo::eFlagChecked);
    ASSERT_EQ(AddMenuItem(menu, disabled), 0);
    // AddMenuItem writes to the description passed in: the menu it went to and the index it was
    // given, 1 for the second item.
    EXPECT_EQ(disabled.m_pMenu, menu);
    EXPECT_EQ(disabled.GetIndex(), 1);
    ZCMenuItemInfo empty = Action(102, "");
    ASSERT_EQ(AddMenuItem(menu, empty), 0);
    ZCMenuItemInfo separator = Separator("with a text");
    ASSERT_EQ(AddMenuItem(menu, separator), 0);
    EXPECT_EQ(separator.m_pMenu, nullptr) << "a separator's description is not updated";

    unsigned short count = 0;
    ASSERT_EQ(GetMenuItemCount(menu, count), 0);
    EXPECT_EQ(count, 4);

    ZCMenuItemInfo read;
    ASSERT_EQ(GetMenuItemByIndex(menu, 1, read, true), 0);
    EXPECT_STREQ(read.m_Text.c_str(), "Close");
    EXPECT_EQ(read.m_Command, 101);
    EXPECT_EQ(read.GetIndex(), 1);
    // Action gives an item its id both as command and as user data, so 101 comes back in two
    // places.
    EXPECT_EQ(read.GetUserData(), reinterpret_cast<void*>(101));
    EXPECT_EQ(read.m_pMenu, menu);
    // Only the low seven flag bits are compared. The read adds eFlagRead to the two flags given at
    // creation.
    EXPECT_EQ(read.m_Flags & 0x7F,
              ZCMenuItemInfo::eFlagRead | ZCMenuItemInfo::eFlagDisabled | ZCMenuItemInfo::eFlagChecked);

    // An empty text shows one blank natively; the description reads back empty.
    tqNative::MenuItem native;
    ASSERT_TRUE(tqNative::MenuGetItem(tqNative::PointerToHandle(menu), 2, true, native));
    EXPECT_EQ(native.text, " ");

    ZCMenuItemInfo sep;
    // The flags are compared whole afterwards, without a mask, so nothing but the separator and
    // read bits may be left by the call.
    sep.m_Flags = ZCMenuItemInfo::eFlagReadCleared;
    ASSERT_EQ(GetMenuItemByIndex(menu, 3, sep, true), 0);
    EXPECT_EQ(sep.m_Flags, ZCMenuItemInfo::eFlagSeparator | ZCMenuItemInfo::eFlagRead);
    EXPECT_TRUE(sep.m_Text.empty()) << "a separator keeps no text";

    // By id: the record's command packed with the index.
    ZCMenuItemInfo byId;
    // With false as last argument the command is an input: it is packed with the index argument
    // into the id to look for, here 100 << 16 | 0.
    byId.m_Command = 100;
    ASSERT_EQ(GetMenuItemByIndex(menu, 0, byId, false), 0);
    EXPECT_STREQ(byId.m_Text.c_str(), "Open");
    byId.m_Command = 100;
    // The item at index 1 has command 101, so no item has the id 100 << 16 | 1. Index 4 below
    // fails because the four items end at position 3.
    EXPECT_EQ(GetMenuItemByIndex(menu, 1, byId, false), eMenuItemUnreadable);
    EXPECT_EQ(GetMenuItemByIndex(menu, 4, read, true), eMenuItemUnreadable);
    Dispose(menu);
}

TEST_F(MenuFixture, ExplicitIndexInsertsBeforeTheItemWithThatId)
{
    ZSMenu* menu = NewMenu();
    ZCMenuItemInfo a = Action(1, "a");
    ASSERT_EQ(AddMenuItem(menu, a), 0);  // id 1 << 16 | 0
    ZCMenuItemInfo b = Action(1, "b");
    // The explicit index gives "b" the id that "a" already has, 1 << 16 | 0. Adding looks for that
    // id and inserts in front of the item found.
    b.SetIndex(0);  // same command and index: goes before "a"
    ASSERT_EQ(AddMenuItem(menu, b), 0);
    ZCMenuItemInfo read;
    // Read by position, because command and index are the same for both items and could not tell
    // them apart.
    ASSERT_EQ(GetMenuItemByIndex(menu, 0, read, true), 0);
    EXPECT_STREQ(read.m_Text.c_str(), "b");
    Dispose(menu);
}

TEST_F(MenuFixture, NestedMenusCountAndSearchByUserData)
{
    // The tree built here: top holds "one", "more" and a separator; "more" opens sub with "three"
    // and "deeper"; "deeper" opens subSub with "five" and "six".
    ZSMenu* top = NewMenu();
    ZSMenu* sub = NewMenu();
    ZSMenu* subSub = NewMenu();
    ASSERT_EQ(Add(top, Action(1, "one")), 0);
    ZCMenuItemInfo opener = Action(2, "more");
    ASSERT_EQ(AddSubMenu(top, opener, sub), 0);
    ASSERT_EQ(Add(sub, Action(3, "three")), 0);
    ZCMenuItemInfo deeper = Action(4, "deeper");
    ASSERT_EQ(AddSubMenu(sub, deeper, subSub), 0);
    ASSERT_EQ(Add(subSub, Action(5, "five")), 0);
    ASSERT_EQ(Add(subSub, Action(6, "six")), 0);
    ASSERT_EQ(Add(top, Separator()), 0);

    ZSMenuRecord* record = GetMenuRecord(sub);
    ASSERT_NE(record, nullptr);
    // The sub-menu's record remembers the item that opens it: command 2 at index 1 gives
    // 0x00020001. A menu that nothing opens has 0.
    EXPECT_EQ(record->m_ParentItemID, 0x00020001u);
    EXPECT_EQ(GetMenuRecord(top)->m_ParentItemID, 0u);

    unsigned short leaves = 0;
    ASSERT_EQ(GetMenuItemCountRecursive(top, leaves), 0);
    // Seven items exist in the three menus, but the two that open a sub-menu are not counted
    // themselves.
    EXPECT_EQ(leaves, 5) << "one, three, five, six and the separator";

    ZCMenuItemInfo found;
    found.m_Flags = 0x100;  // flags held before the search are kept
    ASSERT_EQ(GetMenuItemByUserData(top, reinterpret_cast<void*>(6), found), 0);
    EXPECT_STREQ(found.m_Text.c_str(), "six");
    // The search fills in the menu that really holds the item, two levels below the one it was
    // started on.
    EXPECT_EQ(found.m_pMenu, subSub);
    EXPECT_EQ(found.m_Flags, 0x100 | ZCMenuItemInfo::eFlagRead);
    EXPECT_EQ(GetMenuItemByUserData(top, reinterpret_cast<void*>(77), found), eMenuItemNotFound);

    // The native look-up by id searches sub-menus.
    ZCMenuItemInfo byId;
    byId.m_Command = 5;
    ASSERT_EQ(GetMenuItemByIndex(top, 0, byId, false), 0);
    EXPECT_STREQ(byId.m_Text.c_str(), "five");

    ZCMenuItemInfo subInfo;
    ZSMenu* gotSub = nullptr;
    ASSERT_EQ(GetSubMenuByIndex(top, 1, subInfo, gotSub), 0);
    EXPECT_EQ(gotSub, sub);
    // For an item that opens a sub-menu, m_pMenu is the sub-menu and not the menu in which the
    // item sits.
    EXPECT_EQ(subInfo.m_pMenu, sub);
    EXPECT_EQ(GetSubMenuByIndex(top, 0, subInfo, gotSub), eMenuItemHasNoSubMenu);

    // A menu tree never holds itself: attaching the top below its own sub-menu is refused and
    // leaves no item record behind.
    ZCMenuItemInfo loop = Action(8, "loop");
    EXPECT_LT(AddSubMenu(subSub, loop, top), 0);
    ASSERT_EQ(GetMenuItemCountRecursive(top, leaves), 0);
    EXPECT_EQ(leaves, 5);

    // A sub-menu without a menu record: the item is added, the call answers -13503.
    const tqNative::Handle bare = tqNative::MenuCreate();
    ZCMenuItemInfo bareOpener = Action(9, "bare");
    // The error does not undo the insertion. The item keeps the bare menu as its sub-menu, which
    // is why disposing of top below destroys that menu too.
    EXPECT_EQ(AddSubMenu(top, bareOpener, tqNative::HandleToPointer<ZSMenu>(bare)), eMenuRecordNotAttached);

    // One call takes down the whole tree; the native menus of all levels must be gone afterwards.
    Dispose(top);
    EXPECT_FALSE(tqNative::MenuIsMenu(tqNative::PointerToHandle(sub)));
    EXPECT_FALSE(tqNative::MenuIsMenu(tqNative::PointerToHandle(subSub)));
    EXPECT_FALSE(tqNative::MenuIsMenu(bare));
}

TEST_F(MenuFixture, UserDataAndUpdates)
{
    ZSMenu* menu = NewMenu();
    ZCMenuItemInfo item = Action(7, "Mute");
    // A value with the top bit of 32 set shows that user data is kept as a pointer and not
    // sign-extended as an index would be.
    item.SetUserData(reinterpret_cast<void*>(0xFFFFFFFF));
    ASSERT_EQ(AddMenuItem(menu, item), 0);

    ZCMenuItemInfo update;
    // The item to change is found by this command packed with the index argument, as in a read by
    // id. The update sets no user data, so the stored one has to survive.
    update.m_Command = 7;
    update.m_Text = "Unmute";
    update.m_Flags = ZCMenuItemInfo::eFlagChecked;
    update.m_Style.m_SetFields = ZCMenuUICustomization::eSetTextColours;
    update.m_Style.m_TextColours[0] = ZSMenuColour{200, 10, 10, 255};
    ASSERT_EQ(UpdateMenuItem(menu, 0, update), 0);
    EXPECT_EQ(update.m_pMenu, menu);
    EXPECT_EQ(update.GetIndex(), 0);

    ZCMenuItemInfo read;
    ASSERT_EQ(GetMenuItemByIndex(menu, 0, read, true), 0);
    EXPECT_STREQ(read.m_Text.c_str(), "Unmute");
    EXPECT_EQ(read.GetUserData(), reinterpret_cast<void*>(0xFFFFFFFF)) << "user data stays";
    EXPECT_TRUE(read.m_Flags & ZCMenuItemInfo::eFlagChecked);
    EXPECT_EQ(read.m_Style.m_TextColours[0].r, 200) << "the own style comes from the update";

    update.m_Flags = ZCMenuItemInfo::eFlagSeparator;
    ASSERT_EQ(UpdateMenuItem(menu, 0, update), 0);
    ASSERT_EQ(GetMenuItemByIndex(menu, 0, read, true), 0);
    EXPECT_TRUE(read.m_Flags & ZCMenuItemInfo::eFlagSeparator);

    ZCMenuItemInfo missing;
    missing.m_Command = 8;
    // No item has command 8, so the look-up fails and the call answers a negative code without
    // changing the menu's one item.
    EXPECT_LT(UpdateMenuItem(menu, 0, missing), 0);
    Dispose(menu);
}

TEST_F(MenuFixture, ImageBitmapIsShownAndReadBack)
{
    ZSMenu* menu = NewMenu();
    ZCNativeImage image;
    image.SetNativeImage(tqNative::HandleToPointer<void>(tqNative::BitmapCreate(4, 4)));
    ZCMenuItemInfo item = Action(1, "With image");
    item.m_pImage = &image;
    ASSERT_EQ(AddMenuItem(menu, item), 0);
    ZCMenuItemInfo read;
    ASSERT_EQ(GetMenuItemByIndex(menu, 0, read, true), 0);
    // The two directions differ: an item is added with a pointer to a ZCNativeImage, but reading
    // returns the native bitmap behind it. A description that was read can't simply be added again
    // with its image.
    EXPECT_EQ(read.m_pImage, image.GetNativeImage());

    // Copies of an image share its bitmap; the last one to go deletes it.
    const std::size_t bitmaps = tqNative::LiveCount(tqNative::Kind::Bitmap);
    {
        ZCNativeImage copy(image);
        EXPECT_EQ(copy.GetNativeImage(), image.GetNativeImage());
        EXPECT_EQ(tqNative::LiveCount(tqNative::Kind::Bitmap), bitmaps);
    }
    EXPECT_EQ(tqNative::LiveCount(tqNative::Kind::Bitmap), bitmaps);
    EXPECT_TRUE(tqNative::IsLive(tqNative::PointerToHandle(image.GetNativeImage())));
    Dispose(menu);
}

// Counts live item records against m_Records, the fixture's starting value, to show that remove,
// clear and dispose free the records of sub-menus as well.
TEST_F(MenuFixture, RemoveClearAndDispose)
{
    ZSMenu* top = NewMenu();
    ZSMenu* sub = NewMenu();
    ASSERT_EQ(Add(top, Action(1, "one")), 0);
    ZCMenuItemInfo opener = Action(2, "sub");
    ASSERT_EQ(AddSubMenu(top, opener, sub), 0);
    ASSERT_EQ(Add(sub, Action(3, "three")), 0);
    EXPECT_EQ(LiveMenuItemRecordCount(), m_Records + 3);

    EXPECT_EQ(RemoveMenuItem(top, 2), eMenuItemNotFound);
    // Removing the opener also destroys its sub-menu with "three" in it: of three records only
    // that of "one" is left.
    ASSERT_EQ(RemoveMenuItem(top, 1), 0);
    EXPECT_FALSE(tqNative::MenuIsMenu(tqNative::PointerToHandle(sub)));
    EXPECT_EQ(LiveMenuItemRecordCount(), m_Records + 1);
    unsigned short count = 0;
    ASSERT_EQ(GetMenuItemCount(top, count), 0);
    EXPECT_EQ(count, 1);

    ZSMenu* sub2 = NewMenu();
    ZCMenuItemInfo opener2 = Action(4, "sub2");
    ASSERT_EQ(AddSubMenu(top, opener2, sub2), 0);
    ASSERT_EQ(Add(sub2, Action(5, "five")), 0);
    ASSERT_EQ(ClearMenu(top), 0);
    ASSERT_EQ(GetMenuItemCount(top, count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(tqNative::MenuIsMenu(tqNative::PointerToHandle(sub2)));
    EXPECT_EQ(GetMenuRecord(top), nullptr) << "the menu record went with the clear";
    // Checked before the next item is added, since that item brings a new record.
    EXPECT_EQ(LiveMenuItemRecordCount(), m_Records);
    EXPECT_EQ(Add(top, Action(6, "six")), 0) << "the menu itself is still a menu";

    // DisposeMenu clears the variable it is given, so a copy is passed and top keeps the old value
    // for the stale-handle checks below.
    ZSMenu* handle = top;
    ASSERT_EQ(DisposeMenu(handle), 0);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(LiveMenuItemRecordCount(), m_Records);

    // A handle that is no longer a menu: 0, and the handle is left as it is.
    ZSMenu* stale = top;
    EXPECT_EQ(DisposeMenu(stale), 0);
    EXPECT_EQ(stale, top);
    unsigned short none = 0;
    EXPECT_LT(GetMenuItemCount(stale, none), 0);
    // The calls report a dead menu in different ways: counting gives some negative code, adding
    // says that the menu data can't be read, and removing says that the item was not found.
    EXPECT_EQ(Add(stale, Action(1, "x")), eMenuDataUnreadable);
    EXPECT_EQ(RemoveMenuItem(stale, 0), eMenuItemNotFound);
}

TEST_F(MenuFixture, CreatePopupMenuAttachesTheOptions)
{
    ZCMenuCreationOptions options(16);
    // The constructor has already marked this option as set, so only its value has to be switched
    // on.
    options.m_Options = ZCMenuUICustomization::eOptionNoCheckMarkColumn;
    // A pointer that is no menu shows that the argument is output only: it is overwritten, not
    // used.
    ZSMenu* menu = reinterpret_cast<ZSMenu*>(0x1);
    ASSERT_EQ(CreatePopupMenu(options, menu), 0);
    m_Owned.push_back(menu);
    ZSMenuRecord* record = GetMenuRecord(menu);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->m_Style.IsEqual(options));
    tqNative::MenuInfo info;
    ASSERT_TRUE(tqNative::MenuGetInfo(tqNative::PointerToHandle(menu), info));
    // The option reaches the native menu as its no-check style, beside being kept in the record.
    EXPECT_EQ(info.style, tqNative::kMenuStyleNoCheck);

    // Menu data that this library did not make is never taken for a record.
    const tqNative::Handle foreign = tqNative::MenuCreate();
    tqNative::MenuInfo junk;
    // A number that points to no record: GetMenuRecord has to answer null for it instead of
    // reading through it.
    junk.data = 0xDEADBEEF;
    tqNative::MenuSetInfo(foreign, tqNative::kMenuInfoData, junk);
    EXPECT_EQ(GetMenuRecord(tqNative::HandleToPointer<ZSMenu>(foreign)), nullptr);
    tqNative::MenuDestroy(foreign);
}

// Native item data is just a number, so it has to be recognised as a live record before it may be
// read as one.
TEST_F(MenuFixture, ItemDataIsRecognisedOnlyAsLiveRecords)
{
    ZSMenu* menu = NewMenu();
    ASSERT_EQ(Add(menu, Action(1, "one")), 0);
    tqNative::MenuItem native;
    ASSERT_TRUE(tqNative::MenuGetItem(tqNative::PointerToHandle(menu), 0, true, native));
    ZCMenuItemRecord* record = RecogniseMenuItemRecord(native.data);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->m_Tag, 0xDEAD7371u);
    EXPECT_EQ(record->m_Version, 1u);
    // Two addresses stand for a record: its start and its tag, 304 bytes further on. Any other
    // offset, such as 8, is refused.
    EXPECT_EQ(RecogniseMenuItemRecord(native.data + 304), record) << "pointing at the tag";
    EXPECT_EQ(RecogniseMenuItemRecord(native.data + 8), nullptr);
    EXPECT_EQ(RecogniseMenuItemRecord(0x1000), nullptr);

    // Foreign item data with a tag-looking word is not a record and is handed back raw.
    alignas(16) static std::uint32_t lookalike[128] = {};
    lookalike[0] = 0xDEAD7371;
    // Word 76 lies at 76 * 4 = 304 bytes, exactly where a record has its tag, and word 0 imitates
    // a pointer to the tag itself. The tag value alone must not be enough.
    lookalike[76] = 0xDEAD7371;
    tqNative::MenuItem foreign;
    foreign.id = 0x00090000;
    foreign.text = "foreign";
    foreign.data = reinterpret_cast<std::uintptr_t>(lookalike);
    // The new item lands behind "one", at position 1, where the read below looks for it.
    ASSERT_TRUE(tqNative::MenuInsert(tqNative::PointerToHandle(menu), 0, foreign));
    ZCMenuItemInfo read;
    ASSERT_EQ(GetMenuItemByIndex(menu, 1, read, true), 0);
    EXPECT_EQ(read.GetUserData(), static_cast<void*>(lookalike));
    EXPECT_STREQ(read.m_Text.c_str(), "foreign");

    // The summary block repeats the record's text and user data.
    EXPECT_EQ(record->m_Summary.m_TextLength, 3);
    EXPECT_STREQ(record->m_Summary.m_Text, "one");
    EXPECT_EQ(record->m_Summary.m_UserData, 1u);
    Dispose(menu);
}

// The byte offsets of the record are fixed, because item data can be read by code that knows only
// the layout. Adding, resizing or reordering a member shifts those behind it and fails here by
// name.
TEST(MenuItemRecord, LayoutIsFixed)
{
    ZCMenuItemRecord* record = CreateMenuItemRecord();
    const char* base = reinterpret_cast<const char*>(record);
    struct Field
    {
        const void* at;
        std::ptrdiff_t offset;
        const char* name;
    };
    const Field fields[] = {
        {&record->m_Summary.m_UserData, 8, "summary user data"},
        {&record->m_Summary.m_TextLength, 40, "summary text length"},
        {&record->m_Summary.m_Text, 44, "summary text"},
        {&record->m_Tag, 304, "tag"},
        {&record->m_Version, 308, "version"},
        {&record->m_pMeasure, 312, "measure"},
        {&record->m_pDraw, 320, "draw"},
        {&record->m_UserData, 328, "user data"},
        {&record->m_OwnStyle, 336, "own style"},
        {&record->m_MergedStyle, 464, "merged style"},
        {&record->m_Font, 592, "font"},
        {&record->m_Pen, 600, "pen"},
        {&record->m_CheckMark, 608, "check mark"},
        {&record->m_Text, 616, "text"},
        {&record->m_Separator, 896, "separator"},
    };
    for (const Field& f : fields)
        EXPECT_EQ(static_cast<const char*>(f.at) - base, f.offset) << f.name;
    FreeMenuItemRecord(record);
    // The pointer is used only as a number here. Freeing has to take the record off the list of
    // live ones, or its old address would still be recognised.
    EXPECT_EQ(RecogniseMenuItemRecord(reinterpret_cast<std::uintptr_t>(record)), nullptr);
}
