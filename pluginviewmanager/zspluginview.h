// ZSPluginView: the opaque handle of a plug-in view. The view object behind it begins with the
// native window it draws in; popup menus shown for a view are owned by that window.
#pragma once

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {

struct ZSPluginView
{
    explicit ZSPluginView(void* nativeWindow = nullptr) : m_pNativeWindow(nativeWindow) {}
    void* m_pNativeWindow;
};

}  // namespace PluginViewManager
}  // namespace tqTarnoV12_3_0_112
