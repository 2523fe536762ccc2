// The one place where the console reads, fills and builds parameter records. Records are read and
// filled field by field through their own types (fixed strings by text), never by copying a
// record's bytes whole, so pointers inside fixed strings stay the receiver's. Until every record
// type can be copied through the parameter-type registry, the console models the two shapes every
// parameter starts from: the plain header (the value alone) and the text record.
#pragma once

#include <cstdint>
#include <string>

namespace tqMixerNS {
struct ZSMixerParam;
}

enum class ZESimRecordShape
{
    eHeader,      // 41 bytes: the header's value
    eText,        // 1,089 bytes: the header's value and a 1023-character text
    eUnmodelled,  // any other record: not served yet
};

// Which part of a record addresses it in the store.
enum class ZESimKeyKind
{
    eNone,
    eValue,  // the header's value (scene-indexed records)
    eText,   // the text at 41 (device-keyed records)
};

struct ZSSimParamValue
{
    int32_t m_Value = -1;
    std::string m_Text;
};

namespace ZCSimRecords {

constexpr int32_t kHeaderSize = 41;
constexpr int32_t kTextSize = 1089;

ZESimRecordShape ShapeOf(const tqMixerNS::ZSMixerParam* record);
ZESimKeyKind KeyKindOf(int typeId);
// The record's key text ("" for unkeyed types, the decimal value for value-keyed ones).
std::string KeyOf(const tqMixerNS::ZSMixerParam* record, ZESimRecordShape shape);

ZSSimParamValue Read(const tqMixerNS::ZSMixerParam* record, ZESimRecordShape shape);
// Fills the caller's record in place, leaving its type, free callback and key untouched.
void Fill(tqMixerNS::ZSMixerParam* record, ZESimRecordShape shape, const ZSSimParamValue& value);

// A heap record of the shape for a notification, and its destruction (overwritten with a pattern
// first when `poison`).
tqMixerNS::ZSMixerParam* Make(int typeId, ZESimRecordShape shape, const ZSSimParamValue& value);
void Destroy(tqMixerNS::ZSMixerParam* record, bool poison);

} // namespace ZCSimRecords
