// End-to-end runs over the real road without a GUI: the engine link bound by the engine module,
// parameter writes echoed as notifications on the console's thread, commands answered in place,
// view actions queued through the surface-driver consumer, coalescing with the consumer held,
// and a shut-down that leaves no instance, no block and no thread behind.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "simconsoletestsupport.h"
#include "zcsurfacedriverlib.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zssurfaceapprecords.h"
#include "zssurfacecommand.h"
#include "zssurfaceevent.h"

using tqMixerNS::ZSMixerCommand;
using tqMixerNS::ZSMixerControl;
using tqMixerNS::ZSMixerParam;
using tqMixerNS::ZSMixerParamStr;

namespace {

// Records as the program builds them: the size field stays 0, the type id says what they are.
std::unique_ptr<ZSMixerParam> Header(int type, int value = -1)
{
    // The default of -1 marks a value nobody has filled in, so a get that fails can be seen to
    // have left the record alone.
    std::unique_ptr<ZSMixerParam> p(new ZSMixerParam(type));
    p->m_Value = value;
    return p;
}

std::unique_ptr<ZSMixerParamStr> Text(int type, const char* text = "")
{
    std::unique_ptr<ZSMixerParamStr> p(new ZSMixerParamStr(type));
    p->m_Str = text;
    return p;
}

// Keeps the recorded order, so tests can address the calls of one road by index even when calls of
// other roads lie between them.
std::vector<ZSSimCall> CallsOn(ZCSimTestApi* api, ZSSimCall::ZERoad road)
{
    std::vector<ZSSimCall> out;
    for (const ZSSimCall& c : api->Calls())
        if (c.m_Road == road)
            out.push_back(c);
    return out;
}

class EngineLinkE2E : public ZCSimConsoleTest
{
protected:
    void SetUp() override
    {
        ZCSimConsoleTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be looked up before going on.
        if (HasFatalFailure())
            return;
        // The allocation counter keeps rising across tests, so the value at set-up is subtracted
        // later. It is taken before StartEngine, which means blocks allocated during start-up
        // would count too.
        m_AllocationsBefore = SimSurfaceDriver_AllocatorStats().m_Allocations;
        ASSERT_EQ(SimSurfaceDriver_AllocatorStats().m_LiveBlocks, 0u);
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    }

    std::size_t Allocations() const { return SimSurfaceDriver_AllocatorStats().m_Allocations - m_AllocationsBefore; }

    std::size_t m_AllocationsBefore = 0;
};

}  // namespace

TEST_F(EngineLinkE2E, StartupBindsTheLinkBeforeTheProgramTakesItsReference)
{
    EXPECT_EQ(g_pRx_App, m_pRx);
    // The engine's reference and the program's.
    EXPECT_EQ(m_pRx->GetRefCount(), 2);
    EXPECT_NE(m_pEngineHandle, nullptr);
    EXPECT_EQ(m_pRx->PerformStartup(false, "session"), 0);
    EXPECT_TRUE(m_pRx->IsSystrayIconEnabled());
    EXPECT_TRUE(m_pRx->ShouldSaveBeforeExit());
    EXPECT_EQ(m_pRx->GetCurrentMixerConfigIndex(), 1);
    // 64 input channels match a configuration of type 2; 48 match none and give 0xFFFF.
    EXPECT_EQ(m_pRx->GetMixerConfigTypeByInChannels(64), 2);
    EXPECT_EQ(m_pRx->GetMixerConfigTypeByInChannels(48), 0xFFFF);
    unsigned int limit = 0;
    EXPECT_EQ(m_pRx->GetVNSBankDeviceLimit(limit), 0);
    EXPECT_EQ(limit, 4u);
    ZCFixedString<255> log;
    m_pRx->GetLogFilePathForHB(log);
    EXPECT_EQ(std::string(log.c_str()), m_Home + "/data/Tarno Audio/Logs/hb.log");

    // PerformStartup's arguments reach the logic.
    const auto calls = CallsOn(m_pApi, ZSSimCall::eAppLogic);
    // Searched by name, because the getters above may have been recorded on the same road.
    auto startup =
        std::find_if(calls.begin(), calls.end(), [](const ZSSimCall& c) { return c.m_Name == "perform_startup"; });
    ASSERT_NE(startup, calls.end());
    EXPECT_EQ(std::string(startup->m_Bytes.begin(), startup->m_Bytes.end()), "session");
}

