// Resource containers: the description that decides from a path or a module which kind of
// container to make, and the base that keeps the table of loaded resources with their reference
// counts, runs the converters and drives the write-back of added, changed and deleted resources.
// Callers never see these classes: the manager hands out opaque handles.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "fm/zcstpath.h"
#include "fm/zfmtypes.h"
#include "rm/zcreskey.h"
#include "thread/tqthread.h"
#include "zcfixedstring.h"
#include "zcstmemobj.h"
#include "zterr.h"

namespace tqTarnoV12_3_0_112 {
// An open resource container, as the manager hands it out.
struct ZTResContainerType;
// A loaded resource, as the manager hands it out.
struct ZTResourceType;

namespace RM {
class ZCResourceManager;
}  // namespace RM
}  // namespace tqTarnoV12_3_0_112

class ZCResContainer_Base;

// Container kinds of a description.
enum ZEResContainerKind : int
{
    eResContainerNone = 0,
    eResContainerBundle = 1,
    eResContainerModule = 2,
};

// Options bit: open the module inside a bundle rather than the bundle's resource folders.
const unsigned int kResContainerOptionModule = 2;

// Record flags.
enum ZEResRecordFlags : unsigned int
{
    eResRecordNew = 0x2,       // added, not yet in the container
    eResRecordModified = 0x4,  // bytes changed since loading
    eResRecordDelete = 0x10,   // marked for deletion
};

// One loaded resource: what a ZTResourceType* points to.
struct ZSResRecord
{
    ZCResKey m_Key;
    tqTarnoV12_3_0_112::RM::ZCResData m_Data;
    int m_RefCount = 0;
    unsigned int m_Flags = 0;
    ZSResRecord* m_pParent = nullptr;
    ZCResContainer_Base* m_pContainer = nullptr;
    // A copy of the caller's bytes made for the record (AddResourceCopyData); freed with the record.
    void* m_pOwnedData = nullptr;

    ~ZSResRecord();
};

inline ZSResRecord* ToRecord(tqTarnoV12_3_0_112::ZTResourceType* r)
{
    return reinterpret_cast<ZSResRecord*>(r);
}
inline tqTarnoV12_3_0_112::ZTResourceType* ToHandle(ZSResRecord* r)
{
    return reinterpret_cast<tqTarnoV12_3_0_112::ZTResourceType*>(r);
}

// True for a file (not a folder) with the extension dll, exe, vst3, dpm or aaxplugin, any case.
bool IsNativeResourceFile(const tqTarnoV12_3_0_112::FM::ZCStPath& path);

// Which container a path or a loaded module makes, and the paths it uses.
class ZCResContainerInfo : public ZUValidatable
{
public:
    ZCResContainerInfo(const tqTarnoV12_3_0_112::FM::ZCStPath& path, unsigned int options, int mode);
    ZCResContainerInfo(tqTarnoV12_3_0_112::ZTNativeDLLRefType* module, unsigned int options);
    ZCResContainerInfo(const ZCResContainerInfo& other) = default;
    ~ZCResContainerInfo() override;

    // A new container of this description's kind (null for none). May throw std::bad_alloc.
    ZCResContainer_Base* CreateContainer() const;

    const tqTarnoV12_3_0_112::FM::ZCStPath& GetPath() const { return m_Path; }
    const tqTarnoV12_3_0_112::FM::ZCStPath& GetResourcesPath() const { return m_ResourcesPath; }
    const tqTarnoV12_3_0_112::FM::ZCStPath& GetBundlePath() const { return m_BundlePath; }
    unsigned int GetOptions() const { return m_Options; }
    int GetMode() const { return m_Mode; }
    int GetKind() const { return m_Kind; }
    tqTarnoV12_3_0_112::ZTNativeDLLRefType* GetModule() const { return m_pModule; }
    void SetModule(tqTarnoV12_3_0_112::ZTNativeDLLRefType* module) { m_pModule = module; }

protected:
    bool IsValidSelf() const override;

    tqTarnoV12_3_0_112::FM::ZCStPath m_Path;
    unsigned int m_Options;
    int m_Mode;
    tqTarnoV12_3_0_112::FM::ZCStPath m_ResourcesPath;
    tqTarnoV12_3_0_112::FM::ZCStPath m_BundlePath;
    int m_Kind;
    tqTarnoV12_3_0_112::ZTNativeDLLRefType* m_pModule;
};

// The table of loaded resources and the write-back protocol shared by every container kind. Every
// operation runs under the container's lock, taken by the manager (see zcresmanager.h).
class ZCResContainer_Base : public ZCResContainerInfo
{
public:
    explicit ZCResContainer_Base(const ZCResContainerInfo& info);
    ~ZCResContainer_Base() override;

