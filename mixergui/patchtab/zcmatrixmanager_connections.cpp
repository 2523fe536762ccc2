// The road between the grid's connections and the engine's assignments, both ways: connections the
// user made or removed become assignment pairs (checked, confirmed, completed per sub view, a
// removal naming the engine's own record), and the pairs the engine reports become the grid's
// connections. Also the strip information taken from the engine's track descriptions.
#include "zcmatrixmanager.h"

#include <QCheckBox>
#include <QMessageBox>

#include <cstring>

#include "ipatchtabclient.h"
#include "zccustommsgbox.h"
#include "zcmainwndinterface.h"
#include "zcmatrixmanager_p.h"
#include "zlog.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamveldranetinventory.h"
#include "zsvndevicefields.h"

using namespace MatrixManagerDetail;

namespace {

// In these sub views a row line is the destination of its assignments; in the others the source.
bool RowIsDestination(int subView)
{
    // Both mapping directions ask this one function. If they disagreed, a connection sent to the
    // engine would come back with its row and column ends swapped.
    return subView == 0 || subView == 1 || subView == 7 || subView == 8 || subView == 9;
}

bool OneOf(int32_t value, std::initializer_list<int32_t> values)
{
    for (int32_t v : values)
        if (v == value)
            return true;
    return false;
}

}  // namespace

// ---- the questions ----

void ZCPatchMessageBoxes::ShowNotice(const QString& text)
{
    ZCCustomMsgBox box(nullptr, text, QStringList{QStringLiteral("Ok")}, 0, 0, true, 2);
    box.exec();
}

// The tick state is handed back whichever button closed the box, so the caller decides whether it
// counts.
bool ZCPatchMessageBoxes::AskOkCancel(const QString& text, bool& dontShowAgain)
{
    QMessageBox box;
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    // Enter pressed without thinking lands on Cancel and leaves the routing as it was.
    box.setDefaultButton(QMessageBox::Cancel);
    auto* check = new QCheckBox(QStringLiteral("don't show this message again"));
    // A button of the box closes it when clicked; the box's own wiring stays silent for this one.
    check->blockSignals(true);
    box.addButton(check, QMessageBox::ResetRole);
    box.exec();
    dontShowAgain = check->isChecked();
    return box.clickedButton() == box.button(QMessageBox::Ok);
}

// With no main window, or with the messages turned off, the answer is yes without a question.
// Callers can't tell this apart from the user pressing Ok.
bool ZCMatrixManager::ConfirmPatchChange(const QString& text)
{
    if (!m_pMainWndInterface || !m_pMainWndInterface->GetShowMessageInPatchTab())
        return true;
    bool dontShowAgain = false;
    const bool ok = m_pQuestions->AskOkCancel(text, dontShowAgain);
    // The tick counts only together with Ok. Turned off messages mean silent consent, so honouring
    // the tick after a Cancel would let later changes through unasked.
    if (ok && dontShowAgain)
        m_pMainWndInterface->SetShowMessageInPatchTab(false);
    return ok;
}

// ---- grid to engine ----

