// The simulated console's messages to the program (see zcsimmessages.h).
#include "zcsimmessages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <yaml-cpp/yaml.h>

#include "utils/zcstmemobj.h"
#include "utils/zlog.h"
#include "zcsimfixturesection.h"
#include "zcsimrecords.h"
#include "zcsimreflash.h"
#include "zcsimtopbarapi.h"
#include "zctx_app_interface.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zssurfaceevent.h"

using namespace tqMixerNS;

namespace {
// Kinds with a special role here: 2 is counted in ProgressSent, 8 is answered inside the delivery
// call, and 9, 13 and 17 have their own branch in Run. Any other kind up to 17 is sent as a plain
// message.
constexpr int kMsgKindProgress = 2;
constexpr int kMsgKindOutputReassignment = 8;
constexpr int kMsgKindQuestion = 9;
constexpr int kMsgKindToast = 13;
constexpr int kMsgKindToastWithdrawal = 17;
constexpr int kMaxMsgKind = 17;
constexpr int kMaxCaptions = 4;
constexpr int kMaxScriptEntries = 256;
constexpr int kMaxProgressSteps = 1000;
// One day, 86,400,000 ms, which still fits an int. It bounds at_ms, step_ms and display_ms alike.
constexpr int kMaxScriptMs = 24 * 3600 * 1000;
// Where the answers sit in the program's commands.
constexpr std::size_t kAnswerValueOffset = 1085;
// The id starts right after the 4-byte value: 1085 + 4 = 1089. A question's id takes 8 bytes and
// ends at 1097, a toast's takes 4 and ends at 1093. These ends are the two smallest sizes Command
// accepts.
constexpr std::size_t kAnswerIdOffset = 1089;
constexpr int32_t kNotificationAnswerSize = 1097;
constexpr int32_t kToastAnswerSize = 1093;

// Ties a message to DeleteMixerMsg, so that no holder frees it with a plain delete. A shared_ptr
// built from a null pointer also runs its deleter, so DeleteMixerMsg is called even when a clone
// gave null.
std::shared_ptr<ZSMixerMsg> Share(ZSMixerMsg* message)
{
    return std::shared_ptr<ZSMixerMsg>(message, [](ZSMixerMsg* m) { DeleteMixerMsg(m); });
}

std::shared_ptr<ZSMixerMsg> MakeMessage(int kind, int type, int value, const std::string& text)
{
    auto message = Share(new ZSMixerMsg());
    message->m_MsgKind = kind;
    message->m_MsgType = type;
    message->m_MsgValue = value;
    message->m_MsgText = text.c_str();
    return message;
}

// ---- fixture -----------------------------------------------------------------------------------------

// The script's own reads on top of the shared section reader: numbers in a range, bounded texts.
class ZCScriptReader : public ZCSimFixtureSection
{
public:
    using ZCSimFixtureSection::ZCSimFixtureSection;

