// The simulated console's fixture: the shipped default loads, a missing file and a broken one
// fail the engine's initialisation with every error named by file, line, column and key path,
// and a failed load leaves nothing running.
#include <algorithm>

#include "simconsoletestsupport.h"
#include "zcsurfacedriverlib.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamsurfacestatus.h"

namespace {

// Starts the simulated engine on good, broken and missing fixtures and checks the code it answers,
// the errors it lists and whether anything is left running. A test chooses its fixture or injects
// its fault before StartEngine, because the start is what reads the fixture, and asks the console
// through m_pRx only after a start that answered 0. Broken texts share one parameterised body, and
// the tables below feed it a text together with the errors it must cause. The last tests call the
// surface driver library instead: its record factory, its plugin calls and its plugin path rule.
// What they inject goes through free functions, not through the test object, so they take it back
// themselves.
class SimConsoleFixture : public ZCSimConsoleTest
{};

// One broken text with its errors. It is used as the parameter of BrokenFixtures, so a new case
// needs an entry in a table and no new test body.
struct ZSBrokenFixture
{
    // Becomes the last part of the test's name through the lambda that ends each table. GoogleTest
    // takes only letters, digits and underscores there, and a name may not occur twice in one
    // table.
    const char* m_Name;
    // Handed over as text and not as a file, which is why the places in the expected errors begin
    // with "fixture text" where a file's name would stand.
    std::string m_Yaml;
    std::vector<std::string> m_Expected;  // each must appear in one error line
};

// The first base brings the engine members and the second brings GetParam, which TEST_P needs.
class BrokenFixtures : public SimConsoleFixture, public ::testing::WithParamInterface<ZSBrokenFixture>
{};

}  // namespace

TEST_F(SimConsoleFixture, MissingFileFailsTheInitialisation)
{
    // The test never creates this file in the home folder. A missing file answers -1002, apart
    // from the -1017 that a fixture with errors in it answers.
    m_pApi->UseFixture(m_Home + "/absent.yaml");
    EXPECT_EQ(StartEngine(), -1002);
    // A failed start must leave no handle, no running engine and no consumer in the surface
    // driver. Each is asked separately, since one could be left behind without the others.
    EXPECT_EQ(m_pEngineHandle, nullptr);
    EXPECT_FALSE(m_pApi->IsRunning());
    EXPECT_FALSE(SimSurfaceDriver_IsConsumerRunning());
    ASSERT_EQ(m_pApi->FixtureErrors().size(), 1u);
    // Only the file's name is looked for, so the check does not depend on where the home folder
    // lies.
    EXPECT_NE(m_pApi->FixtureErrors()[0].find("absent.yaml"), std::string::npos);
}

TEST_F(SimConsoleFixture, BareNameComesFromTheModuleFolderAndTemplatesNoneAnswersMinus27)
{
    // The environment choice, by bare name, with and without the extension.
    for (const char* name : {"default", "default.yaml"})
    {
        // The last argument lets the second round replace the first round's value. The variable
        // stays set after the loop, so the rest of the test relies on a text given by
        // UseFixtureText winning over it.
        setenv("KQ4_SIM_FIXTURE", name, 1);
        ASSERT_EQ(StartEngine(), 0) << name;
        // The engine is stopped within the loop so that the next name is read by a fresh start and
        // not met by an engine already running.
        StopEngine();
    }
    m_pApi->UseFixtureText("fixture: 1\nconsole: {templates: none}\n");
    ASSERT_EQ(StartEngine(), 0);
    EXPECT_EQ(m_pRx->PerformStartup(true, ""), -27);
    // Set while the engine runs, and it takes effect without a new start: the same call that
    // answered -27 for "templates: none" now answers -16003.
    m_pApi->SetStartupResult(-16003);
    EXPECT_EQ(m_pRx->PerformStartup(true, ""), -16003);
    // State comes from the fixture only: without console.versions there is no versions record.
    tqMixerNS::ZSMixerParamVersions versions;
    EXPECT_EQ(m_pRx->GetMixerParam(&versions), -1);
}

