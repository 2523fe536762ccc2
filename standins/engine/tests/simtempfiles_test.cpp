// A write's temporary file is its own until the write is done, whoever else uses the folder: the
// start-up clean-up of another process (another process-id space, as a container or a second
// machine sharing the folder runs it) leaves a write under way alone, and a name that a killed run
// with this process's id left is made anew, unless another write holds it.
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fm/zcstfile.h"
#include "simfiletestsupport.h"
#include "zccleanuptakingnewtempfile.h"
#include "zcsimsessions.h"
#include "zcsimstatefile.h"

namespace {

// Runs the start's clean-up of folder in a process of a process-id space of its own, as
// `unshare --pid --fork` makes it (with a user namespace of its own where the test may not make a
// process-id space alone): there the writer's process id names no process, or another one. Answers
// how many files it removed; -1 with why when no such process could be made.
int CleanUpInOwnProcessSpace(const std::string& folder, std::string& why)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
    {
        why = std::string("no pipe: ") + std::strerror(errno);
        return -1;
    }
    const pid_t child = fork();
    if (child == 0)
    {
        close(report[0]);
        int answer = -1;
        if (unshare(CLONE_NEWPID) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0)
            answer = -1000 - errno;
        else if (const pid_t first = fork(); first == 0)
        {
            // The first process of the new space.
            answer = getpid() == 1 ? SimFile_RemoveLeftovers(folder) : -2;
            (void)!write(report[1], &answer, sizeof answer);
            _exit(0);
        }
        else if (first > 0)
        {
            int status = 0;
            waitpid(first, &status, 0);
            _exit(0);
        }
        (void)!write(report[1], &answer, sizeof answer);
        _exit(0);
    }
    close(report[1]);
    int answer = -1;
    const bool read = child > 0 && ::read(report[0], &answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
    close(report[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    if (!read || answer == -1)
        why = "no process could be started";
    else if (answer == -2)
        why = "the clean-up did not run in a process-id space of its own";
    else if (answer <= -1000)
        why = std::string("no process-id space of its own: ") + std::strerror(-1000 - answer);
    return read && answer >= 0 ? answer : -1;
}

class SimTempFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/simtempfiles-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
    }
    void TearDown() override { (void)system(("rm -rf '" + m_Folder + "'").c_str()); }

    std::string m_Folder;
};

// Records the temporary file each write writes.
class ZCTempFileNames : public ZISimFileCalls
{
public:
    ZCTempFileNames() : m_pPrevious(SimFile_SetCalls(this)) {}
    ~ZCTempFileNames() override { SimFile_SetCalls(m_pPrevious); }
    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        char target[4096];
        const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
        m_Written.push_back(n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string("?"));
        return ZISimFileCalls::Write(fd, data, size);
    }
    std::vector<std::string> m_Written;

private:
    ZISimFileCalls* m_pPrevious;
};

// Program A saves while program B starts on the same folders in a process-id
// space of its own, where A's process id names no process. B's clean-up removes what a killed write
// left there and nothing of A's save, on every road that writes through a temporary file: A's save
// puts its text in place, whole.
TEST_F(SimTempFilesTest, AStartInAnotherProcessSpaceLeavesAWriteUnderWayAlone)
{
    std::string why;
    if (CleanUpInOwnProcessSpace(m_Folder, why) < 0)
        GTEST_SKIP() << "cannot run a process in a process-id space of its own here: " << why;
    const std::string dead = EndedProcessId();
    ASSERT_FALSE(dead.empty());
    const std::string text(5 * 1024 * 1024 + 700 * 1024, 's');
    // Each road's write, with the clean-up run while it is under way; 0 when it succeeded.
    const struct
    {
        const char* m_Name;
        std::string m_Path;
        std::function<int(const std::string& path, const std::function<void()>& during)> m_Write;
    } writes[] = {
        {"a session save", m_Folder + "/Big.qrv",
         [&](const std::string& path, const std::function<void()>& during) {
             std::string error;
             const int written = ZCSimSessions::WriteFileAtomic(path, text, error, during);
             EXPECT_EQ(error, "");
             return written;
         }},
        {"a state file", m_Folder + "/scenes.yaml",
         [&](const std::string& path, const std::function<void()>& during) {
             const std::string error = SimFile_WriteAtomic(path, text, during);
             EXPECT_EQ(error, "");
             return error.empty() ? 0 : -1;
         }},
        {"the file layer's replacement of a file", m_Folder + "/Layer.xps",
         [&](const std::string& path, const std::function<void()>& during) {
             namespace FM = tqTarnoV12_3_0_112::FM;
             FM::ZCStFileCreate file(FM::ZCStPath(path.c_str(), true), FM::eCreateAlways, FM::eWritePerm, 0644);
             if (file.WriteFromString(text) != 0)
                 return -1;
             during();
             return file.Close();
         }},
    };
    for (const auto& write : writes)
    {
        SCOPED_TRACE(write.m_Name);
        std::ofstream(write.m_Path) << "previous\n";
        // What a killed save left: the clean-up that runs is seen to remove it.
        const std::string killed = m_Folder + "/.Big.qrv.tmp." + dead + ".5";
        std::ofstream(killed) << "killed";
        int removed = -1;
        const int written = write.m_Write(write.m_Path, [&] { removed = CleanUpInOwnProcessSpace(m_Folder, why); });
        EXPECT_EQ(removed, 1) << why;
        EXPECT_EQ(written, 0);
        EXPECT_TRUE(ReadFileText(write.m_Path) == text) << "the save's text is not in place";
        for (const std::string& leaf : Leaves(m_Folder))
            EXPECT_NE(leaf[0], '.') << "left behind: " << leaf;
    }
}

