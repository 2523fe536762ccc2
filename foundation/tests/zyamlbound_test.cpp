// The bounded walk over a yaml-cpp tree: aliases counted every time they are used, the first value
// past the budget refused at once, a stop honoured; the number-length bound and the refusal's form;
// and the rules of the one load every reader of a file from outside parses through.
#include "zyamlbound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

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

// The walk counts each node once and adds a counted node's expansion at each later use, so its
// steps follow the text, not the expansion: the old walk took a step for every value it counted.
TEST(YamlBound, TheWalkTakesAsManyStepsAsTheTextHasNodes)
{
    // 10^9 values from nine lines, refused at once under a budget of 10^8.
    std::size_t steps = 0;  // told even when refused
    const YAML::Node bomb = YAML::Load(ListBomb(9));
    EXPECT_THROW(YamlBound_Check(bomb, {100000000, 100000000}, "test file", nullptr, {}, &steps), ZCYamlOverBudget);
    EXPECT_GT(steps, 0u);
    EXPECT_LT(steps, 200u);

    // The same counts as a walk of every use: five levels expand to 123455 values (each level's
    // ten entries and ten times the level before, and the five pairs) and 111110 bytes.
    const YAML::Node five = YAML::Load(ListBomb(5));
    EXPECT_TRUE(YamlBound_Check(five, {123455, 111110 + 10}, "test file", nullptr, {}, &steps));
    EXPECT_LT(steps, 100u);
    EXPECT_THROW(YamlBound_Check(five, {123454, 1000000}, "test file"), ZCYamlOverBudget);
    EXPECT_THROW(YamlBound_Check(five, {1000000, 111110 + 9}, "test file"), ZCYamlOverBudget);

    // A map used by alias as a key and as its value: walked once, met again after its walk ended,
    // so it is no alias within itself.
    EXPECT_TRUE(YamlBound_Check(YAML::Load("? &k {a: 1}\n: *k\n"), {100, 100}, "test file"));
    // Nested within the depth bound once, past it through aliases of aliases.
    std::string deep = "a: &a " + std::string(400, '[') + std::string(400, ']') + "\n";
    deep += "b: &b " + std::string(400, '[') + "*a" + std::string(400, ']') + "\n";
    EXPECT_TRUE(YamlBound_Check(YAML::Load(deep), {100000, 100000}, "test file"));
    deep += "c: " + std::string(400, '[') + "*b" + std::string(400, ']') + "\n";
    try
    {
        YamlBound_Check(YAML::Load(deep), {100000, 100000}, "test file");
        ADD_FAILURE() << "not refused";
    }
    catch (const ZCYamlOverBudget& e)
    {
        EXPECT_EQ(e.msg, "values nested more than 1024 levels deep in the test file");
    }
}

