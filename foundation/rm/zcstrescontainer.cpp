// The container holders.
#include "rm/zcstrescontainer.h"

#include "utils/zlog.h"

#include <new>

#include <algorithm>

namespace tqTarnoV12_3_0_112 {
namespace RM {

namespace {

// Capacity set aside when the first resource is remembered, so that the first 32 entries need no
// reallocation.
const size_t kFirstReserve = 32;

// Ordering for std::sort: true only when a comes strictly before b, so equal strings count as
// equivalent.
bool FixedStringLess(const ZCFixedString<31>& a, const ZCFixedString<31>& b)
{
    return a.compare(b) < 0;
}

}  // namespace

// --- ZCResContainerUser ---

ZCResContainerUser::ZCResContainerUser() : m_ppContainer(nullptr) {}

// Keeps the address of the caller's handle variable, not the handle. That variable must stay alive
// for as long as this object may use it.
ZCResContainerUser::ZCResContainerUser(ZTResContainerType*& handle) : m_ppContainer(&handle) {}

// The new list starts empty, so the resources the other holder remembers are released once, by
// that holder.
ZCResContainerUser::ZCResContainerUser(const ZCResContainerUser& other) : m_ppContainer(other.m_ppContainer) {}

ZCResContainerUser& ZCResContainerUser::operator=(const ZCResContainerUser& other)
{
    // Only the reference changes hands. Resources already remembered here stay in this holder's
    // list.
    m_ppContainer = other.m_ppContainer;
    return *this;
}

ZCResContainerUser::~ZCResContainerUser()
{
    ReleaseAllLoadedResources();
}

bool ZCResContainerUser::operator==(const ZCResContainerUser& other) const
{
    // Compares the addresses of the handle variables, so two holders that reach the same container
    // through different variables are unequal.
    return m_ppContainer == other.m_ppContainer && m_LoadedResources == other.m_LoadedResources;
}

void ZCResContainerUser::RememberLoadedResource(ZTResourceType* resource)
{
    if (!resource)
        return;
    try
    {
        // clear() keeps the vector's capacity, so a list that is emptied and filled again does not
        // reserve a second time.
        if (m_LoadedResources.empty() && m_LoadedResources.capacity() < kFirstReserve)
            m_LoadedResources.reserve(kFirstReserve);
        m_LoadedResources.push_back(resource);
    }
    catch (const std::bad_alloc&)
    {
        // Not remembered: the holder releases it itself or it stays loaded until its container goes.
        ZLOG(5, "no memory to remember a loaded resource");
    }
}

void ZCResContainerUser::ReleaseAllLoadedResources()
{
    if (m_LoadedResources.empty())
        return;
    // The result is not looked at: the list is emptied either way, so a later call cannot hand
    // over the same pointers again.
    ReleaseResources(ResourceContainer(), m_LoadedResources.data(), m_LoadedResources.size());
    m_LoadedResources.clear();
}

void ZCResContainerUser::SetContainerRef(ZTResContainerType*& handle)
{
    m_ppContainer = &handle;
}

ZTResContainerType*& ZCResContainerUser::ResourceContainer() const
{
    // The function returns a reference, so it needs a real variable even without a container. Each
    // thread has its own, and it is reset on each call so that a value written through an earlier
    // reference does not come back.
    static thread_local ZTResContainerType* noContainer;
    noContainer = nullptr;
    return m_ppContainer ? *m_ppContainer : noContainer;
}

// --- ZCStResContainer ---

ZCStResContainer::ZCStResContainer(const FM::ZCStPath& path, int mode, unsigned int options)
    : m_pHandle(nullptr),
      m_Opened(false),
      m_Attached(false)
{
    const int err = OpenResContainer(path, mode, m_pHandle, options);
    SetError(err);
    // Set only on success, because the destructor closes the container on the strength of this
    // flag.
    m_Opened = err == eNoErr;
    if (m_Opened)
        SetContainerRef(m_pHandle);
}

ZCStResContainer::ZCStResContainer(ZTNativeDLLRefType* module, unsigned int options)
    : m_pHandle(nullptr),
      m_Opened(false),
      m_Attached(false)
{
    const int err = AttachResContainer(module, m_pHandle, options);
    SetError(err);
    // Makes the destructor detach the container instead of closing it.
    m_Attached = err == eNoErr;
    if (m_Attached)
        SetContainerRef(m_pHandle);
}

ZCStResContainer::ZCStResContainer(ZTResContainerType* container)
    : m_pHandle(container),
      m_Opened(false),
      m_Attached(false)
{
    // Both flags stay false, so the destructor releases the remembered resources but leaves the
    // handle open.
    SetContainerRef(m_pHandle);
}

ZCStResContainer::~ZCStResContainer()
{
    if (IsValid() && GetError() == eNoErr)
    {
        // Must come before the container is closed or detached, since the release passes the
        // container's handle along with the resources.
        ReleaseAllLoadedResources();
        if (m_Attached)
            SetError(DetachResContainer(m_pHandle));
        else if (m_Opened)
            SetError(CloseResContainer(m_pHandle));
    }
}

bool ZCStResContainer::IsValidSelf() const
{
    return m_pHandle != nullptr;
}

bool ZCStResContainer::DoesNativeResourceExist(const ZCResKey& key) const
{
    return DoesResourceExist(m_pHandle, key);
}

int ZCStResContainer::GetContainerPath(FM::ZCStPath& path) const
{
    // The RM:: prefix is needed: inside the class the plain name finds this member, which hides
    // the manager's function.
    return RM::GetContainerPath(m_pHandle, path);
}

int ZCStResContainer::GetPathToActualFile(const ZCResKey& key, FM::ZCStPath& path) const
{
    return RM::GetPathToActualFile(m_pHandle, key, path);
}

int ZCStResContainer::GetRawResSize(const ZCResKey& key, size_t& size) const
{
    return RM::GetRawResSize(m_pHandle, key, size);
}

int ZCStResContainer::GetResourcesFolderPath(FM::ZCStPath& path) const
{
    return RM::GetResourcesFolderPath(m_pHandle, path);
}

// Asks for the types first, then for the ids of each type, and appends one key per pair. Keys
// already in the caller's vector are kept.
int ZCStResContainer::GetResourceList(std::vector<ZCResKey>& keys) const
{
    try
    {
        std::vector<ZCFixedString<31>> types;
        int err = GetResTypeList(m_pHandle, types);
        if (err != eNoErr)
            return err;
        std::sort(types.begin(), types.end(), FixedStringLess);
        for (const ZCFixedString<31>& type : types)
        {
            std::vector<ZCFixedString<31>> ids;
            err = GetResIDList(m_pHandle, type, ids);
            // A type whose ids cannot be listed is skipped, and the remaining types are still
            // collected.
            if (err != eNoErr)
                continue;
            std::sort(ids.begin(), ids.end(), FixedStringLess);
            for (const ZCFixedString<31>& id : ids)
                keys.emplace_back(type, id);
        }
        return err;
    }
    catch (const std::bad_alloc&)
    {
        return eMemNewFailed;
    }
}

// Appends the ids in the order the manager gives them; unlike GetResourceList, nothing is sorted
// here.
int ZCStResContainer::GetResourceListByType(const ZCFixedString<31>& type, std::vector<ZCResKey>& keys) const
{
    try
    {
        std::vector<ZCFixedString<31>> ids;
        const int err = GetResIDList(m_pHandle, type, ids);
        if (err == eNoErr)
            for (const ZCFixedString<31>& id : ids)
                keys.emplace_back(type, id);
        return err;
    }
    catch (const std::bad_alloc&)
    {
        return eMemNewFailed;
    }
}

}  // namespace RM
}  // namespace tqTarnoV12_3_0_112
