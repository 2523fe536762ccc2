// The channel strip's typeface: the look's family, found through fontconfig, shaped with HarfBuzz
// and drawn with FreeType, so that the strip's texts read as the program's own. What the user sees
// as one character (a letter with its accents, a flag, a thumb with its skin tone, a family joined
// by zero-width joiners) is shaped whole by one font, so that it draws as one glyph where the font
// has it. A character the family lacks (a name in another script, an emoji) is drawn in the font
// fontconfig ranks next for it, as the program's own widgets do, rather than as the family's empty
// box. Without the family the strip draws no text. Used by one thread at a time (FreeType faces are
// not shared across threads).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class ZCCanvas;
struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;

class ZCTypeface
{
public:
    ZCTypeface();
    ~ZCTypeface();
    ZCTypeface(const ZCTypeface&) = delete;
    ZCTypeface& operator=(const ZCTypeface&) = delete;

    enum class ZEAlign
    {
        eLeft,
        eCentre,
        eRight,
    };
    // The text's width in pixels at this size.
    int Width(const std::string& text, int pixels, bool bold);
    // Draws the text with its baseline at y, starting, centred or ending at x.
    void Draw(ZCCanvas& canvas, int x, int y, const std::string& text, int pixels, bool bold, uint32_t colour,
              ZEAlign align = ZEAlign::eLeft);

private:
    using ZTFace = FT_FaceRec_*;

    ZTFace OpenOwn(bool bold);
    ZTFace FaceFor(const std::u32string& cluster, bool bold);
    ZTFace FindFallback(const std::u32string& needed, bool bold);
    ZTFace OpenFile(const char* file, int index);
    int Run(ZCCanvas* canvas, int x, int y, const std::string& text, int pixels, bool bold, uint32_t colour);
    // Shapes length code points of the text from start in the face and, with a canvas, draws them
    // from the pen (in pixels), which it moves on by their advance.
    void Shape(ZCCanvas* canvas, ZTFace face, double& pen, int y, const std::vector<uint32_t>& text, std::size_t start,
               std::size_t length, int pixels, uint32_t colour);

    FT_LibraryRec_* m_Library = nullptr;
    ZTFace m_pRegular = nullptr;
    ZTFace m_pBold = nullptr;
    // The fallback fonts opened so far, by file and index, and the face found for each character
    // (its code points that draw) the family lacks (nullptr: no font has it whole). Both live as
    // long as the typeface: a name is drawn again several times a second while its meter moves, and
    // each draw must find the same faces without asking fontconfig again.
    std::map<std::string, ZTFace> m_FacesByFile;
    std::map<std::pair<std::u32string, bool>, ZTFace> m_FaceForCluster;
    // The shaper's font over each face shaped so far, kept so that what it learns of the face (its
    // tables, its plans for a script) serves every later draw.
    std::map<ZTFace, hb_font_t*> m_ShaperFonts;
};
