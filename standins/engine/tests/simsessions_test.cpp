// The console's session files: atomic writes against a killed or failing writer, damaged files
// refused, a file parsed once for the checks before a load and the load, and the save, load, template, history, conversion and rename commands on real files.
#include <dirent.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "simfiletestsupport.h"
#include "zcsimpresets.h"
#include "zcsimsessions.h"
#include "zcsimstatefile.h"
#include "zsmixercommand.h"
#include "zsmixerparamscenes.h"

namespace {

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

class SimSessionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/simsessions-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_Sessions.Start(m_Root, 32);
    }
    void TearDown() override { (void)system(("rm -rf '" + m_Root + "'").c_str()); }

    int Send(int type, const std::string& text)
    {
        tqMixerNS::ZSMixerCommand command(type);
        command.SetText(text.c_str());
        int result = 1;
        ZSSimSessionEffects effects;
        EXPECT_TRUE(m_Sessions.Command(command, m_Controls, m_Routing, result, effects));
        EXPECT_EQ(command.m_Result, result);
        m_LastText = command.m_Text;
        m_Effects = effects;
        return result;
    }
    int Load(const std::string& path, bool templateMark = false)
    {
        tqMixerNS::ZSMixerLoadSessionCommand command(2004, true);
        command.SetPath(path.c_str());
        command.m_TemplateMark = templateMark ? 1 : 0;
        int result = 1;
        ZSSimSessionEffects effects;
        EXPECT_TRUE(m_Sessions.Command(command, m_Controls, m_Routing, result, effects));
        m_LastText = command.m_Text;
        return result;
    }
    // The file check before a load: what it answers in the path field, and whether it can load.
    std::string FileInfoAnswer(const std::string& path, bool& loadable)
    {
        tqMixerNS::ZSMixerParamSessionFileInfo info;
        info.m_Path = path.c_str();
        int result = 1;
        EXPECT_TRUE(m_Sessions.Get(info, result));
        loadable = info.m_IsLoadable != 0;
        return info.m_Path.c_str();
    }
    // The current-state file written as the console writes it.
    int WriteState(int loadOption, std::string& error)
    {
        error.clear();
        ZSSimStateCapture state;
        if (!m_Sessions.CaptureState(m_Controls, m_Routing, loadOption, {}, state))
            return 0;
        return ZCSimSessions::WriteStateFile(m_Sessions.StatePath(), state, error);
    }
    void SetControl(double value)
    {
        ZCSimControlStore::ZSEntry entry;
        entry.m_Value = value;
        entry.m_Text = "Kick";
        m_Controls.Put({0, 0, 8, -1, -1, -1}, entry);
        m_Sessions.MarkDirty();
    }
    double ControlValue()
    {
        const ZCSimControlStore::ZSEntry* entry = m_Controls.Find({0, 0, 8, -1, -1, -1});
        return entry != nullptr ? entry->m_Value : -1.0;
    }

    std::string m_Root;
    ZCSimSessions m_Sessions;
    ZCSimControlStore m_Controls;
    ZCSimAssignments m_Routing;
    std::string m_LastText;
    ZSSimSessionEffects m_Effects;
};