TEST_F(SimConsoleFixture, InjectedInitFailureLeavesNothingBound)
{
    // The failure is injected, not caused by the fixture, and StartEngine must hand the code on
    // unchanged. The global g_pRx_App must be null afterwards, or callers could reach an engine
    // that never came up.
    m_pApi->FailInit(-16107);
    EXPECT_EQ(StartEngine(), -16107);
    EXPECT_FALSE(m_pApi->IsRunning());
    EXPECT_EQ(g_pRx_App, nullptr);
}

TEST_F(SimConsoleFixture, FaultsFromTheFixtureApply)
{
    // Faults are keyed by number under the road they apply to. Only the set fault is exercised
    // here; the command entry, with its result and send parts, just has to load.
    m_pApi->UseFixtureText("fixture: 1\nfaults:\n  set: {4009: -7}\n  command: {2002: {result: -19, send: 0}}\n");
    ASSERT_EQ(StartEngine(), 0);
    tqMixerNS::ZSMixerParam lock(4009);
    EXPECT_EQ(m_pRx->SetMixerParam(&lock), -7);
}

TEST_F(SimConsoleFixture, SurfaceDriversAnswerTheirStatusAndAnUnknownOneIsNotOn)
{
    // The status texts are quoted because a bare ON or OFF is a boolean to YAML 1.1 readers, while
    // the console has to answer the text itself.
    m_pApi->UseFixtureText("fixture: 1\nsurfaces: {MIDI: \"ON\", Pad: \"OFF\"}\n");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    const struct
    {
        const char* name;
        const char* status;
        bool on;
    } cases[] = {{"MIDI", "ON", true}, {"Pad", "OFF", false}, {"midi", "", false}, {"", "", false}};
    // An unknown driver is no error: the call still answers 0, with an empty status that does not
    // count as on. The "midi" case shows that names are compared with regard to case, as only
    // "MIDI" is in the fixture.
    for (const auto& c : cases)
    {
        tqMixerNS::ZSMixerParamSurfaceStatus status;
        status.m_Name = c.name;
        // Filled beforehand so that an empty answer proves the call wrote the field. Without it,
        // the unknown names would pass even if the status were left untouched.
        status.m_Status = "stale";
        ASSERT_EQ(m_pRx->GetMixerParam(&status), 0) << c.name;
        EXPECT_STREQ(status.m_Status.c_str(), c.status) << c.name;
        EXPECT_EQ(status.IsOn(), c.on) << c.name;
    }
}

TEST_P(BrokenFixtures, EveryErrorIsNamedAndNothingStarts)
{
    const ZSBrokenFixture& f = GetParam();
    m_pApi->UseFixtureText(f.m_Yaml);
    EXPECT_EQ(StartEngine(), -1017);
    EXPECT_FALSE(m_pApi->IsRunning());
    const std::vector<std::string> errors = m_pApi->FixtureErrors();
    // The counts must agree as well, so an error that no entry expects fails the case even when
    // each expected text is found. This is what catches one mistake being told twice.
    EXPECT_EQ(errors.size(), f.m_Expected.size()) << ::testing::PrintToString(errors);
    // An expected text need only be part of an error line, which lets a case leave out the place
    // or the end of the message. The order of the errors is not checked here.
    for (const std::string& expected : f.m_Expected)
    {
        const bool found = std::any_of(errors.begin(), errors.end(),
                                       [&](const std::string& e) { return e.find(expected) != std::string::npos; });
        EXPECT_TRUE(found) << expected << " not in " << ::testing::PrintToString(errors);
    }
}

