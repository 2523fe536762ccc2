// The user-key menus' channel list and selection menu: racks of 32 inputs and their titles, the
// channels left out, the sub-items, and the list when the configuration cannot be read.
#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include "zcfakechannelsource.h"
#include "zcuserkeyselection.h"
#include "zlogcapture.h"

using namespace tqMixerAppUtils;

using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// Exercises the path from a channel source to a user-key menu. A fake source is filled with tracks
// per type, GetAllChannelInformationForUserKeyMenu flattens them into a list, and
// PopulateUserSelectionMenu groups that list into submenus whose actions carry a ZSUserKeyData
// record, read back with UserKeyDataOf. The failure tests set a result code on the source before
// reading. Generated names number from 1 and are not empty, so no input drops out of the rack
// counts for lack of a name.
std::vector<std::string> Names(const char* stem, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(std::string(stem) + std::to_string(i));
    return names;
}

// An action that opens a submenu shows that submenu's title as its text, so this works for
// categories as well as for entries.
QStringList Titles(const QMenu& menu)
{
    QStringList titles;
    for (QAction* a : menu.actions())
        titles << a->text();
    return titles;
}

// Expects the read to succeed, so a test for a failing configuration has to call the function
// itself.
ZTChannelInformationList Read(ZCFakeChannelSource& source)
{
    ZTChannelInformationList channels;
    EXPECT_EQ(GetAllChannelInformationForUserKeyMenu(source, channels), 0);
    return channels;
}

}  // namespace

// Type 2 is added before type 0 and stays first, so the list follows the source's order, not the
// numeric one. The index restarts at 0 for the second type.
TEST(UserKeySelection, ChannelListFollowsTheTrackTypeOrderWithNames)
{
    ZCFakeChannelSource source;
    source.AddTracks(2, {"Mon 1", "Mon 2"});
    source.AddTracks(0, {"Vox", ""});
    const ZTChannelInformationList channels = Read(source);
    ASSERT_EQ(channels.size(), 4u);
    EXPECT_EQ(channels[0].m_Track, tqMixerNS::ZSTrackID(2, 0));
    EXPECT_EQ(channels[0].m_Name, QStringLiteral("Mon 1"));
    EXPECT_EQ(channels[2].m_Track, tqMixerNS::ZSTrackID(0, 0));
    EXPECT_EQ(channels[2].m_Name, QStringLiteral("Vox"));
    // A nameless channel is kept in the list with an empty name.
    EXPECT_TRUE(channels[3].m_Name.isEmpty());
}

TEST(UserKeySelection, FailedConfigurationReadGivesItsResultAndNoChannels)
{
    ZCFakeChannelSource source;
    source.AddTracks(0, {"Vox"});
    source.m_ConfigResult = -19;
    // Starts with an old entry to prove that a failed read clears the list and does not leave
    // stale channels behind.
    ZTChannelInformationList channels{{tqMixerNS::ZSTrackID(1, 1), QStringLiteral("old")}};
    EXPECT_EQ(GetAllChannelInformationForUserKeyMenu(source, channels), -19);
    EXPECT_TRUE(channels.empty());
}

TEST(UserKeySelection, FailedTrackTypesReadIsLoggedAndListsNothing)
{
    ZCLogCapture log;
    ZCFakeChannelSource source;
    source.AddTracks(0, {"Vox"});
    source.m_TypesResult = -1;
    // Unlike a failed configuration read, this one still answers 0, which Read checks; the log is
    // where the failure shows.
    EXPECT_TRUE(Read(source).empty());
    bool logged = false;
    for (const auto& r : log.Records())
        logged = logged || r.m_Text.find("GetMixerParam() failed") != std::string::npos;
    EXPECT_TRUE(logged);
}

struct ZSRackCase
{
    int m_Inputs;
    bool m_ChannelWording;
    std::vector<std::pair<QString, int>> m_Racks;  // title, entries
};

class UserKeyRacks : public ::testing::TestWithParam<ZSRackCase>
{};

