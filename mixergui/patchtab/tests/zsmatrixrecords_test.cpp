// Memory of the grid records: node defaults byte by byte, paths and links, and that clearing a
// tree, a view or the whole data frees every node, path array, block and record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "matrixtrees.h"
#include "zsmatrixrecords.h"

namespace {

// Every node below and including this one, in depth-first order.
void VisitNodes(ZSMatrixHeaderNode* node, const std::function<void(ZSMatrixHeaderNode*, int)>& visit, int depth = 1)
{
    // Siblings are handled by the loop and children by recursion, so the stack grows with the
    // depth of the tree and not with its width. Starting from a node also visits the siblings
    // after it. Depth counts from 1 to match uiLevel, where a root is level 1.
    for (; node; node = node->pNextSibling)
    {
        visit(node, depth);
        VisitNodes(node->pFirstChild, visit, depth + 1);
    }
}

ZSMatrixAttachedBlock* NewBlock()
{
    auto* block = new ZSMatrixAttachedBlock;
    // The filler makes the contents plainly non-zero, so both links must be set to null
    // afterwards; freeing would otherwise follow pointers made of 0x5A bytes. Whoever attaches the
    // block hands its ownership to that node or properties record.
    std::memset(block, 0x5A, sizeof(*block));
    block->pNext = nullptr;
    block->pSecond = nullptr;
    return block;
}

}  // namespace

TEST(MatrixRecords, InitHeaderNodeWritesEveryDefaultAndZeroesTheRest)
{
    ZSMatrixHeaderNode node;
    // Filling with 0xAB first means that any byte InitHeaderNode fails to write stays visible in
    // the comparison.
    std::memset(&node, 0xAB, sizeof(node));
    InitHeaderNode(&node);

    ZSMatrixHeaderNode expected;
    std::memset(&expected, 0, sizeof(expected));
    expected.iIndex = -1;
    expected.iWidth = -1;
    expected.iHeight = -1;
    expected.iRotation = -90;
    expected.iReserved = 10;
    expected.uiTextColor = 0xFFFFFF;
    expected.iTextX = -1;
    expected.iTextY = -1;
    expected.iFontSize = -1;
    expected.bHasBorder = 1;
    // Byte for byte, so that padding the library might read is zero as well.
    EXPECT_EQ(0, std::memcmp(&node, &expected, sizeof(node)));
    EXPECT_EQ(0u, node.uiAlignment);
    EXPECT_EQ(nullptr, node.pPath);
    EXPECT_EQ(0u, node.uiLevel);
}

// A path has uiLevel entries: the root's slot first, then the child index at each step down. For
// a1x below, that is slot 1, a at 0, a1 at 1 and a1x at 0, giving {1, 0, 1, 0} at level 4.
TEST(MatrixRecords, EveryPathHoldsLevelEntriesFromTheRootSlotDown)
{
    const long before = LiveMatrixRecords();
    ZSTestCell deep{"root", {{"a", {{"a0", {}}, {"a1", {{"a1x", {}}}}}}, {"b", {}}, {"c", {{"c0", {}}}}}};
    ZSMatrixHeaderTree* tree = BuildTestTree({0, 100, 36, 20}, {TestDevice("first", 3), deep});

    int visited = 0;
    for (int32_t slot = 0; slot < tree->iRootCount; ++slot)
        VisitNodes(tree->ppRoots[slot], [&](ZSMatrixHeaderNode* node, int depth) {
            ++visited;
            // These two checks are fatal because the level is used as an index into the path just
            // below. A failure leaves only the lambda, so the walk carries on with the next node.
            ASSERT_EQ(static_cast<uint32_t>(depth), node->uiLevel);
            ASSERT_NE(nullptr, node->pPath);
            EXPECT_EQ(slot, node->pPath[0]) << node->szText;
            EXPECT_EQ(node->iIndex, node->pPath[node->uiLevel - 1]) << node->szText;
            if (node->pParent)
            {
                // The parent's path, then the node's own index.
                ASSERT_EQ(node->pParent->uiLevel + 1, node->uiLevel);
                EXPECT_EQ(0, std::memcmp(node->pPath, node->pParent->pPath, sizeof(int32_t) * node->pParent->uiLevel));
            }
            int children = 0;
            // Walks the child list forwards while checking the backward links: the first child
            // must have no previous sibling, and each later one must point at the child just seen.
            // Indexes must run from 0 without gaps.
            ZSMatrixHeaderNode* previous = nullptr;
            for (ZSMatrixHeaderNode* child = node->pFirstChild; child; child = child->pNextSibling)
            {
                EXPECT_EQ(node, child->pParent);
                EXPECT_EQ(previous, child->pPrevSibling);
                EXPECT_EQ(children, child->iIndex);
                previous = child;
                ++children;
            }
            EXPECT_EQ(children, node->iChildCount) << node->szText;
        });
    // The first device gives 4 nodes, a root and 3 channels; the nested cell gives 8: root, a, a0,
    // a1, a1x, b, c and c0. The total also shows that roots are not chained as siblings, since the
    // walk from slot 0 would then visit the second root as well.
    EXPECT_EQ(4 + 8, visited);
    EXPECT_EQ(nullptr, tree->ppRoots[0]->pParent);
    EXPECT_EQ(1u, tree->ppRoots[1]->uiLevel);

    FreeHeaderTree(tree);
    EXPECT_EQ(before, LiveMatrixRecords());
}

