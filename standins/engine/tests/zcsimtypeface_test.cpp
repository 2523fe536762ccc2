// The channel strip's typeface: a character the look's family lacks is drawn in a font that has
// it, on every draw of one typeface, as the strip keeps one typeface for all its redraws.

#include <gtest/gtest.h>

#include <string>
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