    // An optional key of a map; a number must lie in [low, high].
    void Int(const YAML::Node& map, const std::string& path, const char* key, int& out, long long low, long long high)
    {
        // An absent key, an unreadable value and one out of range all leave `out` as it was, so
        // the default in the entry stands.
        const YAML::Node n = map[key];
        if (!n)
            return;
        const std::string at = path + "." + key;
        // Read as long long and narrowed only after the range check, so a number too big for an
        // int is reported as out of range and not cut. With bounds 0 to 17, a kind of 18 is
        // reported and never stored.
        long long v = 0;
        if (Read(n, at, v, "a number") && Range(n, at, v, low, high))
            out = static_cast<int>(v);
    }
    void Text(const YAML::Node& map, const std::string& path, const char* key, std::string& out, std::size_t max)
    {
        const YAML::Node n = map[key];
        if (!n)
            return;
        const std::string at = path + "." + key;
        std::string v;
        if (!Read(n, at, v, "a text"))
            return;
        // The limit counts bytes, not characters, so accented letters use it up faster. A text
        // that is too long is reported and dropped whole, never shortened.
        if (v.size() > max)
            Error(n, at, "longer than " + std::to_string(max) + " bytes");
        else
            out = v;
    }
};

void ParseMessage(ZCScriptReader& r, const YAML::Node& node, const std::string& path, ZSSimScriptEntry& e)
{
    if (!r.Map(node, path,
               {"kind", "type", "value", "text", "title", "identifier", "captions", "request", "row", "display_ms"}))
        return;
    // A missing kind is reported, yet parsing goes on, so the other keys of the message are
    // checked in the same pass.
    if (!node["kind"])
        r.Error(node, path + ".kind", "missing (the message kind, 0 to 17)");
    r.Int(node, path, "kind", e.m_Kind, 0, kMaxMsgKind);
    r.Int(node, path, "type", e.m_Type, INT32_MIN, INT32_MAX);
    r.Int(node, path, "value", e.m_Value, INT32_MIN, INT32_MAX);
    r.Text(node, path, "text", e.m_Text, 1023);
    r.Text(node, path, "title", e.m_Title, 127);
    r.Text(node, path, "identifier", e.m_Identifier, 1023);
    r.Int(node, path, "request", e.m_Request, INT32_MIN, INT32_MAX);
    r.Int(node, path, "row", e.m_Row, INT32_MIN, INT32_MAX);
    r.Int(node, path, "display_ms", e.m_DisplayMs, 0, kMaxScriptMs);
    // Must come after the text has been read, because the text is the fallback name of a toast.
    // The test is for the key, not for an empty value: an identifier written as "" stays empty.
    if (!node["identifier"])
        e.m_Identifier = e.m_Text;
    if (const YAML::Node captions = node["captions"])
    {
        // With the wrong shape or more than four entries, no caption is taken at all.
        if (!captions.IsSequence() || captions.size() > static_cast<std::size_t>(kMaxCaptions))
        {
            r.Error(captions, path + ".captions",
                    "expected a list of at most " + std::to_string(kMaxCaptions) + " texts");
            return;
        }
        for (std::size_t i = 0; i < captions.size(); ++i)
        {
            std::string caption;
            const std::string at = path + ".captions[" + std::to_string(i) + "]";
            if (!r.Read(captions[i], at, caption, "a text"))
                continue;
            // 15 bytes is what one ZCFixedString<15> item holds in PoseToast. A bad caption is
            // skipped, so the later ones move up: if the second of three is too long, the third
            // becomes the second button text in the list.
            if (caption.size() > 15)
                r.Error(captions[i], at, "longer than 15 bytes");
            else
                e.m_Captions.push_back(caption);
        }
    }
}

void ParseProgress(ZCScriptReader& r, const YAML::Node& node, const std::string& path, ZSSimProgressScript& p)
{
    if (!r.Map(node, path, {"kind", "steps", "step_ms", "text"}))
        return;
    r.Int(node, path, "kind", p.m_ProgressKind, INT32_MIN, INT32_MAX);
    r.Int(node, path, "step_ms", p.m_StepMs, 0, kMaxScriptMs);
    r.Text(node, path, "text", p.m_Text, 1023);
    const YAML::Node steps = node["steps"];
    // When the list is missing or has a wrong size, m_Percents stays empty, and RunProgress then
    // sends nothing.
    if (!steps || !steps.IsSequence() || steps.size() == 0 ||
        steps.size() > static_cast<std::size_t>(kMaxProgressSteps))
    {
        // An absent key has no node to point at, so the error is placed on the surrounding map.
        r.Error(steps ? steps : node, path + ".steps",
                "expected a list of 1 to " + std::to_string(kMaxProgressSteps) + " percentages");
        return;
    }
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        long long v = 0;
        const std::string at = path + ".steps[" + std::to_string(i) + "]";
        // A test may send a value above 100 on purpose; a negative one is no percentage at all.
        if (!r.Read(steps[i], at, v, "a percentage"))
            continue;
        // The upper bound only protects the cast to int: 150 is kept, -1 is reported.
        if (v < 0 || v > INT32_MAX)
            r.Error(steps[i], at, std::to_string(v) + " is not a percentage");
        else
            p.m_Percents.push_back(static_cast<int>(v));
    }
}

