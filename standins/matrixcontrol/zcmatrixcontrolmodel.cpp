// The matrix control's headless model: events in, snapshot laid out, gestures out as queued calls.
#include "zcmatrixcontrolmodel.h"

#include <QByteArray>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cstring>

namespace {

// Bounds against a malformed tree: a cycle in the links must not hang the GUI thread.
constexpr int kMaxDepth = 32;
// This cap of 4194304 bounds two things: the cells of one axis and the children visited under one
// parent.
constexpr size_t kMaxCells = size_t(1) << 22;

// Reads a fixed-size field as UTF-8: it stops at the first zero byte or, in a field filled to the
// brim, at its capacity, so a missing terminator does not lead past the array.
QString TextOf(const char* text, size_t capacity)
{
    return QString::fromUtf8(text, static_cast<int>(strnlen(text, capacity)));
}

// Zero and negative values count as not given and take the fallback; the others are pulled into
// the range. With (18, 2, 256), 0 gives 18, 1 gives 2 and 300 gives 256.
int32_t Clamped(int32_t value, int32_t fallback, int32_t low, int32_t high)
{
    if (value <= 0)
        return fallback;
    return std::min(std::max(value, low), high);
}

// Lays out one root. A fresh walk is made for each root, so lineInRoot restarts at 0, while the
// layout it points to is shared and keeps growing from root to root.
struct ZSLayoutWalk
{
    ZSLayoutWalk(ZEMatrixAxis axis_, const ZSMatrixHeaderTree* tree_, int32_t lineSize_, ZSMatrixAxisLayout* layout_,
                 uint32_t slot_, bool placeholderRoot_)
        : axis(axis_),
          tree(tree_),
          lineSize(lineSize_),
          layout(layout_),
          slot(slot_),
          placeholderRoot(placeholderRoot_)
    {}

    ZEMatrixAxis axis;
    const ZSMatrixHeaderTree* tree;
    int32_t lineSize;
    ZSMatrixAxisLayout* layout;
    uint32_t slot;
    bool placeholderRoot;
    int32_t lineInRoot = 0;
    bool overflow = false;
    // Must hold at least sizeof szFontFamily bytes, since the whole field is copied in. Starting
    // empty matches the empty lastFont, so a cell without a font name needs no conversion.
    char lastFontBytes[257] = {};
    QString lastFont;

    int32_t LevelSize(const ZSMatrixHeaderNode* node, int depth) const
    {
        // The reported count is held to kMatrixMaxReportedLevels, which keeps the index into
        // aiLevelSize bounded whatever the tree claims.
        const int reported = std::min(std::max(tree->iLevelCount, 0), kMatrixMaxReportedLevels);
        if (depth < reported)
            return std::max(tree->aiLevelSize[depth], 0);
        // Levels the tree does not report take the node's own size.
        return std::max(axis == eMatrixAxis_Row ? node->iWidth : node->iHeight, 0);
    }

