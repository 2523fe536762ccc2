// The application endpoint: the process-wide instance, the application-logic queries with and
// without the application communicator, the view actions as queued events, and the signal relay.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "enginelinkfakes.h"
#include "enginelinktestsource.h"
#include "zcapplogicsignalprocessor.h"
#include "zcrx_app.h"
#include "zcsurfacedriverlib.h"
#include "zssurfaceapprecords.h"
#include "zssurfaceevent.h"

namespace {

// Values read back out of one sent event's raw bytes. Each is copied in separately from its own
// offset, so this struct need not match the event's layout.
struct ZSEventFields
{
    uint16_t view, subView, path[5], valueType;
    double value;
};

// Picks the compared fields out of an event at fixed byte offsets. The last read covers bytes 56
// to 63, so `b` must hold at least 64 bytes; the events decoded here have 72 or 96.
ZSEventFields Fields(const std::vector<unsigned char>& b)
{
    ZSEventFields f{};
    std::memcpy(&f.view, &b[28], 2);
    std::memcpy(&f.subView, &b[30], 2);
    // Ten bytes are the five 16-bit path entries, offsets 32 to 41. The value type starts at 44,
    // so bytes 42 and 43 are left unread.
    std::memcpy(f.path, &b[32], 10);
    std::memcpy(&f.valueType, &b[44], 2);
    std::memcpy(&f.value, &b[56], 8);
    return f;
}

// Holds one reference to the process-wide instance for the length of a test. The fakes are
// members, so they outlive the Release in TearDown. A test that needs the application logic calls
// Bind first; one that skips it sees the endpoint unlinked.
class ZCRxAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An instance left by an earlier test would be handed out again with one more reference,
        // and the counts checked below would start too high.
        ASSERT_EQ(g_pRx_App, nullptr);
        m_pRx = ZCRx_App::GetInstance();
    }
    void TearDown() override
    {
        // Commands still waiting own event copies taken from m_Alloc. They have to go before the
        // live count is checked at the end.
        m_Queue.drain();
        m_pRx->Release();
        // The fixture's reference must be the last one, so a test that calls GetInstance itself
        // has to release what it got. Only then is the global pointer cleared.
        EXPECT_EQ(g_pRx_App, nullptr);
        EXPECT_EQ(m_Alloc.m_Live, 0);
    }
    void Bind() { ASSERT_EQ(m_pRx->Initialize(&m_Comm, m_Queue.pusher(), &m_Alloc), 0); }
    // Runs the waiting commands on the test's own thread, then returns a copy of the events the
    // communicator has recorded. The list is not reset, so a second call would return the earlier
    // events too.
    std::vector<std::vector<unsigned char>> RunQueue()
    {
        command_pattern::command c;
        // The size is tested first so that pop_wait is not entered with an empty queue, where no
        // other thread would add a command.
        while (m_Queue.size() > 0 && m_Queue.pop_wait(c))
        {
            c();
            m_Queue.finished();
        }
        return m_Comm.m_Plain.m_Events;
    }

    ZCRx_App* m_pRx = nullptr;
    ZCFakeAppCommunicator m_Comm;
    ZCFakeAllocator m_Alloc;
    command_pattern::mixer_framework m_Queue;
};

}  // namespace

// The count goes 1, 2, 1: each GetInstance takes a reference that needs its own Release. The one
// left belongs to the fixture.
TEST_F(ZCRxAppTest, SecondGetInstanceIsTheSameObjectWithOneMoreReference)
{
    ZCRx_App* again = ZCRx_App::GetInstance();
    EXPECT_EQ(again, m_pRx);
    EXPECT_EQ(g_pRx_App, m_pRx);
    EXPECT_EQ(m_pRx->GetRefCount(), 2);
    again->Release();
    EXPECT_EQ(m_pRx->GetRefCount(), 1);
}

