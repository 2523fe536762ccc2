// The console's sessions road: what session parameters and commands notify once the state changed,
// and the current-state file that carries the session, the controls and the routing to the next run.
#include <algorithm>
#include <iterator>

#include "simviews.h"
#include "utils/zlog.h"
#include "zcsimconsole.h"
#include "zcsimstatefile.h"
#include "zctx_app_interface.h"
#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixercommand.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamscenes.h"
#include "zssurfaceevent.h"
#include "zutf8cut.h"

namespace {
constexpr int kMsgKindCommandDone = 1;
constexpr int kMsgKindNotices = 7;
}  // namespace

static_assert(ZCSimPresets::kMaxNameBytes == ZCSimSessions::kMaxPresetNameBytes,
              "the current state keeps a channel's preset name whole");

void ZCSimConsole::MarkSessionDirty()
{
    // Every change says so, as the views that show the dirty mark expect.
    m_Sessions.MarkDirty();
    OnStateChanged();  // the state keeps the mark
    EnqueueSessionEffects({{tqMixerNS::eMixerParamType_SessionDirty}, false, std::string(), false});
}

void ZCSimConsole::OnStateChanged()
{
    // One mark stands for every change until its copy is taken: a load of a large session changes
    // many controls, and marks the writer once.
    if (m_bStateSoonMarked || m_bTakingUpState)
        return;
    PersistSoon();
}

void ZCSimConsole::OnMixControlsChanged(const std::vector<ZCSimControlStore::ZTKey>& keys)
{
    // The state file keeps every control, the application's too: the store marked it changed.
    if (std::none_of(keys.begin(), keys.end(), ZCSimScenes::IsMixControl))
        return;
    MarkSessionDirty();
    OnControlChangedForScenes();
}

void ZCSimConsole::EnqueueSessionEffects(const ZSSimSessionEffects& effects)
{
    for (int type : effects.m_Params)
    {
        ZCSimRecords::ZTRecord record = ZCSimRecords::Make(type);
        if (!record)
            continue;
        if (type == tqMixerNS::eMixerParamType_SessionDirty)
            record->m_Value = m_Sessions.IsDirty() ? 1 : 0;
        else
            ZCSimRecords::SetText(*record, m_Sessions.CurrentPath());
        EnqueueParam(*record);
    }
    auto message = [this](int kind, int type, const std::string& text) {
        m_Notifier.Enqueue([kind, type, text](ZCTx_App_Interface* client) {
            ZSMixerMsg msg;
            msg.m_MsgKind = kind;
            msg.m_MsgType = type;
            msg.m_MsgText = text.c_str();
            ZSNotificationWrapper wrapper{&msg, ZSNotificationWrapper::eFamilyEngineStruct, 0};
            client->NotifySurface(&wrapper);
        });
    };
    if (!effects.m_ConversionNotices.empty())
        message(kMsgKindNotices, 0, effects.m_ConversionNotices);
    if (effects.m_bConversionDone)
        message(kMsgKindCommandDone, tqMixerNS::eMixerCommandType_ConvertSession, std::string());
    if (effects.m_bMixerReady)
        EnqueueMixerReady();
}

bool ZCSimConsole::SessionCommand(tqMixerNS::ZSMixerCommand& command, int& result)
{
    ZSSimSessionEffects effects;
    if (!m_Sessions.Command(command, m_Controls, m_Assignments, result, effects))
        return false;
    // Loaded controls come from no preset: no channel carries one any more.
    if (effects.m_bControlsReplaced)
        ForgetChannelPresets();
    // The strips first: a whole report of an open grid carries the pairs, and the routing's own
    // report after it then has nothing to add.
    if (effects.m_bControlsReplaced)
        OnControlsRewritten({}, true);
    if (effects.m_bRoutingChanged)
        ReportRouting();
    if (effects.m_bStateChanged)
        PersistState();
    EnqueueSessionEffects(effects);
    if (effects.m_bMixerReady)
    {
        // A load may give the current channel another name and colour: the shown view's top bar
        // hears of them as it does when the channel changes, and the strip is drawn again.
        m_TopBar.EnqueueChannelInfo(m_Notifier, m_Controls, SimViews_CurrentView());
        m_ChannelView.Invalidate();
    }
    return true;
}