// Runs fn in a child process and answers how it ended.
template <typename F>
int InChild(F fn)
{
    const pid_t pid = fork();
    if (pid == 0)
    {
        fn();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST_F(SimSessionsTest, AKillBetweenWriteAndRenameKeepsThePreviousFileAndStartRemovesTheLeftover)
{
    const std::string path = m_Sessions.SessionsFolder() + "/Show.qrv";
    WriteText(path, "previous\n");
    const int status = InChild([&] {
        std::string error;
        ZCSimSessions::WriteFileAtomic(path, std::string(1 << 20, 'x'), error, [] { raise(SIGKILL); });
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(ReadFileText(path), "previous\n");
    EXPECT_EQ(Leaves(m_Sessions.SessionsFolder()).size(), 2u);  // the file and the killed save's leftover

    ZCSimSessions restarted;
    restarted.Start(m_Root, 32);
    EXPECT_EQ(Leaves(m_Sessions.SessionsFolder()), std::vector<std::string>{"Show.qrv"});
}

// Every write that replaces what the user keeps (a session save, the current state, the state
// files of the scenes, the lock, the user keys and the set-up view) fails part-way as on a full
// disk: it is reported with the file's name, and the previous file stays whole.
TEST_F(SimSessionsTest, AWriteThatRunsOutOfSpaceIsReportedAndKeepsThePreviousFile)
{
    // Controls enough that each file is larger than the limit below.
    for (int i = 0; i < 400; ++i)
        m_Controls.Put({0, i, 8, -1, -1, -1}, {0.5, "a channel name of some length"});
    const std::string show = m_Sessions.SessionsFolder() + "/Show.qrv";
    const struct
    {
        const char* m_Name;
        std::string m_Path;
        std::function<bool()> m_Write;  // true when the failure was reported, naming the file
    } writes[] = {
        {"a file of the console", show,
         [&] {
             std::string error;
             return ZCSimSessions::WriteFileAtomic(show, std::string(1 << 20, 'x'), error) == -1006 &&
                    error.find("Show.qrv") != std::string::npos;
         }},
        {"a session save", show,
         [&] {
             tqMixerNS::ZSMixerCommand command(2002);
             command.SetText(show.c_str());
             int result = 0;
             ZSSimSessionEffects effects;
             m_Sessions.Command(command, m_Controls, m_Routing, result, effects);
             // The program names the system's reason in its box.
             return result == -1006 && std::string(command.m_Text) == std::strerror(EFBIG);
         }},
        {"the current state", m_Sessions.StatePath(),
         [&] {
             std::string error;
             return WriteState(1, error) == -1006 &&
                    error == "cannot write " + m_Sessions.StatePath() + ": " + std::strerror(EFBIG);
         }},
        {"a state file", m_Root + "/scenes.yaml",
         [&] {
             return SimState_Write(m_Root + "/scenes.yaml", std::string(1 << 20, 's')).find("scenes.yaml") !=
                    std::string::npos;
         }},
    };
    for (const auto& write : writes)
    {
        SCOPED_TRACE(write.m_Name);
        WriteText(write.m_Path, "previous\n");
        std::vector<std::string> before = Leaves(SimFile_FolderOf(write.m_Path));
        std::sort(before.begin(), before.end());
        // A file-size limit makes the write fail part-way, as a full disk does.
        const int status = InChild([&] {
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            _exit(write.m_Write() ? 7 : 1);
        });
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 7);
        EXPECT_EQ(ReadFileText(write.m_Path), "previous\n");
        std::vector<std::string> after = Leaves(SimFile_FolderOf(write.m_Path));
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }
}

// The system calls of the atomic writes, each named with the file its descriptor is open on, as they
// happen; a sync of the file, the rename or the sync of the folder can be made to fail with an error
// of the test's choice.
class ZCWatchedFileCalls : public ZISimFileCalls
{
public:
    ZCWatchedFileCalls() : m_pPrevious(SimFile_SetCalls(this)) {}
    ~ZCWatchedFileCalls() override { SimFile_SetCalls(m_pPrevious); }

    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        // One entry for the writes in a row to one file.
        const std::string step = "write " + NameOf(fd);
        if (m_Steps.empty() || m_Steps.back() != step)
            m_Steps.push_back(step);
        return ZISimFileCalls::Write(fd, data, size);
    }
    int SyncFile(int fd) override
    {
        struct stat st
        {};
        fstat(fd, &st);
        m_Steps.push_back("sync " + NameOf(fd) + " of " + std::to_string(st.st_size) + " bytes");
        if (m_SyncError != 0)
            return errno = m_SyncError, -1;
        return ZISimFileCalls::SyncFile(fd);
    }
    int Rename(const char* from, const char* to) override
    {
        m_Steps.push_back(std::string("rename ") + from + " to " + to);
        // A program that cleans up the folder without heeding the write's lock.
        if (m_bRemoveBeforeRename)
            unlink(from);
        if (m_RenameError != 0)
            return errno = m_RenameError, -1;
        return ZISimFileCalls::Rename(from, to);
    }
    int SyncFolder(int fd) override
    {
        m_Steps.push_back("sync folder " + NameOf(fd));
        if (m_FolderSyncError != 0)
            return errno = m_FolderSyncError, -1;
        return ZISimFileCalls::SyncFolder(fd);
    }

    std::vector<std::string> m_Steps;
    int m_SyncError = 0;
    int m_RenameError = 0;
    int m_FolderSyncError = 0;
    bool m_bRemoveBeforeRename = false;

private:
    static std::string NameOf(int fd)
    {
        char target[4096];
        const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string("?");
    }
    ZISimFileCalls* m_pPrevious;
};

// The text reaches the disk before the rename puts it in the file's place, and the rename reaches
// it after: a file renamed before its text was synced can be empty after a power loss.
TEST_F(SimSessionsTest, AnAtomicWriteSyncsItsTextBeforeTheRenameAndTheFolderAfterIt)
{
    for (int i = 0; i < 3; ++i)
        m_Controls.Put({0, i, 8, -1, -1, -1}, {0.5, "Kick"});
    const std::string folder = m_Sessions.SessionsFolder();
    // A new file: a save over an existing one writes its history copy first.
    const std::string show = folder + "/Show.qrv";
    const struct
    {
        const char* m_Name;
        std::string m_Path;
        std::function<int()> m_Write;
    } writes[] = {
        {"a session save", show, [&] { return Send(2002, show); }},
        {"the current state", m_Sessions.StatePath(),
         [&] {
             std::string error;
             return WriteState(1, error);
         }},
        {"a state file", folder + "/scenes.yaml",
         [&] { return SimState_Write(folder + "/scenes.yaml", "simscenes: 1\n").empty() ? 0 : -1; }},
    };
    for (const auto& write : writes)
    {
        SCOPED_TRACE(write.m_Name);
        const std::string target = write.m_Path;
        const std::string leaf = SimFile_LeafOf(target);
        const std::string tempPrefix =
            SimFile_FolderOf(target) + "/." + leaf + ".tmp." + std::to_string(getpid()) + ".";
        ZCWatchedFileCalls calls;
        ASSERT_EQ(write.m_Write(), 0);
        const std::string text = ReadFileText(target);
        ASSERT_FALSE(text.empty());
        // The write's own temporary file: the process's and a count of its writes.
        ASSERT_FALSE(calls.m_Steps.empty());
        const std::string tempOf = calls.m_Steps[0].substr(std::string("write ").size());
        ASSERT_EQ(tempOf.rfind(tempPrefix, 0), 0u) << tempOf;
        EXPECT_NE(tempOf.find_first_of("0123456789", tempPrefix.size()), std::string::npos) << tempOf;
        EXPECT_EQ(calls.m_Steps,
                  (std::vector<std::string>{
                      "write " + tempOf, "sync " + tempOf + " of " + std::to_string(text.size()) + " bytes",
                      "rename " + tempOf + " to " + target, "sync folder " + SimFile_FolderOf(target)}));
    }
}

// Two writes of one file under way at once in one process (the current state written while a save
// of the same file is being renamed) each write their own temporary file: both are whole, both
// succeed, and the one renamed last is the file. On every road of the atomic write.
TEST_F(SimSessionsTest, TwoWritesOfOneFileAtOnceEachHaveATemporaryFileOfTheirOwn)
{
    const std::string folder = m_Sessions.SessionsFolder();
    const struct
    {
        const char* m_Name;
        std::string m_Path;
        std::function<int(const std::string& text, const std::function<void()>& beforeRename)> m_Write;
    } writes[] = {
        {"a session file", folder + "/Show.qrv",
         [&](const std::string& text, const std::function<void()>& beforeRename) {
             std::string error;
             return ZCSimSessions::WriteFileAtomic(folder + "/Show.qrv", text, error, beforeRename);
         }},
        {"a state file", folder + "/scenes.yaml",
         [&](const std::string& text, const std::function<void()>& beforeRename) {
             return SimFile_WriteAtomic(folder + "/scenes.yaml", text, beforeRename).empty() ? 0 : -1;
         }},
    };
    for (const auto& write : writes)
    {
        SCOPED_TRACE(write.m_Name);
        int inner = 1;
        const std::string outerText(64 * 1024, 'o');
        // The second write runs whole while the first waits for its rename.
        const int outer = write.m_Write(outerText, [&] { inner = write.m_Write("inner\n", {}); });
        EXPECT_EQ(inner, 0);
        EXPECT_EQ(outer, 0) << "the second write took the first one's temporary file";
        EXPECT_EQ(ReadFileText(write.m_Path), outerText);
        for (const std::string& leaf : Leaves(folder))
            EXPECT_EQ(leaf.find(".tmp."), std::string::npos) << "left behind: " << leaf;
    }
}

// A file a write makes takes the mode the user's umask gives a new file (a session shared through a
// public folder is readable by those the umask lets read it), whichever road made it; a history copy
// is no more readable than the file it keeps; the console's own state files are the user's alone.
TEST_F(SimSessionsTest, ANewFileTakesTheModeTheUmaskGives)
{
    const std::string sessions = m_Sessions.SessionsFolder();
    const std::string kept = sessions + "/Kept.qrv";
    const struct
    {
        const char* m_Name;
        std::string m_Path;
        std::function<int()> m_Write;
        mode_t m_Mode;  // before the umask
    } writes[] = {
        {"SAVE AS", sessions + "/Show.qrv", [&] { return Send(2002, sessions + "/Show"); }, 0666},
        {"a template", m_Sessions.TemplatesFolder() + "/Band.qrv",
         [&] { return Send(2013, m_Sessions.TemplatesFolder() + "/Band"); }, 0666},
        {"the current state", m_Sessions.StatePath(),
         [&] {
             std::string error;
             return WriteState(1, error);
         },
         0666},
        {"a preset file", m_Root + "/Kick.xps",
         [&] {
             std::string error;
             return ZCSimPresets::WriteFile(m_Root + "/Kick.xps", {}, error);
         },
         0666},
        {"a history copy of a 0640 session", "",
         [&] {
             WriteText(kept, "qrv: 2\nproduct: KQ4\n");
             if (chmod(kept.c_str(), 0640) != 0)
                 return -1;
             return Send(2002, kept);
         },
         0640},
        {"a state file", sessions + "/scenes.yaml",
         [&] { return SimState_Write(sessions + "/scenes.yaml", "simscenes: 1\n").empty() ? 0 : -1; }, 0600},
    };
    for (const mode_t mask : {022, 002, 077})
        for (const auto& write : writes)
        {
            SCOPED_TRACE(std::string(write.m_Name) + ", umask 0" + std::to_string(mask / 8) + std::to_string(mask % 8));
            for (const std::string& leaf : Leaves(m_Sessions.HistoryFolder()))
                std::remove((m_Sessions.HistoryFolder() + "/" + leaf).c_str());
            std::remove(write.m_Path.c_str());
            std::remove(kept.c_str());
            const mode_t before = umask(mask);
            const int written = write.m_Write();
            umask(before);
            ASSERT_EQ(written, 0);
            std::string path = write.m_Path;
            if (path.empty())
            {
                const std::vector<std::string> copies = Leaves(m_Sessions.HistoryFolder());
                ASSERT_EQ(copies.size(), 1u);
                path = m_Sessions.HistoryFolder() + "/" + copies[0];
            }
            struct stat st
            {};
            ASSERT_EQ(stat(path.c_str(), &st), 0) << path;
            EXPECT_EQ(st.st_mode & 07777, write.m_Mode & ~mask) << path;
        }
}

// A rename that fails leaves the previous file in place: the write is a failed one, its
// temporary file is gone, and a save answers the system's reason.
TEST_F(SimSessionsTest, ARenameThatFailsIsAFailedWriteThatLeavesNoTemporaryFile)
{
    const std::string show = m_Sessions.SessionsFolder() + "/Show.qrv";
    WriteText(show, "previous\n");
    const int errors[] = {EBUSY, EXDEV, EIO};
    for (int err : errors)
    {
        SCOPED_TRACE(std::strerror(err));
        ZCWatchedFileCalls calls;
        calls.m_RenameError = err;
        std::string error;
        std::string reason;
        EXPECT_EQ(ZCSimSessions::WriteFileAtomic(show, "new\n", error, {}, &reason), -1006);
        EXPECT_EQ(error, "cannot write " + show + ": " + std::strerror(err));
        EXPECT_EQ(reason, std::strerror(err));
        EXPECT_EQ(SimState_Write(show, "new\n"), "cannot write " + show + ": " + std::strerror(err));
        EXPECT_EQ(Send(2002, show), -1006);
        EXPECT_EQ(m_LastText, std::strerror(err));
        EXPECT_EQ(ReadFileText(show), "previous\n");
        EXPECT_EQ(Leaves(m_Sessions.SessionsFolder()), std::vector<std::string>{"Show.qrv"});
    }
}

// A temporary file removed under a write by something else (another program cleaning up the folder)
// fails the write on every road with words the user can act on, not the system's bare "No such file
// or directory": the file keeps what it held, and nothing is left behind. A rename that answers
// ENOENT while the temporary file is still there keeps the system's words.
TEST_F(SimSessionsTest, ATemporaryFileRemovedUnderAWriteIsToldInWordsTheUserCanActOn)
{
    const std::string folder = m_Sessions.SessionsFolder();
    const std::string show = folder + "/Show.qrv";
    const std::string scenes = folder + "/scenes.yaml";
    WriteText(show, "previous\n");
    WriteText(scenes, "previous\n");
    WriteText(m_Sessions.StatePath(), "previous\n");
    const std::string removed = kSimTempFileRemoved;
    // Each road's write, answering what it told the user.
    const struct
    {
        const char* m_Name;
        std::string m_Path;
        std::function<std::string()> m_Write;
        std::string m_Told;
    } writes[] = {
        {"a session save", show, [&] { return Send(2002, show) == -1006 ? m_LastText : std::string("saved"); },
         removed},
        {"a session file, with the reason apart", show,
         [&] {
             std::string error;
             std::string reason;
             ZCSimSessions::WriteFileAtomic(show, "new\n", error, {}, &reason);
             return error + " | " + reason;
         },
         "cannot write " + show + ": " + removed + " | " + removed},
        {"the current state", m_Sessions.StatePath(),
         [&] {
             std::string error;
             WriteState(1, error);
             return error;
         },
         "cannot write " + m_Sessions.StatePath() + ": " + removed},
        {"a state file", scenes, [&] { return SimState_Write(scenes, "simscenes: 1\n"); },
         "cannot write " + scenes + ": " + removed},
    };
    for (const auto& write : writes)
    {
        SCOPED_TRACE(write.m_Name);
        ZCWatchedFileCalls calls;
        calls.m_bRemoveBeforeRename = true;
        EXPECT_EQ(write.m_Write(), write.m_Told);
        EXPECT_EQ(ReadFileText(write.m_Path), "previous\n");
        for (const std::string& leaf : Leaves(folder))
            EXPECT_EQ(leaf.find(".tmp."), std::string::npos) << "left behind: " << leaf;
    }
    {
        SCOPED_TRACE("a rename that answers ENOENT itself");
        ZCWatchedFileCalls calls;
        calls.m_RenameError = ENOENT;
        EXPECT_EQ(SimState_Write(scenes, "simscenes: 1\n"), "cannot write " + scenes + ": " + std::strerror(ENOENT));
    }
}

// A sync that fails (an I/O error, a disk that fills as the text is flushed) fails the write on every
// road that writes atomically: the previous file stays, no temporary file is left, and the failure
// is answered with the system's reason. A folder sync that fails after the rename fails it too: the
// new file is in place, but a power loss could bring the previous one back.
TEST_F(SimSessionsTest, ASyncThatFailsIsAFailedWriteOnEveryRoad)
{
    m_Controls.Put({0, 0, 8, -1, -1, -1}, {0.5, "Kick"});
    const std::string folder = m_Sessions.SessionsFolder();
    const std::string show = folder + "/Show.qrv";
    const std::string scenes = folder + "/scenes.yaml";
    const std::string presets = folder + "/user.xps";
    ZSSimPreset preset;
    preset.m_Name = "Vocal";
    // Each road's write, answering what it told: "" when it succeeded.
    const struct
    {
        const char* m_Name;
        std::string m_Path;
        std::function<std::string()> m_Write;
    } writes[] = {
        {"a session save", show, [&] { return Send(2002, show) == 0 ? std::string() : m_LastText; }},
        {"the current state", m_Sessions.StatePath(),
         [&] {
             std::string error;
             WriteState(1, error);
             return error;
         }},
        {"a state file", scenes, [&] { return SimState_Write(scenes, "simscenes: 1\n"); }},
        {"a preset file", presets,
         [&] {
             std::string error;
             ZCSimPresets::WriteFile(presets, {preset}, error);
             return error;
         }},
    };
    const struct
    {
        const char* m_Step;
        int m_Error;
        bool m_Replaced;  // the new file is in place after the failure
    } failures[] = {{"file", EIO, false}, {"file", ENOSPC, false}, {"folder", EIO, true}};
    for (const auto& failure : failures)
        for (const auto& write : writes)
        {
            SCOPED_TRACE(std::string(write.m_Name) + ", a sync of the " + failure.m_Step + ": " +
                         std::strerror(failure.m_Error));
            WriteText(write.m_Path, "previous\n");
            std::vector<std::string> before = Leaves(folder);
            std::sort(before.begin(), before.end());
            std::string told;
            {
                ZCWatchedFileCalls calls;
                (std::string(failure.m_Step) == "file" ? calls.m_SyncError : calls.m_FolderSyncError) = failure.m_Error;
                told = write.m_Write();
            }
            EXPECT_NE(told.find(std::strerror(failure.m_Error)), std::string::npos) << told;
            EXPECT_EQ(ReadFileText(write.m_Path) == "previous\n", !failure.m_Replaced);
            std::vector<std::string> after = Leaves(folder);
            std::sort(after.begin(), after.end());
            EXPECT_EQ(after, before);
        }
}

// A session file's name is bytes, not always UTF-8: the current state keeps the name's bytes, so the
// next start opens the same file; a name in UTF-8 is written as it is, for a reader to see.
TEST_F(SimSessionsTest, TheCurrentStateKeepsTheBytesOfASessionsName)
{
    const struct
    {
        const char* m_Name;
        std::string m_Leaf;
        bool m_Utf8;
    } names[] = {
        {"UTF-8", "F\xc3\xaate.qrv", true},
        {"Latin-1", "F\xeate.qrv", false},
        {"stray bytes", "\xff\xfe \x80.qrv", false},
        {"cut sequence", "Show \xe2\x82.qrv", false},
    };
    for (const auto& name : names)
    {
        SCOPED_TRACE(name.m_Name);
        const std::string path = m_Sessions.SessionsFolder() + "/" + name.m_Leaf;
        WriteText(path, "qrv: 2\nproduct: KQ4\ncontrols: [[0, 0, 8, -1, -1, -1, 0.5, \"Kick\"]]\n");
        ASSERT_EQ(Load(path), 0);
        std::string error;
        ASSERT_EQ(WriteState(ZCSimSessions::kStartPreviousSession, error), 0);
        const std::string text = ReadFileText(m_Sessions.StatePath());
        EXPECT_EQ(text.find("session_bytes") == std::string::npos, name.m_Utf8) << text;
        ZSSimSessionFile state;
        std::string damage;
        ASSERT_EQ(m_Sessions.ReadState(state, damage), 0) << damage;
        EXPECT_EQ(state.m_State.m_Session, path);
        // The next run opens the same file.
        ZCSimSessions next;
        next.Start(m_Root, 32);
        ZCSimControlStore controls;
        ZCSimAssignments routing;
        ASSERT_TRUE(next.StartWith(ZCSimSessions::kStartPreviousSession, "", &state, controls, routing));
        EXPECT_EQ(next.CurrentPath(), path);
        ASSERT_EQ(std::remove(path.c_str()), 0);
    }
    // Hex that is not bytes is damage, named by its key.
    WriteText(m_Sessions.StatePath(), "qrv: 2\nproduct: KQ4\nstate: {session: \"\", session_bytes: \"4g\"}\n");
    ZSSimSessionFile state;
    std::string damage;
    EXPECT_NE(m_Sessions.ReadState(state, damage), 0);
    EXPECT_NE(damage.find("state.session_bytes: not an even count of hex digits"), std::string::npos) << damage;
}

// The state is written as the console held it when it was captured under the lock, whatever the
// controls did before the writer came to it: a change to a captured track, to another, a new
// track, an erase and a clear are not in it (its controls are the store's snapshot).
TEST_F(SimSessionsTest, TheCurrentStateIsWrittenAsItWasCaptured)
{
    using ZTKey = ZCSimControlStore::ZTKey;
    const std::vector<ZTKey> keys = {
        {0, 0, 8, -1, -1, -1}, {0, 0, 7, 0, -1, 0}, {0, 3, 7, 0, -1, 0}, {12, 0, -1, -1, -1, -1}};
    const std::vector<std::pair<const char*, std::function<void(ZCSimControlStore&)>>> changes = {
        {"a captured track changed",
         [&](ZCSimControlStore& c) {
             c.Put(keys[1], {0.875, "moved"});
         }},
        {"another track changed",
         [&](ZCSimControlStore& c) {
             c.Put(keys[2], {0.125, ""});
         }},
        {"a new track",
         [](ZCSimControlStore& c) {
             c.Put({0, 9, 7, 0, -1, 0}, {1.0, ""});
         }},
        {"an erase", [&](ZCSimControlStore& c) { c.Erase(keys[0]); }},
        {"a clear", [](ZCSimControlStore& c) { c.Clear(); }},
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE(change.first);
        m_Controls.Clear();
        std::vector<std::pair<ZTKey, ZCSimControlStore::ZSEntry>> captured;
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            m_Controls.Put(keys[i], {0.5 + static_cast<double>(i), "Input " + std::to_string(i)});
            captured.emplace_back(keys[i], *m_Controls.Find(keys[i]));
        }
        std::sort(captured.begin(), captured.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        ZSSimStateCapture state;
        ASSERT_TRUE(m_Sessions.CaptureState(m_Controls, m_Routing, ZCSimSessions::kStartLastState, {}, state));
        change.second(m_Controls);
        std::string error;
        ASSERT_EQ(ZCSimSessions::WriteStateFile(m_Sessions.StatePath(), state, error), 0) << error;
        ZSSimSessionFile read;
        std::string damage;
        ASSERT_EQ(m_Sessions.ReadState(read, damage), 0) << damage;
        EXPECT_EQ(read.m_Controls, captured);
    }
}

// What the top bar showed goes with the current state and comes back from it as it was: the current
// channel, the scenes' changed mark and each channel's preset, a name of characters the writer
// escapes byte for byte. The most the console keeps of them fits beside the largest session, and
// damage is named by its key: a preset's name the console could not keep (not UTF-8, a NUL byte),
// a tempo the top bar would refuse and a setting its record could not hold, as on every other road.
TEST_F(SimSessionsTest, TheCurrentStateKeepsWhatTheTopBarShowed)
{
    using ZTKept = ZSSimSessionFile::ZSState::ZSChannelPreset;
    SetControl(0.5);
    ZSSimStateCapture captured;
    ASSERT_TRUE(m_Sessions.CaptureState(m_Controls, m_Routing, ZCSimSessions::kStartLastState, {}, captured));
    ZSSimSessionFile written = captured.File();
    written.m_State.m_ChannelType = 0;
    written.m_State.m_ChannelIndex = 3;
    written.m_State.m_bSceneDirty = true;
    written.m_State.m_Presets = {
        {0, 0, "Lead Vox", 2, true},
        {0, 3, "", 0, true},
        {2, 1, "Kick \"In\"", 1, false},
        {12, 0, "F\xc3\xaate \x01\"\\", 2, true},
    };
    std::string error;
    ASSERT_EQ(ZCSimSessions::WriteStateFile(m_Sessions.StatePath(), written, error), 0) << error;
    ZSSimSessionFile read;
    std::string damage;
    ASSERT_EQ(m_Sessions.ReadState(read, damage), 0) << damage;
    EXPECT_EQ(read.m_State.m_ChannelType, 0);
    EXPECT_EQ(read.m_State.m_ChannelIndex, 3);
    EXPECT_TRUE(read.m_State.m_bSceneDirty);
    ASSERT_EQ(read.m_State.m_Presets.size(), written.m_State.m_Presets.size());
    for (std::size_t i = 0; i < read.m_State.m_Presets.size(); ++i)
    {
        SCOPED_TRACE(i);
        const ZTKept& a = read.m_State.m_Presets[i];
        const ZTKept& b = written.m_State.m_Presets[i];
        EXPECT_EQ(std::make_tuple(a.m_TrackType, a.m_TrackIndex, a.m_Name, a.m_From, a.m_bDirty),
                  std::make_tuple(b.m_TrackType, b.m_TrackIndex, b.m_Name, b.m_From, b.m_bDirty));
    }
    // A state written before it kept any of this: no channel, a clean scene, no preset.
    WriteText(m_Sessions.StatePath(), "qrv: 2\nproduct: KQ4\nstate: {session: \"\", dirty: true}\n");
    ASSERT_EQ(m_Sessions.ReadState(read, damage), 0) << damage;
    EXPECT_EQ(read.m_State.m_ChannelType, -1);
    EXPECT_FALSE(read.m_State.m_bSceneDirty);
    EXPECT_TRUE(read.m_State.m_Presets.empty());

    // Every track of the largest console with a preset of the longest name, each byte written at
    // its widest: within the room the state has beside the largest session.
    ZSSimSessionFile widest;
    widest.m_State.m_bPresent = true;
    widest.m_State.m_ChannelType = widest.m_State.m_ChannelIndex = 2147483647;
    for (std::size_t i = 0; i < ZCSimSessions::kMaxKeptPresets; ++i)
        widest.m_State.m_Presets.push_back({2147483647, 2147483647 - static_cast<int32_t>(i),
                                            std::string(ZCSimSessions::kMaxPresetNameBytes, '\x01'), 2, false});
    const std::size_t stateBytes =
        ZCSimSessions::Render(widest).size() - ZCSimSessions::Render(ZSSimSessionFile()).size();
    EXPECT_LE(stateBytes + 64 * 1024, ZCSimSessions::kStateRoom);
    ASSERT_EQ(ZCSimSessions::WriteStateFile(m_Sessions.StatePath(), widest, error), 0) << error;
    ASSERT_EQ(m_Sessions.ReadState(read, damage), 0) << damage;
    EXPECT_EQ(read.m_State.m_Presets.back().m_Name, widest.m_State.m_Presets.back().m_Name);

    std::string tooMany = "qrv: 2\nproduct: KQ4\nstate:\n  presets:\n";
    for (std::size_t i = 0; i <= ZCSimSessions::kMaxKeptPresets; ++i)
        tooMany += "  - {track: [0, " + std::to_string(i) + "]}\n";
    const struct
    {
        std::string m_State;
        std::string m_Named;
    } damaged[] = {
        {"{channel: 3}", "state.channel: not a track type and index of a channel"},
        {"{channel: [0, -1]}", "state.channel: not a track type and index"},
        {"{channel: [0, 1, 2]}", "state.channel: not a track type and index"},
        {"{scene_dirty: maybe}", "state.scene_dirty"},
        {"{presets: {track: [0, 0]}}", "state.presets: not a list"},
        {"{presets: [[0, 0]]}", "state.presets[0]: not a map"},
        {"{presets: [{name: Kick}]}", "state.presets[0]: track: not a track type and index"},
        {"{presets: [{track: [-1, 0]}]}", "state.presets[0]: track: not a track type and index"},
        {"{presets: [{track: [0, 1]}, {track: [0, 1]}]}",
         "state.presets[1]: track: channel [0, 1] is given twice (first as state.presets[0] on line 3)"},
        {"{presets: [{track: [0, 1], from: 3}]}", "state.presets[0]: from: not 0, 1 or 2"},
        {"{presets: [{track: [0, 1], dirty: 2}]}", "state.presets[0]"},
        {"{presets: [{track: [0, 1], name_bytes: \"4g\"}]}",
         "state.presets[0]: name_bytes: not an even count of hex digits"},
        {"{presets: [{track: [0, 1], name: \"" + std::string(ZCSimSessions::kMaxPresetNameBytes + 1, 'n') + "\"}]}",
         "state.presets[0]: name: longer than the 127 bytes a preset's name holds"},
        {"\n  presets:\n    - {track: [0, 1], name: \"Vox \xff*\"}",
         "CurrentKQ4.dat:5:29: state.presets[0]: name: not UTF-8 text; a save would not keep its bytes as they are"},
        {"\n  presets:\n    - {track: [0, 1], name: \"Vox\", name_bytes: \"566f7820ff2a\"}",
         "CurrentKQ4.dat:5:48: state.presets[0]: name_bytes: not UTF-8 text"},
        {"{presets: [{track: [0, 1], name: \"\xc0\xaf\"}]}", "state.presets[0]: name: not UTF-8 text"},
        {"{presets: [{track: [0, 1], name: \"Vox\\0\"}]}", "state.presets[0]: name: split by a NUL byte"},
        {"{presets: [{track: [0, 1], name_bytes: \"566f7800\"}]}", "state.presets[0]: name_bytes: split by a NUL byte"},
        {"{settings: {4019: 1000}}", "state.settings.4019: not a tempo the top bar takes, above 0 and at most 999"},
        {"{settings: {4019: 0}}", "state.settings.4019: not a tempo"},
        {"{settings: {4019: -120}}", "state.settings.4019: not a tempo"},
        {"{settings: {4019: .nan}}", "state.settings.4019: not a finite number"},
        {"{settings: {4006: 2.5}}", "state.settings.4006: not a whole number from -2147483648 to 2147483647"},
        {"{settings: {4006: 2147483648}}", "state.settings.4006: not a whole number"},
        {"{settings: {4013: -1e300}}", "state.settings.4013: not a whole number"},
    };
    for (const auto& c : damaged)
    {
        SCOPED_TRACE(c.m_State);
        WriteText(m_Sessions.StatePath(), "qrv: 2\nproduct: KQ4\nstate: " + c.m_State + "\n");
        EXPECT_NE(m_Sessions.ReadState(read, damage), 0);
        EXPECT_NE(damage.find(c.m_Named), std::string::npos) << damage;
    }
    WriteText(m_Sessions.StatePath(), tooMany);
    EXPECT_NE(m_Sessions.ReadState(read, damage), 0);
    EXPECT_NE(damage.find("state.presets: " + std::to_string(ZCSimSessions::kMaxKeptPresets + 1) +
                          " channels, more than the " + std::to_string(ZCSimSessions::kMaxKeptPresets)),
              std::string::npos)
        << damage;
}

// A session file of the compact kind: the head, then the text of each entry of a list under key.
std::string DenseSession(const std::string& key, std::size_t count, const std::string& entry)
{
    std::string text = "qrv: 2\nproduct: KQ4\n" + key + ":\n";
    text.reserve(text.size() + count * (entry.size() + 3));
    for (std::size_t i = 0; i < count; ++i)
        text += "- " + entry + "\n";
    return text;
}

const char kCompactControl[] = "[0,0,0,0,0,0,0,'']";
const char kCompactAssignment[] = "[[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0]]";

TEST_F(SimSessionsTest, DamagedFilesAreRefusedNamingTheKeyAndTheStateStays)
{
    struct Case
    {
        std::string text;
        std::string named;
    };
    // Files within the byte bound, but denser than the largest session the console holds: refused
    // at the first entry past the bound (the line says where the parse stopped).
    const std::size_t controls = ZCSimSessions::kMaxControls;
    const std::size_t assignments = ZCSimSessions::kMaxAssignments;
    std::string values = "qrv: 2\nproduct: KQ4\nextra:\n";
    for (std::size_t i = 0; i <= ZCSimSessions::kMaxValues / 16; ++i)
        values += "- [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]\n";
    // A text of control characters, each one byte in the file and four written again ("\x01"), at
    // each of as many controls: the file is within its bound, the session saved again would not be.
    const std::size_t wideCount = ZCSimSessions::kMaxSessionBytes / 4000 + 1;
    std::string wide = "qrv: 2\nproduct: KQ4\ncontrols:\n";
    for (std::size_t i = 0; i < wideCount; ++i)
        wide += "- [0,0,0,0,0," + std::to_string(i) + ",0,\"" + std::string(1000, '\x01') + "\"]\n";
    // A few lines that name one long text, or one long number, at each control: small files, but
    // a reader that copied each use would take the text as often as it is named.
    const std::string longText(2 * 1024 * 1024, 'A');
    std::string named = "qrv: 2\nproduct: KQ4\npad: &t " + longText + "\ncontrols:\n";
    for (std::size_t i = 0; i * longText.size() <= ZCSimSessions::kMaxTextBytes; ++i)
        named += "- [0,0,0,0,0,0,0,*t]\n";
    const std::string longNumber = "0." + std::string(2000, '0') + "5";
    const std::string longId = std::string(2000, '0') + "1";
    const Case cases[] = {
        {DenseSession("controls", controls + 1, kCompactControl),
         "Bad.qrv:" + std::to_string(3 + controls + 1) + ":3: controls: more than " + std::to_string(controls) +
             " controls, the most a session holds"},
        {DenseSession("routing", assignments + 1, kCompactAssignment),
         "Bad.qrv:" + std::to_string(3 + assignments + 1) + ":3: routing: more than " + std::to_string(assignments) +
             " assignments, the most a session holds"},
        {values, "(document): more than " + std::to_string(ZCSimSessions::kMaxValues) + " values"},
        {wide,
         "Bad.qrv: written with the controls the console keeps of its own, a note and every value at their longest, "
         "the session may take "},
        {named, "(document): more than " + std::to_string(ZCSimSessions::kMaxTextBytes) + " bytes of text"},
        {"qrv: 2\nproduct: KQ4\npad: &v " + longNumber + "\ncontrols:\n- [0,0,0,0,0,0,*v,'']\n- [0,0,0,0,0,1,*v,'']\n",
         "Bad.qrv:3:6: controls[0]: 2003 characters where a number belongs, more than the 400 a number may take"},
        {"qrv: 2\nproduct: KQ4\npad: &i " + longId + "\ncontrols:\n- [*i,0,0,0,0,0,0,'']\n- [*i,0,0,0,0,1,0,'']\n",
         "Bad.qrv:3:6: controls[0]: 2001 characters where a number belongs"},
        {"qrv: 2\nproduct: KQ4\nrouting: [[[32, 0, 10, 0, -1, -1, 2, -1, " + longId +
             "], [32, 0, 0, 4, 0, 0, 0, -1, 0], [0, 1, -1, -1, 0, 0, 0]]]\n",
         "routing[0]: 2001 characters where a number belongs"},
        {"qrv: 2\nproduct: KQ4\nstate:\n  settings:\n    ? " + longId + "\n    : 1\n",
         "Bad.qrv:5:7: state.settings." + longId.substr(0, 32) + "\u2026: 2001 characters where a number belongs"},
        // One control listed twice, however its ids are written: the console would hold the last
        // and a save would lose the other. Refused at the second, naming the first.
        {"qrv: 2\nproduct: KQ4\ncontrols:\n- [0, 0, 8, -1, -1, -1, 0.5, Kick]\n- [0, 1, 8, -1, -1, -1, 0.5, Snare]\n"
         "- [0, 0, 0x8, -1, -1, -1, 0.25, Kick]\n",
         "Bad.qrv:6:3: controls[2]: control [0, 0, 8, -1, -1, -1] is given twice (first as controls[0] on "
         "line 4)"},
        {"qrv: 2\nproduct: KQ4\ncontrols: [[5, 2, 0, 1, -1, 3, 0, ''], [5, 2, 0, 1, -1, 3, 0, '']]\n",
         "Bad.qrv:3:40: controls[1]: control [5, 2, 0, 1, -1, 3] is given twice (first as controls[0] on "
         "line 3)"},
        // One kept setting under two texts of its number: the last would win without a word.
        {"qrv: 2\nproduct: KQ4\nstate:\n  settings: {4019: 120, +4019: 90}\n",
         "Bad.qrv:4:25: state.settings.+4019: setting 4019 is given twice (first as state.settings.4019 on line 4)"},
        // A key given twice names its own path, with nothing before it.
        {"qrv: 2\nproduct: KQ4\nstate:\n  dirty: 1\n  dirty: 0\n",
         "Bad.qrv:5:3: state.dirty: duplicate key (first given on line 4)"},
        {"qrv: [unclosed\n", "Bad.qrv:"},
        {"- a list\n", "(document)"},
        {"product: KQ4\n", "qrv: missing"},
        {"qrv: 9\nproduct: KQ4\n", "unknown format 9"},
        {"qrv: 2\nproduct: Other\n", "product"},
        {"qrv: 2\nproduct: KQ4\nconfig: {inputs: 33}\n", "Bad.qrv:3:18: config.inputs: not 16, 32 or 64"},
        // A near miss is no count a configuration has; a field that is no number says what belongs there.
        {"qrv: 2\nproduct: KQ4\nconfig: {inputs: 32.0}\n", "Bad.qrv:3:18: config.inputs: not 16, 32 or 64"},
        {"qrv: 2\nproduct: KQ4\nconfig: {inputs: [32]}\n", "Bad.qrv:3:18: config.inputs: not 16, 32 or 64"},
        {"qrv: 2\nproduct: KQ4\ncontrols: [[0, 0, 8]]\n", "controls[0]"},
        {"qrv: 2\nproduct: KQ4\ncontrols: [[0, 0, 8, -1, -1, -1, loud, x]]\n",
         "Bad.qrv:3:34: controls[0]: not a number"},
        {"qrv: 2\nproduct: KQ4\ncontrols: [[0, 0, 8, -1, -1, 1.5, 0, x]]\n",
         "Bad.qrv:3:30: controls[0]: not a whole number from -2147483648 to 2147483647"},
        {"qrv: 2\nproduct: KQ4\nrouting: {a: 1}\n", "routing: not a list"},
        {"qrv: 2\nproduct: KQ4\nrouting: [[[32, 0, 10, 0, -1, -1, 2, -1, -1], [32, 0, 0, 4, 0, 0, 0, -1, 0]]]\n",
         "routing[0]"},
        {"qrv: 2\nproduct: KQ4\nrouting: [[[32, 0, 10, 0, -1, -1, 2, -1, -1], [32, 0, 0, 4, 0, 0, 0, -1], "
         "[0, 1, -1, -1, 0, 0, 0]]]\n",
         "routing[0]"},
        {"qrv: 2\nproduct: KQ4\nrouting: [[[32, 0, 10, 0, -1, -1, 2, -1, -1], [32, 0, 0, 4, 0, 0, 0, -1, 0], "
         "[0, 256, -1, -1, 0, 0, 0]]]\n",
         "routing[0]"},
        {"qrv: 2\nproduct: KQ4\nrouting: [[[32, 0, ten, 0, -1, -1, 2, -1, -1], [32, 0, 0, 4, 0, 0, 0, -1, 0], "
         "[0, 1, -1, -1, 0, 0, 0]]]\n",
         "routing[0]"},
    };
    SetControl(0.5);
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Good"), 0);
    const std::string bad = m_Sessions.SessionsFolder() + "/Bad.qrv";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.substr(0, 120));
        WriteText(bad, c.text);
        ZSSimSessionFile file;
        std::string error;
        EXPECT_EQ(ZCSimSessions::ReadFile(bad, file, error), -1);
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        // The check and the load answer why, in the words of the log, for the program to tell.
        bool loadable = true;
        EXPECT_EQ(FileInfoAnswer(bad, loadable), error);
        EXPECT_FALSE(loadable);
        EXPECT_EQ(Load(bad), -1);
        EXPECT_EQ(m_LastText, error);
        EXPECT_EQ(m_Sessions.CurrentPath(), m_Sessions.SessionsFolder() + "/Good.qrv");
        EXPECT_DOUBLE_EQ(ControlValue(), 0.5);
    }
    // A reason that begins with the path names the file once: the program names it beside it.
    WriteText(bad, "qrv: 2\nproduct: KQ4\n# " + std::string(ZCSimSessions::kMaxFileBytes, 'x') + "\n");
    bool loadable = true;
    const std::string tooLarge = FileInfoAnswer(bad, loadable);
    EXPECT_EQ(tooLarge.rfind("the session file holds ", 0), 0u) << tooLarge;
    EXPECT_EQ(Load(bad), -1);
    EXPECT_EQ(m_LastText, tooLarge);
    // The check of a missing file, which its flags answer, and of a good one leave the path asked.
    const std::string missing = m_Sessions.SessionsFolder() + "/Missing.qrv";
    EXPECT_EQ(Load(missing), -1002);
    EXPECT_EQ(FileInfoAnswer(missing, loadable), missing);
    EXPECT_EQ(FileInfoAnswer(m_Sessions.SessionsFolder() + "/Good.qrv", loadable),
              m_Sessions.SessionsFolder() + "/Good.qrv");
    EXPECT_TRUE(loadable);
}