    // Depth first: a cell is stored before its children, and its line count and rectangle are
    // filled in once they have added their lines. For rows 18 high, a root of width 100 with two
    // leaves of width 60 gets (0, 0, 100, 36), and the leaves (100, 0, 60, 18) and (100, 18, 60,
    // 18). HitTest in the widget relies on parents standing before children.
    void Walk(const ZSMatrixHeaderNode* node, int depth, int32_t offset)
    {
        if (depth > kMaxDepth || layout->cells.size() >= kMaxCells)
        {
            // The flag ends the sibling loops of all the calls above this one and, back in LayOut,
            // the loop over the roots.
            overflow = true;
            return;
        }
        const int32_t levelSize = LevelSize(node, depth);
        // The index is kept, not a reference: the recursion below appends to the same vector and
        // may move its storage.
        const size_t cellIndex = layout->cells.size();
        layout->cells.emplace_back();
        {
            ZSMatrixCellSnapshot& cell = layout->cells.back();
            cell.uiSlot = slot;
            cell.iLevel = depth;
            cell.iNodeIndex = node->iIndex;
            cell.iFirstLine = lineInRoot;
            // The lines laid out so far are the ordinal of the first line this cell will cover,
            // because its own leaves come next.
            cell.iFirstOrdinal = static_cast<int32_t>(layout->lines.size());
            cell.text = TextOf(node->szText, sizeof(node->szText));
            if (node->szTag[0])
                cell.tag = TextOf(node->szTag, sizeof(node->szTag));
            // Nearly every cell names the same font: the text is shared rather than made again.
            if (std::strncmp(node->szFontFamily, lastFontBytes, sizeof(node->szFontFamily)) != 0)
            {
                // Comparing raw bytes spares a UTF-8 conversion per cell; assigning the QString
                // afterwards shares its data.
                std::memcpy(lastFontBytes, node->szFontFamily, sizeof(node->szFontFamily));
                lastFont = TextOf(node->szFontFamily, sizeof(node->szFontFamily));
            }
            cell.fontFamily = lastFont;
            cell.iFontSize = node->iFontSize;
            cell.uiTextColor = node->uiTextColor;
            cell.uiBackgroundColor = node->uiBackgroundColor;
            cell.uiBorderColor = node->uiBorderColor;
            cell.uiAlignment = node->uiAlignment;
            cell.iTextX = std::max(node->iTextX, 0);
            cell.iTextY = std::max(node->iTextY, 0);
            cell.iRotation = node->iRotation;
            cell.bRotateText = node->bRotateText != 0;
            cell.bHasBackground = node->bHasBackground != 0;
            cell.bHasBorder = node->bHasBorder != 0;
            cell.bEditable = node->bEditable != 0;
            cell.bEnabled = node->bEnabled != 0;
            cell.bChannelCell = node->bChannelCell != 0;
            cell.bPlaceholderRoot = placeholderRoot;
            cell.bLeaf = node->pFirstChild == nullptr;
        }
        const int32_t firstOrdinal = static_cast<int32_t>(layout->lines.size());
        if (!node->pFirstChild)
        {
            // Lines come from leaves alone. Each is numbered by its root's slot and its place
            // inside that root, the pair that FindLine turns back into an ordinal.
            layout->lines.emplace_back(slot, lineInRoot);
            ++lineInRoot;
        }
        else
        {
            size_t siblings = 0;
            for (const ZSMatrixHeaderNode* child = node->pFirstChild; child && !overflow; child = child->pNextSibling)
            {
                if (++siblings > kMaxCells)
                {
                    overflow = true;
                    break;
                }
                Walk(child, depth + 1, offset + levelSize);
            }
        }
        // The lines added since this cell was entered: 1 for a leaf, the sum over the subtree for
        // a parent.
        const int32_t count = static_cast<int32_t>(layout->lines.size()) - firstOrdinal;
        ZSMatrixCellSnapshot& cell = layout->cells[cellIndex];
        cell.iLineCount = count;
        if (axis == eMatrixAxis_Row)
            cell.rect = QRect(offset, firstOrdinal * lineSize, levelSize, count * lineSize);
        else
            cell.rect = QRect(firstOrdinal * lineSize, offset, count * lineSize, levelSize);
        // Ends as the far edge of the deepest or widest branch, over all roots; LayOut then
        // stretches shorter leaves to it.
        layout->iHeaderExtent = std::max(layout->iHeaderExtent, offset + levelSize);
    }
};

}  // namespace

ZCMatrixControlModel::ZCMatrixControlModel(ZCMatrixControlClientInterface* client,
                                           const ZSMatrixControlSettings& settings)
    : m_pClient(client),
      m_Settings(settings)
{
    // No properties have arrived yet, so the default sizes stay and just the grid line colour is
    // fetched.
    ReadViewProperties();
}

