// The file-system API and the system folders, on real temporary folders.
#include "fm/zcfilesystem.h"
#include "fm/zcstfile.h"
#include "fm/zcsystemfolders.h"
#include "zctempenvfixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace tqTarnoV12_3_0_112;
using FM::ZCStPath;

namespace {

// Fixture of the file-system tests. Each test builds its files below the temporary Root() and
// reaches them in two ways: Path() gives plain text for the standard library and POSIX calls, P()
// gives the ZCStPath the FM functions take. Results are therefore checked independently, with an
// FM call acting on an object and std::filesystem, stat or ReadText looking at what it left
// behind.
class ZCFileSystemTest : public ZCTempEnvTest
{
protected:
    ZCStPath P(const std::string& relative) const { return ZCStPath(Path(relative).c_str(), true); }
};

// Takes the folder as an int so that numbers outside the enumeration, such as -1 and 22, can be
// asked for too. The path reference belongs to the caller, so it is disposed once its text is
// copied. When the lookup fails, the text comes back empty and err holds the reason.
std::string FolderText(FM::ZEFoldersDomain domain, int folder, int& err)
{
    ZTPathType* ref = nullptr;
    err = FM::CreateSystemFolderPathRef(domain, static_cast<FM::ZESystemFolders>(folder), ref);
    ZCFixedString<1023> text;
    FM::GetPathAsString(ref, text);
    FM::DisposePathRef(ref);
    return text.c_str();
}

}  // namespace

TEST_F(ZCFileSystemTest, CreateFolderMakesChainsAndRefusesFiles)
{
    // Three missing levels are made by one call. The same call repeated below succeeds again, so a
    // caller need not test for the folder first.
    EXPECT_EQ(FM::CreateFolder(P("a/b/c")), eNoErr);
    EXPECT_TRUE(std::filesystem::is_directory(Path("a/b/c")));
    EXPECT_EQ(FM::CreateFolder(P("a/b/c")), eNoErr);
    WriteText(Path("file"), "x");
    // A file in the way gives the same error whether it stands at the end of the path or in the
    // middle of it, as with file/sub.
    EXPECT_EQ(FM::CreateFolder(P("file")), eFMIsNotAFolder);
    EXPECT_EQ(FM::CreateFolder(P("file/sub")), eFMIsNotAFolder);
    EXPECT_EQ(FM::CreateFolder(ZCStPath()), eFMFileNotFound);
    EXPECT_EQ(FM::CreateFolder(ZCStPath("C:\\x", false)), eFMFileNotFound);
}

TEST_F(ZCFileSystemTest, DeleteSingleAndRecursive)
{
    // The cast makes the argument a path reference, where the later calls pass a ZCStPath. A null
    // reference has an error of its own, apart from the one for a path that names nothing.
    EXPECT_EQ(FM::DeleteFileSystemObject(static_cast<ZTPathType*>(nullptr)), eMemNullPointer);
    EXPECT_EQ(FM::DeleteFileSystemObjectRecursively(static_cast<ZTPathType*>(nullptr)), eMemNullPointer);
    EXPECT_EQ(FM::DeleteFileSystemObject(P("missing")), eFMDeleteFailed);
    EXPECT_EQ(FM::DeleteFileSystemObjectRecursively(P("missing")), eFMDeleteFailed);

    WriteText(Path("tree/a/b.txt"), "x");
    WriteText(Path("keep.txt"), "keep");
    std::filesystem::create_symlink(Path("keep.txt"), Path("tree/link"));
    // The plain delete refuses a folder that still has entries, so the tree is taken down from the
    // bottom: b.txt first, then a, which is empty by then.
    EXPECT_EQ(FM::DeleteFileSystemObject(P("tree")), eFMFileNotEmpty);
    EXPECT_EQ(FM::DeleteFileSystemObject(P("tree/a/b.txt")), eNoErr);
    EXPECT_EQ(FM::DeleteFileSystemObject(P("tree/a")), eNoErr);
    // Only the link is left in tree at this point, so this call has to deal with a symbolic link
    // whose target lies outside the folder being deleted.
    EXPECT_EQ(FM::DeleteFileSystemObjectRecursively(P("tree")), eNoErr);
    EXPECT_FALSE(Exists(Path("tree")));
    EXPECT_EQ(ReadText(Path("keep.txt")), "keep");  // links are removed, never followed
}

