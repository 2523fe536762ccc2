// The native bitmap holder of the plug-in view manager.
#include "zcnativeimage.h"

#include "nativegdi.h"
#include "nativehandles.h"

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

ZCNativeImage::ZCNativeImage(const ZCNativeImage& other) : m_pNativeBitmap(nullptr), m_ResID(other.m_ResID)
{
    if (other.m_pNativeBitmap)
        m_pNativeBitmap = tqNative::HandleToPointer<void>(tqNative::BitmapCopy(tqNative::PointerToHandle(other.m_pNativeBitmap)));
}

ZCNativeImage& ZCNativeImage::operator=(const ZCNativeImage& other)
{
    if (this != &other)
    {
        void* copy = other.m_pNativeBitmap
                         ? tqNative::HandleToPointer<void>(tqNative::BitmapCopy(tqNative::PointerToHandle(other.m_pNativeBitmap)))
                         : nullptr;
        SetNativeImage(copy);
        m_ResID = other.m_ResID;
    }
    return *this;
}

ZCNativeImage::~ZCNativeImage()
{
    ReleaseNativeImage();
}

void ZCNativeImage::SetNativeImage(void* bitmap)
{
    ReleaseNativeImage();
    m_pNativeBitmap = bitmap;
}

void ZCNativeImage::ReleaseNativeImage()
{
    if (m_pNativeBitmap)
        tqNative::ObjectDelete(tqNative::PointerToHandle(m_pNativeBitmap));
    m_pNativeBitmap = nullptr;
}

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
