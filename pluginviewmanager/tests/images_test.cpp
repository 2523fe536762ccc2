// PNG decoding through the "PNGN" converter (PNGs written here with libpng) and the
// image loader over a bundle.
#include "pngtonativeimagedataresconvertobj.h"
#include "rm/tests/zcresbundlefixture.h"
#include "testpng.h"
#include "zcimage.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

using namespace tqTarnoV12_3_0_112;
using PluginViewManager::ImageData;

namespace {

using pvmtest::MakePNG;

// Copies as many bytes as GetRawDataSize reports into a vector, so that a failed comparison prints
// both byte lists. The pixel pointer is used unchecked, so callers first make sure that they hold
// an image.
std::vector<uint8_t> Pixels(const ImageData& image)
{
    return std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + image.GetRawDataSize());
}

TEST(PNGConverterTest, DecodesPNGsIntoImageData)
{
    struct Case
    {
        const char* name;
        unsigned width, height;
        int colorType, bitDepth;
        // Rows are the packed bytes as they go into the PNG; pixels is what must come out. The two
        // differ only for the 1-bit case, where 0xA0 0x40 is 10100000 01000000 and its first ten
        // bits become ten bytes of 1 or 0.
        std::vector<std::vector<uint8_t>> rows;
        int bitsPerPixel;
        std::vector<uint8_t> pixels;
    };
    const Case cases[] = {
        {"rgb 2x1", 2, 1, PNG_COLOR_TYPE_RGB, 8, {{255, 0, 0, 0, 0, 255}}, 24, {255, 0, 0, 0, 0, 255}},
        {"rgba 2x2",
         2,
         2,
         PNG_COLOR_TYPE_RGBA,
         8,
         {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}},
         32,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        // One bit per pixel: unpacked to a byte per pixel, never read past a row.
        {"gray 1-bit 10x1", 10, 1, PNG_COLOR_TYPE_GRAY, 1, {{0xA0, 0x40}}, 8, {1, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
    };
    PluginViewManager::PNGToNativeImageDataResConvertObj converter;
    // The code is the four letters as one big-endian number: P 0x50, N 0x4E, G 0x47, N 0x4E.
    EXPECT_EQ(converter.GetCode().GetCode(), 0x504E474Eu);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> png = MakePNG(c.width, c.height, c.colorType, c.bitDepth, c.rows);
        RM::ZCResData data;
        ASSERT_EQ(data.m_Raw.Assign(reinterpret_cast<const char*>(png.data()), png.size()), 0);
        ASSERT_EQ(converter.ConvertFromRaw(data), 0);
        // Conversion replaces the raw bytes by one object: the kind changes, the raw buffer is
        // emptied and ptr() leads to the image. The cast below relies on that kind.
        EXPECT_EQ(data.size(), 1u);
        EXPECT_STREQ(data.m_Kind.c_str(), "ImageData");
        EXPECT_TRUE(data.m_Raw.Empty());
        const ImageData* image = static_cast<const ImageData*>(data.ptr());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetWidth(), c.width);
        EXPECT_EQ(image->GetHeight(), c.height);
        EXPECT_EQ(image->GetImageSize().x, static_cast<short>(c.width));
        EXPECT_EQ(image->GetBitsPerPixel(), c.bitsPerPixel);
        EXPECT_EQ(Pixels(*image), c.pixels);
        ASSERT_NE(image->GetRowPointers(), nullptr);
        // The last row must start right behind the rows before it, with no padding: for the 2x2
        // RGBA case that is 1 * 2 * 4 = 8 bytes into the pixels.
        EXPECT_EQ(image->GetRowPointers()[c.height - 1],
                  image->GetPixels() + (c.height - 1) * c.width * image->BytesPerPixel());

        // The refused way back must leave the converted image in place, as ReleaseConverted still
        // has to free it.
        EXPECT_EQ(converter.ConvertToRaw(data), eNotImplemented);
        ASSERT_EQ(converter.ReleaseConverted(data), 0);
        EXPECT_EQ(data.ptr(), nullptr);
        EXPECT_STREQ(data.m_Kind.c_str(), "ImageData:Released");
    }
}

