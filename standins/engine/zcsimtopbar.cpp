// The simulated console's top-bar answers (see zcsimtopbar.h).
#include "zcsimtopbar.h"

#include <cstdlib>
#include <cstring>

#include "zcsimnotifier.h"
#include "zctx_app_interface.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixercontrol.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zsmixerparamvnmonitoring.h"
#include "zssurfacecontrolinfo.h"
#include "zssurfaceevent.h"

using namespace tqMixerNS;

namespace {
// Answers the top bar's reads from fixed tables and a little state, and takes its writes. The
// object itself holds just the current channel and a counter of load reads; names and colours that
// were set live in the control store, keyed by track and section, so ChannelName and TrackRgb look
// there first and fall back to the tables here. A selection arrives through OnControlSet and ends
// in Select, which sets the m_Current that GetControl, OnRename and EnqueueChannelInfo then work
// on.
constexpr uint16_t kLastTopBarTab = 5;
// A bit mask: other bits set in m_Extra1 do not matter.
constexpr int32_t kColourPreviewFlag = 8;

struct ZSPaletteRow
{
    const char* m_Name;
    uint8_t m_Red, m_Green, m_Blue;
};
// The console's colours, in palette order; a track's colour is its index into this list.
constexpr ZSPaletteRow kPalette[ZCSimTopBar::kPaletteSize] = {
    {"Red", 0xd0, 0x30, 0x30},    {"Orange", 0xe0, 0x80, 0x20}, {"Yellow", 0xe0, 0xc8, 0x30},
    {"Lime", 0x90, 0xc8, 0x30},   {"Green", 0x30, 0xb0, 0x50},  {"Teal", 0x30, 0xa8, 0xa0},
    {"Cyan", 0x40, 0xc0, 0xe0},   {"Sky", 0x50, 0x90, 0xe0},    {"Blue", 0x30, 0x60, 0xd0},
    {"Violet", 0x80, 0x50, 0xd0}, {"Purple", 0xa8, 0x40, 0xc0}, {"Pink", 0xe0, 0x60, 0xa8},
    {"Rose", 0xe8, 0x90, 0xa0},   {"Brown", 0x90, 0x60, 0x30},  {"Grey", 0x90, 0x90, 0x90},
    {"White", 0xf0, 0xf0, 0xf0},
};

// The names tracks have until they are renamed, by track type: a numbered prefix ("Ch 1" is the
// first input), or the one name of a type the console holds once.
struct ZSDefaultName
{
    int32_t m_TrackType;
    const char* m_Name;
    bool m_bNumbered;
};
// A type without a row, such as 9, has an empty default name, which ChannelName replaces with a
// "Trk" number.
constexpr ZSDefaultName kDefaultNames[] = {
    {0, "Ch", true},    {1, "Grp", true}, {2, "Aux", true},  {3, "L-R", false}, {4, "Center", false},
    {5, "Mono", false}, {6, "Mtx", true}, {7, "Cue", false}, {8, "Talk", true}, {12, "DCA", true},
};

// Neighbouring tracks step one entry through the palette and each next type starts five entries
// further on, wrapping at 16: type 2, index 7 gives 17 % 16 = 1, Orange.
uint32_t ColourIndex(const ZSTrackID& track)
{
    return static_cast<uint32_t>(track.m_TrackType * 5 + track.m_Index) % ZCSimTopBar::kPaletteSize;
}

// The trailing -1 values say that the control belongs to the track's section as a whole;
// GetControl and GetDefaultName ask for the same -1 in element, sub-element and parameter.
ZCSimControlStore::ZTKey KeyOf(const ZSTrackID& track, int32_t section)
{
    return {track.m_TrackType, track.m_Index, section, -1, -1, -1};
}

// Parameter records carry no size: the type id says which record it is (the program's registry).
template <typename T>
T& As(ZSMixerParam& record)
{
    // The cast is unchecked, so T has to be the record that belongs to the m_Type just switched
    // on.
    return static_cast<T&>(record);
}

bool IsCurrentChannelControl(const ZSMixerControl& control)
{
    const ZSControlID& id = control.m_ControlRef;
    // The size is part of the test because callers go on to cast the control to ZSMixerControlExt
    // and reach for its payload.
    return id.m_TrackType == eTrackType_App && id.m_TrackIndex == 0 && id.m_Section == -1 &&
           control.m_Size >= static_cast<int32_t>(sizeof(ZSMixerControlExt));
}
}  // namespace

