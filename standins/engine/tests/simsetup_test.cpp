// The console's setup side: the user-interface settings page's controls (exclusive sets, the page
// report, values out of range, the state kept across a restart, a damaged state file) and the set-up
// wizard's script (steps, request ids, refused answers, the choice made, the dismissal), each on its
// own and through the loaded module as the program reaches them.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "simconsoletestsupport.h"
#include "simsetuptestsupport.h"
#include "utils/zcstmemobj.h"
#include "zcfixedstring.h"
#include "zcsimsetupapi.h"
#include "zcsimsetupview.h"
#include "zcsimwizard.h"
#include "zemixercommandtype.h"
#include "zsmixercommand.h"
#include "zsmixercommanddevices.h"
#include "zsmixerparamconfig.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

namespace {

using ZTAnswers = std::vector<ZCSimSetupView::ZTAnswer>;

ZSSurfaceEvent Setting(int index, double value)
{
    ZSSurfaceEvent event;
    event.m_ControlID.m_ViewID = ZSSurfaceViewID(5, 2);
    event.m_ControlID.m_Path[0] = 3;
    event.m_ControlID.m_Path[4] = static_cast<uint16_t>(index);
    event.m_Value = value;
    return event;
}

ZSSurfaceEvent PageReport(int page)
{
    ZSSurfaceEvent event;
    event.m_ControlID.m_ViewID.m_View = 5;
    event.m_ControlID.m_Path[0] = 2;
    event.m_Value = page;
    return event;
}

std::string TempFile(const char* name)
{
    return std::string(::testing::TempDir()) + "/" + name + std::to_string(::getpid());
}

std::vector<std::string> Strings(const tqTarnoV12_3_0_112::Utils::ZCStMemObj& list)
{
    std::vector<std::string> out;
    for (const ZCFixedString<1023>& text : tqTarnoV12_3_0_112::Utils::ZCStMemObjVecConst<ZCFixedString<1023>>(list))
        out.push_back(text.c_str());
    return out;
}

}  // namespace

TEST(SimSetupView, AChoiceClearsItsSetAndEveryAnswerNamesTheControlsItChanged)
{
    ZCSimSetupView view;
    std::string error;
    view.Reset("", error);
    const struct
    {
        const char* what;
        ZSSurfaceEvent event;
        ZTAnswers answers;
    } cases[] = {
        {"input meter after the trim", Setting(1, 1.0), {{0, 0.0}, {1, 1.0}}},
        {"delays in feet", Setting(34, 1.0), {{32, 0.0}, {33, 0.0}, {34, 1.0}, {35, 0.0}}},
        {"a switch", Setting(37, 1.0), {{37, 1.0}}},
        {"endless clip hold", Setting(13, 4294967295.0), {{13, 4294967295.0}}},
        {"-7 dB", Setting(12, -7.0), {{12, -7.0}}},
        {"speed of sound", Setting(36, 331.5), {{36, 331.5}}},
        {"too fast: nothing", Setting(36, 451.0), {}},
        {"a threshold above 0 dB: nothing", Setting(12, 3.0), {}},
        {"half a switch: nothing", Setting(37, 0.5), {}},
        {"no such control: nothing", Setting(25, 1.0), {}},
    };
    for (const auto& c : cases)
    {
        ZTAnswers answers;
        EXPECT_TRUE(view.OnEvent(c.event, answers)) << c.what;
        EXPECT_EQ(answers, c.answers) << c.what;
    }
    double value = 0.0;
    ASSERT_TRUE(view.Value(36, value));
    EXPECT_EQ(value, 331.5);
    ASSERT_TRUE(view.Value(37, value));
    EXPECT_EQ(value, 1.0);

    // The report of the page answers every control; other pages' reports and events are not its.
    ZTAnswers all;
    ASSERT_TRUE(view.OnEvent(PageReport(2), all));
    EXPECT_EQ(all.size(), 24u);
    EXPECT_NE(std::find(all.begin(), all.end(), ZCSimSetupView::ZTAnswer{34, 1.0}), all.end());
    ZTAnswers none;
    EXPECT_FALSE(view.OnEvent(PageReport(1), none));
    ZSSurfaceEvent mixerPage = Setting(5, 1.0);
    mixerPage.m_ControlID.m_ViewID.m_SubView = 1;
    EXPECT_FALSE(view.OnEvent(mixerPage, none));
    ZSSurfaceEvent key = Setting(17, 0.0);
    key.m_ValueType = ZCSimSetupView::kUserKeyValueKind;
    EXPECT_FALSE(view.OnEvent(key, none));
    EXPECT_TRUE(none.empty());
}

