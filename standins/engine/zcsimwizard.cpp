// The console's set-up wizard script (zcsimwizard.h).
#include "zcsimwizard.h"

#include "utils/zcstmemobj.h"
#include "zcfixedstring.h"
#include "zssurfaceevent.h"

namespace {

constexpr int kMsgWizardDismiss = 11;
// Button ids of the wizard's pages.
constexpr uint32_t kOk = 0;
constexpr uint32_t kCancel = 1;
constexpr uint32_t kYes = 2;
constexpr uint32_t kNo = 3;
constexpr uint32_t kNext = 6;
constexpr uint32_t kDone = 7;
// The selection that stands for no choice made; Answer refuses it on a choice page.
constexpr uint32_t kNoSelection = 0xFFFFFFFF;

void Fill(tqTarnoV12_3_0_112::Utils::ZCStMemObj& list, const std::vector<std::string>& texts)
{
    // The vector works on the message's own list, so what is pushed here lands in the message.
    // Texts pass through c_str, so one with a zero byte inside would end there.
    tqTarnoV12_3_0_112::Utils::ZCStMemObjVec<ZCFixedString<1023>> items(list);
    for (const std::string& text : texts)
        items.push_back(ZCFixedString<1023>(text.c_str()));
}

}  // namespace

std::vector<ZSSimWizardStep> ZCSimWizard::BuiltInScript(const std::vector<std::string>& interfaces,
                                                        const std::string& device, int assignMs)
{
    // The numbers in m_Next, m_Done and m_PatchRefused are positions in this vector, so inserting
    // or moving a step means renumbering them. Fields not set below keep their default of -1, or
    // none.
    std::vector<ZSSimWizardStep> script(5);
    script[0].m_Type = 0;  // which network
    script[0].m_Choices = interfaces;
    script[0].m_Next = {{kNext, 1}};
    script[1].m_Type = 3;  // assigning the devices; Cancel stops it where it is
    script[1].m_EnableButton = static_cast<int>(kCancel);
    script[1].m_Next = {{kCancel, 2}};
    script[1].m_WorkMs = assignMs;
    // The finished work and Cancel lead to the same step, so the wizard goes on to the patch
    // question either way.
    script[1].m_Done = 2;
    script[2].m_Type = 6;  // patch the device?
    script[2].m_Arguments = {device};
    // Yes leads straight to the "patched" page, before the outcome is known; PatchRefused swaps it
    // for step 4 when the patch fails.
    script[2].m_Next = {{kYes, 3}, {kNo, 4}};
    script[2].m_PatchButton = static_cast<int>(kYes);
    script[2].m_PatchRefused = 4;
    script[3].m_Type = 14;  // done, patched
    script[3].m_Arguments = {device, "Press Done to start mixing."};
    script[3].m_Next = {{kDone, -1}, {kOk, -1}};
    script[4].m_Type = 14;  // done, its inputs left for the user to patch
    script[4].m_Arguments = {device, "Its inputs are not patched: patch them on the PATCH tab."};
    script[4].m_Next = {{kDone, -1}, {kOk, -1}};
    return script;
}

void ZCSimWizard::Seed(std::vector<ZSSimWizardStep> script)
{
    m_Script = std::move(script);
    // With no current step, Answer and WorkDone refuse whatever comes until Start is called.
    m_Current = -1;
    m_Request = 0;
    m_NextRequest = 1;
    m_Answers.clear();
    m_Chosen.clear();
    m_bPatchRequested = false;
    m_PatchStep = -1;
}

bool ZCSimWizard::TakePatchRequest()
{
    const bool requested = m_bPatchRequested;
    m_bPatchRequested = false;
    return requested;
}

std::vector<std::shared_ptr<ZSMixerMsg>> ZCSimWizard::Start()
{
    // An empty script yields no messages, not even a dismissal. A restart keeps the earlier
    // answers and choices and goes on counting requests, so a late answer to the previous run no
    // longer matches.
    std::vector<std::shared_ptr<ZSMixerMsg>> out;
    if (!m_Script.empty())
        Enter(0, out);
    return out;
}

