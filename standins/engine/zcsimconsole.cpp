// The simulated console: routing of gets, sets, commands and surface events, the application
// logic's answers, and the test interface.
#include "zcsimconsole.h"
#include "zcsimkepttext.h"
#include "zcsimstatefile.h"

#include "zemixercommandtype.h"
#include "zemixerparamtype.h"
#include "zsmixerparamconfig.h"

#include "simviews.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "utils/zlog.h"
#include "zcrx_app.h"
#include "zctx_app_interface.h"
#include "zsmixerappinitinfo.h"
#include "zsmixerassignmentsbatch.h"
#include "zsmixercommand.h"
#include "zsmixercontrol.h"
#include "zsmixerparam.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamconfig.h"
#include "zsmixerparamdawassignment.h"
#include "zssurfacecommand.h"
#include "zssurfaceevent.h"

using tqMixerNS::ZSMixerBasicStruct;
using tqMixerNS::ZSMixerCommand;
using tqMixerNS::ZSMixerControl;
using tqMixerNS::ZSMixerParam;

namespace {

constexpr int kTemplatesMissing = -27;
constexpr int32_t kDefaultValue = 2;  // a control read's value selector for the default

// The text of a text event (the top bar's and the patch grid's renames), as they take it; "" for
// any other event.
std::string StringEventText(const ZSSurfaceEvent& event)
{
    const auto* named = dynamic_cast<const ZSSurfaceEvent_String*>(&event);
    if (named == nullptr && event.m_Size == sizeof(ZSSurfaceEvent_String))
        named = static_cast<const ZSSurfaceEvent_String*>(&event);
    return named != nullptr ? std::string(named->m_Text, strnlen(named->m_Text, sizeof named->m_Text)) : std::string();
}

// The store's key of a control; a strip's width read without its control number is the width.
ZCSimControlStore::ZTKey ControlKey(const ZSMixerControl& c)
{
    const ZSControlID& r = c.m_ControlRef;
    bool input = false;
    if (ZCSimRouting::IsWidthControl(c, input))
        return ZCSimRouting::WidthKey(r.m_TrackType, r.m_TrackIndex, input);
    return {r.m_TrackType, r.m_TrackIndex, r.m_Section, r.m_Element, r.m_SubElement, r.m_Param};
}

// What the store keeps of a control the program set: its value, its text, and a width's layout.
ZCSimControlStore::ZSEntry EntryOf(const ZSMixerControl& c)
{
    ZCSimControlStore::ZSEntry entry;
    entry.m_Value = c.m_Value;
    entry.m_Text.assign(c.m_Text, tqMixerNS::TextFieldLength(c.m_Text, sizeof c.m_Text));
    entry.m_Stem = ZCSimRouting::SentStem(c);
    return entry;
}

}  // namespace

ZCSimConsole& ZCSimConsole::Instance()
{
    // Never destroyed: the process may end while a program thread still holds the module.
    static ZCSimConsole* console = new ZCSimConsole();
    return *console;
}

// ---- module entries ----

std::string ZCSimConsole::FixtureFolder() const
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ZCSimConsole::Instance), &info) == 0 || info.dli_fname == nullptr)
        return "SimConsole/fixtures";
    std::string module = info.dli_fname;
    const std::size_t slash = module.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : module.substr(0, slash);
    return folder + "/SimConsole/fixtures";
}

int ZCSimConsole::LoadFixture(ZSSimFixture& out)
{
    if (m_bFixtureText)
        return ZCSimFixture::LoadText(m_FixtureText, "fixture text", FixtureFolder(), out, m_FixtureErrors);
    std::string choice = m_FixturePath;
    if (choice.empty())
    {
        const char* env = std::getenv("KQ4_SIM_FIXTURE");
        choice = env != nullptr && *env != '\0' ? env : "default.yaml";
    }
    // A bare name lies in the module's fixture folder.
    if (choice.find('/') == std::string::npos)
    {
        if (choice.size() < 5 || choice.compare(choice.size() - 5, 5, ".yaml") != 0)
            choice += ".yaml";
        choice = FixtureFolder() + "/" + choice;
    }
    return ZCSimFixture::LoadFile(choice, out, m_FixtureErrors);
}