// A full error reads as source, line, column, key path and message, with lines and columns counted
// from 1. In UnknownKeys the third line is "console: {tempaltes: none}": the brace is its 10th
// character and the key starts at the 11th, hence 3:11. A case that spells out a place must have
// it adjusted whenever its text is edited.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFixtures,
    ::testing::Values(
        ZSBrokenFixture{"NoVersion", "console: {this_host: a}\n", {"fixture text:1:1: fixture: missing"}},
        ZSBrokenFixture{"UnknownKeys",
                        "fixture: 1\nmixr: {}\nconsole: {tempaltes: none}\n",
                        {"fixture text:2:1: mixr: unknown key", "fixture text:3:11: console.tempaltes: unknown key"}},
        ZSBrokenFixture{"WrongTypes",
                        "fixture: 1\nsettings: {4004: many, abc: 1}\nmixer: {config_index: 5}\n",
                        {"settings.4004: expected a 32-bit number", "settings.abc: expected a parameter type id",
                         "mixer.config_index: 5 is not a configuration"}},
        ZSBrokenFixture{"BadTemplates",
                        "fixture: 2\nconsole: {templates: maybe}\n",
                        {"fixture: 2 is not a known fixture version", "console.templates: \"maybe\""}},
        ZSBrokenFixture{
            "PositiveFault", "fixture: 1\nfaults: {get: {4004: 3}}\n", {"faults.get.4004: a fault code is negative"}},
        ZSBrokenFixture{"TypesTheConsoleCannotHold",
                        "fixture: 1\nsettings: {4500: 1}\ntexts: {4004: abc}\n",
                        {"settings.4500: 4500 is not a parameter type", "texts.4004: 4004 is not a text parameter"}},
        ZSBrokenFixture{"SurfacesNotAMap",
                        "fixture: 1\nsurfaces: [MIDI]\n",
                        {"surfaces: expected a map of surface driver name to status text"}},
        ZSBrokenFixture{"SurfaceStatusTooLong",
                        "fixture: 1\nsurfaces: {MIDI: \"RUNNING SINCE MONDAY\"}\n",
                        {"surfaces.MIDI: a name of at most 1023 and a status of at most 15 bytes"}},
        ZSBrokenFixture{"NotYaml", "fixture: [1\n", {"fixture text:"}},
        ZSBrokenFixture{"Empty", "", {"fixture text: the fixture is empty; it needs at least \"fixture: 1\""}},
        ZSBrokenFixture{"OnlyAComment", "# nothing yet\n", {"fixture text: the fixture is empty"}},
        ZSBrokenFixture{"DuplicateKeys",
                        "fixture: 1\nconsole: {this_host: a, this_host: b}\nsettings: {4004: 1}\nsettings: {4004: 2}\n",
                        {"fixture text:2:25: console.this_host: duplicate key (first given on line 2)",
                         "fixture text:4:1: settings: duplicate key (first given on line 3)"}},
        // A key written twice inside one map is told once, as a key given twice, not again as
        // one parameter under two texts of its number.
        ZSBrokenFixture{"DuplicateKeyInsideAMap",
                        "fixture: 1\nsettings: {4004: 1, 4004: 2}\n",
                        {"fixture text:2:21: settings.4004: duplicate key (first given on line 2)"}},
        ZSBrokenFixture{"BankDeviceLimitOutOfRange",
                        "fixture: 1\napp_logic: {bank_device_limit: -1}\n",
                        {"fixture text:2:32: app_logic.bank_device_limit: -1 is not a device count (0 to 64)"}},
        // A real number is checked as one: past the integer range (a cast would overflow) and just
        // below 0 (a cast would round it to 0).
        ZSBrokenFixture{"IdentifyTimeFarTooLong",
                        "fixture: 1\nnetwork: {identify_s: 1e300}\n",
                        {"fixture text:2:23: network.identify_s: 1e+300 is outside 0 to 3600"}},
        ZSBrokenFixture{"IdentifyTimeJustBelowZero",
                        "fixture: 1\nnetwork: {identify_s: -0.9}\n",
                        {"network.identify_s: -0.9 is outside 0 to 3600"}},
        ZSBrokenFixture{"IdentifyTimeNotANumber",
                        "fixture: 1\nnetwork: {identify_s: .nan}\n",
                        {"network.identify_s: nan is outside 0 to 3600"}},
        ZSBrokenFixture{"BankDeviceLimitTooLarge",
                        "fixture: 1\napp_logic: {bank_device_limit: 65}\n",
                        {"app_logic.bank_device_limit: 65 is not a device count (0 to 64)"}},
        ZSBrokenFixture{"UnknownPlaceholders",
                        "fixture: 1\napp_logic: {log_path: \"{dta}/x.log\"}\nsessions: {root: \"{fixture}/{home}\"}\n",
                        {"app_logic.log_path: unknown placeholder {dta} (known: {public}, {data}, {config}, {fixture})",
                         "sessions.root: unknown placeholder {home}"}},
        // One text anchored once and used by alias twenty times: 1.2 MB of text from a 60 kB file,
        // told where the use past the bound is.
        ZSBrokenFixture{"AliasedTextPastTheTextBound",
                        "fixture: 1\nconsole: {this_host: &t \"" + std::string(60000, 'A') + "\"}\nlol: {" +
                            [] {
                                // The expected column 141 follows from this layout. The anchored
                                // text is 60000 bytes, so with the uses k0 to k15 it makes 17
                                // copies, or 1020000 bytes, still under 1048576. The use at k16
                                // brings 1080000 and passes the bound. After "lol: {" the key k0
                                // stands at column 7, k10 at 87, and from there each entry takes 9
                                // characters, which puts k16 at 87 + 54 = 141.
                                std::string uses = "k0: *t";
                                // Starts at 1 because k0 is already written above without a
                                // leading comma.
                                for (int i = 1; i < 20; ++i)
                                    uses += ", k" + std::to_string(i) + ": *t";
                                return uses;
                            }() +
                            "}\n",
                        {"fixture text:3:141: more than 1048576 bytes of text in the fixture"}},
        // An alias within the node it names: a walk that followed it would never end. Told at once,
        // at the node it names (an alias in a list has no place of its own).
        ZSBrokenFixture{"AliasWithinItself",
                        "fixture: 1\nmixer: &m {channels: [*m]}\n",
                        {"fixture text:2:8: values nested more than 1024 levels deep in the fixture"}},
        // A number no one writes that long is not read as one, however it would convert.
        ZSBrokenFixture{"OverlongNumber",
                        "fixture: " + std::string(200, '0') + "1\n",
                        {"fixture text:1:10: fixture: expected a number"}},
        ZSBrokenFixture{"DeepFlowNesting",
                        "fixture: 1\nmixer: " + std::string(40, '[') + std::string(40, ']') + "\n",
                        {"fixture text:2:39: values nested more than 32 levels deep"}},
        ZSBrokenFixture{"DeepBlockNesting",
                        [] {
                            std::string text = "fixture: 1\n";
                            for (int i = 0; i < 40; ++i)
                                text += std::string(2 * i, ' ') + "k" + std::to_string(i) + ":\n";
                            return text;
                        }(),
                        {"fixture text:34:65: values nested more than 32 levels deep"}},
        ZSBrokenFixture{"DeepSequenceDashes",
                        "fixture: 1\nmixer:\n" +
                            [] {
                                std::string text;
                                for (int i = 0; i < 40; ++i)
                                    text += "- ";
                                return text + "x\n";
                            }(),
                        {"fixture text:3:65: values nested more than 32 levels deep"}}),
    [](const ::testing::TestParamInfo<ZSBrokenFixture>& info) { return std::string(info.param.m_Name); });

