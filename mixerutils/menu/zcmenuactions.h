// What choosing an item of a routing menu sends to the engine, prepared while the menu is built
// and kept aside by the item's action id. The store owns every mixer struct in it and frees each
// the way its kind was allocated.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tqMixerNS {
struct ZSMixerBasicStruct;
}

namespace tqMenuUtilsNS {

class ZCMenuActionsMaps
{
public:
    using ZTActionVec = std::vector<tqMixerNS::ZSMixerBasicStruct*>;
    // Key: the item's action id, sign-extended.
    using ZTActionsMap = std::unordered_map<int64_t, ZTActionVec>;

    static constexpr std::size_t kEmptyBuckets = 8;

    ZCMenuActionsMaps();
    ~ZCMenuActionsMaps();
    // The store owns its structs: a copy would free them twice.
    ZCMenuActionsMaps(const ZCMenuActionsMaps&) = delete;
    ZCMenuActionsMaps& operator=(const ZCMenuActionsMaps&) = delete;

    // Structs kinds and how each must be allocated for the store to free it:
    //   0 control: malloc;  1 assignments batch: new (array new[]);  2 parameter: new;  3 command: malloc.
    ZTActionsMap m_Actions0;  // not filled in this program
    ZTActionsMap m_Actions1;  // not filled in this program
    ZTActionsMap m_InputsActions;
    ZTActionsMap m_OutputsActions;
};

}  // namespace tqMenuUtilsNS
