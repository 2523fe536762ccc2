// What crosses the boundary between the program and the matrix-control library that draws the
// patch grid: the two entry points, the control object, the callback interface, and the records
// the library reads in place (header trees and nodes, view properties) or receives with an event.
// The layouts are a binary interface (64-bit, little-endian, natural alignment), so every record
// states its size and offsets here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class QWidget;

#if defined(KQ4_MATRIXCONTROL_BUILD)
#define KQ4_MATRIXCONTROL_API __attribute__((visibility("default")))
#else
#define KQ4_MATRIXCONTROL_API
#endif

// One grid line as the library reports it: the root slot of its header tree and the line's index
// inside that root. Ordered by slot, then line.
struct ZSMatrixLine
{
    uint32_t uiSlotID = 0xFFFFFFFFu;
    int32_t iChannel = -1;

    ZSMatrixLine() = default;
    ZSMatrixLine(uint32_t slot, int32_t channel) : uiSlotID(slot), iChannel(channel) {}
    bool operator<(const ZSMatrixLine& other) const
    {
        return uiSlotID != other.uiSlotID ? uiSlotID < other.uiSlotID : iChannel < other.iChannel;
    }
    bool operator==(const ZSMatrixLine& other) const
    {
        return uiSlotID == other.uiSlotID && iChannel == other.iChannel;
    }
    bool operator!=(const ZSMatrixLine& other) const { return !(*this == other); }
};
static_assert(sizeof(ZSMatrixLine) == 8, "ZSMatrixLine is 8 bytes");

// A block of the library's own that may hang off a node or a view-properties record. The program
// never makes one; it frees whatever chain or tree of them it finds.
struct ZSMatrixAttachedBlock
{
    uint8_t aData[1160];
    uint64_t uReserved;              // 1160: the 32 bytes from here are cleared before freeing
    ZSMatrixAttachedBlock* pNext;    // 1168: next block of a chain, or first child of a tree
    ZSMatrixAttachedBlock* pSecond;  // 1176: second child of a tree
    uint64_t uReserved2;
};
static_assert(sizeof(ZSMatrixAttachedBlock) == 1192, "an attached block is 1192 bytes");
static_assert(offsetof(ZSMatrixAttachedBlock, uReserved) == 1160, "block tail at 1160");
static_assert(offsetof(ZSMatrixAttachedBlock, pNext) == 1168, "block link at 1168");
static_assert(offsetof(ZSMatrixAttachedBlock, pSecond) == 1176, "block second link at 1176");

