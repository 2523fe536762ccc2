// The simulated console's messages: what each kind carries to the client on the notification
// thread with a counting message id, the fixture's script (timed and after a command) and its
// broken forms, and the answers it takes back (question and toast commands, the value the client
// writes into an output-reassignment question).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "simconsoletestsupport.h"
#include "simmessagestestsupport.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zssurfaceevent.h"

namespace {

// What the client saw of one message or message-event parameter.
struct ZSSeen
{
    int m_Kind = -1;  // message kind, or -1 for a parameter
    int m_Type = 0;   // parameter type id, or message type
    int m_Value = 0;
    // Taken from the message's m_Extra2. It stays 0 for a parameter, which carries no message id
    // here.
    int64_t m_Id = 0;
    std::string m_Text;
    // A toast puts its request number in element 0 and an event its severity, so what an element
    // means depends on m_Kind and m_Type.
    int32_t m_Extra[4] = {};  // progress values, or the question's row and time
    std::vector<std::string> m_Captions;
    // Stays empty for a parameter and for a message no larger than ZSMixerMsg.
    std::vector<uint8_t> m_Payload;  // every byte after the common part
};

// Stands in for the program as the notification client. NotifySurface turns a message or event
// into a ZSSeen and appends it on the notification thread, while the test's thread reads copies
// through Seen(), so m_Mutex guards the list between them.
class ZCMessageClient : public ZCNullAppClient
{
public:
    // The payload's m_Kind decides which struct it may be cast to. Structs other than messages and
    // the two event parameters return before the push, so the tests can count on exact list sizes
    // and positions.
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        const auto* head = static_cast<const tqMixerNS::ZSMixerBasicStruct*>(n->m_pPayload);
        ZSSeen seen;
        if (head->m_Kind == tqMixerNS::eMixerStructKind_Message)
        {
            // The const is cast away because a kind 8 message is answered by writing into the
            // record itself, further down.
            auto* msg = static_cast<ZSMixerMsg*>(const_cast<tqMixerNS::ZSMixerBasicStruct*>(head));
            seen.m_Kind = msg->m_MsgKind;
            seen.m_Type = msg->m_MsgType;
            seen.m_Value = msg->m_MsgValue;
            seen.m_Id = msg->m_Extra2;
            seen.m_Text = msg->m_MsgText.c_str();
            // The payload's length is m_Size less the common struct, so a message with nothing
            // after the common part must not enter this copy.
            if (msg->m_Size > static_cast<int32_t>(sizeof(ZSMixerMsg)))
                seen.m_Payload.assign(reinterpret_cast<const uint8_t*>(msg) + sizeof(ZSMixerMsg),
                                      reinterpret_cast<const uint8_t*>(msg) + msg->m_Size);
            // At most the 16 bytes of m_Extra are copied, and fewer when the payload is shorter,
            // which leaves the remaining elements 0. Kind 13 is left out because its fields are
            // read by name below.
            if (msg->m_Size > static_cast<int32_t>(sizeof(ZSMixerMsg)) && msg->m_MsgKind != 13)
                std::memcpy(seen.m_Extra, reinterpret_cast<const uint8_t*>(msg) + sizeof(ZSMixerMsg),
                            std::min<std::size_t>(sizeof seen.m_Extra, msg->m_Size - sizeof(ZSMixerMsg)));
            // The size is checked before the downcast, since reading toast fields from a shorter
            // record would run past its end.
            if (msg->m_MsgKind == 13 && msg->m_Size >= static_cast<int32_t>(sizeof(ZSMixerMsgSurfaceData)))
            {
                const auto& toast = static_cast<const ZSMixerMsgSurfaceData&>(*msg);
                seen.m_Extra[0] = toast.m_Payload.m_Value;
                // Replaces the common text taken above: for a toast titled "Firmware" that asks
                // "Update Stage A?", the tests compare the question.
                seen.m_Text = toast.m_Payload.m_DriverName.c_str();
                for (const ZCFixedString<15>& c :
                     tqTarnoV12_3_0_112::Utils::ZCStMemObjVecConst<ZCFixedString<15>>(toast.m_Payload.m_Items))
                    seen.m_Captions.push_back(c.c_str());
            }
            // The output-reassignment question is answered in the record itself.
            if (msg->m_MsgKind == 8)
                msg->m_MsgValue = m_OutputsAnswer;
        }
        else if (head->m_Kind == tqMixerNS::eMixerStructKind_Param)
        {
            const auto* p = static_cast<const tqMixerNS::ZSMixerParam*>(head);
            // Other parameter changes also arrive here. Recording them would shift the positions
            // and counts that the tests compare.
            if (p->m_Type != tqMixerNS::eMixerParamType_ErrorEvents &&
                p->m_Type != tqMixerNS::eMixerParamType_BroadcastMessage)
                return 0;
            const auto& event = static_cast<const tqMixerNS::ZSMixerParamMessageEvent&>(*p);
            seen.m_Type = p->m_Type;
            seen.m_Value = p->m_Value;
            seen.m_Extra[0] = event.m_Severity;
            seen.m_Text = event.m_Message.c_str();
        }
        else
            return 0;
        // The record is built before the lock is taken, so the lock covers just the append.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Seen.push_back(seen);
        return 0;
    }
    // Returns a copy made under the lock, so a test can walk it while further messages arrive. A
    // later message needs a new call to be seen.
    std::vector<ZSSeen> Seen()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Seen;
    }

    // What NotifySurface writes into an output-reassignment question, where 1 accepts. A test sets
    // it before the question goes out, because the answer is given during delivery.
    int m_OutputsAnswer = 1;

