// The simulated console's channel-preset road: the preset reads (3001 to 3007), the rename (3005),
// the commands 3001 to 3020 applied to the current channel's controls, and the dirty state that a
// control write or a new current channel changes. Under the engine lock throughout.
#include "zcsimconsole.h"
#include "zcsimstatefile.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "utils/zlog.h"
#include "zemixercommandtype.h"
#include "zemixercontrolids.h"
#include "zemixerparamtype.h"
#include "zsmixercontrol.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamscenes.h"
#include "zsmixerpresetcommand.h"
#include "zssavetarget.h"
#include "zutf8cut.h"

using namespace tqMixerNS;

namespace {
// The plug-in slot copy and paste carry the rack's controls.
// A main-mix fader (section 7, bank 0, control 0: bank -1 is the strip's output width) and an aux
// send level, as the presets and the channel strip address them.
constexpr int32_t kFaderBank = 0;

std::string Text(const char* field, std::size_t width)
{
    return std::string(field, TextFieldLength(field, width));
}

template <typename T>
const T* As(const ZSMixerCommand& command)
{
    return command.m_Size >= T::kSize ? static_cast<const T*>(&command) : nullptr;
}

// The selectors behind a paste or load record; false when the count does not fit the record.
template <typename T>
bool SelectorsOf(const T& command, std::vector<ZSControlSelector>& out)
{
    using Block = ZSPresetCommandBlock<T>;
    if (command.m_Count < 0 || static_cast<std::size_t>(command.m_Count) > Block::Room(command))
        return false;
    const ZSControlSelector* first = Block::Selectors(command);
    out.assign(first, first + command.m_Count);
    return true;
}

// The name a preset takes from the file it is saved to: the file's name without its folder and
// its extension, cut to what a preset name holds (never inside a UTF-8 character).
std::string PresetNameOfFile(const std::string& path)
{
    std::string name = SimFile_LeafOf(path);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return Utf8Cut(name, ZCSimPresets::kMaxNameBytes);
}

void MakeFolder(const std::string& path)
{
    ::mkdir(path.c_str(), 0700);
}
}  // namespace

void ZCSimConsole::SeedPresets(const ZSSimFixture& fixture)
{
    const std::string file = UserPresetsFile();
    if (!file.empty())
        MakeFolder(fixture.m_SessionsRoot + "/Presets");
    SimState_RemoveLeftovers(file);
    m_Presets.Reset("");
}

std::string ZCSimConsole::UserPresetsFile() const
{
    return m_Fixture.m_SessionsRoot.empty() ? std::string() : m_Fixture.m_SessionsRoot + "/Presets/UserPresets.xps";
}

void ZCSimConsole::AdoptPresets(ZCSimPresets::ZSUserFileRead&& read)
{
    std::string notice;
    m_Presets.AdoptUserFile(UserPresetsFile(), std::move(read), notice);
    if (!notice.empty())
        TellUser(notice);
}