// What the parser refuses in words of its own ("invalid unicode: 55357", "bad file") is told in the
// program's, with the place: by the whole read, by the check and the load that answer its words,
// and by the read of the note alone.
TEST_F(SimSessionsTest, TheParsersRefusalsAreToldInTheProgramsWordsWithThePlace)
{
    const std::string head = "qrv: 2\nproduct: KQ4\n";
    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    const std::string half = "an escape names U+D83D, half of a character (a surrogate), which is no character alone: "
                             "write the character itself, or a character past U+FFFF as \\U and its eight hex digits "
                             "(\\U0001F600), not as two \\u halves";
    const std::string deep = "lists or maps nested more than 499 levels deep, more than a file may hold";
    const struct
    {
        const char* what;
        std::string text;
        std::string refusal;
        std::string noteRefusal;  // a part of what the note's read says
    } cases[] = {
        {"an escape of half a character in the note", head + "note: \"doors \\uD83D 19:00\"\n",
         "Bad.qrv:3:20: (document): " + half, "(document): " + half},
        {"an emoji escaped as two halves", head + "note: \"\\uD83D\\uDE00\"\n", "Bad.qrv:3:14: (document): " + half,
         "(document): " + half},
        {"an escape past the last character", head + "note: \"\\U00110000\"\n",
         "Bad.qrv:3:18: (document): an escape names U+110000, past U+10FFFF, the last character there is",
         "(document): an escape names U+110000"},
        // The note's read stops at the first bracket: a list is no note.
        {"100,000 brackets in the note", head + "note: " + nested + "\n", "Bad.qrv:3:504: (document): " + deep,
         "Bad.qrv:3:7: note: not a text"},
        {"100,000 brackets before the note", head + "pad: " + nested + "\nnote: x\n",
         "Bad.qrv:3:503: (document): " + deep, "(document): " + deep},
    };
    SetControl(0.5);
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Good"), 0);
    const std::string bad = m_Sessions.SessionsFolder() + "/Bad.qrv";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteText(bad, c.text);
        ZSSimSessionFile file;
        std::string error;
        EXPECT_EQ(ZCSimSessions::ReadFile(bad, file, error), -1);
        EXPECT_EQ(error, c.refusal);
        bool loadable = true;
        EXPECT_EQ(FileInfoAnswer(bad, loadable), error);
        EXPECT_FALSE(loadable);
        EXPECT_EQ(Load(bad), -1);
        EXPECT_EQ(m_LastText, error);
        std::string note;
        std::string noteError;
        EXPECT_EQ(ZCSimSessions::ReadNote(bad, note, noteError), -1);
        EXPECT_NE(noteError.find(c.noteRefusal), std::string::npos) << noteError;
        EXPECT_EQ(m_Sessions.CurrentPath(), m_Sessions.SessionsFolder() + "/Good.qrv");
    }
}