TEST(SimSetupView, TheValuesSurviveARestartAndADamagedFileGivesTheDefaults)
{
    const std::string file = TempFile("setup");
    std::remove(file.c_str());
    {
        ZCSimSetupView view;
        std::string error;
        view.Reset(file, error);
        EXPECT_TRUE(error.empty());
        ZTAnswers answers;
        view.OnEvent(Setting(32, 1.0), answers);
        view.OnEvent(Setting(14, 4294967295.0), answers);
        EXPECT_TRUE(view.GetSaveError().empty()) << view.GetSaveError();
    }
    ZCSimSetupView again;
    std::string error;
    again.Reset(file, error);
    EXPECT_TRUE(error.empty()) << error;
    double value = 0.0;
    ASSERT_TRUE(again.Value(32, value));
    EXPECT_EQ(value, 1.0);
    ASSERT_TRUE(again.Value(33, value));
    EXPECT_EQ(value, 0.0);
    ASSERT_TRUE(again.Value(14, value));
    EXPECT_EQ(value, 4294967295.0);

    const struct
    {
        const char* what;
        const char* text;
    } damaged[] = {
        {"not YAML", "{{{"},
        {"another version", "simsetup: 9\nui: {32: 1}\n"},
        {"a value the control cannot hold", "simsetup: 1\nui: {36: 9000}\n"},
        {"a control the page lacks", "simsetup: 1\nui: {77: 1}\n"},
        // Two texts of one number: the second would win without a word.
        {"one control given twice", "simsetup: 1\nui: {36: 340, +36: 341}\n"},
    };
    for (const auto& d : damaged)
    {
        std::ofstream(file) << d.text;
        ZCSimSetupView view;
        view.Reset(file, error);
        EXPECT_FALSE(error.empty()) << d.what;
        ASSERT_TRUE(view.Value(36, value)) << d.what;
        EXPECT_EQ(value, 343.0) << d.what;
        ASSERT_TRUE(view.Value(33, value)) << d.what;
        EXPECT_EQ(value, 1.0) << d.what;
    }
    std::remove(file.c_str());
}