TEST_F(ZCFileSystemTest, MoveNeverReplaces)
{
    WriteText(Path("from.txt"), "from");
    WriteText(Path("to.txt"), "to");
    // A refused move must leave both sides untouched, which is why the two texts differ and both
    // are read back.
    EXPECT_EQ(FM::MoveFileSystemObject(P("from.txt"), P("to.txt")), eFMFileAllreadyExists);
    EXPECT_EQ(ReadText(Path("from.txt")), "from");
    EXPECT_EQ(ReadText(Path("to.txt")), "to");
    EXPECT_EQ(FM::MoveFileSystemObject(P("missing"), P("x")), eFMFileNotFound);
    // An empty destination is an illegal path, not a missing file. The source survives this
    // failure too, as the next move still needs it.
    EXPECT_EQ(FM::MoveFileSystemObject(P("from.txt"), ZCStPath()), eFMIllegalPathRef);
    EXPECT_EQ(FM::MoveFileSystemObject(P("from.txt"), P("moved.txt")), eNoErr);
    EXPECT_EQ(ReadText(Path("moved.txt")), "from");
    EXPECT_FALSE(Exists(Path("from.txt")));
    std::filesystem::create_directories(Path("dir/sub"));
    // A folder moves under its new name together with what it contains.
    EXPECT_EQ(FM::MoveFileSystemObject(P("dir"), P("dir2")), eNoErr);
    EXPECT_TRUE(std::filesystem::is_directory(Path("dir2/sub")));
}

TEST_F(ZCFileSystemTest, DuplicateFileRules)
{
    WriteText(Path("src.txt"), "source");
    WriteText(Path("dst.txt"), "destination");
    std::filesystem::create_directories(Path("folder"));
    // eCreateAlways accepts an existing or a missing destination, so the errors here and on the
    // next call can only come from the source.
    EXPECT_EQ(FM::DuplicateFile(P("missing"), P("x"), FM::eCreateAlways), eFMFileNotFound);
    EXPECT_EQ(FM::DuplicateFile(P("folder"), P("x"), FM::eCreateAlways), eFMIsNotAFile);
    EXPECT_EQ(FM::DuplicateFile(P("src.txt"), P("dst.txt"), FM::eCreateNew), eFMFileAllreadyExists);
    EXPECT_EQ(ReadText(Path("dst.txt")), "destination");
    // Copying a file onto itself has to be noticed before the destination is replaced or emptied,
    // or the source would be lost. The text is read back to prove that it was.
    EXPECT_EQ(FM::DuplicateFile(P("src.txt"), P("src.txt"), FM::eCreateAlways), eFMSamePath);
    EXPECT_EQ(ReadText(Path("src.txt")), "source");
    EXPECT_EQ(FM::DuplicateFile(P("src.txt"), P("dst.txt"), FM::eCreateAlways), eNoErr);
    EXPECT_EQ(ReadText(Path("dst.txt")), "source");
    EXPECT_EQ(FM::DuplicateFile(P("src.txt"), P("new.txt"), FM::eCreateNew), eNoErr);
    EXPECT_EQ(ReadText(Path("new.txt")), "source");
    // Missing parent folders are not made for a copy, unlike CreateFolder, which builds the whole
    // chain.
    EXPECT_EQ(FM::DuplicateFile(P("src.txt"), P("no/such/folder.txt"), FM::eCreateAlways), eFMFileNotFound);
    EXPECT_EQ(FM::DuplicateFile(P("src.txt"), P("folder"), FM::eCreateAlways), -1);
    // The failed calls above aimed at x and no/such, so a seventh entry would also reveal that one
    // of them had created something.
    EXPECT_EQ(Entries(Root()).size(), 6u);  // home, tmp, src, dst, new, folder: nothing left beside
}

