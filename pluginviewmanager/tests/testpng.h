// PNG files written with libpng for the image tests: the converter's and the about box's pictures
// are made here, so the tests depend on no sample file.
#pragma once

#include <png.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pvmtest {

namespace pngdetail {

inline void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline void NoFlush(png_structp) {}

}  // namespace pngdetail

// A PNG of the given colour type and depth; rows hold the packed samples as the file stores them.
inline std::vector<std::uint8_t> MakePNG(unsigned width, unsigned height, int colorType, int bitDepth,
                                         std::vector<std::vector<std::uint8_t>> rows)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test image";
        return {};
    }
    png_set_write_fn(png, &out, pngdetail::AppendBytes, pngdetail::NoFlush);
    png_set_IHDR(png, info, width, height, bitDepth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_set_rows(png, info, pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace pvmtest
