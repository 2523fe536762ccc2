// The matrix control's headless model: the program's header trees and view properties (kept as
// pointers, read in place when an event says they changed), a snapshot by value of the lines and
// header cells laid out from them, the shown connections, orange markups and current rows, a log of
// the events received, and the gestures, each turned into a callback that is posted to the GUI
// thread's event loop. No snapshot entry points into the program's trees, so a callback that frees
// them (zoom, a confirmed connection) cannot leave the control reading freed nodes.
#pragma once

#include <QColor>
#include <QObject>
#include <QRect>
#include <QString>

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "zcmatrixcontrollib.h"

// Which header a cell belongs to; the values are those of ZSMatrixHeaderActionData::iHeaderKind.
enum ZEMatrixAxis
{
    eMatrixAxis_Row = 0,
    eMatrixAxis_Column = 1
};

// One header cell, copied from its node when the tree was laid out. The rectangle is in header
// coordinates: rows run down from y 0 with x across the levels; columns run right from x 0 with y
// down the levels.
struct ZSMatrixCellSnapshot
{
    QRect rect;
    uint32_t uiSlot = 0;
    int32_t iLevel = 0;  // 0 the root, 1 the line's top cell, ...
    int32_t iNodeIndex = -1;
    int32_t iFirstLine = 0;     // the first line under the cell, counted inside its root
    int32_t iFirstOrdinal = 0;  // the same counted over the whole axis
    int32_t iLineCount = 1;
    QString text;
    QString tag;
    QString fontFamily;
    int32_t iFontSize = -1;
    uint32_t uiTextColor = 0xFFFFFF;
    uint32_t uiBackgroundColor = 0;
    uint32_t uiBorderColor = 0;
    uint32_t uiAlignment = 0;
    int32_t iTextX = 0;
    int32_t iTextY = 0;
    int32_t iRotation = -90;  // the node's text rotation, used when the text is drawn turned
    bool bRotateText = false;
    bool bHasBackground = false;
    bool bHasBorder = false;
    bool bEditable = false;
    bool bEnabled = false;
    bool bChannelCell = false;
    bool bPlaceholderRoot = false;
    bool bLeaf = false;
};

// One axis laid out: its lines in display order and its header cells.
struct ZSMatrixAxisLayout
{
    std::vector<ZSMatrixLine> lines;
    // Per root slot: the ordinal of its first line and its number of lines.
    std::vector<std::pair<int, int>> slotLines;
    std::vector<ZSMatrixCellSnapshot> cells;
    int32_t iHeaderExtent = 0;  // width of the row header, height of the column header
    // The lines that stand for something: those before the filler root, whose empty lines only
    // keep the grid's extent at its least.
    int32_t iShownLines = 0;
};

// One event as the control received it.
struct ZSMatrixEventLogEntry
{
    int32_t iType = 0;
    int32_t iResult = 0;
    int32_t iCount = 0;  // lines, connections or roots the event carried, when it carries a list
};

class ZCMatrixControlModel : public QObject
{
    Q_OBJECT

public:
    ZCMatrixControlModel(ZCMatrixControlClientInterface* client, const ZSMatrixControlSettings& settings);

    // The program's event; 0 when handled, -1 for an unknown type or a missing payload.
    int32_t HandleEvent(const ZSMatrixControlEvent* event);

    const ZSMatrixControlSettings& Settings() const { return m_Settings; }
    const ZSMatrixAxisLayout& Axis(ZEMatrixAxis axis) const { return axis == eMatrixAxis_Row ? m_Rows : m_Cols; }
    int LineCount(ZEMatrixAxis axis) const { return static_cast<int>(Axis(axis).lines.size()); }
    // The lines the grid draws: every line but a filler root's.
    int ShownLineCount(ZEMatrixAxis axis) const { return Axis(axis).iShownLines; }
    // The ordinal of a line on its axis, -1 when the axis has no such line.
    int FindLine(ZEMatrixAxis axis, const ZSMatrixLine& line) const;
    // The cell at a depth below its root that covers a line, -1 when none.
    int FindHeaderCell(ZEMatrixAxis axis, const ZSMatrixLine& line, int level) const;

