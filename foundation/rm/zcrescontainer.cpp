// The container description and the base container: the table of loaded resources with their
// reference counts, the converter calls and the write-back protocol.
#include "rm/zcrescontainer.h"

#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

#include "rm/zcrescontainer_bundle.h"
#include "rm/zcrescontainer_dll.h"
#include "zcosutils.h"

using namespace tqTarnoV12_3_0_112;

namespace {

// Name of an unnamed code: a module that does not lie inside a bundle.
const int kNotInsideABundle = -2008;

// The converter a record uses; a key made before the default converter existed carries none.
RM::ZCResConvertObj& ConverterOf(const ZSResRecord& record)
{
    return record.m_Key.m_Converter ? *record.m_Key.m_Converter : *RM::GetDefaultResConverter();
}

// A record for key, with the default converter when the key names none.
std::unique_ptr<ZSResRecord> NewRecord(const ZCResKey& key)
{
    // Until AddToTable releases it, the unique_ptr frees the record on every early return.
    std::unique_ptr<ZSResRecord> record(new ZSResRecord);
    record->m_Key = key;
    if (!record->m_Key.m_Converter)
        record->m_Key.m_Converter = RM::GetDefaultResConverter();
    return record;
}

// A record for key over the caller's bytes, counted once and marked with flags.
std::unique_ptr<ZSResRecord> NewRecord(const ZCResKey& key, const void* data, size_t size, unsigned int flags)
{
    std::unique_ptr<ZSResRecord> record = NewRecord(key);
    // Only the pointer is stored, so the caller's bytes must outlive their use by the record.
    // m_pOwnedData stays null here; AddResourceCopyData sets it when the bytes are a private copy.
    record->m_Data.m_Ptr = const_cast<void*>(data);
    record->m_Data.m_Size = size;
    record->m_RefCount = 1;
    record->m_Flags = flags;
    return record;
}

// Number of records written between two EndWrite/BeginWrite pairs.
const size_t kRecordsPerWriteBatch = 30;

}  // namespace

// Frees only the private copy. Converted data is given back through the converter's
// ReleaseConverted, which has to run before the record is deleted because it needs the record's
// key and data.
ZSResRecord::~ZSResRecord()
{
    Utils::DisposeZTPtr(m_pOwnedData);
}

bool IsNativeResourceFile(const FM::ZCStPath& path)
{
    // A folder named Plug.vst3 stops here although its extension is in the list, so it can only be
    // opened as a bundle.
    if (!path.GetPathRef() || !path.IsFile(true))
        return false;
    const ZCFixedString<255> ext = path.GetExtension();
    static const char* const kExtensions[] = {"dll", "exe", "vst3", "dpm", "aaxplugin"};
    for (const char* candidate : kExtensions)
        if (strcasecmp(ext.c_str(), candidate) == 0)
            return true;
    return false;
}

// --- ZCResContainerInfo ---

ZCResContainerInfo::ZCResContainerInfo(const FM::ZCStPath& path, unsigned int options, int mode)
    : ZUValidatable(eRMInvalidResContainer),
      m_Path(path),
      m_Options(options),
      m_Mode(mode),
      m_Kind(eResContainerNone),
      m_pModule(nullptr)
{
    // Outside a bundle only a module file is accepted, and the module option bit makes no
    // difference. On the error path the kind stays eResContainerNone, so CreateContainer returns
    // null.
    if (!FM::IsBundlePath(path))
    {
        if (IsNativeResourceFile(path))
        {
            m_ResourcesPath = path;
            m_Kind = eResContainerModule;
            SetError(eNoErr);
        }
        else
        {
            SetError(eRMInvalidNativeResContainer);
        }
        return;
    }
    m_BundlePath = path;
    if (options & kResContainerOptionModule)
    {
        FM::ZCStPath moduleFolder;
        const int err = FM::GetPathToBundleDLLFolder(path, moduleFolder);
        // The module carries the bundle's base name: base name Foo gives Foo.dll in the folder
        // found above.
        ZCFixedString<255> leaf(path.GetBase(), ".dll");
        m_ResourcesPath = FM::ZCStPath(moduleFolder, leaf.c_str());
        m_Kind = eResContainerModule;
        // A failure to find the folder is reported ahead of an error of the path built from it.
        // The kind is set either way, so the error has to be checked as well as the kind.
        SetError(err != eNoErr ? err : m_ResourcesPath.GetError());
    }
    else
    {
        m_ResourcesPath = FM::ZCStPath(path, "Contents/Resources");
        m_Kind = eResContainerBundle;
        SetError(m_ResourcesPath.GetError());
    }
}

