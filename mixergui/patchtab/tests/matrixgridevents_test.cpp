// What the grid's header events send to the engine (the dispatch by side, action, depth and sub
// view), the node setters, and the single-cell updates the engine's notifications cause.
#include <gtest/gtest.h>

#include "patchtestsupport.h"
#include "zlogcapture.h"

using tqMixerNS::ZSTrackID;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// Builds one header event as the grid would send it. Shorter text is padded with zeros by strncpy,
// and the copy stops one byte before the end of szText, so a text as long as the array is cut.
ZSMatrixHeaderActionData Action(int32_t action, int32_t kind, ZSMatrixLine line, int32_t level, int32_t node,
                                const char* text = "")
{
    ZSMatrixHeaderActionData data;
    data.iAction = action;
    // 0 addresses the row headers, where the strips are, and 1 the column headers, where the
    // devices are.
    data.iHeaderKind = kind;
    data.matrixLine = line;
    data.iLevel = level;
    data.iNodeIndex = node;
    std::strncpy(data.szText, text, sizeof data.szText - 1);
    return data;
}

// Fixture with helpers that build one side of the grid and then fire events at it. BuildRows and
// BuildBoxColumns return void because the ASSERT macros need that. A failed ASSERT leaves only the
// helper, so the test itself goes on after it.
class GridEvents : public PatchManagerTest
{
protected:
    // Selects the sub view and builds its rows from the given strips. A test may call it again to
    // move on to another sub view with other strips.
    void BuildRows(int subView, ZTHostChannelsMap strips)
    {
        Show(subView);
        ASSERT_EQ(0, manager.BuildRowHeaderTreeFromHostChannelsInfo(strips));
    }
    // The box in slot 1 of bank 0 as the only column device of the sub view.
    void BuildBoxColumns(int subView, ZSTestDeviceTable table)
    {
        AddDevice(0, 0, 1, "Box", kBoxMac, std::move(table));
        Show(subView);
        // The selection holds device slots, so 1 picks the box added above, which then becomes
        // device 0 in the column lines.
        client.ColDeviceSelection() = {1};
        ASSERT_EQ(0, manager.BuildColumnHeaderTree(false));
    }
    // The box's outputs in use, as the console reports them.
    static void BoxOutputsInUse(tqMixerNS::ZSMixerParamDevicesOutConnUpdate& map, const std::vector<int32_t>& channels)
    {
        map.m_Count = 1;
        map.m_Devices[0].m_DeviceID = kBoxMac;
        map.m_Devices[0].m_Value1 = 0;
        // The count tells how many entries of m_Connections are valid. The copy below has no bound
        // of its own, so a test must not pass more channels than that array holds.
        map.m_Devices[0].m_Value2 = static_cast<int32_t>(channels.size());
        std::memcpy(map.m_Devices[0].m_Connections, channels.data(), channels.size() * sizeof(int32_t));
    }
    // Returns the manager's result: 0 for a gesture that was handled or ignored, and a negative
    // code such as -25 for a refused text entry.
    int32_t Fire(const ZSMatrixHeaderActionData& action) { return manager.OnMatrixControlEvent(&action); }
    // Finds the cell of a given type on one row line. The result can be null when the line has no
    // such cell, and at() fails the test on a line that was not built.
    ZSMatrixHeaderNode* Cell(const ZSMatrixLine& line, int nodeType)
    {
        return manager.GetTrackNodeByType(nodeType, manager.RowLines().at(line).lineNodes);
    }
};

// A click on a value cell steps its value and sends the strip's attribute.
struct ZSStepCase
{
    int subView;
    uint16_t stripType;
    int nodeType;  // the cell whose text is set before the click
    const char* shown;
    // Depth of the clicked cell in the header tree. It goes into the event, and together with the
    // sub view it decides which value is stepped.
    int level;
    // Also the index into the fields array of the test body, so it has to stay between 0 and 9.
    int attribute;  // which attribute the engine gets
    int value;      // the value it carries
};

class GridValueSteps : public GridEvents, public ::testing::WithParamInterface<ZSStepCase>
{};

