// The patch client's zoom levels, the manager's colour vocabulary and look-ups, its start and the
// set-up of every sub view with the senders of view properties.
#include <gtest/gtest.h>

#include "patchtestsupport.h"
#include "zlogcapture.h"

using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// The expected values stand in the order cell width and height, text x and y, row and column font
// size, then minimum row and column lines. Level 2, for example, asks for 42 rows and 68 columns.
struct ZSZoomCase
{
    int level;
    ZSPatchZoomLevel expected;
};

class PatchZoomTable : public ::testing::TestWithParam<ZSZoomCase>
{};

// The table must be built before the level is read, or the getters give their fallback values. As
// the cells grow from 7 to 26 pixels, fewer lines are needed, from 74 rows down to 20.
TEST_P(PatchZoomTable, EveryGetterReadsTheCurrentLevel)
{
    ZCPatchTabClient client;
    client.BuildZoomLevelTable();
    client.SetZoomLevel(GetParam().level);
    const ZSPatchZoomLevel& z = GetParam().expected;
    EXPECT_EQ(z.iCellWidth, client.GetCellWidth());
    EXPECT_EQ(z.iCellHeight, client.GetCellHeight());
    EXPECT_EQ(z.iTextX, client.GetTextXPos());
    EXPECT_EQ(z.iTextY, client.GetTextYPos());
    EXPECT_EQ(z.iRowHeaderFontSize, client.GetRowHeaderFontSize());
    EXPECT_EQ(z.iColHeaderFontSize, client.GetColHeaderFontSize());
    EXPECT_EQ(z.iMinRowLines, client.GetMinRowLines());
    EXPECT_EQ(z.iMinColLines, client.GetMinColLines());
    // The ends are levels 0 and 4, and the levels between them must answer false to both
    // questions.
    EXPECT_EQ(GetParam().level == 4, client.IsMaxZoomLevel());
    EXPECT_EQ(GetParam().level == 0, client.IsMinZoomLevel());
}

INSTANTIATE_TEST_SUITE_P(Levels, PatchZoomTable,
                         ::testing::Values(ZSZoomCase{0, {7, 7, 0, 0, 5, 5, 74, 128}},
                                           ZSZoomCase{1, {10, 10, 0, 0, 7, 7, 54, 96}},
                                           ZSZoomCase{2, {13, 13, 0, 0, 8, 8, 42, 68}},
                                           ZSZoomCase{3, {18, 18, 1, 1, 11, 11, 30, 48}},
                                           ZSZoomCase{4, {26, 26, 2, 2, 14, 14, 20, 34}}));

// The level is 3 from the start, but without a table it cannot be found. The fallbacks partly
// differ from the real level 3, with font size 12 for 11 and 48 rows for 30, so the test can tell
// which source was read.
TEST(PatchZoom, WithoutTheTableEveryGetterFallsBackAndLogs)
{
    ZCLogCapture log;
    // The fallback width comes from a virtual method, so a derived client can change it: 21 here,
    // while the height stays 18.
    struct ZCWideClient : ZCPatchTabClient
    {
        int GetDefaultCellWidth() override { return 21; }
    } client;
    EXPECT_EQ(3, client.ZoomLevel());
    EXPECT_EQ(21, client.GetCellWidth());
    EXPECT_EQ(18, client.GetCellHeight());
    EXPECT_EQ(1, client.GetTextXPos());
    EXPECT_EQ(1, client.GetTextYPos());
    EXPECT_EQ(12, client.GetRowHeaderFontSize());
    EXPECT_EQ(12, client.GetColHeaderFontSize());
    EXPECT_EQ(48, client.GetMinRowLines());
    EXPECT_EQ(48, client.GetMinColLines());
    EXPECT_TRUE(log.Contains("IPatchTab::GetColHeaderFontSize: Patch zoom level index not found in map."));
}

