// The one place where the console copies parameter records. Parameter records leave their size
// field at 0 (their size follows from their type), so every copy goes through the parameter-type
// registry by type id: the store keeps deep clones, a get fills the caller's record in place (it
// keeps its type id and free callback), and a notification carries a fresh clone that lives only
// for the call. Records are never copied as raw bytes, so pointers inside fixed strings stay the
// receiver's.
#pragma once

#include <memory>
#include <string>

#include "zcapiparamtraits.h"

// Which part of a record addresses it in the store.
enum class ZESimKeyKind
{
    eNone,
    eValue,  // the header's value (scene-indexed records)
    eText,   // the text at 41 (device-keyed records)
};

namespace ZCSimRecords {

// A shared heap record; the last owner releases it (overwritten with a pattern first when poisoned).
using ZTRecord = std::shared_ptr<tqMixerNS::ZSMixerParam>;

// The registry knows the type (it can create and copy its records).
bool IsRegistered(int typeId);
// The record type's name in the registry ("ZSMixerParamStr", "ZSMixerParam", ...).
std::string StructName(int typeId);
bool IsTextRecord(int typeId);

ZESimKeyKind KeyKindOf(int typeId);
// The record's key ("" for unkeyed types, the decimal value for value-keyed ones, the text at 41
// for device-keyed ones).
std::string KeyOf(const tqMixerNS::ZSMixerParam& record);

// A new record of the type with its defaults; empty when the type cannot be made that way.
ZTRecord Make(int typeId, const bool* poison = nullptr);
ZTRecord Clone(const tqMixerNS::ZSMixerParam& record, const bool* poison = nullptr);
// Fills the caller's record from the stored one, keeping the caller's type id and free callback.
void Fill(tqMixerNS::ZSMixerParam& destination, const tqMixerNS::ZSMixerParam& stored);

// Text of a text record (the 1023-character text at 41); "" for other records.
std::string TextOf(const tqMixerNS::ZSMixerParam& record);
void SetText(tqMixerNS::ZSMixerParam& record, const std::string& text);

}  // namespace ZCSimRecords
