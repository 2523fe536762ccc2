// Byte limits on UTF-8 text: names, notes and keys sent to the console or written into records
// have a fixed room, and a text cut to fit must still be whole characters as the user sees them
// (zgraphemes.h). Reading and writing characters is zutfcodec.h's, which the cutters' callers
// mostly need too.
#pragma once

#include <cstddef>
#include <string>

#include "zutfcodec.h"

// The length of the longest prefix of text (size bytes of UTF-8) that holds at most maxBytes bytes
// and ends where a user-perceived character ends: a cut that would split one (the halves of a
// flag, a letter and its accent, the bytes of one code point) steps back to its start.
//
// The contract of every cut: the cutter is handed the text as far as it goes, so that it sees the
// whole of the character it may split. size is the text's own end (its terminator, or its length
// when it has none) or its field's end for a field that may be filled without a terminator, never
// a look-ahead past maxBytes that the caller guesses: a view that stops inside the character
// across the limit makes its first part look like a character of its own ("abcd" and half a flag,
// a letter without its accent, a thumb without its skin tone). A caller that holds a terminated
// text or a field uses Utf8TerminatedCutLength, which finds the end itself.
std::size_t Utf8CutLength(const char* text, std::size_t size, std::size_t maxBytes);

// No bound but the text's terminator.
constexpr std::size_t kUtf8NoBound = static_cast<std::size_t>(-1);

// Utf8CutLength of a text that ends at its first NUL or after bound bytes, whichever comes first
// (bound: the width of a field that may be filled to its end without a terminator). Past the room
// it reads no further than the end of the code point that holds byte maxBytes (the first byte
// past the room): whether a character starts at a code point is told by that code point and what
// comes before it, never by what follows. So a letter with thousands of marks after it costs no
// more to cut than a plain one. Zero for a null text.
std::size_t Utf8TerminatedCutLength(const char* text, std::size_t maxBytes, std::size_t bound = kUtf8NoBound);

// How many bytes characters take in UTF-8, in words, for every message that names a limit in bytes
// ("... can hold at most 64 bytes (<this>)"): one place, so that every such message says the same
// and says it truly.
constexpr const char* kUtf8BytesPerCharacter =
    "a plain letter, digit or space takes one, an accented letter two or three, a Greek or Cyrillic letter "
    "two, \u20AC or \u2605 three, as do most Chinese, Japanese and Korean characters, most emoji four or "
    "more, and a flag eight";

// The longest prefix of text that holds at most maxBytes bytes in whole characters.
inline std::string Utf8Cut(const std::string& text, std::size_t maxBytes)
{
    return text.substr(0, Utf8CutLength(text.data(), text.size(), maxBytes));
}