// Every bounded setting of the page takes both ends of its range, when the user sets it and when
// the next console reads it back from the state file; a value just past either end is refused
// both ways, and the control keeps what it held.
TEST(SimSetupView, EachBoundedSettingTakesBothEndsOfItsRangeWhenSetAndWhenReadBack)
{
    const struct
    {
        const char* m_What;
        int m_Index;
        double m_Ends[2];
        double m_Past[2];
    } settings[] = {
        {"the clip level", 12, {-18.0, 0.0}, {-18.01, 0.01}},
        {"the clip hold", 13, {0.0, 5.0}, {-0.01, 5.01}},
        {"the peak hold", 14, {0.0, 5.0}, {-0.01, 5.01}},
        {"the speed of sound", 36, {250.0, 450.0}, {249.99, 450.01}},
    };
    const std::string file = TempFile("setupbounds");
    for (const auto& setting : settings)
        for (int end = 0; end < 2; ++end)
        {
            SCOPED_TRACE(std::string(setting.m_What) + (end == 0 ? ", lowest" : ", highest"));
            const double value = setting.m_Ends[end];
            std::remove(file.c_str());
            std::string error;
            {
                ZCSimSetupView view;
                view.Reset(file, error);
                ASSERT_TRUE(error.empty()) << error;
                double before = 0.0;
                ASSERT_TRUE(view.Value(setting.m_Index, before));
                ZTAnswers answers;
                ASSERT_TRUE(view.OnEvent(Setting(setting.m_Index, value), answers));
                EXPECT_EQ(answers, (ZTAnswers{{setting.m_Index, value}}));
                double held = 0.0;
                ASSERT_TRUE(view.Value(setting.m_Index, held));
                EXPECT_EQ(held, value);
                EXPECT_TRUE(view.GetSaveError().empty()) << view.GetSaveError();

                // Just past the end: nothing answered, nothing changed.
                ZTAnswers none;
                ASSERT_TRUE(view.OnEvent(Setting(setting.m_Index, setting.m_Past[end]), none));
                EXPECT_TRUE(none.empty());
                ASSERT_TRUE(view.Value(setting.m_Index, held));
                EXPECT_EQ(held, value);
            }
            // The next console reads the end back.
            ZCSimSetupView next;
            next.Reset(file, error);
            EXPECT_TRUE(error.empty()) << error;
            double read = 0.0;
            ASSERT_TRUE(next.Value(setting.m_Index, read));
            EXPECT_EQ(read, value);

            // A file holding a value just past the end is refused, naming the control.
            std::ofstream(file, std::ios::trunc)
                << "simsetup: 1\nui: {" << setting.m_Index << ": " << setting.m_Past[end] << "}\n";
            ZCSimSetupView refusing;
            refusing.Reset(file, error);
            EXPECT_NE(error.find("control " + std::to_string(setting.m_Index) + " cannot hold"), std::string::npos)
                << error;
        }
    std::remove(file.c_str());
}

TEST(SimWizard, TheScriptMovesOnlyOnTheCurrentRequestsOwnButtonsAndEndsWithADismissal)
{
    ZCSimWizard wizard;
    wizard.Seed(ZCSimWizard::BuiltInScript({"eth0", "eth1"}, "Stage A"));
    std::vector<std::shared_ptr<ZSMixerMsg>> out = wizard.Start();
    // The choice of network, with the interfaces to choose from.
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0]->m_MsgKind, 10);
    const auto& first = static_cast<const ZSMixerMsgStringLists&>(*out[0]);
    EXPECT_EQ(first.m_Payload.m_Value1, 0);
    EXPECT_EQ(Strings(first.m_Payload.m_List2), (std::vector<std::string>{"eth0", "eth1"}));
    const uint32_t request = static_cast<uint32_t>(first.m_Payload.m_Value2);
    EXPECT_EQ(wizard.CurrentRequest(), request);

    const uint32_t none = 0xFFFFFFFF;
    const struct
    {
        const char* what;
        uint32_t button, selection, request;
        int result;
        int step;      // current after the answer
        int kinds[2];  // messages sent, 0 for none
    } cases[] = {
        {"an old request", 6, 1, request - 1, ZCSimWizard::kRefused, 0, {0, 0}},
        {"Next with the prompt still current", 6, none, request, ZCSimWizard::kRefused, 0, {0, 0}},
        {"Next with a choice past the list", 6, 2, request, ZCSimWizard::kRefused, 0, {0, 0}},
        {"a button the page lacks", 3, 1, request, ZCSimWizard::kRefused, 0, {0, 0}},
        {"eth1 chosen", 6, 1, request, 0, 1, {10, 12}},
        {"Cancel of the assignment", 1, none, request + 1, 0, 2, {10, 0}},
        {"No to the patching", 3, none, request + 2, 0, 4, {10, 0}},
        {"Done", 7, none, request + 3, 0, -1, {11, 0}},
        {"after the end", 7, none, request + 3, ZCSimWizard::kRefused, -1, {0, 0}},
    };
    for (const auto& c : cases)
    {
        out.clear();
        EXPECT_EQ(wizard.Answer(c.button, c.selection, c.request, out), c.result) << c.what;
        EXPECT_EQ(wizard.CurrentStep(), c.step) << c.what;
        std::vector<int> kinds;
        for (const auto& message : out)
            kinds.push_back(message->m_MsgKind);
        std::vector<int> expected;
        for (int kind : c.kinds)
            if (kind != 0)
                expected.push_back(kind);
        EXPECT_EQ(kinds, expected) << c.what;
        if (c.step == 1)
        {
            // The assignment's Cancel is enabled once the console can stop there.
            const auto& toggle = static_cast<const ZSMixerMsgButton&>(*out[1]);
            EXPECT_EQ(toggle.m_ButtonID, 1);
            EXPECT_EQ(toggle.m_Enable, 1);
        }
        if (c.step == 2)
        {
            const auto& question = static_cast<const ZSMixerMsgStringLists&>(*out[0]);
            EXPECT_EQ(question.m_Payload.m_Value1, 6);
            EXPECT_EQ(Strings(question.m_Payload.m_List1), (std::vector<std::string>{"Stage A"}));
        }
    }
    EXPECT_EQ(wizard.Chosen().at(0), "eth1");
    EXPECT_EQ(wizard.Answers().size(), 9u);
    EXPECT_EQ(wizard.Answers()[4].m_Result, 0);
    EXPECT_EQ(wizard.Answers()[4].m_Selection, 1u);
}

