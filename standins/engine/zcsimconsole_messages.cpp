// The console's messages to the program: where their deliveries go and the fixture's script.
#include "zcsimconsole.h"

#include <chrono>
#include <cstdio>
#include <iterator>

#include "utils/zlog.h"
#include "zcsimstatefile.h"
#include "zemixercommandtype.h"
#include "zsmixercommand.h"

namespace {
constexpr int kInformationRow = 0;  // the question row of an information box with one Ok
// The note of what a run could not save, in the folder of the log and in the user's settings folder.
constexpr char kUnsavedNoteName[] = "KQ4Mixer unsaved console state.txt";
constexpr std::size_t kMaxUnsavedNoteBytes = 64 * 1024;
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
        for (const std::string& folder : UnsavedNoteFolders())
            std::remove((folder + "/" + kUnsavedNoteName).c_str());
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
            m_SaveFailures.erase(what);
            return;
        }
        std::string& last = m_SaveFailures[what];
        if (last == error)
            return;
        last = error;
    }
    TellUser("The " + what + " " + (what.back() == 's' ? "were" : "was") + " not saved: " + error + ".");
}

void ZCSimConsole::TellUnsaved(const std::string& what, const std::string& error)
{
    const bool many = what.back() == 's';
    TellUser("The " + what + " could not be saved yet: " + error + ". The console keeps " +
             (many ? "them as they are and saves them" : "it as it is and saves it") +
             " as soon as it can, at the latest when the program ends.");
}

int ZCSimConsole::WriteUnsavedState(tqMixerNS::ZSMixerCommand& command)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_bRunning)
        {
            command.m_Result = 0;
            return kNoEngine;
        }
        // The current state as the program ends with it: its write is tried with the others.
        if (command.m_Arg1 != 1)
            PersistState();
    }
    ZCSimFileWriter::ZTUnwritten unwritten;
    if (command.m_Arg1 == 1)
    {
        // The user ends without them: told now, so not told again at the next start.
        unwritten = m_SceneWriter.Unwritten();
        for (auto& state : m_StateWriter.Unwritten())
            unwritten.insert(std::move(state));
        std::lock_guard<std::mutex> lock(m_NoticeMutex);
        for (const auto& kv : unwritten)
        {
            ZLOG(4, "simulated console: the user ends without the " << kv.first.c_str() << " (" << kv.second.c_str()
                                                                    << ")");
            m_LetGo.insert(kv.first);
        }
    }
    else
    {
        unwritten = m_SceneWriter.TryAgainNow();
        for (auto& state : m_StateWriter.TryAgainNow())
            unwritten.insert(std::move(state));
    }
    std::string text;
    for (const auto& kv : unwritten)
        text += "the " + kv.first + ": " + kv.second + "\n";
    command.SetText(text.c_str());
    command.m_Result = static_cast<int32_t>(unwritten.size());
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

void ZCSimConsole::KeepUnsavedNote(const ZCSimFileWriter::ZTUnwritten& lost)
{
    std::string lines;
    std::string earlier;
    {
        std::lock_guard<std::mutex> lock(m_NoticeMutex);
        for (const auto& kv : lost)
            if (m_LetGo.count(kv.first) == 0)
                lines += "- the " + kv.first + ": " + kv.second + "\n";
        earlier = m_UnsavedNote;  // the run before's, never shown: kept with this one
    }
    if (lines.empty())
        return;
    const std::string text = (earlier.empty() ? std::string() : earlier + "\n\n") +
                             "When the program last ended, the console could not save the following, and "
                             "their changes of that run are lost:\n" +
                             lines + "The console started from what was saved of them before.";
    const std::vector<std::string> folders = UnsavedNoteFolders();
    std::string failures;
    bool kept = false;
    for (const std::string& folder : folders)
    {
        const std::string path = folder + "/" + kUnsavedNoteName;
        if (kept)
        {
            std::remove(path.c_str());  // an older note elsewhere: this one holds it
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
    std::string note;
    for (const std::string& folder : UnsavedNoteFolders())
    {
        // Read as every state file is: a FIFO or a device under the note's name never holds the start.
        std::string text;
        std::string error;
        const ZESimFileRead read =
            SimFile_Read(folder + "/" + kUnsavedNoteName, kMaxUnsavedNoteBytes, "unsaved-state note", text, error);
        if (read != ZESimFileRead::eRead)
        {
            if (read != ZESimFileRead::eMissing)
                ZLOG(6, "simulated console: " << error.c_str());
            continue;
        }
        if (!text.empty() && note.find(text) == std::string::npos)
            note += (note.empty() ? "" : "\n\n") + text;
    }
    std::lock_guard<std::mutex> lock(m_NoticeMutex);
    m_UnsavedNote = note;
}

ZTSimStateWrite ZCSimConsole::StateWriteFor(const std::string& what)
{
    return [this, what](const std::string& path, const std::string& text) {
        std::string error;
        m_StateWriter.WriteNow(
            what,
            [path, text](std::string& failed) {
                failed = SimState_Write(path, text);
                return failed.empty() ? 0 : -1;
            },
            error);
        return error;
    };
}
