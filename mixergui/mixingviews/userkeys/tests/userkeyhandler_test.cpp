// The user-key handler: the texts it composes, the command it sends with an assignment, the key
// menu it builds and the channel history.
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>

#include "zcfakeuserkeyhelper.h"
#include "zcuserkeyhandler_kq4.h"

namespace {

// Each test starts with a handler of its own, wired both ways to a fake main window: the handler
// gets the helper's address, and the helper gets the handler's, so it can ask for the composed
// texts while a command is being made. Tests set the helper's fields to change what the window
// answers, call the handler, then look at its stored records, its menu or the command bytes
// gathered in m_Sent.
class UserKeyHandlerTest : public ::testing::Test
{
protected:
    UserKeyHandlerTest()
    {
        // A name's place in the list is its track index, and the cases below use those numbers, so
        // new names belong at the end. The last three names put a character across the short
        // label's end: after abcde the emoji's two UTF-16 units would make seven, after abcd the
        // flag's four would make eight, and the expected labels keep to six.
        m_Helper.m_Source.AddTracks(0, {"In 1", "In 2", "Vox", "Kickdrum", u8"Gesang Ü", u8"abcde\U0001F3B8xyz",
                                        u8"abcd\U0001F1E9\U0001F1EAxy", u8"abcdee\u0301x"});
        // The empty name in the middle makes menu position and track index differ: IEM Bass is the
        // second entry listed but has index 2.
        m_Helper.m_Source.AddTracks(2, {"Wedge", "", "IEM Bass"});
        // Type 12 is past the end of the prefix table, which stops at 8; it also supplies the Link
        // group of the channel menus.
        m_Helper.m_Source.AddTracks(12, {"Link A"});
        m_Helper.m_pHandler = &m_Handler;
    }

    // The texts of one record assigned to key (5, 0).
    std::pair<std::string, std::string> Compose(const ZSUserKeyData& record)
    {
        // Each call overwrites the same key, so a test that needs two records at once can't use
        // this helper.
        m_Handler.AssignUserKey(ZTUserKey(5, 0), record, eUserKeyDataSource_Menu);
        ZTUserKeyTexts texts;
        m_Handler.UpdateUserKeyTexts(texts);
        // The long text comes first here, while the case table lists the short one first. A key
        // left out of the map would read as two empty strings, since operator[] adds it.
        return {texts[ZTUserKey(5, 0)][0], texts[ZTUserKey(5, 0)][1]};
    }

    static QStringList Titles(const QMenu& menu)
    {
        QStringList titles;
        for (QAction* a : menu.actions())
            titles << a->text();
        return titles;
    }
    // The title must match exactly, and PrepareKeyMenu must have run before. The result is null
    // when no entry has the title or when the entry has no submenu.
    QMenu* SubMenu(const QString& title)
    {
        for (QAction* a : m_Handler.KeyMenu()->actions())
            if (a->text() == title)
                return a->menu();
        return nullptr;
    }

