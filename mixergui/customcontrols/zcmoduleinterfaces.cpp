// The program's side of the overview and hot-plug-ins module interfaces: their constructors,
// assignments and destructors, defined here once so that the virtual tables live in the program,
// which exports them to the modules it loads. Also the compile-time check that each interface
// has exactly the operations its modules expect: a probe that overrides the known ones must be
// complete, so an operation added to an interface fails the build.
#include "zchotpluginsinterfaces.h"
#include "zcoverviewinterfaces.h"

ZCOverviewListenerInterface::ZCOverviewListenerInterface() = default;
ZCOverviewListenerInterface::ZCOverviewListenerInterface(const ZCOverviewListenerInterface&) = default;
ZCOverviewListenerInterface& ZCOverviewListenerInterface::operator=(const ZCOverviewListenerInterface&) = default;
ZCOverviewListenerInterface::~ZCOverviewListenerInterface() = default;

ZCOverviewControllerInterface::ZCOverviewControllerInterface() = default;
ZCOverviewControllerInterface::ZCOverviewControllerInterface(const ZCOverviewControllerInterface&) = default;
ZCOverviewControllerInterface& ZCOverviewControllerInterface::operator=(const ZCOverviewControllerInterface&) = default;
ZCOverviewControllerInterface::~ZCOverviewControllerInterface() = default;

ZCHotPluginsControllerInterface::ZCHotPluginsControllerInterface() = default;
ZCHotPluginsControllerInterface::ZCHotPluginsControllerInterface(const ZCHotPluginsControllerInterface&) = default;
ZCHotPluginsControllerInterface&
ZCHotPluginsControllerInterface::operator=(const ZCHotPluginsControllerInterface&) = default;
ZCHotPluginsControllerInterface::~ZCHotPluginsControllerInterface() = default;

ZCHotPluginsListnerInterface::ZCHotPluginsListnerInterface() = default;
ZCHotPluginsListnerInterface::ZCHotPluginsListnerInterface(const ZCHotPluginsListnerInterface&) = default;
ZCHotPluginsListnerInterface& ZCHotPluginsListnerInterface::operator=(const ZCHotPluginsListnerInterface&) = default;
ZCHotPluginsListnerInterface::~ZCHotPluginsListnerInterface() = default;

namespace {

// Each probe overrides the operations the interface's static_asserts list, and nothing else.
struct ListenerProbe final : ZCOverviewListenerInterface
{
    int SendSurfaceEvent(const ZSSurfaceEvent*) override { return 0; }
    int GetMixerParam(tqMixerNS::ZSMixerParam*) override { return 0; }
    int SetMixerParam(tqMixerNS::ZSMixerParam*) override { return 0; }
    bool ConfirmOutputsTakeover(const std::vector<std::string>&) override { return false; }
};

struct ControllerProbe final : ZCOverviewControllerInterface
{
    void SetValue(int) override {}
    void HandleControlInfo(const ZSSurfaceControlInfo*, bool) override {}
    void HandleControlInfoKind2(const ZSSurfaceControlInfo*) override {}
    void HandleControlInfoKind3(const ZSSurfaceControlInfo*) override {}
    void HandleControlInfoKind4(const ZSSurfaceControlInfo*) override {}
    void HandleControlInfoKind8(const ZSSurfaceControlInfo*) override {}
    void OpenPlugMenu() override {}
    void OnPluginHidden() override {}
    void HandleControlInfoKind6(const ZSSurfaceControlInfo*) override {}
    void HandleControlInfoKind5(const ZSSurfaceControlInfo*) override {}
    void HandleControlInfoKind9(const ZSSurfaceControlInfo*) override {}
    void SetConsoleLocked(bool) override {}
    ZSOverviewMenuResult ShowPopupMenu(tqTarnoV12_3_0_112::PluginViewManager::ZSMenu*) override { return {}; }
    void Redraw() override {}
    void SetMenuCreationOptions(const tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions*) override {}
};

struct HotPluginsControllerProbe final : ZCHotPluginsControllerInterface
{
    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}
    void Reserved4() override {}
    void Reserved5() override {}
};

struct HotPluginsListenerProbe final : ZCHotPluginsListnerInterface
{
    void Reserved1() override {}
};

static_assert(ZCSlotOrder::IsComplete<ListenerProbe>(), "the overview listener has four operations");
static_assert(ZCSlotOrder::IsComplete<ControllerProbe>(), "the overview controller has fifteen operations");
static_assert(ZCSlotOrder::IsComplete<HotPluginsControllerProbe>(), "the hot-plug-ins controller has five operations");
static_assert(ZCSlotOrder::IsComplete<HotPluginsListenerProbe>(), "the hot-plug-ins listener has one operation");
// Data-free: a module's object holds the table pointer and nothing of ours.
static_assert(sizeof(ZCOverviewListenerInterface) == sizeof(void*), "no data in the listener");
static_assert(sizeof(ZCOverviewControllerInterface) == sizeof(void*), "no data in the controller");
static_assert(sizeof(ZCHotPluginsControllerInterface) == sizeof(void*), "no data in the controller");
static_assert(sizeof(ZCHotPluginsListnerInterface) == sizeof(void*), "no data in the listener");

}  // namespace

// The order check itself: rising lines pass, a swap or a repeated line fails.
static_assert(ZCSlotOrder::InOrder(10, 11, 40), "rising lines are in order");
static_assert(!ZCSlotOrder::InOrder(10, 40, 11), "a swapped declaration is out of order");
static_assert(!ZCSlotOrder::InOrder(10, 10), "two operations cannot share a line");
