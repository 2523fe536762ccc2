// Copies of parameter records through the parameter-type registry.
#include "zcsimrecords.h"

#include <cstdlib>
#include <cstring>

#include "zcmixerapiparamtraitsregistry.h"
#include "zemixerparamtype.h"
#include "zsmixerparam.h"

namespace ZCSimRecords {

using tqMixerNS::ZCApiParamTraits;
using tqMixerNS::ZCMixerApiParamTraitsRegistry;
using tqMixerNS::ZSMixerParam;
using tqMixerNS::ZSMixerParamStr;

namespace {

// An id the registry does not know gets its default traits, so the callers here use the result
// without a null check.
const ZCApiParamTraits* Traits(int typeId)
{
    return ZCMixerApiParamTraitsRegistry::GetInstance().GetTraits(typeId);
}

// Releases a record the way DeleteMixerParam does; a poisoned header shows a receiver that kept it.
ZTRecord Own(tqMixerNS::ZTMixerParamPtr record, const bool* poison)
{
    // The flag is read once, when the record is wrapped: changing it later does not affect records
    // already handed out, and the pointer need not outlive this call.
    const bool overwrite = poison != nullptr && *poison;
    return ZTRecord(record.release(), [overwrite](ZSMixerParam* p) {
        // A shared pointer made from a null record still runs its deleter, so null has to be let
        // through here.
        if (p == nullptr)
            return;
        // The destructor runs before the overwrite, as it needs the fields intact, and the memory
        // is freed last. Only the header's bytes are overwritten, not the payload behind them.
        p->~ZSMixerParam();
        if (overwrite)
            std::memset(static_cast<void*>(p), 0xDD, sizeof(ZSMixerParam));
        std::free(p);
    });
}

}  // namespace

bool IsRegistered(int typeId)
{
    return Traits(typeId) != ZCMixerApiParamTraitsRegistry::GetInstance().GetDefaultTraits();
}

std::string StructName(int typeId)
{
    return Traits(typeId)->GetStructName();
}

bool IsTextRecord(int typeId)
{
    // The registration test comes first, so an unknown type is never a text record, whatever name
    // the default traits give.
    return IsRegistered(typeId) && StructName(typeId) == "ZSMixerParamStr";
}

ZESimKeyKind KeyKindOf(int typeId)
{
    switch (typeId)
    {
    case tqMixerNS::eMixerParamType_SceneName:
    case tqMixerNS::eMixerParamType_SceneNote:
    case tqMixerNS::eMixerParamType_SceneLockStatus:
    case tqMixerNS::eMixerParamType_SceneRID:
        return ZESimKeyKind::eValue;
    case tqMixerNS::eMixerParamType_SysInvIsVirtualIOBox:  // by MAC text
    case tqMixerNS::eMixerParamType_SysInvNewFirmwareVersion:
    case tqMixerNS::eMixerParamType_SysInvAssignToProxy:
    case tqMixerNS::eMixerParamType_DeviceChannelsInfo:
    case tqMixerNS::eMixerParamType_OwnershipInfo:
    case tqMixerNS::eMixerParamType_IOSharingInfo:
    case tqMixerNS::eMixerParamType_HBFriendlyName:
        return ZESimKeyKind::eText;
    default:
        return ZESimKeyKind::eNone;
    }
}

// A value-keyed record whose header value is 12 has the key "12". A device-keyed one is read past
// its header, so the reference must be to a whole record of its type, not a bare header.
std::string KeyOf(const ZSMixerParam& record)
{
    switch (KeyKindOf(record.m_Type))
    {
    case ZESimKeyKind::eValue:
        return std::to_string(record.m_Value);
    case ZESimKeyKind::eText:
    {
        // Every device-keyed record begins its payload with the device's text.
        const auto* text = reinterpret_cast<const ZCFixedStringBase*>(reinterpret_cast<const char*>(&record) + 41);
        return text->c_str();
    }
    case ZESimKeyKind::eNone:
        break;
    }
    return std::string();
}

ZTRecord Make(int typeId, const bool* poison)
{
    // Without this test an unknown id would be created through the default traits.
    if (!IsRegistered(typeId))
        return ZTRecord();
    tqMixerNS::ZTMixerParamPtr made = Traits(typeId)->Create();
    return made ? Own(std::move(made), poison) : ZTRecord();
}

ZTRecord Clone(const ZSMixerParam& record, const bool* poison)
{
    // Unlike Make, this does not test registration: a record of an unknown type is cloned through
    // the default traits.
    return Own(Traits(record.m_Type)->Clone(record), poison);
}

void Fill(ZSMixerParam& destination, const ZSMixerParam& stored)
{
    // The destination's type alone picks the copier and the stored type is not compared, so
    // callers must pass two records of the same type.
    Traits(destination.m_Type)->CopyInto(destination, stored);
}

std::string TextOf(const ZSMixerParam& record)
{
    return IsTextRecord(record.m_Type) ? static_cast<const ZSMixerParamStr&>(record).m_Str.c_str() : "";
}

void SetText(ZSMixerParam& record, const std::string& text)
{
    // Records of other types stay unchanged. The text is passed as a C string, so it ends at its
    // first zero byte.
    if (IsTextRecord(record.m_Type))
        static_cast<ZSMixerParamStr&>(record).m_Str = text.c_str();
}

}  // namespace ZCSimRecords