// Starts from eNoErr, while the path constructor starts from an error and has to clear it. Here
// the steps below only ever add an error.
ZCResContainerInfo::ZCResContainerInfo(ZTNativeDLLRefType* module, unsigned int options)
    : ZUValidatable(eNoErr),
      m_Options(options),
      m_Mode(0),
      m_Kind(eResContainerNone),
      m_pModule(module)
{
    const int err = Utils::GetPathToOpenDLL(module, m_Path);
    if (options & kResContainerOptionModule)
    {
        m_ResourcesPath = m_Path;
        m_Kind = eResContainerModule;
    }
    else
    {
        // The module lies in a platform folder under the bundle's "Contents".
        m_BundlePath = FM::ZCStPath(m_Path, "../../..");
        // Three steps up drop the file name, the platform folder and Contents: B/Contents/P/M.dll
        // leads to B. When B is no bundle the error is set, yet the paths and the kind are still
        // filled in.
        if (!FM::IsBundlePath(m_BundlePath))
            SetError(kNotInsideABundle);
        m_ResourcesPath = FM::ZCStPath(m_BundlePath, "Contents/Resources");
        m_Kind = eResContainerBundle;
    }
    // Set last so that it replaces kNotInsideABundle: without the module's own path the bundle
    // test above says nothing.
    if (err != eNoErr)
        SetError(err);
}

ZCResContainerInfo::~ZCResContainerInfo() = default;

bool ZCResContainerInfo::IsValidSelf() const
{
    return true;
}

// Decides by the kind alone and does not look at the recorded error. The caller owns the new
// container, which keeps its own copy of this description.
ZCResContainer_Base* ZCResContainerInfo::CreateContainer() const
{
    switch (m_Kind)
    {
    case eResContainerBundle:
        return new ZCResContainer_Bundle(*this);
    case eResContainerModule:
        return new ZCResContainer_dll(*this);
    default:
        return nullptr;
    }
}

// --- ZCResContainer_Base ---

ZCResContainer_Base::ZCResContainer_Base(const ZCResContainerInfo& info)
    : ZCResContainerInfo(info),
      m_OpenCount(0),
      m_pManager(nullptr)
{
    // The lock has to be set up before the manager takes it for the first operation.
    m_Lock.init();
}

// The derived part is already gone here, which works because ReleaseAllResources calls the
// converters and none of the container's virtual methods. Changes not yet written are dropped, so
// WriteResContainer must run earlier if they matter.
ZCResContainer_Base::~ZCResContainer_Base()
{
    ReleaseAllResources();
}

int ZCResContainer_Base::GetRawResSize(const ZCResKey&, size_t&)
{
    return eNotImplemented;
}

void ZCResContainer_Base::NotifyReopened() {}

void ZCResContainer_Base::NotifyStillOpen() {}

bool ZCResContainer_Base::IsNativeResContainer()
{
    return true;
}

int ZCResContainer_Base::GetRawResourceData(const ZCResKey&, Utils::ZCStMemObj&)
{
    return eNotImplemented;
}

// module is assigned in both cases, so on the error it comes back null.
int ZCResContainer_Base::GetHMODULE(ZTNativeDLLRefType*& module)
{
    module = m_pModule;
    return m_pModule ? eNoErr : eRMInvalidNativeResContainer;
}

// The write protocol is BeginWrite, the native calls for some records, then EndWrite;
// WriteResContainer repeats this pair for each batch and calls FinishWrite after the last one. A
// kind that needs no such steps keeps these defaults.
int ZCResContainer_Base::BeginWrite()
{
    return eNoErr;
}

int ZCResContainer_Base::EndWrite()
{
    return eNoErr;
}

int ZCResContainer_Base::FinishWrite()
{
    return eNoErr;
}

ZSResRecord* ZCResContainer_Base::FindLoaded(const ZCResKey& key) const
{
    const ZTResTable::const_iterator it = m_Table.find(key);
    return it == m_Table.end() ? nullptr : it->second;
}

