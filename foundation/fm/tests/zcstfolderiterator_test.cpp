// Folder listing, filters and the ordered folder tree, on real temporary folders.
#include "fm/zcfilesystem.h"
#include "fm/zcstfolderiterator.h"
#include "zctempenvfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

using namespace tqTarnoV12_3_0_112;
using FM::ZCStPath;

namespace {

class ZCFolderListTest : public ZCTempEnvTest
{
protected:
    ZCStPath P(const std::string& relative) const { return ZCStPath(Path(relative).c_str(), true); }

    std::vector<std::string> Leaves(const std::vector<ZCStPath>& paths) const
    {
        std::vector<std::string> out;
        for (const ZCStPath& p : paths)
            out.push_back(p.GetLeaf().c_str());
        return out;
    }

    std::vector<std::string> Names(const std::vector<FM::SFolderItem>& tree) const
    {
        std::vector<std::string> out;
        for (const FM::SFolderItem& item : tree)
            out.push_back(item.m_Name.c_str());
        return out;
    }
};

// A tree node made by hand.
FM::SFolderItem Node(const char* name, bool folder, std::vector<FM::SFolderItem> children = {})
{
    FM::SFolderItem item;
    item.m_IsFolder = folder ? 1 : 0;
    item.m_Name = name;
    item.m_Path = ZCStPath((std::string("/t/") + name).c_str(), false);
    item.m_Children = std::move(children);
    return item;
}

}  // namespace

TEST_F(ZCFolderListTest, CStyleIterationSeesEveryEntryOnce)
{
    WriteText(Path("f/a.txt"), "");
    WriteText(Path("f/b\\c.txt"), "");  // a backslash in a name is part of the name here
    std::filesystem::create_directories(Path("f/sub"));
    std::filesystem::create_directories(Path("empty"));

    void* iterator = reinterpret_cast<void*>(1);
    ZTPathType* item = nullptr;
    EXPECT_EQ(FM::FindFirstFolderItem(P("f/a.txt").GetPathRef(), iterator, item), eFMIsNotAFolder);
    EXPECT_EQ(iterator, nullptr);
    EXPECT_EQ(FM::FindFirstFolderItem(P("empty").GetPathRef(), iterator, item), eFMEndOfFolder);
    EXPECT_EQ(iterator, nullptr);

    std::set<std::string> seen;
    int err = FM::FindFirstFolderItem(P("f").GetPathRef(), iterator, item);
    while (err == eNoErr)
    {
        ZCFixedString<255> leaf;
        FM::GetLeaf(item, leaf);
        EXPECT_TRUE(seen.insert(leaf.c_str()).second) << leaf.c_str();
        EXPECT_TRUE(FM::DoesFileExist(item));
        FM::DisposePathRef(item);
        err = FM::FindNextFolderItem(iterator, item);
    }
    EXPECT_EQ(err, eFMEndOfFolder);
    EXPECT_EQ(iterator, nullptr);
    EXPECT_EQ(seen, (std::set<std::string>{"a.txt", "b\\c.txt", "sub"}));

    // The class hands out the last entry too, then stops.
    FM::ZCStFolderIterator folder(P("f"));
    ZCStPath entry;
    int count = 0;
    while (folder.GetNextFolderItem(entry))
        ++count;
    EXPECT_EQ(count, 3);
    FM::ZCStFolderIterator failed(P("f/a.txt"));
    EXPECT_FALSE(failed.GetNextFolderItem(entry));
}

