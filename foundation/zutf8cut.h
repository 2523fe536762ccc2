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
std::size_t Utf8CutLength(const char* text, std::size_t size, std::size_t maxBytes);

// The longest prefix of text that holds at most maxBytes bytes in whole characters.
inline std::string Utf8Cut(const std::string& text, std::size_t maxBytes)
{
    return text.substr(0, Utf8CutLength(text.data(), text.size(), maxBytes));
}