    // Declared before the handler because members are built in this order and destroyed in
    // reverse: the helper exists when its address is passed and outlives the handler that holds
    // it.
    ZCFakeUserKeyHelper m_Helper;
    ZCUserKeyHandler_KQ4 m_Handler{&m_Helper, nullptr};
};

struct ZSTextCase
{
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* m_Name;
    ZSUserKeyData m_Record;
    std::string m_Short;
    std::string m_Long;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test beside the fixture's.
class UserKeyTexts : public UserKeyHandlerTest, public ::testing::WithParamInterface<ZSTextCase>
{};

TEST_P(UserKeyTexts, ComposedFromTheTables)
{
    const ZSTextCase& c = GetParam();
    const auto texts = Compose(c.m_Record);
    EXPECT_EQ(texts.second, c.m_Short);
    EXPECT_EQ(texts.first, c.m_Long);
}

// The numbers in a record count from 0 and most labels from 1: scene 4 gives Scn5. For ViewPlugin,
// "%1%2P%3" takes prefix C for type 0, 2 + 1 = 3 for the track and E for slot 1, which gives C3PE.
// For Bypass, slot 4 has the short text 1, hence C3-1 IN. Talkback presets are not shifted,
// because 0 stands for All: 3 gives P3.
INSTANTIATE_TEST_SUITE_P(
    Functions, UserKeyTexts,
    ::testing::Values(
        ZSTextCase{"None", ZSUserKeyData(0, -1), "None", "None"},
        ZSTextCase{"RecallScene", ZSUserKeyData(10, 4), "Scn5", "Recall Scene 5"},
        ZSTextCase{"HotScene", ZSUserKeyData(9, 0), "ScnHt1", "Recall Hot Scene 1"},
        ZSTextCase{"Mute", ZSUserKeyData(21, -1, 0, 2), "C3Mut", "MuteChannel: Vox"},
        ZSTextCase{"ViewPlugin", ZSUserKeyData(13, 1, 0, 2), "C3PE", "Vox Plugin EQ"},
        ZSTextCase{"Bypass", ZSUserKeyData(22, 4, 0, 2), "C3-1 IN", "Bypass Vox Plugin Slot 1"},
        ZSTextCase{"TalkbackAll", ZSUserKeyData(25, 0), "TB All", "TB Preset: All"},
        ZSTextCase{"TalkbackPreset", ZSUserKeyData(25, 3), "TB P3", "TB Preset: P3"},
        ZSTextCase{"ToggleView", ZSUserKeyData(16, 2), "Channel", "Toggle View: Channel"},
        ZSTextCase{"CustomLayer", ZSUserKeyData(33, 1), "Cstm", "Custom Layer: Mixer2"},
        ZSTextCase{"CopyMixToAux", ZSUserKeyData(28, -1, 2, 2), "MxToA3", "CopyMainMixToAux 3"},
        ZSTextCase{"Plain", ZSUserKeyData(44, -1), "ClrSolo", "Clear Solo"},
        // Names are shortened for the short labels of 12 and 27 only.
        ZSTextCase{"ViewChannelShortened", ZSUserKeyData(12, -1, 0, 3), "Kckdrm", "View Channel: Kickdrum"},
        ZSTextCase{"AuxFlipShortened", ZSUserKeyData(27, -1, 2, 2), "IEMBss", "AuxFlip Mixer1: IEM Bass"},
        ZSTextCase{"MuteLongNameKept", ZSUserKeyData(21, -1, 0, 3), "C4Mut", "MuteChannel: Kickdrum"},
        ZSTextCase{"NonAsciiName", ZSUserKeyData(12, -1, 0, 4), u8"Gesang", u8"View Channel: Gesang Ü"},
        ZSTextCase{"NonAsciiMute", ZSUserKeyData(21, -1, 0, 4), "C5Mut", u8"MuteChannel: Gesang Ü"},
        // The short label keeps what the user sees as one character whole or leaves
        // it out: an emoji, a flag, a letter with its accent.
        ZSTextCase{"EmojiAcrossTheLabel", ZSUserKeyData(12, -1, 0, 5), "abcde", u8"View Channel: abcde\U0001F3B8xyz"},
        ZSTextCase{"FlagAcrossTheLabel", ZSUserKeyData(12, -1, 0, 6), "abcd",
                   u8"View Channel: abcd\U0001F1E9\U0001F1EAxy"},
        ZSTextCase{"AccentAcrossTheLabel", ZSUserKeyData(27, -1, 0, 7), "abcde", u8"AuxFlip Mixer1: abcdee\u0301x"},
        // A channel that no longer exists, and a track type without a prefix.
        ZSTextCase{"MissingChannel", ZSUserKeyData(21, -1, 0, 40), "C41Mut", "MuteChannel: "},
        ZSTextCase{"NoPrefix", ZSUserKeyData(21, -1, 12, 0), "1Mut", "MuteChannel: Link A"}),
    [](const ::testing::TestParamInfo<ZSTextCase>& info) { return std::string(info.param.m_Name); });

struct ZSCutCase
{
    QString m_Text;
    // The bytes of UTF-8 expected in the field, without the terminator.
    std::size_t m_Bytes;
};

class UserKeyTextCut : public ::testing::TestWithParam<ZSCutCase>
{};

TEST_P(UserKeyTextCut, CutAtACharacterBoundaryWithinTheField)
{
    char field[ZSUserKeyData::kTextSize];
    // Filled with x so that the terminator strlen finds is one the copy wrote, not a zero that
    // happened to be there.
    std::memset(field, 'x', sizeof field);
    CopyUserKeyText(field, sizeof field, GetParam().m_Text);
    EXPECT_EQ(std::strlen(field), GetParam().m_Bytes);
    // What is kept is whole characters of the text.
    const QString kept = QString::fromUtf8(field);
    EXPECT_TRUE(GetParam().m_Text.startsWith(kept));
    // fromUtf8 puts U+FFFD where a sequence was cut in the middle.
    EXPECT_FALSE(kept.contains(QChar::ReplacementCharacter));
}

// The field leaves 64 bytes for text. One letter and 31 two-byte characters make 63, and another
// would end at 65. After 60 letters, half a flag would end exactly at 64, yet the flag is one
// character and goes whole. After 63 letters the e alone would fit, but with its two-byte accent
// it would end at 66, so both go.
INSTANTIATE_TEST_SUITE_P(
    Texts, UserKeyTextCut,
    ::testing::Values(ZSCutCase{QString(64, QLatin1Char('a')), 64}, ZSCutCase{QString(70, QLatin1Char('a')), 64},
                      // 40 two-byte characters: 80 bytes, cut to 32 whole ones.
                      ZSCutCase{QString(40, QChar(0x00DC)), 64},
                      // One byte then two-byte characters: the 64th byte would split one.
                      ZSCutCase{QStringLiteral("a") + QString(40, QChar(0x00DC)), 63},
                      // Three-byte characters: 21 fit in 63 bytes.
                      ZSCutCase{QString(30, QChar(0x20AC)), 63},
                      // A flag (eight bytes) whose first half would fit.
                      ZSCutCase{QString(60, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F1E9\U0001F1EA"), 60},
                      // A letter whose accent would not fit goes with it.
                      ZSCutCase{QString(63, QLatin1Char('a')) + QStringLiteral("e\u0301"), 63}));

TEST_F(UserKeyHandlerTest, AssignmentSendsTheByteExactCommandWithComposedTexts)
{
    // The spy records only what is emitted after it is made, so it comes before the assignment.
    QSignalSpy selected(&m_Handler, &ZCUserKeyHandler::userKeyItemSelected);
    ZSUserKeyData record(21, -1, 0, 2);
    // Texts unlike the composed ones, so the checks can tell which pair the record keeps and which
    // the command carries.
    record.SetTexts("given long", "given short");
    m_Handler.AssignUserKey(ZTUserKey(5, 3), record, eUserKeyDataSource_Engine);

    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][1].toInt(), 1);
    // The stored record keeps the texts it was given.
    EXPECT_STREQ(m_Handler.GetUserKeyData(ZTUserKey(5, 3)).m_LongText, "given long");

    ASSERT_EQ(m_Helper.m_Sent.size(), 1u);
    const std::vector<uint8_t>& b = m_Helper.m_Sent[0];
    // The key record starts at 157 and has 146 bytes, so it ends the command exactly: 157 + 146 =
    // 303.
    ASSERT_EQ(b.size(), 303u);
    // Copied out rather than read through a cast pointer, since offsets such as 157 are not
    // aligned for an int32_t.
    auto i32 = [&](std::size_t at) {
        int32_t v;
        std::memcpy(&v, &b[at], 4);
        return v;
    };
    double number = 0;
    std::memcpy(&number, &b[20], 8);
    EXPECT_EQ(i32(0), 303);
    EXPECT_EQ(i32(4), 37);
    EXPECT_EQ(i32(8), 6);
    EXPECT_EQ(i32(12), 5);
    EXPECT_EQ(i32(16), 0);
    // The key's second number travels as a double, its first as an integer at 12.
    EXPECT_EQ(number, 3.0);
    // All that lies between the end of the double and the key record must be zero.
    for (std::size_t at = 28; at <= 156; ++at)
        EXPECT_EQ(b[at], 0) << at;
    EXPECT_EQ(i32(157), 21);
    EXPECT_EQ(i32(161), -1);
    EXPECT_EQ(i32(165), 0);
    EXPECT_EQ(i32(169), 2);
    // The record's long text is at 16 and its short text at 81, so in the command they are at 157
    // + 16 = 173 and 157 + 81 = 238.
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[173]), "MuteChannel: Vox");
    EXPECT_STREQ(reinterpret_cast<const char*>(&b[238]), "C3Mut");
    // The text's 16 characters and its terminator take 17 bytes; the rest of the 65-byte field
    // must be zero too.
    for (std::size_t at = 173 + 17; at < 238; ++at)
        EXPECT_EQ(b[at], 0) << at;
}

