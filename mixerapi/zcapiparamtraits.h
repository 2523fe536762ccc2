// The generic face of a parameter record type: the type record that names a type id, and the
// abstract traits through which code that knows only the id creates, copies and serialises records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zsmixerparam.h"

namespace tqMixerNS {

// Releases a heap record through its header: the free callback runs once, then the block goes
// back to the process heap. Records are always handled through the header type.
struct ZSMixerParamHeaderDeleter
{
    void operator()(ZSMixerParam* record) const noexcept { DeleteMixerParam(record); }
};

// Owning pointer to a heap record of any type.
using ZTMixerParamPtr = std::unique_ptr<ZSMixerParam, ZSMixerParamHeaderDeleter>;
// Shared owners of a heap record; the last one releases it as ZTMixerParamPtr does.
using ZTMixerParamSharedPtr = std::shared_ptr<ZSMixerParam>;

// One registered parameter type: its id (twice, as every registration passes it), its enumerator
// and struct names, and the attribute pair and bytes that travel with it for the engine.
struct ZSMixerParamTypeInfo
{
    static constexpr int kNumFlags = 5;

    int32_t m_Type;
    int32_t m_Type2;
    std::string m_EnumName;
    std::string m_StructName;
    int32_t m_Attr1;
    int32_t m_Attr2;
    uint8_t m_Flags[kNumFlags];

    // Attribute pair 9 and 6, all attribute bytes 0.
    ZSMixerParamTypeInfo(int32_t type, const std::string& enumName, const std::string& structName);
};

// What a record type can do, asked by type id. Every operation that takes a record expects one of
// this traits' own record type (callers pick the traits by the record's m_Type).
class ZCApiParamTraits
{
public:
    // A new record with its constructor's defaults and this traits' type id; empty for the record
    // types that cannot be made without arguments only their user knows.
    virtual ZTMixerParamPtr Create() const = 0;
    // The same record under shared ownership (holding none where Create gives none).
    virtual ZTMixerParamSharedPtr CreateShared() const = 0;
    // A deep copy that owns its own blocks; m_Extra2 is 0 and the free callback is the type's own.
    virtual ZTMixerParamPtr Clone(const ZSMixerParam& source) const = 0;
    // Copies source into destination; the destination keeps its type id and free callback.
    virtual void CopyInto(ZSMixerParam& destination, const ZSMixerParam& source) const = 0;
    // The serialised form of the record, or an empty string for types that do not serialise.
    virtual std::string Serialize(const ZSMixerParam& record) const = 0;
    // The record read from a serialised form, or empty when the form is refused.
    virtual ZTMixerParamPtr Deserialize(const std::string& text) const = 0;
    virtual int32_t GetTypeId() const = 0;
    virtual const std::string& GetStructName() const = 0;
    virtual const std::string& GetEnumName() const = 0;
    virtual ~ZCApiParamTraits();
};

}  // namespace tqMixerNS