TEST_F(SimSessionsTest, TheChecksBeforeALoadAndTheLoadParseTheFileOnceWhileItStaysTheSame)
{
    SetControl(0.5);
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Big"), 0);
    const std::string big = m_Sessions.SessionsFolder() + "/Big.qrv";
    SetControl(0.75);
    // The program's road: the file check (2021), the channel configuration (2006), the load (2004).
    const auto loadAsTheProgramDoes = [&] {
        tqMixerNS::ZSMixerParamSessionFileInfo info;
        info.m_Path = big.c_str();
        int result = 1;
        EXPECT_TRUE(m_Sessions.Get(info, result));
        EXPECT_EQ(info.m_IsLoadable, 1);
        tqMixerNS::ZSMixerParamSessionConfig config;
        config.m_Path = big.c_str();
        EXPECT_TRUE(m_Sessions.Get(config, result));
        EXPECT_EQ(config.m_NumInputs, 32);
        return Load(big);
    };
    const long before = ZCSimSessions::ParseCount();
    ASSERT_EQ(loadAsTheProgramDoes(), 0);
    EXPECT_EQ(ZCSimSessions::ParseCount() - before, 1);
    EXPECT_DOUBLE_EQ(ControlValue(), 0.5);
    // A file written again is another file: it is read anew, and its own values load.
    SetControl(0.25);
    ASSERT_EQ(Send(2001, ""), 0);
    SetControl(0.75);
    // The save reads the file for the note it keeps; count from after it.
    const long afterSave = ZCSimSessions::ParseCount();
    ASSERT_EQ(loadAsTheProgramDoes(), 0);
    EXPECT_EQ(ZCSimSessions::ParseCount() - afterSave, 1);
    EXPECT_DOUBLE_EQ(ControlValue(), 0.25);
}

