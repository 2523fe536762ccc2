// The console's output takeover in the running program: its own main road builds the window against
// the simulated console, and a driver that starts with the application acts as the user with real
// pointer clicks on a virtual X display. The console routes Ch 2 to a free output of Stage A, then
// wants that output for Ch 1: the reassignment dialog names Ch 2; Cancel leaves the console's
// routing alone, OK on the second question moves the output to Ch 1.
// It needs an X display: xvfb-run -a -s "-screen 0 1280x800x24" reassignment_e2e <folder>
#include "simenginemodule.h"
#include "simmessagestestsupport.h"
#include "zce2edriver.h"
#include "zce2emain.h"
#include "zcmixerappmainwnd.h"
#include "zcoutputreassignmentdialog.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

using e2e::MixerMainWindow;

QString g_Folder;
int64_t g_Question = 0;
// The output both strips want: channel 3 of Stage A (bank 0, slot 0).
constexpr int32_t kDevice = 0;
constexpr int32_t kChannel = 2;

ZCSimMessagesTestApi* Console()
{
    return SimMessagesApi(ZCSimEngineModule::Get().Api());
}

ZCOutputReassignmentDialog* Dialog()
{
    auto* dialog = qobject_cast<ZCOutputReassignmentDialog*>(QApplication::activeModalWidget());
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

bool Lists(const QString& rack)
{
    ZCOutputReassignmentDialog* dialog = Dialog();
    return dialog && dialog->Form().m_assgnList->count() == 1 && dialog->Form().m_assgnList->item(0)->text() == rack;
}

std::vector<std::string> Feeders()
{
    return MixerMainWindow() ? SimOutputFeeders(MixerMainWindow()->Services(), kDevice, kChannel)
                             : std::vector<std::string>();
}

// The answer the console read from its question, or -1 before it has one.
int Answer(int64_t question)
{
    for (const ZSSimAnswer& a : Console()->Answers())
        if (a.m_Road == ZSSimAnswer::eOutputReassignment && a.m_Id == question)
            return a.m_Value;
    return -1;
}

bool TakeForCh1()
{
    ZSSimOutputRoute route;
    route.m_StripIndex = 0;
    route.m_Device = kDevice;
    route.m_DeviceChannel = kChannel;
    g_Question = Console()->TakeOutput(route);
    return g_Question > 0;
}

e2e::Step Step(const char* what, std::function<bool()> until, std::function<bool()> then, const char* shot = "")
{
    return {QString::fromUtf8(what), std::move(until), QString::fromLatin1(shot), std::move(then), true};
}

void StartDriver()
{
    const QString held = QStringLiteral("Ch 2 : Stage A 3");
    std::vector<e2e::Step> steps = {
        Step(
            "the window is up against the console",
            [] { return MixerMainWindow() && MixerMainWindow()->IsEngineReady(); },
            [] {
                ZSSimOutputRoute route;
                route.m_StripIndex = 1;
                route.m_Device = kDevice;
                route.m_DeviceChannel = kChannel;
                return Console() != nullptr && Console()->TakeOutput(route) == 0;
            }),
        Step(
            "the free output went to Ch 2 without a question",
            [] { return !Dialog() && Feeders() == std::vector<std::string>{"0/1"}; }, &TakeForCh1),
        Step(
            "the console asks to take Ch 2's output", [held] { return Lists(held); },
            [] { return e2e::Click(Dialog()->Form().m_pCancelBtn); }, "reassign_question.png"),
        Step(
            "cancelled: the console read no and Ch 2 keeps the output",
            [] { return !Dialog() && Answer(g_Question) == 0 && Feeders() == std::vector<std::string>{"0/1"}; },
            &TakeForCh1),
        Step(
            "asked again", [held] { return Lists(held); }, [] { return e2e::Click(Dialog()->Form().m_pOkBtn); }),
        Step(
            "accepted: the console moved the output to Ch 1",
            [] { return !Dialog() && Answer(g_Question) == 1 && Feeders() == std::vector<std::string>{"0/0"}; },
            [] { return true; }, "reassign_done.png"),
    };
    new e2e::Driver(g_Folder, QStringLiteral("reassign"), std::move(steps));
}

}  // namespace

KQ4_E2E_PROGRAM(StartDriver, g_Folder)
