// The channel strip's typeface: a character the look's family lacks is drawn in a font that has
// it, on every draw of one typeface, as the strip keeps one typeface for all its redraws; what the
// user sees as one character is shaped by one font; an aligned text's ink lands where it is put.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "simfallbackfonts.h"
#include "zcsimcanvas.h"
#include "zcsimtypeface.h"

namespace {

constexpr int kPixels = 22, kWidth = 96, kHeight = 40;
constexpr uint32_t kBackground = 0x1b1d1f, kInk = 0xe8e8e8;

std::vector<uint32_t> Drawn(ZCTypeface& type, const std::string& text, bool bold)
{
    ZCCanvas canvas(kWidth, kHeight, kBackground);
    type.Draw(canvas, 0, kHeight * 3 / 4, text, kPixels, bold, kInk);
    return canvas.Pixels();
}

}  // namespace

// The strip draws its name again several times a second with one typeface: the second and every
// later draw of a name the family lacks is drawn in the fallback font found by the first, not as
// the family's empty box, and a character repeated within one name is drawn alike each time.
TEST(SimTypeface, AFallbackFontFoundOnceDrawsEveryLaterRedraw)
{
    ZCTypeface type;
    // What a character no font has (the last plane's private use) draws: the family's box.
    const std::vector<uint32_t> box = Drawn(type, "\xF4\x8F\xBF\xBD", true);
    if (box == Drawn(type, "", true))
        GTEST_SKIP() << "no Liberation Sans here: the strip draws no text";
    int drawn = 0;
    for (const ZSSimFallbackCase& c : kSimFallbackCases)
    {
        if (!SomeFontHas(c.c))
            continue;
        ++drawn;
        for (const bool bold : {true, false})
        {
            SCOPED_TRACE(std::string(c.what) + (bold ? ", bold" : ", regular"));
            const std::vector<uint32_t> first = Drawn(type, c.text, bold);
            const int width = type.Width(c.text, kPixels, bold);
            ASSERT_NE(first, Drawn(type, "\xF4\x8F\xBF\xBD", bold)) << "the first draw is the box";
            for (int redraw = 0; redraw < 3; ++redraw)
            {
                EXPECT_EQ(Drawn(type, c.text, bold), first) << "redraw " << redraw + 1 << " differs from the first";
                EXPECT_EQ(type.Width(c.text, kPixels, bold), width);
            }
            // The same character twice in one name: the second copy comes from what the first found.
            ZCTypeface fresh;
            const std::string twice = std::string(c.text) + c.text;
            const std::vector<uint32_t> pair = Drawn(fresh, twice, bold);
            // Each copy drawn by a typeface of its own, whose one draw finds its font afresh.
            ZCCanvas expected(kWidth, kHeight, kBackground);
            ZCTypeface left, right;
            left.Draw(expected, 0, kHeight * 3 / 4, c.text, kPixels, bold, kInk);
            right.Draw(expected, width, kHeight * 3 / 4, c.text, kPixels, bold, kInk);
            EXPECT_EQ(pair, expected.Pixels()) << "the repeated character is not drawn as the first";
        }
    }
    if (drawn == 0)
        GTEST_SKIP() << "no font here has any of the characters";
}

namespace {

// The first and one past the last column where two drawings differ (where one has ink the
// other lacks), or {0, 0} where they agree.
std::pair<int, int> ColumnsWhereTheyDiffer(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width)
{
    int first = width, last = -1;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
        {
            const int column = static_cast<int>(i % static_cast<std::size_t>(width));
            first = std::min(first, column);
            last = std::max(last, column);
        }
    return last < 0 ? std::make_pair(0, 0) : std::make_pair(first, last + 1);
}

// The first and one past the last column with ink, or {0, 0} for none.
std::pair<int, int> InkColumns(const std::vector<uint32_t>& pixels, int width)
{
    return ColumnsWhereTheyDiffer(pixels, std::vector<uint32_t>(pixels.size(), kBackground), width);
}

bool HasFamily(ZCTypeface& type)
{
    return Drawn(type, "A", true) != Drawn(type, "", true);
}

}  // namespace

