// The console's channel strip (see zcsimchannelview.h).
#include "zcsimchannelview.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
// How soon an exposure of the window is answered.
constexpr auto kFrameTime = std::chrono::milliseconds(100);

// The look's palette: page, panel, raised face, separator, text.
constexpr uint32_t kPage = 0x1b1d1f;
constexpr uint32_t kPanel = 0x24272a;
constexpr uint32_t kFace = 0x2f3236;
constexpr uint32_t kLine = 0x3c4045;
constexpr uint32_t kText = 0xe8e8e8;
constexpr uint32_t kSecondary = 0xa2a7ad;
constexpr uint32_t kAccent = 0xf0a030;
constexpr uint32_t kGreen = 0x3cba6e;
constexpr uint32_t kRed = 0xe0483f;

class ZCDrawing
{
public:
    ZCDrawing(xcb_connection_t* c, xcb_drawable_t w) : m_C(c), m_W(w)
    {
        m_Gc = xcb_generate_id(m_C);
        m_Font = xcb_generate_id(m_C);
        const char* name = "fixed";
        xcb_open_font(m_C, m_Font, static_cast<uint16_t>(std::strlen(name)), name);
        const uint32_t values[] = {kText, kPanel, m_Font};
        xcb_create_gc(m_C, m_Gc, m_W, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND | XCB_GC_FONT, values);
    }
    ~ZCDrawing()
    {
        xcb_free_gc(m_C, m_Gc);
        xcb_close_font(m_C, m_Font);
    }
    void Fill(int x, int y, int w, int h, uint32_t colour)
    {
        const uint32_t fg[] = {colour};
        xcb_change_gc(m_C, m_Gc, XCB_GC_FOREGROUND, fg);
        const xcb_rectangle_t r{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(std::max(w, 0)),
                                static_cast<uint16_t>(std::max(h, 0))};
        xcb_poly_fill_rectangle(m_C, m_W, m_Gc, 1, &r);
    }
    void Text(int x, int y, const std::string& text, uint32_t colour, uint32_t background)
    {
        const uint32_t values[] = {colour, background};
        xcb_change_gc(m_C, m_Gc, XCB_GC_FOREGROUND | XCB_GC_BACKGROUND, values);
        const std::string shown = text.substr(0, 255);
        xcb_image_text_8(m_C, static_cast<uint8_t>(shown.size()), m_W, m_Gc, static_cast<int16_t>(x),
                         static_cast<int16_t>(y), shown.c_str());
    }

private:
    xcb_connection_t* m_C;
    xcb_drawable_t m_W;
    xcb_gcontext_t m_Gc;
    xcb_font_t m_Font;
};

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

std::string Percent(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d %%", static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 100.0)));
    return text;
}

// The strip's pixels, into a drawable of the given size.
void DrawStrip(xcb_connection_t* c, xcb_drawable_t target, uint16_t width, uint16_t height, const ZSSimStripState& s)
{
    ZCDrawing d(c, target);
    d.Fill(0, 0, width, height, kPage);
    const int x = 40, y = 24, stripW = 220, stripH = std::max(300, height - 48);
    d.Fill(x - 1, y - 1, stripW + 2, stripH + 2, kLine);
    d.Fill(x, y, stripW, stripH, kPanel);

    // The name on the channel's colour, dark text on a light colour.
    const uint32_t colour = Rgb(s.m_Red, s.m_Green, s.m_Blue);
    const int luma = (299 * s.m_Red + 587 * s.m_Green + 114 * s.m_Blue) / 1000;
    d.Fill(x, y, stripW, 36, colour);
    d.Text(x + 12, y + 23, s.m_Name, luma > 140 ? 0x141414 : kText, colour);

    // The gain: a bar and its figure.
    const int gainY = y + 60;
    d.Text(x + 12, gainY + 12, "GAIN", kSecondary, kPanel);
    d.Fill(x + 12, gainY + 20, stripW - 24, 10, kFace);
    d.Fill(x + 12, gainY + 20, static_cast<int>((stripW - 24) * std::clamp(s.m_Gain, 0.0, 1.0)), 10, kAccent);
    d.Text(x + stripW - 60, gainY + 12, Percent(s.m_Gain), kText, kPanel);

    // The fader: a slot and a cap, with the meter beside it.
    const int top = gainY + 60, bottom = y + stripH - 40;
    const int span = std::max(bottom - top, 1);
    const int slotX = x + 60;
    d.Text(slotX - 24, top - 8, "FADER", kSecondary, kPanel);
    d.Fill(slotX, top, 6, span, kLine);
    const int capY = bottom - static_cast<int>(span * std::clamp(s.m_Fader, 0.0, 1.0));
    d.Fill(slotX - 22, capY - 10, 50, 20, kFace);
    d.Fill(slotX - 22, capY - 1, 50, 2, kText);
    d.Text(slotX - 24, bottom + 24, Percent(s.m_Fader), kText, kPanel);

    const int meterX = x + 150, meterW = 18;
    d.Text(meterX - 8, top - 8, "METER", kSecondary, kPanel);
    d.Fill(meterX, top, meterW, span, kFace);
    // No audio runs here: the meter shows what the gain and the fader would let through.
    const double level = std::clamp(s.m_Fader * (0.5 + 0.5 * s.m_Gain), 0.0, 1.0);
    const int segments = 24;
    const int segH = span / segments;
    const int lit = static_cast<int>(std::lround(level * segments));
    for (int i = 0; i < segments; ++i)
    {
        const uint32_t on = i >= segments - 3 ? kRed : i >= segments - 8 ? kAccent : kGreen;
        const uint32_t off = i >= segments - 3 ? 0x3a2322 : i >= segments - 8 ? 0x3b2f1f : 0x1f3327;
        d.Fill(meterX + 2, bottom - (i + 1) * segH + 1, meterW - 4, segH - 2, i < lit ? on : off);
    }
}

