// The road between the grid's connections and the engine's assignment pairs: which end is which
// per sub view, the completion rules of each view, the questions, exact removals, the device-to-
// device checks and their log lines, and the pairs the engine reports shown as connections.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "patchtestsupport.h"
#include "zlogcapture.h"

using tqMixerNS::ZSTrackID;
using tqTarnoV12_3_0_112::Utils::ZCLogCapture;

namespace {

// Builds the request the grid would raise: a braced triple is row line, column line and state,
// where 1 connects and 0 removes. The clear flag is widened to the 1 or 0 the request carries and
// empties the manager's list of current assignments once the batch is accepted.
ZSMatrixConnectionsInfo Connections(std::initializer_list<ZSMatrixConnection> connections, bool clear = false)
{
    ZSMatrixConnectionsInfo info;
    info.connections = connections;
    info.bClearCurrentAssignments = clear ? 1 : 0;
    return info;
}

// Tests build both header trees first, since a grid line is turned into a track and channel
// through them. The result is then read back from the recorders: `wnd.applied` gains one entry per
// batch sent, and `questions` keeps the texts shown to the user.
class GridConnections : public PatchManagerTest
{
protected:
    // Input A or B: two input strips (the second stereo) against an eight-input box at handle 1.
    void ShowInputs(int subView, int activeBank = 0)
    {
        AddDevice(0, 0, 1, "Box", kBoxMac, MakeTable(8, 8));
        Show(subView);
        // Kick takes row line (0, 0) and the stereo OH takes (0, 1) and (0, 2); the tests below
        // count on these positions. Strips made with type 2 come back as tracks of type 0, so OH
        // is ZSTrackID(0, 1).
        ZSPatchViewTrackDescription kick = MakeStrip(2, 0, "Kick");
        ZSPatchViewTrackDescription oh = MakeStrip(2, 1, "OH", 2);
        PatchTrack::ActiveBank(kick) = activeBank;
        PatchTrack::ActiveBank(oh) = activeBank;
        manager.UpdateStripInfoFromTrackDescriptions(Strips({kick, oh}));
        // An ASSERT returns from the function it stands in, so this helper has to be void.
        ASSERT_EQ(0, manager.BuildRowHeaderTreeFromHostChannelsInfo(Strips({kick, oh})));
        // The column tree is built from the selected device handles, so the selection has to be
        // set before the build.
        client.ColDeviceSelection() = {1};
        ASSERT_EQ(0, manager.BuildColumnHeaderTree(false));
        // Building the trees sends events of its own. Dropping them here lets a test count just
        // those that its own calls cause.
        library.events.clear();
    }
    int32_t Apply(const ZSMatrixConnectionsInfo& info) { return manager.SetConnectionsInfoForView(&info); }
};

TEST_F(GridConnections, AConnectionInInputABecomesAPairIntoTheStripsBankA)
{
    ShowInputs(0);
    // Row line (0, 2) is the third line: Kick is 0, OH left is 1 and OH right is 2, hence channel
    // 1 of track 1. Column (0, 5) is channel 5 of the device in slot 0.
    EXPECT_EQ(0, Apply(Connections({{ZSMatrixLine(0, 2), ZSMatrixLine(0, 5), 1}})));
    ASSERT_EQ(1u, wnd.applied.size());
    ASSERT_EQ(1u, wnd.applied[0].size());
    const ZSMatrixConnectionPair& pair = wnd.applied[0][0];
    EXPECT_EQ(ZSTrackID(0, 1), pair.destination.track);
    EXPECT_EQ(1, pair.destination.channel) << "the right channel of the stereo strip";
    EXPECT_EQ(0, pair.destination.bank);
    EXPECT_EQ(0, pair.destination.word8);
    // A device as a source has track type 10, and as a destination type 11, as the output test
    // shows; the second number is the device's handle, not its slot in the grid.
    EXPECT_EQ(ZSTrackID(10, 1), pair.source.track);
    EXPECT_EQ(5, pair.source.channel);
    EXPECT_EQ(1, pair.iConnectionState);
    EXPECT_EQ(0, pair.tail0);
    EXPECT_TRUE(questions.questions.empty()) << "nothing taken, nothing asked";
}

TEST_F(GridConnections, InputBOfAStripListeningToBankAIsFlagged)
{
    ShowInputs(1, 0);
    EXPECT_EQ(0, Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 0), 1}})));
    ASSERT_EQ(1u, wnd.applied.size());
    const ZSMatrixConnectionPair& pair = wnd.applied[0][0];
    EXPECT_EQ(1, pair.destination.bank);
    // Bit 0 of `tail0` says that the pair goes into a bank the strip is not listening to: this
    // view is bank 1 while the strip's active bank is 0.
    EXPECT_EQ(1, pair.tail0 & 1);
}