private:
    std::mutex m_Mutex;
    std::vector<ZSSeen> m_Seen;
};

// Joins the simulated console to a client that records messages. A test calls Start before it
// touches m_pMessages, which is null until then.
class SimMessages : public ZCSimConsoleTest
{
protected:
    // The fixture text has to be in place before StartEngine, which reads it and fails on errors.
    // The recording client is set after the start, so anything delivered earlier went to the base
    // fixture's client. A failed ASSERT here leaves this function and marks the test failed, but
    // does not itself end the calling test.
    void Start(const std::string& fixture = "fixture: 1\n")
    {
        m_pApi->UseFixtureText(fixture);
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        ZCRx_App::SetNotificationClient(&m_Seen);
        m_pMessages = SimMessagesApi(m_pApi);
        ASSERT_NE(m_pMessages, nullptr);
    }
    // Polls a condition on the test's thread for up to 5 seconds. The condition is tested before
    // the deadline, so one that already holds succeeds at once, and it may run many times, so it
    // has to bear repeating.
    bool WaitFor(const std::function<bool()>& condition)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!condition())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // The result is ignored because the condition alone decides, whether or not the queue
            // emptied within the 20 ms.
            m_pApi->Flush(std::chrono::milliseconds(20));
        }
        return true;
    }
    // Builds a raw answer command: the value at byte 1085 and the id at byte 1089. The id takes 8
    // bytes for type 4034, ending at 1097, and 4 bytes for other types, ending at 1093. A 4034
    // answer therefore needs a size of 1097 or more, or one below 1093 that carries no answer at
    // all.
    int SendAnswer(int type, int32_t size, int32_t value, int64_t id)
    {
        // The buffer holds at least kSize bytes even when a smaller size is declared, because the
        // constructor below writes a whole ZSMixerCommand into it.
        std::vector<uint8_t> bytes(static_cast<std::size_t>(std::max(size, tqMixerNS::ZSMixerCommand::kSize)));
        new (bytes.data()) tqMixerNS::ZSMixerCommand(type, size);
        // A shorter command has no room for value and id, so they are not written. This is how a
        // test sends an answer that is too short.
        if (size >= 1093)
        {
            // Copied bytewise because offset 1085 is not aligned for an int32_t.
            std::memcpy(&bytes[1085], &value, sizeof value);
            std::memcpy(&bytes[1089], &id, type == 4034 ? sizeof id : sizeof(int32_t));
        }
        return m_pRx->SendMixerCommand(reinterpret_cast<tqMixerNS::ZSMixerCommand*>(bytes.data()));
    }

    // The strips that feed a channel of the outputs of device 0 ("Stage A" of the test's network).
    std::vector<std::string> FeedersOf(int32_t channel) { return SimOutputFeeders(*m_pRx, 0, channel); }
    // Fields not set here keep their defaults, which lead to device 0 and strip type 0: after
    // Route(1, 2) the feeder of channel 2 reads "0/1".
    static ZSSimOutputRoute Route(int32_t strip, int32_t deviceChannel)
    {
        ZSSimOutputRoute route;
        route.m_StripIndex = strip;
        route.m_DeviceChannel = deviceChannel;
        return route;
    }

    ZCMessageClient m_Seen;
    ZCSimMessagesTestApi* m_pMessages = nullptr;
};