// One thing given twice: under two texts of one number in one map, or by two keys that set the
// same parameter. The console would be seeded with one and lose the other without a word; the
// entry that comes later in the file is refused with the first's place, whichever the loader reads
// first.
INSTANTIATE_TEST_SUITE_P(
    GivenTwice, BrokenFixtures,
    ::testing::Values(
        ZSBrokenFixture{"SettingUnderThreeTexts",
                        "fixture: 1\nsettings: {4004: 1, +4004: 2, 0xFA4: 3}\n",
                        {"fixture text:2:21: settings.+4004: parameter 4004 is given twice (first as settings.4004 on "
                         "line 2)",
                         "fixture text:2:31: settings.0xFA4: parameter 4004 is given twice (first as settings.4004 on "
                         "line 2)"}},
        ZSBrokenFixture{"TextUnderTwoTexts",
                        "fixture: 1\ntexts: {9007: a, \"+9007\": b}\n",
                        {"fixture text:2:18: texts.+9007: parameter 9007 is given twice (first as texts.9007 on line "
                         "2)"}},
        ZSBrokenFixture{"SettingAndTextOfOneType",
                        "fixture: 1\nsettings: {9007: 1}\ntexts: {9007: b}\n",
                        {"fixture text:3:9: texts.9007: parameter 9007 is given twice (first as settings.9007 on line "
                         "2)"}},
        ZSBrokenFixture{"DeleteWarningBeforeItsSetting",
                        "fixture: 1\nscenes: {delete_warning: 1}\nsettings: {4021: 0}\n",
                        {"fixture text:3:12: settings.4021: parameter 4021 is given twice (first as "
                         "scenes.delete_warning on line 2)"}},
        ZSBrokenFixture{"SessionsFolderAndRoot",
                        "fixture: 1\ntexts: {2003: /x}\nsessions: {root: /y}\n",
                        {"fixture text:3:18: sessions.root: parameter 2003 is given twice (first as texts.2003 on line "
                         "2)"}},
        ZSBrokenFixture{"ThisHostAndItsText",
                        "fixture: 1\nconsole: {this_host: a}\ntexts: {9007: b}\n",
                        {"fixture text:3:9: texts.9007: parameter 9007 is given twice (first as console.this_host on "
                         "line 2)"}},
        ZSBrokenFixture{"VersionsAndTheirSetting",
                        "fixture: 1\nconsole: {versions: {app: a}}\nsettings: {7026: 1}\n",
                        {"fixture text:3:12: settings.7026: parameter 7026 is given twice (first as console.versions "
                         "on line 2)"}},
        ZSBrokenFixture{"FaultsUnderTwoTexts",
                        "fixture: 1\nfaults:\n  get: {4004: -1, +4004: -2}\n  set: {4004: -1, 0xFA4: -2}\n"
                        "  command: {2002: {result: -1}, +2002: {result: -2}}\n",
                        {"fixture text:3:19: faults.get.+4004: parameter 4004 is given twice (first as faults.get.4004 "
                         "on line 3)",
                         "fixture text:4:19: faults.set.0xFA4: parameter 4004 is given twice (first as faults.set.4004 "
                         "on line 4)",
                         "fixture text:5:33: faults.command.+2002: command 2002 is given twice (first as "
                         "faults.command.2002 on line 5)"}},
        ZSBrokenFixture{"SnapshotControlTwice",
                        "fixture: 1\nscenes: {list: [{name: A, snapshot: {controls: [[0, 0, 7, -1, -1, 11, 1, \"\"], "
                        "[0, 0, 7, -1, -1, +11, 0, \"\"]]}}]}\n",
                        {"fixture text:2:79: scenes.list[0].snapshot.controls[1]: control [0, 0, 7, -1, -1, 11] is "
                         "given twice (first as scenes.list[0].snapshot.controls[0] on line 2)"}}),
    [](const ::testing::TestParamInfo<ZSBrokenFixture>& info) { return std::string(info.param.m_Name); });

