// The logging facade: the per-module proxies over one shared state, the level gate and the record
// each log site hands to the back end. Tests here install back ends into the process-wide shared
// state and always take them out again (ZCLogCapture restores the previous one).
#include "zlog.h"
#include "zlogcapture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

using namespace tqTarnoV12_3_0_112::Utils;

namespace {

int g_Formatted = 0;

// Counts how often a log message was actually formatted.
const char* Counted(const char* text)
{
    ++g_Formatted;
    return text;
}

class ZCMixerSite
{
public:
    int LogFailure(int level, const std::string& path, int err)
    {
        ZLOG(level, "open failed: " << path << " err " << err << Counted(""));
        return __LINE__ - 1;
    }
    int LogCommon(const char* text)
    {
        ZLOG_CAT(6, "MxCOMMON", text);
        return __LINE__ - 1;
    }
    template <typename T>
    int LogTemplate(T value)
    {
        ZLOG(5, value);
        return __LINE__ - 1;
    }
};

void* OwnModuleBase()
{
    Dl_info info;
    EXPECT_NE(dladdr(reinterpret_cast<const void*>(&OwnModuleBase), &info), 0);
    return info.dli_fbase;
}

// The executable's export, found the way every module finds it.
ZSLoggerProxy* ExecutableProxy()
{
    ZTLoggerEntryFunc entry = TLogFindMainModuleEntry();
    EXPECT_NE(entry, nullptr);
    return entry ? entry() : nullptr;
}

}  // namespace

TEST(TLogProxy, NoBackEndIsANoOp)
{
    ZSLoggerProxy* proxy = tlog_get_logger_proxy_instance_v8();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(tlog_get_logger_proxy_instance_v8(), proxy);
    EXPECT_EQ(ExecutableProxy(), proxy);
    EXPECT_EQ(proxy->m_Funcs.m_Reserved, 0u);
    EXPECT_EQ(proxy->m_hModule, OwnModuleBase());
    ASSERT_NE(proxy->m_pShared, nullptr);
    ASSERT_EQ(proxy->m_pShared->m_pTable, nullptr);
    for (int level = -1; level <= 8; ++level)
        EXPECT_FALSE(proxy->m_Funcs.m_pIsEnabled(level, nullptr)) << level;

    g_Formatted = 0;
    ZCMixerSite site;
    site.LogFailure(0, "x", 1);
    site.LogFailure(6, "x", 1);
    EXPECT_EQ(g_Formatted, 0);
}

TEST(TLogProxy, LevelGateAndRecordFields)
{
    ZCLogCapture capture(6);
    ZCMixerSite site;
    g_Formatted = 0;

    site.LogFailure(7, "/a/b", -1002);  // above the gate: not formatted, not logged
    EXPECT_EQ(g_Formatted, 0);
    EXPECT_TRUE(capture.Records().empty());
    EXPECT_EQ(capture.EnabledQueries(), 1);

    const int line = site.LogFailure(4, "/a/b", -1002);
    EXPECT_EQ(g_Formatted, 1);
    const int commonLine = site.LogCommon("shared");
    site.LogTemplate(42);

    const std::vector<ZSCapturedLog> records = capture.Records();
    ASSERT_EQ(records.size(), 3u);
    const ZSCapturedLog& r = records[0];
    EXPECT_EQ(r.m_One, 1);
    EXPECT_NE(r.m_File.find("zlog_test.cpp"), std::string::npos) << r.m_File;
    EXPECT_EQ(r.m_Line, line);
    EXPECT_EQ(r.m_Function, "ZCMixerSite::LogFailure");
    EXPECT_EQ(r.m_Level, 4);
    EXPECT_EQ(r.m_Domain, "MIXER");
    EXPECT_EQ(r.m_Blanks, "   ");
    EXPECT_EQ(r.m_Category, "general");
    EXPECT_EQ(r.m_Zero, 0u);
    EXPECT_EQ(r.m_Text, "open failed: /a/b err -1002");
    EXPECT_EQ(r.m_Length, r.m_Text.size());
    EXPECT_EQ(r.m_Module, tlog_get_logger_proxy_instance_v8()->m_hModule);

    EXPECT_EQ(records[1].m_Category, "MxCOMMON");
    EXPECT_EQ(records[1].m_Line, commonLine);
    EXPECT_EQ(records[1].m_Text, "shared");
    EXPECT_EQ(records[2].m_Function, "ZCMixerSite::LogTemplate");
    EXPECT_EQ(records[2].m_Text, "42");
}

