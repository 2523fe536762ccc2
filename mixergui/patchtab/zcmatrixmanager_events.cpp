// What the user does on the grid's headers, as the matrix-control library reports it: zoom, clicks
// on value cells (tap, auto/manual, delay units, on/off), renames of strips and devices, delay
// values typed in; and the node setters that give a cell the text and colours of a value.
#include "zcmatrixmanager.h"

#include <cstring>

#include "ipatchtabclient.h"
#include "zcmainwndinterface.h"
#include "zcmatrixmanager_p.h"
#include "zcutf8text.h"
#include "zemixercommandtype.h"
#include "zlog.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamvnmonitoring.h"
#include "zsvndevicefields.h"
#include "zutf8cut.h"

using namespace MatrixManagerDetail;
namespace Field = tqMixerNS::VNDeviceField;

namespace {

// Returned when text was typed into a cell level that takes no text in the current sub view. It
// differs from the -1 that the handlers below return for a failed lookup.
constexpr int32_t kUnhandledTextEntry = -25;

// Sub views 0 to 4, 6 and 7 pass. For the rest, such as 5, 8 and 9, OnMatrixControlEvent drops
// clicks and text on column headers.
bool IsDeviceColumnSubView(int subView)
{
    return (subView >= 0 && subView <= 4) || subView == 6 || subView == 7;
}

bool BeginsWith(const QString& text, const char* constant)
{
    return text.startsWith(QLatin1String(constant));
}

const ZSMatrixHeaderNode* RootAt(const ZSMatrixHeaderTree* tree, uint32_t slot)
{
    // The unsigned comparison also turns away the illegal slot 0xFFFFFFFF, which is not below any
    // root count, so callers need no test of their own for it.
    if (!tree || !tree->ppRoots || slot >= static_cast<uint32_t>(tree->iRootCount))
        return nullptr;
    return tree->ppRoots[slot];
}

}  // namespace

// Sorts an event by action first and header kind second. Row events hand back their handler's
// result; every other path returns 0, so a failed device rename is not reported to the caller.
int32_t ZCMatrixManager::OnMatrixControlEvent(const ZSMatrixHeaderActionData* action)
{
    if (!action)
        return 0;
    // The view data follows the client's sub view when there is a client, while the column test
    // below and the row handlers go by m_CurrentSubView. The two must agree, or a handler reads
    // cells of one grid by the rules of another.
    const int subView = m_pPatchTabClient ? m_pPatchTabClient->GetCurrentSubView() : m_CurrentSubView;
    ZSMatrixViewData* view = m_pMatrixData ? GetViewData(subView) : nullptr;
    Q_ASSERT_X(view != nullptr, "ZCMatrixManager::OnMatrixControlEvent", "pViewData != 0");
    if (!view)
        return 0;
    // Zoom is dealt with before the header kind is looked at, so it works over rows, columns and
    // anything else the control reports, provided the sub view has view data.
    if (action->iAction == eMatrixAction_ZoomIn || action->iAction == eMatrixAction_ZoomOut)
    {
        if (m_pPatchTabClient)
        {
            const bool zoomIn = action->iAction == eMatrixAction_ZoomIn;
            // The flag is passed by address and lives on this stack frame, so the pointer is good
            // only for the duration of the call.
            m_pPatchTabClient->UpdateZoomLevel(&zoomIn);
        }
        return 0;
    }
    if (action->iHeaderKind == eMatrixHeader_Row)
        return HandleMatrixControlRowHeaderEvent(*action, *view);
    if (action->iHeaderKind != eMatrixHeader_Column)
        return 0;
    const ZSMatrixHeaderNode* root = RootAt(view->pColTree, action->matrixLine.uiSlotID);
    // A placeholder root swallows the event. A root that is not found does not stop it: the
    // lookups by slot in m_ColSlotDevices then decide whether there is a device to act on.
    if ((root && root->bPlaceholder) || !IsDeviceColumnSubView(m_CurrentSubView))
        return 0;
    if ((action->iAction == eMatrixAction_Context || action->iAction == eMatrixAction_Secondary) && action->iLevel <= 1)
    {
        const auto device = m_ColSlotDevices.find(static_cast<int>(action->matrixLine.uiSlotID));
        // Only slots that hold an I/O device open the settings; a context click on any other kind
        // of device falls through without effect.
        if (device != m_ColSlotDevices.end() && device->second.iKind == tqMixerNS::ZSVNDevice::eKindIODevice &&
            m_pMainWndInterface)
        {
            tqMixerNS::ZSMixerCommand command(tqMixerNS::eMixerCommandType_ShowIODeviceSettings);
            command.m_Arg2 = 0;
            // The command identifies the device by its MAC text, not by slot, since slot numbers
            // only have meaning inside this grid.
            command.SetText(FieldText(device->second.szMAC, sizeof device->second.szMAC).c_str());
            m_pMainWndInterface->SendMixerCommand(&command);
        }
    }
    if (action->iAction == eMatrixAction_TextEntered)
        HandleDeviceNameChangeEvent_ColHeaders(*action);
    return 0;
}