// The devices being assigned is the console's own work: the step ends by itself when the console
// reports it done, and a report for a step answered meanwhile (Cancel) changes nothing.
TEST(SimWizard, TheAssignmentEndsWhenTheConsoleIsDoneUnlessItWasCancelledFirst)
{
    ZCSimWizard wizard;
    wizard.Seed(ZCSimWizard::BuiltInScript({"eth0", "eth1"}, "Stage A", 1500));
    std::vector<std::shared_ptr<ZSMixerMsg>> out = wizard.Start();
    EXPECT_EQ(wizard.CurrentWorkMs(), -1);  // the choice of network waits for the user alone
    std::vector<std::shared_ptr<ZSMixerMsg>> none;
    EXPECT_FALSE(wizard.WorkDone(wizard.CurrentRequest(), none));
    EXPECT_EQ(wizard.CurrentStep(), 0);
    const uint32_t noSelection = 0xFFFFFFFF;

    for (const bool cancelled : {false, true})
    {
        out = wizard.Start();
        ASSERT_EQ(wizard.Answer(6, 0, wizard.CurrentRequest(), out), 0);
        ASSERT_EQ(wizard.CurrentStep(), 1);
        EXPECT_EQ(wizard.CurrentWorkMs(), 1500);
        const uint32_t assigning = wizard.CurrentRequest();
        if (cancelled)
        {
            ASSERT_EQ(wizard.Answer(1, noSelection, assigning, out), 0);
        }
        out.clear();
        EXPECT_FALSE(wizard.WorkDone(assigning - 1, out)) << cancelled;  // another step's report
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(wizard.WorkDone(assigning, out), !cancelled);
        EXPECT_EQ(wizard.CurrentStep(), 2) << cancelled;
        if (!cancelled)
        {
            // On to the question whether to patch the device, as after a Cancel.
            ASSERT_EQ(out.size(), 1u);
            const auto& question = static_cast<const ZSMixerMsgStringLists&>(*out[0]);
            EXPECT_EQ(question.m_Payload.m_Value1, 6);
            EXPECT_EQ(Strings(question.m_Payload.m_List1), (std::vector<std::string>{"Stage A"}));
        }
        else
            EXPECT_TRUE(out.empty());
        out.clear();
        EXPECT_FALSE(wizard.WorkDone(assigning, out)) << "reported twice";
        EXPECT_EQ(wizard.CurrentStep(), 2);
        EXPECT_EQ(wizard.CurrentWorkMs(), -1);
    }
}