// Each case overwrites the cell's text, clicks once and reads back the one attribute that was
// sent. The first case shows "INP" in sub view 2, clicks at depth 2 and expects attribute 4 with
// value 1.
TEST_P(GridValueSteps, AClickStepsTheValueShown)
{
    const ZSStepCase& c = GetParam();
    BuildRows(c.subView, Strips({MakeStrip(c.stripType, 2, "Strip")}));
    ZSMatrixHeaderNode* cell = Cell(ZSMatrixLine(0, 0), c.nodeType);
    ASSERT_NE(nullptr, cell);
    // The step starts from the text in the cell, so setting the text is enough to choose the
    // starting value. The strip itself stays the same.
    std::strcpy(cell->szText, c.shown);
    EXPECT_EQ(0, Fire(Action(eMatrixAction_Click, 0, ZSMatrixLine(0, 0), c.level, 0)));
    ASSERT_EQ(1u, wnd.attributes.size());
    const ZCPatchTestWnd::ZSSentAttribute& sent = wnd.attributes[0];
    EXPECT_EQ(c.attribute, sent.kind);
    // The expected id is taken from the row's own track, so the case table needs no column for it.
    const ZSTrackID track = manager.RowLines().at(ZSMatrixLine(0, 0)).track.track;
    EXPECT_EQ(ZSStripID(static_cast<uint16_t>(track.m_TrackType), static_cast<uint16_t>(track.m_Index)),
              sent.track.m_StripID);
    // One slot per attribute number, so that c.attribute can pick the value to compare. Numbers
    // without a getter here hold 0, and a case using one of them would compare against that 0 and
    // not against anything sent.
    const int32_t fields[] = {0,
                              PatchTrack::ChannelCount(sent.track, 0),
                              0,
                              0,
                              PatchTrack::Tap(sent.track),
                              0,
                              PatchTrack::AutoManual(sent.track),
                              PatchTrack::DelayUnit(sent.track),
                              PatchTrack::Latency(sent.track),
                              PatchTrack::Link(sent.track)};
    EXPECT_EQ(c.value, fields[c.attribute]);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, GridValueSteps,
    ::testing::Values(ZSStepCase{2, 2, 1, "INP", 2, 4, 1}, ZSStepCase{3, 2, 1, "PST", 2, 4, 3},
                      ZSStepCase{4, 3, 1, "PSP", 2, 4, 0}, ZSStepCase{2, 2, 1, "???", 2, 4, 2},
                      ZSStepCase{8, 18, 4, "Auto", 3, 6, 1}, ZSStepCase{8, 18, 4, "Manual", 3, 6, 0},
                      ZSStepCase{8, 18, 4, "other", 3, 6, 0}, ZSStepCase{8, 18, 5, "Samples", 5, 7, 1},
                      ZSStepCase{8, 18, 5, "Feet", 5, 7, 3}, ZSStepCase{8, 18, 5, "Meters", 5, 7, 0},
                      ZSStepCase{8, 18, 5, "bogus", 5, 7, 0}, ZSStepCase{8, 18, 6, "OFF", 1, 8, 1},
                      ZSStepCase{8, 18, 6, "ON", 1, 8, 0}, ZSStepCase{9, 10, 6, "OFF", 1, 9, 1}));

TEST_F(GridEvents, OnOffClicksWriteTheUserActionLine)
{
    ZCLogCapture log;
    BuildRows(9, Strips({MakeStrip(10, 0, "L1"), MakeStrip(10, 1, "L2")}));
    // Only the second group is set to "OFF", so the click has to turn it on. The log counts groups
    // from 1, which makes index 1 "group 2".
    std::strcpy(Cell(ZSMatrixLine(0, 1), 6)->szText, "OFF");
    Fire(Action(eMatrixAction_Click, 0, ZSMatrixLine(0, 1), 1, 1));
    EXPECT_TRUE(log.Contains("Patch > Link GRP: set group 2 to on"));
}

