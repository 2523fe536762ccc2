// The console's messages to the program: where their deliveries go and the fixture's script.
#include "zcsimconsole.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "utils/zlog.h"
#include "zcsimstatefile.h"
#include "zemixercommandtype.h"
#include "zsmixercommand.h"
#include "zsunsavedstate.h"

namespace {
constexpr int kInformationRow = 0;  // the question row of an information box with one Ok
// The note of what a run could not save, in the folder of the log and in the user's settings folder.
constexpr char kUnsavedNoteName[] = "KQ4Mixer unsaved console state.txt";
constexpr std::size_t kMaxUnsavedNoteBytes = 64 * 1024;
// Each kind of file the console keeps, with its grammatical number: the messages say "were" and
// "them" for the kinds that are many.
struct ZSStateKind
{
    const char* m_What;
    bool m_bMany;
};
constexpr ZSStateKind kStateKinds[] = {
    {"scenes", true},           {"current state", false},          {"console lock", false},
    {"user keys", true},        {"user-interface settings", true}, {"user presets", true},
    {"network settings", true},
};

bool IsMany(const std::string& what)
{
    for (const ZSStateKind& kind : kStateKinds)
        if (what == kind.m_What)
            return kind.m_bMany;
    ZLOG(6, "simulated console: no grammatical number for the kind of file " << what.c_str());
    return false;
}

// How the note names the session at path ("" untitled).
std::string SessionName(const std::string& path)
{
    if (path.empty())
        return "the untitled session";
    std::string leaf = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = leaf.find_last_of('.');
    if (dot != std::string::npos && dot != 0)
        leaf.erase(dot);
    return "the session \"" + leaf + "\" (" + path + ")";
}

// The paragraph of the next start's note on the session a signal ended the run with.
std::string SessionNoteText(const ZSSimEndSession& session)
{
    const std::string name = SessionName(session.m_Path);
    std::string text = "When the program last ended, a termination signal ended it without asking to save " + name +
                       ", and its changes since it was last saved were not saved to a file.";
    const std::string start = session.m_bLastState ? " The start-up option LAST STATE brought" : " The start brought";
    if (session.m_bBroughtBack)
        return text + start + (session.m_bLastState ? " them back" : " them back with its last state") +
               ": the session is marked as changed until it is saved.";
    text += " They were not kept.";
    if (!session.m_bEarlierState)
        return text;
    // The state the console wrote before the last one holds changes of its own: they are back.
    const std::string earlier = SessionName(session.m_EarlierPath);
    return text + start + " back the state the console had kept before them" +
           (earlier == name ? std::string() : ", of " + earlier) +
           ", with the changes it held: the session is marked as changed until it is saved.";
}

// Removes a note file. A folder that cannot be written keeps its files, but a note this console
// wrote can be emptied in place, and an empty note tells nothing. False, with why in error, when
// the note stays as it was.
bool RemoveNoteFile(const std::string& path, std::string& error)
{
    ZISimFileCalls& calls = SimFile_Calls();
    if (calls.Remove(path.c_str()) == 0 || errno == ENOENT)
        return true;
    const std::string removeError = std::strerror(errno);
    if (calls.Truncate(path.c_str(), 0) == 0)
    {
        ZLOG(6, "simulated console: the note " << path.c_str() << " could not be removed (" << removeError.c_str()
                                               << "); it was emptied");
        return true;
    }
    error = "the note " + path + " could neither be removed (" + removeError + ") nor emptied (" +
            std::strerror(errno) + ")";
    return false;
}
}  // namespace

void ZCSimConsole::SeedMessages(const ZSSimFixture& fixture)
{
    m_Messages.SetSinks([this](const tqMixerNS::ZSMixerParam& r) { EnqueueParam(r); },
                        [this](ZCSimNotifier::ZTDelivery d) { m_Notifier.Enqueue(std::move(d)); });
    SeedOutputTakeover();
    m_Messages.SetDeviceKinds([this](const std::string& mac) { return m_Devices.DeviceKind(mac); });
    m_Messages.Seed(fixture.m_Script);
}

void ZCSimConsole::TellUser(const std::string& text)
{
    ZLOG(6, "simulated console: " << text.c_str());
    std::lock_guard<std::mutex> lock(m_NoticeMutex);
    if (!m_bNoticesOpen)
    {
        m_PendingNotices.push_back(text);
        return;
    }
    m_Messages.Ask(kInformationRow, text, 0);
}