bool ZCSimConsole::GetPresetParam(ZSMixerParam& record, int& result)
{
    const ZSTrackID current = m_TopBar.CurrentChannel();
    switch (record.m_Type)
    {
    case eMixerParamType_PresetsFactoryPresetNames:
    {
        const std::string yaml = m_Presets.FactoryYaml();
        result = static_cast<ZSMixerParamMemObj&>(record).m_Data.Assign(yaml.data(), yaml.size());
        return true;
    }
    case eMixerParamType_PresetsUser:
    {
        auto& names = static_cast<ZSMixerParamPresetName&>(record);
        const std::vector<std::string> users = m_Presets.UserNames();
        names.m_Count = static_cast<int32_t>(users.size());
        for (std::size_t i = 0; i < users.size(); ++i)
            names.m_Names[i] = users[i].c_str();
        result = 0;
        return true;
    }
    case eMixerParamType_PresetsFile:
    {
        auto& names = static_cast<ZSMixerParamPresetName&>(record);
        const std::string path = names.m_Names[0].c_str();
        std::vector<ZSSimPreset> presets;
        std::string error;
        result =
            ZCSimPresets::IsUsablePath(path) ? ZCSimPresets::ReadFile(path, presets, error) : ZCSimPresets::kMissing;
        if (result == ZCSimPresets::kMissing)
            result = ZCSimPresets::kUnknown;
        if (result != 0)
        {
            ZLOG(4, "preset file refused: " << error.c_str());
            // The place and the reason go back with the refusal, for the user to read.
            names.m_Name = Utf8Cut(error, names.m_Name.capacity()).c_str();
            return true;
        }
        const std::size_t count = std::min<std::size_t>(presets.size(), ZSMixerParamPresetName::kMaxNames);
        names.m_Count = static_cast<int32_t>(count);
        for (std::size_t i = 0; i < count; ++i)
            names.m_Names[i] = presets[i].m_Name.c_str();
        return true;
    }
    case eMixerParamType_PresetsCurrentPresetInfo:
    {
        const ZSSimChannelPreset& channel = m_Presets.Channel(current);
        auto& info = static_cast<ZSMixerParamStr&>(record);
        info.m_Str = channel.m_Name.c_str();
        info.m_Value = channel.m_State;
        result = 0;
        return true;
    }
    case eMixerParamType_PresetsDirty:
        record.m_Value = m_Presets.Channel(current).m_bDirty ? 1 : 0;
        result = 0;
        return true;
    case eMixerParamType_PresetsCurrentChannelName:
    {
        const ZSSimChannelPreset& channel = m_Presets.Channel(current);
        auto& name = static_cast<ZSMixerParamPresetName&>(record);
        name.m_Name = channel.m_Name.c_str();
        name.m_Value = channel.m_bDirty ? 1 : 0;
        result = 0;
        return true;
    }
    default:
        return false;
    }
}

bool ZCSimConsole::SetPresetParam(ZSMixerParam& record, int& result)
{
    if (record.m_Type == eMixerParamType_PresetsCurrentChannelName)
    {
        // The current channel's preset name and dirty state, as a test or a surface puts them.
        const std::string name = static_cast<const ZSMixerParamPresetName&>(record).m_Name.c_str();
        // The name a save to a file gives the preset.
        if (RefusesText("the current channel's preset name", name))
            return result = kTextNotKept, true;
        ZSSimChannelPreset& channel = m_Presets.Channel(m_TopBar.CurrentChannel());
        // Held as a preset's name is, so that the current state keeps it whole.
        channel.m_Name = Utf8Cut(name, ZCSimPresets::kMaxNameBytes);
        channel.m_bDirty = record.m_Value != 0 && record.m_Value != -1;
        result = 0;
        EnqueuePresetName();
        return true;
    }
    if (record.m_Type != eMixerParamType_PresetsName)
        return false;
    const auto& rename = static_cast<const ZSMixerParamRenamePreset&>(record);
    result = m_Presets.RenameUser(rename.m_OldName.c_str(), rename.m_NewName.c_str());
    if (result != 0)
        return true;
    std::string error;
    m_Presets.PersistUsers(error);
    ReportSave("user presets", error);
    EnqueueParam(record);
    EnqueueListChanged();
    EnqueuePresetName();  // the channels that carry the preset carry it under its new name
    return true;
}

void ZCSimConsole::EnqueueListChanged()
{
    ZCSimRecords::ZTRecord record = ZCSimRecords::Make(eMixerParamType_PresetsListChanged);
    if (!record || m_Silent.count(eMixerParamType_PresetsListChanged) != 0)
        return;
    record->m_Value = 0;
    EnqueueParam(*record);
}

void ZCSimConsole::EnqueuePresetName()
{
    // Every change of what the top bar shows of a preset (its name, its mark, another current
    // channel) is told here: the current state keeps it.
    OnStateChanged();
    // The name first: the dirty notice then marks it.
    for (int type : {eMixerParamType_PresetsCurrentChannelName, eMixerParamType_PresetsDirty})
    {
        if (m_Silent.count(type) != 0)
            continue;
        ZCSimRecords::ZTRecord record = ZCSimRecords::Make(type);
        int result = 0;
        if (record && GetPresetParam(*record, result) && result == 0)
            EnqueueParam(*record);
    }
}

void ZCSimConsole::ForgetChannelPresets()
{
    m_Presets.ForgetChannels();
    EnqueuePresetName();
}

