// Paths in both grammars: the Windows grammar as pure text, the host grammar on real folders.
#include "fm/zcfilesystem.h"
#include "fm/zcstpath.h"
#include "zctempenvfixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace tqTarnoV12_3_0_112;
using FM::ZCStPath;

namespace {

// Checks paths in two grammars, chosen by the text itself: a drive or a double backslash gives a
// Windows path, a leading slash a host path. The Windows tests run mostly over tables, building a
// path from each row and comparing stored text, getters and error codes. The stored Windows form
// has a slash after the root and backslashes between later elements, so the expected texts mix
// both. The host tests add real files under the temporary root, and show that a Windows path finds
// nothing on this disk. S turns the fixed strings into std::string, so that comparisons are made
// on the text.
std::string S(const ZCFixedStringBase& s)
{
    return s.c_str();
}

// One input and the answer expected from each getter. A ".." removes the element before it, so
// "C:\a\.\b\..\c.txt" becomes "C:/a\c.txt". A separator at the end is kept as a last element ".",
// which then is the leaf.
struct SPathCase
{
    const char* m_Input;
    // The slash marks where the root ends: after the drive in "C:/a\b.tar.gz", after the host in
    // "\\host/share\f.wav".
    const char* m_Stored;
    const char* m_Native;
    // The drive loses its colon and becomes a first folder, "/C/a"; a network host follows three
    // slashes.
    const char* m_Posix;
    const char* m_Leaf;
    // The leaf is split at its last dot: "b.tar.gz" gives "b.tar" and "gz", and ".profile" gives
    // an empty base with "profile" as extension. The elements "." and ".." are not split.
    const char* m_Base;
    const char* m_Extension;
    // Written with native separators. The parent of "C:\a" keeps the root separator, "C:\", while
    // the parent of "C:\" itself is "C:".
    const char* m_Parent;
};

// Texts taken without normalizing, and every getter's answer.
const SPathCase kWindowsCases[] = {
    {"C:\\a\\.\\b\\..\\c.txt", "C:/a\\c.txt", "C:\\a\\c.txt", "/C/a/c.txt", "c.txt", "c", "txt", "C:\\a"},
    {"C:\\Users\\a\\.\\b\\..\\c", "C:/Users\\a\\c", "C:\\Users\\a\\c", "/C/Users/a/c", "c", "c", "", "C:\\Users\\a"},
    {"C:\\a\\b.tar.gz", "C:/a\\b.tar.gz", "C:\\a\\b.tar.gz", "/C/a/b.tar.gz", "b.tar.gz", "b.tar", "gz", "C:\\a"},
    {"C:\\a\\.profile", "C:/a\\.profile", "C:\\a\\.profile", "/C/a/.profile", ".profile", "", "profile", "C:\\a"},
    {"C:\\a\\", "C:/a\\.", "C:\\a\\.", "/C/a/.", ".", ".", "", "C:\\a"},
    {"C:/a//b/", "C:/a\\b\\.", "C:\\a\\b\\.", "/C/a/b/.", ".", ".", "", "C:\\a\\b"},
    {"C:\\", "C:/", "C:\\", "/C/", "/", "/", "", "C:"},
    {"C:\\a", "C:/a", "C:\\a", "/C/a", "a", "a", "", "C:\\"},
    {"C:\\..", "C:/..", "C:\\..", "/C/..", "..", "..", "", "C:\\"},
    {"C:\\a\\b\\..\\..\\..\\x", "C:/..\\x", "C:\\..\\x", "/C/../x", "x", "x", "", "C:\\.."},
    // A ".." that cannot be cancelled stays, and the next ".." must not cancel it in turn.
    {"C:\\a\\..\\..\\..\\x", "C:/..\\..\\x", "C:\\..\\..\\x", "/C/../../x", "x", "x", "", "C:\\..\\.."},
    {"\\\\host\\share\\f.wav", "\\\\host/share\\f.wav", "\\\\host\\share\\f.wav", "///host/share/f.wav", "f.wav", "f",
     "wav", "\\\\host\\share"},
};

}  // namespace

