// The simulated console's fixture: the shipped default loads, a missing file and a broken one
// fail the engine's initialisation with every error named by file, line, column and key path,
// and a failed load leaves nothing running.
#include <algorithm>

#include "simconsoletestsupport.h"
#include "zcsurfacedriverlib.h"
#include "zsmixerparambasic.h"

namespace {

class SimConsoleFixture : public ZCSimConsoleTest
{
};

struct ZSBrokenFixture
{
    const char* m_Name;
    const char* m_Yaml;
    std::vector<std::string> m_Expected;  // each must appear in one error line
};

class BrokenFixtures : public SimConsoleFixture, public ::testing::WithParamInterface<ZSBrokenFixture>
{
};

} // namespace

TEST_F(SimConsoleFixture, MissingFileFailsTheInitialisation)
{
    m_pApi->UseFixture(m_Home + "/absent.yaml");
    EXPECT_EQ(StartEngine(), -1002);
    EXPECT_EQ(m_pEngineHandle, nullptr);
    EXPECT_FALSE(m_pApi->IsRunning());
    EXPECT_FALSE(SimSurfaceDriver_IsConsumerRunning());
    ASSERT_EQ(m_pApi->FixtureErrors().size(), 1u);
    EXPECT_NE(m_pApi->FixtureErrors()[0].find("absent.yaml"), std::string::npos);
}

TEST_F(SimConsoleFixture, BareNameComesFromTheModuleFolderAndTemplatesNoneAnswersMinus27)
{
    // The environment choice, by bare name, with and without the extension.
    for (const char* name : {"default", "default.yaml"})
    {
        setenv("KQ4_SIM_FIXTURE", name, 1);
        ASSERT_EQ(StartEngine(), 0) << name;
        StopEngine();
    }
    m_pApi->UseFixtureText("fixture: 1\nconsole: {templates: none}\n");
    ASSERT_EQ(StartEngine(), 0);
    EXPECT_EQ(m_pRx->PerformStartup(true, ""), -27);
    m_pApi->SetStartupResult(-16003);
    EXPECT_EQ(m_pRx->PerformStartup(true, ""), -16003);
    // State comes from the fixture only: without console.versions there is no versions record.
    tqMixerNS::ZSMixerParamVersions versions;
    EXPECT_EQ(m_pRx->GetMixerParam(&versions), -1);
}

TEST_F(SimConsoleFixture, InjectedInitFailureLeavesNothingBound)
{
    m_pApi->FailInit(-16107);
    EXPECT_EQ(StartEngine(), -16107);
    EXPECT_FALSE(m_pApi->IsRunning());
    EXPECT_EQ(g_pRx_App, nullptr);
}

TEST_F(SimConsoleFixture, FaultsFromTheFixtureApply)
{
    m_pApi->UseFixtureText("fixture: 1\nfaults:\n  set: {4009: -7}\n  command: {2002: {result: -19, send: 0}}\n");
    ASSERT_EQ(StartEngine(), 0);
    tqMixerNS::ZSMixerParam lock(4009);
    EXPECT_EQ(m_pRx->SetMixerParam(&lock), -7);
}

