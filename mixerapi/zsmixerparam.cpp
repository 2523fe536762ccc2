// The parameter header: defaults written by type id, the copy rules, and the release protocol
// that runs a record's free callback exactly once.
#include "zsmixerparam.h"

#include <cstdlib>
#include <new>

bool ZSControlID::IsEmpty() const
{
    return m_TrackType == -1 && m_TrackIndex == -1 && m_Section == -1 && m_Element == -1 &&
           m_SubElement == -1 && m_Param == -1;
}

bool ZSControlID::operator==(const ZSControlID& other) const
{
    return m_TrackType == other.m_TrackType && m_TrackIndex == other.m_TrackIndex &&
           m_Section == other.m_Section && m_Element == other.m_Element &&
           m_SubElement == other.m_SubElement && m_Param == other.m_Param;
}

namespace tqMixerNS {

ZSMixerParam::ZSMixerParam(int type)
    : ZSMixerBasicStruct(0, eMixerStructKind_Param),
      m_pfnFree(nullptr),
      m_Type(type),
      m_Value(-1),
      m_Extra3(0),
      m_Extra4(1)
{
}

ZSMixerParam::ZSMixerParam(const ZSMixerParam& other)
    : ZSMixerBasicStruct(other.m_Size, other.m_Kind),
      m_pfnFree(nullptr),
      m_Type(other.m_Type),
      m_Value(other.m_Value),
      m_Extra3(other.m_Extra3),
      m_Extra4(other.m_Extra4)
{
    m_Extra1 = other.m_Extra1;
    m_Extra2 = 0;
}

ZSMixerParam& ZSMixerParam::operator=(const ZSMixerParam& other)
{
    m_Extra4 = other.m_Extra4;
    m_Extra3 = other.m_Extra3;
    m_Value = other.m_Value;
    m_Size = other.m_Size;
    m_Kind = other.m_Kind;
    m_Extra1 = other.m_Extra1;
    m_Extra2 = other.m_Extra2;
    return *this;
}

ZSMixerParam::~ZSMixerParam()
{
    ZTMixerParamFreeFunc release = m_pfnFree;
    if (release != nullptr)
    {
        m_pfnFree = nullptr;
        release(this);
    }
}

void* ZSMixerParam::operator new(std::size_t size)
{
    if (void* block = std::malloc(size))
        return block;
    throw std::bad_alloc();
}

void ZSMixerParam::operator delete(void* block) noexcept { std::free(block); }

void ZSMixerParam::FinishRelease(ZTMixerParamFreeFunc own) noexcept
{
    if (m_pfnFree == own)
        m_pfnFree = nullptr;
    ZTMixerParamFreeFunc foreign = m_pfnFree;
    if (foreign != nullptr)
    {
        m_pfnFree = nullptr;
        foreign(this);
    }
}

void DeleteMixerParam(ZSMixerParam* record) noexcept
{
    if (record == nullptr)
        return;
    record->~ZSMixerParam();
    std::free(record);
}

void CopyMixerParamBytes(ZSMixerParam* record, const void* bytes, std::size_t count) noexcept
{
    ZTMixerParamFreeFunc keep = record->m_pfnFree;
    std::memcpy(static_cast<void*>(record), bytes, count);
    record->m_pfnFree = keep;
}

void CopyTextField(char* field, std::size_t width, const char* text) noexcept
{
    if (width == 0)
        return;
    std::size_t n = 0;
    if (text != nullptr)
        while (n + 1 < width && text[n] != '\0')
            ++n;
    if (n != 0)
        std::memcpy(field, text, n);
    std::memset(field + n, 0, width - n);
}

std::size_t TextFieldLength(const char* field, std::size_t width) noexcept
{
    std::size_t n = 0;
    while (n < width && field[n] != '\0')
        ++n;
    return n;
}

// ---- ZSMixerParamStr ----

ZSMixerParamStr::ZSMixerParamStr(int type) : ZSMixerParam(type) {}

ZSMixerParamStr::ZSMixerParamStr(const ZSMixerParamStr& other) : ZSMixerParam(other), m_Str(other.m_Str) {}

ZSMixerParamStr& ZSMixerParamStr::operator=(const ZSMixerParamStr& other)
{
    ZSMixerParam::operator=(other);
    m_Str = other.m_Str;
    return *this;
}

} // namespace tqMixerNS