// The cases share one console and their order matters. The two refusals leave strip 1 on the
// output, so the next case still has something to take over. Were the accepting case first, strip
// 0 would already own the output, TakeOutput would return 0 and no question would follow.
TEST_F(SimMessages, AnOutputOthersFeedMovesOnlyWhenTheProgramAcceptsTheQuestion)
{
    Start("fixture: 1\n"
          "network:\n"
          "  banks: [16]\n"
          "  devices: [{kind: io, mac: \"00:1d:c1:0a:ff:02\", name: \"Stage A\", bank: 0, slot: 0, inputs: 8, outputs: "
          "8}]\n");
    // A free output is routed without a question.
    EXPECT_EQ(m_pMessages->TakeOutput(Route(1, 2)), 0);
    // Read as strip type 0, strip index 1, the strip that was just routed.
    EXPECT_EQ(FeedersOf(2), (std::vector<std::string>{"0/1"}));
    EXPECT_EQ(m_pMessages->TakeOutput(Route(1, 2)), 0) << "the strip's own output is no takeover";

    struct Case
    {
        int answer;
        std::vector<std::string> feeders;
    };
    const Case cases[] = {
        {0, {"0/1"}},  // refused: nothing moves
        {7, {"0/1"}},  // only 1 accepts
        {1, {"0/0"}},  // accepted: the output moves to the asking strip
    };
    for (const Case& c : cases)
    {
        m_Seen.m_OutputsAnswer = c.answer;
        const std::size_t before = m_Seen.Seen().size();
        // A positive result is the id of the question raised, while 0 means that no question was
        // needed, as in the two calls above.
        const int64_t id = m_pMessages->TakeOutput(Route(0, 2));
        ASSERT_GT(id, 0) << c.answer;
        // Waits for the recorded answer and not just for the message. The console applies an
        // answer before recording it, so the routing read below is already final. Matching the id
        // keeps an earlier case's answer from ending the wait.
        ASSERT_TRUE(WaitFor([&] {
            for (const ZSSimAnswer& a : m_pMessages->Answers())
                if (a.m_Road == ZSSimAnswer::eOutputReassignment && a.m_Id == id)
                    return true;
            return false;
        })) << c.answer;
        const std::vector<ZSSeen> seen = m_Seen.Seen();
        // Exactly one more message than before: the question, with no second message about its
        // outcome.
        ASSERT_EQ(seen.size(), before + 1) << c.answer;
        EXPECT_EQ(seen.back().m_Kind, 8);
        // The text counts from one where the route counts from zero: strip 1 reads "Ch 2" and
        // device channel 2 reads "Stage A 3".
        EXPECT_EQ(seen.back().m_Text, "Ch 2 : Stage A 3\n") << "the strip that loses the output, by name";
        EXPECT_EQ(FeedersOf(2), c.feeders) << c.answer;
    }
}