// Tests that touch no folder still run with the redirected environment, so none can reach the real home.
class ZCStPathWindows : public ZCTempEnvTest
{};

TEST_F(ZCStPathWindows, GettersFollowTheNormalForm)
{
    for (const SPathCase& c : kWindowsCases)
    {
        SCOPED_TRACE(c.m_Input);
        const ZCStPath path(c.m_Input, false);
        ASSERT_TRUE(path.IsValid()) << path.GetError();
        EXPECT_EQ(S(path.GetPathString()), c.m_Stored);
        // The cached text is held beside the reference and must agree with it.
        EXPECT_EQ(S(path.GetCachedPathString()), c.m_Stored);
        EXPECT_EQ(S(path.GetNativePathString()), c.m_Native);
        EXPECT_EQ(S(path.GetPosixPathString()), c.m_Posix);
        EXPECT_EQ(S(path.GetLeaf()), c.m_Leaf);
        EXPECT_EQ(S(path.GetBase()), c.m_Base);
        EXPECT_EQ(S(path.GetExtension()), c.m_Extension);
        EXPECT_EQ(S(path.GetParentDirectory()), c.m_Parent);
        // Normalizing changes nothing for a path that does not exist here.
        EXPECT_EQ(S(ZCStPath(c.m_Input, true).GetPathString()), c.m_Stored);
    }
}

TEST_F(ZCStPathWindows, EmptyNullAndIncompleteTextsGiveNoReference)
{
    struct
    {
        const char* m_Text;
        int m_Error;
    } cases[] = {
        {nullptr, eFMIllegalPathRef}, {"", eFMIllegalPathRef},       {"Users\\a", eFMIncompletePath},
        {"C:", eFMIncompletePath},    {"C:a\\b", eFMIncompletePath}, {"\\a\\b", eFMIncompletePath},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text ? c.m_Text : "(null)");
        const ZCStPath path(c.m_Text, false);
        // Null and empty texts are illegal, while a text without a full root is incomplete: "C:"
        // has no separator after the drive, and "\a\b" has no drive.
        EXPECT_EQ(path.GetError(), c.m_Error);
        EXPECT_EQ(path.GetPathRef(), nullptr);
        EXPECT_FALSE(path.IsValid());
        EXPECT_TRUE(path.GetCachedPathString().empty());
    }
    // Starts as a non-null dummy, so that the check for null below proves the output is cleared on
    // failure.
    ZTPathType* ref = reinterpret_cast<ZTPathType*>(1);
    // The free function reports null and empty with codes of their own, where the class gives
    // eFMIllegalPathRef for both.
    EXPECT_EQ(FM::CreatePathRefFromString(nullptr, ref, false), eMemNullPointer);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(FM::CreatePathRefFromString("", ref, true), eFMPathTooShort);
}

TEST_F(ZCStPathWindows, AppendJoinsAndNormalizes)
{
    ZCStPath empty;
    // Appending to a path without a reference does not create one, and the error stays as it was.
    empty.Append("x");
    EXPECT_EQ(empty.GetError(), eFMIllegalPathRef);
    EXPECT_EQ(empty.GetPathRef(), nullptr);

    struct
    {
        const char* m_Base;
        const char* m_Relative;
        // Each ".." takes one element off the base: "../../.." removes "X.dll", "Win64" and
        // "Contents" and leaves "C:/m\X.bundle". The "." that "C:\a\" ends in disappears when "b"
        // is joined, and an empty relative text changes nothing.
        const char* m_Stored;
    } cases[] = {
        {"C:\\a\\b", "..", "C:/a"},  {"C:\\a", "Tarno Audio/Preferences", "C:/a\\Tarno Audio\\Preferences"},
        {"C:\\a", "\\b", "C:/a\\b"}, {"C:\\", "b", "C:/b"},
        {"C:\\a\\", "b", "C:/a\\b"}, {"C:\\m\\X.bundle\\Contents\\Win64\\X.dll", "../../..", "C:/m\\X.bundle"},
        {"C:\\a", "", "C:/a"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_Base) + " + " + c.m_Relative);
        ZCStPath path(c.m_Base, false);
        path.Append(c.m_Relative);
        EXPECT_EQ(path.GetError(), eNoErr);
        EXPECT_EQ(S(path.GetPathString()), c.m_Stored);
        // Append has to renew the cached text along with the reference.
        EXPECT_EQ(S(path.GetCachedPathString()), c.m_Stored);
    }

    ZCStPath leaf("C:\\a\\b.txt", false);
    // The text goes after the extension with no separator, so the number of elements stays the
    // same.
    leaf.ExtendLeafName("_old");
    EXPECT_EQ(S(leaf.GetPathString()), "C:/a\\b.txt_old");

    const ZCStPath folder("C:\\a", false);
    EXPECT_EQ(S(ZCStPath(folder, "b\\c").GetPathString()), "C:/a\\b\\c");
}

