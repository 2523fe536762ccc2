// The header trees built from the assigned inventory: device columns (every sub view whose columns
// are devices) and device rows (device to device), their filler roots, the device channel tables
// they are built from, and the registration of every line in the manager's line maps.
#include "zcmatrixmanager.h"

#include <QFont>
#include <QFontMetrics>

#include <algorithm>
#include <cstring>

#include "ipatchtabclient.h"
#include "zcdeviceownership.h"
#include "zcdeviceutils.h"
#include "zcmainwndinterface.h"
#include "zcmatrixmanager_p.h"
#include "zlog.h"
#include "zshortname.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdawassignment.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamownershipinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsvndevicefields.h"

using namespace MatrixManagerDetail;
namespace Field = tqMixerNS::VNDeviceField;

namespace {

// A channel entry of the engine's table: id at 0, major type at 4, minor type at 29, name at 54,
// present at 103.
constexpr std::size_t kMajorOffset = 4;
constexpr std::size_t kMinorOffset = 29;
constexpr std::size_t kNameOffset = 54;
constexpr std::size_t kTypeTextSize = 25;
// The name runs up to the present mark at 103, which leaves 103 - 54 = 49 bytes for it.
constexpr std::size_t kNameSize = 103 - kNameOffset;

// Takes id and present mark from the entry's members, but the three texts from byte offsets, each
// read bounded by its field size. Changing the entry's layout therefore means changing the offsets
// above as well.
ZSPatchDeviceChannel ReadChannelEntry(const tqMixerNS::ZSDeviceChannelEntry& entry)
{
    const char* bytes = reinterpret_cast<const char*>(&entry);
    ZSPatchDeviceChannel channel;
    channel.iId = entry.m_Value;
    channel.majorType = FieldText(bytes + kMajorOffset, kTypeTextSize);
    channel.minorType = FieldText(bytes + kMinorOffset, kTypeTextSize);
    channel.name = FieldText(bytes + kNameOffset, kNameSize);
    channel.bPresent = entry.m_Enabled != 0;
    return channel;
}

// Gate for BuildColumnHeaderTree. Sub views 5, 8 and 9 are turned away there, although
// SetColTrackNChannel still has a case for 8 and 9.
bool IsColumnDeviceSubView(int subView)
{
    return (subView >= 0 && subView <= 4) || subView == 6 || subView == 7;
}

// Sub views whose device columns show device outputs.
bool ShowsDeviceOutputs(int subView)
{
    return (subView >= 2 && subView <= 4) || subView == 6 || subView == 7;
}

// Levels count from 1, so level 1 reads sizes[0]. Level 0 and levels past the end give 0 instead
// of reading outside the vector; a header level without a configured size thus ends up with no
// extent.
int32_t LevelSize(const std::vector<int32_t>& sizes, uint32_t level)
{
    return level >= 1 && level <= sizes.size() ? sizes[level - 1] : 0;
}

// Copies what a slot needs to tell its device again later, so the slot maps do not depend on the
// inventory list staying alive.
ZSMatrixSlotDevice SlotDeviceOf(const tqMixerNS::ZSVNDevice& device)
{
    ZSMatrixSlotDevice slot;
    slot.iKind = device.m_Kind;
    std::memcpy(slot.szMAC, device.m_MAC, sizeof slot.szMAC);
    // The fixed-length copy brings over whatever bytes the source holds, so the last byte is
    // forced to zero here and for szText below, at the price of one character when the source
    // fills the field.
    slot.szMAC[sizeof slot.szMAC - 1] = 0;
    std::memcpy(slot.szText, device.m_Info1, sizeof slot.szText);
    slot.szText[sizeof slot.szText - 1] = 0;
    return slot;
}

std::string DeviceName(const tqMixerNS::ZSVNDevice& device)
{
    return Field::GetName(device);
}

}  // namespace

// ---- channel groups ----

bool ZSChannelGroupKey::operator<(const ZSChannelGroupKey& other) const
{
    // Texts are compared on their first 25 characters, the size of the type fields in the engine's
    // entry. Major type decides first, so groups of one major type lie next to each other in the
    // map.
    const int major = majorType.compare(0, kTypeTextSize, other.majorType, 0, kTypeTextSize);
    if (major != 0)
        return major < 0;
    // A negative iOrder switches to alphabetical order of the minor types.
    // PrepareChannelsInfoListMapByChannelType does not create such keys: it uses 65535 or numbers
    // from 1 up.
    if (iOrder < 0)
        return minorType.compare(0, kTypeTextSize, other.minorType, 0, kTypeTextSize) < 0;
    // Keys with the same two texts are not less than each other, whatever their iOrder. Only
    // differing minor types go on to be ordered by number.
    if (minorType.compare(0, kTypeTextSize, other.minorType, 0, kTypeTextSize) == 0)
        return false;
    return iOrder < other.iOrder;
}

// Sorts the present channels of a table into groups by type, with the channel id as key inside
// each group. A bad entry is skipped and the loop goes on, so groups holds the good channels even
// when the result is not 0. The result is the code of the last problem met: -1 for an id out of
// range, -17 for a duplicate.
int32_t ZCMatrixManager::PrepareChannelsInfoListMapByChannelType(ZTChannelGroups& groups, int32_t count,
                                                                 const ZSPatchDeviceChannel* entries, int32_t numbering)
{
    groups.clear();
    if (!entries)
    {
        ZLOG(6, "PrepareChannelsInfoListMapByChannelType: Illegal Parameter");
        return -1;
    }
    int32_t result = 0;
    int32_t groupNumber = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const ZSPatchDeviceChannel& entry = entries[i];
        // 65535 stands in the key until a number is given. When numbering is not 1 it stays there,
        // and two different minor types of the same major type then compare as equivalent, so they
        // share one group whose key carries the minor type met first.
        ZSChannelGroupKey key{entry.majorType, entry.minorType, 65535};
        auto group = groups.find(key);
        if (group == groups.end())
        {
            // New groups are numbered 1, 2, 3 in the order in which their first channel appears in
            // the table, which makes the groups of one major type follow the table and not the
            // alphabet.
            if (numbering == 1)
                key.iOrder = ++groupNumber;
            group = groups.emplace(key, ZTChannelGroup()).first;
        }
        // Ids must lie in 0 to count - 1. The group has already been created at this point, so a
        // group can remain empty if its entries are all rejected or absent;
        // CreateColumnHeaderForDevice skips such groups.
        if (entry.iId < 0 || entry.iId >= count)
        {
            ZLOG(6, "Illegal channel index");
            result = -1;
            continue;
        }
        // Absent channels are not stored, so this check sees only present ones: an absent entry
        // followed by a present one with the same id is accepted.
        if (group->second.count(entry.iId) != 0)
        {
            ZLOG(6, "Duplicate channels");
            result = -17;
            continue;
        }
        if (entry.bPresent)
            group->second.emplace(entry.iId, entry);
    }
    return result;
}

// Marks the channels that are already assigned on the track of type 11 as absent, on both the
// input and the output side, and lowers the two present counts to match. Any flag other than 1
// leaves info as it is and reports success.
int32_t ZCMatrixManager::CompleteIODeviceChannelsInfo(int32_t flag, int32_t trackIndex, ZSPatchDeviceChannelsInfo& info)
{
    if (flag != 1)
        return 0;
    if (!m_pMainWndInterface)
        return -1;
    tqMixerNS::ZSMixerParamIOBankConfig banks;
    int32_t result = m_pMainWndInterface->GetMixerParam(&banks);
    if (result != 0)
        return result;
    std::vector<int32_t> taken;
    result = m_pMainWndInterface->GetTrackAssignmentList(tqMixerNS::ZSTrackID(11, trackIndex), taken);
    if (result != 0)
        return result;
    for (int32_t channel : taken)
    {
        // The channel number is used as a position in both tables, so it has to fit the output
        // count and the size of each table; numbers outside are passed over without an error.
        if (channel < 0 || channel >= info.aiCounts[1] || channel >= static_cast<int32_t>(info.outputs.size()) ||
            channel >= static_cast<int32_t>(info.inputs.size()))
            continue;
        info.inputs[static_cast<std::size_t>(channel)].bPresent = false;
        info.outputs[static_cast<std::size_t>(channel)].bPresent = false;
        // aiCounts holds input total, output total, present inputs and present outputs, in that
        // order. The totals at 0 and 1 stay, since the channels still exist on the device.
        --info.aiCounts[2];
        --info.aiCounts[3];
    }
    return 0;
}