// UTF-16 and UTF-32 with their byte-order mark come out as UTF-8 without it; any other text as it
// is; a text that does not convert is refused, saying why.
TEST(YamlBound, UnicodeWithItsMarkIsReadAsUtf8)
{
    const struct
    {
        const char* m_Name;
        std::string m_Text;
        std::string m_Utf8;     // when it converts
        std::string m_Refusal;  // else
    } cases[] = {
        {"UTF-8", "a: \xc3\xa9", "a: \xc3\xa9", ""},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "a",
         "\xEF\xBB\xBF"
         "a",
         ""},
        {"UTF-16 LE",
         std::string("\xFF\xFE"
                     "a\0:\0 \0\xE9\0",
                     10),
         "a: \xc3\xa9", ""},
        {"UTF-16 BE, a pair", std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00", 8), "a\xf0\x9f\x98\x80", ""},
        {"UTF-32 LE",
         std::string("\xFF\xFE\0\0"
                     "a\0\0\0",
                     8),
         "a", ""},
        {"UTF-32 BE", std::string("\0\0\xFE\xFF\0\x01\x0F\x00", 8), "\xf0\x90\xbc\x80", ""},
        {"UTF-16 cut inside a character",
         std::string("\xFF\xFE"
                     "a",
                     3),
         "", "UTF-16 text that ends inside a character"},
        {"UTF-16, a lone half of a pair",
         std::string("\xFF\xFE\x3D\xD8"
                     "a\0",
                     6),
         "", "UTF-16 text with a character Unicode does not have"},
        {"UTF-32 past U+10FFFF", std::string("\0\0\xFE\xFF\0\x11\0\0", 8), "",
         "UTF-32 text with a character Unicode does not have"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        if (c.m_Refusal.empty())
        {
            EXPECT_EQ(YamlBound_Utf8(c.m_Text), c.m_Utf8);
            continue;
        }
        try
        {
            YamlBound_Utf8(c.m_Text);
            ADD_FAILURE() << "not refused";
        }
        catch (const YAML::ParserException& e)
        {
            EXPECT_EQ(e.msg, c.m_Refusal);
        }
    }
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
    EXPECT_EQ(parsed, "scenes.yaml:2:3: a colon where no value may start: a text that holds \": \" needs quotes, "
                      "and a map's keys line up");
    EXPECT_EQ(parsed.find("yaml-cpp"), std::string::npos) << parsed;

    YAML::Mark mark;
    mark.line = 1;
    mark.column = 2;
    EXPECT_EQ(YamlBound_Error("lock.yaml", mark, "not a number"), "lock.yaml:2:3: not a number");
    EXPECT_EQ(YamlBound_Error("lock.yaml", YAML::Mark::null_mark(), "empty"), "lock.yaml: empty");
    EXPECT_EQ(YamlBound_Error("keys.yaml", YAML::TypedBadConversion<int>(mark)),
              "keys.yaml:2:3: not a whole number from -2147483648 to 2147483647");
    EXPECT_EQ(YamlBound_Error("keys.yaml", std::bad_alloc()), "keys.yaml: too large to read in the memory there is");
    EXPECT_EQ(YamlBound_Error("keys.yaml", std::range_error("index out of range")), "keys.yaml: index out of range");
}

// What the parser and the conversions say in their own words ("bad conversion", "end of map flow
// not found") is told as what the field must hold, or what is wrong at the place, in the program's.
TEST(YamlBound, TheParsersWordsAreToldInTheProgramsWords)
{
    const auto converted = [](const std::function<void(const YAML::Node&)>& convert, const char* text) {
        try
        {
            convert(YAML::Load(text));
        }
        catch (const std::exception& e)
        {
            return YamlBound_Reason(e);
        }
        return std::string("converted");
    };
    const struct
    {
        const char* m_Name;
        std::string m_Reason;
        std::string m_Expected;
    } cases[] = {
        {"a word as a whole number", converted([](const YAML::Node& n) { (void)n.as<int>(); }, "fast"),
         "not a whole number from -2147483648 to 2147483647"},
        {"a near miss as a whole number", converted([](const YAML::Node& n) { (void)n.as<int>(); }, "32.0"),
         "not a whole number from -2147483648 to 2147483647"},
        {"past a port", converted([](const YAML::Node& n) { (void)n.as<uint16_t>(); }, "70000"),
         "not a whole number from 0 to 65535"},
        {"a negative count", converted([](const YAML::Node& n) { (void)n.as<unsigned long long>(); }, "-1"),
         "not a whole number from 0 to 18446744073709551615"},
        {"a word as a number", converted([](const YAML::Node& n) { (void)n.as<double>(); }, "loud"), "not a number"},
        {"a word as a truth", converted([](const YAML::Node& n) { (void)n.as<bool>(); }, "perhaps"),
         "not true or false"},
        {"a list as a text", converted([](const YAML::Node& n) { (void)n.as<std::string>(); }, "[a]"), "not a text"},
        {"a map left open", converted([](const YAML::Node&) {}, "mac: {a: 1"),
         "a map opened with \"{\" is not closed with \"}\" after its last entry"},
        {"a list left open", converted([](const YAML::Node&) {}, "[1, 2"),
         "a list opened with \"[\" is not closed with \"]\" after its last entry"},
        {"a quote left open in a flow", converted([](const YAML::Node&) {}, "{a: \"b"),
         "a quoted text is not closed before the end of the file"},
        {"an unknown escape", converted([](const YAML::Node&) {}, "a: \"\\q\""),
         "a backslash before \"q\", which starts no escape: a backslash itself is written \"\\\\\" in a quoted text"},
        {"a list entry out of line", converted([](const YAML::Node&) {}, "a:\n\t- 1\n"),
         "a \"- \" where no list entry may start: a list's dashes line up"},
        {"a line out of its map", converted([](const YAML::Node&) {}, "a:\n  b: 1\n c: 2\n"),
         "the map does not go on as a map: each entry is a key, a colon and a value, its keys lined up"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m_Reason, c.m_Expected) << c.m_Name;
}

namespace {

// What YamlBound_Load answers for a text: "" when it reads it, else its refusal as a reader says it.
std::string LoadRefusal(const std::string& text)
{
    try
    {
        YAML::Node root;
        EXPECT_TRUE(YamlBound_Load(text, YamlBound_ForFile(text.size()), "test file", root));
        return std::string();
    }
    catch (const std::exception& e)
    {
        return YamlBound_Error("f.yaml", e);
    }
}

}  // namespace

// yaml-cpp reads each of these without a word and loses part of the file: a key given twice (a
// look-up finds the first), a quote left open (it takes in every line after it), text after the
// document, a NUL byte. Each is refused with its place; what YAML allows stays read.
TEST(YamlBound, WhatTheLibraryWouldReadWithAPartLostIsRefusedWithThePlace)
{
    const struct
    {
        const char* m_Name;
        std::string m_Text;
        std::string m_Refusal;  // "" when the text is read
    } cases[] = {
        // A key given twice, at any depth, however it is quoted; the first place named.
        {"root key twice", "keys: [1]\nkeys: [2]\n", "f.yaml:2:1: keys: duplicate key (first given on line 1)"},
        {"quoted alike", "'a': 1\n\"a\": 2\n", "f.yaml:2:1: a: duplicate key (first given on line 1)"},
        {"tagged alike", "a: 1\n!!str a: 2\n", "f.yaml:2:1: a: duplicate key (first given on line 1)"},
        {"in a nested map", "a: {b: 1, c: {d: 1, d: 2}}\n",
         "f.yaml:1:21: a.c.d: duplicate key (first given on line 1)"},
        {"in a list's map", "l:\n  - {x: 1}\n  - y: 2\n    y: 3\n",
         "f.yaml:4:5: l[1].y: duplicate key (first given on line 3)"},
        {"null keys", "~: 1\nnull: 2\n", "f.yaml:2:1: ~: duplicate key (first given on line 1)"},
        {"a long key named by its start", std::string(40, 'k') + ": 1\n" + std::string(40, 'k') + ": 2\n",
         "f.yaml:2:1: " + std::string(32, 'k') + "\u2026: duplicate key (first given on line 1)"},
        // Keys that differ, or are not compared, and one map named twice by alias.
        {"keys differing in case", "a: 1\nA: 2\n", ""},
        {"a list as a key twice", "? [a]\n: 1\n? [a]\n: 2\n", ""},
        {"a map used twice", "a: &m {x: 1, y: 2}\nb: *m\nc: [*m, *m]\n", ""},
        {"equal keys in two maps", "a: {x: 1}\nb: {x: 1}\n", ""},
        // A quote left open at the end, in every form the library lets through.
        {"double quote", "- name: \"Alpha\n- name: Beta\n",
         "f.yaml:1:9: the quote opened here is not closed before the end of the file"},
        {"single quote", "- name: 'Alpha\n- name: Beta\n",
         "f.yaml:1:9: the quote opened here is not closed before the end of the file"},
        {"a quote alone on the last line", "key: \"val\"\n\"",
         "f.yaml:2:1: the quote opened here is not closed before the end of the file"},
        {"after an anchor", "a: &x \"abc\n",
         "f.yaml:1:4: the quote opened here is not closed before the end of the file"},
        {"after a tag on the line before", "a: !!str\n  \"abc\n",
         "f.yaml:1:4: the quote opened here is not closed before the end of the file"},
        {"an escaped quote", "a: \"abc\\\"\n",
         "f.yaml:1:4: the quote opened here is not closed before the end of the file"},
        {"an escaped line break", "a: \"x\\\n",
         "f.yaml:1:4: the quote opened here is not closed before the end of the file"},
        {"a doubled single quote", "a: 'x''\n",
         "f.yaml:1:4: the quote opened here is not closed before the end of the file"},
        {"as a key", "? \"k\n", "f.yaml:1:3: the quote opened here is not closed before the end of the file"},
        // Inside a map or a list in brackets, which the library then finds not ended: the quote
        // took in the end, so it is what is wrong.
        {"in a map in braces", "a: 1\nb: {c: \"open, d: 2}\n",
         "f.yaml:2:8: the quote opened here is not closed before the end of the file"},
        {"in a list in a map in braces", "a: 1\nb: {c: [1, \"open]}\n",
         "f.yaml:2:12: the quote opened here is not closed before the end of the file"},
        {"in braces, lines before the end", "simlock: 1\nhash: {h: 'abc\npin: 3\nx: y\n",
         "f.yaml:2:11: the quote opened here is not closed before the end of the file"},
        {"after a byte-order mark",
         "\xEF\xBB\xBF"
         "a: \"x\"\nbb: \"y\n",
         "f.yaml:2:5: the quote opened here is not closed before the end of the file"},
        // Quotes YAML closes, and quotes inside texts that are not quoted.
        {"closed quotes", "a: 'it''s'\nb: \"say \\\"hi\\\"\"\nc: \"two\n  lines\"\n", ""},
        {"a quote in a block text", "a: |\n  \"open\n", ""},
        {"a quote in a comment", "a: \"x\" # it's\n", ""},
        {"a quote in a plain text", "a: it's\n", ""},
        {"after a byte-order mark, closed",
         "\xEF\xBB\xBF"
         "a: \"x\"\nbb: \"y\"\n",
         ""},
        // Text after the first document, with or without a marker.
        {"a second document", "a: 1\n---\nb: 2\n",
         "f.yaml:3:1: text after the end of the document, which would be left unread (a file holds one document)"},
        {"a map after a list", "- a\nb: c\n",
         "f.yaml:2:1: text after the end of the document, which would be left unread (a file holds one document)"},
        {"a word after a flow list", "[a, b] c\n",
         "f.yaml:1:8: text after the end of the document, which would be left unread (a file holds one document)"},
        // The rest is parsed again from the root map's last key, or from the start when it names an
        // anchor made before it or does not parse there; the place is in the whole text.
        {"after the last key", "a: 1\nb: 2\n---\nc: 3\n",
         "f.yaml:4:1: text after the end of the document, which would be left unread (a file holds one document)"},
        {"after an end marker", "a: 1\nb: 2\n...\nc: 3\n",
         "f.yaml:4:1: text after the end of the document, which would be left unread (a file holds one document)"},
        {"after an alias of an earlier anchor", "a: &x 1\nb: *x\n---\nc: 3\n",
         "f.yaml:4:1: text after the end of the document, which would be left unread (a file holds one document)"},
        {"after a byte-order mark",
         "\xEF\xBB\xBF"
         "a: 1\nb: 2\n---\nc: 3\n",
         "f.yaml:4:1: text after the end of the document, which would be left unread (a file holds one document)"},
        {"broken after the document", "a: 1\nb: 2\n---\n[unclosed\n",
         "f.yaml:5:1: a list opened with \"[\" is not closed with \"]\" after its last entry"},
        // A "," after the document: a document the library would give for ever.
        {"a comma after a list", "- a\n,\n",
         "f.yaml:2:1: text after the end of the document, which would be left unread (a file holds one document)"},
        {"a comma alone", ",",
         "f.yaml:1:1: text after the end of the document, which would be left unread (a file holds one document)"},
        // Keys whose place is not a line of their own: parsed from the start.
        {"after a null key's map", " ? \nword\n",
         "f.yaml:2:1: text after the end of the document, which would be left unread (a file holds one document)"},
        {"an alias key naming a text in a list", "a: [\n&x k]\n*x : 2\n---\nb: 1\n",
         "f.yaml:5:1: text after the end of the document, which would be left unread (a file holds one document)"},
        {"an anchored last key", "a: 1\n&k b: 2\n---\nc: 3\n",
         "f.yaml:4:1: text after the end of the document, which would be left unread (a file holds one document)"},
        {"an alias key, nothing after", "a: [\n&x k, 1]\n*x : 2\n", ""},
        {"an end marker alone", "a: 1\n...\n", ""},
        {"keys at the start of their lines", "a: 1\nb:\n  c: [1, 2]\nd: &x {e: 1}\nf: *x\n", ""},
        {"a start marker alone", "---\na: 1\n", ""},
        {"nothing", "", ""},
        {"only a comment", "# nothing\n", ""},
        // The stream the library reads ends at a NUL byte; another encoding's places are not bytes.
        {"a NUL byte", std::string("a: 1\n\0b: 2\n", 11), "f.yaml:2:1: a NUL byte, which YAML text cannot hold"},
        {"UTF-16 with its mark",
         std::string("\xFF\xFE"
                     "a\0:\0 \0"
                     "1\0",
                     10),
         "f.yaml:1:1: UTF-16 or UTF-32 text, where UTF-8 text belongs"},
        {"UTF-16 without a mark",
         std::string("\0a\0:\0 \0"
                     "1",
                     8),
         "f.yaml:1:1: UTF-16 or UTF-32 text, where UTF-8 text belongs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadRefusal(c.m_Text), c.m_Refusal) << c.m_Name;
}

// The walk on its own refuses a key given twice as the load does; a reader that lists every error
// of a file is told of each and the walk goes on to the end.
TEST(YamlBound, ATreeWalkRefusesOrTellsEveryKeyGivenTwice)
{
    const YAML::Node root = YAML::Load("a: 1\nb: {x: 1, x: 2}\na: 3\nc: [{y: 1, y: 1}]\n");
    try
    {
        YamlBound_Check(root, {100, 100}, "test file");
        ADD_FAILURE() << "not refused";
    }
    catch (const YAML::ParserException& e)
    {
        EXPECT_EQ(YamlBound_Error("f.yaml", e), "f.yaml:2:11: b.x: duplicate key (first given on line 2)");
    }
    std::vector<std::string> told;
    EXPECT_TRUE(
        YamlBound_Check(root, {100, 100}, "test file", nullptr, [&](const YAML::Mark& at, const std::string& why) {
            told.push_back(YamlBound_Error("f.yaml", at, why));
        }));
    EXPECT_EQ(told, (std::vector<std::string>{"f.yaml:2:11: b.x: duplicate key (first given on line 2)",
                                              "f.yaml:3:1: a: duplicate key (first given on line 1)",
                                              "f.yaml:4:12: c[0].y: duplicate key (first given on line 4)"}));
}

// A map of many keys is hashed rather than searched: a repeat far down is still found, and many
// different keys are read.
TEST(YamlBound, AKeyRepeatedAmongManyIsFound)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "k" + std::to_string(i) + ": " + std::to_string(i) + "\n";
    EXPECT_EQ(LoadRefusal(text), "");
    EXPECT_EQ(LoadRefusal(text + "k17: again\n"), "f.yaml:1001:1: k17: duplicate key (first given on line 18)");
}

TEST(YamlBound, ASetStopEndsTheLoad)
{
    const std::string text = ListBomb(3);
    std::atomic<bool> stop{true};
    YAML::Node root;
    EXPECT_FALSE(YamlBound_Load(text, YamlBound_ForFile(text.size()), "test file", root, &stop));
    EXPECT_FALSE(root.IsDefined() && !root.IsNull());
    stop = false;
    EXPECT_TRUE(YamlBound_Load(text, YamlBound_ForFile(text.size()), "test file", root, &stop));
    EXPECT_TRUE(root.IsMap());
}