// Each event that is not null is logged with its result, failures included; a null event returns
// before the log. The pointers taken from an event are kept, so the records must outlive their use
// by later events that lay out again.
int32_t ZCMatrixControlModel::HandleEvent(const ZSMatrixControlEvent* event)
{
    if (!event)
        return -1;
    const auto* data = static_cast<const ZSMatrixEventData*>(event->pData);
    int32_t result = 0;
    int32_t count = 0;
    switch (event->iType)
    {
    case eMatrixEvent_RowHeaders:
    case eMatrixEvent_ColumnHeaders:
    {
        if (!data)
        {
            result = -1;
            break;
        }
        // A payload whose tree pointer is null is accepted: the axis becomes empty and the event
        // is logged with a count of 0.
        const ZEMatrixAxis axis = event->iType == eMatrixEvent_RowHeaders ? eMatrixAxis_Row : eMatrixAxis_Column;
        (axis == eMatrixAxis_Row ? m_pRowTree : m_pColTree) = static_cast<const ZSMatrixHeaderTree*>(data->pData);
        // New lines make the shown connections meaningless until the program sends them again; new
        // rows, the current-row mark as well.
        m_Connections.clear();
        if (axis == eMatrixAxis_Row)
        {
            m_CurrentRow = ZSMatrixLine();
            m_CurrentRowIsPair = false;
        }
        // The layout comes first, as the line count below reads it. With the connections already
        // cleared, the rebuild empties the list of drawn cells.
        LayOut(axis);
        RebuildConnectedCells();
        count = LineCount(axis);
        emit Changed();
        break;
    }
    case eMatrixEvent_Connections:
    {
        // A missing payload and a missing list both fail here, before the connections now shown
        // are touched.
        const auto* connections = data ? static_cast<const ZTMatrixConnections*>(data->pData) : nullptr;
        if (!connections)
        {
            result = -1;
            break;
        }
        // The list is the program's whole account, in order: a later removal (state 0) takes back
        // an earlier connection of the same cell.
        m_Connections.clear();
        // States other than 0 and 1 are passed over, and a repeated connection is stored once. The
        // logged count is the list's length, so three entries for one cell log 3 though at most
        // one dot results.
        for (const ZSMatrixConnection& connection : *connections)
        {
            if (connection.iState == 1)
                m_Connections.emplace(connection.rowLine, connection.colLine);
            else if (connection.iState == 0)
                m_Connections.erase(std::make_pair(connection.rowLine, connection.colLine));
        }
        RebuildConnectedCells();
        count = static_cast<int32_t>(connections->size());
        emit Changed();
        break;
    }
    case eMatrixEvent_ViewProperties:
        if (!data)
        {
            result = -1;
            break;
        }
        {
            m_pViewProperties = static_cast<const ZSMatrixViewProperties*>(data->pData);
            // The old sizes are held back to tell which axis must move: row rectangles depend on
            // the cell height, column rectangles on the cell width.
            const int32_t cellWidth = m_CellWidth;
            const int32_t cellHeight = m_CellHeight;
            ReadViewProperties();
            // The lines stay; only a new cell size moves the header cells.
            if (cellHeight != m_CellHeight)
                LayOut(eMatrixAxis_Row);
            if (cellWidth != m_CellWidth)
                LayOut(eMatrixAxis_Column);
            emit Changed();
            break;
        }
    // The node pointer is tested for presence and not used otherwise; the whole axis is laid out
    // again.
    case eMatrixEvent_RowNodeChanged:
    case eMatrixEvent_ColumnNodeChanged:
        if (!data || !data->pData)
        {
            result = -1;
            break;
        }
        // The node lies in the tree already kept; its side is laid out again from that tree.
        LayOut(event->iType == eMatrixEvent_RowNodeChanged ? eMatrixAxis_Row : eMatrixAxis_Column);
        // A changed node may have gained or lost leaves, which shifts the ordinals after it. The
        // connections are stored by line and survive; their ordinals have to be found anew.
        RebuildConnectedCells();
        emit Changed();
        break;
    case eMatrixEvent_CurrentTrackRows:
        if (!data)
        {
            result = -1;
            break;
        }
        m_CurrentRow = data->matrixLine;
        m_CurrentRowIsPair = data->bFlag != 0;
        emit Changed();
        // Sent after Changed, so that the widget has refreshed its scroll ranges before it scrolls
        // to the rows.
        emit CurrentRowsChanged();
        break;
    case eMatrixEvent_OrangeMarkup:
        if (!data)
        {
            result = -1;
            break;
        }
        // Marks add up until they are cleared, also across new column trees. A mark whose line is
        // not on the axis stays in the set and is not drawn.
        m_OrangeColumns.insert(data->matrixLine);
        emit Changed();
        break;
    case eMatrixEvent_ClearOrangeMarkups:
        m_OrangeColumns.clear();
        emit Changed();
        break;
    case eMatrixEvent_ClearAll:
    {
        // Clear all asks the program to disconnect every shown connection, as if each was clicked.
        ZSMatrixConnectionsInfo info;
        for (const auto& connection : m_Connections)
            info.connections.push_back(ZSMatrixConnection{connection.first, connection.second, 0});
        // With nothing connected no callback is posted. The shown connections are left alone here:
        // the dots go when the program sends its connections again.
        info.bClearCurrentAssignments = 1;
        count = static_cast<int32_t>(info.connections.size());
        if (!info.connections.empty())
            PostConnections(info);
        break;
    }
    case eMatrixEvent_Plus:
    case eMatrixEvent_Minus:
    {
        // At the zoom limit the event still counts as handled with result 0, but no callback goes
        // out.
        const bool zoomIn = event->iType == eMatrixEvent_Plus;
        if (!(zoomIn ? m_IsMaxZoom : m_IsMinZoom))
            RaiseZoom(zoomIn);
        break;
    }
    default:
        result = -1;
        break;
    }
    // The entry is added after the signals, so a directly connected slot does not find the current
    // event in the log.
    m_EventLog.push_back(ZSMatrixEventLogEntry{event->iType, result, count});
    return result;
}

