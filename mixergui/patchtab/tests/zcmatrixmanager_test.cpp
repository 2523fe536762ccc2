// The manager's lifetime and its side of the library link, against a recording library put in
// place of the entry points: destruction order, the event record's reset, the checked start.
#include <gtest/gtest.h>

#include <QWidget>

#include <cstring>
#include <vector>

#include "matrixtrees.h"
#include "recordinglibrary.h"
#include "zcmatrixmanager.h"
#include "zterr.h"

namespace {}  // namespace

// Even a manager that was never started calls the library's stop entry once from its destructor.
// With no control to hand over, it passes null, so the stop entry has to accept that.
TEST(MatrixManager, NeverStartedManagerStopsTheLibraryWithNullOnly)
{
    ZSRecordingLibrary library;
    {
        // The inner braces end the manager's lifetime before the checks run, while the recording
        // library declared outside them is still there to receive the call.
        ZCMatrixManager manager("", ZSRecordingLibrary::Entries());
    }
    EXPECT_EQ(0, library.initCalls);
    EXPECT_EQ(1, library.unInitCalls);
    EXPECT_EQ(nullptr, library.unInitArgument);
}

TEST(MatrixManager, EveryViewIsFreedBeforeTheLibraryStops)
{
    ZSRecordingLibrary library;
    QWidget frame;
    // The live count is compared with this starting value rather than with zero, so records held
    // elsewhere in the process do not matter.
    const long before = LiveMatrixRecords();
    {
        ZCMatrixManager manager("", ZSRecordingLibrary::Entries());
        ASSERT_EQ(eNoErr, manager.StartMatrixControl(&frame, 1106, 589));
        for (int subView : {0, 3, 6, 7})
        {
            ZSMatrixViewData* view = manager.GetViewData(subView);
            view->pRowTree = BuildTestTree({0, 192, 36}, {TestDevice("rows", 4)});
            view->pColTree = BuildTestTree({18, 18}, {TestDevice("box", 16), TestDevice("host", 8)});
            view->pViewProperties = CreateViewProperties();
            // The header senders take their tree from the current sub view, so each view is
            // selected before its headers go out.
            manager.SetCurrentSubView(subView);
            manager.SendRowHeaders();
            manager.SendColumnHeaders();
        }
        // Proves that records really were alive inside the scope; otherwise the equal counts after
        // it would say nothing.
        EXPECT_GT(LiveMatrixRecords(), before);
        EXPECT_EQ(0, library.unInitCalls);
    }
    EXPECT_EQ(1, library.unInitCalls);
    EXPECT_EQ(&library.control, library.unInitArgument);
    // When the library was told to stop, nothing it had been handed was alive any more.
    EXPECT_EQ(before, library.liveRecordsAtUnInit);
    // The count was already back at its start when the stop call came, so this second look shows
    // that the rest of the destructor leaves it unchanged.
    EXPECT_EQ(before, LiveMatrixRecords());
}

TEST(MatrixManager, AFreshEventIsNoneAndEverySendResetsIt)
{
    ZSMatrixControlEvent fresh;
    EXPECT_EQ(17, fresh.iType);
    EXPECT_EQ(nullptr, fresh.pData);

    ZSRecordingLibrary library;
    ZSMatrixEventData payload;
    // Zero, a negative and a positive answer are tried because the reset must happen whatever the
    // library returns.
    for (int32_t answer : {0, -1, 5})
    {
        library.answer = answer;
        ZSMatrixControlEvent event;
        EXPECT_EQ(answer, SendMatrixControlEvent(&library.control, event, eMatrixEvent_ViewProperties, &payload));
        ASSERT_FALSE(library.events.empty());
        // The control saw the type and payload during the call; afterwards the record is none again.
        EXPECT_EQ(eMatrixEvent_ViewProperties, library.events.back().type);
        EXPECT_EQ(&payload, library.events.back().payload);
        // The library receives the caller's own record, not a copy. That is why the type and
        // payload are checked on what was recorded during the call: the record itself has been
        // reset by now.
        EXPECT_EQ(&event, library.lastEvent);
        EXPECT_EQ(17, event.iType);
        EXPECT_EQ(nullptr, event.pData);
    }
}

TEST(MatrixManager, GenericSenderHandsBackTheLibrarysAnswer)
{
    ZSRecordingLibrary library;
    QWidget frame;
    ZCMatrixManager manager("", ZSRecordingLibrary::Entries());
    ASSERT_EQ(eNoErr, manager.StartMatrixControl(&frame, 1106, 589));
    const int32_t types[] = {eMatrixEvent_ClearAll, eMatrixEvent_Plus, eMatrixEvent_Minus};
    int32_t answer = 3;
    for (int32_t type : types)
    {
        library.answer = answer;
        EXPECT_EQ(answer, manager.SendMatrixEvent(type));
        EXPECT_EQ(type, library.events.back().type);
        EXPECT_EQ(nullptr, library.events.back().payload);
        // Flipping the sign gives 3, -3, 3 over the three types, so a sender that returned a
        // constant or a remembered earlier answer would fail.
        answer = -answer;
    }
}