TEST_F(ZCStPathWindows, RelativeDifferenceIsByteWise)
{
    struct
    {
        const char* m_From;
        const char* m_To;
        // One ".." for each element of m_From after the common part, then the rest of m_To. From
        // "C:\a\b\x" to "C:\a\c" the common part is "C:\a", which gives two ".." and then "c".
        const char* m_Result;
    } cases[] = {
        {"C:\\a", "C:\\a\\b\\c", "b\\c"},
        {"C:\\a\\b", "C:\\a\\c\\d", "..\\c\\d"},
        {"C:\\a\\b", "C:\\a\\b", ""},
        {"C:\\a\\b\\x", "C:\\a\\c", "..\\..\\c"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_From) + " -> " + c.m_To);
        EXPECT_EQ(S(ZCStPath(c.m_From, false).GetRelativeDifference(ZCStPath(c.m_To, false))), c.m_Result);
    }
    // Filled beforehand to show that a failing call empties the output.
    ZCFixedString<1023> out("stale");
    EXPECT_EQ(FM::GetRelativeDifference(nullptr, ZCStPath("C:\\a", false).GetPathRef(), out), eMemNullPointer);
    EXPECT_TRUE(out.empty());
}

TEST_F(ZCStPathWindows, ComparisonsAndExtensions)
{
    EXPECT_TRUE(ZCStPath("C:/a\\b", false) == ZCStPath("C:\\a\\b", false));
    // Case counts here, even in the Windows grammar.
    EXPECT_FALSE(ZCStPath("C:\\A", false) == ZCStPath("C:\\a", false));
    // Both texts normalize to the same stored form, so the kind of separator after the host does
    // not matter.
    EXPECT_TRUE(ZCStPath("\\\\h\\s", false) == ZCStPath("\\\\h/s", false));
    EXPECT_FALSE(ZCStPath() == ZCStPath());  // no reference is never the same path
    EXPECT_TRUE(ZCStPath("C:\\a", false) < ZCStPath("C:\\b", false));
    EXPECT_FALSE(ZCStPath("C:\\b", false) < ZCStPath("C:\\a", false));

    // Extensions, unlike paths, are compared without regard to case.
    EXPECT_TRUE(FM::IsSameExtension("WAV", "wav"));
    EXPECT_FALSE(FM::IsSameExtension("bundle", "bundles"));
    // Only the first 15 bytes count.
    EXPECT_TRUE(FM::IsSameExtension("abcdefghijklmnoX", "ABCDEFGHIJKLMNOY"));
}