TEST(PNGConverterTest, DamagedBytesGiveNoImage)
{
    const std::vector<uint8_t> png = MakePNG(2, 1, PNG_COLOR_TYPE_RGB, 8, {{255, 0, 0, 0, 0, 255}});
    // None of the four inputs holds a complete PNG; they break off at different stages or never
    // start as one. Each must give the same error and leave no half-built object in the data.
    const std::vector<uint8_t> inputs[] = {
        std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),  // truncated
        std::vector<uint8_t>(png.begin(), png.begin() + 8),               // the signature alone
        {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'},
        {},
    };
    PluginViewManager::PNGToNativeImageDataResConvertObj converter;
    for (const auto& bytes : inputs)
    {
        SCOPED_TRACE(bytes.size());
        RM::ZCResData data;
        data.m_Raw.Assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        EXPECT_EQ(converter.ConvertFromRaw(data), -3);
        EXPECT_EQ(data.ptr(), nullptr);
    }
}

TEST(PNGConverterTest, MadeBeforeMain)
{
    const auto& converter = PluginViewManager::GetPNGResConverter();
    ASSERT_NE(converter, nullptr);
    EXPECT_EQ(converter->GetCode().GetCode(), ZCFourCC("PNGN").GetCode());
}

TEST_F(ZCResBundleTest, ImagesFromABundle)
{
    // Maps the resource type "PNG_" to its file extension; the resources are then files named by
    // their id in a folder named after the type.
    WriteText(m_Resources + "/extensions.txt", "PNG_ .png");
    const std::vector<uint8_t> png = MakePNG(2, 1, PNG_COLOR_TYPE_RGB, 8, {{255, 0, 0, 0, 0, 255}});
    WriteText(m_Resources + "/PNG_/128.png", std::string(png.begin(), png.end()));
    // Twenty bytes hold the 8-byte signature, the length and name of the first chunk, and only 4
    // bytes of its content, so decoding breaks off inside the header.
    WriteText(m_Resources + "/PNG_/129.png", std::string(png.begin(), png.begin() + 20));
    WriteText(m_Resources + "/PNG_/130.png", "plain bytes");
    ZTResContainerType* c = Open();
    ASSERT_NE(c, nullptr);

    ImageData* first = nullptr;
    ImageData* second = nullptr;
    ASSERT_EQ(PluginViewManager::GetImageFromResource(c, 128, first), 0);
    ASSERT_EQ(PluginViewManager::GetImageFromResource(c, 128, second), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);  // one decoded image, two holders
    EXPECT_EQ(Pixels(*first), (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));
    EXPECT_NE(first->GetResRef(), nullptr);
    EXPECT_EQ(Loaded(c), 1u);

    // Releasing clears the caller's pointer, but the resource stays loaded until its second holder
    // lets go.
    EXPECT_EQ(PluginViewManager::ReleaseImageFromResource(first), 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(Loaded(c), 1u);
    EXPECT_EQ(PluginViewManager::ReleaseImageFromResource(second), 0);
    EXPECT_EQ(Loaded(c), 0u);
    EXPECT_EQ(PluginViewManager::ReleaseImageFromResource(second), 0);  // null: nothing to do

    // Starts from a pointer that is not null, so the null check below proves that the failing call
    // itself cleared it.
    ImageData* image = reinterpret_cast<ImageData*>(1);
    EXPECT_EQ(PluginViewManager::GetImageFromResource(c, 129, image), -3);  // truncated
    EXPECT_EQ(image, nullptr);
    // Missing, and no archive of the type to look in.
    EXPECT_EQ(PluginViewManager::GetImageFromResource(c, 131, image), eFMFileNotFound);
    EXPECT_EQ(Loaded(c), 0u);

    // The same resource already loaded as plain bytes is not handed out as an image.
    ZTResourceType* bytes = nullptr;
    // Loads 130 as plain bytes first, so the image request meets an entry that is already loaded
    // but was never converted.
    ASSERT_EQ(RM::GetAResource(c, ZCResKey("PNG_", short(130)), bytes, 0), 0);
    EXPECT_EQ(PluginViewManager::GetImageFromResource(c, 130, image), eGMInvalidImage);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(RM::ReleaseResource(bytes), 0);
    // One release brings the count to zero, so the refused image request kept no hold on the
    // bytes.
    EXPECT_EQ(Loaded(c), 0u);
}

}  // namespace
