// Image data of plug-ins.
#include "zcimage.h"

#include <cstring>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

ImageData::ImageData(unsigned width, unsigned height, int bitsPerPixel, int size)
    : ZCImage(width, height, bitsPerPixel),
      m_pRows(nullptr),
      m_pPixels(nullptr),
      m_RawDataSize(0),
      m_pResource(nullptr)
{
    Allocate(size);
    // Allocate may refuse the size and leave 0. A buffer of another size gets no rows, as they
    // could run past its end: 10 x 4 pixels at 24 bits need 120 bytes, so with a size of 100 only
    // the pixels exist.
    if (m_RawDataSize > 0 && m_RawDataSize == ComputedSize())
        BuildRows();
}

ImageData::ImageData(unsigned width, unsigned height, int bitsPerPixel, unsigned char** rows, int size)
    : ZCImage(width, height, bitsPerPixel),
      m_pRows(nullptr),
      m_pPixels(nullptr),
      m_RawDataSize(0),
      m_pResource(nullptr)
{
    Allocate(size);
    if (!rows || m_RawDataSize <= 0)
        return;
    if (m_RawDataSize == ComputedSize())
    {
        const std::size_t rowBytes = static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(BytesPerPixel());
        // A null row is skipped; its pixels stay zero because Allocate clears the buffer.
        for (std::uint32_t r = 0; r < m_Height; ++r)
            if (rows[r])
                std::memcpy(m_pPixels + r * rowBytes, rows[r], rowBytes);
        BuildRows();
    }
    else if (rows[0])
    {
        // The first row must have m_RawDataSize readable bytes behind it.
        std::memcpy(m_pPixels, rows[0], static_cast<std::size_t>(m_RawDataSize));
    }
}

ImageData::~ImageData()
{
    delete[] m_pRows;
    delete[] m_pPixels;
}

std::int64_t ImageData::ComputedSize() const
{
    // Tested separately because BytesPerPixel gives 1 for a depth of 0: (0 - 1) / 8 + 1.
    if (m_BitsPerPixel <= 0)
        return 0;
    // Widened before multiplying: 50000 x 50000 pixels at 32 bits are 10000000000 bytes, too many
    // for 32 bits.
    return static_cast<std::int64_t>(m_Width) * static_cast<std::int64_t>(m_Height) * BytesPerPixel();
}

void ImageData::SetRawDataSize(int size)
{
    m_RawDataSize = size < 0 ? static_cast<std::int32_t>(ComputedSize()) : size;
}

void ImageData::Allocate(int size)
{
    const std::int64_t bytes = size < 0 ? ComputedSize() : size;
    // Sizes beyond what a 32-bit count can describe are refused: the image stays empty.
    if (bytes <= 0 || bytes > INT32_MAX)
        return;
    m_pPixels = new unsigned char[static_cast<std::size_t>(bytes)]();
    m_RawDataSize = static_cast<std::int32_t>(bytes);
}

void ImageData::BuildRows()
{
    const std::size_t rowBytes = static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(BytesPerPixel());
    m_pRows = new unsigned char*[m_Height];
    for (std::uint32_t r = 0; r < m_Height; ++r)
        m_pRows[r] = m_pPixels + r * rowBytes;
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
