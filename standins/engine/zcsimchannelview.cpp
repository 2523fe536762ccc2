// The console's channel strip (see zcsimchannelview.h).
#include "zcsimchannelview.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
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

// Where the strip's parts lie in a window of the given height; the drawing and the pointer's hits
// both go by it.
struct ZSStripLayout
{
    explicit ZSStripLayout(int height)
        : m_StripH(std::max(300, height - 48)),
          m_GainY(m_Y + 60),
          m_Top(m_GainY + 60),
          m_Bottom(m_Y + m_StripH - 40),
          m_Span(std::max(m_Bottom - m_Top, 1))
    {
    }
    static constexpr int m_X = 40, m_Y = 24, m_StripW = 220;
    static constexpr int m_GainLeft = m_X + 12, m_GainW = m_StripW - 24;
    static constexpr int m_SlotX = m_X + 60, m_MeterX = m_X + 150;
    int m_StripH, m_GainY, m_Top, m_Bottom, m_Span;
    int GainBarY() const { return m_GainY + 20; }
    int CapY(double fader) const { return m_Bottom - static_cast<int>(m_Span * std::clamp(fader, 0.0, 1.0)); }
};

// The strip's pixels, into a drawable of the given size.
void DrawStrip(xcb_connection_t* c, xcb_drawable_t target, uint16_t width, uint16_t height, const ZSSimStripState& s)
{
    ZCDrawing d(c, target);
    const ZSStripLayout l(height);
    const int x = l.m_X, y = l.m_Y, stripW = l.m_StripW, stripH = l.m_StripH;
    d.Fill(0, 0, width, height, kPage);
    d.Fill(x - 1, y - 1, stripW + 2, stripH + 2, kLine);
    d.Fill(x, y, stripW, stripH, kPanel);

    // The name on the channel's colour, dark text on a light colour.
    const uint32_t colour = Rgb(s.m_Red, s.m_Green, s.m_Blue);
    const int luma = (299 * s.m_Red + 587 * s.m_Green + 114 * s.m_Blue) / 1000;
    d.Fill(x, y, stripW, 36, colour);
    d.Text(x + 12, y + 23, s.m_Name, luma > 140 ? 0x141414 : kText, colour);

    // The gain: a bar and its figure.
    d.Text(x + 12, l.m_GainY + 12, "GAIN", kSecondary, kPanel);
    d.Fill(l.m_GainLeft, l.GainBarY(), l.m_GainW, 10, kFace);
    d.Fill(l.m_GainLeft, l.GainBarY(), static_cast<int>(l.m_GainW * std::clamp(s.m_Gain, 0.0, 1.0)), 10, kAccent);
    d.Text(x + stripW - 60, l.m_GainY + 12, Percent(s.m_Gain), kText, kPanel);

    // The fader: a slot and a cap, with the meter beside it.
    const int top = l.m_Top, bottom = l.m_Bottom, span = l.m_Span, slotX = l.m_SlotX;
    d.Text(slotX - 24, top - 8, "FADER", kSecondary, kPanel);
    d.Fill(slotX, top, 6, span, kLine);
    const int capY = l.CapY(s.m_Fader);
    d.Fill(slotX - 22, capY - 10, 50, 20, kFace);
    d.Fill(slotX - 22, capY - 1, 50, 2, kText);
    d.Text(slotX - 24, bottom + 24, Percent(s.m_Fader), kText, kPanel);

    const int meterX = l.m_MeterX, meterW = 18;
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

// The strip's own window, laid over the program's window and as large: drawn into, and the one whose
// pointer events the strip takes. Its background is left alone, so nothing flashes before a frame.
xcb_window_t MakeStripWindow(xcb_connection_t* c, xcb_window_t host, uint16_t width, uint16_t height)
{
    const xcb_window_t strip = xcb_generate_id(c);
    const uint32_t mask[] = {XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                             XCB_EVENT_MASK_BUTTON_MOTION};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, strip, host, 0, 0, width, height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, mask);
    xcb_map_window(c, strip);
    return strip;
}
}  // namespace

ZCSimChannelView::ZEControl ZCSimChannelView::HitTest(int height, int x, int y, double& value)
{
    const ZSStripLayout l(height);
    // A few pixels of slack around each control, as a finger or a quick pointer lands.
    const bool gain = x >= l.m_GainLeft - 6 && x <= l.m_GainLeft + l.m_GainW + 6 && y >= l.GainBarY() - 8 &&
                      y <= l.GainBarY() + 18;
    const bool fader = x >= l.m_SlotX - 30 && x <= l.m_SlotX + 36 && y >= l.m_Top - 12 && y <= l.m_Bottom + 12;
    const ZEControl control = gain ? eGain : fader ? eFader : eNone;
    if (control != eNone)
        value = ValueOf(control, height, x, y);
    return control;
}

double ZCSimChannelView::ValueOf(ZEControl control, int height, int x, int y)
{
    const ZSStripLayout l(height);
    double value = 0.0;
    if (control == eGain)
        value = static_cast<double>(x - l.m_GainLeft) / l.m_GainW;
    else if (control == eFader)
        value = static_cast<double>(l.m_Bottom - y) / l.m_Span;
    // Whole thousandths: the same place gives the same value, whatever the drag's path.
    return std::round(std::clamp(value, 0.0, 1.0) * 1000.0) / 1000.0;
}

ZCSimChannelView::~ZCSimChannelView()
{
    Stop();
}

void ZCSimChannelView::Start(ZTStateReader reader, ZTControlWriter writer)
{
    Stop();
    m_Reader = std::move(reader);
    m_Writer = std::move(writer);
    m_bStop = false;
    // Nothing to draw on without a display.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return;
    m_WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_WakeFd < 0)
        return;
    m_Thread = std::thread([this] { Run(); });
}