void ParseTakeOutput(ZCScriptReader& r, const YAML::Node& node, const std::string& path, ZSSimOutputRoute& route)
{
    if (!r.Map(node, path, {"strip_type", "strip", "strip_channel", "device", "device_channel"}))
        return;
    // strip_type and strip_channel are left out of this check on purpose of the format: without
    // them the route keeps its own defaults. The upper bound of the numbers below is 32767.
    for (const char* key : {"strip", "device", "device_channel"})
        if (!node[key])
            r.Error(node, path + "." + key, "missing");
    r.Int(node, path, "strip_type", route.m_StripType, 0, INT16_MAX);
    r.Int(node, path, "strip", route.m_StripIndex, 0, INT16_MAX);
    r.Int(node, path, "strip_channel", route.m_StripChannel, 0, INT16_MAX);
    r.Int(node, path, "device", route.m_Device, 0, INT16_MAX);
    r.Int(node, path, "device_channel", route.m_DeviceChannel, 0, INT16_MAX);
}

// Reads the timing of an entry and its one action. The actions share fields such as m_Value,
// m_Type, m_Severity and m_Text, so a second action in the same entry would overwrite the first
// one's data; the count at the end rules that out.
void ParseEntry(ZCScriptReader& r, const YAML::Node& node, const std::string& path, ZSSimScriptEntry& e)
{
    if (!r.Map(node, path,
               {"at_ms", "after", "message", "progress", "error_event", "broadcast", "take_output", "remote_console",
                "notify", "reflash"}))
        return;
    r.Int(node, path, "at_ms", e.m_AtMs, 0, kMaxScriptMs);
    if (const YAML::Node after = node["after"])
        if (r.Map(after, path + ".after", {"command"}))
        {
            if (!after["command"])
                r.Error(after, path + ".after.command", "missing (the command type that starts the entry)");
            // The lower bound of 0 matters: Seed takes a negative m_AfterCommand to mean that the
            // entry runs by time alone. With a command given, at_ms counts from that command and
            // not from the start.
            r.Int(after, path + ".after", "command", e.m_AfterCommand, 0, INT32_MAX);
        }
    int actions = 0;
    if (const YAML::Node message = node["message"])
    {
        ++actions;
        e.m_Action = ZSSimScriptEntry::eMessage;
        ParseMessage(r, message, path + ".message", e);
    }
    if (const YAML::Node progress = node["progress"])
    {
        ++actions;
        e.m_Action = ZSSimScriptEntry::eProgress;
        ParseProgress(r, progress, path + ".progress", e.m_Progress);
    }
    if (const YAML::Node error = node["error_event"])
    {
        ++actions;
        e.m_Action = ZSSimScriptEntry::eErrorEvent;
        if (r.Map(error, path + ".error_event", {"event", "severity"}))
        {
            if (!error["event"])
                r.Error(error, path + ".error_event.event", "missing (the error event number)");
            r.Int(error, path + ".error_event", "event", e.m_Value, 0, INT32_MAX);
            r.Int(error, path + ".error_event", "severity", e.m_Severity, INT32_MIN, INT32_MAX);
        }
    }
    if (const YAML::Node broadcast = node["broadcast"])
    {
        ++actions;
        e.m_Action = ZSSimScriptEntry::eBroadcast;
        if (r.Map(broadcast, path + ".broadcast", {"type", "severity", "text"}))
        {
            r.Int(broadcast, path + ".broadcast", "type", e.m_Type, INT32_MIN, INT32_MAX);
            r.Int(broadcast, path + ".broadcast", "severity", e.m_Severity, INT32_MIN, INT32_MAX);
            r.Text(broadcast, path + ".broadcast", "text", e.m_Text, 1023);
        }
    }
    if (const YAML::Node take = node["take_output"])
    {
        ++actions;
        e.m_Action = ZSSimScriptEntry::eTakeOutput;
        ParseTakeOutput(r, take, path + ".take_output", e.m_Route);
    }
    if (const YAML::Node remote = node["remote_console"])
    {
        ++actions;
        e.m_Action = ZSSimScriptEntry::eRemoteConsole;
        if (r.Map(remote, path + ".remote_console", {"connected"}))
            r.Opt(remote, path + ".remote_console", "connected", e.m_bConnected, "true or false");
    }
    if (const YAML::Node notify = node["notify"])
    {
        ++actions;
        e.m_Action = ZSSimScriptEntry::eNotify;
        if (r.Map(notify, path + ".notify", {"param", "value", "text"}))
        {
            if (!notify["param"])
                r.Error(notify, path + ".notify.param", "missing (the parameter type id)");
            r.Int(notify, path + ".notify", "param", e.m_Param, 0, INT32_MAX);
            // The key is tested again so that a missing one is reported once, as missing, and not
            // also as an unknown type. The check belongs here because NotifyParamText drops an
            // unknown type without a word.
            if (notify["param"] && !ZCSimRecords::IsRegistered(e.m_Param))
                r.Error(notify["param"], path + ".notify.param", std::to_string(e.m_Param) + " is no parameter type");
            r.Int(notify, path + ".notify", "value", e.m_Value, INT32_MIN, INT32_MAX);
            r.Text(notify, path + ".notify", "text", e.m_Text, 1023);
        }
    }
    if (const YAML::Node reflash = node["reflash"])
    {
        ++actions;
        e.m_Action = ZSSimScriptEntry::eReflash;
        SimReflash_ParseFixture(r, reflash, path + ".reflash", e.m_Reflash);
    }
    // None is as wrong as two: an entry with only at_ms counts 0, one with both message and notify
    // counts 2, and both are reported.
    if (actions != 1)
        r.Error(node, path,
                "expected exactly one of message, progress, error_event, broadcast, take_output, remote_console, "
                "notify, reflash");
}
}  // namespace