// The same level means a different cell in different sub views. In 8 the levels are 1 ON/OFF, 2
// name, 3 auto/manual, 4 delay value and 5 delay units; in 9 they are 1 ON/OFF and 2 name;
// elsewhere 1 is the name and 2 takes a delay value, or a tap click in sub views 2 to 4. A new
// column in the row header shifts these numbers, so this switch must change with the layout.
int32_t ZCMatrixManager::HandleMatrixControlRowHeaderEvent(const ZSMatrixHeaderActionData& event,
                                                           ZSMatrixViewData& view)
{
    const ZSMatrixHeaderNode* root = RootAt(view.pRowTree, event.matrixLine.uiSlotID);
    if (root && root->bPlaceholder)
        return 0;
    const int sub = m_CurrentSubView;
    switch (event.iAction)
    {
    case eMatrixAction_Click:
        if (event.iLevel == 1)
        {
            // These two sub views have the ON/OFF cell at level 1, so a click there toggles it
            // instead of selecting the strip.
            if (sub == 8 || sub == 9)
                return HandleOnOffSelectClick(event);
            const ZSMatrixViewData* current = GetViewData(sub);
            const uint32_t slot = event.matrixLine.uiSlotID;
            if (current && m_pMainWndInterface && slot != 0xFFFFFFFFu && slot < current->rowTypesShown.size())
            {
                // At level 1 the node index is the line number, so the line key can be built from
                // it. Deeper cells need event.matrixLine, as the rename handler uses.
                const auto strip = m_RowLineToStripID.find(ZSMatrixLine(slot, event.iNodeIndex));
                if (strip != m_RowLineToStripID.end())
                    m_pMainWndInterface->SendPatchChannelEvent(strip->second.m_Layer, strip->second.m_Strip);
            }
        }
        else if (event.iLevel == 2 && sub >= 2 && sub <= 4)
            return HandleIPFClick(event);
        else if (event.iLevel == 3 && sub == 8)
            return HandleAutoManualClick(event);
        else if (event.iLevel == 5 && sub == 8)
            return HandleSampleUnitsSelectClick(event);
        return 0;
    case eMatrixAction_Context:
        // The view's own properties decide whether level 2 is a channel cell; without that flag a
        // context click there does nothing.
        if (event.iLevel == 2 && view.pViewProperties && view.pViewProperties->bChannelCellBackground)
            HandleChannelCellAction(event);
        return 0;
    case eMatrixAction_TextEntered:
        if (sub == 8)
        {
            if (event.iLevel == 2)
                HandleMixerChannelNameChangeEvent_RowHeaders(event);
            else if (event.iLevel == 4)
                return SetDelayTimeFromText(view, event.matrixLine.uiSlotID, event);
            else
            {
                ZLOG(6, "Unhandled text entry in latency group");
                return kUnhandledTextEntry;
            }
        }
        else if (sub == 9)
        {
            if (event.iLevel != 2)
            {
                ZLOG(6, "Unhandled text entry in link group");
                return kUnhandledTextEntry;
            }
            HandleMixerChannelNameChangeEvent_RowHeaders(event);
        }
        else if (event.iLevel == 1)
            HandleMixerChannelNameChangeEvent_RowHeaders(event);
        else if (event.iLevel == 2)
            return SetDelayTimeFromText(view, event.matrixLine.uiSlotID, event);
        else
        {
            ZLOG(6, "Unhandled text entry in matrix view");
            return kUnhandledTextEntry;
        }
        return 0;
    default:
        return 0;
    }
}

