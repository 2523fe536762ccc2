// The header trees built from the mixer's own strips as the engine reports them for the patch view:
// the host-channel rows of every sub view but device to device, with the value cells of each line,
// the internal-routing columns and the channel-name columns of the latency and link groups.
#include "zcmatrixmanager.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>

#include "ipatchtabclient.h"
#include "zcconvertutils.h"
#include "zcmatrixmanager_p.h"
#include "zlog.h"
#include "zshortname.h"

using namespace MatrixManagerDetail;

namespace {

// Levels count from 1. With the sizes {0, 30, 90}, level 1 gives 0 and level 3 gives 90; level 0
// and levels past the end give 0 instead of reading outside the vector.
int32_t HostLevelSize(const std::vector<int32_t>& sizes, uint32_t level)
{
    return level >= 1 && level <= sizes.size() ? sizes[level - 1] : 0;
}

std::string StripName(const ZSPatchViewTrackDescription& strip)
{
    return FieldText(strip.m_Name, sizeof strip.m_Name);
}

// The delay value as a cell shows it: the engine's text, a blank and the unit's abbreviation.
std::string DelayText(const ZSPatchViewTrackDescription& strip, int unit)
{
    return FieldText(strip.m_DisplayText, sizeof strip.m_DisplayText) + " " +
           ZCConvertUtils::GetDelayUnitAsString(unit);
}

}  // namespace

// The counts lie in m_Reserved as four 32-bit integers side by side, one for each tap position;
// position 2, for example, is read from bytes 8 to 11. Positions outside 0 to 3 give 0, which
// IsMultiChannelForSubView takes as a single line.
int32_t PatchTrack::ChannelCount(const ZSPatchViewTrackDescription& track, int tapPosition)
{
    if (tapPosition < 0 || tapPosition > 3)
        return 0;
    int32_t count = 0;
    std::memcpy(&count, track.m_Reserved + tapPosition * sizeof(int32_t), sizeof count);
    return count;
}

// Counterpart of ChannelCount with the same layout and range. A position outside 0 to 3 writes
// nothing, so the rest of the record stays untouched.
void PatchTrack::SetChannelCount(ZSPatchViewTrackDescription& track, int tapPosition, int32_t count)
{
    if (tapPosition >= 0 && tapPosition <= 3)
        std::memcpy(track.m_Reserved + tapPosition * sizeof(int32_t), &count, sizeof count);
}

// Keeps the configured types the map has a key for, in the configured order, which becomes the
// order of the roots. {2, 4, 7} with a map holding 7 and 2 gives {2, 7}. A type whose strip list
// is empty still counts as shown.
void ZCMatrixManager::RecomputeTypesShown(const std::vector<int32_t>& types, const ZTHostChannelsMap& map,
                                          std::vector<int32_t>& shown) const
{
    shown.clear();
    // Negative types are dropped before the cast, since -1 would turn into 65535 and could match a
    // key.
    for (int32_t type : types)
        if (type >= 0 && map.count(static_cast<unsigned short>(type)) != 0)
            shown.push_back(type);
}

// Decides whether a strip takes two lines (L and R) or one. The count asked for depends on the sub
// view: tap 0 for the inputs, the strip's own tap position for the output views, tap 2 by default.
// The group views 7 to 9 have single lines whatever the counts say.
bool ZCMatrixManager::IsMultiChannelForSubView(const ZSPatchViewTrackDescription& track) const
{
    switch (m_CurrentSubView)
    {
    case 0:
    case 1:
        return PatchTrack::ChannelCount(track, 0) > 1;
    case 2:
    case 3:
    case 4:
        return PatchTrack::ChannelCount(track, PatchTrack::Tap(track)) > 1;
    case 7:
    case 8:
    case 9:
        return false;
    default:
        return PatchTrack::ChannelCount(track, 2) > 1;
    }
}

