// Measures what a person sees on a rendered widget: the contrast of its text against the colour
// behind it, and how much of it is painted in one colour. Tests grab a widget into an image and
// ask these, so a fault of the look (dark text on a dark face, a page lit up in the accent) fails
// them the way it would strike a user.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <map>

namespace tqMixerTest {

inline double RelativeLuminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

inline double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of the area have: the face or row behind a text.
inline QColor DominantColour(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

// The contrast of the text in the area against the given background: the highest any pixel has,
// that of the text's ink where its strokes are solid (edges are blended, the core is not).
inline double InkContrast(const QImage& image, const QRect& area, const QColor& background)
{
    double best = 1.0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, ContrastRatio(QColor(image.pixel(x, y)), background));
    return best;
}

// The same against the area's own background, the colour most of its pixels have.
inline double TextContrast(const QImage& image, const QRect& area)
{
    return InkContrast(image, area, DominantColour(image, area));
}

// The share of the image's pixels within tolerance of the colour in each channel.
inline double ShareOfColour(const QImage& image, const QColor& colour, int tolerance = 40)
{
    if (image.isNull())
        return 0.0;
    int near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QColor c(image.pixel(x, y));
            near += std::abs(c.red() - colour.red()) <= tolerance &&
                    std::abs(c.green() - colour.green()) <= tolerance &&
                    std::abs(c.blue() - colour.blue()) <= tolerance;
        }
    return static_cast<double>(near) / (image.width() * image.height());
}

}  // namespace tqMixerTest