// The result points into m_RowLines, so use it at once and do not keep it across a rebuild of the
// rows. The click handlers turn a null result into -1.
const ZSMatrixLineInfo* ZCMatrixManager::FindRowLine(const ZSMatrixLine& line) const
{
    const auto found = m_RowLines.find(line);
    if (found == m_RowLines.end())
    {
        ZLOG(6, "Unable to find the correspondin matrix row");
        return nullptr;
    }
    return &found->second;
}

// Fills in the strip alone. Each caller then sets one attribute through PatchTrack and sends the
// message that belongs to that attribute, so the field and the SendPatchTrackAttribute number must
// be changed together.
ZSPatchViewTrackDescription ZCMatrixManager::RequestFor(const ZSMatrixLineInfo& line) const
{
    ZSPatchViewTrackDescription request;
    request.m_StripID =
        ZSStripID(static_cast<uint16_t>(line.track.track.m_TrackType), static_cast<uint16_t>(line.track.track.m_Index));
    return request;
}

// Takes the present tap point from the text the cell shows, and sends the next one. The cell is
// not repainted here.
int32_t ZCMatrixManager::HandleIPFClick(const ZSMatrixHeaderActionData& event)
{
    const ZSMatrixLineInfo* line = FindRowLine(event.matrixLine);
    if (!line)
        return -1;
    const ZSMatrixHeaderNode* cell = line->lineNodes.m_pDirectOutHeader;
    if (!cell)
    {
        ZLOG(6, "iRow->second.lineNodes.m_pDirectOutHeader == 0");
        return -1;
    }
    // Indexed by the current position: 0 gives 1, 1 gives 2, 2 gives 3, and 3 wraps to 0. The
    // position must therefore stay within 0 to 3.
    static const int32_t kNext[] = {1, 2, 3, 0};
    const int32_t current =
        GetMixMatrixPositionFromDirectOutputText(FieldText(cell->szText, sizeof cell->szText).c_str());
    ZSPatchViewTrackDescription request = RequestFor(*line);
    // Text that maps to no position has no successor in the table, so it sends 2.
    PatchTrack::Tap(request) = current < 0 ? 2 : kNext[current];
    if (m_pMainWndInterface)
        m_pMainWndInterface->SendPatchTrackAttribute4(request);
    return 0;
}

int32_t ZCMatrixManager::HandleAutoManualClick(const ZSMatrixHeaderActionData& event)
{
    const ZSMatrixLineInfo* line = FindRowLine(event.matrixLine);
    if (!line)
        return -1;
    const ZSMatrixHeaderNode* cell = line->lineNodes.m_pAutoManualHeader;
    if (!cell)
        return -1;
    const QString text = NodeText(cell);
    // Depends on the labels that SetAutoManualToNode writes, and the match is case-sensitive:
    // renaming a label there breaks the toggle here.
    const int32_t current = BeginsWith(text, "Auto") ? 0 : BeginsWith(text, "Manual") ? 1 : -1;
    ZSPatchViewTrackDescription request = RequestFor(*line);
    // "Auto" sends 1 and "Manual" sends 0. Unknown text gives -1 and also sends 0, so a cell
    // without a readable state goes to automatic.
    PatchTrack::AutoManual(request) = current == 0 ? 1 : 0;
    if (m_pMainWndInterface)
        m_pMainWndInterface->SendPatchTrackAttribute6(request);
    return 0;
}

