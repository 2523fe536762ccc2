// Strict number parsing and number-to-text helpers.
#include "zunumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>

#include "zterr.h"

using namespace tqTarnoV12_3_0_112;

// Checks the helpers that turn text into numbers and numbers into text, with stress on what they
// leave behind when the input is bad. The strict parsers return an error code and still store a
// value, while the lenient ones return only a number, so a failure there looks like zero. The text
// writers append to their target instead of replacing it, which is why the tests clear it between
// calls. The rest covers the character check, the bounded copy and the string hash.
TEST(ZUAtoi, StoresTheValueAlsoOnError)
{
    struct Case
    {
        const char* text;
        int value;
        int result;
    };
    // Leading blanks and tabs are skipped, but a trailing blank counts as extra text. A value out
    // of range is stored cut to its low 32 bits: 2147483648 turns into the smallest int and
    // 99999999999 into 1215752191.
    const Case cases[] = {
        {" -12", -12, eNoErr},
        {"\t+7", 7, eNoErr},
        {"12x", 12, eNotJustANumber},
        {"12 ", 12, eNotJustANumber},
        {"", 0, eNotANumber},
        {"-", 0, eNotANumber},
        {"x1", 0, eNotANumber},
        {"2147483647", 2147483647, eNoErr},
        {"-2147483648", -2147483647 - 1, eNoErr},
        {"2147483648", -2147483647 - 1, eOutOfRangeNumber},
        {"99999999999", static_cast<int>(99999999999LL), eOutOfRangeNumber},
    };
    for (const Case& c : cases)
    {
        // No row expects 555, so a match proves the parser stored something, including the 0 for
        // text without digits.
        int value = 555;
        EXPECT_EQ(ZUAtoi(c.text, value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }

    signed char sc = 0;
    EXPECT_EQ(ZUAtoi("200", sc), eOutOfRangeNumber);
    // 200 does not fit a signed char and wraps to 200 - 256 = -56.
    EXPECT_EQ(sc, -56);
    EXPECT_EQ(ZUAtoi("-128", sc), eNoErr);
    EXPECT_EQ(sc, -128);
    short s = 0;
    EXPECT_EQ(ZUAtoi("-32769", s), eOutOfRangeNumber);
    EXPECT_EQ(ZUAtoi("32767", s), eNoErr);
    EXPECT_EQ(s, 32767);
    long long ll = 0;
    EXPECT_EQ(ZUAtoi("-9223372036854775808", ll), eNoErr);
    EXPECT_EQ(ll, std::numeric_limits<long long>::min());
    EXPECT_EQ(ZUAtoi(nullptr, ll), eNotANumber);
}

TEST(ZUAtou, ReportsSignBeforeRange)
{
    unsigned int u = 0;
    EXPECT_EQ(ZUAtou("-5", u), eNegativeNumber);
    // The magnitude is stored without its sign, so a caller that ignores the error sees 5. For
    // "-5x" the trailing text is reported ahead of the sign.
    EXPECT_EQ(u, 5u);
    EXPECT_EQ(ZUAtou("-5x", u), eNotJustANumber);
    EXPECT_EQ(ZUAtou("4294967295", u), eNoErr);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(ZUAtou("4294967296", u), eOutOfRangeNumber);
    unsigned short us = 0;
    EXPECT_EQ(ZUAtou("70000", us), eOutOfRangeNumber);
    // Cut to 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(us, static_cast<unsigned short>(70000));
    EXPECT_EQ(ZUAtou("65535", us), eNoErr);
    unsigned char uc = 0;
    EXPECT_EQ(ZUAtou("256", uc), eOutOfRangeNumber);
    EXPECT_EQ(ZUAtou("", uc), eNotANumber);
    unsigned long long ull = 0;
    EXPECT_EQ(ZUAtou("18446744073709551615", ull), eNoErr);
    EXPECT_EQ(ull, 18446744073709551615ULL);
}

TEST(ZUAtol, StopsAtTheFirstNonDigit)
{
    EXPECT_EQ(ZUAtol(" -42abc"), -42);
    // Zero also stands for "no number", and a caller can't tell the two apart.
    EXPECT_EQ(ZUAtol("abc"), 0);
    EXPECT_EQ(ZUAtol("4294967297"), 1);  // cut to 32 bits
}

TEST(ZUStod, ReadsThePrefixInTheCLocale)
{
    EXPECT_DOUBLE_EQ(ZUStod("  2.5dB"), 2.5);
    EXPECT_DOUBLE_EQ(ZUStod("-1e3"), -1000.0);
    EXPECT_EQ(ZUStod("dB"), 0.0);
    // A value too large for a double gives 0, not infinity.
    EXPECT_EQ(ZUStod("1e999"), 0.0);
    EXPECT_EQ(ZUStod(nullptr), 0.0);

    // A process locale with a decimal comma (as a desktop session may set) changes nothing.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // The locale belongs to the whole process, so it is put back for later tests. The old name is
    // held in a std::string because the next setlocale call may overwrite the buffer it came from.
    // Where neither locale is installed, this check is skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr)
    {
        EXPECT_DOUBLE_EQ(ZUStod("2.5"), 2.5);
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
}

TEST(ZUAtof_Obsolete, DecimalMantissaAndExponent)
{
    struct Case
    {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"1.5", 1.5}, {"  -0.25", -0.25}, {"+12e2", 1200.0}, {"3.125E-2", 0.03125},
        {"7x", 7.0},  {"", 0.0},          {"\t5", 0.0},  // tabs are not skipped
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ZUAtof_Obsolete(c.text), c.value, 1e-12) << c.text;
    // Digits past the 2^56 mantissa only move the exponent.
    EXPECT_NEAR(ZUAtof_Obsolete("123456789012345678901234") / 1.23456789012345678901234e23, 1.0, 1e-15);
}

TEST(ZUIsAcceptableCharacters, PrintableAsciiOnly)
{
    EXPECT_EQ(ZUIsAcceptableCharacters(""), 0);
    EXPECT_EQ(ZUIsAcceptableCharacters(" Mix ~!"), 0);
    // The accepted range is the blank (0x20) to '~' (0x7E). Tab and 0x7F fall just outside it, and
    // the bytes of a UTF-8 accent lie above it.
    EXPECT_EQ(ZUIsAcceptableCharacters("a\tb"), -13557);
    EXPECT_EQ(ZUIsAcceptableCharacters("caf\xC3\xA9"), -13557);
    EXPECT_EQ(ZUIsAcceptableCharacters("\x7F"), -13557);
}

TEST(ZUUtoa, DigitsInAnyBase)
{
    std::string text = "n=";
    EXPECT_EQ(ZUUtoa(255, text, 16), "n=FF");
    text.clear();
    EXPECT_EQ(ZUUtoa(0, text, 2), "0");
    text.clear();
    EXPECT_EQ(ZUUtoa(35, text, 36), "Z");
    text = "x";
    // Base 36 uses up the digits and letters, so 37 is refused and the text stays as it was.
    EXPECT_EQ(ZUUtoa(10, text, 37), "x");
    text.clear();
    EXPECT_EQ(ZULtoa(-2147483647 - 1, text, 10), "-2147483648");
    text.clear();
    // The sign is appended before the base is looked at, so a refused base still leaves a lone
    // minus.
    EXPECT_EQ(ZULtoa(-5, text, 1), "-");

    ZCFixedString<4> fixed("ab");
    ZUUtoa(12345, fixed, 10);
    EXPECT_STREQ(fixed.c_str(), "ab12");  // appended by the fixed-string rule: what fits
    ZCFixedString<31> negative;
    ZULtoa(-42, negative, 16);
    EXPECT_STREQ(negative.c_str(), "-2A");
}

TEST(ZUSafeStrcpy, BoundedCopy)
{
    char dst[8];
    std::memset(dst, 'q', sizeof(dst));
    ZUSafeStrcpy(dst, "abcdefghij", 8);
    // The size counts the terminator: 8 bytes take 7 characters and the closing zero.
    EXPECT_STREQ(dst, "abcdefg");
    std::memset(dst, 'q', sizeof(dst));
    // A size of 300 is refused outright, even though "abc" would fit. The fill from the line above
    // must survive this call and the two after it.
    ZUSafeStrcpy(dst, "abc", 300);
    EXPECT_EQ(dst[0], 'q');
    ZUSafeStrcpy(dst, "abc", 0);
    EXPECT_EQ(dst[0], 'q');
    ZUSafeStrcpy(dst, nullptr, 4);
    EXPECT_EQ(dst[0], 'q');
}

TEST(GetHashFromString, SameTextSameHash)
{
    long long a = 0, b = 0, c = 0;
    Utils::GetHashFromString(ZCFixedString<127>("Channel 1"), a);
    Utils::GetHashFromString(ZCFixedString<127>("Channel 1"), b);
    Utils::GetHashFromString(ZCFixedString<127>("Channel 2"), c);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The result is a 64-bit variable, but the hash stays within the signed 32-bit range.
    EXPECT_GE(a, static_cast<long long>(std::numeric_limits<int32_t>::min()));
    EXPECT_LE(a, static_cast<long long>(std::numeric_limits<int32_t>::max()));
}