// Adds the delay cell under the name cell in sub view 7 and under the Auto/Manual cell in sub view
// 8. The unit tag is kept apart from the text, so UpdateDelayTagText can replace it alone.
ZSMatrixHeaderNode* ZCMatrixManager::CreateDelayValueNode(ZSMatrixHeaderNode* parent, const std::string& text,
                                                          const ZSMatrixViewData& view)
{
    ZSMatrixHeaderNode* node = CreateRowChildNode(parent, nullptr, text, view);
    if (!node)
        return nullptr;
    const QString tag = m_pPatchTabClient ? m_pPatchTabClient->GetTagText() : QString();
    CopyText(node->szTag, sizeof node->szTag, tag, sizeof node->szTag - 1);
    node->bEditable = (m_Name.empty() || m_Name == FieldText(parent->szText, sizeof parent->szText)) ? 1 : 0;
    node->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[1];
    node->uiAlignment = 132;
    return node;
}

// Builds one line as a chain in which each cell is the child of the one before, and returns the
// cell directly under the root. The chains are: name, channel in sub views 0 and 1; name, tap,
// channel in 2 to 4; name, delay in 7; on/off, name, Auto/Manual, delay, units in 8; on/off, name
// in 9; the name alone otherwise. Null means a cell could not be made.
ZSMatrixHeaderNode* ZCMatrixManager::FillHostChannelLineNodes(ZSMatrixHeaderNode* root, ZSMatrixHeaderNode* lastTop,
                                                              const ZSPatchViewTrackDescription& strip,
                                                              const char* text, uint32_t color,
                                                              const ZSMatrixViewData& view)
{
    const bool styled = m_MatrixSettings.bAlternateStyle != 0;
    ZSMatrixHeaderNode* top = nullptr;
    ZSMatrixHeaderNode* parent = root;
    ZSMatrixHeaderNode* last = lastTop;
    if (m_CurrentSubView == 8 || m_CurrentSubView == 9)
    {
        ZSMatrixHeaderNode* onOff = CreateRowChildNode(root, lastTop, std::string(), view);
        if (!onOff)
            return nullptr;
        const int32_t state = m_CurrentSubView == 8 ? PatchTrack::Latency(strip) : PatchTrack::Link(strip);
        const auto color = m_OnOffToColorMap.find(state);
        const auto label = m_OnOffToTextMap.find(state);
        if (color != m_OnOffToColorMap.end() && label != m_OnOffToTextMap.end())
        {
            onOff->uiBackgroundColor = static_cast<uint32_t>(color->second);
            CopyText(onOff->szText, sizeof onOff->szText, label->second, 64);
            onOff->uiAlignment = 132;
            // Colour id 22 marks ON and 23 any other label. The choice compares the label's text,
            // so a new wording in m_OnOffToTextMap has to be followed here.
            if (styled)
                onOff->uiTextColor = static_cast<uint32_t>(ColorOf(label->second != QLatin1String("ON") ? 23 : 22));
        }
        top = onOff;
        parent = onOff;
        // The name becomes the first child of the on/off cell. lastTop belongs to the level above
        // and cannot be its previous sibling.
        last = nullptr;
    }
    // Names travel as UTF-8 bytes; they are shown as they came.
    ZSMatrixHeaderNode* name = CreateRowChildNode(parent, last, RowNameLabel(StripName(strip)), view);
    if (!name)
        return nullptr;
    name->uiAlignment = 128;
    name->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[1];
    name->uiBorderColor = m_MatrixSettings.auiHeaderColors[2];
    name->bEditable = 1;
    if (styled)
        SetFontColor(strip.m_StripID, name);
    if (!top)
        top = name;

    ZSMatrixHeaderNode* lastCell = name;
    if (m_CurrentSubView >= 2 && m_CurrentSubView <= 4)
    {
        ZSMatrixHeaderNode* tap = CreateRowChildNode(name, nullptr, std::string(), view);
        if (!tap)
            return nullptr;
        const auto tapColor = m_MixMatrixSubToColorMap.find(PatchTrack::Tap(strip));
        const auto tapText = m_MixMatrixSubToTextMap.find(PatchTrack::Tap(strip));
        // The engine's tap position is outside input: an unknown one leaves the cell blank.
        if (tapColor != m_MixMatrixSubToColorMap.end() && tapText != m_MixMatrixSubToTextMap.end())
        {
            tap->uiBackgroundColor = static_cast<uint32_t>(tapColor->second);
            CopyText(tap->szText, sizeof tap->szText, tapText->second, 64);
        }
        else
        {
            ZLOG(6, "Unknown mix matrix tap position " << PatchTrack::Tap(strip));
        }
        lastCell = tap;
    }
    if (m_CurrentSubView >= 0 && m_CurrentSubView <= 4)
    {
        ZSMatrixHeaderNode* channel = CreateRowChildNode(lastCell, nullptr, text, view);
        if (!channel)
            return nullptr;
        channel->uiBackgroundColor = color;
        channel->uiAlignment = 132;
    }
    else if (m_CurrentSubView == 7)
    {
        // Unit 1 is the one m_DelayUnitsToTextMap calls Milliseconds. This view builds its rows
        // with it whatever unit the strip carries, while sub view 8 uses the strip's own.
        if (!CreateDelayValueNode(name, DelayText(strip, 1), view))
            return nullptr;
    }
    else if (m_CurrentSubView == 8)
    {
        ZSMatrixHeaderNode* autoManual = CreateRowChildNode(name, nullptr, std::string(), view);
        if (!autoManual)
            return nullptr;
        const auto amColor = m_AutoManualToColorMap.find(PatchTrack::AutoManual(strip));
        const auto amText = m_AutoManualToTextMap.find(PatchTrack::AutoManual(strip));
        if (amColor != m_AutoManualToColorMap.end() && amText != m_AutoManualToTextMap.end())
        {
            autoManual->uiBackgroundColor = static_cast<uint32_t>(amColor->second);
            CopyText(autoManual->szText, sizeof autoManual->szText, amText->second, 64);
            autoManual->uiAlignment = 132;
        }
        // The delay hangs under Auto/Manual and the units under the delay.
        // FillHostChannelInformationInHeaderNode finds them again in this order, so a cell put
        // between them would shift its pointers.
        ZSMatrixHeaderNode* delay =
            CreateDelayValueNode(autoManual, DelayText(strip, PatchTrack::DelayUnit(strip)), view);
        if (!delay)
            return nullptr;
        ZSMatrixHeaderNode* units = CreateRowChildNode(delay, nullptr, std::string(), view);
        if (!units)
            return nullptr;
        const auto unitColor = m_DelayUnitsToColorMap.find(PatchTrack::DelayUnit(strip));
        const auto unitText = m_DelayUnitsToTextMap.find(PatchTrack::DelayUnit(strip));
        if (unitColor != m_DelayUnitsToColorMap.end() && unitText != m_DelayUnitsToTextMap.end())
        {
            units->uiBackgroundColor = static_cast<uint32_t>(unitColor->second);
            CopyText(units->szText, sizeof units->szText, unitText->second, 64);
        }
        units->uiAlignment = 132;
    }
    return top;
}