TEST_F(ZCFileSystemTest, SizeTimePermissionsAndLocks)
{
    WriteText(Path("f"), "12345");
    // The mode is set explicitly because the one a new file gets depends on the umask.
    chmod(Path("f").c_str(), 0640);
    // Starts at a wrong value, so that the 5 must come from the call. The folder query further
    // down must then set it from 5 back to 0, not leave the old size standing.
    unsigned long long size = 1;
    EXPECT_EQ(FM::GetFileSizeFromPathRef(P("f").GetPathRef(), size), eNoErr);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(FM::GetFileSizeFromPathRef(P("home").GetPathRef(), size), eFMIsNotAFile);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(P("f").GetFileSize(), 5u);

    struct stat st;
    ASSERT_EQ(stat(Path("f").c_str(), &st), 0);
    long long time = 0;
    EXPECT_EQ(FM::GetFileLastWriteTimeFromPathRef(P("f").GetPathRef(), time), eNoErr);
    // The time is in whole seconds since the epoch; the nanoseconds that stat also reports are
    // dropped.
    EXPECT_EQ(time, static_cast<long long>(st.st_mtim.tv_sec));
    EXPECT_EQ(FM::GetFileLastWriteTimeFromPathRef(nullptr, time), eMemNullPointer);

    // A failed query leaves the path failed, so it no longer answers that it exists.
    const ZCStPath missing = P("missing");
    // The error is recorded in the path object itself, even a const one. That is why this path has
    // a name here: each P() call returns a new object without that history.
    EXPECT_EQ(missing.GetFileLastWriteTime(), 0);
    EXPECT_EQ(missing.GetError(), eFMFileNotFound);
    EXPECT_FALSE(missing.IsExist());

    int permissions = 0;
    EXPECT_EQ(P("f").GetPermissions(permissions), eNoErr);
    // Only the permission bits are returned. The raw st_mode of a regular file would also contain
    // its type and would not equal 0640.
    EXPECT_EQ(permissions, 0640);
    EXPECT_EQ(FM::GetPermissions(P("missing").GetPathRef(), permissions), eFMFileNotFound);

    // Starts as true, so the false expected below must have been written by the call.
    bool locked = true;
    EXPECT_EQ(FM::IsLocked(P("f").GetPathRef(), locked), eNoErr);
    EXPECT_FALSE(locked);
    chmod(Path("f").c_str(), 0440);
    // Mode 0440 has no write bit, and that alone makes the file locked. The check holds for the
    // superuser as well, whereas IsWritable asks about real access and needs the geteuid() test
    // below.
    EXPECT_TRUE(P("f").IsLocked());
    EXPECT_EQ(FM::IsLocked(P("missing").GetPathRef(), locked), eFMFileNotFound);
    EXPECT_EQ(FM::IsLocked(nullptr, locked), eMemNullPointer);

    // IsWritable answers for files only: a folder gives false whatever its permissions are.
    EXPECT_FALSE(P("home").IsWritable());
    EXPECT_FALSE(P("missing").IsWritable());
    if (geteuid() != 0)  // the superuser may write anything
    {
        EXPECT_FALSE(P("f").IsWritable());
    }
    chmod(Path("f").c_str(), 0640);
    EXPECT_TRUE(P("f").IsWritable());
}