std::array<double, 2> ZCSimConsole::StripWidths(const ZSTrackID& strip) const
{
    std::array<double, 2> widths{};
    for (const bool input : {true, false})
    {
        const ZCSimControlStore::ZSEntry* width =
            m_Controls.Find(ZCSimRouting::WidthKey(strip.m_TrackType, strip.m_Index, input));
        widths[input ? 0 : 1] = width != nullptr ? width->m_Value : ZCSimRouting::kFreshWidth;
    }
    return widths;
}

void ZCSimConsole::FollowWidths(const ZSTrackID& strip, const std::array<double, 2>& before)
{
    const std::array<double, 2> now = StripWidths(strip);
    for (const bool input : {true, false})
        if (now[input ? 0 : 1] != before[input ? 0 : 1])
            ZCSimPatch::FollowWidth(ZCSimRouting::WidthKey(strip.m_TrackType, strip.m_Index, input), m_Assignments,
                                    m_Controls, PatchReader(), Inputs());
}

void ZCSimConsole::OnControlChangedForPresets(const ZCSimControlStore::ZTKey& key)
{
    if (key[0] < 0 || key[1] < 0 || key[0] == eTrackType_App || key[2] == ZCSimPresets::kNameSection ||
        key[2] == ZCSimPresets::kColourSection)
        return;
    const ZSTrackID track(key[0], key[1]);
    ZSSimChannelPreset& channel = m_Presets.Channel(track);
    if (channel.m_bDirty)
        return;
    channel.m_bDirty = true;
    if (track == m_TopBar.CurrentChannel())
        EnqueuePresetName();
}