    int32_t CellWidth() const { return m_CellWidth; }
    int32_t CellHeight() const { return m_CellHeight; }
    int32_t RowHeaderFontSize() const { return m_RowFontSize; }
    int32_t ColumnHeaderFontSize() const { return m_ColFontSize; }
    QString CornerText() const { return m_CornerText; }
    QString CornerImage() const { return m_CornerImage; }
    bool IsMaxZoomLevel() const { return m_IsMaxZoom; }
    bool IsMinZoomLevel() const { return m_IsMinZoom; }

    bool IsConnected(const ZSMatrixLine& row, const ZSMatrixLine& col) const;
    // The shown connections as (row ordinal, column ordinal) of lines present on both axes.
    const std::vector<std::pair<int, int>>& ConnectedCells() const { return m_ConnectedCells; }
    const std::set<ZSMatrixLine>& OrangeColumns() const { return m_OrangeColumns; }
    // Ordinals of the rows marked current (none, one or two).
    std::vector<int> CurrentRows() const;
    // The colour the program gives an id, read at start-up and at every view-properties event.
    QColor GridLineColor() const { return m_GridLineColor; }
    QColor CurrentRowColor() const;

    // Gestures. Each builds its record now, by value, and posts the callback; answers 0 when a
    // callback was posted, -1 when the cell or line is unknown, -8 on a placeholder root, -9 when an
    // entered text is longer than the program takes (it is never cut: the editor refuses it).
    static constexpr int32_t kTextTooLong = -9;
    // The most bytes of UTF-8 an entered text may have: what the program takes (the editor holds
    // the user to the same limit, so what it takes is never refused later).
    static constexpr int kMaxEnteredTextBytes = kMatrixEnteredTextMaxBytes;
    int32_t ToggleCell(const ZSMatrixLine& row, const ZSMatrixLine& col);
    int32_t RaiseHeaderAction(ZEMatrixAxis axis, int cellIndex, int32_t action, const QString& text = QString());
    int32_t RaiseZoom(bool zoomIn);

    const std::vector<ZSMatrixEventLogEntry>& EventLog() const { return m_EventLog; }
    int CallbacksPosted() const { return m_CallbacksPosted; }
    int CallbacksDelivered() const { return m_CallbacksDelivered; }
    int32_t LastCallbackResult() const { return m_LastCallbackResult; }

signals:
    // The shown state changed (trees, properties, connections, marks).
    void Changed();
    // The rows marked current changed; the view scrolls them into sight.
    void CurrentRowsChanged();

private:
    void LayOut(ZEMatrixAxis axis);
    void ReadViewProperties();
    void RebuildConnectedCells();
    void PostHeaderAction(const ZSMatrixHeaderActionData& action);
    void PostConnections(const ZSMatrixConnectionsInfo& info);

    ZCMatrixControlClientInterface* m_pClient;
    ZSMatrixControlSettings m_Settings;

    // The program's records, as the real library keeps them.
    const ZSMatrixHeaderTree* m_pRowTree = nullptr;
    const ZSMatrixHeaderTree* m_pColTree = nullptr;
    const ZSMatrixViewProperties* m_pViewProperties = nullptr;

    ZSMatrixAxisLayout m_Rows;
    ZSMatrixAxisLayout m_Cols;
    int32_t m_CellWidth = 18;
    int32_t m_CellHeight = 18;
    int32_t m_RowFontSize = 12;
    int32_t m_ColFontSize = 12;
    QString m_CornerText;
    QString m_CornerImage;
    bool m_IsMaxZoom = false;
    bool m_IsMinZoom = false;
    QColor m_GridLineColor;

    std::set<std::pair<ZSMatrixLine, ZSMatrixLine>> m_Connections;
    std::vector<std::pair<int, int>> m_ConnectedCells;
    std::set<ZSMatrixLine> m_OrangeColumns;
    ZSMatrixLine m_CurrentRow;
    bool m_CurrentRowIsPair = false;

    std::vector<ZSMatrixEventLogEntry> m_EventLog;
    int m_CallbacksPosted = 0;
    int m_CallbacksDelivered = 0;
    int32_t m_LastCallbackResult = 0;
};
