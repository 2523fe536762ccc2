// Cutting UTF-8 text to a byte limit on a character boundary.
#include "zutf8cut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(Utf8CutLength, EndsOnACharacterBoundaryAtOrBelowTheLimit)
{
    struct Case
    {
        const char* text;
        std::size_t maxBytes;
        std::size_t expected;
    };
    // "é" is 2 bytes, "€" 3, "𝄞" 4.
    const Case cases[] = {
        {"abc", 5, 3},            // fits: whole
        {"abc", 3, 3},            // exactly the limit
        {"abcdef", 4, 4},         // plain ASCII cut
        {"ab\xC3\xA9", 3, 2},     // the limit inside "é": back to its start
        {"ab\xC3\xA9z", 4, 4},    // the limit just after "é"
        {"a\xE2\x82\xAC", 2, 1},  // inside "€" after its first byte
        {"a\xE2\x82\xAC", 3, 1},  // inside "€" after its second byte
        {"\xF0\x9D\x84\x9E"
         "b",
         3, 0},  // a four-byte character that does not fit at all
        {"\xF0\x9D\x84\x9E"
         "b",
         4, 4},
        {"abc", 0, 0},  // no room
        {"", 0, 0},
    };
    for (const Case& c : cases)
    {
        const std::size_t length = Utf8CutLength(c.text, std::strlen(c.text), c.maxBytes);
        EXPECT_EQ(length, c.expected) << '"' << c.text << "\" within " << c.maxBytes;
    }
}

TEST(Utf8Cut, KeepsWholeCharactersWithinTheLimit)
{
    EXPECT_EQ(Utf8Cut("\xe2\x82\xac\xe2\x82\xac", 5), "\xe2\x82\xac");
    EXPECT_EQ(Utf8Cut("abc", 3), "abc");
}

// A terminated text, or a field that may be filled to its end without a terminator, is cut on what
// the cutter sees past the limit itself: the character that starts at or runs across the limit is
// read whole enough to tell whether it belongs to the one before, and nothing past the text's end
// is read.
TEST(Utf8TerminatedCutLength, SeesTheCharacterAcrossTheLimitAndNothingPastTheTextsEnd)
{
    std::string marked = "xa";  // a letter with 10,000 combining marks after it
    for (int i = 0; i < 10000; ++i)
        marked += "\xCC\x81";
    const struct
    {
        const char* what;
        std::string bytes;  // the text and what lies after it in memory
        std::size_t bound;
        std::size_t maxBytes;
        std::size_t expected;
    } cases[] = {
        {"a flag whose second half starts at the limit", "abcd\U0001F1E9\U0001F1EAxy", kUtf8NoBound, 8, 4},
        {"an accent that starts at the limit", "abce\u0301z", kUtf8NoBound, 4, 3},
        {"a skin tone that starts at the limit", "ab\U0001F44D\U0001F3FD!", kUtf8NoBound, 6, 2},
        {"a joiner that starts at the limit", "a\U0001F469\u200D\U0001F4BB", kUtf8NoBound, 5, 1},
        {"a skin tone across the limit", "ab\U0001F44D\U0001F3FD!", kUtf8NoBound, 8, 2},
        {"a letter and its 10,000 marks", marked, kUtf8NoBound, 5, 1},
        {"the same in a field as wide as the text", marked, marked.size(), 5, 1},
        {"the whole text within the limit", "abc", kUtf8NoBound, 8, 3},
        {"the text's end at the limit", "abcd", kUtf8NoBound, 4, 4},
        {"no room", "abc", kUtf8NoBound, 0, 0},
        {"a terminator before the limit", std::string("abc\0\xCC\x81", 6), kUtf8NoBound, 3, 3},
        {"a field's end before the limit", "abc\xCC\x81", 3, 3, 3},
        {"a field that ends inside an accent", "abc\xCC\x81", 4, 3, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8TerminatedCutLength(c.bytes.c_str(), c.maxBytes, c.bound), c.expected) << c.what;
    EXPECT_EQ(Utf8TerminatedCutLength(nullptr, 4), 0u);
}
