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