int32_t ZCMatrixManager::HandleSampleUnitsSelectClick(const ZSMatrixHeaderActionData& event)
{
    const ZSMatrixLineInfo* line = FindRowLine(event.matrixLine);
    if (!line)
        return -1;
    const ZSMatrixHeaderNode* cell = line->lineNodes.m_pDelayUnitsHeader;
    if (!cell)
        return -1;
    const int32_t current = GetSampleUnitsFromText(FieldText(cell->szText, sizeof cell->szText).c_str());
    ZSPatchViewTrackDescription request = RequestFor(*line);
    // Steps through four units: 0, 1 and 2 move up by one, while 3 and unrecognised text (a
    // negative result) go to 0.
    PatchTrack::DelayUnit(request) = current >= 0 && current <= 2 ? current + 1 : 0;
    if (m_pMainWndInterface)
        m_pMainWndInterface->SendPatchTrackAttribute7(request);
    return 0;
}

int32_t ZCMatrixManager::HandleOnOffSelectClick(const ZSMatrixHeaderActionData& event)
{
    const ZSMatrixLineInfo* line = FindRowLine(event.matrixLine);
    if (!line)
        return -1;
    const ZSMatrixHeaderNode* cell = line->lineNodes.m_pOnOffHeader;
    // A missing cell counts as nothing to do and returns 0 here, where the other click handlers
    // return -1.
    if (!cell || (m_CurrentSubView != 8 && m_CurrentSubView != 9))
        return 0;
    // The new state is the opposite of the one shown: "OFF" sends 1, and any other text, "ON"
    // included, sends 0.
    const int32_t value = BeginsWith(NodeText(cell), "OFF") ? 1 : 0;
    ZSPatchViewTrackDescription request = RequestFor(*line);
    // Counts from 1 for the log only; the request carries the index that counts from 0.
    const int group = line->track.track.m_Index + 1;
    const char* state = value == 1 ? "on" : "off";
    // The two sub views store the same value in different fields and send it by different
    // messages, so a click in one does not touch the other's setting.
    if (m_CurrentSubView == 8)
    {
        PatchTrack::Latency(request) = value;
        ZLOG(4, "Patch > LatencyGPR: set group " << group << " to " << state);
        if (m_pMainWndInterface)
            m_pMainWndInterface->SendPatchTrackAttribute8(request);
    }
    else
    {
        PatchTrack::Link(request) = value;
        ZLOG(4, "Patch > Link GRP: set group " << group << " to " << state);
        if (m_pMainWndInterface)
            m_pMainWndInterface->SendPatchTrackAttribute9(request);
    }
    return 0;
}

void ZCMatrixManager::HandleMixerChannelNameChangeEvent_RowHeaders(const ZSMatrixHeaderActionData& event)
{
    const ZSMatrixViewData* view = GetViewData(m_CurrentSubView);
    // The tree is used only for this range check: an event whose slot lies outside the rows now
    // shown, 0xFFFFFFFF included, is dropped before the strip lookup.
    if (!view || !view->pRowTree || !view->pRowTree->ppRoots ||
        event.matrixLine.uiSlotID >= static_cast<uint32_t>(view->pRowTree->iRootCount))
        return;
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "HandleMixerChannelNameChangeEvent_RowHeaders",
               "m_pMainWndInterface != 0");
    if (!m_pMainWndInterface)
        return;
    const ZSSurfaceViewID viewID(eSurfaceView_Patch, static_cast<uint16_t>(m_CurrentSubView));
    // The strip is found by the hit line: its number is the index of the line's top cell, which
    // the hit cell's own index equals only at level 1 (a name cell below an ON/OFF cell is an only
    // child, index 0, on every line).
    const auto strip = m_RowLineToStripID.find(event.matrixLine);
    if (strip == m_RowLineToStripID.end())
    {
        ZLOG(6, "Row line to strip id match not found.");
        return;
    }
    const QString text = Utf8Field(event.szText, sizeof event.szText);
    // A name longer than a rename carries is refused whole with a notice, as the scene name is: the
    // console would keep it cut without a word. The grid's editor holds the user to the same limit
    // and keeps the text while it is too long, so this catches only a text that came another way.
    static_assert(static_cast<std::size_t>(kMatrixEnteredTextMaxBytes) == kRenameMaxBytes,
                  "the grid's editor takes what a rename carries");
    // An empty result means the name fits; otherwise it is the sentence to show, to which the
    // notice adds what happens to the channel.
    const QString refusal = Utf8TooLongText(QStringLiteral("A channel's name"), text, kRenameMaxBytes);
    if (!refusal.isEmpty())
    {
        m_pQuestions->ShowNotice(refusal + QStringLiteral(" The channel keeps its name."));
        return;
    }
    m_pMainWndInterface->SendSurfaceStringEvent(text, strip->second.m_Layer, strip->second.m_Strip, 0, viewID);
}