int32_t ZCMatrixManager::SetConnectionsInfoForView(const ZSMatrixConnectionsInfo* info)
{
    // The assertion is gone in builds with QT_NO_DEBUG, so the check below repeats it.
    // IsRoutingLocked relies on that check, as it uses the pointer without testing it.
    Q_ASSERT_X(m_pMainWndInterface != nullptr, "SetConnectionsInfoForView", "m_pMainWndInterface != 0");
    if (!info || !m_pMainWndInterface)
        return 0;
    // As the routing menus offer nothing while the lock holds the routing, a change on the grid is
    // dropped before anything is asked or sent: the grid keeps showing the routing as it is. The
    // console refuses it all the same.
    if (IsRoutingLocked())
    {
        ZLOG(4, "Patch: routing is locked, the grid's change is not made");
        return 0;
    }
    ZTMatrixConnections usable;
    bool impossible = false;
    FilterPossibleConnections(info->connections, usable, impossible);
    // One notice covers the whole batch, and the connections that passed the filter still go on.
    if (impossible)
        m_pQuestions->ShowNotice(
            QStringLiteral("The assignments for these destinations are not possible from the selected sources"));
    if (usable.empty())
        return 0;
    ZSSurfaceDeviceChannelAssignmentPairsInfo pairs;
    MapMatrixAssignmentsToSurfaceAssignments(usable, pairs);
    // The first connection picks the question for the whole batch, while each pair still carries
    // its own state to the engine.
    const bool connecting = usable.front().iState == 1;
    bool accepted = true;
    if (connecting)
    {
        // In sub view 5 new connections are sent without the overwrite question.
        if (m_CurrentSubView != 5)
        {
            std::set<std::pair<int, int>> taken;
            m_pMainWndInterface->GetOverwrittenAssignments(pairs.m_Pairs, taken);
            // The question needs at least one assignment that would be overwritten. A client can
            // switch it off; without a client it is asked.
            if (!taken.empty() && (!m_pPatchTabClient || m_pPatchTabClient->UseConfirmPatchChange()))
                accepted = ConfirmPatchChange(QStringLiteral("Would you like to overwrite the existing assignments?"));
        }
    }
    else
    {
        // Unlike the overwrite question, this one doesn't consult the client's
        // UseConfirmPatchChange.
        accepted = ConfirmPatchChange(QStringLiteral("Are you sure you want to remove selected assignments?"));
    }
    if (!accepted)
        return 0;
    const int32_t result = m_pMainWndInterface->SetCurrentMatrixViewAssignmentsInfo(&pairs);
    WriteConnectionLog(info->connections);
    // The kept list is emptied only after the engine took the change. UpdateCurrentAssignments
    // appends to it, so old pairs would otherwise stay beside those reported next.
    if (result == 0 && info->bClearCurrentAssignments)
        m_CurrentAssignments.m_Pairs.clear();
    return result;
}

// True only when the read succeeds and both flags are set; a failed read counts as not locked. The
// main window pointer must already be checked by the caller.
bool ZCMatrixManager::IsRoutingLocked() const
{
    tqMixerNS::ZSMixerParamLockOptions lock;  // wipes its password when it goes
    return m_pMainWndInterface->GetMixerParam(&lock) == 0 && lock.m_IsLocked != 0 && lock.m_LockRouting != 0;
}

std::string ZCMatrixManager::SlotDeviceName(const std::map<int, ZSMatrixSlotDevice>& slotDevices, uint32_t slot) const
{
    // The device shown at the root slot, named as the inventory names it; its MAC text when the
    // inventory no longer holds it.
    const auto found = slotDevices.find(static_cast<int>(slot));
    // A slot with no device gives an empty name, not an error.
    if (found == slotDevices.end())
        return std::string();
    const std::string mac = FieldText(found->second.szMAC, sizeof found->second.szMAC);
    // The kind must match as well as the MAC, because the two sides of one device can share a MAC
    // and differ only in kind.
    for (const tqMixerNS::ZSVNDevice& device : m_InventoryDevices)
        if (device.m_Kind == found->second.iKind && device.HasMAC(mac.c_str()))
            return tqMixerNS::VNDeviceField::GetName(device);
    return mac;
}

// Writes one line per connection for sub views 6, 8 and 9 and nothing for the others. Channels are
// counted from 0 inside and from 1 in the log: column channel 0 and row channel 2 in sub view 8
// read "rack 1 to group 3".
void ZCMatrixManager::WriteConnectionLog(const ZTMatrixConnections& connections)
{
    const int subView = m_pPatchTabClient ? m_pPatchTabClient->GetCurrentSubView() : m_CurrentSubView;
    if (subView != 6 && subView != 8 && subView != 9)
        return;
    for (const ZSMatrixConnection& c : connections)
    {
        const char* action = c.iState == 1 ? "set" : "remove";
        if (subView == 6)
            ZLOG(4, "Patch > Device-to-Device: "
                        << action << " source " << SlotDeviceName(m_RowSlotDevices, c.rowLine.uiSlotID) << ", "
                        << c.rowLine.iChannel + 1 << " to destination source "
                        << SlotDeviceName(m_ColSlotDevices, c.colLine.uiSlotID) << ", " << c.colLine.iChannel + 1);
        else
            ZLOG(4, "Patch > " << (subView == 8 ? "LatencyGRP" : "LinkGRP") << ": " << action << " rack "
                               << c.colLine.iChannel + 1 << " to group " << c.rowLine.iChannel + 1);
    }
}

