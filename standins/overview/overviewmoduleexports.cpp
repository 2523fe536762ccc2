// The overview module's exports: the setup entry the overview tab calls, the calls the
// surface-driver library's plug-in helpers make (zcsimpluginhost.h), and hooks for tests.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "overviewprotocol.h"
#include "zcoverviewcontroller.h"
#include "zcsurfacedriverlib.h"

#define OVERVIEW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// One per load: the controller comes with the tab's setup call.
struct ZSOverviewInstance
{
    ZCOverviewController* m_pController = nullptr;
};

ZSOverviewInstance* Instance(void* instance)
{
    return static_cast<ZSOverviewInstance*>(instance);
}
}  // namespace

OVERVIEW_EXPORT uint32_t PluginModule_FourCharCode()
{
    return OverviewProtocol::kFourCharCode;
}

OVERVIEW_EXPORT void* PluginModule_Create()
{
    return new ZSOverviewInstance;
}

OVERVIEW_EXPORT void PluginModule_Destroy(void* instance)
{
    if (ZSOverviewInstance* self = Instance(instance))
    {
        delete self->m_pController;
        delete self;
    }
}

OVERVIEW_EXPORT int PluginModule_Show(void* instance, uint64_t nativeWindowId)
{
    ZSOverviewInstance* self = Instance(instance);
    return self && self->m_pController ? self->m_pController->Show(nativeWindowId) : -1;
}

OVERVIEW_EXPORT int PluginModule_Hide(void* instance)
{
    ZSOverviewInstance* self = Instance(instance);
    return self && self->m_pController ? self->m_pController->Hide() : -1;
}

OVERVIEW_EXPORT int PluginModule_DrawNow(void* instance)
{
    ZSOverviewInstance* self = Instance(instance);
    return self && self->m_pController ? self->m_pController->DrawNow() : -1;
}

// The tab's setup call: makes the controller for this view and hands it over. A second call on
// the same instance keeps the first controller. Its type is the loader's setup entry exactly, as the
// tab calls it through that pointer type; the listener and controller cross it as the interfaces.
OVERVIEW_EXPORT int OverviewSetupInterfaces(void* instance, void* listener, void** controller, uint16_t viewNumber)
{
    static_assert(std::is_same<decltype(&OverviewSetupInterfaces), ZTTarnoPluginSetupEntry>::value,
                  "the setup call must have the loader's entry type");
    ZSOverviewInstance* self = Instance(instance);
    if (self == nullptr || controller == nullptr)
        return -1;
    if (self->m_pController == nullptr)
        self->m_pController = new ZCOverviewController(static_cast<ZCOverviewListenerInterface*>(listener), viewNumber);
    *controller = static_cast<ZCOverviewControllerInterface*>(self->m_pController);
    return 0;
}

// ---- test hooks ----

// Every call the controllers of this view number were made, as "Name@gui" or "Name@other".
OVERVIEW_EXPORT void OverviewModule_Calls(uint16_t viewNumber, std::vector<std::string>* out)
{
    if (out)
        *out = ZCOverviewController::CallsOfView(viewNumber);
}

OVERVIEW_EXPORT void OverviewModule_SetMenuChooser(const ZCOverviewController::ZTMenuChooser* chooser)
{
    ZCOverviewController::SetMenuChooser(chooser ? *chooser : ZCOverviewController::ZTMenuChooser());
}