void SimMessages_ParseFixture(const YAML::Node& script, std::vector<ZSSimScriptEntry>& out,
                              const ZTSimFixtureError& error)
{
    // No script is a valid fixture and leaves `out` untouched.
    if (!script)
        return;
    ZCScriptReader r(error);
    if (!script.IsSequence() || script.size() > static_cast<std::size_t>(kMaxScriptEntries))
    {
        r.Error(script, "script", "expected a list of at most " + std::to_string(kMaxScriptEntries) + " entries");
        return;
    }
    for (std::size_t i = 0; i < script.size(); ++i)
    {
        ZSSimScriptEntry entry;
        ParseEntry(r, script[i], "script[" + std::to_string(i) + "]", entry);
        // An entry is added even if parts of it were reported, with defaults in the bad fields.
        // Whether such a script may run is up to the receiver of the errors.
        out.push_back(entry);
    }
}

// ---- the console's side ---------------------------------------------------------------------------------

ZCSimMessages::~ZCSimMessages()
{
    // The timer's callbacks hold a bare `this`, so they have to be ended before the members are
    // destroyed.
    Stop();
}

void ZCSimMessages::SetSinks(ZTParamSink params, ZTDeliverySink deliveries)
{
    // Senders copy a sink under this lock and call the copy after releasing it. A sink may
    // therefore call back into this object, but a call already under way can still use the sink
    // that was just replaced.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_ParamSink = std::move(params);
    m_DeliverySink = std::move(deliveries);
}

void ZCSimMessages::SetOutputRouting(ZTOutputHolders holders, ZTOutputTake take)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_OutputHolders = std::move(holders);
    m_OutputTake = std::move(take);
}

void ZCSimMessages::SetDeviceKinds(ZTDeviceKind kinds)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_DeviceKind = std::move(kinds);
}