// A name of this process's next write taken by a file a killed run with the same process id left
// (a program in a container has the same id at every start): the write removes it and makes the
// name anew. Taken by a write under way of a process of that id in another process-id space (it
// holds its file): that file is left to its writer, whole, and the write takes another name. On
// every road of the atomic write.
TEST_F(SimTempFilesTest, ANameTakenByAnotherRunWithThisProcessIdIsMadeAnewOnlyWhenNoWriteHoldsIt)
{
    const struct
    {
        const char* m_Name;
        std::string m_Path;
        std::function<std::string(const std::string& text)> m_Write;
    } roads[] = {
        {"a session file", m_Folder + "/Show.qrv",
         [&](const std::string& text) {
             std::string error;
             ZCSimSessions::WriteFileAtomic(m_Folder + "/Show.qrv", text, error);
             return error;
         }},
        {"a state file", m_Folder + "/state/scenes.yaml",
         [&](const std::string& text) { return SimState_Write(m_Folder + "/state/scenes.yaml", text); }},
    };
    for (const auto& road : roads)
        for (const bool held : {false, true})
        {
            SCOPED_TRACE(std::string(road.m_Name) + (held ? ", the name held by another write" : ", a killed run's"));
            // The first write tells the name of the next: the same but for the count after it.
            ZCTempFileNames names;
            ASSERT_EQ(road.m_Write("first\n"), "");
            ASSERT_EQ(names.m_Written.size(), 1u);
            const std::string first = names.m_Written[0];
            const std::size_t dot = first.find_last_of('.');
            const unsigned long long count = std::stoull(first.substr(dot + 1));
            std::vector<std::string> taken;
            std::vector<std::unique_ptr<ZCHeldTempFile>> holds;
            // Held: by more than one write, each of which the write passes by.
            for (unsigned long long n = count + 1; n <= count + (held ? 3 : 1); ++n)
            {
                taken.push_back(first.substr(0, dot + 1) + std::to_string(n));
                std::ofstream(taken.back()) << "another run's";
                if (held)
                {
                    holds.push_back(std::make_unique<ZCHeldTempFile>(taken.back()));
                    ASSERT_TRUE(holds.back()->IsHeld());
                }
            }
            EXPECT_EQ(road.m_Write("second\n"), "");
            EXPECT_EQ(ReadFileText(road.m_Path), "second\n");
            ASSERT_EQ(names.m_Written.size(), 2u);
            EXPECT_NE(names.m_Written[1], "?");
            if (!held)
            {
                EXPECT_EQ(names.m_Written[1], taken[0]) << "the name was not made anew";
            }
            for (const std::string& path : taken)
                EXPECT_EQ(ReadFileText(path), held ? "another run's" : "") << path;
            holds.clear();
            for (const std::string& path : taken)
                std::remove(path.c_str());
        }
}

