// The console's own channel strip, drawn into the native window the program hands over for its
// CHANNEL page: the current channel's name on its colour, its gain, a fader and a meter.
// It draws through its own X connection on a thread of its own, never through the program's
// toolkit; without a display, or for a window id that names no window there, it draws nothing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct ZSSimStripState
{
    std::string m_Name;
    uint8_t m_Red = 0x90, m_Green = 0x90, m_Blue = 0x90;
    double m_Gain = 0.0;   // 0 to 1
    double m_Fader = 0.0;  // 0 to 1

    bool operator==(const ZSSimStripState& o) const
    {
        return m_Name == o.m_Name && m_Red == o.m_Red && m_Green == o.m_Green && m_Blue == o.m_Blue &&
               m_Gain == o.m_Gain && m_Fader == o.m_Fader;
    }
};

class ZCSimChannelView
{
public:
    using ZTStateReader = std::function<ZSSimStripState()>;

    ~ZCSimChannelView();

    // The strip's state is read through this each time it is drawn (the reader takes the engine lock).
    void Start(ZTStateReader reader);
    void Stop();
    // Mode 1 shows the view in the window, 0 hides it. Called under the engine lock: it only records.
    void SetWindow(int mode, uint64_t window);
    // Asks for a redraw soon (the state changed).
    void Invalidate();

    bool IsShown() const { return m_bShown.load(); }
    uint64_t Window() const { return m_Window.load(); }
    // Frames drawn so far (for tests under a display).
    int Frames() const { return m_Frames.load(); }

private:
    void Run();

    ZTStateReader m_Reader;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_bStop = false;
    bool m_bDirty = false;
    std::atomic<bool> m_bShown{false};
    std::atomic<uint64_t> m_Window{0};
    std::atomic<int> m_Frames{0};
};