// Starts a fresh run: answers, counters and trigger marks are cleared, and timed entries are
// queued. m_NextId is left alone, so message ids keep rising across runs and an old id is not
// given out again.
void ZCSimMessages::Seed(const std::vector<ZSSimScriptEntry>& script)
{
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Script = script;
        // Needs one mark per script entry, since Command walks both lists with the same index.
        m_Triggered.assign(script.size(), false);
        m_Answers.clear();
        m_ProgressSent = 0;
        m_ScriptRuns = 0;
        // Callbacks queued earlier carry the old number and so do nothing. If an entry was queued
        // under 4 and a new Seed moves the counter to 5, its callback sees 4 != 5 and returns.
        generation = ++m_Generation;
    }
    // Entries with a command number are not queued here; they wait for Command.
    for (const ZSSimScriptEntry& entry : script)
        if (entry.m_AfterCommand < 0)
            m_Timer.After(entry.m_AtMs, [this, entry, generation] {
                {
                    // The lock covers only this comparison. Run takes m_Mutex itself, and
                    // std::mutex is not recursive, so calling Run with it held would deadlock.
                    std::lock_guard<std::mutex> lock(m_Mutex);
                    if (generation != m_Generation)
                        return;
                }
                Run(entry);
            });
}

void ZCSimMessages::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Raised before the timer stops, so a callback that is already due gives up at its check.
        // The lock is released before m_Timer.Stop, which lets a callback waiting for m_Mutex get
        // through.
        ++m_Generation;
    }
    m_Timer.Stop();
}

// First starts the script entries waiting for this command type, then takes the command if it is
// an answer. False means it was no answer, and `command` and `result` are unchanged, even if
// entries were started. True means it was consumed, with the outcome in both places.
bool ZCSimMessages::Command(ZSMixerCommand& command, int& result)
{
    const int type = command.m_CommandType;
    std::vector<ZSSimScriptEntry> triggered;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        generation = m_Generation;
        for (std::size_t i = 0; i < m_Script.size(); ++i)
            if (m_Script[i].m_AfterCommand == type && !m_Triggered[i])
            {
                // Marked under the same lock as the test, so an entry starts once per Seed, even
                // when two threads send the same command type together.
                m_Triggered[i] = true;
                triggered.push_back(m_Script[i]);
            }
    }
    for (const ZSSimScriptEntry& entry : triggered)
        m_Timer.After(entry.m_AtMs, [this, entry, generation] {
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                if (generation != m_Generation)
                    return;
            }
            Run(entry);
        });
    if (type != eMixerCommandType_Notification && type != eMixerCommandType_ToastAnswer)
        return false;
    const int32_t size = type == eMixerCommandType_Notification ? kNotificationAnswerSize : kToastAnswerSize;
    // The size must reach the end of the id before anything is read. A question's answer of 1096
    // bytes is refused with -19, while 1096 is enough for a toast's. Refused answers are not
    // recorded, but the entries they triggered stay queued.
    if (command.m_Size < size)
    {
        command.m_Result = -19;
        result = -19;
        return true;
    }
    const auto* bytes = reinterpret_cast<const uint8_t*>(&command);
    int32_t value = 0;
    // Copied bytewise because the offsets are odd: 1085 and 1089 are not aligned for an int32_t or
    // int64_t.
    std::memcpy(&value, bytes + kAnswerValueOffset, sizeof value);
    int64_t id = 0;
    if (type == eMixerCommandType_Notification)
        std::memcpy(&id, bytes + kAnswerIdOffset, sizeof id);
    else
    {
        // The toast's request number is read as unsigned and then widened, so it never becomes a
        // negative id: a request of -1 echoed by the program is recorded as 4294967295.
        uint32_t request = 0;
        std::memcpy(&request, bytes + kAnswerIdOffset, sizeof request);
        id = request;
    }
    Record(type == eMixerCommandType_Notification ? ZSSimAnswer::eQuestion : ZSSimAnswer::eToast, id, value);
    command.m_Result = 0;
    result = 0;
    return true;
}

// Takes m_Mutex itself, so it must be called without it. Answers are kept in the order they
// arrive.
void ZCSimMessages::Record(ZSSimAnswer::ZERoad road, int64_t id, int value)
{
    ZLOG(4, "simulated console: answer " << static_cast<int>(road) << " for " << id << ": " << value);
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Answers.push_back(ZSSimAnswer{road, id, value});
}