bool ZCSimConsole::PresetCommand(ZSMixerCommand& command, int& result)
{
    const int type = command.m_CommandType;
    if (type < eMixerCommandType_PresetsLoadFromFile || type > eMixerCommandType_CopyMainMixToAux)
        return false;
    const ZSTrackID current = m_TopBar.CurrentChannel();
    ZSSimChannelPreset& channel = m_Presets.Channel(current);
    std::vector<ZCSimControlStore::ZTKey> changed;
    bool listChanged = false;
    bool nameChanged = false;
    std::string error;

    // The plug-in lock holds the channel's plug-in rack on every road: a preset loaded or pasted
    // under it sets the rest of the channel and leaves the rack as it is.
    std::vector<ZSControlSelector> lockedRack;
    if (m_LockState.Guards(ZCSimLock::ePartPlugins))
        for (int32_t section = tqMixerNS::eSection_Filter; section <= tqMixerNS::eSection_Plugins; ++section)
        {
            ZSControlSelector rack;
            rack.m_Control = section;
            lockedRack.push_back(rack);
        }
    const auto unlocked = [&lockedRack](const std::vector<ZSControlSelector>& excluded) {
        std::vector<ZSControlSelector> kept = excluded;
        kept.insert(kept.end(), lockedRack.begin(), lockedRack.end());
        return kept;
    };
    // The routing flag of a load or filtered paste (its byte 1 keeps the channel's routing, 0 asks
    // for the preset's); the other requests carry none and keep it. The routing lock keeps it
    // whatever the request asks.
    const auto takesRouting = [this](uint8_t keepRouting) { return keepRouting == 0 && !m_RoutingRules.IsLocked(); };
    // The preset's sound put on the current channel, with its routing when the request asks for it.
    // Its widths come without a patch: the channel's lines follow each width that changed by the one
    // rule of such a change.
    const auto apply = [&](const ZSSimPreset& preset, const std::vector<ZSControlSelector>& excluded,
                           bool takeRouting) {
        const std::array<double, 2> widths = StripWidths(current);
        changed = ZCSimPresets::Apply(preset, m_Controls, current, unlocked(excluded),
                                      takeRouting ? ZCSimPresets::ZEApply::eSoundAndRouting
                                                  : ZCSimPresets::ZEApply::eSoundKeepingRouting);
        FollowWidths(current, widths);
    };
    // Puts a preset on the current channel, which then carries its name, clean.
    auto load = [&](const ZSSimPreset& preset, const std::vector<ZSControlSelector>& excluded, int32_t state,
                    bool takeRouting) {
        apply(preset, excluded, takeRouting);
        channel.m_Name = preset.m_Name;
        channel.m_State = state;
        channel.m_bDirty = false;
        nameChanged = true;
        return 0;
    };
    // A paste changes the channel's controls and leaves it dirty under its preset's name.
    auto paste = [&](const std::vector<ZSControlSelector>& excluded, bool rack, bool takeRouting) {
        if (rack ? !m_Presets.HasRackCopy() : !m_Presets.HasCopy())
            return ZCSimPresets::kNoPreset;
        if (rack)
            changed = ZCSimPresets::Apply(m_Presets.RackCopy(), m_Controls, current, unlocked(excluded),
                                          ZCSimPresets::ZEApply::eItsControlsOnly);
        else
            apply(m_Presets.Copy(), excluded, takeRouting);
        channel.m_bDirty = true;
        nameChanged = true;
        return 0;
    };
    auto save = [&](const std::string& name, bool mustBeNew) {
        const int saved = m_Presets.SaveUser(ZCSimPresets::Capture(m_Controls, current, name), mustBeNew);
        if (saved != 0)
            return saved;
        channel.m_Name = name;
        channel.m_State = 2;
        channel.m_bDirty = false;
        listChanged = nameChanged = true;
        return 0;
    };
    auto write = [&](const ZSMixerPresetNameCommand* c, const std::vector<ZSSimPreset>& presets) {
        if (c == nullptr)
            return ZCSimPresets::kBadArgument;
        // The file the program's dialog asked about: the extension added as it adds it, and never
        // the console's own user-presets file, which the export would replace with its copy.
        std::string path;
        const int target = MakeSaveTarget(Text(c->m_Name, sizeof c->m_Name), ".xps", {UserPresetsFile()}, path);
        if (target == eSaveTargetReserved)
        {
            TellUser("The presets were not saved: " + path + " is the console's own user presets file.");
            return ZCSimPresets::kBadArgument;
        }
        if (target != eSaveTargetOk || !ZCSimPresets::IsUsablePath(path))
            return ZCSimPresets::kBadArgument;
        const int written = ZCSimPresets::WriteFile(path, presets, error);
        // The program hears only the code: the user is told what failed and why.
        if (written != 0)
            TellUser("The presets were not saved: " + error + ".");
        return written;
    };
    auto readFile = [&](const ZSMixerPresetLoadCommand& c, std::vector<ZSSimPreset>& presets) {
        const std::string path = Text(c.m_Path, sizeof c.m_Path);
        if (!ZCSimPresets::IsUsablePath(path))
            return ZCSimPresets::kBadArgument;
        const int read = ZCSimPresets::ReadFile(path, presets, error);
        if (read != 0)
            return read;
        return presets.empty() ? ZCSimPresets::kNoPreset : 0;
    };
    auto scenes = [&](std::vector<int> list) {
        ZSSimSceneEffects effects;
        const int updated = m_Scenes.UpdateSnapshots(list, current.m_TrackType, current.m_Index, -1, m_Controls,
                                                     m_Assignments, effects);
        if (updated == 0)
            ApplySceneEffects(effects);
        else if (!effects.m_Refusal.empty())
            TellUser(effects.m_Refusal);
        return updated;
    };

    switch (type)
    {
    case eMixerCommandType_PresetsLoadFromFile:
    case eMixerCommandType_PresetsLoadUser:
    case eMixerCommandType_PresetsImportToUser:
    {
        const auto* c = As<ZSMixerPresetLoadCommand>(command);
        std::vector<ZSControlSelector> excluded;
        if (c == nullptr || !SelectorsOf(*c, excluded))
        {
            result = ZCSimPresets::kFull;
            break;
        }
        const std::string name = Text(c->m_Name, sizeof c->m_Name);
        if (type == eMixerCommandType_PresetsLoadUser)
        {
            const ZSSimPreset* preset = m_Presets.FindUser(name);
            result =
                preset != nullptr ? load(*preset, excluded, 2, takesRouting(c->m_KeepRouting)) : ZCSimPresets::kUnknown;
            break;
        }
        std::vector<ZSSimPreset> presets;
        result = readFile(*c, presets);
        if (result != 0)
            break;
        if (type == eMixerCommandType_PresetsImportToUser)
        {
            result = m_Presets.AddUsers(presets);
            listChanged = result == 0;
            break;
        }
        auto it = name.empty() ? presets.begin()
                               : std::find_if(presets.begin(), presets.end(),
                                              [&](const ZSSimPreset& p) { return p.m_Name == name; });
        result = it != presets.end() ? load(*it, excluded, 0, takesRouting(c->m_KeepRouting)) : ZCSimPresets::kUnknown;
        break;
    }
    case eMixerCommandType_PresetsLoadFactory:
    {
        const auto* c = As<ZSMixerPresetNameCommand>(command);
        const ZSSimPreset* preset =
            c != nullptr ? m_Presets.FindFactory(static_cast<uint64_t>(c->m_Extra), Text(c->m_Name, sizeof c->m_Name))
                         : nullptr;
        result = preset != nullptr ? load(*preset, {}, 1, false) : ZCSimPresets::kUnknown;
        break;
    }
    case eMixerCommandType_PresetsDeleteUser:
    {
        const std::string name = Text(command.m_Text, sizeof command.m_Text);
        const bool wasCurrent = channel.m_State == 2 && channel.m_Name == name;
        result = m_Presets.DeleteUser(name);
        listChanged = result == 0;
        nameChanged = listChanged && wasCurrent;
        break;
    }
    case eMixerCommandType_PresetsSaveToFile:
    {
        // A channel that carries no preset gives the file's own name to the preset: the channel's
        // name would follow the preset onto every channel it is loaded on.
        const auto* c = As<ZSMixerPresetNameCommand>(command);
        const std::string name = channel.m_Name.empty() && c != nullptr
                                     ? PresetNameOfFile(Text(c->m_Name, sizeof c->m_Name))
                                     : channel.m_Name;
        result = write(c, {ZCSimPresets::Capture(m_Controls, current, name)});
        break;
    }
    case eMixerCommandType_PresetsExportUser:
        result = write(As<ZSMixerPresetNameCommand>(command), m_Presets.Users());
        break;
    case eMixerCommandType_PresetsExportAll:
    {
        std::vector<ZSSimPreset> all = m_Presets.FactoryPresets();
        all.insert(all.end(), m_Presets.Users().begin(), m_Presets.Users().end());
        result = write(As<ZSMixerPresetNameCommand>(command), all);
        break;
    }
    case eMixerCommandType_PresetInfo:
    case eMixerCommandType_PresetsSaveAsNew:
    {
        const auto* c = As<ZSMixerPresetNameCommand>(command);
        result = c != nullptr ? save(Text(c->m_Name, sizeof c->m_Name), type == eMixerCommandType_PresetsSaveAsNew)
                              : ZCSimPresets::kBadArgument;
        break;
    }
    case eMixerCommandType_Presets:
        m_Presets.SetCopy(ZCSimPresets::Capture(m_Controls, current, channel.m_Name));
        result = 0;
        break;
    case eMixerCommandType_PresetsPaste:
        result = paste({}, false, false);
        break;
    case eMixerCommandType_PresetsPasteFiltered:
    {
        const auto* c = As<ZSMixerPresetPasteCommand>(command);
        std::vector<ZSControlSelector> excluded;
        result = c != nullptr && SelectorsOf(*c, excluded) ? paste(excluded, false, takesRouting(c->m_KeepRouting))
                                                           : ZCSimPresets::kFull;
        break;
    }
    case eMixerCommandType_PresetsCopyPlugin:
    {
        ZSSimPreset rack = ZCSimPresets::Capture(m_Controls, current, channel.m_Name);
        for (auto it = rack.m_Controls.begin(); it != rack.m_Controls.end();)
            it = it->first[0] >= eSection_Filter && it->first[0] <= eSection_Plugins ? std::next(it)
                                                                                     : rack.m_Controls.erase(it);
        m_Presets.SetRackCopy(rack);
        result = 0;
        break;
    }
    case eMixerCommandType_PresetsPastePlugin:
        result = paste({}, true, false);  // only the rack: everything outside it is left as it is
        break;
    case eMixerCommandType_UpdateCurrentScene:
        result = m_Scenes.State().m_Recalled >= 0 ? scenes({m_Scenes.State().m_Recalled}) : ZCSimScenes::kOutOfRange;
        break;
    case eMixerCommandType_UpdateSceneFromList:
        result = scenes({command.m_Arg2});
        break;
    case eMixerCommandType_UpdateAllScenes:
    {
        std::vector<int> all(m_Scenes.State().m_Scenes.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<int>(i);
        result = all.empty() ? ZCSimScenes::kOutOfRange : scenes(all);
        break;
    }
    case eMixerCommandType_CopyMainMixToAux:
    {
        // Every input's main-mix fader becomes its send level to the aux.
        const auto* c = As<ZSMixerCopyMixCommand>(command);
        if (c == nullptr || c->m_Destination.m_Index < 0)
        {
            result = ZCSimPresets::kBadArgument;
            break;
        }
        std::vector<std::pair<ZCSimControlStore::ZTKey, ZCSimControlStore::ZSEntry>> sends;
        for (const auto& kv : m_Controls.All())
            if (kv.first[0] == eTrackType_Input && kv.first[2] == eSection_Output && kv.first[3] == kFaderBank &&
                kv.first[5] == 0)
                sends.push_back(
                    {{eTrackType_Input, kv.first[1], eSection_Send, c->m_Destination.m_Index, -1, 0}, kv.second});
        for (const auto& s : sends)
        {
            m_Controls.Put(s.first, s.second);
            changed.push_back(s.first);
            OnControlChangedForPresets(s.first);  // each input's preset no longer holds its sends
        }
        result = 0;
        break;
    }
    default:
        result = kNotModelled;  // 3011 names no operation
        break;
    }
    command.m_Result = result;
    if (!error.empty())
        ZLOG(4, "preset command " << type << ": " << error.c_str());
    for (const ZCSimControlStore::ZTKey& key : changed)
        EnqueueControl(key);
    OnControlsRewritten(changed);
    if (listChanged)
    {
        std::string persisted;
        m_Presets.PersistUsers(persisted);
        ReportSave("user presets", persisted);
        EnqueueListChanged();
    }
    if (nameChanged)
        EnqueuePresetName();
    // A preset changes the mix: the session and the recalled scene no longer match.
    if (!changed.empty())
        OnMixControlsChanged(changed);
    return true;
}

// ---- the channel strip ----

bool ZCSimConsole::OnChannelViewControl(const ZSMixerControl& control)
{
    // The program's CHANNEL page hands over its window (the application control of section 9 with
    // the mode plus one and the window in the payload); every other write may change the strip.
    const ZSControlID& id = control.m_ControlRef;
    const bool view = id.m_TrackType == eTrackType_App && id.m_TrackIndex == 0 && id.m_Section == eSection_AppView &&
                      control.m_Size >= static_cast<int32_t>(sizeof(ZSMixerControlExt));
    if (!view)
    {
        m_ChannelView.Invalidate();
        return false;
    }
    const auto& ext = static_cast<const ZSMixerControlExt&>(control);
    m_ChannelView.SetWindow(static_cast<int>(control.m_Value) - 1, ext.GetPayload());
    return true;
}

namespace {
// The user-interface setting that has the mixer window show the output meters, not the inputs'.
constexpr int kDisplayOutputMeters = 3;

// The gain (section 0, bank 0, channel 0, control 0) and the main-mix fader of a track.
// The user-interface setting that meters a kind of track after its fader: the channels, groups,
// auxes and the rest (mains, matrices) as masters.
int PostFaderSetting(int32_t trackType)
{
    switch (trackType)
    {
    case 0:
        return 5;
    case 1:
        return 7;
    case 2:
        return 9;
    default:
        return 11;
    }
}

ZCSimControlStore::ZTKey StripControlKey(const ZSTrackID& track, ZCSimChannelView::ZEControl control)
{
    if (control == ZCSimChannelView::eGain)
        return {track.m_TrackType, track.m_Index, 0, 0, 0, 0};
    return {track.m_TrackType, track.m_Index, eSection_Output, kFaderBank, -1, 0};
}
}  // namespace

void ZCSimConsole::SetStripControl(ZCSimChannelView::ZEControl control, double value)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_bRunning || control == ZCSimChannelView::eNone)
        return;
    const ZCSimControlStore::ZTKey key = StripControlKey(m_TopBar.CurrentChannel(), control);
    const ZCSimControlStore::ZSEntry* stored = m_Controls.Find(key);
    if (stored != nullptr && stored->m_Value == value)
        return;  // a drag that stays on one value changes nothing
    ZCSimControlStore::ZSEntry entry;
    entry.m_Value = value;
    m_Controls.Put(key, entry);
    EnqueueControl(key);  // the console's own notification of the move, as a surface's would be
    OnControlChangedForPresets(key);
    MarkSessionDirty();
    OnControlChangedForScenes();
    m_ChannelView.Invalidate();
}

