// The patch tab's model of the routing grid and its bridge to the matrix-control library: per sub
// view the header trees the library draws, the maps from grid lines to mixer tracks, the colour
// table and cell vocabularies, the current assignments, and the library's control object.
// The operations are spread over one source per concern: lifetime and link (zcmatrixmanager.cpp),
// colours and look-ups (_colors), start and per-sub-view set-up (_setup), device trees
// (_devicetrees), host-channel trees (_hosttrees), grid events (_events) and the road between
// connections and assignments (_connections).
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "zcmatrixcontrollib.h"
#include "zcvninventoryutils.h"
#include "zsmatrixrecords.h"
#include "zsmixerparamconfig.h"
#include "zssurfaceapprecords.h"
#include "zssurfaceids.h"
#include "zsvndevice.h"

class QWidget;
class ZCMainWndInterface;
struct ZSValueCell;
class IPatchTabClient;

namespace tqMixerNS {
struct ZSMixerParamDevicesOutConnUpdate;
struct ZSMixerParamOwnershipInfo;
struct ZSMixerParamMixerConfig;
}  // namespace tqMixerNS

// The library's two entry points, held so that a test can put a recording library in their place.
struct ZSMatrixControlEntries
{
    ZCMatrixControl* (*pInitialize)(QWidget*, ZCMatrixControlClientInterface*, int32_t, int32_t,
                                    const ZSMatrixControlSettings*) = nullptr;
    void (*pUnInitialize)(ZCMatrixControl*) = nullptr;

    // The matrix-control library linked into the program.
    static ZSMatrixControlEntries Library();
};

// Sends one event: sets the record's type and payload, hands it to the control, and sets it back
// to "none" (17, null) after the call whatever the control answered.
int32_t SendMatrixControlEvent(ZCMatrixControl* control, ZSMatrixControlEvent& event, int32_t type, void* payload);

// The kinds of cell on one host-channel line; the keys of GetTrackNodeByType and the node setters.
enum ZETrackNodeType : int32_t
{
    eTrackNode_Name = 0,
    eTrackNode_InPrePost = 1,
    eTrackNode_Channel = 2,
    eTrackNode_DelayValue = 3,
    eTrackNode_AutoManual = 4,
    eTrackNode_DelayUnits = 5,
    eTrackNode_OnOff = 6
};

// Flag bits of UpdateTrackNodes.
enum : int32_t
{
    eTrackNodeUpdate_Text = 1,
    eTrackNodeUpdate_Image = 2,
    eTrackNodeUpdate_NotEditable = 4,
    eTrackNodeUpdate_Editable = 8
};

// The engine's strips of the patch view, grouped by strip type (the layer of their strip id).
typedef std::map<unsigned short, std::vector<ZSPatchViewTrackDescription>> ZTHostChannelsMap;

// The fields of a patch-view track description the grid reads, by name; the record carries the
// four channel counts and the value fields as plain words.
namespace PatchTrack {
// The channel count at a mix-matrix tap position (0 to 3); 0 outside.
int32_t ChannelCount(const ZSPatchViewTrackDescription& track, int tapPosition);
void SetChannelCount(ZSPatchViewTrackDescription& track, int tapPosition, int32_t count);
inline int32_t& Tap(ZSPatchViewTrackDescription& t)
{
    return t.m_Values[0];
}
inline int32_t& AutoManual(ZSPatchViewTrackDescription& t)
{
    return t.m_Values[1];
}
inline int32_t& DelayUnit(ZSPatchViewTrackDescription& t)
{
    return t.m_Values[2];
}
inline int32_t& Latency(ZSPatchViewTrackDescription& t)
{
    return t.m_Values[3];
}
inline int32_t& Link(ZSPatchViewTrackDescription& t)
{
    return t.m_Values[4];
}
inline int32_t& ActiveBank(ZSPatchViewTrackDescription& t)
{
    return t.m_Values[5];
}
inline int32_t Tap(const ZSPatchViewTrackDescription& t)
{
    return t.m_Values[0];
}
inline int32_t AutoManual(const ZSPatchViewTrackDescription& t)
{
    return t.m_Values[1];
}
inline int32_t DelayUnit(const ZSPatchViewTrackDescription& t)
{
    return t.m_Values[2];
}
inline int32_t Latency(const ZSPatchViewTrackDescription& t)
{
    return t.m_Values[3];
}
inline int32_t Link(const ZSPatchViewTrackDescription& t)
{
    return t.m_Values[4];
}
inline int32_t ActiveBank(const ZSPatchViewTrackDescription& t)
{
    return t.m_Values[5];
}
}  // namespace PatchTrack