TEST_F(GridConnections, StatusFlagsFollowTheActiveBank)
{
    struct ZSFlagCase
    {
        int subView;
        int activeBank;  // -1: the strip has no value
        int destinationType;
        int tail0In;
        int tail0Out;
        int result;
    };
    // For a strip, bit 0 is added and the other bits stay: 4 becomes 5 and 6 becomes 7 when the
    // view's bank and the active one differ. Sub view 2 leaves the flags alone. A destination of
    // type 11 needs no strip value; in sub view 1 its whole word is replaced, so 4 becomes 1 and
    // not 5.
    const ZSFlagCase cases[] = {
        {0, 1, 0, 4, 5, 0}, {0, 1, 0, 6, 7, 0},   {1, 0, 0, 0, 1, 0},   {0, 0, 0, 4, 4, 0},
        {2, 1, 0, 4, 4, 0}, {0, -1, 0, 0, 0, -1}, {0, -1, 11, 4, 4, 0}, {1, 0, 11, 4, 1, 0},
    };
    for (const ZSFlagCase& c : cases)
    {
        manager.SetCurrentSubView(c.subView);
        const ZSTrackID track(c.destinationType, 3);
        // The added 0.9 pins down that the value is truncated: 0.9 has to count as bank 0, where
        // rounding would make it 1 and turn the fourth case's 4 into 5. The -1 cases store 7.0,
        // which is neither bank, so a strip's lookup fails with -1 and leaves the flags as they
        // were.
        manager.SetTrackValue(track, c.activeBank == -1 ? 7.0 : c.activeBank + 0.9);
        ZSDeviceChannelAssignmentPair pair;
        pair.destination.track = track;
        pair.tail0 = c.tail0In;
        EXPECT_EQ(c.result, manager.SetStatusFlagByView(pair)) << c.subView << "/" << c.destinationType;
        EXPECT_EQ(c.tail0Out, pair.tail0) << c.subView << "/" << c.destinationType;
    }
}

TEST_F(GridConnections, TakenAssignmentsAreOverwrittenOnlyWhenTheUserAgrees)
{
    ShowInputs(0);
    wnd.taken = {{10, 2}};
    questions.answerOk = false;
    // A refusal is not an error: the call still returns 0, and the sign of it is that no batch was
    // sent.
    EXPECT_EQ(0, Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 1), 1}})));
    ASSERT_EQ(1u, questions.questions.size());
    EXPECT_EQ(QStringLiteral("Would you like to overwrite the existing assignments?"), questions.questions[0]);
    EXPECT_TRUE(wnd.applied.empty());

    // Cancel with the box ticked keeps asking; Ok with it ticked stops the questions.
    questions.tick = true;
    Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 1), 1}}));
    EXPECT_TRUE(wnd.showMessage);
    questions.answerOk = true;
    Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 1), 1}}));
    EXPECT_FALSE(wnd.showMessage);
    EXPECT_EQ(1u, wnd.applied.size());
    Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 1), 1}}));
    // Four requests in all: two cancelled, one agreed to with the box ticked, and one sent without
    // asking. That makes three questions and two batches.
    EXPECT_EQ(3u, questions.questions.size());
    EXPECT_EQ(2u, wnd.applied.size());
}