// Builds one line and records it twice: in m_RowLineToStripID by slot and top cell index, and
// through SetRowTrackNChannel by slot and line number. On success lastTop moves to the new top
// cell for the next call. Returns 0, or -1 with nothing recorded.
int32_t ZCMatrixManager::FillHostChannelInformationInHeaderNode(ZSMatrixHeaderNode* root, ZSMatrixHeaderNode*& lastTop,
                                                                const ZSPatchViewTrackDescription& strip, uint32_t slot,
                                                                int32_t line, int32_t channelKind, const char* text,
                                                                uint32_t color, ZSMatrixViewData& view)
{
    ZSMatrixHeaderNode* top = FillHostChannelLineNodes(root, lastTop, strip, text, color, view);
    if (!top)
    {
        ZLOG(6, "Error while filling the Row headers");
        return -1;
    }
    lastTop = top;
    ZSMatrixLineNodes nodes;
    // The cells are found by walking first children from the top cell, so each case has to mirror
    // the chain FillHostChannelLineNodes builds for that sub view.
    switch (m_CurrentSubView)
    {
    case 8:
    case 9:
        nodes.m_pOnOffHeader = top;
        nodes.m_pNameHeader = top->pFirstChild;
        if (m_CurrentSubView == 8 && nodes.m_pNameHeader)
        {
            nodes.m_pAutoManualHeader = nodes.m_pNameHeader->pFirstChild;
            nodes.m_pLatencyDelayHeader = nodes.m_pAutoManualHeader ? nodes.m_pAutoManualHeader->pFirstChild : nullptr;
            nodes.m_pDelayUnitsHeader =
                nodes.m_pLatencyDelayHeader ? nodes.m_pLatencyDelayHeader->pFirstChild : nullptr;
        }
        break;
    case 0:
    case 1:
        nodes.m_pNameHeader = top;
        nodes.m_pChannelHeader = top->pFirstChild;
        break;
    case 7:
        nodes.m_pNameHeader = top;
        nodes.m_pDelayHeader = top->pFirstChild;
        break;
    case 2:
    case 3:
    case 4:
        nodes.m_pNameHeader = top;
        nodes.m_pDirectOutHeader = top->pFirstChild;
        break;
    default:
        nodes.m_pNameHeader = top;
        break;
    }
    // Strips of the second auxiliary bank are kept by their index within it.
    ZSStripID stored = strip.m_StripID;
    // Strip 10 of layer 5 is stored as strip 2. Just the copy changes; SetRowTrackNChannel below
    // still gets the strip's own id.
    if (stored.m_Layer == 5)
        stored.m_Strip = static_cast<uint16_t>(stored.m_Strip - 8);
    m_RowLineToStripID[ZSMatrixLine(slot, top->iIndex)] = stored;
    SetRowTrackNChannel(nodes, -1, -1, strip.m_StripID, channelKind, ZSMatrixLine(slot, line));
    return 0;
}

