// The native bitmap holder of the plug-in view manager.
#include "zcnativeimage.h"

#include "nativegdi.h"
#include "nativehandles.h"
#include "nativewindow.h"
#include "zcimage.h"
#include "zspluginview.h"
#include "zterr.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

namespace {

// Counts how many ZCNativeImage objects hold each native bitmap. An entry lives only while its
// count is at least 1, so a bitmap without an entry is one no image holds.
struct Holders
{
    std::mutex mutex;
    std::map<tqNative::Handle, int> counts;
};

// Allocated once and never deleted, so images destroyed while the process shuts down still find a
// live mutex and map.
Holders& Shared()
{
    static Holders* holders = new Holders;
    return *holders;
}

void Hold(void* bitmap)
{
    if (!bitmap)
        return;
    auto& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    // The map starts a new handle at 0, so the first holder brings it to 1. This is how a bitmap
    // just made by Init is adopted.
    ++shared.counts[tqNative::PointerToHandle(bitmap)];
}

void LetGo(void* bitmap)
{
    if (!bitmap)
        return;
    const tqNative::Handle handle = tqNative::PointerToHandle(bitmap);
    {
        auto& shared = Shared();
        std::lock_guard<std::mutex> lock(shared.mutex);
        auto it = shared.counts.find(handle);
        // A handle that was never counted here is left alone rather than deleted.
        if (it == shared.counts.end())
            return;
        if (--it->second > 0)
            return;
        // The entry goes before the object does, so if the system hands out the same handle value
        // again, its count starts afresh.
        shared.counts.erase(it);
    }
    // Runs after the block has released the mutex, so the native call does not hold up other
    // images.
    tqNative::ObjectDelete(handle);
}

}  // namespace

ZCNativeImage::ZCNativeImage(const ZCNativeImage& other)
    : m_pNativeBitmap(other.m_pNativeBitmap),
      m_ResID(other.m_ResID)
{
    Hold(m_pNativeBitmap);
}

ZCNativeImage& ZCNativeImage::operator=(const ZCNativeImage& other)
{
    // The incoming bitmap is held before the old one is let go, so self-assignment is safe.
    Hold(other.m_pNativeBitmap);
    LetGo(m_pNativeBitmap);
    m_pNativeBitmap = other.m_pNativeBitmap;
    m_ResID = other.m_ResID;
    return *this;
}

ZCNativeImage::~ZCNativeImage()
{
    ReleaseNativeImage();
}

void ZCNativeImage::SetNativeImage(void* bitmap)
{
    // Holding first matters when the same bitmap is set again: its count goes 1, 2, 1 and never
    // reaches 0, which would delete it.
    Hold(bitmap);
    LetGo(m_pNativeBitmap);
    m_pNativeBitmap = bitmap;
}

void ZCNativeImage::ReleaseNativeImage()
{
    LetGo(m_pNativeBitmap);
    m_pNativeBitmap = nullptr;
}

int ZCNativeImage::HolderCount(const void* bitmap)
{
    auto& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    auto it = shared.counts.find(tqNative::PointerToHandle(bitmap));
    return it == shared.counts.end() ? 0 : it->second;
}

// Converts the pixels to BGRA and makes a bitmap of them. With no pixels, or a depth other than 24
// or 32, the buffer stays zero and the bitmap is still made.
int ZCNativeImage::Init(ZSPluginView* view, const ImageData* image, ZTResContainerType*, short)
{
    try
    {
        if (!view || !image)
            return ConvertErrorWIN(tqNative::kErrInvalidParameter);
        const std::uint32_t width = image->GetWidth();
        const std::uint32_t height = image->GetHeight();
        // The cast comes before the multiplication, so the product is formed in size_t and not in
        // 32 bits.
        const std::size_t pixels = static_cast<std::size_t>(width) * height;
        std::vector<std::uint8_t> bgra(pixels * 4, 0);
        const int depth = image->GetBitsPerPixel();
        const unsigned char* source = image->GetPixels();
        if (source && (depth == 24 || depth == 32))
        {
            const std::size_t stride = depth == 24 ? 3 : 4;
            // Only whole pixels the image really holds are read.
            const std::size_t available =
                std::min(pixels, static_cast<std::size_t>(std::max(0, image->GetRawDataSize())) / stride);
            // A 2 x 2 image of depth 24 with only 9 raw bytes gives min(4, 9 / 3) = 3 pixels; the
            // fourth stays zero.
            for (std::size_t i = 0; i < available; ++i)
            {
                const unsigned char* p = source + i * stride;
                bgra[i * 4 + 0] = p[2];
                bgra[i * 4 + 1] = p[1];
                bgra[i * 4 + 2] = p[0];
                bgra[i * 4 + 3] = depth == 32 ? p[3] : 0;
            }
        }
        const tqNative::Handle window = tqNative::PointerToHandle(view->m_pNativeWindow);
        const tqNative::Handle dc = tqNative::GetDC(window);
        if (dc == tqNative::kNoHandle)
            return ConvertErrorWIN(tqNative::LastError());
        const tqNative::Handle bitmap =
            tqNative::BitmapCreate(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), bgra.data());
        // Read before ReleaseDC, which could replace the error left by BitmapCreate.
        const std::uint32_t error = tqNative::LastError();
        tqNative::ReleaseDC(window, dc);
        if (bitmap == tqNative::kNoHandle)
            return ConvertErrorWIN(error);
        // The old bitmap is let go only here, so a failed Init leaves the image with the bitmap it
        // had.
        SetNativeImage(tqNative::HandleToPointer<void>(bitmap));
        return 0;
    }
    catch (...)
    {
        return eGenericErr;
    }
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