// A parse ahead of the load finds the file parsed for it; a stop (the console stopping) ends a
// parse without a file and is not kept, so the file loads whole once the console starts again.
TEST_F(SimSessionsTest, AParseAheadServesTheLoadAndAStoppedParseIsNotKept)
{
    ZSSimSessionFile many;
    for (int i = 0; i < 20000; ++i)
        many.m_Controls.push_back({{0, i, 8, -1, -1, -1}, {0.5, ""}});
    const std::string path = m_Sessions.SessionsFolder() + "/Many.qrv";
    std::string error;
    ASSERT_EQ(ZCSimSessions::WriteFileAtomic(path, ZCSimSessions::Render(many), error), 0) << error;

    std::atomic<bool> stop{true};
    ZSSimSessionFile read;
    EXPECT_EQ(ZCSimSessions::ReadFile(path, read, error, &stop), -7);
    EXPECT_NE(error.find("Many.qrv: not read: the console is stopping"), std::string::npos) << error;
    EXPECT_TRUE(read.m_Controls.empty());

    m_Sessions.StopReads();
    m_Sessions.Preread(path);
    EXPECT_EQ(Load(path), -7);
    EXPECT_TRUE(m_Controls.Entries().empty());

    m_Sessions.Start(m_Root, 32);
    const long before = ZCSimSessions::ParseCount();
    m_Sessions.Preread(path);
    ASSERT_EQ(Load(path), 0);
    EXPECT_EQ(ZCSimSessions::ParseCount() - before, 1);
    EXPECT_EQ(m_Controls.Entries().size(), 20000u);
}

// A start whose read of the previous session the console's stop ends learns nothing of the file:
// the session stays the one to open, clean, rather than turning into an untitled last state that
// the stop's state write would keep for the next start.
TEST_F(SimSessionsTest, AStartWhoseReadTheStopEndsKeepsThePreviousSession)
{
    SetControl(0.5);
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Prev"), 0);
    const std::string previous = m_Sessions.SessionsFolder() + "/Prev.qrv";
    ZSSimSessionFile state;
    state.m_State.m_bPresent = true;
    state.m_State.m_Session = previous;
    state.m_Controls.push_back({{0, 0, 8, -1, -1, -1}, {0.25, "Kick"}});

    m_Sessions.Start(m_Root, 32);
    m_Sessions.StopReads();
    EXPECT_TRUE(m_Sessions.StartWith(ZCSimSessions::kStartPreviousSession, "", &state, m_Controls, m_Routing));
    EXPECT_EQ(m_Sessions.CurrentPath(), previous);
    EXPECT_FALSE(m_Sessions.IsDirty());
    EXPECT_DOUBLE_EQ(ControlValue(), 0.25);  // the last state; the file was not read

    // A previous session that is really gone still starts untitled from its last state.
    m_Sessions.Start(m_Root, 32);
    ASSERT_EQ(std::remove(previous.c_str()), 0);
    EXPECT_TRUE(m_Sessions.StartWith(ZCSimSessions::kStartPreviousSession, "", &state, m_Controls, m_Routing));
    EXPECT_EQ(m_Sessions.CurrentPath(), "");
    EXPECT_TRUE(m_Sessions.IsDirty());
}

