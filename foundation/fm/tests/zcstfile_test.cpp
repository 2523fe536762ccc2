// Open files, the file classes and whole-file reads and writes, on real temporary folders.
#include "fm/zcfilesystem.h"
#include "fm/zcstfile.h"
#include "zccleanuptakingnewtempfile.h"
#include "zctempenvfixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace tqTarnoV12_3_0_112;
using FM::ZCStPath;

namespace {

class ZCStFileTest : public ZCTempEnvTest
{
protected:
    ZCStPath P(const std::string& relative) const { return ZCStPath(Path(relative).c_str(), true); }
};

std::string MemText(const Utils::ZCStMemObj& m)
{
    return std::string(static_cast<const char*>(m.GetPtr()), m.GetPtrSize());
}

}  // namespace

TEST_F(ZCStFileTest, CreateMakesTheWholeFolderChain)
{
    for (int flags : {FM::eOpenOrCreate, FM::eCreateNew, FM::eCreateAlways})
    {
        SCOPED_TRACE(flags);
        const std::string relative = "x" + std::to_string(flags) + "/y/z/file.txt";
        {
            FM::ZCStFileCreate file(P(relative), static_cast<FM::ZECreateFlags>(flags), FM::eWritePerm, 0644);
            ASSERT_TRUE(file.IsValid()) << file.GetError();
            EXPECT_EQ(file.WriteFromString("hello"), eNoErr);
        }
        EXPECT_EQ(ReadText(Path(relative)), "hello");
    }
}

TEST_F(ZCStFileTest, CreateFlagsOnAnExistingFile)
{
    WriteText(Path("f.txt"), "old content");
    {
        FM::ZCStFileCreate file(P("f.txt"), FM::eCreateNew, FM::eWritePerm, 0644);
        EXPECT_EQ(file.GetError(), -1);
        EXPECT_FALSE(file.IsValid());
    }
    EXPECT_EQ(ReadText(Path("f.txt")), "old content");
    {
        FM::ZCStFileCreate file(P("f.txt"), FM::eOpenOrCreate, FM::eReadWritePerm, 0644);
        ASSERT_TRUE(file.IsValid());
        Utils::ZCStMemObj data;
        EXPECT_EQ(file.ReadToZCStMemObj(data), eNoErr);
        EXPECT_EQ(MemText(data), "old content");
    }
    {
        FM::ZCStFileCreate file(P("f.txt"), FM::eCreateAlways, FM::eReadWritePerm, 0644);
        ASSERT_TRUE(file.IsValid());
        EXPECT_EQ(file.GetFileSize(), 0u);
    }
    EXPECT_EQ(ReadText(Path("f.txt")), "");
}

