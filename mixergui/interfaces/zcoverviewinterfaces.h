// The two interfaces between the overview tab and the separately loaded overview module: the
// module implements the controller and the tab drives it; the tab implements the listener and the
// module calls it back. A module built against this header shares its virtual-table order, so
// operations are never reordered, inserted or removed; the static_asserts below hold the order.
#pragma once

#include "zcslotorder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ZSSurfaceControlInfo;
class ZSSurfaceEvent;
namespace tqMixerNS {
struct ZSMixerParam;
}
namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {
struct ZSMenu;
class ZCMenuCreationOptions;
}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112

// What the module's routing menu answers, returned by value.
struct ZSOverviewMenuResult
{
    uint64_t m_Reserved = 0;
    int32_t m_ActionId = -1;  // the chosen item's user data; -1 when nothing was chosen
    int32_t m_Reserved2 = 0;
};
static_assert(sizeof(ZSOverviewMenuResult) == 16, "the module returns 16 bytes");
static_assert(offsetof(ZSOverviewMenuResult, m_ActionId) == 8, "the action id sits at byte 8");

// Implemented by the overview tab, called by the module; each operation goes on to the main window.
class ZCOverviewListenerInterface
{
public:
    ZCOverviewListenerInterface();
    ZCOverviewListenerInterface(const ZCOverviewListenerInterface& other);
    ZCOverviewListenerInterface& operator=(const ZCOverviewListenerInterface& other);

    virtual ~ZCOverviewListenerInterface();
    ZC_SLOT(Destructor);
    // Towards the surface drivers; the engine link's result.
    virtual int SendSurfaceEvent(const ZSSurfaceEvent* event) = 0;
    ZC_SLOT(SendSurfaceEvent);
    virtual int GetMixerParam(tqMixerNS::ZSMixerParam* param) = 0;
    ZC_SLOT(GetMixerParam);
    virtual int SetMixerParam(tqMixerNS::ZSMixerParam* param) = 0;
    ZC_SLOT(SetMixerParam);
    // Asks the user, modally, to let the listed racks' outputs be reassigned; true when accepted.
    virtual bool ConfirmOutputsTakeover(const std::vector<std::string>& racks) = 0;
    ZC_SLOT(ConfirmOutputsTakeover);
};

using ZTOverviewListener = ZCOverviewListenerInterface;
static_assert(ZCSlotOrder::InOrder(ZTOverviewListener::kSlot_Destructor, ZTOverviewListener::kSlot_SendSurfaceEvent,
                                   ZTOverviewListener::kSlot_GetMixerParam, ZTOverviewListener::kSlot_SetMixerParam,
                                   ZTOverviewListener::kSlot_ConfirmOutputsTakeover),
              "the overview module calls the listener's operations by their place");

// Implemented by the module (which owns it), driven by the tab. Control informations are handed
// over by kind; kinds without an operation of their own go to HandleControlInfo.
class ZCOverviewControllerInterface
{
public:
    ZCOverviewControllerInterface();
    ZCOverviewControllerInterface(const ZCOverviewControllerInterface& other);
    ZCOverviewControllerInterface& operator=(const ZCOverviewControllerInterface& other);

    virtual ~ZCOverviewControllerInterface();
    ZC_SLOT(Destructor);
    virtual void SetValue(int value) = 0;
    ZC_SLOT(SetValue);
    virtual void HandleControlInfo(const ZSSurfaceControlInfo* info, bool otherKind) = 0;
    ZC_SLOT(HandleControlInfo);
    virtual void HandleControlInfoKind2(const ZSSurfaceControlInfo* info) = 0;
    ZC_SLOT(HandleControlInfoKind2);
    virtual void HandleControlInfoKind3(const ZSSurfaceControlInfo* info) = 0;
    ZC_SLOT(HandleControlInfoKind3);
    virtual void HandleControlInfoKind4(const ZSSurfaceControlInfo* info) = 0;
    ZC_SLOT(HandleControlInfoKind4);
    virtual void HandleControlInfoKind8(const ZSSurfaceControlInfo* info) = 0;
    ZC_SLOT(HandleControlInfoKind8);
    virtual void OpenPlugMenu() = 0;
    ZC_SLOT(OpenPlugMenu);
    virtual void OnPluginHidden() = 0;
    ZC_SLOT(OnPluginHidden);
    virtual void HandleControlInfoKind6(const ZSSurfaceControlInfo* info) = 0;
    ZC_SLOT(HandleControlInfoKind6);
    virtual void HandleControlInfoKind5(const ZSSurfaceControlInfo* info) = 0;
    ZC_SLOT(HandleControlInfoKind5);
    virtual void HandleControlInfoKind9(const ZSSurfaceControlInfo* info) = 0;
    ZC_SLOT(HandleControlInfoKind9);
    virtual void SetConsoleLocked(bool locked) = 0;
    ZC_SLOT(SetConsoleLocked);
    virtual ZSOverviewMenuResult ShowPopupMenu(tqTarnoV12_3_0_112::PluginViewManager::ZSMenu* menu) = 0;
    ZC_SLOT(ShowPopupMenu);
    // Draw now, not at the next scheduled paint.
    virtual void Redraw() = 0;
    ZC_SLOT(Redraw);
    // Once, after the module was set up: how the program creates its popup menus.
    virtual void
    SetMenuCreationOptions(const tqTarnoV12_3_0_112::PluginViewManager::ZCMenuCreationOptions* options) = 0;
    ZC_SLOT(SetMenuCreationOptions);
};

using ZTOverviewController = ZCOverviewControllerInterface;
static_assert(ZCSlotOrder::InOrder(
                  ZTOverviewController::kSlot_Destructor, ZTOverviewController::kSlot_SetValue,
                  ZTOverviewController::kSlot_HandleControlInfo, ZTOverviewController::kSlot_HandleControlInfoKind2,
                  ZTOverviewController::kSlot_HandleControlInfoKind3,
                  ZTOverviewController::kSlot_HandleControlInfoKind4,
                  ZTOverviewController::kSlot_HandleControlInfoKind8, ZTOverviewController::kSlot_OpenPlugMenu,
                  ZTOverviewController::kSlot_OnPluginHidden, ZTOverviewController::kSlot_HandleControlInfoKind6,
                  ZTOverviewController::kSlot_HandleControlInfoKind5,
                  ZTOverviewController::kSlot_HandleControlInfoKind9, ZTOverviewController::kSlot_SetConsoleLocked,
                  ZTOverviewController::kSlot_ShowPopupMenu, ZTOverviewController::kSlot_Redraw,
                  ZTOverviewController::kSlot_SetMenuCreationOptions),
              "the tab calls the overview module's operations by their place");