// Without a properties record the previous values stay. The colour is asked for on each call
// either way.
void ZCMatrixControlModel::ReadViewProperties()
{
    const ZSMatrixViewProperties* properties = m_pViewProperties;
    if (properties)
    {
        // The lower limit of 2 also protects the widget, which divides by the cell size to find
        // rows and columns.
        m_CellWidth = Clamped(properties->iCellWidth, 18, 2, 256);
        m_CellHeight = Clamped(properties->iCellHeight, 18, 2, 256);
        m_RowFontSize = Clamped(properties->iRowHeaderFontSize, 12, 4, 64);
        m_ColFontSize = Clamped(properties->iColHeaderFontSize, 12, 4, 64);
        m_CornerText = TextOf(properties->szCornerText, sizeof(properties->szCornerText));
        m_CornerImage = TextOf(properties->szCornerImage, sizeof(properties->szCornerImage));
        m_IsMaxZoom = properties->bIsMaxZoomLevel != 0;
        m_IsMinZoom = properties->bIsMinZoomLevel != 0;
    }
    // Without a client the grid line is a mid grey. The mask keeps the low 24 bits, and fromRgb
    // yields an opaque colour.
    const int32_t gridColor = m_pClient ? m_pClient->GetColor(24) : 0x969696;
    m_GridLineColor = QColor::fromRgb(static_cast<QRgb>(gridColor) & 0xFFFFFFu);
}

void ZCMatrixControlModel::LayOut(ZEMatrixAxis axis)
{
    ZSMatrixAxisLayout& layout = axis == eMatrixAxis_Row ? m_Rows : m_Cols;
    // Emptied before the tree is checked, so a null tree or one without roots leaves no old cells
    // behind.
    layout = ZSMatrixAxisLayout();
    const ZSMatrixHeaderTree* tree = axis == eMatrixAxis_Row ? m_pRowTree : m_pColTree;
    if (!tree || !tree->ppRoots || tree->iRootCount <= 0)
        return;
    const int32_t lineSize = axis == eMatrixAxis_Row ? m_CellHeight : m_CellWidth;
    // The slot is the root's index in ppRoots. A null root is skipped but keeps its number, so
    // later roots do not move up.
    for (int32_t slot = 0; slot < tree->iRootCount; ++slot)
    {
        const ZSMatrixHeaderNode* root = tree->ppRoots[slot];
        if (!root)
            continue;
        ZSLayoutWalk walk(axis, tree, lineSize, &layout, static_cast<uint32_t>(slot), root->bPlaceholder != 0);
        walk.Walk(root, 0, 0);
        // What was laid out before the limit stays. The break comes ahead of the shown-line count,
        // so the root that hit the limit adds nothing to it.
        if (walk.overflow)
            break;
        // The count reaches to the end of the last root that is no filler: roots of 4 and 8 lines
        // followed by a filler of 20 give 32 lines, of which 12 are shown.
        if (!root->bPlaceholder)
            layout.iShownLines = static_cast<int32_t>(layout.lines.size());
    }
    // A leaf above the deepest level reaches to the header's edge.
    for (ZSMatrixCellSnapshot& cell : layout.cells)
    {
        if (!cell.bLeaf)
            continue;
        // QRect's right and bottom edges are inclusive, hence the minus one: an extent of 160 puts
        // the edge at 159.
        if (axis == eMatrixAxis_Row)
            cell.rect.setRight(layout.iHeaderExtent - 1);
        else
            cell.rect.setBottom(layout.iHeaderExtent - 1);
    }
    // Slots without lines keep a count of 0, which makes FindLine refuse every channel in them.
    layout.slotLines.assign(static_cast<size_t>(tree->iRootCount), std::make_pair(0, 0));
    for (size_t ordinal = 0; ordinal < layout.lines.size(); ++ordinal)
    {
        std::pair<int, int>& slot = layout.slotLines[layout.lines[ordinal].uiSlotID];
        // The first line of a slot sets its start and each one raises its count. This needs the
        // lines of a root to be contiguous, as the walk leaves them: 4 and 8 lines give (0, 4) and
        // (4, 8).
        if (slot.second++ == 0)
            slot.first = static_cast<int>(ordinal);
    }
}