TEST_F(ZCFileSystemTest, ShortcutsAreDesktopEntries)
{
    // The name carries a space, double quotes and a dollar sign to exercise the quoting of the
    // Exec line. A quote first becomes \" and the general escape then makes it \\", which the C++
    // literal further down has to spell as \\\\\".
    const std::string target = Path("My Programs/run \"it\" $HOME.sh");
    WriteText(target, "#!/bin/sh\n");
    const ZCStPath targetPath(target.c_str(), true);

    ZTPathType* link = P("autostart/KQ4Silent.txt").CreatePathRefCopy();
    std::filesystem::create_directories(Path("autostart"));
    // link is both input and output: it goes in with the wanted name and comes back naming the
    // file that was written. The extension is added to the whole name, so KQ4Silent.txt becomes
    // KQ4Silent.txt.desktop and keeps its .txt.
    ASSERT_EQ(
        FM::CreateFileSystemLink(targetPath.GetPathRef(), FM::eCreateAlways, link, "--NoSplashScreen --Minimized"),
        eNoErr);
    ZCFixedString<1023> written;
    FM::GetPathAsString(link, written);
    EXPECT_EQ(std::string(written.c_str()), Path("autostart/KQ4Silent.txt.desktop"));
    const std::string content = ReadText(written.c_str());
    EXPECT_NE(content.find("[Desktop Entry]\n"), std::string::npos);
    EXPECT_NE(content.find("Type=Application\n"), std::string::npos);
    // Quoted for the desktop's launcher: the general escape doubles each backslash of the quoting.
    EXPECT_NE(content.find("Exec=\"" + Path("My Programs/run \\\\\"it\\\\\" \\\\$HOME.sh") +
                           "\" --NoSplashScreen --Minimized\n"),
              std::string::npos)
        << content;

    EXPECT_TRUE(FM::IsWinShortcut(link));
    // Resolving hands out a new reference that the caller must dispose; link itself still names
    // the shortcut afterwards.
    ZTPathType* resolved = nullptr;
    ASSERT_EQ(FM::ResolveFileSystemLink(link, resolved), eNoErr);
    EXPECT_TRUE(FM::IsSamePath(resolved, targetPath.GetPathRef()));
    FM::DisposePathRef(resolved);

    ZCStPath asPath;
    // TakeOver passes ownership of link to asPath, so link is not disposed here, unlike upper at
    // the end of its use.
    asPath.TakeOver(link);
    EXPECT_TRUE(asPath.IsFile(true));
    EXPECT_FALSE(asPath.IsFile(false));
    // Resolves in place: asPath stops naming the shortcut and names the target from here on, so
    // the IsFile checks on the shortcut have to come first.
    asPath.ResolveFileSystemLink();
    EXPECT_EQ(asPath.GetError(), eNoErr);
    EXPECT_TRUE(asPath == targetPath);

    // The extension test is case-sensitive.
    ZTPathType* upper = P("autostart/App.DESKTOP").CreatePathRefCopy();
    // .DESKTOP does not count as the extension, so a second one in lower case is added after it.
    ASSERT_EQ(FM::CreateFileSystemLink(targetPath.GetPathRef(), FM::eCreateAlways, upper, ""), eNoErr);
    FM::GetPathAsString(upper, written);
    EXPECT_EQ(std::string(written.c_str()), Path("autostart/App.DESKTOP.desktop"));
    EXPECT_FALSE(FM::IsWinShortcut(P("autostart/App.DESKTOP").GetPathRef()));
    // Written again over one the user made executable (a trusted launcher), it keeps that mode.
    ASSERT_EQ(chmod(written.c_str(), 0750), 0);
    // The first call changed upper to end in .desktop, so this one is given the very file whose
    // mode was just set.
    ASSERT_EQ(FM::CreateFileSystemLink(targetPath.GetPathRef(), FM::eCreateAlways, upper, ""), eNoErr);
    struct stat st
    {};
    ASSERT_EQ(stat(written.c_str(), &st), 0);
    // The mask drops the file type but keeps the set-id and sticky bits, so the comparison covers
    // the complete mode.
    EXPECT_EQ(st.st_mode & 07777, 0750u);

    // A shortcut whose target is gone no longer resolves.
    std::filesystem::remove(target);
    // The shortcut file itself is still there and unchanged. Being a shortcut depends on the
    // target existing as well, so the error is that of something that is no link, while a missing
    // shortcut file gives eFMFileNotFound further down.
    EXPECT_FALSE(FM::IsWinShortcut(upper));
    EXPECT_EQ(FM::ResolveFileSystemLink(upper, resolved), eFMIsNoAFileSystemLink);
    FM::DisposePathRef(upper);

    WriteText(Path("plain.desktop"), "[Desktop Entry]\nType=Application\nExec=true\n");
    // The extension and a well-formed entry are not enough: Exec holds a bare command name here,
    // not the path of a target file.
    EXPECT_FALSE(FM::IsWinShortcut(P("plain.desktop").GetPathRef()));
    EXPECT_EQ(FM::ResolveWinShortcut(P("gone.desktop").GetPathRef(), resolved), eFMFileNotFound);
}