// One channel of a device's channel table (the engine's 108-byte entry, read by its fields).
struct ZSPatchDeviceChannel
{
    int32_t iId = -1;
    std::string majorType;  // at most 24 characters
    std::string minorType;  // at most 24 characters
    std::string name;
    bool bPresent = false;
};

// A device's channel information: the four counts (entries in, entries out, present in, present
// out) and the input and output tables.
struct ZSPatchDeviceChannelsInfo
{
    int32_t aiCounts[4] = {0, 0, 0, 0};
    std::vector<ZSPatchDeviceChannel> inputs;
    std::vector<ZSPatchDeviceChannel> outputs;
};

// The key of a channel group: major and minor type texts and an order number (65535 unless groups
// are numbered). Ordered as the grid shows groups (see operator<).
struct ZSChannelGroupKey
{
    std::string majorType;
    std::string minorType;
    int32_t iOrder = 65535;

    bool operator<(const ZSChannelGroupKey& other) const;
};
typedef std::map<int32_t, ZSPatchDeviceChannel> ZTChannelGroup;  // by channel id
typedef std::map<ZSChannelGroupKey, ZTChannelGroup> ZTChannelGroups;

// How the manager asks the user. The program shows message boxes; a test answers in their place.
class ZCPatchQuestions
{
public:
    virtual ~ZCPatchQuestions() = default;
    // A notice with one "Ok" button.
    virtual void ShowNotice(const QString& text) = 0;
    // An Ok/Cancel question with a "don't show this message again" box; true for Ok, and
    // dontShowAgain tells whether the box was ticked.
    virtual bool AskOkCancel(const QString& text, bool& dontShowAgain) = 0;
};

// The questions as message boxes, modal on the GUI thread.
class ZCPatchMessageBoxes : public ZCPatchQuestions
{
public:
    void ShowNotice(const QString& text) override;
    bool AskOkCancel(const QString& text, bool& dontShowAgain) override;
};

class ZCMatrixManager : public ZCMatrixControlClientInterface
{
public:
    explicit ZCMatrixManager(const char* name);
    ZCMatrixManager(const char* name, const ZSMatrixControlEntries& entries);
    ZCMatrixManager(const ZCMatrixManager&) = delete;
    ZCMatrixManager& operator=(const ZCMatrixManager&) = delete;
    ~ZCMatrixManager() override;

    // ---- ZCMatrixControlClientInterface ----
    int32_t OnMatrixControlEvent(const ZSMatrixHeaderActionData* action) override;
    int32_t SetConnectionsInfoForView(const ZSMatrixConnectionsInfo* info) override;
    int32_t GetColor(int32_t colorId) override;
    std::unordered_map<int, int> GetColorOverrides() override;

    // The view data of a sub view, created when absent.
    ZSMatrixViewData* GetViewData(int subView);

    // ---- start and set-up ----
    // Keeps the interfaces and the frame, merges the client's colour overrides, fills the settings
    // for the mode, sets up every sub view, starts the library and fills the captions and value
    // maps. The library's failure to start is answered (eSomeThingNotInitailzed) and logged; the
    // manager then sends nothing.
    int32_t InitializeMatrix(ZCMainWndInterface* mainWnd, IPatchTabClient* client, QWidget* frame, int32_t width,
                             int32_t height, const int* matrixMode);
    void InitMatrixMode(int mode);
    // Starts the library in the frame that hosts the grid, with a copy of the settings record that
    // lives only during the call. A library that does not start is logged and answered with
    // eSomeThingNotInitailzed; the manager then sends nothing. A second start is refused.
    int32_t StartMatrixControl(QWidget* frame, int32_t width, int32_t height);
    bool IsMatrixControlStarted() const { return m_pMatrixControl != nullptr; }
    ZCMatrixControl* GetMatrixControl() const { return m_pMatrixControl; }

