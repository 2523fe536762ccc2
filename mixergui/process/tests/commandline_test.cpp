// The command line: a table of command lines and the options record, requests and session text
// each one gives.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "zcmixerappcommandline.h"

namespace {

// One row of the table. The rows are filled by position, so a field added, removed or moved here
// shifts the meaning of the values in every row and all of them must be changed along with it.
struct CommandLineCase
{
    // Also becomes the test's name once blanks and punctuation are replaced, so two rows must
    // still differ after that: "a b" and "a-b" would clash.
    const char* name;
    std::vector<std::string> args;  // after the program name
    // Expected record bytes 0..5, lan text, requests, SD list, session text.
    uint8_t offline, splash, lastSession, wizard, autoRun, minimized;
    std::string lan;
    bool help, console, postInstall, noHide;
    std::vector<std::string> sd;
    std::string session;
    // Counts the distinct options found, not the arguments: "--SD MIDI --SD OSC" gives 1. It is 0
    // when the parse fails, even if a good option came first, as in "--Minimized --lan".
    size_t mapSize;
};

// The "none" row shows the defaults: the first four bytes are 1 and the last two 0. The other rows
// differ from it only where an argument has an effect, so a changed default has to be changed in
// nearly all of them.
const CommandLineCase kCases[] = {
    {"none", {}, 1, 1, 1, 1, 0, 0, "", false, false, false, false, {}, "", 0},
    {"unknown option skipped, becomes the session text",
     {"--Bogus"},
     1,
     1,
     1,
     1,
     0,
     0,
     "",
     false,
     false,
     false,
     false,
     {},
     "--Bogus",
     0},
    {"norecover alone is skipped and is the session text",
     {"--norecover"},
     1,
     1,
     1,
     1,
     0,
     0,
     "",
     false,
     false,
     false,
     false,
     {},
     "--norecover",
     0},
    {"session path alone",
     {"/home/u/Show.qrv"},
     1,
     1,
     1,
     1,
     0,
     0,
     "",
     false,
     false,
     false,
     false,
     {},
     "/home/u/Show.qrv",
     0},
    {"session path then an option",
     {"/home/u/Show.qrv", "--Minimized"},
     1,
     1,
     1,
     1,
     0,
     1,
     "",
     false,
     false,
     false,
     false,
     {},
     "/home/u/Show.qrv",
     1},
    {"an option then the session path",
     {"--NoSplashScreen", "/home/u/Show.qrv"},
     1,
     0,
     1,
     1,
     0,
     0,
     "",
     false,
     false,
     false,
     false,
     {},
     "/home/u/Show.qrv",
     1},
    {"options' texts are not the session",
     {"--lan", "eth1", "--SD", "MIDI", "/home/u/Show.qrv", "--Bogus"},
     1,
     1,
     1,
     1,
     0,
     0,
     "eth1",
     false,
     false,
     false,
     false,
     {"MIDI"},
     "/home/u/Show.qrv",
     2},
    {"an option's text alone is no session",
     {"--lan", "/home/u/Show.qrv"},
     1,
     1,
     1,
     1,
     0,
     0,
     "/home/u/Show.qrv",
     false,
     false,
     false,
     false,
     {},
     "",
     1},
    {"two paths name no session",
     {"--NoSplashScreen", "/home/u/A.qrv", "/home/u/B.qrv"},
     1,
     0,
     1,
     1,
     0,
     0,
     "",
     false,
     false,
     false,
     false,
     {},
     "",
     1},
    {"a path with a malformed option names no session",
     {"/home/u/Show.qrv", "--lan"},
     1,
     1,
     1,
     1,
     0,
     0,
     "",
     false,
     false,
     false,
     false,
     {},
     "",
     0},
    {"SD repeatable, in order",
     {"--SD", "MIDI", "--SD", "OSC"},
     1,
     1,
     1,
     1,
     0,
     0,
     "",
     false,
     false,
     false,
     false,
     {"MIDI", "OSC"},
     "",
     1},
    {"lan with its text", {"--lan", "eth1"}, 1, 1, 1, 1, 0, 0, "eth1", false, false, false, false, {}, "", 1},
    {"lan without value stores nothing",
     {"--Minimized", "--lan"},
     1,
     1,
     1,
     1,
     0,
     0,
     "",
     false,
     false,
     false,
     false,
     {},
     "",
     0},
    {"AutoRunWizard alone", {"--AutoRunWizard"}, 1, 1, 1, 1, 1, 0, "", false, false, false, false, {}, "", 1},
    {"NoWizardOnStartup wins over AutoRunWizard",
     {"--AutoRunWizard", "--NoWizardOnStartup"},
     1,
     1,
     1,
     0,
     0,
     0,
     "",
     false,
     false,
     false,
     false,
     {},
     "",
     2},
    {"flags",
     {"--NoVNSOfflineMsg", "--NoSplashScreen", "--NewSessionFile", "--NoHide", "--console"},
     0,
     0,
     0,
     1,
     0,
     0,
     "",
     false,
     true,
     false,
     true,
     {},
     "",
     5},
    {"help alone", {"--help"}, 1, 1, 1, 1, 0, 0, "", true, false, false, false, {}, "", 1},
    {"PostInstallation with help",
     {"--PostInstallation", "--help"},
     1,
     1,
     1,
     1,
     0,
     0,
     "",
     true,
     false,
     true,
     false,
     {},
     "",
     2},
    {"unknown options between known ones",
     {"--Foo", "--Minimized", "--Bar=3"},
     1,
     1,
     1,
     1,
     0,
     1,
     "",
     false,
     false,
     false,
     false,
     {},
     "",
     1},
};

// Adds nothing to the base; TEST_P needs a class of this name to tie the test body to the table's
// rows.
class CommandLineTest : public ::testing::TestWithParam<CommandLineCase>
{};

// Runs one row the way a start-up would: builds an argument list, parses it into the map, fills
// the record and the requests from the map, then reads the session text from the map and the raw
// list together. The checks are EXPECT, so one run shows every field that differs.
TEST_P(CommandLineTest, FillsRecordRequestsAndSessionText)
{
    const CommandLineCase& c = GetParam();
    // Owns the characters that argv points to. It must be complete before the pointers are taken,
    // since a later insertion could move the strings and leave the pointers dangling.
    std::vector<std::string> storage{"KQ4Mixer"};
    storage.insert(storage.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    // The loop variable has to be a reference: with a copy, the pointer would refer to a string
    // that is gone after the step.
    for (std::string& s : storage)
        argv.push_back(&s[0]);
    // Ends the list with a null as main() gets it. The count comes from storage and so leaves it
    // out: "--lan eth1" gives a count of 3 and four pointers.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());

    boost::program_options::variables_map map;
    // Capturing starts just before the parse and stops right after it, so the text holds the
    // output of that one call.
    testing::internal::CaptureStdout();
    BuildCommandLineOptions(argc, argv.data(), map);
    const std::string printed = testing::internal::GetCapturedStdout();

    ZSStartupOptions options;
    ZSCommandLineRequests requests;
    ReadStartupOptions(map, options, requests);

    EXPECT_EQ(map.size(), c.mapSize);
    EXPECT_EQ(options.m_bShowVNSOfflineMsg, c.offline);
    EXPECT_EQ(options.m_bShowSplashScreen, c.splash);
    EXPECT_EQ(options.m_bLoadLastSession, c.lastSession);
    EXPECT_EQ(options.m_bWizardOnStartup, c.wizard);
    EXPECT_EQ(options.m_bAutoRunWizard, c.autoRun);
    EXPECT_EQ(options.m_bMinimized, c.minimized);
    // No row changes this byte or the next, so the expected values are constants. The
    // "--norecover" row shows that the argument leaves the recovery flag at 1.
    EXPECT_EQ(options.m_bForwardKeys, 0);
    EXPECT_EQ(options.m_bUseRecoveryFlag, 1);
    EXPECT_EQ(options.m_strLan, c.lan);
    EXPECT_EQ(requests.m_bHelp, c.help);
    EXPECT_EQ(requests.m_bConsole, c.console);
    EXPECT_EQ(requests.m_bPostInstallation, c.postInstall);
    EXPECT_EQ(requests.m_bNoHide, c.noHide);
    EXPECT_EQ(requests.m_SurfaceDrivers, c.sd);
    EXPECT_EQ(GetSessionText(map, argc, argv.data()), c.session);
    // The parse prints nothing, help or not: the program lists the options once itself.
    EXPECT_EQ(printed, "");
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CommandLineCase>& info) {
                             // Works on a copy because googletest accepts only letters, digits and
                             // underscores in the name: "SD repeatable, in order" becomes
                             // "SD_repeatable__in_order".
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

// The application object takes its own arguments out of the list and ends it early with a null:
// the session text is read up to that end, with the count the program was started with.
TEST(CommandLineSession, ReadsUpToTheEndOfAListTheApplicationShortened)
{
    char program[] = "KQ4Mixer", noSplash[] = "--NoSplashScreen", path[] = "/home/u/Show.qrv";
    // Five slots, as if started with four arguments of which the application took two: the parser
    // gets the shortened count 3, the session reader the old count 5, so it must stop at the null
    // in slot 3.
    char* argv[] = {program, noSplash, path, nullptr, nullptr};
    boost::program_options::variables_map map;
    BuildCommandLineOptions(3, argv, map);
    EXPECT_EQ(GetSessionText(map, 5, argv), "/home/u/Show.qrv");
    char* none[] = {program, nullptr, nullptr};
    EXPECT_EQ(GetSessionText(map, 3, none), "");
}

// The parser makes a value of a malformed option too ("--=Show.qrv" gives "Show.qrv"): only an
// argument as the user typed it names a session.
TEST(CommandLineSession, AValueTheParserMadeOfAMalformedOptionIsNoSession)
{
    char program[] = "KQ4Mixer", malformed[] = "--=oShow.qrv", triple[] = "---NoSplashScreen", other[] = "--Minimized";
    char* argv[] = {program, malformed, triple, other, nullptr};
    boost::program_options::variables_map map;
    BuildCommandLineOptions(4, argv, map);
    EXPECT_EQ(GetSessionText(map, 4, argv), "");
}

TEST(CommandLineDescription, LaysOutEveryOptionInOrder)
{
    std::ostringstream out;
    out << GetCommandLineOptionsDescription();
    const std::string text = out.str();
    EXPECT_EQ(text.rfind("Allowed options:", 0), 0u);
    // The trailing "arg" marks the two options that take a text.
    const char* const order[] = {
        "--help",           "--console",         "--AutoRunWizard", "--NoWizardOnStartup", "--lan arg",
        "--NoHide",         "--Minimized",       "--SD arg",        "--NoVNSOfflineMsg",   "--NoSplashScreen",
        "--NewSessionFile", "--PostInstallation"};
    size_t at = 0;
    for (const char* option : order)
    {
        // Searching on from the previous match is what checks the order: an option listed too
        // early is not found again.
        const size_t found = text.find(option, at);
        // Has to end the test on a miss, or the next search would start from npos and fail as
        // well.
        ASSERT_NE(found, std::string::npos) << option;
        at = found;
    }
    EXPECT_NE(text.find("Start mixer  with main window visible"), std::string::npos);
    // The option is left out of the listing on purpose of this check, although passing it does no
    // harm to the parse.
    EXPECT_EQ(text.find("norecover"), std::string::npos);
    EXPECT_EQ(GetSingleInstanceKey(), "com.tarno.Veldranet.KQ4.SingleInstanceCheck");
}

}  // namespace