int ZCSimConsole::FinishSave(tqMixerNS::ZSMixerCommand& command, ZSSimSessionSave& save)
{
    // A large session takes a while to render and write: the window, which reads the console all
    // the time, is not held meanwhile.
    if (save.m_Result == 0)
        ZCSimSessions::WriteSave(save);
    int result = 0;
    ZSSimSessionEffects effects;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Sessions.EndSave(command, save, result, effects);
        if (result == 0)
            TellRemadeFolder(save.m_Path);
        if (effects.m_bStateChanged)
            PersistState();
        EnqueueSessionEffects(effects);
    }
    // The next run opens what was saved even when this one ends right after the save.
    if (effects.m_bStateChanged && !m_StateWriter.WaitIdle(std::chrono::minutes(1)))
        ZLOG(6, "simulated console: the current state is still being written after a save");
    return result;
}

void ZCSimConsole::TellRemadeFolder(const std::string& saved)
{
    // The program makes the Sessions and History folders again wherever it needs their paths, so
    // a save of the session the user has open, or a new one into the offered folder, would succeed
    // into an empty folder where the user's sessions were. The save is kept (refusing it would
    // lose the session for a folder that exists again); the user hears that the folder was gone.
    const auto known = m_SessionFolders.find(SimFile_FolderOf(saved));
    if (known == m_SessionFolders.end())
        return;
    const std::string now = SimFile_FolderIdentity(known->first);
    if (now.empty() || now == known->second)
        return;
    const bool told = !known->second.empty();
    known->second = now;
    if (told)
        TellUser("The folder " + known->first +
                 " was not there any more and has been made again, empty: " + SimFile_LeafOf(saved) +
                 " was saved into it. The sessions that were in that folder before are not in it; if it was "
                 "on a drive that is not connected now, connect it and save the session there again.");
}

bool ZCSimConsole::IsSessionFileParam(const tqMixerNS::ZSMixerBasicStruct& record) const
{
    if (record.m_Kind != tqMixerNS::eMixerStructKind_Param)
        return false;
    const int type = static_cast<const tqMixerNS::ZSMixerParam&>(record).m_Type;
    return type == tqMixerNS::eMixerParamType_SessionNote || type == tqMixerNS::eMixerParamType_SessionName;
}

int ZCSimConsole::SetSessionFileParam(tqMixerNS::ZSMixerParam* record)
{
    // After the save, load or note before it: a note then changes the file that save wrote, and a
    // rename moves it, never one being written.
    std::lock_guard<ZCSimOrderedMutex> sessionFile(m_SessionFileRoad);
    ZSSimSessionNote note;
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        if (const int refused = CheckRecordEntry(*record))
            return refused;
        // A rename, a fault, and an untitled session's note change the state alone, at once.
        if (record->m_Type != tqMixerNS::eMixerParamType_SessionNote || m_FailSet.count(record->m_Type) != 0 ||
            !m_Sessions.BeginNote(*record, note))
        {
            const int result = SetParam(record);
            lock.unlock();
            if (result == 0)
                SimViews_OnParamSet(*record, *this);
            return result;
        }
    }
    // A large session is parsed, copied to the history and written without holding the console.
    ZCSimSessions::WriteNote(note);
    int result = 0;
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Sessions.EndNote(note, result);
    // A note that was not written answers the system's reason in its note, as a failed save answers
    // it in its text, for the program to say why.
    if (result != 0 && !note.m_Reason.empty())
        static_cast<tqMixerNS::ZSMixerParamSessionNote*>(record)->m_Note = note.m_Reason.c_str();
    Record(ZSSimCall::eSet, record->m_Type, result, record, sizeof(tqMixerNS::ZSMixerParam));
    PersistState();  // the current session's note is kept with its state
    return result;
}

