// Byte limits on UTF-8 text: names, notes and keys sent to the console or written into records
// have a fixed room, and a text cut to fit must still be well-formed UTF-8. Also the encoding of
// one character, for the readers that take text in UTF-16 or UTF-32 and keep it as UTF-8.
#pragma once

#include <cstddef>
#include <string>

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

// Appends the UTF-8 bytes of a character (at most U+10FFFF; the caller refuses surrogates).
inline void Utf8Append(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
