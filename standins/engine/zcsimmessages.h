// The simulated console's messages to the program: mixer messages of every kind with a counter as
// their message id, timed progress sequences, questions, toasts, error events and broadcasts, and
// the fixture's script that sends them at a time or after a command. It records the program's
// answers (the question and toast commands, the value written into an output-reassignment
// question). Its deliveries go out through the console's notifier; its timed entries run on a
// timer thread of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zcsimfixturesection.h"
#include "zcsimmessagesapi.h"
#include "zcsimnotifier.h"
#include "zcsimtimer.h"

namespace YAML {
class Node;
}
namespace tqMixerNS {
struct ZSMixerParam;
struct ZSMixerCommand;
}  // namespace tqMixerNS
struct ZSMixerMsg;
class ZSSurfaceControlInfo;

// One entry of the fixture's script: when it runs and what it sends.
struct ZSSimScriptEntry
{
    enum ZEAction : int
    {
        eMessage,
        eProgress,
        eErrorEvent,
        eBroadcast,
        eTakeOutput,
        eRemoteConsole,  // the remote-console settings (zcsimtopbarapi.h)
        eNotify,         // a parameter notice of any type with a value and a text
        eReflash,        // a firmware list run (zcsimreflash.h)
    };

    int m_AtMs = 0;           // after the start, or after the trigger command
    int m_AfterCommand = -1;  // -1: timed from the console's start
    ZEAction m_Action = eMessage;
    // message
    int m_Kind = 0;
    int m_Type = 0;
    int m_Value = 0;
    std::string m_Text;
    std::string m_Title;       // toast
    std::string m_Identifier;  // toast and withdrawal; the text when not given
    std::vector<std::string> m_Captions;
    int m_Request = 0;    // toast
    int m_Row = 0;        // question
    int m_DisplayMs = 0;  // question
    // progress
    ZSSimProgressScript m_Progress;
    // error event and broadcast
    int m_Severity = 1;
    // take_output
    ZSSimOutputRoute m_Route;
    // remote console
    bool m_bConnected = true;
    // notify: m_Param with m_Value and m_Text
    int m_Param = 0;
    // reflash
    ZSSimReflashRequest m_Reflash;
};

// The fixture's "script" list (absent: none).
void SimMessages_ParseFixture(const YAML::Node& script, std::vector<ZSSimScriptEntry>& out,
                              const ZTSimFixtureError& error);

class ZCSimMessages final : public ZCSimMessagesTestApi
{
public:
    using ZTParamSink = std::function<void(const tqMixerNS::ZSMixerParam&)>;
    using ZTDeliverySink = std::function<void(ZCSimNotifier::ZTDelivery)>;
    // The console's routing as a takeover needs it: the lines naming what feeds the route's output
    // now (empty: nothing else), and the move itself.
    using ZTOutputHolders = std::function<std::vector<std::string>(const ZSSimOutputRoute&)>;
    using ZTOutputTake = std::function<void(const ZSSimOutputRoute&)>;
    // A device's kind on the network by its MAC text; -1 for a MAC it does not know.
    using ZTDeviceKind = std::function<int(const std::string& mac)>;

    ZCSimMessages() = default;
    ~ZCSimMessages();
    ZCSimMessages(const ZCSimMessages&) = delete;
    ZCSimMessages& operator=(const ZCSimMessages&) = delete;

    void SetSinks(ZTParamSink params, ZTDeliverySink deliveries);
    void SetOutputRouting(ZTOutputHolders holders, ZTOutputTake take);
    void SetDeviceKinds(ZTDeviceKind kinds);
    // A new script; the timed entries start counting now, the answers are forgotten.
    void Seed(const std::vector<ZSSimScriptEntry>& script);
    // Stops the timer thread; what was due is dropped.
    void Stop();
    // Every command the console receives: starts the script entries it triggers; true for the
    // answers this object takes (result 0, m_Result 0), false for any other command.
    bool Command(tqMixerNS::ZSMixerCommand& command, int& result);

    // Sends a message made elsewhere (the wizard's) as the console's own; answers its id.
    int64_t Deliver(std::shared_ptr<ZSMixerMsg> message) { return Send(std::move(message)); }

    // ZCSimMessagesTestApi
    int64_t PostMessage(int kind, int type, int value, const std::string& text) override;
    int64_t PostProgress(int progressKind, int percent, const std::string& text, int animStart, int animMs,
                         int animEnd) override;
    void RunProgress(const ZSSimProgressScript& script) override;
    int64_t Ask(int row, const std::string& text, int displayMs) override;
    int64_t AskOutputReassignment(const std::vector<std::string>& racks) override;
    int64_t TakeOutput(const ZSSimOutputRoute& route) override;
    int64_t PoseToast(const std::string& identifier, const std::string& title, const std::string& text,
                      const std::vector<std::string>& captions, int request) override;
    int64_t WithdrawToast(const std::string& identifier) override;
    void NotifyErrorEvent(int event, int severity) override;
    void NotifyBroadcast(int type, int severity, const std::string& text) override;
    int64_t RequestListReflash(const ZSSimReflashRequest& request) override;  // zcsimreflash.cpp
    std::vector<ZSSimAnswer> Answers() override;
    void ClearAnswers() override;
    int ProgressSent() override;
    int ScriptEntriesRun() override;

private:
    // Gives the message its id and sends a copy of it; answers the id. An output-reassignment
    // question hands the value the program wrote into it to `answered`, when given.
    int64_t Send(std::shared_ptr<ZSMixerMsg> message, std::function<void(int)> answered = {});
    void Run(const ZSSimScriptEntry& entry);
    void RunProgressStep(const ZSSimProgressScript& script, std::size_t step, uint64_t generation);
    void Record(ZSSimAnswer::ZERoad road, int64_t id, int value);
    // A control information and a parameter notice of the script's own entries.
    void Deliver(std::shared_ptr<ZSSurfaceControlInfo> info);
    void NotifyParamText(int type, int value, const std::string& text);

    std::mutex m_Mutex;
    ZTParamSink m_ParamSink;
    ZTDeliverySink m_DeliverySink;
    ZTOutputHolders m_OutputHolders;
    ZTOutputTake m_OutputTake;
    ZTDeviceKind m_DeviceKind;
    std::vector<ZSSimScriptEntry> m_Script;
    std::vector<bool> m_Triggered;  // by script entry: its command came
    std::vector<ZSSimAnswer> m_Answers;
    int64_t m_NextId = 1;
    int m_ProgressSent = 0;
    int m_ScriptRuns = 0;
    uint64_t m_Generation = 0;  // a new seed drops the running sequences
    ZCSimTimer m_Timer;
};
