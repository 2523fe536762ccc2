// Memory objects: owned byte buffers on the process heap, and typed array views over them. They carry
// variable-length payloads across library boundaries, so any module may free what another allocated.
#pragma once

#include <cstddef>
#include <new>

#include "zcfixedstring.h"
#include "zterr.h"

namespace tqTarnoV12_3_0_112 {
namespace Utils {

// --- raw process-heap blocks ---

// n bytes from the process heap; null for n = 0 or when the heap refuses.
void* NewZTPtr(size_t n);
// The same, zero-filled.
void* NewZTPtrClear(size_t n);
// Frees p when it is not null, then nulls it.
void DisposeZTPtr(void*& p);
// Allocates (p null) or resizes (p live) to n bytes; p keeps its old block on failure. A live block
// resized to 0 stays a live block. Returns 0, or the memory code of a failed heap call.
int ResizeZTPtr(void*& p, size_t n);
// out = a zeroed copy of n bytes of src, or null when src is null or n is 0. Always returns 0.
int DuplicateZTPtr(const void* src, size_t n, void*& out);

// A heap block of fixed size. Owns its block; no virtual functions (the layout is shared).
class ZCStConstMemObj
{
public:
    ZCStConstMemObj(const void* data, size_t n);
    explicit ZCStConstMemObj(size_t n);
    ZCStConstMemObj(const ZCStConstMemObj& other);
    ZCStConstMemObj& operator=(const ZCStConstMemObj&) = delete;
    ~ZCStConstMemObj();

    void* GetPtr() const { return m_pData; }
    size_t GetPtrSize() const { return m_Size; }
    void* GetPtrEnd() const { return static_cast<char*>(m_pData) + m_Size; }
    bool Empty() const { return m_Size == 0 || m_pData == nullptr; }
    void Memset(char fill);

    // Different sizes: a.size - b.size (as a 32-bit int); equal sizes: memcmp of the bytes.
    static int Compare(const ZCStConstMemObj& a, const ZCStConstMemObj& b);

protected:
    ZCStConstMemObj() : m_pData(nullptr), m_Size(0) {}

    void* m_pData;
    size_t m_Size;
};

// A growable heap buffer: size bytes in use out of a larger allocated capacity. Every int result is
// a ZTErr; after a failed growth the object keeps its block, size and capacity.
class ZCStMemObj : public ZCStConstMemObj
{
public:
    ZCStMemObj() : m_Allocated(0) {}
    explicit ZCStMemObj(size_t n);
    ZCStMemObj(const void* data, size_t n);
    ZCStMemObj(const ZCStConstMemObj& other);
    ZCStMemObj(const ZCStMemObj& other);
    ZCStMemObj(ZCStMemObj&& other) noexcept;
    ~ZCStMemObj() = default;

    ZCStMemObj& operator=(ZCStMemObj&& other) noexcept;
    // Reuses the block when it is large enough, otherwise reallocates to exactly the other's size;
    // when that fails only the current size's worth of the other's bytes is copied.
    ZCStMemObj& operator=(const ZCStConstMemObj& other);
    ZCStMemObj& operator=(const ZCStMemObj& other) { return operator=(static_cast<const ZCStConstMemObj&>(other)); }

    bool operator==(const ZCStConstMemObj& other) const { return Compare(*this, other) == 0; }
    bool operator!=(const ZCStConstMemObj& other) const { return !(*this == other); }

    // Null data or n = 0 empties the object (the block stays).
    int Assign(const char* data, size_t n);
    int Assign(const char* first, const char* last) { return Assign(first, static_cast<size_t>(last - first)); }

    // Grows to exactly size + n when needed.
    int Append(const char* data, size_t n);
    int Append(const ZCStMemObj& other);
    // Tries 2 x (size + n) first so that repeated appends rarely reallocate.
    int AppendAndReserve(const char* data, size_t n);
    int AppendAndReserve(const ZCStMemObj& other);
    // Makes room for n more bytes, grows the size by n and returns where they begin; null when the
    // block could not grow (nothing changes then).
    void* InPlaceAppendAndReserve(size_t n);

    int ReservePtr(size_t n);
    int ReserveHeadroom(size_t n);
    // Growing reallocates to exactly n; shrinking only lowers the size.
    int ResizePtr(size_t n);
    int ResizePtrDelta(size_t delta);
    // Pads the size up to a multiple of alignment with fill bytes. An alignment of 0 changes nothing.
    int ResizePtrAlign(size_t alignment, char fill);

