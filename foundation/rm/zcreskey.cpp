// Resource keys, resource data and the default converter.
#include "rm/zcreskey.h"

#include <utility>

using tqTarnoV12_3_0_112::RM::GetDefaultResConverter;

// --- ZCResKey ---

ZCResKey::ZCResKey() : m_Type("????"), m_Converter(GetDefaultResConverter()) {}

ZCResKey::ZCResKey(const ZCFixedString<31>& type, const ZCFixedString<31>& id)
    : m_Type(type),
      m_ID(id),
      m_Converter(GetDefaultResConverter())
{}

// The cast picks the string constructor that takes a number. Numeric ids are kept as strings like
// the others, so str() and both comparisons treat all ids alike.
ZCResKey::ZCResKey(const ZCFixedString<31>& type, const short& id)
    : m_Type(type),
      m_ID(static_cast<long long>(id)),
      m_Converter(GetDefaultResConverter())
{}

ZCResKey::ZCResKey(const ZCFixedString<31>& type, const ZCFourCC& id)
    : m_Type(type),
      m_Converter(GetDefaultResConverter())
{
    m_ID << id;
}

ZCResKey::ZCResKey(const ZCResKey& other)
    : m_Type(other.m_Type),
      m_ID(other.m_ID),
      m_Name(other.m_Name),
      m_Converter(other.m_Converter)
{}

// The texts are copied (the source keeps them); the converter is taken over.
ZCResKey::ZCResKey(ZCResKey&& other) noexcept
    : m_Type(other.m_Type),
      m_ID(other.m_ID),
      m_Name(other.m_Name),
      m_Converter(std::move(other.m_Converter))
{}

// The converter is shared, not cloned: after the copy both keys hold the same object, which lives
// until the last holder lets go.
ZCResKey& ZCResKey::operator=(const ZCResKey& other)
{
    if (this != &other)
    {
        m_Type = other.m_Type;
        m_ID = other.m_ID;
        m_Name = other.m_Name;
        m_Converter = other.m_Converter;
    }
    return *this;
}

// As in the move constructor, the source keeps its type, id and name but ends up with a null
// m_Converter. It needs a new converter before it can be used to load anything.
ZCResKey& ZCResKey::operator=(ZCResKey&& other) noexcept
{
    if (this != &other)
    {
        m_Type = other.m_Type;
        m_ID = other.m_ID;
        m_Name = other.m_Name;
        m_Converter = std::move(other.m_Converter);
    }
    return *this;
}

ZCResKey::~ZCResKey() = default;

ZCFixedString<127> ZCResKey::str() const
{
    // The longest result fits: three parts of up to 31 characters and two separators make 95,
    // below the capacity of 127.
    ZCFixedString<127> text;
    text << m_Type << "/" << m_ID;
    if (!m_Name.empty())
        text << "!" << m_Name;
    return text;
}

bool operator==(const ZCResKey& a, const ZCResKey& b)
{
    return a.m_Type.compare(b.m_Type) == 0 && a.m_ID.compare(b.m_ID) == 0;
}

bool operator<(const ZCResKey& a, const ZCResKey& b)
{
    // This order and operator== disagree on purpose-built tables and direct comparison: PNG_/1 and
    // png_/1 are unequal there but equivalent here, while PNG_/1 and PNG_/1!small are equal there
    // but distinct here. Use one or the other consistently.
    const long long byType = a.m_Type.case_insensitive_compare(b.m_Type);
    if (byType != 0)
        return byType < 0;
    const long long byID = a.m_ID.compare(b.m_ID);
    if (byID != 0)
        return byID < 0;
    return a.m_Name.compare(b.m_Name) < 0;
}