// One type on each road that takes it is no repeat: its setting, its get and set faults, and a
// command of the same number each stand.
TEST_F(SimConsoleFixture, OneNumberOnEachRoadIsNoRepeat)
{
    // Each road gets its own code, so the answers below show which entry was used. The get answers
    // its fault -7 although the setting seeds a value for the same number, so a fault goes before
    // the stored value.
    m_pApi->UseFixtureText("fixture: 1\nsettings: {4009: 1}\n"
                           "faults: {get: {4009: -7}, set: {4009: -8}, command: {4009: {result: -19}}}\n");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    tqMixerNS::ZSMixerParam lock(4009);
    EXPECT_EQ(m_pRx->GetMixerParam(&lock), -7);
    EXPECT_EQ(m_pRx->SetMixerParam(&lock), -8);
}

// A huge broken fixture answers with its first errors and a count of the rest.
TEST_F(SimConsoleFixture, ErrorsStopAfterAFewDozenWithACountOfTheRest)
{
    std::string text = "fixture: 1\n";
    for (int i = 0; i < 100; ++i)
        text += "key" + std::to_string(i) + ": 1\n";
    m_pApi->UseFixtureText(text);
    EXPECT_EQ(StartEngine(), -1017);
    const std::vector<std::string> errors = m_pApi->FixtureErrors();
    // Thirty errors are kept in file order and one closing line counts the others, 100 - 30 = 70,
    // which makes 31 entries.
    ASSERT_EQ(errors.size(), 31u);
    EXPECT_EQ(errors[0], "fixture text:2:1: key0: unknown key");
    EXPECT_EQ(errors[29], "fixture text:31:1: key29: unknown key");
    EXPECT_EQ(errors[30], "fixture text: 70 more errors not shown");
}

