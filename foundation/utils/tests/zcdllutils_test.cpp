// Module loading with a module built by the test tree, and bundles shared through the dictionary.
#include "zcbundle.h"
#include "zcdllutils.h"
#include "zcinnerprocessdictionaryclient.h"
#include "zcmodulefile.h"

#include <sys/stat.h>

#include <cstdio>

#include "../../fm/tests/zctempenvfixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace tqTarnoV12_3_0_112;

namespace {

// GetSymbol hands back a generic function pointer, which has to be cast to the function's real
// signature before it is called.
typedef int (*ZTAnswer)();

// Adds to the temporary-folder fixture what the module tests share: paths in the library's own
// type, copies of the test module under chosen names, and a call into a loaded module that proves
// it really works.
class ZCModuleTest : public ZCTempEnvTest
{
protected:
    FM::ZCStPath P(const std::string& relative) const { return FM::ZCStPath(Path(relative).c_str(), true); }

    // A copy of the test module under another name.
    FM::ZCStPath CopyModule(const std::string& relative) const
    {
        // copy_file does not create missing folders, so the parent is made first. It also fails
        // when the target exists, so a test copies to each name only once.
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        std::filesystem::copy_file(KQ4_FM_TEST_MODULE, Path(relative));
        return P(relative);
    }

    // Gives -1 when the symbol is not found, which cannot be mistaken for the module's answer of
    // 42.
    static int Call(ZTNativeDLLRefType* module)
    {
        Utils::ZTFunctionPointer fn = nullptr;
        if (Utils::GetSymbol(module, "KQ4TestModuleAnswer", fn) != eNoErr)
            return -1;
        return reinterpret_cast<ZTAnswer>(fn)();
    }
};

}  // namespace

// Follows one module through its whole life; the retain count is checked after each step that
// could change it.
TEST_F(ZCModuleTest, LoadFindReleaseAndCount)
{
    const FM::ZCStPath path(KQ4_FM_TEST_MODULE, true);
    ZTNativeDLLRefType* module = nullptr;
    ASSERT_EQ(Utils::LoadDLL(path, module), eNoErr);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Call(module), 42);
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 1);

    // Starts as a non-null value so that the null check below proves that a failed GetSymbol
    // resets its output.
    Utils::ZTFunctionPointer fn = reinterpret_cast<Utils::ZTFunctionPointer>(1);
    EXPECT_EQ(Utils::GetSymbol(module, "NoSuchSymbol", fn), -1);
    EXPECT_EQ(fn, nullptr);
    EXPECT_EQ(Utils::GetSymbolIfExist(module, "NoSuchSymbol"), nullptr);
    EXPECT_NE(Utils::GetSymbolIfExist(module, "KQ4TestModuleName"), nullptr);

    // The module of an address, without a load of its own.
    ZTNativeDLLRefType* owner = nullptr;
    const long long address = reinterpret_cast<long long>(Utils::GetSymbol(module, "KQ4TestModuleAnswer"));
    EXPECT_EQ(Utils::GetNativeDLLRefOfFunction(address, owner), eNoErr);
    EXPECT_EQ(owner, module);
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 1);
    // Address 1 belongs to no module. The owner found above must be reset to null, not left
    // standing beside the error.
    EXPECT_EQ(Utils::GetNativeDLLRefOfFunction(1, owner), eDLLNotFound);
    EXPECT_EQ(owner, nullptr);
    // LoadDLL itself lives outside the test module, so its address must lead to a different owner.
    EXPECT_EQ(Utils::GetNativeDLLRefOfFunction(reinterpret_cast<long long>(&Utils::LoadDLL), owner), eNoErr);
    EXPECT_NE(owner, nullptr);
    EXPECT_NE(owner, module);

    // A second load of the same path gives the same handle and raises the count to 2, so each load
    // needs a release of its own.
    ZTNativeDLLRefType* again = nullptr;
    ASSERT_EQ(Utils::LoadDLL(path, again), eNoErr);
    EXPECT_EQ(again, module);
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 2);
    Utils::ReleaseDLL(again);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 1);
    // ReleaseDLL nulls the variable it is given, so the handle is copied first. Afterwards the
    // copy serves only to ask for the count, where -2 is the answer for a module that is no longer
    // loaded.
    ZTNativeDLLRefType* last = module;
    Utils::ReleaseDLL(module);
    EXPECT_EQ(Utils::GetDLLRetainCount(last), -2);
}