// Only sub view 6 restricts what may be joined; elsewhere the list is passed through unchanged.
// Both directions use this filter, so the grid isn't shown a connection that it would refuse to
// make.
void ZCMatrixManager::FilterPossibleConnections(const ZTMatrixConnections& in, ZTMatrixConnections& out,
                                                bool& impossible) const
{
    out.clear();
    impossible = false;
    if (m_CurrentSubView != 6)
    {
        out = in;
        return;
    }
    for (const ZSMatrixConnection& c : in)
    {
        const auto row = m_RowSlotDevices.find(static_cast<int>(c.rowLine.uiSlotID));
        const auto col = m_ColSlotDevices.find(static_cast<int>(c.colLine.uiSlotID));
        // A line whose slot holds no device is dropped without raising the flag, so the user gets
        // no notice for it.
        if (row == m_RowSlotDevices.end() || col == m_ColSlotDevices.end())
            continue;
        if (std::strncmp(row->second.szMAC, col->second.szMAC, sizeof row->second.szMAC) != 0)
        {
            out.push_back(c);
            continue;
        }
        // Within one device only its I/O side and its host side may be joined.
        const int kinds = row->second.iKind * 2 + col->second.iKind;
        // With kinds 0 and 1, row 0 and column 1 give 1, and row 1 and column 0 give 2, so both
        // mixed cases pass. Equal kinds give 0 or 3 and are refused.
        if (kinds == 1 || kinds == 2)
            out.push_back(c);
        else
            impossible = true;
    }
}

// Looks up the track and channel behind each grid line, then completes the pair for the sub view.
// A connection that fails at some step is logged and skipped while the rest go on, so the result
// can be shorter than the input. Pairs are appended to what the caller passes in.
void ZCMatrixManager::MapMatrixAssignmentsToSurfaceAssignments(const ZTMatrixConnections& connections,
                                                               ZSSurfaceDeviceChannelAssignmentPairsInfo& pairs)
{
    const bool rowIsDestination = RowIsDestination(m_CurrentSubView);
    for (const ZSMatrixConnection& c : connections)
    {
        ZSDeviceChannelAssignmentPair pair;
        // These are references into the pair, so filling the row and column ends below writes
        // source and destination the right way round for the sub view.
        ZSAssignmentEnd& rowEnd = rowIsDestination ? pair.destination : pair.source;
        ZSAssignmentEnd& colEnd = rowIsDestination ? pair.source : pair.destination;
        const auto row = m_RowLines.find(c.rowLine);
        if (row == m_RowLines.end())
        {
            ZLOG(6, "Unable to find the correspondin matrix row");
            continue;
        }
        rowEnd.track = row->second.track.track;
        rowEnd.channel = row->second.track.iChannel;
        const auto col = m_ColLines.find(c.colLine);
        if (col == m_ColLines.end())
        {
            ZLOG(6, "Unable to find the correspondin matrix column");
            continue;
        }
        colEnd.track = col->second.track.track;
        colEnd.channel = col->second.track.iChannel;
        if (c.iState != 0 && c.iState != 1)
        {
            ZLOG(6, "Illegal assignment view state: " << c.iState);
            continue;
        }
        // The tap comes from the text shown in the row's own cell, so what the user sees there is
        // what gets assigned.
        const ZSMatrixHeaderNode* directOut = row->second.lineNodes.m_pDirectOutHeader;
        const std::string text = directOut ? FieldText(directOut->szText, sizeof directOut->szText) : std::string();
        // The order matters for a removal: bank, destination word and status flags set here become
        // part of the query with which the next step finds the engine's record.
        int32_t result = SetAsgnAdditionalInfoByView(pair, c.iState == 1, text.c_str());
        if (result == 0 && c.iState == 0)
            result = SetAsgnsToRemoveByCurAsgns(pair);
        if (result != 0)
        {
            ZLOG(6, "SetAsgnAdditionalInfoByView failed");
            continue;
        }
        pairs.m_Pairs.emplace_back(pair, c.iState);
    }
}