    void SetInputAViewProperties();
    void SetInputBViewProperties();
    void SetOutputsViewProperties(int subView);
    void SetInternalRoutingViewProperties();
    void SetDeviceToDeviceViewProperties();
    void SetDelayGroupsViewProperties();
    void SetLatencyGroupsViewProperties();
    void SetLinkGroupsViewProperties();
    // The set-up of one sub view (0 to 9); -1 for any other value.
    int32_t SetViewPropertiesOf(int subView);

    void SetCurrentSubView(int subView) { m_CurrentSubView = subView; }
    int GetCurrentSubView() const { return m_CurrentSubView; }
    void SetQuestions(ZCPatchQuestions* questions) { m_pQuestions = questions; }

    // ---- senders ----
    // The current sub view's row (type 1) or column (type 2) tree as the view holds it, null when
    // never built.
    int32_t SendRowHeaders();
    int32_t SendColumnHeaders();
    // The zoom values copied in from the client, then type 4. A view without properties sends
    // nothing and answers eSomeThingNotInitailzed.
    int32_t SendViewProperties();
    // An event without payload (clear all, plus, minus); answers the library's result.
    int32_t SendMatrixEvent(int32_t type);

    // ---- current track and cell updates ----
    int32_t RefreshCurrentTrackRows();
    void UpdateCurrentChannelInMatrixControl(const ZSStripID& strip);
    int32_t UpdateTrackNodes(const tqMixerNS::ZSTrackID& track, int32_t flags, int32_t nodeType, const QString& text,
                             int32_t value);
    int32_t UpdateDelayTagText(const tqMixerNS::ZSTrackID& track, const QString& text);
    // A delay notification: the unit text becomes the cells' tag, the value is shown with 0
    // decimals for samples and 2 otherwise; flags bit 1 makes the cells read-only.
    int32_t UpdateDelayTime(const tqMixerNS::ZSTrackID& track, const QString& unitText, const QString& valueText,
                            int32_t flags);
    // Clears the orange marks, then marks the output channels the map names. Null: the manager
    // reads the map from the engine.
    int32_t SendOrangeMarkups(const tqMixerNS::ZSMixerParamDevicesOutConnUpdate* map);
    // The colour of a device, keyed by its name's UTF-8 bytes (the key the header builders look
    // it up by).
    void SetMatrixDeviceColor(const std::string& deviceName, int color);

    // ---- colours and look-ups ----
    static int32_t GetMixMatrixPositionFromDirectOutputText(const char* text);
    static int32_t GetSampleUnitsFromText(const char* text);
    int32_t CreateMatrixEventDataForOrangeMarkup(uint32_t trackIndex, uint32_t channel, int32_t columnSlot,
                                                 ZSMatrixEventData* out);
    static int32_t GetDeviceWrapper(const char* mac, int32_t kind, const std::vector<tqMixerNS::ZSVNDevice>& list,
                                    tqMixerNS::ZSVNDevice* out);
    static tqMixerNS::ZSTrackID GetTrackEnumByStripID(const ZSStripID& strip);
    ZSMatrixHeaderNode* GetTrackNodeByType(int32_t nodeType, const ZSMatrixLineNodes& lineNodes) const;
    static const std::vector<int32_t>* GetVectorFromMap(const std::map<int, std::vector<int32_t>>& map,
                                                        int32_t subView);

    // ---- device trees ----
    int32_t BuildColumnHeaderTree(bool keepDeviceList);
    int32_t BuildRowHeaderTree(bool keepDeviceList);
    int32_t BuildColumnHeaderTreeFromAssignedInventory(const std::vector<tqMixerNS::ZSVNDevice>& devices);
    int32_t BuildRowHeaderTreeFromAssignedInventory(const std::vector<tqMixerNS::ZSVNDevice>& devices);
    int32_t GetDeviceChannelsInfo(const tqMixerNS::ZSVNDevice& device, ZSPatchDeviceChannelsInfo& out);
    int32_t GetDeviceChannelCount(const tqMixerNS::ZSVNDevice& device, bool outputSide, bool presentCount);
    int32_t GetDeviceChannelGroups(bool rowSide, const tqMixerNS::ZSVNDevice& device, ZTChannelGroups& groups);
    static std::string GetShortChannelTypeName(const std::string& text);
    int32_t FindTrackRowLines(const tqMixerNS::ZSTrackID& track, std::vector<ZSMatrixTrackLine>& rowLines) const;
    int32_t FindTrackLines(const tqMixerNS::ZSTrackID& track, std::vector<ZSMatrixTrackLine>& rowLines,
                           std::vector<ZSMatrixTrackLine>& colLines) const;