TEST_F(SimMessages, AScriptedTakeoverAsksAfterItsCommand)
{
    Start("fixture: 1\n"
          "script:\n"
          "  - {at_ms: 0, take_output: {strip: 3, device: 0, device_channel: 5}}\n"
          "  - {after: {command: 4038}, take_output: {strip: 4, strip_channel: 0, device: 0, device_channel: 5}}\n");
    // The first entry must have routed strip 3 before the command goes out. Otherwise the output
    // would still be free and the second entry would have nobody to ask about.
    ASSERT_TRUE(WaitFor([&] { return FeedersOf(5) == std::vector<std::string>{"0/3"}; }));
    m_Seen.m_OutputsAnswer = 1;
    // Its type matches the second entry's "after" key, which is what sets that entry off.
    tqMixerNS::ZSMixerCommand ready(4038, 1085);
    ASSERT_EQ(m_pRx->SendMixerCommand(&ready), 0);
    // The console moves the output before it records the answer that moved it: wait for both.
    ASSERT_TRUE(
        WaitFor([&] { return FeedersOf(5) == std::vector<std::string>{"0/4"} && !m_pMessages->Answers().empty(); }));
    // One answer for two scripted takeovers, since the first took a free output and asked nothing.
    ASSERT_EQ(m_pMessages->Answers().size(), 1u);
    EXPECT_EQ(m_pMessages->Answers()[0].m_Value, 1);
}

// Posts seven items of different kinds and compares them by position, so it also checks that the
// client gets them in the order they were posted.
TEST_F(SimMessages, EachKindReachesTheClientWithItsPayloadAndACountingId)
{
    Start();
    const int64_t plain = m_pMessages->PostMessage(15, 0, 1, "");
    const int64_t progress = m_pMessages->PostProgress(1, 30, "Festival.kq4t", 10, 2000, 90);
    const int64_t question = m_pMessages->Ask(2, "Proceed with the swap?", 7000);
    const int64_t toast = m_pMessages->PoseToast("fw", "Firmware", "Update Stage A?", {"Yes", "No"}, 12);
    // Names the toast by the key it was posed with. The withdrawal is a message with an id of its
    // own and carries that key as its text.
    const int64_t withdrawal = m_pMessages->WithdrawToast("fw");
    m_pMessages->NotifyErrorEvent(11, 2);
    m_pMessages->NotifyBroadcast(5, 1, "DSP-B took over");
    // All seven must be delivered before the list is read, because posting merely queues them for
    // the notification thread.
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));

    EXPECT_LT(plain, progress);
    EXPECT_LT(progress, question);
    const std::vector<ZSSeen> seen = m_Seen.Seen();
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[0].m_Kind, 15);
    EXPECT_EQ(seen[0].m_Value, 1);
    EXPECT_EQ(seen[0].m_Id, plain);
    EXPECT_EQ(seen[1].m_Kind, 2);
    EXPECT_EQ(seen[1].m_Value, 30);
    EXPECT_EQ(seen[1].m_Text, "Festival.kq4t");
    // The first argument of PostProgress leads the payload and its last three follow. The second,
    // 30, travels as the message's value and so is checked above instead.
    EXPECT_EQ(std::vector<int32_t>(seen[1].m_Extra, seen[1].m_Extra + 4), (std::vector<int32_t>{1, 10, 2000, 90}));
    EXPECT_EQ(seen[2].m_Kind, 9);
    EXPECT_EQ(seen[2].m_Id, question);
    EXPECT_EQ(seen[2].m_Extra[0], 2);
    EXPECT_EQ(seen[2].m_Extra[1], 7000);
    EXPECT_EQ(seen[3].m_Kind, 13);
    EXPECT_EQ(seen[3].m_Id, toast);
    EXPECT_EQ(seen[3].m_Text, "Update Stage A?");
    // The request number given to PoseToast, which differs from the message id it returns.
    EXPECT_EQ(seen[3].m_Extra[0], 12);
    EXPECT_EQ(seen[3].m_Captions, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(seen[4].m_Kind, 17);
    EXPECT_EQ(seen[4].m_Id, withdrawal);
    EXPECT_EQ(seen[4].m_Text, "fw");
    EXPECT_EQ(seen[5].m_Type, tqMixerNS::eMixerParamType_ErrorEvents);
    EXPECT_EQ(seen[5].m_Value, 11);
    EXPECT_EQ(seen[5].m_Extra[0], 2);
    EXPECT_EQ(seen[6].m_Type, tqMixerNS::eMixerParamType_BroadcastMessage);
    EXPECT_EQ(seen[6].m_Value, 5);
    EXPECT_EQ(seen[6].m_Text, "DSP-B took over");
}

