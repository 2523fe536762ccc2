// The header trees the manager builds: device columns and rows from the assigned inventory, the
// host-channel rows and columns from the engine's strips, their fillers and placeholders, the
// channel grouping they rest on, and the registration of every line.
#include <gtest/gtest.h>

#include "patchtestsupport.h"
#include "zlogcapture.h"

using tqMixerNS::ZSTrackID;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// Recurses to the lowest cells, where each node without children counts as one. So a root without
// children gives 1, not 0, and the three channels of "Stage Box" give 3 although they sit under
// two type cells.
int LeafCount(const ZSMatrixHeaderNode* node)
{
    if (!node->pFirstChild)
        return 1;
    int count = 0;
    for (const ZSMatrixHeaderNode* child = node->pFirstChild; child; child = child->pNextSibling)
        count += LeafCount(child);
    return count;
}

// The texts from a root down its first line.
std::vector<std::string> FirstLineTexts(const ZSMatrixHeaderNode* root)
{
    // Follows pFirstChild alone, so siblings stay out and the result holds one text per level,
    // root first. A null root gives an empty vector instead of a crash.
    std::vector<std::string> texts;
    for (const ZSMatrixHeaderNode* node = root; node; node = node->pFirstChild)
        texts.emplace_back(node->szText);
    return texts;
}

// Both accessors look the tree up afresh through the current sub view. A test must call Show
// before it builds or reads, and a call after a rebuild sees the new tree.
class HeaderTrees : public PatchManagerTest
{
protected:
    // The handles used below fit eight times AddDevice's second argument plus its third: 1 and 2
    // give 10, 0 and 4 give 4. A handle that fits no added device would select nothing the test
    // knows of.
    void SelectColumns(std::initializer_list<int> handles)
    {
        for (int h : handles)
            client.ColDeviceSelection().insert(h);
    }
    // Null until a column tree has been built for the view, which the last test relies on. The
    // view data itself is dereferenced unchecked, so the current sub view must be a valid one.
    const ZSMatrixHeaderTree* ColTree() { return manager.GetViewData(client.GetCurrentSubView())->pColTree; }
    const ZSMatrixHeaderTree* RowTree() { return manager.GetViewData(client.GetCurrentSubView())->pRowTree; }
};

// ---- channel grouping ----

TEST(ChannelGroups, GroupsByMajorTypeInByteOrderAndReportsBadEntriesWithoutStopping)
{
    // The capture has to exist before the calls below, or their messages would not be found in it.
    ZCLogCapture log;
    // With a channel count of 7, id 9 is out of range and the second id 1 is a duplicate. "A3" has
    // a false flag and is left out without an error. "D2" stands after both bad entries, so
    // finding it proves that the loop went on.
    const std::vector<ZSPatchDeviceChannel> entries = {
        {0, "Digital", "AES", "D1", true}, {1, "Analog", "Mic", "A1", true},  {2, "Analog", "Line", "A2", true},
        {3, "Analog", "Mic", "A3", false}, {9, "Analog", "Mic", "bad", true}, {1, "Analog", "Mic", "dup", true},
        {5, "Digital", "AES", "D2", true},
    };
    ZTChannelGroups groups;
    // The duplicate is the last error met; the illegal id before it is reported too.
    EXPECT_EQ(-17, ZCMatrixManager::PrepareChannelsInfoListMapByChannelType(groups, 7, entries.data(), 0));
    EXPECT_TRUE(log.Contains("Illegal channel index"));
    EXPECT_TRUE(log.Contains("Duplicate channels"));
    ASSERT_EQ(2u, groups.size());
    // "Digital" was entered first, yet "Analog" leads, because the map sorts by the bytes of the
    // major type and not by arrival.
    const auto analog = groups.begin();
    EXPECT_EQ("Analog", analog->first.majorType);
    EXPECT_EQ("Mic", analog->first.minorType) << "the group keeps the minor type of its first entry";
    EXPECT_EQ((std::vector<int>{1, 2}),
              (std::vector<int>{analog->second.begin()->first, std::next(analog->second.begin())->first}));
    // The digital group holds ids 0 and 5, the latter read after the errors.
    EXPECT_EQ(2u, std::next(groups.begin())->second.size());

    // A count of zero is no error, but the groups left from the call before must be cleared. A
    // null entry list with a count of 3 is refused with -1.
    EXPECT_EQ(0, ZCMatrixManager::PrepareChannelsInfoListMapByChannelType(groups, 0, entries.data(), 0));
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(-1, ZCMatrixManager::PrepareChannelsInfoListMapByChannelType(groups, 3, nullptr, 0));
}