void ZCSimConsole::Seed(const ZSSimFixture& fixture)
{
    {
        // A new run tells its own notices, after its own start-up.
        std::lock_guard<std::mutex> lock(m_NoticeMutex);
        m_bNoticesOpen = false;
        m_PendingNotices.clear();
    }
    m_Fixture = fixture;
    // What the last run saved is on disk, and nothing writes the state files while what killed
    // writes left beside them is removed.
    // One note for both writers: a note kept for each would replace the other's.
    KeepUnsavedNote(OfBothWriters(&ZCSimFileWriter::Stop));
    {
        std::lock_guard<std::mutex> lock(m_NoticeMutex);
        m_EndedWithout.clear();
    }
    m_bEndsBySignal.store(false);
    ReadUnsavedNote();
    m_StateWriter.SetTellUnwritten(
        [this](const std::string& what, const std::string& error) { TellUnwritten(what, error); });
    // The state files share a folder as a rule: each folder is gone through once.
    std::set<std::string> stateFolders;
    for (const std::string* path : {&fixture.m_SceneStateFile, &fixture.m_LockStateFile, &fixture.m_UserKeyStateFile,
                                    &fixture.m_SetupStateFile, &fixture.m_NetworkStateFile})
        if (!path->empty())
            stateFolders.insert(SimFile_FolderOf(*path));
    for (const std::string& folder : stateFolders)
        SimFile_RemoveLeftovers(folder);
    // The current state holds every control and the routing: each change of them, whatever road
    // made it, marks the state to be written within the interval. The stop above dropped a mark.
    m_bStateSoonMarked = false;
    m_Controls.SetOnChange([this] { OnStateChanged(); });
    m_Assignments.SetOnChange([this] { OnStateChanged(); });
    m_Params.Clear();
    m_Controls.Clear();
    m_Assignments.Clear();
    m_Patch.Clear();
    SeedUserKeys(fixture);
    m_TopBar.Reset();
    m_Plugins.Reset();
    m_Overview.Reset();
    m_CustomLayerShown.fill(false);
    SeedSurfaces(fixture);
    m_Sessions.SetInputs(InputsOf(fixture.m_ConfigIndex));  // until a start takes back the kept one
    m_SRMode = -1;
    SeedScenes(fixture);
    m_Devices.SetSinks([this](const ZSMixerParam& r) { EnqueueParam(r); },
                       [this](ZCSimNotifier::ZTDelivery d) { m_Notifier.Enqueue(std::move(d)); });
    m_Devices.Seed(fixture.m_Network, fixture.m_ThisHost);
    SeedStateFile(m_Devices, "network settings", "network state", fixture.m_NetworkStateFile, kSimNetworkStateMaxBytes);
    // The fixture loader has checked that every type can be made.
    auto put = [this](int type, int32_t value, const std::string* text) {
        ZCSimRecords::ZTRecord record = ZCSimRecords::Make(type);
        if (!record)
            return;
        record->m_Value = value;
        if (text != nullptr)
            ZCSimRecords::SetText(*record, *text);
        const std::string key = ZCSimRecords::KeyOf(*record);
        m_Params.Put(type, key, std::move(record));
    };
    for (const auto& kv : ZCSimFixture::SettingDefaults())
        if (fixture.m_Settings.count(kv.first) == 0)
            put(kv.first, kv.second, nullptr);
    for (const auto& kv : fixture.m_Settings)
        put(kv.first, kv.second, nullptr);
    SeedLock(fixture);
    SeedSetupView(fixture);
    SeedWizard(fixture);
    if (!fixture.m_SessionsRoot.empty())
    {
        const std::string sessions = fixture.m_SessionsRoot + "/Sessions";
        const std::string history = fixture.m_SessionsRoot + "/History";
        const std::string templates = fixture.m_SessionsRoot + "/Templates";
        put(tqMixerNS::eMixerParamType_SessionFolder, 0, &sessions);
        put(tqMixerNS::eMixerParamType_SessionHistoryFolder, 0, &history);
        put(tqMixerNS::eMixerParamType_SessionTemplateFolder, 0, &templates);
    }
    m_Sessions.Start(fixture.m_SessionsRoot, InputsOf(fixture.m_ConfigIndex));
    m_SessionFolders.clear();
    if (!fixture.m_SessionsRoot.empty())
        for (const std::string& folder :
             {m_Sessions.SessionsFolder(), m_Sessions.HistoryFolder(), m_Sessions.TemplatesFolder()})
            m_SessionFolders[folder] = SimFile_FolderIdentity(folder);
    ResetSessionState();
    SeedPresets(fixture);
    if (!fixture.m_ThisHost.empty())
        put(tqMixerNS::eMixerParamType_ThisHostsUUID, 0, &fixture.m_ThisHost);
    // The name of a session without a file, unless the fixture names it.
    const std::string untitled = "Untitled";
    put(tqMixerNS::eMixerParamType_UntitledSessionName, 0, &untitled);
    for (const auto& kv : fixture.m_Texts)
        put(kv.first, 0, &kv.second);
    ZCSimRecords::ZTRecord versions =
        fixture.m_bVersions ? ZCSimRecords::Make(tqMixerNS::eMixerParamType_Versions) : nullptr;
    if (versions)
    {
        auto& v = static_cast<tqMixerNS::ZSMixerParamVersions&>(*versions);
        v.m_AppVersion = fixture.m_AppVersion.c_str();
        v.m_DriverVersion = fixture.m_DriverVersion.c_str();
        v.m_Value = 0;
        m_Params.Put(tqMixerNS::eMixerParamType_Versions, "", std::move(versions));
    }
    m_Answers = ZCSimFixture::AppLogicDefaults();
    for (const auto& kv : fixture.m_AppLogic)
        m_Answers[kv.first] = kv.second;
    for (const auto& kv : fixture.m_FailGet)
        m_FailGet.emplace(kv.first, kv.second);
    for (const auto& kv : fixture.m_FailSet)
        m_FailSet.emplace(kv.first, kv.second);
    for (const auto& kv : fixture.m_FailCommand)
        m_FailCommand.emplace(kv.first, kv.second);
}

int ZCSimConsole::Initialize(ZSMixerAppInitInfo* info, const char* engineText, void** engineHandle)
{
    {
        // The sessions' start writes the empty-session template: on the road of the session files.
        std::lock_guard<ZCSimOrderedMutex> sessionFiles(m_SessionFileRoad);
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_bRunning)
            return -17;  // initialised twice
        if (m_InitFault != 0)
            return m_InitFault;
        ZSSimFixture fixture;
        const int loaded = LoadFixture(fixture);
        if (loaded != 0)
        {
            for (const std::string& line : m_FixtureErrors)
            {
                ZLOG(6, "simulated console fixture: " << line.c_str());
                std::fprintf(stderr, "simulated console: %s\n", line.c_str());
            }
            return loaded;
        }
        // Copies only: no pointer into the program's record is kept.
        if (info != nullptr)
        {
            m_bLoadLastSession = info->m_LoadLastSession != 0;
            m_bUncleanShutdown = info->m_UncleanShutdown != 0;
            m_DisplayName = info->m_ProductDisplayName;
        }
        m_EngineText = engineText != nullptr ? engineText : "";
        m_bStartChosen = false;
        Seed(fixture);
        // The engine names the log file, as the real one does.
        ZCSimFixture::InstallLogFile(fixture);
        m_bRunning = true;
        m_Notifier.ResetStats();
        m_Notifier.Start();
        SeedMessages(fixture);  // the script's timed entries count from here
    }
    m_ChannelView.Start(
        [this] {
            ReadStripMeter();
            return StripState();
        },
        [this](ZCSimChannelView::ZEControl control, double value) { SetStripControl(control, value); },
        [this](ZCSimChannelView::ZEControl control) { LogStripMove(control); });
    // Bind before the program's start-up asks the application logic anything.
    const ZSSimLinkObjects link = SimSurfaceDriver_BindBackend(this);
    ZCRx_App* rx = ZCRx_App::GetInstance();
    rx->Initialize(link.m_pCommunicator, link.m_pPusher, link.m_pAllocator);
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_pRx = rx;
    }
    if (engineHandle != nullptr)
        *engineHandle = this;
    return 0;
}