// Answers are listed in the order they reach the console, not in the order of the questions. The
// output question is answered during its delivery, so it comes first although it was asked second.
TEST_F(SimMessages, TheAnswersComeBackByTheirIdsAndAShortAnswerIsRefused)
{
    Start();
    const int64_t asked = m_pMessages->Ask(1, "Follow the new clock master?", 0);
    const int64_t outputs = m_pMessages->AskOutputReassignment({"Rack 1", "Rack 2"});
    // Ensures that the output question is delivered, and thereby answered, before the commands
    // below are sent. Without it the order of the answers could vary.
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
    // Position 1 is the second question. Its rows are joined into one text, each ended by a line
    // break.
    EXPECT_EQ(m_Seen.Seen().at(1).m_Text, "Rack 1\nRack 2\n");
    // 1097 bytes is just enough: 1089 for what precedes the id and 8 for the id.
    EXPECT_EQ(SendAnswer(4034, 1097, 4, asked), 0);
    // No toast was posed in this test, yet the answer for request 12 is recorded: the console
    // notes the id it is sent without requiring an open toast.
    EXPECT_EQ(SendAnswer(4036, 1093, 2, 12), 0);
    EXPECT_EQ(SendAnswer(4034, 1085, 4, asked), -19);  // too short to hold an answer

    const std::vector<ZSSimAnswer> answers = m_pMessages->Answers();
    // The refused command left no entry, so three answers remain from four given.
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].m_Road, ZSSimAnswer::eOutputReassignment);
    EXPECT_EQ(answers[0].m_Id, outputs);
    EXPECT_EQ(answers[0].m_Value, 1);
    EXPECT_EQ(answers[1].m_Road, ZSSimAnswer::eQuestion);
    EXPECT_EQ(answers[1].m_Id, asked);
    EXPECT_EQ(answers[1].m_Value, 4);
    EXPECT_EQ(answers[2].m_Road, ZSSimAnswer::eToast);
    EXPECT_EQ(answers[2].m_Id, 12);
    EXPECT_EQ(answers[2].m_Value, 2);
}