// One header cell. A root and the nodes below it form one root slot; each leaf is one grid line.
// The library reads the record in place, so the gaps stay zero.
struct ZSMatrixHeaderNode
{
    int32_t iIndex;
    int32_t iWidth;
    int32_t iHeight;
    char szText[65];
    char szTag[8];
    uint8_t aGap0;  // padding the layout keeps zero
    uint8_t bRotateText;
    int32_t iRotation;
    uint8_t bEditable;
    int32_t iReserved;
    uint32_t uiTextColor;
    uint32_t uiAlignment;
    int32_t iTextX;
    int32_t iTextY;
    char szFontFamily[257];
    int32_t iFontSize;
    uint8_t bHasBackground;
    uint32_t uiBackgroundColor;
    char szReserved[1025];
    uint64_t uReserved;
    uint8_t bChannelCell;
    uint8_t bHasBorder;
    uint32_t uiBorderColor;
    uint8_t bEnabled;
    uint8_t bReservedFlag;
    uint8_t bPlaceholder;
    uint8_t bOwnedByThisHost;
    ZSMatrixAttachedBlock* pAttachedBlocks;
    int32_t iChildCount;
    ZSMatrixHeaderNode* pPrevSibling;
    ZSMatrixHeaderNode* pNextSibling;
    ZSMatrixHeaderNode* pFirstChild;
    ZSMatrixHeaderNode* pParent;
    uint32_t uiLevel;
    int32_t* pPath;  // uiLevel entries: the iIndex path from the root slot down to this node
};
static_assert(sizeof(ZSMatrixHeaderNode) == 1504, "a header node is 1504 bytes");
static_assert(offsetof(ZSMatrixHeaderNode, iWidth) == 4, "");
static_assert(offsetof(ZSMatrixHeaderNode, iHeight) == 8, "");
static_assert(offsetof(ZSMatrixHeaderNode, szText) == 12, "");
static_assert(offsetof(ZSMatrixHeaderNode, szTag) == 77, "");
static_assert(offsetof(ZSMatrixHeaderNode, bRotateText) == 86, "");
static_assert(offsetof(ZSMatrixHeaderNode, iRotation) == 88, "");
static_assert(offsetof(ZSMatrixHeaderNode, bEditable) == 92, "");
static_assert(offsetof(ZSMatrixHeaderNode, iReserved) == 96, "");
static_assert(offsetof(ZSMatrixHeaderNode, uiTextColor) == 100, "");
static_assert(offsetof(ZSMatrixHeaderNode, uiAlignment) == 104, "");
static_assert(offsetof(ZSMatrixHeaderNode, iTextX) == 108, "");
static_assert(offsetof(ZSMatrixHeaderNode, iTextY) == 112, "");
static_assert(offsetof(ZSMatrixHeaderNode, szFontFamily) == 116, "");
static_assert(offsetof(ZSMatrixHeaderNode, iFontSize) == 376, "");
static_assert(offsetof(ZSMatrixHeaderNode, bHasBackground) == 380, "");
static_assert(offsetof(ZSMatrixHeaderNode, uiBackgroundColor) == 384, "");
static_assert(offsetof(ZSMatrixHeaderNode, szReserved) == 388, "");
static_assert(offsetof(ZSMatrixHeaderNode, uReserved) == 1416, "");
static_assert(offsetof(ZSMatrixHeaderNode, bChannelCell) == 1424, "");
static_assert(offsetof(ZSMatrixHeaderNode, bHasBorder) == 1425, "");
static_assert(offsetof(ZSMatrixHeaderNode, uiBorderColor) == 1428, "");
static_assert(offsetof(ZSMatrixHeaderNode, bEnabled) == 1432, "");
static_assert(offsetof(ZSMatrixHeaderNode, bReservedFlag) == 1433, "");
static_assert(offsetof(ZSMatrixHeaderNode, bPlaceholder) == 1434, "");
static_assert(offsetof(ZSMatrixHeaderNode, bOwnedByThisHost) == 1435, "");
static_assert(offsetof(ZSMatrixHeaderNode, pAttachedBlocks) == 1440, "");
static_assert(offsetof(ZSMatrixHeaderNode, iChildCount) == 1448, "");
static_assert(offsetof(ZSMatrixHeaderNode, pPrevSibling) == 1456, "");
static_assert(offsetof(ZSMatrixHeaderNode, pNextSibling) == 1464, "");
static_assert(offsetof(ZSMatrixHeaderNode, pFirstChild) == 1472, "");
static_assert(offsetof(ZSMatrixHeaderNode, pParent) == 1480, "");
static_assert(offsetof(ZSMatrixHeaderNode, uiLevel) == 1488, "");
static_assert(offsetof(ZSMatrixHeaderNode, pPath) == 1496, "");

// The most level sizes a tree reports.
constexpr int kMatrixMaxReportedLevels = 6;

// A row or column header tree: its roots in display order and the size of each level.
struct ZSMatrixHeaderTree
{
    int32_t iRootCount;
    int32_t iLevelCount;
    int32_t aiLevelSize[kMatrixMaxReportedLevels];
    ZSMatrixHeaderNode** ppRoots;
};
static_assert(sizeof(ZSMatrixHeaderTree) == 40, "a header tree is 40 bytes");
static_assert(offsetof(ZSMatrixHeaderTree, iLevelCount) == 4, "");
static_assert(offsetof(ZSMatrixHeaderTree, aiLevelSize) == 8, "");
static_assert(offsetof(ZSMatrixHeaderTree, ppRoots) == 32, "");

// Event types the program sends to the control object.
enum ZEMatrixEventType : int32_t
{
    eMatrixEvent_RowHeaders = 1,           // ZSMatrixEventData, pData = the row ZSMatrixHeaderTree
    eMatrixEvent_ColumnHeaders = 2,        // ZSMatrixEventData, pData = the column ZSMatrixHeaderTree
    eMatrixEvent_Connections = 3,          // ZSMatrixEventData, pData = std::vector<ZSMatrixConnection>
    eMatrixEvent_ViewProperties = 4,       // ZSMatrixEventData, pData = ZSMatrixViewProperties
    eMatrixEvent_RowNodeChanged = 5,       // ZSMatrixEventData, pData = one row ZSMatrixHeaderNode
    eMatrixEvent_ColumnNodeChanged = 6,    // ZSMatrixEventData, pData = one column ZSMatrixHeaderNode
    eMatrixEvent_CurrentTrackRows = 7,     // ZSMatrixEventData: the line, bFlag = two lines
    eMatrixEvent_OrangeMarkup = 10,        // ZSMatrixEventData: the column line to mark
    eMatrixEvent_ClearOrangeMarkups = 11,  // no payload
    eMatrixEvent_ClearAll = 12,            // no payload
    eMatrixEvent_Plus = 13,                // no payload
    eMatrixEvent_Minus = 14,               // no payload
    eMatrixEvent_None = 17                 // a fresh or reset event; never sent
};