TEST_F(EngineLinkE2E, SetIsStoredAndEchoedOnTheEngineThread)
{
    m_pApi->SetPoisonPayloads(true);  // a receiver that kept the payload would read the pattern
    auto mute = Header(4025, 1);
    ASSERT_EQ(m_pRx->SetMixerParam(mute.get()), 0);
    auto folder = Text(2003, "/shows/tonight");
    ASSERT_EQ(m_pRx->SetMixerParam(folder.get()), 0);

    // The writes may return before their echoes arrive, so the test waits for both. Reading them
    // as received[0] and received[1] relies on delivery in the order of the writes.
    ASSERT_TRUE(m_Client.WaitForCount(2));
    const auto received = m_Client.Received();
    EXPECT_EQ(received[0].m_Type, 4025);
    EXPECT_EQ(received[0].m_Value, 1);
    EXPECT_EQ(received[1].m_Type, 2003);
    EXPECT_EQ(received[1].m_Text, "/shows/tonight");
    for (const ZSReceived& r : received)
    {
        EXPECT_EQ(r.m_Family, ZSNotificationWrapper::eFamilyEngineStruct);
        // Two checks: the echo came on the console's own notification thread, and that thread is
        // not the one that made the write.
        EXPECT_EQ(r.m_Thread, m_pApi->NotificationThreadId());
        EXPECT_NE(r.m_Thread, std::this_thread::get_id());
    }

    // A get fills the caller's own record in place.
    auto readBack = Text(2003);
    ASSERT_EQ(m_pRx->GetMixerParam(readBack.get()), 0);
    EXPECT_STREQ(readBack->m_Str.c_str(), "/shows/tonight");
    EXPECT_EQ(readBack->m_Type, 2003);
}

TEST_F(EngineLinkE2E, FixtureSeedsTheStore)
{
    auto autoSession = Text(4011);  // the session-load option is a text record
    ASSERT_EQ(m_pRx->GetMixerParam(autoSession.get()), 0);
    EXPECT_EQ(autoSession->m_Value, 1);
    auto sessions = Text(2003);
    ASSERT_EQ(m_pRx->GetMixerParam(sessions.get()), 0);
    EXPECT_EQ(std::string(sessions->m_Str.c_str()), m_Home + "/public/Tarno Audio/Quorvel/Sessions");
    auto host = Text(9007);
    ASSERT_EQ(m_pRx->GetMixerParam(host.get()), 0);
    EXPECT_STREQ(host->m_Str.c_str(), "host-foh");
    tqMixerNS::ZSMixerParamVersions versions;
    ASSERT_EQ(m_pRx->GetMixerParam(&versions), 0);
    EXPECT_STREQ(versions.m_AppVersion.c_str(), "12.3.0.112");
    EXPECT_STREQ(versions.m_DriverVersion.c_str(), "12.3.0");
    // The caller's fixed strings still point into its own record.
    EXPECT_EQ(versions.m_AppVersion.c_str(), reinterpret_cast<const char*>(&versions) + 41 + 24);
}

TEST_F(EngineLinkE2E, FaultsAndUnknownRecordsAnswerWithoutNotifying)
{
    // Each fault is tied to one type id and one direction: writing 4009 returns -7 and reading
    // 4004 returns -13, while the store itself stays readable through StoredParam.
    m_pApi->FailSet(4009, -7);
    m_pApi->FailGet(4004, -13);
    int value = 0;
    std::string text;
    ASSERT_TRUE(m_pApi->StoredParam(4009, "", value, text));  // the lock's own state, unlocked
    const int unlocked = value;
    auto lock = Header(4009, 1);
    EXPECT_EQ(m_pRx->SetMixerParam(lock.get()), -7);
    auto setting = Header(4004);
    EXPECT_EQ(m_pRx->GetMixerParam(setting.get()), -13);
    // Still the -1 that Header put there: a failed get writes nothing into the caller's record.
    EXPECT_EQ(setting->m_Value, -1);
    // A type id the registry does not know is refused: the console cannot copy its record.
    auto unknown = Header(4500, 3);
    EXPECT_EQ(m_pRx->GetMixerParam(unknown.get()), -1);
    EXPECT_EQ(m_pRx->SetMixerParam(unknown.get()), -1);

    // Without the flush an echo still on its way would be missed, and the empty list would prove
    // nothing.
    ASSERT_TRUE(m_pApi->Flush(kWait));
    EXPECT_TRUE(m_Client.Received().empty());
    // The refused write left the lock as it was.
    ASSERT_TRUE(m_pApi->StoredParam(4009, "", value, text));
    EXPECT_EQ(value, unlocked);
}