int ZCSimConsole::UnInitialize(void* engineHandle)
{
    ZCRx_App* rx = nullptr;
    ZSSimEndSession endSession;
    if (engineHandle == this)
        m_Sessions.StopReads();  // a load being parsed ends now, not when its file is read
    {
        // A save being written ends first: what the next run starts from names the file it saved.
        // Held only here: a command on its way in holds the engine link while it waits for it, and
        // the unbinding below waits for the link.
        std::lock_guard<ZCSimOrderedMutex> sessionFile(m_SessionFileRoad);
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_bRunning || engineHandle != this)
            return -1;
        PersistState();  // what the next run starts from
        // A termination signal asked nobody about the session: the next start says what became of
        // its changes, which the state file holds for a start that comes back to it.
        if (m_bEndsBySignal.load() && m_bStartChosen && m_Sessions.IsDirty())
        {
            const int start = ChosenStartOption();
            endSession.m_bChanged = true;
            endSession.m_Path = m_Sessions.CurrentPath();
            endSession.m_bLastState = start == ZCSimSessions::kStartLastState;
            endSession.m_bBroughtBack = m_Sessions.KeepsState() && StartBringsBack(start, endSession.m_Path);
        }
        m_bRunning = false;  // from here every call answers -7
        rx = m_pRx;
        m_pRx = nullptr;
    }
    m_ChannelView.Stop();
    m_WizardTimer.Stop();
    m_Devices.Stop();
    m_Messages.Stop();
    m_Notifier.Stop();
    // The state of the run is on disk when the console has stopped; what could not be written is
    // said at the next start.
    const ZCSimFileWriter::ZTUnwritten unwritten = OfBothWriters(&ZCSimFileWriter::Stop);
    if (unwritten.count("current state") != 0 && endSession.m_bChanged)
    {
        // The next start comes back to the state written before, with its own option, session and
        // changes: the note says what that start does.
        ZSKeptState kept;
        {
            std::lock_guard<std::mutex> lock(m_KeptStateMutex);
            kept = m_KeptState;
        }
        endSession.m_bBroughtBack = false;
        endSession.m_bLastState = kept.m_Option == ZCSimSessions::kStartLastState;
        endSession.m_bEarlierState = kept.m_bPresent && kept.m_bDirty && StartBringsBack(kept.m_Option, kept.m_Session);
        endSession.m_EarlierPath = kept.m_Session;
    }
    KeepUnsavedNote(unwritten, endSession);
    SimSurfaceDriver_UnbindBackend();
    if (rx != nullptr)
        rx->Release();
    return 0;
}

// ---- backend ----

void ZCSimConsole::Record(ZSSimCall::ZERoad road, int id, int result, const void* bytes, std::size_t size,
                          const std::string& name)
{
    ZSSimCall call;
    call.m_Road = road;
    call.m_Id = id;
    call.m_Result = result;
    call.m_Thread = std::this_thread::get_id();
    call.m_Name = name;
    if (bytes != nullptr && size <= kMaxRecordedBytes)
    {
        const auto* b = static_cast<const uint8_t*>(bytes);
        call.m_Bytes.assign(b, b + size);
    }
    m_Calls.push_back(std::move(call));
    if (m_Calls.size() > kMaxRecordedCalls)
        m_Calls.pop_front();
}

int ZCSimConsole::CheckRecordEntry(const ZSMixerBasicStruct& record) const
{
    if (!m_bRunning)
        return kNoEngine;
    // Parameter records leave their size at 0 (their type says it); the other kinds carry it.
    if (record.m_Kind != tqMixerNS::eMixerStructKind_Param &&
        record.m_Size < static_cast<int32_t>(sizeof(ZSMixerBasicStruct)))
        return kOutOfRange;
    return 0;
}

int ZCSimConsole::Get(ZSMixerBasicStruct* record)
{
    if (record == nullptr)
        return kOutOfRange;
    PrereadSessionFile(*record);
    std::unique_lock<std::mutex> lock(m_Lock);
    if (const int refused = CheckRecordEntry(*record))
        return refused;
    switch (record->m_Kind)
    {
    case tqMixerNS::eMixerStructKind_Param:
        return GetParam(static_cast<ZSMixerParam*>(record));
    case tqMixerNS::eMixerStructKind_Control:
        return GetControl(record);
    case tqMixerNS::eMixerStructKind_AssignmentsBatch:
        return GetAssignments(static_cast<tqMixerNS::ZSMixerAssignmentsBatch*>(record));
    default:
        Record(ZSSimCall::eStruct, record->m_Kind, kNotModelled, record, static_cast<std::size_t>(record->m_Size));
        return kNotModelled;
    }
}

int ZCSimConsole::Set(ZSMixerBasicStruct* record)
{
    if (record == nullptr)
        return kOutOfRange;
    if (IsSessionFileParam(*record))
        return SetSessionFileParam(static_cast<ZSMixerParam*>(record));
    std::unique_lock<std::mutex> lock(m_Lock);
    if (const int refused = CheckRecordEntry(*record))
        return refused;
    switch (record->m_Kind)
    {
    case tqMixerNS::eMixerStructKind_Param:
    {
        auto* param = static_cast<ZSMixerParam*>(record);
        const int result = SetParam(param);
        lock.unlock();  // the view road answers through the test interface, which locks again
        if (result == 0)
            SimViews_OnParamSet(*param, *this);
        return result;
    }
    case tqMixerNS::eMixerStructKind_Control:
        return SetControl(record);
    case tqMixerNS::eMixerStructKind_AssignmentsBatch:
        return SetAssignments(static_cast<tqMixerNS::ZSMixerAssignmentsBatch*>(record));
    case tqMixerNS::eMixerStructKind_Command:
        lock.unlock();  // a handler may call back into the test interface
        return SendCommand(record);
    default:
        // Another size-prefixed struct (a window record): recorded.
        Record(ZSSimCall::eStruct, record->m_Kind, 0, record, static_cast<std::size_t>(record->m_Size));
        return 0;
    }
}