    // --- operations of the container kinds ---
    virtual int GetRawResSize(const ZCResKey& key, size_t& size);
    virtual bool DoesResourceExist(const ZCResKey& key) = 0;
    virtual const tqTarnoV12_3_0_112::FM::ZCStPath& GetContainerPath() = 0;
    virtual const tqTarnoV12_3_0_112::FM::ZCStPath& GetResourcesFolderPath() = 0;
    virtual int GetPathToActualFile(const ZCResKey& key, tqTarnoV12_3_0_112::FM::ZCStPath& path) = 0;
    virtual int GetPathToTheoreticalFile(const ZCResKey& key, tqTarnoV12_3_0_112::FM::ZCStPath& path) = 0;
    virtual int GetResTypeList(std::vector<ZCFixedString<31>>& types) = 0;
    virtual int GetResIDList(const ZCFixedString<31>& type, std::vector<ZCFixedString<31>>& ids) = 0;
    virtual void NotifyReopened();
    virtual void NotifyStillOpen();
    virtual bool IsNativeResContainer();
    virtual int GetRawResourceData(const ZCResKey& key, tqTarnoV12_3_0_112::Utils::ZCStMemObj& bytes);
    virtual int GetHMODULE(tqTarnoV12_3_0_112::ZTNativeDLLRefType*& module);
    virtual int LoadResourceData(ZSResRecord& record) = 0;
    virtual int AddNativeResource(ZSResRecord& record) = 0;
    virtual int WriteNativeResource(ZSResRecord& record) = 0;
    virtual int DeleteNativeResource(ZSResRecord& record) = 0;
    virtual int BeginWrite();
    virtual int EndWrite();
    virtual int FinishWrite();

    // --- the table ---
    int GetAResource(const ZCResKey& key, ZSResRecord*& out, unsigned int options);
    int AddResource(const ZCResKey& key, const void* data, size_t size, ZSResRecord*& out, unsigned int options);
    int AddOrReplaceResource(const ZCResKey& key, const void* data, size_t size, ZSResRecord*& out,
                             unsigned int options);
    int AddResourceCopyData(const ZCResKey& key, const void* data, size_t size, ZSResRecord*& out);
    int GetResourceAndData(const ZCResKey& key, ZSResRecord*& out, void*& data, size_t& size, unsigned int options);
    int UpdateResource(ZSResRecord* record, const void* data, size_t size);
    int ReleaseResource(ZSResRecord*& record);
    int ReleaseResources(ZSResRecord** records, size_t count);
    int ReleaseAllResources();
    int RetainResource(ZSResRecord* record);
    int MarkResourceForDelete(ZSResRecord* record);
    bool IsResourceLoaded(const ZCResKey& key, ZSResRecord*& out);
    static int GetResData(ZSResRecord* record, void*& data);
    static int GetResSize(ZSResRecord* record, size_t& size);
    static int GetResInfo(ZSResRecord* record, ZCResKey& key);
    // Writes every added, changed and deleted resource. A record keeps its flag until its own write
    // succeeded; the first failed write is reported once every record had its turn.
    int WriteResContainer();
    int WriteResource(ZSResRecord* record);

    // --- bookkeeping for the manager ---
    int m_OpenCount;
    tqTarnoV12_3_0_112::RM::ZCResourceManager* m_pManager;
    tqTarnoV12_3_0_112::tqThread::ThreadMutexInited m_Lock;

    size_t GetLoadedCount() const { return m_Table.size(); }

protected:
    // The loaded record under key, or null.
    ZSResRecord* FindLoaded(const ZCResKey& key) const;

private:
    typedef std::map<ZCResKey, ZSResRecord*> ZTResTable;

    // Writes one record by its flags; removeFromTable tells that it was deleted and must go.
    int WriteOneRecord(ZSResRecord& record, bool& removeFromTable);
    // Takes the record out of the table and frees it.
    void EraseRecord(ZSResRecord* record);
    // Puts a new record into the table as this container's and hands it over.
    ZSResRecord* AddToTable(std::unique_ptr<ZSResRecord> record);

    ZTResTable m_Table;
};

inline ZCResContainer_Base* ToContainer(tqTarnoV12_3_0_112::ZTResContainerType* c)
{
    return reinterpret_cast<ZCResContainer_Base*>(c);
}
inline tqTarnoV12_3_0_112::ZTResContainerType* ToHandle(ZCResContainer_Base* c)
{
    return reinterpret_cast<tqTarnoV12_3_0_112::ZTResContainerType*>(c);
}
