// The shared native handle registry: three pools, each keyed by description, counted by holder.
#include "zcnativehandleregistry.h"

#include "nativegdi.h"
#include "zmurmurhash.h"
#include "zterr.h"

#include <cstring>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

// ---- holders

template <ZERegistryPool P>
ZCSharedNativeHandle<P>::ZCSharedNativeHandle(const ZCSharedNativeHandle& other) : m_Handle(other.m_Handle)
{
    // Every copy holds a reference of its own and gives it back by itself. An empty holder counts
    // for nothing.
    if (m_Handle != tqNative::kNoHandle)
        ZCNativeHandleRegistry::Instance().AddReference(P, m_Handle);
}

template <ZERegistryPool P>
ZCSharedNativeHandle<P>& ZCSharedNativeHandle<P>::operator=(const ZCSharedNativeHandle& other)
{
    // The new reference is taken before the old one is released. Assigning a holder to itself with
    // a count of 1 then goes 1, 2, 1; the other order would reach 0 and delete the object still in
    // use.
    const tqNative::Handle incoming = other.m_Handle;
    if (incoming != tqNative::kNoHandle)
        ZCNativeHandleRegistry::Instance().AddReference(P, incoming);
    if (m_Handle != tqNative::kNoHandle)
        ZCNativeHandleRegistry::Instance().Release(P, m_Handle);
    m_Handle = incoming;
    return *this;
}

template <ZERegistryPool P>
ZCSharedNativeHandle<P>& ZCSharedNativeHandle<P>::operator=(ZCSharedNativeHandle&& other) noexcept
{
    // The reference moves along with the handle, so the count of the incoming handle does not
    // change. Without this test, moving a holder onto itself would release its handle.
    if (this != &other)
    {
        Reset();
        m_Handle = other.m_Handle;
        other.m_Handle = tqNative::kNoHandle;
    }
    return *this;
}

template <ZERegistryPool P>
ZCSharedNativeHandle<P>::~ZCSharedNativeHandle()
{
    Reset();
}

template <ZERegistryPool P>
void ZCSharedNativeHandle<P>::Reset()
{
    if (m_Handle != tqNative::kNoHandle)
    {
        // The member is cleared before the release, so a further Reset, such as the one in the
        // destructor, finds nothing to give back.
        const tqNative::Handle held = m_Handle;
        m_Handle = tqNative::kNoHandle;
        ZCNativeHandleRegistry::Instance().Release(P, held);
    }
}

// The member definitions above are in a source file, so other source files can link only to the
// instantiations made here. A new pool needs its own line.
template class ZCSharedNativeHandle<eRegistryFontPool>;
template class ZCSharedNativeHandle<eRegistryBitmapPool>;
template class ZCSharedNativeHandle<eRegistryPenPool>;

// ---- registry

ZCNativeHandleRegistry& ZCNativeHandleRegistry::Instance()
{
    // A function-local static: thread-safe one-time creation, destroyed at process exit.
    static ZCNativeHandleRegistry registry;
    return registry;
}

ZCNativeHandleRegistry::~ZCNativeHandleRegistry()
{
    // Whatever is left is deleted regardless of its count. Entries of failed creations have no
    // object to delete.
    for (Pool& pool : m_Pools)
    {
        std::lock_guard<std::recursive_mutex> lock(pool.mutex);
        for (auto& entry : pool.entries)
            if (entry.second.handle != tqNative::kNoHandle)
                DeleteObject(entry.second.handle);
        pool.entries.clear();
        pool.keys.clear();
    }
}

std::uint64_t ZCNativeHandleRegistry::FontKey(const tqNative::LogFontRecord& description)
{
    // The hash covers the whole record, including the bytes behind the end of the face name.
    // Callers must fill these consistently, or two equal-looking fonts get separate entries.
    return MurmurHash64A(&description, sizeof description, 0);
}

std::uint64_t ZCNativeHandleRegistry::BitmapKey(const char* name)
{
    const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(name);
    // By the Windows convention for resources, a pointer value up to 0xFFFF is a number and must
    // not be read as text. It serves as its own key; real names are hashed by content, so equal
    // names at different addresses share an entry.
    if (value <= 0xFFFF)
        return value;
    return MurmurHash64A(name, std::strlen(name), 0);
}

std::uint64_t ZCNativeHandleRegistry::PenKey(std::int32_t style, std::int32_t width, tqNative::ColourRef colour)
{
    // Colour 0xFF, style 1 and width 2 give 0x000000FF00010002. The three parts stay apart as long
    // as style and width are each between 0 and 0xFFFF.
    return (static_cast<std::uint64_t>(colour) << 32) +
           (static_cast<std::uint64_t>(static_cast<std::int64_t>(style)) << 16) +
           static_cast<std::uint64_t>(static_cast<std::int64_t>(width));
}

void ZCNativeHandleRegistry::DeleteObject(tqNative::Handle handle)
{
    // A failing delete is converted and otherwise ignored: there is nobody to report it to.
    if (!tqNative::ObjectDelete(handle))
        (void)ConvertErrorWIN(tqNative::LastError());
}

