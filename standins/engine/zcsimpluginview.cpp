// The stand-in plug-in's view (see zcsimpluginview.h).
#include "zcsimpluginview.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "nativegdi.h"
#include "nativehostedviews.h"
#include "nativewindow.h"
#include "zcpluginviewwin.h"

namespace PVM = tqTarnoV12_3_0_112::PluginViewManager;

namespace {
constexpr tqNative::ColourRef kPluginPanel = tqNative::MakeColour(48, 52, 60);
constexpr tqNative::ColourRef kPluginText = tqNative::MakeColour(230, 230, 230);
constexpr tqNative::ColourRef kKnob = tqNative::MakeColour(255, 188, 0);
constexpr int kKnobs = 3;
constexpr double kPi = 3.14159265358979323846;

// A bitmap of the panel's colour with a green-to-red level strip along its bottom.
tqNative::Handle PanelBitmap(int32_t width, int32_t height)
{
    // Four bytes a pixel in the order blue, green, red, alpha. The sizes are widened before they
    // are multiplied, so the product is not formed in 32 bits.
    std::vector<uint8_t> bgra(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    // At 400 by 300 the strip starts at row 300 - 37 = 263 and ends at row 295, over columns 10 to
    // 389. Below a height of 40 no row qualifies and the panel stays plain.
    const int32_t stripTop = height - height / 8;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t* p =
                &bgra[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                      4u];
            tqNative::ColourRef c = kPluginPanel;
            if (y >= stripTop && y < height - 4 && x >= 10 && x < width - 10)
            {
                // Runs from 0 at the left end towards 1 at the right. At x = 200 of 400 it is 190
                // / 380 = 0.5, which gives red 127 and green 140.
                const double level = static_cast<double>(x - 10) / std::max(1, width - 20);
                c = tqNative::MakeColour(static_cast<uint8_t>(255 * level),
                                         static_cast<uint8_t>(200 * (1.0 - level) + 40), 40);
            }
            p[0] = tqNative::BlueOf(c);
            p[1] = tqNative::GreenOf(c);
            p[2] = tqNative::RedOf(c);
            p[3] = 255;
        }
    return tqNative::BitmapCreate(width, height, bgra.data());
}
}  // namespace

ZCSimPluginViews::~ZCSimPluginViews()
{
    CloseAll();
}

int ZCSimPluginViews::Open(uint64_t hostArea, int32_t width, int32_t height, const std::string& name)
{
    if (hostArea == 0 || width <= 0 || height <= 0)
        return PVM::ePVMNoViewOrWindow;
    // An area shows one view: a second report of the same area replaces the picture, and the old
    // handles are freed before the map entry is overwritten.
    Close(hostArea);
    // The view classes are registered once in the process, by whoever shows a view first.
    if (std::strlen(PVM::GetViewWindowClassName()) == 0)
        if (const int init = PVM::Init(nullptr, 0))
            return init;
    PVM::ZCPluginViewCreateOptions options;
    // Hidden until the picture and the window properties are in place; ShowPluginView at the end
    // brings it up.
    options.m_Flags = PVM::ZCPluginViewCreateOptions::eCreateHidden;
    options.m_Width = static_cast<int16_t>(width);
    options.m_Height = static_cast<int16_t>(height);
    ZSView view;
    if (const int created = PVM::CreatePluginView(options, view.m_pView))
        return created;
    void* window = nullptr;
    PVM::GetNativeView(view.m_pView, window);
    view.m_Window = reinterpret_cast<std::uintptr_t>(window);

    // The picture: the panel, the plug-in's name, three knobs at different settings.
    view.m_Dc = tqNative::GetDC(view.m_Window);
    tqNative::LogFontRecord font;
    font.height = 18;
    font.weight = 700;
    std::strncpy(font.faceName, "Arial", sizeof font.faceName - 1);
    view.m_Objects[0] = tqNative::FontCreate(font);
    view.m_Objects[1] = tqNative::PenCreate(tqNative::kPenSolid, 3, kKnob);
    view.m_Objects[2] = PanelBitmap(width, height);
    // The panel goes down first, because it covers the whole view and would wipe out text and
    // knobs drawn before it.
    tqNative::DcBlit(view.m_Dc, tqNative::Point{0, 0}, view.m_Objects[2]);
    tqNative::DcSelect(view.m_Dc, view.m_Objects[0]);
    tqNative::DcSetTextColour(view.m_Dc, kPluginText);
    tqNative::DcSetBackColour(view.m_Dc, kPluginPanel);
    tqNative::DcTextOut(view.m_Dc, 12, 10, name);
    tqNative::DcSelect(view.m_Dc, view.m_Objects[1]);
    // At 400 by 300 this is min(400 / 9, 300 / 5) = min(44, 60) = 44; small views still get 8.
    const int32_t radius = std::max(8, std::min(width / (kKnobs * 3), height / 5));
    for (int knob = 0; knob < kKnobs; ++knob)
    {
        // The centres sit in the middle of three equal columns: x = 66, 200 and 333 for a width of
        // 400.
        const tqNative::Point centre{width * (2 * knob + 1) / (2 * kKnobs), height / 2};
        // The knobs point to 225, 90 and -45 degrees: lower left, straight up, lower right. The
        // sine is subtracted below because y grows downwards; with a radius of 44 the first tip
        // lies 31 left of and 31 below its centre.
        const double angle = kPi * (1.25 - 0.75 * knob);
        const tqNative::Point tip{centre.x + static_cast<int32_t>(radius * std::cos(angle)),
                                  centre.y - static_cast<int32_t>(radius * std::sin(angle))};
        tqNative::DcLine(view.m_Dc, centre, tip);
        tqNative::DcLine(view.m_Dc, tqNative::Point{centre.x - radius, centre.y + radius},
                         tqNative::Point{centre.x + radius, centre.y + radius});
    }
    tqNative::SetProp(view.m_Window, tqNative::kHostedViewPictureProp, view.m_Dc);
    // The creation options carry only flags and size, so this property is what ties the view's
    // window to the program's area. Both properties are set before the view is shown.
    tqNative::SetProp(view.m_Window, tqNative::kHostedViewHostProp, static_cast<std::uintptr_t>(hostArea));
    PVM::ShowPluginView(view.m_pView);
    // Recorded only when complete, so a failed creation leaves no entry for Dispose to work on.
    m_Views[hostArea] = view;
    return 0;
}

void ZCSimPluginViews::Close(uint64_t hostArea)
{
    const auto it = m_Views.find(hostArea);
    if (it == m_Views.end())
        return;
    Dispose(it->second);
    m_Views.erase(it);
}

void ZCSimPluginViews::CloseAll()
{
    // The entries hold bare handles that free nothing when the map is cleared, so each view must
    // be disposed of first.
    for (auto& entry : m_Views)
        Dispose(entry.second);
    m_Views.clear();
}

void ZCSimPluginViews::Dispose(ZSView& view)
{
    // The order matters: the properties go first so that nobody finds the picture through the
    // window any more, then the device context, then the font and pen that were selected into it
    // and the bitmap, and last the window they all belonged to.
    tqNative::RemoveProp(view.m_Window, tqNative::kHostedViewHostProp);
    tqNative::RemoveProp(view.m_Window, tqNative::kHostedViewPictureProp);
    tqNative::ReleaseDC(view.m_Window, view.m_Dc);
    for (std::uintptr_t object : view.m_Objects)
        if (object != 0)
            tqNative::ObjectDelete(object);
    PVM::DisposePluginView(view.m_pView);
}