namespace {

// The notification client that keeps the settings page's information records and the wizard's
// messages it receives.
class ZCSetupClient : public ZCNullAppClient
{
public:
    int NotifySurface(const ZSNotificationWrapper* n) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (n->m_Family == ZSNotificationWrapper::eFamilySurfaceControlInfo)
        {
            const auto* info = static_cast<const ZSSurfaceControlInfo*>(n->m_pPayload);
            if (info->m_ControlID.m_ViewID.m_View == 5)
                m_Infos.push_back({info->m_ControlID.m_Path[4], info->m_Value});
        }
        else
        {
            const auto* message = static_cast<const ZSMixerMsg*>(n->m_pPayload);
            if (message->m_Kind == tqMixerNS::eMixerStructKind_Message && message->m_MsgKind >= 10 &&
                message->m_MsgKind <= 12)
                m_WizardKinds.push_back(message->m_MsgKind);
            if (message->m_Kind == tqMixerNS::eMixerStructKind_Message && message->m_MsgKind == 13)
            {
                const auto& toast = static_cast<const ZSMixerMsgSurfaceData&>(*message);
                m_Toasts.push_back({toast.m_Payload.m_Name.c_str(), toast.m_Payload.m_DriverName.c_str()});
            }
        }
        m_Cond.notify_all();
        return 0;
    }
    template <class F>
    bool WaitFor(F done)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Cond.wait_for(lock, std::chrono::seconds(10), [&] { return done(); });
    }

    std::mutex m_Mutex;
    std::condition_variable m_Cond;
    ZTAnswers m_Infos;
    std::vector<int> m_WizardKinds;
    std::vector<std::pair<std::string, std::string>> m_Toasts;  // title, text
};

class SimSetupRoad : public ZCSimConsoleTest
{
protected:
    void Start()
    {
        ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
        ZCRx_App::SetNotificationClient(&m_Setup);
        m_pSetup = SimSetupApi(m_pApi);
        ASSERT_NE(m_pSetup, nullptr);
    }

    // A console with two networks and one I/O device to set up, whose assignment takes this long.
    static std::string WizardFixture(int assignMs)
    {
        return "fixture: 1\n"
               "network:\n"
               "  interfaces: [\"eth0 - NIC\", \"eth1 - NIC\", \"None\"]\n"
               "  devices:\n"
               "    - {kind: io, mac: \"00:1d:c1:0a:ff:02\", name: \"Stage A\", model: IO-32, inputs: 32, outputs: "
               "16}\n"
               "wizard: {assign_ms: " +
               std::to_string(assignMs) + "}\n";
    }

    ZCSetupClient m_Setup;
    ZCSimSetupTestApi* m_pSetup = nullptr;
};

// The wizard's answer as the program sends it: the short command and three numbers.
#pragma pack(push, 1)
struct ZSWizardAnswer : tqMixerNS::ZSMixerCommand
{
    uint32_t m_Button, m_Selection, m_Request;
    ZSWizardAnswer(uint32_t button, uint32_t selection, uint32_t request)
        : ZSMixerCommand(4035, 1097),
          m_Button(button),
          m_Selection(selection),
          m_Request(request)
    {}
};
#pragma pack(pop)

}  // namespace

TEST_F(SimSetupRoad, ASettingIsAnsweredKeptAndReadAgainByTheNextConsole)
{
    Start();
    ZSSurfaceEvent feet = Setting(34, 1.0);
    m_pRx->RunASynchronousSendEventFromSurfaceToSurfaceDriver(&feet);
    ASSERT_TRUE(m_Setup.WaitFor([this] { return m_Setup.m_Infos.size() == 4; }));
    EXPECT_EQ(m_Setup.m_Infos, (ZTAnswers{{32, 0.0}, {33, 0.0}, {34, 1.0}, {35, 0.0}}));
    StopEngine();

    // A new console over the same home: the page's report brings the kept unit back.
    Start();
    m_Setup.m_Infos.clear();
    ZSSurfaceEvent report = PageReport(2);
    m_pRx->RunASynchronousSendEventFromSurfaceToSurfaceDriver(&report);
    ASSERT_TRUE(m_Setup.WaitFor([this] { return m_Setup.m_Infos.size() == 24; }));
    EXPECT_NE(std::find(m_Setup.m_Infos.begin(), m_Setup.m_Infos.end(), ZCSimSetupView::ZTAnswer{34, 1.0}),
              m_Setup.m_Infos.end());
    double value = 0.0;
    ASSERT_TRUE(m_pSetup->StoredSetupValue(34, value));
    EXPECT_EQ(value, 1.0);
}