TEST_F(EngineLinkE2E, KeyedRecordsAreStoredPerKey)
{
    // Device-keyed: the MAC text addresses the record; scene-keyed: the header value.
    auto boxA = Text(6011, "00:1d:c1:0a:ff:02");
    auto boxB = Text(6011, "00:1d:c1:0a:ff:03");
    boxA->m_Value = 1;
    boxB->m_Value = 0;
    ASSERT_EQ(m_pRx->SetMixerParam(boxA.get()), 0);
    ASSERT_EQ(m_pRx->SetMixerParam(boxB.get()), 0);
    // Box A was written as 1 and box B, with the same type id, as 0 afterwards. Reading 1 for A
    // shows that the second write did not replace the first.
    auto query = Text(6011, "00:1d:c1:0a:ff:02");
    ASSERT_EQ(m_pRx->GetMixerParam(query.get()), 0);
    EXPECT_EQ(query->m_Value, 1);
    EXPECT_STREQ(query->m_Str.c_str(), "00:1d:c1:0a:ff:02");

    auto note = Text(4, "Encore");
    // For this type the header value selects the scene, so it is set before the write and before
    // each get.
    note->m_Value = 2;
    ASSERT_EQ(m_pRx->SetMixerParam(note.get()), 0);
    auto read = Text(4);
    read->m_Value = 2;
    ASSERT_EQ(m_pRx->GetMixerParam(read.get()), 0);
    EXPECT_STREQ(read->m_Str.c_str(), "Encore");
    read->m_Value = 1;
    ASSERT_EQ(m_pRx->GetMixerParam(read.get()), 0);
    // The same record held "Encore" a moment ago, so the empty text shows that a scene without a
    // note overwrites what the caller passed in.
    EXPECT_STREQ(read->m_Str.c_str(), "");
    read->m_Value = 7;  // no such scene
    EXPECT_EQ(m_pRx->GetMixerParam(read.get()), -19);
}

TEST_F(EngineLinkE2E, CommandResultsAreReadBack)
{
    // The handler gets the caller's own command, so what it writes to m_Result and m_Arg2 is what
    // the caller reads afterwards.
    m_pApi->SetCommandHandler(2002, [](ZSMixerCommand& c) {
        c.m_Result = -19;  // the session's I/O configuration differs
        c.m_Arg2 = 7;
        return 0;
    });
    // 5 becomes the command's m_Result and -1 the return value of the send.
    m_pApi->FailCommand(3013, 5, -1);

    ZSMixerCommand load(2002);
    load.SetText("/shows/Gig 1.qrv");
    // The return value and m_Result are separate answers: the send succeeds with 0 although the
    // command's own result is -19.
    EXPECT_EQ(m_pRx->SendMixerCommand(&load), 0);
    EXPECT_EQ(load.m_Result, -19);
    EXPECT_EQ(load.m_Arg2, 7);

    ZSMixerCommand paste(3013);
    EXPECT_EQ(m_pRx->SendMixerCommand(&paste), -1);
    EXPECT_EQ(paste.m_Result, 5);

    ZSMixerCommand plain(4027);
    EXPECT_EQ(m_pRx->SendMixerCommand(&plain), 0);
    EXPECT_EQ(plain.m_Result, 0);

    const auto commands = CallsOn(m_pApi, ZSSimCall::eCommand);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].m_Id, 2002);
    // Fatal, because the text is read at byte 60 of this copy next and must not be read from a
    // shorter one.
    ASSERT_EQ(commands[0].m_Bytes.size(), 1085u);
    EXPECT_STREQ(reinterpret_cast<const char*>(&commands[0].m_Bytes[60]), "/shows/Gig 1.qrv");
}

TEST_F(EngineLinkE2E, ControlSetIsStoredAndEchoed)
{
    ZSMixerControl talk;
    talk.m_ControlRef.m_TrackType = 8;
    talk.m_ControlRef.m_TrackIndex = 0;
    talk.m_ControlRef.m_Section = 14;
    talk.m_ControlRef.m_Param = 0;
    talk.m_Value = 1.0;
    ASSERT_EQ(m_pRx->SetMixerControl(&talk), 0);
    // The stored value is read back only after the echo has been seen, so one write is checked on
    // both roads.
    ASSERT_TRUE(m_Client.WaitForCount(1));
    EXPECT_EQ(m_Client.Received()[0].m_Kind, tqMixerNS::eMixerStructKind_Control);
    EXPECT_EQ(m_Client.Received()[0].m_ControlValue, 1.0);

    // Only the control reference is filled in: it alone finds the stored value.
    ZSMixerControl read;
    read.m_ControlRef = talk.m_ControlRef;
    ASSERT_EQ(m_pRx->GetMixerControl(&read), 0);
    EXPECT_EQ(read.m_Value, 1.0);
    // A default reference names a control that was never written, so the get answers -1.
    ZSMixerControl other;
    EXPECT_EQ(m_pRx->GetMixerControl(&other), -1);
}