// Fills the fields the grid lines can't supply. Tap and its two words are set only when
// connecting; a removal takes them from the engine's record afterwards. The destination word and
// the status flags are set in both cases.
int32_t ZCMatrixManager::SetAsgnAdditionalInfoByView(ZSDeviceChannelAssignmentPair& pair, bool connect,
                                                     const char* directOutText)
{
    const int sub = m_CurrentSubView;
    const int32_t toType = pair.destination.track.m_TrackType;
    const int32_t fromType = pair.source.track.m_TrackType;
    // The sub view number itself is the bank, and MapSurfaceAssignmentsToMatrixAssignments
    // compares against the same number on the way back.
    if (sub == 0 || sub == 1)
        pair.destination.bank = sub;
    else if (sub >= 2 && sub <= 4 && connect)
        SetMixMatrixTapToAssignment(GetMixMatrixPositionFromDirectOutputText(directOutText ? directOutText : ""), pair);
    else if (sub == 5 && connect)
    {
        // Here the destination's track type picks the source's tap, sometimes refined by the
        // source type. For destination type 3, a source of type 4 gives 7, 0, 1, while a source of
        // type 1 gives 7, 2, 1.
        ZSAssignmentEnd& from = pair.source;
        if (OneOf(toType, {0, 8, 10, 14, 15, 16, 17, 18, 21}))
        {
            from.tap = 0;
            from.word7 = 8;
            from.word8 = 1;
        }
        else if (OneOf(toType, {1, 3, 7}))
        {
            from.tap = 7;
            from.word7 = (fromType == 4 || fromType == 5) ? 0 : 2;
            from.word8 = 1;
        }
        else if (toType == 2)
        {
            from.tap = 7;
            from.word7 = fromType == 8 ? 2 : 0;
            from.word8 = fromType == 8 ? 1 : 0;
        }
        else if (OneOf(toType, {4, 5, 6, 11, 22}))
        {
            from.tap = 7;
            from.word7 = 0;
            from.word8 = 1;
        }
        else if (toType == 19)
        {
            // The seventh word is left as the pair had it, unlike in the other branches.
            from.tap = 16;
            from.word8 = 1;
        }
        else if (toType == 23)
        {
            from.tap = 7;
            from.word7 = 2;
            from.word8 = 1;
        }
        else
        {
            from.tap = -1;
            from.word7 = -1;
            from.word8 = -1;
        }
    }
    pair.destination.word8 = OneOf(toType, {12, 13, 16, 17, 21}) ? 2 : 0;
    const int32_t result = SetStatusFlagByView(pair);
    if (result != 0)
        ZLOG(6, "Set Status Flag By View failed");
    return result;
}

// Positions 0 to 3 are the indexes returned by GetMixMatrixPositionFromDirectOutputText, so its
// text list and these cases must keep the same order. "PST" is index 2 and gives tap 7 with words
// 0 and 1. Unrecognised text arrives as -1 and sets all three fields to -1; other positions leave
// the pair alone.
void ZCMatrixManager::SetMixMatrixTapToAssignment(int32_t position, ZSDeviceChannelAssignmentPair& pair)
{
    ZSAssignmentEnd& from = pair.source;
    switch (position)
    {
    case 0:
        from.tap = 0;
        from.word7 = 8;
        from.word8 = 1;
        break;
    case 1:
        from.tap = 7;
        from.word7 = 0;
        from.word8 = 0;
        break;
    case 2:
        from.tap = 7;
        from.word7 = 0;
        from.word8 = 1;
        break;
    case 3:
        from.tap = 7;
        from.word7 = 2;
        from.word8 = 1;
        break;
    case 4:
        from.tap = 16;
        from.word8 = 1;
        break;
    case -1:
        from.tap = -1;
        from.word7 = -1;
        from.word8 = -1;
        break;
    default:
        break;
    }
}