void ZCSimConsole::ResetSessionState()
{
    m_bStartStateRead = false;
    m_bHasStartState = false;
    m_StartState = ZSSimSessionFile();
    m_LoadOption = 0;
    m_KeptSettings.clear();
    {
        std::lock_guard<std::mutex> kept(m_KeptStateMutex);
        m_KeptState = ZSKeptState();
    }
    // The fixture's option (else the one a start takes without a choice), with the text that names
    // the state file, until the start-up has read what the last run chose.
    const tqMixerNS::ZSMixerParam* seeded = m_Params.Find(tqMixerNS::eMixerParamType_MixerSettingSessionLoadOption, "");
    StoreLoadOption(seeded != nullptr ? seeded->m_Value : ZCSimSessions::kStartPreviousSession);
}

void ZCSimConsole::SeedSessionState(int read, ZSSimSessionFile&& state, const std::string& damage)
{
    m_bStartStateRead = true;
    m_bHasStartState = read == 0;
    if (m_bHasStartState)
        m_StartState = std::move(state);
    // A damaged state file is kept aside before the first change could write over it; one that
    // cannot be moved is left alone for this run.
    if (read != 0 && !damage.empty() && KeepDamagedState("current state", m_Sessions.StatePath(), damage))
        m_Sessions.KeepNoState();
    if (!m_bHasStartState)
        return;
    // The user's choices of the last run stand over the fixture's.
    m_LoadOption = m_StartState.m_State.m_LoadOption;
    if (m_LoadOption != 0)
        StoreLoadOption(m_LoadOption);
    for (const auto& setting : m_StartState.m_State.m_Settings)
        StoreKeptSetting(setting.first, setting.second);
    std::lock_guard<std::mutex> kept(m_KeptStateMutex);
    m_KeptState = {true, m_StartState.m_State.m_Session, m_StartState.m_State.m_bDirty, ChosenStartOption()};
}

int ZCSimConsole::ChosenStartOption() const
{
    const tqMixerNS::ZSMixerParam* option = m_Params.Find(tqMixerNS::eMixerParamType_MixerSettingSessionLoadOption, "");
    return option != nullptr ? option->m_Value : ZCSimSessions::kStartPreviousSession;
}

bool ZCSimConsole::StartBringsBack(int option, const std::string& session)
{
    return option == ZCSimSessions::kStartLastState ||
           (option == ZCSimSessions::kStartPreviousSession && session.empty());
}

namespace {

// A kept setting's value: the tempo is a number with a fraction, the others whole numbers.
double SettingValueOf(const tqMixerNS::ZSMixerParam& record)
{
    if (record.m_Type == tqMixerNS::eMixerParamType_MixerSettingTempo)
        return static_cast<const tqMixerNS::ZSMixerParamDouble&>(record).m_DoubleValue;
    return record.m_Value;
}

}  // namespace

void ZCSimConsole::StoreKeptSetting(int type, double value)
{
    const tqMixerNS::ZSMixerParam* stored = m_Params.Find(type, "");
    ZCSimRecords::ZTRecord record = stored != nullptr ? ZCSimRecords::Clone(*stored) : ZCSimRecords::Make(type);
    if (!record)
        return;
    if (type == tqMixerNS::eMixerParamType_MixerSettingTempo)
        static_cast<tqMixerNS::ZSMixerParamDouble&>(*record).m_DoubleValue = value;
    else
        record->m_Value = static_cast<int32_t>(value);
    const std::string key = ZCSimRecords::KeyOf(*record);
    m_Params.Put(type, key, std::move(record));
    m_KeptSettings.insert(type);
}

void ZCSimConsole::StoreLoadOption(int option)
{
    ZCSimRecords::ZTRecord record = ZCSimRecords::Make(tqMixerNS::eMixerParamType_MixerSettingSessionLoadOption);
    if (!record)
        return;
    record->m_Value = option;
    // The text names where the console keeps the state a run starts from. Read empty, it would
    // tell the program that no such state is kept, and the program protects the routing from
    // every scene recall at each start.
    if (!m_Sessions.Root().empty())
        ZCSimRecords::SetText(*record, m_Sessions.StatePath());
    const std::string key = ZCSimRecords::KeyOf(*record);
    m_Params.Put(tqMixerNS::eMixerParamType_MixerSettingSessionLoadOption, key, std::move(record));
}

