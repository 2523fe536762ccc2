// The font configuration read on a thread of its own while the start-up goes on.
//
// The first font anything asks for makes the font library read and parse its whole configuration
// (some tens of XML files): about a tenth of a second's worth of a start, on the GUI thread, at the
// first widget. Nothing before the application object needs a font, so that reading can run beside
// the application object's construction. The GUI thread waits for it before its first font: the
// library reads its configuration once either way (two readers at once would each read it whole).
#pragma once

#include <thread>

class ZCFontConfigWarmUp
{
public:
    // Starts the reading. One warm-up at a time; a second one made while the first lives does nothing.
    ZCFontConfigWarmUp();
    // Waits for the reading, if it still runs.
    ~ZCFontConfigWarmUp();

    ZCFontConfigWarmUp(const ZCFontConfigWarmUp&) = delete;
    ZCFontConfigWarmUp& operator=(const ZCFontConfigWarmUp&) = delete;

    // Returns once the running warm-up has finished; at once when none runs. GUI thread only.
    static void Wait();

private:
    std::thread m_Thread;
};
