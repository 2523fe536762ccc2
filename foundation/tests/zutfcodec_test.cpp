// Reading and writing UTF-8 and UTF-16 at every edge of their ranges, and what each rule does with
// what is not a character.
#include "zutfcodec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes)
        out += std::string(out.empty() ? "" : " ") + digits[b >> 4] + digits[b & 15];
    return out;
}

}  // namespace

// Each scalar value at an edge of a UTF-8 length encodes to its bytes, and those bytes decode back
// to it in one character.
TEST(Utf8Codec, EncodesAndDecodesEveryRangeEdge)
{
    struct Case
    {
        char32_t c;
        std::string bytes;
    };
    const Case cases[] = {
        {0x0000, std::string(1, '\0')}, {0x007F, "\x7F"},
        {0x0080, "\xC2\x80"},           {0x07FF, "\xDF\xBF"},
        {0x0800, "\xE0\xA0\x80"},       {0xD7FF, "\xED\x9F\xBF"},  // just below the surrogates
        {0xE000, "\xEE\x80\x80"},                                  // just above them
        {0xFFFD, "\xEF\xBF\xBD"},       {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},  {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases)
    {
        std::string encoded;
        Utf8Append(encoded, c.c);
        EXPECT_EQ(Hex(encoded), Hex(c.bytes)) << std::hex << static_cast<uint32_t>(c.c);
        const ZSUtfChar decoded = Utf8Next(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(decoded.m_bValid) << Hex(c.bytes);
        EXPECT_EQ(decoded.m_Char, c.c) << Hex(c.bytes);
        EXPECT_EQ(decoded.m_Units, c.bytes.size()) << Hex(c.bytes);
        EXPECT_TRUE(Utf8IsValid(c.bytes)) << Hex(c.bytes);
        // And through UTF-16 and back, one or two units as the value needs.
        std::u16string wide;
        ASSERT_TRUE(Utf8ToUtf16(c.bytes.data(), c.bytes.size(), ZEBadText::eRefuse, wide)) << Hex(c.bytes);
        EXPECT_EQ(wide.size(), c.c < 0x10000 ? 1u : 2u) << Hex(c.bytes);
        std::string back;
        ASSERT_TRUE(Utf16ToUtf8(wide.data(), wide.size(), ZEBadText::eRefuse, back)) << Hex(c.bytes);
        EXPECT_EQ(Hex(back), Hex(c.bytes));
    }
}

// What is not well-formed UTF-8 is refused by the check, fails a refusing conversion and reads as
// U+FFFD over its maximal malformed part (so a replacing reader goes on at the right byte).
TEST(Utf8Codec, RefusesWhatRfc3629RulesOut)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        std::size_t badUnits;  // the malformed part Utf8Next steps over
    };
    const Case cases[] = {
        {"a stray continuation byte", "\x80", 1},
        {"the last continuation byte alone", "\xBF", 1},
        {"lead C0 (overlong of U+0000..003F)", "\xC0\x80", 1},
        {"lead C1 (overlong of U+0040..007F)", "\xC1\xBF", 1},
        {"overlong U+007F in three bytes", "\xE0\x81\xBF", 1},
        {"overlong U+07FF in three bytes", "\xE0\x9F\xBF", 1},
        {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", 1},
        {"surrogate U+D800", "\xED\xA0\x80", 1},
        {"surrogate U+DFFF", "\xED\xBF\xBF", 1},
        {"a surrogate pair written as two characters", "\xED\xA0\xBD\xED\xB8\x80", 1},
        {"U+110000", "\xF4\x90\x80\x80", 1},
        {"lead F5", "\xF5\x80\x80\x80", 1},
        {"lead F7 (past U+10FFFF)", "\xF7\xBF\xBF\xBF", 1},
        {"lead F8", "\xF8\x88\x80\x80\x80", 1},
        {"lead FE", "\xFE", 1},
        {"lead FF", "\xFF", 1},
        {"two bytes cut after the lead", "\xC3", 1},
        {"three bytes cut after two", "\xE2\x82", 2},
        {"four bytes cut after three", "\xF0\x9F\x98", 3},
        {"a lead followed by a plain letter",
         "\xC3"
         "A",
         1},
        {"a three-byte lead with its second byte and then a letter",
         "\xE2\x82"
         "A",
         2},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(Utf8IsValid(c.bytes)) << c.what;
        EXPECT_FALSE(Utf8IsValid("ok" + c.bytes + "ok")) << c.what << " inside a text";
        const ZSUtfChar read = Utf8Next(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(read.m_bValid) << c.what;
        EXPECT_EQ(read.m_Char, kReplacementCharacter) << c.what;
        EXPECT_EQ(read.m_Units, c.badUnits) << c.what;
        std::u16string refused;
        EXPECT_FALSE(Utf8ToUtf16(c.bytes.data(), c.bytes.size(), ZEBadText::eRefuse, refused)) << c.what;
        // Replaced, nothing the UTF-16 holds is a surrogate alone or past the plane the bytes name.
        std::u16string replaced;
        EXPECT_TRUE(Utf8ToUtf16(c.bytes.data(), c.bytes.size(), ZEBadText::eReplace, replaced)) << c.what;
        ASSERT_FALSE(replaced.empty()) << c.what;
        EXPECT_EQ(replaced[0], u'\xFFFD') << c.what;
        std::string again;
        EXPECT_TRUE(Utf16ToUtf8(replaced.data(), replaced.size(), ZEBadText::eRefuse, again)) << c.what;
    }
}

// A replacing reader turns each maximal malformed part into one U+FFFD and keeps the characters
// around it, whatever the text's length.
TEST(Utf8Codec, ReplacesEachMalformedPartOnce)
{
    const std::string text = "a\xE2\x82"
                             "b\xF5\xC3\xA9\xF0\x9F\x98\x80";
    std::u16string wide;
    ASSERT_TRUE(Utf8ToUtf16(text.data(), text.size(), ZEBadText::eReplace, wide));
    EXPECT_EQ(wide, u"a\uFFFDb\uFFFD\u00E9\U0001F600");
}

// A lone surrogate, high or low, at the start, the middle or the end, is refused or replaced by
// U+FFFD as the caller's rule says; a pair in order is one character.
TEST(Utf16Codec, TakesPairsAndRefusesOrReplacesLoneSurrogates)
{
    struct Case
    {
        const char* what;
        std::u16string units;
        const char* replaced;  // the UTF-8 of the replacing conversion
        bool valid;
    };
    const Case cases[] = {
        {"a pair, the first and the last", u"\xD800\xDC00\xDBFF\xDFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true},
        {"the units around the surrogates", u"\xD7FF\xE000", "\xED\x9F\xBF\xEE\x80\x80", true},
        {"a high surrogate at the end", u"a\xD83D", "a\xEF\xBF\xBD", false},
        {"a low surrogate alone",
         u"\xDE00"
         "b",
         "\xEF\xBF\xBD"
         "b",
         false},
        {"the pair's halves swapped", u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD", false},
        {"two high surrogates, then a low", u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80", false},
    };
    for (const Case& c : cases)
    {
        std::string refused;
        EXPECT_EQ(Utf16ToUtf8(c.units.data(), c.units.size(), ZEBadText::eRefuse, refused), c.valid) << c.what;
        std::string replaced;
        EXPECT_TRUE(Utf16ToUtf8(c.units.data(), c.units.size(), ZEBadText::eReplace, replaced)) << c.what;
        EXPECT_EQ(Hex(replaced), Hex(c.replaced)) << c.what;
        EXPECT_TRUE(Utf8IsValid(replaced)) << c.what;
    }
}

TEST(UnicodeScalar, StopsAtTheSurrogatesAndPastTheLastPlane)
{
    EXPECT_TRUE(IsUnicodeScalar(0xD7FF));
    EXPECT_FALSE(IsUnicodeScalar(0xD800));
    EXPECT_FALSE(IsUnicodeScalar(0xDFFF));
    EXPECT_TRUE(IsUnicodeScalar(0xE000));
    EXPECT_TRUE(IsUnicodeScalar(0x10FFFF));
    EXPECT_FALSE(IsUnicodeScalar(0x110000));
}