int ZCSimConsole::StartOption() const
{
    if (!m_bLoadLastSession)
        return ZCSimSessions::kStartEmptySession;
    const tqMixerNS::ZSMixerParam* stored = m_Params.Find(tqMixerNS::eMixerParamType_MixerSettingSessionLoadOption, "");
    return stored != nullptr ? stored->m_Value : ZCSimSessions::kStartPreviousSession;
}

std::vector<std::string> ZCSimConsole::StartFiles(const std::string& path) const
{
    std::vector<std::string> files;
    if (!path.empty())
        files.push_back(path);
    if (m_bHasStartState && StartOption() == ZCSimSessions::kStartPreviousSession &&
        !m_StartState.m_State.m_Session.empty())
        files.push_back(m_StartState.m_State.m_Session);
    return files;
}

void ZCSimConsole::StartSession(const std::string& path)
{
    m_bStartChosen = true;
    // What the start takes up is the state as it is kept, or a session file written below: no
    // change of it to mark.
    m_bTakingUpState = true;
    const bool changed = m_Sessions.StartWith(StartOption(), path, m_bHasStartState ? &m_StartState : nullptr,
                                              m_Controls, m_Assignments);
    if (m_bHasStartState && m_Sessions.StartedFromState())
        RestoreTopBarState(m_StartState.m_State, !m_Sessions.StartLoadedFile());
    m_bTakingUpState = false;
    // A session that did not open at the start is told with its reason, once the program listens.
    if (!m_Sessions.StartFailure().empty())
        TellUser(m_Sessions.StartFailure());
    if (!changed)
        return;
    // Which session the run took up is news, not a failure.
    ZLOG(4, "simulated console: started with "
                << (m_Sessions.CurrentPath().empty() ? std::string("an untitled session") : m_Sessions.CurrentPath())
                       .c_str());
    PersistState();
    EnqueueSessionEffects({{tqMixerNS::eMixerParamType_SessionChanged, tqMixerNS::eMixerParamType_SessionDirty},
                           false,
                           std::string(),
                           false});
}

bool ZCSimConsole::HoldsChannel(const tqMixerNS::ZSTrackID& track) const
{
    return ZCSimTopBar::IsChannel(track, TracksOfType(track.m_TrackType));
}

void ZCSimConsole::RestoreTopBarState(const ZSSimSessionFile::ZSState& state, bool presets)
{
    // The file names channels as the run that wrote it had them, and the configuration may hold
    // fewer now: what it does not hold is no damage, but neither shown nor written back.
    const auto notHeld = [](const char* what, const tqMixerNS::ZSTrackID& track) {
        ZLOG(4, "simulated console: the last state's " << what << " of channel [" << track.m_TrackType << ", "
                                                       << track.m_Index
                                                       << "] not taken up: the configuration has no such channel");
    };
    // The channel the user had selected, while the configuration still holds it.
    const tqMixerNS::ZSTrackID channel(state.m_ChannelType, state.m_ChannelIndex);
    bool changed = false;
    if (channel.m_TrackType >= 0 && m_TopBar.Select(channel, TracksOfType(channel.m_TrackType), changed) != 0)
        notHeld("selection", channel);
    // The scenes were read clean; the console still differs from the recalled scene as it did.
    if (state.m_bSceneDirty)
        OnControlChangedForScenes();
    // A session file loaded over the last state puts controls of no preset in place, as its load
    // in a run does; otherwise each channel carries its preset and its mark as it did.
    if (presets)
        for (const ZSSimSessionFile::ZSState::ZSChannelPreset& kept : state.m_Presets)
        {
            const tqMixerNS::ZSTrackID track(kept.m_TrackType, kept.m_TrackIndex);
            if (!HoldsChannel(track))
            {
                notHeld("preset", track);
                continue;
            }
            ZSSimChannelPreset& preset = m_Presets.Channel(track);
            preset.m_Name = kept.m_Name;
            preset.m_State = kept.m_From;
            preset.m_bDirty = kept.m_bDirty;
        }
    EnqueuePresetName();
}