TEST_P(UserKeyRacks, InputsAreSplitIntoRacksOf32)
{
    const ZSRackCase& c = GetParam();
    ZCFakeChannelSource source;
    source.AddTracks(0, Names("In ", c.m_Inputs));
    QMenu menu;
    ZSUserKeyData data(21, -1);
    PopulateUserSelectionMenu(&menu, Read(source), data, {}, {}, c.m_ChannelWording);
    // Asserted, because the loop below indexes the actions by the expected racks.
    ASSERT_EQ(menu.actions().size(), static_cast<int>(c.m_Racks.size()));
    for (std::size_t i = 0; i < c.m_Racks.size(); ++i)
    {
        QMenu* rack = menu.actions()[static_cast<int>(i)]->menu();
        // menu() is null for an action without a submenu, so stop before using it.
        ASSERT_NE(rack, nullptr);
        EXPECT_EQ(rack->title(), c.m_Racks[i].first);
        EXPECT_EQ(rack->actions().size(), c.m_Racks[i].second);
    }
}

// 70 inputs split as 32 + 32 + 6, and a part-filled rack keeps its full range in the title. The
// channel wording changes the first two titles but not 65-96. With 129 inputs the last one falls
// past the 97-128 rack into a fifth group titled "None".
INSTANTIATE_TEST_SUITE_P(
    Racks, UserKeyRacks,
    ::testing::Values(
        ZSRackCase{70, true, {{"Channels 1-32", 32}, {"Channels 33-64", 32}, {"Racks 65-96", 6}}},
        ZSRackCase{33, false, {{"Racks 1-32", 32}, {"Racks 33-64", 1}}},
        ZSRackCase{129,
                   false,
                   {{"Racks 1-32", 32}, {"Racks 33-64", 32}, {"Racks 65-96", 32}, {"Racks 97-128", 32}, {"None", 1}}}));

TEST(UserKeySelection, CategoriesInOrderEmptyOnesLeftOutAndUntitledTypesSkipped)
{
    ZCFakeChannelSource source;
    // Types are added in the order 3, 2, 1 with others between, while the menu must come out as 1,
    // 2, 3: the category order is the menu's own.
    source.AddTracks(3, {"LR"});
    source.AddTracks(2, {"Mon 1", ""});
    source.AddTracks(13, {"Hidden"});
    source.AddTracks(16, {"Hidden too"});
    source.AddTracks(9, {"Odd"});
    source.AddTracks(1, {"Drums"});
    ZCLogCapture log;
    QMenu menu;
    ZSUserKeyData data(12, -1);
    PopulateUserSelectionMenu(&menu, Read(source), data, {}, {}, true);
    EXPECT_EQ(Titles(menu), (QStringList{"Groups", "Aux", "L-R"}));
    int untitled = 0;
    for (const auto& r : log.Records())
        untitled += r.m_Text == "This track has no title" ? 1 : 0;
    EXPECT_EQ(untitled, 1);  // type 9 only; 13 and 16 quietly
}

TEST(UserKeySelection, EntriesCarryTheTrackAndSubItemsTheirIdAsParam)
{
    ZCFakeChannelSource source;
    source.AddTracks(1, {"Drums", "Keys"});
    source.AddTracks(12, {"Link 1"});
    QMenu menu;
    ZSUserKeyData data(22, -1);
    // Sub-items turn a channel entry into a submenu of its own. Type 12 is listed as left out, so
    // "Link 1" gives no category.
    PopulateUserSelectionMenu(&menu, Read(source), data, {{1, "EQ"}, {4, "Slot 1"}}, {12}, false);
    ASSERT_EQ(Titles(menu), QStringList{"Groups"});
    QMenu* groups = menu.actions()[0]->menu();
    ASSERT_EQ(groups->actions().size(), 2);
    QMenu* keys = groups->actions()[1]->menu();
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(Titles(*keys), (QStringList{"EQ", "Slot 1"}));
    // "Slot 1" sits at position 1 but has id 4, so a param of 4 proves that the id is stored and
    // not the position. The track index 1 comes from "Keys", the second group.
    const ZSUserKeyData slot1 = UserKeyDataOf(keys->actions()[1]);
    EXPECT_EQ(slot1.m_Function, 22);
    EXPECT_EQ(slot1.m_Param, 4);
    EXPECT_EQ(slot1.m_TrackType, 1);
    EXPECT_EQ(slot1.m_TrackIndex, 1);
}

TEST(UserKeySelection, ActionWithoutRecordReadsAsFreshRecord)
{
    QAction plain(QStringLiteral("x"));
    // The action does hold data, but an int and not a record; reading it must fall back to the
    // defaults.
    plain.setData(42);
    const ZSUserKeyData data = UserKeyDataOf(&plain);
    EXPECT_EQ(data.m_Function, 0);
    EXPECT_STREQ(data.m_LongText, "None");
}
