// How the PATCH page follows the engine (see ipatchtab.h): the patch-view notifications the main
// window hands over on the GUI thread; the cache of the engine's
// track descriptions kept field by field; the mixer controls and parameters the main window passes
// on; and the grid updates they cause.
#include "ipatchtab.h"

#include <QCoreApplication>
#include <QEvent>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "itopbar.h"
#include "zcconvertutils.h"
#include "zcguicustomevent.h"
#include "zcmainwndinterface.h"
#include "zcutf8text.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zlog.h"
#include "zsmixercontrol.h"
#include "zsmixerparamdeviceinfo.h"
#include "zsmixerparamrecorddeleter.h"
#include "zsmixerparamscenes.h"
#include "zssurfaceapprecords.h"

// Surface records enter through NotifyView_SurfaceCInfo. A handed-over record is routed by the
// second and third parts of its control path and comes back into the same method under a concrete
// kind, provided the page is shown. A track list rebuilds m_TrackDescriptions, grouped by strip
// layer, and later field updates and delay times patch single entries by index, so they are
// refused or skipped until a list has brought that group. Posted mixer records arrive through
// customEvent and mostly go straight to the matrix manager. A result of 0 covers both applied and
// ignored input; refusals are negative.
#define PATCH_ASSERT(expr) Q_ASSERT_X((expr), Q_FUNC_INFO, #expr)

namespace {

// Key of the device buttons in both the row and the column selector maps.
constexpr int kDeviceMainButton = 3;
constexpr int kDevicesSubView = 6;
// These three are keys into m_TrackDescriptions, matched against the m_Layer of a strip. Group 16
// serves only as the fallback for delay times when group 18 is absent.
constexpr uint16_t kDelayGroups = 16;
constexpr uint16_t kLatencyGroups = 18;
constexpr uint16_t kLinkGroups = 10;

// The descriptions a field notification carries (like a track list); none for a plain record.
const std::vector<ZSPatchViewTrackDescription>* CarriedTracks(const ZSSurfaceControlInfo& info)
{
    // The pointer form of dynamic_cast gives null for another type instead of throwing. The
    // returned list still belongs to info and lives no longer than it does.
    const auto* list = dynamic_cast<const ZSSurfaceCInfoPatchView*>(&info);
    return list ? &list->m_Tracks : nullptr;
}

// The devices' output connections of a notification as the engine's parameter lists them.
std::unique_ptr<tqMixerNS::ZSMixerParamDevicesOutConnUpdate> ToOutConnMap(const ZSSurfaceCInfoDevicesOutConnData& data)
{
    auto map = std::make_unique<tqMixerNS::ZSMixerParamDevicesOutConnUpdate>();
    // The count comes with the notification, so it is clamped before it bounds the loop: -2
    // becomes 0, and anything above kMaxDevices becomes kMaxDevices.
    const int32_t count =
        std::max(0, std::min<int32_t>(data.m_DevicesValue, ZSSurfaceCInfoDevicesOutConnData::kMaxDevices));
    for (int32_t i = 0; i < count; ++i)
    {
        const ZSDeviceOutConnections& from = data.m_Devices[i];
        tqMixerNS::ZSDeviceOutConnEntry& to = map->m_Devices[i];
        to.m_DeviceID = from.m_Name.c_str();
        // The raw copy below is right only while both arrays have the same size; changing one of
        // them alone stops the build here.
        static_assert(sizeof to.m_Connections == sizeof from.m_Connections, "one int32 per output channel");
        std::memcpy(to.m_Connections, from.m_Connections, sizeof to.m_Connections);
        to.m_Value1 = from.m_ValueA;
        to.m_Value2 = from.m_ValueB;
    }
    // The clamped count is stored, not the one received, so it matches the entries filled above.
    map->m_Count = count;
    return map;
}

}  // namespace

// Answers -1 without a main window; otherwise the main window's own result is passed through.
int IPatchTab::GetParam(tqMixerNS::ZSMixerParam* param)
{
    return m_pMainWndInterface ? m_pMainWndInterface->GetMixerParam(param) : -1;
}

// ---- Surface control infos -----------------------------------------------------------------------