// A clean-up of another process that takes a write's new temporary file before the write has
// locked it and removes it: the file is the clean-up's, whether it still holds it or has let it go.
// The write puts nothing into it and saves its text whole under another name, on every road of the
// atomic write.
TEST_F(SimTempFilesTest, ANewTemporaryFileACleanUpTookFirstIsLeftToIt)
{
    const std::string text = "saved\n";
    const struct
    {
        const char* m_Name;
        std::string m_Path;
        std::function<std::string()> m_Write;
    } roads[] = {
        {"a session file", m_Folder + "/Show.qrv",
         [&] {
             std::string error;
             ZCSimSessions::WriteFileAtomic(m_Folder + "/Show.qrv", text, error);
             return error;
         }},
        {"a state file", m_Folder + "/scenes.yaml", [&] { return SimState_Write(m_Folder + "/scenes.yaml", text); }},
    };
    for (const auto& road : roads)
        for (const bool letGo : {false, true})
        {
            SCOPED_TRACE(std::string(road.m_Name) + (letGo ? ", the clean-up done" : ", the clean-up holding it"));
            std::ofstream(road.m_Path) << "previous\n";
            const ZCCleanUpTakingNewTempFile cleanUp(letGo);
            const std::string error = road.m_Write();
            ASSERT_TRUE(cleanUp.Taken()) << "the clean-up could not take the write's new file";
            EXPECT_GE(cleanUp.Made(), 2) << "the write kept the file the clean-up removed";
            EXPECT_EQ(error, "");
            EXPECT_EQ(ReadFileText(road.m_Path), text);
            EXPECT_EQ(cleanUp.HeldSize(), letGo ? -1 : 0) << "the write wrote into the file the clean-up took";
            for (const std::string& leaf : Leaves(m_Folder))
                EXPECT_NE(leaf[0], '.') << "left behind: " << leaf;
        }
}

// What happens to a temporary file a clean-up holds, in the moment between its lock and its
// removal: another clean-up removed it (before this one's lock), and a write made the name anew and
// holds it.
struct ZCSimNameMadeAnew
{
    int m_Seen = 0;    // how many files the clean-up locked
    int m_NewFd = -1;  // the new write's file, held
    bool m_bMade = false;
};
ZCSimNameMadeAnew g_SimNameMadeAnew;

constexpr char kSimAnotherWritesText[] = "another write's";

void SimMakeTheNameAnew(int folderFd, const char* leaf)
{
    ZCSimNameMadeAnew& anew = g_SimNameMadeAnew;
    if (anew.m_Seen++ > 0)
        return;
    const int fd = unlinkat(folderFd, leaf, 0) == 0
                       ? openat(folderFd, leaf, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600)
                       : -1;
    const ssize_t size = static_cast<ssize_t>(sizeof kSimAnotherWritesText - 1);
    anew.m_bMade = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 && write(fd, kSimAnotherWritesText, size) == size;
    anew.m_NewFd = fd;
}

// A clean-up that has locked what a killed write left, when that name has meanwhile become another
// write's file (another clean-up removed the old file, and a write made the name anew): the clean-up
// leaves the new file to its write, whole. The start's clean-up, and a write's own clean-up of a name
// it wants that a killed run of its process id took.
TEST_F(SimTempFilesTest, ACleanUpLeavesANameMadeAnewAfterItsOpenToItsWrite)
{
    const std::string dead = EndedProcessId();
    ASSERT_FALSE(dead.empty());
    // Each road answers whether it went as it should (the clean-up removed nothing; the write
    // saved its text) and the name the clean-up took, made anew meanwhile.
    const struct
    {
        const char* m_Name;
        std::function<bool(std::string& taken)> m_Run;
    } roads[] = {
        {"the start's clean-up",
         [&](std::string& taken) {
             taken = m_Folder + "/.Show.qrv.tmp." + dead + ".3";
             std::ofstream(taken) << "killed";
             return SimFile_RemoveLeftovers(m_Folder) == 0;
         }},
        {"a write whose name a killed run took",
         [&](std::string& taken) {
             // The first write tells the name of the next: the same but for the count after it.
             ZCTempFileNames names;
             const std::string path = m_Folder + "/scenes.yaml";
             if (SimState_Write(path, "first\n") != "" || names.m_Written.size() != 1)
                 return false;
             const std::string first = names.m_Written[0];
             const std::size_t dot = first.find_last_of('.');
             taken = first.substr(0, dot + 1) + std::to_string(std::stoull(first.substr(dot + 1)) + 1);
             std::ofstream(taken) << "killed";
             const std::string error = SimState_Write(path, "second\n");
             EXPECT_EQ(error, "");
             return error.empty() && ReadFileText(path) == "second\n";
         }},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.m_Name);
        g_SimNameMadeAnew = ZCSimNameMadeAnew();
        const ZTSimCleanUpSeam previous = SimFile_SetCleanUpSeam(&SimMakeTheNameAnew);
        std::string taken;
        const bool went = road.m_Run(taken);
        SimFile_SetCleanUpSeam(previous);
        EXPECT_TRUE(g_SimNameMadeAnew.m_bMade) << "the name was not made anew under the clean-up";
        EXPECT_EQ(g_SimNameMadeAnew.m_Seen, 1);
        EXPECT_TRUE(went);
        EXPECT_EQ(ReadFileText(taken), kSimAnotherWritesText) << "the new write's file was removed or written";
        if (g_SimNameMadeAnew.m_NewFd >= 0)
            close(g_SimNameMadeAnew.m_NewFd);
        std::remove(taken.c_str());
    }
}

}  // namespace
