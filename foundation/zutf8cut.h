// Byte limits on UTF-8 text: names, notes and keys sent to the console or written into records
// have a fixed room, and a text cut to fit must still be well-formed UTF-8. Reading and writing
// characters is zutfcodec.h's, which the cutters' callers mostly need too.
#pragma once

#include <cstddef>
#include <string>

#include "zutfcodec.h"

// The length of the longest prefix of text (size bytes of UTF-8) that holds at most maxBytes bytes
// and ends on a character boundary: a cut that would split a character steps back to its start.
inline std::size_t Utf8CutLength(const char* text, std::size_t size, std::size_t maxBytes)
{
    if (size <= maxBytes)
        return size;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

// The longest prefix of text that holds at most maxBytes bytes and ends on a character boundary.
inline std::string Utf8Cut(const std::string& text, std::size_t maxBytes)
{
    return text.substr(0, Utf8CutLength(text.data(), text.size(), maxBytes));
}