// The last argument, 0 above and 1 here, decides whether the minor type splits a group. Ids 0 and
// 2 share "Mic" and id 1 gets "Line", where the other mode would put all three under "Analog".
TEST(ChannelGroups, NumberedGroupsKeepMinorTypesApart)
{
    const std::vector<ZSPatchDeviceChannel> entries = {
        {0, "Analog", "Mic", "A", true}, {1, "Analog", "Line", "B", true}, {2, "Analog", "Mic", "C", true}};
    ZTChannelGroups groups;
    EXPECT_EQ(0, ZCMatrixManager::PrepareChannelsInfoListMapByChannelType(groups, 3, entries.data(), 1));
    ASSERT_EQ(2u, groups.size());
    // "Mic" comes first although "Line" is lower in byte order, so the number given at first sight
    // decides the order. Numbering starts at 1.
    EXPECT_EQ("Mic", groups.begin()->first.minorType);
    EXPECT_EQ(2u, groups.begin()->second.size());
    EXPECT_EQ(1, groups.begin()->first.iOrder);
}

// The two common types have fixed forms with a leading blank, which the row test below expects in
// its cells. "MADI" becomes its first two letters without a blank, and an empty name stays empty.
TEST(ChannelGroups, ShortTypeNames)
{
    EXPECT_EQ("", ZCMatrixManager::GetShortChannelTypeName(""));
    EXPECT_EQ(" An", ZCMatrixManager::GetShortChannelTypeName("Analog"));
    EXPECT_EQ(" Dg", ZCMatrixManager::GetShortChannelTypeName("Digital"));
    EXPECT_EQ("MA", ZCMatrixManager::GetShortChannelTypeName("MADI"));
}

// ---- device columns ----

