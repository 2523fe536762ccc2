// The console's set-up wizard: a script of steps, each one a wizard message to the program (its
// page type, the texts for its placeholders, the choices it lists, and a request id of its own),
// optionally followed by a button toggle, and the step that each answered button leads to. The
// program answers with the wizard command (button, selection, request id); an answer to any
// request but the current one, or with a button the step does not offer, changes nothing. A step
// that stands for the console's own work (the devices being assigned) also ends by itself when
// that work is done, as the console reports it. The last step's answer dismisses the wizard.
// Touched only under the console's engine lock; the messages it makes are sent by the caller, who
// also times the console's work.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zcsimsetupapi.h"

struct ZSMixerMsg;

// One step of the script.
struct ZSSimWizardStep
{
    int m_Type = 14;  // the page type, 0 to 14
    std::vector<std::string> m_Arguments;
    std::vector<std::string> m_Choices;
    int m_EnableButton = -1;         // a button enabled right after the message, -1: none
    std::map<uint32_t, int> m_Next;  // button id -> next step; -1 ends the wizard
    int m_WorkMs = -1;               // the console's own work: done after this long; -1: none
    int m_Done = -1;                 // the step the finished work leads to
    int m_PatchButton = -1;          // the answer that has the console patch the device; -1: none
    int m_PatchRefused = -1;         // the step a patch the console could not make leads to; -1: none
};

class ZCSimWizard
{
public:
    static constexpr int kAnswerSize = 1097;
    static constexpr int kRefused = -19;

    static constexpr int kDefaultAssignMs = 2000;

    // The built-in script over the console's network interfaces and its first I/O device: which
    // network, the devices being assigned (done after assignMs, or stopped there by its Cancel,
    // enabled once the console can stop), whether to patch the device (Yes patches it), and done,
    // saying whether its inputs were patched.
    static std::vector<ZSSimWizardStep> BuiltInScript(const std::vector<std::string>& interfaces,
                                                      const std::string& device, int assignMs = kDefaultAssignMs);

    void Seed(std::vector<ZSSimWizardStep> script);
    // Starts the script from its first step (a running one starts over); the messages to send.
    std::vector<std::shared_ptr<ZSMixerMsg>> Start();
    // An answer of the program: 0 and the messages of the next step (or the dismissal), or
    // kRefused with nothing sent.
    int Answer(uint32_t button, uint32_t selection, uint32_t request, std::vector<std::shared_ptr<ZSMixerMsg>>& out);
    // How long the current step's own work takes (-1 when it has none, or no wizard runs): the
    // caller then calls WorkDone with the current request after that long.
    int CurrentWorkMs() const;
    // The console finished the work of the step of this request: true and the messages of the step
    // it leads to; false, nothing sent, when that step is no longer current (answered meanwhile).
    bool WorkDone(uint32_t request, std::vector<std::shared_ptr<ZSMixerMsg>>& out);

    // True once after an answer that asks the console to patch the script's device.
    bool TakePatchRequest();
    // The console could not make the patch just asked for (its routing lock, no place for the
    // device): the wizard goes to the step the script names for that instead of the one the answer
    // led to, whose messages (not yet sent) `out` then holds instead.
    void PatchRefused(std::vector<std::shared_ptr<ZSMixerMsg>>& out);

    bool IsRunning() const { return m_Current >= 0; }
    int CurrentStep() const { return m_Current; }
    uint32_t CurrentRequest() const { return m_Request; }
    const std::vector<ZSSimWizardAnswer>& Answers() const { return m_Answers; }
    // The choice the program made on each choice page, by step.
    const std::map<int, std::string>& Chosen() const { return m_Chosen; }

private:
    void Enter(int step, std::vector<std::shared_ptr<ZSMixerMsg>>& out);

    std::vector<ZSSimWizardStep> m_Script;
    int m_Current = -1;
    uint32_t m_Request = 0;
    uint32_t m_NextRequest = 1;
    std::vector<ZSSimWizardAnswer> m_Answers;
    std::map<int, std::string> m_Chosen;
    bool m_bPatchRequested = false;
    int m_PatchStep = -1;  // the step whose answer asked for the patch
};
