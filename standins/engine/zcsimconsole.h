// The simulated console: the backend behind the surface-driver stand-in's communicator, the
// application logic with its configuration object, and the test interface. One engine lock guards
// its state; every call into the program leaves from the notification thread.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "simconsoleapi.h"
#include "simsurfacedriver.h"
#include "zccommunicator.h"
#include "zcsimassignments.h"
#include "zcsimchannelview.h"
#include "zcsimdevices.h"
#include "zcsimfilewriter.h"
#include "zcsimfixture.h"
#include "zcsimlock.h"
#include "zcsimmessages.h"
#include "zcsimnotifier.h"
#include "zcsimorderedmutex.h"
#include "zcsimoverview.h"
#include "zcsimpatch.h"
#include "zcsimplugins.h"
#include "zcsimpresets.h"
#include "zcsimpresetsapi.h"
#include "zcsimrouting.h"
#include "zcsimscenes.h"
#include "zcsimscenesfile.h"
#include "zcsimsessions.h"
#include "zcsimsetupapi.h"
#include "zcsimsetupview.h"
#include "zcsimstores.h"
#include "zcsimtimer.h"
#include "zcsimtopbar.h"
#include "zcsimtopbarapi.h"
#include "zcsimuserkeys.h"
#include "zcsimwizard.h"

class ZCRx_App;

// The session a run ended by a termination signal left with changes its file does not hold, and
// whether the next start comes back to them (LAST STATE; an untitled session's last state).
struct ZSSimEndSession
{
    bool m_bChanged = false;
    std::string m_Path;  // "" for an untitled session
    bool m_bLastState = false;
    bool m_bBroughtBack = false;
    // The state the run ended with was not written: the next start comes back to the one written
    // before it, which it brings back with changes of its own (marked as changed): of the session at
    // m_EarlierPath ("" untitled).
    bool m_bEarlierState = false;
    std::string m_EarlierPath;
};