// Of the four entries one is timed, two wait for command 4038 and one waits for 2002, which is
// never sent. The run count therefore goes from 1 to 3 and stays there.
TEST_F(SimMessages, TheScriptRunsTimedEntriesAndThoseACommandStartsOnce)
{
    Start(
        "fixture: 1\n"
        "script:\n"
        "  - {at_ms: 0, broadcast: {type: 22, severity: 1, text: \"Clock master lost\"}}\n"
        "  - {after: {command: 4038}, at_ms: 1, progress: {kind: 2, steps: [0, 50, 100], step_ms: 1}}\n"
        "  - {after: {command: 2002}, error_event: {event: 13, severity: 3}}\n"
        "  - {after: {command: 4038}, message: {kind: 13, title: Update, text: \"Install now?\", captions: [Yes, No],\n"
        "                                       request: 4}}\n");
    ASSERT_TRUE(WaitFor([&] { return m_pMessages->ScriptEntriesRun() == 1; }));
    // The timed entry has run by now, so a progress count of 0 shows that the progress entry
    // really waits for its command.
    EXPECT_EQ(m_pMessages->ProgressSent(), 0);
    tqMixerNS::ZSMixerCommand ready(4038, 1085);
    ASSERT_EQ(m_pRx->SendMixerCommand(&ready), 0);
    ASSERT_EQ(m_pRx->SendMixerCommand(&ready), 0);  // a second one starts nothing again
    // Three steps come from a single entry, so steps and entries are counted apart: 3 steps, and 3
    // entries with the timed one included.
    ASSERT_TRUE(WaitFor([&] { return m_pMessages->ProgressSent() == 3 && m_pMessages->ScriptEntriesRun() == 3; }));
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
    // A step counts as sent before the notifier has delivered it: wait for the client to see all three.
    ASSERT_TRUE(WaitFor([&] {
        int seen = 0;
        for (const ZSSeen& s : m_Seen.Seen())
            seen += s.m_Kind == 2;
        return seen == 3;
    }));

    std::vector<int> progress;
    int toasts = 0;
    for (const ZSSeen& s : m_Seen.Seen())
    {
        if (s.m_Kind == 2)
            progress.push_back(s.m_Value);
        if (s.m_Kind == 13)
        {
            // Would reach 2 if the second 4038 command had started the entry again.
            ++toasts;
            EXPECT_EQ(s.m_Text, "Install now?");
            EXPECT_EQ(s.m_Extra[0], 4);
        }
    }
    EXPECT_EQ(progress, (std::vector<int>{0, 50, 100}));
    EXPECT_EQ(toasts, 1);
    // The timed broadcast may have gone to the start-up client before this test's took over.
    bool broadcast = false;
    for (const ZSSeen& s : m_Seen.Seen())
        broadcast = broadcast || s.m_Text == "Clock master lost";
    // The start-up client's records are matched by parameter type alone, not by the text.
    for (const ZSReceived& r : m_Client.Received())
        broadcast = broadcast || r.m_Type == tqMixerNS::eMixerParamType_BroadcastMessage;
    EXPECT_TRUE(broadcast);
    EXPECT_EQ(m_pMessages->ScriptEntriesRun(), 3);  // the error event waits for its command
}

// Each faulty script must make the start fail with -1017 and leave an error that gives the path to
// the bad key, such as script[0].message.kind, with list positions counted from zero.
TEST_F(SimMessages, ABrokenScriptNamesEachFaultyKey)
{
    struct Case
    {
        const char* script;
        const char* error;
    };
    // The expected texts are fragments, so a message may go on after them, for instance with the
    // limits of a range.
    const Case cases[] = {
        {"script: {at_ms: 1}\n", "script: expected a list"},
        {"script:\n  - {at_ms: -5, broadcast: {type: 1}}\n", "script[0].at_ms: -5 is outside"},
        {"script:\n  - {message: {kind: 18}}\n", "script[0].message.kind: 18 is outside 0 to 17"},
        {"script:\n  - {message: {text: x}}\n", "script[0].message.kind: missing"},
        {"script:\n  - {broadcast: {type: 1}, error_event: {event: 2}}\n", "script[0]: expected exactly one of"},
        {"script:\n  - {at_ms: 5}\n", "script[0]: expected exactly one of"},
        {"script:\n  - {progress: {steps: []}}\n", "script[0].progress.steps: expected a list of 1 to"},
        {"script:\n  - {progress: {steps: [0, -1]}}\n", "script[0].progress.steps[1]: -1 is not a percentage"},
        {"script:\n  - {message: {kind: 13, captions: [Yes, No, Maybe, Later, Never]}}\n",
         "script[0].message.captions: expected a list of at most 4"},
        {"script:\n  - {after: {cmd: 4038}, message: {kind: 3}}\n", "script[0].after.cmd: unknown key"},
        {"script:\n  - {when: 1, message: {kind: 3}}\n", "script[0].when: unknown key"},
        {"script:\n  - {take_output: {strip: 1, device: 0}}\n", "script[0].take_output.device_channel: missing"},
        {"script:\n  - {take_output: {strip: -1, device: 0, device_channel: 1}}\n",
         "script[0].take_output.strip: -1 is outside"},
        {"script:\n  - {remote_console: {connected: maybe}}\n", "script[0].remote_console.connected: expected true"},
        {"script:\n  - {remote_console: {on: true}}\n", "script[0].remote_console.on: unknown key"},
        {"script:\n  - {notify: {value: 1}}\n", "script[0].notify.param: missing"},
        {"script:\n  - {notify: {param: 123456}}\n", "script[0].notify.param: 123456 is no parameter type"},
        {"script:\n  - {notify: {param: 9008}, remote_console: {}}\n", "script[0]: expected exactly one of"},
        {"script:\n  - {reflash: {force: true}}\n", "script[0].reflash.devices: missing"},
        {"script:\n  - {reflash: {devices: []}}\n", "script[0].reflash.devices: expected at least one"},
        {"script:\n  - {reflash: {devices: \"00:1d:c1:0a:ff:02\"}}\n", "script[0].reflash.devices: expected a list"},
        {"script:\n  - {reflash: {devices: [\"00:1d:c1:0a:ff:02\", \"00-1d-c1-0a-ff-03\"]}}\n",
         "script[0].reflash.devices[1]: \"00-1d-c1-0a-ff-03\" is no MAC"},
        {"script:\n  - {reflash: {devices: [\"00:1d:c1:0a:ff:0g\"]}}\n", "script[0].reflash.devices[0]: \"00:1d"},
        {"script:\n  - {reflash: {devices: [\"00:1d:c1:0a:ff:02\"], option: 2}}\n",
         "script[0].reflash.option: expected true or false"},
        {"script:\n  - {reflash: {devices: [\"00:1d:c1:0a:ff:02\"], kinds: [0]}}\n",
         "script[0].reflash.kinds: unknown key"},
    };
    for (const Case& c : cases)
    {
        // The valid first line is added to every script, so the fault lies in the script part
        // alone.
        m_pApi->UseFixtureText(std::string("fixture: 1\n") + c.script);
        EXPECT_EQ(StartEngine(), -1017) << c.script;
        const std::vector<std::string> errors = m_pApi->FixtureErrors();
        // One matching error is enough. Further errors from the same script do not fail the case.
        const bool named = std::any_of(errors.begin(), errors.end(),
                                       [&](const std::string& e) { return e.find(c.error) != std::string::npos; });
        EXPECT_TRUE(named) << c.script << ::testing::PrintToString(errors);
        // Called after the failed start too, so the next case begins from a stopped engine.
        StopEngine();
    }
}