void ZCSimTopBar::Reset()
{
    m_Current = ZSTrackID(0, 0);
    m_LoadReads = 0;
}

bool ZCSimTopBar::GetParam(ZSMixerParam& record, int& result)
{
    switch (record.m_Type)
    {
    case eMixerParamType_SysInvCPUUsage:
    {
        // A server at a modest, moving load: never near the overload figure.
        auto& load = As<ZSMixerParamCPUUsage>(record);
        // Successive reads give 20, 23, 26, 29, 32, 35 and then 20 again; the second and peak
        // figures run ten above, so they stay at 45 or below.
        const int32_t step = static_cast<int32_t>(m_LoadReads++ % 6);
        load.m_CPUUsage = 20 + step * 3;
        load.m_SecondUsage = load.m_CPUUsage + 10;
        load.m_PeakUsage = static_cast<uint32_t>(load.m_SecondUsage);
        break;
    }
    case eMixerParamType_MixerSettingLockOptions:
    {
        // Unlocked, nothing locked; the password field stays empty.
        auto& lock = As<ZSMixerParamLockOptions>(record);
        lock.m_IsLocked = 0;
        std::memset(lock.m_Password, 0, sizeof lock.m_Password);
        lock.m_LockPlugins = lock.m_LockRouting = lock.m_LockSurface = lock.m_PasswordEnabled = 0;
        std::memset(lock.m_MoreLockOptions, 0, sizeof lock.m_MoreLockOptions);
        break;
    }
    case eMixerParamType_ColorPalette:
    {
        auto& palette = As<ZSMixerParamColorPalette>(record);
        palette.m_Count = kPaletteSize;
        for (int i = 0; i < kPaletteSize; ++i)
        {
            ZSColorPaletteEntry& entry = palette.m_Colors[i];
            entry.m_Name = kPalette[i].m_Name;
            entry.m_Red = kPalette[i].m_Red;
            entry.m_Green = kPalette[i].m_Green;
            entry.m_Blue = kPalette[i].m_Blue;
        }
        break;
    }
    case eMixerParamType_MixerSettingTempo:
        As<ZSMixerParamDouble>(record).m_DoubleValue = kDefaultTempo;
        break;
    default:
        return false;
    }
    result = 0;
    return true;
}

int ZCSimTopBar::CheckSet(const ZSMixerParam& record) const
{
    if (record.m_Type != eMixerParamType_MixerSettingTempo)
        return 0;
    // NaN fails the comparisons in IsTempo, so it is refused just as 0 and 999.5 are.
    return IsTempo(static_cast<const ZSMixerParamDouble&>(record).m_DoubleValue) ? 0 : kOutOfRange;
}

bool ZCSimTopBar::GetControl(ZSMixerControl& control) const
{
    // Has to come first: this control's track type is the application's, which the test further
    // down turns away.
    if (IsCurrentChannelControl(control))
    {
        static_cast<ZSMixerControlExt&>(control).SetPayloadTrackID(m_Current);
        return true;
    }
    const ZSTrackID track = control.GetTrackID();
    if (track.m_TrackType < 0 || track.m_Index < 0 || track.m_TrackType == eTrackType_App)
        return false;
    const ZSControlID& id = control.m_ControlRef;
    if (id.m_Element != -1 || id.m_SubElement != -1 || id.m_Param != -1)
        return false;
    if (id.m_Section == kColourSection)
    {
        const ZSPaletteRow& row = kPalette[ColourIndex(track)];
        control.m_Value = ColourIndex(track);
        // The colour also as a decimal RGB number, for the readers that take the text.
        const unsigned rgb = (unsigned{row.m_Red} << 16) | (unsigned{row.m_Green} << 8) | row.m_Blue;
        // Red, 0xd03030, becomes the text "13643824", while m_Value keeps the palette index 0.
        CopyTextField(control.m_Text, sizeof control.m_Text, std::to_string(rgb).c_str());
        return true;
    }
    return false;
}

