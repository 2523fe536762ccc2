// The process-wide registry of shared native fonts, bitmaps and pens: equal descriptions share one
// handle, each holder keeps a reference, and the object is deleted when its last holder lets go.
#pragma once

#include "nativetypes.h"

#include <cstdint>
#include <map>
#include <mutex>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

enum ZERegistryPool : int
{
    eRegistryFontPool = 0,
    eRegistryBitmapPool = 1,
    eRegistryPenPool = 2,
    eRegistryPoolCount = 3
};

// One shared native handle of a pool, or null. Copies add a reference; destruction releases it.
template <ZERegistryPool Pool>
class ZCSharedNativeHandle
{
public:
    ZCSharedNativeHandle() : m_Handle(tqNative::kNoHandle) {}
    ZCSharedNativeHandle(const ZCSharedNativeHandle& other);
    ZCSharedNativeHandle(ZCSharedNativeHandle&& other) noexcept : m_Handle(other.m_Handle)
    {
        other.m_Handle = tqNative::kNoHandle;
    }
    // Adds a reference to the incoming handle before releasing the one held, so assigning a holder
    // to itself keeps the handle alive.
    ZCSharedNativeHandle& operator=(const ZCSharedNativeHandle& other);
    ZCSharedNativeHandle& operator=(ZCSharedNativeHandle&& other) noexcept;
    ~ZCSharedNativeHandle();

    tqNative::Handle Get() const { return m_Handle; }
    bool IsNull() const { return m_Handle == tqNative::kNoHandle; }
    void Reset();

private:
    friend class ZCNativeHandleRegistry;
    // Takes over a reference the registry already counted.
    explicit ZCSharedNativeHandle(tqNative::Handle adopted) : m_Handle(adopted) {}

    tqNative::Handle m_Handle;
};

using ZCSharedFont = ZCSharedNativeHandle<eRegistryFontPool>;
using ZCSharedBitmap = ZCSharedNativeHandle<eRegistryBitmapPool>;
using ZCSharedPen = ZCSharedNativeHandle<eRegistryPenPool>;

static_assert(sizeof(ZCSharedFont) == 8, "a holder is one native handle");

class ZCNativeHandleRegistry
{
public:
    // The one registry of the process, created on first use.
    static ZCNativeHandleRegistry& Instance();

    // Shared font for a logical-font record (key: MurmurHash64A, seed 0, over its 60 bytes).
    ZCSharedFont AcquireFont(const tqNative::LogFontRecord& description);
    // Shared system bitmap by number (key: the number).
    ZCSharedBitmap AcquireBitmap(std::uint32_t number);
    // By name; a "name" whose pointer value is at most 0xFFFF is a number and is never read.
    ZCSharedBitmap AcquireBitmap(const char* name);
    // Shared pen (key: (colour << 32) + (style << 16) + width).
    ZCSharedPen AcquirePen(std::int32_t style, std::int32_t width, tqNative::ColourRef colour);

    void AddReference(ZERegistryPool pool, tqNative::Handle handle);
    // Decrements the count and deletes the object when it reaches zero; unknown handles: nothing.
    void Release(ZERegistryPool pool, tqNative::Handle handle);

    // For leak checks: entries of a pool (a cached failure counts too) and a handle's count
    // (-1 when the registry does not know the handle).
    std::size_t EntryCount(ZERegistryPool pool) const;
    std::int32_t ReferenceCount(ZERegistryPool pool, tqNative::Handle handle) const;

    static std::uint64_t FontKey(const tqNative::LogFontRecord& description);
    static std::uint64_t BitmapKey(const char* name);
    static std::uint64_t PenKey(std::int32_t style, std::int32_t width, tqNative::ColourRef colour);

    ~ZCNativeHandleRegistry();
    ZCNativeHandleRegistry(const ZCNativeHandleRegistry&) = delete;
    ZCNativeHandleRegistry& operator=(const ZCNativeHandleRegistry&) = delete;

private:
    ZCNativeHandleRegistry() = default;

    struct Entry
    {
        tqNative::Handle handle;
        std::int32_t count;
    };
    struct Pool
    {
        mutable std::recursive_mutex mutex;
        std::map<std::uint64_t, Entry> entries;
        std::map<tqNative::Handle, std::uint64_t> keys;
    };

    template <typename Create>
    tqNative::Handle Acquire(ZERegistryPool pool, std::uint64_t key, Create create);
    static void DeleteObject(tqNative::Handle handle);

    Pool m_Pools[eRegistryPoolCount];
};

extern template class ZCSharedNativeHandle<eRegistryFontPool>;
extern template class ZCSharedNativeHandle<eRegistryBitmapPool>;
extern template class ZCSharedNativeHandle<eRegistryPenPool>;

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
