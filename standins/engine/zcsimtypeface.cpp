// The channel strip's typeface (see zcsimtypeface.h).
#include "zcsimtypeface.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "zcsimcanvas.h"
#include "zutfcodec.h"

namespace {

// The look's family; every face of the strip is asked for by it.
constexpr char kFamily[] = "Liberation Sans";

// fontconfig's pattern for the look's family in the style, substituted as for a match.
FcPattern* FamilyPattern(bool bold)
{
    const std::string name = std::string(kFamily) + (bold ? ":style=Bold" : ":style=Regular");
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (pattern == nullptr)
        return nullptr;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// The next character of a UTF-8 text; a malformed part of it draws as U+FFFD.
uint32_t NextCodePoint(const std::string& text, std::size_t& i)
{
    const ZSUtfChar c = Utf8Next(text.data() + i, text.size() - i);
    i += c.m_Units;
    return c.m_Char;
}

// Sets the face to the size; answers the scale its glyphs are drawn at: 1 for an outline font, the
// size over the strike's for a font of bitmaps (colour emoji fonts carry a few sizes only: the
// nearest strike at or above the size, else the largest). 0 when the face takes no size.
double SetSize(FT_Face face, int pixels)
{
    if (FT_IS_SCALABLE(face))
        return FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) == 0 ? 1.0 : 0.0;
    int best = -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i)
    {
        const int height = face->available_sizes[i].height;
        const int bestHeight = best < 0 ? 0 : face->available_sizes[best].height;
        if (best < 0 || (bestHeight < pixels ? height > bestHeight : height >= pixels && height < bestHeight))
            best = i;
    }
    if (best < 0 || FT_Select_Size(face, best) != 0)
        return 0.0;
    const double strike =
        face->size->metrics.y_ppem > 0 ? face->size->metrics.y_ppem : face->available_sizes[best].height;
    return strike > 0 ? pixels / strike : 0.0;
}

// Draws the glyph's bitmap with its origin at (x, y), scaled (a box filter when shrunk).
void DrawBitmap(ZCCanvas& canvas, const FT_GlyphSlot glyph, int x, int y, double scale, uint32_t colour)
{
    const FT_Bitmap& bitmap = glyph->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    if (w == 0 || h == 0)
        return;
    const auto source = [&](int column, int row, uint32_t& rgb, int& alpha) {
        const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA)
        {
            // Premultiplied: the colour is what the glyph draws, the alpha how much.
            const unsigned char* p = line + 4 * column;
            alpha = p[3];
            const auto un = [alpha](int v) {
                return alpha == 0 ? 0u : static_cast<uint32_t>(std::min(255, v * 255 / alpha));
            };
            rgb = (un(p[2]) << 16) | (un(p[1]) << 8) | un(p[0]);
        }
        else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        {
            alpha = (line[column / 8] & (0x80 >> (column % 8))) != 0 ? 255 : 0;
            rgb = colour;
        }
        else
        {
            alpha = line[column];
            rgb = colour;
        }
    };
    const int left = x + static_cast<int>(std::lround(glyph->bitmap_left * scale));
    const int top = y - static_cast<int>(std::lround(glyph->bitmap_top * scale));
    const int outW = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int outH = std::max(1, static_cast<int>(std::lround(h * scale)));
    for (int row = 0; row < outH; ++row)
        for (int column = 0; column < outW; ++column)
        {
            // The source pixels under this one, averaged.
            const int c0 = column * w / outW, c1 = std::max(c0 + 1, (column + 1) * w / outW);
            const int r0 = row * h / outH, r1 = std::max(r0 + 1, (row + 1) * h / outH);
            long red = 0, green = 0, blue = 0, coverage = 0;
            for (int r = r0; r < r1 && r < h; ++r)
                for (int c = c0; c < c1 && c < w; ++c)
                {
                    uint32_t rgb = 0;
                    int alpha = 0;
                    source(c, r, rgb, alpha);
                    red += static_cast<long>((rgb >> 16) & 0xFF) * alpha;
                    green += static_cast<long>((rgb >> 8) & 0xFF) * alpha;
                    blue += static_cast<long>(rgb & 0xFF) * alpha;
                    coverage += alpha;
                }
            if (coverage == 0)
                continue;
            const long count = static_cast<long>(r1 - r0) * (c1 - c0);
            const uint32_t mixed = (static_cast<uint32_t>(red / coverage) << 16) |
                                   (static_cast<uint32_t>(green / coverage) << 8) |
                                   static_cast<uint32_t>(blue / coverage);
            canvas.Blend(left + column, top + row, mixed, static_cast<int>(coverage / count));
        }
}

}  // namespace

ZCTypeface::ZCTypeface()
{
    if (FT_Init_FreeType(&m_Library) != 0)
    {
        m_Library = nullptr;
        return;
    }
    m_pRegular = OpenOwn(false);
    m_pBold = OpenOwn(true);
    if (m_pRegular == nullptr || m_pBold == nullptr)
        std::fprintf(stderr, "simulated console: the channel strip found no %s; it draws no text\n", kFamily);
}