TEST_F(HeaderTrees, DeviceColumnsGroupChannelsRegisterLinesAndFillToTheMinimum)
{
    // The table starts with four inputs and no outputs, then gets three outputs by hand. Sub view
    // 2 shows outputs, so a build that took the inputs by mistake would give four leaves here and
    // not three.
    ZSTestDeviceTable box = MakeTable(4, 0);
    box.outputs = {{0, "Analog", "Line", "Out 1"}, {1, "Analog", "Line", "Out 2"}, {2, "Digital", "AES", "D 1"}};
    AddDevice(0, 1, 2, "Stage Box", kBoxMac, box);
    AddDevice(1, 0, 4, "Laptop", kHostMac, MakeTable(2, 2));
    Show(2);
    SelectColumns({10, 4});
    ASSERT_EQ(0, manager.BuildColumnHeaderTree(false));
    const ZSMatrixHeaderTree* tree = ColTree();
    ASSERT_NE(nullptr, tree);
    ASSERT_EQ(3, tree->iRootCount) << "two devices and a filler: 5 channels < 48";
    EXPECT_EQ(4, tree->iLevelCount);
    const ZSMatrixHeaderNode* box0 = tree->ppRoots[0];
    EXPECT_STREQ("Stage Box", box0->szText);
    // A parent is as wide as its leaves together: three channels at the 18 pixels of zoom level 3
    // make 54.
    EXPECT_EQ(3 * 18, box0->iWidth);
    EXPECT_EQ(2, box0->iChildCount) << "one major-type cell per group";
    EXPECT_EQ((std::vector<std::string>{"Stage Box", "Analog", "Line", "Out 1"}), FirstLineTexts(box0));
    EXPECT_EQ(3, LeafCount(box0));
    EXPECT_EQ(1, box0->bEnabled);
    EXPECT_EQ(1, box0->bOwnedByThisHost);
    // Output columns are registered by the output track of the device and the channel id.
    const auto& tracks = manager.ColTracks();
    // The key is track type 11 with the device handle 10, then the channel id 2. The line found is
    // (0, 2): root slot 0 and the third leaf below it, counted across both type groups.
    const auto digital = tracks.find(ZSMatrixTrackChannel{ZSTrackID(11, 10), 2});
    // Stops the test here if the key is missing, since the next line dereferences the iterator and
    // end() must not be dereferenced.
    ASSERT_NE(tracks.end(), digital);
    EXPECT_EQ(ZSMatrixLine(0, 2), digital->second.matrixLine);
    EXPECT_NE(tracks.end(), tracks.find(ZSMatrixTrackChannel{ZSTrackID(11, 4), 1}));
    // Three box outputs and two laptop outputs. The 43 filler columns are absent, so a look-up by
    // line cannot land on a column without a channel.
    EXPECT_EQ(5u, manager.ColLines().size());
    EXPECT_EQ(1, manager.ColSlotDevices().at(1).iKind);
    // The filler carries the missing 43 columns, and no line of its own.
    const ZSMatrixHeaderNode* filler = tree->ppRoots[2];
    EXPECT_EQ(1, filler->bPlaceholder);
    EXPECT_EQ(43, LeafCount(filler));
    EXPECT_EQ(43 * 18, filler->iWidth);
    // Its header says the columns stand for no device, in the device names' font and colour.
    EXPECT_STREQ("No device", filler->szText);
    EXPECT_STREQ(box0->szFontFamily, filler->szFontFamily);
    EXPECT_EQ(box0->iFontSize, filler->iFontSize);
    EXPECT_EQ(box0->uiTextColor, filler->uiTextColor);
}

// 48 channels meet the minimum of 48 exactly, so the single root shows that the filler is made for
// a shortfall and not at equality. Sub view 0 takes device inputs, registered under track type 10;
// id 47 is the last of the 48 counted from 0.
TEST_F(HeaderTrees, EnoughChannelsNeedNoFillerAndInputViewsShowDeviceInputs)
{
    AddDevice(0, 0, 1, "Rack", kBoxMac, MakeTable(48, 2));
    Show(0);
    SelectColumns({1});
    ASSERT_EQ(0, manager.BuildColumnHeaderTree(false));
    ASSERT_EQ(1, ColTree()->iRootCount);
    EXPECT_EQ(48, LeafCount(ColTree()->ppRoots[0]));
    EXPECT_NE(manager.ColTracks().end(), manager.ColTracks().find(ZSMatrixTrackChannel{ZSTrackID(10, 1), 47}));
}

// Two different causes lead to the same placeholder. The host has four channels each way but no
// connection, so its channels are not shown; the box is connected but has none. Each gets six
// blank columns, 6 * 18 = 108 pixels wide.
TEST_F(HeaderTrees, UnconnectedHostsAndDevicesWithoutChannelsShowSixEmptyColumns)
{
    AddDevice(1, -1, 3, "Offline Host", kHostMac, MakeTable(4, 4), false);
    AddDevice(0, 0, 1, "Empty Box", kBoxMac, MakeTable(0, 0));
    Show(3);
    SelectColumns({3, 1});
    ASSERT_EQ(0, manager.BuildColumnHeaderTree(false));
    for (int slot : {0, 1})
    {
        const ZSMatrixHeaderNode* root = ColTree()->ppRoots[slot];
        EXPECT_EQ(1, root->bPlaceholder) << slot;
        EXPECT_EQ(0, root->bEnabled) << slot;
        EXPECT_EQ(6 * 18, root->iWidth) << slot;
        EXPECT_EQ(6, LeafCount(root)) << slot;
    }
}