void ZCSimConsole::CaptureTopBarState(ZSSimSessionFile::ZSState& state) const
{
    // The current channel, while the configuration still holds it (it may have been made smaller).
    const tqMixerNS::ZSTrackID& channel = m_TopBar.CurrentChannel();
    const bool held = HoldsChannel(channel);
    state.m_ChannelType = held ? channel.m_TrackType : -1;
    state.m_ChannelIndex = held ? channel.m_Index : -1;
    state.m_bSceneDirty = m_Scenes.IsDirty();
    state.m_Presets.clear();
    for (const auto& kv : m_Presets.Channels())
    {
        const ZSSimChannelPreset& preset = kv.second;
        // A channel without a preset that was not changed shows nothing of one; a channel the
        // configuration no longer holds (it was made smaller) shows nothing at all.
        if ((preset.m_Name.empty() && !preset.m_bDirty) || !HoldsChannel({kv.first.first, kv.first.second}))
            continue;
        // No console has more channels than the file keeps presets for.
        if (state.m_Presets.size() == ZCSimSessions::kMaxKeptPresets)
            break;
        ZSSimSessionFile::ZSState::ZSChannelPreset kept;
        kept.m_TrackType = kv.first.first;
        kept.m_TrackIndex = kv.first.second;
        kept.m_Name = Utf8Cut(preset.m_Name, ZCSimSessions::kMaxPresetNameBytes);
        kept.m_From = preset.m_State;
        kept.m_bDirty = preset.m_bDirty;
        state.m_Presets.push_back(std::move(kept));
    }
}

void ZCSimConsole::PersistState()
{
    m_bStateSoonMarked = false;  // the write handed over below takes every change marked before
    if (!m_bRunning || !m_bStartChosen)
        return;
    std::map<int, double> settings;
    for (int type : m_KeptSettings)
        if (const tqMixerNS::ZSMixerParam* stored = m_Params.Find(type, ""))
            settings[type] = SettingValueOf(*stored);
    // Written at every routing change, by the writer from what is taken here: the controls as the
    // store's snapshot, so that a large session is copied, rendered and written without the engine
    // lock.
    ZSSimStateCapture state;
    if (!m_Sessions.CaptureState(m_Controls, m_Assignments, m_LoadOption, settings, state))
        return;
    CaptureTopBarState(state.m_File.m_State);
    const std::string path = m_Sessions.StatePath();
    const ZSKeptState kept{true, state.m_File.m_State.m_Session, state.m_File.m_State.m_bDirty, ChosenStartOption()};
    m_StateWriter.Save("current state", [this, path, kept, state = std::move(state)](std::string& error) {
        const int written = ZCSimSessions::WriteStateFile(path, state, error);
        if (written == 0)
        {
            std::lock_guard<std::mutex> lock(m_KeptStateMutex);
            m_KeptState = kept;
        }
        return written;
    });
}

void ZCSimConsole::PersistSoon()
{
    if (!m_bRunning || !m_bStartChosen || m_StateWriteInterval.count() < 0)
        return;
    // The state is taken on the writer's thread under the engine lock; a stop or a new run before
    // then finds the console not running, or hands its state over itself.
    m_bStateSoonMarked = true;
    m_StateWriter.SaveSoon("current state", [this] {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_bStateSoonMarked = false;
        if (m_StateWriteInterval.count() >= 0)  // a change marked before the writes were turned off
            PersistState();
    });
}

void ZCSimConsole::SetStateWriteInterval(std::chrono::milliseconds interval)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_StateWriteInterval = interval;
    if (interval.count() >= 0)
        m_StateWriter.SetSoonInterval(interval);
}

bool ZCSimConsole::WaitForStateWrites(std::size_t count, std::chrono::milliseconds bound)
{
    return m_StateWriter.WaitLandedCount("current state", count, bound);
}

std::size_t ZCSimConsole::StateWrites()
{
    return m_StateWriter.Landed("current state");
}