bool ZCSimTopBar::IsCurrentChannelControl(const ZSMixerControl& control)
{
    // The leading :: picks the function of the unnamed namespace; without it this member would
    // call itself for ever.
    return ::IsCurrentChannelControl(control);
}

bool ZCSimTopBar::IsColourPreview(const ZSMixerControl& control)
{
    return control.m_ControlRef.m_Section == kColourSection && (control.m_Extra1 & kColourPreviewFlag) != 0;
}

int ZCSimTopBar::OnControlSet(const ZSMixerControl& control, const ZTTrackCount& tracksOfType, bool& changed)
{
    // Set before the early returns, so the caller can read it after any answer.
    changed = false;
    // Just a value of exactly 1.0 selects; another value is accepted with 0 and does nothing.
    // Passing this test also makes the cast below valid.
    if (!IsCurrentChannelControl(control) || control.m_Value != 1.0)
        return 0;
    const ZSTrackID track = static_cast<const ZSMixerControlExt&>(control).GetPayloadTrackID();
    if (track.m_TrackType < 0 || track.m_Index < 0)
        return 0;  // the program's empty key: no channel to select
    return Select(track, tracksOfType(track.m_TrackType), changed);
}

bool ZCSimTopBar::IsChannel(const ZSTrackID& track, int tracksOfType)
{
    return track.m_TrackType >= 0 && track.m_Index >= 0 && track.m_Index < tracksOfType;
}

int ZCSimTopBar::Select(const ZSTrackID& track, int tracksOfType, bool& changed)
{
    changed = false;
    // Every view reads the current channel's controls, name and preset: a track the configuration
    // does not hold would show a strip that is not there, and be kept for the next run.
    if (!IsChannel(track, tracksOfType))
        return kOutOfRange;
    // Compared before the assignment, after which the two would be equal.
    changed = !(track == m_Current);
    m_Current = track;
    return 0;
}

bool ZCSimTopBar::OnRename(const ZSSurfaceEvent& event, ZCSimControlStore& controls,
                           ZCSimControlStore::ZTKey& key) const
{
    const uint16_t* path = event.m_ControlID.m_Path;
    // The exact size is what marks the event as a string event, so it is checked before the cast
    // below.
    if (event.m_Size != sizeof(ZSSurfaceEvent_String) || path[0] != 0 || path[1] != 1 || path[2] != 0)
        return false;
    const auto& text = static_cast<const ZSSurfaceEvent_String&>(event);
    ZCSimControlStore::ZSEntry entry;
    // The length is bounded by the field, as a text that fills it may have no terminating zero.
    entry.m_Text.assign(text.m_Text, strnlen(text.m_Text, sizeof text.m_Text));
    // The path is the same for any track, so the name goes to whichever channel is current at this
    // moment.
    key = KeyOf(m_Current, kNameSection);
    controls.Put(key, entry);
    return true;
}

bool ZCSimTopBar::IsTabViewShown(const ZSSurfaceEvent& event, uint16_t& view)
{
    const uint16_t* path = event.m_ControlID.m_Path;
    // Written whatever the answer is, so view means a tab only when the result is true.
    view = event.m_ControlID.m_ViewID.m_View;
    // The last path part has to repeat the view: view 3 needs the path 1, 0, 3 with value 1.0.
    return path[0] == 1 && path[1] == 0 && path[2] == view && event.m_Value == 1.0 && view <= kLastTopBarTab;
}