    // ---- host-channel trees ----
    int32_t BuildRowHeaderTreeFromHostChannelsInfo(ZTHostChannelsMap hostChannels);
    void BuildColumnHeaderTreeFromHostChannelsInfo(ZTHostChannelsMap hostChannels);

    // ---- node setters ----
    int32_t SetImageByNodeType(int32_t nodeType, int32_t value, ZSMatrixHeaderNode* node,
                               const ZSMatrixControlSettings& settings);
    int32_t SetInPrePostToNode(int32_t value, ZSMatrixHeaderNode* node);
    int32_t SetAutoManualToNode(int32_t value, ZSMatrixHeaderNode* node);
    int32_t SetDelayUnitsToNode(int32_t value, ZSMatrixHeaderNode* node);
    int32_t SetOnOfStateToNode(int32_t value, ZSMatrixHeaderNode* node, bool styled);
    void SetFontColor(const ZSStripID& strip, ZSMatrixHeaderNode* node);

    // ---- connections and assignments ----
    void FilterPossibleConnections(const ZTMatrixConnections& in, ZTMatrixConnections& out, bool& impossible) const;
    void MapMatrixAssignmentsToSurfaceAssignments(const ZTMatrixConnections& connections,
                                                  ZSSurfaceDeviceChannelAssignmentPairsInfo& pairs);
    int32_t SetAsgnAdditionalInfoByView(ZSDeviceChannelAssignmentPair& pair, bool connect, const char* directOutText);
    static void SetMixMatrixTapToAssignment(int32_t position, ZSDeviceChannelAssignmentPair& pair);
    int32_t SetStatusFlagByView(ZSDeviceChannelAssignmentPair& pair) const;
    int32_t SetAsgnsToRemoveByCurAsgns(ZSDeviceChannelAssignmentPair& pair);
    bool ConfirmPatchChange(const QString& text);
    void UpdateCurrentAssignments(const ZSSurfaceDeviceChannelAssignmentPairsInfo& reported);
    int32_t SendCurrentConnections();
    int32_t MapSurfaceAssignmentsToMatrixAssignments(const ZTAssignmentPairs& pairs, ZTMatrixConnections& out);
    void SetSubViewAndClearAssignments(int subView);
    int32_t SetRowTrackNChannel(const ZSMatrixLineNodes& lineNodes, int32_t bank, int32_t slotIndex,
                                const ZSStripID& strip, int32_t channelKind, const ZSMatrixLine& rowLine,
                                bool intoColumns = false);
    int32_t SetColTrackNChannel(const ZSMatrixLineNodes& lineNodes, int32_t bank, int32_t slotIndex,
                                int32_t trackChannel, const ZSMatrixLine& colLine);
    void UpdateStripInfoFromTrackDescriptions(const ZTHostChannelsMap& hostChannels);
    bool IsMultiChannelForSubView(const ZSPatchViewTrackDescription& track) const;
    int32_t SetTrackValue(const tqMixerNS::ZSTrackID& track, double value);
    static int32_t PrepareChannelsInfoListMapByChannelType(ZTChannelGroups& groups, int32_t count,
                                                           const ZSPatchDeviceChannel* entries, int32_t numbering);
    int32_t CompleteIODeviceChannelsInfo(int32_t flag, int32_t trackIndex, ZSPatchDeviceChannelsInfo& info);