TEST_F(ZCRxAppTest, WithoutTheLinkQueriesAreNeutralAndViewActionsAnswerMinus7)
{
    EXPECT_FALSE(m_pRx->IsSystrayIconEnabled());
    EXPECT_FALSE(m_pRx->ShouldSaveBeforeExit());
    EXPECT_EQ(m_pRx->LoadConfigByType(1), ZCRx_App::kErrNoAppCommunicator);
    EXPECT_EQ(m_pRx->PerformStartup(false, ""), ZCRx::kErrNoEngineLink);
    // With no application logic to ask, 0xFFFF stands for "no configuration type", whereas the
    // yes/no queries above answer false.
    EXPECT_EQ(m_pRx->GetMixerConfigTypeByInChannels(32), 0xFFFF);
    EXPECT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_Output), ZCRx::kErrNoEngineLink);
    // The range is checked before the link: 10 is reported as out of range although the link is
    // missing too, while the valid mode above gets the link error.
    EXPECT_EQ(m_pRx->IOViewModeWasChanged(static_cast<ZESurfaceSubview_IO>(10)), ZCRx_App::kErrOutOfRange);
    tqMixerNS::ZSMixerParam p(4004);
    EXPECT_EQ(m_pRx->GetMixerParam(&p), ZCRx::kErrNoEngineLink);

    // A communicator that is not the application's: the checked queries refuse.
    ZCFakeCommunicator plain;
    // Initialize accepts this communicator, so the link now exists. The refusals that follow
    // therefore come from the missing application logic alone.
    ASSERT_EQ(m_pRx->Initialize(&plain, m_Queue.pusher(), &m_Alloc), 0);
    EXPECT_EQ(m_pRx->LoadConfigByType(1), ZCRx_App::kErrNoAppCommunicator);
    EXPECT_FALSE(m_pRx->IsVNConfigWizardEnabled());
}

// Checks both directions: the fake's answers come back unchanged, and its call log shows which
// query arrived with which argument. The log is compared as a whole, so a call added or moved here
// needs the same change in `expected`.
TEST_F(ZCRxAppTest, QueriesReachTheApplicationLogic)
{
    Bind();
    ZCFakeAppLogic& logic = m_Comm.m_Logic;
    EXPECT_EQ(m_pRx->PerformStartup(true, "text"), -27);
    EXPECT_EQ(logic.m_StartupText, "text");
    EXPECT_EQ(m_pRx->LoadConfigByType(2), 0);
    EXPECT_TRUE(m_pRx->IsSystrayIconEnabled());
    // The answers 11 to 15 differ from query to query, so a call forwarded to the wrong function
    // shows up in its result.
    EXPECT_EQ(m_pRx->HandleVNInventoryChangedInAppLogic(), 11);
    EXPECT_EQ(m_pRx->HandleSRModeChange(1), 12);
    EXPECT_EQ(m_pRx->OnLoadSessionStatus(0), 13);
    EXPECT_EQ(m_pRx->CopyAssignments(3, 4), 14);
    unsigned int limit = 0, a = 0, b = 0;
    EXPECT_EQ(m_pRx->GetVNSBankDeviceLimit(limit), 15);
    EXPECT_EQ(limit, 6u);
    EXPECT_TRUE(m_pRx->IsLocalDawFeatureSupported(a, b));
    EXPECT_EQ(a + b, 7u);
    EXPECT_TRUE(m_pRx->DoesPreferencesFileExist());
    EXPECT_EQ(m_pRx->GetCurrentMixerConfigIndex(), 2);
    EXPECT_EQ(m_pRx->GetMixerConfigTypeByInChannels(64), 1);
    ZCFixedString<255> path;
    m_pRx->GetLogFilePathForHB(path);
    EXPECT_STREQ(path.c_str(), "/logs/hb.log");
    // Calls without an input number are logged with -1, including those that only fill output
    // arguments. The two arguments of CopyAssignments(3, 4) appear together as 304.
    const std::vector<std::string> expected{"PerformStartup(1)",
                                            "LoadConfigByType(2)",
                                            "IsSystrayIconEnabled(-1)",
                                            "HandleVNInventoryChangedInAppLogic(-1)",
                                            "HandleSRModeChange(1)",
                                            "OnLoadSessionStatus(0)",
                                            "CopyAssignments(304)",
                                            "GetVNSBankDeviceLimit(-1)",
                                            "IsLocalDawFeatureSupported(-1)",
                                            "DoesPreferencesFileExist(-1)",
                                            "GetCurrentMixerConfigIndex(-1)",
                                            "GetMixerConfigTypeByInChannels(64)",
                                            "GetLogFilePathForHB(-1)"};
    EXPECT_EQ(logic.m_Calls, expected);
}

