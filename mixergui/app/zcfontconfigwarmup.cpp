#include "zcfontconfigwarmup.h"

#include <QFont>
#include <QFontMetrics>
#include <QThread>

#include <fontconfig/fontconfig.h>

#include "zcstartupworker.h"

namespace
{
ZCFontConfigWarmUp* g_pRunning = nullptr;
}

ZCFontConfigWarmUp::ZCFontConfigWarmUp()
{
    if (g_pRunning)
        return;
    g_pRunning = this;
    // A failed reading leaves nothing behind: the first font then reads the configuration itself
    // and reports what it finds, as it would without this thread.
    auto read = [this] {
        FcInit();
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bFinished = true;
        m_Finished.notify_all();
    };
    if (!ZCStartupWorker::Post(read))
        m_Thread = std::thread(read);
}

ZCFontConfigWarmUp::~ZCFontConfigWarmUp()
{
    if (g_pRunning != this)
        return;
    // Read on a thread of its own, or on the worker, which the reading must not outlive.
    if (m_Thread.joinable())
        m_Thread.join();
    else
        Wait();
    g_pRunning = nullptr;
}

void ZCFontConfigWarmUp::Wait()
{
    ZCFontConfigWarmUp* running = g_pRunning;
    if (!running)
        return;
    std::unique_lock<std::mutex> lock(running->m_Mutex);
    running->m_Finished.wait(lock, [running] { return running->m_bFinished; });
}

ZCFontFamilyWarmUp::ZCFontFamilyWarmUp(const QString& family)
{
    auto lookUp = [family] {
        ZCFontConfigWarmUp::Wait();
        // A font of the thread's own (never a copy of one the GUI thread uses: a font's loaded
        // faces are not shared safely between threads); its metrics make the database look it up.
        const QFont font(family);
        (void)QFontMetrics(font).height();
    };
    if (ZCStartupWorker::Post(lookUp))
        return;
    m_pThread.reset(QThread::create(lookUp));
    m_pThread->start();
}

ZCFontFamilyWarmUp::~ZCFontFamilyWarmUp()
{
    // The thread that looked the family up keeps fonts of its own until it ends, and those go with
    // the application object: it ends first.
    if (m_pThread)
        m_pThread->wait();
    else
        ZCStartupWorker::Finish();
}