// One frame of the strip, drawn off screen and then copied into the window whole, so that nobody
// ever sees half a frame. The same state draws the same pixels: the page holds still until the
// channel changes.
void Draw(xcb_connection_t* c, xcb_window_t window, uint8_t depth, uint16_t width, uint16_t height,
          const ZSSimStripState& s)
{
    const xcb_pixmap_t frame = xcb_generate_id(c);
    xcb_create_pixmap(c, depth, frame, window, width, height);
    DrawStrip(c, frame, width, height, s);
    const xcb_gcontext_t copy = xcb_generate_id(c);
    xcb_create_gc(c, copy, window, 0, nullptr);
    xcb_copy_area(c, frame, window, copy, 0, 0, 0, 0, width, height);
    xcb_free_gc(c, copy);
    xcb_free_pixmap(c, frame);
}
}  // namespace

ZCSimChannelView::~ZCSimChannelView()
{
    Stop();
}

void ZCSimChannelView::Start(ZTStateReader reader)
{
    Stop();
    m_Reader = std::move(reader);
    m_bStop = false;
    // Nothing to draw on without a display.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return;
    m_Thread = std::thread([this] { Run(); });
}

void ZCSimChannelView::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStop = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
    m_bShown.store(false);
    m_Window.store(0);
}

void ZCSimChannelView::SetWindow(int mode, uint64_t window)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bShown.store(mode == 1 && window != 0);
        m_Window.store(mode == 1 ? window : 0);
        m_bDirty = true;
    }
    m_Wake.notify_all();
}

void ZCSimChannelView::Invalidate()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bDirty = true;
    }
    m_Wake.notify_all();
}

void ZCSimChannelView::Run()
{
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (c == nullptr || xcb_connection_has_error(c) != 0)
    {
        if (c != nullptr)
            xcb_disconnect(c);
        return;
    }
    // Drawn only when the strip changes or the server says a part of the window needs it again, so
    // a page at rest stays at rest.
    uint64_t watched = 0;
    bool drawn = false;
    ZSSimStripState last;
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_bStop)
    {
        m_Wake.wait_for(lock, kFrameTime, [this] { return m_bStop || m_bDirty; });
        if (m_bStop)
            break;
        const bool dirty = m_bDirty;
        m_bDirty = false;
        bool exposed = false;
        // Errors about a window that went away arrive as events too; only exposures matter.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c))
        {
            exposed = exposed || (event->response_type & 0x7F) == XCB_EXPOSE;
            std::free(event);
        }
        const uint64_t window = m_Window.load();
        if (!m_bShown.load() || window == 0 || window > 0xFFFFFFFFull)
        {
            watched = 0;
            drawn = false;
            continue;
        }
        if (drawn && window == watched && !dirty && !exposed)
            continue;
        lock.unlock();
        if (window != watched)
        {
            const uint32_t mask[] = {XCB_EVENT_MASK_EXPOSURE};
            xcb_change_window_attributes(c, static_cast<xcb_window_t>(window), XCB_CW_EVENT_MASK, mask);
            watched = window;
            drawn = false;
        }
        const ZSSimStripState state = m_Reader ? m_Reader() : ZSSimStripState();
        if (!drawn || exposed || !(state == last))
        {
            // A window id that names no window here answers with an error, not a geometry.
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(c, xcb_get_geometry(c, static_cast<xcb_window_t>(window)), nullptr);
            if (geometry != nullptr)
            {
                Draw(c, static_cast<xcb_window_t>(window), geometry->depth, geometry->width, geometry->height, state);
                xcb_flush(c);
                std::free(geometry);
                ++m_Frames;
                last = state;
                drawn = true;
            }
        }
        lock.lock();
    }
    lock.unlock();
    xcb_disconnect(c);
}