// One device of a list run as the program reads it: the MAC text, the kind.
using ZTListed = std::pair<std::string, int32_t>;

// Decodes the 649-byte payload of a list run: 64 entries of 10 bytes fill bytes 0 to 639, and the
// count follows at 640. A payload of another size gives an empty list, so a comparison fails
// instead of reading out of bounds.
std::vector<ZTListed> ListedDevices(const ZSSeen& seen)
{
    std::vector<ZTListed> devices;
    if (seen.m_Payload.size() != 649)
        return devices;
    int32_t count = 0;
    std::memcpy(&count, &seen.m_Payload[640], sizeof count);
    // The count comes from the message, so the second limit keeps the loop within the 64 entries
    // whatever it says.
    for (int32_t i = 0; i < count && i < 64; ++i)
    {
        // Six MAC bytes, then a four-byte kind. Entry 2, for example, starts at byte 20 and has
        // its kind at byte 26.
        const uint8_t* entry = &seen.m_Payload[static_cast<std::size_t>(i) * 10];
        // Six pairs of digits, five colons and the terminating zero make 18.
        char mac[18];
        std::snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", entry[0], entry[1], entry[2], entry[3],
                      entry[4], entry[5]);
        int32_t kind = 0;
        std::memcpy(&kind, entry + 6, sizeof kind);
        devices.emplace_back(mac, kind);
    }
    return devices;
}