TEST_F(ZCFileSystemTest, TemporaryFilesStartWithZS)
{
    ZTOpenFileType* file = FM::GetInvalidOpenFileRef();
    ZTPathType* path = nullptr;
    // Success fills in both outputs, an open file and its path reference. The caller has to close
    // the one and dispose the other.
    ASSERT_EQ(FM::CreateTempFile(file, path), eNoErr);
    ZCFixedString<255> leaf;
    FM::GetLeaf(path, leaf);
    EXPECT_TRUE(leaf.begins_with("ZS")) << leaf.c_str();
    ZCFixedString<1023> parent;
    FM::GetParentDirectory(path, parent);
    EXPECT_EQ(std::string(parent.c_str()), Root() + "/tmp");
    unsigned long long n = 0;
    EXPECT_EQ(FM::WriteToFile(file, "abc", 3, n), eNoErr);
    // Writing left the cursor at 3, the end of the file, so a read without this step would find
    // nothing.
    FM::SetFileCursor(file, 0, FM::eFromBeginning);
    // Three bytes are read into four zeroed ones, and the last zero ends the string for the
    // comparison.
    char buffer[4] = {};
    EXPECT_EQ(FM::ReadFromFile(file, buffer, 3, n), eNoErr);
    EXPECT_EQ(std::string(buffer), "abc");
    FM::CloseFile(file);
    FM::DisposePathRef(path);

    const ZCStPath folder = P("made/here");
    // made/here does not exist yet; the call creates the folder as well as the file in it.
    ASSERT_EQ(FM::CreateTempFile(folder.GetPathRef(), file, path), eNoErr);
    EXPECT_TRUE(FM::IsFile(path));
    FM::CloseFile(file);
    FM::DisposePathRef(path);

    WriteText(Path("blocker"), "");
    // Both outputs are null after a failure, so there is nothing to close or dispose.
    EXPECT_EQ(FM::CreateTempFile(P("blocker").GetPathRef(), file, path), eFMIsNotAFolder);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(path, nullptr);
}