// Turns the stored line pairs into ordinals, so it must run after LayOut. A pair with a line
// missing from either axis is left out here but stays in m_Connections.
void ZCMatrixControlModel::RebuildConnectedCells()
{
    m_ConnectedCells.clear();
    for (const auto& connection : m_Connections)
    {
        const int row = FindLine(eMatrixAxis_Row, connection.first);
        const int col = FindLine(eMatrixAxis_Column, connection.second);
        if (row >= 0 && col >= 0)
            m_ConnectedCells.emplace_back(row, col);
    }
}

// Works without a search: with slot 1 stored as (4, 8), channel 3 is ordinal 7 and channel 8 gives
// -1.
int ZCMatrixControlModel::FindLine(ZEMatrixAxis axis, const ZSMatrixLine& line) const
{
    const auto& ranges = Axis(axis).slotLines;
    if (line.uiSlotID >= ranges.size() || line.iChannel < 0 || line.iChannel >= ranges[line.uiSlotID].second)
        return -1;
    return ranges[line.uiSlotID].first + line.iChannel;
}

// Cells of one level cover separate lines, so the first match is the only one. A line whose leaf
// lies above the asked level has no cell there and gives -1.
int ZCMatrixControlModel::FindHeaderCell(ZEMatrixAxis axis, const ZSMatrixLine& line, int level) const
{
    const int ordinal = FindLine(axis, line);
    if (ordinal < 0)
        return -1;
    const auto& cells = Axis(axis).cells;
    for (size_t index = 0; index < cells.size(); ++index)
    {
        const ZSMatrixCellSnapshot& cell = cells[index];
        if (cell.iLevel == level && ordinal >= cell.iFirstOrdinal && ordinal < cell.iFirstOrdinal + cell.iLineCount)
            return static_cast<int>(index);
    }
    return -1;
}

// Asks the stored connections, not the drawn cells, so it does not depend on either line being
// laid out.
bool ZCMatrixControlModel::IsConnected(const ZSMatrixLine& row, const ZSMatrixLine& col) const
{
    return m_Connections.count(std::make_pair(row, col)) != 0;
}

std::vector<int> ZCMatrixControlModel::CurrentRows() const
{
    std::vector<int> rows;
    const int first = FindLine(eMatrixAxis_Row, m_CurrentRow);
    if (first < 0)
        return rows;
    rows.push_back(first);
    // The second row of a pair is simply the next ordinal, even across a root's border; on the
    // last row the pair shrinks to one.
    if (m_CurrentRowIsPair && first + 1 < LineCount(eMatrixAxis_Row))
        rows.push_back(first + 1);
    return rows;
}

QColor ZCMatrixControlModel::CurrentRowColor() const
{
    return QColor::fromRgb(static_cast<QRgb>(m_Settings.auiHeaderColors[3]) & 0xFFFFFFu);
}

