// Fuzz target: arbitrary bytes as a PNG image, through the program's own PNG reader, the resource
// converter that decodes a bundle's PNG resources for the plug-in views. It must answer without
// crashing, leaking or allocating more than the image could need, and what it decodes must hold
// together: a decoded image holds the pixels its size says.
#include "pngtonativeimagedataresconvertobj.h"
#include "zcimage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tqTarnoV12_3_0_112;

namespace {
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
    CheckResourceImage(data, size);
    return 0;
}
