// PNG decoding for image resources, over libpng's memory reading.
#include "pngtonativeimagedataresconvertobj.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "rm/zcresmanager.h"
#include "zlog.h"

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

namespace {

// Made when the library loads, released at exit once no key holds it any more.
const std::shared_ptr<PNGToNativeImageDataResConvertObj> g_PNGResConverter =
    std::make_shared<PNGToNativeImageDataResConvertObj>();

// Result for an error raised by libpng and for rows shorter than the image width needs.
const int kPNGDecodeFailed = -3;

// The bytes libpng reads, front to back.
struct ZSPNGSource
{
    const uint8_t* m_pData;
    size_t m_Size;
    // Never exceeds m_Size, so the subtraction in ReadFromSource cannot wrap.
    size_t m_Position;
};

// libpng expects exactly count bytes whenever this returns. A short source therefore ends in
// png_error, which does not return but jumps back into DecodePNG.
void ReadFromSource(png_structp png, png_bytep out, png_size_t count)
{
    ZSPNGSource* source = static_cast<ZSPNGSource*>(png_get_io_ptr(png));
    if (count > source->m_Size - source->m_Position)
        png_error(png, "read beyond the end of the resource");
    memcpy(out, source->m_pData + source->m_Position, count);
    source->m_Position += count;
}

// libpng requires that an error handler does not return. The jump lands at the setjmp in
// DecodePNG, which frees the read structures.
void OnPNGError(png_structp png, png_const_charp message)
{
    ZLOG(6, "PNG resource not decoded: " << (message ? message : ""));
    png_longjmp(png, 1);
}

// Warnings are dropped and decoding goes on; without a handler libpng would print them to stderr.
void OnPNGWarning(png_structp, png_const_charp) {}

// The libpng part. Only plain values live in this frame, so a jump back from an error skips no
// destructor. Depths below 8 bits are unpacked to one byte per sample, so that every row holds
// width x bytes per pixel bytes.
int DecodePNG(ZSPNGSource* source, ImageData** out)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPNGError, OnPNGWarning);
    if (!png)
        return eMemNullPointer;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return eMemNullPointer;
    }
    png_infop endInfo = png_create_info_struct(png);
    if (!endInfo)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return eMemNullPointer;
    }
    // Reached a second time, with 1, when OnPNGError jumps. The three pointers are set before this
    // and not changed while libpng can still fail, so their values hold after the jump.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, &endInfo);
        return kPNGDecodeFailed;
    }
    png_set_read_fn(png, source, ReadFromSource);
    png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Read after unpacking: a 1-bit grey image reports 8 x 1 = 8 here, an 8-bit RGBA one 8 x 4 =
    // 32.
    const int bitsPerPixel = png_get_bit_depth(png, info) * png_get_channels(png, info);
    png_bytepp rows = png_get_rows(png, info);
    int err = eNoErr;
    const unsigned long long rowBytes = png_get_rowbytes(png, info);
    // Rounds bits up to whole bytes: 24 bits give 23 / 8 + 1 = 3, so a width of 300 needs 900
    // bytes. The product is taken in 64 bits so that a large width cannot overflow it.
    const unsigned long long needed = static_cast<unsigned long long>(width) * ((bitsPerPixel - 1) / 8 + 1);
    if (!rows || rowBytes < needed)
        err = kPNGDecodeFailed;
    else
    {
        ImageData* image = nullptr;
        // An exception must not leave this function, or the libpng structures would not be freed.
        try
        {
            image = new ImageData(width, height, bitsPerPixel, rows, -1);
        }
        catch (...)
        {
            image = nullptr;
        }
        // A constructed image counts only if it has pixels and its data has the computed size.
        if (!image || !image->GetPixels() || image->GetRawDataSize() != image->ComputedSize())
        {
            delete image;
            err = eMemNewFailed;
        }
        else
        {
            *out = image;
        }
    }
    // The rows belong to info and are freed with it, so the image must not refer to them after
    // this.
    png_destroy_read_struct(&png, &info, &endInfo);
    return err;
}

}  // namespace

PNGToNativeImageDataResConvertObj::PNGToNativeImageDataResConvertObj() : RM::ZCResConvertObj(ZCFourCC("PNGN"), nullptr)
{}

// Replaces the raw bytes with a decoded image, which data then owns until ReleaseConverted. On
// failure data is left unchanged.
int PNGToNativeImageDataResConvertObj::ConvertFromRaw(RM::ZCResData& data)
{
    ZSPNGSource source = {static_cast<const uint8_t*>(data.m_Raw.GetPtr()), data.m_Raw.GetPtrSize(), 0};
    ImageData* image = nullptr;
    const int err = DecodePNG(&source, &image);
    if (err != eNoErr)
        return err;
    data.m_Ptr = image;
    data.m_Size = 1;
    // Only now, because source points into these bytes while decoding runs.
    data.m_Raw.DisposePtr();
    data.m_Kind = "ImageData";
    return eNoErr;
}

int PNGToNativeImageDataResConvertObj::ConvertToRaw(RM::ZCResData&)
{
    return eNotImplemented;
}

// m_Ptr must be null or come from ConvertFromRaw, since it is deleted as an ImageData.
int PNGToNativeImageDataResConvertObj::ReleaseConverted(RM::ZCResData& data)
{
    delete static_cast<ImageData*>(data.m_Ptr);
    data.m_Ptr = nullptr;
    data.m_Size = 0;
    RM::MarkKindReleased(data.m_Kind);
    return eNoErr;
}

const std::shared_ptr<PNGToNativeImageDataResConvertObj>& GetPNGResConverter()
{
    return g_PNGResConverter;
}

// On success the image carries its resource reference, which ReleaseImageFromResource gives back.
// On any failure image stays null.
int GetImageFromResource(ZTResContainerType* container, short id, ImageData*& image)
{
    image = nullptr;
    try
    {
        ZCResKey key("PNG_", id);
        key.m_Converter = g_PNGResConverter;
        ZTResourceType* resource = nullptr;
        void* data = nullptr;
        size_t size = 0;
        const int err = RM::GetResourceAndData(container, key, resource, data, size, 0);
        if (err != eNoErr)
            return err;
        // Loaded earlier under a key with another converter: the data is not an image.
        ZCResKey loadedKey;
        if (RM::GetResInfo(resource, loadedKey) != eNoErr || loadedKey.m_Converter != key.m_Converter || !data)
        {
            // The reference has already been taken here, so this path must return it.
            RM::ReleaseResource(resource);
            return eGMInvalidImage;
        }
        image = static_cast<ImageData*>(data);
        image->SetResRef(resource);
        return eNoErr;
    }
    catch (const std::bad_alloc&)
    {
        return eMemNewFailed;
    }
}

// Does not delete the image itself but gives back its resource. The caller's pointer is nulled
// even if that fails, and a second call with the null pointer does nothing.
int ReleaseImageFromResource(ImageData*& image)
{
    if (!image)
        return eNoErr;
    ZTResourceType* resource = image->GetResRef();
    image = nullptr;
    return RM::ReleaseResource(resource);
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