// The pointer argument gives the direction, true for in. From level 3 the first step reaches 4 and
// refreshes once; the second finds the end, answers 0 and must not refresh. SetZoomLevel changes
// the level without a refresh, so the count is still 1 after the step out at level 0.
TEST(PatchZoom, StepsRefreshTheGridAndStopSilentlyAtTheEnds)
{
    ZCPatchTabClient client;
    client.BuildZoomLevelTable();
    int refreshes = 0;
    client.SetRefreshCallback([&](bool keep) {
        EXPECT_TRUE(keep);
        ++refreshes;
        return 0;
    });
    const bool in = true;
    const bool out = false;
    EXPECT_EQ(0, client.UpdateZoomLevel(&in));
    EXPECT_EQ(4, client.ZoomLevel());
    EXPECT_EQ(0, client.UpdateZoomLevel(&in));  // already the largest
    EXPECT_EQ(4, client.ZoomLevel());
    EXPECT_EQ(1, refreshes);
    client.SetZoomLevel(0);
    EXPECT_EQ(0, client.UpdateZoomLevel(&out));
    EXPECT_EQ(0, client.ZoomLevel());
    EXPECT_EQ(1, refreshes);
    // A failing refresh is answered; an illegal level is logged and refused at its end.
    client.SetRefreshCallback([](bool) { return -7; });
    // The step hands the callback's result on, so a caller learns that the grid was not redrawn.
    EXPECT_EQ(-7, client.UpdateZoomLevel(&in));
    // SetZoomLevel takes 7 unchecked. The refusal with -1 comes at the next step, so a wrong level
    // can go unseen until then.
    client.SetZoomLevel(7);
    EXPECT_EQ(-1, client.UpdateZoomLevel(&in));
}

// An empty selection contains nothing, not even handle 0. The accessor gives access to the
// client's own set, as the insert is seen by the next query. Id 7 is a sub view but no main
// selector button, so the two checks are not interchangeable.
TEST(PatchClient, SelectionsAndIds)
{
    ZCPatchTabClient client;
    EXPECT_FALSE(client.IsTrackHandleInRowSelection(0));
    EXPECT_FALSE(client.IsTrackHandleInColSelection(3));
    client.ColDeviceSelection().insert(3);
    EXPECT_TRUE(client.IsTrackHandleInColSelection(3));
    for (int id : {-1, 7, 10})
        EXPECT_FALSE(client.IsValidMainSelectorBtn(id)) << id;
    EXPECT_TRUE(client.IsValidMainSelectorBtn(6));
    EXPECT_TRUE(client.IsValidSubView(9));
    EXPECT_FALSE(client.IsValidSubView(10));
    EXPECT_FALSE(client.IsValidSubView(-1));
}

// ---- colours and look-ups ----

TEST(MatrixColors, Colour24IsSetByTheModeUnlessAnOverrideGivesIt)
{
    // Stands in for a client that supplies its own colours. The map is a plain member, so each
    // case can fill it before the manager starts.
    struct ZCOverridingClient : ZCPatchTabClient
    {
        std::unordered_map<int, int> GetColorTableOverrides() override { return overrides; }
        std::unordered_map<int, int> overrides;
    };
    ZSRecordingLibrary library;
    QWidget frame;
    ZCPatchTestWnd wnd;
    for (int mode : {0, 1})
    {
        ZCOverridingClient client;
        ZCMatrixManager manager("", ZSRecordingLibrary::Entries());
        // A missing id and real black both read as 0, so a result of 0 does not tell whether the
        // colour exists. Mode 1 sets colour 24 to just that value.
        EXPECT_EQ(0, manager.GetColor(24)) << "absent before the start";
        manager.InitializeMatrix(&wnd, &client, &frame, 10, 10, &mode);
        EXPECT_EQ(mode == 1 ? 0x000000 : 0x969696, manager.GetColor(24));
        EXPECT_EQ(0x239DCB, manager.GetColor(27));
        EXPECT_EQ(0, manager.GetColor(99)) << "an unknown id is black";
    }
    ZCOverridingClient client;
    // Filled before InitializeMatrix, which sets up the colours. Mode 1 alone would make colour 24
    // black, so 0x123456 shows that the override wins over the mode. The channel type colours are
    // made from the result, as type 3 takes the new colour 25.
    client.overrides = {{24, 0x123456}, {25, 0xABCDEF}};
    ZCMatrixManager manager("", ZSRecordingLibrary::Entries());
    const int mode = 1;
    manager.InitializeMatrix(&wnd, &client, &frame, 10, 10, &mode);
    EXPECT_EQ(0x123456, manager.GetColor(24));
    EXPECT_EQ(0xABCDEF, manager.ChannelTypeColors().at(3)) << "GROUPS follows colour 25";
    EXPECT_EQ(0x313E3C, manager.ChannelTypeColors().at(2));
}