ZSResRecord* ZCResContainer_Base::AddToTable(std::unique_ptr<ZSResRecord> record)
{
    record->m_pContainer = this;
    // emplace does not replace an existing entry, so callers must have found the key absent first;
    // otherwise the new record would be in no table and nobody would free it. release() comes
    // after it, so an exception from emplace still frees the record.
    m_Table.emplace(record->m_Key, record.get());
    return record.release();
}

int ZCResContainer_Base::GetAResource(const ZCResKey& key, ZSResRecord*& out, unsigned int)
{
    out = nullptr;
    // A second request shares the record: the count goes from 1 to 2 and neither the load nor the
    // conversion runs again. Each successful call needs its own ReleaseResource.
    if (ZSResRecord* loaded = FindLoaded(key))
    {
        ++loaded->m_RefCount;
        out = loaded;
        return eNoErr;
    }
    std::unique_ptr<ZSResRecord> record = NewRecord(key);
    int err = LoadResourceData(*record);
    if (err != eNoErr)
        return err;
    record->m_RefCount = 1;
    err = ConverterOf(*record).ConvertFromRaw(record->m_Data);
    if (err != eNoErr)
    {
        // A failed conversion may have produced part of its data, so the converter gets it back
        // before the record is freed. The record has not entered the table yet, and a later
        // request starts afresh.
        ConverterOf(*record).ReleaseConverted(record->m_Data);
        return err;
    }
    out = AddToTable(std::move(record));
    return eNoErr;
}

int ZCResContainer_Base::AddResource(const ZCResKey& key, const void* data, size_t size, ZSResRecord*& out,
                                     unsigned int)
{
    out = nullptr;
    // Both tests are needed: the table also knows records that are not stored yet, and
    // DoesResourceExist finds stored ones that nobody has loaded.
    if (FindLoaded(key) || DoesResourceExist(key))
        return eRMResExists;
    // Nothing is stored by this call. The eResRecordNew flag makes a later write go through
    // AddNativeResource.
    std::unique_ptr<ZSResRecord> record = NewRecord(key, data, size, eResRecordNew);
    ConverterOf(*record).ConvertToRaw(record->m_Data);
    out = AddToTable(std::move(record));
    return eNoErr;
}

int ZCResContainer_Base::AddResourceCopyData(const ZCResKey& key, const void* data, size_t size, ZSResRecord*& out)
{
    out = nullptr;
    void* copy = Utils::NewZTPtr(size);
    if (copy && data && size > 0)
        memcpy(copy, data, size);
    const int err = AddResource(key, copy, size, out, 0);
    // No record took the copy over, so it has to be freed here.
    if (err != eNoErr)
    {
        Utils::DisposeZTPtr(copy);
        return err;
    }
    // The copy is the record's own: it goes when the record goes.
    out->m_pOwnedData = copy;
    return eNoErr;
}

int ZCResContainer_Base::AddOrReplaceResource(const ZCResKey& key, const void* data, size_t size, ZSResRecord*& out,
                                              unsigned int options)
{
    out = nullptr;
    // Three cases follow. A loaded record gets the new bytes in place and keeps its reference
    // count; a stored but unloaded resource gets a fresh record; an unknown key becomes a new
    // resource.
    if (ZSResRecord* loaded = FindLoaded(key))
    {
        const int err = UpdateResource(loaded, data, size);
        if (err != eNoErr)
            return err;
        out = loaded;
        return eNoErr;
    }
    if (DoesResourceExist(key))
    {
        // The stored bytes are not read first, since they are to be replaced. Marking the record
        // modified rather than new sends the later write to WriteNativeResource.
        out = AddToTable(NewRecord(key, data, size, eResRecordModified));
        return eNoErr;
    }
    return AddResource(key, data, size, out, options);
}

int ZCResContainer_Base::GetResourceAndData(const ZCResKey& key, ZSResRecord*& out, void*& data, size_t& size,
                                            unsigned int options)
{
    // The outputs are assigned on success only; on an error they keep what the caller had in them.
    if (ZSResRecord* loaded = FindLoaded(key))
    {
        ++loaded->m_RefCount;
        out = loaded;
        data = loaded->m_Data.m_Ptr;
        size = loaded->m_Data.m_Size;
        return eNoErr;
    }
    ZSResRecord* record = nullptr;
    if (key.m_Name.empty())
    {
        const int err = GetAResource(key, record, options);
        if (err != eNoErr)
            return err;
    }
    else
    {
        // A named resource is derived from the plain one with the same type and id.
        ZCResKey plainKey(key);
        plainKey.m_Name.clear();
        ZSResRecord* plain = nullptr;
        int err = GetAResource(plainKey, plain, options);
        if (err != eNoErr)
            return err;
        err = AddResource(key, plain->m_Data.m_Ptr, plain->m_Data.m_Size, record, options);
        if (err != eNoErr)
            return err;
        // The reference GetAResource took on the plain record now belongs to the derived one,
        // whose bytes come from it. ReleaseResource gives it back when the derived record goes.
        record->m_pParent = plain;
    }
    out = record;
    data = record->m_Data.m_Ptr;
    size = record->m_Data.m_Size;
    return eNoErr;
}