TEST_F(ZCFolderListTest, FilteredSortedAndRecursiveLists)
{
    WriteText(Path("d/a.txt"), "");
    WriteText(Path("d/B.txt"), "");
    WriteText(Path("d/c/inner.txt"), "");
    WriteText(Path("d/c/deeper/x.txt"), "");

    FM::OnlyFiles files;
    std::vector<ZCStPath> list;
    FM::ZCStFolderIterator::GetFilePathVectorFromFolder(P("d"), files, list, 0, false);
    std::vector<std::string> leaves = Leaves(list);
    std::sort(leaves.begin(), leaves.end());
    EXPECT_EQ(leaves, (std::vector<std::string>{"B.txt", "a.txt"}));

    list.clear();
    FM::ZCStFolderIterator::GetFilePathVectorFromFolderSortByName(P("d"), files, list, 0, false);
    EXPECT_EQ(Leaves(list), (std::vector<std::string>{"B.txt", "a.txt"}));  // capitals first

    // Depth 1: a folder's entries follow it, even when the filter rejects the folder itself.
    list.clear();
    FM::ZCStFolderIterator::GetFilePathVectorFromFolder(P("d"), files, list, 1, false);
    leaves = Leaves(list);
    std::sort(leaves.begin(), leaves.end());
    EXPECT_EQ(leaves, (std::vector<std::string>{"B.txt", "a.txt", "inner.txt"}));

    FM::EveryThing everything;
    list.clear();
    FM::ZCStFolderIterator::GetFilePathVectorFromFolder(P("d"), everything, list, 5, false);
    leaves = Leaves(list);
    const auto c = std::find(leaves.begin(), leaves.end(), "c");
    ASSERT_NE(c, leaves.end());
    const std::set<std::string> afterC(c + 1, c + 4);
    EXPECT_EQ(afterC, (std::set<std::string>{"inner.txt", "deeper", "x.txt"}));
    EXPECT_EQ(leaves.size(), 6u);

    // Earlier content stays and is sorted with the rest.
    std::vector<ZCStPath> kept(1, P("zzz"));
    FM::ZCStFolderIterator::GetFilePathVectorFromFolderSortByName(P("d"), files, kept, 0, false);
    EXPECT_EQ(Leaves(kept), (std::vector<std::string>{"B.txt", "a.txt", "zzz"}));

    // A link loop is listed, not walked for ever.
    std::filesystem::create_directory_symlink(Path("d"), Path("d/c/loop"));
    list.clear();
    FM::ZCStFolderIterator::GetFilePathVectorFromFolder(P("d"), everything, list, 1000, false);
    EXPECT_EQ(list.size(), 7u);
}

TEST_F(ZCFolderListTest, FiltersAndEmptiness)
{
    WriteText(Path("h/.hidden"), "");
    WriteText(Path("h/.also"), "");
    FM::EverythingButMacHidden visible;
    FM::EveryThing everything;
    EXPECT_TRUE(FM::ZCStFolderIterator::IsFolderEmpty(P("h"), visible));
    EXPECT_FALSE(FM::ZCStFolderIterator::IsFolderEmpty(P("h"), everything));

    WriteText(Path("a.zip"), "");
    WriteText(Path("b.ZIP"), "");
    std::filesystem::create_directories(Path("folder.zip"));
    struct
    {
        const char* m_Relative;
        bool m_Files, m_Folders, m_FoldersOrZips, m_Zips;
    } cases[] = {
        {"a.zip", true, false, true, true},       {"b.ZIP", true, false, false, false},
        {"folder.zip", false, true, true, false}, {"missing.zip", true, false, true, false},
        {"h", false, true, true, false},
    };
    FM::OnlyFiles files;
    FM::OnlyFolders folders;
    FM::FoldersOrZips foldersOrZips;
    OnlyZips zips;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Relative);
        const ZCStPath path = P(c.m_Relative);
        EXPECT_EQ(files(path), c.m_Files);
        EXPECT_EQ(folders(path), c.m_Folders);
        EXPECT_EQ(foldersOrZips(path), c.m_FoldersOrZips);
        EXPECT_EQ(zips(path), c.m_Zips);
        EXPECT_TRUE(everything(path));
    }
}