TEST_F(GridEvents, ANameClickSelectsTheStripAndFillersAreIgnored)
{
    BuildRows(0, Strips({MakeStrip(2, 0, "Kick"), MakeStrip(2, 5, "Vox", 2)}));
    Fire(Action(eMatrixAction_Click, 0, ZSMatrixLine(0, 2), 1, 2));
    ASSERT_EQ(1u, wnd.channelEvents.size());
    EXPECT_EQ(std::make_pair(2, 5), wnd.channelEvents[0]);
    // The filler root (slot 1) raises nothing, whatever the gesture.
    for (int32_t action : {eMatrixAction_Click, eMatrixAction_Context, eMatrixAction_TextEntered})
        EXPECT_EQ(0, Fire(Action(action, 0, ZSMatrixLine(1, 0), 1, 0, "x")));
    // The count is still the one from the name click, so none of the three gestures on the filler
    // added an event.
    EXPECT_EQ(1u, wnd.channelEvents.size());
    EXPECT_TRUE(wnd.strings.empty());
}

TEST_F(GridEvents, TheChannelCellTogglesTheStripWidthOfItsOwnLine)
{
    ZTHostChannelsMap strips = Strips({MakeStrip(2, 0, "Kick"), MakeStrip(2, 1, "OH", 2)});
    manager.UpdateStripInfoFromTrackDescriptions(strips);
    BuildRows(0, strips);
    // The "R" cell of the second strip: an only child, so its own index is 0.
    Fire(Action(eMatrixAction_Context, 0, ZSMatrixLine(0, 2), 2, 0));
    ASSERT_EQ(1u, wnd.attributes.size());
    EXPECT_EQ(1, wnd.attributes[0].kind);
    // Node index 0 taken as a strip number would give Kick. Getting strip 1 shows that the line of
    // the event decides which strip is meant.
    EXPECT_EQ(ZSStripID(2, 1), wnd.attributes[0].track.m_StripID);
    EXPECT_EQ(2, PatchTrack::ChannelCount(wnd.attributes[0].track, 0));
}

