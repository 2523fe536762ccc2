// The matrix manager's start and the grid's view state: the settings of the matrix mode, the
// set-up of each sub view, the senders of view properties, the current track's rows, single-cell
// updates the engine reports, and the orange marks of device outputs in use.
#include "zcmatrixmanager.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "ipatchtabclient.h"
#include "uiconstants.h"
#include "zcconvertutils.h"
#include "zcmainwndinterface.h"
#include "zcmatrixmanager_p.h"
#include "zlog.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zterr.h"

using namespace MatrixManagerDetail;

namespace {

// The settings of each matrix mode: the colour ids of the four header colours, the style sheet,
// the library's two values, the two style bytes and the level sizes of the device-to-device view.
struct ZSMatrixModeRow
{
    // Copied in this order into auiHeaderColors[0] to [3], which the tree builders read by index;
    // [1], for example, lies behind the name cells.
    int colorIds[4];
    const char* styleSheet;
    int32_t libraryParam;
    uint8_t standardStyle;
    uint8_t alternateStyle;
    std::vector<int32_t> deviceRowWidths;
    std::vector<int32_t> deviceColHeights;
};

// The mode must be 0 or 1, as the index is not checked here; InitMatrixMode turns other values
// away first. The table is static, so the returned reference stays valid after the call.
const ZSMatrixModeRow& ModeRow(int mode)
{
    static const ZSMatrixModeRow kModes[2] = {
        {{4, 2, 0, 8}, "MatrixStyleSheet.qss", 18, 1, 0, {0, 156, 18, 36, 18}, {18, 18, 18, 18}},
        {{5, 3, 1, 9}, "MatrixStyleSheet_YJ.qss", 28, 0, 1, {0, 5, 175, 29, 49, 19}, {6, 28, 28, 28, 28}},
    };
    return kModes[mode];
}

// Channel-type groups: caption and colour (a colour id of the table when byId).
struct ZSChannelTypeRow
{
    unsigned short type;
    const char* caption;
    // Either a colour value or an id for ColorOf, as byId says: 25 with byId is looked up,
    // 0x313E3C without it is taken as it stands.
    int color;
    bool byId;
};

// Copied by FillCaptionsAndMaps into two maps keyed by type. A type without a row, such as 12 of
// the device-to-device view, gets no caption or colour from here.
constexpr ZSChannelTypeRow kChannelTypes[] = {
    {2, "CHANNELS", 0x313E3C, false},
    {3, "GROUPS", 25, true},
    {4, "AUX 1-8", 0x2D4F57, false},
    {5, "AUX 9-16", 0x01F1CC, false},
    {6, "MATRIX", 0x558287, false},
    {7, "MAIN", 26, true},
    {10, "LINK", 27, true},
    {11, "CUE", 0xED1B24, false},
    {16, "DELAY GROUPS", 0x25AB84, false},
    {17, "MUTE GROUPS", 0xFF0000, false},
    {18, "LATENCY GROUPS", 0x25AB84, false},
};

// Indexed by sub view number, so the order matters. The table holds addresses and the text is read
// at use, so it does not depend on the UIConst strings being constructed before this file's
// statics.
const QString* const kSubViewCaptions[10] = {
    &UIConst::kStrPxInputA,       &UIConst::kStrPxInputB,     &UIConst::kStrPxOutput,
    &UIConst::kStrBankADirectOut, &UIConst::kStrBankABussOut, &UIConst::kStrInternalRoutings,
    &UIConst::kStrDeviceToDevice, &UIConst::kStrDelayGroups,  &UIConst::kStrLatencyGroups,
    &UIConst::kStrLinkGroups,
};

constexpr int kSubViewCount = 10;

// The sub views whose columns are devices' output channels, the only columns an output in use marks.
bool HasOutputColumns(int subView)
{
    switch (subView)
    {
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Runs the start in a fixed order: colours, the mode's settings, the views, the value maps, and
// last the matrix control, whose result is returned. The client's colour overrides come first
// because the header colours and value maps take copies and would miss a later change.
int32_t ZCMatrixManager::InitializeMatrix(ZCMainWndInterface* mainWnd, IPatchTabClient* client, QWidget* frame,
                                          int32_t width, int32_t height, const int* matrixMode)
{
    m_pMainWndInterface = mainWnd;
    m_pPatchTabClient = client;
    m_pControlFrame = frame;
    if (client)
        for (const auto& entry : client->GetColorTableOverrides())
            m_ColorTable[entry.first] = entry.second;
    const int mode = matrixMode ? *matrixMode : 0;
    // Colour 24 gets its default from the mode, black in mode 1 and grey otherwise, unless the
    // client's overrides already set it.
    if (m_ColorTable.find(24) == m_ColorTable.end())
        m_ColorTable[24] = mode == 1 ? 0x000000 : 0x969696;
    // Has to precede the loop over the sub views, as sub view 6 takes its level sizes from the
    // settings written here.
    InitMatrixMode(mode);
    if (!m_pMatrixData)
        m_pMatrixData = new ZSMatrixData;
    // Every sub view gets its view data and properties, so a sub view the product did not register
    // (a surface can still ask for it) never reads empty level lists or a missing properties record.
    for (int subView = 0; subView < kSubViewCount; ++subView)
        SetViewPropertiesOf(subView);
    // If m_SubViewCaptions is still empty while the views are set up above, SetUpView takes their
    // corner texts straight from kSubViewCaptions.
    FillCaptionsAndMaps();
    m_InventoryUtils.SetMainWndInterface(mainWnd);
    return StartMatrixControl(frame, width, height);
}

// Takes over the settings of mode 0 or 1. Another mode is logged and leaves the settings as they
// are, including the level sizes of sub view 6.
void ZCMatrixManager::InitMatrixMode(int mode)
{
    if (mode != 0 && mode != 1)
    {
        ZLOG(6, "value of matrixMode not exist");
        return;
    }
    const ZSMatrixModeRow& row = ModeRow(mode);
    for (int i = 0; i < 4; ++i)
        m_MatrixSettings.auiHeaderColors[i] = static_cast<uint32_t>(ColorOf(row.colorIds[i]));
    std::memset(m_MatrixSettings.szStyleSheet, 0, sizeof m_MatrixSettings.szStyleSheet);
    std::strncpy(m_MatrixSettings.szStyleSheet, row.styleSheet, sizeof m_MatrixSettings.szStyleSheet - 1);
    m_MatrixSettings.iLibraryParam1 = row.libraryParam;
    m_MatrixSettings.iLibraryParam2 = row.libraryParam;
    m_MatrixSettings.bStandardStyle = row.standardStyle;
    m_MatrixSettings.bAlternateStyle = row.alternateStyle;
    m_MatrixSettings.rowLevelWidthsBySubView[6] = row.deviceRowWidths;
    m_MatrixSettings.colLevelHeightsBySubView[6] = row.deviceColHeights;
}

void ZCMatrixManager::FillCaptionsAndMaps()
{
    for (const ZSChannelTypeRow& row : kChannelTypes)
    {
        m_ChannelTypeCaptions[row.type] = row.caption;
        m_ChannelTypeColors[row.type] = row.byId ? ColorOf(row.color) : row.color;
    }
    for (int subView = 0; subView < kSubViewCount; ++subView)
        m_SubViewCaptions[subView] = kSubViewCaptions[subView]->toStdString();
    // The value maps copy their colours now; later changes of the table do not reach them.
    static const char* const kTaps[] = {"INP", "PRE", "PST", "PSP"};
    // Tap positions 0 to 3 take colour ids 11 to 14, so position 2 is shown as PST in colour 13.
    // FillHostChannelLineNodes looks both maps up by PatchTrack::Tap.
    for (int i = 0; i < 4; ++i)
    {
        m_MixMatrixSubToTextMap[i] = QString::fromLatin1(kTaps[i]);
        m_MixMatrixSubToColorMap[i] = ColorOf(11 + i);
    }
    m_AutoManualToTextMap = {{0, QStringLiteral("Auto")}, {1, QStringLiteral("Manual")}};
    m_AutoManualToColorMap = {{0, ColorOf(15)}, {1, ColorOf(16)}};
    m_DelayUnitsToTextMap = {{0, QStringLiteral("Samples")},
                             {1, QStringLiteral("Milliseconds")},
                             {2, QStringLiteral("Feet")},
                             {3, QStringLiteral("Meters")}};
    // The ids do not run in step with the units: unit 2 takes 20 and unit 3 takes 19.
    m_DelayUnitsToColorMap = {{0, ColorOf(17)}, {1, ColorOf(18)}, {2, ColorOf(20)}, {3, ColorOf(19)}};
    m_OnOffToTextMap = {{0, QStringLiteral("OFF")}, {1, QStringLiteral("ON")}};
    // ON and OFF share one background. The alternate style tells them apart by text colour as
    // well, with ids 22 and 23 in FillHostChannelLineNodes.
    m_OnOffToColorMap = {{0, ColorOf(21)}, {1, ColorOf(21)}};
}

// Writes what the sub views have in common: row types, level sizes, corner text, font and root
// limits. It leaves colChannelTypes alone, so the setters of 5, 8 and 9 fill that list after the
// call. Null means no view data, but a view can also come back without properties, so the setters
// test both.
ZSMatrixViewData* ZCMatrixManager::SetUpView(int subView, const std::vector<int32_t>& rowTypes, int32_t maxRowRoots,
                                             int32_t maxColRoots, const std::vector<int32_t>& rowWidths,
                                             const std::vector<int32_t>& colHeights)
{
    ZSMatrixViewData* view = GetViewData(subView);
    Q_ASSERT_X(view != nullptr, "ZCMatrixManager::SetUpView", "pViewData != 0");
    if (!view)
        return nullptr;
    view->rowChannelTypes = rowTypes;
    view->rowLevelWidths = rowWidths;
    view->colLevelHeights = colHeights;
    // A view set up again keeps its record, re-initialised in place: the library may still hold
    // the old address until the next view-properties event.
    if (view->pViewProperties)
    {
        // The attached blocks are freed while the record still points to them, before it is
        // initialised again.
        FreeAttachedBlockTree(view->pViewProperties->pAttachedBlocks);
        InitViewProperties(view->pViewProperties);
    }
    else
    {
        view->pViewProperties = CreateViewProperties();
    }
    ZSMatrixViewProperties* properties = view->pViewProperties;
    if (!properties)
        return view;
    const auto caption = m_SubViewCaptions.find(subView);
    const std::string text = caption != m_SubViewCaptions.end()        ? caption->second
                             : subView >= 0 && subView < kSubViewCount ? kSubViewCaptions[subView]->toStdString()
                                                                       : std::string();
    CopyText(properties->szCornerText, sizeof properties->szCornerText, text, 24);
    CopyText(properties->szFontFamily, sizeof properties->szFontFamily, std::string(kFontFamily), 32);
    properties->iMaxRowRoots = maxRowRoots;
    properties->iMaxColRoots = maxColRoots;
    return view;
}

// The row widths go by level: 0 for the root, 192 for the name and 36 for the channel cell,
// matching the chain FillHostChannelLineNodes builds for this sub view.
void ZCMatrixManager::SetInputAViewProperties()
{
    if (ZSMatrixViewData* view = SetUpView(0, {2}, 2, 16, {0, 192, 36}, {18, 18, 18, 18}))
        if (ZSMatrixViewProperties* p = view->pViewProperties)
            p->bChannelCellBackground = p->bLibraryFlag1 = 1;
}

void ZCMatrixManager::SetInputBViewProperties()
{
    if (ZSMatrixViewData* view = SetUpView(1, {2}, 1, 16, {0, 192, 36}, {18, 18, 18, 18}))
        if (ZSMatrixViewProperties* p = view->pViewProperties)
            p->bChannelCellBackground = p->bLibraryFlag1 = 1;
}

// Serves sub views 2, 3 and 4, which differ in their row types: 3 keeps {2}, 2 adds 4 and 7, and 4
// lists 3 to 7. The four row widths stand for root, name, tap and channel cell.
void ZCMatrixManager::SetOutputsViewProperties(int subView)
{
    std::vector<int32_t> types = {2};
    if (subView == 2)
        types = {2, 4, 7};
    else if (subView == 4)
    {
        types = {3, 4, 5, 6, 7};
        // The client is asked during set-up, so a changed answer takes effect when the view is set
        // up again. Without a client the cue rows stay out.
        if (m_pPatchTabClient && m_pPatchTabClient->ShowCueInMixOutputs())
            types.push_back(11);
    }
    if (ZSMatrixViewData* view = SetUpView(subView, types, 4, 16, {0, 156, 36, 36}, {18, 18, 18, 18}))
        if (ZSMatrixViewProperties* p = view->pViewProperties)
        {
            p->bLibraryFlag2 = 1;
            p->bChannelCellBackground = 0;
        }
}

// Rows and columns are both strips here. RecomputeTypesShown keeps the order of these lists, so
// type 7 stands before 6 on both sides. The column heights belong to the root, the two spanning
// cells and the strip cell.
void ZCMatrixManager::SetInternalRoutingViewProperties()
{
    if (ZSMatrixViewData* view = SetUpView(5, {2, 3, 4, 5, 7, 6}, 4, 6, {0, 228}, {18, 18, 18, 18}))
    {
        view->colChannelTypes = {3, 7, 6, 10, 17};
        if (ZSMatrixViewProperties* p = view->pViewProperties)
            p->bLibraryFlag2 = p->bLibraryFlag1 = 1;
    }
}

// The level sizes depend on the matrix mode and come from the settings, so InitMatrixMode has to
// run first. Without an entry for 6 the lists are empty.
void ZCMatrixManager::SetDeviceToDeviceViewProperties()
{
    const std::vector<int32_t>* widths = GetVectorFromMap(m_MatrixSettings.rowLevelWidthsBySubView, 6);
    const std::vector<int32_t>* heights = GetVectorFromMap(m_MatrixSettings.colLevelHeightsBySubView, 6);
    if (ZSMatrixViewData* view = SetUpView(6, {12}, 16, 16, widths ? *widths : std::vector<int32_t>(),
                                           heights ? *heights : std::vector<int32_t>()))
        if (ZSMatrixViewProperties* p = view->pViewProperties)
        {
            p->bLibraryFlag2 = 1;
            p->bChannelCellBackground = 0;
        }
}

void ZCMatrixManager::SetDelayGroupsViewProperties()
{
    if (ZSMatrixViewData* view = SetUpView(7, {16}, 1, 16, {0, 174, 54}, {18, 18, 18, 18}))
        if (ZSMatrixViewProperties* p = view->pViewProperties)
            p->bChannelCellBackground = p->bLibraryFlag2 = 1;
}

// The six row widths are for the root, on/off, name, Auto/Manual, delay and units. The three
// column heights are for the root, the number and the rotated name.
void ZCMatrixManager::SetLatencyGroupsViewProperties()
{
    if (ZSMatrixViewData* view = SetUpView(8, {18}, 1, 16, {0, 40, 135, 79, 69, 90}, {0, 30, 90}))
    {
        view->colChannelTypes = {2};
        if (ZSMatrixViewProperties* p = view->pViewProperties)
            p->bChannelCellBackground = p->bLibraryFlag2 = 1;
    }
}

// Has the column layout of sub view 8, but its lines end at the name, so a single level of 373
// follows the on/off cell.
void ZCMatrixManager::SetLinkGroupsViewProperties()
{
    if (ZSMatrixViewData* view = SetUpView(9, {10}, 1, 6, {0, 40, 373}, {0, 30, 90}))
    {
        view->colChannelTypes = {2};
        if (ZSMatrixViewProperties* p = view->pViewProperties)
            p->bLibraryFlag2 = 1;
    }
}

// Returns 0 for 0 to 9 without telling whether the set-up found its view data, and -1 for other
// numbers.
int32_t ZCMatrixManager::SetViewPropertiesOf(int subView)
{
    switch (subView)
    {
    case 0:
        SetInputAViewProperties();
        return 0;
    case 1:
        SetInputBViewProperties();
        return 0;
    case 2:
    case 3:
    case 4:
        SetOutputsViewProperties(subView);
        return 0;
    case 5:
        SetInternalRoutingViewProperties();
        return 0;
    case 6:
        SetDeviceToDeviceViewProperties();
        return 0;
    case 7:
        SetDelayGroupsViewProperties();
        return 0;
    case 8:
        SetLatencyGroupsViewProperties();
        return 0;
    case 9:
        SetLinkGroupsViewProperties();
        return 0;
    default:
        return -1;
    }
}

// Brings the stored record up to date from the client, then sends its address, not a copy. Without
// a client the sizes and zoom flags keep their earlier values. A sub view without a record sends
// nothing and returns an error.
int32_t ZCMatrixManager::SendViewProperties()
{
    ZSMatrixViewData* view = GetViewData(m_CurrentSubView);
    Q_ASSERT_X(view != nullptr, "ZCMatrixManager::SendViewProperties", "pViewData != 0");
    if (!view || !view->pViewProperties)
    {
        ZLOG(6, "Sub view " << m_CurrentSubView << " has no view properties; none sent.");
        return eSomeThingNotInitailzed;
    }
    ZSMatrixViewProperties* p = view->pViewProperties;
    if (m_pPatchTabClient)
    {
        p->iCellWidth = m_pPatchTabClient->GetCellWidth();
        p->iCellHeight = m_pPatchTabClient->GetCellHeight();
        p->iRowHeaderFontSize = m_pPatchTabClient->GetRowHeaderFontSize();
        p->iColHeaderFontSize = m_pPatchTabClient->GetColHeaderFontSize();
        p->iTextX = m_pPatchTabClient->GetTextXPos();
        p->iTextY = m_pPatchTabClient->GetTextYPos();
        p->iMinRowLines = m_pPatchTabClient->GetMinRowLines();
        p->iMinColLines = m_pPatchTabClient->GetMinColLines();
        p->bIsMaxZoomLevel = m_pPatchTabClient->IsMaxZoomLevel() ? 1 : 0;
        p->bIsMinZoomLevel = m_pPatchTabClient->IsMinZoomLevel() ? 1 : 0;
    }
    ZSMatrixEventData data;
    data.pData = p;
    return Send(eMatrixEvent_ViewProperties, &data);
}

// Marks the name cells of m_CurrentTrack and reports its first row line, with bFlag set when there
// are exactly two, as for a stereo strip. A track without rows in this view sends no line event
// and returns the result of the search.
int32_t ZCMatrixManager::RefreshCurrentTrackRows()
{
    UpdateTrackNodes(m_CurrentTrack, eTrackNodeUpdate_Image, eTrackNode_Name, QString(), 1);
    std::vector<ZSMatrixTrackLine> lines;
    const int32_t result = FindTrackRowLines(m_CurrentTrack, lines);
    if (lines.empty())
        return result;
    const ZSMatrixHeaderNode* name = lines.front().lineNodes.m_pNameHeader;
    // The first two path entries are read below, so the node has to lie at least two levels deep.
    if (!name || !name->pPath || name->uiLevel < 2)
    {
        ZLOG(6, "pNameNode == 0");
        return -1;
    }
    ZSMatrixEventData data;
    data.matrixLine = ZSMatrixLine(static_cast<uint32_t>(name->pPath[0]), name->pPath[1]);
    data.bFlag = lines.size() == 2 ? 1 : 0;
    Send(eMatrixEvent_CurrentTrackRows, &data);
    return result;
}

// Moves the current-track mark: clears it on the old track with value 0, stores the new track,
// then marks that one. The clear has to come before the assignment, as it finds the old cells
// through m_CurrentTrack.
void ZCMatrixManager::UpdateCurrentChannelInMatrixControl(const ZSStripID& strip)
{
    const tqMixerNS::ZSTrackID track = ResolveStripTrack(strip);
    if (track.m_TrackType < 0 || track.m_TrackType > 23)
    {
        ZLOG(6, "Illegal track type.");
        return;
    }
    const bool active = m_pPatchTabClient && m_pPatchTabClient->IsActiveWindow();
    // An unchanged track is skipped while the window is not active; in an active window its mark
    // is written again.
    if (!active && track == m_CurrentTrack)
        return;
    UpdateTrackNodes(m_CurrentTrack, eTrackNodeUpdate_Image, eTrackNode_Name, QString(), 0);
    m_CurrentTrack = track;
    RefreshCurrentTrackRows();
}

// Changes one kind of cell in the lines of a track and sends an event for each cell found. flags
// is a set of bits, and value counts just with the image bit. Columns take part if the client
// allows it. The result is that of the last image change, or of the search when no image was set.
int32_t ZCMatrixManager::UpdateTrackNodes(const tqMixerNS::ZSTrackID& track, int32_t flags, int32_t nodeType,
                                          const QString& text, int32_t value)
{
    std::vector<ZSMatrixTrackLine> rows;
    std::vector<ZSMatrixTrackLine> cols;
    int32_t result = FindTrackLines(track, rows, cols);
    const auto apply = [&](ZSMatrixHeaderNode* node, bool row) {
        if (flags & eTrackNodeUpdate_Image)
            result = SetImageByNodeType(nodeType, value, node, m_MatrixSettings);
        if (flags & eTrackNodeUpdate_Text)
        {
            // Row names get the two leading blanks of RowNameLabel, as when the rows were built;
            // column names go in plain.
            if (row && nodeType == eTrackNode_Name)
                CopyText(node->szText, sizeof node->szText, RowNameLabel(text.toUtf8().toStdString()), 64);
            else
                CopyText(node->szText, sizeof node->szText, text, 64);
        }
        if (row && (flags & eTrackNodeUpdate_NotEditable))
            node->bEditable = 0;
        if (row && (flags & eTrackNodeUpdate_Editable))
            node->bEditable = 1;
        ZSMatrixEventData data;
        data.pData = node;
        Send(row ? eMatrixEvent_RowNodeChanged : eMatrixEvent_ColumnNodeChanged, &data);
    };
    for (const ZSMatrixTrackLine& line : rows)
        if (ZSMatrixHeaderNode* node = GetTrackNodeByType(nodeType, line.lineNodes))
            apply(node, true);
    if (m_pPatchTabClient && m_pPatchTabClient->IsColumnNodeUpdateEnabled())
    {
        // The edit bits apply to rows alone. They are removed after the row loop because the
        // lambda reads this same variable.
        flags &= eTrackNodeUpdate_Image | eTrackNodeUpdate_Text;
        for (const ZSMatrixTrackLine& line : cols)
            if (ZSMatrixHeaderNode* node = GetTrackNodeByType(nodeType, line.lineNodes))
                apply(node, false);
    }
    return result;
}

int32_t ZCMatrixManager::UpdateDelayTagText(const tqMixerNS::ZSTrackID& track, const QString& text)
{
    std::vector<ZSMatrixTrackLine> rows;
    const int32_t result = FindTrackRowLines(track, rows);
    for (const ZSMatrixTrackLine& line : rows)
    {
        // Sub view 8 keeps its delay cell under another pointer than sub view 7. A line without
        // such a cell is skipped and sends nothing.
        ZSMatrixHeaderNode* node =
            m_CurrentSubView == 8 ? line.lineNodes.m_pLatencyDelayHeader : line.lineNodes.m_pDelayHeader;
        if (!node)
            continue;
        CopyText(node->szTag, sizeof node->szTag, text, 7);
        ZSMatrixEventData data;
        data.pData = node;
        Send(eMatrixEvent_RowNodeChanged, &data);
    }
    return result;
}

// Updates the tag first and then the value, with separate events. The value 2 in flags locks the
// cell, and its absence unlocks it. Returns 0 whatever the two updates gave.
int32_t ZCMatrixManager::UpdateDelayTime(const tqMixerNS::ZSTrackID& track, const QString& unitText,
                                         const QString& valueText, int32_t flags)
{
    UpdateDelayTagText(track, unitText);
    const QByteArray unit = unitText.toUtf8();
    const int decimals = ZCConvertUtils::GetDelayUnitFromString(unit.constData()) == 0 ? 0 : 2;
    // Unit 0 is shown without decimals, the others with two: 12.3456 becomes 12 or 12.35. Text
    // that is not a number reads as 0.
    const QString text = QString::number(valueText.toDouble(), 'f', decimals).left(127);
    const int32_t editable = (flags & 2) ? eTrackNodeUpdate_NotEditable : eTrackNodeUpdate_Editable;
    UpdateTrackNodes(track, eTrackNodeUpdate_Text | editable, eTrackNode_DelayValue, text, -1);
    return 0;
}

// Takes the given map or, on null, reads one from the main window, then marks the listed channels
// of the devices in the column selection. The first device lookup, channel or send that fails ends
// the work, and its result is returned.
int32_t ZCMatrixManager::SendOrangeMarkups(const tqMixerNS::ZSMixerParamDevicesOutConnUpdate* map)
{
    // The old marks go first, whatever follows.
    Send(eMatrixEvent_ClearOrangeMarkups, nullptr);
    // The console reports the outputs in use with every sub view; in one whose columns are inputs
    // or strips there is nothing to mark.
    if (!HasOutputColumns(m_CurrentSubView))
        return 0;
    int32_t result = 0;
    // Declared outside the if because map may point into this record until the end of the method.
    tqMixerNS::ZSMixerParamRecordPtr<tqMixerNS::ZSMixerParamDevicesOutConnUpdate> read;
    if (!map)
    {
        if (!m_pMainWndInterface)
            return eSomeThingNotInitailzed;
        read = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDevicesOutConnUpdate>();
        if (!read)
            return eSomeThingNotInitailzed;
        result = m_pMainWndInterface->GetMixerParam(read.get());
        if (result != 0)
            return result;
        map = read.get();
    }
    std::vector<tqMixerNS::ZSVNDevice> devices;
    if (m_pMainWndInterface)
        m_pMainWndInterface->GetVNInventory(devices);
    const int32_t entries = map->GetValidCount();
    for (int32_t e = 0; e < entries && result == 0; ++e)
    {
        const tqMixerNS::ZSDeviceOutConnEntry& entry = map->m_Devices[e];
        tqMixerNS::ZSVNDevice device;
        result = GetDeviceWrapper(entry.m_DeviceID.c_str(), entry.m_Value1, devices, &device);
        if (result != 0)
            break;
        const int handle = m_pPatchTabClient ? m_pPatchTabClient->GetIOTrackHandleByBankAndIndex(device.m_BankIndex,
                                                                                                 device.m_SlotIndex)
                                             : -1;
        // A device's slot is found by kind and MAC together, and stays -1 when no column slot
        // matches.
        int32_t slot = -1;
        for (const auto& slotDevice : m_ColSlotDevices)
            if (slotDevice.second.iKind == device.m_Kind &&
                std::strncmp(slotDevice.second.szMAC, device.m_MAC, sizeof device.m_MAC) == 0)
            {
                slot = slotDevice.first;
                break;
            }
        // Such a device is passed over without ending the loop or changing the result.
        if (!m_pPatchTabClient || !m_pPatchTabClient->IsTrackHandleInColSelection(handle) || device.m_SlotIndex == -1)
            continue;
        // Held to 0 to 128, so -1 gives 0 and 200 gives 128, which bounds the reads from
        // m_Connections below.
        const int32_t listed = entry.m_Value2 < 0 ? 0 : std::min<int32_t>(entry.m_Value2, 128);
        for (int32_t i = 0; i < listed && result == 0; ++i)
        {
            int32_t channel = -1;
            std::memcpy(&channel, entry.m_Connections + i * sizeof(int32_t), sizeof channel);
            ZSMatrixEventData data;
            result = CreateMatrixEventDataForOrangeMarkup(static_cast<uint32_t>(handle), static_cast<uint32_t>(channel),
                                                          slot, &data);
            if (result == 0)
                result = Send(eMatrixEvent_OrangeMarkup, &data);
        }
    }
    return result;
}