TEST(MatrixManager, HeaderSendersHandTheCurrentViewsTreeWithNoLine)
{
    ZSRecordingLibrary library;
    QWidget frame;
    ZCMatrixManager manager("", ZSRecordingLibrary::Entries());
    ASSERT_EQ(eNoErr, manager.StartMatrixControl(&frame, 1106, 589));
    manager.SetCurrentSubView(4);
    ZSMatrixViewData* view = manager.GetViewData(4);
    // The view owns the tree from here on and frees it when the manager goes, so the test does not
    // free it.
    view->pColTree = BuildTestTree({18, 18}, {TestDevice("box", 2)});

    manager.SendRowHeaders();  // never built: null
    manager.SendColumnHeaders();
    // A view without a row tree still produces an event, with null as its tree, instead of being
    // skipped. The check is fatal because the next lines index both entries.
    ASSERT_EQ(2u, library.events.size());
    EXPECT_EQ(eMatrixEvent_RowHeaders, library.events[0].type);
    EXPECT_EQ(nullptr, library.events[0].data.pData);
    EXPECT_EQ(eMatrixEvent_ColumnHeaders, library.events[1].type);
    EXPECT_EQ(view->pColTree, library.events[1].data.pData);
    for (const ZSRecordedEvent& event : library.events)
    {
        // Header events concern a whole tree, so their line fields carry the "no line" marks: all
        // bits set for the slot and -1 for the channel.
        EXPECT_EQ(0xFFFFFFFFu, event.data.matrixLine.uiSlotID);
        EXPECT_EQ(-1, event.data.matrixLine.iChannel);
        EXPECT_EQ(0, event.data.bFlag);
    }
}

TEST(MatrixManager, TheLibraryGetsATemporaryCopyOfTheSettings)
{
    ZSRecordingLibrary library;
    QWidget frame;
    ZCMatrixManager manager("", ZSRecordingLibrary::Entries());
    // The settings are changed before the start because that is the call that hands them to the
    // library.
    manager.MatrixSettings().iLibraryParam1 = 18;
    manager.MatrixSettings().rowLevelWidthsBySubView[6] = {0, 156, 18, 36, 18};
    ASSERT_EQ(eNoErr, manager.StartMatrixControl(&frame, 1106, 589));
    EXPECT_EQ(&manager, library.clientSeen);
    // Only the address is compared here. The contents are read from the copy the recording library
    // made during the call, since the settings it was shown are temporary.
    EXPECT_NE(&manager.GetMatrixSettings(), library.settingsSeen);
    EXPECT_EQ(18, library.settingsCopy.iLibraryParam1);
    EXPECT_EQ((std::vector<int32_t>{0, 156, 18, 36, 18}), library.settingsCopy.rowLevelWidthsBySubView[6]);
    // The second start is refused inside the manager: the init count stays at 1, so the library's
    // entry is not reached again.
    EXPECT_EQ(eSomeThingInitailzedTwice, manager.StartMatrixControl(&frame, 1106, 589));
    EXPECT_EQ(1, library.initCalls);
}

TEST(MatrixManager, AFailedStartIsReportedAndNothingIsSentToAMissingControl)
{
    ZSRecordingLibrary library;
    library.startFails = true;
    QWidget frame;
    {
        ZCMatrixManager manager("", ZSRecordingLibrary::Entries());
        EXPECT_EQ(eSomeThingNotInitailzed, manager.StartMatrixControl(&frame, 1106, 589));
        EXPECT_FALSE(manager.IsMatrixControlStarted());
        EXPECT_EQ(eSomeThingNotInitailzed, manager.SendMatrixEvent(eMatrixEvent_ClearAll));
        // Both senders return the manager's own error code, and the empty event list shows that
        // neither call got as far as the library.
        EXPECT_EQ(eSomeThingNotInitailzed, manager.SendRowHeaders());
        EXPECT_TRUE(library.events.empty());
    }
    // A failed start leaves no control behind, so the destructor passes null, as it does for a
    // manager that was never started.
    EXPECT_EQ(nullptr, library.unInitArgument);
}

TEST(MatrixManager, TheRealLibraryRefusesToStartWithoutAFrame)
{
    ZCMatrixManager manager("");
    EXPECT_EQ(eSomeThingNotInitailzed, manager.StartMatrixControl(nullptr, 1106, 589));
    EXPECT_FALSE(manager.IsMatrixControlStarted());
}

TEST(MatrixManager, ColoursComeFromTheTableAndUnknownIdsAreBlackWithoutBeingAdded)
{
    ZCMatrixManager manager("");
    const std::pair<int, int> colors[] = {{0, 0x000000},  {2, 0x575757},  {8, 0x196E7D},  {9, 0x00B4C8},
                                          {11, 0x26A644}, {14, 0x14A0A6}, {19, 0x575757}, {22, 0x00BEF0},
                                          {23, 0x808080}, {25, 0x14708C}, {27, 0x239DCB}};
    for (const auto& entry : colors)
        EXPECT_EQ(entry.second, manager.GetColor(entry.first)) << "colour " << entry.first;
    // Colour 24 is set only when the matrix is initialised; asking for it before gives black.
    EXPECT_EQ(0, manager.GetColor(24));
    EXPECT_EQ(0, manager.GetColor(1000));
    EXPECT_EQ(0, manager.GetColor(-3));
    // A returned 0 cannot show whether an id is known, because id 0 is itself 0x000000. The empty
    // override table is what proves that looking up 24, 1000 and -3 inserted nothing.
    EXPECT_TRUE(manager.GetColorOverrides().empty());
}