// A current state or a session without `config` (one made by hand) says nothing of the input
// count: a start from it keeps the console's own, and a session without it that the start opens is
// never told as saved with more channels than the console has.
TEST_F(SimSessionsTest, AFileWithoutAnInputCountLeavesTheConsolesAtTheStart)
{
    const std::string show = m_Sessions.SessionsFolder() + "/Show.qrv";
    WriteText(show, "qrv: 2\nproduct: KQ4\ncontrols: [[0, 0, 8, -1, -1, -1, 0.5, \"Kick\"]]\n");
    const struct
    {
        const char* m_What;
        const char* m_StateConfig;  // the current state's input count, if any
        int m_Option;
        std::string m_Open;  // the session the start is asked to open
    } roads[] = {
        {"the last state without one", "", ZCSimSessions::kStartLastState, ""},
        {"the previous session without one", "config: {inputs: 16}\n", ZCSimSessions::kStartPreviousSession, ""},
        {"the previous session, and the state, without one", "", ZCSimSessions::kStartPreviousSession, ""},
        {"a session asked for without one", "config: {inputs: 16}\n", ZCSimSessions::kStartLastState, show},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.m_What);
        WriteText(m_Sessions.StatePath(), "qrv: 2\nproduct: KQ4\n" + std::string(road.m_StateConfig) +
                                              "controls: []\nstate: {session: \"" + show + "\"}\n");
        ZSSimSessionFile state;
        std::string damage;
        ASSERT_EQ(m_Sessions.ReadState(state, damage), 0) << damage;
        ZCSimSessions next;
        next.Start(m_Root, 16);
        ZCSimControlStore controls;
        ZCSimAssignments routing;
        ASSERT_TRUE(next.StartWith(road.m_Option, road.m_Open, &state, controls, routing));
        EXPECT_EQ(next.Inputs(), 16);
        EXPECT_EQ(next.StartFailure(), "");
    }
}

// The plug-in section's control 13 is a request the console sends, never a value it keeps: a
// session file or current state that lists it anyway (an older run's, one made by hand) loads
// without it and with everything else, a write of it into the console's store keeps nothing, and
// no save or state written afterwards holds it. A control listed twice around it is still named
// by its place in the file.
TEST_F(SimSessionsTest, ThePluginUpdateRequestIsLoadedFromNoFileAndKeptInNone)
{
    const ZCSimControlStore::ZTKey request{0, 0, 4, 0, -1, 13};
    const std::string session = m_Sessions.SessionsFolder() + "/Plugins.qrv";
    const std::string controls = "controls:\n"
                                 "  - [0, 0, 4, 0, -1, 13, 1, \"\"]\n"
                                 "  - [0, 3, 4, 2, -1, 13, 1, \"\"]\n"
                                 "  - [0, 0, 8, -1, -1, -1, 0.5, \"Kick\"]\n";
    WriteText(session, "qrv: 2\nproduct: KQ4\n" + controls);
    ASSERT_EQ(Load(session), 0) << m_LastText;
    EXPECT_EQ(m_Controls.Find(request), nullptr);
    EXPECT_EQ(m_Controls.Find({0, 3, 4, 2, -1, 13}), nullptr);
    EXPECT_DOUBLE_EQ(ControlValue(), 0.5);

    m_Controls.Put(request, ZCSimControlStore::ZSEntry{1.0, ""});
    EXPECT_EQ(m_Controls.Find(request), nullptr) << "the store kept the request";
    m_Controls.Put({0, 0, 4, 0, -1, 12}, ZCSimControlStore::ZSEntry{1.0, ""});  // its neighbours are values
    EXPECT_NE(m_Controls.Find({0, 0, 4, 0, -1, 12}), nullptr);
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Saved"), 0) << m_LastText;
    std::string error;
    ASSERT_EQ(WriteState(3, error), 0) << error;
    for (const std::string& path : {m_Sessions.SessionsFolder() + "/Saved.qrv", m_Sessions.StatePath()})
    {
        const std::string text = ReadFileText(path);
        EXPECT_EQ(text.find("[0, 0, 4, 0, -1, 13,"), std::string::npos) << path << ":\n" << text;
        EXPECT_NE(text.find("[0, 0, 4, 0, -1, 12,"), std::string::npos) << path << ":\n" << text;
    }

    // The current state read at a start takes the same road.
    WriteText(m_Sessions.StatePath(), "qrv: 2\nproduct: KQ4\n" + controls + "state: {session: \"\"}\n");
    ZSSimSessionFile read;
    std::string damage;
    ASSERT_EQ(m_Sessions.ReadState(read, damage), 0) << damage;
    ASSERT_EQ(read.m_Controls.size(), 1u);
    EXPECT_EQ(read.m_Controls[0].first, (ZCSimControlStore::ZTKey{0, 0, 8, -1, -1, -1}));

    WriteText(session, "qrv: 2\nproduct: KQ4\ncontrols:\n"
                       "  - [0, 0, 8, -1, -1, -1, 0.5, \"Kick\"]\n"
                       "  - [0, 0, 4, 0, -1, 13, 1, \"\"]\n"
                       "  - [0, 0, 8, -1, -1, -1, 0.25, \"Snare\"]\n");
    EXPECT_NE(Load(session), 0);
    EXPECT_NE(m_LastText.find("controls[2]"), std::string::npos) << m_LastText;
    EXPECT_NE(m_LastText.find("controls[0]"), std::string::npos) << m_LastText;
}

TEST_F(SimSessionsTest, SaveAsChangeSaveKeepsAHistoryCopyAndLoadRestoresTheFile)
{
    EXPECT_EQ(Send(2001, ""), -1017);  // untitled: nothing to save to
    SetControl(0.25);
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Gala"), 0);
    const std::string gala = m_Sessions.SessionsFolder() + "/Gala.qrv";
    EXPECT_EQ(m_LastText, gala);  // the saved path comes back in the text
    EXPECT_EQ(m_Sessions.CurrentPath(), gala);
    EXPECT_FALSE(m_Sessions.IsDirty());
    EXPECT_TRUE(Leaves(m_Sessions.HistoryFolder()).empty());

    SetControl(0.75);
    EXPECT_TRUE(m_Sessions.IsDirty());
    ASSERT_EQ(Send(2001, ""), 0);
    EXPECT_FALSE(m_Sessions.IsDirty());
    const std::vector<std::string> history = Leaves(m_Sessions.HistoryFolder());
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].compare(0, 5, "Gala_"), 0);
    EXPECT_NE(ReadFileText(m_Sessions.HistoryFolder() + "/" + history[0]).find("0.25"), std::string::npos);

    SetControl(0.1);
    ASSERT_EQ(Load(gala), 0);
    EXPECT_DOUBLE_EQ(ControlValue(), 0.75);
    EXPECT_FALSE(m_Sessions.IsDirty());

    // The history copy loads too, and becomes the current session.
    ASSERT_EQ(Load(m_Sessions.HistoryFolder() + "/" + history[0]), 0);
    EXPECT_DOUBLE_EQ(ControlValue(), 0.25);
}

// A save's file is written between taking its copy and ending the save, while the console goes on:
// what happens meanwhile is not in the file. A change keeps the session marked; another session
// opened meanwhile stays the current one, and the file is written all the same.
TEST_F(SimSessionsTest, WhatHappensWhileASaveIsWrittenStaysAsItHappened)
{
    const std::string gala = m_Sessions.SessionsFolder() + "/Gala.qrv";
    const std::string other = m_Sessions.SessionsFolder() + "/Other.qrv";
    const struct
    {
        const char* m_Name;
        int m_Command;
        std::function<void()> m_Meanwhile;
        bool m_bDirty;
        std::string m_Current;  // after the save
    } cases[] = {
        {"save, nothing meanwhile", 2001, [] {}, false, gala},
        {"save, a change meanwhile", 2001, [this] { SetControl(0.9); }, true, gala},
        {"save as, nothing meanwhile", 2002, [] {}, false, gala},
        {"save as, a change meanwhile", 2002, [this] { SetControl(0.9); }, true, gala},
        {"save as, another session loaded meanwhile", 2002, [&] { ASSERT_EQ(Load(other), 0); }, false, other},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        SetControl(0.75);
        ASSERT_EQ(Send(2002, other), 0);
        if (c.m_Command == 2001)
        {
            ASSERT_EQ(Send(2002, gala), 0);
        }
        SetControl(0.5);
        tqMixerNS::ZSMixerCommand command(c.m_Command);
        command.SetText(c.m_Command == 2002 ? gala.c_str() : "");
        ZSSimSessionSave save;
        ASSERT_TRUE(m_Sessions.BeginSave(command, m_Controls, m_Routing, save));
        c.m_Meanwhile();
        ASSERT_EQ(ZCSimSessions::WriteSave(save), 0);
        int result = 1;
        ZSSimSessionEffects effects;
        m_Sessions.EndSave(command, save, result, effects);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(m_Sessions.IsDirty(), c.m_bDirty);
        EXPECT_EQ(m_Sessions.CurrentPath(), c.m_Current);
        // The file holds the session as it was when the save took its copy.
        const std::string text = ReadFileText(gala);
        EXPECT_NE(text.find(", 0.5, "), std::string::npos) << text;
    }
}