// The known text must be the start of the given one: "PSTx" still means tap 2, but "Sam" is too
// short for "Samples" and gives -1. Each text goes through both look-ups, so the cases also check
// that a tap is not taken for a unit.
TEST(MatrixLookups, TapAndUnitTextsMatchByPrefix)
{
    ZCLogCapture log;
    struct ZSTextCase
    {
        const char* text;
        int tap;
        int unit;
    };
    const ZSTextCase cases[] = {
        {"INP", 0, -1},     {"PRE", 1, -1},          {"PSTx", 2, -1}, {"PSP", 3, -1},    {"", -1, -1},
        {"Samples", -1, 0}, {"Milliseconds", -1, 1}, {"Feet", -1, 2}, {"Meters", -1, 3}, {"Sam", -1, -1},
    };
    for (const ZSTextCase& c : cases)
    {
        EXPECT_EQ(c.tap, ZCMatrixManager::GetMixMatrixPositionFromDirectOutputText(c.text)) << c.text;
        EXPECT_EQ(c.unit, ZCMatrixManager::GetSampleUnitsFromText(c.text)) << c.text;
    }
    EXPECT_TRUE(log.Contains("Illegal or onknown color value"));
}

TEST(MatrixLookups, StripTypesMapToTrackTypes)
{
    ZCLogCapture log;
    struct ZSStripCase
    {
        uint16_t type, index;
        int32_t trackType, trackIndex;
    };
    // Types 4 and 5 both become track type 2 and keep their index. For type 7 the index picks the
    // track type, 3, 4 or 5, and the track index is then 0. An index past these, 7/3, gives type
    // -1 with index 0, while the unknown types 8 and 1 give -1 for both.
    const ZSStripCase cases[] = {
        {2, 5, 0, 5},   {3, 1, 1, 1},   {4, 2, 2, 2},   {5, 9, 2, 9},   {6, 0, 6, 0},   {7, 0, 3, 0},   {7, 1, 4, 0},
        {7, 2, 5, 0},   {7, 3, -1, 0},  {9, 1, 8, 1},   {10, 3, 12, 3}, {11, 0, 7, 0},  {12, 4, 10, 4}, {13, 4, 11, 4},
        {14, 1, 14, 1}, {15, 1, 15, 1}, {16, 2, 17, 2}, {17, 2, 13, 2}, {18, 6, 21, 6}, {8, 1, -1, -1}, {1, 0, -1, -1},
    };
    for (const ZSStripCase& c : cases)
    {
        const tqMixerNS::ZSTrackID track = ZCMatrixManager::GetTrackEnumByStripID(ZSStripID(c.type, c.index));
        EXPECT_EQ(c.trackType, track.m_TrackType) << c.type << "/" << c.index;
        EXPECT_EQ(c.trackIndex, track.m_Index) << c.type << "/" << c.index;
    }
    EXPECT_TRUE(log.Contains("Unknown track type: 8"));
}