int32_t ZCMatrixControlModel::ToggleCell(const ZSMatrixLine& row, const ZSMatrixLine& col)
{
    if (FindLine(eMatrixAxis_Row, row) < 0 || FindLine(eMatrixAxis_Column, col) < 0)
        return -1;
    // The record carries the state wanted, not a request to flip. Two clicks made before the
    // program answers therefore ask for the same state twice.
    ZSMatrixConnectionsInfo info;
    // The shown state changes only when the program answers with its connections.
    info.connections.push_back(ZSMatrixConnection{row, col, IsConnected(row, col) ? 0 : 1});
    PostConnections(info);
    return 0;
}

// Checks run from cell to placeholder to text, and nothing is posted unless all pass. The text
// counts for eMatrixAction_TextEntered alone and is ignored for other actions.
int32_t ZCMatrixControlModel::RaiseHeaderAction(ZEMatrixAxis axis, int cellIndex, int32_t action, const QString& text)
{
    const auto& cells = Axis(axis).cells;
    if (cellIndex < 0 || cellIndex >= static_cast<int>(cells.size()))
        return -1;
    const ZSMatrixCellSnapshot& cell = cells[static_cast<size_t>(cellIndex)];
    if (cell.bPlaceholderRoot)
        return -8;
    if (action == eMatrixAction_TextEntered && !cell.bEditable)
        return -1;
    const QByteArray bytes = action == eMatrixAction_TextEntered ? text.toUtf8() : QByteArray();
    // The limit is in UTF-8 bytes, not characters: an accented letter such as é takes two.
    if (bytes.size() > kMaxEnteredTextBytes)
        return kTextTooLong;
    ZSMatrixHeaderActionData data;
    data.iAction = action;
    data.iHeaderKind = axis;
    // A cell is addressed by its first line together with its level, since a parent and its first
    // child share that line.
    data.matrixLine = ZSMatrixLine(cell.uiSlot, cell.iFirstLine);
    data.iLevel = cell.iLevel;
    data.iNodeIndex = cell.iNodeIndex;
    std::memcpy(data.szText, bytes.constData(), static_cast<size_t>(bytes.size()));
    PostHeaderAction(data);
    return 0;
}

// Does not look at the zoom limits itself; HandleEvent and the widget's wheel handler test them
// before calling.
int32_t ZCMatrixControlModel::RaiseZoom(bool zoomIn)
{
    ZSMatrixHeaderActionData data;
    data.iAction = zoomIn ? eMatrixAction_ZoomIn : eMatrixAction_ZoomOut;
    PostHeaderAction(data);
    return 0;
}

// The record is copied into the queued call, so the caller's may go at once. With this model as
// the context object, Qt drops calls still waiting when it is destroyed.
void ZCMatrixControlModel::PostHeaderAction(const ZSMatrixHeaderActionData& action)
{
    ++m_CallbacksPosted;
    // Queued: the program may rebuild and free its trees in the callback, or open a modal box.
    QMetaObject::invokeMethod(
        this,
        [this, action]() {
            // Counted even without a client, so posted minus delivered is the number of calls
            // still waiting.
            ++m_CallbacksDelivered;
            if (!m_pClient)
                return;
            // The program may stop the control inside its callback; the result is kept only when
            // this model is still alive.
            QPointer<ZCMatrixControlModel> alive(this);
            // The address is that of the lambda's own copy, which lasts for this call and no
            // longer.
            const int32_t result = m_pClient->OnMatrixControlEvent(&action);
            if (alive)
                m_LastCallbackResult = result;
        },
        Qt::QueuedConnection);
}

// Works like PostHeaderAction, with the whole connection list copied into the queued call.
void ZCMatrixControlModel::PostConnections(const ZSMatrixConnectionsInfo& info)
{
    ++m_CallbacksPosted;
    QMetaObject::invokeMethod(
        this,
        [this, info]() {
            ++m_CallbacksDelivered;
            if (!m_pClient)
                return;
            // Guards the write below in the same way: after the call this object may be gone, and
            // the lambda must not touch its members.
            QPointer<ZCMatrixControlModel> alive(this);
            const int32_t result = m_pClient->SetConnectionsInfoForView(&info);
            if (alive)
                m_LastCallbackResult = result;
        },
        Qt::QueuedConnection);
}