TEST_F(SimSetupRoad, TheReconfigureRequestStartsTheWizardAndItsAnswersAreRecorded)
{
    // The assignment takes long enough here that the wizard is still at it when looked at.
    m_pApi->UseFixtureText(WizardFixture(600000));
    Start();
    tqMixerNS::ZSMixerCommandReconfigure request(tqMixerNS::ZSMixerCommandReconfigure::eModeAddDevices);
    ASSERT_EQ(m_pRx->SendMixerCommand(&request), 0);
    ASSERT_TRUE(m_Setup.WaitFor([this] { return m_Setup.m_WizardKinds.size() == 1; }));
    EXPECT_EQ(m_pSetup->WizardStep(), 0);

    // The answer as the program sends it: the short command and three numbers.
#pragma pack(push, 1)
    struct ZSAnswer : tqMixerNS::ZSMixerCommand
    {
        uint32_t m_Button = 6, m_Selection = 0, m_Request = 1;
        ZSAnswer() : ZSMixerCommand(4035, 1097) {}
    };
#pragma pack(pop)
    ZSAnswer stale;
    stale.m_Request = 7;
    EXPECT_EQ(m_pRx->SendMixerCommand(&stale), ZCSimWizard::kRefused);
    ZSAnswer next;
    ASSERT_EQ(m_pRx->SendMixerCommand(&next), 0);
    ASSERT_TRUE(m_Setup.WaitFor([this] { return m_Setup.m_WizardKinds.size() == 3; }));
    EXPECT_EQ(m_Setup.m_WizardKinds, (std::vector<int>{10, 10, 12}));
    EXPECT_EQ(m_pSetup->WizardStep(), 1);
    EXPECT_FALSE(m_pSetup->WizardChoice(0).empty());
    const auto answers = m_pSetup->WizardAnswers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].m_Result, ZCSimWizard::kRefused);
    EXPECT_EQ(answers[1].m_Result, 0);
}

// The console assigns the devices and says so: the wizard moves on from "Assigning Devices" to the
// question whether to patch, with no answer of the program. The shipped "wizard" fixture is the one
// whose program offers the wizard (its RESCAN).
TEST_F(SimSetupRoad, TheConsoleReportsTheAssignmentDoneAndTheWizardMovesOnByItself)
{
    setenv("KQ4_SIM_FIXTURE", "wizard", 1);
    Start();
    unsetenv("KQ4_SIM_FIXTURE");
    EXPECT_TRUE(m_pRx->IsVNConfigWizardEnabled());
    tqMixerNS::ZSMixerCommandReconfigure request(tqMixerNS::ZSMixerCommandReconfigure::eModeReconfigureAll);
    ASSERT_EQ(m_pRx->SendMixerCommand(&request), 0);
    ASSERT_TRUE(m_Setup.WaitFor([this] { return m_Setup.m_WizardKinds.size() == 1; }));
    ZSWizardAnswer next(6, 0, 1);
    ASSERT_EQ(m_pRx->SendMixerCommand(&next), 0);
    // Choice, assignment with its Cancel enabled, then the console's own move on to the question.
    ASSERT_TRUE(m_Setup.WaitFor([this] { return m_Setup.m_WizardKinds.size() == 4; }))
        << "the wizard still sits on the assignment";
    EXPECT_EQ(m_Setup.m_WizardKinds, (std::vector<int>{10, 10, 12, 10}));
    EXPECT_EQ(m_pSetup->WizardStep(), 2);
    EXPECT_EQ(m_pSetup->WizardAnswers().size(), 1u);  // nothing answered for the program
    // The question and the end go on as the user answers.
    ZSWizardAnswer no(3, 0xFFFFFFFF, 3);
    ASSERT_EQ(m_pRx->SendMixerCommand(&no), 0);
    ZSWizardAnswer done(7, 0xFFFFFFFF, 4);
    ASSERT_EQ(m_pRx->SendMixerCommand(&done), 0);
    ASSERT_TRUE(m_Setup.WaitFor([this] { return m_Setup.m_WizardKinds.size() == 6; }));
    EXPECT_EQ(m_Setup.m_WizardKinds.back(), 11);
    EXPECT_EQ(m_pSetup->WizardStep(), -1);
}