// Aliases share one node: a walk that followed each use would take 10^9 steps. The walk is bounded.
TEST_F(SimConsoleFixture, AliasesCannotMultiplyTheWork)
{
    // The list a holds ten values and each of the eight lists from b to i holds ten aliases of the
    // one before, so i unfolds to 10 * 10^8 = 10^9 values from a few hundred bytes. The list e
    // alone, with its 10^5, is enough to pass the bound.
    std::string text = "fixture: 1\nlol:\n  a: &a [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]\n";
    for (char level = 'b'; level <= 'i'; ++level)
    {
        const char previous = static_cast<char>(level - 1);
        text += std::string("  ") + level + ": &" + level + " [";
        // The first alias takes no comma, as the opening bracket is already written.
        for (int i = 0; i < 10; ++i)
            text += std::string(i ? ", *" : "*") + previous;
        text += "]\n";
    }
    m_pApi->UseFixtureText(text);
    EXPECT_EQ(StartEngine(), -1017);
    const std::vector<std::string> errors = m_pApi->FixtureErrors();
    // Refused at the bound, and nothing of the document is read past it.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("more than 100000 values in the fixture"), std::string::npos) << errors[0];
}

// Brackets inside quotes and comments are no nesting; the shipped fixture loads.
TEST_F(SimConsoleFixture, NestingIsCountedOnlyWhereItIs)
{
    // Sixty is well above the limit of 32 levels, so counting the brackets in any one of the three
    // places, the comment, the double quotes or the single quotes, would refuse the text.
    const std::string brackets(60, '[');
    m_pApi->UseFixtureText("fixture: 1  # " + brackets + "\nconsole: {this_host: \"" + brackets +
                           "\", templates: present}\napp_logic: {log_path: '{data}/" + brackets + ".log'}\n");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
    // The running engine keeps to the text it was started with, so it is stopped before the
    // shipped fixture is chosen and started.
    StopEngine();
    m_pApi->UseFixture("default");
    ASSERT_EQ(StartEngine(), 0) << ::testing::PrintToString(m_pApi->FixtureErrors());
}

