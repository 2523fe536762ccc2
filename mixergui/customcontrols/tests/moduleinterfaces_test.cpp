// The overview interfaces across a module boundary: a module built separately against the header
// loads only because the program exports the interfaces' special members and tables, and each
// operation it calls, or is called with, arrives at the operation of the same name.
#include "zcoverviewinterfaces.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace {

using SetupEntry = int (*)(void*, ZCOverviewListenerInterface*, ZCOverviewControllerInterface**, uint16_t);
using CallsEntry = void (*)(std::vector<std::string>*);

// Stands in for the program's side of the boundary. Each override notes its own name and returns a
// fixed answer, so a call from the module that lands on the wrong operation shows up both in
// m_Calls and in the answer the module gets back.
class RecordingListener : public ZCOverviewListenerInterface
{
public:
    int SendSurfaceEvent(const ZSSurfaceEvent*) override { return Note("SendSurfaceEvent", 1); }
    int GetMixerParam(tqMixerNS::ZSMixerParam*) override { return Note("GetMixerParam", 2); }
    int SetMixerParam(tqMixerNS::ZSMixerParam*) override { return Note("SetMixerParam", 3); }
    bool ConfirmOutputsTakeover(const std::vector<std::string>& racks) override
    {
        // Copied, so the names can still be compared once the call has returned.
        m_Racks = racks;
        return Note("ConfirmOutputsTakeover", 1) != 0;
    }

    std::vector<std::string> m_Calls;
    std::vector<std::string> m_Racks;

private:
    // The three int operations answer 1, 2 and 3, which come back in the module's list as
    // "listener 1" to "listener 3"; ConfirmOutputsTakeover turns its 1 into true, seen there as
    // "listener yes".
    int Note(const char* call, int answer)
    {
        m_Calls.emplace_back(call);
        return answer;
    }
};

}  // namespace

TEST(ModuleInterfaces, AModuleBuiltAgainstTheHeaderMeetsTheProgramOperationByOperation)
{
    // RTLD_NOW: every symbol the module takes from the program must be there at once.
    void* module = dlopen(KQ4_OVERVIEW_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    // dlsym finds the entries by plain name and knows nothing of their types, so SetupEntry and
    // CallsEntry must match the module's own signatures.
    auto setup = reinterpret_cast<SetupEntry>(dlsym(module, "OverviewSetupInterfaces"));
    auto calls = reinterpret_cast<CallsEntry>(dlsym(module, "OverviewTestCalls"));
    ASSERT_NE(setup, nullptr);
    ASSERT_NE(calls, nullptr);

    // Lives until the test's end, so it outlasts both the controller's calls and the dlclose.
    RecordingListener listener;
    ZCOverviewControllerInterface* controller = nullptr;
    ASSERT_EQ(setup(nullptr, &listener, &controller, 1), 0);
    // Fatal, as every step below calls through this pointer.
    ASSERT_NE(controller, nullptr);

    // The order of these calls is part of the check: expected lists them in the same order, so a
    // call added or moved here needs its entry moved there too.
    controller->SetValue(7);
    controller->HandleControlInfo(nullptr, true);
    controller->HandleControlInfoKind2(nullptr);
    controller->HandleControlInfoKind3(nullptr);
    controller->HandleControlInfoKind4(nullptr);
    controller->HandleControlInfoKind8(nullptr);
    controller->OpenPlugMenu();
    controller->OnPluginHidden();
    controller->HandleControlInfoKind6(nullptr);
    controller->HandleControlInfoKind5(nullptr);
    controller->HandleControlInfoKind9(nullptr);
    controller->SetConsoleLocked(true);
    // The result is a class object, so this also checks that a returned object crosses the
    // boundary with its m_ActionId intact.
    EXPECT_EQ(controller->ShowPopupMenu(nullptr).m_ActionId, 42);
    controller->Redraw();
    controller->SetMenuCreationOptions(nullptr);

    std::vector<std::string> seen;
    // Asked for after the last controller call, because expected ends with SetMenuCreationOptions.
    calls(&seen);
    const std::vector<std::string> expected = {"SetValue 7",
                                               "HandleControlInfo other",
                                               "Kind2",
                                               "Kind3",
                                               "Kind4",
                                               "Kind8",
                                               "OpenPlugMenu",
                                               "OnPluginHidden",
                                               "Kind6",
                                               "Kind5",
                                               "Kind9",
                                               "SetConsoleLocked 1",
                                               "ShowPopupMenu",
                                               "Redraw",
                                               "listener 1",
                                               "listener 2",
                                               "listener 3",
                                               "listener yes",
                                               "SetMenuCreationOptions"};
    // The listener entries must stand between Redraw and SetMenuCreationOptions, which fixes when
    // the module calls back as well as what it receives.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(listener.m_Calls, (std::vector<std::string>{"SendSurfaceEvent", "GetMixerParam", "SetMixerParam",
                                                          "ConfirmOutputsTakeover"}));
    EXPECT_EQ(listener.m_Racks, (std::vector<std::string>{"Rack 1", "Rack 2"}));

    // The module owns its controller; the program only forgets it.
    dlclose(module);
}