void ZCSimConsole::LogStripMove(ZCSimChannelView::ZEControl control)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_bRunning || control == ZCSimChannelView::eNone)
        return;
    const ZSTrackID track = m_TopBar.CurrentChannel();
    const ZCSimControlStore::ZSEntry* entry = m_Controls.Find(StripControlKey(track, control));
    // The figure the strip shows under the control.
    const long percent = std::lround(std::clamp(entry != nullptr ? entry->m_Value : 0.0, 0.0, 1.0) * 100.0);
    ZLOG(4, "Channel: " << (control == ZCSimChannelView::eGain ? "Gain" : "Fader") << " rack#" << track.m_Index + 1
                        << " \"" << m_TopBar.ChannelName(track, m_Controls).c_str() << "\" to " << percent << " %");
}

ZSSimStripState ZCSimConsole::StripState()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ZSSimStripState state;
    const ZSTrackID track = m_TopBar.CurrentChannel();
    state.m_Name = m_TopBar.ChannelName(track, m_Controls);
    auto value = [&](ZCSimChannelView::ZEControl control) {
        const ZCSimControlStore::ZSEntry* entry = m_Controls.Find(StripControlKey(track, control));
        return entry != nullptr ? entry->m_Value : 0.0;
    };
    const uint32_t rgb = ZCSimTopBar::TrackRgb(track, m_Controls);
    state.m_Red = static_cast<uint8_t>(rgb >> 16);
    state.m_Green = static_cast<uint8_t>(rgb >> 8);
    state.m_Blue = static_cast<uint8_t>(rgb);
    state.m_Gain = value(ZCSimChannelView::eGain);
    state.m_Fader = value(ZCSimChannelView::eFader);
    state.m_Meter = OutputMeter(track, state.m_bPostFader);
    return state;
}