TEST(MatrixRecords, ClearingATreeFreesNodesPathsAndAttachedChains)
{
    const long before = LiveMatrixRecords();
    ZSMatrixHeaderTree* tree = BuildTestTree({0, 192, 36}, {TestDevice("one", 4), TestDevice("two", 64)});
    // A chain of three blocks on a root and one on a leaf, as the library might leave them.
    ZSMatrixHeaderNode* root = tree->ppRoots[0];
    root->pAttachedBlocks = NewBlock();
    root->pAttachedBlocks->pNext = NewBlock();
    root->pAttachedBlocks->pNext->pNext = NewBlock();
    // This is the second leaf of the second root, so the clearing has to look for blocks on every
    // node and not just on roots or first children.
    tree->ppRoots[1]->pFirstChild->pNextSibling->pAttachedBlocks = NewBlock();
    EXPECT_GT(LiveMatrixRecords(), before);

    // Clearing empties the tree but keeps its record, which can then be inspected; FreeHeaderTree
    // releases the record too and must cope with one that is already empty.
    ClearHeaderTree(tree);
    EXPECT_EQ(nullptr, tree->ppRoots);
    EXPECT_EQ(0, tree->iRootCount);
    EXPECT_EQ(0, tree->iLevelCount);
    for (int32_t size : tree->aiLevelSize)
        EXPECT_EQ(0, size);
    // Only the record is left; LSan reports any block or node that was not freed.
    EXPECT_EQ(before + 1, LiveMatrixRecords());
    FreeHeaderTree(tree);
    EXPECT_EQ(before, LiveMatrixRecords());
}

TEST(MatrixRecords, ClearingAPartlyBuiltTreeSkipsEmptyRootEntries)
{
    const long before = LiveMatrixRecords();
    // Four slots are made and only slot 1 is filled, so freeing meets null entries both before and
    // after a real root.
    ZSMatrixHeaderTree* tree = CreateHeaderTree(4);
    tree->ppRoots[1] = CreateRootNode(1);
    ZSMatrixHeaderNode* child = CreateHeaderNode();
    // Linking makes the child reachable from its root, which is what lets the tree's release find
    // and free it.
    LinkHeaderNode(child, tree->ppRoots[1], nullptr, 0);
    FreeHeaderTree(tree);
    EXPECT_EQ(before, LiveMatrixRecords());
}

TEST(MatrixRecords, FreeingNodeChildrenTakesTheFollowingSiblingsWithTheirSubtrees)
{
    const long before = LiveMatrixRecords();
    // Twelve records are alive after this: the tree, its root array, and five nodes with a path
    // each. The call below frees a0, b and b0 with their paths, six in all, which leaves the six
    // counted further down.
    ZSMatrixHeaderTree* tree =
        BuildTestTree({0, 10, 10}, {ZSTestCell{"r", {{"a", {{"a0", {}}}}, {"b", {{"b0", {}}}}}}});
    ZSMatrixHeaderNode* root = tree->ppRoots[0];
    ZSMatrixHeaderNode* first = root->pFirstChild;
    // Frees a's child, then b with its child; a itself stays.
    FreeHeaderNodeChildren(first);
    EXPECT_EQ(nullptr, first->pFirstChild);
    // The sibling link must be cleared along with the child link, or freeing the whole tree later
    // would reach b a second time.
    EXPECT_EQ(nullptr, first->pNextSibling);
    EXPECT_EQ(before + 6, LiveMatrixRecords());  // tree, ppRoots, root + path, a + path
    FreeHeaderTree(tree);
    EXPECT_EQ(before, LiveMatrixRecords());
}

