// The simulated console's sessions: real files of ours (YAML, extension "qrv") under the fixture's
// sessions root, with history copies, templates, the current format and the conversion of older
// files, the current session's path and dirty state, and the current-state file that carries the
// console's state from one run to the next. Touched only under the engine lock.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "zcsimassignments.h"
#include "zcsimstatefile.h"
#include "zcsimstores.h"
#include "zemixercontrolids.h"
#include "zsmixercontrol.h"
#include "zssavetarget.h"

namespace tqMixerNS {
struct ZSMixerCommand;
struct ZSMixerParam;
}  // namespace tqMixerNS

// One session file as read or written.
struct ZSSimSessionFile
{
    static constexpr int kCurrentFormat = 2;  // 1: older, convertible; 0: needs a converter we lack

    int m_Format = kCurrentFormat;
    std::string m_Note;
    int m_Inputs = 32;
    // The file gives its input count (every file the console writes does; one made by hand may not,
    // and a start from it keeps the console's own).
    bool m_bHasInputs = true;
    std::vector<std::pair<ZCSimControlStore::ZTKey, ZCSimControlStore::ZSEntry>> m_Controls;
    // The routing, each assignment whole. Files written before sessions kept it have none: their
    // load leaves the routing as it is.
    bool m_bHasRouting = false;
    std::vector<ZSDeviceChannelAssignmentPair> m_Routing;
    std::string m_Notices;  // what converting an older file reports

    // Only in the current-state file: which session the state belongs to, the start-up option and
    // the other settings the user set.
    struct ZSState
    {
        bool m_bPresent = false;
        std::string m_Session;  // "" for an untitled session
        bool m_bDirty = false;
        int m_LoadOption = 0;              // the setting's value; 0 when it was never set
        std::map<int, double> m_Settings;  // by parameter type, of those IsKeptSetting names
        // What the top bar showed, which LAST STATE shows again: the current channel (-1 when the
        // file keeps none), whether the console differs from the recalled scene, and the preset of
        // each channel that carries one or was changed since (its name, where it came from: 0 none,
        // 1 factory, 2 user, and whether the channel changed since).
        int32_t m_ChannelType = -1;
        int32_t m_ChannelIndex = -1;
        bool m_bSceneDirty = false;
        struct ZSChannelPreset
        {
            int32_t m_TrackType = 0;
            int32_t m_TrackIndex = 0;
            std::string m_Name;
            int32_t m_From = 0;
            bool m_bDirty = false;
        };
        std::vector<ZSChannelPreset> m_Presets;  // in track order, each track once
    } m_State;
};

// The current state as the console hands it to its writer: the controls as the store's snapshot,
// which the engine lock is held for one pointer per track to take, and the rest of the file as it
// holds it (its m_Controls empty). The writer puts the controls in the file (File) without the lock.
struct ZSSimStateCapture
{
    ZCSimControlStore::ZCSnapshot m_Controls;
    ZSSimSessionFile m_File;

    ZSSimSessionFile File() const;
};

// What a session operation asks the console to send once it has let go of its state.
struct ZSSimSessionEffects
{
    std::vector<int> m_Params;  // parameter notifications (2000, 2019) with the state's value
    bool m_bMixerReady = false;
    std::string m_ConversionNotices;   // mixer message kind 7 when not empty
    bool m_bConversionDone = false;    // mixer message kind 1, type 2017
    bool m_bRoutingChanged = false;    // a load replaced the routing
    bool m_bControlsReplaced = false;  // a load put a file's controls in place
    bool m_bStateChanged = false;      // the current-state file is to be written again
};

