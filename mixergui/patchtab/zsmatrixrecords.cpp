// Memory of the patch grid's records: defaults, paths and the freeing order of header trees.
#include "zsmatrixrecords.h"

#include <atomic>
#include <cstring>

namespace {

// Creates, links and frees the plain records behind the patch grid, and counts them in one
// process-wide counter through Born and Died. Ownership runs downwards: ZSMatrixData holds the
// view data, which holds two header trees and a properties record, and a tree holds its roots and
// their nodes. Nodes are reached through first-child and next-sibling links, so subtrees are freed
// before the node that leads to them. A node and its path array count separately, as do a tree and
// its root array.
std::atomic<long> g_LiveRecords{0};

void Born()
{
    // Relaxed order is enough because the counter guards no other memory; reading it says nothing
    // about the state of the records themselves.
    g_LiveRecords.fetch_add(1, std::memory_order_relaxed);
}
void Died()
{
    g_LiveRecords.fetch_sub(1, std::memory_order_relaxed);
}

int32_t* NewPath(uint32_t entries)
{
    Born();
    // The entries are not initialised, so the caller has to fill them.
    return new int32_t[entries];
}

void FreePath(ZSMatrixHeaderNode* node)
{
    if (node->pPath)
    {
        delete[] node->pPath;
        Died();
    }
    node->pPath = nullptr;
    node->uiLevel = 0;
}

void FreeAttachedBlock(ZSMatrixAttachedBlock* block)
{
    // The library may keep state in the tail; it is cleared so nothing reads it after the free.
    std::memset(reinterpret_cast<uint8_t*>(block) + 1160, 0, 32);
    delete block;
}

}  // namespace

long LiveMatrixRecords()
{
    return g_LiveRecords.load(std::memory_order_relaxed);
}

void InitHeaderNode(ZSMatrixHeaderNode* node)
{
    // Suits a new node only: a path or attached chain the node already held would be lost without
    // being freed. The null pPath matters, since SetNodePath frees whatever it finds there.
    std::memset(node, 0, sizeof(*node));
    node->iIndex = -1;
    node->iWidth = -1;
    node->iHeight = -1;
    node->iRotation = -90;
    node->iReserved = 10;
    node->uiTextColor = 0xFFFFFF;
    node->iTextX = -1;
    node->iTextY = -1;
    node->iFontSize = -1;
    node->bHasBorder = 1;
}

ZSMatrixHeaderNode* CreateHeaderNode()
{
    auto* node = new ZSMatrixHeaderNode;
    Born();
    InitHeaderNode(node);
    return node;
}

ZSMatrixHeaderNode* CreateRootNode(uint32_t slot)
{
    ZSMatrixHeaderNode* root = CreateHeaderNode();
    root->iIndex = static_cast<int32_t>(slot);
    root->uiLevel = 1;
    // The path is a second counted allocation, so one root raises the live count by two and
    // FreeHeaderNode lowers it by two.
    root->pPath = NewPath(1);
    root->pPath[0] = static_cast<int32_t>(slot);
    return root;
}

void SetNodePath(ZSMatrixHeaderNode* node, const ZSMatrixHeaderNode* parent, int32_t index)
{
    // Releases the old path first, so a node can be given a new position more than once.
    FreePath(node);
    const uint32_t level = parent->uiLevel + 1;
    node->uiLevel = level;
    node->pPath = NewPath(level);
    // The parent's path is copied, so changing it later does not reach existing children. A parent
    // at level 1 with path {3} and index 5 gives level 2 and {3, 5}; a parent still at level 0
    // gives level 1 and {5}.
    if (parent->uiLevel > 0 && parent->pPath)
        std::memcpy(node->pPath, parent->pPath, sizeof(int32_t) * parent->uiLevel);
    node->pPath[level - 1] = index;
}

void LinkHeaderNode(ZSMatrixHeaderNode* node, ZSMatrixHeaderNode* parent, ZSMatrixHeaderNode* lastChild, int32_t index,
                    bool countChild)
{
    SetNodePath(node, parent, index);
    node->pParent = parent;
    node->iIndex = index;
    if (!parent->pFirstChild)
        parent->pFirstChild = node;
    // Pass null only for the parent's first child. A later child linked without its predecessor is
    // missing from the sibling chain, so the freeing walk never reaches it.
    if (lastChild)
    {
        node->pPrevSibling = lastChild;
        lastChild->pNextSibling = node;
    }
    // With countChild false the node is still linked and freed with the others; only the count
    // leaves it out.
    if (countChild)
        ++parent->iChildCount;
}

void FreeAttachedBlockChain(ZSMatrixAttachedBlock*& head)
{
    while (head)
    {
        ZSMatrixAttachedBlock* block = head;
        // The successor is read before the block is deleted; head moves along and ends null in the
        // caller's own pointer.
        head = block->pNext;
        FreeAttachedBlock(block);
    }
    head = nullptr;
}

// Follows pSecond as well as pNext, by recursion, so each block may be reachable by one way only
// or it would be freed twice.
void FreeAttachedBlockTree(ZSMatrixAttachedBlock* block)
{
    if (!block)
        return;
    FreeAttachedBlockTree(block->pNext);
    FreeAttachedBlockTree(block->pSecond);
    FreeAttachedBlock(block);
}

// Frees no children and does not mend the links of neighbours or parent, so callers free the
// subtree first and drop their own pointers to the node.
void FreeHeaderNode(ZSMatrixHeaderNode* node)
{
    if (!node)
        return;
    FreePath(node);
    node->iChildCount = 0;
    node->pPrevSibling = nullptr;
    node->pNextSibling = nullptr;
    node->pFirstChild = nullptr;
    node->pParent = nullptr;
    FreeAttachedBlockChain(node->pAttachedBlocks);
    delete node;
    Died();
}