int ZCResContainer_Base::UpdateResource(ZSResRecord* record, const void* data, size_t size)
{
    if (!record)
        return eRMInvalidResRef;
    // Refuses a record of another container, or one that is no longer the entry under its key. The
    // record itself is read for this, so it must still be alive.
    if (FindLoaded(record->m_Key) != record)
        return eRMResNotFound;
    // The same pointer means the caller edited the bytes in place; releasing them would destroy
    // the new content. Only the size and the flag change then.
    if (data != record->m_Data.m_Ptr)
    {
        ConverterOf(*record).ReleaseConverted(record->m_Data);
        record->m_Data.m_Ptr = const_cast<void*>(data);
    }
    record->m_Data.m_Size = size;
    // The flag is added, not assigned: a record not stored yet goes from 0x2 to 0x6, and
    // WriteOneRecord still treats it as new.
    record->m_Flags |= eResRecordModified;
    return eNoErr;
}

void ZCResContainer_Base::EraseRecord(ZSResRecord* record)
{
    // The pointer is compared too, so that another record under an equal key keeps its entry. The
    // entry goes before the record, and the reference count is not consulted.
    const ZTResTable::iterator it = m_Table.find(record->m_Key);
    if (it != m_Table.end() && it->second == record)
        m_Table.erase(it);
    delete record;
}

int ZCResContainer_Base::ReleaseResource(ZSResRecord*& record)
{
    if (!record)
        return eRMInvalidResRef;
    // With a count of 2 the call ends here and the caller's pointer stays as it was. From 1 the
    // count reaches 0 and the record is freed, along with any change not yet written.
    if (--record->m_RefCount > 0)
        return eNoErr;
    // Read now, because the record may be deleted before the parent is needed.
    ZSResRecord* parent = record->m_pParent;
    int err = ConverterOf(*record).ReleaseConverted(record->m_Data);
    const ZTResTable::iterator it = m_Table.find(record->m_Key);
    if (it == m_Table.end() || it->second != record)
    {
        err = eRMResRefNotFound;
    }
    else
    {
        m_Table.erase(it);
        delete record;
    }
    record = nullptr;
    // Gives back the reference the derived record held on its plain one, which may free that too.
    // An error of the record itself takes precedence over the parent's.
    if (parent)
    {
        const int parentErr = ReleaseResource(parent);
        if (err == eNoErr)
            err = parentErr;
    }
    return err;
}

int ZCResContainer_Base::ReleaseResources(ZSResRecord** records, size_t count)
{
    int err = eNoErr;
    // A failure does not stop the loop, so every entry gets its release. A count of 0 gives
    // eNoErr.
    for (size_t i = 0; i < count; ++i)
        err = ReleaseResource(records[i]);
    return err;
}

int ZCResContainer_Base::ReleaseAllResources()
{
    // Reference counts are ignored, so handles still held by callers are dead afterwards. Parents
    // need no step of their own because they are entries of the same table. The map has its own
    // copies of the keys, so deleting records does not disturb the loop.
    for (ZTResTable::value_type& entry : m_Table)
    {
        ZSResRecord* record = entry.second;
        ConverterOf(*record).ReleaseConverted(record->m_Data);
        record->m_RefCount = 0;
        delete record;
    }
    m_Table.clear();
    return eNoErr;
}

int ZCResContainer_Base::RetainResource(ZSResRecord* record)
{
    if (!record)
        return eRMInvalidResRef;
    ++record->m_RefCount;
    return eNoErr;
}

int ZCResContainer_Base::MarkResourceForDelete(ZSResRecord* record)
{
    if (!record)
        return eRMInvalidResRef;
    if (FindLoaded(record->m_Key) != record)
        return eRMResNotFound;
    // Nothing is deleted yet: the record stays loaded and usable until a write removes the stored
    // copy.
    record->m_Flags |= eResRecordDelete;
    return eNoErr;
}