// While the console is locked with its routing option the grid's changes are dropped before
// anything is asked, sent or logged, as the routing menus offer nothing then; the option alone, or
// a lock of the plug-ins only, lets them through.
TEST_F(GridConnections, TheRoutingLockDropsEveryChangeBeforeItIsAskedOrSent)
{
    ShowInputs(0);
    wnd.taken = {{10, 2}};  // a connection would ask whether to overwrite
    questions.answerOk = true;
    // The last column is true just where `locked` and `routing` both are; `plugins` has no say in
    // it.
    const struct
    {
        bool locked, routing, plugins, dropped;
    } cases[] = {
        {true, true, false, true},
        {true, true, true, true},
        {false, true, false, false},
        {true, false, true, false},
    };
    for (const auto& c : cases)
        for (int state : {1, 0})  // a connection, then a removal (which asks in any case)
        {
            SCOPED_TRACE(::testing::Message() << "locked " << c.locked << ", routing " << c.routing << ", plug-ins "
                                              << c.plugins << ", state " << state);
            wnd.locked = c.locked;
            wnd.lockRouting = c.routing;
            wnd.lockPlugins = c.plugins;
            // The recorders keep what earlier rounds left, so both are emptied before the request;
            // otherwise a dropped change would look as if it had been sent.
            wnd.applied.clear();
            questions.questions.clear();
            // A dropped request also returns 0, so the return value cannot tell the two outcomes
            // apart; the recorders have to.
            EXPECT_EQ(0, Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 1), state}}, state == 0)));
            EXPECT_EQ(wnd.applied.empty(), c.dropped);
            EXPECT_EQ(questions.questions.empty(), c.dropped);
        }
}

TEST_F(GridConnections, ARemovalAsksAndSendsTheEnginesOwnRecord)
{
    ShowInputs(0);
    // The tap, `word7`, `tail3` and `tail5` get values that the grid's two lines cannot supply. A
    // removal rebuilt from the lines would lack them, so finding them in the batch proves that the
    // engine's record was looked up and copied.
    ZSDeviceChannelAssignmentPair engine;
    engine.source.track = ZSTrackID(10, 1);
    engine.source.channel = 3;
    engine.source.tap = 4;
    engine.source.word7 = 9;
    engine.destination.track = ZSTrackID(0, 0);
    engine.destination.channel = 0;
    engine.destination.bank = 0;
    engine.tail3 = 1;
    engine.tail5 = 77;
    wnd.assignments = {engine};
    // A mixed batch whose first connection connects is a connecting batch: no removal question.
    EXPECT_EQ(0, Apply(Connections(
                     {{ZSMatrixLine(0, 1), ZSMatrixLine(0, 2), 1}, {ZSMatrixLine(0, 0), ZSMatrixLine(0, 3), 0}})));
    EXPECT_TRUE(questions.questions.empty());
    ASSERT_EQ(1u, wnd.applied.size());
    ASSERT_EQ(2u, wnd.applied[0].size());
    // The batch keeps the order of the request, so the removal is the second pair.
    const ZSMatrixConnectionPair& removal = wnd.applied[0][1];
    EXPECT_EQ(0, removal.iConnectionState);
    // The compare starts at the address of the connection pair, so it relies on the assignment
    // part lying first in it; the state is checked separately above.
    EXPECT_EQ(0, std::memcmp(&removal, &engine, sizeof engine)) << "the engine's record byte for byte";

    EXPECT_EQ(0, Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 3), 0}}, true)));
    ASSERT_EQ(1u, questions.questions.size());
    EXPECT_EQ(QStringLiteral("Are you sure you want to remove selected assignments?"), questions.questions[0]);
    EXPECT_EQ(2u, wnd.applied.size());

    // Two matching records: the removal cannot name one, so it is dropped from the batch.
    ZCLogCapture log;
    wnd.assignments.push_back(engine);
    Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 3), 0}}));
    // The batch is still sent when its one removal is dropped, so an empty third entry is expected
    // here, not a missing one.
    ASSERT_EQ(3u, wnd.applied.size());
    EXPECT_TRUE(wnd.applied[2].empty());
    EXPECT_TRUE(log.Contains("Not exactly one assignment: 2"));
}

TEST_F(GridConnections, IllegalStatesAndUnknownLinesMakeNoPair)
{
    ZCLogCapture log;
    ShowInputs(0);
    // Two states outside 0 and 1, then a row slot and a column slot that the trees do not have.
    // Each is left out by itself, and the emptied batch still goes to the engine.
    Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 1), 2},
                       {ZSMatrixLine(0, 0), ZSMatrixLine(0, 1), -1},
                       {ZSMatrixLine(5, 0), ZSMatrixLine(0, 1), 1},
                       {ZSMatrixLine(0, 0), ZSMatrixLine(7, 1), 1}}));
    ASSERT_EQ(1u, wnd.applied.size());
    EXPECT_TRUE(wnd.applied[0].empty());
    EXPECT_TRUE(log.Contains("Illegal assignment view state: -1"));
    // These texts must match the manager's log lines letter for letter, spelling included.
    EXPECT_TRUE(log.Contains("Unable to find the correspondin matrix row"));
    EXPECT_TRUE(log.Contains("Unable to find the correspondin matrix column"));
}

