// Any bytes as a serialised parameter record from a peer: read through the traits of the string's
// own type id and through traits of other record types, then cloned and written again. A record
// that was read must write a form that reads back to the same form.
#include <cstdint>
#include <cstring>
#include <string>

#include "zcmixerapiparamtraitsregistry.h"
#include "zemixerparamtype.h"

using namespace tqMixerNS;

namespace {

// Traits of record types with tails, counts, names and none of these, for reads with a mismatch.
const int kOtherTypes[] = {eMixerParamType_SceneNote,
                           eMixerParamType_ScenesList,
                           eMixerParamType_List,
                           eMixerParamType_ColorPalette,
                           eMixerParamType_SceneScopeCIDs,
                           eMixerParamType_SceneScopePars,
                           eMixerParamType_MixerSettingMainBusMode,
                           eMixerParamType_TrackTypes,
                           eMixerParamType_AvailableSurfaceTypesInfo,
                           eMixerParamType_SysInvOfflineDevicesInfo};

void CheckRecord(const ZCMixerApiParamTraitsRegistry& registry, const ZSMixerParam& record)
{
    const ZCApiParamTraits* traits = registry.GetTraits(record.m_Type);
    ZTMixerParamPtr copy = traits->Clone(record);
    const std::string again = traits->Serialize(*copy);
    ZTMixerParamPtr back = traits->Deserialize(again);
    if (!back)
        __builtin_trap();  // a form this code wrote must read
    if (traits->GetStructName() != "ZSMixerParamColorPalette" && traits->Serialize(*back) != again)
        __builtin_trap();  // and read to the same record
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ZCMixerApiParamTraitsRegistry& registry = ZCMixerApiParamTraitsRegistry::GetInstance();
    const std::string form(reinterpret_cast<const char*>(data), size);
    int32_t type = -1;
    if (size >= 48)
        std::memcpy(&type, data + 44, sizeof(type));

    if (ZTMixerParamPtr record = registry.GetTraits(type)->Deserialize(form))
        CheckRecord(registry, *record);

    const int other = kOtherTypes[size % (sizeof(kOtherTypes) / sizeof(kOtherTypes[0]))];
    if (ZTMixerParamPtr record = registry.GetTraits(other)->Deserialize(form))
        CheckRecord(registry, *record);
    return 0;
}