TEST_F(UserKeyHandlerTest, WithoutTextsFromTheWindowTheCommandCarriesEmptyTexts)
{
    m_Helper.m_pHandler = nullptr;  // no engine link: the window fills nothing
    m_Handler.AssignUserKey(ZTUserKey(5, 1), ZSUserKeyData(24, -1), eUserKeyDataSource_Menu);
    ASSERT_EQ(m_Helper.m_Sent.size(), 1u);
    // Both text fields, 2 x 65 bytes up to the end. The record itself holds "None", so this also
    // shows that the command doesn't fall back on the record's own texts.
    for (std::size_t at = 173; at < 303; ++at)
        EXPECT_EQ(m_Helper.m_Sent[0][at], 0) << at;
}

TEST_F(UserKeyHandlerTest, UnknownKeyReadsAsDefaultRecordAndFunctionZeroIsStored)
{
    const ZSUserKeyData& unknown = m_Handler.GetUserKeyData(ZTUserKey(5, 9));
    EXPECT_EQ(unknown.m_Function, 0);
    EXPECT_EQ(unknown.m_Param, -1);
    EXPECT_STREQ(unknown.m_ShortText, "None");
    m_Handler.AssignUserKey(ZTUserKey(5, 2), ZSUserKeyData(0, -1), eUserKeyDataSource_Menu);
    ZTUserKeyTexts texts;
    m_Handler.UpdateUserKeyTexts(texts);
    // Clearing a key stores function 0 instead of removing the entry, so the key still gets its
    // texts. count is used because operator[] would add the key itself.
    EXPECT_EQ(texts.count(ZTUserKey(5, 2)), 1u);
}