TEST_F(EngineLinkE2E, ViewActionTravelsThroughTheQueueAndFreesItsBlock)
{
    const std::thread::id caller = std::this_thread::get_id();
    // One step past the accepted values: the I/O view takes LinkGroups, which is 9, but not 10,
    // and the overview section takes 8 but not 9. The overview page is tried from below, with -1.
    EXPECT_EQ(m_pRx->IOViewModeWasChanged(static_cast<ZESurfaceSubview_IO>(10)), ZCRx_App::kErrOutOfRange);
    EXPECT_EQ(m_pRx->OverviewSectionViewModeWasChanged(static_cast<ZEOvvSec>(9), ZSSurfaceViewID(1, 2)),
              ZCRx_App::kErrOutOfRange);
    EXPECT_EQ(m_pRx->OverviewViewModeWasChanged(static_cast<ZEOvvTracksPage>(-1)), ZCRx_App::kErrOutOfRange);
    // The range checks come before the allocation, so a refused action costs no block and queues
    // nothing.
    EXPECT_EQ(Allocations(), 0u);

    ASSERT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_LinkGroups), 0);
    ASSERT_EQ(m_pRx->OverviewSectionViewModeWasChanged(static_cast<ZEOvvSec>(8), ZSSurfaceViewID(3, 4)), 0);
    // The consumer thread records the events, so the queue must be idle before the calls are read.
    ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));

    const auto events = CallsOn(m_pApi, ZSSimCall::eSurfaceEvent);
    ASSERT_EQ(events.size(), 2u);
    const auto io = ZSSimSurfaceEventFields::FromBytes(events[0].m_Bytes);
    EXPECT_EQ(io.m_Size, 72u);
    EXPECT_EQ(io.m_View, 4);
    // LinkGroups travels twice: as sub-view 9 here and as the event's value 9.0 below.
    EXPECT_EQ(io.m_SubView, 9);
    EXPECT_EQ(io.m_Path[0], 8);
    EXPECT_EQ(io.m_Path[1], 0);
    EXPECT_EQ(io.m_Path[2], 0xFFFF);
    EXPECT_EQ(io.m_ValueType, 0xFFFF);
    EXPECT_EQ(io.m_Value, 9.0);
    EXPECT_NE(events[0].m_Thread, caller);  // the consumer thread delivered it
    const auto section = ZSSimSurfaceEventFields::FromBytes(events[1].m_Bytes);
    // The view id passed as (3, 4) arrives as view 3 and sub-view 4, and section 8 arrives as the
    // last path element.
    EXPECT_EQ(section.m_View, 3);
    EXPECT_EQ(section.m_SubView, 4);
    EXPECT_EQ(section.m_Path[1], 2);
    EXPECT_EQ(section.m_Path[2], 8);

    const ZSSimAllocatorStats stats = SimSurfaceDriver_AllocatorStats();
    EXPECT_EQ(stats.m_LiveBlocks, 0u);
    EXPECT_EQ(stats.m_LiveBytes, 0u);
    // Two accepted actions made two allocations in all. Together with zero live blocks this shows
    // that each action took one block and gave it back.
    EXPECT_EQ(Allocations(), 2u);
}

