// The resource manager: container look-up under the manager's lock, the container's lock for every
// operation, and the API functions, each of which turns any exception into a code.
#include "rm/zcresmanager.h"

#include <atomic>
#include <memory>
#include <new>

#include "rm/zcrescontainer_bundle.h"
#include "rm/zlibrarystatics.h"
#include "zlog.h"
#include "zunumbers.h"

namespace tqTarnoV12_3_0_112 {
namespace RM {

namespace {

// The one manager of the process, null before Init and after Dispose. Those two change it under
// the global mutex; the other functions read it without that mutex, which is why it is atomic.
std::atomic<ZCResourceManager*> g_pCurrentManager(nullptr);

// Holds a lock for a scope.
class ZCScopedObtain
{
public:
    explicit ZCScopedObtain(tqThread::ThreadMutexInited& mutex) : m_Mutex(mutex) { m_Mutex.obtain(); }
    ~ZCScopedObtain() { m_Mutex.release(); }
    ZCScopedObtain(const ZCScopedObtain&) = delete;
    ZCScopedObtain& operator=(const ZCScopedObtain&) = delete;

private:
    tqThread::ThreadMutexInited& m_Mutex;
};

// The container look-up of every container operation: under the manager's lock the handle is
// checked against the open set and the container's lock taken; the manager's lock is then let go.
// The container's lock is held until the guard goes.
class ZCContainerAccess
{
public:
    explicit ZCContainerAccess(ZTResContainerType* handle) : m_Error(eNoErr), m_pContainer(nullptr)
    {
        // The error codes tell the cases apart: no manager gives eSomeThingNotInitailzed, a null
        // handle eMemNullPointer, and a handle that is not in the open set eRMContainerNotFound.
        ZCResourceManager* manager = g_pCurrentManager.load();
        if (!manager)
        {
            m_Error = eSomeThingNotInitailzed;
            return;
        }
        ZCScopedObtain managerLock(manager->m_Lock);
        ZCResContainer_Base* container = ToContainer(handle);
        // The container is not touched until its address has been found in the set, so a handle
        // that was already closed is answered with a code instead of being read.
        if (!container)
            m_Error = eMemNullPointer;
        else if (manager->m_Containers.count(container) == 0)
            m_Error = eRMContainerNotFound;
        else
        {
            // Taken while the manager's lock is still held: DestroyContainer runs under that lock
            // too, so the container cannot disappear between the check and this line. The price is
            // that waiting here for a busy container also holds up look-ups of other containers.
            container->m_Lock.obtain();
            m_pContainer = container;
        }
    }
    ~ZCContainerAccess()
    {
        // A failed look-up took no container lock, so there is nothing to release. The manager's
        // lock already went at the end of the constructor.
        if (m_pContainer)
            m_pContainer->m_Lock.release();
    }
    ZCContainerAccess(const ZCContainerAccess&) = delete;
    ZCContainerAccess& operator=(const ZCContainerAccess&) = delete;