int32_t ZCMatrixManager::FillHostChannelRows(ZSMatrixHeaderNode* root, uint32_t slot,
                                             const std::vector<ZSPatchViewTrackDescription>& strips,
                                             ZSMatrixViewData& view)
{
    if (strips.empty())
        return 0;
    root->iIndex = static_cast<int32_t>(slot);
    root->bEnabled = 1;
    root->iWidth = 0;
    root->iHeight = 0;
    const bool channelBackground = view.pViewProperties && view.pViewProperties->bChannelCellBackground;
    // Colour id 10 backs the channel cells where the view asks for it. Otherwise, or without view
    // properties, they share the second header colour with the name cells.
    const uint32_t color = channelBackground ? static_cast<uint32_t>(ColorOf(10)) : m_MatrixSettings.auiHeaderColors[1];
    ZSMatrixHeaderNode* lastTop = nullptr;
    int32_t line = 0;
    for (const ZSPatchViewTrackDescription& strip : strips)
    {
        // Sub view 5 is ruled out first: its lines are a name alone, with no cell to show L or R.
        const bool stereo = m_CurrentSubView != 5 && IsMultiChannelForSubView(strip);
        if (stereo)
        {
            // The number moves on when the line was built, so recorded lines have no gaps. Kind 1
            // goes with L and M, kind 2 with R.
            if (FillHostChannelInformationInHeaderNode(root, lastTop, strip, slot, line, 1, "L", color, view) == 0)
                ++line;
            if (FillHostChannelInformationInHeaderNode(root, lastTop, strip, slot, line, 2, "R", color, view) == 0)
                ++line;
        }
        else if (FillHostChannelInformationInHeaderNode(root, lastTop, strip, slot, line, 1, "M", color, view) == 0)
        {
            ++line;
        }
    }
    return line;
}