// The note of a file the user merely selects is read as far as the note and no further: as the
// whole file would give it when the file is sound, from the head of a file whose rest is too large
// or damaged (a load finds that), and refused when what comes before it, or the note itself, is not
// a session's.
TEST_F(SimSessionsTest, ANoteIsReadAsFarAsTheNote)
{
    const std::string head = "qrv: 2\nproduct: KQ4\n";
    // What follows the note in a file: a number as long as the file may hold, at every control.
    std::string heavy = "pad: &v 0." + std::string(1024 * 1024, '0') + "5\ncontrols:\n";
    for (int i = 0; i < 1000; ++i)
        heavy += "- [0,0,0,0,0," + std::to_string(i) + ",*v,'']\n";
    const struct
    {
        const char* m_Name;
        std::string m_Text;
        int m_Result;
        std::string m_Note;  // or a part of the refusal
    } cases[] = {
        {"as the writer writes it", head + "note: \"doors 19:00\"\ncontrols: []\n", 0, "doors 19:00"},
        {"no note", head + "controls: []\n", 0, ""},
        {"a null note", head + "note: ~\n", 0, "null"},
        {"a note named by an alias", head + "pad: &n \"from the pad\"\nnote: *n\n", 0, "from the pad"},
        {"the first of two", head + "note: first\nnote: second\n", 0, "first"},
        {"a note key deeper down", head + "config: {note: deep}\nnote: top\n", 0, "top"},
        {"the rest too heavy to read", head + "note: \"doors 19:00\"\n" + heavy, 0, "doors 19:00"},
        {"the rest damaged", head + "note: \"doors 19:00\"\ncontrols: [unclosed\n", 0, "doors 19:00"},
        {"a control given twice after it",
         head + "note: \"doors 19:00\"\ncontrols:\n- [0,0,8,-1,-1,-1,0,'']\n- [0,0,8,-1,-1,-1,1,'']\n", 0,
         "doors 19:00"},
        {"a list as the note", head + "note: [a, b]\n", -1, "Bad.qrv:3:7: note: not a text"},
        {"a map as the note", head + "note: {a: b}\n", -1, "Bad.qrv:3:7: note: not a text"},
        {"not a map", "- note\n", -1, "Bad.qrv:1:1: (document): not a session file"},
        {"damaged before the note", "qrv: [unclosed\nnote: x\n", -1, "Bad.qrv:"},
        // A quote never closed would take the rest of the file into the note.
        {"a note whose quote is not closed", head + "note: \"doors 19:00\ncontrols: []\n", -1,
         "Bad.qrv:3:7: (document): the quote opened here is not closed before the end of the file"},
    };
    const std::string bad = m_Sessions.SessionsFolder() + "/Bad.qrv";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        std::ofstream(bad, std::ios::trunc) << c.m_Text;
        const long parses = ZCSimSessions::ParseCount();
        tqMixerNS::ZSMixerParamSessionNote record;
        record.m_SessionPath = bad.c_str();
        int result = 1;
        ASSERT_TRUE(m_Sessions.Get(record, result));
        EXPECT_EQ(ZCSimSessions::ParseCount(), parses) << "the whole file was parsed";
        EXPECT_EQ(result, c.m_Result);
        std::string note;
        std::string error;
        EXPECT_EQ(ZCSimSessions::ReadNote(bad, note, error), c.m_Result);
        if (c.m_Result == 0)
        {
            EXPECT_EQ(record.m_Note.c_str(), c.m_Note);
            EXPECT_EQ(note, c.m_Note);
            // A sound file's note is the one its whole read gives.
            ZSSimSessionFile file;
            if (ZCSimSessions::ReadFile(bad, file, error) == 0)
            {
                EXPECT_EQ(file.m_Note, c.m_Note);
            }
        }
        else
            EXPECT_NE(error.find(c.m_Note), std::string::npos) << error;
    }
}

// A save keeps the note of the current session's file, which the console parses before it takes its
// lock (as for a load): the save itself, under the lock, parses nothing, so a large session holds
// no caller of the console for a parse while it is saved.
TEST_F(SimSessionsTest, ASaveTakesTheNoteFromTheParseMadeBeforeIt)
{
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Gala"), 0);
    const std::string gala = m_Sessions.SessionsFolder() + "/Gala.qrv";
    tqMixerNS::ZSMixerParamSessionNote note;
    note.m_SessionPath = gala.c_str();
    note.m_Note = "doors 19:00";
    int result = 1;
    ZSSimSessionEffects effects;
    ASSERT_TRUE(m_Sessions.Set(note, result, effects));
    ASSERT_EQ(result, 0);
    for (double value : {0.3, 0.6})
    {
        SCOPED_TRACE(value);
        SetControl(value);
        m_Sessions.Preread(gala);
        const long before = ZCSimSessions::ParseCount();
        ASSERT_EQ(Send(2001, ""), 0);  // SAVE
        EXPECT_EQ(ZCSimSessions::ParseCount() - before, 0);
        ZSSimSessionFile saved;
        std::string error;
        ASSERT_EQ(ZCSimSessions::ReadFile(gala, saved, error), 0) << error;
        EXPECT_EQ(saved.m_Note, "doors 19:00");
        ASSERT_FALSE(saved.m_Controls.empty());
        EXPECT_DOUBLE_EQ(saved.m_Controls.front().second.m_Value, value);
    }
}

TEST_F(SimSessionsTest, ASaveKeepsTheSessionsNote)
{
    auto writeNote = [&](const std::string& path, const char* note) {
        tqMixerNS::ZSMixerParamSessionNote record;
        record.m_SessionPath = path.c_str();
        record.m_Note = note;
        int result = 1;
        ZSSimSessionEffects effects;
        EXPECT_TRUE(m_Sessions.Set(record, result, effects));
        return result;
    };
    auto noteOf = [&](const std::string& path) {
        ZSSimSessionFile file;
        std::string error;
        EXPECT_EQ(ZCSimSessions::ReadFile(path, file, error), 0) << error;
        return file.m_Note;
    };
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Gala"), 0);
    const std::string gala = m_Sessions.SessionsFolder() + "/Gala.qrv";
    ASSERT_EQ(writeNote(gala, "doors 19:00"), 0);
    SetControl(0.3);
    ASSERT_EQ(Send(2001, ""), 0);  // SAVE
    EXPECT_EQ(noteOf(gala), "doors 19:00");
    EXPECT_DOUBLE_EQ(ControlValue(), 0.3);

    // Save as: the copy carries the session's note; the session goes on under the new name.
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Gala 2"), 0);
    const std::string copy = m_Sessions.SessionsFolder() + "/Gala 2.qrv";
    EXPECT_EQ(noteOf(copy), "doors 19:00");
    ASSERT_EQ(writeNote(copy, "second night"), 0);
    ASSERT_EQ(Send(2001, ""), 0);
    EXPECT_EQ(noteOf(copy), "second night");
    EXPECT_EQ(noteOf(gala), "doors 19:00");

    // A loaded session keeps its note through the next save, and so does its template.
    ASSERT_EQ(Load(gala), 0);
    ASSERT_EQ(Send(2001, ""), 0);
    EXPECT_EQ(noteOf(gala), "doors 19:00");
    ASSERT_EQ(Send(2013, m_Sessions.TemplatesFolder() + "/Gala"), 0);
    EXPECT_EQ(noteOf(m_Sessions.TemplatesFolder() + "/Gala.qrv"), "doors 19:00");
}

