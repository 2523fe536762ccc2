// Reading, filling and building the parameter records the console serves.
#include "zcsimrecords.h"

#include <cstdlib>
#include <cstring>

#include "zsmixerparam.h"

namespace ZCSimRecords {

using tqMixerNS::ZSMixerParam;
using tqMixerNS::ZSMixerParamStr;

ZESimRecordShape ShapeOf(const ZSMixerParam* record)
{
    if (record->m_Size == kHeaderSize)
        return ZESimRecordShape::eHeader;
    if (record->m_Size == kTextSize)
        return ZESimRecordShape::eText;
    return ZESimRecordShape::eUnmodelled;
}

ZESimKeyKind KeyKindOf(int typeId)
{
    switch (typeId)
    {
    case 3:   // scene name
    case 4:   // scene note
    case 5:   // scene lock status
    case 12:  // scene remote id
        return ZESimKeyKind::eValue;
    case 6011:  // virtual I/O box, by MAC text
    case 6019:  // new firmware version
    case 6021:  // assign to proxy
    case 9003:  // device channels
    case 9011:  // ownership
    case 9012:  // I/O sharing
    case 9016:  // friendly name
        return ZESimKeyKind::eText;
    default:
        return ZESimKeyKind::eNone;
    }
}

std::string KeyOf(const ZSMixerParam* record, ZESimRecordShape shape)
{
    switch (KeyKindOf(record->m_Type))
    {
    case ZESimKeyKind::eValue:
        return std::to_string(record->m_Value);
    case ZESimKeyKind::eText:
        if (shape == ZESimRecordShape::eText)
            return static_cast<const ZSMixerParamStr*>(record)->m_Str.c_str();
        return std::string();
    case ZESimKeyKind::eNone:
        break;
    }
    return std::string();
}

ZSSimParamValue Read(const ZSMixerParam* record, ZESimRecordShape shape)
{
    ZSSimParamValue v;
    v.m_Value = record->m_Value;
    if (shape == ZESimRecordShape::eText)
        v.m_Text = static_cast<const ZSMixerParamStr*>(record)->m_Str.c_str();
    return v;
}

void Fill(ZSMixerParam* record, ZESimRecordShape shape, const ZSSimParamValue& value)
{
    const ZESimKeyKind key = KeyKindOf(record->m_Type);
    if (key != ZESimKeyKind::eValue)
        record->m_Value = value.m_Value;
    if (shape == ZESimRecordShape::eText && key != ZESimKeyKind::eText)
        static_cast<ZSMixerParamStr*>(record)->m_Str = value.m_Text.c_str();
}

ZSMixerParam* Make(int typeId, ZESimRecordShape shape, const ZSSimParamValue& value)
{
    ZSMixerParam* record = nullptr;
    if (shape == ZESimRecordShape::eText)
    {
        auto* text = new ZSMixerParamStr(typeId);
        text->m_Size = kTextSize;
        text->m_Str = value.m_Text.c_str();
        record = text;
    }
    else
    {
        record = new ZSMixerParam(typeId);
        record->m_Size = kHeaderSize;
    }
    record->m_Value = value.m_Value;
    return record;
}

void Destroy(ZSMixerParam* record, bool poison)
{
    if (record == nullptr)
        return;
    const std::size_t size = record->m_Size == kTextSize ? sizeof(ZSMixerParamStr) : sizeof(ZSMixerParam);
    record->~ZSMixerParam();
    if (poison)
        std::memset(static_cast<void*>(record), 0xDD, size);
    std::free(record);
}

} // namespace ZCSimRecords