// Builds the columns of one channel type: the root, a chain of two cells without text that span
// the full width, and under them a numbered cell for each strip. 16 strips at the fallback cell
// width of 18 make a root 288 wide. Returns the number of strip cells made.
int32_t ZCMatrixManager::FillInternalRoutingViewColumnHeaderInfo(ZSMatrixHeaderNode* root, uint32_t slot,
                                                                 const std::vector<ZSPatchViewTrackDescription>& strips,
                                                                 ZSMatrixViewData& view)
{
    Q_ASSERT_X(!strips.empty(), "FillInternalRoutingViewColumnHeaderInfo", "!inputChannelsList.empty()");
    if (strips.empty())
        return 0;
    const int32_t cellWidth = m_pPatchTabClient ? m_pPatchTabClient->GetCellWidth() : 18;
    root->bEnabled = 1;
    root->iWidth = static_cast<int32_t>(strips.size()) * cellWidth;
    root->iHeight = HostLevelSize(view.colLevelHeights, 1);
    CopyText(root->szFontFamily, sizeof root->szFontFamily, std::string(kFontFamily), 256);
    root->iFontSize = m_pPatchTabClient ? m_pPatchTabClient->GetColHeaderFontSize() : 12;
    root->uiTextColor = static_cast<uint32_t>(ColorOf(7));
    root->bHasBackground = 1;
    root->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[0];
    int32_t counter = 0;
    ZSMatrixHeaderNode* second = CreateColumnChildNode(root, nullptr, counter, std::string(), view);
    if (!second)
        return 0;
    second->iWidth = root->iWidth;
    counter = 0;
    ZSMatrixHeaderNode* third = CreateColumnChildNode(second, nullptr, counter, std::string(), view);
    if (!third)
        return 0;
    third->iWidth = root->iWidth;
    counter = 0;
    ZSMatrixHeaderNode* last = nullptr;
    int32_t lines = 0;
    for (const ZSPatchViewTrackDescription& strip : strips)
    {
        ZSMatrixHeaderNode* cell =
            CreateColumnChildNode(third, last, counter, std::to_string(strip.m_StripID.m_Strip + 1), view);
        if (!cell)
        {
            ZLOG(6, "Error while filling the Row headers");
            continue;
        }
        cell->bChannelCell = 1;
        last = cell;
        ZSMatrixLineNodes nodes;
        nodes.m_pNameHeader = cell;
        SetRowTrackNChannel(nodes, -1, -1, strip.m_StripID, 1, ZSMatrixLine(slot, strip.m_StripID.m_Strip), true);
        ++lines;
    }
    return lines;
}

// Fills one root with rows or columns and adds its lines to the running total of the tree. False
// means the map lacks the type and the root was not touched, so the caller can free it. A type
// with an empty strip list gives true and keeps a root with caption and colour but no lines.
bool ZCMatrixManager::FillChannelTypeRoot(ZSMatrixHeaderNode* root, uint32_t slot, unsigned short type,
                                          const ZTHostChannelsMap& map, bool rows, ZSMatrixViewData& view,
                                          int32_t& lines)
{
    const auto strips = map.find(type);
    if (map.empty() || strips == map.end())
        return false;
    root->uiAlignment = 132;
    lines += rows ? FillHostChannelRows(root, slot, strips->second, view)
                  : FillInternalRoutingViewColumnHeaderInfo(root, slot, strips->second, view);
    // Caption and colour follow the fill because the column fill writes its own root background,
    // which would otherwise replace the type's colour.
    const auto caption = m_ChannelTypeCaptions.find(type);
    if (caption != m_ChannelTypeCaptions.end())
        CopyText(root->szText, sizeof root->szText, caption->second, 64);
    const auto color = m_ChannelTypeColors.find(type);
    if (color != m_ChannelTypeColors.end())
    {
        root->bHasBackground = 1;
        root->uiBackgroundColor = static_cast<uint32_t>(color->second);
    }
    return true;
}