TEST_F(EngineLinkE2E, CopiedAndOwnedEventsAreReleasedAfterSending)
{
    ZSSurfaceEvent_String text;
    text.SetText("Kick");
    SimSurfaceDriver_HoldConsumer();  // the queued sends wait until the direct one is done
    // One of these two sends runs on this thread and the other is queued. With the consumer held
    // the direct one must be recorded first; otherwise the indices below would depend on timing.
    m_pRx->RunAllocateAndSendEventFromSurfaceToSurfaceDriver(&text);
    m_pRx->RunASynchronousSendEventFromSurfaceToSurfaceDriver(&text);

    ZSSurfaceDeviceChannelAssignmentPairsInfo pairs;
    pairs.m_ControlID.m_ViewID.m_View = 4;
    pairs.m_ControlID.m_ViewID.m_SubView = 2;
    pairs.m_Pairs.resize(3);
    // Queued last, so it is expected as the third event, behind the text event that already waits.
    ASSERT_EQ(m_pRx->SetCurrentMatrixViewAssignmentsInfo(&pairs), 0);
    // Released before the wait: a held consumer would never let the queue become idle.
    SimSurfaceDriver_ReleaseConsumer();
    ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));

    const auto events = CallsOn(m_pApi, ZSSimCall::eSurfaceEvent);
    ASSERT_EQ(events.size(), 3u);
    // The direct send ran on this thread; the queued ones on the consumer's.
    EXPECT_EQ(events[0].m_Thread, std::this_thread::get_id());
    EXPECT_NE(events[1].m_Thread, std::this_thread::get_id());
    EXPECT_EQ(events[0].m_Id, 208);
    EXPECT_EQ(events[1].m_Id, 208);
    // Read from the queued send's bytes, so the text survived the trip to the other thread.
    EXPECT_STREQ(reinterpret_cast<const char*>(&events[1].m_Bytes[76]), "Kick");
    EXPECT_EQ(events[2].m_Id, 96);
    const auto assignment = ZSSimSurfaceEventFields::FromBytes(events[2].m_Bytes);
    EXPECT_EQ(assignment.m_SubView, 2);
    EXPECT_EQ(assignment.m_Path[0], 1);
    EXPECT_EQ(assignment.m_Path[2], 5);
    EXPECT_STREQ(text.m_Text, "Kick");  // the caller's event is untouched
    EXPECT_EQ(SimSurfaceDriver_AllocatorStats().m_LiveBlocks, 0u);
}

TEST_F(EngineLinkE2E, ApplicationLogicAnswersAreConfigurable)
{
    m_pApi->SetAppLogicAnswer("config_wizard", 1);
    m_pApi->SetAppLogicAnswer("preferences_file", 0);
    EXPECT_TRUE(m_pRx->IsVNConfigWizardEnabled());
    EXPECT_FALSE(m_pRx->DoesPreferencesFileExist());
    // Start-up leaves configuration index 1, so the 2 read next comes from this load.
    EXPECT_EQ(m_pRx->LoadConfigByType(2), 0);
    EXPECT_EQ(m_pRx->GetCurrentMixerConfigIndex(), 2);
    EXPECT_EQ(m_pRx->HandleSRModeChange(1), 0);
    // Each question put to the application logic is counted under its name; a configured answer is
    // counted as well.
    EXPECT_EQ(m_pApi->AppLogicCallCount("sr_mode_change"), 1);
    EXPECT_EQ(m_pApi->AppLogicCallCount("config_wizard"), 1);
}

TEST_F(EngineLinkE2E, InterMapCommandsAndEngineThreadCallsTakeTheirRoads)
{
    ZSSurfaceUserKeyCommand key;
    key.m_Command = 12;
    EXPECT_EQ(m_pRx->SendInterMapSurfaceCommand(&key), 0);
    const auto interMap = CallsOn(m_pApi, ZSSimCall::eInterMapCommand);
    ASSERT_EQ(interMap.size(), 1u);
    EXPECT_EQ(interMap[0].m_Id, 12);
    EXPECT_EQ(interMap[0].m_Bytes.size(), 303u);  // the size field of the derived command

    // The key press is delivered by a closure and the parameter by the console's own notification.
    // The client keeps them in separate lists, so the count waited for covers the parameter only
    // and the flush covers both.
    m_pApi->RunOnEngineThread([](ZCTx_App_Interface* client) { client->NotifyUserKeyPressed(ZTUserKey(5, 3)); });
    m_pApi->NotifyParam(9000, 0);
    ASSERT_TRUE(m_Client.WaitForCount(1));
    ASSERT_TRUE(m_pApi->Flush(kWait));
    ASSERT_EQ(m_Client.Keys().size(), 1u);
    EXPECT_EQ(m_Client.Keys()[0], ZTUserKey(5, 3));
    EXPECT_EQ(m_Client.Received()[0].m_Type, 9000);
}