TEST(TLogProxy, LongMessageIsCutAt2047)
{
    ZCLogCapture capture;
    const std::string longText(3000, 'q');
    ZLOG(6, longText << "tail");
    const std::vector<ZSCapturedLog> records = capture.Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].m_Length, 2047u);
    EXPECT_EQ(records[0].m_Text, std::string(2047, 'q'));
}

TEST(TLogProxy, QualifiedFunctionNames)
{
    struct Case
    {
        const char* pretty;
        const char* expected;
    };
    const Case cases[] = {
        {"int ZCMixerApp::Initialize()", "ZCMixerApp::Initialize"},
        {"static void tqTarnoV12_3_0_112::Utils::ZCStMemObj::Swap(ZCStMemObj&, ZCStMemObj&)", "ZCStMemObj::Swap"},
        {"tqMixerNS::ZCRx_App::ZCRx_App()", "ZCRx_App::ZCRx_App"},
        {"virtual tqMixerNS::ZCRx_App::~ZCRx_App()", "ZCRx_App::~ZCRx_App"},
        {"const char* ns::Cls::Name() const", "Cls::Name"},
        {"std::map<int, int> ns::Cls::Map(int)", "Cls::Map"},
        {"void ns::Holder<T>::Put(T) [with T = int]", "Holder::Put"},
        {"bool ns::Key::operator<(const ns::Key&) const", "Key::operator<"},
        {"void ns::Functor::operator()(int)", "Functor::operator()"},
        {"ZCFixedStringBase& operator<<(ZCFixedStringBase&, int)", "operator<<"},
        {"ns::Cls::Method()::<lambda(int)>", "Cls::Method"},
        {"int main(int, char**)", "main"},
        {"void {anonymous}::Helper()", "{anonymous}::Helper"},
        {"void (anonymous namespace)::Helper()", "(anonymous namespace)::Helper"},
        {"int (anonymous namespace)::ZCSite::Log(int, const char *)", "ZCSite::Log"},
        {"auto ns::Cls::Method()::(anonymous class)::operator()(int) const", "Cls::Method"},
    };
    for (const Case& c : cases)
    {
        char out[256];
        TLogQualifiedFunctionName(c.pretty, out, sizeof(out));
        EXPECT_STREQ(out, c.expected) << c.pretty;
    }
    char tiny[6];
    TLogQualifiedFunctionName("void Abcdef::Ghijk()", tiny, sizeof(tiny));
    EXPECT_STREQ(tiny, "Abcde");
}

// A second module (loaded here with dlopen) joins the executable's shared state with a proxy of
// its own, logs into the same back end with its own handle, and leaves the state when unloaded.
TEST(TLogProxy, ModulesShareOneState)
{
    ZSLoggerProxy* mainProxy = tlog_get_logger_proxy_instance_v8();
    ZSLoggerSharedState* shared = mainProxy->m_pShared;
    const int32_t before = __atomic_load_n(&shared->m_UseCount, __ATOMIC_ACQUIRE);
    ASSERT_GE(before, 2);  // the executable and the foundation library already share it

    void* module = dlopen(KQ4_TLOG_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto moduleProxy = reinterpret_cast<ZSLoggerProxy* (*)()>(dlsym(module, "tlog_test_module_proxy"));
    auto moduleLog = reinterpret_cast<void (*)(int, const char*)>(dlsym(module, "tlog_test_module_log"));
    ASSERT_NE(moduleProxy, nullptr);
    ASSERT_NE(moduleLog, nullptr);

    ZSLoggerProxy* proxy = moduleProxy();
    ASSERT_NE(proxy, nullptr);
    EXPECT_NE(proxy, mainProxy);
    EXPECT_EQ(proxy->m_pShared, shared);
    EXPECT_EQ(__atomic_load_n(&shared->m_UseCount, __ATOMIC_ACQUIRE), before + 1);
    EXPECT_EQ(moduleProxy(), proxy);
    EXPECT_EQ(__atomic_load_n(&shared->m_UseCount, __ATOMIC_ACQUIRE), before + 1);

    Dl_info info;
    ASSERT_NE(dladdr(reinterpret_cast<const void*>(moduleProxy), &info), 0);
    EXPECT_EQ(proxy->m_hModule, info.dli_fbase);
    EXPECT_NE(proxy->m_hModule, mainProxy->m_hModule);

    {
        ZCLogCapture capture(6);
        moduleLog(7, "dropped");
        moduleLog(6, "kept");
        const std::vector<ZSCapturedLog> records = capture.Records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].m_Text, "module: kept");
        EXPECT_EQ(records[0].m_Module, proxy->m_hModule);
        EXPECT_EQ(records[0].m_Function, "ZCTestModuleSite::Emit");
    }

    // Unloading runs the module's exit handler: its share is dropped, the state lives on.
    ASSERT_EQ(dlclose(module), 0);
    EXPECT_EQ(__atomic_load_n(&shared->m_UseCount, __ATOMIC_ACQUIRE), before);
}