TEST_P(BrokenFixtures, EveryErrorIsNamedAndNothingStarts)
{
    const ZSBrokenFixture& f = GetParam();
    m_pApi->UseFixtureText(f.m_Yaml);
    EXPECT_EQ(StartEngine(), -1017);
    EXPECT_FALSE(m_pApi->IsRunning());
    const std::vector<std::string> errors = m_pApi->FixtureErrors();
    EXPECT_EQ(errors.size(), f.m_Expected.size()) << ::testing::PrintToString(errors);
    for (const std::string& expected : f.m_Expected)
    {
        const bool found = std::any_of(errors.begin(), errors.end(),
                                       [&](const std::string& e) { return e.find(expected) != std::string::npos; });
        EXPECT_TRUE(found) << expected << " not in " << ::testing::PrintToString(errors);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFixtures,
    ::testing::Values(
        ZSBrokenFixture{"NoVersion", "console: {this_host: a}\n", {"fixture text:1:1: fixture: missing"}},
        ZSBrokenFixture{"UnknownKeys", "fixture: 1\nmixr: {}\nconsole: {tempaltes: none}\n",
                        {"fixture text:2:1: mixr: unknown key", "fixture text:3:11: console.tempaltes: unknown key"}},
        ZSBrokenFixture{"WrongTypes", "fixture: 1\nsettings: {4004: many, abc: 1}\nmixer: {config_index: 5}\n",
                        {"settings.4004: expected a 32-bit number", "settings.abc: expected a parameter type id",
                         "mixer.config_index: 5 is not a configuration"}},
        ZSBrokenFixture{"BadTemplates", "fixture: 2\nconsole: {templates: maybe}\n",
                        {"fixture: 2 is not a known fixture version", "console.templates: \"maybe\""}},
        ZSBrokenFixture{"PositiveFault", "fixture: 1\nfaults: {get: {4004: 3}}\n",
                        {"faults.get.4004: a fault code is negative"}},
        ZSBrokenFixture{"TypesTheConsoleCannotHold", "fixture: 1\nsettings: {4500: 1}\ntexts: {4004: abc}\n",
                        {"settings.4500: 4500 is not a parameter type", "texts.4004: 4004 is not a text parameter"}},
        ZSBrokenFixture{"NotYaml", "fixture: [1\n", {"fixture text:"}}),
    [](const ::testing::TestParamInfo<ZSBrokenFixture>& info) { return std::string(info.param.m_Name); });

TEST_F(SimConsoleFixture, RecordFactoryFillsItsOwnPartOrAnswersTheInjectedCode)
{
    ZSMixerAppInitInfo info;
    std::memset(info.m_LibraryWords, 0x5A, sizeof info.m_LibraryWords);
    ASSERT_EQ(ZCRx_App::GetMixerAppInitInfo(ZCFixedString<127>("KQ4"), info), 0);
    EXPECT_EQ(info.m_LibraryWords[0], 0u);
    EXPECT_EQ(info.m_LibraryWords[23], 0u);
    // The application's initial values beyond byte 227 stay.
    EXPECT_EQ(info.m_ShowCachingText, 1);
    EXPECT_EQ(info.m_Reserved416, -1);
    EXPECT_EQ(info.m_Values542.m_Values[23], 2);
    EXPECT_EQ(info.m_MenuCreationOptions.m_FontSize, 14);

    SimSurfaceDriver_SetFactoryResult(-3);
    EXPECT_EQ(StartEngine(), -3);
    EXPECT_FALSE(m_pApi->IsRunning());
    SimSurfaceDriver_SetFactoryResult(0);
}

TEST_F(SimConsoleFixture, PluginHelpersRecordTheirCalls)
{
    SimSurfaceDriver_ClearPluginHelperCalls();
    PluginHelper_InitTarnoManagers();
    ZTTarnoPluginHandle handle = nullptr;
    void* instance = reinterpret_cast<void*>(1);
    ZTTarnoPluginSetupEntry entry = nullptr;
    ASSERT_EQ(PluginHelper_LoadTarnoPlugin("Modules\\Overview.bundle", "OverviewSetupInterfaces", &handle, &instance,
                                           &entry, 0x4F564B51),
              0);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(instance, nullptr);
    EXPECT_EQ(PluginHelper_ShowTarnoPlugin(handle, 77), 0);
    EXPECT_EQ(PluginHelper_HideTarnoPlugin(nullptr), -1);
    PluginHelper_UnloadTarnoPlugin(handle);
    PluginHelper_ReleaseTarnoManagers();
    const std::vector<std::string> calls = SimSurfaceDriver_PluginHelperCalls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0], "PluginHelper_InitTarnoManagers()");
    EXPECT_EQ(calls[1], "PluginHelper_LoadTarnoPlugin(Modules\\Overview.bundle, OverviewSetupInterfaces, 1331055441)");
    EXPECT_NE(calls[2].find(", 77)"), std::string::npos);
    EXPECT_EQ(calls[5], "PluginHelper_ReleaseTarnoManagers()");
}