TEST_F(EngineLinkE2E, ShutDownReleasesTheInstanceAndStopsTheThreads)
{
    // The parameter write uses the notification thread and the view action the consumer, so both
    // have done work before the shut-down is checked.
    auto p = Header(4025, 0);
    ASSERT_EQ(m_pRx->SetMixerParam(p.get()), 0);
    ASSERT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_Output), 0);
    ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));
    EXPECT_GT(ThreadCount(), m_BaselineThreads);

    // Calls the module's entry directly to look at the state between uninitialisation and the
    // release of the program's reference. The handle is cleared because it is spent.
    ASSERT_EQ(ZCSimEngineModule::Get().UnInit()(m_pEngineHandle), 0);
    m_pEngineHandle = nullptr;
    EXPECT_FALSE(m_pApi->IsRunning());
    EXPECT_FALSE(SimSurfaceDriver_IsConsumerRunning());
    EXPECT_EQ(ThreadCountSettledAt(m_BaselineThreads), m_BaselineThreads);
    // The program's reference is the last one; until it lets go, calls answer "no engine".
    EXPECT_EQ(m_pRx->GetRefCount(), 1);
    // The object is still alive through the program's reference, so these calls are valid and
    // answer with an error code.
    EXPECT_EQ(m_pRx->GetMixerParam(p.get()), ZCRx::kErrNoEngineLink);
    EXPECT_EQ(m_pRx->PerformStartup(false, ""), ZCRx::kErrNoEngineLink);
    // A view action after the consumer stopped is released at once.
    EXPECT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_Output), 0);
    EXPECT_EQ(SimSurfaceDriver_AllocatorStats().m_LiveBlocks, 0u);

    m_pRx->Release();
    m_pRx = nullptr;
    // Dropping the last reference also clears the global pointer, which the second start below has
    // to set again.
    EXPECT_EQ(g_pRx_App, nullptr);
    ZCRx_App::SetNotificationClient(nullptr);

    // A second start works from scratch.
    ASSERT_EQ(StartEngine(), 0);
    EXPECT_EQ(m_pRx->GetRefCount(), 2);
}

TEST_F(EngineLinkE2E, NotificationsStopWhenTheClientIsCleared)
{
    // The engine keeps running and only the receiver is gone: the write still succeeds, and its
    // echo is counted as dropped.
    ZCRx_App::SetNotificationClient(nullptr);
    auto p = Header(4025, 1);
    ASSERT_EQ(m_pRx->SetMixerParam(p.get()), 0);
    ASSERT_TRUE(m_pApi->Flush(kWait));
    EXPECT_TRUE(m_Client.Received().empty());
    EXPECT_EQ(m_pApi->Notifications().m_Dropped, 1u);
}

// ---- coalescing through the real queue, with the consumer held ----