// Reads both channel tables and the four counts of a device from the engine, then corrects them
// for network IO devices and for hosts. Each call asks the engine again, so callers that need
// several numbers should prefer one call.
int32_t ZCMatrixManager::GetDeviceChannelsInfo(const tqMixerNS::ZSVNDevice& device, ZSPatchDeviceChannelsInfo& out)
{
    // The record is reset and both tables get their full size before the first exit, so a caller
    // that ignores a failure still finds default entries at each valid index.
    out = ZSPatchDeviceChannelsInfo();
    const std::size_t entries = tqMixerNS::ZSMixerParamDeviceChannelsInfo::kNumChannels;
    out.inputs.assign(entries, ZSPatchDeviceChannel());
    out.outputs.assign(entries, ZSPatchDeviceChannel());
    if (!m_pMainWndInterface)
        return -1;
    auto record = tqMixerNS::MakeMixerParamRecord<tqMixerNS::ZSMixerParamDeviceChannelsInfo>();
    if (!record)
        return -1;
    record->m_DeviceID = Field::GetMAC(device).c_str();
    record->m_Value = device.m_Kind;
    const int32_t result = m_pMainWndInterface->GetMixerParam(record.get());
    if (result != 0)
        return result;
    // The input total comes from its own field and the other three counts from the array behind
    // it, giving the order that GetDeviceChannelCount computes its index for.
    out.aiCounts[0] = record->m_ChannelInfo;
    for (int i = 0; i < 3; ++i)
        out.aiCounts[i + 1] = record->m_ChannelInfo2[i];
    for (std::size_t i = 0; i < entries; ++i)
    {
        out.inputs[i] = ReadChannelEntry(record->m_Channels[i]);
        out.outputs[i] = ReadChannelEntry(record->m_Channels2[i]);
    }
    // For an IO device in network mode 1, channels taken by assignments are removed from the
    // present ones. The result is not passed on: if the assignments cannot be read, the counts
    // stay as the engine gave them.
    if (device.m_Kind == tqMixerNS::ZSVNDevice::eKindIODevice && Field::GetInt(device, Field::kNetworkMode) == 1)
    {
        const int handle = m_pPatchTabClient ? m_pPatchTabClient->GetIOTrackHandleByBankAndIndex(device.m_BankIndex,
                                                                                                 device.m_SlotIndex)
                                             : -1;
        CompleteIODeviceChannelsInfo(1, handle, out);
    }
    else if (device.m_Kind == tqMixerNS::ZSVNDevice::eKindHost)
    {
        uint32_t slot = static_cast<uint32_t>(device.m_SlotIndex);
        uint32_t second = 0;
        if (m_pMainWndInterface->IsLocalDawFeatureSupported(slot, second))
        {
            tqMixerNS::ZSMixerParamDAWChannelCount daw;
            daw.m_DeviceID = Field::GetMAC(device).c_str();
            // The DAW count can only reduce the numbers. With 64 inputs and a DAW count of 32 all
            // four counts become 32; a count of 0, or one of 64 and more, changes nothing. The
            // tables keep their size, and readers stop at the count.
            if (m_pMainWndInterface->GetMixerParam(&daw) == 0 && daw.m_Value > 0 && daw.m_Value < out.aiCounts[0])
                for (int32_t& count : out.aiCounts)
                    count = daw.m_Value;
        }
    }
    return 0;
}

// Turns the two choices into the index of aiCounts: present outputs are 2 + 1 = 3, the input total
// is 0 + 0 = 0. A failed read is not reported, the caller then gets the count of a default record.
int32_t ZCMatrixManager::GetDeviceChannelCount(const tqMixerNS::ZSVNDevice& device, bool outputSide, bool presentCount)
{
    ZSPatchDeviceChannelsInfo info;
    GetDeviceChannelsInfo(device, info);
    return info.aiCounts[(presentCount ? 2 : 0) + (outputSide ? 1 : 0)];
}

// Groups the channels of one side of the device. Rows and columns take opposite sides: in sub
// views 0 and 1 the columns are inputs, in the others the columns are outputs and the rows inputs.
// In sub view 6 the row headers thus list inputs and the column headers outputs.
int32_t ZCMatrixManager::GetDeviceChannelGroups(bool rowSide, const tqMixerNS::ZSVNDevice& device,
                                                ZTChannelGroups& groups)
{
    groups.clear();
    ZSPatchDeviceChannelsInfo info;
    GetDeviceChannelsInfo(device, info);
    const bool inputView = m_CurrentSubView == 0 || m_CurrentSubView == 1;
    const bool inputs = inputView ? !rowSide : rowSide;
    // The total count is used and not the present count, because absent entries may lie between
    // present ones; the grouping drops them. The limit keeps a count larger than the table from
    // reading past its end, and the input size serves for both sides since both tables have the
    // same size.
    const int32_t count =
        std::min<int32_t>(inputs ? info.aiCounts[0] : info.aiCounts[1], static_cast<int32_t>(info.inputs.size()));
    // A device without channels is no error: the groups stay empty and the result is 0.
    if (count <= 0)
        return 0;
    const int32_t numbering = m_pPatchTabClient ? m_pPatchTabClient->GetChannelNumberingBase() : 0;
    return PrepareChannelsInfoListMapByChannelType(groups, count, inputs ? info.inputs.data() : info.outputs.data(),
                                                   numbering);
}

// Gives the narrow type cell of a device row its text. "Analog" becomes " An" and "Digital"
// becomes " Dg", both with a leading space; other texts keep their first two characters without
// one. The comparison is case sensitive, so "analog" gives "an".
std::string ZCMatrixManager::GetShortChannelTypeName(const std::string& text)
{
    if (text.empty())
        return text;
    if (text == "Analog")
        return " An";
    if (text == "Digital")
        return " Dg";
    return text.substr(0, 2);
}

// Collects the lines registered for the track under channels -1 to 7, in that order. Channel -1 is
// the key of a line that stands for the track as a whole, as SetRowTrackNChannel writes it for sub
// views 5, 8 and 9. Not finding a line is no error: the result is 0 and the list is empty.
int32_t ZCMatrixManager::FindTrackRowLines(const tqMixerNS::ZSTrackID& track,
                                           std::vector<ZSMatrixTrackLine>& rowLines) const
{
    rowLines.clear();
    for (int32_t channel = -1; channel <= 7; ++channel)
    {
        auto found = m_RowTracks.find(ZSMatrixTrackChannel{track, channel});
        if (found != m_RowTracks.end())
            rowLines.push_back(found->second);
    }
    return 0;
}

// Does the same lookup for rows and columns. Both output lists are emptied first, so entries of an
// earlier call do not survive.
int32_t ZCMatrixManager::FindTrackLines(const tqMixerNS::ZSTrackID& track, std::vector<ZSMatrixTrackLine>& rowLines,
                                        std::vector<ZSMatrixTrackLine>& colLines) const
{
    FindTrackRowLines(track, rowLines);
    colLines.clear();
    for (int32_t channel = -1; channel <= 7; ++channel)
    {
        auto found = m_ColTracks.find(ZSMatrixTrackChannel{track, channel});
        if (found != m_ColTracks.end())
            colLines.push_back(found->second);
    }
    return 0;
}

// ---- line registration ----