int IPatchTab::NotifyView_SurfaceCInfo(const ZSSurfaceControlInfo* info, int kind)
{
    // Q_ASSERT_X does nothing when QT_NO_DEBUG is defined, so such builds carry on past this line.
    PATCH_ASSERT(m_pMainWndInterface != 0);
    if (!info)
    {
        ZLOG(6, "IPatchTab::NotifyView_SurfaceCInfo: pSurfaceCInfo is NULL");
        return -4003;
    }
    switch (kind)
    {
    // Routing calls this method again with one of the concrete kinds and never with
    // eKindHandedOver, so the recursion goes one level deep.
    case eKindHandedOver:
    {
        const int result = NotifySurface_SurfaceControlInfo_General_IO(info);
        if (result != 0)
            ZLOG(6, "IPatchTab::NotifyView_SurfaceCInfo: Error on NotifySurface_SurfaceControlInfo_General_IO");
        return result;
    }
    case eKindFieldUpdate:
        return ApplyFieldUpdate(*info);
    case eKindTrackList:
    {
        const auto* list = dynamic_cast<const ZSSurfaceCInfoPatchView*>(info);
        return list ? OnTrackList(*list) : -1;
    }
    case eKindAssignmentPairs:
        // A record of another type is skipped and still answers 0, whereas a mistyped track list
        // or connection record answers -1.
        if (const auto* pairs = dynamic_cast<const ZSSurfaceDeviceChannelAssignmentPairsInfo*>(info))
            NotifyView_AssignmentPairsInfo(pairs);
        return 0;
    case eKindDevicesOutConnData:
    {
        const auto* data = dynamic_cast<const ZSSurfaceCInfoDevicesOutConnData*>(info);
        return data ? OnDevicesOutConnData(*data) : -1;
    }
    default:
        return 0;
    }
}

// A dropped record answers 0, so the caller can't tell it from an applied one. Calling
// NotifyView_SurfaceCInfo directly with a concrete kind bypasses this visibility check.
int IPatchTab::ApplyHandedOver(const ZSSurfaceControlInfo& info, int kind)
{
    // Dropped while hidden: the page catches up when it is shown and with the next track list.
    return IsShown() ? NotifyView_SurfaceCInfo(&info, kind) : 0;
}

// Turns the control path into a kind. For example, second part 1 with third part 7 becomes a field
// update, which ApplyFieldUpdate then sends to the sample-units handler. Info must not be null;
// NotifyView_SurfaceCInfo has checked that before calling.
int IPatchTab::NotifySurface_SurfaceControlInfo_General_IO(const ZSSurfaceControlInfo* info)
{
    const uint16_t second = info->m_ControlID.m_Path[1];
    const uint16_t third = info->m_ControlID.m_Path[2];
    // The whole records must come as their own types; a plain record with their address is
    // malformed and dropped.
    const auto applyTyped = [this, info](bool typed, int kind, const char* what) {
        // The type is tested before the visibility, so a malformed record answers -1 even while
        // the page is hidden.
        if (!typed)
        {
            ZLOG(6, "IPatchTab::NotifySurface_SurfaceControlInfo_General_IO: " << what << " without its data");
            return -1;
        }
        return ApplyHandedOver(*info, kind);
    };
    if (second == 1 || second == 2)
    {
        switch (third)
        {
        case 0:
            return applyTyped(dynamic_cast<const ZSSurfaceCInfoPatchView*>(info) != nullptr, eKindTrackList,
                              "track list");
        case 5:
            return applyTyped(dynamic_cast<const ZSSurfaceCInfoDevicesOutConnData*>(info) != nullptr,
                              eKindDevicesOutConnData, "devices-out connection data");
        // No type check is made for these four: CopyTrackField refuses a record that carries no
        // track list.
        case 6:
        case 7:
        case 8:
        case 9:
            return ApplyHandedOver(*info, eKindFieldUpdate);
        default:
            return 0;
        }
    }
    if (second == 3)
    {
        if (third != 5)
            return 0;
        return applyTyped(dynamic_cast<const ZSSurfaceDeviceChannelAssignmentPairsInfo*>(info) != nullptr,
                          eKindAssignmentPairs, "assignment pairs");
    }
    // The handlers behind these addresses read only members of the base record, so a plain
    // ZSSurfaceControlInfo is enough.
    if (second == 4 || second == 5 || second == 6)
        return ApplyHandedOver(*info, eKindFieldUpdate);
    return 0;
}

