// The two interfaces between a host and a hot-plug-ins module of the overview family: the module
// implements the controller, the host the listener. Nothing in this program hosts such a module or
// calls these operations; the shapes are kept so that a module built against them links. The
// operations have no names of their own: each holds its place in the virtual table.
#pragma once

#include "zcslotorder.h"

class ZCHotPluginsControllerInterface
{
public:
    ZCHotPluginsControllerInterface();
    ZCHotPluginsControllerInterface(const ZCHotPluginsControllerInterface& other);
    ZCHotPluginsControllerInterface& operator=(const ZCHotPluginsControllerInterface& other);

    virtual ~ZCHotPluginsControllerInterface();
    ZC_SLOT(Destructor);
    virtual void Reserved1() = 0;
    ZC_SLOT(Reserved1);
    virtual void Reserved2() = 0;
    ZC_SLOT(Reserved2);
    virtual void Reserved3() = 0;
    ZC_SLOT(Reserved3);
    virtual void Reserved4() = 0;
    ZC_SLOT(Reserved4);
    virtual void Reserved5() = 0;
    ZC_SLOT(Reserved5);
};

using ZTHotPluginsController = ZCHotPluginsControllerInterface;
static_assert(ZCSlotOrder::InOrder(ZTHotPluginsController::kSlot_Destructor, ZTHotPluginsController::kSlot_Reserved1,
                                   ZTHotPluginsController::kSlot_Reserved2, ZTHotPluginsController::kSlot_Reserved3,
                                   ZTHotPluginsController::kSlot_Reserved4, ZTHotPluginsController::kSlot_Reserved5),
              "a hot-plug-ins module is reached by the operations' places");

class ZCHotPluginsListnerInterface
{
public:
    ZCHotPluginsListnerInterface();
    ZCHotPluginsListnerInterface(const ZCHotPluginsListnerInterface& other);
    ZCHotPluginsListnerInterface& operator=(const ZCHotPluginsListnerInterface& other);

    virtual ~ZCHotPluginsListnerInterface();
    ZC_SLOT(Destructor);
    virtual void Reserved1() = 0;
    ZC_SLOT(Reserved1);
};

static_assert(ZCSlotOrder::InOrder(ZCHotPluginsListnerInterface::kSlot_Destructor,
                                   ZCHotPluginsListnerInterface::kSlot_Reserved1),
              "the listener's one operation follows its destructor");