TEST_F(ZCStPathWindows, CopiesMovesAndTakeOver)
{
    const ZCStPath failed("Users\\a", false);
    ASSERT_EQ(failed.GetError(), eFMIncompletePath);
    const ZCStPath copy(failed);
    EXPECT_EQ(copy.GetError(), eFMIllegalPathRef);  // empty, not failed with the source's code
    EXPECT_EQ(copy.GetPathRef(), nullptr);

    ZCStPath source("C:\\a\\b", false);
    ZCStPath moved(std::move(source));
    EXPECT_EQ(S(moved.GetPathString()), "C:/a\\b");
    // A moved-from path is left like a default-constructed one: no reference, and the code for an
    // illegal one.
    EXPECT_EQ(source.GetPathRef(), nullptr);
    EXPECT_EQ(source.GetError(), eFMIllegalPathRef);

    ZCStPath assigned;
    assigned = moved;
    EXPECT_TRUE(assigned == moved);
    // Assignment copies the reference, so the two paths are equal but do not share it.
    EXPECT_NE(assigned.GetPathRef(), moved.GetPathRef());
    // The cast picks the assignment from a raw reference; a null one resets the path.
    assigned = static_cast<ZTPathType*>(nullptr);
    EXPECT_EQ(assigned.GetPathRef(), nullptr);
    EXPECT_EQ(assigned.GetError(), eFMIllegalPathRef);

    ZCStPath taker;
    // The copy is made for the taker to keep, so moved still has its own reference. TakeOver must
    // also fill the cached text, which is read below.
    taker.TakeOver(moved.CreatePathRefCopy());
    EXPECT_EQ(taker.GetError(), eNoErr);
    EXPECT_EQ(S(taker.GetCachedPathString()), "C:/a\\b");
}

TEST_F(ZCStPathWindows, SplitAndLevels)
{
    const ZCStPath path("C:\\a\\b\\c", false);
    std::vector<ZCFixedString<255>> parts(1, ZCFixedString<255>("kept"));
    path.SplitPath(parts);
    // The parts are appended after "kept". The path gives five of them: "C:", "/", "a", "b" and
    // "c", with the root separator as a part of its own.
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(S(parts[0]), "kept");
    EXPECT_EQ(S(parts[1]), "C:");
    EXPECT_EQ(S(parts[2]), "/");
    EXPECT_EQ(S(parts[5]), "c");
    // Levels count back from the leaf and are joined by underscores, so 2 gives "b_c". A level
    // beyond the five parts gives the whole path, root parts included.
    EXPECT_EQ(S(path.GetStringFromPathToLevel(2)), "b_c");
    EXPECT_EQ(S(path.GetStringFromPathToLevel(0)), "");
    EXPECT_EQ(S(path.GetStringFromPathToLevel(9)), "C:_/_a_b_c");
}

TEST_F(ZCStPathWindows, UnNormalizeDropsTheLongPrefix)
{
    // The prefix is recognized with either slash, and the separators after it stay as they are.
    struct
    {
        const char* m_In;
        const char* m_Out;
    } cases[] = {{"\\\\?\\C:\\a", "C:\\a"}, {"//?/C:/a", "C:/a"}, {"C:\\a", "C:\\a"}};
    for (const auto& c : cases)
    {
        ZCFixedString<1023> text(c.m_In);
        EXPECT_EQ(FM::UnNormalizePathString(text), eNoErr);
        EXPECT_EQ(S(text), c.m_Out);
    }
}

TEST_F(ZCStPathWindows, BundlePathsUseTheWindowsModuleFolder)
{
    const ZCStPath bundle("C:\\P\\X.Bundle", false);
    // The extension matches in spite of its capital B.
    EXPECT_TRUE(FM::IsBundlePath(bundle));
    ZCStPath folder;
    // The folder is put together as text alone, so it succeeds for a bundle that is not on disk.
    ASSERT_EQ(FM::GetPathToBundleDLLFolder(bundle, folder), eNoErr);
    EXPECT_EQ(S(folder.GetPathString()), "C:/P\\X.Bundle\\Contents\\Win64");
    ASSERT_EQ(FM::GetPathToBundleResourcesFolder(bundle, folder), eNoErr);
    EXPECT_EQ(S(folder.GetNativePathString()), "C:\\P\\X.Bundle\\Contents\\Resources");
    ZCStPath back;
    // Goes up three elements from the module, past "X.dll", "Win64" and "Contents".
    EXPECT_EQ(FM::GetPathToBundleGivenMainExecutable(ZCStPath("C:\\P\\X.Bundle\\Contents\\Win64\\X.dll", false), back),
              eNoErr);
    EXPECT_TRUE(back == bundle);
    // Nothing in the Windows grammar exists here.
    ZCStPath module;
    EXPECT_EQ(FM::GetPathToBundleMainExecutable(bundle, module), -2008);
}

// --- host grammar, on real folders ---