void ZCSimWizard::Enter(int step, std::vector<std::shared_ptr<ZSMixerMsg>>& out)
{
    // The -1 of a last step and an index past the script both end the wizard here.
    if (step < 0 || step >= static_cast<int>(m_Script.size()))
    {
        m_Current = -1;
        auto dismiss = std::make_shared<ZSMixerMsg>();
        dismiss->m_MsgKind = kMsgWizardDismiss;
        out.push_back(dismiss);
        return;
    }
    const ZSSimWizardStep& s = m_Script[static_cast<std::size_t>(step)];
    m_Current = step;
    // Each entry into a step takes a fresh id, even for a step shown before. In the built-in
    // script, steps 0, 1 and 2 of a first run get 1, 2 and 3.
    m_Request = m_NextRequest++;
    auto message = std::make_shared<ZSMixerMsgStringLists>();
    message->m_Payload.m_Value1 = s.m_Type;
    Fill(message->m_Payload.m_List1, s.m_Arguments);
    Fill(message->m_Payload.m_List2, s.m_Choices);
    message->m_Payload.m_Value2 = static_cast<int32_t>(m_Request);
    out.push_back(message);
    // The toggle goes out after the page's message, since it acts on a button of the page that
    // message brings up.
    if (s.m_EnableButton >= 0)
    {
        auto toggle = std::make_shared<ZSMixerMsgButton>();
        toggle->m_ButtonID = s.m_EnableButton;
        toggle->m_Enable = 1;
        out.push_back(toggle);
    }
}

int ZCSimWizard::Answer(uint32_t button, uint32_t selection, uint32_t request,
                        std::vector<std::shared_ptr<ZSMixerMsg>>& out)
{
    // Filled in as refused with the step current on arrival; a refused answer is recorded in
    // m_Answers as well.
    ZSSimWizardAnswer answer{button, selection, request, m_Current, kRefused};
    const ZSSimWizardStep* step = m_Current >= 0 ? &m_Script[static_cast<std::size_t>(m_Current)] : nullptr;
    const auto next = step != nullptr ? step->m_Next.find(button) : std::map<uint32_t, int>::const_iterator();
    const bool choicePage = step != nullptr && (step->m_Type == 0 || step->m_Type == 7 || step->m_Type == 8);
    // A choice page's Next names one of its choices.
    const bool chosen = !choicePage || (selection != kNoSelection && selection < step->m_Choices.size());
    // The null test must stay first: without a step, next is an empty iterator and step->m_Next
    // cannot be read.
    if (step != nullptr && request == m_Request && next != step->m_Next.end() && chosen)
    {
        answer.m_Result = 0;
        if (choicePage)
            m_Chosen[m_Current] = step->m_Choices[selection];
        if (step->m_PatchButton >= 0 && button == static_cast<uint32_t>(step->m_PatchButton))
        {
            m_bPatchRequested = true;
            // Kept because Enter moves m_Current on below, while PatchRefused still needs the step
            // that asked.
            m_PatchStep = m_Current;
        }
        const int following = next->second;
        m_Answers.push_back(answer);
        Enter(following, out);
        return 0;
    }
    m_Answers.push_back(answer);
    return kRefused;
}

void ZCSimWizard::PatchRefused(std::vector<std::shared_ptr<ZSMixerMsg>>& out)
{
    if (m_PatchStep < 0 || m_PatchStep >= static_cast<int>(m_Script.size()))
        return;
    const int to = m_Script[static_cast<std::size_t>(m_PatchStep)].m_PatchRefused;
    // Cleared so that a second call for the same answer does nothing.
    m_PatchStep = -1;
    if (to < 0)
        return;
    // After Yes on step 2, for example, out holds the page of step 3 with request 4; it is dropped
    // and step 4 goes out with request 5, so 5 is the id an answer must carry.
    out.clear();
    Enter(to, out);
}

int ZCSimWizard::CurrentWorkMs() const
{
    return m_Current >= 0 ? m_Script[static_cast<std::size_t>(m_Current)].m_WorkMs : -1;
}

bool ZCSimWizard::WorkDone(uint32_t request, std::vector<std::shared_ptr<ZSMixerMsg>>& out)
{
    // A timer can outlast its step: if Cancel ended request 2, the page now shown has request 3
    // and the late call changes nothing. The first test also ensures a current step for the index
    // below; a work time of 0 still counts as work.
    if (CurrentWorkMs() < 0 || request != m_Request)
        return false;
    Enter(m_Script[static_cast<std::size_t>(m_Current)].m_Done, out);
    return true;
}