int ZCSimConsole::GetParam(ZSMixerParam* record)
{
    const int type = record->m_Type;
    int result = 0;
    auto fault = m_FailGet.find(type);
    if (fault != m_FailGet.end())
        result = fault->second;
    else if (!ZCSimRecords::IsRegistered(type))
        result = kNotModelled;
    else if (IsSceneParam(type))
        result = GetSceneParam(record);
    else if (GetSessionParam(*record, result))
        ;  // the sessions answer from their files
    else if (GetPresetParam(*record, result))
        ;  // the channel presets
    else if (GetSurfaceStatus(*record, result))
        ;  // the surface drivers' status (zcsimconsole_surfaces.cpp)
    else if (m_Patch.GetParam(*record, m_Params, m_Assignments, PatchReader(), result))
        ;  // a device's channel table, or the device outputs in use
    else if (const ZSMixerParam* stored = m_Params.Find(type, ZCSimRecords::KeyOf(*record)))
        ZCSimRecords::Fill(*record, *stored);
    else if (type == tqMixerNS::eMixerParamType_LocalDAWAssignment ||
             (type == tqMixerNS::eMixerParamType_MainDAWAssignment && !m_Devices.HandlesParam(type)))
    {
        // No DAW assigned since the start: no device, no position (a network keeps its main DAW).
        auto& daw = *static_cast<tqMixerNS::ZSMixerParamLocalDAWAssignment*>(record);
        daw.m_DeviceID = "";
        daw.m_AssignValue = daw.m_PositionA = daw.m_PositionB = -1;
    }
    else if (ZCSimPatch::AnswerTrackCount(*record, Inputs()))
        ;  // the track counts of the mixer configuration
    else if (type == tqMixerNS::eMixerParamType_MaxNumOfVNSSupported)
    {
        // As many DSP servers as the server tiles it offers (under the engine lock: not Answer).
        const auto limit = m_Answers.find("bank_device_limit");
        record->m_Value = limit != m_Answers.end() ? static_cast<int32_t>(limit->second) : 0;
    }
    else if (m_Devices.HandlesParam(type))  // a record a test stored stands over the network's
        result = m_Devices.Get(*record);
    else if (type == tqMixerNS::eMixerParamType_TrackTypes)
        ZCSimUserKeys::FillTrackTypes(*static_cast<tqMixerNS::ZSMixerParamTrackTypes*>(record));
    else if (GetRecoveryParam(*record, result))
        ;  // the recovery after an unclean end
    else if (!m_TopBar.GetParam(*record, result))
        result = kNotModelled;
    if (result == 0)
        ZCSimPatch::CompleteMixerConfig(*record, Inputs());
    Record(ZSSimCall::eGet, type, result, record, sizeof(ZSMixerParam));
    return result;
}

int ZCSimConsole::SetParam(ZSMixerParam* record)
{
    const int type = record->m_Type;
    int result = 0;
    auto fault = m_FailSet.find(type);
    if (fault != m_FailSet.end())
        result = fault->second;
    else if (!ZCSimRecords::IsRegistered(type))
        result = kNotModelled;
    else if (ZCSimLock::Handles(type))
        return SetLockParam(record);  // the lock keeps its password to itself (zcsimlock.cpp)
    else if (IsSceneParam(type))
        result = SetSceneParam(record);
    else if (SetPresetParam(*record, result))
    {
        Record(ZSSimCall::eSet, type, result, record, sizeof(ZSMixerParam));
        return result;
    }
    else if (type == tqMixerNS::eMixerParamType_SysInvAssignToProxy && m_Devices.HandlesParam(type))
    {
        result = SetHDAssignment(*record);  // zcsimhdassign.cpp
        Record(ZSSimCall::eSet, type, result, record, sizeof(ZSMixerParam));
        return result;
    }
    else if (type == tqMixerNS::eMixerParamType_SysInvDAWChannelCount && m_Devices.HandlesParam(type))
    {
        result = SetDriverChannels(*record);
        Record(ZSSimCall::eSet, type, result, record, sizeof(ZSMixerParam));
        return result;
    }
    else if (m_Devices.HandlesParam(type) && m_Devices.Set(*record, result))
    {
        Record(ZSSimCall::eSet, type, result, record, sizeof(ZSMixerParam));
        return result;
    }
    else
        result = m_TopBar.CheckSet(*record);
    ZSSimSessionEffects sessionEffects;
    const bool session = result == 0 && !IsSceneParam(type) && m_Sessions.Set(*record, result, sessionEffects);
    Record(ZSSimCall::eSet, type, result, record, sizeof(ZSMixerParam));
    if (session)
    {
        EnqueueSessionEffects(sessionEffects);
        PersistState();  // a rename or a note of the current session, or its dirty state
    }
    if (result != 0 || IsSceneParam(type) || session)
        return result;
    m_Params.Put(type, ZCSimRecords::KeyOf(*record), ZCSimRecords::Clone(*record));
    OnSettingSet(*record);
    if (m_Silent.count(type) == 0)
        EnqueueParam(*record);
    return 0;
}

void ZCSimConsole::EnqueueParam(const ZSMixerParam& record)
{
    const bool poison = m_bPoison.load();
    ZCSimRecords::ZTRecord payload = ZCSimRecords::Clone(record, &poison);
    m_Notifier.Enqueue([payload](ZCTx_App_Interface* client) {
        ZSNotificationWrapper wrapper{payload.get(), ZSNotificationWrapper::eFamilyEngineStruct, 0};
        client->NotifySurface(&wrapper);
    });
}

int ZCSimConsole::GetControl(ZSMixerBasicStruct* record)
{
    if (record->m_Size < static_cast<int32_t>(sizeof(ZSMixerControl)))
        return kOutOfRange;
    auto* control = static_cast<ZSMixerControl*>(record);
    const int result = ReadControl(*control) ? 0 : kNotModelled;
    Record(ZSSimCall::eControlGet, control->m_ControlType, result, record, static_cast<std::size_t>(record->m_Size));
    return result;
}