void ZCSimConsole::OnSettingSet(const tqMixerNS::ZSMixerParam& record)
{
    if (ZCSimSessions::IsKeptSetting(record.m_Type))
    {
        m_KeptSettings.insert(record.m_Type);
        // The tempo changes with every tap: it goes with the next write of the state, within the
        // interval as a fader's move does, not a write of its own each time.
        if (record.m_Type != tqMixerNS::eMixerParamType_MixerSettingTempo)
            PersistState();
        else
            OnStateChanged();
        return;
    }
    if (record.m_Type != tqMixerNS::eMixerParamType_MixerSettingSessionLoadOption ||
        record.m_Value < ZCSimSessions::kStartPreviousSession || record.m_Value > ZCSimSessions::kStartLastState)
        return;
    m_LoadOption = record.m_Value;
    StoreLoadOption(m_LoadOption);  // the page writes the option with an empty text
    PersistState();
}

void ZCSimConsole::PrereadSessionFile(const tqMixerNS::ZSMixerBasicStruct& record)
{
    std::string path;
    if (record.m_Kind == tqMixerNS::eMixerStructKind_Param)
    {
        const auto& param = static_cast<const tqMixerNS::ZSMixerParam&>(record);
        if (param.m_Type == tqMixerNS::eMixerParamType_SessionFileInfo)
            path = static_cast<const tqMixerNS::ZSMixerParamSessionFileInfo&>(param).m_Path.c_str();
        else if (param.m_Type == tqMixerNS::eMixerParamType_SessionConfig)
            path = static_cast<const tqMixerNS::ZSMixerParamSessionConfig&>(param).m_Path.c_str();
        // A note is read only as far as the note (ZCSimSessions::ReadNote), never the whole file.
    }
    else if (record.m_Kind == tqMixerNS::eMixerStructKind_Command &&
             record.m_Size >= tqMixerNS::ZSMixerLoadSessionCommand::kSize)
    {
        const auto& load = static_cast<const tqMixerNS::ZSMixerLoadSessionCommand&>(record);
        if (load.m_CommandType == tqMixerNS::eMixerCommandType_LoadSession)
            path = std::string(load.m_Path, tqMixerNS::TextFieldLength(load.m_Path, sizeof load.m_Path));
    }
    else if (record.m_Kind == tqMixerNS::eMixerStructKind_Command && record.m_Size >= tqMixerNS::ZSMixerCommand::kSize)
    {
        // A save keeps the note of the current session's file, which it reads.
        const int type = static_cast<const tqMixerNS::ZSMixerCommand&>(record).m_CommandType;
        if (type == tqMixerNS::eMixerCommandType_SaveSession || type == tqMixerNS::eMixerCommandType_SaveSessionAs)
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            path = m_Sessions.CurrentPath();
        }
    }
    if (!path.empty())
        m_Sessions.Preread(path);
}

bool ZCSimConsole::GetSessionParam(tqMixerNS::ZSMixerParam& record, int& result)
{
    if (record.m_Type != tqMixerNS::eMixerParamType_MixerConfig)
        return m_Sessions.Get(record, result);
    // The configuration a session is measured against: its input channels.
    result = 0;
    auto& config = static_cast<tqMixerNS::ZSMixerParamMixerConfig&>(record);
    if (config.m_pTrackTable == nullptr)
        config.m_pTrackTable = tqMixerNS::ZSMixerParamMixerConfig::NewTrackTable();
    if (config.m_pTrackTable == nullptr)
        return result = kOutOfRange, true;
    // Input channels only, the first tracks of the table, each at the position of its index.
    const int inputs = Inputs();
    config.m_pTrackTable->m_FirstIndex[0] = 0;
    config.m_pTrackTable->m_NumTracks[0] = inputs;
    for (int i = 0; i < inputs; ++i)
        config.m_pTrackTable->m_Tracks[i].m_TrackIndex = i;
    return true;
}

int ZCSimConsole::InputsOf(unsigned short configIndex)
{
    return ZCSimSessions::InputsOfConfig(configIndex);
}

unsigned short ZCSimConsole::ConfigOf(int inputs)
{
    return ZCSimSessions::ConfigOfInputs(inputs);
}