// A disabled site reads only its module's cached flag: the flag must follow every install and
// uninstall, also for a module loaded while a back end is already installed, and a module's site
// must go quiet (and ask nothing) once the back end is gone.
TEST(TLogProxy, ModuleFlagFollowsTheBackEndForModulesLoadedBeforeAndAfterIt)
{
    void* module = nullptr;
    void (*moduleLog)(int, const char*) = nullptr;
    {
        ZCLogCapture capture(6);
        module = dlopen(KQ4_TLOG_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        moduleLog = reinterpret_cast<void (*)(int, const char*)>(dlsym(module, "tlog_test_module_log"));
        ASSERT_NE(moduleLog, nullptr);
        moduleLog(6, "loaded under a back end");
        ZCMixerSite site;
        site.LogCommon("executable");
        const std::vector<ZSCapturedLog> records = capture.Records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[0].m_Text, "module: loaded under a back end");
        EXPECT_EQ(records[1].m_Text, "executable");
    }
    // Uninstalled: the executable's site formats nothing.
    g_Formatted = 0;
    ZCMixerSite().LogFailure(0, "x", 1);
    EXPECT_EQ(g_Formatted, 0);
    {
        ZCLogCapture again(6);
        moduleLog(6, "installed again");
        EXPECT_EQ(again.Records().size(), 1u);
        EXPECT_EQ(again.EnabledQueries(), 1);
    }
    ASSERT_EQ(dlclose(module), 0);
    // A site of the executable still follows installs after the module's flag left the list.
    ZCLogCapture last(6);
    ZCMixerSite().LogCommon("after the module");
    EXPECT_EQ(last.Records().size(), 1u);
}

// In a program that does not export the entry, each module makes a null proxy over a state of its
// own (use count 1) and logs nowhere. Run as a separate process, so this process's state is untouched.
TEST(TLogProxy, WithoutTheExportEveryModuleHasItsOwnState)
{
    const char* argv[] = {KQ4_TLOG_NOEXPORT_PROBE, KQ4_TLOG_TEST_MODULE, nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, KQ4_TLOG_NOEXPORT_PROBE, nullptr, nullptr, const_cast<char* const*>(argv), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the probe's exit code names the failed check";
}

namespace {

int g_BackEndLogs = 0;
bool AnyLevel(int32_t, const void*)
{
    return true;
}
int64_t CountLog(const ZSLogRecord*, const char*, uint64_t, void*)
{
    ++g_BackEndLogs;
    return 0;
}

// Runs in a child process: the executable's exit handler runs first, while a loaded module still
// shares the state. Returns the number of the failed check, 0 when all held.
int ExecutableReleasesFirst()
{
    ZSLoggerProxy* mainProxy = tlog_detail::ModuleProxy();
    ZSLoggerSharedState* shared = mainProxy->m_pShared;
    const int32_t withoutModule = shared->m_UseCount;
    void* module = dlopen(KQ4_TLOG_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return 1;
    auto moduleProxy = reinterpret_cast<ZSLoggerProxy* (*)()>(dlsym(module, "tlog_test_module_proxy"));
    auto moduleLog = reinterpret_cast<void (*)(int, const char*)>(dlsym(module, "tlog_test_module_log"));
    if (moduleProxy == nullptr || moduleLog == nullptr)
        return 2;

    tlog_detail::ReleaseModuleProxy();  // the executable's exit handler
    if (shared->m_UseCount != withoutModule)
        return 3;  // the executable's share is gone, the module's is not

    // The state is alive: a back end installed through the module's proxy receives its log lines.
    ZSLoggerFuncTable table = {};
    table.m_pLog = &CountLog;
    table.m_pIsEnabled = &AnyLevel;
    TLogInstallBackEnd(moduleProxy(), &table);
    moduleLog(6, "after the executable let go");
    if (g_BackEndLogs != 1)
        return 4;
    TLogInstallBackEnd(moduleProxy(), nullptr);
    dlclose(module);
    if (shared->m_UseCount != withoutModule - 1)
        return 5;
    return 0;
}

}  // namespace

TEST(TLogProxyDeathTest, AModuleKeepsTheStateAfterTheExecutableReleasedIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(ExecutableReleasesFirst()), ::testing::ExitedWithCode(0), "");
}