bool ZCSimConsole::ReadControl(ZSMixerControl& control) const
{
    if (control.m_ValueSelector == kDefaultValue && m_TopBar.GetControl(control))
        return true;  // a track's default colour, whatever it was given since
    if (ZCSimTopBar::IsCurrentChannelControl(control) && m_TopBar.GetControl(control))
        return true;  // the current channel itself: a stored write of it keeps no payload to answer with
    if (const ZCSimControlStore::ZSEntry* entry = m_Controls.Find(ControlKey(control)))
    {
        control.m_Value = entry->m_Value;
        tqMixerNS::CopyTextField(control.m_Text, sizeof control.m_Text, entry->m_Text.c_str());
        ZCSimRouting::FillStem(control, *entry);  // a strip's width answers its layout with it
        return true;
    }
    if (ZCSimUserKeys::IsKeyControl(ControlKey(control)))
    {
        control.m_Value = 0.0;
        return true;
    }
    // A track's colour or name, or the current channel; an input strip's routing widths and banks
    // before any was set; a track's name before any was given.
    return m_TopBar.GetControl(control) || ZCSimOverview::DefaultControl(control, Inputs()) ||
           ZCSimTopBar::GetDefaultName(control, TracksOfType(control.GetTrackID().m_TrackType));
}

// `what` is a plain text: a control's text and every text event pass here, and a refusal is rare.
bool ZCSimConsole::RefusesText(const char* what, const std::string& text)
{
    const std::string why = SimText_WhyNotKept(text);
    if (why.empty())
        return false;
    ZLOG(6, "simulated console: " << what << " refused: " << why.c_str());
    return true;
}

int ZCSimConsole::SetControl(ZSMixerBasicStruct* record)
{
    if (record->m_Size < static_cast<int32_t>(sizeof(ZSMixerControl)))
        return kOutOfRange;
    auto* control = static_cast<ZSMixerControl*>(record);
    // A strip's width under the routing lock, a plug-in under the plug-in lock: nothing is stored
    // or told, so the program's control goes back to the console's value on its next read.
    if (m_RoutingRules.IsRefused(*control) ||
        (ZCSimPlugins::ChangesPlugin(*control) && m_LockState.Guards(ZCSimLock::ePartPlugins)))
    {
        Record(ZSSimCall::eControlSet, control->m_ControlType, ZCSimLock::kLocked, record,
               static_cast<std::size_t>(record->m_Size));
        return ZCSimLock::kLocked;
    }
    if (ZCSimPlugins::Handles(*control))
    {
        Record(ZSSimCall::eControlSet, control->m_ControlType, 0, record, static_cast<std::size_t>(record->m_Size));
        OnPluginControlSet(*control);
        return 0;
    }
    const ZCSimControlStore::ZSEntry entry = EntryOf(*control);
    // The scenes, the session and the presets keep a control's text in their files.
    if (RefusesText("a control's text", entry.m_Text))
    {
        Record(ZSSimCall::eControlSet, control->m_ControlType, kTextNotKept, record,
               static_cast<std::size_t>(record->m_Size));
        return kTextNotKept;
    }
    // A value the control cannot hold (a width of no channels) changes nothing, nor is it echoed.
    if (!StoreTakes(*control))
    {
        Record(ZSSimCall::eControlSet, control->m_ControlType, kOutOfRange, record,
               static_cast<std::size_t>(record->m_Size));
        return kOutOfRange;
    }
    // A selection of a channel the configuration does not hold changes nothing, nor is it echoed.
    bool selected = false;
    if (const int refused = m_TopBar.OnControlSet(
            *control, [this](int32_t type) { return TracksOfType(type); }, selected))
    {
        Record(ZSSimCall::eControlSet, control->m_ControlType, refused, record,
               static_cast<std::size_t>(record->m_Size));
        return refused;
    }
    const ZCSimControlStore::ZTKey key = ControlKey(*control);
    const ZCSimControlStore::ZSEntry* was = m_Controls.Find(key);
    const bool widthChanged =
        ZCSimRouting::IsWidthKey(key) && (was != nullptr ? was->m_Value : ZCSimRouting::kFreshWidth) != entry.m_Value;
    m_Controls.Put(key, entry);
    // A width set alone brings no patch of its own: the strip's lines follow it by the one rule of
    // such a change, as they follow the patch grid's width and a preset's.
    if (widthChanged)
        ZCSimPatch::FollowWidth(key, m_Assignments, m_Controls, PatchReader(), Inputs());
    OnPluginControlSet(*control);  // an open plug-in window follows its slot's bypass
    OnControlChangedForPresets(key);
    OnChannelViewControl(*control);
    Record(ZSSimCall::eControlSet, control->m_ControlType, 0, record, static_cast<std::size_t>(record->m_Size));
    // Control records are plain bytes: the notification carries a copy of exactly the sent size.
    EnqueueControlBytes(reinterpret_cast<const uint8_t*>(record), static_cast<std::size_t>(record->m_Size));
    if (widthChanged)
        OnControlsRewritten({key});  // an open patch grid shows the strip's new width and its lines
    // A colour the user only previews changes nothing that is saved.
    if (!ZCSimTopBar::IsColourPreview(*control))
        OnMixControlsChanged({key});  // after the echo: the change comes first
    if (selected)
    {
        m_TopBar.EnqueueChannelInfo(m_Notifier, m_Controls, SimViews_CurrentView());
        EnqueuePresetName();
    }
    return 0;
}

ZCSimControlStore::ZTKey ZCSimConsole::PutWidth(const ZSMixerControl& control)
{
    const ZCSimControlStore::ZTKey key = ControlKey(control);
    m_Controls.Put(key, EntryOf(control));
    return key;
}

bool ZCSimConsole::StoreTakes(const ZSMixerControl& control)
{
    // A request the store keeps no value of is the road's own to answer.
    const ZCSimControlStore::ZTKey key = ControlKey(control);
    return !ZCSimControlStore::Keeps(key) || ZCSimControlStore::Takes(key, EntryOf(control));
}

void ZCSimConsole::EnqueueControlBytes(const uint8_t* data, std::size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    m_Notifier.Enqueue(
        [this, bytes](ZCTx_App_Interface* client) { DeliverControlBytes(client, bytes.data(), bytes.size()); });
}