// ---- channel history ----

TEST_F(UserKeyHandlerTest, HistoryWithOneEntryGivesNoChannelAndKeepsIt)
{
    m_Helper.m_Current = tqMixerNS::ZSTrackID(0, 1);
    m_Handler.OnCurrentChannelChanged();
    // The only entry is the current channel, so there is nothing to go back to; (-1, -1) says so.
    EXPECT_EQ(m_Handler.PopPreviousChannel(), tqMixerNS::ZSTrackID(-1, -1));
    EXPECT_EQ(m_Handler.ChannelHistorySize(), 1u);
}

TEST_F(UserKeyHandlerTest, HistoryWalksBackOneStepAndKeepsThePrevious)
{
    for (int i : {0, 1, 2})
    {
        m_Helper.m_Current = tqMixerNS::ZSTrackID(0, i);
        m_Handler.OnCurrentChannelChanged();
    }
    // The history is 0, 1, 2. The pop drops 2, the current channel, and returns 1 but leaves it as
    // the newest entry; the next pop therefore gives 0, and the last finds a single entry.
    EXPECT_EQ(m_Handler.PopPreviousChannel(), tqMixerNS::ZSTrackID(0, 1));
    EXPECT_EQ(m_Handler.ChannelHistorySize(), 2u);
    EXPECT_EQ(m_Handler.PopPreviousChannel(), tqMixerNS::ZSTrackID(0, 0));
    EXPECT_EQ(m_Handler.PopPreviousChannel(), tqMixerNS::ZSTrackID(-1, -1));
}