// Gives the message its id and hands it to the delivery sink. `message` must not be null.
// `answered` is used only for an output reassignment, because that is the one kind whose answer is
// read back from the record; answers to questions and toasts arrive through Command.
int64_t ZCSimMessages::Send(std::shared_ptr<ZSMixerMsg> message, std::function<void(int)> answered)
{
    ZTDeliverySink sink;
    int64_t id = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        id = m_NextId++;
        sink = m_DeliverySink;
        // Counted before the sink is looked at, so ProgressSent also includes messages that had
        // nowhere to go.
        if (message->m_MsgKind == kMsgKindProgress)
            ++m_ProgressSent;
    }
    message->m_Extra2 = id;
    // Without a sink the message is dropped, yet the caller still gets an id.
    if (!sink)
        return id;
    const bool asksOutputs = message->m_MsgKind == kMsgKindOutputReassignment;
    // Called with the lock released, as the delivery ends in Record, which takes it. The captured
    // shared_ptr keeps the message alive should the sink run the function later.
    sink([this, message, asksOutputs, id, answered](ZCTx_App_Interface* client) {
        // Each delivery hands over a copy of its own, freed when the call returns.
        std::shared_ptr<ZSMixerMsg> payload = Share(CloneMixerMsg(*message));
        if (!payload)
            return;
        // The wrapper only borrows the payload and both end with this call, so the client must not
        // keep either pointer.
        ZSNotificationWrapper wrapper{payload.get(), ZSNotificationWrapper::eFamilyEngineStruct, 0};
        client->NotifySurface(&wrapper);
        if (!asksOutputs)
            return;
        // The program answered in the record before its call returned.
        const int value = payload->m_MsgValue;
        // Runs before Record, so once the answer shows up in Answers, what it decided has already
        // been carried out.
        if (answered)
            answered(value);
        Record(ZSSimAnswer::eOutputReassignment, id, value);
    });
    return id;
}

void ZCSimMessages::Run(const ZSSimScriptEntry& entry)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Counts entries started, not effects: an entry that ends up sending nothing counts, and a
        // progress entry counts once however many steps it has.
        ++m_ScriptRuns;
    }
    switch (entry.m_Action)
    {
    case ZSSimScriptEntry::eProgress:
        RunProgress(entry.m_Progress);
        return;
    case ZSSimScriptEntry::eErrorEvent:
        NotifyErrorEvent(entry.m_Value, entry.m_Severity);
        return;
    case ZSSimScriptEntry::eBroadcast:
        NotifyBroadcast(entry.m_Type, entry.m_Severity, entry.m_Text);
        return;
    case ZSSimScriptEntry::eTakeOutput:
        TakeOutput(entry.m_Route);
        return;
    case ZSSimScriptEntry::eRemoteConsole:
        Deliver(SimTopBar_RemoteConsoleInfo(entry.m_bConnected));
        return;
    case ZSSimScriptEntry::eNotify:
        NotifyParamText(entry.m_Param, entry.m_Value, entry.m_Text);
        return;
    case ZSSimScriptEntry::eReflash:
        RequestListReflash(entry.m_Reflash);
        return;
    case ZSSimScriptEntry::eMessage:
        break;
    }
    switch (entry.m_Kind)
    {
    case kMsgKindQuestion:
        Ask(entry.m_Row, entry.m_Text, entry.m_DisplayMs);
        return;
    case kMsgKindToast:
        PoseToast(entry.m_Identifier, entry.m_Title, entry.m_Text, entry.m_Captions, entry.m_Request);
        return;
    case kMsgKindToastWithdrawal:
        WithdrawToast(entry.m_Identifier);
        return;
    // Kinds 2 and 8 land here too. A kind 2 message goes out without the progress fields but is
    // still counted as progress; a kind 8 question has its answer recorded and moves no output,
    // unlike a take_output entry.
    default:
        PostMessage(entry.m_Kind, entry.m_Type, entry.m_Value, entry.m_Text);
        return;
    }
}

// ---- test interface -------------------------------------------------------------------------------------