TEST(MatrixRecords, ReportedLevelSizesStopAtSixAndZeroTheRest)
{
    struct Case
    {
        std::vector<int32_t> sizes;
        // The level count is not capped with the sizes. Eight sizes give a count of 8 while only
        // the first six are stored, dropping 12 and 7, so code that loops over the array must not
        // use the count alone as its bound.
        int32_t levelCount;
        std::vector<int32_t> reported;
    };
    const Case cases[] = {
        {{0, 40, 135, 79, 69, 90, 12, 7}, 8, {0, 40, 135, 79, 69, 90}},
        {{0, 192, 36}, 3, {0, 192, 36, 0, 0, 0}},
        {{}, 0, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        ZSMatrixHeaderTree* tree = CreateHeaderTree(0);
        // Stale non-zero values are planted first, so the zeroes expected after the given sizes
        // must have been written by SetHeaderTreeLevels.
        std::memset(tree->aiLevelSize, 0x7F, sizeof(tree->aiLevelSize));
        SetHeaderTreeLevels(tree, c.sizes);
        EXPECT_EQ(c.levelCount, tree->iLevelCount);
        EXPECT_EQ(c.reported, std::vector<int32_t>(tree->aiLevelSize, tree->aiLevelSize + 6));
        FreeHeaderTree(tree);
    }
}

TEST(MatrixRecords, ViewDataIsFoundOrCreatedFreshAndFreedWithEverythingItOwns)
{
    const long before = LiveMatrixRecords();
    {
        ZSMatrixData data;
        ZSMatrixViewData* fresh = data.GetViewData(7);
        ASSERT_NE(nullptr, fresh);
        EXPECT_EQ(7, fresh->iSubView);
        EXPECT_EQ(nullptr, fresh->pRowTree);
        EXPECT_EQ(nullptr, fresh->pColTree);
        EXPECT_EQ(nullptr, fresh->pViewProperties);
        EXPECT_TRUE(fresh->rowLevelWidths.empty() && fresh->colLevelHeights.empty() && fresh->rowChannelTypes.empty() &&
                    fresh->colChannelTypes.empty() && fresh->rowTypesShown.empty() && fresh->colTypesShown.empty());
        // Asking again returns the same record, so pointers set through one call are seen by the
        // next; the loop below relies on this when it looks up view 3 again.
        EXPECT_EQ(fresh, data.GetViewData(7));

        for (int subView : {0, 3, 6})
        {
            ZSMatrixViewData* view = data.GetViewData(subView);
            view->pRowTree = BuildTestTree({0, 192, 36}, {TestDevice("r", 2)});
            view->pColTree = BuildTestTree({18, 18}, {TestDevice("c", 8)});
            view->pViewProperties = CreateViewProperties();
            // A small tree of blocks under the properties: children at 1168 and 1176.
            view->pViewProperties->pAttachedBlocks = NewBlock();
            view->pViewProperties->pAttachedBlocks->pNext = NewBlock();
            view->pViewProperties->pAttachedBlocks->pSecond = NewBlock();
            // This block hangs behind a pSecond link, so the release must follow both links at
            // every block. Walking only the pNext chain from the top would miss two of the four.
            view->pViewProperties->pAttachedBlocks->pSecond->pNext = NewBlock();
            view->rowLevelWidths = {0, 192, 36};
        }
        // Only the row tree goes; the view stays in the data with its column tree and properties.
        // The pointer is set to null, which is what makes the repeated call harmless.
        data.GetViewData(3)->ClearRowTree();
        EXPECT_EQ(nullptr, data.GetViewData(3)->pRowTree);
        data.GetViewData(3)->ClearRowTree();  // nothing left to clear
    }
    EXPECT_EQ(before, LiveMatrixRecords());
}

TEST(MatrixRecords, ViewPropertiesStartWithTheLibraryDefaults)
{
    ZSMatrixViewProperties* properties = CreateViewProperties();
    EXPECT_STREQ("", properties->szCornerText);
    EXPECT_EQ(1, properties->iMaxRowRoots);
    EXPECT_EQ(1, properties->iMaxColRoots);
    // Combining the flags with a bitwise or gives zero only if every one of them is zero, so one
    // check covers all three.
    EXPECT_EQ(0, properties->bLibraryFlag1 | properties->bLibraryFlag2 | properties->bChannelCellBackground);
    EXPECT_STREQ("", properties->szFontFamily);
    EXPECT_STREQ("", properties->szCornerImage);
    EXPECT_EQ(0, properties->aiReserved[0] | properties->aiReserved[1]);
    // Gathering the fields into one list lets a single comparison cover all eight and print them
    // together on a mismatch. The expected values follow this order: cell size 18 by 18, text
    // offset 1 and 1, both font sizes 12, both minimum line counts 48.
    const int32_t geometry[] = {
        properties->iCellWidth,   properties->iCellHeight,        properties->iTextX,
        properties->iTextY,       properties->iRowHeaderFontSize, properties->iColHeaderFontSize,
        properties->iMinRowLines, properties->iMinColLines};
    EXPECT_EQ((std::vector<int32_t>{18, 18, 1, 1, 12, 12, 48, 48}), std::vector<int32_t>(geometry, geometry + 8));
    EXPECT_EQ(0, properties->bIsMaxZoomLevel | properties->bIsMinZoomLevel);
    EXPECT_EQ(nullptr, properties->pAttachedBlocks);
    // No view ever took these properties over, so the test has to release them itself.
    FreeViewProperties(properties);
}
