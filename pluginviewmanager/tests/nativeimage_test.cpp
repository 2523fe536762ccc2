// Image data and native bitmaps: pixel conversion to BGRA, row pointers, and copies that share one
// bitmap without deleting it twice.
#include "nativegdi.h"
#include "viewtestfixture.h"
#include "zcimage.h"
#include "zcnativeimage.h"

using namespace pvmtest;
using namespace tqNative;

namespace {

// Reads the bitmap back as four bytes per pixel, in the order blue, green, red, alpha.
std::vector<std::uint8_t> PixelsOf(const PVM::ZCNativeImage& image)
{
    std::vector<std::uint8_t> bgra;
    BitmapGetPixels(PointerToHandle(image.GetNativeImage()), bgra);
    return bgra;
}

using NativeImage = ViewFixture;

}  // namespace

TEST(ImageData, RowPointersOnlyWhenTheSizeMatches)
{
    // A size of -1 means computed: 3 wide x 2 high x 3 bytes = 18. Rows follow each other without
    // padding, so row 1 starts at byte 9.
    PVM::ImageData computed(3, 2, 24, -1);
    EXPECT_EQ(computed.BytesPerPixel(), 3);
    EXPECT_EQ(computed.GetRawDataSize(), 18);
    ASSERT_NE(computed.GetRowPointers(), nullptr);
    EXPECT_EQ(computed.GetRowPointers()[1], computed.GetPixels() + 9);
    EXPECT_EQ(computed.GetImageSize().x, 3);

    // 10 bytes do not match the computed 18, so the size is kept as given but no row pointers are
    // offered.
    PVM::ImageData odd(3, 2, 24, 10);
    EXPECT_EQ(odd.GetRowPointers(), nullptr);
    EXPECT_EQ(odd.GetRawDataSize(), 10);

    unsigned char row0[] = {1, 2, 3, 4};
    unsigned char row1[] = {5, 6, 7, 8};
    unsigned char* rows[] = {row0, row1};
    // Each row is 2 bytes wide, so just the first two bytes of each source row belong to the
    // picture and row 1 begins with 5.
    PVM::ImageData copied(2, 2, 8, rows, -1);
    ASSERT_NE(copied.GetRowPointers(), nullptr);
    EXPECT_EQ(copied.GetRowPointers()[1][0], 5);
    EXPECT_NE(copied.GetPixels(), row0) << "the rows are copied";
    // With a size that does not match, the bytes are taken in one run from the first row pointer:
    // the third byte is 3 from row0, not 5 from row1.
    PVM::ImageData partial(2, 2, 8, rows, 3);
    EXPECT_EQ(partial.GetRowPointers(), nullptr);
    EXPECT_EQ(partial.GetPixels()[2], 3);

    // Bits are rounded up to whole bytes: 1 bit takes 1 byte, 33 bits take 5.
    EXPECT_EQ(ZCImage(1, 1, 1).BytesPerPixel(), 1);
    EXPECT_EQ(ZCImage(1, 1, 32).BytesPerPixel(), 4);
    EXPECT_EQ(ZCImage(1, 1, 33).BytesPerPixel(), 5);
}

TEST_F(NativeImage, PixelsBecomeBGRA)
{
    Recorder recorder;
    PVM::ZSPluginView* view = NewView(recorder, m_Host);
    ASSERT_NE(view, nullptr);

    PVM::ImageData rgb(2, 1, 24, -1);
    // One red and one blue pixel. Red and blue swap places, and the alpha that 24-bit data lacks
    // is written as 0.
    const unsigned char red_blue[] = {255, 0, 0, 0, 0, 255};
    std::memcpy(rgb.GetPixels(), red_blue, sizeof red_blue);
    PVM::ZCNativeImage image;
    ASSERT_EQ(image.Init(view, &rgb, nullptr, 0), 0);
    EXPECT_EQ(PixelsOf(image), (std::vector<std::uint8_t>{0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00}));

    PVM::ImageData rgba(1, 1, 32, -1);
    // With 32 bits the fourth byte is carried over as alpha, so 1, 2, 3, 4 becomes 3, 2, 1, 4.
    const unsigned char pixel[] = {1, 2, 3, 4};
    std::memcpy(rgba.GetPixels(), pixel, 4);
    ASSERT_EQ(image.Init(view, &rgba, nullptr, 0), 0);
    EXPECT_EQ(PixelsOf(image), (std::vector<std::uint8_t>{3, 2, 1, 4}));

    PVM::ImageData grey(2, 1, 8, -1);
    grey.GetPixels()[0] = 200;
    ASSERT_EQ(image.Init(view, &grey, nullptr, 0), 0);
    EXPECT_EQ(PixelsOf(image), std::vector<std::uint8_t>(8, 0)) << "other depths stay zero";

    // Data shorter than the picture: only the whole pixels it holds are read.
    PVM::ImageData shortData(2, 2, 24, 4);
    // Four bytes hold one whole 24-bit pixel and a stray byte. The 9 is that pixel's red and lands
    // at index 2; index 4 starts the second pixel, which stays zero.
    shortData.GetPixels()[0] = 9;
    ASSERT_EQ(image.Init(view, &shortData, nullptr, 0), 0);
    const std::vector<std::uint8_t> pixels = PixelsOf(image);
    EXPECT_EQ(pixels[2], 9);
    EXPECT_EQ(pixels[4], 0);

    EXPECT_LT(image.Init(view, nullptr, nullptr, 0), 0);
    EXPECT_LT(image.Init(nullptr, &rgb, nullptr, 0), 0);
}

TEST_F(NativeImage, CopiesShareOneBitmapAndTheLastDeletesIt)
{
    const std::size_t bitmaps = LiveCount(Kind::Bitmap);
    const Handle bitmap = BitmapCreate(4, 4);
    {
        PVM::ZCNativeImage first;
        // The image takes over the bitmap: nothing in this test deletes it by hand.
        first.SetNativeImage(HandleToPointer<void>(bitmap));
        {
            PVM::ZCNativeImage copy(first);
            PVM::ZCNativeImage assigned;
            assigned = copy;
            // Assigned to itself, through a reference so the compiler takes it as meant.
            const PVM::ZCNativeImage& self = assigned;
            // Self-assignment must neither release the bitmap nor add a holder; first, copy and
            // assigned make exactly 3.
            assigned = self;
            EXPECT_EQ(assigned.GetNativeImage(), first.GetNativeImage());
            EXPECT_EQ(PVM::ZCNativeImage::HolderCount(first.GetNativeImage()), 3);
        }
        EXPECT_TRUE(IsLive(bitmap)) << "the copies went, the first still holds it";
        first.SetNativeImage(HandleToPointer<void>(bitmap));  // the same bitmap again keeps it
        EXPECT_TRUE(IsLive(bitmap));
        EXPECT_EQ(PVM::ZCNativeImage::HolderCount(first.GetNativeImage()), 1);
    }
    EXPECT_FALSE(IsLive(bitmap));
    EXPECT_EQ(LiveCount(Kind::Bitmap), bitmaps);
}