    // ---- state, read by the patch tab and by tests ----
    const ZSMatrixControlSettings& GetMatrixSettings() const { return m_MatrixSettings; }
    ZSMatrixControlSettings& MatrixSettings() { return m_MatrixSettings; }
    const std::map<ZSMatrixLine, ZSMatrixLineInfo>& RowLines() const { return m_RowLines; }
    const std::map<ZSMatrixLine, ZSMatrixLineInfo>& ColLines() const { return m_ColLines; }
    const std::map<ZSMatrixTrackChannel, ZSMatrixTrackLine>& RowTracks() const { return m_RowTracks; }
    const std::map<ZSMatrixTrackChannel, ZSMatrixTrackLine>& ColTracks() const { return m_ColTracks; }
    const std::map<ZSMatrixLine, ZSStripID>& RowLineToStripID() const { return m_RowLineToStripID; }
    const std::map<int, ZSMatrixSlotDevice>& RowSlotDevices() const { return m_RowSlotDevices; }
    const std::map<int, ZSMatrixSlotDevice>& ColSlotDevices() const { return m_ColSlotDevices; }
    const ZTAssignmentPairs& CurrentAssignments() const { return m_CurrentAssignments.m_Pairs; }
    const std::map<std::string, int>& DeviceNameToColor() const { return m_DeviceNameToColor; }
    const std::map<tqMixerNS::ZSTrackID, int>& TrackValues() const { return m_TrackValues; }
    const std::map<ZSStripID, bool>& StripIsMultiChannel() const { return m_StripIsMultiChannel; }
    const tqMixerNS::ZSTrackID& CurrentTrack() const { return m_CurrentTrack; }
    const std::vector<tqMixerNS::ZSVNDevice>& InventoryDevices() const { return m_InventoryDevices; }
    void SetInventoryDevices(const std::vector<tqMixerNS::ZSVNDevice>& devices) { m_InventoryDevices = devices; }
    const std::map<int, std::string>& SubViewCaptions() const { return m_SubViewCaptions; }
    const std::map<unsigned short, std::string>& ChannelTypeCaptions() const { return m_ChannelTypeCaptions; }
    const std::map<unsigned short, int>& ChannelTypeColors() const { return m_ChannelTypeColors; }

private:
    // Link.
    int32_t SendHeaderTree(int32_t type, ZSMatrixHeaderTree* tree);
    int32_t Send(int32_t type, void* payload);
    void FillColorTable();
    int ColorOf(int id) const;
    // A build that failed after clearing the old tree hands the library the tree as it now is
    // (partial or empty), so the library never keeps reading the freed one.
    void ResendAfterFailedBuild(bool rowTree);

    // Set-up.
    ZSMatrixViewData* SetUpView(int subView, const std::vector<int32_t>& rowTypes, int32_t maxRowRoots,
                                int32_t maxColRoots, const std::vector<int32_t>& rowWidths,
                                const std::vector<int32_t>& colHeights);
    void FillCaptionsAndMaps();

    // Device trees.
    bool ReadOwnership(const tqMixerNS::ZSVNDevice& device, tqMixerNS::ZSMixerParamOwnershipInfo& out);
    bool DeviceSharesIO(const tqMixerNS::ZSVNDevice& device);
    int32_t SetRootFlagsFromOwnership(ZSMatrixHeaderNode* root, const tqMixerNS::ZSVNDevice& device);
    ZSMatrixHeaderNode* CreateRowChildNode(ZSMatrixHeaderNode* parent, ZSMatrixHeaderNode* lastChild,
                                           const std::string& text, const ZSMatrixViewData& view);
    ZSMatrixHeaderNode* CreateColumnChildNode(ZSMatrixHeaderNode* parent, ZSMatrixHeaderNode* lastChild,
                                              int32_t& counter, const std::string& text, const ZSMatrixViewData& view);
    int32_t CreateColumnHeaderForIOBox_ByStatus(uint32_t slot, const tqMixerNS::ZSVNDevice& device,
                                                ZSMatrixViewData& view);
    int32_t CreateColumnHeaderForDevice(uint32_t slot, const tqMixerNS::ZSVNDevice& device, ZSMatrixViewData& view,
                                        const ZTChannelGroups& groups);
    ZSMatrixHeaderNode* CreateColumnHeaderForDeviceName(uint32_t slot, const tqMixerNS::ZSVNDevice& device,
                                                        const ZSMatrixViewData& view, bool colorCell);
    int32_t CreateColumnDevicePlaceholder(uint32_t slot, const tqMixerNS::ZSVNDevice& device, ZSMatrixViewData& view);
    ZSMatrixHeaderNode* CreateColumnNodeForChannelType(ZSMatrixHeaderNode* parent, ZSMatrixHeaderNode* lastChild,
                                                       int32_t index, const std::string& text, bool enabled,
                                                       int32_t channels, const ZSMatrixViewData& view);
    ZSMatrixHeaderNode* CreateColumnNodeForChannel(ZSMatrixHeaderNode* parent, ZSMatrixHeaderNode* lastChild,
                                                   uint32_t slot, int32_t channel, const ZSPatchDeviceChannel& entry,
                                                   const tqMixerNS::ZSVNDevice& device, const ZSMatrixViewData& view);
    int32_t CreateRowHeaderForDevice(uint32_t slot, const tqMixerNS::ZSVNDevice& device, ZSMatrixViewData& view);
    void CreateFillerColumns(uint32_t slot, int32_t count, ZSMatrixViewData& view);
    void CreateFillerRows(uint32_t slot, int32_t count, ZSMatrixViewData& view);
    // The I/O devices and hosts of the row (or column) selection, and the sum of their present
    // channels on the given side.
    std::vector<const tqMixerNS::ZSVNDevice*> SelectedDevices(const std::vector<tqMixerNS::ZSVNDevice>& devices,
                                                              bool rows, bool outputs, int32_t& channels);
    static int32_t DeviceRootCount(int32_t maxRoots, std::size_t devices, int32_t channels, int32_t minimum);
    // Refills m_InventoryDevices from the main window; false when that fails.
    bool ReadInventoryDevices();
    QString ElideToWidth(const std::string& text, int32_t width, int32_t fontSize) const;

