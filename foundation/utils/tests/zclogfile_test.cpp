// The logging facade's file back end: private files and folder, rotation within the cap, the
// start-up buffer written first (and bounded), one line per record, and a back end of someone
// else's left in place.
#include "zclogfile.h"
#include "zlog.h"
#include "zlogcapture.h"

#include "../../fm/tests/zctempenvfixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

using namespace tqTarnoV12_3_0_112;

namespace {

class ZCLogFileTest : public ZCTempEnvTest
{
protected:
    void TearDown() override
    {
        Utils::ZCLogFile::Uninstall();
        ZCTempEnvTest::TearDown();
    }

    static int Mode(const std::string& path)
    {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    }
    static long long Size(const std::string& path)
    {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    }
    static int CountLines(const std::string& text)
    {
        int lines = 0;
        for (char c : text)
            lines += c == '\n';
        return lines;
    }
};

}  // namespace

TEST_F(ZCLogFileTest, RotatesWithinTheCapKeepingTheNewestFilesPrivate)
{
    const std::string folder = Path("data/Tarno Audio/Logs");
    const std::string log = folder + "/app.log";
    std::string error;
    ASSERT_EQ(Utils::ZCLogFile::Install(log, &error, 1000, 2), 0) << error;
    EXPECT_TRUE(Utils::ZCLogFile::IsFileInstalled());
    EXPECT_EQ(Utils::ZCLogFile::GetPath(), log);
    for (int i = 0; i < 200; ++i)
        ZLOG(6, "record " << i);
    ZLOG(0, "below the written levels");

    EXPECT_EQ(Mode(folder), 0700);
    for (const std::string& file : {log, log + ".1", log + ".2"})
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(Mode(file), 0600);
        EXPECT_GT(Size(file), 0);
        EXPECT_LE(Size(file), 1000);
    }
    EXPECT_FALSE(Exists(log + ".3"));  // only two old files are kept
    const std::string newest = ReadText(log);
    EXPECT_NE(newest.find("] general zclogfile_test.cpp:"), std::string::npos) << newest;
    EXPECT_NE(newest.find("record 199\n"), std::string::npos) << newest;
    EXPECT_EQ(newest.find("below the written levels"), std::string::npos);
    // Nothing is lost between the files that are kept: the last old file ends where the newest begins.
    const std::string older = ReadText(log + ".1");
    const std::string::size_type last = older.rfind("record ");
    ASSERT_NE(last, std::string::npos);
    const int lastOld = std::stoi(older.substr(last + 7));
    EXPECT_NE(newest.find("record " + std::to_string(lastOld + 1) + "\n"), std::string::npos);
}

TEST_F(ZCLogFileTest, StartupRecordsComeFirstAndTheBufferIsBounded)
{
    Utils::ZCLogFile::InstallStartupBuffer();
    ZLOG(4, "before the file");
    // Far more than the buffer takes: the rest is counted, not kept.
    const std::string filler(1000, 'f');
    const int many = static_cast<int>(Utils::ZCLogFile::kStartupBufferBytes / 1000) + 50;
    for (int i = 0; i < many; ++i)
        ZLOG(6, filler.c_str());
    const std::string log = Path("logs/app.log");
    ASSERT_EQ(Utils::ZCLogFile::Install(log), 0);
    ZLOG(4, "after the file");
    const std::string text = ReadText(log);
    EXPECT_LT(text.find("before the file"), text.find('\n'));  // on the first line
    EXPECT_LT(text.find("before the file"), text.find("records of the start-up were dropped"));
    EXPECT_LT(text.find("records of the start-up were dropped"), text.find("after the file"));
    EXPECT_LE(static_cast<std::size_t>(Size(log)), Utils::ZCLogFile::kStartupBufferBytes + 2000);
    EXPECT_LT(CountLines(text), many);
}

TEST_F(ZCLogFileTest, OneRecordIsOneLine)
{
    const std::string log = Path("app.log");
    ASSERT_EQ(Utils::ZCLogFile::Install(log), 0);
    ZLOG(6, "name from a file: \"evil\n2026-01-01 00:00:00.000 [6] forged\r\x1b[2J\"");
    const std::string text = ReadText(log);
    EXPECT_EQ(CountLines(text), 1) << text;
    EXPECT_NE(text.find("\"evil 2026-01-01 00:00:00.000 [6] forged  [2J\""), std::string::npos) << text;
}

TEST_F(ZCLogFileTest, FailuresNameThePathAndAForeignBackEndStays)
{
    WriteText(Path("file"), "x");
    std::string error;
    EXPECT_NE(Utils::ZCLogFile::Install(Path("file/Logs/app.log"), &error), 0);
    EXPECT_EQ(error, "cannot make the folder " + Path("file/Logs") + ": " + Path("file") + ": Not a directory");
    EXPECT_FALSE(Utils::ZCLogFile::IsFileInstalled());

    // A test's capture (or any other back end) is not replaced.
    Utils::ZCLogCapture capture;
    EXPECT_EQ(Utils::ZCLogFile::Install(Path("app.log")), 0);
    EXPECT_FALSE(Utils::ZCLogFile::IsFileInstalled());
    ZLOG(6, "to the capture");
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_FALSE(Exists(Path("app.log")));
}
