// The console's own channel strip, shown in the native window the program hands over for its
// CHANNEL page and filling it: the current channel's name on its colour across the top, and below
// it side by side its gain, its fader and its meter (the console's reading of the channel, before or
// after the fader as the user-interface settings say), each tall with its figure. The gain
// and the fader are controls: a press sets them where the pointer is, a drag moves them, the wheel
// steps them; the console is told each new value.
// It draws and listens through its own X connection on a thread of its own, never through the
// program's toolkit, in a window of its own that it lays over the program's (the program's window
// keeps its own pointer events, which X gives one client only). Without a display, or for a
// window id that names no window there, it draws nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ZSSimStripState
{
    std::string m_Name;
    uint8_t m_Red = 0x90, m_Green = 0x90, m_Blue = 0x90;
    double m_Gain = 0.0;   // 0 to 1
    double m_Fader = 0.0;  // 0 to 1
    // The channel's meter as the console reads it (0 to 1), and whether it is read after the fader.
    double m_Meter = 0.0;
    bool m_bPostFader = true;

    bool operator==(const ZSSimStripState& o) const
    {
        return m_Name == o.m_Name && m_Red == o.m_Red && m_Green == o.m_Green && m_Blue == o.m_Blue &&
               m_Gain == o.m_Gain && m_Fader == o.m_Fader && m_Meter == o.m_Meter && m_bPostFader == o.m_bPostFader;
    }
};

class ZCSimChannelView
{
public:
    // The strip's controls a user moves.
    enum ZEControl
    {
        eNone,
        eGain,
        eFader,
    };
    // How far one notch of the wheel moves a control.
    static constexpr double kWheelStep = 0.02;
    // How often the shown strip reads its state again, so that its meter moves.
    static constexpr int kMeterReadMs = 150;

    using ZTStateReader = std::function<ZSSimStripState()>;
    // Sets a control of the current channel to a value from 0 to 1 (takes the engine lock).
    using ZTControlWriter = std::function<void(ZEControl, double)>;
    // Told once a user's move of a control is over: at the button's release after a press or a drag,
    // after each notch of the wheel (takes the engine lock).
    using ZTMoveDone = std::function<void(ZEControl)>;

    ~ZCSimChannelView();

    // The strip's state is read through the reader each time it is drawn; the user's moves go out
    // through the writer, and their ends to done. All take the engine lock.
    void Start(ZTStateReader reader, ZTControlWriter writer, ZTMoveDone done = nullptr);
    void Stop();
    // Mode 1 shows the view in the window, 0 hides it. Called under the engine lock: it only records.
    void SetWindow(int mode, uint64_t window);
    // Asks for a redraw soon (the state changed).
    void Invalidate();

    bool IsShown() const { return m_bShown.load(); }
    uint64_t Window() const { return m_Window.load(); }
    // Frames drawn so far (for tests under a display).
    int Frames() const { return m_Frames.load(); }

    // Where a press at (x, y) of a window of this size lands: the control there and the value the
    // pointer's place gives it (clamped to 0 to 1); eNone away from both controls. A drag that
    // started on a control keeps it: ValueOf gives the value for any point then.
    static ZEControl HitTest(int width, int height, int x, int y, double& value);
    static double ValueOf(ZEControl control, int width, int height, int x, int y);
    // The point on the middle line of a control's track where it shows this value.
    struct ZSPoint
    {
        int m_X = 0, m_Y = 0;
    };
    static ZSPoint PointOf(ZEControl control, int width, int height, double value);

    // The pixels (0x00RRGGBB) of a text drawn as the strip draws the channel's name, at this size in
    // a frame of width by height on the page's colour, its baseline three quarters down.
    static std::vector<uint32_t> NamePixels(const std::string& text, int pixels, int width, int height);

private:
    // The strip's thread, on the connection Start made (it owns it from then on).
    void Run(struct xcb_connection_t* c);
    void Wake();

    ZTStateReader m_Reader;
    ZTControlWriter m_Writer;
    ZTMoveDone m_Done;
    std::thread m_Thread;
    std::mutex m_Mutex;
    int m_WakeFd = -1;  // an event counter the thread's wait watches besides the X connection
    bool m_bStop = false;
    bool m_bDirty = false;
    std::atomic<bool> m_bShown{false};
    std::atomic<uint64_t> m_Window{0};
    std::atomic<int> m_Frames{0};
};