TEST_F(ZCStFileTest, ReplacingIsAtomic)
{
    WriteText(Path("doc.xml"), "old");
    chmod(Path("doc.xml").c_str(), 0600);
    {
        FM::ZCStFileCreate file(P("doc.xml"), FM::eCreateAlways, FM::eWritePerm, 0644);
        ASSERT_TRUE(file.IsValid());
        EXPECT_EQ(file.WriteFromString(std::string("new content")), eNoErr);
        // Until the file is closed, the old content stands.
        EXPECT_EQ(ReadText(Path("doc.xml")), "old");
        EXPECT_EQ(Entries(Root()).size(), 4u);  // home, tmp, doc.xml and the file beside it
    }
    EXPECT_EQ(ReadText(Path("doc.xml")), "new content");
    struct stat st;
    ASSERT_EQ(stat(Path("doc.xml").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // the replaced file keeps its permissions

    // A failed write leaves the old file as it was and nothing beside it.
    {
        FM::ZCStFileCreate file(P("doc.xml"), FM::eCreateAlways, FM::eWritePerm, 0644);
        ASSERT_TRUE(file.IsValid());
        file.WriteFromString("partial");
        EXPECT_NE(file.SetFileSize(ULLONG_MAX), eNoErr);
        EXPECT_EQ(file.Close(), eFMWriteFailed);
    }
    EXPECT_EQ(ReadText(Path("doc.xml")), "new content");
    const std::vector<std::string> entries = Entries(Root());
    EXPECT_EQ(entries.size(), 3u);
    for (const std::string& name : entries)
        EXPECT_TRUE(name == "home" || name == "tmp" || name == "doc.xml") << name;
}

namespace {

// The sync that fails in a test: of the file's text (before the rename) or of the folder (after it).
int g_FailSyncOf = 0;  // S_IFREG or S_IFDIR
int g_SyncError = 0;
int FailingSync(int fd)
{
    struct stat st;
    if (fstat(fd, &st) == 0 && (st.st_mode & S_IFMT) == static_cast<mode_t>(g_FailSyncOf))
        return errno = g_SyncError, -1;
    return fsync(fd);
}

}  // namespace

// A sync that fails (an I/O error, a disk that fills as the text is flushed) fails the atomic
// replacement: a failed sync of the text leaves the previous file and nothing beside it; a failed
// sync of the folder leaves the new file, which a power loss could still undo, and says so too.
TEST_F(ZCStFileTest, ASyncThatFailsFailsTheReplacement)
{
    const struct
    {
        const char* m_Name;
        int m_Of;
        int m_Error;
        const char* m_Left;
    } cases[] = {{"the text, I/O error", S_IFREG, EIO, "old"},
                 {"the text, disk full", S_IFREG, ENOSPC, "old"},
                 {"the folder, I/O error", S_IFDIR, EIO, "new content"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        WriteText(Path("doc.xml"), "old");
        g_FailSyncOf = c.m_Of;
        g_SyncError = c.m_Error;
        const FM::ZTSyncCall previous = FM::SetSyncCall(&FailingSync);
        const Utils::ZCStMemObj data("new content", 11);
        const int written = FM::WriteFileFromZCStMemObj(P("doc.xml"), data);
        int closed = eNoErr;
        {
            FM::ZCStFileCreate file(P("doc.xml"), FM::eCreateAlways, FM::eWritePerm, 0644);
            ASSERT_TRUE(file.IsValid());
            EXPECT_EQ(file.WriteFromString(std::string("new content")), eNoErr);
            closed = file.Close();
        }
        FM::SetSyncCall(previous);
        EXPECT_EQ(written, ConvertErrorErrno(c.m_Error));
        EXPECT_EQ(closed, ConvertErrorErrno(c.m_Error));
        EXPECT_EQ(ReadText(Path("doc.xml")), c.m_Left);
        EXPECT_EQ(Entries(Root()).size(), 3u);  // home, tmp and doc.xml: no temporary file is left
    }
}

// A clean-up of another process that takes a write's new temporary file before the write has
// locked it and removes it: the file is the clean-up's, whether it still holds it or has let it go.
// The write puts nothing into it and writes its text whole under another name, on each road that
// replaces a file through a temporary file beside it.
TEST_F(ZCStFileTest, ANewTemporaryFileACleanUpTookFirstIsLeftToIt)
{
    const std::string text = "new content";
    WriteText(Path("source.txt"), text);
    const struct
    {
        const char* m_Name;
        std::function<int()> m_Write;
    } roads[] = {
        {"a file created anew",
         [&] {
             FM::ZCStFileCreate file(P("doc.xml"), FM::eCreateAlways, FM::eWritePerm, 0644);
             if (!file.IsValid())
                 return file.GetError();
             const int written = file.WriteFromString(text);
             const int closed = file.Close();
             return written != eNoErr ? written : closed;
         }},
        {"a file duplicated", [&] { return FM::DuplicateFile(P("source.txt"), P("doc.xml"), FM::eCreateAlways); }},
    };
    for (const auto& road : roads)
        for (const bool letGo : {false, true})
        {
            SCOPED_TRACE(std::string(road.m_Name) + (letGo ? ", the clean-up done" : ", the clean-up holding it"));
            WriteText(Path("doc.xml"), "old");
            const ZCCleanUpTakingNewTempFile cleanUp(letGo);
            const int written = road.m_Write();
            ASSERT_TRUE(cleanUp.Taken()) << "the clean-up could not take the write's new file";
            EXPECT_GE(cleanUp.Made(), 2) << "the write kept the file the clean-up removed";
            EXPECT_EQ(written, eNoErr);
            EXPECT_EQ(ReadText(Path("doc.xml")), text);
            EXPECT_EQ(cleanUp.HeldSize(), letGo ? -1 : 0) << "the write wrote into the file the clean-up took";
            for (const std::string& name : Entries(Root()))
                EXPECT_NE(name[0], '.') << "left behind: " << name;
        }
}

TEST_F(ZCStFileTest, WriteAppendsAndNeedsAnExistingFile)
{
    WriteText(Path("log.txt"), "one ");
    {
        FM::ZCStFileWrite file(P("log.txt"));
        ASSERT_TRUE(file.IsValid());
        EXPECT_EQ(file.WriteFromString(ZCFixedString<15>("two")), eNoErr);
        EXPECT_EQ(file.WriteFromString(static_cast<const char*>(nullptr)), eNoErr);
    }
    EXPECT_EQ(ReadText(Path("log.txt")), "one two");

    FM::ZCStFileWrite missing(P("missing.txt"));
    EXPECT_EQ(missing.GetError(), eFMFileNotFound);
    EXPECT_FALSE(missing.IsValid());
    EXPECT_FALSE(Exists(Path("missing.txt")));

    FM::ZCStFileRead noPath{ZCStPath()};
    EXPECT_EQ(noPath.GetError(), eMemNullPointer);
}

TEST_F(ZCStFileTest, ReadToStdStringAppendsOnlyWhatWasRead)
{
    WriteText(Path("r.txt"), "0123456789");
    FM::ZCStFileRead file(P("r.txt"));
    ASSERT_TRUE(file.IsValid());
    std::string text = "head:";
    EXPECT_EQ(file.ReadToStdString(text), eNoErr);
    EXPECT_EQ(text, "head:0123456789");

    // From the middle the read is short: no NUL bytes may trail.
    file.SetCursor(6, FM::eFromBeginning);
    std::string tail;
    EXPECT_EQ(file.ReadToStdString(tail), eNoErr);
    EXPECT_EQ(tail, "6789");
    Utils::ZCStMemObj data;
    file.SetCursor(-2, FM::eFromEnd);
    EXPECT_EQ(file.ReadToZCStMemObj(data), eNoErr);
    EXPECT_EQ(MemText(data), "89");
}

TEST_F(ZCStFileTest, WholeFileReadsAndWrites)
{
    Utils::ZCStMemObj data("payload", 7);
    EXPECT_EQ(FM::WriteFileFromZCStMemObj(P("a/b/c.bin"), data), eNoErr);
    EXPECT_EQ(ReadText(Path("a/b/c.bin")), "payload");
    Utils::ZCStMemObj back;
    EXPECT_EQ(FM::ReadFileToZCStMemObj(P("a/b/c.bin"), back), eNoErr);
    EXPECT_EQ(MemText(back), "payload");

    WriteText(Path("empty"), "");
    Utils::ZCStMemObj empty("x", 1);
    EXPECT_EQ(FM::ReadFileToZCStMemObj(P("empty"), empty), eNoErr);
    EXPECT_EQ(empty.GetPtrSize(), 0u);
    EXPECT_EQ(FM::ReadFileToZCStMemObj(P("nothing"), empty), eFMFileNotFound);

    ZTOpenFileType* file = FM::GetInvalidOpenFileRef();
    ASSERT_EQ(FM::OpenFile(P("empty").GetPathRef(), FM::eReadPerm, file), eNoErr);
    EXPECT_EQ(FM::ReadTheWholeFile(file, empty), eMemNewFailed);
    FM::CloseFile(file);
    ASSERT_EQ(FM::OpenFile(P("a/b/c.bin").GetPathRef(), FM::eReadPerm, file), eNoErr);
    FM::SetFileCursor(file, 3, FM::eFromBeginning);
    EXPECT_EQ(FM::ReadTheWholeFile(file, back), eNoErr);
    EXPECT_EQ(MemText(back), "payload");
    FM::CloseFile(file);
}

TEST_F(ZCStFileTest, OpenFileReferenceRules)
{
    WriteText(Path("f"), "abc");
    ZTOpenFileType* file = FM::GetInvalidOpenFileRef();
    EXPECT_FALSE(FM::IsValidOpenFileRef(file));
    EXPECT_EQ(FM::OpenFile(nullptr, FM::eReadPerm, file), eMemNullPointer);
    EXPECT_EQ(FM::OpenFile(P("home").GetPathRef(), FM::eReadPerm, file), -1);  // a folder is no file
    EXPECT_EQ(FM::OpenFile(P("f").GetPathRef(), static_cast<FM::ZEPermitions>(7), file), -1);
    EXPECT_EQ(FM::OpenFile(P("none").GetPathRef(), FM::eReadPerm, file), eFMFileNotFound);
    EXPECT_EQ(FM::OpenFile(ZCStPath("C:\\f", false).GetPathRef(), FM::eReadPerm, file), eFMFileNotFound);

    ASSERT_EQ(FM::OpenFile(P("f").GetPathRef(), FM::eWritePerm, file), eNoErr);
    long cursor = -1;
    EXPECT_EQ(FM::GetFileCursor(file, cursor), eNoErr);
    EXPECT_EQ(cursor, 3);  // write-only starts at the end
    EXPECT_EQ(FM::SetFileSize(file, 10), eNoErr);
    FM::GetFileCursor(file, cursor);
    EXPECT_EQ(cursor, 10);
    unsigned long long size = 0;
    EXPECT_EQ(FM::GetFileSizeFromOpenFileRef(file, size), eNoErr);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(FM::SetFileSize(file, 1), eNoErr);
    unsigned long long read = 0;
    char buffer[4];
    EXPECT_EQ(FM::ReadFromFile(file, buffer, 1, read), -2013);  // write-only: the system refuses
    EXPECT_EQ(FM::CloseFile(file), eNoErr);
    EXPECT_EQ(FM::CloseFile(file), eFMIllegalOpenFileRef);
    EXPECT_EQ(FM::SetFileCursor(file, 0, static_cast<FM::ZEPositionMode>(3)), eFMWrongParameters);
    EXPECT_EQ(FM::SetFileCursor(file, 0, FM::eFromBeginning), eFMIllegalOpenFileRef);
    EXPECT_EQ(FM::ReadFromFile(file, buffer, 1, read), eFMIllegalOpenFileRef);
    EXPECT_EQ(FM::WriteToFile(file, buffer, 1, read), eFMIllegalOpenFileRef);
    EXPECT_EQ(FM::GetFileSizeFromOpenFileRef(file, size), eFMIllegalOpenFileRef);
    EXPECT_EQ(ReadText(Path("f")), "a");
}

TEST_F(ZCStFileTest, CreateAFileReportsWhatStandsInTheWay)
{
    WriteText(Path("blocker"), "file, not folder");
    ZTOpenFileType* file = FM::GetInvalidOpenFileRef();
    EXPECT_EQ(FM::CreateAFile(P("blocker/x.txt").GetPathRef(), FM::eCreateAlways, FM::eWritePerm, file, 0644),
              eFMIsNotAFolder);
    EXPECT_FALSE(FM::IsValidOpenFileRef(file));
    EXPECT_EQ(FM::CreateAFile(P("n.txt").GetPathRef(), static_cast<FM::ZECreateFlags>(9), FM::eWritePerm, file, 0644),
              -1);
    ASSERT_EQ(FM::CreateAFile(P("n.txt").GetPathRef(), FM::eCreateNew, FM::eWritePerm, file, 0640), eNoErr);
    FM::CloseFile(file);
    struct stat st;
    ASSERT_EQ(stat(Path("n.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0077 & ~0640u, 0u);  // the mode is applied (through the umask)
}
