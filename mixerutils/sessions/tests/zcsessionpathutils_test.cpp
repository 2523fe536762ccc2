// Session folders and names of a product, in a temporary shared user-data folder.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "zcsessionpathutils.h"

using tqMixerNS::ZCSessionPathUtils;

namespace {

// Checks the folders, file names and result codes of ZCSessionPathUtils against a real directory
// tree. Before a test runs, the fixture makes a fresh temporary folder and points the PUBLIC
// environment variable at it, so path objects have to be made after SetUp to land there. The tests
// compare what the object answers with strings built from the same root, and TearDown deletes the
// tree. IsFolder asks the file system, which tells a folder that was made from one that is merely
// named.
bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class SessionPathUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the six X characters in place; afterwards it
        // holds the name of the folder made.
        char pattern[] = "/tmp/kq4-sessionpaths-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Public = pattern;
        setenv("PUBLIC", m_Public.c_str(), 1);
        m_Product = m_Public + "/Tarno Audio/Quorvel";
    }
    // Runs even when the assertion in SetUp failed; m_Public is then empty and rm -f has nothing
    // to remove.
    void TearDown() override { (void)system(("rm -rf '" + m_Public + "'").c_str()); }

    std::string m_Public;
    std::string m_Product;
};

TEST_F(SessionPathUtilsTest, ConstructionMakesSessionsAndHistoryButNotTemplates)
{
    ZCSessionPathUtils paths(ZCFixedString<31>("KQ4"));
    EXPECT_TRUE(IsFolder(m_Product + "/Sessions"));
    EXPECT_TRUE(IsFolder(m_Product + "/History"));
    EXPECT_FALSE(IsFolder(m_Product + "/Templates"));
    EXPECT_FALSE(IsFolder(m_Product + "/Integrated Sessions"));
    EXPECT_EQ(std::string(paths.GetCurrentSessionFilePath().GetPathString().c_str()),
              m_Product + "/Sessions/CurrentKQ4.dat");
    EXPECT_EQ(std::string(paths.GetWorkingSessionFolder().GetPathString().c_str()), m_Product + "/Sessions");
}

TEST_F(SessionPathUtilsTest, TemplatePathsAndFileNamesFollowTheProduct)
{
    struct Case
    {
        const char* code;
        std::string templatePath;
        const char* fileName;
    };
    // The code selects the folder and the extension together; the unknown one drops the product
    // level but still gets the KQ4 extension.
    const Case cases[] = {
        {"KQ4", m_Product + "/Templates/Empty Session.qrv", "Show.qrv"},
        {"Dralvent", m_Public + "/Tarno Audio/Dralvent Desk/Templates/Empty Session.drvt", "Show.drvt"},
        {"HLMK", m_Public + "/Tarno Audio/Helmstack Veldranet/Templates/Empty Session.hlmk", "Show.hlmk"},
        {"Nobody", m_Public + "/Tarno Audio/Templates/Empty Session.qrv", "Show.qrv"},  // unknown: no product level
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        ZCSessionPathUtils paths{ZCFixedString<31>(c.code)};
        EXPECT_EQ(paths.GetEmptySessionTemplatePath(), c.templatePath);
        EXPECT_EQ(paths.MakeSessionFileName("/any/where/Show.old"), c.fileName);
    }
    std::string name = "kept";
    // An unknown code leaves the output string as it was, so a caller must look at the result
    // before using the name.
    EXPECT_EQ(tqMixerNS::GetProductFolderName(name, "Nobody"), -32);
    EXPECT_EQ(name, "kept");
}

TEST_F(SessionPathUtilsTest, PendingPathIsTakenOnceThenTheWorkingPath)
{
    ZCSessionPathUtils paths(ZCFixedString<31>("KQ4"));
    paths.SetWorkingSessionPath(tqTarnoV12_3_0_112::FM::ZCStPath((m_Product + "/Sessions/Gala.qrv").c_str()));
    paths.SetPendingSessionPath(tqTarnoV12_3_0_112::FM::ZCStPath("/tmp/Pending.qrv"));
    // Taking the pending path uses it up, so the second call falls back to the working path.
    EXPECT_STREQ(paths.TakeSessionPath().GetPathString().c_str(), "/tmp/Pending.qrv");
    EXPECT_EQ(std::string(paths.TakeSessionPath().GetPathString().c_str()), m_Product + "/Sessions/Gala.qrv");
    EXPECT_STREQ(paths.GetWorkingSessionBaseName().c_str(), "Gala");
    EXPECT_STREQ(paths.GetSessionName().c_str(), "Gala");
}

TEST_F(SessionPathUtilsTest, SessionNamesStayInsideTheHistoryFolder)
{
    struct Case
    {
        const char* name;
        int result;
    };
    const Case cases[] = {{"", -1017}, {"a/b", -1017}, {"..", -1017}, {".", -1017}, {"..\\x", -1017}, {"Show", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new object for each case, since a name that was accepted cannot be replaced: a second
        // one answers -8, as checked below.
        ZCSessionPathUtils paths(ZCFixedString<31>("KQ4"));
        EXPECT_EQ(paths.SetSessionName(ZCFixedString<255>(c.name)), c.result);
    }
    ZCSessionPathUtils paths(ZCFixedString<31>("KQ4"));
    ASSERT_EQ(paths.SetSessionName(ZCFixedString<255>("Show")), 0);
    EXPECT_EQ(paths.SetSessionName(ZCFixedString<255>("Other")), -8);
    // The last 19 characters are the 15 of the time stamp and the 4 of ".qrv"; cutting them keeps
    // the comparison independent of the clock.
    const std::string history = paths.GetHistoryFilePath().GetPathString().c_str();
    // Show_YYYYMMDD_HHMMSS.qrv in the History folder.
    EXPECT_EQ(history.substr(0, history.size() - 19), m_Product + "/History/Show_");
    EXPECT_EQ(history.substr(history.size() - 4), ".qrv");

    // A working path alone is enough to block naming.
    ZCSessionPathUtils working(ZCFixedString<31>("KQ4"));
    working.SetWorkingSessionPath(tqTarnoV12_3_0_112::FM::ZCStPath("/tmp/Gala.qrv"));
    EXPECT_EQ(working.SetSessionName(ZCFixedString<255>("Show")), -8);
}

}  // namespace