// A save of the session in three steps, so that a large session's rendering and writing hold no
// caller of the console: BeginSave, under the engine lock, takes the copy the file will hold;
// WriteSave, without it, keeps the file as it was in the history and writes the copy; EndSave,
// under the lock again, makes the saved file the current session.
struct ZSSimSessionSave
{
    int m_Type = 0;  // the command: save, save as or save as a template
    std::string m_Path;
    ZSSimSessionFile m_File;
    bool m_bKeepHistory = false;
    std::string m_HistoryFolder;
    int m_HistoryKeep = 0;
    // The session's changes and which session was current when the copy was taken: a change made
    // while the file is written is not in it, and keeps the session marked.
    unsigned long long m_Changes = 0;
    unsigned long long m_Session = 0;
    int m_Result = 0;
    std::string m_Reason;  // the system's reason for a failed write
};

// A note written into a session file in three steps, as a save is: BeginNote, under the engine
// lock, says which file; WriteNote, without it and after any save on the same road, writes the note
// into the file as it is then on disk (its history copy first); EndNote, under the lock again, takes
// the note as the current session's when it is that session's file.
struct ZSSimSessionNote
{
    std::string m_Path;
    std::string m_Note;
    std::string m_HistoryFolder;
    int m_HistoryKeep = 0;
    int m_Result = 0;
    std::string m_Reason;  // the system's reason for a failed write
};

class ZCSimSessions
{
public:
    static constexpr int kDefaultHistoryKeep = 20;
    // The start-up options of the session-load setting.
    static constexpr int kStartPreviousSession = 1;
    static constexpr int kStartEmptySession = 2;
    static constexpr int kStartLastState = 3;
    // What a read answers when StopReads ended it.
    static constexpr int kReadStopped = kSimReadStopped;

    // The largest session the console holds: the mixer configuration's 512 tracks with 256 controls
    // each (131,072 controls; a full 64-input console has about 150 tracks, and a session of 85,000
    // controls is a large one), each track named with up to 32 bytes, and 8,192 assignments.
    // Written at its widest (ids of three digits, every value in the longest shortest form of a
    // double, 24 characters) it takes about 9 MB.
    static constexpr int kMaxTracks = 512;
    static constexpr int kMaxControlsPerTrack = 256;
    static constexpr int kMaxNameBytes = 32;
    static constexpr int kMaxAssignments = 8192;
    static constexpr std::size_t kMaxMixControls = static_cast<std::size_t>(kMaxTracks) * kMaxControlsPerTrack;
    // The controls of the application's track that the program sets whenever a session is open,
    // whether or not its file holds them: its current channel, the view it shows and whether the
    // overview is shown. A session is judged with them in it, at their widest, so that one that
    // opens can be saved once the program has set them.
    static constexpr std::array<ZCSimControlStore::ZTKey, 3> kOwnControls{{
        {tqMixerNS::eTrackType_App, 0, -1, -1, -1, -1},
        {tqMixerNS::eTrackType_App, 0, tqMixerNS::eSection_AppView, -1, -1, -1},
        {tqMixerNS::eTrackType_App, 4, -1, -1, -1, -1},
    }};
    // The most controls a session holds: the largest console's, and the console's own beside them.
    static constexpr std::size_t kMaxControls = kMaxMixControls + kOwnControls.size();
    // The bound of every file a session is kept in (a session file, a template, a history copy,
    // the current-state file), which its reader holds to before it parses: the largest session with
    // room to spare.
    static constexpr unsigned long long kMaxFileBytes = 16ull * 1024 * 1024;
    // The channel presets the current-state file keeps: one for each track of the largest console
    // at most, each named as a preset is named (kMaxPresetNameBytes).
    static constexpr std::size_t kMaxKeptPresets = kMaxTracks;
    static constexpr std::size_t kMaxPresetNameBytes = 127;
    // The most one of them takes written: "    - {track: [", two ids of ten digits, "], name: ",
    // the name double-quoted at four bytes a byte, ", from: 2, dirty: false}" and its line's end,
    // with room to spare.
    static constexpr unsigned long long kKeptPresetMost = 15 + 2 * 10 + 9 + (2 + 4 * kMaxPresetNameBytes) + 24 + 32;
    // The room the current-state file takes beyond its session: the session's path (also in hex),
    // the dirty flags, the start-up option, the kept settings and the current channel, a few
    // kilobytes at most, and the kept channel presets.
    static constexpr unsigned long long kStateRoom = 512 * 1024;
    static_assert(64 * 1024 + kMaxKeptPresets * kKeptPresetMost <= kStateRoom,
                  "the current-state file keeps its channel presets beside the largest session");
    // The bound of a session as its writer renders it, which a save, a note, a conversion and the
    // current state hold to, and which the reader holds a file's content to as well (a file need
    // not be written as the console writes it, and may take more saved again). Both judge the
    // session as the console holds it once open: with its own controls, a note and every value at
    // their widest (KeptSize), so that what the console opens it can save again and keep as its current state
    // within kMaxFileBytes, and what it writes it opens. A save over it is refused before anything
    // is written.
    static constexpr unsigned long long kMaxSessionBytes = kMaxFileBytes - kStateRoom;
    // The most values (each scalar, list and map, an alias counted as all it names) a session file's
    // parse builds: the largest session's controls (eight values and their list each) and
    // assignments (three lists of 9, 9 and 7 numbers in a list each), and room for the rest of the
    // file. A file past it, or with more controls or assignments than the largest session holds, is
    // refused as it is parsed.
    static constexpr std::size_t kMaxValues = kMaxControls * 9 + static_cast<std::size_t>(kMaxAssignments) * 29 + 65536;
    // The most bytes of text (the scalars', keys' and values') a session file's parse takes, an alias
    // counted as the text it names: what a file of kMaxFileBytes holds with every escape that widens
    // as it is read ("\L", two characters, is three bytes), and room. A reader copies each text it
    // meets, so a few lines that name one long text at every control would cost the console
    // terabytes; a file past it is refused as it is parsed.
    static constexpr std::size_t kMaxTextBytes = static_cast<std::size_t>(2 * kMaxFileBytes);
    // What a save over the bound answers.
    static constexpr int kTooLarge = -19;
    // The longest control text and note the program sets (its records' text fields), and the
    // longest a number is written (the longest shortest form of a double).
    static constexpr std::size_t kMaxControlTextBytes = tqMixerNS::ZSMixerControl::kTextSize;
    static constexpr std::size_t kMaxNoteBytes = 127;
    static constexpr std::size_t kWidestNumber = 24;

