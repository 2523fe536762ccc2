// The type-id table as data: every registered id with its names and attributes, in id order.
#include "zemixerparamtype.h"

#include "zemixerparamtype_p.h"

namespace tqMixerNS {

namespace {

// Every enumerator carries the id its row gives.
#define KQ4_CHECK(id, name, record, a1, a2, f0, f1, f2, f3, f4)                                                        \
    static_assert(eMixerParamType_##name == (id), "eMixerParamType_" #name " is " #id);
KQ4_MIXER_PARAM_TYPES(KQ4_CHECK)
#undef KQ4_CHECK

#define KQ4_ROW(id, name, record, a1, a2, f0, f1, f2, f3, f4)                                                          \
    {eMixerParamType_##name, "eMixerParamType_" #name, #record, a1, a2, {f0, f1, f2, f3, f4}},
const ZSMixerParamTypeRow kRows[] = {KQ4_MIXER_PARAM_TYPES(KQ4_ROW)};
#undef KQ4_ROW

static_assert(sizeof(kRows) / sizeof(kRows[0]) == 185, "185 registered parameter types");

}  // namespace

const ZSMixerParamTypeRow* GetMixerParamTypeRows(std::size_t& count)
{
    count = sizeof(kRows) / sizeof(kRows[0]);
    return kRows;
}

}  // namespace tqMixerNS