// The error path must still send the column headers once. The test compares the sent address with
// the tree now in the view, because a library left with the earlier address would read freed
// nodes.
TEST_F(HeaderTrees, AFailedBuildHandsTheLibraryTheTreeItNowHas)
{
    AddDevice(0, 0, 1, "Box", kBoxMac, MakeTable(0, 8));
    wnd.ownership.clear();  // the ownership cannot be read: the device fails
    Show(2);
    SelectColumns({1});
    EXPECT_EQ(-1, manager.BuildColumnHeaderTree(false));
    const auto sent = EventsOfType(eMatrixEvent_ColumnHeaders);
    ASSERT_EQ(1u, sent.size());
    // The library gets the partial tree the view holds, never the freed one it had before, and
    // only the roots that were made.
    EXPECT_EQ(ColTree(), sent[0].data.pData);
    // The library walks the slots below iRootCount, so a build that stops half way has to lower
    // the count to the roots it made. An empty slot inside the range would be followed as a null
    // pointer.
    for (int32_t slot = 0; slot < ColTree()->iRootCount; ++slot)
        EXPECT_NE(nullptr, ColTree()->ppRoots[slot]) << slot;
}

TEST_F(HeaderTrees, RootsStopAtTheViewsMaximum)
{
    // Twenty devices are selected and sub view 0 allows 16 column roots. The four left over are
    // dropped without an error, and the slot devices stop at the same 16, which keeps slots and
    // roots in step.
    for (int i = 0; i < 20; ++i)
    {
        // The text has 17 characters, so 18 bytes hold it with its terminator. The last byte
        // differs per device, which keeps the MAC addresses apart.
        char mac[18];
        std::snprintf(mac, sizeof mac, "00:1d:c1:00:01:%02x", i);
        AddDevice(0, 0, i, "Box", mac, MakeTable(4, 4));
        client.ColDeviceSelection().insert(i);
    }
    Show(0);
    ASSERT_EQ(0, manager.BuildColumnHeaderTree(false));
    EXPECT_EQ(16, ColTree()->iRootCount);
    EXPECT_EQ(16u, manager.ColSlotDevices().size());
}

// Builds its own manager instead of using the fixture, because the styled shape needs mode 1 at
// InitializeMatrix. The manager is declared after the objects it points to, so it is destroyed
// before them.
TEST(HeaderTreesStyled, TheStyledShapeColoursTheDeviceByItsUtf8Name)
{
    ZSRecordingLibrary library;
    QWidget frame;
    ZCPatchTestWnd wnd;
    ZCPatchTabClient client;
    client.BuildZoomLevelTable();
    client.SetMainWndInterface(&wnd);
    ZCMatrixManager manager("", ZSRecordingLibrary::Entries());
    const int mode = 1;
    manager.InitializeMatrix(&wnd, &client, &frame, 10, 10, &mode);
    // The escape \xBC ends at the "h" because that is no hexadecimal digit. A following letter
    // from a to f would be drawn into the escape.
    const std::string name = "B\xC3\xBChne";  // "Buehne" with a u-umlaut, as UTF-8
    wnd.devices.push_back(MakeTestDevice(0, 0, 1, name.c_str(), kBoxMac));
    wnd.tables[kBoxMac] = MakeTable(2, 0);
    tqMixerNS::ZSOwnershipInfoHB owner;
    // A default ownership record is enough, but it has to be there: without an entry the build
    // fails, as AFailedBuildHandsTheLibraryTheTreeItNowHas shows.
    wnd.ownership[kBoxMac] = owner;
    manager.SetMatrixDeviceColor(name, 0x112233);
    client.SetCurrentSubView(0);
    manager.SetSubViewAndClearAssignments(0);
    client.ColDeviceSelection().insert(1);
    ASSERT_EQ(0, manager.BuildColumnHeaderTree(false));
    // In this shape the root carries the device colour and no text. The name moves to the first
    // child, two blanks in front, so code that reads the device name from the root finds an empty
    // string.
    const ZSMatrixHeaderNode* root = manager.GetViewData(0)->pColTree->ppRoots[0];
    EXPECT_EQ(0x112233u, root->uiBackgroundColor);
    EXPECT_STREQ("", root->szText);
    EXPECT_EQ("  " + name, std::string(root->pFirstChild->szText));
}

