// The bounded walk over a yaml-cpp tree: aliases counted every time they are used, the first value
// past the budget refused at once, a stop honoured; the number-length bound and the refusal's form.
#include "zyamlbound.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace {

// Ten lists of ten aliases of the list before: 10^levels values from a few lines.
std::string ListBomb(int levels)
{
    std::string text = "l0: &l0 [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]\n";
    for (int level = 1; level < levels; ++level)
    {
        const std::string previous = "*l" + std::to_string(level - 1);
        text += "l" + std::to_string(level) + ": &l" + std::to_string(level) + " [" + previous;
        for (int i = 1; i < 10; ++i)
            text += ", " + previous;
        text += "]\n";
    }
    return text;
}

// One text anchored once and used by alias in `uses` places.
std::string TextBomb(std::size_t textBytes, int uses)
{
    std::string text = "pad: &t \"" + std::string(textBytes, 'A') + "\"\nuses: [";
    for (int i = 0; i < uses; ++i)
        text += i == 0 ? "*t" : ", *t";
    return text + "]\n";
}

struct BudgetCase
{
    const char* m_Name;
    std::string m_Text;
    ZSYamlBudget m_Budget;
    // "" when the document is within its budget, else what the refusal says.
    const char* m_Refusal;
};

class YamlBoundBudget : public ::testing::TestWithParam<BudgetCase>
{};

}  // namespace

TEST_P(YamlBoundBudget, RefusesAtTheFirstValuePastTheBudget)
{
    const BudgetCase& c = GetParam();
    const YAML::Node root = YAML::Load(c.m_Text);
    if (c.m_Refusal[0] == '\0')
    {
        EXPECT_TRUE(YamlBound_Check(root, c.m_Budget, "test file"));
        return;
    }
    try
    {
        YamlBound_Check(root, c.m_Budget, "test file");
        ADD_FAILURE() << "not refused";
    }
    catch (const ZCYamlOverBudget& e)
    {
        EXPECT_EQ(e.msg, c.m_Refusal);
        EXPECT_FALSE(e.mark.is_null());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, YamlBoundBudget,
    ::testing::Values(
        // 10^9 values: the walk ends at the budget, not after the expansion.
        BudgetCase{"ListBomb", ListBomb(9), {100000, 1u << 20}, "more than 100000 values in the test file"},
        // 64 KiB of text used 4096 times is 256 MiB: refused at the 17th use.
        BudgetCase{
            "TextBomb", TextBomb(65536, 4096), {100000, 1u << 20}, "more than 1048576 bytes of text in the test file"},
        // Keys are text too, and a map's pairs are values.
        BudgetCase{"KeysCount", "{abcd: 1, efgh: 2}", {2, 9}, "more than 9 bytes of text in the test file"},
        BudgetCase{"PairsCount", "{a: 1, b: 2, c: 3}", {2, 100}, "more than 2 values in the test file"},
        // An alias within the node it names: a tree without an end, refused at a depth no parsed
        // document reaches rather than at the end of the budget.
        BudgetCase{"AliasWithinItself",
                   "loop: &a [1, *a]\n",
                   {100000000, 100000000},
                   "values nested more than 1024 levels deep in the test file"},
        // Exactly at the budget is within it.
        BudgetCase{"AtTheBudget", "{abcd: 1, efgh: 2}", {2, 10}, ""},
        BudgetCase{"AliasesWithinTheBudget", TextBomb(10, 3), {5, 47}, ""},
        BudgetCase{"ScalarRoot", "just text", {0, 9}, ""}),
    [](const ::testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.m_Name); });

TEST(YamlBound, EveryAliasFreeDocumentFitsTheBudgetOfItsSize)
{
    // Dense forms: empty values, flow pairs without values, escapes, folded lines, block texts.
    const char* const documents[] = {
        "[1,2,3,4,5,6,7,8,9]",
        "- \n- \n- \n",
        "{a, b, c, d}",
        "a:\nb:\nc:\n",
        "\"\\x41\\u00e9\\U0001F600\"",
        "text: >\n  folded\n  lines\n\n  kept\n",
        "keep: |+\n  a\n\n\n",
        "? [a, b]\n: {c: d}\n",
        "[[[[]]], {}, ~]",
    };
    for (const char* document : documents)
    {
        const std::string text = document;
        EXPECT_NO_THROW(YamlBound_Check(YAML::Load(text), {text.size(), text.size()}, "test file")) << text;
    }
}