// Yes to AutoPatch patches the device's inputs onto the input channels of the same number, leaving
// a channel the user had patched as it was; No patches nothing, and so does Yes while the console
// is locked with its routing option: the end page then says the inputs are left to patch.
TEST_F(SimSetupRoad, YesToAutoPatchPatchesTheDeviceAndNoLeavesTheRoutingAsItWas)
{
    const std::string fixture =
        "fixture: 1\n"
        "network:\n"
        "  interfaces: [\"eth0 - NIC\", \"None\"]\n"
        "  banks: [16, 16]\n"
        "  devices:\n"
        "    - {kind: io, mac: \"00:1d:c1:0a:ff:03\", name: \"Stage B\", model: IO-16, bank: 0, slot: 1,\n"
        "       inputs: 16, outputs: 16}\n"
        "wizard: {assign_ms: 10}\n";
    const struct
    {
        const char* label;
        uint32_t button;
        bool routingLocked;
        std::size_t routed;  // assignments after the answer
        int endStep;         // 3 says the inputs were patched, 4 that they were not
    } answers[] = {{"Yes", 2, false, 16, 3}, {"No", 3, false, 1, 4}, {"Yes, routing locked", 2, true, 1, 4}};
    for (const auto& answer : answers)
    {
        SCOPED_TRACE(answer.label);
        m_pApi->UseFixtureText(fixture);
        m_Setup.m_WizardKinds.clear();
        Start();
        // The user patched the fourth input from another device's first input before.
        ZSDeviceChannelAssignmentPair own;
        own.source.track = tqMixerNS::ZSTrackID(10, 5);
        own.source.channel = 0;
        own.destination.track = tqMixerNS::ZSTrackID(0, 3);
        own.destination.bank = 0;
        own.destination.channel = 0;
        own.state = 1;
        ASSERT_EQ(WriteRouting({own}), 0);

        tqMixerNS::ZSMixerCommandReconfigure request(tqMixerNS::ZSMixerCommandReconfigure::eModeReconfigureAll);
        ASSERT_EQ(m_pRx->SendMixerCommand(&request), 0);
        ASSERT_TRUE(m_Setup.WaitFor([this] { return m_Setup.m_WizardKinds.size() == 1; }));
        ZSWizardAnswer next(6, 0, 1);
        ASSERT_EQ(m_pRx->SendMixerCommand(&next), 0);
        ASSERT_TRUE(m_Setup.WaitFor([this] { return m_Setup.m_WizardKinds.size() == 4; }));
        ASSERT_EQ(m_pSetup->WizardStep(), 2);
        if (answer.routingLocked)
        {
            tqMixerNS::ZSMixerParamLockOptions options;
            options.m_LockRouting = 1;
            ASSERT_EQ(LockConsole(options), 0);
        }
        ZSWizardAnswer patch(answer.button, 0xFFFFFFFF, 3);
        ASSERT_EQ(m_pRx->SendMixerCommand(&patch), 0);

        const std::vector<ZSDeviceChannelAssignmentPair> routing = ReadRouting();
        EXPECT_EQ(routing.size(), answer.routed);
        for (const ZSDeviceChannelAssignmentPair& a : routing)
        {
            const int strip = a.destination.track.m_Index;
            SCOPED_TRACE(strip);
            EXPECT_EQ(a.destination.track.m_TrackType, 0);
            if (strip == 3)
            {
                EXPECT_EQ(a.source.track, own.source.track) << "what the user patched stays";
                continue;
            }
            // Stage B sits in the first bank's second slot: the I/O inputs track 1.
            EXPECT_EQ(a.source.track, tqMixerNS::ZSTrackID(10, 1));
            EXPECT_EQ(a.source.channel, strip);
        }
        // The end page that follows says whether the inputs were patched.
        EXPECT_EQ(m_pSetup->WizardStep(), answer.endStep);
        StopEngine();
    }
}

