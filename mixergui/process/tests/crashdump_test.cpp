// Crash reports: a fatal signal in a child process writes a private, readable report named by the
// product and the local time into the user's own DumpFiles folder.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "processtestenv.h"
#include "zccrashdump.h"

namespace {

std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str()))
    {
        while (dirent* e = readdir(dir))
            if (e->d_name[0] != '.')
                names.push_back(e->d_name);
        closedir(dir);
    }
    return names;
}

TEST(CrashDump, FatalSignalWritesAPrivateReport)
{
    InstallCrashDumpHandler("KQ4");
    const std::string folder = GetCrashDumpFolder();
    ASSERT_EQ(folder, TestRoot() + "/XDG_CONFIG_HOME/Tarno Audio/DumpFiles/");
    for (const std::string& name : ListFolder(folder))
        unlink((folder + name).c_str());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        raise(SIGSEGV);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The default handling followed the report.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);

    const std::vector<std::string> names = ListFolder(folder);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex("KQ4_20[0-9]{6}_[0-9]{6}\\.dmp"))) << names[0];
    struct stat st;
    ASSERT_EQ(stat((folder + names[0]).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    struct stat dirSt;
    ASSERT_EQ(stat(folder.c_str(), &dirSt), 0);
    EXPECT_EQ(dirSt.st_mode & 077, 0u);
    std::ifstream in(folder + names[0]);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    EXPECT_NE(text.find("Signal: 11 (SIGSEGV)"), std::string::npos) << text;
    EXPECT_NE(text.find("Thread: " + std::to_string(child)), std::string::npos) << text;
    EXPECT_NE(text.find("Backtrace:\n"), std::string::npos);
    // At least a few frames follow.
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 5);

    // The handler stays out of this process: restore the default.
    signal(SIGSEGV, SIG_DFL);
    signal(SIGABRT, SIG_DFL);
    signal(SIGBUS, SIG_DFL);
    signal(SIGFPE, SIG_DFL);
    signal(SIGILL, SIG_DFL);
}

}  // namespace
