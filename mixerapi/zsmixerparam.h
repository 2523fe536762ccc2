// The mixer-parameter header shared byte for byte with the engine: the common head of every mixer
// struct, the 41-byte parameter header with its once-only release protocol, the text record, the
// 32-byte control identifier that many payloads embed, and the layout checks the records use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zcfixedstring.h"
#include "zemixerparamtype.h"
#include "zsrecordlayout.h"
#include "zssurfaceids.h"

#pragma pack(push, 1)

// Identifier of one mixer control, embedded in several payloads. -1 marks a part that does not
// apply; two identifiers are equal when their six int32 fields are.
struct ZSControlID
{
    uint64_t m_Size = 32;
    int32_t m_TrackType = -1;
    int32_t m_TrackIndex = -1;
    int32_t m_Section = -1;
    int32_t m_Element = -1;
    int32_t m_SubElement = -1;
    int32_t m_Param = -1;

    // True when no field names anything (every int32 is -1).
    bool IsEmpty() const;
    bool operator==(const ZSControlID& other) const;
    bool operator!=(const ZSControlID& other) const { return !(*this == other); }
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSControlID, 32);
ZS_ASSERT_OFFSET(ZSControlID, m_TrackType, 8)
ZS_ASSERT_OFFSET(ZSControlID, m_Param, 28)

namespace tqMixerNS {

struct ZSMixerParam;

// Free callback of a parameter record: releases what the record owns. Its result is ignored.
typedef int (*ZTMixerParamFreeFunc)(ZSMixerParam* record);

#pragma pack(push, 1)

// The 41-byte header that begins every parameter record. Plain parameters are the header alone;
// typed records derive from it and append a packed payload at offset 41.
//
// Heap records live on the process heap (malloc) so that any module can free them; the header's
// destructor runs the free callback at most once, and every record type's destruction ends there.
struct ZSMixerParam : ZSMixerBasicStruct
{
    ZTMixerParamFreeFunc m_pfnFree;
    int32_t m_Type;
    int32_t m_Value;
    int32_t m_Extra3;
    uint8_t m_Extra4;

    explicit ZSMixerParam(int type);
    // Copies the header but never the free callback or m_Extra2 (a copy owns nothing yet).
    ZSMixerParam(const ZSMixerParam& other);
    // Keeps the destination's type id and free callback.
    ZSMixerParam& operator=(const ZSMixerParam& other);
    ~ZSMixerParam();

    static void* operator new(std::size_t size);
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void* block) noexcept;
    static void operator delete(void*, void*) noexcept {}

    // The end of the once-only release, for a record type whose destructor has just released its
    // own members: clear the callback when it is still `own`; otherwise clear it and run the
    // foreign callback once.
    void FinishRelease(ZTMixerParamFreeFunc own) noexcept;

    // A heap copy of any registered record, made through the parameter-type registry (defined
    // with the registry).
    ZSMixerParam* Clone() const;
};

// The text record of every text-valued parameter: the header, then a 1023-character text.
struct ZSMixerParamStr : ZSMixerParam
{
    ZCFixedString<1023> m_Str;

    explicit ZSMixerParamStr(int type);
    ZSMixerParamStr(const ZSMixerParamStr& other);
    ZSMixerParamStr& operator=(const ZSMixerParamStr& other);
};

#pragma pack(pop)

ZS_ASSERT_SIZE(ZSMixerBasicStruct, 20);
ZS_ASSERT_SIZE(ZSMixerParam, 41);
ZS_ASSERT_OFFSET(ZSMixerParam, m_pfnFree, 20)
ZS_ASSERT_OFFSET(ZSMixerParam, m_Type, 28)
ZS_ASSERT_OFFSET(ZSMixerParam, m_Value, 32)
ZS_ASSERT_OFFSET(ZSMixerParam, m_Extra3, 36)
ZS_ASSERT_OFFSET(ZSMixerParam, m_Extra4, 40)
ZS_ASSERT_SIZE(ZSMixerParamStr, 1089);
ZS_ASSERT_OFFSET(ZSMixerParamStr, m_Str, 41)

// Runs a heap record's destructor (its free callback) and frees its block.
void DeleteMixerParam(ZSMixerParam* record) noexcept;

// Overwrites the first `count` bytes of `record` with raw bytes (another record's, or serialised
// ones) while keeping the destination's own free callback: a callback address is process-local
// and never taken from foreign bytes.
void CopyMixerParamBytes(ZSMixerParam* record, const void* bytes, std::size_t count) noexcept;

// Copies a text into a char field of `width` bytes: at most width - 1 characters, always
// terminated, the rest of the field zeroed. A null text empties the field.
void CopyTextField(char* field, std::size_t width, const char* text) noexcept;
// The same for a text that ends at its terminator or after textBound bytes, whichever comes first:
// another record's field, which may be full without a terminator, is read no further than its width.
void CopyTextField(char* field, std::size_t width, const char* text, std::size_t textBound) noexcept;

// Reads a char field of `width` bytes that may lack a terminator when full.
std::size_t TextFieldLength(const char* field, std::size_t width) noexcept;

}  // namespace tqMixerNS