TEST_F(SimConsoleFixture, RecordFactoryFillsItsOwnPartOrAnswersTheInjectedCode)
{
    ZSMixerAppInitInfo info;
    // The words are filled with a pattern first, so the zeros found afterwards must have been
    // written by the factory and cannot be left from construction.
    std::memset(info.m_LibraryWords, 0x5A, sizeof info.m_LibraryWords);
    ASSERT_EQ(ZCRx_App::GetMixerAppInitInfo(ZCFixedString<127>("KQ4"), info), 0);
    EXPECT_EQ(info.m_LibraryWords[0], 0u);
    EXPECT_EQ(info.m_LibraryWords[23], 0u);
    // The application's initial values beyond byte 227 stay.
    EXPECT_EQ(info.m_ShowCachingText, 1);
    EXPECT_EQ(info.m_Reserved416, -1);
    EXPECT_EQ(info.m_Values542.m_Values[23], 2);
    EXPECT_EQ(info.m_MenuCreationOptions.m_FontSize, 14);

    // The factory's code must come out of StartEngine unchanged. The check on it is an EXPECT
    // because an ASSERT that failed would leave the test before the code is set back to 0, and
    // later starts could then meet it.
    SimSurfaceDriver_SetFactoryResult(-3);
    EXPECT_EQ(StartEngine(), -3);
    EXPECT_FALSE(m_pApi->IsRunning());
    SimSurfaceDriver_SetFactoryResult(0);
}

namespace {
int g_EntryCalls = 0;
// Serves as a module's setup entry, so that a load can succeed with no module on disk. The tests
// compare its address with the entry the load hands back.
int CountingEntry(void*, void*, void**, uint16_t)
{
    ++g_EntryCalls;
    return 0;
}
}  // namespace

TEST_F(SimConsoleFixture, PluginHelpersRecordTheirCalls)
{
    // The record of calls is kept outside the test object, so it is emptied first; the count and
    // the positions checked at the end hold only for calls made from here on.
    SimSurfaceDriver_ClearPluginHelperCalls();
    // The entry is registered under the module's name, and the load below must give the same name
    // to find it.
    SimSurfaceDriver_InjectPluginEntry("Modules\\Overview.bundle", &CountingEntry);
    PluginHelper_InitTarnoManagers();
    ZTTarnoPluginHandle handle = nullptr;
    // Starts as a value that is not null, so the null checked after the load shows that the load
    // wrote it.
    void* instance = reinterpret_cast<void*>(1);
    ZTTarnoPluginSetupEntry entry = nullptr;
    // An ASSERT, since the show and unload calls below need the handle this load fills in. The
    // record writes the last argument in decimal, so 0x4F564B51 appears there as 1331055441.
    ASSERT_EQ(PluginHelper_LoadTarnoPlugin("Modules\\Overview.bundle", "OverviewSetupInterfaces", &handle, &instance,
                                           &entry, 0x4F564B51),
              0);
    EXPECT_NE(handle, nullptr);
    EXPECT_EQ(instance, nullptr);
    EXPECT_EQ(entry, &CountingEntry);
    // The record puts the words "handle" and "window" in place of the values, which differ from
    // run to run, so the lines can be compared as fixed text.
    EXPECT_EQ(PluginHelper_ShowTarnoPlugin(handle, 77), 0);
    EXPECT_EQ(PluginHelper_HideTarnoPlugin(nullptr), -1);
    // The unload has to come before the draw: the draw is there to show that a handle once given
    // out is refused with -1 after its module is gone.
    PluginHelper_UnloadTarnoPlugin(handle);
    EXPECT_EQ(PluginHelper_DrawTarnoPluginNow(handle), -1) << "an unloaded handle is refused";
    PluginHelper_ReleaseTarnoManagers();
    // A null entry takes the injection back. It adds no line to the record, so doing it before the
    // record is read does not disturb the count.
    SimSurfaceDriver_InjectPluginEntry("Modules\\Overview.bundle", nullptr);
    const std::vector<std::string> calls = SimSurfaceDriver_PluginHelperCalls();
    // Refused calls are recorded too: init, load, show, hide with a null handle, unload, the draw
    // after it, and release make seven.
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0], "PluginHelper_InitTarnoManagers()");
    EXPECT_EQ(calls[1], "PluginHelper_LoadTarnoPlugin(Modules\\Overview.bundle, OverviewSetupInterfaces, 1331055441)");
    EXPECT_EQ(calls[2], "PluginHelper_ShowTarnoPlugin(handle, window)");
    EXPECT_EQ(calls[3], "PluginHelper_HideTarnoPlugin((null))");
    EXPECT_EQ(calls[6], "PluginHelper_ReleaseTarnoManagers()");
}