// Four accepted actions and two refused ones are queued first and run afterwards, so the events
// must come out in call order with no gap for the refused ones.
TEST_F(ZCRxAppTest, ViewActionsBecomeQueuedEvents)
{
    Bind();
    EXPECT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_LinkGroups), 0);
    m_pRx->IOViewButtonWasClicked(static_cast<ZEStripTypes_Controls>(3), 17);
    m_pRx->IOViewScrollWasChanged(static_cast<ZEStripTypes_Controls>(2), 0.75);
    // 9 is the last page accepted and 10 the first refused, which pins the upper bound from both
    // sides.
    EXPECT_EQ(m_pRx->OverviewViewModeWasChanged(static_cast<ZEOvvTracksPage>(9)), 0);
    EXPECT_EQ(m_pRx->OverviewViewModeWasChanged(static_cast<ZEOvvTracksPage>(10)), ZCRx_App::kErrOutOfRange);
    EXPECT_EQ(m_pRx->OverviewSectionViewModeWasChanged(static_cast<ZEOvvSec>(-2), ZSSurfaceViewID(1, 1)),
              ZCRx_App::kErrOutOfRange);
    EXPECT_EQ(m_Alloc.m_Allocations, 4);  // refused actions took no memory

    const auto events = RunQueue();
    // Fatal on purpose, because the loop below indexes four events.
    ASSERT_EQ(events.size(), 4u);
    const uint16_t E = 0xFFFF;
    // One row per accepted action. The link groups mode gives sub-view 9 and value 9.0. The click
    // on control 3 with 17 gives path[2] = 3 and value 17.0 of type 5; the scroll gives its 0.75
    // as type 2. Overview page 9 appears as sub-view and in path[2], with value 0.
    const struct
    {
        uint16_t view, subView, path[5], valueType;
        double value;
    } expected[] = {
        {4, 9, {8, 0, E, E, E}, E, 9.0},
        {4, E, {0, 1, 3, 0, 0}, 5, 17.0},
        {4, E, {0, 1, 2, 0, 0}, 2, 0.75},
        {0, 9, {8, 0, 9, E, E}, E, 0.0},
    };
    for (std::size_t i = 0; i < 4; ++i)
    {
        const ZSEventFields f = Fields(events[i]);
        EXPECT_EQ(events[i].size(), 72u) << i;
        EXPECT_EQ(f.view, expected[i].view) << i;
        EXPECT_EQ(f.subView, expected[i].subView) << i;
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(f.path[k], expected[i].path[k]) << i << " path " << k;
        EXPECT_EQ(f.valueType, expected[i].valueType) << i;
        // Exact comparison of doubles is fine here, since 9, 17, 0.75 and 0 are all represented
        // exactly in binary.
        EXPECT_EQ(f.value, expected[i].value) << i;
    }
}

// The list is cleared between queueing and running, and that order is the point of the test: the
// command must work from what was copied during the call.
TEST_F(ZCRxAppTest, AssignmentEventOwnsACopyOfThePairs)
{
    Bind();
    ZSSurfaceDeviceChannelAssignmentPairsInfo info;
    info.m_ControlID.m_ViewID.m_View = 4;
    info.m_ControlID.m_ViewID.m_SubView = 6;
    info.m_Pairs.resize(2);
    info.m_Pairs[1].tail0 = 77;
    ASSERT_EQ(m_pRx->SetCurrentMatrixViewAssignmentsInfo(&info), 0);
    info.m_Pairs.clear();  // the queued event does not depend on the caller's list
    const auto events = RunQueue();
    ASSERT_EQ(events.size(), 1u);
    // Larger than the 72 bytes of a plain view event, so the send must use the size of this event
    // and not a fixed one.
    EXPECT_EQ(events[0].size(), 96u);
    const ZSEventFields f = Fields(events[0]);
    EXPECT_EQ(f.subView, 6);
    EXPECT_EQ(f.path[0], 1);
    EXPECT_EQ(f.path[1], 3);
    EXPECT_EQ(f.path[2], 5);
}

// No event loop runs between the emits and the check, so each signal must reach the application
// logic within the emit itself.
TEST_F(ZCRxAppTest, SignalRelayForwardsTheTwoSignals)
{
    Bind();
    int argc = 0;
    // QCoreApplication keeps a reference to argc, so argc is declared first and outlives it.
    QCoreApplication app(argc, nullptr);
    ZCEngineLinkTestSource source;
    // Declared after its source and therefore destroyed before it.
    ZCAppLogicSignalProcessor relay(m_pRx, &source);
    emit source.inventoryChanged();
    emit source.srModeChanged(2);
    // A direct call, not a signal: the relay hands back the application logic's own answer, 13.
    EXPECT_EQ(relay.OnLoadSessionStatus(5), 13);
    const std::vector<std::string> expected{"HandleVNInventoryChangedInAppLogic(-1)", "HandleSRModeChange(2)",
                                            "OnLoadSessionStatus(5)"};
    EXPECT_EQ(m_Comm.m_Logic.m_Calls, expected);
}
