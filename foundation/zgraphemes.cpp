// The extended grapheme cluster rule over the generated class table.
#include "zgraphemes.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "zutf8cut.h"
#include "zutfcodec.h"

namespace {

struct ZSGraphemeRow
{
    char32_t m_First;
    ZEGraphemeBreak m_Break;
};

#include "zgraphemetable_p.h"

bool IsControl(ZEGraphemeBreak b)
{
    return b == ZEGraphemeBreak::eControl || b == ZEGraphemeBreak::eCR || b == ZEGraphemeBreak::eLF;
}

// The end of the last character that ends at or before limit, reading units with next (which gives
// a ZSUtfChar for the units from a position).
template <typename Next>
std::size_t CutLength(std::size_t size, std::size_t limit, Next next)
{
    if (size <= limit)
        return size;
    ZCGraphemeBoundaries boundaries;
    std::size_t at = 0;
    std::size_t cut = 0;
    // size > limit, so the loop ends past the limit, having seen every start at or before it.
    while (at <= limit)
    {
        const ZSUtfChar c = next(at);
        if (boundaries.StartsWith(c.m_Char, c.m_bValid))
            cut = at;
        at += c.m_Units;
    }
    return cut;
}

// The first start of a character after position at, or size.
template <typename Next>
std::size_t CharacterEnd(std::size_t size, std::size_t at, Next next)
{
    ZCGraphemeBoundaries boundaries;
    for (std::size_t i = 0; i < size;)
    {
        const ZSUtfChar c = next(i);
        if (boundaries.StartsWith(c.m_Char, c.m_bValid) && i > at)
            return i;
        i += c.m_Units;
    }
    return size;
}

}  // namespace

ZEGraphemeBreak GraphemeBreakOf(char32_t c)
{
    const auto after = std::upper_bound(std::begin(kGraphemeRows), std::end(kGraphemeRows), c,
                                        [](char32_t value, const ZSGraphemeRow& row) { return value < row.m_First; });
    return after == std::begin(kGraphemeRows) ? ZEGraphemeBreak::eOther : std::prev(after)->m_Break;
}

bool ZCGraphemeBoundaries::StartsWith(char32_t c, bool valid)
{
    using B = ZEGraphemeBreak;
    const B current = valid ? GraphemeBreakOf(c) : B::eControl;
    const B previous = m_Previous;
    bool starts = true;
    if (m_bFirst)
        starts = true;
    else if (previous == B::eCR && current == B::eLF)
        starts = false;
    else if (IsControl(previous) || IsControl(current))
        starts = true;
    else if (previous == B::eL && (current == B::eL || current == B::eV || current == B::eLV || current == B::eLVT))
        starts = false;
    else if ((previous == B::eLV || previous == B::eV) && (current == B::eV || current == B::eT))
        starts = false;
    else if ((previous == B::eLVT || previous == B::eT) && current == B::eT)
        starts = false;
    else if (current == B::eExtend || current == B::eZWJ || current == B::eSpacingMark || previous == B::ePrepend)
        starts = false;
    else if (previous == B::eZWJ && current == B::eExtendedPictographic && m_bJoinedPictographic)
        starts = false;
    else if (previous == B::eRegionalIndicator && current == B::eRegionalIndicator && m_RegionalIndicators % 2 == 1)
        starts = false;

    m_bFirst = false;
    m_Previous = current;
    m_RegionalIndicators = current == B::eRegionalIndicator ? m_RegionalIndicators + 1 : 0;
    m_bJoinedPictographic = current == B::eZWJ && m_bPictographic;
    m_bPictographic = current == B::eExtendedPictographic || (current == B::eExtend && m_bPictographic);
    return starts;
}

std::size_t Utf8CutLength(const char* text, std::size_t size, std::size_t maxBytes)
{
    return CutLength(size, maxBytes, [text, size](std::size_t at) { return Utf8Next(text + at, size - at); });
}

std::size_t Utf8TerminatedCutLength(const char* text, std::size_t maxBytes, std::size_t bound)
{
    if (text == nullptr)
        return 0;
    // A text that ends within the room is kept whole, without reading it character by character
    // (CutLength answers its length).
    const std::size_t length = strnlen(text, maxBytes < bound ? maxBytes + 1 : bound);
    // When the text runs past the room: no rule of the cluster looks past the code point it decides on,
    // so the code point that holds byte maxBytes is the last one read; its bytes are read up to the
    // bound (a terminator stops them: a NUL is no continuation byte), not only to maxBytes + 1.
    return CutLength(length, maxBytes, [text, bound](std::size_t at) { return Utf8Next(text + at, bound - at); });
}

std::size_t Utf16CutLength(const char16_t* text, std::size_t size, std::size_t maxUnits)
{
    return CutLength(size, maxUnits, [text, size](std::size_t at) { return Utf16Next(text + at, size - at); });
}

std::size_t Utf16CharacterStart(const char16_t* text, std::size_t size, std::size_t at)
{
    at = std::min(at, size);
    ZCGraphemeBoundaries boundaries;
    std::size_t start = 0;
    for (std::size_t i = 0; i < at;)
    {
        const ZSUtfChar c = Utf16Next(text + i, size - i);
        if (boundaries.StartsWith(c.m_Char, c.m_bValid))
            start = i;
        i += c.m_Units;
    }
    return start;
}

std::size_t Utf16CharacterEnd(const char16_t* text, std::size_t size, std::size_t at)
{
    return CharacterEnd(size, at, [text, size](std::size_t i) { return Utf16Next(text + i, size - i); });
}

std::size_t Utf8CharacterEnd(const char* text, std::size_t size, std::size_t at)
{
    return CharacterEnd(size, at, [text, size](std::size_t i) { return Utf8Next(text + i, size - i); });
}

std::size_t Utf8TailStart(const char* text, std::size_t size, std::size_t maxBytes)
{
    return maxBytes >= size ? 0 : Utf8CharacterEnd(text, size, size - maxBytes - 1);
}

std::size_t Utf16CharacterCount(const char16_t* text, std::size_t size)
{
    ZCGraphemeBoundaries boundaries;
    std::size_t count = 0;
    for (std::size_t i = 0; i < size;)
    {
        const ZSUtfChar c = Utf16Next(text + i, size - i);
        count += boundaries.StartsWith(c.m_Char, c.m_bValid) ? 1 : 0;
        i += c.m_Units;
    }
    return count;
}