// The argument of SendEvent.
struct ZSMatrixControlEvent
{
    int32_t iType = eMatrixEvent_None;
    void* pData = nullptr;

    void Reset()
    {
        iType = eMatrixEvent_None;
        pData = nullptr;
    }
};
static_assert(sizeof(ZSMatrixControlEvent) == 16, "a matrix event is 16 bytes");
static_assert(offsetof(ZSMatrixControlEvent, pData) == 8, "");

// The payload of most event types.
struct ZSMatrixEventData
{
    ZSMatrixLine matrixLine;  // 0xFFFFFFFF, -1 where the event concerns no single line
    uint8_t bFlag = 0;
    void* pData = nullptr;
};
static_assert(sizeof(ZSMatrixEventData) == 24, "matrix event data is 24 bytes");
static_assert(offsetof(ZSMatrixEventData, bFlag) == 8, "");
static_assert(offsetof(ZSMatrixEventData, pData) == 16, "");

// What the user did on a header cell or to the zoom, reported through OnMatrixControlEvent.
enum ZEMatrixHeaderAction : int32_t
{
    eMatrixAction_Click = 0,
    eMatrixAction_Context = 3,
    eMatrixAction_TextEntered = 4,
    eMatrixAction_ZoomIn = 7,
    eMatrixAction_ZoomOut = 8,
    eMatrixAction_Secondary = 9
};

enum ZEMatrixHeaderKind : int32_t
{
    eMatrixHeader_Row = 0,
    eMatrixHeader_Column = 1
};

struct ZSMatrixHeaderActionData
{
    int32_t iAction = eMatrixAction_Click;
    int32_t iHeaderKind = eMatrixHeader_Row;
    ZSMatrixLine matrixLine;
    int32_t iLevel = -1;      // 0 the root cell, 1 the line's top cell, ...
    int32_t iNodeIndex = -1;  // iIndex of the hit node
    char szText[128] = {};
};
static_assert(sizeof(ZSMatrixHeaderActionData) == 152, "a header action is 152 bytes");
static_assert(offsetof(ZSMatrixHeaderActionData, matrixLine) == 8, "");
static_assert(offsetof(ZSMatrixHeaderActionData, iLevel) == 16, "");
static_assert(offsetof(ZSMatrixHeaderActionData, iNodeIndex) == 20, "");
static_assert(offsetof(ZSMatrixHeaderActionData, szText) == 24, "");
// The most bytes of UTF-8 the control takes in an entered text. One less than the record's field
// less its NUL: a channel's new name goes on to the console in a rename that carries 126 bytes
// (kRenameMaxBytes, which the program checks is the same), and a name the editor took must not be
// refused after, when the user's typing is gone.
constexpr int kMatrixEnteredTextMaxBytes = 126;
static_assert(kMatrixEnteredTextMaxBytes < static_cast<int>(sizeof(ZSMatrixHeaderActionData::szText)),
              "an entered text and its NUL fit the record");

// One connection of the grid; iState 1 connected (or to connect), 0 disconnected (or to disconnect).
struct ZSMatrixConnection
{
    ZSMatrixLine rowLine;
    ZSMatrixLine colLine;
    int32_t iState = 0;
};
static_assert(sizeof(ZSMatrixConnection) == 20, "a matrix connection is 20 bytes");
static_assert(offsetof(ZSMatrixConnection, colLine) == 8, "");
static_assert(offsetof(ZSMatrixConnection, iState) == 16, "");

typedef std::vector<ZSMatrixConnection> ZTMatrixConnections;

// The argument of SetConnectionsInfoForView: the cells the user toggled with their new state.
struct ZSMatrixConnectionsInfo
{
    ZTMatrixConnections connections;
    uint8_t bClearCurrentAssignments = 0;
};
static_assert(sizeof(ZTMatrixConnections) == 24, "a connection vector is three pointers");
static_assert(offsetof(ZSMatrixConnectionsInfo, bClearCurrentAssignments) == 24, "");