void ZCSimChannelView::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bStop = true;
    }
    Wake();
    if (m_Thread.joinable())
        m_Thread.join();
    if (m_WakeFd >= 0)
        close(m_WakeFd);
    m_WakeFd = -1;
    m_bShown.store(false);
    m_Window.store(0);
}

void ZCSimChannelView::Wake()
{
    if (m_WakeFd < 0)
        return;
    const uint64_t one = 1;
    // A full counter already wakes the thread; nothing else can go wrong with an event counter.
    [[maybe_unused]] const ssize_t written = write(m_WakeFd, &one, sizeof one);
}

void ZCSimChannelView::SetWindow(int mode, uint64_t window)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bShown.store(mode == 1 && window != 0);
        m_Window.store(mode == 1 ? window : 0);
        m_bDirty = true;
    }
    Wake();
}

void ZCSimChannelView::Invalidate()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bDirty = true;
    }
    Wake();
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
    // a page at rest stays at rest: the thread sleeps until the X connection or a wake-up has news.
    uint64_t watched = 0;       // the program's window the strip lies in
    xcb_window_t strip = 0;     // the strip's own window over it; 0 when there is none
    uint16_t width = 0, height = 0;
    uint8_t depth = 0;
    bool drawn = false;
    ZEControl dragged = eNone;  // the control the held button moves
    ZSSimStripState last;
    const auto write = [this](ZEControl control, double value) {
        if (m_Writer)
            m_Writer(control, value);
    };
    for (;;)
    {
        bool dirty = false;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (m_bStop)
                break;
            dirty = m_bDirty;
            m_bDirty = false;
        }
        const uint64_t window = m_Window.load();
        const bool shown = m_bShown.load() && window != 0 && window <= 0xFFFFFFFFull;

        // Errors about a window that went away arrive as events too: they are only dropped.
        bool exposed = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c))
        {
            switch (event->response_type & 0x7F)
            {
            case XCB_EXPOSE:
                exposed = true;
                break;
            case XCB_CONFIGURE_NOTIFY:
            {
                // The program's window changed its size: the strip's follows.
                const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                if (strip != 0 && configure->window == watched && (configure->width != width || configure->height != height))
                {
                    width = configure->width;
                    height = configure->height;
                    const uint32_t size[] = {width, height};
                    xcb_configure_window(c, strip, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
                    exposed = true;
                }
                break;
            }
            case XCB_BUTTON_PRESS:
            {
                const auto* press = reinterpret_cast<xcb_button_press_event_t*>(event);
                if (!shown || strip == 0 || press->event != strip)
                    break;
                double value = 0.0;
                const ZEControl control = HitTest(height, press->event_x, press->event_y, value);
                if (press->detail == XCB_BUTTON_INDEX_1 && control != eNone)
                {
                    dragged = control;
                    write(control, value);
                }
                else if ((press->detail == XCB_BUTTON_INDEX_4 || press->detail == XCB_BUTTON_INDEX_5) &&
                         control != eNone && m_Reader)
                {
                    // The wheel steps the control from where it stands, up or down.
                    const ZSSimStripState now = m_Reader();
                    const double from = control == eGain ? now.m_Gain : now.m_Fader;
                    const double step = press->detail == XCB_BUTTON_INDEX_4 ? kWheelStep : -kWheelStep;
                    write(control, std::round(std::clamp(from + step, 0.0, 1.0) * 1000.0) / 1000.0);
                }
                break;
            }
            case XCB_MOTION_NOTIFY:
            {
                const auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
                if (dragged != eNone && motion->event == strip)
                    write(dragged, ValueOf(dragged, height, motion->event_x, motion->event_y));
                break;
            }
            case XCB_BUTTON_RELEASE:
                if (reinterpret_cast<xcb_button_release_event_t*>(event)->detail == XCB_BUTTON_INDEX_1)
                    dragged = eNone;
                break;
            default:
                break;
            }
            std::free(event);
        }

        if (!shown || window != watched)
        {
            // Hidden, or moved to another window: the strip's own window goes.
            if (strip != 0)
                xcb_destroy_window(c, strip);
            strip = 0;
            watched = 0;
            drawn = false;
            dragged = eNone;
        }
        if (shown && watched == 0)
        {
            // A window id that names no window here answers with an error, not a geometry.
            xcb_get_geometry_reply_t* geometry =
                xcb_get_geometry_reply(c, xcb_get_geometry(c, static_cast<xcb_window_t>(window)), nullptr);
            watched = window;
            if (geometry != nullptr)
            {
                width = geometry->width;
                height = geometry->height;
                depth = geometry->depth;
                std::free(geometry);
                const uint32_t follow[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
                xcb_change_window_attributes(c, static_cast<xcb_window_t>(window), XCB_CW_EVENT_MASK, follow);
                strip = MakeStripWindow(c, static_cast<xcb_window_t>(window), width, height);
            }
        }
        if (strip != 0 && (!drawn || dirty || exposed))
        {
            const ZSSimStripState state = m_Reader ? m_Reader() : ZSSimStripState();
            if (!drawn || exposed || !(state == last))
            {
                Draw(c, strip, depth, width, height, state);
                ++m_Frames;
                last = state;
                drawn = true;
            }
        }
        xcb_flush(c);
        if (xcb_connection_has_error(c) != 0)
            break;

        pollfd waits[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {m_WakeFd, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0 && errno != EINTR)
            break;
        if ((waits[1].revents & POLLIN) != 0)
        {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t drained = ::read(m_WakeFd, &count, sizeof count);
        }
    }
    xcb_disconnect(c);
}
