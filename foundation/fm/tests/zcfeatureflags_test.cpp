// Feature flags from "FeatureFlags.yaml" in the redirected preferences folder. The flags read are kept
// for the whole process, by the file's path and identity: each test's file lies in a folder of its
// own, so no test sees what another read.
#include "fm/zcfeatureflagsreader.h"
#include "fm/zcfeatureflagsscanner.h"
#include "zctempenvfixture.h"
#include "zlogcapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <map>
#include <string>
#include <thread>

using namespace tqTarnoV12_3_0_112;

namespace {

class ZCFeatureFlagsTest : public ZCTempEnvTest
{
protected:
    std::string PreferencesFolder() const { return Root() + "/home/.config/Tarno Audio/Preferences"; }
    std::string FlagFile() const { return PreferencesFolder() + "/FeatureFlags.yaml"; }
    void WriteFlags(const std::string& text) const { WriteText(FlagFile(), text); }
    void WriteFlag(const std::string& value) const
    {
        WriteFlags("FeatureFlags:\n  ShowControlRoomCh: " + value + "\n");
    }
    // The flag switched on in a file of exactly size bytes (a comment fills it up).
    void WriteFlagOnOfSize(long long size) const
    {
        std::string text = "FeatureFlags:\n  ShowControlRoomCh: True\n#";
        text.append(static_cast<size_t>(size) - text.size() - 1, 'x');
        text += '\n';
        WriteFlags(text);
    }
    // The file as a user left it long ago: no write of this run can share its times.
    void MakeOld() const
    {
        std::filesystem::last_write_time(FlagFile(),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
};

}  // namespace

TEST_F(ZCFeatureFlagsTest, NoFileGivesTheDefaultAndMakesTheFolder)
{
    EXPECT_FALSE(Exists(PreferencesFolder()));
    ZCFeatureFlagsScanner scanner;
    EXPECT_FALSE(scanner.IsFeatureFlagEnabled("ShowControlRoomCh", false));
    EXPECT_TRUE(scanner.IsFeatureFlagEnabled("ShowControlRoomCh", true));
    EXPECT_TRUE(std::filesystem::is_directory(PreferencesFolder()));
}

TEST_F(ZCFeatureFlagsTest, WordsInAnyCase)
{
    struct
    {
        const char* m_Value;
        int m_Answer;  // 1 on, 0 off, -1 the caller's default
    } cases[] = {
        {"yes", 1},      {"YES", 1}, {"On", 1},    {"true", 1},   {"True", 1},    {"oN", 1},
        {"off", 0},      {"No", 0},  {"FALSE", 0}, {"\"no\"", 0}, {"'On'", 1},    {"1", -1},
        {"enabled", -1}, {"", -1},   {"~", -1},    {"[yes]", -1}, {"{a: b}", -1}, {"yes please", -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("value: ") + c.m_Value);
        WriteFlag(c.m_Value);
        for (bool defaultValue : {false, true})
        {
            ZCFeatureFlagsScanner scanner;
            const bool expected = c.m_Answer < 0 ? defaultValue : c.m_Answer == 1;
            EXPECT_EQ(scanner.IsFeatureFlagEnabled("ShowControlRoomCh", defaultValue), expected) << defaultValue;
        }
    }
}

TEST_F(ZCFeatureFlagsTest, WrongShapesAndBrokenFilesGiveTheDefault)
{
    const char* const files[] = {
        "- FeatureFlags\n- ShowControlRoomCh: True\n",                               // root is a sequence
        "FeatureFlags:\n  - ShowControlRoomCh: True\n",                              // FeatureFlags is a sequence
        "FeatureFlags: [ShowControlRoomCh: True\n",                                  // unclosed bracket
        "FeatureFlags:\n  OtherFlag: True\n",                                        // missing key
        "Flags:\n  ShowControlRoomCh: True\n",                                       // missing map
        "FeatureFlags:\n  ShowControlRoomCh:\n    Nested: True\n",                   // nested map
        "FeatureFlags: True\n",                                                      // scalar instead of a map
        "",                                                                          // empty file
        "\t\x01\xff\xfe garbage: : :\n",                                             // not YAML at all
        "FeatureFlags:\n  ShowControlRoomCh: True\n  ShowControlRoomCh: False\n",    // a flag given twice
        "FeatureFlags:\n  ShowControlRoomCh: True\nFeatureFlags:\n  Other: True\n",  // the map given twice
        "FeatureFlags:\n  ShowControlRoomCh: True\n  Note: \"open\n",                // a quote left open
    };
    for (const char* text : files)
    {
        SCOPED_TRACE(text);
        WriteFlags(text);
        ZCFeatureFlagsScanner off, on;
        EXPECT_FALSE(off.IsFeatureFlagEnabled("ShowControlRoomCh", false));
        EXPECT_TRUE(on.IsFeatureFlagEnabled("ShowControlRoomCh", true));
    }
}

// A refused file is logged with the reason and its place; the flags keep their defaults.
TEST_F(ZCFeatureFlagsTest, ARefusedFileIsLoggedWithWhy)
{
    const struct
    {
        const char* m_Text;
        const char* m_Why;
    } cases[] = {
        {"FeatureFlags:\n  ShowControlRoomCh: True\n  ShowControlRoomCh: False\n",
         "3:3: FeatureFlags.ShowControlRoomCh: duplicate key (first given on line 2)"},
        {"FeatureFlags: True\n", "1:15: FeatureFlags: not a map of flags"},
        {"- FeatureFlags\n", "1:1: not a map with the key FeatureFlags"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Text);
        WriteFlags(c.m_Text);
        Utils::ZCLogCapture log;
        EXPECT_TRUE(ZCFeatureFlagsScanner().IsFeatureFlagEnabled("ShowControlRoomCh", true));
        EXPECT_TRUE(log.Contains("the feature-flag file " + FlagFile() +
                                 " is refused, every flag keeps its default: " + c.m_Why));
    }
}

// YAML may be UTF-16 or UTF-32 with its byte-order mark, and the library reads it so: read as the
// same flags as in UTF-8.
TEST_F(ZCFeatureFlagsTest, AFileInUtf16OrUtf32WithItsMarkIsRead)
{
    const std::u32string text = U"FeatureFlags:\n  ShowControlRoomCh: On\n  Caf\u00e9\U0001F600: Yes\n";
    const auto encode = [&text](std::size_t unit, bool bigEndian) {
        std::string out;
        const auto put = [&](uint32_t value) {
            for (std::size_t i = 0; i < unit; ++i)
                out += static_cast<char>((value >> (8 * (bigEndian ? unit - 1 - i : i))) & 0xFF);
        };
        put(0xFEFF);
        for (const char32_t c : text)
            if (unit == 2 && c >= 0x10000)
            {
                put(0xD800 + ((c - 0x10000) >> 10));
                put(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
            else
                put(c);
        return out;
    };
    for (const std::size_t unit : {2u, 4u})
        for (const bool bigEndian : {false, true})
        {
            SCOPED_TRACE(std::to_string(unit * 8) + (bigEndian ? " BE" : " LE"));
            const std::string file = encode(unit, bigEndian);
            std::map<std::string, std::string> values;
            std::string why;
            EXPECT_TRUE(ReadFeatureFlagValues(file.data(), file.size(), values, &why)) << why;
            EXPECT_EQ(values, (std::map<std::string, std::string>{{"ShowControlRoomCh", "On"},
                                                                  {"Caf\xc3\xa9\xf0\x9f\x98\x80", "Yes"}}));
            WriteFlags(file);
            EXPECT_TRUE(ZCFeatureFlagsScanner().IsFeatureFlagEnabled("ShowControlRoomCh", false));
            // Cut inside a character, it is refused, saying so.
            EXPECT_FALSE(ReadFeatureFlagValues(file.data(), file.size() - 1, values, &why));
            EXPECT_EQ(why, std::string(unit == 2 ? "UTF-16" : "UTF-32") + " text that ends inside a character");
        }
}

TEST_F(ZCFeatureFlagsTest, ValuesAreCutAt63Bytes)
{
    const std::string longValue(100, 'v');
    WriteFlag(longValue);
    ZCFeatureFlagsScanner scanner;
    EXPECT_FALSE(scanner.IsFeatureFlagEnabled("ShowControlRoomCh", false));
    EXPECT_EQ(std::string(scanner.GetFeatureValue("ShowControlRoomCh", "x").c_str()), std::string(63, 'v'));
    EXPECT_EQ(std::string(scanner.GetFeatureValue("Missing", std::string(70, 'd').c_str()).c_str()),
              std::string(63, 'd'));
    EXPECT_EQ(std::string(scanner.GetFeatureValue("Missing", nullptr).c_str()), "");
}

TEST_F(ZCFeatureFlagsTest, TheFileIsFoundOnceAndReadEveryTime)
{
    WriteFlag("True");
    ZCFeatureFlagsScanner fresh;
    // Before the first question no path is set, so the file is not read.
    EXPECT_EQ(std::string(fresh.GetFeatureValue("ShowControlRoomCh", "dflt").c_str()), "dflt");

    ZCFeatureFlagsScanner scanner;
    EXPECT_TRUE(scanner.IsFeatureFlagEnabled("ShowControlRoomCh", false));
    WriteFlag("Off");
    EXPECT_FALSE(scanner.IsFeatureFlagEnabled("ShowControlRoomCh", true));  // content read again
    // Damaged between two questions: the default comes back, then a repaired file counts again.
    WriteFlags("FeatureFlags: {ShowControlRoomCh: True");
    EXPECT_TRUE(scanner.IsFeatureFlagEnabled("ShowControlRoomCh", true));
    EXPECT_FALSE(scanner.IsFeatureFlagEnabled("ShowControlRoomCh", false));
    WriteFlag("Yes");
    EXPECT_TRUE(scanner.IsFeatureFlagEnabled("ShowControlRoomCh", false));

    // A scanner that found no file keeps that answer; a new scanner sees a new file.
    std::filesystem::remove(FlagFile());
    ZCFeatureFlagsScanner early;
    EXPECT_FALSE(early.IsFeatureFlagEnabled("ShowControlRoomCh", false));
    WriteFlag("Yes");
    EXPECT_FALSE(early.IsFeatureFlagEnabled("ShowControlRoomCh", false));
    ZCFeatureFlagsScanner copy(scanner);
    EXPECT_TRUE(copy.IsFeatureFlagEnabled("ShowControlRoomCh", false));
    EXPECT_TRUE(ZCFeatureFlagsScanner().IsFeatureFlagEnabled("ShowControlRoomCh", false));
}

TEST_F(ZCFeatureFlagsTest, OnlyARegularFileWithinItsBoundIsRead)
{
    constexpr long long kBound = ZCFeatureFlagsScanner::kMaxFileBytes;
    struct
    {
        long long m_Size;
        bool m_Read;
    } cases[] = {{kBound - 1, true}, {kBound, true}, {kBound + 1, false}, {4LL * 1024 * 1024, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Size);
        WriteFlagOnOfSize(c.m_Size);
        ASSERT_EQ(static_cast<long long>(std::filesystem::file_size(FlagFile())), c.m_Size);
        EXPECT_EQ(ZCFeatureFlagsScanner().IsFeatureFlagEnabled("ShowControlRoomCh", false), c.m_Read);
        EXPECT_TRUE(ZCFeatureFlagsScanner().IsFeatureFlagEnabled("ShowControlRoomCh", true));
    }
    // A folder in the file's place.
    std::filesystem::remove(FlagFile());
    std::filesystem::create_directory(FlagFile());
    EXPECT_FALSE(ZCFeatureFlagsScanner().IsFeatureFlagEnabled("ShowControlRoomCh", false));
}

TEST_F(ZCFeatureFlagsTest, AFifoInTheFilesPlaceGivesTheDefaultWithoutWaitingForAWriter)
{
    std::filesystem::create_directories(PreferencesFolder());
    ASSERT_EQ(::mkfifo(FlagFile().c_str(), 0600), 0);
    auto answer = std::async(std::launch::async,
                             [] { return ZCFeatureFlagsScanner().IsFeatureFlagEnabled("ShowControlRoomCh", false); });
    const bool answered = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!answered)
    {
        // A reader held on the FIFO: a writer that comes and goes lets it end, so the test ends.
        const int writer = ::open(FlagFile().c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    EXPECT_TRUE(answered) << "the question waited for a writer on the FIFO";
    EXPECT_FALSE(answer.get());
}

TEST_F(ZCFeatureFlagsTest, AnUnchangedFileIsReadOnceAndAChangedOneAgain)
{
    // The menus ask a fresh scanner each time they open.
    const auto askMany = [](bool defaultValue) {
        int on = 0;
        for (int i = 0; i < 50; ++i)
            on += ZCFeatureFlagsScanner().IsFeatureFlagEnabled("ShowControlRoomCh", defaultValue) ? 1 : 0;
        return on;
    };
    struct
    {
        const char* m_What;
        long long m_Size;  // 0: a small file with the flag on
        int m_OnOf50;      // with the default off
    } cases[] = {{"small", 0, 50},
                 {"at the bound", ZCFeatureFlagsScanner::kMaxFileBytes, 50},
                 {"over the bound", 4LL * 1024 * 1024, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_What);
        if (c.m_Size == 0)
            WriteFlag("True");
        else
            WriteFlagOnOfSize(c.m_Size);
        MakeOld();
        const long before = ZCFeatureFlagsScanner::FileReadCount();
        EXPECT_EQ(askMany(false), c.m_OnOf50);
        EXPECT_EQ(ZCFeatureFlagsScanner::FileReadCount() - before, 1);
    }

    // Changed while the program runs, even to the same size and with its old time put back: read
    // again at the next question, then once more for as long as it stays.
    WriteFlag("Yes");
    MakeOld();
    EXPECT_EQ(askMany(false), 50);
    const auto oldTime = std::filesystem::last_write_time(FlagFile());
    WriteFlag("Off");
    std::filesystem::last_write_time(FlagFile(), oldTime);
    const long before = ZCFeatureFlagsScanner::FileReadCount();
    EXPECT_EQ(askMany(true), 0);
    EXPECT_EQ(ZCFeatureFlagsScanner::FileReadCount() - before, 1);
    // Replaced by another file: read again.
    const std::string other = FlagFile() + ".new";
    WriteText(other, "FeatureFlags:\n  ShowControlRoomCh: On\n");
    std::filesystem::rename(other, FlagFile());
    MakeOld();
    EXPECT_EQ(askMany(false), 50);
}

// A file written moments ago may be written again within the same tick of the file system's clock,
// the same size, with nothing in its times or size to show it: its reading is not kept, so each
// question reads it again until it has settled, and then once for as long as it stays.
TEST_F(ZCFeatureFlagsTest, AFileWrittenJustNowIsReadAgainAtEachQuestionUntilItSettles)
{
    const auto ask = [] { return ZCFeatureFlagsScanner().IsFeatureFlagEnabled("ShowControlRoomCh", false); };
    WriteFlag("Yes");
    long before = ZCFeatureFlagsScanner::FileReadCount();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ask());
    EXPECT_EQ(ZCFeatureFlagsScanner::FileReadCount() - before, 3);

    MakeOld();
    before = ZCFeatureFlagsScanner::FileReadCount();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ask());
    EXPECT_EQ(ZCFeatureFlagsScanner::FileReadCount() - before, 1);
}

// Tests that touch no folder still run with the redirected environment, so none can reach the real home.
class ZCFeatureFlagsReader : public ZCTempEnvTest
{};

TEST_F(ZCFeatureFlagsReader, ReadsOnlyScalarEntries)
{
    std::string value;
    const std::string text = "FeatureFlags:\n  A: on\n  B: [1, 2]\n  C: ~\n";
    EXPECT_TRUE(ReadFeatureFlagValue(text.data(), text.size(), "A", value));
    EXPECT_EQ(value, "on");
    EXPECT_FALSE(ReadFeatureFlagValue(text.data(), text.size(), "B", value));
    EXPECT_FALSE(ReadFeatureFlagValue(text.data(), text.size(), "C", value));
    EXPECT_FALSE(ReadFeatureFlagValue(text.data(), text.size(), nullptr, value));
    EXPECT_FALSE(ReadFeatureFlagValue(nullptr, 0, "A", value));
    // Deep nesting is refused by the parser's depth guard instead of exhausting the stack.
    const std::string deep = "FeatureFlags: " + std::string(200000, '[');
    EXPECT_FALSE(ReadFeatureFlagValue(deep.data(), deep.size(), "A", value));
    // Text with a NUL inside and no end of line is still handled without reading past its size.
    const char withNul[] = {'F', 'e', 'a', 't', '\0', ':', ' ', 'x'};
    EXPECT_FALSE(ReadFeatureFlagValue(withNul, sizeof(withNul), "A", value));
}