    // Writes text to path atomically (SimFile_WriteAtomic: a temporary file of its own beside it,
    // written whole, synced, renamed over the target, the folder synced; a replaced file keeps its
    // mode, a new one takes newMode less the umask). 0, or -1006 with the system's reason in error;
    // the target is untouched on any failure. beforeRename runs between the sync and the rename
    // (tests stop the process there); reason, when given, gets the system's reason alone.
    static int WriteFileAtomic(const std::string& path, const std::string& text, std::string& error,
                               const std::function<void()>& beforeRename = {}, std::string* reason = nullptr,
                               mode_t newMode = 0666);
    // The file format.
    static std::string Render(const ZSSimSessionFile& file);
    // The file's text when it is within its bounds (its session within kMaxSessionBytes, the whole
    // within kMaxFileBytes, its lists within the largest session's): 0; else kTooLarge, with why in
    // error (text is then empty).
    static int RenderBounded(const ZSSimSessionFile& file, std::string& text, std::string& error);
    // 0; -1002 missing; -1 damaged, of another product, of an unknown format, with more values,
    // controls or assignments than the largest session, or more than kMaxSessionBytes saved again,
    // or naming one control, or one kept setting, twice (error names the file and the key); -7 when
    // stop was set while the file was parsed.
    static int ReadFile(const std::string& path, ZSSimSessionFile& out, std::string& error,
                        const std::atomic<bool>* stop = nullptr);
    // The note of a session file, read only as far as its note (the writer puts it near the top), so
    // that showing the note of a file the user merely selected never costs the parse of a whole
    // large session: 0 with the note ("" when the file has none); -1002 missing; -1 when what comes
    // before the note, or the note itself, cannot be read as a session's (error says why);
    // kReadStopped when stop ended the read. The rest of the file is not read: a load finds its damage.
    static int ReadNote(const std::string& path, std::string& note, std::string& error,
                        const std::atomic<bool>* stop = nullptr);
    // The bytes the file's session takes as Render writes it (a state map left out), counted without
    // rendering when its texts are printable ASCII; else a count of at most `within` when it surely
    // takes no more than that, or the rendered size.
    static std::size_t SavedSize(const ZSSimSessionFile& file, std::size_t within);
    // The session as the console holds it once the file is open, and may write it: its controls
    // with the console's own (kOwnControls) among them, and its size written with those own
    // controls at their widest, every value in the longest form of a number (a fader the user
    // moves) and the note at least as wide as the longest the program sets. The size is counted as
    // SavedSize counts (at most `within` when it surely takes no more).
    static std::size_t KeptControls(const ZSSimSessionFile& file);
    static std::size_t KeptSize(const ZSSimSessionFile& file, std::size_t within);
    // Whether the session can be opened and then saved again and kept as the current state: its
    // kept controls and assignments within the largest session's and its kept size within
    // kMaxSessionBytes. "" or why not, in words for the user. Its note and texts are held to the
    // texts the console keeps (SimText_WhyNotKept) where ReadFile reads them, at their places.
    static std::string CheckKept(const ZSSimSessionFile& file);
    // How many files ReadFile has parsed in this process (a test sees that a load parses once).
    static long ParseCount();
    // True when the leaf is a plain file name: not empty, no separator, not "." or "..".
    static bool IsPlainName(const std::string& leaf);