TEST_F(ZCFileSystemTest, SystemFolderTable)
{
    const std::string roaming = Root() + "/home/.config";
    const std::string local = Root() + "/home/.local/share";
    const std::string common = Root() + "/common";
    // Marks a combination that has no folder. It cannot be mistaken for an expected path, since
    // those all begin with a slash.
    const std::string none = "-";
    // Per folder: the answer in the system, all-users, user and user-local domains.
    struct SRow
    {
        // A plain number, so that the table can hold values that are no named folder. Listing the
        // folders by number also pins the numbering: reordering the enumeration would fail this
        // test.
        int m_Folder;
        // Indexed by the numeric value of the domain, which the loop below casts back, so the four
        // columns must stay in the order of ZEFoldersDomain.
        std::string m_Domain[4];
    };
    const std::string pub = Root() + "/public";
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
    // An expected path is a base chosen by the domain plus a fixed tail. Folder 3 in the user
    // domain, for example, is roaming followed by /Tarno Audio/Preferences, thus
    // Root()/home/.config/Tarno Audio/Preferences. Some rows, such as 0, 4 and 21, give one answer
    // in all four domains. The last two, 22 and -1, lie just outside the known numbers and must
    // fail everywhere.
    const SRow rows[] = {
        {0, {"/usr/lib", "/usr/lib", "/usr/lib", "/usr/lib"}},
        {1, {none, none, Root() + "/home/Desktop", none}},
        {2, {none, common, roaming, local}},
        {3,
         {none, common + "/Tarno Audio/Preferences", roaming + "/Tarno Audio/Preferences",
          local + "/Tarno Audio/Preferences"}},
        {4, {Root() + "/tmp", Root() + "/tmp", Root() + "/tmp", Root() + "/tmp"}},
        {5, {none, none, none, none}},
        {6, {cwd, cwd, cwd, cwd}},
        {7, {"/", "/", Root() + "/home", "/"}},
        {8, {none, none, none, none}},
        {9, {none, none, none, none}},
        {10, {none, common, roaming, local}},
        {11, {none, common + "/Tarno Audio/Caches", roaming + "/Tarno Audio/Caches", local + "/Tarno Audio/Caches"}},
        {12, {none, common, roaming, local}},
        {13, {none, common + "/Tarno Audio", roaming + "/Tarno Audio", local + "/Tarno Audio"}},
        {14, {pub, pub, pub, pub}},
        {15, {pub + "/Tarno Audio", pub + "/Tarno Audio", pub + "/Tarno Audio", pub + "/Tarno Audio"}},
        {16,
         {none, common + "/Tarno Audio/SiftPane", roaming + "/Tarno Audio/SiftPane", local + "/Tarno Audio/SiftPane"}},
        {17,
         {none, common + "/Tarno Audio/Preferences", roaming + "/Tarno Audio/Preferences",
          local + "/Tarno Audio/Preferences"}},
        {18,
         {none, common + "/Tarno Audio/Tarno Local Server", roaming + "/Tarno Audio/Tarno Local Server",
          local + "/Tarno Audio/Tarno Local Server"}},
        {19, {none, common + "/Tarno Audio/Logs", roaming + "/Tarno Audio/Logs", local + "/Tarno Audio/Logs"}},
        {20,
         {none, common + "/Tarno Audio/boost_tarno_interprocess", roaming + "/Tarno Audio/boost_tarno_interprocess",
          local + "/Tarno Audio/boost_tarno_interprocess"}},
        {21, {roaming + "/autostart", roaming + "/autostart", roaming + "/autostart", roaming + "/autostart"}},
        {22, {none, none, none, none}},
        {-1, {none, none, none, none}},
    };
    for (const SRow& row : rows)
    {
        for (int domain = 0; domain < 4; ++domain)
        {
            // All combinations share the same checks, so the names are what tells a failing one
            // apart.
            SCOPED_TRACE(std::string(FM::ZESystemFoldersName(static_cast<FM::ZESystemFolders>(row.m_Folder))) + " in " +
                         FM::ZEFoldersDomainName(static_cast<FM::ZEFoldersDomain>(domain)));
            int err = 0;
            const std::string text = FolderText(static_cast<FM::ZEFoldersDomain>(domain), row.m_Folder, err);
            if (row.m_Domain[domain] == none)
            {
                EXPECT_EQ(err, eFMNoSuchSystemFolder);
                EXPECT_EQ(text, "");
            }
            else
            {
                EXPECT_EQ(err, eNoErr);
                EXPECT_EQ(text, row.m_Domain[domain]);
            }
        }
    }
    // Sub-folders are only looked up, never made; the bases are.
    EXPECT_FALSE(Exists(roaming + "/Tarno Audio"));
    EXPECT_TRUE(std::filesystem::is_directory(roaming));
    EXPECT_TRUE(std::filesystem::is_directory(roaming + "/autostart"));
    // Numbers past the last name, 22 for folders and 4 for domains, give a fixed text, so the
    // result can be printed without checking the number first.
    EXPECT_EQ(std::string(FM::ZESystemFoldersName(static_cast<FM::ZESystemFolders>(22))), "Unknown System Folder");
    EXPECT_EQ(std::string(FM::ZESystemFoldersName(FM::eTarnoUserLogsFolder)), "eTarnoUserLogsFolder");
    EXPECT_EQ(std::string(FM::ZEFoldersDomainName(static_cast<FM::ZEFoldersDomain>(4))), "Unknown Folder Domain");
    EXPECT_EQ(std::string(FM::ZEFoldersDomainName(FM::eUserLocalDomain)), "eUserLocalDomain");
}

