// The parameter header: defaults written by type id, the copy rules, and the release protocol
// that runs a record's free callback exactly once.
#include "zsmixerparam.h"

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "zutf8cut.h"

#if defined(__SANITIZE_ADDRESS__)
#define KQ4_KEPT_BLOCKS_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KQ4_KEPT_BLOCKS_POISONED 1
#endif
#endif

// Under the address sanitizer a kept block stays poisoned until it is handed out again, so that a
// record used after its release is still reported.
#if defined(KQ4_KEPT_BLOCKS_POISONED)
#include <sanitizer/asan_interface.h>
#define KQ4_POISON_KEPT_BLOCK(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define KQ4_UNPOISON_KEPT_BLOCK(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define KQ4_POISON_KEPT_BLOCK(block, size) ((void)(block), (void)(size))
#define KQ4_UNPOISON_KEPT_BLOCK(block, size) ((void)(block), (void)(size))
#endif

bool ZSControlID::IsEmpty() const
{
    return m_TrackType == -1 && m_TrackIndex == -1 && m_Section == -1 && m_Element == -1 && m_SubElement == -1 &&
           m_Param == -1;
}

bool ZSControlID::operator==(const ZSControlID& other) const
{
    return m_TrackType == other.m_TrackType && m_TrackIndex == other.m_TrackIndex && m_Section == other.m_Section &&
           m_Element == other.m_Element && m_SubElement == other.m_SubElement && m_Param == other.m_Param;
}

namespace tqMixerNS {

ZSMixerParam::ZSMixerParam(int type)
    : ZSMixerBasicStruct(0, eMixerStructKind_Param),
      m_pfnFree(nullptr),
      m_Type(type),
      m_Value(-1),
      m_Extra3(0),
      m_Extra4(1)
{}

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

namespace {

// The large records (an inventory is 463 KB) are read again and again, each into a new record. The
// heap hands a freed block's memory to smaller requests in between, so each new record would get
// pages never touched before, and the first touch of a page costs more than the read itself. The
// last few freed large blocks are kept for the next large record that fits; none above a
// megabyte, so that what is kept stays small beside the program.
class ZCKeptRecordBlocks
{
public:
    static constexpr std::size_t kLargeBytes = 64u << 10;
    static constexpr std::size_t kMostBytes = 1u << 20;

    static bool Keeps(std::size_t size) { return size >= kLargeBytes && size <= kMostBytes; }

    // A kept block that holds `size` bytes without wasting more than a quarter, or null.
    void* Take(std::size_t size) noexcept
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        int best = -1;
        for (int i = 0; i < kSlots; ++i)
            if (m_Blocks[i] && m_Sizes[i] >= size && m_Sizes[i] - size <= size / 4 &&
                (best < 0 || m_Sizes[i] < m_Sizes[best]))
                best = i;
        if (best < 0)
            return nullptr;
        void* block = m_Blocks[best];
        m_Blocks[best] = nullptr;
        KQ4_UNPOISON_KEPT_BLOCK(block, m_Sizes[best]);
        return block;
    }

    // Keeps the block in place of the one kept longest ago when every slot is taken: the sizes
    // read lately are the ones read again. Returns the block the caller has to free, or null.
    void* Keep(void* block, std::size_t size) noexcept
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        int slot = 0;
        for (int i = 0; i < kSlots; ++i)
        {
            if (!m_Blocks[i])
            {
                slot = i;
                break;
            }
            if (m_Stamps[i] < m_Stamps[slot])
                slot = i;
        }
        void* dropped = m_Blocks[slot];
        if (dropped)
            KQ4_UNPOISON_KEPT_BLOCK(dropped, m_Sizes[slot]);
        KQ4_POISON_KEPT_BLOCK(block, size);
        m_Blocks[slot] = block;
        m_Sizes[slot] = size;
        m_Stamps[slot] = ++m_LastStamp;
        return dropped;
    }

private:
    static constexpr int kSlots = 4;
    std::mutex m_Mutex;
    void* m_Blocks[kSlots] = {};
    std::size_t m_Sizes[kSlots] = {};
    std::uint64_t m_Stamps[kSlots] = {};
    std::uint64_t m_LastStamp = 0;
};

// Never destroyed: records are still freed while the program's statics go.
ZCKeptRecordBlocks& KeptRecordBlocks()
{
    static ZCKeptRecordBlocks* const kept = new ZCKeptRecordBlocks();
    return *kept;
}

}  // namespace

void* ZSMixerParam::operator new(std::size_t size)
{
    if (ZCKeptRecordBlocks::Keeps(size))
        if (void* block = KeptRecordBlocks().Take(size))
            return block;
    if (void* block = std::malloc(size))
        return block;
    throw std::bad_alloc();
}

void ZSMixerParam::operator delete(void* block) noexcept
{
    if (!block)
        return;
    const std::size_t usable = malloc_usable_size(block);
    if (ZCKeptRecordBlocks::Keeps(usable))
        block = KeptRecordBlocks().Keep(block, usable);
    std::free(block);
}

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
    CopyTextField(field, width, text, kUtf8NoBound);
}

void CopyTextField(char* field, std::size_t width, const char* text, std::size_t textBound) noexcept
{
    if (width == 0)
        return;
    // A UTF-8 text too long for the field is cut before the character that would not fit whole; the
    // cut reads the text to the end of that character, past the field's width when it goes on.
    const std::size_t n = Utf8TerminatedCutLength(text, width - 1, textBound);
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

}  // namespace tqMixerNS
