// The channel strip's typeface (see zcsimtypeface.h).
#include "zcsimtypeface.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "zcsimcanvas.h"
#include "zgraphemes.h"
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

// Whether a code point draws nothing of its own (a joiner, a variation selector, a tag, a
// direction mark: Unicode's default ignorables): a font need not have it to draw the character
// it stands in, as the shaper hides it when the font lacks it.
bool DrawsNothing(uint32_t c)
{
    return c == 0x00AD || c == 0x034F || c == 0x061C || (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) ||
           (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

// Whether the face has a glyph for each of the code points.
bool HasAll(FT_Face face, const std::u32string& needed)
{
    return std::all_of(needed.begin(), needed.end(), [face](char32_t c) { return FT_Get_Char_Index(face, c) != 0; });
}

// The most clusters whose fonts a typeface keeps; past it it forgets them all and finds them again
// (the fonts it opened stay open): a name is a few characters, a user who types many distinct
// accented ones does not make the strip's memory grow without end.
constexpr std::size_t kKeptClusters = 4096;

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
    for (const auto& shaper : m_ShaperFonts)
        hb_font_destroy(shaper.second);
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

ZCTypeface::ZTFace ZCTypeface::FaceFor(const std::u32string& cluster, bool bold)
{
    // One user-perceived character is shaped by one font, so that its parts (a letter and its
    // accents, the two halves of a flag, a pictograph and its skin tone) meet in the font that
    // joins them: the family's own face when it has every code point that draws, else the fallback
    // found for all of them (found once and kept), else the family's own (its box for what it
    // lacks).
    FT_Face own = bold ? m_pBold : m_pRegular;
    std::u32string needed;
    std::copy_if(cluster.begin(), cluster.end(), std::back_inserter(needed),
                 [](char32_t c) { return !DrawsNothing(c); });
    if (own == nullptr || HasAll(own, needed))
        return own;
    auto known = m_FaceForCluster.find({needed, bold});
    if (known == m_FaceForCluster.end())
    {
        if (m_FaceForCluster.size() >= kKeptClusters)
            m_FaceForCluster.clear();
        known = m_FaceForCluster.emplace(std::make_pair(needed, bold), FindFallback(needed, bold)).first;
    }
    return known->second != nullptr ? known->second : own;
}

ZCTypeface::ZTFace ZCTypeface::FindFallback(const std::u32string& needed, bool bold)
{
    // The first font of fontconfig's ranking for the family that has every code point.
    FT_Face found = nullptr;
    FcPattern* pattern = FamilyPattern(bold);
    FcCharSet* wanted = FcCharSetCreate();
    bool added = wanted != nullptr;
    for (const char32_t c : needed)
        added = added && FcCharSetAddChar(wanted, c);
    if (pattern != nullptr && added && FcPatternAddCharSet(pattern, FC_CHARSET, wanted))
    {
        FcResult result = FcResultNoMatch;
        FcFontSet* ranked = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
        for (int i = 0; ranked != nullptr && i < ranked->nfont && found == nullptr; ++i)
        {
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetCharSet(ranked->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetIsSubset(wanted, has) ||
                FcPatternGetString(ranked->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetInteger(ranked->fonts[i], FC_INDEX, 0, &index);
            FT_Face face = OpenFile(reinterpret_cast<const char*>(file), index);
            if (face != nullptr && HasAll(face, needed))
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
    // Lays the text out and, with a canvas, draws it; answers its advance. The text is cut into
    // user-perceived characters, each given the face that has it whole, and each stretch of
    // characters in one face is shaped at once (the font's kerning and ligatures across them).
    if ((bold ? m_pBold : m_pRegular) == nullptr)
        return 0;
    std::vector<uint32_t> points;
    std::vector<std::size_t> starts;  // where each character starts in points
    ZCGraphemeBoundaries boundaries;
    for (std::size_t i = 0; i < text.size();)
    {
        // A malformed part of the text draws as U+FFFD and stands alone.
        const ZSUtfChar c = Utf8Next(text.data() + i, text.size() - i);
        i += c.m_Units;
        if (boundaries.StartsWith(c.m_Char, c.m_bValid))
            starts.push_back(points.size());
        points.push_back(c.m_Char);
    }
    starts.push_back(points.size());
    double pen = x;
    ZTFace runFace = nullptr;
    std::size_t runStart = 0;
    for (std::size_t k = 0; k + 1 < starts.size(); ++k)
    {
        const std::u32string cluster(points.begin() + static_cast<std::ptrdiff_t>(starts[k]),
                                     points.begin() + static_cast<std::ptrdiff_t>(starts[k + 1]));
        const ZTFace face = FaceFor(cluster, bold);
        if (face != runFace && starts[k] > runStart)
            Shape(canvas, runFace, pen, y, points, runStart, starts[k] - runStart, pixels, colour);
        if (face != runFace)
            runStart = starts[k];
        runFace = face;
    }
    if (points.size() > runStart)
        Shape(canvas, runFace, pen, y, points, runStart, points.size() - runStart, pixels, colour);
    return static_cast<int>(std::lround(pen)) - x;
}

void ZCTypeface::Shape(ZCCanvas* canvas, ZTFace face, double& pen, int y, const std::vector<uint32_t>& text,
                       std::size_t start, std::size_t length, int pixels, uint32_t colour)
{
    const double scale = SetSize(face, pixels);
    if (scale <= 0.0)
        return;
    // Hinted as the glyphs are drawn, so that the advances the shaper gives fit the bitmaps.
    const FT_Int32 flags = FT_LOAD_DEFAULT | (FT_HAS_COLOR(face) ? FT_LOAD_COLOR : 0);
    hb_font_t*& font = m_ShaperFonts[face];
    if (font == nullptr)
    {
        font = hb_ft_font_create_referenced(face);
        hb_ft_font_set_load_flags(font, flags);
    }
    else
        hb_ft_font_changed(font);  // the face's size, set above for this text
    hb_buffer_t* buffer = hb_buffer_create();
    // The whole text is given as the run's context, so that a run's first and last characters
    // shape as they join their neighbours.
    hb_buffer_add_utf32(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(start),
                        static_cast<int>(length));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // Positions are in 26.6 pixels of the face's size (its strike's, for a font of bitmaps).
    const double unit = scale / 64.0;
    for (unsigned g = 0; g < count; ++g)
    {
        if (canvas != nullptr && FT_Load_Glyph(face, infos[g].codepoint, flags | FT_LOAD_RENDER) == 0)
            DrawBitmap(*canvas, face->glyph, static_cast<int>(std::lround(pen + positions[g].x_offset * unit)),
                       y - static_cast<int>(std::lround(positions[g].y_offset * unit)), scale, colour);
        pen += positions[g].x_advance * unit;
    }
    hb_buffer_destroy(buffer);
}
