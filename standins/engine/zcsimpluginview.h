// The stand-in plug-in's view: what a plug-in would draw in the window the program opened for it.
// Made through the plug-in view manager as a view on the program's plug-in area (by that area's
// platform id): a panel with the plug-in's name, three knobs and a level strip, kept until the
// program confirms the window closed. Created, drawn and disposed on the thread that asks.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tqTarnoV12_3_0_112 {
namespace PluginViewManager {
struct ZSPluginView;
}
}  // namespace tqTarnoV12_3_0_112

class ZCSimPluginViews
{
public:
    ZCSimPluginViews() = default;
    ~ZCSimPluginViews();
    ZCSimPluginViews(const ZCSimPluginViews&) = delete;
    ZCSimPluginViews& operator=(const ZCSimPluginViews&) = delete;

    // Makes and draws the view for the program's plug-in area; 0 or the view manager's error.
    int Open(uint64_t hostArea, int32_t width, int32_t height, const std::string& name);
    // Disposes of the view shown in that area, if any.
    void Close(uint64_t hostArea);
    void CloseAll();
    bool IsOpen(uint64_t hostArea) const { return m_Views.count(hostArea) != 0; }

private:
    struct ZSView
    {
        tqTarnoV12_3_0_112::PluginViewManager::ZSPluginView* m_pView = nullptr;
        std::uintptr_t m_Window = 0;
        std::uintptr_t m_Dc = 0;
        std::uintptr_t m_Objects[3] = {};  // font, pen, bitmap
    };
    static void Dispose(ZSView& view);

    std::map<uint64_t, ZSView> m_Views;
};
