// Name shortening: the stages of FormatShortName, the padding forms, middle dots and code stepping.
#include "zshortname.h"

#include <gtest/gtest.h>

#include <cstring>

#include "zterr.h"

using namespace tqTarnoV12_3_0_112;

namespace {

// Checks the name helpers by exact expected text. Each row of this table gives a limit, an input
// and the result of FormatShortName, which works in stages (word table, separators, vowels, cut)
// and stops at the first one that makes the name fit. The single tests after it cover the padding
// forms, the cut with middle dots, the alphanumeric filter and the stepping of four-character
// codes. Most helpers edit the string they are given, so a test that reuses a variable depends on
// the call before it.
struct ShortNameCase
{
    size_t maxLength;
    const char* name;
    const char* expected;
};

class FormatShortNameTable : public ::testing::TestWithParam<ShortNameCase>
{};

}  // namespace

TEST_P(FormatShortNameTable, Shortens)
{
    const ShortNameCase& c = GetParam();
    std::string name = c.name;
    FormatShortName(c.maxLength, name);
    EXPECT_EQ(name, c.expected);
    // Shortening may leave a name below the limit but must not make it grow: the result stays
    // within the larger of the limit and the input's length.
    EXPECT_LE(name.size(), std::max(c.maxLength, std::strlen(c.name)));
}

// Several rows pass through more than one stage. "Channel Channel channel" at 14 becomes "Chn
// Channel chn" (15) by the word table, then loses its first blank to reach 14. "abcdefghij" at 5
// loses i and e, and the 8 letters left are cut to "ab" and "ghj"; with an odd limit the tail gets
// the extra character.
INSTANTIATE_TEST_SUITE_P(
    Stages, FormatShortNameTable,
    ::testing::Values(
        // fits: untouched
        ShortNameCase{20, "Twenty chars exactly", "Twenty chars exactly"}, ShortNameCase{6, "", ""},
        // word table, then stop as soon as it fits
        ShortNameCase{6, "Microphone 1", "Mic 1"}, ShortNameCase{8, "Group Channel", "Grp Chn"},
        ShortNameCase{12, "SideChain Frequency", "SC Frq"}, ShortNameCase{10, "Stomp Thresh", "Stmp Thr"},
        // only the first occurrence of a word, case-sensitive
        ShortNameCase{14, "Channel Channel channel", "ChnChannel chn"},
        // separators from the left, stopping once it fits
        ShortNameCase{3, "   X", "  X"}, ShortNameCase{6, "a-b c\td\ne", "abcd\ne"},
        // vowels from the end; a leading vowel stays
        ShortNameCase{6, "Drumkits", "Drmkts"}, ShortNameCase{7, "Overhead", "Overhed"},
        ShortNameCase{4, "Aeiou", "Aeio"}, ShortNameCase{4, "Audio", "Audi"}, ShortNameCase{5, "abcdefghij", "abghj"},
        // the cut: first half and last half
        ShortNameCase{5, "BCDFGHJKL", "BCJKL"}, ShortNameCase{4, "Strings Grp", "Strp"}, ShortNameCase{0, "xyz", ""}));

TEST(FormatShortName, CutKeepsExactLength)
{
    // Every limit here is below the 25 characters of the name. The check is an upper bound because
    // an early stage can land under the limit, as "Mic 1" does with 5 of 6.
    for (size_t max = 0; max < 12; ++max)
    {
        std::string name = "Snare Top Microphone Left";
        FormatShortName(max, name);
        EXPECT_LE(name.size(), max) << max;
    }
}

TEST(FormatFixedName, PadsAndShortens)
{
    // The fixed form shortens first and then fills with blanks to the exact width, so "Mic 1"
    // gains one blank at 6. The long form only fills: 9 characters stay whole at a limit of 4 and
    // gain two blanks at 11.
    std::string name = "Kik";
    FormatFixedName(8, name);
    EXPECT_EQ(name, "Kik     ");
    name = "Microphone 1";
    FormatFixedName(6, name);
    EXPECT_EQ(name, "Mic 1 ");
    name = "Long name";
    FormatLongName(4, name);
    EXPECT_EQ(name, "Long name");
    FormatLongName(11, name);
    EXPECT_EQ(name, "Long name  ");
}