TEST(YamlBound, ASmallFileMayStillSayAThingOnceAndUseItByAlias)
{
    const std::string text = "base: &b {ShowControlRoomCh: On}\nFeatureFlags: *b\n";
    EXPECT_TRUE(YamlBound_Check(YAML::Load(text), YamlBound_ForFile(text.size()), "test file"));
    EXPECT_EQ(YamlBound_ForFile(10).m_MaxValues, kYamlMinBudget);
    EXPECT_EQ(YamlBound_ForFile(4 * kYamlMinBudget).m_MaxBytes, 4 * kYamlMinBudget);
}

TEST(YamlBound, ASetStopEndsTheWalk)
{
    const YAML::Node root = YAML::Load(ListBomb(6));
    std::atomic<bool> stop{true};
    EXPECT_FALSE(YamlBound_Check(root, {100000000, 100000000}, "test file", &stop));
    stop = false;
    EXPECT_TRUE(YamlBound_Check(root, {100000000, 100000000}, "test file", &stop));
}

TEST(YamlBound, OnlyNumbersOfAWrittenLengthAreConverted)
{
    const std::string zeros(kYamlMaxNumberChars, '0');
    const YAML::Node root = YAML::Load("{fits: " + zeros.substr(1) + "7, long: " + zeros + "7, word: " + zeros + "}");
    EXPECT_EQ(YamlBound_As<int>(root["fits"]), 7);
    EXPECT_THROW(YamlBound_As<int>(root["long"]), YAML::TypedBadConversion<int>);
    EXPECT_THROW(YamlBound_As<double>(root["long"]), YAML::TypedBadConversion<double>);
    EXPECT_THROW(YamlBound_As<bool>(root["long"]), YAML::TypedBadConversion<bool>);
    EXPECT_EQ(YamlBound_As<std::string>(root["long"]), zeros + "7");
    long long wide = 0;
    EXPECT_TRUE(YamlBound_Decode(root["fits"], wide));
    EXPECT_FALSE(YamlBound_Decode(root["long"], wide));
    EXPECT_EQ(wide, 7);
    // A node that is no scalar is the library's own bad conversion.
    EXPECT_THROW(YamlBound_As<int>(YAML::Load("[1]")), YAML::BadConversion);
}

TEST(YamlBound, EveryRefusalNamesTheFileAndThePlaceNeverTheLibrary)
{
    std::string parsed;
    try
    {
        YAML::Load("a: 1\n b: {\n");
    }
    catch (const YAML::Exception& e)
    {
        parsed = YamlBound_Error("scenes.yaml", e);
    }
    EXPECT_EQ(parsed, "scenes.yaml:2:3: illegal map value");
    EXPECT_EQ(parsed.find("yaml-cpp"), std::string::npos) << parsed;

    YAML::Mark mark;
    mark.line = 1;
    mark.column = 2;
    EXPECT_EQ(YamlBound_Error("lock.yaml", mark, "not a number"), "lock.yaml:2:3: not a number");
    EXPECT_EQ(YamlBound_Error("lock.yaml", YAML::Mark::null_mark(), "empty"), "lock.yaml: empty");
    EXPECT_EQ(YamlBound_Error("keys.yaml", YAML::TypedBadConversion<int>(mark)),
              "keys.yaml:2:3: " + std::string(YAML::ErrorMsg::BAD_CONVERSION));
    EXPECT_EQ(YamlBound_Error("keys.yaml", std::bad_alloc()), "keys.yaml: too large to read in the memory there is");
    EXPECT_EQ(YamlBound_Error("keys.yaml", std::range_error("index out of range")), "keys.yaml: index out of range");
}