// What the user sees as one character is shaped whole by one font: an accent over its letter, not
// after it in a font of its own, and a selector that draws nothing hidden. A letter with a
// combining accent draws as the font's precomposed letter where it has one; where the family lacks
// the letter, the accent goes with it to the font that has both and takes no room of its own.
TEST(SimTypeface, ACharacterWithItsMarksIsShapedWholeByOneFont)
{
    struct ZSCase
    {
        const char* what;
        const char* text;
        const char* alone;  // the same character without what the case adds
        bool sameInk;       // drawn exactly as alone; else what the case adds is drawn over alone's ink
        char32_t needs;     // a code point some font here must have for the case to be drawn
    };
    const ZSCase cases[] = {
        {"e and a combining acute, against the precomposed letter", "e\xCC\x81", "\xC3\xA9", true, U'e'},
        {"a capital A, a combining ring and a combining acute, against the precomposed", "A\xCC\x8A\xCC\x81",
         "\xC7\xBA", true, U'A'},
        {"a Georgian letter the family lacks and a combining acute", "\xE1\x83\x90\xCC\x81", "\xE1\x83\x90", false,
         0x10D0},
        {"a snowman the family lacks and a variation selector no font has", "\xE2\x98\x83\xF3\xA0\x84\x80",
         "\xE2\x98\x83", true, 0x2603},
    };
    ZCTypeface type;
    if (!HasFamily(type))
        GTEST_SKIP() << "no Liberation Sans here: the strip draws no text";
    for (const ZSCase& c : cases)
    {
        if (!SomeFontHas(c.needs))
            continue;
        for (const bool bold : {true, false})
        {
            SCOPED_TRACE(std::string(c.what) + (bold ? ", bold" : ", regular"));
            EXPECT_EQ(type.Width(c.text, kPixels, bold), type.Width(c.alone, kPixels, bold));
            const std::vector<uint32_t> text = Drawn(type, c.text, bold), alone = Drawn(type, c.alone, bold);
            if (c.sameInk)
            {
                EXPECT_EQ(text, alone);
                continue;
            }
            const std::pair<int, int> added = ColumnsWhereTheyDiffer(text, alone, kWidth),
                                      letter = InkColumns(alone, kWidth);
            ASSERT_LT(added.first, added.second) << "the addition is not drawn";
            // Over the letter: the mark's middle within the middle half of the letter's ink.
            EXPECT_LE(std::abs((added.first + added.second) - (letter.first + letter.second)),
                      (letter.second - letter.first) / 2)
                << "the addition's ink from " << added.first << " to " << added.second << ", the letter's from "
                << letter.first << " to " << letter.second;
        }
    }
}

// A character no font here has whole (a flag, a thumb with its skin tone, without an emoji font)
// draws as the family's box for each of its parts, as a character no font has does: the user sees
// that something is there, and the rest of the name keeps its place.
TEST(SimTypeface, ACharacterNoFontHasWholeDrawsAsTheFamilysBoxes)
{
    constexpr char kTwoBoxes[] = "\xF4\x8F\xBF\xBD\xF4\x8F\xBF\xBD";  // the last plane's private use, twice
    const struct
    {
        const char* what;
        const char* text;
        char32_t parts[2];
    } cases[] = {
        {"a flag", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", {0x1F1E9, 0x1F1EA}},
        {"a thumb with a skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", {0x1F44D, 0x1F3FD}},
    };
    ZCTypeface type;
    if (!HasFamily(type))
        GTEST_SKIP() << "no Liberation Sans here: the strip draws no text";
    int drawn = 0;
    for (const auto& c : cases)
    {
        if (SomeFontHas(c.parts[0]) || SomeFontHas(c.parts[1]))
            continue;
        ++drawn;
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> pixels = Drawn(type, c.text, true);
        EXPECT_NE(pixels, Drawn(type, "", true)) << "nothing is drawn";
        EXPECT_EQ(pixels, Drawn(type, kTwoBoxes, true));
        EXPECT_EQ(type.Width(std::string(c.text) + "A", kPixels, false),
                  type.Width(std::string(kTwoBoxes) + "A", kPixels, false));
    }
    if (drawn == 0)
        GTEST_SKIP() << "a font here has the characters";
}

// The strip's texts start at, centre on or end at the point they are drawn at: a figure centred
// under its track, the scale's figures ending beside its ticks. What is measured is the drawn ink
// in the box, so that the alignment, the width and the drawing must agree.
TEST(SimTypeface, AnAlignedTextsInkLandsWhereItsAlignmentPutsIt)
{
    using Align = ZCTypeface::ZEAlign;
    constexpr int kBoxWidth = 240, kBoxHeight = 40, kAt = 120;
    struct ZSCase
    {
        Align align;
        const char* text;
        int pixels;
        bool bold;
    };
    const ZSCase cases[] = {
        {Align::eLeft, "Drums", 22, true},
        {Align::eCentre, "GAIN", 15, true},
        {Align::eCentre, "POST FADER", 12, false},
        {Align::eCentre, "100 %", 18, false},
        {Align::eRight, "75", 13, false},
        {Align::eRight, "Vox \xC3\xA9t\xC3\xA9", 18, true},
        {Align::eCentre, "Voix e\xCC\x81te\xCC\x81", 18, true},
        {Align::eRight, "\xE1\x83\x90\xCC\x81 \xE2\x98\x83", 18, false},
    };
    ZCTypeface type;
    if (!HasFamily(type))
        GTEST_SKIP() << "no Liberation Sans here: the strip draws no text";
    for (const ZSCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.pixels) + " px");
        ZCCanvas canvas(kBoxWidth, kBoxHeight, kBackground);
        type.Draw(canvas, kAt, kBoxHeight * 3 / 4, c.text, c.pixels, c.bold, kInk, c.align);
        const std::pair<int, int> ink = InkColumns(canvas.Pixels(), kBoxWidth);
        const int width = type.Width(c.text, c.pixels, c.bold);
        ASSERT_GT(ink.second - ink.first, width / 2) << "the text is not drawn whole in the box";
        // A glyph's ink stands a pixel or two inside its advance (its side bearings).
        constexpr int kBearing = 3;
        switch (c.align)
        {
        case Align::eLeft:
            EXPECT_GE(ink.first, kAt);
            EXPECT_LE(ink.first, kAt + kBearing);
            break;
        case Align::eCentre:
            EXPECT_NEAR(ink.first + ink.second, 2 * kAt, 2 * kBearing)
                << "ink from " << ink.first << " to " << ink.second;
            break;
        case Align::eRight:
            EXPECT_LE(ink.second, kAt);
            EXPECT_GE(ink.second, kAt - kBearing);
            break;
        }
    }
}
