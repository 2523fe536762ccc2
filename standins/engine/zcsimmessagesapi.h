// What tests see of the simulated console's messages to the program: every kind of mixer message,
// progress (one value or a timed sequence), questions, toasts, error events and broadcasts, and
// the answers the program sent back. Reached through SimConsole_MessagesTestApi() of the engine
// module; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One answer of the program to something the console asked.
struct ZSSimAnswer
{
    enum ZERoad : int
    {
        eQuestion = 0,           // command 4034: the action for the question's message id
        eToast = 1,              // command 4036: the button for the toast's request number
        eOutputReassignment = 2  // the value the program wrote into the question's own record
    };

    ZERoad m_Road;
    int64_t m_Id;  // the message id, or the toast's request number
    int m_Value;   // the action, the button id, or 1 accepted / 0 not
};

// A route the console wants to make: a strip's output channel to a channel of a device's outputs
// (the device by its absolute assignment index, bank * 8 + slot).
struct ZSSimOutputRoute
{
    int32_t m_StripType = 0;
    int32_t m_StripIndex = 0;
    int32_t m_StripChannel = 0;
    int32_t m_Device = 0;
    int32_t m_DeviceChannel = 0;
};

// A timed progress: each percentage in turn, step milliseconds apart, of one progress kind.
struct ZSSimProgressScript
{
    int m_ProgressKind = 2;
    std::vector<int> m_Percents;
    int m_StepMs = 500;
    std::string m_Text;
};

// The devices the console asks the program to update one after the other (a message of kind 14):
// 1 to 64 MAC texts in the order of the run, each sent with its kind on the network (a MAC the
// network does not know goes out as an I/O device, as a stale list would), and the force and
// option flags every start of the run carries.
struct ZSSimReflashRequest
{
    static constexpr std::size_t kMaxDevices = 64;

    std::vector<std::string> m_MACs;
    bool m_bForce = false;
    bool m_bOption = false;
};

class ZCSimMessagesTestApi
{
public:
    // A mixer message of any kind with its type, value and text; answers its message id.
    virtual int64_t PostMessage(int kind, int type, int value, const std::string& text) = 0;
    // One progress message (kind 2): the progress kind, the percentage, the text (a file name for
    // the load kinds) and the bar's own run (start value, time in ms, end value; time 0: none).
    virtual int64_t PostProgress(int progressKind, int percent, const std::string& text, int animStart = 0,
                                 int animMs = 0, int animEnd = 0) = 0;
    // A timed sequence of progress messages on the console's timer thread.
    virtual void RunProgress(const ZSSimProgressScript& script) = 0;
    // A question (kind 9) of a question row with the display time it asks for.
    virtual int64_t Ask(int row, const std::string& text, int displayMs) = 0;
    // The output-reassignment question (kind 8): the racks, one line each.
    virtual int64_t AskOutputReassignment(const std::vector<std::string>& racks) = 0;
    // The console routes a strip to a device output. When other strips feed that output it first
    // asks the output-reassignment question naming them ("<strip> : <device> <channel>"), and only
    // an accepted question moves the output; a refused one leaves the routing as it was. Answers
    // the question's message id, or 0 when the output was free and was routed at once.
    virtual int64_t TakeOutput(const ZSSimOutputRoute& route) = 0;
    // A toast request (kind 13) and a withdrawal of every toast of an identifier (kind 17).
    virtual int64_t PoseToast(const std::string& identifier, const std::string& title, const std::string& text,
                              const std::vector<std::string>& captions, int request) = 0;
    virtual int64_t WithdrawToast(const std::string& identifier) = 0;
    // An error event (7022) and a broadcast message (7023).
    virtual void NotifyErrorEvent(int event, int severity) = 0;
    virtual void NotifyBroadcast(int type, int severity, const std::string& text) = 0;
    // The request for a firmware list run; answers its message id, or -1 and sends nothing when
    // the list is empty, too long or holds a text that is no MAC.
    virtual int64_t RequestListReflash(const ZSSimReflashRequest& request) = 0;

    // The program's answers so far, oldest first.
    virtual std::vector<ZSSimAnswer> Answers() = 0;
    virtual void ClearAnswers() = 0;
    // Progress messages and scripted entries sent so far.
    virtual int ProgressSent() = 0;
    virtual int ScriptEntriesRun() = 0;

protected:
    ~ZCSimMessagesTestApi() = default;
};

extern "C" {
ZCSimMessagesTestApi* SimConsole_MessagesTestApi();
}

typedef ZCSimMessagesTestApi* (*ZTSimMessagesTestApi)();
#define KQ4_SIM_MESSAGES_TEST_API_ENTRY "SimConsole_MessagesTestApi"