// The settings handed to the library at start-up. The two level maps at the end are standard maps of
// the one standard library both sides use (48 bytes each here), so the record's fixed part ends at
// 288 and the whole is 384 bytes.
struct ZSMatrixControlSettings
{
    uint32_t auiHeaderColors[4] = {};
    char szStyleSheet[128] = {};
    char szReserved[128] = {};
    int32_t iLibraryParam1 = 0;
    int32_t iLibraryParam2 = 0;
    uint8_t bStandardStyle = 0;
    uint8_t bAlternateStyle = 0;
    std::map<int, std::vector<int32_t>> rowLevelWidthsBySubView;
    std::map<int, std::vector<int32_t>> colLevelHeightsBySubView;
};
// The maps make the record other than standard-layout; GCC still lays it out as a C struct.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(ZSMatrixControlSettings, szStyleSheet) == 16, "");
static_assert(offsetof(ZSMatrixControlSettings, szReserved) == 144, "");
static_assert(offsetof(ZSMatrixControlSettings, iLibraryParam1) == 272, "");
static_assert(offsetof(ZSMatrixControlSettings, iLibraryParam2) == 276, "");
static_assert(offsetof(ZSMatrixControlSettings, bStandardStyle) == 280, "");
static_assert(offsetof(ZSMatrixControlSettings, bAlternateStyle) == 281, "");
static_assert(offsetof(ZSMatrixControlSettings, rowLevelWidthsBySubView) == 288, "");
#pragma GCC diagnostic pop

// The view state of one sub view, kept by the program and read in place by the library.
struct ZSMatrixViewProperties
{
    char szCornerText[25];
    int32_t iMaxRowRoots;
    int32_t iMaxColRoots;
    uint8_t bLibraryFlag1;
    uint8_t bLibraryFlag2;
    uint8_t bChannelCellBackground;
    char szFontFamily[33];
    char szCornerImage[1025];
    int32_t aiReserved[2];
    int32_t iCellWidth;
    int32_t iCellHeight;
    int32_t iTextX;
    int32_t iTextY;
    int32_t iRowHeaderFontSize;
    int32_t iColHeaderFontSize;
    int32_t iMinRowLines;
    int32_t iMinColLines;
    uint8_t bIsMaxZoomLevel;
    uint8_t bIsMinZoomLevel;
    ZSMatrixAttachedBlock* pAttachedBlocks;
};
static_assert(sizeof(ZSMatrixViewProperties) == 1152, "view properties are 1152 bytes");
static_assert(offsetof(ZSMatrixViewProperties, iMaxRowRoots) == 28, "");
static_assert(offsetof(ZSMatrixViewProperties, iMaxColRoots) == 32, "");
static_assert(offsetof(ZSMatrixViewProperties, bLibraryFlag1) == 36, "");
static_assert(offsetof(ZSMatrixViewProperties, bChannelCellBackground) == 38, "");
static_assert(offsetof(ZSMatrixViewProperties, szFontFamily) == 39, "");
static_assert(offsetof(ZSMatrixViewProperties, szCornerImage) == 72, "");
static_assert(offsetof(ZSMatrixViewProperties, aiReserved) == 1100, "");
static_assert(offsetof(ZSMatrixViewProperties, iCellWidth) == 1108, "");
static_assert(offsetof(ZSMatrixViewProperties, iMinColLines) == 1136, "");
static_assert(offsetof(ZSMatrixViewProperties, bIsMaxZoomLevel) == 1140, "");
static_assert(offsetof(ZSMatrixViewProperties, bIsMinZoomLevel) == 1141, "");
static_assert(offsetof(ZSMatrixViewProperties, pAttachedBlocks) == 1144, "");

// What the library calls back; the program's matrix manager implements it.
class ZCMatrixControlClientInterface
{
public:
    virtual ~ZCMatrixControlClientInterface() = default;
    virtual int32_t OnMatrixControlEvent(const ZSMatrixHeaderActionData* action) = 0;
    virtual int32_t SetConnectionsInfoForView(const ZSMatrixConnectionsInfo* info) = 0;
    virtual int32_t GetColor(int32_t colorId) = 0;  // 0xRRGGBB
    virtual std::unordered_map<int, int> GetColorOverrides() = 0;
};

// The control object the library returns; it belongs to the library and is released only through
// UnInitializeMatrixControl.
class ZCMatrixControl
{
public:
    virtual void Reserved0() = 0;
    virtual void Reserved1() = 0;
    virtual int32_t SendEvent(const ZSMatrixControlEvent* event) = 0;

protected:
    ~ZCMatrixControl() = default;
};

// The library's two entry points. InitializeMatrixControl copies what it keeps of the settings
// before it returns; it answers null when it cannot start. UnInitializeMatrixControl accepts null.
KQ4_MATRIXCONTROL_API ZCMatrixControl* InitializeMatrixControl(QWidget* host, ZCMatrixControlClientInterface* client,
                                                               int32_t width, int32_t height,
                                                               const ZSMatrixControlSettings* settings);
KQ4_MATRIXCONTROL_API void UnInitializeMatrixControl(ZCMatrixControl* control);