void ZCSimConsole::OpenNotices()
{
    std::lock_guard<std::mutex> lock(m_NoticeMutex);
    m_bNoticesOpen = true;
    // What the last run could not save comes first: the rest of the start follows from it.
    if (!m_UnsavedNote.empty())
    {
        m_Messages.Ask(kInformationRow, m_UnsavedNote, 0);
        m_UnsavedNote.clear();
        RemoveToldNote();
    }
    for (const std::string& text : m_PendingNotices)
        m_Messages.Ask(kInformationRow, text, 0);
    m_PendingNotices.clear();
}

bool ZCSimConsole::KeepDamagedState(const std::string& what, const std::string& path, const std::string& why)
{
    std::string asideError;
    const std::string aside = SimState_KeepAside(path, asideError);
    TellUser(SimState_DamagedNotice(what, path, why, aside, asideError) + "\nThe console starts without what it held.");
    return aside.empty();
}

void ZCSimConsole::ReportSave(const std::string& what, const std::string& error)
{
    {
        std::lock_guard<std::mutex> lock(m_NoticeMutex);
        if (error.empty())
        {
            m_UnwrittenTold.erase(what);
            return;
        }
        std::string& last = m_UnwrittenTold[what];
        if (last == error)
            return;
        last = error;
    }
    TellUser("The " + what + " " + (IsMany(what) ? "were" : "was") + " not saved: " + error + ".");
}

void ZCSimConsole::TellUnwritten(const std::string& what, const std::string& error)
{
    const bool many = IsMany(what);
    TellUser("The " + what + " could not be saved yet: " + error + ". The console keeps " +
             (many ? "them as they are and saves them" : "it as it is and saves it") +
             " as soon as it can, at the latest when the program ends.");
}

ZCSimFileWriter::ZTUnwritten ZCSimConsole::OfBothWriters(ZCSimFileWriter::ZTUnwritten (ZCSimFileWriter::*ask)())
{
    // The two writers keep apart kinds of file, so no key is in both.
    ZCSimFileWriter::ZTUnwritten unwritten = (m_SceneWriter.*ask)();
    for (auto& state : (m_StateWriter.*ask)())
        unwritten.insert(std::move(state));
    return unwritten;
}

int ZCSimConsole::WriteUnsavedState(tqMixerNS::ZSMixerCommand& command)
{
    const int32_t request = command.m_Arg1;
    if (request == tqMixerNS::eUnsavedStateEndBySignal)
    {
        // Only noted, with no wait on the engine lock: the end must not be held up, and the stop
        // that follows writes what there is to write.
        m_bEndsBySignal.store(true);
        tqMixerNS::SetUnsavedAnswer(command, {});
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_bRunning)
        {
            command.m_Result = 0;
            return kNoEngine;
        }
        // The current state as the program ends with it (a tempo tap, which waits for the next
        // write): its write is tried with the others.
        if (request != tqMixerNS::eUnsavedStateEndWithout)
            PersistState();
    }
    ZCSimFileWriter::ZTUnwritten unwritten;
    if (request == tqMixerNS::eUnsavedStateEndWithout)
    {
        // The user ends without them: told now, so not told again at the next start.
        unwritten = OfBothWriters(&ZCSimFileWriter::Unwritten);
        std::lock_guard<std::mutex> lock(m_NoticeMutex);
        for (const auto& kv : unwritten)
        {
            ZLOG(4, "simulated console: the user ends without the " << kv.first.c_str() << " (" << kv.second.c_str()
                                                                    << ")");
            m_EndedWithout.insert(kv.first);
        }
    }
    else
    {
        unwritten = OfBothWriters(&ZCSimFileWriter::TryAgainNow);
    }
    std::vector<tqMixerNS::ZSUnsavedFile> files;
    for (const auto& kv : unwritten)
        files.push_back({kv.first, kv.second});
    tqMixerNS::SetUnsavedAnswer(command, files);
    return 0;
}

std::vector<std::string> ZCSimConsole::UnsavedNoteFolders() const
{
    // Beside the log first, where the user looks for what went wrong; the settings folder when
    // that cannot be written (or the run has no log file).
    std::vector<std::string> folders;
    if (!m_Fixture.m_LogPath.empty())
        folders.push_back(SimFile_FolderOf(m_Fixture.m_LogPath));
    std::string settings;
    if (ZCSimFixture::ExpandPlaceholders("{config}/Tarno Audio", std::string(), settings, nullptr) &&
        (folders.empty() || folders[0] != settings))
        folders.push_back(settings);
    return folders;
}