    // Parses a session file ahead of the checks and the load that will ask for it, without the
    // engine lock (any thread): a large file then holds no caller of the console while it is
    // parsed, and the load under the lock finds it parsed.
    void Preread(const std::string& path) const;
    // Runs before each Preread with its path (tests hold a read there); none removes it.
    void SetReadHook(std::function<void(const std::string&)> hook);
    // Ends a parse in progress at its next step, and every parse after it until the next Start:
    // the console is stopping (any thread).
    void StopReads() { m_bStopReads = true; }
    // What ends the console's other start-up reads with those of the sessions (set by StopReads).
    const std::atomic<bool>* ReadsStop() const { return &m_bStopReads; }

    // Makes the folders under root (Sessions, History, Templates), writes the empty-session
    // template when it is missing and removes temporary files a killed save left behind.
    void Start(const std::string& root, int inputs);
    const std::string& Root() const { return m_Root; }
    std::string SessionsFolder() const { return m_Root + "/Sessions"; }
    std::string HistoryFolder() const { return m_Root + "/History"; }
    std::string TemplatesFolder() const { return m_Root + "/Templates"; }
    std::string EmptyTemplatePath() const
    {
        return TemplatesFolder() + "/" + tqMixerNS::kEmptySessionTemplateName + ".qrv";
    }
    std::string StatePath() const { return SessionsFolder() + "/CurrentKQ4.dat"; }
    const std::string& CurrentPath() const { return m_Current; }
    bool IsDirty() const { return m_bDirty; }
    // A change to the mixer state; true when the session was clean before.
    bool MarkDirty();
    // The console's input channel count (16, 32 or 64): held here, where every file the console
    // keeps of its mix takes it from and gives it back to.
    int Inputs() const { return m_Inputs; }
    void SetInputs(int inputs) { m_Inputs = inputs; }
    // The mixer configurations by index and their input counts, the one table of the counts a
    // console can have: the count of a configuration (32 for an index none has), and the
    // configuration of a count (kNoConfig for a count none has).
    static constexpr unsigned short kNoConfig = 0xFFFF;
    static int InputsOfConfig(unsigned short configIndex);
    static unsigned short ConfigOfInputs(int inputs);