    void DisposePtr();
    // Drops the block without freeing it: whoever took it owns it now.
    void Forget();
    // Hands the block out (free it with DisposeZTPtr) and empties the object.
    void GiveAway(void*& ptr, size_t& size);
    void TakeOver(ZCStMemObj& other);
    static void Swap(ZCStMemObj& a, ZCStMemObj& b);

    size_t GetAllocatedPtrSize() const { return m_Allocated; }

private:
    // Reallocates the block to exactly n bytes (n >= size), keeping everything on failure.
    int GrowTo(size_t n);
    // The "AndReserve" growth: room for n more bytes, trying twice the need first.
    int GrowForAppend(size_t n);

    size_t m_Allocated;
};

static_assert(sizeof(ZCStConstMemObj) == 16, "memory object layout is shared across modules");
static_assert(sizeof(ZCStMemObj) == 24, "memory object layout is shared across modules");

// A read-only view of a memory object's bytes as an array of T.
template <typename T>
class ZCStMemObjVecConst
{
public:
    explicit ZCStMemObjVecConst(const ZCStMemObj& obj) : m_pConstObj(&obj) {}
    ~ZCStMemObjVecConst() {}

    const T* begin() const { return static_cast<const T*>(m_pConstObj->GetPtr()); }
    const T* end() const { return begin() + m_pConstObj->GetPtrSize() / sizeof(T); }

private:
    const ZCStMemObj* m_pConstObj;
};

// A writable view of a memory object's bytes as an array of T. Elements are full objects (fixed
// strings point into themselves), so they are copy-constructed into place, never moved as bytes.
template <typename T>
class ZCStMemObjVec
{
public:
    explicit ZCStMemObjVec(ZCStMemObj& obj) : m_pConstObj(&obj), m_pObj(&obj) {}
    ~ZCStMemObjVec() {}

    size_t size() const { return m_pConstObj->GetPtrSize() / sizeof(T); }
    size_t capacity() const { return m_pConstObj->GetAllocatedPtrSize() / sizeof(T); }
    T* begin() const { return static_cast<T*>(m_pConstObj->GetPtr()); }
    T* end() const { return begin() + size(); }

    // Moves the elements into a new block with room for max(2 x capacity, n) elements. When that
    // block cannot be had, nothing changes.
    void reserve(size_t n)
    {
        const size_t oldCapacity = capacity();
        if (oldCapacity >= n)
            return;
        const size_t count = size();
        const size_t newCapacity = (2 * oldCapacity > n) ? 2 * oldCapacity : n;
        if (newCapacity > static_cast<size_t>(-1) / sizeof(T))
            return;
        ZCStMemObj grown(newCapacity * sizeof(T));
        if (grown.GetPtr() == nullptr)
            return;
        grown.ResizePtr(count * sizeof(T));
        T* src = begin();
        T* dst = static_cast<T*>(grown.GetPtr());
        for (size_t i = 0; i < count; ++i)
            new (dst + i) T(src[i]);
        for (size_t i = 0; i < count; ++i)
            src[i].~T();
        ZCStMemObj::Swap(grown, *m_pObj);
        // grown now holds the old block and frees it on leaving.
    }

    // Does nothing when the array cannot grow: writing past the block is never an option.
    void push_back(const T& value)
    {
        const size_t count = size();
        reserve(count + 1);
        if (capacity() < count + 1)
            return;
        if (m_pObj->ResizePtrDelta(sizeof(T)) != eNoErr)
            return;
        new (begin() + count) T(value);
    }

    void clear()
    {
        T* first = begin();
        const size_t count = size();
        for (size_t i = 0; i < count; ++i)
            first[i].~T();
        m_pObj->ResizePtr(0);
    }

private:
    const ZCStMemObj* m_pConstObj;
    ZCStMemObj* m_pObj;
};

// Instances built once into the library.
extern template class ZCStMemObjVec<ZCFixedString<1023>>;
extern template class ZCStMemObjVec<ZCFixedString<15>>;
extern template class ZCStMemObjVecConst<ZCFixedString<1023>>;
extern template class ZCStMemObjVecConst<ZCFixedString<15>>;

}  // namespace Utils
}  // namespace tqTarnoV12_3_0_112
