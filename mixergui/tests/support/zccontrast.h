// Contrast of text on what lies behind it, reckoned on rendered pixels as the look guide asks
// (relative luminance of sRGB colours; 4.5:1 for ordinary text).
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <algorithm>
#include <cmath>

namespace kq4look
{

inline double Luminance(QRgb colour)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

inline double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The highest contrast any pixel of the area has against the background: that of the text's ink
// where its strokes are solid.
inline double InkContrast(const QImage& image, const QRect& area, QRgb background)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    double best = 1.0;
    const QRect inside = area.intersected(rgb.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, Contrast(background, rgb.pixel(x, y)));
    return best;
}

}  // namespace kq4look
