// Name shortening and four-character-code stepping.
#include "zshortname.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "zgraphemes.h"
#include "zterr.h"
#include "zutf8cut.h"

namespace tqTarnoV12_3_0_112 {

namespace {

// Abbreviations applied in this order, each to the first occurrence of its word (case-sensitive).
struct ZSAbbreviation
{
    const char* m_Word;
    const char* m_Short;
};

const ZSAbbreviation kAbbreviations[] = {
    {"Microphone", "Mic"}, {"Stomp", "Stmp"},  {"Frequency", "Frq"}, {"SideChain", "SC"}, {"Channel", "Chn"},
    {"Group", "Grp"},      {"channel", "chn"}, {"group", "grp"},     {"Thresh", "Thr"},
};

bool IsSeparator(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == '-';
}

bool IsVowel(char c)
{
    switch (c)
    {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
        return true;
    default:
        return false;
    }
}

// Removes vowels from the last character towards the first until the name fits limit.
void RemoveVowelsFromTheEnd(size_t limit, std::string& name)
{
    size_t i = name.size();
    while (i > 0 && name.size() > limit)
    {
        --i;
        if (IsVowel(name[i]))
            name.erase(i, 1);
    }
}

bool IsAlnum(int c)
{
    return c >= 0 && c <= 127 && std::isalnum(c);
}

unsigned char StepForward(unsigned char c)
{
    int next = c;
    for (;;)
    {
        ++next;
        if (next > 127)
            next = 32;
        if (IsAlnum(next))
            return static_cast<unsigned char>(next);
    }
}

unsigned char StepBackward(unsigned char c)
{
    switch (c)
    {
    case '0':
        return 'z';
    case 'A':
        return '9';
    case 'a':
        return 'Z';
    default:
        return static_cast<unsigned char>(c - 1);
    }
}

unsigned char Step(unsigned char c, int delta)
{
    // Outside the cycle a character walks into it within a few hundred steps; inside, 62 steps
    // bring it round to itself, so only the rest of delta matters and huge deltas stay cheap.
    while (delta != 0 && !IsAlnum(c))
    {
        c = delta > 0 ? StepForward(c) : StepBackward(c);
        delta += delta > 0 ? -1 : 1;
    }
    delta %= 62;
    for (; delta > 0; --delta)
        c = StepForward(c);
    for (; delta < 0; ++delta)
        c = StepBackward(c);
    return c;
}

}  // namespace

void FormatShortName(size_t maxLength, std::string& name)
{
    if (name.size() <= maxLength)
        return;

    for (const ZSAbbreviation& row : kAbbreviations)
    {
        const size_t at = name.find(row.m_Word);
        if (at != std::string::npos)
            name.replace(at, std::char_traits<char>::length(row.m_Word), row.m_Short);
    }
    if (name.size() <= maxLength)
        return;

    for (size_t i = 0; i < name.size() && name.size() > maxLength;)
    {
        if (IsSeparator(name[i]))
            name.erase(i, 1);
        else
            ++i;
    }
    if (name.size() <= maxLength)
        return;

    if (!name.empty() && IsVowel(name[0]))
    {
        std::string rest = name.substr(1);
        RemoveVowelsFromTheEnd(maxLength > 0 ? maxLength - 1 : 0, rest);
        name.resize(1);
        name += rest;
    }
    else
    {
        RemoveVowelsFromTheEnd(maxLength, name);
    }
    if (name.size() <= maxLength)
        return;

    // Head and tail in whole characters: a name beyond ASCII loses no half of one.
    const size_t head = Utf8CutLength(name.data(), name.size(), maxLength / 2);
    const size_t tail = Utf8TailStart(name.data(), name.size(), maxLength - maxLength / 2);
    name = name.substr(0, head) + name.substr(std::max(tail, head));
}

void FormatFixedName(size_t maxLength, std::string& name)
{
    FormatShortName(maxLength, name);
    FormatLongName(maxLength, name);
}

void FormatLongName(size_t maxLength, std::string& name)
{
    if (name.size() < maxLength)
        name.append(maxLength - name.size(), ' ');
}

int StrShortenWithMdlDots(size_t maxLength, std::string& text, size_t minLength)
{
    if (maxLength < minLength)
        return eValueWrongSize;
    if (text.size() <= maxLength)
        return eNoErr;
    // Below two characters even the dots do not fit: the text is cut.
    if (maxLength < 2)
    {
        text.resize(Utf8CutLength(text.data(), text.size(), maxLength));
        return eNoErr;
    }
    // Head and tail in whole characters, as FormatShortName keeps them.
    const size_t head = Utf8CutLength(text.data(), text.size(), (maxLength - 2) / 2);
    const size_t tail = Utf8TailStart(text.data(), text.size(), maxLength - 2 - (maxLength - 2) / 2);
    text = text.substr(0, head) + ".." + text.substr(std::max(tail, head));
    return eNoErr;
}

void stringRemoveNonAlphaNum(char* text)
{
    if (text == nullptr)
        return;
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in)
        if (std::isalnum(static_cast<unsigned char>(*in)))
            *out++ = *in;
    *out = '\0';
}

ZCFourCC OffsetOSTypeAlphanumerically(ZCFourCC code, int delta)
{
    ZCFourCC result = code;
    for (unsigned int index = 0; index < 4; ++index)
        result = OffsetOSTypeAlphanumerically(result, index, delta);
    return result;
}

ZCFourCC OffsetOSTypeAlphanumerically(ZCFourCC code, unsigned int index, int delta)
{
    if (index > 3)
        return code;
    const unsigned int shift = (3 - index) * 8;
    const uint32_t value = code.GetCode();
    const unsigned char c = static_cast<unsigned char>((value >> shift) & 0xFF);
    const uint32_t stepped = Step(c, delta);
    return ZCFourCC((value & ~(0xFFu << shift)) | (stepped << shift));
}

}  // namespace tqTarnoV12_3_0_112