// Compares the destination's recorded bank with the sub view. A recorded 0 in sub view 1, or 1 in
// sub view 0, sets the lowest flag; matching banks leave the flags unchanged.
int32_t ZCMatrixManager::SetStatusFlagByView(ZSDeviceChannelAssignmentPair& pair) const
{
    const auto found = m_TrackValues.find(pair.destination.track);
    if (found != m_TrackValues.end() && (found->second == 0 || found->second == 1))
    {
        // The strip listens to the other input bank than the one this view shows.
        if ((found->second == 0 && m_CurrentSubView == 1) || (found->second == 1 && m_CurrentSubView == 0))
        {
            pair.tail0 |= 1;
            // Bit 4 is cleared only while bit 2 is unset, and only for source type 10 or
            // destination type 11.
            if ((pair.tail0 & 2) == 0 &&
                (pair.source.track.m_TrackType == 10 || pair.destination.track.m_TrackType == 11))
                pair.tail0 &= ~4;
        }
        return 0;
    }
    // A track of type 0 must have a recorded bank of 0 or 1, so
    // UpdateStripInfoFromTrackDescriptions or SetTrackValue has to run before it can be connected.
    // Failing here makes the caller drop the pair; other types pass with their flags untouched.
    if (pair.destination.track.m_TrackType == 0)
    {
        ZLOG(6, "Input Track should have an active bank");
        return -1;
    }
    return 0;
}

// Asks the engine for the assignment matching the half-filled pair and replaces the pair with the
// record found. Anything but exactly one match gives -19 and leaves the pair unchanged, so an
// ambiguous removal isn't sent.
int32_t ZCMatrixManager::SetAsgnsToRemoveByCurAsgns(ZSDeviceChannelAssignmentPair& pair)
{
    if (!m_pMainWndInterface)
        return -1;
    tqMixerNS::ZSMixerAssignmentsBatch batch(1);
    batch.m_Query = pair;
    batch.m_QueryValue = 1;
    batch.m_QueryFlag = 0;
    const int32_t result = m_pMainWndInterface->GetMixerAssignments(&batch);
    if (result == 0 && batch.m_NumAssignments == 1 && batch.m_pAssignments)
    {
        pair = batch.m_pAssignments[0];
        return 0;
    }
    ZLOG(6, "Not exactly one assignment: " << batch.m_NumAssignments);
    return -19;
}

// ---- engine to grid ----

void ZCMatrixManager::SetSubViewAndClearAssignments(int subView)
{
    // View and list change together: the kept pairs are mapped by the current sub view's
    // orientation, so pairs from the previous view would be read the wrong way.
    m_CurrentSubView = subView;
    m_CurrentAssignments.m_Pairs.clear();
}

void ZCMatrixManager::UpdateCurrentAssignments(const ZSSurfaceDeviceChannelAssignmentPairsInfo& reported)
{
    // Nothing is merged or erased here. A pair reported twice stands in the list twice, and the
    // whole list is sent to the grid again, not just the new part.
    m_CurrentAssignments.m_Pairs.insert(m_CurrentAssignments.m_Pairs.end(), reported.m_Pairs.begin(),
                                        reported.m_Pairs.end());
    SendCurrentConnections();
}