tqMixerNS::ZSTrackID ZCMatrixManager::ResolveStripTrack(const ZSStripID& strip)
{
    // The strip yields a track type and an index within that type; the mixer configuration turns
    // this pair into the track id. Each failure on the way gives the id (-1, -1), which the
    // callers test for.
    const tqMixerNS::ZSTrackID kind = GetTrackEnumByStripID(strip);
    if (kind.m_TrackType < 0 || !m_pMainWndInterface)
        return tqMixerNS::ZSTrackID(-1, -1);
    // Outside a BeginConfigCache and EndConfigCache pair, or when the cached read failed, the
    // configuration is fetched for this one strip. The result is the same, only each strip then
    // costs a query.
    if (!m_pConfigCache)
    {
        tqMixerNS::ZSMixerParamMixerConfig config;
        if (m_pMainWndInterface->GetMixerParam(&config) != 0)
            return tqMixerNS::ZSTrackID(-1, -1);
        return config.GetTrackID(static_cast<uint32_t>(kind.m_TrackType), static_cast<uint32_t>(kind.m_Index));
    }
    return m_pConfigCache->GetTrackID(static_cast<uint32_t>(kind.m_TrackType), static_cast<uint32_t>(kind.m_Index));
}

// Must be paired with EndConfigCache. While the cache stands, ResolveStripTrack does not ask the
// engine again, so a cache left behind would keep answering with an old configuration.
void ZCMatrixManager::BeginConfigCache()
{
    // A build resolves every strip of the view; the mixer configuration is read once for all.
    m_pConfigCache.reset();
    if (!m_pMainWndInterface)
        return;
    auto config = std::make_unique<tqMixerNS::ZSMixerParamMixerConfig>();
    // The cache is set only after a successful read. On failure it stays empty and
    // ResolveStripTrack falls back to its own query.
    if (m_pMainWndInterface->GetMixerParam(config.get()) == 0)
        m_pConfigCache = std::move(config);
}

void ZCMatrixManager::EndConfigCache()
{
    m_pConfigCache.reset();
}

// Asks the patch tab client first and the main window only when there is no client. With neither
// the answer is -1, the same value that callers treat as having no track.
int ZCMatrixManager::TrackHandleOf(int32_t bank, int32_t slotIndex) const
{
    if (m_pPatchTabClient)
        return m_pPatchTabClient->GetIOTrackHandleByBankAndIndex(bank, slotIndex);
    return m_pMainWndInterface ? m_pMainWndInterface->GetIOTrackHandleByBankAndIndex(bank, slotIndex) : -1;
}

// Registers one line in both directions: from line to track channel and from track channel to
// line. Sub view 6 finds the track through the device's bank and slot, the others through the
// strip. With intoColumns the same work goes into the column maps.
int32_t ZCMatrixManager::SetRowTrackNChannel(const ZSMatrixLineNodes& lineNodes, int32_t bank, int32_t slotIndex,
                                             const ZSStripID& strip, int32_t channelKind, const ZSMatrixLine& rowLine,
                                             bool intoColumns)
{
    tqMixerNS::ZSTrackID track(-1, -1);
    int32_t result = 0;
    if (m_CurrentSubView == 6)
    {
        // Here the track handle of the device serves as index of a type 10 track, and strip is not
        // looked at.
        track = tqMixerNS::ZSTrackID(10, TrackHandleOf(bank, slotIndex));
        if (track.m_Index == -1)
            result = -1;
    }
    else
    {
        track = ResolveStripTrack(strip);
        if (track.m_TrackType == -1)
            result = -1;
    }
    if (result != 0)
        ZLOG(6, "Failed to map strip to a valid track");
    // -1 stands for the whole track and remains in place for sub views 5, 8 and 9, whose lines are
    // not split by channel.
    int32_t channel = -1;
    if (m_CurrentSubView == 6)
        channel = channelKind;
    else if (m_CurrentSubView != 5 && m_CurrentSubView != 8 && m_CurrentSubView != 9)
    {
        // Kinds 0 and 1 both map to channel 0 and kind 2 maps to channel 1. Another kind is logged
        // and leaves -1, but does not change the result.
        if (channelKind == 0 || channelKind == 1)
            channel = 0;
        else if (channelKind == 2)
            channel = 1;
        else
            ZLOG(6, "Invalid channel type from surface");
    }
    auto& lines = intoColumns ? m_ColLines : m_RowLines;
    auto& tracks = intoColumns ? m_ColTracks : m_RowTracks;
    const ZSMatrixTrackChannel key{track, channel};
    // The line is entered even when no track was found, so it can still be looked up by its
    // position; the caller learns of the failure from the result. If two lines have the same track
    // channel, the later one replaces the earlier in the track map, while both stay in the line
    // map.
    lines[rowLine] = ZSMatrixLineInfo{key, lineNodes};
    tracks[key] = ZSMatrixTrackLine{rowLine, lineNodes};
    return result;
}

int32_t ZCMatrixManager::SetColTrackNChannel(const ZSMatrixLineNodes& lineNodes, int32_t bank, int32_t slotIndex,
                                             int32_t trackChannel, const ZSMatrixLine& colLine)
{
    tqMixerNS::ZSTrackID track(-1, -1);
    int32_t channel = -1;
    // The sub view decides which kind of track a column means. Sub views 0 and 1 use type 10, the
    // device's input side, and 2 to 4, 6 and 7 use type 11, its output side. For 8 and 9 the
    // column's own position is the track index, so bank and slot play no part. Sub view 5 has no
    // case and ends as a failure.
    switch (m_CurrentSubView)
    {
    case 0:
    case 1:
        track = tqMixerNS::ZSTrackID(10, TrackHandleOf(bank, slotIndex));
        channel = trackChannel;
        break;
    case 2:
    case 3:
    case 4:
    case 6:
    case 7:
        track = tqMixerNS::ZSTrackID(11, TrackHandleOf(bank, slotIndex));
        channel = trackChannel;
        break;
    case 8:
    case 9:
        track = tqMixerNS::ZSTrackID(0, colLine.iChannel);
        channel = trackChannel;
        break;
    default:
        break;
    }
    int32_t result = 0;
    if (track.m_TrackType == -1 || track.m_Index == -1)
    {
        ZLOG(6, "Failed to map strip to a valid track");
        result = -1;
    }
    const ZSMatrixTrackChannel key{track, channel};
    // As for the rows, the column is registered even without a valid track, and -1 tells the
    // caller.
    m_ColLines[colLine] = ZSMatrixLineInfo{key, lineNodes};
    m_ColTracks[key] = ZSMatrixTrackLine{colLine, lineNodes};
    return result;
}

// ---- cell templates ----

ZSMatrixHeaderNode* ZCMatrixManager::CreateRowChildNode(ZSMatrixHeaderNode* parent, ZSMatrixHeaderNode* lastChild,
                                                        const std::string& text, const ZSMatrixViewData& view)
{
    // A parent is required. The assertion goes away in builds without Qt debug checks, so callers
    // must make sure of it themselves.
    Q_ASSERT_X(parent != nullptr, "CreateRowChildNode", "pParent != 0");
    ZSMatrixHeaderNode* node = CreateHeaderNode();
    if (!node)
        return nullptr;
    // Linking comes before the sizes, because the node gets its level from the parent and the
    // width below is looked up by that level. The index continues from the sibling before it: 0
    // for the first child, then 1, 2 and so on.
    LinkHeaderNode(node, parent, lastChild, lastChild ? lastChild->iIndex + 1 : 0);
    node->iWidth = LevelSize(view.rowLevelWidths, node->uiLevel);
    node->iHeight = m_pPatchTabClient ? m_pPatchTabClient->GetCellHeight() : 18;
    node->bHasBackground = 1;
    node->uiBackgroundColor = 0;
    node->uiAlignment = 132;
    node->uiBorderColor = m_MatrixSettings.auiHeaderColors[2];
    node->bEnabled = 1;
    node->iFontSize = m_pPatchTabClient ? m_pPatchTabClient->GetRowHeaderFontSize() : 12;
    CopyText(node->szFontFamily, sizeof node->szFontFamily, std::string(kFontFamily), 256);
    CopyText(node->szText, sizeof node->szText, text, 64);
    return node;
}

