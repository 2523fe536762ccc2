// Module loading with a module built by the test tree, and bundles shared through the dictionary.
#include "zcbundle.h"
#include "zcdllutils.h"
#include "zcinnerprocessdictionaryclient.h"

#include "../../fm/tests/zctempenvfixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace tqTarnoV12_3_0_112;

namespace {

typedef int (*ZTAnswer)();

class ZCModuleTest : public ZCTempEnvTest
{
protected:
    FM::ZCStPath P(const std::string& relative) const { return FM::ZCStPath(Path(relative).c_str(), true); }

    // A copy of the test module under another name.
    FM::ZCStPath CopyModule(const std::string& relative) const
    {
        std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
        std::filesystem::copy_file(KQ4_FM_TEST_MODULE, Path(relative));
        return P(relative);
    }

    static int Call(ZTNativeDLLRefType* module)
    {
        Utils::ZTFunctionPointer fn = nullptr;
        if (Utils::GetSymbol(module, "KQ4TestModuleAnswer", fn) != eNoErr)
            return -1;
        return reinterpret_cast<ZTAnswer>(fn)();
    }
};

}  // namespace

TEST_F(ZCModuleTest, LoadFindReleaseAndCount)
{
    const FM::ZCStPath path(KQ4_FM_TEST_MODULE, true);
    ZTNativeDLLRefType* module = nullptr;
    ASSERT_EQ(Utils::LoadDLL(path, module), eNoErr);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Call(module), 42);
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 1);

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
    EXPECT_EQ(Utils::GetNativeDLLRefOfFunction(1, owner), eDLLNotFound);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(Utils::GetNativeDLLRefOfFunction(reinterpret_cast<long long>(&Utils::LoadDLL), owner), eNoErr);
    EXPECT_NE(owner, nullptr);
    EXPECT_NE(owner, module);

    ZTNativeDLLRefType* again = nullptr;
    ASSERT_EQ(Utils::LoadDLL(path, again), eNoErr);
    EXPECT_EQ(again, module);
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 2);
    Utils::ReleaseDLL(again);
    EXPECT_EQ(again, nullptr);
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 1);
    ZTNativeDLLRefType* last = module;
    Utils::ReleaseDLL(module);
    EXPECT_EQ(Utils::GetDLLRetainCount(last), -2);
}

TEST_F(ZCModuleTest, NamesAndFailures)
{
    CopyModule("mods/Plugin.so");
    CopyModule("mods/NoExtension");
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
        Utils::ReleaseDLL(module);
        EXPECT_EQ(Utils::TryLoadDLL(c.m_Path, module), c.m_TryLoad);
        EXPECT_EQ(module != nullptr, c.m_TryLoad == eNoErr);
        Utils::ReleaseDLL(module);
    }
}

TEST_F(ZCModuleTest, BundlesShareOneLoadThroughTheDictionary)
{
    const FM::ZCStPath bundle = P("Plug.bundle");
    CopyModule("Plug.bundle/Contents/Linux64/Plug.so");
    {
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
    FM::ZCStPath main;
    EXPECT_EQ(first.GetExecutablePath(main), eNoErr);
    EXPECT_EQ(std::string(main.GetLeaf().c_str()), "Plug.so");

    ZTNativeDLLRefType* module = first.GetNativeDLLRef();
    first.Unload();
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_EQ(first.GetError(), Utils::ZCBundle::kNotLoaded);
    EXPECT_EQ(Call(second.GetNativeDLLRef()), 42);  // the other user still holds it
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 1);
    second.Unload();
    EXPECT_EQ(Utils::GetDLLRetainCount(module), -2);

    // Without caching each bundle takes its own load.
    Utils::ZCBundle own;
    own.SetUseCaching(false);
    ASSERT_EQ(own.Load(bundle), eNoErr);
    EXPECT_EQ(Utils::GetDLLRetainCount(own.GetNativeDLLRef()), 1);
    module = own.GetNativeDLLRef();
    own.Unload();
    EXPECT_EQ(Utils::GetDLLRetainCount(module), -2);
}

TEST_F(ZCModuleTest, InternalLoadRules)
{
    CopyModule("m/Mod.so");
    std::filesystem::create_directories(Path("Empty.bundle/Contents/Linux64"));
    ZTNativeDLLRefType* module = nullptr;
    EXPECT_EQ(Utils::ZCBundle::InternalLoad(P("m/Mod.DLL"), module), eFMFileNotFound);
    EXPECT_EQ(Utils::ZCBundle::InternalLoad(P("m/Mod.so"), module), eFMFileNotFound);
    EXPECT_EQ(Utils::ZCBundle::InternalLoad(P("Empty.bundle"), module), eBundleExecutableNotFound);
    EXPECT_EQ(Utils::ZCBundle::InternalLoad(P("m/Mod.dll"), module), eNoErr);
    EXPECT_EQ(Call(module), 42);
    EXPECT_EQ(Utils::ZCBundle::InternalUnload(module), eNoErr);
    EXPECT_EQ(Utils::ZCBundle::InternalUnload(nullptr), eNoErr);

    Utils::ZCBundle kept;
    kept.SetReleaseAfterUser(false);
    kept.SetUseCaching(false);
    ASSERT_EQ(kept.Load(P("m/Mod.dll")), eNoErr);
    module = kept.GetNativeDLLRef();
    kept.Unload();
    EXPECT_EQ(Utils::GetDLLRetainCount(module), 1);  // left loaded, as asked
    Utils::ReleaseDLL(module);
}