// ---- device rows ----

TEST_F(HeaderTrees, DeviceRowsShowShortTypesRegisterDeviceChannelsAndFill)
{
    // Two channels of different major types, so the tree gets two groups and both short type names
    // can be checked.
    ZSTestDeviceTable box;
    box.inputs = {{0, "Analog", "Microphone", "Kick"}, {1, "Digital", "AES", "Spdif"}};
    AddDevice(0, 1, 0, "Box", kBoxMac, box);
    Show(6);
    client.RowDeviceSelection().insert(8);
    ASSERT_EQ(0, manager.BuildRowHeaderTree(false));
    const ZSMatrixHeaderTree* tree = RowTree();
    ASSERT_EQ(2, tree->iRootCount);
    const ZSMatrixHeaderNode* root = tree->ppRoots[0];
    EXPECT_EQ(2, LeafCount(root));
    // Five texts match the five row level widths of sub view 6. The short type stands at index 2,
    // the cut minor type at 3 and the channel name at 4.
    const std::vector<std::string> line = FirstLineTexts(root);
    ASSERT_EQ(5u, line.size());
    EXPECT_EQ(" An", line[2]);
    EXPECT_EQ("Micro", line[3]) << "the minor type is cut to five characters";
    EXPECT_EQ("Kick", line[4]);
    // The second cell under the root is the digital group, and its first child holds the short
    // type.
    EXPECT_EQ(" Dg", std::string(root->pFirstChild->pNextSibling->pFirstChild->szText));
    const auto spdif = manager.RowTracks().find(ZSMatrixTrackChannel{ZSTrackID(10, 8), 1});
    ASSERT_NE(manager.RowTracks().end(), spdif);
    EXPECT_EQ(ZSMatrixLine(0, 1), spdif->second.matrixLine);
    EXPECT_EQ(30 - 2, LeafCount(tree->ppRoots[1])) << "filler rows up to the minimum of zoom level 3";
    EXPECT_EQ(1, tree->ppRoots[1]->bPlaceholder);
}

// ---- host-channel rows ----

TEST_F(HeaderTrees, InputRowsGiveStereoStripsTwoLines)
{
    // The strip info is given to the manager before the rows are built from the same strips.
    // "Kick" has one channel and "OH" has two, so together they need three lines.
    Show(0);
    manager.UpdateStripInfoFromTrackDescriptions(Strips({MakeStrip(2, 0, "Kick"), MakeStrip(2, 1, "OH", 2)}));
    ASSERT_EQ(
        0, manager.BuildRowHeaderTreeFromHostChannelsInfo(Strips({MakeStrip(2, 0, "Kick"), MakeStrip(2, 1, "OH", 2)})));
    const ZSMatrixHeaderTree* tree = RowTree();
    ASSERT_EQ(2, tree->iRootCount);
    const ZSMatrixHeaderNode* channels = tree->ppRoots[0];
    EXPECT_STREQ("CHANNELS", channels->szText);
    EXPECT_EQ(0x313E3Cu, channels->uiBackgroundColor);
    EXPECT_EQ((std::vector<std::string>{"CHANNELS", "  Kick", "M"}), FirstLineTexts(channels));
    // A stereo strip does not share one name cell between its sides. Each side has its own cell at
    // the name level with a single child, "L" or "R", so the right side is the left cell's next
    // sibling.
    const ZSMatrixHeaderNode* left = channels->pFirstChild->pNextSibling;
    EXPECT_STREQ("L", left->pFirstChild->szText);
    EXPECT_STREQ("R", left->pNextSibling->pFirstChild->szText);
    EXPECT_EQ(0x000000u, left->pFirstChild->uiBackgroundColor) << "colour 10 in a view with channel backgrounds";
    EXPECT_EQ(1, left->bEditable);
    // Lines: (0,0) Kick, (0,1) OH left, (0,2) OH right; the strip by the line's top cell.
    EXPECT_EQ(ZSStripID(2, 1), manager.RowLineToStripID().at(ZSMatrixLine(0, 2)));
    // Strip type 2 becomes track type 0, and the channel part tells the sides apart: 1 is the
    // right one. Both sides lead back to the same strip ID.
    const auto right = manager.RowTracks().find(ZSMatrixTrackChannel{ZSTrackID(0, 1), 1});
    ASSERT_NE(manager.RowTracks().end(), right);
    EXPECT_EQ(ZSMatrixLine(0, 2), right->second.matrixLine);
    EXPECT_EQ(27, LeafCount(tree->ppRoots[1])) << "filler: 30 minimum lines less three";
}

