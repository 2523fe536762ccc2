// The channel strip's typeface: the look's family, found through fontconfig and drawn with
// FreeType, so that the strip's texts read as the program's own. A character the family lacks (a
// name in another script, an emoji) is drawn in the font fontconfig ranks next for it, as the
// program's own widgets do, rather than as the family's empty box. Without the family the strip
// draws no text. Used by one thread at a time (FreeType faces are not shared across threads).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

class ZCCanvas;
struct FT_FaceRec_;
struct FT_LibraryRec_;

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
    ZTFace FaceFor(uint32_t c, bool bold);
    ZTFace FindFallback(uint32_t c, bool bold);
    ZTFace OpenFile(const char* file, int index);
    int Run(ZCCanvas* canvas, int x, int y, const std::string& text, int pixels, bool bold, uint32_t colour);

    FT_LibraryRec_* m_Library = nullptr;
    ZTFace m_pRegular = nullptr;
    ZTFace m_pBold = nullptr;
    // The fallback fonts opened so far, by file and index, and the face found for each character
    // the family lacks (nullptr: no font has it). Both live as long as the typeface: a name is
    // drawn again several times a second while its meter moves, and each draw must find the same
    // faces without asking fontconfig again.
    std::map<std::string, ZTFace> m_FacesByFile;
    std::map<std::pair<uint32_t, bool>, ZTFace> m_FaceForChar;
};