TEST(MatrixLookups, DeviceByMacAndKindAndVectorsBySubView)
{
    // Both devices have the same MAC address, so the kind has to decide: kind 0 passes over the
    // host at the front of the list and finds the box.
    std::vector<tqMixerNS::ZSVNDevice> list = {MakeTestDevice(1, 0, 0, "host", "00:00:00:00:00:01"),
                                               MakeTestDevice(0, 0, 1, "box", "00:00:00:00:00:01")};
    tqMixerNS::ZSVNDevice out;
    EXPECT_EQ(0, ZCMatrixManager::GetDeviceWrapper("00:00:00:00:00:01", 0, list, &out));
    EXPECT_STREQ("box", out.m_Name);
    EXPECT_EQ(-16002, ZCMatrixManager::GetDeviceWrapper("00:00:00:00:00:02", 0, list, &out));
    // The text lacks its last character. A comparison by prefix would match and return the wrong
    // device.
    EXPECT_EQ(-16002, ZCMatrixManager::GetDeviceWrapper("00:00:00:00:00:0", 0, list, &out)) << "whole text only";

    const std::map<int, std::vector<int32_t>> map = {{6, {1, 2}}};
    // A missing key gives null and not an empty vector, so callers have to check before they read.
    ASSERT_NE(nullptr, ZCMatrixManager::GetVectorFromMap(map, 6));
    EXPECT_EQ(2u, ZCMatrixManager::GetVectorFromMap(map, 6)->size());
    EXPECT_EQ(nullptr, ZCMatrixManager::GetVectorFromMap(map, 5));
}

// Cell type 3 means the delay cell, but the lines of sub view 8 keep it in another field. The two
// nodes serve as addresses here, and a cell type without a field gives null.
TEST_F(PatchManagerTest, DelayCellOfALineDependsOnTheLatencyView)
{
    ZSMatrixHeaderNode delay, latency;
    ZSMatrixLineNodes nodes;
    nodes.m_pDelayHeader = &delay;
    nodes.m_pLatencyDelayHeader = &latency;
    manager.SetCurrentSubView(7);
    EXPECT_EQ(&delay, manager.GetTrackNodeByType(3, nodes));
    manager.SetCurrentSubView(8);
    EXPECT_EQ(&latency, manager.GetTrackNodeByType(3, nodes));
    EXPECT_EQ(nullptr, manager.GetTrackNodeByType(7, nodes));
}

// ---- start and set-up ----

TEST_F(PatchManagerTest, TheSettingsOfModeZeroReachTheLibraryAsACopy)
{
    // The recording library keeps its own copy of the settings, so these checks do not depend on
    // how long the manager's record lives.
    const ZSMatrixControlSettings& seen = library.settingsCopy;
    EXPECT_EQ(0x575757u, seen.auiHeaderColors[0]);
    EXPECT_EQ(0x575757u, seen.auiHeaderColors[1]);
    EXPECT_EQ(0x000000u, seen.auiHeaderColors[2]);
    EXPECT_EQ(0x196E7Du, seen.auiHeaderColors[3]);
    EXPECT_STREQ("MatrixStyleSheet.qss", seen.szStyleSheet);
    EXPECT_EQ(18, seen.iLibraryParam1);
    EXPECT_EQ(1, seen.bStandardStyle);
    EXPECT_EQ(0, seen.bAlternateStyle);
    // The levels are stored by sub view. The five widths belong to the five cells of a device row
    // in sub view 6, and the four heights to the four levels of a device column.
    EXPECT_EQ((std::vector<int32_t>{0, 156, 18, 36, 18}), seen.rowLevelWidthsBySubView.at(6));
    EXPECT_EQ((std::vector<int32_t>{18, 18, 18, 18}), seen.colLevelHeightsBySubView.at(6));
    EXPECT_EQ(&manager, library.clientSeen);
}

