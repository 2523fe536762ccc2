// Image data of plug-ins: ZCImage carries size and depth; ImageData adds the pixel rows. The PNG
// converter and the look-up of images in a plug-in's resources fill ImageData; native bitmaps
// (ZCNativeImage) are made from it.
#pragma once

#include "zcpoint2d.h"

#include <cstdint>

namespace tqTarnoV12_3_0_112 {
struct ZTResourceType;
}

class ZCImage
{
public:
    ZCImage() : m_Width(0), m_Height(0), m_BitsPerPixel(0) {}
    ZCImage(std::uint32_t width, std::uint32_t height, std::int32_t bitsPerPixel)
        : m_Width(width),
          m_Height(height),
          m_BitsPerPixel(bitsPerPixel)
    {}
    ZCImage(const ZCImage& other) = default;
    ZCImage& operator=(const ZCImage& other) = default;
    virtual ~ZCImage() = default;

    // (bits per pixel - 1) / 8 + 1
    int BytesPerPixel() const { return (m_BitsPerPixel - 1) / 8 + 1; }
    std::uint32_t GetWidth() const { return m_Width; }
    std::uint32_t GetHeight() const { return m_Height; }
    std::int32_t GetBitsPerPixel() const { return m_BitsPerPixel; }
    ZCPoint2D<short> GetImageSize() const
    {
        return ZCPoint2D<short>(static_cast<short>(m_Width), static_cast<short>(m_Height));
    }

protected:
    std::uint32_t m_Width;
    std::uint32_t m_Height;
    std::int32_t m_BitsPerPixel;
};

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

class ImageData : public ZCImage
{
public:
    // size < 0: width x height x bytes per pixel. Row pointers only when the size is exactly that.
    ImageData(unsigned width, unsigned height, int bitsPerPixel, int size);
    // Copies the rows when the size matches; otherwise copies size bytes from the first row and
    // keeps no row pointers.
    ImageData(unsigned width, unsigned height, int bitsPerPixel, unsigned char** rows, int size);
    ~ImageData() override;
    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

    unsigned char** GetRowPointers() const { return m_pRows; }
    unsigned char* GetPixels() const { return m_pPixels; }
    std::int32_t GetRawDataSize() const { return m_RawDataSize; }
    // A value below 0 means the computed size.
    void SetRawDataSize(int size);
    void SetResRef(ZTResourceType* resource) { m_pResource = resource; }
    ZTResourceType* GetResRef() const { return m_pResource; }

    // width x height x bytes per pixel, 0 when any of them is not positive.
    std::int64_t ComputedSize() const;

private:
    void Allocate(int size);
    void BuildRows();

    unsigned char** m_pRows;
    unsigned char* m_pPixels;
    std::int32_t m_RawDataSize;
    ZTResourceType* m_pResource;
};

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