TEST_F(ZCFileSystemTest, SystemFolderFallbacks)
{
    // Without the overrides the XDG defaults below HOME apply; without PUBLIC, the local data folder.
    Redirect("PUBLIC", "");
    // An empty value counts as no override at all, not as an empty path.
    Redirect("TARNO_COMMON_APPDATA", "");
    Redirect("XDG_CONFIG_HOME", "");
    Redirect("XDG_DATA_HOME", "relative/is/ignored");
    int err = 0;
    // With PUBLIC set, SystemFolderTable expects this folder below it in every domain. Here the
    // base is home/.local/share, because the relative XDG_DATA_HOME is passed over.
    EXPECT_EQ(FolderText(FM::eSystemDomain, FM::eTarnoSharedUserDataFolder, err),
              Root() + "/home/.local/share/Tarno Audio");
    EXPECT_EQ(FolderText(FM::eLocalDomain, FM::eTarnoAppDataFolder, err), Root() + "/home/.local/share/Tarno Audio");
    EXPECT_EQ(FolderText(FM::eUserDomain, FM::eTarnoPreferencesFolder, err),
              Root() + "/home/.config/Tarno Audio/Preferences");
    WriteText(Root() + "/home/.config/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    // The desktop folder is taken from user-dirs.dirs: the comment line is skipped and $HOME is
    // replaced by the redirected home. SystemFolderTable expects home/Desktop for the same
    // question.
    EXPECT_EQ(FolderText(FM::eUserDomain, FM::eDesktopFolder, err), Root() + "/home/Schreibtisch");
    Redirect("SystemDrive", "C:");
    // The root folder follows SystemDrive. In SystemFolderTable the same domain answers with a
    // slash.
    EXPECT_EQ(FolderText(FM::eLocalDomain, FM::eRootFolder, err), "");
    EXPECT_EQ(err, eFMIncompletePath);  // a bare drive name is not a complete path

    // This constructor looks up the system folder and appends the leaf name to it. The log file
    // need not exist, as nothing in this test creates it.
    const ZCStPath logs(FM::eUserLocalDomain, FM::eTarnoUserLogsFolder, "today.log");
    EXPECT_EQ(std::string(logs.GetPathString().c_str()), Root() + "/home/.local/share/Tarno Audio/Logs/today.log");
}

// Tests that touch no folder still run with the redirected environment, so none can reach the real home.
class ZCFileSystemNames : public ZCTempEnvTest
{};

TEST_F(ZCFileSystemNames, IndicatorNamesAreExact)
{
    EXPECT_TRUE(FM::IsValidIndicator("TarnoPluginsFolder"));
    // The comparison is case-sensitive, and the empty and null names below are answered with false
    // rather than needing a check by the caller.
    EXPECT_FALSE(FM::IsValidIndicator("tarnopluginsfolder"));
    EXPECT_FALSE(FM::IsValidIndicator(""));
    EXPECT_FALSE(FM::IsValidIndicator(nullptr));
    // Cut at 63 bytes before comparing.
    EXPECT_FALSE(FM::IsValidIndicator((std::string("TarnoPluginsFolder") + std::string(60, 'x')).c_str()));
}