int64_t ZCSimMessages::PostMessage(int kind, int type, int value, const std::string& text)
{
    return Send(MakeMessage(kind, type, value, text));
}

int64_t ZCSimMessages::PostProgress(int progressKind, int percent, const std::string& text, int animStart, int animMs,
                                    int animEnd)
{
    auto progress = std::make_shared<ZSMixerMsgProgress>();
    progress->m_MsgKind = kMsgKindProgress;
    progress->m_MsgValue = percent;
    progress->m_MsgText = text.c_str();
    progress->m_Progress[0] = progressKind;
    progress->m_Progress[1] = animStart;
    progress->m_Progress[2] = animMs;
    progress->m_Progress[3] = animEnd;
    // The message sent is a clone, because Share frees through DeleteMixerMsg while the local
    // object belongs to make_shared.
    return Send(Share(CloneMixerMsg(*progress)));
}

void ZCSimMessages::RunProgress(const ZSSimProgressScript& script)
{
    // RunProgressStep indexes the list without a check, so an empty one must stop here.
    if (script.m_Percents.empty())
        return;
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Taken once for the whole sequence, so a Seed or Stop between two steps ends the rest of
        // it.
        generation = m_Generation;
    }
    RunProgressStep(script, 0, generation);
}

void ZCSimMessages::RunProgressStep(const ZSSimProgressScript& script, std::size_t step, uint64_t generation)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (generation != m_Generation)
            return;
    }
    // Sends first and queues the next step afterwards, so the first step has no delay. Percentages
    // 0, 50 and 100 with step_ms 200 go out at about 0, 200 and 400 ms. The queued function holds
    // its own copy of the script, as the caller's may be gone by then.
    PostProgress(script.m_ProgressKind, script.m_Percents[step], script.m_Text, 0, 0, 0);
    if (step + 1 < script.m_Percents.size())
        m_Timer.After(script.m_StepMs,
                      [this, script, step, generation] { RunProgressStep(script, step + 1, generation); });
}

// Returns as soon as the question is handed over. The answer comes later as a Notification
// command, which Command records as eQuestion.
int64_t ZCSimMessages::Ask(int row, const std::string& text, int displayMs)
{
    auto question = std::make_shared<ZSMixerMsgPair>();
    question->m_MsgKind = kMsgKindQuestion;
    question->m_MsgText = text.c_str();
    question->m_Values[0] = row;
    question->m_Values[1] = displayMs;
    return Send(Share(CloneMixerMsg(*question)));
}

// Asks only: the answer is recorded but the routing is never touched, which is the difference from
// TakeOutput. Each rack ends with a line break, so A and B give "A\nB\n".
int64_t ZCSimMessages::AskOutputReassignment(const std::vector<std::string>& racks)
{
    std::string text;
    for (const std::string& rack : racks)
        text += rack + "\n";
    return PostMessage(kMsgKindOutputReassignment, 0, 0, text);
}

// Takes the output at once when nobody holds it, otherwise asks first. A return of 0 means no
// question was sent, whether the output was taken or no routing is set.
int64_t ZCSimMessages::TakeOutput(const ZSSimOutputRoute& route)
{
    ZTOutputHolders holders;
    ZTOutputTake take;
    uint64_t generation = 0;
    {
        // The functions are copied out so that they run without the lock, and the generation is
        // noted before asking so that a late answer can be told apart.
        std::lock_guard<std::mutex> lock(m_Mutex);
        holders = m_OutputHolders;
        take = m_OutputTake;
        generation = m_Generation;
    }
    if (!holders || !take)
    {
        ZLOG(6, "simulated console: no routing to take an output in");
        return 0;
    }
    const std::vector<std::string> racks = holders(route);
    if (racks.empty())
    {
        take(route);
        return 0;
    }
    std::string text;
    for (const std::string& rack : racks)
        text += rack + "\n";
    // Only an accepted question moves the output, and only while the console that asked still runs.
    return Send(MakeMessage(kMsgKindOutputReassignment, 0, 0, text), [this, route, take, generation](int value) {
        {
            // An answer from an earlier run changes no routing, though Send still records it.
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (generation != m_Generation)
                return;
        }
        // The question goes out with the value 0, so a program that leaves the record untouched
        // counts as having declined.
        if (value == 1)
            take(route);
        else
            ZLOG(4, "simulated console: output takeover not accepted; the routing stays");
    });
}