void ZCSimConsole::DeliverControlBytes(ZCTx_App_Interface* client, const uint8_t* data, std::size_t size)
{
    // A payload of its own, which the program may read only during the call.
    void* payload = std::malloc(size);
    if (payload == nullptr)
        return;
    std::memcpy(payload, data, size);
    ZSNotificationWrapper wrapper{payload, ZSNotificationWrapper::eFamilyEngineStruct, 0};
    client->NotifySurface(&wrapper);
    if (m_bPoison.load())
        std::memset(payload, 0xDD, size);
    std::free(payload);
}

int ZCSimConsole::SendCommand(ZSMixerBasicStruct* record)
{
    if (record->m_Size < ZSMixerCommand::kSize)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        Record(ZSSimCall::eCommand, -1, kOutOfRange, record, static_cast<std::size_t>(record->m_Size));
        return kOutOfRange;
    }
    auto* command = static_cast<ZSMixerCommand*>(record);
    const int type = command->m_CommandType;
    PrereadSessionFile(*record);
    std::unique_lock<ZCSimOrderedMutex> sessionFile(m_SessionFileRoad, std::defer_lock);
    if (ZCSimSessions::IsFileCommand(type))
        sessionFile.lock();
    std::function<int(ZSMixerCommand&)> handler;
    int result = 0;
    bool handled = false;
    bool saving = false;
    ZSSimSessionSave save;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        auto fault = m_FailCommand.find(type);
        if (fault != m_FailCommand.end())
        {
            command->m_Result = fault->second.first;
            result = fault->second.second;
            handled = true;
        }
        else if (IsCommandLocked(type))
        {
            // Answered as the routing menus' command is: sent, and refused by the console.
            command->m_Result = ZCSimLock::kLocked;
            handled = true;
        }
        else
        {
            auto it = m_Handlers.find(type);
            if (it != m_Handlers.end())
                handler = it->second;
            else if (type == tqMixerNS::eMixerCommandType_ApplyAssignmentActions)
                handler = [this](ZSMixerCommand& c) { return ApplyAssignmentActions(c); };
            else if (type == tqMixerNS::eMixerCommandType_WriteUnsavedState)
                handler = [this](ZSMixerCommand& c) { return WriteUnsavedState(c); };  // waits for the disk
            else if (WizardCommand(*command, result))
                handled = true;  // the set-up wizard's answers and the reconfigure request
            else if (DevicePanelCommand(*command, result))
                handled = true;  // a device's control panel
            else if (SurfaceCommand(*command, result))
                handled = true;  // a surface driver onto a control tile, or off it
            else if (m_Messages.Command(*command, result))
                handled = true;  // the answers to the console's questions and toasts
            else if (m_Devices.Command(*command, result) || PresetCommand(*command, result) ||
                     RecoveryCommand(*command, result))
                handled = true;
            else if (ZCSimSessions::IsSave(type))
            {
                // The copy is taken here; the file is written once the engine lock is let go.
                m_Sessions.BeginSave(*command, m_Controls, m_Assignments, save);
                handled = saving = true;
            }
            else
                handled = SessionCommand(*command, result);
        }
    }
    if (saving)
        result = FinishSave(*command, save);
    if (!handled)
    {
        if (handler)
        {
            result = handler(*command);
        }
        else if (IsSceneCommand(type))
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            result = m_bRunning ? SceneCommand(*command) : kNoEngine;
            command->m_Result = result;
        }
        else
        {
            command->m_Result = 0;
            result = 0;
        }
    }
    std::lock_guard<std::mutex> lock(m_Lock);
    Record(ZSSimCall::eCommand, type, result, record, static_cast<std::size_t>(record->m_Size));
    return result;
}

int ZCSimConsole::SurfaceEvent(ZSSurfaceEvent* event)
{
    if (event == nullptr)
        return kOutOfRange;
    int result = 0;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_bRunning)
            return kNoEngine;
        result = m_EventFault;
        m_Assignments.OnSurfaceEvent(*event);
        Record(ZSSimCall::eSurfaceEvent, static_cast<int>(event->m_Size), result, event, event->m_Size);
        ZSSimPatchEffects patch;
        ZCSimControlStore::ZTKey renamed;
        uint16_t key = 0;
        if (result == 0 && RefusesText("a name sent in a text event", StringEventText(*event)))
            result = kTextNotKept;  // a channel's name, kept with the controls: nothing changes
        else if (result == 0 && OnSetupViewEvent(*event))
            ;  // the user-interface settings page's controls
        else if (result == 0 &&
                 m_Patch.OnSurfaceEvent(*event, m_Assignments, m_Controls, PatchReader(), Inputs(), patch))
        {
            EnqueuePatchEffects(patch);
            result = patch.m_Result;  // a change the routing lock refused
        }
        else if (result == 0 && m_TopBar.OnRename(*event, m_Controls, renamed))
        {
            EnqueueControl(renamed);
            m_TopBar.EnqueueChannelInfo(m_Notifier, m_Controls, event->m_ControlID.m_ViewID.m_View);
            m_ChannelView.Invalidate();  // the strip shows the name
            OnMixControlsChanged({renamed});
        }
        else if (result == 0 && m_UserKeys.OnEvent(*event, key))
            ;  // the settings page set a key
        else if (result == 0 && TellUserKeyRefusal())
            result = kTextNotKept;  // the settings page's key, with a text the console cannot keep
        else if (result == 0 && OnChannelStepEvent(*event))
            ;  // the previous or next channel
        else if (result == 0 && OnClearCustomLayersEvent(*event))
            ;  // both mixer views leave their custom layers
        else if (result == 0)
            OnOverviewEvent(*event);
    }
    // A shown view is answered from the notification thread, as the console finishes its side;
    // then the top bar of that view hears of the current channel.
    uint16_t view = 0;
    if (result == 0 && SimViews_OnSurfaceEvent(*event, *this) && ZCSimTopBar::IsTabViewShown(*event, view))
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_TopBar.EnqueueChannelInfo(m_Notifier, m_Controls, view);
    }
    return result;
}

