// The one rule of where a character as the user sees it ends, for every cut of UTF-8 and UTF-16.
#include "zgraphemes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zutf8cut.h"
#include "zutfcodec.h"

namespace {

struct GraphemeCase
{
    const char* what;
    std::vector<std::string> characters;  // the text, one user-perceived character (UTF-8) each
};

const GraphemeCase kCases[] = {
    {"plain letters", {"a", "b", "c"}},
    {"an emoji beyond the first plane", {"a", "b", "c", "d", "e", "\U0001F3B8", "x", "y", "z"}},
    {"a flag: two regional indicators", {"a", "b", "c", "d", "\U0001F1E9\U0001F1EA", "x", "y"}},
    {"flags side by side pair in order",
     {"\U0001F1E9\U0001F1EA", "\U0001F1EB\U0001F1F7", "\U0001F1EF"}},  // an odd one out stands alone
    {"a letter and a combining accent", {"e\u0301", "t", "e\u0301"}},
    {"a letter and two marks", {"a\u0301\u0323", "b"}},
    {"a family joined by zero-width joiners", {"x", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "y"}},
    {"an emoji with its skin tone", {"\U0001F44D\U0001F3FD", "!"}},
    {"an emoji with its skin tone joined to another", {"x", "\U0001F469\U0001F3FD\u200D\U0001F4BB", "y"}},
    {"a prepended number sign stays with its digit", {"\u0600\u0661", "\u0662", "a"}},
    {"a joiner after a letter joins nothing after it", {"a\u200D", "\U0001F469"}},
    {"CJK", {"\u6F22", "\u5B57", "a"}},
    {"a Hangul syllable in jamo, then one precomposed", {"\u1100\u1161\u11A8", "\uAC00\u11A8"}},
    {"a spacing mark stays with its letter", {"\u0915\u094D", "\u0937\u093F"}},
    {"CR LF is one; a control stands alone", {"a", "\r\n", "\t", "\u0301"}},
    {"empty", {}},
};

std::u16string Utf16Of(const std::string& utf8)
{
    std::u16string out;
    Utf8ToUtf16(utf8.data(), utf8.size(), ZEBadText::eRefuse, out);
    return out;
}

// Every cut of every case, in bytes and in UTF-16 units, at every limit from 0 to the whole text
// and one past it: the cut keeps the characters that end at or before the limit, no more, no less.
TEST(Graphemes, EveryCutKeepsTheWholeCharactersWithinTheLimit)
{
    for (const GraphemeCase& c : kCases)
    {
        std::string utf8;
        std::u16string utf16;
        std::vector<std::size_t> byteEnds{0}, unitEnds{0};
        for (const std::string& character : c.characters)
        {
            utf8 += character;
            utf16 += Utf16Of(character);
            byteEnds.push_back(utf8.size());
            unitEnds.push_back(utf16.size());
        }
        const auto lastEndWithin = [](const std::vector<std::size_t>& ends, std::size_t limit) {
            std::size_t kept = 0;
            for (std::size_t end : ends)
                kept = end <= limit ? end : kept;
            return kept;
        };
        for (std::size_t limit = 0; limit <= utf8.size() + 1; ++limit)
            EXPECT_EQ(Utf8CutLength(utf8.data(), utf8.size(), limit), lastEndWithin(byteEnds, limit))
                << c.what << ", within " << limit << " bytes";
        for (std::size_t limit = 0; limit <= utf16.size() + 1; ++limit)
            EXPECT_EQ(Utf16CutLength(utf16.data(), utf16.size(), limit), lastEndWithin(unitEnds, limit))
                << c.what << ", within " << limit << " units";
        EXPECT_EQ(Utf16CharacterCount(utf16.data(), utf16.size()), c.characters.size()) << c.what;
        // A backspace at the end of each character, or inside it, takes the whole character.
        for (std::size_t i = 1; i < unitEnds.size(); ++i)
            for (std::size_t at = unitEnds[i - 1] + 1; at <= unitEnds[i]; ++at)
                EXPECT_EQ(Utf16CharacterStart(utf16.data(), utf16.size(), at), unitEnds[i - 1])
                    << c.what << ", back from " << at;
    }
}

// What is not a character stands alone: a cut may end on either side of it, and it does not take
// the mark after it or glue to a neighbour.
TEST(Graphemes, MalformedPartsStandAlone)
{
    const std::string bytes = "a\xE2\x82"
                              "b\xF5\xC3\xA9";  // a, a cut-off E2 82, b, F5, é
    const std::size_t expected[] = {0, 1, 1, 3, 4, 5, 5, 7};
    for (std::size_t limit = 0; limit < std::size(expected); ++limit)
        EXPECT_EQ(Utf8CutLength(bytes.data(), bytes.size(), limit), expected[limit]) << limit;

    const std::u16string units = u"a\xD83D\u0301b";  // a lone high surrogate before a mark
    EXPECT_EQ(Utf16CutLength(units.data(), units.size(), 1), 1u);
    EXPECT_EQ(Utf16CutLength(units.data(), units.size(), 2), 2u);  // the surrogate alone
    EXPECT_EQ(Utf16CutLength(units.data(), units.size(), 3), 3u);  // the mark alone
    EXPECT_EQ(Utf16CharacterCount(units.data(), units.size()), 4u);
}

TEST(Graphemes, ClassesOfTheRuleComeFromTheCharacterDatabase)
{
    struct Row
    {
        char32_t c;
        ZEGraphemeBreak expected;
    };
    const Row rows[] = {
        {U'a', ZEGraphemeBreak::eOther},
        {U'\r', ZEGraphemeBreak::eCR},
        {U'\n', ZEGraphemeBreak::eLF},
        {0x0000, ZEGraphemeBreak::eControl},
        {0x0301, ZEGraphemeBreak::eExtend},
        {0x200D, ZEGraphemeBreak::eZWJ},
        {0x1F1E6, ZEGraphemeBreak::eRegionalIndicator},
        {0x1F1FF, ZEGraphemeBreak::eRegionalIndicator},
        {0x0600, ZEGraphemeBreak::ePrepend},
        {0x1F3FB, ZEGraphemeBreak::eExtend},
        {0x1F600, ZEGraphemeBreak::eExtendedPictographic},
        {0x00A9, ZEGraphemeBreak::eExtendedPictographic},
        {0xAC00, ZEGraphemeBreak::eLV},
        {0xAC01, ZEGraphemeBreak::eLVT},
        {0x10FFFF, ZEGraphemeBreak::eOther},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GraphemeBreakOf(row.c), row.expected) << std::hex << static_cast<unsigned>(row.c);
}

}  // namespace
