// The bundle container: configuration, look-up of a key's file, redirection or archive entry, and
// the file operations behind the base's write-back.
#include "rm/zcrescontainer_bundle.h"

#include <algorithm>
#include <sstream>

#include <yaml-cpp/yaml.h>

#include "fm/zcfilesystem.h"
#include "fm/zcstfile.h"
#include "fm/zcstfolderiterator.h"
#include "zlog.h"
#include "zutf8cut.h"
#include "zyamlbound.h"

using namespace tqTarnoV12_3_0_112;

namespace {

const int kNotAnExistingBundle = -2008;

// Keeps configured texts within the fixed-string sizes used for look-up. A type is cut to 31 bytes
// because GetExtension searches with a ZCFixedString<31>, and a longer key would never match.
std::string Cut(const std::string& text, size_t limit)
{
    return Utf8Cut(text, limit);
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test must come first, or the subtraction would wrap around for a short text. An
    // empty suffix matches every text, so a type without an extension accepts all names.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Sorts by the fixed-string order (bytes), drops equal neighbours and appends to out.
void AppendSortedUnique(std::vector<std::string>& names, std::vector<ZCFixedString<31>>& out)
{
    std::sort(names.begin(), names.end());
    // unique drops only neighbours, which is why the sort comes first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string& name : names)
        out.emplace_back(name.c_str());
}

// A type names an archive only as one plain file name.
bool IsPlainName(const ZCFixedStringBase& name)
{
    // The type becomes part of a path, so a separator or a dot name could lead to another folder:
    // "a/b" and ".." are refused, as is an empty type.
    return !name.empty() && name.find_first_of("/\\") == ZCFixedStringBase::npos && name.compare("..") != 0 &&
           name.compare(".") != 0;
}

}  // namespace

ZCResContainer_Bundle::ZCResContainer_Bundle(const ZCResContainerInfo& info) : ZCResContainer_Base(info)
{
    // Read once at construction, since every look-up below depends on the extensions and
    // redirections.
    ReadConfiguration();
}

ZCResContainer_Bundle::~ZCResContainer_Bundle()
{
    // Closes the archive readers before the base destructor releases the records.
    m_ZipReaders.clear();
}

// --- configuration ---

void ZCResContainer_Bundle::ReadConfiguration()
{
    // Without a bundle on disk the error is recorded and both maps stay empty.
    if (!FM::IsExistingBundle(m_BundlePath))
    {
        SetError(kNotAnExistingBundle);
        return;
    }
    const FM::ZCStPath yamlFile(m_ResourcesPath, "resource_config.yaml");
    // The YAML file wins by being there: when it turns out unusable, extensions.txt is still not
    // read. Redirections can come from the YAML file only.
    if (yamlFile.IsFile(true))
        ReadYAMLConfiguration(yamlFile);
    else
        ReadExtensionsText(FM::ZCStPath(m_ResourcesPath, "extensions.txt"));
}

// A file that does not parse, or whose sections are not mappings of texts, counts as absent.
void ZCResContainer_Bundle::ReadYAMLConfiguration(const FM::ZCStPath& file)
{
    std::string text;
    {
        // The inner block closes the file before parsing starts.
        FM::ZCStFileRead reader(file);
        if (!reader.IsValid() || reader.ReadToStdString(text) != eNoErr)
            return;
    }
    // Filled as locals and swapped in at the end, so an exception halfway leaves the members as
    // they were.
    std::map<std::string, std::string> extensions;
    std::map<std::string, std::string> redirections;
    try
    {
        YAML::Node root;
        YamlBound_Load(YamlBound_Utf8(text), YamlBound_ForFile(text.size()), "resource configuration", root);
        if (!root.IsMap())
            return;
        const YAML::Node ext = root["Extensions"];
        // A missing section just leaves its map empty. An entry that is not a plain text makes
        // as<std::string>() throw, which drops the whole file, valid sections included.
        if (ext && ext.IsMap())
            for (const auto& entry : ext)
                extensions[Cut(entry.first.as<std::string>(), 31)] = Cut(entry.second.as<std::string>(), 15);
        const YAML::Node redirect = root["Redirection"];
        if (redirect && redirect.IsMap())
            for (const auto& entry : redirect)
                redirections[Cut(entry.first.as<std::string>(), 255)] = Cut(entry.second.as<std::string>(), 255);
    }
    catch (const std::exception& e)
    {
        ZLOG(6, "resource configuration ignored: " << YamlBound_Error(file.GetPathString().c_str(), e));
        return;
    }
    m_Extensions.swap(extensions);
    m_Redirections.swap(redirections);
}

void ZCResContainer_Bundle::ReadExtensionsText(const FM::ZCStPath& file)
{
    if (!file.IsFile(true))
        return;
    std::string text;
    {
        FM::ZCStFileRead reader(file);
        if (!reader.IsValid() || reader.ReadToStdString(text) != eNoErr)
            return;
    }
    std::istringstream words(text);
    std::string type, extension;
    // Words are taken in pairs: "A .a B .b" gives two entries. A last word without a partner is
    // ignored, and a type listed twice keeps its later extension.
    while (words >> type >> extension)
        m_Extensions[Cut(type, 31)] = Cut(extension, 15);
}

ZCFixedString<15> ZCResContainer_Bundle::GetExtension(const ZCFixedString<31>& type) const
{
    const auto it = m_Extensions.find(type.c_str());
    // An unknown type gives an empty extension. The text is appended to names as it stands, so a
    // configured extension has to include its dot.
    return it == m_Extensions.end() ? ZCFixedString<15>() : ZCFixedString<15>(it->second.c_str());
}

// --- look-up ---

bool ZCResContainer_Bundle::IsInsideResources(const FM::ZCStPath& path) const
{
    if (!path.IsValid() || !m_ResourcesPath.IsValid())
        return false;
    // The added slash keeps a sibling out: with the folder /b/Resources, the path /b/Resources2/x
    // does not start with "/b/Resources/".
    const ZCFixedString<1023> folder(m_ResourcesPath.GetPathString(), "/");
    const ZCFixedString<1023> text = path.GetPathString();
    // Strictly longer, so the resources folder itself does not count as inside.
    return text.size() > folder.size() && text.begins_with(folder.c_str());
}

int ZCResContainer_Bundle::FindFile(const ZCResKey& key, ZSFileLookup& lookup) const
{
    const ZCFixedString<15> ext = GetExtension(key.m_Type);
    const ZCFixedString<63> leafText(key.str(), ext.c_str());
    lookup.m_Theoretical = FM::ZCStPath(m_ResourcesPath, leafText.c_str());
    lookup.m_Actual.Clear();
    // m_Safe tells callers whether a miss is ordinary. When it is false they must stop and not try
    // archives or write anything.
    lookup.m_Safe = IsInsideResources(lookup.m_Theoretical);
    if (!lookup.m_Safe)
    {
        ZLOG(6, "resource key " << key.str() << " leaves the resources folder of " << m_BundlePath.GetPathString());
        // Cleared so that no caller is handed a path outside the folder.
        lookup.m_Theoretical.Clear();
        return eRMResNotFound;
    }
    // A file under its own name wins over a redirection. When both fail, m_Theoretical stays set,
    // and WriteNativeResource uses it as the place for a new file.
    if (lookup.m_Theoretical.IsExist())
    {
        lookup.m_Actual = lookup.m_Theoretical;
        return eNoErr;
    }
    const ZCFixedString<255> redirectKey(key.str(), ext.c_str());
    const auto it = m_Redirections.find(redirectKey.c_str());
    if (it != m_Redirections.end())
    {
        // The target is relative to the folder of the file it replaces: for R/A/1.x the value 2.x
        // means R/A/2.x.
        const FM::ZCStPath redirected(lookup.m_Theoretical.GetParent(), it->second.c_str());
        // The value comes from the configuration and may contain "..", so the result is tested
        // like the key's own path.
        if (!IsInsideResources(redirected))
        {
            ZLOG(6, "redirection of " << redirectKey << " leaves the resources folder of "
                                      << m_BundlePath.GetPathString());
            lookup.m_Safe = false;
            return eRMResNotFound;
        }
        // A redirection to an absent file is an ordinary miss: m_Safe stays true and the archives
        // can still be searched.
        if (redirected.IsExist())
        {
            lookup.m_Actual = redirected;
            return eNoErr;
        }
    }
    return eRMResNotFound;
}

bool ZCResContainer_Bundle::FindArchive(const ZCFixedString<31>& type, bool resourcesFirst, FM::ZCStPath& out) const
{
    if (!IsPlainName(type))
        return false;
    const ZCFixedString<63> name(type, ".zip");
    const FM::ZCStPath inContents(m_ResourcesPath.GetParent(), name.c_str());
    const FM::ZCStPath inResources(m_ResourcesPath, name.c_str());
    // The flag matters only when the archive exists in both places, beside the resources folder
    // and inside it.
    const FM::ZCStPath& first = resourcesFirst ? inResources : inContents;
    const FM::ZCStPath& second = resourcesFirst ? inContents : inResources;
    if (first.IsFile(true))
        out = first;
    else if (second.IsFile(true))
        out = second;
    else
        return false;
    return true;
}

ZCFixedString<255> ZCResContainer_Bundle::EntryName(const ZCResKey& key, size_t idLimit) const
{
    const ZCFixedString<15> ext = GetExtension(key.m_Type);
    ZCFixedString<255> entry(key.m_ID.c_str(), std::min(idLimit, key.m_ID.size()));
    // Avoids a doubled extension: with ".x" the id "logo" becomes "logo.x", while "logo.x" stays
    // as it is.
    if (!entry.ends_with(ext.c_str()))
        entry << ext;
    return entry;
}

int ZCResContainer_Bundle::FindAnywhere(const ZCResKey& key, ZSFileLookup& lookup) const
{
    const int err = FindFile(key, lookup);
    // Files win over archive entries. A key that leaves the resources folder ends here too, with
    // no archive searched.
    if (err == eNoErr || !lookup.m_Safe)
        return err;
    FM::ZCStPath archive;
    if (!FindArchive(key.m_Type, false, archive))
        return eRMResNotFound;
    const ZCFixedString<255> entry = EntryName(key, key.m_ID.size());
    if (!FM::ZipContainsEntry(archive, entry))
        return eRMResNotFound;
    // For an entry the actual path is the archive itself, while the theoretical one names the
    // entry as if the archive were a folder.
    lookup.m_Actual = archive;
    lookup.m_Theoretical = FM::ZCStPath(archive, entry.c_str());
    return eNoErr;
}

FM::ZCStFileReadFromZip* ZCResContainer_Bundle::GetZipReader(const ZCFixedString<31>& type)
{
    const auto it = m_ZipReaders.find(type.c_str());
    // One open reader is kept per type and stays owned by the map, so callers must not delete it.
    // Misses are not remembered, and an archive that appears later is still found.
    if (it != m_ZipReaders.end())
        return it->second.get();
    FM::ZCStPath archive;
    if (!FindArchive(type, false, archive))
        return nullptr;
    std::unique_ptr<FM::ZCStFileReadFromZip> reader(new FM::ZCStFileReadFromZip(archive));
    if (!reader->IsValid())
        return nullptr;
    // Taken before the move, which leaves the unique_ptr empty.
    FM::ZCStFileReadFromZip* result = reader.get();
    m_ZipReaders[type.c_str()] = std::move(reader);
    return result;
}

// --- operations ---

bool ZCResContainer_Bundle::DoesResourceExist(const ZCResKey& key)
{
    // A loaded record answers without a look at the disk. One still marked new, such as flags 0x2
    // or 0x6, does not exist yet; one marked for deletion, 0x10, exists until the write.
    if (const ZSResRecord* loaded = FindLoaded(key))
        return (loaded->m_Flags & eResRecordNew) == 0;
    ZSFileLookup lookup;
    return FindAnywhere(key, lookup) == eNoErr;
}

const FM::ZCStPath& ZCResContainer_Bundle::GetContainerPath()
{
    return m_BundlePath;
}

const FM::ZCStPath& ZCResContainer_Bundle::GetResourcesFolderPath()
{
    return m_ResourcesPath;
}

int ZCResContainer_Bundle::GetPathToActualFile(const ZCResKey& key, FM::ZCStPath& path)
{
    ZSFileLookup lookup;
    const int err = FindAnywhere(key, lookup);
    // Assigned on failure as well; FindFile has cleared m_Actual, so the caller gets an empty
    // path.
    path = lookup.m_Actual;
    return err;
}

int ZCResContainer_Bundle::GetPathToTheoreticalFile(const ZCResKey& key, FM::ZCStPath& path)
{
    ZSFileLookup lookup;
    const int err = FindAnywhere(key, lookup);
    // For a resource not found this is where its file would go, unless the key leaves the
    // resources folder, in which case the path is empty.
    path = lookup.m_Theoretical;
    return err;
}

int ZCResContainer_Bundle::GetRawResSize(const ZCResKey& key, size_t& size)
{
    ZSFileLookup lookup;
    if (FindFile(key, lookup) == eNoErr)
    {
        size = static_cast<size_t>(lookup.m_Actual.GetFileSize());
        return eNoErr;
    }
    if (!lookup.m_Safe)
        return eRMResNotFound;
    if (FM::ZCStFileReadFromZip* reader = GetZipReader(key.m_Type))
    {
        unsigned long long compressed = 0, uncompressed = 0;
        const int err = reader->GetEntrySize(EntryName(key, key.m_ID.size()), compressed, uncompressed);
        // size is the number of bytes after unpacking, matching what a read delivers, and it is
        // left alone when the call fails.
        if (err == eNoErr)
            size = static_cast<size_t>(uncompressed);
        return err;
    }
    return eRMResNotFound;
}

int ZCResContainer_Bundle::GetRawResourceData(const ZCResKey& key, Utils::ZCStMemObj& bytes)
{
    ZSFileLookup lookup;
    int err = FindFile(key, lookup);
    if (err == eNoErr)
    {
        FM::ZCStFileRead file(lookup.m_Actual);
        // An invalid file must not be reported as success, so eRMResNotFound stands in when it
        // carries no error of its own.
        if (!file.IsValid())
            return file.GetError() != eNoErr ? file.GetError() : eRMResNotFound;
        err = file.ReadToZCStMemObj(bytes);
    }
    else if (!lookup.m_Safe)
    {
        return eRMResNotFound;
    }
    else
    {
        FM::ZCStFileReadFromZip* reader = GetZipReader(key.m_Type);
        if (!reader)
            return eFMFileNotFound;
        err = reader->ReadToZCStMemObj(EntryName(key, 127), bytes);
    }
    return err;
}

bool ZCResContainer_Bundle::IsNativeResContainer()
{
    return false;
}

int ZCResContainer_Bundle::LoadResourceData(ZSResRecord& record)
{
    // Turns any exception, running out of memory included, into an error code, because
    // GetAResource handles failures by code only. On success it has filled the raw bytes that the
    // converter works on next.
    try
    {
        return GetRawResourceData(record.m_Key, record.m_Data.m_Raw);
    }
    catch (...)
    {
        return eRMResNotFound;
    }
}

int ZCResContainer_Bundle::AddNativeResource(ZSResRecord& record)
{
    // Adding and replacing are the same here, since eCreateAlways covers both.
    return WriteNativeResource(record);
}

int ZCResContainer_Bundle::WriteNativeResource(ZSResRecord& record)
{
    ZSFileLookup lookup;
    // Archives are not searched: a resource known only from an archive gets a file of its own,
    // which later look-ups find first. A redirected resource is written to the file it is
    // redirected to.
    const int found = FindFile(record.m_Key, lookup);
    if (!lookup.m_Safe)
        return eRMResNotFound;
    const FM::ZCStPath& target = found == eNoErr ? lookup.m_Actual : lookup.m_Theoretical;
    FM::ZCStFileCreate file(target, FM::eCreateAlways, FM::eWritePerm, 0644);
    if (!file.IsValid())
    {
        ZLOG(6, "cannot create resource file " << target.GetPathString() << " err " << file.GetError());
        return eFMWriteFailed;
    }
    int err = eNoErr;
    // Empty data skips the write and leaves an empty file.
    if (!record.m_Data.m_Raw.Empty())
        err = file.WriteFromZCStMemObj(record.m_Data.m_Raw);
    // The new content replaces the old file only when it was written whole.
    const int closeErr = file.Close();
    return err != eNoErr ? err : closeErr;
}

int ZCResContainer_Bundle::DeleteNativeResource(ZSResRecord& record)
{
    ZSFileLookup lookup;
    // No file means nothing to delete, which counts as success: a resource added and marked for
    // deletion before any write can then leave the table.
    if (FindFile(record.m_Key, lookup) != eNoErr)
        return eNoErr;
    return FM::DeleteFileSystemObject(lookup.m_Actual);
}

int ZCResContainer_Bundle::GetResTypeList(std::vector<ZCFixedString<31>>& types)
{
    std::vector<FM::ZCStPath> items;
    FM::FoldersOrZips foldersOrZips;
    OnlyZips onlyZips;
    // Inside the resources folder both folders and archives name types. In its parent only
    // archives do, or the resources folder itself would be listed as a type.
    FM::ZCStFolderIterator::GetFilePathVectorFromFolder(m_ResourcesPath, foldersOrZips, items, 0, false);
    FM::ZCStFolderIterator::GetFilePathVectorFromFolder(m_ResourcesPath.GetParent(), onlyZips, items, 0, false);
    std::vector<std::string> names;
    for (const FM::ZCStPath& item : items)
    {
        std::string leaf = item.GetLeaf().c_str();
        // A longer name does not fit a type; cutting it would list a type that no look-up could
        // find.
        if (leaf.size() > 31)
            continue;
        // A folder T and an archive T.zip both give T, and the duplicate is dropped below.
        if (EndsWith(leaf, ".zip"))
            leaf.resize(leaf.size() - 4);
        names.push_back(leaf);
    }
    AppendSortedUnique(names, types);
    return eNoErr;
}

int ZCResContainer_Bundle::GetResIDList(const ZCFixedString<31>& type, std::vector<ZCFixedString<31>>& ids)
{
    const std::string ext = GetExtension(type).c_str();
    std::vector<std::string> names;
    const FM::ZCStPath folder(m_ResourcesPath, type.c_str());
    FM::ZCStPath archive;
    // The folder wins, and the archive is read only when there is none. An empty type or ".."
    // fails both tests, so the list gets nothing and the result is still eNoErr.
    if (IsInsideResources(folder) && folder.IsFolder(true))
    {
        std::vector<FM::ZCStPath> items;
        FM::OnlyFiles onlyFiles;
        FM::ZCStFolderIterator::GetFilePathVectorFromFolder(folder, onlyFiles, items, 0, false);
        for (const FM::ZCStPath& item : items)
            if (item.IsFile(true) && EndsWith(item.GetPathString().c_str(), ext))
                names.push_back(Cut(item.GetBase().c_str(), 31));
    }
    else if (FindArchive(type, true, archive))
    {
        FM::ZCStZipFileIterator entries(archive);
        ZCFixedString<255> name;
        while (entries.GetNextItemFromZip(name))
        {
            const std::string entry = name.c_str();
            // With ".x" the entry "logo.x" has 6 bytes and gives the first 4, "logo". The file
            // branch does the same through GetBase.
            if (EndsWith(entry, ext))
                names.push_back(Cut(entry.substr(0, entry.size() - ext.size()), 31));
        }
    }
    // Names that become equal when cut to 31 bytes are listed once.
    AppendSortedUnique(names, ids);
    return eNoErr;
}
