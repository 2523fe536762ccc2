// The one reading and writing of UTF-8 and UTF-16 in the program: every reader of outside text,
// every converter between the two and every check that a text is UTF-8 goes through here, so that
// they all agree on what a character is. UTF-8 is read strictly (RFC 3629): no overlong form, no
// surrogate, nothing past U+10FFFF, no lead byte C0, C1 or F5 to FF. What a malformed sequence or a
// lone surrogate becomes is the caller's rule, given with each call: refused (the text's format
// cannot hold it) or replaced by U+FFFD (the text is shown or handed on as well as it can be).
#pragma once

#include <cstddef>
#include <string>

// What a conversion does with what is not a character: a malformed UTF-8 sequence or a lone
// UTF-16 surrogate.
enum class ZEBadText
{
    eRefuse,   // the conversion fails
    eReplace,  // each maximal malformed part becomes one U+FFFD, as Unicode recommends
};

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Whether c is a Unicode scalar value: at most U+10FFFF and not a surrogate.
constexpr bool IsUnicodeScalar(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// One character read from a text: its value and the units (bytes or UTF-16 units) it took. A
// malformed part reads as U+FFFD with m_bValid false and takes the units of its maximal malformed
// part (at least one), so a caller that replaces goes on after it.
struct ZSUtfChar
{
    char32_t m_Char = kReplacementCharacter;
    std::size_t m_Units = 1;
    bool m_bValid = false;
};

// The character at the start of size bytes (size > 0) of UTF-8.
inline ZSUtfChar Utf8Next(const char* text, std::size_t size)
{
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1, true};
    // The lead's length and the bounds of its second byte, which rule out overlong forms (E0, F0),
    // surrogates (ED) and values past U+10FFFF (F4) before any value is built.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, value = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3, value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4, value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
        return {};  // a continuation byte alone, C0, C1 or F5 to FF
    for (std::size_t i = 1; i < length; ++i)
    {
        if (i >= size)
            return {kReplacementCharacter, i, false};  // the text ends inside the character
        const unsigned char b = byte(i);
        if (b < (i == 1 ? low : 0x80) || b > (i == 1 ? high : 0xBF))
            return {kReplacementCharacter, i, false};  // the bytes before b are the malformed part
        value = (value << 6) | (b & 0x3F);
    }
    return {value, length, true};
}

// The character at the start of size UTF-16 units (size > 0).
inline ZSUtfChar Utf16Next(const char16_t* text, std::size_t size)
{
    const char32_t first = text[0];
    if (first < 0xD800 || first > 0xDFFF)
        return {first, 1, true};
    if (first <= 0xDBFF && size > 1 && text[1] >= 0xDC00 && text[1] <= 0xDFFF)
        return {0x10000 + ((first - 0xD800) << 10) + (text[1] - 0xDC00), 2, true};
    return {};  // a lone surrogate
}

// Whether size bytes are well-formed UTF-8.
inline bool Utf8IsValid(const char* text, std::size_t size)
{
    for (std::size_t at = 0; at < size;)
    {
        const ZSUtfChar c = Utf8Next(text + at, size - at);
        if (!c.m_bValid)
            return false;
        at += c.m_Units;
    }
    return true;
}

inline bool Utf8IsValid(const std::string& text)
{
    return Utf8IsValid(text.data(), text.size());
}

// How many UTF-8 bytes a scalar value takes.
constexpr std::size_t Utf8Length(char32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Appends the UTF-8 bytes of a scalar value (the caller has refused or replaced anything else).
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

// Appends the UTF-16 units of a scalar value: one, or a surrogate pair past U+FFFF.
inline void Utf16Append(std::u16string& out, char32_t c)
{
    if (c < 0x10000)
        out += static_cast<char16_t>(c);
    else
    {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// size UTF-16 units as UTF-8, appended to out. False, with out as far as it got, when the rule is
// eRefuse and the text holds a lone surrogate.
inline bool Utf16ToUtf8(const char16_t* text, std::size_t size, ZEBadText rule, std::string& out)
{
    for (std::size_t at = 0; at < size;)
    {
        const ZSUtfChar c = Utf16Next(text + at, size - at);
        if (!c.m_bValid && rule == ZEBadText::eRefuse)
            return false;
        Utf8Append(out, c.m_Char);
        at += c.m_Units;
    }
    return true;
}

// size bytes of UTF-8 as UTF-16, appended to out. False, with out as far as it got, when the rule
// is eRefuse and the text is not well-formed. A text cut to a room afterwards is cut with
// Utf16CutLength (zgraphemes.h), which keeps what the user sees as one character whole.
inline bool Utf8ToUtf16(const char* text, std::size_t size, ZEBadText rule, std::u16string& out)
{
    for (std::size_t at = 0; at < size;)
    {
        const ZSUtfChar c = Utf8Next(text + at, size - at);
        if (!c.m_bValid && rule == ZEBadText::eRefuse)
            return false;
        Utf16Append(out, c.m_Char);
        at += c.m_Units;
    }
    return true;
}