// Reads the path a second time because the kind only says "field update", not which field. A new
// field address has to be added both here and in NotifySurface_SurfaceControlInfo_General_IO, or
// it is silently answered with 0.
int IPatchTab::ApplyFieldUpdate(const ZSSurfaceControlInfo& info)
{
    const uint16_t second = info.m_ControlID.m_Path[1];
    const uint16_t third = info.m_ControlID.m_Path[2];
    if (second == 1 || second == 2)
    {
        switch (third)
        {
        case 6:
            return NotifySurface_SurfaceControlInfo_General_IO_Channel_AutoManual(info);
        case 7:
            return NotifySurface_SurfaceControlInfo_General_IO_Channel_SampleUnits(info);
        case 8:
            return NotifySurface_SurfaceControlInfo_General_IO_Channel_LatencyOnOff(info);
        case 9:
            return NotifySurface_SurfaceControlInfo_General_IO_Channel_LinkOnOff(info);
        default:
            return 0;
        }
    }
    switch (second)
    {
    case 4:
        return NotifySurface_SurfaceControlInfo_General_IO_DeviceColor(info);
    case 5:
        return NotifySurface_SurfaceControlInfo_General_IO_Mirror(info);
    case 6:
        return NotifySurface_SurfaceControlInfo_General_IO_TextChange(info);
    default:
        return 0;
    }
}

void IPatchTab::customEvent(QEvent* event)
{
    if (const ZCGUICustomEvent* posted = ZCGUICustomEvent::FromEvent(event))
    {
        // The main window's copy of a mixer control or parameter; the event keeps its copy.
        if (!IsShown())
            return;
        // The record belongs to the event, which Qt deletes after delivering it, so handlers must
        // copy whatever they want to keep.
        if (const tqMixerNS::ZSMixerBasicStruct* record = posted->GetMixerBasicStruct())
            NotifyView_MixerParam(record);
        return;
    }
    ZCGeneralTabPage::customEvent(event);
}

// Appends in list order, so a track's position within its group becomes the index that later
// updates use. Layers 18, 10, 18 put the first and third tracks at indexes 0 and 1 of group 18.
// The cache must be empty beforehand, or old entries would shift those indexes.
void IPatchTab::GroupTrackDescriptionsByStripType(const ZSSurfaceCInfoPatchView& list)
{
    for (const ZSPatchViewTrackDescription& track : list.m_Tracks)
        m_TrackDescriptions[track.m_StripID.m_Layer].push_back(track);
}

int IPatchTab::OnTrackList(const ZSSurfaceCInfoPatchView& list)
{
    // Without a manager nothing changes, not even the cache or the current sub view.
    if (!m_pMatrixManager)
        return 0;
    // The requested sub view takes effect together with the list that answers it, and both the
    // client and the manager are told before any strip data is handed on.
    m_CurrentSubView = m_RequestedSubView;
    m_Client.SetCurrentSubView(m_CurrentSubView);
    m_pMatrixManager->SetSubViewAndClearAssignments(m_CurrentSubView);
    // The device-to-device view lists no strips: the cache stays for the views that do.
    if (m_CurrentSubView != kDevicesSubView)
    {
        m_TrackDescriptions.clear();
        GroupTrackDescriptionsByStripType(list);
        m_pMatrixManager->UpdateStripInfoFromTrackDescriptions(m_TrackDescriptions);
    }
    // Comes last, once the sub view and the strip information are in place.
    return RefreshCurrentMatrixView(false);
}

int IPatchTab::OnDevicesOutConnData(const ZSSurfaceCInfoDevicesOutConnData& data)
{
    if (!m_pMatrixManager)
        return 0;
    // The map is only lent to the manager for the call and is destroyed when this method returns.
    const auto map = ToOutConnMap(data);
    return m_pMatrixManager->SendOrangeMarkups(map.get());
}

void IPatchTab::NotifyView_AssignmentPairsInfo(const ZSSurfaceDeviceChannelAssignmentPairsInfo* info)
{
    if (info && m_pMatrixManager)
        m_pMatrixManager->UpdateCurrentAssignments(*info);
}

// ---- The cache, field by field ---------------------------------------------------------------------

ZSPatchViewTrackDescription* IPatchTab::CachedTrack(uint16_t group, double index, const char* function)
{
    const auto found = m_TrackDescriptions.find(group);
    if (found == m_TrackDescriptions.end())
    {
        ZLOG(6, function << ": Element not found on map");
        return nullptr;
    }
    // Truncated toward zero; anything outside the group (negative, too large, not a number) is
    // refused before it is converted.
    const double truncated = std::trunc(index);
    // The negated comparison also catches not-a-number, which "truncated < 0.0" would let through.
    // In a group of three, 2.9 gives index 2, 3.0 is refused, and -0.4 truncates to zero and is
    // accepted as index 0.
    if (!(truncated >= 0.0) || truncated >= static_cast<double>(found->second.size()))
    {
        ZLOG(6, function << ": Index illegal");
        return nullptr;
    }
    return &found->second[static_cast<std::size_t>(truncated)];
}