ZSMatrixHeaderNode* ZCMatrixManager::CreateColumnChildNode(ZSMatrixHeaderNode* parent, ZSMatrixHeaderNode* lastChild,
                                                           int32_t& counter, const std::string& text,
                                                           const ZSMatrixViewData& view)
{
    Q_ASSERT_X(parent != nullptr, "CreateColumnChildNode", "pParent != 0");
    ZSMatrixHeaderNode* node = CreateHeaderNode();
    if (!node)
        return nullptr;
    // The index comes from the caller's counter and not from the sibling, so a caller can keep one
    // running number across several parents. The counter moves on only when a node was really
    // made.
    LinkHeaderNode(node, parent, lastChild, counter++);
    node->iWidth = m_pPatchTabClient ? m_pPatchTabClient->GetCellWidth() : 18;
    node->iHeight = LevelSize(view.colLevelHeights, node->uiLevel);
    node->bHasBackground = 1;
    node->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[0];
    node->uiAlignment = 132;
    node->bHasBorder = 1;
    node->uiBorderColor = m_MatrixSettings.auiHeaderColors[2];
    node->bEnabled = 1;
    node->iFontSize = m_pPatchTabClient ? m_pPatchTabClient->GetColHeaderFontSize() : 12;
    CopyText(node->szFontFamily, sizeof node->szFontFamily, std::string(kFontFamily), 256);
    CopyText(node->szText, sizeof node->szText, text, 64);
    return node;
}

// Qt's elision is used only to measure. If the name fits, it comes back unchanged; if not, the
// length of the elided text becomes the target length for FormatShortName. A name of 20 characters
// that Qt elides to 12 is thus shortened with a target of 12.
QString ZCMatrixManager::ElideToWidth(const std::string& text, int32_t width, int32_t fontSize) const
{
    const QString full = QString::fromUtf8(text.c_str());
    QFont font(QString::fromLatin1(kFontFamily));
    // QFont does not accept point sizes of zero or below, hence the fallback to 12.
    font.setPointSize(fontSize > 0 ? fontSize : 12);
    const QString elided = QFontMetrics(font).elidedText(full, Qt::ElideMiddle, width);
    if (elided == full)
        return full;
    // The shortening keeps the name readable within the room the elision measured.
    std::string shortened = text;
    // The target is kept at 1 or more, since eliding into a very narrow cell can give an empty
    // text.
    tqTarnoV12_3_0_112::FormatShortName(static_cast<std::size_t>(std::max(elided.size(), 1)), shortened);
    return QString::fromUtf8(shortened.c_str());
}

// ---- device roots ----

bool ZCMatrixManager::ReadOwnership(const tqMixerNS::ZSVNDevice& device, tqMixerNS::ZSMixerParamOwnershipInfo& out)
{
    // The record is keyed by the device's MAC. On false the contents of out must not be used, as
    // either no query was made or it failed.
    if (!m_pMainWndInterface)
        return false;
    out.m_DeviceID = Field::GetMAC(device).c_str();
    return m_pMainWndInterface->GetMixerParam(&out) == 0;
}

bool ZCMatrixManager::DeviceSharesIO(const tqMixerNS::ZSVNDevice& device)
{
    // An unconnected device counts as not sharing, and the sharing query is then skipped.
    return Field::IsConnected(device) && tqMixerAppUtils::IsDeviceSharingIOByMac(m_pMainWndInterface, device);
}

// Sets the two flags that depend on who owns the device. If the ownership cannot be read, the root
// stays as it was and -1 goes up through CreateColumnHeaderForDevice, which makes the column build
// stop.
int32_t ZCMatrixManager::SetRootFlagsFromOwnership(ZSMatrixHeaderNode* root, const tqMixerNS::ZSVNDevice& device)
{
    tqMixerNS::ZSMixerParamOwnershipInfo record;
    if (!ReadOwnership(device, record))
        return -1;
    const tqMixerNS::ZSOwnershipInfoHB& ownership = record.m_Ownership;
    const bool sharedState = tqMixerAppUtils::HasSharedOwnerState(ownership);
    // Ownership by another host blocks the device unless the ownership is in a shared state. A
    // connected device that shares its IO but belongs to another host is therefore usable with
    // shared state and not without it.
    const bool usable = Field::IsConnected(device) &&
                        tqMixerAppUtils::IsDeviceSharingIO(m_pMainWndInterface, ownership) &&
                        !(tqMixerAppUtils::IsDeviceOwnedByOtherHost(ownership) && !sharedState);
    // An offline device stays enabled whatever its ownership says; the usable test matters for the
    // others.
    root->bEnabled = (Field::IsOffline(device) || usable) ? 1 : 0;
    root->bOwnedByThisHost = tqMixerAppUtils::IsDeviceOwnedByThisHost(ownership) ? 1 : 0;
    return 0;
}

ZSMatrixHeaderNode* ZCMatrixManager::CreateColumnHeaderForDeviceName(uint32_t slot, const tqMixerNS::ZSVNDevice& device,
                                                                     const ZSMatrixViewData& view, bool colorCell)
{
    ZSMatrixHeaderNode* root = CreateRootNode(slot);
    if (!root)
        return nullptr;
    const int32_t cellWidth = m_pPatchTabClient ? m_pPatchTabClient->GetCellWidth() : 18;
    // The root spans its channel cells, so its width is the number of present channels times the
    // cell width: 8 channels at 18 give 144. The side counted has to be the one
    // GetDeviceChannelGroups shows for the columns.
    root->iWidth = GetDeviceChannelCount(device, ShowsDeviceOutputs(m_CurrentSubView), true) * cellWidth;
    root->iHeight = LevelSize(view.colLevelHeights, 1);
    root->uiAlignment = 129;
    root->bHasBackground = 1;
    root->bEnabled = 1;
    CopyText(root->szFontFamily, sizeof root->szFontFamily, std::string(kFontFamily), 256);
    root->iFontSize = 11;
    root->uiTextColor = static_cast<uint32_t>(ColorOf(7));
    // In the colored style the root is a band in the device's color without text, and
    // CreateColumnHeaderForDevice repeats the name in a cell above each group. In the plain style
    // the root itself carries the name. A device without an assigned color gets 0.
    if (colorCell)
    {
        const auto color = m_DeviceNameToColor.find(DeviceName(device));
        root->uiBackgroundColor = static_cast<uint32_t>(color != m_DeviceNameToColor.end() ? color->second : 0);
        root->bHasBorder = 1;
        root->uiBorderColor = m_MatrixSettings.auiHeaderColors[1];
    }
    else
    {
        CopyText(root->szText, sizeof root->szText, DeviceName(device), 64);
        root->iTextX = 2;
        root->iTextY = 2;
        root->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[0];
    }
    return root;
}