ZCTypeface::~ZCTypeface()
{
    for (FT_Face face : {m_pRegular, m_pBold})
        if (face != nullptr)
            FT_Done_Face(face);
    for (const auto& fallback : m_FacesByFile)
        if (fallback.second != nullptr)
            FT_Done_Face(fallback.second);
    if (m_Library != nullptr)
        FT_Done_FreeType(m_Library);
}

int ZCTypeface::Width(const std::string& text, int pixels, bool bold)
{
    return Run(nullptr, 0, 0, text, pixels, bold, 0);
}

void ZCTypeface::Draw(ZCCanvas& canvas, int x, int y, const std::string& text, int pixels, bool bold, uint32_t colour,
                      ZEAlign align)
{
    if (align != ZEAlign::eLeft)
    {
        const int width = Width(text, pixels, bold);
        x -= align == ZEAlign::eCentre ? width / 2 : width;
    }
    Run(&canvas, x, y, text, pixels, bold, colour);
}

ZCTypeface::ZTFace ZCTypeface::OpenOwn(bool bold)
{
    if (m_Library == nullptr)
        return nullptr;
    FcPattern* pattern = FamilyPattern(bold);
    if (pattern == nullptr)
        return nullptr;
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return nullptr;
    FT_Face face = nullptr;
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // Only the family asked for: another would not be the look's.
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::strcmp(reinterpret_cast<const char*>(family), kFamily) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FT_New_Face(m_Library, reinterpret_cast<const char*>(file), index, &face) != 0)
            face = nullptr;
    }
    FcPatternDestroy(match);
    return face;
}

ZCTypeface::ZTFace ZCTypeface::FaceFor(uint32_t c, bool bold)
{
    // The family's own face when it has the character, else the fallback found for it (found once
    // and kept), else the family's own (its box).
    FT_Face own = bold ? m_pBold : m_pRegular;
    if (own == nullptr || FT_Get_Char_Index(own, c) != 0)
        return own;
    auto known = m_FaceForChar.find({c, bold});
    if (known == m_FaceForChar.end())
        known = m_FaceForChar.emplace(std::make_pair(c, bold), FindFallback(c, bold)).first;
    return known->second != nullptr ? known->second : own;
}

ZCTypeface::ZTFace ZCTypeface::FindFallback(uint32_t c, bool bold)
{
    // The first font of fontconfig's ranking for the family that has the character.
    FT_Face found = nullptr;
    FcPattern* pattern = FamilyPattern(bold);
    FcCharSet* wanted = FcCharSetCreate();
    if (pattern != nullptr && wanted != nullptr && FcCharSetAddChar(wanted, c) &&
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted))
    {
        FcResult result = FcResultNoMatch;
        FcFontSet* ranked = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        for (int i = 0; ranked != nullptr && i < ranked->nfont && found == nullptr; ++i)
        {
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetCharSet(ranked->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetHasChar(has, c) || FcPatternGetString(ranked->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetInteger(ranked->fonts[i], FC_INDEX, 0, &index);
            FT_Face face = OpenFile(reinterpret_cast<const char*>(file), index);
            if (face != nullptr && FT_Get_Char_Index(face, c) != 0)
                found = face;
        }
        if (ranked != nullptr)
            FcFontSetDestroy(ranked);
    }
    if (wanted != nullptr)
        FcCharSetDestroy(wanted);
    if (pattern != nullptr)
        FcPatternDestroy(pattern);
    return found;
}

ZCTypeface::ZTFace ZCTypeface::OpenFile(const char* file, int index)
{
    // A fallback font's face, opened once (nullptr when FreeType cannot read it).
    const std::string key = std::string(file) + '\n' + std::to_string(index);
    const auto known = m_FacesByFile.find(key);
    if (known != m_FacesByFile.end())
        return known->second;
    FT_Face face = nullptr;
    if (FT_New_Face(m_Library, file, index, &face) != 0)
        face = nullptr;
    m_FacesByFile[key] = face;
    return face;
}

int ZCTypeface::Run(ZCCanvas* canvas, int x, int y, const std::string& text, int pixels, bool bold, uint32_t colour)
{
    // Lays the text out and, with a canvas, draws it; answers its advance.
    if ((bold ? m_pBold : m_pRegular) == nullptr)
        return 0;
    int pen = x;
    for (std::size_t i = 0; i < text.size();)
    {
        const uint32_t cp = NextCodePoint(text, i);
        FT_Face face = FaceFor(cp, bold);
        const double scale = SetSize(face, pixels);
        if (scale <= 0.0)
            continue;
        const FT_Int32 flags =
            (canvas != nullptr ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) | (FT_HAS_COLOR(face) ? FT_LOAD_COLOR : 0);
        if (FT_Load_Char(face, cp, flags) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        if (canvas != nullptr)
            DrawBitmap(*canvas, glyph, pen, y, scale, colour);
        pen += static_cast<int>(std::lround((glyph->advance.x >> 6) * scale));
    }
    return pen - x;
}
