// The console's set-up wizard road (zcsimwizard.h): the reconfigure request and, at start-up when
// the fixture asks for it and the automatic wizard is on, the start of the script; the program's
// answers move it on, and so does the end of the console's own work on a step (timed on the
// wizard's timer). Its messages go out as the console's other mixer messages do.
#include <algorithm>

#include "utils/zlog.h"
#include "zcsimconsole.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercommand.h"
#include "zsmixercommanddevices.h"
#include "zssurfaceevent.h"

namespace {
#pragma pack(push, 1)
struct ZSWizardAnswerCommand : tqMixerNS::ZSMixerCommand
{
    uint32_t m_Button;
    uint32_t m_Selection;
    uint32_t m_Request;
};
#pragma pack(pop)
static_assert(sizeof(ZSWizardAnswerCommand) == ZCSimWizard::kAnswerSize, "the wizard's answer is 1,097 bytes");

using tqMixerNS::ZSMixerCommandReconfigure;

constexpr int32_t kInputTrackType = 0;
constexpr int32_t kIOInputTrackType = 10;  // an I/O device's inputs, by its place in the banks
}  // namespace

void ZCSimConsole::SeedWizard(const ZSSimFixture& fixture)
{
    const std::vector<ZSSimDevice>& devices = fixture.m_Network.m_Devices;
    std::string device = "the I/O device";
    m_WizardDevice.clear();
    for (const ZSSimDevice& d : devices)
        if (d.m_Kind == ZSSimDevice::eIO && !d.m_Name.empty())
        {
            device = d.m_Name;
            m_WizardDevice = d.m_MAC;
            break;
        }
    m_Wizard.Seed(ZCSimWizard::BuiltInScript(fixture.m_Network.m_Interfaces, device, fixture.m_WizardAssignMs));
    m_bWizardAutostart = fixture.m_bWizardAutostart;
}

void ZCSimConsole::SendWizardMessages(const std::vector<std::shared_ptr<ZSMixerMsg>>& messages)
{
    for (const auto& message : messages)
        m_Messages.Deliver(message);
    // A step that stands for the console's own work (the devices being assigned) is reported done
    // when that work is: the program's page has no button that moves on from it but Cancel.
    const int workMs = m_Wizard.CurrentWorkMs();
    if (messages.empty() || workMs < 0)
        return;
    const uint32_t request = m_Wizard.CurrentRequest();
    m_WizardTimer.After(workMs, [this, request] {
        std::lock_guard<std::mutex> lock(m_Lock);
        std::vector<std::shared_ptr<ZSMixerMsg>> next;
        if (m_bRunning && m_Wizard.WorkDone(request, next))
            SendWizardMessages(next);
    });
}

bool ZCSimConsole::WizardCommand(tqMixerNS::ZSMixerCommand& command, int& result)
{
    const int type = command.m_CommandType;
    if (type == tqMixerNS::eMixerCommandType_WizardDialog)
    {
        if (command.m_Size < ZCSimWizard::kAnswerSize)
        {
            result = ZCSimWizard::kRefused;
            return true;
        }
        const auto& answer = static_cast<const ZSWizardAnswerCommand&>(command);
        std::vector<std::shared_ptr<ZSMixerMsg>> messages;
        result = m_Wizard.Answer(answer.m_Button, answer.m_Selection, answer.m_Request, messages);
        command.m_Result = result;
        // The end page says whether the inputs were patched: a patch the console could not make
        // leads to the page that leaves them to the user.
        if (m_Wizard.TakePatchRequest() && !AutoPatchWizardDevice())
            m_Wizard.PatchRefused(messages);
        SendWizardMessages(messages);
        return true;
    }
    if (type != tqMixerNS::eMixerCommandType_MixerReadyAnswer || command.m_Size < ZSMixerCommandReconfigure::kSize)
        return false;
    const auto& request = static_cast<const ZSMixerCommandReconfigure&>(command);
    const bool reconfigure = request.m_Mode == ZSMixerCommandReconfigure::eModeReconfigureAll ||
                             request.m_Mode == ZSMixerCommandReconfigure::eModeAddDevices;
    // The program's mixer-ready answer shares the command: it starts the wizard only when the
    // fixture and the automatic-wizard setting ask for it, and is not taken from the others.
    const ZCSimRecords::ZTRecord probe = ZCSimRecords::Make(tqMixerNS::eMixerParamType_MixerSettingEnableAutoWizard);
    const tqMixerNS::ZSMixerParam* setting =
        probe ? m_Params.Find(tqMixerNS::eMixerParamType_MixerSettingEnableAutoWizard, ZCSimRecords::KeyOf(*probe))
              : nullptr;
    const bool autostart = m_bWizardAutostart && !m_Wizard.IsRunning() && setting != nullptr && setting->m_Value != 0;
    if (reconfigure || autostart)
        SendWizardMessages(m_Wizard.Start());
    if (!reconfigure)
        return false;
    result = 0;
    command.m_Result = 0;
    return true;
}

bool ZCSimConsole::AutoPatchWizardDevice()
{
    int track = -1;
    int inputs = 0;
    if (m_WizardDevice.empty() || !m_Devices.IOTrack(m_WizardDevice, track, inputs))
    {
        ZLOG(6, "simulated console: AutoPatch: the device has no place in the I/O banks");
        return false;
    }
    if (IsRoutingLocked())
    {
        ZLOG(4, "simulated console: routing locked, AutoPatch patches nothing");
        return false;
    }
    const int channels = std::min(inputs, Inputs());
    const std::vector<ZSDeviceChannelAssignmentPair>& now = m_Assignments.All();
    tqMixerNS::ZSMixerAssignmentsBatch batch(static_cast<uint32_t>(std::max(0, channels)));
    batch.m_bAssign = 1;
    batch.m_NumAssignments = 0;
    for (int i = 0; i < channels; ++i)
    {
        const tqMixerNS::ZSTrackID strip(kInputTrackType, i);
        const bool taken = std::any_of(now.begin(), now.end(), [&strip](const ZSDeviceChannelAssignmentPair& a) {
            return a.destination.track == strip && a.destination.bank == 0 && a.destination.channel == 0;
        });
        if (taken)
            continue;
        ZSDeviceChannelAssignmentPair& r = batch.m_pAssignments[batch.m_NumAssignments++];
        r.source.track = tqMixerNS::ZSTrackID(kIOInputTrackType, track);
        r.source.channel = i;
        r.destination.track = strip;
        r.destination.bank = 0;
        r.destination.channel = 0;
        r.state = 1;
        r.tail3 = 1;
    }
    bool changed = false;
    if (batch.m_NumAssignments > 0)
        m_Assignments.Write(batch, changed);
    ZLOG(4, "simulated console: AutoPatch patched " << batch.m_NumAssignments << " inputs");
    if (changed)
        EnqueueRoutingChanged();
    return true;
}

std::vector<ZSSimWizardAnswer> ZCSimConsole::WizardAnswers()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Wizard.Answers();
}

void ZCSimConsole::StartWizard()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    SendWizardMessages(m_Wizard.Start());
}

int ZCSimConsole::WizardStep()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Wizard.CurrentStep();
}

std::string ZCSimConsole::WizardChoice(int step)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const auto found = m_Wizard.Chosen().find(step);
    return found == m_Wizard.Chosen().end() ? std::string() : found->second;
}