TEST_F(UserKeyHandlerTest, HistoryIgnoresARepeatAndAFailedRead)
{
    m_Helper.m_Current = tqMixerNS::ZSTrackID(2, 0);
    m_Handler.OnCurrentChannelChanged();
    m_Handler.OnCurrentChannelChanged();
    EXPECT_EQ(m_Handler.ChannelHistorySize(), 1u);
    m_Helper.m_Current = tqMixerNS::ZSTrackID(2, 1);
    // The helper's channel has changed as well, so an entry would show up if the handler
    // overlooked the failing result.
    m_Helper.m_CurrentResult = -7;
    m_Handler.OnCurrentChannelChanged();
    EXPECT_EQ(m_Handler.ChannelHistorySize(), 1u);
    // A channel left and come back to is a new entry.
    m_Helper.m_CurrentResult = 0;
    m_Handler.OnCurrentChannelChanged();
    m_Helper.m_Current = tqMixerNS::ZSTrackID(2, 0);
    m_Handler.OnCurrentChannelChanged();
    // Only the newest entry is compared with the current channel: (2, 0), (2, 1), (2, 0) are three
    // entries.
    EXPECT_EQ(m_Handler.ChannelHistorySize(), 3u);
}

// ---- key menu ----

TEST_F(UserKeyHandlerTest, KeyMenuListsEveryOfferedFunctionOnceEvenWhenPreparedTwice)
{
    m_Handler.PrepareKeyMenu(ZTUserKey(5, 0));
    // The second preparation must replace the entries of the first, not add to them.
    m_Handler.PrepareKeyMenu(ZTUserKey(5, 0));
    const QStringList titles = Titles(*m_Handler.KeyMenu());
    EXPECT_EQ(titles.size(), 41);  // "None" and the 40 functions with a long description
    EXPECT_EQ(titles.first(), QStringLiteral("None"));
    EXPECT_EQ(titles.count(QStringLiteral("TALK")), 1);
    EXPECT_EQ(titles.last(), QStringLiteral("Toggle All VGain"));
    EXPECT_EQ(Titles(*SubMenu("Recall Hot Scene")), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(Titles(*SubMenu("Toggle View")), (QStringList{"Mixer1", "Mixer2", "Channel", "Show", "Patch", "Setup"}));
    // All comes last in the menu although its parameter is 0, so Preset 1 to Preset 8 stand at
    // positions 0 to 7 with parameters 1 to 8.
    EXPECT_EQ(Titles(*SubMenu("TB Preset")), (QStringList{"Preset 1", "Preset 2", "Preset 3", "Preset 4", "Preset 5",
                                                          "Preset 6", "Preset 7", "Preset 8", "All"}));
    EXPECT_EQ(Titles(*SubMenu("AuxFlip Mixer1")), (QStringList{"Wedge", "IEM Bass"}));
    // The second entry carries track index 2, not its menu position 1, because the unnamed aux
    // between the two is left out.
    const ZSUserKeyData iem = tqMixerAppUtils::UserKeyDataOf(SubMenu("CopyMainMixToAux")->actions()[1]);
    EXPECT_EQ(iem.m_Function, 28);
    EXPECT_EQ(iem.m_TrackType, 2);
    EXPECT_EQ(iem.m_TrackIndex, 2);
}

TEST_F(UserKeyHandlerTest, PluginMenusNeverListLinksButChannelMenusDo)
{
    m_Handler.PrepareKeyMenu(ZTUserKey(5, 0));
    EXPECT_TRUE(Titles(*SubMenu("MuteChannel")).contains(QStringLiteral("Link")));
    EXPECT_TRUE(Titles(*SubMenu("View Channel")).contains(QStringLiteral("Link")));
    EXPECT_FALSE(Titles(*SubMenu("Plugin Bypass")).contains(QStringLiteral("Link")));
    EXPECT_FALSE(Titles(*SubMenu("ViewPlugin")).contains(QStringLiteral("Link")));
    // A plug-in entry offers the eleven named slots.
    QMenu* racks = SubMenu("Plugin Bypass")->actions()[0]->menu();
    ASSERT_NE(racks, nullptr);
    // The title gives the page's full range, although the fixture has only eight channels.
    EXPECT_EQ(racks->title(), QStringLiteral("Channels 1-32"));
    // The third entry of the first page is Vox, track (0, 2).
    QMenu* vox = racks->actions()[2]->menu();
    ASSERT_NE(vox, nullptr);
    EXPECT_EQ(vox->actions().size(), 11);
}

TEST_F(UserKeyHandlerTest, ViewSubMenusOfferOnlyExistingViewsAndScenesDisableWhenNone)
{
    // View 1 is Mixer2, which leaves Mixer1 alone in the Spill menu.
    m_Helper.m_HasViews[1] = false;
    m_Handler.PrepareKeyMenu(ZTUserKey(5, 0));
    EXPECT_EQ(Titles(*SubMenu("Spill")), QStringList{"Mixer1"});
    EXPECT_FALSE(SubMenu("Recall Scene")->isEnabled());
    m_Helper.m_SceneCount = 3;
    m_Handler.PrepareKeyMenu(ZTUserKey(5, 0));
    // Looked up again after the second preparation, so the test doesn't depend on the earlier menu
    // object.
    QMenu* scenes = SubMenu("Recall Scene");
    EXPECT_TRUE(scenes->isEnabled());
    ASSERT_EQ(scenes->actions().size(), 3);
    // The scene parameter counts from 0, so the third scene carries 2.
    EXPECT_EQ(tqMixerAppUtils::UserKeyDataOf(scenes->actions()[2]).m_Param, 2);
}

TEST_F(UserKeyHandlerTest, FailedChannelReadLeavesChannelMenusEmptyButBuildsTheRest)
{
    m_Helper.m_Source.m_ConfigResult = -19;
    m_Handler.PrepareKeyMenu(ZTUserKey(5, 0));
    // The submenu is there even when its channels can't be read; it is only empty.
    EXPECT_TRUE(SubMenu("MuteChannel")->isEmpty());
    EXPECT_EQ(SubMenu("Recall Hot Scene")->actions().size(), 8);
}

TEST_F(UserKeyHandlerTest, ChosenEntryAssignsTheMenuKey)
{
    // The clicked action carries a record but no key; the handler stores the record under the key
    // set here.
    m_Handler.SetMenuKey(ZTUserKey(5, 6));
    m_Handler.PrepareKeyMenu(ZTUserKey(5, 6));
    QAction* preset3 = SubMenu("TB Preset")->actions()[2];
    m_Handler.OnMenuItemClicked(preset3);
    const ZSUserKeyData& stored = m_Handler.GetUserKeyData(ZTUserKey(5, 6));
    EXPECT_EQ(stored.m_Function, 25);
    EXPECT_EQ(stored.m_Param, 3);
    ASSERT_EQ(m_Helper.m_Sent.size(), 1u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&m_Helper.m_Sent[0][238]), "TB P3");
}

TEST(UserKeyButtons, ButtonNameGivesTheKeyNumber)
{
    // The button's number counts from 1 and the key's from 0. A name without a usable number gives
    // 0xFFFF, since 0 is a real key.
    EXPECT_EQ(ZCUserKeyHandler::KeyNumberFromButtonName(QStringLiteral("userKeyButton_16")), 15);
    EXPECT_EQ(ZCUserKeyHandler::KeyNumberFromButtonName(QStringLiteral("userKeyButton_1")), 0);
    EXPECT_EQ(ZCUserKeyHandler::KeyNumberFromButtonName(QStringLiteral("userKeyButton")), 0xFFFF);
    EXPECT_EQ(ZCUserKeyHandler::KeyNumberFromButtonName(QStringLiteral("userKeyButton_x")), 0xFFFF);
}

}  // namespace