// Puts the roots into consecutive slots and adds a filler root when the lines fall short of the
// minimum. The tree needs room for types.size() + 1 roots: slot moves at most once for each type,
// so the filler still fits when all types were built.
void ZCMatrixManager::FillChannelTypeRoots(ZSMatrixHeaderTree* tree, const std::vector<int32_t>& types,
                                           const ZTHostChannelsMap& map, bool rows, ZSMatrixViewData& view)
{
    BeginConfigCache();
    uint32_t slot = 0;
    int32_t lines = 0;
    for (int32_t type : types)
    {
        ZSMatrixHeaderNode* root = CreateRootNode(slot);
        Q_ASSERT_X(root != nullptr, "FillChannelTypeRoots", "pChannelTypeHeader != 0");
        if (!root)
            continue;
        tree->ppRoots[slot] = root;
        if (FillChannelTypeRoot(root, slot, static_cast<unsigned short>(type), map, rows, view, lines))
        {
            ++slot;
            continue;
        }
        // A type that could not be built leaves its slot to the next one.
        FreeHeaderNodeChildren(root);
        FreeHeaderNode(root);
        // Cleared after the free, so the tree keeps no pointer to the freed root if no later type
        // takes this slot.
        tree->ppRoots[slot] = nullptr;
    }
    EndConfigCache();
    const int32_t minimum = !m_pPatchTabClient ? 48
                            : rows             ? m_pPatchTabClient->GetMinRowLines()
                                               : m_pPatchTabClient->GetMinColLines();
    // With a minimum of 48, 40 lines bring 8 fillers, while 48 or more bring none. The fillers get
    // a slot of their own behind the last type.
    if (minimum - lines >= 1)
    {
        if (rows)
            CreateFillerRows(slot, minimum - lines, view);
        else
            CreateFillerColumns(slot, minimum - lines, view);
        ++slot;
    }
    // Only filled roots are handed over: a slot left by a type that was not built holds no root.
    tree->iRootCount = static_cast<int32_t>(slot);
}

// Rebuilds the rows of the current sub view from nothing. Returns -1 when the view data or the new
// tree is missing; in the second case the old tree is already gone.
int32_t ZCMatrixManager::BuildRowHeaderTreeFromHostChannelsInfo(ZTHostChannelsMap hostChannels)
{
    ZSMatrixViewData* view = GetViewData(m_CurrentSubView);
    Q_ASSERT_X(view != nullptr, "BuildRowHeaderTreeFromHostChannelsInfo", "pViewData != 0");
    if (!view)
        return -1;
    RecomputeTypesShown(view->rowChannelTypes, hostChannels, view->rowTypesShown);
    view->ClearRowTree();
    m_RowLines.clear();
    m_RowTracks.clear();
    // The keys are slot and index, so after a shorter rebuild the old tree's extra lines would
    // still lead to strips if they were not dropped here.
    m_RowLineToStripID.clear();
    const int32_t rootCount = static_cast<int32_t>(view->rowTypesShown.size()) + 1;
    view->pRowTree = CreateHeaderTree(rootCount);
    if (!view->pRowTree)
        return -1;
    SetHeaderTreeLevels(view->pRowTree, view->rowLevelWidths);
    FillChannelTypeRoots(view->pRowTree, view->rowTypesShown, hostChannels, true, *view);
    return 0;
}

// Common start of both column builds: works out the types shown, drops the old tree with its
// records and gives the view an empty tree with its level heights. On null the callers leave
// without building anything.
ZSMatrixViewData* ZCMatrixManager::NewHostColumnTree(const ZTHostChannelsMap& map)
{
    ZSMatrixViewData* view = GetViewData(m_CurrentSubView);
    if (!view)
        return nullptr;
    RecomputeTypesShown(view->colChannelTypes, map, view->colTypesShown);
    view->ClearColumnTree();
    m_ColLines.clear();
    m_ColTracks.clear();
    // The new columns are strips, so no slot belongs to a device any more. SendOrangeMarkups looks
    // for its slots in this map.
    m_ColSlotDevices.clear();
    view->pColTree = CreateHeaderTree(static_cast<int32_t>(view->colTypesShown.size()) + 1);
    if (!view->pColTree)
        return nullptr;
    SetHeaderTreeLevels(view->pColTree, view->colLevelHeights);
    return view;
}