void ZCMatrixManager::HandleChannelCellAction(const ZSMatrixHeaderActionData& event)
{
    Q_ASSERT_X(event.matrixLine.uiSlotID != 0xFFFFFFFFu, "HandleChannelCellAction",
               "headerActionData.matrixLine.uiSlotID != tqIllegalIndex");
    // Repeats the assertion as a real test, because Q_ASSERT_X is compiled out of release builds.
    if (!m_pMainWndInterface || event.matrixLine.uiSlotID == 0xFFFFFFFFu)
        return;
    // The channel cell is an only child (index 0) on every line: the strip is found by the line.
    const auto strip = m_RowLineToStripID.find(event.matrixLine);
    if (strip == m_RowLineToStripID.end())
        return;
    ZSPatchViewTrackDescription request;
    request.m_StripID = strip->second;
    const auto multi = m_StripIsMultiChannel.find(strip->second);
    // Sends the channel count on record for the strip, 2 for a multi-channel strip and 1
    // otherwise; nothing is toggled here. A strip with no entry in the map counts as single.
    PatchTrack::SetChannelCount(request, 0, multi != m_StripIsMultiChannel.end() && multi->second ? 2 : 1);
    m_pMainWndInterface->SendPatchTrackAttribute1(request);
}

// Finds the strip from the row tree instead of m_RowLineToStripID, then passes the typed text on
// for the receiver to interpret. Returns -1 if the root or the main window is missing, otherwise
// the receiver's result.
int32_t ZCMatrixManager::SetDelayTimeFromText(ZSMatrixViewData& view, uint32_t slot,
                                              const ZSMatrixHeaderActionData& event)
{
    const ZSMatrixHeaderNode* root = RootAt(view.pRowTree, slot);
    if (!root || !m_pMainWndInterface)
        return -1;
    // The hit line's top cell: walk the root's lines in order until the one whose index reaches
    // the event's, then climb to the cell one level below the root.
    const ZSMatrixHeaderNode* cell = root;
    while (cell->pFirstChild)
        cell = cell->pFirstChild;
    // Suppose the root has top cells 0 and 1, each with one child of index 0, and the event's
    // index is 1. The walk starts at the first child, climbs to top cell 0, moves to top cell 1
    // and down to its child, then climbs to top cell 1 and stops. An index beyond the last line
    // ends at the root.
    while (cell && cell != root && cell->iIndex < event.iNodeIndex)
    {
        if (cell->pNextSibling)
        {
            cell = cell->pNextSibling;
            while (cell->pFirstChild)
                cell = cell->pFirstChild;
        }
        else
            cell = cell->pParent;
    }
    while (cell && cell->pParent && cell->pParent != root)
        cell = cell->pParent;
    // The slot gives the strip's type and the top cell's index gives its number. 0xFFFF stands in
    // for either one when it can't be found, and the pair still goes to ResolveStripTrack.
    const uint16_t type = slot < view.rowTypesShown.size() ? static_cast<uint16_t>(view.rowTypesShown[slot]) : 0xFFFF;
    const uint16_t index = cell && cell != root ? static_cast<uint16_t>(cell->iIndex) : 0xFFFF;
    const tqMixerNS::ZSTrackID track = ResolveStripTrack(ZSStripID(type, index));

    tqMixerNS::ZSMixerControl control(460, 0);
    control.SetTrackID(track);
    control.m_ControlRef.m_Section = 0;
    control.m_ControlRef.m_Element = -1;
    control.m_ControlRef.m_SubElement = -1;
    control.m_ControlRef.m_Param = 10;
    control.m_ValueSelector = 4;
    // The number is left at zero because the text is not parsed here; the entry travels in m_Text,
    // units and all if the user typed them.
    control.m_Value = 0.0;
    CopyText(control.m_Text, sizeof control.m_Text, FieldText(event.szText, sizeof event.szText), 127);
    return m_pMainWndInterface->SetMixerControl(&control);
}