TEST_F(SimConsoleFixture, PluginLoadsNeverLeaveTheModulesFolderNorTakeUnknownModules)
{
    struct ZSCase
    {
        const char* m_Name;
        const char* m_Resolved;  // "" when refused
    };
    // A name must start with the Modules folder, with either kind of slash, and have a module
    // after it; a part that is "." or ".." is refused even in the middle. A .bundle resolves to a
    // .so of the same name inside its Contents/Linux64 folder, a .dll in either case has its
    // ending replaced by .so, and a name with no ending is kept as it is.
    const ZSCase cases[] = {
        {"Modules\\Overview.bundle", "/opt/kq4/Modules/Overview.bundle/Contents/Linux64/Overview.so"},
        {"Modules/Sub/Thing.DLL", "/opt/kq4/Modules/Sub/Thing.so"},
        {"Modules\\plain", "/opt/kq4/Modules/plain"},
        {"Modules\\..\\evil.bundle", ""},
        {"Modules\\.\\x.dll", ""},
        {"..\\Modules\\x.dll", ""},
        {"Overview.bundle", ""},
        {"/Modules/x.so", ""},
        {"Modules\\", ""},
        {"Modules", ""},
        {"", ""},
    };
    for (const ZSCase& c : cases)
        EXPECT_EQ(SimSurfaceDriver_ResolvePluginPath(c.m_Name, "/opt/kq4"), c.m_Resolved) << c.m_Name;
    EXPECT_EQ(SimSurfaceDriver_ResolvePluginPath(nullptr, "/opt/kq4"), "");

    // A load is refused before any file is looked at: no name, the unknown code, or a name outside.
    ZTTarnoPluginHandle handle = reinterpret_cast<ZTTarnoPluginHandle>(1);
    ZTTarnoPluginSetupEntry entry = nullptr;
    void* instance = nullptr;
    EXPECT_EQ(PluginHelper_LoadTarnoPlugin(nullptr, "OverviewSetupInterfaces", &handle, &instance, &entry, 0x4F564B51),
              -1);
    // The handle was set to 1 before the call, so null here means that a refused load clears it,
    // and a caller that misses the -1 does not go on with an old value.
    EXPECT_EQ(handle, nullptr);
    // With the entry injected, this name would load under the other code, as the test above shows,
    // so the -1 can only come from the code passed here.
    SimSurfaceDriver_InjectPluginEntry("Modules\\Overview.bundle", &CountingEntry);
    EXPECT_EQ(PluginHelper_LoadTarnoPlugin("Modules\\Overview.bundle", "OverviewSetupInterfaces", &handle, &instance,
                                           &entry, 0x3F3F3F3F),
              -1);
    // Taken back before the next loads, so that they are judged without any injected entry.
    SimSurfaceDriver_InjectPluginEntry("Modules\\Overview.bundle", nullptr);
    EXPECT_EQ(PluginHelper_LoadTarnoPlugin("..\\Overview.bundle", "OverviewSetupInterfaces", &handle, &instance, &entry,
                                           0x4F564B51),
              -1);
    // Both the name's form and the code are acceptable here, and the load fails because no such
    // module exists. It answers the same -1 as a refusal, so a caller cannot tell the two apart by
    // the code.
    EXPECT_EQ(PluginHelper_LoadTarnoPlugin("Modules\\Missing.bundle", "OverviewSetupInterfaces", &handle, &instance,
                                           &entry, 0x4F564B51),
              -1);
    EXPECT_EQ(handle, nullptr);
}
