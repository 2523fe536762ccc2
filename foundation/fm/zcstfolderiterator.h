// Listing folders: the C-style folder iteration, the file filters, the folder iterator with its
// filtered, recursive and sorted lists, and the folder tree whose order a YAML settings file in each
// folder can fix.
#pragma once

#include "fm/zcstpath.h"
#include "fm/zfmtypes.h"
#include "zcfixedstring.h"
#include "zterr.h"

#include <iosfwd>
#include <vector>

namespace tarno_std {

// The library's own unary-function base: the argument and result types, no members.
template <class Argument, class Result>
struct unary_function
{
    typedef Argument argument_type;
    typedef Result result_type;
};

}  // namespace tarno_std

namespace tqTarnoV12_3_0_112 {
namespace FM {

// --- C-style iteration; the order is the system's listing order, "." and ".." never appear ---

// Not a folder: eFMIsNotAFolder; empty: eFMEndOfFolder and no iterator.
int FindFirstFolderItem(ZTPathType* folder, void*& iterator, ZTPathType*& item);
// At the end the iteration is disposed, iterator becomes null and the result is eFMEndOfFolder.
int FindNextFolderItem(void*& iterator, ZTPathType*& item);
int DisposeFolderIterator(void*& iterator);

// --- filters: true when the path is accepted ---

class FileFilterFunctor : public tarno_std::unary_function<const ZCStPath&, bool>
{
public:
    FileFilterFunctor() = default;
    FileFilterFunctor(const FileFilterFunctor&) = default;
    FileFilterFunctor(FileFilterFunctor&&) = default;
    virtual ~FileFilterFunctor();
    virtual bool operator()(const ZCStPath& path);
};

class EveryThing : public FileFilterFunctor
{
public:
    bool operator()(const ZCStPath& path) override;
};

// Leaf names that do not begin with ".".
class EverythingButMacHidden : public FileFilterFunctor
{
public:
    bool operator()(const ZCStPath& path) override;
};

// Everything that is not a folder (missing paths and shortcut files included).
class OnlyFiles : public FileFilterFunctor
{
public:
    bool operator()(const ZCStPath& path) override;
};

class OnlyFolders : public FileFilterFunctor
{
public:
    bool operator()(const ZCStPath& path) override;
};

// Folders, and other paths with the extension exactly "zip".
class FoldersOrZips : public FileFilterFunctor
{
public:
    bool operator()(const ZCStPath& path) override;
};

// --- the folder tree ---

struct SFolderItem
{
    int32_t m_IsFolder = 0;     // 1 folder, 0 anything else
    int32_t m_ID = -1;          // -1 until SetIDsAndGetFlatFolderList numbers the tree
    ZCFixedString<255> m_Name;  // the base name
    ZCStPath m_Path;
    std::vector<SFolderItem> m_Children;
};

class ZCStFolderIterator : public ZUValidatable
{
public:
    explicit ZCStFolderIterator(const ZCStPath& folder);
    ~ZCStFolderIterator() override;

    // Hands out the current item and fetches the next; false once everything was handed out (or
    // when the start failed).
    bool GetNextFolderItem(ZCStPath& out);

    // Appends what filter accepts, in listing order; with depth > 0 a folder's entries follow right
    // after it (depth - 1, links not followed), whether or not the folder itself was accepted.
    static int GetFilePathVectorFromFolder(const ZCStPath& folder, FileFilterFunctor& filter,
                                           std::vector<ZCStPath>& out, unsigned int depth, bool followLinks);
    // The same, then the whole of out sorted by base name (bytes compared).
    static int GetFilePathVectorFromFolderSortByName(const ZCStPath& folder, FileFilterFunctor& filter,
                                                     std::vector<ZCStPath>& out, unsigned int depth, bool followLinks);
    static bool IsFolderEmpty(const ZCStPath& folder, FileFilterFunctor& filter);
    // The folder's accepted items, sorted by base name and then ordered by the YAML list "first items"
    // of the settings file settingsFileName in each folder (the settings file itself is left out).
    static int GetFolderTree(const ZCStPath& folder, FileFilterFunctor& filter, std::vector<SFolderItem>& tree,
                             const char* settingsFileName);
    // Files get counter, counter + 1, ... in tree order and are listed in flat; a folder gets the
    // next file's number + 50000.
    static void SetIDsAndGetFlatFolderList(std::vector<SFolderItem>& tree, std::vector<ZCStPath>& flat, int& counter);

protected:
    bool IsValidSelf() const override;

    static void OrderItemsInFolder(std::vector<ZCFixedString<255>>& names, std::vector<ZCStPath>& items);
    static int ParseSettingsFile(ZCStPath& file, std::vector<ZCFixedString<255>>& names);
    static int ReadItemOrderFromIstream(std::istream& in, std::vector<ZCFixedString<255>>& names);

private:
    ZCStFolderIterator(const ZCStFolderIterator&) = delete;
    ZCStFolderIterator& operator=(const ZCStFolderIterator&) = delete;

    std::vector<SFolderItem> m_Items;
    ZCStPath m_Current;
    void* m_pIterator;
};

}  // namespace FM
}  // namespace tqTarnoV12_3_0_112

// Files with the extension exactly "zip".
class OnlyZips : public tqTarnoV12_3_0_112::FM::FileFilterFunctor
{
public:
    bool operator()(const tqTarnoV12_3_0_112::FM::ZCStPath& path) override;
};