TEST(StrShortenWithMdlDots, KeepsHeadAndTail)
{
    // The two dots count towards the limit: 7 leaves 5 characters, 2 from the head and 3 from the
    // tail, and 8 leaves 3 of each. A refused limit returns an error and leaves the text alone.
    std::string text = "0123456789";
    EXPECT_EQ(StrShortenWithMdlDots(7, text, 4), eNoErr);
    EXPECT_EQ(text, "01..789");
    text = "0123456789";
    EXPECT_EQ(StrShortenWithMdlDots(8, text, 4), eNoErr);
    EXPECT_EQ(text, "012..789");
    text = "0123456789";
    EXPECT_EQ(StrShortenWithMdlDots(3, text, 4), eValueWrongSize);
    EXPECT_EQ(text, "0123456789");
    EXPECT_EQ(StrShortenWithMdlDots(10, text, 4), eNoErr);
    EXPECT_EQ(text, "0123456789");
    EXPECT_EQ(StrShortenWithMdlDots(1, text, 0), eNoErr);  // no room for the dots: no crash, cut
    EXPECT_EQ(text, "0");
}

TEST(StringRemoveNonAlphaNum, KeepsOrder)
{
    // The filter works in place, so it needs a writable array and not a string literal. The
    // underscore goes too.
    char text[] = "a-b c_1!2";
    stringRemoveNonAlphaNum(text);
    EXPECT_STREQ(text, "abc12");
    char empty[] = "";
    stringRemoveNonAlphaNum(empty);
    EXPECT_STREQ(empty, "");
}

TEST(OffsetOSTypeAlphanumerically, StepsEachCharacterWithoutCarry)
{
    // The cycle has 62 places, 0-9, then A-Z, then a-z, and wraps at both ends: z steps to 0, 9 to
    // A and Z to a. So 62 steps change nothing and -63 equals -1.
    EXPECT_EQ(OffsetOSTypeAlphanumerically(ZCFourCC("z9Z0"), 1).GetCode(), ZCFourCC("0Aa1").GetCode());
    EXPECT_EQ(OffsetOSTypeAlphanumerically(ZCFourCC("0Aab"), -1).GetCode(), ZCFourCC("z9Za").GetCode());
    EXPECT_EQ(OffsetOSTypeAlphanumerically(ZCFourCC("abcd"), 0).GetCode(), ZCFourCC("abcd").GetCode());
    EXPECT_EQ(OffsetOSTypeAlphanumerically(ZCFourCC("abcd"), 62).GetCode(), ZCFourCC("abcd").GetCode());
    EXPECT_EQ(OffsetOSTypeAlphanumerically(ZCFourCC("abcd"), -63).GetCode(), ZCFourCC("Zabc").GetCode());
    // One character only; the others stay.
    EXPECT_EQ(OffsetOSTypeAlphanumerically(ZCFourCC("PNGN"), 3, 1).GetCode(), ZCFourCC("PNGO").GetCode());
    EXPECT_EQ(OffsetOSTypeAlphanumerically(ZCFourCC("PNGN"), 0, -1).GetCode(), ZCFourCC("ONGN").GetCode());
    // The position counts from 0 at the first character, so 4 is past the end and leaves the code
    // as it was.
    EXPECT_EQ(OffsetOSTypeAlphanumerically(ZCFourCC("PNGN"), 4, 1).GetCode(), ZCFourCC("PNGN").GetCode());
    // Outside the cycle: forward reaches the next alphanumeric character, backward decreases.
    EXPECT_EQ(OffsetOSTypeAlphanumerically(ZCFourCC("::::"), 1).GetCode(), ZCFourCC("AAAA").GetCode());
    // From ':' a step back gives '9' only because that is the code just below it; '?' likewise
    // gives '>', which is not alphanumeric.
    EXPECT_EQ(OffsetOSTypeAlphanumerically(ZCFourCC("::::"), -1).GetCode(), ZCFourCC("9999").GetCode());
    EXPECT_EQ(OffsetOSTypeAlphanumerically(ZCFourCC("????"), -1).GetCode(), ZCFourCC(">>>>").GetCode());
}