int ZCSimConsole::InterMapCommand(const ZSSurfaceCommand* command)
{
    if (command == nullptr)
        return kOutOfRange;
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_bRunning)
        return kNoEngine;
    Record(ZSSimCall::eInterMapCommand, command->m_Command, 0, command, command->m_Size);
    if (!OnViewModeCommand(*command))
        OnUserKeyCommand(*command);
    return 0;
}

// ---- application logic ----

long long ZCSimConsole::Answer(const char* query)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_AnswerCalls[query];
    auto it = m_Answers.find(query);
    const long long value = it != m_Answers.end() ? it->second : 0;
    Record(ZSSimCall::eAppLogic, 0, static_cast<int>(value), nullptr, 0, query);
    return value;
}

int ZCSimConsole::LoadConfigByType(unsigned short type)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_AnswerCalls["load_config"];
    const int result = type <= 2 ? 0 : kOutOfRange;
    // The input count is the session's, and the current state's: a change of it is one of the
    // mix, marked as a fader's move is.
    if (result == 0 && InputsOf(type) != Inputs())
    {
        m_Sessions.SetInputs(InputsOf(type));
        MarkSessionDirty();
    }
    Record(ZSSimCall::eAppLogic, type, result, nullptr, 0, "load_config");
    return result;
}

int ZCSimConsole::PerformStartup(bool uncleanShutdown, std::string text)
{
    std::function<void()> hook;
    bool readState = false;
    ZSStartFiles startFiles;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        ++m_AnswerCalls["perform_startup"];
        hook = m_StartupHook;
        readState = !m_bStartStateRead;
        startFiles.m_ScenesPath = m_Fixture.m_SceneStateFile;
        startFiles.m_PresetsPath = UserPresetsFile();
    }
    if (hook)
        hook();
    // The state the last run left, its scenes and user presets, and then the files the start may
    // open, are parsed before the engine lock is taken: as large as a session, they hold no other
    // caller meanwhile (the program asks for its start-up off its GUI thread), and the console's
    // stop ends their parse.
    std::vector<std::string> files;
    {
        ZSSimSessionFile state;
        std::string damage;
        const int read = readState ? m_Sessions.ReadState(state, damage) : 0;
        if (readState && read != ZCSimSessions::kReadStopped)
            ReadStartFiles(startFiles);
        std::lock_guard<std::mutex> lock(m_Lock);
        if (readState)
        {
            Record(ZSSimCall::eAppLogic, 0, read, nullptr, 0, "read_state");
            Record(ZSSimCall::eAppLogic, 0, startFiles.m_ScenesRead, nullptr, 0, "read_scenes");
            Record(ZSSimCall::eAppLogic, 0, startFiles.m_Presets.m_Result, nullptr, 0, "read_presets");
        }
        // Stopped while a file was read: no start is chosen, and the last run's files stay as
        // they are (nothing is written to them).
        if (!m_bRunning || read == ZCSimSessions::kReadStopped || startFiles.m_ScenesRead == kSimReadStopped ||
            startFiles.m_Presets.m_Result == kSimReadStopped)
            return kNoEngine;
        if (readState)
        {
            SeedSessionState(read, std::move(state), damage);
            AdoptScenes(startFiles.m_ScenesRead, std::move(startFiles.m_Scenes), startFiles.m_SceneErrors);
            AdoptPresets(std::move(startFiles.m_Presets));
        }
        files = StartFiles(text);
    }
    for (const std::string& file : files)
        m_Sessions.Preread(file);
    std::lock_guard<std::mutex> lock(m_Lock);
    if (!m_bRunning)
        return kNoEngine;  // stopped while the files were read: the last run's state stays
    int result = m_Fixture.m_TemplatesPresent ? 0 : kTemplatesMissing;
    if (m_bStartupOverride)
        result = m_StartupResult;
    Record(ZSSimCall::eAppLogic, uncleanShutdown ? 1 : 0, result, text.data(), text.size(), "perform_startup");
    // Once its start state is chosen the console is ready (also without templates: the program
    // only warns about those), and the program may leave its splash screen.
    if (result == 0 || result == kTemplatesMissing)
    {
        StartSession(text);
        EnqueueStoredUserKeys();
        EnqueueMixerReady();
        OpenNotices();
    }
    return result;
}

void ZCSimConsole::ReadStartFiles(ZSStartFiles& files) const
{
    const std::atomic<bool>* stop = m_Sessions.ReadsStop();
    if (!files.m_ScenesPath.empty())
        files.m_ScenesRead = ZCSimScenesFile::Load(files.m_ScenesPath, files.m_Scenes, files.m_SceneErrors, stop);
    if (stop->load())
        files.m_Presets.m_Result = kSimReadStopped;  // unread: what it holds is not known
    else if (!files.m_PresetsPath.empty())
        files.m_Presets = ZCSimPresets::ReadUserFile(files.m_PresetsPath, stop);
}

void ZCSimConsole::EnqueueMixerReady()
{
    m_Notifier.Enqueue([](ZCTx_App_Interface* client) {
        ZSMixerMsg ready;  // message kind 0: the mixer is ready
        ZSNotificationWrapper wrapper{&ready, ZSNotificationWrapper::eFamilyEngineStruct, 0};
        client->NotifySurface(&wrapper);
    });
}

int ZCSimConsole::HandleVNInventoryChangedInAppLogic()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_AnswerCalls["inventory_changed"];
    Record(ZSSimCall::eAppLogic, 0, 0, nullptr, 0, "inventory_changed");
    return 0;
}

int ZCSimConsole::HandleSRModeChange(int mode)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_AnswerCalls["sr_mode_change"];
    m_SRMode = mode;
    Record(ZSSimCall::eAppLogic, mode, 0, nullptr, 0, "sr_mode_change");
    return 0;
}

int ZCSimConsole::OnLoadSessionStatus(int status)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_AnswerCalls["load_session_status"];
    Record(ZSSimCall::eAppLogic, status, 0, nullptr, 0, "load_session_status");
    return 0;
}

bool ZCSimConsole::IsLocalDawFeatureSupported(unsigned int& first, unsigned int& second)
{
    const bool supported = Answer("local_daw") != 0;
    first = supported ? 1 : 0;
    second = supported ? 1 : 0;
    return supported;
}