namespace {

// Stands in as the target of the queued commands. It notes the kind and one telling field of each
// payload that really ran, so a replaced payload shows up as a missing marker.
class ZCRunRecorder : public mixer_command::ZIRunTarget
{
public:
    void RunMixerCommand(int kind, void* payload) override
    {
        // Stays -1 for a kind without a branch below, which would fail the comparison with the
        // expected markers.
        int marker = -1;
        if (kind == mixer_command::eKindSurfaceDisplayUpdate)
            marker = mixer_command::ReadInt32(payload, 100);
        else if (kind == mixer_command::eKindSendEventFromSurfaceToMixerCore)
            marker = static_cast<int>(static_cast<ZSSurfaceEvent*>(payload)->m_Value);
        else if (kind == mixer_command::eKindMIDIPlusMidiEvent)
            marker = static_cast<mixer_command::ZSMidiEvent*>(payload)->m_Message[1];
        else if (kind == mixer_command::eKindSurfaceMixerParamUpdateMetersBatch)
            marker = static_cast<ZSMixerParam*>(payload)->m_Value;
        else if (kind == mixer_command::eKindSurfaceUpdateByMixerMessage)
            marker = static_cast<ZSMixerMsg*>(payload)->m_MsgValue;
        // The consumer thread appends while the test thread reads, also during the hold, so both
        // sides take the lock.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Runs.emplace_back(kind, marker);
    }
    std::vector<std::pair<int, int>> Runs()
    {
        // Returns a copy made under the lock, so the caller can walk through it while further
        // commands run.
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Runs;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::pair<int, int>> m_Runs;
};

struct ZSPush
{
    // 1 is a display update, 2 a surface event, 3 a MIDI event, 4 a meters batch and 5 a mixer
    // message, as the case names below show.
    int m_Kind;
    int m_A;       // the compared field (control id, note, type id, message key ...)
    int m_Marker;  // a field that is not compared: tells which payload ran
};

struct ZSCoalesceCase
{
    const char* m_Name;
    std::vector<ZSPush> m_Pushes;
    // Its length is also the expected queue length while the consumer is held.
    std::vector<int> m_ExpectedMarkers;  // run order after the consumer is released
};

// Builds a real command whose payload differs from others of its kind only in m_A and m_Marker.
// Payloads are handed over with the command, except MIDI events: the midi list owns those, so it
// must outlive every queued command that points to them.
command_pattern::command Build(const ZSPush& p, ZCRunRecorder* target,
                               std::vector<std::unique_ptr<mixer_command::ZSMidiEvent>>& midi)
{
    using namespace mixer_command;
    switch (p.m_Kind)
    {
    case eKindSurfaceDisplayUpdate:
    {
        // Zeroed memory, so the bytes not written here are equal in any two payloads and cannot
        // keep them from being merged.
        auto* block = static_cast<unsigned char*>(std::calloc(1, ZSDisplayUpdatePayload::kMinSize));
        const int32_t kind = 9, a = p.m_A;
        std::memcpy(block + 20, &kind, 4);
        // m_A goes to offset 32, where a difference keeps two updates apart. The marker goes to
        // offset 100, where a difference does not, and the recorder reads it back from there.
        std::memcpy(block + 32, &a, 4);
        std::memcpy(block + 100, &p.m_Marker, 4);
        // Kind 9 owns a memory object at 460: a replaced payload must release it.
        new (block + ZSDisplayUpdatePayload::kMemObjOffset) tqTarnoV12_3_0_112::Utils::ZCStMemObj("meter", 5);
        return command_pattern::command::make(functor_SurfaceDisplayUpdate{{}, block, target});
    }
    case eKindSendEventFromSurfaceToMixerCore:
    {
        // malloc with placement new, so the block is released by destructor and free, not by
        // delete.
        auto* e = new (std::malloc(sizeof(ZSSurfaceEvent))) ZSSurfaceEvent();
        // The control's path decides whether two events are equal; the value does not, so it can
        // carry the marker.
        e->m_ControlID.m_Path[0] = static_cast<uint16_t>(p.m_A);
        e->m_Value = p.m_Marker;
        return command_pattern::command::make(functor_SendEventFromSurfaceToMixerCore{{}, e, target});
    }
    case eKindMIDIPlusMidiEvent:
    {
        midi.emplace_back(new ZSMidiEvent());
        ZSMidiEvent* e = midi.back().get();
        e->m_Id1 = 1;
        e->m_Id2 = 2;
        e->m_Message[0] = 0x90;
        // The recorder reports this byte, the note, and not the marker in the next one. The
        // expected lists of the MIDI cases therefore hold note numbers.
        e->m_Message[1] = static_cast<uint8_t>(p.m_A);
        e->m_Message[2] = static_cast<uint8_t>(p.m_Marker);
        return command_pattern::command::make(functor_MIDIPlus_MidiEvent{{}, e, target});
    }
    case eKindSurfaceMixerParamUpdateMetersBatch:
    {
        // The type id is the compared field here, and it also decides whether merging happens at
        // all: two 7034 records become one, two 7033 records stay two.
        auto* r = new ZSMixerParam(p.m_A);
        r->m_Value = p.m_Marker;
        return command_pattern::command::make(functor_SurfaceMixerParamUpdate_MetersBatch{{}, r, target});
    }
    // Reached by kind 5, the mixer message.
    default:
    {
        auto* m = new (std::malloc(sizeof(ZSMixerMsgMemObj))) ZSMixerMsgMemObj();
        m->m_MsgKind = 1;
        m->m_MsgType = 4030;
        m->m_MsgValue = p.m_Marker;
        std::vector<unsigned char> data(160, 0);
        const int32_t key = p.m_A;
        // The key sits at byte 8 of the message's memory object, not in the message itself; kind
        // and type are the same for every message built here.
        std::memcpy(&data[8], &key, 4);
        m->m_MemObj.Assign(reinterpret_cast<const char*>(data.data()), data.size());
        return command_pattern::command::make(functor_SurfaceUpdateByMixerMessage{{}, m, target});
    }
    }
}

// Inherits the engine fixture, so each case starts with a fresh engine and an empty queue.
class CoalescingThroughTheQueue : public EngineLinkE2E, public ::testing::WithParamInterface<ZSCoalesceCase>
{};

}  // namespace

TEST_P(CoalescingThroughTheQueue, NewerEqualCommandTakesTheWaitingPlace)
{
    using namespace mixer_command;
    const ZSCoalesceCase& c = GetParam();
    // The target and the MIDI list are declared before anything is pushed, because the queued
    // commands hold raw pointers to both until the queue is idle.
    ZCRunRecorder target;
    std::vector<std::unique_ptr<ZSMidiEvent>> midi;
    SimSurfaceDriver_HoldConsumer();
    for (const ZSPush& p : c.m_Pushes)
        SimSurfaceDriver_Framework().pusher()->push(Build(p, &target, midi));
    // Checked while the consumer is held: merging happens when a command is pushed, not when it is
    // run.
    EXPECT_EQ(SimSurfaceDriver_Framework().size(), c.m_ExpectedMarkers.size());
    EXPECT_TRUE(target.Runs().empty());  // held: nothing ran yet
    SimSurfaceDriver_ReleaseConsumer();
    ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));
    std::vector<int> markers;
    for (const auto& run : target.Runs())
        markers.push_back(run.second);
    EXPECT_EQ(markers, c.m_ExpectedMarkers);
}

