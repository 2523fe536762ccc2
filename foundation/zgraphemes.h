// Where one character as the user sees it ends: an emoji with its skin tone, a flag (two regional
// indicators), a letter with its accents, a family joined by zero-width joiners. Every cut of a text
// to a room (a field, a label, a record) keeps such a character whole or leaves it out whole, by
// the rule here: Unicode's extended grapheme clusters. No Qt: the records below the GUI cut too.
#pragma once

#include <cstddef>
#include <cstdint>

// The class of a code point that the rule looks at.
enum class ZEGraphemeBreak : std::uint8_t
{
    eOther,
    eCR,
    eLF,
    eControl,
    eExtend,
    eZWJ,
    eRegionalIndicator,
    ePrepend,
    eSpacingMark,
    eL,  // Hangul jamo: leading, vowel, trailing, and the precomposed syllables
    eV,
    eT,
    eLV,
    eLVT,
    eExtendedPictographic,
};

ZEGraphemeBreak GraphemeBreakOf(char32_t c);

// Reads a text one code point at a time and says before which ones a user-perceived character
// starts. Something that is not a character (a malformed UTF-8 part, a lone surrogate) stands alone.
class ZCGraphemeBoundaries
{
public:
    // Whether a new character starts with c (always so for the text's first).
    bool StartsWith(char32_t c, bool valid = true);

private:
    bool m_bFirst = true;
    ZEGraphemeBreak m_Previous = ZEGraphemeBreak::eOther;
    std::size_t m_RegionalIndicators = 0;  // how many end the text read so far
    bool m_bPictographic = false;          // the text read ends in a pictograph and its extenders
    bool m_bJoinedPictographic = false;    // ... then a zero-width joiner
};

// The length of the longest prefix of size UTF-16 units that holds at most maxUnits units and ends
// where a user-perceived character ends.
std::size_t Utf16CutLength(const char16_t* text, std::size_t size, std::size_t maxUnits);

// Where the user-perceived character that ends at or runs across position at (0 < at <= size)
// starts: what a backspace at `at` takes out. 0 when at is 0.
std::size_t Utf16CharacterStart(const char16_t* text, std::size_t size, std::size_t at);

// Where the user-perceived character that holds unit (or byte) at ends; size when at >= size.
std::size_t Utf16CharacterEnd(const char16_t* text, std::size_t size, std::size_t at);
std::size_t Utf8CharacterEnd(const char* text, std::size_t size, std::size_t at);

// Where the longest end of the text that holds at most maxBytes bytes in whole characters starts.
std::size_t Utf8TailStart(const char* text, std::size_t size, std::size_t maxBytes);

// The number of user-perceived characters in size UTF-16 units.
std::size_t Utf16CharacterCount(const char16_t* text, std::size_t size);
