// An overview module for the interface tests, built separately against the interface header like a
// real one: its controller's constructor and destructor and the interfaces' virtual tables come
// from the program that loads it (it fails to load when the program does not export them). The
// controller records what the program asks of it and, on Redraw, calls every listener operation
// once, in slot order.
#include "zcoverviewinterfaces.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

class TestController final : public ZCOverviewControllerInterface
{
public:
    explicit TestController(ZCOverviewListenerInterface* listener) : m_pListener(listener) {}

    void SetValue(int value) override { Note("SetValue " + std::to_string(value)); }
    void HandleControlInfo(const ZSSurfaceControlInfo*, bool otherKind) override
    {
        Note(otherKind ? "HandleControlInfo other" : "HandleControlInfo");
    }
    void HandleControlInfoKind2(const ZSSurfaceControlInfo*) override { Note("Kind2"); }
    void HandleControlInfoKind3(const ZSSurfaceControlInfo*) override { Note("Kind3"); }
    void HandleControlInfoKind4(const ZSSurfaceControlInfo*) override { Note("Kind4"); }
    void HandleControlInfoKind8(const ZSSurfaceControlInfo*) override { Note("Kind8"); }
    void OpenPlugMenu() override { Note("OpenPlugMenu"); }
    void OnPluginHidden() override { Note("OnPluginHidden"); }
    void HandleControlInfoKind6(const ZSSurfaceControlInfo*) override { Note("Kind6"); }
    void HandleControlInfoKind5(const ZSSurfaceControlInfo*) override { Note("Kind5"); }
    void HandleControlInfoKind9(const ZSSurfaceControlInfo*) override { Note("Kind9"); }
    void SetConsoleLocked(bool locked) override { Note(locked ? "SetConsoleLocked 1" : "SetConsoleLocked 0"); }
    ZSOverviewMenuResult ShowPopupMenu(tqTarnoV12_3_0_112::PluginViewManager::ZSMenu*) override
    {
        Note("ShowPopupMenu");
        ZSOverviewMenuResult result;
        result.m_ActionId = 42;
        return result;
    }
    void Redraw() override
    {
        Note("Redraw");
        Note("listener " + std::to_string(m_pListener->SendSurfaceEvent(nullptr)));
        Note("listener " + std::to_string(m_pListener->GetMixerParam(nullptr)));
        Note("listener " + std::to_string(m_pListener->SetMixerParam(nullptr)));
        Note(std::string("listener ") + (m_pListener->ConfirmOutputsTakeover({"Rack 1", "Rack 2"}) ? "yes" : "no"));
    }
    void SetMenuCreationOptions(const tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions*) override
    {
        Note("SetMenuCreationOptions");
    }

    std::vector<std::string> m_Calls;

private:
    void Note(const std::string& call) { m_Calls.push_back(call); }

    ZCOverviewListenerInterface* m_pListener;
};

// Freed when the module is unloaded, as a real module frees what it owns.
std::unique_ptr<TestController> g_pController;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int OverviewSetupInterfaces(void* instance,
                                                                   ZCOverviewListenerInterface* listener,
                                                                   ZCOverviewControllerInterface** controller,
                                                                   uint16_t view)
{
    (void)instance;
    (void)view;
    g_pController = std::make_unique<TestController>(listener);
    *controller = g_pController.get();
    return 0;
}

// What the controller was asked, one call a line.
__attribute__((visibility("default"))) void OverviewTestCalls(std::vector<std::string>* out)
{
    *out = g_pController ? g_pController->m_Calls : std::vector<std::string>();
}

}  // extern "C"