ZSMatrixHeaderNode* ZCMatrixManager::CreateColumnNodeForChannelType(ZSMatrixHeaderNode* parent,
                                                                    ZSMatrixHeaderNode* lastChild, int32_t index,
                                                                    const std::string& text, bool enabled,
                                                                    int32_t channels, const ZSMatrixViewData& view)
{
    Q_ASSERT_X(parent != nullptr, "CreateColumnNodeForChannelType", "pParent != 0");
    ZSMatrixHeaderNode* node = CreateHeaderNode();
    if (!node)
        return nullptr;
    // The caller sets the parent's count.
    LinkHeaderNode(node, parent, lastChild, index, false);
    node->bEnabled = enabled ? 1 : 0;
    node->uiAlignment = 129;
    node->iHeight = LevelSize(view.colLevelHeights, node->uiLevel);
    // The cell covers all channels of its group, so its width is a multiple of the cell width.
    node->iWidth = (m_pPatchTabClient ? m_pPatchTabClient->GetCellWidth() : 18) * channels;
    CopyText(node->szText, sizeof node->szText, text, 64);
    node->iTextX = m_pPatchTabClient ? m_pPatchTabClient->GetTextXPos() : 1;
    node->iTextY = m_pPatchTabClient ? m_pPatchTabClient->GetTextYPos() : 1;
    node->bHasBackground = 1;
    // An empty text marks a cell of a placeholder, which gets its own background color.
    node->uiBackgroundColor = text.empty() ? static_cast<uint32_t>(ColorOf(0)) : m_MatrixSettings.auiHeaderColors[0];
    node->bHasBorder = 1;
    node->uiBorderColor = m_MatrixSettings.auiHeaderColors[2];
    CopyText(node->szFontFamily, sizeof node->szFontFamily, std::string(kFontFamily), 256);
    node->iFontSize = m_pPatchTabClient ? m_pPatchTabClient->GetColHeaderFontSize() : 12;
    node->uiTextColor = static_cast<uint32_t>(ColorOf(7));
    return node;
}

ZSMatrixHeaderNode* ZCMatrixManager::CreateColumnNodeForChannel(ZSMatrixHeaderNode* parent,
                                                                ZSMatrixHeaderNode* lastChild, uint32_t slot,
                                                                int32_t channel, const ZSPatchDeviceChannel& entry,
                                                                const tqMixerNS::ZSVNDevice& device,
                                                                const ZSMatrixViewData& view)
{
    // The column has two numbers. channel is its position within the slot and forms the line,
    // while entry.iId is the device's own channel number and forms the track key. With absent
    // channels in between the two differ: if id 1 is absent, id 2 stands at position 1.
    ZSMatrixHeaderNode* node = CreateHeaderNode();
    if (!node)
        return nullptr;
    LinkHeaderNode(node, parent, lastChild, channel);
    node->iHeight = LevelSize(view.colLevelHeights, node->uiLevel);
    node->iWidth = m_pPatchTabClient ? m_pPatchTabClient->GetCellWidth() : 18;
    node->bEnabled = entry.bPresent ? 1 : 0;
    CopyText(node->szText, sizeof node->szText, entry.name, 64);
    node->uiAlignment = 132;
    CopyText(node->szFontFamily, sizeof node->szFontFamily, std::string(kFontFamily), 256);
    node->iFontSize = m_pPatchTabClient ? m_pPatchTabClient->GetColHeaderFontSize() : 12;
    node->bHasBackground = 1;
    node->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[0];
    node->bChannelCell = 1;
    node->bHasBorder = 1;
    node->uiBorderColor = m_MatrixSettings.auiHeaderColors[2];
    // A device without bank or slot cannot be resolved to a track, so its cell is shown but not
    // registered. A failed registration does not stop the cell either; it is logged in
    // SetColTrackNChannel.
    if (device.m_BankIndex != -1 && device.m_SlotIndex != -1)
        SetColTrackNChannel(ZSMatrixLineNodes(), device.m_BankIndex, device.m_SlotIndex, entry.iId,
                            ZSMatrixLine(slot, channel));
    return node;
}

// Builds root, major type, minor type and channels, one below the other; the alternate style adds
// a name cell between root and major type. Any node that cannot be made ends the build with -1.
int32_t ZCMatrixManager::CreateColumnHeaderForDevice(uint32_t slot, const tqMixerNS::ZSVNDevice& device,
                                                     ZSMatrixViewData& view, const ZTChannelGroups& groups)
{
    const bool styled = m_MatrixSettings.bAlternateStyle != 0;
    ZSMatrixHeaderNode* root = CreateColumnHeaderForDeviceName(slot, device, view, styled);
    Q_ASSERT_X(root != nullptr, "CreateColumnHeaderForIOBox", "pDeviceHeaderTitle != 0");
    if (!root)
        return -1;
    // The root goes into its slot before the cells are added, so after a failure further down the
    // tree still holds it and ResendAfterFailedBuild counts it.
    view.pColTree->ppRoots[slot] = root;
    const bool enabled = DeviceSharesIO(device);
    const std::string name = DeviceName(device);
    // Runs on across the groups, so the positions within a slot have no gaps: a group of 8 takes 0
    // to 7 and a following group of 2 takes 8 and 9.
    int32_t channel = 0;
    ZSMatrixHeaderNode* lastGroup = nullptr;
    for (const auto& group : groups)
    {
        if (group.second.empty())
            continue;
        const int32_t channels = static_cast<int32_t>(group.second.size());
        const ZSPatchDeviceChannel& first = group.second.begin()->second;
        ZSMatrixHeaderNode* parent = root;
        ZSMatrixHeaderNode* last = lastGroup;
        if (styled)
        {
            ZSMatrixHeaderNode* nameCell =
                CreateColumnNodeForChannelType(parent, last, first.iId, "  " + name, enabled, channels, view);
            if (!nameCell)
                return -1;
            // The type cells are linked without counting, so the count is raised here once per
            // group. Leaving this out would make the root's count disagree with the cells linked
            // to it.
            ++root->iChildCount;
            lastGroup = nameCell;
            parent = nameCell;
            // Below a name cell the major type is the sole child and has no sibling. In the plain
            // style the major cells hang on the root and are chained to each other through
            // lastGroup.
            last = nullptr;
        }
        ZSMatrixHeaderNode* major = CreateColumnNodeForChannelType(
            parent, last, first.iId, (styled ? "  " : "") + group.first.majorType, enabled, channels, view);
        Q_ASSERT_X(major != nullptr, "CreateColumnHeaderForIOBox", "pMajorChannelTypeHeader != 0");
        if (!major)
            return -1;
        if (styled)
            parent->iChildCount = 1;
        else
        {
            ++root->iChildCount;
            lastGroup = major;
        }
        major->iChildCount = 1;
        // The text comes from the group's first channel. If a group holds several minor types,
        // which can happen when numbering is not 1, the header shows just that one.
        ZSMatrixHeaderNode* minor = CreateColumnNodeForChannelType(
            major, nullptr, first.iId, (styled ? "  " : "") + first.minorType, enabled, channels, view);
        Q_ASSERT_X(minor != nullptr, "CreateColumnHeaderForIOBox", "pMinorChannelTypeHeader != 0");
        if (!minor)
            return -1;
        minor->uiBackgroundColor = styled ? m_MatrixSettings.auiHeaderColors[0] : static_cast<uint32_t>(ColorOf(4));
        ZSMatrixHeaderNode* lastChannel = nullptr;
        for (const auto& entry : group.second)
        {
            lastChannel = CreateColumnNodeForChannel(minor, lastChannel, slot, channel++, entry.second, device, view);
            Q_ASSERT_X(lastChannel != nullptr, "CreateColumnHeaderForIOBox", "pChannelNameHeader != 0");
            if (!lastChannel)
                return -1;
        }
    }
    // The flags come last and replace the enabled state that CreateColumnHeaderForDeviceName set
    // on the root.
    return SetRootFlagsFromOwnership(root, device);
}