    // Parameters 2001, 2006, 2019, 2021; false for other types.
    bool Get(tqMixerNS::ZSMixerParam& record, int& result) const;
    bool Set(const tqMixerNS::ZSMixerParam& record, int& result, ZSSimSessionEffects& effects);
    // Commands 2001, 2002, 2004, 2013, 2014, 2017; false for other types. A save is made in one go.
    bool Command(tqMixerNS::ZSMixerCommand& command, ZCSimControlStore& controls, ZCSimAssignments& routing,
                 int& result, ZSSimSessionEffects& effects);
    // The commands that load, save or convert a session file, which the console runs one at a time.
    static bool IsFileCommand(int type);
    static bool IsSave(int type);
    // The steps of a save (ZSSimSessionSave). BeginSave answers false when the save is refused
    // before anything is written (m_Result says why); WriteSave runs on any thread and answers the
    // write's result; EndSave answers the command.
    bool BeginSave(const tqMixerNS::ZSMixerCommand& command, const ZCSimControlStore& controls,
                   const ZCSimAssignments& routing, ZSSimSessionSave& save) const;
    static int WriteSave(ZSSimSessionSave& save);
    void EndSave(tqMixerNS::ZSMixerCommand& command, const ZSSimSessionSave& save, int& result,
                 ZSSimSessionEffects& effects);

    // The steps of a note (ZSSimSessionNote). BeginNote answers false for a note that is not written
    // into a file (an untitled session's, which Set keeps at once); a note that names no file while
    // the session has one is refused (m_Result), as it names no file to write, and so is a note the
    // console could not keep (SimText_WhyNotKept; m_Reason says why). WriteNote runs on any thread.
    bool BeginNote(const tqMixerNS::ZSMixerParam& record, ZSSimSessionNote& note) const;
    static int WriteNote(ZSSimSessionNote& note);
    void EndNote(const ZSSimSessionNote& note, int& result);