// Compares a run requested directly with one started by the script. The two have opposite flags,
// so a flag that was swapped or fixed would show.
TEST_F(SimMessages, AListRunNamesEachDeviceWithItsKindAndTheRunsFlags)
{
    Start("fixture: 1\n"
          "network:\n"
          "  banks: [16]\n"
          "  devices:\n"
          "    - {kind: server, mac: \"00:1d:c1:0a:ff:10\", name: DSP-A, slot: 0}\n"
          "    - {kind: io, mac: \"00:1d:c1:0a:ff:02\", name: \"Stage A\", bank: 0, slot: 0}\n"
          "script:\n"
          "  - {after: {command: 4010}, reflash: {devices: [\"00:1D:C1:0A:FF:02\"], option: true}}\n");
    ZSSimReflashRequest request;
    // A MAC the network does not know goes out as an I/O device; the case of a text does not matter.
    request.m_MACs = {"00:1D:C1:0A:FF:10", "00:1d:c1:0a:ff:02", "00:1d:c1:0a:ff:99"};
    request.m_bForce = true;
    const int64_t id = m_pMessages->RequestListReflash(request);
    EXPECT_GT(id, 0);
    // Requests that cannot be sent send nothing.
    ZSSimReflashRequest empty;
    ZSSimReflashRequest noMac;
    // One valid MAC does not save the list: a single bad text refuses the whole request.
    noMac.m_MACs = {"00:1d:c1:0a:ff:02", "Stage A"};
    ZSSimReflashRequest tooMany;
    // One more than the 64 entries that the payload can hold.
    tooMany.m_MACs.assign(65, "00:1d:c1:0a:ff:02");
    for (const ZSSimReflashRequest* refused : {&empty, &noMac, &tooMany})
        EXPECT_EQ(m_pMessages->RequestListReflash(*refused), -1);
    // The scripted run, once, after the firmware folder's rescan.
    tqMixerNS::ZSMixerCommand rescan(4010, 1085);
    ASSERT_EQ(m_pRx->SendMixerCommand(&rescan), 0);
    ASSERT_EQ(m_pRx->SendMixerCommand(&rescan), 0);
    // An entry counts as run before its message is queued: wait for the client to see both.
    std::vector<ZSSeen> runs;
    // Rebuilds the list from the start on each call, because WaitFor may call it many times and
    // appending would count the same run twice.
    auto collect = [&] {
        runs.clear();
        for (const ZSSeen& s : m_Seen.Seen())
            if (s.m_Kind == 14)
                runs.push_back(s);
        return runs.size() >= 2;
    };
    ASSERT_TRUE(WaitFor(collect));
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(5)));
    // Collected again after the flush, since the wait ends as soon as two runs are there. A third,
    // wrongly started by the second rescan, would then be caught by the size check below.
    collect();
    EXPECT_EQ(m_pMessages->ScriptEntriesRun(), 1) << "the second rescan starts nothing again";
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].m_Id, id);
    // The MACs come back in lower case and in the order requested. The network's server gets kind
    // 3, its I/O device kind 0.
    EXPECT_EQ(ListedDevices(runs[0]),
              (std::vector<ZTListed>{{"00:1d:c1:0a:ff:10", 3}, {"00:1d:c1:0a:ff:02", 0}, {"00:1d:c1:0a:ff:99", 0}}));
    EXPECT_EQ(runs[0].m_Payload[644], 1) << "forced";
    EXPECT_EQ(runs[0].m_Payload[648], 0) << "no option";
    EXPECT_EQ(ListedDevices(runs[1]), (std::vector<ZTListed>{{"00:1d:c1:0a:ff:02", 0}}));
    EXPECT_EQ(runs[1].m_Payload[644], 0) << "not forced";
    EXPECT_EQ(runs[1].m_Payload[648], 1) << "the option";
    // The unused entries stay zero.
    EXPECT_TRUE(
        std::all_of(runs[1].m_Payload.begin() + 10, runs[1].m_Payload.begin() + 640, [](uint8_t b) { return b == 0; }));
}

// Starts the engine on fixtures chosen by name instead of inline text. A start result of 0 shows
// that they pass the same checks that refuse the broken scripts above.
TEST_F(SimMessages, TheShippedMessagesFixtureLoads)
{
    for (const char* fixture : {"messages", "reflash"})
    {
        m_pApi->UseFixture(fixture);
        EXPECT_EQ(StartEngine(), 0) << fixture << ::testing::PrintToString(m_pApi->FixtureErrors());
        StopEngine();
    }
}

}  // namespace