class ZCSimConsole final : public ISimConsoleBackend,
                           public ZCAppLogic,
                           public ZCAppLogicConfig,
                           public ZCSimTestApi,
                           public ZCSimPresetsTestApi,
                           public ZCSimSetupTestApi,
                           public ZCSimTopBarTestApi
{
public:
    static ZCSimConsole& Instance();

    // The module's entries.
    int Initialize(ZSMixerAppInitInfo* info, const char* engineText, void** engineHandle);
    int UnInitialize(void* engineHandle);

    // ISimConsoleBackend
    int Get(tqMixerNS::ZSMixerBasicStruct* record) override;
    int Set(tqMixerNS::ZSMixerBasicStruct* record) override;
    int SurfaceEvent(ZSSurfaceEvent* event) override;
    int InterMapCommand(const ZSSurfaceCommand* command) override;
    ZCAppLogic* AppLogic() override { return this; }

    // ZCAppLogic
    int LoadConfigByType(unsigned short type) override;
    int PerformStartup(bool uncleanShutdown, std::string text) override;
    bool IsSystrayIconEnabled() override { return Answer("systray_icon") != 0; }
    bool IsVNConfigWizardEnabled() override { return Answer("config_wizard") != 0; }
    bool IsMinimizeToSysTrayAtStartupEnabled() override { return Answer("minimize_to_tray") != 0; }
    bool IsValidSlotForGivenVNDevice(ZEBankAssignment, tqMixerNS::ZSVNDevice*) override
    {
        return Answer("valid_slot") != 0;
    }
    int HandleVNInventoryChangedInAppLogic() override;
    int HandleSRModeChange(int mode) override;
    int OnLoadSessionStatus(int status) override;
    bool IsNeedToHideOnCloseEvent() override { return Answer("hide_on_close") != 0; }
    bool IsNeedToHideDockIcon() override { return Answer("hide_dock_icon") != 0; }
    bool IsLocalDawFeatureSupported(unsigned int& first, unsigned int& second) override;
    int CopyAssignments(unsigned int, unsigned int) override { return static_cast<int>(Answer("copy_assignments")); }
    void DoesPreferencesFileExist(bool& exists) override { exists = Answer("preferences_file") != 0; }
    bool IsAutoPatchSupported() override { return Answer("auto_patch") != 0; }
    int GetVNSBankDeviceLimit(unsigned int& limit) override;
    bool IsPresetFilterSupported() override { return Answer("preset_filter") != 0; }
    ZCAppLogicConfig* GetConfig() override { return this; }
    bool ShouldMixerTabChangeWithVNStatus() override { return Answer("tab_follows_vn") != 0; }
    bool ShouldSaveBeforeExit() override { return Answer("save_before_exit") != 0; }
    bool IsMenuSupremeSupported() override { return Answer("menu_supreme") != 0; }
    void GetLogFilePathForHB(ZCFixedString<255>& path) override;

    // ZCAppLogicConfig
    unsigned short GetCurrentMixerConfigIndex() override;
    unsigned short GetMixerConfigTypeByInChannels(unsigned int channels) override;

    // ZCSimTestApi
    void ResetForTest() override;
    void UseFixture(const std::string& pathOrName) override;
    void UseFixtureText(const std::string& yaml) override;
    std::vector<std::string> FixtureErrors() override;
    void FailInit(int code) override;
    void FailGet(int typeId, int code) override;
    void FailSet(int typeId, int code) override;
    void FailCommand(int commandType, int result, int sendReturn) override;
    void FailEvent(int code) override;
    void SetStartupResult(int code) override;
    void SetAppLogicAnswer(const std::string& query, long long value) override;
    int AppLogicCallCount(const std::string& query) override;
    void SetCommandHandler(int commandType, std::function<int(tqMixerNS::ZSMixerCommand&)> handler) override;
    void SetStartupHook(std::function<void()> hook) override;
    void SetSessionReadHook(std::function<void(const std::string&)> hook) override;
    ZISimFileCalls* SetFileCalls(ZISimFileCalls* calls) override;
    bool WaitForQueuedSessionWrites(std::size_t waiting, std::chrono::milliseconds bound) override
    {
        return m_SessionFileRoad.WaitForWaiting(waiting, bound);
    }
    // The current state's writes after control changes (zcsimconsole_sessions.cpp).
    void SetStateWriteInterval(std::chrono::milliseconds interval) override;
    bool WaitForStateWrites(std::size_t count, std::chrono::milliseconds bound) override;
    std::size_t StateWrites() override;
    void SetSilent(int typeId, bool silent) override;
    void NotifyParam(int typeId, int value) override;
    void RunOnEngineThread(std::function<void(ZCTx_App_Interface*)> fn) override;
    void FloodParams(int typeId, int count) override;
    bool Flush(std::chrono::milliseconds timeout) override;
    void SetPoisonPayloads(bool poison) override { m_bPoison.store(poison); }
    std::vector<ZSSimCall> Calls() override;
    void ClearCalls() override;
    ZSSimNotificationStats Notifications() override { return m_Notifier.Stats(); }
    std::thread::id NotificationThreadId() override { return m_Notifier.ThreadId(); }
    bool IsRunning() override;
    bool StoredParam(int typeId, const std::string& key, int& value, std::string& text) override;
    // User keys (zcsimconsole_userkeys.cpp).
    void PressUserKey(uint16_t key, bool released) override;
    std::vector<uint8_t> StoredUserKey(uint16_t key) override;
    void ShowUserKeyMenu(int32_t row, uint16_t column, int32_t x, int32_t y) override;
    bool StoredControl(const std::array<int32_t, 6>& reference, double& value) override;
    uint16_t CurrentView() override;
    bool CustomLayerShown(uint16_t view) override;
    // The device network's own test interface (zcsimdevicesapi.h).
    ZCSimDevices& Devices() { return m_Devices; }
    // The messages' own test interface (zcsimmessagesapi.h).
    ZCSimMessages& Messages() { return m_Messages; }
    // ZCSimPresetsTestApi (zcsimconsole_presets.cpp).
    void SetFactoryYaml(const std::string& text) override;
    void ClearFactoryYaml() override;
    std::vector<std::string> UserPresetNames() override;
    void CurrentPreset(std::string& name, int& state, bool& dirty) override;
    std::string UserPresetFile() override;
    double ChannelStripMeter() override;
    void MoveChannelStrip(bool fader, double value) override
    {
        SetStripControl(fader ? ZCSimChannelView::eFader : ZCSimChannelView::eGain, value);
    }
    // ZCSimSetupTestApi (zcsimconsole_setupview.cpp, zcsimconsole_wizard.cpp).
    bool StoredSetupValue(int index, double& value) override;
    void StartWizard() override;
    std::vector<ZSSimWizardAnswer> WizardAnswers() override;
    int WizardStep() override;
    std::string WizardChoice(int step) override;
    // ZCSimTopBarTestApi (zcsimconsole_topbar.cpp).
    void NotifyRemoteConsole(bool connected) override;
    void NotifyConnectionsConflicts(const std::string& hosts) override;
    bool IsRecovering() override;

private:
    ZCSimConsole() = default;

    static constexpr int kNoEngine = -7;
    static constexpr int kOutOfRange = -19;
    static constexpr int kNotModelled = -1;
    // What a text the console could not keep answers (SimText_WhyNotKept): nothing changed.
    static constexpr int kTextNotKept = -1017;
    static constexpr std::size_t kMaxRecordedBytes = 64 * 1024;
    // The recording keeps the newest calls only, so a long run of the program stays bounded.
    static constexpr std::size_t kMaxRecordedCalls = 4096;

    // Under the engine lock.
    int LoadFixture(ZSSimFixture& out);
    void Seed(const ZSSimFixture& fixture);
    void Record(ZSSimCall::ZERoad road, int id, int result, const void* bytes, std::size_t size,
                const std::string& name = std::string());
    // True, with why in the log, when the console could not keep the text that came for `what`
    // ("the name of scene 2"): the caller answers kTextNotKept and changes nothing.
    static bool RefusesText(const char* what, const std::string& text);
    // What Get and Set refuse before a record is looked at (no engine, a size too small); 0 when none.
    int CheckRecordEntry(const tqMixerNS::ZSMixerBasicStruct& record) const;
    int GetParam(tqMixerNS::ZSMixerParam* record);
    int SetParam(tqMixerNS::ZSMixerParam* record);
    int GetControl(tqMixerNS::ZSMixerBasicStruct* record);
    // Fills the control's value and text as the console holds them, an untouched control's from
    // its defaults; false when the console does not model it.
    bool ReadControl(tqMixerNS::ZSMixerControl& control) const;
    int SetControl(tqMixerNS::ZSMixerBasicStruct* record);
    // The plug-in windows' road (zcsimconsole_plugins.cpp).
    void OnPluginControlSet(const tqMixerNS::ZSMixerControl& control);
    int SendCommand(tqMixerNS::ZSMixerBasicStruct* record);
    // Assignments batches (zcsimconsole_assignments.cpp).
    int GetAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch);
    int SetAssignments(tqMixerNS::ZSMixerAssignmentsBatch* batch);
    // The routing changed: the session and the scenes no longer match their file and their scene,
    // unless a scene's own recall (or its undo) put it there.
    void EnqueueRoutingChanged(bool byScene = false);
    // A strip's width control of the routing's apply command: kept with its layout in the store,
    // under the key answered.
    ZCSimControlStore::ZTKey PutWidth(const tqMixerNS::ZSMixerControl& control);
    // Whether the store takes the value the program sent for the control (ZCSimControlStore::Takes):
    // a write it does not take is refused, never echoed as if it were held.
    static bool StoreTakes(const tqMixerNS::ZSMixerControl& control);
    // A shown patch sub view gets the pairs again (a change that does not make the session dirty).
    void ReportRouting();
    // A channel group's HD assignment (6021) as routing, notified (zcsimhdassign.cpp).
    int SetHDAssignment(tqMixerNS::ZSMixerParam& record);
    // A host driver's channel count (6024), which is the host's channels each way: the routing to
    // channels past a smaller count goes with them, told to the user; under the routing lock such a
    // count is refused before anything changes (zcsimconsole_routing.cpp).
    int SetDriverChannels(tqMixerNS::ZSMixerParam& record);
    void EnqueuePatchEffects(const ZSSimPatchEffects& effects);
    // Every road that rewrites the controls wholesale (a recall, its undo, a preset's load or paste,
    // a session's or template's LOAD), and the routing menus' width, ends here with what it changed
    // (whole: everything may have): when that is what a patch track list describes, the shown sub
    // view is reported again (zcsimpatchconsole.cpp). A road that changes the routing too reports
    // it after this, so that an open grid hears of the pairs once: in the whole report.
    void OnControlsRewritten(const std::vector<ZCSimControlStore::ZTKey>& changed, bool whole = false);
    void EnqueueControlInfo(const std::shared_ptr<ZSSurfaceControlInfo>& info);
    ZTSimParamReader PatchReader();
    // Scenes (zcsimconsole_scenes.cpp).
    static bool IsSceneParam(int type);
    static bool IsSceneCommand(int type);
    // The fixture's scenes until the start-up has read the scene state file (AdoptScenes); until
    // then nothing is written to that file.
    void SeedScenes(const ZSSimFixture& fixture);
    // The scene state file as read (0, -1002 for none, -1017 damaged with errors): a damaged one is
    // kept aside before the first store could write over it.
    void AdoptScenes(int read, ZSSimSceneState&& state, const std::vector<std::string>& errors);
    bool IsSceneLocked();
    int GetSceneParam(tqMixerNS::ZSMixerParam* record);
    int SetSceneParam(tqMixerNS::ZSMixerParam* record);
    int SceneCommand(tqMixerNS::ZSMixerCommand& command);
    void OnControlChangedForScenes();
    void ApplySceneEffects(const ZSSimSceneEffects& effects);
    // Enqueues a control notification with the stored value (a 460-byte control record).
    void EnqueueControl(const ZCSimControlStore::ZTKey& key);
    // Each control's value as the console holds it now, told in the keys' order (zcsimconsole_scenes.cpp).
    void EnqueueControls(const std::vector<ZCSimControlStore::ZTKey>& keys);
    void EnqueueControlBytes(const uint8_t* bytes, std::size_t size);
    // On the notification thread: a control record handed to the program in a block of its own.
    void DeliverControlBytes(ZCTx_App_Interface* client, const uint8_t* bytes, std::size_t size);
    // The console lock (zcsimlock.cpp): options, lock requests, and what a read may see.
    void SeedLock(const ZSSimFixture& fixture);
    int SetLockParam(tqMixerNS::ZSMixerParam* record);
    void PublishLock(bool notify);
    // A command that would change what a held option of the lock guards (the plug-in rack, the
    // surface drivers).
    bool IsCommandLocked(int type) const;
    // Routing commands and the routing lock (zcsimconsole_routing.cpp).
    int ApplyAssignmentActions(tqMixerNS::ZSMixerCommand& command);
    bool IsRoutingLocked() const;
    // Sessions (zcsimconsole_sessions.cpp).
    void MarkSessionDirty();
    // What the current state holds changed (a control, the routing, the session's mark, what the
    // top bar shows, a kept setting): the models call it at the change itself, so every road that
    // changes them marks the state to be written within the interval (PersistSoon). Under the
    // engine lock; nothing while the start takes up the state, or before it has chosen it.
    void OnStateChanged();
    // Mix controls changed by whatever road (a control write, a rename, the patch grid): the
    // session file and the recalled scene both hold them, so both now differ from what was kept.
    void OnMixControlsChanged(const std::vector<ZCSimControlStore::ZTKey>& keys);
    void EnqueueSessionEffects(const ZSSimSessionEffects& effects);
    bool SessionCommand(tqMixerNS::ZSMixerCommand& command, int& result);
    // The end of a save whose copy SendCommand took under the engine lock (m_Sessions.BeginSave):
    // the file written without the lock, then the session's state under it; answers the result.
    // The current-state file is on disk when it returns.
    int FinishSave(tqMixerNS::ZSMixerCommand& command, ZSSimSessionSave& save);
    // Tells the user, once, that a save went into a session folder that was not there any more and
    // was made again since the start (the sessions it held are not in it). Under the engine lock.
    void TellRemadeFolder(const std::string& saved);
    // A write of a session file's note or name (parameters 2004 and 2001): on the road of the
    // session files, a note written without the engine lock (m_Sessions.BeginNote).
    bool IsSessionFileParam(const tqMixerNS::ZSMixerBasicStruct& record) const;
    int SetSessionFileParam(tqMixerNS::ZSMixerParam* record);
    // The current-state file (zcsimconsole_sessions.cpp): read by the start-up before it takes the
    // engine lock (ReadState), the start-up's choice of session made from it, and written again
    // whenever what it holds of the session or the routing changed, and at shut-down. Until the
    // start-up has read it the fixture's settings stand.
    void ResetSessionState();
    // The start-up option the next start takes from the state as this run has it: the user's, or
    // the fixture's.
    int ChosenStartOption() const;
    // Whether a start with this option comes back to the changes of the state it reads, a state of
    // that session ("" untitled).
    static bool StartBringsBack(int option, const std::string& session);
    void SeedSessionState(int read, ZSSimSessionFile&& state, const std::string& damage);
    void StartSession(const std::string& path);
    // The session files a start-up may open: the one the program names, then the previous session
    // when the start-up option asks for it.
    std::vector<std::string> StartFiles(const std::string& path) const;
    int StartOption() const;
    void PersistState();
    // The current state changed (OnStateChanged): it is written again within seconds (by the state
    // writer, which takes it under the engine lock, the controls as the store's snapshot, once its
    // last write is a while behind it, and renders it without the lock), so a crash in a live mix
    // loses seconds of it, never every change since the last routing change.
    void PersistSoon();
    // What the top bar showed, kept with the current state and shown again by a start from it: the
    // current channel, the scenes' changed mark and each channel's preset with its mark (presets
    // false: a session file was loaded over the state, whose controls come from no preset).
    void CaptureTopBarState(ZSSimSessionFile::ZSState& state) const;
    void RestoreTopBarState(const ZSSimSessionFile::ZSState& state, bool presets);
    // A setting the user set: the start-up option, or one of the settings the state file keeps.
    void OnSettingSet(const tqMixerNS::ZSMixerParam& record);
    void StoreLoadOption(int option);
    void StoreKeptSetting(int type, double value);
    // The session parameters and the mixer configuration they are measured against.
    bool GetSessionParam(tqMixerNS::ZSMixerParam& record, int& result);
    // Parses the session file a record names (a load, its checks) before the engine lock is taken,
    // so that the lock is not held while a large file is parsed. Without the lock.
    void PrereadSessionFile(const tqMixerNS::ZSMixerBasicStruct& record);
    static int InputsOf(unsigned short configIndex);
    // The configuration of so many input channels; kNoConfig for a count none has.
    static constexpr unsigned short kNoConfig = ZCSimSessions::kNoConfig;
    static unsigned short ConfigOf(int inputs);
    // The console's configuration: its input count is the sessions' (kept in every file of the mix).
    int Inputs() const { return m_Sessions.Inputs(); }
    unsigned short ConfigIndex() const;
    // How many tracks of a type the console holds: the mixer configuration's count, and its talkback.
    int TracksOfType(int32_t trackType) const;
    // Whether the configuration holds the track as a channel (ZCSimTopBar::IsChannel).
    bool HoldsChannel(const tqMixerNS::ZSTrackID& track) const;
    // Channel presets (zcsimconsole_presets.cpp): reads and the rename that answer from the
    // presets, the commands 3001 to 3020, and what a control write or a new channel changes.
    // No user presets, kept nowhere, until the start-up has read their file (AdoptPresets).
    void SeedPresets(const ZSSimFixture& fixture);
    std::string UserPresetsFile() const;  // "" without a sessions root
    void AdoptPresets(ZCSimPresets::ZSUserFileRead&& read);
    // The scene state and user presets files, read by the start-up before it takes the engine lock
    // (they may be as large as a session): paths taken under the lock, the reads without it.
    struct ZSStartFiles
    {
        std::string m_ScenesPath;
        int m_ScenesRead = -1002;  // no file
        ZSSimSceneState m_Scenes;
        std::vector<std::string> m_SceneErrors;
        std::string m_PresetsPath;
        ZCSimPresets::ZSUserFileRead m_Presets;
    };
    void ReadStartFiles(ZSStartFiles& files) const;
    bool GetPresetParam(tqMixerNS::ZSMixerParam& record, int& result);
    bool SetPresetParam(tqMixerNS::ZSMixerParam& record, int& result);
    bool PresetCommand(tqMixerNS::ZSMixerCommand& command, int& result);
    void OnControlChangedForPresets(const ZCSimControlStore::ZTKey& key);
    // A strip's input and output widths as the store holds them (a fresh strip's where it holds
    // none), and after a road that changes them with no patch of its own (a preset's routing), the
    // strip's lines made to follow each one that differs from `before` (ZCSimPatch::FollowWidth).
    std::array<double, 2> StripWidths(const tqMixerNS::ZSTrackID& strip) const;
    void FollowWidths(const tqMixerNS::ZSTrackID& strip, const std::array<double, 2>& before);
    void EnqueuePresetName();
    // No channel carries a preset any more (its controls came from elsewhere); the current
    // channel's preset name is told again.
    void ForgetChannelPresets();
    // The console's channel strip in the program's CHANNEL page (zcsimconsole_presets.cpp).
    bool OnChannelViewControl(const tqMixerNS::ZSMixerControl& control);
    ZSSimStripState StripState();
    // The channel's output meter (before or after its fader, as the settings say, which postFader
    // tells), and what the mixer window's strip shows for a channel: its input or its output meter.
    double OutputMeter(const tqMixerNS::ZSTrackID& track, bool& postFader);
    double MixerWindowMeter(const tqMixerNS::ZSTrackID& track, bool muted);
    // The shown strip reads its meter: the console takes its next reading when one is due.
    void ReadStripMeter();
    // The user moved a control of the channel strip: the current channel's control takes the value.
    void SetStripControl(ZCSimChannelView::ZEControl control, double value);
    // The user's move of a strip control is over: it goes to the log with the value it left.
    void LogStripMove(ZCSimChannelView::ZEControl control);
    void EnqueueListChanged();
    // The status of a surface driver; false for any other parameter.
    bool GetSurfaceStatus(tqMixerNS::ZSMixerParam& record, int& result);
    // The surface drivers the console offers (7009) and those it runs, each on its control tile
    // (7010); the commands that add one to a tile and remove it (4001, 4002).
    bool GetSurfaceTypes(tqMixerNS::ZSMixerParam& record, int& result);
    bool SurfaceCommand(tqMixerNS::ZSMixerCommand& command, int& result);
    void SeedSurfaces(const ZSSimFixture& fixture);
    // The overview module's surface events (zcsimconsole_overview.cpp); false for any other event.
    bool OnOverviewEvent(const ZSSurfaceEvent& event);
    // A step of the current channel through the configuration's channels
    // (zcsimconsole_channelstep.cpp); false for any other event.
    bool OnChannelStepEvent(const ZSSurfaceEvent& event);
    // User keys (zcsimconsole_userkeys.cpp): the stored keys of an earlier run, a user-key
    // command, and the announcement of every stored key to a program that starts.
    void SeedUserKeys(const ZSSimFixture& fixture);
    void OnUserKeyCommand(const ZSSurfaceCommand& command);
    // Tells the user why the last key command or event was refused; false when none was.
    bool TellUserKeyRefusal();
    // The custom layers of the two mixer views: a view-mode command shows or hides one, the
    // clear event hides both. False for a command or event of anything else.
    bool OnViewModeCommand(const ZSSurfaceCommand& command);
    bool OnClearCustomLayersEvent(const ZSSurfaceEvent& event);
    void EnqueueStoredUserKeys();
    // Enqueues a notification carrying a clone of the record, made now.
    void EnqueueMixerReady();
    void EnqueueParam(const tqMixerNS::ZSMixerParam& record);
    // The recovery after an unclean end (zcsimconsole_topbar.cpp): its read and the command that ends it.
    bool GetRecoveryParam(tqMixerNS::ZSMixerParam& record, int& result);
    bool RecoveryCommand(tqMixerNS::ZSMixerCommand& command, int& result);
    // The messages and the fixture's script (zcsimconsole_messages.cpp).
    void SeedMessages(const ZSSimFixture& fixture);
    // Tells the user something once, in an information box of the program (a question of the
    // information row), and logs it. Any thread. What comes before the program's start-up has its
    // window waits for the mixer-ready message and goes out after it (OpenNotices).
    void TellUser(const std::string& text);
    void OpenNotices();
    // A state file that was refused at the start (why: its first error): kept aside under a name of
    // its own and the user told. True when it could not be moved: then nothing may write over it.
    bool KeepDamagedState(const std::string& what, const std::string& path, const std::string& why);
    // The outcome of a domain's last save ("" when it was written) for a domain that does not write
    // again by itself (the user presets): a failure is told once, again only after a good save or
    // for another failure. The state files' writer tells of its own (TellUnwritten).
    void ReportSave(const std::string& what, const std::string& error);
    // Tells the user, once per run of failures, that the state file `what` ("scenes", "console
    // lock", ...) could not be written and is kept to be written again.
    void TellUnwritten(const std::string& what, const std::string& error);
    // The program's end asks (eMixerCommandType_WriteUnsavedState): every state file that could not
    // be written is tried again now, the current state with them, and the answer names what still
    // is not written; or the user ends without them.
    int WriteUnsavedState(tqMixerNS::ZSMixerCommand& command);
    // What the writers' last try at the stop could not write, unless the user chose to end without
    // it, and the session's changes a signal ended the run with, are kept in a note (in the first
    // of the note folders that takes it) for the next start, which tells it once its notices open
    // and then removes it: nothing told as kept is lost without a word, also when the program ends
    // by a signal.
    // What both state writers answer to one question (their stop, a try again, what is still unwritten).
    ZCSimFileWriter::ZTUnwritten OfBothWriters(ZCSimFileWriter::ZTUnwritten (ZCSimFileWriter::*ask)());
    void KeepUnsavedNote(const ZCSimFileWriter::ZTUnwritten& unwritten, const ZSSimEndSession& session);
    void KeepUnsavedNote(const ZCSimFileWriter::ZTUnwritten& unwritten)
    {
        KeepUnsavedNote(unwritten, ZSSimEndSession());
    }
    void ReadUnsavedNote();
    // Removes the told note from every note folder; one that cannot be removed is emptied, and one
    // that cannot be emptied either is not told again by this process.
    void RemoveToldNote();
    std::vector<std::string> UnsavedNoteFolders() const;
    // The write of a state file at each change: at once, and through the state writer, which keeps
    // a failed one and writes it again until it lands; a text over maxBytes (its reader's bound) is
    // refused before anything is written.
    ZTSimStateWrite StateWriteFor(const std::string& what, unsigned long long maxBytes = kSimStateMaxBytes);
    // A model's small state file at the start (the lock, the user keys, the user-interface settings,
    // the network's choices): written through the state writer (`writes` names it there) at each
    // change and read with the bounded reader; a damaged one is kept aside and told once (`damaged`
    // names it), and when it cannot be moved this run keeps the model's state in memory only.
    // maxBytes is the bound its reader holds the file to.
    template <class T>
    void SeedStateFile(T& model, const std::string& writes, const std::string& damaged, const std::string& path,
                       unsigned long long maxBytes = kSimStateMaxBytes)
    {
        std::string error;
        model.SetWrite(StateWriteFor(writes, maxBytes));
        model.Reset(path, error);
        if (!error.empty() && KeepDamagedState(damaged, path, error))
        {
            std::string none;
            model.Reset(std::string(), none);
        }
    }
    // Output takeovers asked of the program (zcsimconsole_outputs.cpp).
    void SeedOutputTakeover();
    // The user-interface settings page's controls (zcsimconsole_setupview.cpp): false for an event
    // that is not the page's.
    void SeedSetupView(const ZSSimFixture& fixture);
    bool OnSetupViewEvent(const ZSSurfaceEvent& event);
    // The set-up wizard (zcsimconsole_wizard.cpp): false for a command that is not the wizard's.
    void SeedWizard(const ZSSimFixture& fixture);
    bool WizardCommand(tqMixerNS::ZSMixerCommand& command, int& result);
    // The wizard's AutoPatch: the device's inputs onto the input channels of the same number that
    // have no source yet; what the user patched stays. False when it could patch nothing (the
    // routing lock, no place for the device).
    bool AutoPatchWizardDevice();
    // A device's control panel asked for (4019): shown for a device of the network, nothing for another.
    bool DevicePanelCommand(tqMixerNS::ZSMixerCommand& command, int& result);
    void SendWizardMessages(const std::vector<std::shared_ptr<ZSMixerMsg>>& messages);

    long long Answer(const char* query);
    std::string FixtureFolder() const;

    std::mutex m_Lock;  // the engine lock
    bool m_bRunning = false;
    ZCRx_App* m_pRx = nullptr;

    // Configuration for the next initialisation (test interface).
    std::string m_FixturePath;
    std::string m_FixtureText;
    bool m_bFixtureText = false;
    std::vector<std::string> m_FixtureErrors;
    int m_InitFault = 0;

    // State.
    ZSSimFixture m_Fixture;
    ZCSimParamStore m_Params;
    ZCSimControlStore m_Controls;
    ZCSimLock m_LockState;
    // The routing's rules and its lock, asked by every road that changes the routing: the
    // assignments, and each strip's width, layout and tap in the control store.
    ZCSimRouting m_RoutingRules{&m_LockState};
    ZCSimAssignments m_Assignments{&m_RoutingRules};
    ZCSimScenes m_Scenes;
    std::string m_SceneStateFile;  // where the scenes persist between runs; "" for nowhere
    // Whether a write of the scenes removes the snapshot files no scene names: not in a run whose
    // damaged state file, which may name them, was kept aside without them.
    bool m_bSceneCleanUp = true;
    ZCSimPatch m_Patch;
    ZCSimSessions m_Sessions;
    bool m_bStartStateRead = false;  // once per run: a second start-up keeps what the first read
    bool m_bHasStartState = false;
    ZSSimSessionFile m_StartState;  // the current-state file as the last run left it
    // The session folders as the start found or made them (SimFile_FolderIdentity), by path: a save
    // into one that was taken away and made again since tells the user.
    std::map<std::string, std::string> m_SessionFolders;
    // Until the start-up has chosen the session of the run, the state file is the last run's: a
    // stop before then writes nothing over it.
    bool m_bStartChosen = false;
    int m_LoadOption = 0;          // the start-up option the user chose; 0 for the fixture's
    std::set<int> m_KeptSettings;  // the settings the user set that the state file keeps
    // How long after the current state's last write a change of it writes it again; negative: never.
    std::chrono::milliseconds m_StateWriteInterval{ZCSimFileWriter::kSoonInterval};
    // What the current-state file on the disk holds for the next start (as the start read it, then as
    // each write that landed left it): its session, whether it was changed, and the start-up option.
    struct ZSKeptState
    {
        bool m_bPresent = false;
        std::string m_Session;
        bool m_bDirty = false;
        int m_Option = 0;
    };
    std::mutex m_KeptStateMutex;  // after the engine lock; the writer's thread takes it as a write lands
    ZSKeptState m_KeptState;
    // A change is marked with the writer and its copy not taken yet: later changes go with it.
    bool m_bStateSoonMarked = false;
    bool m_bTakingUpState = false;  // the start takes up the state: nothing of it changed
    ZCSimTopBar m_TopBar;
    ZCSimPlugins m_Plugins;
    ZCSimUserKeys m_UserKeys;
    std::array<bool, 2> m_CustomLayerShown{{false, false}};
    // The surface drivers running, by name, with the control tile each is on.
    std::map<std::string, int> m_Surfaces;
    ZCSimDevices m_Devices;
    ZCSimMessages m_Messages;
    std::mutex m_NoticeMutex;  // after the engine lock, before the messages' own
    bool m_bNoticesOpen = false;
    std::vector<std::string> m_PendingNotices;
    std::map<std::string, std::string> m_UnwrittenTold;  // what -> the failure last told
    std::set<std::string> m_EndedWithout;                // the state files the user chose to end the run without
    std::string m_UnsavedNote;                           // the last run's note of what it could not save, until told
    // A note file as read: its device, inode, modification time (ns) and size. A note told that
    // stayed on the disk is known by it, and a new note under its name (a new file, even with the
    // same words) is not taken for the one told.
    using ZTNoteFile = std::array<long long, 4>;
    std::map<std::string, ZTNoteFile> m_UnsavedNoteFiles;  // path -> the note file read there
    // Notes told that stayed on the disk (a read-only folder and file): this process does not tell
    // them again. Kept across runs of the console, as the process outlives them.
    std::set<ZTNoteFile> m_ToldNotes;
    // The program said a termination signal ends the run (nobody was asked about the session).
    std::atomic<bool> m_bEndsBySignal{false};
    // After what its failures are told through: it is destroyed (and its last write done) first.
    ZCSimFileWriter m_SceneWriter;  // the scenes, apart: a large write does not hold back the others
    ZCSimFileWriter m_StateWriter;  // the current-state file, the lock, the user-interface settings, the user keys
    // The one road of every write of a session file: held, in the order they came, by the commands
    // that load, save or convert a session file and by the notes and renames of session files,
    // before the engine lock. A save or a note writes its file without the engine lock, and no
    // other of them runs meanwhile.
    ZCSimOrderedMutex m_SessionFileRoad;
    ZCSimPresets m_Presets;
    ZCSimChannelView m_ChannelView;
    ZCSimOverview m_Overview;
    ZCSimSetupView m_SetupView;
    ZCSimWizard m_Wizard;
    ZCSimTimer m_WizardTimer;  // the end of a wizard step's own work
    bool m_bWizardAutostart = false;
    std::string m_WizardDevice;  // the MAC of the I/O device the wizard configures
    int m_SRMode = -1;
    bool m_bLoadLastSession = true;
    bool m_bUncleanShutdown = false;  // the program's last run ended uncleanly; cleared by 2011
    std::string m_DisplayName;
    std::string m_EngineText;

    // Faults and answers.
    std::map<int, int> m_FailGet;
    std::map<int, int> m_FailSet;
    std::map<int, std::pair<int, int>> m_FailCommand;
    int m_EventFault = 0;
    bool m_bStartupOverride = false;
    int m_StartupResult = 0;
    std::map<std::string, long long> m_Answers;
    std::map<std::string, int> m_AnswerCalls;
    std::map<int, std::function<int(tqMixerNS::ZSMixerCommand&)>> m_Handlers;
    std::function<void()> m_StartupHook;
    std::set<int> m_Silent;

    std::deque<ZSSimCall> m_Calls;
    std::atomic<bool> m_bPoison{false};
    ZCSimNotifier m_Notifier;
};