// Stands in for a device that has no channels to show: six disabled columns under the device's
// name, so that the device keeps a visible place in the grid.
int32_t ZCMatrixManager::CreateColumnDevicePlaceholder(uint32_t slot, const tqMixerNS::ZSVNDevice& device,
                                                       ZSMatrixViewData& view)
{
    tqMixerNS::ZSMixerParamOwnershipInfo ownership;
    // Read before any node is made, so a failure leaves the slot empty.
    if (!ReadOwnership(device, ownership))
        return -1;
    constexpr int32_t kPlaceholderChannels = 6;
    const int32_t cellWidth = m_pPatchTabClient ? m_pPatchTabClient->GetCellWidth() : 18;
    // The plain style is asked for whatever the setting, since a placeholder has no name cells and
    // the name would otherwise not appear.
    ZSMatrixHeaderNode* root = CreateColumnHeaderForDeviceName(slot, device, view, false);
    if (!root)
        return -1;
    view.pColTree->ppRoots[slot] = root;
    // Replaces the width computed from the present channels, which can be 0 here. With a cell
    // width of 18 it becomes 6 * 18 = 108, the sum of the six cells below.
    root->iWidth = kPlaceholderChannels * cellWidth;
    root->bPlaceholder = 1;
    root->bReservedFlag = 0;
    root->bEnabled = 0;
    root->bOwnedByThisHost = tqMixerAppUtils::IsDeviceOwnedByThisHost(ownership.m_Ownership) ? 1 : 0;
    root->iChildCount = 1;
    const bool enabled = DeviceSharesIO(device);
    ZSMatrixHeaderNode* major =
        CreateColumnNodeForChannelType(root, nullptr, 0, std::string(), enabled, kPlaceholderChannels, view);
    if (!major)
        return -1;
    major->iChildCount = 1;
    ZSMatrixHeaderNode* minor =
        CreateColumnNodeForChannelType(major, nullptr, 0, std::string(), enabled, kPlaceholderChannels, view);
    if (!minor)
        return -1;
    minor->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[0];
    // Starts at 0 because linking each channel cell raises the count, unlike the two type cells
    // above, whose parents are set to 1 by hand.
    minor->iChildCount = 0;
    ZSMatrixHeaderNode* last = nullptr;
    ZSPatchDeviceChannel empty;
    for (int32_t channel = 0; channel < kPlaceholderChannels; ++channel)
    {
        // The six cells share one empty entry, so they register under the same track channel.
        // m_ColLines gets six lines, while m_ColTracks keeps the last of them.
        last = CreateColumnNodeForChannel(minor, last, slot, channel, empty, device, view);
        if (!last)
            return -1;
        last->bEnabled = 0;
    }
    return 0;
}

int32_t ZCMatrixManager::CreateColumnHeaderForIOBox_ByStatus(uint32_t slot, const tqMixerNS::ZSVNDevice& device,
                                                             ZSMatrixViewData& view)
{
    // A failed read also ends here if it leaves the count at 0, so such an IO device shows up as a
    // placeholder. With channels present, any id error found while grouping makes the device fail
    // as a whole.
    if (GetDeviceChannelCount(device, ShowsDeviceOutputs(m_CurrentSubView), true) <= 0)
        return CreateColumnDevicePlaceholder(slot, device, view);
    ZTChannelGroups groups;
    if (GetDeviceChannelGroups(false, device, groups) != 0)
        return -1;
    return CreateColumnHeaderForDevice(slot, device, view, groups);
}

// Adds one root with count empty columns. The lines are not entered in m_ColLines or m_ColTracks,
// so a lookup by line or track does not find them.
void ZCMatrixManager::CreateFillerColumns(uint32_t slot, int32_t count, ZSMatrixViewData& view)
{
    const int32_t cellWidth = m_pPatchTabClient ? m_pPatchTabClient->GetCellWidth() : 18;
    ZSMatrixHeaderNode* root = CreateRootNode(slot);
    if (!root)
        return;
    view.pColTree->ppRoots[slot] = root;
    root->bPlaceholder = 1;
    root->bReservedFlag = 0;
    root->bHasBackground = 1;
    root->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[0];
    root->iWidth = count * cellWidth;
    root->iHeight = LevelSize(view.colLevelHeights, 1);
    // The columns only fill the grid out to its least width: the header says they stand for no
    // device, as a device's name stands over its columns.
    root->uiAlignment = 129;
    root->bEnabled = 1;
    CopyText(root->szFontFamily, sizeof root->szFontFamily, std::string(kFontFamily), 256);
    root->iFontSize = 11;
    root->uiTextColor = static_cast<uint32_t>(ColorOf(7));
    CopyText(root->szText, sizeof root->szText, std::string("No device"), 64);
    root->iTextX = 2;
    root->iTextY = 2;
    // The leaves must lie on the deepest level, as the channel cells of a device do. With four
    // level heights the loop adds one cell each on levels 2 and 3 and the leaves go on level 4;
    // with two or fewer the leaves hang directly on the root.
    const uint32_t lastLevel = std::max<uint32_t>(2, static_cast<uint32_t>(view.colLevelHeights.size()));
    ZSMatrixHeaderNode* parent = root;
    while (parent->uiLevel + 1 < lastLevel)
    {
        ZSMatrixHeaderNode* cell = CreateHeaderNode();
        if (!cell)
            return;
        LinkHeaderNode(cell, parent, nullptr, 0);
        cell->iWidth = root->iWidth;
        cell->iHeight = LevelSize(view.colLevelHeights, cell->uiLevel);
        cell->bHasBackground = 1;
        cell->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[0];
        cell->uiBorderColor = m_MatrixSettings.auiHeaderColors[2];
        parent = cell;
    }
    ZSMatrixHeaderNode* last = nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        ZSMatrixHeaderNode* leaf = CreateHeaderNode();
        if (!leaf)
            return;
        LinkHeaderNode(leaf, parent, last, i);
        leaf->iWidth = cellWidth;
        leaf->iHeight = LevelSize(view.colLevelHeights, leaf->uiLevel);
        leaf->bChannelCell = 1;
        leaf->bHasBackground = 1;
        leaf->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[0];
        leaf->bHasBorder = 1;
        leaf->uiBorderColor = m_MatrixSettings.auiHeaderColors[2];
        last = leaf;
    }
}

void ZCMatrixManager::CreateFillerRows(uint32_t slot, int32_t count, ZSMatrixViewData& view)
{
    const int32_t cellHeight = m_pPatchTabClient ? m_pPatchTabClient->GetCellHeight() : 18;
    ZSMatrixHeaderNode* root = CreateRootNode(slot);
    if (!root)
        return;
    view.pRowTree->ppRoots[slot] = root;
    root->bPlaceholder = 1;
    root->bReservedFlag = 0;
    // Looked up under sub view 6 by number, as that is the sub view whose rows are devices.
    // Without an entry the width is 0.
    const std::vector<int32_t>* widths = GetVectorFromMap(m_MatrixSettings.rowLevelWidthsBySubView, 6);
    root->iWidth = widths && !widths->empty() ? widths->front() : 0;
    root->iHeight = count * cellHeight;
    root->bHasBackground = 1;
    root->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[1];
    root->uiBorderColor = m_MatrixSettings.auiHeaderColors[2];
    root->iChildCount = 0;
    const uint32_t lastLevel = std::max<uint32_t>(2, static_cast<uint32_t>(view.rowLevelWidths.size()));
    ZSMatrixHeaderNode* lastTop = nullptr;
    for (int32_t row = 0; row < count; ++row)
    {
        ZSMatrixHeaderNode* parent = root;
        // Each row is a chain of single cells from level 2 down to the last level. The level 2
        // cells are siblings under the root and are linked through lastTop; deeper cells are the
        // sole child of their parent and get no sibling.
        for (uint32_t level = 2; level <= lastLevel; ++level)
        {
            ZSMatrixHeaderNode* cell = CreateHeaderNode();
            if (!cell)
                return;
            const bool top = level == 2;
            LinkHeaderNode(cell, parent, top ? lastTop : nullptr, row);
            cell->iWidth = LevelSize(view.rowLevelWidths, level);
            cell->iHeight = cellHeight;
            cell->bHasBackground = 1;
            cell->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[1];
            cell->uiBorderColor = m_MatrixSettings.auiHeaderColors[2];
            if (top)
                lastTop = cell;
            parent = cell;
        }
    }
}