// An empty strip map is no error. The filler then takes slot 0 and supplies all 30 lines of the
// minimum, so the grid never shrinks to nothing.
TEST_F(HeaderTrees, WithoutStripsOnlyTheFillerIsBuilt)
{
    Show(7);
    ASSERT_EQ(0, manager.BuildRowHeaderTreeFromHostChannelsInfo(ZTHostChannelsMap()));
    ASSERT_EQ(1, RowTree()->iRootCount);
    EXPECT_EQ(1, RowTree()->ppRoots[0]->bPlaceholder);
    EXPECT_EQ(30, LeafCount(RowTree()->ppRoots[0]));
}

// The expected texts run from the root to the leaf, so their number is also the depth of the row
// tree in that sub view.
struct ZSRowShapeCase
{
    int subView;
    uint16_t type;
    std::vector<std::string> line;
};

// HeaderTrees is already a test fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class HostRowShapes : public HeaderTrees, public ::testing::WithParamInterface<ZSRowShapeCase>
{};

TEST_P(HostRowShapes, EachSubViewHasItsCellsOnALine)
{
    const ZSRowShapeCase& c = GetParam();
    Show(c.subView);
    // One strip with two channels serves all cases. Sub view 3 shows the side "L" in its last
    // cell, while sub view 5 ends at the name.
    ZSPatchViewTrackDescription strip = MakeStrip(c.type, 3, "Vox", 2, 3);
    PatchTrack::DelayUnit(strip) = 0;  // samples; the delay groups still say "ms"
    ASSERT_EQ(0, manager.BuildRowHeaderTreeFromHostChannelsInfo(Strips({strip})));
    EXPECT_EQ(c.line, FirstLineTexts(RowTree()->ppRoots[0]));
}

// The heading follows the strip type: 2 gives "CHANNELS", 16 "DELAY GROUPS". With the unit set to
// samples, the latency row says "1.50 sam" and "Samples", but the delay row keeps "ms". Latency
// and link rows put the on/off cell ahead of the name.
INSTANTIATE_TEST_SUITE_P(
    SubViews, HostRowShapes,
    ::testing::Values(ZSRowShapeCase{3, 2, {"CHANNELS", "  Vox", "PSP", "L"}},
                      ZSRowShapeCase{5, 2, {"CHANNELS", "  Vox"}},
                      ZSRowShapeCase{7, 16, {"DELAY GROUPS", "  Vox", "1.50 ms"}},
                      ZSRowShapeCase{8, 18, {"LATENCY GROUPS", "OFF", "  Vox", "Auto", "1.50 sam", "Samples"}},
                      ZSRowShapeCase{9, 10, {"LINK", "ON", "  Vox"}}));