// Sends the new name twice: first as the name of the device in this slot, then as a friendly name
// keyed by the device's text. The second is sent only if the device is in the inventory and not
// marked offline.
int32_t ZCMatrixManager::HandleDeviceNameChangeEvent_ColHeaders(const ZSMatrixHeaderActionData& event)
{
    const auto slot = m_ColSlotDevices.find(static_cast<int>(event.matrixLine.uiSlotID));
    if (slot == m_ColSlotDevices.end() || !m_pMainWndInterface)
        return -1;
    const std::string mac = FieldText(slot->second.szMAC, sizeof slot->second.szMAC);
    const std::string deviceText = FieldText(slot->second.szText, sizeof slot->second.szText);
    const std::string entered = FieldText(event.szText, sizeof event.szText);

    tqMixerNS::ZSMixerParamVNDeviceName name;
    name.m_DeviceID = mac.substr(0, 31).c_str();
    // The limit is 31 here but 1023 for the friendly name below, so a long entry can reach the two
    // parameters with different lengths.
    name.m_ShortName = Utf8Cut(entered, 31).c_str();
    name.m_DeviceKind = slot->second.iKind;
    name.m_DeviceName = Utf8Cut(deviceText, 127).c_str();
    m_pMainWndInterface->SetMixerParam(&name);

    tqMixerNS::ZSVNDevice device;
    const int32_t found = GetDeviceWrapper(mac.c_str(), slot->second.iKind, m_InventoryDevices, &device);
    // The first parameter has already gone out by now, so an error from here does not mean that
    // nothing was changed.
    if (found != 0)
        return found;
    // An offline device counts as success: it keeps the short name sent above and gets no friendly
    // name.
    if (Field::GetByte(device, Field::kOffline) != 0)
        return 0;
    tqMixerNS::ZSMixerParamHBFriendlyName friendly;
    friendly.m_DeviceID = Utf8Cut(deviceText, 1023).c_str();
    friendly.m_FriendlyName = Utf8Cut(entered, 1023).c_str();
    return m_pMainWndInterface->SetMixerParam(&friendly);
}

// ---- node setters ----

int32_t ZCMatrixManager::SetImageByNodeType(int32_t nodeType, int32_t value, ZSMatrixHeaderNode* node,
                                            const ZSMatrixControlSettings& settings)
{
    // The setters called below write to the node without testing it, so this check guards them.
    // Code that calls them directly must pass a real node.
    if (!node)
        return -1;
    switch (nodeType)
    {
    case eTrackNode_Name:
        // For a name cell the value picks a background only, header colour 1 for 0 and header
        // colour 3 for 1; the text stays as it is.
        if (value == 0)
            node->uiBackgroundColor = settings.auiHeaderColors[1];
        else if (value == 1)
            node->uiBackgroundColor = settings.auiHeaderColors[3];
        else
        {
            ZLOG(6, "Illegal value - only 2 images now");
            return -1;
        }
        return 0;
    case eTrackNode_InPrePost:
        return SetInPrePostToNode(value, node);
    case eTrackNode_AutoManual:
        return SetAutoManualToNode(value, node);
    case eTrackNode_DelayUnits:
        return SetDelayUnitsToNode(value, node);
    case eTrackNode_OnOff:
        return SetOnOfStateToNode(value, node, settings.bAlternateStyle != 0);
    default:
        ZLOG(6, "Unknown ZETrackNodeType");
        return -1;
    }
}

// A value and the text and colour a cell shows for it.
struct ZSValueCell
{
    // Must be a terminated, non-null string, since SetValueCell builds a std::string from it.
    const char* text;
    // An id to be resolved through ColorOf, not a colour value.
    int colorId;
};