class ZCStPathHost : public ZCTempEnvTest
{};

TEST_F(ZCStPathHost, NormalFormAndGetters)
{
    const ZCStPath path("/a/./b/../c.txt", false);
    ASSERT_TRUE(path.IsValid());
    EXPECT_EQ(S(path.GetPathString()), "/a/c.txt");
    EXPECT_EQ(S(path.GetNativePathString()), "/a/c.txt");
    EXPECT_EQ(S(path.GetPosixPathString()), "/a/c.txt");
    EXPECT_EQ(S(path.GetLeaf()), "c.txt");
    EXPECT_EQ(S(path.GetBase()), "c");
    EXPECT_EQ(S(path.GetExtension()), "txt");
    EXPECT_EQ(S(path.GetParentDirectory()), "/a");
    EXPECT_EQ(S(ZCStPath("/a", false).GetParentDirectory()), "/");
    EXPECT_EQ(S(ZCStPath("/", false).GetLeaf()), "/");
    EXPECT_EQ(S(ZCStPath("/a//b/", false).GetPathString()), "/a/b/.");
    EXPECT_EQ(S(ZCStPath("/x/a", false).GetRelativeDifference(ZCStPath("/x/a/b/c", false))), "b/c");
    // Here the common part is "/x/a": one ".." leaves "b", then "c/d" follows.
    EXPECT_EQ(S(ZCStPath("/x/a/b", false).GetRelativeDifference(ZCStPath("/x/a/c/d", false))), "../c/d");
    // The host and the Windows grammar never name the same path.
    EXPECT_FALSE(ZCStPath("/C/a", false) == ZCStPath("C:\\a", false));
}

TEST_F(ZCStPathHost, BackslashInAppendedTextJoinsAsSeparator)
{
    ZCStPath path(Root().c_str(), true);
    path.Append("sub\\deeper/x.txt");
    ASSERT_EQ(path.GetError(), eNoErr);
    EXPECT_EQ(S(path.GetPathString()), Root() + "/sub/deeper/x.txt");
    EXPECT_EQ(S(path.GetLeaf()), "x.txt");
    path.Append("..\\y");
    // The ".." cancels "x.txt", the current leaf, before "y" is joined.
    EXPECT_EQ(S(path.GetPathString()), Root() + "/sub/deeper/y");

    // Until this write the path was only text; Append neither needs nor creates the folders.
    WriteText(Root() + "/sub/deeper/y", "data");
    EXPECT_TRUE(path.IsExist());
    EXPECT_TRUE(path.IsFile(false));
    EXPECT_FALSE(path.IsFolder(false));
    EXPECT_TRUE(path.GetParent().IsFolder(false));
    EXPECT_TRUE(ZCStPath(Root().c_str(), true).IsFolder(true));
}

TEST_F(ZCStPathHost, ParentOfALongPathIsBuiltFromTheWholeText)
{
    // Each name is 60 bytes: the parent text is far beyond 255 bytes.
    std::string folder = Root();
    // Six names of 60 bytes with their slashes add 366 bytes to the root.
    for (int i = 0; i < 6; ++i)
        folder += "/" + std::string(60, static_cast<char>('a' + i));
    std::filesystem::create_directories(folder);
    const std::string file = folder + "/leaf.txt";
    WriteText(file, "x");

    const ZCStPath path(file.c_str(), true);
    ASSERT_TRUE(path.IsValid());
    EXPECT_EQ(path.GetParentDirectory().size(), 255u);  // the text getter is cut, as its type says
    const ZCStPath parent = path.GetParent();
    // GetParent must not go through the cut text getter, or it would name another folder.
    EXPECT_EQ(S(parent.GetPathString()), folder);
    EXPECT_TRUE(parent.IsFolder(false));
}