// A strip's new name from the grid goes to the console whole (as UTF-8, read from the record as
// UTF-8) or not at all: a name longer than a rename carries is refused with a notice that counts
// what the user sees, as the top bar refuses it.
TEST_F(GridEvents, ARenameLongerThanTheConsoleTakesIsRefusedWithANotice)
{
    BuildRows(0, Strips({MakeStrip(2, 0, "Kick"), MakeStrip(2, 5, "Vox", 2)}));
    // One letter of two bytes in UTF-8, so that byte counts and character counts differ in the
    // cases below.
    const std::string e = "\xc3\xa9";
    std::string longest;
    for (int i = 0; i < 63; ++i)
        longest += e;
    // The limit is 126 bytes. 63 letters of two bytes reach it exactly and are sent. One plain
    // letter in front makes 127 bytes in 64 characters. The first 63 of those take 1 + 62 * 2 =
    // 125 bytes and fit, and the last would end at 127, which gives the numbers in the notice.
    const struct
    {
        const char* what;
        std::string typed;
        const char* notice;  // null: sent
    } cases[] = {
        {"a name with accented letters", "B" + e + "ss " + e, nullptr},
        {"63 two-byte letters, 126 bytes", longest, nullptr},
        {"a letter and 63 two-byte letters, 127 bytes", "a" + longest,
         "A channel's name can hold at most 126 bytes: a plain letter, digit or space takes one, an accented letter "
         "two or three, a Greek or Cyrillic letter two, \u20AC or \u2605 three, as do most Chinese, Japanese and "
         "Korean characters, most emoji four or more, and a flag eight. This one has 64 characters in 127 bytes; its "
         "first 63 characters "
         "fit. The channel keeps its name."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both recorders keep growing over the test, so they are emptied for each name to make the
        // counts below belong to one case.
        wnd.strings.clear();
        questions.notices.clear();
        // A refused name also returns 0, because the notice is the whole answer to the user. The
        // case of 127 bytes needs szText to hold at least 128, or Action would cut the name to one
        // that fits.
        EXPECT_EQ(0, Fire(Action(eMatrixAction_TextEntered, 0, ZSMatrixLine(0, 2), 1, 2, c.typed.c_str())));
        if (c.notice)
        {
            EXPECT_TRUE(wnd.strings.empty());
            ASSERT_EQ(1u, questions.notices.size());
            EXPECT_EQ(QString::fromUtf8(c.notice), questions.notices[0]);
            continue;
        }
        EXPECT_TRUE(questions.notices.empty());
        ASSERT_EQ(1u, wnd.strings.size());
        // Compared as text decoded from UTF-8. Reading the bytes in another encoding would turn
        // each accented letter into two characters.
        EXPECT_EQ(QString::fromUtf8(c.typed.c_str()), wnd.strings[0].text);
        EXPECT_EQ(2, wnd.strings[0].id1);
        EXPECT_EQ(5, wnd.strings[0].id2);
    }
}

TEST_F(GridEvents, TextEntriesRenameStripsSetDelaysOrAreRefused)
{
    ZCLogCapture log;
    // Sub view 8 takes text at two depths: depth 2 is the name and goes out as a string, depth 4
    // is the delay and goes out as a mixer control.
    BuildRows(8, Strips({MakeStrip(18, 0, "G1"), MakeStrip(18, 1, "G2")}));
    // The name cell of the second group sits below its ON/OFF cell (own index 0).
    EXPECT_EQ(0, Fire(Action(eMatrixAction_TextEntered, 0, ZSMatrixLine(0, 1), 2, 0, "Drums")));
    ASSERT_EQ(1u, wnd.strings.size());
    EXPECT_EQ(QStringLiteral("Drums"), wnd.strings[0].text);
    EXPECT_EQ(18, wnd.strings[0].id1);
    EXPECT_EQ(1, wnd.strings[0].id2);
    EXPECT_EQ(4, wnd.strings[0].view);
    EXPECT_EQ(8, wnd.strings[0].subView);

    EXPECT_EQ(0, Fire(Action(eMatrixAction_TextEntered, 0, ZSMatrixLine(0, 1), 4, 1, "2.5")));
    ASSERT_EQ(1u, wnd.controlsSet.size());
    const tqMixerNS::ZSMixerControl& control = wnd.controlsSet[0];
    EXPECT_EQ(460, control.m_Size);
    // The strip has type 18 but the control addresses track type 21. The index 1 is the same in
    // both.
    EXPECT_EQ(ZSTrackID(21, 1), control.GetTrackID());
    EXPECT_EQ(0, control.m_ControlRef.m_Section);
    EXPECT_EQ(10, control.m_ControlRef.m_Param);
    EXPECT_EQ(4, control.m_ValueSelector);
    // The delay is passed on as typed and not converted to a number here.
    EXPECT_STREQ("2.5", control.m_Text);

    // Depth 5 of this sub view takes clicks, as the value step cases show, but no text. The entry
    // is refused with -25 and logged.
    EXPECT_EQ(-25, Fire(Action(eMatrixAction_TextEntered, 0, ZSMatrixLine(0, 0), 5, 0, "x")));
    EXPECT_TRUE(log.Contains("Unhandled text entry in latency group"));
    BuildRows(9, Strips({MakeStrip(10, 0, "L1")}));
    EXPECT_EQ(-25, Fire(Action(eMatrixAction_TextEntered, 0, ZSMatrixLine(0, 0), 1, 0, "x")));
    BuildRows(2, Strips({MakeStrip(2, 0, "In")}));
    EXPECT_EQ(-25, Fire(Action(eMatrixAction_TextEntered, 0, ZSMatrixLine(0, 0), 3, 0, "x")));
    EXPECT_TRUE(log.Contains("Unhandled text entry in matrix view"));
}

TEST_F(GridEvents, ZoomGesturesReachTheClient)
{
    Show(0);
    int refreshes = 0;
    // The callback counts the call and then returns 0, through the comma operator.
    client.SetRefreshCallback([&](bool) { return ++refreshes, 0; });
    // Zooming out lowers the level to 2 and zooming in brings it to 3. One gesture comes from the
    // rows and the other from the columns, and each causes one refresh.
    Fire(Action(eMatrixAction_ZoomOut, 0, ZSMatrixLine(), 0, 0));
    EXPECT_EQ(2, client.ZoomLevel());
    Fire(Action(eMatrixAction_ZoomIn, 1, ZSMatrixLine(), 0, 0));
    EXPECT_EQ(3, client.ZoomLevel());
    EXPECT_EQ(2, refreshes);
}

TEST_F(GridEvents, DeviceTitlesOpenIODeviceSettingsAndRenameDevices)
{
    AddDevice(0, 0, 1, "Box", kBoxMac, MakeTable(0, 4));
    AddDevice(1, 0, 2, "Host", kHostMac, MakeTable(0, 4));
    Show(2);
    client.ColDeviceSelection() = {1, 2};
    ASSERT_EQ(0, manager.BuildColumnHeaderTree(false));
    for (int32_t action : {eMatrixAction_Context, eMatrixAction_Secondary})
    {
        Fire(Action(action, 1, ZSMatrixLine(0, 0), 0, 0));
        Fire(Action(action, 1, ZSMatrixLine(1, 0), 1, 0));  // a host: nothing
    }
    // Four events were fired, but only the two on the box count: one command for each gesture.
    ASSERT_EQ(2u, wnd.commands.size());
    EXPECT_EQ(4019, wnd.commands[0].m_CommandType);
    EXPECT_EQ(0, wnd.commands[0].m_Arg2);
    EXPECT_STREQ(kBoxMac, wnd.commands[0].m_Text);

    Fire(Action(eMatrixAction_TextEntered, 1, ZSMatrixLine(0, 0), 0, 0, "FOH Rack"));
    ASSERT_EQ(1u, wnd.deviceNames.size());
    EXPECT_STREQ(kBoxMac, wnd.deviceNames[0].m_DeviceID.c_str());
    EXPECT_STREQ("FOH Rack", wnd.deviceNames[0].m_ShortName.c_str());
    EXPECT_EQ(0, wnd.deviceNames[0].m_DeviceKind);
    ASSERT_EQ(1u, wnd.friendlyNames.size());
    EXPECT_EQ("FOH Rack", wnd.friendlyNames[0].second);
    // An offline device gets only the device name.
    tqMixerNS::VNDeviceField::SetByte(wnd.devices[1], tqMixerNS::VNDeviceField::kOffline, 1);
    // The manager is handed the changed list so that it sees the host as offline before the next
    // rename.
    manager.SetInventoryDevices(wnd.devices);
    Fire(Action(eMatrixAction_TextEntered, 1, ZSMatrixLine(1, 0), 0, 0, "Laptop"));
    EXPECT_EQ(2u, wnd.deviceNames.size());
    // The online box got both a device name and a friendly name. The offline host raises only the
    // first count, from 1 to 2.
    EXPECT_EQ(1u, wnd.friendlyNames.size());
}

// ---- node setters ----

TEST_F(GridEvents, ValueSettersGiveTextAndColourAndRefuseUnknownValues)
{
    ZCLogCapture log;
    ZSMatrixHeaderNode node;
    InitHeaderNode(&node);
    struct ZSSetterCase
    {
        int type, value;
        const char* text;
        // Index for GetColor, or -1 where the colour is not checked.
        int colorId;
    };
    const ZSSetterCase cases[] = {{1, 0, "INP", 11},  {1, 3, "PSP", 14},    {4, 1, "Manual", 16},
                                  {5, 2, "Feet", 20}, {5, 3, "Meters", 19}, {6, 1, "ON", -1}};
    for (const ZSSetterCase& c : cases)
    {
        EXPECT_EQ(0, manager.SetImageByNodeType(c.type, c.value, &node, manager.GetMatrixSettings()));
        EXPECT_STREQ(c.text, node.szText);
        if (c.colorId >= 0)
        {
            EXPECT_EQ(static_cast<uint32_t>(manager.GetColor(c.colorId)), node.uiBackgroundColor);
        }
    }
    // A marker text: every refused value below has to leave the cell's text as it is.
    std::strcpy(node.szText, "keep");
    // Pairs of node type and value. Most lie just outside the accepted range, such as 4 for type
    // 1, whose last value is 3. The pair with type 3 is refused with value 0.
    for (const auto& bad : {std::make_pair(1, 4), std::make_pair(4, -1), std::make_pair(5, 4), std::make_pair(6, 2),
                            std::make_pair(0, 2), std::make_pair(3, 0)})
        EXPECT_EQ(-1, manager.SetImageByNodeType(bad.first, bad.second, &node, manager.GetMatrixSettings()));
    EXPECT_STREQ("keep", node.szText);
    EXPECT_TRUE(log.Contains("unsupported delay type type: -1"));
    EXPECT_TRUE(log.Contains("ON/OFF state invalid: 2"));
    // The name cell: 1 marks the current track, 0 takes the mark off.
    EXPECT_EQ(0, manager.SetImageByNodeType(0, 1, &node, manager.GetMatrixSettings()));
    EXPECT_EQ(manager.GetMatrixSettings().auiHeaderColors[3], node.uiBackgroundColor);
}

TEST_F(GridEvents, FontColourComesFromTheTrackColourText)
{
    ZSMatrixHeaderNode node;
    InitHeaderNode(&node);
    // The colour is stored as decimal text: 16711680 is 0xFF0000. It is found under track type 0
    // although the strip has type 2.
    wnd.trackColors[{0, 4}] = "16711680";
    manager.SetFontColor(ZSStripID(2, 4), &node);
    EXPECT_EQ(0xFF0000u, node.uiTextColor);
    wnd.trackColors[{0, 4}] = "red";
    manager.SetFontColor(ZSStripID(2, 4), &node);
    // Text that is not a number gives 0, while a track without any entry, as strip 5 below, gets
    // the default grey 0xCDCDCD.
    EXPECT_EQ(0u, node.uiTextColor);
    manager.SetFontColor(ZSStripID(2, 5), &node);
    EXPECT_EQ(0xCDCDCDu, node.uiTextColor);
}

// ---- cell updates ----

TEST_F(GridEvents, TheCurrentTrackIsMarkedOnBothLinesOfAStereoStrip)
{
    BuildRows(0, Strips({MakeStrip(2, 0, "Kick"), MakeStrip(2, 1, "OH", 2)}));
    client.SetTabWidget(nullptr);
    // Building the rows may already have raised events, so the list is emptied to count only those
    // of the update.
    library.events.clear();
    manager.UpdateCurrentChannelInMatrixControl(ZSStripID(2, 1));
    EXPECT_EQ(ZSTrackID(0, 1), manager.CurrentTrack());
    const uint32_t marked = manager.GetMatrixSettings().auiHeaderColors[3];
    EXPECT_EQ(marked, Cell(ZSMatrixLine(0, 1), 0)->uiBackgroundColor);
    EXPECT_EQ(marked, Cell(ZSMatrixLine(0, 2), 0)->uiBackgroundColor);
    // One change for each of the two lines of the stereo strip, but a single event for the current
    // rows, which names the first line. Its flag is 1 for this two-line strip and 0 for the
    // one-line Kick further down.
    EXPECT_EQ(2u, EventsOfType(eMatrixEvent_RowNodeChanged).size());
    const auto rows = EventsOfType(eMatrixEvent_CurrentTrackRows);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(ZSMatrixLine(0, 1), rows[0].data.matrixLine);
    EXPECT_EQ(1, rows[0].data.bFlag);
    // The same channel again, with the tab not active: nothing.
    library.events.clear();
    manager.UpdateCurrentChannelInMatrixControl(ZSStripID(2, 1));
    EXPECT_TRUE(library.events.empty());
    // Another channel: the old rows lose the mark.
    manager.UpdateCurrentChannelInMatrixControl(ZSStripID(2, 0));
    EXPECT_EQ(manager.GetMatrixSettings().auiHeaderColors[1], Cell(ZSMatrixLine(0, 1), 0)->uiBackgroundColor);
    // The list was not cleared after the last update, so back() picks the newest event.
    EXPECT_EQ(0, EventsOfType(eMatrixEvent_CurrentTrackRows).back().data.bFlag);
}

TEST_F(GridEvents, DelayNotificationsShowWholeSamplesAndTwoDecimalsOtherwise)
{
    BuildRows(7, Strips({MakeStrip(16, 0, "D1")}));
    const ZSTrackID track = manager.RowLines().at(ZSMatrixLine(0, 0)).track.track;
    // The updates rewrite this cell in place, so the pointer taken once serves for both
    // notifications.
    ZSMatrixHeaderNode* delay = Cell(ZSMatrixLine(0, 0), 3);
    // The unit goes to the cell's tag and the value to its text. In samples 12.7 is rounded to 13
    // and not cut to 12, while 3 in milliseconds is padded to "3.00".
    EXPECT_EQ(0, manager.UpdateDelayTime(track, QStringLiteral("sam"), QStringLiteral("12.7"), 0));
    EXPECT_STREQ("13", delay->szText);
    EXPECT_STREQ("sam", delay->szTag);
    EXPECT_EQ(1, delay->bEditable);
    EXPECT_EQ(0, manager.UpdateDelayTime(track, QStringLiteral("ms"), QStringLiteral("3"), 2));
    EXPECT_STREQ("3.00", delay->szText);
    EXPECT_EQ(0, delay->bEditable);
}

TEST_F(GridEvents, OrangeMarksClearFirstAndMarkOnlyTheDevicesColumns)
{
    ZCLogCapture log;
    BuildBoxColumns(2, MakeTable(0, 8));
    library.events.clear();
    tqMixerNS::ZSMixerParamDevicesOutConnUpdate map;
    // A map without devices still sends the clear event, so marks from an earlier report do not
    // stay on the grid.
    EXPECT_EQ(0, manager.SendOrangeMarkups(&map));
    ASSERT_EQ(1u, library.events.size());
    EXPECT_EQ(eMatrixEvent_ClearOrangeMarkups, library.events[0].type);

    BoxOutputsInUse(map, {3, 5});
    library.events.clear();
    EXPECT_EQ(0, manager.SendOrangeMarkups(&map));
    const auto marks = EventsOfType(eMatrixEvent_OrangeMarkup);
    ASSERT_EQ(2u, marks.size());
    // The line is made of the device's position among the columns and the channel number, so
    // output 5 of the only device is line (0, 5).
    EXPECT_EQ(ZSMatrixLine(0, 5), marks[1].data.matrixLine);
    EXPECT_EQ(1, marks[1].data.bFlag);

    // A channel the grid has no column for ends the series.
    BoxOutputsInUse(map, {40, 5});
    library.events.clear();
    // Channel 40 lies beyond the box's 8 columns. The series stops there with -29, so the valid
    // channel 5 after it is not marked either.
    EXPECT_EQ(-29, manager.SendOrangeMarkups(&map));
    EXPECT_TRUE(EventsOfType(eMatrixEvent_OrangeMarkup).empty());
    ZSMatrixEventData data;
    EXPECT_EQ(-32, manager.CreateMatrixEventDataForOrangeMarkup(1, 3, 4, &data));
}

// The console reports its outputs in use with every sub view. Where the columns are a device's
// inputs, the same device's outputs in use mark nothing and are no fault.
TEST_F(GridEvents, OutputsInUseMarkNothingWhereTheColumnsAreInputs)
{
    ZCLogCapture log;
    BuildBoxColumns(0, MakeTable(8, 8));
    tqMixerNS::ZSMixerParamDevicesOutConnUpdate map;
    // Output 3 has an input column of the same number here, so a check of the number alone would
    // mark the wrong column.
    BoxOutputsInUse(map, {3});
    library.events.clear();
    EXPECT_EQ(0, manager.SendOrangeMarkups(&map));
    // The clear event is still sent and is the only one. The result is 0, so this is not treated
    // like the unknown channel in the test above.
    ASSERT_EQ(1u, library.events.size());
    EXPECT_EQ(eMatrixEvent_ClearOrangeMarkups, library.events[0].type);
    EXPECT_FALSE(log.Contains("chainpos"));
}

}  // namespace