TEST_F(ZCFolderListTest, FolderTreeFollowsItsSettingsFile)
{
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        WriteText(Path(std::string("t/") + name), "");
    WriteText(Path("t/order.yaml"), "first items: [c.txt, a.txt]\n");
    WriteText(Path("t/sub/y.txt"), "");
    WriteText(Path("t/sub/x.txt"), "");
    WriteText(Path("t/sub/order.yaml"), "first items: [nope]\n---\nfirst items: [y.txt]\n");  // the last wins

    FM::EveryThing everything;
    std::vector<FM::SFolderItem> tree;
    EXPECT_EQ(FM::ZCStFolderIterator::GetFolderTree(P("t"), everything, tree, "order.yaml"), eNoErr);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"c", "a", "b", "d", "sub"}));
    ASSERT_EQ(tree.size(), 5u);
    EXPECT_EQ(tree[4].m_IsFolder, 1);
    EXPECT_EQ(tree[0].m_IsFolder, 0);
    EXPECT_EQ(tree[0].m_ID, -1);
    EXPECT_EQ(Names(tree[4].m_Children), (std::vector<std::string>{"y", "x"}));

    // A map in the list keeps its position empty; the rest is ordered around it.
    WriteText(Path("t/order.yaml"), "first items: [c.txt, {x: y}, d.txt]\n");
    tree.clear();
    EXPECT_EQ(FM::ZCStFolderIterator::GetFolderTree(P("t"), everything, tree, "order.yaml"), eNoErr);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"c", "a", "d", "b", "sub"}));

    // A broken settings file is reported; the items keep their sorted order.
    WriteText(Path("t/order.yaml"), "first items: [c.txt\n");
    tree.clear();
    EXPECT_EQ(FM::ZCStFolderIterator::GetFolderTree(P("t"), everything, tree, "order.yaml"), eFMReadFailed);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"a", "b", "c", "d", "sub"}));

    // A text the YAML library would read with a part of it lost (the list given twice, a quote
    // left open) is reported as broken too, rather than ordered by its first list.
    for (const char* text : {"first items: [d.txt]\nfirst items: [c.txt]\n", "first items: [d.txt, \"c.txt]\n"})
    {
        WriteText(Path("t/order.yaml"), text);
        tree.clear();
        EXPECT_EQ(FM::ZCStFolderIterator::GetFolderTree(P("t"), everything, tree, "order.yaml"), eFMReadFailed);
        EXPECT_EQ(Names(tree), (std::vector<std::string>{"a", "b", "c", "d", "sub"})) << text;
    }

    // UTF-16 with its byte-order mark is YAML too, its documents split as in UTF-8.
    std::string utf16 = "\xFE\xFF";
    for (const char c : std::string("first items: [nope]\n---\nfirst items: [d.txt, b.txt]\n"))
        utf16 += std::string(1, '\0') + c;
    WriteText(Path("t/order.yaml"), utf16);
    tree.clear();
    EXPECT_EQ(FM::ZCStFolderIterator::GetFolderTree(P("t"), everything, tree, "order.yaml"), eNoErr);
    EXPECT_EQ(Names(tree), (std::vector<std::string>{"d", "b", "a", "c", "sub"}));

    // Files the YAML reader once never came back from: each read ends, the sorted order stays.
    for (const char* text : {",", "first items: [a.txt]\n---\n,\n", "---\n,"})
    {
        WriteText(Path("t/order.yaml"), text);
        tree.clear();
        FM::ZCStFolderIterator::GetFolderTree(P("t"), everything, tree, "order.yaml");
        EXPECT_EQ(Names(tree).size(), 5u) << text;
    }

    // Without a settings file name the file is an item like any other.
    tree.clear();
    EXPECT_EQ(FM::ZCStFolderIterator::GetFolderTree(P("t"), everything, tree, nullptr), eNoErr);
    EXPECT_EQ(tree.size(), 6u);
}

// Tests that touch no folder still run with the redirected environment, so none can reach the real home.
class ZCFolderTree : public ZCTempEnvTest
{};

TEST_F(ZCFolderTree, NumberingFilesAndFolders)
{
    std::vector<FM::SFolderItem> tree;
    tree.push_back(Node("x", false));
    tree.push_back(Node("F", true, {Node("y", false)}));
    tree.push_back(Node("z", false));
    std::vector<ZCStPath> flat;
    int counter = 0;
    FM::ZCStFolderIterator::SetIDsAndGetFlatFolderList(tree, flat, counter);
    EXPECT_EQ(tree[0].m_ID, 0);
    EXPECT_EQ(tree[1].m_ID, 50001);
    EXPECT_EQ(tree[1].m_Children[0].m_ID, 1);
    EXPECT_EQ(tree[2].m_ID, 2);
    EXPECT_EQ(counter, 3);
    ASSERT_EQ(flat.size(), 3u);
    EXPECT_EQ(std::string(flat[0].GetLeaf().c_str()), "x");
    EXPECT_EQ(std::string(flat[1].GetLeaf().c_str()), "y");
    EXPECT_EQ(std::string(flat[2].GetLeaf().c_str()), "z");
}