int32_t ZCMatrixManager::SendCurrentConnections()
{
    ZTMatrixConnections mapped;
    // On failure the mapped list stays empty, so no event goes out and only the error code reaches
    // the caller.
    const int32_t result = MapSurfaceAssignmentsToMatrixAssignments(m_CurrentAssignments.m_Pairs, mapped);
    ZTMatrixConnections shown;
    bool impossible = false;
    // The flag is ignored on this path: a reported pair that doesn't fit is left out without
    // bothering the user.
    FilterPossibleConnections(mapped, shown, impossible);
    if (!shown.empty())
    {
        ZSMatrixEventData data;
        // The event points at a local list, so the pointer is good only until this function
        // returns.
        data.pData = &shown;
        Send(eMatrixEvent_Connections, &data);
    }
    return result;
}

// The reverse of MapMatrixAssignmentsToSurfaceAssignments: it finds grid lines by track and
// channel. An empty result with return value 0 is normal, for instance when the grid has no lines
// yet.
int32_t ZCMatrixManager::MapSurfaceAssignmentsToMatrixAssignments(const ZTAssignmentPairs& pairs,
                                                                  ZTMatrixConnections& out)
{
    out.clear();
    const int sub = m_CurrentSubView;
    // Outside sub views 5, 8 and 9 the pairs are shown only if the assigned inventory holds at
    // least one I/O device or host.
    if (sub != 5 && sub != 8 && sub != 9)
    {
        if (!m_pMainWndInterface)
            return -1;
        auto inventory = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamVeldranetInventory>(
            tqMixerNS::eMixerParamType_AssignedInventory);
        if (!inventory)
            return -1;
        const int32_t result = m_pMainWndInterface->GetMixerParam(inventory.get());
        if (result != 0)
            return result;
        if (inventory->m_IODevices.m_Count == 0 && inventory->m_Hosts.m_Count == 0)
            return 0;
    }
    if (m_RowLines.empty() || m_ColLines.empty())
        return 0;
    const bool rowIsDestination = RowIsDestination(sub);
    for (const ZSMatrixConnectionPair& pair : pairs)
    {
        // Sub views 0 and 1 each show one bank, so a pair for bank 1 is passed over while sub view
        // 0 is shown.
        if ((sub == 0 || sub == 1) && pair.destination.bank != sub)
            continue;
        const ZSAssignmentEnd& rowEnd = rowIsDestination ? pair.destination : pair.source;
        const ZSAssignmentEnd& colEnd = rowIsDestination ? pair.source : pair.destination;
        const auto row = m_RowTracks.find(ZSMatrixTrackChannel{rowEnd.track, rowEnd.channel});
        const auto col = m_ColTracks.find(ZSMatrixTrackChannel{colEnd.track, colEnd.channel});
        // A pair with an end that has no line in this grid is skipped silently.
        if (row == m_RowTracks.end() || col == m_ColTracks.end())
            continue;
        out.push_back(ZSMatrixConnection{row->second.matrixLine, col->second.matrixLine, pair.iConnectionState});
    }
    return 0;
}

void ZCMatrixManager::UpdateStripInfoFromTrackDescriptions(const ZTHostChannelsMap& hostChannels)
{
    // Begin and end must stay paired around the loop, so an early return added inside it would
    // leave the cache open.
    BeginConfigCache();
    for (const auto& type : hostChannels)
        for (const ZSPatchViewTrackDescription& track : type.second)
        {
            m_StripIsMultiChannel[track.m_StripID] = IsMultiChannelForSubView(track);
            // The key has to be the resolved track, because SetStatusFlagByView looks the bank up
            // by the pair's destination track. Strips absent from the descriptions keep their
            // earlier values.
            m_TrackValues[ResolveStripTrack(track.m_StripID)] = PatchTrack::ActiveBank(track);
        }
    EndConfigCache();
}

int32_t ZCMatrixManager::SetTrackValue(const tqMixerNS::ZSTrackID& track, double value)
{
    // Writes the same map as the strip descriptions, so the value acts as the track's active bank
    // in SetStatusFlagByView. The fraction is cut off: 1.0 becomes 1, but 0.9 becomes 0.
    m_TrackValues[track] = static_cast<int>(value);
    return 0;
}
