// The recovery marker and the watchdog start: clean and unclean starts, "--norecover", the marker's
// safety (private mode, links never followed) and the watchdog's argument vector.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "processtestenv.h"
#include "zcrecoveryhandler.h"

// The run's own handler, which holds the marker as the running program does (processtestmain.cpp).
ZCRecoveryHandler& RunRecoveryHandler();

namespace {

class RecoveryHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WatchdogStarts().clear();
        // The run's handler holds the same marker; it is put back afterwards.
        m_Marker = RunRecoveryHandler().GetMarkerPath().GetPosixPathString().c_str();
        m_Saved = Exists();
    }
    void TearDown() override
    {
        // Leave the run's marker as it was.
        if (m_Saved && !Exists())
            std::ofstream(m_Marker).flush();
    }
    bool Exists() const
    {
        struct stat st;
        return lstat(m_Marker.c_str(), &st) == 0;
    }

    char m_Arg0[16] = "KQ4Mixer";
    char* m_Argv[2] = {m_Arg0, nullptr};
    std::string m_Marker;
    bool m_Saved = false;
};

TEST_F(RecoveryHandlerTest, CleanStartCreatesPrivateMarkerAndCleanEndRemovesIt)
{
    unlink(m_Marker.c_str());
    {
        ZCRecoveryHandler handler(1, m_Argv, "KQ4");
        EXPECT_EQ(handler.GetUncleanShutdownFlag(), 0);
        struct stat st;
        ASSERT_EQ(lstat(m_Marker.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
        // In the user's own data folder, named after the executable.
        EXPECT_EQ(m_Marker.rfind(TestRoot() + "/XDG_DATA_HOME/Tarno Audio/", 0), 0u) << m_Marker;
        EXPECT_EQ(m_Marker.substr(m_Marker.size() - 5), ".proc");
    }
    EXPECT_FALSE(Exists());
}

// A data folder that cannot be written (here a file stands in its place, which stops any user)
// makes no marker: the handler says why, for the program to tell the user that nothing is kept.
// A folder that can be written says nothing.
TEST_F(RecoveryHandlerTest, AMarkerThatCannotBeMadeSaysWhy)
{
    unlink(m_Marker.c_str());
    {
        ZCRecoveryHandler handler(1, m_Argv, "KQ4");
        EXPECT_EQ(handler.GetMarkerFailure(), "");
    }
    const std::string folder = m_Marker.substr(0, m_Marker.rfind('/'));
    const std::string moved = folder + ".moved-by-test";
    ASSERT_EQ(rename(folder.c_str(), moved.c_str()), 0);
    std::ofstream(folder) << "not a folder";
    std::string failure;
    {
        ZCRecoveryHandler handler(1, m_Argv, "KQ4");
        failure = handler.GetMarkerFailure();
        EXPECT_EQ(handler.GetUncleanShutdownFlag(), 0);
    }
    ASSERT_EQ(unlink(folder.c_str()), 0);
    ASSERT_EQ(rename(moved.c_str(), folder.c_str()), 0);
    EXPECT_EQ(failure, m_Marker + ": Not a directory");
}

TEST_F(RecoveryHandlerTest, LeftMarkerMeansUncleanAndIsKept)
{
    std::ofstream(m_Marker).flush();
    ZCRecoveryHandler handler(1, m_Argv, "KQ4");
    EXPECT_EQ(handler.GetUncleanShutdownFlag(), 1);
    EXPECT_TRUE(Exists());
    ASSERT_EQ(WatchdogStarts().size(), 1u);
}

TEST_F(RecoveryHandlerTest, NoRecoverIgnoresAndReplacesTheMarker)
{
    std::ofstream(m_Marker) << "old";
    char arg1[] = "--norecover";
    char* argv[] = {m_Arg0, arg1, nullptr};
    ZCRecoveryHandler handler(2, argv, "KQ4");
    EXPECT_EQ(handler.GetUncleanShutdownFlag(), 0);
    struct stat st;
    ASSERT_EQ(lstat(m_Marker.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);  // replaced by a fresh one
    ASSERT_EQ(WatchdogStarts().size(), 1u);
}

TEST_F(RecoveryHandlerTest, LinkAtTheMarkerPathIsReplacedNeverFollowed)
{
    unlink(m_Marker.c_str());
    const std::string victim = TestRoot() + "/victim.txt";
    std::ofstream(victim) << "keep me";
    ASSERT_EQ(symlink(victim.c_str(), m_Marker.c_str()), 0);
    char arg1[] = "--norecover";
    char* argv[] = {m_Arg0, arg1, nullptr};
    {
        ZCRecoveryHandler handler(2, argv, "KQ4");
        struct stat st;
        ASSERT_EQ(lstat(m_Marker.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
    }
    std::ifstream in(victim);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
}

TEST_F(RecoveryHandlerTest, WatchdogGetsAnArgumentVector)
{
    char arg1[] = "--Minimized";
    char arg2[] = "--lan";
    char arg3[] = "Eth2 --SD evil";
    char* argv[] = {m_Arg0, arg1, arg2, arg3, nullptr};
    ZCRecoveryHandler handler(4, argv, "KQ4");
    EXPECT_EQ(handler.GetArgumentText(), "\"--Minimized --lan Eth2 --SD evil \"");
    ASSERT_EQ(WatchdogStarts().size(), 1u);
    const ZSWatchdogStart& start = WatchdogStarts()[0];
    EXPECT_EQ(start.m_Program.substr(start.m_Program.size() - 22), "/Modules/TarnoWatchdog");
    const std::vector<std::string>& a = start.m_Args;
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[0], "--pid");
    EXPECT_EQ(a[1], std::to_string(getpid()));
    EXPECT_EQ(a[2], "--file");
    EXPECT_EQ(a[4], "--args");
    // One element per argument: a text with blanks stays one argument.
    EXPECT_EQ(a[5], "--Minimized");
    EXPECT_EQ(a[7], "Eth2 --SD evil");
    EXPECT_EQ(start.m_Folder + "/Modules/TarnoWatchdog", start.m_Program);
}

TEST(RecoveryWatchdogArguments, TimeoutOnlyForTheVenueEdition)
{
    const auto kq4 = ZCRecoveryHandler::BuildWatchdogArguments(42, "/opt/KQ4Mixer", "KQ4", {});
    EXPECT_EQ(kq4, (std::vector<std::string>{"--pid", "42", "--file", "/opt/KQ4Mixer", "--args"}));
    const auto venue = ZCRecoveryHandler::BuildWatchdogArguments(42, "/opt/x", "VeldranetForVenue", {"a"});
    EXPECT_EQ(venue,
              (std::vector<std::string>{"--pid", "42", "--file", "/opt/x", "--timeout", "10000", "--args", "a"}));
}

}  // namespace