namespace tqTarnoV12_3_0_112 {
namespace RM {

// --- ZCResData ---

ZCResData::ZCResData() : m_Ptr(nullptr), m_Size(0) {}

ZCResData::ZCResData(ZCResData&& other) noexcept
    : m_Raw(std::move(other.m_Raw)),
      m_Ptr(other.m_Ptr),
      m_Size(other.m_Size),
      m_Kind(other.m_Kind)
{
    // The block now belongs to this object, so the source must stop pointing at it.
    other.m_Ptr = nullptr;
    other.m_Size = 0;
    other.m_Kind.clear();
}

ZCResData& ZCResData::operator=(ZCResData&& other) noexcept
{
    if (this != &other)
    {
        // The old m_Ptr is overwritten, not freed. If a converter made a separate block for it,
        // ReleaseConverted must have run before this assignment.
        m_Raw = std::move(other.m_Raw);
        m_Ptr = other.m_Ptr;
        m_Size = other.m_Size;
        m_Kind = other.m_Kind;
        other.m_Ptr = nullptr;
        other.m_Size = 0;
        other.m_Kind.clear();
    }
    return *this;
}

ZCResData::~ZCResData()
{
    // Frees the raw block only; a separately allocated m_Ptr is the converter's to free, through
    // ReleaseConverted.
    m_Raw.DisposePtr();
}

// --- ZCResConvertObj ---

ZCResConvertObj::ZCResConvertObj(ZCFourCC code, void* userData) : m_Code(code), m_pUserData(userData) {}

// Only the user data pointer is copied, so both converters refer to the same user data and neither
// frees it.
ZCResConvertObj::ZCResConvertObj(const ZCResConvertObj& other) : m_Code(other.m_Code), m_pUserData(other.m_pUserData) {}

ZCResConvertObj& ZCResConvertObj::operator=(const ZCResConvertObj& other)
{
    m_Code = other.m_Code;
    m_pUserData = other.m_pUserData;
    return *this;
}

ZCResConvertObj::~ZCResConvertObj() = default;

void MarkKindReleased(ZCFixedString<31>& kind)
{
    kind << ":Released";
}

}  // namespace RM
}  // namespace tqTarnoV12_3_0_112

// --- ZCDefaultResConvert ---

ZCDefaultResConvert::ZCDefaultResConvert()
    : tqTarnoV12_3_0_112::RM::ZCResConvertObj(ZCFourCC("nada"), nullptr),
      m_SecondCode(ZCFourCC("????"))
{}

int ZCDefaultResConvert::ConvertFromRaw(tqTarnoV12_3_0_112::RM::ZCResData& data)
{
    // No bytes are copied: m_Ptr aliases the raw block, so it is valid only as long as m_Raw keeps
    // that block.
    data.m_Ptr = data.m_Raw.GetPtr();
    data.m_Size = data.m_Raw.GetPtrSize();
    data.m_Kind = "ZCStMemeObj";
    return eNoErr;
}

int ZCDefaultResConvert::ConvertToRaw(tqTarnoV12_3_0_112::RM::ZCResData& data)
{
    int err = eNoErr;
    // With a raw block of 100 bytes and m_Ptr at its start, an m_Size of 100 changes nothing and
    // an m_Size of 60 cuts the block to 60.
    if (data.m_Ptr == data.m_Raw.GetPtr() && data.m_Ptr != nullptr && data.m_Size <= data.m_Raw.GetPtrSize())
    {
        // The converted form is the front of the raw block: only the size can differ.
        if (data.m_Size != data.m_Raw.GetPtrSize())
            err = data.m_Raw.ResizePtr(data.m_Size);
    }
    else if (data.m_Ptr != data.m_Raw.GetPtr() || data.m_Size != data.m_Raw.GetPtrSize())
    {
        // The data lies in a block of its own, so its bytes are copied into the raw block.
        err = data.m_Raw.Assign(static_cast<const char*>(data.m_Ptr), data.m_Size);
    }
    data.m_Kind = "ZCStMemeObj";
    return err;
}

int ZCDefaultResConvert::ReleaseConverted(tqTarnoV12_3_0_112::RM::ZCResData& data)
{
    // Raw block and converted form are the same memory here, so this one call frees both, and the
    // pointer and size must be cleared with it.
    data.m_Raw.DisposePtr();
    data.m_Ptr = nullptr;
    data.m_Size = 0;
    tqTarnoV12_3_0_112::RM::MarkKindReleased(data.m_Kind);
    return eNoErr;
}
