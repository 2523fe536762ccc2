// The process-wide resource manager and its API: it owns every open resource container and
// serialises access to them. Containers and loaded resources travel as opaque handles.
//
// Locks are always taken in this order: the global lock (Init and Dispose only), the manager's
// lock, one container's lock. The manager's lock is let go as soon as the container's lock is held,
// so different containers work in parallel and one container's operations are serialised.
// No exception leaves a function of this API; failures are ZTErr codes.
#pragma once

#include <cstddef>
#include <set>
#include <vector>

#include "fm/zcstpath.h"
#include "fm/zfmtypes.h"
#include "rm/zcrescontainer.h"
#include "rm/zcreskey.h"
#include "thread/tqthread.h"
#include "zcfixedstring.h"
#include "zcstmemobj.h"

namespace tqTarnoV12_3_0_112 {
namespace RM {

// What GetRuntimeEnviron answers.
enum ZEManagerInitOptions : int
{
    eManagerInitDefault = 0,
    eManagerInitSharedRuntime = 5,  // the manager was started with option bit 0x20
};

// Option bit of Init that GetRuntimeEnviron reports.
const size_t kManagerOptionSharedRuntime = 0x20;

// Totals that GetResourceManagerInfo adds to.
struct ZSResourceManagerInfo
{
    size_t m_NumContainers = 0;
    size_t m_NumOpens = 0;
    size_t m_NumLoadedResources = 0;
};

// The manager object: made by Init, destroyed by Dispose.
class ZCResourceManager
{
public:
    ZCResourceManager(size_t options, const char* ownerName);
    ~ZCResourceManager();

    ZCFixedString<255> m_OwnerName;
    std::set<ZCResContainer_Base*> m_Containers;
    tqThread::ThreadMutexInited m_Lock;
    size_t m_Options;
};

// --- the manager ---
int Init(size_t options, const char* ownerName);
int Dispose();
void* GetResourceManagerObjectCurrent();
const char* GetResourceManagerObjectCurrentOwnerName();
void* GetResourceManagerObjectFromContainerPtr(ZTResContainerType* container);
ZEManagerInitOptions GetRuntimeEnviron();
int GetResourceManagerInfo(ZSResourceManagerInfo& info, ZTResContainerType* container);
void DumpResFileMap();

// --- containers ---
int OpenResContainer(const FM::ZCStPath& path, int mode, ZTResContainerType*& out, unsigned int options);
int AttachResContainer(ZTNativeDLLRefType* module, ZTResContainerType*& out, unsigned int options);
int CloseResContainer(ZTResContainerType*& container);
int DetachResContainer(ZTResContainerType*& container);
bool IsOpenResContainer(ZTResContainerType* container);
bool IsBundleResContainer(ZTResContainerType* container);
int IsResContainer(const FM::ZCStPath& path, bool& out);
bool IsResContainerFromCurrentResourceManagerObject(ZTResContainerType* container);
size_t GetRetainCount(const FM::ZCStPath& path);
size_t GetRetainCount(ZTResContainerType* container);
size_t GetOSRetainCount(ZTResContainerType* container);
int WriteResContainer(ZTResContainerType* container);
int GetContainerPath(ZTResContainerType* container, FM::ZCStPath& out);
int GetResourcesFolderPath(ZTResContainerType* container, FM::ZCStPath& out);
int GetHMODULE(ZTResContainerType* container, ZTNativeDLLRefType*& out);
int GetPathToActualFile(ZTResContainerType* container, const ZCResKey& key, FM::ZCStPath& out);
int GetPathToTheoreticalFile(ZTResContainerType* container, const ZCResKey& key, FM::ZCStPath& out);
int GetModificationTime(ZTResContainerType* container, const ZCResKey& key, long long& time);
int GetRawResSize(ZTResContainerType* container, const ZCResKey& key, size_t& size);
int GetRawResourceData(ZTResContainerType* container, const ZCResKey& key, Utils::ZCStMemObj& bytes);
int GetResTypeList(ZTResContainerType* container, std::vector<ZCFixedString<31>>& types);
int GetResIDList(ZTResContainerType* container, const ZCFixedString<31>& type, std::vector<ZCFixedString<31>>& ids);
int GetResIDList(ZTResContainerType* container, const ZCFixedString<31>& type, std::vector<short>& ids);
bool DoesResourceExist(ZTResContainerType* container, const ZCResKey& key);

// --- resources ---
bool IsResourceLoaded(ZTResContainerType* container, const ZCResKey& key, ZTResourceType*& out);
int GetAResource(ZTResContainerType* container, const ZCResKey& key, ZTResourceType*& out, unsigned int options);
int GetResourceAndData(ZTResContainerType* container, const ZCResKey& key, ZTResourceType*& out, void*& data,
                       size_t& size, unsigned int options);
// The record refers to the caller's block, which must live until the record is released.
int AddResource(ZTResContainerType* container, const ZCResKey& key, const void* data, size_t size, ZTResourceType*& out,
                unsigned int options);
int AddOrReplaceResource(ZTResContainerType* container, const ZCResKey& key, const void* data, size_t size,
                         ZTResourceType*& out, unsigned int options);
// The record gets its own copy of the bytes, freed with the record.
int AddResourceCopyData(ZTResContainerType* container, const ZCResKey& key, const void* data, size_t size,
                        ZTResourceType*& out);
int GetResData(ZTResourceType* resource, void*& data);
int GetResSize(ZTResourceType* resource, size_t& size);
int GetResInfo(ZTResourceType* resource, ZCResKey& key);
int CopyResourceToZCStMemObj(ZTResourceType* resource, Utils::ZCStMemObj& out);
int UpdateResource(ZTResourceType* resource, const void* data, size_t size);
int MarkResourceForDelete(ZTResourceType* resource);
int WriteResource(ZTResourceType* resource);
int RetainResource(ZTResourceType* resource);
int ReleaseResource(ZTResourceType*& resource);
int ReleaseResources(ZTResContainerType* container, ZTResourceType** resources, size_t count);
int ReleaseAllResources(ZTResContainerType* container);

}  // namespace RM
}  // namespace tqTarnoV12_3_0_112