// Makes one chain of cells per channel: the top cell, in the alternate style a name cell, then
// major type, minor type and channel name. Unlike in the columns the cells are not merged over a
// group, so each row repeats the device name and the types.
int32_t ZCMatrixManager::CreateRowHeaderForDevice(uint32_t slot, const tqMixerNS::ZSVNDevice& device,
                                                  ZSMatrixViewData& view)
{
    const bool host = device.m_Kind == tqMixerNS::ZSVNDevice::eKindHost;
    ZTChannelGroups groups;
    // The result is not checked, in contrast to the columns: entries with a bad id are left out
    // and the good channels still get their rows.
    GetDeviceChannelGroups(true, device, groups);
    // A host is judged by its connection, an IO device by its present inputs, the side that the
    // rows of this view show.
    const bool noChannels = host ? !Field::IsConnected(device) : GetDeviceChannelCount(device, false, true) <= 0;
    const bool shares = DeviceSharesIO(device);
    const bool styled = m_MatrixSettings.bAlternateStyle != 0;
    const std::string name = DeviceName(device);
    const int32_t colFont = m_pPatchTabClient ? m_pPatchTabClient->GetColHeaderFontSize() : 12;

    ZSMatrixHeaderNode* root = CreateRootNode(slot);
    if (!root)
        return -1;
    view.pRowTree->ppRoots[slot] = root;
    root->iWidth = 0;
    root->iHeight = 0;
    root->bEnabled = (shares || Field::IsOffline(device)) ? 1 : 0;
    root->iChildCount = 0;

    std::vector<ZSPatchDeviceChannel> channels;
    if (!noChannels)
        for (const auto& group : groups)
            for (const auto& entry : group.second)
                channels.push_back(entry.second);
    const bool shown = !channels.empty();
    // A device without channels still gets one row, made from a default entry with blank texts.
    // The row is disabled further down and the root is marked as a placeholder.
    if (!shown)
        channels.push_back(ZSPatchDeviceChannel());

    ZSMatrixHeaderNode* lastTop = nullptr;
    int32_t line = 0;
    for (const ZSPatchDeviceChannel& channel : channels)
    {
        ZSMatrixHeaderNode* top = CreateRowChildNode(root, lastTop, std::string(), view);
        if (!top)
        {
            ZLOG(6, "Error while filling the Row headers");
            return -1;
        }
        lastTop = top;
        top->iWidth = LevelSize(view.rowLevelWidths, 2);
        top->iFontSize = colFont;
        top->bEnabled = (Field::IsConnected(device) && shares) ? 1 : 0;
        ZSMatrixHeaderNode* nameCell = top;
        if (styled)
        {
            const auto color = m_DeviceNameToColor.find(name);
            top->uiBackgroundColor = static_cast<uint32_t>(color != m_DeviceNameToColor.end() ? color->second : 0);
            top->bHasBorder = 0;
            nameCell = CreateRowChildNode(top, nullptr, shown ? "  " + name : std::string(), view);
            if (!nameCell)
                return -1;
            nameCell->uiAlignment = 129;
            nameCell->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[1];
        }
        else
        {
            const int32_t width = LevelSize(view.rowLevelWidths, 2);
            // The name is measured with colFont because the top cell was switched to that size
            // above; measuring with the row font would shorten it to the wrong length.
            CopyText(top->szText, sizeof top->szText, shown ? ElideToWidth(name, width, colFont) : QString(), 64);
            top->iTextX = m_pPatchTabClient ? m_pPatchTabClient->GetTextXPos() : 1;
            top->iTextY = m_pPatchTabClient ? m_pPatchTabClient->GetTextYPos() : 1;
            top->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[1];
            top->bHasBorder = 1;
        }
        // The texts for the three cells below the name, in order of depth. The minor type is cut
        // to five characters to suit its narrow column.
        const std::string texts[3] = {shown ? GetShortChannelTypeName(channel.majorType) : std::string(),
                                      shown ? channel.minorType.substr(0, 5) : std::string(),
                                      shown ? channel.name : std::string()};
        ZSMatrixHeaderNode* parent = nameCell;
        for (const std::string& text : texts)
        {
            ZSMatrixHeaderNode* cell = CreateRowChildNode(parent, nullptr, text, view);
            if (!cell)
            {
                ZLOG(6, "Error while filling the Row headers");
                return -1;
            }
            cell->uiBackgroundColor = m_MatrixSettings.auiHeaderColors[1];
            if (!shown)
                cell->bEnabled = 0;
            parent = cell;
        }
        if (!shown)
        {
            top->bEnabled = 0;
            nameCell->bEnabled = 0;
        }
        ZSMatrixLineNodes nodes;
        // The line keeps a pointer to the top cell of its row, so the line maps must be emptied
        // whenever the row tree is torn down.
        nodes.m_pNameHeader = top;
        // A row that cannot be tied to a track is logged and stays in the tree; it does not make
        // the device fail.
        if (device.m_BankIndex != -1 && device.m_SlotIndex != -1 &&
            SetRowTrackNChannel(nodes, device.m_BankIndex, device.m_SlotIndex, ZSStripID(), channel.iId,
                                ZSMatrixLine(slot, line)) != 0)
            ZLOG(6, "SetRowTrackNChannel failed");
        ++line;
    }
    if (!shown)
    {
        root->bPlaceholder = 1;
        root->bEnabled = 0;
    }
    // Read after the rows are finished. A failure here returns -1 with the root already in its
    // slot, so the build stops but this device's rows remain in the tree.
    tqMixerNS::ZSMixerParamOwnershipInfo ownership;
    if (!ReadOwnership(device, ownership))
        return -1;
    root->bOwnedByThisHost = tqMixerAppUtils::IsDeviceOwnedByThisHost(ownership.m_Ownership) ? 1 : 0;
    return 0;
}

// ---- the builds ----

std::vector<const tqMixerNS::ZSVNDevice*>
ZCMatrixManager::SelectedDevices(const std::vector<tqMixerNS::ZSVNDevice>& devices, bool rows, bool outputs,
                                 int32_t& channels)
{
    // Picks the IO devices and hosts that the patch tab client has selected for this axis and adds
    // up their present channels. The list holds pointers into devices, so that vector must outlive
    // it and must not change meanwhile.
    std::vector<const tqMixerNS::ZSVNDevice*> selected;
    channels = 0;
    for (const tqMixerNS::ZSVNDevice& device : devices)
    {
        if (device.m_Kind != tqMixerNS::ZSVNDevice::eKindIODevice && device.m_Kind != tqMixerNS::ZSVNDevice::eKindHost)
            continue;
        // A device without a track handle cannot be selected.
        const int handle = TrackHandleOf(device.m_BankIndex, device.m_SlotIndex);
        // Without a client there is no selection to ask for, so no device is taken.
        if (handle == -1 || !m_pPatchTabClient ||
            !(rows ? m_pPatchTabClient->IsTrackHandleInRowSelection(handle)
                   : m_pPatchTabClient->IsTrackHandleInColSelection(handle)))
            continue;
        selected.push_back(&device);
        channels += GetDeviceChannelCount(device, outputs, true);
    }
    return selected;
}

// With a maximum of 16, three devices and 40 of 48 channels the result is 3 + 1 = 4. With 16
// devices and too few channels it stays at 16, and there is no root left for filler. A negative
// maximum gives 0.
int32_t ZCMatrixManager::DeviceRootCount(int32_t maxRoots, std::size_t devices, int32_t channels, int32_t minimum)
{
    // One root per device and a filler root when the channels do not reach the minimum, never more
    // than the view's maximum.
    return std::max(0, std::min(maxRoots, static_cast<int32_t>(devices) + (channels < minimum ? 1 : 0)));
}

void ZCMatrixManager::ResendAfterFailedBuild(bool rowTree)
{
    // The library is handed only the roots that were made: the slots after the failing device
    // hold none.
    if (ZSMatrixViewData* view = GetViewData(m_CurrentSubView))
        if (ZSMatrixHeaderTree* tree = rowTree ? view->pRowTree : view->pColTree)
        {
            // Slots are filled from 0 upwards, so the first empty one ends the count. If the
            // device in slot 2 failed after its root was stored, three roots remain; if the root
            // itself could not be made, two.
            int32_t made = 0;
            while (made < tree->iRootCount && tree->ppRoots[made])
                ++made;
            tree->iRootCount = made;
        }
    // The root count is corrected even without a control, as the tree stays in the view data.
    if (!m_pMatrixControl)
        return;
    if (rowTree)
        SendRowHeaders();
    else
        SendColumnHeaders();
}