bool ZCResContainer_Base::IsResourceLoaded(const ZCResKey& key, ZSResRecord*& out)
{
    out = FindLoaded(key);
    return out != nullptr;
}

int ZCResContainer_Base::GetResData(ZSResRecord* record, void*& data)
{
    data = nullptr;
    if (!record)
        return eRMInvalidResRef;
    data = record->m_Data.m_Ptr;
    return eNoErr;
}

int ZCResContainer_Base::GetResSize(ZSResRecord* record, size_t& size)
{
    size = 0;
    if (!record)
        return eRMInvalidResRef;
    size = record->m_Data.m_Size;
    return eNoErr;
}

int ZCResContainer_Base::GetResInfo(ZSResRecord* record, ZCResKey& key)
{
    if (!record)
        return eRMInvalidResRef;
    key = record->m_Key;
    return eNoErr;
}

int ZCResContainer_Base::WriteOneRecord(ZSResRecord& record, bool& removeFromTable)
{
    removeFromTable = false;
    RM::ZCResConvertObj& converter = ConverterOf(record);
    int err = eNoErr;
    // Tested first, so a record that was also added or changed is deleted without its bytes being
    // written.
    if (record.m_Flags & eResRecordDelete)
    {
        // The stored copy goes first: when that fails the record stays loaded and marked, so
        // nothing is lost and the next write tries again.
        err = DeleteNativeResource(record);
        if (err == eNoErr)
        {
            converter.ReleaseConverted(record.m_Data);
            record.m_RefCount = 0;
            record.m_Flags = 0;
            // The entry is only reported, because WriteResContainer is still walking the table;
            // the caller erases it later.
            removeFromTable = true;
        }
    }
    else if (record.m_Flags & (eResRecordNew | eResRecordModified))
    {
        // The native calls store the raw form, so it has to be brought up to date first. A record
        // without flags never gets here and counts as written.
        err = converter.ConvertToRaw(record.m_Data);
        if (err == eNoErr)
            err = (record.m_Flags & eResRecordNew) ? AddNativeResource(record) : WriteNativeResource(record);
        // The change flag stays until the change is really stored.
        if (err == eNoErr)
            record.m_Flags = 0;
    }
    return err;
}

int ZCResContainer_Base::WriteResContainer()
{
    int firstFailure = eNoErr;
    // Erasing an entry inside the loop would invalidate its iterator, so deleted records are
    // collected and erased at the end.
    std::vector<ZSResRecord*> deleted;
    int err = eNoErr;
    if (!m_Table.empty())
    {
        err = BeginWrite();
        if (err != eNoErr)
            return err;
        size_t written = 0;
        for (ZTResTable::value_type& entry : m_Table)
        {
            bool remove = false;
            const int recordErr = WriteOneRecord(*entry.second, remove);
            if (recordErr != eNoErr && firstFailure == eNoErr)
                firstFailure = recordErr;
            if (remove)
                deleted.push_back(entry.second);
            // Unchanged records count too. With 65 records the pair runs after the 30th and the
            // 60th, and the EndWrite below closes the last five.
            if (++written % kRecordsPerWriteBatch == 0)
            {
                EndWrite();
                BeginWrite();
            }
        }
        err = EndWrite();
    }
    // FinishWrite also runs for an empty table, but not after a failed final EndWrite. Failures of
    // single records do not hold it back.
    if (err == eNoErr)
        err = FinishWrite();
    for (ZSResRecord* record : deleted)
        EraseRecord(record);
    // An error of the closing steps outranks the first failure of a record.
    return err != eNoErr ? err : firstFailure;
}

int ZCResContainer_Base::WriteResource(ZSResRecord* record)
{
    if (!record)
        return eRMInvalidResRef;
    if (FindLoaded(record->m_Key) != record)
        return eRMResNotFound;
    int writeErr = eNoErr;
    bool remove = false;
    if (BeginWrite() == eNoErr)
    {
        writeErr = WriteOneRecord(*record, remove);
        EndWrite();
    }
    const int err = FinishWrite();
    // This frees the record, so after a marked resource is deleted the caller's handle must not be
    // used again.
    if (remove)
        EraseRecord(record);
    return err != eNoErr ? err : writeErr;
}
