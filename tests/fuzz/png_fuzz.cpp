// Fuzz target: arbitrary bytes as a PNG image, through both of the program's PNG readers: the one
// behind the window's image plug-in (every picture of the window and its style sheets) and the
// resource converter that decodes a bundle's PNG resources for the plug-in views. Each must answer
// without crashing, leaking or allocating more than the image could need, and what it decodes must
// hold together: a decoded image has the size its rows say, in one of the two formats the window's
// reader promises.
#include "pngtonativeimagedataresconvertobj.h"
#include "zcimage.h"
#include "zcpngreader.h"

#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tqTarnoV12_3_0_112;

namespace
{
void CheckDisplayImage(const QByteArray& bytes)
{
    const QImage image = DecodePngForDisplay(bytes);
    if (image.isNull())
        return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        std::abort();
    if (image.width() <= 0 || image.height() <= 0 || image.bytesPerLine() < image.width() * 4)
        std::abort();
    // Every pixel is readable, and a premultiplied one never has a colour above its alpha.
    const bool premultiplied = image.format() == QImage::Format_ARGB32_Premultiplied;
    for (int y = 0; y < image.height(); ++y)
    {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (premultiplied && (qRed(row[x]) > qAlpha(row[x]) || qGreen(row[x]) > qAlpha(row[x]) ||
                                  qBlue(row[x]) > qAlpha(row[x])))
                std::abort();
    }
}

void CheckResourceImage(const uint8_t* data, size_t size)
{
    static PluginViewManager::PNGToNativeImageDataResConvertObj converter;
    RM::ZCResData resource;
    if (size == 0 || resource.m_Raw.Assign(reinterpret_cast<const char*>(data), size) != 0)
        return;
    if (converter.ConvertFromRaw(resource) != 0)
    {
        if (resource.ptr() != nullptr)
            std::abort();
        return;
    }
    const auto* image = static_cast<const PluginViewManager::ImageData*>(resource.ptr());
    if (!image || !image->GetPixels() || image->GetWidth() == 0 || image->GetHeight() == 0)
        std::abort();
    const int bitsPerPixel = image->GetBitsPerPixel();
    const unsigned long long rowBytes = static_cast<unsigned long long>(image->GetWidth()) * ((bitsPerPixel + 7) / 8);
    if (static_cast<unsigned long long>(image->GetRawDataSize()) < rowBytes * image->GetHeight())
        std::abort();
    // The last pixel byte is inside what the image holds.
    volatile unsigned char last = image->GetPixels()[image->GetRawDataSize() - 1];
    (void)last;
    converter.ReleaseConverted(resource);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckDisplayImage(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    CheckResourceImage(data, size);
    return 0;
}