// The inventory page's settings button asks for a device's control panel: the console shows it
// to the user as a notice of its own, named after the device; a device the network does not hold
// shows none.
TEST_F(SimSetupRoad, ADevicesControlPanelIsShownAndADeviceTheNetworkLacksHasNone)
{
    Start();
    tqMixerNS::ZSMixerCommand show(tqMixerNS::eMixerCommandType_ShowIODeviceSettings);
    show.SetText("00:1D:C1:0A:FF:02");  // Stage A, as a tile may spell it
    ASSERT_EQ(m_pRx->SendMixerCommand(&show), 0);
    ASSERT_TRUE(m_Setup.WaitFor([this] { return m_Setup.m_Toasts.size() == 1; }));
    EXPECT_EQ(m_Setup.m_Toasts[0].first, "Stage A: bank A, slot 1");
    EXPECT_EQ(m_Setup.m_Toasts[0].second, "IO-32, 32 in, 16 out, firmware 1.2.0");

    // A device the network does not hold has no panel: the request is taken, nothing is shown.
    tqMixerNS::ZSMixerCommand unknown(tqMixerNS::eMixerCommandType_ShowIODeviceSettings);
    unknown.SetText("00:1d:c1:0a:ff:99");
    EXPECT_EQ(m_pRx->SendMixerCommand(&unknown), 0);
    ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10)));
    std::lock_guard<std::mutex> lock(m_Setup.m_Mutex);
    EXPECT_EQ(m_Setup.m_Toasts.size(), 1u);
}

TEST_F(SimSetupRoad, TheWizardStartsWhenTheProgramIsReadyOnlyWhenTheFixtureAndTheAutoWizardSettingAskForIt)
{
    // The program's mixer-ready answer: the same command type as the reconfigure request, with
    // no reconfigure mode.
#pragma pack(push, 1)
    struct ZSReady : tqMixerNS::ZSMixerCommand
    {
        int32_t m_First = 9, m_Second = 5;
        uint8_t m_Zero[8] = {};
        int16_t m_ZeroWord = 0;
        int32_t m_MinusOne[3] = {-1, -1, -1};
        ZSReady() : ZSMixerCommand(4038, 1115) { m_Arg1Tag = 0; }
    };
#pragma pack(pop)
    static_assert(sizeof(ZSReady) == 1115, "the mixer-ready answer is 1,115 bytes");
    const struct
    {
        const char* what;
        const char* fixture;
        std::size_t messages;
    } cases[] = {
        {"asked for, setting on", "fixture: 1\nsettings: {4025: 1}\nwizard: {autostart: true}\n", 1},
        {"asked for, setting off", "fixture: 1\nsettings: {4025: 0}\nwizard: {autostart: true}\n", 0},
        {"not asked for", "fixture: 1\nsettings: {4025: 1}\n", 0},
    };
    for (const auto& c : cases)
    {
        m_pApi->UseFixtureText(c.fixture);
        Start();
        m_Setup.m_WizardKinds.clear();
        ZSReady ready;
        m_pRx->SendMixerCommand(&ready);
        ASSERT_TRUE(m_pApi->Flush(std::chrono::seconds(10))) << c.what;
        {
            std::lock_guard<std::mutex> lock(m_Setup.m_Mutex);
            EXPECT_EQ(m_Setup.m_WizardKinds.size(), c.messages) << c.what;
        }
        EXPECT_EQ(m_pSetup->WizardStep(), c.messages == 1 ? 0 : -1) << c.what;
        StopEngine();
    }
}