TEST_F(GridConnections, OutputTapsAndInternalRoutingCompleteTheSourceEnd)
{
    AddDevice(0, 0, 1, "Box", kBoxMac, MakeTable(0, 8));
    Show(3);
    ASSERT_EQ(0, manager.BuildRowHeaderTreeFromHostChannelsInfo(Strips({MakeStrip(2, 0, "Kick", 1, 3)})));
    client.ColDeviceSelection() = {1};
    ASSERT_EQ(0, manager.BuildColumnHeaderTree(false));
    // The ends swap against the input views: the strip's row is now the source, and the device's
    // column is the destination with type 11. The strip was made with 3 as its last argument, and
    // its tap 7, `word7` 2 and `word8` 1 are those of position 3 in the tap table below.
    Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 4), 1}}));
    ASSERT_EQ(1u, wnd.applied.size());
    const ZSMatrixConnectionPair& tap = wnd.applied[0][0];
    EXPECT_EQ(ZSTrackID(0, 0), tap.source.track);
    EXPECT_EQ(ZSTrackID(11, 1), tap.destination.track);
    EXPECT_EQ(4, tap.destination.channel);
    EXPECT_EQ(7, tap.source.tap) << "PSP";
    EXPECT_EQ(2, tap.source.word7);
    EXPECT_EQ(1, tap.source.word8);

    // Internal routing: no taken check, and the table of the destination's track type.
    wnd.taken = {{1, 1}};
    Show(5);
    ASSERT_EQ(0, manager.BuildRowHeaderTreeFromHostChannelsInfo(Strips({MakeStrip(5, 9, "Aux 10")})));
    manager.BuildColumnHeaderTreeFromHostChannelsInfo(Strips({MakeStrip(3, 0, "Grp 1")}));
    Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 0), 1}}));
    EXPECT_TRUE(questions.questions.empty());
    ASSERT_EQ(2u, wnd.applied.size());
    const ZSMatrixConnectionPair& routing = wnd.applied[1][0];
    // Strip types are mapped to track types on the way: 5 becomes 2 here, and the group's 3
    // becomes 1.
    EXPECT_EQ(ZSTrackID(2, 9), routing.source.track);
    EXPECT_EQ(ZSTrackID(1, 0), routing.destination.track);
    EXPECT_EQ(7, routing.source.tap);
    EXPECT_EQ(2, routing.source.word7) << "an auxiliary strip's track into a group";
    EXPECT_EQ(1, routing.source.word8);
}

TEST_F(GridConnections, SourceTapsAndDestinationMarksByTable)
{
    struct ZSTapCase
    {
        int position, tap, word7, word8;
    };
    for (const ZSTapCase& c : {ZSTapCase{0, 0, 8, 1}, ZSTapCase{1, 7, 0, 0}, ZSTapCase{2, 7, 0, 1},
                               ZSTapCase{3, 7, 2, 1}, ZSTapCase{-1, -1, -1, -1}})
    {
        ZSDeviceChannelAssignmentPair pair;
        ZCMatrixManager::SetMixMatrixTapToAssignment(c.position, pair);
        EXPECT_EQ(c.tap, pair.source.tap) << c.position;
        EXPECT_EQ(c.word7, pair.source.word7) << c.position;
        EXPECT_EQ(c.word8, pair.source.word8) << c.position;
    }
    ZSDeviceChannelAssignmentPair kept;
    // A value set beforehand shows that position 4 writes its tap, 16, and leaves `word7` as it
    // finds it.
    kept.source.word7 = 5;
    ZCMatrixManager::SetMixMatrixTapToAssignment(4, kept);
    EXPECT_EQ(16, kept.source.tap);
    EXPECT_EQ(5, kept.source.word7);
    // The destination mark depends on the view, so sub view 6, device to device, is set first.
    // There the device types 10 and 11 end with 0 and the other types listed with 2.
    manager.SetCurrentSubView(6);
    for (int type : {12, 13, 16, 17, 21, 11, 10})
    {
        ZSDeviceChannelAssignmentPair pair;
        pair.destination.track = ZSTrackID(type, 0);
        EXPECT_EQ(0, manager.SetAsgnAdditionalInfoByView(pair, true, ""));
        EXPECT_EQ(type == 11 || type == 10 ? 0 : 2, pair.destination.word8) << type;
    }
}

