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
#include <vector>

#include "zcsimcanvas.h"
#include "zcsimtypeface.h"

namespace {
// The look's palette: page, panel, raised face, separator, text.
constexpr uint32_t kPage = 0x1b1d1f;
constexpr uint32_t kPanel = 0x24272a;
constexpr uint32_t kFace = 0x2f3236;
constexpr uint32_t kLine = 0x3c4045;
constexpr uint32_t kText = 0xe8e8e8;
constexpr uint32_t kSecondary = 0xa2a7ad;
constexpr uint32_t kDarkText = 0x141414;
constexpr uint32_t kAccent = 0xf0a030;
constexpr uint32_t kGreen = 0x3cba6e;
constexpr uint32_t kRed = 0xe0483f;

uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}

double Luminance(uint32_t rgb)
{
    const auto channel = [](uint32_t v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
}

// Light or dark text, whichever reads better on the colour.
uint32_t InkOn(uint32_t background)
{
    const double band = Luminance(background);
    const double onDark = (band + 0.05) / (Luminance(kDarkText) + 0.05);
    const double onLight = (Luminance(kText) + 0.05) / (band + 0.05);
    return onDark > onLight ? kDarkText : kText;
}

std::string Percent(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d %%", static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 100.0)));
    return text;
}

// The text drawn as the strip draws its name, for a caller outside the strip (its tests).
std::vector<uint32_t> NamePixels(const std::string& text, int pixels, int width, int height)
{
    ZCCanvas canvas(width, height, kPage);
    ZCTypeface type;
    type.Draw(canvas, 0, height * 3 / 4, text, pixels, true, kText);
    return canvas.Pixels();
}

// Where the strip's parts lie in a window of the given size; the drawing and the pointer's hits
// both go by it. The name band runs across the top; below it three panels of equal width hold
// the gain, the fader and the meter, each a tall track from 0 at its foot to 1 at its head.
struct ZSStripLayout
{
    ZSStripLayout(int width, int height)
        : m_W(std::max(width, 600)),
          m_H(std::max(height, 400)),
          m_BandW(m_W - 2 * kMargin),
          m_PanelTop(kBandY + kBandH + kGap),
          m_PanelBottom(m_H - kMargin),
          m_PanelW((m_W - 2 * kMargin - 2 * kGap) / 3),
          m_Top(m_PanelTop + kTrackInset),
          m_Bottom(m_PanelBottom - kTrackInset),
          m_Span(std::max(m_Bottom - m_Top, 1))
    {}
    static constexpr int kMargin = 24, kGap = 16, kBandY = 16, kBandH = 44, kTrackInset = 64;
    // Half the width of a bar (gain, meter) and of the fader's cap; a press this far beside a track
    // still lands on it, and this far above or below its ends.
    static constexpr int kBarHalf = 22, kCapHalfW = 40, kCapHalfH = 14, kReach = 44, kSlack = 14;
    int m_W, m_H, m_BandW, m_PanelTop, m_PanelBottom, m_PanelW, m_Top, m_Bottom, m_Span;

    int PanelX(int i) const { return kMargin + i * (m_PanelW + kGap); }
    // The middle of the panel's track across.
    int TrackX(int i) const { return PanelX(i) + m_PanelW / 2; }
    int GainX() const { return TrackX(0); }
    int FaderX() const { return TrackX(1); }
    int MeterX() const { return TrackX(2); }
    int YOf(double value) const
    {
        return m_Bottom - static_cast<int>(std::lround(m_Span * std::clamp(value, 0.0, 1.0)));
    }
};

// The scale beside a track: a tick and its figure every quarter.
void DrawScale(ZCCanvas& canvas, ZCTypeface& type, const ZSStripLayout& l, int trackLeft)
{
    for (int quarter = 0; quarter <= 4; ++quarter)
    {
        const int y = l.YOf(quarter / 4.0);
        canvas.Fill(trackLeft - 14, y, 8, 1, kSecondary);
        type.Draw(canvas, trackLeft - 20, y + 5, std::to_string(quarter * 25), 13, false, kSecondary,
                  ZCTypeface::ZEAlign::eRight);
    }
}

// The strip's pixels, for a window of the canvas's size.
void DrawStrip(ZCCanvas& canvas, ZCTypeface& type, const ZSSimStripState& s)
{
    const ZSStripLayout l(canvas.Width(), canvas.Height());
    using Align = ZCTypeface::ZEAlign;

    // The name on the channel's colour, in the text that reads best on it.
    const uint32_t colour = Rgb(s.m_Red, s.m_Green, s.m_Blue);
    canvas.Panel(ZSStripLayout::kMargin, ZSStripLayout::kBandY, l.m_BandW, ZSStripLayout::kBandH, colour, kLine);
    type.Draw(canvas, ZSStripLayout::kMargin + 16, ZSStripLayout::kBandY + 30, s.m_Name, 22, true, InkOn(colour));

    const char* const titles[] = {"GAIN", "FADER", "METER"};
    for (int i = 0; i < 3; ++i)
    {
        canvas.Panel(l.PanelX(i), l.m_PanelTop, l.m_PanelW, l.m_PanelBottom - l.m_PanelTop, kPanel, kLine);
        type.Draw(canvas, l.TrackX(i), l.m_PanelTop + 34, titles[i], 15, true, kSecondary, Align::eCentre);
    }
    const int figureY = l.m_PanelBottom - 22;

    // The gain: a bar lit from its foot to the value.
    const int gainLeft = l.GainX() - ZSStripLayout::kBarHalf;
    canvas.Fill(gainLeft, l.m_Top, 2 * ZSStripLayout::kBarHalf, l.m_Span, kFace);
    canvas.Fill(gainLeft, l.YOf(s.m_Gain), 2 * ZSStripLayout::kBarHalf, l.m_Bottom - l.YOf(s.m_Gain), kAccent);
    DrawScale(canvas, type, l, gainLeft);
    type.Draw(canvas, l.GainX(), figureY, Percent(s.m_Gain), 18, false, kText, Align::eCentre);

    // The fader: a slot and a cap with a line across it.
    canvas.Fill(l.FaderX() - 4, l.m_Top, 8, l.m_Span, kLine);
    DrawScale(canvas, type, l, l.FaderX() - ZSStripLayout::kCapHalfW);
    const int capY = l.YOf(s.m_Fader);
    canvas.Panel(l.FaderX() - ZSStripLayout::kCapHalfW, capY - ZSStripLayout::kCapHalfH, 2 * ZSStripLayout::kCapHalfW,
                 2 * ZSStripLayout::kCapHalfH, kFace, kLine);
    canvas.Fill(l.FaderX() - ZSStripLayout::kCapHalfW + 4, capY - 1, 2 * ZSStripLayout::kCapHalfW - 8, 2, kText);
    type.Draw(canvas, l.FaderX(), figureY, Percent(s.m_Fader), 18, false, kText, Align::eCentre);

    // The meter, segmented: green, amber near the top, red at it: the console's reading of the
    // channel, the same the mixer window shows, with where it is taken under the title.
    type.Draw(canvas, l.MeterX(), l.m_PanelTop + 54, s.m_bPostFader ? "POST FADER" : "PRE FADER", 12, false, kSecondary,
              Align::eCentre);
    const int meterLeft = l.MeterX() - ZSStripLayout::kBarHalf;
    canvas.Fill(meterLeft, l.m_Top, 2 * ZSStripLayout::kBarHalf, l.m_Span, kFace);
    const double level = std::clamp(s.m_Meter, 0.0, 1.0);
    constexpr int kPitch = 8;
    const int segments = std::max(1, l.m_Span / kPitch);
    const int lit = static_cast<int>(std::lround(level * segments));
    for (int i = 0; i < segments; ++i)
    {
        const double at = (i + 1.0) / segments;
        const uint32_t on = at > 0.9 ? kRed : at > 0.7 ? kAccent : kGreen;
        const uint32_t off = at > 0.9 ? 0x3a2322 : at > 0.7 ? 0x3b2f1f : 0x1f3327;
        canvas.Fill(meterLeft + 3, l.m_Bottom - (i + 1) * kPitch + 1, 2 * ZSStripLayout::kBarHalf - 6, kPitch - 2,
                    i < lit ? on : off);
    }
    type.Draw(canvas, l.MeterX(), figureY, Percent(level), 18, false, kText, Align::eCentre);
}

// One frame of the strip, drawn in memory, put into a pixmap and then copied into the window whole,
// so that nobody ever sees half a frame. The same state draws the same pixels: the page holds still
// until the channel changes. Only a window of 32 bits a pixel is drawn into (what every true-colour
// screen of depth 24 or 32 gives).
void Draw(xcb_connection_t* c, xcb_window_t window, uint8_t depth, uint16_t width, uint16_t height, ZCTypeface& type,
          const ZSSimStripState& s)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    bool fits = false;
    for (xcb_format_iterator_t f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
        fits = fits || (f.data->depth == depth && f.data->bits_per_pixel == 32);
    if (!fits || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST || width == 0 || height == 0)
        return;
    ZCCanvas canvas(width, height, kPage);
    DrawStrip(canvas, type, s);
    std::vector<uint32_t> pixels = canvas.Pixels();
    for (uint32_t& p : pixels)
        p |= 0xFF000000u;  // opaque where the window has an alpha channel

    const xcb_pixmap_t frame = xcb_generate_id(c);
    xcb_create_pixmap(c, depth, frame, window, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, window, 0, nullptr);
    // As many rows a request as the server takes (its limit counts 4-byte units; the header needs some).
    const uint32_t limit = xcb_get_maximum_request_length(c);
    const int rowsPerPut = std::max(1, static_cast<int>((static_cast<uint64_t>(limit) * 4 - 64) / (width * 4u)));
    for (int row = 0; row < height; row += rowsPerPut)
    {
        const int rows = std::min(rowsPerPut, height - row);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, frame, gc, width, static_cast<uint16_t>(rows), 0,
                      static_cast<int16_t>(row), 0, depth, static_cast<uint32_t>(rows) * width * 4u,
                      reinterpret_cast<const uint8_t*>(pixels.data() + static_cast<std::size_t>(row) * width));
    }
    xcb_copy_area(c, frame, window, gc, 0, 0, 0, 0, width, height);
    xcb_free_gc(c, gc);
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

std::vector<uint32_t> ZCSimChannelView::NamePixels(const std::string& text, int pixels, int width, int height)
{
    return ::NamePixels(text, pixels, width, height);
}

ZCSimChannelView::ZEControl ZCSimChannelView::HitTest(int width, int height, int x, int y, double& value)
{
    const ZSStripLayout l(width, height);
    // Some room around each track, as a finger or a quick pointer lands.
    const bool rows = y >= l.m_Top - ZSStripLayout::kSlack && y <= l.m_Bottom + ZSStripLayout::kSlack;
    const ZEControl control = !rows                                               ? eNone
                              : std::abs(x - l.GainX()) <= ZSStripLayout::kReach  ? eGain
                              : std::abs(x - l.FaderX()) <= ZSStripLayout::kReach ? eFader
                                                                                  : eNone;
    if (control != eNone)
        value = ValueOf(control, width, height, x, y);
    return control;
}

double ZCSimChannelView::ValueOf(ZEControl control, int width, int height, int, int y)
{
    if (control == eNone)
        return 0.0;
    const ZSStripLayout l(width, height);
    const double value = static_cast<double>(l.m_Bottom - y) / l.m_Span;
    // Whole thousandths: the same place gives the same value, whatever the drag's path.
    return std::round(std::clamp(value, 0.0, 1.0) * 1000.0) / 1000.0;
}

ZCSimChannelView::ZSPoint ZCSimChannelView::PointOf(ZEControl control, int width, int height, double value)
{
    const ZSStripLayout l(width, height);
    ZSPoint point;
    point.m_X = control == eGain ? l.GainX() : control == eFader ? l.FaderX() : l.MeterX();
    point.m_Y = l.YOf(value);
    return point;
}

ZCSimChannelView::~ZCSimChannelView()
{
    Stop();
}

void ZCSimChannelView::Start(ZTStateReader reader, ZTControlWriter writer, ZTMoveDone done)
{
    Stop();
    m_Reader = std::move(reader);
    m_Writer = std::move(writer);
    m_Done = std::move(done);
    m_bStop = false;
    // Nothing to draw on without a display.
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return;
    // Connected here, not on the thread: a display that answers nothing starts no thread, rather
    // than one that ends at once and stays unjoined until the console stops (a fork meanwhile, as a
    // death test makes, would count it as leaked).
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (c == nullptr || xcb_connection_has_error(c) != 0)
    {
        if (c != nullptr)
            xcb_disconnect(c);
        return;
    }
    m_WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_WakeFd < 0)
    {
        xcb_disconnect(c);
        return;
    }
    m_Thread = std::thread([this, c] { Run(c); });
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

void ZCSimChannelView::Run(xcb_connection_t* c)
{
    ZCTypeface type;
    // Drawn only when the strip changes or the server says a part of the window needs it again: the
    // thread sleeps until the X connection or a wake-up has news, and while the strip is shown it
    // reads the state again a few times a second for the meter (a still meter draws nothing).
    uint64_t watched = 0;    // the program's window the strip lies in
    xcb_window_t strip = 0;  // the strip's own window over it; 0 when there is none
    uint16_t width = 0, height = 0;
    uint8_t depth = 0;
    bool drawn = false;
    ZEControl dragged = eNone;  // the control the held button moves
    ZSSimStripState last;
    bool meterDue = false;  // the last wait ran out: time to read the meter again
    const auto write = [this](ZEControl control, double value) {
        if (m_Writer)
            m_Writer(control, value);
    };
    // A move is over once, however many values its drag wrote.
    const auto done = [this](ZEControl& control) {
        if (control != eNone && m_Done)
            m_Done(control);
        control = eNone;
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
                if (strip != 0 && configure->window == watched &&
                    (configure->width != width || configure->height != height))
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
                const ZEControl control = HitTest(width, height, press->event_x, press->event_y, value);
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
                    ZEControl stepped = control;
                    done(stepped);
                }
                break;
            }
            case XCB_MOTION_NOTIFY:
            {
                const auto* motion = reinterpret_cast<xcb_motion_notify_event_t*>(event);
                if (dragged != eNone && motion->event == strip)
                    write(dragged, ValueOf(dragged, width, height, motion->event_x, motion->event_y));
                break;
            }
            case XCB_BUTTON_RELEASE:
                if (reinterpret_cast<xcb_button_release_event_t*>(event)->detail == XCB_BUTTON_INDEX_1)
                    done(dragged);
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
            done(dragged);  // a drag the strip's going ended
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
        if (strip != 0 && (!drawn || dirty || exposed || meterDue))
        {
            const ZSSimStripState state = m_Reader ? m_Reader() : ZSSimStripState();
            if (!drawn || exposed || !(state == last))
            {
                Draw(c, strip, depth, width, height, type, state);
                ++m_Frames;
                last = state;
                drawn = true;
            }
        }
        xcb_flush(c);
        if (xcb_connection_has_error(c) != 0)
            break;

        pollfd waits[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {m_WakeFd, POLLIN, 0}};
        const int ready = poll(waits, 2, strip != 0 ? kMeterReadMs : -1);
        if (ready < 0 && errno != EINTR)
            break;
        meterDue = ready == 0;
        if ((waits[1].revents & POLLIN) != 0)
        {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t drained = ::read(m_WakeFd, &count, sizeof count);
        }
    }
    xcb_disconnect(c);
}