// Runs LoadDLL and TryLoadDLL over the same paths. Their codes differ only where no file is found:
// eFMIllegalPathRef from the first, eFMFileNotFound from the second.
TEST_F(ZCModuleTest, NamesAndFailures)
{
    // Only the .so file is put on disk, so the .dll and .DLL rows can succeed only if the name is
    // mapped to it.
    CopyModule("mods/Plugin.so");
    CopyModule("mods/NoExtension");
    // This file exists but holds plain text, so its error comes from the content and differs from
    // that of a missing file.
    WriteText(Path("mods/Bad.so"), "not a module");

    struct
    {
        FM::ZCStPath m_Path;
        int m_Load;     // LoadDLL
        int m_TryLoad;  // TryLoadDLL
    } cases[] = {
        {P("mods/Plugin.so"), eNoErr, eNoErr},
        {P("mods/Plugin.dll"), eNoErr, eNoErr},  // the Windows name of the same module
        {P("mods/Plugin.DLL"), eNoErr, eNoErr},
        {P("mods/NoExtension"), eNoErr, eNoErr},  // loaded as it stands, nothing added
        {P("mods/Missing.dll"), eFMIllegalPathRef, eFMFileNotFound},
        {P("mods/Bad.so"), -2012, -2012},
        {FM::ZCStPath("C:\\mods\\Plugin.dll", false), eFMIllegalPathRef, eFMFileNotFound},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Path.GetPathString().c_str());
        ZTNativeDLLRefType* module = nullptr;
        EXPECT_EQ(Utils::LoadDLL(c.m_Path, module), c.m_Load);
        if (module)
        {
            EXPECT_EQ(Call(module), 42);
        }
        // Drops the first load and leaves the variable null, so the result checked below comes
        // from TryLoadDLL alone. Failed rows pass through here too, with nothing to release.
        Utils::ReleaseDLL(module);
        EXPECT_EQ(Utils::TryLoadDLL(c.m_Path, module), c.m_TryLoad);
        // The handle must be non-null exactly when success is expected.
        EXPECT_EQ(module != nullptr, c.m_TryLoad == eNoErr);
        Utils::ReleaseDLL(module);
    }
}

TEST_F(ZCModuleTest, BundlesShareOneLoadThroughTheDictionary)
{
    const FM::ZCStPath bundle = P("Plug.bundle");
    // The executable sits under Contents/Linux64 and carries the bundle's name: Plug.bundle leads
    // to Plug.so.
    CopyModule("Plug.bundle/Contents/Linux64/Plug.so");
    {
        // Sharing depends on the dictionary library, so the test stops here with its path if it
        // cannot be used. The block ends the probe before any bundle is loaded.
        Utils::ZCInnerProcessDictionaryClient probe(nullptr, nullptr, 0);
        ASSERT_EQ(probe.GetError(), eNoErr) << "the dictionary library is missing: " << probe.GetLibraryPath().c_str();
    }

    Utils::ZCBundle first, second;
    EXPECT_EQ(first.GetError(), Utils::ZCBundle::kNotLoaded);
    ASSERT_EQ(first.Load(bundle), eNoErr);
    ASSERT_EQ(second.Load(bundle), eNoErr);
    EXPECT_TRUE(first.IsLoaded());
    EXPECT_EQ(first.GetNativeDLLRef(), second.GetNativeDLLRef());
    EXPECT_EQ(Utils::GetDLLRetainCount(first.GetNativeDLLRef()), 1);  // one load, two users
    EXPECT_NE(first.GetFunctionPointerForName("KQ4TestModuleAnswer"), nullptr);
    // The bundle was loaded by its folder; the path returned here must be that of the module file
    // inside it.
    FM::ZCStPath main;
    EXPECT_EQ(first.GetExecutablePath(main), eNoErr);
    EXPECT_EQ(std::string(main.GetLeaf().c_str()), "Plug.so");

    // Kept in a local, because the count is still asked for after both bundles have given up the
    // module.
    ZTNativeDLLRefType* module = first.GetNativeDLLRef();
    first.Unload();
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_EQ(first.GetError(), Utils::ZCBundle::kNotLoaded);
    EXPECT_EQ(Call(second.GetNativeDLLRef()), 42);  // the other user still holds it
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 1);
    // The last user's Unload() is the one that releases the shared load, so the count goes from 1
    // to -2.
    second.Unload();
    EXPECT_EQ(Utils::GetDLLRetainCount(module), -2);

    // Without caching each bundle takes its own load.
    Utils::ZCBundle own;
    // Set before Load(), which is where the choice between a shared load and an own one takes
    // effect.
    own.SetUseCaching(false);
    ASSERT_EQ(own.Load(bundle), eNoErr);
    EXPECT_EQ(Utils::GetDLLRetainCount(own.GetNativeDLLRef()), 1);
    module = own.GetNativeDLLRef();
    own.Unload();
    EXPECT_EQ(Utils::GetDLLRetainCount(module), -2);
}

