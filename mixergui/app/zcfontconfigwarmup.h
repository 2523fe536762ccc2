// The font configuration read beside the start-up: on the start-up worker when one runs, else on a
// thread of its own.
//
// The first font anything asks for makes the font library read and parse its whole configuration
// (some tens of XML files): about a tenth of a second's worth of a start, on the GUI thread, at the
// first widget. Nothing before the application object needs a font, so that reading can run beside
// the application object's construction. The GUI thread waits for it before its first font: the
// library reads its configuration once either way (two readers at once would each read it whole).
#pragma once

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class QThread;

class ZCFontConfigWarmUp
{
public:
    // Starts the reading. One warm-up at a time; a second one made while the first lives does nothing.
    ZCFontConfigWarmUp();
    // Waits for the reading, if it still runs.
    ~ZCFontConfigWarmUp();

    ZCFontConfigWarmUp(const ZCFontConfigWarmUp&) = delete;
    ZCFontConfigWarmUp& operator=(const ZCFontConfigWarmUp&) = delete;

    // Returns once the running warm-up has finished; at once when none runs. Any thread may wait
    // while the warm-up lives.
    static void Wait();

private:
    std::mutex m_Mutex;
    std::condition_variable m_Finished;
    bool m_bFinished = false;
    std::thread m_Thread;  // without a start-up worker
};

// The stand-ins of a font family looked up beside the start-up, once the application object exists:
// on the start-up worker when one runs (which then ends with this object), else on a thread of its own.
//
// A family that is not installed under the name a window asks for (the look's "Arial", say) makes
// the font database sort every installed font the first time it is asked for, to find the families
// that stand in for it, and keep the answer for the rest of the process. Asked for here, that sort
// runs beside the window's construction instead of inside its first widget; whichever thread asks
// first does it once, the other waits for the answer. Each thread keeps fonts of its own, so
// nothing of the window's is touched.
class ZCFontFamilyWarmUp
{
public:
    explicit ZCFontFamilyWarmUp(const QString& family);
    // Waits for the look-up, if it still runs.
    ~ZCFontFamilyWarmUp();

    ZCFontFamilyWarmUp(const ZCFontFamilyWarmUp&) = delete;
    ZCFontFamilyWarmUp& operator=(const ZCFontFamilyWarmUp&) = delete;

private:
    std::unique_ptr<QThread> m_pThread;  // without a start-up worker
};