    // Host-channel trees.
    void RecomputeTypesShown(const std::vector<int32_t>& types, const ZTHostChannelsMap& map,
                             std::vector<int32_t>& shown) const;
    // The channel-type roots of the types shown, then a filler root when the lines do not reach the
    // minimum; the tree's root count is the number of roots made.
    void FillChannelTypeRoots(ZSMatrixHeaderTree* tree, const std::vector<int32_t>& types, const ZTHostChannelsMap& map,
                              bool rows, ZSMatrixViewData& view);
    bool FillChannelTypeRoot(ZSMatrixHeaderNode* root, uint32_t slot, unsigned short type, const ZTHostChannelsMap& map,
                             bool rows, ZSMatrixViewData& view, int32_t& lines);
    int32_t FillHostChannelRows(ZSMatrixHeaderNode* root, uint32_t slot,
                                const std::vector<ZSPatchViewTrackDescription>& strips, ZSMatrixViewData& view);
    int32_t FillHostChannelInformationInHeaderNode(ZSMatrixHeaderNode* root, ZSMatrixHeaderNode*& lastTop,
                                                   const ZSPatchViewTrackDescription& strip, uint32_t slot,
                                                   int32_t line, int32_t channelKind, const char* text, uint32_t color,
                                                   ZSMatrixViewData& view);
    ZSMatrixHeaderNode* FillHostChannelLineNodes(ZSMatrixHeaderNode* root, ZSMatrixHeaderNode* lastTop,
                                                 const ZSPatchViewTrackDescription& strip, const char* text,
                                                 uint32_t color, const ZSMatrixViewData& view);
    ZSMatrixHeaderNode* CreateDelayValueNode(ZSMatrixHeaderNode* parent, const std::string& text,
                                             const ZSMatrixViewData& view);
    int32_t FillInternalRoutingViewColumnHeaderInfo(ZSMatrixHeaderNode* root, uint32_t slot,
                                                    const std::vector<ZSPatchViewTrackDescription>& strips,
                                                    ZSMatrixViewData& view);
    // The current view's column tree cleared and made again with a root per shown type and one more;
    // null when there is no view or no memory.
    ZSMatrixViewData* NewHostColumnTree(const ZTHostChannelsMap& map);
    void BuildColumnHeaderTreeFromHostChannelsInfo_ChannelNames(const ZTHostChannelsMap& map);

