// Disposal of the actions maps' mixer structs by kind.
#include "zcmenuactions.h"

#include <cstdlib>
#include <utility>

#include "utils/zlog.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixerparam.h"

namespace tqMenuUtilsNS {

namespace {

void ResetMap(ZCMenuActionsMaps::ZTActionsMap& map)
{
    map.max_load_factor(1.0f);
    map.rehash(ZCMenuActionsMaps::kEmptyBuckets);
}

// Frees every struct as its kind was allocated; a struct of an unknown kind is logged and left
// alone. 0, or -1 when an unknown kind was met.
int Dispose_ActionVec(ZCMenuActionsMaps::ZTActionVec&& actions)
{
    int result = 0;
    for (tqMixerNS::ZSMixerBasicStruct*& action : actions)
    {
        if (action == nullptr)
            continue;
        switch (action->m_Kind)
        {
        case tqMixerNS::eMixerStructKind_Control:
        case tqMixerNS::eMixerStructKind_Command:
            std::free(action);
            action = nullptr;
            break;
        case tqMixerNS::eMixerStructKind_AssignmentsBatch:
            delete static_cast<tqMixerNS::ZSMixerAssignmentsBatch*>(action);  // frees its records too
            break;
        case tqMixerNS::eMixerStructKind_Param:
            tqMixerNS::DeleteMixerParam(static_cast<tqMixerNS::ZSMixerParam*>(action));
            break;
        default:
            ZLOG(6, "Illegal ZSMixerBasicStruct type in ZZActions");
            result = -1;
            break;
        }
    }
    ZCMenuActionsMaps::ZTActionVec().swap(actions);
    return result;
}

}  // namespace

ZCMenuActionsMaps::ZCMenuActionsMaps()
{
    ResetMap(m_Actions0);
    ResetMap(m_Actions1);
    ResetMap(m_InputsActions);
    ResetMap(m_OutputsActions);
}

ZCMenuActionsMaps::~ZCMenuActionsMaps()
{
    for (ZTActionsMap* map : {&m_Actions0, &m_Actions1, &m_InputsActions, &m_OutputsActions})
    {
        for (auto& entry : *map)
            Dispose_ActionVec(std::move(entry.second));
        map->clear();
        ResetMap(*map);
    }
}

}  // namespace tqMenuUtilsNS