// In the last case 3 takes the place of 1 ahead of 2, then 4 takes the place of 3, so the run
// order is 4, 2. The MIDI cases fit groups of eight notes: 64 / 8 and 71 / 8 both give 8, while 72
// / 8 gives 9.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CoalescingThroughTheQueue,
    ::testing::Values(ZSCoalesceCase{"DisplayUpdateEqual", {{1, 7, 1}, {1, 7, 2}}, {2}},
                      ZSCoalesceCase{"DisplayUpdateOtherWord", {{1, 7, 1}, {1, 8, 2}}, {1, 2}},
                      ZSCoalesceCase{"EventSameControlNewValue", {{2, 3, 10}, {2, 3, 20}, {2, 4, 30}}, {20, 30}},
                      ZSCoalesceCase{"MidiNote64ReplacesNote71", {{3, 71, 100}, {3, 64, 100}}, {64}},
                      ZSCoalesceCase{"MidiNote72IsAppended", {{3, 71, 100}, {3, 72, 100}}, {71, 72}},
                      ZSCoalesceCase{"MetersBatchOf7034", {{4, 7034, 1}, {4, 7034, 2}}, {2}},
                      ZSCoalesceCase{"OtherBatchIsAppended", {{4, 7033, 1}, {4, 7033, 2}}, {1, 2}},
                      ZSCoalesceCase{"MixerMessageSameKey", {{5, 42, 1}, {5, 42, 2}, {5, 43, 3}}, {2, 3}},
                      ZSCoalesceCase{
                          "ReplacesTheOldestEqualOnly", {{1, 7, 1}, {1, 8, 2}, {1, 7, 3}, {1, 7, 4}}, {4, 2}}),
    [](const ::testing::TestParamInfo<ZSCoalesceCase>& info) { return std::string(info.param.m_Name); });

TEST_F(EngineLinkE2E, SendCommandsOfTheLinkAreNeverCoalesced)
{
    SimSurfaceDriver_HoldConsumer();
    // Two identical actions on purpose: if this kind were merged like those above, only one would
    // be left waiting.
    ASSERT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_Output), 0);
    ASSERT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_Output), 0);
    EXPECT_EQ(SimSurfaceDriver_Framework().size(), 2u);
    // Each waiting command holds a block of its own until it has run.
    EXPECT_EQ(SimSurfaceDriver_AllocatorStats().m_LiveBlocks, 2u);
    SimSurfaceDriver_ReleaseConsumer();
    ASSERT_TRUE(SimSurfaceDriver_WaitQueueIdle(kWait));
    EXPECT_EQ(CallsOn(m_pApi, ZSSimCall::eSurfaceEvent).size(), 2u);
    EXPECT_EQ(SimSurfaceDriver_AllocatorStats().m_LiveBlocks, 0u);
}

TEST_F(EngineLinkE2E, ShutDownReleasesCommandsStillWaiting)
{
    // The consumer stays held up to the shut-down, so both commands are certain to be waiting when
    // the engine stops.
    SimSurfaceDriver_HoldConsumer();
    ASSERT_EQ(m_pRx->IOViewModeWasChanged(eSurfaceSubview_IO_Output), 0);
    ZSSurfaceDeviceChannelAssignmentPairsInfo pairs;
    pairs.m_Pairs.resize(2);
    ASSERT_EQ(m_pRx->SetCurrentMatrixViewAssignmentsInfo(&pairs), 0);
    EXPECT_EQ(SimSurfaceDriver_AllocatorStats().m_LiveBlocks, 2u);
    StopEngine();
    // No live blocks and no recorded event together mean that the waiting commands were discarded
    // with their payloads, not run late.
    EXPECT_EQ(SimSurfaceDriver_AllocatorStats().m_LiveBlocks, 0u);
    EXPECT_TRUE(CallsOn(m_pApi, ZSSimCall::eSurfaceEvent).empty());
}