namespace routing {

// An assignment with every word of both ends and of the tail set, so a load that drops or moves a
// word shows.
ZSDeviceChannelAssignmentPair Full(int32_t base)
{
    ZSDeviceChannelAssignmentPair p;
    int32_t* words[] = {&p.source.word0,
                        &p.source.word1,
                        &p.source.track.m_TrackType,
                        &p.source.track.m_Index,
                        &p.source.tap,
                        &p.source.bank,
                        &p.source.channel,
                        &p.source.word7,
                        &p.source.word8,
                        &p.destination.word0,
                        &p.destination.word1,
                        &p.destination.track.m_TrackType,
                        &p.destination.track.m_Index,
                        &p.destination.tap,
                        &p.destination.bank,
                        &p.destination.channel,
                        &p.destination.word7,
                        &p.destination.word8,
                        &p.tail0,
                        &p.tail1,
                        &p.tail2,
                        &p.tail3,
                        &p.tail4,
                        &p.tail5};
    int32_t value = base;
    for (int32_t* word : words)
        *word = value++;
    p.state = static_cast<uint8_t>(base % 200 + 1);
    return p;
}

bool SameBytes(const std::vector<ZSDeviceChannelAssignmentPair>& a, const std::vector<ZSDeviceChannelAssignmentPair>& b)
{
    return a.size() == b.size() && (a.empty() || memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

}  // namespace routing

TEST_F(SimSessionsTest, SessionsAndTemplatesCarryTheRoutingAndALoadPutsItBackExactly)
{
    const std::vector<ZSDeviceChannelAssignmentPair> saved = {routing::Full(-40), routing::Full(100)};
    m_Routing.Replace(saved);
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Routed"), 0);
    ASSERT_EQ(Send(2013, m_Sessions.TemplatesFolder() + "/Routed"), 0);
    for (const std::string& path :
         {m_Sessions.SessionsFolder() + "/Routed.qrv", m_Sessions.TemplatesFolder() + "/Routed.qrv"})
    {
        SCOPED_TRACE(path);
        m_Routing.Replace({routing::Full(7)});
        tqMixerNS::ZSMixerLoadSessionCommand command(2004, true);
        command.SetPath(path.c_str());
        int result = 1;
        ZSSimSessionEffects effects;
        ASSERT_TRUE(m_Sessions.Command(command, m_Controls, m_Routing, result, effects));
        ASSERT_EQ(result, 0);
        EXPECT_TRUE(effects.m_bRoutingChanged);
        EXPECT_TRUE(routing::SameBytes(m_Routing.All(), saved));
    }

    // A session without routing clears it; a file written before sessions kept routing leaves it.
    m_Routing.Replace({});
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Unrouted"), 0);
    m_Routing.Replace(saved);
    ASSERT_EQ(Load(m_Sessions.SessionsFolder() + "/Unrouted.qrv"), 0);
    EXPECT_TRUE(m_Routing.All().empty());
    const std::string older = m_Sessions.SessionsFolder() + "/Older.qrv";
    WriteText(older, "qrv: 2\nproduct: KQ4\nnote: \"\"\nconfig: {inputs: 32}\n"
                     "controls: [[0, 0, 8, -1, -1, -1, 0.4, \"Kick\"]]\n");
    m_Routing.Replace(saved);
    ASSERT_EQ(Load(older), 0);
    EXPECT_DOUBLE_EQ(ControlValue(), 0.4);
    EXPECT_TRUE(routing::SameBytes(m_Routing.All(), saved));
    EXPECT_EQ(m_Sessions.CurrentPath(), older);
}

TEST_F(SimSessionsTest, TemplatesStartUntitledSessions)
{
    SetControl(0.6);
    ASSERT_EQ(Send(2013, m_Sessions.TemplatesFolder() + "/Band"), 0);
    EXPECT_TRUE(m_Sessions.CurrentPath().empty());  // saving a template keeps the session as it is
    SetControl(0.1);
    ASSERT_EQ(Load(m_Sessions.TemplatesFolder() + "/Band.qrv"), 0);
    EXPECT_DOUBLE_EQ(ControlValue(), 0.6);
    EXPECT_TRUE(m_Sessions.CurrentPath().empty());
    ASSERT_EQ(Load(m_Sessions.EmptyTemplatePath(), true), 0);
    EXPECT_TRUE(m_Sessions.CurrentPath().empty());
    EXPECT_EQ(ControlValue(), -1.0);
}

TEST_F(SimSessionsTest, SaveTargetsOutsideAPlainWritableFileAreRefused)
{
    const std::string folder = m_Sessions.SessionsFolder();
    struct Case
    {
        std::string path;
        int result;
    };
    const Case cases[] = {
        {"Gala", -1017},                         // not absolute
        {folder + "/../Gala", -1017},            // leaves its folder
        {folder + "/", -1017},                   // no name
        {m_Root + "/NoSuchFolder/Gala", -1006},  // folder missing
        {"/proc/Gala", -1006},                   // not writable
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Send(2002, c.path), c.result);
        EXPECT_EQ(Send(2013, c.path), c.result);
    }
    EXPECT_TRUE(m_Sessions.CurrentPath().empty());
}

// The template every new session starts from is replaced by no save, however the caller named it:
// the program's dialogs refuse it, and a caller that skipped them is refused here.
TEST_F(SimSessionsTest, NoSaveReplacesTheEmptySessionTemplate)
{
    const std::string empty = m_Sessions.EmptyTemplatePath();
    const std::string before = ReadFileText(empty);
    ASSERT_FALSE(before.empty());
    // A link to the template names it too.
    const std::string link = m_Sessions.SessionsFolder() + "/Linked.qrv";
    ASSERT_EQ(symlink(empty.c_str(), link.c_str()), 0);
    SetControl(0.4);
    const std::string templates = m_Sessions.TemplatesFolder();
    const std::string named[] = {
        templates + "/Empty Session",      // typed without its extension
        templates + "/Empty Session.qrv",  // typed whole
        templates + "//Empty Session",     // a doubled separator is the same folder
        link,
    };
    for (const std::string& path : named)
        for (int type : {2002, 2013})
        {
            SCOPED_TRACE(path + " by " + std::to_string(type));
            EXPECT_EQ(Send(type, path), -1003);
            EXPECT_EQ(m_LastText, "the empty-session template cannot be replaced");
            EXPECT_EQ(ReadFileText(empty), before);
            EXPECT_TRUE(m_Sessions.CurrentPath().empty());
        }
    // Another name in the templates folder is a template like any other.
    ASSERT_EQ(Send(2013, templates + "/empty session"), 0);
    EXPECT_EQ(ReadFileText(empty), before);
}

TEST_F(SimSessionsTest, RenameStaysInTheFolderOfTheFile)
{
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Gala"), 0);
    const std::string gala = m_Sessions.SessionsFolder() + "/Gala.qrv";
    auto rename = [&](const std::string& to) {
        tqMixerNS::ZSMixerParamRenameSession record;
        record.m_OldPath = gala.c_str();
        record.m_NewPath = to.c_str();
        int result = 1;
        ZSSimSessionEffects effects;
        EXPECT_TRUE(m_Sessions.Set(record, result, effects));
        return result;
    };
    EXPECT_EQ(rename(m_Sessions.HistoryFolder() + "/Gala.qrv"), -1017);
    EXPECT_EQ(rename(m_Sessions.SessionsFolder() + "/../Gala.qrv"), -1017);
    EXPECT_EQ(rename(m_Sessions.SessionsFolder() + "/Gala.txt"), -1017);
    ASSERT_EQ(rename(m_Sessions.SessionsFolder() + "/Gala 2.qrv"), 0);
    EXPECT_EQ(m_Sessions.CurrentPath(), m_Sessions.SessionsFolder() + "/Gala 2.qrv");
}

TEST_F(SimSessionsTest, FileInfoAndConversionOfAnOlderFile)
{
    const std::string old = m_Sessions.SessionsFolder() + "/Old.qrv";
    WriteText(old, "qrv: 1\nproduct: KQ4\nnotices: \"two unknown controls dropped\"\n");
    const std::string lacking = m_Sessions.SessionsFolder() + "/Ancient.qrv";
    WriteText(lacking, "qrv: 0\nproduct: KQ4\n");
    auto info = [&](const std::string& path) {
        tqMixerNS::ZSMixerParamSessionFileInfo record;
        record.m_Path = path.c_str();
        int result = 1;
        EXPECT_TRUE(m_Sessions.Get(record, result));
        return std::to_string(record.m_Exists) + std::to_string(record.m_IsLoadable) +
               std::to_string(record.m_UseFullLoad);
    };
    EXPECT_EQ(info(old), "110");
    EXPECT_EQ(info(lacking), "100");
    bool loadable = true;
    EXPECT_EQ(FileInfoAnswer(lacking, loadable), "its format needs a session converter, which is missing");
    EXPECT_EQ(info(m_Sessions.SessionsFolder() + "/None.qrv"), "000");

    ASSERT_EQ(Send(2017, old), 0);
    EXPECT_EQ(m_Effects.m_ConversionNotices, "two unknown controls dropped");
    EXPECT_TRUE(m_Effects.m_bConversionDone);
    EXPECT_EQ(info(old), "111");
    EXPECT_EQ(Leaves(m_Sessions.HistoryFolder()).size(), 1u);  // the older version is kept

    EXPECT_EQ(Send(2017, lacking), -20003);
    EXPECT_TRUE(m_Effects.m_bConversionDone);
    EXPECT_EQ(Load(lacking), -20003);
}

// A save, a note and a state write that replace a file keep the mode the user gave it: a session
// shared with others stays readable by them.
TEST_F(SimSessionsTest, AWriteThatReplacesAFileKeepsItsMode)
{
    const std::string show = m_Sessions.SessionsFolder() + "/Show.qrv";
    ASSERT_EQ(Send(2002, show), 0);
    const struct
    {
        const char* m_Name;
        std::function<int()> m_Write;
    } writes[] = {
        {"a save", [&] { return Send(2002, show); }},
        {"a note",
         [&] {
             tqMixerNS::ZSMixerParamSessionNote record;
             record.m_SessionPath = show.c_str();
             record.m_Note = "doors 19:00";
             int result = 1;
             ZSSimSessionEffects effects;
             EXPECT_TRUE(m_Sessions.Set(record, result, effects));
             return result;
         }},
        {"a state file write", [&] { return SimState_Write(show, "simscenes: 1\n").empty() ? 0 : -1; }},
    };
    for (const mode_t mode : {0644, 0640, 0604})
        for (const auto& write : writes)
        {
            SCOPED_TRACE(std::string(write.m_Name) + ", mode " + std::to_string(mode));
            ASSERT_EQ(chmod(show.c_str(), mode), 0);
            ASSERT_EQ(write.m_Write(), 0);
            struct stat st
            {};
            ASSERT_EQ(stat(show.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, mode);
        }
}

// A session whose file name is as long as the file system takes (in characters of one and of two
// bytes) is saved in place: its temporary file and its history copies are named within the limit.
TEST_F(SimSessionsTest, ASessionWithTheLongestNameIsSavedInPlaceWithItsHistory)
{
    const std::size_t most = SimFile_NameMax(m_Sessions.SessionsFolder());
    std::string twoByte;
    while (twoByte.size() + 2 + 4 <= most)
        twoByte += "\xc3\xa9";  // é
    for (const std::string& base : {std::string(most - 4, 'x'), twoByte, std::string(most - 4 - 13, 'y')})
    {
        SCOPED_TRACE(std::to_string(base.size() + 4) + " bytes");
        const std::string path = m_Sessions.SessionsFolder() + "/" + base + ".qrv";
        SetControl(0.25);
        ASSERT_EQ(Send(2002, path), 0);
        SetControl(0.5);
        ASSERT_EQ(Send(2001, ""), 0);
        EXPECT_NE(ReadFileText(path).find(", 0.5, "), std::string::npos);
        EXPECT_FALSE(m_Sessions.IsDirty());
        std::vector<std::string> copies;
        for (const std::string& leaf : Leaves(m_Sessions.HistoryFolder()))
            if (leaf.compare(0, 10, base.substr(0, 10)) == 0)
                copies.push_back(leaf);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_LE(copies[0].size(), most);
        EXPECT_TRUE(SimFile_IsUtf8(copies[0])) << copies[0];
        EXPECT_EQ(ReadFileText(m_Sessions.HistoryFolder() + "/" + copies[0]).find(", 0.5, "), std::string::npos);
        std::remove((m_Sessions.HistoryFolder() + "/" + copies[0]).c_str());
        for (const std::string& leaf : Leaves(m_Sessions.SessionsFolder()))
            EXPECT_NE(leaf[0], '.') << "a temporary file is left: " << leaf;
    }
}

TEST_F(SimSessionsTest, TheHistoryKeepsExactlyItsNumberOfNewestCopiesOfEachSession)
{
    ASSERT_EQ(Send(2002, m_Sessions.SessionsFolder() + "/Gala"), 0);
    // Older copies of this session, one a minute from midnight, more than the history keeps; a copy
    // of another session, and a file of this session's name that is no copy.
    const int older = ZCSimSessions::kDefaultHistoryKeep + 4;
    std::vector<std::string> seeded;
    for (int i = 0; i < older; ++i)
    {
        char leaf[64];
        std::snprintf(leaf, sizeof leaf, "Gala_20200101_00%02d00.qrv", i);
        seeded.push_back(leaf);
        WriteText(m_Sessions.HistoryFolder() + "/" + leaf, "qrv: 2\nproduct: KQ4\n");
    }
    WriteText(m_Sessions.HistoryFolder() + "/Other_20200101_000000.qrv", "qrv: 2\nproduct: KQ4\n");
    WriteText(m_Sessions.HistoryFolder() + "/Gala_notes.qrv", "qrv: 2\nproduct: KQ4\n");

    SetControl(0.5);
    ASSERT_EQ(Send(2001, ""), 0);

    std::vector<std::string> copies;
    bool other = false, notes = false;
    for (const std::string& leaf : Leaves(m_Sessions.HistoryFolder()))
    {
        other = other || leaf == "Other_20200101_000000.qrv";
        notes = notes || leaf == "Gala_notes.qrv";
        if (leaf != "Gala_notes.qrv" && leaf.compare(0, 5, "Gala_") == 0)
            copies.push_back(leaf);
    }
    std::sort(copies.begin(), copies.end());
    ASSERT_EQ(copies.size(), static_cast<std::size_t>(ZCSimSessions::kDefaultHistoryKeep));
    // The newest: the copy this save made, and the newest of the older ones.
    EXPECT_EQ(copies.back().find("Gala_2020"), std::string::npos) << copies.back();
    EXPECT_NE(ReadFileText(m_Sessions.HistoryFolder() + "/" + copies.back()).find("controls"), std::string::npos);
    const std::vector<std::string> kept(seeded.end() - (ZCSimSessions::kDefaultHistoryKeep - 1), seeded.end());
    EXPECT_EQ(std::vector<std::string>(copies.begin(), copies.end() - 1), kept);
    EXPECT_TRUE(other) << "another session's copy is not this session's to remove";
    EXPECT_TRUE(notes) << "a file that is no copy stays";
}

}  // namespace