TEST_F(GridConnections, DeviceToDeviceJoinsOneDeviceOnlyBetweenItsTwoSidesAndLogsByDeviceName)
{
    ZCLogCapture log;
    // The same network device as an I/O device and as a host, and a second box.
    AddDevice(1, 0, 2, "Laptop", kHostMac, MakeTable(4, 4));
    AddDevice(0, 0, 1, "Box", kBoxMac, MakeTable(4, 4));
    AddDevice(0, 0, 3, "Laptop IO", kHostMac, MakeTable(4, 4));
    Show(6);
    client.RowDeviceSelection() = {1, 2};
    client.ColDeviceSelection() = {2, 3};
    ASSERT_EQ(0, manager.BuildRowHeaderTree(false));
    ASSERT_EQ(0, manager.BuildColumnHeaderTree(true));
    // Rows: slot 0 the host, slot 1 the box; columns: slot 0 the host, slot 1 its I/O side.
    ASSERT_EQ(1, manager.RowSlotDevices().at(0).iKind);
    ASSERT_EQ(0, manager.ColSlotDevices().at(1).iKind);
    // The first joins the host, handle 2, to itself on the same side and is refused with a notice.
    // The second joins that host to its I/O side, handle 3, and the third joins the box to the
    // host. Two pairs remain, and the call still returns 0.
    const int32_t result = Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 1), 1},
                                              {ZSMatrixLine(0, 1), ZSMatrixLine(1, 2), 1},
                                              {ZSMatrixLine(1, 0), ZSMatrixLine(0, 0), 1}}));
    EXPECT_EQ(0, result);
    ASSERT_EQ(1u, questions.notices.size());
    EXPECT_EQ(QStringLiteral("The assignments for these destinations are not possible from the selected sources"),
              questions.notices[0]);
    ASSERT_EQ(1u, wnd.applied.size());
    EXPECT_EQ(2u, wnd.applied[0].size());
    // The refused connection leaves no gap, so the request's second connection is the batch's
    // first pair.
    EXPECT_EQ(ZSTrackID(10, 2), wnd.applied[0][0].source.track);
    EXPECT_EQ(ZSTrackID(11, 3), wnd.applied[0][0].destination.track);
    // One line per reported connection, the impossible one too, naming the slots' own devices.
    EXPECT_TRUE(log.Contains("Patch > Device-to-Device: set source Laptop, 2 to destination source Laptop IO, 3"));
    // Channels are logged counting from 1: column line (0, 1) is written as channel 2.
    EXPECT_TRUE(log.Contains("Patch > Device-to-Device: set source Laptop, 1 to destination source Laptop, 2"));
    EXPECT_TRUE(log.Contains("Patch > Device-to-Device: set source Box, 1 to destination source Laptop, 1"));
}

TEST_F(GridConnections, LatencyGroupsLogRacksAndGroups)
{
    ZCLogCapture log;
    Show(8);
    ASSERT_EQ(0,
              manager.BuildRowHeaderTreeFromHostChannelsInfo(Strips({MakeStrip(18, 0, "G1"), MakeStrip(18, 1, "G2")})));
    manager.BuildColumnHeaderTreeFromHostChannelsInfo(Strips({MakeStrip(2, 0, "Kick"), MakeStrip(2, 1, "Snare")}));
    // Rows are the groups and columns the strips: row 1 is G2, the destination with track type 21,
    // and column 0 is Kick, the source. The log counts both from 1, hence rack 1 and group 2.
    Apply(Connections({{ZSMatrixLine(0, 1), ZSMatrixLine(0, 0), 1}}));
    ASSERT_EQ(1u, wnd.applied.size());
    EXPECT_EQ(ZSTrackID(21, 1), wnd.applied[0][0].destination.track);
    EXPECT_EQ(ZSTrackID(0, 0), wnd.applied[0][0].source.track);
    EXPECT_TRUE(log.Contains("Patch > LatencyGRP: set rack 1 to group 2"));
}

