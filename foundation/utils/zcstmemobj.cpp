// Memory objects and the raw process-heap functions under them. The process heap here is the C
// library's malloc heap, which every module of the process shares.
#include "zcstmemobj.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace tqTarnoV12_3_0_112 {
namespace Utils {

namespace {

// The Windows error number for "not enough memory", the one failure the heap reports.
const unsigned long kWinNotEnoughMemory = 8;

// Runs grow, which may move block, and keeps source on the same bytes when it lay in the block's
// first size bytes: a caller may hand an object part of its own contents.
template <class Grow>
int GrowKeepingSource(void* const& block, size_t size, const char*& source, Grow grow)
{
    const char* base = static_cast<const char*>(block);
    // Only the bytes in use count as inside. A source equal to base + size is outside, and so is
    // any source when there is no block yet.
    const bool inside = base != nullptr && source >= base && source < base + size;
    // The offset has to be taken before grow runs, since a moved block makes the old address
    // useless.
    const size_t offset = inside ? static_cast<size_t>(source - base) : 0;
    const int err = grow();
    // block is a reference to the owner's pointer, so after grow it already reads the new address.
    // With a source 4 bytes into the old block, source becomes new base + 4. On failure the block
    // has not moved and source stays valid.
    if (err == eNoErr && inside)
        source = static_cast<const char*>(block) + offset;
    return err;
}

}  // namespace

void* NewZTPtr(size_t n)
{
    // malloc(0) may return either null or a unique pointer; answering null here makes the empty
    // case the same everywhere.
    return n == 0 ? nullptr : std::malloc(n);
}

void* NewZTPtrClear(size_t n)
{
    return n == 0 ? nullptr : std::calloc(1, n);
}

void DisposeZTPtr(void*& p)
{
    if (p != nullptr)
    {
        std::free(p);
        p = nullptr;
    }
}

int ResizeZTPtr(void*& p, size_t n)
{
    if (p == nullptr)
    {
        if (n == 0)
            return eNoErr;
        void* block = std::malloc(n);
        if (block == nullptr)
            return ConvertErrorWIN(kWinNotEnoughMemory);
        p = block;
        return eNoErr;
    }
    // realloc to 0 would free the block; a live block must stay live.
    void* block = std::realloc(p, n == 0 ? 1 : n);
    // The result is held in a local first: a failed realloc returns null but keeps the old block
    // alive, and storing that null in p would lose it.
    if (block == nullptr)
        return ConvertErrorWIN(kWinNotEnoughMemory);
    p = block;
    return eNoErr;
}

int DuplicateZTPtr(const void* src, size_t n, void*& out)
{
    out = nullptr;
    if (src != nullptr && n > 0)
    {
        out = NewZTPtrClear(n);
        if (out != nullptr)
            std::memcpy(out, src, n);
    }
    // A failed allocation is not reported in the result; callers have to look at out, as the copy
    // constructor below does.
    return eNoErr;
}

// --- ZCStConstMemObj ---

ZCStConstMemObj::ZCStConstMemObj(const void* data, size_t n) : m_pData(NewZTPtr(n)), m_Size(0)
{
    if (m_pData != nullptr)
    {
        m_Size = n;
        // With null data the block keeps malloc's uninitialised bytes, although m_Size already
        // counts them.
        if (data != nullptr)
            std::memcpy(m_pData, data, n);
    }
}

// m_Size can test m_pData because the class declares m_pData first, and members are initialised in
// declaration order. Swapping the declarations would break this.
ZCStConstMemObj::ZCStConstMemObj(size_t n) : m_pData(NewZTPtr(n)), m_Size(m_pData ? n : 0) {}

ZCStConstMemObj::ZCStConstMemObj(const ZCStConstMemObj& other) : m_pData(nullptr), m_Size(0)
{
    DuplicateZTPtr(other.m_pData, other.m_Size, m_pData);
    // The size is taken only with a block, so a failed copy ends as an empty object rather than
    // one claiming bytes it lacks.
    if (m_pData != nullptr)
        m_Size = other.m_Size;
}

ZCStConstMemObj::~ZCStConstMemObj()
{
    // This frees whatever m_pData holds. The mapped-file classes null it in their own destructors,
    // which run first, so mapped memory never reaches free.
    DisposeZTPtr(m_pData);
}

void ZCStConstMemObj::Memset(char fill)
{
    if (m_pData != nullptr)
        std::memset(m_pData, fill, m_Size);
}

int ZCStConstMemObj::Compare(const ZCStConstMemObj& a, const ZCStConstMemObj& b)
{
    if (a.m_Size != b.m_Size)
        return static_cast<int>(a.m_Size - b.m_Size);
    // Empty objects may hold null pointers, which memcmp must not be given; a shared block needs
    // no comparison.
    if (a.m_Size == 0 || a.m_pData == b.m_pData)
        return 0;
    return std::memcmp(a.m_pData, b.m_pData, a.m_Size);
}

// --- ZCStMemObj ---

ZCStMemObj::ZCStMemObj(size_t n) : ZCStConstMemObj(n), m_Allocated(m_Size) {}

ZCStMemObj::ZCStMemObj(const void* data, size_t n) : ZCStConstMemObj(data, n), m_Allocated(m_Size) {}

ZCStMemObj::ZCStMemObj(const ZCStConstMemObj& other) : ZCStConstMemObj(other), m_Allocated(m_Size) {}

// Spare capacity is not copied: a source with 10 bytes in use out of 40 gives a copy with size and
// capacity 10.
ZCStMemObj::ZCStMemObj(const ZCStMemObj& other) : ZCStConstMemObj(other), m_Allocated(m_Size) {}

ZCStMemObj::ZCStMemObj(ZCStMemObj&& other) noexcept : m_Allocated(other.m_Allocated)
{
    m_pData = other.m_pData;
    m_Size = other.m_Size;
    // Without this both objects would own the block and free it twice.
    other.Forget();
}

ZCStMemObj& ZCStMemObj::operator=(ZCStMemObj&& other) noexcept
{
    if (&other != this)
        TakeOver(other);
    return *this;
}

ZCStMemObj& ZCStMemObj::operator=(const ZCStConstMemObj& other)
{
    if (&other == this)
        return *this;
    const size_t n = other.GetPtrSize();
    if (n <= m_Allocated)
    {
        // With n = 0 either pointer may be null, and memmove does not allow that even for zero
        // bytes.
        if (n > 0)
            std::memmove(m_pData, other.GetPtr(), n);
        m_Size = n;
        return *this;
    }
    if (ResizeZTPtr(m_pData, n) == eNoErr)
    {
        m_Allocated = n;
        m_Size = n;
        std::memcpy(m_pData, other.GetPtr(), n);
    }
    else if (m_Size > 0)
    {
        // The block could not grow: only what fits the current size is taken.
        std::memcpy(m_pData, other.GetPtr(), m_Size);
    }
    return *this;
}

int ZCStMemObj::GrowTo(size_t n)
{
    void* block = m_pData;
    const int err = ResizeZTPtr(block, n);
    if (err != eNoErr)
        return err;
    // Only the block and capacity change here. m_Size stays with the callers, which raise it after
    // the growth has succeeded.
    m_pData = block;
    m_Allocated = n;
    return eNoErr;
}

int ZCStMemObj::GrowForAppend(size_t n)
{
    // Written as a subtraction so that the test itself cannot overflow.
    if (n > static_cast<size_t>(-1) - m_Size)
        return ConvertErrorWIN(kWinNotEnoughMemory);  // size + n cannot be represented
    const size_t needed = m_Size + n;
    if (needed <= m_Allocated)
        return eNoErr;
    // With size 10, capacity 12 and n = 6, needed is 16: a block of 32 is tried first, then one of
    // exactly 16. The limit of half the range keeps 2 * needed from wrapping.
    if (needed <= static_cast<size_t>(-1) / 2 && GrowTo(2 * needed) == eNoErr)
        return eNoErr;
    return GrowTo(needed);
}

int ZCStMemObj::Assign(const char* data, size_t n)
{
    if (data == nullptr || n == 0)
    {
        m_Size = 0;
        return eNoErr;
    }
    if (n > m_Allocated)
    {
        const int err = GrowKeepingSource(m_pData, m_Size, data, [&] { return GrowTo(n); });
        if (err != eNoErr)
            return err;
    }
    // data may point into this very block, for example to drop a prefix, so the ranges can overlap
    // and memcpy would not do.
    std::memmove(m_pData, data, n);
    m_Size = n;
    return eNoErr;
}

int ZCStMemObj::Append(const char* data, size_t n)
{
    if (data == nullptr || n == 0)
        return eNoErr;
    if (n > static_cast<size_t>(-1) - m_Size)
        return ConvertErrorWIN(kWinNotEnoughMemory);
    if (m_Size + n > m_Allocated)
    {
        // Appending an object to itself depends on this: with size and capacity 10, the block
        // grows to 20, data is moved to the new address, and the 10 bytes land at offset 10.
        const int err = GrowKeepingSource(m_pData, m_Size, data, [&] { return GrowTo(m_Size + n); });
        if (err != eNoErr)
            return err;
    }
    std::memmove(static_cast<char*>(m_pData) + m_Size, data, n);
    m_Size += n;
    return eNoErr;
}

int ZCStMemObj::Append(const ZCStMemObj& other)
{
    return Append(static_cast<const char*>(other.GetPtr()), other.GetPtrSize());
}

int ZCStMemObj::AppendAndReserve(const char* data, size_t n)
{
    if (data == nullptr || n == 0)
        return eNoErr;
    // No capacity or overflow test is needed first; GrowForAppend makes both and returns at once
    // when there is room.
    const int err = GrowKeepingSource(m_pData, m_Size, data, [&] { return GrowForAppend(n); });
    if (err != eNoErr)
        return err;
    std::memmove(static_cast<char*>(m_pData) + m_Size, data, n);
    m_Size += n;
    return eNoErr;
}

int ZCStMemObj::AppendAndReserve(const ZCStMemObj& other)
{
    return AppendAndReserve(static_cast<const char*>(other.GetPtr()), other.GetPtrSize());
}

void* ZCStMemObj::InPlaceAppendAndReserve(size_t n)
{
    if (GrowForAppend(n) != eNoErr)
        return nullptr;
    if (m_pData == nullptr)
        return nullptr;  // nothing asked of an empty object: no block to point into
    char* oldEnd = static_cast<char*>(m_pData) + m_Size;
    m_Size += n;
    // The n new bytes are uninitialised, and the pointer holds only until the block is next
    // reallocated or freed.
    return oldEnd;
}

int ZCStMemObj::ReservePtr(size_t n)
{
    return n > m_Allocated ? GrowTo(n) : eNoErr;
}

int ZCStMemObj::ReserveHeadroom(size_t n)
{
    if (n > static_cast<size_t>(-1) - m_Size)
        return ConvertErrorWIN(kWinNotEnoughMemory);
    // n counts from the size, whereas ReservePtr takes a total: at size 10 and capacity 10, 16
    // gives a capacity of 26 here and 16 there.
    return m_Size + n > m_Allocated ? GrowTo(m_Size + n) : eNoErr;
}

int ZCStMemObj::ResizePtr(size_t n)
{
    if (n > m_Allocated)
    {
        const int err = GrowTo(n);
        if (err != eNoErr)
            return err;
    }
    // Bytes gained by growing are not cleared; the caller has to fill them.
    m_Size = n;
    return eNoErr;
}

int ZCStMemObj::ResizePtrDelta(size_t delta)
{
    if (delta > static_cast<size_t>(-1) - m_Size)
        return ConvertErrorWIN(kWinNotEnoughMemory);
    return ResizePtr(m_Size + delta);
}

int ZCStMemObj::ResizePtrAlign(size_t alignment, char fill)
{
    if (alignment == 0 || m_Size % alignment == 0)
        return eNoErr;
    // For size 13 and alignment 8 the remainder is 5, so 3 fill bytes bring the size to 16.
    const size_t padding = alignment - m_Size % alignment;
    // Saved because ResizePtrDelta raises m_Size, and the padding starts at the old end.
    const size_t oldSize = m_Size;
    const int err = ResizePtrDelta(padding);
    if (err != eNoErr)
        return err;
    std::memset(static_cast<char*>(m_pData) + oldSize, fill, padding);
    return eNoErr;
}

void ZCStMemObj::DisposePtr()
{
    DisposeZTPtr(m_pData);
    m_Size = 0;
    m_Allocated = 0;
}

void ZCStMemObj::Forget()
{
    m_pData = nullptr;
    m_Size = 0;
    m_Allocated = 0;
}

void ZCStMemObj::GiveAway(void*& ptr, size_t& size)
{
    ptr = m_pData;
    // This is the number of bytes in use; the capacity is not passed on.
    size = m_Size;
    Forget();
}

void ZCStMemObj::TakeOver(ZCStMemObj& other)
{
    // Without this check the object would free its own block and end up empty.
    if (&other == this)
        return;
    DisposeZTPtr(m_pData);
    m_pData = other.m_pData;
    m_Size = other.m_Size;
    m_Allocated = other.m_Allocated;
    other.Forget();
}

void ZCStMemObj::Swap(ZCStMemObj& a, ZCStMemObj& b)
{
    // Only pointers and counts change hands, so elements keep their addresses.
    // ZCStMemObjVec::reserve needs that, as its fixed strings point into themselves.
    std::swap(a.m_pData, b.m_pData);
    std::swap(a.m_Size, b.m_Size);
    std::swap(a.m_Allocated, b.m_Allocated);
}

// These match the extern template declarations in the header, which stop other sources from
// instantiating the same types; the two lists must be changed together.
template class ZCStMemObjVec<ZCFixedString<1023>>;
template class ZCStMemObjVec<ZCFixedString<15>>;
template class ZCStMemObjVecConst<ZCFixedString<1023>>;
template class ZCStMemObjVecConst<ZCFixedString<15>>;

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