int64_t ZCSimMessages::PoseToast(const std::string& identifier, const std::string& title, const std::string& text,
                                 const std::vector<std::string>& captions, int request)
{
    auto toast = std::make_shared<ZSMixerMsgSurfaceData>();
    toast->m_MsgKind = kMsgKindToast;
    // The identifier sits in m_MsgText, the same field WithdrawToast fills, so a withdrawal names
    // its toast by the same text. The visible text goes into the payload instead.
    toast->m_MsgText = identifier.c_str();
    toast->m_Payload.m_Name = title.c_str();
    toast->m_Payload.m_DriverName = text.c_str();
    toast->m_Payload.m_Value = request;
    // The list works on the toast's own m_Items, so the captions must be added before the clone is
    // made. The limit of four is checked only when a script is parsed, not for direct callers.
    tqTarnoV12_3_0_112::Utils::ZCStMemObjVec<ZCFixedString<15>> list(toast->m_Payload.m_Items);
    for (const std::string& caption : captions)
        list.push_back(ZCFixedString<15>(caption.c_str()));
    return Send(Share(CloneMixerMsg(*toast)));
}

int64_t ZCSimMessages::WithdrawToast(const std::string& identifier)
{
    return PostMessage(kMsgKindToastWithdrawal, 0, 0, identifier);
}

void ZCSimMessages::NotifyErrorEvent(int event, int severity)
{
    // Events go through the parameter sink as records, so unlike messages they get no id and no
    // answer. The record is local and valid only during the sink's call.
    ZSMixerParamMessageEvent record(eMixerParamType_ErrorEvents);
    record.m_Value = event;
    record.m_Severity = severity;
    ZTParamSink sink;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        sink = m_ParamSink;
    }
    if (sink)
        sink(record);
}

void ZCSimMessages::NotifyBroadcast(int type, int severity, const std::string& text)
{
    ZSMixerParamMessageEvent record(eMixerParamType_BroadcastMessage);
    // The broadcast's type travels in m_Value; the record has its own parameter type from the
    // constructor.
    record.m_Value = type;
    record.m_Severity = severity;
    record.m_Message = text.c_str();
    ZTParamSink sink;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        sink = m_ParamSink;
    }
    if (sink)
        sink(record);
}

void ZCSimMessages::Deliver(std::shared_ptr<ZSSurfaceControlInfo> info)
{
    ZTDeliverySink sink;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        sink = m_DeliverySink;
    }
    // A null `info` sends nothing. Unlike Send, every delivery passes the same object and not a
    // copy, so a change made by one receiver would be seen by the next.
    if (sink && info)
        sink([info](ZCTx_App_Interface* client) {
            ZSNotificationWrapper wrapper{info.get(), ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
            client->NotifySurface(&wrapper);
        });
}

void ZCSimMessages::NotifyParamText(int type, int value, const std::string& text)
{
    ZCSimRecords::ZTRecord record = ZCSimRecords::Make(type);
    // A type that no record can be made for is dropped silently. Scripts are stopped earlier by
    // the check in ParseEntry, so this matters to direct callers.
    if (!record)
        return;
    record->m_Value = value;
    ZCSimRecords::SetText(*record, text);
    ZTParamSink sink;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        sink = m_ParamSink;
    }
    if (sink)
        sink(*record);
}

std::vector<ZSSimAnswer> ZCSimMessages::Answers()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Returned as a copy made under the lock, so the caller can go through it while new answers
    // come in.
    return m_Answers;
}

void ZCSimMessages::ClearAnswers()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Clears the answers only; the progress and script counters run on until the next Seed.
    m_Answers.clear();
}

int ZCSimMessages::ProgressSent()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ProgressSent;
}

int ZCSimMessages::ScriptEntriesRun()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_ScriptRuns;
}