// The failure is set before the manager is made and started. Afterwards the manager has to refuse
// to send and must not pass a single event to a library that never came up.
TEST(MatrixStart, ALibraryThatDoesNotStartIsReported)
{
    ZSRecordingLibrary library;
    library.startFails = true;
    QWidget frame;
    ZCPatchTestWnd wnd;
    ZCPatchTabClient client;
    ZCMatrixManager manager("", ZSRecordingLibrary::Entries());
    const int mode = 0;
    EXPECT_NE(0, manager.InitializeMatrix(&wnd, &client, &frame, 10, 10, &mode));
    EXPECT_FALSE(manager.IsMatrixControlStarted());
    EXPECT_NE(0, manager.SendViewProperties());
    EXPECT_TRUE(library.events.empty());
}

// One row of the table below: the strip types a sub view shows as rows and columns, its largest
// numbers of roots, its flags, its level sizes and the text in the corner.
struct ZSSetUpCase
{
    int subView;
    std::vector<int32_t> rowTypes;
    std::vector<int32_t> colTypes;
    int32_t maxRows, maxCols;
    uint8_t flag1, flag2, channelBackground;
    std::vector<int32_t> widths, heights;
    const char* corner;
};

class MatrixSetUp : public PatchManagerTest, public ::testing::WithParamInterface<ZSSetUpCase>
{};

// Makes no set-up call of its own, so the records must be there once the fixture is ready. The
// assertion on the pointer comes first because the next line turns it into a reference.
TEST_P(MatrixSetUp, EverySubViewHasItsTypesBoundsFlagsAndLevels)
{
    const ZSSetUpCase& c = GetParam();
    const ZSMatrixViewData* view = manager.GetViewData(c.subView);
    ASSERT_NE(nullptr, view->pViewProperties);
    const ZSMatrixViewProperties& p = *view->pViewProperties;
    EXPECT_EQ(c.rowTypes, view->rowChannelTypes);
    EXPECT_EQ(c.colTypes, view->colChannelTypes);
    EXPECT_EQ(c.maxRows, p.iMaxRowRoots);
    EXPECT_EQ(c.maxCols, p.iMaxColRoots);
    EXPECT_EQ(c.flag1, p.bLibraryFlag1);
    EXPECT_EQ(c.flag2, p.bLibraryFlag2);
    EXPECT_EQ(c.channelBackground, p.bChannelCellBackground);
    EXPECT_EQ(c.widths, view->rowLevelWidths);
    EXPECT_EQ(c.heights, view->colLevelHeights);
    EXPECT_STREQ(c.corner, p.szCornerText);
    EXPECT_STREQ("Arial Narrow", p.szFontFamily);
}

// Shared by sub views 0 to 7; the latency and link groups have three column levels instead.
const std::vector<int32_t> k4x18 = {18, 18, 18, 18};