// The value is the index into the table, so the order of a table's entries is part of its meaning.
// A value out of range is logged after the refusal text and leaves the node unchanged.
int32_t ZCMatrixManager::SetValueCell(const ZSValueCell* cells, int32_t count, int32_t value, ZSMatrixHeaderNode* node,
                                      const char* refusal)
{
    if (value < 0 || value >= count)
    {
        ZLOG(6, refusal << value);
        return -1;
    }
    CopyText(node->szText, sizeof node->szText, std::string(cells[value].text), 65);
    node->uiBackgroundColor = static_cast<uint32_t>(ColorOf(cells[value].colorId));
    return 0;
}

int32_t ZCMatrixManager::SetInPrePostToNode(int32_t value, ZSMatrixHeaderNode* node)
{
    // Value 2, for example, shows "PST" with colour id 13. HandleIPFClick reads a cell's text back
    // to find the current position, so new labels must also be known to that conversion.
    static const ZSValueCell kCells[] = {{"INP", 11}, {"PRE", 12}, {"PST", 13}, {"PSP", 14}};
    return SetValueCell(kCells, 4, value, node, "unsupported mix matrix type: ");
}

int32_t ZCMatrixManager::SetAutoManualToNode(int32_t value, ZSMatrixHeaderNode* node)
{
    static const ZSValueCell kCells[] = {{"Auto", 15}, {"Manual", 16}};
    return SetValueCell(kCells, 2, value, node, "unsupported delay type type: ");
}

int32_t ZCMatrixManager::SetDelayUnitsToNode(int32_t value, ZSMatrixHeaderNode* node)
{
    // Feet comes before Meters by value, yet their colour ids run the other way, 20 and then 19.
    // Don't sort the ids into order, or the two units swap colours.
    static const ZSValueCell kCells[] = {{"Samples", 17}, {"Milliseconds", 18}, {"Feet", 20}, {"Meters", 19}};
    return SetValueCell(kCells, 4, value, node, "unsupported delay unit type: ");
}

int32_t ZCMatrixManager::SetOnOfStateToNode(int32_t value, ZSMatrixHeaderNode* node, bool styled)
{
    if (value != 0 && value != 1)
    {
        ZLOG(6, "ON/OFF state invalid: " << value);
        return -1;
    }
    // HandleOnOffSelectClick reads this label back to choose the next state, so "OFF" must remain
    // its prefix.
    CopyText(node->szText, sizeof node->szText, std::string(value == 1 ? "ON" : "OFF"), 65);
    // Styled cells show the state by text colour on one fixed background. The plain branch resets
    // the background colour only, so a text colour or background flag set earlier stays on the
    // node.
    if (styled)
    {
        node->uiTextColor = static_cast<uint32_t>(ColorOf(value == 1 ? 22 : 23));
        node->bHasBackground = 1;
        node->uiBackgroundColor = static_cast<uint32_t>(ColorOf(21));
    }
    else
    {
        node->uiBackgroundColor = 0;
    }
    return 0;
}

// Asks the mixer for the strip's colour and uses it for the cell's text. A failed query and an
// unreadable answer end in different colours, 0xCDCDCD and 0.
void ZCMatrixManager::SetFontColor(const ZSStripID& strip, ZSMatrixHeaderNode* node)
{
    if (!node)
        return;
    const tqMixerNS::ZSTrackID kind = GetTrackEnumByStripID(strip);
    tqMixerNS::ZSMixerControl control(460, 0);
    // Only the track type comes from the lookup; the number is the strip's own.
    control.SetTrackID(tqMixerNS::ZSTrackID(kind.m_TrackType, strip.m_Strip));
    control.m_ControlRef.m_Section = 18;
    if (!m_pMainWndInterface || m_pMainWndInterface->GetMixerControl(&control) != 0)
    {
        ZLOG(6, "Color entry not found");
        node->uiTextColor = 0xCDCDCD;
        return;
    }
    bool ok = false;
    // The colour arrives as decimal text: "16711680" becomes 0xFF0000. Empty text, a hexadecimal
    // form such as "FF0000" or a number beyond 32 bits clears ok, and the text colour becomes 0.
    const uint32_t color = QString::fromLatin1(FieldText(control.m_Text, sizeof control.m_Text).c_str()).toUInt(&ok);
    node->uiTextColor = ok ? color : 0;
}