TEST_F(GridConnections, ReportedPairsShowAsConnectionsOfTheViewsBank)
{
    ShowInputs(0);
    ZSSurfaceDeviceChannelAssignmentPairsInfo reported;
    ZSDeviceChannelAssignmentPair a;
    a.source.track = ZSTrackID(10, 1);
    a.source.channel = 2;
    a.destination.track = ZSTrackID(0, 1);
    a.destination.channel = 1;
    a.destination.bank = 0;
    ZSDeviceChannelAssignmentPair otherBank = a;
    otherBank.destination.bank = 1;
    // Handle 7 has no column in this grid, so this pair has a row but no place to be drawn.
    ZSDeviceChannelAssignmentPair unknown = a;
    unknown.source.track = ZSTrackID(10, 7);
    reported.m_Pairs = {ZSMatrixConnectionPair(a, 1), ZSMatrixConnectionPair(otherBank, 1),
                        ZSMatrixConnectionPair(unknown, 1)};
    manager.UpdateCurrentAssignments(reported);
    // The manager keeps the three pairs, even those this view cannot show; the filter applies to
    // what is sent to the control.
    EXPECT_EQ(3u, manager.CurrentAssignments().size());
    const auto sent = EventsOfType(eMatrixEvent_Connections);
    ASSERT_EQ(1u, sent.size());
    // Only the pair of this view's bank whose ends are both lines of the grid is shown.
    ASSERT_EQ(1u, sent[0].connections.size());
    EXPECT_EQ(ZSMatrixLine(0, 2), sent[0].connections[0].rowLine);
    EXPECT_EQ(ZSMatrixLine(0, 2), sent[0].connections[0].colLine);
    EXPECT_EQ(1, sent[0].connections[0].iState);
    // A later report is added to the list; a removal reported with state 0 goes with it in order.
    ZSSurfaceDeviceChannelAssignmentPairsInfo removed;
    removed.m_Pairs = {ZSMatrixConnectionPair(a, 0)};
    manager.UpdateCurrentAssignments(removed);
    const auto again = EventsOfType(eMatrixEvent_Connections);
    ASSERT_EQ(2u, again.size());
    // The event carries the whole list, so the pair appears twice, first with state 1 and then
    // with state 0. Turning the order round would leave it shown as connected.
    ASSERT_EQ(2u, again[1].connections.size());
    EXPECT_EQ(0, again[1].connections[1].iState);

    // After an accepted batch that asks for it, the list is empty until the engine reports again.
    Apply(Connections({{ZSMatrixLine(0, 0), ZSMatrixLine(0, 1), 1}}, true));
    EXPECT_TRUE(manager.CurrentAssignments().empty());
    manager.SetSubViewAndClearAssignments(1);
    EXPECT_TRUE(manager.CurrentAssignments().empty());
}

}  // namespace

namespace {

// The real question box: ticking "don't show this message again" leaves the box open, and the
// answer and the tick are both reported.
TEST(PatchMessageBoxes, TheTickIsReportedWithTheAnswerAndDoesNotCloseTheBox)
{
    for (const bool ok : {true, false})
    {
        ZCPatchMessageBoxes boxes;
        bool stillOpenAfterTick = false;
        int polls = 0;
        // AskOkCancel blocks in the box's own event loop, so the answer has to come from inside
        // that loop. The timer must be running before the call, and it does its work over several
        // polls.
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // After 500 polls of 10 ms, about five seconds, an open box is rejected, so that a box
            // that cannot be answered fails the test instead of hanging it.
            if (++polls > 500)
            {
                if (box)
                    box->reject();
                return;
            }
            if (!box)
                return;
            auto* check = box->findChild<QCheckBox*>();
            if (!check)
                return;
            // The tick and the answer happen on separate polls. If the tick closed the box, the
            // next poll would find no modal box, and `stillOpenAfterTick` would stay false.
            if (!check->isChecked())
            {
                QTest::mouseClick(check, Qt::LeftButton);
                return;
            }
            stillOpenAfterTick = box->isVisible();
            QTest::mouseClick(box->button(ok ? QMessageBox::Ok : QMessageBox::Cancel), Qt::LeftButton);
        });
        timer.start();
        // Starting from false, a true value afterwards can come only from the tick, and it is
        // expected with Cancel as well as with Ok.
        bool dontShowAgain = false;
        EXPECT_EQ(ok, boxes.AskOkCancel(QStringLiteral("Are you sure you want to remove selected assignments?"),
                                        dontShowAgain));
        timer.stop();
        EXPECT_TRUE(dontShowAgain) << ok;
        EXPECT_TRUE(stillOpenAfterTick) << ok;
        EXPECT_LT(polls, 500) << "the box never showed its check box";
    }
}

}  // namespace