TEST_F(ZCStPathHost, WindowsGrammarNamesNothingOnDisk)
{
    // A file whose name is a Windows path text in the current folder must not be mistaken for it.
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof(old)), nullptr);
    ASSERT_EQ(chdir(Root().c_str()), 0);
    // Colon and backslash are ordinary characters in a file name here, so this makes one file
    // called "C:\x.txt" in the current folder.
    WriteText(Root() + "/C:\\x.txt", "not a drive");
    const ZCStPath windows("C:\\x.txt", true);
    // Both answers are taken while that folder is current, and checked only after the old one is
    // restored, because the current folder belongs to the whole process and later tests rely on
    // it.
    const bool exists = windows.IsExist();
    const bool isFile = windows.IsFile(true);
    ASSERT_EQ(chdir(old), 0);
    EXPECT_TRUE(windows.IsValid());
    EXPECT_FALSE(exists);
    EXPECT_FALSE(isFile);
}

TEST_F(ZCStPathHost, CachePathMirrorsBothGrammars)
{
    // The caches lie below the redirected home folder, so the expected text starts at the
    // temporary root.
    const std::string caches = Root() + "/home/.config/Tarno Audio/Caches";
    const FM::ZCStCachePath host(ZCStPath("/data/a.wav", true));
    EXPECT_EQ(host.GetError(), eNoErr);
    EXPECT_EQ(S(host.GetPathString()), caches + "/data/a.wav");
    const FM::ZCStCachePath windows(ZCStPath("D:\\Work\\a.wav", false));
    // The drive becomes a folder, as in the Posix form, so that the mirrored path fits below the
    // caches.
    EXPECT_EQ(S(windows.GetPathString()), caches + "/D/Work/a.wav");
    // Copying a cache path does not map it again.
    const FM::ZCStCachePath copy(host);
    EXPECT_TRUE(copy == host);
    // A path without a reference is not mapped to the caches folder itself; it stays empty.
    EXPECT_EQ(S(FM::ZCStCachePath(ZCStPath()).GetPathString()), "");
}

TEST_F(ZCStPathHost, BundleMainModuleOnThisSystem)
{
    const std::string bundle = Root() + "/Plug.bundle";
    std::filesystem::create_directories(bundle + "/Contents/Linux64");
    const ZCStPath path(bundle.c_str(), true);
    // An existing folder with the bundle extension is enough, even with no module inside.
    EXPECT_TRUE(FM::IsExistingBundle(path));

    ZCStPath module;
    // A bundle without its module has a code of its own, unlike a path that is no existing bundle,
    // which gives -2008.
    EXPECT_EQ(FM::GetPathToBundleMainExecutable(path, module), eBundleExecutableNotFound);
    // The module is looked up as the bundle's base name with ".so" in "Contents/Linux64". An empty
    // file will do, since it is found and not loaded.
    WriteText(bundle + "/Contents/Linux64/Plug.so", "");
    ASSERT_EQ(FM::GetPathToBundleMainExecutable(path, module), eNoErr);
    EXPECT_EQ(S(module.GetPathString()), bundle + "/Contents/Linux64/Plug.so");

    ZCStPath back;
    EXPECT_EQ(FM::GetPathToBundleGivenMainExecutable(module, back), eNoErr);
    EXPECT_TRUE(back == path);
    EXPECT_EQ(FM::GetPathToBundleMainExecutable(ZCStPath(Root().c_str(), true), module), -2008);
    // Three elements up from "/a/b/c/d.so" is "/a", which has no bundle extension.
    EXPECT_EQ(FM::GetPathToBundleGivenMainExecutable(ZCStPath("/a/b/c/d.so", true), back), -2008);
}

TEST_F(ZCStPathHost, SameFileFollowsTheDisk)
{
    WriteText(Path("f"), "x");
    std::filesystem::create_symlink(Path("f"), Path("l"));
    const ZCStPath f(Path("f").c_str(), true), l(Path("l").c_str(), true);
    // The equality operator compares the path texts, so a link and its target differ; IsSameFile
    // follows the link to the file on disk.
    EXPECT_FALSE(f == l);
    EXPECT_TRUE(FM::IsSameFile(f.GetPathRef(), l.GetPathRef()));
    // A path that names nothing on disk is not the same file as an existing one.
    EXPECT_FALSE(FM::IsSameFile(f.GetPathRef(), ZCStPath(Path("missing").c_str(), true).GetPathRef()));
}