namespace {

// Frees every node below this one. Siblings are walked in a loop, not by recursion: a filler root
// may have hundreds of children, while the depth of a tree stays small.
void FreeDescendants(ZSMatrixHeaderNode* node)
{
    ZSMatrixHeaderNode* child = node->pFirstChild;
    node->pFirstChild = nullptr;
    while (child)
    {
        // Has to be saved first, as FreeHeaderNode deletes the child together with its sibling
        // link.
        ZSMatrixHeaderNode* next = child->pNextSibling;
        FreeDescendants(child);
        FreeHeaderNode(child);
        child = next;
    }
}

}  // namespace

void FreeHeaderNodeChildren(ZSMatrixHeaderNode* node)
{
    if (!node)
        return;
    FreeDescendants(node);
    // Following siblings go too, so a root kept in ppRoots must not also be the next sibling of
    // another root; it would be freed twice.
    ZSMatrixHeaderNode* sibling = node->pNextSibling;
    node->pNextSibling = nullptr;
    while (sibling)
    {
        ZSMatrixHeaderNode* next = sibling->pNextSibling;
        FreeDescendants(sibling);
        FreeHeaderNode(sibling);
        sibling = next;
    }
}

ZSMatrixHeaderTree* CreateHeaderTree(int32_t rootCount)
{
    auto* tree = new ZSMatrixHeaderTree;
    Born();
    std::memset(tree, 0, sizeof(*tree));
    if (rootCount > 0)
    {
        tree->iRootCount = rootCount;
        // The parentheses set the entries to null, which lets ClearHeaderTree skip slots that
        // never got a root.
        tree->ppRoots = new ZSMatrixHeaderNode*[rootCount]();
        Born();
    }
    return tree;
}

void SetHeaderTreeLevels(ZSMatrixHeaderTree* tree, const std::vector<int32_t>& sizes)
{
    tree->iLevelCount = static_cast<int32_t>(sizes.size());
    // Entries past the end of sizes are written as 0, so nothing remains from an earlier, longer
    // list. iLevelCount is not capped, so it can exceed the number of entries reported here.
    for (int level = 0; level < kMatrixMaxReportedLevels; ++level)
        tree->aiLevelSize[level] = level < static_cast<int>(sizes.size()) ? sizes[level] : 0;
}

void ClearHeaderTree(ZSMatrixHeaderTree* tree)
{
    if (!tree)
        return;
    if (tree->ppRoots)
    {
        for (int32_t slot = 0; slot < tree->iRootCount; ++slot)
        {
            ZSMatrixHeaderNode*& root = tree->ppRoots[slot];
            if (!root)
                continue;
            // Must come before the root is freed, since the root holds the only way to its
            // children.
            FreeHeaderNodeChildren(root);
            FreeHeaderNode(root);
            root = nullptr;
        }
        delete[] tree->ppRoots;
        Died();
    }
    std::memset(tree, 0, 32);
    // With the array pointer null, clearing again or calling FreeHeaderTree afterwards frees
    // nothing twice.
    tree->ppRoots = nullptr;
}

void FreeHeaderTree(ZSMatrixHeaderTree* tree)
{
    if (!tree)
        return;
    ClearHeaderTree(tree);
    delete tree;
    Died();
}

void InitViewProperties(ZSMatrixViewProperties* properties)
{
    // Drops any attached blocks without freeing them, so use it on a record that holds none.
    std::memset(properties, 0, sizeof(*properties));
    properties->iMaxRowRoots = 1;
    properties->iMaxColRoots = 1;
    properties->iCellWidth = 18;
    properties->iCellHeight = 18;
    properties->iTextX = 1;
    properties->iTextY = 1;
    properties->iRowHeaderFontSize = 12;
    properties->iColHeaderFontSize = 12;
    properties->iMinRowLines = 48;
    properties->iMinColLines = 48;
}

ZSMatrixViewProperties* CreateViewProperties()
{
    auto* properties = new ZSMatrixViewProperties;
    Born();
    InitViewProperties(properties);
    return properties;
}

void FreeViewProperties(ZSMatrixViewProperties* properties)
{
    if (!properties)
        return;
    FreeAttachedBlockTree(properties->pAttachedBlocks);
    properties->pAttachedBlocks = nullptr;
    delete properties;
    Died();
}

// A view without the tree has nothing to clear; FreeHeaderTree accepts null.
void ZSMatrixViewData::ClearRowTree()
{
    FreeHeaderTree(pRowTree);
    // Reset so that FreeMatrixViewData, which clears both trees again, finds nothing left to free.
    pRowTree = nullptr;
}

void ZSMatrixViewData::ClearColumnTree()
{
    FreeHeaderTree(pColTree);
    pColTree = nullptr;
}

void FreeMatrixViewData(ZSMatrixViewData* viewData)
{
    if (!viewData)
        return;
    FreeViewProperties(viewData->pViewProperties);
    viewData->pViewProperties = nullptr;
    viewData->ClearRowTree();
    viewData->ClearColumnTree();
    delete viewData;
    Died();
}

ZSMatrixData::~ZSMatrixData()
{
    for (auto& entry : views)
        FreeMatrixViewData(entry.second);
    views.clear();
}

ZSMatrixViewData* ZSMatrixData::GetViewData(int subView)
{
    auto found = views.find(subView);
    if (found != views.end())
        return found->second;
    // The new record has null trees and properties, which callers must expect. Later calls with
    // the same sub view return this same pointer, and the destructor frees it.
    auto* viewData = new ZSMatrixViewData;
    Born();
    viewData->iSubView = subView;
    views.emplace(subView, viewData);
    return viewData;
}
