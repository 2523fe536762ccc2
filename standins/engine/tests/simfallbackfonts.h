// What the channel strip's font tests share: whether this machine has a font for a character, and
// the characters outside the look's family that a channel's name may hold.
#pragma once

#include <fontconfig/fontconfig.h>

// One character the strip's family lacks, with the text that holds it.
struct ZSSimFallbackCase
{
    const char* what;
    const char* text;
    char32_t c;
};

inline constexpr ZSSimFallbackCase kSimFallbackCases[] = {
    {"a snowman (symbols)", "\xE2\x98\x83", 0x2603},
    {"a CJK ideograph", "\xE6\xBC\xA2", 0x6F22},
    {"a kana", "\xE3\x81\x82", 0x3042},
    {"an emoji", "\xF0\x9F\x8E\xB8", 0x1F3B8},
};

// Whether any font fontconfig knows here has the character: a case no font has cannot be drawn
// on this machine, whatever the strip does.
inline bool SomeFontHas(char32_t c)
{
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    const bool has = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return has;
}