// Sub views 5, 8 and 9 name column types and take host strips as columns; the others leave the
// list empty. The first row width is 0 in all ten. The number of widths has to match the cells the
// row builder makes, such as six in sub view 8 for heading, on/off, name, mode, delay and unit.
INSTANTIATE_TEST_SUITE_P(
    AllTen, MatrixSetUp,
    ::testing::Values(
        ZSSetUpCase{0, {2}, {}, 2, 16, 1, 0, 1, {0, 192, 36}, k4x18, "Quorvel PX\nINPUT A"},
        ZSSetUpCase{1, {2}, {}, 1, 16, 1, 0, 1, {0, 192, 36}, k4x18, "Quorvel PX\nINPUT B"},
        ZSSetUpCase{2, {2, 4, 7}, {}, 4, 16, 0, 1, 0, {0, 156, 36, 36}, k4x18, "Quorvel PX\nOUTPUT"},
        ZSSetUpCase{3, {2}, {}, 4, 16, 0, 1, 0, {0, 156, 36, 36}, k4x18, "BANK A\nDIRECT OUT"},
        ZSSetUpCase{4, {3, 4, 5, 6, 7, 11}, {}, 4, 16, 0, 1, 0, {0, 156, 36, 36}, k4x18, "BANK A\nBUSS OUT"},
        ZSSetUpCase{5, {2, 3, 4, 5, 7, 6}, {3, 7, 6, 10, 17}, 4, 6, 1, 1, 0, {0, 228}, k4x18, "INTERNAL\nROUTINGS"},
        ZSSetUpCase{6, {12}, {}, 16, 16, 0, 1, 0, {0, 156, 18, 36, 18}, k4x18, "DEVICE\nTO DEVICE"},
        ZSSetUpCase{7, {16}, {}, 1, 16, 0, 1, 1, {0, 174, 54}, k4x18, "DELAY\nGROUPS"},
        ZSSetUpCase{8, {18}, {2}, 1, 16, 0, 1, 1, {0, 40, 135, 79, 69, 90}, {0, 30, 90}, "LATENCY\nGROUPS"},
        ZSSetUpCase{9, {10}, {2}, 1, 6, 0, 1, 0, {0, 40, 373}, {0, 30, 90}, "LINK\nGROUPS"}));

TEST_F(PatchManagerTest, ViewPropertiesCarryTheZoomOfTheClient)
{
    Show(0);
    const bool out = false;
    client.SetZoomLevel(3);
    // Joins the two sides: the client changes its level first and then calls back, so the manager
    // reads the new values. Zooming out from 3 gives level 2, whose table row is expected below.
    client.SetRefreshCallback([&](bool) { return manager.SendViewProperties(); });
    ASSERT_EQ(0, client.UpdateZoomLevel(&out));
    const auto sent = EventsOfType(eMatrixEvent_ViewProperties);
    ASSERT_EQ(1u, sent.size());
    const auto* p = static_cast<const ZSMatrixViewProperties*>(sent[0].data.pData);
    // The event carries the address of the view's own record and not a temporary copy.
    ASSERT_EQ(manager.GetViewData(0)->pViewProperties, p);
    EXPECT_EQ(13, p->iCellWidth);
    EXPECT_EQ(13, p->iCellHeight);
    EXPECT_EQ(0, p->iTextX);
    EXPECT_EQ(0, p->iTextY);
    EXPECT_EQ(8, p->iRowHeaderFontSize);
    EXPECT_EQ(8, p->iColHeaderFontSize);
    EXPECT_EQ(42, p->iMinRowLines);
    EXPECT_EQ(68, p->iMinColLines);
    // Level 2 lies between the ends, so both flags are off and zooming stays possible in either
    // direction.
    EXPECT_EQ(0, p->bIsMaxZoomLevel);
    EXPECT_EQ(0, p->bIsMinZoomLevel);
    // The zoom step goes on with the connections and the marks (type 11 at least).
    EXPECT_EQ(1u, EventsOfType(eMatrixEvent_ClearOrangeMarkups).size());
}

TEST_F(PatchManagerTest, ASubViewTheProductDidNotRegisterStillHasItsProperties)
{
    // A surface may ask for the latency or link groups although the tab never registered them.
    for (int subView : {8, 9})
    {
        // Set directly on the manager and without Show, so nothing else prepares the view before
        // its properties are sent.
        manager.SetCurrentSubView(subView);
        EXPECT_EQ(0, manager.SendViewProperties()) << subView;
    }
    // Set up again, a view keeps its record (the library may still hold its address).
    const ZSMatrixViewProperties* before = manager.GetViewData(3)->pViewProperties;
    // Has to refill the existing record in place. A new allocation would leave the library with a
    // stale address. Sub view 10 is past the last one, 9, and is refused with -1.
    manager.SetViewPropertiesOf(3);
    EXPECT_EQ(before, manager.GetViewData(3)->pViewProperties);
    EXPECT_EQ(-1, manager.SetViewPropertiesOf(10));
}

}  // namespace
