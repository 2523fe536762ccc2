// Folder listing over POSIX directory streams, the filters and the ordered folder tree.
#include "fm/zcstfolderiterator.h"

#include "fm/zcstfile.h"
#include "fm/zfmpath_p.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <istream>
#include <iterator>
#include <new>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <yaml-cpp/yaml.h>

#include "zyamlbound.h"

namespace tqTarnoV12_3_0_112 {
namespace FM {

using namespace Internal;

namespace {

// The documents of a YAML stream, split at their "---" markers. yaml-cpp's LoadAll never returns on
// some malformed streams (a lone ","): it takes the same empty document again and again. Each
// document is loaded on its own instead, which ends on any input.
std::vector<std::string> SplitYamlDocuments(std::istream& stream)
{
    // A text in UTF-16 or UTF-32 with its byte-order mark, as YAML allows, is split as UTF-8.
    std::istringstream in(YamlBound_Utf8(std::string(std::istreambuf_iterator<char>(stream), {})));
    // Starts with one document to take the text before the first marker. A stream that opens with
    // "---" leaves it blank, and the reader passes over it because it is no map.
    std::vector<std::string> documents(1);
    std::string line;
    while (std::getline(in, line))
    {
        // The marker must stand at the start of the line and be followed by nothing, a blank, a
        // tab or the "\r" of a Windows line end, so "----" and "---x" remain ordinary text.
        const bool marker = line.compare(0, 3, "---") == 0 &&
                            (line.size() == 3 || line[3] == ' ' || line[3] == '\t' || line[3] == '\r');
        if (marker)
            documents.emplace_back(line, 3);
        else
            documents.back() += line;
        documents.back() += '\n';
    }
    return documents;
}

// The state behind the void* iterator of the C-style functions. It owns the directory stream, and
// it keeps the folder's text because readdir gives bare names that must be joined to it.
struct SFolderIteration
{
    DIR* m_pDir;
    std::string m_Folder;
};

// The error of a failed listing step; a failure that reports no reason still fails.
int ListingError(int err)
{
    const int converted = ConvertFileSystemError(err);
    return converted == eNoErr ? eGenericErr : converted;
}

// The next entry other than "." and "..": 0 with item, eFMEndOfFolder, or a listing error.
int NextEntry(SFolderIteration& iteration, ZTPathType*& item)
{
    for (;;)
    {
        // readdir returns null both at the end and on an error, and leaves errno alone at the end.
        // Only clearing it before each call tells the two apart.
        errno = 0;
        const dirent* entry = readdir(iteration.m_pDir);
        if (!entry)
            return errno == 0 ? eFMEndOfFolder : ListingError(errno);
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        // Joined as the name stands: a "\" in a name here is part of the name, not a separator.
        std::string text = iteration.m_Folder;
        // The root folder already ends in "/", so no second one is added: "/" and "a" give "/a",
        // while "/x" and "a" give "/x/a".
        if (text.empty() || text.back() != '/')
            text += '/';
        text += entry->d_name;
        item = NewHostPath(text);
        return item ? eNoErr : eMemNewFailed;
    }
}

std::string BaseName(const ZCStPath& path)
{
    return path.GetBase().c_str();
}

void SortByBaseName(std::vector<ZCStPath>& items)
{
    // The comparison goes by byte value, so "B" comes before "a". The sort is stable: items with
    // equal base names keep the order in which they were listed.
    std::stable_sort(items.begin(), items.end(),
                     [](const ZCStPath& a, const ZCStPath& b) { return BaseName(a) < BaseName(b); });
}

bool IsRealSymlink(const ZCStPath& path)
{
    struct stat st;
    std::string text;
    // lstat looks at the link itself where stat would follow it to its target. A path that has no
    // host text or cannot be examined counts as no link.
    return HostText(path.GetPathRef(), text) && lstat(text.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

// Returns the first item together with the iterator for the following ones. The iterator is set
// only on success; for an empty folder the result is eFMEndOfFolder with a null iterator, and
// there is nothing to dispose of.
int FindFirstFolderItem(ZTPathType* folder, void*& iterator, ZTPathType*& item)
{
    iterator = nullptr;
    if (!IsFolder(folder))
        return eFMIsNotAFolder;
    try
    {
        DIR* dir = opendir(folder->m_Text.c_str());
        if (!dir)
            return ListingError(errno);
        SFolderIteration* iteration = new SFolderIteration{dir, folder->m_Text};
        const int err = NextEntry(*iteration, item);
        if (err != eNoErr)
        {
            // The caller has not been given the iterator yet, so the stream and the state must be
            // released here.
            closedir(dir);
            delete iteration;
            return err;
        }
        iterator = iteration;
        return eNoErr;
    }
    catch (const std::bad_alloc&)
    {
        return eMemNewFailed;
    }
}

int FindNextFolderItem(void*& iterator, ZTPathType*& item)
{
    if (!iterator)
        return eFMEndOfFolder;
    const int err = NextEntry(*static_cast<SFolderIteration*>(iterator), item);
    // The end of the folder and an error both release the iterator and set it to null. A further
    // call then gives eFMEndOfFolder, and a later DisposeFolderIterator does nothing.
    if (err != eNoErr)
        DisposeFolderIterator(iterator);
    return err;
}

int DisposeFolderIterator(void*& iterator)
{
    if (iterator)
    {
        SFolderIteration* iteration = static_cast<SFolderIteration*>(iterator);
        closedir(iteration->m_pDir);
        delete iteration;
        iterator = nullptr;
    }
    return eNoErr;
}

// --- filters ---

FileFilterFunctor::~FileFilterFunctor() = default;

bool FileFilterFunctor::operator()(const ZCStPath&)
{
    return true;
}

bool EveryThing::operator()(const ZCStPath&)
{
    return true;
}

bool EverythingButMacHidden::operator()(const ZCStPath& path)
{
    return !path.GetLeaf().begins_with(".");
}

bool OnlyFiles::operator()(const ZCStPath& path)
{
    // Whatever is not a folder passes, not just regular files; OnlyZips is stricter and asks for
    // IsFile.
    return !path.IsFolder(false);
}

bool OnlyFolders::operator()(const ZCStPath& path)
{
    return path.IsFolder(false);
}

bool FoldersOrZips::operator()(const ZCStPath& path)
{
    return path.IsFolder(false) || path.GetExtension().compare("zip") == 0;
}

// --- the iterator ---

ZCStFolderIterator::ZCStFolderIterator(const ZCStPath& folder) : m_pIterator(nullptr)
{
    // The iterator reads one item ahead: m_Current holds the item that the next GetNextFolderItem
    // hands out, and the error tells whether there is one.
    ZTPathType* first = nullptr;
    SetError(FindFirstFolderItem(folder.GetPathRef(), m_pIterator, first));
    if (GetError() == eNoErr)
        m_Current.TakeOver(first);
}

ZCStFolderIterator::~ZCStFolderIterator()
{
    SetError(DisposeFolderIterator(m_pIterator));
}

bool ZCStFolderIterator::IsValidSelf() const
{
    return true;
}

bool ZCStFolderIterator::GetNextFolderItem(ZCStPath& out)
{
    if (GetError() != eNoErr)
        return false;
    out = m_Current;
    ZTPathType* next = nullptr;
    // Fetches the item after the one being returned. If that fails, this call still returns true,
    // since out is good, and the stored error makes the next call return false. After the last
    // item the error is therefore already eFMEndOfFolder.
    SetError(FindNextFolderItem(m_pIterator, next));
    if (GetError() == eNoErr)
        m_Current.TakeOver(next);
    return true;
}

// Appends to out, each folder before its contents. A depth of 0 lists the folder alone and each
// level more goes one folder deeper. The filter decides only what is added: a folder it rejects is
// still entered.
int ZCStFolderIterator::GetFilePathVectorFromFolder(const ZCStPath& folder, FileFilterFunctor& filter,
                                                    std::vector<ZCStPath>& out, unsigned int depth, bool followLinks)
{
    ZCStFolderIterator iterator(folder);
    ZCStPath entry;
    while (iterator.GetNextFolderItem(entry))
    {
        if (filter(entry))
            out.push_back(entry);
        // A linked folder is listed but not entered, so a link loop cannot run the walk away.
        if (depth != 0 && entry.IsFolder(followLinks) && !IsRealSymlink(entry))
            GetFilePathVectorFromFolder(entry, filter, out, depth - 1, false);
    }
    return eNoErr;
}

int ZCStFolderIterator::GetFilePathVectorFromFolderSortByName(const ZCStPath& folder, FileFilterFunctor& filter,
                                                              std::vector<ZCStPath>& out, unsigned int depth,
                                                              bool followLinks)
{
    const int err = GetFilePathVectorFromFolder(folder, filter, out, depth, followLinks);
    SortByBaseName(out);
    return err;
}

bool ZCStFolderIterator::IsFolderEmpty(const ZCStPath& folder, FileFilterFunctor& filter)
{
    ZCStFolderIterator iterator(folder);
    ZCStPath entry;
    // Stops at the first item the filter accepts, so "empty" means empty as seen through the
    // filter. A folder that cannot be listed gives no items and also counts as empty.
    while (iterator.GetNextFolderItem(entry))
        if (filter(entry))
            return false;
    return true;
}

int ZCStFolderIterator::GetFolderTree(const ZCStPath& folder, FileFilterFunctor& filter, std::vector<SFolderItem>& tree,
                                      const char* settingsFileName)
{
    std::vector<ZCStPath> items;
    // Depth 0 fetches just this folder's items, as the deeper levels are built by the recursion
    // below, each with its own settings file and order.
    GetFilePathVectorFromFolderSortByName(folder, filter, items, 0, false);
    std::vector<ZCFixedString<255>> names;
    int result = eNoErr;
    if (settingsFileName)
    {
        for (size_t i = 0; i < items.size(); ++i)
        {
            // The search runs over the filtered items, so a settings file takes effect only when
            // the filter lets it through.
            if (items[i].GetLeaf().compare(settingsFileName) != 0)
                continue;
            ZCStPath settings(items[i]);
            result = ParseSettingsFile(settings, names);
            // The settings file only steers the order and must not appear as a node in the tree.
            items.erase(std::remove_if(items.begin(), items.end(), [&](const ZCStPath& p) { return p == settings; }),
                        items.end());
            break;
        }
    }
    // Without a settings file names is empty and the order by base name stands. A failed parse
    // does not stop the tree either; it only shows in the result.
    OrderItemsInFolder(names, items);
    for (const ZCStPath& item : items)
    {
        if (!filter(item))
            continue;
        SFolderItem node;
        node.m_IsFolder = item.IsFolder(false) ? 1 : 0;
        node.m_ID = -1;
        node.m_Name = item.GetBase();
        node.m_Path = item;
        // A linked folder gets a node without children, so a link back to a parent cannot make the
        // recursion endless. The results of subfolders are dropped; the caller learns only of this
        // folder's settings file.
        if (node.m_IsFolder && !IsRealSymlink(item))
            GetFolderTree(item, filter, node.m_Children, settingsFileName);
        tree.push_back(std::move(node));
    }
    return result;
}

// Files are numbered in tree order, and while counter starts at 0 a file's ID is also its index in
// flat, provided flat starts empty. Folders do not use up a number: for file a, folder F with file
// b, then file c, the IDs are 0, 50001, 1 and 2.
void ZCStFolderIterator::SetIDsAndGetFlatFolderList(std::vector<SFolderItem>& tree, std::vector<ZCStPath>& flat,
                                                    int& counter)
{
    for (SFolderItem& item : tree)
    {
        if (item.m_IsFolder)
        {
            item.m_ID = counter + 50000;
            SetIDsAndGetFlatFolderList(item.m_Children, flat, counter);
        }
        else
        {
            item.m_ID = counter++;
            flat.push_back(item.m_Path);
        }
    }
}

// Name k goes to place k, and the items not named keep their order behind. Items a, b, c, d with
// names d, b become d, a, b, c and then d, b, a, c. A name that is empty or not found leaves its
// place to the item already there.
void ZCStFolderIterator::OrderItemsInFolder(std::vector<ZCFixedString<255>>& names, std::vector<ZCStPath>& items)
{
    for (size_t k = 0; k < names.size() && k < items.size(); ++k)
    {
        if (names[k].empty())
            continue;
        for (size_t j = 0; j < items.size(); ++j)
        {
            if (items[j].GetLeaf().compare(names[k]) != 0)
                continue;
            // An item already placed by an earlier name stays where it is.
            if (j > k)
                std::rotate(items.begin() + static_cast<long>(k), items.begin() + static_cast<long>(j),
                            items.begin() + static_cast<long>(j) + 1);
            break;
        }
    }
}

int ZCStFolderIterator::ParseSettingsFile(ZCStPath& file, std::vector<ZCFixedString<255>>& names)
{
    ZCStFileRead reader(file);
    if (!reader.IsValid())
        return eFMReadFailed;
    std::string text;
    if (reader.ReadToStdString(text) != eNoErr)
        return eFMReadFailed;
    std::istringstream in(text);
    return ReadItemOrderFromIstream(in, names);
}

int ZCStFolderIterator::ReadItemOrderFromIstream(std::istream& in, std::vector<ZCFixedString<255>>& names)
{
    try
    {
        for (const std::string& text : SplitYamlDocuments(in))
        {
            // A list of aliases would give more names than the text holds, each of 256 bytes.
            YAML::Node document;
            YamlBound_Load(text, YamlBound_ForFile(text.size()), "item order", document);
            if (!document.IsMap())
                continue;
            const YAML::Node first = document["first items"];
            if (!first.IsDefined() || !first.IsSequence())
                continue;
            std::vector<ZCFixedString<255>> list;
            // An entry that is no plain value becomes an empty name instead of being dropped, so
            // the names after it keep their places; OrderItemsInFolder skips it.
            for (const YAML::Node& item : first)
                list.emplace_back(item.IsScalar() ? item.Scalar().c_str() : "");
            // The list is swapped in once it is complete. With several documents that hold such a
            // list, the last one wins.
            names.swap(list);
        }
        return eNoErr;
    }
    catch (...)
    {
        return eFMReadFailed;
    }
}

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112

bool OnlyZips::operator()(const tqTarnoV12_3_0_112::FM::ZCStPath& path)
{
    // Unlike FoldersOrZips, this rejects a folder, even one named "x.zip".
    return path.IsFile(false) && path.GetExtension().compare("zip") == 0;
}