TEST_F(HeaderTrees, LatencyLinesKnowTheirFiveCells)
{
    Show(8);
    ASSERT_EQ(0, manager.BuildRowHeaderTreeFromHostChannelsInfo(Strips({MakeStrip(18, 0, "G1")})));
    // The line record points at cells of the tree, which lets a later change find its cell without
    // a search. The first pointer is asserted, as a null there would make the text checks crash.
    const ZSMatrixLineInfo& line = manager.RowLines().at(ZSMatrixLine(0, 0));
    ASSERT_NE(nullptr, line.lineNodes.m_pOnOffHeader);
    EXPECT_STREQ("  G1", line.lineNodes.m_pNameHeader->szText);
    EXPECT_STREQ("Auto", line.lineNodes.m_pAutoManualHeader->szText);
    EXPECT_STREQ("Milliseconds", line.lineNodes.m_pDelayUnitsHeader->szText);
    EXPECT_EQ(1, line.lineNodes.m_pLatencyDelayHeader->bEditable);
    EXPECT_EQ(ZSTrackID(21, 0), line.track.track);
}

// The bank starts at 8, so index 9 is kept as 9 - 8 = 1. The track look-up in
// patchclient_setup_test.cpp keeps the full index 9 for the same strip, so the two numbers must
// not be mixed.
TEST_F(HeaderTrees, SecondAuxBankStripsAreKeptByTheirIndexInTheBank)
{
    Show(4);
    ASSERT_EQ(0, manager.BuildRowHeaderTreeFromHostChannelsInfo(Strips({MakeStrip(5, 9, "Aux 10")})));
    EXPECT_EQ(ZSStripID(5, 1), manager.RowLineToStripID().at(ZSMatrixLine(0, 0)));
}

// ---- host-channel columns ----

TEST_F(HeaderTrees, InternalRoutingColumnsNumberTheStripsAndRegisterThem)
{
    // Sub view 5 takes the column types 3, 7, 6, 10 and 17. The type 2 strip is passed over
    // without an error, which leaves the groups root and the filler.
    Show(5);
    manager.BuildColumnHeaderTreeFromHostChannelsInfo(
        Strips({MakeStrip(3, 0, "Grp 1"), MakeStrip(3, 1, "Grp 2"), MakeStrip(2, 0, "not a column type")}));
    const ZSMatrixHeaderTree* tree = ColTree();
    ASSERT_EQ(2, tree->iRootCount);
    EXPECT_STREQ("GROUPS", tree->ppRoots[0]->szText);
    EXPECT_EQ((std::vector<std::string>{"GROUPS", "", "", "1"}), FirstLineTexts(tree->ppRoots[0]));
    // The channel part is -1 because the column stands for the whole strip and not for one of its
    // channels. A search with channel 0 would miss it.
    const auto second = manager.ColTracks().find(ZSMatrixTrackChannel{ZSTrackID(1, 1), -1});
    ASSERT_NE(manager.ColTracks().end(), second);
    EXPECT_EQ(ZSMatrixLine(0, 1), second->second.matrixLine);
}

TEST_F(HeaderTrees, GroupColumnsShowTurnedNamesOfTheInputChannels)
{
    // The number cell is the parent and the name cell hangs below it, so the name of the second
    // strip is reached through the second number.
    Show(9);
    manager.BuildColumnHeaderTreeFromHostChannelsInfo(Strips({MakeStrip(2, 0, "Kick"), MakeStrip(2, 1, "Snare")}));
    const ZSMatrixHeaderNode* root = ColTree()->ppRoots[0];
    EXPECT_EQ(2, LeafCount(root));
    const ZSMatrixHeaderNode* name = root->pFirstChild->pNextSibling->pFirstChild;
    EXPECT_STREQ("2", root->pFirstChild->pNextSibling->szText);
    EXPECT_STREQ("Snare", name->szText);
    EXPECT_EQ(1, name->bRotateText);
    EXPECT_EQ(90, name->iRotation);
    EXPECT_NE(manager.ColTracks().end(), manager.ColTracks().find(ZSMatrixTrackChannel{ZSTrackID(0, 1), -1}));
    // Another sub view has no such columns.
    Show(3);
    ZCLogCapture log;
    manager.BuildColumnHeaderTreeFromHostChannelsInfo(Strips({MakeStrip(2, 0, "Kick")}));
    // Sub view 3 has no column strip types, so the call leaves its column tree null instead of
    // making an empty one.
    EXPECT_EQ(nullptr, ColTree());
}

}  // namespace