int ZCSimConsole::GetVNSBankDeviceLimit(unsigned int& limit)
{
    limit = static_cast<unsigned int>(Answer("bank_device_limit"));
    return 0;
}

void ZCSimConsole::GetLogFilePathForHB(ZCFixedString<255>& path)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_AnswerCalls["log_path"];
    path = m_Fixture.m_LogPath.c_str();
}

unsigned short ZCSimConsole::GetCurrentMixerConfigIndex()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_AnswerCalls["config_index"];
    return ConfigIndex();
}

unsigned short ZCSimConsole::ConfigIndex() const
{
    return ConfigOf(Inputs());
}

unsigned short ZCSimConsole::GetMixerConfigTypeByInChannels(unsigned int channels)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ++m_AnswerCalls["config_by_channels"];
    return ConfigOf(static_cast<int>(channels));
}

// ---- test interface ----

void ZCSimConsole::ResetForTest()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_bRunning)
        return;
    m_FixturePath.clear();
    m_FixtureText.clear();
    m_StateWriteInterval = ZCSimFileWriter::kSoonInterval;
    m_StateWriter.SetSoonInterval(m_StateWriteInterval);
    m_bFixtureText = false;
    m_FixtureErrors.clear();
    m_InitFault = 0;
    m_FailGet.clear();
    m_FailSet.clear();
    m_FailCommand.clear();
    m_EventFault = 0;
    m_bStartupOverride = false;
    m_StartupResult = 0;
    m_AnswerCalls.clear();
    m_Handlers.clear();
    m_StartupHook = nullptr;
    m_Sessions.SetReadHook(nullptr);
    m_Silent.clear();
    m_Calls.clear();
    m_bPoison.store(false);
    m_Notifier.ResetStats();
    {
        // A test starts as a new process does: no note was told before.
        std::lock_guard<std::mutex> notices(m_NoticeMutex);
        m_ToldNotes.clear();
    }
}

void ZCSimConsole::UseFixture(const std::string& pathOrName)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_FixturePath = pathOrName;
    m_bFixtureText = false;
}

void ZCSimConsole::UseFixtureText(const std::string& yaml)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_FixtureText = yaml;
    m_bFixtureText = true;
}

std::vector<std::string> ZCSimConsole::FixtureErrors()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_FixtureErrors;
}

void ZCSimConsole::FailInit(int code)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_InitFault = code;
}

void ZCSimConsole::FailGet(int typeId, int code)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (code == 0)
        m_FailGet.erase(typeId);
    else
        m_FailGet[typeId] = code;
}

void ZCSimConsole::FailSet(int typeId, int code)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (code == 0)
        m_FailSet.erase(typeId);
    else
        m_FailSet[typeId] = code;
}

void ZCSimConsole::FailCommand(int commandType, int result, int sendReturn)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_FailCommand[commandType] = {result, sendReturn};
}

void ZCSimConsole::FailEvent(int code)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_EventFault = code;
}

void ZCSimConsole::SetStartupResult(int code)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_bStartupOverride = true;
    m_StartupResult = code;
}

void ZCSimConsole::SetAppLogicAnswer(const std::string& query, long long value)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Answers[query] = value;
}

int ZCSimConsole::AppLogicCallCount(const std::string& query)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_AnswerCalls.find(query);
    return it != m_AnswerCalls.end() ? it->second : 0;
}

void ZCSimConsole::SetCommandHandler(int commandType, std::function<int(ZSMixerCommand&)> handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (handler)
        m_Handlers[commandType] = std::move(handler);
    else
        m_Handlers.erase(commandType);
}

void ZCSimConsole::SetSessionReadHook(std::function<void(const std::string&)> hook)
{
    m_Sessions.SetReadHook(std::move(hook));
}

ZISimFileCalls* ZCSimConsole::SetFileCalls(ZISimFileCalls* calls)
{
    return SimFile_SetCalls(calls);
}

void ZCSimConsole::SetStartupHook(std::function<void()> hook)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_StartupHook = std::move(hook);
}

void ZCSimConsole::SetSilent(int typeId, bool silent)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (silent)
        m_Silent.insert(typeId);
    else
        m_Silent.erase(typeId);
}

void ZCSimConsole::NotifyParam(int typeId, int value)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const ZSMixerParam* stored = m_Params.Find(typeId, "");
    ZCSimRecords::ZTRecord record = stored != nullptr ? ZCSimRecords::Clone(*stored) : ZCSimRecords::Make(typeId);
    if (!record)
        return;
    record->m_Value = value;
    EnqueueParam(*record);
}

void ZCSimConsole::RunOnEngineThread(std::function<void(ZCTx_App_Interface*)> fn)
{
    m_Notifier.Enqueue([fn](ZCTx_App_Interface* client) { fn(client); });
}

void ZCSimConsole::FloodParams(int typeId, int count)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    ZCSimRecords::ZTRecord record = ZCSimRecords::Make(typeId);
    if (!record)
        return;
    for (int i = 0; i < count; ++i)
    {
        record->m_Value = i;
        EnqueueParam(*record);
    }
}

bool ZCSimConsole::Flush(std::chrono::milliseconds timeout)
{
    const auto start = std::chrono::steady_clock::now();
    if (!m_Notifier.Flush(timeout))
        return false;
    const auto left = [&] {
        const auto spent =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        return std::max(timeout - spent, std::chrono::milliseconds(0));
    };
    // What the writers tell of a failed write goes out through the notifier.
    return m_SceneWriter.WaitIdle(left()) && m_StateWriter.WaitIdle(left()) && m_Notifier.Flush(left());
}

std::vector<ZSSimCall> ZCSimConsole::Calls()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return std::vector<ZSSimCall>(m_Calls.begin(), m_Calls.end());
}

void ZCSimConsole::ClearCalls()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Calls.clear();
}

bool ZCSimConsole::IsRunning()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_bRunning || m_Notifier.IsRunning();
}

bool ZCSimConsole::StoredParam(int typeId, const std::string& key, int& value, std::string& text)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    const ZSMixerParam* stored = m_Params.Find(typeId, key);
    if (stored == nullptr)
        return false;
    value = stored->m_Value;
    text = ZCSimRecords::TextOf(*stored);
    return true;
}