// Copies one integer field from the carried description to the cached one. The accessor returns a
// reference to the chosen member, so the same function serves for reading and writing. The same
// index addresses the cached group and the carried list.
int IPatchTab::CopyTrackField(const ZSSurfaceControlInfo& info, uint16_t group,
                              int32_t& (*field)(ZSPatchViewTrackDescription&), const char* function)
{
    ZSPatchViewTrackDescription* cached = CachedTrack(group, info.m_Value, function);
    const std::vector<ZSPatchViewTrackDescription>* carried = CarriedTracks(info);
    if (!cached || !carried)
        return -1;
    // This conversion is in range only because CachedTrack has already accepted the value; keep it
    // after the null check.
    const auto index = static_cast<std::size_t>(std::trunc(info.m_Value));
    if (index >= carried->size())
        return -1;
    // The accessor takes a non-const reference while the carried list is const, hence the local
    // copy.
    ZSPatchViewTrackDescription source = (*carried)[index];
    field(*cached) = field(source);
    return 0;
}

// Like the three handlers after it, this changes only the cache and sends nothing to the grid. The
// index is the record's m_Value, and the result is -1 if the group or the entry is missing.
int IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_Channel_AutoManual(const ZSSurfaceControlInfo& info)
{
    return CopyTrackField(info, kLatencyGroups, &PatchTrack::AutoManual,
                          "IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_Channel_AutoManual");
}

int IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_Channel_SampleUnits(const ZSSurfaceControlInfo& info)
{
    return CopyTrackField(info, kLatencyGroups, &PatchTrack::DelayUnit,
                          "IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_Channel_SampleUnits");
}

int IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_Channel_LatencyOnOff(const ZSSurfaceControlInfo& info)
{
    return CopyTrackField(info, kLatencyGroups, &PatchTrack::Latency,
                          "IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_Channel_LatencyOnOff");
}

// Link state is kept under group 10, not under the latency group used by the three handlers above.
int IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_Channel_LinkOnOff(const ZSSurfaceControlInfo& info)
{
    return CopyTrackField(info, kLinkGroups, &PatchTrack::Link,
                          "IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_Channel_LinkOnOff");
}

// Here the group comes from the first part of the path, so a name can change in whichever group is
// cached. The text is in the base record, so no carried track list is needed.
int IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_TextChange(const ZSSurfaceControlInfo& info)
{
    ZSPatchViewTrackDescription* cached = CachedTrack(
        info.m_ControlID.m_Path[0], info.m_Value, "IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_TextChange");
    if (!cached)
        return -1;
    // Capping the length at one less than the buffer leaves room for the terminator and cuts a
    // longer name.
    const std::size_t length = strnlen(info.m_Text, sizeof cached->m_Name - 1);
    std::memcpy(cached->m_Name, info.m_Text, length);
    cached->m_Name[length] = '\0';
    return 0;
}

// Finds the device's row button by track handle and applies the colour to the column button at the
// same position. This relies on both button lists holding the devices in the same order.
int IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_DeviceColor(const ZSSurfaceControlInfo& info)
{
    std::vector<ZSSelectorBtn>& rows = m_RowSelectorBtns[kDeviceMainButton];
    const int handle = info.m_ControlID.m_Path[4];
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [handle](const ZSSelectorBtn& button) { return button.iTrackHandle == handle; });
    // An unknown device is ignored before the counter moves, so it doesn't bring the matrix
    // refresh closer.
    if (row == rows.end())
        return 0;
    ++m_ColorUpdateCount;
    // A colour number outside int32 is no palette entry: it becomes 0, no colour.
    const double value = std::trunc(info.m_Value);
    // Not-a-number fails both comparisons and so also becomes 0; the range test has to come before
    // the cast.
    const int32_t colorIndex = value >= 0.0 && value <= 2147483647.0 ? static_cast<int32_t>(value) : 0;
    const int position = static_cast<int>(row - rows.begin());
    row->iColorIndex = colorIndex;
    emit RefreshRowColorBtns(*row, position);
    std::vector<ZSSelectorBtn>& columns = m_ColSelectorBtns[kDeviceMainButton];
    if (position < static_cast<int>(columns.size()))
    {
        ZSSelectorBtn& column = columns[static_cast<std::size_t>(position)];
        column.iColorIndex = colorIndex;
        emit RefreshColColorBtns(column, position);
        if (m_pMatrixManager)
        {
            const uint32_t color = ZCPaletteColorUtils(this).GetPaletteColor(static_cast<unsigned>(colorIndex));
            const int blank = column.strCaption.indexOf(QLatin1Char(' '));
            // The manager looks for the device name without its number: "5. Laptop" gives "Laptop"
            // and "1. Box A" gives "Box A", because only the first blank splits. A caption without
            // a blank is used whole.
            const QString name = blank < 0 ? column.strCaption : column.strCaption.mid(blank + 1);
            m_pMatrixManager->SetMatrixDeviceColor(name.toStdString(), static_cast<int>(color));
        }
    }
    // Colours come one device at a time, so the matrix is refreshed once per round: with five
    // column buttons, the fifth matched update refreshes it and restarts the count.
    if (m_ColorUpdateCount >= static_cast<int>(columns.size()))
    {
        m_ColorUpdateCount = 0;
        emit RefreshMatrix();
    }
    return 0;
}