void ZCSimConsole::KeepUnsavedNote(const ZCSimFileWriter::ZTUnwritten& unwritten, const ZSSimEndSession& session)
{
    std::string lines;
    std::string earlier;
    {
        std::lock_guard<std::mutex> lock(m_NoticeMutex);
        for (const auto& kv : unwritten)
            if (m_EndedWithout.count(kv.first) == 0)
                lines += "- " + tqMixerNS::UnsavedFileLine({kv.first, kv.second}) + "\n";
        earlier = m_UnsavedNote;  // the run before's, never shown: kept with this one
    }
    if (lines.empty() && !session.m_bChanged)
        return;
    std::string text = earlier;
    if (!lines.empty())
        text += std::string(text.empty() ? "" : "\n\n") +
                "When the program last ended, the console could not save the following, and their changes of "
                "that run are lost:\n" +
                lines + "The console started from what was saved of them before.";
    if (session.m_bChanged)
        text += std::string(text.empty() ? "" : "\n\n") + SessionNoteText(session);
    const std::vector<std::string> folders = UnsavedNoteFolders();
    std::string failures;
    bool kept = false;
    for (const std::string& folder : folders)
    {
        const std::string path = folder + "/" + kUnsavedNoteName;
        if (kept)
        {
            // An older note elsewhere: this one holds it, and the next start tells it once.
            std::string error;
            if (!RemoveNoteFile(path, error))
                ZLOG(6, "simulated console: " << error.c_str());
            continue;
        }
        const std::string error = SimState_Write(path, text, kMaxUnsavedNoteBytes);
        if (error.empty())
            kept = true;
        else
            failures += (failures.empty() ? "" : "; ") + error;
    }
    ZLOG(6, "simulated console: " << text.c_str());
    if (!kept)
    {
        ZLOG(6, "simulated console: the note for the next start was not kept: " << failures.c_str());
        std::fprintf(stderr, "simulated console: %s\n(this could not be kept for the next start: %s)\n", text.c_str(),
                     failures.c_str());
    }
}

void ZCSimConsole::ReadUnsavedNote()
{
    std::vector<std::pair<std::string, ZTNoteFile>> read;
    std::vector<std::string> texts;
    for (const std::string& folder : UnsavedNoteFolders())
    {
        // Read as every state file is: a FIFO or a device under the note's name never holds the start.
        const std::string path = folder + "/" + kUnsavedNoteName;
        std::string text;
        std::string error;
        const ZESimFileRead result = SimFile_Read(path, kMaxUnsavedNoteBytes, "unsaved-state note", text, error);
        if (result != ZESimFileRead::eRead)
        {
            if (result != ZESimFileRead::eMissing)
                ZLOG(6, "simulated console: " << error.c_str());
            continue;
        }
        struct stat status = {};
        if (::stat(path.c_str(), &status) != 0)
            continue;  // gone since it was read
        read.emplace_back(
            path, ZTNoteFile{static_cast<long long>(status.st_dev), static_cast<long long>(status.st_ino),
                             static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec,
                             static_cast<long long>(status.st_size)});
        texts.push_back(text);
    }
    std::string note;
    std::lock_guard<std::mutex> lock(m_NoticeMutex);
    m_UnsavedNoteFiles.clear();
    for (std::size_t i = 0; i < texts.size(); ++i)
    {
        m_UnsavedNoteFiles[read[i].first] = read[i].second;
        if (!texts[i].empty() && m_ToldNotes.count(read[i].second) == 0 && note.find(texts[i]) == std::string::npos)
            note += (note.empty() ? "" : "\n\n") + texts[i];
    }
    m_UnsavedNote = note;
}

void ZCSimConsole::RemoveToldNote()
{
    // Under the notice mutex.
    for (const std::string& folder : UnsavedNoteFolders())
    {
        const std::string path = folder + "/" + kUnsavedNoteName;
        std::string error;
        if (RemoveNoteFile(path, error))
            continue;
        ZLOG(6, "simulated console: " << error.c_str() << "; it is not told again while the program runs");
        const auto told = m_UnsavedNoteFiles.find(path);
        if (told != m_UnsavedNoteFiles.end())
            m_ToldNotes.insert(told->second);
    }
    m_UnsavedNoteFiles.clear();
}

ZTSimStateWrite ZCSimConsole::StateWriteFor(const std::string& what, unsigned long long maxBytes)
{
    return [this, what, maxBytes](const std::string& path, const std::string& text) {
        std::string error;
        m_StateWriter.WriteNow(
            what,
            [path, text, maxBytes](std::string& failed) {
                failed = SimState_Write(path, text, maxBytes);
                return failed.empty() ? 0 : -1;
            },
            error);
        return error;
    };
}