// Sub views 8 and 9 get number and name columns and 5 gets the internal-routing columns. For other
// sub views the column tree is left untouched.
void ZCMatrixManager::BuildColumnHeaderTreeFromHostChannelsInfo(ZTHostChannelsMap hostChannels)
{
    if (m_CurrentSubView == 8 || m_CurrentSubView == 9)
    {
        BuildColumnHeaderTreeFromHostChannelsInfo_ChannelNames(hostChannels);
        return;
    }
    if (m_CurrentSubView != 5)
        return;
    ZSMatrixViewData* view = NewHostColumnTree(hostChannels);
    if (!view)
        return;
    FillChannelTypeRoots(view->pColTree, view->colTypesShown, hostChannels, false, *view);
}

// Builds a number cell for each strip with the rotated name below it, and records the name cell as
// the strip's column. A type with an empty strip list takes no slot here, whereas
// FillChannelTypeRoots keeps a root for it.
void ZCMatrixManager::BuildColumnHeaderTreeFromHostChannelsInfo_ChannelNames(const ZTHostChannelsMap& map)
{
    if (m_CurrentSubView != 8 && m_CurrentSubView != 9)
    {
        ZLOG(6, "Shouldn't reach here - this is only for Pellmount Latency Group and Link Group view");
        return;
    }
    ZSMatrixViewData* view = NewHostColumnTree(map);
    if (!view)
        return;
    const int32_t cellWidth = m_pPatchTabClient ? m_pPatchTabClient->GetCellWidth() : 18;
    const int32_t fontSize = m_pPatchTabClient ? m_pPatchTabClient->GetColHeaderFontSize() : 12;
    uint32_t slot = 0;
    int32_t lines = 0;
    for (int32_t type : view->colTypesShown)
    {
        const auto strips = map.find(static_cast<unsigned short>(type));
        if (strips == map.end() || strips->second.empty())
            continue;
        ZSMatrixHeaderNode* root = CreateRootNode(slot);
        if (!root)
            continue;
        view->pColTree->ppRoots[slot] = root;
        root->bEnabled = 1;
        root->iWidth = static_cast<int32_t>(strips->second.size()) * cellWidth;
        root->iHeight = HostLevelSize(view->colLevelHeights, 1);
        int32_t counter = 0;
        ZSMatrixHeaderNode* last = nullptr;
        for (const ZSPatchViewTrackDescription& strip : strips->second)
        {
            ZSMatrixHeaderNode* number =
                CreateColumnChildNode(root, last, counter, std::to_string(strip.m_StripID.m_Strip + 1), *view);
            if (!number)
                continue;
            number->bChannelCell = 1;
            last = number;
            int32_t below = 0;
            ZSMatrixHeaderNode* name = CreateColumnChildNode(number, nullptr, below, std::string(), *view);
            if (!name)
                continue;
            // The name is turned by 90 degrees and runs along the cell's height, so the height is
            // the limit it is shortened to.
            const QString shown = ElideToWidth(StripName(strip), name->iHeight, fontSize);
            CopyText(name->szText, sizeof name->szText, shown, 64);
            name->bRotateText = 1;
            name->iRotation = 90;
            name->bChannelCell = 1;
            ZSMatrixLineNodes nodes;
            nodes.m_pNameHeader = name;
            SetColTrackNChannel(nodes, -1, -1, -1, ZSMatrixLine(slot, strip.m_StripID.m_Strip));
            ++lines;
        }
        ++slot;
    }
    const int32_t minimum = m_pPatchTabClient ? m_pPatchTabClient->GetMinColLines() : 48;
    if (minimum - lines >= 1)
    {
        CreateFillerColumns(slot, minimum - lines, *view);
        ++slot;
    }
    // The tree was made for all types shown plus a filler root. The count is set to the slots
    // filled, since skipped types leave none.
    view->pColTree->iRootCount = static_cast<int32_t>(slot);
}