    // Must be checked before -> or * is used: with any code but eNoErr the container pointer is
    // null.
    int Error() const { return m_Error; }
    ZCResContainer_Base* operator->() const { return m_pContainer; }
    ZCResContainer_Base& operator*() const { return *m_pContainer; }

private:
    int m_Error;
    ZCResContainer_Base* m_pContainer;
};

// Runs f and turns anything it throws into a code: a thrown int is that code.
template <class F>
int Guarded(F&& f)
{
    // The API functions report by code, so nothing thrown inside f may pass this point. Locks held
    // by guards inside f are released by the unwinding before a handler runs.
    try
    {
        return f();
    }
    catch (int err)
    {
        return err;
    }
    catch (const std::bad_alloc&)
    {
        // This handler must stand before the one for std::exception, the base class of bad_alloc;
        // otherwise a failed allocation would be reported as eExceptionErr.
        return eMemNewFailed;
    }
    catch (const std::exception& e)
    {
        ZLOG(6, "resource manager: " << e.what());
        return eExceptionErr;
    }
    catch (...)
    {
        return eExceptionErr;
    }
}

// Runs f on the container behind a handle. During f the container's lock is held but the manager's
// is not, so a long operation leaves other containers usable. The guard lives inside Guarded, so
// the lock is released on a throw as well as on a return.
template <class F>
int OnContainer(ZTResContainerType* handle, F&& f)
{
    return Guarded([&]() -> int {
        ZCContainerAccess access(handle);
        if (access.Error() != eNoErr)
            return access.Error();
        return f(*access);
    });
}

// The record's container is found first: a null record is eRMInvalidResRef, a record without a
// container eMemNullPointer.
template <class F>
int OnRecord(ZTResourceType* handle, F&& f)
{
    // The handle must refer to a live record, because m_pContainer is read before any lock is
    // taken.
    ZSResRecord* record = ToRecord(handle);
    if (!record)
        return eRMInvalidResRef;
    if (!record->m_pContainer)
        return eMemNullPointer;
    // Going back through the container's handle puts it through the same check against the open
    // set as a handle from the caller, and f then runs under that container's lock.
    return OnContainer(ToHandle(record->m_pContainer),
                       [&](ZCResContainer_Base& container) { return f(container, record); });
}

// A bool or count answer: the fallback when the look-up fails or anything throws.
template <class T, class F>
T Answer(ZTResContainerType* handle, T fallback, F&& f)
{
    // The error code is dropped, so a caller cannot tell a real false or 0 from a failed look-up.
    T result = fallback;
    const int err = OnContainer(handle, [&](ZCResContainer_Base& container) {
        result = f(container);
        return eNoErr;
    });
    return err == eNoErr ? result : fallback;
}

// Takes a container out of the set and destroys it once no operation runs on it any more.
void DestroyContainer(ZCResourceManager& manager, ZCResContainer_Base* container)
{
    // The caller must hold the manager's lock. Obtaining the container's lock waits for a running
    // operation to end, and no new one can queue up because look-ups need the manager's lock
    // first. The lock is released before the delete because it is a member of the container.
    container->m_Lock.obtain();
    manager.m_Containers.erase(container);
    container->m_Lock.release();
    delete container;
}

// Shared by OpenResContainer and AttachResContainer. The manager's lock is held from the search to
// the insertion, so two threads opening the same path get one container and not two. out is
// written only on success.
int OpenOrAttach(const ZCResContainerInfo& info, bool attach, ZTResContainerType*& out)
{
    ZCResourceManager* manager = g_pCurrentManager.load();
    if (!manager)
        return eSomeThingNotInitailzed;
    ZCScopedObtain managerLock(manager->m_Lock);
    if (!info.IsValid())
        return info.GetError();
    for (ZCResContainer_Base* container : manager->m_Containers)
    {
        // A container is identified by its resources path. A second open of the same path returns
        // the same handle with m_OpenCount raised from 1 to 2, and it then takes two closes to
        // destroy it.
        if (container->GetResourcesPath() == info.GetResourcesPath())
        {
            ZCScopedObtain containerLock(container->m_Lock);
            ++container->m_OpenCount;
            // A container first opened by path may have no module yet and gets the one being
            // attached; a module it already has is kept.
            if (attach && !container->GetModule())
                container->SetModule(info.GetModule());
            container->NotifyReopened();
            out = ToHandle(container);
            return eNoErr;
        }
    }
    // Owned by the unique_ptr until it is in the set, so the early returns below and a throwing
    // insert destroy it.
    std::unique_ptr<ZCResContainer_Base> container(info.CreateContainer());
    if (!container)
        return eMemNewFailed;
    if (!container->IsValid())
    {
        const int err = container->GetError();
        ZLOG(6, "resource container " << info.GetPath().GetPathString() << " is invalid: " << err);
        // Attaching reports the container's own error, opening a general one. An error of
        // eRMInvalidNativeResContainer, as ZCResContainer_dll sets it, reaches a caller who
        // attaches, while a caller who opens gets eRMInvalidResContainer and finds the cause in
        // the log.
        return attach ? err : eRMInvalidResContainer;
    }
    container->m_OpenCount = 1;
    container->m_pManager = manager;
    // The insertion can throw, so ownership is given up only after it has succeeded. From here on
    // the set holds the container until DestroyContainer.
    manager->m_Containers.insert(container.get());
    out = ToHandle(container.release());
    return eNoErr;
}

}  // namespace

// A null owner name is stored as an empty text, so GetResourceManagerObjectCurrentOwnerName gives
// the same answer for it as for no manager at all.
ZCResourceManager::ZCResourceManager(size_t options, const char* ownerName)
    : m_OwnerName(ownerName ? ownerName : ""),
      m_Options(options)
{
    m_Lock.init();
}

ZCResourceManager::~ZCResourceManager() = default;

// --- the manager ---

int Init(size_t options, const char* ownerName)
{
    return Guarded([&]() -> int {
        ZCScopedObtain globalLock(GetResourceManagerGlobalMutex());
        // A later Init succeeds but changes nothing: the options and owner name of the first call
        // stay. Calls are not counted, so a single Dispose ends the manager however often Init was
        // called.
        if (!g_pCurrentManager.load())
            g_pCurrentManager.store(new ZCResourceManager(options, ownerName));
        return eNoErr;
    });
}

int Dispose()
{
    return Guarded([&]() -> int {
        // Locks are taken in the order global mutex, manager, container. New code must keep to it,
        // or two threads could wait for each other.
        ZCScopedObtain globalLock(GetResourceManagerGlobalMutex());
        ZCResourceManager* manager = g_pCurrentManager.load();
        if (!manager)
            return eNoErr;
        {
            // The inner block ends this guard before the manager, which contains the lock, is
            // deleted.
            ZCScopedObtain managerLock(manager->m_Lock);
            // Containers go whatever their m_OpenCount is, so handles still held by callers become
            // invalid here. The loop takes the first element anew each time because
            // DestroyContainer erases it from the set, which would invalidate a running iterator.
            while (!manager->m_Containers.empty())
                DestroyContainer(*manager, *manager->m_Containers.begin());
        }
        // Cleared before the delete, so that a function called from now on finds no manager rather
        // than a deleted one.
        g_pCurrentManager.store(nullptr);
        delete manager;
        return eNoErr;
    });
}

void* GetResourceManagerObjectCurrent()
{
    return g_pCurrentManager.load();
}

const char* GetResourceManagerObjectCurrentOwnerName()
{
    // The text belongs to the manager: the pointer is good until Dispose, and a caller who needs
    // it longer must copy it.
    ZCResourceManager* manager = g_pCurrentManager.load();
    return manager ? manager->m_OwnerName.c_str() : "";
}

void* GetResourceManagerObjectFromContainerPtr(ZTResContainerType* container)
{
    // Reads the container without a look-up or a lock, so apart from null the handle must be of an
    // open container.
    return container ? ToContainer(container)->m_pManager : nullptr;
}

ZEManagerInitOptions GetRuntimeEnviron()
{
    ZCResourceManager* manager = g_pCurrentManager.load();
    return manager && (manager->m_Options & kManagerOptionSharedRuntime) ? eManagerInitSharedRuntime
                                                                         : eManagerInitDefault;
}

int GetResourceManagerInfo(ZSResourceManagerInfo& info, ZTResContainerType* handle)
{
    // The figures are added to info, not assigned, so the caller must start from zeros. With two
    // containers, one opened twice and one once, zeros become 2 containers and 3 opens.
    return Guarded([&]() -> int {
        ZCResourceManager* manager = g_pCurrentManager.load();
        if (!manager)
            return eSomeThingNotInitailzed;
        ZCScopedObtain managerLock(manager->m_Lock);
        // A null handle means all containers. An unknown one is eRMInvalidResContainer here, not
        // the eRMContainerNotFound that the container operations give.
        ZCResContainer_Base* only = ToContainer(handle);
        if (only && manager->m_Containers.count(only) == 0)
            return eRMInvalidResContainer;
        for (ZCResContainer_Base* container : manager->m_Containers)
        {
            if (only && container != only)
                continue;
            // The manager's lock stays held over the whole loop, so the set cannot change under
            // it; the container's lock is added because operations on it change its counts without
            // the manager's lock.
            ZCScopedObtain containerLock(container->m_Lock);
            info.m_NumContainers += 1;
            info.m_NumOpens += static_cast<size_t>(container->m_OpenCount);
            info.m_NumLoadedResources += container->GetLoadedCount();
        }
        return eNoErr;
    });
}

void DumpResFileMap()
{
    Guarded([&]() -> int {
        ZCResourceManager* manager = g_pCurrentManager.load();
        if (!manager)
            return eNoErr;
        ZCScopedObtain managerLock(manager->m_Lock);
        for (ZCResContainer_Base* container : manager->m_Containers)
            ZCScopedObtain containerLock(container->m_Lock);
        return eNoErr;
    });
}

// --- containers ---

int OpenResContainer(const FM::ZCStPath& path, int mode, ZTResContainerType*& out, unsigned int options)
{
    out = nullptr;
    return Guarded([&]() -> int { return OpenOrAttach(ZCResContainerInfo(path, options, mode), false, out); });
}

int AttachResContainer(ZTNativeDLLRefType* module, ZTResContainerType*& out, unsigned int options)
{
    // Unlike OpenResContainer, this leaves out untouched when it fails.
    return Guarded([&]() -> int { return OpenOrAttach(ZCResContainerInfo(module, options), true, out); });
}

int CloseResContainer(ZTResContainerType*& handle)
{
    return Guarded([&]() -> int {
        ZCResourceManager* manager = g_pCurrentManager.load();
        ZCResContainer_Base* container = ToContainer(handle);
        if (!container)
            return eMemNullPointer;
        // The caller's handle is cleared before the checks that follow, so it is gone even when
        // the result is an error or when other opens keep the container alive.
        handle = nullptr;
        if (!manager)
            return eSomeThingNotInitailzed;
        ZCScopedObtain managerLock(manager->m_Lock);
        if (manager->m_Containers.count(container) == 0)
            return eRMContainerNotFound;
        container->m_Lock.obtain();
        // Each successful open or attach needs one close. At a count of 2 this leaves 1 and the
        // container stays, with its handle valid for the other holders; at 1 it falls to 0 and the
        // container is destroyed below.
        if (--container->m_OpenCount > 0)
        {
            container->NotifyStillOpen();
            container->m_Lock.release();
            return eNoErr;
        }
        // DestroyContainer obtains this lock itself. Letting it go in between admits nobody, since
        // the manager's lock is still held.
        container->m_Lock.release();
        DestroyContainer(*manager, container);
        return eNoErr;
    });
}

int DetachResContainer(ZTResContainerType*& handle)
{
    // Opens and attaches share one count, so there is nothing separate to undo for an attach.
    return CloseResContainer(handle);
}

bool IsOpenResContainer(ZTResContainerType* handle)
{
    ZCResourceManager* manager = g_pCurrentManager.load();
    if (!manager || !handle)
        return false;
    // The answer holds only for the moment of the call: another thread may close the container as
    // soon as the lock is released.
    ZCScopedObtain managerLock(manager->m_Lock);
    return manager->m_Containers.count(ToContainer(handle)) != 0;
}

bool IsBundleResContainer(ZTResContainerType* handle)
{
    // The test is on the actual class of the container, not on its path. A failed look-up also
    // gives false.
    return Answer(handle, false,
                  [](ZCResContainer_Base& c) { return dynamic_cast<ZCResContainer_Bundle*>(&c) != nullptr; });
}

int IsResContainer(const FM::ZCStPath& path, bool& out)
{
    return Guarded([&]() -> int {
        // Judged from the path alone: it works without a manager and opens nothing.
        out = FM::IsExistingBundle(path) || IsNativeResourceFile(path);
        return eNoErr;
    });
}

bool IsResContainerFromCurrentResourceManagerObject(ZTResContainerType* handle)
{
    // A null handle counts as belonging to the current manager, even when there is none. Any other
    // handle is read without a look-up and must be of an open container.
    if (!handle)
        return true;
    return ToContainer(handle)->m_pManager == g_pCurrentManager.load();
}

size_t GetRetainCount(const FM::ZCStPath& path)
{
    size_t count = 0;
    Guarded([&]() -> int {
        ZCResourceManager* manager = g_pCurrentManager.load();
        if (!manager)
            return eSomeThingNotInitailzed;
        ZCScopedObtain managerLock(manager->m_Lock);
        // The path is compared with the resources path, the same value OpenOrAttach searches by.
        // That search keeps a path from being in the set twice, so the first match is the answer;
        // without a match the count stays 0.
        for (ZCResContainer_Base* container : manager->m_Containers)
            if (container->GetResourcesPath() == path)
            {
                ZCScopedObtain containerLock(container->m_Lock);
                count = static_cast<size_t>(container->m_OpenCount);
                break;
            }
        return eNoErr;
    });
    return count;
}

size_t GetRetainCount(ZTResContainerType* handle)
{
    return Answer(handle, size_t(0), [](ZCResContainer_Base& c) { return static_cast<size_t>(c.m_OpenCount); });
}

size_t GetOSRetainCount(ZTResContainerType*)
{
    return 0;
}

int WriteResContainer(ZTResContainerType* handle)
{
    return OnContainer(handle, [](ZCResContainer_Base& c) { return c.WriteResContainer(); });
}

int GetContainerPath(ZTResContainerType* handle, FM::ZCStPath& out)
{
    return OnContainer(handle, [&](ZCResContainer_Base& c) {
        // The container returns a reference to a path of its own, so it is copied out while the
        // lock still keeps the container in place.
        out = c.GetContainerPath();
        return eNoErr;
    });
}

int GetResourcesFolderPath(ZTResContainerType* handle, FM::ZCStPath& out)
{
    return OnContainer(handle, [&](ZCResContainer_Base& c) {
        out = c.GetResourcesFolderPath();
        return eNoErr;
    });
}

int GetHMODULE(ZTResContainerType* handle, ZTNativeDLLRefType*& out)
{
    return OnContainer(handle, [&](ZCResContainer_Base& c) { return c.GetHMODULE(out); });
}

int GetPathToActualFile(ZTResContainerType* handle, const ZCResKey& key, FM::ZCStPath& out)
{
    return OnContainer(handle, [&](ZCResContainer_Base& c) { return c.GetPathToActualFile(key, out); });
}

int GetPathToTheoreticalFile(ZTResContainerType* handle, const ZCResKey& key, FM::ZCStPath& out)
{
    return OnContainer(handle, [&](ZCResContainer_Base& c) { return c.GetPathToTheoreticalFile(key, out); });
}

int GetModificationTime(ZTResContainerType* handle, const ZCResKey& key, long long& time)
{
    return OnContainer(handle, [&](ZCResContainer_Base& c) {
        FM::ZCStPath path;
        const int err = c.GetPathToActualFile(key, path);
        // Set only when a file was found; on an error the caller's time keeps its old value.
        if (err == eNoErr)
            time = path.GetFileLastWriteTime();
        return err;
    });
}

int GetRawResSize(ZTResContainerType* handle, const ZCResKey& key, size_t& size)
{
    return OnContainer(handle, [&](ZCResContainer_Base& c) { return c.GetRawResSize(key, size); });
}

int GetRawResourceData(ZTResContainerType* handle, const ZCResKey& key, Utils::ZCStMemObj& bytes)
{
    return OnContainer(handle, [&](ZCResContainer_Base& c) { return c.GetRawResourceData(key, bytes); });
}

int GetResTypeList(ZTResContainerType* handle, std::vector<ZCFixedString<31>>& types)
{
    return OnContainer(handle, [&](ZCResContainer_Base& c) { return c.GetResTypeList(types); });
}

int GetResIDList(ZTResContainerType* handle, const ZCFixedString<31>& type, std::vector<ZCFixedString<31>>& ids)
{
    return OnContainer(handle, [&](ZCResContainer_Base& c) { return c.GetResIDList(type, ids); });
}

int GetResIDList(ZTResContainerType* handle, const ZCFixedString<31>& type, std::vector<short>& ids)
{
    std::vector<ZCFixedString<31>> texts;
    int err = GetResIDList(handle, type, texts);
    if (err != eNoErr)
        return err;
    return Guarded([&]() -> int {
        for (const ZCFixedString<31>& text : texts)
        {
            short id = 0;
            err = ZUAtoi(text.c_str(), id);
            ids.push_back(id);
        }
        return err;
    });
}

bool DoesResourceExist(ZTResContainerType* handle, const ZCResKey& key)
{
    return Answer(handle, false, [&](ZCResContainer_Base& c) { return c.DoesResourceExist(key); });
}

// --- resources ---

bool IsResourceLoaded(ZTResContainerType* handle, const ZCResKey& key, ZTResourceType*& out)
{
    // Cleared first, because a failed look-up never reaches the lambda and would otherwise leave
    // an old handle in place.
    out = nullptr;
    return Answer(handle, false, [&](ZCResContainer_Base& c) {
        ZSResRecord* record = nullptr;
        const bool loaded = c.IsResourceLoaded(key, record);
        out = ToHandle(record);
        return loaded;
    });
}

int GetAResource(ZTResContainerType* handle, const ZCResKey& key, ZTResourceType*& out, unsigned int options)
{
    out = nullptr;
    return OnContainer(handle, [&](ZCResContainer_Base& c) {
        // The container works with its own record type, so the result goes through a local that
        // starts as null and is turned into a handle afterwards. That happens on an error too: out
        // then holds whatever the container left in the record.
        ZSResRecord* record = nullptr;
        const int err = c.GetAResource(key, record, options);
        out = ToHandle(record);
        return err;
    });
}

int GetResourceAndData(ZTResContainerType* handle, const ZCResKey& key, ZTResourceType*& out, void*& data, size_t& size,
                       unsigned int options)
{
    return OnContainer(handle, [&](ZCResContainer_Base& c) {
        ZSResRecord* record = nullptr;
        const int err = c.GetResourceAndData(key, record, data, size, options);
        // Here out is written only on success and not cleared beforehand, in contrast to
        // GetAResource. The caller must go by the returned code and not by the handle.
        if (err == eNoErr)
            out = ToHandle(record);
        return err;
    });
}

int AddResource(ZTResContainerType* handle, const ZCResKey& key, const void* data, size_t size, ZTResourceType*& out,
                unsigned int options)
{
    out = nullptr;
    return OnContainer(handle, [&](ZCResContainer_Base& c) {
        ZSResRecord* record = nullptr;
        const int err = c.AddResource(key, data, size, record, options);
        out = ToHandle(record);
        return err;
    });
}

int AddOrReplaceResource(ZTResContainerType* handle, const ZCResKey& key, const void* data, size_t size,
                         ZTResourceType*& out, unsigned int options)
{
    out = nullptr;
    return OnContainer(handle, [&](ZCResContainer_Base& c) {
        ZSResRecord* record = nullptr;
        const int err = c.AddOrReplaceResource(key, data, size, record, options);
        out = ToHandle(record);
        return err;
    });
}

int AddResourceCopyData(ZTResContainerType* handle, const ZCResKey& key, const void* data, size_t size,
                        ZTResourceType*& out)
{
    out = nullptr;
    return OnContainer(handle, [&](ZCResContainer_Base& c) {
        ZSResRecord* record = nullptr;
        const int err = c.AddResourceCopyData(key, data, size, record);
        out = ToHandle(record);
        return err;
    });
}

int GetResData(ZTResourceType* handle, void*& data)
{
    // The lock covers only the fetching of the pointer, not its use. The caller must keep the
    // record retained while working with the data.
    data = nullptr;
    return OnRecord(handle,
                    [&](ZCResContainer_Base&, ZSResRecord* r) { return ZCResContainer_Base::GetResData(r, data); });
}

int GetResSize(ZTResourceType* handle, size_t& size)
{
    size = 0;
    return OnRecord(handle,
                    [&](ZCResContainer_Base&, ZSResRecord* r) { return ZCResContainer_Base::GetResSize(r, size); });
}

int GetResInfo(ZTResourceType* handle, ZCResKey& key)
{
    return OnRecord(handle,
                    [&](ZCResContainer_Base&, ZSResRecord* r) { return ZCResContainer_Base::GetResInfo(r, key); });
}

int CopyResourceToZCStMemObj(ZTResourceType* handle, Utils::ZCStMemObj& out)
{
    size_t size = 0;
    int err = GetResSize(handle, size);
    if (err != eNoErr)
        return err;
    void* data = nullptr;
    err = GetResData(handle, data);
    if (err != eNoErr)
        return err;
    // This copy runs outside OnRecord, so it needs a Guarded of its own to turn a throw into a
    // code.
    return Guarded([&]() -> int { return out.Assign(static_cast<const char*>(data), size); });
}

int UpdateResource(ZTResourceType* handle, const void* data, size_t size)
{
    return OnRecord(handle, [&](ZCResContainer_Base& c, ZSResRecord* r) { return c.UpdateResource(r, data, size); });
}

int MarkResourceForDelete(ZTResourceType* handle)
{
    return OnRecord(handle, [&](ZCResContainer_Base& c, ZSResRecord* r) { return c.MarkResourceForDelete(r); });
}

int WriteResource(ZTResourceType* handle)
{
    return OnRecord(handle, [&](ZCResContainer_Base& c, ZSResRecord* r) { return c.WriteResource(r); });
}

// Under the container's lock, so it cannot race with a release of the same record.
int RetainResource(ZTResourceType* handle)
{
    return OnRecord(handle, [&](ZCResContainer_Base& c, ZSResRecord* r) { return c.RetainResource(r); });
}

int ReleaseResource(ZTResourceType*& handle)
{
    return OnRecord(handle, [&](ZCResContainer_Base& c, ZSResRecord* r) {
        const int err = c.ReleaseResource(r);
        // OnRecord passes in a non-null r, so a null one here was set by the container's release.
        // The caller's handle is cleared only in that case; otherwise it stays as it was.
        if (!r)
            handle = nullptr;
        return err;
    });
}

int ReleaseResources(ZTResContainerType* container, ZTResourceType** resources, size_t count)
{
    // The caller's array is handed over in place, its handles being record pointers under another
    // type. The lock is taken once for the whole array, and it is the lock of the given container,
    // so the records should all be its own.
    return OnContainer(container, [&](ZCResContainer_Base& c) {
        return c.ReleaseResources(reinterpret_cast<ZSResRecord**>(resources), count);
    });
}

int ReleaseAllResources(ZTResContainerType* container)
{
    return OnContainer(container, [](ZCResContainer_Base& c) { return c.ReleaseAllResources(); });
}

}  // namespace RM
}  // namespace tqTarnoV12_3_0_112
