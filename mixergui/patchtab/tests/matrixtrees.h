// Small header trees for the matrix tests, made with the manager's own node helpers, as the tree
// builders make them: a spec of nested cells becomes linked nodes with paths.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "zsmatrixrecords.h"

struct ZSTestCell
{
    std::string text;
    std::vector<ZSTestCell> children;
    bool editable = false;
    bool placeholder = false;  // roots only
};

inline void FillTestNode(ZSMatrixHeaderNode* node, const ZSTestCell& spec)
{
    std::strncpy(node->szText, spec.text.c_str(), sizeof(node->szText) - 1);
    node->bEditable = spec.editable ? 1 : 0;
    node->bEnabled = 1;
    node->bHasBackground = 1;
    node->uiBackgroundColor = 0x575757;
    node->uiAlignment = 132;
    node->bChannelCell = spec.children.empty() ? 1 : 0;
    std::strcpy(node->szFontFamily, "Arial Narrow");
}

inline void AddTestChildren(ZSMatrixHeaderNode* parent, const ZSTestCell& spec)
{
    ZSMatrixHeaderNode* last = nullptr;
    int32_t index = 0;
    for (const ZSTestCell& childSpec : spec.children)
    {
        ZSMatrixHeaderNode* child = CreateHeaderNode();
        LinkHeaderNode(child, parent, last, index++);
        FillTestNode(child, childSpec);
        AddTestChildren(child, childSpec);
        last = child;
    }
}

// One root per entry, at slots 0, 1, ...
inline ZSMatrixHeaderTree* BuildTestTree(const std::vector<int32_t>& levelSizes, const std::vector<ZSTestCell>& roots)
{
    ZSMatrixHeaderTree* tree = CreateHeaderTree(static_cast<int32_t>(roots.size()));
    SetHeaderTreeLevels(tree, levelSizes);
    for (size_t slot = 0; slot < roots.size(); ++slot)
    {
        ZSMatrixHeaderNode* root = CreateRootNode(static_cast<uint32_t>(slot));
        FillTestNode(root, roots[slot]);
        root->bPlaceholder = roots[slot].placeholder ? 1 : 0;
        AddTestChildren(root, roots[slot]);
        tree->ppRoots[slot] = root;
    }
    return tree;
}

// A device column root with n channel leaves named "<prefix> 1" ...
inline ZSTestCell TestDevice(const std::string& name, int channels, const std::string& prefix = "Ch")
{
    ZSTestCell device{name, {}};
    for (int channel = 0; channel < channels; ++channel)
        device.children.push_back(ZSTestCell{prefix + " " + std::to_string(channel + 1), {}});
    return device;
}