// InternalLoad is stricter about names than LoadDLL: m/Mod.dll finds Mod.so, while the upper-case
// .DLL and the real name Mod.so are both refused as not found.
TEST_F(ZCModuleTest, InternalLoadRules)
{
    CopyModule("m/Mod.so");
    // A bundle with the right folders but no module in them, which has an error code of its own,
    // apart from a missing file.
    std::filesystem::create_directories(Path("Empty.bundle/Contents/Linux64"));
    ZTNativeDLLRefType* module = nullptr;
    EXPECT_EQ(Utils::ZCBundle::InternalLoad(P("m/Mod.DLL"), module), eFMFileNotFound);
    EXPECT_EQ(Utils::ZCBundle::InternalLoad(P("m/Mod.so"), module), eFMFileNotFound);
    EXPECT_EQ(Utils::ZCBundle::InternalLoad(P("Empty.bundle"), module), eBundleExecutableNotFound);
    EXPECT_EQ(Utils::ZCBundle::InternalLoad(P("m/Mod.dll"), module), eNoErr);
    EXPECT_EQ(Call(module), 42);
    EXPECT_EQ(Utils::ZCBundle::InternalUnload(module), eNoErr);
    // Unloading null counts as success, so a caller needs no check of its own.
    EXPECT_EQ(Utils::ZCBundle::InternalUnload(nullptr), eNoErr);

    // With release after use switched off, Unload() must leave the module in the process.
    Utils::ZCBundle kept;
    kept.SetReleaseAfterUser(false);
    kept.SetUseCaching(false);
    ASSERT_EQ(kept.Load(P("m/Mod.dll")), eNoErr);
    module = kept.GetNativeDLLRef();
    kept.Unload();
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 1);  // left loaded, as asked
    // The bundle did not release its load, so the test does it here.
    Utils::ReleaseDLL(module);
}

// A module file is checked against its own headers before the loader maps it: a truncated copy (at
// any length) is refused with the reason and the path instead of crashing the loader with a bus
// error; so is a FIFO (at once, without waiting for a writer) or a folder in a module's place.
TEST_F(ZCModuleTest, BrokenModuleFilesAreRefusedBeforeLoading)
{
    // The whole module is read into memory so that copies can be cut at chosen lengths.
    std::string bytes;
    {
        FILE* f = std::fopen(KQ4_FM_TEST_MODULE, "rb");
        ASSERT_NE(f, nullptr);
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    // Above 4096 bytes, half the file is still more than 2048, so Half.so keeps its full 64-byte
    // header and is cut somewhere after it.
    ASSERT_GT(bytes.size(), 4096u);
    std::filesystem::create_directories(Path("broken"));
    // Nothing ever opens this FIFO for writing, so a check that opened it in the ordinary blocking
    // way would hang the test.
    ASSERT_EQ(::mkfifo(Path("broken/Fifo.so").c_str(), 0600), 0);
    std::filesystem::create_directories(Path("broken/Folder.so"));

    struct
    {
        std::string m_Name;
        size_t m_Length;  // of the module's bytes; npos: not written here
        // A part of the expected message. Empty.so lacks even the 64-byte ELF header, so its text
        // is fixed; Header.so has just that header, and the row leaves open which later part is
        // reported.
        const char* m_Reason;
    } cases[] = {
        {"Empty.so", 0, "truncated: 0 bytes, its ELF header reach byte 64"},
        {"Header.so", 64, "truncated: 64 bytes, its "},
        {"Half.so", bytes.size() / 2, "truncated: "},
        {"AllButOne.so", bytes.size() - 1, "truncated: "},
        {"Text.so", std::string::npos, "not an ELF file"},
        {"Fifo.so", std::string::npos, "not a regular file"},
        {"Folder.so", std::string::npos, "not a regular file"},
    };
    // At 200 bytes the text is longer than an ELF header, so it is refused for its content and not
    // for its length.
    WriteText(Path("broken/Text.so"), std::string(200, 'x'));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        const std::string path = Path("broken/" + c.m_Name);
        // The npos rows already have their file, FIFO or folder in place and must not be written
        // over.
        if (c.m_Length != std::string::npos)
            WriteText(path, bytes.substr(0, c.m_Length));
        std::string reason;
        EXPECT_EQ(Utils::CheckModuleFile(path, &reason), Utils::eModuleFileMalformed);
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the path.
        EXPECT_EQ(reason.rfind(path + ": ", 0), 0u) << reason;
        EXPECT_NE(reason.find(c.m_Reason), std::string::npos) << reason;
        ZTNativeDLLRefType* module = nullptr;
        std::string loadReason;
        // The loader must pass the check's refusal on: the code Bad.so gives above, no handle, and
        // the same reason word for word.
        EXPECT_EQ(Utils::TryLoadDLL(FM::ZCStPath(path.c_str(), true), module, &loadReason), -2012);
        EXPECT_EQ(module, nullptr);
        EXPECT_EQ(loadReason, reason);
    }
    // The whole module passes and loads; a missing one names its path and the system's words.
    std::string reason;
    EXPECT_EQ(Utils::CheckModuleFile(KQ4_FM_TEST_MODULE, &reason), Utils::eModuleFileOk) << reason;
    const std::string missing = Path("broken/Missing.so");
    EXPECT_EQ(Utils::CheckModuleFile(missing, &reason), Utils::eModuleFileMissing);
    // Compared whole, so the path, the separator and the system's text for a missing file are all
    // fixed.
    EXPECT_EQ(reason, missing + ": No such file or directory");
}