int IPatchTab::NotifySurface_SurfaceControlInfo_General_IO_Mirror(const ZSSurfaceControlInfo& info)
{
    const uint16_t subView = info.m_ControlID.m_ViewID.m_SubView;
    // Sub views 6, 8 and 9 become 12, 13 and 14. Others become -1, and the signal is still sent,
    // so receivers must expect that value.
    const int value = subView == 6 ? 12 : subView == 8 ? 13 : subView == 9 ? 14 : -1;
    // No sub-view tab bar on this page: the signal is the whole mirror.
    emit handleChangeSubViewByMirror(value);
    return 0;
}

// ---- Mixer controls and parameters -----------------------------------------------------------------

void IPatchTab::NotifyView_MixerParam(const tqMixerNS::ZSMixerBasicStruct* record)
{
    // NotifyView_MixerControl and NotifyView_DelayTime use the manager without testing it, so this
    // check has to stay ahead of them.
    if (!record || !m_pMatrixManager)
        return;
    if (record->m_Kind == tqMixerNS::eMixerStructKind_Control)
    {
        // The casts here and below are unchecked: m_Kind, and then m_Type for parameters, must
        // truthfully name the record's real type.
        NotifyView_MixerControl(*static_cast<const tqMixerNS::ZSMixerControl*>(record));
        return;
    }
    if (record->m_Kind != tqMixerNS::eMixerStructKind_Param)
        return;
    PATCH_ASSERT(m_pMainWndInterface != 0);
    if (!m_pMainWndInterface)
        return;
    const auto& param = *static_cast<const tqMixerNS::ZSMixerParam*>(record);
    // May be null, so the preset cases test it before use.
    ITopBar* topBar = m_pMainWndInterface->GetTopBar();
    switch (param.m_Type)
    {
    case tqMixerNS::eMixerParamType_PresetsName:
        if (topBar)
        {
            const auto& rename = static_cast<const tqMixerNS::ZSMixerParamRenamePreset&>(param);
            topBar->SetPresetLabel(QString::fromUtf8(rename.m_NewName.c_str()));
        }
        return;
    case tqMixerNS::eMixerParamType_PresetsCurrentChannelName:
        if (topBar)
        {
            const auto& preset = static_cast<const tqMixerNS::ZSMixerParamPresetName&>(param);
            topBar->SetPresetLabel(QString::fromUtf8(preset.m_Name.c_str()));
        }
        return;
    case tqMixerNS::eMixerParamType_PresetsDirty:
        if (topBar)
            topBar->RefreshPresetLabel();
        return;
    case tqMixerNS::eMixerParamType_SysInvVNDeviceName:
    case tqMixerNS::eMixerParamType_FullInventory:
        RefreshForInventoryChange();
        return;
    default:
        return;
    }
}

