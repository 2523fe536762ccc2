// The file a save writes for a chosen path: the extension added as the console adds it, the names
// no save may take, and the same file however it is named.
#include "zssavetarget.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class SaveTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/savetarget-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        ASSERT_EQ(mkdir((m_Folder + "/Templates").c_str(), 0700), 0);
        std::ofstream(m_Folder + "/Templates/Empty Session.qrv") << "template";
        std::ofstream(m_Folder + "/AAA.qrv") << "kept";
    }
    void TearDown() override { (void)std::system(("rm -rf '" + m_Folder + "'").c_str()); }

    std::string Reserved() const { return m_Folder + "/Templates/Empty Session.qrv"; }

    std::string m_Folder;
};

TEST_F(SaveTargetTest, TheFileWrittenForEachChosenName)
{
    struct Case
    {
        std::string chosen;  // below the folder unless it starts with "/" or is empty
        int result;
        std::string target;  // below the folder; "" for none
    };
    const Case cases[] = {
        {"/AAA", tqMixerNS::eSaveTargetOk, "/AAA.qrv"},                  // the extension added
        {"/AAA.qrv", tqMixerNS::eSaveTargetOk, "/AAA.qrv"},              // typed whole
        {"/AAA.QRV", tqMixerNS::eSaveTargetOk, "/AAA.QRV"},              // the extension in another case
        {"/AAA.qrv.old", tqMixerNS::eSaveTargetOk, "/AAA.qrv.old.qrv"},  // another extension kept, ours added
        {"/aaa", tqMixerNS::eSaveTargetOk, "/aaa.qrv"},                  // another file where case counts
        {"/Templates/Empty Session", tqMixerNS::eSaveTargetReserved, "/Templates/Empty Session.qrv"},
        {"/Templates/Empty Session.qrv", tqMixerNS::eSaveTargetReserved, "/Templates/Empty Session.qrv"},
        // Another file where case counts: it leaves the template as it is.
        {"/Templates/Empty Session.QRV", tqMixerNS::eSaveTargetOk, "/Templates/Empty Session.QRV"},
        {"//Templates//Empty Session", tqMixerNS::eSaveTargetReserved, "//Templates//Empty Session.qrv"},
        {"/Templates/Empty Session 2", tqMixerNS::eSaveTargetOk, "/Templates/Empty Session 2.qrv"},
        {"/.qrv", tqMixerNS::eSaveTargetBadName, ""},         // only the extension
        {"/", tqMixerNS::eSaveTargetBadName, ""},             // no name
        {"/../AAA", tqMixerNS::eSaveTargetBadName, ""},       // leaves its folder
        {"/./AAA", tqMixerNS::eSaveTargetBadName, ""},        // not a plain path
        {"relative/AAA", tqMixerNS::eSaveTargetBadName, ""},  // not absolute
        {"", tqMixerNS::eSaveTargetBadName, ""},              // nothing chosen
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        const std::string chosen = c.chosen.empty() || c.chosen[0] != '/' ? c.chosen : m_Folder + c.chosen;
        std::string target = "unchanged";
        EXPECT_EQ(tqMixerNS::MakeSaveTarget(chosen, ".qrv", {Reserved()}, target), c.result);
        EXPECT_EQ(target, c.target.empty() ? std::string() : m_Folder + c.target);
    }
}

TEST_F(SaveTargetTest, AFileIsTheSameFileByAnyNameTheFileSystemGivesIt)
{
    const std::string link = m_Folder + "/Linked.qrv";
    ASSERT_EQ(symlink(Reserved().c_str(), link.c_str()), 0);
    std::string target;
    EXPECT_EQ(tqMixerNS::MakeSaveTarget(m_Folder + "/Linked", ".qrv", {Reserved()}, target),
              tqMixerNS::eSaveTargetReserved);
    EXPECT_TRUE(tqMixerNS::IsSameFile(m_Folder + "/Templates/../Templates/Empty Session.qrv", Reserved()));
    // Where the file is not there yet, the folders decide.
    EXPECT_TRUE(tqMixerNS::IsSameFile(m_Folder + "/Templates/New.qrv", m_Folder + "//Templates/New.qrv"));
    EXPECT_FALSE(tqMixerNS::IsSameFile(m_Folder + "/Templates/New.qrv", m_Folder + "/New.qrv"));
    EXPECT_FALSE(tqMixerNS::IsSameFile(m_Folder + "/AAA.qrv", m_Folder + "/aaa.qrv"));
    EXPECT_FALSE(tqMixerNS::IsSameFile(std::string(), Reserved()));
}

}  // namespace
