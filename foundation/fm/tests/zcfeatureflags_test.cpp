// Feature flags from "FeatureFlags.yaml" in the redirected preferences folder.
#include "fm/zcfeatureflagsreader.h"
#include "fm/zcfeatureflagsscanner.h"
#include "zctempenvfixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
        "- FeatureFlags\n- ShowControlRoomCh: True\n",              // root is a sequence
        "FeatureFlags:\n  - ShowControlRoomCh: True\n",             // FeatureFlags is a sequence
        "FeatureFlags: [ShowControlRoomCh: True\n",                 // unclosed bracket
        "FeatureFlags:\n  OtherFlag: True\n",                       // missing key
        "Flags:\n  ShowControlRoomCh: True\n",                      // missing map
        "FeatureFlags:\n  ShowControlRoomCh:\n    Nested: True\n",  // nested map
        "FeatureFlags: True\n",                                     // scalar instead of a map
        "",                                                         // empty file
        "\t\x01\xff\xfe garbage: : :\n",                            // not YAML at all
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
