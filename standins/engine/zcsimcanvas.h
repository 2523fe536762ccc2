// A frame's pixels in memory, 0x00RRGGBB each, that the channel strip and its typeface draw into
// before the frame is sent to the X server whole.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class ZCCanvas
{
public:
    ZCCanvas(int width, int height, uint32_t background)
        : m_W(width),
          m_H(height),
          m_Pixels(static_cast<std::size_t>(width) * height, background)
    {}
    int Width() const { return m_W; }
    int Height() const { return m_H; }
    const std::vector<uint32_t>& Pixels() const { return m_Pixels; }

    void Fill(int x, int y, int w, int h, uint32_t colour)
    {
        const int left = std::max(x, 0), right = std::min(x + w, m_W);
        const int top = std::max(y, 0), bottom = std::min(y + h, m_H);
        for (int row = top; row < bottom; ++row)
            std::fill(m_Pixels.begin() + row * m_W + left, m_Pixels.begin() + row * m_W + std::max(left, right),
                      colour);
    }
    // A rectangle with a 1 px border of another colour.
    void Panel(int x, int y, int w, int h, uint32_t face, uint32_t border)
    {
        Fill(x, y, w, h, border);
        Fill(x + 1, y + 1, w - 2, h - 2, face);
    }
    // Covers the pixel with the colour by the coverage (0 to 255).
    void Blend(int x, int y, uint32_t colour, int coverage)
    {
        if (x < 0 || y < 0 || x >= m_W || y >= m_H || coverage <= 0)
            return;
        uint32_t& p = m_Pixels[static_cast<std::size_t>(y) * m_W + x];
        const auto mix = [coverage](uint32_t under, uint32_t over) {
            return (under * (255 - coverage) + over * coverage + 127) / 255;
        };
        p = (mix((p >> 16) & 0xFF, (colour >> 16) & 0xFF) << 16) | (mix((p >> 8) & 0xFF, (colour >> 8) & 0xFF) << 8) |
            mix(p & 0xFF, colour & 0xFF);
    }

private:
    int m_W, m_H;
    std::vector<uint32_t> m_Pixels;
};