void ZCSimTopBar::EnqueueChannelInfo(ZCSimNotifier& notifier, const ZCSimControlStore& controls, uint16_t view) const
{
    const std::string name = ChannelName(m_Current, controls);
    const int32_t ordinal = m_Current.m_Index;
    // The name and index are captured by value, so the queued function needs neither this object
    // nor the store when it runs, and reports the channel that was current when it was queued.
    notifier.Enqueue([name, ordinal, view](ZCTx_App_Interface* client) {
        ZSSurfaceControlInfo info;
        info.m_ControlID.m_ViewID.m_View = view;
        // The path 0, 1, 0 is the one OnRename accepts, so the name is shown on the control that
        // renames it.
        info.m_ControlID.m_Path[0] = 0;
        info.m_ControlID.m_Path[1] = 1;
        info.m_ControlID.m_Path[2] = 0;
        // Counts from 0, unlike the number in the name: "Ch 1" is sent with 0.
        info.m_Value = ordinal;
        CopyTextField(info.m_Text, sizeof info.m_Text, name.c_str());
        // The wrapper points at info on this function's stack, so the pointer holds only during
        // the call.
        ZSNotificationWrapper wrapper{&info, ZSNotificationWrapper::eFamilySurfaceControlInfo, 0};
        client->NotifySurface(&wrapper);
    });
}

std::string ZCSimTopBar::ChannelName(const ZSTrackID& track, const ZCSimControlStore& controls) const
{
    // A stored entry wins even when its text is empty; the default is used only when there is no
    // entry.
    if (const ZCSimControlStore::ZSEntry* stored = controls.Find(KeyOf(track, kNameSection)))
        return stored->m_Text;
    const std::string name = DefaultName(track);
    // Type 9, index 2 has no default and becomes "Trk 3".
    return name.empty() ? "Trk " + std::to_string(track.m_Index + 1) : name;
}

std::string ZCSimTopBar::DefaultName(const ZSTrackID& track)
{
    // Type 12, index 2 gives "DCA 3"; an unnumbered type ignores the index, so type 3 is "L-R" for
    // any.
    for (const ZSDefaultName& row : kDefaultNames)
        if (row.m_TrackType == track.m_TrackType)
            return row.m_bNumbered ? std::string(row.m_Name) + ' ' + std::to_string(track.m_Index + 1) : row.m_Name;
    return std::string();
}

bool ZCSimTopBar::GetDefaultName(ZSMixerControl& control, int tracksOfType)
{
    const ZSTrackID track = control.GetTrackID();
    const ZSControlID& id = control.m_ControlRef;
    if (id.m_Section != kNameSection || id.m_Element != -1 || id.m_SubElement != -1 || id.m_Param != -1 ||
        track.m_Index < 0 || track.m_Index >= tracksOfType)
        return false;
    const std::string name = DefaultName(track);
    // Leaves before the first write to control, which keeps it untouched whenever the answer is
    // false.
    if (name.empty())
        return false;
    control.m_Value = 0.0;
    CopyTextField(control.m_Text, sizeof control.m_Text, name.c_str());
    return true;
}

uint32_t ZCSimTopBar::TrackRgb(const ZSTrackID& track, const ZCSimControlStore& controls)
{
    const ZCSimControlStore::ZSEntry* stored = controls.Find(KeyOf(track, kColourSection));
    // The index stays a double until it is bounded, since converting a NaN, negative or huge value
    // to an unsigned integer is undefined. The negated comparison below sends NaN as well as
    // negatives to entry 0; 20.0 ends at 15 and 3.7 at 3.
    const double index = stored != nullptr ? stored->m_Value : static_cast<double>(ColourIndex(track));
    // An index outside the palette is held to its nearest entry, as the program's top bar does.
    const uint32_t entry = !(index >= 0.0)         ? 0u
                           : index >= kPaletteSize ? kPaletteSize - 1
                                                   : static_cast<uint32_t>(index);
    const ZSPaletteRow& row = kPalette[entry];
    return (uint32_t{row.m_Red} << 16) | (uint32_t{row.m_Green} << 8) | row.m_Blue;
}