template <typename Create>
tqNative::Handle ZCNativeHandleRegistry::Acquire(ZERegistryPool which, std::uint64_t key, Create create)
{
    Pool& pool = m_Pools[which];
    // Held across lookup, creation and counting, so two threads asking for the same description
    // cannot both create it. The mutex has to be recursive because AddReference locks it again.
    std::lock_guard<std::recursive_mutex> lock(pool.mutex);
    auto found = pool.entries.find(key);
    if (found != pool.entries.end())
    {
        AddReference(which, found->second.handle);
        return found->second.handle;
    }
    // A failed creation is kept like any other result: the same description answers null again.
    const tqNative::Handle handle = create();
    // An entry starts at 0 and AddReference below raises it to 1 for the caller; a second request
    // for the same key makes it 2. The reverse map has to be filled first, since AddReference
    // finds the entry through the handle.
    pool.entries[key] = Entry{handle, 0};
    pool.keys[handle] = key;
    AddReference(which, handle);
    return handle;
}

ZCSharedFont ZCNativeHandleRegistry::AcquireFont(const tqNative::LogFontRecord& description)
{
    return ZCSharedFont(
        Acquire(eRegistryFontPool, FontKey(description), [&] { return tqNative::FontCreate(description); }));
}

ZCSharedBitmap ZCNativeHandleRegistry::AcquireBitmap(std::uint32_t number)
{
    // A larger number would be taken for the address of a name by the overload called below, so it
    // gives an empty holder instead.
    if (number > 0xFFFF)
        return ZCSharedBitmap();
    return AcquireBitmap(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(number)));
}

ZCSharedBitmap ZCNativeHandleRegistry::AcquireBitmap(const char* name)
{
    // Repeats the distinction made in BitmapKey, so that a number is loaded as a number and is
    // never read as a string.
    const std::uintptr_t value = reinterpret_cast<std::uintptr_t>(name);
    return ZCSharedBitmap(Acquire(eRegistryBitmapPool, BitmapKey(name), [&] {
        return value <= 0xFFFF ? tqNative::BitmapLoadSystem(static_cast<std::uint32_t>(value))
                               : tqNative::BitmapLoadSystem(name);
    }));
}

ZCSharedPen ZCNativeHandleRegistry::AcquirePen(std::int32_t style, std::int32_t width, tqNative::ColourRef colour)
{
    return ZCSharedPen(Acquire(eRegistryPenPool, PenKey(style, width, colour),
                               [&] { return tqNative::PenCreate(style, width, colour); }));
}

void ZCNativeHandleRegistry::AddReference(ZERegistryPool which, tqNative::Handle handle)
{
    Pool& pool = m_Pools[which];
    std::lock_guard<std::recursive_mutex> lock(pool.mutex);
    auto key = pool.keys.find(handle);
    // A handle this pool did not hand out is ignored.
    if (key == pool.keys.end())
        return;
    auto entry = pool.entries.find(key->second);
    if (entry != pool.entries.end())
        ++entry->second.count;
}

void ZCNativeHandleRegistry::Release(ZERegistryPool which, tqNative::Handle handle)
{
    Pool& pool = m_Pools[which];
    std::lock_guard<std::recursive_mutex> lock(pool.mutex);
    auto key = pool.keys.find(handle);
    if (key == pool.keys.end())
        return;
    auto entry = pool.entries.find(key->second);
    if (entry == pool.entries.end())
    {
        // A handle without an entry has nothing left to count, so only its reverse mapping is
        // dropped.
        pool.keys.erase(key);
        return;
    }
    // The comparison sees the count before the decrement: 2 becomes 1 and the object stays, 1
    // becomes 0 and it is deleted.
    if (entry->second.count-- == 1)
    {
        if (entry->second.handle != tqNative::kNoHandle)
            DeleteObject(entry->second.handle);
        // Both maps must forget the object. The system can reuse a handle value, and a leftover
        // mapping would then lead to the wrong entry; the next request for this description
        // creates a new object.
        pool.entries.erase(entry);
        pool.keys.erase(key);
    }
}

// Counts descriptions, not holders, and includes those whose creation failed.
std::size_t ZCNativeHandleRegistry::EntryCount(ZERegistryPool which) const
{
    const Pool& pool = m_Pools[which];
    std::lock_guard<std::recursive_mutex> lock(pool.mutex);
    return pool.entries.size();
}

std::int32_t ZCNativeHandleRegistry::ReferenceCount(ZERegistryPool which, tqNative::Handle handle) const
{
    const Pool& pool = m_Pools[which];
    std::lock_guard<std::recursive_mutex> lock(pool.mutex);
    auto key = pool.keys.find(handle);
    // An answer of -1 means that the pool does not know the handle, as after its last release.
    if (key == pool.keys.end())
        return -1;
    auto entry = pool.entries.find(key->second);
    return entry == pool.entries.end() ? -1 : entry->second.count;
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