double ZCSimConsole::OutputMeter(const ZSTrackID& track, bool& postFader)
{
    // The channel's signal at the reading the mixer window takes, after the fader when the
    // channel's kind is metered so: one signal, whichever view shows it.
    const ZCSimControlStore::ZSEntry* mute = m_Controls.Find(ZCSimOverview::MuteKey(track));
    const double level = m_Overview.Level(track, mute != nullptr && mute->m_Value != 0.0);
    double post = 1.0;
    postFader = !m_SetupView.Value(PostFaderSetting(track.m_TrackType), post) || post != 0.0;
    if (!postFader)
        return level;
    const ZCSimControlStore::ZSEntry* fader = m_Controls.Find(StripControlKey(track, ZCSimChannelView::eFader));
    return fader != nullptr ? level * fader->m_Value : 0.0;
}

double ZCSimConsole::MixerWindowMeter(const ZSTrackID& track, bool muted)
{
    // The mixer window shows the input meters (where the signal comes in, ahead of the fader) or
    // the output meters, as the user-interface settings choose; an output meter reads as the
    // channel strip's does.
    double outputs = 0.0;
    if (!m_SetupView.Value(kDisplayOutputMeters, outputs) || outputs == 0.0)
        return m_Overview.Level(track, muted);
    bool postFader = true;
    return OutputMeter(track, postFader);
}

void ZCSimConsole::ReadStripMeter()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Overview.NextReadingIfDue(std::chrono::steady_clock::now());
}

double ZCSimConsole::ChannelStripMeter()
{
    return StripState().m_Meter;
}

// ---- test interface ----

void ZCSimConsole::SetFactoryYaml(const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Presets.OverrideFactoryYaml(text, true);
}

void ZCSimConsole::ClearFactoryYaml()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Presets.OverrideFactoryYaml(std::string(), false);
}

std::vector<std::string> ZCSimConsole::UserPresetNames()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Presets.UserNames();
}

void ZCSimConsole::CurrentPreset(std::string& name, int& state, bool& dirty)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const ZSSimChannelPreset& channel = m_Presets.Channel(m_TopBar.CurrentChannel());
    name = channel.m_Name;
    state = channel.m_State;
    dirty = channel.m_bDirty;
}

std::string ZCSimConsole::UserPresetFile()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Presets.UserFile();
}