// Picks the grid update from the control's section and number; unlisted pairs are ignored. The
// result is always 0, even when NotifyView_DelayTime reports a failure.
int IPatchTab::NotifyView_MixerControl(const tqMixerNS::ZSMixerControl& control)
{
    const tqMixerNS::ZSTrackID track = control.GetTrackID();
    // The first 256 characters are the value text; a unit name follows.
    const QString text = Utf8Field(control.m_Text, 256);
    const double truncated = std::trunc(control.m_Value);
    // Converting a double outside the int32 range is undefined in C++, so such values, and
    // not-a-number, become 0. A value of 1.9 becomes 1.
    const int32_t value = truncated >= -2147483648.0 && truncated <= 2147483647.0 ? static_cast<int32_t>(truncated) : 0;
    const int32_t section = control.m_ControlRef.m_Section;
    const int32_t number = control.m_ControlRef.m_Param;
    ZCMatrixManager& manager = *m_pMatrixManager;
    switch (section)
    {
    case 0:
        if (number == 5)
            manager.SetTrackValue(track, control.m_Value);
        else if (number == 10)
            NotifyView_DelayTime(control);
        else if (number == 17)
            manager.UpdateTrackNodes(track, eTrackNodeUpdate_Image, eTrackNode_OnOff, text, value);
        break;
    case tqMixerNS::eSection_Output:
        if (number == tqMixerNS::eOutputControl_Tap)
            manager.UpdateTrackNodes(track, eTrackNodeUpdate_Image, eTrackNode_InPrePost, text, value);
        break;
    case tqMixerNS::eSection_ChannelName:
        // An empty text leaves the name already shown in place.
        if (!text.isEmpty())
            manager.UpdateTrackNodes(track, eTrackNodeUpdate_Text, eTrackNode_Name, text, -1);
        break;
    case tqMixerNS::eSection_Delay:
        switch (number)
        {
        case 4:
            // Reads the second part of the text buffer, from character 256 to its end, while the
            // value text goes to the node below.
            manager.UpdateDelayTagText(track, Utf8Field(control.m_Text + 256, sizeof control.m_Text - 256));
            manager.UpdateTrackNodes(track, eTrackNodeUpdate_Text, eTrackNode_DelayValue, text, -1);
            break;
        case 6:
            manager.UpdateTrackNodes(track, eTrackNodeUpdate_Image, eTrackNode_OnOff, text, value);
            // Updates the same on/off node as number 17 of section 0.
            break;
        case 7:
            manager.UpdateTrackNodes(track, eTrackNodeUpdate_Image, eTrackNode_AutoManual, text, value);
            break;
        case 8:
            manager.UpdateTrackNodes(track, eTrackNodeUpdate_Image, eTrackNode_DelayUnits, text, value);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return 0;
}

// Updates the grid first and then the cached display text. A missing group therefore returns -7
// although the grid already shows the new time.
int IPatchTab::NotifyView_DelayTime(const tqMixerNS::ZSMixerControl& control)
{
    // Bit 0: a value still being dragged, not yet the engine's.
    if ((control.m_Extra1 & 1) != 0)
        return 0;
    const QString valueText = Utf8Field(control.m_Text, 256);
    const char* unitName = control.m_Text + 256;
    // Bounded by what remains of the buffer, so a unit name without a terminator is not read past
    // the end.
    const std::size_t unitLength = strnlen(unitName, sizeof control.m_Text - 256);
    m_pMatrixManager->UpdateDelayTime(control.GetTrackID(), Utf8Field(unitName, unitLength), valueText,
                                      control.m_Extra1);
    // Group 18 is preferred; group 16 is tried only when 18 is not cached.
    auto group = m_TrackDescriptions.find(kLatencyGroups);
    if (group == m_TrackDescriptions.end())
        group = m_TrackDescriptions.find(kDelayGroups);
    if (group == m_TrackDescriptions.end())
    {
        ZLOG(6, "IPatchTab::NotifyView_DelayTime: Element not found on map");
        return -7;
    }
    const int32_t index = control.m_ControlRef.m_TrackIndex;
    // The cast to an unsigned type is valid only after the negative test. An index outside the
    // group leaves the cache alone and answers 0.
    if (index < 0 || static_cast<std::size_t>(index) >= group->second.size())
        return 0;
    std::string parsed;
    ZCConvertUtils::ParseDelayValue(valueText.toStdString(),
                                    ZCConvertUtils::GetDelayUnitFromString(std::string(unitName, unitLength).c_str()),
                                    parsed);
    ZSPatchViewTrackDescription& cached = group->second[static_cast<std::size_t>(index)];
    // Longer text is cut to leave room for the terminator; an empty result clears the cached text.
    const std::size_t length = std::min(parsed.size(), sizeof cached.m_DisplayText - 1);
    std::memcpy(cached.m_DisplayText, parsed.data(), length);
    cached.m_DisplayText[length] = '\0';
    return 0;
}