    // The settings of the settings pages that the console keeps in its current-state file (the
    // start-up option, the lock and the user-interface page keep theirs elsewhere).
    static bool IsKeptSetting(int type);
    // The current-state file: the console's controls and routing, the current session and its
    // dirty state, the start-up option (0 leaves it out) and the kept settings the user set.
    // CaptureState takes what it holds (false when this run keeps no state file), the controls as
    // a snapshot of the store; WriteStateFile writes it whole and atomically, on any thread: 0, or
    // -1006 with what failed and why in error.
    bool CaptureState(const ZCSimControlStore& controls, const ZCSimAssignments& routing, int loadOption,
                      const std::map<int, double>& settings, ZSSimStateCapture& state) const;
    static int WriteStateFile(const std::string& path, const ZSSimStateCapture& state, std::string& error);
    static int WriteStateFile(const std::string& path, const ZSSimSessionFile& state, std::string& error);
    // The state file as the last run left it: 0; -1002 when there is none (or no sessions root);
    // -1 when it cannot be used (not a regular file, too large, damaged, without its state map),
    // with damage saying why; kReadStopped when StopReads ended the parse, which says nothing of the file.
    // Without the engine lock (any thread): the file may be as large as a session.
    int ReadState(ZSSimSessionFile& state, std::string& damage) const;
    // The state file could not be kept aside: this run writes none over it.
    void KeepNoState() { m_bNoStateFile = true; }
    // Whether this run writes a state file for the next start to come back to.
    bool KeepsState() const { return !m_Root.empty() && !m_bNoStateFile; }
    // The start of a run: the session the option names (kStart...), from the state file read
    // before. The previous session is loaded from its own file over its last state, so a file
    // without routing keeps the routing the console had; an untitled or unreadable previous
    // session leaves its last state, untitled. An empty session changes nothing. `path`, when not
    // empty, names a file to open instead. True when the controls or the routing changed.
    bool StartWith(int option, const std::string& path, const ZSSimSessionFile* state, ZCSimControlStore& controls,
                   ZCSimAssignments& routing);
    // The previous session that the last StartWith could not open, for the user: which file, why,
    // and what the console started with instead ("" when it opened it, or had none to open).
    const std::string& StartFailure() const { return m_StartFailure; }
    // A session the start opened holds more input channels than the console has: the start tells it
    // (in StartFailure) as a LOAD asks about it.
    void CheckStartInputs(const std::string& path);
    // What the last StartWith started from: the last state (the previous session's, or the last
    // state as it was), and whether a session file was then loaded (the one named, or the previous
    // session's over its last state), whose controls come from no preset.
    bool StartedFromState() const { return m_bStartFromState; }
    bool StartLoadedFile() const { return m_bStartLoadedFile; }

private:
    // The file that holds the state (the note aside, which Save adds).
    ZSSimSessionFile Capture(const ZCSimControlStore& controls, const ZCSimAssignments& routing) const;
    // The same without its controls: the inputs and the routing.
    ZSSimSessionFile CaptureRouting(const ZCSimAssignments& routing) const;
    // The note a save writes: the current session's, read from its file when it is there.
    std::string CurrentNote() const;
    int Load(const std::string& path, bool templateMark, ZCSimControlStore& controls, ZCSimAssignments& routing,
             bool& routingChanged, std::string* why = nullptr);
    // Puts a file's controls and (when it has any) routing in place; true when the routing changed.
    static bool Apply(const ZSSimSessionFile& file, ZCSimControlStore& controls, ZCSimAssignments& routing);
    int Convert(const std::string& path, ZSSimSessionEffects& effects);
    void CopyToHistory(const std::string& path) const { CopyToHistory(path, HistoryFolder(), m_HistoryKeep); }
    // Keeps the file as it is in the history folder, with the newest `keep` copies of its session.
    static void CopyToHistory(const std::string& path, const std::string& historyFolder, int keep);
    // An absolute path to save at, ".qrv" added when missing (MakeSaveTarget); -1017 for a path
    // with "." or ".." or no plain leaf, -1003 for the empty-session template, -1006 when its
    // folder is missing or not writable (the system's reason in `reason`).
    int CheckSaveTarget(std::string& path, std::string& reason) const;

    // ReadFile through the last file read: the checks the program makes before a load (2021,
    // 2006) and the load itself parse a file once while it stays the same file on disk (device,
    // inode, size and modification time; an atomic write is a new inode). The file as read, or
    // none with the failure.
    std::shared_ptr<const ZSSimSessionFile> ReadOnce(const std::string& path, int& result, std::string& error) const;

    struct ZSLastRead
    {
        std::string m_Path;
        std::string m_Identity;  // "" when nothing is kept
        int m_Result = 0;
        std::shared_ptr<const ZSSimSessionFile> m_pFile;
        std::string m_Error;
    };
    // The last read is shared by the engine's callers and the parses ahead of them.
    mutable std::mutex m_ReadMutex;
    mutable ZSLastRead m_LastRead;
    std::atomic<bool> m_bStopReads{false};
    mutable std::mutex m_HookMutex;
    std::function<void(const std::string&)> m_ReadHook;

    std::string m_Root;
    std::string m_Current;  // empty while untitled
    std::string m_Note;     // the current session's note, as its file holds it
    bool m_bDirty = false;
    unsigned long long m_Changes = 0;  // counted by MarkDirty
    unsigned long long m_Session = 0;  // counted each time another session (or file) becomes current
    bool m_bNoStateFile = false;
    std::string m_StartFailure;
    bool m_bStartFromState = false;
    bool m_bStartLoadedFile = false;
    int m_Inputs = 32;
    int m_HistoryKeep = kDefaultHistoryKeep;
};