bool ZCMatrixManager::ReadInventoryDevices()
{
    // Emptied first, so after a failed read the list does not offer devices of an earlier
    // inventory, also not to a later call that keeps the list.
    m_InventoryDevices.clear();
    return m_pMainWndInterface && m_pMainWndInterface->GetVNInventory(m_InventoryDevices) == 0;
}

// With keepDeviceList the devices from the last read are used again and the engine is not asked
// for the inventory. A sub view without device columns gives -1 before anything is changed.
int32_t ZCMatrixManager::BuildColumnHeaderTree(bool keepDeviceList)
{
    if (!IsColumnDeviceSubView(m_CurrentSubView))
        return -1;
    if (!keepDeviceList && !ReadInventoryDevices())
        return -1;
    // The build works with pointers into this copy, so m_InventoryDevices may be refilled in the
    // meantime without invalidating them.
    const std::vector<tqMixerNS::ZSVNDevice> devices = m_InventoryDevices;
    return BuildColumnHeaderTreeFromAssignedInventory(devices);
}

int32_t ZCMatrixManager::BuildRowHeaderTree(bool keepDeviceList)
{
    // Sub view 6 is the one whose rows are devices as well.
    if (m_CurrentSubView != 6)
        return -1;
    if (!keepDeviceList && !ReadInventoryDevices())
        return -1;
    const std::vector<tqMixerNS::ZSVNDevice> devices = m_InventoryDevices;
    return BuildRowHeaderTreeFromAssignedInventory(devices);
}

int32_t ZCMatrixManager::BuildColumnHeaderTreeFromAssignedInventory(const std::vector<tqMixerNS::ZSVNDevice>& devices)
{
    ZSMatrixViewData* view = GetViewData(m_CurrentSubView);
    Q_ASSERT_X(view != nullptr, "BuildColumnHeaderTreeFromAssignedInventory", "pViewData != 0");
    if (!view)
        return -1;
    // The old tree and the maps that describe it go together. From here on a failure leaves the
    // view without its previous columns.
    view->ClearColumnTree();
    m_ColLines.clear();
    m_ColTracks.clear();
    m_ColSlotDevices.clear();

    int32_t sum = 0;
    const std::vector<const tqMixerNS::ZSVNDevice*> selected =
        SelectedDevices(devices, false, ShowsDeviceOutputs(m_CurrentSubView), sum);
    const int32_t minimum = m_pPatchTabClient ? m_pPatchTabClient->GetMinColLines() : 48;
    // The number of roots is fixed before the first device is built, since the tree is created
    // with that many slots. Without view properties there is room for a single root.
    const int32_t rootCount =
        DeviceRootCount(view->pViewProperties ? view->pViewProperties->iMaxColRoots : 1, selected.size(), sum, minimum);
    view->pColTree = CreateHeaderTree(rootCount);
    if (!view->pColTree)
        return -1;
    SetHeaderTreeLevels(view->pColTree, view->colLevelHeights);

    BeginConfigCache();
    uint32_t slot = 0;
    int32_t result = 0;
    for (const tqMixerNS::ZSVNDevice* device : selected)
    {
        // The tree has room for the view's maximum of roots; the devices beyond it are not shown.
        if (static_cast<int32_t>(slot) >= rootCount)
            break;
        if (device->m_Kind == tqMixerNS::ZSVNDevice::eKindIODevice)
        {
            // An IO device chooses between channels and placeholder by its present count. A host,
            // below, chooses by its connection, so a connected host without channels gets a root
            // with no cells under it.
            if (CreateColumnHeaderForIOBox_ByStatus(slot, *device, *view) != 0)
            {
                ZLOG(6, "CreateColumnHeaderForIOBox_ByStatus failed.");
                result = -1;
                break;
            }
        }
        else
        {
            ZTChannelGroups groups;
            const int32_t grouped = GetDeviceChannelGroups(false, *device, groups);
            // The grouping result counts only for a connected host; for one that is not connected
            // the placeholder is built and a grouping error has no effect.
            const int32_t made = Field::IsConnected(*device)
                                     ? (grouped == 0 ? CreateColumnHeaderForDevice(slot, *device, *view, groups) : -1)
                                     : CreateColumnDevicePlaceholder(slot, *device, *view);
            if (made != 0)
            {
                result = -1;
                break;
            }
        }
        // Entered after success only, so a device that failed has no slot entry even if its root
        // is in the tree.
        m_ColSlotDevices[static_cast<int>(slot)] = SlotDeviceOf(*device);
        ++slot;
    }
    // The filler makes up the difference to the minimum: 10 channels of 48 leave 38 columns. It
    // needs a free slot, so it is left out when the devices have used up the view's maximum.
    if (result == 0 && sum < minimum && static_cast<int32_t>(slot) < rootCount)
        CreateFillerColumns(slot, minimum - sum, *view);
    // Placed after the loop, which is left by break and not by return, so the cache is released on
    // failure too.
    EndConfigCache();
    // Only the failed build is sent from here. After a success the caller gets 0 and the finished
    // tree waits in the view data.
    if (result != 0)
        ResendAfterFailedBuild(false);
    return result;
}

int32_t ZCMatrixManager::BuildRowHeaderTreeFromAssignedInventory(const std::vector<tqMixerNS::ZSVNDevice>& devices)
{
    ZSMatrixViewData* view = GetViewData(m_CurrentSubView);
    Q_ASSERT_X(view != nullptr, "BuildRowHeaderTreeFromAssignedInventory", "pViewData != 0");
    if (!view)
        return -1;
    // The row lines point at header nodes of this tree, so m_RowLines and m_RowTracks must be
    // emptied along with it, or they would keep pointers to nodes that are gone.
    view->ClearRowTree();
    m_RowLines.clear();
    m_RowTracks.clear();
    m_RowSlotDevices.clear();
    view->rowTypesShown.clear();

    int32_t sum = 0;
    // Rows count the present inputs, hence outputs is false, in agreement with the side
    // CreateRowHeaderForDevice lists.
    const std::vector<const tqMixerNS::ZSVNDevice*> selected = SelectedDevices(devices, true, false, sum);
    const int32_t minimum = m_pPatchTabClient ? m_pPatchTabClient->GetMinRowLines() : 48;
    const int32_t rootCount =
        DeviceRootCount(view->pViewProperties ? view->pViewProperties->iMaxRowRoots : 1, selected.size(), sum, minimum);
    view->pRowTree = CreateHeaderTree(rootCount);
    if (!view->pRowTree)
        return -1;
    SetHeaderTreeLevels(view->pRowTree, view->rowLevelWidths);

    uint32_t slot = 0;
    int32_t result = 0;
    for (const tqMixerNS::ZSVNDevice* device : selected)
    {
        if (static_cast<int32_t>(slot) >= rootCount)
            break;
        // IO devices and hosts take the same path here, because CreateRowHeaderForDevice tells
        // them apart itself and makes its own placeholder row.
        if (CreateRowHeaderForDevice(slot, *device, *view) != 0)
        {
            result = -1;
            break;
        }
        m_RowSlotDevices[static_cast<int>(slot)] = SlotDeviceOf(*device);
        ++slot;
    }
    // As in the column build, the missing rows are filled only when every selected device was
    // built and a slot remains: 16 channels of 48 leave 32 empty rows.
    if (result == 0 && sum < minimum && static_cast<int32_t>(slot) < rootCount)
        CreateFillerRows(slot, minimum - sum, *view);
    if (result != 0)
        ResendAfterFailedBuild(true);
    return result;
}
