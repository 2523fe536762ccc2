// ZCNativeImage: a native bitmap held for drawing and for menu items, made from image data for a
// view's window. Copies share the one bitmap through a reference count: the last holder deletes it.
#pragma once

#include <cstddef>

namespace tqTarnoV12_3_0_112 {

struct ZTResContainerType;

namespace PluginViewManager {

struct ZSPluginView;
class ImageData;

class ZCNativeImage
{
public:
    ZCNativeImage() : m_pNativeBitmap(nullptr), m_ResID(0) {}
    ZCNativeImage(const ZCNativeImage& other);
    ZCNativeImage& operator=(const ZCNativeImage& other);
    virtual ~ZCNativeImage();

    // Makes the bitmap (BGRA, width x height) from the image data for the view's window: 0, or the
    // converted system error. The container and id are not used.
    int Init(ZSPluginView* view, const ImageData* image, ZTResContainerType* container, short id);

    // Lets go of the bitmap held before and holds the new one (adopting it when it is new).
    void SetNativeImage(void* bitmap);
    // Lets go of the bitmap; it is deleted when no other image holds it.
    void ReleaseNativeImage();
    void* GetNativeImage() const { return m_pNativeBitmap; }

    short GetResID() const { return m_ResID; }
    void SetResID(short id) { m_ResID = id; }

    // How many images hold this bitmap (0 for one no image holds).
    static int HolderCount(const void* bitmap);

private:
    void* m_pNativeBitmap;
    short m_ResID;
};

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
