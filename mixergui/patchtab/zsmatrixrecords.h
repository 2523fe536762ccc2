// The records the matrix manager owns for the patch grid: the per-sub-view data with its header
// trees and view properties, the line records that tie grid lines to mixer tracks, and the memory
// rules of header nodes (defaults, paths, linking, freeing). The trees are read in place by the
// matrix-control library, so they are plain records freed by hand, never containers.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "zcmatrixcontrollib.h"
#include "zssurfaceids.h"

// A mixer track and channel; ordered by track type, index, channel.
struct ZSMatrixTrackChannel
{
    tqMixerNS::ZSTrackID track;
    int32_t iChannel = -1;

    bool operator<(const ZSMatrixTrackChannel& other) const
    {
        if (track != other.track)
            return track < other.track;
        return iChannel < other.iChannel;
    }
    bool operator==(const ZSMatrixTrackChannel& other) const
    {
        return track == other.track && iChannel == other.iChannel;
    }
};

// The header cells of one line; entries a sub view does not use stay null.
struct ZSMatrixLineNodes
{
    ZSMatrixHeaderNode* m_pNameHeader = nullptr;
    ZSMatrixHeaderNode* m_pDirectOutHeader = nullptr;
    ZSMatrixHeaderNode* m_pChannelHeader = nullptr;
    ZSMatrixHeaderNode* m_pDelayHeader = nullptr;
    ZSMatrixHeaderNode* m_pOnOffHeader = nullptr;
    ZSMatrixHeaderNode* m_pAutoManualHeader = nullptr;
    ZSMatrixHeaderNode* m_pLatencyDelayHeader = nullptr;
    ZSMatrixHeaderNode* m_pDelayUnitsHeader = nullptr;
};

struct ZSMatrixLineInfo
{
    ZSMatrixTrackChannel track;
    ZSMatrixLineNodes lineNodes;
};

struct ZSMatrixTrackLine
{
    ZSMatrixLine matrixLine;
    ZSMatrixLineNodes lineNodes;
};

// The inventory device shown at a root slot.
struct ZSMatrixSlotDevice
{
    int32_t iKind = 0;  // 0 I/O device, 1 host
    char szMAC[18] = {};
    char szText[128] = {};
};

// The grid data of one sub view. The trees and the properties record are owned here and freed by
// ClearRowTree, ClearColumnTree and FreeMatrixViewData.
struct ZSMatrixViewData
{
    int32_t iSubView = -1;
    ZSMatrixHeaderTree* pRowTree = nullptr;
    ZSMatrixHeaderTree* pColTree = nullptr;
    ZSMatrixViewProperties* pViewProperties = nullptr;
    std::vector<int32_t> rowLevelWidths;
    std::vector<int32_t> colLevelHeights;
    std::vector<int32_t> rowChannelTypes;
    std::vector<int32_t> colChannelTypes;
    std::vector<int32_t> rowTypesShown;
    std::vector<int32_t> colTypesShown;

    void ClearRowTree();
    void ClearColumnTree();
};

// The view data of every sub view ever asked for, owned.
struct ZSMatrixData
{
    std::map<int, ZSMatrixViewData*> views;

    ZSMatrixData() = default;
    ZSMatrixData(const ZSMatrixData&) = delete;
    ZSMatrixData& operator=(const ZSMatrixData&) = delete;
    ~ZSMatrixData();

    // Finds the record of a sub view, creating an empty one when absent.
    ZSMatrixViewData* GetViewData(int subView);
};

// Header-node memory. Every node a builder makes comes from CreateHeaderNode (the defaults of
// InitHeaderNode), and every tree, properties record and block is made and freed here, so the count
// of live records tells whether a manager left anything behind.
void InitHeaderNode(ZSMatrixHeaderNode* node);
ZSMatrixHeaderNode* CreateHeaderNode();
// A root: level 1 and the one-entry path {slot}; iIndex = slot.
ZSMatrixHeaderNode* CreateRootNode(uint32_t slot);
// Level and path from the parent: uiLevel = parent's + 1, pPath = the parent's path then index.
void SetNodePath(ZSMatrixHeaderNode* node, const ZSMatrixHeaderNode* parent, int32_t index);
// Links a new node as the last child of parent (after lastChild, the node made last under the same
// parent, or null) with iIndex = index; the parent's child count grows by one when countChild.
void LinkHeaderNode(ZSMatrixHeaderNode* node, ZSMatrixHeaderNode* parent, ZSMatrixHeaderNode* lastChild, int32_t index,
                    bool countChild = true);
// Frees the node's path and attached chain, then the node.
void FreeHeaderNode(ZSMatrixHeaderNode* node);
// Frees everything below the node's first child and every following sibling of it, with their
// subtrees (not the node itself).
void FreeHeaderNodeChildren(ZSMatrixHeaderNode* node);
void FreeAttachedBlockChain(ZSMatrixAttachedBlock*& head);
void FreeAttachedBlockTree(ZSMatrixAttachedBlock* block);

// A zeroed tree record with iRootCount null entries in ppRoots (none when 0).
ZSMatrixHeaderTree* CreateHeaderTree(int32_t rootCount);
// Sets iLevelCount to the number of sizes and reports the first six of them (0 beyond).
void SetHeaderTreeLevels(ZSMatrixHeaderTree* tree, const std::vector<int32_t>& sizes);
// Frees every root with all its nodes, then ppRoots; the record itself stays, zeroed.
void ClearHeaderTree(ZSMatrixHeaderTree* tree);
void FreeHeaderTree(ZSMatrixHeaderTree* tree);

// A properties record with the defaults the library expects.
void InitViewProperties(ZSMatrixViewProperties* properties);
ZSMatrixViewProperties* CreateViewProperties();
void FreeViewProperties(ZSMatrixViewProperties* properties);

// Frees the properties, both trees and the record itself.
void FreeMatrixViewData(ZSMatrixViewData* viewData);

// Header nodes, path arrays, trees, properties records, view-data records and blocks alive now.
long LiveMatrixRecords();
