// ZCNativeImage: a native bitmap held for drawing and for menu items. Copies hold their own copy of
// the bitmap, so every copy can delete what it holds.
#pragma once

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

class ZCNativeImage
{
public:
    ZCNativeImage() : m_pNativeBitmap(nullptr), m_ResID(0) {}
    ZCNativeImage(const ZCNativeImage& other);
    ZCNativeImage& operator=(const ZCNativeImage& other);
    virtual ~ZCNativeImage();

    // Deletes the bitmap held before and keeps the new one (the image owns it from now on).
    void SetNativeImage(void* bitmap);
    void ReleaseNativeImage();
    void* GetNativeImage() const { return m_pNativeBitmap; }

    short GetResID() const { return m_ResID; }
    void SetResID(short id) { m_ResID = id; }

private:
    void* m_pNativeBitmap;
    short m_ResID;
};

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