    // Events.
    int32_t HandleMatrixControlRowHeaderEvent(const ZSMatrixHeaderActionData& event, ZSMatrixViewData& view);
    int32_t HandleOnOffSelectClick(const ZSMatrixHeaderActionData& event);
    int32_t HandleIPFClick(const ZSMatrixHeaderActionData& event);
    int32_t HandleAutoManualClick(const ZSMatrixHeaderActionData& event);
    int32_t HandleSampleUnitsSelectClick(const ZSMatrixHeaderActionData& event);
    void HandleMixerChannelNameChangeEvent_RowHeaders(const ZSMatrixHeaderActionData& event);
    void HandleChannelCellAction(const ZSMatrixHeaderActionData& event);
    int32_t SetDelayTimeFromText(ZSMatrixViewData& view, uint32_t slot, const ZSMatrixHeaderActionData& event);
    int32_t HandleDeviceNameChangeEvent_ColHeaders(const ZSMatrixHeaderActionData& event);
    ZSPatchViewTrackDescription RequestFor(const ZSMatrixLineInfo& line) const;
    // The row line's record; null (with the log line) when the line is not one of the grid's.
    const ZSMatrixLineInfo* FindRowLine(const ZSMatrixLine& line) const;
    // Gives a value cell the text and colour of value in cells; -1 (logged with refusal and the
    // value) for a value outside them.
    int32_t SetValueCell(const ZSValueCell* cells, int32_t count, int32_t value, ZSMatrixHeaderNode* node,
                         const char* refusal);

    // Connections.
    // The track the mixer configuration gives a strip; (-1, -1) when it has none.
    tqMixerNS::ZSTrackID ResolveStripTrack(const ZSStripID& strip);
    // A build or a track list resolves many strips: the mixer configuration is read once for them.
    void BeginConfigCache();
    void EndConfigCache();
    int TrackHandleOf(int32_t bank, int32_t slotIndex) const;
    void WriteConnectionLog(const ZTMatrixConnections& connections);
    // The console is locked with its routing option: the routing stays as it is.
    bool IsRoutingLocked() const;
    std::string SlotDeviceName(const std::map<int, ZSMatrixSlotDevice>& slotDevices, uint32_t slot) const;

    ZSMatrixControlEntries m_Entries;

    std::map<ZSMatrixLine, ZSMatrixLineInfo> m_RowLines;
    std::map<ZSMatrixLine, ZSMatrixLineInfo> m_ColLines;
    std::map<ZSMatrixTrackChannel, ZSMatrixTrackLine> m_RowTracks;
    std::map<ZSMatrixTrackChannel, ZSMatrixTrackLine> m_ColTracks;
    std::map<ZSMatrixLine, ZSStripID> m_RowLineToStripID;
    std::map<int, ZSMatrixSlotDevice> m_RowSlotDevices;
    std::map<int, ZSMatrixSlotDevice> m_ColSlotDevices;
    std::map<std::string, int> m_DeviceNameToColor;
    ZSMatrixControlSettings m_MatrixSettings;
    ZCMainWndInterface* m_pMainWndInterface = nullptr;
    IPatchTabClient* m_pPatchTabClient = nullptr;
    QWidget* m_pControlFrame = nullptr;
    int32_t m_CurrentSubView = 0;
    ZCMatrixControl* m_pMatrixControl = nullptr;
    ZSMatrixData* m_pMatrixData = nullptr;
    tqMixerNS::ZSTrackID m_CurrentTrack;
    ZSSurfaceDeviceChannelAssignmentPairsInfo m_CurrentAssignments;
    ZCVNInventoryUtils m_InventoryUtils;
    std::unordered_map<int, int> m_ColorTable;
    std::map<int, std::string> m_SubViewCaptions;
    std::map<unsigned short, int> m_ChannelTypeColors;
    std::map<int, int> m_MixMatrixSubToColorMap;
    std::map<int, QString> m_MixMatrixSubToTextMap;
    std::map<unsigned short, std::string> m_ChannelTypeCaptions;
    std::map<ZSStripID, bool> m_StripIsMultiChannel;
    std::map<int, QString> m_AutoManualToTextMap;
    std::map<int, int> m_AutoManualToColorMap;
    std::map<int, QString> m_DelayUnitsToTextMap;
    std::map<int, int> m_DelayUnitsToColorMap;
    std::map<int, QString> m_OnOffToTextMap;
    std::map<int, int> m_OnOffToColorMap;
    std::map<tqMixerNS::ZSTrackID, int> m_TrackValues;
    std::vector<tqMixerNS::ZSVNDevice> m_InventoryDevices;
    std::string m_Name;

    std::unique_ptr<tqMixerNS::ZSMixerParamMixerConfig> m_pConfigCache;
    ZCPatchMessageBoxes m_MessageBoxes;
    ZCPatchQuestions* m_pQuestions = &m_MessageBoxes;
};
